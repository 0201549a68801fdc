// Whole-program GUI test of the relations dialog ("Kapcsolódó dokumentumok")
// on the sample installation (tests/support/program.h): Keresés >
// Kapcsolatok on database 1's title index, its fields filled from the
// current row, and Return typed on the keyboard: the dialog's "Rendben"
// looks up the relations of the law it names, which shows either a title
// index of them or the box that there are none; it never ends as a
// silent Cancel.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <string>

#include "tests/support/program.h"

namespace {

using xttest::iso;
using xttest::output_of;
using xttest::poll_until;

class GuiRelationsReturn : public xttest::ProgramTest {};

// Return in the dialog of each relations command of a title index, the
// command chosen with its letter in the posted Keresés menu.
TEST_F(GuiRelationsReturn, ReturnLooksUpTheRelationsOfTheNamedLaw) {
  start({"/S"});
  Window frame = find_frame();
  ASSERT_NE(frame, 0u) << output();
  ASSERT_TRUE(log_has("statusbar 1 " + iso("Sorok száma: 23"))) << log_text();
  struct Case {
    int command;
    const char* letter;
  };
  const Case cases[] = {
      {1059, "a"},   // K&apcsolatok: a title index of the related laws
      {10594, "p"},  // Ka&pcsolatok (teljes): a hit list over the databases
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ASSERT_TRUE(poll_until([&] { return quiet(); }, "the program quiet"));
    // Alt held while K goes down posts Keresés.
    size_t from = log().size();
    const std::string chosen = "273 " + std::to_string(c.command);
    ASSERT_TRUE(xttest::menu_until(
        dpy_,
        [&] {
          output_of("xdotool windowfocus --sync " + std::to_string(frame));
          poll_until([&] { return quiet(); }, "the frame focused");
          output_of("xdotool keydown alt sleep 0.1 key k sleep 0.1 keyup alt");
        },
        [&] { output_of(std::string("xdotool key ") + c.letter); },
        [&] { output_of("xdotool key Escape"); },
        [&] { return !logged(chosen, from).empty(); }, "the relations command",
        [&] { return quiet(); }))
        << log_text();
    Window dlg = 0;
    ASSERT_TRUE(poll_until(
        [&] {
          return (dlg = transient_named("Kapcsol.*dokumentumok", frame)) && shown(dlg) && quiet();
        },
        "the relations dialog"));

    // The focus is in the year field, as the dialog opens; the fields name
    // the current row's law.
    output_of("xdotool windowfocus --sync " + std::to_string(dlg));
    ASSERT_TRUE(poll_until([&] { return quiet(); }, "the dialog focused"));
    size_t before = log().size();
    ASSERT_TRUE(resend_until_gone(dlg, [&] { output_of("xdotool key Return"); },
                                  "the dialog closed by Return"));
    // The relations looked up show a window of them or a box (none found);
    // a Cancel shows nothing.
    Window box = 0;
    EXPECT_TRUE(poll_until(
        [&] {
          return (box = transient_named("Figyelem", frame)) != 0 ||
                 !logged("window ", before).empty();
        },
        "the relations or the box after Return"))
        << "Return acted as Cancel\n" << log_text();
    if (box) {
      ASSERT_TRUE(
          resend_until_gone(box, [&] { send_key(box, XK_Return); }, "the box closed by Return"));
    }
  }
}

}  // namespace
