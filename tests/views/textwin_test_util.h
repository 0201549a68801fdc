// Test support for the text-window tests: a fixture database of plain
// paragraphs opened in the engine, and a text-window record over it without
// a display (fixed-width stand-in font, no margin icons), with the owner's
// notifications recorded. Header-only; relies on the fixture writer, the
// engine's start-up and opener, and the text windows.
#ifndef XT_TESTS_VIEWS_TEXTWIN_TEST_UTIL_H
#define XT_TESTS_VIEWS_TEXTWIN_TEST_UTIL_H

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/xl_access.h"
#include "tests/support/textenv.h"
#include "views/layout.h"
#include "views/listwin.h"
#include "views/metrics.h"
#include "views/textdraw.h"
#include "views/textwin.h"

namespace twtest {

// Notifications the window sent, in order.
inline std::vector<std::pair<unsigned, unsigned long>>& messages() {
  static std::vector<std::pair<unsigned, unsigned long>> m;
  return m;
}
// The {paragraph, character} of the last 1034.
inline long& click_para() { static long v = -1; return v; }
inline long& click_char() { static long v = -1; return v; }

inline long owner(unsigned msg, unsigned, unsigned long lparam) {
  messages().push_back({msg, lparam});
  if (msg == 1034 && lparam) {
    const int* p = reinterpret_cast<const int*>(lparam);  // two ints, as the owner reads them
    click_para() = p[0];
    click_char() = p[1];
  }
  return 0;
}

// A document of the given paragraph markups in database 1, closed by a
// closing-line paragraph (the engine shows a short last paragraph as one).
inline xtfix::Database text_database(const std::vector<std::string>& paras) {
  xtfix::Database db;
  db.number = 1;
  db.name = "Teszt";
  db.short_name = "T";
  xtfix::Document d;
  d.file_name = xtfix::make_file_name(2001, 'T', 1, "TV");
  d.title = "Szoveg";
  for (const std::string& p : paras) d.paragraphs.push_back(xtfix::Paragraph{p});
  d.paragraphs.push_back(xtfix::Paragraph{"@N%~"});
  db.documents.push_back(d);
  return db;
}

// `n` left-aligned paragraphs; paragraph i has 3 + (i % 7) * 4 words "wNNN".
inline std::vector<std::string> plain_paras(int n, const char* lead = "@M1~") {
  std::vector<std::string> v;
  for (int i = 0; i < n; i++) {
    std::string s = lead;
    int words = 3 + (i % 7) * 4;
    for (int k = 0; k < words; k++) {
      char wbuf[16];
      snprintf(wbuf, sizeof wbuf, "w%03d", (i * 31 + k) % 1000);
      if (k) s += ' ';
      s += wbuf;
    }
    v.push_back(s);
  }
  return v;
}

// A law-text window record without a display over document 0.
class TextWin {
 public:
  TextWin(const std::vector<std::string>& paras, int width, int height, int kind = HK_JOGSZAB)
      : env(xtenv::one_db(text_database(paras))), metrics(8) {
    messages().clear();
    if (!env.ok) return;
    slot = env.open(0, 0);
    if (slot < 0) return;
    jogwin_metrics = &metrics;
    w = &ListWinArr[7];
    memset(w, 0, sizeof *w);
    memset(jogwin_data(w), 0, sizeof(tagJogWinData));
    w->winindex = 7;
    w->handle = 4007;
    w->mt = slot;
    w->kind = kind;
    w->width = (unsigned short)width;
    w->height = (unsigned short)height;
    w->zoom = 100;
    strcpy(w->fontname, "times");
    w->ownerproc = owner;
    w->unobscured = 1;
    w->firstexpose = 1;
    w->rowhead = -1;
    w->caretrow = -1;
    long n = kind == HK_LBJ ? 1 : xl_text_paracount(slot);
    w->count = n < 0 ? 0 : (int)n;
    jogwin_Init(w);
    jogwin_forget_para();
    ok = true;
  }
  ~TextWin() {
    if (w) jogwin_Destroy(w);
    if (w) w->winindex = -1;
    jogwin_metrics = nullptr;
    jogwin_forget_para();
    if (slot >= 0) xl_list_close(slot);
  }
  TextWin(const TextWin&) = delete;
  TextWin& operator=(const TextWin&) = delete;

  tagJogWinData* jd() { return jogwin_data(w); }
  tagSorKezdet* rows() { return jd()->view.rows; }
  void redraw() { jogwin_ReDraw(w, 0, 0, 0, 0, 1); }
  // Paragraph and row number of the first visible row, and its top.
  std::pair<int, int> top() {
    int y;
    int r = TopRow(w, &y);
    return r < 0 ? std::make_pair(-1, -1) : std::make_pair(rows()[r].para, rows()[r].rowno);
  }
  int count_of(unsigned msg) const {
    int n = 0;
    for (auto& m : messages()) n += m.first == msg;
    return n;
  }
  unsigned long last_of(unsigned msg) const {
    unsigned long v = (unsigned long)-1;
    for (auto& m : messages())
      if (m.first == msg) v = m.second;
    return v;
  }

  xtenv::TextEnv env;
  FixedMetrics metrics;
  int slot = -1;
  tagListWinData* w = nullptr;
  bool ok = false;
};

}  // namespace twtest

#endif
