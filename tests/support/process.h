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
#include <utility>
#include <vector>

namespace xttest {

// How a child is started: its directory, its environment's changes and
// where its output goes.
struct SpawnOptions {
  std::string dir;                                        // "": this one
  std::vector<std::pair<std::string, std::string>> set;  // variables set
  std::vector<std::string> unset;                         // variables removed
  std::string outfile;  // its standard output and error; "": this process's
  bool truncate = false;  // the outfile starts empty (else appended to)
};

// Starts args[0] (searched in $PATH when it has no slash) with args as
// `o` says. The child's pid, or -1 when it could not be forked (126: its
// directory could not be entered, 127: the program could not be executed).
// Everything is made before the fork: a test may run threads (a stub
// server), and a child of a threaded process that allocates or takes a
// stdio lock before exec can wait for ever on a lock another thread held.
inline pid_t spawn(const std::vector<std::string>& args, const SpawnOptions& o) {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; e++) {
    std::string v = *e;
    std::string name = v.substr(0, v.find('='));
    bool drop = false;
    for (const std::string& u : o.unset) drop = drop || u == name;
    for (const auto& kv : o.set) drop = drop || kv.first == name;
    if (!drop) env.push_back(v);
  }
  for (const auto& kv : o.set) env.push_back(kv.first + "=" + kv.second);
  std::vector<char*> envp, argv;
  for (std::string& e : env) envp.push_back(&e[0]);
  envp.push_back(nullptr);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // execvpe searches $PATH of this process, which the changes leave alone.
  int fd = -1;
  if (!o.outfile.empty())
    fd = open(o.outfile.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (o.truncate ? O_TRUNC : O_APPEND),
              0644);
  pid_t pid = fork();
  if (pid != 0) {
    if (fd >= 0) close(fd);
    return pid;
  }
  if (!o.dir.empty() && chdir(o.dir.c_str()) != 0) _exit(126);
  if (fd >= 0) {
    dup2(fd, 1);
    dup2(fd, 2);
  }
  execvpe(argv[0], argv.data(), envp.data());
  _exit(127);
}

inline pid_t spawn(const std::vector<std::string>& args, const std::string& outfile = "") {
  SpawnOptions o;
  o.outfile = outfile;
  return spawn(args, o);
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
