// Common module: UTF-8 and CWI-2 texts to the display code page and
// UTF-8 literals to CWI-2, and the program's status-line and dialog texts
// (see apptext.h). Relies on toolkit/conv for the CWI-2 <-> ISO-8859-2 byte
// maps, the class library's Latin-2 table and the translation table.
#include "common/apptext.h"

#include <cstring>
#include <string>

#include "TavorinClassLib/CommonFiles/Latin2Table.h"
#include "common/szotar.h"
#include "toolkit/conv.h"

namespace {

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

int apptext_latin2(unsigned code) { return TvkUnicodeToLatin2(code); }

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

AppStatusTexts app_status_texts;
AppDialogTexts app_dialog_texts;

const char* AppStatusTexts::translate(const char* text) {
  static std::string cwi;
  cwi.assign(strlen(text) * 2 + 1, '\0');
  apptext_cwi(text, &cwi[0], (int)cwi.size());
  return szotar_fgv(&cwi[0]);
}

void AppStatusTexts::display(const char* text, char* out, int size) {
  apptext_display(text, out, size);
}

// The dialogs' texts are translated as the status line's.
const char* AppDialogTexts::translate(const char* text) {
  return app_status_texts.translate(text);
}
