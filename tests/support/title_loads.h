// Test support of the cases where another copy of the program loads a new
// title index of online database 16 beside a title index open in this
// one: the installation (database 1, and database 16 online with three
// laws whose first paragraphs tell their texts apart) and the new title
// indexes such a load brings. They renumber the text store with a law put
// first (the title file grows), with the three laws reversed (it keeps its
// size) or with a law dropped, or renumber nothing and reword a title in as
// many letters. Header-only; relies on the fixture writer and open_env.h.
#ifndef XT_TESTS_SUPPORT_TITLE_LOADS_H
#define XT_TESTS_SUPPORT_TITLE_LOADS_H

#include <map>
#include <string>
#include <vector>

#include "tests/fixture/fixture.h"
#include "tests/support/open_env.h"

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

}  // namespace xtloads

#endif
