// Tests of the list links, definitions and data-file links of a law text,
// on a fixture database whose first law carries the link lists, with the
// window calls, the link dialog, the outside programs and the message boxes
// recorded: a list with a choice runs the dialog with its family's
// procedure, a single target opens directly, a cancelled dialog changes
// nothing, a target that cannot be opened gives -1 and the reference
// message, a target already open is activated, the target line is found by
// its key, the definition kinds reach their programs with files extracted
// from the picture store, and the way back returns to the link's line.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/engresult.h"
#include "app/linkfollow.h"
#include "app/undostack.h"
#include "dialogs/linkdlg.h"
#include "engine/xl_access.h"
#include "engine/xl_attrib.h"
#include "engine/xl_lookup.h"
#include "engine/xl_timestate.h"
#include "search/xl_fogalom.h"
#include "tests/app/app_doubles.h"
#include "tests/app/engwin_test_util.h"
#include "tests/fixture/fixture_linklists.h"
#include "tests/support/box_function.h"
#include "tests/support/textenv.h"

namespace {

using ewtest::rec;

struct Recorded {
  std::vector<std::pair<int, long>> gotos;
  std::vector<WndProcFn> dialogs;    // procedures the link dialog ran with
  int dialog_answer = 1;             // the dialog's result
  int dialog_row = 0;                // the row it leaves in the record
  int counted = -1;                  // the open list's count while it ran
  std::vector<std::string> fetched;  // names asked of the picture store
  std::vector<std::string> boxes;    // message texts, in order
  std::vector<int> reloads;          // picture windows reloaded
  // A fetch that answers this path (a file written by the test) instead.
  std::string fake_path;
  bool fake_fetch = false;
};
Recorded& got() {
  static Recorded r;
  return r;
}

// The law-text moves and the picture reloads.
class LinkWindows : public apptest::Windows {
 public:
  void gotoline(int h, long p) override { got().gotos.push_back({h, p}); }
  void reload(int h) override {
    if (handle_to_tipus(h) == HK_WMF) got().reloads.push_back(h);
  }
};

// The link dialog leaves its row in the record; boxes go with the
// engine-result boxes, in order.
class LinkBoxes : public apptest::Boxes {
 public:
  int run_dialog(const char* name, WndProcFn proc, int id) override {
    EXPECT_STREQ("LINKDLG", name);
    EXPECT_EQ(DLG_LINK, id);
    got().dialogs.push_back(proc);
    got().counted = proc == fgv_keres_link ? xl_fogalom_count() : xl_kapocs_count();
    retstru_dlg_keres_link = got().dialog_row;
    return got().dialog_answer;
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

// The picture store for real unless the test names a file; the browser is
// asked with the address as its title.
class LinkPrograms : public apptest::Programs {
 public:
  int fetch(int dbase, const char* name, char* path) override {
    got().fetched.push_back(name);
    if (got().fake_fetch) {
      snprintf(path, XL_PATHMAX + 1, "%s", got().fake_path.c_str());
      return 0;
    }
    return xl_dbase_graf(dbase, name, path);
  }
  int start_browser(const char* t, const char* second, const char* title, int z) override {
    EXPECT_STREQ(t, title);
    return Programs::start_browser(t, second, title, z);
  }
};

std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
bool exists(const std::string& path) { return std::ifstream(path).good(); }
bool ends_with(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

class LinkLists : public ::testing::Test {
 protected:
  void SetUp() override {
    got() = Recorded();
    programs_ = LinkPrograms();
    undo_init();
    env_ = std::make_unique<xtenv::TextEnv>(xtfix::linklists_installation());
    ASSERT_TRUE(env_->ok) << env_->error;
    ewtest::install_recorders();
    FuncReg.progtype = 100;
    box_ = std::make_unique<xttest::BoxFunction>(rec_engbox);
    law_ = open_text(0);
    ASSERT_GE(law_, 0);
    rec().active = law_;
  }
  void TearDown() override {
    ewtest::fake_destroy_all();
    ewtest::remove_recorders();
    box_.reset();
    env_.reset();
  }

  // Document i of database 1 in a law-text window; its handle or -1.
  int open_text(int i) {
    int slot = env_->open(0, i);
    if (slot < 0) return -1;
    int h = mt_to_handle(slot, HK_JOGSZAB);
    if (EngineCreateJogszabWindow(slot, h, -1, "test", 1, 1, 1) < 0) return -1;
    return h;
  }
  int law_slot() const { return handle_to_mt(law_); }
  static int texts() {
    int n = 0;
    for (auto& [h, w] : rec().windows)
      if (w.kind == HK_JOGSZAB) n++;
    return n;
  }
  std::string write_dir() const { return env_->w.write_dir; }

  std::unique_ptr<xtenv::TextEnv> env_;
  int law_ = -1;
  std::unique_ptr<xttest::BoxFunction> box_;
  LinkWindows windows_;
  LinkBoxes boxes_;
  LinkPrograms programs_;
  ScopedService<CmdWindows> use_windows_{cmd_windows, windows_};
  ScopedService<AppBoxes> use_boxes_{app_boxes, boxes_};
  ScopedService<OutsidePrograms> use_programs_{outside_programs, programs_};
};

using Handler = int (*)(int, int);

struct ListCase {
  const char* name;
  Handler handler;
  int line, n;
  WndProcFn dialog;     // the procedure the dialog runs with, null: no dialog
  int answer, row;      // the dialog's result and row
  int result;
  const char* target;   // text shown afterwards in the active window ("" W stays)
  const char* tag;      // caller tag of a new window (null: W itself)
  long moved;           // line the target window is moved to (-1: none)
};

TEST_F(LinkLists, ListLinksOpenTheChosenTarget) {
  const ListCase cases[] = {
      {"related documents: the dialog picks row 1", fgv_jogszab_enter_kapocs, 1, 1,
       fgv_keres_kapocs, 1, 1, 0, "A10T0003.TV", "fgv_jogszab_enter_kapocs", 1},
      {"related documents whose target is the text itself", fgv_jogszab_enter_kapocs, 1, 2,
       fgv_keres_kapocs, 1, 0, 0, "A10T0001.TV", nullptr, 5},
      {"deadlines, one target: no dialog", fgv_jogszab_enter_hatarido, 1, 4, nullptr, 0, 0, 0,
       "A10T0002.TV", "fgv_jogszab_enter_hatarido", 3},
      {"deadlines, two targets: the dialog", fgv_jogszab_enter_hatarido, 1, 1,
       fgv_keres_hatarido, 1, 0, 0, "A10T0002.TV", "fgv_jogszab_enter_hatarido", 2},
      {"examples always choose", fgv_jogszab_enter_pelda, 1, 4, fgv_keres_pelda, 1, 0, 0,
       "A10T0002.TV", "fgv_jogszab_enter_pelda", 3},
      {"articles, one target", fgv_jogszab_enter_cikk, 1, 4, nullptr, 0, 0, 0, "A10T0002.TV",
       "fgv_jogszab_enter_hatarido", 3},
      {"articles, two targets", fgv_jogszab_enter_cikk, 1, 1, fgv_keres_hatarido, 1, 1, 0,
       "A10T0003.TV", "fgv_jogszab_enter_hatarido", 1},
      {"forms never choose: the first target", fgv_jogszab_enter_papir, 1, 1, nullptr, 0, 0, 0,
       "A10T0002.TV", "fgv_jogszab_enter_hatarido", 2},
      {"handbook: line 1 becomes line 0", fgv_jogszab_enter_senvikonyvecske, 1, 5, nullptr, 0, 0,
       0, "A10T0002.TV", "fgv_jogszab_enter_pelda", 0},
      {"handbook: other lines stay", fgv_jogszab_enter_senvikonyvecske, 1, 4, nullptr, 0, 0, 0,
       "A10T0002.TV", "fgv_jogszab_enter_pelda", 3},
      {"note pad: line 1 becomes line 0", fgv_jogszab_enter_senvijegyzettomb, 1, 5, nullptr, 0, 0,
       0, "A10T0002.TV", "fgv_jogszab_enter_pelda", 0},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    got().dialog_answer = c.answer;
    got().dialog_row = c.row;
    int before = texts();
    long name = xl_text_technikainame(law_slot(), c.line);

    EXPECT_EQ(c.result, c.handler(c.line, c.n));

    if (c.dialog) {
      ASSERT_EQ(1u, got().dialogs.size());
      EXPECT_EQ(c.dialog, got().dialogs[0]);
      EXPECT_GT(got().counted, 0) << "the list is open while the dialog runs";
    } else {
      EXPECT_TRUE(got().dialogs.empty());
    }
    EXPECT_EQ(0, xl_kapocs_count()) << "the list is closed";
    int now = rec().active;
    ASSERT_EQ(HK_JOGSZAB, handle_to_tipus(now));
    EXPECT_STREQ(c.target, xl_text_textname(handle_to_mt(now)));
    if (c.tag) {
      EXPECT_NE(law_, now);
      EXPECT_EQ(before + 1, texts());
      EXPECT_STREQ(c.tag, engwin_tag(now));
    } else {
      EXPECT_EQ(law_, now);
      EXPECT_EQ(before, texts());
    }
    ASSERT_EQ(1u, got().gotos.size());
    EXPECT_EQ(std::make_pair(now, c.moved), got().gotos[0]);
    ASSERT_EQ(1, isundo());
    EXPECT_EQ(1, undostack[0].kind);
    EXPECT_EQ(law_, undostack[0].handle);
    EXPECT_EQ(c.line, undostack[0].line);
    EXPECT_EQ(name, undostack[0].name);
    EXPECT_TRUE(got().boxes.empty());
  }
}

struct NothingCase {
  const char* name;
  Handler handler;
  int line, n;
  int answer, row;  // the dialog's result and row
  int result;
  bool message;     // the reference message is shown
};

TEST_F(LinkLists, CancelledOrUnreachableTargetsChangeNothing) {
  const NothingCase cases[] = {
      {"dialog cancelled", fgv_jogszab_enter_kapocs, 1, 1, 0, 0, 0, false},
      {"dialog with no row chosen", fgv_jogszab_enter_kapocs, 1, 1, 1, -1, 0, false},
      {"row beyond the list", fgv_jogszab_enter_kapocs, 1, 1, 1, 5, 0, false},
      {"a line without that link", fgv_jogszab_enter_hatarido, 5, 1, 1, 0, 0, false},
      {"a missing target", fgv_jogszab_enter_cikk, 1, 3, 1, 0, -1, true},
      {"a missing target after the dialog", fgv_jogszab_enter_kapocs, 1, 3, 1, 0, -1, true},
      {"a definition list cancelled", fgv_jogszab_enter_fog, 2, xtfix::kFogalomTwo, 0, 0, 0,
       false},
      {"a definition list without targets", fgv_jogszab_enter_fog, 2, xtfix::kFogalomNone, 1, 0,
       0, false},
  };
  for (const NothingCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    got().dialog_answer = c.answer;
    got().dialog_row = c.row;
    int lists = ewtest::Env::lists();
    size_t made = rec().created.size();
    EXPECT_EQ(c.result, c.handler(c.line, c.n));
    EXPECT_EQ(made, rec().created.size()) << "no window";
    EXPECT_EQ(lists, ewtest::Env::lists()) << "no engine list left open";
    EXPECT_EQ(0, xl_kapocs_count());
    EXPECT_EQ(0, xl_fogalom_count());
    EXPECT_EQ(law_, rec().active);
    EXPECT_EQ(0, isundo());
    EXPECT_TRUE(got().gotos.empty());
    EXPECT_EQ(c.message ? 1u : 0u, got().boxes.size());
    EXPECT_TRUE(programs_.starts.empty());
  }
}

TEST_F(LinkLists, NoLawTextActiveOpensNothing) {
  rec().active = -1;
  for (Handler h : {fgv_jogszab_enter_fog, fgv_jogszab_enter_kapocs, fgv_jogszab_enter_pelda,
                    fgv_jogszab_enter_senvikonyvecske, fgv_jogszab_enter_senvijegyzettomb,
                    fgv_jogszab_enter_hatarido, fgv_jogszab_enter_papir, fgv_jogszab_enter_cikk,
                    fgv_jogszab_enter_pptlnk, fgv_jogszab_enter_xlslnk,
                    fgv_jogszab_enter_wmfpic}) {
    EXPECT_EQ(-1, h(1, 1));
  }
  EXPECT_TRUE(got().dialogs.empty());
  EXPECT_TRUE(programs_.starts.empty());
  EXPECT_EQ(1u, rec().created.size()) << "only the law text";
}

TEST_F(LinkLists, AnOpenTargetIsActivatedNotOpenedAgain) {
  int other = open_text(1);  // A10T0002.TV
  ASSERT_GE(other, 0);
  rec().active = law_;
  size_t made = rec().created.size();
  EXPECT_EQ(0, fgv_jogszab_enter_hatarido(1, 4));
  EXPECT_EQ(other, rec().active);
  EXPECT_EQ(made, rec().created.size());
  ASSERT_EQ(1u, got().gotos.size());
  EXPECT_EQ(std::make_pair(other, 3L), got().gotos[0]);
  EXPECT_EQ(1, isundo());
}

TEST_F(LinkLists, GoingBackReturnsToTheLinkLine) {
  ASSERT_EQ(0, fgv_jogszab_enter_hatarido(1, 4));
  int target = rec().active;
  ASSERT_NE(law_, target);
  rec().active = law_;
  ASSERT_EQ(0, fgv_jogszab_enter_fog(2, xtfix::kFogalomLaw));
  ASSERT_EQ(2, isundo());
  got().gotos.clear();
  rec().active = target;
  EXPECT_EQ(0, fgv_idm_keres_linkback());
  EXPECT_EQ(0, fgv_idm_keres_linkback());
  EXPECT_EQ(law_, rec().active);
  ASSERT_EQ(2u, got().gotos.size());
  EXPECT_EQ(std::make_pair(law_, 2L), got().gotos[0]);
  EXPECT_EQ(std::make_pair(law_, 1L), got().gotos[1]);
}

TEST_F(LinkLists, NotePadDocumentGoesToTheWordProcessor) {
  EXPECT_EQ(0, fgv_jogszab_enter_senvijegyzettomb(1, xtfix::kKapocsNoteDoc));
  ASSERT_EQ(1u, programs_.starts.size());
  std::string path = programs_.starts[0].substr(6);
  EXPECT_EQ("word1 ", programs_.starts[0].substr(0, 6));
  EXPECT_EQ(xtfix::linklists_file_bytes("JEGYZET.DOC"), file_bytes(path));
  EXPECT_EQ(1u, rec().created.size()) << "no text window";
  EXPECT_EQ(0, isundo());
}

struct FogCase {
  const char* name;
  int n;
  int result;
  const char* program;  // program started ("" none)
  const char* stored;   // picture-store name whose bytes the started file holds
  const char* suffix;   // the started file's name ends so
  std::vector<std::string> boxes;
};

TEST_F(LinkLists, DefinitionKindsReachTheirPrograms) {
  const FogCase cases[] = {
      {"kind 10: spreadsheet", xtfix::kFogalomExcel, 0, "excel", "TABLA.XLS", "", {}},
      {"kind 15: spreadsheet", xtfix::kFogalomExcel15, 0, "excel", "TABLA.XLS", "", {}},
      {"kind 11: the address in the browser", xtfix::kFogalomWeb, 0, "browser", nullptr,
       "http://pelda.hu/lap", {}},
      {"kind 11: an option is no address", xtfix::kFogalomWebOption, -1, "", nullptr, "", {}},
      {"kind 30: renamed to pdf", xtfix::kFogalomPdf, 0, "shell", "KEZI.PDF", ".pdf", {}},
      {"kind 21: a document", xtfix::kFogalomDoc21, 0, "word0", "LEVEL.DOC", "", {}},
      {"kind 21: a bitmap under a unique name", xtfix::kFogalomBmp21, 0, "shell", "KEP.BMP",
       ".bmp", {}},
      {"kind 21: anything else opens nothing", xtfix::kFogalomOther21, 0, "", nullptr, "", {}},
      {"kind 17: a document", xtfix::kFogalomDoc17, 0, "word1", "IRAT.DOC", "", {}},
      {"kind 32: the sample document", xtfix::kFogalomSample, 0, "sample", nullptr, "MINTA01",
       {}},
      {"a file missing from the store", xtfix::kFogalomNoFile, -1, "", nullptr, "", {}},
  };
  for (const FogCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    EXPECT_EQ(c.result, fgv_jogszab_enter_fog(2, c.n));
    EXPECT_TRUE(got().dialogs.empty());
    EXPECT_EQ(c.boxes, got().boxes);
    EXPECT_EQ(1u, rec().created.size()) << "no window";
    EXPECT_EQ(0, isundo());
    if (!*c.program) {
      EXPECT_TRUE(programs_.starts.empty());
      continue;
    }
    ASSERT_EQ(1u, programs_.starts.size());
    std::string s = programs_.starts[0];
    std::string program = s.substr(0, s.find(' '));
    std::string file = s.substr(s.find(' ') + 1);
    EXPECT_EQ(c.program, program);
    EXPECT_TRUE(ends_with(file, c.suffix)) << file;
    if (c.stored) {
      EXPECT_EQ(0u, file.rfind(write_dir(), 0)) << "extracted into the write directory";
      EXPECT_EQ(xtfix::linklists_file_bytes(c.stored), file_bytes(file));
    }
  }
}

TEST_F(LinkLists, DefinitionFetchOddities) {
  // A fetched file whose name has no "$$$" is not handed to the reader.
  std::string odd = write_dir() + "kezi.dat";
  std::ofstream(odd) << "x";
  got().fake_fetch = true;
  got().fake_path = odd;
  EXPECT_EQ(0, fgv_jogszab_enter_fog(2, xtfix::kFogalomPdf));
  EXPECT_TRUE(programs_.starts.empty());
  EXPECT_TRUE(got().boxes.empty());
  EXPECT_FALSE(exists(odd)) << "the unused copy goes";
  // A fetch that names no file: the function is not available.
  got().fake_path = "";
  EXPECT_EQ(-1, fgv_jogszab_enter_fog(2, xtfix::kFogalomExcel));
  EXPECT_TRUE(programs_.starts.empty());
  EXPECT_EQ(std::vector<std::string>{"Ez a funkció nem elérhető."}, got().boxes);
}

TEST_F(LinkLists, ProgramsThatCannotStartAreReported) {
  struct Case {
    const char* name;
    Handler handler;
    int line, n;
    const char* box;  // null: none
  } cases[] = {
      {"spreadsheet", fgv_jogszab_enter_fog, 2, xtfix::kFogalomExcel,
       "Az Excel elindítása nem sikerült!"},
      {"word processor", fgv_jogszab_enter_fog, 2, xtfix::kFogalomDoc17,
       "A WinWord elindítása nem sikerült!"},
      {"browser", fgv_jogszab_enter_fog, 2, xtfix::kFogalomWeb,
       "A Web böngésző elindítása nem sikerült, a Tavorin Kodrix nem találta meg!"},
      {"pdf reader", fgv_jogszab_enter_fog, 2, xtfix::kFogalomPdf, nullptr},
      {"presentation", fgv_jogszab_enter_pptlnk, 6, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    got().boxes.clear();
    programs_.starts.clear();
    programs_.started = 0;
    EXPECT_EQ(-1, c.handler(c.line, c.n));
    EXPECT_EQ(1u, programs_.starts.size());
    if (c.box)
      EXPECT_EQ(std::vector<std::string>{c.box}, got().boxes);
    else
      EXPECT_TRUE(got().boxes.empty());
  }
}

TEST_F(LinkLists, DefinitionLawLinks) {
  // A law link: opened with the handler's tag, moved to the keyed line.
  EXPECT_EQ(0, fgv_jogszab_enter_fog(2, xtfix::kFogalomLaw));
  int now = rec().active;
  EXPECT_STREQ("A10T0003.TV", xl_text_textname(handle_to_mt(now)));
  EXPECT_STREQ("fgv_jogszab_enter_fog", engwin_tag(now));
  ASSERT_EQ(1u, got().gotos.size());
  EXPECT_EQ(std::make_pair(now, 2L), got().gotos[0]);
  EXPECT_EQ(1, isundo());

  // Two targets: the dialog with the definition procedure picks one.
  rec().active = law_;
  got().gotos.clear();
  got().dialog_row = 1;
  EXPECT_EQ(0, fgv_jogszab_enter_fog(2, xtfix::kFogalomTwo));
  ASSERT_EQ(1u, got().dialogs.size());
  EXPECT_EQ(fgv_keres_link, got().dialogs[0]);
  EXPECT_EQ(2, got().counted);
  EXPECT_EQ(now, rec().active) << "the open window of the target";
  ASSERT_EQ(1u, got().gotos.size());
  EXPECT_EQ(std::make_pair(now, 3L), got().gotos[0]);

  // Kind 3 whose target is missing: the reference message and the notice.
  rec().active = law_;
  got().boxes.clear();
  EXPECT_EQ(-1, fgv_jogszab_enter_fog(2, xtfix::kFogalomMissing3));
  ASSERT_EQ(2u, got().boxes.size());
  EXPECT_EQ("E kapcsolat megjelenítéséhez a legújabb Quib-TB CD installálása szükséges",
            got().boxes[1]);
  EXPECT_EQ(2, isundo());
}

TEST_F(LinkLists, PictureLinksOpenOrReloadThePictureWindow) {
  int pic = mt_to_handle(law_slot(), HK_WMF);
  struct Step {
    const char* name;
    Handler handler;
    int line, n;
    bool reloads;  // the open window is reloaded instead of a new one
    bool beside;   // a new one is shown beside the text
  } steps[] = {
      {"definition picture", fgv_jogszab_enter_fog, 2, xtfix::kFogalomPicture, false, false},
      {"definition picture again", fgv_jogszab_enter_fog, 2, xtfix::kFogalomPicture, true, false},
      {"picture icon", fgv_jogszab_enter_wmfpic, 5, 1, true, false},
      {"kind 21 drawing", fgv_jogszab_enter_fog, 2, xtfix::kFogalomWmf21, true, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    rec().active = law_;
    size_t made = rec().created.size();
    got().reloads.clear();
    EXPECT_EQ(0, s.handler(s.line, s.n));
    EXPECT_EQ(pic, rec().active);
    if (s.reloads) {
      EXPECT_EQ(made, rec().created.size());
      EXPECT_EQ(std::vector<int>{pic}, got().reloads);
    } else {
      EXPECT_EQ(made + 1, rec().created.size());
      EXPECT_EQ(HK_WMF, rec().windows[pic].kind);
      EXPECT_TRUE(got().reloads.empty());
    }
  }
  EXPECT_TRUE(rec().beside.empty());
  EXPECT_EQ(0, isundo());

  // The icon on a text without a picture window opens one beside the text.
  ewtest::fake_destroy(pic);
  rec().active = law_;
  EXPECT_EQ(0, fgv_jogszab_enter_wmfpic(5, 1));
  EXPECT_EQ(pic, rec().active);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{pic, law_}}), rec().beside);
}

TEST_F(LinkLists, SpreadsheetNamedInTheParagraphAndPresentations) {
  EXPECT_EQ(0, fgv_jogszab_enter_xlslnk(3, 1));
  ASSERT_EQ(1u, programs_.starts.size());
  EXPECT_EQ("excel", programs_.starts[0].substr(0, 5));
  EXPECT_EQ(xtfix::linklists_file_bytes("TABLA.XLS"), file_bytes(programs_.starts[0].substr(6)));
  EXPECT_EQ(std::vector<std::string>{"TABLA.XLS"}, got().fetched);

  programs_.starts.clear();
  got().fetched.clear();
  EXPECT_EQ(0, fgv_jogszab_enter_xlslnk(4, 1)) << "no @q field";
  EXPECT_EQ(0, fgv_jogszab_enter_xlslnk(99, 1)) << "no such paragraph";
  EXPECT_TRUE(got().fetched.empty());
  EXPECT_TRUE(programs_.starts.empty());

  EXPECT_EQ(0, fgv_jogszab_enter_pptlnk(6, 1));
  ASSERT_EQ(1u, programs_.starts.size());
  EXPECT_EQ("ppt", programs_.starts[0].substr(0, 3));
  EXPECT_EQ(xtfix::linklists_file_bytes("ELOADAS.PPT"), file_bytes(programs_.starts[0].substr(4)));
  EXPECT_TRUE(got().dialogs.empty());
  EXPECT_EQ(0, isundo()) << "no way back for a presentation";
  EXPECT_EQ(0, fgv_jogszab_enter_pptlnk(5, 1)) << "a line without presentations";
  EXPECT_EQ(1u, programs_.starts.size());
}

}  // namespace
