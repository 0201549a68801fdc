// Document engine: click targets, footnotes, masking, link counters,
// subject-word maps and small title-index helpers (see xl_click.h). Relies
// on the engine state, the catalogue, file names and switches, the record
// readers, the markup fields, the look-ups (xl_lookup.h), the code pages,
// the work-file passes (day order) and the markup field remover (engine/dbtext).
#include "engine/xl_click.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include <initializer_list>

#include "engine/platform/xl_bytes.h"
#include "engine/platform/xl_io.h"
#include "engine/platform/xl_string.h"
#include "engine/xl_catalog.h"
#include "engine/xl_codepage.h"
#include "engine/xl_fnames.h"
#include "engine/xl_lookup.h"
#include "engine/xl_markup.h"
#include "engine/xl_open.h"
#include "engine/xl_records.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"
#include "engine/xl_timestate.h"
#include "engine/xl_workfiles.h"
#include "engine/dbtext/makedbase_markup.h"

namespace {

// Shared answer for "no text". It is a single byte, so callers may read it as an empty string but
// must not write text into it.
char g_empty[1] = {0};

// The null test is part of the check, so the result of xl_list_rec can be passed straight in.
bool is_text(const liststru* l) {
  return l && (l->kind == XL_LIST_TEXT || l->kind == XL_LIST_TEXTDEL || l->kind == XL_LIST_FILE);
}

bool among(int n, std::initializer_list<int> set) {
  for (int v : set)
    if (v == n) return true;
  return false;
}

bool among(const char* s, std::initializer_list<const char*> set) {
  for (const char* v : set)
    if (strcmp(s, v) == 0) return true;
  return false;
}

// The markup the click map describes: the paragraph or the open footnote.
char* click_text(int list, int lbj, long para) {
  // For an open footnote para is ignored: the text comes from the footnote that an earlier click
  // stored in the list record.
  if (lbj == 1) return xl_text_1lbj(list);
  char* t = xl_text_para(list, para);
  return t ? t : g_empty;
}

}  // namespace

// ---------------------------------------------------------------------------
// Click map and clicks
// ---------------------------------------------------------------------------
char* xl_text_kerhiv(int list, int lbj, long para, char* map) {
  liststru* l = xl_list_rec(list);
  if (!is_text(l)) return g_empty;
  char* text = click_text(list, lbj, para);
  long n = (long)strlen(text);
  // The map takes two bytes per character, kind then ordinal, so a text longer than XL_CLICKMAP /
  // 2 is described for its first part only.
  if (n > XL_CLICKMAP / 2) n = XL_CLICKMAP / 2;
  if (map) memset(map, 0, (size_t)(2 * n));
  int kind = 0, ord = 0;
  int nlbj = 0, nref = 0, nlink = 0;
  for (long k = 0; k < n; k++) {
    // here and hord describe this one character, while kind and ord carry on to the characters
    // after it. In "a@Cx@Db" the characters 1 to 4 are marked as reference 1: the closing "@"
    // still gets the old kind, and the "D" after it is already 0.
    int here = kind, hord = ord;
    if (text[k] == '@') {
      // Reading one character ahead stays inside the string, because k is below its length and the
      // terminator is the furthest byte reached.
      char c = text[k + 1];
      if (c == 'B') {
        // A footnote mark does not change kind, so just its "@" becomes a target and a surrounding
        // reference or link continues after it.
        here = XL_CLICK_LBJ;
        hord = ++nlbj;
        if (paraclr && k < XL_TEXTBUF) {
          paraclr[k] |= 0x20;
          if (k >= paraclr_used) paraclr_used = k + 1;
        }
      } else if (c == 'C') {
        kind = here = XL_CLICK_KERHIV;
        ord = hord = ++nref;
      } else if (c == 'g') {
        // Links are numbered separately from references, and "@D" or "@h" ends whichever of the
        // two is open. The ranges do not nest: a new opener replaces the current one.
        kind = here = XL_CLICK_LINK;
        ord = hord = ++nlink;
      } else if (c == 'D' || c == 'h') {
        kind = ord = 0;
      }
    }
    if (map) {
      map[2 * k] = (char)here;
      map[2 * k + 1] = (char)hord;
    }
  }
  return text;
}

