// Test support for programs that open a display: the leak checker is told
// that Motif, Xt, Xlib and the font libraries keep caches they never free;
// they are not our leaks. Include in exactly one source file of a program.
// Relies on the leak checker's suppression hook only.
#ifndef XT_TESTS_SUPPORT_MOTIF_LEAKS_H
#define XT_TESTS_SUPPORT_MOTIF_LEAKS_H

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libXm.so\nleak:libXt.so\nleak:libX11.so\nleak:libXpm.so\nleak:libxcb.so\n"
         "leak:libfontconfig.so\nleak:libXft.so\nleak:libfreetype.so\n";
}

#endif
