// Test support of the program's start-up tests: a sample installation in a
// private temporary directory, with the program directory's files copied
// beside database.ini, as the run script installs them; the registry can be
// rewritten or removed. The build writes the sample once (tools/mksample into
// <build>/sample/, slow under the sanitizers); each installation is a copy of
// it, so every test still has its own settings and write directory.
// Header-only; relies on the build tree (XT_BINARY_DIR), common/funcreg.h and
// files.h.
#ifndef XT_TESTS_SUPPORT_APP_INSTALL_H
#define XT_TESTS_SUPPORT_APP_INSTALL_H

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/funcreg.h"
#include "tests/support/files.h"

namespace xtinst {

inline std::string binary_dir() {
  const char* b = getenv("XT_BINARY_DIR");
  return b ? b : XT_BINARY_DIR;
}

inline int run(const std::string& cmd) {
  int st = system(cmd.c_str());
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// The sample the build wrote, with a trailing "/".
inline std::string shared_sample() { return binary_dir() + "/sample/"; }

// Copies the installation at `from` to `to` (both ending in "/"; `to` must not
// exist yet). database.ini names its directories absolutely (as mksample
// resolved them), so they are moved over to the copy.
inline bool copy_sample(const std::string& from, const std::string& to) {
  char real[PATH_MAX];
  if (!realpath(from.c_str(), real)) return false;
  const std::string named = std::string(real) + "/";
  if (run("cp -a '" + from + "' '" + to + "'") != 0) return false;
  std::string ini = xttest::file_text(to + "database.ini");
  if (ini.empty()) return false;
  std::string out;
  for (size_t at = 0;;) {
    size_t hit = ini.find(named, at);
    out += ini.substr(at, hit == std::string::npos ? std::string::npos : hit - at);
    if (hit == std::string::npos) break;
    out += to;
    at = hit + named.size();
  }
  return xttest::write_file(to + "database.ini", out);
}

// Puts the built program beside an installation written elsewhere (root
// ends in "/"): the program, its registry with caption as the product title,
// the source directory and, with_fetch, the download helper.
inline bool put_program(const std::string& root, const std::string& caption,
                        bool with_fetch = false) {
  const std::string prog = binary_dir() + "/program/";
  if (run("cp '" + prog + "xtavorin' '" + prog + "xtavorin.rg' " +
          (with_fetch ? "'" + prog + "wirefetch' " : std::string()) + "'" + root +
          "' && cp -r '" + prog + "source' '" + root + "'") != 0)
    return false;
  static FuncRegStruct reg;
  const std::string rg = root + "xtavorin.rg";
  if (funcreg_read(rg.c_str(), &reg) != FUNCREG_SIZE) return false;
  snprintf(reg.title, sizeof reg.title, "%s", caption.c_str());
  return funcreg_write(rg.c_str(), &reg) == 0;
}

// The installation: root with a trailing "/", removed at the end.
class Install {
 public:
  explicit Install(bool with_binary = false) {
    if (!base_.ok()) return;
    root_ = base_ / "inst/";
    std::string prog = binary_dir() + "/program/";
    // Without the build's sample (a test built on its own), it is written here.
    bool copied = access((binary_dir() + "/sample.written").c_str(), F_OK) == 0
                      ? copy_sample(shared_sample(), root_)
                      : run("'" + binary_dir() + "/tools/mksample' '" + root_ + "' >/dev/null") == 0;
    // The program's whole source directory: the menus, the dialogs and the
    // PostScript prolog, without which every printing fails.
    ok_ = copied &&
          run("mkdir -p '" + root_ + "source' && cp '" + prog + "xtavorin.rg' '" + root_ +
              "' && cp -R '" + prog + "source/.' '" + root_ + "source/'") == 0;
    if (ok_ && with_binary)
      ok_ = run("cp '" + prog + "xtavorin' '" + root_ + "'") == 0;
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
  xttest::TempDir base_{"xtinst"};
  std::string root_;
  bool ok_ = false;
};

}  // namespace xtinst

#endif
