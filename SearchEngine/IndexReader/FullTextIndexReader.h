// Full-text index readers, the full-text search: TvkFullTextIndexReader
// over a timed text index set (20-byte occurrences, validity filter from
// the condition's timer) and TvkNoTimeFullTextIndexReader over one without
// dates (12-byte occurrences, every occurrence in force). A condition
// "target|type[,options]|timer" gives one score byte per document (0 no
// hit); a second search lists the places of the matches in one document.
// Relies on the text index readers (Xidx.h), the search-words base, the
// hit sets and the validity filter.
#ifndef SEARCHENGINE_INDEXREADER_FULLTEXTINDEXREADER_H
#define SEARCHENGINE_INDEXREADER_FULLTEXTINDEXREADER_H

#include <cstddef>
#include <cstdint>
#include <map>

#include "SearchEngine/IndexReader/SearchHits.h"
#include "SearchEngine/IndexReader/SearchWordsBase.h"
#include "SearchEngine/IndexReader/TimeMachine.h"
#include "SearchEngine/IndexReader/Xidx.h"
#include "engine/platform/xl_bytes.h"

// Whether a timed record is in force on the searched day or period: its
// first valid day not after the last searched day, and its first day no
// longer valid after the first searched day (the validity filter's rule,
// inline for the record loops). Off: every record is in force.
struct TvkInForceTest {
  bool on = false;
  uint32_t from = 0;
  uint32_t last = 0;
  int recLen = 0;
  bool Holds(const unsigned char* rec) const {
    if (!on) return true;
    const unsigned char* f = rec + recLen - 8;
    uint32_t first = xl_le32(f);
    uint32_t end = xl_le32(f + 4);
    return first <= last && from < end;
  }
};

// What the two readers share; TextReader is the text index reader of the
// occurrence kind.
template <class TextReader>
class TvkFullTextReaderCore : public TextReader, public CByteHits, public TvkSearchWordsBase {
 public:
  ~TvkFullTextReaderCore() override;

  using CByteHits::Init;  // the score vector's own sizing stays reachable
  // Releases earlier results, opens the set (a set that did not open makes
  // the first read throw TvkIndexException), stores the condition (may be
  // null) and the weights (not owned; null: no ranking). 0.
  int Init(const char* directory, const char* name, int documents, SByteHitParamStru* weights,
           const wchar_t* condition) override;
  // 0 with the scores in GetResult(); -1 when the condition's analysis
  // fails, a term has no word list or the merge was aborted (the results
  // are then released). No condition at all, an empty one or one over 511
  // characters, or no terms, throw TvkIndexException.
  int StartSearch(const wchar_t* condition, TvkProgressControl* progress) override;
  int StartSearch(TvkProgressControl* progress) { return StartSearch(static_cast<const wchar_t*>(nullptr), progress); }
  // Appends the places of the matches in document to positions (allocated
  // entries the caller frees): 0 (also when none qualifies), -1 on failure.
  // No condition, a document outside the set or no list throws.
  int StartSearch(HitPosList* positions, int document) override;
  ASearchHits* GetResult() override { return static_cast<CByteHits*>(this); }
  // Drops the scores, closes the word list, deletes the occurrence reader
  // and the query; Init is needed before the next search.
  void ReleaseResult() override;
  int AnalyzeOptions(CStringW* options) override { return TvkSearchWordsBase::AnalyzeOptions(options); }
  int AnalyzeTarget(CStringW* target) override { return TvkSearchWordsBase::AnalyzeTarget(target); }

  int AnaCond() override { return this->AnalyzeCond(); }
  int SetCond(const wchar_t* condition) override { return this->SetCondition(condition); }
  const wchar_t* GetCond() override { return this->GetCondition(); }
  TvkWordOffsets* GetMatchWords(const wchar_t* pattern, TvkProgressControl* progress) override {
    return this->GetMatchingWords(pattern, progress);
  }
  int LogicAnd(CBitHits* bits) override { return CByteHits::And(bits); }
  CByteHits* ResultVector() override { return this; }
  int DoSingleXdixidx(uint32_t offset, int term, int index, int count, CBitHits* bits,
                      TvkProgressControl* progress, unsigned char* counts) override;
  int GetWordInDocPos(DocPosMap* map, uint32_t offset, TvkProgressControl* progress) override;

  // True without area restriction or for a null record; false with an
  // empty restriction list; else whether a restriction matches.
  bool IsInArea(const void* record) const;
  int PerformSearch(TvkProgressControl* progress);

 protected:
  TvkFullTextReaderCore();
  typedef TvkInForceTest InForceTest;
  // The validity test of the searched day or period.
  virtual InForceTest Validity() const = 0;
  // The next batch of the word being read, at most TVK_OCC_BATCH records
  // where they stand in memory (*batch, valid until the next fetch): the
  // records fetched.
  int FetchBatch(const unsigned char** batch);
  // Starts reading the word whose word-list record is at offset, from the
  // block this search kept of it or through the occurrence reader: its
  // record count (0 when unreadable).
  int BeginWord(uint32_t offset);
  // Keeps the word's block, when all of it is in memory and the kept blocks
  // stay within the memory block limit, for the distance pass to read again
  // without unpacking it a second time.
  void KeepWord(uint32_t offset);
  void DropKept();
  int RecLen();

 private:
  struct KeptBlock {
    TvkBlockRef records;
    int count;
  };
  std::map<uint32_t, KeptBlock> m_kept;  // by word-list offset
  size_t m_keptBytes = 0;
  bool m_keepBlocks = false;             // a distance pass follows
  const unsigned char* m_keptRun = nullptr;  // kept records still to fetch
  int m_keptLeft = 0;
  bool m_fromKept = false;                   // the word being read is kept
};

class TvkFullTextIndexReader : public TvkFullTextReaderCore<TvkTextIndexReader>, private TvkTimeMachine {
 public:
  TvkFullTextIndexReader();
  TvkFullTextIndexReader(const char* directory, int documents, const char* name,
                         SByteHitParamStru* weights, const wchar_t* condition);
  using TvkFullTextReaderCore<TvkTextIndexReader>::Init;
  int Init(const char* directory, const char* name, int documents, SByteHitParamStru* weights,
           const wchar_t* condition) override;
  // The validity filter's timer: one date or "from-to" (BCD digits); an end
  // before the start throws.
  int AnalyzeTimer(CStringW* timer) override;
  uint32_t GetTimerFrom() const { return GetFrom(); }
  uint32_t GetTimerTo() const { return GetTo(); }

 protected:
  InForceTest Validity() const override;
};

class TvkNoTimeFullTextIndexReader : public TvkFullTextReaderCore<TvkNoTimeTextIndexReader> {
 public:
  TvkNoTimeFullTextIndexReader();
  TvkNoTimeFullTextIndexReader(const char* directory, int documents, const char* name,
                               SByteHitParamStru* weights, const wchar_t* condition);
  int AnalyzeTimer(CStringW*) override { return 0; }  // any timer

 protected:
  InForceTest Validity() const override { return InForceTest(); }  // every record
};

#endif
