// Windowing toolkit: menus, accelerators, toolbar and tool tips on Motif.
// Relies on toolkit/frame.cpp for the frame record and the command callback,
// toolkit/conv.cpp for the code page, toolkit/bitmap.cpp for button pictures.
#include "toolkit/menu.h"

#include <Xm/Xm.h>
#include <Xm/CascadeB.h>
#include <Xm/DrawingA.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/MainW.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <X11/Shell.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/bitmap.h"
#include "toolkit/conv.h"
#include "toolkit/dialog.h"
#include "toolkit/tkerr.h"
#include "toolkit/xmtext.h"

// PC key codes (scan code * 256 + character) to Motif accelerators. The
// codes of Ctrl+F12 and Shift+F12 follow the F11/F12 step of the plain keys.
const MotAccEntry MotAcc[] = {
    {0x0001, "Ctrl<Key>A"}, {0x0002, "Ctrl<Key>B"}, {0x0003, "Ctrl<Key>C"},
    {0x0004, "Ctrl<Key>D"}, {0x0005, "Ctrl<Key>E"}, {0x0006, "Ctrl<Key>F"},
    {0x0007, "Ctrl<Key>G"}, {0x0008, "Ctrl<Key>H"}, {0x0009, "Ctrl<Key>I"},
    {0x000A, "Ctrl<Key>J"}, {0x000B, "Ctrl<Key>K"}, {0x000C, "Ctrl<Key>L"},
    {0x000D, "Ctrl<Key>M"}, {0x000E, "Ctrl<Key>N"}, {0x000F, "Ctrl<Key>O"},
    {0x0010, "Ctrl<Key>P"}, {0x0011, "Ctrl<Key>Q"}, {0x0012, "Ctrl<Key>R"},
    {0x0013, "Ctrl<Key>S"}, {0x0014, "Ctrl<Key>T"}, {0x0015, "Ctrl<Key>U"},
    {0x0016, "Ctrl<Key>V"}, {0x0017, "Ctrl<Key>W"}, {0x0018, "Ctrl<Key>X"},
    {0x0019, "Ctrl<Key>Y"}, {0x001A, "Ctrl<Key>Z"}, {0x5E00, "Ctrl<Key>F1"},
    {0x5F00, "Ctrl<Key>F2"}, {0x6000, "Ctrl<Key>F3"}, {0x6100, "Ctrl<Key>F4"},
    {0x6200, "Ctrl<Key>F5"}, {0x6300, "Ctrl<Key>F6"}, {0x6400, "Ctrl<Key>F7"},
    {0x6500, "Ctrl<Key>F8"}, {0x6600, "Ctrl<Key>F9"}, {0x6700, "Ctrl<Key>F10"},
    {0x6750, "Ctrl<Key>F11"}, {0x6760, "Ctrl<Key>F12"}, {0x7300, "Ctrl<Key>Left"},
    {0x7400, "Ctrl<Key>Right"}, {0x7700, "Ctrl<Key>Home"}, {0x7500, "Ctrl<Key>End"},
    {0x0400, "Ctrl<Key>Insert"}, {0x0600, "Ctrl<Key>Delete"}, {0x0E7F, "Ctrl<Key>BackSpace"},
    {0x1C0A, "Ctrl<Key>Return"}, {0x8400, "Ctrl<Key>Page_Up"}, {0x7600, "Ctrl<Key>Page_Down"},
    {0x001B, "Ctrl<Key>space"}, {0x1E00, "Alt<Key>A"}, {0x3000, "Alt<Key>B"},
    {0x2E00, "Alt<Key>C"}, {0x2000, "Alt<Key>D"}, {0x1200, "Alt<Key>E"},
    {0x2100, "Alt<Key>F"}, {0x2200, "Alt<Key>G"}, {0x2300, "Alt<Key>H"},
    {0x1700, "Alt<Key>I"}, {0x2400, "Alt<Key>J"}, {0x2500, "Alt<Key>K"},
    {0x2600, "Alt<Key>L"}, {0x3200, "Alt<Key>M"}, {0x3100, "Alt<Key>N"},
    {0x1800, "Alt<Key>O"}, {0x1900, "Alt<Key>P"}, {0x1000, "Alt<Key>Q"},
    {0x1300, "Alt<Key>R"}, {0x1F00, "Alt<Key>S"}, {0x1400, "Alt<Key>T"},
    {0x1600, "Alt<Key>U"}, {0x2F00, "Alt<Key>V"}, {0x1100, "Alt<Key>W"},
    {0x2D00, "Alt<Key>X"}, {0x1500, "Alt<Key>Y"}, {0x2C00, "Alt<Key>Z"},
    {0x7800, "Alt<Key>1"}, {0x7900, "Alt<Key>2"}, {0x7A00, "Alt<Key>3"},
    {0x7B00, "Alt<Key>4"}, {0x7C00, "Alt<Key>5"}, {0x7D00, "Alt<Key>6"},
    {0x7E00, "Alt<Key>7"}, {0x7F00, "Alt<Key>8"}, {0x8000, "Alt<Key>9"},
    {0x8100, "Alt<Key>0"}, {0x6800, "Alt<Key>F1"}, {0x6900, "Alt<Key>F2"},
    {0x6A00, "Alt<Key>F3"}, {0x6B00, "Alt<Key>F4"}, {0x6C00, "Alt<Key>F5"},
    {0x6D00, "Alt<Key>F6"}, {0x6E00, "Alt<Key>F7"}, {0x6F00, "Alt<Key>F8"},
    {0x7000, "Alt<Key>F9"}, {0x7100, "Alt<Key>F10"}, {0x0200, "Alt<Key>space"},
    {0x8200, "Alt<Key>minus"}, {0x8300, "Alt<Key>equal"}, {0x5400, "Shift<Key>F1"},
    {0x5500, "Shift<Key>F2"}, {0x5600, "Shift<Key>F3"}, {0x5700, "Shift<Key>F4"},
    {0x5800, "Shift<Key>F5"}, {0x5900, "Shift<Key>F6"}, {0x5A00, "Shift<Key>F7"},
    {0x5B00, "Shift<Key>F8"}, {0x5C00, "Shift<Key>F9"}, {0x5D00, "Shift<Key>F10"},
    {0x5D50, "Shift<Key>F11"}, {0x5D60, "Shift<Key>F12"}, {0x0500, "Shift<Key>Insert"},
    {0x0700, "Shift<Key>Delete"}, {0x0F00, "Shift<Key>Tab"}, {0x3B00, "<Key>F1"},
    {0x3C00, "<Key>F2"}, {0x3D00, "<Key>F3"}, {0x3E00, "<Key>F4"},
    {0x3F00, "<Key>F5"}, {0x4000, "<Key>F6"}, {0x4100, "<Key>F7"},
    {0x4200, "<Key>F8"}, {0x4300, "<Key>F9"}, {0x4400, "<Key>F10"},
    {0x4450, "<Key>F11"}, {0x4460, "<Key>F12"}, {0x011B, "<Key>Escape"},
    {0x0E08, "<Key>BackSpace"}, {0x5200, "<Key>Insert"}, {0x5300, "<Key>Delete"},
    {0x0F09, "<Key>Tab"}, {0x1C0D, "<Key>Return"}, {0x4700, "<Key>Home"},
    {0x4F00, "<Key>End"}, {0x4800, "<Key>Up"}, {0x5000, "<Key>Down"},
    {0x4B00, "<Key>Left"}, {0x4D00, "<Key>Right"}, {0x4900, "<Key>Page_Up"},
    {0x5100, "<Key>Page_Down"}, {0x001C, "<Key>space"}, {0, ""},
};

const char* tk_motacc_lookup(int code) {
  if (code == 0) return nullptr;
  for (const MotAccEntry* e = MotAcc; e->code != 0; e++)
    if (e->code == code) return e->acc;
  return nullptr;
}

const char* tk_acc_for_command(const tag_AccTableStr* table, int command, const char* fatalmsg) {
  if (!table || command == -1) return nullptr;
  for (int i = 0;; i++) {
    if (i >= TK_MAX_ACC) FatalErr(fatalmsg);
    if (table[i].command == -1) return nullptr;
    if (table[i].command == command) return tk_motacc_lookup((unsigned short)table[i].key);
  }
}

void tk_split_menu_text(const char* text, int maxin, int conv, char* label, int labelsize,
                        char* mnemonic, char* acctext, int accsize) {
  char buf[256];
  int n = 0;
  if (maxin > (int)sizeof buf - 1) maxin = (int)sizeof buf - 1;
  while (n < maxin && text && text[n]) {
    buf[n] = text[n];
    n++;
  }
  buf[n] = 0;
  if (acctext && accsize > 0) acctext[0] = 0;
  char* tab = strchr(buf, '\t');
  if (tab) {
    *tab = 0;
    if (acctext && accsize > 0) snprintf(acctext, accsize, "%s", tab + 1);
  }
  *mnemonic = 0;
  char* amp = strchr(buf, '&');
  if (amp) {
    char c = amp[1];
    if (c >= 'A' && c <= 'z') *mnemonic = c;
    memmove(amp, amp + 1, strlen(amp + 1) + 1);
  }
  if (conv) ConvStr(buf);
  snprintf(label, labelsize, "  %s ", buf);
}

