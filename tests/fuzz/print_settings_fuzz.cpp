// Fuzz target of the print settings file ".psprint.ini" (fixed layout, read
// at start-up): the input is the file. A file of the layout's size is read
// into the settings with every text terminated; any other size changes
// nothing. The settings read are written back and read again, which must
// give the same settings. The file part of the print settings is compiled
// in; it needs no display.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "tests/support/fuzz_workdir.h"
#include "views/printset.h"

namespace {

void terminated(const char* field, size_t size) {
  if (!memchr(field, 0, size)) abort();
}

struct Copy {
  int mode, w, h;
  std::string file, active, paper, entries;
};

Copy copy() {
  Copy c{printmode, egyedi_wmeret, egyedi_hmeret, temp_printfilename, active_megnev, active_lapmegnev, {}};
  for (const PrintEntry& e : printentry) c.entries += std::string(e.name) + '\0' + e.command + '\0';
  return c;
}

bool same(const Copy& a, const Copy& b) {
  return a.mode == b.mode && a.w == b.w && a.h == b.h && a.file == b.file && a.active == b.active &&
         a.paper == b.paper && a.entries == b.entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string& dir = xttest::fuzz_workdir("xt_print_settings_fuzz_");
  static const std::string path = dir + ".psprint.ini", again = dir + "again.ini";
  if (dir.empty() || !xttest::put_input(path, data, size)) return 0;
  printmode = 7;
  if (printset_read_file(path.c_str()) != 0) {
    if (size >= PRINTSET_FILESIZE || printmode != 7) abort();
    return 0;
  }
  terminated(temp_printfilename, sizeof temp_printfilename);
  terminated(active_megnev, sizeof active_megnev);
  terminated(active_lapmegnev, sizeof active_lapmegnev);
  for (const PrintEntry& e : printentry) {
    terminated(e.name, sizeof e.name);
    terminated(e.command, sizeof e.command);
  }
  Copy first = copy();
  if (printset_write_file(again.c_str()) != 0 || printset_read_file(again.c_str()) != 0) abort();
  if (!same(first, copy())) abort();
  return 0;
}
