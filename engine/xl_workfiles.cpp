// Document engine: the two passes that turn a deciphered text into its
// paragraph work files, and the visibility rule of the second pass (see
// xl_workfiles.h). Relies on the engine state, the record windows and
// writers, the text cipher, the catalogue, the online update's time-state
// helpers and the application core's progress step.
#include "engine/xl_workfiles.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_io.h"
#include "engine/platform/xl_mem.h"
#include "engine/platform/xl_string.h"
#include "engine/xl_catalog.h"
#include "engine/xl_cipher.h"
#include "engine/dbtext/xl_dates.h"
#include "engine/xl_open.h"
#include "search/xl_tszo.h"
#include "engine/xl_records.h"
#include "engine/xl_lookup.h"
#include "engine/xl_switch.h"
#include "engine/xl_state.h"
#include "engine/dbtext/makedbase_dates.h"

double xl_trdl_dayorder(unsigned day) {
  return day == XL_DAY_EU ? XL_DAY_EU_AFTER + 0.5 : (double)day;
}

static int xl_dbase_present(int number) { return xl_dbase_no2dt(number) >= 0; }

static int xl_yearin(unsigned year, int from, int to) {
  return (int)year >= from && (to == 0 || (int)year <= to);
}

int xl_trdl_calcok(unsigned F, unsigned G, unsigned pfrom, unsigned pto, unsigned inclno,
                   int current, unsigned flags, unsigned* opened) {
  // 1. Date test.
  int dateok = 0;
  if (pfrom == XL_DAY_OPEN && pto == XL_DAY_OPEN) {
    dateok = 1;
  } else if (F == XL_DAY_OPEN && G == XL_DAY_OPEN) {
    dateok = 1;
  } else if (F == XL_DAY_TOGAZETTE) {
    dateok = pfrom == XL_DAY_TOGAZETTE && pto == XL_DAY_TOGAZETTE;
  } else {
    double pf = pfrom == XL_DAY_NODATE_BEFORE ? 0.0 : xl_trdl_dayorder(pfrom);
    double f = F == XL_DAY_NODATE_BEFORE ? 0.0 : xl_trdl_dayorder(F);
    dateok = pf <= f && xl_trdl_dayorder(G) <= xl_trdl_dayorder(pto);
  }
  if (pfrom == XL_DAY_GAZETTE || pto == XL_DAY_GAZETTE) dateok = 0;
  if (pfrom == pto && pfrom < XL_DAY_NODATE_BEFORE) dateok = 0;

  inclno &= 0x7FFF;
  int mode = xl_switch[XL_SW_ALLINCLUDE];
  // 2. Include mode.
  if (mode == 0 && (flags & XL_PF_ANYINCL)) return 0;
  if (mode == 1 && (flags & XL_PF_MARKER)) return 0;
  // 3. Markers of includes from another database.
  if ((flags & (XL_PF_MARK_J6 | XL_PF_MARK_J5)) && inclno > 0 && !xl_dbase_present((int)inclno))
    return 0;
  // 4. Includes opened per marker.
  if (mode == 2 && (flags & XL_PF_INCLBIRHAT)) {
    unsigned b = opened ? *opened : 0;
    int sw2 = xl_switch[XL_SW_APEH], sw5 = xl_switch[XL_SW_SZAMVITEL];
    int shown = ((b & XL_PF_MARK_T) && (flags & XL_PF_BIRHAT)) ||
                ((b & XL_PF_MARK_J1) && (flags & XL_PF_INC1)) ||
                ((b & XL_PF_MARK_J11) && (flags & XL_PF_INC11)) ||
                ((b & XL_PF_MARK_J2) &&
                 ((sw2 == 1 && (flags & XL_PF_INC2A)) ||
                  (sw2 == 2 && (flags & (XL_PF_INC2A | XL_PF_INC2B))))) ||
                ((b & XL_PF_MARK_J3) && (flags & XL_PF_INC3)) ||
                ((b & XL_PF_MARK_J4) && (flags & XL_PF_INC4)) ||
                ((b & XL_PF_MARK_J5) &&
                 ((sw5 == 1 && (flags & XL_PF_INC5A)) ||
                  (sw5 == 2 && (flags & (XL_PF_INC5A | XL_PF_INC5B))))) ||
                ((b & XL_PF_MARK_J6) && (flags & XL_PF_INC6)) ||
                ((b & XL_PF_MARK_J9) && (flags & XL_PF_INC9));
    if (!shown) return 0;
  }
  // 5. Switches of the include kinds.
  if (flags & XL_PF_BIRHAT) {
    if (!(flags & XL_PF_INC8) && !xl_switch[XL_SW_BIRHAT]) return 0;
    if (!current) return 0;
  }
  if ((flags & XL_PF_INC1) &&
      (!xl_switch[XL_SW_BH] || !xl_yearin(inclno, xl_switch[XL_SW_BHFROM], xl_switch[XL_SW_BHTO])))
    return 0;
  if ((flags & XL_PF_INC11) &&
      (!xl_switch[XL_SW_EBH] ||
       !xl_yearin(inclno, xl_switch[XL_SW_EBHFROM], xl_switch[XL_SW_EBHTO])))
    return 0;
  if (flags & (XL_PF_INC2A | XL_PF_INC2B)) {
    if (!xl_switch[XL_SW_APEH]) return 0;
    if (!(flags & XL_PF_INC2A) && xl_switch[XL_SW_APEH] != 2) return 0;
  }
  if ((flags & XL_PF_INC3) && !xl_switch[XL_SW_VERSENY]) return 0;
  if ((flags & XL_PF_INC4) && !xl_switch[XL_SW_AB]) return 0;
  if (flags & (XL_PF_INC5A | XL_PF_INC5B)) {
    if (!xl_switch[XL_SW_SZAMVITEL]) return 0;
    if (!(flags & XL_PF_INC5A) && xl_switch[XL_SW_SZAMVITEL] != 2) return 0;
    if (inclno == 30 && !xl_dbase_present(30)) return 0;
  }
  if (flags & XL_PF_INC6) {
    if (!xl_switch[XL_SW_KOMMENTAR]) return 0;
    if (inclno == 32 && !xl_dbase_present(32)) return 0;
  }
  if ((flags & XL_PF_INC7) && !xl_switch[XL_SW_KOMMENTAR]) return 0;
  if ((flags & (XL_PF_INC9 | XL_PF_INC8)) && !xl_switch[XL_SW_INDOKOLAS]) return 0;
  // 6.
  return dateok;
}

