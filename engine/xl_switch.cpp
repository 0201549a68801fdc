// Document engine: display switches and the yes/no questions about a list's
// document and database (see xl_switch.h). Relies on the engine state, the
// catalogue, the markup fields (xl_markup.h), the title look-up
// (xl_lookup.h) and the link counters (xl_click.h).
#include "engine/xl_switch.h"

#include <stdio.h>
#include <string.h>

#include <initializer_list>

#include "engine/platform/xl_io.h"
#include "engine/xl_catalog.h"
#include "engine/xl_markup.h"
#include "engine/xl_click.h"
#include "engine/xl_lookup.h"
#include "engine/xl_state.h"

// Stores display options as numbers in one shared array and answers questions about an open list,
// using -1 mostly for a missing list or database. Companion questions run through companion and
// ask_in_order to xl_text_isdbase, which looks the document's name up in another database; their
// answers are kept in the list, so a repeated question costs no look-up. Paragraph questions copy
// a markup field into a static buffer and hand it to a link counter. Those static buffers and the
// list selection are shared state, so calls must not overlap.
int xl_switch[XL_SW_COUNT];

namespace {

// Keeps the low byte of v and returns what was stored, not what was passed: 300 is stored as 44,
// -1 as 255.
int setbyte(int n, int v) {
  xl_switch[n] = v & 0xFF;
  return xl_switch[n];
}

// The result can be null, so the public functions test it before touching a field.
liststru* list(int slot) { return xl_list_rec(slot); }

// A list holds an index into dbaset, while the literals in this code (1, 4, 77 and so on) are
// database numbers. Convert before comparing; the two are not interchangeable.
int listdbno(const liststru* l) { return xl_dbase_dt2no(l->dbase); }

bool among(int n, std::initializer_list<int> set) {
  for (int v : set)
    if (v == n) return true;
  return false;
}

// Asks databases in order while `more` holds for the answer so far; stores
// the last answer in the list's remembered slot `ask`.
template <typename More>
int ask_in_order(int slot, int ask, std::initializer_list<int> numbers, More more) {
  // Not tested for null here: companion has already done so.
  liststru* l = list(slot);
  // A stored -1 counts as an answer too, so a failed question is not asked again while the list
  // keeps it.
  if (l->ask[ask] != XL_ASK_NOTYET) return l->ask[ask];
  int answer = 0;
  bool first = true;
  for (int n : numbers) {
    // The first database is asked unconditionally; `more` decides about the later ones. With {61,
    // 13} and "go on unless 1", a 1 from 61 ends the loop, while 0 or -1 leads on to 13, whose
    // answer then replaces the earlier one.
    if (!first && !more(answer)) break;
    answer = xl_text_isdbase(slot, n);
    first = false;
  }
  l->ask[ask] = answer;
  return answer;
}

// The remembered answer as reported: 99 (not asked yet) counts as 0.
int remembered(const liststru* l, int ask) {
  return l->ask[ask] == XL_ASK_NOTYET ? 0 : l->ask[ask];
}

// Asks only when the list's own database is among `asked_for`. For another database it reports
// what the slot already holds, without a look-up.
int companion(int slot, int ask, std::initializer_list<int> asked_for,
              std::initializer_list<int> numbers, bool until_one) {
  liststru* l = list(slot);
  if (!l) return -1;
  if (!among(listdbno(l), asked_for)) return remembered(l, ask);
  // The two rules differ on -1. With until_one an unavailable database is passed over and the next
  // one asked; without it the search goes on only after 0, so -1 ends it and becomes the answer.
  int r = until_one ? ask_in_order(slot, ask, numbers, [](int a) { return a != 1; })
                    : ask_in_order(slot, ask, numbers, [](int a) { return a == 0; });
  return r == XL_ASK_NOTYET ? 0 : r;
}

// Attachment questions: the attached file name holds `marker`.
int attachment(int slot, char* path, char* name, const char* marker) {
  // The marker may stand anywhere in the name and case counts, so ".DO" matches both A.DOC and
  // A.DOT.
  liststru* l = list(slot);
  if (!l) return -1;
  if (!strstr(l->attachsuffix, marker)) return 0;
  if (path) {
    // Drops the directories of the source path, with either slash, and puts the bare file name
    // behind WRITEPATH. `path` needs room for XL_PATHMAX + 1 bytes.
    const char* copy = l->src[XL_SRC_ATTACH];
    const char* base = copy;
    for (const char* p = copy; *p; p++)
      if (*p == '/' || *p == '\\') base = p + 1;
    snprintf(path, XL_PATHMAX + 1, "%s%s", WRITEPATH, base);
  }
  if (name) hl_strncpy(name, l->attachsuffix, XL_WORKNAMELEN - 1);
  return 1;
}

// A field of a paragraph copied to a work buffer (the counters change it).
char* field_copy(int slot, long para, int code, int code2) {
  // One static buffer serves each call, so the returned text lasts until the next field_copy. A
  // missing field gives an empty string, never null.
  static char work[XL_TEXTBUF + 3];
  char* f = xl_get_bori(slot, nullptr, para, 1, code, code2, 1);
  hl_strncpy(work, f ? f : "", XL_TEXTBUF);
  return work;
}

using Counter = int (*)(int, char*, char*, int*);

// Yields 1 when the counter finds at least one link, 0 for none or for a field of two characters
// or fewer, and -1 without a list. The counter gets a writable copy and an emptied `collected`,
// whose contents are not used afterwards.
int para_links(int slot, long para, Counter count) {
  if (!list(slot)) return -1;
  char* text = field_copy(slot, para, 'k', 0);
  if (strlen(text) <= 2) return 0;
  static char collected[XL_TEXTBUF];
  collected[0] = 0;
  int choice = 0;
  return count(slot, text, collected, &choice) > 0 ? 1 : 0;
}

// Fits xl_kerhiv_hivszamol to the Counter signature by fixing its last argument; the caller's
// initial choice is overwritten.
int hivszamol_k(int slot, char* text, char* collected, int* choice) {
  *choice = 107;
  return xl_kerhiv_hivszamol(slot, text, collected, choice, 'k');
}

}  // namespace

