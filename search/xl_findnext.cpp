// Search and topics: find next and previous; see xl_findnext.h. The markup
// test (the pattern's quick word in the display markup) runs before the full
// match so that the match and the footnote reads are done only for
// candidates; progress and abort are polled about eighteen times per list
// scan and every 101 paragraphs in the paragraph finders. Relies on the
// engine state, the records, the markup and plain texts, the time states,
// the document accessors and the hit matching's compiled patterns.
#include "search/xl_findnext.h"

#include <stdio.h>
#include <string.h>

#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_access.h"
#include "engine/xl_markup.h"
#include "engine/xl_records.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"
#include "engine/xl_timestate.h"
#include "search/xl_hitmatch.h"

namespace {

// Finds the next or previous unit of a list that matches the current patterns, or the paragraph
// that meets some condition. The list finders pass a Unit and a direction to scan, which polls,
// checks the selection and lets test_unit and full_match decide. The paragraph finders hand a
// small test function to para_scan, which runs both ways, or to walk, which only goes forward. The
// texts under test lie in static buffers shared by all list scans, so two scans must not overlap.
enum Unit { CENTER, CIMMUT, TEXT, ALCI, XLBJ, XTSZ, INDEX };

// Copies of the shared buffers the next accessor call would overwrite.
char g_markup[XL_TEXTBUF + 1];
// Filled by test_unit and read by full_match, which matches a copy so that the text is intact for
// the next pattern.
char g_plain[XL_TEXTBUF + 1];

void keep(char* dst, const char* src) {
  // A null text becomes an empty one, so the matching never sees a null pointer or the text of the
  // unit before.
  if (!src) {
    dst[0] = 0;
    return;
  }
  hl_strncpy(dst, src, XL_TEXTBUF);
}

long unit_count(int list, Unit u) {
  switch (u) {
    case CENTER: return xl_center_paracount(list);
    case CIMMUT: return xl_cimmut_paracount(list);
    case TEXT:
    // An index scan walks the same paragraphs as a text scan; the two differ in the patterns that
    // test_unit picks.
    case INDEX: return xl_text_paracount(list);
    case ALCI: return xl_text_alcimcount(list);
    case XLBJ: return xl_text_lbjcount(list);
    case XTSZ: return xl_text_tszcount(list);
  }
  return -1;
}

// Centre, title and text scans insist on their kind of list; the other units accept any list that
// has a record.
bool kind_ok(int list, Unit u) {
  liststru* l = xl_list_rec(list);
  if (!l) return false;
  switch (u) {
    case CENTER: return l->kind == XL_LIST_CENTER;
    case CIMMUT: return l->kind == XL_LIST_CIMMUT;
    case TEXT: return l->kind == XL_LIST_TEXT || l->kind == XL_LIST_FILE;
    default: return true;
  }
}

// Full match of one pattern against the plain text (a copy is matched, the
// matcher may write into it) and, for paragraphs, against each footnote
// field in turn.
bool full_match(int list, long unit, bool paragraph, rfindstru* pat) {
  static char work[XL_TEXTBUF + 1];
  // The copy is static because of its size, and it takes the closing zero along.
  memcpy(work, g_plain, strlen(g_plain) + 1);
  if (xl_rfind_step(work, pat)) return true;
  if (!paragraph) return false;
  // Footnote fields are numbered from 1 and the first missing or empty one ends the search. Each
  // is copied into work before matching, which overwrites the plain text there; that is no longer
  // needed by then.
  for (int n = 1;; n++) {
    char* f = xl_lbj_text(list, unit, n);
    if (!f || !f[0]) return false;
    keep(work, f);
    if (xl_rfind_step(work, pat)) return true;
  }
}

// 1 match, 0 none, -1 the unit's text cannot be read.
int test_unit(int list, long k, Unit u) {
  // The index scans use the patterns of the list's topic with their own count, all others the
  // current search words. Without patterns nothing matches.
  rfindstru* pats = u == INDEX ? idxexpbuf : kerexpbuf;
  int npat = u == INDEX ? indexszam : keresszam;
  if (npat <= 0) return 0;
  bool markup_test = u == CENTER || u == CIMMUT || u == TEXT || u == INDEX;
  if (markup_test) {
    if (u == CENTER) {
      keep(g_markup, xl_center_para(list, k));
      keep(g_plain, xl_center_str(list, k));
    } else if (u == CIMMUT) {
      char* m = xl_cimmut_para(list, k);
      if (!m) return -1;
      keep(g_markup, m);
      keep(g_plain, xl_cimmut_str(list, k));
    } else {
      char* m = xl_text_para(list, k);
      if (!m) return -1;
      keep(g_markup, m);
      // The plain text of a paragraph is left unread until a pattern's quick word turns up in the
      // markup.
      g_plain[0] = 0;
    }
    bool plain_read = u == CENTER || u == CIMMUT;
    for (int e = 0; e < npat; e++) {
      // Patterns are alternatives: one whose quick word is absent is passed over, and the first
      // full match settles the unit.
      if (!xl_find_strstr(list, g_markup, &pats[e])) continue;
      if (!plain_read) {
        keep(g_plain, xl_text_str(list, k));
        // Read at most once per unit, however many patterns pass the quick test.
        plain_read = true;
      }
      if (full_match(list, k, u == TEXT || u == INDEX, &pats[e])) return 1;
    }
    return 0;
  }
  // Subtitles, footnotes and keyword lines have no markup test; their text goes straight to the
  // full match, and an empty text counts as unreadable.
  if (u == ALCI) {
    int level = 0;
    char* s = xl_text_alcimstr(list, k, &level, 1);
    if (!s || !s[0]) return -1;
    keep(g_plain, s);
  } else if (u == XLBJ) {
    char* s = xl_text_lbjstr(list, k);
    if (!s || !s[0]) return -1;
    keep(g_plain, s);
  } else {
    int level = 0;
    char* s = xl_text_tszstr(list, k, &level);
    if (!s || !s[0]) return -1;
    keep(g_plain, s);
  }
  for (int e = 0; e < npat; e++)
    if (full_match(list, k, false, &pats[e])) return 1;
  return 0;
}

// Title indexes keep their own selection marks; texts and index scans share those of the
// paragraphs.
int selection_of(int list, long k, Unit u) {
  return u == CIMMUT ? xl_cimmut_parasele(list, k) : xl_text_parasele(list, k);
}

// Polls progress and abort; true when the scan must end.
bool poll(long* counter, long bound, long every, int wait, int abort, long shown) {
  // Counts calls and acts when the count passes every: with 100 the 101st call polls and the count
  // starts again.
  if (++*counter <= every) return false;
  *counter = 0;
  if (wait == 1) xl_waitfv((int)bound, (int)shown, 0);
  // The break button is asked only when the caller allows aborting; progress is shown either way
  // if wait is 1.
  return abort == 1 && xl_breakfv();
}

// Steps back one unit from the start, against the direction of the scan, so that the result lies
// outside the scanned range where there is room. Forward from 40 gives 39; backward from 40 gives
// 41, but in a list of 100 units a start of 99 stays 99.
long aborted(bool forward, long start, long count) {
  if (forward) return start > 0 ? start - 1 : start;
  return start >= count - 1 ? start : start + 1;
}

// Returns the first match in the chosen direction. Forward the range is cut to 0 and the unit
// count; backward the start is cut to the last unit and the loop never goes below 0, so callers
// may pass limits outside the list.
long scan(int list, long start, long stop, int selonly, int wait, int abort, Unit u, bool forward) {
  if (!kind_ok(list, u)) return -1;
  long count = unit_count(list, u);
  if (count <= 0) return -1;
  long bound = forward ? stop : start;
  // A bound of 1800 gives 100; a bound below 18 gives 0, so that every unit polls.
  long every = bound / 18;
  long counter = 0;
  if (forward) {
    if (stop > count) stop = count;
    for (long k = start < 0 ? 0 : start; k < stop; k++) {
      // Polling comes before the selection test, so a long run of unselected units still shows
      // progress and can be aborted.
      if (poll(&counter, bound, every, wait, abort, k)) return aborted(true, start, count);
      if (selonly && (u == CIMMUT || u == TEXT || u == INDEX) && selection_of(list, k, u) != 1) continue;
      int r = test_unit(list, k, u);
      if (r == 1) return k;
      // Unreadable centre, title and text units are passed over like units without a match.
      if (r < 0 && u != CENTER && u != CIMMUT && u != TEXT) return -1;
    }
  } else {
    if (start >= count) start = count - 1;
    for (long k = start; k >= stop && k >= 0; k--) {
      // start - k grows as the scan moves back, so the progress display still runs upwards.
      if (poll(&counter, bound, every, wait, abort, start - k)) return aborted(false, start, count);
      if (selonly && (u == CIMMUT || u == TEXT || u == INDEX) && selection_of(list, k, u) != 1) continue;
      int r = test_unit(list, k, u);
      if (r == 1) return k;
      if (r < 0 && u != CENTER && u != CIMMUT && u != TEXT && u != ALCI) return -1;
    }
  }
  return -1;
}

// Together 0x1FFFFF00, that is bits 8 to 28. The change mark 0x40 lies outside the mask, so
// modify_counts can test the two independently.
const unsigned long kInclFlags = 0x1007FF00UL | 0x0FF80000UL;

// Fetches the packed record and decodes it; out is left untouched when the paragraph cannot be
// read.
bool para_rec(int list, long p, parastru* out) {
  char rec[XL_PARASIZE];
  if (xl_text_paradata(list, p, rec) != 0) return false;
  xl_para_decode(rec, out);
  return true;
}

// Preconditions of the change finders.
bool modify_ok(int list, bool check_state) {
  liststru* l = xl_list_rec(list);
  if (!l) return false;
  // A state day of 0xFFF1 still passes, anything above it is refused.
  if (l->fromday > 0xFFF1) return false;
  // Only the callers that pass check_state also refuse a list whose shown state is 0xFFF4.
  if (check_state && l->shownfrom == 0xFFF4) return false;
  return xl_text_iskellkez(list) == 1;
}

// 1 counts, 0 not, -1 unreadable.
int modify_counts(int list, long p) {
  parastru r;
  if (!para_rec(list, p, &r)) return -1;
  liststru* l = xl_list_rec(list);
  // For this kind of database the change mark alone decides; days and mask are not looked at.
  if (xl_dbase_issdbase(list) == 2) return (r.flags & 0x40) ? 1 : 0;
  if (r.fromday == 0xFFFF) return 1;
  // A paragraph is a candidate if it begins on the day of the list's state, has a length of at
  // least 14 and the state is not the first (index 0), or if it carries the mark 0x40. Any bit of
  // kInclFlags then rules it out.
  bool cand = (r.fromday == l->fromday && r.length >= 14 && l->stateindex > 0) || (r.flags & 0x40);
  return cand && !(r.flags & kInclFlags) ? 1 : 0;
}

// Never gives -1, so this test cannot end a para_scan early.
int ketkez_counts(int list, long p) {
  int m = xl_text_paraismodify(list, p);
  return m == 2 || m == 3 ? 1 : 0;
}

// The counterpart of scan for conditions on paragraphs: counts gives 1 to stop at a paragraph, 0
// to go on and a negative value to end the scan with -1. The limits are cut and an abort is
// reported as in scan, but the polling interval is fixed instead of following the length.
long para_scan(int list, long start, long stop, int wait, int abort, bool forward, int (*counts)(int, long)) {
  long count = xl_text_paracount(list);
  if (count <= 0) return -1;
  long counter = 0;
  long bound = forward ? stop : start;
  if (forward) {
    if (stop > count) stop = count;
    for (long k = start < 0 ? 0 : start; k < stop; k++) {
      if (poll(&counter, bound, 101, wait, abort, k)) return aborted(true, start, count);
      int r = counts(list, k);
      if (r < 0) return -1;
      if (r) return k;
    }
  } else {
    if (start >= count) start = count - 1;
    for (long k = start; k >= stop && k >= 0; k--) {
      if (poll(&counter, bound, 101, wait, abort, start - k)) return aborted(false, start, count);
      int r = counts(list, k);
      if (r < 0) return -1;
      if (r) return k;
    }
  }
  return -1;
}

}  // namespace

