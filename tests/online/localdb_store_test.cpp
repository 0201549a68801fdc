// Tests of the kind-8 text store writer of the online update: every table of
// a text appended by xl_makedbase_txtbkgz_adddat equals what the fixture
// writer stores for the same text, the engine opens the texts from the
// written store paragraph for paragraph (also from the earlier generation
// of 25-byte and 13-byte records), versions and pointer records land
// at their index, a failed append leaves the data file as it was, and the
// pointer and version files are replaced atomically.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/cipher_keys.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_catalog.h"
#include "engine/xl_cipher.h"
#include "engine/xl_compress.h"
#include "engine/xl_lookup.h"
#include "engine/xl_open.h"
#include "engine/xl_records.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "engine/xl_store.h"
#include "engine/xl_storerec.h"
#include "online/localdb.h"
#include "tests/fixture/fixture.h"
#include "tests/support/files.h"
#include "tests/support/open_env.h"
#include "tests/support/zlib_ref.h"

namespace {

using xtfix::Paragraph;

uint32_t u32(const std::string& s, size_t at) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data()) + at;
  return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
// Record `at` of a kind-8 pointer image, read by the layout the reader and
// writer share.
bkz_8 record(const std::string& ptr, size_t at) {
  bkz_8 r{};
  if ((at + 1) * XL_BKZ8_SIZE <= ptr.size())
    xl_bkz8_decode(reinterpret_cast<const unsigned char*>(ptr.data()) + at * XL_BKZ8_SIZE, &r);
  return r;
}

// The paragraph text of visible paragraph k of a list, deciphered.
std::string para_text(int slot, long k) {
  char rec[XL_PARASIZE];
  if (xl_text_paradata(slot, k, rec) != 0) return "<no record>";
  parastru p;
  xl_para_decode(rec, &p);
  std::string s(p.length, '\0');
  if (io_fseek(xl_f_text, p.offset, SEEK_SET) != 0 || io_fread(&s[0], 1, p.length, xl_f_text) != p.length)
    return "<no text>";
  xlYc_seek(p.offset);
  xlYc_block(&s[0], p.length);
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

xtfix::Document doc(const char* name, std::vector<Paragraph> paras, uint32_t version = 1) {
  xtfix::Document d;
  d.file_name = name;
  d.title = std::string("Cím ") + name;
  d.kind = 1;
  d.version = version;
  d.paragraphs = std::move(paras);
  return d;
}

// Texts that reach every table: headings, footnotes (nested fields),
// keywords, table cells, pictures, a gazette field, time states with the
// markers, and a line left out for its bare "@L".
xtfix::Database store_db() {
  xtfix::Database db = xtopen::laws_db(0);
  const uint16_t d1 = xtfix::day(2001, 3, 1), d2 = xtfix::day(2004, 5, 1),
                 d3 = xtfix::day(2010, 7, 1);
  db.documents.push_back(doc("A01T0001.TV",
                             {{"@9" "3c2a" "fff0fff0,0~@A1~Első fejezet"},
                              {"Szöveg lábjegyzettel@Bjegyzet @Gkiemelt~ vége~ és @Bmásik~"},
                              {"@y12,0~@y7,3~Kulcsszavas bekezdés"},
                              {"@A2~Alcím @A0~szint"},
                              {"@v20~cella@m5~másik@L3~harmadik"},
                              {"@P" "abra1.bmp~ kép"},
                              {"@T~ @V~ jelek"}},
                             4));
  db.documents.push_back(doc("A04T0002.TV",
                             {{"@A1~Időállapotos"},
                              {"Régi", d1, d2},
                              {"Közép", d2, 56613},
                              {"Új", 56613, xtfix::kDayNoEnd},
                              {"Mindig"},
                              {"Később", d3, xtfix::kDayNoEnd}}));
  db.documents.push_back(doc("998T0003.TV", {{"Egyetlen sor"}}));
  return db;
}

class LocaldbStore : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(inst.ok()) << inst.error();
    ASSERT_EQ(DeflatingBegin(), 0);
    const xtfix::ExpectedDatabase& e = inst.db();
    ASSERT_TRUE(xttest::read_file(e.pointer_file, &fix_ptr));
    ASSERT_TRUE(xttest::read_file(e.data_file, &fix_dat));
    work = inst.written().write_dir;
  }
  void TearDown() override { DeflatingEnd(); }

  // The plain text of the fixture's text at index (its bytes unscrambled).
  std::string plain_text(unsigned index) {
    std::string out = work + "plain" + std::to_string(index) + ".txt";
    EXPECT_EQ(xl_bku_8(inst.db().pointer_file.c_str(), inst.db().data_file.c_str(), index,
                       out.c_str()),
              0);
    std::string s;
    EXPECT_TRUE(xttest::read_file(out, &s));
    for (char& c : s) c = static_cast<char>(c ^ xlkeys::kOneByteKey);
    EXPECT_TRUE(xttest::write_file(out, s));
    return out;
  }
  // Stream k (0-5) of the record at `at` of a pointer image, inflated.
  static std::string stream(const std::string& ptr, const std::string& dat, size_t rec, int k) {
    bkz_8 r = record(ptr, rec);
    uint32_t off = r.offset;
    for (int j = 0; j < k; j++) off += r.packed[j];
    uint32_t len = r.packed[k];
    if (len == 0) return std::string();
    std::string out;
    EXPECT_TRUE(xttest::inflate_raw(dat.substr(off, len), 15, &out));
    return out;
  }
  unsigned valid_from(const xtfix::ExpectedDocument& e) {
    unsigned idx = 0, from = 0;
    sscanf(e.title_line.c_str(), "%x %*d %*d %*d %x", &idx, &from);
    return from;
  }

  xtopen::Installed inst{[] {
    xtfix::Installation i;
    i.databases.push_back(store_db());
    return i;
  }()};
  std::string fix_ptr, fix_dat, work;
};

