// Application core: the command line; see cmdline.h.
#include "app/cmdline.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

namespace {

void copy_cut(char* dst, int size, const char* src, int len) {
  if (len > size - 1) len = size - 1;
  memcpy(dst, src, len);
  dst[len] = 0;
}

// "/R" ignoring case, or "/" followed by a lower-case "r" (so "/rx" counts
// and "/RX" does not).
bool is_r_switch(const char* w) {
  return strcasecmp(w, "/R") == 0 || (w[0] == '/' && w[1] == 'r');
}

}  // namespace

void cmdline_read(int argc, char** argv, CmdSwitches* out) {
  memset(out, 0, sizeof *out);
  out->testdno = -1;
  if (argc < 2 || !argv[1]) return;
  const char* w = argv[1];
  if (is_r_switch(w)) out->r = 1;
  if (strcasecmp(w, "/S") == 0) out->s = 1;
  if (strncasecmp(w, "/A", 2) == 0) {
    out->a = 1;
    if (argc > 2 && argv[2]) {
      char* word = argv[2];
      char* at = strchr(word, '@');
      out->credentials = 1;
      if (at) {
        copy_cut(out->username, sizeof out->username, word, (int)(at - word));
        copy_cut(out->password, sizeof out->password, at + 1, (int)strlen(at + 1));
        // The password stays in this process's memory only, not in the
        // command line that other users can list.
        memset(at + 1, 0, strlen(at + 1));
      }
    }
  }
  static const struct {
    const char* word;
    int dno;
  } kDbase[] = {{"/H", 66}, {"/M", 40}, {"/T", 42}, {"/E", 49}, {"/D", 30}, {"/O", 32}};
  for (const auto& d : kDbase)
    if (strcasecmp(w, d.word) == 0) out->s = d.dno;
  if (strstr(w, "/TEST")) out->test = 1;
  if (const char* t = strstr(w, "/TEST:")) {
    int n = -1;
    if (sscanf(t, "/TEST:%d", &n) == 1) out->testdno = n;
  }
}