// A command id twice comes from data (a menu file, a catalogue, the
// settings): it is reported and both items are kept, never fatal.
static void report_duplicate(short command, const char* dupmsg) {
  fprintf(stderr, "--duplicated:%d\n", command);
  fflush(stderr);
  warn(dupmsg);
}

MenuRegistration* tk_register(MenuRegistration* reg, int* count, Widget w, short command,
                              int flags, const char* toomany, const char* dupmsg) {
  if (command == -1) return nullptr;
  if (*count >= TK_MAX_MENUREG) FatalErr(toomany);
  if (tk_find_registration(reg, *count, command) >= 0) report_duplicate(command, dupmsg);
  MenuRegistration* r = &reg[(*count)++];
  *r = MenuRegistration{};
  r->item = w;
  r->command = command;
  r->flags = flags;
  return r;
}

int tk_find_registration(const MenuRegistration* reg, int count, short command) {
  for (int i = 0; i < count; i++)
    if (reg[i].command == command) return i;
  return -1;
}

void tk_remove_registration(MenuRegistration* reg, int* count, int i) {
  if (i < 0 || i >= *count) return;
  memmove(&reg[i], &reg[i + 1], (size_t)(*count - i - 1) * sizeof reg[0]);
  (*count)--;
}

// ---------------------------------------------------------------------------
// The frame's registrations by command. A refresh asks for a hundred and
// more commands after every window change; a search of the whole table
// for each came to a tenth of an opening's instructions.

// The command ids come in runs (1000..1300, 2000 + a window's handle, the
// favourites from 1212): a multiplicative hash spreads a run over the
// table, where the id itself would pack it into one long probe chain.
static unsigned command_slot(short command, int cap) {
  unsigned h = (unsigned short)command * 2654435761u;
  return h >> (32 - __builtin_ctz((unsigned)cap));
}

static void index_put(WindowData_tag* f, int i) {
  unsigned mask = (unsigned)f->menuindexcap - 1;
  unsigned h = command_slot(f->menureg[i].command, f->menuindexcap);
  while (f->menuindex[h]) h = (h + 1) & mask;
  f->menuindex[h] = i + 1;
}

// At most half full, so that a probe ends soon at an empty place.
static bool index_has_room(const WindowData_tag* f, int count) {
  return 2 * count + 2 <= f->menuindexcap;
}

static void index_make(WindowData_tag* f) {
  int cap = 64;
  while (2 * f->menuregcount + 2 > cap) cap *= 2;
  if (cap != f->menuindexcap) {
    XtFree((char*)f->menuindex);
    f->menuindex = (int*)XtMalloc((Cardinal)(cap * sizeof(int)));
    f->menuindexcap = cap;
  }
  memset(f->menuindex, 0, (size_t)cap * sizeof(int));
  for (int i = 0; i < f->menuregcount; i++) index_put(f, i);
  f->menuindexok = 1;
}

// Calls fn with each registration of command in the frame's table (a
// command registered twice has two); returns how many there were. fn must
// not add or remove registrations.
template <class Fn>
static int each_registration(WindowData_tag* f, short command, Fn fn) {
  if (!f->menuindexok) index_make(f);
  unsigned mask = (unsigned)f->menuindexcap - 1;
  int n = 0;
  for (unsigned h = command_slot(command, f->menuindexcap); f->menuindex[h]; h = (h + 1) & mask) {
    MenuRegistration& r = f->menureg[f->menuindex[h] - 1];
    if (r.command != command) continue;
    fn(r);
    n++;
  }
  return n;
}

int tk_menu_find(WindowData_tag* frame, short command) {
  if (!frame) return -1;
  int first = -1;
  each_registration(frame, command, [&](MenuRegistration& r) {
    int i = (int)(&r - frame->menureg);
    if (first < 0 || i < first) first = i;
  });
  return first;
}

unsigned long long tk_label_hash(const char* label) {
  unsigned long long h = 1469598103934665603ull;  // 64-bit FNV-1a
  for (const unsigned char* p = (const unsigned char*)label; *p; p++) h = (h ^ *p) * 1099511628211ull;
  return h ? h : 1;
}

// Removes registration i of the frame's table; the index is made again
// when next asked, as the later registrations moved down.
static void frame_unregister(WindowData_tag* f, int i) {
  tk_remove_registration(f->menureg, &f->menuregcount, i);
  f->menuindexok = 0;
}

// ---------------------------------------------------------------------------
// Widget helpers

static XmString make_xms(const char* text) { return tk_xmstring(text); }

Widget CreateMenuBar(Widget parent, const char* name) {
  Widget w = XmCreateMenuBar(parent, (char*)name, nullptr, 0);
  XtManageChild(w);
  return w;
}

Widget CreateSeparator(Widget parent, const char* name) {
  Widget w = XtVaCreateManagedWidget(name, xmSeparatorWidgetClass, parent, XmNorientation,
                                     XmHORIZONTAL, NULL);
  return w;
}

static bool read_label(Widget w, char* dest, int size);

// With XT_TESTLOG naming a file, a posted pulldown appends its items as
// "menupost <window> <count> <command>,<x>,<y>,<width>,<height>,<sensitive>,<checked>..."
// (screen positions; command -1 for a cascade; checked 1 when the label
// bears the check mark), so a test can choose any item with the pointer and
// knows which ones are enabled and which checked.
static void log_items(Widget menu) {
  const char* path = getenv("XT_TESTLOG");
  if (!path || !path[0]) return;
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(menu, XmNchildren, &kids, XmNnumChildren, &n, NULL);
  std::string items;
  int count = 0;
  for (Cardinal i = 0; i < n; i++) {
    Widget k = kids[i];
    if (!XtIsManaged(k) || !XtIsWidget(k) || !XtIsRealized(k) || XmIsSeparator(k)) continue;
    long command = -1;
    if (!XmIsCascadeButton(k)) {
      XtPointer data = nullptr;
      XtVaGetValues(k, XmNuserData, &data, NULL);
      command = (long)data;
    }
    Dimension w = 0, h = 0;
    XtVaGetValues(k, XmNwidth, &w, XmNheight, &h, NULL);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(XtDisplay(k), XtWindow(k), RootWindowOfScreen(XtScreen(k)), 0, 0, &x,
                          &y, &child);
    char label[512] = "";
    bool checked = read_label(k, label, sizeof label) && label[0] == '*' && label[1] == ' ';
    char one[96];
    snprintf(one, sizeof one, " %ld,%d,%d,%d,%d,%d,%d", command, x, y, (int)w, (int)h,
             XtIsSensitive(k) ? 1 : 0, checked ? 1 : 0);
    items += one;
    count++;
  }
  FILE* f = fopen(path, "a");
  if (!f) return;
  fprintf(f, "menupost %lu %d%s\n", (unsigned long)XtWindow(menu), count, items.c_str());
  fclose(f);
}

// A pulldown logs its items once its shell is on the screen (the shell
// may hold several pulldowns: the one managed is the one posted).
static void log_posted(Widget shell, XtPointer, XEvent* ev, Boolean*) {
  if (ev->type != MapNotify) return;
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(shell, XmNchildren, &kids, XmNnumChildren, &n, NULL);
  for (Cardinal i = 0; i < n; i++)
    if (XtIsManaged(kids[i])) log_items(kids[i]);
}

