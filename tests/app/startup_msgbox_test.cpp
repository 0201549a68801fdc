// Tests of the message box's layout, its dialog ids, its self-test mode, and
// of the display code page of the program's texts (UTF-8 literals and CWI-2
// texts to ISO-8859-2, UTF-8 literals to CWI-2).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/apptext.h"
#include "common/msgbox.h"
#include "app/startup.h"

namespace {

// Checks the message box and text conversion helpers by direct calls, with no box shown. The
// layout and conversion tests compare results with tables of expected values, and a row's label or
// type is printed when it fails. The id and self-test cases work through the globals msgboxID and
// argv_test, so each sets its global before the first call.
TEST(MsgBox, LayoutByTypeAndTextLength) {
  struct Case {
    int type, textlen;
    int height, textheight, buttony;
    std::vector<std::vector<int>> buttons;  // id, x, width
  };
  // A text length of 300 is the switch point: from there height, textheight and buttony each grow
  // by 25, as in 90 to 115, while the buttons keep their places.
  const std::vector<Case> cases = {
      {1, 10, 90, 60, 65, {{10, 77, 46}}},
      {2, 299, 90, 60, 65, {{11, 40, 45}, {12, 115, 45}}},
      {2, 300, 115, 85, 90, {{11, 40, 45}, {12, 115, 45}}},  // exactly 300: the taller box
      {3, 0, 90, 60, 65, {{13, 40, 45}, {14, 115, 45}}},
      {4, 1000, 115, 85, 90, {{11, 25, 45}, {12, 85, 45}, {14, 145, 45}}},
      {5, 0, 90, 60, 65, {}},  // no caller uses 5 and 6; no buttons
      {0, 0, 90, 60, 65, {}},
  };
  for (const Case& c : cases) {
    MsgBoxLayout l;
    msgbox_layout(c.type, c.textlen, &l);
    EXPECT_EQ(l.x, 100);
    EXPECT_EQ(l.y, 60);
    EXPECT_EQ(l.width, 200);
    EXPECT_EQ(l.height, c.height) << c.type << "/" << c.textlen;
    EXPECT_EQ(l.textheight, c.textheight) << c.type << "/" << c.textlen;
    EXPECT_EQ(l.buttony, c.buttony) << c.type << "/" << c.textlen;
    EXPECT_EQ(l.buttonheight, 15);
    // This stops the test on a mismatch, because the loop below indexes the expected buttons by
    // l.nbuttons.
    ASSERT_EQ(l.nbuttons, (int)c.buttons.size()) << c.type;
    for (int i = 0; i < l.nbuttons; i++) {
      EXPECT_EQ(l.button[i].id, c.buttons[i][0]);
      EXPECT_EQ(l.button[i].x, c.buttons[i][1]);
      EXPECT_EQ(l.button[i].width, c.buttons[i][2]);
    }
  }
}

TEST(MsgBox, IdsOfSuccessiveAndNestedBoxes) {
  int parent = -1;
  // 499 is the state with no box open; taking an id steps the counter up and releasing steps it
  // back.
  msgboxID = 499;
  EXPECT_EQ(msgbox_take_id(&parent), 500);
  EXPECT_EQ(parent, 0);
  msgbox_release_id();
  EXPECT_EQ(msgbox_take_id(&parent), 500) << "boxes one after the other share id 500";
  EXPECT_EQ(msgbox_take_id(&parent), 501) << "a box shown while 500 is open";
  EXPECT_EQ(parent, 500);
  msgbox_release_id();
  msgbox_release_id();
  EXPECT_EQ(msgboxID, 499);
  // A counter at 600 does not go on to 601: the ids start again at 500, with parent 0 as for an
  // outermost box.
  msgboxID = 600;
  EXPECT_EQ(msgbox_take_id(&parent), 500);
  EXPECT_EQ(parent, 0);
}

TEST(MsgBox, SelfTestModePrintsAndAnswersOk) {
  argv_test = 1;
  for (int type : {1, 2, 3, 4}) {
    testing::internal::CaptureStdout();
    // The answer is 10 for each type, although the layout above gives types 2 to 4 no button with
    // that id.
    EXPECT_EQ(app_messagebox("Figyelem", "Szöveg", type), 10);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Figyelem Szöveg\r\n");
  }
  argv_test = 0;
}

TEST(AppText, DisplayFormOfUtf8AndCwi2) {
  struct Case {
    const char* name;
    std::string in, out;
  };
  // One bad sequence makes the input count as CWI-2, byte by byte: in ED A0 80 only A0 changes, to
  // E1, as in the accents row. The euro literal is split before b because b is a hex digit and
  // would join the escape.
  const std::vector<Case> cases = {
      {"ascii", "Rendben", "Rendben"},
      {"utf-8 accents", "Újra ő ű Ő Ű á", "\xDAjra \xF5 \xFB \xD5 \xDB \xE1"},
      {"cwi-2 accents", "\x97jra \x93 \x96 \xA7 \x98 \xA0", "\xDAjra \xF5 \xFB \xD5 \xDB \xE1"},
      {"no latin-2 form", "a\xE2\x82\xAC" "b", "a?b"},  // euro sign
      {"lone lead byte is read as cwi-2", "\xC3x", "\xC3x"},
      {"overlong is read as cwi-2", "\xC0\xAF", "\xC0\xAB"},
      {"surrogate is read as cwi-2", "\xED\xA0\x80", "\xED\xE1\x80"},
  };
  for (const Case& c : cases) {
    char out[64];
    apptext_display(c.in.c_str(), out, sizeof out);
    EXPECT_EQ(std::string(out), c.out) << c.name;
  }
}

TEST(AppText, CwiFormOfUtf8Literals) {
  char out[64];
  EXPECT_EQ(std::string(apptext_cwi("Újra Nem ő", out, sizeof out)), "\x97jra Nem \x93");
  EXPECT_EQ(std::string(apptext_cwi("\x97jra", out, sizeof out)), "\x97jra");
}

TEST(AppText, OutputIsCutToItsBuffer) {
  // Room for three letters and the terminator; the x filling would show a missing terminator.
  char out[4] = {'x', 'x', 'x', 'x'};
  apptext_display("Valóban", out, sizeof out);
  EXPECT_EQ(std::string(out), "Val");
  apptext_cwi("Valóban", out, sizeof out);
  EXPECT_EQ(std::string(out), "Val");
  EXPECT_EQ(apptext_is_utf8(nullptr), 0);
  // A single byte holds just the terminator, which is also what null text gives.
  char one[1];
  apptext_display(nullptr, one, 1);
  EXPECT_EQ(one[0], 0);
}

}  // namespace
