// Dialogs: the subject-keyword search (TARGYSZODLG) with its word entry
// (INPUTSTRDLG), the keyword key alphabet behind jumping by typed letters,
// and the keyword state the command shares with them (the flags of the
// keywords shown, the row to show first). OK stores
// retstru_dlg_keres_targyszavak (dialogs/searchdlg_results.h) for the
// keyword command. Relies on common/dlgbox.h, the keyword tree of the search
// side (search/xl_tszo.h), its word search and the row provider tszofgv.
#ifndef XT_DIALOGS_KEYWORDDLG_H
#define XT_DIALOGS_KEYWORDDLG_H

#include "dialogs/searchdlg_results.h"

enum { DLG_TARGYSZO = 1011, DLG_TARGYSZO_SZAVAK = 1012 };
enum { TSZO_FLAGS = 32000, TSZO_KEYLEN = 31 };

// Keyword state: 0 while the command comes from a keyword mark of a law
// text (the paragraph's keywords are shown), else 1.
extern int tszoflag;
// The keyword row to select first.
extern int tszopos;
// One flag byte per keyword of the database (nonzero: shown); the first
// tszocountall are used.
extern char tszopufi[TSZO_FLAGS];
extern int tszocountall;
// The key typed so far (key characters, terminated).
extern char targyszokereskey[TSZO_KEYLEN + 1];

// Dialog procedures (272 start, 273 command, 2 end).
long fgv_keres_targyszavak(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_keres_targyszavak_szavak(unsigned msg, unsigned wParam, unsigned long lParam);

// The keyword command (1055) on the active window: "Az adatbázis nem
// tartalmaz tárgyszavakat." without a window or keywords; else the flags as
// the window asks (a title index: all keywords; a law text: those of the
// text, or of the current paragraph while tszoflag is 0), the dialog, and
// on OK the keyword handler. Answers the dialog's result (0 when none ran).
int targyszo_command();

// ---- Keyword keys ----
// The key character of a typed CWI-2 character: its place in the upper-case
// alphabet "AÁBCDEÉFGHIÍJKLMNOÓÖŐPQRSTUÚÜŰVWXYZ0123456789", or failing that
// in the lower-case one, picks the character at that place of
// "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrs"; 0 for any other
// character.
char tszo_key_char(int c);
// The key of a CWI-2 keyword: its characters' key characters, characters in
// neither alphabet dropped; at most size-1 characters.
void tszo_key(const char* text, char* out, int size);
// The row of the first of `count` keywords (in key order) whose key,
// compared on the length of `key`, is not less than key: found in passes of
// halving strides from 10,000 down to 1. -1 when that keyword does not
// begin with key (or there is none). keyword(row, out, size) gives a
// keyword's CWI-2 text (0, or -1 when it cannot be read).
long tszo_key_search(const char* key, long count, int (*keyword)(long row, char* out, int size));

#endif
