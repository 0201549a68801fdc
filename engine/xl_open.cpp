// Document engine: the openers of documents, plain files and title indexes,
// and the list swap that makes one list current (see xl_open.h). Relies on
// the engine state, the catalogue and file names, the text store readers, the
// text cipher, the record windows, the work-file passes, the time states, the
// title look-up and the search side, and the platform layer.
#include "engine/xl_open.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_bytes.h"
#include "engine/platform/xl_fileset.h"
#include "engine/platform/xl_io.h"
#include "engine/platform/xl_mem.h"
#include "engine/platform/xl_string.h"
#include "engine/xl_cache.h"
#include "engine/xl_catalog.h"
#include "engine/xl_cipher.h"
#include "engine/xl_fnames.h"
#include "engine/xl_gazette.h"
#include "engine/xl_records.h"
#include "search/xl_hitmatch.h"
#include "search/xl_lists.h"
#include "search/xl_topic.h"
#include "engine/xl_access.h"
#include "engine/xl_click.h"
#include "engine/xl_damage.h"
#include "engine/xl_lookup.h"
#include "engine/xl_state.h"
#include "engine/xl_store.h"
#include "engine/xl_switch.h"
#include "engine/xl_timestate.h"
#include "engine/xl_workfiles.h"

namespace {

const unsigned kDayOpen = 0xFFF2;
const unsigned kDayNoEnd = 0xFFF1;
const unsigned kDayGazette = 0xFFF3;
const unsigned kDayToGazette = 0xFFF4;

// ---------------------------------------------------------------------------
// Paths and files
// ---------------------------------------------------------------------------
bool join3(char* out, const char* a, const char* b, const char* c) {
  int n = snprintf(out, XL_PATHMAX + 1, "%s%s%s", a ? a : "", b ? b : "", c ? c : "");
  return n >= 0 && n <= XL_PATHMAX;
}

bool workpath(char* out, const liststru* l, int k) {
  return l->work[k][0] && join3(out, WRITEPATH, l->work[k], "");
}

// Opens an existing file; a missing one is a plain failure, without the
// platform layer's retry question.
IO_FILE* open_existing(const char* path, const char* mode) { return io_fopen_existing(path, mode); }

// A new empty temporary file in the write directory; its full path in out.
bool new_tmp(char* out) {
  char name[IO_FINDNAMELEN];
  if (io_tmpnam(WRITEPATH, name) != 0) return false;
  return join3(out, WRITEPATH, name, "");
}

bool new_work(liststru* l, int k) {
  char name[IO_FINDNAMELEN];
  if (io_tmpnam(WRITEPATH, name) != 0 || strlen(name) >= XL_WORKNAMELEN) return false;
  strcpy(l->work[k], name);
  return true;
}

IO_FILE** const kCurrentFiles[] = {
    &xl_f_text, &xl_f_cont,     &xl_f_incl,     &xl_f_para, &xl_f_cim,
    &xl_f_lbj,  &xl_f_tsz,      &xl_f_bit,      &xl_f_sele, &xl_f_cimtext1,
    &xl_f_cimtext2, &xl_f_xlst, &xl_f_cimcache, &xl_f_version};

// The files are parked rather than closed: the next swap mostly opens them
// again.
int close_current() {
  int rc = 0;
  for (IO_FILE** f : kCurrentFiles) {
    if (*f && io_fpark(*f) != 0) rc = -1;
    *f = nullptr;
  }
  return rc;
}

unsigned closedate(int dbase) {
  unsigned c = dbaset[dbase]->closedat & 0xFFFF;
  return c ? c : kDayOpen;
}

void list_clear(liststru* l, int dbase) {
  io_free(l->topic);
  memset(l, 0, sizeof *l);
  l->dbase = dbase;
  l->fromday = l->today = l->shownfrom = kDayOpen;
  l->stateday = kDayOpen;
  l->prevday = kDayOpen;
  l->nextday = kDayNoEnd;
  l->firstmarkday = kDayNoEnd;
  l->lbjpara = -1;
  for (int& a : l->ask) a = XL_ASK_NOTYET;
}

// ---------------------------------------------------------------------------
// Title line
// ---------------------------------------------------------------------------
struct TitleLine {
  unsigned long index = 0;
  int storekind = 0;
  int generation = 0;
  int dockind = 0;
  unsigned from = kDayOpen, to = kDayOpen;
  char name[XL_PATHMAX + 1] = "";
  char title[XL_TITLEPART + 1] = "";
  char extra[XL_TITLEPART + 1] = "";
};

const char* skip_blanks(const char* s) {
  while (*s == ' ' || *s == '\t') s++;
  return s;
}

// Copies up to (not including) any of the stop characters, at most max
// characters; returns the position of the stop.
const char* copy_until(const char* s, const char* stops, char* out, size_t max) {
  size_t n = 0;
  while (*s && !strchr(stops, *s)) {
    if (n < max) out[n++] = *s;
    s++;
  }
  out[n] = 0;
  return s;
}

// Fields read: the four numbers, then the file name; fewer than five is a
// line that cannot be opened.
int parse_title_line(const char* line, TitleLine* t) {
  const char* s = skip_blanks(line);
  char* end;
  if (!isxdigit((unsigned char)*s)) return 0;
  t->index = strtoul(s, &end, 16);
  s = end;
  int fields = 1;
  long v[3];
  for (int k = 0; k < 3; k++) {
    s = skip_blanks(s);
    if (!isdigit((unsigned char)*s) && *s != '-') return fields;
    v[k] = strtol(s, &end, 10);
    if (end == s) return fields;
    s = end;
    fields++;
  }
  t->storekind = (int)v[0];
  t->generation = (int)v[1];
  t->dockind = (int)v[2];

  // The two days that may stand between the numbers and "#".
  const char* hash = strchr(s, '#');
  if (!hash) return fields;
  {
    const char* d = skip_blanks(s);
    unsigned long day[2];
    int got = 0;
    while (got < 2 && d < hash && isxdigit((unsigned char)*d)) {
      day[got++] = strtoul(d, &end, 16);
      d = skip_blanks(end);
    }
    if (got == 2) {
      t->from = (unsigned)day[0];
      t->to = (unsigned)day[1];
    }
  }

  s = hash + 1;
  if (s[0] && s[1] == '"') {
    s = copy_until(s + 2, "\"", t->name, XL_PATHMAX);
    if (*s == '"') s++;
  } else {
    s = copy_until(skip_blanks(s), " \t\r\n", t->name, XL_PATHMAX);
  }
  if (!t->name[0]) return fields;
  fields++;
  s = copy_until(skip_blanks(s), "|\r\n", t->title, XL_TITLEPART);
  if (*s == '|') copy_until(s + 1, "\r\n", t->extra, XL_TITLEPART);
  return fields;
}

// A title that ends in a size note "(<digits> Kb)" loses it.
void drop_size_note(char* title) {
  char* p = strstr(title, " Kb)");
  if (!p) return;
  for (int k = 2; k <= 5; k++) {
    if (p - title >= k && p[-k] == '(') {
      p[-k] = 0;
      return;
    }
  }
}

int key_index(int generation, const char* stem) {
  size_t n = strlen(stem);
  if (generation == 2 && n > 5) return atoi(stem + 5);
  if (generation > 3 && n > 7) return atoi(stem + 7);
  return 0;
}

// ---------------------------------------------------------------------------
// Unpacking
// ---------------------------------------------------------------------------
typedef int (*store_reader)(const char*, const char*, long, const char*);

store_reader reader_of(int kind) {
  switch (kind) {
    case 2: return xl_bku_2;
    case 3: return xl_bku_3;
    case 4: return xl_bku_4;
    case 5: return xl_bku_5;
    case 6: return xl_bku_6;
    case 7: return xl_bku_7;
    case 8: return xl_bku_8;
    case 9: return xl_bku_9;
    case 10: case 20: case 30: return xl_bku_10;
    case 11: case 21: case 31: return xl_bku_11;
    default: return nullptr;
  }
}

bool is_bzip_kind(int kind) { return kind == 11 || kind == 21 || kind == 31; }
bool is_split_kind(int kind) { return kind == 10 || kind == 20 || kind == 30 || is_bzip_kind(kind); }

// Store paths of a text of catalogue entry dbase read from title file fileno.
bool store_paths(int dbase, int kind, int fileno, char* ptr, char* dat) {
  char name[64];
  bool second = fileno == 2 && is_bzip_kind(kind);
  xl_dbase_dataname(dbase, second ? 2 : 1, name);
  return join3(ptr, xl_dbase_cimdir(dbase), name, ".ptr") &&
         join3(dat, second ? xl_dbase_cimdir(dbase) : xl_dbase_datdir(dbase), name, ".dat");
}

long membound = XL_TEXT_MEMBOUND;

// A text read into memory, freed on every way out of the opener.
struct HeldText {
  char* p = nullptr;
  ~HeldText() { drop(); }
  void drop() {
    io_free(p);
    p = nullptr;
  }
};

// Writes len bytes of text to a new temporary file (its path in out), made
// already open (in memory while small); the handle is parked for the swap
// that reads the text. 0 or -1 (nothing is left).
int write_text(char* out, const char* text, long len) {
  char name[IO_FINDNAMELEN];
  IO_FILE* f = io_memtmpfopen(WRITEPATH, name);
  if (!f) return -1;
  bool ok = join3(out, WRITEPATH, name, "");
  ok = ok && (len == 0 || io_fwrite(text, 1, (unsigned)len, f) == (unsigned)len);
  if (!ok) {
    io_fclose(f);
    char path[XL_PATHMAX + 1];
    if (join3(path, WRITEPATH, name, "")) io_remove(path);
    return -1;
  }
  if (io_fpark(f) != 0) {
    io_remove(out);
    return -1;
  }
  return 0;
}

// Unpacks text `index` of kind `kind` into a new temporary file (its path in
// out). With an attachment suffix the item of the block kinds is split: the
// text part goes to out, the attachment to attach. A text (or item) within
// the memory bound is read and split in memory and written once; with mem
// given it is also handed over as read (*mem, io_malloc, *memlen bytes,
// still enciphered), so that the first pass need not read the file back;
// *mem stays null otherwise. 0, -1, or -5 when a picture archive's data
// file is missing.
int unpack(int dbase, int kind, int fileno, int generation, int dockind, unsigned long index,
           const char* filename, const char* suffix, char* out, char* attach, char** mem = nullptr,
           long* memlen = nullptr) {
  attach[0] = 0;
  if (mem) *mem = nullptr;
  store_reader rd = reader_of(kind);
  if (!rd) return -1;
  // An online database's store takes new texts and pictures from another
  // copy's update: read when no change of it is under way.
  std::unique_ptr<IoFileSetRead> reading(
      dbaset[dbase]->online ? new IoFileSetRead(xl_dbase_cimdir(dbase)) : nullptr);
  char ptr[XL_PATHMAX + 1], dat[XL_PATHMAX + 1], item[XL_PATHMAX + 1];
  if (is_bzip_kind(kind) && generation > 142 && dockind == 10) {
    // A picture: taken from the picture archive by the document's file name.
    char name[64], pic[XL_PATHMAX + 1];
    xl_dbase_dataname(dbase, 1, name);
    if (!join3(ptr, xl_dbase_cimdir(dbase), name, "4.ptr") ||
        !join3(dat, xl_dbase_cimdir(dbase), name, "4.dat"))
      return -1;
    if (io_stat(dat) != 0) return -5;
    hl_strncpy(pic, filename, XL_PATHMAX);
    if (xl_bku_bmp(ptr, dat, pic, out) != 0) return -1;
    return 0;
  }
  if (!store_paths(dbase, kind, fileno, ptr, dat) || io_stat(ptr) != 0 || io_stat(dat) != 0)
    return -1;
  {
    char* text = nullptr;
    long len = 0;
    int base = is_bzip_kind(kind) ? 11 : is_split_kind(kind) ? 10 : kind;
    int rc = xl_bku_mem(base, ptr, dat, (long)index, membound, &text, &len);
    bool ok = rc == 0;
    if (ok && is_split_kind(kind) && suffix[0]) ok = xl_bku_split_mem(base, text, &len, attach) == 0;
    if (ok && write_text(out, text, len) == 0) {
      if (mem) {
        *mem = text;
        *memlen = len;
      } else {
        io_free(text);
      }
      return 0;
    }
    io_free(text);
    if (attach[0]) io_remove(attach);
    attach[0] = 0;
    if (rc != XL_BKU_TOOBIG) return -1;
  }
  if (!new_tmp(item)) return -1;
  if (rd(ptr, dat, (long)index, item) != 0) {
    io_remove(item);
    return -1;
  }
  if (is_split_kind(kind) && suffix[0]) {
    int rc = is_bzip_kind(kind) ? xl_bku_11_split(item, out, attach)
                                : xl_bku_10_split(item, out, attach);
    io_remove(item);
    return rc == 0 ? 0 : -1;
  }
  strcpy(out, item);
  return 0;
}

// The continuation text of a text of database 3: the text of the same name
// in database 1, whose "@=" fields point into it. None (out empty, 0) when
// database 1 is missing or has no such title; -1 when unpacking fails.
int unpack_continuation(const char* filename, char* out) {
  out[0] = 0;
  int d1 = xl_dbase_no2dt(1);
  if (d1 < 0) return 0;
  static char name[XL_PATHMAX + 1];
  static char line[XL_TEXTBUF];
  hl_strncpy(name, filename, XL_PATHMAX);
  int fileno = 1;
  if (xl_cimmut_locate(d1, name, line, sizeof line, &fileno, 1) < 0) return 0;
  static TitleLine c;
  c = TitleLine();
  if (parse_title_line(line, &c) < 5) return 0;
  char attach[XL_PATHMAX + 1];
  return unpack(d1, c.storekind, fileno, c.generation, c.dockind, c.index, c.name, "", out,
                attach) == 0
             ? 0
             : -1;
}

// The day of the first "@#" field of paragraph 0 of the current list.
unsigned first_mark_day(int slot) {
  char rec[XL_PARASIZE];
  if (!xl_f_text || xl_text_paradata(slot, 0, rec) != 0) return kDayNoEnd;
  parastru p;
  xl_para_decode(rec, &p);
  if (p.length == 0 || p.length >= XL_TEXTBUF || p.offset < 0 || !sgdpara) return kDayNoEnd;
  if (io_fseek(xl_f_text, p.offset, SEEK_SET) != 0 ||
      io_fread(sgdpara, 1, p.length, xl_f_text) != p.length)
    return kDayNoEnd;
  xlYc_seek(p.offset);
  xlYc_block(sgdpara, p.length);
  sgdpara[p.length] = 0;
  // "@#", a letter, then the day in four hexadecimal digits.
  const char* f = strstr(sgdpara, "@#");
  unsigned day;
  if (!f || !f[2] || sscanf(f + 3, "%4x", &day) != 1) return kDayNoEnd;
  return day;
}

}  // namespace

