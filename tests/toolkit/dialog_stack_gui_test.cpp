// GUI tests of nested dialogs with real input through the X server (clicks
// and keys by XTest; the window manager's close request from mwm's window
// menu, or sent as mwm sends it): while a dialog runs above another, the lower one takes no
// close request, no mnemonic and no click, and it ends normally once the
// one above has ended.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include "tests/support/tempdir.h"
#include "tests/toolkit/dialog_gui_env.h"
#include "toolkit/dialog.h"
#include "toolkit/dlgctrl.h"

namespace dlgtest {
namespace {

using DialogStack = DialogGui;

// Dialog 780: a field, "&Nem" (ends it with 7), "Tovább" (runs 781 over
// it) and "OK" (ends it with 1); Cancel and the close request end it with
// 0. 781, a child of 780: a field and "&Rendben" (ends it with 1).
void build_pair() {
  CreateDialogInd(10, 10, 200, 100, proc<780>, "Als\xa2", 0x80, "BorDlg", 0, "", 0, 780);
  AddEdit(780, 10, "", 5, 5, 100, 12, 0, 0, 0, 0);
  AddButton(780, 7, "&Nem", 5, 60, 50, 14, 0);
  AddButton(780, 5, "Tov\xa0" "bb", 60, 60, 50, 14, 0);
  AddButton(780, 1, "OK", 115, 60, 50, 14, 0);
  handlers()[780] = [](unsigned msg, unsigned w, unsigned long) -> long {
    if (msg != 273) return 0;
    if (w == 7 || w == 1) DestroyDialog(780, (int)w);
    if (w == 2) DestroyDialog(780, 0);
    if (w == 5) {
      CreateDialogInd(120, 10, 150, 80, proc<781>, "Fels\x93", 0x80, "BorDlg", 0, "", 780, 781);
      AddEdit(781, 20, "", 5, 5, 100, 12, 0, 0, 0, 0);
      AddButton(781, 1, "&Rendben", 5, 40, 50, 14, 1);
      ExecDialog(781);
    }
    return 0;
  };
  handlers()[781] = [](unsigned msg, unsigned w, unsigned long) -> long {
    if (msg == 273 && (w == 1 || w == 2)) DestroyDialog(781, (int)w);
    return 0;
  };
}

// The commands of buttons and the close request that dialog id received
// (a field's focus notices aside).
int commands(int id, unsigned control) {
  int n = 0;
  for (const Msg& m : received(id, 273)) n += m.w == control && m.l == 0;
  return n;
}

TEST_F(DialogStack, LowerDialogTakesNoInputWhileOneRunsAbove) {
  build_pair();
  DialogData_tag* lower = dlg_find(780);
  ASSERT_NE(nullptr, lower);
  auto upper = [] { return dlg_find(781); };
  Script s;
  s.then([&] { click(lower->buttons[1].w); })
      .when([&] { return Script::dialogs_up() == 2 && upper(); }, "the upper dialog to run",
            [&] {
              // The window manager's Close on the lower dialog (mwm's window
              // menu offers it on every frame), then a click on its OK and
              // its Alt+N typed into the upper one.
              ASSERT_TRUE(gui::send_delete_window(XtWindow(lower->shell)));
              settle(lower->board);
              click(lower->buttons[2].w);
              type_key(upper()->edits[0].w, "alt+n");
            })
      .then([&] {
        EXPECT_EQ(0, commands(780, 2)) << "the close request reached the lower dialog";
        EXPECT_EQ(0, commands(780, 1)) << "the click reached the lower dialog";
        EXPECT_EQ(0, commands(780, 7)) << "Alt+N reached the lower dialog";
        EXPECT_EQ(2, Script::dialogs_up());
        EXPECT_EQ(1, dlg_find(781)->running);
        click(upper()->buttons[0].w);
      })
      .when([] { return Script::dialogs_up() == 1; }, "the upper dialog's Rendben to end it",
            [&] { ASSERT_TRUE(gui::send_delete_window(XtWindow(lower->shell))); });
  s.start();
  EXPECT_EQ(0, ExecDialog(780)) << "the close request ends the lower dialog once it is on top";
  EXPECT_EQ(1, commands(781, 1));
  EXPECT_EQ(1, commands(780, 2));
}

TEST_F(DialogStack, CloseRequestWaitsForTheBoxAbove) {
  // A message box of the application runs above the dialog: the box holds
  // the application modal, so the dialog under it takes no Close either.
  build_pair();
  DialogData_tag* lower = dlg_find(780);
  ASSERT_NE(nullptr, lower);
  Script s;
  s.then([&] {
     dlg_box_entered();
     ASSERT_TRUE(gui::send_delete_window(XtWindow(lower->shell)));
     settle(lower->board);
   })
      .then([&] {
        EXPECT_EQ(0, commands(780, 2)) << "the close request reached the dialog under the box";
        EXPECT_EQ(1, Script::dialogs_up());
        dlg_box_left();
        ASSERT_TRUE(gui::send_delete_window(XtWindow(lower->shell)));
      });
  s.start();
  EXPECT_EQ(0, ExecDialog(780)) << "the close request ends it once the box has gone";
}

// The mapped override-redirect windows on the screen (a posted menu is
// one) with their rectangles on the root, read from a connection of our
// own: a probe that takes no grab the menu needs.
struct Popup {
  Window w;
  int x, y, width, height;
};
std::vector<Popup> popups_mapped() {
  std::vector<Popup> out;
  ::Display* d = XOpenDisplay(nullptr);
  if (!d) return out;
  Window root = 0, parent = 0, *kids = nullptr;
  unsigned n = 0;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &kids, &n)) {
    for (unsigned i = 0; i < n; i++) {
      XWindowAttributes a;
      if (XGetWindowAttributes(d, kids[i], &a) && a.override_redirect && a.map_state == IsViewable)
        out.push_back({kids[i], a.x, a.y, a.width, a.height});
    }
    XFree(kids);
  }
  XCloseDisplay(d);
  return out;
}

