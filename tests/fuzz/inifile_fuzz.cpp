// Fuzz target of the settings store: arbitrary bytes as the settings file,
// opened, looked up, written to (growing sections and entries) and saved
// back the way the program does. The store is compiled in here so the
// target needs the engine library only.
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/inifile.cpp"
#include "engine/xl_state.h"
#include "tests/support/fuzz_workdir.h"

// The options' zoom value the close reads (loaded: the store is written).
int opciofontpercent_cimmutato = 120;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = xttest::fuzz_workdir("inifile_fuzz_");
  if (dir.empty()) return 0;
  snprintf(INIPATH, XL_PATHMAX, "%s", dir.c_str());
  if (!xttest::put_input(dir + "wintrel2.ini", data, size)) return 0;
  OpenIniFile((char*)"wintrel2.ini");
  char buf[64];
  int n = 0;
  long h = 0;
  ReadIniFile("Rendszer", "Nyelv", "0", buf, sizeof buf);
  ReadIniFileInt("Nagyitas", "Cimmutato", 120, &n);
  ReadIniFileHexaLong("Egyedi", "cimmut_text", 0, &h);
  for (int i = 0; i < 8; i++) {
    char key[16];
    snprintf(key, sizeof key, "k%d", i);
    WriteIniFile(i & 1 ? "Rendszer" : "Uj", key, buf);
    // Any int the file holds, INT_MAX included, gives eight values.
    WriteIniFileInt("Nagyitas", key, n ^ i);
  }
  CloseIniFile();
  return 0;
}
