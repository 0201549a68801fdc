// Tests of the title-side writers of the online update and the picture
// store: NNcimmut.lq1 equals the fixture writer's for the same title file,
// years and numbers of file names, stored texts carried over to a new title
// index, the dates file and the full selection as the engine reads them, a
// text rebuilt from a change script and a stored base, a compressed title
// text rewritten in the order of its 20-byte records and opened again as a
// title index, and pictures appended to the store that the engine's picture
// reader finds again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/cipher_keys.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_compress.h"
#include "engine/dbtext/xl_dates.h"
#include "engine/xl_open.h"
#include "engine/xl_records.h"
#include "engine/xl_select.h"
#include "engine/xl_switch.h"
#include "engine/xl_state.h"
#include "engine/xl_store.h"
#include "online/localdb.h"
#include "tests/fixture/fixture.h"
#include "tests/support/files.h"
#include "tests/support/open_env.h"
#include "tests/support/zlib_ref.h"

namespace {

uint32_t u32(const std::string& s, size_t at) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data()) + at;
  return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}

xtfix::Installation titles_inst(bool online = false) {
  xtfix::Installation i;
  xtfix::Database db = xtopen::laws_db(6);
  db.areas.push_back({3, 1, "ABC", "Xhatározat", "Határozatok"});
  db.documents[2].file_name = "998K0012.KR";
  db.documents[3].file_name = "A05X0001.ABC";
  db.documents[4].file_name = "0000123.ZZ";
  db.online = online;
  i.databases.push_back(db);
  if (online) {
    // A start needs one database that is not only online.
    xtfix::Database other = xtopen::laws_db(1);
    other.number = 8;
    i.databases.push_back(other);
  }
  return i;
}

class LocaldbTitles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(inst.ok()) << inst.error();
    work = inst.written().write_dir;
    dir = inst.db().dir;
  }
  xtopen::Installed inst{titles_inst()};
  std::string work, dir;
};

TEST_F(LocaldbTitles, RecordFileEqualsTheFixtureWriters) {
  std::string out = work + "01cimmut.lq1";
  long calls = 0;
  static long* counter;
  counter = &calls;
  ASSERT_EQ(xl_makedbase_cimmutindex_lq(inst.db().title_file.c_str(), out.c_str(),
                                        (dir + "01jogter.dat").c_str(),
                                        [](long, long) { ++*counter; return 0; }),
            0);
  EXPECT_EQ(xttest::file_text(out), xttest::file_text(inst.db().record_file));
  EXPECT_EQ(calls, 7) << "header and six title lines";
}

// A title file with comment lines (";" or "#" first) before, between and
// after its titles: the record writer skips them, its records equal the
// fixture writer's, and the title index opens with every title, no comment
// among them.
TEST(LocaldbTitleComments, RecordsPassOverCommentsAndTheIndexOpens) {
  xtfix::Installation i = titles_inst();
  i.databases[0].title_comments = {{0, "; friss\xA1tve"}, {3, "# k\x94zben"}, {3, ";"}, {6, "# v\x82ge"}};
  xtopen::Installed inst(i);
  ASSERT_TRUE(inst.ok()) << inst.error();
  const std::string dir = inst.db().dir;
  std::string text = xttest::file_text(inst.db().title_file);
  ASSERT_NE(text.find("\r\n; friss"), std::string::npos);
  ASSERT_NE(text.find("\r\n# v\x82ge\r\n"), std::string::npos);
  std::string out = inst.written().write_dir + "01cimmut.lq1";
  ASSERT_EQ(xl_makedbase_cimmutindex_lq(inst.db().title_file.c_str(), out.c_str(), (dir + "01jogter.dat").c_str(),
                                        nullptr),
            0);
  EXPECT_EQ(xttest::file_text(out), xttest::file_text(inst.db().record_file));
  EXPECT_EQ(u32(xttest::file_text(out), 0), 6u);
  ASSERT_TRUE(xttest::write_file(inst.db().record_file, xttest::file_text(out)));
  ASSERT_EQ(inst.start(), 0);
  int cim = xl_cimmut_open(xl_dbase_no2dt(1), 0);
  ASSERT_GE(cim, 0);
  ASSERT_EQ(xl_list_rec(cim)->cimmutcount, 6);
  for (int k = 0; k < 6; k++) {
    const char* line = xl_cimmut_para(cim, k);
    ASSERT_NE(line, nullptr) << k;
    EXPECT_EQ(std::string(line), inst.db().documents[(size_t)k].title_line) << k;
  }
  xl_cimmut_close(cim);
}

