// The built program on an installation whose database 16 lists, first, a
// law whose text is not in the store (its title came without it), on the
// test's Xvfb. The user chooses the counts of the title index from its
// menu through the X server: the box of the counts comes, and after it a
// "Figyelem" box that tells how many texts could not be counted.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstdio>
#include <optional>
#include <string>

#include "common/cmdids.h"
#include "common/funcreg.h"
#include "tests/fixture/fixture.h"
#include "tests/support/app_install.h"
#include "tests/support/files.h"
#include "tests/support/menu_keys.h"
#include "tests/support/open_env.h"
#include "tests/support/program.h"
#include "tests/support/title_loads.h"

namespace {

using xttest::poll_until;

class CountUnopened : public xttest::ProgramTest {
 protected:
  // The installation with the program, its registry (the case's caption)
  // and settings that open database 16's title index at the start.
  void install() {
    xtfix::Installation inst = xtloads::installation();
    inst.databases[1].documents.insert(inst.databases[1].documents.begin(),
                                       xtloads::law("A10T0004.TV"));
    in_.emplace(inst);
    ASSERT_TRUE(in_->ok()) << in_->error();
    root_ = in_->written().root;
    ASSERT_TRUE(xtinst::put_program(root_, title_)) << root_;
    ASSERT_TRUE(xttest::write_file(root_ + "wintrel2.ini",
                                   "[Rendszer]\r\nTipp=0\r\nAutoLoad=1\r\nLastDbase=16\r\n"));
  }
  // The box captioned by the regular expression `name` that belongs to the
  // frame, shown and the program quiet; 0 when none comes.
  Window box_of(Window frame, const std::string& name) {
    Window box = 0;
    poll_until([&] { return (box = transient_named(name, frame)) != 0 && shown(box) && quiet(); },
               "the box " + name);
    return box;
  }

  std::optional<xtopen::Installed> in_;
};

TEST_F(CountUnopened, CountsOfATitleIndexTellHowManyTextsTheyCouldNotCount) {
  ASSERT_NO_FATAL_FAILURE(install());
  start({});
  Window frame = find_frame();
  ASSERT_NE(frame, 0u) << output();
  xttest::LogArea list = xttest::parse_area(wait_line("listarea "), "listarea");
  ASSERT_NE(list.window, 0u) << log_text();
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the program quiet after its start"));

  KeySym menu = NoSymbol, item = NoSymbol;
  ASSERT_TRUE(xttest::menu_keys(IDM_COUNTS, &menu, &item));
  // Its menu posted with its key, the item clicked where the log places it.
  ASSERT_TRUE(menu_click_until(frame, menu, IDM_COUNTS, "273 " + std::to_string(IDM_COUNTS),
                               log().size()))
      << log_text();
  // The counts of the three texts that open.
  Window counts = box_of(frame, "Inform.*");
  ASSERT_NE(counts, 0u) << log_text();
  ASSERT_TRUE(resend_until_gone(counts, [&] { send_key(counts, XK_Return); }, "the counts' box"));
  // Then the one that did not.
  Window told = box_of(frame, "Figyelem");
  ASSERT_NE(told, 0u) << "no word of the text not counted\n" << log_text();
  ASSERT_TRUE(resend_until_gone(told, [&] { send_key(told, XK_Return); }, "the warning box"));
  EXPECT_FALSE(wait_line("done " + std::to_string(IDM_COUNTS)).empty()) << log_text();
  stop();
}

}  // namespace
