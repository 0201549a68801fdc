// Document views: markup rendering of the text windows (paragraph codes,
// character state, character fields). Relies on views/metrics.h for fonts
// and on the window's TextHost for graphics values.
#include "views/markup.h"

#include <cctype>
#include <climits>
#include <cstring>

#include "views/metrics.h"

// Turns the "@...~" fields of a paragraph into layout results and a running character state.
// scan_para gathers margins, spacing and kind into a tagScanResults, InitSData derives the
// starting state from it, and SetSData makes that state current and picks its font. DoControl then
// handles one field at a time, changing a copy of stor and handing it back to SetSData. All of
// this shares the globals below, so one window is handled at a time, with LWIN and scanres set
// first.
tagTextView* LWIN = nullptr;
tagScanResults scanres;
tag_CStor stor;
// Null until SetSData has chosen a font, which makes its first call select one even when the state
// looks unchanged.
const void* curfont = nullptr;

namespace {

// Decimal number at p (optional sign), clamped to the int range; stops at
// the first non-digit, so a nested field or the closing "~" ends it.
int read_number(const char* p) {
  // With no digits the result is 0. " -12~" gives -12.
  bool neg = false;
  while (*p == ' ') p++;
  if (*p == '-' || *p == '+') neg = *p++ == '-';
  long long v = 0;
  while (*p >= '0' && *p <= '9') {
    v = v * 10 + (*p++ - '0');
    // Clamping after each digit keeps v * 10 inside long long however long the digit string is.
    // The lowest result is -INT_MAX.
    if (v > INT_MAX) v = INT_MAX;
  }
  return static_cast<int>(neg ? -v : v);
}

// Copies the argument of a field (from arg up to "~", a nested "@" or the
// end) into out (room bytes, terminated). Returns its length.
int field_arg(const char* arg, char* out, int room) {
  int n = 0;
  while (arg[n] && arg[n] != '~' && arg[n] != '@') n++;
  // The copy is cut to fit, but the returned n is the full length: a 300-byte argument with room
  // 256 copies 255 bytes and returns 300.
  int k = n < room - 1 ? n : room - 1;
  std::memcpy(out, arg, k);
  out[k] = 0;
  return n;
}

void lower_copy(char* dst, const char* src, int room) {
  int i = 0;
  for (; src[i] && i < room - 1; i++)
    dst[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(src[i])));
  dst[i] = 0;
}

}  // namespace

int tmm_to_pixel(int n) {
  if (!LWIN || LWIN->screenmm <= 0) return n / 10;
  // Widened to long long before multiplying so that large values don't overflow. With 1280 pixels
  // over 320 mm, n = 100 (10 mm) gives 128000 / 3200 = 40.
  return static_cast<int>(static_cast<long long>(n) * LWIN->screenpx / (LWIN->screenmm * 10LL));
}
int tp_to_pixel(int n) { return n / 10; }
int twips_to_pixel(int n) { return n / 20; }
int p_to_pixel(int n) { return n; }

int IsControl(char c) { return c == '@' || c == 0; }
int IsDelimiter(char c) { return c == ' ' || c == 0; }
int IsBreak(char c) { return IsControl(c) || IsDelimiter(c); }
// An "@" with no "~" anywhere after it counts as plain text. The "~" found may belong to a later
// field.
int IsControlString(const char* p) { return p && *p == '@' && std::strchr(p + 1, '~') != nullptr; }

char* EndEmbeddedControls(char* field) {
  char* p = field;
  int depth = 0;
  while (*p) {
    if (*p == '@') {
      depth++;
    } else if (*p == '~') {
      // In "@Ga@Bb~c~d" the depth runs 1, 2, 1, 0 and the result points at "d". A "~" met before
      // any "@" also ends the search.
      if (--depth <= 0) return p + 1;
    }
    p++;
  }
  return p;
}

// The picture and table offsets have meaning only once scan_para has set the matching kind.
void init_scanres(tagScanResults* sr) {
  sr->kind = PARA_TEXT;
  sr->left = sr->right = 0;
  sr->before = sr->after = 0;
  sr->level = 0;
  sr->align = 3;
  sr->note = 0;
  sr->indent = 0;
}