namespace {

// A cascade and its pulldown, the cascade not managed yet.
Widget make_cascade(Widget parent, const char* name, const char* text, char mnemonic,
                    Widget* cascade, int position = -1) {
  Widget pulldown = XmCreatePulldownMenu(parent, (char*)name, nullptr, 0);
  if (getenv("XT_TESTLOG"))
    XtAddEventHandler(XtParent(pulldown), StructureNotifyMask, False, log_posted, nullptr);
  Arg a[4];
  Cardinal n = 0;
  XmString xs = make_xms(text);
  XtSetArg(a[n], XmNlabelString, xs), n++;
  XtSetArg(a[n], XmNsubMenuId, pulldown), n++;
  if (mnemonic) XtSetArg(a[n], XmNmnemonic, (KeySym)(unsigned char)mnemonic), n++;
  if (position >= 0) XtSetArg(a[n], XmNpositionIndex, position), n++;
  *cascade = XtCreateWidget(name, xmCascadeButtonWidgetClass, parent, a, n);
  XmStringFree(xs);
  return pulldown;
}

// What a menu item shows and does beyond its label, all given at creation:
// every value set on an item afterwards lays its pane out again.
struct ChoiceArgs {
  char mnemonic = 0;
  const char* accelerator = nullptr;  // Motif's form
  const char* acctext = nullptr;      // shown beside the label
  int position = -1;                  // -1: after the last child
  bool sensitive = true;
  bool command = false;  // the command id goes to the item's user data
  short id = 0;
};

// A push button of a menu pane, not managed yet.
Widget make_choice(Widget parent, const char* name, const char* text, const ChoiceArgs& c) {
  Arg a[8];
  Cardinal n = 0;
  XmString xs = make_xms(text);
  XmString at = c.acctext && *c.acctext ? make_xms(c.acctext) : nullptr;
  XtSetArg(a[n], XmNlabelString, xs), n++;
  if (c.mnemonic) XtSetArg(a[n], XmNmnemonic, (KeySym)(unsigned char)c.mnemonic), n++;
  if (c.accelerator && *c.accelerator) XtSetArg(a[n], XmNaccelerator, c.accelerator), n++;
  if (at) XtSetArg(a[n], XmNacceleratorText, at), n++;
  if (c.position >= 0) XtSetArg(a[n], XmNpositionIndex, c.position), n++;
  if (!c.sensitive) XtSetArg(a[n], XmNsensitive, False), n++;
  if (c.command) XtSetArg(a[n], XmNuserData, (XtPointer)(long)c.id), n++;
  Widget w = XtCreateWidget(name, xmPushButtonWidgetClass, parent, a, n);
  XmStringFree(xs);
  if (at) XmStringFree(at);
  return w;
}

}  // namespace

Widget CreateMenuCascade(Widget parent, const char* name, const char* text, char mnemonic,
                         Widget* cascade) {
  Widget c = nullptr;
  Widget pulldown = make_cascade(parent, name, text, mnemonic, &c);
  XtManageChild(c);
  if (cascade) *cascade = c;
  return pulldown;
}

Widget CreateMenuChoice(Widget parent, const char* name, const char* text, char mnemonic,
                        const char* accelerator, const char* acctext, XtCallbackProc callback,
                        XtPointer client) {
  ChoiceArgs c;
  c.mnemonic = mnemonic;
  c.accelerator = accelerator;
  c.acctext = acctext;
  Widget w = make_choice(parent, name, text, c);
  if (callback) XtAddCallback(w, XmNactivateCallback, callback, client);
  XtManageChild(w);
  return w;
}

Widget CreatePushbutton(Widget parent, const char* name, const char* text,
                        XtCallbackProc callback, XtPointer client) {
  XmString xs = make_xms(text);
  Widget w = XtVaCreateManagedWidget(name, xmPushButtonWidgetClass, parent, XmNlabelString, xs,
                                     NULL);
  XmStringFree(xs);
  if (callback) XtAddCallback(w, XmNactivateCallback, callback, client);
  return w;
}

// Reads a label as one ISO-8859-2 text; false when it has none.
static bool read_label(Widget w, char* dest, int size) {
  XmString xs = nullptr;
  XtVaGetValues(w, XmNlabelString, &xs, NULL);
  if (!xs) return false;
  std::string text = tk_xmstring_text(xs);
  XmStringFree(xs);
  snprintf(dest, size, "%s", text.c_str());
  return true;
}

static void set_mark(Widget item, const char* mark) {
  char buf[512];
  if (!item || !read_label(item, buf, sizeof buf)) return;
  if (strlen(buf) < 2) return;
  // Setting a label lays the whole pane out again: the menu refresh after
  // every window change sets marks that are mostly already there.
  if (buf[0] == mark[0] && buf[1] == mark[1]) return;
  buf[0] = mark[0];
  buf[1] = mark[1];
  XmString xs = make_xms(buf);
  XtVaSetValues(item, XmNlabelString, xs, NULL);
  XmStringFree(xs);
}

void CheckMenu(Widget item) { set_mark(item, "* "); }
void UnCheckMenu(Widget item) { set_mark(item, "  "); }

Widget CreateToggleableMenuChoice(Widget parent, const char* name, const char* text,
                                  char mnemonic, XtCallbackProc callback, XtPointer client) {
  XmString xs = make_xms(text);
  Widget w = XtVaCreateManagedWidget(name, xmToggleButtonWidgetClass, parent, XmNlabelString, xs,
                                     NULL);
  XmStringFree(xs);
  if (mnemonic) XtVaSetValues(w, XmNmnemonic, (KeySym)(unsigned char)mnemonic, NULL);
  if (callback) XtAddCallback(w, XmNvalueChangedCallback, callback, client);
  return w;
}

static void exit_cb(Widget, XtPointer, XtPointer) { exit(0); }

Widget CreateExitChoice(Widget parent) {
  return CreateMenuChoice(parent, "exit", "Exit", 'x', nullptr, nullptr, exit_cb, nullptr);
}

Widget CreateMainWindow(Widget parent, const char* name) {
  Widget w = XmCreateMainWindow(parent, (char*)name, nullptr, 0);
  XtManageChild(w);
  return w;
}

void SetMainAreas(Widget main, Widget menubar, Widget work) {
  XtVaSetValues(main, XmNmenuBar, menubar, XmNworkWindow, work, NULL);
}

Widget CreateDrawingArea(Widget parent, const char* name, int width, int height,
                         XtCallbackProc resize, XtCallbackProc input, XtCallbackProc expose,
                         XtPointer client) {
  Widget w = XtVaCreateManagedWidget(name, xmDrawingAreaWidgetClass, parent, XmNwidth, width,
                                     XmNheight, height, NULL);
  if (resize) XtAddCallback(w, XmNresizeCallback, resize, client);
  if (input) XtAddCallback(w, XmNinputCallback, input, client);
  if (expose) XtAddCallback(w, XmNexposeCallback, expose, client);
  return w;
}

Widget CreatePrompt(Widget parent, const char* name, const char* label, Widget* text) {
  Widget row = XtVaCreateManagedWidget(name, xmRowColumnWidgetClass, parent, XmNorientation,
                                       XmHORIZONTAL, NULL);
  XmString xs = make_xms(label);
  XtVaCreateManagedWidget("label", xmLabelWidgetClass, row, XmNlabelString, xs, NULL);
  XmStringFree(xs);
  Widget t = XtVaCreateManagedWidget("text", xmTextFieldWidgetClass, row, XmNeditable, True,
                                     NULL);
  if (text) *text = t;
  return row;
}

Widget CreateHSlider(Widget parent, const char* name, const char* title, int min, int max,
                     int value) {
  XmString xs = make_xms(title);
  Widget w = XtVaCreateManagedWidget(name, xmScaleWidgetClass, parent, XmNorientation,
                                     XmHORIZONTAL, XmNtitleString, xs, XmNshowValue, True,
                                     XmNminimum, min, XmNmaximum, max, XmNvalue, value, NULL);
  XmStringFree(xs);
  return w;
}

Widget CreateShell(const char* name, const char* cls) {
  return XtVaAppCreateShell(name, cls, topLevelShellWidgetClass, GlobalDisplay, XmNallowShellResize,
                            True, NULL);
}

Widget CreatePopupShell(Widget parent, const char* name) {
  return XtVaCreatePopupShell(name, overrideShellWidgetClass, parent, XmNwidth, 10, XmNheight, 10,
                              XmNallowShellResize, True, NULL);
}

void EnableMenubutton(Widget w) { XtSetSensitive(w, True); }
void DisableMenubutton(Widget w) { XtSetSensitive(w, False); }

// ---------------------------------------------------------------------------
// Building menus

