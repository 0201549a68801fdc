// Document engine: title-index selections by gazette or journal issue; see
// xl_gazette.h. Relies on the engine state, the catalogue, the file names,
// the record readers, the bit vectors, the record cache and the platform layer.
#include "engine/xl_gazette.h"

#include <stdio.h>
#include <string.h>

#include "engine/platform/xl_io.h"
#include "engine/platform/xl_mem.h"
#include "engine/xl_cache.h"
#include "engine/xl_catalog.h"
#include "engine/xl_fnames.h"
#include "engine/xl_open.h"
#include "engine/xl_records.h"
#include "engine/xl_state.h"

namespace {

// Lines are read whole up to 1,023 bytes (a longer one is cut and its rest
// skipped); a label keeps 63 characters.
enum { kLabelLen = 63, kLineRoom = 1024 };

bool join(char* out, const char* a, const char* b, const char* c) {
  int n = snprintf(out, XL_PATHMAX + 1, "%s%s%s", a, b, c);
  return n >= 0 && n <= XL_PATHMAX;
}

IO_FILE* open_existing(const char* path) { return io_fopen_existing(path, "rb"); }

// Reads one line into buf (room bytes). A longer line is cut and its rest
// skipped, so that the rest is never taken for a line of its own.
char* read_line(char* buf, int room, IO_FILE* f) {
  if (!io_fgets(buf, room, f)) return nullptr;
  size_t n = strlen(buf);
  if (n + 1 == (size_t)room && buf[n - 1] != '\n') {
    int c;
    while ((c = io_fgetc(f)) != EOF && c != '\n') {
    }
  }
  return buf;
}

// The title list's bit file path; false for another kind of list.
bool bitpath(int list, liststru** l, char* path) {
  *l = xl_list_rec(list);
  if (!*l || (*l)->kind != XL_LIST_CIMMUT || NUM_BYTE <= 0) return false;
  return (*l)->work[XL_WF_BIT][0] && join(path, WRITEPATH, (*l)->work[XL_WF_BIT], "");
}

// The bits of titles below the bit buffer and the list's title count.
long title_limit(const liststru* l) { return l->cimmutcount < NUM_BITS ? l->cimmutcount : NUM_BITS; }

long count_bits(const unsigned char* bits) {
  long n = 0;
  for (long k = 0; k < NUM_BYTE; k++) n += xl_bit_T(bits[k]);
  return n;
}

// Common end: write the bits, drop the list's cached lines, make the list
// current again when it was. 0 or `fail`.
int finish(int list, bool wascurrent, const char* path, unsigned char* bits, bool ok, long* out,
           int fail) {
  if (ok) ok = io_scratch_write(path, bits, (unsigned long)NUM_BYTE) == 0;
  if (ok && out) *out = count_bits(bits);
  io_free(bits);
  xl_cache_del(list);
  if (wascurrent && xl_list_select2(list) != 0) ok = false;
  return ok ? 0 : fail;
}

int kiadvany_new(int list, int pub, int year, const char* text, long size, long* out, int exact) {
  if (out) *out = 0;
  liststru* l;
  char bit[XL_PATHMAX + 1];
  if (!bitpath(list, &l, bit)) return -1;
  bool wascurrent = xl_MT == list;
  if (xl_list_select2(-1) != 0) return -1;
  unsigned char* bits = (unsigned char*)io_calloc(1, (size_t)NUM_BYTE);
  void* scratch = io_malloc(size > 0 ? (size_t)size : 1);
  bool ok = bits && scratch;
  io_free(scratch);
  // Empty first, so that a failure leaves no title selected.
  if (ok) ok = io_scratch_write(bit, bits, (unsigned long)NUM_BYTE) == 0;
  long from = 0, to = 0;
  char suffix[kLabelLen + 1] = "";
  if (ok && !exact) ok = xl_kzl_issue(text ? text : "", &from, &to, suffix) == 0;

  char dir[XL_PATHMAX + 1], name[64], beg[XL_PATHMAX + 1], idx[XL_PATHMAX + 1];
  hl_strncpy(dir, xl_dbase_cimdir(l->dbase), XL_PATHMAX);
  if (ok) ok = join(beg, dir, xl_dbase_kzlszbegname(l->dbase, pub + 1, name), "") &&
               join(idx, dir, xl_dbase_kzlszidxname(l->dbase, pub + 1, name), "");
  IO_FILE* fb = ok ? open_existing(beg) : nullptr;
  IO_FILE* fi = fb ? open_existing(idx) : nullptr;
  ok = ok && fb && fi &&
       xl_kzl_select(fb, fi, year, exact, from, to, suffix, text ? text : "", title_limit(l), bits) == 0;
  if (fb) io_fclose(fb);
  if (fi) io_fclose(fi);
  if (!bits) {
    if (wascurrent) xl_list_select2(list);
    return -1;
  }
  return finish(list, wascurrent, bit, bits, ok, out, -1);
}

}  // namespace

int xl_kzl_begline(const char* line, int* year, char* label, long* offset, long* count) {
  int y, c;
  long o;
  char lab[kLabelLen + 1];
  if (!line || sscanf(line, " %d, %63[^,], %ld, %d ", &y, lab, &o, &c) != 4) return -1;
  if (o < 0 || c < 0) return -1;
  *year = y;
  strcpy(label, lab);
  *offset = o;
  *count = c;
  return 0;
}

