// Paragraph jumps: typed section references over sections, ranges, letters,
// articles and foreign keywords, structural places after '#', the one-
// paragraph comparison, the paragraph iterator, and the subject-word place
// taken from a list's search topic. The law comes from the fixture writer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/xl_mem.h"
#include "engine/xl_access.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"
#include "search/xl_findpara.h"
#include "search/xl_topicrec.h"
#include "tests/fixture/fixture_findpara.h"
#include "tests/support/app_double.h"
#include "tests/support/textenv.h"

namespace {

// A paragraph's place in this list is the number the tests expect back. The finders also answer 0
// for "nothing found", so paragraph 0 is only the heading and no case looks for a section in it.
// Its "4. §" is where the subject-word test starts.
const std::vector<std::string> kLaw = {
    "@EAdó~@d4. §(1)~Fejléc",  // 0
    "1. § Első",               // 1
    "2/A. § Betűs",            // 2
    "4-6. § Hatályon kívül",   // 3
    "7. § Hetedik",            // 4
    "Cikk 9 Kilencedik",       // 5
    "Article 12 Foreign",      // 6
};

TEST(FindParagraf, TypedReferences) {
  xtenv::TextEnv env(xtenv::one_db(xtfix::findpara_db(kLaw)));
  ASSERT_TRUE(env.ok) << env.error;
  int list = env.open(0, 0);
  ASSERT_GE(list, 0);
  // Exact numbers win over ranges, and a letter belongs to the number: "2/a" finds "2/A. §"
  // whatever the case, while "8/B" finds nothing. The references hold the section sign as the
  // single byte \xA7, though the law above is UTF-8.
  struct Case {
    const char* ref;
    long para;
  } cases[] = {
      {"1. \xA7", 1},  // section sign as the user types it
      {" 1. \xA7", 1},
      {"1", 1},
      {"2/A", 2},
      {"2/a", 2},
      {"5. \xA7", 3},   // inside the range 4-6 when nothing matches exactly
      {"5", 0},         // its window ends before the range's keyword
      {"7. \xA7", 4},
      {"Cikk 9", 5},
      {"cikk 9", 5},
      {"Article 12", 6},
      {"Article 13", 0},
      {"8/B", 0},
      {"", 0},
      {"szakasz", 0},
      {"#P(7)", 4},
      {"#P(7) ", 4},
      {" #P(7)", 4},
      {"#P(99)", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ref);
    EXPECT_EQ(xl_find_paragraf(list, c.ref, 0, 0), c.para);
  }
  // An unopened list number and a null reference both give the ordinary "nothing found" 0, not a
  // negative error code.
  EXPECT_EQ(xl_find_paragraf(63, "1. \xA7", 0, 0), 0);
  EXPECT_EQ(xl_find_paragraf(list, nullptr, 0, 0), 0);
}

TEST(FindParagraf, AbortButtonEndsTheScanWithNothing) {
  std::vector<std::string> law;
  // Section k stands at index k - 1, so "240. §" is paragraph 239.
  for (int k = 1; k <= 250; k++) law.push_back(std::to_string(k) + ". \xC2\xA7 Szakasz");
  xtenv::TextEnv env(xtenv::one_db(xtfix::findpara_db(law)));
  ASSERT_TRUE(env.ok) << env.error;
  int list = env.open(0, 0);
  ASSERT_GE(list, 0);
  AppDouble app;
  app.abort_after(1);
  EXPECT_EQ(xl_find_paragraf(list, "240. \xA7", 0, 1), 0);
  // Only the last argument differs from the call before. With the button not polled the same
  // reference is found, which shows that the 0 above comes from the abort and not from a missing
  // section.
  EXPECT_EQ(xl_find_paragraf(list, "240. \xA7", 0, 0), 239);
}

// A law that quotes another's section in an include text, shown in line
// before its own "1. §": looking for the section finds the law's own
// paragraph, with the includes shown and without.
TEST(FindParagraf, SectionQuotedInAnIncludeIsNotTheLaws) {
  xtfix::Database db = xtfix::findpara_db({"@EAdó~Fejléc", "@j1,2005,1,0~", "1. § Első", "2. § Második"});
  db.includes.push_back(xtfix::IncludeFile{1, {"1. § A másik törvény idézett szakasza"}});
  xtenv::TextEnv env(xtenv::one_db(db));
  ASSERT_TRUE(env.ok) << env.error;
  for (int shown : {1, 0}) {
    SCOPED_TRACE(shown ? "includes in line" : "includes hidden");
    // The switches are global and outlive a round, so each round clears them and sets the include
    // display before opening the list.
    for (int i = 0; i < XL_SW_COUNT; i++) xl_switch[i] = 0;
    xl_text_showallinclude(shown);
    xl_text_showbhinclude(shown ? 2 : 0, 0, 0);
    int list = env.open(0, 0);
    ASSERT_GE(list, 0);
    // The law's own section, wherever the include puts it.
    long own = -1, quoted = -1;
    // The include moves the paragraphs behind it, so both places are looked up by text instead of
    // being fixed numbers. "Els" stops before the accented letter and reads the same in each
    // encoding; "idézett" has one, so it is tried as UTF-8 and with the single byte \x82.
    for (long p = 0; p < xl_text_paracount(list); p++) {
      std::string text = xl_text_str(list, p);
      if (text.find("Els") != std::string::npos) own = p;
      if (text.find("idézett") != std::string::npos || text.find("id\x82zett") != std::string::npos)
        quoted = p;
    }
    ASSERT_GE(own, 0);
    if (shown) {
      ASSERT_GE(quoted, 0) << "the include is shown in line";
    }
    for (const char* ref : {"1. \xA7", "1"}) {
      SCOPED_TRACE(ref);
      EXPECT_EQ(xl_find_paragraf(list, ref, 0, 0), own);
    }
    xl_list_close(list);
  }
  // Leaves no include setting behind for the tests that follow.
  for (int i = 0; i < XL_SW_COUNT; i++) xl_switch[i] = 0;
}

TEST(FindParagraf, OneParagraph) {
  struct Case {
    const char* para;
    // A byte offset into para: in "4-6. \x15 x" it is 3, the dot after the number, and in the
    // "Cikk 3 x" rows 0, the keyword itself.
    int pos;
    const char* prefix;
    int n;
    const char* letter;
    // With 1 the number may follow other text, as in "Az 5. \x15-hoz"; with 0 the number behind "a
    // b c" is refused.
    int amend;
    int rc;
  } cases[] = {
      {"5. \x15 x", 1, "", 5, "", 0, 0},
      {"5/A. \x15 x", 3, "", 5, "", 0, -1},
      {"5/A. \x15 x", 3, "", 5, "A", 0, 0},
      {"5. \x15 x", 1, "", 5, "A", 0, -1},
      {"5. \x15 l\xE1sd 3/A", 1, "", 5, "", 0, 0},  // a later '/' is no letter
      {"4-6. \x15 x", 3, "", 5, "", 0, 0},
      {"4-6. \x15 x", 3, "", 7, "", 0, -1},
      {"4\xC4 6. \x15 x", 4, "", 6, "", 0, 0},
      {"Cikk 3 x", 0, "CIKK", 3, "", 0, 0},
      {"Cikk 3 x", 0, "", 3, "", 0, -1},
      {"Cikk 3 x", 0, "PARA", 3, "", 0, -1},
      {"Az 5. \x15-hoz", 7, "", 5, "", 1, 0},
      {"Az 6. \x15-hoz", 7, "", 5, "", 1, -1},
      {"a b c 5. \x15 x", 8, "", 5, "", 0, -1},
      {"nincs szam", 0, "", 5, "", 0, -1},
  };
  // The comparison needs no opened list. A range includes its upper end, so "4-6" takes 5 and 6
  // but not 7, and the byte \xC4 joins a range just as '-' does. Number and letter must both
  // agree: 5 is not 5/A, nor the other way round.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.para);
    EXPECT_EQ(xl_find_paragraf_hu(c.para, c.pos, c.prefix, c.n, c.letter, c.amend), c.rc);
  }
}

