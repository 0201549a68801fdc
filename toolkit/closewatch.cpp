// Windowing toolkit: calls made when a display connection closes, through
// Xlib's own close hook of an extension record added for each call.
// Relies on Xlib and the RENDER extension's library.
#include "toolkit/closewatch.h"

#include <X11/extensions/Xrender.h>

#include <vector>

// Last: it defines min and max as macros.
#include <X11/Xlibint.h>

namespace {

struct Watch {
  Display* display;
  int extension;  // the number of the record whose close hook calls fn
  void (*fn)(Display*);
};
// Never destroyed: a display may be closed while the program exits.
std::vector<Watch>& watches = *new std::vector<Watch>;

int closing(Display* d, XExtCodes* codes) {
  for (size_t i = 0; i < watches.size(); i++)
    if (watches[i].display == d && watches[i].extension == codes->extension) {
      void (*fn)(Display*) = watches[i].fn;
      watches.erase(watches.begin() + (long)i);
      fn(d);
      break;
    }
  return 0;
}

}  // namespace

void tk_on_display_close(Display* display, void (*fn)(Display*)) {
  if (!display || !fn) return;
  XExtCodes* codes = XAddExtension(display);
  if (!codes) return;
  XESetCloseDisplay(display, codes->extension, closing);
  watches.push_back({display, codes->extension, fn});
}

void tk_render_before_xft(Display* display) {
  int event_base = 0, error_base = 0;
  if (display) XRenderQueryExtension(display, &event_base, &error_base);
}
