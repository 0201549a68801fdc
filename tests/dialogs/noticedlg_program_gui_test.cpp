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
using xttest::sleep_ms;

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
  // The "Figyelem" window over our frame; 0 when none shows in time.
  Window find_notice(Window frame, int ms = 20000) {
    for (int t = 0; t < ms; t += 100) {
      for (const std::string& id : lines_of(output_of("xdotool search --name '^Figyelem$'"))) {
        Window b = (Window)strtoul(id.c_str(), nullptr, 10);
        Window owner = 0;
        if (b && XGetTransientForHint(dpy_, b, &owner) && owner == frame) return b;
      }
      sleep_ms(100);
    }
    return 0;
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
  sleep_ms(300);
  for (int attempt = 0; attempt < 10 && shown(box); attempt++) {
    raise(box);
    click(box, 2 * 45, 2 * 155);
    for (int t = 0; t < 1500 && shown(box); t += 100) sleep_ms(100);
  }
  EXPECT_FALSE(shown(box));
  for (int t = 0; t < 5000 && flags_on_disk() != 0; t += 100) sleep_ms(100);
  EXPECT_EQ(flags_on_disk(), 0) << "the registry on disk holds no start message";
}

}  // namespace
