// Test support for in-process GUI tests that meet the program's message box
// (common/msgbox): the newest box on the screen read back from its widgets
// as the user sees it (caption and text in ISO-8859-2, the text's line
// breaks made blanks, the buttons' labels by answer) and a button pressed
// with a click through the X server. The box runs its own event loop, so
// these are called from a time-out (a dialog script's step) while it is up.
// Header-only; relies on Xt/Motif, the frame's globals and xdotool.
#ifndef XT_TESTS_SUPPORT_MESSAGE_BOX_H
#define XT_TESTS_SUPPORT_MESSAGE_BOX_H

#include <Xm/Xm.h>

#include <map>
#include <string>

#include "tests/support/frame_in_process.h"
#include "tests/toolkit/gui_support.h"
#include "toolkit/tkwin.h"
#include "toolkit/xmtext.h"

namespace xttest {

struct ShownBox {
  bool up = false;
  std::string caption, text;
  std::map<int, std::string> buttons;  // answer -> label
  std::map<int, Widget> button_widgets;
};

// The board of the box on the screen (the newest when boxes nest), or null.
inline Widget message_box_board() {
  if (!FirstWin || !FirstWin->w[FW_MAIN]) return nullptr;
  Widget parent = FirstWin->w[FW_MAIN];
  Widget board = nullptr;
  // A nested box is a child of the box over which it stands.
  for (;;) {
    Widget b = XtNameToWidget(parent, "msgbox.msgboxboard");
    if (!b || !XtIsManaged(b)) break;
    board = b;
    parent = XtParent(b);
  }
  return board;
}

inline ShownBox shown_box() {
  ShownBox box;
  Widget board = message_box_board();
  if (!board) return box;
  box.up = true;
  char* title = nullptr;
  XtVaGetValues(XtParent(board), XmNtitle, &title, NULL);
  box.caption = title ? title : "";
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(board, XmNchildren, &kids, XmNnumChildren, &n, NULL);
  for (Cardinal i = 0; i < n; i++) {
    std::string name = XtName(kids[i]);
    if (name == "msgboxtext") {
      box.text = tk_label_text(kids[i]);
      for (char& c : box.text)
        if (c == '\n') c = ' ';
    } else if (name == "msgboxbutton") {
      XtPointer id = nullptr;
      XtVaGetValues(kids[i], XmNuserData, &id, NULL);
      box.buttons[(int)(long)id] = label_of(kids[i]);
      box.button_widgets[(int)(long)id] = kids[i];
    }
  }
  return box;
}

// Clicks the box's button that answers `id` as the user does; the box's own
// loop handles the click once the caller has returned to it. False when the
// box has no such button.
inline bool press_box_button(int id) {
  ShownBox box = shown_box();
  auto b = box.button_widgets.find(id);
  if (b == box.button_widgets.end()) return false;
  Dimension w = 0, h = 0;
  XtVaGetValues(b->second, XmNwidth, &w, XmNheight, &h, NULL);
  XSync(XtDisplay(b->second), False);
  gui::PointerLock lock;
  gui::sh("xdotool mousemove --window " + std::to_string(XtWindow(b->second)) + " " +
          std::to_string(w / 2) + " " + std::to_string(h / 2) + " click 1");
  return true;
}

}  // namespace xttest

#endif
