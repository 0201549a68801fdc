// Fuzz target of the gazette-issue file readers: the input is split into a
// begin file and an index file, written to a work directory and read by the
// issue selection with wanted texts taken from the input; the line readers
// also get the raw input. Every title bit set must lie below the limit.
// Relies on the engine's gazette selection and platform layer only.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/platform/xl_io.h"
#include "engine/xl_gazette.h"
#include "engine/xl_state.h"
#include "tests/support/fuzz_workdir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  NUM_BITS = 256000;
  NUM_BYTE = NUM_BITS / 8;
  static std::vector<unsigned char> bits((size_t)NUM_BYTE);

  std::string text(reinterpret_cast<const char*>(data), size);
  int year, kind = data[0] % 4;
  long offset, count, title, from, to;
  char label[64], suffix[64];
  xl_kzl_begline(text.c_str(), &year, label, &offset, &count);
  xl_kzl_idxline(text.c_str(), &title);
  xl_kzl_issue(text.c_str(), &from, &to, suffix);

  size_t cut = 2 + (size - 2) * data[1] / 256;
  const std::string& dir = xttest::fuzz_workdir("xt_gazette_fuzz_");
  if (dir.empty()) return 0;
  if (!xttest::put_input(dir + "beg", data + 2, cut - 2)) abort();
  if (!xttest::put_input(dir + "idx", data + cut, size - cut)) abort();
  IO_FILE* beg = io_fopen((dir + "beg").c_str(), "rb", 0);
  IO_FILE* idx = io_fopen((dir + "idx").c_str(), "rb", 0);
  if (!beg || !idx) abort();
  const char* wanted[4] = {"0", "12", "10-15", "12/A"};
  long limit = kind == 3 ? 300000 : 50 + data[0];
  memset(bits.data(), 0, bits.size());
  if (xl_kzl_issue(wanted[kind], &from, &to, suffix) != 0) abort();
  xl_kzl_select(beg, idx, kind == 2 ? 0 : 2010, kind == 1, from, to, suffix, wanted[kind], limit,
                bits.data());
  long top = limit < NUM_BITS ? limit : NUM_BITS;
  // No bit at or above the limit: the partial byte, then whole bytes.
  if (top % 8 && (bits[(size_t)(top / 8)] >> (top % 8))) abort();
  static const std::vector<unsigned char> zero((size_t)NUM_BYTE);
  size_t rest = (size_t)((top + 7) / 8);
  if (rest < bits.size() && memcmp(bits.data() + rest, zero.data(), bits.size() - rest) != 0) abort();
  io_fclose(beg);
  io_fclose(idx);
  return 0;
}
