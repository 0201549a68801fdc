// Fuzz target of the text store readers: random bytes as a pointer file and
// a data file of every storage kind (read into a file and into memory, which
// must give the same result and bytes), as an extracted item to split (from
// a file and in memory, alike), and
// as a picture archive's pointer file. Readers must fail cleanly, never read
// past a buffer and leave no temporary file. Relies on the engine's store readers,
// catalogue directories and platform layer.
#include <dirent.h>
#include <stdio.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "engine/platform/xl_io.h"
#include "engine/platform/xl_mem.h"
#include "engine/xl_state.h"
#include "engine/xl_store.h"
#include "tests/support/fuzz_workdir.h"

namespace {

// The work directory, with "kuka/" in it as the engine's write directory;
// empty when it could not be made.
const std::string& workdir() {
  static std::string dir = [] {
    std::string d = xttest::fuzz_workdir("xt_store_fuzz_");
    if (d.empty()) return d;
    mkdir((d + "kuka").c_str(), 0777);
    snprintf(WRITEPATH, XL_PATHMAX + 1, "%skuka/", d.c_str());
    return d;
  }();
  return dir;
}

// Removes what a reader created in the write directory; aborts when a reader
// left a temporary file of its own there.
void check_write_dir(bool allowed) {
  DIR* d = opendir(WRITEPATH);
  if (!d) return;
  int n = 0;
  while (dirent* e = readdir(d)) {
    if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
    n++;
    unlink((std::string(WRITEPATH) + e->d_name).c_str());
  }
  closedir(d);
  if (n && !allowed) abort();
}

std::string slurp(const char* path) {
  std::string got;
  FILE* f = fopen(path, "rb");
  char buf[4096];
  size_t n;
  while (f && (n = fread(buf, 1, sizeof buf, f)) > 0) got.append(buf, n);
  if (f) fclose(f);
  return got;
}

typedef int (*Reader)(const char*, const char*, long, const char*);
const Reader kReaders[] = {xl_bku_2, xl_bku_3, xl_bku_4,  xl_bku_5, xl_bku_6,
                           xl_bku_7, xl_bku_8, xl_bku_9, xl_bku_10, xl_bku_11};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const std::string& dir = workdir();
  if (dir.empty()) return 0;
  // Byte 0: reader; byte 1: index; bytes 2-3: length of the pointer part.
  const Reader read = kReaders[data[0] % 10];
  const long index = data[1] % 8;
  const bool kind10 = data[0] & 0x80;
  size_t ptrlen = (size_t)(data[2] | (data[3] << 8));
  data += 4;
  size -= 4;
  if (ptrlen > size) ptrlen = size;
  const std::string ptr = dir + "data.ptr", dat = dir + "data.dat", out = dir + "out";
  xttest::put_input(ptr, data, ptrlen);
  xttest::put_input(dat, data + ptrlen, size - ptrlen);

  int r = read(ptr.c_str(), dat.c_str(), index, out.c_str());
  if (r < -1 || r > 1) abort();
  check_write_dir(false);
  {
    char* text = nullptr;
    long len = -1;
    int m = xl_bku_mem(data[-4] % 10 + 2, ptr.c_str(), dat.c_str(), index, 1 << 20, &text, &len);
    if (m != XL_BKU_TOOBIG) {
      if (m != r) abort();
      if (m == 0) {
        if (text[len] != 0) abort();
        if (slurp(out.c_str()) != std::string(text, (size_t)len)) abort();
      }
    }
    if (m != 0 && text) abort();
    io_free(text);
    unlink(out.c_str());
    check_write_dir(false);
  }

  // The whole input as an extracted item with an attachment.
  char textname[XL_PATHMAX + 1], attachname[XL_PATHMAX + 1];
  xttest::put_input(out, data, size);
  r = (kind10 ? xl_bku_10_split : xl_bku_11_split)(out.c_str(), textname, attachname);
  if (r != 0 && r != -1) abort();
  if (r == -1 && (textname[0] || attachname[0])) abort();
  std::string parts[2];
  if (r == 0) {
    parts[0] = slurp(textname);
    parts[1] = slurp(attachname);
  }
  check_write_dir(r == 0);
  {
    long len = (long)size;
    char* item = (char*)io_malloc(size + 1);
    if (!item) return 0;
    if (size) memcpy(item, data, size);
    char memattach[XL_PATHMAX + 1];
    int m = xl_bku_split_mem(kind10 ? 10 : 11, item, &len, memattach);
    if (m != r) abort();
    if (m == 0 && (item[len] != 0 || std::string(item, (size_t)len) != parts[0] ||
                   slurp(memattach) != parts[1]))
      abort();
    if (m != 0 && memattach[0]) abort();
    io_free(item);
    check_write_dir(m == 0);
  }

  // The pointer part as a picture archive index, the rest as its data.
  char name[64];
  snprintf(name, sizeof name, "%s", index & 1 ? "ABRA1.BML" : "egy_hosszu_kepnev.bmp");
  char path[XL_PATHMAX + 1];
  r = xl_bku_bmp(ptr.c_str(), dat.c_str(), name, path);
  if (r < -1 || r > 1) abort();
  if (r != 0 && path[0]) abort();
  check_write_dir(r == 0);
  return 0;
}
