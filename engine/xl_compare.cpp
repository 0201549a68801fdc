// Document engine: word-by-word paragraph comparison (see xl_compare.h).
// Relies on the markup field remover (engine/dbtext) and nothing else.
//
// The matching fixes the longest common word-aligned piece first (by its
// length in the second text, leftmost on ties, leftmost occurrence in the
// first text) and aligns what lies before and after it the same way. Pieces
// start at a text's start or after a separator and end before a separator
// or at the end, so both texts are cut into segments (a word and the one
// separator after it) and only pairs of segments holding the same word are
// examined; a pair whose predecessors are equal segments is never the start
// of a longest piece and is skipped. The work is counted and bounded.
#include "engine/xl_compare.h"

#include <stdio.h>
#include <stdlib.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/dbtext/makedbase_markup.h"

namespace {

// ---- growing arrays -------------------------------------------------------

template <typename T>
struct GrowArray {
  T* items = nullptr;
  int count = 0;
  int room = 0;

  void reset() {
    free(items);
    items = nullptr;
    count = room = 0;
  }
  int add(const T* entry) {
    if (!entry) return -1;
    if (count == room) {
      int more = room ? room * 2 : 16;
      T* grown = (T*)realloc(items, (size_t)more * sizeof(T));
      if (!grown) return -1;
      items = grown;
      room = more;
    }
    items[count++] = *entry;
    return 0;
  }
  T* get(int i) { return (i >= 0 && i < count) ? &items[i] : nullptr; }
};

GrowArray<COMPPOS> g_comppos;
GrowArray<PARAPOS> g_parapos1;
GrowArray<PARAPOS> g_parapos2;

// ---- marks ----------------------------------------------------------------

const char kHeadWords[] = "@M2~@a120~@b120~";
const char kHeadWhole[] = "@M2~@a60~@b60~";
const char kMarkWholeIns[] = "@V~@G68~";
const char kMarkWholeDel[] = "@V~@G132~";
const unsigned char kAdded = 64;
const unsigned char kRemoved = 128;

std::string stripped(const char* text) {
  std::string s = text ? text : "";
  if (!s.empty()) {
    killbori(&s[0]);
    s.resize(strlen(s.c_str()));
  }
  return s;
}

bool is_heading(const char* markup) { return markup && strstr(markup, "@A") != nullptr; }

// One piece of output: a field (never cut) and the plain text after it.
struct Piece {
  std::string mark;
  std::string_view text;
};

// Writes pieces into result (size >= 1 bytes) and terminates it. A field is
// written only when it fits together with the first byte of its text; a text
// that does not fit is cut there and the rest is dropped.
void write_cut(const std::vector<Piece>& pieces, char* result, int size) {
  size_t room = (size_t)size - 1;
  size_t len = 0;
  for (const Piece& p : pieces) {
    size_t need = p.mark.size() + (p.text.empty() ? 0 : 1);
    if (len + need > room) break;
    memcpy(result + len, p.mark.data(), p.mark.size());
    len += p.mark.size();
    size_t n = p.text.size();
    if (n > room - len) n = room - len;
    memcpy(result + len, p.text.data(), n);
    len += n;
    if (n < p.text.size()) break;
  }
  result[len] = 0;
}

// "@V~@G132~" older "@V~@G68~" newer, empty texts left out.
void write_whole(const std::string& older, const std::string& newer, bool heading,
                 char* result, int size) {
  std::vector<Piece> pieces;
  if (!older.empty()) pieces.push_back({kMarkWholeDel, older});
  if (!newer.empty()) pieces.push_back({kMarkWholeIns, newer});
  if (heading) {
    if (pieces.empty())
      pieces.push_back({kHeadWhole, std::string_view()});
    else
      pieces[0].mark = kHeadWhole + pieces[0].mark;
  }
  write_cut(pieces, result, size);
}

// ---- matching -------------------------------------------------------------

inline bool issep(unsigned char c) { return c == ' ' || c == ',' || c == '-' || c == '.'; }

// A text cut into segments: a maximal run of word characters and the one
// separator after it (a lone separator is a segment with an empty word).
struct Segments {
  const char* text = nullptr;
  std::vector<int> off;            // start of segment i; off[count] = length
  std::vector<int> wlen;           // length of its word
  std::vector<unsigned char> sep;  // its separator, 0 when it has none
  std::vector<int> word;           // word id shared by both texts
  int count() const { return (int)wlen.size(); }
  void clear() {
    off.clear();
    wlen.clear();
    sep.clear();
    word.clear();
  }
};

// Word ids of both texts, in the order of first sight. Open addressing over
// one table kept from one paragraph to the next: a node allocated and freed
// for every word cost more than the rest of cutting a text.
class WordIds {
 public:
  void clear() {
    for (uint32_t k : used_) slot_[k] = -1;
    used_.clear();
    words_.clear();
  }
  int size() const { return (int)words_.size(); }
  // The id of w, a new one when it was not seen.
  int id(std::string_view w) {
    if ((words_.size() + 1) * 2 > slot_.size()) grow();
    const size_t mask = slot_.size() - 1;
    for (size_t k = hash(w) & mask;; k = (k + 1) & mask) {
      const int at = slot_[k];
      if (at < 0) {
        slot_[k] = (int)words_.size();
        used_.push_back((uint32_t)k);
        words_.push_back(w);
        return slot_[k];
      }
      if (words_[(size_t)at] == w) return at;
    }
  }
  // The id of w, -1 when it was not seen.
  int find(std::string_view w) const {
    if (slot_.empty()) return -1;
    const size_t mask = slot_.size() - 1;
    for (size_t k = hash(w) & mask;; k = (k + 1) & mask) {
      const int at = slot_[k];
      if (at < 0 || words_[(size_t)at] == w) return at;
    }
  }

