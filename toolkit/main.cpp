// Windowing toolkit: the process entry point of the program. Kept out of the
// toolkit library so that test programs keep their own main; the program's
// build adds this file. Relies on the application's start routine OwlMain.
#include <malloc.h>
#include <signal.h>

#include <clocale>
#include <cstdlib>

#include "toolkit/frame.h"

int main(int argc, char** argv) {
  // Every text opened passes megabytes through buffers made and freed at
  // once; kept in the heap instead of handed back to the system, a later
  // open reuses pages already there rather than faulting fresh ones in.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  // A file-size limit makes a write fail (EFBIG), which every save reports
  // and survives, instead of ending the program.
  signal(SIGXFSZ, SIG_IGN);
  setenv("LANG", "hu_HU", 1);
  setlocale(LC_ALL, "");
  // The program works in ISO-8859-2 throughout: what is typed must reach
  // it in that code whatever LC_ALL or LC_CTYPE the user runs with (the
  // input method takes the character type of the locale).
  setlocale(LC_CTYPE, "hu_HU");
  setlocale(LC_NUMERIC, "C");  // decimal point in every number the program writes
  glob_argc = argc;
  glob_argv = argv;
  return OwlMain(argc, argv);
}
