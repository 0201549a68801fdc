// Test support: more selected databases for an installation (a copy of the
// sample, tests/support/app_install.h), as an installation with many of them
// has. The fixture writer's many_databases() are written as an installation
// of their own under <root>many/, and their database.ini entries (absolute
// directories) are appended to <root>database.ini, so the sample's own
// databases keep their catalogue places and the new ones follow. Header-only;
// relies on the fixture writer (link xtfixture) and files.h.
#ifndef XT_TESTS_SUPPORT_MANY_DATABASES_H
#define XT_TESTS_SUPPORT_MANY_DATABASES_H

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/fixture/fixture.h"
#include "tests/support/files.h"

namespace xtinst {

// Where the first own database's entry (number 80-99) starts in a
// database.ini text, npos when there is none.
inline size_t own_database_entry(const std::string& ini) {
  for (size_t at = ini.find("DATABASENO"); at != std::string::npos;
       at = ini.find("DATABASENO", at + 1)) {
    if (at != 0 && ini[at - 1] != '\n') continue;
    size_t eq = ini.find('=', at);
    if (eq == std::string::npos) break;
    int n = atoi(ini.c_str() + eq + 1);
    if (n >= 80 && n <= 99) return at;
  }
  return std::string::npos;
}

// Adds `count` databases (numbers from 4 upwards, see xtfix::many_databases)
// to the installation at root (trailing "/"). Their numbers go to *numbers
// when asked. False, with the reason in *error, when they could not be
// written or fewer numbers were free.
inline bool add_many_databases(const std::string& root, int count, std::string* error,
                               std::vector<int>* numbers = nullptr) {
  xtfix::Installation many;
  many.root = root + "many/";
  many.databases = xtfix::many_databases(count);
  if ((int)many.databases.size() < count) {
    *error = "only " + std::to_string(many.databases.size()) + " database numbers are free";
    return false;
  }
  xtfix::Written written;
  if (!xtfix::write_installation(many, &written, error)) return false;
  // The entries start at the first DATABASENO line; the keys before it
  // (directories of that installation) stay out.
  std::string ini = xttest::file_text(written.ini_path);
  size_t at = ini.find("\r\nDATABASENO");
  if (at == std::string::npos) {
    *error = "no database entries in " + written.ini_path;
    return false;
  }
  std::string main = xttest::file_text(root + "database.ini");
  if (main.empty()) {
    *error = "no database.ini in " + root;
    return false;
  }
  if (main.size() < 2 || main.compare(main.size() - 2, 2, "\r\n") != 0) main += "\r\n";
  // Own databases (80-99) end the main catalogue, so the new main databases
  // go before the first of them, as in a real catalogue.
  size_t own = own_database_entry(main);
  std::string entries = ini.substr(at + 2);
  if (entries.size() < 2 || entries.compare(entries.size() - 2, 2, "\r\n") != 0)
    entries += "\r\n";
  std::string joined = own == std::string::npos
                           ? main + "\r\n" + entries
                           : main.substr(0, own) + entries + "\r\n" + main.substr(own);
  if (!xttest::write_file(root + "database.ini", joined)) {
    *error = "database.ini of " + root + " could not be written";
    return false;
  }
  if (numbers)
    for (const xtfix::Database& db : many.databases) numbers->push_back(db.number);
  return true;
}

}  // namespace xtinst

#endif
