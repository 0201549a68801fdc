// The program's engine services under X, in process: the engine's progress
// step (xl_waitfv) moves the status line's indicator two steps a call, its
// abort poll (xl_breakfv) answers 1 once the abort box's button was clicked
// with the pointer, and while the steps run neither a menu accelerator nor a
// key meant for another window is handled; outside a pass both are. A wait
// for a lock another process holds shows on the status line.
#include <gtest/gtest.h>
#include <Xm/Xm.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "common/engresult.h"
#include "common/szotar.h"
#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_io.h"
#include "tests/support/frame_in_process.h"
#include "tests/support/gui_wait.h"
#include "tests/support/menu_items.h"
#include "tests/support/need_display.h"
#include "tests/support/poll_wait.h"
#include "tests/support/tempdir.h"
#include "tests/support/toolkit_double.h"
#include "tests/toolkit/gui_support.h"
#include "toolkit/frame.h"
#include "toolkit/statusline.h"

namespace {

using xttest::label_of;
using xttest::pixel_at;

std::vector<long> commands;
int client_keys = 0;

long proc(unsigned msg, unsigned w, unsigned long) {
  if (msg == 273) commands.push_back(w);
  return 0;
}

void count_key(Widget, XtPointer, XEvent*, Boolean*) { client_keys++; }

constexpr auto M = xttest::menu_item;

class EngineServicesGui : public testing::Test {
 protected:
  std::optional<ScopedService<XlAppServices>> use_services_;
  void SetUp() override {
    if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
    xttest::frame_xt_init("common_engresult_services_gui_test");
    menu = {M("&File", -1, 0, 1), M("&Open\tCtrl+O", 101, 0, 0), M("", -1, -1, 0)};
    acc = {{0x000F, 101}, {-1, -1}};
    xttest::ScriptedToolkit toolkit;
    create_window(nullptr, proc, menu.data(), nullptr, 1, acc.data(), 0, 0, 600, 400, 0xCF0000,
                  0, "engine services test");
    XtAddEventHandler(FirstWin->w[FW_CLIENT], KeyPressMask, False, count_key, nullptr);
    XtMapWidget(FirstWin->w[FW_SHELL]);
    xttest::pump_until([] { return xttest::viewable(FirstWin->w[FW_SHELL]); }, "the frame mapped");
    commands.clear();
    client_keys = 0;
    use_services_.emplace(xl_app_services, app_engine_services);
  }
  void TearDown() override {
    DestroyAbortDialog();
    use_services_.reset();
  }

