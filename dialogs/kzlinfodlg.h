// Dialogs: where a law was published (KZLINFODLG, dialog 1018): the gazette
// issues that name the text of the current title-index line or of the
// active law text, one line each in field 220. Relies on the engine's
// gazette issue files (search/xl_kzlinfo.h) and the dialog controls.
#ifndef XT_DIALOGS_KZLINFODLG_H
#define XT_DIALOGS_KZLINFODLG_H

enum { DLG_KZLINFO = 1018, KZLINFO_MAXTEXT = 64000 };

long fgv_idogep_kozlony(unsigned msg, unsigned wParam, unsigned long lParam);

// The text name the gazette information is asked for: the current line's
// file name of a title-index window, the text's own of a law-text window;
// false (name emptied) for any other window or none (the window says,
// through the dialogs' services). *slot gets the list.
bool kzlinfo_textname(int handle, char* name, int size, int* slot);

// The gazette-information command: without a title index or law text
// active the normal cursor is set and the answer is -2; otherwise the
// dialog runs when the text was published somewhere, else a box says it
// was not. 1.
int kzlinfo_command();

#endif
