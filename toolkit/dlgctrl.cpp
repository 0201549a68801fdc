// Windowing toolkit: dialog controls other than static texts, edit fields
// and owner-drawn lists (see dlgctrl.h): push buttons, list and combo boxes,
// group boxes, check boxes, radio buttons, bitmaps and the generic control
// calls. Relies on Motif, toolkit/dialog, toolkit/conv (key codes, layout),
// toolkit/bitmap (BMP pictures) and toolkit/menu (menu item labels).
#include "toolkit/dlgctrl.h"

#include <Xm/Xm.h>
#include <Xm/BulletinB.h>
#include <Xm/ComboBox.h>
#include <Xm/DrawingA.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/ScrolledW.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "toolkit/bitmap.h"
#include "toolkit/conv.h"
#include "toolkit/menu.h"
#include "toolkit/mnemonic.h"
#include "toolkit/tkerr.h"
#include "toolkit/xmtext.h"

namespace {

// Compared with <=, so a press exactly 499 ms after the recorded one still counts as a double
// click and one at 500 ms does not.
const int kDoubleClickMs = 499;

// Being noreturn, it lets the lookups below use the pointer they found straight after the null
// check, with no else branch.
[[noreturn]] void fatal2(const char* fn, const char* what) {
  std::string m = std::string(fn) + ": " + what;
  FatalErr(m.c_str());
}

// Callers use the result unchecked: a missing dialog ends the program inside dlg_find_or_die.
DialogData_tag* need_dialog(int dlg, const char* fn) {
  return dlg_find_or_die(dlg, fn, "dialog cannot found for specified DID");
}

// Dialog units to pixels, with the fraction cut off: at a scale of 1.75, 15 units are 26.25 and
// become 26.
int px(DialogData_tag* d, int v) { return (int)(d->hscale * v); }
int py(DialogData_tag* d, int v) { return (int)(d->vscale * v); }
// Dimension is unsigned, so a negative size would wrap to a huge one, and Xt refuses a zero size.
// A button one unit wide at scale 2.0 comes to 2 - 2 = 0 pixels and is made 1 wide.
Dimension dim(int v) { return (Dimension)(v > 0 ? v : 1); }

// The caller owns the string and frees it with XmStringFree once the widget has been given it; the
// widget keeps its own copy.
XmString xms(const std::string& s) { return tk_xmstring(s.c_str()); }


// The one way from a widget callback to the dialog procedure. The procedure may end the dialog,
// which clears c->dialog, so a second send on the same record then does nothing. Code that sends
// twice relies on this.
void send(DlgClient* c, unsigned msg, unsigned w, unsigned long l) {
  if (c && c->dialog && c->procedure) c->procedure(msg, w, l);
}
// Packs the notification code into the high 16 bits and the detail into the low 16: code 2 with
// character 0x41 gives 0x20041. Both are masked, so a negative value cannot spill into the other
// half.
unsigned long notif(int code, int low) {
  return ((unsigned long)(code & 0xFFFF) << 16) | (unsigned long)(low & 0xFFFF);
}

// ---- push buttons ----

void button_cb(Widget, XtPointer client, XtPointer) {
  DlgClient* c = (DlgClient*)client;
  // The id is widened through int, so a button added with id -1 reports 0xFFFFFFFF, not 0xFFFF.
  send(c, DLG_MSG_COMMAND, (unsigned)(int)c->id, 0);
}

// The board gives every push button a default-button shadow once it has a
// default button, which makes them larger; dialog buttons keep their size.
void keep_button_sizes(DialogData_tag* d) {
  // The child array belongs to the board: it must be neither freed nor kept after children are
  // added.
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(d->board, XmNchildren, &kids, XmNnumChildren, &n, NULL);
  for (Cardinal i = 0; i < n; i++) {
    if (!XmIsPushButton(kids[i])) continue;
    XtPointer size = nullptr;
    XtVaGetValues(kids[i], XmNuserData, &size, NULL);
    // AddButton packed the wanted size here, width in the high part and height in the low 16 bits.
    // Zero means no size was stored, and such a button is left alone.
    long v = (long)size;
    if (!v) continue;
    // The shadow goes first, since changing it can resize the button; the stored width and height
    // then have the last word.
    XtVaSetValues(kids[i], XmNdefaultButtonShadowThickness, 0, NULL);
    XtVaSetValues(kids[i], XmNwidth, (Dimension)(v >> 16), XmNheight, (Dimension)(v & 0xFFFF),
                  NULL);
  }
}

// ---- lists (list boxes and the lists of combo boxes) ----

DlgList* find_list(DialogData_tag* d, int id) {
  // The first entry wins if an id was used twice. Controls added with id -1 are not in the table
  // and cannot be found.
  for (int i = 0; i < d->nlists; i++)
    if (d->lists[i].id == id) return &d->lists[i];
  return nullptr;
}
DlgCombo* find_combo(DialogData_tag* d, int id) {
  for (int i = 0; i < d->ncombos; i++)
    if (d->combos[i].id == id) return &d->combos[i];
  return nullptr;
}

// Gives the list widget itself, whose parent is the scrolled window that holds its place and size
// in the dialog.
Widget list_or_die(int dlg, int id, const char* fn) {
  DialogData_tag* d = need_dialog(dlg, fn);
  DlgList* l = find_list(d, id);
  if (!l) fatal2(fn, "listbox cannot found for specified CID");
  return l->w;
}
DlgCombo* combo_or_die(int dlg, int id, const char* fn) {
  DialogData_tag* d = need_dialog(dlg, fn);
  DlgCombo* c = find_combo(d, id);
  if (!c) fatal2(fn, "combobox cannot found for specified CID");
  return c;
}

int item_count(Widget list) {
  int n = 0;
  XtVaGetValues(list, XmNitemCount, &n, NULL);
  return n;
}

// The index counts from 0 and is not checked here; callers compare it with item_count first. The
// item table is the widget's own and must not be freed.
std::string item_shown(Widget list, int index) {
  XmStringTable items = nullptr;
  XtVaGetValues(list, XmNitems, &items, NULL);
  return items ? tk_xmstring_text_for(list, items[index]) : "";
}

// A list item as shown: translated, at most 299 characters, ISO-8859-2.
XmString item_string(Widget list, const char* text) {
  // A null text becomes an empty item. The caller frees the string.
  return tk_xmstring_for(list, dlg_shown_text(text ? text : "", 299).c_str());
}

// While it lives, the list's scrolled window and the dialog board holding
// it keep their size: a scroll bar that comes takes its room from the list
// instead of widening the dialog, and one that goes gives it back to the
// list. (A combo box's list lies in no dialog board and is left alone.)
class ListSizeKept {
 public:
  // Must be created before the list changes, because it records the size to go back to. A null
  // board_ marks a list outside a dialog board and turns the destructor into a no-op.
  explicit ListSizeKept(Widget list) {
    sw_ = XtParent(list);
    board_ = sw_ ? XtParent(sw_) : nullptr;
    if (!board_ || !XmIsBulletinBoard(board_)) {
      board_ = nullptr;
      return;
    }
    XtVaGetValues(sw_, XmNwidth, &width_, XmNheight, &height_, NULL);
    // The board's policy is saved before it is switched off, so that the destructor can put back
    // whatever the dialog was using.
    XtVaGetValues(board_, XmNresizePolicy, &policy_, NULL);
    XtVaSetValues(board_, XmNresizePolicy, XmRESIZE_NONE, NULL);
  }
  // The size is restored while the board still refuses to resize; giving the policy back first
  // would let the board follow the changed scrolled window.
  ~ListSizeKept() {
    if (!board_) return;
    Dimension w = 0, h = 0;
    XtVaGetValues(sw_, XmNwidth, &w, XmNheight, &h, NULL);
    if (w != width_ || h != height_) XtVaSetValues(sw_, XmNwidth, width_, XmNheight, height_, NULL);
    XtVaSetValues(board_, XmNresizePolicy, policy_, NULL);
  }
  // A copy would run the destructor twice and restore the size and policy a second time, perhaps
  // over later changes.
  ListSizeKept(const ListSizeKept&) = delete;
  ListSizeKept& operator=(const ListSizeKept&) = delete;

