// Application core: following cross references out of a law text and going
// back along the last link followed. Relies on the engine's reference
// openers and paragraph keys, the search subsystem's paragraph finders, the
// engine windows (app/engwin.h) and the undo stack (app/undostack.h).
#ifndef XT_APP_LINKFOLLOW_H
#define XT_APP_LINKFOLLOW_H

// The list links, definitions and data-file links of a line.
#include "app/linkfollow_lists.h"

// Follows a cross reference out of the active law-text window to the text
// `target` (file name), at the paragraph `para` names when it is not empty.
// An open window of the text is activated, else one is opened. Pushes the
// way back. 0, or -1 when the target cannot be opened (message shown).
int fgv_jogszab_enter_kerhiv(char* target, char* para);
// Include icon on paragraph `line` of the active law-text window: toggles
// the include `bit` of the paragraph, rebuilds the window and keeps its
// first visible line. 0 (also when nothing was toggled).
int fgv_jogszab_enter_ikon(int line, int bit);
// Icons nothing shows yet; 0.
int fgv_jogszab_enter_kommentarpic(int line);
int fgv_jogszab_enter_indokolpic(int line);
// Command 10591: back to the place of the newest link followed; 0.
int fgv_idm_keres_linkback();

#endif
