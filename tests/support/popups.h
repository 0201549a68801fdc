// Test support: the pop-ups a program shows (a posted menu's shell and
// other override-redirect windows at the top of the screen), for tests
// that must wait until a menu is up before they pick from it, or down
// again before they go on. Header-only; relies on Xlib.
#ifndef XT_TESTS_SUPPORT_POPUPS_H
#define XT_TESTS_SUPPORT_POPUPS_H

#include <X11/Xlib.h>
#include <unistd.h>

#include <set>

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

// Waits until a pop-up that is not in `before` is on the screen; it, or 0
// when none came within ms.
inline Window wait_new_popup(::Display* d, const std::set<Window>& before, int ms = 20000) {
  for (int t = 0; t <= ms; t += 20) {
    for (Window w : popups(d))
      if (!before.count(w)) return w;
    usleep(20000);
  }
  return 0;
}

// Waits until no pop-up outside `before` is left on the screen (a menu
// taken down lets go of its grab); false when one still is after ms.
inline bool wait_popups_gone(::Display* d, const std::set<Window>& before, int ms = 20000) {
  for (int t = 0; t <= ms; t += 20) {
    bool left = false;
    for (Window w : popups(d)) left |= !before.count(w);
    if (!left) return true;
    usleep(20000);
  }
  return false;
}

}  // namespace xttest

#endif
