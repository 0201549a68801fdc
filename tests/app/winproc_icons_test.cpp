// Tests of the margin icons of a law text that do not follow a link list,
// clicked through the law-text window's procedure on a fixture of several
// databases holding texts of the same name (translations, versions, the
// justification), with the window calls, dialogs, outside programs and
// message boxes recorded: the target text opens with its caller tag or an
// open window of it is activated, a missing target shows the engine's
// message only where the icon reports it, the EU site opens at the
// configured address, and the dialogs run with their templates.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/engresult.h"
#include "common/inifile.h"
#include "app/linkfollow.h"
#include "app/winproc.h"
#include "app/winproc_icons.h"
#include "dialogs/infodlg.h"
#include "dialogs/keyworddlg.h"
#include "dialogs/noticedlg.h"
#include "engine/xl_catalog.h"
#include "engine/xl_state.h"
#include "engine/xl_timestate.h"
#include "online/online_client.h"
#include "online/update.h"
#include "tests/app/app_doubles.h"
#include "tests/app/engwin_test_util.h"
#include "tests/fixture/fixture_links.h"
#include "tests/support/box_function.h"
#include "tests/support/files.h"
#include "tests/support/textenv.h"

namespace {

using ewtest::rec;

struct Recorded {
  std::vector<std::string> dialogs;  // "<template> <id>"
  std::vector<std::string> boxes;
};
Recorded& got() {
  static Recorded r;
  return r;
}

// Dialogs are noted as "<template> <id>" and end with OK; boxes go with
// the engine-result boxes, in order.
class IconBoxes : public apptest::Boxes {
 public:
  int run_dialog(const char* name, WndProcFn, int id) override {
    got().dialogs.push_back(std::string(name) + " " + std::to_string(id));
    return 1;
  }
  int box(const char*, const char* text, int) override {
    got().boxes.push_back(text);
    return 10;
  }
};
int rec_engbox(int, const char*, const char* text, int) {
  got().boxes.push_back(text);
  return 10;
}

// Databases by catalogue order: 1, 4, 14, 50, 51, 53, 70 (online).
enum { kDb1, kDb4, kDb14, kDb50, kDb51, kDb53, kDb70 };

xtfix::Installation icons_installation() {
  xtfix::Installation inst;
  xtfix::Database one = xtfix::companion_db(1, {"A10T0001.TV", "A10T0002.TV"});
  // A text with a picture paragraph (1) after a plain one (0).
  xtfix::Document pic;
  pic.file_name = "A10T0005.TV";
  pic.title = "Rajzos ";
  pic.extra = "kivonat 5";
  pic.kind = 1;
  pic.paragraphs = {{"@0e0~Szöveg"}, {"@0e1~@Prajz.wmf~"}};
  one.documents.push_back(pic);
  inst.databases.push_back(one);
  inst.databases.push_back(xtfix::companion_db(4, {"A10T0001.TV"}));
  inst.databases.push_back(xtfix::companion_db(14, {"A10T0001.TV"}));
  inst.databases.push_back(xtfix::companion_db(50, {"A10T0001.TV", "A10T0002.TV"}));
  inst.databases.push_back(xtfix::companion_db(51, {"A10T0001.TV", "A10T0003.TV"}));
  inst.databases.push_back(xtfix::companion_db(53, {"A10T0001.TV"}));
  // An online database whose text's picture is in the local store.
  xtfix::Database online = xtfix::companion_db(70, {});
  online.online = true;
  xtfix::Document opic;
  opic.file_name = "A10T0006.TV";
  opic.title = "Online rajzos ";
  opic.extra = "kivonat 6";
  opic.kind = 1;
  opic.paragraphs = {{"@0f0~Szöveg"}, {"@0f1~@Pabra1.bmp~"}};
  online.documents.push_back(opic);
  online.pictures.push_back({"abra1.bml", "BMkep"});
  inst.databases.push_back(online);
  return inst;
}

const char kTextFailedMsg[] = "Szöveg megnyitása sikertelen!";

class Icons : public ::testing::Test {
 protected:
  void SetUp() override {
    got() = Recorded();
    programs_ = apptest::Programs();
    env_ = std::make_unique<xtenv::TextEnv>(icons_installation());
    ASSERT_TRUE(env_->ok) << env_->error;
    ewtest::install_recorders();
    FuncReg.progtype = 100;
    box_ = std::make_unique<xttest::BoxFunction>(rec_engbox);
  }
  void TearDown() override {
    ewtest::fake_destroy_all();
    ewtest::remove_recorders();
    box_.reset();
    ini_clear();
    env_.reset();
  }

