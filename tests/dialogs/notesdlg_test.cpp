// Notes without a screen: the blank-line helpers, and the jump to a note
// (an open window of the text is activated, otherwise the text is opened
// from its title index in a new window and moved to the note's paragraph;
// a note of a text that does not exist opens nothing and leaks no list).
// The window calls are recorders; the comment files come from the fixture
// writer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/engwin.h"
#include "common/messages.h"
#include "dialogs/notesdlg.h"
#include "engine/xl_state.h"
#include "tests/app/engwin_test_util.h"
#include "tests/fixture/fixture_links.h"
#include "tests/support/textenv.h"

namespace {

TEST(NotesHelpers, BlankLinesGo) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"\r\n\r\na\r\n\r\n\r\nb\r\n", "a\r\nb"},
      {"a\r\n\r\nb", "a\r\nb"},
      {"a\r\nb", "a\r\nb"},
      {"\r\n", ""},
      {"\r\n\r\n\r\n", ""},
      {"x", "x"},   // shorter than two: left alone
      {"", ""},
      {"a\r\r\n\r\n\n", "a\r\r\n\n"},  // bare CR and LF are no line ends
  };
  for (const Case& c : cases) {
    std::string narrow = c.in;
    std::vector<char> buf(narrow.begin(), narrow.end());
    buf.push_back(0);
    enterkidob(buf.data());
    EXPECT_EQ(std::string(buf.data()), c.out) << testing::PrintToString(c.in);

    std::wstring wide(c.in.begin(), c.in.end());
    std::vector<wchar_t> wbuf(wide.begin(), wide.end());
    wbuf.push_back(0);
    wenterkidob(wbuf.data());
    EXPECT_EQ(std::wstring(wbuf.data()), std::wstring(c.out.begin(), c.out.end()))
        << testing::PrintToString(c.in);
  }
  enterkidob(nullptr);
  wenterkidob(nullptr);
  wchar_t w[] = {L'\x151', L'\r', L'\n', L'\r', L'\n', L'\x171', 0};  // wide letters stay whole
  wenterkidob(w);
  EXPECT_EQ(std::wstring(w), std::wstring(L"\x151\r\n\x171"));
}

struct JumpEnv {
  xtenv::TextEnv env{xtenv::one_db(xtfix::click_db())};
  JumpEnv() {
    ewtest::install_recorders();
    std::string error;
    // Paragraph k of the first law carries the technical number 0xa0 + k.
    EXPECT_TRUE(xtfix::write_comments(std::string(WRITEPATH) + "comment/",
                                      {{1, "A10T0001.TV", 0xa3, "harmadik"},
                                       {1, "A10T0001.TV", 0x77, "nincs ilyen bekezdes"},
                                       {1, "A10T0009.TV", 0xa1, "nincs ilyen szoveg"}},
                                      &error))
        << error;
  }
  ~JumpEnv() {
    while (!ewtest::rec().windows.empty()) ewtest::fake_destroy(ewtest::rec().windows.begin()->first);
    engwin_default_calls();
  }
};

int open_lists() {
  int n = 0;
  for (int s = 0; s < xl_list_get_listmax(); s++) {
    liststru* l = xl_list_rec(s);
    if (l && l->kind != XL_LIST_FREE) n++;
  }
  return n;
}

TEST(NotesJump, OpensTheTextOnceAndMovesToTheParagraph) {
  JumpEnv e;
  ASSERT_TRUE(e.env.ok) << e.env.error;
  long para = -1;
  int h = notes_goto(0, &para);
  ASSERT_GT(h, 0);
  EXPECT_EQ(handle_to_tipus(h), HK_JOGSZAB);
  EXPECT_EQ(para, 3);
  ASSERT_EQ(ewtest::rec().created.size(), 1u);
  EXPECT_EQ(engwin_tag(h), std::string("ottluk"));
  int lists = open_lists();
  EXPECT_EQ(lists, 1);  // the title index was closed again

  // The second jump finds the window: activated, not opened again.
  ewtest::rec().active = -1;
  para = -1;
  EXPECT_EQ(notes_goto(1, &para), h);
  EXPECT_EQ(ewtest::rec().created.size(), 1u);
  EXPECT_EQ(ewtest::rec().active, h);
  EXPECT_EQ(para, 0);  // no paragraph carries that number: the top
  EXPECT_EQ(open_lists(), lists);
}

TEST(NotesJump, MissingTextOrNoteOpensNothing) {
  JumpEnv e;
  ASSERT_TRUE(e.env.ok) << e.env.error;
  EXPECT_EQ(notes_goto(2), -1);
  EXPECT_EQ(notes_goto(3), -1);   // beyond the last note
  EXPECT_EQ(notes_goto(-1), -1);
  EXPECT_TRUE(ewtest::rec().created.empty());
  EXPECT_EQ(open_lists(), 0);
}

}  // namespace
