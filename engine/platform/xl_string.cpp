// Document engine, platform layer: Hungarian case mapping of CWI-2 texts and
// the wide-string wrappers. Relies on the C library only; deliberately not on
// the process locale, whose Latin-2 case mapping would garble CWI-2 bytes.
#include "engine/platform/xl_string.h"

namespace {

// The nine accented letter pairs of CWI-2: lower case, upper case.
const unsigned char kPairs[9][2] = {
    {0x81, 0x9A},  // ü Ü
    {0x82, 0x90},  // é É
    {0x93, 0xA7},  // ő Ő
    {0x94, 0x99},  // ö Ö
    {0x96, 0x98},  // ű Ű
    {0xA0, 0x8F},  // á Á
    {0xA1, 0x8D},  // í Í
    {0xA2, 0x95},  // ó Ó
    {0xA3, 0x97},  // ú Ú
};

struct CaseTables {
  unsigned char up[256], low[256];
  CaseTables() {
    for (int i = 0; i < 256; i++) up[i] = low[i] = (unsigned char)i;
    for (int c = 'a'; c <= 'z'; c++) {
      up[c] = (unsigned char)(c - 'a' + 'A');
      low[c - 'a' + 'A'] = (unsigned char)c;
    }
    for (const auto& p : kPairs) {
      up[p[0]] = p[1];
      low[p[1]] = p[0];
    }
  }
};

const CaseTables& tables() {
  static const CaseTables t;
  return t;
}

char* map(char* text, const unsigned char* table) {
  if (!text) return text;
  for (unsigned char* p = (unsigned char*)text; *p; p++) *p = table[*p];
  return text;
}

}  // namespace

char* strupr(char* text) { return map(text, tables().up); }
char* strlwr(char* text) { return map(text, tables().low); }
char* strlwrhun(char* text) { return strlwr(text); }

int chrlwrhun(int ch) {
  if (ch < -128 || ch > 255) return ch;
  return tables().low[ch & 0xFF];  // a negative value is a plain char with the high bit set
}

wchar_t* io_strcpy(wchar_t* dst, const wchar_t* src) { return wcscpy(dst, src); }
wchar_t* io_strcat(wchar_t* dst, const wchar_t* src) { return wcscat(dst, src); }
int io_strcmp(const wchar_t* a, const wchar_t* b) { return wcscmp(a, b); }
size_t io_strlen(const wchar_t* s) { return wcslen(s); }
wchar_t* io_strstr(const wchar_t* s, const wchar_t* pattern) {
  return const_cast<wchar_t*>(wcsstr(s, pattern));
}
int io_strncmp(const wchar_t* a, const wchar_t* b, size_t n) { return wcsncmp(a, b, n); }
