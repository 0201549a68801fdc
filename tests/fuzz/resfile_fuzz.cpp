// Fuzz target of the resource-file walks: arbitrary bytes as a menu file and
// as a dialog-template file, checked and looked up by name the way the
// program does at start. The readers and walks are compiled in here so the target needs the
// engine library only.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/appdirs.cpp"
#include "common/resource.cpp"
#include "toolkit/resfile.cpp"

namespace {

char* scratch() {
  static char path[64];
  if (!path[0]) {
    strcpy(path, "/tmp/resfile_fuzz_XXXXXX");
    int fd = mkstemp(path);
    if (fd >= 0)
      close(fd);
    atexit([] { unlink(scratch()); });
  }
  return path;
}

void count(const tag_Control* c, void* ctx) {
  // Touch every text byte so a missing terminator shows up.
  *(size_t*)ctx += strlen(c->text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  char* path = scratch();
  FILE* f = fopen(path, "wb");
  if (!f)
    return 0;
  fwrite(data, 1, size, f);
  fclose(f);

  for (const char* name : {"HUNMENU", "GBMENUCIMMUT", "DEMENUJOGSZABI", ""}) {
    tag_MenuStr* t = LoadMenuFromFile(path, name);
    if (t) {
      // A table handed out ends with its end item and its cascades nest.
      long n = 0;
      while (t[n].flags != MF_END)
        n++;
      if (!menu_table_ok(t, n + 1))
        abort();
      for (long i = 0; i <= n; i++)
        if (strlen(t[i].text) >= sizeof t[i].text)
          abort();
    }
    DestroyOwnMenu(t);
  }
  // The start-up's check of the dialog file: a text or nothing, never a
  // read outside the file.
  const char* what = DialogFileDamage(path);
  if (what && !what[0])
    abort();
  tag_DlgHeader h;
  for (const char* name : {"SELECTDATABASEDLG", "TIPDLG", ""}) {
    char buf[32];
    strcpy(buf, name);
    if (FindDialog(buf, &h, path)) {
      size_t total = 0;
      ForEachTemplateControl(path, h.controls, count, &total);
    }
  }
  return 0;
}
