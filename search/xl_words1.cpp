// Search and topics: word index of the first generation and the code-letter
// helpers (see xl_words1.h). Relies on the platform file and memory layers
// and the shared word-index pieces (wildcard matcher, hit records, external
// sort, polling hook).
#include "search/xl_words1.h"

#include <limits.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/xl_bytes.h"
#include "engine/platform/xl_mem.h"
#include "engine/xl_damage.h"
#include "search/xl_wordchain.h"
#include "search/xl_wordcommon.h"
#include "search/xl_words12_check.h"

namespace {

// CWI-2 capitals with an accent and their small letters.
const unsigned char kCapital[9][2] = {{0x8F, 0xA0}, {0x90, 0x82}, {0x8D, 0xA1}, {0x95, 0xA2}, {0x99, 0x94},
                                      {0xA7, 0x93}, {0x97, 0xA3}, {0x9A, 0x81}, {0x98, 0x96}};

}  // namespace

unsigned char xl_old_lower(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return (unsigned char)(c + 32);
  for (const auto& k : kCapital)
    if (c == k[0]) return k[1];
  return c;
}

int xl_old_letterplace(unsigned char c) {
  static const unsigned char kLatin[26] = {1,  3,  4,  5,  6,  8,  9,  10, 11, 13, 14, 15, 16,
                                           17, 18, 22, 23, 24, 25, 26, 27, 31, 32, 33, 34, 35};
  // á é í ó ö ő ú ü ű
  static const unsigned char kAccent[9][2] = {{0xA0, 2},  {0x82, 7},  {0xA1, 12}, {0xA2, 19}, {0x94, 20},
                                              {0x93, 21}, {0xA3, 28}, {0x81, 29}, {0x96, 30}};
  // Lowering first gives both cases one place. Accented letters take the numbers kLatin leaves
  // free, so 0xA0 gets 2, between a (1) and b (3); 0 means no letter.
  c = xl_old_lower(c);
  if (c >= 'a' && c <= 'z') return kLatin[c - 'a'];
  for (const auto& a : kAccent)
    if (c == a[0]) return a[1];
  return 0;
}

// Upper-case codes come before lower-case ones in ASCII, so the byte order of code words follows
// the places: t is 26 and becomes 'Z', u is 27 and becomes 'a'. This is what lets lookup use
// strcmp.
char xl_old_codeletter(int place) {
  if (place >= 1 && place <= 26) return (char)('A' + place - 1);
  if (place >= 27 && place <= 47) return (char)('a' + place - 27);
  return 0;
}

int xl_old_codevalue(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
  if (c >= 'a' && c <= 'u') return c - 'a' + 27;
  return 0;
}

int xl_old_merge(IO_FILE** files, int n, int mode, int distance, int option, int gen, unsigned char* result,
                 long docs) {
  if (n <= 0) return 0;
  // Mode 1 the next position; mode 2 at most `distance` further (in the
  // second generation only a later position, in the first also anywhere
  // before); mode 3 the same unit (option 1 on later positions); any other
  // mode no test.
  xl_chain c;
  c.distance = distance;
  switch (mode) {
    case 1: c.link = xl_chain::kNext; break;
    case 2: c.link = gen == 1 ? xl_chain::kWithin : xl_chain::kAfterWithin; break;
    case 3: c.link = option == 1 ? xl_chain::kAfter : xl_chain::kAny; break;
    default: c.scope = xl_chain::kAnywhere; break;
  }
  for (int i = 0; i < n; i++)
    if (io_fseek(files[i], 0, SEEK_SET) != 0) return 0;
  int r = xl_chain_merge((size_t)n, [&](size_t i, xl_hitrec* rec) { return xl_hitfile_next(files[i], rec) == 1; },
                         c, result, docs);
  return r == -4 ? 4 : r == -9 ? 9 : 0;
}

