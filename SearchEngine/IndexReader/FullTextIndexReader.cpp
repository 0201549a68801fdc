// Full-text index readers, the full-text search over timed and undated
// text index sets: condition checks, the term merges that fill the score
// vector and the bit vector, the distance pass and the final ranking.
// Scores are bytes: sums of ranking points stop at 255, and a matching
// document never scores 0. Relies on FullTextIndexReader.h.
#include "SearchEngine/IndexReader/FullTextIndexReader.h"
#include "engine/platform/xl_bytes.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <vector>

namespace {

// Runs a full-text search over the occurrence records of the matching words. StartSearch analyses
// the condition into terms, and PerformSearch merges their words: term 0 writes a byte score per
// document, later terms mark a bit vector. Where distances matter, word blocks are kept in memory
// so that the distance pass can read them a second time. Ranking then adds points for hit counts.
// The same path, limited to one document, collects hit positions instead and reuses the analysis
// if it is still there.
int clamp_score(long long s) { return s > 255 ? 255 : (s < 1 ? 1 : static_cast<int>(s)); }

// Unpacks where an occurrence lies: byte 4 is the area, the three bytes after it the paragraph,
// bytes 8 and 9 the unit. A value of 0x00000C02 at offset 4 gives area 2 and paragraph 12.
ParPosStru location_of(const unsigned char* rec) {
  ParPosStru p;
  p.area = rec[4];
  p.paragraph = static_cast<int32_t>(xl_le32(rec + 4) >> 8);
  p.unit = static_cast<int32_t>(xl_le16(rec + 8));
  return p;
}

}  // namespace

template <class TextReader>
TvkFullTextReaderCore<TextReader>::TvkFullTextReaderCore() {}

template <class TextReader>
TvkFullTextReaderCore<TextReader>::~TvkFullTextReaderCore() {
  DropKept();
  CByteHits::DropResult();
  TvkSearchWordsBase::ReleaseResult();
}

template <class TextReader>
int TvkFullTextReaderCore<TextReader>::RecLen() {
  return TextReader::GetWocRecLen();
}

template <class TextReader>
void TvkFullTextReaderCore<TextReader>::ReleaseResult() {
  DropKept();
  CByteHits::DropResult();
  this->DropWordOccurs(nullptr);
  TvkSearchWordsBase::ReleaseResult();
}

template <class TextReader>
int TvkFullTextReaderCore<TextReader>::Init(const char* directory, const char* name, int documents,
                                             SByteHitParamStru* weights, const wchar_t* condition) {
  ReleaseResult();
  TextReader::Init(directory, name);  // the outcome shows at the first read
  this->SetCondition(condition);
  TvkRankingBase::Init(weights);
  TvkSearchWordsBase::Init(documents);
  return 0;
}

// Scores the documents for a condition. A null condition reuses the stored one and throws if there
// is none; an empty or over-long one throws too. A failed search releases everything, so no
// half-filled score vector is left behind.
template <class TextReader>
int TvkFullTextReaderCore<TextReader>::StartSearch(const wchar_t* condition, TvkProgressControl* progress) {
  SetDocOnly(-1, nullptr);
  if (!condition && !GetCond()) TVK_INDEX_FAIL();
  if (condition) {
    size_t n = wcsnlen(condition, TVK_CONDITION_MAX + 1);
    if (n == 0 || n > TVK_CONDITION_MAX) TVK_INDEX_FAIL();
    SetCond(condition);
  }
  // A second condition on the same reader starts from a clean analysis.
  ForgetAnalysis();
  if (AnaCond() != 0) return -1;
  if (m_termCount == 0) TVK_INDEX_FAIL();
  CByteHits::Init(m_documents);
  int r = PerformSearch(progress);
  if (r != 0) ReleaseResult();
  return r;
}

// Collects the hits of one document into positions. Terms left from an earlier search are reused;
// with none, the stored condition is analysed again. The restriction to the document is lifted on
// return and on a throw alike, so the reader does not hold on to the caller's list.
template <class TextReader>
int TvkFullTextReaderCore<TextReader>::StartSearch(HitPosList* positions, int document) {
  if (!GetCond() || !positions || document < 0 || document >= m_documents) TVK_INDEX_FAIL();
  if (m_termCount == 0) {
    ForgetAnalysis();
    if (AnaCond() != 0) return -1;
  }
  SetDocOnly(document, positions);
  int r;
  try {
    r = PerformSearch(nullptr);
  } catch (...) {
    SetDocOnly(-1, nullptr);
    throw;
  }
  SetDocOnly(-1, nullptr);
  return r;
}

