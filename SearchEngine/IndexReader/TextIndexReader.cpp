// Full-text index readers, text index base and dictionary: the word list
// read through one window, lookups by wildcard pattern (through the prefix
// index when the pattern allows, else over the word list or by binary
// search), occurrence loads and numbered access. Offsets read from the
// files are only ever seek targets: a record read there is checked like
// any other. Relies on TavorinStringMatchW and the Hungarian collation.
#include "SearchEngine/IndexReader/TextIndexReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <new>
#include <string>

#include "TavorinClassLib/CommonFiles/CodePage.h"
#include "TavorinClassLib/CommonFiles/StringMatch.h"
#include "engine/platform/xl_bytes.h"

namespace {

// Stream buffer of the prefix index.
const size_t kPrefixBuffer = 65536;

// Polls the progress object: true when an abort was asked for.
bool aborted(TvkProgressControl* progress) { return progress && progress->SetProgress(255) != 0; }

// Decodes a stored record into word and the two numbers.
void decode_record(const unsigned char* rec, int size, wchar_t* word, uint32_t* offset,
                   uint32_t* length) {
  int units = (size - 8) / 2 - 1;
  if (word) {
    for (int i = 0; i < units; i++) word[i] = static_cast<wchar_t>(xl_le16(rec + 2 * i));
    word[units] = 0;
  }
  if (offset) *offset = xl_le32(rec + size - 8);
  if (length) *length = xl_le32(rec + size - 4);
}

void decode_prefix(const unsigned char* raw, TvkTextIndexReaderAbstractBase::WordHashRecord* r) {
  for (int i = 0; i < 4; i++) r->prefix[i] = static_cast<wchar_t>(xl_le16(raw + 2 * i));
  r->wordOffset = xl_le32(raw + 8);
  r->groupLength = xl_le32(raw + 12);
}

}  // namespace

// ============================================================ Xdix

Xdix::Xdix() : m_pos(0), m_len(0), m_windowStart(0), m_bodyStart(-1) {}

Xdix::~Xdix() {}

int Xdix::GetIdxTypExt(char* buffer, int size) {
  if (!buffer || size != 5) TVK_INDEX_FAIL();
  memcpy(buffer, "xdix", 5);
  return 4;
}

void Xdix::ReleaseResult() {
  m_pos = m_len = 0;
  m_windowStart = 0;
  m_bodyStart = -1;
}

int Xdix::SeekIndex(uint32_t offset, int whence) {
  // An offset inside the window needs no read: the window holds the file's
  // bytes from m_windowStart up to where the file stands.
  if (whence == SEEK_SET && IsOpen() && m_len > 0 && static_cast<long long>(offset) >= m_windowStart &&
      static_cast<long long>(offset) < m_windowStart + m_len) {
    m_pos = static_cast<int32_t>(offset - m_windowStart);
    return 0;
  }
  // The window is filled by positioned reads from where it starts, so a
  // seek from the start of the file only moves the window.
  if (whence == SEEK_SET) {
    if (!IsOpen()) TVK_INDEX_FAIL();
    m_windowStart = offset;
    m_pos = m_len = 0;
    return 0;
  }
  int r = AIndexReader::SeekIndex(offset, whence);
  m_file.ClearError();
  m_windowStart = Position();
  m_pos = m_len = 0;
  return r;
}

void Xdix::RewindIndex(bool passHeader) {
  // Once the header line has been passed, the records start at a known
  // place: later rewinds past it go there without reading the line again.
  if (passHeader && m_bodyStart >= 0 && IsOpen() && IsHeaderRead() && m_bodyStart <= 0x7FFFFFFF) {
    SeekIndex(static_cast<uint32_t>(m_bodyStart), SEEK_SET);
    return;
  }
  AIndexReader::RewindIndex(passHeader);
  m_pos = m_len = 0;
  m_windowStart = 0;
  if (IsOpen()) {
    if (passHeader && IsHeaderRead() && HeaderEnd() >= 0) {
      m_windowStart = m_bodyStart = HeaderEnd();
    } else {
      m_windowStart = Position();
    }
  }
}