// ---------------------------------------------------------------------------
// Making a list current
// ---------------------------------------------------------------------------
int xl_list_select2(int slot) {
  if (slot != -1 && xl_list_checkmt(slot) != 0) return -1;
  int rc = close_current();
  xl_list_clearbuffers(-1);
  xl_MT = -1;
  if (rc != 0) return -1;
  if (slot == -1) return 0;

  liststru* l = xl_list[slot];
  for (IO_FILE*& f : l->own) {
    if (f) io_fclose(f);
    f = nullptr;
  }
  char path[XL_PATHMAX + 1];
  bool ok = true;
  if (l->kind == XL_LIST_CIMMUT) {
    xl_f_cimtext1 = open_existing(l->src[XL_SRC_TEXT], "rb");
    xl_f_xlst = open_existing(l->src[XL_SRC_ATTACH], "rb");
    ok = xl_f_cimtext1 && xl_f_xlst;
    if (ok && l->src[XL_SRC_CONT][0]) ok = (xl_f_cimtext2 = open_existing(l->src[XL_SRC_CONT], "rb"));
    if (ok && l->src[XL_SRC_KZL][0] && io_stat(l->src[XL_SRC_KZL]) == 0)
      ok = (xl_f_version = io_fopen(l->src[XL_SRC_KZL], "rb", 0));
    if (ok) ok = workpath(path, l, XL_WF_CIMCACHE) && (xl_f_cimcache = io_fopen(path, "w+b", 0));
    if (ok) ok = workpath(path, l, XL_WF_BIT) && (xl_f_bit = open_existing(path, "r+b")) &&
                 i_bit && xl_get_bits(i_bit, xl_f_bit) == 0;
    if (ok) xl_bit_setplace(i_bit);
    if (ok) ok = workpath(path, l, XL_WF_SELE) && (xl_f_sele = open_existing(path, "r+b"));
  } else if (l->kind == XL_LIST_CENTER) {
    ok = workpath(path, l, XL_WF_PARA) && (xl_f_para = open_existing(path, "r+b")) &&
         (xl_f_text = open_existing(l->src[XL_SRC_TEXT], "rb")) && workpath(path, l, XL_WF_BIT) &&
         (xl_f_bit = open_existing(path, "r+b")) && i_bit && xl_get_bits(i_bit, xl_f_bit) == 0;
    if (ok) xl_bit_setplace(i_bit);
  } else if (l->kind != XL_LIST_FREE) {
    if (l->src[XL_SRC_CONT][0]) ok = (xl_f_cont = open_existing(l->src[XL_SRC_CONT], "rb"));
    if (ok && !l->work[XL_WF_INCL][0]) {
      // Taken on the first swap, created empty and already open.
      char name[IO_FINDNAMELEN];
      ok = (xl_f_incl = io_memtmpfopen(WRITEPATH, name)) != nullptr;
      if (ok && strlen(name) < XL_WORKNAMELEN) {
        strcpy(l->work[XL_WF_INCL], name);
      } else if (ok) {
        io_fclose(xl_f_incl);
        xl_f_incl = nullptr;
        if (join3(path, WRITEPATH, name, "")) io_remove(path);
        ok = false;
      }
    } else if (ok) {
      ok = workpath(path, l, XL_WF_INCL) && (xl_f_incl = io_fopen(path, "w+b", 0));
    }
    // The visible files exist once the second pass has run.
    if (ok && workpath(path, l, XL_WF_PARA)) ok = (xl_f_para = open_existing(path, "r+b"));
    if (ok && workpath(path, l, XL_WF_CIM)) ok = (xl_f_cim = open_existing(path, "r+b"));
    if (ok && workpath(path, l, XL_WF_LBJ)) ok = (xl_f_lbj = open_existing(path, "rb"));
    if (ok && workpath(path, l, XL_WF_TSZ)) ok = (xl_f_tsz = open_existing(path, "rb"));
    const char* text = (l->shownfrom == kDayToGazette && l->haskzl && l->src[XL_SRC_KZL][0])
                           ? l->src[XL_SRC_KZL]
                           : l->src[XL_SRC_TEXT];
    if (ok && text[0]) ok = (xl_f_text = open_existing(text, "rb"));
  }
  if (!ok) {
    close_current();
    return -1;
  }
  xl_MT = slot;
  xlYc_init(l->keyindex, l->cipher);
  if (xl_DT != l->dbase && xl_object_init(l->dbase) != 0) {
    close_current();
    xl_MT = -1;
    return -1;
  }
  if (l->kind != XL_LIST_CIMMUT && l->kind != XL_LIST_CENTER) {
    bool gazette = l->stateday == kDayGazette || l->stateday == kDayToGazette;
    xl_lastchangeday = (!l->hastimes || gazette) ? kDayOpen : l->shownfrom;
  }
  xl_find_setword(slot, l->searchword);
  return 0;
}

