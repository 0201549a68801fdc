// Common module: the look-up of user texts in the translation table (see
// szotar.h). The table itself is generated from resources/texts/szotar.tsv.
#include "common/szotar.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

// opciorendszer_language is an option: defined with the others from the
// option table (common/options.cpp).

char* szotar_fgv(char* text) {
  if (!text || opciorendszer_language == 0) return text;
  for (int i = 0; i < szotar_count; i++) {
    const tag_SzotarRow& row = szotar_arr[i];
    if (!row.hu || strcmp(row.hu, text) != 0) continue;
    const char* t = opciorendszer_language == 1 ? row.en : row.de;
    return t ? const_cast<char*>(t) : text;
  }
  return text;
}

namespace {

// One part of a format: a literal text or a conversion (its letter).
struct Part {
  char conversion;  // 0 for a literal
  std::string text;
};

// The parts of a format; false when it has no conversion or no letter
// outside its conversions (such a format would fit any text).
bool format_parts(const char* f, std::vector<Part>* parts) {
  bool conversion = false, letter = false;
  std::string lit;
  for (const char* p = f; *p; p++) {
    if (*p != '%') {
      lit += *p;
      letter = letter || isalpha((unsigned char)*p) || (unsigned char)*p >= 0x80;
      continue;
    }
    if (p[1] == '%') {
      lit += '%';
      p++;
      continue;
    }
    const char* c = p + 1;
    while (*c && strchr("-+ #0123456789.*hlzj", *c)) c++;
    if (!*c) return false;
    if (!lit.empty()) parts->push_back({0, lit});
    lit.clear();
    parts->push_back({*c, ""});
    conversion = true;
    p = c;
  }
  if (!lit.empty()) parts->push_back({0, lit});
  return conversion && letter;
}

// How many characters at t a number conversion takes (0: none fits).
size_t number_length(char conversion, const char* t) {
  size_t n = 0;
  if ((conversion == 'd' || conversion == 'i') && t[0] == '-') n++;
  size_t digits = 0;
  bool hex = conversion == 'x' || conversion == 'X';
  while (t[n + digits] && (hex ? isxdigit((unsigned char)t[n + digits])
                              : isdigit((unsigned char)t[n + digits])))
    digits++;
  return digits ? n + digits : 0;
}

// Whether the text from t on fits the parts from k on; the pieces the
// conversions took are appended.
bool fits(const std::vector<Part>& parts, size_t k, const char* t,
          std::vector<std::string>* pieces) {
  if (k == parts.size()) return *t == 0;
  const Part& part = parts[k];
  if (!part.conversion) {
    if (strncmp(t, part.text.c_str(), part.text.size()) != 0) return false;
    return fits(parts, k + 1, t + part.text.size(), pieces);
  }
  auto take = [&](size_t n) {
    pieces->push_back(std::string(t, n));
    if (fits(parts, k + 1, t + n, pieces)) return true;
    pieces->pop_back();
    return false;
  };
  if (strchr("diuxX", part.conversion)) {
    size_t n = number_length(part.conversion, t);
    return n && take(n);
  }
  if (part.conversion == 'c') return *t && take(1);
  // A text: the shortest piece the rest fits, tried where the literal
  // after it begins.
  const std::string* next = k + 1 < parts.size() && !parts[k + 1].conversion ? &parts[k + 1].text
                                                                            : nullptr;
  size_t len = strlen(t);
  for (size_t n = 0; n <= len; n++) {
    if (next && strncmp(t + n, next->c_str(), next->size()) != 0) continue;
    if (take(n)) return true;
  }
  return false;
}

std::string filled(const char* text, int depth);

// A piece in the language: a text of the table, a filled one, or itself.
std::string piece_shown(const std::string& piece, int depth) {
  std::vector<char> buf(piece.begin(), piece.end());
  buf.push_back(0);
  const char* t = szotar_fgv(buf.data());
  if (t != buf.data()) return t;
  if (depth > 0) {
    std::string f = filled(piece.c_str(), depth - 1);
    if (!f.empty()) return f;
  }
  return piece;
}

// The filled translation, or "" when no format fits.
std::string filled(const char* text, int depth) {
  if (!text || !text[0] || opciorendszer_language == 0) return "";
  for (int i = 0; i < szotar_count; i++) {
    const tag_SzotarRow& row = szotar_arr[i];
    if (!row.hu || !strchr(row.hu, '%')) continue;
    std::vector<Part> parts;
    if (!format_parts(row.hu, &parts)) continue;
    std::vector<std::string> pieces;
    if (!fits(parts, 0, text, &pieces)) continue;
    const char* t = opciorendszer_language == 1 ? row.en : row.de;
    if (!t) return "";
    std::string out;
    size_t next = 0;
    // The translation's conversions take the pieces in order (the table
    // keeps them as the Hungarian text has them).
    for (const char* p = t; *p; p++) {
      if (*p != '%') {
        out += *p;
        continue;
      }
      if (p[1] == '%') {
        out += '%';
        p++;
        continue;
      }
      const char* c = p + 1;
      while (*c && strchr("-+ #0123456789.*hlzj", *c)) c++;
      if (!*c) break;
      if (next < pieces.size()) out += piece_shown(pieces[next++], depth);
      p = c;
    }
    return out;
  }
  return "";
}

}  // namespace

const char* szotar_filled(const char* text, char* out, int size) {
  if (!out || size <= 0) return nullptr;
  std::string f = filled(text, 2);
  if (f.empty()) return nullptr;
  snprintf(out, (size_t)size, "%s", f.c_str());
  return out;
}