namespace {

// Where the items of one build go: the frame's menu or a child's popup.
struct MenuBuild {
  WindowData_tag* frame;
  MDIChild_tag* child;  // null for the frame's menu bar
  Widget menubar;       // the top level of this build
};

const char kDup[] = "create_window: Duplicating menuIDs";
const char kAccBad[] = "CreateAppl: 'AccTable' has too many members or not closed";
const char kPopTooMany[] = "MDIChild_MakePopupMenu: Too many menus";
const char kPopAccBad[] = "MDIChild_MakePopupMenu: 'AccTable' has too many members or not closed";

ButtonClientData* command_record(WindowData_tag* frame, short command) {
  ButtonClientData* cd = CreateButtonClient();
  cd->procedure = frame->procedure;
  cd->command = command;
  return cd;
}

void release_command_record(Widget, XtPointer cd, XtPointer) {
  ReleaseButtonClient((ButtonClientData*)cd);
}

// Item `w`'s record goes back as the item is destroyed (a window's popup
// menu goes with the window, the menu bar at a language change).
void record_goes_with(Widget w, ButtonClientData* cd) {
  XtAddCallback(w, XmNdestroyCallback, release_command_record, cd);
}

// Item `w` sends `command` to the frame's procedure when chosen.
void sends_command(Widget w, WindowData_tag* frame, short command) {
  ButtonClientData* cd = command_record(frame, command);
  XtAddCallback(w, XmNactivateCallback, buttonCB, cd);
  record_goes_with(w, cd);
}

// A pull-down taller than the screen is laid out in columns, so that every
// item can be reached with the pointer (a long list of databases); one that
// fits again goes back to one column.
void fit_to_screen(Widget pulldown) {
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(pulldown, XmNchildren, &kids, XmNnumChildren, &n, NULL);
  int count = 0;
  long total = 0;
  Dimension tallest = 0;
  for (Cardinal i = 0; i < n; i++) {
    if (!XtIsManaged(kids[i])) continue;
    Dimension h = 0, bw = 0;
    XtVaGetValues(kids[i], XmNheight, &h, XmNborderWidth, &bw, NULL);
    h = (Dimension)(h + 2 * bw);
    total += h;
    tallest = std::max(tallest, h);
    count++;
  }
  Dimension mh = 0, sh = 0, spacing = 0;
  XtVaGetValues(pulldown, XmNmarginHeight, &mh, XmNshadowThickness, &sh, XmNspacing, &spacing, NULL);
  long room = (long)HeightOfScreen(XtScreen(pulldown)) - 2L * (mh + sh) - 8;
  short columns = 1;
  if (count > 0 && tallest > 0 && total + (long)count * spacing > room) {
    long per_column = std::max(1L, room / (tallest + spacing));
    columns = (short)((count + per_column - 1) / per_column);
  }
  unsigned char packing = 0;
  short now = 1;
  XtVaGetValues(pulldown, XmNpacking, &packing, XmNnumColumns, &now, NULL);
  if (columns > 1 && (packing != XmPACK_COLUMN || now != columns))
    XtVaSetValues(pulldown, XmNpacking, XmPACK_COLUMN, XmNnumColumns, columns, NULL);
  else if (columns == 1 && packing == XmPACK_COLUMN)
    XtVaSetValues(pulldown, XmNpacking, XmPACK_TIGHT, XmNnumColumns, 1, NULL);
}

// Before a pulldown of the frame is posted, its items take the states the
// refreshes left in the registrations, and it is fitted to the screen.
void posting(Widget cascade, XtPointer client, XtPointer) {
  WindowData_tag* frame = (WindowData_tag*)client;
  if (frame->menustale) tk_apply_menu_states(frame);
  Widget sub = nullptr;
  XtVaGetValues(cascade, XmNsubMenuId, &sub, NULL);
  if (sub) fit_to_screen(sub);
}

void register_item(const MenuBuild& b, Widget w, short command, int flags, bool live) {
  if (b.child) {
    if (command == -1) return;
    if (b.child->popupregcount >= TK_MAX_MENUREG) FatalErr(kPopTooMany);
    if (tk_find_registration(b.child->popupreg, b.child->popupregcount, command) >= 0) {
      char msg[96];
      snprintf(msg, sizeof msg, "MDIChild_MakePopupMenu: Duplicating menuIDs : %d", command);
      warn(msg);
    }
    MenuRegistration* r = &b.child->popupreg[b.child->popupregcount++];
    *r = MenuRegistration{};
    r->item = w;
    r->command = command;
    r->flags = flags;
    return;
  }
  MenuRegistration* r = register_menu_point(b.frame, w, command, flags);
  if (r) r->live = live;
}

// The items made for one pane, managed together once the pane is filled:
// a pane lays itself out again for every child managed on its own.
using Made = std::vector<Widget>;

void manage(const Made& made) {
  if (!made.empty()) XtManageChildren(const_cast<Widget*>(made.data()), (Cardinal)made.size());
}


// ---------------------------------------------------------------------------
// Pull-downs made when first posted. Creating the frame's hundred and more
// items was a quarter of the start, and most menus are never opened in a
// session: a pull-down's items stay data until it is posted or a caller
// needs an item's widget. Items with an accelerator (and the cascades
// holding one) are made at once, as Motif runs the accelerator of an
// existing item only.

struct Pane;

struct PaneItem {
  Pane* pane = nullptr;
  Widget widget = nullptr;  // once made
  bool separator = false;
  std::string label;  // "  text ", as the widget is to show it without its mark
  char mnemonic = 0;
  std::string acctext;
  const char* accelerator = nullptr;
  bool checked = false;
  short command = -1;
  int flags = 0;
  std::unique_ptr<Pane> sub;  // a cascade's items
};

struct Pane {
  MenuBuild b{};
  Widget pulldown = nullptr;  // null while the cascade owning it is not made
  PaneItem* owner = nullptr;  // that cascade, in the parent pane
  bool made = false;
  // In the pane's order. Once the pane is made its widgets are what counts;
  // the list keeps only the sub-panes alive.
  std::vector<std::unique_ptr<PaneItem>> items;
};

// The panes of the frame's menu bar by pull-down (the nested ones once
// made), and who owns them; both forget a pull-down when it is destroyed.
std::map<Widget, Pane*> pane_by_pulldown;
std::map<Widget, std::unique_ptr<Pane>> top_panes;

void pulldown_gone(Widget w, XtPointer, XtPointer) {
  pane_by_pulldown.erase(w);
  top_panes.erase(w);
}

void know_pulldown(Pane* p, Widget pulldown) {
  p->pulldown = pulldown;
  pane_by_pulldown[pulldown] = p;
  XtAddCallback(pulldown, XmNdestroyCallback, pulldown_gone, nullptr);
}

// The pane of a pull-down not made yet; null for any other menu.
Pane* unmade_pane(Widget menu) {
  auto it = pane_by_pulldown.find(menu);
  return it != pane_by_pulldown.end() && !it->second->made ? it->second : nullptr;
}

MenuRegistration* registration_of(WindowData_tag* frame, const PaneItem* e) {
  MenuRegistration* found = nullptr;
  each_registration(frame, e->command, [&](MenuRegistration& r) {
    if (r.unmade == e) found = &r;
  });
  return found;
}

void registered_unmade(WindowData_tag* frame, PaneItem* e) {
  MenuRegistration* r = register_menu_point(frame, nullptr, e->command, e->flags);
  if (r) r->unmade = e;
}

// Reads a pane's subs items from the table at *cursor (recursively) as
// data and registers them.
void fill_pane(Pane* p, tag_MenuStr** cursor, int subs) {
  for (int i = 0; i < subs; i++) {
    tag_MenuStr* m = *cursor;
    short flags = tk_menu_flags(m);
    if (flags == -1) return;
    char label[256], acctext[128], mnemonic;
    tk_split_menu_text(tk_menu_text(m), tk_menu_textsize(m), 1, label, sizeof label, &mnemonic,
                       acctext, sizeof acctext);
    (*cursor)++;
    auto e = std::make_unique<PaneItem>();
    e->pane = p;
    e->label = label;
    e->mnemonic = mnemonic;
    e->acctext = acctext;
    e->flags = flags;
    e->command = tk_menu_command(m);
    short n = tk_menu_subs(m);
    if (n > 0) {
      e->sub = std::make_unique<Pane>();
      e->sub->b = p->b;
      e->sub->owner = e.get();
      fill_pane(e->sub.get(), cursor, n);
    } else if (flags & MF_TK_SEPARATOR) {
      e->separator = true;
    } else {
      e->accelerator = get_menu_acc(p->b.frame, e->command);
      e->checked = flags & MF_TK_CHECKED;
      registered_unmade(p->b.frame, e.get());
    }
    p->items.push_back(std::move(e));
  }
}

bool made_early(const PaneItem& e) {
  if (e.accelerator) return true;
  if (e.sub)
    for (const auto& k : e.sub->items)
      if (made_early(*k)) return true;
  return false;
}

void make_early(Pane* p);
void pane_posting(Widget, XtPointer client, XtPointer);

// Makes item e of pane p (whose pull-down exists) at position (-1: last),
// not managed.
Widget make_pane_item(Pane* p, PaneItem& e, int position) {
  WindowData_tag* frame = p->b.frame;
  const bool grey = e.flags & (MF_TK_GRAYED | MF_TK_DISABLED);
  if (e.sub) {
    Widget cascade = nullptr;
    Widget pulldown =
        make_cascade(p->pulldown, "menupoint", e.label.c_str(), e.mnemonic, &cascade, position);
    know_pulldown(e.sub.get(), pulldown);
    XtAddCallback(cascade, XmNcascadingCallback, pane_posting, e.sub.get());
    XtAddCallback(cascade, XmNcascadingCallback, posting, (XtPointer)frame);
    if (grey) XtSetSensitive(cascade, False);
    make_early(e.sub.get());
    e.widget = cascade;
    return cascade;
  }
  if (e.separator) {
    Arg a[2];
    Cardinal n = 0;
    XtSetArg(a[n], XmNorientation, XmHORIZONTAL), n++;
    if (position >= 0) XtSetArg(a[n], XmNpositionIndex, position), n++;
    e.widget = XtCreateWidget("separator", xmSeparatorWidgetClass, p->pulldown, a, n);
    if (grey) XtSetSensitive(e.widget, False);
    return e.widget;
  }
  MenuRegistration* r = registration_of(frame, &e);
  std::string label = e.label;
  if (e.checked && label.size() >= 2) label.replace(0, 2, "* ");
  ChoiceArgs c;
  c.mnemonic = e.mnemonic;
  c.accelerator = e.accelerator;
  c.acctext = e.acctext.c_str();
  c.position = position;
  c.sensitive = !((r ? r->flags : e.flags) & (MF_TK_GRAYED | MF_TK_DISABLED));
  c.command = true;
  c.id = e.command;
  e.widget = make_choice(p->pulldown, "menupoint", label.c_str(), c);
  sends_command(e.widget, frame, e.command);
  if (r) {
    r->item = e.widget;
    r->unmade = nullptr;
    r->live = e.accelerator != nullptr;
    r->mark = e.checked ? 2 : 1;
  }
  return e.widget;
}

// Makes the items that cannot wait for the pane's posting.
void make_early(Pane* p) {
  Made fresh;
  for (auto& e : p->items)
    if (!e->widget && made_early(*e)) fresh.push_back(make_pane_item(p, *e, -1));
  manage(fresh);
}

// Makes the rest of pane p's items (and first the panes holding it).
void make_pane(Pane* p) {
  if (p->made) return;
  if (!p->pulldown) make_pane(p->owner->pane);
  p->made = true;
  Made fresh;
  for (size_t i = 0; i < p->items.size(); i++)
    if (!p->items[i]->widget) fresh.push_back(make_pane_item(p, *p->items[i], (int)i));
  manage(fresh);
}

void make_tree(Pane* p) {
  make_pane(p);
  for (auto& e : p->items)
    if (e->sub) make_tree(e->sub.get());
}

void pane_posting(Widget, XtPointer client, XtPointer) { make_pane((Pane*)client); }

// Drops widget w from the data of the unmade pane it is in.
void forget_made(Widget w) {
  Pane* p = unmade_pane(XtParent(w));
  if (!p) return;
  for (size_t i = 0; i < p->items.size(); i++)
    if (p->items[i]->widget == w) {
      p->items.erase(p->items.begin() + (long)i);
      return;
    }
}

// A pull-down of the menu bar whose items are made when it is posted.
Widget lazy_cascade(const MenuBuild& b, Widget bar, const char* label, char mnemonic,
                    tag_MenuStr** cursor, int subs, Widget* cascade) {
  Widget pulldown = make_cascade(bar, "menupoint", label, mnemonic, cascade);
  auto pane = std::make_unique<Pane>();
  Pane* p = pane.get();
  p->b = b;
  know_pulldown(p, pulldown);
  top_panes[pulldown] = std::move(pane);
  fill_pane(p, cursor, subs);
  XtAddCallback(*cascade, XmNcascadingCallback, pane_posting, p);
  XtAddCallback(*cascade, XmNcascadingCallback, posting, (XtPointer)b.frame);
  make_early(p);
  return pulldown;
}

// Makes the item at *cursor (with its sub-items) in parent, unmanaged, and
// adds it to `made`; 0 at the table's end.
int build_choice(const MenuBuild& b, Widget parent, tag_MenuStr** cursor, Made* made) {
  tag_MenuStr* m = *cursor;
  short flags = tk_menu_flags(m);
  if (flags == -1) return 0;
  char label[256], acctext[128], mnemonic;
  tk_split_menu_text(tk_menu_text(m), tk_menu_textsize(m), 1, label, sizeof label, &mnemonic,
                     acctext, sizeof acctext);
  short command = tk_menu_command(m);
  short subs = tk_menu_subs(m);
  Widget item = nullptr;
  (*cursor)++;
  if (subs <= 0) {
    Widget into = parent;
    Widget own_cascade = nullptr;
    if (!b.child && parent == b.menubar) {
      into = make_cascade(parent, "menupoint", label, 0, &own_cascade);
      XtAddCallback(own_cascade, XmNcascadingCallback, posting, (XtPointer)b.frame);
    }
    if (flags & MF_TK_SEPARATOR) {
      item = XtVaCreateWidget("separator", xmSeparatorWidgetClass, into, XmNorientation,
                              XmHORIZONTAL, NULL);
      if (flags & (MF_TK_GRAYED | MF_TK_DISABLED)) XtSetSensitive(item, False);
    } else {
      ChoiceArgs c;
      c.mnemonic = mnemonic;
      c.accelerator = b.child ? tk_acc_for_command(b.frame->acctable, command, kPopAccBad)
                              : get_menu_acc(b.frame, command);
      c.acctext = acctext;
      c.sensitive = !(flags & (MF_TK_GRAYED | MF_TK_DISABLED));
      c.command = true;
      c.id = command;
      item = make_choice(into, "menupoint", label, c);
      sends_command(item, b.frame, command);
      register_item(b, item, command, flags, c.accelerator != nullptr);
      if (flags & MF_TK_CHECKED) CheckMenu(item);
    }
    if (own_cascade) {
      XtManageChild(item);
      made->push_back(own_cascade);
    } else {
      made->push_back(item);
    }
  } else if (!b.child && parent == b.menubar) {
    Widget cascade = nullptr;
    lazy_cascade(b, parent, label, mnemonic, cursor, subs, &cascade);
    if (flags & (MF_TK_GRAYED | MF_TK_DISABLED)) XtSetSensitive(cascade, False);
    made->push_back(cascade);
  } else {
    Widget cascade = nullptr;
    Widget pulldown = make_cascade(parent, "menupoint", label, mnemonic, &cascade);
    if (!b.child) XtAddCallback(cascade, XmNcascadingCallback, posting, (XtPointer)b.frame);
    Made kids;
    for (int i = 0; i < subs; i++)
      if (!build_choice(b, pulldown, cursor, &kids)) break;
    manage(kids);
    if (flags & (MF_TK_GRAYED | MF_TK_DISABLED)) XtSetSensitive(cascade, False);
    made->push_back(cascade);
  }
  return 1;
}

// Builds the items of table into parent and manages them.
void build_items(const MenuBuild& b, Widget parent, tag_MenuStr* table) {
  Made made;
  tag_MenuStr* cursor = table;
  while (cursor && build_choice(b, parent, &cursor, &made)) {
  }
  manage(made);
}

// The managed-or-not children of a menu, in order.
int menu_children(Widget menu, WidgetList* list) {
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(menu, XmNchildren, &kids, XmNnumChildren, &n, NULL);
  *list = kids;
  return (int)n;
}

// A menu a path names: a made one, or the data of one never posted.
struct MenuAt {
  Widget menu = nullptr;  // the made pull-down or the menu bar
  Pane* pane = nullptr;   // the pane not made yet
  bool found() const { return menu || pane; }
};

// The pull-down (or the menu bar) a path of indices names, through the data
// of the panes not made yet; nothing found when no menu is there.
MenuAt find_menu(int* path) {
  if (!FirstWin || !FirstWin->w[FW_MENUBAR]) return {};
  Widget menu = FirstWin->w[FW_MENUBAR];
  Pane* pane = nullptr;
  for (int i = 0; path && path[i] != -1; i++) {
    if (!pane) pane = unmade_pane(menu);
    if (pane) {
      if (path[i] < 0 || path[i] >= (int)pane->items.size()) return {};
      PaneItem* e = pane->items[path[i]].get();
      if (!e->sub) return {};
      pane = e->sub.get();
      if (pane->made) {
        menu = pane->pulldown;
        pane = nullptr;
      }
      continue;
    }
    WidgetList kids;
    int n = menu_children(menu, &kids);
    if (path[i] < 0 || path[i] >= n) return {};
    Widget item = kids[path[i]];
    if (!XmIsCascadeButton(item)) return {};
    Widget sub = nullptr;
    XtVaGetValues(item, XmNsubMenuId, &sub, NULL);
    if (!sub) return {};
    menu = sub;
  }
  if (!pane) pane = unmade_pane(menu);
  return pane ? MenuAt{nullptr, pane} : MenuAt{menu, nullptr};
}

// The pull-down (or the menu bar) a path names, made; null when none.
Widget menu_from_path(int* path) {
  MenuAt at = find_menu(path);
  if (!at.pane) return at.menu;
  make_pane(at.pane);
  return at.pane->pulldown;
}

// How many items a menu has.
int menu_size(const MenuAt& at) {
  if (at.pane) return (int)at.pane->items.size();
  WidgetList kids;
  return menu_children(at.menu, &kids);
}

// Adds one run-time item to menu at position (-1: default place).
int add_runtime_item(MenuAt at, int position, const char* text, int flags, int command,
                     bool registerflags) {
  char label[256], acctext[128], mnemonic;
  char conv[256];
  tk_split_menu_text(text, 200, 0, label, sizeof label, &mnemonic, acctext, sizeof acctext);
  // The split left "  text "; convert the text part for the display.
  snprintf(conv, sizeof conv, "%s", label);
  tk_services->menu_text_convert(conv, (int)sizeof conv);
  const char* accelerator = get_menu_acc(FirstWin, (short)command);
  int regflags = registerflags ? flags : (flags & ~MF_TK_BYPOSITION);
  Pane* lazy = at.pane;
  if (lazy && accelerator) {
    make_pane(lazy);
    at.menu = lazy->pulldown;
    lazy = nullptr;
  }
  if (lazy) {
    // Added to a pane never posted: data like the rest of it.
    auto e = std::make_unique<PaneItem>();
    e->pane = lazy;
    e->separator = flags & MF_TK_SEPARATOR;
    e->label = conv;
    e->mnemonic = mnemonic;
    e->acctext = acctext;
    e->command = (short)command;
    e->flags = e->separator ? 0 : regflags;
    e->checked = flags & MF_TK_CHECKED;
    if (!e->separator) registered_unmade(FirstWin, e.get());
    auto& items = lazy->items;
    items.insert(position >= 0 && position < (int)items.size() ? items.begin() + position
                                                                : items.end(),
                 std::move(e));
    return 1;
  }
  Widget menu = at.menu;
  Widget w;
  if (flags & MF_TK_SEPARATOR) {
    w = XtVaCreateWidget("separator", xmSeparatorWidgetClass, menu, XmNorientation, XmHORIZONTAL,
                         NULL);
    if (position >= 0) XtVaSetValues(w, XmNpositionIndex, position, NULL);
    XtManageChild(w);
    return 1;
  }
  ChoiceArgs c;
  c.mnemonic = mnemonic;
  c.accelerator = accelerator;
  c.acctext = acctext;
  c.position = position;
  c.command = true;
  c.id = (short)command;
  c.sensitive = !(flags & (MF_TK_GRAYED | MF_TK_DISABLED));
  w = make_choice(menu, "menupoint", conv, c);
  sends_command(w, FirstWin, (short)command);
  XtManageChild(w);
  if (flags & MF_TK_CHECKED) CheckMenu(w);
  MenuRegistration* r = register_menu_point(FirstWin, w, (short)command, regflags);
  if (r) r->live = c.accelerator != nullptr;
  return 1;
}

int add_runtime_cascade(Widget menu, int position, const char* text, tag_MenuStr* table) {
  char label[256], acctext[128], mnemonic;
  tk_split_menu_text(text, 200, 0, label, sizeof label, &mnemonic, acctext, sizeof acctext);
  tk_services->menu_text_convert(label, (int)sizeof label);
  Widget c = nullptr;
  Widget pulldown = make_cascade(menu, "menupoint", label, mnemonic, &c);
  if (position >= 0) XtVaSetValues(c, XmNpositionIndex, position, NULL);
  XtAddCallback(c, XmNcascadingCallback, posting, (XtPointer)FirstWin);
  XtManageChild(c);
  build_items(MenuBuild{FirstWin, nullptr, FirstWin->w[FW_MENUBAR]}, pulldown, table);
  return 1;
}

void unregister_tree(Widget menu) {
  WidgetList kids;
  int n = menu_children(menu, &kids);
  for (int i = 0; i < n; i++) {
    Widget w = kids[i];
    if (XmIsCascadeButton(w)) {
      Widget sub = nullptr;
      XtVaGetValues(w, XmNsubMenuId, &sub, NULL);
      if (sub) unregister_tree(sub);
    } else if (XmIsPushButton(w)) {
      XtPointer ud = nullptr;
      XtVaGetValues(w, XmNuserData, &ud, NULL);
      short command = (short)(long)ud;
      if (command == -1) continue;
      int i2 = tk_menu_find(FirstWin, command);
      if (i2 < 0) FatalErr("menuID not found in registration");
      frame_unregister(FirstWin, i2);
    }
  }
}

// Menu-bar focus events tell whether a pull-down holds the pointer grab.
void menubar_focus(Widget, XtPointer client, XEvent* ev, Boolean*) {
  WindowData_tag* frame = (WindowData_tag*)client;
  if (ev->type == FocusIn && ev->xfocus.mode == NotifyGrab && ev->xfocus.detail == NotifyAncestor)
    frame->menuposted = 1;
  else if (ev->type == FocusOut && ev->xfocus.mode == NotifyUngrab &&
           ev->xfocus.detail == NotifyAncestor)
    frame->menuposted = 0;
}

}  // namespace