// Rebuilds the click map for the text and looks up the pair at index. The ordinal found there
// selects the field to extract or, for a link, is handed out in item. Returns the kind, or 0 when
// nothing can be opened; target and section are emptied first, so they are valid strings on each
// return.
int xl_text_kattintas(int list, int lbj, long para, long index, char* target, char* section,
                      int* item) {
  if (target) target[0] = 0;
  if (section) section[0] = 0;
  liststru* l = xl_list_rec(list);
  if (!is_text(l) || index < 0) return 0;
  static char map[XL_CLICKMAP];
  char* text = xl_text_kerhiv(list, lbj, para, map);
  // The map is static and just the part covering the current text is rewritten. An index past the
  // text would read what an earlier click left there.
  if (index >= (long)strlen(text) || index >= XL_CLICKMAP / 2) return 0;
  int kind = (unsigned char)map[2 * index];
  int ord = (unsigned char)map[2 * index + 1];
  switch (kind) {
    case XL_CLICK_LBJ:
      // Remembers which footnote is open. xl_text_1lbj, and calls with lbj equal to 1, read these
      // two fields, so the click has to come before them.
      l->lbjpara = para;
      l->lbjno = ord;
      return kind;
    case XL_CLICK_KERHIV: {
      char t[XL_CLICKTARGET], s[XL_CLICKTARGET];
      // Ordinals in the map count from 1 in text order and serve here as the field number. The
      // text searched must be the one the map was built from, hence the two variants.
      int rc = lbj == 1 ? xl_kivesz_kerhiv1lbj(list, para, ord, t, s, XL_CLICKTARGET)
                        : xl_kivesz_kerhiv(list, para, ord, t, s, XL_CLICKTARGET);
      if (rc != 0) return 0;
      if (strchr(t, 'w') && strlen(t) > 3) {
        // A link code: the file name is encoded from its fourth character.
        char code[XL_CLICKTARGET], name[XL_CLICKTARGET * 2];
        hl_strncpy(code, t + 3, XL_CLICKTARGET - 1);
        xl_kerhiv2fname(code, name);
        hl_strncpy(t, name, XL_CLICKTARGET - 1);
      }
      if (target) hl_strncpy(target, t, XL_CLICKTARGET - 1);
      if (section) hl_strncpy(section, s, XL_CLICKTARGET - 1);
      return kind;
    }
    case XL_CLICK_LINK:
      if (item) *item = ord;
      return kind;
    default:
      return 0;
  }
}

// ---------------------------------------------------------------------------
// Footnotes
// ---------------------------------------------------------------------------
char* xl_text_paraxlbj(int list, long para, int n) {
  liststru* l = xl_list_rec(list);
  if (!is_text(l) || n < 0) return g_empty;
  static char field[XL_TEXTBUF];
  // n counts from 0 while the markup fields count from 1. The copy is static because the function
  // below may return its argument itself; the next call overwrites it.
  hl_strncpy(field, xl_get_bori(list, nullptr, para, n + 1, 'B', 0, 0), XL_TEXTBUF - 1);
  return xl_text_lbj_pecs161(list, field);
}

char* xl_text_1lbj(int list) {
  liststru* l = xl_list_rec(list);
  // Without a footnote stored by an earlier click there is nothing to show.
  if (!is_text(l) || l->lbjpara < 0 || l->lbjno < 1) return g_empty;
  static char field[XL_TEXTBUF];
  char* f = xl_get_bori(list, nullptr, l->lbjpara, l->lbjno, 'B', 0, 1);
  // A field of two characters or fewer counts as absent.
  if (!f || strlen(f) <= 2) return g_empty;
  hl_strncpy(field, f, XL_TEXTBUF - 1);
  return xl_text_lbj_pecs161(list, field);
}

