// Tests of the search dispatcher: the engine chosen for each database type,
// the condition string of the newer indexes, the selection array, the
// polling hook, the renumbering table in both widths, the index-file tests,
// the older dictionaries' record size, the weighted hit page, and real
// searches on a fixture database with a third-generation word index (hits
// marked as title flags, areas of the full text, renumbered and online
// databases, keyword narrowing). Files come from the fixture writer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_io.h"
#include "search/xl_hitmatch.h"
#include "search/xl_phrase.h"
#include "engine/xl_catalog.h"
#include "engine/xl_fnames.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "search/xl_index.h"
#include "tests/fixture/fixture_centre.h"
#include "tests/fixture/fixture_words.h"
#include "tests/support/files.h"
#include "tests/support/open_env.h"

namespace {

// The browser the weighted page is handed to: remembered here.
std::string g_browsed;
// Installed for the fixture's lifetime: the engine's services with the browser
// call recorded.
struct BrowserRecorder : XlHeadlessServices {
  ScopedService<XlAppServices> use{xl_app_services, *this};
  // A null target is recorded as an empty string, because building a std::string from a null
  // pointer is undefined. The 0 is what the page writer sees as the browser call's result.
  int start_browser(const char* target, const char*) override {
    g_browsed = target ? target : "";
    return 0;
  }
};

using xtfix::IndexWord;
using xtfix::WordOcc;

// The types sit on both sides of each switch: 11/12, 25/26, 40/41, 73/74 and 108/109. An online
// database gets the renumbered engine even at type 5 or 50, and seindex 1 overrides both type and
// online. A seindex of -1, the failure value of xl_dbase_isSEindex, does not count as a newer
// index, so type 60 stays with XL_IX_GEN3.
TEST(DispatchEngine, ChoiceByTypeOnlineAndNewerIndex) {
  struct Case {
    int type, online, seindex, engine;
  } cases[] = {
      {1, 0, 0, XL_IX_PHRASE},       {11, 0, 0, XL_IX_PHRASE},     {12, 0, 0, XL_IX_GEN1},
      {25, 0, 0, XL_IX_GEN1},        {26, 0, 0, XL_IX_GEN2},       {40, 0, 0, XL_IX_GEN2},
      {41, 0, 0, XL_IX_GEN3},        {73, 0, 0, XL_IX_GEN3},       {74, 0, 0, XL_IX_GEN34AREA},
      {108, 0, 0, XL_IX_GEN34AREA},  {109, 0, 0, XL_IX_RENUMBERED}, {50, 1, 0, XL_IX_RENUMBERED},
      {5, 1, 0, XL_IX_RENUMBERED},   {11, 0, 1, XL_IX_RATED},      {60, 1, 1, XL_IX_RATED},
      {160, 0, 1, XL_IX_RATED},      {160, 0, 0, XL_IX_RENUMBERED}, {60, 0, -1, XL_IX_GEN3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(xl_index_engine(c.type, c.online, c.seindex), c.engine)
        << "type " << c.type << " online " << c.online << " se " << c.seindex;
}

// The condition has three parts split by bars: the lower-cased query, "text" with its options, and
// the date range. Mode 2 passes the caller's distance, mode 1 gives dist:1,keeporder, mode 3
// quotes the query and gives dist:-10, mode 4 gives dist:-1, and mode 9 adds no distance. Area 1
// names X001 and X002, area 2 only X001.
TEST(DispatchCondition, QueryTemplateOptionsAndTimer) {
  // Special day values: kNone as the start gives 19450101, while kNoEnd, kOpen and a plain 0 as
  // the end all give 99991231.
  const unsigned kNone = 0xFFF0, kNoEnd = 0xFFF1, kOpen = 0xFFF2;
  unsigned d2003 = xtfix::day(2003, 1, 1), d2010 = xtfix::day(2010, 6, 30);
  // Signs turn into blanks in the 07teljes rows but stay in the 07tszo and 07kerhiv rows. Dates
  // are dropped for 00000000-99991231 at type 151 with number 3 or 58; type 150 with 58, or type
  // 151 with 7, keeps them. One query literal is split after \x00a7 because the following "e"
  // would otherwise be read as part of the hex escape.
  struct Case {
    const wchar_t* query;
    const char* name;
    int mode, distance, area;
    unsigned from, to;
    int type, number;
    const wchar_t* want;
  } cases[] = {
      {L"Adó Törvény", "07teljes", 2, 5, 0, d2003, 0, 60, 7, L"adó törvény|text,dist:5|20030101-99991231"},
      {L"a.b:c-d\x00a7" L"e!f#g%h&i(j)k;l@m[n]o", "07teljes", 1, 0, 0, kNone, kOpen, 60, 7,
       L"a b c d e f g h i j k l m n o|text,dist:1,keeporder|19450101-99991231"},
      {L"Ptk. 5:1", "07tszo", 3, 0, 0, kNone, kNoEnd, 60, 7, L"'ptk. 5:1'|text,dist:-10|19450101-99991231"},
      {L"A-1.B", "07kerhiv", 4, 0, 0, d2003, d2010, 60, 7, L"a-1.b|text,dist:-1|20030101-20100630"},
      {L"x", "07teljes", 9, 0, 1, d2003, 0, 60, 7, L"x|text,area:X001,area:X002|20030101-99991231"},
      {L"x", "07teljes", 2, 3, 2, d2003, 0, 60, 7, L"x|text,dist:3,area:X001|20030101-99991231"},
      {L"x", "03teljes", 4, 0, 0, d2003, d2010, 151, 3, L"x|text,dist:-1|00000000-99991231"},
      {L"x", "58teljes", 4, 0, 0, d2003, d2010, 151, 58, L"x|text,dist:-1|00000000-99991231"},
      {L"x", "58teljes", 4, 0, 0, d2003, d2010, 150, 58, L"x|text,dist:-1|20030101-20100630"},
      {L"x", "07teljes", 4, 0, 0, d2003, d2010, 151, 7, L"x|text,dist:-1|20030101-20100630"},
  };
  for (const Case& c : cases) {
    // The function takes a writable query, and the table holds literals that must not be written
    // to, so each case works on its own copy.
    wchar_t query[256], out[256];
    wcsncpy(query, c.query, 255);
    // wcsncpy leaves no terminator when the source fills the whole count, so the last element is
    // set by hand.
    query[255] = 0;
    ASSERT_EQ(xl_index_condition(query, c.name, c.mode, c.distance, c.area, c.from, c.to, c.type, c.number,
                                 out, 256),
              0);
    EXPECT_STREQ(out, c.want) << c.name;
  }
  // A query that does not fit the condition buffer is refused, not cut.
  std::wstring longq(300, L'a');
  // 300 letters cannot fit the 256-element output. The vector provides writable storage and needs
  // its terminator added, since the copied range leaves it out.
  std::vector<wchar_t> q(longq.begin(), longq.end());
  q.push_back(0);
  wchar_t out[256];
  EXPECT_EQ(xl_index_condition(q.data(), "07teljes", 4, 0, 0, 0, 0, 60, 7, out, 256), -1);
}

TEST(DispatchSelection, OpenSetGetAndBounds) {
  // The selection array is global, so it is closed first to start from the state without an array,
  // whatever ran before. In that state a read gives 255 and a write gives -1.
  xl_selearr_close();
  EXPECT_EQ(xl_selearr_get(0), 255);
  EXPECT_EQ(xl_selearr_set(0, 1), -1);
  ASSERT_EQ(xl_selearr_open(4), 0);
  struct Case {
    long title;
    int flag, set, get;
  } cases[] = {{0, 1, 0, 1}, {0, 8, 0, 9}, {3, 2, 0, 2}, {4, 1, -1, 0}, {-1, 1, -1, 0}, {2, 0, 0, 0}};
  // The cases run in order on one array: title 0 gets 1 and then 8, and reads back 9, because
  // flags are ORed together. Titles 4 and -1 lie outside the four entries, so setting them fails
  // with -1 and reading them gives 0, not the 255 that means no array.
  for (const Case& c : cases) {
    EXPECT_EQ(xl_selearr_set(c.title, c.flag), c.set) << c.title;
    EXPECT_EQ(xl_selearr_get(c.title), c.get) << c.title;
  }
  ASSERT_EQ(xl_selearr_open(2), 0);  // a new array starts clear
  EXPECT_EQ(xl_selearr_get(0), 0);
  // A refused size still drops the array that was open before: the next read gives 255 again, not
  // 0.
  EXPECT_EQ(xl_selearr_open(0), -1);
  EXPECT_EQ(xl_selearr_get(0), 255);
  xl_selearr_close();
}

// Services that count the progress steps and answer the abort poll.
struct PollServices : XlHeadlessServices {
  int waits = 0, polls = 0, abort = 0;
  int xl_waitfv(int, int, int) override {
    waits++;
    return 0;
  }
  int xl_breakfv() override {
    polls++;
    return abort;
  }
};

// Megszakitas works only on every 4097th call. The progress step runs if indexwaitfv is set and
// the abort poll if indexbreakfv is set; the result is nonzero only when the poll ran and answered
// abort. With {1, 0, 1} the service would abort, but nobody asks it, so the result is 0.
TEST(DispatchPolling, CallbacksOnceEvery4097Calls) {
  struct Case {
    int wait, brk, abort;
    int result, waits, polls;
  } cases[] = {{1, 1, 1, 1, 1, 1}, {1, 1, 0, 0, 1, 1}, {0, 1, 1, 1, 0, 1}, {1, 0, 1, 0, 1, 0}, {0, 0, 1, 0, 0, 0}};
  for (const Case& c : cases) {
    PollServices s;
    s.abort = c.abort;
    ScopedService<XlAppServices> use(xl_app_services, s);
    indexwaitfv = c.wait;
    indexbreakfv = c.brk;
    // The counter is global; without this reset a leftover value would make the callbacks fire
    // before the 4096 quiet calls are over.
    Megszakitas_count = 0;
    int nonzero = 0;
    for (int i = 0; i < 4096; i++) nonzero += Megszakitas() != 0;
    EXPECT_EQ(nonzero, 0);
    EXPECT_EQ(s.waits + s.polls, 0);
    // This is call 4097, the one that reaches the callbacks. Afterwards the counter is back at 0,
    // so the next round is just as long.
    EXPECT_EQ(Megszakitas() != 0, c.result != 0);
    EXPECT_EQ(s.waits, c.waits);
    EXPECT_EQ(s.polls, c.polls);
    EXPECT_EQ(Megszakitas_count, 0);
  }
  // Both switches are global and are turned off again so that later tests do not poll.
  indexwaitfv = indexbreakfv = 0;
}

// The record size stands in the byte after the eight-byte magic. The 64 case fills the next seven
// bytes with 'x' and still gives 64, so they do not take part in the size. A wrong magic, a
// nine-byte file or no file at all gives the default of 40, and the call still returns 0.
TEST(DispatchRecordSize, HeaderOfTheOlderIndex) {
  xttest::TempDir tmp;
  // The length is given because the magic ends in a zero byte, which a plain C string constructor
  // would drop.
  std::string logo("TavoRIN\0", 8);
  struct Case {
    const char* what;
    std::string bytes;
    bool write;
    int want;
  } cases[] = {
      {"magic and size 32", logo + std::string("\x20", 1) + std::string(7, '\0'), true, 32},
      {"magic and size 64", logo + std::string("\x40", 1) + std::string(7, 'x'), true, 64},
      {"other magic", std::string("TavoRAN\0", 8) + std::string(8, '\x20'), true, 40},
      {"short file", logo + "\x20", true, 40},
      {"missing file", "", false, 40},
  };
  for (const Case& c : cases) {
    // The file of the previous case is removed so that the missing-file case really finds none.
    std::remove((tmp / "01teljes.idx").c_str());
    if (c.write) xtenv::write_file(tmp / "01teljes.idx", c.bytes);
    // Both outputs start with values that no case expects, which shows that the call sets the size
    // and the global pindexrecord every time.
    int size = -5;
    pindexrecord = 7;
    EXPECT_EQ(xl_lumi_names(tmp.slashed().c_str(), "01teljes", &size), 0);
    EXPECT_EQ(size, c.want) << c.what;
    EXPECT_EQ(pindexrecord, c.want) << c.what;
  }
}

TEST(DispatchRateItems, OrderByScoreThenTitle) {
  std::vector<xl_rateitem> items = {{5, 3}, {9, 7}, {5, 1}, {200, 9}, {9, 2}};
  // qsort does not keep the order of equal elements, so the comparison itself must settle ties by
  // title: the two items scored 9 come out as 2, 7 and the two scored 5 as 1, 3.
  qsort(items.data(), items.size(), sizeof(xl_rateitem), compare_rateitem);
  std::vector<int> titles;
  for (auto& i : items) titles.push_back(i.title);
  EXPECT_EQ(titles, (std::vector<int>{9, 2, 7, 1, 3}));
}

// ---- Searches on a fixture database ----

WordOcc at(std::uint32_t doc, std::uint32_t unit, std::uint32_t pos, bool sub = false) {
  WordOcc o;
  o.doc = doc;
  o.unit = unit;
  o.pos = pos;
  o.subtitle = sub;
  return o;
}

// Word index 01teljes: "adó" in documents 0, 2 (subtitle) and 5; "törvény"
// in 1 and 2 right after "adó"; "szerződés" in 3 (subtitle).
xtfix::WordIndex34 full_index() {
  xtfix::WordIndex34 ix;
  ix.words.push_back({xtfix::to_cwi2("adó"), {at(0, 0, 1), at(2, 1, 0, true), at(5, 0, 4)}});
  // In document 2 this word stands in unit 1 at position 1, directly after "adó" at position 0, so
  // that document alone can satisfy a two-word or an adjacency search.
  ix.words.push_back({xtfix::to_cwi2("törvény"), {at(1, 0, 0), at(2, 1, 1, true)}});
  ix.words.push_back({xtfix::to_cwi2("szerződés"), {at(3, 0, 0, true)}});
  return ix;
}

// Fixture with one installed database of six titles, its word index on disk and its title list
// open. The tests change the live database record to steer the engine choice, open the selection
// array themselves, and read the hits back from it.
class DispatchSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    xtfix::Installation inst;
    inst.databases.push_back(xtopen::laws_db(6));
    in_.reset(new xtopen::Installed(inst));
    ASSERT_TRUE(in_->ok()) << in_->error();
    std::string err;
    // The index goes into the database's directory, which exists only once the installation has
    // been built; the engine is started after that.
    ASSERT_TRUE(xtfix::write_words34(full_index(), in_->db().dir, "01teljes", &err)) << err;
    ASSERT_EQ(in_->start(), 0);
    dbase_ = xl_dbase_no2dt(1);
    list_ = xl_cimmut_open(dbase_, 0);
    ASSERT_GE(list_, 0);
    lines_ = xl_list_rec(list_)->cimmutcount;
    ASSERT_EQ(lines_, 6);
  }
  void TearDown() override {
    xl_selearr_close();
    in_.reset();
  }
  // Searches and returns the flagged titles (or the failure code alone).
  std::vector<long> search(const char* name, const wchar_t* query, int mode, int flag = 1,
                           int* result = nullptr, int part = 1) {
    // Name and query are passed as writable arrays, so local copies protect the literals given by
    // the callers.
    wchar_t q[256];
    wcsncpy(q, query, 255);
    q[255] = 0;
    char n[32];
    snprintf(n, sizeof n, "%s", name);
    int r = xl_index(list_, part, 0xFFF0, 0, n, q, mode, 2, 0, flag, 0, lines_, 6, 0, 0, nullptr);
    if (result) *result = r;
    std::vector<long> titles;
    // The loop runs one past the last title, which fits the usual array of lines_ + 1 entries.
    // Without an array every read gives 255, so all titles would seem flagged; a caller testing
    // that state must look only at the result code.
    for (long t = 0; t <= lines_; t++)
      if (xl_selearr_get(t) & flag) titles.push_back(t);
    return titles;
  }
  // This is the engine's own record, not a copy, so a change to type, online or upg affects the
  // next search.
  dbasestru* rec() { return dbaset[dbase_]; }
  void write_renumbering(const std::vector<long>& entries, int part = 1) {
    char name[64];
    xl_dbase_cserename(dbase_, part, name);
    // The entry width follows the record's current type, so a test must set the type before it
    // writes the table.
    xtenv::write_file(in_->db().dir + name, xtfix::renumbering_bytes(entries, rec()->type));
  }

  std::unique_ptr<xtopen::Installed> in_;
  int dbase_ = -1, list_ = -1;
  long lines_ = 0;
};

TEST_F(DispatchSearch, WordsFoundMarkTheirTitles) {
  struct Case {
    const char* what;
    const char* name;
    const wchar_t* query;
    int mode, type;
    int result;
    std::vector<long> titles;
  } cases[] = {
      {"one word", "01teljes", L"Adó", 4, 60, 3, {0, 2, 5}},
      {"two words, same document", "01teljes", L"adó törvény", 4, 60, 1, {2}},
      {"adjacent in order", "01teljes", L"adó törvény", 1, 60, 1, {2}},
      {"prefix", "01teljes", L"szerz*", 4, 60, 1, {3}},
      {"missing word", "01teljes", L"rendelet", 4, 60, 0, {}},
      {"subtitles as area of the full text", "01alcim", L"adó", 4, 80, 1, {2}},
      {"subtitles with a word only in the text", "01alcim", L"adó törvény", 4, 80, 1, {2}},
      {"name kept below type 74 (no 01alcim files)", "01alcim", L"adó", 4, 60, -13, {}},
  };
  // At type 80 the name 01alcim is answered from the 01teljes files, restricted to subtitles:
  // "adó" occurs in 0, 2 and 5, but only document 2 has it in a subtitle. At type 60 the name is
  // looked up as it stands, and its absent files give -13.
  for (const Case& c : cases) {
    rec()->type = c.type;
    // Opening a new array clears the marks of the previous case.
    ASSERT_EQ(xl_selearr_open(lines_ + 1), 0);
    int r = 0;
    std::vector<long> got = search(c.name, c.query, c.mode, 1, &r);
    EXPECT_EQ(r, c.result) << c.what;
    EXPECT_EQ(got, c.titles) << c.what;
  }
}

TEST_F(DispatchSearch, FlagsOfSeveralSearchesCombine) {
  ASSERT_EQ(xl_selearr_open(lines_ + 1), 0);
  search("01teljes", L"adó", 4, 1);
  search("01teljes", L"törvény", 4, 8);
  std::vector<int> bytes;
  for (long t = 0; t < lines_; t++) bytes.push_back(xl_selearr_get(t));
  // The array is opened once for both searches: titles 0 and 5 hold only "adó" (1), title 1 only
  // "törvény" (8), and title 2 both (1 | 8 = 9).
  EXPECT_EQ(bytes, (std::vector<int>{1, 8, 9, 0, 0, 1}));
}

TEST_F(DispatchSearch, WithoutSelectionArrayTheMarkingFails) {
  xl_selearr_close();
  int r = 0;
  search("01teljes", L"adó", 4, 1, &r);
  // Only the code is checked here, as the returned titles mean nothing without an array.
  EXPECT_EQ(r, -22);
  ASSERT_EQ(xl_selearr_open(3), 0);  // title 5 lies outside
  search("01teljes", L"adó", 4, 1, &r);
  EXPECT_EQ(r, -22);
}

// The table is indexed by document and holds the title. "adó" is in documents 0, 2 and 5, so {4,
// 0xFFFF, -1, 3, 2, 1} gives title 4, no title, and title 1: two hits. With only {4, 5} in the
// file, documents 2 and 5 have no entry and drop out. Without the update flag or without the file,
// document numbers serve as titles.
TEST_F(DispatchSearch, RenumberedAndOnlineDatabases) {
  struct Case {
    const char* what;
    int type, online, upg;
    bool file;
    std::vector<long> table;
    std::vector<long> titles;
    int result;
  } cases[] = {
      {"16-bit table", 110, 0, 1, true, {4, 0xFFFF, -1, 3, 2, 1}, {1, 4}, 2},
      {"32-bit table", 130, 0, 1, true, {3, 0, -1, 2, 2, 0}, {0, 3}, 2},
      {"short file: later documents have no title", 110, 0, 1, true, {4, 5}, {4}, 1},
      {"online type 50", 50, 1, 1, true, {1, 1, 0xFFFF, 0, 0, 2}, {1, 2}, 2},
      {"no update flag: no table", 110, 0, 0, true, {4, 4, 4, 4, 4, 4}, {0, 2, 5}, 3},
      {"missing file: document numbers", 110, 0, 1, false, {}, {0, 2, 5}, 3},
  };
  for (const Case& c : cases) {
    rec()->type = c.type;
    rec()->online = c.online;
    rec()->upg = c.upg;
    char name[64];
    xl_dbase_cserename(dbase_, 1, name);
    // A table left by the previous case would otherwise be picked up by the missing-file case.
    std::remove((in_->db().dir + name).c_str());
    if (c.file) write_renumbering(c.table);
    ASSERT_EQ(xl_selearr_open(lines_ + 1), 0);
    int r = 0;
    std::vector<long> got = search("01teljes", L"adó", 4, 1, &r);
    EXPECT_EQ(r, c.result) << c.what;
    EXPECT_EQ(got, c.titles) << c.what;
    EXPECT_EQ(xl_index_cserebere(list_, 3), 3) << c.what << ": the table is freed after the search";
  }
  rec()->online = 0;
  rec()->upg = 0;
}

TEST_F(DispatchSearch, RenumberingTableLookups) {
  rec()->type = 110;
  write_renumbering({2, 0xFFFF, 0});
  EXPECT_EQ(xl_index_cserebere(list_, 7), 7);  // no table: the document itself
  ASSERT_EQ(xl_index_csereinit(list_, 1, 5), 0);
  EXPECT_EQ(xl_index_csereinit(list_, 1, 5), -1);  // one table at a time
  struct Case {
    long doc, title;
  } cases[] = {{0, 2}, {1, -1}, {2, 0}, {3, -1}, {4, -1}, {5, -1}, {-1, -1}};
  // The file holds three entries: 0xFFFF reads back as -1, and so do documents past the end of the
  // file and negative ones.
  for (const Case& c : cases) EXPECT_EQ(xl_index_cserebere(list_, c.doc), c.title) << c.doc;
  EXPECT_EQ(xl_index_csereclose(), 0);
  // Once closed, a lookup returns the document number unchanged again, where the table had given
  // -1 for document 1.
  EXPECT_EQ(xl_index_cserebere(list_, 1), 1);
  EXPECT_EQ(xl_index_csereinit(99, 1, 5), -1);
}

TEST_F(DispatchSearch, IndexFileTests) {
  const std::string dir = in_->db().dir;
  struct Case {
    const char* what;
    bool idx, xidx;
    int isindex, isse;
  } cases[] = {{"neither", false, false, 0, 0}, {"old", true, false, 1, 0}, {"newer", false, true, 2, 1},
               {"both", true, true, 1, 1}};
  for (const Case& c : cases) {
    std::remove((dir + "01teljes.idx").c_str());
    std::remove((dir + "01teljes.xidx").c_str());
    if (c.idx) xtenv::write_file(dir + "01teljes.idx", "x");
    if (c.xidx) xtenv::write_file(dir + "01teljes.xidx", "x");
    EXPECT_EQ(xl_dbase_isindex(list_), c.isindex) << c.what;
    EXPECT_EQ(xl_dbase_isSEindex(dbase_, 1), c.isse) << c.what;
  }
  EXPECT_EQ(xl_dbase_isindex(-3), -1);
  EXPECT_EQ(xl_dbase_isSEindex(-3, 1), -1);
  // The second part's newer index lies in the title-index directory.
  rec()->upgno = 21;
  xtenv::write_file(dir + "21teljes.xidx", "x");
  EXPECT_EQ(xl_dbase_isSEindex(dbase_, 2), 1);
}

// The call clears the bytes of documents that do not match and returns 0 on success, not a hit
// count. Kind 0 keeps documents 0, 1 and 4 for "adó"; the phrase of kind 1 keeps only document 1,
// where "illeték" follows at position 1 of the same unit.
TEST_F(DispatchSearch, KeywordNarrowingAndsTheCallersBytes) {
  xtfix::WordIndex34 kw;
  kw.words.push_back({xtfix::to_cwi2("adó"), {at(0, 0, 0), at(1, 0, 0), at(4, 2, 3)}});
  kw.words.push_back({xtfix::to_cwi2("illeték"), {at(1, 0, 1)}});
  std::string err;
  ASSERT_TRUE(xtfix::write_words34(kw, in_->db().dir, "01mutato", &err)) << err;
  struct Case {
    const char* what;
    int type;
    const wchar_t* query;
    int kind, result;
    std::vector<int> want;
  } cases[] = {
      {"one keyword", 60, L"adó", 0, 0, {1, 1, 0, 0, 1, 0}},
      {"keyword phrase at its unit's start", 60, L"adó illeték", 1, 0, {0, 1, 0, 0, 0, 0}},
      {"types up to 40 leave the bytes", 40, L"adó", 0, 0, {1, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    rec()->type = c.type;
    // All bytes start at 1, so whatever is still 1 afterwards is a match, or was left alone as at
    // type 40.
    unsigned char bytes[6] = {1, 1, 1, 1, 1, 1};
    wchar_t q[64];
    wcsncpy(q, c.query, 63);
    q[63] = 0;
    EXPECT_EQ(xl_tszo_index(list_, q, bytes, 6, c.kind), c.result) << c.what;
    EXPECT_EQ(std::vector<int>(bytes, bytes + 6), c.want) << c.what;
  }
  unsigned char b[1] = {1};
  wchar_t q[] = L"adó";
  EXPECT_EQ(xl_tszo_index(-1, q, b, 1, 0), -1);
}

TEST_F(DispatchSearch, WeightedPageListsScoresInOrder) {
  // The recorder must be in place before the page is generated, because the generator itself hands
  // the finished file to the browser service.
  BrowserRecorder browser;
  g_browsed.clear();
  // Titles with score 0 are left out. Title 2 leads with 90, then 1 and 4 follow with 40 each in
  // title order; the text names count from 1, so title 2 is A10T0003.TV.
  unsigned char scores[6] = {0, 40, 90, 0, 40, 0};
  char path[IO_NAMELEN];
  ASSERT_EQ(xl_generate_ratedlist_page(scores, list_, 6, path), 0);
  EXPECT_EQ(g_browsed, path);
  std::string page = xttest::file_text(path);
  EXPECT_EQ(page.find("<html><head></head><body><TABLE><TR><TH>S\xfaly</TH>"), 0u);
  size_t a = page.find("A10T0003.TV"), b = page.find("A10T0002.TV"), c = page.find("A10T0005.TV");
  ASSERT_NE(a, std::string::npos);
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  EXPECT_NE(page.find("<TR><TD>90</TD><TD><A href=\"cdp://1/A10T0003.TV\" >T\xf6rv\xe9ny 3"), std::string::npos);
  EXPECT_NE(page.find("</A></TD><TD>kivonat 3</TD></TR>"), std::string::npos);
  // The closing tags are exactly 22 characters long, so this checks that nothing follows them.
  EXPECT_EQ(page.substr(page.size() - 22), "</table></body></html>");
  // The generator leaves its file on disk, so the test deletes it.
  std::remove(path);
  unsigned char none[6] = {0};
  // With no score above zero there is nothing to list, and the call fails with -1.
  EXPECT_EQ(xl_generate_ratedlist_page(none, list_, 6), -1);
}

// The weighted page is shown in ISO-8859-2: every Hungarian accented letter
// of a title, in both cases, is written as its ISO-8859-2 byte (ő 0xF5, not
// the ANSI stand-in ô 0xF4).
TEST(DispatchPage, AccentedLettersInTheDisplayCodePage) {
  struct Letter {
    const char* utf8;
    unsigned char latin2;
  } letters[] = {
      {"á", 0xE1}, {"é", 0xE9}, {"í", 0xED}, {"ó", 0xF3}, {"ö", 0xF6}, {"ő", 0xF5},
      {"ú", 0xFA}, {"ü", 0xFC}, {"ű", 0xFB}, {"Á", 0xC1}, {"É", 0xC9}, {"Í", 0xCD},
      {"Ó", 0xD3}, {"Ö", 0xD6}, {"Ő", 0xD5}, {"Ú", 0xDA}, {"Ü", 0xDC}, {"Ű", 0xDB},
  };
  std::string lower, upper, want_lower, want_upper;
  // The first nine entries are the small letters and the other nine the capitals. Each group
  // builds a UTF-8 string for the fixture and the byte string expected on the page.
  for (size_t i = 0; i < sizeof letters / sizeof letters[0]; i++) {
    (i < 9 ? lower : upper) += letters[i].utf8;
    (i < 9 ? want_lower : want_upper) += (char)letters[i].latin2;
  }
  xtfix::Installation inst;
  xtfix::Database db = xtopen::laws_db(1);
  // The small letters go into the title and the capitals into the extra text, so both columns of
  // the page are checked. The blank after the title must show up again before the closing link
  // tag.
  db.documents[0].title = lower + " ";
  db.documents[0].extra = upper;
  inst.databases.push_back(db);
  xtopen::Installed in(inst);
  ASSERT_TRUE(in.ok()) << in.error();
  ASSERT_EQ(in.start(), 0);
  int list = xl_cimmut_open(xl_dbase_no2dt(1), 0);
  ASSERT_GE(list, 0);
  unsigned char scores[1] = {50};
  char path[IO_NAMELEN];
  ASSERT_EQ(xl_generate_ratedlist_page(scores, list, 1, path), 0);
  std::string page = xttest::file_text(path);
  // The file is deleted before the check, so a failure leaves nothing behind; the page text is
  // already in memory for the message.
  std::remove(path);
  EXPECT_NE(page.find("\" >" + want_lower + " </A></TD><TD>" + want_upper + "</TD>"), std::string::npos) << page;
}

}  // namespace
