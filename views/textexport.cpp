// Document views: plain-text export of the list kinds 0-3, one line per row
// in the display code page, and the start-up removal of the export file.
// Relies on the engine's list accessors, the platform file layer, the
// toolkit's ConvStr and the row helpers of the list windows.
#include "views/textexport.h"

#include <cstdio>
#include <cstring>

#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_access.h"
#include "engine/xl_state.h"
#include "common/apptext.h"
#include "common/szotar.h"
#include "toolkit/conv.h"
#include "toolkit/statusline.h"
#include "toolkit/tkwin.h"
#include "views/listwin.h"
#include "views/listwin_rules.h"

namespace {

enum {
  kTitleMax = 372,   // title part of a title row
  kTextMax = 373,    // every other row text
  kLevelMax = 374,   // blanks of a subtitle's level
  kLineMax = kLevelMax + kTextMax + kTitleMax + 4,
};

void export_path(char* path, size_t size) {
  const char* dir = gettmpdir();
  snprintf(path, size, "%stavorin.exp", dir ? dir : "");
}

// Appends at most max characters of src to line at *n, converted to the
// display code page; code points are decoded when ycodes is set.
void put_text(char* line, int* n, const char* src, int max, bool ycodes) {
  char piece[kTextMax + 1];
  size_t len = src ? strlen(src) : 0;
  if (len > (size_t)max) len = (size_t)max;
  if (len) memcpy(piece, src, len);
  piece[len] = 0;
  ConvStr(piece);
  if (ycodes) YConv(piece);
  size_t k = strlen(piece);
  memcpy(line + *n, piece, k);
  *n += (int)k;
}

void put_blanks(char* line, int* n, int count) {
  if (count < 0) count = 0;
  if (count > kLevelMax) count = kLevelMax;
  memset(line + *n, ' ', (size_t)count);
  *n += count;
}

void end_line(char* line, int* n) {
  if (*n == 0 || line[*n - 1] != '\n') line[(*n)++] = '\n';
}

// Builds the export line of one row into line. 1 written, 0 skipped
// (an unmarked title under scope 2), -1 when the row cannot be fetched.
int row_line(tagListWinData* w, int row, int scope, char* line, int* n) {
  *n = 0;
  int r = docwindow_of(w).export_row(w, row, scope, line, n);
  if (r != 1) return r;
  end_line(line, n);
  return 1;
}

}  // namespace

int textexport_title_row(tagListWinData* w, int row, int scope, char* line, int* n) {
  if (scope != 1 && xl_cimmut_parasele(w->mt, row) == 0) return 0;
  char* title = nullptr;
  char* extra = nullptr;
  if (xl_cimmut_text(w->mt, row, &title, &extra, nullptr, nullptr) != 0) return -1;
  put_text(line, n, title, kTitleMax, true);
  // A line without the extra part is written with its title alone.
  if (extra) {
    line[(*n)++] = ' ';
    line[(*n)++] = ' ';
    put_text(line, n, extra, kTextMax, true);
  }
  return 1;
}

int textexport_subtitle_row(tagListWinData* w, int row, char* line, int* n) {
  int level = 0;
  const char* text = xl_text_alcimstr(w->mt, row, &level, 1);
  if (!text) return -1;
  put_blanks(line, n, level);
  put_text(line, n, text, kTextMax, true);
  return 1;
}

int textexport_keyword_row(tagListWinData* w, int row, char* line, int* n) {
  int level = 0;
  const char* text = xl_text_tszstr(w->mt, row, &level);
  if (!text) return -1;
  put_blanks(line, n, level);
  put_text(line, n, text, kTextMax, false);
  return 1;
}

int textexport_footnote_row(tagListWinData* w, int row, char* line, int* n) {
  const char* text = xl_text_lbjstr(w->mt, row);
  if (!text) return -1;
  put_text(line, n, text, kTextMax, true);
  return 1;
}

void InitClipboard() {
  char path[XL_PATHMAX + 32];
  export_path(path, sizeof path);
  io_remove(path);
}

int textexport_list(tagListWinData* w, int scope, int append) {
  if (!w || !docwindow_of(w).is_list()) return -1;
  char path[XL_PATHMAX + 32];
  export_path(path, sizeof path);
  // Written beside the file and renamed over it, as every save: a failure
  // keeps the previous export, and a link planted at the name is replaced,
  // never written through.
  IO_ATOMIC a;
  if (io_atomic_begin(&a, path) != 0) {
    textexport_announce(path, false);
    return -1;
  }
  bool ok = !append || io_atomic_copy_old(&a) == 0;
  static char line[kLineMax];
  int written = 0;
  for (int row = 0; ok && row < w->count; row++) {
    int n = 0;
    int r = row_line(w, row, scope, line, &n);
    if (r < 0) break;
    if (r == 0) continue;
    if (io_fwrite(line, 1, (unsigned)n, a.f) != (unsigned)n) {
      ok = false;
      break;
    }
    written++;
  }
  if (!ok)
    io_atomic_fail(&a);
  else
    ok = io_atomic_commit(&a) == 0;
  textexport_announce(path, ok);
  return written;
}

void textexport_announce(const char* path, bool ok) {
  // The file lies in the temporary directory: the user is told which.
  const char* format = ok ? "Export\xa0l\xa0s \xa0llom\xa0nyba: %s"
                          : "Az export\xa0l\xa0s sikertelen: %s";
  char text[XL_PATHMAX + 160];
  // The path (of a UTF-8 installation too) in the status line's code.
  char shown[XL_PATHMAX + 32];
  apptext_cwi(path ? path : "", shown, sizeof shown);
  snprintf(text, sizeof text, szotar_fgv((char*)format), shown);
  SetStatusBarTextHeld(text);
}

