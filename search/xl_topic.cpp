// Search and topics: clearing, copying and applying a search topic to a
// title index; see xl_topic.h. Relies on the engine state, the catalogue and
// file names, the record readers, the bit vectors, the selections, the
// areas-of-law list, the hit matching and the dispatcher's index search.
#include "search/xl_topic.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include <initializer_list>

#include "engine/platform/xl_io.h"
#include "engine/platform/xl_mem.h"
#include "engine/platform/xl_string.h"
#include "engine/xl_access.h"
#include "engine/xl_cache.h"
#include "engine/xl_catalog.h"
#include "engine/xl_click.h"
#include "engine/xl_codepage.h"
#include "engine/xl_fnames.h"
#include "engine/xl_lookup.h"
#include "engine/xl_open.h"
#include "engine/xl_records.h"
#include "search/xl_index.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "search/xl_hitmatch.h"
#include "search/xl_lists.h"

namespace {

const unsigned kDayOpen = 0xFFF2;
const unsigned kDayNoEnd = 0xFFF1;

// The title records of a walk over the index, read a run of them at a time
// rather than with a seek and a read each.
struct RecordRun {
  IO_FILE* f;
  int type;
  long size, head;
  unsigned char* buf = nullptr;
  long first = 0, count = 0;
  static const long kRun = 4096;
  RecordRun(IO_FILE* file, int dbtype)
      : f(file), type(dbtype), size(xl_xlst_recsize(dbtype)), head(xl_xlst_headsize(dbtype)) {}
  ~RecordRun() { io_free(buf); }
  // Title t's record decoded into out: 0, or -1 when it cannot be read.
  int get(long t, xlststru* out) {
    if (!f || t < 0 || size <= 0) return -1;
    if (t < first || t >= first + count) {
      if (!buf && !(buf = (unsigned char*)io_malloc((size_t)(kRun * size)))) return -1;
      if (io_fseek(f, head + t * size, SEEK_SET) != 0) return -1;
      first = t;
      count = (long)io_fread(buf, (unsigned)size, (unsigned)kRun, f);
      if (count < 1) return -1;
    }
    xl_xlst_decode(buf + (t - first) * size, type, t, out);
    return 0;
  }
};

void capf(char* dst, const char* fmt, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  hl_strncpy(dst, buf, XL_CAPTIONLEN - 1);
}

bool bitpath(char* out, const liststru* l) {
  if (!l->work[XL_WF_BIT][0]) return false;
  int n = snprintf(out, XL_PATHMAX + 1, "%s%s", WRITEPATH, l->work[XL_WF_BIT]);
  return n > 0 && n <= XL_PATHMAX;
}


int clampcount(int n, int max) { return n < 0 ? 0 : n > max ? max : n; }

// Clears the bits from `from` to the end of the NUM_BYTE-byte vector.
void clear_from(unsigned char* v, long from) {
  long byte = from / 8;
  if (byte >= NUM_BYTE) return;
  v[byte] &= (unsigned char)((1u << (from % 8)) - 1);
  memset(v + byte + 1, 0, (size_t)(NUM_BYTE - byte - 1));
}

// The topic's word groups of one kind; the record is packed, so groups are
// copied through aligned buffers and never addressed in place.
struct Kind {
  int flag;
  int count;
};

// One dispatcher call on part 1 and, for an online-updated database, part 2.
// The group is folded by the dispatcher; the folded text goes back into the
// topic. Returns the dispatcher's result.
int search_group(int list, liststru* l, const char* name1, const char* name2, void* group, int mode,
                 int distance, int option, int flag, int keyword, int wait, int brk,
                 TvkProgressControl* progress) {
  wchar_t q[XL_TOPIC_WIDE];
  memcpy(q, group, sizeof q);
  q[XL_TOPIC_WIDE - 1] = 0;
  char name[64];
  hl_strncpy(name, name1, sizeof name - 1);
  int r = xl_index(list, 1, xl_dbase_closedate(list), kDayNoEnd, name, q, mode, distance, option, flag,
                   keyword, l->cimmutcount, l->cimmutcount1, wait, brk, progress);
  if (r >= 0 && xl_dbase_isupg(l->dbase) && name2[0]) {
    wchar_t q2[XL_TOPIC_WIDE];
    memcpy(q2, group, sizeof q2);
    q2[XL_TOPIC_WIDE - 1] = 0;
    hl_strncpy(name, name2, sizeof name - 1);
    r = xl_index(list, 2, kDayOpen, kDayOpen, name, q2, mode, distance, option, flag, keyword,
                 l->cimmutcount, l->cimmutcount - l->cimmutcount1, wait, brk, progress);
  }
  memcpy(group, q, sizeof q);
  return r;
}

void wide_to_cwi(const wchar_t* w, char* out, int room) {
  int buf[XL_TOPIC_WIDE];
  int n = 0;
  while (w[n] && n < XL_TOPIC_WIDE - 1) {
    buf[n] = (int)w[n];
    n++;
  }
  buf[n] = 0;
  char ansi[XL_TOPIC_WIDE * 2];
  xl_convert_unicode2ansi(buf, ansi, 0);
  xl_convert_ansi2cwi(ansi);
  hl_strncpy(out, ansi, (unsigned)(room - 1));
}

// Resolves the list positions of the topic's issuer names in the database's
// issuer list: both alternatives of each entry, so that a position left over
// from an earlier database never stands for a name that is not there.
int resolve_issuers(int list, beallitstru* t, int count) {
  for (int e = 0; e < count; e++) t->kibpos[e][0] = t->kibpos[e][1] = -1;
  int n = xl_jogter_open(list);
  if (n < 0) return 0;  // no issuer list: nothing can match by position
  char want[XL_TOPIC_ISSUERNAME];
  for (int i = 0; i < n; i++) {
    jogterstru rec;
    if (xl_jogter_data(i, &rec) != 0) continue;
    strlwrhun(rec.name);
    for (int e = 0; e < count; e++)
      for (int a = 0; a < 2; a++) {
        if (t->kibpos[e][a] != -1) continue;
        memcpy(want, t->kibnev[e][a], sizeof want);
        want[sizeof want - 1] = 0;
        if (!want[0]) continue;
        strlwrhun(want);
        if (strcmp(want, rec.name) == 0 && rec.kind == t->kibtipus[e][a]) t->kibpos[e][a] = i;
      }
  }
  xl_jogter_close();
  return 0;
}

bool year_ok(const beallitstru* t, int ranges, int year) {
  if (ranges == 0) return true;
  for (int k = 0; k < ranges; k++) {
    int from = t->evtol[k], to = t->evig[k];
    if (from == -1) continue;
    if (year >= from && year <= to) return true;
  }
  return false;
}

bool issuer_ok(const beallitstru* t, int count, int type, const xlststru& r) {
  if (count == 0) return true;
  for (int e = 0; e < count; e++) {
    if (!t->kibnev[e][0][0]) continue;
    for (int a = 0; a < 2; a++) {
      if (!t->kibnev[e][a][0]) continue;
      if (type < 30) {
        char ext[XL_TOPIC_ISSUERNAME];
        memcpy(ext, t->kibnev[e][a], sizeof ext);
        ext[sizeof ext - 1] = 0;
        int letter = r.issuerletter == 'X' ? '0' : r.issuerletter;
        if ((int)xl_ext2kibo(ext) == r.issuercode && (unsigned char)t->kibtipus[e][a] == letter) return true;
      } else if (t->kibpos[e][a] >= 0 && t->kibpos[e][a] == r.issuerrow) {
        return true;
      }
    }
  }
  return false;
}

// Reads title line of record r from the title text files into buf (room
// bytes): the last byte becomes a blank and the case is folded. false on a
// read failure or a line that does not fit.
bool read_title_line(IO_FILE* f1, IO_FILE* f2, long* pos1, long* pos2, const xlststru& r, char* buf,
                     long room) {
  IO_FILE* f = r.fileno == 2 ? f2 : f1;
  long* pos = r.fileno == 2 ? pos2 : pos1;
  if (!f || r.length == 0 || (long)r.length >= room || r.offset < 0) return false;
  if (*pos != r.offset && io_fseek(f, r.offset, 0) != 0) return false;
  if (io_fread(buf, 1, r.length, f) != r.length) {
    *pos = -1;
    return false;
  }
  *pos = r.offset + (long)r.length;
  buf[r.length - 1] = ' ';
  buf[r.length] = 0;
  mabcreg(buf);
  return true;
}

// The title records (rf) and the title text files (t1, and t2 when the
// database has a second one) a narrowing reads.
struct TitleFiles {
  IO_FILE* rf = nullptr;
  IO_FILE* t1 = nullptr;
  IO_FILE* t2 = nullptr;
  // Opens the records, and the text files when `lines`; false when a file
  // that must be there cannot be opened.
  bool open(const liststru* l, bool lines) {
    rf = io_fopen(l->src[XL_SRC_ATTACH], "rb", 0);
    if (!rf) return false;
    if (!lines) return true;
    t1 = io_fopen(l->src[XL_SRC_TEXT], "rb", 0);
    if (!t1) return false;
    if (l->src[XL_SRC_CONT][0] && io_stat(l->src[XL_SRC_CONT]) == 0)
      t2 = io_fopen(l->src[XL_SRC_CONT], "rb", 0);
    return true;
  }
  void close() {
    IO_FILE** all[] = {&rf, &t1, &t2};
    for (IO_FILE** f : all) {
      if (*f) io_fclose(*f);
      *f = nullptr;
    }
  }
};

// Excluding: the titles of the start set that the narrowing did not keep.
void keep_outside(unsigned char* bits, unsigned char* start) {
  unsigned char* old = xl_bit_setplace(bits);
  xl_bit_masikpuf(start);
  xl_bit_setplace(old);
}

// What the searches of one narrowing share.
struct TopicSearch {
  int list;
  liststru* l;
  beallitstru* topic;
  int dbase;
  int wait, brk;
  TvkProgressControl* progress;
  int result;  // the last search's code
};

// Main-title groups through the database's main-title index; false when a
// search failed.
bool search_main_titles(TopicSearch* s, const char* fname, int type, int focim) {
  char name2[64] = "";
  xl_dbase_focimname(s->dbase, 2, name2);
  const beallitstru* t = s->topic;
  for (int g = 0; g < focim; g++) {
    int mode = type < 150 ? 3 : t->focimmode[g];
    int dist = type < 150 ? 0 : t->focimdist[g];
    int opt = type < 150 ? 1 : t->focimopt[g];
    s->result = search_group(s->list, s->l, fname, name2, s->topic->focim[g], mode, dist, opt,
                             XL_TOPIC_MAINTITLE, 0, s->wait, s->brk, s->progress);
    if (s->result < 0) return false;
  }
  return true;
}

// Main-title groups (the first six) compiled for the title-line test; how
// many.
int compile_main_titles(const beallitstru* topic, int focim) {
  int compiled = 0;
  for (int g = 0; g < focim && g < 6; g++) {
    char text[XL_TOPIC_WIDE * 2];
    wchar_t w[XL_TOPIC_WIDE];
    memcpy(w, topic->focim[g], sizeof w);
    w[XL_TOPIC_WIDE - 1] = 0;
    wide_to_cwi(w, text, (int)sizeof text);
    xl_rfind_compile(text, &idxexpbuf[g], 2, 3, 0, 0);
    compiled = g + 1;
  }
  return compiled;
}

// Full text, subtitles and area-of-law words, each through its index; false
// when a search failed.
bool search_word_groups(TopicSearch* s, int teljes, int alcim, int tszo) {
  beallitstru* t = s->topic;
  struct Pass {
    int count;
    int flag;
    int which;  // 0 full text, 1 subtitles, 2 area words
  } passes[] = {{teljes, XL_TOPIC_FULLTEXT, 0}, {alcim, XL_TOPIC_SUBTITLE, 1}, {tszo, XL_TOPIC_AREA, 2}};
  for (const Pass& p : passes) {
    if (p.count == 0) continue;
    char name1[64] = "", name2[64] = "";
    if (p.which == 0) {
      xl_dbase_teljesname(s->dbase, 1, name1);
      xl_dbase_teljesname(s->dbase, 2, name2);
    } else if (p.which == 1) {
      xl_dbase_alcimname(s->dbase, 1, name1);
      xl_dbase_alcimname(s->dbase, 2, name2);
    } else {
      xl_dbase_tszoname(s->dbase, 1, name1);
      xl_dbase_tszoname(s->dbase, 2, name2);
    }
    for (int g = 0; g < p.count; g++) {
      if (p.which == 0)
        s->result = search_group(s->list, s->l, name1, name2, t->teljes[g], t->teljesmode[g],
                                 t->teljesdist[g], t->teljesopt[g], p.flag, 0, s->wait, s->brk,
                                 s->progress);
      else if (p.which == 1)
        s->result = search_group(s->list, s->l, name1, name2, t->alcim[g], t->alcimmode[g],
                                 t->alcimdist[g], t->alcimopt[g], p.flag, 0, s->wait, s->brk,
                                 s->progress);
      else
        s->result = search_group(s->list, s->l, name1, name2, t->tszo[g], 3, 3, 0, p.flag, 1,
                                 s->wait, s->brk, s->progress);
      if (s->result < 0) return false;
    }
  }
  return true;
}

}  // namespace

