// Fuzz target of the title-index readers: random bytes as a title text file
// (plain lines, or DEFLATE blocks of 16 lines for the newer types) and as a
// title record file of any of the seven layouts, read through the record
// decoder, the title-record window and the title-line reader. Readers must
// fail cleanly and never read past a buffer. Relies on the engine state, the
// record readers and the platform layer.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "engine/platform/xl_io.h"
#include "engine/xl_records.h"
#include "engine/xl_state.h"
#include "tests/support/fuzz_workdir.h"

namespace {

const int kTypes[] = {10, 17, 20, 30, 60, 73, 74, 90, 104, 110, 134, 140, 160};

// The engine started once, with one catalogue entry whose type each input
// chooses.
const std::string& setup() {
  static std::string dir = [] {
    std::string d = xttest::fuzz_workdir("xt_titles_fuzz_");
    xl_constructor();
    if (xl_list_init(0) != 0) abort();
    dbasecount = 0;
    dbaset[0]->no = 1;
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const std::string& dir = setup();
  if (dir.empty()) return 0;
  int type = kTypes[data[0] % (sizeof kTypes / sizeof kTypes[0])];
  size_t split = (size_t)(data[1] | data[2] << 8);
  bool windowed = data[3] & 1;
  data += 4;
  size -= 4;
  if (split > size) split = size;
  dbaset[0]->type = type;
  std::string text = dir + "cimmut.mn1", rec = dir + "cimmut.rec";
  xttest::put_input(text, data, split);
  xttest::put_input(rec, data + split, size - split);

  IO_FILE* ft = io_fopen(text.c_str(), "rb", 0);
  IO_FILE* fr = io_fopen(rec.c_str(), "rb", 0);
  IO_FILE* fc = io_fopen((dir + "cache").c_str(), "w+b", 0);
  xl_list_clearbuffers(0);
  if (ft && fr && fc) {
    for (long k = 0; k < 40; k++) {
      xlststru r;
      if (xl_cimmut_data(windowed ? 0 : -1, fr, k, 0, &r) != 0) break;
      if (xl_get_cimmut_para(r.offset, r.length, r.fileno, r.lineno, type, ft, nullptr, fc) == 0 &&
          strlen(para_puff) >= XL_TEXTBUF)
        abort();
    }
  }
  if (fc) io_fclose(fc);
  if (fr) io_fclose(fr);
  if (ft) io_fclose(ft);
  xl_list_clearbuffers(0);
  return 0;
}
