// Test support: real write failures. A child process whose file-size limit
// makes the kernel refuse writes past a size (SIGXFSZ ignored, so the write
// fails with EFBIG), a small tmpfs that can be filled to the last byte or
// whose inodes run out, a directory read-only (EROFS) through a bind mount
// (of a child's own, or for every process), and a file system that keeps
// whole seconds (all need the right to mount; callers skip when it is
// refused). Header-only; relies on POSIX fork/setrlimit, Linux
// unshare/mount/umount2, and mkfs.ext4 and mount for the loop device.
#ifndef XT_TESTS_SUPPORT_FS_LIMITS_H
#define XT_TESTS_SUPPORT_FS_LIMITS_H

#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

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

// A tmpfs of `bytes` (and, when given, of at most `inodes` files and
// directories) mounted on an empty directory for the object's life. ok()
// false (with why()) when mounting was refused.
class SmallTmpfs {
 public:
  SmallTmpfs(const std::string& dir, long bytes, long inodes = 0) : dir_(dir) {
    std::string opts = "size=" + std::to_string(bytes) + ",mode=0700";
    if (inodes > 0) opts += ",nr_inodes=" + std::to_string(inodes);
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

  // Makes empty files `prefix`0, `prefix`1, ... until no inode is left;
  // how many were made, or -1 when the file system never ran out.
  int fill_inodes(const std::string& prefix) const {
    for (int k = 0; k < 100000; k++) {
      int fd = open((dir_ + "/" + prefix + std::to_string(k)).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd < 0) return errno == ENOSPC ? k : -1;
      close(fd);
    }
    return -1;
  }
  // Removes the files fill_inodes made.
  void unfill_inodes(const std::string& prefix, int count) const {
    for (int k = 0; k < count; k++) unlink((dir_ + "/" + prefix + std::to_string(k)).c_str());
  }

 private:
  std::string dir_;
  bool mounted_ = false;
  std::string why_;
};

// `dir` read-only for every process, for the object's life: a read-only
// bind mount of itself. ok() false (with why()) when mounting was refused.
class ReadOnlyBind {
 public:
  explicit ReadOnlyBind(const std::string& dir) : dir_(dir) {
    if (mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      why_ = std::string("a bind mount was refused: ") + strerror(errno);
      return;
    }
    mounted_ = true;
    if (mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
      why_ = std::string("making the bind mount read-only was refused: ") + strerror(errno);
      readonly_ = false;
    }
  }
  ~ReadOnlyBind() {
    if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
  }
  ReadOnlyBind(const ReadOnlyBind&) = delete;
  ReadOnlyBind& operator=(const ReadOnlyBind&) = delete;
  bool ok() const { return mounted_ && readonly_; }
  const std::string& why() const { return why_; }

 private:
  std::string dir_;
  bool mounted_ = false, readonly_ = true;
  std::string why_;
};

// A file system that keeps whole seconds of a file's times (ext4 with
// 128-byte inodes, in an image of its own on a loop device) mounted on an
// empty directory for the object's life; the image lives in `scratch`.
// ok() false (with why()) when it could not be made or mounted.
class WholeSecondFs {
 public:
  WholeSecondFs(const std::string& dir, const std::string& scratch) : dir_(dir) {
    std::string image = scratch + "/whole-second.img";
    int fd = open(image.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool sized = fd >= 0 && ftruncate(fd, 8L << 20) == 0;
    if (fd >= 0) close(fd);
    if (!sized) {
      why_ = "no image file";
      return;
    }
    if (!quiet({"mkfs.ext4", "-q", "-F", "-I", "128", image})) {
      why_ = "mkfs.ext4 failed or is missing";
      return;
    }
    if (!quiet({"mount", "-o", "loop", image, dir})) {
      why_ = "mounting a loop device was refused";
      return;
    }
    mounted_ = true;
    chmod(dir.c_str(), 0700);
  }
  ~WholeSecondFs() {
    if (mounted_) quiet({"umount", dir_});
  }
  WholeSecondFs(const WholeSecondFs&) = delete;
  WholeSecondFs& operator=(const WholeSecondFs&) = delete;
  bool ok() const { return mounted_; }
  const std::string& why() const { return why_; }

 private:
  // Runs a command (found on the path, also in /sbin and /usr/sbin) with its
  // output dropped; true when it ended with 0.
  static bool quiet(const std::vector<std::string>& args) {
    fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
      int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
      if (null >= 0) {
        dup2(null, 1);
        dup2(null, 2);
      }
      std::string path = std::string(getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin") + ":/sbin:/usr/sbin";
      setenv("PATH", path.c_str(), 1);
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  std::string dir_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace xttest

#endif
