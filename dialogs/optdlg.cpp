// Dialogs: the option dialogs (see optdlg.h).
#include "dialogs/optdlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "common/appdirs.h"
#include "common/ctlids.h"
#include "common/dlgservices.h"
#include "common/options.h"
#include "common/apptext.h"
#include "common/dlgbox.h"
#include "common/funcreg.h"
#include "common/messages.h"
#include "engine/xl_access.h"
#include "views/docwindow.h"
#include "views/forward.h"
#include "views/printdlg.h"
#include "toolkit/conv.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/dlgodlb.h"
#include "toolkit/options.h"
#include "toolkit/stubs.h"

// Runs the option dialogs, most of them from the shared option table. page_dialog() fills a page's
// controls from the current options at the init message and, on OK, writes what the controls hold
// to result fields; a dialog with special controls adds a hook that runs after each of these
// steps. The custom colour and toolbar editors work differently: they change the live colours and
// toolbar rows while the user edits. This buffer keeps the toolbar scheme's name from the start of
// the toolbar dialog, to be put back after the custom editor has run.
char tmp_opciocolor_ikonsor[16];

namespace {

enum { OK = IDC_OK, CANCEL = IDC_CANCEL };

// The upper 16 bits of a message's long parameter, where the colour fields' notification code is:
// 0x00020005 gives 2.
unsigned hiword(unsigned long l) { return (unsigned)((l >> 16) & 0xFFFF); }

// A combo or list row from a UTF-8 literal (controls take CWI-2).
void cbb_add(int dlg, int id, const char* utf8) {
  char cwi[128];
  CBB_AddItem(dlg, id, apptext_cwi(utf8, cwi, sizeof cwi), nullptr);
}
void lb_add(int dlg, int id, const char* utf8) {
  char cwi[128];
  LB_AddItem(dlg, id, apptext_cwi(utf8, cwi, sizeof cwi));
}

// A number typed into a field: at most `width` characters read with "%d";
// fallback when they hold none.
int field_int(int dlg, int id, int width, int fallback) {
  // Reading stops at the first character that is no digit: "12pt" gives 12, while an empty field
  // or "abc" gives the fallback. With a width of 2, "123" is cut to "12" first.
  char text[64] = "";
  ET_GetText(dlg, id, text, nullptr, sizeof text);
  // A width of 64 or more would put the zero outside the buffer, so then only the buffer's own
  // size limits the text.
  if (width < (int)sizeof text) text[width] = 0;
  int v = 0;
  return sscanf(text, "%d", &v) == 1 ? v : fallback;
}
void field_set_int(int dlg, int id, int value) {
  char text[16];
  snprintf(text, sizeof text, "%d", value);
  ET_SetText(dlg, id, text, nullptr);
}

// Radio buttons of one group: the one of `value` set, the others cleared.
void radio_show(int dlg, int group, const int* ids, int n, int value) {
  // The position in ids is the option's value. A value outside 0..n-1, such as a fallback of -1,
  // clears the whole group.
  for (int i = 0; i < n; i++) RB_SetCheck(dlg, group, ids[i], i == value ? 1 : 0);
}
// The index of the set button, `fallback` when none is set.
int radio_read(int dlg, int group, const int* ids, int n, int fallback) {
  // The order of ids must be the same as for radio_show, or a value would come back as a different
  // one.
  for (int i = 0; i < n; i++)
    if (RB_GetCheck(dlg, group, ids[i])) return i;
  return fallback;
}
void enable(int dlg, const int* ids, int n, int on) {
  for (int i = 0; i < n; i++) CT_Enable(dlg, ids[i], on);
}

// The edition test that decides which rows, choice counts and print controls the dialogs offer.
int dvd() { return FuncReg.dvd != 0; }



// ---------------------------------------------------------------- fonts

const int kFontDlg = DLG_OPT_FONT;
// The display's fonts, 30 bytes a name, while a dialog offers them.
char* font_list = nullptr;
// Names before the first empty one. It is 0 whenever font_list is null, so loops up to it never
// touch a missing list.
int fontcount = 0;

void fonts_load() {
  // The list belongs to this code and is released with free. Dropping the old one first lets a
  // page be shown again without a leak. Names lie in slots of 30 bytes, so the third begins at
  // byte 60, and a slot starting with a zero byte ends the list.
  free(font_list);
  font_list = GetFontList();
  fontcount = 0;
  while (font_list && font_list[30 * fontcount]) fontcount++;
}
// Called when a page's dialog is destroyed, whether or not the page offers fonts: free accepts
// null, and the reset keeps a later call from releasing the same list twice.
void fonts_free() {
  free(font_list);
  font_list = nullptr;
  fontcount = 0;
}

// ---------------------------------------------------------------- colours

struct CustomColor {
  const char* text;  // UTF-8
  // The live option, not a copy: an edit in the colour editor is written straight through this
  // pointer.
  long* option;
};
// The rows come in pairs, a text colour at an even index and its background right after it;
// colorset_sample() relies on this. The list box shows them in the same order, so a list row is an
// index here. A new pair must keep the order and needs the 20 in the row checks raised too.
const CustomColor kCustom[20] = {
    {"Címmutató szöveg", &color_egyedi_cimmut_text},
    {"Címmutató háttér", &color_egyedi_cimmut_textbk},
    {"Címmutató aktuális sor", &color_egyedi_cimmut_cursor},
    {"Címmutató aktuális sor háttér", &color_egyedi_cimmut_cursorbk},
    {"Címmutató kijelölt sor", &color_egyedi_cimmut_sele},
    {"Címmutató kijelölt sor háttér", &color_egyedi_cimmut_selebk},
    {"Címmutató kijelölt aktuális sor", &color_egyedi_cimmut_cursel},
    {"Címmutató kijelölt aktuális sor háttér", &color_egyedi_cimmut_curselbk},
    {"Címmutató találati hely", &color_egyedi_cimmut_search},
    {"Címmutató találati hely háttér", &color_egyedi_cimmut_searchbk},
    {"Szöveg", &color_egyedi_szoveg_text},
    {"Szöveg háttér", &color_egyedi_szoveg_textbk},
    {"Szöveg kijelölt bekezdés", &color_egyedi_szoveg_sele},
    {"Szöveg kijelölt bekezdés háttér", &color_egyedi_szoveg_selebk},
    {"Szöveg találati hely", &color_egyedi_szoveg_search},
    {"Szöveg találati hely háttér", &color_egyedi_szoveg_searchbk},
    {"Szöveg kereszthivatkozás", &color_egyedi_szoveg_kerhiv},
    {"Szöveg kereszthivatkozás háttér", &color_egyedi_szoveg_kerhivbk},
    {"Szöveg kapcsolatok", &color_egyedi_szoveg_link},
    {"Szöveg kapcsolatok háttér", &color_egyedi_szoveg_linkbk},
};

const int kColorDlg = DLG_OPT_COLOR, kColorSet = DLG_OPT_COLOR_SET;
// The colour sample: added to the custom colours by the code, not the
// template.
const int kColorSample = 910;
// Set while the program itself fills the fields, so the fields' change
// notifications do not store half-filled colours.
int colorset_filling = 0;

// Clearing the lowest bit finds the pair's text colour from either half: rows 4 and 5 both give 4,
// so the sample uses the colours of row 4 and its background, row 5.
void colorset_sample(int row) {
  int fg = row & ~1;
  CLB_SetColor(kColorSet, kColorSample, *kCustom[fg + 1].option, *kCustom[fg].option);
}

// Writes the three fields to the selected row's option. An empty or unreadable field counts as 0,
// so a half-typed colour is stored too and shown in the sample at once.
void colorset_store() {
  int row = LB_GetSelIndex(kColorSet, IDC_COLORSET_LIST);
  // With no row selected there is no option to write to, and the index must stay inside kCustom.
  if (row < 0 || row >= 20) return;
  int r = field_int(kColorSet, IDC_COLORSET_RED, 15, 0),
      g = field_int(kColorSet, IDC_COLORSET_GREEN, 15, 0),
      b = field_int(kColorSet, IDC_COLORSET_BLUE, 15, 0);
  *kCustom[row].option = SetRGB(r, g, b);
  colorset_sample(row);
}

void colorset_show(int r, int g, int b) {
  // Without the flag each field set here would store a mix of new and old parts: going from 10,
  // 20, 30 to 200, 100, 50, the first change would store 200, 20, 30. The colour is stored once,
  // after the flag is cleared.
  colorset_filling = 1;
  field_set_int(kColorSet, IDC_COLORSET_RED, r);
  field_set_int(kColorSet, IDC_COLORSET_GREEN, g);
  field_set_int(kColorSet, IDC_COLORSET_BLUE, b);
  colorset_filling = 0;
  colorset_store();
}

void colorset_show_row() {
  int row = LB_GetSelIndex(kColorSet, IDC_COLORSET_LIST);
  if (row < 0 || row >= 20) return;
  int r = 0, g = 0, b = 0;
  // The option is read in full before the fields change. colorset_show() then writes the same
  // colour back to its row, which also redraws the sample for the newly selected pair.
  GetRGB(&r, &g, &b, *kCustom[row].option);
  colorset_show(r, g, b);
}

// ---------------------------------------------------------------- toolbar

const int kToolbarDlg = DLG_OPT_TOOLBAR, kToolbarSet = DLG_OPT_TOOLBAR_SET;
const char kSeparatorText[] = "--------";
char kNoPicture[] = "";

// A null row, a separator (kind -2) and a row with no picture name all get the same stand-by
// bitmap, so the picture of the row selected before does not stay on show. The null test has to
// come first, as the others read the row.
void toolbarset_picture(int control, const tag_ToolBarStr* row) {
  char path[1024];
  if (!row || row->kind == -2 || !row->picture || !row->picture[0])
    snprintf(path, sizeof path, "%s2ures.bmp", getsrcdir());
  else
    snprintf(path, sizeof path, "%s%s", getsrcdir(), row->picture);
  BMP_LoadFromFile(kToolbarSet, control, path);
}

int palette_count() {
  int n = 0;
  // The table ends at its full size, at a command of -1 or at a row without a picture. The index
  // is tested first so that nothing beyond the last row is read.
  while (n < TOOLBARPALETTA_ROWS && ToolBarPaletta[n].command != -1 && ToolBarPaletta[n].picture &&
         ToolBarPaletta[n].picture[0])
    n++;
  return n;
}

void toolbarset_fill_own() {
  LB_Clear(kToolbarSet, IDC_TOOLBARSET_OWN);
  // Stops at the end row (kind -1), which is not listed. Separators are listed, so a list row is
  // also the index in ToolBarOwn, and the insert and remove steps depend on that.
  for (int i = 0; i < CountToolBarOwn && ToolBarOwn[i].kind != -1; i++)
    LB_AddItem(kToolbarSet, IDC_TOOLBARSET_OWN,
               ToolBarOwn[i].kind == -2 ? kSeparatorText
                                        : (ToolBarOwn[i].text ? ToolBarOwn[i].text : ""));
}

void toolbarset_palette_picture() {
  // The palette list has a separator as its row 0, so list row k stands for ToolBarPaletta[k - 1].
  // Row 0 and no selection (-1) pass null.
  int row = LB_GetSelIndex(kToolbarSet, IDC_TOOLBARSET_PALETTE);
  toolbarset_picture(IDC_TOOLBARSET_PALETTE_PICTURE,
                     row > 0 && row <= palette_count() ? &ToolBarPaletta[row - 1] : nullptr);
}
void toolbarset_own_picture() {
  int row = LB_GetSelIndex(kToolbarSet, IDC_TOOLBARSET_OWN);
  // CountToolBarOwn includes the end row, so there is one button less than it says; it can also be
  // 0 while no end row has been written.
  int buttons = CountToolBarOwn > 0 ? CountToolBarOwn - 1 : 0;
  toolbarset_picture(IDC_TOOLBARSET_OWN_PICTURE,
                     row >= 0 && row < buttons ? &ToolBarOwn[row] : nullptr);
}

// Called after each change of the rows: the list is rebuilt, which loses its selection, then the
// row is selected again and its picture shown. The toolbar itself is redrawn as well, so the edit
// is visible behind the dialog.
void toolbarset_select_own(int row) {
  toolbarset_fill_own();
  LB_SetSelIndex(kToolbarSet, IDC_TOOLBARSET_OWN, row);
  toolbarset_own_picture();
  dialog_app_services->apply_toolbar();
}

void toolbarset_insert() {
  int p = LB_GetSelIndex(kToolbarSet, IDC_TOOLBARSET_PALETTE);
  int c = LB_GetSelIndex(kToolbarSet, IDC_TOOLBARSET_OWN);
  // A row equal to palette_count() is valid, because the separator in front makes the list one row
  // longer than the palette.
  if (p < 0 || p > palette_count()) return;
  if (CountToolBarOwn < 1) {  // no end row yet
    ToolBarOwn[0] = tag_ToolBarStr{kNoPicture, kNoPicture, 2, -1};
    CountToolBarOwn = 1;
  }
  if (CountToolBarOwn >= TOOLBAROWN_ROWS) return;  // full: the end row needs its place
  // The new button goes after the selected one, or to row 0 when only the end row exists. With
  // buttons present but none selected the place is -1 and nothing is inserted. With 3 buttons and
  // an end row the count is 4; selecting the last button, row 2, gives place 3, that of the end
  // row.
  int at = CountToolBarOwn == 1 ? 0 : c < 0 ? -1 : c + 1;
  if (at < 0 || at > CountToolBarOwn - 1) return;
  // Moves from the end downwards so that no row is overwritten before it has been copied. With a
  // count of 4 and place 1, rows 3, 2 and 1 move to 4, 3 and 2, and the end row stays last.
  for (int i = CountToolBarOwn; i > at; i--) ToolBarOwn[i] = ToolBarOwn[i - 1];
  // Palette row 0 makes a separator, kind -2. Other rows are copied from the palette and given
  // kind 0, so that a copy is never taken for a separator or an end row.
  if (p == 0)
    ToolBarOwn[at] = tag_ToolBarStr{kNoPicture, (char*)kSeparatorText, 2, -2};
  else
    ToolBarOwn[at] = ToolBarPaletta[p - 1], ToolBarOwn[at].kind = 0;
  CountToolBarOwn++;
  toolbarset_select_own(at);
}

void toolbarset_remove() {
  int c = LB_GetSelIndex(kToolbarSet, IDC_TOOLBARSET_OWN);
  int buttons = CountToolBarOwn - 1;
  // Refuses the end row too: it must remain, since listing stops at it.
  if (c < 0 || buttons < 1 || c >= buttons) return;
  // Closes the gap and brings the end row forward with the others. Removing row 2 of 3 buttons
  // (count 4) copies the end row from 3 to 2 and leaves a count of 3.
  for (int i = c; i < CountToolBarOwn - 1; i++) ToolBarOwn[i] = ToolBarOwn[i + 1];
  CountToolBarOwn--;
  buttons--;
  // Selects the button that moved into the gap, or the new last one: after removing the last of 3,
  // row 1. When the only button goes, the row is -1, which leaves nothing selected.
  toolbarset_select_own(c < buttons ? c : buttons - 1);
}

// ---------------------------------------------------------------- the buttons

// The buttons every option dialog ends with. OK: `ok` (if any) and the
// dialog ends with 1; Cancel: `cancel` (if any) and it ends with 0; Help: the
// dialog's help. Whether `w` was one of them.
bool option_buttons(int dlg, unsigned w, const std::function<void()>& ok = nullptr,
                    const std::function<void()>& cancel = nullptr) {
  if (w == OK) {
    // Runs before the dialog is destroyed, because it reads the controls.
    if (ok) ok();
    DestroyDialog(dlg, 1);
    return true;
  }
  if (w == CANCEL) {
    if (cancel) cancel();
    DestroyDialog(dlg, 0);
    return true;
  }
  // Help counts as handled but leaves the dialog open.
  if (w == IDC_HELP) {
    ShowHelp(dlg);
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- pages of the option table

int choice_count(const OptionChoices& c) {
  // Font rows are counted at run time, so fonts_load() must have run. For the others the DVD
  // edition has its own count over the same arrays: both editions number the rows from 0 and
  // differ only in how many they offer.
  return c.rows == OPTROWS_FONTS ? fontcount : dvd() ? c.dvd_count : c.count;
}
// Row i of a combo of a number option stands for this value.
int choice_value(const OptionChoices& c, int i) { return c.values ? c.values[i] : i; }
// The row of a value (a name of a text option); the fallback row when no row
// stands for it.
int choice_row(const OptionRow& o, int number, const char* text) {
  const OptionChoices& c = *o.place.choices;
  // Font names and text options are compared as text and number options by value. The loop runs to
  // the end, so of two equal rows the last is taken. A font name is compared over at most the 30
  // bytes of its slot.
  int row = -1, n = choice_count(c);
  for (int i = 0; i < n; i++) {
    bool same = c.rows == OPTROWS_FONTS ? strncmp(font_list + 30 * i, text, 30) == 0
                : o.text                ? strcmp(c.texts[i], text) == 0
                                        : choice_value(c, i) == number;
    if (same) row = i;
  }
  return row < 0 ? c.fallback : row;
}

void combo_fill(int dlg, const OptionRow& o) {
  const OptionChoices& c = *o.place.choices;
  int id = o.place.control;
  // Rows are added in table order, so the combo's index is the same row number that choice_row()
  // and combo_store() use.
  for (int i = 0; i < choice_count(c); i++) {
    char shown[128];
    if (c.rows == OPTROWS_FONTS) {
      CBB_AddItem(dlg, id, font_list + 30 * i, nullptr);
    } else if (c.rows == OPTROWS_FORMAT) {
      snprintf(shown, sizeof shown, c.format, choice_value(c, i));
      CBB_AddItem(dlg, id, shown, nullptr);
    } else if (o.text) {  // a stored name
      // ReConvStr gets a copy, which leaves the table's own name as it is; combo_store() later
      // stores that name and not the converted text on show.
      snprintf(shown, sizeof shown, "%s", c.texts[i]);
      CBB_AddItem(dlg, id, ReConvStr(shown), nullptr);
    } else {
      cbb_add(dlg, id, c.texts[i]);
    }
  }
  // Selected last, when all rows exist. A text option has no number, so 0 is passed and not looked
  // at.
  CBB_SetSelIndex(dlg, id, choice_row(o, o.number ? *o.number : 0, o.text));
}

void combo_store(int dlg, const OptionRow& o) {
  const OptionChoices& c = *o.place.choices;
  int row = CBB_GetSelIndex(dlg, o.place.control);
  if (c.rows == OPTROWS_FONTS) {
    char* out = o.text_result;
    // A font option becomes empty when no row is selected. Otherwise the precision limits how far
    // the 30-byte slot is read, and at most size - 1 characters are stored.
    out[0] = 0;
    if (row >= 0 && row < fontcount)
      snprintf(out, o.size, "%.*s", o.size - 1, font_list + 30 * row);
    return;
  }
  // No selection takes the fallback row, which is then used as an index, so the choices of a combo
  // need a fallback of 0 or more.
  if (row < 0 || row >= choice_count(c)) row = c.fallback;
  if (o.text)
    snprintf(o.text_result, o.size, "%s", c.texts[row]);
  else
    *option_result(o) = choice_value(c, row);
}

// Looks for the address of kChoicesFonts, not for font rows in general: another set of choices
// with font rows would have to be added here, or its combo would be filled without a loaded list.
bool page_has_fonts(int page) {
  for (int i = 0; i < kOptionRowCount; i++)
    if (kOptionRows[i].place.page == page && kOptionRows[i].place.choices == &kChoicesFonts)
      return true;
  return false;
}

// The controls of the option table's rows on one page: shown from the
// options at start, stored in the rows' record fields on OK.
void page_show(int dlg, int page) {
  // Has to come before the rows are filled, as the number of font rows is 0 until the list is
  // loaded.
  if (page_has_fonts(page)) fonts_load();
  for (int i = 0; i < kOptionRowCount; i++) {
    const OptionRow& o = kOptionRows[i];
    if (o.place.page != page) continue;
    int id = o.place.control;
    // An option that this edition does not show has its control hidden and not filled;
    // page_store() therefore takes its value from the table or from the option.
    if (!option_shown(o, dvd())) {
      CT_Show(dlg, id, 0);
      continue;
    }
    if (o.place.kind == OPTCTL_COMBO) {
      combo_fill(dlg, o);
    } else if (o.place.kind == OPTCTL_RADIO) {
      const OptionChoices& c = *o.place.choices;
      // A stored value without a button selects the fallback. A fallback of -1 leaves all buttons
      // clear, and page_store() then keeps the stored value if the user picks none.
      bool offered = *o.number >= 0 && *o.number < c.count;
      radio_show(dlg, id, c.buttons, c.count, offered ? *o.number : c.fallback);
    } else if (o.place.kind == OPTCTL_TEXT) {
      ET_LimitText(dlg, id, o.place.chars);
      ET_SetText(dlg, id, o.text, nullptr);
    } else if (o.place.kind == OPTCTL_FIELD_BLANK && *o.number == o.place.empty) {
      // The table's empty value is shown as a blank field, and a field left blank is read back as
      // that same value. The limit of 15 characters matches the width page_store() reads.
      ET_LimitText(dlg, id, 15);
      ET_SetText(dlg, id, "", nullptr);
    } else if (o.place.kind == OPTCTL_FIELD || o.place.kind == OPTCTL_FIELD_BLANK) {
      ET_LimitText(dlg, id, 15);
      field_set_int(dlg, id, *o.number);
    } else if (o.place.kind == OPTCTL_BOX_INVERTED) {
      // The box says the opposite of the option: ticked for 0 here, and a ticked box is stored as
      // 0.
      CB_SetCheck(dlg, id, *o.number == 0);
    } else {
      CB_SetCheck(dlg, id, *o.number == 1);
    }
    // Greyed after filling, so the user still sees the value; OK stores it along with the others.
    if (o.place.shown == OPTSHOWN_GREYED) CT_Enable(dlg, id, 0);
  }
}

void page_store(int dlg, int page) {
  for (int i = 0; i < kOptionRowCount; i++) {
    const OptionRow& o = kOptionRows[i];
    if (o.place.page != page) continue;
    int id = o.place.control;
    // A combo that is not shown was never filled, so it passes this branch and gets its hidden
    // value below.
    if (o.place.kind == OPTCTL_COMBO && option_shown(o, dvd())) {
      combo_store(dlg, o);
      continue;
    }
    if (o.place.kind == OPTCTL_TEXT) {
      char text[64] = "";
      ET_GetText(dlg, id, text, nullptr, sizeof text);
      // The result field must hold chars + 1 bytes; both the size and the precision keep the text
      // within them.
      snprintf(o.text_result, o.place.chars + 1, "%.*s", o.place.chars, text);
      continue;
    }
    // Hidden options are settled first: OPT_KEEP repeats the current value, anything else is the
    // fixed value itself. A radio group with no button set gives its fallback, or the current
    // value when the fallback is negative. A field without a number gives the table's empty value.
    int* out = option_result(o);
    if (!option_shown(o, dvd()))
      *out = o.place.hidden == OPT_KEEP ? *o.number : o.place.hidden;
    else if (o.place.kind == OPTCTL_RADIO)
      *out = radio_read(dlg, id, o.place.choices->buttons, o.place.choices->count,
                        o.place.choices->fallback >= 0 ? o.place.choices->fallback : *o.number);
    else if (o.place.kind == OPTCTL_FIELD || o.place.kind == OPTCTL_FIELD_BLANK)
      *out = field_int(dlg, id, 15, o.place.empty);
    else if (o.place.kind == OPTCTL_BOX_INVERTED)
      *out = CB_GetCheck(dlg, id) ? 0 : 1;
    else
      *out = CB_GetCheck(dlg, id);
  }
}

// The combos of a page back at the options' defaults (the dialog's
// Defaults button).
void page_defaults(int dlg, int page) {
  // Only the selection in the combos moves. The results are written when OK is pressed, so Cancel
  // still leaves the options alone; fields, boxes and radio buttons keep what they show.
  for (int i = 0; i < kOptionRowCount; i++) {
    const OptionRow& o = kOptionRows[i];
    if (o.place.page == page && o.place.kind == OPTCTL_COMBO && option_shown(o, dvd()))
      CBB_SetSelIndex(dlg, o.place.control, choice_row(o, o.def, o.tdef));
  }
}

// The page's fields and radio buttons greyed.
void page_lock(int dlg, int page) {
  for (int i = 0; i < kOptionRowCount; i++) {
    const OptionRow& o = kOptionRows[i];
    if (o.place.page != page) continue;
    // For a radio row the table's control is the group, so its buttons have to be greyed one by
    // one from the list of choices.
    if (o.place.kind == OPTCTL_RADIO)
      enable(dlg, o.place.choices->buttons, o.place.choices->count, 0);
    else
      CT_Enable(dlg, o.place.control, 0);
  }
}

// A dialog of one page: OK stores the page (and `own`, the dialog's own
// controls, with ok set) and ends with 1; Cancel (`cancel` first) ends with 0.
long page_dialog(int dlg, int page, unsigned msg, unsigned w,
                 void (*own)(int, int, bool) = nullptr, void (*cancel)() = nullptr) {
  if (msg == WM_INITDIALOG) {
    // The hook runs after the page is filled, so it can read the controls and override what the
    // table set, for example grey them.
    page_show(dlg, page);
    if (own) own(dlg, page, false);
    return 1;
  }
  if (msg == WM_DESTROY) {
    // The font list is needed until here, since combo_store() copies the chosen name from it on
    // OK.
    fonts_free();
    return 0;
  }
  if (msg != WM_COMMAND) return 0;
  return option_buttons(
      dlg, w,
      [&] {
        // The table's rows are stored before the hook runs, so the hook can build on the fresh
        // results: ujall_own() copies a value that was written just before.
        page_store(dlg, page);
        if (own) own(dlg, page, true);
      },
      cancel) ? 1 : 0;
}

// The system dialog's own control: a box shown on no edition.
void rendszer_own(int d, int, bool ok) {
  if (!ok) CT_Show(d, IDC_RENDSZER_HIDDEN, 0);
}

// ---------------------------------------------------------------- includes

// A single include dialog is locked while the overall mode is not by kind.
void single_include_own(int dlg, int page, bool ok) {
  // Nothing is done on OK or while the mode is 0. Otherwise OK is greyed together with the page,
  // so the dialog can be read and closed but stores nothing.
  if (ok || opcioinclude_radio == 0) return;
  CT_Enable(dlg, OK, 0);
  page_lock(dlg, page);
}

const int kUjAll = DLG_OPT_UJALLINCLUDE;
// The controls that depend on the mode alone. The two court radio buttons are left out because
// they also need the court box ticked. The callers pass the count 12 as a number, so a new control
// means changing it there as well.
const int kUjPerKind[] = {IDC_UJALL_COURT,     IDC_UJALL_APEH_ALL, IDC_UJALL_APEH_SOME,
                          IDC_UJALL_APEH_NONE, IDC_UJALL_SZK_ALL,  IDC_UJALL_SZK_SOME,
                          IDC_UJALL_SZK_NONE,  IDC_UJALL_VERSENY,  IDC_UJALL_BH,
                          IDC_UJALL_EBH,       IDC_UJALL_KOMM,     IDC_UJALL_INDOKOL};
const int kUjYears[] = {IDC_UJALL_YEAR_FROM, IDC_UJALL_YEAR_TO, IDC_UJALL_YEARS_LABEL,
                        IDC_UJALL_YEARS_DASH, IDC_UJALL_YEARS_NOTE};
const OptionChoices& kUjMode = kChoicesUjMode;  // mode 0, 1, 2

int uj_mode() { return radio_read(kUjAll, IDC_UJALL_MODE, kUjMode.buttons, kUjMode.count, 0); }

void uj_years(int on) { enable(kUjAll, kUjYears, 5, on); }

// Works out the enabled controls again from the buttons as they stand. The year fields need three
// things at once: mode 0, the court box ticked and the by-years button set. The ticks themselves
// are not changed, so going back to mode 0 brings the earlier choice back.
void uj_mode_changed() {
  int mode = uj_mode();
  enable(kUjAll, kUjPerKind, 12, mode == 0);
  int court = CB_GetCheck(kUjAll, IDC_UJALL_COURT);
  CT_Enable(kUjAll, IDC_UJALL_COURT_YEARS, mode == 0 && court);
  CT_Enable(kUjAll, IDC_UJALL_COURT_ALL, mode == 0 && court);
  uj_years(mode == 0 && court && RB_GetCheck(kUjAll, IDC_UJALL_COURT_GROUP, IDC_UJALL_COURT_YEARS));
}

// The newer include dialog's own controls: the court decisions' box with
// its radio pair, one value (0 not included, 1 all, 2 by years), and which
// controls the mode and the court choice enable; the second journal's box
// also goes to its kind's record.
void ujall_own(int d, int, bool ok) {
  if (ok) {
    tagOpcioUjIncludeRet& r = retstru_dlg_opcio_ujinclude;
    // Two controls become one value: an unticked box is 0 whatever the radio buttons say, a ticked
    // one is 1 for all and 2 for years.
    if (CB_GetCheck(d, IDC_UJALL_COURT))
      r.dontveny = RB_GetCheck(d, IDC_UJALL_COURT_GROUP, IDC_UJALL_COURT_ALL)     ? 1
                   : RB_GetCheck(d, IDC_UJALL_COURT_GROUP, IDC_UJALL_COURT_YEARS) ? 2
                                                                                  : 0;
    else
      r.dontveny = 0;
    retstru_dlg_opcio_ebh = r.ebh;
    return;
  }
  // Read from the radio buttons and not from the option, so page_show() must already have set
  // them.
  int mode = uj_mode();
  int court = opcioinclude_dontvenyradio;
  // The single value is split again: 1 and 2 both tick the box and each sets its own button, while
  // 0 leaves box and buttons clear.
  CB_SetCheck(d, IDC_UJALL_COURT, court == 1 || court == 2);
  RB_SetCheck(d, IDC_UJALL_COURT_GROUP, IDC_UJALL_COURT_ALL, court == 1);
  RB_SetCheck(d, IDC_UJALL_COURT_GROUP, IDC_UJALL_COURT_YEARS, court == 2);
  enable(d, kUjPerKind, 12, mode == 0);
  CT_Enable(d, IDC_UJALL_COURT_YEARS, mode == 0 && (court == 1 || court == 2));
  CT_Enable(d, IDC_UJALL_COURT_ALL, mode == 0 && (court == 1 || court == 2));
  uj_years(mode == 0 && court == 2);
  SetCtrlFocus(d, kUjMode.buttons[mode]);
}

}  // namespace

// ---------------------------------------------------------------- zoom rows

int optdlg_zoom_row(int percent, int print) {
  // Printing has its own table of percentages. A percentage found in neither row of the chosen
  // table gives its fallback row, so the caller always gets a row it can select.
  const OptionChoices& c = print ? kChoicesZoomPrint : kChoicesZoom;
  for (int i = 0; i < c.count; i++)
    if (c.values[i] == percent) return i;
  return c.fallback;
}

int optdlg_zoom_value(int row, int print) {
  const OptionChoices& c = print ? kChoicesZoomPrint : kChoicesZoom;
  // The reverse of optdlg_zoom_row(): a row outside the table, such as -1 for no selection, gives
  // the fallback's percentage.
  return c.values[row >= 0 && row < c.count ? row : c.fallback];
}

// ---------------------------------------------------------------- FONTDLG

long fgv_opcio_font(unsigned msg, unsigned w, unsigned long) {
  // Taken before page_dialog(), which knows only the closing buttons and help.
  if (msg == WM_COMMAND && w == IDC_FONT_DEFAULTS) {
    page_defaults(kFontDlg, OPTPAGE_FONT);
    return 1;
  }
  return page_dialog(kFontDlg, OPTPAGE_FONT, msg, w);
}

// ---------------------------------------------------------------- COLORDLG

long fgv_opcio_color(unsigned msg, unsigned w, unsigned long) {
  if (msg == WM_COMMAND && w == IDC_COLOR_CUSTOM) {
    // The box is created and run in two steps so that the sample can be added in between. It is
    // run only if creation answered with the dialog's own number.
    if (CreateDialogBox("COLORSET", fgv_opcio_color_set, kColorDlg, kColorSet) == kColorSet) {
      AddColorBox(kColorSet, kColorSample, "Tavorin Kodrix", 148, 11, 68, 42);
      app_exec_dialog(kColorSet);
    }
    return 1;
  }
  if (msg == WM_COMMAND && w == IDC_COLOR_DEFAULTS) {
    page_defaults(kColorDlg, OPTPAGE_COLOR);
    return 1;
  }
  return page_dialog(kColorDlg, OPTPAGE_COLOR, msg, w);
}

long fgv_opcio_color_set(unsigned msg, unsigned w, unsigned long l) {
  const int d = kColorSet;
  if (msg == WM_INITDIALOG) {
    // Filled in table order, because the selected row is used directly as an index into kCustom.
    for (const CustomColor& c : kCustom) lb_add(d, IDC_COLORSET_LIST, c.text);
    LB_SetSelIndex(d, IDC_COLORSET_LIST, 0);
    colorset_show_row();
    return 1;
  }
  if (msg != WM_COMMAND) return 0;
  switch (w) {
    case IDC_COLORSET_LIST: colorset_show_row(); return 1;
    case IDC_COLORSET_RED:
    case IDC_COLORSET_GREEN:
    case IDC_COLORSET_BLUE:
      // Stores on a real text change only; other notifications from the fields and changes made by
      // the program are passed over but still count as handled.
      if (hiword(l) == CN_CHANGE && !colorset_filling) colorset_store();
      return 1;
    case IDC_COLORSET_CHOOSE: {
      // The chooser starts from the numbers now in the fields and overwrites them. colorset_show()
      // puts its answer back into the fields and stores it in the selected row.
      int r = field_int(d, IDC_COLORSET_RED, 15, 0), g = field_int(d, IDC_COLORSET_GREEN, 15, 0),
          b = field_int(d, IDC_COLORSET_BLUE, 15, 0);
      // -1 is a cancel (the only answer of this platform's chooser).
      if (ChooseColorDialog(0, &r, &g, &b) != -1) colorset_show(r, g, b);
      return 1;
    }
  }
  // The colours were stored while they were edited, so OK has no step of its own here.
  return option_buttons(d, w) ? 1 : 0;
}

// ---------------------------------------------------------------- TOOLBARDLG

// The toolbar's own control: the custom toolbar, not on the DVD edition.
void toolbar_own(int d, int, bool ok) {
  if (ok) return;
  // Taken at the start only, before the custom editor can replace the scheme's name.
  snprintf(tmp_opciocolor_ikonsor, sizeof tmp_opciocolor_ikonsor, "%s", opciocolor_ikonsor);
  if (dvd()) CT_Enable(d, IDC_TOOLBAR_CUSTOM, 0);
}
// Cancel puts the toolbar the custom one may have shown back.
void toolbar_cancel() { dialog_app_services->apply_toolbar(); }

long fgv_opcio_toolbar(unsigned msg, unsigned w, unsigned long) {
  if (msg == WM_COMMAND && w == IDC_TOOLBAR_CUSTOM) {
    // The custom scheme is switched on while the editor runs, so that each inserted or removed
    // button appears on the toolbar. Afterwards the remembered name is put back and the toolbar
    // redrawn. The scheme picked in this dialog is stored only by its own OK.
    snprintf(opciocolor_ikonsor, sizeof opciocolor_ikonsor, "%s", kSchemeEgyedi);
    dialog_app_services->apply_toolbar();
    app_run_dialog("TOOLBARSET", fgv_opcio_toolbar_set, kToolbarSet);
    snprintf(opciocolor_ikonsor, sizeof opciocolor_ikonsor, "%s", tmp_opciocolor_ikonsor);
    dialog_app_services->apply_toolbar();
    return 1;
  }
  return page_dialog(kToolbarDlg, OPTPAGE_TOOLBAR, msg, w, toolbar_own, toolbar_cancel);
}

long fgv_opcio_toolbar_set(unsigned msg, unsigned w, unsigned long) {
  const int d = kToolbarSet;
  if (msg == WM_INITDIALOG) {
    // This extra first row shifts the palette by one, which toolbarset_palette_picture() and
    // toolbarset_insert() allow for.
    LB_AddItem(d, IDC_TOOLBARSET_PALETTE, kSeparatorText);
    for (int i = 0; i < palette_count(); i++)
      LB_AddItem(d, IDC_TOOLBARSET_PALETTE, ToolBarPaletta[i].text ? ToolBarPaletta[i].text : "");
    // Starts on the first real button, not on the separator in row 0.
    LB_SetSelIndex(d, IDC_TOOLBARSET_PALETTE, 1);
    toolbarset_fill_own();
    LB_SetSelIndex(d, IDC_TOOLBARSET_OWN, 0);
    // Both pictures follow the selected rows, so the selections are made first.
    toolbarset_palette_picture();
    toolbarset_own_picture();
    return 1;
  }
  if (msg != WM_COMMAND) return 0;
  switch (w) {
    case IDC_TOOLBARSET_PALETTE: toolbarset_palette_picture(); return 1;
    case IDC_TOOLBARSET_OWN: toolbarset_own_picture(); return 1;
    case IDC_TOOLBARSET_INSERT: toolbarset_insert(); return 1;
    case IDC_TOOLBARSET_REMOVE: toolbarset_remove(); return 1;
  }
  return option_buttons(d, w) ? 1 : 0;
}

// ---------------------------------------------------------------- switches

long fgv_opcio_rendszer(unsigned msg, unsigned w, unsigned long) {
  // The dialogs handled by a plain page_dialog() call get their controls from the option table: a
  // new switch is a new table row and needs no code here.
  return page_dialog(DLG_OPT_RENDSZER, OPTPAGE_RENDSZER, msg, w, rendszer_own);
}

long fgv_opcio_szoveg(unsigned msg, unsigned w, unsigned long) {
  return page_dialog(DLG_OPT_SZOVEG, OPTPAGE_SZOVEG, msg, w);
}

long fgv_opcio_nyomtatas_beallit(unsigned msg, unsigned w, unsigned long) {
  return page_dialog(DLG_OPT_NYOMTATAS_BEALLIT, OPTPAGE_NYOMTATAS_BEALLIT, msg, w);
}

long fgv_opcio_nyomtatas_oldal(unsigned msg, unsigned w, unsigned long) {
  return page_dialog(DLG_OPT_NYOMTATAS_OLDAL, OPTPAGE_NYOMTATAS_OLDAL, msg, w);
}

// ---------------------------------------------------------------- includes

long fgv_opcio_dontveny(unsigned msg, unsigned w, unsigned long) {
  // The seven dialogs for a single kind differ only in number and page; they share the hook that
  // locks them when the overall mode is not 0.
  return page_dialog(DLG_OPT_DONTVENY, OPTPAGE_DONTVENY, msg, w, single_include_own);
}
long fgv_opcio_verseny(unsigned msg, unsigned w, unsigned long) {
  return page_dialog(DLG_OPT_VERSENY, OPTPAGE_VERSENY, msg, w, single_include_own);
}
long fgv_opcio_apeh(unsigned msg, unsigned w, unsigned long) {
  return page_dialog(DLG_OPT_APEH, OPTPAGE_APEH, msg, w, single_include_own);
}
long fgv_opcio_szk(unsigned msg, unsigned w, unsigned long) {
  return page_dialog(DLG_OPT_SZK, OPTPAGE_SZK, msg, w, single_include_own);
}
long fgv_opcio_bh(unsigned msg, unsigned w, unsigned long) {
  return page_dialog(DLG_OPT_BH, OPTPAGE_BH, msg, w, single_include_own);
}
long fgv_opcio_komm(unsigned msg, unsigned w, unsigned long) {
  return page_dialog(DLG_OPT_KOMM, OPTPAGE_KOMM, msg, w, single_include_own);
}
long fgv_opcio_indokol(unsigned msg, unsigned w, unsigned long) {
  return page_dialog(DLG_OPT_INDOKOL, OPTPAGE_INDOKOL, msg, w, single_include_own);
}

long fgv_opcio_ujallinclude(unsigned msg, unsigned w, unsigned long) {
  const int d = kUjAll;
  if (msg == WM_COMMAND) {
    // Only the commands that change what is enabled are handled here. The closing buttons and help
    // match no case and go on to page_dialog().
    switch (w) {
      case IDC_UJALL_BY_KIND:
      case IDC_UJALL_NOTHING:
      case IDC_UJALL_EVERYTHING:
        uj_mode_changed();
        return 1;
      case IDC_UJALL_COURT:
        // Ticking the box selects by years at once, so a ticked box has a button set and is not
        // stored as 0. Unticking clears both buttons and greys everything that depends on them.
        if (CB_GetCheck(d, IDC_UJALL_COURT)) {
          CT_Enable(d, IDC_UJALL_COURT_YEARS, 1);
          CT_Enable(d, IDC_UJALL_COURT_ALL, 1);
          RB_SetCheck(d, IDC_UJALL_COURT_GROUP, IDC_UJALL_COURT_YEARS, 1);
          RB_SetCheck(d, IDC_UJALL_COURT_GROUP, IDC_UJALL_COURT_ALL, 0);
          uj_years(uj_mode() != 2);
        } else {
          CT_Enable(d, IDC_UJALL_COURT_YEARS, 0);
          CT_Enable(d, IDC_UJALL_COURT_ALL, 0);
          RB_SetCheck(d, IDC_UJALL_COURT_GROUP, IDC_UJALL_COURT_YEARS, 0);
          RB_SetCheck(d, IDC_UJALL_COURT_GROUP, IDC_UJALL_COURT_ALL, 0);
          uj_years(0);
        }
        return 1;
      case IDC_UJALL_COURT_YEARS: uj_years(uj_mode() != 2); return 1;
      case IDC_UJALL_COURT_ALL: uj_years(0); return 1;
    }
  }
  return page_dialog(d, OPTPAGE_UJALLINCLUDE, msg, w, ujall_own);
}

// The overall include mode on its own: by kind (IDC_UJALL_BY_KIND) or all (IDC_UJALL_NOTHING). It
// sets the mode itself, so unlike the per-kind dialogs it is never locked; a stored mode it does
// not offer (nothing) stays when no button is chosen.
long fgv_opcio_include(unsigned msg, unsigned w, unsigned long) {
  return page_dialog(DLG_OPT_INCLUDE, OPTPAGE_INCLUDE, msg, w);
}

namespace {
// The older all-in-one include dialog has no year fields: the court
// decisions keep their stored range.
void allinclude_own(int, int, bool ok) {
  if (!ok) return;
  // The record holds the years too, so on OK the current range is copied into it; otherwise it
  // would keep whatever an earlier dialog left there.
  retstru_dlg_opcio_dontveny.from = opcioinclude_dontvenyevtol;
  retstru_dlg_opcio_dontveny.to = opcioinclude_dontvenyevig;
}
}  // namespace

// The older all-in-one include dialog: the mode and every kind a row of
// radio buttons (values 0, 1, 2 in order), each stored in the record of its
// own kind.
long fgv_opcio_allinclude(unsigned msg, unsigned w, unsigned long) {
  return page_dialog(DLG_OPT_UJALLINCLUDE, OPTPAGE_ALLINCLUDE, msg, w, allinclude_own);
}

// ---------------------------------------------------------------- PRINTDLG

namespace {

const int kPrintDlg = DLG_OPT_NYOMTATAS;
// The order gives the scope's stored value: 0 all, 1 selection, 2 pages.
const int kScope[] = {IDC_PRINT_ALL, IDC_PRINT_SELECTION, IDC_PRINT_PAGES};
// The order serves only to set and grey the buttons. The numbers stored for the side lists are not
// positions here; print_ok() names each one.
const int kSideList[] = {IDC_PRINT_SIDE_NONE,      IDC_PRINT_SIDE_ALCIM,
                         IDC_PRINT_SIDE_LBJ,       IDC_PRINT_SIDE_TARGYSZO,
                         IDC_PRINT_SIDE_KAPCSOLAT, IDC_PRINT_SIDE_HIVATKOZAS,
                         IDC_PRINT_SIDE_JEGYZET};
// Set when the dialog starts and used again on OK, so both steps judge the same kind of window. It
// is 0 when no window is active.
int print_kind = 0;  // kind of the window being printed

// Each scope enables its own fields: 2 the page range, 1 the start field with its labels, 0
// neither.
void print_scope(int scope) {
  const int d = kPrintDlg;
  const int range[] = {IDC_PRINT_FROM, IDC_PRINT_TO, IDC_PRINT_FROM_LABEL, IDC_PRINT_TO_LABEL};
  const int first[] = {IDC_PRINT_START, IDC_PRINT_START_LABEL1, IDC_PRINT_START_LABEL2};
  enable(d, range, 4, scope == 2);
  enable(d, first, 3, scope == 1);
}

void print_start() {
  const int d = kPrintDlg;
  int h = GetActiveChild();
  print_kind = h > 0 ? handle_to_tipus(h) : 0;
  int slot = h > 0 ? handle_to_mt(h) : -1;
  CT_Enable(d, IDC_PRINT_EVEN, 1);
  CT_Enable(d, IDC_PRINT_ODD, 1);
  // The parity option is 0 for both, 1 for odd and 2 for even pages, so 0 ticks both boxes and the
  // others one each.
  CB_SetCheck(d, IDC_PRINT_EVEN,
              opcionyomtatas_parosparatlan == 0 || opcionyomtatas_parosparatlan == 2);
  CB_SetCheck(d, IDC_PRINT_ODD,
              opcionyomtatas_parosparatlan == 0 || opcionyomtatas_parosparatlan == 1);
  const DocWindow& k = docwindow_kind(print_kind);
  // A negative answer means this window offers neither selection nor pages. Otherwise pages are
  // offered, and the selection only if the answer is not 0.
  int marked = k.print_marks(slot);
  if (marked >= 0) {
    // The window's marks replace the stored scope: a value of 1 preselects the selection below,
    // any other starts with all.
    opcionyomtatas_oldalak = marked;
    CT_Enable(d, IDC_PRINT_SELECTION, marked);
    CT_Enable(d, IDC_PRINT_PAGES, 1);
  } else {
    opcionyomtatas_oldalak = 0;
    CT_Enable(d, IDC_PRINT_SELECTION, 0);
    CT_Enable(d, IDC_PRINT_PAGES, 0);
  }
  if (dvd()) {
    // With no window (the options menu's print settings) as for a law text.
    if (print_kind > 0 && !k.prints_side_lists()) {
      CT_Enable(d, IDC_PRINT_SIDELIST, 0);
      enable(d, kSideList, 7, 0);
    } else {
      CT_Enable(d, IDC_PRINT_SIDELIST, 1);
      radio_show(d, IDC_PRINT_SIDELIST, kSideList, 7, 0);
      CT_Enable(d, IDC_PRINT_SIDE_NONE, 1);
      // A side list with no entries in this text is greyed; the links and notes are offered
      // without such a count.
      CT_Enable(d, IDC_PRINT_SIDE_ALCIM, xl_text_alcimcount(slot) > 0);
      CT_Enable(d, IDC_PRINT_SIDE_LBJ, xl_text_lbjcount(slot) > 0);
      CT_Enable(d, IDC_PRINT_SIDE_TARGYSZO, xl_text_tszcount(slot) > 0);
      CT_Enable(d, IDC_PRINT_SIDE_KAPCSOLAT, 1);
      CT_Enable(d, IDC_PRINT_SIDE_JEGYZET, 1);
      CT_Enable(d, IDC_PRINT_SIDE_HIVATKOZAS, xl_text_kerhivcount(slot) > 0);
    }
  }
  CT_Enable(d, IDC_PRINT_DIRECT, 0);
  radio_show(d, IDC_PRINT_SCOPE, kScope, 3, opcionyomtatas_oldalak == 1 ? 1 : 0);
  print_scope(opcionyomtatas_oldalak == 1 ? 1 : 0);
  // Cleared at each start so that a direct command from an earlier run does not carry over; only
  // IDC_PRINT_DIRECT sets it.
  retstru_dlg_opcio_nyomtatas.preview = 0;
}

void print_ok() {
  const int d = kPrintDlg;
  tagOpcioNyomtatasRet& r = retstru_dlg_opcio_nyomtatas;
  int even = CB_GetCheck(d, IDC_PRINT_EVEN), odd = CB_GetCheck(d, IDC_PRINT_ODD);
  // Both boxes give 0, even alone 2 and odd alone 1. With neither ticked the sum is 0 as well, the
  // same as for both.
  r.parosparatlan = even && odd ? 0 : (even ? 2 : 0) + (odd ? 1 : 0);
  r.oldalak = radio_read(d, IDC_PRINT_SCOPE, kScope, 3, 0);
  if (dvd()) {
    // A window that lists texts has no side list, stored as -1. Otherwise the set button picks the
    // number, and 3 stands for none of them. Outside the DVD edition the field is not touched.
    if (docwindow_kind(print_kind).lists_texts())
      r.sidelist = -1;
    else if (RB_GetCheck(d, IDC_PRINT_SIDELIST, IDC_PRINT_SIDE_JEGYZET))
      r.sidelist = 14;
    else if (RB_GetCheck(d, IDC_PRINT_SIDELIST, IDC_PRINT_SIDE_HIVATKOZAS))
      r.sidelist = 12;
    else if (RB_GetCheck(d, IDC_PRINT_SIDELIST, IDC_PRINT_SIDE_KAPCSOLAT))
      r.sidelist = 13;
    else if (RB_GetCheck(d, IDC_PRINT_SIDELIST, IDC_PRINT_SIDE_TARGYSZO))
      r.sidelist = 7;
    else if (RB_GetCheck(d, IDC_PRINT_SIDELIST, IDC_PRINT_SIDE_LBJ))
      r.sidelist = 6;
    else if (RB_GetCheck(d, IDC_PRINT_SIDELIST, IDC_PRINT_SIDE_ALCIM))
      r.sidelist = 4;
    else
      r.sidelist = 3;
  }
}

// The print dialog's own controls: the scope, the parity boxes, the side
// lists, what the window being printed allows.
void print_own(int, int, bool ok) {
  if (ok)
    print_ok();
  else
    print_start();
}

}  // namespace

long fgv_opcio_nyomtatas(unsigned msg, unsigned w, unsigned long) {
  const int d = kPrintDlg;
  if (msg != WM_COMMAND) return page_dialog(d, OPTPAGE_NYOMTATAS, msg, w, print_own);
  switch (w) {
    case IDC_PRINT_ALL:
    case IDC_PRINT_SELECTION:
    case IDC_PRINT_PAGES:
      print_scope(radio_read(d, IDC_PRINT_SCOPE, kScope, 3, 0));
      return 1;
    case IDC_PRINT_SIDE_KAPCSOLAT:
    case IDC_PRINT_SIDE_HIVATKOZAS:
    case IDC_PRINT_SIDE_JEGYZET:
    case IDC_PRINT_SIDE_TARGYSZO:
    case IDC_PRINT_SIDE_ALCIM:
    case IDC_PRINT_SIDE_LBJ:
      // A side list is printed for the whole text only: the scope goes back to all, and the other
      // two are greyed until no side list is chosen.
      radio_show(d, IDC_PRINT_SCOPE, kScope, 3, 0);
      CT_Enable(d, IDC_PRINT_SELECTION, 0);
      CT_Enable(d, IDC_PRINT_PAGES, 0);
      print_scope(0);
      return 1;
    case IDC_PRINT_SIDE_NONE:
      // Shows the whole page again from the options, because print_start() works out from the
      // window which scopes may be enabled again. What was changed in the page's controls without
      // OK is replaced by the stored values.
      page_show(d, OPTPAGE_NYOMTATAS);
      print_start();
      return 1;
    case IDC_PRINT_PAGESETUP:
      // The tests run in order: the dialog must exist before it is run, and the page settings are
      // applied only when it ends with 1, its OK.
      if (CreateDialogBox("LAPBEALLITDLG", fgv_opcio_nyomtatas_oldal, kPrintDlg,
                          DLG_OPT_NYOMTATAS_OLDAL) == DLG_OPT_NYOMTATAS_OLDAL &&
          app_exec_dialog(DLG_OPT_NYOMTATAS_OLDAL) == 1)
        dialog_app_services->apply_page_settings();
      return 1;
    case IDC_PRINT_OPTIONS:
      if (CreateDialogBox("PRINTINGOPTIONSDLG", fgv_opcio_nyomtatas_beallit, kPrintDlg,
                          DLG_OPT_NYOMTATAS_BEALLIT) == DLG_OPT_NYOMTATAS_BEALLIT &&
          app_exec_dialog(DLG_OPT_NYOMTATAS_BEALLIT) == 1)
        dialog_app_services->apply_print_settings();
      return 1;
    case IDC_PRINT_PRINTER: PrinterSettingsDialog(0); return 1;
    case IDC_PRINT_DIRECT:
      // Stores the same results as OK and also ends with 1; preview set to 1 is what tells the
      // caller the two apart.
      retstru_dlg_opcio_nyomtatas.preview = 1;
      page_store(d, OPTPAGE_NYOMTATAS);
      print_ok();
      DestroyDialog(d, 1);
      return 1;
  }
  return page_dialog(d, OPTPAGE_NYOMTATAS, msg, w, print_own);
}