TEST(LocaldbFileNames, YearAndNumber) {
  struct Case {
    const char* name;
    unsigned year, number;
  } cases[] = {
      {"A04T0123.TV", 2004, 123}, {"998T0123.TV", 1998, 123}, {"0000123.TV", 0, 123},
      {"a10t0043.tv", 2010, 43},  {"A1010000.TV", 2010, 10000}, {"AB", 0, 0},
  };
  for (const Case& c : cases) {
    unsigned y = 1, n = 1;
    xl_makedbase_fname_year_number(c.name, &y, &n);
    EXPECT_EQ(y, c.year) << c.name;
    EXPECT_EQ(n, c.number) << c.name;
  }
}

TEST_F(LocaldbTitles, RecordFileRefusesABadTitleLineAndKeepsTheOldFile) {
  std::string title = work + "bad.mn1", out = work + "bad.lq1";
  ASSERT_TRUE(xttest::write_file(title, "0 0 60 0 fff2 fff2 0 1 #2\r\n"
                                        "1 8 30 1 fff2 fff2 0 1 # A10T0001.TV Jó\r\n"
                                        "2 8 harminc 1 # A10T0002.TV Rossz\r\n"));
  ASSERT_TRUE(xttest::write_file(out, "old"));
  EXPECT_EQ(xl_makedbase_cimmutindex_lq(title.c_str(), out.c_str(), (dir + "01jogter.dat").c_str(),
                                        nullptr),
            -18);
  EXPECT_EQ(xttest::file_text(out), "old");
  EXPECT_EQ(xl_makedbase_cimmutindex_lq(title.c_str(), out.c_str(), (work + "nincs.dat").c_str(),
                                        nullptr),
            -21)
      << "no legal-area list";
  EXPECT_EQ(xl_makedbase_cimmutindex_lq((work + "nincs.mn1").c_str(), out.c_str(),
                                        (dir + "01jogter.dat").c_str(), nullptr),
            -21);
}

TEST_F(LocaldbTitles, StoredTextsMoveToTheirNewIndex) {
  std::string oldt = work + "old.mn1", oldp = work + "old.ptr", oldv = work + "old.ver";
  std::string newt = work + "new.mn1", newp = work + "new.ptr", newv = work + "new.ver";
  const char* head = "0 0 60 0 fff2 fff2 0 1 #3\r\n";
  ASSERT_TRUE(xttest::write_file(oldt, std::string(head) +
                                           "1 8 30 1 fff2 fff2 0 1 # A10T0001.TV Egy\r\n"
                                           "2 8 30 1 fff2 fff2 0 1 # a10t0002.tv Kettő\r\n"
                                           "3 8 30 1 fff2 fff2 0 1 # A10T0003.TV Három\r\n"));
  std::string ptr(4 * 32, '\0'), ver(4 * 4, '\0');
  for (int i = 1; i <= 3; i++) {
    ptr[i * 32] = static_cast<char>(10 * i);
    ptr[i * 32 + 31] = static_cast<char>(i);
    ver[i * 4] = static_cast<char>(100 + i);
  }
  ASSERT_TRUE(xttest::write_file(oldp, ptr));
  ASSERT_TRUE(xttest::write_file(oldv, ver));
  // Two dropped, one new (4), three moved to index 7, one stays.
  ASSERT_TRUE(xttest::write_file(newt, std::string(head) +
                                           "1 8 30 1 fff2 fff2 0 1 # A10T0001.TV Egy\r\n"
                                           "7 8 30 1 fff2 fff2 0 1 # A10T0003.TV Három\r\n"
                                           "4 8 30 1 fff2 fff2 0 1 # A10T0004.TV Négy\r\n"));
  ASSERT_EQ(xl_makedbase_ptrpakol(oldt.c_str(), oldp.c_str(), oldv.c_str(), newt.c_str(),
                                  newp.c_str(), newv.c_str()),
            0);
  std::string p = xttest::file_text(newp), v = xttest::file_text(newv);
  ASSERT_EQ(p.size(), 8u * 32) << "n + 2 records, grown to index 7";
  ASSERT_EQ(v.size(), 8u * 4);
  EXPECT_EQ(p.substr(32, 32), ptr.substr(32, 32));
  EXPECT_EQ(p.substr(7 * 32, 32), ptr.substr(3 * 32, 32));
  EXPECT_EQ(p.substr(4 * 32, 32), std::string(32, '\0')) << "a new text is outdated";
  EXPECT_EQ(p.substr(2 * 32, 32), std::string(32, '\0')) << "a dropped text is gone";
  EXPECT_EQ(u32(v, 4), 101u);
  EXPECT_EQ(u32(v, 28), 103u);
  EXPECT_EQ(u32(v, 16), 0u);

  // A new title line that does not parse (or names an impossible index).
  ASSERT_TRUE(xttest::write_file(newt, std::string(head) + "zz nem jó\r\n"));
  EXPECT_EQ(xl_makedbase_ptrpakol(oldt.c_str(), oldp.c_str(), oldv.c_str(), newt.c_str(),
                                  newp.c_str(), newv.c_str()),
            -18);
  ASSERT_TRUE(xttest::write_file(newt, std::string(head) + "ffffffff 8 30 1 # A10T0001.TV x\r\n"));
  EXPECT_EQ(xl_makedbase_ptrpakol(oldt.c_str(), oldp.c_str(), oldv.c_str(), newt.c_str(),
                                  newp.c_str(), newv.c_str()),
            -18);
  // A short title file naming a stored text at the largest store index: the
  // index is bounded by the files present, not by the store's format.
  ASSERT_TRUE(xttest::write_file(newt, "0\r\n3ffffff 8 # A10T0001.TV\r\n"));
  EXPECT_EQ(xl_makedbase_ptrpakol(oldt.c_str(), oldp.c_str(), oldv.c_str(), newt.c_str(),
                                  newp.c_str(), newv.c_str()),
            -18);
  EXPECT_EQ(xttest::file_text(newp), p) << "the files of the failed run are not touched";
}

