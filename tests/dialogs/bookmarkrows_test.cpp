// The rows of the bookmark list: the database's short name, the window's
// title and the bookmarked paragraph's plain text (not the document's file
// name and a paragraph index), on a fixture database with its engine
// started; no windows exist here, so the title column stays empty.
#include <gtest/gtest.h>

#include <string>

#include "common/messages.h"
#include "common/bookmark.h"
#include "dialogs/infodlg.h"
#include "engine/xl_catalog.h"
#include "engine/xl_codepage.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_timestate.h"
#include "tests/support/open_env.h"

namespace {

TEST(BookmarkRows, ShowTheParagraphsText) {
  xtfix::Installation inst;
  inst.databases.push_back(xtopen::laws_db(3));
  xtopen::Installed in(inst);
  ASSERT_TRUE(in.ok()) << in.error();
  ASSERT_EQ(in.start(), 0);
  int list = xl_cimmut_open(xl_dbase_no2dt(1), 0);
  ASSERT_GE(list, 0);
  int text = xl_text_opencimmut(list, 0, 0xFFF2, 0xFFF2);
  ASSERT_GE(text, 0);
  std::string name = xl_text_textname(text);
  initbookmark();
  struct Case {
    long para;
    const char* plain;
  } cases[] = {{1, "Első bekezdés, szám "}, {2, "Harmadik bekezdés"}, {0, ". törvény"}};
  for (const Case& c : cases) addbookmark(mt_to_handle(text, HK_JOGSZAB), c.para);
  for (long row = 0; row < 3; row++) {
    const Case& c = cases[row];
    char** cols = infodlg_bookmark_rows(row);
    ASSERT_NE(cols, nullptr);
    EXPECT_STREQ(cols[0], "JOG") << row;
    EXPECT_NE(std::string(cols[1]), name) << row;
    EXPECT_NE(std::string(cols[2]).find(xtfix::to_cwi2(c.plain)), std::string::npos)
        << row << ": " << cols[2];
  }
  // A row past the table gives empty columns.
  char** none = infodlg_bookmark_rows(9);
  EXPECT_STREQ(none[2], "");
  initbookmark();
}

}  // namespace
