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

static void szinkron_done(XtPointer, XtIntervalId*) { szinkron_waiting = 0; }

void szinkron(int ms) {
  if (ms <= 0) ms = 100;
  if (!GlobalDisplay || !GlobalAppContext) {
    usleep((useconds_t)ms * 1000);
    return;
  }
  XSync(GlobalDisplay, False);
  szinkron_waiting = 1;
  XtAppAddTimeOut(GlobalAppContext, (unsigned long)ms, szinkron_done, nullptr);
  while (szinkron_waiting) XtAppProcessEvent(GlobalAppContext, XtIMAll);
  XSync(GlobalDisplay, False);
}

int compare_int(const void* a, const void* b) {
  int x = *(const int*)a, y = *(const int*)b;
  return x < y ? -1 : x > y ? 1 : 0;
}
