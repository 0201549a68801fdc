// Windowing toolkit: work done when a display connection closes, for caches
// of things that live on one connection (fonts, pixmaps, drawing states)
// and are kept by the connection's address: the address of a closed
// connection can come back with the next one. Relies on Xlib only.
#ifndef XT_TOOLKIT_CLOSEWATCH_H
#define XT_TOOLKIT_CLOSEWATCH_H

#include <X11/Xlib.h>

// Calls fn(display) when `display` is closed (XCloseDisplay, XtCloseDisplay),
// while the connection still answers, so fn may free what it made on it.
// Each call adds one call; a function watching several connections is
// called for each as it closes.
void tk_on_display_close(Display* display, void (*fn)(Display*));

#endif
