// Test support for the dialog tests: a frame built in-process on the test
// display, dialog procedures that log their messages, a script of steps run
// by time-outs inside a dialog's modal loop (the loop never returns to the
// test otherwise), and user input sent through the server from a second
// connection. Header-only; relies on Xt/Motif and toolkit/dialog.h.
#ifndef XT_TESTS_TOOLKIT_DIALOG_GUI_ENV_H
#define XT_TESTS_TOOLKIT_DIALOG_GUI_ENV_H

#include <gtest/gtest.h>
#include <Xm/Xm.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/frame_in_process.h"
#include "tests/support/gui_wait.h"
#include "tests/support/need_display.h"
#include "tests/toolkit/gui_support.h"
#include "toolkit/dialog.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/frame.h"
#include "toolkit/xmtext.h"

namespace dlgtest {

// One message a dialog procedure received.
struct Msg {
  int dialog;
  unsigned msg;
  unsigned w;
  unsigned long l;
  bool operator==(const Msg& o) const {
    return dialog == o.dialog && msg == o.msg && w == o.w && l == o.l;
  }
};
inline std::ostream& operator<<(std::ostream& os, const Msg& m) {
  return os << "{" << m.dialog << ", " << m.msg << ", " << m.w << ", 0x" << std::hex << m.l
            << std::dec << "}";
}

inline std::vector<Msg>& log() {
  static std::vector<Msg> l;
  return l;
}
// What a dialog's procedure does beyond logging, by dialog id.
inline std::map<int, std::function<long(unsigned, unsigned, unsigned long)>>& handlers() {
  static std::map<int, std::function<long(unsigned, unsigned, unsigned long)>> h;
  return h;
}

template <int ID>
long proc(unsigned msg, unsigned w, unsigned long l) {
  log().push_back(Msg{ID, msg, w, l});
  auto it = handlers().find(ID);
  return it == handlers().end() ? 0 : it->second(msg, w, l);
}

// The messages of one kind that a dialog received.
inline std::vector<Msg> received(int dialog, unsigned msg) {
  std::vector<Msg> out;
  for (const Msg& m : log())
    if (m.dialog == dialog && m.msg == msg) out.push_back(m);
  return out;
}

// Steps run one after another by time-outs while dialogs run; each step is
// scheduled before the previous one runs, so a step may run a nested
// dialog. A step runs only once every X event the previous steps caused has
// been handled (a nested dialog mapped and drawn, a click's release seen)
// and the steps still running are inside dialogs they opened, polled and
// bounded, for Xt handles a due time-out before queued events.
// After the last step any dialog still open is ended with -99, so a
// failing test cannot hang.
class Script {
 public:
  explicit Script(int interval = 300) : interval_(interval) {}
  // A script that goes out of scope takes its pending time-out with it, so
  // its watchdog cannot end a later test's dialog or touch freed memory.
  ~Script() {
    if (pending_) XtRemoveTimeOut(pending_);
  }
  Script& then(std::function<void()> f) {
    steps_.push_back({nullptr, std::string(), std::move(f)});
    return *this;
  }
  // A step that runs once cond holds (polled while dialogs run), for input
  // whose effect arrives at the machine's pace; after ms it fails saying
  // what it waited for and runs f anyway, so the dialogs still end.
  Script& when(std::function<bool()> cond, const std::string& what, std::function<void()> f,
               int ms = kBound) {
    steps_.push_back({std::move(cond), what, std::move(f), ms});
    return *this;
  }
  void start(int delay = 150) {
    pending_ = XtAppAddTimeOut(GlobalAppContext, (unsigned long)delay, tick, this);
  }

