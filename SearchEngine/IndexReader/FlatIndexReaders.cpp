// Full-text index readers, date, numeric and property indexes. Date and
// number files are sorted by key: a search skips blocks wholly below the
// target and stops at the first block wholly above it. Relies on the
// framework, the validity filter and the bit sets.
#include "SearchEngine/IndexReader/FlatIndexReaders.h"
#include "engine/platform/xl_bytes.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>

namespace {

// Searches three kinds of flat index file and marks the matching documents in the bit set each
// reader inherits. Init sets the record length, opens the file and passes the header; StartSearch
// then checks and stores the condition, has it analysed, sizes the bit set and calls Search, and a
// nonzero result drops the bits. Dates and numbers share one templated block loop over sorted
// records that carry a document number. Properties have their own loop over fixed-width values,
// where a record's place in the file stands for its document.
const uint32_t kTimedRecLen = 16;

// Reads decimal digits as hex, so a date becomes packed digits that sort by year, month and day:
// "20240131" gives 0x20240131. The scan stops at the first character that is no hex digit, which
// lets the caller pass a whole "low x high" text. False means no digit was found, with value left
// alone.
bool scan_hex(const wchar_t* text, uint32_t* value) {
  wchar_t* end = nullptr;
  unsigned long long v = wcstoull(text, &end, 16);
  if (end == text) return false;
  *value = static_cast<uint32_t>(v);
  return true;
}

// The standard signed decimal scan, held to the 32-bit range.
bool scan_dec(const wchar_t* text, int32_t* value) {
  wchar_t* end = nullptr;
  long long v = wcstoll(text, &end, 10);
  if (end == text) return false;
  // Out-of-range numbers are pinned to the nearest bound instead of wrapping: 5000000000 becomes
  // 2147483647. wcstoll already pins to the 64-bit range, so longer digit strings end at the same
  // bounds.
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  *value = static_cast<int32_t>(v);
  return true;
}

int put_ext(char* buffer, int size, const char* ext) {
  if (!buffer || size != 5) TVK_INDEX_FAIL();
  memcpy(buffer, ext, 5);
  return 0;
}

int compare_first_words(const void* a, const void* b) {
  if (!a || !b) TVK_INDEX_FAIL();
  uint32_t x = xl_le32(static_cast<const unsigned char*>(a));
  uint32_t y = xl_le32(static_cast<const unsigned char*>(b));
  return x < y ? -1 : x > y ? 1 : 0;
}

void check_condition(const wchar_t* condition) {
  if (!condition || wcsnlen(condition, TVK_CONDITION_MAX + 1) > TVK_CONDITION_MAX) TVK_INDEX_FAIL();
}

// The block loop shared by the date and number searches. Key is uint32_t
// for dates and int32_t for numbers, so keys compare as the file sorts them.
template <typename Key>
int timed_search(AFlatIndexReader* reader, const TvkTimeMachine& filter, CBitHits* bits,
                 Key low, Key high, bool range, TvkProgressControl* progress) {
  unsigned char* block = static_cast<unsigned char*>(malloc(TVK_FLAT_BLOCK_RECORDS * kTimedRecLen));
  if (!block) TVK_INDEX_FAIL();
  Key end = range ? high : low;
  uint32_t total = 0;
  uint32_t count = reader->GetRecNum();
  int aborted = 0;
  try {
    while (total < count && !aborted) {
      int got = reader->ReadNextNRec(block, TVK_FLAT_BLOCK_RECORDS);
      if (got <= 0) break;
      total += static_cast<uint32_t>(got);
      Key first = static_cast<Key>(xl_le32(block));
      Key last = static_cast<Key>(xl_le32(block + (got - 1) * kTimedRecLen));
      // With 50 to 60 wanted, a block of keys 10 to 40 is skipped here and one starting at 70 ends
      // the search. Both tests rest on the file being sorted under the same Key type. The skip
      // cannot stall the loop, as total has already moved on.
      if (low > last) continue;
      if (first > end) break;
      for (int i = 0; i < got;) {
        // The result is a distance from the current record to the next one the filter accepts,
        // negative when the rest of the block has none.
        int next = filter.GetNext(block + i * kTimedRecLen, got - i);
        if (next < 0) break;
        i += next;
        const unsigned char* rec = block + i * kTimedRecLen;
        Key key = static_cast<Key>(xl_le32(rec));
        if (range ? (low <= key && key <= high) : key == low) {
          uint32_t doc = xl_le32(rec + 4);
          // A number above INT_MAX would not fit the int argument, so such a record is passed
          // over.
          if (doc <= INT_MAX) bits->SetResultAt(static_cast<int>(doc), 1);
        }
        i++;
      }
      // The product is taken in 64 bits, since total * 100 leaves 32 bits above 42,949,672
      // records. 1024 of 4096 records give 25. A nonzero answer from the progress control ends the
      // loop and makes the result -1.
      if (progress)
        aborted = progress->SetProgress(static_cast<unsigned>(
            static_cast<unsigned long long>(total) * 100 / count) & 0xFF);
    }
  } catch (...) {
    free(block);
    throw;
  }
  free(block);
  return aborted ? -1 : 0;
}

}  // namespace

