// Fuzz target of the font catalogue's cache file (".fstavorin" in the
// temporary directory, which any earlier run or another user may have left):
// the first byte gives the number of X font path elements the display is
// taken to have (0-3 of a fixed list), the rest is the file. A file read
// whole must leave every list ended and in height order, and the font
// choice must answer from it; a bad file must leave the lists empty. The
// catalogue is compiled in with Xlib linked; nothing talks to a server, so
// the toolkit's error reports are stand-ins that stop the run.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "tests/support/fuzz_workdir.h"
#include "views/fontcat.h"

[[noreturn]] void FatalErr(const char*) { abort(); }
void warn(const char*) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string& dir = xttest::fuzz_workdir("xt_fontcat_fuzz_");
  static const std::string path = dir + ".fstavorin";
  if (dir.empty() || size < 1) return 0;
  static char p0[] = "/usr/share/fonts/X11/misc", p1[] = "built-ins", p2[] = "/usr/share/fonts/X11/75dpi/:unscaled";
  char* fontpath[3] = {p0, p1, p2};
  if (!xttest::put_input(path, data + 1, size - 1)) return 0;
  int whole = fontcat_read_cache(path.c_str(), fontpath, data[0] % 4);
  for (int l = 0; l < FONTCAT_LISTS; l++) {
    const tagFontEntry* list = fontcat_list(l);
    int n = 0;
    while (n < FONTCAT_LIST_MAX && list[n].height != -1) {
      if (!list[n].name || !list[n].name[0] || list[n].height <= 0) abort();
      if (n > 0 && list[n - 1].height > list[n].height) abort();
      n++;
    }
    if (list[FONTCAT_LIST_MAX].height != -1 || (!whole && n != 0)) abort();
  }
  static const char* const kFamilies[] = {"fixed", "Courier", "Helvetica", "Times", "Arial"};
  for (int i = 0; i < 5; i++) {
    tagFontEntry* e = SelectFont(kFamilies[i], 6 + 3 * i, 50 + 40 * i, (char)(i & 1), (char)(i >> 1 & 1));
    if (!e) abort();
  }
  fontcat_clear();
  return 0;
}