int xl_topic_torol(beallitstru* topic) {
  if (!topic) return -1;
  memset(topic, 0, sizeof *topic);
  for (int k = 0; k < XL_TOPIC_YEARS; k++) topic->evtol[k] = -1;
  return 0;
}

int xl_topic_masol(beallitstru* dst, const beallitstru* src) {
  if (!dst || !src) return -1;
  if (dst != src) memmove(dst, src, sizeof *dst);
  return 0;
}

int xl_cimmut_topic(int list, beallitstru* topic, int source, int exclude, int wait, int brk,
                    TvkProgressControl* progress) {
  liststru* l = xl_list_rec(list);
  if (!l || !topic) return -2;
  if (source != -1 && (source == list ? false : !xl_list_rec(source))) return -2;
  // Narrowed from the titles stored now: a list or a source list whose
  // stored title files another copy's load replaced is read again first.
  for (int s : {list, source})
    if (s != -1 && xl_list_rec(s)->kind == XL_LIST_CIMMUT && xl_cimmut_reload(s) < 0) return -2;
  if (xl_list_select(-1) != 0) return -2;
  l->kind = XL_LIST_CIMMUT;
  xl_cimmut_clearsele(list, 0);
  capf(l->title, "C\xA1mmutat\xA2: Sz\x96k\xA1t\x82s");
  l->title[40] = 0;
  capf(l->label, "%s: sz\x96k\xA1t\x82s", xl_dbase_shortname(l->dbase));
  if (!l->topic) l->topic = (beallitstru*)io_malloc(sizeof(beallitstru));
  if (!l->topic) return -2;
  xl_topic_masol(l->topic, topic);

  const int dbase = l->dbase;
  const int type = xl_dbase_type(dbase);
  const long n = l->cimmutcount;
  const int years = clampcount(topic->evszam, XL_TOPIC_YEARS);
  const int issuers = clampcount(topic->kibszam, XL_TOPIC_ISSUERS);
  const int focim = clampcount(topic->focimszam, XL_TOPIC_GROUPS);
  const int alcim = clampcount(topic->alcimszam, XL_TOPIC_GROUPS);
  const int teljes = clampcount(topic->teljesszam, XL_TOPIC_GROUPS);
  const int tszo = clampcount(topic->tszoszam, XL_TOPIC_AREAWORDS);

  bool ok = NUM_BYTE > 0 && n >= 0 && n <= NUM_BITS;
  int result = 0;
  bool failed_search = false;
  unsigned char* bits = ok ? (unsigned char*)io_calloc(1, (size_t)NUM_BYTE) : nullptr;
  unsigned char* start = ok ? (unsigned char*)io_calloc(1, (size_t)NUM_BYTE) : nullptr;
  if (!bits || !start) ok = false;

  // Only the first bytes, up to the title count, can hold a set bit; both
  // vectors are zero beyond them (a source list's bits past its titles are
  // cleared), so the walks below stop there.
  const long used = (n + 7) / 8;

  // Start bits: every title, or the source list's visible titles.
  char path[XL_PATHMAX + 1];
  if (ok) {
    if (source == -1) {
      memset(start, 0xFF, (size_t)(n / 8));
      if (n % 8) start[n / 8] = (unsigned char)((1u << (n % 8)) - 1);
    } else {
      ok = bitpath(path, xl_list_rec(source)) && xl_bitfile_read(path, start);
      if (ok) clear_from(start, n);
    }
    if (ok) memcpy(bits, start, (size_t)used);
  }

  char fname[64] = "";
  xl_dbase_focimname(dbase, 1, fname);
  const bool hasfocim = fname[0] != 0;
  const bool words = alcim || tszo || teljes || (focim && hasfocim);
  bool selearr = false;
  if (ok && words) {
    ok = xl_selearr_open(n + 1) == 0;
    selearr = ok;
  }

  // Main-title groups: through the index, or compiled for the title lines.
  TopicSearch search{list, l, topic, dbase, wait, brk, progress, 0};
  int compiled = 0;
  if (ok && focim) {
    if (hasfocim)
      failed_search = !search_main_titles(&search, fname, type, focim);
    else
      compiled = compile_main_titles(topic, focim);
  }

  // The title records, and the title text files for the line test.
  TitleFiles files;
  const bool needrec = years || issuers || type < 12 || (focim && !hasfocim);
  if (ok && needrec) ok = files.open(l, focim && !hasfocim);

  // Full text, subtitles, area-of-law words.
  if (ok && !failed_search) failed_search = !search_word_groups(&search, teljes, alcim, tszo);
  result = search.result;

  int required = (teljes ? XL_TOPIC_FULLTEXT : 0) | (alcim ? XL_TOPIC_SUBTITLE : 0) | (tszo ? XL_TOPIC_AREA : 0) |
                 (focim && hasfocim ? XL_TOPIC_MAINTITLE : 0);

  if (ok && !failed_search && issuers) resolve_issuers(list, topic, issuers);
  if (l->topic && issuers) memcpy(l->topic->kibpos, topic->kibpos, sizeof topic->kibpos);

  char* line = nullptr;
  if (ok && !failed_search && focim && !hasfocim) {
    line = (char*)io_malloc(XL_TEXTBUF + 1);
    if (!line) ok = false;
  }
  if (ok && !failed_search) {
    long pos1 = -1, pos2 = -1;
    RecordRun records(files.rf, type);
    // A byte of titles at a time: most bytes of a narrowed source are empty.
    for (long t = 0; t < n && ok; t++) {
      if (!(t & 7) && !bits[t / 8]) {
        t += 7;
        continue;
      }
      if (!(bits[t / 8] >> (t & 7) & 1)) continue;
      xlststru r;
      if (needrec && records.get(t, &r) != 0) {
        ok = false;
        break;
      }
      bool pass = true;
      if (years || issuers) pass = year_ok(topic, years, r.year) && issuer_ok(topic, issuers, type, r);
      long idx = type < 12 ? r.ordinal : t;
      if (pass && focim) {
        if (hasfocim) {
          pass = xl_selearr_get(idx) == required;
        } else {
          if (!read_title_line(files.t1, files.t2, &pos1, &pos2, r, line, XL_TEXTBUF)) {
            ok = false;
            break;
          }
          bool hit = false;
          for (int u = 0; u < compiled && !hit; u++) hit = xl_rfind_step(line, &idxexpbuf[u]) != 0;
          pass = hit;
        }
      }
      if (pass && (alcim || tszo || teljes)) pass = xl_selearr_get(idx) == required;
      if (!pass) bits[t / 8] &= (unsigned char)~(1u << (t & 7));
    }
  } else if (ok && failed_search) {
    // The searches stopped before any title was tested: the start titles stay.
    memcpy(bits, start, (size_t)used);
  }
  io_free(line);
  if (ok && exclude) keep_outside(bits, start);
  if (selearr) xl_selearr_close();
  files.close();

  if (!ok && bits) memset(bits, 0, (size_t)NUM_BYTE);
  bool wrote = bits && xl_list_select2(-1) == 0 && bitpath(path, l) && xl_bitfile_write(path, bits);
  l->visiblecount = (ok && wrote) ? xl_bits_count(bits) : 0;
  l->selecount = l->visiblecount;
  io_free(bits);
  io_free(start);
  xl_list_word(l->searchword, l->topic);
  xl_cache_del(list);
  xl_list_clearbuffers(-1);
  if (xl_list_select2(list) != 0) ok = false;
  if (!ok || !wrote) return -2;
  return result;
}

