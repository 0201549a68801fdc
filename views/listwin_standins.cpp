// Document views: weak stand-ins of the engine's list accessors that the
// list windows read (see listwin_engine.h). They read through the engine's
// record windows and paragraph display forms; the engine's accessor module
// replaces each one with its strong definition. Relies on the engine state,
// record readers, markup fields and code pages.
#include "views/listwin_engine.h"

#include <cstdio>
#include <cstring>

#include "engine/xl_cache.h"
#include "engine/xl_catalog.h"
#include "engine/xl_codepage.h"
#include "engine/xl_markup.h"
#include "engine/xl_records.h"
#include "engine/xl_state.h"

#define XT_WEAK __attribute__((weak))

namespace {

liststru* list_of(int list, int kind) {
  if (xl_list_checkmt(list) != 0) return nullptr;
  liststru* l = xl_list_rec(list);
  if (!l) return nullptr;
  if (kind == XL_LIST_TEXT)
    return (l->kind == XL_LIST_TEXT || l->kind == XL_LIST_TEXTDEL || l->kind == XL_LIST_FILE) ? l
                                                                                             : nullptr;
  return l->kind == kind ? l : nullptr;
}

char alcim_buf[XL_TEXTBUF];
char title_buf[XL_TEXTBUF];
char extra_buf[XL_TEXTBUF];
char empty_text[1];

// Title number of the n-th visible title of a title list (the list is made
// current first, so the engine's bit vector is the list's); -1 none.
long title_number(int list, long n) {
  liststru* l = list_of(list, XL_LIST_CIMMUT);
  if (!l || n < 0 || n >= l->visiblecount || xl_list_select(list) != 0 || !i_bit) return -1;
  xl_bit_setplace(i_bit);
  return xl_bit_getnum(n);
}

// Skips a field that starts at p ('@'), nested fields included; returns the
// character after its closing '~' (or the terminator).
const char* skip_field(const char* p) {
  int depth = 0;
  for (; *p; p++) {
    if (*p == '@') depth++;
    else if (*p == '~' && --depth == 0) return p + 1;
  }
  return p;
}

void put(char** o, char* end, char c) {
  if (*o < end) *(*o)++ = c;
}

}  // namespace

XT_WEAK long xl_cimmut_paracount(int list) {
  liststru* l = list_of(list, XL_LIST_CIMMUT);
  return l ? l->visiblecount : -1;
}

XT_WEAK long xl_text_paracount(int list) {
  liststru* l = list_of(list, XL_LIST_TEXT);
  return l ? l->paracount : -1;
}

XT_WEAK long xl_text_alcimcount(int list) {
  liststru* l = list_of(list, XL_LIST_TEXT);
  return l ? l->cimcount : -1;
}

XT_WEAK long xl_text_tszcount(int list) {
  liststru* l = list_of(list, XL_LIST_TEXT);
  return l ? l->tszcount : -1;
}

XT_WEAK long xl_text_lbjcount(int list) {
  liststru* l = list_of(list, XL_LIST_TEXT);
  return l ? l->lbjcount : -1;
}

XT_WEAK long xl_center_paracount(int list) {
  liststru* l = list_of(list, XL_LIST_CENTER);
  return l ? l->paracount : -1;
}

XT_WEAK int xl_cimmut_parasele(int list, long n) {
  long k = title_number(list, n);
  int bit = 0;
  if (k < 0 || !xl_f_sele || xl_get_sele_data(xl_f_sele, k, &bit) != 0) return -1;
  return bit;
}

XT_WEAK int xl_cimmut_paraseleset(int list, long n, int value) {
  if (!list_of(list, XL_LIST_CIMMUT)) return -1;
  long k = title_number(list, n);
  if (k < 0) return 0;
  if (!xl_f_sele) return -1;
  return xl_set_sele_data(list, k, value, xl_f_sele);
}

