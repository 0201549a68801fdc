// Search and topics: shared pieces of the older word indexes (see
// xl_wordcommon.h). Relies on the platform file and memory layers.
#include "search/xl_wordcommon.h"

#include <stdio.h>
#include <string.h>

#include <vector>

#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_mem.h"

// Each switch acts on the value 1 alone. The counter is shared by every loop that calls
// Megszakitas, so nested loops add to one count.
int indexwaitfv = 0;
int indexbreakfv = 0;
int Megszakitas_count = 0;

int Megszakitas_poll() {
  // The reset gives the next 4096 calls a free pass; without it each later call would land here.
  // An abort is not remembered, so the loop that receives the non-zero answer has to pass it up.
  Megszakitas_count = 0;
  if (indexwaitfv == 1) xl_waitfv(0, 0, 0);
  if (indexbreakfv == 1) return xl_breakfv();
  return 0;
}

int xl_word_haswild(const char* word) {
  return word && strpbrk(word, "*?+") != nullptr;
}

// A table walk over the pattern: reach[j] says the first j bytes of the word
// are covered so far. Runs of wildcards widen the reach by their least and
// greatest length, so no pattern costs more than pattern x word steps.
int lumindex3_x_reg(const char* pattern, const char* word) {
  // A null argument is no match. For pattern "a?*" and word "abc", "a" leaves reach[1] set; the
  // run "?*" has least 1 and no upper limit, so it sets 2 and 3, and reach[3] means a match. The
  // word "a" fails because the run needs one more byte.
  if (!pattern || !word) return 0;
  size_t n = strlen(word);
  std::vector<char> reach(n + 1, 0), next(n + 1, 0);
  reach[0] = 1;
  const char* p = pattern;
  while (*p) {
    if (*p == '*' || *p == '?' || *p == '+') {
      size_t least = 0, most = 0;
      bool star = false;
      while (*p == '*' || *p == '?' || *p == '+') {
        if (*p == '*') star = true;
        if (*p == '?') least++, most++;
        if (*p == '+') most++;
        p++;
      }
      std::fill(next.begin(), next.end(), 0);
      for (size_t j = 0; j <= n; j++) {
        if (!reach[j]) continue;
        // next has n + 1 entries, so the end is cut to n; when j + least lies past it, nothing is
        // marked.
        size_t hi = star ? n : (j + most < n ? j + most : n);
        for (size_t k = j + least; k <= hi; k++) next[k] = 1;
      }
    } else {
      std::fill(next.begin(), next.end(), 0);
      for (size_t j = 0; j < n; j++)
        if (reach[j] && word[j] == *p) next[j + 1] = 1;
      p++;
    }
    reach.swap(next);
  }
  return reach[n] ? 1 : 0;
}

int xl_hitrec_cmp(const xl_hitrec* a, const xl_hitrec* b) {
  // Comparing instead of subtracting keeps the unsigned doc and pos from wrapping; a negative unit
  // sorts before 0.
  if (a->doc != b->doc) return a->doc < b->doc ? -1 : 1;
  if (a->unit != b->unit) return a->unit < b->unit ? -1 : 1;
  if (a->pos != b->pos) return a->pos < b->pos ? -1 : 1;
  return 0;
}

int xl_hitfile_next(IO_FILE* f, xl_hitrec* r) {
  return io_fread(r, sizeof *r, 1, f) == 1 ? 1 : 0;
}

int xl_hitfile_put(IO_FILE* f, const xl_hitrec* r) {
  return io_fwrite(r, sizeof *r, 1, f) == 1 ? 0 : -1;
}

namespace {

// Recursive partition sort of one chunk; polls the hook once per call.
int partition_sort(xl_hitrec* a, long lo, long hi) {
  while (lo < hi) {
    if (Megszakitas()) return -9;
    // The pivot is a copy because the swaps may move the record it came from. After the loop lo..j
    // holds nothing greater and i..hi nothing smaller: {3, 1, 2} with pivot 1 becomes {1, 3, 2}
    // with j = 0 and i = 1.
    xl_hitrec pivot = a[lo + (hi - lo) / 2];
    long i = lo, j = hi;
    while (i <= j) {
      while (xl_hitrec_cmp(&a[i], &pivot) < 0) i++;
      while (xl_hitrec_cmp(&a[j], &pivot) > 0) j--;
      if (i <= j) {
        xl_hitrec t = a[i];
        a[i] = a[j];
        a[j] = t;
        i++;
        j--;
      }
    }
    // Recurse into the smaller side so the depth stays logarithmic.
    if (j - lo < hi - i) {
      if (partition_sort(a, lo, j) != 0) return -9;
      lo = i;
    } else {
      if (partition_sort(a, i, hi) != 0) return -9;
      hi = j;
    }
  }
  return 0;
}

}  // namespace

