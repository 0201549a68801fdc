// Application core: the owner procedures of the document windows. Each
// window reports its user actions and its life (created, shown, activated,
// row changed, row opened, reloaded, closing) to the procedure of its kind,
// which turns them into engine calls, new windows, status-line texts and
// menu refreshes. Relies on the engine windows (app/engwin.h), the engine's
// list accessors and openers, the toolkit's window calls and the message
// numbers of common/messages.h.
#ifndef XT_APP_WINPROC_H
#define XT_APP_WINPROC_H

// The procedures: (message, the window's handle, lParam) -> 1 for a message
// handled, 0 otherwise.
long fgv_cimmutato(unsigned message, unsigned wParam, unsigned long lParam);  // title index
long fgv_center(unsigned message, unsigned wParam, unsigned long lParam);     // centre lines
long fgv_jogszab(unsigned message, unsigned wParam, unsigned long lParam);    // law text
long fgv_alcim(unsigned message, unsigned wParam, unsigned long lParam);      // subtitles
long fgv_targyszo(unsigned message, unsigned wParam, unsigned long lParam);   // keywords
long fgv_lbjlst(unsigned message, unsigned wParam, unsigned long lParam);     // footnote list
long fgv_lbj(unsigned message, unsigned wParam, unsigned long lParam);        // one footnote
long fgv_comparal(unsigned message, unsigned wParam, unsigned long lParam);   // comparison
long fgv_wmf(unsigned message, unsigned wParam, unsigned long lParam);        // picture

// Opens the text of row `row` of the title index `handle` in a law-text
// window (the time state the engine chooses for the list). The law text's
// handle, or -1 (nothing opened; the engine's message was shown).
int winproc_open_row(int handle, long row);

// Set by the footnote list before it moves its law text; the law text's
// caret notification clears it instead of following.
extern int jumpFromLbjLst;
// Set while a law text moves its side lists to its caret; their row-change
// reports then move nothing back.
extern int followingText;

#endif
