// Tests of the index of all texts: the link tag of a file name, the section,
// point and subparagraph labels of a paragraph's beginning, and the index
// built from a title list with a topic (references, section and
// subparagraph displays, heading contexts, documents without hits, the
// plain-file list it opens, user break and bad lists). Database files come
// from the fixture writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_codepage.h"
#include "engine/xl_markup.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "search/xl_hitmatch.h"
#include "search/xl_indexall.h"
#include "search/xl_topic.h"
#include "tests/support/app_double.h"
#include "tests/support/files.h"
#include "tests/support/open_env.h"

namespace {

using xtfix::to_cwi2;

TEST(IndexAllLinkTag, LeadPositionsThenWholeName) {
  // Letters change case and "." becomes "w" in the file-name table.
  struct Case {
    const char* name;
    const char* tag;
  } cases[] = {
      {"A10T0001.TV", "@Dt011aa10t0001wtv~"},
      {"99700012.KR", "@Dk121a99700012wkr~"},
      {"A.B", "@D1aawb~"},       // no characters at positions 6, 7 and 9
      {"", "@D1a~"},
  };
  for (const Case& c : cases) {
    char out[64];
    memset(out, 'x', sizeof out);
    EXPECT_STREQ(FILENAME2KERHIV(c.name, out), c.tag) << c.name;
  }
  // What the readers of link fields do: the code from its sixth character
  // back through the reverse table gives the name.
  char tag[64], name[64];
  FILENAME2KERHIV("A10T0001.TV", tag);
  std::string code(tag + 2 + 5);
  code.pop_back();  // "~"
  xl_kerhiv2fname(&code[0], name);
  EXPECT_STREQ(name, "A10T0001.TV");
}

TEST(IndexAllLabels, SectionPointAndSubparagraph) {
  struct Case {
    const char* text;  // UTF-8
    int para;
    const char* section;
    int pont;
    const char* point;
    int bek;
    const char* sub;
  } cases[] = {
      {"12. § (2) Az adó", 0, "12", -1, "", 0, "2"},
      {"12/A. § Szöveg", 0, "12/A", -1, "", -1, ""},
      {"A. § betűvel kezdődik", -1, "", -1, "", -1, ""},
      {"Ez egy hosszú szöveg § későn", -1, "", -1, "", -1, ""},
      {"\"12. § idézet", -1, "", -1, "", -1, ""},
      {"a) pont szövege", -1, "", 0, "a", -1, ""},
      {"aa) kettős betű", -1, "", 0, "aa", -1, ""},
      {"egy két három) túl sok szóköz", -1, "", -1, "", -1, ""},
      {"(a) zárójeles", -1, "", -1, "", 0, "a"},
      {"(12) kétjegyű", -1, "", -1, "", 0, "12"},
      {"(123) háromjegyű", -1, "", -1, "", -1, ""},
      {"3. pont szövege", -1, "", 0, "3.", -1, ""},
      {"\"(2) idézetben", -1, "", -1, "", -1, ""},
      {"Szöveg zárójel nélkül", -1, "", -1, "", -1, ""},
      {"", -1, "", -1, "", -1, ""},
  };
  for (const Case& c : cases) {
    std::string t = to_cwi2(c.text);
    char a[40] = "?", b[40] = "?", p[40] = "?", s[40] = "?";
    EXPECT_EQ(xl_text_askpara(t.c_str(), a, b, sizeof a), c.para) << c.text;
    if (c.para == 0) {
      EXPECT_STREQ(a, c.section) << c.text;
      EXPECT_STREQ(b, c.section) << c.text;
    }
    EXPECT_EQ(xl_text_askpont(t.c_str(), p, sizeof p), c.pont) << c.text;
    if (c.pont == 0) {
      EXPECT_STREQ(p, c.point) << c.text;
    }
    EXPECT_EQ(xl_text_askbekezdes(t.c_str(), s, sizeof s), c.bek) << c.text;
    if (c.bek == 0) {
      EXPECT_STREQ(s, c.sub) << c.text;
    }
  }
  // Outputs are cut to their length; null texts are refused.
  char small[3];
  std::string t = to_cwi2("1234567. § x");
  EXPECT_EQ(xl_text_askpara(t.c_str(), small, nullptr, sizeof small), 0);
  EXPECT_STREQ(small, "12");
  EXPECT_EQ(xl_text_askpara(nullptr, small, nullptr, 3), -1);
  EXPECT_EQ(xl_text_askpont(nullptr, small, 3), -1);
  EXPECT_EQ(xl_text_askbekezdes(nullptr, small, 3), -1);
}

// ---- The index built from a title list ----

xtfix::Document doc(const char* name, const char* title, const char* extra,
                    std::vector<const char*> paras) {
  xtfix::Document d;
  d.file_name = name;
  d.title = title;
  d.extra = extra;
  for (const char* p : paras) d.paragraphs.push_back({p});
  return d;
}

struct Env {
  xtopen::Installed in;
  int list = -1;
  Env() : in(inst()) {}
  static xtfix::Installation inst() {
    xtfix::Installation i;
    xtfix::Database db;
    db.number = 1;
    db.name = "Jogszabályok";
    db.short_name = "JOG";
    db.type = 60;
    db.areas.push_back({1, 0, "TV", "Törvény", "Törvények"});
    db.documents.push_back(doc("A10T0001.TV", "Adótörvény", "kivonat",
                               {"@A1~Első rész", "12. § (1) Az adó mértéke.", "(2) Az adó alapja.",
                                "(3) Kivételek:", "a) adó nélkül", "13. § Az adó megszűnik.",
                                "@A2~Második rész", "Záró adó rendelkezés"}));
    db.documents.push_back(doc("A10T0002.TV", "Másik törvény", "semmi", {"Semmi sincs itt."}));
    i.databases.push_back(db);
    return i;
  }
  bool open() {
    if (!in.ok() || in.start() != 0) return false;
    list = xl_cimmut_open(xl_dbase_no2dt(1), 0);
    if (list < 0) return false;
    beallitstru* t = new beallitstru;
    xl_topic_torol(t);
    const wchar_t word[] = L"adó";
    memcpy(t->teljes[0], word, sizeof word);
    t->teljesszam = 1;
    t->teljesmode[0] = 3;
    int rc = xl_find_settopic(list, t);
    delete t;
    return rc == 0;
  }
};

bool starts(const std::string& s, const std::string& head) { return s.compare(0, head.size(), head) == 0; }
bool ends(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(IndexAll, ReferencesDisplaysAndContexts) {
  Env env;
  ASSERT_TRUE(env.open());
  int slot = xl_text_openindexall(env.list, 0, 0);
  ASSERT_GE(slot, 0);
  liststru* l = xl_list_rec(slot);
  EXPECT_EQ(l->kind, XL_LIST_FILE);
  EXPECT_EQ(l->dbase, xl_dbase_no2dt(1));
  EXPECT_EQ(xl_list_get_mt(), slot);
  EXPECT_EQ(xl_find_istopic(slot), 1);   // the topic goes with the index
  std::string path = l->src[XL_SRC_TEXT];
  std::vector<std::string> v = xttest::lines_of(xttest::file_text(path), "\r\n");
  const std::string tag = "@Dt011aa10t0001wtv~", tag2 = "@Dt021aa10t0002wtv~";
  const std::string sec12 = to_cwi2("@G4~12. § @G0~");
  struct Want {
    std::string head;   // the line starts so
    std::string text;   // and holds this paragraph text (UTF-8; "" none)
    std::string tail;
  } want[] = {
      {"@2fff2fff2~", "", ""},
      {"@A1~@C~" + to_cwi2("Adótörvény"), "", tag + "@G0~#TAB#@F~kivonat@G0~#TAB#"},
      // Subparagraph 1 of section 12 and nothing else: reference only.
      {"@C~#(12;1;)#" + tag + "@d12~ @l100~", "Az adó mértéke.", "@G0~#JEL2#"},
      // Subparagraph 2: the section display.
      {"@C~#(12;2;)#" + tag + "@d12~ " + sec12 + "@l100~", "(2) Az adó alapja.", "@G0~#JEL2#"},
      // A point under subparagraph 3: the subparagraph display; the section
      // display written last is not repeated.
      {"@C~#(12;3;a)#" + tag + "@d12~ (3) @l100~", "a) adó nélkül", "@G0~#JEL2#"},
      // A section without labels: the reference, no display.
      {"@C~#(13;;)#" + tag + "@d13~ @l100~", "Az adó megsz", "@G0~#JEL2#"},
      // Below a heading without a section: the heading as context.
      {to_cwi2("Második rész:#JEL2#"), "", ""},
      {"@l100~", "Záró adó rendelkezés", "@G0~#JEL2#"},
      {"@N~@G0~#JEL1#", "", ""},
      // The second document has no hit: its title line and the end mark.
      {"@A1~@C~" + to_cwi2("Másik törvény"), "", tag2 + "@G0~#TAB#@F~semmi@G0~#TAB#"},
      {"@N~@G0~#JEL1#", "", ""},
  };
  ASSERT_EQ(v.size(), sizeof want / sizeof want[0]) << xttest::file_text(path);
  for (size_t k = 0; k < v.size(); k++) {
    EXPECT_TRUE(starts(v[k], want[k].head)) << k << ": " << v[k];
    if (!want[k].text.empty()) {
      EXPECT_NE(v[k].find(to_cwi2(want[k].text)), std::string::npos) << k << ": " << v[k];
    }
    EXPECT_TRUE(ends(v[k], want[k].tail)) << k << ": " << v[k];
  }
  // The index reads as a text list; closing it removes the temporary file.
  EXPECT_GT(xl_text_paracount(slot), 0);
  xl_list_close(slot);
  std::string gone;
  EXPECT_FALSE(xttest::read_file(path, &gone));
  // The title list is untouched and can be indexed again.
  EXPECT_EQ(xl_list_rec(env.list)->kind, XL_LIST_CIMMUT);
  int again = xl_text_openindexall(env.list, 0, 0);
  EXPECT_GE(again, 0);
}

TEST(IndexAll, OnlyTheVisibleTitlesAndFailures) {
  Env env;
  ASSERT_TRUE(env.open());
  // One title left visible: only it is indexed.
  ASSERT_EQ(xl_cimmut_paraseleset(env.list, 0, 1), 0);
  ASSERT_EQ(xl_cimmut_delete(env.list), 0);
  ASSERT_EQ(xl_cimmut_paracount(env.list), 1);
  int slot = xl_text_openindexall(env.list, 0, 0);
  ASSERT_GE(slot, 0);
  std::string text = xttest::file_text(xl_list_rec(slot)->src[XL_SRC_TEXT]);
  EXPECT_EQ(text.find(to_cwi2("Adótörvény")), std::string::npos);
  EXPECT_NE(text.find(to_cwi2("Másik törvény")), std::string::npos);
  xl_list_close(slot);

  // A user break ends the run: -1, no new list, no file left behind.
  AppDouble app;
  app.abort_after(1);
  std::vector<std::string> before = xtopen::leftovers(env.in.written().write_dir);
  int used = 0;
  for (int s = 0; s < xl_list_get_listmax(); s++) used += xl_list_rec(s) && xl_list_rec(s)->kind != 0;
  EXPECT_EQ(xl_text_openindexall(env.list, 1, 1), -1);
  EXPECT_GE(app.waits, 1);
  int after = 0;
  for (int s = 0; s < xl_list_get_listmax(); s++) after += xl_list_rec(s) && xl_list_rec(s)->kind != 0;
  EXPECT_EQ(after, used);
  std::vector<std::string> left = xtopen::leftovers(env.in.written().write_dir);
  for (const std::string& n : left)
    EXPECT_TRUE(std::find(before.begin(), before.end(), n) != before.end() || n.find("$$$") == std::string::npos)
        << n;

  // Bad slots and lists of another kind.
  EXPECT_EQ(xl_text_openindexall(-1, 0, 0), -1);
  EXPECT_EQ(xl_text_openindexall(63, 0, 0), -1);
  int doc = xl_text_opencimmut(env.list, 0, 0xFFF2, 0xFFF2);
  ASSERT_GE(doc, 0);
  EXPECT_EQ(xl_text_openindexall(doc, 0, 0), -1);
}

TEST(IndexAll, TableHeadRowsAndFootnotes) {
  xtfix::Installation inst;
  xtfix::Database db = xtopen::laws_db(0);
  db.documents.push_back(doc("A10T0001.TV", "Táblás", "",
                             {"14. § Táblázat:", "@L1~@u0,1~Fej egy", "@L1~@u0,2~Fej kettő",
                              "@L1~@u0,3~Sor adó", "@L1~@u0,4~Sor adó más", "@L1~@u0,5~Zárósor",
                              "Lábjegyzetes adó@Badó a lábjegyzetben~ szöveg@Bmásik jegyzet~"}));
  inst.databases.push_back(db);
  xtopen::Installed in(inst);
  ASSERT_TRUE(in.ok()) << in.error();
  ASSERT_EQ(in.start(), 0);
  int list = xl_cimmut_open(xl_dbase_no2dt(1), 0);
  ASSERT_GE(list, 0);
  beallitstru* t = new beallitstru;
  xl_topic_torol(t);
  const wchar_t word[] = L"adó";
  memcpy(t->teljes[0], word, sizeof word);
  t->teljesszam = 1;
  t->teljesmode[0] = 3;
  ASSERT_EQ(xl_find_settopic(list, t), 0);
  delete t;
  int slot = xl_text_openindexall(list, 0, 0);
  ASSERT_GE(slot, 0);
  std::string text = xttest::file_text(xl_list_rec(slot)->src[XL_SRC_TEXT]);
  std::vector<std::string> v = xttest::lines_of(text, "\r\n");
  ASSERT_GE(v.size(), 8u) << text;
  // The first hit in the table: its two head rows come in front of it.
  EXPECT_TRUE(starts(v[2], "@C~#(14;;)#")) << v[2];
  EXPECT_NE(v[2].find(to_cwi2("Fej egy")), std::string::npos) << v[2];
  EXPECT_TRUE(ends(v[2], "#JEL3#")) << v[2];
  EXPECT_TRUE(starts(v[3], "@L1~@u0,2~") || v[3].find(to_cwi2("Fej kettő")) != std::string::npos) << v[3];
  EXPECT_TRUE(ends(v[3], "#JEL3#")) << v[3];
  EXPECT_NE(v[4].find("@l100~"), std::string::npos) << v[4];
  EXPECT_NE(v[4].find(to_cwi2("Sor adó")), std::string::npos) << v[4];
  EXPECT_TRUE(ends(v[4], "@G0~#JEL3#")) << v[4];
  // The next hit in the same table: no head rows again.
  EXPECT_EQ(v[5].find(to_cwi2("Fej")), std::string::npos) << v[5];
  EXPECT_NE(v[5].find(to_cwi2("Sor adó más")), std::string::npos) << v[5];
  // A hit outside the table: only its footnote holding the word is added.
  int stars = 0;
  for (size_t p = v[6].find("**"); p != std::string::npos; p = v[6].find("**", p + 2)) stars++;
  EXPECT_EQ(stars, 2) << v[6];
  EXPECT_NE(v[6].find(" ** "), std::string::npos) << v[6];
  EXPECT_TRUE(ends(v[6], "** @G0~#JEL2#")) << v[6];
  EXPECT_EQ(v[7], "@N~@G0~#JEL1#");
}

}  // namespace