 private:
  Widget sw_ = nullptr, board_ = nullptr;
  Dimension width_ = 0, height_ = 0;
  unsigned char policy_ = 0;
};

// Inserts before the 0-based pos; a negative pos appends and returns the new item's index. Motif
// counts from 1 and takes 0 as the end: with 5 items, pos 2 is passed as 3, while pos -1 or 5 is
// passed as 0.
int list_add(Widget list, const char* text, int pos) {
  int n = item_count(list);
  XmString s = item_string(list, text);
  {
    // The inner block ends the guard right after the insertion, so the layout is restored before
    // anything else happens.
    ListSizeKept kept(list);
    XmListAddItemUnselected(list, s, pos < 0 || pos >= n ? 0 : pos + 1);
  }
  XmStringFree(s);
  return pos < 0 ? n : pos;
}

// Returns 0, or -1 for an index outside the list, which then stays as it was. The replaced item
// comes out unselected.
int list_set(Widget list, const char* text, int index) {
  if (index < 0 || index >= item_count(list)) return -1;
  XmString s = item_string(list, text);
  XmListReplaceItemsPosUnselected(list, &s, 1, index + 1);
  XmStringFree(s);
  return 0;
}

int list_delete(Widget list, int index) {
  // The range check matters beyond the error result: index -1 would become Motif position 0, which
  // stands for the last item, and delete that.
  if (index < 0 || index >= item_count(list)) return -1;
  ListSizeKept kept(list);
  XmListDeletePos(list, index + 1);
  return 0;
}

// Scrolls the list only as far as it must to show item pos (1-based): an
// item above the top row becomes the top row, one below the last visible
// row the last; a visible item leaves the list where it is. A list not
// yet on the screen has no size to count its rows by: it shows its
// selected item when it is mapped (list_map_handler).
void list_show(Widget list, int pos) {
  // With top row 3 and 5 visible rows the list shows items 3 to 7: item 7 leaves it alone, item 8
  // (8 >= 3 + 5) becomes the bottom row and item 2 the top row.
  int top = 1, visible = 0;
  XtVaGetValues(list, XmNtopItemPosition, &top, XmNvisibleItemCount, &visible, NULL);
  if (pos < top)
    XmListSetPos(list, pos);
  else if (XtIsRealized(list) && visible > 0 && pos >= top + visible)
    XmListSetBottomPos(list, pos);
}

// Completes a selection made before the list had a size: list_show could not count the visible
// rows then. StructureNotifyMask also delivers resizes and unmaps, which are passed over so that
// they do not scroll the list.
void list_map_handler(Widget w, XtPointer, XEvent* ev, Boolean*) {
  if (ev->type != MapNotify) return;
  int* pos = nullptr;
  int n = 0;
  if (XmListGetSelectedPos(w, &pos, &n) && n > 0) list_show(w, pos[0]);
  // Motif allocates the position array for the caller, so it is released here whether or not it
  // was used.
  if (pos) XtFree((char*)pos);
}

// The 0-based index of the first selected item. The answer is also 0 when nothing is selected, so
// callers cannot tell that case from a selected first item.
int list_sel(Widget list) {
  int* pos = nullptr;
  int n = 0;
  int r = 0;
  if (XmListGetSelectedPos(list, &pos, &n) && n > 0) r = pos[0] - 1;
  if (pos) XtFree((char*)pos);
  return r;
}

// Fills whichever buffers are given and returns the length of the whole CWI-2 text plus its
// terminator, even when less was copied. "alma" into a buffer of size 3 writes "al" and returns 5,
// so a result above size means the text was cut. A size below 1 writes nothing.
int copy_out(const std::string& cwi, char* buffer, wchar_t* wbuffer, int size,
             const std::string& shown) {
  if (size < 1) return (int)cwi.size() + 1;
  if (buffer) snprintf(buffer, (size_t)size, "%s", cwi.c_str());
  if (wbuffer) dlg_shown_to_wide(shown.substr(0, (size_t)size - 1), wbuffer, size);
  return (int)cwi.size() + 1;
}

// Returns -1 for an index outside the list, else copy_out's length. The text is read back from the
// widget, so it is the translated one that was shown, not the one the program passed in.
int list_get(Widget list, int index, char* buffer, wchar_t* wbuffer, int size) {
  if (index < 0 || index >= item_count(list)) return -1;
  std::string shown = item_shown(list, index);
  return copy_out(dlg_read_text(shown.c_str()), buffer, wbuffer, size, shown);
}

// A selection is reported twice, first as a list click (528 with 513) and then as a command with
// the selection code. If the procedure ends the dialog on the first, the second is dropped in
// send.
void list_selection_cb(Widget, XtPointer client, XtPointer) {
  DlgClient* c = (DlgClient*)client;
  send(c, DLG_MSG_PARENTNOTIFY, DLG_MSG_LBUTTONDOWN, (unsigned long)(long)c->id);
  send(c, DLG_MSG_COMMAND, (unsigned)(int)c->id, notif(DLG_N_SELCHANGE, 0));
}

// Key presses report the character and then the virtual key; a second
// press within 499 ms of the last recorded one is a double click.
void list_key_handler(Widget, XtPointer client, XEvent* ev, Boolean*) {
  DlgClient* c = (DlgClient*)client;
  if (ev->type != KeyPress || !c->dialog) return;
  // One key press can yield a character, a virtual key, both or neither; a negative result means
  // there is nothing of that kind to report.
  int ch = xkey_to_ascii(&ev->xkey);
  int vk = xkey_to_vk(&ev->xkey);
  if (ch >= 0) send(c, DLG_MSG_COMMAND, (unsigned)(int)c->id, notif(DLG_N_CHAR, ch));
  // The dialog is tested again because the procedure may have ended it while handling the
  // character.
  if (vk >= 0 && c->dialog) send(c, DLG_MSG_COMMAND, (unsigned)(int)c->id, notif(DLG_N_VKEY, vk));
}

void list_button_handler(Widget, XtPointer client, XEvent* ev, Boolean*) {
  DlgClient* c = (DlgClient*)client;
  if (ev->type != ButtonPress || !c->dialog || !c->entry) return;
  // The record's entry must point to a Time here, the lastpress of a list or combo box; AddListBox
  // and AddComboBox create the record that way.
  Time* last = (Time*)c->entry;
  Time t = ev->xbutton.time;
  // Zero means no press was recorded yet. Unsigned arithmetic in 32 bits survives the wrap of the
  // server clock: 4294967200 followed by 100 is 196 ms apart. Presses at 1000, 1300 and 1450 give
  // two double clicks, since both are measured from 1000; one at 1600 is recorded as a new first
  // press.
  if (*last && (unsigned)(t - *last) <= (unsigned)kDoubleClickMs) {
    send(c, DLG_MSG_COMMAND, (unsigned)(int)c->id, notif(DLG_N_DBLCLK, 0));
    return;  // a double click does not record its time
  }
  *last = t;
}

// ---- combo boxes ----

void combo_text_cb(Widget, XtPointer client, XtPointer) {
  DlgClient* c = (DlgClient*)client;
  // The entry points into the dialog record, so it may be used only while the dialog pointer is
  // set.
  DlgCombo* cb = c->dialog ? (DlgCombo*)c->entry : nullptr;
  if (!cb) return;
  // Set around changes made by CBB_SetText and the space key, so that the procedure hears of the
  // user's edits but not of these.
  if (cb->setbyprogram) return;
  send(c, DLG_MSG_COMMAND, (unsigned)(int)c->id, notif(DLG_N_CLICK, 0));
}

// Runs before the field takes the new text. Characters that came from a typed key are mapped to
// the chosen keyboard in the callback's own buffer, which is what the field then inserts. Pasted
// text and text set by the program arrive with typed clear and stay as they are.
void combo_modify_cb(Widget, XtPointer client, XtPointer call) {
  DlgClient* c = (DlgClient*)client;
  DlgCombo* cb = c->dialog ? (DlgCombo*)c->entry : nullptr;
  XmTextVerifyCallbackStruct* v = (XmTextVerifyCallbackStruct*)call;
  if (!cb || !v || !v->text) return;
  if (cb->typed && v->text->ptr) dlg_map_typed(v->text->ptr, v->text->length);
  // The mark covers one change; left set, it would make a later paste go through the keyboard
  // mapping.
  cb->typed = 0;
}

// Space in the list copies the selected item into the edit field and moves the focus there.
// Without a selection it does nothing, which is why sel starts at -1 here rather than using
// list_sel, where 0 would be ambiguous.
void combo_space_handler(Widget, XtPointer client, XEvent* ev, Boolean*) {
  DlgClient* c = (DlgClient*)client;
  DlgCombo* cb = c->dialog ? (DlgCombo*)c->entry : nullptr;
  if (!cb || ev->type != KeyPress) return;
  // Index 0 asks for the unshifted symbol, so Shift with space works the same.
  KeySym sym = XLookupKeysym(&ev->xkey, 0);
  if (sym != XK_space) return;
  int sel = -1;
  int* pos = nullptr;
  int n = 0;
  if (XmListGetSelectedPos(cb->list, &pos, &n) && n > 0) sel = pos[0] - 1;
  if (pos) XtFree((char*)pos);
  if (sel < 0) return;
  std::string shown = item_shown(cb->list, sel);
  // Silences combo_text_cb for this one change; the flag must be cleared again at once, or later
  // typing would go unreported.
  cb->setbyprogram = 1;
  XmTextFieldSetString(cb->text, (char*)shown.c_str());
  cb->setbyprogram = 0;
  XmProcessTraversal(cb->text, XmTRAVERSE_CURRENT);
  // Kinds 0 and 1 have their list permanently open; the drop-down kinds 2 and 3 are brought in
  // step with the changed field.
  if ((cb->style & 3) != 0 && (cb->style & 3) != 1) XmComboBoxUpdate(cb->w);
}

// ---- toggles ----

void check_disarm_cb(Widget, XtPointer client, XtPointer) {
  // Reports when the user lets go of the box. CB_SetCheck changes the state without disarming it,
  // so the program's own changes send nothing.
  DlgClient* c = (DlgClient*)client;
  send(c, DLG_MSG_COMMAND, (unsigned)(int)c->id, notif(DLG_N_CLICK, 0));
}

void radio_cb(Widget w, XtPointer client, XtPointer call) {
  DlgClient* c = (DlgClient*)client;
  if (!c->dialog) return;
  // Null for a button added without an id; such a button takes no part in the exclusion below and
  // is just reported.
  DlgToggle* t = (DlgToggle*)c->entry;
  XmToggleButtonCallbackStruct* s = (XmToggleButtonCallbackStruct*)call;
  // Buttons of one group box exclude each other, and one of them stays set:
  // a click on the set button leaves it set. Free buttons do neither.
  if (t && t->group && s && !s->set) XmToggleButtonSetState(w, True, False);
  // Clears the others of the same group without notifying, so this callback does not run again for
  // them. With A set in group 7, a click on B sets B, clears A and sends one command, for B. Both
  // need an id, since the search goes through the radio table.
  if (t && t->group && s) {
    DialogData_tag* d = c->dialog;
    for (int i = 0; i < d->nradios; i++)
      if (d->radios[i].group == t->group && d->radios[i].w != w)
        XmToggleButtonSetState(d->radios[i].w, False, False);
  }
  send(c, DLG_MSG_COMMAND, (unsigned)(int)c->id, notif(DLG_N_CLICK, 0));
}

DlgGroup* find_group(DialogData_tag* d, int id) {
  for (int i = 0; i < d->ngroups; i++)
    if (d->groups[i].id == id) return &d->groups[i];
  return nullptr;
}

// Parent of a check box or radio button of group `group` (0: the dialog);
// x and y become relative to the group's work area.
Widget toggle_parent(DialogData_tag* d, int group, int* x, int* y, int w, int h, const char* fn) {
  // Without a group the coordinates are already the board's and stay unchanged.
  if (!group) return d->board;
  // The group box must have been added before its buttons, and with an id; otherwise the program
  // ends here.
  DlgGroup* g = find_group(d, group);
  if (!g) fatal2(fn, "group not found for specified GroupID");
  *x -= g->x;
  *y -= g->y + g->labelheight - 2;
  // Example for the shift above: a group at (20, 30) with a label 15 high turns a button at (30,
  // 60) into (10, 60 - 43) = (10, 17). The fit is then checked against the real work area; a
  // button that sticks out gives a warning but is still created.
  Dimension ww = 0, wh = 0;
  XtVaGetValues(g->work, XmNwidth, &ww, XmNheight, &wh, NULL);
  if (*x < 0 || *y < 0 || *x + w > (int)ww || *y + h > (int)wh)
    warn((std::string(fn) + ": sizes are out of the specified groupbox").c_str());
  return g->work;
}

// Common part of check boxes and radio buttons: converts the units, picks the parent, then creates
// and manages the widget. Registering it and adding the callback stay with the callers, since the
// two kinds differ there.
Widget make_toggle(DialogData_tag* d, const char* name, const char* text, int x, int y, int w,
                   int h, int group, const char* fn, bool check, long style) {
  int ax = px(d, x), ay = py(d, y), aw = px(d, w), ah = py(d, h);
  Widget parent = toggle_parent(d, group, &ax, &ay, aw, ah, fn);
  char mn = 0;
  std::string label = dlg_label_text(text, 159, &mn);
  // A toggle with no text gets a blank label.
  if (label.empty()) label = " ";
  XmString s = xms(label);
  Arg a[20];
  int n = 0;
  // The counter is raised outside XtSetArg because that macro evaluates its first argument more
  // than once. The comma keeps both in one statement, so the conditional settings below skip the
  // pair together.
  XtSetArg(a[n], XmNx, ax), n++;
  XtSetArg(a[n], XmNy, ay), n++;
  XtSetArg(a[n], XmNwidth, dim(aw)), n++;
  XtSetArg(a[n], XmNheight, dim(ah)), n++;
  // Keeps the size given by the dialog even when the label would need another one.
  XtSetArg(a[n], XmNrecomputeSize, False), n++;
  XtSetArg(a[n], XmNlabelString, s), n++;
  XtSetArg(a[n], XmNalignment, XmALIGNMENT_BEGINNING), n++;
  XtSetArg(a[n], XmNvisibleWhenOff, True), n++;
  if (check) {
    XtSetArg(a[n], XmNindicatorOn, XmINDICATOR_CROSS_BOX), n++;
    XtSetArg(a[n], XmNindicatorType, XmN_OF_MANY), n++;
    XtSetArg(a[n], XmNnavigationType, XmTAB_GROUP), n++;
    XtSetArg(a[n], XmNhighlightThickness, 1), n++;
    // Styles 5 and 6 make a three-state box, which a click can also bring to the indeterminate
    // state.
    if (style == 5 || style == 6) XtSetArg(a[n], XmNtoggleMode, XmTOGGLE_INDETERMINATE), n++;
    // Style bit 0x20 turns the layout round, putting the box to the right of its text.
    if (style & 0x20) XtSetArg(a[n], XmNlayoutDirection, XmRIGHT_TO_LEFT), n++;
  } else {
    XtSetArg(a[n], XmNindicatorType, XmONE_OF_MANY_ROUND), n++;
    XtSetArg(a[n], XmNtoggleMode, XmTOGGLE_BOOLEAN), n++;
    XtSetArg(a[n], XmNselectColor, XmREVERSED_GROUND_COLORS), n++;
  }
  Widget t = XmCreateToggleButton(parent, (char*)name, a, n);
  XmStringFree(s);
  // Registered with the board even when the toggle's parent is a group's work area, so the key
  // works from the whole dialog.
  tk_dialog_mnemonic(d->board, t, mn);
  XtManageChild(t);
  return t;
}

DlgToggle* find_toggle(DlgToggle* table, int count, int id) {
  for (int i = 0; i < count; i++)
    if (table[i].id == id) return &table[i];
  return nullptr;
}

}  // namespace