long xl_trdl_searchtszo(const xl_tszocc* table, int count, long keyword, int n) {
  if (!table || n < 0) return 0;
  for (int i = 0; i < count; i++) {
    if (table[i].keyword != keyword) continue;
    if (n == 0) return table[i].para;
    n--;
  }
  return 0;
}

long xl_text_alcimshow2num(int slot, long n) {
  liststru* l = xl_list_rec(slot);
  if (!l || n < 0) return -1;
  for (long k = 0; k < l->cimcount; k++) {
    long para;
    int level, shown;
    if (xl_text_cimdata(slot, k, &para, &level, &shown) != 0) return -1;
    if (shown && n-- == 0) return k;
  }
  return -1;
}

// ---------------------------------------------------------------------------
// Field interpretation
// ---------------------------------------------------------------------------

// Reads up to `max` comma-separated decimal numbers after the "@j" of an
// include field, which must end with "~". The count read, or -1.
static int xl_read_jfield(const char* p, long* num, int max) {
  int n = 0;
  for (;;) {
    char* end;
    if (!(*p >= '0' && *p <= '9') && *p != '-') return -1;
    long v = strtol(p, &end, 10);
    if (end == p || v < 0 || v > 0x7FFFFFFFL) return -1;
    if (n == max) return -1;
    num[n++] = v;
    p = end;
    if (*p == ',') {
      p++;
      continue;
    }
    if (*p == '~') return n;
    return -1;
  }
}

// Decimal after the k-th comma of text, 0 when absent.
static unsigned xl_num_after_comma(const char* text, int k) {
  const char* p = text;
  while (k > 0 && *p && *p != '~' && *p != '\n') {
    if (*p == ',') k--;
    p++;
  }
  if (k > 0) return 0;
  return (unsigned)atoi(p) & 0xFFFF;
}