// ---------------------------------------------------------------------------
// Opening a document
// ---------------------------------------------------------------------------
namespace {

int list_open(int owner, int slot, int mode, const char* line, int dbase, unsigned ownerfrom,
              unsigned ownerto, int fileno) {
  if (xl_list_checkmt(slot) != 0 || xl_dbase_checkdbasecount(dbase) != 0 || !line) return -2;
  if (xl_DT != dbase && xl_object_init(dbase) != 0) return -2;
  static TitleLine t;
  t = TitleLine();
  if (parse_title_line(line, &t) < 5) return -2;
  if (t.generation < 0) return -2;

  if (xl_list[slot]->kind != XL_LIST_FREE && xl_list_close(slot) != 0) return -2;
  if (xl_MT == slot && xl_list_select2(-1) != 0) return -2;
  liststru* l = xl_list[slot];
  list_clear(l, dbase);
  l->kind = mode;  // the slot is taken from here on; the caller closes it on failure

  // Attachment suffix, stem and extension.
  char* semi = strchr(t.name, ';');
  if (semi) {
    hl_strncpy(l->attachsuffix, semi + 1, XL_WORKNAMELEN - 1);
    strupr(l->attachsuffix);
    *semi = 0;
  }
  char stem[IO_FINDNAMELEN], ext[IO_FINDNAMELEN];
  io_fnsplit(t.name, nullptr, nullptr, stem, ext);
  stem[8] = 0;
  snprintf(l->textname, sizeof l->textname, "%s%s", stem, ext);

  l->storekind = t.storekind;
  l->generation = t.generation;
  l->dockind = t.dockind;
  l->storeindex = (long)t.index;
  l->cimfileno = fileno == 2 ? 2 : 1;
  l->inclfrom = xl_switch[XL_SW_BHFROM];
  l->inclto = xl_switch[XL_SW_BHTO];
  l->hastimes = (t.from <= kDayNoEnd && t.to <= kDayNoEnd) ? 1 : 0;
  if (t.storekind <= 3) l->hastimes = 0;
  {
    char whole[2 * XL_TITLEPART + 8];
    snprintf(whole, sizeof whole, t.extra[0] ? "%s- %s" : "%s", t.title, t.extra);
    hl_strncpy(l->title, whole, XL_CAPTIONLEN - 1);
  }
  drop_size_note(l->title);
  hl_strncpy(l->tabtitle1, xl_dbase_shortname(dbase), XL_CAPTIONLEN - 1);
  hl_strncpy(l->tabtitle2, l->title, XL_CAPTIONLEN - 1);
  hl_strncpy(l->printlabel, xl_dbase_shortname(dbase), 30);
  char date[32];
  hl_strncpy(l->datetext, xl_dbase_date(dbase, date), XL_DATETEXTLEN - 1);

  // A disc copy whose text differs from the disc's reads from the disc.
  dbasestru* d = dbaset[dbase];
  if (d->cddir && d->datdir && d->cddir[0] && strcmp(d->datdir, d->cddir) != 0) {
    char a[XL_PATHMAX + 1], b[XL_PATHMAX + 1];
    if (join3(a, d->datdir, t.name, "") && join3(b, d->cddir, t.name, "") &&
        io_filesize(a) != io_filesize(b))
      xl_dbase_setdir(&d->datdir, d->cddir);
  }

  // A generation newer than this program knows keeps the cipher as it
  // stands; the list reads with that state from here on.
  if (t.generation <= MAX_TIK) {
    l->keyindex = key_index(t.generation, stem);
    l->cipher = t.generation;
    xlYc_init(l->keyindex, l->cipher);
  } else {
    l->cipher = xlYc_current(&l->keyindex);
  }
  unsigned close = closedate(dbase);
  l->fromday = l->today = close;

  long n[5] = {0, 0, 0, 0, 0};
  int k = t.storekind;
  bool built = false;
  HeldText mem;  // the text as read, when it fits in memory
  long memlen = 0;
  if (k == 0 || k == 1) {
    bool full = mode == XL_OPEN_TEXTDEL || mode == XL_OPEN_FILE;
    if (!join3(l->src[XL_SRC_TEXT], full ? "" : xl_dbase_datdir(dbase), t.name, "")) return -2;
    if (io_stat(l->src[XL_SRC_TEXT]) != 0) return -2;
    built = true;
  } else if (reader_of(k) && k != 30) {
    int rc = unpack(dbase, k, fileno, t.generation, t.dockind, t.index, t.name, l->attachsuffix,
                    l->src[XL_SRC_TEXT], l->src[XL_SRC_ATTACH], &mem.p, &memlen);
    if (rc != 0) return rc == -5 ? -5 : -2;
    if (k >= 9 && xl_dbase_type(dbase) > 68 && xl_dbase_dt2no(dbase) == 3 &&
        unpack_continuation(t.name, l->src[XL_SRC_CONT]) != 0)
      return -2;
    built = true;
  }
  if (built) {
    int passtimes = k >= 4 ? l->hastimes : 0;
    int rc = mem.p ? xl_trdl_create_orig_mem(slot, &n[0], &n[1], &n[2], &n[3], mem.p, memlen,
                                             l->work[XL_WF_BASEPARA], l->work[XL_WF_BASELBJ],
                                             l->work[XL_WF_BASETSZ], passtimes, 0)
                   : xl_trdl_create_orig(slot, &n[0], &n[1], &n[2], &n[3], l->src[XL_SRC_TEXT],
                                         l->work[XL_WF_BASEPARA], l->work[XL_WF_BASELBJ],
                                         l->work[XL_WF_BASETSZ], 0, passtimes, 0);
    mem.drop();
    if (rc != 0) return -2;
    if (passtimes) {
      unsigned day = close;
      if (is_bzip_kind(k) && ownerto != 0) {
        bool ownerdoc = xl_list_checkmt(owner) != 0 || xl_list[owner]->kind == XL_LIST_TEXT ||
                        xl_list[owner]->kind == XL_LIST_TEXTDEL ||
                        xl_list[owner]->kind == XL_LIST_FILE;
        day = ownerdoc ? ownerfrom : ownerto;
        if (day == kDayNoEnd || day == kDayOpen || day == kDayToGazette) day = close;
      }
      if (xl_hatalyos_time(slot, day) != 0) return -2;
    }
    long xref = 0;
    if (xl_trdl_create_para(slot, &n[0], &n[1], &n[2], &n[3], &xref, l->fromday, l->today, 1) != 0)
      return -2;
    l->xrefcount = xref;
  }

  // Finishing steps.
  l->shownfrom = l->fromday;
  l->paracount = n[0];
  l->cimcount = n[1];
  l->lbjcount = n[2];
  l->tszcount = n[3];
  if (!l->hastimes) xl_lastchangeday = kDayOpen;
  if (xl_list_select2(slot) != 0) return -2;
  l->modifymark = xl_text_kiveszkellkez(slot);
  l->firstmarkday = first_mark_day(slot);
  // The tab title's second part names the text by its identifier where it
  // has one, else by its title.
  char ident[XL_CAPTIONLEN];
  if (xl_text_celexstr(slot, ident, sizeof ident)[0]) hl_strncpy(l->tabtitle2, ident, XL_CAPTIONLEN - 1);
  // The state of the window once more, now with the list current.
  if (built && l->hastimes && k >= 4 && xl_hatalyos_time(slot, l->fromday) != 0) return -2;
  if (xl_list_select2(slot) != 0) return -2;
  return slot;
}

}  // namespace

