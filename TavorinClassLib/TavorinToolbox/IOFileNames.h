// Inner helpers of the file classes: backslash conversion on copies and the
// reversible conversion of file names between narrow and wide text (bytes
// the locale cannot decode travel as U+DC80 + byte). Relies on the C library.
#ifndef TAVORINTOOLBOX_IOFILENAMES_H
#define TAVORINTOOLBOX_IOFILENAMES_H

#include <string>

std::wstring iofile_widen(const char* s);
std::string iofile_narrow(const wchar_t* s);
std::string iofile_slashed(const char* path);
std::wstring iofile_slashed(const wchar_t* path);

#endif
