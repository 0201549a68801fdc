// Search and topics: in-text word matching (see xl_hitmatch.h). Relies on
// the engine state and catalogue, the search-type switch, the code-page
// conversions and the shared wildcard matcher.
#include "search/xl_hitmatch.h"

#include <string.h>

#include <string>
#include <vector>

#include "engine/platform/xl_io.h"
#include "engine/platform/xl_mem.h"
#include "engine/xl_catalog.h"
#include "engine/xl_codepage.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"
#include "search/xl_wordcommon.h"

// Compiles search words and topic entries into patterns and finds the stretch of a text that a
// pattern covers. The setters store words or a topic in the list record, then call xl_list_word,
// which rebuilds the global tables kerexpbuf and idxexpbuf; these are shared by all lists and hold
// the last rebuild only. xl_find_strstr is a cheap test on a pattern's literal start and on the
// text level, while xl_rfind_step splits pattern and text into words and compares them by mode.
// The step reports its result in the globals loc1 and loc2, so they must be read before the next
// step.
static_assert((int)XL_HITWORDLEN == (int)XL_SEARCHWORDLEN, "search word length");

rfindstru kerexpbuf[3];
int keresszam;
rfindstru idxexpbuf[6];
int indexszam;
// Start and one-past-end of the last match, both null after a failed step. They point into the
// caller's text and are valid only as long as it is.
char* loc1;
char* loc2;
long rfinddb;

namespace {

// CWI-2 lower and upper forms of the Hungarian accented letters.
const unsigned char kLower[9] = {0xA0, 0x82, 0xA1, 0xA2, 0x94, 0x93, 0xA3, 0x81, 0x96};
const unsigned char kUpper[9] = {0x8F, 0x90, 0x8D, 0x95, 0x99, 0xA7, 0x97, 0x9A, 0x98};
// Their places in the alphabet: á é í ó ö ő ú ü ű.
const unsigned char kPlace[9] = {98, 103, 108, 115, 116, 117, 124, 125, 126};

// The index returned serves kLower, kUpper and kPlace alike, so the three tables must keep the
// same order.
int accented(unsigned char c) {
  for (int i = 0; i < 9; i++)
    if (kLower[i] == c || kUpper[i] == c) return i;
  return -1;
}

bool is_letter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || accented(c) >= 0;
}

// Digits and '/' belong to words, so "12/A" is one word and not two.
bool text_char(unsigned char c) { return is_letter(c) || (c >= '0' && c <= '9') || c == '/' || c == 0x15; }
bool wild(unsigned char c) { return c == '*' || c == '+' || c == '?'; }
bool pattern_char(unsigned char c) { return text_char(c) || wild(c); }

unsigned char lower(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return (unsigned char)(c + 32);
  int a = accented(c);
  return a >= 0 ? kLower[a] : c;
}

// One word of a text: its bounds and its lower-cased form without a leading
// and a trailing "/".
struct TextWord {
  char* start;
  char* end;
  long number;   // value of rfinddb for this word
  std::string low;
};

// Splits the text into numbered words and leaves rfinddb at their count. The bounds keep an outer
// slash while the compared form loses one at each end: "/ab/" is marked whole but compared as
// "ab". A lone "/" still takes a number, with an empty form, and so counts in word distances.
std::vector<TextWord> scan_text(char* text) {
  std::vector<TextWord> out;
  rfinddb = 0;
  unsigned char* p = (unsigned char*)text;
  while (*p) {
    while (*p && !text_char(*p)) p++;
    if (!*p) break;
    unsigned char* s = p;
    while (*p && text_char(*p)) p++;
    TextWord w;
    w.start = (char*)s;
    w.end = (char*)p;
    w.number = rfinddb++;
    unsigned char* a = s;
    unsigned char* b = p;
    if (a < b && *a == '/') a++;
    if (a < b && b[-1] == '/') b--;
    for (unsigned char* q = a; q < b; q++) w.low.push_back((char)lower(*q));
    out.push_back(std::move(w));
  }
  return out;
}

std::vector<std::string> pattern_words(const char* pattern) {
  std::vector<std::string> out;
  const unsigned char* p = (const unsigned char*)pattern;
  while (*p) {
    while (*p && !pattern_char(*p)) p++;
    if (!*p) break;
    std::string w;
    while (*p && pattern_char(*p)) w.push_back((char)lower(*p++));
    out.push_back(w);
  }
  return out;
}

