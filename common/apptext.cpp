// Common module: UTF-8 and CWI-2 texts to the display code page and
// UTF-8 literals to CWI-2 (see apptext.h). Relies on toolkit/conv for the
// CWI-2 <-> ISO-8859-2 byte maps.
#include "common/apptext.h"

#include <cstring>

#include "toolkit/conv.h"

namespace {

// Code points of ISO-8859-2 bytes 0xA0-0xFF.
const unsigned short kLatin2High[96] = {
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7, 0x00A8, 0x0160, 0x015E,
    0x0164, 0x0179, 0x00AD, 0x017D, 0x017B, 0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E,
    0x015B, 0x02C7, 0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB,
    0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6,
    0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1,
    0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B,
    0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Decodes one UTF-8 sequence at p; its length, or 0 when it is not valid
// (overlong forms, surrogates and values above 0x10FFFF included).
int utf8_next(const unsigned char* p, unsigned* code) {
  unsigned c = p[0];
  if (c < 0x80) {
    *code = c;
    return 1;
  }
  int n;
  unsigned v, min;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2, v = c & 0x1F, min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3, v = c & 0x0F, min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4, v = c & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  for (int i = 1; i < n; i++) {
    if ((p[i] & 0xC0) != 0x80) return 0;  // also stops at the terminator
    v = (v << 6) | (p[i] & 0x3F);
  }
  if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
  *code = v;
  return n;
}

void put(char* out, int size, int* at, char c) {
  if (*at < size - 1) out[(*at)++] = c;
}

// `text` into out (size bytes, always terminated): a UTF-8 text letter by
// letter, each through its Latin-2 byte and `from_latin2` ('?' for a letter
// Latin-2 lacks); any other text byte by byte through `from_byte`.
char* convert(const char* text, char* out, int size, unsigned char (*from_latin2)(unsigned char),
              unsigned char (*from_byte)(unsigned char)) {
  if (size <= 0) return out;
  int at = 0;
  if (text && apptext_is_utf8(text)) {
    const unsigned char* p = (const unsigned char*)text;
    while (*p) {
      unsigned code = 0;
      int n = utf8_next(p, &code);
      int b = apptext_latin2(code);
      put(out, size, &at, b ? (char)from_latin2((unsigned char)b) : '?');
      p += n;
    }
  } else if (text) {
    for (const unsigned char* p = (const unsigned char*)text; *p; p++)
      put(out, size, &at, (char)from_byte(*p));
  }
  out[at] = 0;
  return out;
}

unsigned char same(unsigned char b) { return b; }

}  // namespace

int apptext_latin2(unsigned code) {
  if (code < 0xA0) return (int)code;
  for (int i = 0; i < 96; i++)
    if (kLatin2High[i] == code) return 0xA0 + i;
  return 0;
}

int apptext_is_utf8(const char* text) {
  if (!text) return 0;
  const unsigned char* p = (const unsigned char*)text;
  int multi = 0;
  while (*p) {
    unsigned code;
    int n = utf8_next(p, &code);
    if (n == 0) return 0;
    if (n > 1) multi = 1;
    p += n;
  }
  return multi;
}

char* apptext_display(const char* text, char* out, int size) {
  return convert(text, out, size, same, tk_conv_byte);
}

char* apptext_cwi(const char* text, char* out, int size) {
  return convert(text, out, size, tk_reconv_byte, same);
}
