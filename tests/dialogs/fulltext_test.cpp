// Tests of the condition list of the full-text search dialog: the row count,
// the kind and entry of a row, deleting a heading or an entry (the later
// entries move up, a freed issuer slot is cleared), the year-range and words
// entries as the sub-dialogs store them (swapped and single years, blanks,
// not-a-number, empty words, the word modes, a full group) and the entry
// rows of the list's provider.
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "dialogs/fulltext.h"
#include "dialogs/rowprov.h"
#include "search/xl_topic.h"
#include "search/xl_topicrec.h"

namespace {

tag_retstru_dlg_keres_fulltext& R() { return retstru_dlg_keres_fulltext; }

// Packed record fields are read through copies.
int get(const void* p) {
  int v;
  memcpy(&v, p, sizeof v);
  return v;
}
std::wstring wide(const void* field) {
  wchar_t w[XL_TOPIC_WIDE];
  xl_topic_wide_get(field, w);
  return w;
}

void issuer(const wchar_t* name) {
  beallitstru& t = R().topic;
  int e = get(&t.kibszam);
  wchar_t w[XL_TOPIC_WIDE] = {0};
  wcsncpy(w, name, XL_TOPIC_WIDE - 1);
  memcpy(t.kibszoveg[e], w, sizeof w);
  t.kibnev[e][0][0] = 'X';
  int pos = 7;
  memcpy(&t.kibpos[e][0], &pos, sizeof pos);
  int n = e + 1;
  memcpy(&t.kibszam, &n, sizeof n);
}

class Conditions : public ::testing::Test {
 protected:
  void SetUp() override {
    memset(&R(), 0, sizeof R());
    xl_topic_torol(&R().topic);
  }
};

TEST_F(Conditions, RowsKindsAndEntries) {
  EXPECT_EQ(fulltext_beallitstru_getcount(), 0);
  EXPECT_EQ(fulltext_beallitstru_gettipus(0), -1);
  fulltext_store_years(0, "1990", "2000");
  EXPECT_EQ(fulltext_beallitstru_getcount(), 2);  // heading and the range
  issuer(L"Országgyűlés");
  issuer(L"Kormány");
  fulltext_store_words(FT_FOCIM, 0, L"kert", 252, "", 0);
  R().dbcount = 1;
  // Rows: 0 main-title heading, 1 "kert", 2 year heading, 3 range, 4 issuer
  // heading, 5 and 6 issuers, 7 database heading, 8 database.
  EXPECT_EQ(fulltext_beallitstru_getcount(), 9);
  struct Case {
    int row, kind, edit;
  } cases[] = {{0, FT_FOCIM, 0}, {1, FT_FOCIM, 0}, {2, FT_EV, 0},    {3, FT_EV, 0},   {4, FT_KIADO, 0},
               {5, FT_KIADO, 0}, {6, FT_KIADO, 1}, {7, FT_DBASE, 0}, {8, FT_DBASE, 0}, {9, -1, -99}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    R().editindex = -99;
    EXPECT_EQ(fulltext_beallitstru_gettipus(c.row), c.kind);
    EXPECT_EQ(R().editindex, c.edit);
  }
  // A count beyond the group's room is read as the room.
  int huge = 100000;
  memcpy(&R().topic.evszam, &huge, sizeof huge);
  EXPECT_EQ(fulltext_beallitstru_getcount(), 2 + XL_TOPIC_YEARS + 1 + 3 + 2);
}

TEST_F(Conditions, Deleting) {
  issuer(L"A");
  issuer(L"B");
  issuer(L"C");
  fulltext_store_years(0, "2001", "");
  // Rows: 0 year heading, 1 range, 2 issuer heading, 3..5 issuers.
  ASSERT_EQ(fulltext_beallitstru_delete(4), 0);  // "B"
  EXPECT_EQ(get(&R().topic.kibszam), 2);
  EXPECT_EQ(wide(R().topic.kibszoveg[0]), L"A");
  EXPECT_EQ(wide(R().topic.kibszoveg[1]), L"C");
  EXPECT_EQ(wide(R().topic.kibszoveg[2]), L"");
  EXPECT_EQ(R().topic.kibnev[2][0][0], 0);
  EXPECT_EQ(get(&R().topic.kibpos[2][0]), -1);
  EXPECT_EQ(get(&R().topic.kibpos[1][0]), 7);
  // The only year range: its heading goes with it.
  ASSERT_EQ(fulltext_beallitstru_delete(1), 0);
  EXPECT_EQ(get(&R().topic.evszam), 0);
  EXPECT_EQ(fulltext_beallitstru_getcount(), 3);
  // The issuer heading empties the group.
  ASSERT_EQ(fulltext_beallitstru_delete(0), 0);
  EXPECT_EQ(get(&R().topic.kibszam), 0);
  EXPECT_EQ(fulltext_beallitstru_getcount(), 0);
  EXPECT_EQ(fulltext_beallitstru_delete(0), -1);
}

TEST_F(Conditions, YearRanges) {
  struct Case {
    const char *from, *to;
    int a, b;
  } cases[] = {{"2005", "1990", 1990, 2005}, {"2001", "", 2001, 2001}, {"19 98", " 2002", 1998, 2002},
               {"abc", "1999", 0, 1999},     {"", "", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + "/" + c.to);
    xl_topic_torol(&R().topic);
    EXPECT_EQ(fulltext_store_years(0, c.from, c.to), 1);
    EXPECT_EQ(get(&R().topic.evszam), 1);
    EXPECT_EQ(get(&R().topic.evtol[0]), c.a);
    EXPECT_EQ(get(&R().topic.evig[0]), c.b);
  }
  // Editing the entry at the edit index keeps the count.
  R().editindex = 0;
  EXPECT_EQ(fulltext_store_years(1, "2010", "2011"), 1);
  EXPECT_EQ(get(&R().topic.evszam), 1);
  EXPECT_EQ(get(&R().topic.evtol[0]), 2010);
  // A full group takes no further range.
  for (int k = 1; k < XL_TOPIC_YEARS; k++) fulltext_store_years(0, "2000", "2000");
  EXPECT_EQ(fulltext_store_years(0, "1999", "1999"), 0);
  EXPECT_EQ(get(&R().topic.evszam), XL_TOPIC_YEARS);
}

TEST_F(Conditions, Words) {
  struct Case {
    int radio;
    const char* distance;
    int option;
    int mode, dist, opt;
  } cases[] = {{251, "5", 1, 1, 0, 0}, {252, "5", 1, 3, 0, 1}, {252, "", 0, 3, 0, 0},
               {253, "12", 1, 2, 12, 0}, {253, "x", 0, 2, 0, 0}, {254, "", 1, 4, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radio);
    xl_topic_torol(&R().topic);
    EXPECT_EQ(fulltext_store_words(FT_TELJES, 0, L"helyi adó", c.radio, c.distance, c.option), 1);
    EXPECT_EQ(get(&R().topic.teljesszam), 1);
    EXPECT_EQ(wide(R().topic.teljes[0]), L"helyi adó");
    EXPECT_EQ(get(&R().topic.teljesmode[0]), c.mode);
    EXPECT_EQ(get(&R().topic.teljesdist[0]), c.dist);
    EXPECT_EQ(get(&R().topic.teljesopt[0]), c.opt);
  }
  // An empty text stores nothing.
  EXPECT_EQ(fulltext_store_words(FT_ALCIM, 0, L"", 252, "", 0), 0);
  EXPECT_EQ(get(&R().topic.alcimszam), 0);
  // A text longer than an entry is cut to its room.
  std::wstring longtext(400, L'a');
  EXPECT_EQ(fulltext_store_words(FT_ALCIM, 0, longtext.c_str(), 252, "", 0), 1);
  EXPECT_EQ(wide(R().topic.alcim[0]).size(), (size_t)XL_TOPIC_WIDE - 1);
  // A full group is refused.
  for (int k = 1; k < XL_TOPIC_GROUPS; k++) fulltext_store_words(FT_ALCIM, 0, L"x", 252, "", 0);
  EXPECT_EQ(fulltext_store_words(FT_ALCIM, 0, L"y", 252, "", 0), 0);
  EXPECT_EQ(get(&R().topic.alcimszam), XL_TOPIC_GROUPS);
}

TEST_F(Conditions, EntryRowsOfTheProvider) {
  fulltext_store_words(FT_FOCIM, 0, L"kert", 252, "", 0);
  fulltext_store_years(0, "2005", "1990");
  // Rows: 0 heading, 1 "kert", 2 heading, 3 the range.
  EXPECT_STREQ(keresfulltextfgv(1)[0], "\tkert");
  EXPECT_STREQ(keresfulltextfgv(3)[0], "\t1990 - 2005");
  EXPECT_STREQ(keresfulltextfgv(4)[0], "");
}

TEST_F(Conditions, ChosenDatabases) {
  // Rows: a heading, catalogue indexes 0 and 2, another heading, index 5.
  const int rows[] = {-1, 0, 2, -2, 5};
  int saved[5];
  int saved_count = dtlist_count;
  memcpy(saved, dtlist, sizeof saved);
  memcpy(dtlist, rows, sizeof rows);
  dtlist_count = 5;
  struct Case {
    const char* what;
    std::vector<int> selected;
    std::vector<int> dbases;  // the record's list afterwards
  } cases[] = {
      {"rows in order, headings left out", {0, 1, 3, 4}, {0, 5}},
      {"no row keeps the list", {}, {0, 5}},
      {"rows outside the list are ignored", {2, 9, -1}, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fulltext_store_dbases(c.selected.data(), (int)c.selected.size());
    EXPECT_EQ(std::vector<int>(R().dbases, R().dbases + R().dbcount), c.dbases);
  }
  memcpy(dtlist, saved, sizeof saved);
  dtlist_count = saved_count;
}

}  // namespace
