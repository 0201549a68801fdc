// Whole-program GUI test of the start message under X: a registry that asks
// for the start-message dialog gets it at a plain start, over the frame,
// with the registry's text; clearing "show again" and pressing "Tovább"
// leaves the registry file on disk with no start message, so the next start
// shows none. The program is run by tests/support/program.h.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/funcreg.h"
#include "tests/support/program.h"

namespace {

using xttest::lines_of;
using xttest::output_of;

class StartMessage : public xttest::ProgramTest {
 protected:
  bool set_flags(int flags) {
    static FuncRegStruct reg;
    if (funcreg_read(inst_.registry().c_str(), &reg) != FUNCREG_SIZE) return false;
    reg.startmsgflags = (int16_t)flags;
    snprintf(reg.startmsg, sizeof reg.startmsg, "Udvozoljuk a programban!");
    return funcreg_write(inst_.registry().c_str(), &reg) == 0;
  }
  int flags_on_disk() {
    static FuncRegStruct reg;
    if (funcreg_read(inst_.registry().c_str(), &reg) != FUNCREG_SIZE) return -1;
    return reg.startmsgflags;
  }
  // The "Figyelem" window over our frame; 0 when none shows.
  Window notice_over(Window frame) {
    for (const std::string& id : lines_of(output_of("xdotool search --name '^Figyelem$'"))) {
      Window b = (Window)strtoul(id.c_str(), nullptr, 10);
      Window owner = 0;
      if (b && XGetTransientForHint(dpy_, b, &owner) && owner == frame) return b;
    }
    return 0;
  }
  // Waits for it; 0, with a failure, when none shows.
  Window find_notice(Window frame) {
    Window box = 0;
    xttest::poll_until([&] { return (box = notice_over(frame)) != 0; },
                       "the start message over the frame");
    return box;
  }
};

TEST_F(StartMessage, ClearedShowAgainEndsTheStartMessage) {
  ASSERT_TRUE(set_flags(0x11));
  start({});
  Window w = find(title_);
  ASSERT_NE(w, 0u) << output();
  Window box = find_notice(w);
  ASSERT_NE(box, 0u) << "the start message";
  EXPECT_EQ(flags_on_disk(), 0x11);
  // Dialog units are two pixels: the box at (5, 125), "Tovább" at (5, 145)
  // 80 x 20. A click may land on another test's window covering the
  // dialog: raise it first.
  raise(box);
  click(box, 2 * 5 + 8, 2 * 125 + 15);
  // The box's click is handled before "Tovább" is pressed: the program has
  // nothing left to do.
  ASSERT_TRUE(xttest::poll_until([&] { return quiet(); }, "the program quiet after the click"));
  EXPECT_TRUE(resend_until_gone(
      box,
      [&] {
        raise(box);
        click(box, 2 * 45, 2 * 155);
      },
      "the start message closed by Tovabb"));
  EXPECT_TRUE(xttest::poll_until([&] { return flags_on_disk() == 0; },
                                 "the registry on disk without a start message"));
}

}  // namespace
