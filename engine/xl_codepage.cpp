// Engine code pages (see xl_codepage.h): byte tables between CWI-2 and the
// engine's ANSI, the ANSI <-> Unicode rules, markup to wide text and the
// file-name/link-code pair. Tables are built once on first use.
#include "engine/xl_codepage.h"

#include <string.h>

#include "TavorinClassLib/CommonFiles/CodePage.h"
#include "TavorinClassLib/CommonFiles/Cwi2Table.h"

namespace {

// The engine's ANSI is the class library's narrow code page (Cwi2Table.h)
// but for these bytes: CWI-2 0x13, 0x87 and 0xF4 are converted as well, the
// Windows double quotes 0x84 and 0x93 become a plain '"', and the no-break
// space 0xA0 stays itself.
const TvkBytePair kCwiToAnsiOwn[] = {{0x13, 0x9A}, {0x87, 0xE7}, {0xF4, 0x93}};
const TvkBytePair kAnsiToCwiOwn[] = {{0x84, 0x22}, {0x93, 0x22}, {0xA0, 0xA0}};

struct Tables {
  unsigned char cwi2ansi[256], ansi2cwi[256];
  unsigned char fname2code[256], code2fname[256];
  int ansi2uni[256];

  Tables() {
    for (int i = 0; i < 256; i++) {
      cwi2ansi[i] = ansi2cwi[i] = (unsigned char)i;
      ansi2uni[i] = i;
    }
    for (const TvkBytePair& p : kTvkCwi2Narrow) cwi2ansi[p.from] = p.to;
    for (const TvkBytePair& p : kCwiToAnsiOwn) cwi2ansi[p.from] = p.to;
    for (const TvkBytePair& p : kTvkNarrow2Cwi) ansi2cwi[p.from] = p.to;
    for (const TvkBytePair& p : kAnsiToCwiOwn) ansi2cwi[p.from] = p.to;
    ansi2uni[0x85] = 0x00E0;
    ansi2uni[0x93] = 0x00F4;
    ansi2uni[0x9E] = 0x017E;
    ansi2uni[0xD4] = ansi2uni[0xD5] = 0x0150;
    ansi2uni[0xDB] = 0x0170;
    ansi2uni[0xF0] = 0x0111;
    ansi2uni[0xF2] = 0x00F3;
    ansi2uni[0xF4] = ansi2uni[0xF5] = 0x0151;
    ansi2uni[0xFB] = 0x0171;
    // File name -> link code: letters change case, and the extension dot, the
    // 'w' and the 'W' rotate ('.' -> 'w' -> 'W' -> '.'), so every link code
    // made from a name with an extension holds a 'w' and no blank, '@' or '~'.
    // The link-code table is the exact inverse.
    for (int i = 0; i < 256; i++) fname2code[i] = (unsigned char)i;
    for (int c = 'A'; c <= 'Z'; c++) {
      fname2code[c] = (unsigned char)(c - 'A' + 'a');
      fname2code[c - 'A' + 'a'] = (unsigned char)c;
    }
    fname2code[(unsigned char)'.'] = 'w';
    fname2code[(unsigned char)'w'] = 'W';
    fname2code[(unsigned char)'W'] = '.';
    for (int i = 0; i < 256; i++) code2fname[fname2code[i]] = (unsigned char)i;
  }
};

const Tables& tables() {
  static const Tables t;
  return t;
}

const size_t kMarkupMax = 63999;

}  // namespace

char* xl_convert_cwi2ansi(char* text) {
  if (!text) return text;
  const unsigned char* t = tables().cwi2ansi;
  for (char* p = text; *p; p++) *p = (char)t[(unsigned char)*p];
  return text;
}

char* xl_convert_ansi2cwi(char* text) {
  if (!text) return text;
  const unsigned char* t = tables().ansi2cwi;
  for (char* p = text; *p; p++) *p = (char)t[(unsigned char)*p];
  return text;
}

int* xl_convert_ansi2unicode(char* text, int* out, int length) {
  if (!text || !out) return nullptr;
  size_t n = length < 0 ? strlen(text) : (size_t)length;
  const int* t = tables().ansi2uni;
  for (size_t i = 0; i <= n; i++) out[i] = t[(unsigned char)text[i]];
  return out;
}

char* xl_convert_unicode2ansi(int* text, char* out, int) {
  if (!text || !out) return nullptr;
  size_t i = 0;
  // Unicode to ANSI is the class library's rule to its narrow code page.
  for (; text[i]; i++) out[i] = (char)TvkUnicode2Win1250Char((wchar_t)text[i]);
  out[i] = 0;
  return out;
}

int* xl_convert_bori2unicode(char* markup, int* out) {
  if (!out) return out;
  out[0] = 0;
  if (!markup) return out;
  size_t n = strnlen(markup, kMarkupMax);
  const Tables& t = tables();
  size_t o = 0;
  for (size_t i = 0; i < n;) {
    if (markup[i] == '@' && i + 2 < n && markup[i + 1] == '#' &&
        markup[i + 2] == 'Y') {
      // "@#Y<n>~": a character CWI-2 cannot hold; the rest of the field goes.
      // A field without a number (or naming 0) yields no character, so it
      // never ends the wide text early.
      size_t j = i + 3;
      long cp = 0;
      while (j < n && markup[j] >= '0' && markup[j] <= '9') {
        if (cp <= 0x10FFFF) cp = cp * 10 + (markup[j] - '0');
        j++;
      }
      if (cp > 0) out[o++] = (int)(cp > 0x10FFFF ? 0xFFFD : cp);
      while (j < n && markup[j] != '~') j++;
      i = j < n ? j + 1 : n;
      continue;
    }
    out[o++] = t.ansi2uni[t.cwi2ansi[(unsigned char)markup[i]]];
    i++;
  }
  out[o] = 0;
  return out;
}

char* xl_remspaces(char* text) {
  if (!text) return text;
  size_t n = strlen(text);
  while (n > 0 && text[n - 1] == ' ') text[--n] = 0;
  return text;
}

int xl_fname2kerhiv(char* filename, char* out) {
  if (!out) return 0;
  int n = 0;
  if (filename) {
    const unsigned char* t = tables().fname2code;
    for (const char* p = filename; *p; p++)
      if (*p != ' ') out[n++] = (char)t[(unsigned char)*p];
  }
  out[n] = 0;
  return n;
}

int xl_kerhiv2fname(char* code, char* out) {
  if (!out) return 0;
  int n = 0;
  if (code) {
    const unsigned char* t = tables().code2fname;
    for (const char* p = code; *p; p++) out[n++] = (char)t[(unsigned char)*p];
  }
  out[n] = 0;
  return n;
}
