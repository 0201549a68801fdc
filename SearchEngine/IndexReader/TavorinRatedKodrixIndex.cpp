// Full-text index readers, the rated search entry object; see
// TavorinRatedKodrixIndex.h. Relies on the facade, the settings store
// (TvkXML), the file-system layer and the code pages of the class library.
#include "SearchEngine/IndexReader/TavorinRatedKodrixIndex.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "TavorinClassLib/CommonFiles/CodePage.h"
#include "TavorinClassLib/TavorinToolbox/IOFileSystem.h"
#include "TavorinClassLib/TavorinToolbox/XmlSettings.h"

namespace {

const char kWeightsFile[] = "\\hitrates.inix";
const char kRoot[] = "TalalatSulyozas";
const char kOwn[] = "EgyediParameterek";
const char kPlace[] = "TalalatHelyeSzerint";
const wchar_t kWholeTime[] = L"|text|00010101-99991231";
// The passes' conditions stay within what the engine ever hands over.
const size_t kPassConditionMax = 255;
// Only a document scored above this is worth its cross-reference search.
const int kReferenceFloor = 11;
const size_t kNameSpan = 32;

// What an entry or threshold that is no number reads as.
int read_number(const CStringA& text) { return static_cast<int>(strtol(text.c_str(), nullptr, 10)); }

// Where "teljes" starts within the first 32 characters of name, or -1.
int teljes_at(const char* name) {
  std::string head(name, strnlen(name, kNameSpan));
  size_t at = head.find("teljes");
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

std::string swap_word(const char* name, int at, const char* word) {
  std::string head(name, strnlen(name, kNameSpan));
  head.replace(static_cast<size_t>(at), 6, word);
  return head;
}

CStringW target_of(const wchar_t* condition) {
  const wchar_t* bar = wcschr(condition, L'|');
  return bar ? CStringW(std::wstring(condition, bar - condition)) : CStringW(condition);
}

}  // namespace

TavorinRatedKodrixIndex::TavorinRatedKodrixIndex() : m_weights(nullptr), m_rows(nullptr) {}

TavorinRatedKodrixIndex::~TavorinRatedKodrixIndex() { ReleaseResults(nullptr); }

bool TavorinRatedKodrixIndex::ReleaseResults(HitPosList* positions) {
  // The facade must not keep pointing at the weights freed here.
  ClearParams();
  delete m_rows;
  m_rows = nullptr;
  delete m_weights;
  m_weights = nullptr;
  m_scores.DropResult();
  m_sums.clear();
  return TavorinIndex::ReleaseResults(positions);
}

void TavorinRatedKodrixIndex::ReadWeights(const char* path) {
  TvkXML xml;
  xml.Init(path, kRoot, kOwn, kPlace, nullptr);
  m_weights = new SByteHitParamStru();
  m_rows = new std::list<RatePosStru>();
  SByteHitParamStru* w = m_weights;
  w->divisor = 0;
  w->posRates = m_rows;

  auto value = [&xml](const char* section, const char* key, bool* found) {
    CStringA name, text;
    xml.Reset();
    int got = xml.Get(section, name, text, key);
    if (found) *found = got == 1;
    return got == 1 ? read_number(text) : 0;
  };
  auto threshold = [&xml](const char* key) {
    CStringA text;
    xml.Reset();
    return xml.GetAttribute(kOwn, key, "Kuszob", text) == 1 ? read_number(text) : 0;
  };

  w->distanceWeight = value(kOwn, "SzotavolsagKuszob", nullptr);
  w->distanceThreshold = threshold("SzotavolsagKuszob");
  w->hitWeight = value(kOwn, "TalalatszamKuszob", nullptr);
  w->hitThreshold = threshold("TalalatszamKuszob");
  bool keyword = false;
  w->keywordWeight = value(kOwn, "Targyszosuly", &keyword);
  if (keyword) w->keywordFlag = 1;
  w->referenceWeight = value(kOwn, "HivatkozasszamKuszob", nullptr);
  w->referenceThreshold = threshold("HivatkozasszamKuszob");

  struct Row {
    const char* key;
    int area, unit;
  } rows[] = {{"Focim", 1, 0}, {"Alcim", 2, 0}, {"Labjegyzet", 3, -1}, {"Szoveg", 0, -1}};
  for (const Row& r : rows) {
    bool found = false;
    int weight = value(kPlace, r.key, &found);
    if (!found) continue;  // a place the file does not weigh gets no row
    m_rows->push_back(RatePosStru{r.area, -1, r.unit, weight});
    if (r.area == 1) w->titleWeight = weight;
  }
  xml.Release();
}

int TavorinRatedKodrixIndex::Init(const char* directory, int documents, const char* tempFolder) {
  ReleaseResults(nullptr);
  if (directory && *directory) {
    std::string path(directory, strnlen(directory, 4095));
    path += kWeightsFile;
    CIOFileSystem::SlashWindrower(&path[0]);
    if (IOFileSystem.StatMode(path.c_str()) != -1) {
      try {
        ReadWeights(path.c_str());
      } catch (...) {
        ReleaseResults(nullptr);
        throw;
      }
      if (documents > 0) m_scores.Init(documents);
      m_scores.Fill(0);
    }
  }
  return TavorinIndex::Init(directory, documents, tempFolder, m_weights, nullptr,
                            static_cast<const char*>(nullptr));
}

CStringW TavorinRatedKodrixIndex::PrefixCondition(const wchar_t* condition, size_t max) {
  std::wstring out;
  const wchar_t* p = condition;
  while (*p == L' ') p++;
  bool inTarget = true;
  for (; *p; p++) {
    if (inTarget && (*p == L' ' || *p == L'|') && !out.empty() && out.back() != L' ' &&
        out.back() != L'*')
      out += L'*';
    if (*p == L'|') inTarget = false;
    out += *p;
  }
  if (out.size() > max) return CStringW();
  return CStringW(out);
}

// mode 0: add half the entry; 1: add amount where the entry is non-zero.
void TavorinRatedKodrixIndex::AddPass(const ASearchHits* hits, int n, int mode, int amount) {
  if (!hits) return;
  for (int i = 0; i < n; i++) {
    int v = (*hits)[i];
    if (mode == 0)
      m_sums[i] += v / 2;
    else if (v != 0)
      m_sums[i] += amount;
  }
}

bool TavorinRatedKodrixIndex::RankPasses(const char* name, int n) {
  CStringW given(TavorinIndex::GetCondition());
  CStringW target = target_of(given.c_str());
  int at = teljes_at(name);
  std::string full(name, strnlen(name, 4095));

  // Prefix pass: every word again as a beginning, at half weight.
  if (given.find(L"* ") == std::wstring::npos && given.find(L"*|") == std::wstring::npos) {
    CStringW cond = PrefixCondition(given.c_str(), kPassConditionMax);
    if (!cond.empty()) {
      Recycle(full.c_str(), cond.c_str(), nullptr);
      ASearchHits* hits = nullptr;
      if (TavorinIndex::GetResult(&hits, full.c_str(), cond.c_str()) != 0) return false;
      AddPass(hits, n, 0, 0);
    }
  }

  // Keyword passes: the words as a keyword's beginning, then anywhere in it.
  std::string keywords = swap_word(name, at, "mutato");
  const CStringW passes[2] = {L"'" + target + L"*'" + kWholeTime,
                              L"'* " + target + L"*'" + kWholeTime};
  const int amounts[2] = {m_weights->keywordWeight, m_weights->keywordWeight / 3};
  for (int k = 0; k < 2; k++) {
    if (passes[k].size() > kPassConditionMax) continue;  // too long to be the engine's
    Recycle(keywords.c_str(), passes[k].c_str(), nullptr);
    ASearchHits* hits = nullptr;
    if (TavorinIndex::GetResult(&hits, keywords.c_str(), passes[k].c_str()) != 0) return false;
    AddPass(hits, n, 1, amounts[k]);
  }

  // Cross-reference passes: a document cited often enough gains once.
  std::string refs = swap_word(full.c_str(), at, "kerhiv");
  for (int k = 0; k < n; k++) {
    if (m_sums[k] <= kReferenceFloor) continue;
    char text[256];
    text[0] = 0;
    if (!GetTextName(k, text)) continue;
    text[sizeof text - 1] = 0;
    TvkStringLowerA(text);
    std::string cond = std::string("1a") + text;
    wchar_t wide[kPassConditionMax + 1];
    std::wstring tail = L"*" + std::wstring(kWholeTime);
    std::wstring whole;
    TvkConvWin12502Unicode(wide, cond.c_str(), static_cast<int>(strnlen(cond.c_str(), 200)));
    whole = std::wstring(wide) + tail;
    if (whole.size() > kPassConditionMax) whole.resize(kPassConditionMax);
    Recycle(refs.c_str(), whole.c_str(), nullptr);
    ASearchHits* hits = nullptr;
    if (TavorinIndex::GetResult(&hits, refs.c_str(), whole.c_str()) != 0 || !hits) continue;
    int count = 0;
    int threshold = m_weights->referenceThreshold;
    for (int i = 0; i < hits->GetLength(); i++) {
      if ((*hits)[i] == 0) continue;
      if (++count >= threshold) {
        m_sums[k] += m_weights->referenceWeight;
        break;
      }
    }
  }
  return true;
}

int TavorinRatedKodrixIndex::GetResult(ASearchHits** out, const char* name,
                                       TvkProgressControl* progress, const wchar_t* condition) {
  ASearchHits* first = nullptr;
  int r = TavorinIndex::GetResult(&first, name, progress, condition);
  if (out) *out = first;
  if (r != 0) return r;
  const char* stored = TavorinIndex::GetName();
  if (!m_weights || !first || teljes_at(stored) < 0) return 0;

  int n = first->GetLength();
  if (n > m_scores.GetLength()) n = m_scores.GetLength();
  m_sums.assign(static_cast<size_t>(n), 0);
  for (int i = 0; i < n; i++) m_sums[i] = (*first)[i];

  std::string setName(stored);
  RankPasses(setName.c_str(), n);

  // The scores are delivered in the object's own vector: it stays valid
  // whichever pass ran last. A byte holds no more than 255.
  m_scores.Fill(0);
  for (int i = 0; i < n; i++) {
    int v = m_sums[i];
    m_scores.SetResultAt(i, v < 0 ? 0 : v > 255 ? 255 : v);
  }
  if (out) *out = &m_scores;
  return 0;
}
