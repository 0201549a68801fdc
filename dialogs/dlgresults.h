// Dialogs: the result records of the dialogs whose handlers run after them.
// One global record per dialog, filled by the dialog on OK and read by its
// command handler; they start zeroed and keep their contents between runs.
// Relies on nothing.
#ifndef XT_DIALOGS_DLGRESULTS_H
#define XT_DIALOGS_DLGRESULTS_H

// ZOOMTITLEDLG: the title-index line shown last.
extern int retstru_dlg_cimmutato_szovegcim;

// The title-index comparison wizard (CIMMUTCOMPARE_01 to _05).
struct tag_retstru_dlg_cimmutato_compare {
  char path2[4096];   // topic file of the second operand (kinds 1 and 2)
  char path1[4096];   // topic file of the first operand (kinds 1 and 2)
  char picked[4096];  // saved topic just picked (working field)
  int mt1;            // slot of the first operand as a title index, -1 a file
  int mt2;            // the same for the second operand
  int kind1;          // 1 topic of the tree, 2 saved topic, 3 title index, 0 none
  int kind2;
  int operation;      // 1 to 5, 0 none
  int target;         // 1 to 4, 0 none
};
extern tag_retstru_dlg_cimmutato_compare retstru_dlg_cimmutato_compare;

// TIMEINTDLG: the chosen time state of a law text.
struct tag_retstru_dlg_idogep_szovegvaltozas {
  int index;  // the state's index
  int from;   // its first day (day number)
  int to;     // its last day (day number)
};
extern tag_retstru_dlg_idogep_szovegvaltozas retstru_dlg_idogep_szovegvaltozas;

// BOOKMARK: the bookmark picked in the list.
struct tag_retstru_dlg_szoveg_allbookmark {
  int handle;  // law-text window
  long para;   // paragraph
};
extern tag_retstru_dlg_szoveg_allbookmark retstru_dlg_szoveg_allbookmark;

// The time-state picker of a comparison: message 1074 with the text's engine
// list slot prepares it, then it runs as the procedure of TIMEINTDLG.
enum { WM_TIMEINT_SETMT = 1074 };
long fgv_idogep_szovegvaltozascompare(unsigned message, unsigned wParam, unsigned long lParam);

#endif
