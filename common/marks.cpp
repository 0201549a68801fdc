// Common module: marked rows (see marks.h).
#include "common/marks.h"

#include "engine/xl_access.h"
#include "engine/xl_switch.h"

namespace {

// Whether a row of list `slot` is marked; the count answers "none" at once.
bool any_marked(int slot, int (*count)(int), long (*rows)(int), int (*marked)(int, long)) {
  if (slot < 0 || count(slot) <= 0) return false;
  long n = rows(slot);
  for (long r = 0; r < n; r++)
    if (marked(slot, r) > 0) return true;
  return false;
}

}  // namespace

bool cimmut_has_marked(int slot) {
  return any_marked(slot, xl_cimmut_selecount, xl_cimmut_paracount, xl_cimmut_parasele);
}

bool text_has_marked(int slot) {
  return any_marked(slot, xl_text_selecount, xl_text_paracount, xl_text_parasele);
}
