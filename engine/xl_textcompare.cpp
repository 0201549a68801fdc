// Document engine: the comparison text of two time states of one text (see
// xl_textcompare.h). Relies on the engine's paragraph access, chain numbers,
// paragraph comparison and platform files.
#include "engine/xl_textcompare.h"

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_compare.h"
#include "engine/xl_markup.h"
#include "engine/xl_timestate.h"

namespace {

bool is_include(int slot, long para) { return xl_text_paraisinclude(slot, para) > 0; }

std::string markup(int slot, long para) {
  const char* m = xl_text_para(slot, para);
  return m ? m : "";
}

// The older state read once, in one pass: its paragraphs' markup, which of
// them are includes, and its paragraphs by chain number in text order. Every
// switch between the two open states closes and reopens their files, so the
// comparison reads the older state here and only the newer one in its loop;
// and finding the first paragraph of a chain after the last match costs a
// look-up instead of a scan of the rest of the text.
class OlderState {
 public:
  explicit OlderState(int slot) {
    long count = xl_text_paracount(slot);
    if (count < 0) count = 0;
    include_.resize((size_t)count);
    start_.reserve((size_t)count + 1);
    for (long p = 0; p < count; p++) {
      start_.push_back(text_.size());
      int inc = xl_text_paraisinclude(slot, p);
      include_[(size_t)p] = inc > 0;
      const char* m = xl_text_para(slot, p);
      if (m) text_ += m;
      // The chain finder passes over includes and paragraphs it cannot tell.
      if (inc != 0) continue;
      long chain = xl_text_lancolasiname(slot, p);
      if (chain >= 0) paras_[chain].push_back(p);
    }
    start_.push_back(text_.size());
  }
  long count() const { return (long)include_.size(); }
  bool include(long p) const { return p >= 0 && p < count() && include_[(size_t)p]; }
  std::string markup(long p) const {
    if (p < 0 || p >= count()) return "";
    return text_.substr(start_[(size_t)p], start_[(size_t)p + 1] - start_[(size_t)p]);
  }
  // First paragraph of `chain` at or after `from`, or -1.
  long find(long chain, long from) const {
    auto it = paras_.find(chain);
    if (it == paras_.end()) return -1;
    auto at = std::lower_bound(it->second.begin(), it->second.end(), from);
    return at == it->second.end() ? -1 : *at;
  }

 private:
  std::string text_;           // every paragraph's markup, one after another
  std::vector<size_t> start_;  // where each begins; one more for the end
  std::vector<bool> include_;
  std::unordered_map<long, std::vector<long>> paras_;
};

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
  const OlderState then_state(older);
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
    long found = chain >= 0 ? then_state.find(chain, last + 1) : -1;
    if (found < 0) {
      xl_paracomparal_insert(now.c_str(), result.data(), (int)result.size());
      put(result.data());
    } else {
      if (run && last >= 0)
        for (long k = last + 1; k < found && ok; k++) {
          if (then_state.include(k)) continue;
          std::string gone = then_state.markup(k);
          xl_paracomparal_delete(gone.c_str(), result.data(), (int)result.size());
          put(result.data());
        }
      std::string then = then_state.markup(found);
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