TEST(FindParagraf, IteratorGivesPlainTextInTheEnginePage) {
  xtenv::TextEnv env(xtenv::one_db(xtfix::findpara_db(kLaw)));
  ASSERT_TRUE(env.ok) << env.error;
  int list = env.open(0, 0);
  ASSERT_GE(list, 0);
  xl_paragraf_iterator it(list);
  // GetNext is given no length, so the buffer takes its size from the engine's line constant.
  std::vector<char> buf(XL_PLACE_LINESIZE);
  // The second round checks that GetFirst rewinds an iterator that has already run to its end.
  for (int round = 0; round < 2; round++) {
    ASSERT_EQ(it.GetFirst(), 1);
    std::vector<long> seen;
    long index = -1;
    std::string second;
    while (it.GetNext(buf.data(), &index) == 1) {
      // Copied at once, because the next GetNext writes into the same buffer.
      if (index == 1) second = buf.data();
      seen.push_back(index);
    }
    EXPECT_EQ(seen, (std::vector<long>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(second, "1. \xA7 Els\xF4");
  }
}

TEST(FindParagraf, SubjectWordOfATopic) {
  struct Case {
    const wchar_t* word;  // nullptr: no subject-word criterion
    long para;
  } cases[] = {
      {L"Adó", 3},        // "4. §" lies in the range 4-6
      {L"Illeték", 0},
      {nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.para);
    xtenv::TextEnv env(xtenv::one_db(xtfix::findpara_db(kLaw)));
    ASSERT_TRUE(env.ok) << env.error;
    int list = env.open(0, 0);
    ASSERT_GE(list, 0);
    auto* topic = static_cast<beallitstru*>(io_malloc(sizeof(beallitstru)));
    ASSERT_NE(topic, nullptr);
    // io_malloc does not clear the memory. Zeroing leaves every criterion count at 0, so the
    // subject word set below is the only criterion, and the nullptr case has none at all.
    std::memset(topic, 0, sizeof *topic);
    if (c.word) {
      topic->tszoszam = 1;
      xl_topic_wide_set(topic->tszo[0], c.word);
    }
    liststru* l = xl_list_rec(list);
    // The list holds its topic by pointer, so the old one is freed before it is replaced, and the
    // new one comes from the matching allocator.
    if (l->topic) io_free(l->topic);
    l->topic = topic;
    // The same list supplies the topic and is the text searched. "Adó" matches the heading's
    // subject word, whose place is "4. §"; no paragraph has exactly that number, so the range 4-6
    // at paragraph 3 answers.
    EXPECT_EQ(xl_find_jogter(list, list, 0, 0), c.para);
  }
}

}  // namespace