  // Document i of written database db in a law-text window, made active.
  int open_text(int db, int i) {
    int slot = env_->open(db, i);
    if (slot < 0) return -1;
    int h = mt_to_handle(slot, HK_JOGSZAB);
    if (EngineCreateJogszabWindow(slot, h, -1, "test", 1, 1, 1) < 0) return -1;
    rec().active = h;
    return h;
  }
  static long click(int h, unsigned index, int para = 0) {
    int pc[2] = {para, (int)index};
    return fgv_jogszab(WM_TXT_CLICK, (unsigned)h, (unsigned long)pc);
  }
  static int texts() {
    int n = 0;
    for (auto& [h, w] : rec().windows)
      if (w.kind == HK_JOGSZAB) n++;
    return n;
  }
  // Database number and text name shown in the active window.
  static std::string active_text() {
    int h = rec().active;
    if (h < 0) return "";
    int slot = handle_to_mt(h);
    return std::to_string(xl_dbase_no(slot)) + " " + xl_text_textname(slot);
  }

  std::unique_ptr<xtenv::TextEnv> env_;
  std::unique_ptr<xttest::BoxFunction> box_;
  apptest::Windows windows_;
  IconBoxes boxes_;
  apptest::Programs programs_;  // the picture store has nothing
  ScopedService<CmdWindows> use_windows_{cmd_windows, windows_};
  ScopedService<AppBoxes> use_boxes_{app_boxes, boxes_};
  ScopedService<OutsidePrograms> use_programs_{outside_programs, programs_};
};

struct OpenCase {
  const char* name;
  int db, doc;        // the text clicked
  unsigned index;
  const char* shown;  // "<number> <name>" active afterwards; null: no new window
  const char* tag;    // the new window's caller tag
  const char* box;    // the message shown, null: none
};

TEST_F(Icons, SameNameInAnotherDatabaseOpensWithItsTag) {
  const OpenCase cases[] = {
      {"justification from database 1", kDb1, 0, 0xFFF3, "4 A10T0001.TV",
       "WM_JOGSZAB_ENTER|INDOKOLAS", nullptr},
      {"justification missing: nothing, no message", kDb1, 1, 0xFFF3, nullptr, nullptr, nullptr},
      {"English of database 1 goes to 14 without 62", kDb1, 0, 0xFFF4, "14 A10T0001.TV",
       "WM_JOGSZAB_ENTER|ANGOLSZOVEG", nullptr},
      {"German of database 1: 13 is missing, quietly nothing", kDb1, 0, 0xFFF5, nullptr, nullptr,
       nullptr},
      {"Hungarian of database 1: no target database", kDb1, 0, 0xFFF6, nullptr, nullptr, nullptr},
      {"English of an EU text goes to 51", kDb50, 0, 0xFFF4, "51 A10T0001.TV",
       "WM_JOGSZAB_ENTER|ANGOLSZOVEG", nullptr},
      {"German of an EU text: 52 is missing, quietly nothing", kDb50, 0, 0xFFF5, nullptr, nullptr,
       nullptr},
      {"Hungarian version of an English text goes to 50", kDb51, 0, 0xFFF6, "50 A10T0001.TV",
       "WM_JOGSZAB_ENTER|MAGYARSZOVEG", nullptr},
      {"Hungarian version missing: the engine's message", kDb51, 1, 0xFFF6, nullptr, nullptr,
       kTextFailedMsg},
      {"Hungarian text of a translation in 53", kDb50, 0, 0xFFED, "53 A10T0001.TV",
       "WM_JOGSZAB_ENTER|MAGYARSZOVEG", nullptr},
      {"Hungarian text missing in 53: the engine's message", kDb50, 1, 0xFFED, nullptr, nullptr,
       kTextFailedMsg},
      {"Hungarian text of database 1 is its own: the open window", kDb1, 0, 0xFFED,
       "1 A10T0001.TV", nullptr, nullptr},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.name);
    got() = Recorded();
    programs_ = apptest::Programs();
    ewtest::fake_destroy_all();
    int h = open_text(c.db, c.doc);
    ASSERT_GE(h, 0);
    std::string before = active_text();
    EXPECT_EQ(1, click(h, c.index, 1));
    if (c.shown && c.tag) {
      EXPECT_EQ(2, texts());
      EXPECT_EQ(c.shown, active_text());
      EXPECT_STREQ(c.tag, engwin_tag(rec().active));
    } else {
      EXPECT_EQ(1, texts());
      if (c.shown) {
        EXPECT_EQ(c.shown, active_text());
      }
      EXPECT_EQ(h, rec().active);
    }
    if (c.box) {
      ASSERT_EQ(1u, got().boxes.size());
      EXPECT_EQ(c.box, got().boxes[0]);
    } else {
      EXPECT_TRUE(got().boxes.empty());
    }
  }
}

