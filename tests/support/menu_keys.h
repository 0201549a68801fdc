// Test support of the program-level GUI tests: the keys of a command in the
// Hungarian main menu as the menu file (resources/menus/hu.txt) gives them,
// so that a test reaches an item with the mnemonics a user types.
// Header-only; relies on Xlib's key names and XT_SOURCE_DIR.
#ifndef XT_TESTS_SUPPORT_MENU_KEYS_H
#define XT_TESTS_SUPPORT_MENU_KEYS_H

#include <X11/Xlib.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>

namespace xttest {

// The mnemonic letter of a menu file's item text ("S&zöveg": 'z'); 0 when
// it has none.
inline char mnemonic(const std::string& text) {
  size_t amp = text.find('&');
  if (amp == std::string::npos || amp + 1 >= text.size()) return 0;
  unsigned char c = (unsigned char)text[amp + 1];
  return c < 128 ? (char)tolower(c) : 0;
}

// The keys of command `id` in the Hungarian main menu as the menu file
// gives them: the mnemonic of its menu-bar entry and its own. False when
// the item is not directly in a menu of the bar.
inline bool menu_keys(int id, KeySym* menu, KeySym* item) {
  std::ifstream in(std::string(XT_SOURCE_DIR) + "/resources/menus/hu.txt");
  std::string line, top;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.rfind("menu ", 0) == 0) {
      inside = line == "menu HUNMENU";
      continue;
    }
    if (!inside) continue;
    if (line == "end") break;
    size_t q1 = line.find('"'), q2 = line.find('"', q1 + 1);
    if (q1 == std::string::npos || q2 == std::string::npos) continue;
    std::string text = line.substr(q1 + 1, q2 - q1 - 1);
    if (q1 == 2) {
      top = text;
      continue;
    }
    if (q1 != 4 || atoi(line.c_str() + q2 + 1) != id) continue;
    char m = mnemonic(top), i = mnemonic(text);
    if (!m || !i) return false;
    *menu = XStringToKeysym(std::string(1, m).c_str());
    *item = XStringToKeysym(std::string(1, i).c_str());
    return *menu != NoSymbol && *item != NoSymbol;
  }
  return false;
}

}  // namespace xttest

#endif
