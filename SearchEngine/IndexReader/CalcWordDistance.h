// Full-text index readers, word distance and ranking: the two calculators
// the full-text search inherits. TvkCalcWordDistanceBase measures how close
// the words of a query stand in one document (six modes, optional word
// order) and can record the places where they do; TvkRankingBase turns a
// distance, a hit count and a hit's location into score points with the
// ranking weights. Relies on the hit sets (SearchHits.h: HitPos, weights)
// and the progress object only.
#ifndef SEARCHENGINE_INDEXREADER_CALCWORDDISTANCE_H
#define SEARCHENGINE_INDEXREADER_CALCWORDDISTANCE_H

#include <cstdint>
#include <vector>

#include "SearchEngine/IndexReader/ProgressControl.h"
#include "SearchEngine/IndexReader/SearchHits.h"

class TvkCalcWordDistanceBase {
 public:
  // 0 and 3: no distance check; 1 and 4: every other word in the same
  // unit, largest smallest distance within 1..limit; 2: every other word in
  // the same unit; 5: every other word in the same paragraph.
  typedef int32_t calcdistmode;

  // One occurrence inside a document, the two middle words of an
  // occurrence record as stored: place = area (bits 0-7) and paragraph
  // (bits 8-31); unit = unit (bits 0-15) and word position (bits 16-31).
  struct WordInDocPos {
    uint32_t place;
    uint32_t unit;
  };
  typedef std::vector<WordInDocPos> WordInDocPosList;

  TvkCalcWordDistanceBase();  // mode 0, limit 127, order free

  void SetCalcParams(calcdistmode mode, int32_t limit);
  void SetKeepOrder(bool on) { m_keepOrder = on; }
  calcdistmode GetCalcMode() const { return m_mode; }
  int32_t GetCalcLimit() const { return m_limit; }
  bool GetKeepOrder() const { return m_keepOrder; }

  // lists[k]: the occurrences of query word k in the document (n lists, in
  // query order; a null list counts as empty). The smallest qualifying
  // distance over the first word's occurrences; INT32_MAX when none
  // qualifies; -1 when the progress object reports an abort. exhaustive
  // forbids the early stop; record appends every qualifying occurrence of
  // the first word to positions (allocated entries, owned by the list's
  // owner).
  int32_t CalcWordsDistance(const WordInDocPosList* const* lists, HitPosList* positions,
                            bool exhaustive, bool record, int n, TvkProgressControl* progress);
  // Copies list[*iterator] into ref and advances: 0, or -1 at the end.
  static int GetNextRefPoint(WordInDocPos* ref, const WordInDocPosList& list, size_t* iterator);
  // The distance of the other words from one occurrence of the first: the
  // largest of their best distances, -1 when a word has none or only 0.
  int32_t CalcRefDistance(const WordInDocPos& ref, const WordInDocPosList* const* lists,
                          HitPosList* positions, bool exhaustive, bool record, int n);

 protected:
  calcdistmode m_mode;
  int32_t m_limit;
  bool m_keepOrder;
};

// The location of one hit.
struct ParPosStru {
  int32_t area;
  int32_t paragraph;
  int32_t unit;
};

class TvkRankingBase {
 public:
  TvkRankingBase();
  // Stores the weights (not owned); ranking is enabled when they exist. 0.
  int Init(const SByteHitParamStru* weights);
  bool IsRankingEnabled() const { return m_enabled; }
  const SByteHitParamStru* GetWeights() const { return m_weights; }

  // Points (all 100 without weights); see the ranking rules in the docs.
  int RankDistance(int32_t distance) const;
  int RankHitcount(int count) const;
  int RankLocation(const ParPosStru& location) const;
  // s unchanged when hit, distance and title weight do not sum to 0; else
  // 100 for a hit and 0 for none.
  int GetFinalRank(int score) const;

 protected:
  bool m_enabled;
  const SByteHitParamStru* m_weights;
};

#endif