// ---- shared helpers ----

std::string dlg_wide_to_shown(const wchar_t* w, size_t max) {
  // Gives one byte for each wide character, so positions in the two texts agree. A max of 0 means
  // no limit, and a null text gives an empty string.
  std::string out;
  if (!w) return out;
  iconv_t cd = iconv_open("ISO-8859-2//TRANSLIT", "WCHAR_T");
  for (size_t i = 0; w[i] && (!max || out.size() < max); i++) {
    // What remains when a character has no form in ISO-8859-2.
    char c = '?';
    if (cd != (iconv_t)-1) {
      wchar_t in = w[i];
      char* ip = (char*)&in;
      size_t il = sizeof in;
      char ob[8];
      char* op = ob;
      size_t ol = sizeof ob;
      // A transliteration may give several characters; just the first is taken, which keeps the
      // one-to-one length.
      if (iconv(cd, &ip, &il, &op, &ol) != (size_t)-1 && op > ob) c = ob[0];
      // Resets the converter, so a character that failed does not disturb the next one.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    } else if ((unsigned)w[i] < 0x80) {
      c = (char)w[i];
    }
    out += c;
  }
  if (cd != (iconv_t)-1) iconv_close(cd);
  return out;
}

// Writes at most size - 1 characters and then the terminator: with size 4, a text of 10 characters
// gives 3 and the zero.
void dlg_shown_to_wide(const std::string& s, wchar_t* out, int size) {
  if (!out || size < 1) return;
  iconv_t cd = iconv_open("WCHAR_T", "ISO-8859-2");
  int n = 0;
  for (size_t i = 0; i < s.size() && n < size - 1; i++) {
    // The value kept when no converter can be had or a byte fails. The cast matters: accented
    // letters are above 0x7F and would turn negative as a signed char.
    wchar_t w = (unsigned char)s[i];
    if (cd != (iconv_t)-1) {
      char in = s[i];
      char* ip = &in;
      size_t il = 1;
      wchar_t ow = 0;
      char* op = (char*)&ow;
      size_t ol = sizeof ow;
      if (iconv(cd, &ip, &il, &op, &ol) != (size_t)-1) w = ow;
    }
    out[n++] = w;
  }
  out[n] = 0;
  if (cd != (iconv_t)-1) iconv_close(cd);
}

