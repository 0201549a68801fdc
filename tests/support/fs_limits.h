// Test support: real write failures. A child process whose file-size limit
// makes the kernel refuse writes past a size (SIGXFSZ ignored, so the write
// fails with EFBIG), a small tmpfs that can be filled to the last byte, and
// a child that sees a directory read-only (EROFS) through a bind mount of
// its own (both need the right to mount; callers skip when it is refused).
// Header-only; relies on POSIX fork/setrlimit and Linux
// unshare/mount/umount2.
#ifndef XT_TESTS_SUPPORT_FS_LIMITS_H
#define XT_TESTS_SUPPORT_FS_LIMITS_H

#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace xttest {

// Runs body in a child process whose files cannot grow past limit bytes;
// the child's result (body's return value, 0-125), or -1 when the child
// could not run or died.
inline int with_fsize_limit(long limit, const std::function<int()>& body) {
  fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit rl;
    rl.rlim_cur = rl.rlim_max = (rlim_t)limit;
    if (setrlimit(RLIMIT_FSIZE, &rl) != 0) _exit(126);
    int r = body();
    fflush(nullptr);
    _exit(r);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Exit code of with_readonly_dir's child when it could not make the view.
enum { kNoReadOnlyView = 124 };

// Runs body in a child process in a mount namespace of its own, in which
// dir is a read-only bind mount of itself: every change under it fails
// with EROFS there, while the caller and other processes still write it.
// The child's result (body's return value, 0-123), kNoReadOnlyView when
// the namespace or the mount was refused, or -1 when the child died.
inline int with_readonly_dir(const std::string& dir, const std::function<int()>& body) {
  fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    bool made = unshare(CLONE_NEWNS) == 0;
    if (!made) {
      // Not allowed as this user: a user namespace of its own grants it.
      uid_t uid = getuid();
      gid_t gid = getgid();
      made = unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0;
      auto put = [](const char* file, const std::string& text) {
        int fd = open(file, O_WRONLY | O_CLOEXEC);
        bool ok = fd >= 0 && write(fd, text.data(), text.size()) == (ssize_t)text.size();
        if (fd >= 0) close(fd);
        return ok;
      };
      made = made && put("/proc/self/setgroups", "deny") &&
             put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
             put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    }
    made = made && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    if (!made) _exit(kNoReadOnlyView);
    int r = body();
    fflush(nullptr);
    _exit(r);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A tmpfs of `bytes` mounted on an empty directory for the object's life.
// ok() false (with why()) when mounting was refused.
class SmallTmpfs {
 public:
  SmallTmpfs(const std::string& dir, long bytes) : dir_(dir) {
    std::string opts = "size=" + std::to_string(bytes) + ",mode=0700";
    if (mount("tmpfs", dir.c_str(), "tmpfs", 0, opts.c_str()) == 0)
      mounted_ = true;
    else
      why_ = std::string("mounting a tmpfs was refused: ") + strerror(errno);
  }
  ~SmallTmpfs() {
    if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
  }
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;
  bool ok() const { return mounted_; }
  const std::string& why() const { return why_; }

  // Writes zeros into `name` until the file system is full; true when it
  // ended full (ENOSPC).
  bool fill(const std::string& name) const {
    int fd = open((dir_ + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return errno == ENOSPC;
    char block[4096] = {0};
    bool full = false;
    for (long i = 0; i < (1L << 20); i++) {  // bounded: 4 GB at most
      ssize_t n = write(fd, block, sizeof block);
      if (n < 0) {
        full = errno == ENOSPC;
        break;
      }
    }
    close(fd);
    return full;
  }

 private:
  std::string dir_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace xttest

#endif