int xl_hitrec_sort(xl_hitrec* a, long n) { return n > 1 ? partition_sort(a, 0, n - 1) : 0; }

namespace {

// buf is a slice of the one sort buffer, not an allocation of its own. A chunk is used up when at
// equals fill and next equals end.
struct ChunkReader {
  long next;    // index of the next record still in the file
  long end;     // index after the chunk's last record
  long fill;    // records in buf
  long at;      // next record in buf
  xl_hitrec* buf;
};

}  // namespace

int xl_hitfile_sort(IO_FILE** fp, char* path, const char* tmpdir, long chunk, int maxchunks) {
  IO_FILE* f = *fp;
  long len = io_filelen(f);
  if (len < 0 || chunk <= 0) return -7;
  long total = len / (long)sizeof(xl_hitrec);
  // Rounds up: 9000 records in chunks of 4000 make 3, the last one short. An empty file makes 0
  // and goes straight to the final rewind.
  long chunks = (total + chunk - 1) / chunk;
  if (chunks >= maxchunks) return -7;
  xl_hitrec* buf = (xl_hitrec*)io_malloc((size_t)chunk * sizeof(xl_hitrec));
  if (!buf) return -2;
  int rc = 0;
  for (long c = 0; c < chunks && rc == 0; c++) {
    long first = c * chunk;
    long n = total - first < chunk ? total - first : chunk;
    long off = first * (long)sizeof(xl_hitrec);
    if (io_fseek(f, off, SEEK_SET) != 0 || io_fread(buf, sizeof(xl_hitrec), (unsigned)n, f) != (unsigned)n) {
      rc = -7;
      break;
    }
    rc = partition_sort(buf, 0, n - 1);
    if (rc != 0) break;
    if (io_fseek(f, off, SEEK_SET) != 0 || io_fwrite(buf, sizeof(xl_hitrec), (unsigned)n, f) != (unsigned)n)
      rc = -7;
  }
  if (rc == 0 && chunks > 1) {
    char outpath[IO_NAMELEN + 1];
    IO_FILE* out = nullptr;
    if (fgvcreatetmpname(outpath, tmpdir) != 0 || !(out = io_fopen(outpath, "w+b", 0))) {
      rc = -7;
    } else {
      std::vector<ChunkReader> rd((size_t)chunks);
      long share = chunk / chunks;
      if (share < 1) share = 1;
      for (long c = 0; c < chunks; c++) {
        rd[(size_t)c].next = c * chunk;
        rd[(size_t)c].end = (c + 1) * chunk < total ? (c + 1) * chunk : total;
        rd[(size_t)c].fill = rd[(size_t)c].at = 0;
        rd[(size_t)c].buf = buf + c * share;
      }
      for (;;) {
        // Each round refills the readers that ran empty, then takes the smallest head; on a tie
        // the earlier chunk wins. best stays -1 once every chunk is used up. The seek before a
        // refill is needed because all readers share one file position.
        long best = -1;
        for (long c = 0; c < chunks && rc == 0; c++) {
          ChunkReader& r = rd[(size_t)c];
          if (r.at == r.fill && r.next < r.end) {
            long n = r.end - r.next < share ? r.end - r.next : share;
            if (io_fseek(f, r.next * (long)sizeof(xl_hitrec), SEEK_SET) != 0 ||
                io_fread(r.buf, sizeof(xl_hitrec), (unsigned)n, f) != (unsigned)n) {
              rc = -7;
              break;
            }
            r.next += n;
            r.fill = n;
            r.at = 0;
          }
          if (r.at < r.fill &&
              (best < 0 || xl_hitrec_cmp(&r.buf[r.at], &rd[(size_t)best].buf[rd[(size_t)best].at]) < 0))
            best = c;
        }
        if (rc != 0 || best < 0) break;
        if (Megszakitas()) {
          rc = -9;
          break;
        }
        ChunkReader& b = rd[(size_t)best];
        if (xl_hitfile_put(out, &b.buf[b.at]) != 0) {
          rc = -7;
          break;
        }
        b.at++;
      }
      // The flush comes before the old file is removed, so a late write failure still leaves the
      // caller its own file, with the records sorted per chunk only.
      if (rc == 0 && io_fflush(out) != 0) rc = -7;
      if (rc == 0) {
        io_fclose(f);
        io_remove(path);
        *fp = out;
        // The caller's path buffer needs room for IO_NAMELEN + 1 bytes, as the new name may be
        // longer than the old one.
        strcpy(path, outpath);
        f = out;
      } else {
        io_fclose(out);
        io_remove(outpath);
      }
    }
  }
  io_free(buf);
  if (rc == 0 && io_fseek(f, 0, SEEK_SET) != 0) rc = -7;
  return rc;
}