bool word_matches(const std::string& pat, const TextWord& w) {
  return lumindex3_x_reg(pat.c_str(), w.low.c_str()) != 0;
}

// First text word at or after `from` that matches pattern word pw; -1 none.
long find_from(const std::vector<TextWord>& tw, const std::string& pw, long from) {
  for (long i = from; i < (long)tw.size(); i++)
    if (word_matches(pw, tw[(size_t)i])) return i;
  return -1;
}

int set_stretch(char* a, char* b) {
  loc1 = a;
  loc2 = b;
  return 1;
}

}  // namespace

int xl_rfind_uprmabc(int c) {
  unsigned char b = (unsigned char)c;
  if (b >= 'a' && b <= 'z') return b - 32;
  for (int i = 0; i < 9; i++)
    if (kLower[i] == b) return kUpper[i];
  return b;
}

char* mabcreg(char* text) {
  if (!text) return text;
  for (unsigned char* p = (unsigned char*)text; *p; p++) *p = (unsigned char)xl_rfind_uprmabc(*p);
  return text;
}

// Replaces each letter in place by its rank, ignoring case, so that plain byte comparison sorts
// accented letters after their base letter: 'a' gives 97, 'á' 98, 'b' 99. Apply it once per text,
// since 98 is also the code of 'b' and a second run would turn it into 99.
char* mabcidx(char* text) {
  if (!text) return text;
  static const unsigned char kLatin[26] = {97,  99,  100, 101, 102, 104, 105, 106, 107,
                                           109, 110, 111, 112, 113, 114, 118, 119, 120,
                                           121, 122, 123, 127, 128, 129, 130, 131};
  for (unsigned char* p = (unsigned char*)text; *p; p++) {
    unsigned char c = *p;
    int a = accented(c);
    if (c >= 'a' && c <= 'z')
      *p = kLatin[c - 'a'];
    else if (c >= 'A' && c <= 'Z')
      *p = kLatin[c - 'A'];
    else if (a >= 0)
      *p = kPlace[a];
    else if (c < 32 || c > 126)
      *p = 1;
  }
  return text;
}

// Extracts the upper-cased literal start of a pattern, stopping at the first wildcard or other
// non-word character: "*ab?c d" gives "AB". out needs room for 81 bytes; null words give an empty
// result.
int xl_turboword(const char* words, char* out) {
  const unsigned char* p = (const unsigned char*)(words ? words : "");
  while (*p == ' ' || wild(*p)) p++;
  int n = 0;
  while (*p && n < 80 && text_char(*p)) out[n++] = (char)xl_rfind_uprmabc(*p++);
  out[n] = 0;
  return n;
}

int xl_rfind_compile(const char* words, rfindstru* pat, int level, int mode, int distance,
                     int option) {
  memset(pat, 0, sizeof *pat);
  hl_strncpy(pat->pattern, words ? words : "", 80);
  pat->pattern[80] = 0;
  // In mode 4 any one word is enough, so the first word must not be required by the quick test. A
  // single blank stands in, as it does for a pattern without a literal start.
  if (xl_turboword(pat->pattern, pat->quick) == 0 || mode == 4) strcpy(pat->quick, " ");
  pat->level = level;
  pat->mode = (unsigned char)mode;
  pat->distance = (unsigned char)distance;
  pat->option = (unsigned char)option;
  return 0;
}

// Tests for the quick text anywhere, even inside a word. The level starts at 2 and drops to 0
// after "@A1" or to 1 after "@A2" to "@A9"; in database 15 any '@' sets 0. A hit counts when the
// pattern's level is at least that of the text: a level 1 pattern is accepted after "@A3", a level
// 0 pattern is not.
int xl_find_strstr(int list, const char* text, rfindstru* pat) {
  if (!text || !pat) return 0;
  liststru* l = xl_list_rec(list);
  bool db15 = l && xl_dbase_dt2no(l->dbase) == 15;
  size_t n = strlen(pat->quick);
  if (n == 0) return 0;
  int level = 2;
  for (const unsigned char* p = (const unsigned char*)text; *p; p++) {
    if (pat->level != 2 && *p == '@') {
      if (db15)
        level = 0;
      else if (p[1] == 'A' && p[2] >= '1' && p[2] <= '9')
        level = p[2] == '1' ? 0 : 1;
    }
    size_t k = 0;
    while (k < n && p[k] && xl_rfind_uprmabc(p[k]) == (unsigned char)pat->quick[k]) k++;
    if (k == n && pat->level >= level) return 1;
  }
  return 0;
}