// Gives the next run of records by pointer, without copying: from the kept block if BeginWord
// chose one, otherwise from the occurrence reader. A result of 0 ends the callers' loops.
template <class TextReader>
int TvkFullTextReaderCore<TextReader>::FetchBatch(const unsigned char** batch) {
  *batch = nullptr;
  if (m_fromKept) {
    int n = m_keptLeft < TVK_OCC_BATCH ? m_keptLeft : TVK_OCC_BATCH;
    *batch = m_keptRun;
    m_keptRun += static_cast<size_t>(n) * static_cast<size_t>(RecLen());
    m_keptLeft -= n;
    return n;
  }
  ACompressedFlatIndexReader* xidx = this->GetXidx();
  int n = 0;
  if (xidx) *batch = xidx->NextRun(TVK_OCC_BATCH, &n);
  return *batch ? n : 0;
}

// Starts reading a word and returns its record count. A block kept earlier in this search is used
// in place of a load, with offset as its key in m_kept. The run pointer is good only while m_kept
// holds that block.
template <class TextReader>
int TvkFullTextReaderCore<TextReader>::BeginWord(uint32_t offset) {
  auto kept = m_kept.find(offset);
  m_fromKept = kept != m_kept.end() && RecLen() > 0;
  if (m_fromKept) {
    m_keptRun = kept->second.records->bytes;
    m_keptLeft = kept->second.count;
    return m_keptLeft;
  }
  return this->UploadWordOccurs(offset);
}

// Takes the word's loaded block over from the reader, so that the distance pass can read it
// without another load. Blocks are kept until their sum would pass MemoryBlockLimit; a word that
// does not fit is loaded again when needed.
template <class TextReader>
void TvkFullTextReaderCore<TextReader>::KeepWord(uint32_t offset) {
  ACompressedFlatIndexReader* xidx = this->GetXidx();
  if (!m_keepBlocks || m_fromKept || !xidx || m_kept.count(offset)) return;
  size_t bytes = static_cast<size_t>(xidx->IsLoaded()) * static_cast<size_t>(RecLen());
  if (bytes == 0 || m_keptBytes + bytes > ACompressedFlatIndexReader::MemoryBlockLimit()) return;
  int count = 0;
  TvkBlockRef records = xidx->ReleaseBlock(&count);
  if (!records) return;
  m_kept[offset] = KeptBlock{records, count};
  m_keptBytes += bytes;
}

template <class TextReader>
void TvkFullTextReaderCore<TextReader>::DropKept() {
  m_kept.clear();
  m_keptBytes = 0;
  m_keepBlocks = false;
  m_fromKept = false;
  // This pointer leads into a block just released, so it must not outlive the map entries.
  m_keptRun = nullptr;
  m_keptLeft = 0;
}

// Without a restriction each record passes; with one but no areas, none does. In an entry, -1
// matches anything: area 2, paragraph -1, unit -1 accepts all of area 2.
template <class TextReader>
bool TvkFullTextReaderCore<TextReader>::IsInArea(const void* record) const {
  if (!m_areaRestricted || !record) return true;
  if (!m_areas || m_areas->empty()) return false;
  ParPosStru p = location_of(static_cast<const unsigned char*>(record));
  for (const Coord& c : *m_areas)
    if ((c.area == -1 || c.area == p.area) && (c.paragraph == -1 || c.paragraph == p.paragraph) &&
        (c.unit == -1 || c.unit == p.unit))
      return true;
  return false;
}