void Xdix::MarkBody() {
  // Right after the header line was passed the file stands on the body.
  if (!IsOpen() || !IsHeaderRead() || m_len != 0 || HeaderEnd() < 0) {
    RewindIndex(true);
    return;
  }
  m_windowStart = m_bodyStart = HeaderEnd();
  m_pos = 0;
}

void Xdix::Refill() {
  if (m_len - m_pos >= TVK_XDIX_RECORD_MAX) return;
  int unread = m_len - m_pos;
  if (unread > 0 && m_pos > 0) memmove(m_window, m_window + m_pos, static_cast<size_t>(unread));
  m_windowStart += m_pos;
  m_pos = 0;
  m_len = unread;
  size_t got = ReadAt(m_window + m_len, static_cast<size_t>(TVK_XDIX_WINDOW - m_len), m_windowStart + m_len);
  m_len += static_cast<int>(got);
}

int Xdix::ReadNextRec(void* buffer) {
  if (!IsOpen()) TVK_INDEX_FAIL();
  Refill();
  int unread = m_len - m_pos;
  if (unread <= 0) return 0;
  if (unread < 12) TVK_INDEX_FAIL();
  const unsigned char* rec = m_window + m_pos;
  int units = 0;
  for (;;) {
    if (2 * units + 2 > unread) TVK_INDEX_FAIL();
    if (xl_le16(rec + 2 * units) == 0) break;
    if (++units > TVK_XDIX_WORD_MAX) TVK_INDEX_FAIL();
  }
  int size = 2 * (units + 1) + 8;
  if (size > unread) TVK_INDEX_FAIL();
  if (buffer) memcpy(buffer, rec, static_cast<size_t>(size));
  m_pos += size;
  return size;
}

int Xdix::ReadNextWord(wchar_t* word, uint32_t* offset, uint32_t* length) {
  unsigned char rec[TVK_XDIX_RECORD_MAX];
  int size = ReadNextRec(rec);
  if (size <= 11) {
    if (word) word[0] = 0;
    return size;
  }
  decode_record(rec, size, word, offset, length);
  return size;
}

bool Xdix::ReadWord(const wchar_t* word, long start, long limit, uint32_t* offset, uint32_t* length) {
  if (!word) return false;
  if (start > 0) SeekIndex(static_cast<uint32_t>(start), SEEK_SET);
  long read = 0;
  wchar_t w[TVK_XDIX_WORD_MAX + 1];
  for (;;) {
    if (limit > 0 && read >= limit) return false;
    int size = ReadNextWord(w, offset, length);
    if (size <= 11) return false;
    read += size;
    if (wcscmp(w, word) == 0) return true;
  }
}

int Xdix::SkipNRec(int n) {
  for (int i = 0; i < n; i++)
    if (ReadNextRec(nullptr) <= 11) return -1;
  return 0;
}

int Xdix::ReadNextNRec(void* buffer, int n) {
  unsigned char* out = static_cast<unsigned char*>(buffer);
  int done = 0;
  for (; done < n; done++) {
    int size = ReadNextRec(out);
    if (size <= 11) break;
    if (out) out += size;
  }
  return done;
}

int Xdix::ReadNthRec(void* buffer, int n) {
  if (n < 1 || !buffer) TVK_INDEX_FAIL();
  if (n > 1 && SkipNRec(n - 1) != 0) return 0;
  return ReadNextRec(buffer);
}

bool Xdix::TestOpen(const char* directory, const char* name) {
  bool ok = false;
  try {
    if (IsOpen()) CloseIndex();
    m_bodyStart = -1;
    ok = OpenIndex(directory, name) == 0 && PassHeader() == 0;
  } catch (char* text) {
    delete[] text;
  } catch (const TvkIndexException&) {
  }
  if (IsOpen()) CloseIndex();
  ReleaseResult();
  return ok;
}

int Xdix::TestNextWord(wchar_t* word) {
  int size = ReadNextWord(word, nullptr, nullptr);
  return size - 10;
}

