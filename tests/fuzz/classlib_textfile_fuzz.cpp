// Fuzz target of the text files: any bytes as a file whose encoding follows
// its byte-order mark, read by lines (narrow and wide), by counted text and
// by characters. Relies on CIOTextFile; ASan catches reads past buffers.
#include <stddef.h>
#include <stdint.h>

#include <string>

#include "TavorinClassLib/CommonFiles/Strings.h"
#include "TavorinClassLib/TavorinToolbox/IOFile.h"
#include "tests/support/fuzz_workdir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = xttest::fuzz_workdir("cl2_textfile_fuzz_");
  if (dir.empty()) return 0;
  std::string path = dir + "text.txt";
  if (!xttest::put_input(path, data, size)) return 0;
  for (int pass = 0; pass < 4; pass++) {
    CIOTextFile f;
    if (f.OpenA(path.c_str(), "rb") != 0) return 0;
    f.ReadBOM();
    int guard = 0;
    switch (pass) {
      case 0: {
        CStringA line;
        while (f.GetLineA(line) == 0 && guard++ < 100000) {
        }
        break;
      }
      case 1: {
        CStringW line;
        while (f.GetLineW(line) == 0 && guard++ < 100000) {
        }
        break;
      }
      case 2: {
        char a[7];
        wchar_t w[5];
        while ((f.ReadTextA(a, 7) > 0 || f.ReadTextW(w, 5) > 0) && guard++ < 100000) {
        }
        break;
      }
      case 3: {
        char buf[3];
        while (f.GetsA(buf, 3) && f.PeekcA() != -1 && guard++ < 100000) f.GetcW();
        break;
      }
    }
  }
  return 0;
}