// ---------------------------------------------------------------------------
// Display switches
// ---------------------------------------------------------------------------
int xl_text_searchtype(int v) { return setbyte(XL_SW_SEARCHTYPE, v); }
int xl_text_showwordwrap(int v) { return setbyte(XL_SW_WORDWRAP, v); }
int xl_text_showsearch(int v) { return setbyte(XL_SW_SEARCH, v); }
int xl_text_showmodify(int v) { return setbyte(XL_SW_MODIFY, v); }
int xl_text_showtszo(int v) { return setbyte(XL_SW_TSZO, v); }
int xl_text_showbitmap(int v) { return setbyte(XL_SW_BITMAP, v); }
int xl_text_showallinclude(int v) { return setbyte(XL_SW_ALLINCLUDE, v); }
int xl_text_showbirhat(int v) { return setbyte(XL_SW_BIRHAT, v); }
int xl_text_showbhinclude(int first, int second, int third) {
  // The years keep their value: a low byte would turn 2004 into 212.
  xl_switch[XL_SW_BHFROM] = second;
  xl_switch[XL_SW_BHTO] = third;
  return setbyte(XL_SW_BH, first);
}
int xl_text_showebhinclude(int first, int second, int third) {
  xl_switch[XL_SW_EBHFROM] = second;
  xl_switch[XL_SW_EBHTO] = third;
  return setbyte(XL_SW_EBH, first);
}
int xl_text_showapehinclude(int v) { return setbyte(XL_SW_APEH, v); }
int xl_text_showversenyinclude(int v) { return setbyte(XL_SW_VERSENY, v); }
int xl_text_showabinclude(int v) { return setbyte(XL_SW_AB, v); }
int xl_text_showszamvitelinclude(int v) { return setbyte(XL_SW_SZAMVITEL, v); }
int xl_text_showkommentarinclude(int v) { return setbyte(XL_SW_KOMMENTAR, v); }
int xl_text_showindokolasinclude(int v) { return setbyte(XL_SW_INDOKOLAS, v); }

// ---------------------------------------------------------------------------
// List-level values
// ---------------------------------------------------------------------------
char* xl_text_date(int slot, char* buf) {
  // Emptied first, so a missing list leaves a valid empty string. A date text held by the list
  // takes precedence over the date of its database.
  buf[0] = 0;
  liststru* l = list(slot);
  if (!l) return buf;
  if (l->datetext[0]) {
    hl_strncpy(buf, l->datetext, XL_DATETEXTLEN - 1);
    return buf;
  }
  return xl_dbase_date(l->dbase, buf);
}

int xl_text_selecount(int slot) {
  liststru* l = list(slot);
  return l ? static_cast<int>(l->selecount) : -1;
}
int xl_cimmut_selecount(int slot) { return xl_text_selecount(slot); }

