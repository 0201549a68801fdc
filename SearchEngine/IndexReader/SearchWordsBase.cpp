// Full-text index readers, word query and search-words base: the analysis
// of target and options and the term and distance passes. Relies on
// SearchWordsBase.h and the framework's exception.
#include "SearchEngine/IndexReader/SearchWordsBase.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

#include "SearchEngine/IndexReader/IndexReader.h"

namespace {

// Splits text at blanks into terms.
void add_blank_terms(const std::wstring& text, std::list<CStringW*>* terms) {
  // Runs of blanks count as one separator and give no empty terms: " a  bc " gives "a" and "bc".
  // The new strings belong to the list's owner.
  size_t i = 0;
  while (i < text.size()) {
    size_t start = text.find_first_not_of(L' ', i);
    if (start == std::wstring::npos) break;
    size_t stop = text.find(L' ', start);
    if (stop == std::wstring::npos) stop = text.size();
    terms->push_back(new CStringW(text.substr(start, stop - start)));
    i = stop;
  }
}

// An optional field: the letter, then a number of at most width characters
// (blanks before it skipped, a sign counted in the width); -1 when the
// field is missing or below -1.
long read_field(const wchar_t** at, wchar_t letter, int width) {
  // The scan works on a copy of the cursor, which moves on only once a digit was found. A missing
  // field thus leaves the text in place for the next letter.
  const wchar_t* p = *at;
  if (*p != letter) return -1;
  p++;
  while (*p == L' ' || *p == L'\t') p++;
  // Large enough for the widths in use (3, 8 and 5, sign included) and the closing zero; a width
  // above 15 would not fit.
  wchar_t digits[16];
  int n = 0;
  if (n < width && (*p == L'-' || *p == L'+')) digits[n++] = *p++;
  int signs = n;
  while (n < width && *p >= L'0' && *p <= L'9') digits[n++] = *p++;
  if (n == signs) return -1;  // no digit: the field is not there
  digits[n] = 0;
  *at = p;
  long v = wcstol(digits, nullptr, 10);
  return v < -1 ? -1 : v;
}

bool contains(const std::wstring& s, const wchar_t* what) { return s.find(what) != std::wstring::npos; }

}  // namespace

TvkSearchWordsBase::TvkSearchWordsBase()
    : m_documents(0), m_idxbuf(nullptr), m_termCount(0), m_terms(nullptr), m_posSearch(false),
      m_posDocument(-1), m_positions(nullptr), m_distSearch(false), m_areaRestricted(false),
      m_areas(nullptr) {
  for (auto& m : m_matched) m = nullptr;
}

TvkSearchWordsBase::~TvkSearchWordsBase() { ReleaseResult(); }

int TvkSearchWordsBase::Init(int documents) {
  ReleaseResult();
  m_documents = documents < 0 ? 0 : documents;
  m_terms = new std::list<CStringW*>;
  m_termCount = 0;
  m_areaRestricted = false;
  m_posSearch = false;
  m_posDocument = -1;
  m_positions = nullptr;
  for (auto& m : m_matched) m = nullptr;
  return 0;
}

void TvkSearchWordsBase::ReleaseResult() {
  SetIdxbuf(0);
  // Init and the destructor both come through here, so every pointer freed is also set to null and
  // the method can run repeatedly.
  ReleaseMatchedWordsLists();
  if (m_terms) {
    for (CStringW* t : *m_terms) delete t;
    delete m_terms;
    m_terms = nullptr;
  }
  m_termCount = 0;
  delete m_areas;
  m_areas = nullptr;
}

// Clears what AnalyzeTarget and AnalyzeOptions built so that another condition can be analysed.
// The document count, the index buffer and the position search settings stay.
void TvkSearchWordsBase::ForgetAnalysis() {
  ReleaseMatchedWordsLists();
  if (m_terms) {
    for (CStringW* t : *m_terms) delete t;
    m_terms->clear();
  } else {
    m_terms = new std::list<CStringW*>;
  }
  m_termCount = 0;
  // The area list has to go, not just be emptied: AnalyzeOptions throws while one exists.
  delete m_areas;
  m_areas = nullptr;
  m_areaRestricted = false;
  m_distSearch = false;
  SetCalcParams(0, 127);
  SetKeepOrder(false);
}

// The old buffer is freed, not resized, so its content is lost and the new bytes are
// uninitialised. Returns null for size 0 and when malloc fails.
unsigned char* TvkSearchWordsBase::SetIdxbuf(size_t size) {
  free(m_idxbuf);
  m_idxbuf = nullptr;
  if (size) m_idxbuf = static_cast<unsigned char*>(malloc(size));
  return m_idxbuf;
}

