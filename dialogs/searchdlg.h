// Dialogs: the search dialogs other than the full-text search — find a text
// in the active window (FINDDLG), find a paragraph (FINDPARADLG), search
// online by words (ONLINESEARCH), jump to a law (DIRECTDLG) — and the search-word history they share
// with the settings store. Relies on common/dlgbox.h, common/inifile.h, the
// engine's lists and dialogs/searchdlg_results.h.
#ifndef XT_DIALOGS_SEARCHDLG_H
#define XT_DIALOGS_SEARCHDLG_H

#include "dialogs/searchdlg_results.h"

// Dialog ids (the online search and the jumps share one).
enum { DLG_FIND = 1013, DLG_FINDPARA = 1014, DLG_ONLINESEARCH = 1007, DLG_JUMP = 1007,
       DLG_RELATIONS = 1008 };

// Dialog procedures (messages 272 start, 273 command).
long fgv_keres_szoveg(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_keres_para(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_keres_online(unsigned msg, unsigned wParam, unsigned long lParam);
// KAPCSOLATDLG: the law whose related documents are listed.
long fgv_keres_kapcsolatok(unsigned msg, unsigned wParam, unsigned long lParam);
// DIRECTDLG: jump to a law of the database dt_ugras (catalogue index).
long fgv_keres_ugras(unsigned msg, unsigned wParam, unsigned long lParam);
// DIRECTDLGDB: the same with the database chosen in combo 106 (sets
// dt_ugras, catalogue index).
long fgv_keres_ugrasdb(unsigned msg, unsigned wParam, unsigned long lParam);

// 1 while a procedure fills year, number or issuer itself: the title
// preview then does nothing.
extern int changecim;
// Catalogue index of the database the jump dialogs jump in.
extern int dt_ugras;
// Title preview of the relations and jump dialogs: the title designated by
// year (221), number (222) and issuer (231) into out. -1 (out untouched)
// when changecim is 1 or the designation is incomplete; with database >= 0
// it looks in that database's title index, else in the active window's
// list (-1 when that fails).
int cimelovesz(int dlg, char* out, int length, int kind, int database);

// Replaces every run of two or more blanks in text by one blank.
void torolduplaspace(char* text);

// Search-word history: twelve keys szo01..szo12 (newest first) of a settings
// section. Loading appends every non-empty key, in key order, to the combo.
void searchdlg_load_history(int dlg, int combo, const char* section);
// After an accepted text: unchanged when the text equals one of the combo's
// items 0 to 11; otherwise szo01 takes the text and szo02..szo12 the items
// 0 to 10 (a key without an item keeps its value).
void searchdlg_update_history(int dlg, int combo, const char* section, const char* text);

// Online query from the typed words: every blank becomes "%20". Fills out
// (size bytes) and never cuts an encoded blank in two; 0 when the whole text
// fitted, -1 when it had to be cut.
int searchdlg_online_query(const char* words, char* out, int size);

#endif
