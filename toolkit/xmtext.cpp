// Windowing toolkit: the widgets' render table and the XmStrings' encoding.
// Relies on Motif, Xft, fontconfig and iconv.
#include "toolkit/xmtext.h"

#include <Xm/ComboBox.h>
#include <Xm/List.h>
#include <X11/Xft/Xft.h>
#include <dlfcn.h>
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/closewatch.h"
#include "toolkit/conv.h"
#include "toolkit/fontroad.h"
#include "toolkit/frame.h"

namespace {

int widgets_utf8 = 0;

// The text fields and the combo boxes keep a core ISO-8859-2 font. Both
// names of the resource: a widget given both takes whichever it reads last.
const char* const kCoreWidgets[] = {"*XmTextField.renderTable", "*XmText.renderTable",
                                    "*XmComboBox*renderTable",  "*XmTextField.fontList",
                                    "*XmText.fontList",         "*XmComboBox*fontList"};
// The lists too, in a font that keeps the accents of its capitals inside
// its ascent: a list clips each row to the font's height, and the accents
// the widgets' Xft face and the field font put above it are cut off there
// (Ő and Ű showed as Ö and Ü). The combo boxes' own lists keep the field
// font, the more specific resource.
const char* const kListWidgets[] = {"*XmList.renderTable", "*XmList.fontList"};

// The fields' and lists' core fonts on every road: the user's, when the
// resources name an ISO-8859-2 one of their own, else the Latin-2 fixed
// font for the lists and the field font, where the server has it, for the
// fields.
void field_fonts(Display* dpy, XrmDatabase db) {
  std::string core = TK_LATIN2_FONT;
  char* type = nullptr;
  XrmValue value = {0, nullptr};
  if (XrmGetResource(db, "XTavorin.fontList", "XTavorin.FontList", &type, &value) && value.addr &&
      tk_font_is_latin2((const char*)value.addr))
    core = (const char*)value.addr;
  for (const char* r : kListWidgets) XrmPutStringResource(&db, r, core.c_str());
  int n = 0;
  char** names = core == TK_LATIN2_FONT ? XListFonts(dpy, TK_FIELD_FONT, 1, &n) : nullptr;
  if (names) core = TK_FIELD_FONT, XFreeFontNames(names);
  for (const char* r : kCoreWidgets) XrmPutStringResource(&db, r, core.c_str());
}

// Liberation Sans at the widgets' size, when fontconfig has it with the
// Hungarian letters.
bool face_usable(Display* dpy, double px) {
  XftFont* f = XftFontOpen(dpy, DefaultScreen(dpy), FC_FAMILY, FcTypeString, TK_WIDGET_FAMILY,
                           FC_PIXEL_SIZE, FcTypeDouble, px, nullptr);
  if (!f) return false;
  FcChar8* fam = nullptr;
  bool ok = FcPatternGetString(f->pattern, FC_FAMILY, 0, &fam) == FcResultMatch && fam &&
            strcmp((const char*)fam, TK_WIDGET_FAMILY) == 0 && XftCharExists(dpy, f, 0x151) &&
            XftCharExists(dpy, f, 0x171);
  XftFontClose(dpy, f);
  return ok;
}

}  // namespace