int xl_cimmut_oldnotopic(int list) {
  if (xl_list_checkmt(list) != 0) return -2;
  liststru* l = xl_list[list];
  if (l->kind != XL_LIST_CIMMUT || NUM_BYTE <= 0 || l->cimmutcount > NUM_BITS) return -2;
  unsigned char* bits = (unsigned char*)io_calloc(1, (size_t)NUM_BYTE);
  if (!bits) return -2;
  unsigned char* old = xl_bit_setplace(bits);
  for (long k = 0; k < l->cimmutcount; k++) xl_bit_setbit(k);
  xl_bit_setplace(old);
  xl_cimmut_clearsele(list, 0);
  char path[XL_PATHMAX + 1];
  int rc = bitpath(path, l) ? io_scratch_write(path, bits, (unsigned long)NUM_BYTE) : -1;
  if (rc == 0 && xl_MT == list && i_bit) {
    memcpy(i_bit, bits, (size_t)NUM_BYTE);
    xl_bit_setplace(i_bit);
  }
  io_free(bits);
  if (rc != 0) return -2;
  l->visiblecount = l->cimmutcount;
  l->selecount = l->cimmutcount;
  char date[32];
  capf(l->title, "C\xA1mmutat\xA2: %s", xl_dbase_date(l->dbase, date));
  hl_strncpy(l->label, xl_dbase_shortname(l->dbase), XL_CAPTIONLEN - 1);
  xl_cache_deltipus(list, XL_CACHE_CIMLINE);
  return 0;
}

int xl_cimmut_segilbekur(int list) {
  liststru* l = xl_list_rec(list);
  if (!l || l->kind != XL_LIST_CIMMUT) return -1;
  int other = xl_cimmut_open(l->dbase, 0);
  if (other < 0) return -1;
  long n = xl_cimmut_paracount(list);
  for (long t = 0; t < n; t++) {
    char* line = xl_cimmut_para(list, t);
    if (!line) continue;
    char name[XL_PATHMAX + 1];
    if (sscanf(line, "%*[^#] # %4096s", name) != 1) continue;
    if (xl_cimmut_ctrlg(other, name, nullptr, 0, 0, nullptr) != 0) continue;
    liststru* o = xl_list_rec(other);
    if (o && o->visiblecount > 0) xl_cimmut_paraseleset(list, t, 1);
  }
  xl_cimmut_close(other);
  xl_list_clearbuffers(-1);
  xl_list_select(list);
  return 0;
}
