// Dialogs: the user's note of a paragraph, the list of all notes with the
// jump to one, and the description and closing date of every installed
// database; with two helpers that squeeze blank lines out of a text. The
// notes live in the engine's comment files (engine/xl_comment.h), which are
// replaced atomically: a failed save keeps the old notes. Relies on the
// engine's comment calls and comment list, the catalogue, the openers, the
// engine windows, the database rows and the dialog controls.
#ifndef XT_DIALOGS_NOTESDLG_H
#define XT_DIALOGS_NOTESDLG_H

#include <wchar.h>

enum {
  DLG_COMMENT = 1036,   // COMMENTDLG, ALLCOMMENT
  DLG_DBINFO = 1038,    // ADATBAZISINFO
  DBNUMS_MAX = 100,     // databases the information dialog lists
  DBINFO_MAX = 64000    // characters of a database's information text
};

// COMMENTDLG: the note of the active law text's current paragraph. 1 saves
// the field (an empty field deletes the note), 115 deletes; both end with 1
// once the comment files were written. A failed write keeps the old files,
// reports it and leaves the dialog open with the text typed. A paragraph
// without a technical number abandons the dialog after a notice (-2 on 272).
long fgv_szoveg_megjegyzes(unsigned msg, unsigned wParam, unsigned long lParam);

// ALLCOMMENT: the first line of every note; 1 (or a double click) ends
// with 1 and shows the chosen note's paragraph (notes_goto); 2 ends with 2.
long fgv_szoveg_allmegjegyzes(unsigned msg, unsigned wParam, unsigned long lParam);
// Shows note k of the comment list: activates the law-text window already
// showing its text, or opens the text from its database's title index in a
// new window (tag "ottluk"), and moves to the first paragraph carrying the
// note's technical number (the top when none does; *para gets the row
// moved to when given). The window's handle, or -1 when the note or its
// text cannot be read (reported by the checks).
int notes_goto(int k, long* para = nullptr);

// ADATBAZISINFO: the usable databases; the selected one's closing date
// (database 11 shows that of database 1) and information text. Always ends
// with 1.
long fgv_sugo_adatbazis(unsigned msg, unsigned wParam, unsigned long lParam);
extern int dbnums[DBNUMS_MAX];

// Blank lines out: every CR-LF CR-LF becomes one CR-LF until none is left,
// then one CR-LF at the very start and one at the very end go. Texts shorter
// than two characters are left alone. Changed in place.
void enterkidob(char* text);
void wenterkidob(wchar_t* text);

#endif