TEST_F(LocaldbStore, AppendedTablesEqualTheFixtureWriters) {
  std::string ptr = work + "new.ptr", dat = work + "new.dat", ver = work + "new.ver";
  IO_FILE* f = io_fopen(dat.c_str(), "w+b", 0);
  ASSERT_NE(f, nullptr);
  for (const xtfix::ExpectedDocument& e : inst.db().documents) {
    SCOPED_TRACE(e.file_name);
    bkz_8 rec;
    ASSERT_EQ(xl_makedbase_txtbkgz_adddat(plain_text(e.store_index).c_str(), nullptr, work.c_str(),
                                          &rec, f, valid_from(e), ver.c_str(), nullptr,
                                          e.store_index),
              0);
    ASSERT_EQ(xl_makedbase_txtbkgz_addptr(ptr.c_str(), &rec, e.store_index), 0);
  }
  ASSERT_EQ(io_fclose(f), 0);
  std::string my_ptr, my_dat;
  ASSERT_TRUE(xttest::read_file(ptr, &my_ptr));
  ASSERT_TRUE(xttest::read_file(dat, &my_dat));
  for (const xtfix::ExpectedDocument& e : inst.db().documents) {
    SCOPED_TRACE(e.file_name);
    size_t r = e.store_index;
    bkz_8 mine = record(my_ptr, r), theirs = record(fix_ptr, r);
    for (int k = 0; k < XL_BKZ8_STREAMS; k++) {
      SCOPED_TRACE(k);
      EXPECT_EQ(mine.packed[k] == 0, theirs.packed[k] == 0);
      EXPECT_EQ(stream(my_ptr, my_dat, r, k), stream(fix_ptr, fix_dat, r, k));
    }
    EXPECT_EQ(mine.total, theirs.total);
  }
  // The time states of the dated text use the markers' labels.
  std::string states = stream(my_ptr, my_dat, inst.db().documents[1].store_index, 4);
  EXPECT_NE(states.find("EU-csatlakoz"), std::string::npos) << states;
}

// Every text as the engine shows it: its visible paragraphs, deciphered.
std::vector<std::vector<std::string>> engine_view(xtopen::Installed* inst) {
  std::vector<std::vector<std::string>> all;
  EXPECT_EQ(inst->start(), 0);
  for (const xtfix::ExpectedDocument& d : inst->db().documents) {
    std::vector<std::string> paras;
    int slot = xl_text_opendbase(1, const_cast<char*>(d.file_name.c_str()));
    EXPECT_GE(slot, 0) << d.file_name;
    liststru* l = slot >= 0 ? xl_list_rec(slot) : nullptr;
    if (l) {
      for (long k = 0; k < l->paracount; k++) paras.push_back(para_text(slot, k));
      xl_text_close(slot);
    }
    all.push_back(paras);
  }
  inst->stop();
  return all;
}

