// Windowing toolkit: error reporting and the display wait used everywhere in
// the toolkit and by the application. Relies on stdio and the Xt main loop.
#ifndef XT_TOOLKIT_TKERR_H
#define XT_TOOLKIT_TKERR_H

// Prints "Error:<text>" to standard error and ends the process with status 1;
// during the start (tk_start_over not yet set), with a display, the text is
// first shown in a box (tk_services->FatalBox) that the user closes.
[[noreturn]] void FatalErr(const char* text);
// Prints "Error:<text>, id= <id>" to standard error and returns.
void Err(const char* text, int id);
// Prints "Warning:<text>" to standard error and returns.
void warn(const char* text);
// Lets the screen catch up: flushes the display and runs the event loop
// until nothing is queued and the server has answered (a round trip), for
// at most ms milliseconds (0: 100); any callback may run meanwhile. Waiting
// on once the queue is empty would only delay the user. Without a display
// it sleeps ms.
void szinkron(int ms);
// The same loop for the whole ms, for callers waiting on something other
// than the display's queue (a window manager's answer).
void szinkron_full(int ms);
// -1, 0 or 1 for sorting ints (qsort comparator over int pointers).
int compare_int(const void* a, const void* b);

#endif
