// Time-state dates and legal-area lookup of the online update's database
// writer (see makedbase_dates.h). Uses the engine's day-number conversions
// and Roman month numbers; the legal-area list is read with plain stdio from
// a path in the engine's DOS form (converted by the platform layer).
#include "engine/dbtext/makedbase_dates.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "engine/platform/xl_io.h"
#include "engine/dbtext/xl_dates.h"

namespace {

const unsigned kNiceDay = XL_DAY_NICE;
const unsigned kEuDay = XL_DAY_EU;
const unsigned kIndefDay = XL_DAY_INDEFINITE;
const unsigned kEuAccession = XL_DAY_EU_AFTER;

enum Label { kGazette, kIndefinite, kUpToNice, kFromNice, kUpToEu, kFromEu };

// Labels in CWI-2, rows Hungarian, English, German.
const char* const kLabels[3][6] = {
    {"k\x94zl\x94ny\xA0llapot", "hat\xA0rozatlan", "Nizz\xA0ig",
     "Nizz\xA0t\xA2l", "EU-csatlakoz\xA0sig", "EU-csatlakoz\xA0st\xA2l"},
    {"Gazette status", "indefinite", "Up to Treaty of Nice",
     "From Treaty of Nice", "Up to EU membership", "From EU membership"},
    {"Gesetzblattzustand", "unbestimmt", "Bis Vertrag von Nizza",
     "Ab Vertrag von Nizza", "Bis EU-Mitgliedschaft", "Ab EU-Mitgliedschaft"}};

// "%d.%s.%d." of a day: year, Roman month, day.
void date_text(unsigned daynumber, char* out, size_t size) {
  int y, m, d;
  xl_WordToDate(daynumber, &y, &m, &d);
  snprintf(out, size, "%d.%s.%d.", y, xl_MonthNum(m), d);
}

// Twice the day's place in the order, so the EU marker can sit at 21,670.5.
long day_rank(unsigned day) {
  // Doubling keeps the half step in whole numbers: day 21,670 ranks 43,340, the marker 43,341 and
  // day 21,671 ranks 43,342.
  return day == kEuDay ? 2L * kEuAccession + 1 : 2L * (long)day;
}

const int kMaxCodes = 1024;
const int kCodeSlot = 5;
// Filled by xl_makedbase_init_jogter and freed by xl_makedbase_close_jogter. A code's position
// here is the index the lookups return, so the order of the list must be kept.
char* g_jogter = nullptr;  // kMaxCodes slots of kCodeSlot bytes
int g_jogter_count = 0;

// Legal-area code of a file name: the extension and one character (the
// fourth of the base name when it is a letter other than X, else '0').
void filename_code(const char* filename, char* code, size_t size) {
  code[0] = 0;
  if (!filename) return;
  const char* base = filename;
  for (const char* p = filename; *p; p++)
    if (*p == '/' || *p == '\\') base = p + 1;
  const char* dot = strrchr(base, '.');
  const char* ext = dot ? dot + 1 : base + strlen(base);
  size_t baselen = dot ? (size_t)(dot - base) : strlen(base);
  char fourth = '0';
  char c4 = baselen >= 4 ? (char)toupper((unsigned char)base[3]) : 0;
  // The letter test runs on the upper-case copy, so case does not matter: "abcd1.hun" gives
  // "HUND", while "abc.hun" and "abcx.hun" give "HUN0".
  if (c4 >= 'A' && c4 <= 'Z' && c4 != 'X')
    fourth = base[3];
  snprintf(code, size, "%s%c", ext, fourth);
  for (char* p = code; *p; p++) *p = (char)toupper((unsigned char)*p);
}

}  // namespace

// The two days are added one after the other, from first. If only one place is left and both are
// new, from is stored and counted before -1 is returned for to.
int xl_makedbase_elteszdate(unsigned short* list, int* count, int capacity,
                            unsigned from, unsigned to) {
  if (!list || !count) return -1;
  if (from == to && to != XL_DAY_TOGAZETTE) return 0;
  if (from == XL_DAY_NODATE_BEFORE && to == XL_DAY_NODATE) return 0;
  if (from == XL_DAY_OPEN || to == XL_DAY_OPEN) return 0;
  unsigned days[2] = {from & 0xFFFF, to & 0xFFFF};
  for (unsigned day : days) {
    int n = *count < 0 ? 0 : *count;
    bool present = false;
    for (int i = 0; i < n && !present; i++) present = list[i] == day;
    if (present) continue;
    // Checked after the duplicate test, so a full list still accepts a day it already holds.
    if (n >= capacity) return -1;
    list[n] = (unsigned short)day;
    *count = n + 1;
  }
  return 0;
}