long xl_text_setmembound(long bytes) {
  long old = membound;
  membound = bytes < 0 ? 0 : bytes;
  io_set_membound(membound);
  return old;
}

int xl_list_open(int owner, int slot, int mode, const char* line, int dbase, unsigned ownerfrom,
                 unsigned ownerto, int fileno) {
  int rc = list_open(owner, slot, mode, line, dbase, ownerfrom, ownerto, fileno);
  // A failed opening may have left records of its passes in the windows.
  if (rc < 0) xl_list_clearbuffers(-1);
  return rc;
}

int xl_text_openfile(int owner, const char* path, int modifymark, const char* title) {
  int slot = xl_list_freemt();
  if (slot < 0) return -2;
  if (!path) return -1;
  const char* t = (title && title[0]) ? title : (xl_list_checkmt(owner) == 0 ? xl_list[owner]->title : "");
  static char line[XL_PATHMAX + XL_CAPTIONLEN + 32];
  snprintf(line, sizeof line, "0 0 0 0 0 # \"%s\" %s", path, t);
  int rc = xl_list_open(owner, slot, XL_OPEN_FILE, line, xl_list_get_dbaseno(owner), 0, 0, 1);
  if (rc < 0) {
    xl_list_close(slot);
    return -1;
  }
  if (modifymark == 1) xl_list[slot]->modifymark = 1;
  return slot;
}

int xl_text_openreference(int list, const char* ref) {
  if (!ref || xl_list_select(list) != 0) return -1;
  liststru* l = xl_list[list];
  static char name[XL_PATHMAX + 1];
  static char line[XL_TEXTBUF];
  int found = -1, fileno = 1;
  int refs = xl_dbase_referencecount(list);
  // The line found names its text by its place in the store: no load
  // commits before the text is read (see xl_text_opencimmut).
  std::unique_ptr<IoFileSetRead> reading;
  if (refs <= 0) {
    hl_strncpy(name, ref, XL_PATHMAX);
    reading.reset(xl_title_set_read(l->dbase));
    if (xl_cimmut_locate(l->dbase, name, line, sizeof line, &fileno, 1) >= 0) found = l->dbase;
  } else {
    for (int k = 0; k < refs && found < 0; k++) {
      int d = xl_dbase_reference(list, k);
      if (d < 0 || xl_dbase_checkdbasecount(d) != 0) continue;
      hl_strncpy(name, ref, XL_PATHMAX);
      reading.reset(xl_title_set_read(d));
      if (xl_cimmut_locate(d, name, line, sizeof line, &fileno, 1) >= 0) found = d;
    }
  }
  if (found < 0) {
    if (dbaset[l->dbase]->own) return -5;
    static const char* const kForeign[] = {".EU",  ".ANP", ".COU", ".COM", ".COA", ".ESC", ".COR",
                                           ".EOM", ".ECB", ".AIB", ".EIF", ".COJ", ".CFI", ".IB",
                                           ".KBP", ".SZA", ".ATO", ".SCH", ".DOK"};
    hl_strncpy(name, ref, XL_PATHMAX);
    strupr(name);
    for (const char* e : kForeign)
      if (strstr(name, e)) return -2;
    return -1;
  }
  int slot = xl_list_freemt();
  if (slot < 0) return -6;
  int rc = xl_list_open(list, slot, XL_OPEN_TEXT, line, found, l->fromday, l->today, fileno);
  if (rc < 0) {
    xl_list_close(slot);
    return -1;
  }
  return slot;
}

