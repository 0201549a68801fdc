// Dialogs: the result record of the full-text search dialog (SZUKITDLG) and
// the state its sub-dialogs share. The search handlers read the record after
// the dialog ended with 1. Relies on the search topic record.
#ifndef XT_DIALOGS_FULLTEXT_RESULTS_H
#define XT_DIALOGS_FULLTEXT_RESULTS_H

#include "search/xl_topicrec.h"

enum { FULLTEXT_MAXDB = 128 };

struct tag_retstru_dlg_keres_fulltext {
  int scope;       // 0 narrow the current title index, 1 the whole database
  int newwindow;   // 1 the result goes into a new title-index window
  int negate;      // 1 keep the titles that do not meet the conditions
  beallitstru topic;
  int dbcount;     // databases chosen for the hit list
  int dbases[FULLTEXT_MAXDB];
  int editindex;   // the entry a sub-dialog edits
  int subdbase;    // database chosen in the database picker, -1 none
};
extern tag_retstru_dlg_keres_fulltext retstru_dlg_keres_fulltext;

// Shared by the sub-dialogs: 0 add an entry, 1 edit the one at the edit
// index; the word group of the words sub-dialog (0..3); the typed prefix.
extern int keresflag;
extern int kerestipus;
extern char frontstr[16];

// The full-text search dialog's line (name "DLG_KERES_FULLTEXT" or
// "DLG_KERES_OLDFULLTEXT"), the parameters taken from its result record.
void usagelog_fulltext(const char* name);

#endif
