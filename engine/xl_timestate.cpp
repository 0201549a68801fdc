// Document engine: time states of an open text (see xl_timestate.h).
// Relies on the engine state, the catalogue, the day numbers, the paragraph
// markup, the work-file passes and the list swap.
#include "engine/xl_timestate.h"

#include <stdio.h>
#include <string.h>

#include "engine/platform/xl_io.h"
#include "engine/platform/xl_string.h"
#include "engine/xl_catalog.h"
#include "engine/dbtext/xl_dates.h"
#include "engine/xl_markup.h"
#include "engine/xl_open.h"
#include "engine/xl_records.h"
#include "engine/xl_state.h"
#include "engine/xl_workfiles.h"

// Finds which time state of an open text holds on a given day and keeps the result in the list
// record as a window of from-day and to-day. Choosing a state changes only the record and the
// last-change day; a reopen then filters the base paragraphs through the window into new visible
// tables and stores their counts. The questions about force, marking and dates read the same
// record, or numbered fields in the text's markup. The getters hand out pointers into the record
// itself.
static char xl_empty[1] = "";

// Scans the time-state file once. The last matching line wins, except that for
// XL_DAY_NODATE_BEFORE the first one holds. A failure returns -1 with the record already partly
// reset, so the old window's neighbours and counts are lost.
int xl_hatalyos_time(int slot, unsigned day) {
  liststru* l = xl_list_rec(slot);
  if (!l) return -1;
  l->changecount = 0;
  l->stateindex = 0;
  l->nextday = XL_DAY_NODATE;
  // With no time-state file, or an empty one, the window stays open at both ends.
  unsigned fbfrom = XL_DAY_OPEN, fbto = XL_DAY_OPEN;
  char fblabel[XL_STATELABEL + 1] = "";
  l->prevday = XL_DAY_OPEN;

  int chosen = 0;
  unsigned lastfrom = XL_DAY_OPEN;
  int any = 0;
  if (l->work[XL_WF_TIMES][0]) {
    char path[XL_PATHMAX + XL_WORKNAMELEN + 1];
    snprintf(path, sizeof path, "%s%s", WRITEPATH, l->work[XL_WF_TIMES]);
    IO_FILE* f = io_fopen(path, "rb", 0);
    if (!f) return -1;
    int dbno = xl_dbase_dt2no(l->dbase);
    // The open day asks for the newest state, as "the latest" does.
    int latest = day == XL_DAY_INVALID || day == XL_DAY_OPEN;
    // A double, because the EU marker ranks half a day after an ordinary day and could not be
    // ordered among whole numbers.
    double d = xl_trdl_dayorder(day);
    int prevchosen = 0, failed = 0;
    unsigned prevfrom = XL_DAY_OPEN;
    char line[512];
    // The index advances only at the end of an accepted line, so comments and blank lines do not
    // count as states.
    for (int i = 0; io_fgets(line, sizeof line, f);) {
      if (line[0] == '#' || line[0] == ';') continue;
      if (line[strspn(line, " \t\r\n")] == 0) continue;
      unsigned F, T;
      char label[sizeof line];
      // The label buffer is as large as the line, so the unbounded label cannot overflow it; it is
      // cut to its kept length afterwards.
      if (sscanf(line, " %X %X %[^\r\n]", &F, &T, label) != 3) {
        failed = 1;
        break;
      }
      label[XL_STATELABEL] = 0;
      any = 1;
      if (F != XL_DAY_TOGAZETTE) l->changecount++;
      // The line right after a match supplies the next state's from-day; when the match is the
      // last line, nextday stays XL_DAY_NODATE.
      if (prevchosen) {
        l->nextday = F;
        prevchosen = 0;
      }
      // Both ends are inclusive, so a day shared by two neighbouring lines matches both and the
      // later replaces the earlier. A first state starting at XL_DAY_NODATE_BEFORE ranks as 0xFFF0
      // here, above ordinary days, so such a day does not match it and reaches it through the
      // fallback below.
      int match = xl_trdl_dayorder(F) <= d && d <= xl_trdl_dayorder(T);
      if (day == XL_DAY_NODATE_BEFORE && F == XL_DAY_NODATE_BEFORE) match = 1;
      if (day == XL_DAY_NODATE_BEFORE && chosen) match = 0;  // the first one holds
      // Database 73 takes its first state whatever the day, and the loop stops after that line.
      if (dbno == 73 && i == 0) match = 1;
      if (match) {
        l->fromday = F;
        l->today = T;
        l->prevday = i == 0 ? (double)XL_DAY_OPEN : (double)prevfrom;
        hl_strncpy(l->statelabel, label, XL_STATELABEL);
        l->stateindex = i;
        // A later match replaces an earlier one: its own successor, not the
        // earlier one's, is the next state.
        l->nextday = XL_DAY_NODATE;
        chosen = 1;
        prevchosen = 1;
      }
      // The fallback is the first state, or, when the newest is asked for, the last line read,
      // since each line then overwrites it.
      if (i == 0 || latest) {
        fbfrom = F;
        fbto = T;
        hl_strncpy(fblabel, label, XL_STATELABEL);
      }
      prevfrom = F;
      lastfrom = F;
      i++;
      if (dbno == 73) break;
    }
    if (io_fclose(f) != 0) failed = 1;
    if (failed) return -1;
  }
  if (!chosen) {
    l->fromday = fbfrom;
    l->today = fbto;
    hl_strncpy(l->statelabel, fblabel, XL_STATELABEL);
    if (any) l->prevday = lastfrom;
    l->stateindex = 0;
  }
  xl_lastchangeday = l->fromday;
  l->shownfrom = l->fromday;
  // The first state is not a change: three counted lines give 2. A single line still gives 1.
  if (l->changecount > 1) l->changecount--;
  return 0;
}