TEST(LocaldbDates, DatesFileAndCatalogueText) {
  xtopen::Installed inst{titles_inst(true)};
  ASSERT_TRUE(inst.ok()) << inst.error();
  ASSERT_EQ(inst.start(), 0);
  std::string file = inst.db().dir + "01datum.dat";
  ASSERT_EQ(xl_makedbase_createdatum(file.c_str(), "1234", 1), 0);
  io_date d;
  ASSERT_EQ(io_getdate(&d), 0);
  char want[64];
  snprintf(want, sizeof want, "%d. %s %d.", d.year, xl_MonthName(d.month, 1), d.day);
  EXPECT_EQ(xttest::file_text(file), std::string(want) + "\r\n1234\r\n");
  char buf[32];
  EXPECT_EQ(std::string(xl_dbase_date(xl_dbase_no2dt(1), buf)), want) << "set at once";
  // A new start reads both lines back.
  ASSERT_EQ(inst.start(), 0);
  EXPECT_EQ(std::string(xl_dbase_date(xl_dbase_no2dt(1), buf)), want);
  int cim = xl_cimmut_open(xl_dbase_no2dt(1), 0);
  ASSERT_GE(cim, 0);
  EXPECT_EQ(std::string(xl_dbase_onlinedate(cim)), "1234");
}

TEST_F(LocaldbTitles, FullSelectionSelectsEveryTitle) {
  std::string sel = work + "00000001.s01";
  ASSERT_EQ(xl_makedbase_createteljesszukit(inst.db().title_file.c_str(),
                                            inst.db().record_file.c_str(), sel.c_str()),
            0);
  std::string s = xttest::file_text(sel);
  ASSERT_EQ(s.size(), 68u + 6);
  EXPECT_EQ(s.substr(0, 16), "Teljes c\xA1mmutat\xA2");
  EXPECT_EQ(s[16], '\0');
  EXPECT_EQ(u32(s, 60), static_cast<uint32_t>(io_filesize(inst.db().title_file.c_str())));
  EXPECT_EQ(s.substr(68), std::string(6, '\x01'));

  ASSERT_EQ(inst.start(), 0);
  int cim = xl_cimmut_open(xl_dbase_no2dt(1), 0);
  ASSERT_GE(cim, 0);
  ASSERT_EQ(xl_cimmut_load(cim, const_cast<char*>(sel.c_str()), 1), 0);
  EXPECT_EQ(xl_list_rec(cim)->visiblecount, 6);

  ASSERT_TRUE(xttest::write_file(work + "short.lq1", "abc"));
  EXPECT_EQ(xl_makedbase_createteljesszukit(inst.db().title_file.c_str(),
                                            (work + "short.lq1").c_str(), sel.c_str()),
            -11);
  EXPECT_EQ(xl_makedbase_createteljesszukit((work + "nincs").c_str(),
                                            inst.db().record_file.c_str(), sel.c_str()),
            -21);
}