 private:
  static size_t hash(std::string_view w) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : w) h = (h ^ c) * 1099511628211ull;
    return (size_t)(h ^ (h >> 29));
  }
  void grow() {
    slot_.assign(slot_.empty() ? 256 : slot_.size() * 2, -1);
    used_.clear();
    const size_t mask = slot_.size() - 1;
    for (size_t id = 0; id < words_.size(); id++) {
      size_t k = hash(words_[id]) & mask;
      while (slot_[k] >= 0) k = (k + 1) & mask;
      slot_[k] = (int)id;
      used_.push_back((uint32_t)k);
    }
  }
  std::vector<int> slot_;                // id at each place, -1 free
  std::vector<uint32_t> used_;           // places taken, for a quick clear
  std::vector<std::string_view> words_;  // word of each id
};

void cut_segments(const char* text, int len, Segments* s, WordIds* ids) {
  s->text = text;
  int i = 0;
  while (i < len) {
    int start = i;
    while (i < len && !issep((unsigned char)text[i])) i++;
    int w = i - start;
    unsigned char sep = 0;
    if (i < len) sep = (unsigned char)text[i++];
    s->off.push_back(start);
    s->wlen.push_back(w);
    s->sep.push_back(sep);
    s->word.push_back(ids->id(std::string_view(text + start, (size_t)w)));
  }
  s->off.push_back(len);
}

inline bool seg_equal(const Segments& p, int i, const Segments& s, int j) {
  return p.word[i] == s.word[j] && p.sep[i] == s.sep[j];
}

struct Window {
  int sb, se;  // segments of the first text (the one being marked)
  int pb, pe;  // segments of the second text (where pieces are taken)
  bool long_runs;  // false once no common run of kLongRun segments is left
};

// A candidate piece: c characters of the second text from segment i, found at
// segment j of the first; r equal segments, then ext characters of a last
// segment whose word (not its separator) is equal.
struct Candidate {
  int c = 0, i = -1, j = -1, r = 0, ext = 0;
  // Longest first, then leftmost in the second text, then in the first.
  bool beats(const Candidate& o) const {
    if (c != o.c) return c > o.c;
    if (i != o.i) return i < o.i;
    return j < o.j;
  }
};

// Windows with fewer pairs of segments than this are searched pair by pair.
const long kSmallWindow = 4096;
// A piece of this many whole segments bounds the search well enough; a
// window without a common run this long is searched pair by pair.
const int kLongRun = 16;

struct Matcher {
  Segments S, P;
  std::vector<int> head, where;  // segments of S by word id, in text order
  std::vector<int> fill;         // scratch of filling where
  int empty_word = -1;           // id of the empty word (lone separators)
  int lone_run = 0;              // longest run of lone separators in P
  long* work = nullptr;
  // Rolling hashes of the segments (word and separator) of both texts, to
  // find runs of equal segments without pairing single words.
  std::vector<uint64_t> hs, hp, pw;
  // The runs of S by hash (index_runs).
  std::vector<int> table_first, next_run;
  std::vector<uint64_t> table_hash;
  size_t table_mask = 0;

