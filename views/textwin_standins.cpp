// Document views: the weak stand-in of the bookmark table's question, which
// the text windows ask and no other part of the program answers yet. It
// answers "no bookmark"; the real definition replaces it. Relies on nothing
// else.
#include "views/textwin_engine.h"

#define XT_WEAK __attribute__((weak))

XT_WEAK int isbookmark(int id, long para) { return 0; }
