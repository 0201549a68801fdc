// Document engine: the report of a damaged file; see xl_damage.h.
#include "engine/xl_damage.h"

#include <cstdio>
#include <set>
#include <string>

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
  std::string text = "Sérült fájl: " + file + " (" + (what ? what : "") + ")";
  HMessageBox(nullptr, "Figyelem", text.c_str(), HMB_OK);
  return -1;
}

void xl_damaged_reset() { reported().clear(); }