template <class TextReader>
int TvkFullTextReaderCore<TextReader>::PerformSearch(TvkProgressControl* progress) {
  // The records are read where the occurrence reader holds them, so no
  // batch buffer of their own is needed.
  if (RecLen() < 12) TVK_INDEX_FAIL();
  if (!m_terms || m_termCount == 0) TVK_INDEX_FAIL();
  int r = 0;
  unsigned char* counts = nullptr;
  bool distance = m_distSearch && m_mode != 0 && m_mode != 3;
  DropKept();
  m_keepBlocks = distance && !m_posSearch;
  try {
    if (m_posSearch && distance) {
      for (int k = 0; k < m_termCount; k++) {
        // Word lists outlast a position search, since only scoring searches release them below. A
        // list already there means an earlier call filled them, so the lookup stops.
        if (m_matched[k]) break;
        m_matched[k] = this->GetMatchingWords(GetTerm(k), nullptr);
      }
    } else {
      std::unique_ptr<CBitHits> bits;
      if (m_termCount >= 2 && !m_posSearch) {
        bits.reset(new CBitHits);
        bits->Init(m_documents);
      }
      if (IsRankingEnabled() && !m_posSearch && m_documents > 0) {
        counts = static_cast<unsigned char*>(calloc(static_cast<size_t>(m_documents), 1));
        if (!counts) TVK_INDEX_FAIL();
      }
      for (int k = 0; k < m_termCount; k++) {
        r = DoSinglePattern(GetTerm(k), k, bits.get(), progress, counts);
        if (r < 0) break;
      }
    }
    if (r == 0 && distance) r = CalcDistances(progress);
  } catch (...) {
    free(counts);
    DropKept();
    if (!m_posSearch) ReleaseMatchedWordsLists();
    throw;
  }
  DropKept();
  if (!m_posSearch) ReleaseMatchedWordsLists();
  if (r == 0 && IsRankingEnabled() && counts) {
    int docs = m_documents < GetLength() ? m_documents : GetLength();
    for (int doc = 0; doc < docs; doc++) {
      int score = (*this)[doc];
      // A score of 0 means no match and must stay 0; the clamp below would lift it to 1 and turn
      // the document into a hit.
      if (score == 0) continue;
      int s = clamp_score(static_cast<long long>(score) + RankHitcount(counts[doc]));
      SetResultAt(doc, clamp_score(GetFinalRank(s)));
    }
  }
  free(counts);
  if (progress && r == 0) progress->SetProgress(100);
  return r;
}

