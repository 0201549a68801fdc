// Tests of the older full-text dialog's conversions: distance choices to
// match types and back, word and year fields into the search topic, the
// one-line forms of the fields, the typed-letter jump in the marked lists
// and the word history it writes back.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/fulltext.h"
#include "dialogs/oldszukit.h"
#include "search/xl_topic.h"
#include "search/xl_topicrec.h"

namespace {

TEST(OldSzukit, DistanceChoicesMapToMatchTypesAndBack) {
  struct Case {
    int choice, type, dist;
  } cases[] = {{0, 3, 0}, {1, 1, 0}, {2, 4, 0}, {3, 2, 1}, {5, 2, 3}, {7, 2, 5}};
  for (const Case& c : cases) {
    int dist = -1;
    EXPECT_EQ(c.type, oldszukit_choice_type(c.choice, &dist)) << c.choice;
    EXPECT_EQ(c.dist, dist) << c.choice;
    EXPECT_EQ(c.choice, oldszukit_type_choice(c.type, c.dist)) << c.choice;
  }
  int dist = -1;
  EXPECT_EQ(3, oldszukit_choice_type(-1, &dist));  // nothing chosen
  EXPECT_EQ(3, oldszukit_choice_type(8, &dist));
  EXPECT_EQ(0, oldszukit_type_choice(2, 9));  // a distance no choice offers
  EXPECT_EQ(0, oldszukit_type_choice(0, 0));
  EXPECT_EQ("egy bekezd\x82sen bel\x81l", oldszukit_choice_text(0));
  EXPECT_EQ("szavak 3 t\xA0vols\xA0gra", oldszukit_choice_text(5));
  EXPECT_EQ("", oldszukit_choice_text(8));
}

std::wstring word(const void* field) {
  wchar_t copy[XL_TOPIC_WIDE];
  xl_topic_wide_get(field, copy);
  return copy;
}

TEST(OldSzukit, WordFieldsFillTheirGroup) {
  std::unique_ptr<beallitstru> t(new beallitstru);
  xl_topic_torol(t.get());
  // Blank lines are dropped; the choice gives every entry its type.
  EXPECT_EQ(2, oldszukit_store_words(t.get(), FT_ALCIM, L"ad\u00f3 t\u00f6rv\u00e9ny\r\n\r\n  \r\nilleték", 5));
  EXPECT_EQ(2, (int)t->alcimszam);
  EXPECT_EQ(L"ad\u00f3 t\u00f6rv\u00e9ny", word(t->alcim[0]));
  EXPECT_EQ(L"illeték", word(t->alcim[1]));
  EXPECT_EQ(2, (int)t->alcimmode[1]);
  EXPECT_EQ(3, (int)t->alcimdist[1]);
  EXPECT_EQ(0, (int)t->focimszam);

  // Lines beyond the sixteenth are not taken; an overlong line is cut.
  std::wstring many;
  for (int k = 0; k < 20; k++) many += L"szo" + std::to_wstring(k) + L"\n";
  EXPECT_EQ(16, oldszukit_store_words(t.get(), FT_TELJES, many.c_str(), 2));
  EXPECT_EQ(L"szo15", word(t->teljes[15]));
  EXPECT_EQ(4, (int)t->teljesmode[15]);
  std::wstring longline(400, L'a');
  EXPECT_EQ(1, oldszukit_store_words(t.get(), FT_FOCIM, longline.c_str(), 0));
  EXPECT_EQ(256u, word(t->focim[0]).size());
  EXPECT_EQ(3, (int)t->focimmode[0]);
  EXPECT_EQ(0, oldszukit_store_words(t.get(), 3, L"x", 0));  // not a word group
}

TEST(OldSzukit, YearFieldGivesRanges) {
  struct Case {
    const char* text;
    std::vector<std::pair<int, int>> ranges;
  } cases[] = {
      {"2005-1990", {{1990, 2005}}},
      {"2001", {{2001, 2001}}},
      {" 19 98 - 2002 \r\n\r\n2010", {{1998, 2002}, {2010, 2010}}},
      {"1990 / 1995", {{1990, 1995}}},
      {"abc\r\n", {}},
      {"", {}},
  };
  std::unique_ptr<beallitstru> t(new beallitstru);
  for (const Case& c : cases) {
    xl_topic_torol(t.get());
    EXPECT_EQ((int)c.ranges.size(), oldszukit_store_years(t.get(), c.text)) << c.text;
    for (size_t k = 0; k < c.ranges.size(); k++) {
      EXPECT_EQ(c.ranges[k].first, (int)t->evtol[k]) << c.text;
      EXPECT_EQ(c.ranges[k].second, (int)t->evig[k]) << c.text;
    }
  }
  std::string many;
  for (int k = 0; k < 20; k++) many += std::to_string(1990 + k) + "\r\n";
  xl_topic_torol(t.get());
  EXPECT_EQ(16, oldszukit_store_years(t.get(), many.c_str()));
  EXPECT_EQ(2005, (int)t->evig[15]);
}

TEST(OldSzukit, OneLineFormsOfTheFields) {
  EXPECT_EQ("ad\xA2;t\x94rv\x82ny", oldszukit_join("ad\xA2\r\nt\x94rv\x82ny"));
  EXPECT_EQ("a;;b", oldszukit_join("a\n\nb"));
  EXPECT_EQ("a\r\nb\r\n", oldszukit_split("a;b;"));
  EXPECT_EQ("", oldszukit_join(""));
}

const char* const kRows[] = {"  Alkotm\xA0ny", "Bels\x93", " B\xA1r\xA2s\xA0g", "bank", "\x90gazat", "  "};
const char* row(long r) { return kRows[r]; }

TEST(OldSzukit, TypedLetterJumpsToTheNextRowWrapping) {
  struct Case {
    int typed, current, want;
  } cases[] = {
      {'b', 0, 1},     // the next "b" row
      {'b', 1, 2},
      {'b', 3, 1},     // from the last "B..." row back to the first
      {'B', -1, 1},    // no current row: row 0 is tested first
      {'a', 0, 0},     // only the current row matches: it stays
      {'z', 2, -1},
      {0x82, 0, 4},    // lower-case of the Hungarian capital É
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.want, oldszukit_jump(c.typed, c.current, 6, row)) << (char)c.typed << c.current;
  EXPECT_EQ(-1, oldszukit_jump('a', 0, 0, row));
}

TEST(OldSzukit, HistoryTakesNewTextsFirst) {
  std::vector<std::string> old;
  for (int k = 1; k <= 12; k++) old.push_back("h" + std::to_string(k));
  std::vector<std::string> lists[3] = {old, old, old};
  {
    std::string texts[3] = {"egy", "ketto", "harom"};
    std::vector<std::string> keys = oldszukit_history(texts, lists);
    ASSERT_EQ(12u, keys.size());
    EXPECT_EQ("egy", keys[0]);
    EXPECT_EQ("harom", keys[2]);
    EXPECT_EQ("h1", keys[3]);  // the old first entry moves down by three
    EXPECT_EQ("h9", keys[11]);  // the old tenth to twelfth drop out
  }
  {
    std::string texts[3] = {"", "h4", "uj"};  // empty and known texts are no news
    std::vector<std::string> keys = oldszukit_history(texts, lists);
    ASSERT_EQ(12u, keys.size());
    EXPECT_EQ("uj", keys[0]);
    EXPECT_EQ("h1", keys[1]);
  }
  {
    std::string texts[3] = {"a", "", ""};
    std::vector<std::string> few[3] = {{}, {}, {"x"}};
    EXPECT_EQ((std::vector<std::string>{"a", "x"}), oldszukit_history(texts, few));
  }
}

}  // namespace
