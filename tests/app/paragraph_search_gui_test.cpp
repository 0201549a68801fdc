// Whole-program GUI test of the paragraph search (Keresés, Bekezdés
// keresése) on an installation of its own: a law whose include text, shown
// in line as the default settings show kind-1 includes, quotes another
// law's "1. §" before the law's own. The search for section 1 goes to the
// law's own paragraph. The program is run by tests/support/program.h under
// the test display; keys go through the X server.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstdio>
#include <optional>
#include <string>

#include "common/funcreg.h"
#include "tests/fixture/fixture_findpara.h"
#include "tests/support/app_install.h"
#include "tests/support/files.h"
#include "tests/support/menu_keys.h"
#include "tests/support/open_env.h"
#include "tests/support/program.h"

namespace {

using xttest::poll_until;

class ParagraphSearch : public xttest::ProgramTest {
 protected:
  // The installation of the case, with the program, its registry (the
  // case's caption) and its settings beside it.
  void install(const xtfix::Database& db) {
    xtfix::Installation i;
    i.databases.push_back(db);
    in_.emplace(i);
    ASSERT_TRUE(in_->ok()) << in_->error();
    root_ = in_->written().root;
    ASSERT_TRUE(xtinst::put_program(root_, title_)) << root_;
    ASSERT_TRUE(xttest::write_file(root_ + "wintrel2.ini", "[Rendszer]\r\nTipp=0\r\n"));
  }
  std::optional<xtopen::Installed> in_;
};

// Paragraphs shown: 0 the heading, 1 the include quoting "1. §", 2 the
// law's own "1. §", 3 "2. §".
TEST_F(ParagraphSearch, SectionQuotedInAnIncludeIsPassedOver) {
  xtfix::Database db =
      xtfix::findpara_db({"@EAdó~Fejléc", "@j1,2005,1,0~", "1. § Első", "2. § Második"});
  db.includes.push_back(xtfix::IncludeFile{1, {"1. § A másik törvény idézett szakasza"}});
  install(db);
  start({"/S"});
  Window frame = find_frame();
  ASSERT_NE(frame, 0u) << output();
  xttest::LogArea list = xttest::parse_area(wait_line("listarea "), "listarea");
  ASSERT_NE(list.window, 0u) << log_text();
  ASSERT_TRUE(key_until(list.window, XK_Return, 0,
                        "cimmutato 1025 " + std::to_string(list.handle) + " 0"))
      << log_text();
  int hd = 0, row = 0, slot = 0, paras = 0;
  ASSERT_EQ(4, sscanf(wait_line("opentext " + std::to_string(list.handle) + " 0 ").c_str(),
                      "opentext %d %d %d %d", &hd, &row, &slot, &paras))
      << log_text();
  EXPECT_EQ(4, paras) << "the include shown in line";
  const std::string text = std::to_string(4000 + slot);
  ASSERT_FALSE(wait_line("textarea " + text + " ").empty()) << log_text();

  KeySym menu = NoSymbol, item = NoSymbol;
  ASSERT_TRUE(xttest::menu_keys(1054, &menu, &item));
  ASSERT_TRUE(menu_click_until(frame, menu, 1054, "273 1054", 0)) << log_text();
  Window dlg = find_shown("Paragrafus keres.*");
  ASSERT_NE(dlg, 0u) << log_text();
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the dialog ready"));
  xttest::output_of("xdotool windowfocus --sync " + std::to_string(dlg) + " type 1");
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the section typed"));
  send_key(dlg, XK_Return);
  EXPECT_EQ("gotoline " + text + " 2", wait_line("gotoline ")) << log_text();
  send_delete(frame);
  EXPECT_EQ(0, wait_end()) << output();
}

}  // namespace
