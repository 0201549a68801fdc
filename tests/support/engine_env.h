// Test support for the engine's state, catalogue and start-up tests: plain
// file writing, a freshly constructed and started engine, and small
// databases (title file header and dates file) written through the fixture
// writer's pieces.
// Header-only; relies on the engine state, the catalogue and tests/fixture.
#ifndef XT_TESTS_SUPPORT_ENGINE_ENV_H
#define XT_TESTS_SUPPORT_ENGINE_ENV_H

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/xl_catalog.h"
#include "engine/xl_state.h"
#include "tests/fixture/fixture.h"
#include "tests/support/files.h"
#include "tests/support/tempdir.h"

namespace xtenv {

inline void mkdirs(const std::string& dir) {
  std::string part;
  for (size_t i = 0; i < dir.size(); i++) {
    part += dir[i];
    if (dir[i] == '/' && part.size() > 1) ::mkdir(part.c_str(), 0777);
  }
  ::mkdir(dir.c_str(), 0777);
}

// Writes the whole file, making its folders first.
inline void write_file(const std::string& path, const std::string& content) {
  size_t slash = path.rfind('/');
  if (slash != std::string::npos) mkdirs(path.substr(0, slash + 1));
  xttest::write_file(path, content);
}

// Makes "kuka/" in `tmp` and names it the engine's write directory
// (WRITEPATH); returns its path. The caller clears WRITEPATH when done.
inline std::string use_write_dir(const xttest::TempDir& tmp) {
  std::string dir = tmp / "kuka/";
  mkdirs(dir);
  snprintf(WRITEPATH, XL_PATHMAX + 1, "%s", dir.c_str());
  return dir;
}

inline bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// Lines joined with CR LF (the line end of every configuration file).
inline std::string crlf(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// A constructed engine, started with an empty catalogue (as a start routine
// leaves it before reading its files); ended when the object ends.
struct Engine {
  explicit Engine(int lowmem = 0) {
    xl_constructor();
    dbasecount = -1;
    ok = xl_list_init(lowmem) == 0;
    xl_dbase_clear();
  }
  ~Engine() { xl_end(); }
  bool ok = false;
};

// A small database in `dir`: its title file (header line from the fixture
// writer, then `lines` title lines) and its dates file.
struct Db {
  int number = 1;
  int type = 60;
  int header_second = 0;
  std::string date = "2004. m\xC3\xA1rcius 1.";  // UTF-8; written in CWI-2
  std::string online_line;   // second line of the dates file
  int lines = 3;
  long pad = 0;              // extra bytes in the title file (changes its size)
  bool dates = true;
  std::vector<std::string> names;  // document file names; empty: A000.TV ...
};

inline void write_db(const std::string& dir, const Db& d) {
  xtfix::Database fd;
  fd.number = d.number;
  fd.type = d.type;
  fd.header_second = d.header_second;
  std::string title = xtfix::title_header_line(fd, d.lines) + "\r\n";
  std::vector<std::string> names = d.names;
  for (int k = 0; names.empty() && k < d.lines; k++) names.push_back("A00" + std::to_string(k) + ".TV");
  if (!d.names.empty()) {
    // The header counts the lines actually written.
    title = xtfix::title_header_line(fd, static_cast<int>(names.size())) + "\r\n";
  }
  for (const std::string& n : names) title += "0 8 30 0 fff2 fff2 0 1 # " + n + " x\r\n";
  title += std::string(static_cast<size_t>(d.pad), ' ');
  write_file(dir + xtfix::title_text_name(d.number), title);
  if (d.dates) {
    std::string dates = xtfix::to_cwi2(d.date) + "\r\n";
    if (!d.online_line.empty()) dates += d.online_line + "\r\n";
    write_file(dir + xtfix::dates_name(d.number, d.type), dates);
  }
}

}  // namespace xtenv

#endif
