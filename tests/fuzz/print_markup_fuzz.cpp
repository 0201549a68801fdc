// Fuzz target: a paragraph's display markup, as it comes from a database,
// through the printer's paragraph scan, text arrays and table rows. Any
// byte string must be written (or refused) without a crash, and a text
// array never stores past the size it announces.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "views/pstext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 20000) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.c_str();  // the texts the printer gets end at their first NUL
  PsTextState st;
  st.fontpercent = size ? 50 + data[0] % 100 : 100;
  st.footnotes = 1;
  ps_reset_state(&st);
  tagScanResults sr;
  PSscan_para(&sr, text.c_str());
  std::string out;
  put_PSarray(&out, text.c_str(), 300, &st);
  // The indexed form: every "dup <i>" stays below the announced size.
  if (out.compare(0, 1, "\n") == 0 && out.find(" array\n") != std::string::npos) {
    long n = std::strtol(out.c_str() + 1, nullptr, 10);
    for (size_t at = out.find("dup "); at != std::string::npos; at = out.find("dup ", at + 4))
      if (std::strtol(out.c_str() + at + 4, nullptr, 10) >= n) std::abort();
  }
  if (sr.kind == PARA_TABLE_L || sr.kind == PARA_TABLE_U) {
    out.clear();
    print_table_ps(&out, text.c_str(), sr, &st);
  }
  return 0;
}