  // Segments of S holding word id w, from the first at or after sb.
  const int* first_at(int w, int sb, const int** hi) const {
    const int* it = where.data() + head[w];
    *hi = where.data() + head[w + 1];
    int n = (int)(*hi - it);
    while (n > 0) {
      int half = n / 2;
      if (it[half] < sb) {
        it += half + 1;
        n -= half + 1;
      } else {
        n = half;
      }
    }
    return it;
  }

  // The piece that starts at the pair (i, j): equal segments as far as they
  // go, then one segment with the same word, or a lone separator of P where S
  // has ended.
  Candidate piece_at(const Window& w, int i, int j) {
    Candidate cd;
    cd.i = i;
    cd.j = j;
    while (i + cd.r < w.pe && j + cd.r < w.se && seg_equal(P, i + cd.r, S, j + cd.r)) {
      cd.r++;
      ++*work;
    }
    const int x = i + cd.r, y = j + cd.r;
    if (x < w.pe) {
      if (y < w.se) {
        if (P.word[x] == S.word[y]) cd.ext = P.off[x + 1] - P.off[x];
      } else if (P.wlen[x] == 0) {
        cd.ext = 1;
      }
    }
    cd.c = P.off[x] - P.off[i] + cd.ext;
    return cd;
  }

  // The best piece that pairs of equal words lead to, from every such pair of
  // the window. false when the work bound was passed.
  bool best_pairs(const Window& w, Candidate* best) {
    // Pairs of equal words. A pair preceded by equal segments is not where a
    // longest piece starts; lone separators before it are walked back over so
    // that the common separators (", ", ". ") need no pairs of their own.
    // A piece from segment i (with the lone separators walked back over)
    // holds at most the rest of each text and lone_run characters more; once
    // that is shorter than the best piece, nothing further can beat it.
    const int pend = P.off[w.pe], send = S.off[w.se];
    for (int i = w.pb; i < w.pe; i++) {
      if (P.wlen[i] == 0) continue;
      if (pend - P.off[i] + lone_run < best->c) break;
      const int* hi;
      for (const int* it = first_at(P.word[i], w.sb, &hi); it < hi && *it < w.se; ++it) {
        const int j = *it;
        if (send - S.off[j] + lone_run + 1 < best->c) break;
        if (++*work > XL_COMPARE_WORKLIMIT) return false;
        int t = 0;
        while (i - t > w.pb && j - t > w.sb && P.wlen[i - t - 1] == 0 &&
               seg_equal(P, i - t - 1, S, j - t - 1)) {
          t++;
          ++*work;
        }
        if (i - t > w.pb && j - t > w.sb && seg_equal(P, i - t - 1, S, j - t - 1)) continue;
        Candidate cd = piece_at(w, i - t, j - t);
        if (cd.c > 0 && cd.beats(*best)) *best = cd;
      }
    }
    return true;
  }

  // Pieces made of lone separators only are never longer than the longest
  // run of them; they are looked for only when nothing longer was found.
  bool best_lone(const Window& w, Candidate* best) {
    if (best->c > lone_run || empty_word < 0) return true;
    for (int i = w.pb; i < w.pe; i++) {
      if (P.wlen[i] != 0) continue;
      const int* hi;
      for (const int* it = first_at(empty_word, w.sb, &hi); it < hi && *it < w.se; ++it) {
        const int j = *it;
        if (++*work > XL_COMPARE_WORKLIMIT) return false;
        if (i > w.pb && j > w.sb && seg_equal(P, i - 1, S, j - 1)) continue;
        Candidate cd = piece_at(w, i, j);
        if (cd.c > 0 && cd.beats(*best)) *best = cd;
      }
      // As an empty word a lone separator is also found at the very end of
      // S when S ends with a separator.
      if (S.sep[w.se - 1] != 0) {
        Candidate cd;
        cd.c = 1;
        cd.i = i;
        cd.j = w.se;
        cd.ext = 1;
        if (cd.beats(*best)) *best = cd;
      }
    }
    return true;
  }

