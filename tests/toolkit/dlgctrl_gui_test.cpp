// GUI tests of the dialog controls on the test display: each kind's access
// functions (lists, combo boxes, check boxes, radio buttons, static texts,
// edit fields, the generic calls), the notifications the user's actions
// send, placement in group boxes, and the fatal misuse.
#include <gtest/gtest.h>

#include <Xm/Text.h>

#include <string>

#include "tests/toolkit/dialog_gui_env.h"
#include "toolkit/conv.h"
#include "toolkit/dlgctrl.h"

namespace dlgtest {
namespace {

using Controls = DialogGui;

// Notification codes as message 273 carries them: the code sits in the upper 16 bits of the last
// argument, so 0x300 arrives as 0x3000000. The lower 16 bits are 0 here, while the key notices of
// a list put the key there.
const unsigned long kSel = 1ul << 16, kDbl = 2ul << 16, kChange = 0x300ul << 16;

// Has to run before any Add call for the same id, since adding a control to an unknown dialog is
// fatal. Each test takes an id of its own, which also keeps its messages apart in the log.
void make(int id, WndProcType p) {
  CreateDialogInd(10, 10, 300, 200, p, "Vezerlok", 0x80, "BorDlg", 0, "", 0, id);
}

TEST_F(Controls, ListBoxAccessors) {
  make(600, proc<600>);
  AddListBox(600, 20, 5, 5, 100, 80, 0x800);  // extended selection
  EXPECT_EQ(0, LB_AddItem(600, 20, "egy"));
  EXPECT_EQ(1, LB_AddItem(600, 20, "h\xA0rom"));  // CWI-2 a-acute
  // Past the end appends and answers the position asked for.
  EXPECT_EQ(3, LB_AddItemPos(600, 20, "negy", 3));
  // Inserting at 0 moves the others down, so the order is now nulla, egy, három, negy. The table
  // below relies on it.
  EXPECT_EQ(0, LB_AddItemPos(600, 20, "nulla", 0));
  EXPECT_EQ(4, LB_GetCount(600, 20));

  // The expected result is the text length plus the terminator: "nulla" gives 5 + 1 = 6. Index 4
  // is one past the last of four items and gives -1.
  struct Item {
    int index;
    int result;
    const char* text;
  } items[] = {{0, 6, "nulla"}, {1, 4, "egy"}, {2, 6, "h\xA0rom"}, {3, 5, "negy"}, {4, -1, ""}};
  for (const Item& it : items) {
    char buf[32] = "";
    EXPECT_EQ(it.result, LB_GetItemData(600, 20, it.index, buf, sizeof buf)) << it.index;
    // A failed read has no text to compare, so the -1 row checks the result alone.
    if (it.result > 0) {
      EXPECT_STREQ(it.text, buf) << it.index;
    }
  }
  char small[3];
  // The result is the full size, 6, even when the buffer holds less: three bytes take "nu" and the
  // terminator. A result above the buffer size therefore tells the caller that the text was cut.
  EXPECT_EQ(6, LB_GetItemData(600, 20, 0, small, sizeof small));
  EXPECT_STREQ("nu", small);

  EXPECT_EQ(0, LB_GetSelIndex(600, 20));  // no selection reads as 0
  EXPECT_EQ(0, LB_SetSelIndex(600, 20, 2));
  EXPECT_EQ(2, LB_GetSelIndex(600, 20));
  // An index equal to the count is refused, and the earlier selection of item 2 survives the
  // failed call.
  EXPECT_EQ(-1, LB_SetSelIndex(600, 20, 4));
  EXPECT_EQ(2, LB_GetSelIndex(600, 20));

  int sel[] = {1, 3};
  EXPECT_EQ(0, LB_SetSelIndexes(600, 20, sel, 2, 0));
  int out[4] = {-1, -1, -1, -1};
  EXPECT_EQ(2, LB_GetSelIndexes(600, 20, out, 4));
  EXPECT_EQ(1, out[0]);
  EXPECT_EQ(3, out[1]);
  // One bad index refuses the whole call: 0 exists, but 9 does not among four items, and the
  // number of selected items stays 2 as before.
  int bad[] = {0, 9};
  EXPECT_EQ(-1, LB_SetSelIndexes(600, 20, bad, 2, 0));
  EXPECT_EQ(2, LB_GetSelIndexes(600, 20, out, 4));  // unchanged
  // A null array with count 0 and a last argument of 1 selects the whole list. The read into
  // all[4] below confirms it by answering 4.
  EXPECT_EQ(0, LB_SetSelIndexes(600, 20, nullptr, 0, 1));
  EXPECT_EQ(2, LB_GetSelIndexes(600, 20, out, 2));  // at most the maximum
  int all[4];
  EXPECT_EQ(4, LB_GetSelIndexes(600, 20, all, 4));

  EXPECT_EQ(0, LB_SetItem(600, 20, "uj", 1));
  EXPECT_EQ(-1, LB_SetItem(600, 20, "x", 4));
  // Deleting nulla shifts the rest up to uj, három, negy. Index 3 was valid a moment ago and is
  // now one past the end, and index 0 reads the replaced text.
  EXPECT_EQ(0, LB_DeleteItem(600, 20, 0));
  EXPECT_EQ(-1, LB_DeleteItem(600, 20, 3));
  char buf[8];
  LB_GetItemData(600, 20, 0, buf, sizeof buf);
  EXPECT_STREQ("uj", buf);
  LB_Clear(600, 20);
  EXPECT_EQ(0, LB_GetCount(600, 20));
}

TEST_F(Controls, ComboBoxAccessorsAndTheEditFieldReport) {
  make(601, proc<601>);
  AddComboBox(601, 30, 5, 5, 100, 60, 1, 20);
  EXPECT_EQ(0, CBB_AddItem(601, 30, "alma", nullptr));
  // An item may be given as narrow CWI-2 text or as wide text. With both pointers null the item is
  // still added and takes index 2.
  EXPECT_EQ(1, CBB_AddItem(601, 30, nullptr, L"k\u00f6rte"));
  EXPECT_EQ(2, CBB_AddItem(601, 30, nullptr, nullptr));
  char buf[16];
  wchar_t wbuf[16];
  // One call fills both buffers from the same item, whichever form it was added in. The result
  // counts characters with the terminator: 5 + 1 = 6.
  EXPECT_EQ(6, CBB_GetItemData(601, 30, 1, buf, wbuf, 16));
  EXPECT_STREQ("k\x94rte", buf);  // CWI-2 o-diaeresis
  EXPECT_EQ(std::wstring(L"k\u00f6rte"), wbuf);
  EXPECT_EQ(-1, CBB_GetItemData(601, 30, 3, buf, nullptr, 16));

  // Drops the messages from building the dialog and filling the list, so the comparison below sees
  // nothing but the effect of the selection.
  log().clear();
  EXPECT_EQ(0, CBB_SetSelIndex(601, 30, 0));
  EXPECT_EQ(0, CBB_GetSelIndex(601, 30));
  EXPECT_EQ(5, CBB_GetText(601, 30, buf, nullptr, 16));
  EXPECT_STREQ("alma", buf);
  // The edit field reports the change the selection made.
  std::vector<Msg> want = {{601, 273, 30, 0}};
  EXPECT_EQ(want, received(601, 273));
  EXPECT_EQ(-1, CBB_SetSelIndex(601, 30, 3));

  log().clear();
  CBB_SetText(601, 30, "sz\x94veg", nullptr);
  EXPECT_TRUE(received(601, 273).empty());  // a program's change is silent
  // Unlike LB_GetItemData, the result here is what was stored, not the full size: a buffer of 4
  // takes three letters and the terminator and answers 4. The whole text of six letters needs 7,
  // as the wide read shows.
  EXPECT_EQ(4, CBB_GetText(601, 30, buf, nullptr, 4));
  EXPECT_STREQ("sz\x94", buf);
  EXPECT_EQ(7, CBB_GetText(601, 30, nullptr, wbuf, 16));
  EXPECT_EQ(std::wstring(L"sz\u00f6veg"), wbuf);
  EXPECT_EQ(0, CBB_GetText(601, 30, nullptr, nullptr, 16));
  // Index -1 is accepted, unlike 3 above, and empties the edit field as well: the text read next
  // is the bare terminator, counted as 1.
  EXPECT_EQ(0, CBB_SetSelIndex(601, 30, -1));
  EXPECT_EQ(1, CBB_GetText(601, 30, buf, nullptr, 16));
  EXPECT_EQ(0, CBB_DeleteItem(601, 30, 2));
  EXPECT_EQ(0, CBB_SetItem(601, 30, "barack", 1));
  CBB_GetItemData(601, 30, 1, buf, nullptr, 16);
  EXPECT_STREQ("barack", buf);
  CBB_Clear(601, 30);
  EXPECT_EQ(-1, CBB_GetItemData(601, 30, 0, buf, nullptr, 16));
}

TEST_F(Controls, CheckBoxesAndRadioButtons) {
  make(602, proc<602>);
  AddCheckBox(602, 40, "Ketallapotu", 5, 5, 100, 10, 0, 0);
  AddCheckBox(602, 41, "Haromallapotu", 5, 20, 100, 10, 5, 0);
  AddRadioButton(602, 50, "Egyik", 5, 40, 100, 10, 0);
  AddRadioButton(602, 51, "Masik", 5, 55, 100, 10, 0);
  struct Case {
    // Values 0 and 1 read back as they were set, while 7, 2 and -3 all read back as 2. Box 40 was
    // added with style 0 and box 41 with style 5, yet both can hold 2.
    int id, set, get;
  } cases[] = {{40, 1, 1}, {40, 0, 0}, {40, 7, 2}, {41, 2, 2}, {41, 1, 1}, {41, -3, 2}};
  log().clear();
  for (const Case& c : cases) {
    CB_SetCheck(602, c.id, c.set);
    EXPECT_EQ(c.get, CB_GetCheck(602, c.id)) << c.id << " set " << c.set;
  }
  EXPECT_TRUE(received(602, 273).empty());  // setting is not a click

  // A missing check box is reported on stderr and the program goes on, so the output can be
  // captured in this process. A missing radio button ends the program instead and needs a death
  // test.
  testing::internal::CaptureStderr();
  EXPECT_EQ(-1, CB_GetCheck(602, 99));
  CB_SetCheck(602, 99, 1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos,
            err.find("Error:CB_GetCheck: check box cannot found for specified CID, id= 99"));
  EXPECT_NE(std::string::npos,
            err.find("Error:CB_SetCheck: check box cannot found for specified CID, id= 99"));

  RB_SetCheck(602, 0, 50, 1);
  RB_SetCheck(602, 0, 51, 1);
  // Only the named button changes: the other keeps its state.
  EXPECT_EQ(1, RB_GetCheck(602, 0, 50));
  EXPECT_EQ(1, RB_GetCheck(602, 0, 51));
  RB_SetCheck(602, 0, 50, 0);
  EXPECT_EQ(0, RB_GetCheck(602, 0, 50));
  EXPECT_EQ(1, RB_GetCheck(602, 0, 51));
  // The log was last cleared before the check box cases, so this covers the radio button calls as
  // well.
  EXPECT_TRUE(received(602, 273).empty());
}

TEST_F(Controls, GenericCalls) {
  make(603, proc<603>);
  AddButton(603, 1, "&Rendben", 5, 170, 50, 14, 1);
  // The group has to exist before the radio button that names it: an unknown group id is fatal.
  AddGroupBox(603, 70, "Csoport", 5, 5, 140, 60);
  AddRadioButton(603, 71, "Elso", 10, 20, 80, 10, 70);
  AddComboBox(603, 30, 160, 5, 100, 60, 2, 0);
  DialogData_tag* d = dlg_find(603);

  // The answer is 1 when an enabled control is disabled and 0 when it is enabled again, so 1 is no
  // sign of failure. An unknown control gives -1.
  EXPECT_EQ(1, CT_Enable(603, 30, 0));
  EXPECT_FALSE(XtIsSensitive(d->combos[0].text));  // the edit field only
  EXPECT_TRUE(XtIsSensitive(d->combos[0].w));
  EXPECT_EQ(0, CT_Enable(603, 30, 1));
  EXPECT_EQ(1, CT_Enable(603, 70, 0));
  EXPECT_FALSE(XtIsSensitive(d->radios[0].w));  // the group's buttons follow
  CT_Enable(603, 70, 1);
  EXPECT_TRUE(XtIsSensitive(d->radios[0].w));

  testing::internal::CaptureStderr();
  EXPECT_EQ(-1, CT_Enable(603, 999, 0));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos,
            err.find("Error:CT_Enable: control cannot found for specified CID (CID=999,DID=603)"));

