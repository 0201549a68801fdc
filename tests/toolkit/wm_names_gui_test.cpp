// In-process GUI tests of the window names the window manager reads: the
// frame's caption and icon name and a dialog's title reach it in UTF-8
// (_NET_WM_NAME, _NET_WM_ICON_NAME), and the classic properties (WM_NAME,
// WM_ICON_NAME) declare the encoding their bytes are in, so a window manager
// shows "Szűkítés" and not garbage whichever it reads.
#include <gtest/gtest.h>
#include <Xm/Xm.h>
#include <Xm/BulletinB.h>
#include <Xm/DialogS.h>
#include <X11/Xatom.h>

#include <string>

#include "tests/support/frame_in_process.h"
#include "tests/support/gui_wait.h"
#include "tests/support/need_display.h"
#include "tests/support/text_property.h"
#include "tests/toolkit/gui_support.h"
#include "toolkit/conv.h"
#include "toolkit/frame.h"

namespace {


long proc(unsigned, unsigned, unsigned long) { return 0; }

// A UTF8_STRING property of window w; "<none>" when it is missing.
std::string utf8_property(Display* d, Window w, const char* name) {
  Atom type = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1024, False,
                         XInternAtom(d, "UTF8_STRING", False), &type, &format, &n, &after,
                         &data) != Success || !data)
    return "<none>";
  std::string s((const char*)data, n);
  XFree(data);
  return s;
}

TEST(Latin2ToUtf8, HungarianLettersAndAscii) {
  EXPECT_EQ(tk_latin2_to_utf8("Sz\xfbk\xedt\xe9s \xd5r \xdb"), "Szűkítés Őr Ű");
  EXPECT_EQ(tk_latin2_to_utf8("abc"), "abc");
  EXPECT_EQ(tk_latin2_to_utf8(""), "");
}

TEST(WmNames, FrameAndDialogTitlesInUtf8) {
  if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
  xttest::FrameSetAside aside;
  xttest::frame_xt_init("xttk_wm_names_gui_test");
  // CWI-2 caption: "Szűkítés – Őr".
  create_window(nullptr, proc, nullptr, nullptr, 0, nullptr, 0, 0, 300, 200, 0xCF0000, 0,
                "Sz\x96k\xa1t\x82s \xa7r");
  ASSERT_NE(nullptr, FirstWin);
  Widget shell = FirstWin->w[FW_SHELL];
  EXPECT_EQ(utf8_property(GlobalDisplay, XtWindow(shell), "_NET_WM_NAME"), "Szűkítés Őr");
  EXPECT_EQ(utf8_property(GlobalDisplay, XtWindow(shell), "_NET_WM_ICON_NAME"),
            "TavoRIN CD-kodrix");
  // The classic names: ő and Ő have no Latin-1 form, so compound text; a
  // title Latin-1 holds whole stays STRING.
  std::string encoding;
  EXPECT_EQ(xttest::text_property(GlobalDisplay, XtWindow(shell), XA_WM_NAME, &encoding), "Szűkítés Őr");
  EXPECT_EQ(encoding, "COMPOUND_TEXT");
  EXPECT_EQ(xttest::text_property(GlobalDisplay, XtWindow(shell), XA_WM_ICON_NAME),
            "TavoRIN CD-kodrix");
  struct Case {
    const char* cwi;  // the caption in the program's code page
    const char* utf8;
    const char* encoding;
  } cases[] = {
      {"Bet\x96t\xa1pus", "Betűtípus", "COMPOUND_TEXT"},
      {"Keres\x82si felt\x82telek", "Keresési feltételek", "STRING"},
      {"Adatok", "Adatok", "STRING"},
  };
  for (const Case& c : cases) {
    SetCaptionText(c.cwi);
    EXPECT_EQ(utf8_property(GlobalDisplay, XtWindow(shell), "_NET_WM_NAME"), c.utf8);
    EXPECT_EQ(xttest::text_property(GlobalDisplay, XtWindow(shell), XA_WM_NAME, &encoding), c.utf8);
    EXPECT_EQ(encoding, c.encoding) << c.utf8;
  }

  // A dialog shell gets its name when it is mapped.
  Widget dlg = XmCreateDialogShell(FirstWin->w[FW_MAIN], (char*)"dlg", nullptr, 0);
  tk_set_utf8_names(dlg, "Id\xf5" "adatok", nullptr);
  Widget board = XtVaCreateWidget("board", xmBulletinBoardWidgetClass, dlg, XmNwidth, 100,
                                  XmNheight, 50, NULL);
  XtManageChild(board);
  std::string name;
  xttest::pump_until(
      [&] {
        if (XtIsRealized(dlg)) name = utf8_property(GlobalDisplay, XtWindow(dlg), "_NET_WM_NAME");
        return name == "Időadatok";
      },
      "the dialog's _NET_WM_NAME");
  EXPECT_EQ(name, "Időadatok");
  EXPECT_EQ(xttest::text_property(GlobalDisplay, XtWindow(dlg), XA_WM_NAME), "Időadatok");
}

}  // namespace
