// Windowing toolkit: Alt+letter in the dialogs. Relies on Xt/Motif.
#include "toolkit/mnemonic.h"

#include <Xm/Xm.h>
#include <Xm/Label.h>
#include <Xm/LabelG.h>
#include <Xm/PushB.h>
#include <Xm/ToggleB.h>
#include <X11/keysym.h>

#include <cctype>
#include <vector>

namespace {

// The managed widgets below w, depth first in creation order.
void descendants(Widget w, std::vector<Widget>* out) {
  if (!XtIsComposite(w)) return;
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(w, XmNchildren, &kids, XmNnumChildren, &n, NULL);
  for (Cardinal i = 0; i < n; i++) {
    if (!XtIsManaged(kids[i])) continue;
    out->push_back(kids[i]);
    descendants(kids[i], out);
  }
}

int lower(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

void mnemonic_key(Widget board, XtPointer, XEvent* ev, Boolean* go_on) {
  if (ev->type != KeyPress || !(ev->xkey.state & Mod1Mask)) return;
  KeySym sym = XLookupKeysym(&ev->xkey, 0);
  if (sym < 'a' || sym > 'z') return;
  std::vector<Widget> all;
  descendants(board, &all);
  Widget owner = tk_mnemonic_owner(board, (char)sym);
  if (!owner) return;
  *go_on = False;
  if (XmIsPushButton(owner) || XmIsToggleButton(owner)) {
    XmProcessTraversal(owner, XmTRAVERSE_CURRENT);
    XtCallActionProc(owner, (char*)"ArmAndActivate", ev, nullptr, 0);
    return;
  }
  // A static text or a group box names the control after it.
  bool after = false;
  for (Widget w : all) {
    if (w == owner) {
      after = true;
    } else if (after && XtIsSensitive(w) && XmIsTraversable(w) &&
               XmProcessTraversal(w, XmTRAVERSE_CURRENT)) {
      return;
    }
  }
}

}  // namespace

Widget tk_mnemonic_owner(Widget board, char letter) {
  std::vector<Widget> all;
  descendants(board, &all);
  for (Widget w : all) {
    if (!XmIsLabel(w) || !XtIsSensitive(w)) continue;
    KeySym mn = NoSymbol;
    XtVaGetValues(w, XmNmnemonic, &mn, NULL);
    if (mn != NoSymbol && mn < 0x80 && lower((int)mn) == lower((unsigned char)letter)) return w;
  }
  return nullptr;
}

void tk_dialog_mnemonic(Widget board, Widget control, char mn) {
  if (!board || !control || !mn) return;
  XtVaSetValues(control, XmNmnemonic, (KeySym)(unsigned char)mn, NULL);
  int c = lower((unsigned char)mn);
  if (c < 'a' || c > 'z') return;
  KeyCode kc = XKeysymToKeycode(XtDisplay(board), (KeySym)c);
  if (!kc) return;
  // The board hears Alt+letter wherever the dialog's focus is, with or
  // without Shift, Caps Lock and Num Lock.
  for (Modifiers lock : {0u, (unsigned)LockMask, (unsigned)Mod2Mask, (unsigned)(LockMask | Mod2Mask)})
    for (Modifiers shift : {0u, (unsigned)ShiftMask})
      XtGrabKey(board, kc, Mod1Mask | lock | shift, False, GrabModeAsync, GrabModeAsync);
  // One handler per board: removing first keeps it from being added twice.
  XtRemoveEventHandler(board, KeyPressMask, False, mnemonic_key, nullptr);
  XtAddEventHandler(board, KeyPressMask, False, mnemonic_key, nullptr);
}