// For controls that name no group: the first group box whose rectangle holds the point, edges
// included, becomes the parent, and x and y become relative to its work area, shifted as in
// toggle_parent. A point outside them all stays on the board unchanged. Group boxes therefore have
// to be added before the controls lying in them.
Widget dlg_place_in_group(DialogData_tag* d, int* x, int* y) {
  for (int i = 0; i < d->ngroups; i++) {
    DlgGroup& g = d->groups[i];
    if (*x >= g.x && *x <= g.x + g.width && *y >= g.y && *y <= g.y + g.height) {
      *x -= g.x;
      *y -= g.y + g.labelheight - 2;
      return g.work;
    }
  }
  return d->board;
}

// The first control to ask gets the focus when the dialog opens; later calls change nothing, so
// the order of adding decides. Push buttons do not ask.
void dlg_claim_focus(DialogData_tag* d, Widget w) {
  if (d->focusset) return;
  d->focusset = 1;
  XtVaSetValues(d->board, XmNinitialFocus, w, NULL);
}

// The flag is the typed byte of a field's record. Just keys whose unshifted symbol is a printable
// ASCII character set it; arrows, Backspace and the like leave it alone.
void dlg_typed_key_handler(Widget, XtPointer flag, XEvent* ev, Boolean*) {
  if (ev->type != KeyPress) return;
  KeySym sym = XLookupKeysym(&ev->xkey, 0);
  if (sym >= 32 && sym <= 126) *(unsigned char*)flag = 1;
}

// Works in place, one character for one, so the length the caller holds stays right. It does
// nothing unless GlobalKeyboard is 1.
void dlg_map_typed(char* text, int length) {
  if (GlobalKeyboard != 1 || !text) return;
  for (int i = 0; i < length; i++) text[i] = (char)kbd_eng_hu((unsigned char)text[i]);
}

// ---- adding ----

void AddButton(int dlg, int id, const char* text, int x, int y, int width, int height,
               int isdefault) {
  DialogData_tag* d = need_dialog(dlg, "AddButton");
  // Checked before the widget exists. A button with id -1 takes no table entry, so a full table
  // does not stop it.
  if (id != -1 && d->nbuttons >= DLG_MAX_BUTTONS) FatalErr("AddButton: too many buttons");
  char mn = 0;
  std::string label = dlg_label_text(text, 159, &mn);
  XmString s = xms(label);
  Arg a[16];
  int n = 0;
  XtSetArg(a[n], XmNx, px(d, x)), n++;
  XtSetArg(a[n], XmNy, py(d, y)), n++;
  // Two pixels come off each side length: 50 by 14 units at scale 2.0 give 100 by 28, and the
  // button is 98 by 26.
  XtSetArg(a[n], XmNwidth, dim(px(d, width) - 2)), n++;
  XtSetArg(a[n], XmNheight, dim(py(d, height) - 2)), n++;
  XtSetArg(a[n], XmNrecomputeSize, False), n++;
  XtSetArg(a[n], XmNlabelString, s), n++;
  XtSetArg(a[n], XmNshowAsDefault, 0), n++;
  XtSetArg(a[n], XmNdefaultButtonShadowThickness, 0), n++;
  XtSetArg(a[n], XmNnavigationType, XmTAB_GROUP), n++;
  XtSetArg(a[n], XmNhighlightThickness, 1), n++;
  // The same size as set above, packed for keep_button_sizes: 98 by 26 is 98 * 65536 + 26 =
  // 6422554. The two computations must stay alike, or the next button added would resize this one.
  long size = ((long)dim(px(d, width) - 2) << 16) | dim(py(d, height) - 2);
  XtSetArg(a[n], XmNuserData, (XtPointer)size), n++;
  Widget w = XmCreatePushButton(d->board, (char*)"dialogbutton", a, n);
  XmStringFree(s);
  tk_dialog_mnemonic(d->board, w, mn);
  XtManageChild(w);
  if (isdefault) XtVaSetValues(d->board, XmNdefaultButton, w, NULL);
  // Id 2 is the cancel button: the board activates it on the Cancel key, normally Escape.
  if (id == 2) XtVaSetValues(d->board, XmNcancelButton, w, NULL);
  // Repeated after each button, because the board's default button can enlarge those added earlier
  // as well as this one.
  keep_button_sizes(d);
  // The entry is null at first because the table slot is taken later; it is filled in at the end
  // when the button has an id. A button with id -1 still reports its clicks but cannot be looked
  // up.
  DlgClient* c = dlg_new_client(d, d->procedure, (short)id, 0, nullptr);
  XtAddCallback(w, XmNactivateCallback, button_cb, (XtPointer)c);
  if (id == -1) return;
  DlgButton& b = d->buttons[d->nbuttons++];
  b.w = w;
  b.id = (short)id;
  b.client = c;
  c->entry = &b;
}

