// Application core: the offer of a newer online version of a text, made
// when a text of an online database is about to be opened (a jump, a link,
// a title-index row). Relies on the engine's online version questions, the
// online client and its text loader, and the command handlers' boxes.
#ifndef XT_APP_ONLINEOFFER_H
#define XT_APP_ONLINEOFFER_H

// When the online service holds a newer version of text `name` than the
// database of `slot` (-1: the active window's list), asks (ask 1) and starts
// its download with `params` (the paragraph to show). 1 when a download
// started or the text has no local version to open, 0 when the local text
// is to be opened, -1 for the placeholder name "00000000.kbe".
int loadfromserver(char* name, char* params, int slot, int ask);

#endif
