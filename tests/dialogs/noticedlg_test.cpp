// Notices without a screen: the wrapping of an EU source text, which saved
// topics call for which narrowing notice, when the sample-document notice
// is due, and that the builders make no dialog without a frame.
#include <gtest/gtest.h>

#include <string>

#include "common/options.h"
#include "dialogs/noticedlg.h"

namespace {

TEST(EuSource, WrapsAtTheFirstSpaceAfterEightyOneCharacters) {
  std::string spaced;
  for (int i = 0; i < 200; i++) spaced += i % 2 ? ' ' : 'a';
  std::string wrapped = euforras_wrap(spaced);
  // Lines of 81 characters, each break taking the space that followed.
  std::string first = spaced.substr(0, 81), second = spaced.substr(82, 81),
              third = spaced.substr(164);
  EXPECT_EQ(wrapped, first + "\r\n" + second + "\r\n" + third);

  struct Case {
    const char* what;
    std::string in, out;
  } cases[] = {
      {"a line end keeps the text", std::string(100, 'x') + "\n" + std::string(100, ' '),
       std::string(100, 'x') + "\n" + std::string(100, ' ')},
      {"no space: one line", std::string(300, 'x'), std::string(300, 'x')},
      {"short", "rovid szoveg", "rovid szoveg"},
      {"empty", "", ""},
      {"space at 81 does not break", std::string(80, 'x') + " y", std::string(80, 'x') + " y"},
      {"space at 82 breaks", std::string(81, 'x') + " y", std::string(81, 'x') + "\r\ny"},
  };
  for (const Case& c : cases) EXPECT_EQ(euforras_wrap(c.in), c.out) << c.what;
}

TEST(NarrowingNotice, TopicFilesCallForTheirNotice) {
  struct Case {
    const char* file;
    int kind;
  } cases[] = {
      {"/home/u/kuka/20000013.S01", 1}, {"20000026.s01", 1}, {"x0014.S01", 1},
      {"/a/b/70000012.s01", 2},         {"70000012.S01", 2}, {"70000011.S01", 0},
      {"0012.S02", 0},                  {"", 0},             {nullptr, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(szukitmessage_kind(c.file), c.kind) << (c.file ? c.file : "null");

  // With the option off or no notice due nothing is shown.
  int saved = opciorendszer_szukitmessage;
  opciorendszer_szukitmessage = 0;
  EXPECT_EQ(szukitmessage_show("20000013.S01"), -1);
  opciorendszer_szukitmessage = 1;
  EXPECT_EQ(szukitmessage_show("20000099.S01"), -1);
  opciorendszer_szukitmessage = saved;
}

TEST(SampleNotice, DueForDatabase32TypeZeroLines) {
  int saved = opciorendszer_MorlamessageBox;
  struct Case {
    int dno;
    const char* text;
    int type, option, due;
  } cases[] = {
      {32, "Ugyleiras J! GY 12", 0, 1, 1}, {32, "Ugyleiras J! GY 12", 1, 1, 0},
      {31, "Ugyleiras J! GY 12", 0, 1, 0}, {32, "Ugyleiras J!GY", 0, 1, 0},
      {32, "Ugyleiras J! GY 12", 0, 0, 0}, {32, nullptr, 0, 1, 0},
  };
  for (const Case& c : cases) {
    opciorendszer_MorlamessageBox = c.option;
    EXPECT_EQ(jogerosmasodfok_due(c.dno, c.text, c.type), c.due) << c.dno << " " << c.type;
  }
  opciorendszer_MorlamessageBox = saved;
}

TEST(StartMessage, NoFrameNoDialog) {
  EXPECT_EQ(dynamicstartmessage(), 0);
  EXPECT_EQ(jogerosmasodfok_show(), 0);
}

}  // namespace