void AddListBox(int dlg, int id, int x, int y, int width, int height, long style) {
  DialogData_tag* d = need_dialog(dlg, "AddListBox");
  if (id != -1 && d->nlists >= DLG_MAX_LISTS) FatalErr("AddListBox: too many listboxes");
  // Style bit 0x800 wins over bit 8 when both are set; with neither, one item at a time is
  // selected.
  unsigned char policy = (style & 0x800) ? XmEXTENDED_SELECT : (style & 8) ? XmMULTIPLE_SELECT
                                                                          : XmBROWSE_SELECT;
  Arg a[12];
  int n = 0;
  XtSetArg(a[n], XmNselectionPolicy, policy), n++;
  XtSetArg(a[n], XmNscrollBarDisplayPolicy, XmAS_NEEDED), n++;
  // Keeps the list from growing with its longest item; it scrolls instead.
  XtSetArg(a[n], XmNlistSizePolicy, XmCONSTANT), n++;
  XtSetArg(a[n], XmNmatchBehavior, XmQUICK_NAVIGATE), n++;
  XtSetArg(a[n], XmNbackground, WhitePixelOfScreen(XtScreen(d->board))), n++;
  Widget list = XmCreateScrolledList(d->board, (char*)"listbox", a, n);
  // Place and size go on the scrolled window, the parent of the list, since that is the child of
  // the board.
  XtVaSetValues(XtParent(list), XmNx, px(d, x), XmNy, py(d, y), XmNwidth, dim(px(d, width)),
                XmNheight, dim(py(d, height)), NULL);
  XtManageChild(list);
  XtAddEventHandler(list, StructureNotifyMask, False, list_map_handler, nullptr);
  dlg_claim_focus(d, XtParent(list));
  if (id == -1) return;
  DlgList& l = d->lists[d->nlists++];
  l.w = list;
  l.id = (short)id;
  l.lastpress = 0;
  l.procedure = d->procedure;
  // The entry is the address of lastpress, not of the list record, because list_button_handler
  // reads it as a Time.
  l.client = dlg_new_client(d, d->procedure, (short)id, style, &l.lastpress);
  // Without style bit 0 the list works but sends nothing. The callback has to match the selection
  // policy, since Motif calls the one belonging to the policy in force.
  if (style & 1) {
    const char* cb = policy == XmEXTENDED_SELECT   ? XmNextendedSelectionCallback
                     : policy == XmMULTIPLE_SELECT ? XmNmultipleSelectionCallback
                                                   : XmNbrowseSelectionCallback;
    XtAddCallback(list, cb, list_selection_cb, (XtPointer)l.client);
    XtAddEventHandler(list, KeyPressMask, False, list_key_handler, (XtPointer)l.client);
    XtAddEventHandler(list, ButtonPressMask, False, list_button_handler, (XtPointer)l.client);
  }
}

void AddComboBox(int dlg, int id, int x, int y, int width, int height, long style, int maxlen) {
  DialogData_tag* d = need_dialog(dlg, "AddComboBox");
  if (id != -1 && d->ncombos >= DLG_MAX_COMBOS) FatalErr("AddComboBox: too many comboboxes");
  // The low two bits choose the kind: 3 is a drop-down list without typing, 2 a drop-down with an
  // edit field, 0 and 1 a box with its list open.
  int kind = (int)(style & 3);
  unsigned char type = kind == 3 ? XmDROP_DOWN_LIST : kind == 2 ? XmDROP_DOWN_COMBO_BOX
                                                                : XmCOMBO_BOX;
  Pixel white = WhitePixelOfScreen(XtScreen(d->board));
  Arg a[12];
  int n = 0;
  XtSetArg(a[n], XmNcomboBoxType, type), n++;
  XtSetArg(a[n], XmNx, px(d, x)), n++;
  XtSetArg(a[n], XmNy, py(d, y)), n++;
  XtSetArg(a[n], XmNwidth, dim(px(d, width))), n++;
  // The height given counts just for the open kind. Drop-downs are 12 units high whatever was
  // asked, 24 pixels at scale 2.0.
  XtSetArg(a[n], XmNheight, dim(type == XmCOMBO_BOX ? py(d, height) : py(d, 12))), n++;
  XtSetArg(a[n], XmNmarginWidth, 0), n++;
  XtSetArg(a[n], XmNmarginHeight, 0), n++;
  if (type == XmDROP_DOWN_LIST) XtSetArg(a[n], XmNmatchBehavior, XmQUICK_NAVIGATE), n++;
  Widget w = XmCreateComboBox(d->board, (char*)"combobox", a, n);
  Widget text = nullptr, list = nullptr;
  XtVaGetValues(w, XmNtextField, &text, XmNlist, &list, NULL);
  // The box's shadow frames the field; a second one of the field's own
  // would leave a drop-down of 12 units too few rows for the field font's
  // accents and descenders.
  if (text) XtVaSetValues(text, XmNbackground, white, XmNshadowThickness, 0, NULL);
  if (list) XtVaSetValues(list, XmNbackground, white, NULL);
  // maxlen counts the terminator: 20 allows 19 characters. Below 2 it is taken as no limit given,
  // and 1000 are allowed.
  if (text && type != XmDROP_DOWN_LIST)
    XtVaSetValues(text, XmNmaxLength, maxlen >= 2 ? maxlen - 1 : 1000, NULL);
  XtManageChild(w);
  dlg_claim_focus(d, w);
  if (id == -1) return;  // a combo box without an id reports nothing
  DlgCombo& c = d->combos[d->ncombos++];
  // Clears the flags the callbacks test: a stale setbyprogram would silence the field, a stale
  // typed would map text nobody typed.
  memset(&c, 0, sizeof c);
  c.dialog = d;
  c.w = w;
  c.text = text;
  c.list = list;
  c.id = (short)id;
  c.style = style;
  c.client = dlg_new_client(d, d->procedure, (short)id, style, &c);
  if (text) {
    XtAddCallback(text, XmNvalueChangedCallback, combo_text_cb, (XtPointer)c.client);
    XtAddCallback(text, XmNmodifyVerifyCallback, combo_modify_cb, (XtPointer)c.client);
    XtAddEventHandler(text, KeyPressMask, False, dlg_typed_key_handler, (XtPointer)&c.typed);
  }
  if ((style & 1) && list) {
    // The list needs a record of its own: the shared list handlers read the entry as a Time, while
    // the edit field's callbacks and combo_space_handler read it as the DlgCombo. Swapping the two
    // records would make them write over the wrong data.
    DlgClient* lc = dlg_new_client(d, d->procedure, (short)id, style, &c.lastpress);
    XtAddCallback(list, XmNbrowseSelectionCallback, list_selection_cb, (XtPointer)lc);
    XtAddEventHandler(list, KeyPressMask, False, list_key_handler, (XtPointer)lc);
    XtAddEventHandler(list, ButtonPressMask, False, list_button_handler, (XtPointer)lc);
    XtAddEventHandler(list, KeyPressMask, False, combo_space_handler, (XtPointer)c.client);
  }
}

void AddGroupBox(int dlg, int id, const char* text, int x, int y, int width, int height) {
  DialogData_tag* d = need_dialog(dlg, "AddGroupBox");
  if (id != -1 && d->ngroups >= DLG_MAX_GROUPS) FatalErr("AddGroupBox: too many groups");
  int ax = px(d, x), ay = py(d, y), aw = px(d, width), ah = py(d, height);
  Widget frame = XtVaCreateManagedWidget("groupframe", xmFrameWidgetClass, d->board, XmNx, ax,
                                         XmNy, ay, XmNwidth, dim(aw), XmNheight, dim(ah),
                                         XmNmarginWidth, 0, XmNmarginHeight, 0, NULL);
  char mn = 0;
  std::string label = dlg_label_text(text, 699, &mn);
  XmString s = xms(label);
  Widget lw = XtVaCreateManagedWidget("grouplabel", xmLabelWidgetClass, frame, XmNchildType,
                                      XmFRAME_TITLE_CHILD, XmNlabelString, s, NULL);
  XmStringFree(s);
  tk_dialog_mnemonic(d->board, lw, mn);
  // The label's height depends on its font, so it is read back from the created widget, and the
  // work area is sized from what is left.
  Dimension lh = 0;
  XtVaGetValues(lw, XmNheight, &lh, NULL);
  Dimension st = 0;
  XtVaGetValues(frame, XmNshadowThickness, &st, NULL);
  // A frame of 200 by 100 pixels with a shadow of 2 and a label 15 high leaves a work area of 196
  // by 85.
  int ww = aw - 2 * st, wh = ah - (int)lh;
  Widget work = XtVaCreateManagedWidget(
      "groupcolumn", xmBulletinBoardWidgetClass, frame, XmNchildType, XmFRAME_WORKAREA_CHILD,
      XmNmarginWidth, 0, XmNmarginHeight, 0, XmNwidth, dim(ww), XmNheight, dim(wh),
      XmNresizePolicy, XmRESIZE_NONE, XmNallowOverlap, True, NULL);
  // A group box without an id is just drawn: toggles cannot name it and dlg_place_in_group does
  // not see it.
  if (id == -1) return;
  DlgGroup& g = d->groups[d->ngroups++];
  g.frame = frame;
  g.label = lw;
  g.work = work;
  g.id = (short)id;
  // Kept in pixels on the dialog, the form in which toggle_parent and dlg_place_in_group compare
  // and subtract.
  g.x = ax, g.y = ay, g.width = aw, g.height = ah;
  g.labelheight = (int)lh;
}