// Order matters: the visible tables are deselected before they are rewritten and selected again
// only after the new counts are stored. An error on the way returns without selecting them again.
int xl_text_reopen(int slot) {
  liststru* l = xl_list_rec(slot);
  if (!l) return -1;
  if (xl_list_select(slot) != 0) return -1;
  xl_list_select2(-1);
  if (l->hastimes) {
    // The window's own from-day serves as the day looked up, so a caller moves to another state by
    // setting that day first.
    if (xl_hatalyos_time(slot, l->fromday) != 0) return -1;
    // The date shown for the text is now the chosen state's, not the
    // database's closing date it was opened with.
    if (l->statelabel[0]) xl_list_set_date(slot, l->statelabel);
  }
  long np, nc, nl, nt, nx;
  if (xl_trdl_create_para(slot, &np, &nc, &nl, &nt, &nx, l->fromday, l->today, 0) != 0)
    return -1;
  l->paracount = np;
  l->cimcount = nc;
  l->lbjcount = nl;
  l->tszcount = nt;
  l->xrefcount = nx;
  l->shownfrom = l->fromday;
  return xl_list_select2(slot) == 0 ? 0 : -1;
}

// Changes the record only; the visible tables follow at the next xl_text_reopen. For a text with
// time states that call chooses again from the from-day alone and overwrites the to-day and index
// given here.
int xl_text_setdate(int slot, unsigned from, unsigned to, int index) {
  liststru* l = xl_list_rec(slot);
  if (!l) return -1;
  l->fromday = from;
  l->today = to;
  l->stateindex = index;
  if (index == 0) xl_lastchangeday = XL_DAY_OPEN;
  return 0;
}

int xl_list_set_date(int slot, const char* text) {
  liststru* l = xl_list_rec(slot);
  if (!l) return -1;
  int o = 0;
  // "2004. 5. 1." is stored as "2004.5.1."; null stores an empty text.
  for (const char* p = text ? text : ""; *p && o < XL_DATETEXTLEN - 1; p++)
    if (*p != ' ') l->datetext[o++] = *p;
  l->datetext[o] = 0;
  return 0;
}