int xl_trdl_calcbori(const char* field, int dbtype, unsigned* flags, unsigned* inclno,
                     unsigned* from, unsigned* to, unsigned* gazday, long paraidx,
                     int* lbjpara, int* lbjfill, IO_FILE* baselbj, int* tszpara,
                     int* tszfill, IO_FILE* basetsz, int hastimes) {
  if (!field || field[0] != '@') return -1;
  const char* arg = field + 2;
  switch (field[1]) {
    case '2': {
      if (!hastimes) break;
      char days[9];
      int i = 0;
      for (; i < 8 && arg[i] && arg[i] != '~' && arg[i] != '\n'; i++)
        days[i] = arg[i] == ' ' ? '0' : arg[i];
      days[i] = 0;
      unsigned a, b;
      if (sscanf(days, "%4x%4x", &a, &b) != 2) return -1;
      *from = a & 0xFFFF;
      *to = b & 0xFFFF;
      break;
    }
    case '9': {
      unsigned d;
      if (*gazday == XL_DAY_OPEN && sscanf(arg, "%4x", &d) == 1) *gazday = d & 0xFFFF;
      break;
    }
    case 'A':
      if (arg[0] != '0') *flags |= XL_PF_HEADING;
      break;
    case 'B':
      if (xl_put_lbj_data(paraidx, *lbjpara, lbjfill, baselbj) != 0) return -1;
      (*lbjpara)++;
      *flags |= XL_PF_FOOTNOTE;
      break;
    case 'C':
      *flags |= XL_PF_XREF;
      break;
    case 'L':
    case 'm':
    case 'v':
      *flags |= XL_PF_TABLE;
      break;
    case 'P':
    case 'q':
      *flags &= ~(unsigned)(XL_PF_PICTURE | XL_PF_HEADING);
      *flags |= XL_PF_PICTURE;
      break;
    case 'R': {
      const char* t = field + 1;  // the field's text from the R
      if (!strncmp(t, "Rinc$T", 6)) *flags |= XL_PF_MARK_T;
      else if (!strncmp(t, "Rinc$j1,", 8)) *flags |= XL_PF_MARK_J1;
      else if (!strncmp(t, "Rinc$j11,", 9)) *flags |= XL_PF_MARK_J11;
      else if (!strncmp(t, "Rinc$j2,", 8)) *flags |= XL_PF_MARK_J2;
      else if (!strncmp(t, "Rinc$j3,", 8)) *flags |= XL_PF_MARK_J3;
      else if (!strncmp(t, "Rinc$j4,", 8)) *flags |= XL_PF_MARK_J4;
      else if (!strncmp(t, "Rinc$j5,", 8)) {
        *flags |= XL_PF_MARK_J5;
        *inclno = xl_num_after_comma(t, 3);
      } else if (!strncmp(t, "Rinc$j6,", 8)) {
        *flags |= XL_PF_MARK_J6;
        *inclno = xl_num_after_comma(t, 4);
      } else if (!strncmp(t, "Rinc$j9,", 8)) *flags |= XL_PF_MARK_J9;
      else if (!strncmp(t, "RRindokoltab", 12)) *flags |= XL_PF_INC8;
      else if (!strncmp(t, "RRindokol", 9)) *flags |= XL_PF_INC9;
      else if (dbtype == 145 && arg[0] == '~') *flags |= XL_PF_BIRHAT;
      break;
    }
    case 'T':
      if (arg[0] == '~') *flags |= XL_PF_BIRHAT;
      break;
    case 'V':
      *flags |= XL_PF_CHANGED;
      break;
    case 'j': {
      long num[6];
      int n = xl_read_jfield(arg, num, 6);
      if (n < 3) return -1;
      for (int i = 1; i < n; i++)
        if (num[i] > 0xFFFF && i != 3) return -1;
      long kind = num[0];
      unsigned no = (unsigned)num[1];
      if (n == 6 && num[5] != 0) no = (unsigned)num[5];
      if (dbtype == 88) no = 2000;
      if (kind == 6 && num[2] == 32) no = 32;
      *inclno = no & 0xFFFF;
      long sub = num[2];
      switch (kind) {
        case 1: *flags |= XL_PF_INC1; break;
        case 2:
          if (sub == 1) *flags |= XL_PF_INC2A | XL_PF_INC2B;
          else if (sub == 2) *flags |= XL_PF_INC2B;
          break;
        case 3: *flags |= XL_PF_INC3; break;
        case 4: *flags |= XL_PF_INC4; break;
        case 5:
          if (sub == 1) *flags |= XL_PF_INC5A | XL_PF_INC5B;
          else if (sub == 2) *flags |= XL_PF_INC5B;
          break;
        case 6: *flags |= XL_PF_INC6; break;
        case 7: *flags |= XL_PF_INC7; break;
        case 8: *flags |= XL_PF_INC8; break;
        case 9: *flags |= XL_PF_INC9; break;
        case 11: *flags |= XL_PF_INC11; break;
        default: return -1;
      }
      break;
    }
    case 'y': {
      long no = 0, second = 0;
      int n = sscanf(arg, "%ld,%ld", &no, &second);
      if (n < 1) return -1;
      *flags |= XL_PF_KEYWORD;
      if (n < 2 || second == 0) {
        if (xl_put_tsz_data(no, paraidx, *tszpara, tszfill, basetsz) != 0) return -1;
        (*tszpara)++;
      }
      break;
    }
    default:
      break;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// First pass
// ---------------------------------------------------------------------------

// Creates a new empty work file in the write directory; its bare name goes
// to name (XL_WORKNAMELEN bytes). The open handle, or null. Held in memory
// while small: only the engine reads these files, by name through the
// platform layer, and they go with the list.
static IO_FILE* xl_wf_create(char* name) {
  char bare[IO_FINDNAMELEN];
  IO_FILE* f = io_memtmpfopen(WRITEPATH, bare);
  if (!f) return nullptr;
  if (strlen(bare) >= XL_WORKNAMELEN) {
    io_fclose(f);
    char path[XL_PATHMAX + IO_FINDNAMELEN + 1];
    snprintf(path, sizeof path, "%s%s", WRITEPATH, bare);
    io_remove(path);
    return nullptr;
  }
  strcpy(name, bare);
  return f;
}

static IO_FILE* xl_wf_open(const char* name, const char* mode) {
  if (!name || !name[0]) return nullptr;
  char path[XL_PATHMAX + XL_WORKNAMELEN + 1];
  snprintf(path, sizeof path, "%s%s", WRITEPATH, name);
  return io_fopen(path, mode, 0);
}

// Parked rather than closed: the next pass or list swap opens it again.
static void xl_wf_close(IO_FILE** f, int* failed) {
  if (*f && io_fpark(*f) != 0 && failed) *failed = 1;
  *f = nullptr;
}

// Whether the gazette-state line of a text may be written: its name carries
// no ".AB"/".APE" extension and the gazette database lists it. -1 when the
// gazette database is not in the catalogue.
static int xl_trdl_kzlok(liststru* l, int dbno) {
  char name[XL_PATHMAX + 1];
  hl_strncpy(name, l->textname, XL_PATHMAX);
  strupr(name);
  if (strstr(name, ".AB") || strstr(name, ".APE")) return 0;
  int gz = xl_dbase_no2dt(dbno == 57 ? 58 : 3);
  if (gz < 0) return -1;
  int fileno = 0;
  return xl_cimmut_locate(gz, name, nullptr, 0, &fileno, 1) >= 0 ? 1 : 0;
}

// Writes the time-state file from the distinct days. 0 or -1.
static int xl_trdl_writetimes(liststru* l, unsigned short* days, int ndays, unsigned gazday,
                              int dbtype, int dbno) {
  IO_FILE* f = xl_wf_create(l->work[XL_WF_TIMES]);
  if (!f) return -1;
  int failed = 0;
  if (ndays >= 2) {
    xl_makedbase_keverdate(days, ndays);
    for (int i = 0; i + 1 < ndays && !failed; i++) {
      char line[XL_KIVESZDATE_LEN];
      xl_makedbase_kiveszdate(dbtype, dbno, days[i], days[i + 1], line, gazday, xl_language);
      if (strstr(line, "fff4")) {
        int ok = xl_trdl_kzlok(l, dbno);
        if (ok < 0) failed = 1;
        if (ok <= 0) continue;
      }
      if (io_fputs(line, f) < 0) failed = 1;
    }
  }
  xl_wf_close(&f, &failed);
  return failed ? -1 : 0;
}

// Reads the continuation line at `offset` of cont into buf (XL_TRDL_CHUNK+1
// bytes) as a block and deciphers it as a string: a ciphered line feed
// never ends the read early. Returns the line's length up to and including
// its line feed (or what was read), or -1.
static long xl_trdl_contline(IO_FILE* cont, long offset, char* buf) {
  if (!cont || offset < 0) return -1;
  long len = io_filelen(cont);
  if (len < 0 || offset >= len) return -1;
  if (io_fseek(cont, offset, SEEK_SET) != 0) return -1;
  long want = len - offset < (long)XL_TRDL_CHUNK ? len - offset : (long)XL_TRDL_CHUNK;
  unsigned got = io_fread(buf, 1, (unsigned)want, cont);
  if (got == 0) return -1;
  buf[got] = 0;
  xlYc_string(buf, (int)got + 1);
  char* lf = (char*)memchr(buf, '\n', got);
  long n = lf ? (long)(lf - buf) + 1 : (long)got;
  buf[n] = 0;
  return n;
}

namespace {
struct xl_orig_state {
  unsigned flags = 0, inclno = 0, from = XL_DAY_OPEN, to = XL_DAY_OPEN, gazday = XL_DAY_OPEN;
  int lbjpara = 0, tszpara = 0;
  int lbjfill = 0, tszfill = 0, parafill = 0;
};
}  // namespace

// Interprets the fields of text[0..len) (continuation lines: nothing but
// fields and plain text). 0 or -1.
static int xl_trdl_fields(const char* text, long len, int dbtype, xl_orig_state* s, long paraidx,
                          IO_FILE* lbj, IO_FILE* tsz, int hastimes) {
  for (long i = 0; i < len; i++) {
    if (text[i] != '@') continue;
    if (xl_trdl_calcbori(text + i, dbtype, &s->flags, &s->inclno, &s->from, &s->to, &s->gazday,
                         paraidx, &s->lbjpara, &s->lbjfill, lbj, &s->tszpara, &s->tszfill, tsz,
                         hastimes) != 0)
      return -1;
  }
  return 0;
}

namespace {

// What the first pass builds and counts as it goes.
struct xl_orig_pass {
  xl_orig_state s;
  int dbtype = 0;
  int hastimes = 0;
  IO_FILE *cont = nullptr, *fpara = nullptr, *flbj = nullptr, *ftsz = nullptr;
  char* cbuf = nullptr;
  unsigned short* days = nullptr;
  int ndays = 0;
  long npara = 0, nhead = 0, nlbj = 0, ntsz = 0;
  long paraoff = 0;  // offset of the paragraph being read
};

// Ends the paragraph [p->paraoff, end) and writes its base record. 0 or -1.
int xl_orig_endpara(xl_orig_pass* p, long end) {
  xl_orig_state& s = p->s;
  if (xl_makedbase_elteszdate(p->days, &p->ndays, XL_TRDL_MAXDAYS, s.from, s.to) != 0) return -1;
  parastru r;
  memset(&r, 0, sizeof r);
  r.fromday = s.from;
  r.today = s.to;
  r.offset = p->paraoff;
  r.length = (unsigned)(end - p->paraoff) & 0xFFFF;
  r.cimindex = p->nhead == 0 ? 0xFFFF : (unsigned)(p->nhead - 1);
  r.lbjindex = 0xFFFF;
  r.flags = s.flags;
  r.inclno = s.inclno;
  r.ordinal = p->npara;
  if (xl_put_origpara_data(&r, &s.parafill, p->fpara) != 0) return -1;
  p->npara++;
  if (s.flags & XL_PF_HEADING) p->nhead++;
  p->nlbj += s.lbjpara;
  p->ntsz += s.tszpara;
  s.flags = 0;
  s.from = s.to = XL_DAY_OPEN;
  s.lbjpara = s.tszpara = 0;
  p->paraoff = end;
  return 0;
}

// Scans one deciphered chunk buf[0..use) at text position pos (buf[use] is
// 0): every line feed ends a paragraph, every "@" starts a field. Only the
// two marks are looked at, found with memchr. 0 or -1.
int xl_orig_scan(xl_orig_pass* p, char* buf, long use, long pos) {
  const char* end = buf + use;
  const char* nl = nullptr;  // the next line feed at or after q, or end
  for (const char* q = buf; q < end;) {
    if (!nl || nl < q) {
      nl = (const char*)memchr(q, '\n', (size_t)(end - q));
      if (!nl) nl = end;
    }
    const char* at = (const char*)memchr(q, '@', (size_t)(nl - q));
    if (!at) {
      if (nl == end) break;
      if (xl_orig_endpara(p, pos + (nl - buf) + 1) != 0) return -1;
      q = nl + 1;
      continue;
    }
    xl_orig_state& s = p->s;
    if (at[1] == '=' && p->cont) {
      // Without a continuation text the reference is an ordinary field.
      unsigned long off;
      long n;
      if (sscanf(at, "@=%lx", &off) != 1 || (n = xl_trdl_contline(p->cont, (long)off, p->cbuf)) < 0 ||
          xl_trdl_fields(p->cbuf, n, p->dbtype, &s, p->npara, p->flbj, p->ftsz, p->hastimes) != 0)
        return -1;
    } else if (xl_trdl_calcbori(at, p->dbtype, &s.flags, &s.inclno, &s.from, &s.to, &s.gazday,
                                p->npara, &s.lbjpara, &s.lbjfill, p->flbj, &s.tszpara, &s.tszfill,
                                p->ftsz, p->hastimes) != 0) {
      return -1;
    }
    q = at + 1;
  }
  return 0;
}

// The first pass over the text file at textpath, or over the text held in
// memory (mem, memlen bytes, still enciphered; deciphered in place).
int xl_orig_run(int slot, long* paracount, long* cimcount, long* lbjcount, long* tszcount,
                const char* textpath, char* mem, long memlen, char* baseparaname,
                char* baselbjname, char* basetszname, int hastimes, int progress) {
  liststru* l = xl_list_rec(slot);
  if (!l || (!textpath && !mem) || !baseparaname || !baselbjname || !basetszname) return -2;
  xl_orig_pass p;
  p.dbtype = xl_dbase_type(l->dbase);
  p.hastimes = hastimes;
  int dbno = xl_dbase_dt2no(l->dbase);

  p.days = (unsigned short*)io_calloc(XL_TRDL_MAXDAYS, sizeof(unsigned short));
  char* buf = mem ? nullptr : (char*)io_malloc(XL_TRDL_CHUNK + 1);
  p.cbuf = (char*)io_malloc(XL_TRDL_CHUNK + 1);
  IO_FILE* text = nullptr;
  int failed = !p.days || (!mem && !buf) || !p.cbuf;

  if (!failed) {
    if (!mem) text = io_fopen(textpath, "rb", 0);
    if (l->src[XL_SRC_CONT][0]) p.cont = io_fopen(l->src[XL_SRC_CONT], "rb", 0);
    p.fpara = xl_wf_create(baseparaname);
    p.flbj = xl_wf_create(baselbjname);
    p.ftsz = xl_wf_create(basetszname);
    failed = (!mem && !text) || (l->src[XL_SRC_CONT][0] && !p.cont) || !p.fpara || !p.flbj ||
             !p.ftsz || xl_put_paraheader_data(0, 0, p.fpara) != 0 ||
             xl_put_lbjheader_data(0, 0, p.flbj) != 0 || xl_put_tszheader_data(0, 0, p.ftsz) != 0;
  }
  long textlen = failed ? -1 : mem ? memlen : io_filelen(text);
  if (textlen < 0) failed = 1;
  if (!failed && mem) {
    // Deciphering the whole text at 0 equals deciphering it chunk by chunk.
    xlYc_seek(0);
    xlYc_block(mem, textlen);
  }

  // The text is taken in chunks also from memory, so that a field cut by a
  // chunk's end is read the same way on both roads.
  long pos = 0;  // text position of the chunk
  while (!failed && pos < textlen) {
    long want = textlen - pos < (long)XL_TRDL_CHUNK ? textlen - pos : (long)XL_TRDL_CHUNK;
    long got = want;
    char* chunk = mem ? mem + pos : buf;
    if (!mem) {
      if (io_fseek(text, pos, SEEK_SET) != 0) {
        failed = 1;
        break;
      }
      got = (long)io_fread(buf, 1, (unsigned)want, text);
      if (got <= 0) {
        failed = 1;
        break;
      }
      xlYc_seek(pos);
      xlYc_block(buf, got);
    }
    // The last chunk is the one that reaches the end of the text; a chunk
    // that stops inside a field is shortened to start the next one with it.
    int last = pos + got >= textlen;
    long use = got;
    if (!last) {
      for (long i = got - 1; i >= 0; i--) {
        if (chunk[i] == '~') break;
        if (chunk[i] == '@') {
          use = i;
          break;
        }
      }
      if (use == 0) {  // one field longer than a whole chunk
        failed = 1;
        break;
      }
    }
    char kept = chunk[use];
    chunk[use] = 0;
    if (xl_orig_scan(&p, chunk, use, pos) != 0) failed = 1;
    chunk[use] = kept;
    pos += use;
    if (!failed && progress == 1) xl_waitfv((int)textlen, (int)pos, 18);
  }
  // Bytes after the last line feed still form a paragraph: no line is lost.
  if (!failed && p.paraoff < textlen && xl_orig_endpara(&p, textlen) != 0) failed = 1;
  if (!failed && hastimes == 1 &&
      xl_trdl_writetimes(l, p.days, p.ndays, p.s.gazday, p.dbtype, dbno) != 0)
    failed = 1;
  if (!failed) {
    failed = xl_put_flush(XL_REC_BASEPARA, &p.s.parafill, p.fpara) != 0 ||
             xl_put_flush(XL_REC_LBJ, &p.s.lbjfill, p.flbj) != 0 ||
             xl_put_flush(XL_REC_TSZ, &p.s.tszfill, p.ftsz) != 0 ||
             xl_put_paraheader_data(p.npara, 0, p.fpara) != 0 ||
             xl_put_lbjheader_data(p.nlbj, 0, p.flbj) != 0 ||
             xl_put_tszheader_data(p.ntsz, 0, p.ftsz) != 0;
  }
  xl_wf_close(&text, nullptr);
  xl_wf_close(&p.cont, nullptr);
  xl_wf_close(&p.fpara, &failed);
  xl_wf_close(&p.flbj, &failed);
  xl_wf_close(&p.ftsz, &failed);
  xl_list_clearbuffers(-1);
  io_free(p.days);
  io_free(buf);
  io_free(p.cbuf);
  if (failed) return -2;
  if (paracount) *paracount = p.npara;
  if (cimcount) *cimcount = p.nhead;
  if (lbjcount) *lbjcount = p.nlbj;
  if (tszcount) *tszcount = p.ntsz;
  return 0;
}

}  // namespace

int xl_trdl_create_orig(int slot, long* paracount, long* cimcount, long* lbjcount,
                        long* tszcount, const char* textpath, char* baseparaname,
                        char* baselbjname, char* basetszname, int copyflag, int hastimes,
                        int progress) {
  (void)copyflag;
  if (!textpath) return -2;
  return xl_orig_run(slot, paracount, cimcount, lbjcount, tszcount, textpath, nullptr, 0,
                     baseparaname, baselbjname, basetszname, hastimes, progress);
}

int xl_trdl_create_orig_mem(int slot, long* paracount, long* cimcount, long* lbjcount,
                            long* tszcount, char* text, long textlen, char* baseparaname,
                            char* baselbjname, char* basetszname, int hastimes, int progress) {
  if (!text || textlen < 0) return -2;
  return xl_orig_run(slot, paracount, cimcount, lbjcount, tszcount, nullptr, text, textlen,
                     baseparaname, baselbjname, basetszname, hastimes, progress);
}

// ---------------------------------------------------------------------------
// Second pass
// ---------------------------------------------------------------------------

// Takes a new name for a visible file and removes the file it replaces.
static IO_FILE* xl_wf_renew(char* name, int newnames) {
  if (!newnames && name[0]) return xl_wf_open(name, "w+b");
  char old[XL_WORKNAMELEN];
  strcpy(old, name);
  IO_FILE* f = xl_wf_create(name);
  if (f && old[0]) {
    char path[XL_PATHMAX + XL_WORKNAMELEN + 1];
    snprintf(path, sizeof path, "%s%s", WRITEPATH, old);
    io_remove(path);
  }
  return f;
}

// Keyword entries of the keywords marked in `bits`: a global entry and one
// per paragraph-level text; *vtsz counts them. 0, or -1 on a failure.
static int xl_trdl_put_keywords(const unsigned char* bits, long bitsize, const xl_tszocc* occ,
                                int nocc, char* textname, int* tfill, IO_FILE* ft,
                                long* vtsz) {
  for (long no = 0; no < bitsize; no++) {
    if (!bits[no / 8]) {  // no keyword among these eight
      no |= 7;
      continue;
    }
    if (!(bits[no / 8] & (1u << (no % 8)))) continue;
    int e = xl_tszo_numpara(no, textname);
    if (e < 0) return -1;
    for (int j = 0; j <= e; j++) {
      // Entry 0 is the global one; entry j the j-th paragraph-level text's.
      long para = xl_trdl_searchtszo(occ, nocc, no, j > 0 ? j - 1 : 0);
      if (xl_put_tsz_data(no, para, j, tfill, ft) != 0) return -1;
      (*vtsz)++;
    }
  }
  return 0;
}

int xl_trdl_create_para(int slot, long* paracount, long* cimcount, long* lbjcount,
                        long* tszcount, long* xrefcount, unsigned F, unsigned G,
                        int newnames) {
  liststru* l = xl_list_rec(slot);
  if (!l) return -2;
  // The visible files of the current list are open; they are rewritten here.
  if (xl_MT == slot) xl_list_select2(-1);

  unsigned close = xl_dbase_closedate(slot);
  if (close >= XL_DAY_OPEN) close = XL_DAY_NODATE;  // no closing date: the open end
  int current = xl_trdl_dayorder(G) >= xl_trdl_dayorder(close);

  // A gazette day reads the gazette's base files when the list has them.
  bool kzl = (F == XL_DAY_TOGAZETTE || G == XL_DAY_TOGAZETTE) &&
             (l->haskzl || xl_list_openkzl(slot) == 1);
  const char* basepara = l->work[kzl ? XL_WF_KZLBASEPARA : XL_WF_BASEPARA];
  const char* baselbj = l->work[kzl ? XL_WF_KZLBASELBJ : XL_WF_BASELBJ];
  const char* basetsz = l->work[kzl ? XL_WF_KZLBASETSZ : XL_WF_BASETSZ];

  IO_FILE *bp = nullptr, *bl = nullptr, *bt = nullptr;
  IO_FILE *fp = nullptr, *fc = nullptr, *fl = nullptr, *ft = nullptr, *fb = nullptr;
  xl_tszocc* occ = (xl_tszocc*)io_calloc(XL_TRDL_MAXTSZOCC, sizeof(xl_tszocc));
  long bitsize = NUM_BITS > 0 ? NUM_BITS : 0;
  unsigned char* bits = (unsigned char*)io_calloc((size_t)(bitsize / 8 + 1), 1);
  int failed = !occ || !bits;
  long npara = 0, nlbj = 0, ntsz = 0;
  long vpara = 0, vcim = 0, vlbj = 0, vtsz = 0, vxref = 0;
  int pfill = 0, cfill = 0, lfill = 0, tfill = 0;
  int nocc = 0;

  if (!failed) {
    bp = xl_wf_open(basepara, "rb");
    bl = xl_wf_open(baselbj, "rb");
    bt = xl_wf_open(basetsz, "rb");
    fp = xl_wf_renew(l->work[XL_WF_PARA], newnames);
    fc = xl_wf_renew(l->work[XL_WF_CIM], newnames);
    fl = xl_wf_renew(l->work[XL_WF_LBJ], newnames);
    ft = xl_wf_renew(l->work[XL_WF_TSZ], newnames);
    fb = xl_wf_renew(l->work[XL_WF_BIT], newnames);
    long second;
    failed = !bp || !bl || !bt || !fp || !fc || !fl || !ft || !fb ||
             xl_put_paraheader_data(0, 0, fp) != 0 || xl_put_cimheader_data(0, 0, fc) != 0 ||
             xl_put_lbjheader_data(0, 0, fl) != 0 || xl_put_tszheader_data(0, 0, ft) != 0 ||
             xl_get_paraheader_data(&npara, &second, bp) != 0 ||
             xl_get_paraheader_data(&nlbj, &second, bl) != 0 ||
             xl_get_paraheader_data(&ntsz, &second, bt) != 0 || npara < 0 || nlbj < 0 ||
             ntsz < 0;
  }
  xl_list_clearbuffers(-1);

  unsigned carried = 0;
  long lcur = 0, tcur = 0;
  for (long k = 0; !failed && k < npara; k++) {
    parastru p;
    if (xl_get_origpara_data(k, &p, bp) != 0) {
      failed = 1;
      break;
    }
    unsigned flags = (unsigned)p.flags;
    if (p.opened) carried = (unsigned)p.opened;
    int vis = xl_trdl_calcok(F, G, p.fromday, p.today, p.inclno, current, flags, &carried);
    if (!(flags & XL_PF_ANYINCL)) carried = 0;
    if (flags & XL_PF_XREF) vxref++;
    if (!vis) continue;
    if (flags & XL_PF_HEADING) {
      if (xl_put_cim_data(vpara, (int)((p.inclno & 0xFFFF) >> 12), 1, &cfill, fc) != 0) {
        failed = 1;
        break;
      }
      vcim++;
    }
    unsigned lbjindex = 0xFFFF;
    while (lcur < nlbj) {
      long para;
      int ord;
      if (xl_get_origlbj_data(lcur, &para, &ord, bl) != 0) {
        failed = 1;
        break;
      }
      if (para > k) break;
      if (para == k) {
        if (xl_put_lbj_data(vpara, ord, &lfill, fl) != 0) {
          failed = 1;
          break;
        }
        lbjindex = (unsigned)vlbj++;
      }
      lcur++;
    }
    if (failed) break;
    parastru v = p;
    v.cimindex = vcim > 0 ? (unsigned)(vcim - 1) : 0;
    v.lbjindex = lbjindex;
    v.sele = 0;
    v.ordinal = k;
    if (xl_put_para_data(&v, &pfill, fp) != 0) {
      failed = 1;
      break;
    }
    while (tcur < ntsz) {
      long no, para;
      int ord;
      if (xl_get_origtsz_data(tcur, &no, &para, &ord, bt) != 0) {
        failed = 1;
        break;
      }
      if (para > k) break;
      if (para == k) {
        if (no < 0 || no >= bitsize) break;  // ends the walk for this paragraph
        bits[no / 8] |= (unsigned char)(1u << (no % 8));
        // The table is bounded: later occurrences are no longer noted.
        if (nocc < XL_TRDL_MAXTSZOCC) {
          occ[nocc].para = vpara;
          occ[nocc].keyword = no;
          nocc++;
        }
      }
      tcur++;
    }
    if (failed) break;
    vpara++;
  }
  if (!failed && xl_trdl_put_keywords(bits, bitsize, occ, nocc, l->textname, &tfill, ft, &vtsz) != 0)
    failed = 1;
  if (!failed)
    failed = xl_put_flush(XL_REC_PARA, &pfill, fp) != 0 || xl_put_flush(XL_REC_CIM, &cfill, fc) != 0 ||
             xl_put_flush(XL_REC_LBJ, &lfill, fl) != 0 || xl_put_flush(XL_REC_TSZ, &tfill, ft) != 0;
  xl_wf_close(&bp, nullptr);
  xl_wf_close(&bl, nullptr);
  xl_wf_close(&bt, nullptr);
  xl_wf_close(&fp, &failed);
  xl_wf_close(&fc, &failed);
  xl_wf_close(&fl, &failed);
  xl_wf_close(&ft, &failed);
  xl_wf_close(&fb, &failed);
  // Cached records and texts follow the old visible numbering.
  xl_list_clearbuffers(slot);
  io_free(occ);
  io_free(bits);
  if (failed) {
    xl_tszo_end();
    return -2;
  }
  if (paracount) *paracount = vpara;
  if (cimcount) *cimcount = vcim;
  if (lbjcount) *lbjcount = vlbj;
  if (tszcount) *tszcount = vtsz;
  if (xrefcount) *xrefcount = vxref;
  return 0;
}