// ============================================================ base

TvkTextIndexReaderAbstractBase::TvkTextIndexReaderAbstractBase()
    : AFlatIndexReader(), m_xidx(nullptr), m_noPrefixIndex(true), m_current(-1), m_wordCount(-1) {
  m_recLen = 16;
  m_dxiPath[0] = 0;
}

TvkTextIndexReaderAbstractBase::~TvkTextIndexReaderAbstractBase() {
  CloseIndex();  // before the prefix index's stream buffer goes
  if (m_wordOffsets.IsOpened()) m_wordOffsets.Close();
  m_xdix.CloseIndex();
  if (m_xidx) m_xidx->ReleaseResult();
  delete m_xidx;
}

int TvkTextIndexReaderAbstractBase::GetIdxTypExt(char* buffer, int size) {
  if (!buffer || size != 5) TVK_INDEX_FAIL();
  memcpy(buffer, "xbeg", 5);
  return 4;
}

void TvkTextIndexReaderAbstractBase::SetTempFolder(const char* folder) {
  if (m_xidx) m_xidx->SetTempFolder(folder);
  m_xdix.SetTempFolder(folder);
  AFlatIndexReader::SetTempFolder(folder);
}

int TvkTextIndexReaderAbstractBase::Init(const char* directory, const char* name) {
  if (m_xidx) m_xidx->ReleaseResult();
  delete m_xidx;
  m_xidx = AllocateXidx();
  if (!m_xidx) return -1;
  if (m_wordOffsets.IsOpened()) m_wordOffsets.Close();
  m_dxiPath[0] = 0;

  m_recLen = 16;
  CloseIndex();
  m_noPrefixIndex = false;
  // The set's files stay open between searches.
  UsePool(true);
  m_xidx->UsePool(true);
  m_xdix.UsePool(true);
  // A lookup reads through most of the prefix index: in a few large reads
  // rather than many small ones.
  if (!m_prefixBuffer) m_prefixBuffer.reset(new (std::nothrow) char[kPrefixBuffer]);
  SetStreamBuffer(m_prefixBuffer.get(), kPrefixBuffer);
  try {
    if (AIndexReader::OpenIndex(directory, name) != 0) m_noPrefixIndex = true;
  } catch (char* text) {
    delete[] text;
    m_noPrefixIndex = true;
  } catch (const TvkIndexException&) {
    m_noPrefixIndex = true;
  }

  m_xidx->Init(0);
  m_xidx->SetTempFolder(GetTempFolder());
  int r = 0;
  try {
    r = m_xidx->OpenIndex(directory, name);
  } catch (char* text) {
    delete[] text;
    r = -1;
  } catch (const TvkIndexException&) {
    r = -1;
  }
  if (r != 0) {
    CloseIndex();
    return r;
  }
  m_xdix.CloseIndex();
  m_xdix.ReleaseResult();
  try {
    r = m_xdix.OpenIndex(directory, name);
  } catch (char* text) {
    delete[] text;
    r = -1;
  } catch (const TvkIndexException&) {
    r = -1;
  }
  if (r != 0) {
    CloseIndex();
    m_xidx->CloseIndex();
    return r;
  }
  r = m_xidx->PassHeader() | m_xdix.PassHeader();
  m_xdix.MarkBody();
  if (!m_noPrefixIndex) r |= PassHeader();  // counts the records; a remainder throws
  m_current = -1;
  m_wordCount = -1;
  GenTempFileName("fx", false);
  return r;
}

int TvkTextIndexReaderAbstractBase::ReadNextRec(void* record) {
  if (!record) TVK_INDEX_FAIL();
  if (m_noPrefixIndex || !IsOpen()) return 0;
  unsigned char raw[16];
  if (ReadIndex(raw, 16, 1) != 1) return 0;
  decode_prefix(raw, static_cast<WordHashRecord*>(record));
  return 1;
}

