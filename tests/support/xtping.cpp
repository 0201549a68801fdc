// xtping WINDOW [SECONDS]: whether the program that made the top-level
// window WINDOW (a Motif shell) still answers through the X server. A
// question goes to the window that only the program's own event loop can
// answer: the resource editor's ClientMessage ("Editres"), which every
// Motif shell serves by asking us for the command in a selection of ours
// (SelectionRequest) or, when it cannot read it, by taking that selection
// to reply (SelectionClear). Either is the program's answer; we refuse the
// conversion, so the program does nothing else. The server itself answering
// (a window's attributes, say) would tell nothing of the program.
//
// Exit status: 0 the program answered within SECONDS (default 60), 1 it did
// not, 2 the question could not be asked (no display, no such window).
// scripts/monkey.sh takes a program that does not answer for a hung one.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The resource editor's protocol version the shells expect; another one is
// answered too (by the selection taken to say so).
constexpr long kEditresVersion = 5;

bool window_gone = false;
int on_error(Display*, XErrorEvent* e) {
  if (e->error_code == BadWindow) window_gone = true;
  return 0;
}

// Asks the question and waits for the answer; the exit status.
int ask(Display* dpy, Window target, long seconds) {
  XSetErrorHandler(on_error);
  Window own = XCreateWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, InputOnly,
                             CopyFromParent, 0, nullptr);
  Atom editres = XInternAtom(dpy, "Editres", False);
  Atom selection = XInternAtom(dpy, "XtPing", False);
  XSetSelectionOwner(dpy, selection, own, CurrentTime);
  if (XGetSelectionOwner(dpy, selection) != own) {
    fprintf(stderr, "xtping: cannot own the selection\n");
    return 2;
  }
  XEvent q;
  memset(&q, 0, sizeof q);
  q.xclient.type = ClientMessage;
  q.xclient.window = target;
  q.xclient.message_type = editres;
  q.xclient.format = 32;
  q.xclient.data.l[0] = CurrentTime;
  q.xclient.data.l[1] = (long)selection;
  q.xclient.data.l[2] = 1;  // our request's number
  q.xclient.data.l[3] = kEditresVersion;
  XSendEvent(dpy, target, False, NoEventMask, &q);
  XSync(dpy, False);
  if (window_gone) {
    fprintf(stderr, "xtping: no window 0x%lx\n", target);
    return 2;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    while (XPending(dpy)) {
      XEvent e;
      XNextEvent(dpy, &e);
      if (e.type == SelectionRequest && e.xselectionrequest.selection == selection) {
        XEvent no;
        memset(&no, 0, sizeof no);
        no.xselection.type = SelectionNotify;
        no.xselection.requestor = e.xselectionrequest.requestor;
        no.xselection.selection = selection;
        no.xselection.target = e.xselectionrequest.target;
        no.xselection.property = None;
        no.xselection.time = e.xselectionrequest.time;
        XSendEvent(dpy, e.xselectionrequest.requestor, False, NoEventMask, &no);
        XSync(dpy, False);
        return 0;
      }
      if (e.type == SelectionClear && e.xselectionclear.selection == selection) return 0;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) break;
    pollfd p{ConnectionNumber(dpy), POLLIN, 0};
    poll(&p, 1, (int)(left < 1000 ? left : 1000));
  }
  fprintf(stderr, "xtping: window 0x%lx did not answer within %ld s\n", target, seconds);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    fprintf(stderr, "usage: xtping WINDOW [SECONDS]\n");
    return 2;
  }
  char* end = nullptr;
  unsigned long target = strtoul(argv[1], &end, 0);
  long seconds = argc > 2 ? strtol(argv[2], nullptr, 10) : 60;
  if (!end || *end || target == 0 || seconds < 1) {
    fprintf(stderr, "xtping: bad window or bound\n");
    return 2;
  }
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    fprintf(stderr, "xtping: cannot open the display\n");
    return 2;
  }
  int status = ask(dpy, (Window)target, seconds);
  XCloseDisplay(dpy);
  return status;
}