// Rewrites the footnotes of type 161 databases word by word and leaves those of other types alone.
// The result is either lbj itself or a static buffer that the next rewriting overwrites, so the
// caller neither frees it nor keeps it.
char* xl_text_lbj_pecs161(int list, const char* lbj) {
  if (!lbj) return g_empty;
  liststru* l = xl_list_rec(list);
  if (!l || xl_dbase_type(l->dbase) != 161) return const_cast<char*>(lbj);
  enum { OUTMAX = 32001, WORD = 256 };
  static char in[XL_TEXTBUF];
  static char out[OUTMAX + WORD * 3];
  // The loop plants blanks in the text to steer its own search, so it works on a copy and lbj
  // stays intact for the fallback returns.
  hl_strncpy(in, lbj, XL_TEXTBUF - 1);
  long o = 0;
  out[0] = 0;
  long pos = 0;
  for (int words = 0;; words++) {
    // Each round starts behind the next blank, so whatever stands before the first blank is not
    // copied to the output.
    const char* b = strchr(in + pos, ' ');
    if (!b) return out;
    pos = b - in + 1;
    if (in[pos] == ' ') pos++;
    if (!in[pos]) return out;
    // Over-long footnotes are given unchanged: the rewriting is a nicety.
    if (words >= 255 || o >= OUTMAX) return const_cast<char*>(lbj);
    char w[WORD] = {0}, P[WORD] = {0}, R[WORD] = {0};
    if (sscanf(in + pos, " %255s ", w) != 1) return out;
    int a = 0, c = 0;
    // Splits a word into the text before its first digit from 1 to 9, one or two numbers, and the
    // part after ".@". For example "abc12/3.@Bxy" gives P "abc", a 12, c 3 and R "Bxy", and is
    // written as "abc@Bxy~ ". The numbers are dropped.
    bool form1 = sscanf(w, "%255[^1-9]%d/%d.@%255[^~]", P, &a, &c, R) == 4 ||
                 sscanf(w, "%255[^1-9]%d.@%255[^~]~", P, &a, R) == 3;
    bool form2 = false;
    // The same shape without a markup part. It is kept, less its numbers, if the leading text has
    // more than five characters: "abcdef12." becomes "abcdef ", while "abc12." adds nothing.
    if (!form1 && !strchr(w, '@'))
      form2 = sscanf(w, "%255[^1-9]%d/%d.", P, &a, &c) == 3 || sscanf(w, "%255[^1-9]%d.", P, &a) == 2;
    if (form1 || form2) {
      if (form1)
        o += snprintf(out + o, sizeof out - (size_t)o, "%s@%s~ ", P, R);
      else if (strlen(P) > 5)
        o += snprintf(out + o, sizeof out - (size_t)o, "%s ", P);
      size_t wl = strlen(w);
      // The search for the repeated leading text starts two characters into the word, so that it
      // does not find the word's own beginning. Without a repetition the footnote is returned
      // unchanged.
      const char* from = in + pos + (wl > 2 ? 2 : wl);
      const char* again = P[0] ? strstr(from, P) : nullptr;
      if (!again) return const_cast<char*>(lbj);
      long last = (again - in) + (long)strlen(P) - 1;
      // Blanks the last character of the repetition and stops on it. The next round finds that
      // blank first and goes on right behind the repeated text, so everything between the two
      // occurrences is skipped.
      in[last] = ' ';
      pos = last;
    } else {
      o += snprintf(out + o, sizeof out - (size_t)o, "%s ", w);
      const char* at = strstr(in + pos, w);
      // Moves to the end of the copied word, so the next search finds the blank that follows it.
      pos = (at ? at - in : pos) + (long)strlen(w);
    }
    if (o >= (long)sizeof out) o = (long)sizeof out - 1;
  }
}

