// The dispatcher's commands that walk every text a title index lists, in
// process on the test display with real windows, on a database whose title
// index lists laws without a stored text: the index of all hits (1017)
// made of the texts that open, with a box naming the titles left out, or
// no window and a box saying nothing could be made; the counts (1201) with
// a box after them saying how many texts they could not count. Message
// boxes print their title and text (self-test mode).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/appoptions.h"
#include "app/dispatch.h"
#include "app/engwin.h"
#include "app/startup.h"
#include "common/appdirs.h"
#include "common/funcreg.h"
#include "common/messages.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "tests/app/kept_windows.h"
#include "tests/app/menurefresh_test_util.h"
#include "tests/support/gui_wait.h"
#include "tests/support/need_display.h"
#include "tests/support/open_env.h"
#include "tests/toolkit/gui_support.h"
#include "views/forward.h"

namespace {

std::string cwi(const std::string& utf8) { return xtfix::to_cwi2(utf8); }

class WalkMessages : public testing::Test, protected apptest::KeptWindows {
 protected:
  void TearDown() override {
    close_kept();
    argv_test = 0;
    extraflag = 0;
    in_.reset();
  }
  // Database 1 with four laws; those of `unstored` (rows) are listed but
  // have no text in the store.
  void install(const std::vector<int>& unstored) {
    if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
    mrtest::build_frame("app_walk_messages_gui_test");
    xtfix::Installation inst;
    xtfix::Database db = xtopen::laws_db(4);
    for (int r : unstored) db.documents[(size_t)r].stored = false;
    inst.databases.push_back(db);
    in_.reset(new xtopen::Installed(inst));
    ASSERT_TRUE(in_->ok()) << in_->error();
    ASSERT_EQ(in_->start(), 0);
    FuncReg.progtype = 100;
    FuncReg.opendno = -1;
    argv_test = 1;  // boxes print instead of waiting
  }
  // Runs a command; what its boxes printed.
  std::string run(unsigned id) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(fgv_wintrel(273, id, 0), 1);
    xttest::settle();
    return testing::internal::GetCapturedStdout();
  }
  // Handles of the law-text windows that exist.
  static std::vector<int> texts() {
    std::vector<int> out;
    for (int slot = 0; slot < xl_list_get_listmax(); slot++) {
      int h = mt_to_handle(slot, HK_JOGSZAB);
      if (h > 0 && IsCreated(h)) out.push_back(h);
    }
    return out;
  }
  // The title row `row` of the index shows (CWI-2), as the command names it.
  static std::string title(int slot, long row) {
    char *t = nullptr, *extra = nullptr;
    EXPECT_EQ(xl_cimmut_text(slot, row, &t, &extra, nullptr, nullptr), 0);
    return t ? t : "";
  }

  std::unique_ptr<xtopen::Installed> in_;
};

TEST_F(WalkMessages, IndexOfAllHitsNamesTheTitlesItLeftOut) {
  const struct {
    const char* what;
    std::vector<int> unstored;
    bool made;
    std::string said;  // the format; filled with the titles left out
  } cases[] = {
      {"one title without text", {0}, true,
       "Egy jogszabály szövege nem nyitható meg, ezért kimaradt a dokumentumból: %s"},
      {"two titles without text", {0, 2}, true,
       "2 jogszabály szövege nem nyitható meg, ezért kimaradtak a dokumentumból: %s"},
      {"no title with text", {0, 1, 2, 3}, false,
       "A találatok dokumentuma nem készült el: a lista egyetlen jogszabályának szövege sem "
       "nyitható meg."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(install(c.unstored));
    int h = open_index();
    ASSERT_GT(h, 0);
    std::string names;
    for (int r : c.unstored) names += (names.empty() ? "" : "; ") + title(handle_to_mt(h), r);
    extraflag = 1;
    std::string out = run(1017);
    // The box prints its text as given: a whole literal in UTF-8, a text
    // filled from a format in CWI-2 (the titles' code).
    char want[2048];
    snprintf(want, sizeof want, (c.made ? cwi(c.said) : c.said).c_str(), names.c_str());
    EXPECT_EQ(out, "Figyelem " + std::string(want) + "\r\n");
    std::vector<int> made = texts();
    EXPECT_EQ(made.size(), c.made ? 1u : 0u);
    for (int m : made) keep(m);
    TearDown();
  }
}

TEST_F(WalkMessages, CountsTellHowManyTextsTheyCouldNotCount) {
  const struct {
    const char* what;
    std::vector<int> unstored;
    const char* said;  // after the counts; null: nothing
  } cases[] = {
      {"every text stored", {}, nullptr},
      {"the first text not stored", {0},
       "Egy jogszabály szövege nem nyitható meg, ezért nincs benne a számolásban."},
      {"three texts not stored", {0, 1, 3},
       "3 jogszabály szövege nem nyitható meg, ezért nincsenek benne a számolásban."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(install(c.unstored));
    int h = open_index();
    ASSERT_GT(h, 0);
    int slot = handle_to_mt(h);
    long chars = 0, paras = 0;
    for (long r = 0; r < xl_cimmut_paracount(slot); r++) {
      int t = xl_text_opencimmut(slot, r, 0, 0);
      if (t < 0) continue;
      long n = xl_text_paracount(t);
      for (long p = 0; p < n; p++) chars += (long)strlen(xl_text_str(t, p));
      if (n > 2) paras += n - 2;
      xl_text_close(t);
    }
    EXPECT_GT(chars, 0);
    char want[512];
    snprintf(want, sizeof want,
             ("Információ " + cwi("A szövegek %ld karaktert és %ld bekezdést tartalmaznak.\r\n"))
                 .c_str(),
             chars, paras);
    std::string expected = want;
    if (c.said) expected += "Figyelem " + cwi(c.said) + "\r\n";
    EXPECT_EQ(run(1201), expected);
    TearDown();
  }
}

}  // namespace
