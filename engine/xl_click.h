// Document engine: what a click in a law text means and the link lists
// behind it. The per-byte click map of a paragraph or open footnote,
// footnote readers (with the rewriting of database type 161), masking of
// markup for hit marking, the link counters of the link-list fields, the
// subject-word maps, and small title-index helpers (title record count,
// version entry of a text, online-copy check, refresh of a title list whose
// files changed) and the two automatic-download hooks, which do nothing.
// Relies on the engine state, the catalogue and file names, the records,
// the markup, the look-ups (xl_lookup.h), the code pages and the online
// update's field remover. Not re-entrant: texts live in shared buffers.
#ifndef XT_ENGINE_XL_CLICK_H
#define XT_ENGINE_XL_CLICK_H

// Click kinds.
enum {
  XL_CLICK_NONE = 0,
  XL_CLICK_LBJ = 1,     // footnote mark
  XL_CLICK_KERHIV = 2,  // cross reference
  XL_CLICK_LINK = 6,    // multi-target link
  XL_CLICKMAP = 128000, // bytes of a click map
  XL_CLICKTARGET = 31,  // room of a click's target and section texts
};

// Fills map (XL_CLICKMAP bytes: kind and ordinal per text byte) for the
// paragraph, or with lbj 1 for the open footnote; returns the text it
// describes ("" when unreadable).
char* xl_text_kerhiv(int list, int lbj, long para, char* map);
// The kind at byte `index`: 1 (the footnote becomes the list's open one),
// 2 (target and section, XL_CLICKTARGET bytes each), 6 (*item the link's
// ordinal), 0 nothing or failure.
int xl_text_kattintas(int list, int lbj, long para, long index, char* target, char* section,
                      int* item);
// The (n+1)-th footnote field of a paragraph without nested fields (" " and
// two blanks when absent); the open footnote with its nested fields ("" none).
char* xl_text_paraxlbj(int list, long para, int n);
char* xl_text_1lbj(int list);
// Type-161 rewriting of a footnote text (other types: unchanged). Returns
// the rewritten text in a shared buffer, the footnote itself when the
// rewriting stops early.
char* xl_text_lbj_pecs161(int list, const char* lbj);
// Decimal number at the start of a text, 0 when none.
long xl_boricount(const char* text);
// Copy of text with every markup character masked by '@', then "@@ ";
// out holds strlen(text)+4 bytes. Returns out.
char* xl_boritektakar(const char* text, char* out);
// Content of the next "@B" field from cursor, upper-cased, into out (room
// of strlen(text)+1); its offset in the text, -1 when none is left.
long xl_kivagegypara(const char* text, long cursor, char* out);
// n blanks into out (n+1 bytes); "" for n of 128 or more or below 0.
char* xl_space(int n, char* out);

// ---- Link counters: count of countable entries; collected (room of
// strlen(text)+2, may be null) receives them each followed by '#'. The
// text is changed in place (its "@#" fields removed). ----
int xl_kerhiv_hivszamol(int list, char* text, char* collected, int* choice, int code);
int xl_kerhiv_peldaszamol(int list, char* text, char* collected, int* choice);
int xl_kerhiv_hataridoszamol(int list, char* text, char* collected, int* choice);
int xl_kerhiv_cikkszamol(int list, char* text, char* collected, int* choice);
int xl_kerhiv_nyomtatvanyszamol(int list, char* text, char* collected, int* choice);
int xl_kerhiv_senvikonyvecskeszamol(int list, char* text, char* collected, int* choice);
int xl_kerhiv_senvijegyzettombszamol(int list, char* text, char* collected, int* choice);
int xl_kerhiv_powerpointszamol(int list, char* text, char* collected, int* choice);

// ---- Subject words ----
// Byte w of map (size bytes) set when subject word w occurs in the
// paragraph / the text. 0 or -1.
int xl_tszo_paratszo(int list, long para, char* map, long size);
int xl_tszo_texttszo(int list, char* map, long size);
// Number of subject words of the list's database, -1 when unknown.
long xl_tszo_numall2(int list);

// ---- Paragraph selection ----
// Sets the selection byte of a document paragraph and drops the cached
// records. 0, or -1 for other list kinds and failures.
int xl_text_paraseleset(int list, long para, int value);

// ---- Title-index helpers ----
// Title number of document `name` in the list's database (-1 absent), and
// whether it is there (1/0, -1 bad slot; the list stays current).
long xl_cimmut_kerhivpara(int list, const char* name);
int xl_text_iscimmut(int list, const char* name);
// Version entry of store index i in version file `path`; -1 missing/short.
long xl_version_getptr(const char* path, long index);
// 1 when database 16's copy of the document is current, 0 not, -1 when
// database 16 is not installed.
int xl_text_isinonlinekerhiv(const char* name);
// Refreshes a title list whose database files changed: 0 unchanged (also
// while a command walks it, see XlListWalk), 1 refreshed, -1 failure. The
// marks of the titles it still lists stay (xl_cimmut_refresh).
int xl_cimmut_reload(int list);
// Number of title records of record file path of catalogue entry dbase;
// -1 when missing or above NUM_JOG.
long xl_cimmut_xlstdb(int dbase, const char* path);

// ---- Automatic download hooks (nothing in this system) ----
int xl_qiro_figyel(const char* request, char* out);  // -1, out ""
int xl_qiro_isautodl(int dbno);                      // 0

#endif
