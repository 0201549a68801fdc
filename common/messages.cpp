// Common module: window handles. A handle is the base of its window kind
// plus the engine list slot; the ranges are tried in table order, so the
// wide ranges of kinds 0 to 2 come before the narrow ones from 4000 on.
// Relies on nothing.
#include "common/messages.h"

namespace {

struct HandleRange {
  int base;
  int slots; // slots 0 .. slots-1
};

// Index = kind. Kind 10 is decoded by kind only, never produced.
const HandleRange kRanges[] = {
    {1000, 1000}, {2000, 1000}, {3000, 1000}, {4000, 100}, {4100, 100}, {4200, 100},
    {4300, 100},  {4400, 100},  {4500, 100},  {4600, 100}, {4700, 100},
};
const int kKinds = sizeof kRanges / sizeof kRanges[0];

int kind_of(int handle) {
  for (int k = 0; k < kKinds; k++)
    if (handle >= kRanges[k].base && handle - kRanges[k].base < kRanges[k].slots)
      return k;
  return -1;
}

} // namespace

int mt_to_handle(int slot, int kind) {
  if (kind < HK_NONE || kind > HK_WMF)
    return -1;
  return kRanges[kind].base + slot;
}

int handle_to_mt(int handle) {
  int k = kind_of(handle);
  if (k < 0 || k == HK_RESERVED)
    return -1;
  return handle - kRanges[k].base;
}

int handle_to_tipus(int handle) {
  return kind_of(handle);
}