TEST_F(Icons, AnOpenTargetIsActivatedNotOpenedAgain) {
  int h = open_text(kDb51, 0);
  ASSERT_GE(h, 0);
  ASSERT_EQ(1, click(h, 0xFFF6));
  int hungarian = rec().active;
  ASSERT_NE(h, hungarian);
  rec().active = h;
  EXPECT_EQ(1, click(h, 0xFFF6));
  EXPECT_EQ(2, texts());
  EXPECT_EQ(hungarian, rec().active);
}

TEST_F(Icons, EuLawSiteOpensTheConfiguredAddress) {
  struct Case {
    const char* name;
    const char* setting;  // null: none stored
    int start_ok;
    const char* started;
    bool box;
  } cases[] = {
      {"default address", nullptr, 1, "browser " WINPROC_EULAW_DEFAULT, false},
      {"address from the settings", "http://eu.example/jog", 1, "browser http://eu.example/jog",
       false},
      {"an option-like setting falls back to the default", "-remote", 1,
       "browser " WINPROC_EULAW_DEFAULT, false},
      {"no browser: the message", nullptr, 0, "browser " WINPROC_EULAW_DEFAULT, true},
  };
  int h = open_text(kDb1, 0);
  ASSERT_GE(h, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    got() = Recorded();
    programs_ = apptest::Programs();
    programs_.started = c.start_ok;
    ini_clear();
    if (c.setting) WriteIniFile(WINPROC_EULAW_SECTION, WINPROC_EULAW_KEY, c.setting);
    EXPECT_EQ(1, click(h, 0xFFEC));
    ASSERT_EQ(1u, programs_.starts.size());
    EXPECT_EQ(c.started, programs_.starts[0]);
    if (c.box) {
      ASSERT_EQ(1u, got().boxes.size());
      EXPECT_EQ("A Web böngésző elindítása nem sikerült, a Tavorin Kodrix nem találta meg!",
                got().boxes[0]);
    } else {
      EXPECT_TRUE(got().boxes.empty());
    }
  }
}