TEST_F(LocaldbStore, TheEngineShowsTheWrittenStoreAsTheFixtures) {
  const xtfix::ExpectedDatabase& e = inst.db();
  std::vector<std::vector<std::string>> before = engine_view(&inst);
  ASSERT_EQ(before.size(), e.documents.size());
  EXPECT_EQ(before[2], std::vector<std::string>{"Egyetlen sor"});

  // The database's own store rewritten by the writer.
  std::vector<std::string> plains;
  for (const xtfix::ExpectedDocument& d : e.documents) plains.push_back(plain_text(d.store_index));
  io_remove(e.data_file.c_str());
  ASSERT_EQ(xl_makedbase_txtbkgz_createptr(e.pointer_file.c_str(), 0), 0);
  IO_FILE* f = io_fopen(e.data_file.c_str(), "w+b", 0);
  ASSERT_NE(f, nullptr);
  for (size_t i = 0; i < e.documents.size(); i++) {
    bkz_8 rec;
    ASSERT_EQ(xl_makedbase_txtbkgz_adddat(plains[i].c_str(), nullptr, work.c_str(), &rec, f,
                                          valid_from(e.documents[i]), nullptr, nullptr,
                                          e.documents[i].store_index),
              0);
    ASSERT_EQ(xl_makedbase_txtbkgz_addptr(e.pointer_file.c_str(), &rec, e.documents[i].store_index), 0);
  }
  ASSERT_EQ(io_fclose(f), 0);
  EXPECT_EQ(engine_view(&inst), before);
}

// The whole store built from the title file by the driver: the engine shows
// every text as the fixture's store does, each text's progress reported.
TEST_F(LocaldbStore, WholeStoreBuiltFromTheTitleFile) {
  const xtfix::ExpectedDatabase& e = inst.db();
  std::vector<std::vector<std::string>> before = engine_view(&inst);
  std::string texts = work + "texts/";
  ASSERT_EQ(mkdir(texts.c_str(), 0755), 0);
  for (const xtfix::ExpectedDocument& d : e.documents) {
    std::string plain;
    ASSERT_TRUE(xttest::read_file(plain_text(d.store_index), &plain));
    ASSERT_TRUE(xttest::write_file(texts + d.file_name, plain));
  }
  io_remove(e.data_file.c_str());
  io_remove(e.pointer_file.c_str());
  static std::vector<long> seen;
  seen.clear();
  ASSERT_EQ(xl_makedbase_txtbkgz_build(e.title_file.c_str(), texts.c_str(), work.c_str(),
                                       e.pointer_file.c_str(), e.data_file.c_str(), nullptr,
                                       [](long line, long) {
                                         seen.push_back(line);
                                         return 0;
                                       }),
            0);
  EXPECT_EQ(seen.size(), e.documents.size());
  EXPECT_EQ(engine_view(&inst), before);
  // A text the title file names but that is not there.
  io_remove((texts + e.documents[0].file_name).c_str());
  EXPECT_EQ(xl_makedbase_txtbkgz_build(e.title_file.c_str(), texts.c_str(), work.c_str(),
                                       (work + "p.ptr").c_str(), (work + "p.dat").c_str(), nullptr,
                                       nullptr),
            -21);
}

// The file helpers of the builder: an append in blocks (a missing source
// leaves the target alone) and a line-by-line copy that keeps every line.
TEST_F(LocaldbStore, AppendAndLineCopy) {
  std::string a = work + "a.bin", b = work + "b.bin", c = work + "c.txt";
  std::string big(70001, '\0');
  for (size_t i = 0; i < big.size(); i++) big[i] = static_cast<char>(i * 7);
  ASSERT_TRUE(xttest::write_file(a, "eleje"));
  ASSERT_TRUE(xttest::write_file(b, big));
  EXPECT_EQ(xl_makedbase_fileappend(a.c_str(), b.c_str()), 0);
  EXPECT_EQ(xttest::file_text(a), "eleje" + big);
  EXPECT_EQ(xl_makedbase_fileappend(a.c_str(), (work + "nincs").c_str()), -21);
  EXPECT_EQ(xttest::file_text(a), "eleje" + big);
  const std::string text = "első sor\r\n" + std::string(70000, 'h') + "\nutolsó sor vég nélkül";
  ASSERT_TRUE(xttest::write_file(c, text));
  EXPECT_EQ(xl_makedbase_copytxt(c.c_str(), (work + "d.txt").c_str()), 0);
  EXPECT_EQ(xttest::file_text(work + "d.txt"), text);
  EXPECT_EQ(xl_makedbase_copytxt((work + "nincs").c_str(), (work + "e.txt").c_str()), -21);
}