// ---------------------------------------------------------------------------
// Gazette version
// ---------------------------------------------------------------------------
int xl_list_openkzl(int list) {
  liststru* l = xl_list_rec(list);
  if (!l || (l->kind != XL_LIST_TEXT && l->kind != XL_LIST_TEXTDEL)) return -1;
  int gz = xl_dbase_kozlonyno(list);
  if (gz < 0) return -1;
  static char name[XL_PATHMAX + 1];
  static char line[XL_TEXTBUF];
  hl_strncpy(name, l->textname, XL_PATHMAX);
  int fileno = 1;
  int rc = -1;
  if (xl_cimmut_locate(gz, name, line, sizeof line, &fileno, 1) >= 0) {
    static TitleLine t;
    t = TitleLine();
    char kzl[XL_PATHMAX + 1], attach[XL_PATHMAX + 1];
    int k = 0;
    if (parse_title_line(line, &t) >= 5) k = t.storekind;
    bool known = (k >= 4 && k <= 11) || k == 20 || k == 21 || k == 30 || k == 31;
    if (known && t.generation <= MAX_TIK) {
      // Kind 30 is read like 10; a failed bzip2 read falls back to the
      // picture archive under the computed name.
      int u = unpack(gz, k == 30 ? 10 : k, fileno, t.generation, t.dockind, t.index, t.name, "",
                     kzl, attach);
      if (u != 0 && is_bzip_kind(k))
        u = unpack(gz, k, fileno, 143, 10, t.index, t.name, "", kzl, attach);
      if (u == 0) {
        if (l->src[XL_SRC_KZL][0]) io_remove(l->src[XL_SRC_KZL]);
        strcpy(l->src[XL_SRC_KZL], kzl);
        char stem[IO_FINDNAMELEN];
        io_fnsplit(t.name, nullptr, nullptr, stem, nullptr);
        stem[8] = 0;
        // The pass reads the continuation named in the list record: for the
        // newer types that is the text's own unpacked file.
        static char cont[XL_PATHMAX + 1];
        strcpy(cont, l->src[XL_SRC_CONT]);
        if (xl_dbase_type(gz) > 68) strcpy(l->src[XL_SRC_CONT], l->src[XL_SRC_TEXT]);
        xlYc_init(key_index(t.generation, stem), t.generation);
        long n[4];
        if (xl_trdl_create_orig(list, &n[0], &n[1], &n[2], &n[3], kzl, l->work[XL_WF_KZLBASEPARA],
                                l->work[XL_WF_KZLBASELBJ], l->work[XL_WF_KZLBASETSZ], 0, 0,
                                0) == 0) {
          l->haskzl = 1;
          rc = 1;
        }
        strcpy(l->src[XL_SRC_CONT], cont);
        xlYc_init(l->keyindex, l->cipher);
      }
    }
  }
  if (xl_DT != l->dbase) xl_object_init(l->dbase);
  return rc;
}

// ---------------------------------------------------------------------------
// Title indexes
// ---------------------------------------------------------------------------
namespace {

// Working copy of a database file in the write directory.
bool copy_in(char* path) {
  char copy[XL_PATHMAX + 1];
  if (!new_tmp(copy)) return false;
  if (io_filecopy(path, copy) != 0) {
    io_remove(copy);
    return false;
  }
  strcpy(path, copy);
  return true;
}

// A scratch work file of zeros; work files go at close, so nothing is forced
// to disk.
bool zero_file(const char* path, long bytes) {
  void* zeros = io_calloc(1, (size_t)(bytes > 0 ? bytes : 1));
  if (!zeros) return false;
  bool ok = io_scratch_write(path, zeros, (unsigned long)bytes) == 0;
  io_free(zeros);
  return ok;
}

// Whether the span a title record names is one whole title line of the
// title file: it starts after the header line at the start of a line, and
// its last byte, the line feed, is inside the file. (A record locates its
// line directly, line feed included; the header line is no title line.)
bool whole_line(IO_FILE* t, long textsize, long headline, long offset, long length) {
  if (offset < headline || offset < 1 || length < 0 || offset + length >= textsize) return false;
  unsigned char before = 0, last = 0;
  return io_fseek(t, offset - 1, SEEK_SET) == 0 && io_fread(&before, 1, 1, t) == 1 && before == '\n' &&
         io_fseek(t, offset + length, SEEK_SET) == 0 && io_fread(&last, 1, 1, t) == 1 && last == '\n';
}

// Whether the title file holds a title line after its header: a line that
// is neither blank nor a comment (";" or "#" first).
bool has_title_lines(IO_FILE* t) {
  char line[256];
  if (io_fseek(t, 0, SEEK_SET) != 0 || !io_fgets(line, sizeof line, t)) return false;
  bool start = true;   // a read that ends a long line's piece starts no line
  while (io_fgets(line, sizeof line, t)) {
    bool title = start && line[0] != ';' && line[0] != '#';
    if (title)
      for (const char* p = line; *p && title; p++)
        if ((unsigned char)*p > ' ') return true;
    start = strchr(line, '\n') != nullptr;
  }
  return false;
}

// The title records of a database with one record per title line (types 43
// to 73) locate their lines in the title file: a whole number of records,
// counted by the file's size as the readers count them, each naming one
// whole line after the header line. A writer skips comment lines (";" or
// "#"), so the records need not cover every line; the first and the last
// record are held to whole lines. A record or title file cut short is
// reported and the titles still whole are shown; records that do not locate
// lines (zeroed, garbled) are reported and the title index is not opened,
// rather than shown with blank or wrong titles. A head counting more
// records than the file holds tells of records lost; one counting fewer is
// no fault, as no reader takes the count from it (0 is what the writer
// leaves that stopped before its last step, the head). The record file is
// named as the installation's, not as a work copy.
bool records_fit(int dbase, const char* recs, const char* text, const char* shown) {
  int type = xl_dbase_type(dbase);
  long head = xl_xlst_headsize(type), rec = xl_xlst_recsize(type);
  long size = io_filesize(recs), textsize = io_filesize(text);
  if (size < 0 || textsize < 0 || rec <= 0) return true;  // missing files fail elsewhere
  if (size < head || (size - head) % rec != 0) {
    xl_damaged(shown, "a rekordfájl csonka");
    return true;
  }
  if (type < 43 || type > 73 || head < 4) return true;
  long count = (size - head) / rec;
  unsigned char header[4] = {0}, first[13] = {0}, last[13] = {0};
  char line[256] = "";
  IO_FILE* f = io_fopen(recs, "rb", 0);
  if (!f) return true;
  bool read = io_fread(header, 1, 4, f) == 4;
  if (read && count > 0) {
    read = io_fseek(f, head, SEEK_SET) == 0 && io_fread(first, 1, 13, f) == 13 &&
           io_fseek(f, head + (count - 1) * rec, SEEK_SET) == 0 && io_fread(last, 1, 13, f) == 13;
  }
  io_fclose(f);
  IO_FILE* t = io_fopen(text, "rb", 0);
  if (!t) return true;
  if (!io_fgets(line, sizeof line, t)) line[0] = 0;
  if (!read) {
    io_fclose(t);
    return xl_damaged(shown, "a rekordfájl nem olvasható") == 0;
  }
  long headline = (long)strlen(line);
  unsigned long counted = xl_le32(header);
  if ((unsigned long)count < counted) {
    io_fclose(t);
    xl_damaged(shown, "a rekordfájl csonka");
    return true;
  }
  if (count == 0) {
    if (has_title_lines(t)) xl_damaged(shown, "nincs benne rekord, a címfájlban vannak sorok");
    io_fclose(t);
    return true;
  }
  xlststru a, b;
  xl_xlst_decode(first, type, 0, &a);
  xl_xlst_decode(last, type, count - 1, &b);
  bool first_whole = whole_line(t, textsize, headline, a.offset, (long)a.length);
  long end = b.offset + (long)b.length + 1;
  bool last_whole = first_whole && end <= textsize && whole_line(t, textsize, headline, b.offset, (long)b.length);
  io_fclose(t);
  if (first_whole && end > textsize) {
    // The title file lost its end: the lines it still holds are shown.
    xl_damaged(text, "a címfájl csonka");
    return true;
  }
  if (!first_whole || !last_whole)
    return xl_damaged(shown, "a rekordok nem illeszkednek a címfájl soraihoz") == 0;
  return true;
}

int count_titles(liststru* l, const char* shown) {
  int dbase = l->dbase;
  if (!records_fit(dbase, l->src[XL_SRC_ATTACH], l->src[XL_SRC_TEXT], shown)) return -1;
  long all = xl_cimmut_xlstdb(dbase, l->src[XL_SRC_ATTACH]);
  if (all < 0) return -1;
  l->cimmutcount = all;
  l->cimmutcount1 = all;
  if (l->src[XL_SRC_CONT][0]) {
    char name[64], path[XL_PATHMAX + 1];
    xl_dbase_cimmutname(dbase, 1, name);
    if (join3(path, xl_dbase_cimdir(dbase), name,
              xl_dbase_type(dbase) < 135 ? ".up1" : ".uq1")) {
      long first = xl_cimmut_xlstdb(dbase, path);
      if (first >= 0 && first <= all) l->cimmutcount1 = first;
    }
  }
  return 0;
}

int cimmut_fail(int slot) {
  xl_list[slot]->kind = XL_LIST_CIMMUT;
  xl_list_close(slot);
  xl_list_clearbuffers(-1);
  return -1;
}

// The stored title text and title record file of a database.
bool stored_title_files(int dbase, char* text, char* recs) {
  char name[64], ext[32];
  const char* dir = xl_dbase_cimdir(dbase);
  return join3(text, dir, xl_dbase_cimmutname(dbase, 1, name), ".mn1") &&
         join3(recs, dir, name, xl_dbase_cimmutext(dbase, ext));
}

xl_filestamp stamp_of(const char* path) {
  xl_filestamp s = {0, 0, 0, 0, 0};
  char u[IO_NAMELEN + 1];
  struct stat st;
  if (stat(dosptounix(path, u), &st) != 0) return s;
  s.dev = (long long)st.st_dev;
  s.ino = (long long)st.st_ino;
  s.size = (long long)st.st_size;
  s.mtime_ns = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
  s.ctime_ns = (long long)st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec;
  return s;
}

bool same_stamp(const xl_filestamp& a, const xl_filestamp& b) {
  return a.dev == b.dev && a.ino == b.ino && a.size == b.size && a.mtime_ns == b.mtime_ns &&
         a.ctime_ns == b.ctime_ns;
}

// Notes the stored title files as they are now, before the list's copies
// are made of them.
void stamp_stored(liststru* l) {
  char text[XL_PATHMAX + 1], recs[XL_PATHMAX + 1];
  if (!stored_title_files(l->dbase, text, recs)) return;
  l->stored[0] = stamp_of(text);
  l->stored[1] = stamp_of(recs);
}

// Blocks of the comparison of a list's copies with the stored files: the
// files are never held whole.
const unsigned kCompareBlock = 64 * 1024;

// Reads on past the first line feed; false when there is none.
bool skip_line(IO_FILE* f) {
  for (int c; (c = io_fgetc(f)) != EOF;)
    if (c == '\n') return true;
  return false;
}

// Whether two open files hold the same bytes from where each stands to its
// end, read block by block.
bool same_rest(IO_FILE* a, IO_FILE* b) {
  std::vector<char> x(kCompareBlock), y(kCompareBlock);
  for (;;) {
    unsigned n = io_fread(x.data(), 1, kCompareBlock, a);
    unsigned m = io_fread(y.data(), 1, kCompareBlock, b);
    if (n != m || memcmp(x.data(), y.data(), n) != 0) return false;
    if (n < kCompareBlock) return io_ferror(a) == 0 && io_ferror(b) == 0;
  }
}

// Whether two files hold the same bytes; with `header`, the first line of
// each (a title text's header, the index's version) is not compared.
bool same_files(const char* p, const char* q, bool header) {
  IO_FILE* a = io_fopen(p, "rb", 0);
  IO_FILE* b = a ? io_fopen(q, "rb", 0) : nullptr;
  bool same = a && b;
  if (same && header) {
    bool ha = skip_line(a), hb = skip_line(b);
    same = ha == hb;
  }
  if (same) same = same_rest(a, b);
  if (b) io_fclose(b);
  if (a) io_fclose(a);
  return same;
}

// The title records of the current title list read in title order, a
// block at a time: a walk over every title costs one read of the file.
class RecordRun {
 public:
  explicit RecordRun(const liststru* l)
      : type_(xl_dbase_type(l->dbase)),
        size_(xl_xlst_recsize(type_)),
        head_(xl_xlst_headsize(type_)),
        f_(io_fopen(l->src[XL_SRC_ATTACH], "rb", 0)) {}
  ~RecordRun() {
    if (f_) io_fclose(f_);
  }
  RecordRun(const RecordRun&) = delete;
  RecordRun& operator=(const RecordRun&) = delete;