int tk_widget_fonts(Display* dpy) {
  widgets_utf8 = 0;
  if (!dpy) return 0;
  XrmDatabase db = XtDatabase(dpy);
  if (!db) return 0;
  field_fonts(dpy, db);
  if (!tk_xft_wanted() || !tk_env_switch_on(TK_XFT_WIDGETS_ENV)) return 0;
  // Motif turns the rendition's points into pixels at Xft's resolution; the
  // document windows take 96 dpi where the resources name none, so the
  // widgets are told the same before Xft first reads it.
  if (!XGetDefault(dpy, "Xft", "dpi")) XrmPutStringResource(&db, "Xft.dpi", "96");
  const char* v = XGetDefault(dpy, "Xft", "dpi");
  int dpi = v ? atoi(v) : 96;
  if (dpi < 30 || dpi > 600) dpi = 96;
  tk_render_before_xft(dpy);
  if (!XftDefaultHasRender(dpy) || !face_usable(dpy, TK_WIDGET_POINTS * dpi / 72.0)) return 0;
  char size[16];
  snprintf(size, sizeof size, "%d", TK_WIDGET_POINTS);
  // The boards' and shells' defaults as well, so that a dialog measures its
  // texts in the face its labels draw with.
  for (const char* r : {"*renderTable", "*labelRenderTable", "*buttonRenderTable"})
    XrmPutStringResource(&db, r, "xtwidget");
  XrmPutStringResource(&db, "*xtwidget.fontType", "FONT_IS_XFT");
  XrmPutStringResource(&db, "*xtwidget.fontName", TK_WIDGET_FAMILY);
  XrmPutStringResource(&db, "*xtwidget.fontSize", size);
  widgets_utf8 = 1;
  return 1;
}

// Motif's own record of a window's Xft drawing state (libXm, in no header).
extern "C" {
XftDraw* _XmXftDrawCreate(Display* display, Window window);
void _XmXftDrawDestroy(Display* display, Window window, XftDraw* draw);
}

namespace {

// Runs as the widget's window goes, when nothing can draw in it any more.
// A window that never drew has no state: the look-up makes one, which goes
// at once.
void drop_draw_state(Widget w, XtPointer, XtPointer) {
  if (!XtIsRealized(w)) return;
  Display* d = XtDisplay(w);
  Window win = XtWindow(w);
  if (XftDraw* draw = _XmXftDrawCreate(d, win)) _XmXftDrawDestroy(d, win, draw);
}

// Xt's destroy hook runs for each widget of a destroyed tree when the
// destroy is asked for. Inside a callback (a dialog ending, a box closed
// from a command) the windows stay until the outermost event is handled,
// and they still draw meanwhile (a button losing the focus, an exposure),
// which makes Motif a state anew: the state goes with the widget's own
// destroy callbacks, which run right before its window goes.
void drop_draw_state_later(Widget, XtPointer, XtPointer call) {
  Widget w = static_cast<XtDestroyHookData>(call)->widget;
  if (XtIsWidget(w)) XtAddCallback(w, XmNdestroyCallback, drop_draw_state, nullptr);
}

}  // namespace

void tk_drop_draw_states_with_widgets(Display* dpy) {
  XtAddCallback(XtHooksOfDisplay(dpy), XtNdestroyHook, drop_draw_state_later, nullptr);
}

int tk_widgets_utf8() { return widgets_utf8; }

void tk_widget_fonts_reset() { widgets_utf8 = 0; }

namespace {

// Whether w draws with the core font: a list, or anything inside a combo
// box (a drop-down list sits in a shell of its own below the combo box).
bool core_font_widget(Widget w) {
  if (w && XmIsList(w)) return true;
  for (; w; w = XtParent(w))
    if (XmIsComboBox(w)) return true;
  return false;
}

XmString make(const std::string& text, bool line_breaks) {
  if (line_breaks) return XmStringCreateLtoR((char*)text.c_str(), (char*)XmFONTLIST_DEFAULT_TAG);
  return XmStringCreateLocalized((char*)text.c_str());
}

// The parse table that turns separators back into "\n".
XmParseTable line_table() {
  static XmParseTable table = nullptr;
  if (!table) {
    XmString sep = XmStringSeparatorCreate();
    Arg a[4];
    int n = 0;
    XtSetArg(a[n], XmNincludeStatus, XmINSERT), n++;
    XtSetArg(a[n], XmNpattern, (XtPointer) "\n"), n++;
    XtSetArg(a[n], XmNpatternType, XmCHARSET_TEXT), n++;
    XtSetArg(a[n], XmNsubstitute, sep), n++;
    table = (XmParseTable)XtMalloc(sizeof(XmParseMapping));
    table[0] = XmParseMappingCreate(a, n);
    XmStringFree(sep);
  }
  return table;
}

std::string unparse(XmString s, bool line_breaks) {
  if (!s) return "";
  char* t = (char*)XmStringUnparse(s, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT,
                                   line_breaks ? line_table() : nullptr, line_breaks ? 1 : 0,
                                   XmOUTPUT_ALL);
  std::string r = t ? t : "";
  XtFree(t);
  return r;
}

}  // namespace

