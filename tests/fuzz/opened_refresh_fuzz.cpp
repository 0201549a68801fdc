// Fuzz target of the title index reread after the online update changed its
// files: byte 0 picks the file the rest replaces (title text, title
// records or the version file) of an installed, opened title index; the
// index is refreshed and every visible title read, then the files are put
// back and the index refreshed again. A refresh either fails or leaves a
// list whose titles read inside their buffer. Relies on the engine and the
// fixture writer, which writes the installation of eight laws once.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_lookup.h"
#include "engine/xl_open.h"
#include "engine/xl_records.h"
#include "engine/xl_state.h"
#include "tests/support/fuzz_workdir.h"
#include "tests/support/open_env.h"

namespace {

xtopen::Installed* g_in;
int g_list = -1;
std::string g_path[3], g_bytes[3];
bool g_exists[3];

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool setup() {
  xtfix::Installation inst;
  inst.databases.push_back(xtopen::laws_db(8));
  g_in = new xtopen::Installed(inst);
  atexit([] { delete g_in; });
  if (!g_in->ok() || g_in->start() != 0) return false;
  g_list = xl_cimmut_open(xl_dbase_no2dt(1), 0);
  const xtfix::ExpectedDatabase& db = g_in->db();
  g_path[0] = db.title_file;
  g_path[1] = db.record_file;
  g_path[2] = db.dir + xtfix::version_name(1);
  for (int k = 0; k < 3; k++) {
    g_exists[k] = std::ifstream(g_path[k]).good();
    g_bytes[k] = slurp(g_path[k]);
  }
  return g_list >= 0;
}

void walk() {
  long n = xl_cimmut_paracount(g_list);
  for (long v = 0; v < n && v < 40; v++) {
    const char* p = xl_cimmut_para(g_list, v);
    if (p && strnlen(p, XL_TEXTBUF) == XL_TEXTBUF) abort();
    int year, kind, order;
    long number;
    char ext[16];
    xl_cimmut_nummer(g_list, v, &year, &number, ext, &kind, &order);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = setup();
  if (!ready || size < 1 || size > 100000) return 0;
  int which = data[0] % 3;
  xttest::put_input(g_path[which], data + 1, size - 1);
  if (xl_cimmut_refresh(g_list) == 0) walk();
  if (g_exists[which])
    xttest::put_input(g_path[which], (const uint8_t*)g_bytes[which].data(), g_bytes[which].size());
  else
    remove(g_path[which].c_str());
  if (xl_cimmut_refresh(g_list) != 0) abort();  // the installation's own files always load
  walk();
  return 0;
}
