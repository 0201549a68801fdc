// Search and topics: phrase index of the oldest databases (see xl_phrase.h).
// Relies on the platform file and memory layers and the CWI-2 letter helpers
// of the first word-index generation.
#include "search/xl_phrase.h"

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "engine/platform/xl_bytes.h"
#include "engine/platform/xl_io.h"
#include "engine/platform/xl_mem.h"
#include "search/xl_words1.h"

int pindexrecord = 40;

namespace {

const long kEntry = 17;    // occurrence entry of ".idx"
const long kFound = 7;     // found occurrence: match and used flag
const long kDirRecord = 84;
const char kLogo[8] = {'D', 'a', 'l', 'm', 'i', 'r', 'o', 0};

struct State {
  bool init = false;
  char idx[IO_NAMELEN + 1] = "";
  char beg[IO_NAMELEN + 1] = "";
  char dic[IO_NAMELEN + 1] = "";
  char dix[IO_NAMELEN + 1] = "";
  char dir[IO_NAMELEN + 1] = "";
  long bufsize = 0;
  pindex1_match* matches = nullptr;
  long nmatch = 0;
  long next = 0;
  IO_FILE* dirf = nullptr;
  long dirdoc = -1;     // the last ".dir" record read
  long dirtitle = -1;
};
State g;

bool make_name(char* out, const char* dir, const char* name, const char* ext) {
  int n = snprintf(out, IO_NAMELEN + 1, "%s%s%s", dir ? dir : "", name ? name : "", ext);
  return n > 0 && n <= IO_NAMELEN;
}

// Opens an existing file for reading; null when it is not there (without
// asking the user about a file that simply does not exist).
IO_FILE* open_existing(const char* path) { return io_stat(path) == 0 ? io_fopen(path, "rb", 0) : nullptr; }

// A found occurrence as kept in the temporary files.
struct Found {
  pindex1_match m;
  unsigned char used;
};

void put_found(unsigned char* p, const Found& f) {
  p[0] = (unsigned char)(f.m.doc & 0xFF);
  p[1] = (unsigned char)((uint16_t)f.m.doc >> 8);
  p[2] = (unsigned char)(f.m.unit & 0xFF);
  p[3] = (unsigned char)((uint16_t)f.m.unit >> 8);
  p[4] = (unsigned char)(f.m.pos & 0xFF);
  p[5] = (unsigned char)(f.m.pos >> 8);
  p[6] = f.used;
}

Found get_found(const unsigned char* p) {
  Found f;
  f.m.doc = (int16_t)xl_le16(p);
  f.m.unit = (int16_t)xl_le16(p + 2);
  f.m.pos = xl_le16(p + 4);
  f.used = p[6];
  return f;
}

// The occurrence list of one query word in a temporary file.
struct OccFile {
  char path[IO_NAMELEN + 1] = "";
  IO_FILE* f = nullptr;
  long count = 0;
};

void drop(OccFile& o) {
  if (o.f) io_fclose(o.f);
  if (o.path[0]) io_remove(o.path);
  o = OccFile{};
}

// The open files and buffers of one search.
struct Search {
  IO_FILE* idx = nullptr;
  long idxsize = 0;
  IO_FILE* beg = nullptr;
  long begsize = 0;
  const char* tmpdir = "";
  long bufsize = 0;
  // Found occurrences waiting to be written (batches of bufsize / 7).
  std::vector<unsigned char> batch;
  long inbatch = 0;
};

int flush_batch(Search& s, OccFile& o) {
  if (s.inbatch == 0) return 0;
  if (io_fwrite(s.batch.data(), (unsigned)kFound, (unsigned)s.inbatch, o.f) != (unsigned)s.inbatch) return -17;
  s.inbatch = 0;
  return 0;
}

int add_found(Search& s, OccFile& o, const Found& f) {
  put_found(s.batch.data() + s.inbatch * kFound, f);
  o.count++;
  if (++s.inbatch == s.bufsize / kFound) return flush_batch(s, o);
  return 0;
}

// Letter codes of a word; the count of letters (bytes) taken.
long letter_codes(const char* word, std::vector<int>* codes) {
  codes->clear();
  for (const unsigned char* p = (const unsigned char*)word; *p; p++) codes->push_back(xl_old_letterplace(*p));
  return (long)codes->size();
}

long cell_of(const std::vector<int>& codes) {
  long cell = 0;
  const long weight[3] = {1225, 35, 1};
  for (int i = 0; i < 3; i++) {
    int digit = codes[(size_t)i] > 0 ? codes[(size_t)i] - 1 : 0;
    cell += digit * weight[i];
  }
  return cell;
}

// Byte range [*from, *to) of a cell in a cell table over a file of `size`
// bytes. 0, 1 when the table has no such cell, -14 when it is damaged.
int cell_range(IO_FILE* table, long tablesize, long cell, long size, long* from, long* to) {
  long entries = tablesize / 4;
  if (cell >= entries) return 1;
  unsigned char b[8];
  long want = cell + 1 < entries ? 8 : 4;
  if (io_fseek(table, cell * 4, SEEK_SET) != 0 || io_fread(b, 1, (unsigned)want, table) != (unsigned)want)
    return -14;
  *from = (long)xl_le32(b);
  *to = want == 8 ? (long)xl_le32(b + 4) : size;
  if (*from > size || *to > size || *from > *to) return -14;
  return 0;
}

// Direct lookup: every entry of the word's cell with the word's length and
// hash goes to the occurrence file. The count of entries added, or -14.
long search_exactword(Search& s, const char* word, OccFile& o) {
  std::vector<int> codes;
  long len = letter_codes(word, &codes);
  if (len < 3) return 0;
  // The stored hash has 16 bits; the low 16 bits of the sum are compared so
  // that long words are found too.
  unsigned long hash = 0;
  for (long k = 3; k < len; k++) hash += (unsigned long)(k - 3 + 36) * (unsigned long)codes[(size_t)k];
  hash &= 0xFFFFu;
  long from, to;
  int r = cell_range(s.beg, s.begsize, cell_of(codes), s.idxsize, &from, &to);
  if (r != 0) return r < 0 ? r : 0;
  long block = s.bufsize / kEntry;
  std::vector<unsigned char> buf((size_t)(block * kEntry));
  long added = 0;
  for (long at = from; at + kEntry <= to;) {
    long n = (to - at) / kEntry;
    if (n > block) n = block;
    if (io_fseek(s.idx, at, SEEK_SET) != 0 || io_fread(buf.data(), (unsigned)kEntry, (unsigned)n, s.idx) != (unsigned)n)
      return -14;
    for (long i = 0; i < n; i++) {
      const unsigned char* e = buf.data() + i * kEntry;
      if ((long)e[14] != len || xl_le16(e + 15) != hash) continue;
      Found f;
      f.m.doc = (int16_t)xl_le16(e);
      f.m.unit = (int16_t)xl_le16(e + 2);
      f.m.pos = xl_le16(e + 4);
      f.used = 0;
      if (add_found(s, o, f) != 0) return -17;
      added++;
    }
    at += n * kEntry;
  }
  return added;
}

// "?" stands for any one byte; the pattern's length is compared.
bool same_at(const char* pat, size_t plen, const char* word) {
  for (size_t i = 0; i < plen; i++)
    if (pat[i] != '?' && pat[i] != word[i]) return false;
  return true;
}

bool pattern_fits(const char* pat, bool lead, bool trail, const char* word) {
  size_t plen = strlen(pat), wlen = strlen(word);
  if (wlen < plen) return false;
  if (lead && trail) {
    for (size_t i = 0; i + plen <= wlen; i++)
      if (same_at(pat, plen, word + i)) return true;
    return false;
  }
  if (trail) return same_at(pat, plen, word);
  // A leading "*": the word ends with the pattern.
  if (lead) return same_at(pat, plen, word + wlen - plen);
  return wlen == plen && same_at(pat, plen, word);
}

// Expansion through the dictionary: every dictionary word that fits the
// pattern is looked up directly, until one has no occurrence. The count
// added, or a negative code of the direct lookup.
long expand_word(Search& s, const char* word, OccFile& o) {
  size_t wl = strlen(word);
  bool lead = wl > 0 && word[0] == '*';
  bool trail = wl > 1 && word[wl - 1] == '*';
  std::string pat(word + (lead ? 1 : 0), word + wl - (trail ? 1 : 0));
  for (char& c : pat) c = (char)xl_old_lower((unsigned char)c);
  if (pat.size() <= 2) return 0;
  IO_FILE* dic = open_existing(g.dic);
  if (!dic) return 0;
  long dicsize = io_filelen(dic);
  long from = 0, to = dicsize;
  bool ok = dicsize >= 0;
  if (ok && !lead && pat.find('?') > 2) {
    IO_FILE* dix = open_existing(g.dix);
    std::vector<int> codes;
    letter_codes(pat.c_str(), &codes);
    int r = dix ? cell_range(dix, io_filelen(dix), cell_of(codes), dicsize, &from, &to) : -1;
    if (dix) io_fclose(dix);
    ok = r == 0;
  }
  long rec = pindexrecord > 0 ? pindexrecord : 40;
  long block = s.bufsize / rec;
  if (block < 1) ok = false;
  long added = 0;
  std::vector<char> buf(ok ? (size_t)(block * rec) : 0);
  std::vector<char> w((size_t)rec + 1);
  for (long at = from; ok && at + rec <= to;) {
    long n = (to - at) / rec;
    if (n > block) n = block;
    if (io_fseek(dic, at, SEEK_SET) != 0 || io_fread(buf.data(), (unsigned)rec, (unsigned)n, dic) != (unsigned)n)
      break;
    for (long i = 0; i < n; i++) {
      memcpy(w.data(), buf.data() + i * rec, (size_t)rec);
      w[(size_t)rec] = 0;
      for (char* c = w.data(); *c; c++) *c = (char)xl_old_lower((unsigned char)*c);
      if (!pattern_fits(pat.c_str(), lead, trail, w.data())) continue;
      long got = search_exactword(s, w.data(), o);
      if (got < 0) {
        io_fclose(dic);
        return got;
      }
      if (got == 0) {
        io_fclose(dic);
        return added;
      }
      added += got;
    }
    at += n * rec;
  }
  io_fclose(dic);
  return added;
}

// All occurrences of one query word into a new temporary file, rewound.
// The count, or a negative code.
long pindex1_find_all(Search& s, const char* word, OccFile& o) {
  if (fgvcreatetmpname(o.path, s.tmpdir) != 0) {
    o.path[0] = 0;
    return -17;
  }
  o.f = io_fopen(o.path, "w+b", 0);
  if (!o.f) return -17;
  s.inbatch = 0;
  size_t wl = strlen(word);
  bool wild = strchr(word, '?') || (wl > 0 && (word[0] == '*' || word[wl - 1] == '*'));
  long r = wild ? expand_word(s, word, o) : search_exactword(s, word, o);
  if (r < 0) return r;
  if (flush_batch(s, o) != 0 || io_fflush(o.f) != 0 || io_fseek(o.f, 0, SEEK_SET) != 0) return -17;
  return o.count;
}

bool pair_ok(int mode, long offset, const pindex1_match& a, const pindex1_match& b) {
  if (a.doc != b.doc) return false;
  switch (mode) {
    case 1:
      return a.unit == b.unit && (long)b.pos == (long)a.pos + offset;
    case 2:
      return a.unit == b.unit && a.pos < b.pos && (long)b.pos <= (long)a.pos + offset;
    case 3:
      return a.unit == b.unit && a.pos < b.pos;
    default:
      return true;
  }
}

// Reads up to `max` found occurrences; the count read, -17 on failure.
long read_batch(OccFile& o, std::vector<unsigned char>& buf, long max) {
  long pos = io_ftell(o.f);
  if (pos < 0) return -17;
  long left = o.count - pos / kFound;
  long n = left < max ? left : max;
  if (n <= 0) return 0;
  if (io_fread(buf.data(), (unsigned)kFound, (unsigned)n, o.f) != (unsigned)n) return -17;
  return n;
}

// Pairs the occurrences of the first two words into matches.
int pindex1_match_pairs(Search& s, OccFile& a, OccFile& b, int mode, long distance) {
  long batch = s.bufsize / kFound;
  long limit = s.bufsize / 6 - 1;
  std::vector<unsigned char> abuf((size_t)(batch * kFound)), bbuf((size_t)(batch * kFound));
  if (io_fseek(a.f, 0, SEEK_SET) != 0) return -17;
  for (;;) {
    long na = read_batch(a, abuf, batch);
    if (na < 0) return (int)na;
    if (na == 0) return 0;
    std::vector<Found> as((size_t)na);
    for (long i = 0; i < na; i++) as[(size_t)i] = get_found(abuf.data() + i * kFound);
    if (io_fseek(b.f, 0, SEEK_SET) != 0) return -17;
    for (;;) {
      long nb = read_batch(b, bbuf, batch);
      if (nb < 0) return (int)nb;
      if (nb == 0) break;
      for (Found& x : as) {
        if (x.used) continue;
        for (long j = 0; j < nb; j++) {
          if (pair_ok(mode, distance, x.m, get_found(bbuf.data() + j * kFound).m)) {
            x.used = 1;
            break;
          }
        }
      }
    }
    // Matches keep the order of the first word's occurrences.
    for (const Found& x : as) {
      if (!x.used) continue;
      if (g.nmatch >= limit) return -6;
      g.matches[g.nmatch++] = x.m;
    }
  }
}

// Keeps the matches that word k confirms at offset.
int pindex1_reduce_match(Search& s, OccFile& c, int mode, long offset) {
  long batch = s.bufsize / kFound;
  std::vector<unsigned char> cbuf((size_t)(batch * kFound));
  std::vector<char> keep((size_t)g.nmatch, 0);
  if (io_fseek(c.f, 0, SEEK_SET) != 0) return -17;
  for (;;) {
    long nc = read_batch(c, cbuf, batch);
    if (nc < 0) return (int)nc;
    if (nc == 0) break;
    for (long m = 0; m < g.nmatch; m++) {
      if (keep[(size_t)m]) continue;
      for (long j = 0; j < nc; j++) {
        if (pair_ok(mode, offset, g.matches[m], get_found(cbuf.data() + j * kFound).m)) {
          keep[(size_t)m] = 1;
          break;
        }
      }
    }
  }
  long out = 0;
  for (long m = 0; m < g.nmatch; m++)
    if (keep[(size_t)m]) g.matches[out++] = g.matches[m];
  g.nmatch = out;
  return 0;
}

int run(Search& s, const char* first, const char* const* further, int distance, int mode,
        std::vector<OccFile>& files) {
  int words = 1;
  while (further && further[words - 1]) words++;
  if (words > 1 && (mode < 1 || mode > 4)) return -5;
  s.idx = open_existing(g.idx);
  if (!s.idx) return -1;
  s.beg = open_existing(g.beg);
  if (!s.beg) return -1;
  s.idxsize = io_filelen(s.idx);
  s.begsize = io_filelen(s.beg);
  if (s.idxsize < 0 || s.begsize < 0) return -14;
  s.batch.assign((size_t)(s.bufsize / kFound * kFound), 0);
  files.resize(2);
  long n = pindex1_find_all(s, first, files[0]);
  if (n <= 0) return (int)n;
  if (words == 1) {
    if (n >= s.bufsize / kFound) return -6;
    std::vector<unsigned char> buf((size_t)(n * kFound));
    if (io_fread(buf.data(), (unsigned)kFound, (unsigned)n, files[0].f) != (unsigned)n) return -17;
    for (long i = 0; i < n; i++) g.matches[i] = get_found(buf.data() + i * kFound).m;
    g.nmatch = n;
    return (int)n;
  }
  long step = mode == 1 ? 1 : distance;
  n = pindex1_find_all(s, further[0], files[1]);
  if (n <= 0) return (int)n;
  int r = pindex1_match_pairs(s, files[0], files[1], mode, step);
  if (r != 0) return r;
  drop(files[1]);
  for (int k = 2; k < words && g.nmatch > 0; k++) {
    n = pindex1_find_all(s, further[k - 1], files[1]);
    if (n < 0) return (int)n;
    if (n == 0) {
      g.nmatch = 0;
    } else {
      r = pindex1_reduce_match(s, files[1], mode, (long)k * step);
      if (r != 0) return r;
    }
    drop(files[1]);
  }
  return (int)g.nmatch;
}

}  // namespace

