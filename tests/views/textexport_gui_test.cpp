// Plain-text export of the list windows (title index, subtitles, footnote
// list) under X, reached as the program reaches it (M_clipboard): the rows'
// bytes in the display code page, the marked-only scope of the title index,
// append or replace by the answer to the question, the removal of the file
// at start-up and a file that cannot be opened. The engine's application
// services answer the question from a script and point the temporary
// directory at a private one. Relies on a toolkit frame on the test display,
// an engine started on a fixture installation and the list-window helpers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/xl_appservices.h"
#include "engine/xl_access.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "tests/support/files.h"
#include "tests/support/tempdir.h"
#include "tests/toolkit/gui_support.h"
#include "tests/views/listwin_gui_env.h"
#include "tests/views/textwin_gui_env.h"
#include "views/textexport.h"

namespace {

using lwenv::pump_until;

class ScriptedServices : public XlHeadlessServices {
 public:
  int HMessageBox(void*, const char* caption, const char* text, int) override {
    asked.push_back(std::string(caption) + "|" + text);
    return answer;
  }
  const char* gettmpdir() override { return dir.c_str(); }
  int answer = HMB_IDNO;
  std::string dir;
  std::vector<std::string> asked;
};

xtfix::Database export_db() {
  xtfix::Database db;
  db.number = 1;
  db.name = "Jogszabályok";
  db.short_name = "JOG";
  db.type = 60;
  const char* titles[] = {"1. törvény az őrzésről", "2. törvény a fűtésről",
                          "3. törvény kivonat nélkül"};
  const char* extras[] = {"kivonat egy", "kivonat kettő", ""};
  for (int k = 0; k < 3; k++) {
    xtfix::Document d;
    d.file_name = xtfix::make_file_name(2001, 'T', k + 1, "TV");
    d.title = titles[k];
    d.extra = extras[k];
    d.kind = 1;
    d.paragraphs = {
        {"@A1~I. fejezet: Általános"},
        {"Első bekezdés@Blábjegyzet az őrzésről~ folytatás"},
        {"@A2~1. cím: Fűtés"},
        {"Második bekezdés@Bmásodik lábjegyzet~"},
    };
    db.documents.push_back(d);
  }
  return db;
}

class TextExportGui : public testing::Test {
 protected:
  std::optional<ScopedService<XlAppServices>> use_services_;
  void SetUp() override {
    if (!env_.start(export_db(), {}, {/*focus=*/true, /*face=*/nullptr})) return;
    cim_ = env_.cim;
    services_.dir = dir_.path() + "/";
    file_ = services_.dir + "tavorin.exp";
    use_services_.emplace(xl_app_services, services_);
  }
  void TearDown() override {
    use_services_.reset();
    if (GlobalDisplay) lwenv::close_all();
    if (text_ >= 0) xl_text_close(text_);
    env_.down();
  }
  tagListWinData* open(int id, int slot, int kind) {
    CreateListWindow(id, slot, (char*)"Lista", lwenv::owner, nullptr, kind);
    tagListWinData* w = get_child(id);
    EXPECT_NE(nullptr, w);
    if (w) {
      EXPECT_TRUE(pump_until([&] { return w->active != 0; }));
    }
    return w;
  }
  struct Step {
    const char* what;
    int answer;
    int scope;
    int mark;  // title row to mark first, -1 none
    std::string want;
  };
  void run(int id, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      SCOPED_TRACE(s.what);
      if (s.mark >= 0) {
        ASSERT_GE(xl_cimmut_paraseleset(cim_, s.mark, 1), 0);
      }
      services_.asked.clear();
      services_.answer = s.answer;
      M_clipboard(id, s.scope);
      ASSERT_EQ(1u, services_.asked.size());
      EXPECT_EQ("Export beállítása|Hozzáfűzi az előző exporthoz?", services_.asked[0]);
      EXPECT_EQ(s.want, xttest::file_text(file_));
    }
  }

  lwenv::TextGui env_;
  xttest::TempDir dir_{"xtlistexp_"};
  ScriptedServices services_;
  std::string file_;
  int cim_ = -1;
  int text_ = -1;
};

TEST_F(TextExportGui, TitleIndexRowsMarkedScopeAndAppend) {
  // Start-up removes an earlier export.
  ASSERT_TRUE(xttest::write_file(file_, "old export\n"));
  InitClipboard();
  struct stat st;
  EXPECT_NE(0, stat(file_.c_str(), &st));

  ASSERT_NE(nullptr, open(1000 + cim_, cim_, 0));
  const std::string r1 = "1. t\xf6rv\xe9ny az \xf5rz\xe9sr\xf5l  kivonat egy\n";
  const std::string r2 = "2. t\xf6rv\xe9ny a f\xfbt\xe9sr\xf5l  kivonat kett\xf5\n";
  const std::string r3 = "3. t\xf6rv\xe9ny kivonat n\xe9lk\xfcl\n";
  const std::string all = r1 + r2 + r3;
  run(1000 + cim_, {
                       {"first export answered Yes creates the file", HMB_IDYES, 1, -1, all},
                       {"Yes appends", HMB_IDYES, 1, -1, all + all},
                       {"No starts anew", HMB_IDNO, 1, -1, all},
                       {"marked only, none marked, Yes: unchanged", HMB_IDYES, 2, -1, all},
                       {"marked only, none marked, No: empty", HMB_IDNO, 2, -1, ""},
                       {"marked only, second marked", HMB_IDYES, 2, 1, r2},
                       {"all rows ignore the marks", HMB_IDNO, 1, -1, all},
                   });
}

TEST_F(TextExportGui, SubtitleAndFootnoteListsWriteEveryRow) {
  text_ = xl_text_opencimmut(cim_, 0, 0xFFF2, 0xFFF2);
  ASSERT_GE(text_, 0);
  ASSERT_NE(nullptr, open(4100 + text_, text_, 1));
  ASSERT_NE(nullptr, open(4300 + text_, text_, 3));
  // Subtitles: a blank per level, then the text with its own indentation.
  // The engine indents a heading by one blank and three per level; the
  // footnote texts keep the blanks their fields carry.
  const std::string subs = std::string(1 + 4, ' ') + "I. fejezet: \xc1ltal\xe1nos \n" +
                           std::string(2 + 7, ' ') + "1. c\xedm: F\xfbt\xe9s \n";
  const std::string notes = " l\xe1" "bjegyzet az \xf5rz\xe9sr\xf5l \n" " m\xe1sodik l\xe1" "bjegyzet \n";
  run(4100 + text_, {{"subtitles", HMB_IDNO, 1, -1, subs},
                     {"the scope does not narrow them", HMB_IDNO, 2, -1, subs}});
  run(4300 + text_, {{"footnotes appended", HMB_IDYES, 2, -1, subs + notes},
                     {"footnotes alone", HMB_IDNO, 1, -1, notes}});
}

TEST_F(TextExportGui, UnopenableFileEndsTheExportQuietly) {
  ASSERT_NE(nullptr, open(1000 + cim_, cim_, 0));
  // The export file's name is taken by a directory: nothing can be written
  // and nothing breaks; the directory stays.
  ASSERT_EQ(0, mkdir(file_.c_str(), 0700));
  services_.answer = HMB_IDNO;
  M_clipboard(1000 + cim_, 1);
  EXPECT_FALSE(services_.asked.empty());
  struct stat st;
  ASSERT_EQ(0, stat(file_.c_str(), &st));
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  rmdir(file_.c_str());
}

}  // namespace
