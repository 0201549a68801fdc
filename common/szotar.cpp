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
    // Only a translation with count words has groups to resolve: a piece
    // (a file name) is never taken for one.
    if (strchr(t, '{')) {
      std::vector<char> buf(out.begin(), out.end());
      buf.push_back(0);
      szotar_counted(buf.data());
      out = buf.data();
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

namespace {

// Whether the whole number of the text nearest before `at` (else the first
// after it) is exactly 1; a text without a number counts as many.
bool count_is_one(const char* text, size_t at, size_t len) {
  auto one_at = [&](size_t end) {  // the number whose last digit is end - 1
    size_t start = end;
    while (start > 0 && isdigit((unsigned char)text[start - 1])) start--;
    return end - start == 1 && text[start] == '1';
  };
  for (size_t i = at; i > 0; i--)
    if (isdigit((unsigned char)text[i - 1])) return one_at(i);
  for (size_t i = at; i < len; i++) {
    if (!isdigit((unsigned char)text[i])) continue;
    size_t end = i;
    while (end < len && isdigit((unsigned char)text[end])) end++;
    return one_at(end);
  }
  return false;
}

}  // namespace

void szotar_counted(char* text) {
  if (!text || !strchr(text, '{')) return;
  std::string in = text, out;
  size_t i = 0;
  while (i < in.size()) {
    size_t open = in.find('{', i);
    size_t bar = open == std::string::npos ? open : in.find('|', open);
    size_t close = bar == std::string::npos ? bar : in.find('}', bar);
    // Only "{a|b}" with no brace inside is a group; anything else is text.
    if (close == std::string::npos || in.find('{', open + 1) < close) {
      size_t next = open == std::string::npos ? in.size() : open + 1;
      out.append(in, i, next - i);
      i = next;
      continue;
    }
    out.append(in, i, open - i);
    // Counted in the text as shown so far: the groups before are resolved.
    std::string seen = out + in.substr(close + 1);
    bool one = count_is_one(seen.c_str(), out.size(), seen.size());
    out += one ? in.substr(open + 1, bar - open - 1) : in.substr(bar + 1, close - bar - 1);
    i = close + 1;
  }
  memcpy(text, out.c_str(), out.size() + 1);
}
