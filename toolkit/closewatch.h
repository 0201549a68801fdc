// Windowing toolkit: work done when a display connection closes, for caches
// of things that live on one connection (fonts, pixmaps, drawing states)
// and are kept by the connection's address: the address of a closed
// connection can come back with the next one. Relies on Xlib and the
// RENDER extension's library.
#ifndef XT_TOOLKIT_CLOSEWATCH_H
#define XT_TOOLKIT_CLOSEWATCH_H

#include <X11/Xlib.h>

// Calls fn(display) when `display` is closed (XCloseDisplay, XtCloseDisplay),
// while the connection still answers, so fn may free what it made on it.
// Each call adds one call; a function watching several connections is
// called for each as it closes.
void tk_on_display_close(Display* display, void (*fn)(Display*));

// Call before Xft first touches `display`. Xft's close hook frees its glyph
// sets through RENDER, and a connection's close hooks run newest first: had
// RENDER's record of the connection been made after Xft's, Xft's hook would
// make it again once RENDER's own hook had dropped it, kept by the address
// of a connection about to be freed, and the next connection given that
// address would send RENDER requests with the closed one's codes.
void tk_render_before_xft(Display* display);

#endif