// ------------------------------------------------------------ dates

TvkDateIndexReader::TvkDateIndexReader() : m_low(0), m_high(0), m_documents(0) {}

TvkDateIndexReader::TvkDateIndexReader(const char* directory, const char* name, int documents)
    : TvkDateIndexReader() {
  Init(directory, name, documents, nullptr, nullptr);
}

int TvkDateIndexReader::Init(const char* directory, const char* name, int documents,
                             SByteHitParamStru*, const wchar_t* condition) {
  m_low = m_high = 0;
  m_documents = documents;
  SetCondition(condition);
  // Both bases must be given the same record length, because timed_search hands the records of the
  // file straight to the validity filter.
  AFlatIndexReader::Init(kTimedRecLen);
  TvkTimeMachine::Init(static_cast<int>(kTimedRecLen), 0, 0);
  OpenIndex(directory, name);
  return PassHeader();
}

// Takes packed digits, not a plain number: 0x20241231 is 31 December 2024. The day is checked
// against 31 whatever the month, so 0x20240230 passes.
bool TvkDateIndexReader::ValidDate(uint32_t date) {
  if (date == 0 || date == 0x99999999u) return true;
  // Turns away the hex letters first; once every digit is 0 to 9, the hex bounds below compare
  // just as decimal ones would.
  for (int i = 0; i < 8; i++)
    if (((date >> (4 * i)) & 0xF) > 9) return false;
  uint32_t month = (date >> 8) & 0xFF, day = date & 0xFF;
  return month >= 0x01 && month <= 0x12 && day >= 0x01 && day <= 0x31;
}

int TvkDateIndexReader::AnalyzeTarget(CStringW* target) {
  if (!target) return -1;
  // High stays 0 unless an x is found, and Search takes 0 to mean a single date.
  m_low = m_high = 0;
  if (!scan_hex(target->c_str(), &m_low)) return -1;
  int x = target->Find(L'x');
  if (x >= 0 && !scan_hex(target->c_str() + x + 1, &m_high)) return -1;
  return ValidDate(m_low) || ValidDate(m_high) ? 0 : -1;
}

int TvkDateIndexReader::AnalyzeOptions(CStringW*) { return 0; }

int TvkDateIndexReader::StartSearch(const wchar_t* condition, TvkProgressControl* progress) {
  check_condition(condition);
  SetCondition(condition);
  if (AnalyzeCond() != 0) return -1;
  CBitHits::Init(m_documents);
  int r = Search(progress);
  if (r != 0) DropResult();
  return r;
}

// Every search starts at the first record, so a second one sees the file.
int TvkDateIndexReader::Search(TvkProgressControl* progress) {
  if (SeekBody() != 0) return -1;
  return timed_search<uint32_t>(this, *this, this, m_low, m_high, m_high != 0, progress);
}

int TvkDateIndexReader::StartSearch(HitPosList*, int) { return 0; }
void TvkDateIndexReader::ReleaseResult() { DropResult(); }
int TvkDateIndexReader::GetIdxTypExt(char* buffer, int size) { return put_ext(buffer, size, "xido"); }
int TvkDateIndexReader::Compare(const void* a, const void* b) { return compare_first_words(a, b); }

// ------------------------------------------------------------ numbers

TvkNumericIndexReader::TvkNumericIndexReader() : m_low(0), m_high(0), m_range(false), m_documents(0) {}