long xl_boricount(const char* text) {
  long n = 0;
  // The digit test keeps out leading blanks and signs, which sscanf would accept. "12 x" gives 12,
  // " 12" gives 0.
  if (!text || !isdigit((unsigned char)text[0])) return 0;
  sscanf(text, "%ld", &n);
  return n;
}

// Covers the markup fields with "@" while keeping every other character at its offset, then
// appends "@@ ". "a@Bx~b" becomes "a@@@@b@@ ". out needs four bytes more than the length of text.
char* xl_boritektakar(const char* text, char* out) {
  if (!out) return g_empty;
  long o = 0;
  int level = 0;
  for (const char* p = text ? text : ""; *p; p++) {
    if (*p == '@') {
      level++;
      out[o++] = '@';
    } else if (*p == '~') {
      // A closing "~" without an open field leaves the level at 0, so the plain text after it is
      // not covered.
      if (level > 0) level--;
      out[o++] = '@';
    } else {
      out[o++] = level > 0 ? '@' : *p;
    }
  }
  strcpy(out + o, "@@ ");
  return out;
}

// Cuts out the first "@B" field at or after cursor, in upper case, and returns the offset of its
// content, or -1 when there is none. For "ab@Bcd~e" and cursor 0, out is "CD" and the result 4.
long xl_kivagegypara(const char* text, long cursor, char* out) {
  if (out) out[0] = 0;
  if (!text || cursor < 0 || cursor > (long)strlen(text)) return -1;
  const char* b = strstr(text + cursor, "@B");
  if (!b) return -1;
  const char* start = b + 2;
  int level = 1;
  const char* p = start;
  for (; *p; p++) {
    // Inner fields raise the level, so their "~" does not end the outer field. An unclosed field
    // runs to the end of the text.
    if (*p == '@') level++;
    if (*p == '~' && --level == 0) break;
  }
  if (out) {
    memcpy(out, start, (size_t)(p - start));
    out[p - start] = 0;
    strupr(out);
  }
  return start - text;
}

char* xl_space(int n, char* out) {
  if (!out) return g_empty;
  // Counts outside 0 to 127 give an empty string, so 128 bytes are enough for out.
  if (n < 0 || n >= 128) n = 0;
  memset(out, ' ', (size_t)n);
  out[n] = 0;
  return out;
}

