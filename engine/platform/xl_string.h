// Document engine, platform layer: Hungarian case mapping of CWI-2 texts and
// thin wrappers of the wide-string functions (32-bit wchar_t).
// The case mapping is the engine's own table plus ASCII letters; it does not
// depend on the process locale.
#ifndef XT_ENGINE_PLATFORM_XL_STRING_H
#define XT_ENGINE_PLATFORM_XL_STRING_H

#include <stddef.h>
#include <wchar.h>

// In place; a null text is returned as null. Hungarian CWI-2 accented
// letters by the engine's table, ASCII a-z/A-Z; every other byte unchanged.
char* strupr(char* text);
char* strlwr(char* text);
char* strlwrhun(char* text);  // same as strlwr
int chrlwrhun(int ch);        // one character, 0-255 (a negative plain char counts as its byte); result 0-255

// As wcscpy, wcscat, wcscmp, wcslen, wcsstr, wcsncmp.
wchar_t* io_strcpy(wchar_t* dst, const wchar_t* src);
wchar_t* io_strcat(wchar_t* dst, const wchar_t* src);
int io_strcmp(const wchar_t* a, const wchar_t* b);
size_t io_strlen(const wchar_t* s);
wchar_t* io_strstr(const wchar_t* s, const wchar_t* pattern);
int io_strncmp(const wchar_t* a, const wchar_t* b, size_t n);

#endif
