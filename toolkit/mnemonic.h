// Windowing toolkit: the dialogs' keyboard mnemonics. Motif underlines a
// control's mnemonic letter but acts on Alt+letter only inside menus; in a
// dialog Alt+letter chooses the control as a click would (a push button is
// pressed, a check box or radio button toggled) or, for a static text or a
// group box, moves the keyboard to the next control that takes it. Relies
// on Xt/Motif.
#ifndef XT_TOOLKIT_MNEMONIC_H
#define XT_TOOLKIT_MNEMONIC_H

#include <X11/Intrinsic.h>

// Gives control (a label, button or toggle inside board) the mnemonic
// letter mn and makes Alt+mn reach the board wherever its keyboard focus is.
void tk_dialog_mnemonic(Widget board, Widget control, char mn);

// The widget Alt+letter chooses among board's descendants, in creation
// order: the first sensitive, managed label, button or toggle whose
// mnemonic is that letter in either case; null when there is none.
Widget tk_mnemonic_owner(Widget board, char letter);

#endif