// ---------------------------------------------------------------------------
// Link counters
// ---------------------------------------------------------------------------
namespace {

struct Entry {
  int prefixed;        // 1 when a "?n," or "!n," prefix counted
  int kind;
  // Points into the static entry buffer of count_links, so it is valid just while that entry is
  // being handled.
  const char* body;    // after the prefix
  unsigned day;        // day field, 0xFFFF when unreadable
  char title[127];
};

// Whether catalogue database number `no` is installed.
bool installed(int no) { return xl_dbase_no2dt(no) >= 0; }

// The list's date window reaches the close date of its database.
bool current(int list) {
  liststru* l = xl_list_rec(list);
  if (!l) return false;
  unsigned close = xl_dbase_closedate(list);
  // Close dates from 0xFFF0 on are treated as no limit.
  if (close >= 0xFFF0) return true;
  // Days are compared through xl_trdl_dayorder and not by their raw values. A window ending on the
  // close date itself still reaches it.
  return !(xl_trdl_dayorder(l->today) < xl_trdl_dayorder(close));
}

void read_fields(Entry* e) {
  e->day = 0xFFFF;
  e->title[0] = 0;
  unsigned d;
  // The layouts are tried from the longest to the shortest, since the last pattern also matches
  // the longer ones and would lose the title. "x,5598,1f,Title" fails the first, matches the
  // second and gives day 0x5598 (21912) and title "Title". When none matches, day stays 0xFFFF and
  // so passes the filters' tests for early days.
  if (sscanf(e->body, " %*[^,],%x,%*[^,],%*[^,],%*[^,],%*[^,],%*[^,],%*x,%126[^#\r\n]", &d,
             e->title) == 2 ||
      sscanf(e->body, " %*[^,],%x,%*x,%126[^#\r\n]", &d, e->title) == 2 ||
      sscanf(e->body, " %*[^,],%x", &d) == 1)
    e->day = d;
}

using Accept = bool (*)(int list, const Entry& e, int* choice, int code);

// Walks the entries of a link list; counts and collects the accepted ones.
int count_links(int list, char* text, char* collected, int* choice, int code, Accept accept) {
  if (collected) collected[0] = 0;
  liststru* l = xl_list_rec(list);
  if (!l || !text) return 0;
  if (among(xl_dbase_dt2no(l->dbase), {16, 39, 43, 45})) return 0;
  // From here on the caller's text is changed in place: fields are removed and the end is trimmed.
  xl_makedbase_killbori(text, "@#");
  int type = xl_dbase_type(l->dbase);
  char* p = text;
  for (int k = 0; k < 2 && *p == ' '; k++) p++;
  // The blank a field is padded with and a line end are no part of the last entry.
  size_t tl = strlen(p);
  while (tl > 0 && (p[tl - 1] == ' ' || p[tl - 1] == '\r' || p[tl - 1] == '\n')) p[--tl] = 0;
  int count = 0;
  long o = 0;
  static char entry[XL_TEXTBUF];
  while (*p) {
    size_t len = strcspn(p, "#");
    // An over-long entry is cut for the checks, but p still advances by its full length, so the
    // rest is not taken for a new entry.
    if (len >= sizeof entry) len = sizeof entry - 1;
    memcpy(entry, p, len);
    entry[len] = 0;
    p += strcspn(p, "#");
    // "##" counts as one separator, and one blank after it is skipped.
    while (*p == '#') p++;
    if (*p == ' ') p++;
    if (!entry[0]) continue;
    Entry e{};
    e.body = entry;
    int kind;
    // "?12,a,1" gives kind 12 and body "a,1". An entry without a prefix keeps its whole text as
    // body and is counted without asking the filter.
    if ((entry[0] == '?' && sscanf(entry, "?%d,", &kind) == 1) ||
        (entry[0] == '!' && sscanf(entry, "!%d,", &kind) == 1)) {
      e.prefixed = 1;
      // From type 110 on, "!" entries get kind 0, which every filter refuses.
      e.kind = entry[0] == '!' && type >= 110 ? 0 : kind;
      const char* comma = strchr(entry, ',');
      e.body = comma ? comma + 1 : entry + strlen(entry);
    }
    read_fields(&e);
    if (e.prefixed && !accept(list, e, choice, code)) continue;
    count++;
    // Bodies are collected without their prefix, each followed by "#": "?12,a,1#b,2" gives
    // "a,1#b,2#" if the first is accepted. The buffer needs two bytes more than the trimmed list.
    if (collected) {
      size_t bl = strlen(e.body);
      memcpy(collected + o, e.body, bl);
      o += (long)bl;
      collected[o++] = '#';
      collected[o] = 0;
    }
  }
  return count;
}

const char* shown_name(int list) { return xl_text_textname(list); }

// Decides by kind, mostly by which database is installed. Some accepted kinds also set *choice;
// the last such entry in the list wins, and the other kinds leave it as it was.
bool hiv_accept(int list, const Entry& e, int* choice, int code) {
  liststru* l = xl_list_rec(list);
  const char* name = shown_name(list);
  int dbno = xl_dbase_dt2no(l->dbase);
  auto set = [&](int v) {
    if (choice) *choice = v;
  };
  int k = e.kind;
  // The exceptions for named texts come before the general rules, which would otherwise accept
  // these entries.
  if (k == 2 && code == 'k') {
    if (among(name, {"99500117.TV", "99600081.TV", "A0300127.TV", "99700080.TV", "99800066.TV",
                     "A0300092.TV"}) &&
        e.day < 21915)
      return false;
    if (strcmp(name, "99700103.TV") == 0 && e.day <= 21183) return false;
  }
  if (k == 3 && strstr(e.body, "lda:") && among(name, {"A0000100.TV", "A0200043.TV"}) &&
      xl_dbase_type(l->dbase) == 139)
    return false;
  if (k == 1) {
    if (dbno == 3) set(0);
    return true;
  }
  if (k == 2) return installed(30) && current(list);
  // The comma operator sets the choice and then returns true.
  if (among(k, {3, 5, 6, 10, 11, 13, 14})) return set(0), true;
  if (k == 12) return set(1), true;
  if (k == 7) return installed(32) && current(list);
  // The remaining kinds depend on one condition each; a kind not listed here is refused.
  bool ok = false;
  if (k == 8) ok = installed(32);
  else if (among(k, {15, 17, 18, 19})) ok = installed(42);
  else if (among(k, {21, 26})) ok = installed(44);
  else if (k == 24) ok = installed(74);
  else if (k == 29) ok = installed(100);
  else if (k == 30) ok = installed(30);
  else if (among(k, {31, 32})) ok = installed(40);
  else if (k == 80) ok = xl_dbase_issdbase(list) == 2;
  if (ok) set(0);
  return ok;
}

bool pelda_accept(int list, const Entry& e, int*, int) {
  liststru* l = xl_list_rec(list);
  const char* name = shown_name(list);
  int k = e.kind;
  if (k == 28) return installed(34) && current(list);
  if (k != 4 && k != 3) return false;
  if (!installed(30) || !current(list)) return false;
  bool three = among(name, {"99500117.TV", "99600081.TV", "A0200043.TV"});
  // Kind 3 counts in the three named texts only, kind 4 in other texts too.
  if (k == 3 && !three) return false;
  if (three) {
    unsigned close = xl_dbase_closedate(list);
    // current() has checked that the window's end reaches the close date; this checks that its
    // start is not after it. A start from 0xFFF0 on sets no limit.
    if (l->fromday < 0xFFF0 && xl_trdl_dayorder(close) < xl_trdl_dayorder(l->fromday)) return false;
    if (e.day < 21915) return false;
  }
  // Refuses titles such as "T12", a "T" directly followed by a digit, in these four texts.
  if ((three || strcmp(name, "99200074.TV") == 0) && e.title[0] == 'T' &&
      isdigit((unsigned char)e.title[1]))
    return false;
  return true;
}

bool hatarido_accept(int list, const Entry& e, int*, int) {
  return e.kind == 9 && installed(30) && current(list);
}
bool cikk_accept(int list, const Entry& e, int*, int) {
  return e.kind == 16 && installed(42) && current(list);
}
// Unlike the two filters above, this one and those below it do not look at the date window.
bool nyomtatvany_accept(int, const Entry& e, int*, int) { return e.kind == 20 && installed(30); }
bool konyvecske_accept(int, const Entry& e, int*, int) { return e.kind == 22 && installed(74); }
bool jegyzettomb_accept(int, const Entry& e, int*, int) { return e.kind == 23 && installed(74); }
bool powerpoint_accept(int, const Entry& e, int*, int) { return e.kind == 25 && installed(42); }

int counter(int list, char* text, char* collected, int* choice, Accept accept) {
  // These counters start *choice at 0 and their filters do not change it.
  if (choice) *choice = 0;
  return count_links(list, text, collected, choice, 0, accept);
}

}  // namespace