const char* get_menu_acc(WindowData_tag* frame, short command) {
  if (!frame) return nullptr;
  return tk_acc_for_command(frame->acctable, command, kAccBad);
}

MenuRegistration* register_menu_point(WindowData_tag* frame, Widget w, short command, int flags) {
  if (command == -1) return nullptr;
  if (frame->menuregcount >= frame->menuregcap) {
    int cap = frame->menuregcap ? 2 * frame->menuregcap : 2 * TK_MAX_MENUREG;
    frame->menureg = (MenuRegistration*)XtRealloc((char*)frame->menureg,
                                                  (Cardinal)(cap * sizeof(MenuRegistration)));
    frame->menuregcap = cap;
  }
  if (tk_menu_find(frame, command) >= 0) report_duplicate(command, kDup);
  MenuRegistration* r = &frame->menureg[frame->menuregcount++];
  *r = MenuRegistration{};
  r->item = w;
  r->command = command;
  r->flags = flags;
  r->live = 1;
  if (frame->menuindexok && index_has_room(frame, frame->menuregcount))
    index_put(frame, frame->menuregcount - 1);
  else
    frame->menuindexok = 0;
  return r;
}

ToolRegistration* register_toolbutton(WindowData_tag* frame, Widget w, short command) {
  if (command < 1) return nullptr;
  if (frame->toolregcount >= TK_MAX_TOOLREG) FatalErr("register_toolbutton: Too many toolbuttons");
  ToolRegistration* r = &frame->toolreg[frame->toolregcount++];
  r->button = w;
  r->command = command;
  r->tip[0] = 0;
  return r;
}