int xl_rfind_step(char* text, rfindstru* pat) {
  loc1 = loc2 = nullptr;
  if (!text || !pat) return 0;
  std::vector<std::string> pw = pattern_words(pat->pattern);
  if (pw.empty()) return 0;
  std::vector<TextWord> tw = scan_text(text);
  switch (pat->mode) {
    case 1: {
      // A failed attempt starts again just after its first word, so a
      // phrase that begins inside a longer run of its own first word is
      // still found.
      for (long s = find_from(tw, pw[0], 0); s >= 0; s = find_from(tw, pw[0], s + 1)) {
        size_t k = 1;
        while (k < pw.size() && s + (long)k < (long)tw.size() && word_matches(pw[k], tw[(size_t)s + k])) k++;
        if (k == pw.size()) return set_stretch(tw[(size_t)s].start, tw[(size_t)s + k - 1].end);
      }
      return 0;
    }
    case 2: {
      long prev = find_from(tw, pw[0], 0);
      if (prev < 0) return 0;
      long first = prev;
      for (size_t k = 1; k < pw.size(); k++) {
        long at = find_from(tw, pw[k], prev + 1);
        // The distance is the number of words allowed in between: with distance 2 and the previous
        // word at 4, the next may stand at 7 at the latest. Each word is taken at its first place
        // after the previous one.
        if (at < 0 || at > prev + pat->distance + 1) return 0;
        prev = at;
      }
      return set_stretch(tw[(size_t)first].start, tw[(size_t)prev].end);
    }
    case 3:
      if (pat->option == 0) {
        char* a = nullptr;
        char* b = nullptr;
        // Every word is searched from the start of the text, so order does not matter and a
        // repeated pattern word may match the same text word twice. The stretch runs from the
        // earliest start to the latest end.
        for (const std::string& w : pw) {
          long at = find_from(tw, w, 0);
          if (at < 0) return 0;
          if (!a || tw[(size_t)at].start < a) a = tw[(size_t)at].start;
          if (!b || tw[(size_t)at].end > b) b = tw[(size_t)at].end;
        }
        return set_stretch(a, b);
      }
      if (pat->option == 1) {
        long prev = -1, first = -1;
        for (const std::string& w : pw) {
          long at = find_from(tw, w, prev + 1);
          if (at < 0) return 0;
          if (first < 0) first = at;
          prev = at;
        }
        return set_stretch(tw[(size_t)first].start, tw[(size_t)prev].end);
      }
      // Any other option takes any word.
      [[fallthrough]];
    case 4:
      // The order of the pattern decides, not that of the text: "b a" on the text "a b" marks "b".
      for (const std::string& w : pw) {
        long at = find_from(tw, w, 0);
        if (at >= 0) return set_stretch(tw[(size_t)at].start, tw[(size_t)at].end);
      }
      return 0;
    default:
      return 0;
  }
}

namespace {

// Wide text to CWI-2, at most 80 bytes.
void wide_to_cwi(const wchar_t* w, char* out) {
  int buf[XL_TOPIC_WIDE];
  int n = 0;
  while (w && w[n] && n < XL_TOPIC_WIDE - 1) {
    buf[n] = (int)w[n];
    n++;
  }
  buf[n] = 0;
  char ansi[XL_TOPIC_WIDE];
  xl_convert_unicode2ansi(buf, ansi, 0);
  xl_convert_ansi2cwi(ansi);
  hl_strncpy(out, ansi, 80);
  out[80] = 0;
}

}  // namespace

