// Fuzz target of a plain file opened as a document (a file of the
// installation, a downloaded text): byte 0 sets the change mark, the rest
// is the file, opened beside the title index of an installed database. Its
// paragraphs are read with their flags and pictures, and the targets of
// every multi-target link ("@h") listed as the link dialog lists them.
// Texts handed out stay inside the sizes given. Relies on the engine, the
// multi-target link list and the fixture writer, which writes the
// installation of eight laws once.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "engine/xl_records.h"
#include "engine/xl_state.h"
#include "search/xl_fogalom.h"
#include "tests/support/fuzz_workdir.h"
#include "tests/support/open_env.h"

namespace {

xtopen::Installed* g_in;
int g_list = -1;
std::string g_path;

bool setup() {
  xtfix::Installation inst;
  inst.databases.push_back(xtopen::laws_db(8));
  g_in = new xtopen::Installed(inst);
  atexit([] { delete g_in; });
  if (!g_in->ok() || g_in->start() != 0) return false;
  g_list = xl_cimmut_open(xl_dbase_no2dt(1), 0);
  g_path = g_in->written().root + "lap.txt";
  return g_list >= 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = setup();
  if (!ready || size < 1 || size > 60000) return 0;
  if (!xttest::put_input(g_path, data + 1, size - 1)) return 0;
  int slot = xl_text_openfile(g_list, g_path.c_str(), data[0] & 1, "Lap");
  if (slot < 0) return 0;
  long n = xl_text_paracount(slot);
  static fogalomstru rec;
  char out[300], name[XL_PATHMAX + 1];
  for (long p = 0; p < n && p < 30; p++) {
    xl_text_paraislbj(slot, p);
    xl_text_paraisalcim(slot, p);
    xl_text_paraistbl(slot, p);
    xl_text_paraisinclude(slot, p);
    xl_text_paraisBMP(slot, p, name);
    for (int k = 0; k < 2; k++) {
      int choice = 0, kind = 0;
      int count = xl_fogalom_open(slot, p, k, &choice, &kind);
      for (int i = -1; i <= count && i < 20; i++) {
        int room = 1 + (i & 31) * 9;
        memset(out, 'x', sizeof out);
        if (strnlen(xl_fogalom_str(i, out, room), (size_t)room) >= (size_t)room) abort();
        if (xl_fogalom_data(i, &rec) == 0 &&
            (strnlen(rec.caption, sizeof rec.caption) == sizeof rec.caption ||
             strnlen(rec.target, sizeof rec.target) == sizeof rec.target ||
             strnlen(rec.id, sizeof rec.id) == sizeof rec.id))
          abort();
      }
      xl_fogalom_close();
    }
  }
  xl_list_close(slot);
  return 0;
}
