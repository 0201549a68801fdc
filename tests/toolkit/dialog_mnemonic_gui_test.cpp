// GUI tests of the dialogs' Alt+letter mnemonics with real keys (XTest
// through the X server to the dialog under the pointer, whatever control
// has the focus): a push button is pressed, a check box toggled, a static
// text and a group box move the keyboard to the control after them, a
// disabled button and a letter nobody has do nothing, and the plain letter
// still types into the field.
#include <gtest/gtest.h>
#include <Xm/TextF.h>

#include "tests/toolkit/dialog_gui_env.h"
#include "toolkit/dialog.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/mnemonic.h"

namespace dlgtest {
namespace {

using DialogMnemonics = DialogGui;

// The controls of dialog 770, CWI-2 texts with their "&" letters.
void build_770() {
  CreateDialogInd(10, 10, 220, 130, proc<770>, "Bet\x96k", 0x80, "BorDlg", 0, "", 0, 770);
  AddEdit(770, 10, "", 5, 5, 100, 12, 0, 0, 0, 0);
  AddStaticText(770, 11, "&N\x82v:", 5, 22, 40, 10, 0, 0);
  AddEdit(770, 12, "", 50, 22, 100, 12, 0, 0, 0, 0);
  AddCheckBox(770, 13, "&Jel\x94l\x93", 5, 38, 80, 10, 0, 0);
  AddGroupBox(770, 14, "&Csoport", 110, 38, 100, 50);
  AddRadioButton(770, 15, "Els\x93", 115, 55, 60, 10, 14);
  AddButton(770, 3, "&Tilos", 5, 90, 50, 14, 0);
  AddButton(770, 1, "&Rendben", 60, 110, 50, 14, 1);
  AddButton(770, 2, "&Vissza", 115, 110, 50, 14, 0);
}

Widget focus_of(DialogData_tag* d) { return XmGetFocusWidget(d->board); }

TEST_F(DialogMnemonics, AltLetterChoosesTheControlWithThatLetter) {
  build_770();
  DialogData_tag* d = dlg_find(770);
  ASSERT_NE(nullptr, d);
  handlers()[770] = [](unsigned msg, unsigned w, unsigned long) -> long {
    if (msg == 272) CT_Enable(770, 3, 0);
    if (msg == 273 && (w == 1 || w == 2 || w == 3)) DestroyDialog(770, (int)w);
    return 0;
  };
  Widget first = d->edits[0].w, second = d->edits[1].w;
  Widget check = d->checks[0].w, radio = d->radios[0].w;
  auto commands = [](unsigned id) {
    int n = 0;
    for (const Msg& m : received(770, 273)) n += m.w == id;
    return n;
  };
  Script s;
  s.then([&] { XmProcessTraversal(first, XmTRAVERSE_CURRENT); })
      .when([&] { return focus_of(d) == first; }, "the focus in the first field",
            [&] { type_key(first, "alt+j"); })
      .when([&] { return CB_GetCheck(770, 13) == 1; }, "Alt+J to tick the check box",
            [&] {
              EXPECT_EQ(1, commands(13)) << "the check box reported its click";
              type_key(check, "alt+n");
            })
      .when([&] { return focus_of(d) == second; }, "Alt+N (the static text) to move to its field",
            [&] {
              // The plain letter is typed, not taken for the mnemonic.
              type_key(second, "j");
            })
      .when(
          [&] {
            char text[8] = "";
            ET_GetText(770, 12, text, nullptr, sizeof text);
            return std::string(text) == "j";
          },
          "the plain j typed",
            [&] {
              EXPECT_EQ(1, CB_GetCheck(770, 13)) << "the plain letter left the check box";
              type_key(second, "alt+c");
            })
      .when([&] { return focus_of(d) == radio; }, "Alt+C (the group box) to move into the group",
            [&] {
              // Alt+T belongs to a disabled button, Alt+Q to nobody.
              type_key(radio, "alt+t alt+q");
              type_key(radio, "alt+shift+j");
            })
      .when([&] { return CB_GetCheck(770, 13) == 0; }, "Alt+Shift+J to untick the check box",
            [&] {
              EXPECT_EQ(0, commands(3)) << "the disabled button stays";
              EXPECT_EQ(1, IsDlgCreated(770));
              type_key(radio, "alt+r");
            });
  s.start();
  EXPECT_EQ(1, ExecDialog(770)) << "Alt+R pressed Rendben";
}

TEST_F(DialogMnemonics, OwnerIsFoundInEitherCaseAndSkipsDisabledControls) {
  build_770();
  DialogData_tag* d = dlg_find(770);
  ASSERT_NE(nullptr, d);
  struct Case {
    char letter;
    Widget want;
  } cases[] = {
      {'r', d->buttons[1].w}, {'R', d->buttons[1].w}, {'v', d->buttons[2].w},
      {'j', d->checks[0].w},  {'c', d->groups[0].label}, {'q', nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(c.want, tk_mnemonic_owner(d->board, c.letter)) << c.letter;
  CT_Enable(770, 3, 0);
  EXPECT_EQ(nullptr, tk_mnemonic_owner(d->board, 't')) << "a disabled button has none";
}

}  // namespace
}  // namespace dlgtest
