// Full-text index readers, word query and search-words base: the query
// side of the full-text search. Takes the condition's target (terms, quoted
// phrases as single terms) and options (distance, word order, areas), runs
// the term-by-term search over the operations the full-text readers supply,
// combines terms with AND and runs the distance pass. Relies on the
// distance and ranking calculators (CalcWordDistance.h), the hit sets and
// the text index base's word offsets.
#ifndef SEARCHENGINE_INDEXREADER_SEARCHWORDSBASE_H
#define SEARCHENGINE_INDEXREADER_SEARCHWORDSBASE_H

#include <cstdint>
#include <list>
#include <vector>

#include "SearchEngine/IndexReader/CalcWordDistance.h"
#include "SearchEngine/IndexReader/SearchHits.h"
#include "SearchEngine/IndexReader/TextIndexReader.h"
#include "TavorinClassLib/CommonFiles/Strings.h"

// At most this many query terms (one matched-word list each).
enum { TVK_MAX_TERMS = 8 };
// Occurrence records fetched per batch.
enum { TVK_OCC_BATCH = 16384 };

class TvkSearchWordsBase : public TvkCalcWordDistanceBase, public TvkRankingBase {
 public:
  // One area restriction; -1 matches anything.
  struct Coord {
    int32_t area;
    int32_t paragraph;
    int32_t unit;
  };
  // The occurrences of one term in the documents the distance pass looks
  // at: (document, occurrence) in the order added, so one flat buffer
  // serves the whole pass instead of a list per document.
  struct DocPosMap {
    struct Entry {
      // Left unset when made without values: room is made before filling.
      Entry() {}
      Entry(int32_t d, const WordInDocPos& p) : doc(d), pos(p) {}
      int32_t doc;
      WordInDocPos pos;
    };
    std::vector<Entry> entries;
    void Add(int doc, const WordInDocPos& p) { entries.push_back(Entry{doc, p}); }
  };

  TvkSearchWordsBase();
  virtual ~TvkSearchWordsBase();
  TvkSearchWordsBase(const TvkSearchWordsBase&) = delete;
  TvkSearchWordsBase& operator=(const TvkSearchWordsBase&) = delete;

  // Supplied by the full-text readers.
  virtual int AnaCond() = 0;
  virtual int SetCond(const wchar_t* condition) = 0;
  virtual const wchar_t* GetCond() = 0;
  virtual TvkWordOffsets* GetMatchWords(const wchar_t* pattern, TvkProgressControl* progress) = 0;
  virtual int DoSingleXdixidx(uint32_t offset, int term, int index, int count, CBitHits* bits,
                              TvkProgressControl* progress, unsigned char* counts) = 0;
  virtual int GetWordInDocPos(DocPosMap* map, uint32_t offset, TvkProgressControl* progress) = 0;
  virtual int LogicAnd(CBitHits* bits) = 0;
  virtual CByteHits* ResultVector() = 0;

  // Releases earlier results and prepares for documents; mode, limit, keep
  // order and the distance flag keep their values. 0.
  int Init(int documents);
  void ReleaseResult();
  // Frees the batch buffer, then allocates size bytes (none for 0): the
  // new buffer or null.
  unsigned char* SetIdxbuf(size_t size);
  // document >= 0 starts a position search appending to positions; a
  // negative one ends it.
  void SetDocOnly(int document, HitPosList* positions);
  void ReleaseMatchedWordsLists();
  // 0, or -1 for an empty target, one without terms or with more than
  // TVK_MAX_TERMS.
  int AnalyzeTarget(CStringW* target);
  // 0, or -1 for options beginning with ","; null options or an area list
  // left from an earlier analysis throw TvkIndexException.
  int AnalyzeOptions(CStringW* options);
  // Searches term index k: 0 or -1.
  int DoSinglePattern(const wchar_t* term, int k, CBitHits* bits, TvkProgressControl* progress,
                      unsigned char* counts);
  void GetPatternInDocPos(DocPosMap* map, int k, TvkProgressControl* progress);
  int CalcDistances(TvkProgressControl* progress);

  int GetTermCount() const { return m_termCount; }
  const wchar_t* GetTerm(int k) const;
  bool IsDistanceSearch() const { return m_distSearch; }
  bool IsAreaRestricted() const { return m_areaRestricted; }
  const std::list<Coord>* GetAreas() const { return m_areas; }
  int GetDocumentCount() const { return m_documents; }

 protected:
  // Clears the analysis of an earlier condition (terms, areas, distance
  // settings) so that a new one starts from the constructor's state.
  void ForgetAnalysis();

  int32_t m_documents;
  unsigned char* m_idxbuf;
  int32_t m_termCount;
  std::list<CStringW*>* m_terms;
  TvkWordOffsets* m_matched[TVK_MAX_TERMS];
  bool m_posSearch;
  int32_t m_posDocument;
  HitPosList* m_positions;
  bool m_distSearch;
  bool m_areaRestricted;
  std::list<Coord>* m_areas;
};

#endif
