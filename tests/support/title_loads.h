// Test support of the cases where another copy of the program loads a new
// title index of online database 16 beside a title index open in this
// one: the installation (database 1, and database 16 online with three
// laws whose first paragraphs tell their texts apart) and the new title
// indexes such a load brings. They renumber the text store with a law put
// first (the title file grows), with the three laws reversed (it keeps its
// size) or with a law dropped, or renumber nothing and reword a title in as
// many letters, or store the very same titles. Header-only; relies on the
// fixture writer and open_env.h.
#ifndef XT_TESTS_SUPPORT_TITLE_LOADS_H
#define XT_TESTS_SUPPORT_TITLE_LOADS_H

#include <stdlib.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "engine/xl_start.h"
#include "online/loaders.h"
#include "tests/fixture/fixture.h"
#include "tests/fixture/fixture_online.h"
#include "tests/support/files.h"
#include "tests/support/open_env.h"
#include "tests/support/process.h"
#include "tests/support/tempdir.h"

namespace xtloads {

// Each law's first paragraph (UTF-8) tells which text a window shows.
inline const std::map<std::string, std::string>& first_paragraphs() {
  static const std::map<std::string, std::string> m = {
      {"A10T0001.TV", "Első törvény"},
      {"A10T0002.TV", "Második törvény"},
      {"A10T0003.TV", "Harmadik törvény"},
      {"A10T0004.TV", "Negyedik törvény"},
  };
  return m;
}

// Whether the law's text is in the store before any load: the fourth law
// comes with a new title index only (its text with the update).
inline bool stored(const std::string& name) { return name != "A10T0004.TV"; }

// A law of database 16 whose title is `words` and its file name.
inline xtfix::Document law(const std::string& name, const std::string& words = "Törvény ") {
  xtfix::Document d;
  d.file_name = name;
  d.title = words + name;
  d.kind = 1;
  d.version = 3;
  d.stored = stored(name);
  d.paragraphs = {{first_paragraphs().at(name)}, {"Szöveg"}};
  return d;
}

// Database 1, and database 16 online ("ONL") with the first three laws,
// title index version 42.
inline xtfix::Installation installation() {
  xtfix::Installation inst;
  inst.databases.push_back(xtopen::laws_db(0));
  xtfix::Database on = xtopen::laws_db(0);
  on.number = 16;
  on.name = "Online";
  on.short_name = "ONL";
  on.online = true;
  on.title_version = 42;
  for (const char* n : {"A10T0001.TV", "A10T0002.TV", "A10T0003.TV"})
    on.documents.push_back(law(n));
  inst.databases.push_back(on);
  return inst;
}

// A new title index: its laws in order; `reworded`, when set, gets a title
// of as many letters in other words.
struct Form {
  const char* what;
  std::vector<std::string> order;
  std::string reworded;
};

inline const Form kPutFirst = {"a new law put first (the title file grows)",
                               {"A10T0004.TV", "A10T0001.TV", "A10T0002.TV", "A10T0003.TV"}, ""};
inline const Form kReversed = {"the laws reversed (the title file keeps its size)",
                               {"A10T0003.TV", "A10T0002.TV", "A10T0001.TV"}, ""};
inline const Form kReworded = {"nothing renumbered, a title reworded in as many letters",
                               {"A10T0001.TV", "A10T0002.TV", "A10T0003.TV"}, "A10T0002.TV"};
inline const Form kDropped = {"a law dropped", {"A10T0001.TV", "A10T0003.TV"}, ""};
inline const Form kSame = {"the very same titles", {"A10T0001.TV", "A10T0002.TV", "A10T0003.TV"},
                           ""};

// The words before the file name in the title of `name` in the form.
inline std::string title_words(const Form& f, const std::string& name) {
  return name == f.reworded ? "Szabály " : "Törvény ";
}

// Database 16 with the form's title index, version 43.
inline xtfix::Database next_index(const Form& f) {
  xtfix::Database next = installation().databases[1];
  next.title_version = 43;
  next.documents.clear();
  for (const std::string& n : f.order) next.documents.push_back(law(n, title_words(f, n)));
  return next;
}

// The reply of the online service that brings the form's title index.
inline std::string title_reply(const Form& f) {
  xttest::TempDir other;
  std::string error;
  if (!xtfix::write_title_index(next_index(f), other.slashed(), nullptr, &error)) return "";
  return xtfix::online_data_reply(
      xtfix::online_package(xttest::file_text(other / "16cimmut.mn1"), "x"));
}

// The reply that brings the text of the fourth law.
inline std::string fourth_text_reply() {
  return xtfix::online_data_reply(xtfix::online_package(
      xtfix::to_cwi2("1#" + first_paragraphs().at("A10T0004.TV") + "\r\n1#Szöveg\r\n"), "x"));
}

// Another copy of the program, in a child process: the test's own program
// runs its disabled case `child` (which calls run_other_copy) on the
// installation at `root` with the write directory `work`; it loads the
// title index of the reply `titles` and, when `text` is not empty, the
// fourth law's text from that reply, as an update does, and ends. Its exit
// code (0: loaded); what it printed goes to `out`.
inline int load_replies_in_other_copy(const std::string& titles, const std::string& text,
                                      const std::string& root, const std::string& work,
                                      const std::string& child, const std::string& out) {
  const std::string reply = work + "other.$$$", textreply = work + "othertext.$$$";
  if (!xttest::write_file(reply, titles)) return -1;
  if (!text.empty() && !xttest::write_file(textreply, text)) return -1;
  setenv("XT_OTHER_ROOT", root.c_str(), 1);
  setenv("XT_OTHER_WORK", work.c_str(), 1);
  setenv("XT_OTHER_REPLY", reply.c_str(), 1);
  if (!text.empty()) setenv("XT_OTHER_TEXT", textreply.c_str(), 1);
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  self[n > 0 ? n : 0] = 0;
  int rc = xttest::run({self, "--gtest_also_run_disabled_tests", "--gtest_filter=" + child}, out);
  for (const char* v : {"XT_OTHER_ROOT", "XT_OTHER_WORK", "XT_OTHER_REPLY", "XT_OTHER_TEXT"})
    unsetenv(v);
  return rc;
}

// The same with the form's title index (and the fourth law's text when the
// form lists it).
inline int load_in_other_copy(const Form& f, const std::string& root, const std::string& work,
                              const std::string& child, const std::string& out) {
  bool fourth = false;
  for (const std::string& n : f.order) fourth = fourth || !stored(n);
  return load_replies_in_other_copy(title_reply(f), fourth ? fourth_text_reply() : "", root, work,
                                    child, out);
}

// Another copy's start on the installation at prog with the write directory
// work, and its title index of database 16; a child ends with 2 when the
// start fails and with 3 when the index does not open.
inline int open_index_as_copy(const std::string& prog, const std::string& work) {
  xl_constructor();
  if (xl_begin_ini(100, 166, 0, const_cast<char*>("database.ini"), const_cast<char*>(prog.c_str()),
                   const_cast<char*>(work.c_str()), 0) != 0)
    _exit(2);
  int list = xl_cimmut_open(xl_dbase_no2dt(16), 0);
  if (list < 0) _exit(3);
  return list;
}

// The other copy's run (the body of the disabled case load_in_other_copy
// names); skipped when the case runs on its own.
inline bool run_other_copy() {
  const char* root = getenv("XT_OTHER_ROOT");
  if (!root) return false;
  int list = open_index_as_copy(root, getenv("XT_OTHER_WORK"));
  char msg[256], pictures[1024] = "";
  if (xl_kodrixonline_addcimmut(list, getenv("XT_OTHER_REPLY"), msg, sizeof msg) != 0) _exit(4);
  xl_cimmut_refresh(list);
  const char* text = getenv("XT_OTHER_TEXT");
  if (text && xl_kodrixonline_addtext(list, text, "A10T0004.TV", pictures, sizeof pictures, msg,
                                      sizeof msg) != 0)
    _exit(5);
  _exit(0);
}

}  // namespace xtloads

#endif