int scan_para(tagScanResults* sr, char* text) {
  char* p = text;
  while (*p) {
    if (!IsControlString(p)) {
      p++;
      continue;
    }
    char code = p[1];
    const char* arg = p + 2;
    switch (code) {
      case 'A': {
        int n = read_number(arg);
        sr->level = n;
        // A title is centred and gets 24 pixels above and below where the spacing is still 0.
        // Order matters: later "M", "a" or "b" codes override these values.
        if (n != 0) {
          sr->align = 2;
          if (sr->before == 0) sr->before = tp_to_pixel(240);
          if (sr->after == 0) sr->after = tp_to_pixel(240);
        }
        break;
      }
      case 'M': sr->align = read_number(arg); break;
      case 'a': sr->after = tp_to_pixel(read_number(arg)); break;
      case 'b': sr->before = tp_to_pixel(read_number(arg)); break;
      case 'l': sr->left = tmm_to_pixel(read_number(arg)); break;
      case 't': sr->right = tmm_to_pixel(read_number(arg)); break;
      case 'i': sr->indent = tmm_to_pixel(read_number(arg)); break;
      // Ends the scan without touching kind; InitSData looks at note before kind.
      case 'T': sr->note = 1; return 1;
      case 'P':
      case 'q': {
        sr->kind = PARA_PICT;
        sr->pictstart = static_cast<int>(arg - text);
        char* end = EndEmbeddedControls(p);
        // Leaves the closing "~" out of the name: for "@Pabc~" at offset 0, pictstart is 2 and
        // pictend is 5.
        sr->pictend = static_cast<int>(end - text) - (end > p && end[-1] == '~' ? 1 : 0);
        return 1;
      }
      case 'L':
        sr->kind = PARA_TABLE_L;
        sr->tablestart = static_cast<int>(p - text);
        return 1;
      case 'u':
      case 'w':
        sr->kind = PARA_TABLE_U;
        sr->tablestart = static_cast<int>(p - text);
        return 1;
      case 'N':
        // Only "@N%" marks the closing line; other "N" fields are skipped and the scan goes on.
        if (p[2] == '%') {
          sr->kind = PARA_ZARO;
          return 1;
        }
        break;
      default: break;
    }
    // Steps over the whole field, so codes nested inside it are not read as paragraph codes.
    p = EndEmbeddedControls(p);
  }
  return 0;
}

void InitSData(tag_CStor* st, tagTextView* win, tagScanResults* sr) {
  // Clears shift, link, colour and hit too, and leaves the zero byte that ends the font name after
  // the strncpy below.
  std::memset(st, 0, sizeof *st);
  if (sr->note) {
    st->flags = CSTOR_ITALIC;
    st->size = 9;
    std::strcpy(st->font, "Times");
    return;
  }
  std::strncpy(st->font, win ? win->fontname : "", sizeof st->font - 1);
  switch (sr->kind) {
    case PARA_TEXT:
      st->size = 12;
      if (sr->level == 1) {
        st->size = 14;
        st->flags = CSTOR_BOLD;
      }
      break;
    case PARA_TABLE_L:
    case PARA_TABLE_U: st->size = 10; break;
    default: st->size = 9; break;
  }
}

void GetSData(tag_CStor* st) { *st = stor; }

void SetSData(tag_CStor* st, char force) {
  // Hit and shift play no part in choosing a font, so they are stored before the early return.
  stor.hit = st->hit;
  stor.shift = st->shift;
  // The host is told only when link or colour differs, which spares it a reload for each field.
  if (st->link != stor.link || st->colour != stor.colour) {
    stor.link = st->link;
    stor.colour = st->colour;
    if (LWIN && LWIN->host) LWIN->host->gc(stor.link, stor.colour);
  }
  char family[40];
  lower_copy(family, st->font, sizeof family);
  if (std::strstr(family, "dalmitimes") || std::strstr(family, "times new roman"))
    std::strncpy(family, LWIN ? LWIN->fontname : "", sizeof family - 1), family[39] = 0;
  if (!force && curfont && st->flags == stor.flags && st->size == stor.size &&
      std::strcmp(family, stor.font) == 0)
    return;
  stor.flags = st->flags;
  stor.size = st->size;
  std::memcpy(stor.font, family, sizeof stor.font);
  if (!LWIN || !LWIN->metrics) return;
  curfont = LWIN->metrics->select(stor.font, stor.size, LWIN->zoom, (stor.flags & CSTOR_BOLD) != 0,
                                  (stor.flags & CSTOR_ITALIC) != 0);
  if (LWIN->host) LWIN->host->font(curfont);
}

