// Search and topics: word index of the second generation (see xl_words2.h).
// Relies on the platform file and memory layers, the code letters and merge
// of the first generation and the shared word-index pieces.
#include "search/xl_words2.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/xl_bytes.h"
#include "engine/platform/xl_io.h"
#include "engine/platform/xl_mem.h"
#include "engine/xl_damage.h"
#include "search/xl_wordcommon.h"
#include "search/xl_words12_check.h"
#include "search/xl_words1.h"

namespace {

const long kIdxHeader = 16;
const long kOccRecord = 6;
const long kReadRecords = 682;   // a 4,096-byte read
const int kMaxWords = 8;
const long kSortChunk = 2500;
const int kSortChunksLimit = 300;   // at most 299 chunks

// A stretch of occurrence records in ".idx", counted in records after the header, not in bytes.
struct Run {
  long first;
  long count;
};

// State of one query's index. `search` opens the files and fills in the sizes; `xl_new_search`
// closes whatever was opened.
struct Index {
  IO_FILE* idx = nullptr;
  IO_FILE* beg = nullptr;
  IO_FILE* dix = nullptr;
  long idxrecords = 0;
  long dixrecords = 0;
  long dixrecord = 32;   // 128 for subject keywords
  int L = 0;
  long cells = 1;        // 48^L
};

// One query word in code letters. `exact` means no wildcard; `pattern` means a wildcard other than
// a single closing "*". A non-empty `path` is a temporary file that `xl_new_search` must remove.
struct Word {
  std::string code;
  bool exact = true;
  bool pattern = false;
  std::vector<Run> runs;
  long total = 0;
  char path[IO_NAMELEN + 1] = "";
  IO_FILE* f = nullptr;
};

IO_FILE* open_existing(const char* path) { return io_stat(path) == 0 ? io_fopen(path, "rb", 0) : nullptr; }

// Code letter of a query byte, the byte itself for a blank or a wildcard,
// and a blank for anything else.
char code_of(unsigned char c) {
  // Digits, the section sign and "/" follow the 35 letters: "0" gets place 36 and so code letter
  // "j", "/" gets 47 and "u".
  int place = xl_old_letterplace(c);
  if (c >= '0' && c <= '9') place = 36 + (c - '0');
  if (c == 0x15) place = 46;
  if (c == '/') place = 47;
  if (place) return xl_old_codeletter(place);
  if (c == '*' || c == '?' || c == '+') return (char)c;
  return ' ';
}

// Scans the dictionary for one word: its runs and total. 0, 4 damaged,
// 8 read failure, 9 aborted.
int scan_word(const Index& ix, Word& w) {
  const char* q = w.code.c_str();
  // Only the letters before the first wildcard can choose a cell, and at most L of them; missing
  // places count as 0, which is the lowest cell with that beginning. For "AB*" and L = 3 the cell
  // is (1 * 48 + 2) * 48 + 0 = 2400.
  long lit = (long)strcspn(q, "*?+");
  long p = std::min<long>(lit, ix.L);
  long cell = 0;
  for (long i = 0; i < ix.L; i++) cell = cell * 48 + (i < p ? xl_old_codevalue((unsigned char)q[i]) : 0);
  unsigned char b[4];
  if (io_fseek(ix.beg, cell * 4, SEEK_SET) != 0 || io_fread(b, 1, 4, ix.beg) != 4) return 8;
  long r = (long)xl_le32(b);
  if (r > ix.dixrecords) return 4;
  std::vector<unsigned char> rec((size_t)ix.dixrecord);
  std::vector<char> word((size_t)ix.dixrecord - 7);
  bool found = false;
  for (; r < ix.dixrecords; r++) {
    if (io_fseek(ix.dix, r * ix.dixrecord, SEEK_SET) != 0 ||
        io_fread(rec.data(), 1, (unsigned)ix.dixrecord, ix.dix) != (unsigned)ix.dixrecord)
      return 8;
    long room = ix.dixrecord - 8;
    memcpy(word.data(), rec.data(), (size_t)room);
    word[(size_t)room] = 0;
    // The last byte of the word room is not part of the word, so it is cleared before comparing.
    word[(size_t)room - 1] = 0;
    // The dictionary is sorted, so the first word beyond the literal beginning ends the scan. When
    // the query starts with a wildcard, p is 0, nothing compares greater and the whole dictionary
    // is read.
    if (strncmp(word.data(), q, (size_t)p) > 0) break;
    if (Megszakitas()) return 9;
    if (lumindex3_x_reg(q, word.data())) {
      Run run{(long)xl_le32(rec.data() + room), (long)xl_le32(rec.data() + room + 4)};
      // Written as a subtraction so that first + count need not be formed.
      if (run.first > ix.idxrecords || run.count > ix.idxrecords - run.first) return 4;
      w.runs.push_back(run);
      w.total += run.count;
      found = true;
    } else if (found && !w.pattern) {
      break;
    }
  }
  return 0;
}

// Reads the occurrence records of a word's runs; marks allowed documents
// and writes their records to the word's file when it has one.
int read_runs(const Index& ix, const Word& w, const unsigned char* allowed, unsigned char* result, long docs) {
  std::vector<unsigned char> buf((size_t)(kReadRecords * kOccRecord));
  for (const Run& run : w.runs) {
    for (long at = 0; at < run.count;) {
      long n = std::min(kReadRecords, run.count - at);
      if (io_fseek(ix.idx, kIdxHeader + (run.first + at) * kOccRecord, SEEK_SET) != 0 ||
          io_fread(buf.data(), (unsigned)kOccRecord, (unsigned)n, ix.idx) != (unsigned)n)
        return 8;
      for (long i = 0; i < n; i++) {
        const unsigned char* p = buf.data() + i * kOccRecord;
        xl_hitrec rec;
        rec.doc = xl_le16(p);
        rec.unit = xl_le16(p + 2);
        rec.pos = xl_le16(p + 4);
        // Must come before the document number is used as an index into `allowed` and `result`.
        if ((long)rec.doc >= docs) return 4;
        if (allowed[rec.doc]) {
          result[rec.doc] = 1;
          if (w.f && xl_hitfile_put(w.f, &rec) != 0) return 7;
        }
        if (Megszakitas()) return 9;
      }
      at += n;
    }
  }
  return 0;
}

// Runs the query and returns 0 for done, 1 for no hit, or 2 to 9 for a failure. It returns early
// in many places and frees nothing itself: files, paths and the `allowed` table stay in the
// caller's objects for `xl_new_search` to release.
int search(Index& ix, std::vector<Word>& words, unsigned char** allowedp, const char* dicdir, const char* idxdir,
           const char* writedir, const char* name, const char* query, int mode, int distance, int option,
           int keyword, long docs, unsigned char* result) {
  std::string q;
  for (const unsigned char* c = (const unsigned char*)query; *c; c++) q.push_back(code_of(*c));
  // Separators have already become blanks in `code_of`, so they vanish here too and the query
  // becomes a single word.
  if (keyword) q.erase(std::remove(q.begin(), q.end(), ' '), q.end());
  char idxpath[IO_NAMELEN + 1], begpath[IO_NAMELEN + 1], dixpath[IO_NAMELEN + 1];
  snprintf(begpath, sizeof begpath, "%s%s.beg", dicdir, name);
  ix.beg = open_existing(begpath);
  snprintf(dixpath, sizeof dixpath, "%s%s.dix", dicdir, name);
  ix.dix = open_existing(dixpath);
  snprintf(idxpath, sizeof idxpath, "%s%s.idx", idxdir, name);
  ix.idx = open_existing(idxpath);
  if (!ix.idx || !ix.beg || !ix.dix) return 3;
  long begsize = io_filelen(ix.beg), idxsize = io_filelen(ix.idx), dixsize = io_filelen(ix.dix);
  // The size gives the prefix length, being (48^L + 1) * 4: for L = 1 that is 49 * 4 = 196.
  switch (begsize) {
    case 8: ix.L = 0; break;
    case 196: ix.L = 1; break;
    case 9220: ix.L = 2; break;
    case 442372: ix.L = 3; break;
    case 21233668: ix.L = 4; break;
    default: xl_damaged(begpath, "a szóindex kezdőtáblájának mérete hibás"); return 4;
  }
  ix.dixrecord = keyword ? 128 : 32;
  if (!xl_words12_sound({48, ix.L, ix.dixrecord, kOccRecord, false}, ix.beg, ix.dix, ix.idx, begpath, dixpath, idxpath))
    return 4;
  if (idxsize < kIdxHeader || dixsize < 0) return 4;
  for (int i = 0; i < ix.L; i++) ix.cells *= 48;
  ix.idxrecords = (idxsize - kIdxHeader) / kOccRecord;
  ix.dixrecords = dixsize / ix.dixrecord;

  for (size_t at = 0; at < q.size() && (int)words.size() < kMaxWords;) {
    size_t end = q.find(' ', at);
    if (end == std::string::npos) end = q.size();
    if (end > at) {
      Word w;
      w.code = q.substr(at, end - at);
      size_t wild = w.code.find_first_of("*?+");
      w.exact = wild == std::string::npos;
      // "AB*" is no pattern, "A*B" and "AB?" are.
      w.pattern = !w.exact && !(wild == w.code.size() - 1 && w.code[wild] == '*');
      words.push_back(w);
    }
    at = end + 1;
  }
  if (words.empty()) return 1;
  for (Word& w : words) {
    int r = scan_word(ix, w);
    if (r != 0) return r;
    // Every word must occur, so one word without occurrences settles the query before any
    // occurrence is read.
    if (w.total == 0) return 1;
  }
  // Only modes 1 to 3 ask for positions; any other mode is satisfied by
  // documents that hold every word.
  bool positions = words.size() > 1 && mode >= 1 && mode <= 3;
  std::vector<Word*> order;
  for (Word& w : words) order.push_back(&w);
  // The rarest word goes first, so `allowed` shrinks early and later words write fewer records.
  // The pointers stay valid only while `words` does not grow.
  std::stable_sort(order.begin(), order.end(), [](const Word* a, const Word* b) { return a->total < b->total; });
  unsigned char* allowed = *allowedp = (unsigned char*)io_malloc((size_t)docs);
  if (!allowed) return 2;
  memset(allowed, 1, (size_t)docs);
  for (Word* w : order) {
    if (positions) {
      // On failure the path is emptied, so the cleanup does not try to remove it.
      if (fgvcreatetmpname(w->path, writedir) != 0) {
        w->path[0] = 0;
        return 7;
      }
      if (!(w->f = io_fopen(w->path, "w+b", 0))) return 7;
    }
    int r = read_runs(ix, *w, allowed, result, docs);
    if (r != 0) return r;
    // After each word `allowed` marks the documents holding all words so far, and `result` is
    // cleared for the next. If the first word is in 3, 5 and 8 and the second in 5, 8 and 9, then
    // 5 and 8 remain.
    memcpy(allowed, result, (size_t)docs);
    memset(result, 0, (size_t)docs);
  }
  // The loop left `result` cleared, so the answer is copied back from `allowed`.
  if (!positions) {
    memcpy(result, allowed, (size_t)docs);
    return 0;
  }
  std::vector<IO_FILE*> files;
  // The files are gathered in query order, not in order of frequency, because the merge tests
  // consecutive words of the query. A word with a wildcard may have brought several runs, so its
  // records are sorted first.
  for (Word& w : words) {
    if (io_fflush(w.f) != 0) return 7;
    if (!w.exact) {
      int r = xl_hitfile_sort(&w.f, w.path, writedir, kSortChunk, kSortChunksLimit);
      if (r != 0) return -r;
    }
    files.push_back(w.f);
  }
  return xl_old_merge(files.data(), (int)files.size(), mode, distance, option, 2, result, docs);
}

}  // namespace

