// Document views: weak stand-ins of engine calls that the text windows use
// and the engine does not define yet (display attributes, the open
// footnote, paragraph selection, centre-line types). Each answers from the
// engine's paragraph reader or as "nothing there"; the engine's strong
// definitions replace them. Relies on the engine's markup reader and state.
#include <cstring>

#include "engine/xl_access.h"
#include "engine/xl_attrib.h"
#include "engine/xl_click.h"
#include "engine/xl_markup.h"
#include "engine/xl_state.h"
#include "app/appdirs.h"
#include "views/textwin_engine.h"

#define XT_WEAK __attribute__((weak))

namespace {
char zero_clr[XL_TEXTBUF];
char empty_text[1];
// Selected paragraphs of the stand-in selection (one list at a time).
int sel_list = -1;
unsigned char sel[65536];
}  // namespace

XT_WEAK char* xl_text_color(int list, int lbj, long para, char** clr, paraszinstru* sz) {
  if (sz) memset(sz, 0, sizeof *sz);
  if (clr) *clr = zero_clr;
  char* t = lbj ? nullptr : xl_text_para(list, para);
  return t ? t : empty_text;
}

XT_WEAK char* xl_center_color(int list, long row, char** clr, paraszinstru* sz) {
  if (sz) memset(sz, 0, sizeof *sz);
  if (clr) *clr = zero_clr;
  return empty_text;
}

XT_WEAK char* xl_text_1lbj(int list) { return empty_text; }

XT_WEAK int xl_text_parasele(int list, long para) {
  if (para < 0 || para >= (long)sizeof sel) return -1;
  return list == sel_list ? sel[para] : 0;
}

XT_WEAK int xl_text_paraseleset(int list, long para, int value) {
  if (para < 0 || para >= (long)sizeof sel) return -1;
  if (list != sel_list) {
    memset(sel, 0, sizeof sel);
    sel_list = list;
  }
  sel[para] = (unsigned char)value;
  return 0;
}

XT_WEAK int xl_center_type(int list, long line, int* collapsed) {
  if (collapsed) *collapsed = 0;
  return -1;
}

XT_WEAK int isbookmark(int id, long para) { return 0; }

// The resource directory; the application's definition replaces this one.
XT_WEAK char* getsrcdir() { return empty_text; }
