// Common module: message numbers of the window and dialog procedures and
// the integer window handles that encode a window's kind and the engine list
// slot it shows. Every window kind's handle is derived here and nowhere else.
// Relies on nothing.
#ifndef XT_COMMON_MESSAGES_H
#define XT_COMMON_MESSAGES_H

// A window or dialog procedure: (message, wParam, lParam) -> answer. 0 for a
// message it does not handle, as a rule 1 for one it handled, -2 to veto.
typedef long (*WndProcFn)(unsigned message, unsigned wParam, unsigned long lParam);

// Dialog and command messages.
enum {
  WM_DESTROY = 2,          // end of a dialog, sent when it is destroyed
  WM_INITDIALOG = 272,     // dialog initialisation; -2 abandons the dialog
  WM_COMMAND = 273,        // wParam: command or control id; lParam: HIWORD event, LOWORD detail
  WM_LBUTTONDOWN = 513,    // wParam of WM_PARENTNOTIFY for a list click
  WM_PARENTNOTIFY = 528    // lParam: the list's control id; sent before its selection change
};

// High words of lParam with WM_COMMAND from a dialog control.
enum {
  CN_PRESSED = 0,       // button press
  CN_SELCHANGE = 1,     // selection change in a list or combo box
  CN_DBLCLK = 2,        // double click or activation of a list entry
  CN_CHAR = 6,          // typed character (low word)
  CN_VKEY = 7,          // virtual key (low word: key code)
  CN_SETFOCUS = 0x100,  // edit field takes the focus
  CN_KILLFOCUS = 0x200, // edit field loses the focus
  CN_CHANGE = 0x300     // edit field text changed
};

// Command id of a dialog's cancel button and of its window-manager close.
enum { IDCANCEL_CMD = 2 };

// Frame messages, sent to the dispatcher handed to the frame.
enum {
  WM_APPL_INIT = 1051,     // after WM_APPL_STARTED; when the last list window closed
  WM_APPL_CREATE = 1052,   // frame built, not yet shown; -2 stops the start
  WM_APPL_CLOSE = 1053,    // close request, just before the process exits
  WM_APPL_DESTROY = 1054,  // frame destroyed (no sender)
  WM_APPL_ONLINE = 1055,   // online transfer finished; wParam kind (0 failed), lParam block or 0
  WM_APPL_STARTED = 1056,  // frame shown
  WM_APPL_1057 = 1057      // accepted and ignored
};

// Block at lParam of WM_APPL_ONLINE: reply file name, then request parameters.
enum { ONLINE_REPLYNAME_LEN = 128, ONLINE_PARAMS_OFFSET = 128, ONLINE_BLOCK_LEN = 256 };

// List-window notifications to the owner procedure; wParam is the window's
// handle. Creating notifications answered -2 leave no window.
enum {
  WM_LST_OPENROW = 1025,     // lParam: row or line index to open
  WM_LST_ACTIVATE = 1026,    // focus or first show
  WM_LST_CURCHANGE = 1027,   // lParam: new current row or paragraph
  WM_LST_CLOSE = 1028,       // view kinds 0-4, 6
  WM_LST_CREATE = 1029,      // view kinds 0-3, 6
  WM_LST_RELOAD = 1030,      // view kinds 0-3, 6
  WM_LST_SHOW = 1031,        // view kinds 0-3, 6
  WM_TXT_CLOSE = 1032,       // view kind 5
  WM_TXT_CREATE = 1033,      // view kinds 4, 5
  WM_TXT_CLICK = 1034,       // lParam: address of {paragraph, character}
  WM_TXT_RELOAD = 1035,      // view kinds 4, 5
  WM_TXT_CARETPARA = 1036,   // lParam: paragraph index
  WM_TXT_SHOW = 1037,        // view kinds 4, 5
  WM_TXT_1038 = 1038,        // no sender; handled as WM_TXT_CLICK
  WM_TXT_1039 = 1039,        // no sender
  WM_PIC_ANCHOR = 1064,      // no sender; lParam: anchor id text
  WM_PIC_LINK = 1065,        // no sender; lParam: link target text
  WM_PIC_CLOSE = 1067,       // view kind 7
  WM_PIC_CREATE = 1068,
  WM_PIC_RELOAD = 1069,
  WM_PIC_SHOW = 1070
};

// Handle kinds (also the menu-state kinds of the menu refresh; 0: no window).
enum {
  HK_NONE = 0,      // base 1000, decoded but never produced
  HK_CIMMUTATO = 1, // title index, base 2000
  HK_CENTER = 2,    // centre lines, base 3000
  HK_JOGSZAB = 3,   // law text and quick view, base 4000
  HK_ALCIM = 4,     // subtitles, base 4100
  HK_LBJ = 5,       // one footnote, base 4200
  HK_LBJLST = 6,    // footnote list, base 4300
  HK_TARGYSZO = 7,  // subject keywords, base 4400
  HK_COMPARAL = 8,  // comparison of two time states, base 4500
  HK_WMF = 9,       // picture, base 4600
  HK_RESERVED = 10  // base 4700, decoded by kind only
};

// The handles of every document window, title indexes (2000) to the last
// of kind 10 (4799): the range a repaint of all windows covers.
enum { HANDLE_DOCS_FIRST = 2000, HANDLE_DOCS_LAST = 4799 };

// Window-menu commands: child with handle h is command h + 2000.
enum { WINDOWMENU_FIRST = 2000, WINDOWMENU_LAST = 19999 };

// The handle of the window of `kind` (0..9) showing `slot`; -1 for another
// kind. The slot is not checked.
int mt_to_handle(int slot, int kind);
// The engine list slot a handle shows; -1 when it lies in no kind's range.
int handle_to_mt(int handle);
// The kind 0..10 of a handle; -1 when it lies in no kind's range.
int handle_to_tipus(int handle);

#endif
