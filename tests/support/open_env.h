// Test support for the record-window and opener tests: a fixture
// installation in a temporary directory, started as program type 100 on its
// database.ini, and ended (with every list closed) when the object ends.
// Header-only; relies on the engine's start-up and state, the fixture
// writer and tests/support/engine_env.h.
#ifndef XT_TESTS_SUPPORT_OPEN_ENV_H
#define XT_TESTS_SUPPORT_OPEN_ENV_H

#include <dirent.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/xl_catalog.h"
#include "engine/xl_start.h"
#include "engine/xl_state.h"
#include "tests/fixture/fixture.h"
#include "tests/support/engine_env.h"
#include "tests/support/files.h"

namespace xtopen {

inline std::string slurp(const std::string& path) { return xttest::file_text(path); }

// A law with a few plain paragraphs (and, when dated, two time states).
inline xtfix::Document law(int k, bool dated = false) {
  xtfix::Document d;
  char name[32];
  std::snprintf(name, sizeof name, "A10T%04d.TV", k + 1);
  d.file_name = name;
  d.title = "Törvény " + std::to_string(k + 1) + " ";
  d.extra = "kivonat " + std::to_string(k + 1);
  d.kind = 1 + k % 3;
  d.paragraphs.push_back({"@A1~" + std::to_string(k + 1) + ". törvény"});
  d.paragraphs.push_back({"Első bekezdés, szám " + std::to_string(k)});
  if (dated) {
    d.paragraphs.push_back({"Régi szöveg", xtfix::day(2005, 1, 1), xtfix::day(2008, 1, 1)});
    d.paragraphs.push_back({"Új szöveg", xtfix::day(2008, 1, 1), xtfix::kDayNoEnd});
  } else {
    d.paragraphs.push_back({"Harmadik bekezdés"});
  }
  return d;
}

// Database 1 of type 60 with `docs` laws (every fourth one dated).
inline xtfix::Database laws_db(int docs) {
  xtfix::Database db;
  db.number = 1;
  db.name = "Jogszabályok";
  db.short_name = "JOG";
  db.type = 60;
  db.areas.push_back({1, 0, "TV", "Törvény", "Törvények"});
  db.areas.push_back({2, 0, "KR", "Kormányrendelet", "Rendeletek"});
  for (int k = 0; k < docs; k++) db.documents.push_back(law(k, k % 4 == 3));
  return db;
}

// A written installation; started on demand, ended with the object.
class Installed {
 public:
  explicit Installed(xtfix::Installation inst) {
    inst.root = dir_.slashed();
    ok_ = xtfix::write_installation(inst, &written_, &error_);
  }
  ~Installed() { stop(); }
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;

  // Starts the engine as program type 100 on the installation's database.ini.
  int start() {
    stop();
    xl_constructor();
    std::string prog = written_.root;
    std::string work = written_.write_dir;
    started_ = true;
    return xl_begin_ini(100, 166, 0, const_cast<char*>("database.ini"),
                        const_cast<char*>(prog.c_str()), const_cast<char*>(work.c_str()), 0);
  }
  void stop() {
    if (started_) xl_end();
    started_ = false;
  }
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  const xtfix::Written& written() const { return written_; }
  const xtfix::ExpectedDatabase& db(std::size_t i = 0) const { return written_.databases[i]; }
  const xttest::TempDir& dir() const { return dir_; }

 private:
  xttest::TempDir dir_;
  xtfix::Written written_;
  std::string error_;
  bool ok_ = false;
  bool started_ = false;
};

// Files left in a directory, apart from the comment folder and "*.run" markers.
inline std::vector<std::string> leftovers(const std::string& dir) {
  std::vector<std::string> names;
  for (const std::string& n : xttest::list_dir(dir))
    if (n != "comment" && !(n.size() > 4 && n.substr(n.size() - 4) == ".run")) names.push_back(n);
  return names;
}

}  // namespace xtopen

#endif
