// Tests of activating centre lines, on the sample installation with the
// engine started here and the window calls, launchers and message box
// recorded: each line type reaches its target (a heading opens, a title
// index or topic opens in a title-index window, a text in a law-text
// window, another centre in a centre window, the document lines start the
// program of their kind with the fetched file, a program of the program
// directory starts through an argument vector, a mail line the mail
// program); a line whose target is missing says so.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/cmdhandlers.h"
#include "app/linkfollow_lists.h"
#include "common/messages.h"
#include "app/winproc_center.h"
#include "engine/xl_access.h"
#include "common/appdirs.h"
#include "engine/xl_centre.h"
#include "engine/xl_lookup.h"
#include "engine/xl_open.h"
#include "engine/xl_timestate.h"
#include "toolkit/extprog.h"
#include "toolkit/stubs.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "tests/app/app_doubles.h"
#include "tests/app/engwin_test_util.h"
#include "tests/fixture/fixture_centre.h"
#include "tests/support/files.h"

namespace {

using ewtest::Env;
using ewtest::rec;

// What the recorders saw: one line per call.
std::vector<std::string>& calls() {
  static std::vector<std::string> v;
  return v;
}
std::string g_dir;  // where fetched files are made

// Every fetch, start, box and move noted as one line; fetched files are
// made in g_dir, "missing.doc" is not in the store.
class LinePrograms : public apptest::Programs {
 public:
  int fetch(int, const char* name, char* path) override {
    calls().push_back(std::string("fetch ") + name);
    if (std::string(name) == "missing.doc") return -1;
    // A temporary name as the picture store gives it.
    snprintf(path, 4097, "%s%s.$$$", g_dir.c_str(), name);
    xttest::write_file(path, "x");
    return 0;
  }
  int start_excel(const char* f) override { return calls().push_back(std::string("excel ") + f), 1; }
  int start_ww(const char* f, int r) override {
    return calls().push_back(std::string("ww ") + f + " " + std::to_string(r)), 1;
  }
  int start_ppt(const char* f) override { return calls().push_back(std::string("ppt ") + f), 1; }
  int start_browser(const char* f, const char*, const char* title, int) override {
    return calls().push_back(std::string("browser ") + f + " | " + title), 1;
  }
  int shell_exec(const char* f, int) override {
    return calls().push_back(std::string("shell ") + f), 1;
  }
  int kelmominta(const char*) override { return 1; }
  int run_exe(const char* c) override { return calls().push_back(std::string("exe ") + c), 0; }
  int send_mail(const char* a, const char*, const char*) override {
    return calls().push_back(std::string("mail ") + a), 1;
  }
};
class LineBoxes : public apptest::Boxes {
 public:
  int box(const char*, const char* text, int) override {
    return calls().push_back(std::string("box ") + text), 10;
  }
};
class LineWindows : public apptest::Windows {
 public:
  void gotoline(int h, long l) override {
    calls().push_back("goto " + std::to_string(h) + " " + std::to_string(l));
  }
};

class CentreLines : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(env_.ok());
    g_dir = env_.root() + "kuka/";
    dt_ = xl_dbase_no2dt(1);
    // The name of a text of database 1, for the text line.
    int ti = xl_cimmut_open(dt_, 0);
    ASSERT_GE(ti, 0);
    char name[64] = "";
    xl_cimmut_textname(ti, 0, name);
    xl_cimmut_close(ti);
    text_ = name;
    ASSERT_FALSE(text_.empty());
    std::string err;
    ASSERT_TRUE(xtfix::write_centre_file(env_.root() + "db/01/01other.mn1",
                                         {"1 FEJLEC # Masik kozpont"}, &err))
        << err;
  }
  // Opens a centre window over the lines; its handle.
  int centre(const std::vector<std::string>& lines) {
    std::string file = env_.root() + "centre.mn1", err;
    if (!xtfix::write_centre_file(file, lines, &err)) return -1;
    int slot = xl_center_openfile(dt_, 4, file.c_str(), "Kozpont");
    if (slot < 0) return -1;
    int h = mt_to_handle(slot, HK_CENTER);
    return EngineCreateCenterWindow(dt_, slot, h, "test") == h ? h : -1;
  }
  // Windows of a kind that exist.
  static int windows(int kind) {
    int n = 0;
    for (auto& [h, w] : rec().windows) n += w.kind == kind;
    return n;
  }

  Env env_;
  int dt_ = -1;
  std::string text_;
  LineWindows windows_;
  LineBoxes boxes_;
  LinePrograms programs_;
  ScopedService<CmdWindows> use_windows_{cmd_windows, windows_};
  ScopedService<AppBoxes> use_boxes_{app_boxes, boxes_};
  ScopedService<OutsidePrograms> use_programs_{outside_programs, programs_};
};

