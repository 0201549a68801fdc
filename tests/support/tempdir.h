// Test support: a private directory under /tmp (mkdtemp) that is removed with
// everything in it when the object ends, so that tests can run in parallel.
// Header-only; relies on POSIX mkdtemp and nftw only.
#ifndef XT_TESTS_SUPPORT_TEMPDIR_H
#define XT_TESTS_SUPPORT_TEMPDIR_H

#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

namespace xttest {

// Removes `path` and everything below it without following links; a missing
// path is no error. True when nothing is left.
inline bool remove_tree(const std::string& path) {
  if (path.empty()) return true;
  nftw(path.c_str(), [](const char* f, const struct stat*, int, struct FTW*) { return std::remove(f); },
       16, FTW_DEPTH | FTW_PHYS);
  struct stat st;
  return ::lstat(path.c_str(), &st) != 0;
}

// A fresh directory /tmp/<prefix>XXXXXX; ok() is false when it could not be
// made (path() is then empty). The directory goes when the object ends.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "xttest_") {
    std::string tmpl = "/tmp/" + prefix + "XXXXXX";
    if (mkdtemp(&tmpl[0])) path_ = tmpl;
  }
  ~TempDir() { remove_tree(path_); }
  // Removes the directory now (the end of the object then does nothing);
  // false when something could not be removed.
  bool remove() {
    bool gone = remove_tree(path_);
    path_.clear();
    return gone;
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  bool ok() const { return !path_.empty(); }
  // The directory, without a closing slash.
  const std::string& path() const { return path_; }
  // The directory with a closing slash (the form the engine's paths take).
  std::string slashed() const { return path_.empty() ? path_ : path_ + "/"; }
  // A name inside the directory.
  std::string file(const std::string& rel) const { return path_ + "/" + rel; }
  std::string operator/(const std::string& rel) const { return file(rel); }

 private:
  std::string path_;
};

}  // namespace xttest

#endif
