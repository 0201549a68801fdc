// Test support: a second process that holds a directory's lock (the
// exclusive flock every copy of the program takes on a directory to save a
// set of files there), as a copy whose save hangs would; or holds it shared,
// as a copy in the middle of reading the set would; or a process that holds
// a lock file exclusively (a save's turnstile, as a copy that waits to save
// holds it), which the test may stop. Header-only; relies on POSIX fork,
// pipes, signals and flock.
#ifndef XT_TESTS_SUPPORT_LOCK_HOLDER_H
#define XT_TESTS_SUPPORT_LOCK_HOLDER_H

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace xttest {

// The holder, for the object's life: it has the lock once the object is
// made (held() says whether it got it).
class DirectoryLockHolder {
 public:
  explicit DirectoryLockHolder(const std::string& dir, bool shared = false) {
    int ready[2];
    // Not inherited by the programs the test starts later: the holder ends
    // when this object closes its end.
    if (pipe2(ready, O_CLOEXEC) != 0 || pipe2(release_, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(release_[1]);
      int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
      char c = fd >= 0 && flock(fd, shared ? LOCK_SH : LOCK_EX) == 0 ? 1 : 0;
      if (write(ready[1], &c, 1) != 1) _exit(1);
      if (read(release_[0], &c, 1) < 0) _exit(1);
      _exit(0);
    }
    close(release_[0]);
    close(ready[1]);
    char c = 0;
    held_ = pid_ > 0 && read(ready[0], &c, 1) == 1 && c == 1;
    close(ready[0]);
  }
  // The end of the pipe tells the holder to end.
  ~DirectoryLockHolder() {
    close(release_[1]);
    int status;
    if (pid_ > 0) waitpid(pid_, &status, 0);
  }
  bool held() const { return held_; }

 private:
  pid_t pid_ = -1;
  int release_[2] = {-1, -1};
  bool held_ = false;
};

// A process holding the lock file at path (made when missing) exclusively,
// for the object's life; pid() to stop it (SIGSTOP), as a copy stopped from
// its terminal. It is let go on and ends with the object.
class FileLockHolder {
 public:
  explicit FileLockHolder(const std::string& path) {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0 || pipe2(release_, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(release_[1]);
      int fd = open(path.c_str(), O_RDWR | O_CREAT, 0666);
      char c = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 1 : 0;
      if (write(ready[1], &c, 1) != 1) _exit(1);
      if (read(release_[0], &c, 1) < 0) _exit(1);
      _exit(0);
    }
    close(release_[0]);
    close(ready[1]);
    char c = 0;
    held_ = pid_ > 0 && read(ready[0], &c, 1) == 1 && c == 1;
    close(ready[0]);
  }
  ~FileLockHolder() {
    close(release_[1]);
    int status;
    if (pid_ > 0) {
      kill(pid_, SIGCONT);
      waitpid(pid_, &status, 0);
    }
  }
  FileLockHolder(const FileLockHolder&) = delete;
  FileLockHolder& operator=(const FileLockHolder&) = delete;
  bool held() const { return held_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int release_[2] = {-1, -1};
  bool held_ = false;
};

}  // namespace xttest

#endif
