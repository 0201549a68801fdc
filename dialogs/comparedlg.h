// Dialogs: the title-index comparison wizard. Five pages, each a modal
// dialog of its own (introduction, first operand, second operand, operation,
// result target), that only fill retstru_dlg_cimmutato_compare; the
// dispatcher moves between them by the page results and hands the finished
// record to the comparison handler. The operand pages pick a saved topic of
// the database in LOADSZUKITDLG (fgv_cimmutato_topicselect) or a topic of
// the topic tree in LOADSZUKITDLGEX as sub-dialogs.
// Relies on the engine's saved-topic list, the engine-result checks, the
// row providers and the dialog controls.
#ifndef XT_DIALOGS_COMPAREDLG_H
#define XT_DIALOGS_COMPAREDLG_H

#include "dialogs/dlgresults.h"

enum {
  DLG_COMPARE01 = 1056,
  DLG_COMPARE02 = 1057,
  DLG_COMPARE03 = 1058,
  DLG_COMPARE04 = 1059,
  DLG_COMPARE05 = 1060,
  DLG_COMPARE_TOPICSELECT = 1005,  // LOADSZUKITDLG inside the wizard
  DLG_COMPARE_TREESELECT = 1054    // LOADSZUKITDLGEX inside the wizard
};

// Page results as the dispatcher reads them.
enum {
  COMPARE_CANCEL = 0,
  COMPARE_FINISH = 1,
  COMPARE_NEXT = 3,
  COMPARE_BACK = 4
};

// The pages' controls are named in common/ctlids.h (IDC_COMPARE_*): Next
// is Finish on the last page; the operand kinds are 1 topic tree, 2 saved
// topic of the database, 3 the current title index.

// The wizard's start: clears the record, takes `slot` (the active title
// index) as the first operand and presets operation 2 and target 2: what
// the start command does before it opens the first page.
void cimmutato_compare_reset(int slot);

long fgv_cimmutato_compare01(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_cimmutato_compare02(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_cimmutato_compare03(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_cimmutato_compare04(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_cimmutato_compare05(unsigned msg, unsigned wParam, unsigned long lParam);
// LOADSZUKITDLG run from an operand page: the picked saved topic's file
// goes to the record's picked path.
long fgv_cimmutato_topicselect(unsigned msg, unsigned wParam, unsigned long lParam);

#endif