// Input by xdotool while the test holds the pointer for its whole run.
void xdo(const std::string& args, Widget settle_on) {
  XSync(XtDisplay(settle_on), False);
  gui::sh("xdotool " + args);
  settle(settle_on);
}

TEST_F(DialogStack, WindowMenuCloseOfTheLowerDialogUnderMwm) {
  // The user's road: under mwm the right button on the lower dialog's
  // title posts mwm's window menu there, and its "Close" asks the lower
  // dialog to close while the upper one runs. The window manager reparents
  // every window on the display: no other test's pointer input meanwhile.
  gui::PointerLock lock;
  xttest::TempDir dir;
  struct Wm {
    pid_t pid = 0;
    ~Wm() { gui::stop_window_manager(pid); }
  } wm;
  // Once started, mwm is waited for by its frame around the dialog: probing
  // the root's redirect meanwhile could take it just as mwm asks for it.
  if (!gui::window_manager_running()) wm.pid = gui::spawn({"mwm"}, dir.path() + "/mwm.out");
  build_pair();
  DialogData_tag* lower = dlg_find(780);
  ASSERT_NE(nullptr, lower);
  auto upper = [] { return dlg_find(781); };
  std::vector<Popup> popups;
  auto button_at = [](Widget w) {
    Dimension wd = 0, ht = 0;
    XtVaGetValues(w, XmNwidth, &wd, XmNheight, &ht, NULL);
    return "mousemove --window " + std::to_string(XtWindow(w)) + " " + std::to_string(wd / 2) +
           " " + std::to_string(ht / 2) + " click 1";
  };
  auto mapped = [](Widget w) {
    XWindowAttributes a;
    return XtIsRealized(w) && XGetWindowAttributes(XtDisplay(w), XtWindow(w), &a) &&
           a.map_state == IsViewable;
  };
  auto framed = [](Widget w) {
    while (w && !XtIsShell(w)) w = XtParent(w);
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned n = 0;
    if (!w || !XtIsRealized(w) || !XQueryTree(XtDisplay(w), XtWindow(w), &root, &parent, &kids, &n))
      return false;
    if (kids) XFree(kids);
    return parent != root;
  };
  Script s;
  s.when([&] { return mapped(lower->board) && framed(lower->board); },
         "the lower dialog on the screen in mwm's frame",
         [&] { xdo(button_at(lower->buttons[1].w), lower->board); })
      .when([&] { return upper() && mapped(upper()->board); }, "the upper dialog on the screen",
            [&] {
              // Just above the lower dialog's board: the title bar mwm
              // draws (the upper dialog sits further right).
              Window child;
              int x = 0, y = 0;
              XTranslateCoordinates(XtDisplay(lower->board), XtWindow(lower->board),
                                    DefaultRootWindow(XtDisplay(lower->board)), 30, 0, &x, &y,
                                    &child);
              popups = popups_mapped();
              // The button is held while mwm posts its menu and let go on
              // its last item, "Close".
              XSync(XtDisplay(lower->board), False);
              gui::sh("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y - 8) +
                      " mousedown 3");
              std::vector<Popup> now;
              xttest::poll_until(
                  [&] { return (now = popups_mapped()).size() > popups.size(); },
                  "mwm's window menu");
              Popup menu = {0, 0, 0, 0, 0};
              for (const Popup& p : now) {
                bool old = false;
                for (const Popup& q : popups) old |= q.w == p.w;
                if (!old) menu = p;
              }
              EXPECT_NE(0u, menu.w) << "mwm's window menu";
              xdo("mousemove " + std::to_string(menu.x + 20) + " " +
                      std::to_string(menu.y + menu.height - 8) + " mouseup 3",
                  lower->board);
            })
      .when([&] { return popups_mapped().size() == popups.size(); }, "the window menu to go",
            [&] {
              EXPECT_EQ(0, commands(780, 2)) << "the close reached the lower dialog";
              EXPECT_EQ(2, Script::dialogs_up());
              if (upper()) xdo(button_at(upper()->buttons[0].w), lower->board);
            })
      .when([] { return Script::dialogs_up() == 1; }, "the upper dialog's Rendben to end it",
            [&] { xdo(button_at(lower->buttons[2].w), lower->board); });
  s.start();
  EXPECT_EQ(1, ExecDialog(780)) << "the lower dialog's OK ends it once it is on top";
  EXPECT_EQ(1, commands(781, 1));
}

}  // namespace
}  // namespace dlgtest