// *choice is not preset here, so the caller must give it a value first: it stays untouched when no
// accepted entry sets it.
int xl_kerhiv_hivszamol(int list, char* text, char* collected, int* choice, int code) {
  return count_links(list, text, collected, choice, code, hiv_accept);
}
int xl_kerhiv_peldaszamol(int list, char* text, char* collected, int* choice) {
  return counter(list, text, collected, choice, pelda_accept);
}
int xl_kerhiv_hataridoszamol(int list, char* text, char* collected, int* choice) {
  return counter(list, text, collected, choice, hatarido_accept);
}
int xl_kerhiv_cikkszamol(int list, char* text, char* collected, int* choice) {
  return counter(list, text, collected, choice, cikk_accept);
}
int xl_kerhiv_nyomtatvanyszamol(int list, char* text, char* collected, int* choice) {
  return counter(list, text, collected, choice, nyomtatvany_accept);
}
int xl_kerhiv_senvikonyvecskeszamol(int list, char* text, char* collected, int* choice) {
  return counter(list, text, collected, choice, konyvecske_accept);
}
int xl_kerhiv_senvijegyzettombszamol(int list, char* text, char* collected, int* choice) {
  return counter(list, text, collected, choice, jegyzettomb_accept);
}
int xl_kerhiv_powerpointszamol(int list, char* text, char* collected, int* choice) {
  return counter(list, text, collected, choice, powerpoint_accept);
}