// ---- Change scripts ----

class LocaldbScript : public LocaldbTitles {
 protected:
  void SetUp() override {
    LocaldbTitles::SetUp();
    base = work + "base.txt";
    // The stored base as the store keeps it: scrambled lines.
    plain = "@A1~Első sor@y3,0~\r\nMásodik sor\r\nHarmadik@y5,1~ kulcs után\r\n";
    std::string scrambled = plain;
    for (char& c : scrambled) c = static_cast<char>(c ^ xlkeys::kOneByteKey);
    ASSERT_TRUE(xttest::write_file(base, scrambled));
    script = work + "script.txt";
    out = work + "out.txt";
  }
  int run(const std::string& text, const char* b, char* pics = nullptr, int size = 0) {
    EXPECT_TRUE(xttest::write_file(script, text));
    return xl_makedbase_createtxt(script.c_str(), b, out.c_str(), 0, 30, pics, size);
  }
  std::string base, plain, script, out;
};

TEST_F(LocaldbScript, BaseLinesAndNewLines) {
  size_t second = plain.find("Második");
  size_t third = plain.find("Harmadik");
  char off[64];
  snprintf(off, sizeof off, "0#%zx\r\n1#Új sor @Pabra.bmp~\r\n0#%zx\r\n0#0\r\n7#kimarad\r\n",
           second, third);
  char pics[64];
  ASSERT_EQ(run(off, base.c_str(), pics, sizeof pics), 0);
  // A base piece runs from its offset to the first "@y", across line ends.
  EXPECT_EQ(xttest::file_text(out),
            "Második sor\r\nHarmadik\r\nÚj sor @Pabra.bmp~\r\nHarmadik\r\n@A1~Első sor\r\n");
  EXPECT_STREQ(pics, "");
  ASSERT_EQ(run("1 @qKep1.BMP~#@qKep1.BMP~ kép\r\n1#@qmasik~\r\n", nullptr, pics, sizeof pics), 0);
  EXPECT_EQ(xttest::file_text(out), "@qKep1.BMP~ kép\r\n@qmasik~\r\n");
  EXPECT_STREQ(pics, "kep1.bmp;masik;");
  char tiny[10];
  ASSERT_EQ(run("1#@qhosszunev.bmp~\r\n1#@qab~\r\n", nullptr, tiny, sizeof tiny), 0);
  EXPECT_STREQ(tiny, "ab;") << "a name that does not fit is left out";
}

// Without an "@y" after the offset the piece is the rest of the base as
// read, at most 64,000 bytes, with no line end added.
TEST_F(LocaldbScript, BasePieceWithoutKeywordIsTheBlockAsRead) {
  size_t tail = plain.find("kulcs");
  char off[32];
  snprintf(off, sizeof off, "0#%zx\r\n", tail);
  ASSERT_EQ(run(off, base.c_str()), 0);
  EXPECT_EQ(xttest::file_text(out), "kulcs után\r\n");

  std::string long_plain = std::string(70000, 'x') + "@y1,0~\r\n";
  std::string scrambled = long_plain;
  for (char& c : scrambled) c = static_cast<char>(c ^ xlkeys::kOneByteKey);
  ASSERT_TRUE(xttest::write_file(base, scrambled));
  ASSERT_EQ(run("0#0\r\n", base.c_str()), 0);
  EXPECT_EQ(xttest::file_text(out), std::string(64000, 'x'));
}