int xl_kzl_idxline(const char* line, long* title) {
  long t;
  if (!line || sscanf(line, " %*[^,], %*x, %ld ", &t) != 1) return -1;
  *title = t;
  return 0;
}

int xl_kzl_issue(const char* text, long* from, long* to, char* suffix) {
  int a = 0, b = 0;
  char s[kLabelLen + 1];
  suffix[0] = 0;
  if (strchr(text, '-')) {
    if (sscanf(text, "%d-%d", &a, &b) != 2) return -1;
    *from = a;
    *to = b;
    return 0;
  }
  if (sscanf(text, "%d/%63s", &a, s) == 2) {
    strcpy(suffix, s);
  } else if (sscanf(text, "%d", &a) != 1) {
    a = 0;
  }
  *from = *to = a;
  return 0;
}

int xl_kzl_select(IO_FILE* beg, IO_FILE* idx, int year, int exact, long from, long to,
                  const char* suffix, const char* label, long limit, unsigned char* bits) {
  long idxsize = io_filelen(idx);
  if (idxsize < 0 || io_fseek(beg, 0, SEEK_SET) != 0) return -1;
  if (limit > NUM_BITS) limit = NUM_BITS;
  char line[kLineRoom];
  while (read_line(line, sizeof line, beg)) {
    int y;
    long offset, count;
    char lab[kLabelLen + 1];
    if (xl_kzl_begline(line, &y, lab, &offset, &count) != 0) return -1;
    if (year != 0 && y != year) continue;
    bool take;
    if (exact) {
      take = !label[0] || strcmp(lab, label) == 0;
    } else if (from == 0) {
      take = true;
    } else {
      int a = 0, b = 0;
      char s[kLabelLen + 1] = "";
      long lf, lt;
      if (sscanf(lab, "%d-%d", &a, &b) == 2) {
        lf = a, lt = b;
      } else if (sscanf(lab, "%d/%63s", &a, s) >= 1) {
        lf = lt = a;
      } else {
        continue;
      }
      take = lf <= from && lt >= to && (!suffix[0] || strcmp(s, suffix) == 0);
    }
    if (!take) continue;
    // The issue's lines must lie inside the index file.
    if (offset > idxsize || io_fseek(idx, offset, SEEK_SET) != 0) return -1;
    for (long k = 0; k < count; k++) {
      char il[kLineRoom];
      if (!read_line(il, sizeof il, idx)) return -1;
      long t;
      if (xl_kzl_idxline(il, &t) != 0) continue;
      // Titles the list does not have are no part of the selection.
      if (t < 0 || t >= limit) continue;
      bits[t / 8] |= (unsigned char)(1u << (t % 8));
    }
  }
  return io_ferror(beg) > 0 ? -1 : 0;
}

int xl_cimmut_kiadvany_34_145(int list, int pub, int year, const char* issue, long size, long* out) {
  return kiadvany_new(list, pub, year, issue, size, out, 0);
}

int xl_cimmut_kiadvany_146_XX(int list, int pub, int year, const char* label, long size, long* out) {
  return kiadvany_new(list, pub, year, label, size, out, 1);
}

int xl_cimmut_kiadvany_00_33(int list, long code, const char* recfile, long count, long* out) {
  if (out) *out = 0;
  liststru* l;
  char bit[XL_PATHMAX + 1];
  if (!bitpath(list, &l, bit) || !recfile) return -2;
  char dir[XL_PATHMAX + 1], ext[32], path[XL_PATHMAX + 1];
  hl_strncpy(dir, xl_dbase_cimdir(l->dbase), XL_PATHMAX);
  if (!join(path, dir, recfile, xl_dbase_cimmutext(l->dbase, ext))) return -2;

  bool wascurrent = xl_MT == list;
  if (xl_list_select2(-1) != 0) return -2;
  IO_FILE* f = open_existing(path);
  unsigned char* bits = f ? (unsigned char*)io_calloc(1, (size_t)NUM_BYTE) : nullptr;
  bool ok = bits && io_scratch_write(bit, bits, (unsigned long)NUM_BYTE) == 0;
  // Only records the file holds and the bit buffer can take are read.
  int type = xl_dbase_type(l->dbase);
  long size = f ? io_filelen(f) : -1, head = xl_xlst_headsize(type), rec = xl_xlst_recsize(type);
  long records = (size < head || rec <= 0) ? 0 : (size - head) / rec;
  if (size < 0) ok = false;
  if (count > records) count = records;
  if (count > NUM_BITS) count = NUM_BITS;
  for (long k = 0; ok && k < count; k++) {
    xlststru r;
    if (xl_cimmut_data(-1, f, k, l->dbase, &r) != 0) {
      ok = false;
      break;
    }
    if (r.pubno == code) bits[k / 8] |= (unsigned char)(1u << (k % 8));
  }
  if (f) io_fclose(f);
  if (!bits) {
    if (wascurrent) xl_list_select2(list);
    return -2;
  }
  return finish(list, wascurrent, bit, bits, ok, out, -2);
}
