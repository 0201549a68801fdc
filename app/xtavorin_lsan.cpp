// Application core: part of the program binary only. Motif, Xt and Xlib keep
// caches they never free at exit; the leak checker of sanitised builds is
// told they are not the program's leaks. Relies on nothing.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libXm.so\nleak:libXt.so\nleak:libX11.so\nleak:libXpm.so\nleak:libxcb.so\n"
         "leak:libfontconfig.so\nleak:libXft.so\nleak:libXmu.so\nleak:libXext.so\n";
}