// ---------------------------------------------------------------------------
// Companion databases
// ---------------------------------------------------------------------------
int xl_text_isdbase(int slot, int number) {
  liststru* l = list(slot);
  if (!l) return -1;
  int target = xl_dbase_no2dt(number);
  if (target < 0) return -1;

  // Works on a copy because the extension may be rewritten. The copy limit leaves room for the one
  // character by which ".TV" grows into ".TVI".
  char name[XL_PATHMAX + 1];
  hl_strncpy(name, l->textname, XL_PATHMAX - 2);
  if (xl_dbase_type(l->dbase) > 108 && number == 4) {
    // The justification of a text carries its own extension.
    char* ext = strstr(name, ".TVR");
    // The longer extension must be tried first, since ".TV" also matches inside ".TVR": X.TVR has
    // to become X.TRI, not X.TVI.
    if (ext) {
      strcpy(ext, ".TRI");
    } else if ((ext = strstr(name, ".TV")) != nullptr) {
      strcpy(ext, ".TVI");
    }
  }

  // The look-up below works on another database, so the list is deselected first; its own database
  // and slot are set again afterwards.
  xl_list_select(-1);
  int found = 0;
  // Documents with these names are answered 0 without a look-up, as is an empty name.
  const char* never[] = {"00000000.GK", "00000001.BK", "983T0001.GK"};
  bool skip = false;
  for (const char* n : never)
    if (strcmp(name, n) == 0) skip = true;
  if (!skip && name[0]) found = xl_cimmut_locate(target, name, nullptr, 0, nullptr, 0) >= 0 ? 1 : 0;

  xl_object_init(l->dbase);
  xl_list_select(slot);
  return found;
}

int xl_text_isinonline(int slot) {
  liststru* l = list(slot);
  if (!l) return -1;
  // Not remembered in the list: each call for database number 1 repeats the look-up.
  return listdbno(l) == 1 ? xl_text_isdbase(slot, 16) : 0;
}

int xl_text_isineuonline(int slot) {
  liststru* l = list(slot);
  if (!l) return -1;
  return listdbno(l) == 1 ? xl_text_isdbase(slot, 18) : 0;
}

int xl_text_isqorn(int slot) {
  return companion(slot, XL_ASK_QORN, {1, 2, 8, 14, 60, 62}, {61, 13}, true);
}
int xl_text_isqora(int slot) {
  return companion(slot, XL_ASK_QORA, {1, 2, 8, 13, 60, 61}, {62, 14}, true);
}
int xl_text_isqorm(int slot) {
  return companion(slot, XL_ASK_QORM, {13, 14, 61, 62}, {60, 1, 2, 8}, true);
}
int xl_text_iseun(int slot) {
  return companion(slot, XL_ASK_EUN, {50, 51, 53, 57, 58, 59}, {52}, true);
}
int xl_text_iseua(int slot) {
  return companion(slot, XL_ASK_EUA, {50, 52, 53, 57, 58, 59}, {51}, true);
}
int xl_text_iseuf(int slot) {
  return companion(slot, XL_ASK_EUF, {50, 51, 52, 57, 58, 59}, {53}, true);
}
int xl_text_iseum(int slot) {
  // The one companion question that stops at the first answer other than 0, so -1 from database 50
  // keeps 57, 58 and 59 from being asked.
  return companion(slot, XL_ASK_EUM, {51, 52, 53}, {50, 57, 58, 59}, false);
}

int xl_text_isindokol(int slot) {
  liststru* l = list(slot);
  if (!l) return -1;
  // Needed because xl_text_isverdanisindokol shares the XL_ASK_INDOKOL slot. Without this test, a
  // list of database 77 would get the remembered answer about database 78 here.
  if (!among(listdbno(l), {1, 3})) return 0;
  return companion(slot, XL_ASK_INDOKOL, {1, 3}, {4}, true);
}

int xl_text_isverdanisindokol(int slot) {
  liststru* l = list(slot);
  if (!l) return -1;
  if (listdbno(l) != 77) return 0;
  return companion(slot, XL_ASK_INDOKOL, {77}, {78}, true);
}

