// Application core: the usage-log lines the application writes (when the
// edition's registry turns the log on): a confirmed search or open dialog
// with the parameters the user gave, and a closed list or text window with
// how long it was open. Relies on the engine's log file, the registry, the
// options and the engine-window tags.
#ifndef XT_APP_USAGELOG_H
#define XT_APP_USAGELOG_H

#include <cwchar>

// "dlg;;<name>;;;;<parameters>;;;" with the parameters formatted by fmt
// (nullptr: none).
void usagelog_dialog(const char* name, const char* fmt, ...)
    __attribute__((format(printf, 2, 3)));

// The window of `kind` (HK_CENTER, HK_JOGSZAB or HK_COMPARAL) on list `slot`
// is being closed: "wnd;<seconds open>;ST_...;<database number>;..." (other
// kinds write nothing).
void usagelog_window_closed(int kind, int slot, int handle);

// The full-text search dialog's line (name "DLG_KERES_FULLTEXT" or
// "DLG_KERES_OLDFULLTEXT"), the parameters taken from its result record.
void usagelog_fulltext(const char* name);

// A wide search text as log text: each character below 256 as its byte,
// any other as "?".
void usagelog_narrow(const wchar_t* text, char* out, int size);

#endif
