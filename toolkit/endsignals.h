// Windowing toolkit: the ends of a run that do not come through the window
// manager. SIGTERM, SIGHUP, SIGINT and SIGQUIT (the last two unless they
// were ignored when the program started) end the program as the window
// manager's close does, from the event loop (never inside the signal
// handler); a lost connection to the X server runs the application's end
// that needs no display and ends the process, also when a write meets the
// closed connection first (SIGPIPE does not end the program). Relies on Xt's
// signal callbacks and Xlib's I/O error handler.
#ifndef XT_TOOLKIT_ENDSIGNALS_H
#define XT_TOOLKIT_ENDSIGNALS_H

#include <X11/Intrinsic.h>

// Installs the signal handlers and the X I/O error handler; called once
// the application context exists.
void tk_install_end_signals(XtAppContext app);
// 1 once a signal or a lost display ends the run: nobody is there to
// answer a question.
int tk_ending_unattended();

#endif
