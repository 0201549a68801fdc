// GUI tests of the owner-drawn list and the colour box on the test display:
// rows from a provider drawn in sorted columns, the current row and the
// marks of the multiple style moved by keys and clicks, notifications,
// scrolling by the Down key, refilling, and the colour box's colours.
#include <gtest/gtest.h>

#include <algorithm>

#include <set>
#include <string>

#include "tests/toolkit/dialog_gui_env.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/dlgodlb.h"

namespace dlgtest {
namespace {

// A row's height: the font's full glyph height (its accents may stand above
// the nominal ascent).
int row_height(const XFontStruct* f) {
  return std::max<int>(f->ascent, f->max_bounds.ascent) +
         std::max<int>(f->descent, f->max_bounds.descent);
}

using OwnerDrawn = DialogGui;

std::set<long>& asked() {
  static std::set<long> s;
  return s;
}

// Column texts of a row: "r<row>" and "c<row>"; row 1's first column is
// indented by two tabs.
char** provider(long row) {
  static char a[32], b[32];
  static char* cols[3] = {a, b, b};
  asked().insert(row);
  if (row == 1)
    snprintf(a, sizeof a, "\t\tX");
  else
    snprintf(a, sizeof a, "r%ld", row);
  snprintf(b, sizeof b, "c%ld", row);
  return cols;
}

const unsigned long kSel = 1ul << 16;

bool has(int dlg, unsigned id, unsigned long l) {
  for (const Msg& m : received(dlg, 273))
    if (m.w == id && m.l == l) return true;
  return false;
}

TEST_F(OwnerDrawn, SeparatorsAreScaledAndSorted) {
  CreateDialogInd(10, 10, 300, 200, proc<650>, "", 0, "", 0, "", 0, 650);
  int sep[] = {100, 40, -1};
  AddODListBox(650, 200, 5, 5, 250, 150, 1, sep, 0, nullptr);
  ODListRegister_tag& o = dlg_find(650)->odlists[0];
  ASSERT_EQ(2, o.nsep);
  EXPECT_EQ(80, o.sep[0]);
  EXPECT_EQ(200, o.sep[1]);
  int none[] = {-1};
  ODLB_Init(650, 200, none, 7, provider);
  EXPECT_EQ(0, o.nsep);
  EXPECT_EQ(7, o.rows);
  EXPECT_EQ(7, o.selcount);
  EXPECT_EQ(12, dlg_colorbox_start_size(30));
}

TEST_F(OwnerDrawn, EmptyListReportsOnlyKeys) {
  CreateDialogInd(10, 10, 200, 120, proc<651>, "", 0, "", 0, "", 0, 651);
  AddODListBox(651, 200, 5, 5, 150, 80, 1, nullptr, 0, nullptr);
  DialogData_tag* d = dlg_find(651);
  Script s;
  s.then([&] { click(d->odlists[0].draw, 10, 5); })
      .then([&] { type_key(d->odlists[0].draw, "Down"); })
      .then([&] {
        EXPECT_EQ(-1, ODLB_GetSelIndex(651, 200));
        DestroyDialog(651, 0);
      })
      .start();
  ExecDialog(651);
  EXPECT_TRUE(has(651, 200, (7ul << 16) | 40));
  EXPECT_FALSE(has(651, 200, kSel));
  EXPECT_TRUE(received(651, 528).empty());
}

TEST_F(OwnerDrawn, KeysClicksAndScrolling) {
  CreateDialogInd(10, 10, 200, 120, proc<652>, "", 0, "", 0, "", 0, 652);
  int sep[] = {60, -1};
  AddODListBox(652, 200, 5, 5, 150, 80, 1, sep, 30, provider);
  DialogData_tag* d = dlg_find(652);
  ODListRegister_tag& o = d->odlists[0];
  asked().clear();
  int visible = 0, value_after = -1, current_after_click = -1;
  unsigned long band = 0, indent_text = 0, white = WhitePixelOfScreen(XtScreen(d->board));
  bool text_left_of_indent = false;
  Script s;
  s.then([&] {
     EXPECT_EQ(1, o.initialised);
     XtVaGetValues(o.vbar, XmNsliderSize, &visible, NULL);
     // Only visible rows were asked for.
     EXPECT_LE(*asked().rbegin(), (long)visible);
     // Row 0 is current: its band is filled with the foreground.
     band = xttest::pixel_at(o.draw, 50, 4);
     // Row 1: "\t\tX" draws X 40 pixels right of the column's edge.
     int lh = row_height(o.font);
     for (int x = 0; x < 40; x++)
       for (int y = 2 + lh; y < 2 + 2 * lh; y++)
         if (xttest::pixel_at(o.draw, x, y) != white) text_left_of_indent = true;
     for (int x = 40; x < 48 && !indent_text; x++)
       for (int y = 2 + lh; y < 2 + 2 * lh; y++)
         if (xttest::pixel_at(o.draw, x, y) != white) indent_text = 1;
     ODLB_SetSelIndex(652, 200, visible - 1);  // last visible row, no scroll
   })
      .then([&] { type_key(o.draw, "Down"); })
      .then([&] {
        XtVaGetValues(o.vbar, XmNvalue, &value_after, NULL);
        int lh = row_height(o.font);
        click(o.draw, 10, 2 + lh * 2 + lh / 2);  // third visible row
      })
      .then([&] {
        current_after_click = ODLB_GetSelIndex(652, 200);
        DestroyDialog(652, 0);
      })
      .start();
  ExecDialog(652);
  EXPECT_NE(white, band);
  EXPECT_FALSE(text_left_of_indent);
  EXPECT_TRUE(indent_text);
  EXPECT_EQ(1, value_after);  // Down on the last visible row scrolls by one
  EXPECT_EQ(1 + 2, current_after_click);
  // A selection report is 528 (513, id) and then 273 (id, 1 << 16).
  std::vector<Msg> l = log();
  bool pair = false;
  for (size_t i = 0; i + 1 < l.size(); i++)
    if (l[i] == Msg{652, 528, 513, 200} && l[i + 1] == Msg{652, 273, 200, kSel}) pair = true;
  EXPECT_TRUE(pair);
}

// A row chosen before the dialog is on the screen is the current row once
// it shows, scrolled into view; rows beyond the count are ignored.
TEST_F(OwnerDrawn, RowChosenBeforeTheDialogShowsStaysCurrent) {
  struct Case { int rows, chosen, expect; bool scrolled; } cases[] = {
      {30, 1, 1, false}, {30, 25, 25, true}, {30, 40, 0, false}};
  int id = 655;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    CreateDialogInd(10, 10, 200, 120, proc<655>, "", 0, "", 0, "", 0, id);
    AddODListBox(id, 200, 5, 5, 150, 80, 1, nullptr, c.rows, provider);
    ODLB_SetSelIndex(id, 200, c.chosen);
    ODListRegister_tag& o = dlg_find(id)->odlists[0];
    int current = -1, value = -1, slider = 0;
    Script s;
    s.then([&] {
       current = ODLB_GetSelIndex(id, 200);
       XtVaGetValues(o.vbar, XmNvalue, &value, XmNsliderSize, &slider, NULL);
       DestroyDialog(id, 0);
     }).start();
    ExecDialog(id);
    EXPECT_EQ(c.expect, current);
    EXPECT_EQ(c.scrolled, value > 0);
    EXPECT_TRUE(current >= value && current < value + slider);
  }
}

TEST_F(OwnerDrawn, MarksOfTheMultipleStyle) {
  CreateDialogInd(10, 10, 200, 120, proc<653>, "", 0, "", 0, "", 0, 653);
  AddODListBox(653, 200, 5, 5, 150, 80, 8 | 1, nullptr, 12, provider);
  DialogData_tag* d = dlg_find(653);
  ODListRegister_tag& o = d->odlists[0];
  int first_two[2] = {-1, -1}, count = -1, after_space = -1, got2 = -1;
  Script s;
  s.then([&] {
     EXPECT_EQ(2, o.markbytes);  // 12 / 8 + 1
     int rows[] = {1, 3, 5, 7, 9, 40};  // 40 lies beyond the marks: skipped
     ODLB_SetSelIndexes(653, 200, rows, 6, 1);
     count = ODLB_GetSelItemCount(653, 200);
     got2 = ODLB_GetSelIndexes(653, 200, first_two, 2);
     type_key(o.draw, "space");  // toggles the current row 0
   })
      .then([&] {
        after_space = ODLB_GetSelItemCount(653, 200);
        ODLB_SetSelIndexes(653, 200, nullptr, -1, 0);
        EXPECT_EQ(0, ODLB_GetSelItemCount(653, 200));
        ODLB_SetSelIndexes(653, 200, nullptr, -1, 1);
        EXPECT_EQ(12, ODLB_GetSelItemCount(653, 200));
        ODLB_ReFill(653, 200, 3);  // rebuilt: no marks, row 0
        EXPECT_EQ(0, ODLB_GetSelItemCount(653, 200));
        EXPECT_EQ(0, ODLB_GetSelIndex(653, 200));
        DestroyDialog(653, 0);
      })
      .start();
  ExecDialog(653);
  EXPECT_EQ(5, count);
  EXPECT_EQ(2, got2);
  EXPECT_EQ(1, first_two[0]);
  EXPECT_EQ(3, first_two[1]);
  EXPECT_EQ(6, after_space);
  EXPECT_TRUE(has(653, 200, kSel));
}

TEST_F(OwnerDrawn, ColourBoxShowsItsColours) {
  CreateDialogInd(10, 10, 200, 120, proc<654>, "", 0, "", 0, "", 0, 654);
  AddColorBox(654, 300, "Minta", 5, 5, 80, 15);
  DialogData_tag* d = dlg_find(654);
  ColorBoxRegister_tag& c = d->colorboxes[0];
  unsigned long corner = 0, expected = 0;
  Script s;
  s.then([&] {
     EXPECT_EQ(1, c.initialised);
     CLB_SetColor(654, 300, 0x0000FF, 0xFFFFFF);  // red on 0x00BBGGRR, white text
     XColor x;
     x.pixel = c.background;
     XQueryColor(XtDisplay(c.draw), DefaultColormap(XtDisplay(c.draw), c.screen), &x);
     expected = (x.red >> 8) << 16 | (x.green >> 8) << 8 | (x.blue >> 8);
   })
      .then([&] {
        unsigned long p = xttest::pixel_at(c.draw, 1, 1);
        XColor x;
        x.pixel = p;
        XQueryColor(XtDisplay(c.draw), DefaultColormap(XtDisplay(c.draw), c.screen), &x);
        corner = (x.red >> 8) << 16 | (x.green >> 8) << 8 | (x.blue >> 8);
        DestroyDialog(654, 0);
      })
      .start();
  ExecDialog(654);
  EXPECT_EQ(0xFF0000ul, expected);
  EXPECT_EQ(expected, corner);
}

// An expose the server queued while the dialog was still up but handled
// after it went (a loaded machine) must not build the list's and the colour
// box's X resources again: nothing would free them, and the rows it would
// ask for may be gone with the dialog.
std::vector<std::string>* late_rows = nullptr;
char** late_provider(long row) {
  static char* cols[1];
  cols[0] = &(*late_rows)[(size_t)row % late_rows->size()][0];
  return cols;
}

TEST_F(OwnerDrawn, ExposeAfterTheDialogWentBuildsNothing) {
  CreateDialogInd(10, 10, 200, 120, proc<656>, "", 0, "", 0, "", 0, 656);
  late_rows = new std::vector<std::string>{"a", "b", "c"};
  AddODListBox(656, 200, 5, 5, 150, 60, 8 | 1, nullptr, 3, late_provider);
  AddColorBox(656, 300, "Minta", 5, 70, 80, 15);
  DialogData_tag* d = dlg_find(656);
  ODListRegister_tag& o = d->odlists[0];
  ColorBoxRegister_tag& c = d->colorboxes[0];
  bool exposed = false, list_built = true, box_built = true;
  XtAddEventHandler(o.draw, ExposureMask, False,
                    [](Widget, XtPointer p, XEvent*, Boolean*) { *(bool*)p = true; }, &exposed);
  handlers()[656] = [&](unsigned msg, unsigned, unsigned long) -> long {
    if (msg == DLG_MSG_END) {
      list_built = o.initialised || o.gc || o.font || o.pixmap || o.marks;
      box_built = c.initialised || c.gc || c.font;
    }
    return 0;
  };
  Script s;
  s.then([&] {
     ASSERT_EQ(1, o.initialised);
     ASSERT_EQ(1, c.initialised);
     exposed = false;
     // The server exposes both areas now; the events wait in our queue
     // until the dialog has gone from the screen.
     XClearArea(XtDisplay(o.draw), XtWindow(o.draw), 0, 0, 0, 0, True);
     XClearArea(XtDisplay(c.draw), XtWindow(c.draw), 0, 0, 0, 0, True);
     XSync(XtDisplay(o.draw), False);
     DestroyDialog(656, 0);
     // The rows go with the dialog, as a dialog's own rows do.
     delete late_rows;
     late_rows = nullptr;
   }).start();
  ExecDialog(656);
  EXPECT_TRUE(exposed) << "the late expose never came";
  EXPECT_FALSE(list_built);
  EXPECT_FALSE(box_built);
}

class OwnerDrawnDeath : public DialogGui {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    DialogGui::SetUp();
  }
};

