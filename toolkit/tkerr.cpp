// Windowing toolkit: error reporting and the display wait. Relies on stdio
// and the frame layer's globals (toolkit/tkwin.h).
#include "toolkit/tkerr.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "toolkit/tkwin.h"

void FatalErr(const char* text) {
  fprintf(stderr, "Error:%s\n", text ? text : "");
  fflush(stderr);
  // A start that fails says why in a box, not only on standard error; a
  // fatal error while that box is up just ends.
  static bool in_box = false;
  if (!tk_start_over && !in_box && GlobalDisplay) {
    in_box = true;
    tk_services->FatalBox(text ? text : "");
  }
  exit(1);
}

void Err(const char* text, int id) {
  fprintf(stderr, "Error:%s, id= %d\n", text ? text : "", id);
  fflush(stderr);
}

void warn(const char* text) {
  fprintf(stderr, "Warning:%s\n", text ? text : "");
  fflush(stderr);
}

// One wait flag for the process: the first time-out to fire ends every
// waiting loop, nested ones included.
static volatile int szinkron_waiting = 0;

struct SzinkronTimer {
  bool fired;
};

static void szinkron_done(XtPointer data, XtIntervalId*) {
  szinkron_waiting = 0;
  ((SzinkronTimer*)data)->fired = true;
}

// The event loop for at most ms milliseconds; with `until_idle` it ends as
// soon as nothing is queued and the server has answered every request.
static void szinkron_loop(int ms, bool until_idle) {
  if (ms <= 0) ms = 100;
  if (!GlobalDisplay || !GlobalAppContext) {
    usleep((useconds_t)ms * 1000);
    return;
  }
  XtAppContext app = GlobalAppContext;
  XSync(GlobalDisplay, False);
  szinkron_waiting = 1;
  SzinkronTimer timer = {false};
  XtIntervalId id = XtAppAddTimeOut(app, (unsigned long)ms, szinkron_done, &timer);
  while (szinkron_waiting) {
    if (until_idle && !XtAppPending(app)) {
      // Whatever the server still owes (exposures after an unmap) arrives
      // with the answer to a round trip.
      XSync(GlobalDisplay, False);
      if (!XtAppPending(app)) break;
    }
    XtAppProcessEvent(app, XtIMAll);
  }
  if (!timer.fired) XtRemoveTimeOut(id);
  XSync(GlobalDisplay, False);
}

void szinkron(int ms) { szinkron_loop(ms, true); }

void szinkron_full(int ms) { szinkron_loop(ms, false); }

int compare_int(const void* a, const void* b) {
  int x = *(const int*)a, y = *(const int*)b;
  return x < y ? -1 : x > y ? 1 : 0;
}