TEST_F(LocaldbStore, VersionOfTheFirstLineAndUndatedText) {
  std::string text = work + "t.txt", dat = work + "d.dat", ver = work + "v.dat",
              ver2 = work + "v2.dat";
  ASSERT_TRUE(xttest::write_file(text, "@x7~@A1~Cím\r\nSor @2" "1000" "2000~ napokkal\r\nVége\r\n"));
  IO_FILE* f = io_fopen(dat.c_str(), "w+b", 0);
  bkz_8 rec;
  // From-day 0xFFF2: the "@2" days are not read, so every day stays open.
  ASSERT_EQ(xl_makedbase_txtbkgz_adddat(text.c_str(), "", work.c_str(), &rec, f, 0xFFF2,
                                        ver.c_str(), ver2.c_str(), 3),
            0);
  io_fclose(f);
  EXPECT_EQ(rec.offset, 0u);
  EXPECT_EQ(rec.packed[4], 0u) << "no time-state stream";
  uint32_t v = 0;
  EXPECT_EQ(xl_makedbase_version_getptr(ver.c_str(), &v, 3), 0);
  EXPECT_EQ(v, 7u);
  EXPECT_EQ(xl_makedbase_version_getptr(ver2.c_str(), &v, 3), 0);
  EXPECT_EQ(v, 7u);
  EXPECT_EQ(xl_makedbase_version_getptr(ver.c_str(), &v, 0), 0);
  EXPECT_EQ(v, 0u);
  EXPECT_EQ(xl_makedbase_version_getptr(ver.c_str(), &v, 4), -1) << "beyond the end";
  std::string d;
  ASSERT_TRUE(xttest::read_file(dat, &d));
  unsigned char b[XL_BKZ8_SIZE];
  xl_bkz8_encode(&rec, b);
  std::string ptr(reinterpret_cast<char*>(b), XL_BKZ8_SIZE);
  std::string paras = stream(ptr, d, 0, 1);
  ASSERT_EQ(u32(paras, 0), 3u);
  for (int k = 0; k < 3; k++) {
    EXPECT_EQ(u32(paras, 32 + 16 * k) & 0xFFFF, 0xFFF2u);
    EXPECT_EQ(u32(paras, 32 + 16 * k) >> 16, 0xFFF2u);
  }
}

TEST_F(LocaldbStore, IncludesAreScannedInTheIncludedText) {
  std::string text = work + "inc.txt", dat = work + "inc.dat", inc = work + "0103.INC";
  const std::string first = "Első beillesztés\r\n";
  ASSERT_TRUE(xttest::write_file(inc, first + "@A2~Beillesztett alcím@B jegyzet~\r\n"));
  char line[128];
  snprintf(line, sizeof line, "Előtte @j3,5,7,%zu~ elhagyva\r\n", first.size());
  ASSERT_TRUE(xttest::write_file(text, std::string("Sima sor\r\n") + line));
  IO_FILE* f = io_fopen(dat.c_str(), "w+b", 0);
  bkz_8 rec;
  ASSERT_EQ(xl_makedbase_txtbkgz_adddat(text.c_str(), work.c_str(), work.c_str(), &rec, f, 0xFFF2,
                                        nullptr, nullptr, 1),
            0);
  std::string d;
  io_fclose(f);
  ASSERT_TRUE(xttest::read_file(dat, &d));
  unsigned char b[XL_BKZ8_SIZE];
  xl_bkz8_encode(&rec, b);
  std::string ptr(reinterpret_cast<char*>(b), XL_BKZ8_SIZE);
  std::string paras = stream(ptr, d, 0, 1), heads = stream(ptr, d, 0, 2);
  ASSERT_EQ(u32(paras, 0), 2u);
  EXPECT_EQ(static_cast<unsigned char>(paras[32 + 16 + 12]), 0x04u | 0x10u) << "heading, footnote";
  EXPECT_EQ(u32(paras, 32 + 16 + 12) >> 16, 5u) << "the include's second number";
  EXPECT_EQ(u32(heads, 0), 1u);
  EXPECT_EQ(static_cast<unsigned char>(heads[32 + 14]), 2u);
  // Footnotes point into the stored line, which has none.
  EXPECT_EQ(u32(stream(ptr, d, 0, 3), 0), 0u);

  // A missing include file fails the text.
  ASSERT_TRUE(xttest::write_file(text, "@j4,1,1,0~\r\n"));
  f = io_fopen(dat.c_str(), "r+b", 0);
  EXPECT_EQ(xl_makedbase_txtbkgz_adddat(text.c_str(), work.c_str(), work.c_str(), &rec, f, 0xFFF2,
                                        nullptr, nullptr, 1),
            -1);
  io_fclose(f);
  EXPECT_EQ(xttest::file_text(dat), d);
}

