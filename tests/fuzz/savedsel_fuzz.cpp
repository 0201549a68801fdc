// Fuzz target of the saved-selection readers: random bytes as a saved
// selection (".s01"), as a user file converted on loading (".z01") and as a
// list of names (export file) converted for a title list of 40 titles built
// by hand (empty title texts, zeroed title records). A first byte from 128
// on marks the database upgraded: the saved selection's bytes past its head
// are also the renumbering table (16-bit, or 32-bit from 192 on). Loading
// must fail cleanly or succeed, never read past a buffer. Relies on the engine state,
// the saved selections, the bit vectors and the platform layer.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "engine/platform/xl_io.h"
#include "engine/xl_catalog.h"
#include "engine/xl_fnames.h"
#include "engine/xl_open.h"
#include "engine/xl_records.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "tests/support/fuzz_workdir.h"

namespace {

const long kTitles = 40;

bool put(const std::string& path, const std::string& bytes) {
  return xttest::put_input(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// The engine started once; slot 0 becomes a title list of database 1.
const std::string& setup() {
  static std::string dir = [] {
    std::string d = xttest::fuzz_workdir("xt_savedsel_fuzz_");
    xl_constructor();
    if (d.empty() || xl_list_init(0) != 0) abort();
    snprintf(WRITEPATH, XL_PATHMAX + 1, "%s", d.c_str());
    dbasecount = 0;
    dbaset[0]->no = 1;
    dbaset[0]->type = 60;
    xl_dbase_setdir(&dbaset[0]->cimdir, d.c_str());
    put(d + "01cimmut.mn1", "");
    put(d + "01cimmut.lq1", std::string(6 + 13 * kTitles, '\0'));
    return d;
  }();
  return dir;
}

void make_list(const std::string& dir) {
  liststru* l = xl_list[0];
  xl_list_select2(-1);
  memset(l, 0, sizeof *l);
  l->kind = XL_LIST_CIMMUT;
  l->dbase = 0;
  l->cimmutcount = l->cimmutcount1 = kTitles;
  l->visiblecount = kTitles;
  snprintf(l->src[XL_SRC_TEXT], sizeof l->src[0], "%s01cimmut.mn1", dir.c_str());
  snprintf(l->src[XL_SRC_ATTACH], sizeof l->src[0], "%s01cimmut.lq1", dir.c_str());
  strcpy(l->work[XL_WF_BIT], "fuzz.bit");
  strcpy(l->work[XL_WF_SELE], "fuzz.sel");
  strcpy(l->work[XL_WF_CIMCACHE], "fuzz.cch");
  std::string bits((size_t)NUM_BYTE, '\0');
  for (long t = 0; t < kTitles; t++) bits[(size_t)(t / 8)] |= (char)(1 << (t % 8));
  put(dir + "fuzz.bit", bits);
  put(dir + "fuzz.sel", std::string((size_t)NUM_BYTE, '\0'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string& dir = setup();
  int what = (data[0] & 0x7F) % 3;
  int mode = 1 + ((data[0] & 0x7F) / 3) % 5;
  make_list(dir);
  dbaset[0]->upg = data[0] >= 128;
  dbaset[0]->type = data[0] >= 192 ? 130 : 60;
  if (dbaset[0]->upg) {
    char name[64];
    xl_dbase_cserename(0, 1, name);
    size_t past = size - 1 > XL_SZKHEAD ? size - 1 - XL_SZKHEAD : 0;
    xttest::put_input(dir + name, data + 1 + (size - 1 - past), past);
  }
  static const char* const kNames[] = {"in.s01", "in.z01", "in.txt"};
  std::string path = dir + kNames[what];
  xttest::put_input(path, data + 1, size - 1);
  char file[XL_PATHMAX + 1];
  snprintf(file, sizeof file, "%s", path.c_str());
  if (what == 2) {
    std::string out = dir + "conv.s01";
    if (xl_cimmut_convert2(0, file, out.c_str()) == 0) {
      snprintf(file, sizeof file, "%s", out.c_str());
      xl_cimmut_load(0, file, mode);
    }
  } else {
    xl_cimmut_load(0, file, mode);
  }
  xl_list_select2(-1);
  return 0;
}
