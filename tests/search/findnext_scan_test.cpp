// Tests of find next and previous: forward and backward scans of a law text
// and of a title index for the list's search words (first and last row, no
// hit, selected lines only, wrong list kinds), the abort button during a
// scan, and the chaining-number finder without a match. Database files come
// from the fixture writer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/xl_appservices.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "search/xl_findnext.h"
#include "search/xl_hitmatch.h"
#include "tests/support/open_env.h"
#include "tests/support/textenv.h"

namespace {

// Services whose abort button is always pressed; counts progress reports.
struct Breaking : XlHeadlessServices {
  int waits = 0;
  int xl_waitfv(int, int, int) override {
    waits++;
    return 0;
  }
  int xl_breakfv() override { return 1; }
};

void set_word(int list, const wchar_t* w) {
  wchar_t words[3][XL_HITWORDLEN] = {};
  wcsncpy(words[0], w, XL_HITWORDLEN - 1);
  ASSERT_EQ(xl_find_setword(list, words), 0);
}

xtfix::Database text_db() {
  xtfix::Database db = xtopen::laws_db(1);
  db.documents[0].paragraphs = {{"@A1~Első cím"}, {"Az adó mértéke"}, {"Semmi más"},
                                {"Adózás és adó"}, {"Vége"}};
  return db;
}

TEST(FindNext, TextScans) {
  xtenv::OpenedText t(text_db());
  ASSERT_GE(t.text, 0) << t.env.error;
  set_word(t.text, L"adó");
  long n = xl_text_paracount(t.text);
  ASSERT_EQ(n, 5);
  struct Case {
    bool forward;
    long start, stop;
    long expect;
  } cases[] = {
      {true, 0, 5, 1},   {true, 2, 5, 3},  {true, 4, 5, -1}, {true, 1, 2, 1},  {true, 2, 3, -1},
      {true, 0, 99, 1},  {false, 4, 0, 3}, {false, 2, 0, 1}, {false, 0, 0, -1}, {false, 3, 3, 3},
      {false, 99, 0, 3}, {false, 2, 2, -1},
  };
  for (const Case& c : cases) {
    long got = c.forward ? xl_find_nexttext(t.text, c.start, c.stop, 0, 0, 0)
                         : xl_find_prevtext(t.text, c.start, c.stop, 0, 0, 0);
    EXPECT_EQ(got, c.expect) << (c.forward ? "next " : "prev ") << c.start << ".." << c.stop;
  }
  // Without search words nothing is found.
  ASSERT_EQ(xl_find_clearword(t.text), 0);
  EXPECT_EQ(xl_find_nexttext(t.text, 0, 5, 0, 0, 0), -1);
  // A text list is not a title index or a centre list.
  set_word(t.text, L"adó");
  EXPECT_EQ(xl_find_nextcimmut(t.text, 0, 5, 0, 0, 0), -1);
  EXPECT_EQ(xl_find_nextcenter(t.text, 0, 5, 0, 0), -1);
  EXPECT_EQ(xl_find_nexttext(-1, 0, 5, 0, 0, 0), -1);
}

TEST(FindNext, AbortReturnsTheNeighbour) {
  xtenv::OpenedText t(text_db());
  ASSERT_GE(t.text, 0);
  set_word(t.text, L"adó");
  Breaking svc;
  ScopedService<XlAppServices> use_services(xl_app_services, svc);
  struct Case {
    bool forward;
    long start, stop;
    int wait, abort;
    long expect;
  } cases[] = {
      {true, 2, 5, 1, 1, 1},    // start - 1
      {true, 0, 5, 0, 1, 0},    // start at 0
      {false, 3, 0, 0, 1, 4},   // start + 1
      {false, 4, 0, 0, 1, 4},   // the last unit
      {true, 2, 5, 1, 0, 3},    // the button is not polled
      {false, 4, 0, 0, 0, 3},
  };
  for (const Case& c : cases) {
    svc.waits = 0;
    long got = c.forward ? xl_find_nexttext(t.text, c.start, c.stop, 0, c.wait, c.abort)
                         : xl_find_prevtext(t.text, c.start, c.stop, 0, c.wait, c.abort);
    EXPECT_EQ(got, c.expect) << (c.forward ? "next " : "prev ") << c.start << " abort " << c.abort;
    if (c.wait) {
      EXPECT_GT(svc.waits, 0);
    }
  }
}

TEST(FindNext, TitleIndexScans) {
  xtfix::Installation inst;
  inst.databases.push_back(xtopen::laws_db(6));
  xtopen::Installed in(inst);
  ASSERT_TRUE(in.ok());
  ASSERT_EQ(in.start(), 0);
  int list = xl_cimmut_open(xl_dbase_no2dt(1), 0);
  ASSERT_GE(list, 0);
  set_word(list, L"törvény");
  EXPECT_EQ(xl_find_nextcimmut(list, 0, 6, 0, 0, 0), 0);
  EXPECT_EQ(xl_find_prevcimmut(list, 5, 0, 0, 0, 0), 5);
  set_word(list, L"4");
  EXPECT_EQ(xl_find_nextcimmut(list, 0, 6, 0, 0, 0), 3);
  EXPECT_EQ(xl_find_nextcimmut(list, 4, 6, 0, 0, 0), -1);
  EXPECT_EQ(xl_find_prevcimmut(list, 5, 0, 0, 0, 0), 3);
  EXPECT_EQ(xl_find_prevcimmut(list, 2, 0, 0, 0, 0), -1);
  // Selected lines only.
  set_word(list, L"törvény");
  ASSERT_EQ(xl_cimmut_paraseleset(list, 2, 1), 0);
  ASSERT_EQ(xl_cimmut_paraseleset(list, 4, 1), 0);
  EXPECT_EQ(xl_find_nextcimmut(list, 0, 6, 1, 0, 0), 2);
  EXPECT_EQ(xl_find_nextcimmut(list, 3, 6, 1, 0, 0), 4);
  EXPECT_EQ(xl_find_prevcimmut(list, 3, 0, 1, 0, 0), 2);
  EXPECT_EQ(xl_find_nextcimmut(list, 5, 6, 1, 0, 0), -1);
  EXPECT_EQ(xl_find_nexttext(list, 0, 6, 0, 0, 0), -1);  // not a text list
}

TEST(FindNext, ChainingNumberNotFound) {
  xtenv::OpenedText t(text_db());
  ASSERT_GE(t.text, 0);
  EXPECT_EQ(xl_find_lancno(t.text, 0x77, 0, 0), 0);
  EXPECT_EQ(xl_find_lancnocomparal(t.text, 0x77, 0, 0, 0), -1);
  EXPECT_EQ(xl_find_techno(t.text, 0x77, 0, 0), 0);
  EXPECT_EQ(xl_find_targyszo(t.text, -1, 0, 0, 0), 0);
  EXPECT_EQ(xl_find_targyszo(t.text, 3, 1, 0, 0), 0);
}

}  // namespace
