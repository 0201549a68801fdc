// Tests of the validity-date filter: the in-force rule at the day
// boundaries, timer texts, and the scan of a block of records.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SearchEngine/IndexReader/TimeMachine.h"
#include "TavorinClassLib/CommonFiles/TvkException.h"
#include "tests/fixture/fixture_index.h"

namespace {

// The records of a timed index as the fixture writer lays them out.
std::string records(const std::vector<std::pair<uint32_t, uint32_t>>& periods) {
  // A date is packed one decimal digit per hex digit, 0x20050101 for 1 January 2005, so comparing
  // the numbers compares the days. The two leading fields are the same in each record; only the
  // period varies.
  std::vector<xtfix::TimedRecord> recs;
  for (auto& p : periods) recs.push_back({0x20050101, 1, p.first, p.second});
  xtfix::IndexHeader h;
  std::string all = xtfix::timed_index_bytes(h, recs);
  // The header line is rebuilt from the same h and cut off by its length, so data() of the result
  // points at the first 16-byte record.
  return all.substr(xtfix::index_header_line(h).size());
}

// An empty result means that nothing was thrown; an exception of another type passes through and
// fails the test.
std::string message_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const TvkException& e) {
    return e.what();
  }
  return "";
}

TEST(TimeMachine, InForceAtTheBoundaries) {
  // A record counts when it starts no later than the last day asked for and ends after the first.
  // For 20050101-20050630 a record ending on 0x20050102 still overlaps by one day, while one
  // ending on 0x20050101 or starting on 0x20050701 does not.
  struct Case { const wchar_t* timer; uint32_t from, to; bool in; } cases[] = {
      {L"20050101", 0x20050101, 0x20060101, true},
      {L"20050101", 0x20040101, 0x20050101, false},   // the end day no longer counts
      {L"20050101", 0x20050102, 0x20060101, false},
      {L"20051231", 0x20050101, 0x20060101, true},
      {L"20050101-20050630", 0x20050630, 0x20070101, true},
      {L"20050101-20050630", 0x20050701, 0x20070101, false},
      {L"20050101-20050630", 0x20040101, 0x20050101, false},
      {L"20050101-20050630", 0x20040101, 0x20050102, true},
      {L"20050101-20051231", 0x19990101, 0x99991231, true},
      {L"20050101-0", 0x20050101, 0x20050102, true},   // a single day
      {L"20050101-0", 0x20050102, 0x20050103, false},
      {L" 0x20050101", 0x20050101, 0x20050102, true},
  };
  for (const Case& c : cases) {
    TvkTimeMachine tm(16, 0, 0);
    ASSERT_EQ(0, tm.AnalyzeTimer(c.timer)) << c.timer;
    std::string rec = records({{c.from, c.to}});
    EXPECT_EQ(c.in, tm.Check(rec.data())) << c.timer << " " << std::hex << c.from << "-" << c.to;
  }
}

TEST(TimeMachine, TimerTexts) {
  // Two kinds of refusal are kept apart: a null, a text shorter than eight characters or a
  // reversed interval throws, while a longer text that does not read as dates returns -1.
  struct Case { const wchar_t* timer; int result; uint32_t from, to; const char* thrown; } cases[] = {
      {L"20050101", 0, 0x20050101, 0, ""},
      {L"20050101-20051231", 0, 0x20050101, 0x20051231, ""},
      {L"20050101-", -1, 0, 0, ""},
      {L"20050101-0", 0, 0x20050101, 0, ""},
      {L"zzzzzzzzzz", -1, 0, 0, ""},
      {L"20050101-zz", -1, 0, 0, ""},
      {L"2005", 0, 0, 0, "EXCEPTION in timemachine : invalid timemachine init!"},
      {L"1234567", 0, 0, 0, "EXCEPTION in timemachine : invalid timemachine init!"},
      {nullptr, 0, 0, 0, "EXCEPTION in timemachine : invalid timemachine init!"},
      {L"20050101-20040101", 0, 0, 0, "EXCEPTION in timemachine : Invalid time interval!!!"},
  };
  for (const Case& c : cases) {
    // The filter starts with a known day, so that after a throw the test can see whether the old
    // range survived.
    TvkTimeMachine tm(16, 0x19991231, 0);
    int result = 99;
    std::string thrown = message_of([&] { result = tm.AnalyzeTimer(c.timer); });
    EXPECT_EQ(c.thrown, thrown);
    if (thrown.empty()) {
      EXPECT_EQ(c.result, result);
      if (result == 0) {
        EXPECT_EQ(c.from, tm.GetFrom());
        EXPECT_EQ(c.to, tm.GetTo());
      }
    } else {
      EXPECT_EQ(0x19991231u, tm.GetFrom()) << "old range kept";
    }
  }
}

TEST(TimeMachine, GetNextAndRefusals) {
  std::string three = records({{0x20000101, 0x20010101}, {0x20100101, 0x20110101}, {0x20040101, 0x20060101}});
  TvkTimeMachine tm(16, 0x20050301, 0);
  // Only the third period covers 1 March 2005, hence index 2; a count of 2 ends the scan before
  // it. The index counts from the pointer passed in: 32 bytes further on, past two records, the
  // same record is number 0.
  EXPECT_EQ(2, tm.GetNext(three.data(), 3));
  EXPECT_EQ(-1, tm.GetNext(three.data(), 2));
  EXPECT_EQ(-1, tm.GetNext(three.data(), -3));
  EXPECT_EQ(0, tm.GetNext(three.data() + 32, 1));
  // A from date of 0 means no filter: GetNext accepts the first record, whereas Check throws.
  TvkTimeMachine none(16, 0, 0);
  EXPECT_EQ(0, none.GetNext(three.data(), 3));
  const char* source = "EXCEPTION in timemachine : Invalid source buffer!!!";
  const char* check = "EXCEPTION in timemachine : Invalid interval or source buffer!!!";
  TvkTimeMachine shortRec(7, 0x20050301, 0);
  EXPECT_EQ(source, message_of([&] { tm.GetNext(nullptr, 1); }));
  EXPECT_EQ(source, message_of([&] { tm.GetNext(three.data(), 0); }));
  EXPECT_EQ(source, message_of([&] { shortRec.GetNext(three.data(), 1); }));
  EXPECT_EQ(check, message_of([&] { none.Check(three.data()); }));
  EXPECT_EQ(check, message_of([&] { tm.Check(nullptr); }));
  EXPECT_EQ(check, message_of([&] { shortRec.Check(three.data()); }));
  EXPECT_EQ("EXCEPTION in timemachine : Invalid time interval!!!",
            message_of([&] { tm.SetRange(0x20050101, 0x20040101); }));
  EXPECT_EQ(0x20050301u, tm.GetFrom());
}

TEST(TimeMachine, DatesAtTheEndOfLongerRecords) {
  // A 20-byte record: the dates are its last eight bytes.
  std::string rec(12, '\x77');
  // substr(8) keeps the last eight of 16 bytes, the two dates. If Check read them at the offset of
  // a 16-byte record, it would take the filler 0x77777777 as the start day and the first
  // expectation would fail.
  std::string dates = records({{0x20050101, 0x20050201}}).substr(8);
  rec += dates;
  TvkTimeMachine tm(20, 0x20050115, 0);
  EXPECT_TRUE(tm.Check(rec.data()));
  tm.SetRange(0x20050201, 0);
  EXPECT_FALSE(tm.Check(rec.data()));
}

}  // namespace
