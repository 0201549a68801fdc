// Link-target lists: which entries of a multi-target link count (kinds and
// their conditions, the differences from the link counters), the choice and
// kind outputs, the entry forms str and data read, pictures and
// identifiers, a second open, missing fields and excluded databases. The
// databases come from the fixture writer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/xl_fogalom.h"
#include "tests/fixture/fixture_fogalom.h"
#include "tests/fixture/fixture_links.h"
#include "tests/support/textenv.h"

namespace {

using xtfix::LinkEntry;

// Builds one entry in the short form. Kind -1 makes a plain target, which xl_fogalom_open reports
// as kind 0.
LinkEntry target(int kind, const char* file, unsigned day, unsigned long paraid,
                 const char* title, bool bang = false) {
  LinkEntry e;
  e.kind = kind;
  e.bang = bang;
  e.file = file;
  e.day = static_cast<std::uint16_t>(day);
  e.paraid = paraid;
  e.title = title;
  e.short_form = true;
  return e;
}

// Each string of lists becomes one link field, picked by the n of xl_fogalom_open counting from 0.
// The companions are there only so that their database numbers are installed.
xtfix::Installation install(int number, const std::vector<std::string>& lists,
                            const std::vector<int>& companions = {}) {
  xtfix::Installation inst;
  inst.databases.push_back(xtfix::fogalom_db(number, lists));
  for (int c : companions) inst.databases.push_back(xtfix::companion_db(c, {"A10T0009.TV"}));
  return inst;
}

struct Opened {
  int count;
  int choice;
  int kind;
  std::vector<std::string> shown;
};

// Opens field n of paragraph 1, collects what is shown and closes again. Both outputs start at 77,
// a value no case expects, so an output left unwritten shows up as a difference.
Opened open_list(int list, int n) {
  Opened o{};
  o.choice = 77;
  o.kind = 77;
  o.count = xl_fogalom_open(list, 1, n, &o.choice, &o.kind);
  for (int i = 0; i < xl_fogalom_count(); i++) {
    char buf[300];
    o.shown.push_back(xl_fogalom_str(i, buf, sizeof buf));
  }
  // Needed before the next case: an open on top of an open target list fails with -1.
  xl_fogalom_close();
  return o;
}

TEST(LinkTargets, EntriesCountedChoiceAndKind) {
  const LinkEntry a = target(-1, "A10T0002.TV", 0x1F, 0x2B, "Elso");
  const LinkEntry b = target(-1, "A10T0003.TV", 0x20, 0, "Masodik");
  // Choice is 1 even when nothing counts. Counted entries then set it in turn: kind 3 makes it 0,
  // and a plain target after it puts it back to 1. A skipped entry leaves choice alone but can
  // still set the kind output, as the row with kind 17 after a plain target shows.
  struct Case {
    const char* what;
    std::vector<LinkEntry> entries;
    int count, choice, kind;
    std::vector<std::string> shown;
  } cases[] = {
      {"two plain targets: choice 1", {a, b}, 2, 1, 0, {" Elso", " Masodik"}},
      {"one plain target keeps choice 1", {a}, 1, 1, 0, {" Elso"}},
      {"kind 3 sets choice 0", {target(3, "A10T0002.TV", 1, 1, "Harom")}, 1, 0, 3, {" Harom"}},
      {"kind 12 sets choice 1", {target(12, "A10T0002.TV", 1, 1, "T")}, 1, 1, 12, {" T"}},
      {"kind 15 counts without its database", {target(15, "X.TV", 1, 1, "Cikk")}, 1, 0, 15,
       {" Cikk"}},
      {"kind 17 needs database 42", {target(17, "X.TV", 1, 1, "Nincs")}, 0, 1, 17, {}},
      {"kind 2 needs database 30", {target(2, "X.TV", 1, 1, "Nincs")}, 0, 1, 2, {}},
      {"kind out is the last entry's", {target(3, "A.TV", 1, 1, "H"), a}, 2, 1, 0,
       {" H", " Elso"}},
      {"kind out counts skipped entries too", {a, target(17, "X.TV", 1, 1, "N")}, 1, 1, 17,
       {" Elso"}},
      {"a '!' prefix keeps its kind", {target(3, "A.TV", 1, 1, "Felkialtas", true)}, 1, 0, 3,
       {" Felkialtas"}},
      {"unknown kinds are skipped", {target(77, "A.TV", 1, 1, "N"), b}, 1, 1, 0, {" Masodik"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    xtenv::TextEnv env(install(1, {xtfix::link_list(c.entries)}));
    ASSERT_TRUE(env.ok) << env.error;
    int list = env.open(0, 0);
    ASSERT_GE(list, 0);
    Opened o = open_list(list, 0);
    EXPECT_EQ(o.count, c.count);
    EXPECT_EQ(o.choice, c.choice);
    EXPECT_EQ(o.kind, c.kind);
    EXPECT_EQ(o.shown, c.shown);
  }
}

TEST(LinkTargets, InstalledCompanionDatabaseLetsKindsCount) {
  // Kind 17 counts because database 42 is installed. It sets choice to 0, and the skipped kind 8
  // behind it does not change that.
  xtenv::TextEnv env(install(1, {xtfix::link_list({target(17, "X.TV", 1, 1, "Cikk"),
                                                   target(8, "Y.TV", 1, 1, "Pelda")})},
                             {42}));
  ASSERT_TRUE(env.ok) << env.error;
  int list = env.open(0, 0);
  ASSERT_GE(list, 0);
  Opened o = open_list(list, 0);
  EXPECT_EQ(o.count, 1);  // 32 is not installed
  EXPECT_EQ(o.choice, 0);
  EXPECT_EQ(o.shown, std::vector<std::string>{" Cikk"});
}

TEST(LinkTargets, DataByEntryForm) {
  // Entries follow each other with '#' in front. The two longer forms are written out by hand:
  // after "$" come the file, the day in hex, five fields, the paragraph id in hex and the title,
  // so "23" is 0x23 and "7f" is 0x7F. The "?" form has one more field before the file. The last
  // entry has no commas and cannot be split.
  const std::string lists =
      xtfix::link_list({target(-1, "A10T0002.TV", 0x1F, 0x2B, "@G1~Vastag cim"),
                        target(-1, "A10T0003.TV", 0x20, 0, "rajz.wmf"),
                        target(-1, "A10T0004.TV", 0x21, 5, "id_valami"),
                        target(1, "A10T0005.TV", 0x22, 0x10, "Elotag nelkul")}) +
      "#$A10T0006.TV,23,a,b,c,d,e,7f,Hosszu" + "#?x,A10T0007.TV,24,0,0,0,0,0,3,Kerdes" +
      "#rossz bejegyzes";
  struct Want {
    int rc;
    std::string shown, caption, target;
    unsigned day;
    unsigned long paraid;
    int picture, isid;
    // The title decides the form. "rajz.wmf" is a picture: its upper-case name becomes the target,
    // and the entry's own file and day are dropped. "id_valami" fills only id, also in upper case.
    // In a plain title the "@G1~" code is cut from the caption, though xl_fogalom_str still shows
    // it.
    std::string id;
  } want[] = {
      {0, " @G1~Vastag cim", "Vastag cim", "A10T0002.TV", 0x1F, 0x2B, 0, 0, ""},
      {0, " rajz.wmf", "", "RAJZ.WMF", 0, 0, 1, 0, ""},
      {0, " id_valami", "", "", 0, 0, 0, 1, "ID_VALAMI"},
      {0, " Elotag nelkul", "Elotag nelkul", "A10T0005.TV", 0x22, 0x10, 0, 0, ""},
      {0, " Hosszu", "Hosszu", "A10T0006.TV", 0x23, 0x7F, 0, 0, ""},
      {0, " Kerdes", "Kerdes", "A10T0007.TV", 0x24, 3, 0, 0, ""},
      {-1, "", "", "", 0, 0, 0, 0, ""},
  };
  xtenv::TextEnv env(install(1, {lists}));
  ASSERT_TRUE(env.ok) << env.error;
  int list = env.open(0, 0);
  ASSERT_GE(list, 0);
  int choice, kind;
  // The malformed entry is counted too; it is refused only when its data is read.
  ASSERT_EQ(xl_fogalom_open(list, 1, 0, &choice, &kind), 7);
  for (int i = 0; i < 7; i++) {
    SCOPED_TRACE(i);
    const Want& w = want[i];
    char buf[300];
    EXPECT_EQ(std::string(xl_fogalom_str(i, buf, sizeof buf)), w.shown);
    // r starts uninitialised, so the empty fields expected for the malformed entry must be written
    // by xl_fogalom_data itself, although it returns -1.
    fogalomstru r;
    EXPECT_EQ(xl_fogalom_data(i, &r), w.rc);
    EXPECT_EQ(std::string(r.caption), w.caption);
    EXPECT_EQ(std::string(r.target), w.target);
    EXPECT_EQ(r.day, w.day);
    EXPECT_EQ(r.paraid, w.paraid);
    EXPECT_EQ(r.picture, w.picture);
    EXPECT_EQ(r.isid, w.isid);
    EXPECT_EQ(std::string(r.id), w.id);
  }
  char buf[8];
  EXPECT_EQ(std::string(xl_fogalom_str(7, buf, sizeof buf)), "");
  // The size includes the closing zero: 4 leaves room for three characters.
  EXPECT_EQ(std::string(xl_fogalom_str(0, buf, 4)), " @G");
  fogalomstru r;
  EXPECT_EQ(xl_fogalom_data(-1, &r), -1);
  xl_fogalom_close();
  EXPECT_EQ(xl_fogalom_data(0, &r), -1);
}

TEST(LinkTargets, OpenFailuresAndEmptyLists) {
  const std::string one = xtfix::link_list({target(-1, "A.TV", 1, 1, "Egy")});
  const std::string two =
      xtfix::link_list({target(-1, "A.TV", 1, 1, "Egy"), target(-1, "B.TV", 1, 1, "Ketto")});
  // All cases install the same two fields, with one and two targets. The 0 of databases 39 and 45
  // therefore comes from their number alone, as 43 gives 1 for the same field.
  struct Case {
    const char* what;
    int number;
    int n;
    int count;
  } cases[] = {
      {"the second field", 1, 1, 2},
      {"no such field", 1, 2, 0},
      {"database 39 has no targets", 39, 0, 0},
      {"database 45 has no targets", 45, 0, 0},
      {"database 43 is not excluded", 43, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    xtenv::TextEnv env(install(c.number, {one, two}));
    ASSERT_TRUE(env.ok) << env.error;
    int list = env.open(0, 0);
    ASSERT_GE(list, 0);
    EXPECT_EQ(open_list(list, c.n).count, c.count);
  }

  xtenv::TextEnv env(install(1, {two}));
  ASSERT_TRUE(env.ok) << env.error;
  int list = env.open(0, 0);
  ASSERT_GE(list, 0);
  int choice, kind;
  EXPECT_EQ(xl_fogalom_open(63, 1, 0, &choice, &kind), -1);  // a free slot
  ASSERT_EQ(xl_fogalom_open(list, 1, 0, &choice, &kind), 2);
  // The failed second open also drops the list that was open: the count falls to 0. Closing is
  // still accepted, and the next open works again.
  EXPECT_EQ(xl_fogalom_open(list, 1, 0, &choice, &kind), -1);
  EXPECT_EQ(xl_fogalom_count(), 0);
  EXPECT_EQ(xl_fogalom_close(), 0);
  // Both outputs may be null when the caller wants only the count.
  EXPECT_EQ(xl_fogalom_open(list, 1, 0, nullptr, nullptr), 2);
  EXPECT_EQ(xl_fogalom_close(), 0);
}

}  // namespace