  // Whether a piece starts at the pair (i, j), as the pairs of equal words
  // find it: not preceded by equal segments, and past the equal lone
  // separators from there a pair of segments with the same word.
  bool starts_piece(const Window& w, int i, int j) const {
    if (i > w.pb && j > w.sb && seg_equal(P, i - 1, S, j - 1)) return false;
    while (i < w.pe && j < w.se && P.wlen[i] == 0 && seg_equal(P, i, S, j)) {
      i++;
      j++;
    }
    return i < w.pe && j < w.se && P.wlen[i] > 0 && P.word[i] == S.word[j];
  }

  uint64_t gram(const std::vector<uint64_t>& h, int i, int m) const {
    return h[(size_t)i + m] - h[(size_t)i] * pw[(size_t)m];
  }

  // Indexes the runs of m segments of S that start within the window by
  // their hashes: an open table of chains through next_run.
  void index_runs(const Window& w, int m) {
    *work += w.se - w.sb;  // the bound also holds for many large windows
    size_t size = 16;
    while (size < 2 * (size_t)(w.se - w.sb)) size *= 2;
    table_mask = size - 1;
    table_first.assign(size, -1);
    table_hash.resize(size);
    next_run.resize((size_t)S.count());
    for (int j = w.se - m; j >= w.sb; j--) {  // chains in text order
      const uint64_t g = gram(hs, j, m);
      size_t k = slot_of(g);
      while (table_first[k] >= 0 && table_hash[k] != g) k = (k + 1) & table_mask;
      next_run[(size_t)j] = table_first[k];
      table_first[k] = j;
      table_hash[k] = g;
    }
  }
  size_t slot_of(uint64_t g) const { return (size_t)((g * 0xD6E8FEB86659FD93ull) >> 32) & table_mask; }
  // The first segment of S whose run has hash g, or -1; then next_run.
  int first_run(uint64_t g) const {
    size_t k = slot_of(g);
    while (table_first[k] >= 0) {
      if (table_hash[k] == g) return table_first[k];
      k = (k + 1) & table_mask;
    }
    return -1;
  }

  // Takes the piece through a run of m equal segments found somewhere in both
  // texts as the best so far when it is one and beats it. false when no run of
  // m segments is common to both.
  bool seed_from_run(const Window& w, int m, Candidate* best) {
    index_runs(w, m);
    for (int i = w.pb; i + m <= w.pe; i++) {
      int si = i, sj = first_run(gram(hp, i, m));
      if (sj < 0) continue;
      while (si > w.pb && sj > w.sb && seg_equal(P, si - 1, S, sj - 1)) {
        si--;
        sj--;
        ++*work;
      }
      if (starts_piece(w, si, sj)) {
        Candidate cd = piece_at(w, si, sj);
        if (cd.beats(*best)) *best = cd;
      }
      return true;
    }
    return false;
  }

  // Every piece at least as long as the best so far starts with a run of
  // m equal segments; only pairs of such runs are examined.
  bool best_runs(const Window& w, int m, Candidate* best) {
    index_runs(w, m);
    for (int i = w.pb; i + m <= w.pe; i++) {
      for (int j = first_run(gram(hp, i, m)); j >= 0; j = next_run[(size_t)j]) {
        if (++*work > XL_COMPARE_WORKLIMIT) return false;
        if (!starts_piece(w, i, j)) continue;
        Candidate cd = piece_at(w, i, j);
        if (cd.c > 0 && cd.beats(*best)) *best = cd;
      }
    }
    return true;
  }

  // Segments a piece as long as c surely spans whole from its start: a piece
  // is its whole equal segments and at most one more segment of the second
  // text.
  int sure_run(const Window& w, int c) const {
    int longest = 1;
    for (int i = w.pb; i < w.pe; i++) longest = std::max(longest, P.off[i + 1] - P.off[i]);
    return (c + longest - 1) / longest - 1;
  }