// Merges one word, number i of count, into the result of term k. Depending on the mode it writes
// scores, marks bits or adds hit positions for one document. Returns 0, or -1 when the block does
// not load or the progress control aborts.
template <class TextReader>
int TvkFullTextReaderCore<TextReader>::DoSingleXdixidx(uint32_t offset, int k, int i, int count,
                                                        CBitHits* bits, TvkProgressControl* progress,
                                                        unsigned char* counts) {
  // A word listed without occurrences adds no document; the term's other
  // words still count. A block that does not load is a failure.
  int n = BeginWord(offset);
  if (n <= 0) return n == 0 && !m_fromKept && this->WordWithoutOccurs(offset) ? 0 : -1;
  int recLen = RecLen();
  const InForceTest force = Validity();
  const bool ranked = IsRankingEnabled();
  long long read = 0;
  bool abort = false;
  uint32_t docs = m_documents > 0 ? static_cast<uint32_t>(m_documents) : 0;
  uint32_t posDoc = static_cast<uint32_t>(m_posDocument);
  for (;;) {
    const unsigned char* buf = nullptr;
    int got = FetchBatch(&buf);
    if (got <= 0) break;
    read += got;
    bool skipBatch = false, stop = false;
    if (m_posSearch) {
      // Records come in document order, so the ends of a batch tell whether the wanted document
      // can lie in it: looking for 50, a batch of 10 to 40 is skipped and one starting at 60 ends
      // the reading.
      if (xl_le32(buf + static_cast<size_t>(got - 1) * recLen) < posDoc) skipBatch = true;
      else if (xl_le32(buf) > posDoc) stop = true;
    }
    if (stop) break;
    const unsigned char* rec = buf;
    if (!m_posSearch && !m_areaRestricted && !ranked) {
      // A plain mark per document in force: the target and its bounds are
      // taken once per batch, since every store below could alias the
      // members the loop would otherwise read again for each record.
      unsigned char* bitData = k >= 1 && bits ? const_cast<unsigned char*>(bits->GetData()) : nullptr;
      uint32_t bitLimit = bitData && bits->GetLength() > 0 ? static_cast<uint32_t>(bits->GetLength()) : 0;
      unsigned char* byteData = k >= 1 ? nullptr : m_data;
      uint32_t byteLimit = byteData && m_length > 0 ? static_cast<uint32_t>(m_length) : 0;
      for (int j = 0; j < got; j++, rec += recLen) {
        if (!force.Holds(rec)) continue;
        uint32_t doc = xl_le32(rec);
        if (doc >= docs) continue;
        if (k >= 1) {
          // Document 13 sets bit 5 of byte 1.
          if (doc < bitLimit) bitData[doc >> 3] = static_cast<unsigned char>(bitData[doc >> 3] | (1u << (doc & 7)));
        } else if (doc < byteLimit) {
          byteData[doc] = 1;
        } else {
          SetResultAt(static_cast<int>(doc), 1);
        }
      }
      skipBatch = true;
    }
    for (int j = 0; !skipBatch && j < got; j++, rec += recLen) {
      if (!force.Holds(rec)) continue;
      uint32_t doc = xl_le32(rec);
      if (doc >= docs) continue;
      if (m_areaRestricted && !IsInArea(rec)) continue;
      if (m_posSearch) {
        if (doc < posDoc) continue;
        if (doc > posDoc) break;
        if (m_positions) {
          ParPosStru p = location_of(rec);
          ASearchHits::HitPos* hp = new ASearchHits::HitPos;
          hp->area = static_cast<uint8_t>(p.area);
          hp->paragraph = static_cast<uint32_t>(p.paragraph);
          hp->unit = static_cast<uint16_t>(p.unit);
          hp->word = static_cast<uint16_t>(xl_le16(rec + 10));
          m_positions->push_back(hp);
        }
        continue;
      }
      int d = static_cast<int>(doc);
      // Stops at 255, as a wrap to 0 would cost a document with many hits its ranking points. Hits
      // of later terms count as well.
      if (ranked && counts && counts[d] != 255) counts[d]++;
      if (k >= 1) {
        if (bits) bits->SetBit(d);
      } else if (ranked) {
        int s = (*this)[d];
        // A first occurrence of low weight gives way to the next one.
        if (s == 0 || s == 1) SetResultAt(d, clamp_score(RankLocation(location_of(rec))));
      } else if (m_data && d < m_length) {
        m_data[d] = 1;
      } else {
        SetResultAt(d, 1);
      }
    }
    if (progress) {
      long long pct = read * 100 / n;
      // Each word gets an equal share of the bar: with i 1 and count 4, a word half read gives 12
      // + 25 = 37.
      unsigned v = count <= 1 ? static_cast<unsigned>(pct)
                              : static_cast<unsigned>(pct / count + (static_cast<long long>(i) * 100) / count);
      if (progress->SetProgress(v > 100 ? 100 : v)) abort = true;
    }
    if (read >= n || abort) break;
  }
  if (!abort) KeepWord(offset);
  return abort ? -1 : 0;
}