TEST_F(LocaldbScript, BadScriptsAreRefused) {
  struct Case {
    const char* what;
    std::string script;
    bool with_base;
    int rc;
  } cases[] = {
      {"line without a number", "1#jó\r\nrossz\r\n", true, -18},
      {"base line without an offset", "0\r\n", true, -18},
      {"offset beyond the base", "0#ffff\r\n", true, -22},
      {"base line but no base", "0#0\r\n", false, -22},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(xttest::write_file(out, "old"));
    EXPECT_EQ(run(c.script, c.with_base ? base.c_str() : nullptr), c.rc) << c.what;
    EXPECT_EQ(xttest::file_text(out), "old") << c.what;
  }
  EXPECT_EQ(xl_makedbase_createtxt((work + "nincs").c_str(), nullptr, out.c_str(), 0, 0, nullptr,
                                   0),
            -21);
}

// ---- A title text in the order of its 20-byte records ----

const int kDocs20 = 37;  // three blocks of 16 lines, the last one short

// A database of type 135 (20-byte records, title lines in 16-line blocks)
// written by the fixture writer.
class LocaldbTitles20 : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(inst.ok()) << inst.error();
    xtfix::Database db = xtopen::laws_db(kDocs20);
    db.type = 135;
    std::string error;
    ASSERT_TRUE(xtfix::write_title_index(db, inst.db().dir, &recs, &error)) << error;
    xtenv::write_file(inst.db().dir + xtfix::dates_name(1, 135),
                      xtfix::to_cwi2(db.date_text) + "\r\n");
    title = inst.db().dir + xtfix::title_text_name(1);
    records = inst.db().dir + xtfix::title_record_name(1, 135);
    work = inst.written().write_dir;
    ASSERT_EQ(DeflatingBegin(), 0);
  }
  void TearDown() override { DeflatingEnd(); }

  // The title lines the engine's title index shows, in order.
  std::vector<std::string> shown() {
    std::vector<std::string> out;
    EXPECT_EQ(inst.start(), 0);
    int slot = xl_cimmut_open(xl_dbase_no2dt(1), 0);
    EXPECT_GE(slot, 0);
    if (slot >= 0) {
      for (long i = 0; i < xl_list_rec(slot)->visiblecount; i++) {
        const char* line = xl_cimmut_para(slot, i);
        out.push_back(line ? line : "<none>");
      }
      xl_list_close(slot);
    }
    inst.stop();
    return out;
  }
  // Record i of a record file image (after its 6-byte head).
  static unsigned char* rec(std::string* file, size_t i) {
    return reinterpret_cast<unsigned char*>(&(*file)[6 + 20 * i]);
  }
  static long i32(const unsigned char* p) {
    return static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24));
  }

  static xtfix::Installation install() {
    xtfix::Installation i;
    i.databases.push_back(xtopen::laws_db(kDocs20));
    return i;
  }
  xtopen::Installed inst{install()};
  std::vector<xtfix::ExpectedTitleRecord> recs;
  std::string title, records, work;
};

// Records in another order than the lines: the rewritten title text holds
// the lines in record order, record i names line i of block i / 16, and the
// engine shows the same titles in the same order as before.
TEST_F(LocaldbTitles20, TitleTextFollowsTheRecordOrder) {
  std::string old_records = xttest::file_text(records), old_title = xttest::file_text(title);
  ASSERT_EQ(old_records.size(), 6u + 20u * kDocs20);
  std::string permuted = old_records.substr(0, 6);
  std::vector<std::string> want;
  for (int i = 0; i < kDocs20; i++) {
    size_t from = static_cast<size_t>((i * 10) % kDocs20);
    permuted += old_records.substr(6 + 20 * from, 20);
    want.push_back(recs[from].line + "\r\n");
  }
  ASSERT_TRUE(xttest::write_file(records, permuted));
  EXPECT_EQ(shown(), want) << "the engine reads the records where they point";

  std::string new_title = work + "uj.mn1", new_records = work + "uj.lq1";
  ASSERT_EQ(xl_makedbase_cimmut_reorder20(title.c_str(), records.c_str(), 1, new_title.c_str(),
                                          new_records.c_str()),
            0);
  std::string t = xttest::file_text(new_title), r = xttest::file_text(new_records);
  ASSERT_EQ(r.size(), permuted.size());
  EXPECT_EQ(r.substr(0, 6), permuted.substr(0, 6)) << "the head stays";
  const size_t header = old_title.find('\n') + 1;
  EXPECT_EQ(t.substr(0, header), old_title.substr(0, header));
  for (int i = 0; i < kDocs20; i++) {
    SCOPED_TRACE(i);
    const unsigned char* p = rec(&r, static_cast<size_t>(i));
    const unsigned char* q = rec(&permuted, static_cast<size_t>(i));
    EXPECT_EQ(p[0], 1u);
    EXPECT_EQ(i32(p + 1), i);
    // The fields after the place are the record's own.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p) + 11, 9),
              std::string(reinterpret_cast<const char*>(q) + 11, 9));
    const unsigned char* first = rec(&r, static_cast<size_t>(i / 16 * 16));
    EXPECT_EQ(i32(p + 5), i32(first + 5)) << "one block for 16 lines";
    unsigned len = p[9] | (p[10] << 8);
    std::string block;
    ASSERT_TRUE(xttest::inflate_raw(t.substr(static_cast<size_t>(i32(p + 5)), len), 15, &block));
    size_t at = 0;
    for (int k = 0; k < i % 16; k++) at = block.find('\n', at) + 1;
    EXPECT_EQ(block.substr(at, block.find('\n', at) + 1 - at), want[static_cast<size_t>(i)]);
  }
  EXPECT_EQ(i32(rec(&r, 0) + 5), static_cast<long>(header));
  EXPECT_GT(i32(rec(&r, 16) + 5), i32(rec(&r, 0) + 5));
  EXPECT_GT(i32(rec(&r, 32) + 5), i32(rec(&r, 16) + 5));

  ASSERT_TRUE(xttest::write_file(title, t));
  ASSERT_TRUE(xttest::write_file(records, r));
  EXPECT_EQ(shown(), want) << "the rewritten pair";
}

