// Full-text index readers, hit sets: the per-document answers of every
// search. CByteHits keeps a score 0-100 per document (word searches and
// ranking), CBitHits one bit per document (date, numeric and property
// indexes, work sets). Also the ranking weights record the union of byte
// sets reads. Relies on TvkException (class library) only.
#ifndef SEARCHENGINE_INDEXREADER_SEARCHHITS_H
#define SEARCHENGINE_INDEXREADER_SEARCHHITS_H

#include <cstdint>
#include <list>

// One row of location weights: -1 in area, paragraph or unit matches
// anything; a weight of -1 stands for the title weight.
struct RatePosStru {
  int32_t area;
  int32_t paragraph;
  int32_t unit;
  int32_t weight;
};

// Ranking weights, filled by the rated search; the caller owns them.
struct SByteHitParamStru {
  int32_t divisor;             // only the union of byte sets reads it
  int32_t distanceWeight;
  int32_t distanceThreshold;
  int32_t titleWeight;
  std::list<RatePosStru>* posRates;  // tried in list order; not owned
  int32_t hitWeight;
  int32_t hitThreshold;
  int32_t keywordWeight;
  int32_t keywordFlag;
  int32_t referenceWeight;
  int32_t referenceThreshold;
};

// A set holds one entry per document, in document order. The data belongs
// to the set; Init replaces it, DropResult and the destructor free it.
class ASearchHits {
 public:
  // One word occurrence delivered by the position searches.
  struct HitPos {
    uint8_t area;
    uint32_t paragraph;
    uint16_t unit;
    uint16_t word;
  };

  ASearchHits();
  virtual ~ASearchHits();
  ASearchHits(const ASearchHits&) = delete;
  ASearchHits& operator=(const ASearchHits&) = delete;

  virtual int Init(int count) = 0;  // count < 0 counts as 0
  virtual void DropResult();
  // The entry as a score 0-100; a document outside the set reads as 0.
  virtual uint8_t operator[](int document) const = 0;
  virtual int SetResultAt(int document, int value) = 0;
  virtual int SetNextResult(const unsigned char* buffer, int count) = 0;
  virtual int AndResultAt(int document, int value) = 0;
  virtual int Fill(int value) = 0;

  int GetLength() const { return m_length; }
  int GetFillPos() const { return m_fillPos; }
  const unsigned char* GetData() const { return m_data; }

 protected:
  unsigned char* m_data;
  int m_length;
  int m_fillPos;
};

typedef std::list<ASearchHits::HitPos*> HitPosList;

class CByteHits : public ASearchHits {
 public:
  int Init(int count) override;
  uint8_t operator[](int document) const override;
  // These three throw TvkException "EXCEPTION: Invalid result buffer !" for
  // a set without data, a document outside it, or a fill that overruns it.
  int SetResultAt(int document, int value) override;
  int SetNextResult(const unsigned char* buffer, int count) override;
  int AndResultAt(int document, int value) override;
  int Fill(int value) override;  // low byte of value everywhere; 0
  // Minimum per document (absent or 0 gives 0); an empty set first becomes
  // a copy of the other. 0; -1 without another set.
  int And(const ASearchHits* other);
  // Without weights the maximum; with weights d + max(1, o / divisor),
  // capped at 100, where both 0 stays 0 (a divisor below 1 counts as 1).
  int Or(const ASearchHits* other, const SByteHitParamStru* params);
};

class CBitHits : public ASearchHits {
 public:
  int Init(int count) override;  // ((count - 1) / 8) + 1 bytes, all clear
  uint8_t operator[](int document) const override;  // 100 or 0
  // -1 (no throw) for a set without data or a document outside it.
  int SetResultAt(int document, int value) override;
  // count documents' bits, ceil(count / 8) bytes, at the fill position,
  // cut at the end of the set; -1 without data, buffer or count.
  int SetNextResult(const unsigned char* buffer, int count) override;
  int AndResultAt(int document, int value) override;
  int Fill(int value) override;  // all bytes all ones (value != 0) or zero
  // Combine any other set (its non-zero entries as bits); an empty set
  // first takes the other's length, all bits set for And, clear for Or.
  // Bytes the other bit set lacks count as clear. 0; -1 without another.
  int And(const ASearchHits* other);
  int Or(const ASearchHits* other);

  int ByteCount() const { return m_length > 0 ? ((m_length - 1) / 8) + 1 : (m_data ? 1 : 0); }
  // SetResultAt(document, 1) inline, for loops over many records.
  void SetBit(int document) {
    if (m_data && document >= 0 && document < m_length)
      m_data[document >> 3] = static_cast<unsigned char>(m_data[document >> 3] | (1u << (document & 7)));
  }
};

#endif
