// Full-text index readers, the index-set facade; see TavorinIndex.h. Relies
// on the flat readers (FlatIndexReaders.h), the full-text readers
// (FullTextIndexReader.h), the occurrence-file reader (Xidx.h) and the class
// library's code pages.
#include "SearchEngine/IndexReader/TavorinIndex.h"

#include <climits>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "SearchEngine/IndexReader/FlatIndexReaders.h"
#include "SearchEngine/IndexReader/FullTextIndexReader.h"
#include "SearchEngine/IndexReader/Xidx.h"
#include "TavorinClassLib/CommonFiles/CodePage.h"

namespace {

// Starting value of m_properties. CreateReader hands it to SetNumofProperty as long as no
// condition has given a count.
const int kNoProperties = INT32_MAX;
// Longest path or name in characters. The buffers filled up to this limit hold 4096, one more for
// the terminating zero.
const size_t kPathMax = 4095;

struct TypeWord {
  const wchar_t* word;
  int type;
};

// Compared exactly: only these spellings are known.
const TypeWord kTypeWords[] = {
    {L"xtxt", TVK_IX_TEXT},      {L"XTXT", TVK_IX_TEXT},      {L"Xtxt", TVK_IX_TEXT},
    {L"XTxt", TVK_IX_TEXT},      {L"Txt", TVK_IX_TEXT},       {L"txt", TVK_IX_TEXT},
    {L"TXT", TVK_IX_TEXT},       {L"Text", TVK_IX_TEXT},      {L"text", TVK_IX_TEXT},
    {L"TEXT", TVK_IX_TEXT},      {L"FullText", TVK_IX_TEXT},  {L"fulltext", TVK_IX_TEXT},
    {L"FULLTEXT", TVK_IX_TEXT},  {L"Fulltext", TVK_IX_TEXT},
    {L"xnum", TVK_IX_NUMERIC},   {L"XNUM", TVK_IX_NUMERIC},   {L"Xnum", TVK_IX_NUMERIC},
    {L"XNum", TVK_IX_NUMERIC},   {L"numerical", TVK_IX_NUMERIC}, {L"Numerical", TVK_IX_NUMERIC},
    {L"NUMERICAL", TVK_IX_NUMERIC},
    {L"xido", TVK_IX_DATE},      {L"XIDO", TVK_IX_DATE},      {L"Xido", TVK_IX_DATE},
    {L"XIdo", TVK_IX_DATE},      {L"Date", TVK_IX_DATE},      {L"date", TVK_IX_DATE},
    {L"DATE", TVK_IX_DATE},
    {L"xbit", TVK_IX_PROPERTY},  {L"XBIT", TVK_IX_PROPERTY},  {L"Xbit", TVK_IX_PROPERTY},
    {L"XBit", TVK_IX_PROPERTY},  {L"Property", TVK_IX_PROPERTY}, {L"property", TVK_IX_PROPERTY},
    {L"PROPERTY", TVK_IX_PROPERTY},
    {L"xdoc", TVK_IX_CODE},      {L"XDOC", TVK_IX_CODE},      {L"Xdoc", TVK_IX_CODE},
    {L"XDoc", TVK_IX_CODE},      {L"xcod", TVK_IX_CODE},      {L"XCOD", TVK_IX_CODE},
    {L"Xcod", TVK_IX_CODE},      {L"XCod", TVK_IX_CODE},      {L"Code", TVK_IX_CODE},
    {L"code", TVK_IX_CODE},      {L"CODE", TVK_IX_CODE},      {L"TEAOR", TVK_IX_CODE},
    {L"Teaor", TVK_IX_CODE},     {L"teaor", TVK_IX_CODE},     {L"Tree", TVK_IX_CODE},
    {L"TREE", TVK_IX_CODE},      {L"tree", TVK_IX_CODE},
};

// Cuts instead of failing: with a room of 4096, a text of 5000 characters leaves its first 4095
// and a zero. The room must be at least 1, because room - 1 is unsigned and would wrap.
void copy_cut(char* out, size_t room, const char* text) {
  size_t n = strnlen(text, room - 1);
  memcpy(out, text, n);
  out[n] = 0;
}

// Code indexes share the occurrence file and the full-text readers with text indexes, so word
// positions can be asked of both kinds.
bool is_text_kind(int type) { return type == TVK_IX_TEXT || type == TVK_IX_CODE; }

// Parts of a condition split at "|"; runs of "|" give no empty parts.
std::vector<std::wstring> split_parts(const wchar_t* text) {
  // "a||xtxt" gives the two parts "a" and "xtxt", while "|xtxt" gives only one, which AnalyzeCond
  // rejects by its part count.
  std::vector<std::wstring> parts;
  std::wstring cur;
  for (const wchar_t* p = text; *p; p++) {
    if (*p == L'|') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += *p;
    }
  }
  // The last part has no closing "|" to push it, so it is added here unless the text ended with
  // one.
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

}  // namespace

