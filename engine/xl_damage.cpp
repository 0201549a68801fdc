// Document engine: the report of a damaged file; see xl_damage.h.
#include "engine/xl_damage.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/xl_appservices.h"

namespace {

std::set<std::string>& reported() {
  static std::set<std::string> files;
  return files;
}

}  // namespace

int xl_damaged(const char* path, const char* what) {
  std::string file = path ? path : "";
  // A damaged index is met by every search: one box is enough.
  if (!reported().insert(file).second) return -1;
  // One format, which the message box translates whole, the reason too.
  std::vector<char> text(file.size() + strlen(what ? what : "") + 64);
  snprintf(text.data(), text.size(), "Sérült fájl: %s (%s)", file.c_str(), what ? what : "");
  HMessageBox(nullptr, "Figyelem", text.data(), HMB_OK);
  return -1;
}

void xl_damaged_reset() { reported().clear(); }