Widget make_menu(WindowData_tag* frame, tag_MenuStr* table) {
  Widget bar = CreateMenuBar(frame->w[FW_MAIN], "menubar");
  frame->w[FW_MENUBAR] = bar;
  build_items(MenuBuild{frame, nullptr, bar}, bar, table);
  XtAddEventHandler(bar, FocusChangeMask, False, menubar_focus, (XtPointer)frame);
  return bar;
}

int create_menu_choice(WindowData_tag* frame, Widget parent, tag_MenuStr** cursor) {
  std::vector<Widget> made;
  int more = build_choice(MenuBuild{frame, nullptr, frame->w[FW_MENUBAR]}, parent, cursor, &made);
  manage(made);
  return more;
}

Widget tk_menu_item_widget(WindowData_tag* frame, int i) {
  if (!frame || i < 0 || i >= frame->menuregcount) return nullptr;
  const MenuRegistration& r = frame->menureg[i];
  if (!r.item && r.unmade) make_pane(((PaneItem*)r.unmade)->pane);
  return frame->menureg[i].item;
}

bool tk_menu_label_unmade(WindowData_tag* frame, int i, const char* label) {
  if (!frame || i < 0 || i >= frame->menuregcount) return false;
  const MenuRegistration& r = frame->menureg[i];
  if (r.item || !r.unmade) return false;
  PaneItem* e = (PaneItem*)r.unmade;
  e->label = label;
  e->checked = r.flags & MF_TK_CHECKED;
  return true;
}

void tk_build_popup(MDIChild_tag* child, Widget menu, tag_MenuStr* table) {
  build_items(MenuBuild{child->frame, child, menu}, menu, table);
}

// ---------------------------------------------------------------------------
// Operations by command id

int MyCheckMenuItem(int command, int flags) {
  if (!FirstWin) return 0;
  const bool on = flags & MF_TK_CHECKED;
  const unsigned char mark = on ? 2 : 1;
  int found = each_registration(FirstWin, (short)command, [&](MenuRegistration& r) {
    // Reading a label back costs as much as setting it: a mark known to be
    // there already is left alone.
    if (!r.item) {
      if (r.unmade) ((PaneItem*)r.unmade)->checked = on;
    } else if (r.mark != mark) {
      if (on)
        CheckMenu(r.item);
      else
        UnCheckMenu(r.item);
      r.mark = mark;
      r.labelhash = 0;
    }
    if (on)
      r.flags |= MF_TK_CHECKED;
    else
      r.flags &= ~MF_TK_CHECKED;
  });
  return found > 0;
}

// Depth of the open MenuStateBatch scopes: within them only the
// registrations change, so that an item greyed and enabled again within one
// refresh costs its widget nothing.
static int batch_depth = 0;

// Sensitivity is a widget's costliest change here: Motif lays its label out
// again for each. An item whose widget lags is brought up to date before
// its menu is posted (posting) or, when a menu is up, at once.
static void apply_item(WindowData_tag* frame, const MenuRegistration& r) {
  if (!r.item) return;  // made with the state its registration has then
  if (r.live || frame->menuposted)
    XtSetSensitive(r.item, (r.flags & (MF_TK_GRAYED | MF_TK_DISABLED)) ? False : True);
  else if (XtIsSensitive(r.item) != !(r.flags & (MF_TK_GRAYED | MF_TK_DISABLED)))
    frame->menustale = 1;
}