TvkNumericIndexReader::TvkNumericIndexReader(const char* directory, const char* name, int documents)
    : TvkNumericIndexReader() {
  Init(directory, name, documents, nullptr, nullptr);
}

int TvkNumericIndexReader::Init(const char* directory, const char* name, int documents,
                                SByteHitParamStru*, const wchar_t* condition) {
  m_low = m_high = 0;
  m_range = false;
  m_documents = documents;
  SetCondition(condition);
  AFlatIndexReader::Init(kTimedRecLen);
  TvkTimeMachine::Init(static_cast<int>(kTimedRecLen), 0, 0);
  OpenIndex(directory, name);
  return PassHeader();
}

// Dates use high 0 for a single key, but 0 is a valid bound for numbers, hence the separate
// m_range flag. "5" searches one number; "-3x7" gives low -3, high 7 and the range on.
int TvkNumericIndexReader::AnalyzeTarget(CStringW* target) {
  if (!target) return -1;
  m_range = false;
  if (!scan_dec(target->c_str(), &m_low)) return -1;
  int x = target->Find(L'x', 1);
  if (x < 0) return 0;
  const wchar_t* rest = target->c_str() + x + 1;
  if (!wcscmp(rest, L"infinity") || !wcscmp(rest, L"INFINITY") || !wcscmp(rest, L"Infinity")) {
    m_high = INT_MAX;
  } else if (!scan_dec(rest, &m_high)) {
    return -1;
  }
  m_range = true;
  return m_low > m_high ? -1 : 0;
}

int TvkNumericIndexReader::AnalyzeOptions(CStringW*) { return 0; }

int TvkNumericIndexReader::StartSearch(const wchar_t* condition, TvkProgressControl* progress) {
  check_condition(condition);
  SetCondition(condition);
  if (AnalyzeCond() != 0) return -1;
  CBitHits::Init(m_documents);
  int r = Search(progress);
  if (r != 0) DropResult();
  return r;
}

int TvkNumericIndexReader::Search(TvkProgressControl* progress) {
  if (SeekBody() != 0) return -1;
  // The int32_t key makes a stored 0xFFFFFFFB count as -5 and lie below 3, which the block tests
  // need for negative numbers.
  return timed_search<int32_t>(this, *this, this, m_low, m_high, m_range, progress);
}

int TvkNumericIndexReader::StartSearch(HitPosList*, int) { return 0; }
void TvkNumericIndexReader::ReleaseResult() { DropResult(); }
int TvkNumericIndexReader::GetIdxTypExt(char* buffer, int size) { return put_ext(buffer, size, "xnum"); }
int TvkNumericIndexReader::Compare(const void* a, const void* b) { return compare_first_words(a, b); }

// ------------------------------------------------------------ properties

TvkPropertyIndexReader::TvkPropertyIndexReader() : m_packMode(1), m_documents(0), m_properties(0) {}

TvkPropertyIndexReader::TvkPropertyIndexReader(const char* directory, const char* name,
                                               int documents, int properties)
    : TvkPropertyIndexReader() {
  Init(directory, name, documents, properties);
}

// Picks the bytes per document from the number of property values: 256 values fit one byte, 257
// need two, 65,537 need four. It also sets m_packMode to 0, without which Search refuses to run.
int TvkPropertyIndexReader::SetNumofProperty(int properties) {
  if (properties <= 16) TVK_INDEX_FAIL();
  m_properties = properties;
  m_packMode = 0;
  if (properties <= 256) return 1;
  if (properties <= 65536) return 2;
  return 4;
}

int TvkPropertyIndexReader::Init(const char* directory, const char* name, int documents,
                                 int properties) {
  SetNumofProperty(properties);
  return Init(directory, name, documents, nullptr, nullptr);
}

// A bad header line is reported here rather than searched over.
int TvkPropertyIndexReader::Init(const char* directory, const char* name, int documents,
                                 SByteHitParamStru*, const wchar_t* condition) {
  // Nothing is opened until the property count is known, because the record width comes from it.
  if (m_properties == 0) return -1;
  m_values.clear();
  m_documents = documents;
  AFlatIndexReader::Init(static_cast<uint32_t>(SetNumofProperty(m_properties)));
  OpenIndex(directory, name);
  int r = PassHeader();
  SetCondition(condition);
  return r < 0 ? -1 : 0;
}