TEST_F(Icons, DialogIconsRunTheirTemplates) {
  struct Case {
    const char* name;
    int db;
    unsigned index;
    const char* dialog;  // null: a box instead
  } cases[] = {
      {"CELEX number", kDb1, 0xFFE6, "CELEXNUMBER 1055"},
      {"sources of an EU text", kDb50, 0xFFFC, "EUFORRASMESSAGE 1044"},
      {"sources of another text: a box", kDb1, 0xFFFC, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    got() = Recorded();
    programs_ = apptest::Programs();
    ewtest::fake_destroy_all();
    int h = open_text(c.db, 0);
    ASSERT_GE(h, 0);
    EXPECT_EQ(1, click(h, c.index));
    if (c.dialog) {
      ASSERT_EQ(1u, got().dialogs.size());
      EXPECT_EQ(c.dialog, got().dialogs[0]);
      EXPECT_TRUE(got().boxes.empty());
    } else {
      EXPECT_TRUE(got().dialogs.empty());
      EXPECT_EQ(1u, got().boxes.size());
    }
  }
}

TEST_F(Icons, IconsWithNothingToShowDoNothing) {
  // Marks without an action, an online-picture click on a text that is not
  // online and has no picture paragraph, and an attachment click on a text
  // without an attached document.
  int h = open_text(kDb1, 0);
  ASSERT_GE(h, 0);
  for (unsigned index : {0xFFD9u, 0xFFDAu, 0xFFE3u, 0xFFE4u, 0xFFE9u, 0xFFF2u, 0xFFF7u, 0xFFE5u,
                         0xFFF8u, 0xFFFEu}) {
    SCOPED_TRACE(index);
    got() = Recorded();
    programs_ = apptest::Programs();
    EXPECT_EQ(1, click(h, index));
    EXPECT_EQ(1, texts());
    EXPECT_EQ(h, rec().active);
    EXPECT_TRUE(got().boxes.empty());
    EXPECT_TRUE(programs_.starts.empty());
    EXPECT_TRUE(got().dialogs.empty());
  }
}

TEST_F(Icons, DownloadWatchRedrawsTheActiveWindow) {
  int h = open_text(kDb1, 0);
  ASSERT_GE(h, 0);
  for (unsigned index : {0xFFD7u, 0xFFD8u}) {
    got() = Recorded();
    programs_ = apptest::Programs();
    windows_.repaints.clear();
    EXPECT_EQ(1, click(h, index));
    ASSERT_EQ(1u, windows_.repaints.size());
    EXPECT_EQ(std::make_pair(h, h), windows_.repaints[0]);
  }
}

TEST_F(Icons, MorvelaTextOpensWithItsTag) {
  // Database 1 names database 4 as its morvela database: the engine is
  // started again on the changed catalogue.
  xl_end();
  std::string ini = env_->w.root + "database.ini";
  ASSERT_EQ(0, xtinst::run("LC_ALL=C sed -i -e 's/^DATABASENO = 1\\r$/&\\nMORVELA = 4\\r/' '" +
                           ini + "'"));
  xl_constructor();
  std::string root = env_->w.root;
  ASSERT_EQ(0, xl_begin_ini(100, 166, 0, const_cast<char*>("database.ini"),
                            const_cast<char*>(root.c_str()), const_cast<char*>(root.c_str()), 0));
  int h = open_text(kDb1, 0);
  ASSERT_GE(h, 0);
  EXPECT_EQ(1, click(h, 0xFFFE));
  EXPECT_EQ(2, texts());
  EXPECT_EQ("4 A10T0001.TV", active_text());
  EXPECT_STREQ("WM_JOGSZAB_ENTER|MORVELA", engwin_tag(rec().active));

  // A text the morvela database lacks: nothing, no message.
  ewtest::fake_destroy_all();
  h = open_text(kDb1, 1);
  ASSERT_GE(h, 0);
  EXPECT_EQ(1, click(h, 0xFFFE));
  EXPECT_EQ(1, texts());
  EXPECT_EQ(h, rec().active);
  EXPECT_TRUE(got().boxes.empty());
}

TEST_F(Icons, KeywordsOfTheParagraphActivateTheTextAndRestoreTheFlag) {
  // The keyword command runs for the clicked window (here without a frame,
  // so its dialog is not made); the keyword flag is back on afterwards.
  int h = open_text(kDb1, 0);
  int other = open_text(kDb1, 1);
  ASSERT_GE(h, 0);
  ASSERT_GE(other, 0);
  ASSERT_EQ(other, rec().active);
  tszoflag = 1;
  EXPECT_EQ(1, click(h, 0xFFF0));
  EXPECT_EQ(h, rec().active);
  EXPECT_EQ(1, tszoflag);
  EXPECT_EQ(2, texts());
}

// A text whose list carries an attached document (as the opener leaves it:
// the unpacked copy in the write directory and the attachment's name).
std::string attach_document(int h, const char* bytes) {
  liststru* l = xl_list_rec(handle_to_mt(h));
  snprintf(l->attachsuffix, sizeof l->attachsuffix, "LEVEL.DOC");
  snprintf(l->src[XL_SRC_ATTACH], XL_PATHMAX, "%s12345678.$$$", WRITEPATH);
  std::string path = std::string(WRITEPATH) + "12345678.$$$";
  if (bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    if (f) {
      fputs(bytes, f);
      fclose(f);
    }
  }
  return path;
}

TEST_F(Icons, AttachedDocumentGoesToTheWordProcessorAsAnOwnCopy) {
  struct Case {
    const char* name;
    const char* bytes;  // the unpacked attachment, null: missing
    int start_ok;
    bool started, box;
  } cases[] = {
      {"started", "dokumentum", 1, true, false},
      {"no word processor: the message", "dokumentum", 0, true, true},
      {"the unpacked copy is missing: nothing started", nullptr, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    got() = Recorded();
    programs_ = apptest::Programs();
    programs_.started = c.start_ok;
    ewtest::fake_destroy_all();
    int h = open_text(kDb1, 0);
    ASSERT_GE(h, 0);
    std::string source = attach_document(h, c.bytes);
    EXPECT_EQ(1, click(h, 0xFFF8));
    if (!c.started) {
      EXPECT_TRUE(programs_.starts.empty());
    } else {
      ASSERT_EQ(1u, programs_.starts.size());
      std::string s = programs_.starts[0];
      ASSERT_EQ(0u, s.rfind("word0 ", 0)) << s;
      std::string copy = s.substr(6);
      EXPECT_EQ(std::string(xl_dbase_tmpdir()), copy.substr(0, copy.rfind('/') + 1));
      EXPECT_EQ(".doc", copy.substr(copy.size() - 4));
      EXPECT_NE(source, copy);
      EXPECT_EQ(c.bytes, xttest::file_text(copy));
      EXPECT_EQ(c.bytes, xttest::file_text(source));  // the engine's copy stays
      remove(copy.c_str());
    }
    if (c.box) {
      ASSERT_EQ(1u, got().boxes.size());
      EXPECT_EQ("A WinWord elindítása nem sikerült!", got().boxes[0]);
    } else {
      EXPECT_TRUE(got().boxes.empty());
    }
    remove(source.c_str());
  }
}

TEST_F(Icons, PictureParagraphGetsAPictureWindow) {
  int h = open_text(kDb1, 2);
  ASSERT_GE(h, 0);
  int slot = handle_to_mt(h);
  EXPECT_EQ(1, click(h, 0xFFE5, 0));  // plain paragraph: nothing
  EXPECT_EQ(1u, rec().windows.size());
  EXPECT_EQ(1, click(h, 0xFFE5, 1));
  int pic = mt_to_handle(slot, HK_WMF);
  ASSERT_EQ(1u, rec().windows.count(pic));
  EXPECT_EQ(HK_WMF, rec().windows[pic].kind);
  EXPECT_EQ(slot, rec().windows[pic].slot);
}

size_t files_in(const std::string& dir) {
  size_t n = 0;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') n++;
    closedir(d);
  }
  return n;
}

TEST_F(Icons, OnlinePictureHereAlreadyNeedsNoDownload) {
  int h = open_text(kDb70, 0);
  ASSERT_GE(h, 0);
  ASSERT_EQ(1, xl_dbase_isonline(handle_to_mt(h)));
  snprintf(onlineloadbmpfn, sizeof onlineloadbmpfn, "unchanged");
  std::string dir = env_->w.root + "kuka/";
  size_t files = files_in(dir);
  for (int para : {0, 1}) {
    SCOPED_TRACE(para);
    EXPECT_EQ(1, click(h, 0xFFE5, para));
    EXPECT_STREQ("unchanged", onlineloadbmpfn);
    EXPECT_EQ(0, Online_IsInit());
    EXPECT_EQ(1u, rec().windows.size());
  }
  // The copy fetched to look is not left behind.
  EXPECT_EQ(files, files_in(dir));
}

TEST_F(Icons, OtherIndexesAreNotIcons) {
  EXPECT_EQ(0, winproc_icon_click(0, 0, 0, 0xFFD6));
  EXPECT_EQ(0, winproc_icon_click(0, 0, 0, 0xFFFF));
  EXPECT_EQ(0, winproc_icon_click(0, 0, 0, 'a'));
}

}  // namespace
