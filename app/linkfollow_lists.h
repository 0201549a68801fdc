// Application core: following the links of a law-text line that lead to a
// list of targets (related documents, examples, handbook and note-pad
// entries, deadlines, forms, articles, definitions, presentations) and the
// links to files of the database (spreadsheets, pictures). A list with a
// choice runs the link dialog LINKDLG; the target opens as a law text (an
// open window of it is activated) or, for data files, is extracted from the
// database's picture store and handed to an outside program. Relies on the
// engine's link lists, reference opener and picture store, the paragraph
// finders, the engine windows, the undo stack, the menu refresh, the link
// dialog (dialogs/linkdlg.h) and the outside-program launchers.
#ifndef XT_APP_LINKFOLLOW_LISTS_H
#define XT_APP_LINKFOLLOW_LISTS_H

#include "common/messages.h"

// The calls that leave the application core: the link dialog, the picture
// store, the outside programs, the message box and the picture window's
// reload. The defaults are the real ones; tests put recorders here.
struct LinkListCalls {
  // Runs a dialog modally: 1 for OK, 0 for Cancel (app_run_dialog).
  int (*run_dialog)(const char* name, WndProcFn proc, int id);
  // Extracts `name` from the picture store of catalogue entry `dbase` into a
  // temporary file of the write directory (path, XL_PATHMAX + 1 bytes).
  // 0, or -1 when it is not there.
  int (*fetch)(int dbase, const char* name, char* path);
  // The launchers: 1 when the program was started, 0 when not.
  int (*start_excel)(const char* file);
  int (*start_ww)(const char* file, int rename);
  int (*start_ppt)(const char* file);
  int (*start_browser)(const char* target, const char* second, const char* title, int z);
  int (*shell_exec)(const char* file, int unused);
  int (*kelmominta)(const char* file);
  // A message box (caption, UTF-8 literal text, button set).
  int (*box)(const char* title, const char* text, int type);
  // Reloads the picture window `handle`.
  int (*reload_picture)(int handle);
};
extern LinkListCalls linklist_calls;
void linklist_default_calls();

// The handlers of the links of line `line` of the active law-text window;
// `n` is the link's number in the line (from 1). Each answers 0, or -1
// when the target cannot be opened (the engine's reference message shown;
// no way back pushed).
//
// Definitions and mixed links: a picture, a data file for an outside
// program, a web address, or a law (by line key or, for kind 80, anchor).
int fgv_jogszab_enter_fog(int line, int n);
// Lists of law targets: the chosen target (row 0 when there is no choice)
// opens, the way back is pushed and the target window moves to the line.
int fgv_jogszab_enter_kapocs(int line, int n);
int fgv_jogszab_enter_pelda(int line, int n);
int fgv_jogszab_enter_senvikonyvecske(int line, int n);
int fgv_jogszab_enter_senvijegyzettomb(int line, int n);
int fgv_jogszab_enter_hatarido(int line, int n);
int fgv_jogszab_enter_papir(int line, int n);
int fgv_jogszab_enter_cikk(int line, int n);
// The chosen presentation of the line, in the presentation program.
int fgv_jogszab_enter_pptlnk(int line, int n);
// The spreadsheet named by the paragraph's "@q" field ("n" unused).
int fgv_jogszab_enter_xlslnk(int line, int n);
// The picture window of the text at the line: reloaded when it is open,
// else opened beside the text; then activated ("n" unused).
int fgv_jogszab_enter_wmfpic(int line, int n);

#endif