// Adds a word's occurrences to map for the distance pass. In a scoring search only documents with
// a nonzero score are taken, so the terms must have been merged first. A word without records adds
// nothing and returns 0; an abort returns -1.
template <class TextReader>
int TvkFullTextReaderCore<TextReader>::GetWordInDocPos(DocPosMap* map, uint32_t offset,
                                                        TvkProgressControl* progress) {
  if (!map) TVK_INDEX_FAIL();
  int n = BeginWord(offset);
  if (n <= 0) return 0;
  int recLen = RecLen();
  const InForceTest force = Validity();
  long long read = 0;
  uint32_t docs = m_documents > 0 ? static_cast<uint32_t>(m_documents) : 0;
  // Only documents still scored take part; past the score vector none is.
  uint32_t scored = m_data && m_length > 0 ? static_cast<uint32_t>(m_length) : 0;
  if (scored > docs) scored = docs;
  uint32_t posDoc = static_cast<uint32_t>(m_posDocument);
  for (;;) {
    const unsigned char* buf = nullptr;
    int got = FetchBatch(&buf);
    if (got <= 0) break;
    read += got;
    bool skipBatch = false;
    if (m_posSearch) {
      if (xl_le32(buf + static_cast<size_t>(got - 1) * recLen) < posDoc) skipBatch = true;
      else if (xl_le32(buf) > posDoc) break;
    }
    const unsigned char* rec = buf;
    if (!m_posSearch && !m_areaRestricted && scored > 0) {
      // Every record is written at the end of the list and kept by moving
      // the end past it only when its document still scores: no branch on
      // the scores, which follow no pattern.
      std::vector<DocPosMap::Entry>& out = map->entries;
      size_t at = out.size();
      out.resize(at + static_cast<size_t>(got));
      DocPosMap::Entry* e = out.data() + at;
      size_t kept = 0;
      for (int j = 0; j < got; j++, rec += recLen) {
        uint32_t doc = xl_le32(rec);
        bool in = doc < scored;
        // The single & evaluates all three parts, so an out-of-range document reads m_data[0]
        // instead of a slot past the end; that is why this path needs scored above 0.
        bool take = force.Holds(rec) & in & (m_data[in ? doc : 0] != 0);
        e[kept] = DocPosMap::Entry(static_cast<int32_t>(doc), WordInDocPos{xl_le32(rec + 4), xl_le32(rec + 8)});
        // With documents 3, 5 and 9 and no score for 5, entry 1 is written for 5 and then
        // overwritten by 9, leaving two entries.
        kept += take ? 1 : 0;
      }
      out.resize(at + kept);
      skipBatch = true;
    }
    for (int j = 0; !skipBatch && j < got; j++, rec += recLen) {
      if (!force.Holds(rec)) continue;
      uint32_t doc = xl_le32(rec);
      if (m_posSearch) {
        if (doc > posDoc) break;
        if (doc != posDoc) continue;
      } else if (doc >= scored || m_data[doc] == 0) {
        continue;
      }
      if (m_areaRestricted && !IsInArea(rec)) continue;
      map->Add(static_cast<int>(doc), WordInDocPos{xl_le32(rec + 4), xl_le32(rec + 8)});
    }
    if (progress) {
      long long pct = read * 100 / n;
      if (progress->SetProgress(static_cast<unsigned>(pct / (m_termCount > 0 ? m_termCount : 1))))
        return -1;
    }
    if (read >= n) break;
  }
  return 0;
}

// The member templates are defined in this source file, so each text reader that uses them needs
// its line here or the link fails.
template class TvkFullTextReaderCore<TvkTextIndexReader>;
template class TvkFullTextReaderCore<TvkNoTimeTextIndexReader>;

// ------------------------------------------------------------ timed

TvkFullTextIndexReader::TvkFullTextIndexReader() {}

TvkFullTextIndexReader::TvkFullTextIndexReader(const char* directory, int documents, const char* name,
                                               SByteHitParamStru* weights, const wchar_t* condition) {
  Init(directory, name, documents, weights, condition);
}

int TvkFullTextIndexReader::Init(const char* directory, const char* name, int documents,
                                 SByteHitParamStru* weights, const wchar_t* condition) {
  TvkFullTextReaderCore<TvkTextIndexReader>::Init(directory, name, documents, weights, condition);
  TvkTimeMachine::Init(20, 0, 0);
  return 0;
}

int TvkFullTextIndexReader::AnalyzeTimer(CStringW* timer) {
  return TvkTimeMachine::AnalyzeTimer(timer ? timer->c_str() : nullptr);
}

// Copies the filter's days into a small value that the merge loops test for each record. Both days
// 0 switches the test off. With only from set, last becomes from, so the window is that single
// day; with to set, last is to.
TvkInForceTest TvkFullTextIndexReader::Validity() const {
  TvkInForceTest t;
  uint32_t from = GetFrom(), to = GetTo();
  t.on = from != 0 || to != 0;
  t.from = from;
  t.last = to != 0 ? to : from;
  t.recLen = GetTimeRecLen();
  return t;
}

// ------------------------------------------------------------ undated

TvkNoTimeFullTextIndexReader::TvkNoTimeFullTextIndexReader() {}

// Takes the document count before the name, as the timed constructor does, and passes them to Init
// the other way round.
TvkNoTimeFullTextIndexReader::TvkNoTimeFullTextIndexReader(const char* directory, int documents,
                                                           const char* name, SByteHitParamStru* weights,
                                                           const wchar_t* condition) {
  Init(directory, name, documents, weights, condition);
}
