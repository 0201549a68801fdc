// Application core: what activating a line of a centre window does, by the
// line's type: a heading opens or closes, a title-index, topic or text line
// opens its list in a window of its own, a centre line opens that centre,
// the document lines hand their file to the outside program of its kind
// (through linklist_calls, which tests replace), a mail line starts the mail
// program. Relies on the engine's centre lists, openers and picture store,
// the engine windows, the launchers and the notices.
#ifndef XT_APP_WINPROC_CENTER_H
#define XT_APP_WINPROC_CENTER_H

// The starts of a program line and a mail line; tests put recorders here.
struct CenterLineCalls {
  int (*run_exe)(const char* command);
  int (*send_mail)(const char* address, const char* subject, const char* text);
};
extern CenterLineCalls centerline_calls;

// Opens visible row `row` of the centre window `handle` (list `slot`). 1,
// or 0 when the line's list could not be opened (its message was shown).
long center_open_line(unsigned handle, int slot, long row);

#endif
