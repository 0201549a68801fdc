// Test helpers of the application-core tests: a private temporary directory,
// small file writers and a runner for the resource compiler. Header-only.
#ifndef XT_TESTS_APP_APP_TEST_UTIL_H
#define XT_TESTS_APP_APP_TEST_UTIL_H

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/tempdir.h"
#include "toolkit/resfile.h"

// A directory of its own under /tmp, removed with everything in it, and the
// whole-file writer and reader: the harness's own.
using xttest::TempDir;
using xttest::write_file;

inline std::string read_file(const std::string& path) { return xttest::file_text(path); }

inline bool file_exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Runs the resource compiler with the arguments; returns its exit status and
// leaves its standard error in *err.
inline int run_xtrc(const std::vector<std::string>& args, std::string* err,
                    const std::string& errfile) {
  std::string exe = std::string(XT_BINARY_DIR) + "/tools/xtrc";
  pid_t pid = fork();
  if (pid == 0) {
    int fd = open(errfile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0)
      dup2(fd, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (err)
    *err = read_file(errfile);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Index just past item i and its sub-items in a menu table.
inline int menu_skip(const tag_MenuStr* m, int i) {
  int n = m[i].subcount > 0 ? m[i].subcount : 0;
  i++;
  while (n-- > 0)
    i = menu_skip(m, i);
  return i;
}

// Indexes of the direct sub-items of item `parent`, or of the top level when
// parent is -1.
inline std::vector<int> menu_children(const tag_MenuStr* m, int parent) {
  std::vector<int> out;
  if (parent < 0) {
    for (int i = 0; m[i].flags != -1; i = menu_skip(m, i))
      out.push_back(i);
    return out;
  }
  int i = parent + 1;
  for (int k = 0; k < m[parent].subcount; k++) {
    out.push_back(i);
    i = menu_skip(m, i);
  }
  return out;
}

// Whether a command id occurs under item `parent` (any depth).
inline bool menu_holds(const tag_MenuStr* m, int parent, int command) {
  for (int i = parent + 1; i < menu_skip(m, parent); i++)
    if (m[i].command == command)
      return true;
  return false;
}

#endif