// Records of the other title file keep their place; those of the rewritten
// one are numbered from 0 in their order.
TEST_F(LocaldbTitles20, RecordsOfTheOtherTitleFileStay) {
  std::string r0 = xttest::file_text(records);
  rec(&r0, 5)[0] = 2;
  ASSERT_TRUE(xttest::write_file(records, r0));
  std::string new_title = work + "uj.mn1", new_records = work + "uj.lq1";
  ASSERT_EQ(xl_makedbase_cimmut_reorder20(title.c_str(), records.c_str(), 1, new_title.c_str(),
                                          new_records.c_str()),
            0);
  std::string r = xttest::file_text(new_records);
  EXPECT_EQ(r.substr(6 + 20 * 5, 20), r0.substr(6 + 20 * 5, 20));
  EXPECT_EQ(i32(rec(&r, 4) + 1), 4);
  EXPECT_EQ(i32(rec(&r, 6) + 1), 5);
  EXPECT_EQ(i32(rec(&r, kDocs20 - 1) + 1), kDocs20 - 2);
}

// A block whose last line has no line end (the format does not ask for
// one): moved before another line, it gets CR LF rather than running into
// the next line.
TEST_F(LocaldbTitles20, LastLineWithoutLineEndStaysALine) {
  const std::string header = "0 0 135 0 fff2 fff2 0 1 #2\r\n";
  const std::string block = xtfix::deflate_raw("első sor\r\nutolsó sor", 9);
  ASSERT_FALSE(block.empty());
  std::string r = std::string("\x02\0\0\0\0\0", 6);
  for (long line : {1L, 0L}) {
    std::string one(20, '\0');
    unsigned char* p = reinterpret_cast<unsigned char*>(&one[0]);
    p[0] = 1;
    p[1] = static_cast<unsigned char>(line);
    p[5] = static_cast<unsigned char>(header.size());
    p[9] = static_cast<unsigned char>(block.size());
    r += one;
  }
  ASSERT_TRUE(xttest::write_file(title, header + block));
  ASSERT_TRUE(xttest::write_file(records, r));
  std::string new_title = work + "uj.mn1", new_records = work + "uj.lq1";
  ASSERT_EQ(xl_makedbase_cimmut_reorder20(title.c_str(), records.c_str(), 1, new_title.c_str(),
                                          new_records.c_str()),
            0);
  std::string t = xttest::file_text(new_title), out;
  ASSERT_EQ(t.substr(0, header.size()), header);
  ASSERT_TRUE(xttest::inflate_raw(t.substr(header.size()), 15, &out));
  EXPECT_EQ(out, "utolsó sor\r\nelső sor\r\n");
}

