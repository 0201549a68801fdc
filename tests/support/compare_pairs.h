// Test and benchmark support for the paragraph comparison: the matching step
// as the engine made it before its runs of equal segments were hashed,
// examining every pair of equal words of a window. It gives the alignment the
// engine must still give, and is measured beside it. Header-only; relies on
// nothing of the engine but the work bound.
#ifndef XT_TESTS_SUPPORT_COMPARE_PAIRS_H
#define XT_TESTS_SUPPORT_COMPARE_PAIRS_H

#include <string.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/xl_compare.h"

namespace pairs {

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
};

inline void cut_segments(const char* text, int len, Segments* s,
                  std::unordered_map<std::string_view, int>* ids) {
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
    auto ins = ids->emplace(std::string_view(text + start, (size_t)w), (int)ids->size());
    s->word.push_back(ins.first->second);
  }
  s->off.push_back(len);
}

inline bool seg_equal(const Segments& p, int i, const Segments& s, int j) {
  return p.word[i] == s.word[j] && p.sep[i] == s.sep[j];
}

struct Window {
  int sb, se;  // segments of the first text (the one being marked)
  int pb, pe;  // segments of the second text (where pieces are taken)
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

struct Matcher {
  Segments S, P;
  std::vector<int> head, where;  // segments of S by word id, in text order
  int empty_word = -1;           // id of the empty word (lone separators)
  int lone_run = 0;              // longest run of lone separators in P
  long* work = nullptr;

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

  // The best piece of the window; c == 0 when there is none. false when the
  // work bound was passed.
  bool best(const Window& w, Candidate* best) {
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
    // Pieces made of lone separators only are never longer than the longest
    // run of them; they are looked for only when nothing longer was found.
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
};

// Marks in mask (a bytes) the characters of first[0..a) that match pieces of
// second[0..b). 0, or -1 when the work bound was passed.
inline int match_mask(const char* first, int a, const char* second, int b, char* mask, long* work) {
  long own = 0;
  Matcher m;
  m.work = work ? work : &own;
  std::unordered_map<std::string_view, int> ids;
  cut_segments(first, a, &m.S, &ids);
  cut_segments(second, b, &m.P, &ids);
  const Segments& S = m.S;
  const Segments& P = m.P;
  const int nS = S.count();
  auto empty = ids.find(std::string_view());
  if (empty != ids.end()) m.empty_word = empty->second;
  for (int i = 0, run = 0; i < P.count(); i++) {
    run = P.wlen[i] == 0 ? run + 1 : 0;
    if (run > m.lone_run) m.lone_run = run;
  }

  const int nWords = (int)ids.size();
  m.head.assign((size_t)nWords + 1, 0);
  m.where.resize((size_t)nS);
  for (int j = 0; j < nS; j++) m.head[S.word[j] + 1]++;
  for (int w = 0; w < nWords; w++) m.head[w + 1] += m.head[w];
  {
    std::vector<int> fill(m.head.begin(), m.head.end() - 1);
    for (int j = 0; j < nS; j++) m.where[fill[S.word[j]]++] = j;
  }

  // Windows still to align; the part before a match and the part after it
  // are independent, so a stack serves instead of recursion.
  std::vector<Window> todo;
  todo.push_back({0, nS, 0, P.count()});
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
        todo.push_back({w.sb, cd.j, w.pb, cd.i});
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

// As the engine's cmp: '#' over the matched characters of first[0..a).
inline int cmp(char* first, const char* second, int a, int b, long* work = nullptr) {
  if (!first || !second || a <= 0 || b <= 0) return 0;
  std::vector<char> mask((size_t)a, 0);
  int rc = match_mask(first, a, second, b, mask.data(), work);
  for (int i = 0; i < a; i++)
    if (mask[i]) first[i] = '#';
  return rc;
}

}  // namespace pairs

#endif