void TvkSearchWordsBase::SetDocOnly(int document, HitPosList* positions) {
  if (document >= 0) {
    m_posSearch = true;
    m_posDocument = document;
    // The list is only borrowed: ReleaseResult does not free it, so it has to outlive the position
    // search.
    m_positions = positions;
  } else {
    m_posSearch = false;
    m_posDocument = -1;
    m_positions = nullptr;
  }
}

void TvkSearchWordsBase::ReleaseMatchedWordsLists() {
  for (auto& m : m_matched) {
    delete m;
    m = nullptr;
  }
}

const wchar_t* TvkSearchWordsBase::GetTerm(int k) const {
  // The pointer returned belongs to the term and is valid until ReleaseResult or ForgetAnalysis
  // deletes it.
  if (!m_terms || k < 0 || k >= m_termCount) return nullptr;
  auto it = m_terms->begin();
  std::advance(it, k);
  return (*it)->c_str();
}

int TvkSearchWordsBase::AnalyzeTarget(CStringW* target) {
  if (!target) return -1;
  if (!m_terms) m_terms = new std::list<CStringW*>;
  std::wstring text(*target);
  size_t b = text.find_first_not_of(L' ');
  if (b == std::wstring::npos) return -1;
  text = text.substr(b, text.find_last_not_of(L' ') - b + 1);
  // Terms are gathered apart first, so a refusal below leaves the terms of earlier calls
  // untouched.
  std::list<CStringW*> found;
  if (text.find_first_of(L"\"'") == std::wstring::npos) {
    add_blank_terms(text, &found);
  } else {
    // Pieces alternate between outside and inside quotes; a quoted piece
    // is one term, blanks and all.
    bool inside = false;
    std::wstring piece;
    // The loop runs one step past the end to flush the last piece, also when its quote was never
    // closed. Either quote character opens or closes: alpha "beta gamma" delta gives three terms,
    // the second with its blank.
    for (size_t i = 0; i <= text.size(); i++) {
      if (i == text.size() || text[i] == L'"' || text[i] == L'\'') {
        if (inside) {
          if (!piece.empty()) found.push_back(new CStringW(piece));
        } else {
          add_blank_terms(piece, &found);
        }
        piece.clear();
        inside = !inside;
      } else {
        piece += text[i];
      }
    }
  }
  if (found.empty() || m_termCount + static_cast<int>(found.size()) > TVK_MAX_TERMS) {
    for (CStringW* t : found) delete t;
    return -1;
  }
  for (CStringW* t : found) m_terms->push_back(t);
  m_termCount += static_cast<int>(found.size());
  // Several terms ask for a distance pass by default, with one less than the term count as limit:
  // 2 for three terms. A distance option can replace this, which is why the target is analysed
  // before the options.
  if (m_termCount >= 2) {
    SetCalcParams(1, m_termCount - 1);
    m_distSearch = true;
  }
  return 0;
}

