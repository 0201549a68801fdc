// Document engine: the comparison text of two time states of one text (see
// xl_textcompare.h). Relies on the engine's paragraph access, chain numbers,
// paragraph comparison and platform files.
#include "engine/xl_textcompare.h"

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_compare.h"
#include "engine/xl_markup.h"
#include "engine/xl_timestate.h"

namespace {

// The state the comparison does not walk (the older one, unless the walk
// goes over the older state's selection) read once, in one pass: its
// paragraphs' markup, which of them are includes, and its paragraphs by
// chain number in text order. Every switch between the two open states
// closes and reopens their files, so the comparison reads this state here
// and only the walked one in its loop;
// and finding the first paragraph of a chain after the last match costs a
// look-up instead of a scan of the rest of the text. Flat arrays, so that a
// text of a few hundred thousand paragraphs costs a few allocations rather
// than some for each paragraph, and the markup is handed out in place.
class KeptState {
 public:
  explicit KeptState(int slot) {
    long count = xl_text_paracount(slot);
    if (count < 0) count = 0;
    markup_.assign((size_t)count, "");
    include_.assign((size_t)count, 0);
    for (long p = 0; p < count; p++) {
      // Only the chain finder's paragraphs are compared or shown as gone: it
      // passes over includes and paragraphs it cannot tell.
      int inc = xl_text_paraisinclude(slot, p);
      include_[(size_t)p] = inc > 0;
      if (inc != 0) continue;
      const char* m = xl_text_para(slot, p);
      if (!m) continue;
      markup_[(size_t)p] = keep(m);
      long chain = xl_markup_lancolasiname(m);
      if (chain >= 0) chains_.push_back({chain, p});
    }
    // In text order already; a stable sort keeps each chain's paragraphs so
    // when the chain numbers do not rise all the way.
    auto by_chain = [](const Chain& a, const Chain& b) { return a.chain < b.chain; };
    if (!std::is_sorted(chains_.begin(), chains_.end(), by_chain))
      std::stable_sort(chains_.begin(), chains_.end(), by_chain);
  }
  long count() const { return (long)markup_.size(); }
  bool include(long p) const { return p >= 0 && p < count() && include_[(size_t)p]; }
  // Valid while the state lives.
  const char* markup(long p) const { return p >= 0 && p < count() ? markup_[(size_t)p] : ""; }
  // First paragraph of `chain` at or after `from`, or -1.
  long find(long chain, long from) const {
    auto at = std::lower_bound(chains_.begin(), chains_.end(), Chain{chain, from},
                               [](const Chain& a, const Chain& b) {
                                 return a.chain != b.chain ? a.chain < b.chain : a.para < b.para;
                               });
    return at != chains_.end() && at->chain == chain ? at->para : -1;
  }

 private:
  // A copy of text in the blocks: filled blocks are never moved, so the
  // markup is copied once and the peak stays near what is kept.
  const char* keep(const char* text) {
    const size_t n = strlen(text) + 1;
    if (n > room_) {
      room_ = std::max(n, kBlock);
      blocks_.emplace_back(new char[room_]);
      at_ = blocks_.back().get();
    }
    char* copy = at_;
    memcpy(copy, text, n);
    at_ += n;
    room_ -= n;
    return copy;
  }
  static constexpr size_t kBlock = 1 << 20;
  struct Chain {
    long chain, para;
  };
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* at_ = nullptr;
  size_t room_ = 0;
  std::vector<const char*> markup_;  // each paragraph's, in the blocks ("" for includes)
  std::vector<char> include_;
  std::vector<Chain> chains_;  // by chain number, each chain's in text order
};

const size_t kWriteBlock = 64 << 10;

// Walks the paragraphs of `walked` from `first` to `end` (all, or its
// selected ones when `all` is 0) and pairs each with the paragraph of
// `kept` of the same chain after the last pair. The marks go by meaning:
// the older state's words and paragraphs are the deleted ones, the newer's
// the inserted ones, whichever of the two is walked.
int compare_walk(int walked, int kept, bool walked_is_older, char* out, long first, long end,
                 int all, int wait) {
  if (!out) return -1;
  out[0] = 0;
  const char* dir = xl_dbase_tmpdir();
  char name[256];
  if (!dir || io_tmpnam(dir, name) != 0) return -1;
  snprintf(out, 4096, "%s%s", dir, name);
  IO_FILE* f = io_fopen(out, "wb", 0);
  if (!f) return -1;
  std::vector<char> result(XL_PARACOMPARAL_RESULTSIZE);
  // The lines gathered and written in large pieces: through the stream's
  // small blocks a long text's comparison is a call to the system every
  // dozen lines.
  std::string pending = "\r\n";
  bool ok = true;
  auto flush = [&] {
    if (ok && !pending.empty() &&
        io_fwrite(pending.data(), 1, (unsigned)pending.size(), f) != pending.size())
      ok = false;
    pending.clear();
  };
  auto line = [&](const char* text) {
    pending += text;
    pending += "\r\n";
    if (pending.size() >= kWriteBlock) flush();
  };
  // A paragraph of one state only, marked as gone or as new.
  auto alone = [&](const char* markup, bool older) {
    if (older)
      xl_paracomparal_delete(markup, result.data(), (int)result.size());
    else
      xl_paracomparal_insert(markup, result.data(), (int)result.size());
    line(result.data());
  };
  const KeptState other(kept);
  long step = end / 18 + 2;
  long last = -1;  // last paired paragraph of the kept state
  std::string now;  // the walked paragraph's markup, its room kept
  bool run = false;
  for (long j = first; j < end && ok; j++) {
    if (wait == 1 && (j - first) % step == 0) xl_waitfv((int)end, (int)j, 0);
    if (xl_text_paraisinclude(walked, j) > 0) continue;
    if (all != 1 && xl_text_parasele(walked, j) <= 0) {
      if (run) {
        line("@N~");
        run = false;
      }
      continue;
    }
    const char* m = xl_text_para(walked, j);
    now.assign(m ? m : "");
    long chain = xl_markup_lancolasiname(now.c_str());
    long found = chain >= 0 ? other.find(chain, last + 1) : -1;
    if (found < 0) {
      alone(now.c_str(), walked_is_older);
    } else {
      if (run && last >= 0)
        for (long k = last + 1; k < found && ok; k++) {
          if (other.include(k)) continue;
          alone(other.markup(k), !walked_is_older);
        }
      if (walked_is_older)
        xl_paracomparal(now.c_str(), other.markup(found), result.data(), (int)result.size());
      else
        xl_paracomparal(other.markup(found), now.c_str(), result.data(), (int)result.size());
      line(result.data());
      last = found;
    }
    run = true;
  }
  if (run) line("@N~");
  flush();
  if (io_fclose(f) != 0) ok = false;
  return ok ? 0 : -1;
}

}  // namespace

int xl_text_compare(int older, int newer, char* out, long first, long end, int all, int wait) {
  return compare_walk(newer, older, false, out, first, end, all, wait);
}

int xl_text_compare_older(int older, int newer, char* out, long first, long end, int all,
                          int wait) {
  return compare_walk(older, newer, true, out, first, end, all, wait);
}