  // The file name of title k (k rising from call to call; "" when it cannot
  // be read), from the current list's title text.
  const char* name(long k) {
    name_[0] = 0;
    xlststru r;
    if (!record(k, &r)) return name_;
    if (type_ > 73) {
      // Packed blocks of sixteen lines: the line reader keeps the block
      // it unpacked last.
      if (xl_get_cimmut_para(r.offset, r.length, r.fileno, r.lineno, type_, xl_f_cimtext1,
                             xl_f_cimtext2, xl_f_cimcache) != 0)
        return name_;
      return xl_cimmut_linename(para_puff, name_);
    }
    const char* at = text_[r.fileno == 2 ? 1 : 0].at(r.fileno == 2 ? xl_f_cimtext2 : xl_f_cimtext1,
                                                     r.offset, r.length);
    if (!at) return name_;
    line_.assign(at, r.length);
    return xl_cimmut_linename(line_.c_str(), name_);
  }

 private:
  static const long kBlock = 4096;  // records read at once

  // A stretch of a title text read at once: the lines of titles in order
  // follow one another.
  struct TextRun {
    std::vector<char> buf;
    long first = 0, held = 0;
    // The `length` bytes at `offset`, null when they cannot be read.
    const char* at(IO_FILE* f, long offset, unsigned length) {
      if (!f || offset < 0 || length > XL_CIMLINEMAX) return nullptr;
      if (offset < first || offset + (long)length > first + held) {
        held = 0;
        buf.resize(256 * 1024);
        if (io_fseek(f, offset, SEEK_SET) != 0) return nullptr;
        first = offset;
        held = (long)io_fread(buf.data(), 1, (unsigned)buf.size(), f);
        if (offset + (long)length > first + held) return nullptr;
      }
      return buf.data() + (offset - first);
    }
  };

  bool record(long k, xlststru* out) {
    if (!f_ || size_ <= 0 || k < 0) return false;
    if (k < first_ || k >= first_ + held_) {
      held_ = 0;
      buf_.resize((size_t)(kBlock * size_));
      if (io_fseek(f_, head_ + k * (long)size_, SEEK_SET) != 0) return false;
      first_ = k;
      held_ = (long)io_fread(buf_.data(), (unsigned)size_, (unsigned)kBlock, f_);
      if (held_ <= 0) return false;
    }
    xl_xlst_decode(&buf_[(size_t)((k - first_) * size_)], type_, k, out);
    return true;
  }