  EXPECT_EQ(0, CT_Show(603, 1, 0));
  EXPECT_FALSE(XtIsManaged(d->buttons[0].w));
  EXPECT_EQ(0, CT_Show(603, 1, 1));
  EXPECT_TRUE(XtIsManaged(d->buttons[0].w));
  // An unknown control gives the same 0 as success, and unlike CT_Enable the caller cannot tell
  // the two apart.
  EXPECT_EQ(0, CT_Show(603, 999, 0));

  // The width is read on both sides of the caption change, because a longer label must not resize
  // the button. The label also loses its "&", which marks the mnemonic letter.
  Dimension w0 = 0, w1 = 0;
  XtVaGetValues(d->buttons[0].w, XmNwidth, &w0, NULL);
  SetCtrlCaption(603, 1, "&Nagyon hosszu felirat a gombon");
  XtVaGetValues(d->buttons[0].w, XmNwidth, &w1, NULL);
  EXPECT_EQ(std::string("Nagyon hosszu felirat a gombon"), xttest::label_of(d->buttons[0].w));
  EXPECT_EQ(w0, w1);
  SetCtrlCaption(603, 999, "semmi");  // ignored
}

TEST_F(Controls, GroupBoxesTakeTheControlsInsideTheirFrame) {
  // The frame covers x 10 to 110 and y 10 to 70. The static texts name no group and are placed by
  // position: the one at x 20 falls inside, the one at x 150 outside. The check box names group 70
  // itself.
  make(604, proc<604>);
  AddGroupBox(604, 70, "Csoport", 10, 10, 100, 60);
  AddStaticText(604, 80, "Bent", 20, 30, 50, 10, 0, 0);
  AddStaticText(604, 81, "Kint", 150, 30, 50, 10, 0, 0);
  AddCheckBox(604, 82, "Jelolo", 20, 30, 50, 10, 0, 70);
  DialogData_tag* d = dlg_find(604);
  const DlgGroup& g = d->groups[0];
  EXPECT_EQ(g.work, XtParent(d->statics[0].column));
  EXPECT_EQ(d->board, XtParent(d->statics[1].column));
  EXPECT_EQ(g.work, XtParent(d->checks[0].w));
  // x minus the frame's x, y minus (the frame's y + caption height - 2).
  Geometry in = geometry(d->statics[0].column);
  // Dialog units are doubled to pixels, so x 20 becomes 40 and the frame's x 10 becomes 20, which
  // leaves 20 inside the group. In y the result is 42 minus the caption height.
  EXPECT_EQ(40 - 20, in.x);
  EXPECT_EQ(60 - (20 + g.labelheight - 2), in.y);
  // The check box has the same coordinates as the text, so naming the group and being found inside
  // it must lead to the same place.
  EXPECT_EQ(in.x, geometry(d->checks[0].w).x);
  EXPECT_EQ(in.y, geometry(d->checks[0].w).y);

  // A button 300 units wide cannot fit a frame of 100. That gives a warning and not an exit, so
  // the test can go on and look at the widget.
  testing::internal::CaptureStderr();
  AddRadioButton(604, 83, "Tul nagy", 20, 30, 300, 10, 70);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos,
            err.find("Warning:AddRadioButton: sizes are out of the specified groupbox"));
  EXPECT_EQ(g.work, XtParent(d->radios[0].w));  // created anyway
}

