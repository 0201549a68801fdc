// Fuzz target of the draft-legislation readers: the input is read as a
// command file (every block), and each of its lines as a cross-reference
// pointer, range and data line, a reference and an amendment command line.
// The readers are compiled in: library xtonline would bring the application
// core along. Relies on the engine's platform layer and
// tests/support/fuzz_workdir.h.
#include <stdint.h>
#include <stdio.h>

#include <string>

#include "engine/platform/xl_io.h"
#include "online/draftleg.h"
#include "online/draftleg_files.cpp"
#include "tests/support/fuzz_workdir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = xttest::fuzz_workdir("draftleg");
  if (dir.empty()) return 0;
  std::string path = dir + "cmd.txt";
  FILE* out = fopen(path.c_str(), "wb");
  if (!out) return 0;
  if (size) fwrite(data, 1, size, out);
  fclose(out);

  static dl_block block;
  IO_FILE* f = io_fopen(path.c_str(), "rb", 0);
  if (f) {
    for (int n = 0; n < 10000 && dl_read_block(f, &block) != 0; n++) {
    }
    io_fclose(f);
  }

  static dl_command command;
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    const char* s = line.c_str();
    char key[DL_KEYMAX + 1];
    long count, offset, dt;
    dl_parse_ptrline(s, key, &count, &offset);
    const char* ranges;
    if (dl_parse_rangeline(s, &dt, &ranges) == 0) dl_label_in_ranges(ranges, "12");
    dl_label_in_ranges(s, "");
    unsigned day;
    char dtext[64];
    dl_parse_dataline(s, &day, dtext, sizeof dtext);
    char labels[8][DL_LABELMAX + 1];
    dl_parse_reference(s, key, labels, 8);
    dl_parse_command(s, &command);
    at = end + 1;
  }
  return 0;
}
