// Tests of the draft-legislation facility: the cross-reference search over
// the files of databases 1 and 16, the paragraph addresses of a fixture law,
// the amendment commands re-read through the engine afterwards, the command
// file, and the failures that must give -1.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/xl_io.h"
#include "engine/xl_access.h"
#include "engine/xl_fnames.h"
#include "engine/xl_markup.h"
#include "engine/xl_state.h"
#include "engine/xl_timestate.h"
#include "online/draftleg.h"
#include "tests/fixture/fixture.h"
#include "tests/fixture/fixture_findpara.h"
#include "tests/fixture/fixture_io.h"
#include "tests/fixture/fixture_kerhiv.h"
#include "tests/fixture/fixture_links.h"
#include "tests/fixture/fixture_lists.h"
#include "tests/fixture/fixture_words.h"
#include "tests/support/files.h"
#include "tests/support/textenv.h"

namespace {

using xtfix::to_cwi2;

// The law of database 1: sections, subparagraphs, points, a quoted section.
const std::vector<std::string> kLaw = {
    "Törvény a próbáról",             // 0
    "1. § (1) Első bekezdés.",         // 1
    "(2) Második bekezdés:",           // 2
    "a) első pont,",                   // 3
    "b) második pont.",                // 4
    "2. § Második szakasz:",           // 5
    "\"3. § Idézett szakasz.\"",       // 6
    "Folytatás.",                      // 7
    "3. § Harmadik szakasz.",          // 8
};

// The law becomes A10T0001.TV of database 1. In env.w.databases the index is the place in this
// list, so [0] is database 1 and [1] is database 16.
xtfix::Installation installation() {
  xtfix::Installation inst;
  inst.databases.push_back(xtfix::findpara_db(kLaw));
  inst.databases.push_back(xtfix::companion_db(16, {"A10T0002.TV"}));
  return inst;
}

// Each test gets a fresh installation with the law opened in slot. Paragraph numbers in the tests
// are zero-based and match the numbers beside kLaw until a command changes the text.
class DraftTest : public ::testing::Test {
 protected:
  DraftTest() : env(installation()) {}
  void SetUp() override {
    // A failed assertion here keeps the test body from running, so the tests can use slot without
    // checking it again.
    ASSERT_TRUE(env.ok) << env.error;
    slot = env.open(0, 0);
    ASSERT_GE(slot, 0);
  }
  void TearDown() override {
    // The search and the command file keep their state in the engine, not in this object, so it is
    // released after each test. Both calls must also cope with a test that never started either
    // facility or has already ended it.
    xl_tvalkotas_kerhivend();
    xl_ndim_hatalyosit_close();
  }
  std::string para(long k) {
    // A std::string must not be built from a null pointer; the marker text also shows up in the
    // failure message.
    char* p = xl_text_para(slot, k);
    return p ? std::string(p) : std::string("<null>");
  }
  xtenv::TextEnv env;
  int slot = -1;
};

// ---------------------------------------------------------------------------
// Cross-reference search
// ---------------------------------------------------------------------------

class KerhivTest : public DraftTest {
 protected:
  void SetUp() override {
    DraftTest::SetUp();
    // Each entry under a key is a target number followed by its labels or label ranges. The first
    // key reaches target 0 twice, by "1-5" and by "3", and target 1 twice, by "7", "10-12" and by
    // "4", so that the searches can show duplicates being merged.
    xtfix::KerhivFiles db1;
    db1.targets = {{xtfix::day(2001, 3, 15), to_cwi2("Cél A")},
                   {xtfix::kDayNone, to_cwi2("Cél B")},
                   {xtfix::day(1999, 12, 1), to_cwi2("Cél C")}};
    db1.keys = {
        {"1997LXXVIII",
         {{0, {"1-5"}}, {0, {"3"}}, {1, {"7", "10-12"}}, {2, {""}}, {1, {"4"}}}},
        {"0001A", {{2, {"1"}}}},
        {"2000C", {{1, {"1-9"}}}},
    };
    // The same key with a range of its own. Results from this database come after those of
    // database 1 and carry the prefix "Online: ".
    xtfix::KerhivFiles db16;
    db16.targets = {{xtfix::day(2010, 1, 2), to_cwi2("Online cél")}};
    db16.keys = {{"1997LXXVIII", {{0, {"3-4"}}}}};
    std::string err;
    ASSERT_TRUE(xtfix::write_kerhiv(env.w.databases[0].dir, 1, db1, &err)) << err;
    ASSERT_TRUE(xtfix::write_kerhiv(env.w.databases[1].dir, 16, db16, &err)) << err;
    // The files must be in place before this call, which fails when those of database 1 are
    // missing.
    ASSERT_EQ(xl_tvalkotas_kerhivinit(), 0);
  }
};

TEST_F(KerhivTest, SearchesOfTheTable) {
  struct Case {
    const char* reference;
    bool online_only;
    long count;
    const char* items;  // UTF-8, converted to CWI-2 for the comparison
  } cases[] = {
      // Key found, label within "1-5" and equal to "3": one record (same line twice).
      {"1997lxxviii;3", false, 2, "Cél A [2001.III.15.]#Online: Online cél [2010.I.2.]#"},
      // A single label; the reserved day gives no date. Ranges compare as
      // strings: "12" lies within "1-5" and "10-12", "7" within neither.
      {"1997LXXVIII;7. §", false, 1, "Cél B#"},
      {"1997LXXVIII;7;4", false, 3, "Cél A [2001.III.15.]#Cél B#Online: Online cél [2010.I.2.]#"},
      // The empty label matches only the empty range; so does a bare key.
      {"1997LXXVIII;", false, 1, "Cél C [1999.XII.1.]#"},
      {"1997LXXVIII", false, 1, "Cél C [1999.XII.1.]#"},
      // The trailing comma is dropped.
      {"1997LXXVIII;12,", false, 2, "Cél A [2001.III.15.]#Cél B#"},
      // Outside every range, unknown keys before, between and after the keys.
      {"1997LXXVIII;6", false, 0, ""},
      {"0000;1", false, 0, ""},
      {"1998I;1", false, 0, ""},
      {"ZZZ;1", false, 0, ""},
      {"0001A;1", false, 1, "Cél C [1999.XII.1.]#"},
      // Database 16 only.
      {"1997LXXVIII;3", true, 1, "Online: Online cél [2010.I.2.]#"},
      {"2000C;5", true, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    // The online search reads database 16 alone; the general one reads both databases and appends
    // the online results.
    long n = c.online_only ? xl_tvalkotas_kerhivsearchonline(c.reference)
                           : xl_tvalkotas_kerhivsearch(c.reference);
    ASSERT_EQ(n, c.count);
    EXPECT_EQ(parnumall, c.count);
    char buf[512];
    // The arguments are the first result and how many to fetch; each result ends in '#'. Asking
    // for 0 results after an empty search succeeds and leaves an empty string.
    ASSERT_EQ(xl_tvalkotas_kerhivstr(0, n, buf, sizeof buf), 0);
    EXPECT_EQ(std::string(buf), to_cwi2(c.items));
  }
}

TEST_F(KerhivTest, ResultStringsAreBoundedAndRanged) {
  ASSERT_EQ(xl_tvalkotas_kerhivsearch("1997LXXVIII;3"), 2);
  char small[8];
  // A result that is too long for the buffer is refused as a whole, not cut.
  EXPECT_EQ(xl_tvalkotas_kerhivstr(0, 1, small, sizeof small), -1);  // does not fit
  char buf[256];
  // There are two results, so five from index 1 reach past the end; the call fails instead of
  // returning the one that exists.
  EXPECT_EQ(xl_tvalkotas_kerhivstr(1, 5, buf, sizeof buf), -1);       // beyond the results
  ASSERT_EQ(xl_tvalkotas_kerhivstr(1, 1, buf, sizeof buf), 0);
  EXPECT_EQ(std::string(buf), to_cwi2("Online: Online cél [2010.I.2.]#"));
}

TEST_F(KerhivTest, EndRemovesTheResultFile) {
  ASSERT_EQ(xl_tvalkotas_kerhivsearch("1997LXXVIII;3"), 2);
  // Ending the search also drops the results already found. Another search needs a new
  // xl_tvalkotas_kerhivinit.
  xl_tvalkotas_kerhivend();
  char buf[64];
  EXPECT_EQ(xl_tvalkotas_kerhivsearch("1997LXXVIII;3"), -1);
  EXPECT_EQ(xl_tvalkotas_kerhivstr(0, 1, buf, sizeof buf), -1);
}

TEST_F(DraftTest, CrossReferenceFilesOfDatabaseOneAreRequired) {
  // This test uses the plain fixture, so no cross-reference files have been written yet.
  EXPECT_EQ(xl_tvalkotas_kerhivinit(), -1);
  EXPECT_EQ(xl_tvalkotas_kerhivsearch("1997LXXVIII;3"), -1);
  // Database 16 alone does not do.
  xtfix::KerhivFiles db16;
  // A valid pair of target and key, so the only reason left for the failure is that database 1 has
  // no files.
  db16.targets = {{0, "x"}};
  db16.keys = {{"K", {{0, {"1"}}}}};
  std::string err;
  ASSERT_TRUE(xtfix::write_kerhiv(env.w.databases[1].dir, 16, db16, &err)) << err;
  EXPECT_EQ(xl_tvalkotas_kerhivinit(), -1);
}

// The search reads the files under the names the update fetches them by
// (file names are case-sensitive).
TEST_F(DraftTest, CrossReferenceFilesAreFoundUnderTheNamesTheUpdateFetches) {
  xtfix::KerhivFiles db1;
  db1.targets = {{xtfix::kDayNone, to_cwi2("Cél")}};
  db1.keys = {{"2000C", {{0, {"1-9"}}}}};
  std::string content[3];
  // The three contents come in the order pointer, paragraph, data file, and name_of below lists
  // the naming functions in the same order; the loop pairs them by index, so the two orders must
  // stay equal.
  xtfix::kerhiv_contents(db1, &content[0], &content[1], &content[2]);
  char* (*const name_of[3])(int, char*) = {xl_dbase_kerhivptrname, xl_dbase_kerhivparname,
                                           xl_dbase_kerhivdatname};
  for (int k = 0; k < 3; k++) {
    char name[64];
    // The directory already ends in a slash, so the name is simply appended.
    std::string path = env.w.databases[0].dir + name_of[k](slot, name);
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the search opens it.
    std::ofstream(path, std::ios::binary) << content[k];
  }
  ASSERT_EQ(xl_tvalkotas_kerhivinit(), 0);
  // "5" lies within "1-9". Database 16 has no files here, which does not stop the search: only
  // those of database 1 are required.
  EXPECT_EQ(xl_tvalkotas_kerhivsearch("2000C;5"), 1);
}

TEST(DraftFiles, DamagedLinesAreSkippedNotOverrun) {
  char key[DL_KEYMAX + 1];
  long count, offset;
  // The line reads key, count, offset, and the line end after the last number is accepted.
  EXPECT_EQ(dl_parse_ptrline("K,3,17\r\n", key, &count, &offset), 0);
  EXPECT_STREQ(key, "K");
  EXPECT_EQ(count, 3);
  EXPECT_EQ(offset, 17);
  std::string longkey = std::string(200, 'K') + ",1,1";
  // Missing fields, a count that is not a number or is negative, and a key of 200 characters are
  // all refused. An over-long key is not shortened, since a shortened one could be taken for
  // another key.
  const char* bad[] = {"", "K", "K,3", "K,x,1", "K,-1,5", "K,1,", longkey.c_str()};
  for (const char* b : bad) EXPECT_EQ(dl_parse_ptrline(b, key, &count, &offset), -1) << b;
  unsigned day;
  char text[8];
  // The day is hexadecimal, so "1f" is 31. The text, unlike a key, may be cut: eight bytes leave
  // room for seven characters and the terminator.
  EXPECT_EQ(dl_parse_dataline("1f;abcdefghijk\r\n", &day, text, sizeof text), 0);
  EXPECT_EQ(day, 0x1fu);
  EXPECT_STREQ(text, "abcdefg");  // cut to the buffer
  EXPECT_EQ(dl_parse_dataline("zz;a", &day, text, sizeof text), -1);
  // Five hex digits are refused even though each of them is valid.
  EXPECT_EQ(dl_parse_dataline("12345;a", &day, text, sizeof text), -1);
  char labels[2][DL_LABELMAX + 1];
  // The last argument is the number of label rows, here two, and the reference has three labels.
  // It is refused rather than searched with the first two only.
  EXPECT_EQ(dl_parse_reference("K;1;2;3", key, labels, 2), -1);  // more labels than room
  EXPECT_EQ(dl_parse_reference(";1", key, labels, 2), -1);       // no key
}

// ---------------------------------------------------------------------------
// Numbering and addresses
// ---------------------------------------------------------------------------

TEST(DraftNumbering, KillnummerSkipsALeadingNumbering) {
  // Digits alone are not a numbering: the year in "1995 évi" stays because no closing mark follows
  // it. The last case has 13 digits before its parenthesis and is left whole.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"a) pont", "a) pont"},  // letters are not numbering characters
      {"(1) Bekezdés", "Bekezdés"},
      {"12. \x15 Szakasz", "Szakasz"},
      {"3. Pont", "Pont"},
      {"1995 évi törvény", "1995 évi törvény"},
      {"Szöveg", "Szöveg"},
      {"", ""},
      {"1234567890123) late", "1234567890123) late"},  // beyond 12 characters
  };
  for (const Case& c : cases) {
    std::string s = c.in;
    // The function takes a writable char pointer, so each text is copied into a buffer and given
    // its terminator by hand.
    std::vector<char> buf(s.begin(), s.end());
    buf.push_back(0);
    EXPECT_STREQ(xl_tvalkotas_killnummer(buf.data()), c.out) << c.in;
  }
}

// An empty subparagraph or point widens the address to the whole unit above it, and the range
// includes both ends. Section 1 therefore gives 1 to 4, its subparagraph (2) gives 2 to 4 with
// both points, and point a) only 3. Section 2 runs to 7 because the quoted heading in paragraph 6
// does not end it.
TEST_F(DraftTest, SearchparaFindsTheAddressedUnit) {
  struct Case {
    const char *sec, *sub, *pt;
    int rc;
    long first, last;
  } cases[] = {
      {"1", "", "", 0, 1, 4},  {"1", "1", "", 0, 1, 1}, {"1", "2", "", 0, 2, 4},
      {"1", "2", "a", 0, 3, 3}, {"1", "2", "b", 0, 4, 4}, {"2", "", "", 0, 5, 7},
      {"3", "", "", 0, 8, 8},  // the quoted "3. §" is not the section
      {"9", "", "", -1, 0, 0}, {"1", "3", "", -1, 0, 0}, {"1", "2", "c", -1, 0, 0},
      {"", "", "", -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sec) + "/" + c.sub + "/" + c.pt);
    long first = -1, last = -1;
    ASSERT_EQ(xl_tvalkotas_searchpara(slot, c.sec, c.sub, c.pt, &first, &last), c.rc);
    if (c.rc == 0) {
      EXPECT_EQ(first, c.first);
      EXPECT_EQ(last, c.last);
    }
  }
}

