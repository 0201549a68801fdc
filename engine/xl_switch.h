// Document engine: display switches (what the engine merges into and marks
// in the paragraphs it delivers, set by the application core from its
// options) and the yes/no questions about a list's document and database
// (companion databases, document kind, paragraph links, database
// properties). Relies on the engine state, the catalogue, and the markup,
// title lookup and link counters of the text modules.
#ifndef XT_ENGINE_XL_SWITCH_H
#define XT_ENGINE_XL_SWITCH_H

// Display switches: 25 switches, all 0 at program start. Each setter stores
// its argument and returns it: the low byte, except the from-year and to-year
// of the include switches (10, 12, 15, 17), which keep the whole year.
enum {
  XL_SW_SEARCHTYPE = 1,   // in-text word matching
  XL_SW_WORDWRAP = 2,
  XL_SW_SEARCH = 3,       // show search hits
  XL_SW_MODIFY = 4,       // show changes
  XL_SW_TSZO = 5,         // show keywords
  XL_SW_BITMAP = 6,       // show pictures
  XL_SW_ALLINCLUDE = 7,   // 0 no includes, 1 all in line, 2 opened per marker
  XL_SW_BIRHAT = 8,       // court decisions
  XL_SW_BH = 9,           // include kind 1: switch, from-year, to-year (9, 10, 12)
  XL_SW_BHFROM = 10,
  XL_SW_BHTO = 12,
  XL_SW_EBH = 14,         // include kind 11: switch, from-year, to-year (14, 15, 17)
  XL_SW_EBHFROM = 15,
  XL_SW_EBHTO = 17,
  XL_SW_APEH = 19,        // kind 2 (0, 1, 2)
  XL_SW_VERSENY = 20,     // kind 3
  XL_SW_AB = 21,          // kind 4
  XL_SW_SZAMVITEL = 22,   // kind 5 (0, 1, 2)
  XL_SW_KOMMENTAR = 23,   // kind 6
  XL_SW_INDOKOLAS = 24,   // justification includes
  XL_SW_COUNT = 25,
};
// Kept as ints: the include switches carry years, which a byte cannot hold.
extern int xl_switch[XL_SW_COUNT];

int xl_text_searchtype(int v);
int xl_text_showwordwrap(int v);
int xl_text_showsearch(int v);
int xl_text_showmodify(int v);
int xl_text_showtszo(int v);
int xl_text_showbitmap(int v);
int xl_text_showallinclude(int v);
int xl_text_showbirhat(int v);
// Sets switches 9, 10 and 12 (14, 15 and 17); returns the first value.
int xl_text_showbhinclude(int first, int second, int third);
int xl_text_showebhinclude(int first, int second, int third);
int xl_text_showapehinclude(int v);
int xl_text_showversenyinclude(int v);
int xl_text_showabinclude(int v);
int xl_text_showszamvitelinclude(int v);
int xl_text_showkommentarinclude(int v);
int xl_text_showindokolasinclude(int v);

// ---- List-level values ----
// The list's chosen-date text when it was opened for a date, else the date
// text of its database (32 bytes at least). Returns buf ("" invalid slot).
char* xl_text_date(int slot, char* buf);
int xl_text_selecount(int slot);     // -1 invalid slot
int xl_cimmut_selecount(int slot);   // -1 invalid slot

// ---- Companion databases (1 yes, 0 no, -1 invalid slot) ----
// 1 when the list's document also exists in database number `number`; -1
// also when that database is not in the catalogue. Restores the current
// list and database before returning.
int xl_text_isdbase(int slot, int number);
int xl_text_isinonline(int slot);
int xl_text_isineuonline(int slot);
int xl_text_isqorn(int slot);
int xl_text_isqora(int slot);
int xl_text_isqorm(int slot);
int xl_text_iseun(int slot);
int xl_text_iseua(int slot);
int xl_text_iseuf(int slot);
int xl_text_iseum(int slot);
int xl_text_isindokol(int slot);
int xl_text_isverdanisindokol(int slot);
int xl_text_ismorvela(int slot);

// ---- Document kind ----
int xl_text_iscelex(int slot);
// 1 when the attached file name contains ".WM" / ".DO"; then path (when not
// null, XL_PATHMAX+1 bytes) receives WRITEPATH + the unpacked copy's name and
// name (when not null) the attached file name. 0 otherwise, -1 invalid slot.
int xl_text_isWMF(int slot, char* path, char* name);
int xl_text_isDOC(int slot, char* path, char* name);
int xl_text_iskelmotar(int slot);
int xl_text_isforras(int slot);

// ---- Paragraph links: 1 when the paragraph's link field counts a link ----
int xl_text_paraiskapocs(int slot, long para);
int xl_text_paraispelda(int slot, long para);
int xl_text_paraishatarido(int slot, long para);
int xl_text_paraiscikk(int slot, long para);
int xl_text_paraisnyomtatvany(int slot, long para);
int xl_text_paraissenvikonyvecske(int slot, long para);
int xl_text_paraissenvijegyzettomb(int slot, long para);
int xl_text_paraispowerpoint(int slot, long para);

// ---- Database properties by catalogue index ----
int xl_dbase_isqor(int i);      // 60-66; -1 invalid
int xl_dbase_iseu(int i);       // 49; 0 invalid
int xl_dbase_iscelex(int i);    // 50-53, 57-59; -1 invalid
// By list slot: 0 not own (also for an invalid slot or database), 1 own,
// 2 own with the extended header.
int xl_dbase_issdbase(int slot);

#endif