bool TvkPropertyIndexReader::MatchingProp(int32_t value) const {
  for (int32_t v : m_values)
    if (v == value) return true;
  return false;
}

int TvkPropertyIndexReader::AnalyzeTarget(CStringW* target) {
  if (!target) return -1;
  m_values.clear();
  // The token list and the strings in it are this method's to delete, on the empty path as well as
  // after the loop.
  CStringWList* parts = target->Tokens(L",");
  if (!parts || parts->empty()) {
    delete parts;
    int32_t v = 0;
    if (!scan_dec(target->c_str(), &v)) return -1;
    m_values.push_back(v);
    return 0;
  }
  for (CStringW* part : *parts) {
    int32_t v = 0;
    // Parts without a number are passed over: "3,abc,7" leaves 3 and 7 in the list.
    if (scan_dec(part->c_str(), &v)) m_values.push_back(v);
    delete part;
  }
  delete parts;
  return 0;
}

int TvkPropertyIndexReader::AnalyzeOptions(CStringW*) { return 0; }
int TvkPropertyIndexReader::AnalyzeTimer(CStringW*) { return 0; }

int TvkPropertyIndexReader::StartSearch(const wchar_t* condition, TvkProgressControl* progress) {
  check_condition(condition);
  if (m_documents <= 0) TVK_INDEX_FAIL();
  ReleaseResult();
  SetCondition(condition);
  if (AnalyzeCond() != 0) return -1;
  CBitHits::Init(m_documents);
  int r = Search(progress);
  if (r != 0) DropResult();
  return r;
}

int TvkPropertyIndexReader::Search(TvkProgressControl* progress) {
  int width = static_cast<int>(m_recLen);
  if ((width != 1 && width != 2 && width != 4) || m_packMode != 0) TVK_INDEX_FAIL();
  if (SeekBody() != 0) return -1;
  // One bit for each of the 8192 / width records in a block: 1024 bytes for width 1, 512 for 2,
  // 256 for 4.
  size_t resultBytes = 8191 / (8 * width) + 1;
  unsigned char* result = static_cast<unsigned char*>(calloc(resultBytes, 1));
  if (!result) TVK_INDEX_FAIL();
  unsigned char* read = static_cast<unsigned char*>(malloc(8192));
  if (!read) {
    free(result);
    TVK_INDEX_FAIL();
  }
  uint32_t total = 0;
  uint32_t count = GetRecNum();
  int aborted = 0;
  bool shortFile = false;
  try {
    while (total < count && !aborted) {
      int got = ReadNextNRec(read, 8192 / width);
      // Missing records mean documents without an answer, so a file that ends early fails the
      // search instead of giving a partial result.
      if (got <= 0) {
        shortFile = true;
        break;
      }
      // Bits are only added below, so the marks of the previous block have to go first.
      memset(result, 0, resultBytes);
      for (int i = 0; i < got; i++) {
        const unsigned char* p = read + i * width;
        int32_t v = width == 1 ? p[0]
                    : width == 2 ? xl_les16(p)
                                 : static_cast<int32_t>(xl_le32(p));
        // Record 10 of the block goes to byte 1, bit 2.
        if (MatchingProp(v)) result[i / 8] |= static_cast<unsigned char>(1u << (i % 8));
      }
      // Handed over for each block, even one without a match, because the call carries only a
      // count and no document number; leaving one out would shift the documents after it.
      SetNextResult(result, got);
      total += static_cast<uint32_t>(got);
      if (progress)
        aborted = progress->SetProgress(static_cast<unsigned>(
            static_cast<unsigned long long>(total) * 100 / count) & 0xFF);
    }
  } catch (...) {
    free(result);
    free(read);
    throw;
  }
  free(result);
  free(read);
  return aborted || shortFile ? -1 : 0;
}

int TvkPropertyIndexReader::StartSearch(HitPosList*, int) { return 0; }

void TvkPropertyIndexReader::ReleaseResult() {
  m_values.clear();
  DropResult();
}

int TvkPropertyIndexReader::GetIdxTypExt(char* buffer, int size) { return put_ext(buffer, size, "xbit"); }
int TvkPropertyIndexReader::Compare(const void* a, const void* b) { return compare_first_words(a, b); }
