// Test support of the program-level GUI tests: the drawing window of a
// dialog's list, found by its shape, so that keys can go straight to it.
// Header-only; relies on Xlib.
#ifndef XT_TESTS_SUPPORT_DIALOG_LIST_H
#define XT_TESTS_SUPPORT_DIALOG_LIST_H

#include <X11/Xlib.h>

#include <vector>

namespace xttest {

// The largest window inside dialog `dlg` that is narrower than it and has
// no child covering most of it; 0 when there is none.
inline Window dialog_list_window(Display* dpy, Window dlg) {
  XWindowAttributes da;
  if (!XGetWindowAttributes(dpy, dlg, &da)) return 0;
  Window best = 0;
  long best_area = 0;
  std::vector<Window> todo = {dlg};
  while (!todo.empty()) {
    Window w = todo.back();
    todo.pop_back();
    Window root, parent, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(dpy, w, &root, &parent, &kids, &n)) continue;
    XWindowAttributes a;
    bool covered = false;
    for (unsigned i = 0; i < n; i++) {
      todo.push_back(kids[i]);
      XWindowAttributes k;
      if (XGetWindowAttributes(dpy, kids[i], &k) && XGetWindowAttributes(dpy, w, &a) &&
          (long)k.width * k.height * 10 > (long)a.width * a.height * 7)
        covered = true;
    }
    if (kids) XFree(kids);
    if (w == dlg || covered || !XGetWindowAttributes(dpy, w, &a)) continue;
    if (a.width * 100 > da.width * 97) continue;
    long area = (long)a.width * a.height;
    if (area > best_area) best_area = area, best = w;
  }
  return best;
}

}  // namespace xttest

#endif
