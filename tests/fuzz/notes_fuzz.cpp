// Fuzz target: the files the tips and notes dialogs read. The input is split
// into a tip file of the program directory and the comment index and data
// files of the write directory; the tips are opened, shown from every start
// and stepped round as the tip dialog does, and every note of the comment
// list is read and cut to its first line as the notes list shows it. Tip
// files are installation files and comment files the user's own; either may
// be truncated or damaged, and every input must be handled without a crash.
#include <stdint.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "engine/xl_state.h"
#include "search/xl_lists.h"
#include "tests/support/fuzz_workdir.h"

namespace {

std::string g_dir;

int setup() {
  xl_constructor();
  if (xl_list_init(0) != 0) return -1;
  g_dir = xttest::fuzz_workdir("xtnotesfuzz");
  if (g_dir.empty()) return -1;
  snprintf(WRITEPATH, XL_PATHMAX + 1, "%s", g_dir.c_str());
  snprintf(PROGRAMPATH, XL_PATHMAX + 1, "%s", g_dir.c_str());
  mkdir((g_dir + "comment").c_str(), 0777);
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static int ready = setup();
  if (ready != 0 || size > 200000) return 0;
  // Two cut points from the first two bytes: tips, index, data.
  size_t a = size > 1 ? data[0] * (size - 2) / 256 : 0;
  size_t b = size > 1 ? a + data[1] * (size - 2 - a) / 256 : 0;
  const uint8_t* body = size > 1 ? data + 2 : data;
  size_t rest = size > 1 ? size - 2 : size;
  xttest::put_input(g_dir + "tippek.dat", body, a);
  xttest::put_input(g_dir + "comment/comment.idx", body + a, b - a);
  xttest::put_input(g_dir + "comment/comment.dat", body + b, rest - b);

  char name[] = "tippek";
  int n = xl_tipp_open(0, name);
  char tip[1024];
  for (int i = 0; i < n && i < 50; i++) {
    xl_tipp_str(i, tip, sizeof tip);
    xl_tipp_str((i + 1) % n, tip, sizeof tip);
  }
  xl_tipp_str(-1, tip, sizeof tip);
  xl_tipp_str(n, tip, sizeof tip);
  xl_tipp_close();

  static commentliststru rec;
  int notes = xl_comment_open();
  for (int k = -1; k <= notes && k < 300; k++) {
    if (xl_comment_data(k, &rec) != 0) continue;
    std::string first(rec.text, strcspn(rec.text, "\r\n"));
    (void)first;
  }
  xl_comment_close();
  return 0;
}
