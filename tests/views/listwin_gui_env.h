// Helpers of the list-window tests and benchmark: a toolkit frame built in
// this process on the test display (no main loop: the test pumps events),
// the font catalogue and colour records, an engine started on a fixture
// installation, an owner procedure that logs every notification, and the X
// tools (xdotool, xwd, convert). Header-only; relies on the toolkit, the
// views, the engine and the fixture writer.
#ifndef XT_TESTS_VIEWS_LISTWIN_GUI_ENV_H
#define XT_TESTS_VIEWS_LISTWIN_GUI_ENV_H

#include <X11/Xlib.h>
#include <Xm/Xm.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "tests/fixture/fixture.h"
#include "tests/support/frame_in_process.h"
#include "tests/support/gui_wait.h"
#include "tests/support/open_env.h"
#include "toolkit/frame.h"
#include "toolkit/mdi.h"
#include "toolkit/options.h"
#include "toolkit/tkwin.h"
#include "views/fontcat.h"
#include "views/listwin.h"

namespace lwenv {

struct Msg {
  unsigned msg;
  unsigned w;
  long l;
};

// Notifications the owner procedure received, and its answer to 1029.
inline std::vector<Msg>& owner_log() {
  static std::vector<Msg> log;
  return log;
}
inline long& create_reply() {
  static long reply = 0;
  return reply;
}
inline std::vector<Msg>& frame_log() {
  static std::vector<Msg> log;
  return log;
}

inline long owner(unsigned msg, unsigned w, unsigned long l) {
  owner_log().push_back({msg, w, (long)l});
  return msg == 1029 ? create_reply() : 0;
}
inline long frame_proc(unsigned msg, unsigned w, unsigned long l) {
  frame_log().push_back({msg, w, (long)l});
  return 0;
}

inline int count(unsigned msg, long l = -1) {
  int n = 0;
  for (const Msg& m : owner_log()) n += m.msg == msg && (l < 0 || m.l == l);
  return n;
}

inline std::string sh(const std::string& cmd) {
  std::string out;
  FILE* p = popen((cmd + " 2>/dev/null").c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

using xttest::settle;

// Runs events until cond holds; false, with a failure naming the line that
// waited, when it never does.
template <class F>
inline bool pump_until(F cond, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  return xttest::pump_until(cond, std::string("the condition of ") + file + ":" + std::to_string(line));
}

// The frame, fonts and colours, once per process on the display in
// $DISPLAY. False (with the reason) when there is no display.
inline bool start_gui(std::string* why) {
  static int state = 0;  // 0 not tried, 1 up, -1 failed
  static std::string reason;
  if (state == 0) {
    state = -1;
    const char* d = getenv("DISPLAY");
    if (!d || !*d) {
      reason = "no DISPLAY";
    } else {
      xttest::frame_xt_init("xtlistwin_test");
      GlobalColormap = DefaultColormap(GlobalDisplay, GlobalScreen);
      create_window(nullptr, frame_proc, nullptr, nullptr, 0, nullptr, 0, 0, 900, 700, 0, 0,
                    "listwin test");
      Show(FirstWin, 1);
      pump_until([] { return xttest::viewable(FirstWin->w[FW_SHELL]); });
      static xttest::TempDir fontdir;
      fontcat_set_tmpdir(fontdir.slashed().c_str());
      InitFontServer(GlobalDisplay);
      color_init();
      // white / black, current: navy / white, marked: light grey / black,
      // current and marked: teal / white, hits: yellow / black.
      const long colors[10] = {0xFFFFFF, 0x000000, 0x800000, 0xFFFFFF, 0xC0C0C0,
                               0x000000, 0x808000, 0xFFFFFF, 0x00FFFF, 0x000000};
      SetGlobalCimmutColor(colors, 100, "helvetica", 1);
      SetGlobalAlcimColor(colors, 100, "helvetica", 1);
      SetGlobalTargyszoColor(colors, 100, "helvetica", 1);
      SetGlobalLbjLstColor(colors, 100, "helvetica", 1);
      settle();
      state = 1;
    }
  }
  if (why) *why = reason;
  return state == 1;
}

// No window manager gives the frame the keyboard focus, which the MDI
// children's focus requests need: the frame takes it while a test runs and
// hands it back to the pointer afterwards (other tests on the display rely
// on the pointer's focus).
inline void focus_frame(bool on) {
  if (!GlobalDisplay || !FirstWin) return;
  if (on)
    XSetInputFocus(GlobalDisplay, XtWindow(FirstWin->w[FW_SHELL]), RevertToPointerRoot,
                   CurrentTime);
  else
    XSetInputFocus(GlobalDisplay, PointerRoot, RevertToPointerRoot, CurrentTime);
  XSync(GlobalDisplay, False);
}

// The X window of a list window's drawing area (0 without one).
inline Window draw_window(int id) {
  tagListWinData* w = get_child(id);
  return w && w->mdichild && w->mdichild->draw ? XtWindow(w->mdichild->draw) : 0;
}

// The catalogue index of database number 1.
inline int first_dbase() { return xl_dbase_no2dt(1); }

// Closes every list window and pumps until they are gone; the frame then
// lets go of the children it kept for the next windows, which are made
// afresh as in a process of their own.
inline void close_all() {
  for (int i = 0; i < mdiindex; i++)
    if (ListWinArr[i].winindex != -1) M_DestroyWindow(ListWinArr[i].handle);
  pump_until([] { return listwin_count() == 0; });
  MDIFrameDropKeptChildren(FirstWin);
  settle();
}

// Opens a list window of kind 0 over title-index slot `slot` and waits until
// it has drawn; returns its id (-1 when it did not come up).
inline int open_title_window(int slot, const char* caption) {
  int id = 2000 + slot;
  CreateListWindow(id, slot, const_cast<char*>(caption), owner, nullptr, 0);
  tagListWinData* w = get_child(id);
  if (!w) return -1;
  pump_until([&] { return w->active != 0; });
  settle();
  return w->active ? id : -1;
}

}  // namespace lwenv

#endif
