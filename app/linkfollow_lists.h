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
