// Full-text index readers, word distance and ranking. Integer arithmetic
// only; divisions round toward zero. Relies on CalcWordDistance.h.
#include "SearchEngine/IndexReader/CalcWordDistance.h"

#include <climits>
#include <new>

namespace {

bool same_paragraph(const TvkCalcWordDistanceBase::WordInDocPos& a,
                    const TvkCalcWordDistanceBase::WordInDocPos& b) {
  // Comparing the whole word tests area and paragraph together, since both are packed into place.
  return a.place == b.place;
}

bool same_unit(const TvkCalcWordDistanceBase::WordInDocPos& a,
               const TvkCalcWordDistanceBase::WordInDocPos& b) {
  // Only the low 16 bits hold the unit, and unit numbers are compared without their paragraph, so
  // callers pair this with same_paragraph.
  return (a.unit & 0xFFFF) == (b.unit & 0xFFFF);
}

int position_of(const TvkCalcWordDistanceBase::WordInDocPos& p) {
  return static_cast<int>((p.unit >> 16) & 0xFFFF);
}

}  // namespace

TvkCalcWordDistanceBase::TvkCalcWordDistanceBase() : m_mode(0), m_limit(127), m_keepOrder(false) {}

void TvkCalcWordDistanceBase::SetCalcParams(calcdistmode mode, int32_t limit) {
  m_mode = mode;
  m_limit = limit;
}

int TvkCalcWordDistanceBase::GetNextRefPoint(WordInDocPos* ref, const WordInDocPosList& list,
                                             size_t* iterator) {
  // The iterator is left unmoved at the end of the list, so a further call gives -1 again.
  if (!ref || !iterator || *iterator >= list.size()) return -1;
  *ref = list[(*iterator)++];
  return 0;
}

int32_t TvkCalcWordDistanceBase::CalcRefDistance(const WordInDocPos& ref,
                                                 const WordInDocPosList* const* lists,
                                                 HitPosList* positions, bool exhaustive,
                                                 bool record, int n) {
  int32_t result = -1;
  // List 0 supplied ref, so the other words start at 1. With n of 1 the loop is skipped and result
  // stays -1.
  for (int k = 1; k < n; k++) {
    int32_t best = INT32_MAX;
    const WordInDocPosList* list = lists ? lists[k] : nullptr;
    if (list) {
      for (const WordInDocPos& o : *list) {
        if (!exhaustive) {
          if ((m_mode == 5 && same_paragraph(o, ref)) ||
              (m_mode == 2 && same_paragraph(o, ref) && same_unit(o, ref))) {
            best = m_limit - 1;
            break;
          }
        }
        if (!same_paragraph(o, ref)) continue;
        if (m_mode != 5 && !same_unit(o, ref)) continue;
        int rp = position_of(ref), op = position_of(o);
        int32_t d;
        if (rp > op) {
          if (m_keepOrder) continue;
          d = rp - op;
        } else {
          d = op - rp;
          // Each word must stand beyond the words before it.
          if (m_keepOrder && !(d > result)) continue;
        }
        if (d < best) best = d;
      }
    }
    // INT32_MAX means word k had no qualifying occurrence; one such word rejects the reference
    // point before anything is recorded.
    if (best == INT32_MAX || best <= 0) return -1;
    if (best > result) result = best;
  }
  if (record && positions) {
    // A result of 0 or less gets here only when there was no second word to check. Beyond the
    // limit, modes 1 and 4 record nothing: with limit 127, a result of 200 is taken in mode 2 but
    // not in mode 1.
    bool take = (result <= 0 && (m_mode == 0 || m_mode == 3)) ||
                (result > m_limit && (m_mode == 0 || m_mode == 2 || m_mode == 3 || m_mode == 5)) ||
                (result >= 1 && result <= m_limit);
    if (take) {
      ASearchHits::HitPos* hp = new ASearchHits::HitPos;
      hp->area = static_cast<uint8_t>(ref.place & 0xFF);
      hp->paragraph = ref.place >> 8;
      hp->unit = static_cast<uint16_t>(ref.unit & 0xFFFF);
      hp->word = static_cast<uint16_t>(ref.unit >> 16);
      positions->push_back(hp);
    }
  }
  return result;
}

int32_t TvkCalcWordDistanceBase::CalcWordsDistance(const WordInDocPosList* const* lists,
                                                   HitPosList* positions, bool exhaustive,
                                                   bool record, int n,
                                                   TvkProgressControl* progress) {
  if (progress && progress->SetProgress(255)) return -1;
  int32_t result = INT32_MAX;
  if (!lists || n < 1 || !lists[0]) return result;
  for (const WordInDocPos& ref : *lists[0]) {
    if (progress && progress->SetProgress(255)) return -1;
    int32_t c = CalcRefDistance(ref, lists, positions, exhaustive, record, n);
    if (c > 0) {
      if (c < result) result = c;
      // Any distance within the limit is enough here, so the value returned need not be the
      // smallest. Recording has to visit every reference point, so it rules out the stop.
      if (result <= m_limit && !exhaustive && !record) break;
    }
  }
  return result;
}

TvkRankingBase::TvkRankingBase() : m_enabled(false), m_weights(nullptr) {}

int TvkRankingBase::Init(const SByteHitParamStru* weights) {
  // Only the pointer is kept, so the weights must outlive their use here.
  m_weights = weights;
  m_enabled = weights != nullptr;
  return 0;
}

int TvkRankingBase::RankDistance(int32_t d) const {
  if (!m_enabled || !m_weights) return 100;
  if (d <= 0) return 0;
  // The wider type keeps the doubling below from overflowing. With threshold 10 and weight 50,
  // distance 9 gives 50, 10 to 19 give 25, and 20 gives 1.
  long long threshold = m_weights->distanceThreshold;
  if (d < threshold) return m_weights->distanceWeight;
  if (d < 2 * threshold) return m_weights->distanceWeight / 2;
  return 1;
}

int TvkRankingBase::RankHitcount(int n) const {
  if (!m_enabled || !m_weights) return 100;
  if (n <= 0) return 0;
  // The comparison is strict: with threshold 10, 11 hits earn the full weight, 6 to 10 earn half,
  // and 5 earn 1.
  if (n > m_weights->hitThreshold) return m_weights->hitWeight;
  if (n > m_weights->hitThreshold / 2) return m_weights->hitWeight / 2;
  return 1;
}

int TvkRankingBase::RankLocation(const ParPosStru& p) const {
  if (!m_enabled || !m_weights) return 100;
  int value = 1;
  if (!m_weights->posRates) return value;
  for (const RatePosStru& row : *m_weights->posRates) {
    // The first matching row worth 2 or more settles the value; a match worth less can still be
    // replaced by a later row.
    if (value >= 2) break;
    // A row field of -1 matches any location.
    if ((row.area == -1 || row.area == p.area) && (row.paragraph == -1 || row.paragraph == p.paragraph) &&
        (row.unit == -1 || row.unit == p.unit))
      value = row.weight == -1 ? m_weights->titleWeight : row.weight;
  }
  return value;
}

int TvkRankingBase::GetFinalRank(int s) const {
  if (m_weights) {
    long long sum = static_cast<long long>(m_weights->hitWeight) + m_weights->distanceWeight +
                    m_weights->titleWeight;
    if (sum != 0) return s;
  }
  // Without weights, or with weights summing to 0, the score only tells hit from no hit.
  return s != 0 ? 100 : 0;
}