char* TvkWideToNarrow(char* out, int size, const wchar_t* text) {
  if (!out || size < 1) return out;
  out[0] = 0;
  if (!text) return out;
  // One place of size is kept for the zero. The cut is made before the conversion because that
  // call is given no output size; the narrow page uses one byte per character, so n characters
  // fill n bytes.
  size_t n = wcsnlen(text, static_cast<size_t>(size) - 1);
  std::wstring cut(text, n);
  TvkConvUnicode2Win1250(out, cut.c_str(), -1);
  out[n] = 0;
  return out;
}

TavorinIndex::TavorinIndex()
    : m_documents(0),
      m_properties(kNoProperties),
      m_type(TVK_IX_NONE),
      m_subType(TVK_SUB_TIMED),
      m_params(nullptr),
      m_reader(nullptr),
      m_created(0) {
  // An empty first character is what marks a text as not set; the tests in CanStartSearch,
  // AnalyzeCond and GetResult look at nothing else.
  m_directory[0] = 0;
  m_tempFolder[0] = 0;
  m_name[0] = 0;
  m_condition[0] = 0;
}

// The delegated constructor has already completed the object when Init runs, so the destructor
// still runs if Init throws.
TavorinIndex::TavorinIndex(const wchar_t* directory, int documents, const wchar_t* tempFolder,
                           SByteHitParamStru* params, const wchar_t* condition, const wchar_t* name)
    : TavorinIndex() {
  Init(directory, documents, tempFolder, params, condition, name);
}

TavorinIndex::TavorinIndex(const char* directory, int documents, const char* tempFolder,
                           SByteHitParamStru* params, const wchar_t* condition, const char* name)
    : TavorinIndex() {
  Init(directory, documents, tempFolder, params, condition, name);
}

TavorinIndex::~TavorinIndex() { ReleaseResults(nullptr); }

void TavorinIndex::ReleaseReader() {
  if (!m_reader) return;
  ASearchIndexReader* r = m_reader;
  // Cleared before the reader is taken apart, so the member never points at a reader being
  // destroyed, even if ReleaseResult throws. The hit set handed out by GetResult goes with the
  // reader.
  m_reader = nullptr;
  r->ReleaseResult();
  delete r;
}

void TavorinIndex::StoreName(const char* name) { copy_cut(m_name, kPathMax + 1, name); }

void TavorinIndex::StoreCondition(const wchar_t* condition) {
  // The stored text is cut at TVK_CONDITION_MAX characters; GetOccurencesW compares conditions
  // over the same length to match this.
  size_t n = wcsnlen(condition, TVK_CONDITION_MAX);
  wmemcpy(m_condition, condition, n);
  m_condition[n] = 0;
}

int TavorinIndex::Init(const wchar_t* directory, int documents, const wchar_t* tempFolder,
                       SByteHitParamStru* params, const wchar_t* condition, const wchar_t* name) {
  char dir[4096], folder[4097], nm[4096];
  TvkWideToNarrow(dir, sizeof dir, directory);
  TvkWideToNarrow(folder, sizeof folder, tempFolder);
  TvkWideToNarrow(nm, sizeof nm, name);
  // A null directory is passed on as null so that the narrow form throws. A null folder or name
  // has become an empty text, which that form treats as not given.
  return Init(directory ? dir : nullptr, documents, folder, params, condition, nm);
}

int TavorinIndex::Init(const char* directory, int documents, const char* tempFolder,
                       SByteHitParamStru* params, const wchar_t* condition, const char* name) {
  // Comes before the argument check, so a call that throws has still ended the earlier search and
  // its hit set.
  ReleaseReader();
  if (!directory || !*directory || documents == 0) TVK_INDEX_FAIL();
  copy_cut(m_directory, kPathMax + 1, directory);
  m_documents = documents;
  m_tempFolder[0] = 0;
  if (tempFolder && *tempFolder) copy_cut(m_tempFolder, sizeof m_tempFolder, tempFolder);
  if (params) m_params = params;
  m_condition[0] = 0;
  if (condition) StoreCondition(condition);
  m_name[0] = 0;
  if (name && *name) StoreName(name);
  return 0;
}

