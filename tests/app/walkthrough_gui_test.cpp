// Whole-program GUI tests of a user's walk through the program: xtavorin on
// the sample installation under X (the display in $DISPLAY, else a private
// Xvfb; tests/support/program.h), driven by keys sent to its windows,
// checked through the test log. Each case is a step that once failed for a
// user.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/program.h"

namespace {

using Area = xttest::LogArea;

class Walkthrough : public xttest::ProgramTest {
 protected:
  // Sends the key to the frame until a line starting with `line` follows
  // the lines logged before (resend_until); true when it came.
  bool frame_key_until(KeySym sym, unsigned state, const std::string& line, size_t from) {
    return xttest::resend_until([&] { send_key(frame_, sym, state); },
                                [&] { return !logged(line, from).empty(); },
                                "a log line starting '" + line + "'", [&] { return quiet(); });
  }

  Window frame_ = 0;
  int slot_ = -1;
};

// The next-window command (Ctrl+F6) from a maximised law text to the title
// index under it: the title index becomes the active window. (The child to
// be activated stayed insensitive from the time the other was maximised, so
// the keyboard never reached it and the law text stayed active.)
TEST_F(Walkthrough, NextWindowActivatesTheWindowUnderAMaximisedOne) {
  Area a = open_title_row(0, &frame_, &slot_);
  ASSERT_NE(a.window, 0u) << log_text();
  std::string text = std::to_string(4000 + slot_);
  ASSERT_FALSE(wait_line("jogszab 1036 " + text + " 0").empty()) << log_text();
  // The law text's opening has run its course (its focus step included).
  ASSERT_TRUE(xttest::poll_until([&] { return quiet(); }, "the program quiet after the opening"));
  size_t before = log().size();
  ASSERT_TRUE(frame_key_until(XK_F6, ControlMask, "273 1074", before)) << log_text();
  size_t sent = before;
  std::vector<std::string> l = log();
  while (sent < l.size() && l[sent] != "273 1074") sent++;
  EXPECT_FALSE(wait_line_from("cimmutato 1026 ", sent).empty())
      << "the title index active after Ctrl+F6\n"
      << log_text();
  // And back: the law text is active again.
  before = log().size();
  ASSERT_TRUE(frame_key_until(XK_F6, ControlMask, "273 1074", before)) << log_text();
  EXPECT_FALSE(wait_line_from("jogszab 1026 " + text + " ", before).empty())
      << "the law text active after the second Ctrl+F6\n"
      << log_text();
  EXPECT_EQ(wait_exit(100), -1) << "the program still runs";
}

}  // namespace
