// Application core: the menu refresh. Which commands of the frame's menu
// bar and toolbar can be used follows the kind of the active window and
// what its document offers (time states, footnotes, online database, index
// files, search word); menulst_frissit greys, enables and checks the items
// after every change of the active window or its content. Also the window
// list of the window menu. Relies on the toolkit's menu calls, the engine's
// list questions, the function registry, the options and the undo stack.
#ifndef XT_APP_MENUREFRESH_H
#define XT_APP_MENUREFRESH_H

#include "common/cmdids.h"

enum { MENULST_STATES = 11, MENULST_ROWS = 115 };

// One row: a command and, per refresh state (bit k for state k: 0 no window,
// 1 title index, 2 centre list, 3 law text, 4 subtitles, 5 footnote, 6
// footnote list, 7 keywords, 8 comparison, 9 picture, 10 the kind of
// handles 4700-4799), whether the command is enabled.
struct tagMenuLst {
  int command;
  unsigned states;
};
// The rows and an end row whose command is -1.
extern const tagMenuLst menulst[MENULST_ROWS + 1];

// Sets the menu state for the active window: state 0 (slot -1) no window,
// else the window's kind, slot its engine list slot. Returns 0.
int menulst_frissit(int state, int slot);

// The window menu lists the first nine windows as items of their own
// (command handle + 2000); with more, the item "További ablakok..."
// (MENULST_MOREWINDOWS) opens the window dialog, which lists them all.
enum { MENULST_MOREWINDOWS = IDM_WINDOW_MORE };  // the command and the dialog's id

// The window menu's entry of a window; a title of more than 120 characters
// is first cut to 119 in the caller's buffer. An entry the handle already
// has is replaced and goes to the end. Returns 0.
int MenuLstAddMenuWindowName(int handle, char* title);
// Removes that entry. Returns 0.
int MenuLstDeleteMenuWindowName(int handle);
// Puts the window entries into the window menu again (after the menu bar
// was built anew). Returns 0.
int MenuLstRefillWindowMenu();
// The window dialog ("ABLAKOKDLG"): its list shows every window; OK or a
// double click activates the chosen one.
long fgv_ablakok(unsigned msg, unsigned wParam, unsigned long lParam);

#endif
