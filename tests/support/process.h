// Test support: starting a program of the build (or a system tool) as a
// child process, and waiting for its exit status. Header-only; relies on
// POSIX fork, exec and waitpid.
#ifndef XT_TESTS_SUPPORT_PROCESS_H
#define XT_TESTS_SUPPORT_PROCESS_H

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace xttest {

// Starts args[0] (searched in $PATH when it has no slash) with args; the
// child's standard output and error are appended to outfile when one is
// given. The child's pid, or -1 when it could not be forked.
inline pid_t spawn(const std::vector<std::string>& args, const std::string& outfile = "") {
  pid_t pid = fork();
  if (pid != 0) return pid;
  if (!outfile.empty()) {
    int fd = open(outfile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
      close(fd);
    }
  }
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

// Runs args to its end: its exit status, or -1 when it could not be started
// or ended by a signal (127 when the program could not be executed).
inline int run(const std::vector<std::string>& args, const std::string& outfile = "") {
  pid_t pid = spawn(args, outfile);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace xttest

#endif
