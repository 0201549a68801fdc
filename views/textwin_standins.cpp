// Document views: weak stand-ins of calls that the text windows use and
// that no other part of the program defines yet (centre-line types,
// bookmarks) or that live in the application (the resource directory).
// Each answers "nothing there"; the real definitions replace them. Relies
// on nothing else.
#include "app/appdirs.h"
#include "views/textwin_engine.h"

#define XT_WEAK __attribute__((weak))

namespace {
char empty_text[1];
}  // namespace

XT_WEAK int xl_center_type(int list, long line, int* collapsed) {
  if (collapsed) *collapsed = 0;
  return -1;
}

XT_WEAK int isbookmark(int id, long para) { return 0; }

// The resource directory; the application's definition replaces this one.
XT_WEAK char* getsrcdir() { return empty_text; }
