// Application core: atomic export files and export file names (see
// htmlexport_file.h).
#include "app/htmlexport_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

// Writes the content to a temporary sibling and renames it over the target; as the temporary name
// is the path plus a suffix, both lie in one directory, which rename needs. A failed write, fsync
// or close clears ok, so the rename is skipped and the temporary removed. The other functions
// prepare the directory prefix, vet the file name and hand a path back.
bool export_write_atomic(const std::string& path, const std::string& content) {
  if (path.empty() || path.back() == '/') return false;
  std::vector<char> tmpl(path.begin(), path.end());
  static const char kSuffix[] = ".XXXXXX";
  tmpl.insert(tmpl.end(), kSuffix, kSuffix + sizeof kSuffix);  // with the terminator
  int fd = mkstemp(tmpl.data());
  if (fd < 0) return false;
  // mkstemp makes the file 0600; an export is an ordinary file.
  mode_t mask = umask(0);
  // The mask can be read only by setting it, so it is restored at once; 022 gives mode 0644.
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  const char* p = content.data();
  size_t left = content.size();
  bool ok = true;
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    // A write may take only part of the data; the loop continues with the rest.
    p += n;
    left -= (size_t)n;
  }
  if (ok && fsync(fd) != 0) ok = false;
  if (close(fd) != 0) ok = false;
  if (ok && rename(tmpl.data(), path.c_str()) != 0) ok = false;
  if (!ok) unlink(tmpl.data());
  return ok;
}

std::string export_dir(const char* directory) {
  std::string d = directory ? directory : "";
  if (!d.empty() && d.back() != '/') d += '/';
  return d;
}

bool export_name_ok(const char* name) {
  if (!name || !*name) return false;
  if (!strcmp(name, ".") || !strcmp(name, "..")) return false;
  // Bytes are compared unsigned, so accented letters such as 0xE1 are not mistaken for control
  // bytes.
  for (const unsigned char* p = (const unsigned char*)name; *p; p++)
    if (*p < 0x20 || *p == 0x7F || strchr("/\\\"<>&", *p)) return false;
  return true;
}

void export_give_path(char* out, int size, const std::string& text) {
  if (!out || size < 1) return;
  snprintf(out, (size_t)size, "%s", text.c_str());
}
