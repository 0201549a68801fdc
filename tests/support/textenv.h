// Test support for the text-list tests (work files, markup, time states): a
// fixture installation in a temporary directory, an engine started on it
// with the main program type, and a document opened from its title line.
// Header-only; relies on the engine's start-up, opener and state, and on the
// fixture writer.
#ifndef XT_TESTS_SUPPORT_TEXTENV_H
#define XT_TESTS_SUPPORT_TEXTENV_H

#include <string>

#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "engine/xl_start.h"
#include "engine/xl_state.h"
#include "tests/fixture/fixture.h"
#include "tests/support/engine_env.h"

namespace xtenv {

class TextEnv {
 public:
  explicit TextEnv(xtfix::Installation inst) {
    inst.root = tmp.slashed();
    ok = xtfix::write_installation(inst, &w, &error);
    xl_constructor();
    if (!ok) return;
    std::string p = w.root;
    ok = xl_begin_ini(100, 166, 0, const_cast<char*>("database.ini"), const_cast<char*>(p.c_str()),
                      const_cast<char*>(p.c_str()), 0) == 0;
    if (!ok) error = "engine start failed";
  }
  ~TextEnv() { xl_end(); }
  TextEnv(const TextEnv&) = delete;
  TextEnv& operator=(const TextEnv&) = delete;

  int dbase(int number) const { return xl_dbase_no2dt(number); }
  const xtfix::ExpectedDocument& doc(int db, int i) const { return w.databases[db].documents[i]; }

  // Opens document i of written database db in a free slot. The slot, or a
  // negative opener result.
  int open(int db, int i) {
    int slot = xl_list_freemt();
    if (slot < 0) return -6;
    int rc = xl_list_open(-1, slot, 1, doc(db, i).title_line.c_str(),
                          dbase(w.databases[db].number), 0, 0, 1);
    if (rc < 0) xl_list_close(slot);
    return rc;
  }

  xttest::TempDir tmp{"xtstate"};
  xtfix::Written w;
  std::string error;
  bool ok = false;
};

inline xtfix::Installation one_db(const xtfix::Database& db) {
  xtfix::Installation inst;
  inst.databases.push_back(db);
  return inst;
}

// An engine started on the one database `db` with its first document open:
// text is that slot, or -1 (or the opener's negative result) on failure.
struct OpenedText {
  TextEnv env;
  int text = -1;
  explicit OpenedText(const xtfix::Database& db) : env(one_db(db)) {
    if (env.ok) text = env.open(0, 0);
  }
};

}  // namespace xtenv

#endif
