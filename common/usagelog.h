// The usage log's dialog lines, written when the edition's registry turns
// the log on: a confirmed search or open dialog with the parameters the user
// gave. The application core adds the window lines (app/usagelog.h).
#ifndef XT_COMMON_USAGELOG_H
#define XT_COMMON_USAGELOG_H

#include <cwchar>

// "dlg;;<name>;;;;<parameters>;;;" with the parameters formatted by fmt
// (nullptr: none).
void usagelog_dialog(const char* name, const char* fmt, ...)
    __attribute__((format(printf, 2, 3)));

// A wide search text as log text: each character below 256 as its byte,
// any other as "?".
void usagelog_narrow(const wchar_t* text, char* out, int size);

#endif