int TvkSearchWordsBase::AnalyzeOptions(CStringW* options) {
  if (!options || m_areas) TVK_INDEX_FAIL();
  std::wstring text(*options);
  size_t b = text.find_first_not_of(L' ');
  if (b == std::wstring::npos) return 0;
  text = text.substr(b, text.find_last_not_of(L' ') - b + 1);
  // Options without a comma are accepted but ignored as a whole.
  if (text.find(L',') == std::wstring::npos) return 0;
  if (text[0] == L',') return -1;
  static const wchar_t* const keep[] = {L"sorrendben", L"Sorrendben", L"keeporder",
                                        L"KeepOrder",  L"ordered",    L"Ordered"};
  static const wchar_t* const loose[] = {L"ohnesorrend", L"SorrendNelkul", L"dontkeeporder",
                                         L"DontKeepOrder", L"rendezetlen", L"Rendezetlen",
                                         L"NotOrdered",  L"notordered"};
  size_t i = 0;
  while (i <= text.size()) {
    // Empty pieces between commas are skipped. Order words must equal the whole piece, blanks
    // included, while the distance and area words may stand anywhere in it.
    size_t stop = text.find(L',', i);
    if (stop == std::wstring::npos) stop = text.size();
    std::wstring piece = text.substr(i, stop - i);
    i = stop + 1;
    if (piece.empty()) continue;
    if (contains(piece, L"dist") || contains(piece, L"Dist") || contains(piece, L"DIST")) {
      // A distance needs two terms, so the option has no effect on a single one.
      if (m_termCount < 2) continue;
      m_distSearch = true;
      size_t colon = piece.find(L':', 1);
      // Without a number the parameters set by AnalyzeTarget stay in force.
      if (colon == std::wstring::npos) continue;
      long n = wcstol(piece.c_str() + colon + 1, nullptr, 10);
      // With three terms, dist:2 gives (1, 2), dist:5 gives (4, 5), dist:0 gives (2, 127),
      // dist:-10 gives (5, 127), and dist:200 or any other negative number gives (3, 127). Text
      // that is no number reads as 0.
      long t = m_termCount;
      if (n >= 128) SetCalcParams(3, 127);
      else if (n >= t) SetCalcParams(4, static_cast<int32_t>(n));
      else if (n >= 1) SetCalcParams(1, static_cast<int32_t>(t - 1));
      else if (n == 0) SetCalcParams(2, 127);
      else if (n == -10) SetCalcParams(5, 127);
      else SetCalcParams(3, 127);
      continue;
    }
    bool done = false;
    for (const wchar_t* w : keep)
      if (piece == w) {
        SetKeepOrder(true);
        done = true;
      }
    for (const wchar_t* w : loose)
      if (piece == w) {
        SetKeepOrder(false);
        done = true;
      }
    if (done) continue;
    if (contains(piece, L"area:") || contains(piece, L"Area:") || contains(piece, L"AREA:")) {
      m_areaRestricted = true;
      if (!m_areas) m_areas = new std::list<Coord>;
      // Skips the five characters of "area:". The fields are read in the fixed order X, Y, Z and
      // each may be missing: "area:X2Z7" gives 2, -1, 7, because the failed search for Y leaves
      // the cursor at Z.
      const wchar_t* p = piece.size() > 5 ? piece.c_str() + 5 : L"";
      Coord c;
      c.area = static_cast<int32_t>(read_field(&p, L'X', 3));
      c.paragraph = static_cast<int32_t>(read_field(&p, L'Y', 8));
      c.unit = static_cast<int32_t>(read_field(&p, L'Z', 5));
      // An entry of three -1 values names no place, so it is not added.
      if (c.area != -1 || c.paragraph != -1 || c.unit != -1) m_areas->push_back(c);
    }
  }
  return 0;
}

int TvkSearchWordsBase::DoSinglePattern(const wchar_t* term, int k, CBitHits* bits,
                                        TvkProgressControl* progress, unsigned char* counts) {
  // Two or more terms can only be combined through the bit set, so a document search with several
  // terms must pass one.
  if (!m_posSearch && !bits && m_termCount >= 2) TVK_INDEX_FAIL();
  if (!term || k < 0 || k >= TVK_MAX_TERMS) TVK_INDEX_FAIL();
  TvkWordOffsets* list = nullptr;
  bool fetched = false;
  // A position search reuses the word list a distance search kept for this term. That list still
  // belongs to m_matched; fetched stays false so that nothing below deletes it.
  if (m_posSearch && m_matched[k]) {
    list = m_matched[k];
  } else {
    list = GetMatchWords(term, progress);
    fetched = true;
  }
  if (!list) return -1;
  int r = 0;
  int count = static_cast<int>(list->size());
  try {
    // The first non-zero result ends the loop and becomes the return value.
    for (int i = 0; i < count && r == 0; i++)
      r = DoSingleXdixidx((*list)[static_cast<size_t>(i)], k, i, count, bits, progress, counts);
  } catch (...) {
    if (fetched) delete list;
    throw;
  }
  // From the second term on, the documents collected in bits are combined by LogicAnd. The bits
  // are then emptied for the next term, but left as they are after the last one.
  if (r == 0 && !m_posSearch && k >= 1 && bits) {
    LogicAnd(bits);
    if (k != m_termCount - 1) bits->Fill(0);
  }
  if (fetched) {
    // The distance pass reads the word lists again through GetPatternInDocPos, so a complete list
    // is handed over to m_matched, replacing an older one. In every other case it is deleted here.
    if (r == 0 && !m_posSearch && m_distSearch) {
      delete m_matched[k];
      m_matched[k] = list;
    } else {
      delete list;
    }
  }
  return r;
}

void TvkSearchWordsBase::GetPatternInDocPos(DocPosMap* map, int k, TvkProgressControl* progress) {
  if (!map || k < 0 || k >= m_termCount || k >= TVK_MAX_TERMS) TVK_INDEX_FAIL();
  TvkWordOffsets* list = m_matched[k];
  // A term without a kept list adds no positions, so its map stays as it was.
  if (!list) return;
  for (uint32_t offset : *list)
    if (GetWordInDocPos(map, offset, progress) < 0) break;
}

