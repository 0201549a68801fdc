// Application core: the search command handlers. Each reads the result
// record of the search dialog the dispatcher ran before it
// (dialogs/fulltext_results.h for the full-text search) and follows the
// command-handler conventions of app/cmdhandlers.h: 0 on success or a quiet
// stop, -1 when an engine check failed.
#ifndef XT_APP_SEARCHCMD_H
#define XT_APP_SEARCHCMD_H

// 1 while find next runs: a find next arriving meanwhile does nothing.
extern int msg;

// Narrows the active title index (or a new one) by the dialog's topic.
int fgv_idm_keres_fulltext();
int fgv_idm_keres_fulltext2();
// Hit list over the chosen databases in a centre window (DVD edition only).
int fgv_idm_keres_fulltext_mind();
// First hit of the text search's words in the active window from its
// current line (or the first line); moves the window there.
int fgv_idm_keres_szoveg();
// Moves the active law text to the paragraph the paragraph search names.
int fgv_idm_keres_para();
// Next / previous hit of the active window's search word or topic.
int fgv_idm_keres_kovetkezo();
int fgv_idm_keres_elozo();

// Gazette issue, keyword, relations, jump and online search commands.
#include "app/searchopen.h"

#endif
