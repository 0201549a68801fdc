// Full-text index readers, the flat attribute indexes: dates ("xido") and
// numbers ("xnum", 16-byte records key, document, first valid day, first
// day no longer valid, sorted by key) and properties ("xbit", one value of
// 1, 2 or 4 bytes per document). Each reader is its own bit set over the
// documents. Relies on the framework (IndexReader.h) and the hit sets.
#ifndef SEARCHENGINE_INDEXREADER_FLATINDEXREADERS_H
#define SEARCHENGINE_INDEXREADER_FLATINDEXREADERS_H

#include <cstdint>
#include <vector>

#include "SearchEngine/IndexReader/IndexReader.h"

// Records read per block by the date and numeric searches.
enum { TVK_FLAT_BLOCK_RECORDS = 1024 };

class TvkDateIndexReader : public ATimedFlatIndexReader, public CBitHits {
 public:
  TvkDateIndexReader();
  TvkDateIndexReader(const char* directory, const char* name, int documents);
  using ATimedFlatIndexReader::Init;
  // Opens directory/name.xido and passes the header: that result. Throws
  // as OpenIndex does; a reader opened before refuses a second Init.
  int Init(const char* directory, const char* name, int documents, SByteHitParamStru* params,
           const wchar_t* condition) override;
  // "date|xido|timer" or "low x high|xido|timer": 0 with the bits set,
  // -1 for a target or timer that cannot be read or an abort (bits
  // dropped). Throws for a missing or over-long condition.
  int StartSearch(const wchar_t* condition, TvkProgressControl* progress) override;
  int StartSearch(HitPosList* positions, int document) override;  // 0
  void ReleaseResult() override;
  ASearchHits* GetResult() override { return static_cast<CBitHits*>(this); }
  int GetIdxTypExt(char* buffer, int size) override;  // size 5, else throws
  int AnalyzeOptions(CStringW* options) override;     // ignored: 0
  int AnalyzeTarget(CStringW* target) override;
  int Compare(const void* a, const void* b) override;  // first words, unsigned
  // Eight decimal digits with month 01-12 and day 01-31, or 0, or 99999999.
  static bool ValidDate(uint32_t date);

  uint32_t GetLow() const { return m_low; }
  uint32_t GetHigh() const { return m_high; }

 private:
  // The bit set's own Init stays reachable only as CBitHits::Init.
  using CBitHits::Init;
  int Search(TvkProgressControl* progress);

  uint32_t m_low;
  uint32_t m_high;  // 0: a single date
  int m_documents;
};

class TvkNumericIndexReader : public ATimedFlatIndexReader, public CBitHits {
 public:
  TvkNumericIndexReader();
  TvkNumericIndexReader(const char* directory, const char* name, int documents);
  using ATimedFlatIndexReader::Init;
  int Init(const char* directory, const char* name, int documents, SByteHitParamStru* params,
           const wchar_t* condition) override;
  int StartSearch(const wchar_t* condition, TvkProgressControl* progress) override;
  int StartSearch(HitPosList* positions, int document) override;
  void ReleaseResult() override;
  ASearchHits* GetResult() override { return static_cast<CBitHits*>(this); }
  int GetIdxTypExt(char* buffer, int size) override;
  int AnalyzeOptions(CStringW* options) override;
  // "n" or "n x m" (m may be "infinity", "INFINITY" or "Infinity"):
  // 0; -1 when unreadable or low above high.
  int AnalyzeTarget(CStringW* target) override;
  int Compare(const void* a, const void* b) override;

  int32_t GetLow() const { return m_low; }
  int32_t GetHigh() const { return m_high; }
  bool IsRange() const { return m_range; }

 private:
  // The bit set's own Init stays reachable only as CBitHits::Init.
  using CBitHits::Init;
  int Search(TvkProgressControl* progress);

  int32_t m_low;
  int32_t m_high;
  bool m_range;
  int m_documents;
};

class TvkPropertyIndexReader : public AFlatIndexReader, public CBitHits {
 public:
  TvkPropertyIndexReader();
  TvkPropertyIndexReader(const char* directory, const char* name, int documents, int properties);
  using AFlatIndexReader::Init;
  // -1 before SetNumofProperty; otherwise opens directory/name.xbit and
  // passes the header: 0, or -1 for a bad header line.
  int Init(const char* directory, const char* name, int documents, SByteHitParamStru* params,
           const wchar_t* condition) override;
  int Init(const char* directory, const char* name, int documents, int properties);
  // The record width 1 (17..256), 2 (..65,536) or 4 (more); 16 or fewer
  // throw TvkIndexException.
  int SetNumofProperty(int properties);
  // "v1,v2,...|xbit|timer": the documents whose value is listed. -1 for an
  // unreadable target, an abort or a file that ends early. Throws without
  // documents, for a missing or over-long condition, a bad width.
  int StartSearch(const wchar_t* condition, TvkProgressControl* progress) override;
  int StartSearch(HitPosList* positions, int document) override;
  void ReleaseResult() override;
  ASearchHits* GetResult() override { return static_cast<CBitHits*>(this); }
  int GetIdxTypExt(char* buffer, int size) override;
  int AnalyzeOptions(CStringW* options) override;
  int AnalyzeTarget(CStringW* target) override;
  int AnalyzeTimer(CStringW* timer) override;  // ignored: 0
  int Compare(const void* a, const void* b) override;
  bool MatchingProp(int32_t value) const;

  const std::vector<int32_t>& GetValues() const { return m_values; }
  int GetPackMode() const { return m_packMode; }

 private:
  // The bit set's own Init stays reachable only as CBitHits::Init.
  using CBitHits::Init;
  int Search(TvkProgressControl* progress);

  int m_packMode;  // 0: whole bytes per document; anything else refuses
  int m_documents;
  int m_properties;
  std::vector<int32_t> m_values;
};

#endif
