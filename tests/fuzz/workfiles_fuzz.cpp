// Fuzz target: an unpacked text of a database through both work-file passes,
// the time-state choice and the display form of every visible paragraph,
// with field extraction on each. Texts come from database files, so any byte
// string must be handled without a crash or a read past a buffer. The first
// byte picks the include mode and whether the text counts as dated.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/platform/xl_io.h"
#include "engine/xl_catalog.h"
#include "engine/xl_cipher.h"
#include "engine/xl_markup.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"
#include "engine/xl_timestate.h"
#include "engine/xl_workfiles.h"
#include "tests/support/fuzz_workdir.h"

namespace {

std::string g_dir;

bool setup() {
  g_dir = xttest::fuzz_workdir("xtfuzzwf");
  if (g_dir.empty()) return false;
  xl_constructor();
  dbasecount = -1;
  if (xl_list_init(0) != 0) return false;
  xl_dbase_clear();
  dbaset[0]->no = 1;
  dbaset[0]->type = 60;
  dbaset[0]->closedat = 20000;
  dbasecount = 0;
  snprintf(WRITEPATH, XL_PATHMAX + 1, "%s", g_dir.c_str());
  io_set_writedir(g_dir.c_str());
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = setup();
  if (!ready || size < 1 || size > 200000) return 0;
  std::string text = g_dir + "text.$$$";
  FILE* f = fopen(text.c_str(), "wb");
  if (!f) return 0;
  fwrite(data + 1, 1, size - 1, f);
  fclose(f);

  const int slot = 0;
  liststru* l = xl_list_rec(slot);
  l->dbase = 0;
  l->kind = XL_LIST_TEXT;
  l->hastimes = data[0] & 1;
  snprintf(l->src[XL_SRC_TEXT], XL_PATHMAX + 1, "%s", text.c_str());
  xl_text_showallinclude((data[0] >> 1) % 3);
  xl_text_showbhinclude((data[0] >> 3) & 1, 0, 0);
  xlYc_init(0, 0);

  long c[5];
  if (xl_trdl_create_orig(slot, &c[0], &c[1], &c[2], &c[3], text.c_str(), l->work[XL_WF_BASEPARA],
                          l->work[XL_WF_BASELBJ], l->work[XL_WF_BASETSZ], 0, l->hastimes, 0) == 0 &&
      (!l->hastimes || xl_hatalyos_time(slot, 20000) == 0) &&
      xl_trdl_create_para(slot, &c[0], &c[1], &c[2], &c[3], &c[4], l->fromday, l->today, 1) == 0) {
    l->paracount = c[0];
    for (long k = 0; k < c[0] && k < 2000; k++) {
      char* p = xl_text_para(slot, k);
      if (!p) continue;
      xl_get_bori(slot, nullptr, k, 1, 'B', 0, k & 1);
      xl_get_bori(slot, nullptr, k, 2, '3', '2', 0);
    }
  }
  xl_list_close(slot);
  return 0;
}