void AddCheckBox(int dlg, int id, const char* text, int x, int y, int width, int height,
                 long style, int group) {
  DialogData_tag* d = need_dialog(dlg, "AddCheckBox");
  if (id != -1 && d->nchecks >= DLG_MAX_CHECKS) FatalErr("AddCheckBox: too many checkboxes");
  Widget w = make_toggle(d, "checkbox", text, x, y, width, height, group, "AddCheckBox", true,
                         style);
  dlg_claim_focus(d, w);
  // Stays null without an id; the callback record is made all the same, so the box still reports
  // its clicks.
  DlgToggle* t = nullptr;
  if (id != -1) {
    t = &d->checks[d->nchecks++];
    t->w = w, t->id = (short)id, t->group = group;
  }
  DlgClient* c = dlg_new_client(d, d->procedure, (short)id, style, t);
  XtAddCallback(w, XmNdisarmCallback, check_disarm_cb, (XtPointer)c);
}

void AddRadioButton(int dlg, int id, const char* text, int x, int y, int width, int height,
                    int group) {
  DialogData_tag* d = need_dialog(dlg, "AddRadioButton");
  if (id != -1 && d->nradios >= DLG_MAX_RADIOS)
    FatalErr("AddRadioButton: too many radiobuttons");
  Widget w = make_toggle(d, "radiobutton", text, x, y, width, height, group, "AddRadioButton",
                         false, 0);
  dlg_claim_focus(d, w);
  // A button without an id keeps a null entry, which radio_cb takes as belonging to no group.
  DlgToggle* t = nullptr;
  if (id != -1) {
    t = &d->radios[d->nradios++];
    t->w = w, t->id = (short)id, t->group = group;
  }
  DlgClient* c = dlg_new_client(d, d->procedure, (short)id, 0, t);
  XtAddCallback(w, XmNvalueChangedCallback, radio_cb, (XtPointer)c);
}

void AddBitmap(int dlg, int id, int x, int y, int width, int height, const char* path) {
  DialogData_tag* d = need_dialog(dlg, "AddBitmap");
  if (id != -1 && d->nbitmaps >= DLG_MAX_BITMAPS) FatalErr("AddBitmap: too many bitmaps");
  int ax = px(d, x), ay = py(d, y);
  Widget parent = dlg_place_in_group(d, &ax, &ay);
  Widget w = XtVaCreateManagedWidget(
      "dialogbitmap", xmLabelWidgetClass, parent, XmNx, ax, XmNy, ay, XmNwidth,
      dim(px(d, width)), XmNheight, dim(py(d, height)), XmNlabelType, XmPIXMAP, XmNmarginWidth,
      0, XmNmarginHeight, 0, XmNborderWidth, 0, XmNshadowThickness, 0, XmNhighlightThickness, 0,
      XmNrecomputeSize, False, NULL);
  if (id != -1) {
    DlgBitmap& b = d->bitmaps[d->nbitmaps++];
    // The pixmap must start at 0, since BMP_LoadFromFile frees whatever is there. The entry has to
    // exist before that call, which looks the control up by id.
    b.w = w, b.id = (short)id, b.pixmap = 0;
  }
  BMP_LoadFromFile(dlg, id, path);
}

void BMP_LoadFromFile(int dlg, int id, const char* path) {
  DialogData_tag* d = need_dialog(dlg, "BMP_LoadFromFile");
  DlgBitmap* b = nullptr;
  for (int i = 0; i < d->nbitmaps && !b; i++)
    if (d->bitmaps[i].id == id) b = &d->bitmaps[i];
  if (!b) FatalErr("BMP_LoadFromFile: bitmap-control cannot found for specified CID");
  Dimension w = 0, h = 0;
  // The picture is stretched to the control's current size, not the control to the picture.
  XtVaGetValues(b->w, XmNwidth, &w, XmNheight, &h, NULL);
  Pixmap pm = path ? LoadBmpPixmap(b->w, path) : 0;
  Pixmap scaled = 0;
  if (pm) {
    int out = 0;
    scaled = StretchBlt(XtDisplay(b->w), pm, w, h, &out);
    // The picture in its own size was needed just for the stretching and is freed here; the
    // stretched copy is the one kept.
    XFreePixmap(XtDisplay(b->w), pm);
  }
  // The label gets its new picture before the old one is freed, so it does not refer to a freed
  // pixmap in between. With no path or a failed load it is left without a picture.
  XtVaSetValues(b->w, XmNlabelPixmap, scaled ? scaled : XmUNSPECIFIED_PIXMAP, NULL);
  if (b->pixmap) XFreePixmap(XtDisplay(b->w), b->pixmap);
  // The table entry now owns the pixmap, and the next load frees it.
  b->pixmap = scaled;
}

void CreateRadioButtons(int) {}

// ---- list boxes ----

int LB_AddItem(int dlg, int id, const char* text) {
  return list_add(list_or_die(dlg, id, "LB_AddItem"), text, -1);
}

int LB_AddItemPos(int dlg, int id, const char* text, int pos) {
  Widget l = list_or_die(dlg, id, "LB_AddItemPos");
  list_add(l, text, pos);
  return pos;
}

void LB_Clear(int dlg, int id) {
  Widget l = list_or_die(dlg, id, "LB_Clear");
  // Emptying the list can take its scroll bar away, so the size is held here as in adding and
  // deleting.
  ListSizeKept kept(l);
  XmListDeleteAllItems(l);
}

int LB_SetItem(int dlg, int id, const char* text, int index) {
  return list_set(list_or_die(dlg, id, "LB_SetItem"), text, index);
}

int LB_DeleteItem(int dlg, int id, int index) {
  return list_delete(list_or_die(dlg, id, "LB_DeleteItem"), index);
}

// Returns the length of the whole text with its terminator, or -1 for a wrong index; a result
// above size means the buffer holds a cut text.
int LB_GetItemData(int dlg, int id, int index, char* buffer, int size) {
  return list_get(list_or_die(dlg, id, "LB_GetItemData"), index, buffer, nullptr, size);
}

int LB_GetSelIndex(int dlg, int id) { return list_sel(list_or_die(dlg, id, "LB_GetSelIndex")); }

int LB_SetSelIndex(int dlg, int id, int index) {
  Widget l = list_or_die(dlg, id, "LB_SetSelIndex");
  // An index of -1 is valid and clears the selection: a list of 3 items takes -1 to 2. Anything
  // else returns -1 and leaves the selection as it was.
  if (index < -1 || index >= item_count(l)) return -1;
  XmListDeselectAllItems(l);
  if (index == -1) return 0;
  // Selected without notifying, so the dialog procedure gets no message for a choice made by the
  // program.
  XmListSelectPos(l, index + 1, False);
  list_show(l, index + 1);
  return 0;
}

int LB_GetSelIndexes(int dlg, int id, int* array, int maximum) {
  Widget l = list_or_die(dlg, id, "LB_GetSelIndexes");
  int* pos = nullptr;
  int n = 0;
  int k = 0;
  if (XmListGetSelectedPos(l, &pos, &n)) {
    // Sorted before the limit applies, so the lowest indexes are the ones kept: positions 7, 2 and
    // 5 with a maximum of 2 give 1 and 4. The return value is the number written.
    std::vector<int> v(pos, pos + n);
    std::sort(v.begin(), v.end());
    for (int i = 0; i < n && k < maximum; i++) array[k++] = v[i] - 1;
  }
  if (pos) XtFree((char*)pos);
  return k;
}

