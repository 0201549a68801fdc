// Document views: weak stand-ins of calls that the text windows use and
// that no other part of the program defines yet (centre-line types,
// bookmarks). Each answers "nothing there"; the real definitions replace
// them. Relies on nothing else.
#include "views/textwin_engine.h"

#define XT_WEAK __attribute__((weak))

XT_WEAK int xl_center_type(int list, long line, int* collapsed) {
  if (collapsed) *collapsed = 0;
  return -1;
}

XT_WEAK int isbookmark(int id, long para) { return 0; }
