// The words a search looked for, handed to an opened text as the search
// commands hand them (the list's search words, or the full-text groups of
// its topic), are each marked as hits where the text window draws the
// paragraph: all three of a three-word search, the third one too.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/xl_attrib.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"
#include "search/xl_hitmatch.h"
#include "search/xl_topic.h"
#include "search/xl_topicrec.h"
#include "tests/fixture/fixture.h"
#include "tests/support/textenv.h"

namespace {

const char kParagraph[] = "Egy alma, egy korte es egy szilva";
const wchar_t* const kWords[3] = {L"alma", L"korte", L"szilva"};

xtfix::Database one_law() {
  xtfix::Database db;
  db.number = 1;
  db.name = "Jogszabalyok";
  db.short_name = "JOG";
  db.type = 60;
  db.areas.push_back({1, 0, "TV", "Torveny", "Torvenyek"});
  xtfix::Document d;
  d.file_name = "A10T0001.TV";
  d.title = "Torveny ";
  d.kind = 1;
  d.paragraphs = {{"@A1~Cim"}, {kParagraph}, {"Zaro bekezdes"}};
  db.documents.push_back(d);
  return db;
}

// The bytes of the paragraph that are not marked as hits, as text: the
// words that were looked for are left out, the rest shows.
std::string unmarked(const std::string& text, const char* clr) {
  std::string out;
  for (size_t k = 0; k < text.size(); k++)
    out += (clr[k] & XL_CLR_HIT) ? '_' : text[k];
  return out;
}

TEST(AttribThreeWords, EveryWordOfAThreeWordSearchIsMarked) {
  xtenv::OpenedText t(one_law());
  ASSERT_GE(t.text, 0) << t.env.error;
  const int was_shown = xl_switch[XL_SW_SEARCH];
  xl_text_showsearch(1);
  struct Case {
    const char* what;
    bool topic;  // the words as the topic's full-text groups, else search words
  } cases[] = {{"three search words", false}, {"three full-text groups of a topic", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wchar_t words[3][XL_SEARCHWORDLEN] = {};
    beallitstru* topic = new beallitstru;
    xl_topic_torol(topic);
    for (int k = 0; k < 3; k++) {
      if (c.topic) {
        wchar_t w[XL_TOPIC_WIDE] = {};
        wcsncpy(w, kWords[k], XL_TOPIC_WIDE - 1);
        memcpy(topic->teljes[k], w, sizeof w);
        topic->teljesmode[k] = 1;
      } else {
        wcsncpy(words[k], kWords[k], XL_SEARCHWORDLEN - 1);
      }
    }
    topic->teljesszam = c.topic ? 3 : 0;
    ASSERT_EQ(xl_find_settopic(t.text, c.topic ? topic : nullptr), 0);
    ASSERT_EQ(xl_find_setword(t.text, words), 0);
    delete topic;
    char* clr = nullptr;
    paraszinstru sz;
    std::string text = xl_text_color(t.text, 0, 1, &clr, &sz);
    ASSERT_EQ(text, kParagraph);
    EXPECT_EQ(unmarked(text, clr), "Egy ____, egy _____ es egy ______");
    EXPECT_EQ(sz.hit, 1);
  }
  xl_find_clearword(t.text);
  xl_find_settopic(t.text, nullptr);
  xl_text_showsearch(was_shown);
}

}  // namespace
