// Dialogs: the legal-notice dialogs (English, dialog 1040; German, dialog
// 1041). Nothing in the program opens them; OK ends with 1, Cancel with 0.
// Relies on the dialog engine.
#ifndef XT_DIALOGS_COPYRIGHTDLG_H
#define XT_DIALOGS_COPYRIGHTDLG_H

long fgv_copyrightenglish(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_copyrightdeutsh(unsigned msg, unsigned wParam, unsigned long lParam);

#endif