  // No X event waits to be handled, after a round trip that brought in
  // every event the server had for us.
  static bool events_handled() {
    if (GlobalDisplay) XSync(GlobalDisplay, False);
    return !(XtAppPending(GlobalAppContext) & XtIMXEvent);
  }
  static int dialogs_up() {
    int n = 0;
    for (int i = 0; i < DLG_STACK_SLOTS; i++) n += DialogOnList[i] != -1;
    return n;
  }
  // A step still running (it ran a dialog that a later step acts in) is
  // inside a dialog it opened: after that dialog ends, events still run
  // before the call that ran it returns, and its caller has yet to act on
  // the result.
  bool inside_opened_dialog() const {
    return running_.empty() || dialogs_up() > running_.back();
  }

 private:
  static void tick(XtPointer p, XtIntervalId*) {
    Script* s = (Script*)p;
    s->pending_ = 0;
    if (s->next_ < s->steps_.size()) {
      Step& step = s->steps_[s->next_];
      bool handled = s->inside_opened_dialog() && events_handled();
      if (!handled || (step.cond && !step.cond())) {
        if (s->waited_ < step.ms) {
          s->waited_ += kPoll;
          s->pending_ = XtAppAddTimeOut(GlobalAppContext, kPoll, tick, p);
          return;
        }
        ADD_FAILURE() << "waited " << step.ms << " ms before step " << s->next_ + 1 << " for "
                      << (handled ? step.what
                                  : "the X events to be handled and the steps before to return");
      }
      s->waited_ = 0;
      size_t i = s->next_++;
      s->pending_ = XtAppAddTimeOut(GlobalAppContext, (unsigned long)s->interval_, tick, p);
      s->running_.push_back(dialogs_up());
      s->steps_[i].run();
      s->running_.pop_back();
      return;
    }
    if (s->closed_) return;
    s->closed_ = true;
    s->pending_ = XtAppAddTimeOut(GlobalAppContext, 3000, watchdog, p);
  }
  // A dialog still open once its grace has passed and the X events that
  // could end it have been handled.
  static void watchdog(XtPointer p, XtIntervalId*) {
    Script* s = (Script*)p;
    s->pending_ = 0;
    if (dialogs_up() && !events_handled() && s->waited_ < kBound) {
      s->waited_ += kPoll;
      s->pending_ = XtAppAddTimeOut(GlobalAppContext, kPoll, watchdog, p);
      return;
    }
    for (int i = DLG_STACK_SLOTS - 1; i >= 0; i--)
      if (DialogOnList[i] != -1) {
        ADD_FAILURE() << "dialog " << DialogOnList[i] << " still open after the script";
        DestroyDialog(DialogOnList[i], -99);
        return;
      }
  }
  static constexpr int kBound = xttest::kGuiWaitMs;
  struct Step {
    std::function<bool()> cond;
    std::string what;
    std::function<void()> run;
    int ms = kBound;
  };
  static constexpr int kPoll = 20;
  std::vector<Step> steps_;
  std::vector<int> running_;  // dialogs up when each running step began
  int waited_ = 0;
  XtIntervalId pending_ = 0;
  size_t next_ = 0;
  int interval_;
  bool closed_ = false;
};

// Every owner-drawn list of dialog dlg is on the screen with its X
// resources (marks can be set), for a step that must come after what a
// dialog does once its lists are drawn: the time-out that does it then
// expires before the next step's.
inline bool lists_drawn(int dlg) {
  DialogData_tag* d = dlg_find(dlg);
  if (!d) return false;
  for (int i = 0; i < d->nodlists; i++)
    if (!d->odlists[i].initialised) return false;
  return true;
}

// Input sent by xdotool has been turned into events by the server when it
// exits (its connection closes with a round trip); one round trip of ours
// then brings those events into this process, and they are handled here, so
// the script's next step sees what the input did however loaded the machine.
inline void settle(Widget w) { xttest::handle_x_events(XtDisplay(w)); }

// A click of the first button in the middle of w (or at x, y), as the
// user makes it (XTest through xdotool): Motif buttons act on a release
// only when the server's pointer is really inside them.
inline void click(Widget w, int x = -1, int y = -1) {
  Dimension width = 0, height = 0;
  XtVaGetValues(w, XmNwidth, &width, XmNheight, &height, NULL);
  XSync(XtDisplay(w), False);
  {
    gui::PointerLock lock;
    gui::sh("xdotool mousemove --window " + std::to_string(XtWindow(w)) + " " +
            std::to_string(x >= 0 ? x : width / 2) + " " + std::to_string(y >= 0 ? y : height / 2) +
            " click 1");
  }
  // Outside the lock: a handler may run a nested dialog whose steps click too.
  settle(w);
}

// A key typed by the user while the pointer rests in w (the server's focus
// follows the pointer without a window manager); keys is xdotool's name.
inline void type_key(Widget w, const std::string& keys) {
  XSync(XtDisplay(w), False);
  {
    gui::PointerLock lock;
    gui::sh("xdotool mousemove --window " + std::to_string(XtWindow(w)) + " 2 2 key " + keys);
  }
  settle(w);
}

// Handles X events only (never time-outs: a script's next step waits in
// one) until cond holds; false, with a failure saying what was waited for,
// when it never held. For steps that must see the effect of input another
// connection sent, which reaches this process at its own pace.
inline bool pump_until(const std::function<bool()>& cond, const std::string& what,
                       int ms = xttest::kGuiWaitMs) {
  return xttest::pump_x_until(cond, what, ms);
}

// The text a text field or text widget holds ("" for any other widget).
inline std::string text_of(Widget w) {
  char* v = nullptr;
  if (XmIsTextField(w))
    v = XmTextFieldGetString(w);
  else if (XmIsText(w))
    v = XmTextGetString(w);
  std::string out = v ? v : "";
  XtFree(v);
  return out;
}

// Text typed by the user into w after clicking into it.
inline void type_text(Widget w, const std::string& text) {
  XSync(XtDisplay(w), False);
  {
    gui::PointerLock lock;
    gui::sh("xdotool mousemove --window " + std::to_string(XtWindow(w)) + " 4 4 click 1 type '" +
            text + "'");
  }
  settle(w);
}

// The same for a text widget that keeps what is typed as it is typed: it
// returns once the widget holds the text (the steps after it check what the
// dialog made of it), failing after a bounded wait.
inline void type_text_seen(Widget w, const std::string& text) {
  type_text(w, text);
  pump_until([&] { return text_of(w).find(text) != std::string::npos; },
             "the text '" + text + "' typed into " + XtName(w));
}

// The frame every dialog test runs over: a frame of its own on a connection
// of its own (xttest::FrameSetAside). When the test ends, its frame and
// connection go, and a frame the process had before (the list-window tests
// set one up once) is current again.
class DialogGui : public testing::Test {
 protected:
  void SetUp() override {
    if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
    aside_.emplace();
    xttest::frame_xt_init("xttk_dialog_gui_test");
    create_window(nullptr, frameproc, nullptr, nullptr, 0, nullptr, 0, 0, 640, 480, 0xCF0000, 0,
                  "dialog test");
    XtMapWidget(FirstWin->w[FW_SHELL]);
    xttest::pump_until([] { return xttest::viewable(FirstWin->w[FW_SHELL]); },
                       "the test frame on the screen");
    log().clear();
    handlers().clear();
    framelog().clear();
  }