XT_WEAK int xl_cimmut_text(int list, long n, char** title, char** extra, int* style,
                           int* dated) {
  if (title_number(list, n) < 0) return -1;
  char* line = xl_cimmut_para(list, n);
  if (!line) return -1;
  unsigned gen = 0, kind = 0, from = 0xFFF2, to = 0xFFF2;
  if (sscanf(line, " %*x %*d %u %u %x %x ", &gen, &kind, &from, &to) < 4) from = to = 0xFFF2;
  // The title starts after "# ", the file name (quoted when it holds a
  // blank) and one blank.
  const char* p = strchr(line, '#');
  const char* t = "";
  if (p) {
    p++;
    while (*p == ' ') p++;
    if (*p == '"') {
      const char* q = strchr(p + 1, '"');
      p = q ? q + 1 : p + strlen(p);
    } else {
      while (*p && *p != ' ' && *p != '\r' && *p != '\n') p++;
    }
    if (*p == ' ') p++;
    t = p;
  }
  size_t len = strcspn(t, "\r\n");
  if (len >= sizeof title_buf) len = sizeof title_buf - 1;
  memcpy(title_buf, t, len);
  title_buf[len] = 0;
  char* bar = strchr(title_buf, '|');
  if (bar) {
    *bar = 0;
    snprintf(extra_buf, sizeof extra_buf, "%s", bar + 1);
  }
  if (title) *title = title_buf;
  if (extra) *extra = bar ? extra_buf : nullptr;
  if (style) {
    // Status class by document kind and generation (online versions are
    // the version module's; here every line counts as up to date locally).
    int s;
    if (kind == 0 || gen == 3) s = 1;
    else if (kind == 6) s = 2;
    else if (kind == 9 && gen > 114) s = 4;
    else if (kind > 9 && gen > 142) s = 5;
    else s = 3;
    *style = s;
  }
  if (dated) *dated = (from > 0xFFF1 || to > 0xFFF1) ? 0 : 1;
  return 0;
}

XT_WEAK int xl_cimmut_iskzlcd(int list, long n) {
  long k = title_number(list, n);
  liststru* l = xl_list_rec(list);
  if (k < 0 || !l) return -1;
  xlststru r;
  if (xl_cimmut_data(list, xl_f_xlst, k, l->dbase, &r) != 0) return -1;
  return r.fileno == 2 ? 1 : 0;
}

XT_WEAK int xl_cimmut_iseuchng(int list, long n) {
  if (title_number(list, n) < 0) return -1;
  char* line = xl_cimmut_para(list, n);
  unsigned flags = 0;
  if (!line || sscanf(line, " %*x %*d %*d %*d %*x %*x %x", &flags) != 1) return -1;
  return (int)(flags & 1);
}

XT_WEAK char* xl_text_alcimstr(int list, long n, int* level, int indent) {
  long para = 0;
  int hint = 0, shown = 0;
  if (level) *level = 0;
  if (!list_of(list, XL_LIST_TEXT) || xl_text_cimdata(list, n, &para, &hint, &shown) != 0)
    return empty_text;
  if (level) *level = hint;
  const char* p = xl_text_para(list, para);
  if (!p) return empty_text;
  char* o = alcim_buf;
  char* end = alcim_buf + sizeof alcim_buf - 2;
  if (indent == 1) put(&o, end, ' ');
  while (*p && *p != '\r' && *p != '\n') {
    if (*p != '@') {
      put(&o, end, *p++);
      continue;
    }
    if (strncmp(p, "@F~", 3) == 0) {
      p += 3;
      if (*p && *p != ' ') put(&o, end, ' ');
    } else if (strncmp(p, "@#Y", 3) == 0) {
      const char* q = skip_field(p);
      while (p < q) put(&o, end, *p++);
    } else if (p[1] == 'A') {
      int d = (p[2] >= '0' && p[2] <= '9') ? p[2] - '0' : 0;
      if (level) *level = d;
      if (indent == 1)
        for (int i = 0; i < 3 * d; i++) put(&o, end, ' ');
      p = skip_field(p);
    } else {
      p = skip_field(p);
    }
  }
  put(&o, end + 1, ' ');
  *o = 0;
  return alcim_buf;
}

XT_WEAK char* xl_text_tszstr(int list, long n, int* level) {
  // The keyword texts come from the database's keyword tree, which the
  // keyword module reads; without it there is no text to show.
  if (level) *level = 0;
  return empty_text;
}

XT_WEAK wchar_t* xl_text_lbjstrW(int list, long n, wchar_t* out) {
  if (!out) return out;
  out[0] = 0;
  long para = 0;
  int ordinal = 0;
  if (!list_of(list, XL_LIST_TEXT) || xl_text_lbjdata(list, n, &para, &ordinal) != 0)
    return out;
  char* f = xl_get_bori(list, nullptr, para, ordinal + 1, 'B', 0, 0);
  if (!f) return out;
  static char text[XL_LBJW_MAX + 1];
  static int wide[XL_LBJW_MAX + 1];
  snprintf(text, sizeof text, "%s", f);
  xl_convert_bori2unicode(text, wide);
  int i = 0;
  for (; wide[i] && i < XL_LBJW_MAX; i++) out[i] = (wchar_t)wide[i];
  out[i] = 0;
  return out;
}