int TvkTextIndexReaderAbstractBase::Compare(const void* a, const void* b) {
  if (!a || !b) TVK_INDEX_FAIL();
  const wchar_t* x = static_cast<const wchar_t*>(a);
  const wchar_t* y = static_cast<const wchar_t*>(b);
  for (int i = 0; i < 4; i++) {
    unsigned cx = static_cast<unsigned>(x[i]), cy = static_cast<unsigned>(y[i]);
    if (cx != cy) return cx < cy ? -1 : 1;
    if (cx == 0) return 0;
  }
  return 0;
}

void TvkTextIndexReaderAbstractBase::RewindWords() { m_xdix.RewindIndex(true); }

// Reads records from where the word list stands while fewer than limitBytes
// were read (no limit when negative): with a plain first character, words
// that sort before it are passed over and the first that sorts after it
// sets *stop.
bool TvkTextIndexReaderAbstractBase::ScanWords(const wchar_t* pattern, long long limitBytes,
                                               TvkWordOffsets* out, TvkProgressControl* progress,
                                               bool* stop) {
  TavorinStringMatchW match(pattern);
  bool narrow = pattern[0] && !TavorinStringMatchW::IsWild(pattern[0]);
  long long read = 0;
  wchar_t word[TVK_XDIX_WORD_MAX + 1];
  while ((limitBytes < 0 || read < limitBytes) && out->size() < TVK_MATCH_MAX) {
    long long at = m_xdix.NextOffset();
    int size = m_xdix.ReadNextWord(word, nullptr, nullptr);
    if (size <= 11) break;
    read += size;
    if (limitBytes < 0 && aborted(progress)) return false;
    if (narrow) {
      int c = TvkCharCompareW(word[0], pattern[0]);
      if (c < 0) continue;
      if (c > 0) {
        *stop = true;
        break;
      }
    }
    if (match.IsMatching(word)) out->push_back(static_cast<uint32_t>(at));
  }
  return true;
}

TvkWordOffsets* TvkTextIndexReaderAbstractBase::GetMatchingWords(const wchar_t* pattern,
                                                                 TvkProgressControl* progress) {
  if (!pattern) TVK_INDEX_FAIL();
  TvkWordOffsets* out = new (std::nothrow) TvkWordOffsets;
  if (!out) return nullptr;
  try {
    // Places of the pattern the four-character prefixes can decide.
    int places = 0, consumed = 0;
    bool usable = !m_noPrefixIndex && IsOpen();
    size_t len = wcslen(pattern);
    for (size_t i = 0; usable && i < len && places <= 3;) {
      wchar_t c = pattern[i];
      if (c == L'*' || c == L'+') {
        if (i == 0) {
          usable = false;
          break;
        }
        places = 4;
        consumed = static_cast<int>(i + 1);
        break;
      }
      if (c == L'[') {
        size_t j = i + 1;
        if (j < len && (pattern[j] == L'!' || pattern[j] == L'^')) j++;
        if (j < len && pattern[j] == L']') j++;
        while (j < len && pattern[j] != L']') j++;
        i = j < len ? j + 1 : len;
      } else if (c == L'\\') {
        i = i + 2 <= len ? i + 2 : len;
      } else {
        i++;
      }
      places++;
      consumed = static_cast<int>(i);
    }
    if (usable && places > 0 && consumed > 0) {
      if (aborted(progress)) {
        delete out;
        return nullptr;
      }
      std::wstring prefixPattern(pattern, static_cast<size_t>(consumed));
      TavorinStringMatchW prefixMatch(prefixPattern.c_str());
      bool narrow = !TavorinStringMatchW::IsWild(pattern[0]);
      // Past the header line, which Init has read already.
      if (!IsHeaderRead() || SeekBody() != 0) RewindIndex(true);
      RewindWords();
      WordHashRecord rec;
      // The prefix records are read many at a time: a lookup passes over
      // most of them.
      unsigned char raw[256 * 16];
      size_t have = 0, next = 0;
      // No read past the last record: one at the end of the file would
      // make the stream forget where it stands.
      uint32_t left = GetRecNum();
      bool compared = false;
      wchar_t lastFirst = 0;
      int lastOrder = 0;
      while (out->size() < TVK_MATCH_MAX) {
        if (next == have) {
          size_t want = left < 256 ? left : 256;
          have = want > 0 ? ReadIndex(raw, 16, want) : 0;
          next = 0;
          if (have == 0) break;
          left -= static_cast<uint32_t>(have);
        }
        const unsigned char* at = raw + 16 * next++;
        // Groups of a first character that sorts before the pattern's are
        // passed over without decoding them.
        if (narrow && compared && lastOrder > 0 && xl_le16(at) == static_cast<unsigned>(lastFirst)) {
          if (aborted(progress)) {
            delete out;
            return nullptr;
          }
          continue;
        }
        decode_prefix(at, &rec);
        wchar_t prefix[5] = {rec.prefix[0], rec.prefix[1], rec.prefix[2], rec.prefix[3], 0};
        int plen = 0;
        while (plen < 4 && prefix[plen]) plen++;
        bool take = !(places <= 3 && plen > places);
        if (take && narrow) {
          // Groups of one first character stand together: compare once per run.
          if (!compared || prefix[0] != lastFirst) {
            lastOrder = TvkCharCompareW(pattern[0], prefix[0]);
            lastFirst = prefix[0];
            compared = true;
          }
          if (lastOrder > 0) take = false;
          if (lastOrder < 0) break;
        }
        if (take && prefixMatch.IsMatching(prefix)) {
          m_xdix.SeekIndex(rec.wordOffset, SEEK_SET);
          bool stop = false;
          ScanWords(pattern, static_cast<long long>(rec.groupLength), out, nullptr, &stop);
        }
        if (aborted(progress)) {
          delete out;
          return nullptr;
        }
      }
      return out;
    }
    if (aborted(progress)) {
      delete out;
      return nullptr;
    }
    if (TavorinStringMatchW::IsPattern(pattern)) {
      RewindWords();
      bool stop = false;
      if (!ScanWords(pattern, -1, out, progress, &stop)) {
        delete out;
        return nullptr;
      }
    } else {
      FindExact(pattern, out);
    }
  } catch (...) {
    delete out;
    throw;
  }
  return out;
}