XmString tk_xmstring(const char* latin2, bool line_breaks) {
  const char* t = latin2 ? latin2 : "";
  return make(widgets_utf8 ? tk_latin2_to_utf8(t) : std::string(t), line_breaks);
}

XmString tk_xmstring_for(Widget w, const char* latin2) {
  if (widgets_utf8 && core_font_widget(w)) return make(latin2 ? latin2 : "", false);
  return tk_xmstring(latin2);
}

std::string tk_xmstring_text(XmString s, bool line_breaks) {
  std::string t = unparse(s, line_breaks);
  return widgets_utf8 ? tk_utf8_to_latin2(t) : t;
}

std::string tk_xmstring_text_for(Widget w, XmString s) {
  if (widgets_utf8 && core_font_widget(w)) return unparse(s, false);
  return tk_xmstring_text(s);
}

std::string tk_label_text(Widget w) {
  XmString xs = nullptr;
  XtVaGetValues(w, XmNlabelString, &xs, NULL);
  if (!xs) return "";
  std::string t = tk_xmstring_text(xs, true);
  XmStringFree(xs);
  return t;
}

std::string tk_utf8_to_latin2(const std::string& utf8) {
  std::string out;
  iconv_t cd = iconv_open("ISO-8859-2", "UTF-8");
  if (cd == (iconv_t)-1) {
    for (char c : utf8) out += (c & 0x80) ? '?' : c;
    return out;
  }
  char* in = (char*)utf8.data();
  size_t inleft = utf8.size();
  std::string buf(inleft + 1, '\0');
  while (inleft > 0) {
    char* o = &buf[0];
    size_t outleft = buf.size();
    size_t r = iconv(cd, &in, &inleft, &o, &outleft);
    out.append(&buf[0], buf.size() - outleft);
    if (r != (size_t)-1 || inleft == 0) break;
    if (errno == E2BIG) continue;
    // A character ISO-8859-2 lacks, or a broken sequence: one '?' for it.
    out += '?';
    in++, inleft--;
    while (inleft > 0 && ((unsigned char)*in & 0xC0) == 0x80) in++, inleft--;
  }
  iconv_close(cd);
  return out;
}

int tk_text_width(XmRenderTable table, const char* latin2) {
  if (!table) return 0;
  XmString s = tk_xmstring(latin2);
  int w = (int)XmStringWidth(table, s);
  XmStringFree(s);
  return w;
}

// ---- Render tables converted once ----
//
// Motif converts the render-table and font-list resources (the widgets',
// buttons', labels' and texts') anew for every widget, and what Xt records
// of such a conversion is never given back: every dialog would keep the
// render tables of all its widgets and Xt's records of them for the rest of
// the session. Instead a string converts once on a connection, against the
// connection's main shell, and every widget copies that one table.