namespace {

const long kDixRecord = 32;
const long kWordRoom = 24;      // word bytes of a ".dix" record
const long kOccRecord = 8;
const long kIdxHeader = 16;
const long kReadRecords = 20;   // occurrence records per read
const int kMaxWords = 6;
const long kMaxWordLen = 23;
const long kSortChunk = 4000;
// 250 chunks of 4000 records allow 1,000,000 occurrences per sorted word; more end the search with
// code 7.
const int kSortChunksLimit = 251;   // at most 250 chunks

enum Kind { kExact, kPrefix, kPattern };

// Consecutive records of ".idx", counted in records after the header, not in bytes.
struct Run {
  long first;
  long count;
};

// The handles are opened by search and closed by xl_old_search, whichever way search ends. L is
// the number of leading code letters that choose a cell of ".beg".
struct Index {
  IO_FILE* idx = nullptr;
  IO_FILE* beg = nullptr;
  IO_FILE* dix = nullptr;
  long idxrecords = 0;
  long dixrecords = 0;
  int L = 0;
  long cells = 0;   // 36^L
};

struct Word {
  std::string code;   // code letters and wildcards
  Kind kind = kExact;
  std::vector<Run> runs;
  long count = 0;
  int order = 0;
  char path[IO_NAMELEN + 1] = "";
  IO_FILE* f = nullptr;
};

IO_FILE* open_existing(const char* path) { return io_stat(path) == 0 ? io_fopen(path, "rb", 0) : nullptr; }

// Entry c of ".beg" (a ".dix" record number); -1 when it cannot be read or
// points past the dictionary.
long beg_at(const Index& ix, long c) {
  unsigned char b[4];
  // c may equal cells: the table has one entry more than there are cells, so that entry c + 1 can
  // end the last cell too.
  if (c < 0 || c > ix.cells || io_fseek(ix.beg, c * 4, SEEK_SET) != 0 || io_fread(b, 1, 4, ix.beg) != 4) return -1;
  uint32_t v = xl_le32(b);
  return v > (uint32_t)ix.dixrecords ? -1 : (long)v;
}

// ".dix" records [*a, *b) of the cells [from, to). 0, or 4 damaged.
int cell_records(const Index& ix, long from, long to, long* a, long* b) {
  *a = beg_at(ix, from);
  *b = beg_at(ix, to);
  if (*a < 0 || *b < 0 || *a > *b) return 4;
  return 0;
}

long cell_of(const Index& ix, const char* code, long n) {
  // The first L code letters form a base-36 number, with 0 for missing ones: for L = 2, "B" gives
  // 2*36 + 0 = 72 and "BC" gives 2*36 + 3 = 75.
  long cell = 0;
  for (long i = 0; i < ix.L; i++) cell = cell * 36 + (i < n ? xl_old_codevalue((unsigned char)code[i]) : 0);
  return cell;
}

long power36(int e) {
  long p = 1;
  while (e-- > 0) p *= 36;
  return p;
}

// Reads ".dix" record r. 0, or 8 read failure.
int read_dix(const Index& ix, long r, char* word, Run* run) {
  unsigned char rec[kDixRecord];
  if (io_fseek(ix.dix, r * kDixRecord, SEEK_SET) != 0 || io_fread(rec, 1, (unsigned)kDixRecord, ix.dix) != (unsigned)kDixRecord)
    return 8;
  memcpy(word, rec, (size_t)kWordRoom);
  // The last byte is forced to zero so that string compares stop inside the buffer even when the
  // record fills all 24 bytes. The run is not checked here; lookup applies run_fits before it
  // keeps one.
  word[kWordRoom - 1] = 0;
  run->first = (long)xl_le32(rec + 24);
  run->count = (long)xl_le32(rec + 28);
  return 0;
}

// A run must lie inside the occurrence file.
bool run_fits(const Index& ix, const Run& r) {
  // Subtracting avoids an overflowing sum: with 100 records, first 90 and count 20 fail because 20
  // is more than the 10 left.
  return r.first >= 0 && r.count >= 0 && r.first <= ix.idxrecords && r.count <= ix.idxrecords - r.first;
}

// Looks a word up: its runs and count. 0 found, 1 not found, 4 damaged,
// 8 read failure, 9 aborted.
int lookup(const Index& ix, Word& w) {
  const char* q = w.code.c_str();
  long len = (long)w.code.size();
  char word[kWordRoom];
  Run run;
  if (w.kind == kExact) {
    if (len > kMaxWordLen) return 1;
    long h = cell_of(ix, q, len), a, b;
    if (cell_records(ix, h, h + 1, &a, &b) != 0) return 4;
    for (long r = a; r < b; r++) {
      if (read_dix(ix, r, word, &run) != 0) return 8;
      int c = strcmp(word, q);
      // Words are taken to ascend within a cell, so the first greater one ends the search.
      if (c > 0) break;
      if (c == 0) {
        if (!run_fits(ix, run)) return 4;
        w.runs.push_back(run);
        w.count = run.count;
        return 0;
      }
    }
    return 1;
  }
  if (w.kind == kPrefix) {
    long n = len - 1;
    // "*" alone among several words finds nothing.
    if (n == 0 || n > kMaxWordLen) return 1;
    long a, b;
    Run firstrun{0, 0}, lastrun{0, 0};
    bool any = false;
    // A prefix longer than L shares its single cell with other words, so the words have to be
    // compared to find the first and last that fit.
    if (n > ix.L) {
      long h = cell_of(ix, q, n);
      if (cell_records(ix, h, h + 1, &a, &b) != 0) return 4;
      for (long r = a; r < b; r++) {
        if (read_dix(ix, r, word, &run) != 0) return 8;
        int c = strncmp(word, q, (size_t)n);
        if (c < 0) continue;
        if (c > 0) break;
        if (!any) firstrun = run;
        lastrun = run;
        any = true;
      }
    } else {
      long h = cell_of(ix, q, n);
      // A prefix of at most L letters covers whole cells: for L = 3, "B*" starts at 2*1296 = 2592
      // and spans 36^2 = 1296 cells. No word needs comparing there, so only the first and last
      // records are read.
      if (cell_records(ix, h, h + power36(ix.L - (int)n), &a, &b) != 0) return 4;
      if (a < b) {
        if (read_dix(ix, a, word, &firstrun) != 0 || read_dix(ix, b - 1, word, &lastrun) != 0) return 8;
        any = true;
      }
    }
    if (!any) return 1;
    // One run covers all fitting words, which relies on their occurrences lying in dictionary
    // order in ".idx": {10, 3} and {20, 5} join to first 10 and count 25 - 10 = 15.
    Run whole{firstrun.first, lastrun.first + lastrun.count - firstrun.first};
    if (!run_fits(ix, firstrun) || !run_fits(ix, lastrun) || !run_fits(ix, whole)) return 4;
    w.runs.push_back(whole);
    w.count = whole.count;
    return 0;
  }
  // Pattern: the cells of its literal prefix, every fitting word.
  long lit = (long)strcspn(q, "*?+");
  // A pattern that begins with a wildcard has n = 0 and walks the whole dictionary, hence the poll
  // for each word.
  long n = std::min<long>(lit, ix.L);
  long h = cell_of(ix, q, n), a, b;
  if (cell_records(ix, h, h + power36(ix.L - (int)n), &a, &b) != 0) return 4;
  for (long r = a; r < b; r++) {
    if (read_dix(ix, r, word, &run) != 0) return 8;
    if (Megszakitas()) return 9;
    if (!lumindex3_x_reg(q, word)) continue;
    if (!run_fits(ix, run)) return 4;
    w.runs.push_back(run);
  }
  // The real count is not added up; the largest value sorts patterns to the end, so they are read
  // when allowed is already narrowed.
  w.count = INT_MAX;
  return w.runs.empty() ? 1 : 0;
}

// Reads the occurrence records of the runs of one word; marks the result
// for allowed documents (all when allowed is null) and writes them to the
// word's file when it has one. 0, 4 damaged, 7 temporary file, 8 read
// failure, 9 aborted.
int read_runs(const Index& ix, const Word& w, const unsigned char* allowed, unsigned char* result, long docs,
              long* marked) {
  unsigned char buf[kReadRecords * kOccRecord];
  for (const Run& run : w.runs) {
    for (long at = 0; at < run.count;) {
      long n = std::min(kReadRecords, run.count - at);
      if (io_fseek(ix.idx, kIdxHeader + (run.first + at) * kOccRecord, SEEK_SET) != 0 ||
          io_fread(buf, (unsigned)kOccRecord, (unsigned)n, ix.idx) != (unsigned)n)
        return 8;
      for (long i = 0; i < n; i++) {
        const unsigned char* p = buf + i * kOccRecord;
        xl_hitrec rec;
        rec.doc = xl_le16(p);
        rec.unit = (int32_t)xl_le32(p + 2);
        rec.pos = xl_le16(p + 6);
        // This has to come before doc is used as an index into allowed and result.
        if ((long)rec.doc >= docs) return 4;
        if (!allowed || allowed[rec.doc]) {
          // Marks are only set here, never cleared, and marked counts occurrences, not documents;
          // search just tests it for zero.
          result[rec.doc] = 1;
          (*marked)++;
          if (w.f && xl_hitfile_put(w.f, &rec) != 0) return 7;
        }
        if (Megszakitas()) return 9;
      }
      at += n;
    }
  }
  return 0;
}

// Valid query bytes: letters, the blank and the three wildcards.
bool query_byte(unsigned char c) { return xl_old_letterplace(c) > 0 || c == ' ' || c == '*' || c == '?' || c == '+'; }

// Whatever is acquired stays in ix, words and *allowedp for xl_old_search to release, so the early
// returns need no cleanup. 0 done, 1 no hit, 2 no memory, 3 an index file not opened, 4 damage, 5
// a bad query byte, 6 too many words, 7 a temporary file, 8 a read failure, 9 an abort.
int search(Index& ix, std::vector<Word>& words, unsigned char** allowedp, const char* dicdir,
           const char* idxdir, const char* writedir, const char* name, const char* query, int mode,
           int distance, int option, int keyword, long docs, unsigned char* result) {
  char idxpath[IO_NAMELEN + 1], begpath[IO_NAMELEN + 1], dixpath[IO_NAMELEN + 1];
  snprintf(idxpath, sizeof idxpath, "%s%s.idx", idxdir, name);
  ix.idx = open_existing(idxpath);
  snprintf(begpath, sizeof begpath, "%s%s.beg", dicdir, name);
  ix.beg = open_existing(begpath);
  snprintf(dixpath, sizeof dixpath, "%s%s.dix", dicdir, name);
  ix.dix = open_existing(dixpath);
  if (!ix.idx || !ix.beg || !ix.dix) return 3;
  long begsize = io_filelen(ix.beg), idxsize = io_filelen(ix.idx), dixsize = io_filelen(ix.dix);
  // The size tells L, since a table has 36^L + 1 entries of 4 bytes: (36 + 1) * 4 = 148 for L = 1,
  // (1296 + 1) * 4 = 5188 for L = 2.
  switch (begsize) {
    case 148: ix.L = 1; break;
    case 5188: ix.L = 2; break;
    case 186628: ix.L = 3; break;
    case 6718468: ix.L = 4; break;
    default: xl_damaged(begpath, "a szóindex kezdőtáblájának mérete hibás"); return 4;
  }
  if (!xl_words12_sound({36, ix.L, kDixRecord, kOccRecord, true}, ix.beg, ix.dix, ix.idx, begpath, dixpath, idxpath))
    return 4;
  if (idxsize < kIdxHeader || dixsize < 0) return 4;
  ix.cells = power36(ix.L);
  ix.idxrecords = (idxsize - kIdxHeader) / kOccRecord;
  ix.dixrecords = dixsize / kDixRecord;

  std::string q(query);
  for (char c : q)
    if (!query_byte((unsigned char)c)) return 5;
  // Keyword mode joins the query into one word, so "ab cd" is looked up as "abcd".
  if (keyword) q.erase(std::remove(q.begin(), q.end(), ' '), q.end());
  for (size_t at = 0; at < q.size();) {
    size_t end = q.find(' ', at);
    if (end == std::string::npos) end = q.size();
    if (end > at) {
      if ((int)words.size() == kMaxWords) return 6;
      Word w;
      for (size_t i = at; i < end; i++) {
        unsigned char c = (unsigned char)q[i];
        // Wildcards have place 0 and stay as they are: "Al*" has places 1 and 15 and becomes
        // "AO*".
        int place = xl_old_letterplace(c);
        w.code.push_back(place ? xl_old_codeletter(place) : (char)c);
      }
      w.order = (int)words.size();
      words.push_back(w);
    }
    at = end + 1;
  }
  if (words.empty()) return 1;
  for (Word& w : words) {
    // Only the first wildcard's position matters: in "A*" it is the last character, which makes a
    // prefix, while "A*B*" and "A?" become patterns.
    size_t wild = w.code.find_first_of("*?+");
    if (wild == std::string::npos)
      w.kind = kExact;
    else if (wild == w.code.size() - 1 && w.code[wild] == '*')
      w.kind = kPrefix;
    else
      w.kind = kPattern;
  }
  // This has to come before lookup, which reports a bare "*" as not found.
  if (words.size() == 1 && words[0].code == "*") {
    memset(result, 1, (size_t)docs);
    return 0;
  }
  for (Word& w : words) {
    int r = lookup(ix, w);
    if (r != 0) return r;
  }
  long marked = 0;
  if (words.size() == 1) return read_runs(ix, words[0], nullptr, result, docs, &marked);

  // Only modes 1 to 3 ask for positions; any other mode is satisfied by
  // documents that hold every word.
  bool positions = mode >= 1 && mode <= 3;
  // Pointers into words, so words must not grow from here on. Reading the rarest word first
  // shrinks allowed early and keeps the later temporary files small, while words itself keeps the
  // query order for the merge.
  std::vector<Word*> order;
  for (Word& w : words) order.push_back(&w);
  std::stable_sort(order.begin(), order.end(), [](const Word* a, const Word* b) { return a->count < b->count; });
  unsigned char* allowed = *allowedp = (unsigned char*)io_malloc((size_t)docs);
  if (!allowed) return 2;
  memset(allowed, 1, (size_t)docs);
  for (Word* w : order) {
    if (positions) {
      if (fgvcreatetmpname(w->path, writedir) != 0) {
        w->path[0] = 0;
        return 7;
      }
      if (!(w->f = io_fopen(w->path, "w+b", 0))) return 7;
    }
    marked = 0;
    int r = read_runs(ix, *w, allowed, result, docs, &marked);
    if (r != 0) return r;
    if (marked == 0) return 1;
    // The documents just marked become the filter for the next word. With 4 documents, a first
    // word in 0, 2 and 3 and a second in 1 and 2 leave only document 2. After the loop allowed
    // holds the documents with every word, and result is zero again, as the merge only sets marks.
    memcpy(allowed, result, (size_t)docs);
    memset(result, 0, (size_t)docs);
  }
  if (!positions) {
    memcpy(result, allowed, (size_t)docs);
    return 0;
  }
  std::vector<IO_FILE*> files;
  for (Word& w : words) {
    if (io_fflush(w.f) != 0) return 7;
    // The merge needs ascending documents. An exact word has a single run, taken to be in that
    // order already; a prefix or pattern strings together the runs of several words, so documents
    // can start over. The sort may replace w.f, so the handle is collected only afterwards.
    if (w.kind != kExact) {
      int r = xl_hitfile_sort(&w.f, w.path, writedir, kSortChunk, kSortChunksLimit);
      if (r != 0) return -r;
    }
    files.push_back(w.f);
  }
  return xl_old_merge(files.data(), (int)files.size(), mode, distance, option, 1, result, docs);
}

}  // namespace

