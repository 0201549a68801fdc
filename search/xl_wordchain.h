// Search and topics: the merge of the older word indexes' position lists.
// A query's words stand in a document as its connection mode asks when
// some choice of one occurrence per word passes the mode's test for every
// pair of consecutive words. The merge finds every such document, however
// many words there are and however often a word (a repeated word, a
// wildcard standing for every word) occurs: the lists are walked together
// document by document, and within a document each word keeps the
// occurrences that some kept occurrence of the word before it reaches.
// Header-only; relies on the shared hit record and polling hook.
#ifndef XT_SEARCH_XL_WORDCHAIN_H
#define XT_SEARCH_XL_WORDCHAIN_H

#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <vector>

#include "search/xl_wordcommon.h"

// What a pair of consecutive words must satisfy.
struct xl_chain {
  enum Scope {
    kAnywhere,   // no test at all: every occurrence of the first word counts
    kDocument,   // the same document
    kUnit,       // the same document and unit, and the link below
  };
  enum Link {
    kAny,          // nothing more
    kNext,         // the next word on the next position
    kAfter,        // the next word on a later position
    kAfterWithin,  // on a later position, at most `distance` further
    kWithin,       // at most `distance` further, or anywhere before
    kTest,         // `test`(position of the word, position of the next)
  };
  Scope scope = kUnit;
  Link link = kAny;
  long distance = 0;
  bool first_at_start = false;   // the first word only on position 0
  bool (*test)(uint32_t a, uint32_t b, long distance) = nullptr;
};

namespace xl_chain_detail {

// Whether an occurrence on position p is reached from one of the sorted
// positions `from` of the word before.
inline bool reached(const xl_chain& c, const std::vector<uint32_t>& from, uint32_t p) {
  switch (c.link) {
    case xl_chain::kAny: return true;
    case xl_chain::kNext: return p > 0 && std::binary_search(from.begin(), from.end(), p - 1);
    case xl_chain::kAfter: return from.front() < p;
    case xl_chain::kAfterWithin: {
      auto it = std::lower_bound(from.begin(), from.end(), p);
      return it != from.begin() && (long)p - (long)*(it - 1) <= c.distance;
    }
    case xl_chain::kWithin: return (long)p - (long)from.back() <= c.distance;
    case xl_chain::kTest:
      for (uint32_t q : from)
        if (c.test(q, p, c.distance)) return true;
      return false;
  }
  return false;
}

inline bool unit_pos_before(const xl_hitrec& a, const xl_hitrec& b) {
  return a.unit != b.unit ? a.unit < b.unit : a.pos < b.pos;
}

// Whether the occurrences of one document (per word, non-empty) hold the
// chain. from and to are room for positions, kept by the caller from
// document to document.
inline bool holds(const xl_chain& c, std::vector<std::vector<xl_hitrec>>& group, std::vector<uint32_t>& from,
                  std::vector<uint32_t>& to) {
  if (c.scope != xl_chain::kUnit) return true;
  for (std::vector<xl_hitrec>& g : group)
    if (!std::is_sorted(g.begin(), g.end(), unit_pos_before)) std::sort(g.begin(), g.end(), unit_pos_before);
  const std::vector<xl_hitrec>& first = group[0];
  for (size_t a = 0; a < first.size();) {
    int32_t unit = first[a].unit;
    size_t b = a;
    from.clear();
    for (; b < first.size() && first[b].unit == unit; b++)
      if (!c.first_at_start || first[b].pos == 0) from.push_back(first[b].pos);
    for (size_t w = 1; w < group.size() && !from.empty(); w++) {
      const std::vector<xl_hitrec>& g = group[w];
      xl_hitrec key{0, unit, 0};
      auto lo = std::lower_bound(g.begin(), g.end(), key, [](const xl_hitrec& x, const xl_hitrec& k) {
        return x.unit < k.unit;
      });
      to.clear();
      for (auto it = lo; it != g.end() && it->unit == unit; ++it)
        if (reached(c, from, it->pos)) to.push_back(it->pos);
      from.swap(to);
    }
    if (!from.empty()) return true;
    a = b;
  }
  return false;
}

}  // namespace xl_chain_detail

// Marks result[doc] for every document where the n words hold the chain.
// next(i, &record) gives word i's next occurrence (false at its end); each
// word's occurrences come in ascending document order (any order within a
// document). 0; -4 a document not below `docs`; -9 aborted (Megszakitas).
template <class Next>
int xl_chain_merge(size_t n, Next next, const xl_chain& c, unsigned char* result, long docs) {
  if (n == 0) return 0;
  std::vector<xl_hitrec> cur(n);
  for (size_t i = 0; i < n; i++)
    if (!next(i, &cur[i])) return 0;
  if (c.scope == xl_chain::kAnywhere) {
    do {
      if ((long)cur[0].doc >= docs) return -4;
      result[cur[0].doc] = 1;
      if (Megszakitas()) return -9;
    } while (next(0, &cur[0]));
    return 0;
  }
  std::vector<std::vector<xl_hitrec>> group(n);
  std::vector<uint32_t> from, to;
  for (;;) {
    // The next document every word may still have.
    uint32_t doc = 0;
    for (const xl_hitrec& r : cur) doc = std::max(doc, r.doc);
    bool all = true;
    for (size_t i = 0; i < n; i++) {
      while (cur[i].doc < doc) {
        if (!next(i, &cur[i])) return 0;
        if (Megszakitas()) return -9;
      }
      all = all && cur[i].doc == doc;
    }
    if (!all) continue;
    bool ended = false;
    for (size_t i = 0; i < n; i++) {
      group[i].clear();
      do {
        group[i].push_back(cur[i]);
        if (!next(i, &cur[i])) {
          ended = true;
          break;
        }
        if (Megszakitas()) return -9;
      } while (cur[i].doc == doc);
    }
    if ((long)doc >= docs) return -4;
    if (xl_chain_detail::holds(c, group, from, to)) result[doc] = 1;
    if (ended) return 0;
  }
}

#endif
