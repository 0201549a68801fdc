// A process holds the save turnstile of the online database 16's folder
// ("xtsave.lck", as a copy that waits to save there holds it) and is
// stopped, as Ctrl+Z stops a copy. The built program starts on the same
// installation, shows database 16's title index at its start and opens
// three of its texts with Down and Return through the X server: it shows
// one box in all (each box found with xdotool and closed), and every text
// opens.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>

#include <functional>
#include <optional>
#include <string>

#include "common/funcreg.h"
#include "tests/support/app_install.h"
#include "tests/support/files.h"
#include "tests/support/lock_holder.h"
#include "tests/support/open_env.h"
#include "tests/support/program.h"
#include "tests/support/title_loads.h"

namespace {

using xttest::poll_until;

class StalledSaveProgram : public xttest::ProgramTest {
 protected:
  // The installation, with the program, its registry (the case's
  // caption) and its settings beside it.
  void install(const std::string& settings) {
    in_.emplace(xtloads::installation());
    ASSERT_TRUE(in_->ok()) << in_->error();
    root_ = in_->written().root;
    caption_ = title_;
    ASSERT_TRUE(xtinst::put_program(root_, caption_)) << root_;
    ASSERT_TRUE(xttest::write_file(root_ + "wintrel2.ini", settings));
  }
  // Waits for cond, closing with Return every box of the frame that shows
  // meanwhile (each counted in boxes_ once it is mapped: a box's window is
  // named before it shows and may be kept after it closed).
  bool until(Window frame, const std::function<bool()>& cond, const std::string& what) {
    return poll_until(
        [&] {
          Window box = transient_named("Figyelem!", frame);
          if (box && shown(box)) {
            boxes_++;
            EXPECT_TRUE(resend_until_gone(box, [&] { send_key(box, XK_Return); },
                                          "the box closed by Return"));
          }
          return cond();
        },
        what);
  }

  // Ctrl+F6 (next window) until the window whose activation the log line
  // `line` tells of is active.
  bool activate(Window frame, const std::string& line) {
    size_t from = log().size();
    for (int i = 0; i < 20; i++) {
      send_key(frame, XK_F6, ControlMask);
      if (!until(frame, [&] { return quiet(); }, "the program quiet after Ctrl+F6")) return false;
      if (!wait_line(line, 0, from).empty()) return true;
    }
    ADD_FAILURE() << "no activation '" << line << "'";
    return false;
  }

  std::optional<xtopen::Installed> in_;
  std::string caption_;
  int boxes_ = 0;
};

TEST_F(StalledSaveProgram, AStoppedCopyHoldingTheSaveTurnstileCostsOneBox) {
  ASSERT_NO_FATAL_FAILURE(install("[Rendszer]\r\nTipp=0\r\nAutoLoad=1\r\nLastDbase=16\r\n"));
  xttest::FileLockHolder saving(in_->db(1).dir + "xtsave.lck");
  ASSERT_TRUE(saving.held());
  ASSERT_EQ(kill(saving.pid(), SIGSTOP), 0);
  start({});
  Window frame = find(caption_);
  ASSERT_NE(frame, 0u) << output();
  std::string area;
  ASSERT_TRUE(until(frame, [&] { return !(area = logged("listarea ")).empty(); },
                    "database 16's title index shown"))
      << log_text();
  xttest::LogArea list = xttest::parse_area(area, "listarea");
  ASSERT_NE(list.window, 0u) << log_text();
  const std::string h = std::to_string(list.handle);
  for (int row = 0; row < 3; row++) {
    SCOPED_TRACE(row);
    const std::string r = std::to_string(row);
    if (row > 0) {
      ASSERT_TRUE(activate(frame, "cimmutato 1026 " + h)) << log_text();
      ASSERT_TRUE(key_until(list.window, XK_Down, 0, "cimmutato 1027 " + h + " " + r))
          << log_text();
    }
    ASSERT_TRUE(key_until(list.window, XK_Return, 0, "cimmutato 1025 " + h + " " + r))
        << log_text();
    ASSERT_TRUE(until(frame, [&] { return !logged("opentext " + h + " " + r + " ").empty(); },
                      "the text of row " + r + " opened"))
        << boxes_ << " boxes closed so far\n" << log_text();
  }
  ASSERT_TRUE(until(frame, [&] { return quiet(); }, "the program quiet"));
  EXPECT_EQ(boxes_, 1) << "boxes for a start, the title index and three texts";
  EXPECT_EQ(transient_named("Figyelem!", frame), 0u);
  stop();
}

}  // namespace