// Days of the text's "9" field: three days and the flag after them. The
// number of values read (0 when there is no such field).
static int xl_text_field9(int slot, unsigned* d1, unsigned* d2, unsigned* d3, int* flag) {
  char* f = xl_get_bori(slot, nullptr, 0, 1, '9', 0, 0);
  if (!f || f[0] == 0 || f[1] == ' ' || f[1] == 0) return 0;
  // Each day is exactly four hex digits with no separator: "9540054015402,1" gives 0x5400, 0x5401,
  // 0x5402 and flag 1, so 4 is returned.
  int n = sscanf(f + 1, "%4x%4x%4x,%d", d1, d2, d3, flag);
  return n < 0 ? 0 : n;
}

// The second day of the "9" field decides, and a day equal to the closing date counts as in force.
// Texts without time states or without that day count as in force too.
int xl_text_ishataly(int slot) {
  liststru* l = xl_list_rec(slot);
  if (!l) return 0;
  if (!l->hastimes) return 1;
  unsigned d1 = 0, d2 = 0, d3 = 0;
  int flag = 0;
  if (xl_text_field9(slot, &d1, &d2, &d3, &flag) < 2) return 1;
  if (d2 == XL_DAY_NODATE_BEFORE) return 1;
  unsigned close = xl_dbase_closedate(slot);
  return xl_trdl_dayorder(d2) <= xl_trdl_dayorder(close) ? 1 : 0;
}

int xl_text_kiveszkellkez(int slot) {
  liststru* l = xl_list_rec(slot);
  if (!l) return 0;
  if (l->kind == XL_LIST_FILE) return 1;
  if (l->kind != XL_LIST_TEXT || !l->hastimes) return 0;
  unsigned d1 = 0, d2 = 0, d3 = 0;
  int flag = 0;
  int n = xl_text_field9(slot, &d1, &d2, &d3, &flag);
  if (n == 0) return 1;
  // Only a complete field whose flag is 1 turns marking off; a field with fewer values leaves it
  // on.
  return n == 4 && flag == 1 ? 0 : 1;
}

int xl_text_iskellkez(int slot) {
  liststru* l = xl_list_rec(slot);
  if (!l) return 0;
  // The index is checked before dbaset is read. An own database with the extended header marks
  // changes whatever the text's fields say.
  if (xl_dbase_checkdbasecount(l->dbase) == 0 && dbaset[l->dbase]->own &&
      dbaset[l->dbase]->exthead)
    return 1;
  return xl_text_kiveszkellkez(slot);
}

int xl_text_iskzl(int slot) {
  liststru* l = xl_list_rec(slot);
  if (!l) return -1;
  if (l->hastimes && (l->fromday == XL_DAY_TOGAZETTE || l->today == XL_DAY_TOGAZETTE))
    return l->haskzl;
  return 0;
}

// "%4d.%s.%d." of a day, "---" from 0xFFF0 up.
static void xl_daytext(unsigned day, char* out, int len) {
  int y, m, d;
  if (day >= XL_DAY_NODATE_BEFORE || xl_WordToDate(day, &y, &m, &d) != 0)
    snprintf(out, (size_t)len, "---");
  else
    snprintf(out, (size_t)len, "%4d.%s.%d.", y, xl_MonthName(m, xl_language), d);
}

