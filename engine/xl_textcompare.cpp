// Document engine: the comparison text of two time states of one text (see
// xl_textcompare.h). Relies on the engine's paragraph access, chain numbers,
// paragraph comparison and platform files, and the search subsystem's
// chain-number finder.
#include "engine/xl_textcompare.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_compare.h"
#include "engine/xl_markup.h"
#include "engine/xl_timestate.h"
#include "search/xl_findnext.h"

namespace {

bool is_include(int slot, long para) { return xl_text_paraisinclude(slot, para) > 0; }

std::string markup(int slot, long para) {
  const char* m = xl_text_para(slot, para);
  return m ? m : "";
}

}  // namespace

int xl_text_compare(int older, int newer, char* out, long first, long end, int all, int wait) {
  if (!out) return -1;
  out[0] = 0;
  const char* dir = xl_dbase_tmpdir();
  char name[256];
  if (!dir || io_tmpnam(dir, name) != 0) return -1;
  snprintf(out, 4096, "%s%s", dir, name);
  IO_FILE* f = io_fopen(out, "wb", 0);
  if (!f) return -1;
  std::vector<char> result(XL_PARACOMPARAL_RESULTSIZE);
  bool ok = io_fputs("\r\n", f) >= 0;
  auto put = [&](const char* text) {
    if (ok && (io_fputs(text, f) < 0 || io_fputs("\r\n", f) < 0)) ok = false;
  };
  long step = end / 18 + 2;
  long last = -1;  // last matched paragraph of the older version
  bool run = false;
  for (long j = first; j < end && ok; j++) {
    if (wait == 1 && (j - first) % step == 0) xl_waitfv((int)end, (int)j, 0);
    if (is_include(newer, j)) continue;
    if (all != 1 && xl_text_parasele(newer, j) <= 0) {
      if (run) {
        if (io_fputs("@N~\r\n", f) < 0) ok = false;
        run = false;
      }
      continue;
    }
    std::string now = markup(newer, j);
    long chain = xl_text_lancolasiname(newer, j);
    long found = chain >= 0 ? xl_find_lancnocomparal(older, chain, last + 1, 0, 0) : -1;
    if (found < 0) {
      xl_paracomparal_insert(now.c_str(), result.data(), (int)result.size());
      put(result.data());
    } else {
      if (run && last >= 0)
        for (long k = last + 1; k < found && ok; k++) {
          if (is_include(older, k)) continue;
          std::string gone = markup(older, k);
          xl_paracomparal_delete(gone.c_str(), result.data(), (int)result.size());
          put(result.data());
        }
      std::string then = markup(older, found);
      xl_paracomparal(then.c_str(), now.c_str(), result.data(), (int)result.size());
      put(result.data());
      last = found;
    }
    run = true;
  }
  if (ok && run && io_fputs("@N~\r\n", f) < 0) ok = false;
  if (io_fclose(f) != 0) ok = false;
  return ok ? 0 : -1;
}