TEST_F(Controls, StaticTextsWrapAndKeepTwentyLines) {
  make(605, proc<605>);
  // 10 units are 20 pixels: (20 - 2) / 6 gives lines of 3 characters.
  AddStaticText(605, 90, "ab cd ef", 5, 5, 10, 40, 0, 0);
  // Builds 25 lines, s0 to s24, with no line feed after the last one, so that the text read back
  // can be compared as a whole.
  std::string many;
  for (int i = 0; i < 25; i++) many += "s" + std::to_string(i) + (i < 24 ? "\n" : "");
  AddStaticText(605, 91, many.c_str(), 50, 5, 100, 150, 0, 2);
  DialogData_tag* d = dlg_find(605);
  char buf[256];
  EXPECT_EQ(9, ST_GetText(605, 90, buf, sizeof buf));
  EXPECT_STREQ("ab\ncd\nef", buf);
  // Each label is a child of the column, so the child count is the number of labels. With a limit
  // of 20, the last label holds s19 to s24.
  Cardinal n = 0;
  XtVaGetValues(d->statics[1].column, XmNnumChildren, &n, NULL);
  EXPECT_EQ(20u, n);
  ST_GetText(605, 91, buf, sizeof buf);
  EXPECT_EQ(many, buf);  // the 20th label holds the rest
  // The type has to match the resource: Motif keeps an alignment in an unsigned char, and
  // XtVaGetValues writes just that many bytes.
  unsigned char align = 0;
  XtVaGetValues(d->statics[1].column, XmNentryAlignment, &align, NULL);
  EXPECT_EQ(XmALIGNMENT_END, align);

  // 16 units are 32 pixels: lines of 5 characters; the first line is
  // exactly that long and stays whole.
  AddStaticText(605, 92, "ab cd ef", 5, 60, 16, 40, 0, 0);
  EXPECT_EQ(9, ST_GetText(605, 92, buf, sizeof buf));
  EXPECT_STREQ("ab cd\nef", buf);

  ST_SetText(605, 90, "\x82j");  // CWI-2 e-acute, one short line
  EXPECT_EQ(3, ST_GetText(605, 90, buf, sizeof buf));
  EXPECT_STREQ("\x82j", buf);
  // A size of 0 still answers 1, so the result is not proof that anything was stored.
  EXPECT_EQ(1, ST_GetText(605, 90, buf, 0));
  // Setting an unknown static text is silently ignored, whereas reading one with ST_GetText ends
  // the program.
  ST_SetText(605, 999, "ignored");
}

