// The test support's road to the program's windows when one goes away under
// a case (tests/support/program.h on the private Xvfb): keys and requests
// sent to a window that has gone are a failed step of the case, which goes
// on, not the end of the whole test program.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "tests/support/program.h"

namespace {

class GuiGoneWindow : public xttest::ProgramTest {};

TEST_F(GuiGoneWindow, KeysToAWindowThatHasGoneAreAFailedStep) {
  start({"/S"});
  Window frame = find_frame();
  ASSERT_NE(frame, 0u) << output();
  ASSERT_TRUE(wait_started()) << log_text();
  EXPECT_TRUE(send_key(frame, XK_Shift_L)) << "a key to the frame while it shows";
  // The program ends; its frame goes with its connection.
  stop();
  ASSERT_TRUE(xttest::poll_until([&] { return !shown(frame); }, "the frame gone"));
  EXPECT_FALSE(send_key(frame, XK_Escape)) << "a key to the frame that has gone";
  EXPECT_FALSE(send_delete(frame)) << "a close request to the frame that has gone";
  // The test program's connection still serves the case.
  Window child = 0;
  int x = -1, y = -1;
  EXPECT_TRUE(XTranslateCoordinates(dpy_, DefaultRootWindow(dpy_), DefaultRootWindow(dpy_), 3, 4,
                                    &x, &y, &child));
  EXPECT_EQ(x, 3);
}

}  // namespace