int LB_SetSelIndexes(int dlg, int id, const int* array, int count, int all) {
  Widget l = list_or_die(dlg, id, "LB_SetSelIndexes");
  int n = item_count(l);
  unsigned char policy = 0;
  // The list's own policy is saved here and put back at the end, on failure too, since the
  // callback chosen in AddListBox belongs to it.
  XtVaGetValues(l, XmNselectionPolicy, &policy, NULL);
  // Selecting by program adds to the selection only in the multiple style.
  XtVaSetValues(l, XmNselectionPolicy, XmMULTIPLE_SELECT, NULL);
  int r = 0;
  // With all set, array and count are not looked at.
  if (all) {
    XmListDeselectAllItems(l);
    for (int i = 1; i <= n; i++) XmListSelectPos(l, i, False);
  } else {
    // The whole array is checked before anything is deselected, so one wrong index returns -1 with
    // the selection untouched. A count of 0 passes and clears the selection.
    for (int i = 0; i < count; i++)
      if (!array || array[i] < 0 || array[i] >= n) r = -1;
    if (r == 0) {
      XmListDeselectAllItems(l);
      for (int i = 0; i < count; i++) XmListSelectPos(l, array[i] + 1, False);
    }
  }
  XtVaSetValues(l, XmNselectionPolicy, policy, NULL);
  return r;
}

int LB_GetCount(int dlg, int id) { return item_count(list_or_die(dlg, id, "LB_GetCount")); }

// ---- combo boxes ----

int CBB_AddItem(int dlg, int id, const char* text, const wchar_t* wtext) {
  DlgCombo* c = combo_or_die(dlg, id, "CBB_AddItem");
  int n = item_count(c->list);
  // The wide text wins when both are given; it is converted but not translated, while the narrow
  // one goes through the dialog's translation.
  std::string shown = wtext ? dlg_wide_to_shown(wtext, 299) : dlg_shown_text(text ? text : "", 299);
  XmString s = tk_xmstring_for(c->w, shown.c_str());
  // Position 0 appends, and False allows an item equal to an earlier one. The count taken
  // beforehand is therefore the new item's index.
  XmComboBoxAddItem(c->w, s, 0, False);
  XmStringFree(s);
  return n;
}

// Empties the list; the edit field is not touched here.
void CBB_Clear(int dlg, int id) {
  DlgCombo* c = combo_or_die(dlg, id, "CBB_Clear");
  XmListDeleteAllItems(c->list);
}

int CBB_SetItem(int dlg, int id, const char* text, int index) {
  return list_set(combo_or_die(dlg, id, "CBB_SetItem")->list, text, index);
}

int CBB_DeleteItem(int dlg, int id, int index) {
  return list_delete(combo_or_die(dlg, id, "CBB_DeleteItem")->list, index);
}

// As in a list box, 0 is returned both for the first item and for no selection.
int CBB_GetSelIndex(int dlg, int id) {
  return list_sel(combo_or_die(dlg, id, "CBB_GetSelIndex")->list);
}

int CBB_GetItemData(int dlg, int id, int index, char* buffer, wchar_t* wbuffer, int size) {
  return list_get(combo_or_die(dlg, id, "CBB_GetItemData")->list, index, buffer, wbuffer, size);
}

int CBB_SetSelIndex(int dlg, int id, int index) {
  DlgCombo* c = combo_or_die(dlg, id, "CBB_SetSelIndex");
  if (index < -1 || index >= item_count(c->list)) return -1;
  XmListDeselectAllItems(c->list);
  // Stays empty for index -1, so clearing the selection clears the edit field too.
  std::string shown;
  if (index >= 0) {
    XmListSelectPos(c->list, index + 1, False);
    // A drop-down list is made when it first drops down: the item goes on
    // top until then.
    if (XtIsRealized(c->list))
      list_show(c->list, index + 1);
    else
      XmListSetPos(c->list, index + 1);
    shown = item_shown(c->list, index);
  }
  // The edit field reports this change.
  XmTextFieldSetString(c->text, (char*)shown.c_str());
  return 0;
}

int CBB_GetText(int dlg, int id, char* buffer, wchar_t* wbuffer, int size) {
  DlgCombo* c = combo_or_die(dlg, id, "CBB_GetText");
  char* t = XmTextFieldGetString(c->text);
  std::string shown = t ? t : "";
  XtFree(t);
  // Cut before the conversion, so both buffers get the same characters: 10 characters and a size
  // of 5 leave 4.
  if (size >= 1 && shown.size() > (size_t)size - 1) shown.resize((size_t)size - 1);
  // The result is the length of the cut text plus its terminator, unlike CBB_GetItemData, which
  // tells the whole length. With both buffers given the wide one decides; with neither, or a size
  // below 1, it is 0.
  int r = 0;
  if (buffer && size >= 1) {
    std::string cwi = dlg_read_text(shown.c_str());
    snprintf(buffer, (size_t)size, "%s", cwi.c_str());
    r = (int)cwi.size() + 1;
  }
  if (wbuffer && size >= 1) {
    dlg_shown_to_wide(shown, wbuffer, size);
    r = (int)wcslen(wbuffer) + 1;
  }
  return r;
}

void CBB_SetText(int dlg, int id, const char* text, const wchar_t* wtext) {
  DlgCombo* c = combo_or_die(dlg, id, "CBB_SetText");
  std::string shown;
  if (wtext) {
    shown = dlg_wide_to_shown(wtext, 2047);
  } else {
    // The narrow text is converted but not translated, as it may be the user's own data. A null
    // text empties the field.
    shown = text ? text : "";
    if (shown.size() > 2047) shown.resize(2047);
    ConvStr(&shown[0]);
  }
  // Keeps combo_text_cb quiet for this change; CBB_SetSelIndex, in contrast, lets its change be
  // reported.
  c->setbyprogram = 1;
  XmTextFieldSetString(c->text, (char*)shown.c_str());
  c->setbyprogram = 0;
}

// ---- check boxes and radio buttons ----

int CB_GetCheck(int dlg, int id) {
  DialogData_tag* d = dlg_find_or_die(dlg, "CB_GetCheck", "dialog cannot found for specified DID");
  DlgToggle* t = find_toggle(d->checks, d->nchecks, id);
  // A missing check box is reported and answered with -1, while a missing radio button ends the
  // program.
  if (!t) {
    Err("CB_GetCheck: check box cannot found for specified CID", id);
    return -1;
  }
  unsigned char set = XmUNSET;
  XtVaGetValues(t->w, XmNset, &set, NULL);
  // 1 is set, 2 indeterminate and 0 unset, the same numbers CB_SetCheck takes.
  return set == XmSET ? 1 : set == XmINDETERMINATE ? 2 : 0;
}

void CB_SetCheck(int dlg, int id, int state) {
  DialogData_tag* d = dlg_find_or_die(dlg, "CB_SetCheck", "dialog cannot found for specified DID");
  DlgToggle* t = find_toggle(d->checks, d->nchecks, id);
  if (!t) {
    Err("CB_SetCheck: check box cannot found for specified CID", id);
    return;
  }
  // Any state other than 0 and 1 is taken as indeterminate below. Neither way notifies the dialog
  // procedure.
  if (state == 0 || state == 1) {
    XmToggleButtonSetValue(t->w, state ? XmSET : XmUNSET, False);
    return;
  }
  // The indeterminate state needs the three-state mode; a two-state box
  // gets it for as long as it shows that state.
  unsigned char mode = XmTOGGLE_BOOLEAN;
  XtVaGetValues(t->w, XmNtoggleMode, &mode, NULL);
  if (mode != XmTOGGLE_INDETERMINATE) XtVaSetValues(t->w, XmNtoggleMode, XmTOGGLE_INDETERMINATE, NULL);
  XmToggleButtonSetValue(t->w, XmINDETERMINATE, False);
}

int RB_GetCheck(int dlg, int, int id) {
  DialogData_tag* d = dlg_find_or_die(dlg, "RB_GetCheck", "dialog cannot found for specified DID");
  DlgToggle* t = find_toggle(d->radios, d->nradios, id);
  if (!t) FatalErr("RB_GetCheck: radiobutton cannot found for specified CID");
  return XmToggleButtonGetState(t->w) ? 1 : 0;
}

void RB_SetCheck(int dlg, int, int id, int state) {
  DialogData_tag* d = dlg_find_or_die(dlg, "RB_SetCheck", "dialog cannot found for specified DID");
  DlgToggle* t = find_toggle(d->radios, d->nradios, id);
  if (!t) FatalErr("RB_SetCheck: radiobutton cannot found for specified CID");
  // Set without notifying, so radio_cb does not run: the other buttons of the group keep their
  // state, and no command is sent.
  XmToggleButtonSetState(t->w, state ? True : False, False);
}

