// Fuzz target of the function registry: any bytes as "<program>.rg" (a
// shorter file fills only its length) read by LoadFuncreg, which builds the
// two toolbars and reads the cross-reference conversion table the record
// names; and the same bytes as that table read by LoadKerhivFile. The
// toolbars must end inside their tables and hand out terminated texts; the
// conversion table's fields stay terminated and its last row empty. Relies
// on the application core's registry (common/funcreg.h).
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "common/funcreg.h"
#include "tests/support/fuzz_workdir.h"

namespace {

void check_toolbar(const tag_ToolBarStr* t) {
  for (int i = 0; i <= FUNCREG_TOOLBAR; i++) {
    if (t[i].kind == -1 && !t[i].picture) return;
    const char* base = reinterpret_cast<const char*>(&FuncReg);
    if (t[i].picture < base || t[i].picture >= base + sizeof FuncReg) abort();
    if (strnlen(t[i].picture, 128) == 128 || strnlen(t[i].text, 256) == 256) abort();
  }
  abort();  // no end entry
}

void check_kerhiv() {
  for (int r = 0; r < KERHIV_ROWS; r++)
    for (int k = 0; k < 4; k++)
      if (strnlen(KerhivKonv[r][k], KERHIV_FIELD) == KERHIV_FIELD) abort();
  if (KerhivKonv[KERHIV_ROWS - 1][0][0]) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = xttest::fuzz_workdir("xt_registry_fuzz_");
  if (dir.empty() || size > FUNCREG_SIZE + 64) return 0;
  std::string program = dir + "xtavorin";
  if (!xttest::put_input(program + ".rg", data, size)) return 0;
  // Whatever table the record names is found in the program directory.
  char name[sizeof FuncReg.kerhivfile + 1];
  size_t at = offsetof(FuncRegStruct, kerhivfile);
  size_t n = size > at ? size - at : 0;
  if (n > sizeof FuncReg.kerhivfile) n = sizeof FuncReg.kerhivfile;
  memcpy(name, data + at, n);
  name[n] = 0;
  if (name[0] && !strchr(name, '/')) xttest::put_input(dir + name, data, size);

  std::string path = program;
  LoadFuncreg(&path[0]);
  if (FuncReg.lastnotice >= FUNCREG_NOTICES) abort();
  check_toolbar(ToolBar);
  check_toolbar(ToolBarOld);
  check_kerhiv();

  std::string table = dir + "kerhiv.txt";
  xttest::put_input(table, data, size);
  LoadKerhivFile(&table[0]);
  check_kerhiv();
  if (name[0] && !strchr(name, '/')) remove((dir + name).c_str());
  return 0;
}