char codepoint_char(int n) {
  // Negative values, such as the -1 DoControl uses for no character, end up as "_".
  if (n >= 0 && n < 256) return static_cast<char>(n);
  if (n == 8221 || n == 8222) return '"';
  return '_';
}

char* DoControl(char* field, char* changed, char* footmark, char* linebreak, char* gap,
                int* codepoint, char* fontname) {
  if (changed) *changed = 0;
  if (footmark) *footmark = 0;
  if (linebreak) *linebreak = 0;
  if (gap) *gap = 0;
  if (codepoint) *codepoint = -1;
  if (fontname) fontname[0] = 0;
  // Found up front so that unknown or ignored fields are still skipped whole.
  char* next = EndEmbeddedControls(field);
  char arg[256];
  tag_CStor st = stor;
  bool newstate = false;
  switch (field[1]) {
    case 'G':
      // Notes keep the fixed italic Times that InitSData gave them, so attribute and font fields
      // have no effect there.
      if (scanres.note) break;
      field_arg(field + 2, arg, sizeof arg);
      st.flags = read_number(arg);
      newstate = true;
      break;
    case 'f':
      if (scanres.note) break;
      field_arg(field + 2, arg, sizeof arg);
      std::strncpy(st.font, arg, sizeof st.font - 1);
      st.font[sizeof st.font - 1] = 0;
      newstate = true;
      break;
    case 'J': {
      field_arg(field + 2, arg, sizeof arg);
      int n = read_number(arg);
      TextMetrics* m = LWIN ? LWIN->metrics : nullptr;
      // Shifts are measured on the current font: 1 lowers by its descent, 2 raises by half its
      // ascent, anything else returns to the baseline.
      if (n == 1)
        st.shift = m ? -m->descent(curfont) : 0;
      else if (n == 2)
        st.shift = m ? m->ascent(curfont) / 2 : 0;
      else
        st.shift = 0;
      newstate = true;
      break;
    }
    case '#':
      if (field[2] == 'J') {
        field_arg(field + 3, arg, sizeof arg);
        int n = read_number(arg);
        // Accepts at most 12 pixels either way; beyond that the shift stays as it was.
        if (n < -120 || n > 120) break;
        st.shift = tp_to_pixel(n);
        newstate = true;
      } else if (field[2] == 'Y') {
        field_arg(field + 3, arg, sizeof arg);
        if (codepoint) *codepoint = read_number(arg);
      }
      break;
    case 'C': st.link = 1; newstate = true; break;
    case 'D': st.link = 0; newstate = true; break;
    case 'g': {
      // The field's offset picks its attribute byte, so field must point into LWIN->text itself,
      // not into a copy.
      long at = LWIN && LWIN->text ? static_cast<long>(field - LWIN->text) : -1;
      bool on = at >= 0 && LWIN->attrs && (LWIN->attrs[at] & ATTR_COLOUR);
      st.colour = on ? 1 : 0;
      newstate = true;
      break;
    }
    case 'h': st.colour = 0; newstate = true; break;
    case 'B': if (footmark) *footmark = 1; break;
    case 'F': if (field[2] == '~' && linebreak) *linebreak = 1; break;
    case 'W': if (gap) *gap = 1; break;
    case 'Y': {
      int len = field_arg(field + 2, arg, sizeof arg);
      (void)len;
      char* comma = std::strchr(arg, ',');
      // "@YSymbol,8226~" yields font "Symbol" and code point 8226; without a comma nothing is
      // reported.
      if (!comma) break;
      *comma = 0;
      if (codepoint) *codepoint = read_number(comma + 1);
      if (fontname) {
        std::strncpy(fontname, arg, 39);
        fontname[39] = 0;
      }
      break;
    }
    default: break;
  }
  if (newstate) {
    // Link and colour reach the graphics values without counting as a
    // change of the row's metrics.
    bool metric = st.flags != stor.flags || st.size != stor.size ||
                  std::strcmp(st.font, stor.font) != 0 || st.shift != stor.shift;
    // The comparison above has to come first, because this call overwrites stor.
    SetSData(&st, 0);
    if (changed && metric) *changed = 1;
  }
  return next;
}