  // The best piece of the window; c == 0 when there is none. false when the
  // work bound was passed. In a large window a long piece found first (at
  // either end, or through a long common run) bounds the run every piece
  // that beats it must start with, so that the pairs of single frequent
  // words need not be examined; the result is the same.
  bool best(Window& w, Candidate* best) {
    const long pairs = (long)(w.pe - w.pb) * (w.se - w.sb);
    int m = 0;
    if (pairs > kSmallWindow) {
      if (starts_piece(w, w.pb, w.sb)) *best = piece_at(w, w.pb, w.sb);
      int i = w.pe, j = w.se;
      while (i > w.pb && j > w.sb && seg_equal(P, i - 1, S, j - 1)) {
        i--;
        j--;
        ++*work;
      }
      if (i < w.pe && starts_piece(w, i, j)) {
        Candidate cd = piece_at(w, i, j);
        if (cd.beats(*best)) *best = cd;
      }
      m = sure_run(w, best->c);
      // A part of a window has no longer common runs than the window.
      const int most = std::min(w.pe - w.pb, w.se - w.sb);
      for (int g = kLongRun; w.long_runs && m < kLongRun && g <= most; g *= 2) {
        if (!seed_from_run(w, g, best)) {
          if (g == kLongRun) w.long_runs = false;
          break;
        }
        m = sure_run(w, best->c);
      }
    }
    if (m >= 2) {
      if (!best_runs(w, m, best)) return false;
    } else if (!best_pairs(w, best)) {
      return false;
    }
    return best_lone(w, best);
  }
};

const uint64_t kHashBase = 0x9E3779B97F4A7C15ull;

// Prefix hashes of the segments of s: h[k] covers segments 0..k.
void hash_segments(const Segments& s, std::vector<uint64_t>* h) {
  h->resize((size_t)s.count() + 1);
  (*h)[0] = 0;
  for (int k = 0; k < s.count(); k++)
    (*h)[(size_t)k + 1] = (*h)[(size_t)k] * kHashBase + ((uint64_t)s.word[k] << 8 | s.sep[k]) + 1;
}

// Marks in mask (a bytes) the characters of first[0..a) that match pieces of
// second[0..b). 0, or -1 when the work bound was passed.
int match_mask(const char* first, int a, const char* second, int b, char* mask, long* work) {
  long own = 0;
  // The work space is kept from one comparison to the next: paragraphs are
  // compared one after another, and fresh memory for each costs more than
  // the matching of most of them.
  static Matcher m;
  static WordIds ids;
  m.S.clear();
  m.P.clear();
  m.empty_word = -1;
  m.lone_run = 0;
  ids.clear();
  m.work = work ? work : &own;
  cut_segments(first, a, &m.S, &ids);
  cut_segments(second, b, &m.P, &ids);
  const Segments& S = m.S;
  const Segments& P = m.P;
  const int nS = S.count();
  m.empty_word = ids.find(std::string_view());
  for (int i = 0, run = 0; i < P.count(); i++) {
    run = P.wlen[i] == 0 ? run + 1 : 0;
    if (run > m.lone_run) m.lone_run = run;
  }

  hash_segments(S, &m.hs);
  hash_segments(P, &m.hp);
  const size_t longer = (size_t)std::max(nS, P.count()) + 1;
  m.pw.resize(longer);
  m.pw[0] = 1;
  for (size_t k = 1; k < longer; k++) m.pw[k] = m.pw[k - 1] * kHashBase;

  const int nWords = ids.size();
  m.head.assign((size_t)nWords + 1, 0);
  m.where.resize((size_t)nS);
  for (int j = 0; j < nS; j++) m.head[S.word[j] + 1]++;
  for (int w = 0; w < nWords; w++) m.head[w + 1] += m.head[w];
  m.fill.assign(m.head.begin(), m.head.end() - 1);
  for (int j = 0; j < nS; j++) m.where[m.fill[S.word[j]]++] = j;

  // Windows still to align; the part before a match and the part after it
  // are independent, so a stack serves instead of recursion.
  static std::vector<Window> todo;
  todo.clear();
  todo.push_back({0, nS, 0, P.count(), true});
  while (!todo.empty()) {
    Window w = todo.back();
    todo.pop_back();
    while (w.sb < w.se && w.pb < w.pe) {
      Candidate cd;
      if (!m.best(w, &cd)) return -1;
      if (cd.c == 0) break;
      const int l = P.off[cd.i];
      const int k = S.off[cd.j];
      const int e = l + cd.c;
      const bool has_sep = issep((unsigned char)second[e - 1]);
      const int n = cd.c - (has_sep ? 1 : 0);
      const int aend = S.off[w.se];
      if (has_sep && k + n < aend && issep((unsigned char)first[k + n])) {
        // The piece and the separator after it in S; then before and after.
        memset(mask + k, 1, (size_t)n + 1);
        todo.push_back({w.sb, cd.j, w.pb, cd.i, w.long_runs});
        const int used = cd.r + (cd.ext ? 1 : 0);
        w.sb = cd.j + used;
        w.pb = cd.i + used;
      } else {
        // The piece reaches the end of one text: only the part before is left.
        memset(mask + k, 1, (size_t)n);
        w.se = cd.j;
        w.pe = cd.i;
      }
    }
  }
  return 0;
}

}  // namespace

