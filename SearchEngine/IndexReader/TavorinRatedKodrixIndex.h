// Full-text index readers, the rated search entry object: the index-set
// facade with ranking on top. When the index directory holds the weights
// file "hitrates.inix" the weights go to the word readers, and a search on
// the full-text set ("..teljes..") is followed by a prefix pass, two passes
// over the subject-keyword set ("mutato") and one cross-reference pass
// ("kerhiv") per well-scored document; the scores add up per document.
// Without the weights file it is the plain facade. Relies on TavorinIndex,
// the hit sets, the class library's settings store and code pages.
#ifndef SEARCHENGINE_INDEXREADER_TAVORINRATEDKODRIXINDEX_H
#define SEARCHENGINE_INDEXREADER_TAVORINRATEDKODRIXINDEX_H

#include <list>
#include <vector>

#include "SearchEngine/IndexReader/TavorinIndex.h"

class TavorinRatedKodrixIndex : private TavorinIndex {
 public:
  TavorinRatedKodrixIndex();
  virtual ~TavorinRatedKodrixIndex();  // ReleaseResults(null)

  // Writes the text name (file name in the title index) of document number
  // into buffer (256 bytes): buffer, or null when the document has none.
  virtual char* GetTextName(long number, char* buffer) = 0;

  // Releases everything, reads directory + "\hitrates.inix" when it exists
  // (the weights and a score vector of documents zeros), then the facade's
  // Init with those weights: 0. A weights file the settings store refuses
  // throws its TvkException; a missing directory or a count of 0 throws
  // TvkIndexException.
  int Init(const char* directory, int documents, const char* tempFolder);
  // Runs the search and, with weights and a full-text set name, the ranking
  // passes. 0 with *out the scores (owned by this object until
  // ReleaseResults), -111 when the first pass was aborted, or the first
  // pass's failure. Later passes that fail end the ranking (0, scores so
  // far); a failing cross-reference search adds nothing. Exceptions of the
  // facade, the readers and the file layer pass through.
  int GetResult(ASearchHits** out, const char* name, TvkProgressControl* progress,
                const wchar_t* condition);
  // Frees the weights, drops the scores, releases the reader and the given
  // position list. True.
  bool ReleaseResults(HitPosList* positions);

  const SByteHitParamStru* GetWeights() const { return m_weights; }
  const CByteHits& GetScores() const { return m_scores; }

  // The prefix pass's condition: leading blanks dropped and a "*" after
  // every word of the target. Empty when the result would be over max
  // characters.
  static CStringW PrefixCondition(const wchar_t* condition, size_t max);

 protected:
  // Reads the weights file into a new weights record (owned).
  void ReadWeights(const char* path);

 private:
  // Adds what the passes after the first one find into m_sums (first n
  // documents): false once a prefix or keyword pass failed.
  bool RankPasses(const char* name, int n);
  void AddPass(const ASearchHits* hits, int n, int mode, int amount);

  SByteHitParamStru* m_weights;
  std::list<RatePosStru>* m_rows;
  CByteHits m_scores;
  std::vector<int> m_sums;
};

#endif
