// Dialogs: row providers of the owner-drawn lists and the database rows.
#include "dialogs/rowprov.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

#include "common/apptext.h"
#include "common/funcreg.h"
#include "common/szotar.h"
#include "engine/xl_catalog.h"
#include "engine/xl_codepage.h"
#include "search/xl_lists.h"
#include "search/xl_szotar.h"
#include "search/xl_topiclist.h"
#include "search/xl_tszo.h"

int dtlist[DTLIST_MAX] = {-1};
int dtlist_count = 0;

int dbaseopensepa[] = {130, -1};
int topicloadsepa[] = {145, -1};
int szotarsepa[] = {98, -1};
int jogtersepa[] = {-1};
int tszosepa[] = {-1};
int kozlonysepa[] = {-1};
int keresfulltextsepa[] = {-1};
int bookmarksepa[] = {32, 100, -1};

namespace {

// Copies at most `limit` bytes of text into out (limit + 1 bytes).
void cut(char* out, const char* text, size_t limit) {
  size_t n = text ? strnlen(text, limit) : 0;
  if (n) memcpy(out, text, n);
  out[n] = 0;
}

// The translated form of a UTF-8 or CWI-2 user text, cut to limit bytes.
void translated(char* out, const char* text, size_t limit) {
  char cwi[512];
  apptext_cwi(text, cwi, sizeof cwi);
  cut(out, szotar_fgv(cwi), limit);
}

// A wide text as CWI-2, cut to limit bytes.
void wide_to_cwi(char* out, const wchar_t* wide, size_t limit) {
  size_t n = wcsnlen(wide, 255);
  std::vector<int> code(n + 1);
  for (size_t i = 0; i < n; i++) code[i] = (int)wide[i];
  code[n] = 0;
  std::vector<char> ansi(n + 1);
  xl_convert_unicode2ansi(code.data(), ansi.data(), 0);
  xl_convert_ansi2cwi(ansi.data());
  cut(out, ansi.data(), limit);
}

// Dictionary word k (narrow, else wide) as CWI-2; count gets its
// occurrences. Empty when the word cannot be read.
void dictionary_word(long k, char* out, size_t limit, long* count) {
  xl_szotarstru rec;
  memset(&rec, 0, sizeof rec);
  out[0] = 0;
  if (count) *count = -1;
  if (k < 0 || xl_szotar_data(k, &rec) != 0) return;
  rec.text[sizeof rec.text - 1] = 0;
  rec.wtext[255] = 0;
  if (rec.text[0]) {
    char ansi[sizeof rec.text];
    memcpy(ansi, rec.text, sizeof ansi);
    xl_convert_ansi2cwi(ansi);
    cut(out, ansi, limit);
  } else {
    wide_to_cwi(out, rec.wtext, limit);
  }
  if (count) *count = rec.count;
}

bool is_heading(int code) { return code < 0 && code >= -4; }

// Heading text of a group code, before translation (UTF-8 or CWI-2).
const char* heading_text(int code, char* buf, size_t size) {
  switch (code) {
    case -4: return "Saját adatbázisok";
    case -3: return "Verdanis:";
    case -2: return "Kodrix Plusz adatbázisok";
    default:
      cut(buf, FuncReg.title, std::min(size - 1, sizeof FuncReg.title - 1));
      return xl_convert_ansi2cwi(buf);
  }
}

}  // namespace

int create_dbase_list() {
  int n = xl_dbasestr_open();
  int count = 0;
  for (int k = 0; k < n && count < DTLIST_MAX - 1; k++) {
    char text[256];
    int code = -1;
    xl_dbasestr_str(k, text, sizeof text, &code);
    dtlist[count++] = code;
  }
  xl_dbasestr_close();
  dtlist[count] = -1;
  dtlist_count = count;
  return count;
}

const char* dbaseopen_rowtext(long n) { return dbaseopenfgv(n)[0]; }

char** dbaseopenfgv(long n) {
  static char name[80], date[80];
  static char* cols[] = {name, date};
  name[0] = date[0] = 0;
  if (n < 0 || n >= dtlist_count || n >= DTLIST_MAX) return cols;
  int code = dtlist[n];
  if (is_heading(code)) {
    char buf[1024];
    translated(name, heading_text(code, buf, sizeof buf), 63);
    return cols;
  }
  // Under a heading other than Verdanis the names are indented; the state
  // comes from the rows above, so it does not depend on what was drawn.
  bool indent = false;
  for (long k = 0; k < n; k++)
    if (is_heading(dtlist[k]) && dtlist[k] != -3) indent = true;
  char text[64];
  cut(text, szotar_fgv(xl_dbase_name(code)), 63);
  if (indent) {
    name[0] = '\t';
    cut(name + 1, text, 63);
  } else {
    cut(name, text, 63);
  }
  int datedt = code;
  if (indent && xl_dbase_dt2no(code) == 11) datedt = xl_dbase_no2dt(1);
  char raw[32] = "";
  if (datedt >= 0) xl_dbase_date(datedt, raw);
  raw[sizeof raw - 1] = 0;
  cut(date, szotar_fgv(raw), 63);
  return cols;
}

char** topicloadfgv(long n) {
  static char name[64], description[64];
  static char* cols[] = {name, description};
  name[0] = description[0] = 0;
  topicstru rec;
  if (n < 0 || n > 0x7fffffffL || xl_topic_data((int)n, &rec) != 0) return cols;
  rec.title[sizeof rec.title - 1] = 0;
  rec.date[sizeof rec.date - 1] = 0;
  cut(name, szotar_fgv(rec.title), 63);
  cut(description, szotar_fgv(rec.date), 63);
  return cols;
}

char** szotarfgv(long n) {
  static char word[64], count[32];
  static char* cols[] = {word, count};
  long occurrences = -1;
  dictionary_word(n, word, 63, &occurrences);
  count[0] = 0;
  if (word[0] || occurrences >= 0) snprintf(count, sizeof count, "%ld", occurrences);
  return cols;
}

char** jogterfgv(long n) {
  static char text[128];
  static char* cols[] = {text};
  dictionary_word(n, text, 127, nullptr);
  return cols;
}

char** kibocsatofgv(long n) {
  static char text[128];
  static char* cols[] = {text};
  text[0] = 0;
  if (n >= 0 && n < XL_LISTMAX) xl_jogter_str((int)n, text, sizeof text);
  text[sizeof text - 1] = 0;
  return cols;
}

char** kozlonyfgv(long n) {
  static char text[128];
  static char* cols[] = {text};
  text[0] = 0;
  if (n >= 0 && n < XL_LISTMAX) xl_kiadvanyszam_str((int)n, text, sizeof text);
  text[sizeof text - 1] = 0;
  return cols;
}

char** tszofgv(long n) {
  static char text[512];
  static char* cols[] = {text};
  text[0] = 0;
  if (n >= 0 && xl_tszo_get(n, text, sizeof text) != 0) text[0] = 0;
  text[sizeof text - 1] = 0;
  return cols;
}