int xl_makedbase_cmpint(const void* a, const void* b) {
  unsigned x = *(const unsigned short*)a;
  unsigned y = *(const unsigned short*)b;
  if (x == y) return 0;
  // The special days have high numbers and would sort last by value, so they are placed ahead
  // before the ranks are compared.
  if (x == XL_DAY_TOGAZETTE) return -1;
  if (y == XL_DAY_TOGAZETTE) return 1;
  if (x == XL_DAY_NODATE_BEFORE) return -1;
  if (y == XL_DAY_NODATE_BEFORE) return 1;
  long rx = day_rank(x), ry = day_rank(y);
  return rx < ry ? -1 : rx > ry ? 1 : 0;
}

int xl_makedbase_keverdate(unsigned short* list, int count) {
  if (list && count > 1)
    qsort(list, (size_t)count, sizeof(unsigned short), xl_makedbase_cmpint);
  return 0;
}

// The first form that fits is written: gazette status, then the EU wording, then the general
// wording. The hex columns keep the raw from and to, while a plain end date is shown as the day
// before to: 100 to 200 prints 64 c8 and the dates of days 100 and 199.
int xl_makedbase_kiveszdate(int dbtype, int dbno, unsigned from, unsigned to,
                            char* out, unsigned gazetteday, int language) {
  if (!out) return 0;
  if (language < 1 || language > 3) language = 1;
  const char* const* label = kLabels[language - 1];
  const size_t n = XL_KIVESZDATE_LEN;
  char a[32], b[32];
  if (from == XL_DAY_TOGAZETTE) {
    date_text(gazetteday, a, sizeof a);
    bool eu = dbtype >= 128 || dbno == 16;
    int y = 0;
    xl_WordToDate(gazetteday, &y, nullptr, nullptr);
    // A year of 0 drops the bracketed date in the EU wording; the general wording prints it
    // regardless.
    if (eu && y == 0)
      snprintf(out, n, " %x %x %s\r\n", from, to, label[kGazette]);
    else
      snprintf(out, n, " %x %x %s (%s)\r\n", from, to, label[kGazette], a);
    return 0;
  }
  // Each side is chosen on its own here, so a start label can meet an end label: in English, Nice
  // day to EU day reads "From Treaty of Nice - Up to EU membership".
  if (dbtype >= 128 || dbno == 16) {
    const char* ftext = a;
    if (from == kNiceDay) ftext = label[kFromNice];
    else if (from == kEuDay) ftext = label[kFromEu];
    else if (from == kIndefDay) ftext = label[kIndefinite];
    else if (from == XL_DAY_NODATE_BEFORE) ftext = "";
    else date_text(from, a, sizeof a);
    const char* ttext = b;
    if (to == XL_DAY_NODATE) ttext = "";
    else if (to == kNiceDay) ttext = label[kUpToNice];
    else if (to == kEuDay) ttext = label[kUpToEu];
    else if (to == kIndefDay) ttext = label[kIndefinite];
    else date_text(to - 1, b, sizeof b);
    snprintf(out, n, " %x %x %s - %s\r\n", from, to, ftext, ttext);
    return 0;
  }
  // Order matters in this chain: when both ends are special days, the first test that fits decides
  // the line, and a Nice day at either end comes before an EU day.
  if (from == XL_DAY_NODATE_BEFORE) {
    if (to == XL_DAY_NODATE) {
      snprintf(out, n, " %x %x -\r\n", from, to);
    } else {
      date_text(to - 1, b, sizeof b);
      snprintf(out, n, " %x %x - %s\r\n", from, to, b);
    }
  } else if (to == kNiceDay) {
    date_text(from, a, sizeof a);
    snprintf(out, n, " %x %x %s - %s\r\n", from, to, a, label[kUpToNice]);
  } else if (from == kNiceDay) {
    snprintf(out, n, " %x %x %s -\r\n", from, to, label[kFromNice]);
  } else if (to == kEuDay) {
    date_text(from, a, sizeof a);
    snprintf(out, n, " %x %x %s - %s\r\n", from, to, a, label[kIndefinite]);
  } else if (from == kEuDay) {
    snprintf(out, n, " %x %x %s -\r\n", from, to, label[kIndefinite]);
  } else if (to == XL_DAY_NODATE) {
    date_text(from, a, sizeof a);
    snprintf(out, n, " %x %x %s -\r\n", from, to, a);
  } else {
    date_text(from, a, sizeof a);
    date_text(to - 1, b, sizeof b);
    snprintf(out, n, " %x %x %s - %s\r\n", from, to, a, b);
  }
  return 0;
}

