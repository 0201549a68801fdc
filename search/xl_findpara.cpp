// Search side: paragraph jumps by typed references and subject words (see
// xl_findpara.h). Relies on the engine state, records and plain texts, the
// code pages, the application's progress and abort callbacks, the
// structural place search and the topic record.
#include "search/xl_findpara.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_string.h"
#include "engine/xl_access.h"
#include "engine/xl_codepage.h"
#include "engine/xl_markup.h"
#include "engine/xl_records.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "search/xl_topicrec.h"

namespace {

// Finds a paragraph by parsing a typed reference once into a Ref and scanning the list's
// paragraphs in three passes. Passes 0 and 1 locate an amendment ending or a Hungarian keyword and
// leave the decision to xl_find_paragraf_hu; pass 2 looks for foreign keywords or a leading
// section sign and asks number_matches. The first accepted paragraph wins, so a hit in an earlier
// pass beats an earlier paragraph of a later one. A reference starting with '#' skips the scan and
// goes through xl_paragraf_iterator to FindPlace. xl_find_jogter takes its reference from the
// markup of paragraph 0, then follows the same route.
const unsigned long kInclFlags = 0x1007FF00UL;

// 1 when paragraph p is an include, 0 when not, -1 unreadable.
int is_include(int list, long p) {
  char rec[XL_PARASIZE];
  if (xl_text_paradata(list, p, rec) != 0) return -1;
  parastru r;
  xl_para_decode(rec, &r);
  return (r.flags & kInclFlags) ? 1 : 0;
}

// Position of needle in text when it starts before w, else -1.
int before(const char* text, const char* needle, int w) {
  // Only the first occurrence is looked at, so a needle first met at or past w gives -1.
  const char* f = strstr(text, needle);
  return f && f - text < w ? (int)(f - text) : -1;
}

// "-ához" in the texts' own page.
const char* hoz_accented() {
  static char s[8];
  if (!s[0]) {
    strcpy(s, "-\xE1hoz");
    xl_convert_ansi2cwi(s);
  }
  return s;
}

// Amendment position before w, or -1.
int amendment(const char* text, int w) {
  int a = before(text, "-hoz", w);
  return a >= 0 ? a : before(text, hoz_accented(), w);
}

void trim_right(char* s) {
  size_t n = strlen(s);
  while (n && s[n - 1] == ' ') s[--n] = 0;
}

struct Ref {
  char prefix[11];
  int n;
  char letter[2];
  int w;
};

bool parse_ref(const char* text, Ref* r) {
  char ref[256];
  if (*text == ' ') text++;
  snprintf(ref, sizeof ref, "%s", text);
  strupr(ref);
  r->prefix[0] = r->letter[0] = 0;
  // The word is optional: "Cikk 3" gives prefix "CIKK" and 3, while "12/A" has nothing before its
  // digits, fails here and is read by the plain %d. The prefix is cleared because a failed scan
  // may already have filled it.
  if (sscanf(ref, "%10[^0-9] %d", r->prefix, &r->n) != 2) {
    r->prefix[0] = 0;
    if (sscanf(ref, "%d", &r->n) != 1) return false;
  }
  trim_right(r->prefix);
  // A range is cut at its dash, so "12-15" is searched as 12 and a letter can come from the first
  // number only.
  char* cut = strchr(ref, '-');
  if (!cut) cut = strchr(ref, '\xC4');
  if (cut) *cut = 0;
  if (sscanf(ref, "%*[^/]/%1s", r->letter) != 1) r->letter[0] = 0;
  // The keyword of a matching paragraph must start before column w. "12" gives 2 + 0 + 2 = 4, so
  // "12. §" with its keyword at 2 is inside and "12/A. §" with its keyword at 4 is not.
  r->w = (int)(strlen(ref) + strlen(r->prefix) + 2);
  return true;
}

// Number and letter only: the keyword stands for the word (foreign texts).
bool number_matches(const char* s, const Ref& r) {
  int n;
  if (sscanf(s, "%d", &n) != 1 || n != r.n) return false;
  const char* slash = strchr(s, '/');
  const char* blank = strchr(s, ' ');
  // A slash counts only ahead of the first blank: "5/A text" gives 'A', "5 and/or" gives no
  // letter.
  char letter = slash && (!blank || slash < blank) ? (char)toupper((unsigned char)slash[1]) : 0;
  return letter == r.letter[0];
}

}  // namespace

int xl_paragraf_iterator::GetFirst() {
  para_ = 0;
  return 1;
}

int xl_paragraf_iterator::GetNext(char* buffer, long* index) {
  long count = xl_text_paracount(list_);
  for (; para_ < count; para_++) {
    int inc = is_include(list_, para_);
    // An unreadable record ends the walk exactly as the last paragraph does; the caller cannot
    // tell the two apart.
    if (inc < 0) return 0;
    if (inc) continue;
    snprintf(buffer, XL_PLACE_LINESIZE, "%s", xl_text_str(list_, para_));
    xl_convert_cwi2ansi(buffer);
    if (index) *index = para_;
    para_++;
    return 1;
  }
  return 0;
}