// Centre lists are scanned without a selection test, so selonly goes in as 0; the same holds for
// subtitles, footnotes and keyword lines.
long xl_find_nextcenter(int list, long start, long stop, int wait, int abort) {
  return scan(list, start, stop, 0, wait, abort, CENTER, true);
}
long xl_find_prevcenter(int list, long start, long stop, int wait, int abort) {
  return scan(list, start, stop, 0, wait, abort, CENTER, false);
}
long xl_find_nextcimmut(int list, long start, long stop, int selonly, int wait, int abort) {
  return scan(list, start, stop, selonly, wait, abort, CIMMUT, true);
}
long xl_find_prevcimmut(int list, long start, long stop, int selonly, int wait, int abort) {
  return scan(list, start, stop, selonly, wait, abort, CIMMUT, false);
}
long xl_find_nexttext(int list, long start, long stop, int selonly, int wait, int abort) {
  return scan(list, start, stop, selonly, wait, abort, TEXT, true);
}
long xl_find_prevtext(int list, long start, long stop, int selonly, int wait, int abort) {
  return scan(list, start, stop, selonly, wait, abort, TEXT, false);
}
long xl_find_nextalci(int list, long start, long stop, int wait, int abort) {
  return scan(list, start, stop, 0, wait, abort, ALCI, true);
}
long xl_find_prevalci(int list, long start, long stop, int wait, int abort) {
  return scan(list, start, stop, 0, wait, abort, ALCI, false);
}
long xl_find_nextxlbj(int list, long start, long stop, int wait, int abort) {
  return scan(list, start, stop, 0, wait, abort, XLBJ, true);
}
long xl_find_prevxlbj(int list, long start, long stop, int wait, int abort) {
  return scan(list, start, stop, 0, wait, abort, XLBJ, false);
}
long xl_find_nextxtsz(int list, long start, long stop, int wait, int abort) {
  return scan(list, start, stop, 0, wait, abort, XTSZ, true);
}
long xl_find_prevxtsz(int list, long start, long stop, int wait, int abort) {
  return scan(list, start, stop, 0, wait, abort, XTSZ, false);
}
// No kind of list is checked here beyond its having a record.
long xl_find_nextindex(int list, long start, long stop, int selonly, int wait, int abort) {
  return scan(list, start, stop, selonly, wait, abort, INDEX, true);
}
long xl_find_previndex(int list, long start, long stop, int selonly, int wait, int abort) {
  return scan(list, start, stop, selonly, wait, abort, INDEX, false);
}

