// Fuzz target: the user comment files. The first byte gives the cut point,
// the rest is split there into an index file and a data file of the write directory's comment folder; the comment list
// of a text is built from them and asked. Comment files are the user's own
// and may be truncated or damaged; every input must be handled without a
// crash.
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/xl_comment.h"
#include "engine/xl_state.h"
#include "tests/support/fuzz_workdir.h"

namespace {

std::string g_dir;

int setup() {
  xl_constructor();
  if (xl_list_init(0) != 0) return -1;
  g_dir = xttest::fuzz_workdir("xtcommentfuzz");
  if (g_dir.empty()) return -1;
  snprintf(WRITEPATH, XL_PATHMAX + 1, "%s", g_dir.c_str());
  mkdir((g_dir + "comment").c_str(), 0777);
  dbasecount = 0;
  dbaset[0]->no = 1;
  xl_list[0]->kind = XL_LIST_TEXT;
  xl_list[0]->dbase = 0;
  strcpy(xl_list[0]->textname, "A10T0001.TV");
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static int ready = setup();
  if (ready != 0 || size < 1 || size > 200000) return 0;
  // A cut byte of its own: the index's first byte is a database number.
  size_t cut = data[0] * (size - 1) / 256;
  data++;
  size--;
  xttest::put_input(g_dir + "comment/comment.idx", data, cut);
  xttest::put_input(g_dir + "comment/comment.dat", data + cut, size - cut);
  xl_comment_create(0, nullptr);
  xl_comment_create(0, "A10T0002.TV");
  for (long id : {0L, 1L, 0xa3L, -1L}) xl_comment_has(0, id);
  return 0;
}
