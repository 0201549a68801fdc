// Windowing toolkit: ends of a run by signal or by a lost X server; see
// endsignals.h.
#include "toolkit/endsignals.h"

#include <signal.h>
#include <stdlib.h>
#include <string.h>

#include <initializer_list>

#include "toolkit/frame.h"
#include "toolkit/tkwin.h"

namespace {

XtSignalId g_signal_id = 0;
volatile sig_atomic_t g_unattended = 0;

// Only marks the signal: the close runs from the event loop, where the
// program's state is whole. A second signal ends the process at once.
void on_end_signal(int sig) {
  g_unattended = 1;
  struct sigaction dfl;
  memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  sigaction(sig, &dfl, nullptr);
  XtNoticeSignal(g_signal_id);
}

// A write to a connection whose far end is gone (the X server's, mostly)
// then fails with EPIPE, and the lost display is handled as such; caught
// rather than ignored, so programs started from here get the default back.
void on_broken_pipe(int) {}

void end_from_loop(XtPointer, XtSignalId*) { CloseAppl(); }

int on_lost_display(Display*) {
  static int once = 0;
  g_unattended = 1;
  // Whatever the end below fails to do without the display, the process
  // must not come back here for it.
  if (!once) {
    once = 1;
    tk_services->EndWithoutDisplay();
  }
  exit(1);
}

}  // namespace

void tk_install_end_signals(XtAppContext app) {
  g_signal_id = XtAppAddSignal(app, end_from_loop, nullptr);
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = on_end_signal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
  // Ctrl+C and Ctrl+\ from the terminal end the run as SIGTERM does. A
  // shell that started the program in the background ignores them for it,
  // and they stay ignored.
  for (int sig : {SIGINT, SIGQUIT}) {
    struct sigaction old;
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(sig, &sa, nullptr);
  }
  sa.sa_handler = on_broken_pipe;
  sigaction(SIGPIPE, &sa, nullptr);
  XSetIOErrorHandler(on_lost_display);
}

int tk_ending_unattended() { return g_unattended ? 1 : 0; }
