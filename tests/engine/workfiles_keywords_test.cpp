// Tests of the keyword entries of the second pass when the database's
// keyword list names paragraph-level texts: a global entry and one entry per
// text, the paragraphs of the noted occurrences, and a failing keyword list.
// This program supplies its own keyword-list answer.
#include <gtest/gtest.h>

#include "engine/xl_records.h"
#include "engine/xl_state.h"
#include "engine/xl_workfiles.h"
#include "tests/fixture/fixture_texts2.h"
#include "tests/support/textenv.h"

namespace {
int g_texts = 3;  // paragraph-level texts of every keyword; negative: failure
}

// The keyword list of this program: every keyword has g_texts texts.
int xl_tszo_numpara(long, char*) { return g_texts; }

namespace {

xtfix::Database keyword_db() {
  xtfix::Database db = xtfix::markup_database(1);
  xtfix::Document d;
  d.file_name = xtfix::make_file_name(2006, 'T', 12, "TV");
  d.title = "Kulcsszavak";
  d.paragraphs = {
      xtfix::Paragraph{"Bevezetes", xtfix::kDayOpen, xtfix::kDayOpen},
      xtfix::Paragraph{"@y7,0~elso", xtfix::kDayOpen, xtfix::kDayOpen},
      xtfix::Paragraph{"@y7,0~@y9,0~masodik", xtfix::kDayOpen, xtfix::kDayOpen},
      xtfix::Paragraph{"@y7,2~nem szamit", xtfix::kDayOpen, xtfix::kDayOpen},
  };
  db.documents = {d};
  return db;
}

TEST(WorkfilesKeywords, GlobalEntryAndOnePerText) {
  g_texts = 3;
  xtenv::TextEnv env(xtenv::one_db(keyword_db()));
  ASSERT_TRUE(env.ok) << env.error;
  int slot = env.open(0, 0);
  ASSERT_GE(slot, 0);
  // Keyword 7: 4 records; keyword 9: 4 records.
  ASSERT_EQ(xl_list_rec(slot)->tszcount, 8);
  struct Want {
    long no, para;
    int ord;
  } wants[] = {{7, 1, 0}, {7, 1, 1}, {7, 2, 2}, {7, 0, 3}, {9, 2, 0}, {9, 2, 1}, {9, 0, 2}, {9, 0, 3}};
  for (int k = 0; k < 8; k++) {
    SCOPED_TRACE(k);
    long no = -1, para = -1;
    int ord = -1;
    ASSERT_EQ(xl_text_tszdata(slot, k, &no, &para, &ord), 0);
    EXPECT_EQ(no, wants[k].no);
    EXPECT_EQ(para, wants[k].para);
    EXPECT_EQ(ord, wants[k].ord);
  }
}

TEST(WorkfilesKeywords, FailingKeywordListFailsThePass) {
  g_texts = -1;
  xtenv::TextEnv env(xtenv::one_db(keyword_db()));
  ASSERT_TRUE(env.ok) << env.error;
  EXPECT_EQ(env.open(0, 0), -2);
  g_texts = 3;
}

}  // namespace
