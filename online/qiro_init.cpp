// Online update, automatic-download settings: binding the two stores to
// their files at start and writing them at shut-down. Kept apart from the
// rest so that a test of the start-up order can stand in for these two.
// Relies on the application's directories and the engine's temporary
// directory.
#include <ctype.h>
#include <dirent.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "common/appdirs.h"
#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_io.h"
#include "online/qiro.h"

namespace {

// Removes the temporary files (path + "." + six letters or digits) that a
// save cut short left beside the settings file, under the lock every save
// holds while its temporary file exists.
void remove_leftovers(const std::string& path) {
  int lock = io_lock_beside(path.c_str(), 10000);
  if (lock < 0) return;
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
  std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1) + ".";
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      const char* n = e->d_name;
      if (strlen(n) != base.size() + 6 || strncmp(n, base.c_str(), base.size()) != 0) continue;
      bool tail = true;
      for (const char* c = n + base.size(); *c; c++) tail = tail && isalnum((unsigned char)*c);
      struct stat st;
      std::string full = dir + n;
      if (tail && lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(full.c_str());
    }
    closedir(d);
  }
  io_unlock_beside(lock);
}

}  // namespace

int qiro_init() {
  std::string connection = std::string(getprogdir()) + "qiro.inix";
  std::string watch = std::string(gettmpdir()) + "qirowatch.inix";
  remove_leftovers(connection);
  remove_leftovers(watch);
  return qiro_bind(connection.c_str(), watch.c_str());
}

int qiro_flush() {
  int a = m_TvkAutodlInixConnection.SaveAtEnd();
  int b = m_TvkAutodlInixWatch.SaveAtEnd();
  return a < 0 || b < 0 ? -1 : 0;
}
