// Fuzz target of the online loaders: random bytes as a downloaded reply for
// a data file, a picture, a text and a whole title index of a small
// database in the work directory. A loader must fail cleanly or load; when it fails, the
// files it would replace keep their old bytes; the reply is always deleted.
// Relies on the loaders (online/loaders.h), the reply decoders and the
// online writer.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <string>

#include "engine/platform/xl_io.h"
#include "online/loaders.h"
#include "tests/support/fuzz_workdir.h"

namespace {

bool put(const std::string& path, const void* data, size_t size) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(data, 1, size, f) == size;
  return fclose(f) == 0 && ok;
}

std::string get(const std::string& path) {
  std::string s;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return "<missing>";
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  fclose(f);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = xttest::fuzz_workdir("xt_loaders_reply_");
  if (dir.empty() || size < 1) return 0;
  static onlineloadstru r;
  if (!r.titledir[0]) {
    mkdir((dir + "work").c_str(), 0777);
    r.dbno = 1;
    r.dbtype = 60;
    strcpy(r.medium, "1001");
    snprintf(r.workdir, sizeof r.workdir, "%swork/", dir.c_str());
    snprintf(r.titledir, sizeof r.titledir, "%s", dir.c_str());
    snprintf(r.indexdir, sizeof r.indexdir, "%s", dir.c_str());
    snprintf(r.datadir, sizeof r.datadir, "%s", dir.c_str());
  }
  static const char kTitle[] = "0 0 60 0 fff2 fff2 0 1 #1\r\n1 8 30 1 fff2 fff2 0 1 # A10T0001.TV a\r\n";
  static const char kJogter[] = "1.0 TV T Torvenyek\r\n";
  const std::string reply = dir + "reply.$$$";
  const std::string files[] = {dir + "01cimmut.mn1", dir + "01cimmut.lq1", dir + "01versio.dat",
                               dir + "01data.ptr", dir + "01datum.dat", dir + "01naptar.dat"};
  put(files[0], kTitle, sizeof kTitle - 1);
  put(dir + "01jogter.dat", kJogter, sizeof kJogter - 1);
  for (int k = 1; k < 6; k++) put(files[k], "old", 3);
  std::string before[6];
  for (int k = 0; k < 6; k++) before[k] = get(files[k]);

  char msg[64];
  int which = data[0] % 4;
  if (!put(reply, data + 1, size - 1)) return 0;
  int rc = 0;
  if (which == 0) {
    rc = xl_kodrixonline_loadkerhiv(&r, reply.c_str(), "01naptar.dat", msg, sizeof msg);
    if (rc != 0 && get(files[5]) != before[5]) abort();
  } else if (which == 1) {
    std::string ptr = get(dir + "pictbml1.ptr");
    rc = xl_kodrixonline_loadbitmap(&r, reply.c_str(), "kep.bmp", msg, sizeof msg);
    if (rc != 0 && get(dir + "pictbml1.ptr") != ptr) abort();
  } else if (which == 3) {
    // A text: its pictures' names stay inside the buffer given, and are
    // a terminated list once it loaded.
    char pictures[40];
    memset(pictures, 'x', sizeof pictures);
    rc = xl_kodrixonline_loadtext(&r, reply.c_str(), "A10T0001.TV", nullptr, 30, 0, pictures, 32, msg,
                                  sizeof msg);
    if (pictures[32] != 'x' || (rc == 0 && memchr(pictures, 0, 32) == nullptr)) abort();
  } else {
    rc = xl_kodrixonline_loadcimmut(&r, reply.c_str(), msg, sizeof msg);
    if (rc != 0)
      for (int k = 0; k < 5; k++)
        if (get(files[k]) != before[k]) abort();
  }
  if (rc != XL_ONLINE_MESSAGE && msg[0]) abort();
  if (io_stat(reply.c_str()) == 0) abort();
  return 0;
}
