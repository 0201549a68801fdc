// Tests of the list predicates on documents opened from an installation
// written by the fixture writer: companion databases found through their
// title indexes, the CELEX identifier field of the first paragraph, and the
// current list and database restored after each question.
#include <gtest/gtest.h>

#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"
#include "engine/xl_timestate.h"
#include "tests/support/open_env.h"

namespace {

xtfix::Document doc(const std::string& name, const std::string& first) {
  xtfix::Document d;
  d.file_name = name;
  d.title = "Dokumentum " + name;
  d.paragraphs = {{first}, {"Második bekezdés."}};
  return d;
}

xtfix::Database db(int number, const std::string& dir, std::vector<xtfix::Document> docs) {
  xtfix::Database d;
  d.number = number;
  d.name = "Adatbázis " + std::to_string(number);
  d.short_name = "DB" + std::to_string(number);
  d.type = 60;
  d.dir = dir;
  d.documents = std::move(docs);
  return d;
}

// Opens document k of the installation's database i; the slot or a negative code.
int open_doc(const xtopen::Installed& in, size_t i, size_t k) {
  int slot = xl_list_freemt();
  int dbase = xl_dbase_no2dt(in.db(i).number);
  const std::string& line = in.db(i).documents[k].title_line;
  return xl_list_open(-1, slot, XL_OPEN_TEXT, line.c_str(), dbase, 0xFFF2, 0xFFF2, 1);
}

}  // namespace

TEST(SwitchOpened, CompanionsAndCelex) {
  xtfix::Installation inst;
  inst.databases = {
      db(1, "db/01/", {doc("A10T0001.TV", "Első bekezdés."), doc("00000001.BK", "Bevezető.")}),
      db(4, "db/04/", {doc("A10T0001.TV", "Indokolás."), doc("00000001.BK", "Bevezető.")}),
      db(50, "db/50/", {doc("A04R0001.EU", "@32,32004R0001~Rendelet."), doc("A04R0002.EU", "Nincs azonosító.")}),
      db(52, "db/52/", {doc("A04R0001.EU", "Másik nyelv.")}),
  };
  xtopen::Installed in(inst);
  ASSERT_TRUE(in.ok()) << in.error();
  ASSERT_EQ(in.start(), 0);

  int law = open_doc(in, 0, 0);
  int intro = open_doc(in, 0, 1);
  int eu1 = open_doc(in, 2, 0);
  int eu2 = open_doc(in, 2, 1);
  ASSERT_GE(law, 0);
  ASSERT_GE(intro, 0);
  ASSERT_GE(eu1, 0);
  ASSERT_GE(eu2, 0);

  struct Case {
    const char* name;
    int slot;
    int (*ask)(int);
    int want;
  };
  const Case cases[] = {
      {"justification of a law", law, xl_text_isindokol, 1},
      {"never for 00000001.BK", intro, xl_text_isindokol, 0},
      {"EU text in 52", eu1, xl_text_iseun, 1},
      {"EU text not in 52", eu2, xl_text_iseun, 0},
      {"EU text in 51: no such database", eu1, xl_text_iseua, -1},
      {"CELEX identifier", eu1, xl_text_iscelex, 1},
      {"no CELEX identifier", eu2, xl_text_iscelex, 0},
      {"CELEX only for EU databases", law, xl_text_iscelex, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(xl_list_select(law), 0);
    EXPECT_EQ(c.ask(c.slot), c.want);
    // The asked list and its database are current afterwards (or nothing
    // moved when no other database was searched).
    int mt = xl_list_get_mt();
    EXPECT_TRUE(mt == c.slot || mt == law);
    EXPECT_EQ(xl_DT, xl_list_get_dbaseno(mt));
  }
  // The tab title names an EU text by its identifier, any other by its title.
  struct Tab {
    int slot;
    const char* want;
  } tabs[] = {{eu1, "32004R0001"}, {eu2, nullptr}, {law, nullptr}};
  for (const Tab& t : tabs) {
    char whole[2 * XL_CAPTIONLEN + 4], first[XL_CAPTIONLEN], second[XL_CAPTIONLEN];
    xl_list_get_tabtitle(t.slot, whole, first, second);
    EXPECT_STREQ(first, xl_list_get_dbase(t.slot));
    EXPECT_STREQ(second, t.want ? t.want : xl_list_get_title(t.slot)) << t.slot;
    EXPECT_EQ(std::string(whole), std::string(first) + " - " + second);
  }
  EXPECT_EQ(xl_text_isdbase(law, 4), 1);
  EXPECT_EQ(xl_text_isdbase(law, 52), 0);
  EXPECT_EQ(xl_text_isdbase(law, 99), -1);
}