// ---- arrays -----------------------------------------------------------------

int CreateArrayCompPos() { g_comppos.reset(); return 0; }
int GetNumArrayCompPos() { return g_comppos.count; }
int AddArrayCompPos(const COMPPOS* entry) { return g_comppos.add(entry); }
COMPPOS* GetArrayCompPos(int i) { return g_comppos.get(i); }
void DestroyArrayCompPos() { g_comppos.reset(); }

int CreateArrayParaPos1() { g_parapos1.reset(); return 0; }
int GetNumArrayParaPos1() { return g_parapos1.count; }
int AddArrayParaPos1(const PARAPOS* entry) { return g_parapos1.add(entry); }
PARAPOS* GetArrayParaPos1(int i) { return g_parapos1.get(i); }
void DestroyArrayParaPos1() { g_parapos1.reset(); }

int CreateArrayParaPos2() { g_parapos2.reset(); return 0; }
int GetNumArrayParaPos2() { return g_parapos2.count; }
int AddArrayParaPos2(const PARAPOS* entry) { return g_parapos2.add(entry); }
PARAPOS* GetArrayParaPos2(int i) { return g_parapos2.get(i); }
void DestroyArrayParaPos2() { g_parapos2.reset(); }

// ---- helpers ------------------------------------------------------------------

int xlcomp_issepa(int ch) { return issep((unsigned char)ch) ? 1 : 0; }

const char* strnchr(const char* text, int ch, int n) {
  if (!text || n <= 0) return nullptr;
  return (const char*)memchr(text, (unsigned char)ch, (size_t)n);
}

const char* strnstrn(const char* text, const char* piece, int n, int plen) {
  if (!text || !piece || plen < 0) return nullptr;
  if (plen == 0) return text;
  for (int k = 0; k + plen <= n; k++)
    if (text[k] == piece[0] && memcmp(text + k, piece, (size_t)plen) == 0) return text + k;
  return nullptr;
}

void killbori(char* text) { xl_makedbase_killboriall(text); }

int cmp(char* first, const char* second, int a, int b, long* work) {
  if (!first || !second || a <= 0 || b <= 0) return 0;
  std::vector<char> mask((size_t)a, 0);
  int rc = match_mask(first, a, second, b, mask.data(), work);
  for (int i = 0; i < a; i++)
    if (mask[i]) first[i] = '#';
  return rc;
}

int comp(const char* first, const char* second, int which, long* work) {
  if (which == 1)
    CreateArrayParaPos1();
  else
    CreateArrayParaPos2();
  if (!first) return 0;
  if (!second) second = "";
  const int a = (int)strlen(first);
  const int b = (int)strlen(second);
  // A separate mask, not '#' in a copy: a '#' of the text itself must still
  // count as a character that was not matched.
  std::vector<char> mask((size_t)a, 0);
  if (a > 0 && b > 0 && match_mask(first, a, second, b, mask.data(), work) < 0) return -1;
  int added = 0;
  for (int i = 0; i < a;) {
    if (mask[i]) {
      i++;
      continue;
    }
    PARAPOS run;
    run.start = i;
    while (i < a && !mask[i]) i++;
    run.end = i;
    if ((which == 1 ? AddArrayParaPos1(&run) : AddArrayParaPos2(&run)) < 0) return -1;
    added = 1;
  }
  return added;
}

int comparal(const char* older, const char* newer) {
  CreateArrayCompPos();
  if (!older) older = "";
  if (!newer) newer = "";
  long work = 0;
  int removed = comp(older, newer, 1, &work);
  if (removed < 0) return -1;
  int added = comp(newer, older, 2, &work);
  if (added < 0) return -1;

  // Each removed run goes where the common text before it ends in the newer
  // text: walk both in step, jumping over added runs as they are reached.
  const int nnew = (int)strlen(newer);
  const int nadd = GetNumArrayParaPos2();
  int newpos = 0, oldpos = 0, ai = 0;
  for (int r = 0; r < GetNumArrayParaPos1(); r++) {
    const PARAPOS* run = GetArrayParaPos1(r);
    for (int o = oldpos; o < run->start; o++) {
      while (ai < nadd && GetArrayParaPos2(ai)->start < newpos) ai++;
      if (ai < nadd && GetArrayParaPos2(ai)->start == newpos) newpos = GetArrayParaPos2(ai++)->end;
      newpos++;
    }
    // The two alignments are made separately and need not agree exactly.
    if (newpos > nnew) newpos = nnew;
    COMPPOS cp = {newpos, run->start, run->end};
    if (AddArrayCompPos(&cp) < 0) return -1;
    oldpos = run->end;
  }
  for (int r = 0; r < nadd; r++) {
    const PARAPOS* run = GetArrayParaPos2(r);
    COMPPOS cp = {-1, run->start, run->end};
    if (AddArrayCompPos(&cp) < 0) return -1;
  }
  return (removed || added) ? 1 : 0;
}

