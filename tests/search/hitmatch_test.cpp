// Tests of the in-text word matching: the matched stretch under every mode
// (case, Hungarian accents, word boundaries, "/" around years, wildcards),
// quick words and their title levels, the pattern tables compiled from
// search words and topics, and the hit bytes the engine gives a paragraph of
// an opened text once its list carries a search word.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/xl_attrib.h"
#include "engine/xl_switch.h"
#include "search/xl_hitmatch.h"
#include "search/xl_topicrec.h"
#include "tests/fixture/fixture.h"
#include "tests/support/textenv.h"

namespace {

// The matched stretch of a pattern in a text (UTF-8 in, CWI-2 inside), or
// "-" when it does not match.
std::string stretch(const std::string& pattern, int mode, int distance, int option, const std::string& text) {
  rfindstru pat;
  // Level 2 lets the pattern match in body text as well as in titles.
  xl_rfind_compile(xtfix::to_cwi2(pattern).c_str(), &pat, 2, mode, distance, option);
  std::string t = xtfix::to_cwi2(text);
  // The matcher takes a writable, zero-terminated buffer, hence the copy. loc1 and loc2 are
  // globals that point into it, so they are read before it goes out of scope.
  std::vector<char> buf(t.begin(), t.end());
  buf.push_back(0);
  if (!xl_rfind_step(buf.data(), &pat)) return "-";
  // The stretch is half open: loc1 is its first byte and loc2 the byte after its last, so it must
  // not be empty and may end at the closing zero.
  EXPECT_TRUE(loc1 && loc2 && loc1 >= buf.data() && loc2 <= buf.data() + t.size() && loc1 < loc2);
  return xtfix::cwi2_to_utf8(std::string(loc1, loc2));
}

TEST(HitMatch, StretchOfEveryMode) {
  // Mode 1 wants the words side by side, mode 2 allows up to distance words between them: "nagy
  // kis" passes with 2 and fails with 1. Mode 3 wants all words, in order if option is 1; mode 4
  // is content with one. A failed start must not lose a later one: in "adó adó adó mértéke" the
  // three-word pattern fails at the first word and matches from the second.
  struct Case {
    const char* pattern;
    int mode, distance, option;
    const char* text;
    const char* expect;
  } cases[] = {
      {"adó", 1, 0, 0, "Az adózó és az adó mértéke", "adó"},
      {"ADÓ", 1, 0, 0, "Az Adó mértéke", "Adó"},                        // case folds
      {"őrség", 1, 0, 0, "AZ ŐRSÉG ÉS", "ŐRSÉG"},                       // accented upper case
      {"adó", 1, 0, 0, "adózás adózó", "-"},                             // whole words only
      {"adó*", 1, 0, 0, "Az adózás", "adózás"},
      {"ad?", 1, 0, 0, "az adó", "adó"},
      {"2004", 1, 0, 0, "a /2004/ évi", "/2004/"},                       // "/" around a year
      {"§", 1, 0, 0, "a 12. § szerint", "§"},
      {"adó mértéke", 1, 0, 0, "az adó és az adó mértéke", "adó mértéke"},
      {"adó adó mértéke", 1, 0, 0, "adó adó adó mértéke", "adó adó mértéke"},
      {"mértéke adó", 1, 0, 0, "az adó mértéke", "-"},
      {"adó mértéke", 2, 2, 0, "adó nagy kis mértéke", "adó nagy kis mértéke"},
      {"adó mértéke", 2, 1, 0, "adó nagy kis mértéke", "-"},
      {"mértéke adó", 3, 0, 0, "adó és mértéke", "adó és mértéke"},     // any order
      {"mértéke adó", 3, 0, 1, "adó és mértéke", "-"},                  // in order
      {"adó mértéke", 3, 0, 1, "adó és mértéke", "adó és mértéke"},
      {"nincs mértéke", 4, 0, 0, "adó és mértéke", "mértéke"},          // any word
      {"nincs mértéke", 3, 0, 7, "adó és mértéke", "mértéke"},
      {"adó", 5, 0, 0, "adó", "-"},                                      // unknown mode
      {"", 1, 0, 0, "adó", "-"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(stretch(c.pattern, c.mode, c.distance, c.option, c.text), c.expect)
        << c.pattern << " mode " << c.mode << " in " << c.text;
}

TEST(HitMatch, QuickWords) {
  // The quick word is a literal piece, in upper case, that a matching text must contain. It is the
  // first run without wildcards: "ad*ó" gives "AD". In mode 4 either word alone can match, so
  // neither is required and the result is a blank, as it is for a group made of wildcards only.
  struct Case {
    const char* group;
    int mode;
    const char* quick;
  } cases[] = {{"adó törvény", 1, "ADÓ"}, {"*adó", 1, "ADÓ"}, {"  ?? *", 1, " "},
               {"adó törvény", 4, " "},   {"ad*ó", 1, "AD"},   {"őrség", 3, "ŐRSÉG"}};
  for (const Case& c : cases) {
    rfindstru pat;
    xl_rfind_compile(xtfix::to_cwi2(c.group).c_str(), &pat, 2, c.mode, 0, 0);
    EXPECT_EQ(xtfix::cwi2_to_utf8(pat.quick), c.quick) << c.group;
  }
  rfindstru pat;
  // Pattern and quick word are both cut at 80 characters.
  std::string longgroup(120, 'a');
  xl_rfind_compile(longgroup.c_str(), &pat, 2, 1, 0, 0);
  EXPECT_EQ(std::strlen(pat.pattern), 80u);
  EXPECT_EQ(std::strlen(pat.quick), 80u);
}

TEST(HitMatch, QuickTestHonoursTitleLevels) {
  // Level 2 accepts the word anywhere, 1 behind the "@A1~" or "@A2~" marker, 0 only behind "@A1~".
  // The marker nearest before the word counts: in "@A1~cím@A3~adó" the word belongs to "@A3~", so
  // level 0 refuses it.
  struct Case {
    int level;
    const char* text;
    int found;
  } cases[] = {
      {2, "szöveg adó", 1},
      {0, "szöveg adó", 0},              // a main-title pattern needs the main-title marker
      {0, "@A1~adó", 1},
      {1, "@A1~adó", 1},
      {1, "@A2~adó", 1},
      {0, "@A2~adó", 0},
      {0, "@A1~cím@A3~adó", 0},
      {2, "nincs", 0},
  };
  for (const Case& c : cases) {
    rfindstru pat;
    // "adó" written directly in CWI-2, where \xA2 is the ó.
    xl_rfind_compile("ad\xA2", &pat, c.level, 3, 0, 0);
    EXPECT_EQ(xl_find_strstr(-1, xtfix::to_cwi2(c.text).c_str(), &pat), c.found) << c.text << " " << c.level;
  }
}

TEST(HitMatch, FoldingsInPlace) {
  std::string t = xtfix::to_cwi2("aZáŰ1-");
  std::vector<char> b(t.begin(), t.end());
  b.push_back(0);
  // Accented letters are raised as well, digits and signs stay, and the length does not change.
  mabcreg(b.data());
  EXPECT_EQ(xtfix::cwi2_to_utf8(b.data()), "AZÁŰ1-");
  std::string u = xtfix::to_cwi2("aábzű-\x01");
  std::vector<char> c(u.begin(), u.end());
  c.push_back(0);
  // Gives each letter a sorting value in which an accented letter has its own place: a, á and b
  // become 97, 98 and 99. Characters that are not letters keep their value.
  mabcidx(c.data());
  std::vector<int> got(c.begin(), c.end() - 1);
  // char may be signed, and then 131 would read as a negative number.
  for (int& g : got) g &= 0xFF;
  EXPECT_EQ(got, (std::vector<int>{97, 98, 99, 131, 126, '-', 1}));
}

TEST(HitMatch, PatternTablesFromWordsAndTopic) {
  // The empty middle word takes no slot, so "törvény" lands in kerexpbuf[1].
  wchar_t words[3][XL_HITWORDLEN] = {L"adó", L"", L"törvény"};
  static beallitstru topic;
  std::memset(&topic, 0, sizeof topic);
  // One group more than the topic table holds. Six full-text groups fill it, and the subtitle and
  // main title added below find no room, so entry 5 still has level 2.
  topic.teljesszam = 7;
  for (int k = 0; k < 7; k++) {
    wchar_t w[XL_TOPIC_WIDE];
    std::swprintf(w, XL_TOPIC_WIDE, L"szó%d", k);
    xl_topic_wide_set(topic.teljes[k], w);
    topic.teljesmode[k] = 2;
    topic.teljesdist[k] = 3;
  }
  topic.alcimszam = 1;
  xl_topic_wide_set(topic.alcim[0], L"alcím");
  topic.focimszam = 1;
  xl_topic_wide_set(topic.focim[0], L"főcím");
  // The search type is a global switch, so its value is kept here and put back at the end. It sets
  // the mode of the list's own words: type 0 gives mode 1, type 1 gives mode 3. Topic groups carry
  // their own mode and distance.
  int saved = xl_switch[XL_SW_SEARCHTYPE];
  xl_text_searchtype(0);
  EXPECT_EQ(xl_list_word(words, &topic), 8);   // two words, six topic groups
  EXPECT_EQ(keresszam, 2);
  EXPECT_EQ(indexszam, 6);
  EXPECT_EQ(kerexpbuf[0].mode, 1);
  EXPECT_EQ(xtfix::cwi2_to_utf8(kerexpbuf[1].pattern), "törvény");
  EXPECT_EQ(idxexpbuf[0].mode, 2);
  EXPECT_EQ(idxexpbuf[0].distance, 3);
  EXPECT_EQ(idxexpbuf[5].level, 2);
  // With one full-text group the titles fit behind it: entry 0 is the text, entry 1 the subtitle
  // with level 1, entry 2 the main title with level 0, three in all.
  topic.teljesszam = 1;
  EXPECT_EQ(xl_list_word(nullptr, &topic), 3);
  EXPECT_EQ(idxexpbuf[1].level, 1);
  EXPECT_EQ(idxexpbuf[2].level, 0);
  EXPECT_EQ(idxexpbuf[2].mode, 3);
  EXPECT_EQ(xtfix::cwi2_to_utf8(idxexpbuf[2].pattern), "főcím");
  xl_text_searchtype(1);
  EXPECT_EQ(xl_list_word(words, nullptr), 2);
  EXPECT_EQ(kerexpbuf[0].mode, 3);
  xl_text_searchtype(saved);
  // The tables are global too; building them from nothing leaves no patterns for later tests.
  xl_list_word(nullptr, nullptr);
}

// Through the engine: a list's search word colours its words in a paragraph.
TEST(HitMatchEngine, SearchWordMarksHitBytesOfAParagraph) {
  xtfix::Database db;
  db.number = 1;
  db.name = "Jogszabalyok";
  db.short_name = "JOG";
  db.type = 60;
  db.areas.push_back({1, 0, "TV", "Torveny", "Torvenyek"});
  xtfix::Document d;
  d.file_name = "A10T0001.TV";
  d.title = "Adótörvény ";
  d.kind = 1;
  d.paragraphs.push_back({"@A1~Cím"});
  d.paragraphs.push_back({"Az adó és az Adózás, az ADÓ mértéke"});
  d.paragraphs.push_back({"Záró bekezdés"});
  db.documents.push_back(d);
  xtenv::TextEnv env(xtenv::one_db(db));
  ASSERT_TRUE(env.ok);
  int text = env.open(0, 0);
  ASSERT_GE(text, 0);
  wchar_t words[3][XL_HITWORDLEN] = {L"adó", L"", L""};
  ASSERT_EQ(xl_find_setword(text, words), 0);
  EXPECT_EQ(xl_find_issearchword(text), 1);
  // A global display setting, switched off again at the end of the test.
  xl_text_showsearch(1);
  char* clr = nullptr;
  char* shown = xl_text_color(text, 0, 1, &clr, nullptr);
  ASSERT_TRUE(shown && clr);
  // A copy of its own, since the same paragraph is asked for again below.
  std::string s = shown;
  std::string marked;
  // clr runs parallel to the text, one byte per character. The hit is a single bit in it, so it is
  // masked out and other colour bits do not disturb the comparison.
  for (size_t k = 0; k < s.size(); k++) marked.push_back((clr[k] & XL_CLR_HIT) ? 'x' : '.');
  std::string want;
  std::string plain = xtfix::cwi2_to_utf8(s);
  // "adó" and "ADÓ" are hits, "Adózás" is not.
  size_t a = s.find(xtfix::to_cwi2("adó")), b = s.find(xtfix::to_cwi2("ADÓ"));
  // The capital A followed by small letters keeps "Adózás" out of both lookups, so a and b are the
  // places of the two real hits.
  ASSERT_NE(a, std::string::npos);
  ASSERT_NE(b, std::string::npos);
  std::string expect(s.size(), '.');
  // Three bytes per hit, because ó is one byte in CWI-2.
  for (size_t k = 0; k < 3; k++) expect[a + k] = expect[b + k] = 'x';
  EXPECT_EQ(marked, expect) << plain;
  ASSERT_EQ(xl_find_clearword(text), 0);
  EXPECT_EQ(xl_find_issearchword(text), 0);
  // Coloured anew after the words are cleared: the text is the same, but no byte may still carry
  // the hit bit.
  xl_text_color(text, 0, 1, &clr, nullptr);
  for (size_t k = 0; k < s.size(); k++) EXPECT_FALSE(clr[k] & XL_CLR_HIT) << k;
  xl_text_showsearch(0);
  EXPECT_EQ(xl_find_setword(99, words), -1);
}

}  // namespace
