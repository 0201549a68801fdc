// GUI tests of the dialog engine on the test display: dialog units and
// placement, the messages a procedure receives and their order, ending by a
// button, Escape, Enter and the window manager's close, abandoning in 272,
// nested dialogs on the stack and its limits, moving, and posted messages.
#include <gtest/gtest.h>

#include <malloc.h>

#include "tests/toolkit/dialog_gui_env.h"
#include "toolkit/dialog.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/tkerr.h"
#include "toolkit/xmtext.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's count of the bytes allocated (its allocator takes
// malloc's place).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace dlgtest {
namespace {

TEST(DialogScales, FromTheLabelFont) {
  struct Case {
    int height, widest;
    float h, v;
  } cases[] = {
      {13, 6, 2.0f, 2.0f},
      {16, 9, 3.0f, 2.4615f},
      {13, 9, 3.0f, 2.0f},  // only both values together keep the plain scale
      {26, 12, 4.0f, 4.0f},
  };
  for (const Case& c : cases) {
    float h = 0, v = 0;
    dlg_scales(c.height, c.widest, &h, &v);
    EXPECT_NEAR(c.h, h, 1e-3) << c.height << "/" << c.widest;
    EXPECT_NEAR(c.v, v, 1e-3) << c.height << "/" << c.widest;
  }
}

using DialogEngine = DialogGui;

TEST_F(DialogEngine, ControlsSitAtTheirDialogUnits) {
  // The fallback label font "fixed" is 6 x 13: two pixels per unit.
  CreateDialogInd(10, 20, 200, 150, proc<700>, "Egy", 0x80, "BorDlg", 14, "Arial", 0, 700);
  DialogData_tag* d = dlg_find(700);
  ASSERT_NE(nullptr, d);
  EXPECT_FLOAT_EQ(2.0f, d->hscale);
  EXPECT_FLOAT_EQ(2.0f, d->vscale);
  EXPECT_EQ(6, d->fontwidth);
  AddButton(700, 1, "&Rendben", 5, 120, 50, 14, 1);
  AddEdit(700, 10, "abc", 5, 5, 100, 12, 0, 0, 0, 0);
  AddStaticText(700, 11, "Szoveg", 5, 20, 80, 10, 0, 0);
  AddCheckBox(700, 12, "Jelolo", 5, 35, 80, 10, 0, 0);
  AddRadioButton(700, 13, "Valaszto", 5, 50, 80, 10, 0);
  AddListBox(700, 14, 110, 5, 80, 60, 0);
  AddComboBox(700, 15, 110, 70, 80, 12, 3, 0);

  struct Case {
    const char* what;
    Widget w;
    Geometry want;
  } cases[] = {
      {"button is 2 pixels smaller", d->buttons[0].w, {10, 240, 98, 26}},
      {"edit", d->edits[0].w, {10, 10, 200, 24}},
      {"static column", d->statics[0].column, {10, 40, 160, 20}},
      {"check box", d->checks[0].w, {10, 70, 160, 20}},
      {"radio button", d->radios[0].w, {10, 100, 160, 20}},
      {"list's scrolled window", XtParent(d->lists[0].w), {220, 10, 160, 120}},
      {"combo box", d->combos[0].w, {220, 140, 160, 24}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.want, geometry(c.w)) << c.what;
  Geometry board = geometry(d->board);
  EXPECT_EQ(400, board.width);
  EXPECT_EQ(300, board.height);
}

TEST_F(DialogEngine, PlacedExplicitlyUnlessFarLeft) {
  struct Case {
    int x;
    bool centred;
  } cases[] = {{-10000, true}, {-500, true}, {-499, false}, {30, false}};
  // The main window sits at 0 in its shell: the scaled x alone decides,
  // -1000 pixels (-500 units) and below centre the dialog.
  int id = 710;
  for (const Case& c : cases) {
    CreateDialogInd(c.x, 10, 100, 50, proc<710>, "", 0, "", 0, "", 0, id);
    DialogData_tag* d = dlg_find(id);
    ASSERT_NE(nullptr, d);
    Boolean def = False;
    XtVaGetValues(d->board, XmNdefaultPosition, &def, NULL);
    EXPECT_EQ(c.centred, def != 0) << c.x;
    id++;
  }
}

TEST_F(DialogEngine, MessagesInOrderAndAButtonEndsWithItsId) {
  CreateDialogInd(10, 10, 150, 80, proc<701>, "Uzenetek", 0x80, "BorDlg", 0, "", 0, 701);
  AddButton(701, 1, "OK", 5, 50, 40, 14, 1);
  AddButton(701, 7, "Mas", 60, 50, 40, 14, 0);
  handlers()[701] = [](unsigned msg, unsigned w, unsigned long) -> long {
    if (msg == 273 && w == 7) DestroyDialog(701, 7);
    return 0;
  };
  DialogData_tag* d = dlg_find(701);
  Script s;
  s.then([&] {
     EXPECT_EQ(701, DialogOnList[0]);
     EXPECT_EQ(1, d->running);
     click(d->buttons[1].w);
   }).start();
  EXPECT_EQ(7, ExecDialog(701));
  std::vector<Msg> want = {{701, 272, 0, 0}, {701, 273, 7, 0}, {701, 2, 0, 0}};
  EXPECT_EQ(want, log());
  EXPECT_EQ(0, IsDlgCreated(701));
  EXPECT_EQ(-1, DialogOnList[0]);
}

TEST_F(DialogEngine, KeysAndTheWindowManagerSendTheirCommands) {
  // Escape presses the cancel button (id 2), Return in a field the default
  // button, the window manager's close sends 273 with 2 and 0.
  enum Way { ESCAPE, RETURN_IN_EDIT, WM_CLOSE };
  struct Case {
    const char* what;
    Way way;
    unsigned command;
  } cases[] = {
      {"Escape", ESCAPE, 2},
      {"Return in an edit field", RETURN_IN_EDIT, 1},
      {"window manager close", WM_CLOSE, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log().clear();
    CreateDialogInd(10, 10, 150, 80, proc<702>, "Billentyuk", 0x80, "BorDlg", 0, "", 0, 702);
    AddEdit(702, 10, "", 5, 5, 100, 12, 0, 0, 0, 0);
    AddButton(702, 1, "OK", 5, 50, 40, 14, 1);
    AddButton(702, 2, "Megsem", 60, 50, 40, 14, 0);
    handlers()[702] = [](unsigned msg, unsigned w, unsigned long) -> long {
      if (msg == 273 && (w == 1 || w == 2)) DestroyDialog(702, (int)w + 100);
      return 0;
    };
    DialogData_tag* d = dlg_find(702);
    Script s;
    s.then([&] {
       switch (c.way) {
         case ESCAPE: type_key(d->buttons[0].w, "Escape"); break;
         case RETURN_IN_EDIT: type_key(d->edits[0].w, "Return"); break;
         case WM_CLOSE: gui::send_delete_window(XtWindow(d->shell)); break;
       }
     }).start();
    EXPECT_EQ((int)c.command + 100, ExecDialog(702));
    int sent = 0;
    for (const Msg& m : received(702, 273))
      if (m.w == c.command && m.l == 0) sent++;
    EXPECT_EQ(1, sent);
  }
}

// A dialog gives back its callback records once it has closed: run again
// and again, closed with Escape, it leaves as many records as there were.
TEST_F(DialogEngine, AClosedDialogKeepsNoCallbackRecord) {
  handlers()[706] = [](unsigned msg, unsigned w, unsigned long) -> long {
    if (msg == 273 && w == 2) DestroyDialog(706, 2);
    return 0;
  };
  long records = dlg_client_records();
  for (int i = 0; i < 5; i++) {
    CreateDialogInd(10, 10, 200, 140, proc<706>, "Be\xa0ll\xa1t\xa0sok", 0x80, "BorDlg", 0, "", 0,
                    706);
    AddGroupBox(706, 20, "&Csoport", 5, 5, 120, 60);
    AddCheckBox(706, 21, "&Egy", 10, 15, 80, 10, 0, 0);
    AddRadioButton(706, 23, "&H\xa0rom", 10, 39, 80, 10, 0);
    AddListBox(706, 24, 130, 60, 60, 40, 1);
    AddComboBox(706, 26, 130, 20, 60, 40, 3, 0);
    AddEdit(706, 27, "abc", 5, 75, 100, 12, 0, 0, 0, 0);
    AddButton(706, 1, "OK", 5, 110, 40, 14, 1);
    AddButton(706, 2, "M\x82gse", 60, 110, 40, 14, 0);
    EXPECT_LT(records, dlg_client_records());
    DialogData_tag* d = dlg_find(706);
    Script s;
    s.then([&] { type_key(d->buttons[1].w, "Escape"); }).start();
    EXPECT_EQ(2, ExecDialog(706));
    EXPECT_EQ(records, dlg_client_records()) << "run " << i;
  }
}

// The bytes the process holds from the allocator.
size_t heap_in_use() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// A dialog gives back what it took once it has closed: shown and closed with
// Escape again and again on the widgets' Xft road, set as the program sets
// it, after the first few times the heap stays where it was (no render
// table converted for its widgets, no record Xt keeps of such a conversion,
// no Motif drawing state of their windows stays). In a process of its own,
// as every case on that road.
TEST(DialogXftRoad, AClosedDialogLeavesTheHeapAsItWas) {
  if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
  gui::run_case(true, [] {
    xttest::FrameSetAside aside;
    if (!xft_frame_up("xttk_dialog_gui_test")) return;
    auto run = [] { EXPECT_EQ(2, run_closed_with<707>("Escape")); };
    // The first times open the faces and make what a session keeps once.
    for (int i = 0; i < 3; i++) run();
    size_t heap = heap_in_use();
    const int kRuns = 20;
    for (int i = 0; i < kRuns; i++) run();
    long grew = (long)heap_in_use() - (long)heap;
    // Xlib's and Xt's passing state stays well below a kilobyte a time; the
    // render tables of the dialog's widgets alone took several.
    EXPECT_LT(grew, kRuns * 1024L) << "the heap grew by " << grew << " bytes in " << kRuns
                                   << " times";
    tk_widget_fonts_reset();
  });
}

TEST_F(DialogEngine, AbandonedInInitIsNeverShownNorEnded) {
  CreateDialogInd(10, 10, 100, 50, proc<703>, "", 0, "", 0, "", 0, 703);
  handlers()[703] = [](unsigned msg, unsigned, unsigned long) -> long {
    return msg == 272 ? -2 : 0;
  };
  EXPECT_EQ(-2, ExecDialog(703));
  EXPECT_TRUE(received(703, 2).empty());
  EXPECT_EQ(0, IsDlgCreated(703));
  EXPECT_EQ(-1, DialogOnList[0]);
  // The id is free for a new dialog.
  CreateDialogInd(10, 10, 100, 50, proc<703>, "", 0, "", 0, "", 0, 703);
  EXPECT_EQ(1, IsDlgCreated(703));
}

TEST_F(DialogEngine, NestedDialogsStackAndTheOuterGoesOn) {
  CreateDialogInd(10, 10, 200, 100, proc<704>, "Kulso", 0x80, "BorDlg", 0, "", 0, 704);
  AddButton(704, 5, "Belso", 5, 50, 40, 14, 0);
  int inner_result = 0;
  handlers()[704] = [&](unsigned msg, unsigned w, unsigned long) -> long {
    if (msg == 273 && w == 5) {
      CreateDialogInd(20, 20, 100, 50, proc<705>, "Belso", 0x80, "BorDlg", 0, "", 704, 705);
      AddButton(705, 1, "OK", 5, 20, 40, 14, 1);
      inner_result = ExecDialog(705);
    }
    if (msg == 273 && w == 9) DestroyDialog(704, 44);
    return 0;
  };
  handlers()[705] = [](unsigned msg, unsigned w, unsigned long) -> long {
    if (msg == 273 && w == 1) DestroyDialog(705, 55);
    return 0;
  };
  Script s;
  s.then([] { click(dlg_find(704)->buttons[0].w); })
      .then([] {
        EXPECT_EQ(704, DialogOnList[0]);
        EXPECT_EQ(705, DialogOnList[1]);
        if (DialogData_tag* inner = dlg_find(705)) click(inner->buttons[0].w);
      })
      .then([] {})
      .then([] {
        EXPECT_EQ(-1, DialogOnList[1]);
        EXPECT_EQ(0, IsDlgCreated(705));
        proc<704>(273, 9, 0);  // the outer procedure can still end its dialog
      })
      .start();
  EXPECT_EQ(44, ExecDialog(704));
  EXPECT_EQ(55, inner_result);
}

TEST_F(DialogEngine, FortyNineDialogsNest) {
  // Each dialog opens the next from its first command; the 49th ends
  // them all from the top down.
  static int depth_seen;
  depth_seen = 0;
  static std::function<void(int)> open;
  open = [](int level) {
    int id = 800 + level;
    CreateDialogInd(level, level, 60, 30, proc<800>, "", 0, "", 0, "", level > 1 ? id - 1 : 0,
                    id);
    XtAppAddTimeOut(GlobalAppContext, 5, [](XtPointer p, XtIntervalId*) {
      int lv = (int)(long)p;
      int slots = 0;
      while (slots < DLG_STACK_SLOTS && DialogOnList[slots] != -1) slots++;
      if (slots > depth_seen) depth_seen = slots;
      if (lv < 49)
        open(lv + 1);
      DestroyDialog(800 + lv, lv);
    }, (XtPointer)(long)level);
    EXPECT_EQ(level, ExecDialog(id));
  };
  open(1);
  EXPECT_EQ(49, depth_seen);
  EXPECT_EQ(-1, DialogOnList[0]);
}

TEST_F(DialogEngine, MoveAndPositionInUnits) {
  CreateDialogInd(10, 10, 100, 60, proc<706>, "", 0x80, "BorDlg", 0, "", 0, 706);
  int x = 0, y = 0, w = 0, h = 0;
  Script s;
  s.then([] { MoveDlgWindow(706, 40, 30, 150, 70, 1); })
      .then([&] {
        GetDlgPos(706, &x, &y, &w, &h);
        DestroyDialog(706, 1);
      })
      .start();
  ExecDialog(706);
  EXPECT_EQ(40, x);
  EXPECT_EQ(30, y);
  EXPECT_EQ(150, w);
  EXPECT_EQ(70, h);
}

TEST_F(DialogEngine, PostedMessagesArriveAfterTheRunningHandler) {
  CreateDialogInd(10, 10, 100, 60, proc<707>, "", 0, "", 0, "", 0, 707);
  AddButton(707, 3, "Post", 5, 20, 40, 14, 0);
  size_t seen_in_handler = 99;
  handlers()[707] = [&](unsigned msg, unsigned w, unsigned long) -> long {
    if (msg == 273 && w == 3) {
      PostWndMessage(273, 10205, 0);
      PostWndMessage(1055, 2, 77);
      seen_in_handler = framelog().size();
    }
    return 0;
  };
  Script s;
  s.then([] { click(dlg_find(707)->buttons[0].w); })
      .then([] {})
      .then([] { DestroyDialog(707, 0); })
      .start();
  ExecDialog(707);
  EXPECT_EQ(0u, seen_in_handler);
  std::vector<Msg> want = {{0, 273, 10205, 0}, {0, 1055, 2, 77}};
  EXPECT_EQ(want, framelog());
}

TEST_F(DialogEngine, LowerDialogEndsOnlyAfterTheOneAbove) {
  // Dialog 1 runs 2 over it; while 2 runs, 1 is asked to end twice: the
  // first request holds and waits for 2, which ends normally; a request
  // after 1 has ended changes nothing.
  static int upper_result;
  static std::vector<int> stack_after_request;
  upper_result = 0;
  stack_after_request.clear();
  CreateDialogInd(0, 0, 60, 30, proc<1>, "", 0, "", 0, "", 0, 1);
  handlers()[1] = [](unsigned msg, unsigned, unsigned long) -> long {
    if (msg == 272)
      XtAppAddTimeOut(GlobalAppContext, 50, [](XtPointer, XtIntervalId*) {
        CreateDialogInd(0, 0, 60, 30, proc<2>, "", 0, "", 0, "", 1, 2);
        XtAppAddTimeOut(GlobalAppContext, 50, [](XtPointer, XtIntervalId*) {
          DestroyDialog(1, 5);
          DestroyDialog(1, 6);
          stack_after_request = {DialogOnList[0], DialogOnList[1], dlg_find(2)->running};
          DestroyDialog(2, 3);
        }, nullptr);
        upper_result = ExecDialog(2);
        DestroyDialog(1, 9);
      }, nullptr);
    return 0;
  };
  EXPECT_EQ(5, ExecDialog(1));
  EXPECT_EQ(3, upper_result);
  EXPECT_EQ((std::vector<int>{1, 2, 1}), stack_after_request) << "both still ran after the request";
  std::vector<Msg> ends;
  for (const Msg& m : log())
    if (m.msg == 2) ends.push_back(m);
  EXPECT_EQ((std::vector<Msg>{{2, 2, 0, 0}, {1, 2, 0, 0}}), ends);
  EXPECT_EQ(-1, DialogOnList[0]);
  EXPECT_EQ(0, IsDlgCreated(1));
}

// Misuse of the engine ends the program with its message.
class DialogEngineDeath : public DialogGui {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    DialogGui::SetUp();
  }
};

TEST_F(DialogEngineDeath, MisuseIsFatal) {
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {"unknown parent", [] { CreateDialogInd(0, 0, 10, 10, proc<1>, "", 0, "", 0, "", 99, 1); },
       "Error:CreateDialogInd: parent not found"},
      {"exec unknown", [] { ExecDialog(4242); },
       "Error:ExecDialog: dialog cannot found for specified ID"},
      {"destroy unknown", [] { DestroyDialog(4242, 0); },
       "Error:DestroyDialog: dialog cannot found for specified ID"},
      {"destroy not shown",
       [] {
         CreateDialogInd(0, 0, 10, 10, proc<1>, "", 0, "", 0, "", 0, 1);
         DestroyDialog(1, 0);
       },
       "Error:DestroyDialog: the dialog is not on the screen"},
      {"move unknown", [] { MoveDlgWindow(4242, 0, 0, 1, 1, 0); },
       "Error:MoveDlgWindow: dialog cannot found for specified DID"},
      {"position unknown", [] { GetDlgPos(4242, nullptr, nullptr, nullptr, nullptr); },
       "Error:GetDlgPos: dialog not found for specified DID"},
  };
  for (const Case& c : cases)
    EXPECT_EXIT(c.call(), testing::ExitedWithCode(1), c.message) << c.what;
}

TEST_F(DialogEngineDeath, AFiftiethDialogIsFatal) {
  static std::function<void(int)> open;
  open = [](int level) {
    CreateDialogInd(0, 0, 20, 20, proc<1>, "", 0, "", 0, "", 0, 900 + level);
    XtAppAddTimeOut(GlobalAppContext, 1, [](XtPointer p, XtIntervalId*) {
      open((int)(long)p + 1);
    }, (XtPointer)(long)level);
    ExecDialog(900 + level);
  };
  EXPECT_EXIT(open(1), testing::ExitedWithCode(1),
              "Error:ExecDialog: too many dialogs are on the screen");
}

TEST(DialogEngineNoFrame, CreatingBeforeTheFrameIsFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  xttest::FrameSetAside aside;
  EXPECT_EXIT(CreateDialogInd(0, 0, 10, 10, nullptr, "", 0, "", 0, "", 0, 1),
              testing::ExitedWithCode(1), "Error:CreateDialogInd: mainwindow does not exist");
}

}  // namespace
}  // namespace dlgtest