int pindex1_set_names(const char* idxdir, const char* name) {
  if (!make_name(g.idx, idxdir, name, ".idx")) g.idx[0] = 0;
  pindexrecord = 40;
  IO_FILE* f = open_existing(g.idx);
  if (f) {
    unsigned char head[16];
    // A zero record size could never step through the dictionary.
    if (io_fread(head, 1, 16, f) == 16 && memcmp(head, kLogo, 8) == 0 && head[8] != 0) pindexrecord = head[8];
    io_fclose(f);
  }
  return 0;
}

int pindex1_record() { return pindexrecord; }

int pindex1_init_search(const char* idxdir, const char* dicdir, const char* writedir, const char* name,
                        int bufsize) {
  pindex1_end_search();
  (void)writedir;
  if (bufsize < 256) return -2;
  g.matches = (pindex1_match*)io_malloc((size_t)(bufsize / 6) * sizeof(pindex1_match));
  if (!g.matches) return -2;
  pindex1_set_names(idxdir, name);
  if (!make_name(g.beg, dicdir, name, ".beg") || !make_name(g.dic, dicdir, name, ".dic") ||
      !make_name(g.dix, dicdir, name, ".dix") || !make_name(g.dir, dicdir, name, ".dir") || !g.idx[0]) {
    pindex1_end_search();
    return -2;
  }
  g.bufsize = bufsize;
  g.init = true;
  return 0;
}