int TavorinIndex::Recycle(const char* name, const wchar_t* condition, SByteHitParamStru* params) {
  ReleaseReader();
  if (!name || !*name) TVK_INDEX_FAIL();
  StoreName(name);
  if (condition) StoreCondition(condition);
  if (params) m_params = params;
  return 0;
}

bool TavorinIndex::CanStartSearch(const wchar_t* condition, const char* name) {
  if (m_documents == 0 || !m_directory[0]) TVK_INDEX_FAIL();
  if (!m_name[0] && (!name || !*name)) return false;
  if (!m_condition[0] && (!condition || !*condition)) return false;
  // A one-character text is taken for a placeholder, not a replacement.
  if (condition && wcslen(condition) > 1) StoreCondition(condition);
  if (name && strlen(name) > 1) StoreName(name);
  return true;
}

int TavorinIndex::AnalyzeCond() {
  if (!m_condition[0]) return -1;
  std::vector<std::wstring> parts = split_parts(m_condition);
  if (parts.size() < 2 || parts.size() > 3) TVK_INDEX_FAIL();
  // Part 0 is the target, which is left to the reader; a third part is accepted but not looked at
  // here.
  std::wstring typePart = parts[1];
  // For "5| xbit,12 " the trimmed part is "xbit,12", the word "xbit" and the count 12. A part of
  // spaces only becomes empty and matches no type word.
  size_t b = typePart.find_first_not_of(L' ');
  size_t e = typePart.find_last_not_of(L' ');
  typePart = b == std::wstring::npos ? std::wstring() : typePart.substr(b, e - b + 1);
  size_t comma = typePart.find(L',');
  std::wstring word = typePart.substr(0, comma);
  m_type = TVK_IX_NONE;
  for (const TypeWord& t : kTypeWords)
    if (word == t.word) {
      m_type = t.type;
      break;
    }
  if (m_type == TVK_IX_NONE) return -1;
  if (m_type == TVK_IX_PROPERTY && comma != std::wstring::npos) {
    std::wstring rest = typePart.substr(comma + 1);
    wchar_t* end = nullptr;
    long v = wcstol(rest.c_str(), &end, 10);
    // A count must be a positive number the record width can be chosen for.
    if (end == rest.c_str() || v <= 0 || v > INT32_MAX) return -1;
    m_properties = static_cast<int32_t>(v);
  }
  return 0;
}

int TavorinIndex::DetectSubType() {
  Xidx file;
  file.OpenIndex(m_directory, m_name);
  TvkIndexFileHeader header;
  int r = file.ReadHeader(&header);
  file.CloseIndex();
  // The result of the read is tested first, so a header that was not filled is never examined.
  // Only the first four characters of the type have to match.
  if (r != 0 || strncmp(header.type, "xidx", 4) != 0) return TVK_SUB_UNKNOWN;
  if (header.count == 5) return TVK_SUB_NOTIME;
  if (header.count == 7) return TVK_SUB_TIMED;
  return TVK_SUB_UNKNOWN;
}

// The caller takes ownership of the new reader. m_type must have been set by AnalyzeCond, since
// TVK_IX_NONE ends in the default branch and throws.
ASearchIndexReader* TavorinIndex::CreateReader() {
  switch (m_type) {
    case TVK_IX_TEXT:
    case TVK_IX_CODE:
      m_subType = DetectSubType();
      if (m_subType == TVK_SUB_TIMED) return new TvkFullTextIndexReader();
      if (m_subType == TVK_SUB_NOTIME) return new TvkNoTimeFullTextIndexReader();
      TVK_INDEX_FAIL();
    case TVK_IX_NUMERIC:
      return new TvkNumericIndexReader();
    case TVK_IX_DATE:
      return new TvkDateIndexReader();
    case TVK_IX_PROPERTY: {
      TvkPropertyIndexReader* p = new TvkPropertyIndexReader();
      // The reader is not yet stored in m_reader, so nothing else would free it if setting the
      // count throws.
      try {
        p->SetNumofProperty(m_properties);
      } catch (...) {
        delete p;
        throw;
      }
      return p;
    }
    default:
      TVK_INDEX_FAIL();
  }
}