  int type_, size_;
  long head_;
  IO_FILE* f_;
  std::vector<unsigned char> buf_;
  long first_ = 0, held_ = 0;
  char name_[XL_FNAMELEN + 1];
  TextRun text_[2];
  std::string line_;
};

bool bit_of(const std::vector<unsigned char>& bits, long k) {
  return k >= 0 && (size_t)(k / 8) < bits.size() && ((bits[(size_t)(k / 8)] >> (k % 8)) & 1);
}
void set_bit(std::vector<unsigned char>* bits, long k) {
  if (k >= 0 && (size_t)(k / 8) < bits->size())
    (*bits)[(size_t)(k / 8)] |= (unsigned char)(1u << (k % 8));
}
// The place of `name` in a sorted list of names, -1 when it is not there.
long place_of(const std::vector<std::string>& sorted, const char* name) {
  auto at = std::lower_bound(
      sorted.begin(), sorted.end(), name,
      [](const std::string& a, const char* b) { return strcmp(a.c_str(), b) < 0; });
  return at != sorted.end() && strcmp(at->c_str(), name) == 0 ? (long)(at - sorted.begin()) : -1;
}

// What the user laid on a title list, by the titles' file names: the
// titles a narrowed list shows and the marked titles it shows. A list
// shows fewer titles than its index holds, or a search's titles, when it
// is narrowed.
struct KeptByName {
  bool narrowed = false;
  std::vector<std::string> shown;   // sorted; narrowed lists only
  std::vector<std::string> marked;  // sorted
};

// Notes what the list shows and marks, walking its visible titles once in
// title order (the list's visible row v is its v-th visible title). Leaves
// no list current.
bool note_kept(int list, KeptByName* kept) {
  liststru* l = xl_list_rec(list);
  kept->narrowed = l->visiblecount < l->cimmutcount || l->topic != nullptr;
  if (NUM_BYTE <= 0 || xl_list_select2(list) != 0 || !i_bit || !xl_f_sele) return false;
  std::vector<unsigned char> shown(i_bit, i_bit + NUM_BYTE), marks((size_t)NUM_BYTE);
  if (xl_get_bits(marks.data(), xl_f_sele) != 0) return false;
  RecordRun recs(l);
  for (long k = 0; k < l->cimmutcount; k++) {
    if (!bit_of(shown, k)) continue;
    bool marked = bit_of(marks, k);
    if (!kept->narrowed && !marked) continue;
    const char* name = recs.name(k);
    if (!name[0]) continue;
    if (kept->narrowed) kept->shown.push_back(name);
    if (marked) kept->marked.push_back(name);
  }
  for (std::vector<std::string>* v : {&kept->shown, &kept->marked}) {
    std::sort(v->begin(), v->end());
    v->erase(std::unique(v->begin(), v->end()), v->end());
  }
  return xl_list_select2(-1) == 0;
}

// Lays what was kept onto the list read again, walking its titles once: a
// narrowed list shows the titles it showed that the index still holds (a
// title new in the index is not among them), any other list every title;
// the kept marks go with their titles. *gone: the marked titles no longer
// listed. Leaves no list current.
bool apply_kept(int list, const KeptByName& kept, long* gone) {
  liststru* l = xl_list_rec(list);
  *gone = 0;
  if (!kept.narrowed && kept.marked.empty()) return true;
  char bitpath[XL_PATHMAX + 1], selepath[XL_PATHMAX + 1];
  if (NUM_BYTE <= 0 || !workpath(bitpath, l, XL_WF_BIT) || !workpath(selepath, l, XL_WF_SELE) ||
      xl_list_select2(list) != 0)
    return false;
  std::vector<unsigned char> shown((size_t)NUM_BYTE), marks((size_t)NUM_BYTE);
  std::vector<char> found(kept.marked.size());
  {
    RecordRun recs(l);
    for (long k = 0; k < l->cimmutcount; k++) {
      if (!kept.narrowed) {
        set_bit(&shown, k);
        if (kept.marked.empty()) continue;
      }
      const char* name = recs.name(k);
      if (kept.narrowed && place_of(kept.shown, name) < 0) continue;
      set_bit(&shown, k);
      long m = place_of(kept.marked, name);
      if (m < 0) continue;
      set_bit(&marks, k);
      found[(size_t)m] = 1;
    }
  }
  for (char f : found) *gone += f ? 0 : 1;
  if (xl_list_select2(-1) != 0 || !xl_bitfile_write(bitpath, shown.data()) ||
      !xl_bitfile_write(selepath, marks.data()))
    return false;
  l->visiblecount = xl_bits_count(shown.data());
  l->selecount = xl_bits_count(marks.data());
  xl_cache_del(list);
  return true;
}

// The caption's date is the one the titles were loaded with: another copy's
// load wrote it beside them, so it is read again with them.
void caption_date(liststru* l) {
  char date[32];
  snprintf(l->title, sizeof l->title, "C\xA1mmutat\xA2: %s", xl_dbase_date(l->dbase, date));
  hl_strncpy(l->datetext, date, XL_DATETEXTLEN - 1);
}

}  // namespace

int xl_cimmut_open(int dbase, int) {
  int slot = xl_list_freemt();
  if (slot < 0) return -2;
  if (xl_dbase_checkdbasecount(dbase) != 0) return -1;
  if (xl_MT == slot && xl_list_select2(-1) != 0) return -1;
  liststru* l = xl_list[slot];
  list_clear(l, dbase);
  for (int& s : l->settings) s = -1;
  char name[64], ext[32];
  hl_strncpy(l->label, xl_dbase_shortname(dbase), XL_CAPTIONLEN - 1);
  hl_strncpy(l->tabtitle1, xl_dbase_shortname(dbase), XL_CAPTIONLEN - 1);

  const char* dir = xl_dbase_cimdir(dbase);
  bool ok = join3(l->src[XL_SRC_TEXT], dir, xl_dbase_cimmutname(dbase, 1, name), ".mn1") &&
            join3(l->src[XL_SRC_ATTACH], dir, name, xl_dbase_cimmutext(dbase, ext)) &&
            join3(l->src[XL_SRC_KZL], dir, xl_dbase_versionname(dbase, name), "");
  if (ok && xl_dbase_isupg(dbase))
    ok = join3(l->src[XL_SRC_CONT], dir, xl_dbase_cimmutname(dbase, 2, name), ".mn1");
  if (!ok || io_stat(l->src[XL_SRC_TEXT]) != 0 || io_stat(l->src[XL_SRC_ATTACH]) != 0)
    return cimmut_fail(slot);
  if (!new_work(l, XL_WF_CIMCACHE)) return cimmut_fail(slot);

  // Databases that change under the running program are read from copies.
  char shown[XL_PATHMAX + 1];
  hl_strncpy(shown, l->src[XL_SRC_ATTACH], XL_PATHMAX);
  dbasestru* d = dbaset[dbase];
  if (d->online || d->own) {
    // An online database's title files are one set another copy's update
    // replaces: copied whole, never while that update is under way.
    std::unique_ptr<IoFileSetRead> reading(d->online ? new IoFileSetRead(dir) : nullptr);
    l->src[XL_SRC_CONT][0] = d->online ? 0 : l->src[XL_SRC_CONT][0];
    stamp_stored(l);
    if (!copy_in(l->src[XL_SRC_TEXT]) || !copy_in(l->src[XL_SRC_ATTACH])) return cimmut_fail(slot);
    if (d->online && io_stat(l->src[XL_SRC_KZL]) == 0 && !copy_in(l->src[XL_SRC_KZL]))
      return cimmut_fail(slot);
    if (d->online) xl_dbase_readdate(dbase);
  }
  caption_date(l);

  xlYc_init(0, 0);
  if (count_titles(l, shown) != 0) return cimmut_fail(slot);
  char path[XL_PATHMAX + 1];
  if (!new_work(l, XL_WF_BIT) || !new_work(l, XL_WF_SELE) || !workpath(path, l, XL_WF_SELE) ||
      !zero_file(path, NUM_BYTE) || !workpath(path, l, XL_WF_BIT) || !zero_file(path, NUM_BYTE))
    return cimmut_fail(slot);
  l->kind = XL_LIST_CIMMUT;
  if (xl_cimmut_oldnotopic(slot) != 0 || xl_list_select2(slot) != 0) return cimmut_fail(slot);
  return slot;
}

int xl_cimmut_notopic(int list) {
  liststru* l = xl_list_rec(list);
  if (!l || l->kind != XL_LIST_CIMMUT) return -1;
  io_free(l->topic);
  l->topic = nullptr;
  if (xl_cimmut_oldnotopic(list) != 0) return -1;
  return xl_list_select2(list) == 0 ? 0 : -1;
}