int xl_text_info(int slot, char* d1, char* d2, char* d3, char* d4, char* d5, char* note,
                 int len) {
  liststru* l = xl_list_rec(slot);
  if (!l || !l->hastimes || len <= 0) return -1;
  // Days that a short or absent field does not supply keep 0xFFFF and come out as "---", so the
  // number of values read need not be checked.
  unsigned a[3] = {0xFFFF, 0xFFFF, 0xFFFF}, b[2] = {0xFFFF, 0xFFFF};
  int flag = 0;
  xl_text_field9(slot, &a[0], &a[1], &a[2], &flag);
  char* f6 = xl_get_bori(slot, nullptr, 0, 1, '6', 0, 0);
  if (f6 && f6[0] && f6[1] != ' ') sscanf(f6 + 1, "%4x%4x", &b[0], &b[1]);
  char* outs[5] = {d1, d2, d3, d4, d5};
  unsigned days[5] = {a[0], a[1], a[2], b[0], b[1]};
  for (int i = 0; i < 5; i++)
    if (outs[i]) xl_daytext(days[i], outs[i], len);
  if (note) {
    note[0] = 0;
    char* f4 = xl_get_bori(slot, nullptr, 0, 1, '4', 0, 0);
    size_t n = f4 ? strlen(f4) : 0;
    if (n > 3) {  // the argument without its first character and the framing blanks
      // For "4 abc " the length is 6, so 3 characters are copied from the third on, giving "abc";
      // longer notes are cut to leave room for the closing zero.
      size_t keep = n - 3 < (size_t)len - 1 ? n - 3 : (size_t)len - 1;
      memcpy(note, f4 + 2, keep);
      note[keep] = 0;
    }
  }
  return 0;
}

// Text of a marker day in the validity of a paragraph, or null.
static const char* xl_markertext(unsigned day, int eu, int isto) {
  if (day == XL_DAY_NICE) return "Nizza ut\xa0n";
  if (eu) {
    if (day == XL_DAY_EU) return isto ? "EU-csatlakoz\xa0sig" : "EU-csatlakoz\xa0st\xa2l";
    if (day == XL_DAY_INDEFINITE) return "hat\xa0rozatlan";
  } else if (day == XL_DAY_EU) {
    // Outside EU texts the EU marker stands for an undetermined day.
    return "hat\xa0rozatlan";
  }
  return nullptr;
}

int xl_text_parainfo(int slot, long para, char* from, char* to, int len) {
  liststru* l = xl_list_rec(slot);
  if (!l || !l->hastimes || len <= 0 || !from || !to) return -1;
  // Both outputs are filled before the paragraph is read, so they hold "---" even when that fails
  // or no case below applies.
  snprintf(from, (size_t)len, "---");
  snprintf(to, (size_t)len, "---");
  char rec[XL_PARASIZE];
  if (xl_text_paradata(slot, para, rec) != 0) return -1;
  parastru p;
  xl_para_decode(rec, &p);
  int eu = xl_dbase_type(l->dbase) >= 128 || xl_dbase_dt2no(l->dbase) == 16;
  const char* m;
  if ((m = xl_markertext(p.fromday, eu, 0)) != nullptr) snprintf(from, (size_t)len, "%s", m);
  else if (p.fromday == XL_DAY_GAZETTE) snprintf(from, (size_t)len, "k\x94zl\x94ny\xa0llapot");
  else if (p.fromday <= 56759) xl_daytext(p.fromday, from, len);
  // The stored to-day is the first day no longer in force, so the day before is shown: 20001
  // prints the date of day 20000. Zero has no day before it and stays "---".
  if ((m = xl_markertext(p.today, eu, 1)) != nullptr) snprintf(to, (size_t)len, "%s", m);
  else if (p.today == XL_DAY_GAZETTE) snprintf(to, (size_t)len, "k\x94zl\x94ny\xa0llapot");
  else if (p.today <= 56759 && p.today > 0) xl_daytext(p.today - 1, to, len);
  return 0;
}

