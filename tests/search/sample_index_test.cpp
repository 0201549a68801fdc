// Tests of the sample's word indexes: how texts are split into index words
// (case folding, markup fields, separators) and cross references into
// relations-index words, title-word and text-word searches through the
// topic narrowing, the relations search over the relations index, on an installation the fixture
// writer indexes (hit counts from its expected documents) and on the
// sample installation tools/mksample writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "engine/xl_access.h"
#include "engine/xl_lookup.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "search/xl_topic.h"
#include "search/xl_lists.h"
#include "tests/fixture/fixture_big.h"
#include "tests/fixture/fixture_sample_index.h"
#include "tests/support/app_install.h"
#include "tests/support/files.h"
#include "tests/support/open_env.h"

namespace {

using xtfix::to_cwi2;

TEST(SampleIndex, WordsAreFoldedAndSplit) {
  struct Case {
    const char* what;
    const char* text;  // UTF-8, made CWI-2
    std::vector<std::string> words;  // UTF-8
  } cases[] = {
      {"capitals folded", "ÁRUSÍTÓHELY Őrzése Ügy", {"árusítóhely", "őrzése", "ügy"}},
      {"punctuation separates", "2010. évi XLIII. törvény, a kertekről.", {"2010", "évi", "xliii", "törvény", "a", "kertekről"}},
      {"markup fields are no words", "@0a1~@A1~1. § Első@C~rész@D A10T0043.TV~", {"1", "első", "rész"}},
      {"a field cut short ends the text", "szó @Z13", {"szó"}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> want;
    for (const std::string& w : c.words) want.push_back(to_cwi2(w));
    EXPECT_EQ(xtfix::sample_words(to_cwi2(c.text)), want) << c.what;
  }
  EXPECT_TRUE(xtfix::sample_is_heading(to_cwi2("@0a1~@A2~Második rész")));
  EXPECT_FALSE(xtfix::sample_is_heading(to_cwi2("@A0~Fejléc")));
}

// Whether the lower-case ASCII word stands as a whole word in CWI-2 text
// (ASCII letters compared without case; markup is not looked at).
bool has_word(const std::string& text, const std::string& word) {
  std::string low = text;
  for (char& ch : low) ch = (char)((ch >= 'A' && ch <= 'Z') ? ch - 'A' + 'a' : ch);
  auto letter = [](unsigned char ch) { return (ch >= 'a' && ch <= 'z') || ch >= 0x80 || (ch >= '0' && ch <= '9'); };
  for (size_t at = low.find(word); at != std::string::npos; at = low.find(word, at + 1)) {
    bool before = at == 0 || !letter((unsigned char)low[at - 1]);
    size_t end = at + word.size();
    bool after = end >= low.size() || !letter((unsigned char)low[end]);
    if (before && after) return true;
  }
  return false;
}

// Narrows list `list` by one word of the main titles (group 0) or the texts
// (group 2); the number of titles left, or the negative result.
long narrow(int list, int group, const wchar_t* word) {
  beallitstru* t = new beallitstru;
  xl_topic_torol(t);
  wchar_t w[XL_TOPIC_WIDE] = {0};
  wcsncpy(w, word, XL_TOPIC_WIDE - 1);
  int mode = 3;
  if (group == 0) {
    memcpy(t->focim[0], w, sizeof w);
    memcpy(&t->focimmode[0], &mode, sizeof mode);
    t->focimszam = 1;
  } else {
    mode = 4;
    memcpy(t->teljes[0], w, sizeof w);
    memcpy(&t->teljesmode[0], &mode, sizeof mode);
    t->teljesszam = 1;
  }
  int r = xl_cimmut_topic(list, t, -1, 0, 0, 0, nullptr);
  delete t;
  if (r < 0) return r;
  return xl_cimmut_paracount(list);
}

TEST(SampleIndex, WrittenIndexesAnswerTitleAndTextWords) {
  const char* const titles[] = {"Törvény a kertekről", "Rendelet a piacokról", "RENDELET a kertek öntözéséről",
                                "Határozat a vásárokról", "Rendelet a kertészetről"};
  const char* const texts[] = {"@Z0~A kert gondozója", "Az öntözés rendje", "@A1~Első rész@Z0~Öntözés a kertben",
                               "A vásár napja", "@Z0~Kertész és öntözés"};
  xtfix::Installation inst;
  xtfix::Database db = xtopen::laws_db(5);
  for (int k = 0; k < 5; k++) {
    db.documents[k].title = titles[k];
    db.documents[k].paragraphs = {{texts[k]}, {"Záró rendelkezés"}};
  }
  inst.databases.push_back(db);
  xtopen::Installed in(inst);
  ASSERT_TRUE(in.ok()) << in.error();
  std::string err;
  ASSERT_TRUE(xtfix::write_sample_indexes(in.written(), &err)) << err;
  ASSERT_EQ(in.start(), 0);
  struct Case {
    const char* what;
    int group;
    const wchar_t* query;
    const char* word;  // UTF-8 lower case as it stands in the texts
  } cases[] = {
      {"title word, any case", 0, L"rendelet", "rendelet"},
      {"title word written in capitals", 0, L"KERTEK", "kertek"},
      {"accented title word", 0, L"piacokr\u00f3l", "piacokról"},
      {"text word", 2, L"kert", "kert"},
      {"accented text word in every text", 2, L"rendelkez\u00e9s", "rendelkezés"},
      {"word nowhere", 2, L"zzzz", "zzzz"},
  };
  const xtfix::ExpectedDatabase& exp = in.db(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string word = to_cwi2(c.word);
    long expected = 0;
    for (const xtfix::ExpectedDocument& d : exp.documents) {
      bool hit = c.group == 0 && has_word(d.title + " " + d.extra, word);
      if (c.group != 0)
        for (const std::string& p : d.paragraph_text) hit = hit || has_word(p, word);
      if (hit) expected++;
    }
    int list = xl_cimmut_open(xl_dbase_no2dt(1), 0);
    ASSERT_GE(list, 0);
    EXPECT_EQ(narrow(list, c.group, c.query), expected);
    xl_cimmut_close(list);
  }
}

TEST(SampleIndex, ReferencesBecomeRelationsWords) {
  struct Case {
    const char* what;
    const char* text;
    std::vector<std::string> words;
  } cases[] = {
      {"a law, whole", "L\u00e1sd @C~a t\u00f6rv\u00e9nyt@DA10T0043.TV~.", {"t43kaa10t0043wtv\xA0"}},
      {"a section", "@C~1. \u00a7@DA10T0043.TV~@d1,2~", {"t43kaa10t0043wtv\xA0" "1"}},
      {"a section range", "@C~2-3. \u00a7@DA10T0043.TV~@d2-3~", {"t43kaa10t0043wtv\xA0" "2"}},
      {"two references",
       "@C~x@DA10T0043.TV~ \u00e9s @C~y@DA09H0150.BH~",
       {"t43kaa10t0043wtv\xA0", "b50kaa09h0150wbh\xA0"}},
      {"a name too short for a code", "@C~x@DA.TV~", {}},
      {"no reference", "Sz\u00f6veg", {}},
  };
  for (const Case& c : cases) {
    // The texts are UTF-8 escapes for the readers' sake; CWI-2 here.
    EXPECT_EQ(xtfix::sample_reference_words(to_cwi2(c.text)), c.words) << c.what;
  }
  EXPECT_EQ(xtfix::sample_link_code("A10T0043.TV"), "a10t0043wtv");
  EXPECT_EQ(xtfix::sample_link_code("x w.W z"), "XWw.Z");
}

// The relations search of the engine finds, in the written relations
// index, the documents that refer to a document, to one of its sections,
// or none.
TEST(SampleIndex, RelationsIndexAnswersTheRelationsSearch) {
  xtfix::Installation inst;
  xtfix::Database db = xtopen::laws_db(5);
  auto ref = [&](int k, const std::string& section) {
    return "@C~hivatkoz\xA0s@D" + db.documents[k].file_name + "~" +
           (section.empty() ? "" : "@d" + section + "~");
  };
  db.documents[0].paragraphs = {{"@Z0~Els\x93 " + ref(1, "")}, {"@Z0~M\xA0sodik " + ref(2, "")}};
  db.documents[3].paragraphs = {{"@Z0~Negyedik " + ref(1, "5")}};
  db.documents[4].paragraphs = {{"@Z0~\x99t\x94" "dik, hivatkoz\xA0s n\x82lk\x81l"}};
  inst.databases.push_back(db);
  xtopen::Installed in(inst);
  ASSERT_TRUE(in.ok()) << in.error();
  std::string err;
  ASSERT_TRUE(xtfix::write_sample_indexes(in.written(), &err)) << err;
  ASSERT_EQ(in.start(), 0);
  struct Case {
    const char* what;
    int document;
    const char* section;
    std::vector<int> referring;  // documents
  } cases[] = {
      {"referred to twice", 1, nullptr, {0, 3}},
      {"one section of it", 1, "5", {3}},
      {"another section", 1, "6", {}},
      {"referred to once", 2, nullptr, {0}},
      {"never referred to", 4, nullptr, {}},
  };
  const xtfix::ExpectedDatabase& exp = in.db(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int list = xl_cimmut_open(xl_dbase_no2dt(1), 0);
    ASSERT_GE(list, 0);
    ASSERT_EQ(xl_cimmut_ctrlg(list, exp.documents[c.document].file_name.c_str(), c.section, 0, 0,
                              nullptr),
              0);
    std::vector<std::string> got, want;
    for (long r = 0; r < xl_cimmut_paracount(list); r++) {
      char name[64] = "";
      xl_cimmut_textname(list, r, name);
      got.push_back(name);
    }
    for (int k : c.referring) want.push_back(exp.documents[k].file_name);
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    xl_cimmut_close(list);
  }
}

// The sample as mksample writes it: database 1 is searched by a title word
// (its count taken from the title lines written) and by a text word.
TEST(SampleIndex, SampleInstallationIsSearchable) {
  xtinst::Install inst;
  ASSERT_TRUE(inst.ok());
  const std::string& root = inst.root();
  std::string lines;
  ASSERT_TRUE(xttest::read_file(root + "db/01/01cimmut.mn1", &lines));
  long expected = 0;
  size_t start = lines.find("\r\n");  // the header line holds no title
  ASSERT_NE(start, std::string::npos);
  for (size_t at = start + 2; at < lines.size();) {
    size_t end = lines.find("\r\n", at);
    if (end == std::string::npos) end = lines.size();
    std::string line = lines.substr(at, end - at);
    if (!line.empty() && has_word(line, "rendelet")) expected++;
    at = end + 2;
  }
  ASSERT_GT(expected, 0);
  xl_constructor();
  std::string work = root + "kuka/";
  ASSERT_EQ(xl_begin_ini(100, 166, 0, const_cast<char*>("database.ini"), const_cast<char*>(root.c_str()),
                         const_cast<char*>(work.c_str()), 0),
            0);
  int list = xl_cimmut_open(xl_dbase_no2dt(1), 0);
  ASSERT_GE(list, 0);
  EXPECT_EQ(narrow(list, 0, L"rendelet"), expected);
  xl_cimmut_close(list);
  list = xl_cimmut_open(xl_dbase_no2dt(1), 0);
  ASSERT_GE(list, 0);
  long all = xl_cimmut_paracount(list);
  long text = narrow(list, 2, L"rendelet");
  EXPECT_GT(text, 0);
  EXPECT_LT(text, all);
  xl_cimmut_close(list);
  // Database 3: 100,000 titles, every fifth about taxes ("adóról"), no
  // texts stored.
  list = xl_cimmut_open(xl_dbase_no2dt(3), 0);
  ASSERT_GE(list, 0);
  EXPECT_EQ(narrow(list, 0, L"ad\u00f3r\u00f3l"), 20000);
  xl_cimmut_close(list);
  list = xl_cimmut_open(xl_dbase_no2dt(3), 0);
  ASSERT_GE(list, 0);
  EXPECT_EQ(narrow(list, 2, L"kivonat"), 0);
  xl_cimmut_close(list);
  xl_end();
}

// The large database of the benchmarks (here 300 titles): every tenth text
// holds "gondoskodik", found through the text index, and the first title's
// law opens with its three time states, as the comparison needs.
TEST(SampleIndex, LargeDatabaseIsSearchedAndItsLawHasTimeStates) {
  xtfix::Installation inst;
  inst.databases.push_back(xtfix::big_text_database(1, 300));
  xtopen::Installed in(inst);
  ASSERT_TRUE(in.ok()) << in.error();
  std::string err;
  ASSERT_TRUE(xtfix::write_sample_indexes(in.written(), &err)) << err;
  ASSERT_EQ(in.start(), 0);
  const xtfix::ExpectedDatabase& exp = in.db(0);
  long expected = 0;
  for (const xtfix::ExpectedDocument& d : exp.documents) {
    bool hit = false;
    for (const std::string& p : d.paragraph_text) hit = hit || has_word(p, "gondoskodik");
    if (hit) expected++;
  }
  EXPECT_EQ(expected, 30);
  int list = xl_cimmut_open(xl_dbase_no2dt(1), 0);
  ASSERT_GE(list, 0);
  EXPECT_EQ(xl_cimmut_paracount(list), 300);
  EXPECT_EQ(narrow(list, 2, L"gondoskodik"), expected);
  xl_cimmut_close(list);
  ASSERT_EQ(exp.documents[0].states.size(), 3u);
  list = xl_cimmut_open(xl_dbase_no2dt(1), 0);
  ASSERT_GE(list, 0);
  int text = xl_text_opencimmut(list, 0, 0, 0);
  ASSERT_GE(text, 0);
  EXPECT_EQ(xl_time_open(text), 3);
  xl_time_close();
  xl_text_close(text);
  xl_cimmut_close(list);
}

}  // namespace
