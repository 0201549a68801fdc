// Printing reached as the program reaches it: a law-text window and a
// title-index window under X printed through M_nyomtat and the print
// forwarders, the window's caption in the document's title, the cursor put
// back, a picture window printing nothing, and a missing prolog reported as
// a failure; the status line names the file printed to, or says that the
// printing failed. Relies on a toolkit frame on the test display, an engine
// started on a fixture installation and the list-window helpers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "common/appdirs.h"
#include "common/apptext.h"
#include "common/szotar.h"
#include "common/funcreg.h"
#include "engine/platform/xl_appservices.h"
#include "engine/xl_access.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "tests/support/files.h"
#include "tests/support/tempdir.h"
#include "tests/toolkit/gui_support.h"
#include "tests/views/listwin_gui_env.h"
#include "tests/views/textwin_gui_env.h"
#include "views/forward.h"
#include "toolkit/options.h"
#include "toolkit/statusline.h"
#include "views/print.h"
#include "views/printset.h"

namespace {

using lwenv::pump_until;

class TmpServices : public XlHeadlessServices {
 public:
  const char* gettmpdir() override { return dir.c_str(); }
  std::string dir;
};

// The program directory's printing files (the PostScript prolog, the
// footnote icon) in `src`, and the printer settings every case prints with:
// footnotes on, the font at 100 per cent.
void printing_sources(const xttest::TempDir& src) {
  std::snprintf(srcdir, sizeof srcdir, "%s", src.slashed().c_str());
  ASSERT_TRUE(xttest::write_file(src / "prolog.ps",
                                 xttest::file_text(std::string(XT_SOURCE_DIR) + "/resources/prolog.ps")));
  ASSERT_TRUE(xttest::write_file(src / "modify.bmp", xtfix::make_bmp(4, 4, 3)));
  std::snprintf(FuncReg.icons[3], sizeof FuncReg.icons[3], "modify.bmp");
  SetGlobalPrinterSettings("tester", 0, 0, 1, 1, 1, 1, 0, 0, 1, 20, 20, 20, 30, 0, 100);
  InitPrinting();
}

xtfix::Database law_db() {
  return lwenv::one_law({"@A1~Első fejezet", "@M3~A győző fűrésze"}, "a nyomtatásról");
}

TEST(PrintWindow, LawTextAndTitleIndexThroughTheWindows) {
  // Declared first: the windows and texts are closed while they still stand.
  xttest::TempDir tmp("xtprintwin_"), src("xtprintwinsrc_");
  TmpServices services;
  lwenv::TextGui env;
  if (!env.up({/*focus=*/false, /*face=*/nullptr}) || !env.install(law_db())) return;

  services.dir = tmp.slashed();
  ScopedService<XlAppServices> use_services(xl_app_services, services);
  ASSERT_TRUE(xttest::write_file(src / "clock1.bmp", xtfix::make_bmp(8, 8, 2)));
  ASSERT_NO_FATAL_FAILURE(printing_sources(src));
  const std::string out = tmp / "tavorin.ps";
  // The status line tells where printing to a file went.
  if (!FirstWin->statusexists) CreateStatusLine(FirstWin, 2, "statusbar");
  ASSERT_NE(nullptr, FirstWin->w[FW_STATUS0]);

  if (!env.open_index({0})) return;
  const int cim = env.cim, text = env.texts[0];
  const int textid = 6300;
  CreateListWindow(textid, text, (char*)"Nyomtatott t\xf6rv\xe9ny", lwenv::owner, nullptr, 4);
  tagListWinData* w = get_child(textid);
  ASSERT_NE(nullptr, w);
  ASSERT_TRUE(pump_until([&] { return w->active != 0; }));
  int titleid = lwenv::open_title_window(cim, "C\xedmek");
  ASSERT_GE(titleid, 0);

  struct Case {
    const char* what;
    int id;
    const char* marker;   // a call the document must hold
    const char* caption;  // a piece of the caption
  } cases[] = {
      {"law text", textid, "false para\n", "rv"},
      {"title index", titleid, "\nfalse cimrow\n", "mek"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(out.c_str());
    MySetCursor(0);
    EXPECT_EQ(0, M_nyomtat(c.id, 1, 1, -1, -1, 1));
    std::string ps = xttest::file_text(out);
    EXPECT_EQ(0u, ps.find("%!PS-Adobe-3.0\n"));
    size_t title = ps.find("%%Title: ");
    ASSERT_NE(std::string::npos, title);
    EXPECT_NE(std::string::npos, ps.substr(title, ps.find('\n', title) - title).find(c.caption)) << ps.substr(title, 80);
    EXPECT_NE(std::string::npos, ps.find(c.marker));
    EXPECT_EQ(0, GetLastCursor());
    EXPECT_EQ(" Nyomtat\xe1s \xe1llom\xe1nyba: " + out, xttest::label_of(FirstWin->w[FW_STATUS0]));
  }
  // The forwarders print too (and answer -2 whatever happened).
  std::remove(out.c_str());
  EXPECT_EQ(-2, st_jogszab_nyomtat(textid, 1, 1, 0, -1, -1, 1, 0));
  EXPECT_NE(std::string::npos, xttest::file_text(out).find("endpg\n%%EOF\n"));

  // A prolog that is not there fails the printing.
  ASSERT_EQ(0, std::remove((src / "prolog.ps").c_str()));
  EXPECT_EQ(1, M_nyomtat(textid, 1, 1, -1, -1, 1));
  EXPECT_EQ(1, M_nyomtat(titleid, 1, 1, -1, -1, 1));
  EXPECT_EQ(0, GetLastCursor());
  EXPECT_EQ(" A nyomtat\xe1s sikertelen: " + out, xttest::label_of(FirstWin->w[FW_STATUS0]));
  // A temporary directory with a UTF-8 name (a UTF-8 installation): the
  // status line shows the path's letters, not its bytes.
  ASSERT_TRUE(xttest::write_file(src / "prolog.ps",
                                 xttest::file_text(std::string(XT_SOURCE_DIR) + "/resources/prolog.ps")));
  const std::string utf8dir = tmp / "nyomtat\xc3\xa1s";
  ASSERT_EQ(0, mkdir(utf8dir.c_str(), 0700));
  services.dir = utf8dir + "/";
  EXPECT_EQ(0, M_nyomtat(textid, 1, 1, -1, -1, 1));
  EXPECT_EQ(" Nyomtat\xe1s \xe1llom\xe1nyba: " + tmp / "nyomtat\xe1s/tavorin.ps",
            xttest::label_of(FirstWin->w[FW_STATUS0]));
  services.dir = tmp.slashed();
  // A window id that no window has prints nothing.
  std::remove(out.c_str());
  EXPECT_EQ(0, M_nyomtat(6399, 1, 1, -1, -1, 1));
  EXPECT_EQ("", xttest::file_text(out));

  env.down();
  srcdir[0] = 0;
}

// Printing to a file says on the status line what became of the file, in
// the user's language through the program's own status-line texts: the
// file printed to; that the file could not be written when its name cannot
// be opened (an absolute name lies under the temporary directory, where its
// folders do not exist); that the printing failed when a directory stands
// where the file would go. No file and no temporary file is left by a
// failure.
TEST(PrintWindow, StatusLineSaysWhatBecameOfTheFileInTheUsersLanguage) {
  xttest::TempDir tmp("xtprintstatus_"), src("xtprintstatussrc_");
  TmpServices services;
  lwenv::TextGui env;
  if (!env.up({/*focus=*/false, /*face=*/nullptr}) || !env.install(law_db())) return;
  services.dir = tmp.slashed();
  ScopedService<XlAppServices> use_services(xl_app_services, services);
  ScopedService<StatusLineTexts> use_texts(statusline_texts, app_status_texts);
  ASSERT_NO_FATAL_FAILURE(printing_sources(src));
  if (!FirstWin->statusexists) CreateStatusLine(FirstWin, 2, "statusbar");
  ASSERT_NE(nullptr, FirstWin->w[FW_STATUS0]);
  if (!env.open_index({0})) return;
  const int textid = 6302;
  CreateListWindow(textid, env.texts[0], (char*)"Nyomtatott t\xf6rv\xe9ny", lwenv::owner, nullptr, 4);
  tagListWinData* w = get_child(textid);
  ASSERT_NE(nullptr, w);
  ASSERT_TRUE(pump_until([&] { return w->active != 0; }));
  ASSERT_EQ(0, mkdir((tmp / "mappa.ps").c_str(), 0700));

  struct Case {
    const char* what;
    const char* name;  // the print settings' file name
    int result;
    const char* status[3];  // Hungarian, English, German; %s the path
  } cases[] = {
      {"a file that can be written", "tavorin.ps", 0,
       {"Nyomtatás állományba: %s", "Printed to the file: %s", "In die Datei gedruckt: %s"}},
      {"an absolute name whose folders are not there", "/nincs/ilyen/tavorin.ps", 1,
       {"A nyomtatási állomány nem írható: %s", "The print file cannot be written: %s",
        "Die Druckdatei kann nicht geschrieben werden: %s"}},
      {"a directory where the file would go", "mappa.ps", 1,
       {"A nyomtatás sikertelen: %s", "Printing failed: %s", "Drucken fehlgeschlagen: %s"}},
  };
  char saved[sizeof printfilename];
  std::snprintf(saved, sizeof saved, "%s", printfilename);
  const int saved_mode = PrintMode;
  PrintMode = 0;
  for (const Case& c : cases) {
    for (int language : {0, 1, 2}) {
      SCOPED_TRACE(std::string(c.what) + ", language " + std::to_string(language));
      opciorendszer_language = language;
      std::snprintf(printfilename, sizeof printfilename, "%s", c.name);
      PrintFileName = printfilename;
      const std::string path = tmp.slashed() + c.name;
      std::remove((tmp / "tavorin.ps").c_str());
      EXPECT_EQ(c.result, M_nyomtat(textid, 1, 1, -1, -1, 1));
      char status[1024], shown[1024];
      std::snprintf(status, sizeof status, c.status[language], path.c_str());
      apptext_display(status, shown, sizeof shown);
      EXPECT_EQ(std::string(" ") + shown, xttest::label_of(FirstWin->w[FW_STATUS0]));
      EXPECT_EQ(c.result == 0, xttest::file_text(tmp / "tavorin.ps").find("%%EOF") != std::string::npos);
      // Nothing but the printed file and the directory in the way is left.
      std::set<std::string> left;
      for (const auto& e : std::filesystem::directory_iterator(tmp.slashed()))
        left.insert(e.path().filename().string());
      std::set<std::string> kept = {"mappa.ps"};
      if (c.result == 0) kept.insert("tavorin.ps");
      EXPECT_EQ(left, kept);
    }
  }
  opciorendszer_language = 0;
  std::snprintf(printfilename, sizeof printfilename, "%s", saved);
  PrintFileName = printfilename;
  PrintMode = saved_mode;
  env.down();
  srcdir[0] = 0;
}

// A picture of the installation that printing draws (a title index's clock,
// a law text's changed-paragraph mark) missing ends the printing with a
// failure that names the picture, in the user's language: not the output
// file, which is not the trouble. No file is left.
TEST(PrintWindow, AMissingPictureIsNamedWhenPrintingFails) {
  xttest::TempDir tmp("xtprintpic_"), src("xtprintpicsrc_");
  TmpServices services;
  lwenv::TextGui env;
  if (!env.up({/*focus=*/false, /*face=*/nullptr}) || !env.install(law_db())) return;
  services.dir = tmp.slashed();
  ScopedService<XlAppServices> use_services(xl_app_services, services);
  ScopedService<StatusLineTexts> use_texts(statusline_texts, app_status_texts);
  ASSERT_NO_FATAL_FAILURE(printing_sources(src));
  if (!FirstWin->statusexists) CreateStatusLine(FirstWin, 2, "statusbar");
  ASSERT_NE(nullptr, FirstWin->w[FW_STATUS0]);
  if (!env.open_index({0})) return;
  const int textid = 6303;
  CreateListWindow(textid, env.texts[0], (char*)"Nyomtatott t\xf6rv\xe9ny", lwenv::owner, nullptr, 4);
  tagListWinData* w = get_child(textid);
  ASSERT_NE(nullptr, w);
  ASSERT_TRUE(pump_until([&] { return w->active != 0; }));
  int titleid = lwenv::open_title_window(env.cim, "C\xedmek");
  ASSERT_GE(titleid, 0);
  ASSERT_EQ(0, std::remove((src / "modify.bmp").c_str()));
  const char* formats[3] = {"A nyomtatás sikertelen: a(z) %s kép hiányzik vagy hibás.",
                            "Printing failed: the picture %s is missing or damaged.",
                            "Drucken fehlgeschlagen: Das Bild %s fehlt oder ist fehlerhaft."};
  const struct {
    const char* what;
    int id;
    const char* picture;
  } cases[] = {{"title index", titleid, "clock1.bmp"}, {"law text", textid, "modify.bmp"}};
  char saved[sizeof printfilename];
  std::snprintf(saved, sizeof saved, "%s", printfilename);
  const int saved_mode = PrintMode;
  PrintMode = 0;
  std::snprintf(printfilename, sizeof printfilename, "tavorin.ps");
  PrintFileName = printfilename;
  for (const auto& c : cases) {
    for (int language : {0, 1, 2}) {
      SCOPED_TRACE(std::string(c.what) + ", language " + std::to_string(language));
      opciorendszer_language = language;
      EXPECT_EQ(1, M_nyomtat(c.id, 1, 1, -1, -1, 1));
      char status[1024], shown[1024];
      std::snprintf(status, sizeof status, formats[language], (src / c.picture).c_str());
      apptext_display(status, shown, sizeof shown);
      EXPECT_EQ(std::string(" ") + shown, xttest::label_of(FirstWin->w[FW_STATUS0]));
      EXPECT_FALSE(std::filesystem::exists(tmp / "tavorin.ps"));
    }
  }
  opciorendszer_language = 0;
  std::snprintf(printfilename, sizeof printfilename, "%s", saved);
  PrintFileName = printfilename;
  PrintMode = saved_mode;
  env.down();
  srcdir[0] = 0;
}

// The sizes ghostscript shows the printed words of `ps` at, word by word
// ("word size" per line); empty when gs cannot be run.
std::string shown_sizes(const std::string& ps, const std::string& dir) {
  const std::string txt = dir + "sizes.txt";
  std::remove(txt.c_str());
  if (std::system(("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=txtwrite -dTextFormat=0 -sOutputFile='" + txt +
                   "' '" + ps + "' >/dev/null 2>&1").c_str()) != 0)
    return "";
  // <span ... size="5.0000"> then one <char ... c="x"/> per letter.
  std::string xml = xttest::file_text(txt), out;
  for (size_t at = xml.find("<span "); at != std::string::npos; at = xml.find("<span ", at + 1)) {
    size_t sz = xml.find("size=\"", at), end = xml.find("</span>", at);
    if (sz == std::string::npos || end == std::string::npos) break;
    std::string word;
    for (size_t c = xml.find(" c=\"", at); c != std::string::npos && c < end; c = xml.find(" c=\"", c + 1))
      word += xml[c + 4];
    out += word + " " + std::to_string(std::atoi(xml.c_str() + sz + 6)) + "\n";
  }
  return out;
}

TEST(PrintWindow, FootnotesUnderAParagraphPrintReadably) {
  if (std::system("command -v gs >/dev/null 2>&1") != 0) GTEST_SKIP() << "ghostscript (gs) is not installed";
  xttest::TempDir tmp("xtprintfn_"), src("xtprintfnsrc_");
  TmpServices services;
  lwenv::TextGui env;
  if (!env.up({/*focus=*/false, /*face=*/nullptr}) ||
      !env.install(lwenv::one_law({"@M3~Bekezdes labjegyzettel@Blabjegyzetszoveg~ itt"}, "a labjegyzetekrol")))
    return;
  services.dir = tmp.slashed();
  ScopedService<XlAppServices> use_services(xl_app_services, services);
  ASSERT_NO_FATAL_FAILURE(printing_sources(src));
  if (!env.open_index({0})) return;
  const int textid = 6301;
  CreateListWindow(textid, env.texts[0], (char*)"L\xe1\x62jegyzetes", lwenv::owner, nullptr, 4);
  tagListWinData* w = get_child(textid);
  ASSERT_NE(nullptr, w);
  ASSERT_TRUE(pump_until([&] { return w->active != 0; }));
  const std::string out = tmp / "tavorin.ps";
  std::remove(out.c_str());
  ASSERT_EQ(0, M_nyomtat(textid, 1, 1, -1, -1, 1));
  std::string sizes = shown_sizes(out, tmp.slashed());
  // The size on the line that shows `word`; 0 when no line shows it.
  auto size_of = [&](const std::string& word) {
    size_t at = sizes.find(word);
    if (at == std::string::npos) return 0;
    size_t eol = sizes.find('\n', at);
    return std::atoi(sizes.c_str() + sizes.rfind(' ', eol) + 1);
  };
  int body_pt = size_of("Bekezdes"), note_pt = size_of("labjegyzetszoveg");
  EXPECT_EQ(9, body_pt) << sizes;
  // A footnote is smaller than the text it explains, but still readable.
  EXPECT_GE(note_pt, 8) << sizes;
  EXPECT_LT(note_pt, body_pt) << sizes;
  env.down();
  srcdir[0] = 0;
}

}  // namespace