// ---------------------------------------------------------------------------
// Subject words
// ---------------------------------------------------------------------------
int xl_tszo_paratszo(int list, long para, char* map, long size) {
  liststru* l = xl_list_rec(list);
  if (!is_text(l) || !map || size < 0) return -1;
  // The map holds one byte per subject word and is cleared before the paragraph is read, so a
  // paragraph that can't be read leaves it empty.
  memset(map, 0, (size_t)size);
  if (!xl_text_para(list, para)) return -1;
  for (int n = 1;; n++) {
    char* f = xl_get_bori(list, nullptr, para, n, 'y', 0, 0);
    // Fields are numbered from 1 without gaps; the first missing or too short one ends the search.
    if (!f || strlen(f) <= 2) break;
    long w = -1;
    // Word numbers beyond the map are skipped and do not count as an error.
    if (sscanf(f, " %ld ", &w) == 1 && w >= 0 && w < size) map[w] = 1;
  }
  return 0;
}

int xl_tszo_texttszo(int list, char* map, long size) {
  liststru* l = xl_list_rec(list);
  if (!is_text(l) || !map || size < 0) return -1;
  memset(map, 0, (size_t)size);
  for (long e = 0; e < l->tszcount; e++) {
    long no = -1;
    // A failed read ends the work with the map filled up to that entry, so its content counts only
    // after a return of 0.
    if (xl_text_tszdata(list, e, &no, nullptr, nullptr) != 0) return -1;
    if (no >= 0 && no < size) map[no] = 1;
  }
  return 0;
}

long xl_tszo_numall2(int list) {
  liststru* l = xl_list_rec(list);
  if (!l) return -1;
  char name[64], path[XL_PATHMAX + 1];
  xl_dbase_mutatoname(l->dbase, name);
  if (snprintf(path, sizeof path, "%s%s.ptr", xl_dbase_cimdir(l->dbase), name) > XL_PATHMAX)
    return -1;
  long size = io_filesize(path);
  // The file has four bytes per entry: 1000 bytes give 250.
  return size < 0 ? -1 : size / 4;
}

int xl_text_paraseleset(int list, long para, int value) {
  liststru* l = xl_list_rec(list);
  if (!is_text(l)) return -1;
  // The list must be selected first, because the write goes through the engine's shared xl_f_para.
  if (xl_list_select(list) != 0) return -1;
  int rc = xl_set_para_data(list, para, value, xl_f_para);
  // Buffers are dropped even after a failed write, so that later reads do not rely on records held
  // from before it.
  xl_list_clearbuffers(list);
  return rc == 0 ? 0 : -1;
}