int xl_text_ismorvela(int slot) {
  liststru* l = list(slot);
  if (!l) return -1;
  if (l->ask[XL_ASK_MORVELA] != XL_ASK_NOTYET) return l->ask[XL_ASK_MORVELA];
  // The number to ask comes from the database record, not from a fixed set. The index is checked
  // before dbaset is read; a bad one passes -1 on as the number.
  int morvela = xl_dbase_checkdbasecount(l->dbase) == 0 ? dbaset[l->dbase]->morvela : -1;
  int answer = xl_text_isdbase(slot, morvela);
  l->ask[XL_ASK_MORVELA] = answer;
  return answer;
}

// ---------------------------------------------------------------------------
// Document kind
// ---------------------------------------------------------------------------
int xl_text_iscelex(int slot) {
  liststru* l = list(slot);
  if (!l) return -1;
  if (l->kind != XL_LIST_TEXT) return 0;
  int n = listdbno(l);
  // Wider than xl_dbase_iscelex by database 18, but the document must also have a field '3','2'
  // longer than two characters.
  if (!(n == 18 || (n >= 50 && n <= 53) || (n >= 57 && n <= 59))) return 0;
  char* f = xl_get_bori(slot, nullptr, 0, 1, '3', '2', 1);
  return f && strlen(f) > 2 ? 1 : 0;
}

int xl_text_isWMF(int slot, char* path, char* name) { return attachment(slot, path, name, ".WM"); }
int xl_text_isDOC(int slot, char* path, char* name) { return attachment(slot, path, name, ".DO"); }

int xl_text_iskelmotar(int slot) {
  // Null path and name ask the question without copying anything out.
  int r = xl_text_isDOC(slot, nullptr, nullptr);
  return r < 0 ? -1 : (r == 1 ? 1 : 0);
}

int xl_text_isforras(int slot) {
  if (!list(slot)) return -1;
  // Reads field '3','0' of paragraph 0 instead of a paragraph's 'k' field, yet counts with the
  // same counter as xl_text_paraiskapocs.
  char* text = field_copy(slot, 0, '3', '0');
  if (strlen(text) <= 2) return 0;
  static char collected[XL_TEXTBUF];
  collected[0] = 0;
  int choice = 0;
  return hivszamol_k(slot, text, collected, &choice) > 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Paragraph links
// ---------------------------------------------------------------------------
int xl_text_paraiskapocs(int slot, long para) { return para_links(slot, para, hivszamol_k); }
int xl_text_paraispelda(int slot, long para) { return para_links(slot, para, xl_kerhiv_peldaszamol); }
int xl_text_paraishatarido(int slot, long para) {
  return para_links(slot, para, xl_kerhiv_hataridoszamol);
}
int xl_text_paraiscikk(int slot, long para) { return para_links(slot, para, xl_kerhiv_cikkszamol); }
int xl_text_paraisnyomtatvany(int slot, long para) {
  return para_links(slot, para, xl_kerhiv_nyomtatvanyszamol);
}
int xl_text_paraissenvikonyvecske(int slot, long para) {
  return para_links(slot, para, xl_kerhiv_senvikonyvecskeszamol);
}
int xl_text_paraissenvijegyzettomb(int slot, long para) {
  return para_links(slot, para, xl_kerhiv_senvijegyzettombszamol);
}
int xl_text_paraispowerpoint(int slot, long para) {
  return para_links(slot, para, xl_kerhiv_powerpointszamol);
}

// ---------------------------------------------------------------------------
// Database properties
// ---------------------------------------------------------------------------
int xl_dbase_isqor(int i) {
  int n = xl_dbase_dt2no(i);
  if (xl_dbase_checkdbasecount(i) != 0) return -1;
  return n >= 60 && n <= 66 ? 1 : 0;
}

// Number 49 alone; the 50 to 53 and 57 to 59 group belongs to xl_dbase_iscelex.
int xl_dbase_iseu(int i) { return xl_dbase_dt2no(i) == 49 ? 1 : 0; }

int xl_dbase_iscelex(int i) {
  if (xl_dbase_checkdbasecount(i) != 0) return -1;
  int n = xl_dbase_dt2no(i);
  return (n >= 50 && n <= 53) || (n >= 57 && n <= 59) ? 1 : 0;
}

int xl_dbase_issdbase(int slot) {
  liststru* l = list(slot);
  // Unlike the neighbouring questions, a missing list or a bad database index gives 0, not -1.
  if (!l || xl_dbase_checkdbasecount(l->dbase) != 0) return 0;
  const dbasestru* d = dbaset[l->dbase];
  if (!d->own) return 0;
  // The value 2 needs both flags: a database with exthead set but not `own` has already returned
  // 0.
  return d->exthead ? 2 : 1;
}
