// Tests of the title records and title lines: every one of the seven record
// layouts decodes to what the fixture writer stored, plain title lines and
// lines from 16-line DEFLATE blocks read back whole, records beyond the file
// and truncated files fail. Installations come from the fixture writer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/xl_io.h"
#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "engine/xl_records.h"
#include "engine/xl_state.h"
#include "tests/fixture/fixture.h"
#include "tests/support/open_env.h"

namespace {

const int kDocs = 37;  // three blocks of 16 lines, the last one short

struct TypedIndex {
  xtopen::Installed inst;
  std::vector<xtfix::ExpectedTitleRecord> recs;
  int dbase = -1;
  explicit TypedIndex(int type) : inst(install()) {
    if (!inst.ok()) return;
    xtfix::Database db = xtopen::laws_db(kDocs);
    db.type = type;
    std::string error;
    if (!xtfix::write_title_index(db, inst.db().dir, &recs, &error)) return;
    // The dates file's name follows the type too.
    xtenv::write_file(inst.db().dir + xtfix::dates_name(1, type),
                      xtfix::to_cwi2(db.date_text) + "\r\n");
    if (inst.start() != 0) return;
    dbase = xl_dbase_no2dt(1);
  }
  static xtfix::Installation install() {
    xtfix::Installation i;
    i.databases.push_back(xtopen::laws_db(kDocs));
    return i;
  }
  std::string record_file(int type) const {
    return inst.db().dir + xtfix::title_record_name(1, type);
  }
};

class TitleLayouts : public ::testing::TestWithParam<int> {};

TEST_P(TitleLayouts, RecordsDecodeToTheWrittenFields) {
  const int type = GetParam();
  TypedIndex ix(type);
  ASSERT_GE(ix.dbase, 0) << ix.inst.error();
  ASSERT_EQ(xl_dbase_type(ix.dbase), type);
  IO_FILE* f = io_fopen(ix.record_file(type).c_str(), "rb", 0);
  ASSERT_NE(f, nullptr);
  for (int i = 0; i < kDocs; i++) {
    SCOPED_TRACE(i);
    const xtfix::ExpectedTitleRecord& e = ix.recs[static_cast<size_t>(i)];
    xlststru r;
    ASSERT_EQ(xl_cimmut_data(-1, f, i, ix.dbase, &r), 0);
    EXPECT_EQ(r.year, e.year);
    EXPECT_EQ(r.number, e.number);
    EXPECT_EQ(r.kind, e.kind);
    EXPECT_EQ(r.offset, e.offset);
    EXPECT_EQ(r.length, e.length);
    EXPECT_EQ(r.issuercode, e.issuer_code);
    EXPECT_EQ(r.issuerletter, e.issuer_letter);
    EXPECT_EQ(r.ordinal, e.ordinal);
    EXPECT_EQ(r.pubno, e.pub_number);
    EXPECT_EQ(r.issuerrow, e.issuer_row);
    EXPECT_EQ(r.fileno, e.file_no);
    EXPECT_EQ(r.lineno, e.line_no);
  }
  xlststru r;
  EXPECT_EQ(xl_cimmut_data(-1, f, kDocs, ix.dbase, &r), -1);
  EXPECT_EQ(xl_cimmut_data(-1, f, -1, ix.dbase, &r), -1);
  io_fclose(f);
}

TEST_P(TitleLayouts, TitleIndexListShowsEveryLine) {
  const int type = GetParam();
  TypedIndex ix(type);
  ASSERT_GE(ix.dbase, 0) << ix.inst.error();
  int slot = xl_cimmut_open(ix.dbase, 0);
  ASSERT_GE(slot, 0);
  liststru* l = xl_list_rec(slot);
  EXPECT_EQ(l->kind, XL_LIST_CIMMUT);
  EXPECT_EQ(l->cimmutcount, kDocs);
  EXPECT_EQ(l->visiblecount, kDocs);
  // Forwards, then backwards (the block cache is reread from its start).
  std::vector<int> order;
  for (int i = 0; i < kDocs; i++) order.push_back(i);
  for (int i = kDocs - 1; i >= 0; i--) order.push_back(i);
  for (int i : order) {
    SCOPED_TRACE(i);
    const char* line = xl_cimmut_para(slot, i);
    ASSERT_NE(line, nullptr);
    std::string want = ix.recs[static_cast<size_t>(i)].line;
    if (type > 73) want += "\r\n";  // lines of a block keep their line end
    EXPECT_EQ(std::string(line), want);
  }
  EXPECT_EQ(xl_cimmut_para(slot, kDocs), nullptr);
  EXPECT_EQ(xl_list_close(slot), 0);
}

INSTANTIATE_TEST_SUITE_P(AllLayouts, TitleLayouts,
                         ::testing::Values(16, 17, 18, 27, 28, 42, 43, 73, 74, 103, 104, 108,
                                           109, 134, 135, 160));

// Reading the lines of a compressed index in order expands each block once;
// a jump back inside a block rereads the cache from its start.
TEST(TitleBlocks, OneExpansionPerBlockAndRereadsBackwards) {
  TypedIndex ix(80);
  ASSERT_GE(ix.dbase, 0) << ix.inst.error();
  int slot = xl_cimmut_open(ix.dbase, 0);
  ASSERT_GE(slot, 0);
  ASSERT_NE(xl_cimmut_para(slot, 0), nullptr);
  EXPECT_EQ(xl_cimcache_org, 0);
  for (int i = 1; i < 16; i++) {
    ASSERT_NE(xl_cimmut_para(slot, i), nullptr);
    EXPECT_EQ(xl_cimcache_org, 0);
    EXPECT_EQ(xl_cimcache_pos, i);
  }
  ASSERT_NE(xl_cimmut_para(slot, 16), nullptr);
  EXPECT_EQ(xl_cimcache_org, 16);
  // Line 20 after line 24: the same block, read again from its start.
  ASSERT_NE(xl_cimmut_para(slot, 24), nullptr);
  xl_list_clearbuffers(slot);  // forget the cached line texts, keep the block
  xl_cimcache_org = 16;
  xl_cimcache_file = 1;
  xl_cimcache_pos = 24;
  const char* l20 = xl_cimmut_para(slot, 20);
  ASSERT_NE(l20, nullptr);
  EXPECT_EQ(std::string(l20), ix.recs[20].line + "\r\n");
  EXPECT_EQ(xl_cimcache_pos, 20);
  xl_list_close(slot);
}

// The short last block must not hand out lines a longer block left behind.
TEST(TitleBlocks, LineBeyondTheLastBlockFails) {
  TypedIndex ix(90);
  ASSERT_GE(ix.dbase, 0) << ix.inst.error();
  int slot = xl_cimmut_open(ix.dbase, 0);
  ASSERT_GE(slot, 0);
  ASSERT_NE(xl_cimmut_para(slot, 15), nullptr);  // fills the cache with 16 lines
  xlststru r;
  ASSERT_EQ(xl_cimmut_data(-1, xl_f_xlst, 36, ix.dbase, &r), 0);
  // Line 40 would be line 8 of the last block, which holds 5 lines.
  EXPECT_EQ(xl_get_cimmut_para(r.offset, r.length, 1, 40, 90, xl_f_cimtext1, xl_f_cimtext2,
                               xl_f_cimcache),
            -1);
  EXPECT_EQ(xl_parapos, -1);
  xl_list_close(slot);
}

struct Damage {
  const char* name;
  int type;
  bool records;  // damage the record file (else the title text)
  long keep;     // bytes kept (negative: counted from the end)
};

class TitleDamage : public ::testing::TestWithParam<Damage> {};

// A truncated record file loses its last records; a truncated title text
// fails the lines (or blocks) it no longer holds, never reads past them.
TEST_P(TitleDamage, TruncatedFilesFailTheLostTitles) {
  const Damage d = GetParam();
  TypedIndex ix(d.type);
  ASSERT_GE(ix.dbase, 0) << ix.inst.error();
  std::string path = d.records ? ix.record_file(d.type) : ix.inst.db().title_file;
  std::string bytes = xtopen::slurp(path);
  long keep = d.keep < 0 ? static_cast<long>(bytes.size()) + d.keep : d.keep;
  xtenv::write_file(path, bytes.substr(0, static_cast<size_t>(keep)));
  int slot = xl_cimmut_open(ix.dbase, 0);
  ASSERT_GE(slot, 0);
  long shown = xl_list_rec(slot)->cimmutcount;
  int good = 0, bad = 0;
  for (int i = 0; i < kDocs; i++) {
    const char* line = xl_cimmut_para(slot, i);
    if (!line) {
      bad++;
      continue;
    }
    std::string want = ix.recs[static_cast<size_t>(i)].line;
    if (d.type > 73) want += "\r\n";
    EXPECT_EQ(std::string(line), want) << i;
    good++;
  }
  EXPECT_GT(bad, 0);
  EXPECT_GT(good, 0);
  if (d.records) {
    EXPECT_LT(shown, kDocs);
  }
  xl_list_close(slot);
}

INSTANTIATE_TEST_SUITE_P(
    Truncated, TitleDamage,
    ::testing::Values(Damage{"records13", 60, true, -20}, Damage{"records22", 16, true, -30},
                      Damage{"records20", 140, true, -45}, Damage{"plainText", 60, false, -200},
                      Damage{"blockText", 80, false, -10}, Damage{"blockText135", 140, false, -30}),
    [](const ::testing::TestParamInfo<Damage>& i) { return std::string(i.param.name); });

}  // namespace