namespace {

const char* const kSharedTypes[] = {XmRRenderTable,      XmRButtonRenderTable, XmRLabelRenderTable,
                                    XmRTextRenderTable,  XmRButtonFontList,    XmRLabelFontList,
                                    XmRTextFontList};
constexpr int kShared = sizeof kSharedTypes / sizeof kSharedTypes[0];
XtTypeConverter motif_converter[kShared];

// The shell each connection's conversions are made against.
struct Anchor {
  Display* display;
  Widget shell;
};
std::vector<Anchor>& anchors() {
  static std::vector<Anchor> a;
  return a;
}

struct Converted {
  Display* display;
  int type;
  std::string from;
  XmRenderTable table;
};
std::vector<Converted>& converted() {
  static std::vector<Converted> c;
  return c;
}

void forget_anchor(Display* d) {
  auto& a = anchors();
  for (size_t i = 0; i < a.size(); i++)
    if (a[i].display == d) a.erase(a.begin() + (long)i--);
}

void shell_gone(Widget w, XtPointer, XtPointer) { forget_anchor(XtDisplay(w)); }

// A connection's tables are only forgotten as it closes, as each widget's
// were before: Motif lets go of the connection's faces itself then, and a
// later connection may be given the closed one's address.
void tables_gone(Display* d) {
  forget_anchor(d);
  auto& c = converted();
  for (size_t i = 0; i < c.size(); i++)
    if (c[i].display == d) c.erase(c.begin() + (long)i--);
}

Widget anchor_of(Display* d) {
  for (const Anchor& a : anchors())
    if (a.display == d) return a.shell;
  return nullptr;
}

template <int I>
Boolean shared_convert(Display* d, XrmValue* args, Cardinal* n, XrmValue* from, XrmValue* to,
                       XtPointer* data) {
  Widget shell = anchor_of(d);
  // Without a main shell (before it is made, after it has gone), as Motif
  // converts: for the widget itself.
  if (!shell) return motif_converter[I](d, args, n, from, to, data);
  std::string s(from->addr ? (const char*)from->addr : "");
  XmRenderTable table = nullptr;
  bool found = false;
  for (const Converted& c : converted())
    if (c.display == d && c.type == I && c.from == s) table = c.table, found = true;
  if (!found) {
    // Motif's converters take their widget from the argument's address.
    XrmValue arg = {sizeof(Widget), (XPointer)&shell};
    Cardinal one = 1;
    XrmValue made = {0, nullptr};
    if (!motif_converter[I](d, &arg, &one, from, &made, data) || !made.addr) return False;
    table = *(XmRenderTable*)made.addr;
    converted().push_back(Converted{d, I, s, table});
  }
  static XmRenderTable out;
  if (to->addr) {
    if (to->size < sizeof(XmRenderTable)) {
      to->size = sizeof(XmRenderTable);
      return False;
    }
    *(XmRenderTable*)to->addr = table;
  } else {
    out = table;
    to->addr = (XPointer)&out;
  }
  to->size = sizeof(XmRenderTable);
  return True;
}

template <int... I>
constexpr XtTypeConverter converter_at(int i, std::integer_sequence<int, I...>) {
  constexpr XtTypeConverter all[] = {shared_convert<I>...};
  return all[i];
}

}  // namespace

void tk_share_widget_fonts(Widget shell) {
  Display* d = XtDisplay(shell);
  forget_anchor(d);
  anchors().push_back(Anchor{d, shell});
  XtAddCallback(shell, XtNdestroyCallback, shell_gone, nullptr);
  tk_on_display_close(d, tables_gone);
}

// Motif registers its converters through this call: those of the widgets'
// render tables and font lists go in as above (uncached by Xt, which would
// keep a record of each conversion), the others as they come.
extern "C" void XtSetTypeConverter(const char* from, const char* to, XtTypeConverter fn,
                                   XtConvertArgList args, Cardinal n, XtCacheType cache,
                                   XtDestructor destructor) {
  using Real = void (*)(const char*, const char*, XtTypeConverter, XtConvertArgList, Cardinal,
                        XtCacheType, XtDestructor);
  static Real real = (Real)dlsym(RTLD_NEXT, "XtSetTypeConverter");
  // Only a converter that takes its widget from the widget itself.
  bool self = n == 1 && args[0].address_mode == XtBaseOffset && args[0].address_id == nullptr;
  for (int i = 0; self && i < kShared; i++) {
    if (strcmp(from, XmRString) != 0 || strcmp(to, kSharedTypes[i]) != 0) continue;
    motif_converter[i] = fn;
    real(from, to, converter_at(i, std::make_integer_sequence<int, kShared>()), args, n,
         XtCacheNone, nullptr);
    return;
  }
  real(from, to, fn, args, n, cache, destructor);
}