int xl_cimmut_paraisverdanis(int slot, const char* title) {
  liststru* l = xl_list_rec(slot);
  if (!l) return -1;
  if (xl_dbase_dt2no(l->dbase) != 77 || !title) return 0;
  const char* hash = strchr(title, '#');
  if (!hash) return 0;
  char name[XL_PATHMAX + 2];
  if (sscanf(hash + 1, " %4096s", name) != 1) return 0;
  // The added blank makes the extension match only at the name's end: "x.tv" becomes "X.TV " and
  // matches, while "x.tvx" does not.
  strcat(name, " ");
  strupr(name);
  return strstr(name, ".TV ") || strstr(name, ".TVT ") || strstr(name, ".TVE ") ? 1 : 0;
}

// The number in a "1" field as xl_get_bori gives it, or -1.
static long chain_of(const char* f) {
  unsigned long v;
  // The first character is the field's own digit: "11a" is read from "1a" and gives 26.
  if (!f || f[0] == 0 || f[1] == ' ' || sscanf(f + 1, "%lx", &v) != 1) return -1;
  return (long)v;
}

long xl_text_lancolasiname(int slot, long para) {
  if (!xl_list_rec(slot)) return -1;
  return chain_of(xl_get_bori(slot, nullptr, para, 1, '1', 0, 0));
}

// Needs no open list, so the text comparison can pair paragraphs by chain number from markup it
// has already read.
long xl_markup_lancolasiname(const char* markup) {
  return markup ? chain_of(xl_get_bori(-1, (char*)markup, 0, 1, '1', 0, 0)) : -1;
}

long xl_get_commentcount(const char* path) {
  long n = path ? io_filesize(path) : -1;
  // Division drops an incomplete last record: 40 bytes hold 2 records of 18.
  return n < 0 ? 0 : n / XL_COMMIDXSIZE;
}

unsigned xl_list_get_ido1(int slot) {
  liststru* l = xl_list_rec(slot);
  return l ? l->fromday : 0xFFFF;
}
unsigned xl_list_get_ido2(int slot) {
  liststru* l = xl_list_rec(slot);
  return l ? l->today : 0xFFFF;
}
int xl_list_get_idogepcount(int slot) {
  liststru* l = xl_list_rec(slot);
  return l ? l->stateindex : -1;
}
int xl_list_get_valtozascount(int slot) {
  liststru* l = xl_list_rec(slot);
  return l ? l->changecount : -1;
}
int xl_text_isidogep(int slot) {
  liststru* l = xl_list_rec(slot);
  return l ? l->hastimes : -1;
}
// Returns the record's own buffer, which a later date change overwrites. The fallback is one
// shared byte with no room for text, so callers must not write into it.
char* xl_list_get_date(int slot) {
  liststru* l = xl_list_rec(slot);
  return l ? l->datetext : xl_empty;
}
char* xl_list_get_dbase(int slot) {
  liststru* l = xl_list_rec(slot);
  return l ? xl_dbase_shortname(l->dbase) : xl_empty;
}
char* xl_list_get_title(int slot) {
  liststru* l = xl_list_rec(slot);
  return l ? l->title : xl_empty;
}
char* xl_list_get_tabtitle(int slot, char* out, char* out1, char* out2) {
  liststru* l = xl_list_rec(slot);
  if (!out) return xl_empty;
  // The outputs are cleared before the list is tested, so an invalid list leaves no old text in
  // them.
  out[0] = 0;
  if (out1) out1[0] = 0;
  if (out2) out2[0] = 0;
  if (!l) return out;
  if (out1) hl_strncpy(out1, l->tabtitle1, XL_CAPTIONLEN - 1);
  if (out2) hl_strncpy(out2, l->tabtitle2, XL_CAPTIONLEN - 1);
  if (l->tabtitle2[0])
    snprintf(out, 2 * XL_CAPTIONLEN + 3, "%s - %s", l->tabtitle1, l->tabtitle2);
  else
    snprintf(out, 2 * XL_CAPTIONLEN + 3, "%s", l->tabtitle1);
  return out;
}
char* xl_text_textname(int slot) {
  liststru* l = xl_list_rec(slot);
  return l ? strupr(l->textname) : xl_empty;
}
