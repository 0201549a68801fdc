// The program's compiled resources as the frame sees them: every accelerator
// of the registry names a key the frame knows and a command of the main
// menus, and every accelerator text shown in a menu is the key that the
// registry binds to the item's command. Reads the files of the build tree.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/funcreg.h"
#include "toolkit/menu.h"
#include "toolkit/resfile.h"

namespace {

std::string program_file(const char* name) {
  return std::string(XT_BINARY_DIR) + "/program/" + name;
}

// The menu of that name read with the record readers, end item excluded.
std::vector<tag_MenuStr> read_menu(const char* name) {
  std::vector<tag_MenuStr> items;
  FILE* f = fopen(program_file("source/def.mnu").c_str(), "rb");
  if (!f)
    return items;
  tag_MenuHeader h;
  while (readMenuHeader(f, &h) == RS_MENUHEADER_SIZE && h.items != -1) {
    if (strcmp(h.name, name) != 0)
      continue;
    fseek(f, h.items, SEEK_SET);
    tag_MenuStr m;
    while (readMenuStr(f, &m) == RS_MENUSTR_SIZE && m.flags != -1)
      items.push_back(m);
    break;
  }
  fclose(f);
  return items;
}

// "Ctrl<Key>O" as a menu shows it: "Ctrl+O".
std::string shown(const char* motif) {
  std::string s = motif;
  size_t k = s.find("<Key>");
  if (k == std::string::npos)
    return s;
  std::string mod = s.substr(0, k), key = s.substr(k + 5);
  return mod.empty() ? key : mod + "+" + key;
}

class ProgramKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    FILE* f = fopen(program_file("xtavorin.rg").c_str(), "rb");
    ASSERT_TRUE(f) << "built by the xtresources target";
    ASSERT_EQ(fread(&reg, 1, sizeof reg, f), sizeof reg);
    fclose(f);
    for (int i = 0; i < FUNCREG_ACCELS && reg.acctable[i].command != -1; i++) {
      acc[i].key = reg.acctable[i].key;
      acc[i].command = reg.acctable[i].command;
      count = i + 1;
    }
    acc[count].key = -1;
    acc[count].command = -1;
  }
  static FuncRegStruct reg;
  tag_AccTableStr acc[FUNCREG_ACCELS + 1];
  int count = 0;
};
FuncRegStruct ProgramKeys::reg;

TEST_F(ProgramKeys, EveryAcceleratorIsAKnownKeyOfAMenuCommand) {
  ASSERT_GT(count, 0);
  ASSERT_LE(count, 40);
  for (const char* menu : {"HUNMENU", "GBMENU", "DEMENU", "HUNMENUX", "GBMENUX", "DEMENUX"}) {
    std::vector<tag_MenuStr> items = read_menu(menu);
    ASSERT_FALSE(items.empty()) << menu;
    for (int i = 0; i < count; i++) {
      EXPECT_NE(tk_motacc_lookup(acc[i].key), nullptr) << std::hex << acc[i].key;
      bool found = false;
      for (const tag_MenuStr& m : items)
        found = found || m.command == acc[i].command;
      EXPECT_TRUE(found) << menu << " lacks command " << acc[i].command;
    }
  }
}

TEST_F(ProgramKeys, MenuAcceleratorTextsShowTheBoundKeys) {
  for (const char* menu : {"HUNMENU", "GBMENU", "DEMENU", "HUNMENUX", "GBMENUX", "DEMENUX",
                           "HUNMENUCIMMUT", "GBMENUJOGSZAB", "DEMENUJOGSZABI"}) {
    std::vector<tag_MenuStr> items = read_menu(menu);
    ASSERT_FALSE(items.empty()) << menu;
    for (const tag_MenuStr& m : items) {
      const char* tab = strchr(m.text, '\t');
      if (!tab)
        continue;
      const char* motif = tk_acc_for_command(acc, m.command, "accelerator table not closed");
      ASSERT_NE(motif, nullptr) << menu << ": " << m.text << " has no key";
      EXPECT_EQ(shown(motif), std::string(tab + 1)) << menu << ": " << m.command;
    }
  }
}

} // namespace
