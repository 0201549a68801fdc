// Tests of the date, numeric and property indexes: targets at their edges,
// ranges, the validity timer, block skipping, progress and abort, and files
// that are bad or end early. Index files come from the fixture writer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "SearchEngine/IndexReader/FlatIndexReaders.h"
#include "tests/fixture/fixture_index.h"
#include "tests/support/tempdir.h"

namespace {

using xtfix::TimedRecord;

// Gives the numbers of the set positions in ascending order, so tests can compare them with a
// plain sorted list. GetLength() is the size of the set, not its number of hits, and a released
// set of length 0 gives an empty list.
std::vector<int> hits(const ASearchHits* h) {
  std::vector<int> docs;
  for (int i = 0; i < h->GetLength(); i++)
    if ((*h)[i]) docs.push_back(i);
  return docs;
}

// A failed write is reported with the writer's own error text but does not stop the test. The name
// passed here carries the extension, while the readers below are given it without.
std::string write_timed(const xttest::TempDir& dir, const char* file, const std::vector<TimedRecord>& recs) {
  xtfix::IndexHeader h;
  std::string err;
  EXPECT_TRUE(xtfix::write_index_file(dir.path(), file, xtfix::timed_index_bytes(h, recs), &err)) << err;
  return dir.path();
}

// Dates are written as hex so that their digits read as the date, which makes numeric order the
// same as date order. Keys ascend, and documents 2 and 3 share one date, so a single target must
// find a run of records and not just one.
const std::vector<TimedRecord> kDates = {
    {0x20040101, 1}, {0x20050101, 2}, {0x20050101, 3}, {0x20060101, 4}};

// A result of -1 means the condition was refused, while 0 with no documents means a search that
// found nothing. Month 13 shows the difference: as a single date it searches and finds nothing,
// but a range with both ends invalid is refused.
TEST(DateIndex, TargetsRangesAndTimers) {
  struct Case {
    const wchar_t* cond;
    bool later_second;  // the second record valid only from 2005-04-01
    int result;
    std::vector<int> docs;
  } cases[] = {
      {L"20050101|xido|20050301", false, 0, {2, 3}},
      {L"20050101x20051231|xido|20050301", false, 0, {2, 3}},
      {L"20040101x20060101|xido|20050301", false, 0, {1, 2, 3, 4}},
      {L"20041301x20041399|xido|20050301", false, -1, {}},
      {L"20041301|xido|20050301", false, 0, {}},
      {L"20041301x20051231|xido|20050301", false, 0, {2, 3}},  // one valid end suffices
      {L"20050101|xido|20050301", true, 0, {3}},
      {L"20050101|xido|20050301-20050331", true, 0, {3}},
      {L"20050101|xido|20050301-20050401", true, 0, {2, 3}},  // the period's last day counts
      {L"20050101|xido|00000000", true, 0, {2, 3}},             // no filter
      {L"20070101|xido|20050301", false, 0, {}},
      {L"19990101|xido|20050301", false, 0, {}},
      {L"zz|xido|20050301", false, -1, {}},
      {L"20050101xzz|xido|20050301", false, -1, {}},
      {L"20050101|xido|20050301-", false, -1, {}},
  };
  for (const Case& c : cases) {
    xttest::TempDir dir("ix_date_");
    // A copy, because one kind of case changes a record and the shared table must stay as it is
    // for the rest.
    std::vector<TimedRecord> recs = kDates;
    // This is document 2. With the timer at 20050301 it is not yet valid and drops out, while
    // document 3 with the same date stays; a period running to 20050401 just reaches it.
    if (c.later_second) recs[1].from = 0x20050401;
    write_timed(dir, "07date.xido", recs);
    TvkDateIndexReader r;
    // The reader adds ".xido" to "07date". The assertion ends the test on failure, since the
    // searches below need an open index.
    ASSERT_EQ(0, r.Init(dir.path().c_str(), "07date", 5, nullptr, nullptr));
    EXPECT_EQ(4u, r.GetRecNum());
    EXPECT_EQ(c.result, r.StartSearch(c.cond, nullptr)) << c.cond;
    EXPECT_EQ(c.docs, hits(r.GetResult())) << c.cond;
    // The same reader searches again from the first record.
    EXPECT_EQ(c.result, r.StartSearch(c.cond, nullptr)) << c.cond;
    EXPECT_EQ(c.docs, hits(r.GetResult())) << c.cond;
    r.ReleaseResult();
    // After the release GetResult() still gives an object that can be asked for its length, here
    // 0.
    EXPECT_EQ(0, r.GetResult()->GetLength());
  }
}

TEST(DateIndex, ValidDates) {
  // A date passes by its hex digits: months 01 to 12 and days 01 to 31, with no digit above 9. 0
  // and 0x99999999 are accepted although neither holds a real month.
  struct Case { uint32_t date; bool ok; } cases[] = {
      {0x20050301, true},  {0x20051231, true},  {0x20050101, true}, {0x20050131, true},
      {0x20050230, true},  // no check of the day against the month
      {0x20051301, false}, {0x20050001, false}, {0x20050100, false}, {0x20050132, false},
      {0x2005010A, false}, {0, true},           {0x99999999, true}, {0x99991231, true},
      {0xA0050101, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.ok, TvkDateIndexReader::ValidDate(c.date)) << std::hex << c.date;
}

TEST(DateIndex, RefusalsAndBadFiles) {
  xttest::TempDir dir("ix_date_");
  write_timed(dir, "d.xido", kDates);
  // This constructor opens the index at once, which is why the later Init on the same reader
  // throws.
  TvkDateIndexReader r(dir.path().c_str(), "d", 5);
  char ext[8];
  EXPECT_EQ(0, r.GetIdxTypExt(ext, 5));
  EXPECT_STREQ("xido", ext);
  // The extension takes four letters and a terminator, so a size of 5 is just enough and 4 is
  // refused.
  EXPECT_THROW(r.GetIdxTypExt(ext, 4), TvkIndexException);
  EXPECT_THROW(r.StartSearch(nullptr, nullptr), TvkIndexException);
  // 512 characters are one more than the 511 that a stored condition can hold.
  EXPECT_THROW(r.StartSearch(std::wstring(512, L'1').c_str(), nullptr), TvkIndexException);
  EXPECT_THROW(r.StartSearch(L"20050101|xido", nullptr), TvkIndexException);
  // Timer errors of this kind arrive as TvkException, so these two lines do not ask for
  // TvkIndexException. A date that is too short and a period that ends before it starts both
  // throw, whereas the open period "20050301-" in the table above gives -1.
  EXPECT_THROW(r.StartSearch(L"20050101|xido|2005", nullptr), TvkException);
  EXPECT_THROW(r.StartSearch(L"20050101|xido|20050101-20040101", nullptr), TvkException);
  EXPECT_THROW(r.Compare(nullptr, ext), TvkIndexException);
  EXPECT_THROW(r.Init(dir.path().c_str(), "d", 5, nullptr, nullptr), TvkIndexException);
  // A body that is not whole records, and a header-less file.
  xtfix::write_index_file(dir.path(), "odd.xido", xtfix::index_header_line({}) + std::string(33, 'x'), nullptr);
  xtfix::write_index_file(dir.path(), "empty.xido", "", nullptr);
  for (const char* name : {"odd", "empty"}) {
    TvkDateIndexReader bad;
    EXPECT_THROW(bad.Init(dir.path().c_str(), name, 5, nullptr, nullptr), TvkIndexException) << name;
  }
  // A line without bars is still read as a header line, only a bad one, so Init answers -1. The
  // empty file above has no line at all and throws.
  xtfix::write_index_file(dir.path(), "nohead.xido", "no bars\n", nullptr);
  TvkDateIndexReader nohead;
  EXPECT_EQ(-1, nohead.Init(dir.path().c_str(), "nohead", 5, nullptr, nullptr));
}

TEST(DateIndex, DocumentsOutsideTheSetAreIgnored) {
  xttest::TempDir dir("ix_date_");
  // All four records match the date, so only the document number decides. With five documents, 4
  // is the last valid number and 5 the first outside; 0xFFFFFFFF would be -1 if taken as signed,
  // and must not get past the check that way either.
  write_timed(dir, "d.xido", {{0x20050101, 0}, {0x20050101, 4}, {0x20050101, 5}, {0x20050101, 0xFFFFFFFF}});
  TvkDateIndexReader r(dir.path().c_str(), "d", 5);
  EXPECT_EQ(0, r.StartSearch(L"20050101|xido|20050101", nullptr));
  EXPECT_EQ((std::vector<int>{0, 4}), hits(r.GetResult()));
}

TEST(NumericIndex, Targets) {
  // "Infinity" stands for the largest 32-bit value in any letter case, but must be written in
  // full. A range needs a low end and must not run backwards, and a number too large for 32 bits
  // stops at 2147483647.
  struct Case { const wchar_t* target; int result; int32_t low, high; bool range; } cases[] = {
      {L"-5x5", 0, -5, 5, true},           {L"5x3", -1, 5, 3, true},
      {L"7xInfinity", 0, 7, 2147483647, true}, {L"7xinfinity", 0, 7, 2147483647, true},
      {L"7xINFINITY", 0, 7, 2147483647, true}, {L"7xinf", -1, 7, 0, false},
      {L"x5", -1, 0, 0, false},            {L"42", 0, 42, 0, false},
      {L"-3", 0, -3, 0, false},            {L"3x3", 0, 3, 3, true},
      {L"99999999999", 0, 2147483647, 0, false},
  };
  // A new reader for each case keeps the ends parsed from one target out of the next. No index is
  // opened, since the analysis works on the text alone.
  for (const Case& c : cases) {
    TvkNumericIndexReader r;
    CStringW t(c.target);
    EXPECT_EQ(c.result, r.AnalyzeTarget(&t)) << c.target;
    // The low end is checked even when the target is refused: "7xinf" fails at its second half,
    // after 7 has been stored.
    EXPECT_EQ(c.low, r.GetLow()) << c.target;
    if (c.result == 0) {
      EXPECT_EQ(c.range, r.IsRange()) << c.target;
      if (c.range) {
        EXPECT_EQ(c.high, r.GetHigh()) << c.target;
      }
    }
  }
}

TEST(NumericIndex, SignedKeysAndBlocks) {
  xttest::TempDir dir("ix_num_");
  std::vector<TimedRecord> recs;
  // 3,000 records over three blocks: keys -1500..1499, document = index.
  for (int i = 0; i < 3000; i++) recs.push_back({static_cast<uint32_t>(i - 1500), static_cast<uint32_t>(i)});
  // The keys ascend only when read as signed. -1500 is stored as 0xFFFFFA24, which as an unsigned
  // number would lie above 1499 and break the order that the search relies on.
  write_timed(dir, "n.xnum", recs);
  // The document is the key plus 1500, so -476 is document 1024. The two ranges that meet there
  // cover documents 1023 to 1025, so a record lost near the block edge would show.
  struct Case { const wchar_t* cond; std::vector<int> docs; } cases[] = {
      {L"-1500|xnum|20050101", {0}},
      {L"1499|xnum|20050101", {2999}},
      {L"-1x1|xnum|20050101", {1499, 1500, 1501}},
      {L"-476x-475|xnum|20050101", {1024, 1025}},   // across the first block boundary
      {L"-477x-476|xnum|20050101", {1023, 1024}},
      {L"1490xInfinity|xnum|20050101", {2990, 2991, 2992, 2993, 2994, 2995, 2996, 2997, 2998, 2999}},
      {L"2000|xnum|20050101", {}},
      {L"-2000|xnum|20050101", {}},
  };
  for (const Case& c : cases) {
    TvkNumericIndexReader r(dir.path().c_str(), "n", 3000);
    TvkProgressControl progress;
    EXPECT_EQ(0, r.StartSearch(c.cond, &progress)) << c.cond;
    EXPECT_EQ(c.docs, hits(r.GetResult())) << c.cond;
  }
}

TEST(NumericIndex, StopsAtTheFirstBlockAboveTheTarget) {
  xttest::TempDir dir("ix_num_");
  std::vector<TimedRecord> recs;
  // Keys run from 100 to 3099 while documents repeat from 0 to 9, so the set stays small however
  // many records are read.
  for (int i = 0; i < 3000; i++) recs.push_back({static_cast<uint32_t>(100 + i), static_cast<uint32_t>(i % 10)});
  write_timed(dir, "n.xnum", recs);
  TvkNumericIndexReader r(dir.path().c_str(), "n", 10);
  TvkProgressControl progress;
  // 50 lies below the first key, 100, and later keys can only be larger, so nothing after the
  // first block can match.
  EXPECT_EQ(0, r.StartSearch(L"50|xnum|20050101", &progress));
  EXPECT_TRUE(hits(r.GetResult()).empty());
  EXPECT_EQ(0, progress.GetProgress());  // ended after the first read, before any report
  // 3099 is the key of the last record, i = 2999, so the search must go through the whole file. It
  // reports 100 and finds document 2999 % 10 = 9.
  EXPECT_EQ(0, r.StartSearch(L"3099|xnum|20050101", &progress));
  EXPECT_EQ(100, progress.GetProgress());
  EXPECT_EQ((std::vector<int>{9}), hits(r.GetResult()));
}

TEST(NumericIndex, AbortDropsTheBits) {
  xttest::TempDir dir("ix_num_");
  std::vector<TimedRecord> recs;
  // All records hold the key 7, so a search that ran at all would have hits to drop.
  for (int i = 0; i < 3000; i++) recs.push_back({7, static_cast<uint32_t>(i % 5)});
  write_timed(dir, "n.xnum", recs);
  TvkNumericIndexReader r(dir.path().c_str(), "n", 5);
  TvkProgressControl progress;
  // The abort is set before the search starts, and starting the search must not clear it. The
  // caller gets -1 and a set of length 0 instead of a partial result.
  progress.AbortProgress();
  EXPECT_EQ(-1, r.StartSearch(L"7|xnum|20050101", &progress));
  EXPECT_EQ(0, r.GetResult()->GetLength());
}

// Writes one value of the given width in bytes per document; the position of a value is its
// document number, so none is stored.
std::string write_props(const xttest::TempDir& dir, int width, const std::vector<int32_t>& values) {
  xtfix::IndexHeader h;
  h.type = "xbit";
  xtfix::write_index_file(dir.path(), "p.xbit", xtfix::property_index_bytes(h, width, values), nullptr);
  return dir.path();
}

TEST(PropertyIndex, WidthsByNumberOfProperties) {
  // The width follows from the largest value: 256 properties are numbered 0 to 255 and fit one
  // byte, 257 need two, and 65537 need four.
  struct Case { int props; int width; } cases[] = {
      {17, 1}, {200, 1}, {256, 1}, {257, 2}, {300, 2}, {65536, 2}, {65537, 4}, {70000, 4},
  };
  for (const Case& c : cases) {
    TvkPropertyIndexReader r;
    // Pack mode is 1 until a number of properties is accepted. The smallest accepted number is 17,
    // as the refusal of 16 below shows.
    EXPECT_EQ(1, r.GetPackMode());
    EXPECT_EQ(c.width, r.SetNumofProperty(c.props)) << c.props;
    EXPECT_EQ(0, r.GetPackMode());
  }
  for (int bad : {16, 1, 0, -5}) {
    TvkPropertyIndexReader r;
    EXPECT_THROW(r.SetNumofProperty(bad), TvkIndexException) << bad;
  }
  // A missing index would throw, so the -1 comes from the number of properties not being set,
  // before the path matters.
  TvkPropertyIndexReader unset;
  EXPECT_EQ(-1, unset.Init("/nowhere", "p", 5, nullptr, nullptr));
}

TEST(PropertyIndex, TargetsAndWidths) {
  std::vector<int32_t> values;
  for (int i = 0; i < 1003; i++) values.push_back(i % 10);
  // Document i holds i % 10: values 0-2 occur 101 times, 3-9 100 times.
  struct Case {
    int width, props;
    // The list is split at commas. An item that is no number is passed over, so "a" searches for
    // nothing and gives 0, while ",," has no items and is refused. A blank before a number does no
    // harm, and -1 finds nothing.
    const wchar_t* target;
    int result;
    std::vector<int> ends;  // hits among documents 0..9 and the last three, 1000..1002
    size_t total;
  } cases[] = {
      {1, 200, L"3,7", 0, {3, 7}, 200},
      {1, 200, L"3,a,7", 0, {3, 7}, 200},
      {1, 200, L"a", 0, {}, 0},
      {1, 200, L",,", -1, {}, 0},
      {1, 200, L"0,1,2", 0, {0, 1, 2, 1000, 1001, 1002}, 303},
      {2, 300, L"1, 2", 0, {1, 2, 1001, 1002}, 202},
      {4, 70000, L"-1,2", 0, {2, 1002}, 101},
  };
  for (const Case& c : cases) {
    xttest::TempDir dir("ix_prop_");
    write_props(dir, c.width, values);
    // The number of properties must lead to the width the file was written with, or the values
    // would be read at the wrong size: 300 gives 2 bytes, 70000 gives 4.
    TvkPropertyIndexReader r(dir.path().c_str(), "p", 1003, c.props);
    EXPECT_EQ(1003u, r.GetRecNum());
    // A condition needs three parts even here, but the last one is not read as a date: "x" is
    // accepted.
    EXPECT_EQ(c.result, r.StartSearch((std::wstring(c.target) + L"|xbit|x").c_str(), nullptr)) << c.target;
    std::vector<int> all = hits(r.GetResult()), ends;
    for (int d : all)
      if (d < 10 || d >= 1000) ends.push_back(d);
    EXPECT_EQ(c.ends, ends) << c.target;
    EXPECT_EQ(c.total, all.size()) << c.target;
  }
}

TEST(PropertyIndex, BitsLandOnTheirDocuments) {
  xttest::TempDir dir("ix_prop_");
  // The documents searched for sit on both sides of multiples of 8 and 8192 and at the two ends,
  // where an error of one in placing a bit would show. The others hold 0, so a misplaced hit
  // cannot pass as a right one.
  std::vector<int32_t> values(20000, 0);
  std::vector<int> want = {0, 7, 8, 8191, 8192, 8193, 16383, 16384, 19999};
  for (int d : want) values[d] = 5;
  write_props(dir, 1, values);
  TvkPropertyIndexReader r(dir.path().c_str(), "p", 20000, 100);
  TvkProgressControl progress;
  EXPECT_EQ(0, r.StartSearch(L"5|xbit|20050101", &progress));
  EXPECT_EQ(want, hits(r.GetResult()));
  EXPECT_EQ(100, progress.GetProgress());
  // Fewer documents than records: the set ends at its last document.
  TvkPropertyIndexReader fewer(dir.path().c_str(), "p", 8193, 100);
  // Document 8192 is the last of 8193 and still counts; 8193 holds the value 5 too but lies
  // outside the set.
  EXPECT_EQ(0, fewer.StartSearch(L"5|xbit|20050101", nullptr));
  EXPECT_EQ((std::vector<int>{0, 7, 8, 8191, 8192}), hits(fewer.GetResult()));
}

TEST(PropertyIndex, FileEndingEarlyAndRefusals) {
  xttest::TempDir dir("ix_prop_");
  write_props(dir, 2, std::vector<int32_t>(5000, 3));
  // The constructor counts 5000 records of two bytes. The search relies on that count, so it
  // notices when the shortened body gives out after 1000.
  TvkPropertyIndexReader r(dir.path().c_str(), "p", 5000, 300);
  // The file shrinks after it was counted.
  xtfix::IndexHeader h;
  h.type = "xbit";
  off_t cut = static_cast<off_t>(xtfix::index_header_line(h).size()) + 2000;
  ASSERT_EQ(0, truncate((dir.path() + "/p.xbit").c_str(), cut));
  EXPECT_EQ(-1, r.StartSearch(L"3|xbit|x", nullptr));
  // The records that could still be read all match, yet none of their hits is kept after the
  // failure.
  EXPECT_EQ(0, r.GetResult()->GetLength());
  // An index can be opened for no documents; it is the search that refuses.
  TvkPropertyIndexReader none(dir.path().c_str(), "p", 0, 300);
  EXPECT_THROW(none.StartSearch(L"3|xbit|x", nullptr), TvkIndexException);
  EXPECT_THROW(r.StartSearch(nullptr, nullptr), TvkIndexException);
  char ext[5];
  r.GetIdxTypExt(ext, 5);
  EXPECT_STREQ("xbit", ext);
}

}  // namespace
