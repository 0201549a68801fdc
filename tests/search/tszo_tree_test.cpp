// Tests of the subject-keyword list reader on files from the fixture writer:
// keyword texts, children and their references, named fields, the filter
// array, lookup by beginning in the list's own order, the keep-open flag,
// the record file, and damaged files (offsets beyond the list, short
// tables). Relies on the platform layer only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/xl_tszo.h"
#include "tests/fixture/fixture.h"
#include "tests/fixture/fixture_lists.h"
#include "tests/support/engine_env.h"

namespace {

using xtfix::to_cwi2;

// The tests use these positions as plain numbers, so a line added or moved shifts their expected
// values. "#" opens a child: a file name, a comma and a place, then "|" and the child's text. A
// field is a file name, a colon and values parted by ";".
const std::vector<std::string> kLines = {
    "ADÓZÁS#A10T0001.TV,12|Adónem#A10T0002.TV,3|Illeték",
    "ÁLLAT-EGÉSZSÉGÜGY A10T0001.TV: 1;2;3",
    "BÍRÓSÁG#A10T0009.TV|Szervezet A10T0009.TV: 12",
    "CSALÁD#A10T0003.TV,7|Gyermek A10T0003.TV: 44;5#A10T0004.TV,1|Gyám",
    "ÉPÍTÉS",
};

// Writes the list into its own directory and closes the reader again. The reader's functions take
// no handle, so their state is shared: one Tree must be closed before the next one opens its
// files.
struct Tree {
  Tree() {
    std::string err;
    ok = xtfix::write_keyword_list(dir.slashed(), "01mutato", kLines, &err);
    filter.assign(kLines.size(), 1);
  }
  ~Tree() {
    // Unlock goes first, because an end under the lock leaves the files open. The members are
    // destroyed after this body, so the directory outlasts the open files.
    xl_tszo_unlock();
    xl_tszo_end();
  }
  // The code is returned, not checked here, since some damaged files are meant to give -1.
  int begin() { return xl_tszo_begin(const_cast<char*>(dir.slashed().c_str()), const_cast<char*>("01mutato")); }
  xttest::TempDir dir;
  std::vector<char> filter;
  bool ok = false;
};

std::string get(long n) {
  char out[300];
  EXPECT_EQ(xl_tszo_get(n, out, sizeof out), 0);
  return out;
}

TEST(KeywordTree, TextsChildrenAndFields) {
  Tree t;
  ASSERT_TRUE(t.ok);
  ASSERT_EQ(t.begin(), 0);
  EXPECT_EQ(xl_tszo_numall(const_cast<char*>(t.dir.slashed().c_str()), const_cast<char*>("01mutato")), 5);
  ASSERT_EQ(xl_tszo_inite(t.filter.data(), (long)t.filter.size()), 0);
  EXPECT_EQ(xl_tszo_num(), 5);
  EXPECT_EQ(get(0), to_cwi2("ADÓZÁS"));
  EXPECT_EQ(get(4), to_cwi2("ÉPÍTÉS"));
  // The expected code, ok, holds for both calls on child k of line n.
  struct Child {
    long n;
    int k;
    std::string text, file, place;
    int ok;
  };
  std::vector<Child> children = {
      {0, 0, "Adónem", "A10T0001.TV", "12", 0},
      {0, 1, "Illeték", "A10T0002.TV", "3", 0},
      {2, 0, "Szervezet A10T0009.TV: 12", "A10T0009.TV", "(unwritten)", 0},  // no comma
      {3, 1, "Gyám", "A10T0004.TV", "1", 0},
      {0, 2, "", "", "(unwritten)", -1},  // beyond the children
  };
  for (const Child& c : children) {
    SCOPED_TRACE(c.text);
    // The filler in place shows whether the call wrote there at all: a reference with no comma
    // succeeds and leaves it alone. A failed call must still empty out and file, which are
    // compared with "".
    char out[300], file[40], place[40] = "(unwritten)";
    EXPECT_EQ(xl_tszo_getchild(c.n, c.k, out, sizeof out), c.ok);
    EXPECT_EQ(std::string(out), to_cwi2(c.text));
    EXPECT_EQ(xl_tszo_getkerhiv(c.n, c.k, file, place), c.ok);
    EXPECT_EQ(std::string(file), c.file);
    EXPECT_EQ(std::string(place), c.place);
  }
  EXPECT_EQ(xl_tszo_numchild(0), 2);
  EXPECT_EQ(xl_tszo_numchild(4), 0);

  struct Field {
    long line;
    const char* name;
    int count;
    std::vector<std::string> values;
  };
  std::vector<Field> fields = {
      {1, "a10t0001.tv", 3, {"1", "2", "3"}},  // name upper-cased
      {2, "A10T0009.TV", 0, {}},                // two characters: no values
      {3, "A10T0003.TV", 2, {"44", "5"}},       // ends at "#"
      {0, "A10T0001.TV", 0, {}},                // a child reference is no field
      {4, "X", 0, {}},
      {9, "X", -1, {}},                         // no such line
  };
  for (const Field& f : fields) {
    SCOPED_TRACE(f.name);
    // The name is a literal behind the cast, so the reader has to upper-case a copy, never the
    // argument.
    EXPECT_EQ(xl_tszo_numpara(f.line, const_cast<char*>(f.name)), f.count);
    for (size_t k = 0; k < f.values.size(); k++) {
      char out[64];
      ASSERT_EQ(xl_tszo_getpara(f.line, (int)k, const_cast<char*>(f.name), out, sizeof out), 0);
      EXPECT_EQ(std::string(out), f.values[k]);
    }
    char out[64];
    // One past the last value must fail; for a count of 0 or -1 this asks for value 0.
    EXPECT_EQ(xl_tszo_getpara(f.line, (int)f.values.size(), const_cast<char*>(f.name), out, sizeof out), -1);
  }
}

TEST(KeywordTree, FilterAndLookupByBeginning) {
  Tree t;
  ASSERT_TRUE(t.ok);
  ASSERT_EQ(t.begin(), 0);
  t.filter = {1, 0, 1, 1, 1};  // ÁLLAT-EGÉSZSÉGÜGY hidden
  ASSERT_EQ(xl_tszo_inite(t.filter.data(), 5), 0);
  EXPECT_EQ(xl_tszo_num(), 4);
  EXPECT_EQ(xl_tszo_get_in_all(1), 2);
  EXPECT_EQ(xl_tszo_get_in_all(0), 0);
  EXPECT_EQ(xl_tszo_get_in_all(4), -1);
  // Both refused calls must leave the earlier filter in force, as the lookups and the record file
  // below still count four lines.
  EXPECT_EQ(xl_tszo_inite(nullptr, 5), -1);
  EXPECT_EQ(xl_tszo_inite(t.filter.data(), -1), -1);
  // Here least is the first visible position to look at and want is a visible position too: "BÍR"
  // gives 1, though its line is 2. Case is ignored but accents count, so "biro" and "e" find
  // nothing.
  struct Look {
    std::string text;
    long least, want;
  };
  std::vector<Look> looks = {
      {"ad", 0, 0},     {"BÍR", 0, 1}, {"biro", 0, -1}, {"bír", 0, 1},  {"cs", 0, 2},
      {"é", 0, 3},      {"e", 0, -1},  {"zz", 0, -1},   {"cs", 3, -1},  {"A", 0, 0},
  };
  for (const Look& l : looks) {
    SCOPED_TRACE(l.text);
    std::string text = to_cwi2(l.text);
    EXPECT_EQ(xl_tszo_getstr(const_cast<char*>(text.c_str()), l.least), l.want);
  }
  std::string path = t.dir / "szavak.tmp";
  // Four visible lines in 8-byte records make 32 bytes. A shorter text is filled with zeros: six
  // letters leave two, seven leave one.
  ASSERT_EQ(xl_tszo_get_allstr_tofile(const_cast<char*>(path.c_str()), 8), 0);
  std::string recs = xttest::file_text(path);
  ASSERT_EQ(recs.size(), 32u);
  EXPECT_EQ(recs.substr(0, 8), to_cwi2("ADÓZÁS") + std::string(8 - to_cwi2("ADÓZÁS").size(), '\0'));
  EXPECT_EQ(recs.substr(8, 8), to_cwi2("BÍRÓSÁG") + std::string(1, '\0'));
}

TEST(KeywordTree, KeepOpenFlagAndDamagedFiles) {
  Tree t;
  ASSERT_TRUE(t.ok);
  ASSERT_EQ(t.begin(), 0);
  ASSERT_EQ(xl_tszo_lock(), 0);
  EXPECT_EQ(xl_tszo_lock(), -1);
  xttest::TempDir other;
  // Under the lock begin reports success without opening anything, even for an empty directory,
  // and the end after it closes nothing.
  EXPECT_EQ(xl_tszo_begin(const_cast<char*>(other.slashed().c_str()), const_cast<char*>("x")), 0);
  xl_tszo_end();
  char out[64];
  EXPECT_EQ(xl_tszo_getglobal(4, out, sizeof out), 0);  // the first files stay
  EXPECT_EQ(std::string(out), to_cwi2("ÉPÍTÉS"));
  // Only unlock followed by end really closes. The loop below depends on it: with the lock still
  // held, begin would return 0 for the cases that expect -1.
  xl_tszo_unlock();
  xl_tszo_end();
  EXPECT_EQ(xl_tszo_getglobal(4, out, sizeof out), -1);

  // Empty bytes mean the file is removed. The line is read only when begin is expected to succeed.
  struct Damage {
    const char* what;
    std::string file, bytes;
    int begin;
    long line;
  };
  xtfix::KeywordFiles good = xtfix::keyword_files(kLines);
  // A copy, because the odd pointer case still needs the sound table.
  std::string farptr = good.ptr;
  farptr[8] = '\xFF';  // line 2 points far beyond the list
  std::vector<Damage> cases = {
      {"short order table", ".abc", good.abc.substr(0, 100), -1, 0},
      {"missing list", ".lst", "", -1, 0},
      {"offset beyond the list", ".ptr", farptr, 0, 2},
      {"odd pointer file", ".ptr", good.ptr + "\x01\x02", 0, 4},
      {"list cut short", ".lst", good.lst.substr(0, good.lst.size() - 3), 0, 4},
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.what);
    // A fresh list for each case, closed at the end of the pass, also when continue leaves it
    // early.
    Tree bad;
    std::string path = bad.dir / ("01mutato" + d.file);
    if (d.bytes.empty())
      ::unlink(path.c_str());
    else
      xtenv::write_file(path, d.bytes);
    ASSERT_EQ(bad.begin(), d.begin);
    if (d.begin != 0) continue;
    char line[300];
    int r = xl_tszo_getglobal(d.line, line, sizeof line);
    if (std::string(d.what) == "offset beyond the list") {
      EXPECT_EQ(r, -1);
      EXPECT_STREQ(line, "");
    } else {
      EXPECT_EQ(r, 0);
    }
    // Five lines end at 4, so 5 fails in each file that opens; two stray bytes in the pointer file
    // make no sixth line.
    EXPECT_EQ(xl_tszo_getglobal(5, line, sizeof line), -1);
  }
}

}  // namespace