int xl_old_search(const char* dicdir, const char* idxdir, const char* writedir, const char* name,
                  const char* query, int mode, int distance, int option, int keyword, long docs,
                  unsigned char* result) {
  // A single-word search only adds marks to result, so the caller has to pass it in zeroed.
  if (!result || docs <= 0 || !query) return 0;
  Index ix;
  std::vector<Word> words;
  unsigned char* allowed = nullptr;
  int c = search(ix, words, &allowed, dicdir ? dicdir : "", idxdir ? idxdir : "", writedir ? writedir : "",
                 name ? name : "", query, mode, distance, option, keyword, docs, result);
  // Runs for every outcome of search. An empty path means that no temporary file was named for the
  // word; an open file is closed before it is removed.
  for (Word& w : words) {
    if (w.f) io_fclose(w.f);
    if (w.path[0]) io_remove(w.path);
  }
  io_free(allowed);
  if (ix.idx) io_fclose(ix.idx);
  if (ix.beg) io_fclose(ix.beg);
  if (ix.dix) io_fclose(ix.dix);
  if (c == 0 || c == 1) {
    if (c == 1) memset(result, 0, (size_t)docs);
    return 0;
  }
  memset(result, 0, (size_t)docs);
  // Failures clear partial marks and map to -12 to -19, for example 3 to -13 and 9 to -19; finding
  // nothing is not a failure and returns 0.
  return -c - 10;
}