// Cell widths come from the server's text: the largest a field can name
// must neither overflow the width sum nor fail the text.
TEST_F(LocaldbStore, HugeCellWidthsAreStored) {
  std::string text = work + "wide.txt", dat = work + "wide.dat";
  struct Case {
    const char* line;
  } cases[] = {{"@m2147483647,~cella\r\n"}, {"@v2000000000,~a@m2000000000,~b\r\n"},
               {"@L2147483647,~c@L2147483647,~d\r\n"}, {"@m-2147483648,~negatív\r\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_TRUE(xttest::write_file(text, std::string("Előtte\r\n") + c.line));
    IO_FILE* f = io_fopen(dat.c_str(), "w+b", 0);
    ASSERT_NE(f, nullptr);
    bkz_8 rec;
    EXPECT_EQ(xl_makedbase_txtbkgz_adddat(text.c_str(), nullptr, work.c_str(), &rec, f, 0xFFF2,
                                          nullptr, nullptr, 1),
              0);
    io_fclose(f);
    std::string d;
    ASSERT_TRUE(xttest::read_file(dat, &d));
    unsigned char b[XL_BKZ8_SIZE];
    xl_bkz8_encode(&rec, b);
    std::string ptr(reinterpret_cast<char*>(b), XL_BKZ8_SIZE);
    EXPECT_EQ(u32(stream(ptr, d, 0, 1), 0), 2u) << "both paragraphs stored";
  }
}

TEST_F(LocaldbStore, TooManyBoundaryDaysFailAndTheDataFileIsCutBack) {
  std::string text = work + "many.txt", dat = work + "many.dat";
  std::string t;
  char line[64];
  for (int k = 0; k < 200; k++) {
    snprintf(line, sizeof line, "@2%04x%04x~sor\r\n", 1000 + 2 * k, 1001 + 2 * k);
    t += line;
  }
  ASSERT_TRUE(xttest::write_file(text, t));
  ASSERT_TRUE(xttest::write_file(dat, "old bytes"));
  IO_FILE* f = io_fopen(dat.c_str(), "r+b", 0);
  bkz_8 rec;
  EXPECT_EQ(xl_makedbase_txtbkgz_adddat(text.c_str(), nullptr, work.c_str(), &rec, f, 1000,
                                        nullptr, nullptr, 1),
            -1);
  io_fclose(f);
  EXPECT_EQ(xttest::file_text(dat), "old bytes");
  // No table file is left in the work directory.
  for (const std::string& n : xttest::list_dir(work))
    EXPECT_EQ(n.find("$$$"), std::string::npos) << n;
}

// The title file with every title line's storage kind (its second field)
// set to `kind`; the header line stays.
std::string with_storage_kind(const std::string& title, int kind) {
  std::string out;
  size_t start = 0;
  for (int line = 0; start < title.size(); line++) {
    size_t end = title.find('\n', start);
    end = end == std::string::npos ? title.size() : end + 1;
    std::string l = title.substr(start, end - start);
    if (line > 0) {
      size_t a = l.find(' ', l.find_first_not_of(' '));
      size_t b = l.find(' ', a + 1);
      l = l.substr(0, a + 1) + std::to_string(kind) + l.substr(b);
    }
    out += l;
    start = end;
  }
  return out;
}

// The earlier store generation: every text appended as a block of its own
// and its record written in the 25-byte form (kind 9); then the same data
// file with the records in the 13-byte form (kind 10). The engine's text
// opener shows every text from both stores as from the kind-8 store.
TEST_F(LocaldbStore, EarlierGenerationOpensAsTheKindEightStore) {
  const xtfix::ExpectedDatabase& e = inst.db();
  std::vector<std::vector<std::string>> before = engine_view(&inst);
  ASSERT_EQ(before.size(), e.documents.size());
  std::vector<std::string> plains;
  for (const xtfix::ExpectedDocument& d : e.documents) plains.push_back(plain_text(d.store_index));
  const std::string title = xttest::file_text(e.title_file);
  io_remove(e.data_file.c_str());
  io_remove(e.pointer_file.c_str());

  IO_FILE* f = io_fopen(e.data_file.c_str(), "w+b", 0);
  ASSERT_NE(f, nullptr);
  std::vector<bkz_9> recs;
  for (size_t i = 0; i < e.documents.size(); i++) {
    bkz_9 rec;
    ASSERT_EQ(xl_makedbase_txtbk_adddat(plains[i].c_str(), work.c_str(), &rec, f), 0);
    EXPECT_EQ(rec.block.slot, XL_BKZ_SLOT_ALONE);
    EXPECT_EQ(rec.block.expanded, static_cast<uint32_t>(io_filesize(plains[i].c_str())));
    EXPECT_EQ(rec.table_expanded, static_cast<uint32_t>(XL_BKZ9_ENTRY));
    ASSERT_EQ(xl_makedbase_txtbk_addptr(e.pointer_file.c_str(), &rec, e.documents[i].store_index),
              0);
    recs.push_back(rec);
  }
  ASSERT_EQ(io_fclose(f), 0);
  ASSERT_TRUE(xttest::write_file(e.title_file, with_storage_kind(title, 9)));
  EXPECT_EQ(engine_view(&inst), before) << "kind 9";

  // The title lines grow by a digit: their records are written anew.
  ASSERT_EQ(xl_makedbase_txtbk_createptr13(e.pointer_file.c_str(), 0), 0);
  for (size_t i = 0; i < e.documents.size(); i++)
    ASSERT_EQ(xl_makedbase_txtbk_addptr13(e.pointer_file.c_str(), &recs[i],
                                          e.documents[i].store_index),
              0);
  ASSERT_TRUE(xttest::write_file(e.title_file, with_storage_kind(title, 10)));
  ASSERT_EQ(xl_makedbase_cimmutindex_lq(e.title_file.c_str(), e.record_file.c_str(),
                                        (e.dir + "01jogter.dat").c_str(), nullptr),
            0);
  EXPECT_EQ(engine_view(&inst), before) << "kind 10";
}

// The records of the earlier generation: the 25-byte and 13-byte forms at
// their index, zero records before them; a text of no bytes and a failed
// append leave the data file as it was.
TEST_F(LocaldbStore, EarlierGenerationRecordsAndFailures) {
  std::string ptr = work + "o.ptr", ptr13 = work + "o13.ptr", dat = work + "o.dat";
  ASSERT_EQ(xl_makedbase_txtbk_createptr13(ptr13.c_str(), 2), 0);
  EXPECT_EQ(io_filesize(ptr13.c_str()), 3 * XL_BKZ10_SIZE);
  EXPECT_EQ(xttest::file_text(ptr13), std::string(3 * XL_BKZ10_SIZE, '\0'));
  bkz_9 r = {{0x01020304u, 7, 9, 255}, 0x0A0B0C0Du, 11, 18};
  ASSERT_EQ(xl_makedbase_txtbk_addptr(ptr.c_str(), &r, 2), 0);
  ASSERT_EQ(xl_makedbase_txtbk_addptr13(ptr13.c_str(), &r, 4), 0);
  const std::string want25("\x04\x03\x02\x01\x07\0\0\0\x09\0\0\0"
                           "\x0D\x0C\x0B\x0A\x0B\0\0\0\x12\0\0\0\xFF",
                           XL_BKZ9_SIZE);
  EXPECT_EQ(xttest::file_text(ptr), std::string(2 * XL_BKZ9_SIZE, '\0') + want25);
  EXPECT_EQ(xttest::file_text(ptr13),
            std::string(4 * XL_BKZ10_SIZE, '\0') + want25.substr(0, 12) + "\xFF");
  EXPECT_EQ(xl_makedbase_txtbk_addptr(ptr.c_str(), &r, -1), -1);
  EXPECT_EQ(xl_makedbase_txtbk_createptr13(ptr13.c_str(), -1), -1);

  std::string empty = work + "ures.txt", text = work + "szoveg.txt";
  ASSERT_TRUE(xttest::write_file(empty, ""));
  ASSERT_TRUE(xttest::write_file(text, "Egy sor\r\n"));
  ASSERT_TRUE(xttest::write_file(dat, "old bytes"));
  IO_FILE* f = io_fopen(dat.c_str(), "r+b", 0);
  ASSERT_NE(f, nullptr);
  bkz_9 rec;
  EXPECT_EQ(xl_makedbase_txtbk_adddat(empty.c_str(), work.c_str(), &rec, f), -1);
  EXPECT_EQ(xl_makedbase_txtbk_adddat((work + "nincs.txt").c_str(), work.c_str(), &rec, f), -1);
  // A full disc: nothing of the text stays.
  io_fault_set(IO_OP_WRITE, -1, ENOSPC);
  EXPECT_EQ(xl_makedbase_txtbk_adddat(text.c_str(), work.c_str(), &rec, f), -1);
  io_fault_clear();
  EXPECT_EQ(rec.block.packed, 0u);
  io_fclose(f);  // its failed writes are its own
  EXPECT_EQ(xttest::file_text(dat), "old bytes");
  for (const std::string& n : xttest::list_dir(work))
    EXPECT_EQ(n.find("$$$"), std::string::npos) << n;
}

TEST_F(LocaldbStore, PointerRecordsAndVersionsAtTheirIndex) {
  std::string ptr = work + "p.ptr", ver = work + "p.ver";
  ASSERT_EQ(xl_makedbase_txtbkgz_createptr(ptr.c_str(), 2), 0);
  EXPECT_EQ(io_filesize(ptr.c_str()), 96);
  ASSERT_EQ(xl_makedbase_version_createptr(ver.c_str(), 2), 0);
  EXPECT_EQ(io_filesize(ver.c_str()), 12);
  bkz_8 r = {100, {1, 2, 3, 4, 0, 6}, 77};
  ASSERT_EQ(xl_makedbase_txtbkgz_addptr(ptr.c_str(), &r, 5), 0);
  EXPECT_EQ(io_filesize(ptr.c_str()), 6 * XL_BKZ8_SIZE) << "grown with zero records";
  bkz_8 back;
  ASSERT_EQ(xl_makedbase_txtbkgz_getptr(ptr.c_str(), &back, 5), 0);
  EXPECT_EQ(back.offset, 100u);
  EXPECT_EQ(back.packed[5], 6u);
  EXPECT_EQ(back.total, 77u);
  ASSERT_EQ(xl_makedbase_txtbkgz_getptr(ptr.c_str(), &back, 3), 0);
  EXPECT_EQ(back.offset, 0u);
  EXPECT_EQ(xl_makedbase_txtbkgz_getptr(ptr.c_str(), &back, 6), -1);
  EXPECT_EQ(xl_makedbase_version_addptr(nullptr, 5, 1), 0) << "no file given";
  EXPECT_EQ(xl_makedbase_version_addptr(ver.c_str(), 9, -1), -1);

  // A write that fails for good keeps the old file whole.
  std::string before = xttest::file_text(ptr);
  io_fault_set(IO_OP_WRITE, -1, ENOSPC);
  bkz_8 z = {1, {1, 1, 1, 1, 1, 1}, 1};
  EXPECT_EQ(xl_makedbase_txtbkgz_addptr(ptr.c_str(), &z, 1), -1);
  io_fault_clear();
  EXPECT_EQ(xttest::file_text(ptr), before);
  for (const std::string& n : xttest::list_dir(work)) EXPECT_EQ(n.back() == '~', false) << n;
}

}  // namespace
