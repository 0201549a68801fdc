// Notes without a screen: the blank-line helpers, and the jump to a note
// (an open window of the text is activated, otherwise the text is opened
// from its title index in a new window and moved to the note's paragraph;
// a note of a text that does not exist opens nothing and leaks no list).
// A scripted application finds and opens the windows; the comment files
// come from the fixture writer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/messages.h"
#include "dialogs/notesdlg.h"
#include "engine/xl_state.h"
#include "tests/fixture/fixture_links.h"
#include "tests/support/dialog_app_double.h"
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
  ScriptedDialogApp app;
  JumpEnv() {
    std::string error;
    // Paragraph k of the first law carries the technical number 0xa0 + k.
    EXPECT_TRUE(xtfix::write_comments(std::string(WRITEPATH) + "comment/",
                                      {{1, "A10T0001.TV", 0xa3, "harmadik"},
                                       {1, "A10T0001.TV", 0x77, "nincs ilyen bekezdes"},
                                       {1, "A10T0009.TV", 0xa1, "nincs ilyen szoveg"}},
                                      &error))
        << error;
  }
  // The texts the application was asked to show stay open, as their
  // windows would keep them.
  ~JumpEnv() {
    for (int s = 0; s < xl_list_get_listmax(); s++) {
      liststru* l = xl_list_rec(s);
      if (l && l->kind != XL_LIST_FREE) xl_text_close(s);
    }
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
  const int slot = handle_to_mt(h);
  EXPECT_EQ(e.app.calls, (std::vector<std::string>{
                             "find A10T0001.TV 1",
                             "open " + std::to_string(slot) + " " + std::to_string(h) + " ottluk"}));
  int lists = open_lists();
  EXPECT_EQ(lists, 1);  // the title index was closed again
  EXPECT_EQ(e.app.depth, 0);

  // The second jump finds the window: activated, not opened again.
  e.app.calls.clear();
  e.app.law_window = h;
  para = -1;
  EXPECT_EQ(notes_goto(1, &para), h);
  EXPECT_EQ(e.app.calls, (std::vector<std::string>{"find A10T0001.TV 1",
                                                   "activate " + std::to_string(h)}));
  EXPECT_EQ(para, 0);  // no paragraph carries that number: the top
  EXPECT_EQ(open_lists(), lists);
}

// A text whose window cannot be made is closed again at once.
TEST(NotesJump, NoWindowClosesTheText) {
  JumpEnv e;
  ASSERT_TRUE(e.env.ok) << e.env.error;
  e.app.open_answer = -1;
  EXPECT_EQ(notes_goto(0), -1);
  EXPECT_EQ(e.app.calls.size(), 2u);
  EXPECT_EQ(open_lists(), 0);
  EXPECT_EQ(e.app.depth, 0);
}

TEST(NotesJump, MissingTextOrNoteOpensNothing) {
  JumpEnv e;
  ASSERT_TRUE(e.env.ok) << e.env.error;
  EXPECT_EQ(notes_goto(2), -1);
  EXPECT_EQ(notes_goto(3), -1);   // beyond the last note
  EXPECT_EQ(notes_goto(-1), -1);
  EXPECT_EQ(e.app.calls, std::vector<std::string>{"find A10T0009.TV 1"});  // nothing opened
  EXPECT_EQ(open_lists(), 0);
}

}  // namespace
