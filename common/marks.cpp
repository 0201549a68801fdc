// Common module: marked rows (see marks.h).
#include "common/marks.h"

#include "engine/xl_access.h"
#include "engine/xl_switch.h"

bool cimmut_has_marked(int slot) {
  if (slot < 0 || xl_cimmut_selecount(slot) <= 0) return false;
  long n = xl_cimmut_paracount(slot);
  for (long r = 0; r < n; r++)
    if (xl_cimmut_parasele(slot, r) > 0) return true;
  return false;
}

bool text_has_marked(int slot) {
  if (slot < 0 || xl_text_selecount(slot) <= 0) return false;
  long n = xl_text_paracount(slot);
  for (long r = 0; r < n; r++)
    if (xl_text_parasele(slot, r) > 0) return true;
  return false;
}