// Binary search over the word numbers. The collation takes case and some
// accents as equal, so among the words it calls equal the one spelt
// exactly as asked is taken.
bool TvkTextIndexReaderAbstractBase::FindExact(const wchar_t* pattern, TvkWordOffsets* out) {
  int count = OpenDictionary(nullptr, nullptr);
  bool found = false;
  wchar_t word[TVK_XDIX_WORD_MAX + 1];
  uint32_t offset = 0;
  int lo = 0, hi = count - 1, hit = -1;
  while (lo <= hi) {
    int mid = lo + (hi - lo) / 2;
    if (!ReadDictionary(word, nullptr, mid, &offset)) break;
    int c = TvkStringCompareW(word, pattern, -1);
    if (c == 0) {
      hit = mid;
      break;
    }
    if (c < 0) lo = mid + 1;
    else hi = mid - 1;
  }
  if (hit >= 0) {
    int first = hit;
    while (first > 0 && ReadDictionary(word, nullptr, first - 1, &offset) &&
           TvkStringCompareW(word, pattern, -1) == 0)
      first--;
    for (int n = first; n < count; n++) {
      if (!ReadDictionary(word, nullptr, n, &offset)) break;
      if (TvkStringCompareW(word, pattern, -1) != 0) break;
      if (wcscmp(word, pattern) == 0) {
        out->push_back(offset);
        found = true;
        break;
      }
    }
  }
  CloseDictionary(nullptr);
  return found;
}

int TvkTextIndexReaderAbstractBase::UploadWordOccurs(uint32_t offset) {
  if (!m_xidx || !m_xdix.IsOpen()) return 0;
  m_xdix.SeekIndex(offset, SEEK_SET);
  wchar_t word[TVK_XDIX_WORD_MAX + 1];
  uint32_t occOffset = 0, occLength = 0;
  if (m_xdix.ReadNextWord(word, &occOffset, &occLength) <= 11) return 0;
  // A listed word that stands nowhere has no block to load.
  if ((occLength & 0x3FFFFFFFu) == 0) return 0;
  m_xidx->Init(0);
  if (!m_xidx->IsOpen()) return 0;
  int n = m_xidx->Load(occOffset, occLength);
  return n < 0 ? 0 : n;
}