// Checks the arguments, calls `search` and then releases everything, whatever the outcome. A null
// result or query, or no documents, gives 0 at once.
int xl_new_search(const char* dicdir, const char* idxdir, const char* writedir, const char* name,
                  const char* query, int mode, int distance, int option, int keyword, long docs,
                  unsigned char* result, const char*) {
  if (!result || docs <= 0 || !query) return 0;
  Index ix;
  std::vector<Word> words;
  unsigned char* allowed = nullptr;
  int c = search(ix, words, &allowed, dicdir ? dicdir : "", idxdir ? idxdir : "", writedir ? writedir : "",
                 name ? name : "", query, mode, distance, option, keyword, docs, result);
  for (Word& w : words) {
    if (w.f) io_fclose(w.f);
    if (w.path[0]) io_remove(w.path);
  }
  io_free(allowed);
  if (ix.idx) io_fclose(ix.idx);
  if (ix.beg) io_fclose(ix.beg);
  if (ix.dix) io_fclose(ix.dix);
  // A failure may leave documents marked halfway through, so the marks are cleared.
  if (c != 0) memset(result, 0, (size_t)docs);
  // Code 1, no hit, is reported as 0; failures are shifted, so 4 becomes -14.
  return c == 0 || c == 1 ? 0 : -c - 10;
}
