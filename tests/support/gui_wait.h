// Test support for GUI tests that run the toolkit's events inside the test
// process: waits on conditions, never on elapsed time. settle() handles
// everything the server has for us and every time-out already due;
// pump_until() runs events until a condition holds and, after a generous
// bound, fails saying what it waited for; handle_x_events() and
// pump_x_until() do the same with X events only (a gtest failure in a test, a
// line on standard error elsewhere, e.g. a benchmark). Header-only; relies
// on Xt and the toolkit's display globals.
#ifndef XT_TESTS_SUPPORT_GUI_WAIT_H
#define XT_TESTS_SUPPORT_GUI_WAIT_H

#include <X11/Intrinsic.h>
#include <X11/Xlib.h>
#include <sys/select.h>

#include <chrono>
#include <functional>
#include <string>

#include "tests/support/poll_wait.h"
#include "toolkit/tkwin.h"

namespace xttest {

namespace detail {
// Blocks until the display's connection has input or ms pass.
inline void wait_input(int ms) {
  int fd = ConnectionNumber(GlobalDisplay);
  fd_set in;
  FD_ZERO(&in);
  FD_SET(fd, &in);
  timeval tv{0, ms * 1000};
  select(fd + 1, &in, nullptr, nullptr, &tv);
}
}  // namespace detail

// Handles, until none is left, every X event a round trip brings in (with
// the events handling them cause), every time-out already due and every
// time-out set to fall due a moment from now (a posted message, a child's
// focus step). True when it got there; false, with a failure, when events
// kept coming.
inline bool settle(int bound_ms = kGuiWaitMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(bound_ms);
  auto over = [&] {
    if (std::chrono::steady_clock::now() < end) return false;
    detail::wait_failed(bound_ms, "the X events to stop coming");
    return true;
  };
  for (;;) {
    long handled = 0;
    for (;;) {
      if (!XtAppPending(GlobalAppContext)) {
        XSync(GlobalDisplay, False);
        if (!XtAppPending(GlobalAppContext)) break;
      }
      XtAppProcessEvent(GlobalAppContext, XtIMAll);
      handled++;
      if (over()) return false;
    }
    // Time-outs are run in the order they fall due: once this one has run,
    // so has every one set for sooner.
    bool fired = false;
    XtIntervalId id = XtAppAddTimeOut(GlobalAppContext, 3,
                                      [](XtPointer p, XtIntervalId*) { *(bool*)p = true; }, &fired);
    while (!fired) {
      if (XtAppPending(GlobalAppContext)) {
        XtAppProcessEvent(GlobalAppContext, XtIMAll);
        handled++;
      } else {
        detail::wait_input(1);
      }
      if (!fired && over()) {
        XtRemoveTimeOut(id);
        return false;
      }
    }
    if (handled == 1) return true;  // the marker alone
  }
}

// Runs events (X events, time-outs as they fall due) until cond holds; false,
// with a failure saying what was waited for, when it does not hold within
// bound_ms.
inline bool pump_until(const std::function<bool()>& cond, const std::string& what,
                       int bound_ms = kGuiWaitMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(bound_ms);
  for (;;) {
    settle(bound_ms);
    if (cond()) return true;
    if (std::chrono::steady_clock::now() >= end) {
      detail::wait_failed(bound_ms, what);
      return false;
    }
    detail::wait_input(5);
  }
}

// Handles the X events a round trip brings in, and the events handling
// them cause, but no time-out: for code running inside a time-out that
// must not let the next one run (a dialog test's script step).
inline void handle_x_events(::Display* dpy = nullptr) {
  XSync(dpy ? dpy : GlobalDisplay, False);
  while (XtAppPending(GlobalAppContext) & XtIMXEvent)
    XtAppProcessEvent(GlobalAppContext, XtIMXEvent);
}

// Handles X events only, as handle_x_events(), until cond holds; false,
// with a failure saying what was waited for, when it does not hold within
// bound_ms. For the effect of input another connection sent, seen from
// inside a time-out.
inline bool pump_x_until(const std::function<bool()>& cond, const std::string& what,
                         int bound_ms = kGuiWaitMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(bound_ms);
  while (!cond()) {
    if (std::chrono::steady_clock::now() >= end) {
      detail::wait_failed(bound_ms, what);
      return false;
    }
    if (XtAppPending(GlobalAppContext) & XtIMXEvent)
      XtAppProcessEvent(GlobalAppContext, XtIMXEvent);
    else
      detail::wait_input(5);
  }
  return true;
}

// Runs events until a time-out of ms set now has run; every time-out due
// before it has run too. For checks that something timed did not happen,
// and for input that must come at least ms after the last.
inline bool run_timeouts_for(int ms) {
  bool fired = false;
  XtIntervalId id = XtAppAddTimeOut(GlobalAppContext, (unsigned long)ms,
                                    [](XtPointer p, XtIntervalId*) { *(bool*)p = true; }, &fired);
  if (pump_until([&] { return fired; }, "a time-out of " + std::to_string(ms) + " ms")) return true;
  XtRemoveTimeOut(id);
  return false;
}

// The widget's window is mapped and viewable on the screen.
inline bool viewable(Widget w) {
  if (!w || !XtIsRealized(w)) return false;
  XWindowAttributes a;
  return XGetWindowAttributes(XtDisplay(w), XtWindow(w), &a) && a.map_state == IsViewable;
}

// Runs fn while the frame's shell handles an X event (a client message sent
// to it), as a menu choice or a key runs a command; true once it ran.
inline bool run_inside_event(const std::function<void()>& fn, const char* what) {
  struct Call {
    const std::function<void()>* fn;
    bool done;
  } call{&fn, false};
  XtEventHandler handler = [](Widget, XtPointer client, XEvent* ev, Boolean*) {
    Call* c = static_cast<Call*>(client);
    if (ev->type != ClientMessage || c->done) return;
    (*c->fn)();
    c->done = true;
  };
  Widget shell = FirstWin->w[FW_SHELL];
  XtAddEventHandler(shell, NoEventMask, True, handler, &call);
  XEvent ev = {};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = XtWindow(shell);
  ev.xclient.message_type = XInternAtom(GlobalDisplay, "XTAVORIN_TEST", False);
  ev.xclient.format = 32;
  XSendEvent(GlobalDisplay, XtWindow(shell), False, NoEventMask, &ev);
  bool handled = pump_until([&] { return call.done; }, what);
  XtRemoveEventHandler(shell, NoEventMask, True, handler, &call);
  return handled;
}

}  // namespace xttest

#endif