  std::vector<tag_MenuStr> menu;
  std::vector<tag_AccTableStr> acc;
};

TEST_F(EngineServicesGui, ProgressStepMovesTwoBlocks) {
  SetStatusBarTextMode(0);
  EXPECT_EQ(0, xl_waitfv(100, 5, 1));
  EXPECT_EQ(2, statusline_steps());
  EXPECT_EQ(0, xl_waitfv(0, 0, 0));
  EXPECT_EQ(4, statusline_steps());
  SetStatusBarInc(0);
  SetStatusBarTextMode(1);
  EXPECT_EQ(0, xl_breakfv()) << "no abort box: nothing to abort";
}

TEST_F(EngineServicesGui, AbortClickStopsThePassAndCommandsStayOut) {
  // Control: outside a pass the accelerator and the key reach their targets.
  ASSERT_TRUE(gui::send_key(XtWindow(FirstWin->w[FW_SHELL]), XK_o, ControlMask));
  ASSERT_TRUE(gui::send_key(FirstWin->clientwindow, XK_a, 0));
  xttest::settle();
  ASSERT_EQ(std::vector<long>{101}, commands);
  ASSERT_EQ(1, client_keys);
  commands.clear();
  client_keys = 0;

  SetStatusBarTextMode(0);
  AbortDialog("Keres\x82s folyamatban");
  Widget button = statusline_abort_button();
  ASSERT_NE(nullptr, button);
  EXPECT_EQ(0, xl_breakfv());

  gui::PointerLock lock;
  XRaiseWindow(GlobalDisplay, XtWindow(XtParent(statusline_abort_box())));
  XSync(GlobalDisplay, False);
  Position bx, by;
  Dimension bw = 0, bh = 0;
  XtVaGetValues(button, XmNwidth, &bw, XmNheight, &bh, NULL);
  XtTranslateCoords(button, bw / 2, bh / 2, &bx, &by);
  ASSERT_TRUE(gui::send_key(XtWindow(FirstWin->w[FW_SHELL]), XK_o, ControlMask));
  ASSERT_TRUE(gui::send_key(FirstWin->clientwindow, XK_a, 0));
  pid_t pointer = gui::spawn({"xdotool", "mousemove", "--sync", std::to_string(bx),
                              std::to_string(by), "click", "1"});
  // The engine's scan: a step, then the poll, until the poll says stop.
  gui::step_until_input_seen(pointer, [] { xl_waitfv(0, 0, 0); },
                             [] { return xl_breakfv() == 1; });
  EXPECT_EQ(1, xl_breakfv()) << "the click must stop the pass";
  EXPECT_TRUE(commands.empty()) << "a menu command ran inside the pass";
  EXPECT_EQ(0, client_keys) << "a key reached another window inside the pass";

  DestroyAbortDialog();
  SetStatusBarTextMode(1);
  EXPECT_EQ(0, xl_breakfv()) << "no box, nothing to abort";
  xttest::settle();
  EXPECT_TRUE(commands.empty()) << "input of the pass is dropped, not replayed";
  EXPECT_EQ(0, client_keys);
}

// The program's services recording the status line's first field each
// time a lock wait shows or ends; the first showing lets the lock go (the
// other process that holds it is told through a pipe).
class StatusWatch : public AppEngineServices {
 public:
  void lock_wait_status(const char* text) override {
    AppEngineServices::lock_wait_status(text);
    shown.push_back(label_of(FirstWin->w[FW_STATUS0]));
    if (release >= 0) {
      close(release);
      release = -1;
    }
  }
  std::vector<std::string> shown;
  int release = -1;
};

// A save's lock another process holds: while the wait lasts the status line
// says so, in the user's language, and it is given back when the wait ends.
TEST_F(EngineServicesGui, LockWaitShowsOnTheStatusLineInTheUsersLanguage) {
  xttest::TempDir dir;
  const std::string file = dir / "wintrel2.ini", lock = file + ".lck";
  int go[2], release[2];
  ASSERT_EQ(0, pipe(go));
  ASSERT_EQ(0, pipe(release));
  pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    close(release[1]);
    int fd = open(lock.c_str(), O_RDWR | O_CREAT, 0644);
    char c = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 1 : 0;
    if (write(go[1], &c, 1) != 1) _exit(1);
    if (read(release[0], &c, 1) < 0) _exit(1);
    _exit(0);
  }
  close(release[0]);
  close(go[1]);
  char c = 0;
  ASSERT_EQ(1, read(go[0], &c, 1));
  close(go[0]);
  ASSERT_EQ(1, c);
  StatusWatch watch;
  watch.release = release[1];
  ScopedService<XlAppServices> use(xl_app_services, watch);
  opciorendszer_language = 1;
  int fd = io_lock_beside(file.c_str(), xttest::kGuiWaitMs);
  opciorendszer_language = 0;
  if (watch.release >= 0) close(watch.release);
  int status = 0;
  waitpid(holder, &status, 0);
  EXPECT_GE(fd, 0) << "taken once the other process let it go";
  io_unlock_beside(fd);
  ASSERT_GE(watch.shown.size(), 2u);
  EXPECT_EQ(" Waiting for another running copy of the program...", watch.shown.front());
  EXPECT_EQ(" ", watch.shown.back());
}

}  // namespace
