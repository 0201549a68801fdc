// Test support for menu tables: one entry of a toolkit menu table built from
// its text, command, flags and count of sub-items. Header-only; relies on
// the toolkit's menu record.
#ifndef XT_TESTS_SUPPORT_MENU_ITEMS_H
#define XT_TESTS_SUPPORT_MENU_ITEMS_H

#include <cstdio>
#include <cstring>

#include "toolkit/menu.h"

namespace xttest {

inline tag_MenuStr menu_item(const char* text, short cmd, short flags, short subs) {
  tag_MenuStr m;
  std::memset(&m, 0, sizeof m);
  std::snprintf(m.text, sizeof m.text, "%s", text);
  m.command = cmd;
  m.flags = flags;
  m.subcount = subs;
  return m;
}

}  // namespace xttest

#endif
