// Application core: what activating a line of a centre window does, by the
// line's type: a heading opens or closes, a title-index, topic or text line
// opens its list in a window of its own, a centre line opens that centre,
// the document lines hand their file to the outside program of its kind, a
// mail line starts the mail program (both through the core's services,
// app/appservices.h). Relies on the engine's centre lists, openers and
// picture store, the engine windows and the notices.
#ifndef XT_APP_WINPROC_CENTER_H
#define XT_APP_WINPROC_CENTER_H

// Opens visible row `row` of the centre window `handle` (list `slot`). 1,
// or 0 when the line's list could not be opened (its message was shown).
long center_open_line(unsigned handle, int slot, long row);

#endif
