// Windowing toolkit: CWI-2 <-> ISO-8859-2 conversion of texts handed to and
// read from widgets, key-event mapping and the keyboard-layout popup.
// Relies on Xlib keysyms and Motif menus (toolkit/menu.h for the helpers).
#include "toolkit/conv.h"

#include <Xm/Xm.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>
#include <X11/keysym.h>

#include <cstring>
#include <iconv.h>
#include <string>

#include "toolkit/menu.h"
#include "toolkit/xmtext.h"

int GlobalKeyboard = 0;

namespace {

struct ByteMap {
  unsigned char from, to;
};

// Display forms of CWI-2 bytes; everything else passes unchanged.
const ByteMap kConv[] = {
    {0x0D, 0x20}, {0x15, 0xA7}, {0x81, 0xFC}, {0x82, 0xE9}, {0x84, 0xE4}, {0x8D, 0xCD},
    {0x8E, 0xC4}, {0x8F, 0xC1}, {0x90, 0xC9}, {0x93, 0xF5}, {0x94, 0xF6}, {0x95, 0xD3},
    {0x96, 0xFB}, {0x97, 0xDA}, {0x98, 0xDB}, {0x99, 0xD6}, {0x9A, 0xDC}, {0xA0, 0xE1},
    {0xA1, 0xED}, {0xA2, 0xF3}, {0xA3, 0xFA}, {0xA7, 0xD5}, {0xAE, 0xBB}, {0xAF, 0xAB},
    {0xC4, 0x2D}, {0xE1, 0xDF},
};

const ByteMap kReConv[] = {
    {0xC1, 0x8F}, {0xC4, 0x8E}, {0xC9, 0x90}, {0xCD, 0x8D}, {0xD3, 0x95}, {0xD5, 0xA7},
    {0xFB, 0x96}, {0xD6, 0x99}, {0xDA, 0x97}, {0xDB, 0x98}, {0xDC, 0x9A}, {0xDF, 0xE1},
    {0xE1, 0xA0}, {0xE4, 0x84}, {0xE9, 0x82}, {0xED, 0xA1}, {0xF3, 0xA2}, {0xF5, 0x93},
    {0xF6, 0x94}, {0xFA, 0xA3}, {0xFC, 0x81},
};

struct Table {
  unsigned char map[256];
  Table(const ByteMap* m, int n) {
    for (int i = 0; i < 256; i++) map[i] = (unsigned char)i;
    for (int i = 0; i < n; i++) map[m[i].from] = m[i].to;
  }
};

const Table& conv_table() {
  static const Table t(kConv, sizeof kConv / sizeof kConv[0]);
  return t;
}
const Table& reconv_table() {
  static const Table t(kReConv, sizeof kReConv / sizeof kReConv[0]);
  return t;
}

// The Hungarian layout over a US key map, ISO-8859-2 results.
const ByteMap kHuLayout[] = {
    {'!', '\''}, {'"', 0xC1}, {'#', '+'},  {'$', '!'},  {'&', '='},  {'\'', 0xE1}, {'(', ')'},
    {')', 0xD6}, {'*', '('},  {'+', 0xD3}, {';', 0xE9}, {'<', '?'},  {'=', 0xF3},  {'>', ':'},
    {'?', '_'},  {'@', '"'},  {'[', 0xF5}, {'-', 0xFC}, {'/', '-'},  {'0', 0xF6},  {'\\', 0xFB},
    {']', 0xFA}, {'^', '/'},  {'_', 0xDC}, {'`', 0xED}, {'{', 0xD5}, {'|', 0xDB},  {'}', 0xDA},
    {'~', 0xCD}, {':', 0xC9},
};

}  // namespace

unsigned char tk_conv_byte(unsigned char c) { return conv_table().map[c]; }
unsigned char tk_reconv_byte(unsigned char c) { return reconv_table().map[c]; }

char* ConvStr(char* text) {
  if (!text) return text;
  for (unsigned char* p = (unsigned char*)text; *p; p++) *p = tk_conv_byte(*p);
  return text;
}

char* ReConvStr(char* text) {
  if (!text) return text;
  for (unsigned char* p = (unsigned char*)text; *p; p++) *p = tk_reconv_byte(*p);
  return text;
}

int kbd_eng_hu(int c) {
  for (const ByteMap& m : kHuLayout)
    if (m.from == c) return m.to;
  return c;
}

