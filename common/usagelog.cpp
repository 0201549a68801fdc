// The usage log's dialog lines (see usagelog.h).
#include "common/usagelog.h"

#include <cstdarg>
#include <cstdio>

#include "common/funcreg.h"
#include "engine/xl_log.h"

// Writes a "dlg" line only while FuncReg.logswitch is set, cutting the formatted parameters at
// 1023 bytes, and narrows wide text for the log.
void usagelog_dialog(const char* name, const char* fmt, ...) {
  if (!FuncReg.logswitch) return;
  char params[1024] = "";
  if (fmt) {
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(params, sizeof params, fmt, ap);
    va_end(ap);
  }
  writelogfile("dlg", "", name, "", "", "", params, "", "", "");
}

void usagelog_narrow(const wchar_t* text, char* out, int size) {
  int n = 0;
  // The last byte is kept for the terminator, so size 1 yields an empty string.
  for (; text && *text && n < size - 1; text++) out[n++] = *text < 256 ? (char)*text : '?';
  if (size > 0) out[n] = 0;
}
