// Document engine: document accessors (see xl_access.h). Relies on the
// engine state, the catalogue and switches, the record readers and the
// record cache's bit vectors, the markup fields, the work-file passes, the
// code pages, the comment lists (xl_comment.h), the footnote readers
// (xl_click.h), the picture names (xl_lookup.h), the keyword tree of the
// search side and the markup field remover (engine/dbtext).
#include "engine/xl_access.h"

#include <stdio.h>
#include <string.h>

#include "engine/platform/xl_io.h"
#include "engine/platform/xl_string.h"
#include "engine/xl_attrib.h"
#include "engine/xl_cache.h"
#include "engine/xl_catalog.h"
#include "engine/xl_click.h"
#include "engine/xl_codepage.h"
#include "engine/xl_comment.h"
#include "engine/xl_lookup.h"
#include "engine/xl_markup.h"
#include "engine/xl_open.h"
#include "engine/xl_records.h"
#include "search/xl_topic.h"
#include "search/xl_tszo.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"
#include "engine/xl_workfiles.h"
#include "engine/dbtext/makedbase_markup.h"

namespace {

// Handed out by the title, footnote and keyword text functions when they have nothing to give.
// Callers of those get an empty text rather than null, and must not write into it, since it is
// shared.
char g_empty[1] = {0};

// Null counts as no document, so doc() can pass on the result of current() untested.
bool is_doc(const liststru* l) {
  return l && (l->kind == XL_LIST_TEXT || l->kind == XL_LIST_TEXTDEL || l->kind == XL_LIST_FILE);
}

// The list, made current; null for an invalid list or a failed swap.
liststru* current(int list) {
  liststru* l = xl_list_rec(list);
  if (!l || xl_list_select(list) != 0) return nullptr;
  return l;
}

// The kind is tested after the switch, so a null result may still have made a list of another kind
// the current one.
liststru* doc(int list) {
  liststru* l = current(list);
  return is_doc(l) ? l : nullptr;
}

// The visible record of a paragraph. False when it cannot be read.
bool para_rec(int list, long para, parastru* p) {
  if (!doc(list)) return false;
  char rec[XL_PARASIZE];
  if (xl_text_paradata(list, para, rec) != 0) return false;
  xl_para_decode(rec, p);
  return true;
}

// A paragraph that cannot be read counts as one without the flag, and with several bits in the
// mask one match is enough.
bool flag(int list, long para, unsigned long bit) {
  parastru p;
  return para_rec(list, para, &p) && (p.flags & bit) != 0;
}

bool is_include(unsigned long f) {
  return (f & (XL_PF_BIRHAT | XL_PF_INCLTEXT | XL_PF_MARKER)) != 0;
}

// Picture-name predicates: flags and a marker inside the first picture name.
int picture_named(int list, long para, unsigned long bits, const char* marker, char* name) {
  // The flag is tested first, so the picture name is fetched only for paragraphs that carry it.
  parastru p;
  if (!para_rec(list, para, &p) || !(p.flags & bits)) return 0;
  char pic[XL_PICTNAMELEN + 1];
  xl_text_paraxgraf(list, para, 0, pic);
  // The marker is looked for in an upper-case copy, so "kep.bmp" matches ".BM", while name
  // receives the spelling found in the text. The caller's buffer must hold XL_PICTNAMELEN + 1
  // bytes.
  char upper[XL_PICTNAMELEN + 1];
  strcpy(upper, pic);
  strupr(upper);
  if (!strstr(upper, marker)) return 0;
  if (name) strcpy(name, pic);
  return 1;
}

// Day numbers are compared through this mapping and not as raw values.
double order(unsigned d) { return xl_trdl_dayorder(d); }

// Icon state of one include marker.
int icon(int list, long para, unsigned long bit, const char* marker, bool labelled, char* label) {
  // Cleared before the first test, so a label is filled only when an icon state is returned. The
  // caller's buffer must hold 256 bytes.
  if (label) label[0] = 0;
  parastru p;
  if (!para_rec(list, para, &p) || !(p.flags & bit)) return XL_ICON_NONE;
  liststru* l = xl_list_rec(list);
  unsigned opened = (unsigned)p.opened;
  const char* text = xl_text_para(list, para);
  if (!text) return XL_ICON_NONE;
  const char* m = strstr(text, marker);
  if (!m) return XL_ICON_NONE;
  m += strlen(marker);
  unsigned from, to;
  char lab[256] = {0};
  if (labelled) {
    // Days are hexadecimal and the label runs to the next comma or tilde: "1a,ff,Szoveg~" gives
    // 0x1A, 0xFF and "Szoveg". An empty label makes sscanf return 2, and then no icon is shown.
    if (sscanf(m, "%x,%x,%255[^,~]", &from, &to, lab) != 3) return XL_ICON_NONE;
  } else if (sscanf(m, "%x,%x", &from, &to) != 2) {
    return XL_ICON_NONE;
  }
  // The include's own period must cover the whole period of the list, from fromday to today; a
  // partial overlap shows no icon.
  if (!(order(l->fromday) >= order(from) && order(to) >= order(l->today))) return XL_ICON_NONE;
  if (label) strcpy(label, lab);
  // The opened field uses the same bit as the flags; xl_text_includebontogat flips it.
  return (opened & bit) ? XL_ICON_OPENED : XL_ICON_CLOSED;
}

// Narrow text to wide without fields, into out (XL_TEXTBUF characters).
wchar_t* widen(const char* text, wchar_t* out) {
  // A null out is handed back at once, and a null text gives an empty result, so callers can pass
  // on failures without testing.
  if (!out) return out;
  out[0] = 0;
  if (!text) return out;
  // Static work buffers serve every wide form here, so two calls must not run at the same time.
  // The result itself goes to the caller's out.
  static int wide[XL_TEXTBUF + 1];
  static char copy[XL_TEXTBUF];
  hl_strncpy(copy, text, XL_TEXTBUF - 1);
  xl_convert_bori2unicode(copy, wide);
  xl_makedbase_wkillboriall(wide);
  long k = 0;
  for (; wide[k] && k < XL_TEXTBUF - 1; k++) out[k] = (wchar_t)wide[k];
  out[k] = 0;
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// Counts
// ---------------------------------------------------------------------------
long xl_cimmut_paracount(int list) {
  // -1 means an invalid list or one of another kind, which keeps it apart from an empty list with
  // a count of 0. The other counts follow the same rule.
  liststru* l = current(list);
  return l && l->kind == XL_LIST_CIMMUT ? l->visiblecount : -1;
}
long xl_text_paracount(int list) {
  liststru* l = doc(list);
  return l ? l->paracount : -1;
}
long xl_text_alcimcount(int list) {
  liststru* l = doc(list);
  return l ? l->cimcount : -1;
}
long xl_text_lbjcount(int list) {
  liststru* l = doc(list);
  return l ? l->lbjcount : -1;
}
long xl_text_kerhivcount(int list) {
  liststru* l = doc(list);
  return l ? l->xrefcount : -1;
}
long xl_text_tszcount(int list) {
  liststru* l = doc(list);
  return l ? l->tszcount : -1;
}
long xl_center_paracount(int list) {
  liststru* l = current(list);
  return l && l->kind == XL_LIST_CENTER ? l->visiblecount : -1;
}
int xl_text_paralbjcount(int list, long para) {
  if (!doc(list)) return -1;
  const char* t = xl_text_para(list, para);
  if (!t) return -1;
  int n = 0;
  // Each search resumes after the two characters just found, so "x@B1~y@B2~" counts 2.
  for (const char* p = strstr(t, "@B"); p; p = strstr(p + 2, "@B")) n++;
  return n;
}

// ---------------------------------------------------------------------------
// Predicates
// ---------------------------------------------------------------------------
int xl_text_paraislbj(int list, long para) { return flag(list, para, XL_PF_FOOTNOTE) ? 1 : 0; }
int xl_text_paraisalcim(int list, long para) { return flag(list, para, XL_PF_HEADING) ? 1 : 0; }
int xl_text_paraistbl(int list, long para) { return flag(list, para, XL_PF_TABLE) ? 1 : 0; }
// A keyword flag on an include paragraph does not count, so this and xl_text_paraisinclude are
// never both 1 for the same paragraph.
int xl_text_paraistszo(int list, long para) {
  parastru p;
  return para_rec(list, para, &p) && (p.flags & XL_PF_KEYWORD) && !is_include(p.flags) ? 1 : 0;
}
int xl_text_paraisinclude(int list, long para) {
  parastru p;
  return para_rec(list, para, &p) && is_include(p.flags) ? 1 : 0;
}
int xl_text_paraisBMP(int list, long para, char* name) {
  return picture_named(list, para, XL_PF_PICTURE, ".BM", name);
}
int xl_text_paraisWMF(int list, long para, char* name) {
  return picture_named(list, para, XL_PF_PICTURE, ".WM", name);
}
int xl_text_paraiskommentartab(int list, long para, char* name) {
  return picture_named(list, para, XL_PF_INC7, ".INC", name);
}
// Looks for the same ".INC" marker as xl_text_paraiskommentartab; only the flag bit tells the two
// kinds apart.
int xl_text_paraisindokolastab(int list, long para, char* name) {
  return picture_named(list, para, XL_PF_INC8, ".INC", name);
}
int xl_text_paraiscomment(int list, long para) {
  parastru p;
  if (!para_rec(list, para, &p) || is_include(p.flags)) return 0;
  long id = xl_text_technikainame(list, para);
  // Comments are found by the paragraph's technical number, so a paragraph whose number cannot be
  // read (-1) has none.
  return id >= 0 && xl_comment_has(list, id) ? 1 : 0;
}

// The result is a bit mask: 1 for a text that is new or changed, 2 for one that ends at the list's
// next day, 3 for both.
int xl_text_paraismodify(int list, long para) {
  parastru p;
  if (!para_rec(list, para, &p)) return 0;
  liststru* l = xl_list_rec(list);
  // Stands before the switch test, so in such a database a changed paragraph is marked even with
  // XL_SW_MODIFY off, and even when it is an include.
  if (xl_dbase_issdbase(list) == 2 && (p.flags & XL_PF_CHANGED)) return 1;
  if (!xl_switch[XL_SW_MODIFY] || l->modifymark == 0 || is_include(p.flags)) return 0;
  int mark = 0;
  if ((p.fromday == xl_lastchangeday && p.fromday < 0xFFF2) || p.fromday == 0xFFFF ||
      (p.flags & XL_PF_CHANGED))
    mark |= 1;
  if (p.today == l->nextday) {
    // When the next day is also the first marked day, the end of the period alone is not enough:
    // the text must contain "@A1" and the day must not exceed 0xFFF0.
    if (p.today != l->firstmarkday) {
      mark |= 2;
    } else if (p.today <= 0xFFF0) {
      const char* t = xl_text_para(list, para);
      if (t && strstr(t, "@A1")) mark |= 2;
    }
  }
  return mark;
}

int xl_text_paraisbirhaticon(int list, long para) {
  return icon(list, para, XL_PF_MARK_T, "@Rinc$T,", false, nullptr);
}
// The comma that closes the marker matters: without it "@Rinc$j1" would also match the start of
// "@Rinc$j11,".
int xl_text_paraisbhicon(int list, long para) {
  return icon(list, para, XL_PF_MARK_J1, "@Rinc$j1,", false, nullptr);
}
int xl_text_paraisebhicon(int list, long para) {
  return icon(list, para, XL_PF_MARK_J11, "@Rinc$j11,", false, nullptr);
}
int xl_text_paraisapehicon(int list, long para) {
  return icon(list, para, XL_PF_MARK_J2, "@Rinc$j2,", false, nullptr);
}
int xl_text_paraisversenyicon(int list, long para) {
  return icon(list, para, XL_PF_MARK_J3, "@Rinc$j3,", false, nullptr);
}
int xl_text_paraisabicon(int list, long para) {
  return icon(list, para, XL_PF_MARK_J4, "@Rinc$j4,", false, nullptr);
}
int xl_text_paraisszamvitelicon(int list, long para) {
  return icon(list, para, XL_PF_MARK_J5, "@Rinc$j5,", false, nullptr);
}
int xl_text_paraiskommentaricon(int list, long para, char* label) {
  return icon(list, para, XL_PF_MARK_J6, "@Rinc$j6,", true, label);
}
int xl_text_paraisindokolicon(int list, long para, char* label) {
  return icon(list, para, XL_PF_MARK_J9, "@Rinc$j9,", true, label);
}

// ---------------------------------------------------------------------------
// Paragraph data
// ---------------------------------------------------------------------------
long xl_text_paraalcim(int list, long para) {
  liststru* l = doc(list);
  if (!l) return -1;
  // Paragraph -1 asks for the last title of the list: with 5 titles the answer is 4, with none it
  // is -1.
  if (para == -1) return l->cimcount > 0 ? l->cimcount - 1 : -1;
  parastru p;
  if (!para_rec(list, para, &p) || p.cimindex == 0xFFFF) return -1;
  return (long)p.cimindex;
}

// Unlike xl_text_paraalcim, this gives no meaning to paragraph -1; every negative number is
// refused.
long xl_text_paralbj(int list, long para) {
  parastru p;
  if (para < 0 || !para_rec(list, para, &p) || p.lbjindex == 0xFFFF) return -1;
  return (long)p.lbjindex;
}

long xl_text_alcimpara(int list, long cim) {
  liststru* l = doc(list);
  if (!l) return -1;
  // Callers count titles as shown; the record is read by its own number, so the index is converted
  // first.
  long k = xl_text_alcimshow2num(list, cim);
  long para = -1;
  if (k < 0 || xl_text_cimdata(list, k, &para, nullptr, nullptr) != 0) return -1;
  // In a list with hastimes set, a title at paragraph 1 is reported at paragraph 0; other
  // positions are passed on as they are.
  if (l->hastimes && para == 1) para = 0;
  return para;
}

long xl_text_lbjpara(int list, long lbj) {
  long para = -1;
  if (!doc(list) || xl_text_lbjdata(list, lbj, &para, nullptr) != 0) return -1;
  return para;
}

int xl_text_tszopara(int list, long entry, long* tszno, int* ordinal) {
  if (!doc(list)) return -1;
  return xl_text_tszdata(list, entry, tszno, nullptr, ordinal) == 0 ? 0 : -1;
}

long xl_text_technikainame(int list, long para) {
  if (!doc(list)) return -1;
  const char* f = xl_get_bori(list, nullptr, para, 1, '0', 0, 0);
  unsigned long v;
  // A field of two characters or fewer holds no number. The number itself is hexadecimal.
  if (!f || strlen(f) <= 2 || sscanf(f, " %lx", &v) != 1) return -1;
  // Dropping the top bit keeps the result from turning negative, so -1 can only mean failure:
  // 80000012 gives 0x12.
  return (long)(v & 0x7FFFFFFFUL);
}

int xl_text_parasele(int list, long para) {
  parastru p;
  if (!para_rec(list, para, &p)) return -1;
  return p.sele;
}

namespace {

// Title number of the n-th visible title of a title list, -1 none.
long visible_title(int list, long n) {
  // The list is selected before i_bit is used, because that bit vector is a global and carries no
  // list number. The n-th visible title is then looked up in it.
  liststru* l = current(list);
  if (!l || l->kind != XL_LIST_CIMMUT || !i_bit || n < 0) return -1;
  xl_bit_setplace(i_bit);
  return xl_bit_getnum(n);
}

}  // namespace

int xl_cimmut_parasele(int list, long n) {
  long k = visible_title(list, n);
  int bit = 0;
  if (k < 0 || xl_get_sele_data(xl_f_sele, k, &bit) != 0) return -1;
  return bit ? 1 : 0;
}

int xl_cimmut_paraseleset(int list, long n, int value) {
  liststru* l = current(list);
  if (!l || l->kind != XL_LIST_CIMMUT) return -1;
  long k = visible_title(list, n);
  // A position with no visible title is not an error here: nothing is set and the call reports
  // success, whereas xl_cimmut_parasele gives -1 for it.
  if (k < 0) return 0;
  return xl_set_sele_data(list, k, value, xl_f_sele) == 0 ? 0 : -1;
}

// ---------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------
char* xl_text_alcimstr(int list, long cim, int* level, int indent) {
  if (level) *level = 0;
  if (!doc(list) || !ret_puff) return g_empty;
  long k = xl_text_alcimshow2num(list, cim);
  long para = -1;
  int hint = 0;
  if (k < 0 || xl_text_cimdata(list, k, &para, &hint, nullptr) != 0) return g_empty;
  // The level from the title record is only a first value; an "@A" digit found in the text
  // replaces it below.
  if (level) *level = hint;
  const char* t = xl_text_para(list, para);
  if (!t) return g_empty;
  static char src[XL_TEXTBUF];
  // Works from a copy, since the result is built in the global ret_puff. That buffer is also what
  // the caller gets, so a later use of it overwrites the title.
  hl_strncpy(src, t, XL_TEXTBUF - 1);
  char* out = ret_puff;
  // The margin leaves room for the closing space and the terminating zero added after the loop.
  const long limit = XL_TEXTBUF - 8;
  long o = 0;
  if (indent == 1) out[o++] = ' ';
  // Counts the fields open at this point. Text is copied only at depth 0, so the contents of
  // nested fields vanish together with the outer one.
  int depth = 0;
  for (long i = 0; src[i] && o < limit; i++) {
    char c = src[i];
    if (c == '@') {
      if (depth == 0 && src[i + 1] == 'F' && src[i + 2] == '~') {
        // A line break followed by text keeps the words apart.
        if (src[i + 3] && src[i + 3] != ' ') out[o++] = ' ';
        // Stops on the tilde, and the loop's own step passes it, so the depth never changes for a
        // line break.
        i += 2;
        continue;
      }
      if (depth == 0 && src[i + 1] == '#' && src[i + 2] == 'Y') {
        // Code points stay as fields for the wide conversion.
        const char* e = strchr(src + i, '~');
        long len = e ? (long)(e - (src + i)) + 1 : (long)strlen(src + i);
        // A code point field is copied whole or not at all; a cut one could not be converted
        // later.
        if (o + len >= limit) break;
        memcpy(out + o, src + i, (size_t)len);
        o += len;
        i += len - 1;
        continue;
      }
      // With indent 1, "@A2~Cim" gives level 2 and six spaces after the first one, seven in all.
      // The field itself is then skipped like any other.
      if (depth == 0 && src[i + 1] == 'A' && src[i + 2] >= '0' && src[i + 2] <= '9') {
        int d = src[i + 2] - '0';
        if (level) *level = d;
        if (indent == 1)
          for (int b = 0; b < 3 * d && o < limit; b++) out[o++] = ' ';
      }
      depth++;
      continue;
    }
    if (c == '~') {
      // A tilde outside a field is dropped without taking the depth below zero.
      if (depth > 0) depth--;
      continue;
    }
    if (depth > 0) continue;
    out[o++] = c;
  }
  out[o++] = ' ';
  out[o] = 0;
  return out;
}

char* xl_text_lbjstr(int list, long lbj) {
  long para = -1;
  int ord = 0;
  if (!doc(list) || xl_text_lbjdata(list, lbj, &para, &ord) != 0) return g_empty;
  // Footnote ordinals count from 0 in the records, fields from 1.
  static char field[XL_TEXTBUF];
  hl_strncpy(field, xl_get_bori(list, nullptr, para, ord + 1, 'B', 0, 0), XL_TEXTBUF - 1);
  return xl_text_lbj_pecs161(list, field);
}

char* xl_lbj_text(int list, long para, int n) {
  if (!doc(list)) return nullptr;
  static char field[XL_TEXTBUF];
  char* f = xl_get_bori(list, nullptr, para, n, 'B', 0, 1);
  // Here a missing or empty footnote gives null, not an empty text as in xl_text_lbjstr.
  if (!f || strlen(f) <= 2) return nullptr;
  hl_strncpy(field, xl_text_lbj_pecs161(list, f), XL_TEXTBUF - 1);
  // Upper-cased by the CWI-2 table, so accented letters are changed as well.
  strupr(field);
  return field;
}

char* xl_text_tszstr(int list, long entry, int* level) {
  if (level) *level = 0;
  liststru* l = doc(list);
  long no = -1;
  int ord = 0;
  if (!l || xl_text_tszdata(list, entry, &no, nullptr, &ord) != 0) return g_empty;
  static char out[XL_TEXTBUF];
  out[0] = 0;
  // Ordinal 0 is the keyword itself, at level 0. Higher ordinals are entries under it, counted
  // from 0 in the keyword tree, so ordinal 3 asks for entry 2.
  if (ord == 0) {
    if (xl_tszo_getglobal(no, out, XL_TEXTBUF) != 0) out[0] = 0;
    return out;
  }
  if (level) *level = 1;
  strcpy(out, "   ");
  // The text is written after the three indenting spaces; if it cannot be read, the spaces alone
  // are returned.
  if (xl_tszo_getpara(no, ord - 1, l->textname, out + 3, XL_TEXTBUF - 3) != 0) out[3] = 0;
  return out;
}

int xl_cimmut_text(int list, long n, char** title, char** extra, int* status, int* hasdates) {
  // Title and extra point into these buffers and hold only until the next call.
  static char t[XL_TEXTBUF], x[XL_TEXTBUF];
  t[0] = x[0] = 0;
  if (title) *title = t;
  // Stays null unless the line has a "|", so a caller can tell a missing extra text from an empty
  // one.
  if (extra) *extra = nullptr;
  liststru* l = current(list);
  if (!l || l->kind != XL_LIST_CIMMUT) return -1;
  const char* line = xl_cimmut_para(list, n);
  if (!line) return -1;
  long index = 0;
  int g = 0, k = 0;
  unsigned from = 0xFFF2, to = 0xFFF2;
  // The second number is skipped and not counted in got: "1f 3 10 9 8a 9b" gives index 0x1F, g 10,
  // k 9 and the days 0x8A and 0x9B, with got 5.
  int got = sscanf(line, " %lx %*d %d %d %x %x ", &index, &g, &k, &from, &to);
  // Index, g and k are required. Either day may be missing and then becomes 0xFFF2, which counts
  // as no date at the end.
  if (got < 3) return -1;
  if (got < 4) from = 0xFFF2;
  if (got < 5) to = 0xFFF2;
  // Title: after the file name, split at the first "|".
  const char* h = strchr(line, '#');
  if (h) {
    h++;
    while (*h == ' ') h++;
    // A quoted file name may contain spaces, so it ends at the closing quote; without one the
    // title is left empty.
    if (*h == '"') {
      const char* q = strchr(h + 1, '"');
      h = q ? q + 1 : h + strlen(h);
    } else {
      h += strcspn(h, " \r\n");
    }
    if (*h == ' ') h++;
    size_t len = strcspn(h, "\r\n");
    const char* bar = (const char*)memchr(h, '|', len);
    // For a line ending in #"a b.x" Cim|Extra the rest is 9 characters long with the bar at 3, so
    // the title is "Cim" and the extra text is the 5 characters after the bar.
    size_t tl = bar ? (size_t)(bar - h) : len;
    memcpy(t, h, tl);
    t[tl] = 0;
    if (bar) {
      size_t xl = len - tl - 1;
      memcpy(x, bar + 1, xl);
      x[xl] = 0;
      if (extra) *extra = x;
    }
  }
  if (dbaset[l->dbase]->online) {
    long version = 0;
    sscanf(line, " %*x %*d %*d %*d %*x %*x %*d %ld", &version);
    long stored = xl_version_getptr(l->src[XL_SRC_KZL], index);
    // For an online database the line's own k is replaced by a comparison with the stored version.
    // With 5 in the line, a stored 5 gives 0, a stored 0 or less gives 6, and a stored 4 gives 3.
    k = stored == version ? 0 : stored <= 0 ? 6 : 3;
  }
  int cls;
  // The order of the tests decides: g 3 gives class 1 whatever k is. After that k 6 gives 2, k 9
  // with g 120 gives 4, k 10 with g 150 gives 5 (or 1 when xl_dbase_issdbase is 2), and k 9 with g
  // 100 falls to 3.
  if (k == 0 || g == 3) cls = 1;
  else if (k == 6) cls = 2;
  else if (k == 9 && g > 114) cls = 4;
  else if (k > 9 && g > 142) cls = xl_dbase_issdbase(list) == 2 ? 1 : 5;
  else cls = 3;
  if (status) *status = cls;
  // Both days must be at most 0xFFF1; one special or missing day is enough for 0.
  if (hasdates) *hasdates = from > 0xFFF1 || to > 0xFFF1 ? 0 : 1;
  return 0;
}

int xl_cimmut_iskzlcd(int list, long n) {
  liststru* l = current(list);
  // Also refuses lists that are not title lists, so the kind needs no test of its own here.
  long k = visible_title(list, n);
  if (!l || k < 0) return -1;
  xlststru r;
  if (xl_cimmut_data(list, xl_f_xlst, k, l->dbase, &r) != 0) return -1;
  return r.fileno == 2 ? 1 : 0;
}

int xl_cimmut_iseuchng(int list, long n) {
  liststru* l = current(list);
  if (!l || l->kind != XL_LIST_CIMMUT) return -1;
  const char* line = xl_cimmut_para(list, n);
  int f = 0;
  // This is the value just before the version number that xl_cimmut_text reads from the same line.
  // Only its lowest bit is returned.
  if (!line || sscanf(line, " %*x %*d %*d %*d %*x %*x %d", &f) != 1) return -1;
  return f & 1;
}

// ---------------------------------------------------------------------------
// Wide forms
// ---------------------------------------------------------------------------
wchar_t* xl_text_paraW(int list, long para, wchar_t* out) {
  // A list that is not a document gives an empty wide text, not an error.
  return widen(doc(list) ? xl_text_para(list, para) : nullptr, out);
}
wchar_t* xl_text_alcimstrW(int list, long cim, int* level, int indent, wchar_t* out) {
  return widen(xl_text_alcimstr(list, cim, level, indent), out);
}
wchar_t* xl_text_lbjstrW(int list, long lbj, wchar_t* out) {
  return widen(xl_text_lbjstr(list, lbj), out);
}
wchar_t* xl_text_1lbjW(int list, wchar_t* out) { return widen(xl_text_1lbj(list), out); }
wchar_t* xl_text_tszstrW(int list, long entry, int* level, wchar_t* out) {
  return widen(xl_text_tszstr(list, entry, level), out);
}
int xl_cimmut_textW(int list, long n, wchar_t* title, wchar_t* extra) {
  char *t = nullptr, *x = nullptr;
  int rc = xl_cimmut_text(list, n, &t, &x, nullptr, nullptr);
  // On failure both outputs are emptied, so no earlier text stays in them. Either output may be
  // null.
  widen(rc == 0 ? t : nullptr, title);
  widen(rc == 0 ? x : nullptr, extra);
  return rc;
}

wchar_t* xl_text_colorW(int list, int lbj, long para, wchar_t* out) {
  if (!doc(list)) return widen(nullptr, out);
  // Filled by the call and then dropped; the wide form returns the text only.
  paraszinstru sz;
  return widen(xl_text_color(list, lbj, para, nullptr, &sz), out);
}
wchar_t* xl_center_colorW(int list, long row, wchar_t* out) {
  liststru* l = current(list);
  if (!l || l->kind != XL_LIST_CENTER) return widen(nullptr, out);
  paraszinstru sz;
  return widen(xl_center_color(list, row, nullptr, &sz), out);
}

// ---------------------------------------------------------------------------
// Attached includes
// ---------------------------------------------------------------------------
int xl_text_includebontogat(int list, long para, unsigned long bits) {
  parastru v;
  // The visible record is read only for its ordinal, the paragraph's place in the base file. The
  // change is made there, because the visible tables are built from it.
  if (!para_rec(list, para, &v)) return -1;
  liststru* l = xl_list_rec(list);
  char path[XL_PATHMAX + 1];
  if (!l->work[XL_WF_BASEPARA][0] ||
      snprintf(path, sizeof path, "%s%s", WRITEPATH, l->work[XL_WF_BASEPARA]) > XL_PATHMAX)
    return -1;
  IO_FILE* f = io_fopen(path, "r+b", 0);
  if (!f) return -1;
  long pos = XL_WORKHEADER + v.ordinal * (long)XL_PARASIZE;
  char rec[XL_PARASIZE];
  bool ok = v.ordinal >= 0 && io_fseek(f, pos, SEEK_SET) == 0 &&
            io_fread(rec, 1, XL_PARASIZE, f) == XL_PARASIZE;
  if (ok) {
    parastru b;
    xl_para_decode(rec, &b);
    // If even one of the given bits is set, all of them are cleared; otherwise all are set.
    if (b.opened & bits)
      b.opened &= ~bits;
    else
      b.opened |= bits;
    xl_para_encode(&b, rec);
    // Reading moved the position to the next record, so the file is set back before writing;
    // otherwise the following paragraph would be overwritten.
    ok = io_fseek(f, pos, SEEK_SET) == 0 && io_fwrite(rec, 1, XL_PARASIZE, f) == XL_PARASIZE;
  }
  // Buffered data may reach the disk only on closing, so a failed close counts as a failed write.
  if (io_fclose(f) != 0) ok = false;
  if (!ok) return -1;
  // The visible tables are rebuilt from the base file under new names.
  xl_list_select2(-1);
  // Clears what is buffered for the list, since it describes the tables about to be replaced.
  xl_list_clearbuffers(list);
  long pc, cc, lc, tc, xc;
  if (xl_list_select2(list) != 0) return -1;
  if (xl_trdl_create_para(list, &pc, &cc, &lc, &tc, &xc, l->fromday, l->today, 1) != 0) return -1;
  // The counts are stored only after a successful rebuild, so a failure leaves the old ones in
  // place.
  l->paracount = pc;
  l->cimcount = cc;
  l->lbjcount = lc;
  l->tszcount = tc;
  l->xrefcount = xc;
  xl_list_clearbuffers(list);
  // The list is let go and selected again so that it works from the rebuilt tables.
  xl_list_select2(-1);
  return xl_list_select2(list) == 0 ? 0 : -1;
}

// ---------------------------------------------------------------------------
// Comparators
// ---------------------------------------------------------------------------
int xl_topic_csinal_systemsort(const char* a, const char* b) {
  char wa[XL_TEXTBUF], wb[XL_TEXTBUF];
  // Only the first word of each line is compared, by plain byte order. A line without one counts
  // as equal to everything.
  if (!a || !b || sscanf(a, "%63999s", wa) != 1 || sscanf(b, "%63999s", wb) != 1) return 0;
  return strcmp(wa, wb);
}

namespace {

// Hungarian alphabetical order of one CWI-2 letter: base letter first,
// accented forms right after their base (a á b c ... o ó ö ő ... u ú ü ű).
int hun_rank(unsigned char c) {
  // Lower-cased first, so case does not affect the order.
  c = (unsigned char)chrlwrhun(c);
  switch (c) {
    case 0xA0: return 'a' * 4 + 1;  // á
    case 0x82: return 'e' * 4 + 1;  // é
    case 0xA1: return 'i' * 4 + 1;  // í
    case 0xA2: return 'o' * 4 + 1;  // ó
    case 0x94: return 'o' * 4 + 2;  // ö
    case 0x93: return 'o' * 4 + 3;  // ő
    case 0xA3: return 'u' * 4 + 1;  // ú
    case 0x81: return 'u' * 4 + 2;  // ü
    case 0x96: return 'u' * 4 + 3;  // ű
    // Multiplying by four leaves three places after each letter: a is 388, á 389 and b 392. The
    // terminating zero ranks 0, so a text sorts before its own longer forms.
    default: return c * 4;
  }
}

int hun_cmp(const char* a, const char* b) {
  for (;; a++, b++) {
    int ra = hun_rank((unsigned char)*a), rb = hun_rank((unsigned char)*b);
    if (ra != rb) return ra < rb ? -1 : 1;
    // Only the terminating zero has rank 0, so equal ranks at the end of a mean that b ends there
    // too.
    if (!*a) return 0;
  }
}

// Name (at most 40) between the first and second "@", key (at most 20) after.
bool topic_parts(const char* s, char* name, char* key) {
  const char* a = s ? strchr(s, '@') : nullptr;
  const char* b = a ? strchr(a + 1, '@') : nullptr;
  // A name over 40 characters refuses the whole line, while a key over 20 is merely cut. The
  // buffers must hold 41 and 21 bytes.
  if (!b || b - a - 1 > 40) return false;
  memcpy(name, a + 1, (size_t)(b - a - 1));
  name[b - a - 1] = 0;
  size_t kl = strcspn(b + 1, "\r\n");
  if (kl > 20) kl = 20;
  memcpy(key, b + 1, kl);
  key[kl] = 0;
  return true;
}

}  // namespace

int xl_topic_csinal_usersort(const char* a, const char* b) {
  char na[41], ka[21], nb[41], kb[21];
  // A line that cannot be split compares equal to every other.
  if (!topic_parts(a, na, ka) || !topic_parts(b, nb, kb)) return 0;
  // The key decides first, in byte order; the Hungarian order of the names only settles equal
  // keys.
  int c = strcmp(ka, kb);
  if (c != 0) return c;
  return hun_cmp(na, nb);
}

int xl_cimmut_convertsort(const void* a, const void* b) {
  const xl_convertentry* x = (const xl_convertentry*)a;
  const xl_convertentry* y = (const xl_convertentry*)b;
  // Compares instead of subtracting, so large differences cannot overflow the int result. The row
  // comes last and gives entries with equal number and year a fixed order.
  if (x->number != y->number) return x->number < y->number ? -1 : 1;
  if (x->year != y->year) return x->year < y->year ? -1 : 1;
  if (x->row != y->row) return x->row < y->row ? -1 : 1;
  return 0;
}