  // Dialogs created but never run are abandoned, which frees them.
  void TearDown() override {
    if (!aside_) return;
    while (FirstDialog) {
      FirstDialog->procedure = abandon;
      ExecDialog(FirstDialog->id);
    }
    aside_.reset();
  }
  std::optional<xttest::FrameSetAside> aside_;
  static long abandon(unsigned msg, unsigned, unsigned long) { return msg == 272 ? -2 : 0; }

  static std::vector<Msg>& framelog() {
    static std::vector<Msg> l;
    return l;
  }
  static long frameproc(unsigned msg, unsigned w, unsigned long l) {
    framelog().push_back(Msg{0, msg, w, l});
    return 0;
  }

  // The first widget named name under w (w itself included), or null.
  static Widget find(Widget w, const char* name) {
    if (!w) return nullptr;
    if (strcmp(XtName(w), name) == 0) return w;
    if (XtIsComposite(w)) {
      WidgetList kids = nullptr;
      Cardinal n = 0;
      XtVaGetValues(w, XmNchildren, &kids, XmNnumChildren, &n, NULL);
      for (Cardinal i = 0; i < n; i++)
        if (Widget f = find(kids[i], name)) return f;
    }
    return nullptr;
  }


 public:
  struct Geometry {
    int x, y, width, height;
    bool operator==(const Geometry& o) const {
      return x == o.x && y == o.y && width == o.width && height == o.height;
    }
  };
  static Geometry geometry(Widget w) {
    Position x = 0, y = 0;
    Dimension wd = 0, ht = 0;
    XtVaGetValues(w, XmNx, &x, XmNy, &y, XmNwidth, &wd, XmNheight, &ht, NULL);
    return Geometry{x, y, wd, ht};
  }