bool TvkTextIndexReaderAbstractBase::WordWithoutOccurs(uint32_t offset) {
  if (!m_xdix.IsOpen()) return false;
  m_xdix.SeekIndex(offset, SEEK_SET);
  wchar_t word[TVK_XDIX_WORD_MAX + 1];
  uint32_t occOffset = 0, occLength = 0;
  if (m_xdix.ReadNextWord(word, &occOffset, &occLength) <= 11) return false;
  return (occLength & 0x3FFFFFFFu) == 0;
}

void TvkTextIndexReaderAbstractBase::DropWordOccurs(TvkWordOffsets* words) {
  delete words;
  m_xdix.CloseIndex();
  m_xdix.ReleaseResult();
  if (m_xidx) m_xidx->ReleaseResult();
  delete m_xidx;
  m_xidx = nullptr;
}

// Opens the word-offset file at path for reading; a built substitute in the
// temporary folder is taken only when it is a regular file of our own.
bool TvkTextIndexReaderAbstractBase::OpenWordOffsets(const char* path, bool mustBeOurs) {
  if (!path || !path[0]) return false;
  struct stat st;
  if (lstat(path, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (mustBeOurs && st.st_uid != geteuid()) return false;
  try {
    m_wordOffsets.OpenA(path, "rb");
  } catch (char* text) {
    delete[] text;
    return false;
  }
  return m_wordOffsets.IsOpened();
}

// Writes one record per word (its .xdix offset and 0) into a fresh file of
// our own beside the temporary name, then puts it in place, so a reader of
// the same set never meets a half-written file.
bool TvkTextIndexReaderAbstractBase::BuildWordOffsets(const wchar_t* pattern, int* first) {
  const char* target = GetTempFileName();
  if (!target || !target[0]) return false;
  std::string work = std::string(target) + "XXXXXX";
  int fd = mkstemp(&work[0]);
  if (fd < 0) return false;
  FILE* f = fdopen(fd, "wb");
  if (!f) {
    close(fd);
    unlink(work.c_str());
    return false;
  }
  bool ok = true;
  int written = 0;
  std::unique_ptr<TavorinStringMatchW> match;
  if (pattern && pattern[0] && first) match.reset(new TavorinStringMatchW(pattern));
  try {
    RewindWords();
    wchar_t word[TVK_XDIX_WORD_MAX + 1];
    for (;;) {
      long long at = m_xdix.NextOffset();
      if (m_xdix.ReadNextWord(word, nullptr, nullptr) <= 11) break;
      unsigned char rec[8] = {0};
      uint32_t o = static_cast<uint32_t>(at);
      for (int i = 0; i < 4; i++) rec[i] = static_cast<unsigned char>(o >> (8 * i));
      if (fwrite(rec, 1, 8, f) != 8) {
        ok = false;
        break;
      }
      if (match && *first < 0 && match->IsMatching(word)) *first = written;
      written++;
    }
  } catch (...) {
    fclose(f);
    unlink(work.c_str());
    throw;
  }
  if (fclose(f) != 0) ok = false;
  if (!ok || rename(work.c_str(), target) != 0) {
    unlink(work.c_str());
    return false;
  }
  return OpenWordOffsets(target, true);
}

int TvkTextIndexReaderAbstractBase::OpenDictionary(const wchar_t* pattern, int* first) {
  bool wantFirst = pattern && pattern[0] && first;
  if (wantFirst) *first = -1;
  if (!m_wordOffsets.IsOpened()) {
    // The real file beside the set; its absence is the usual case of an
    // older set and is no error.
    const char* path = GetPath();
    size_t n = path ? strlen(path) : 0;
    if (n > 5 && !m_dxiPath[0]) {
      char real[4096];
      snprintf(real, sizeof real, "%.*sxdxi", static_cast<int>(n - 4), path);
      struct stat st;
      if (stat(real, &st) == 0 && S_ISREG(st.st_mode)) snprintf(m_dxiPath, sizeof m_dxiPath, "%s", real);
    }
    if (m_dxiPath[0]) OpenWordOffsets(m_dxiPath, false);
    else OpenWordOffsets(GetTempFileName(), true);
  }
  long long matchAt = -1;
  if (m_wordOffsets.IsOpened()) {
    long size = m_wordOffsets.Size();
    m_wordCount = size >= 0 && size / 8 <= 0x7FFFFFFF ? static_cast<int32_t>(size / 8) : -1;
    if (wantFirst) {
      RewindWords();
      TavorinStringMatchW match(pattern);
      wchar_t word[TVK_XDIX_WORD_MAX + 1];
      for (int i = 0;; i++) {
        long long at = m_xdix.NextOffset();
        if (m_xdix.ReadNextWord(word, nullptr, nullptr) <= 11) break;
        if (match.IsMatching(word)) {
          if (i < m_wordCount) {
            *first = i;
            matchAt = at;
          }
          break;
        }
      }
    }
  } else {
    int found = -1;
    if (!BuildWordOffsets(pattern, wantFirst ? &found : nullptr)) {
      m_wordCount = -1;
    } else {
      long size = m_wordOffsets.Size();
      m_wordCount = size >= 0 ? static_cast<int32_t>(size / 8) : -1;
    }
    if (wantFirst && found >= 0 && m_wordCount >= 0) {
      *first = found;
      // The built file names the word's offset.
      unsigned char rec[8];
      if (m_wordOffsets.Seek(static_cast<long>(found) * 8, SEEK_SET) == 0 &&
          m_wordOffsets.Read(rec, 1, 8) == 8)
        matchAt = xl_le32(rec);
    }
  }
  if (wantFirst) {
    if (*first >= 0 && matchAt >= 0) {
      m_xdix.SeekIndex(static_cast<uint32_t>(matchAt), SEEK_SET);
      m_current = *first;
    } else {
      m_current = -1;
    }
  } else if (!pattern || !pattern[0]) {
    RewindWords();
    m_current = 0;
  }
  return m_wordCount;
}

bool TvkTextIndexReaderAbstractBase::ReadDictionary(wchar_t* word, uint32_t* extra, int number,
                                                    uint32_t* offset) {
  if (!word) return false;
  if (m_current < 0) {
    RewindWords();
    m_current = 0;
  }
  if (number < -1) return false;
  if (number >= 0) {
    if (m_wordOffsets.IsOpened() && m_wordCount > 0) {
      if (number >= m_wordCount) return false;
      unsigned char rec[8];
      m_wordOffsets.ClearError();
      if (m_wordOffsets.Seek(static_cast<long>(number) * 8, SEEK_SET) != 0 ||
          m_wordOffsets.Read(rec, 1, 8) != 8)
        return false;
      if (extra) *extra = xl_le32(rec + 4);
      if (number != m_current) m_xdix.SeekIndex(xl_le32(rec), SEEK_SET);
    } else {
      if (m_current > number) {
        RewindWords();
        m_current = 0;
      }
      if (number > m_current && m_xdix.SkipNRec(number - m_current) != 0) {
        m_current = -1;
        return false;
      }
      m_current = number;
    }
  }
  uint32_t at = static_cast<uint32_t>(m_xdix.NextOffset());
  if (m_xdix.ReadNextWord(word, nullptr, nullptr) <= 11) {
    m_current = -1;
    return false;
  }
  if (offset) *offset = at;
  m_current = (number >= 0 ? number : m_current) + 1;
  return true;
}

void TvkTextIndexReaderAbstractBase::CloseDictionary(TvkWordOffsets* words) {
  delete words;
  if (m_xdix.IsOpen()) RewindWords();
  m_current = 0;
  m_wordCount = -1;
  if (m_wordOffsets.IsOpened()) m_wordOffsets.Close();
}
