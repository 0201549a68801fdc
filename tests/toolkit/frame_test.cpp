// Tests of the frame layer's rules that need no display: the main frame's
// size, window-manager decorations by style, the fallback resources and the
// command callback records.
#include <gtest/gtest.h>
#include <Xm/MwmUtil.h>

#include <set>
#include <string>

#include "toolkit/conv.h"
#include "toolkit/frame.h"
#include "toolkit/menu.h"

namespace {

// EXPECT_EXIT runs the call in a child process, so the exit it expects ends only that child. The
// child must leave with code 1 and its standard error must match the message.
TEST(FrameDeathTest, FurtherFrameNeedsTheMainFrame) {
  EXPECT_EXIT(CreateToplevelChildWindow(1, "x", nullptr), testing::ExitedWithCode(1),
              "Error:CreateChildWindow: missing main window");
}

TEST(Frame, MainFrameIsFiftyPixelsSmaller) {
  int w, h;
  tk_main_frame_size(1024, 768, &w, &h);
  EXPECT_EQ(974, w);
  EXPECT_EQ(718, h);
}

// The row for style 0 already expects the resize handle, so every other row carries it too.
// 0xCF0000 is the union of the six single bits tested below it; 0x400000 and 0x800000 both map to
// the title.
TEST(Frame, DecorationsByStyle) {
  const struct {
    long style;
    int decor;
  } cases[] = {
      {0, MWM_DECOR_RESIZEH},
      {0xCF0000, MWM_DECOR_RESIZEH | MWM_DECOR_MENU | MWM_DECOR_TITLE | MWM_DECOR_BORDER |
                     MWM_DECOR_MINIMIZE | MWM_DECOR_MAXIMIZE},
      {0x80000, MWM_DECOR_RESIZEH | MWM_DECOR_MENU},
      {0x400000, MWM_DECOR_RESIZEH | MWM_DECOR_TITLE},
      {0x800000, MWM_DECOR_RESIZEH | MWM_DECOR_TITLE},
      {0x40000, MWM_DECOR_RESIZEH | MWM_DECOR_BORDER},
      {0x20000, MWM_DECOR_RESIZEH | MWM_DECOR_MINIMIZE},
      {0x10000, MWM_DECOR_RESIZEH | MWM_DECOR_MAXIMIZE},
  };
  for (const auto& c : cases) EXPECT_EQ(c.decor, tk_style_decorations(c.style)) << std::hex << c.style;
}

TEST(Frame, FallbackResourcesInOrder) {
  const char* expect[] = {
      "*background: lightgray",          "*drawingarea.background: white",
      "*fontList: " TK_LATIN2_FONT,      "*buttonFontList: " TK_LATIN2_FONT,
      "*labelFontList: " TK_LATIN2_FONT, "*textFontList: " TK_LATIN2_FONT,
      "*uidev.title: X Developer's Test", "*mdichild.borderColor: black",
      "*mdichild.background: DarkBlue",  "*mdirow.background: lightgray",
      "*closebut.background: lightgray", "*logoframe.background: lightgray",
      "*statusdraw.foreground: #0000f0", "*helplabel.background: #c8ffc8",
  };
  int n = 0;
  while (tk_fallback_resources[n]) n++;
  // The count comes from walking to the table's null terminator. It has to be an ASSERT: expect
  // holds 14 entries, and a longer table would make the loop below read past its end.
  ASSERT_EQ(14, n);
  for (int i = 0; i < n; i++) EXPECT_STREQ(expect[i], tk_fallback_resources[i]);
}

// Button and control records go into one set of addresses, so a record handed out twice fails, and
// so does one shared between the two kinds.
TEST(Frame, CommandRecordsAreDistinctAcrossBlocks) {
  std::set<void*> seen;
  for (int i = 0; i < 1200; i++) {
    ButtonClientData* b = CreateButtonClient();
    ASSERT_NE(nullptr, b);
    EXPECT_TRUE(seen.insert(b).second);
  }
  for (int i = 0; i < 2100; i++) {
    ControlClientData* c = CreateControlClient();
    ASSERT_NE(nullptr, c);
    EXPECT_TRUE(seen.insert(c).second);
  }
}

long last_msg, last_w, last_l;
long record(unsigned m, unsigned w, unsigned long l) {
  last_msg = m;
  last_w = w;
  last_l = (long)l;
  return 0;
}

// Calls the callback directly with a null widget, so no display is needed. The record's command,
// 1234, must arrive as the second argument of message 273, with 0 as the third.
TEST(Frame, ButtonCallbackSendsCommand) {
  ButtonClientData* b = CreateButtonClient();
  b->procedure = record;
  b->command = 1234;
  buttonCB(nullptr, b, nullptr);
  EXPECT_EQ(273, last_msg);
  EXPECT_EQ(1234, last_w);
  EXPECT_EQ(0, last_l);
}

}  // namespace