long xl_find_nextmodify(int list, long start, long stop, int wait, int abort) {
  liststru* l = xl_list_rec(list);
  if (!l || (l->kind == XL_LIST_TEXT && !modify_ok(list, true))) return -1;
  return para_scan(list, start, stop, wait, abort, true, modify_counts);
}
long xl_find_prevmodify(int list, long start, long stop, int wait, int abort) {
  if (!modify_ok(list, true)) return -1;
  return para_scan(list, start, stop, wait, abort, false, modify_counts);
}
long xl_find_nextketkez(int list, long start, long stop, int wait, int abort) {
  if (!modify_ok(list, false)) return -1;
  return para_scan(list, start, stop, wait, abort, true, ketkez_counts);
}
long xl_find_prevketkez(int list, long start, long stop, int wait, int abort) {
  if (!modify_ok(list, true)) return -1;
  return para_scan(list, start, stop, wait, abort, false, ketkez_counts);
}

namespace {

// Walks the paragraphs from `from`; `test` 1 found, 0 on, -1 fail. Returns
// the paragraph, `none` when nothing matched, `brk` when aborted, -1 on a
// failing test.
long walk(int list, long from, int wait, int abort, long none, long brk, int (*test)(int, long, const void*),
          const void* arg) {
  long count = xl_text_paracount(list);
  // An empty or unreadable text counts as nothing found, not as a failure.
  if (count <= 0) return none;
  long counter = 0;
  for (long p = from < 0 ? 0 : from; p < count; p++) {
    if (++counter > 101) {
      counter = 0;
      if (wait == 1) xl_waitfv((int)count, (int)p, 0);
      if (abort == 1 && xl_breakfv()) return brk;
    }
    int r = test(list, p, arg);
    // A failing test ends the walk at once, even if a later paragraph would match.
    if (r < 0) return -1;
    if (r) return p;
  }
  return none;
}

int chain_test(int list, long p, const void* arg) {
  // Included paragraphs are ruled out before their number is compared.
  if (xl_text_paraisinclude(list, p)) return 0;
  return xl_text_lancolasiname(list, p) == *(const long*)arg ? 1 : 0;
}

int techno_test(int list, long p, const void* arg) {
  return xl_text_technikainame(list, p) == *(const long*)arg ? 1 : 0;
}

// What field_test looks for: code picks the field, and id is compared for '-', name for any other
// code.
struct FieldWant {
  int code;
  unsigned long id;
  const char* name;
};

// A paragraph may carry several fields of one code, so they are read from number 1 upwards until
// one matches or none is left.
int field_test(int list, long p, const void* arg) {
  const FieldWant* w = (const FieldWant*)arg;
  if (xl_text_paraisinclude(list, p)) return 0;
  for (int n = 1;; n++) {
    const char* f = xl_get_bori(list, nullptr, p, n, w->code, 0, 0);
    if (!f || !f[0]) return 0;
    // The field comes back between blanks; two blanks: no such field.
    const char* c = f;
    while (*c == ' ') c++;
    if (!*c) return 0;
    if (w->code == '-') {
      unsigned long v = 0;
      // Identifiers are written in hexadecimal: a field "1A" is compared as 26. A field that does
      // not parse fails the whole walk.
      if (sscanf(c, "%lx", &v) != 1) return -1;
      if (v == w->id) return 1;
    } else {
      // Takes the field up to the next white space, at most 255 characters, and compares it
      // exactly, upper and lower case included.
      char word[256];
      if (sscanf(c, "%255s", word) != 1) return -1;
      if (strcmp(word, w->name) == 0) return 1;
    }
  }
}

}  // namespace