int TvkSearchWordsBase::CalcDistances(TvkProgressControl* progress) {
  int n = m_termCount;
  if (n < 1) return 0;
  std::vector<DocPosMap> maps(static_cast<size_t>(n));
  bool abort = false;
  for (int k = 0; k < n && !abort; k++) {
    GetPatternInDocPos(&maps[static_cast<size_t>(k)], k, progress);
    // 255 is above the stored range, so this only polls the abort flag and leaves the percentage
    // alone.
    if (progress && progress->SetProgress(255)) abort = true;
  }
  if (abort) return -1;
  // Each matching word adds its documents in ascending order; a term of
  // several words is put in document order, keeping the order within one
  // document.
  for (DocPosMap& m : maps) {
    auto byDoc = [](const DocPosMap::Entry& a, const DocPosMap::Entry& b) { return a.doc < b.doc; };
    if (!std::is_sorted(m.entries.begin(), m.entries.end(), byDoc))
      std::stable_sort(m.entries.begin(), m.entries.end(), byDoc);
  }
  // One list per term, refilled for every document the pass looks at;
  // documents come in ascending order, so each term's cursor only advances.
  std::vector<WordInDocPosList> current(static_cast<size_t>(n));
  std::vector<size_t> cursor(static_cast<size_t>(n), 0);
  std::vector<const WordInDocPosList*> lists(static_cast<size_t>(n));
  // Calls must come with strictly ascending documents: the cursors end behind the entries of doc,
  // so asking for the same document again would give empty lists.
  auto gather = [&](int doc) {
    for (size_t k = 0; k < static_cast<size_t>(n); k++) {
      const std::vector<DocPosMap::Entry>& e = maps[k].entries;
      size_t& at = cursor[k];
      while (at < e.size() && e[at].doc < doc) at++;
      current[k].clear();
      for (; at < e.size() && e[at].doc == doc; at++) current[k].push_back(e[at].pos);
      lists[k] = &current[k];
    }
  };
  // A position search looks at one document only and delivers into the caller's list; no score is
  // touched. The result is 0 when a distance above 0 was found, otherwise -1.
  if (m_posSearch) {
    gather(m_posDocument);
    int32_t d = CalcWordsDistance(lists.data(), m_positions, IsRankingEnabled(), true, n, progress);
    return d > 0 ? 0 : -1;
  }
  CByteHits* result = ResultVector();
  int length = result ? result->GetLength() : 0;
  // The smaller of the two counts bounds the direct writes to the score bytes below.
  int docs = m_documents < length ? m_documents : length;
  unsigned char* scores = result ? const_cast<unsigned char*>(result->GetData()) : nullptr;
  if (!scores || docs <= 0) return 0;
  // A scored document without an occurrence of the first term has no
  // distance and loses its score: only the first term's documents are
  // looked at, the runs between them are cleared whole.
  const std::vector<DocPosMap::Entry>& first = maps[0].entries;
  int cleared = 0;  // documents below this one are done
  for (size_t i = 0; i < first.size();) {
    int doc = first[i].doc;
    while (i < first.size() && first[i].doc == doc) i++;
    // The entries are sorted and each document's run is passed whole, so only a negative document
    // number is caught here, before it could index ahead of the scores.
    if (doc < cleared) continue;
    if (doc >= docs) break;
    // If the first term occurs in documents 3 and 7, this clears 0-2 and then 4-6; the memset
    // after the loop clears from 8 on.
    if (doc > cleared) memset(scores + cleared, 0, static_cast<size_t>(doc - cleared));
    cleared = doc + 1;
    int score = scores[doc];
    // A document already without a score cannot regain one, so its positions are not gathered. The
    // next gather steps over them.
    if (score == 0) continue;
    gather(doc);
    int32_t d = CalcWordsDistance(lists.data(), nullptr, IsRankingEnabled(), false, n, progress);
    bool keep = true;
    // Modes 1 and 4 demand a distance from 1 to the limit. Modes 2 and 5 take any distance from 1
    // up except INT32_MAX. In other modes every document is kept.
    if (m_mode == 1 || m_mode == 4) keep = d >= 1 && d <= m_limit;
    else if (m_mode == 2 || m_mode == 5) keep = !(d < 1 || d == INT32_MAX);
    if (!keep) {
      result->SetResultAt(doc, 0);
    } else if (IsRankingEnabled()) {
      int s = score + RankDistance(d);
      // The score is stored as one byte, so 256 would wrap to 0. The lower bound of 1 keeps an
      // accepted document from turning into a miss through its ranking.
      result->SetResultAt(doc, s > 255 ? 255 : (s < 1 ? 1 : s));
    }
    // An abort here returns 0, not the -1 of the collecting phase, and documents not yet reached
    // keep the scores they had.
    if (progress && progress->SetProgress(255)) return 0;
  }
  if (docs > cleared) memset(scores + cleared, 0, static_cast<size_t>(docs - cleared));
  return 0;
}