// The address is collected upwards. From paragraph 4 the walk takes "b", then "2" from paragraph
// 2, then "1" from the section line in paragraph 1, which gives "1;2;b". Paragraph 1 holds both
// the section and its subparagraph (1), so it needs no walk.
TEST_F(DraftTest, ParainfoWalksBackToTheSection) {
  std::string title = xl_list_get_title(slot);
  struct Case {
    long para;
    int rc;
    const char* address;  // section;subparagraph;point
    const char* text;
  } cases[] = {
      {4, 0, "1;2;b", "b) második pont."},
      {2, 0, "1;2;", "(2) Második bekezdés:"},
      {1, 0, "1;1;", "1. § (1) Első bekezdés."},
      {5, 0, "2;;", "2. § Második szakasz:"},
      {7, -1, ";;", "Folytatás."},  // the quoted text stops the walk
      {0, -1, ";;", "Törvény a próbáról"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.para);
    char buf[1024];
    // The buffer is filled even when the result is -1: the address fields are then empty, but
    // title, file name and text are still there.
    ASSERT_EQ(xl_tvalkotas_parainfo(slot, c.para, buf, sizeof buf), c.rc);
    std::string want = "XXX:" + title + ";A10T0001.TV;" + c.address + ";;" + to_cwi2(c.text);
    EXPECT_EQ(std::string(buf), want);
  }
  char buf[16];
  EXPECT_EQ(xl_tvalkotas_parainfo(slot, 99, buf, sizeof buf), -1);
  // Here a small buffer shortens the text and the call still succeeds, in contrast to
  // xl_tvalkotas_kerhivstr, which refuses.
  EXPECT_EQ(xl_tvalkotas_parainfo(slot, 4, buf, sizeof buf), 0);  // cut, never overrun
  EXPECT_EQ(std::strlen(buf), 15u);
}

