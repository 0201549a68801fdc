// Test support: the pop-ups a program shows (a posted menu's shell and
// other override-redirect windows at the top of the screen), for tests
// that must wait until a menu is up before they pick from it, or down
// again before they go on. The waits have the one bound of poll_wait.h and
// fail saying what they waited for. Header-only; relies on Xlib.
#ifndef XT_TESTS_SUPPORT_POPUPS_H
#define XT_TESTS_SUPPORT_POPUPS_H

#include <X11/Xlib.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <string>

#include "tests/support/poll_wait.h"

namespace xttest {

// The viewable override-redirect children of the root window. Windows
// that go away meanwhile are skipped.
inline std::set<Window> popups(::Display* d) {
  std::set<Window> out;
  XSync(d, False);
  XErrorHandler old = XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
  Window root, parent, *kids = nullptr;
  unsigned n = 0;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &kids, &n)) {
    for (unsigned i = 0; i < n; i++) {
      XWindowAttributes a = {};
      if (XGetWindowAttributes(d, kids[i], &a) && a.override_redirect &&
          a.map_state == IsViewable)
        out.insert(kids[i]);
    }
    if (kids) XFree(kids);
  }
  XSync(d, False);
  XSetErrorHandler(old);
  return out;
}

// A pop-up on the screen now that is not in `before`; 0 when there is none.
// For the condition of a retry loop (resend_until).
inline Window new_popup(::Display* d, const std::set<Window>& before) {
  for (Window w : popups(d))
    if (!before.count(w)) return w;
  return 0;
}

// Waits until a pop-up that is not in `before` is on the screen; it, or 0
// with a failure, when none comes.
inline Window wait_new_popup(::Display* d, const std::set<Window>& before) {
  Window w = 0;
  poll_until([&] { return (w = new_popup(d, before)) != 0; }, "a pop-up (a posted menu) to show");
  return w;
}

// Waits until a pop-up that is not in `before` shows, or until quiet() says
// the program has nothing left to do without one (the click or key that
// should post it was lost); it, or 0. For the send of a retry loop
// (resend_until), which sends again only once the program is quiet.
inline Window popup_or_quiet(::Display* d, const std::set<Window>& before,
                             const std::function<bool()>& quiet) {
  Window w = 0;
  poll_until([&] { return (w = new_popup(d, before)) != 0 || quiet(); },
             "a pop-up (a posted menu), or the program quiet without one");
  return w;
}

// Sends to_cascade() (keys that move to a cascade item of a posted menu and
// open it) and, once the cascade shows, in_cascade(). A key that comes
// before the cascade holds the keyboard acts on the menu under it and
// chooses another item. When the program is quiet without the cascade, a
// key was lost: nothing more is sent, and the retry loop (menu_until) takes
// the menu down and tries again.
inline void keys_through_cascade(::Display* d, const std::function<void()>& to_cascade,
                                 const std::function<void()>& in_cascade,
                                 const std::function<bool()>& quiet) {
  const std::set<Window> up = popups(d);
  to_cascade();
  if (popup_or_quiet(d, up, quiet) && new_popup(d, up)) in_cascade();
}

// Waits until no pop-up outside `before` is left on the screen (a menu
// taken down lets go of its grab); false, with a failure, when one stays.
inline bool wait_popups_gone(::Display* d, const std::set<Window>& before) {
  return poll_until([&] { return new_popup(d, before) == 0; },
                    "the pop-ups (a posted menu) to go");
}

// Posts a menu with post() and, once it shows, picks from it with pick(),
// until done() holds. A menu a lost pick left posted is taken down with
// close() before the next try, and a try is sent again only once quiet()
// says the program has nothing left to do (resend_until). False, with a
// failure naming `what`, when done() never holds.
inline bool menu_until(::Display* d, const std::function<void()>& post,
                       const std::function<void()>& pick, const std::function<void()>& close,
                       const std::function<bool()>& done, const std::string& what,
                       const std::function<bool()>& quiet) {
  const std::set<Window> base = popups(d);
  return resend_until(
      [&] {
        if (new_popup(d, base)) {
          close();
          poll_until([&] { return !new_popup(d, base) || quiet(); },
                     "a menu left posted going down");
        }
        std::set<Window> up = popups(d);
        post();
        if (!popup_or_quiet(d, up, quiet)) return;  // the post was lost
        pick();
      },
      done, what, quiet);
}

}  // namespace xttest

#endif