int tk_keysym_to_ascii(KeySym sym, int layout) {
  if (sym < 32 || sym > 126) return -1;
  if (layout != 1) return (int)sym;
  return tk_reconv_byte((unsigned char)kbd_eng_hu((int)sym));
}

int tk_keysym_to_vk(KeySym sym) {
  switch (sym) {
    case XK_Return: case XK_KP_Enter: return 13;
    case XK_Left: case XK_KP_4: return 37;
    case XK_Up: case XK_KP_8: return 38;
    case XK_Right: case XK_KP_6: return 39;
    case XK_Down: case XK_KP_2: return 40;
    // The editing block's and the keypad's paging keys page as well (the
    // keypad's keysyms without Num Lock are KP_Home and the like).
    case XK_KP_1: case XK_End: case XK_KP_End: return 35;
    case XK_KP_3: case XK_Next: case XK_KP_Next: return 34;
    case XK_KP_7: case XK_Home: case XK_KP_Home: return 36;
    case XK_KP_9: case XK_Prior: case XK_KP_Prior: return 33;
    case XK_Delete: case XK_KP_Delete: return 46;
    default: return -1;
  }
}

int xkey_to_ascii(XKeyEvent* ev) {
  if (!ev || !ev->display) return -1;
  int per = 0;
  KeySym* syms = XGetKeyboardMapping(ev->display, (KeyCode)ev->keycode, 1, &per);
  if (!syms) return -1;
  // The key's keysym list is padded with NoSymbol; count the real ones.
  int count = 0;
  for (int i = 0; i < per; i++)
    if (syms[i] != NoSymbol) count = i + 1;
  KeySym sym = NoSymbol;
  if ((ev->state & ShiftMask) && count > 1)
    sym = syms[1];
  else if (per > 0)
    sym = syms[0];
  XFree(syms);
  return tk_keysym_to_ascii(sym, GlobalKeyboard);
}

int xkey_to_vk(XKeyEvent* ev) {
  if (!ev || !ev->display) return -1;
  int per = 0;
  KeySym* syms = XGetKeyboardMapping(ev->display, (KeyCode)ev->keycode, 1, &per);
  if (!syms) return -1;
  KeySym sym = per > 0 ? syms[0] : NoSymbol;
  XFree(syms);
  return tk_keysym_to_vk(sym);
}

namespace {

void kbd_free_cb(Widget w, XtPointer client, XtPointer call) { XtFree((char*)client); }

void kbd_map_cb(Widget w, XtPointer client, XtPointer call) {
  Widget* items = (Widget*)client;
  for (int i = 0; i < 2; i++) {
    if (!items[i]) continue;
    if (i == GlobalKeyboard)
      CheckMenu(items[i]);
    else
      UnCheckMenu(items[i]);
  }
}

}  // namespace

void kbdCB(Widget w, XtPointer client, XtPointer call) { GlobalKeyboard = client ? 1 : 0; }

Widget KbdPopupMenu(Widget parent) {
  Arg args[2];
  XtSetArg(args[0], XmNpopupEnabled, XmPOPUP_AUTOMATIC_RECURSIVE);
  Widget menu = XmCreatePopupMenu(parent, (char*)"menupane", args, 1);
  char title[64];
  strcpy(title, "Billenty\x96zetkioszt\xa0s");
  ConvStr(title);
  XmString xs = tk_xmstring(title);
  Widget label = XtVaCreateManagedWidget("menutitle", xmLabelWidgetClass, menu, XmNlabelString,
                                         xs, NULL);
  (void)label;
  XmStringFree(xs);
  CreateSeparator(menu, "separator");
  // Each popup keeps its own pair of items for the check marks.
  Widget* kbd_items = (Widget*)XtMalloc(2 * sizeof(Widget));
  kbd_items[0] = CreateMenuChoice(menu, "menupoint", "  Angol ", 'A', "Alt<Key>1", "Alt+1",
                                  kbdCB, (XtPointer)0);
  kbd_items[1] = CreateMenuChoice(menu, "menupoint", "  Magyar ", 'M', "Alt<Key>2", "Alt+2",
                                  kbdCB, (XtPointer)1);
  XtAddCallback(menu, XmNmapCallback, kbd_map_cb, (XtPointer)kbd_items);
  XtAddCallback(menu, XmNdestroyCallback, kbd_free_cb, (XtPointer)kbd_items);
  return menu;
}