int xl_find_paragraf_hu(const char* para, int pos, const char* prefix, int n, const char* letter,
                        int amend) {
  if (!para || !prefix || !letter || pos < 0) return -1;
  int blanks = 0;
  for (int k = 0; k < pos && para[k]; k++)
    if (para[k] == ' ') blanks++;
  if (blanks >= 3) return -1;
  int num;
  char word[11] = "";
  if (amend) {
    // An amendment has a word before its number, as in "A 5. §-hoz". That word is skipped, not
    // stored, so a reference typed with a word never matches an amendment.
    if (sscanf(para, "%*s %d", &num) != 1) return -1;
  } else if (sscanf(para, "%d", &num) != 1) {
    if (sscanf(para, " %10[^0-9] %d", word, &num) != 2) return -1;
    trim_right(word);
    strupr(word);
  }
  // The letter belongs to the section's own label, before its keyword.
  char own = 0;
  const char* slash = strchr(para, '/');
  if (slash && slash - para < pos) own = (char)toupper((unsigned char)slash[1]);
  bool same_letter = own == letter[0];
  if (prefix[0]) return num == n && same_letter && strcmp(word, prefix) == 0 ? 0 : -1;
  if (num == n && same_letter && !word[0]) return 0;
  int upper;
  // A range in the first token, joined by 0xC4 or '-', is accepted by its upper end: "12-15. §"
  // matches a reference to 14 because 15 >= 14. The letter plays no part here.
  if (sscanf(para, "%*[^\xC4 ]\xC4 %d", &upper) == 1 && upper >= n) return 0;
  if (sscanf(para, "%*[^- ]- %d", &upper) == 1 && upper >= n) return 0;
  return -1;
}

long xl_find_paragraf(int list, const char* text, int wait, int abort) {
  if (!text || !text[0] || !xl_list_rec(list) || xl_list_select(list) != 0) return 0;
  const char* t = text;
  if (*t == ' ') t++;
  if (*t == '#') {
    std::string place(t + 1);
    if (!place.empty() && place.back() == ' ') place.pop_back();
    xl_paragraf_iterator it(list);
    long first = 0;
    int rc = FindPlace(&it, place.c_str(), &first);
    return rc > 0 && first > 0 ? first : 0;
  }
  Ref r;
  if (!parse_ref(text, &r)) return 0;
  long count = xl_text_paracount(list);
  long counter = 0;
  for (int pass = 0; pass < 3; pass++) {
    for (long p = 0; p < count; p++) {
      // Fires on every 102nd paragraph visited, counted across the passes. Progress is out of
      // three full scans: with 1000 paragraphs, pass 1 at p = 200 reports 1200 of 3000.
      if (++counter > 101) {
        counter = 0;
        if (wait == 1) xl_waitfv((int)(3 * count), (int)(pass * count + p), 0);
        if (abort == 1 && xl_breakfv()) return 0;
      }
      int inc = is_include(list, p);
      if (inc < 0) return -1;
      if (inc) continue;
      static char s[XL_TEXTBUF];
      snprintf(s, sizeof s, "%s", pass == 0 ? xl_text_findstr(list, p) : xl_text_str(list, p));
      if (pass < 2) {
        int pos = amendment(s, r.w);
        int amend = pos >= 0;
        if (!amend) {
          static const char* const kArticle[] = {"Cikk", "cikk", "Cikkely", "cikkely"};
          const char* f = nullptr;
          if (pass == 0) {
            f = strstr(s, ". \x15");
          } else {
            for (const char* k : kArticle)
              if ((f = strstr(s, k))) break;
          }
          pos = f ? (int)(f - s) : -1;
        }
        if (pos >= 0 && pos < r.w &&
            xl_find_paragraf_hu(s, pos, r.prefix, r.n, r.letter, amend) == 0)
          return p;
        continue;
      }
      static const char* const kForeign[] = {"Section", "Para", "Article", "Artikel"};
      for (const char* k : kForeign) {
        int pos = before(s, k, r.w);
        if (pos < 0) continue;
        int blanks = 0;
        for (int q = 0; q < pos; q++)
          if (s[q] == ' ') blanks++;
        const char* after = s + pos + strlen(k);
        if (blanks <= 2 && number_matches(after, r)) return p;
        // Only the first listed keyword found before w is judged; if its number fails, the others
        // are not tried.
        break;
      }
      // The section sign is accepted at column 0 or column 7; a text of 7 characters or fewer is
      // tested at column 0 only.
      const char* rest = strlen(s) > 7 ? s + 7 : s;
      if ((s[0] == '\x15' && number_matches(s + 1, r)) ||
          (rest != s && rest[0] == '\x15' && number_matches(rest + 1, r)))
        return p;
    }
  }
  return 0;
}

long xl_find_jogter(int list, int topiclist, int wait, int abort) {
  liststru* t = xl_list_rec(topiclist);
  if (!t || !t->topic || t->topic->tszoszam < 1) return 0;
  int wide[XL_TOPIC_WIDE];
  int k = 0;
  for (; k < XL_TOPIC_WIDE - 1 && t->topic->tszo[0][k]; k++) wide[k] = (int)t->topic->tszo[0][k];
  wide[k] = 0;
  char word[XL_TOPIC_WIDE * 2];
  xl_convert_unicode2ansi(wide, word, 0);
  xl_convert_ansi2cwi(word);
  if (!xl_list_rec(list) || xl_list_select(list) != 0) return -1;
  char* m = xl_text_para(list, 0);
  if (!m) return -1;
  std::string markup(m);
  // The closing '~' makes the whole field match, not just its beginning. The very next field must
  // be "@d": from "@Eword~@d12/A(x)~" the reference passed on is "12/A".
  std::string field = std::string("@E") + word + "~";
  size_t at = markup.find(field);
  if (at == std::string::npos) return 0;
  size_t d = markup.find('@', at + field.size());
  if (d == std::string::npos || markup.compare(d, 2, "@d") != 0) return 0;
  size_t end = markup.find('~', d);
  if (end == std::string::npos) return -1;
  std::string ref = markup.substr(d + 2, end - d - 2);
  size_t paren = ref.find('(');
  if (paren != std::string::npos) ref.erase(paren);
  return xl_find_paragraf(list, ref.c_str(), wait, abort);
}