int pindex1_begin_search(const char* first, const char* const* further, int distance, int mode,
                         const char* writedir) {
  if (!g.init) return -4;
  g.nmatch = 0;
  g.next = 0;
  if (!first) return 0;
  Search s;
  s.tmpdir = writedir ? writedir : "";
  s.bufsize = g.bufsize;
  std::vector<OccFile> files;
  int r = run(s, first, further, distance, mode, files);
  for (OccFile& o : files) drop(o);
  if (s.idx) io_fclose(s.idx);
  if (s.beg) io_fclose(s.beg);
  if (r < 0) g.nmatch = 0;
  return r;
}

const pindex1_match* pindex1_next_match() {
  if (!g.init || g.next >= g.nmatch) return nullptr;
  return &g.matches[g.next++];
}

long pindex1_decode_fileno(long doc) {
  if (!g.init || doc < 0) return -1;
  if (doc == g.dirdoc) return g.dirtitle;
  if (!g.dirf) g.dirf = open_existing(g.dir);
  if (!g.dirf) return -1;
  unsigned char rec[kDirRecord];
  long len = io_filelen(g.dirf);
  if (len < 0 || doc >= len / kDirRecord) return -1;
  if (io_fseek(g.dirf, doc * kDirRecord, SEEK_SET) != 0 ||
      io_fread(rec, 1, (unsigned)kDirRecord, g.dirf) != (unsigned)kDirRecord)
    return -1;
  g.dirdoc = doc;
  g.dirtitle = (long)(int32_t)xl_le32(rec + 68);
  return g.dirtitle;
}

void pindex1_end_search() {
  io_free(g.matches);
  if (g.dirf) io_fclose(g.dirf);
  g = State{};
}