int xl_list_word(wchar_t (*words)[XL_SEARCHWORDLEN], beallitstru* topic) {
  keresszam = 0;
  indexszam = 0;
  char text[81];
  // With the switch on, all words of an entry must occur, in any order; with it off they must
  // follow each other as a phrase.
  int mode = xl_switch[XL_SW_SEARCHTYPE] ? 3 : 1;
  for (int k = 0; words && k < 3; k++) {
    // Empty slots leave no gap: words in slots 0 and 2 become patterns 0 and 1.
    if (!words[k][0]) continue;
    wchar_t w[XL_SEARCHWORDLEN];
    wcsncpy(w, words[k], XL_SEARCHWORDLEN - 1);
    w[XL_SEARCHWORDLEN - 1] = 0;
    wide_to_cwi(w, text);
    xl_rfind_compile(text, &kerexpbuf[keresszam++], 2, mode, 0, 0);
  }
  if (topic) {
    // The record is packed, so its members are read by name, never through
    // pointers that would be misaligned.
    for (int kind = 0; kind < 3; kind++) {
      int count = kind == 0 ? topic->teljesszam : kind == 1 ? topic->alcimszam : topic->focimszam;
      if (count > XL_TOPIC_GROUPS) count = XL_TOPIC_GROUPS;
      // The three kinds share the six places of idxexpbuf and fill them in this order, so the
      // limit is on their total.
      for (int g = 0; g < count && indexszam < 6; g++) {
        wchar_t w[XL_TOPIC_WIDE];
        memcpy(w, kind == 0 ? topic->teljes[g] : kind == 1 ? topic->alcim[g] : topic->focim[g], sizeof w);
        w[XL_TOPIC_WIDE - 1] = 0;
        if (!w[0]) continue;
        wide_to_cwi(w, text);
        if (kind == 0)
          xl_rfind_compile(text, &idxexpbuf[indexszam++], 2, topic->teljesmode[g], topic->teljesdist[g],
                           topic->teljesopt[g]);
        else if (kind == 1)
          xl_rfind_compile(text, &idxexpbuf[indexszam++], 1, topic->alcimmode[g], topic->alcimdist[g],
                           topic->alcimopt[g]);
        else
          xl_rfind_compile(text, &idxexpbuf[indexszam++], 0, 3, 0, 0);
      }
    }
  }
  return keresszam + indexszam;
}

int xl_find_setword(int list, wchar_t (*words)[XL_SEARCHWORDLEN]) {
  liststru* l = xl_list_rec(list);
  if (!l) return -1;
  // A caller may pass the list's own array to rebuild the patterns only; copying it onto itself
  // would be an overlapping wcsncpy.
  if (words != l->searchword) {
    for (int k = 0; k < 3; k++) {
      if (words)
        wcsncpy(l->searchword[k], words[k], XL_SEARCHWORDLEN - 1);
      else
        l->searchword[k][0] = 0;
      l->searchword[k][XL_SEARCHWORDLEN - 1] = 0;
    }
  }
  xl_list_word(l->searchword, l->topic);
  return 0;
}

int xl_find_clearword(int list) {
  liststru* l = xl_list_rec(list);
  if (!l) return -1;
  for (int k = 0; k < 3; k++) l->searchword[k][0] = 0;
  // The record stays allocated and keeps its other settings; with the counts at 0 its entries are
  // no longer compiled.
  if (l->topic) l->topic->teljesszam = l->topic->alcimszam = l->topic->focimszam = 0;
  xl_list_word(l->searchword, l->topic);
  return 0;
}

int xl_find_settopic(int list, const beallitstru* topic) {
  liststru* l = xl_list_rec(list);
  if (!l) return -1;
  if (!topic) {
    io_free(l->topic);
    l->topic = nullptr;
  } else if (topic != l->topic) {
    // The list owns its copy and reuses the block on later calls. If allocation fails, the pattern
    // tables stay as they were.
    if (!l->topic) l->topic = (beallitstru*)io_malloc(sizeof(beallitstru));
    if (!l->topic) return -1;
    memcpy(l->topic, topic, sizeof(beallitstru));
  }
  xl_list_word(l->searchword, l->topic);
  return 0;
}

int xl_find_gettopic(int list, beallitstru* out) {
  liststru* l = xl_list_rec(list);
  if (!l || !out) return -1;
  if (l->topic) {
    if (out != l->topic) memcpy(out, l->topic, sizeof(beallitstru));
  } else {
    // A list without a topic also returns 0, with a zeroed record whose evtol slots are -1;
    // xl_find_istopic shows whether entries exist.
    memset(out, 0, sizeof *out);
    for (int k = 0; k < XL_TOPIC_YEARS; k++) out->evtol[k] = -1;
  }
  return 0;
}

int xl_find_istopic(int list) {
  liststru* l = xl_list_rec(list);
  if (!l) return -1;
  if (!l->topic) return 0;
  // Sums the stored counts, which include empty entries and are not capped, so the result can
  // exceed indexszam.
  return l->topic->teljesszam + l->topic->alcimszam + l->topic->focimszam;
}

int xl_find_issearchword(int list) {
  liststru* l = xl_list_rec(list);
  if (!l) return -1;
  int n = 0;
  for (int k = 0; k < 3; k++)
    if (l->searchword[k][0]) n++;
  return n;
}
