// Tests of the menu tables without a display: accelerator key codes, the
// accelerator-table lookup and its limit, menu text splitting and the
// registration table's limits.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "toolkit/menu.h"

namespace {

TEST(MotAcc, HoldsOneHundredFortyKeys) {
  // The table ends with an entry whose code is 0. The walk stops there and leaves that entry out
  // of the count, so adding or dropping a key changes the expected 140.
  int n = 0;
  while (MotAcc[n].code != 0) n++;
  EXPECT_EQ(140, n);
}

TEST(MotAcc, LookupTable) {
  const struct {
    int code;
    const char* acc;
  } cases[] = {
      {0x0001, "Ctrl<Key>A"},     {0x001A, "Ctrl<Key>Z"},     {0x6750, "Ctrl<Key>F11"},
      {0x6760, "Ctrl<Key>F12"},   {0x5D50, "Shift<Key>F11"},  {0x5D60, "Shift<Key>F12"},
      {0x1E00, "Alt<Key>A"},      {0x8100, "Alt<Key>0"},      {0x0F00, "Shift<Key>Tab"},
      {0x3B00, "<Key>F1"},        {0x011B, "<Key>Escape"},    {0x001C, "<Key>space"},
      {0x001B, "Ctrl<Key>space"}, {0x5100, "<Key>Page_Down"}, {0x1C0A, "Ctrl<Key>Return"},
      {0x1234, nullptr},          {0, nullptr},
  };
  // A null acc marks a code that must find nothing: 0x1234 has no entry, and 0 is the code of the
  // end entry, which must not count as a match.
  for (const auto& c : cases) {
    const char* got = tk_motacc_lookup(c.code);
    if (!c.acc)
      EXPECT_EQ(nullptr, got) << std::hex << c.code;
    else
      EXPECT_STREQ(c.acc, got) << std::hex << c.code;
  }
}

TEST(AccTable, FindsFirstEntryOfCommand) {
  // Command 101 stands twice, so the answer shows which entry wins: 0x000F gives Ctrl<Key>O, while
  // the later 0x0001 would give Ctrl<Key>A. The entry of -1 closes the table.
  tag_AccTableStr table[] = {{0x000F, 101}, {0x3B00, 102}, {0x0001, 101}, {0x7777, 103}, {-1, -1}};
  EXPECT_STREQ("Ctrl<Key>O", tk_acc_for_command(table, 101, "bad"));
  EXPECT_STREQ("<Key>F1", tk_acc_for_command(table, 102, "bad"));
  EXPECT_EQ(nullptr, tk_acc_for_command(table, 103, "bad"));  // unknown key code
  EXPECT_EQ(nullptr, tk_acc_for_command(table, 999, "bad"));
  // The end mark carries command -1 itself, so the search has to stop at it before comparing
  // commands.
  EXPECT_EQ(nullptr, tk_acc_for_command(table, -1, "bad"));
  EXPECT_EQ(nullptr, tk_acc_for_command(nullptr, 101, "bad"));
}

TEST(AccTableDeathTest, FortyEntriesWithoutEndMarkAreFatal) {
  std::vector<tag_AccTableStr> table(40, tag_AccTableStr{0x0001, 7});
  // This 41st entry would match command 8, but the search gives up after 40 entries without an end
  // mark. Command 7 is still found, because entry 0 matches before the limit is reached.
  table.push_back(tag_AccTableStr{0x0002, 8});
  EXPECT_STREQ("Ctrl<Key>A", tk_acc_for_command(table.data(), 7, "x"));
  EXPECT_EXIT(tk_acc_for_command(table.data(), 8, "CreateAppl: 'AccTable' has too many members or not closed"),
              testing::ExitedWithCode(1),
              "Error:CreateAppl: 'AccTable' has too many members or not closed");
}

TEST(MenuText, SplitTable) {
  const struct {
    const char* in;
    int conv;
    const char* label;
    char mnemonic;
    const char* acc;
  } cases[] = {
      {"&Open\tCtrl+O", 1, "  Open ", 'O', "Ctrl+O"},
      {"E&xit", 1, "  Exit ", 'x', ""},
      {"&1 first", 1, "  1 first ", 0, ""},    // a digit is no mnemonic
      {"Plain", 1, "  Plain ", 0, ""},
      {"A&&B", 1, "  A&B ", 0, ""},   // the second & is kept, no mnemonic
      {"&\x90rv\x82nyes\tF2", 1, "  \xC9rv\xE9nyes ", 0, "F2"},  // É outside A..z
      {"&\x90rv", 0, "  \x90rv ", 0, ""},
      {"Tab\tA\tB", 1, "  Tab ", 0, "A\tB"},
  };
  // Only the first tab splits, so "Tab\tA\tB" leaves "A\tB" as the accelerator. The label gains
  // two spaces in front and one behind. With conv 1 the bytes 0x90 and 0x82 become 0xC9 and 0xE9;
  // with 0 they stay.
  for (const auto& c : cases) {
    // mn starts at 1 so that an expected 0 proves the call wrote it.
    char label[128], acc[64], mn = 1;
    tk_split_menu_text(c.in, 60, c.conv, label, sizeof label, &mn, acc, sizeof acc);
    EXPECT_STREQ(c.label, label) << c.in;
    EXPECT_EQ(c.mnemonic, mn) << c.in;
    EXPECT_STREQ(c.acc, acc) << c.in;
  }
}

TEST(MenuText, InputIsCutToItsField) {
  std::string long_text(300, 'x');
  char label[512], acc[8], mn;
  tk_split_menu_text(long_text.c_str(), 200, 0, label, sizeof label, &mn, acc, sizeof acc);
  // 200 characters of the 300 are kept, plus the two leading spaces and the trailing one: 203.
  EXPECT_EQ(203u, strlen(label));
}

TEST(Registration, AddFindRemoveKeepsOrder) {
  MenuRegistration reg[TK_MAX_MENUREG];
  int count = 0;
  for (short id = 10; id < 15; id++)
    ASSERT_NE(nullptr, tk_register(reg, &count, nullptr, id, id == 12 ? 8 : 0, "many", "dup"));
  // Id -1 is refused with null and takes no slot, so the count stays 5.
  EXPECT_EQ(nullptr, tk_register(reg, &count, nullptr, -1, 0, "many", "dup"));
  EXPECT_EQ(5, count);
  EXPECT_EQ(2, tk_find_registration(reg, count, 12));
  EXPECT_EQ(8, reg[2].flags);
  // Index 1 holds id 11. The later entries move down one place, leaving 10, 12, 13, 14.
  tk_remove_registration(reg, &count, 1);
  EXPECT_EQ(4, count);
  EXPECT_EQ(10, reg[0].command);
  EXPECT_EQ(12, reg[1].command);
  EXPECT_EQ(14, reg[3].command);
  EXPECT_EQ(-1, tk_find_registration(reg, count, 11));
}

// A command id twice comes from data: it is reported and kept, the program
// goes on.
TEST(Registration, DuplicateIdIsReportedAndKept) {
  MenuRegistration reg[TK_MAX_MENUREG];
  int count = 0;
  tk_register(reg, &count, nullptr, 42, 0, "many", "create_window: Duplicating menuIDs");
  // Capture starts after the first registration, so the text compared below comes from the
  // duplicate alone.
  testing::internal::CaptureStderr();
  EXPECT_NE(nullptr, tk_register(reg, &count, nullptr, 42, 8, "many",
                                 "create_window: Duplicating menuIDs"));
  EXPECT_EQ("--duplicated:42\nWarning:create_window: Duplicating menuIDs\n",
            testing::internal::GetCapturedStderr());
  EXPECT_EQ(2, count);
  // Both entries have id 42; the search returns the first, at index 0.
  EXPECT_EQ(0, tk_find_registration(reg, count, 42));
}

TEST(RegistrationDeathTest, OneHundredEightyFirstIsFatal) {
  MenuRegistration reg[TK_MAX_MENUREG];
  int count = 0;
  // The ids are all different, so no duplicate warning mixes in and only the number of entries can
  // stop the next call.
  for (short id = 1; id <= 180; id++) tk_register(reg, &count, nullptr, id, 0, "x", "y");
  EXPECT_EQ(180, count);
  EXPECT_EXIT(tk_register(reg, &count, nullptr, 500, 0, "create_window: Too many menus", "y"),
              testing::ExitedWithCode(1), "Error:create_window: Too many menus");
}

}  // namespace