int TavorinIndex::GetResult(ASearchHits** out, const char* name, TvkProgressControl* progress,
                            const wchar_t* condition) {
  // The order matters: CanStartSearch stores a given condition, and AnalyzeCond then reads the
  // stored one.
  if (!CanStartSearch(condition, name) || AnalyzeCond() != 0) TVK_INDEX_FAIL();
  if (out) *out = nullptr;
  ReleaseReader();  // nothing of an earlier search may stay
  m_reader = CreateReader();
  m_created++;
  if (m_tempFolder[0]) m_reader->SetTempFolder(m_tempFolder);
  int r = m_reader->Init(m_directory, m_name, m_documents, m_params, nullptr);
  if (r != 0) return r;
  r = m_reader->StartSearch(m_condition, progress);
  // The hit set stays with the reader, so the caller must not free it. A null out is allowed and
  // runs the search without handing over a result.
  if (r == 0 && out) *out = m_reader->GetResult();
  // Reports the end of the search as 255. A stop request replaces whatever r held, including a
  // failure from StartSearch.
  if (progress && progress->SetProgress(255)) r = -111;
  return r;
}

int TavorinIndex::GetResult(ASearchHits** out, const wchar_t* name, TvkProgressControl* progress,
                            const wchar_t* condition) {
  char nm[4096];
  TvkWideToNarrow(nm, sizeof nm, name);
  return GetResult(out, nm, progress, condition);
}

int TavorinIndex::GetResult(ASearchHits** out, const wchar_t* name, const wchar_t* condition) {
  return GetResult(out, name, static_cast<TvkProgressControl*>(nullptr), condition);
}

int TavorinIndex::GetResult(ASearchHits** out, const char* name, const wchar_t* condition) {
  // A null name becomes the empty text, which makes the search use the stored name.
  return GetResult(out, name ? name : "", static_cast<TvkProgressControl*>(nullptr), condition);
}

int TavorinIndex::GetResult(ASearchHits** out, const wchar_t* name, TvkProgressControl* progress) {
  return GetResult(out, name, progress, static_cast<const wchar_t*>(nullptr));
}

int TavorinIndex::GetResult(ASearchHits** out, const char* name, TvkProgressControl* progress) {
  return GetResult(out, name ? name : "", progress, static_cast<const wchar_t*>(nullptr));
}

int TavorinIndex::GetOccurencesW(HitPosList* positions, int document, const wchar_t* name,
                                 const wchar_t* condition) {
  char nm[4096];
  TvkWideToNarrow(nm, sizeof nm, name);
  // Must run before CanStartSearch, which overwrites the stored texts this compares with. The
  // limit lets an overlong condition match its own cut copy, so the reader is kept when the same
  // one is given again.
  if (condition && wcsncmp(condition, m_condition, TVK_CONDITION_MAX) != 0)
    ReleaseReader();
  else if (nm[0] && strcmp(nm, m_name) != 0)
    ReleaseReader();
  if (!CanStartSearch(condition, nm) || AnalyzeCond() != 0 || !positions) TVK_INDEX_FAIL();
  // Tested before a reader is created or used, so the position search below is reached only with a
  // full-text reader.
  if (!is_text_kind(m_type)) return -1;
  if (!m_reader) {
    m_reader = CreateReader();
    m_created++;
    if (m_tempFolder[0]) m_reader->SetTempFolder(m_tempFolder);
    // The condition goes in with Init here, because the StartSearch for positions carries only the
    // list and the document. GetResult does the reverse, passing null here and the condition to
    // StartSearch.
    int r = m_reader->Init(m_directory, m_name, m_documents, m_params, m_condition);
    if (r != 0) return r;
  }
  return m_reader->StartSearch(positions, document);
}

int TavorinIndex::GetOccurencesA(HitPosList* positions, int document, const char* name,
                                 const wchar_t* condition) {
  std::wstring wide;
  if (name) {
    size_t n = strnlen(name, kPathMax);
    // One element more than the name, zeroed by the vector, leaves room for the terminator.
    std::vector<wchar_t> buf(n + 1);
    TvkConvWin12502Unicode(buf.data(), name, static_cast<int>(n));
    wide = buf.data();
  }
  // A null name stays null and so means the stored one; any other is narrowed again by
  // GetOccurencesW.
  return GetOccurencesW(positions, document, name ? wide.c_str() : nullptr, condition);
}

bool TavorinIndex::ReleaseResults(HitPosList* positions) {
  ReleaseReader();
  if (positions) {
    // The list holds plain pointers, so clearing it alone would leak the entries. The list object
    // itself stays with the caller.
    for (ASearchHits::HitPos* p : *positions) delete p;
    positions->clear();
  }
  return true;
}

int TavorinIndex::EstimateHits(const char*, const wchar_t*) {
  throw TvkException("NOT Implemented yet !");
}