 protected:
};

inline std::ostream& operator<<(std::ostream& os, const DialogGui::Geometry& g) {
  return os << g.x << "," << g.y << " " << g.width << "x" << g.height;
}

// Starts a case on the widgets' Xft road, set as the program sets it, with
// a test frame on the screen, in a process of its own (gui::run_case);
// false when the display has no such road (no RENDER or no Liberation
// Sans). tk_widget_fonts_reset ends the road.
inline bool xft_frame_up(const char* name) {
  xttest::frame_xt_init(name);
  tk_force_latin2_fonts(GlobalDisplay);
  if (!tk_widget_fonts(GlobalDisplay)) {
    tk_widget_fonts_reset();
    return false;
  }
  create_window(nullptr, proc<0>, nullptr, nullptr, 0, nullptr, 0, 0, 640, 480, 0xCF0000, 0,
                "dialog test");
  XtMapWidget(FirstWin->w[FW_SHELL]);
  xttest::pump_until([] { return xttest::viewable(FirstWin->w[FW_SHELL]); },
                     "the test frame on the screen");
  return true;
}

// Dialog ID with a control of each kind, shown and closed with `key` typed
// on its Cancel button: Escape cancels (2), Return presses the default
// button, OK (1). Answers the dialog's result.
template <int ID>
int run_closed_with(const char* key) {
  handlers()[ID] = [](unsigned msg, unsigned w, unsigned long) -> long {
    if (msg == 273 && (w == 1 || w == 2)) DestroyDialog(ID, (int)w);
    return 0;
  };
  CreateDialogInd(10, 10, 200, 140, proc<ID>, "Be\xa0ll\xa1t\xa0sok", 0x80, "BorDlg", 0, "", 0,
                  ID);
  AddGroupBox(ID, 20, "&Csoport", 5, 5, 120, 60);
  AddCheckBox(ID, 21, "&Egy", 10, 15, 80, 10, 0, 0);
  AddCheckBox(ID, 22, "&Kett\x93", 10, 27, 80, 10, 0, 0);
  AddRadioButton(ID, 23, "&H\xa0rom", 10, 39, 80, 10, 0);
  AddStaticText(ID, 25, "Sz\x94veg", 130, 5, 60, 10, 0, 0);
  AddComboBox(ID, 26, 130, 20, 60, 40, 3, 0);
  AddEdit(ID, 27, "abc", 5, 75, 100, 12, 0, 0, 0, 0);
  AddButton(ID, 1, "OK", 5, 110, 40, 14, 1);
  AddButton(ID, 2, "M\x82gse", 60, 110, 40, 14, 0);
  DialogData_tag* d = dlg_find(ID);
  Script s;
  s.then([&] { type_key(d->buttons[1].w, key); }).start();
  return ExecDialog(ID);
}

}  // namespace dlgtest

#endif
