// Application core: the menu command handlers for selections, title-index
// commands, the side windows of a law text, the comparison of two time
// states, changed paragraphs, the time machine, bookmarks, printing, export
// and the online account. Each reads the result record of the dialog the
// dispatcher ran before it (dialogs/dlgresults.h), calls the engine, opens
// windows through the engine windows (app/engwin.h) and reaches the rest of
// the windows through the calls below; failures are reported by the
// engine-result checks (app/engresult.h) or a message box. Every handler
// answers 0 on success or a quiet stop, -1 when an engine check failed.
// The handlers without arguments are declared with the dispatcher's other
// handlers (app/app_standins.h); the rest are here.
#ifndef XT_APP_CMDHANDLERS_H
#define XT_APP_CMDHANDLERS_H

#include "app/messages.h"

// The calls into the document windows, the status line, the abort box, the
// message box and the dialogs. Defaults are the toolkit's (by window kind
// through the st_ forwarders); tests put recorders here.
struct CmdHandlerCalls {
  // Message box: caption, text (UTF-8), button set; the pressed button.
  int (*box)(const char* title, const char* text, int type);
  // The window's current row or caret paragraph (0 when it cannot tell).
  long (*curline)(int handle);
  // Moves the window to a row or paragraph.
  void (*gotoline)(int handle, long line);
  // Repaints the window / rebuilds it from its engine list.
  void (*refresh)(int handle);
  void (*reload)(int handle);
  // Abort box around a long engine operation.
  void (*abort_begin)(const char* title);
  void (*abort_end)();
  // Status line: 0 progress mode, 1 text mode.
  void (*status_mode)(int mode);
  // The window's print forwarder; startnum is left out for the kinds whose
  // forwarder takes none.
  int (*print)(int handle, int range, int parity, int check, int from, int to, int startnum,
               int preview);
  // The window's plain-text export forwarder.
  int (*clipboard)(int handle, int mode);
  // Runs a dialog from its template; its result.
  int (*run_dialog)(const char* name, WndProcFn proc, int id);
  // The menus for a window kind and slot.
  void (*menus)(int kind, int slot);
  // Sends a command to the dispatcher.
  void (*command)(unsigned id);
};
extern CmdHandlerCalls cmdhandler_calls;
void cmdhandler_default_calls();

// The online requests of the line and account handlers; defaults are the
// online update's, tests put recorders here.
struct OnlineCalls {
  int (*statement)(int handle, char* replyfile);
  int (*acknowledge)(int handle);
  int (*balance)(int handle, char* replyfile);
  int (*hangup)(int handle);
  int (*modem)(int handle);
  int (*appl)();  // the application handle
};
extern OnlineCalls online_calls;
void online_default_calls();

// The default button of a question counts as Igen.
bool cmdhandler_is_yes(int button);

// Opens text `name` of database number `dbase` through that database's title
// index (which is closed again) in a law-text window. 0, or -1.
int fgv_idm_appl_fileopen(int dbase, char* name);
// Program type 119 runs command 1022; 0.
int fgv_idm_idogep_naptar();
// The modem setting of the online client; 0.
int fgv_idm_opcio_modem();

// The comparison text of two time states of one text: the paragraphs of
// `newer` from `first` to `end` (all, or only its selected ones when `all`
// is 0) against `older`, written into a new file of the write directory
// whose path goes into `out` (4096 bytes). 0 or -1 (a partial file stays).
int xl_text_compare(int older, int newer, char* out, long first, long end, int all, int wait);

#endif