// Inputs the rewrite refuses; nothing is written for them.
TEST_F(LocaldbTitles20, BadInputsAreRefusedAndNothingIsWritten) {
  const std::string good = xttest::file_text(records);
  ASSERT_TRUE(xttest::write_file(work + "fej.mn1", "0 0 135 0 fff2 fff2 0 1 #37"));
  struct Case {
    const char* what;
    std::function<void(std::string*)> damage;  // of the record file image
    const char* title;                          // null: the database's
    int rc;
  } cases[] = {
      {"a line beyond its block", [](std::string* r) { rec(r, 36)[1] = 47; }, nullptr, -11},
      {"a block beyond the title file",
       [](std::string* r) { rec(r, 3)[8] = 0x7F; }, nullptr, -11},
      {"a block that does not inflate",
       [](std::string* r) { rec(r, 20)[9] = rec(r, 20)[10] = 0; }, nullptr, -11},
      {"a record cut short", [](std::string* r) { r->resize(r->size() - 3); }, nullptr, -11},
      {"no head", [](std::string* r) { r->resize(4); }, nullptr, -11},
      {"no title file", [](std::string*) {}, "nincs.mn1", -21},
      {"no header line", [](std::string*) {}, "fej.mn1", -11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string r = good;
    c.damage(&r);
    ASSERT_TRUE(xttest::write_file(records, r));
    std::string t = c.title ? work + c.title : title;
    std::string new_title = work + "uj.mn1", new_records = work + "uj.lq1";
    EXPECT_EQ(xl_makedbase_cimmut_reorder20(t.c_str(), records.c_str(), 1, new_title.c_str(),
                                            new_records.c_str()),
              c.rc);
    EXPECT_NE(io_stat(new_title.c_str()), 0);
    EXPECT_NE(io_stat(new_records.c_str()), 0);
    io_remove(new_title.c_str());
    io_remove(new_records.c_str());
  }
}

// ---- Picture store ----

TEST_F(LocaldbTitles, PicturesAppendAndReadBack) {
  ASSERT_EQ(inst.start(), 0);  // the picture reader unpacks into the write directory
  ASSERT_EQ(DeflatingBegin(), 0);
  std::string ptr = dir + "pictbml1.ptr", dat = dir + "pictbml1.dat";
  std::string a = xtfix::make_bmp(8, 6, 1), b = xtfix::make_bmp(5, 9, 2);
  ASSERT_TRUE(xttest::write_file(work + "a.tmp", a));
  ASSERT_TRUE(xttest::write_file(work + "b.tmp", b));
  ASSERT_EQ(xl_makedbase_pict_add(ptr.c_str(), dat.c_str(), (work + "a.tmp").c_str(), "KEP1.BMP"),
            0);
  ASSERT_EQ(xl_makedbase_pict_add(ptr.c_str(), dat.c_str(), (work + "b.tmp").c_str(),
                                  "Hosszu_kepnev1.bmp"),
            0);
  std::string p = xttest::file_text(ptr);
  ASSERT_EQ(p.size(), 25u + 25u + std::string("hosszu_kepnev1.bml\r\n").size());
  EXPECT_EQ(std::string(p.c_str() + 12), "kep1.bml");
  EXPECT_EQ(std::string(p.c_str() + 25 + 12), ":)");
  EXPECT_EQ(p.substr(50), "hosszu_kepnev1.bml\r\n");
  EXPECT_EQ(u32(p, 8), a.size());
  EXPECT_EQ(u32(p, 25), u32(p, 4)) << "the second picture follows the first";

  const char* names[] = {"kep1.bml", "HOSSZU_KEPNEV1.BML"};
  const std::string* want[] = {&a, &b};
  for (int k = 0; k < 2; k++) {
    char name[64], path[4097];
    snprintf(name, sizeof name, "%s", names[k]);
    ASSERT_EQ(xl_bku_bmp(ptr.c_str(), dat.c_str(), name, path), 0) << names[k];
    EXPECT_EQ(xttest::file_text(path), *want[k]);
    io_remove(path);
  }

  // A missing picture leaves both stores as they were.
  EXPECT_EQ(xl_makedbase_pict_add(ptr.c_str(), dat.c_str(), (work + "nincs").c_str(), "c.bmp"),
            -21);
  EXPECT_EQ(xttest::file_text(ptr), p);
  DeflatingEnd();
}

}  // namespace
