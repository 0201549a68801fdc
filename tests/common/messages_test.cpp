// Window handles: the kind bases, the slot ranges and the order in which the
// ranges are tried when a handle is decoded.
#include "common/messages.h"

#include <gtest/gtest.h>

namespace {

struct EncodeCase {
  int slot, kind, handle;
};

TEST(WindowHandle, EncodesBasePlusSlotForKindsZeroToNine) {
  // Bases are 1000 apart up to kind 3 and 100 apart after it, so slot 3 of kind 4 gives 4100 + 3 =
  // 4103. Kinds outside 0 to 9 give -1 even with a valid slot.
  const EncodeCase cases[] = {
      {0, 0, 1000},  {999, 0, 1999}, {0, 1, 2000},  {7, 1, 2007},  {12, 2, 3012},
      {0, 3, 4000},  {99, 3, 4099},  {3, 4, 4103},  {3, 5, 4203},  {3, 6, 4303},
      {3, 7, 4403},  {3, 8, 4503},   {5, 9, 4605},  {0, 10, -1},   {0, -1, -1},
      {0, 11, -1},
  };
  for (const EncodeCase& c : cases)
    EXPECT_EQ(mt_to_handle(c.slot, c.kind), c.handle) << "slot " << c.slot << " kind " << c.kind;
}

struct DecodeCase {
  int handle, slot, kind;
};

TEST(WindowHandle, DecodesSlotAndKindByTheTableRanges) {
  // Values sit on both edges of the ranges. 4700 to 4799 still report kind 10 but slot -1, so a
  // known kind does not prove there is a slot.
  const DecodeCase cases[] = {
      {999, -1, -1},   {1000, 0, 0},    {1500, 500, 0}, {1999, 999, 0}, {2000, 0, 1},
      {2999, 999, 1},  {3000, 0, 2},    {3999, 999, 2}, {4000, 0, 3},   {4099, 99, 3},
      {4100, 0, 4},    {4150, 50, 4},   {4203, 3, 5},   {4399, 99, 6},  {4400, 0, 7},
      {4550, 50, 8},   {4605, 5, 9},    {4699, 99, 9},  {4700, -1, 10}, {4799, -1, 10},
      {4800, -1, -1},  {-1, -1, -1},    {0, -1, -1},    {20000, -1, -1},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(handle_to_mt(c.handle), c.slot) << "handle " << c.handle;
    EXPECT_EQ(handle_to_tipus(c.handle), c.kind) << "handle " << c.handle;
  }
}

TEST(WindowHandle, EveryProducedHandleDecodesBack) {
  for (int kind = 0; kind <= 9; kind++) {
    // The slot count must fit the gap to the next base: slot 100 of kind 3 would be 4100, which
    // decodes as slot 0 of kind 4.
    int slots = kind <= 2 ? 1000 : 100;
    for (int slot = 0; slot < slots; slot++) {
      int h = mt_to_handle(slot, kind);
      // ASSERT stops at the first mismatch instead of reporting up to 3700 handles.
      ASSERT_EQ(handle_to_mt(h), slot) << "kind " << kind;
      ASSERT_EQ(handle_to_tipus(h), kind) << "slot " << slot;
    }
  }
}

TEST(WindowHandle, SideWindowsShareTheLawTextSlot) {
  // Slot 17 is recovered from the text's handle and encoded again under each side kind, so the
  // handles differ while the slot stays.
  int text = mt_to_handle(17, HK_JOGSZAB);
  for (int kind : {HK_ALCIM, HK_LBJ, HK_LBJLST, HK_TARGYSZO, HK_WMF})
    EXPECT_EQ(handle_to_mt(mt_to_handle(handle_to_mt(text), kind)), 17);
}

} // namespace