// ---------------------------------------------------------------------------
// Amendments
// ---------------------------------------------------------------------------

TEST_F(DraftTest, AmendmentCommandsRewriteTheWorkFiles) {
  // The commands build on each other, so their order matters. MO replaces a unit, BE inserts after
  // it, and HK puts a single repeal note in its place; '#' in the text separates paragraphs. The
  // HK case turns paragraphs 2 to 5 into one, 10 - 4 + 1 = 7, and the two footnotes inside them
  // give way to one. The next MO puts two paragraphs in place of one, 7 - 1 + 2 = 8, each with a
  // footnote, so 1 + 2 = 3.
  struct Case {
    const char* command;
    long paras;       // paragraph count afterwards
    long footnotes;   // footnote count afterwards
    long at;          // a changed paragraph
    const char* has;  // ... that holds this (UTF-8)
    long next;        // the paragraph after the change
    const char* next_has;
  } cases[] = {
      {"#MO:x;y;1;2;a;z;új első pont", 9, 1, 3,
       "új első pont@BJogszabálytervezet módosította.~@100", 4, "b) második"},
      {"#BE:x;y;1;2;b;z;új harmadik pont", 10, 2, 5,
       "@i36~@G2~c)@BJogszabálytervezet beiktatta.~@G0~ új harmadik pont@1990000~", 6,
       "2. § Második"},
      // The repeal of subparagraph (2) takes its points along.
      {"#HK:x;y;1;2;;z;", 7, 1, 2, "@W~(2)@BJogszabálytervezet hatályon kívül helyezte.~", 3,
       "2. § Második"},
      {"#MO:x;y;3;;;z;3. § Új harmadik#második sor", 8, 3, 7,
       "második sor@BJogszabálytervezet módosította.~", 6, "Új harmadik"},
      {"#BE:x;y;2;;;z;egy#kettő", 10, 5, 7,
       "@BJogszabálytervezet beiktatta.~@G0~ kettő@1990002~", 8, "Új harmadik"},
  };
  // Starting the draft gives the list a new title, the words that the footnotes then name as the
  // source of the change.
  ASSERT_EQ(xl_tvalkotas_init(slot), 0);
  EXPECT_EQ(std::string(xl_list_get_title(slot)), to_cwi2("Jogszabálytervezet"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    std::string cmd = to_cwi2(c.command);
    // Each call appends to the state left by the one before; nothing is reset between cases.
    ASSERT_EQ(xl_tvalkotas_reopen(slot, cmd.c_str()), 0);
    EXPECT_EQ(xl_text_paracount(slot), c.paras);
    EXPECT_EQ(xl_text_lbjcount(slot), c.footnotes);
    EXPECT_NE(para(c.at).find(to_cwi2(c.has)), std::string::npos) << para(c.at);
    // The neighbour shows that the change stopped at the right paragraph: a range one too long
    // would have swallowed it.
    EXPECT_NE(para(c.next).find(to_cwi2(c.next_has)), std::string::npos) << para(c.next);
    EXPECT_EQ(xl_text_paraislbj(slot, c.at), 1);
  }
  // The footnote index follows the paragraphs.
  for (long k = 0; k < xl_text_lbjcount(slot); k++) {
    long p = xl_text_lbjpara(slot, k);
    ASSERT_GE(p, 0);
    EXPECT_NE(para(p).find("@BJogszab"), std::string::npos) << p;
  }
  // Paragraphs of the stored text keep reading.
  EXPECT_NE(para(1).find(to_cwi2("Első bekezdés")), std::string::npos);
}

// The command must be checked in full before anything is written, so after each refusal both the
// paragraph count and the footnote count are unchanged. MO and BE need a text; HK does without
// one, as the amendment test shows.
TEST_F(DraftTest, BadCommandsLeaveTheTextAlone) {
  const char* bad[] = {
      "",
      "MO",
      "#MO;1;2",
      "#MO:a;b;1;2",               // fields missing
      "#XX:a;b;1;;;c;text",        // unknown command
      "#MO:a;b;9;;;c;text",        // no such section
      "#MO:a;b;1;;;c;",            // nothing to put in
      "#BE:a;b;1;;;c;",
      "#TOOLONGCMD:a;b;1;;;c;t",
  };
  ASSERT_EQ(xl_tvalkotas_init(slot), 0);
  // A section number of 100 digits is longer than any field is allowed to be; it must be refused,
  // not cut to a number that might exist.
  std::string longfield = "#MO:a;b;" + std::string(100, '1') + ";;;c;t";
  EXPECT_EQ(xl_tvalkotas_reopen(slot, longfield.c_str()), -1);
  for (const char* b : bad) {
    EXPECT_EQ(xl_tvalkotas_reopen(slot, b), -1) << b;
    EXPECT_EQ(xl_text_paracount(slot), (long)kLaw.size());
    EXPECT_EQ(xl_text_lbjcount(slot), 0);
  }
  // Null commands, a slot of -1 and null work pointers are refused by the entry points themselves.
  EXPECT_EQ(xl_tvalkotas_reopen(slot, nullptr), -1);
  EXPECT_EQ(xl_tvalkotas_reopen(-1, "#MO:a;b;1;;;c;t"), -1);
  EXPECT_EQ(xl_tvalkotas_createpara(slot, nullptr, nullptr, 0, "x"), -1);
  EXPECT_EQ(xl_tvalkotas_insertpara(slot, nullptr, 0, 1), -1);
  EXPECT_EQ(xl_tvalkotas_deletepara(slot, nullptr, 0, 0, 1), -1);
  EXPECT_EQ(xl_tvalkotas_createlbj(slot, nullptr, nullptr, 0, nullptr), -1);
}

TEST_F(DraftTest, DatabaseTextFileIsNeverWritten) {
  // Both the packed data file and the plain copy made below are compared byte by byte at the end.
  std::string store = xttest::file_text(env.w.databases[0].data_file);
  ASSERT_FALSE(store.empty());
  // A text read straight from a database directory (as stored kinds 0 and 1
  // are) gets a copy of its own before anything is appended.
  liststru* l = xl_list_rec(slot);
  std::string plain = env.w.databases[0].data_dir + "/A10T0001.TV";
  ASSERT_EQ(io_filecopy(l->src[XL_SRC_TEXT], plain.c_str()), 0);
  std::string before = xttest::file_text(plain);
  xl_list_select(-1);
  // The list's source path is pointed at a file in the database directory, which imitates a text
  // that was opened without unpacking.
  snprintf(l->src[XL_SRC_TEXT], sizeof l->src[XL_SRC_TEXT], "%s", plain.c_str());
  ASSERT_EQ(xl_tvalkotas_init(slot), 0);
  ASSERT_EQ(xl_tvalkotas_reopen(slot, to_cwi2("#MO:x;y;2;;;z;más").c_str()), 0);
  // A changed path is the sign that the text was copied first. The untouched original below proves
  // that the new paragraphs were appended to the copy.
  EXPECT_NE(std::string(l->src[XL_SRC_TEXT]), plain);
  // Section 2 began at paragraph 5, so its replacement stands there.
  EXPECT_NE(para(5).find(to_cwi2("más@B")), std::string::npos) << para(5);
  EXPECT_NE(para(1).find(to_cwi2("Első bekezdés")), std::string::npos) << para(1);
  EXPECT_EQ(xttest::file_text(plain), before);
  EXPECT_EQ(xttest::file_text(env.w.databases[0].data_file), store);
  // The copy goes with the list.
  std::string copy = l->src[XL_SRC_TEXT];
  // The path is kept in a string of its own because the list record is not to be used after the
  // close. A result of 0 from io_stat means that the file exists.
  ASSERT_EQ(io_stat(copy.c_str()), 0);
  ASSERT_EQ(xl_list_close(slot), 0);
  EXPECT_NE(io_stat(copy.c_str()), 0);
  // The list is closed, so para() must not be called with the old slot.
  slot = -1;
}

TEST_F(DraftTest, UnpackedTextIsAmendedInPlaceAndRemovedAtClose) {
  liststru* l = xl_list_rec(slot);
  std::string text = l->src[XL_SRC_TEXT];
  // The "$$$" in the path marks a text that was unpacked into a temporary file. Such a file
  // belongs to the list already, so no copy is needed and the path must stay the same after the
  // amendment.
  ASSERT_NE(text.find("$$$"), std::string::npos);
  // The command works without xl_tvalkotas_init having been called first.
  ASSERT_EQ(xl_tvalkotas_reopen(slot, to_cwi2("#MO:x;y;2;;;z;más").c_str()), 0);
  EXPECT_EQ(std::string(l->src[XL_SRC_TEXT]), text);
  ASSERT_EQ(xl_list_close(slot), 0);
  // The temporary file is removed with the list, just like the copy in the test above.
  EXPECT_NE(io_stat(text.c_str()), 0);
  slot = -1;
}

// ---------------------------------------------------------------------------
// Command file
// ---------------------------------------------------------------------------

TEST_F(DraftTest, CommandFileBlocksAreApplied) {
  // A block is a line that starts with the file name, a command line, an address line, any number
  // of text lines, and "##". The command's own text field is empty here; the text lines supply it.
  // The third block lacks its command and address, and the last one names the first law again.
  std::string path = env.w.write_dir + "parancs.txt";
  // Latin-1 (the engine's 8-bit page): "ú" is 0xFA.
  std::string file =
      "A10T0001.TV draft\r\n#MO:x;y;1;2;a;z;\r\n1. § (2) a)\r\n\xFAj sz\xF6veg\r\nm\xE1sodik\r\n##\r\n"
      "a10t0002.tv other\r\n#HK:x;y;1;;;z;\r\naddress\r\n##\r\n"
      "BROKEN\r\n##\r\n"
      "A10T0001.TV again\r\n#HK:x;y;3;;;z;\r\naddress\r\n##\r\n";
  std::string err;
  ASSERT_TRUE(xtfix::io::write_file(path, file, &err)) << err;
  // The result counts laws, not blocks: A10T0001.TV appears twice but is listed once, and the
  // broken block is passed over. Names are listed in capitals even where the file has small
  // letters.
  ASSERT_EQ(xl_ndim_hatalyosit_init(path.c_str()), 2);
  EXPECT_EQ(onhivcount, 2);
  EXPECT_STREQ(xl_ndim_hatalyosit_onhiv(0), "A10T0001.TV");
  EXPECT_STREQ(xl_ndim_hatalyosit_onhiv(1), "A10T0002.TV");
  EXPECT_EQ(xl_ndim_hatalyosit_onhiv(2), nullptr);
  ASSERT_NE(xl_ndim_hatalyosit_onhivstr(0), nullptr);
  // Titles are looked up in database 1, so the law of database 16 is listed without one.
  EXPECT_EQ(std::string(xl_ndim_hatalyosit_onhivstr(0)), env.doc(0, 0).title);
  EXPECT_EQ(xl_ndim_hatalyosit_onhivstr(1), nullptr);  // not in database 1

  ASSERT_EQ(xl_tvalkotas_init(slot), 0);
  // Only the blocks naming the law in this slot are applied, the first and the last. The paragraph
  // count goes from 9 to 10, as point a) becomes two paragraphs and section 3 becomes one repeal
  // note; that makes 2 + 1 = 3 footnotes.
  EXPECT_EQ(xl_ndim_hatalyosit_hatalyosit(slot), 2);
  // MO with two lines: one paragraph more; HK of section 3 replaces it.
  EXPECT_EQ(xl_text_paracount(slot), 10);
  EXPECT_EQ(xl_text_lbjcount(slot), 3);
  EXPECT_NE(para(3).find(to_cwi2("új szöveg@B")), std::string::npos) << para(3);
  EXPECT_NE(para(4).find(to_cwi2("második@B")), std::string::npos) << para(4);

  char out[IO_NAMELEN];
  ASSERT_NE(xl_ndim_hatalyosit_export(slot, out), nullptr);
  std::string text = xttest::file_text(out);
  size_t lines = 0;
  // Each paragraph is exported as one line ending in CR LF, so the number of line ends must equal
  // the paragraph count. The search resumes two characters on, past the pair just found.
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) lines++;
  EXPECT_EQ(lines, 10u);
  EXPECT_NE(text.find("\xFAj sz\xF6veg@B"), std::string::npos);  // back in the 8-bit page
  // The exported file is the caller's to remove; closing the command file does not do it here.
  io_remove(out);

  // Closing deletes the command file itself, so the same commands cannot be applied a second time.
  // TearDown calls this again, which must do no harm.
  xl_ndim_hatalyosit_close();
  EXPECT_NE(io_stat(path.c_str()), 0);  // the command file is consumed
  EXPECT_EQ(onhivcount, 0);
}

