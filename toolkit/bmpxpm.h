// Windowing toolkit: Windows BMP file bytes to XPM text, the part of the BMP
// reader that needs no display. Relies on the C++ library only.
#ifndef XT_TOOLKIT_BMPXPM_H
#define XT_TOOLKIT_BMPXPM_H

#include <cstddef>
#include <string>
#include <vector>

// Result of turning BMP bytes into XPM lines.
enum { TK_BMP_OK = 0, TK_BMP_REJECT = -1, TK_BMP_NOPICTURE = 1 };
// Turns a whole BMP file image into XPM lines (header, colours, rows).
// Every size and offset is checked against size; TK_BMP_NOPICTURE for a
// 24-bit bitmap (the caller shows nincskep_xpm), TK_BMP_REJECT for anything
// the reader does not accept.
int tk_bmp_to_xpm(const unsigned char* data, size_t size, std::vector<std::string>* xpm);

#endif