long xl_find_lancno(int list, long chain, int wait, int abort) {
  // The address of the local chain is passed as the argument; this works because walk has finished
  // with it before the function returns.
  long r = walk(list, 0, wait, abort, 0, 0, chain_test, &chain);
  return r < 0 ? 0 : r;
}

long xl_find_lancnocomparal(int list, long chain, long from, int wait, int abort) {
  return walk(list, from, wait, abort, -1, 0, chain_test, &chain);
}

long xl_find_techno(int list, long techno, int wait, int abort) {
  long r = walk(list, 0, wait, abort, 0, 0, techno_test, &techno);
  return r < 0 ? 0 : r;
}

long xl_find_id(int list, unsigned long id, int wait, int abort) {
  // The name stays null because field_test does not touch it for the '-' field.
  FieldWant w = {'-', id, nullptr};
  return walk(list, 0, wait, abort, -1, 0, field_test, &w);
}

long xl_find_target(int list, const char* name, int wait, int abort) {
  // field_test compares with this name without a check of its own, so null must be stopped here.
  if (!name) return -1;
  FieldWant w = {'U', 0, name};
  return walk(list, 0, wait, abort, -1, 0, field_test, &w);
}

long xl_find_targyszo(int list, long word, int n, int wait, int abort) {
  if (word == -1) return 0;
  liststru* l = xl_list_rec(list);
  if (!l) return 0;
  // Runs over the list's keyword entries instead of its paragraphs; each entry names the paragraph
  // it belongs to.
  long entries = l->tszcount;
  int want = n <= 0 ? 1 : n;
  int seen = 0;
  long counter = 0;
  for (long e = 0; e < entries; e++) {
    if (++counter > 101) {
      counter = 0;
      if (wait == 1) xl_waitfv((int)entries, (int)e, 0);
      if (abort == 1 && xl_breakfv()) return 0;
    }
    long tszno = 0, para = 0;
    int ordinal = 0;
    // An entry that cannot be read ends the search with 0, even if later entries hold the word.
    if (xl_text_tszdata(list, e, &tszno, &para, &ordinal) != 0) return 0;
    if (tszno != word) continue;
    if (seen == want) return para;
    seen++;
  }
  return 0;
}