int MyEnableMenuItem(int command, int flags) {
  if (!FirstWin) return 0;
  int grey = flags & (MF_TK_GRAYED | MF_TK_DISABLED);
  int found = each_registration(FirstWin, (short)command, [&](MenuRegistration& r) {
    if (grey)
      r.flags |= grey;
    else
      r.flags &= ~(MF_TK_GRAYED | MF_TK_DISABLED);
    if (batch_depth == 0) apply_item(FirstWin, r);
  });
  if (!found) return 0;
  if (batch_depth > 0) return 1;
  for (int t = 0; t < FirstWin->toolregcount; t++)
    if (FirstWin->toolreg[t].command == command)
      XtSetSensitive(FirstWin->toolreg[t].button, grey ? False : True);
  return 1;
}

MenuStateBatch::MenuStateBatch() { batch_depth++; }

MenuStateBatch::~MenuStateBatch() {
  if (--batch_depth > 0 || !FirstWin) return;
  for (int i = 0; i < FirstWin->menuregcount; i++) apply_item(FirstWin, FirstWin->menureg[i]);
  tk_sync_tool_states(FirstWin);
}

void tk_apply_menu_states(WindowData_tag* frame) {
  if (!frame) return;
  for (int i = 0; i < frame->menuregcount; i++) {
    const MenuRegistration& r = frame->menureg[i];
    if (!r.item) continue;
    XtSetSensitive(r.item, (r.flags & (MF_TK_GRAYED | MF_TK_DISABLED)) ? False : True);
  }
  frame->menustale = 0;
}

int MyGetMenuState(int command) {
  if (!FirstWin) return 0;
  int i = tk_menu_find(FirstWin, (short)command);
  return i < 0 ? 0 : FirstWin->menureg[i].flags;
}

int GetMenuString(int command, char* dest, int size) {
  if (!FirstWin || !dest || size <= 0) return 0;
  int i = tk_menu_find(FirstWin, (short)command);
  if (i < 0) return 0;
  char buf[512];
  const MenuRegistration& r = FirstWin->menureg[i];
  if (!r.item && r.unmade)
    snprintf(buf, sizeof buf, "%s", ((PaneItem*)r.unmade)->label.c_str());
  else if (!read_label(r.item, buf, sizeof buf))
    return 0;
  const char* text = strlen(buf) >= 2 ? buf + 2 : buf;
  snprintf(dest, size, "%s", text);
  ReConvStr(dest);
  return 1;
}

int Append_Menu(int* path, const char* text, int flags, int command) {
  MenuAt at = find_menu(path);
  if (!at.found()) return 0;
  return add_runtime_item(at, -1, text, flags, command, true);
}

int MyInsertMenu(int* path, int position, const char* text, int flags, int command) {
  if (!FirstWin) return 0;
  if (flags & MF_TK_BYPOSITION) {
    MenuAt at = find_menu(path);
    if (!at.found()) return 0;
    if (position > menu_size(at)) return 0;
    return add_runtime_item(at, position < 0 ? -1 : position, text, flags, command, false);
  }
  int i = tk_menu_find(FirstWin, (short)position);
  if (i < 0) return 0;
  if (PaneItem* e = (PaneItem*)(FirstWin->menureg[i].item ? nullptr : FirstWin->menureg[i].unmade)) {
    auto& items = e->pane->items;
    int index = 0;
    while (items[index].get() != e) index++;
    return add_runtime_item(MenuAt{nullptr, e->pane}, index, text, flags, command, true);
  }
  Widget item = FirstWin->menureg[i].item;
  if (Pane* p = unmade_pane(XtParent(item))) {
    // Made early in a pane not made yet: its place is in the pane's data.
    int index = 0;
    while (p->items[index]->widget != item) index++;
    return add_runtime_item(MenuAt{nullptr, p}, index, text, flags, command, true);
  }
  short index = 0;
  XtVaGetValues(item, XmNpositionIndex, &index, NULL);
  return add_runtime_item(MenuAt{XtParent(item), nullptr}, index, text, flags, command, true);
}

int InsertMenu(int* path, int position, const char* text, int flags, int command) {
  return MyInsertMenu(path, position, text, flags, command);
}

int MyDeleteMenu(int*, int command) {
  if (!FirstWin) return 0;
  int i = tk_menu_find(FirstWin, (short)command);
  if (i < 0) return 0;
  Widget item = FirstWin->menureg[i].item;
  if (!item) {
    PaneItem* e = (PaneItem*)FirstWin->menureg[i].unmade;
    frame_unregister(FirstWin, i);
    if (!e) return 1;
    auto& items = e->pane->items;
    for (size_t k = 0; k < items.size(); k++)
      if (items[k].get() == e) {
        items.erase(items.begin() + (long)k);
        break;
      }
    return 1;
  }
  forget_made(item);
  frame_unregister(FirstWin, i);
  XtDestroyWidget(item);
  return 1;
}

int AppendSubMenu(int* path, const char* text, tag_MenuStr* table) {
  Widget menu = menu_from_path(path);
  if (!menu) return 0;
  return add_runtime_cascade(menu, -1, text, table);
}

int InsertSubMenu(int position, int* path, const char* text, tag_MenuStr* table) {
  Widget menu = menu_from_path(path);
  if (!menu) return 0;
  WidgetList kids;
  int n = menu_children(menu, &kids);
  if (position > n) return 0;
  return add_runtime_cascade(menu, position < 0 ? -1 : position, text, table);
}

int DeleteSubMenu(int* path, int index) {
  Widget menu = menu_from_path(path);
  if (!menu) return 0;
  WidgetList kids;
  int n = menu_children(menu, &kids);
  if (index < 0 || index >= n || !XmIsCascadeButton(kids[index])) return 0;
  Widget cascade = kids[index];
  Widget sub = nullptr;
  XtVaGetValues(cascade, XmNsubMenuId, &sub, NULL);
  if (sub) {
    auto it = pane_by_pulldown.find(sub);
    if (it != pane_by_pulldown.end()) make_tree(it->second);
    unregister_tree(sub);
  }
  XtDestroyWidget(cascade);
  if (sub) XtDestroyWidget(sub);
  return 1;
}

// Takes its keys (the bar's own key F10, the bar's letters, the items'
// accelerators) from a menu tree that is about to go. Motif lets go of a
// key's grab on the shell when the widget holding it is destroyed, and a
// destruction waits for the end of the event being handled: by then a new
// bar has grabbed the same keys, and the old bar's going would take them
// from it.
static void drop_keys(Widget menu) {
  unsigned char type = 0;
  XtVaGetValues(menu, XmNrowColumnType, &type, NULL);
  if (type == XmMENU_BAR) XtVaSetValues(menu, XmNmenuAccelerator, "", NULL);
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(menu, XmNchildren, &kids, XmNnumChildren, &n, NULL);
  std::vector<Widget> all(kids, kids + n);
  for (Widget k : all) {
    if (!XmIsLabel(k)) continue;
    KeySym mn = NoSymbol;
    char* acc = nullptr;
    XtVaGetValues(k, XmNmnemonic, &mn, XmNaccelerator, &acc, NULL);
    if (mn != NoSymbol) XtVaSetValues(k, XmNmnemonic, NoSymbol, NULL);
    if (acc && *acc) XtVaSetValues(k, XmNaccelerator, NULL, NULL);
    if (XmIsCascadeButton(k)) {
      Widget sub = nullptr;
      XtVaGetValues(k, XmNsubMenuId, &sub, NULL);
      if (sub) drop_keys(sub);
    }
  }
}

void MyCreateMenu(tag_MenuStr* table) {
  if (!table || !FirstWin) return;
  Widget old = FirstWin->w[FW_MENUBAR];
  if (old) drop_keys(old);
  FirstWin->menuregcount = 0;
  FirstWin->menuindexok = 0;
  Widget bar = make_menu(FirstWin, table);
  XtVaSetValues(FirstWin->w[FW_MAIN], XmNmenuBar, bar, NULL);
  if (old) XtDestroyWidget(old);
  tk_sync_tool_states(FirstWin);
}

// ---------------------------------------------------------------------------
// Toolbar and tool tips