TEST_F(DraftTest, MissingCommandFileGivesMinusOne) {
  EXPECT_EQ(xl_ndim_hatalyosit_init((env.w.write_dir + "nincs.txt").c_str()), -1);
  // Without a command file that was read successfully there is nothing to apply, and the call
  // reports -1 rather than 0 changes.
  EXPECT_EQ(xl_ndim_hatalyosit_hatalyosit(slot), -1);
  EXPECT_EQ(xl_ndim_hatalyosit_init(nullptr), -1);
}

}  // namespace

// ---------------------------------------------------------------------------
// Subject keywords of database 1
// ---------------------------------------------------------------------------

namespace {

// Only the document number matters to these tests; in the keyword index it is the zero-based line
// of the keyword list.
xtfix::WordOcc occ(std::uint32_t doc) {
  xtfix::WordOcc o;
  o.doc = doc;
  return o;
}

// A keyword line holds the keyword, optional document references after '#', and its child entries
// after each '|'. Two lines share the text "ADÓZÁS" on purpose, and "CSALÁD" has neither
// references nor children.
class KeywordTest : public DraftTest {
 protected:
  void SetUp() override {
    DraftTest::SetUp();
    const std::vector<std::string> lines = {
        "ADÓZÁS#A10T0001.TV,12|Adónem#A10T0002.TV,3|Illeték",
        "BÍRÓSÁG#A10T0009.TV|Szervezet",
        "CSALÁD",
        "ADÓZÁS#A10T0004.TV|Másik",
    };
    std::string err;
    ASSERT_TRUE(xtfix::write_keyword_list(env.w.databases[0].dir, "01mutato", lines, &err)) << err;
    xtfix::WordIndex34 kw;
    kw.words.push_back({to_cwi2("adó"), {occ(0), occ(3)}});
    kw.words.push_back({to_cwi2("bíróság"), {occ(1)}});
    ASSERT_TRUE(xtfix::write_words34(kw, env.w.databases[0].dir, "01mutato", &err)) << err;
  }
  void TearDown() override {
    // The keyword state is released first, while the installation it was read from still exists.
    xl_tvalkotas_tszoend();
    DraftTest::TearDown();
  }
};

TEST_F(KeywordTest, NarrowsAndListsTheKeywords) {
  // The result is the number of keyword lines, with the repeated keyword counted twice.
  ASSERT_EQ(xl_tvalkotas_tszoinit(), 4);
  char buf[256];
  ASSERT_EQ(xl_tvalkotas_tszostr(0, 4, buf, sizeof buf), 0);
  EXPECT_EQ(std::string(buf), to_cwi2("ADÓZÁS#BÍRÓSÁG#CSALÁD#ADÓZÁS#"));
  char small[10];
  // The first keyword with its '#' takes 7 of the 10 bytes and the second needs 8 more. The call
  // fails as a whole instead of returning the first alone.
  EXPECT_EQ(xl_tvalkotas_tszostr(0, 2, small, sizeof small), -1);  // the second does not fit

  struct Case {
    const char* text;
    long kept;
    const char* list;
  } cases[] = {
      {"bíróság", 1, "BÍRÓSÁG#"},
      {"adó", 2, "ADÓZÁS#ADÓZÁS#"},
      {"*", 4, "ADÓZÁS#BÍRÓSÁG#CSALÁD#ADÓZÁS#"},
      {"", 4, "ADÓZÁS#BÍRÓSÁG#CSALÁD#ADÓZÁS#"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each search starts again from the full list: "adó" keeps two keywords although the case
    // before had narrowed the list to one. An empty text works like "*".
    ASSERT_EQ(xl_tvalkotas_tszosearch(to_cwi2(c.text).c_str()), c.kept);
    ASSERT_EQ(xl_tvalkotas_tszostr(0, c.kept, buf, sizeof buf), 0);
    EXPECT_EQ(std::string(buf), to_cwi2(c.list));
  }
}

TEST_F(KeywordTest, ChildrenOnlyForExactlyOneMatch) {
  ASSERT_EQ(xl_tvalkotas_tszoinit(), 4);
  char buf[256] = "x";
  // Children are returned without their document references and with '#' after each.
  ASSERT_EQ(xl_tvalkotas_tszochild(to_cwi2("BÍRÓSÁG").c_str(), buf, sizeof buf), 0);
  EXPECT_EQ(std::string(buf), "Szervezet#");
  // An ambiguous keyword is not an error: the call succeeds with an empty list, which also clears
  // what the previous call left in buf.
  ASSERT_EQ(xl_tvalkotas_tszochild(to_cwi2("ADÓZÁS").c_str(), buf, sizeof buf), 0);
  EXPECT_EQ(std::string(buf), "");  // two keywords of that text
  // The lookup covers only the keywords that the last search kept, so "ADÓZÁS" is now not found at
  // all.
  ASSERT_EQ(xl_tvalkotas_tszosearch(to_cwi2("bíróság").c_str()), 1);
  ASSERT_EQ(xl_tvalkotas_tszochild(to_cwi2("ADÓZÁS").c_str(), buf, sizeof buf), 0);
  EXPECT_EQ(std::string(buf), "");  // not kept
  // Restoring the full list matters for the rest of the test, since "CSALÁD" must be found and
  // seen to have no children.
  ASSERT_EQ(xl_tvalkotas_tszosearch("*"), 4);
  ASSERT_EQ(xl_tvalkotas_tszochild(to_cwi2("CSALÁD").c_str(), buf, sizeof buf), 0);
  EXPECT_EQ(std::string(buf), "");
  char small[5];
  // "Szervezet#" does not fit into five bytes, and that is an error, unlike an empty result.
  EXPECT_EQ(xl_tvalkotas_tszochild(to_cwi2("BÍRÓSÁG").c_str(), small, sizeof small), -1);
  xl_tvalkotas_tszoend();
  EXPECT_EQ(xl_tvalkotas_tszostr(0, 1, buf, sizeof buf), -1);
  EXPECT_EQ(xl_tvalkotas_tszosearch("*"), -1);
}

// The plain fixture writes no keyword list, so the start fails and a search after it fails too.
TEST_F(DraftTest, KeywordTreeMissingGivesMinusOne) {
  EXPECT_EQ(xl_tvalkotas_tszoinit(), -1);
  EXPECT_EQ(xl_tvalkotas_tszosearch("x"), -1);
}

}  // namespace

namespace {

TEST(DraftHeadings, HeadingsFollowTheirParagraphs) {
  xtfix::Installation inst;
  inst.databases.push_back(xtfix::findpara_db(
      {"@A1~Első fejezet", "1. § Szöveg.", "@A1~Második fejezet", "2. § Szöveg.", "3. § Vége."}));
  xtenv::TextEnv env(inst);
  ASSERT_TRUE(env.ok) << env.error;
  int slot = env.open(0, 0);
  ASSERT_GE(slot, 0);
  // The headings are paragraphs 0 and 2. The engine keeps their paragraph numbers in an index of
  // its own, which has to be shifted whenever a command changes the number of paragraphs before a
  // heading.
  ASSERT_EQ(xl_text_alcimcount(slot), 2);
  ASSERT_EQ(xl_text_alcimpara(slot, 1), 2);
  ASSERT_EQ(xl_tvalkotas_init(slot), 0);
  // Two paragraphs after section 1: the second heading moves by two.
  ASSERT_EQ(xl_tvalkotas_reopen(slot, to_cwi2("#BE:x;y;1;;;z;egy#kettő").c_str()), 0);
  // The first heading stands before the insertion and keeps its number.
  EXPECT_EQ(xl_text_alcimpara(slot, 0), 0);
  EXPECT_EQ(xl_text_alcimpara(slot, 1), 4);
  // The section ends at the heading: the insertion went before it. Section
  // 2 exists, so the new one is "1/A".
  EXPECT_NE(std::string(xl_text_para(slot, 4)).find(to_cwi2("Második fejezet")), std::string::npos);
  EXPECT_NE(std::string(xl_text_para(slot, 2)).find(to_cwi2("@i36~@G2~1/A. §@B")), std::string::npos);
  // Replacing the section after the heading keeps the heading in place;
  // replacing section 1 by three paragraphs moves it by two.
  ASSERT_EQ(xl_tvalkotas_reopen(slot, to_cwi2("#HK:x;y;2;;;z;").c_str()), 0);
  EXPECT_EQ(xl_text_alcimpara(slot, 1), 4);
  // The two '#' marks split the text into three paragraphs, which take the place of the single one
  // of section 1.
  ASSERT_EQ(xl_tvalkotas_reopen(slot, to_cwi2("#MO:x;y;1;;;z;1. § Új#második#harmadik").c_str()), 0);
  EXPECT_EQ(xl_text_paracount(slot), 8);
  EXPECT_EQ(xl_text_alcimpara(slot, 1), 6);
}

}  // namespace

namespace {

TEST(DraftTimeStates, AmendsTheNewestStateAndExportsItsDays) {
  xtfix::Database db = xtfix::findpara_db({"1. § Régi szöveg.", "1. § Új szöveg.", "2. § Más."});
  // Paragraphs 0 and 1 are two states of the same section. The first ends on the day the second
  // begins, so that on any day from 2000 on exactly one of them is shown; paragraph 2 is valid
  // throughout.
  db.documents[0].paragraphs[0].from = xtfix::day(2000, 1, 1);
  db.documents[0].paragraphs[0].to = xtfix::day(2005, 1, 1);
  db.documents[0].paragraphs[1].from = xtfix::day(2005, 1, 1);
  db.documents[0].paragraphs[1].to = xtfix::kDayNoEnd;
  db.documents[0].paragraphs[2].from = xtfix::day(2000, 1, 1);
  db.documents[0].paragraphs[2].to = xtfix::kDayNoEnd;
  xtfix::Installation inst;
  inst.databases.push_back(db);
  xtenv::TextEnv env(inst);
  ASSERT_TRUE(env.ok) << env.error;
  int slot = env.open(0, 0);
  ASSERT_GE(slot, 0);
  // An older state is shown first; the draft works on the newest one.
  ASSERT_EQ(xl_hatalyos_time(slot, xtfix::day(2001, 1, 1)), 0);
  // Choosing a day does not change the text already loaded; it has to be opened again before the
  // older wording can be read.
  ASSERT_EQ(xl_text_reopen(slot), 0);
  ASSERT_NE(std::string(xl_text_para(slot, 0)).find(to_cwi2("Régi")), std::string::npos);
  ASSERT_EQ(xl_tvalkotas_reopen(slot, to_cwi2("#MO:x;y;1;;;z;1. § Módosított.").c_str()), 0);
  // Two paragraphs remain in view: the amended section 1, which replaces the newest wording and
  // not the one shown before, and section 2.
  ASSERT_EQ(xl_text_paracount(slot), 2);
  EXPECT_EQ(std::string(xl_text_para(slot, 0)),
            to_cwi2("1. § Módosított.@BJogszabálytervezet módosította.~@1000000~"));
  EXPECT_EQ(xl_text_lbjcount(slot), 1);
  char out[IO_NAMELEN];
  // In the expected text below, some literals are split after a hex escape. A following "d" would
  // otherwise be read as another hex digit of the same character.
  ASSERT_NE(xl_ndim_hatalyosit_export(slot, out), nullptr);
  // 8-bit page; a paragraph with days starts with its "@0" and "@1" values.
  EXPECT_EQ(xttest::file_text(out),
            "1. \xA7 M\xF3" "dos\xEDtott.@BJogszab\xE1lytervezet m\xF3" "dos\xEDtotta.~@1000000~\r\n"
            "@0000002~@1000000~@24e78fff1~@02~2. \xA7 M\xE1s.\r\n");
  io_remove(out);
}

}  // namespace

namespace {

// The reader gives 1 for a good block, -1 for a damaged one and 0 at the end of the file. After a
// damaged block it goes on behind the next "##", so one bad block does not spoil those after it.
// It does not judge the command itself: a bare "c" is accepted, and text lines are joined with
// '#'.
TEST(DraftFiles, CommandFileBlocks) {
  xttest::TempDir dir;
  struct Case {
    const char* what;
    std::string file;
    std::vector<int> results;  // dl_read_block results until 0
    const char* name;          // of the first good block
    const char* text;
  } cases[] = {
      {"two text lines", "a10t0001.tv x\n#MO:a;b;1;;;c;\naddr\none\ntwo\n##\n", {1, 0}, "A10T0001.TV",
       "one#two"},
      {"empty lines between blocks", "\r\n\r\nA;1\r\n#HK:a;b;1;;;c;\r\naddr\r\n##\r\n\r\n", {1, 0}, "A", ""},
      {"block ends early", "A\n#MO:a;b;1;;;c;\n##\nB\n#HK:a;b;1;;;c;\nx\n##\n", {-1, 1, 0}, "B", ""},
      {"no end line", "A\n#MO:a;b;1;;;c;\naddr\ntext\n", {-1, 0}, "", ""},
      {"stray end line", "##\nA\n#HK:a;b;1;;;c;\nx\n##\n", {-1, 1, 0}, "A", ""},
      {"over-long text line", "A\n#MO:a;b;1;;;c;\nx\n" + std::string(5000, 'y') + "\n##\nB\nc\nx\n##\n",
       {-1, 1, 0}, "B", ""},
      {"name cut to 13", "ABCDEFGHIJKLMNOP\nc\nx\n##\n", {1, 0}, "ABCDEFGHIJKLM", ""},
      {"empty file", "", {0}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = dir.slashed() + "cmd.txt";
    std::string err;
    ASSERT_TRUE(xtfix::io::write_file(path, c.file, &err)) << err;
    IO_FILE* f = io_fopen(path.c_str(), "rb", 0);
    ASSERT_NE(f, nullptr);
    std::unique_ptr<dl_block> b(new dl_block);
    std::vector<int> got;
    std::string name, text;
    // The loop starts from a value that the reader does not return, and the limit of ten results
    // stops it if the end of the file is never reported.
    for (int r = -2; r != 0 && got.size() < 10;) {
      r = dl_read_block(f, b.get());
      got.push_back(r);
      // Name and text are taken from the first good block only, since later calls fill the same
      // structure again.
      if (r == 1 && name.empty()) {
        name = b->name;
        text = b->text;
      }
    }
    io_fclose(f);
    EXPECT_EQ(got, c.results);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(text, c.text);
  }
}

}  // namespace