// Plain string work that needs no dialog, hence no fixture. The size includes the terminator: with
// 5, "a\nb\nc" becomes "a\r\nb", four characters and the terminator, and the rest is dropped.
TEST(EditLineEnds, CrLfTowardsTheProgram) {
  struct Case {
    std::string field;
    int size;
    std::string want;
  } cases[] = {
      {"a \nb", 64, "a\r\nb"},    // a space before LF becomes CR
      {"a\nb", 64, "a\r\nb"},
      {"\nb", 64, "\nb"},         // an LF at the very start stays bare
      {"x\r\ny", 64, "x\r\ny"},
      {"a\nb", 3, "a\n"},         // no room for the CR
      {"a\nb\nc", 5, "a\r\nb"},
      {"", 64, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.want, dlg_crlf(c.field, c.size)) << c.field;
}

// A line breaks at the blank before a word that would make it too long. With 9, "one two" is 7 and
// adding " three" makes 13, so it breaks; "three four" would be 10 and breaks too. A line feed
// already in the text starts a new count.
TEST(StaticWrap, AtBlanksByLineLength) {
  struct Case {
    std::string text;
    int len;
    std::string want;
  } cases[] = {
      {"ab cd ef", 3, "ab\ncd\nef"},
      {"abcdefgh ij", 3, "abcdefgh\nij"},  // a long word stays whole
      {"ab\ncd ef", 10, "ab\ncd ef"},
      {"one two three four", 9, "one two\nthree\nfour"},
      {"ab cd", 5, "ab cd"},  // exactly as long as a line: it fits
      {"ab cd ef", 5, "ab cd\nef"},
      {"abc de fgh", 6, "abc de\nfgh"},
      {"ab cde", 5, "ab\ncde"},  // one character over
  };
  for (const Case& c : cases) EXPECT_EQ(c.want, dlg_wrap_static(c.text, c.len)) << c.text;
}

TEST_F(Controls, EditFieldsSetGetAndReportTheUser) {
  make(606, proc<606>);
  AddEdit(606, 100, "kezdo", 5, 5, 150, 12, 0, 0, 0, 0);
  AddEdit(606, 101, "", 5, 25, 150, 12, 0, 0x20, 0, 0);  // password
  AddEdit(606, 102, "", 5, 45, 150, 12, 0, 8, 0, 0);     // upper case
  AddEdit(606, 103, "", 5, 65, 150, 40, 10, 0, 1, 0);    // multi-line, at most 9
  AddButton(606, 2, "Megsem", 5, 170, 50, 14, 0);
  DialogData_tag* d = dlg_find(606);
  char buf[64];
  EXPECT_EQ(6, ET_GetText(606, 100, buf, nullptr, sizeof buf));
  EXPECT_STREQ("kezdo", buf);

  // From here on the log runs through the whole test, so the counts after ExecDialog would also
  // include any change wrongly reported for the program's own ET_SetText calls.
  log().clear();
  ET_SetText(606, 103, "x\r\ny", nullptr);
  // Four characters and the terminator: the line end comes back as CR LF and counts as two.
  EXPECT_EQ(5, ET_GetText(606, 103, buf, nullptr, sizeof buf));
  EXPECT_STREQ("x\r\ny", buf);
  ET_SetText(606, 100, nullptr, L"\u0151r");  // o double acute
  wchar_t wbuf[8];
  ET_GetText(606, 100, buf, wbuf, 8);
  EXPECT_STREQ("\x93r", buf);
  EXPECT_EQ(std::wstring(L"\u0151r"), wbuf);
  // Looks for the change code alone, as other notices of the fields may be in the log.
  for (const Msg& m : received(606, 273)) EXPECT_NE(kChange, m.l) << m;
  // Setting the text it already has changes nothing: the user's next
  // change must still be reported.
  ET_SetText(606, 102, "", nullptr);

  Script s;
  // The steps are queued first and run while ExecDialog is active. The last one destroys the
  // dialog, which lets ExecDialog return.
  s.then([&] { type_text(d->edits[0].w, "z"); })
      .then([&] { type_text(d->edits[1].w, "abc"); })
      .then([&] { type_text(d->edits[2].w, "kis"); })
      .then([&] { DestroyDialog(606, 0); })
      .start();
  ExecDialog(606);
  int changes = 0;
  for (const Msg& m : received(606, 273))
    if (m.w == 100 && m.l == kChange) changes++;
  // Typing one letter gives one report, so the two texts set by the program beforehand added none.
  EXPECT_EQ(1, changes);
  int typed = 0;
  for (const Msg& m : received(606, 273))
    if (m.w == 102 && m.l == kChange) typed++;
  // One report for each of the three letters: turning them into upper case must not send a second
  // one.
  EXPECT_EQ(3, typed);
  bool focus = false;
  for (const Msg& m : received(606, 273))
    if (m.w == 101 && m.l == (0x100ul << 16)) focus = true;
  EXPECT_TRUE(focus);
}

TEST_F(Controls, PasswordAndCaseStylesAsTyped) {
  make(607, proc<607>);
  AddEdit(607, 101, "", 5, 25, 150, 12, 0, 0x20, 0, 0);
  AddEdit(607, 102, "", 5, 45, 150, 12, 0, 8, 0, 0);
  AddEdit(607, 104, "", 5, 65, 150, 12, 0, 0x10, 0, 0);
  DialogData_tag* d = dlg_find(607);
  // Filled by the last step while the dialog still exists and checked after ExecDialog has
  // returned.
  std::string shown_pw, got_pw, got_up, got_low;
  Script s;
  s.then([&] { type_text(d->edits[0].w, "abc"); })
      .then([&] { type_text(d->edits[1].w, "kis"); })
      .then([&] { type_text(d->edits[2].w, "NAGY"); })
      .then([&] {
        // Reads the widget directly to see what is on the screen. It holds the asterisks, so the
        // password itself has to come from ET_GetText. The string is a copy that the caller must
        // free.
        char* t = XmTextGetString(d->edits[0].w);
        shown_pw = t;
        XtFree(t);
        char buf[32];
        ET_GetText(607, 101, buf, nullptr, sizeof buf);
        got_pw = buf;
        ET_GetText(607, 102, buf, nullptr, sizeof buf);
        got_up = buf;
        ET_GetText(607, 104, buf, nullptr, sizeof buf);
        got_low = buf;
        DestroyDialog(607, 0);
      })
      .start();
  ExecDialog(607);
  EXPECT_EQ("***", shown_pw);
  EXPECT_EQ("abc", got_pw);
  EXPECT_EQ("KIS", got_up);
  EXPECT_EQ("nagy", got_low);
}

TEST_F(Controls, TypedKeysFollowTheHungarianLayout) {
  make(611, proc<611>);
  AddEdit(611, 100, "", 5, 5, 150, 12, 0, 0, 0, 0);
  AddComboBox(611, 30, 5, 25, 100, 60, 2, 0);
  DialogData_tag* d = dlg_find(611);
  std::string edit, combo, set_by_program;
  // Switches on the mapping of typed keys for the edit field and for the combo box's field. It is
  // a global and must be set before the keys arrive.
  GlobalKeyboard = 1;
  Script s;
  s.then([&] { type_text(d->edits[0].w, ";0"); })
      .then([&] { type_text(d->combos[0].text, "0"); })
      .then([&] {
        char buf[16];
        ET_GetText(611, 100, buf, nullptr, sizeof buf);
        edit = buf;
        CBB_GetText(611, 30, buf, nullptr, sizeof buf);
        combo = buf;
        ET_SetText(611, 100, ";0", nullptr);  // not typed: not mapped
        ET_GetText(611, 100, buf, nullptr, sizeof buf);
        set_by_program = buf;
        DestroyDialog(611, 0);
      })
      .start();
  ExecDialog(611);
  // Put back before the checks, as the setting would otherwise carry over to later tests in the
  // same process.
  GlobalKeyboard = 0;
  EXPECT_EQ("\x82\x94", edit);  // CWI-2 e-acute, o-diaeresis
  EXPECT_EQ("\x94", combo);
  EXPECT_EQ(";0", set_by_program);
}

TEST_F(Controls, ListNotificationsOfTheUser) {
  make(608, proc<608>);
  AddListBox(608, 20, 5, 5, 120, 80, 1);  // notifying, single selection
  for (const char* t : {"egy", "ketto", "harom"}) LB_AddItem(608, 20, t);
  DialogData_tag* d = dlg_find(608);
  Script s;
  s.then([&] { click(d->lists[0].w, 20, 5); })
      .then([&] {
        // Two presses within 499 ms: a double click, the second sent at once
        // (a pause of ours on a loaded machine could part them).
        XSync(XtDisplay(d->board), False);
        // Held to the end of the step, so that no other test moves the shared pointer between the
        // move and the two clicks.
        gui::PointerLock lock;
        gui::sh("xdotool mousemove --window " + std::to_string(XtWindow(d->lists[0].w)) +
                " 20 5 click --repeat 2 --delay 0 1");
      })
      .then([&] { type_key(d->lists[0].w, "k Down"); })
      .then([&] { DestroyDialog(608, 0); })
      .start();
  ExecDialog(608);
  std::vector<Msg> l = log();
  // The selection change: 528 (513, id) just before 273 (id, 1 << 16).
  bool pair = false;
  // The two messages must be neighbours, with nothing logged between them. Writing the bound as i
  // + 1 also keeps an empty log from wrapping below zero.
  for (size_t i = 0; i + 1 < l.size(); i++)
    if (l[i] == Msg{608, 528, 513, 20} && l[i + 1] == Msg{608, 273, 20, kSel}) pair = true;
  EXPECT_TRUE(pair);
  auto has = [&](unsigned long lp) {
    for (const Msg& m : received(608, 273))
      if (m.w == 20 && m.l == lp) return true;
    return false;
  };
  EXPECT_TRUE(has(kDbl));
  // Key notices carry the key in the lower half: code 6 comes with the character typed, code 7
  // with 40 for the Down arrow.
  EXPECT_TRUE(has((6ul << 16) | 'k'));
  EXPECT_TRUE(has((7ul << 16) | 40));
}

// The limit is 50 buttons with an id. The 60 added with -1 may share that value and are not
// counted, so the next 50 still fit and nbuttons ends at 50.
TEST_F(Controls, ControlsWithoutIdCountAgainstNoLimit) {
  make(609, proc<609>);
  for (int i = 0; i < 60; i++) AddButton(609, -1, "x", 0, 0, 10, 10, 0);
  for (int i = 0; i < 50; i++) AddButton(609, 100 + i, "x", 0, 0, 10, 10, 0);
  EXPECT_EQ(50, dlg_find(609)->nbuttons);
}

class ControlsDeath : public DialogGui {
 protected:
  void SetUp() override {
    // In this style the child process starts the test program afresh and runs the test again up to
    // the checked call. A plain fork would share the parent's X connection. It has to be set
    // before the first EXPECT_EXIT.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    DialogGui::SetUp();
  }
};

TEST_F(ControlsDeath, MisuseIsFatal) {
  // The message is matched as a regular expression against the child's stderr, and a part of the
  // output is enough. Special characters in a new message would need escaping.
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {"51st button",
       [] {
         // Ids 0 to 49 fill the table, and the call with i = 50 is the one that must end the
         // program.
         for (int i = 0; i < 51; i++) AddButton(610, i, "x", 0, 0, 10, 10, 0);
       },
       "Error:AddButton: too many buttons"},
      {"button without dialog", [] { AddButton(4242, 1, "x", 0, 0, 1, 1, 0); },
       "Error:AddButton: dialog cannot found for specified DID"},
      {"list accessor, missing list", [] { LB_SetItem(610, 77, "x", 0); },
       "Error:LB_SetItem: listbox cannot found for specified CID"},
      {"combo accessor, missing dialog", [] { CBB_Clear(4242, 1); },
       "Error:CBB_Clear: dialog cannot found for specified DID"},
      {"radio missing", [] { RB_GetCheck(610, 0, 5); },
       "Error:RB_GetCheck: radiobutton cannot found for specified CID"},
      {"styled edit without id", [] { AddEdit(610, -1, "", 0, 0, 10, 10, 0, 0x20, 0, 0); },
       "Error:AddEdit: styled edit-text must have an ID, other than -1"},
      {"check box in unknown group", [] { AddCheckBox(610, 5, "x", 0, 0, 10, 10, 0, 33); },
       "Error:AddCheckBox: group not found for specified GroupID"},
      {"edit text missing", [] { ET_SetText(610, 5, "x", nullptr); },
       "Error:ET_SetText: edit-control cannot found for specified CID:5, DID:610"},
      {"static missing", [] { char b[4]; ST_GetText(610, 5, b, 4); },
       "Error:ST_GetText: static-control cannot found for specified CID"},
      {"focus missing", [] { SetCtrlFocus(610, 5); },
       "Error:SetCtrlFocus: control cannot found for specified CID"},
      {"bitmap without id", [] { AddBitmap(610, -1, 0, 0, 10, 10, "/nonexistent.bmp"); },
       "Error:BMP_LoadFromFile: bitmap-control cannot found for specified CID"},
  };
  for (const Case& c : cases) {
    // The dialog is made inside the checked call, so it exists in the child alone. Each case
    // starts with an empty dialog 610, which is why ids such as 5 and 77 are missing from it.
    auto run = [&] {
      make(610, proc<610>);
      c.call();
    };
    // Passes if the child leaves with exit code 1 and the message. A call that returns, or a crash
    // by signal, fails the case.
    EXPECT_EXIT(run(), testing::ExitedWithCode(1), c.message) << c.what;
  }
}

}  // namespace
}  // namespace dlgtest
