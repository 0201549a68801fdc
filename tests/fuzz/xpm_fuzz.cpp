// Fuzz target of the XPM pictures the program loads from its source
// directory (window icons and the list windows' kind icons): the input is
// the file, read the way the loader reads it: the values check first
// (compiled in), then, when it passes, libXpm into an image and its
// attributes, without a display. libXpm itself carries no coverage
// instrumentation, so this target finds crashes, huge allocations and
// sanitizer reports on damaged files rather than steering into its parser.
// Whatever libXpm reads must be what the check read: a check that found
// other values than libXpm's checked nothing. (libXpm's reading from a
// buffer, which the program does not use, crashes on a colour key longer
// than the picture, corpus/xpm_fuzz/cpp-too-long; the file reading refuses
// that file.)
#include <X11/xpm.h>
#include <stdint.h>
#include <stdlib.h>

#include <string>

#include "tests/support/fuzz_workdir.h"
#include "toolkit/xpmcheck.cpp"

// libXpm keeps a few blocks on some of its failure paths; they are its
// own, not the program's.
extern "C" const char* __lsan_default_suppressions() { return "leak:libXpm.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string& dir = xttest::fuzz_workdir("xt_xpm_fuzz_");
  static const std::string path = dir + "kep.xpm";
  if (dir.empty() || size > 65536) return 0;
  TkXpmValues v;
  if (!tk_xpm_check(data, size, &v).empty()) return 0;
  if (!xttest::put_input(path, data, size)) return 0;
  XpmImage image = {};
  XpmInfo info = {};
  if (XpmReadFileToXpmImage(const_cast<char*>(path.c_str()), &image, &info) == XpmSuccess) {
    if (image.width != v.width || image.height != v.height || image.ncolors != v.ncolors || image.cpp != v.cpp)
      abort();
    // What a pixmap would be made of: every pixel names one of the colours.
    for (unsigned i = 0; i < image.width * image.height; i++)
      if (image.data[i] >= image.ncolors) abort();
    XpmFreeXpmImage(&image);
    XpmFreeXpmInfo(&info);
  }
  return 0;
}