TEST_F(OwnerDrawnDeath, MisuseIsFatal) {
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {"missing list", [] { ODLB_GetSelIndex(660, 5); },
       "Error:ODLB_GetSelIndex: ODListBox-control cannot found for specified CID"},
      {"missing dialog", [] { ODLB_ReFill(4242, 5, 1); },
       "Error:ODLB_ReFill: dialog cannot found for specified ID"},
      {"count uses the Init texts", [] { ODLB_SetSelItemCount(660, 5, 1); },
       "Error:ODLB_Init: ODListBox-control cannot found for specified CID"},
      {"too many separators",
       [] {
         int sep[22];
         for (int i = 0; i < 21; i++) sep[i] = i * 5;
         sep[21] = -1;
         AddODListBox(660, 5, 0, 0, 50, 50, 0, sep, 0, nullptr);
       },
       "Error:AddODListBox: too many item in array 'sep'"},
      {"21 lists",
       [] {
         for (int i = 0; i < 21; i++) AddODListBox(660, i, 0, 0, 50, 50, 0, nullptr, 0, nullptr);
       },
       "Error:AddODListBox: too many ODListBoxes"},
      {"colour box missing", [] { CLB_SetColor(660, 9, 0, 0); },
       "Error:CLB_SetColor: color box-control cannot found for specified CID"},
  };
  for (const Case& c : cases) {
    auto run = [&] {
      CreateDialogInd(0, 0, 100, 100, proc<660>, "", 0, "", 0, "", 0, 660);
      c.call();
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(1), c.message) << c.what;
  }
}

}  // namespace
}  // namespace dlgtest
