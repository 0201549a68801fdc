// Test support, linked into every test program and the frame's test
// program: the leak checker is told that Motif, Xt, Xlib and the font
// libraries keep caches they never free; they are not our leaks. Relies on
// the leak checker's suppression hook only.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libXm.so\nleak:libXt.so\nleak:libX11.so\nleak:libXpm.so\nleak:libxcb.so\n"
         "leak:libfontconfig.so\nleak:libXft.so\nleak:libfreetype.so\n";
}
