// Test support of the program's start-up tests: a sample installation in a
// private temporary directory (written by tools/mksample of the build), with
// the program directory's files copied beside database.ini, as the run
// script installs them; the registry can be rewritten or removed. Header-only;
// relies on the build tree (XT_BINARY_DIR) and common/funcreg.h.
#ifndef XT_TESTS_SUPPORT_APP_INSTALL_H
#define XT_TESTS_SUPPORT_APP_INSTALL_H

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/funcreg.h"

namespace xtinst {

inline std::string binary_dir() {
  const char* b = getenv("XT_BINARY_DIR");
  return b ? b : XT_BINARY_DIR;
}

inline int run(const std::string& cmd) {
  int st = system(cmd.c_str());
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// The installation: root with a trailing "/", removed at the end.
class Install {
 public:
  explicit Install(bool with_binary = false) {
    char tmpl[] = "/tmp/xtinstXXXXXX";
    char* p = mkdtemp(tmpl);
    if (!p) return;
    base_ = p;
    root_ = base_ + "/inst/";
    std::string prog = binary_dir() + "/program/";
    ok_ = run("'" + binary_dir() + "/tools/mksample' '" + base_ + "/inst' >/dev/null") == 0 &&
          run("mkdir -p '" + root_ + "source' && cp '" + prog + "xtavorin.rg' '" + root_ +
              "' && cp '" + prog + "source/def.mnu' '" + prog + "source/def.rs' '" + root_ +
              "source/'") == 0;
    if (ok_ && with_binary)
      ok_ = run("cp '" + prog + "xtavorin' '" + root_ + "'") == 0;
  }
  ~Install() {
    if (!base_.empty()) run("rm -rf '" + base_ + "'");
  }
  bool ok() const { return ok_; }
  const std::string& root() const { return root_; }
  std::string registry() const { return root_ + "xtavorin.rg"; }
  // Rewrites the registry's product title (the frame's caption).
  bool set_title(const std::string& title) {
    static FuncRegStruct reg;
    if (funcreg_read(registry().c_str(), &reg) != FUNCREG_SIZE) return false;
    snprintf(reg.title, sizeof reg.title, "%s", title.c_str());
    return funcreg_write(registry().c_str(), &reg) == 0;
  }
  void remove_registry() { unlink(registry().c_str()); }

 private:
  std::string base_, root_;
  bool ok_ = false;
};

}  // namespace xtinst

#endif
