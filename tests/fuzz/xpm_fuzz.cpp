// Fuzz target of the XPM pictures the program loads from its source
// directory (window icons and the list windows' kind icons): the input is
// the file, read the way the loader reads it, by libXpm into an image and
// its attributes, without a display. libXpm itself carries no coverage
// instrumentation, so this target finds crashes and sanitizer reports on
// damaged files rather than steering into the parser. (libXpm's reading
// from a buffer, which the program does not use, crashes on a colour key
// longer than the picture, corpus/xpm_fuzz/cpp-too-long; the file reading
// refuses that file.)
#include <X11/xpm.h>
#include <stdint.h>
#include <stdlib.h>

#include <string>

#include "tests/support/fuzz_workdir.h"

// libXpm keeps a few blocks on some of its failure paths; they are its
// own, not the program's.
extern "C" const char* __lsan_default_suppressions() { return "leak:libXpm.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string& dir = xttest::fuzz_workdir("xt_xpm_fuzz_");
  static const std::string path = dir + "kep.xpm";
  if (dir.empty() || size > 65536) return 0;
  if (!xttest::put_input(path, data, size)) return 0;
  XpmImage image = {};
  XpmInfo info = {};
  if (XpmReadFileToXpmImage(const_cast<char*>(path.c_str()), &image, &info) == XpmSuccess) {
    // What a pixmap would be made of: every pixel names one of the colours.
    for (unsigned i = 0; i < image.width * image.height; i++)
      if (image.data[i] >= image.ncolors) abort();
    XpmFreeXpmImage(&image);
    XpmFreeXpmInfo(&info);
  }
  return 0;
}
