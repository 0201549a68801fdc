// Windowing toolkit: the check an XPM file passes before libXpm reads it.
// libXpm allocates what the values line announces (colours, characters per
// pixel, pixels) before it reads a byte of them, so a few digits in a
// damaged file would cost gigabytes. Relies on the C++ library only.
#ifndef XT_TOOLKIT_XPMCHECK_H
#define XT_TOOLKIT_XPMCHECK_H

#include <cstddef>
#include <string>

// What the values line announces.
struct TkXpmValues {
  unsigned long width = 0, height = 0, ncolors = 0, cpp = 0;
};

// The most characters a pixel may take; libXpm's own writer needs 2 for a
// few thousand colours.
const unsigned long kTkXpmMaxCpp = 8;

// Finds the values line of a whole XPM file (XPM3 C form or XPM2, comments
// skipped) exactly where libXpm's file reader finds it. Returns "" when the
// four values are numbers whose colours and pixels fit in size bytes (each
// takes cpp characters), else why the picture is refused. *values gets what
// was read, when any.
std::string tk_xpm_check(const unsigned char* data, size_t size, TkXpmValues* values = nullptr);

#endif