// ---------------------------------------------------------------------------
// Title-index helpers
// ---------------------------------------------------------------------------
long xl_cimmut_kerhivpara(int list, const char* name) {
  liststru* l = xl_list_rec(list);
  if (!l || !name) return -1;
  long t = xl_cimmut_locate(l->dbase, name, nullptr, 0, nullptr, 1);
  return t < 0 ? -1 : t;
}

int xl_text_iscimmut(int list, const char* name) {
  liststru* l = xl_list_rec(list);
  if (!l) return -1;
  int found = name && xl_cimmut_locate(l->dbase, name, nullptr, 0, nullptr, 1) >= 0 ? 1 : 0;
  // The look-up may leave another selection behind, so the list is selected again whether or not
  // the name was found.
  xl_list_select(list);
  return found;
}

long xl_version_getptr(const char* path, long index) {
  if (!path || index < 0) return -1;
  long size = io_filesize(path);
  // The whole four-byte entry must lie within the file: index 2 reads bytes 8 to 11 and needs a
  // size of at least 12.
  if (size < 0 || (index + 1) * 4 > size) return -1;
  IO_FILE* f = io_fopen(path, "rb", 0);
  if (!f) return -1;
  unsigned char b[4];
  long v = -1;
  if (io_fseek(f, index * 4, SEEK_SET) == 0 && io_fread(b, 1, 4, f) == 4)
    v = (long)xl_le32(b);
  io_fclose(f);
  return v;
}

int xl_text_isinonlinekerhiv(const char* name) {
  int d16 = xl_dbase_no2dt(16);
  if (d16 < 0) return -1;
  if (!name) return 0;
  char line[XL_TEXTBUF];
  if (xl_cimmut_locate(d16, name, line, sizeof line, nullptr, 1) < 0) return 0;
  // The current database is switched for the version look-up. From here to the restore below there
  // must be no early return, or the caller would go on in the wrong database.
  int save = xl_DT;
  xl_object_init(d16);
  long index = -1, version = -1;
  int result = 0;
  // Takes the first field, in hexadecimal, as index into the version file and the eighth as
  // version number.
  if (sscanf(line, " %lx %*d %*d %*d %*x %*x %*d %ld", &index, &version) == 2) {
    char vname[64], path[XL_PATHMAX + 1];
    xl_dbase_versionname(d16, vname);
    snprintf(path, sizeof path, "%s%s", xl_dbase_cimdir(d16), vname);
    // Without a version file just a line with version -1 counts; otherwise the version must equal
    // the file's entry at that index.
    if (io_stat(path) != 0)
      result = version == -1 ? 1 : 0;
    else
      result = version == xl_version_getptr(path, index) ? 1 : 0;
  }
  if (save >= 0)
    xl_object_init(save);
  else
    xl_object_close();
  return result;
}

int xl_cimmut_reload(int list) {
  // A command walking the list (XlListWalk) walks it as it read it.
  const liststru* l = xl_list_rec(list);
  if (l && l->walking) return 0;
  int changed = xl_cimmut_changed(list);
  // 0 and negative results are passed on as they are; 1 means that the list was really read again.
  if (changed <= 0) return changed;
  return xl_cimmut_refresh(list) == 0 ? 1 : -1;
}

long xl_cimmut_xlstdb(int dbase, const char* path) {
  int type = xl_dbase_type(dbase);
  long size = path ? io_filesize(path) : -1;
  if (type < 0 || size < 0) return -1;
  long head = xl_xlst_headsize(type);
  long rec = xl_xlst_recsize(type);
  if (rec <= 0) return -1;
  // A file shorter than its head holds 0 records, and an incomplete record at the end is not
  // counted. With a head of 100 and records of 50 bytes, 270 bytes give 3.
  long n = size < head ? 0 : (size - head) / rec;
  // Too many records is reported as a failure, not cut down to NUM_JOG.
  return n > NUM_JOG ? -1 : n;
}

int xl_qiro_figyel(const char*, char* out) {
  if (out) out[0] = 0;
  return -1;
}

int xl_qiro_isautodl(int) { return 0; }