namespace {

const int kTipDelay = 1000;
const int kTipQuick = 500;

ToolRegistration* tool_of(WindowData_tag* frame, Widget w) {
  for (int i = 0; i < frame->toolregcount; i++)
    if (frame->toolreg[i].button == w) return &frame->toolreg[i];
  return nullptr;
}

void show_tip(WindowData_tag* frame, Widget button) {
  ToolRegistration* r = tool_of(frame, button);
  if (!r || !frame->tipshell) return;
  // A greyed button gets no crossing events, so its tip would never go.
  if (!XtIsSensitive(button)) return;
  XmString xs = make_xms(r->tip);
  XtVaSetValues(frame->tiplabel, XmNlabelString, xs, NULL);
  XmStringFree(xs);
  Position rx = 0, ry = 0;
  Dimension bw = 0, bh = 0, lw = 0;
  XtVaGetValues(button, XmNwidth, &bw, XmNheight, &bh, NULL);
  XtTranslateCoords(button, 0, 0, &rx, &ry);
  XtVaGetValues(frame->tiplabel, XmNwidth, &lw, NULL);
  int x = rx + bw / 2 - lw / 2;
  if (x < 0) x = 0;
  XtVaSetValues(frame->tipshell, XmNx, x, XmNy, ry + bh + 6, NULL);
  XtPopup(frame->tipshell, XtGrabNone);
  frame->tipshown = 1;
}

void tip_timer(XtPointer client, XtIntervalId*) {
  WindowData_tag* frame = (WindowData_tag*)client;
  frame->tippending = 0;
  frame->tiptimer = 0;
  if (frame->tipbutton) show_tip(frame, frame->tipbutton);
}

void tool_crossing(Widget w, XtPointer client, XEvent* ev, Boolean*) {
  WindowData_tag* frame = (WindowData_tag*)client;
  XCrossingEvent* ce = &ev->xcrossing;
  if (ev->type != ButtonPress) {
    if (ce->mode != NotifyNormal) return;
    if (ce->detail != NotifyAncestor && ce->detail != NotifyInferior &&
        ce->detail != NotifyNonlinear)
      return;
  }
  if (ev->type == EnterNotify) {
    frame->tipbutton = w;
    if (ce->time - frame->tiphiddenat < (Time)kTipQuick && frame->tiphiddenat != 0) {
      show_tip(frame, w);
    } else {
      if (frame->tippending && frame->tiptimer) XtRemoveTimeOut(frame->tiptimer);
      frame->tiptimer = XtAppAddTimeOut(GlobalAppContext, kTipDelay, tip_timer, frame);
      frame->tippending = 1;
    }
  } else if (ev->type == LeaveNotify || ev->type == ButtonPress) {
    // A press hides the tip too: the command may grey the button, and a
    // greyed button hears no leaving.
    if (frame->tippending && frame->tiptimer) XtRemoveTimeOut(frame->tiptimer);
    frame->tippending = 0;
    frame->tiptimer = 0;
    if (frame->tipshown) {
      XtPopdown(frame->tipshell);
      frame->tipshown = 0;
      frame->tiphiddenat = ev->type == ButtonPress ? ev->xbutton.time : ce->time;
    }
    frame->tipbutton = nullptr;
  }
}

// What a toolbar shows, entry by entry (the tips in the language of the
// moment).
struct ToolLook {
  std::string picture, label, tip;
  short command;
  int kind;
  bool operator==(const ToolLook& o) const {
    return picture == o.picture && label == o.label && tip == o.tip && command == o.command &&
           kind == o.kind;
  }
};

std::vector<ToolLook> tool_looks(const tag_ToolBarStr* table) {
  std::vector<ToolLook> v;
  for (const tag_ToolBarStr* e = table; e && e->kind != -1; e++) {
    ToolLook l{"", "", "", e->command, e->kind};
    if (e->picture) l.picture = std::string(tk_srcdir()) + e->picture;
    if (e->text && *e->text) {
      l.label = dlg_shown_text(e->text, 159);
      l.tip = dlg_shown_text(e->text, 50);
    }
    v.push_back(l);
  }
  return v;
}

// The main frame's toolbar and what it was built to show: a reload that
// would show the same keeps its buttons (building them reads every picture
// file; the start's options load asks for the toolbar the frame has).
Widget looks_built_for = nullptr;
std::vector<ToolLook> looks_built;

}  // namespace

Widget make_toolbar(WindowData_tag* frame, tag_ToolBarStr* table) {
  Widget tb = XtVaCreateWidget("toolbar", xmRowColumnWidgetClass, frame->w[FW_MAIN], XmNorientation,
                               XmHORIZONTAL, XmNmarginWidth, 0, XmNmarginHeight, 0, XmNpacking,
                               XmPACK_TIGHT, XmNspacing, 0, XmNtraversalOn, False, NULL);
  frame->w[FW_TOOLBAR] = tb;
  frame->tipshell = XtVaCreatePopupShell("helpshell", overrideShellWidgetClass, frame->w[FW_SHELL],
                                         XmNwidth, 10, XmNheight, 10, XmNallowShellResize, True,
                                         NULL);
  Widget tf = XtVaCreateManagedWidget("helpframe", xmFrameWidgetClass, frame->tipshell,
                                      XmNshadowType, XmSHADOW_OUT, NULL);
  frame->tiplabel = XtVaCreateManagedWidget("helplabel", xmLabelWidgetClass, tf, NULL);
  XtRealizeWidget(frame->tipshell);
  frame->tipshown = 0;
  frame->tippending = 0;
  frame->tiptimer = 0;
  frame->tipbutton = nullptr;
  for (tag_ToolBarStr* e = table; e && e->kind != -1; e++) {
    if (e->kind == -2) {
      XmString xs = make_xms("");
      XtVaCreateManagedWidget("toolpauselabel", xmLabelWidgetClass, tb, XmNlabelString, xs,
                              XmNwidth, 20, XmNrecomputeSize, False, NULL);
      XmStringFree(xs);
      continue;
    }
    Widget button = nullptr;
    ButtonClientData* cd = command_record(frame, e->command);
    if (e->picture && *e->picture) {
      char path[4096];
      snprintf(path, sizeof path, "%s%s", tk_srcdir(), e->picture);
      if (access(path, R_OK) == 0) button = CreatePixmapPushbuttonFromFileBmp(tb, "toolbutton", path, buttonCB, cd);
    }
    // Tips are Hungarian user texts like the dialogs' and speak the language.
    if (!button && e->text && *e->text) {
      std::string label = dlg_shown_text(e->text, 159);
      button = CreatePushbutton(tb, "toolbutton", label.c_str(), buttonCB, cd);
    }
    if (!button) {
      ReleaseButtonClient(cd);
      continue;
    }
    record_goes_with(button, cd);
    XtVaSetValues(button, XmNmarginWidth, 0, XmNmarginHeight, 0, NULL);
    ToolRegistration* r = register_toolbutton(frame, button, e->command);
    if (r && e->text && *e->text) {
      snprintf(r->tip, 51, "%s", dlg_shown_text(e->text, 50).c_str());
      XtAddEventHandler(button, EnterWindowMask | LeaveWindowMask | ButtonPressMask, False,
                        tool_crossing, frame);
    }
  }
  KbdPopupMenu(tb);
  tk_sync_tool_states(frame);
  XtManageChild(tb);
  if (frame == FirstWin) {
    looks_built_for = tb;
    looks_built = tool_looks(table);
  }
  return tb;
}

// A button greys as its menu item does; a toolbar or menu built anew starts
// from the item's state, not from every button enabled.
void tk_sync_tool_states(WindowData_tag* frame) {
  if (!frame) return;
  for (int t = 0; t < frame->toolregcount; t++) {
    ToolRegistration& r = frame->toolreg[t];
    int i = tk_menu_find(frame, r.command);
    if (i < 0) continue;
    bool grey = frame->menureg[i].flags & (MF_TK_GRAYED | MF_TK_DISABLED);
    XtSetSensitive(r.button, grey ? False : True);
  }
}

void ReLoadToolBar(tag_ToolBarStr* table) {
  if (!FirstWin) return;
  Widget old = FirstWin->w[FW_TOOLBAR];
  if (old && old == looks_built_for && tool_looks(table) == looks_built) {
    tk_sync_tool_states(FirstWin);
    return;
  }
  bool hidden = old && !XtIsManaged(old);
  if (FirstWin->tippending && FirstWin->tiptimer) XtRemoveTimeOut(FirstWin->tiptimer);
  if (FirstWin->tipshell) XtDestroyWidget(FirstWin->tipshell);
  FirstWin->tipshell = nullptr;
  FirstWin->toolregcount = 0;
  Widget tb = make_toolbar(FirstWin, table);
  XtVaSetValues(FirstWin->w[FW_MAIN], XmNcommandWindow, tb, NULL);
  if (old) XtDestroyWidget(old);
  if (hidden) XtUnmanageChild(tb);
}

void ShowToolBar(tag_ToolBarStr* table) {
  if (!FirstWin) return;
  if (FirstWin->w[FW_TOOLBAR]) XtManageChild(FirstWin->w[FW_TOOLBAR]);
  ReLoadToolBar(table);
}

void HideToolBar() {
  if (FirstWin && FirstWin->w[FW_TOOLBAR]) XtUnmanageChild(FirstWin->w[FW_TOOLBAR]);
}

void RefreshToolBar() { szinkron(100); }