// ---- results ------------------------------------------------------------------

int xl_paracomparal(const char* older, const char* newer, char* result, int size) {
  if (!result || size < 1) return -1;
  const std::string plain_old = stripped(older);
  const std::string plain_new = stripped(newer);
  const bool heading = is_heading(newer);

  if (plain_old == plain_new) {
    write_cut({{heading ? kHeadWords : "", plain_new}}, result, size);
    return 0;
  }

  int rc = comparal(plain_old.c_str(), plain_new.c_str());
  if (rc < 0) {
    DestroyArrayCompPos();
    DestroyArrayParaPos1();
    DestroyArrayParaPos2();
    write_whole(plain_old, plain_new, heading, result, size);
    return 1;
  }

  // The newer text with the removed runs put back, and one attribute byte per
  // character: added runs 64, removed runs 128, the rest 0.
  std::string text;
  std::vector<unsigned char> attr;
  text.reserve(plain_new.size() + plain_old.size());
  attr.reserve(plain_new.size() + plain_old.size());
  std::vector<unsigned char> new_attr(plain_new.size(), 0);
  const int npos = GetNumArrayCompPos();
  for (int i = 0; i < npos; i++) {
    const COMPPOS* cp = GetArrayCompPos(i);
    if (cp->pos == -1)
      memset(new_attr.data() + cp->start, kAdded, (size_t)(cp->end - cp->start));
  }
  int cur = 0;
  for (int i = 0; i < npos; i++) {
    const COMPPOS* cp = GetArrayCompPos(i);
    if (cp->pos < 0) continue;
    text.append(plain_new, (size_t)cur, (size_t)(cp->pos - cur));
    attr.insert(attr.end(), new_attr.begin() + cur, new_attr.begin() + cp->pos);
    text.append(plain_old, (size_t)cp->start, (size_t)(cp->end - cp->start));
    attr.insert(attr.end(), (size_t)(cp->end - cp->start), kRemoved);
    cur = cp->pos;
  }
  text.append(plain_new, (size_t)cur, std::string::npos);
  attr.insert(attr.end(), new_attr.begin() + cur, new_attr.end());
  DestroyArrayCompPos();
  DestroyArrayParaPos1();
  DestroyArrayParaPos2();

  // A mark before every stretch whose value differs from the one before it;
  // the first stretch gets one only when it is not plain.
  std::string out = heading ? kHeadWords : "";
  out.reserve(out.size() + text.size() + 64);
  unsigned char prev = 0;
  for (size_t i = 0; i < text.size(); i++) {
    if (attr[i] != prev) {
      char mark[16];
      snprintf(mark, sizeof mark, "@V~@G%d~", attr[i]);
      out += mark;
      prev = attr[i];
    }
    out += text[i];
  }
  if (out.size() + 1 > (size_t)size) {
    write_whole(plain_old, plain_new, heading, result, size);
    return 1;
  }
  memcpy(result, out.c_str(), out.size() + 1);
  return 1;
}

int xl_paracomparal_insert(const char* newer, char* result, int size) {
  if (!result || size < 1) return -1;
  const std::string plain = stripped(newer);
  std::string mark = is_heading(newer) ? kHeadWhole : "";
  mark += kMarkWholeIns;
  write_cut({{mark, plain}}, result, size);
  return 1;
}

int xl_paracomparal_delete(const char* older, char* result, int size) {
  if (!result || size < 1) return -1;
  const std::string plain = stripped(older);
  std::string mark = is_heading(older) ? kHeadWhole : "";
  mark += kMarkWholeDel;
  write_cut({{mark, plain}}, result, size);
  return 1;
}