// ---- generic calls ----

namespace {

// The widget a generic call works on, or null.
Widget any_control(DialogData_tag* d, int id) {
  // The tables are searched in a fixed order and the first match wins, so an id shared by a button
  // and a list means the button. Bitmaps and colour boxes are not searched and give null.
  for (int i = 0; i < d->nbuttons; i++)
    if (d->buttons[i].id == id) return d->buttons[i].w;
  for (int i = 0; i < d->nstatics; i++)
    if (d->statics[i].id == id) return d->statics[i].column;
  for (int i = 0; i < d->nedits; i++)
    if (d->edits[i].id == id) {
      Widget w = d->edits[i].w;
      // An edit field inside a scrolled window is answered with that window, so that its scroll
      // bars are shown, hidden and disabled along with it.
      Widget p = XtParent(w);
      return XmIsScrolledWindow(p) ? p : w;
    }
  for (int i = 0; i < d->ngroups; i++)
    if (d->groups[i].id == id) return d->groups[i].work;
  for (int i = 0; i < d->nchecks; i++)
    if (d->checks[i].id == id) return d->checks[i].w;
  for (int i = 0; i < d->nradios; i++)
    if (d->radios[i].id == id) return d->radios[i].w;
  for (int i = 0; i < d->nlists; i++)
    if (d->lists[i].id == id) return d->lists[i].w;
  // For a combo box this is the edit field, so generic calls act on that and not on the whole box.
  for (int i = 0; i < d->ncombos; i++)
    if (d->combos[i].id == id) return d->combos[i].text;
  for (int i = 0; i < d->nodlists; i++)
    if (d->odlists[i].id == id) return d->odlists[i].window;
  return nullptr;
}

}  // namespace

int CT_Enable(int dlg, int id, int enable) {
  DialogData_tag* d = dlg_find(dlg);
  if (!d) {
    char m[128];
    snprintf(m, sizeof m, "CT_Enable: dialog cannot found for specified DID (DID=%d)", dlg);
    FatalErr(m);
  }
  Widget w = any_control(d, id);
  if (!w) {
    char m[128];
    snprintf(m, sizeof m, "CT_Enable: control cannot found for specified CID (CID=%d,DID=%d)",
             id, dlg);
    Err(m, id);
    return -1;
  }
  // The previous state is returned so that a caller can restore it. XtIsSensitive also looks at
  // the parents: a control in a disabled container counts as disabled.
  int previous = XtIsSensitive(w) ? 1 : 0;
  XtSetSensitive(w, enable ? True : False);
  return previous;
}

int CT_Show(int dlg, int id, int show) {
  DialogData_tag* d = need_dialog(dlg, "CT_Show");
  Widget w = any_control(d, id);
  // An unknown control is passed over without a message, unlike in CT_Enable and SetCtrlFocus.
  if (!w) return 0;
  // A scrolled list shows and hides with its scrolled window.
  Widget target = XmIsList(w) && XmIsScrolledWindow(XtParent(w)) ? XtParent(w) : w;
  if (show)
    XtManageChild(target);
  else
    XtUnmanageChild(target);
  return 0;
}

void SetCtrlFocus(int dlg, int id) {
  DialogData_tag* d = need_dialog(dlg, "SetCtrlFocus");
  Widget w = any_control(d, id);
  if (!w) FatalErr("SetCtrlFocus: control cannot found for specified CID");
  if (XmIsScrolledWindow(w)) {
    WidgetList kids = nullptr;
    Cardinal nk = 0;
    // kids serves as a plain pointer slot here: this resource is a single widget, hence the cast
    // on the next step.
    XtVaGetValues(w, XmNworkWindow, &kids, NULL);
    Widget work = (Widget)kids;
    if (!work) {
      // Without a work window the children are searched, and the last text or drawing area among
      // them takes the focus, not a scroll bar.
      XtVaGetValues(w, XmNchildren, &kids, XmNnumChildren, &nk, NULL);
      for (Cardinal i = 0; i < nk; i++)
        if (XmIsText(kids[i]) || XmIsDrawingArea(kids[i])) work = kids[i];
    }
    if (work) w = work;
  }
  XmProcessTraversal(w, XmTRAVERSE_CURRENT);
}

void CT_SetFocus(int dlg, int id) { SetCtrlFocus(dlg, id); }

void SetCtrlCaption(int dlg, int id, const char* text) {
  DialogData_tag* d = need_dialog(dlg, "SetCtrlCaption");
  // Captions are changed for push buttons alone; any other id is passed over without a message.
  for (int i = 0; i < d->nbuttons; i++)
    if (d->buttons[i].id == id) {
      // The '&' is removed from the label, but with no place given for the character the button
      // keeps the mnemonic it was created with.
      std::string label = dlg_label_text(text, 254, nullptr);
      XmString s = xms(label);
      XtVaSetValues(d->buttons[i].w, XmNlabelString, s, NULL);
      XmStringFree(s);
      return;
    }
}

int FileOpenDialog(char*, int) { return 0; }
int FileSaveDialog(char*, int) { return 0; }

int MyModifyMenuString(int command, const char* text) {
  if (!FirstWin) return 0;
  // A command without a menu item is no error: the result is 0, as in every other case.
  int i = tk_menu_find(FirstWin, (short)command);
  if (i < 0) return 0;
  char label[256], mn = 0, acc[64];
  // A text the program sets at run time is translated as the dialogs' are.
  const char* t = text ? text : "";
  if (const char* tr = dialog_texts->translate(t)) t = tr;
  tk_split_menu_text(t, 255, 1, label, sizeof label, &mn, acc, sizeof acc);
  // An unchanged label is not set again: setting one lays the pane out anew.
  // The label this call set last is known by its hash, so that the refresh
  // setting the same again does not read the widget's back either.
  MenuRegistration& r = FirstWin->menureg[i];
  // Taken before the check mark is written into the label, so the hash stands for the text alone
  // and does not change when the item is checked.
  const unsigned long long hash = tk_label_hash(label);
  if (r.labelhash == hash) return 0;
  // The label shows the mark the item's flags hold: a checked item stays
  // checked when it is renamed.
  const bool checked = r.flags & MF_TK_CHECKED;
  // When this answers true the item's widget is not touched; the hash and mark are recorded as if
  // it had been, so the same text again ends at the test above.
  if (tk_menu_label_unmade(FirstWin, i, label)) {
    r.labelhash = hash;
    r.mark = checked ? 2 : 1;
    return 0;
  }
  // The mark takes the place of the first two characters, so the label keeps its length; one
  // shorter than two has no room and stays unmarked.
  if (checked && strlen(label) >= 2) label[0] = '*', label[1] = ' ';
  XmString s = tk_xmstring(label);
  XmString now = nullptr;
  XtVaGetValues(r.item, XmNlabelString, &now, NULL);
  if (!now || !XmStringCompare(now, s)) XtVaSetValues(r.item, XmNlabelString, s, NULL);
  // Reading XmNlabelString gives a copy that belongs to the caller, so it is freed along with the
  // new string.
  if (now) XmStringFree(now);
  XmStringFree(s);
  r.labelhash = hash;
  // 2 records a label shown with its check mark, 1 one without.
  r.mark = checked ? 2 : 1;
  return 0;
}

// ---- tree list box ----

void AddTreeListBox(int, int, int, int, int, int, long) {}
int TLB_GetChildIndex(int, int, int) { return 0; }
int TLB_GetNextIndex(int, int, int) { return 0; }
int TLB_AddItem(int, int, CTreeViewParam*) { return 0; }
int TLB_GetSelIndex(int, int) { return 0; }
int TLB_GetCount(int, int) { return 0; }
int TLB_GetItemText(int, int, int, char*, int) { return 0; }
int TLB_DeleteItem(int, int, int) { return 0; }
void TLB_Clear(int, int) {}
// Gives an entry with id -1 and an empty text, not null, so callers may read it unchecked. It is
// one static record, reset on each call: callers must not free it or keep data in it.
TLBItem* TLB_GetItemData(int, int, int) {
  static TLBItem item;
  item.id = -1;
  item.text[0] = 0;
  item.param = 0;
  return &item;
}