XFontStruct* tk_load_latin2_fixed(Display* dpy) {
  static const char* const kNames[] = {TK_LATIN2_FONT,
                                       "-*-fixed-medium-r-*--13-*-*-*-c-*-iso8859-2",
                                       "-*-fixed-*-*-*--*-*-*-*-c-*-iso8859-2", "fixed"};
  for (const char* n : kNames)
    if (XFontStruct* f = XLoadQueryFont(dpy, n)) return f;
  return nullptr;
}

XFontStruct* tk_load_field_font(Display* dpy) {
  if (XFontStruct* f = XLoadQueryFont(dpy, TK_FIELD_FONT)) return f;
  return tk_load_latin2_fixed(dpy);
}

std::string tk_latin2_to_utf8(const char* text) {
  std::string out;
  if (!text) return out;
  iconv_t cd = iconv_open("UTF-8", "ISO-8859-2");
  if (cd == (iconv_t)-1) {
    // Without the converter the ASCII part is still right.
    for (const char* p = text; *p; p++) out += (*p & 0x80) ? '?' : *p;
    return out;
  }
  size_t inleft = strlen(text);
  std::string buf(inleft * 3 + 4, '\0');
  char* in = (char*)text;
  char* o = &buf[0];
  size_t outleft = buf.size();
  // Every ISO-8859-2 byte has a character, so nothing is left over.
  if (iconv(cd, &in, &inleft, &o, &outleft) != (size_t)-1) out.assign(&buf[0], buf.size() - outleft);
  iconv_close(cd);
  return out;
}

namespace {

void put_utf8(Display* dpy, Window w, const char* property, const std::string& value) {
  Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
  XChangeProperty(dpy, w, XInternAtom(dpy, property, False), utf8, 8, PropModeReplace,
                  (const unsigned char*)value.data(), (int)value.size());
}

// WM_NAME and WM_ICON_NAME are written by the shell from its title and
// encoding; left to themselves they would go out as STRING (Latin-1) whatever
// bytes they hold. The text is given as STRING where Latin-1 has all its
// letters, else as COMPOUND_TEXT (ő, ű), the way every window manager reads
// the classic properties.
void set_classic_name(Widget shell, const char* name, const char* encoding,
                      const std::string& utf8) {
  char* list[] = {const_cast<char*>(utf8.c_str())};
  XTextProperty prop = {};
  if (Xutf8TextListToTextProperty(XtDisplay(shell), list, 1, XStdICCTextStyle, &prop) != Success ||
      !prop.value)
    return;
  // The shell copies the title (and its icon name) when they are set.
  std::string text((const char*)prop.value, prop.nitems);
  XFree(prop.value);
  XtVaSetValues(shell, name, text.c_str(), encoding, prop.encoding, NULL);
}

struct PendingNames {
  std::string title, icon;
  bool has_icon;
};

void names_free_cb(Widget, XtPointer client, XtPointer) { delete (PendingNames*)client; }

void names_map_handler(Widget shell, XtPointer client, XEvent* ev, Boolean*) {
  if (ev->type != MapNotify || !XtIsRealized(shell)) return;
  PendingNames* n = (PendingNames*)client;
  put_utf8(XtDisplay(shell), XtWindow(shell), "_NET_WM_NAME", n->title);
  if (n->has_icon) put_utf8(XtDisplay(shell), XtWindow(shell), "_NET_WM_ICON_NAME", n->icon);
}

}  // namespace

void tk_set_utf8_names(Widget shell, const char* title, const char* icon) {
  if (!shell) return;
  std::string t = tk_latin2_to_utf8(title), i = tk_latin2_to_utf8(icon ? icon : title);
  set_classic_name(shell, XtNtitle, XtNtitleEncoding, t);
  if (icon) set_classic_name(shell, XtNiconName, XtNiconNameEncoding, i);
  if (XtIsRealized(shell)) {
    put_utf8(XtDisplay(shell), XtWindow(shell), "_NET_WM_NAME", t);
    if (icon) put_utf8(XtDisplay(shell), XtWindow(shell), "_NET_WM_ICON_NAME", i);
    return;
  }
  // A shell not yet made gets its names when it is first mapped.
  PendingNames* n = new PendingNames{t, i, icon != nullptr};
  XtAddEventHandler(shell, StructureNotifyMask, False, names_map_handler, (XtPointer)n);
  XtAddCallback(shell, XmNdestroyCallback, names_free_cb, (XtPointer)n);
}