int xl_cimmut_refresh(int list) {
  liststru* l = xl_list_rec(list);
  if (!l || l->kind != XL_LIST_CIMMUT) return -1;
  // What the user did with the list (its narrowing, its marks) goes with
  // the titles it was done to, wherever the new index lists them.
  KeptByName kept;
  if (!note_kept(list, &kept)) return -1;
  // A narrowed list keeps a caption of its own (a search's, a saved
  // selection's); the whole index's names the date of the load.
  char caption[XL_CAPTIONLEN], whole[XL_CAPTIONLEN + 64];
  hl_strncpy(caption, l->title, XL_CAPTIONLEN - 1);
  snprintf(whole, sizeof whole, "C\xA1mmutat\xA2: %s", l->datetext);
  bool own_caption = kept.narrowed && strcmp(caption, whole) != 0;
  if (xl_list_select2(-1) != 0) return -1;
  xl_cache_del(list);
  l->refreshed = 1;
  dbasestru* d = dbaset[l->dbase];
  if (d->online || d->own) {
    // The working copies are replaced by the database's current files, as
    // one set (see xl_cimmut_open).
    char dir[XL_PATHMAX + 1], name[64], ext[32], src[XL_PATHMAX + 1];
    hl_strncpy(dir, xl_dbase_cimdir(l->dbase), XL_PATHMAX);
    std::unique_ptr<IoFileSetRead> reading(d->online ? new IoFileSetRead(dir) : nullptr);
    stamp_stored(l);
    if (!join3(src, dir, xl_dbase_cimmutname(l->dbase, 1, name), ".mn1") ||
        io_filecopy(src, l->src[XL_SRC_TEXT]) != 0)
      return -1;
    if (!join3(src, dir, name, xl_dbase_cimmutext(l->dbase, ext)) ||
        io_filecopy(src, l->src[XL_SRC_ATTACH]) != 0)
      return -1;
    if (d->online && strstr(l->src[XL_SRC_KZL], "$$$") &&
        join3(src, dir, xl_dbase_versionname(l->dbase, name), "") && io_stat(src) == 0 &&
        io_filecopy(src, l->src[XL_SRC_KZL]) != 0)
      return -1;
    if (d->online) xl_dbase_readdate(l->dbase);
  }
  caption_date(l);
  if (own_caption) hl_strncpy(l->title, caption, XL_CAPTIONLEN - 1);
  char shown[XL_PATHMAX + 1], name[64], ext[32];
  if (!join3(shown, xl_dbase_cimdir(l->dbase), xl_dbase_cimmutname(l->dbase, 1, name),
             xl_dbase_cimmutext(l->dbase, ext)))
    return -1;
  if (count_titles(l, shown) != 0) return -1;
  if (!kept.narrowed && xl_cimmut_oldnotopic(list) != 0) return -1;
  long gone = 0;
  if (!apply_kept(list, kept, &gone)) return -1;
  if (gone > 0) {
    char count[32];
    snprintf(count, sizeof count, "%ld", gone);
    HMessageBox(nullptr, "Figyelem",
                xl_user_text("A címmutatót a program újra beolvasta: %s kijelölt jogszabály már "
                             "nem szerepel benne, ezek kijelölése megszűnt.",
                             count)
                    .c_str(),
                HMB_OK);
  }
  return xl_list_select2(list) == 0 ? 0 : -1;
}

IoFileSetRead* xl_title_set_read(int dbase) {
  if (xl_dbase_checkdbasecount(dbase) != 0 || !dbaset[dbase]->online) return nullptr;
  return new IoFileSetRead(xl_dbase_cimdir(dbase));
}

int xl_cimmut_changed(int list) {
  liststru* l = xl_list_rec(list);
  if (!l || l->kind != XL_LIST_CIMMUT) return -1;
  const dbasestru* d = dbaset[l->dbase];
  if (!d->online && !d->own) return 0;
  char text[XL_PATHMAX + 1], recs[XL_PATHMAX + 1];
  if (!stored_title_files(l->dbase, text, recs)) return 0;
  long now = io_filesize(text);
  // A stored file gone gives nothing to read again.
  if (now < 0) return 0;
  if (now != io_filesize(l->src[XL_SRC_TEXT])) return 1;
  xl_filestamp seen[2] = {stamp_of(text), stamp_of(recs)};
  if (same_stamp(seen[0], l->stored[0]) && same_stamp(seen[1], l->stored[1])) return 0;
  // A load that stored the very titles the list holds changes nothing the
  // user sees: the list, its marks and its narrowing stay (its header, the
  // index's version, is read from the stored file). The files are compared
  // between two looks at their stamps, so that a load committing meanwhile
  // is not taken for them.
  if (!same_files(recs, l->src[XL_SRC_ATTACH], false) ||
      !same_files(text, l->src[XL_SRC_TEXT], true) || !same_stamp(stamp_of(text), seen[0]) ||
      !same_stamp(stamp_of(recs), seen[1]))
    return 1;
  l->stored[0] = seen[0];
  l->stored[1] = seen[1];
  return 0;
}

int xl_cimmut_refreshed(int list, int clear) {
  liststru* l = xl_list_rec(list);
  if (!l || l->kind != XL_LIST_CIMMUT) return 0;
  int was = l->refreshed;
  if (clear) l->refreshed = 0;
  return was;
}

int xl_cimmut_kiadvanytopic(int list, int kind, int year, const char* number, const char* label) {
  liststru* l = xl_list_rec(list);
  if (!l || l->kind != XL_LIST_CIMMUT) return -1;
  // Narrowed from the titles stored now (see xl_cimmut_topic).
  if (xl_cimmut_reload(list) < 0) return -1;
  io_free(l->topic);
  l->topic = nullptr;
  if (xl_list_select2(-1) != 0) return -1;
  char path[XL_PATHMAX + 1];
  if (!workpath(path, l, XL_WF_SELE) || !zero_file(path, NUM_BYTE)) return -1;
  l->selecount = 0;
  const char* num = number ? number : "";
  const char* lab = label ? label : "";
  int type = xl_dbase_type(l->dbase);
  // An issue's contents are what its issue files list (old databases: the
  // issue code of the title records), not the titles that merely carry the
  // issue's number.
  long kept = 0;
  int rc = -1;
  if (type <= 33) {
    // The combined issue code first; the issue files, where the database
    // has them, have the last word.
    char combined[32], name[64];
    snprintf(combined, sizeof combined, "%d%.4ld%.2d", kind, atol(num),
             year > 1900 ? year - 1900 : year);
    rc = xl_cimmut_kiadvany_00_33(list, atol(combined), xl_dbase_cimmutname(l->dbase, 1, name),
                                  l->cimmutcount, &kept);
    char dir[XL_PATHMAX + 1], beg[XL_PATHMAX + 1], idx[XL_PATHMAX + 1];
    hl_strncpy(dir, xl_dbase_cimdir(l->dbase), XL_PATHMAX);
    bool issuefiles = join3(beg, dir, xl_dbase_kzlszbegname(l->dbase, kind + 1, name), "") &&
                      io_stat(beg) == 0 &&
                      join3(idx, dir, xl_dbase_kzlszidxname(l->dbase, kind + 1, name), "") &&
                      io_stat(idx) == 0;
    if (issuefiles) rc = xl_cimmut_kiadvany_34_145(list, kind, year, num, l->cimmutcount, &kept);
  } else if (type > 145) {
    rc = xl_cimmut_kiadvany_146_XX(list, kind, year, num, l->cimmutcount, &kept);
  } else {
    rc = xl_cimmut_kiadvany_34_145(list, kind, year, num, l->cimmutcount, &kept);
  }
  if (rc != 0) {
    l->visiblecount = 0;
    xl_cache_del(list);
    xl_list_select2(list);
    return -1;
  }
  l->visiblecount = kept;
  // The title names the publication as the publication list gives it.
  char pubname[256] = "";
  if (xl_kiadvany_open(list) >= 0) {
    for (int i = 0; i < xl_kiadvany_count(); i++) {
      kiadvanystru rec;
      if (xl_kiadvany_data(i, &rec) == 0 && rec.pubno == kind) {
        hl_strncpy(pubname, rec.name, sizeof pubname - 1);
        break;
      }
    }
    xl_kiadvany_close();
  }
  char yeartext[16] = "", issuetext[XL_CAPTIONLEN] = "";
  if (year) snprintf(yeartext, sizeof yeartext, "%d", year);
  if (num[0]) snprintf(issuetext, sizeof issuetext, "/%.64s.", num);
  char whole[2 * XL_CAPTIONLEN + 64];
  snprintf(whole, sizeof whole, "Kiadv\xA0ny: %.64s %s%s %s", pubname, yeartext, issuetext, lab);
  hl_strncpy(l->title, whole, XL_CAPTIONLEN - 1);
  snprintf(whole, sizeof whole, "%.64s %s%s %s", pubname, yeartext, issuetext, lab);
  hl_strncpy(l->tabtitle2, whole, XL_CAPTIONLEN - 1);
  xl_cache_del(list);
  return xl_list_select2(list) == 0 ? list : -1;
}