TEST_F(CentreLines, EveryLineTypeReachesItsTarget) {
  std::string tv = text_;
  int h = centre({
      "1 FEJLEC # Fejezet",
      "1.1 CIMMUTATO 1, 01cimmut.mn1 # Címmutató",
      "1.2 SZOVEG 1, " + tv + " # Szöveg",
      "1.3 EXCEL 1, tabla.xls # Táblázat",
      "1.4 WORD 1, level.doc # Levél",
      "1.5 WWW 1, http://example.invalid/ # Honlap",
      "1.6 WWW 1, lap.htm # Helyi lap",
      "1.7 POWERPOINT 1, bemutato.ppt # Bemutató",
      "1.8 PROGRAM kalkulator # Kalkulátor",
      "1.9 MAIL , posta@example.invalid # Levélcím",
      "1.10 CENTER 1, 01other.mn1 # Másik",
      "1.11 PDF 1, irat.pdf # Irat",
      "1.12 HELP 1, sugo.hlp # Súgó",
      "1.13 WORD 1, missing.doc # Hiányzó",
      "1.14 PROGRAM ../kalkulator # Kívülről",
  });
  ASSERT_GT(h, 0);
  int slot = handle_to_mt(h);
  const std::string prog = getprogdir();
  // The page's title as the centre list shows it (indented by its level).
  const std::string title6 = xl_center_str(slot, 6);
  ASSERT_NE(title6.find("Helyi lap"), std::string::npos);
  struct Case {
    long row;
    int kind;  // a window of this kind comes about (0: none)
    std::vector<std::string> want;
  } cases[] = {
      {1, HK_CIMMUTATO, {}},
      {2, HK_JOGSZAB, {}},
      {3, 0, {"fetch tabla.xls", "excel " + g_dir + "tabla.xls.$$$"}},
      {4, 0, {"fetch level.doc", "ww " + g_dir + "level.doc.$$$ 1"}},
      {5, 0, {"browser http://example.invalid/ | http://example.invalid/"}},
      {6, 0, {"fetch lap.htm", "browser " + g_dir + "lap.htm.htm | " + title6}},
      {7, 0, {"fetch bemutato.ppt", "ppt " + g_dir + "bemutato.ppt.$$$"}},
      {8, 0, {"exe \"" + prog + "kalkulator\""}},
      {9, 0, {"mail posta@example.invalid"}},
      {10, HK_CENTER, {}},
      {11, 0, {"fetch irat.pdf", "shell " + g_dir + "irat.pdf.pdf"}},
      {12, 0, {}},
      {13, 0, {"fetch missing.doc", "box Ez az anyag nem elérhető."}},
      {14, 0, {"box Ez az anyag nem elérhető."}},
  };
  // The heading is open: every line shows. Its row closes and opens it.
  ASSERT_EQ(xl_center_paracount(slot), 15);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    calls().clear();
    int before = c.kind ? windows(c.kind) : 0;
    EXPECT_EQ(fgv_center(WM_LST_OPENROW, (unsigned)h, (unsigned long)c.row), 1);
    std::vector<std::string> got;
    for (const std::string& s : calls())
      if (s.rfind("goto ", 0) != 0) got.push_back(s);
    EXPECT_EQ(got, c.want);
    if (c.kind) {
      EXPECT_EQ(windows(c.kind), before + 1);
    }
  }
  // The text line's window is the text of the line.
  bool text_open = false;
  for (auto& [wh, w] : rec().windows)
    if (w.kind == HK_JOGSZAB) text_open = std::string(xl_text_textname(w.slot)) == tv;
  EXPECT_TRUE(text_open);
  // The renamed web page and PDF are there under their new names.
  struct stat st;
  EXPECT_EQ(stat((g_dir + "lap.htm.htm").c_str(), &st), 0);
  EXPECT_EQ(stat((g_dir + "irat.pdf.pdf").c_str(), &st), 0);

  // The heading row collapses its lines, and opens them again.
  calls().clear();
  EXPECT_EQ(fgv_center(WM_LST_OPENROW, (unsigned)h, 0), 1);
  EXPECT_EQ(xl_center_paracount(slot), 1);
  EXPECT_EQ(fgv_center(WM_LST_OPENROW, (unsigned)h, 0), 1);
  EXPECT_EQ(xl_center_paracount(slot), 15);
}

// A title-index line whose database is not installed opens nothing and says
// that no more windows can be opened (the engine's one answer for it).
TEST_F(CentreLines, TitleIndexOfAMissingDatabaseSaysSo) {
  int h = centre({"1 CIMMUTATO 77, 77cimmut.mn1 # Nincs"});
  ASSERT_GT(h, 0);
  int lists = Env::lists();
  calls().clear();
  EXPECT_EQ(fgv_center(WM_LST_OPENROW, (unsigned)h, 0), 0);
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].rfind("box Több ablak", 0), 0u) << calls()[0];
  EXPECT_EQ(windows(HK_CIMMUTATO), 0);
  EXPECT_EQ(Env::lists(), lists);
}

}  // namespace