int xl_makedbase_init_jogter(const char* path) {
  // Releasing first lets a second load replace the list and start counting from 0 again.
  xl_makedbase_close_jogter(nullptr);
  // Plain stdio: a missing list is an ordinary answer here, not a question
  // for the user.
  char unixpath[IO_NAMELEN + 1];
  FILE* f = path ? fopen(dosptounix(path, unixpath), "r") : nullptr;
  if (!f) return -21;
  g_jogter = (char*)calloc(kMaxCodes, kCodeSlot);
  if (!g_jogter) {
    fclose(f);
    return -17;
  }
  char line[256];
  int result = 0;
  while (g_jogter_count < kMaxCodes && fgets(line, sizeof line, f)) {
    size_t len = strlen(line);
    if (len > 0 && line[len - 1] != '\n' && !feof(f)) {
      // Longer than a list line may be: keep its start, skip the rest.
      int c;
      while ((c = fgetc(f)) != EOF && c != '\n') {}
    }
    line[strcspn(line, "\r\n")] = 0;
    // Skipped lines take no index, so comments may be added to the list without moving the codes.
    if (line[0] == 0 || line[0] == '#' || line[0] == ';') continue;
    // The text before the first blank is passed over. Only a space counts as that blank, though
    // tabs are accepted between the later words.
    char* blank = strchr(line, ' ');
    if (!blank) {
      result = -11;
      break;
    }
    char word[256] = "", next[2] = "";
    const char* p = blank + 1;
    while (*p == ' ' || *p == '\t') p++;
    size_t w = strcspn(p, " \t");
    memcpy(word, p, w);
    word[w] = 0;
    p += w;
    while (*p == ' ' || *p == '\t') p++;
    next[0] = *p;
    // The word and one character, cut to the four-character slot.
    char* slot = g_jogter + g_jogter_count * kCodeSlot;
    size_t k = 0;
    // A line "1 HUN abc" gives the word HUN and the character a, stored as "HUNA", the form
    // filename_code builds. A word of four or more characters fills the slot alone.
    for (const char* q = word; *q && k < kCodeSlot - 1; q++) slot[k++] = *q;
    if (next[0] && k < kCodeSlot - 1) slot[k++] = next[0];
    slot[k] = 0;
    for (char* q = slot; *q; q++) *q = (char)toupper((unsigned char)*q);
    g_jogter_count++;
  }
  fclose(f);
  if (result != 0) xl_makedbase_close_jogter(nullptr);
  return result;
}

int xl_makedbase_close_jogter(const char*) {
  free(g_jogter);
  g_jogter = nullptr;
  g_jogter_count = 0;
  return 0;
}

int xl_makedbase_search_jogter(const char* filename) {
  char code[64];
  filename_code(filename, code, sizeof code);
  if (!g_jogter || code[0] == 0) return -1;
  // The first match wins when a code is listed twice. Slots hold at most four characters, so a
  // name whose extension is longer than three never matches.
  for (int i = 0; i < g_jogter_count; i++)
    if (strcmp(g_jogter + i * kCodeSlot, code) == 0) return i;
  return -1;
}

int xl_makedbase_filename_to_no(const char* filename) {
  int i = xl_makedbase_search_jogter(filename);
  // With three codes the listed positions are 0 to 2 and an unlisted name gives 4; the value 3 is
  // never returned.
  return i >= 0 ? i : g_jogter_count + 1;
}
