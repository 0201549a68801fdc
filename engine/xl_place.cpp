// Document engine: structural place in a text (see xl_place.h).
// Relies on nothing else; literals are in the engine's ANSI page: é 0xE9,
// í 0xED, á 0xE1, ú 0xFA, the section sign 0xA7, the dashes 0x96 and 0x97.
#include "engine/xl_place.h"

#include <string.h>

#include <string>
#include <vector>

namespace {

inline bool blank(unsigned char c) { return c == ' ' || c == 0xA0 || c == '\t'; }

void skip_blanks(const char** t) {
  while (blank((unsigned char)**t)) (*t)++;
}

// Case folding of ASCII and the ISO-8859-1 letters, independent of the locale.
inline unsigned char fold(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return (unsigned char)(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return (unsigned char)(c + 32);
  return c;
}

// A literal after the blanks: "$..." compared exactly, "%..." in any case.
bool literal(const char** t, const char* lit) {
  const char* p = *t;
  skip_blanks(&p);
  const bool any_case = lit[0] == '%';
  for (const char* l = lit + 1; *l; l++, p++) {
    unsigned char a = (unsigned char)*p, b = (unsigned char)*l;
    if (!a) return false;
    if (any_case ? fold(a) != fold(b) : a != b) return false;
  }
  *t = p;
  return true;
}

// Characters a value may consist of in a shape-only comparison.
bool in_class(int kind, unsigned char c) {
  const bool digit = c >= '0' && c <= '9';
  const bool upper = c >= 'A' && c <= 'Z';
  const bool dash = c == '-' || c == 0x96 || c == 0x97;
  switch (kind) {
    case 'P':
    case 'k':
      return digit || c == '/' || upper || dash;
    case 'A':
      return upper;
    case 'B':
      return digit || c == '/' || upper;
    case 'p':
      return (c >= 'a' && c <= 'z') || dash;
    default:
      return false;
  }
}

bool known_kind(int kind) { return kind && strchr("RFCPk1ABpm", kind) != nullptr; }

struct Element {
  int kind;
  const char* value;
  int vlen;
};

// Element at p: its length in the place text, 0 at the end, -1 when it is not
// a kind letter followed by "(" value ")".
int parse_element(const char* p, Element* e) {
  if (!*p) return 0;
  if (p[1] != '(') return -1;
  const char* close = strchr(p + 2, ')');
  if (!close) return -1;
  e->kind = (unsigned char)p[0];
  e->value = p + 2;
  e->vlen = (int)(close - (p + 2));
  return (int)(close - p) + 1;
}

bool match_element(const char** text, const Element& e, bool shape) {
  if (!known_kind(e.kind)) return false;
  const char* t = *text;
  if (!PreCheck(&t, e.kind)) return false;
  if (shape ? !ValueSkip(&t, e.kind) : !ValueCheck(&t, e.value, e.vlen)) return false;
  if (!PostCheck(&t, e.kind)) return false;
  *text = t;
  return true;
}

}  // namespace

int PreCheck(const char** text, int kind) {
  if (kind != 'B') return 1;
  return literal(text, "$(") ? 1 : 0;
}

int ValueCheck(const char** text, const char* value, int vlen) {
  if (vlen <= 0) return 1;
  const char* t = *text;
  skip_blanks(&t);
  if (strncmp(t, value, (size_t)vlen) != 0) return 0;
  *text = t + vlen;
  return 1;
}

int ValueSkip(const char** text, int kind) {
  if (kind == '1') return 0;
  const char* t = *text;
  skip_blanks(&t);
  while (*t && in_class(kind, (unsigned char)*t)) t++;
  *text = t;
  return 1;
}

int PostCheck(const char** text, int kind) {
  const char* t = *text;
  bool ok = false;
  switch (kind) {
    case 'R':
      ok = literal(&t, "$.") && literal(&t, "%r\xE9sz");
      break;
    case 'F':
      ok = literal(&t, "$.") && literal(&t, "%fejezet");
      break;
    case 'C':
      ok = literal(&t, "$.") && literal(&t, "%c\xEDm");
      break;
    case 'P':
      ok = literal(&t, "$.") && literal(&t, "$\xA7");
      break;
    case 'k':
      ok = literal(&t, "$.") && literal(&t, "$cikk");
      break;
    case '1':
    case 'A':
      ok = literal(&t, "$.");
      break;
    case 'B':
    case 'p':
      ok = literal(&t, "$)");
      break;
    case 'm':
      literal(&t, "$.");  // the full stop is optional here
      ok = literal(&t, "%mell\xE9klet") || literal(&t, "%sz\xE1m\xFA mell\xE9klet");
      break;
    default:
      break;
  }
  if (ok) *text = t;
  return ok ? 1 : 0;
}

int SkipPrev1(const char** text, const char* prev) {
  if (!prev) return 0;
  // The numbered items after prev's last element of another kind.
  std::vector<Element> tail;
  Element e;
  int len;
  for (const char* p = prev; (len = parse_element(p, &e)) > 0; p += len) {
    if (e.kind == '1')
      tail.push_back(e);
    else
      tail.clear();
  }
  int skipped = 0;
  for (const Element& t : tail) {
    if (!match_element(text, t, false)) break;
    skipped++;
  }
  return skipped;
}

int CheckPlace(const char* text, const char* place, int* consumed, int shape,
               const char* prev, int* cursor) {
  if (consumed) *consumed = 0;
  if (cursor) *cursor = 0;
  if (!text || !place) return -1;
  const char* t = text;
  if (place[0] == '1' && prev && *prev) SkipPrev1(&t, prev);
  int matched = 0, used = 0;
  Element e;
  for (const char* p = place; *p;) {
    int len = parse_element(p, &e);
    if (len < 0) return -1;
    if (match_element(&t, e, shape != 0)) {
      matched++;
      used += len;
    } else if (!shape) {
      break;
    }
    p += len;
  }
  if (consumed) *consumed = used;
  if (cursor) *cursor = (int)(t - text);
  return matched ? 0 : -1;
}

int FindRange(CBfiLineIterator* it, const char* place, long* first, long* last) {
  if (first) *first = -1;
  if (last) *last = -1;
  if (!it || !it->GetFirst()) return -1;
  if (!place) place = "";
  std::vector<char> buf((size_t)XL_PLACE_LINESIZE + 1);
  const char* rest = place;  // the elements still to be found
  std::string matched;       // the elements found so far
  std::string range;         // the elements whose next heading ends the range
  bool seen = false;
  long index = -1, lastindex = -1;
  for (;;) {
    buf[0] = 0;
    if (!it->GetNext(buf.data(), &index)) break;
    buf[XL_PLACE_LINESIZE] = 0;
    if (!seen && first) *first = index;
    seen = true;
    lastindex = index;
    if (*rest) {
      int used = 0;
      if (CheckPlace(buf.data(), rest, &used, 0, matched.c_str(), nullptr) == 0 && used > 0) {
        if (first) *first = index;
        std::string now(rest, (size_t)used);
        rest += used;
        matched += now;
        if (!*rest) {
          if (!last) return 2;
          range = now;
        } else {
          range = matched;
        }
        continue;
      }
    }
    if (!range.empty()) {
      int used = 0;
      if (CheckPlace(buf.data(), range.c_str(), &used, 1, nullptr, nullptr) == 0) {
        if (last) *last = index;
        return 1;
      }
    }
  }
  if (!seen) return -1;
  if (!matched.empty()) {
    if (last) *last = lastindex + 1;
    return 1;
  }
  return 0;
}

int FindPlace(CBfiLineIterator* it, const char* place, long* first) {
  return FindRange(it, place, first, nullptr);
}
