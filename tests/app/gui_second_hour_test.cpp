// GUI tests of a user's second hour with the sample installation, keys and
// clicks through the X server, what is shown read back from screenshots:
// the system options' OK with many windows open reloads every window and
// the program goes on; a full-text condition shows every accented letter;
// texts a dialog sets when it opens show whole; the toolbar's buttons stand
// as their menu items, also after a language change, which keeps the
// window list; the maximised index fills the frame's view as the toolbar
// changes its height (a language change, the custom toolbar cancelled); a
// window restored from its icon leaves no icon behind; an export's message
// stays until the next key; a narrowed index's caption reaches the window
// list; a press on the title index's column divider leaves the server to
// other clients; the zoomed title is as large as the list's; what the
// start adds to the menu bar and takes from it holds in every language the
// user picks, and so do the keys that reach the menus (F10, Alt with a
// letter, an accelerator); the DVD edition's bookmark item marks the
// paragraph with a note. The program is run by tests/support/program.h.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "common/apptext.h"
#include "common/funcreg.h"
#include "tests/fixture/fixture_links.h"
#include "tests/support/popups.h"
#include "tests/support/program.h"
#include "toolkit/conv.h"

namespace {

using xttest::LogArea;
using xttest::output_of;
using xttest::poll_until;
using xttest::Image;
using xttest::Idle;

using xttest::iso;

// A text as font `font` draws it: true for the pixels of ink, row by row.
struct Glyphs {
  int width = 0, height = 0;
  std::vector<bool> ink;
};

Glyphs render(Display* dpy, const char* font, const std::string& text) {
  Glyphs g;
  XFontStruct* f = XLoadQueryFont(dpy, font);
  if (!f) return g;
  g.width = XTextWidth(f, text.data(), (int)text.size());
  g.height = f->ascent + f->descent;
  Window root = DefaultRootWindow(dpy);
  Pixmap pm = XCreatePixmap(dpy, root, g.width, g.height, DefaultDepth(dpy, DefaultScreen(dpy)));
  GC gc = XCreateGC(dpy, pm, 0, nullptr);
  XSetFont(dpy, gc, f->fid);
  XSetForeground(dpy, gc, WhitePixel(dpy, DefaultScreen(dpy)));
  XFillRectangle(dpy, pm, gc, 0, 0, g.width, g.height);
  XSetForeground(dpy, gc, BlackPixel(dpy, DefaultScreen(dpy)));
  XDrawString(dpy, pm, gc, 0, f->ascent, text.data(), (int)text.size());
  XImage* im = XGetImage(dpy, pm, 0, 0, g.width, g.height, AllPlanes, ZPixmap);
  for (int y = 0; y < g.height; y++)
    for (int x = 0; x < g.width; x++)
      g.ink.push_back(im && XGetPixel(im, x, y) == BlackPixel(dpy, DefaultScreen(dpy)));
  if (im) XDestroyImage(im);
  XFreeGC(dpy, gc);
  XFreePixmap(dpy, pm);
  XFreeFont(dpy, f);
  // Only the rows that hold ink: a field's border may come near the letters.
  int top = g.height, bottom = -1;
  for (int y = 0; y < g.height; y++)
    for (int x = 0; x < g.width; x++)
      if (g.ink[(size_t)y * g.width + x]) top = std::min(top, y), bottom = std::max(bottom, y);
  if (bottom < 0) return Glyphs();
  Glyphs t;
  t.width = g.width;
  t.height = bottom - top + 1;
  t.ink.assign(g.ink.begin() + (size_t)top * g.width, g.ink.begin() + (size_t)(bottom + 1) * g.width);
  return t;
}

// True when the screenshot shows the glyphs somewhere, in one colour on
// another: every pixel of ink and none else.
bool shows(const Image& img, const Glyphs& g) {
  if (g.width <= 0 || !img.ok()) return false;
  int first_ink = -1, first_bg = -1;
  for (int i = 0; i < (int)g.ink.size(); i++) {
    if (g.ink[i] && first_ink < 0) first_ink = i;
    if (!g.ink[i] && first_bg < 0) first_bg = i;
  }
  if (first_ink < 0 || first_bg < 0) return false;
  for (int y = 0; y + g.height <= img.height; y++)
    for (int x = 0; x + g.width <= img.width; x++) {
      std::uint32_t fg = img.at(x + first_ink % g.width, y + first_ink / g.width);
      std::uint32_t bg = img.at(x + first_bg % g.width, y + first_bg / g.width);
      if (fg == bg) continue;
      bool all = true;
      for (int i = 0; all && i < (int)g.ink.size(); i++)
        all = img.at(x + i % g.width, y + i / g.width) == (g.ink[i] ? fg : bg);
      if (all) return true;
    }
  return false;
}

// The 18 accented letters of Hungarian, small and capital.
const char kAccented[] = "áéíóöőúüűÁÉÍÓÖŐÚÜŰ";

// The languages of the menus in the order a user picks them: the letters
// (Alt+letter) of the menu-bar entries the tests open, and the keys that
// move the system options' language list to the language from the one
// before it.
struct Language {
  const char* name;
  KeySym options, title, text, window, help;
  const char* choose;
};
const Language kLanguages[] = {
    {"Hungarian", XK_b, XK_c, XK_z, XK_a, XK_s, ""},
    {"English", XK_o, XK_t, XK_x, XK_w, XK_h, "Down"},
    {"German", XK_o, XK_t, XK_x, XK_f, XK_h, "Down"},
    {"Hungarian again", XK_b, XK_c, XK_z, XK_a, XK_s, "Up Up"},
};

// The cascades that hold what the start adds for the databases and the
// favourites: their menu-bar entry, the keys that open them once it is
// posted, and the commands of their items (the menu file's own item and
// the added ones; the reopen cascade's placeholder 1500 is taken out).
struct Cascade {
  KeySym Language::*menu;
  const char* keys;
  long first, last;
};
const Cascade kStartCascades[] = {
    {&Language::title, "Up Up Right", 1500, 1599},  // reopen a title index
    {&Language::title, "Up Right", 1700, 1799},     // jump to a text
    {&Language::window, "Right", 1600, 1699},       // jump in a database
    {&Language::window, "Down Right", 1200, 1299},  // favourites
};

using Item = xttest::PostedItem;

// "<command> on", "greyed" or "absent" for each of `commands` among the
// items of a posted menu, joined with ", ".
std::string states_of(const std::vector<Item>& items, std::initializer_list<long> commands) {
  std::string out;
  for (long c : commands) {
    const char* state = "absent";
    for (const Item& it : items)
      if (it.command == c) state = it.on ? "on" : "greyed";
    out += (out.empty() ? "" : ", ") + std::to_string(c) + " " + state;
  }
  return out;
}

class GuiSecondHour : public xttest::ProgramTest {
 protected:
  // Starts the program with /S and waits for its frame and the title
  // index's text area.
  ::testing::AssertionResult start_at_index(Window* frame, LogArea* list) {
    start({"/S"});
    *frame = find_frame();
    if (!*frame) return ::testing::AssertionFailure() << "no frame\n" << output();
    *list = xttest::parse_area(wait_line("listarea "), "listarea");
    if (!list->window) return ::testing::AssertionFailure() << "no title index\n" << log_text();
    return ::testing::AssertionSuccess();
  }
  // Opens the law texts of title rows 0 .. n-1 of the list with Down and
  // Return sent to its area; false when one did not open.
  bool open_rows(Window frame, const LogArea& list, int n) {
    std::string h = "cimmutato 1027 " + std::to_string(list.handle) + " ";
    for (int r = 0; r < n; r++) {
      if (r > 0 && !activate(frame, "cimmutato 1026 " + std::to_string(list.handle))) return false;
      if (r > 0 && !key_until(list.window, XK_Down, 0, h + std::to_string(r))) return false;
      std::string open = "cimmutato 1025 " + std::to_string(list.handle) + " " + std::to_string(r);
      if (!key_until(list.window, XK_Return, 0, open)) return false;
      if (wait_line("opentext " + std::to_string(list.handle) + " " + std::to_string(r) + " ")
              .empty())
        return false;
    }
    return true;
  }
  // Ctrl+F6 (next window) until the window whose activation the log line
  // `line` tells of is active.
  bool activate(Window frame, const std::string& line) {
    size_t from = log().size();
    for (int i = 0; i < 20; i++) {
      send_key(frame, XK_F6, ControlMask);
      if (!poll_until([&] { return quiet(); }, "the program quiet after Ctrl+F6")) return false;
      if (!wait_line(line, 0, from).empty()) return true;
    }
    ADD_FAILURE() << "no activation '" << line << "'";
    return false;
  }
  // Opens the database of entry k (from 0) of the title-index menu's
  // reopen cascade: the sample's third, database 3, holds 100,000 titles,
  // its sixth is the own database 80; its list area, window 0 when it did
  // not open.
  LogArea open_database_item(Window frame, int first_list, int k) {
    std::string down;
    for (int i = 0; i < k; i++) down += "Down ";
    size_t from = log().size();
    bool picked = xttest::menu_until(
        dpy_,
        [&] {
          raise(frame);
          send_key(frame, XK_c, Mod1Mask);
        },
        [&] {
          xttest::keys_through_cascade(
              dpy_, [&] { output_of("xdotool key --delay 150 Up Up Right"); },
              [&] { output_of("xdotool key --delay 150 " + down + "Return"); },
              [&] { return quiet(); });
        },
        [&] { output_of("xdotool key Escape Escape Escape"); },
        [&] { return !logged("273 15", from).empty(); },
        "the command reopening database " + std::to_string(k), [&] { return quiet(); });
    if (!picked || wait_line_from("cimmut_open ", from).empty()) return LogArea();
    LogArea a;
    poll_until(
        [&] {
          for (const std::string& l : log()) {
            LogArea b = xttest::parse_area(l, "listarea");
            if (b.window && b.handle != first_list) a = b;
          }
          return a.window != 0;
        },
        "the list area of the reopened title index");
    return a;
  }
  // Types keys (xdotool's names) with the pointer over dialog dlg until it
  // has gone: the test display has no window manager, the keyboard follows
  // the pointer.
  bool answer(Window dlg, const std::string& keys) {
    return resend_until_gone(
        dlg,
        [&] {
          // The dialog may go between two looks at it, also before the
          // first (a key that reached its default button): keys sent then
          // would reach the window below, a title index opening a law.
          int x = 0, y = 0;
          XWindowAttributes a = {};
          if (!shown(dlg)) return;
          raise(dlg);
          if (!attributes(dlg, &a, &x, &y)) return;
          output_of("xdotool mousemove " + std::to_string(x + 20) + " " + std::to_string(y + 20) +
                    " key --delay 80 " + keys);
        },
        "the dialog answered with " + keys);
  }
  // Clicks the point (x, y), in dialog units, of a dialog whose template is
  // w x h units.
  // Screenshots until the glyphs show; whether they did.
  bool shown_text(const Glyphs& g, const std::string& keep, int ms = 10000) {
    Image img = screenshot_until(0, keep, [&](const Image& i) { return shows(i, g); }, ms);
    return shows(img, g);
  }
  // Rows of a dialog's rectangle (x, y, w, h in its template's units; the
  // template w x h) that hold pixels other than its background.
  int ink_rows(const Image& img, Window dlg, int x, int y, int w, int h, int tw, int th) {
    XWindowAttributes a = {};
    XGetWindowAttributes(dpy_, dlg, &a);
    int sx = 0, sy = 0;
    screen_pos(dlg, &sx, &sy);
    int px = sx + x * a.width / tw, py = sy + y * a.height / th;
    int pw = w * a.width / tw, ph = h * a.height / th;
    std::uint32_t bg = img.background(px, py, pw, ph);
    int rows = 0;
    for (int j = py; j < py + ph; j++)
      if (img.longest_run(j, px, pw, bg) > 0) rows++;
    return rows;
  }
  // Rows from the top to the bottom of the first glyph of the first line of
  // text in a rectangle of background bg: the first line is the rows from
  // the first with ink to the next without, the glyph its leftmost columns
  // with ink up to one without. 0 when the rectangle has no ink.
  static int first_glyph_rows(const Image& img, int x, int y, int w, int h, std::uint32_t bg) {
    auto inked = [&](int i, int j) { return img.at(i, j) != bg; };
    int top = -1, end = y + h;
    for (int j = y; j < y + h; j++) {
      bool any = img.longest_run(j, x, w, bg) > 0;
      if (any && top < 0) top = j;
      if (!any && top >= 0) {
        end = j;
        break;
      }
    }
    if (top < 0) return 0;
    int lo = end, hi = -1;
    bool started = false;
    for (int i = x; i < x + w; i++) {
      bool any = false;
      for (int j = top; j < end; j++)
        if (inked(i, j)) any = true, lo = std::min(lo, j), hi = std::max(hi, j);
      if (any) started = true;
      else if (started) break;
    }
    return hi < 0 ? 0 : hi - lo + 1;
  }
  // The toolbar's buttons in the order of its "tool" log lines: the
  // children of the one window under the frame, above `below` on the
  // screen, that has as many children as the log's "toolbar n" says.
  std::vector<Window> tool_windows(Window frame, int below) {
    std::string line = wait_line("toolbar ");
    unsigned n = (unsigned)atoi(line.c_str() + 8);
    // The program may still be making its windows: walk the tree once it is
    // quiet, and pass over a window that goes while it is walked.
    EXPECT_TRUE(poll_until([&] { return quiet(); }, "the program quiet before the toolbar is read"));
    XErrorHandler old = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    std::vector<Window> found, todo = {frame};
    while (!todo.empty() && found.empty()) {
      Window w = todo.back(), root = 0, parent = 0, *kids = nullptr;
      todo.pop_back();
      unsigned k = 0;
      if (!XQueryTree(dpy_, w, &root, &parent, &kids, &k)) continue;
      int x = 0, y = 0;
      screen_pos(w, &x, &y);
      if (k == n && y < below) {
        // Stacking order is not the order of creation: rows, then left to
        // right, are (the toolbar wraps).
        found.assign(kids, kids + k);
        std::vector<std::pair<std::pair<int, int>, Window>> at;
        for (Window c : found) {
          int cx = 0, cy = 0;
          screen_pos(c, &cx, &cy);
          at.push_back({{cy, cx}, c});
        }
        std::sort(at.begin(), at.end());
        for (size_t i = 0; i < at.size(); i++) found[i] = at[i].second;
      }
      else todo.insert(todo.end(), kids, kids + k);
      if (kids) XFree(kids);
    }
    XSync(dpy_, False);
    XSetErrorHandler(old);
    return found;
  }
  // Dark pixels of window w in the screenshot (inside its shadows): a
  // button's text is black while it is enabled and grey while greyed.
  long black_in(const Image& img, Window w) {
    XWindowAttributes a = {};
    int x = 0, y = 0;
    if (!attributes(w, &a, &x, &y)) return -1;
    long n = 0;
    for (int j = y + 3; j < y + a.height - 3; j++)
      for (int i = x + 3; i < x + a.width - 3; i++)
        n += (img.at(i, j) & 0xFF) < 0x50;
    return n;
  }
  // Dark pixels of the toolbar's button `index`, its windows found afresh:
  // the toolbar is built anew after the start and at a language change, and
  // the windows found before are gone then. -1 when it has no such button.
  long tool_black(const Image& img, Window frame, int below, int index) {
    std::vector<Window> tools = tool_windows(frame, below);
    return index >= 0 && (size_t)index < tools.size() ? black_in(img, tools[index]) : -1;
  }
  // The attributes and screen place of window w; false when it has gone.
  bool attributes(Window w, XWindowAttributes* a, int* x = nullptr, int* y = nullptr) {
    XErrorHandler old = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Status ok = XGetWindowAttributes(dpy_, w, a);
    Window child = 0;
    int sx = 0, sy = 0;
    if (ok) ok = XTranslateCoordinates(dpy_, w, DefaultRootWindow(dpy_), 0, 0, &sx, &sy, &child);
    XSync(dpy_, False);
    XSetErrorHandler(old);
    if (x) *x = sx;
    if (y) *y = sy;
    return ok != 0;
  }
  std::vector<Window> children_of(Window w) {
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned n = 0;
    std::vector<Window> out;
    XErrorHandler old = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    if (XQueryTree(dpy_, w, &root, &parent, &kids, &n)) out.assign(kids, kids + n);
    if (kids) XFree(kids);
    XSync(dpy_, False);
    XSetErrorHandler(old);
    return out;
  }
  Window parent_of(Window w) {
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned n = 0;
    XErrorHandler old = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    if (!XQueryTree(dpy_, w, &root, &parent, &kids, &n)) parent = 0;
    if (kids) XFree(kids);
    XSync(dpy_, False);
    XSetErrorHandler(old);
    return parent;
  }
  // Whether the maximised child whose drawing area is `draw` fills the
  // frame's view of its client area: the child's column (the drawing area's
  // grandparent) at the area's corner and as large as the clip window, the
  // area not scrolled, and the frame's scroll bars (the clip window's
  // siblings) not shown. What was seen goes to *seen.
  bool fills_view(Window draw, std::string* seen) {
    Window column = parent_of(parent_of(draw)), client = parent_of(column);
    Window clip = parent_of(client), sw = parent_of(clip);
    XWindowAttributes c = {}, a = {}, v = {};
    if (!sw || !attributes(column, &c) || !attributes(client, &a) || !attributes(clip, &v)) {
      *seen = "the child's windows not found";
      return false;
    }
    // Motif moves a scroll bar it does not need out of the scrolled window.
    XWindowAttributes s = {};
    attributes(sw, &s);
    int bars = 0;
    for (Window k : children_of(sw)) {
      XWindowAttributes b = {};
      if (k != clip && attributes(k, &b) && b.map_state == IsViewable && b.x < s.width &&
          b.y < s.height)
        bars++;
    }
    char text[200];
    snprintf(text, sizeof text, "child %dx%d+%d+%d (border %d), area at %d,%d, view %dx%d, %d bars",
             c.width, c.height, c.x, c.y, c.border_width, a.x, a.y, v.width, v.height, bars);
    *seen = text;
    return c.x == 0 && c.y == 0 && a.x == 0 && a.y == 0 && bars == 0 &&
           c.width + 2 * c.border_width == v.width && c.height + 2 * c.border_width == v.height;
  }
  // Waits until the maximised child of drawing area `draw` fills the view
  // (screenshot kept as `keep`); false with what was seen last.
  bool fills_view_soon(Window draw, const std::string& keep) {
    std::string seen;
    bool ok = poll_until([&] { return quiet() && fills_view(draw, &seen); },
                         "the maximised child filling the view (" + keep + ")", 15000);
    screenshot(0, keep);
    if (!ok) ADD_FAILURE() << keep << ": " << seen;
    return ok;
  }
  // Moves the system options' language choice with `keys` (Up or Down from
  // the language shown: Hungarian, English, German) and answers the dialog
  // with OK. The dialog is the fourth item of the options menu (Alt+`menu`
  // in the language shown); an item's own letter may reach the menu bar.
  bool change_language(Window frame, KeySym menu, const std::string& keys) {
    size_t from = log().size();
    if (!xttest::menu_until(
            dpy_,
            [&] {
              raise(frame);
              send_key(frame, menu, Mod1Mask);
            },
            [&] { output_of("xdotool key --delay 100 Down Down Down Return"); },
            [&] { output_of("xdotool key Escape Escape"); },
            [&] { return !logged("273 1064", from).empty(); }, "the system options from the menu",
            [&] { return quiet(); }))
      return false;
    Window dlg = 0;
    if (!poll_until([&] { return (dlg = transient_of(frame)) != 0 && shown(dlg) && quiet(); },
                    "the system options shown"))
      return false;
    // The language box (232 at 70,129, 100 x 12 of 250 x 190): its list, the
    // language, then the dialog's OK.
    click_units(dlg, 120, 135, 250, 190);
    if (!poll_until([&] { return quiet(); }, "the language list posted")) return false;
    output_of("xdotool key --delay 100 " + keys + " Return");
    // That Return may have reached the dialog's OK already (a list not yet
    // posted): the dialog is answered only if it is still there once the
    // program has handled the keys.
    if (!poll_until([&] { return quiet(); }, "the language chosen")) return false;
    if (!answer(dlg, "Return")) return false;
    return poll_until([&] { return quiet(); }, "the options applied");
  }
  // A shown dialog of the frame (transient for it), 0 when none.
  Window transient_of(Window frame) {
    for (const std::string& id : xttest::lines_of(output_of("xdotool search --onlyvisible --name '.'"))) {
      Window w = (Window)strtoul(id.c_str(), nullptr, 10), of = 0;
      XErrorHandler old = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
      Status got = w ? XGetTransientForHint(dpy_, w, &of) : 0;
      XSync(dpy_, False);
      XSetErrorHandler(old);
      if (got && of == frame) return w;
    }
    return 0;
  }
  // Index of the toolbar button whose log line names text (ISO-8859-2).
  int tool_index(const std::string& text) {
    for (const std::string& l : log()) {
      unsigned i = 0;
      int at = 0;
      if (sscanf(l.c_str(), "tool %u %n", &i, &at) == 1 && at > 0 && l.substr(at) == text)
        return (int)i;
    }
    return -1;
  }
  // The pixels of the posted Ablak menu's last row (the window list's last
  // entry); empty when the menu did not post.
  std::vector<std::uint32_t> window_menu_last_row(Window frame, const std::string& keep) {
    std::vector<std::uint32_t> px;
    std::set<Window> before = xttest::popups(dpy_);
    Window menu = 0;
    xttest::resend_until(
        [&] {
          raise(frame);
          send_key(frame, XK_a, Mod1Mask);
        },
        [&] { return (menu = xttest::new_popup(dpy_, before)) != 0; }, "the Ablak menu posted",
        [&] { return quiet(); });
    if (!menu || !poll_until([&] { return quiet(); }, "the menu drawn")) return px;
    XWindowAttributes a = {};
    XGetWindowAttributes(dpy_, menu, &a);
    Image img = screenshot(0, keep);
    for (int y = a.y + a.height - 22; y < a.y + a.height - 4; y++)
      for (int x = a.x + 4; x < a.x + a.width - 4; x++) px.push_back(img.at(x, y));
    output_of("xdotool key Escape Escape");
    send_key(frame, XK_Escape);
    xttest::wait_popups_gone(dpy_, before);
    return px;
  }
  // The items of a menu as it posts now: Alt+`menu` on the frame, then
  // `keys` (xdotool's names, none when empty) to open one of its cascades;
  // the first post after them that `wanted` accepts (a post logs the other
  // menus of its shell too). The menus are taken down again. Empty, with a
  // failure, when no such menu posted.
  std::vector<Item> posted_items(Window frame, KeySym menu, const std::string& keys,
                                 const std::function<bool(const std::vector<Item>&)>& wanted,
                                 const std::string& what) {
    std::vector<Item> items;
    size_t from = 0;
    bool ok = xttest::menu_until(
        dpy_,
        [&] {
          from = log().size();
          raise(frame);
          send_key(frame, menu, Mod1Mask);
        },
        [&] {
          if (!keys.empty()) output_of("xdotool key --delay 150 " + keys);
        },
        [&] { output_of("xdotool key Escape Escape Escape"); },
        [&] {
          std::vector<std::string> l = log();
          for (size_t i = from; i < l.size(); i++) {
            if (l[i].rfind("menupost ", 0) != 0) continue;
            std::vector<Item> post = xttest::parse_menupost(l[i]);
            if (wanted(post)) return items = post, true;
          }
          return false;
        },
        what, [&] { return quiet(); });
    output_of("xdotool key Escape Escape Escape");
    poll_until([&] { return xttest::popups(dpy_).empty() || quiet(); }, "the menus down");
    if (!ok) items.clear();
    return items;
  }
  // The items of menu-bar entry Alt+`menu` that holds command `anchor`.
  std::vector<Item> posted_menu(Window frame, KeySym menu, long anchor) {
    auto holds = [&](const std::vector<Item>& post) {
      return std::any_of(post.begin(), post.end(),
                         [&](const Item& it) { return it.command == anchor; });
    };
    return posted_items(frame, menu, "", holds,
                        "the menu of " + std::to_string(anchor) + " posted");
  }
  // Keys as a user presses them (xdotool without a window), the pointer
  // over the title index `list`: the test display has no window manager,
  // the keyboard follows the pointer.
  void real_keys(const LogArea& list, const std::string& keys) {
    std::string typed = keys.rfind("keydown ", 0) == 0 ? keys : "key --delay 80 " + keys;
    output_of("xdotool mousemove " + std::to_string(list.x + list.w / 2) + " " +
              std::to_string(list.y + list.h / 2) + " " + typed);
  }
  // Whether the keys `first`, then, once the program has seen them, `then`
  // (real keys over `list`) post the menu that holds command `anchor`.
  bool real_keys_post(Window frame, const LogArea& list, const std::string& first,
                      const std::string& then, long anchor) {
    size_t from = 0;
    return xttest::menu_until(
        dpy_,
        [&] {
          from = log().size();
          raise(frame);
          real_keys(list, first);
          if (then.empty() || !poll_until([&] { return quiet(); }, "the keys " + first + " seen"))
            return;
          real_keys(list, then);
        },
        [] {}, [&] { real_keys(list, "Escape Escape Escape"); },
        [&] {
          std::vector<std::string> l = log();
          for (size_t i = from; i < l.size(); i++) {
            if (l[i].rfind("menupost ", 0) != 0) continue;
            for (const Item& it : xttest::parse_menupost(l[i]))
              if (it.command == anchor) return true;
          }
          return false;
        },
        "the menu of " + std::to_string(anchor) + " after " + first + " " + then,
        [&] { return quiet(); });
  }
  // The commands of the start's cascades (kStartCascades) as they post
  // with the menus of language l.
  std::set<long> start_cascade_items(Window frame, const Language& l) {
    std::set<long> found;
    for (const Cascade& c : kStartCascades) {
      // The cascade's post: every item in its range.
      auto ours = [&](const std::vector<Item>& post) {
        return !post.empty() && std::all_of(post.begin(), post.end(), [&](const Item& it) {
          return it.command >= c.first && it.command <= c.last;
        });
      };
      for (const Item& it : posted_items(frame, l.*c.menu, c.keys, ours,
                                         "the cascade of " + std::to_string(c.first) + " posted"))
        found.insert(it.command);
    }
    return found;
  }
  // Makes the installation the DVD edition's: the registry's DVD flag set;
  // the installation's menu file is the program's own.
  bool make_dvd_edition() {
    static FuncRegStruct reg;
    if (funcreg_read(inst_.registry().c_str(), &reg) != FUNCREG_SIZE) return false;
    reg.dvd = 1;
    return funcreg_write(inst_.registry().c_str(), &reg) == 0;
  }
  // Runs the system options dialog (Beállítások, Rendszer) and answers it
  // with Return (its OK button).
  bool system_options_ok(Window frame) {
    size_t from = log().size();
    if (!menu_key_until(frame, XK_b, XK_r, "273 1064", from)) return false;
    Window dlg = find("Rendszer be.*");
    if (!dlg) return false;
    return answer(dlg, "Return");
  }
};

// Ten laws, a quick view and the 100,000-line index: the OK of the system
// options reloads them all; no window is lost for want of an engine list,
// the program goes on and writes its settings at the end.
TEST_F(GuiSecondHour, SystemOptionsOkWithManyWindowsKeepsTheProgram) {
  ASSERT_TRUE(xttest::write_file(inst_.root() + "wintrel2.ini", "[Rendszer]\r\nTipp=0\r\n"));
  Window frame = 0;
  LogArea list;
  ASSERT_TRUE(start_at_index(&frame, &list));
  ASSERT_TRUE(open_rows(frame, list, 10)) << log_text();
  LogArea big = open_database_item(frame, list.handle, 2);
  ASSERT_NE(big.window, 0u) << log_text();
  // The quick view of database 1's index (database 3 stores no texts).
  ASSERT_TRUE(activate(frame, "cimmutato 1026 " + std::to_string(list.handle))) << log_text();
  size_t from = log().size();
  ASSERT_TRUE(menu_key_until(frame, XK_c, XK_e, "273 1029", from)) << log_text();
  ASSERT_FALSE(wait_line_from("window 40", from).empty()) << log_text();

  size_t before = log().size();
  ASSERT_TRUE(system_options_ok(frame)) << log_text();
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the reload done"));
  EXPECT_EQ(wait_exit(200), -1) << "the program goes on\n" << output();
  EXPECT_EQ(output().find("Error:"), std::string::npos) << output();
  EXPECT_EQ(transient_named("Figyelem", frame), 0u) << "no box of too many windows";
  // A second OK, after the first: still no list is short.
  ASSERT_TRUE(system_options_ok(frame)) << log_text();
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the second reload done"));
  EXPECT_EQ(transient_named("Figyelem", frame), 0u) << "no box of too many windows";
  (void)before;

  send_delete(frame);
  EXPECT_EQ(wait_end(), 0) << output();
  // The end writes this run's changes: the last database opened among them.
  std::string ini = xttest::file_text(inst_.root() + "wintrel2.ini");
  EXPECT_NE(ini.find("LastDbase=3"), std::string::npos) << ini;
}

// A full-text condition typed with every accented letter shows them, once
// added, in the condition list (its rows were taken for display text and
// converted once more: á became ß).
TEST_F(GuiSecondHour, AccentedLettersOfAConditionShowInTheConditionList) {
  // The keys of a Hungarian keyboard: capitals with Shift.
  ASSERT_TRUE(keyboard_layout("hu"));
  start({"/S"});
  Window frame = find_frame();
  ASSERT_NE(frame, 0u) << output();
  ASSERT_NE(xttest::parse_area(wait_line("listarea "), "listarea").window, 0u) << log_text();
  // The third kind (words of the text), then "Hozzáad".
  Window dlg = open_search_on_text_words(frame);
  ASSERT_NE(dlg, 0u) << log_text() << output();
  Window words = open_words_dialog(dlg);
  ASSERT_NE(words, 0u) << log_text();
  std::string typed = std::string("kerékpáros ") + kAccented;
  output_of("xdotool windowfocus --sync " + std::to_string(words) + " type --delay 30 '" + typed +
            "'");
  std::string all = iso(typed.c_str());
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the word typed"));
  send_key(words, XK_Return);
  ASSERT_TRUE(poll_until([&] { return !shown(words); }, "the words dialog gone"));
  // The list is drawn anew at the program's pace, and a look at the whole
  // screen takes seconds on a loaded machine: it is looked at once the
  // program has nothing left to do, for as long as any wait of the suite.
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the condition list drawn"));
  EXPECT_TRUE(shown_text(render(dpy_, TK_FIELD_FONT, all), "list", xttest::kGuiWaitMs))
      << "the condition list shows every letter";
  send_key(dlg, XK_Escape);
}

// Texts a dialog sets when it opens show whole: the program information's
// name (the caption) drawn with every row of its letters.
TEST_F(GuiSecondHour, TextsSetWhenADialogOpensShowWhole) {
  start({"/S"});
  Window frame = find_frame();
  ASSERT_NE(frame, 0u) << output();
  // The menu bar's last menu (Súgó), as the log gives its place; "Névjegy".
  int mx = 0, my = 0, mw = 0, mh = 0;
  std::string bar = wait_line("menu 7 ");
  ASSERT_EQ(sscanf(bar.c_str(), "menu 7 %d %d %d %d", &mx, &my, &mw, &mh), 4) << bar;
  size_t from = log().size();
  ASSERT_TRUE(xttest::menu_until(
      dpy_,
      [&] {
        raise(frame);
        click(frame, mx + mw / 2, my + mh / 2);
      },
      [&] { output_of("xdotool key n"); }, [&] { output_of("xdotool key Escape Escape"); },
      [&] { return !logged("273 1083", from).empty(); }, "the about box from the Súgó menu",
      [&] { return quiet(); }));
  Window dlg = find("A program adatai");
  ASSERT_NE(dlg, 0u);
  // The name (static 901 at 5,8, 230 x 14 of 240 x 120) and the version
  // (902 at 5,28): the letters' height, not a strip of their lower part.
  // The name has capitals and descenders; the version, digits.
  struct Case {
    const char* what;
    int y;
    int rows;
  } cases[] = {{"name", 8, 12}, {"version", 28, 9}};
  for (const Case& c : cases) {
    int rows = 0;
    screenshot_until(dlg, std::string("about-") + c.what, [&](const Image& img) {
      return (rows = ink_rows(img, dlg, 5, c.y, 230, 14, 240, 120)) >= c.rows;
    }, 5000);
    EXPECT_GE(rows, c.rows) << "the " << c.what << " whole";
  }
  answer(dlg, "Return");
}

// The toolbar's buttons stand as their menu items: greyed at the start
// while no law text is open, enabled with one active, also after the
// language is changed (and the window list of the Window menu is kept). The
// toolbar is built anew after the start and at the change, so its buttons
// are looked up again for every screenshot.
TEST_F(GuiSecondHour, ToolbarButtonsFollowTheMenuAtStartAndAfterALanguageChange) {
  ASSERT_TRUE(xttest::write_file(inst_.root() + "wintrel2.ini", "[Rendszer]\r\nTipp=0\r\n"));
  Window frame = 0;
  LogArea list;
  ASSERT_TRUE(start_at_index(&frame, &list));
  int sub = tool_index(iso("Alcímek"));
  ASSERT_GE(sub, 0) << log_text();
  // No law text: greyed, as the menu item.
  Image img = screenshot_until(frame, "start", [&](const Image& i) {
    return quiet() && tool_black(i, frame, list.y, sub) == 0;
  }, 5000);
  EXPECT_EQ(tool_black(img, frame, list.y, sub), 0) << "Alcímek greyed at the start";
  EXPECT_GT(tool_black(img, frame, list.y, 0), 0) << "the database button enabled";
  // A law text active: enabled.
  ASSERT_TRUE(open_rows(frame, list, 1)) << log_text();
  img = screenshot_until(frame, "law", [&](const Image& i) {
    return tool_black(i, frame, list.y, sub) > 0;
  }, 10000);
  EXPECT_GT(tool_black(img, frame, list.y, sub), 0) << "Alcímek enabled with the law active";
  // English, from Beállítások > Rendszer.
  ASSERT_TRUE(change_language(frame, XK_b, "Down")) << log_text();
  img = screenshot_until(frame, "english", [&](const Image& i) {
    return tool_black(i, frame, list.y, sub) > 0;
  }, 10000);
  EXPECT_GT(tool_black(img, frame, list.y, sub), 0) << "the subtitles button enabled in English";
  // The Window menu's last item is still an entry of the window list (the
  // title index or the law text: command 2000 + its handle), not "Window
  // list" (1047), the menu's own last item.
  size_t from = log().size();
  ASSERT_TRUE(xttest::menu_until(
      dpy_,
      [&] {
        raise(frame);
        send_key(frame, XK_w, Mod1Mask);
      },
      [&] { output_of("xdotool key --delay 150 Up Return"); },
      [&] { output_of("xdotool key Escape Escape"); },
      [&] { return !logged("273 ", from).empty(); }, "a command from the Window menu",
      [&] { return quiet(); }));
  std::string picked = logged("273 ", from);
  EXPECT_TRUE(picked == "273 4000" || picked == "273 6001") << picked << "\n" << log_text();
}

// The maximised title index fills the frame's view whatever the toolbar's
// height: at the start in English (the toolbar in one row on this screen)
// and after German is chosen (two rows: the view shrinks; the child used to
// stay a scroll bar's width short of it, or the area to keep its old size
// behind the frame's scroll bars).
TEST_F(GuiSecondHour, MaximisedIndexFillsTheViewAsTheToolbarGrowsTaller) {
  ASSERT_TRUE(xttest::write_file(inst_.root() + "wintrel2.ini",
                                 "[Rendszer]\r\nTipp=0\r\nNyelv=1\r\n"));
  Window frame = 0;
  LogArea list;
  ASSERT_TRUE(start_at_index(&frame, &list));
  EXPECT_TRUE(fills_view_soon(list.window, "english"));
  // Options > System, German.
  ASSERT_TRUE(change_language(frame, XK_o, "Down")) << log_text();
  EXPECT_TRUE(fills_view_soon(list.window, "german"));
}

// Started in German (two toolbar rows from the first paint), the maximised
// title index fills the view, and no scroll bar of the frame cuts it.
TEST_F(GuiSecondHour, MaximisedIndexFillsTheViewAtAStartInGerman) {
  ASSERT_TRUE(xttest::write_file(inst_.root() + "wintrel2.ini",
                                 "[Rendszer]\r\nTipp=0\r\nNyelv=2\r\n"));
  Window frame = 0;
  LogArea list;
  ASSERT_TRUE(start_at_index(&frame, &list));
  EXPECT_TRUE(fills_view_soon(list.window, "german"));
}

// Eszköztár, Egyedi eszköztár, Mégsem, then Mégsem: the toolbar goes (the
// custom one is empty) and comes back, and the maximised title index fills
// the view again.
TEST_F(GuiSecondHour, MaximisedIndexFillsTheViewAfterTheCustomToolbarIsCancelled) {
  ASSERT_TRUE(xttest::write_file(inst_.root() + "wintrel2.ini", "[Rendszer]\r\nTipp=0\r\n"));
  Window frame = 0;
  LogArea list;
  ASSERT_TRUE(start_at_index(&frame, &list));
  ASSERT_TRUE(fills_view_soon(list.window, "before"));
  size_t from = log().size();
  ASSERT_TRUE(menu_key_until(frame, XK_b, XK_e, "273 1062", from)) << log_text();
  Window dlg = find("Eszk.*t.*r");
  ASSERT_NE(dlg, 0u) << log_text();
  ASSERT_TRUE(poll_until([&] { return shown(dlg) && quiet(); }, "the toolbar dialog shown"));
  // "Egyedi eszköztár..." (118 at 70,25, 150 x 16 of 230 x 80).
  Window own = 0;
  ASSERT_TRUE(xttest::resend_until(
      [&] {
        raise(dlg);
        click_units(dlg, 145, 33, 230, 80);
      },
      [&] { return (own = window_named("Egyedi eszk.*t.*r")) != 0; },
      "the custom toolbar dialog", [&] { return quiet(); }));
  ASSERT_TRUE(poll_until([&] { return shown(own) && quiet(); }, "the custom toolbar dialog shown"));
  // Its Mégsem (2 at 92,147, 75 x 18 of 260 x 170), then the first dialog's
  // (2 at 80,56, 70 x 18 of 230 x 80).
  ASSERT_TRUE(resend_until_gone(own, [&] {
    raise(own);
    click_units(own, 129, 156, 260, 170);
  }, "the custom toolbar dialog cancelled"));
  ASSERT_TRUE(resend_until_gone(dlg, [&] {
    raise(dlg);
    click_units(dlg, 115, 65, 230, 80);
  }, "the toolbar dialog cancelled"));
  EXPECT_TRUE(fills_view_soon(list.window, "after"));
}

// A window turned into an icon and restored with a double click on it
// leaves no icon painted on the area. The double click's presses used to
// grab the server for a move of the icon: on a loaded machine xdotool's
// release came after the grab and waited for ever, and so did the program.
TEST_F(GuiSecondHour, RestoredWindowLeavesNoIconBehind) {
  ASSERT_TRUE(xttest::write_file(inst_.root() + "wintrel2.ini", "[Rendszer]\r\nTipp=0\r\n"));
  Window frame = 0;
  LogArea list;
  ASSERT_TRUE(start_at_index(&frame, &list));
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the start done"));
  Window column = parent_of(parent_of(list.window)), client = parent_of(column);
  // The title row: the column's child with the close button, the title and
  // the minimise and maximise buttons, left to right.
  std::vector<Window> buttons;
  for (Window w : children_of(column)) {
    std::vector<Window> k = children_of(w);
    if (k.size() == 4) buttons = k;
  }
  ASSERT_EQ(buttons.size(), 4u);
  auto x_of = [&](Window w) {
    int x = 0, y = 0;
    screen_pos(w, &x, &y);
    return x;
  };
  std::sort(buttons.begin(), buttons.end(), [&](Window a, Window b) { return x_of(a) < x_of(b); });
  // Restored from maximised first, so that the area shows round the child.
  std::string seen;
  ASSERT_TRUE(xttest::resend_until([&] { click(buttons[3], 4, 4); },
                                   [&] { return !fills_view(list.window, &seen); },
                                   "the index no longer maximised", [&] { return quiet(); }));
  ASSERT_TRUE(xttest::resend_until([&] { click(buttons[2], 4, 4); },
                                   [&] { return !shown(column); }, "the index an icon",
                                   [&] { return quiet(); }));
  std::vector<Window> icon;
  for (Window w : children_of(client))
    if (w != column && shown(w)) icon.push_back(w);
  ASSERT_EQ(icon.size(), 2u) << "the icon's picture and text";
  int x0 = 1 << 20, y0 = 1 << 20, x1 = 0, y1 = 0;
  for (Window w : icon) {
    XWindowAttributes a = {};
    int x = 0, y = 0;
    ASSERT_TRUE(attributes(w, &a, &x, &y));
    x0 = std::min(x0, x), y0 = std::min(y0, y);
    x1 = std::max(x1, x + a.width), y1 = std::max(y1, y + a.height);
  }
  ASSERT_TRUE(xttest::resend_until([&] { click(icon[0], 4, 4, 2); },
                                   [&] { return shown(column); }, "the index restored",
                                   [&] { return quiet(); }));
  Image img = screenshot_until(frame, "restored", [&](const Image& i) {
    return quiet() && i.colours(x0, y0, x1 - x0, y1 - y0).size() == 1;
  }, 5000);
  EXPECT_EQ(img.colours(x0, y0, x1 - x0, y1 - y0).size(), 1u) << "the icon's place is bare";
  for (Window w : icon) EXPECT_FALSE(shown(w)) << "an icon window still shown";
}

// The text export's "Exportálás állományba: ..." stays in the status line
// until the next key: the law text's date, put back as the window is
// activated again after the menu, does not replace it.
TEST_F(GuiSecondHour, ExportMessageStaysUntilTheNextKey) {
  Window frame = 0;
  LogArea list;
  ASSERT_TRUE(start_at_index(&frame, &list));
  int sy = 0, sh = 0, on = 0;
  ASSERT_EQ(sscanf(wait_line("status ").c_str(), "status %d %d %d", &on, &sy, &sh), 3);
  ASSERT_TRUE(open_rows(frame, list, 1)) << log_text();
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the law shown"));
  int fx = 0, fy = 0;
  screen_pos(frame, &fx, &fy);
  // The main field: the left third of the status line.
  auto field = [&](const Image& img) {
    std::vector<std::uint32_t> px;
    for (int y = fy + sy + 2; y < fy + sy + sh - 2; y++)
      for (int x = fx + 2; x < fx + 400; x++) px.push_back(img.at(x, y));
    return px;
  };
  Image before = screenshot(0, "date");
  ASSERT_TRUE(before.ok());
  size_t from = log().size();
  // The menu bar's "Szöveg" (menu 4, as the log gives its place), "e".
  int mx = 0, my = 0, mw = 0, mh = 0;
  ASSERT_EQ(sscanf(wait_line("menu 4 ").c_str(), "menu 4 %d %d %d %d", &mx, &my, &mw, &mh), 4);
  ASSERT_TRUE(xttest::menu_until(
      dpy_,
      [&] {
        raise(frame);
        click(frame, mx + mw / 2, my + mh / 2);
      },
      [&] { output_of("xdotool key e"); }, [&] { output_of("xdotool key Escape Escape"); },
      [&] { return !logged("273 1001", from).empty(); }, "the export from the Szöveg menu",
      [&] { return quiet(); }));
  // "Hozzáfűzi az előző exporthoz?": either answer writes the file.
  Window box = find("Export be.*");
  ASSERT_NE(box, 0u);
  ASSERT_TRUE(answer(box, "Return"));
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the export done"));
  Image after = screenshot(0, "export");
  EXPECT_TRUE(field(after) != field(before)) << "the export's message, not the date";
  // After the next key (a real one, typed over the law text) the next
  // activation writes the field again.
  LogArea text = xttest::parse_area(wait_line("textarea 4"), "textarea");
  ASSERT_NE(text.window, 0u) << log_text();
  output_of("xdotool mousemove " + std::to_string(text.x + text.w / 2) + " " +
            std::to_string(text.y + text.h / 2) + " key Down");
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the key handled"));
  ASSERT_TRUE(activate(frame, "cimmutato 1026 " + std::to_string(list.handle))) << log_text();
  Image again = screenshot_until(frame, "count", [&](const Image& i) {
    return field(i) != field(after);
  }, 10000);
  EXPECT_TRUE(field(again) != field(after)) << "the index's row count after the next key";
}

// A narrowed title index's new caption is also its entry in the Ablak
// menu's window list.
TEST_F(GuiSecondHour, WindowListFollowsANarrowedIndexsCaption) {
  start({"/S"});
  Window frame = find_frame();
  ASSERT_NE(frame, 0u) << output();
  ASSERT_NE(xttest::parse_area(wait_line("listarea "), "listarea").window, 0u) << log_text();
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the start done"));
  std::vector<std::uint32_t> before = window_menu_last_row(frame, "menu-before");
  ASSERT_FALSE(before.empty());
  // Ctrl+T, the words of the text, "gondoskodik", search in the index.
  Window dlg = open_search_on_text_words(frame);
  ASSERT_NE(dlg, 0u) << log_text();
  Window words = open_words_dialog(dlg);
  ASSERT_NE(words, 0u) << log_text();
  output_of("xdotool windowfocus --sync " + std::to_string(words) + " type --delay 30 gondoskodik");
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the word typed"));
  send_key(words, XK_Return);
  ASSERT_TRUE(poll_until([&] { return !shown(words); }, "the words dialog gone"));
  size_t from = log().size();
  ASSERT_TRUE(resend_until_gone(dlg, [&] {
    raise(dlg);
    click_units(dlg, 45, 204, 330, 220);
  }, "the search dialog after a click on its search button"));
  ASSERT_FALSE(wait_line_from("cimmutato 1030 ", from).empty()) << log_text();
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the narrowing done"));
  std::vector<std::uint32_t> after = window_menu_last_row(frame, "menu-after");
  ASSERT_FALSE(after.empty());
  EXPECT_TRUE(after != before) << "the entry shows the narrowed index's caption";
}

// A press on the title index's column divider, held without moving, leaves
// the server to every client: another client's round trip is answered
// while the button is down. The press used to grab the server at once, so
// a release sent as a request (XTest, as here) waited behind the grab for
// ever, and so did every other client.
TEST_F(GuiSecondHour, PressOnTheColumnDividerLeavesTheServerFree) {
  ASSERT_TRUE(xttest::write_file(inst_.root() + "wintrel2.ini", "[Rendszer]\r\nTipp=0\r\n"));
  Window frame = 0;
  LogArea list;
  ASSERT_TRUE(start_at_index(&frame, &list));
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the start done"));
  // The divider stands 200 pixels into the area; the pointer comes to it
  // from the title column, so that the size cursor is up before the press.
  int x = list.x + 200, y = list.y + list.h / 2;
  output_of("xdotool mousemove " + std::to_string(x + 60) + " " + std::to_string(y));
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the pointer over the titles"));
  output_of("xdotool mousemove " + std::to_string(x + 2) + " " + std::to_string(y));
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the pointer over the divider"));
  output_of("xdotool mousedown 1");
  // No X call of this process until the probe has answered: under a grab it
  // would wait for ever.
  Idle settled;
  ASSERT_TRUE(poll_until([&] { return settled(pid_, log_text().size()); }, "the press handled"));
  if (!another_client_answers()) return;
  output_of("xdotool mouseup 1");
  EXPECT_TRUE(poll_until([&] { return quiet(); }, "the release handled"));
}

// Címmutató > Címek nagyítása shows the current title at least as large as
// the title index draws it (it drew in the small field font): the first
// glyph of the title ("2" of the year), as tall in the dialog as in the
// list's current row.
TEST_F(GuiSecondHour, ZoomedTitleIsAsLargeAsTheList) {
  ASSERT_TRUE(xttest::write_file(inst_.root() + "wintrel2.ini", "[Rendszer]\r\nTipp=0\r\n"));
  Window frame = 0;
  LogArea list;
  ASSERT_TRUE(start_at_index(&frame, &list));
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the start done"));
  // The current row (the first) in the list's first column, on its
  // highlight.
  Image before = screenshot(0, "list");
  ASSERT_TRUE(before.ok());
  int lx = list.x + 2, ly = list.y + 2;
  std::uint32_t highlight = before.at(list.x + 190, ly + 2);
  int band = 0;
  while (band < 100 && before.at(list.x + 190, ly + band) == highlight) band++;
  int in_list = first_glyph_rows(before, lx, ly, 180, band, highlight);
  ASSERT_GT(in_list, 0) << "the list's current row";
  size_t from = log().size();
  ASSERT_TRUE(menu_key_until(frame, XK_c, XK_n, "273 1028", from)) << log_text();
  Window dlg = find("C.*m nagy.*tva");
  ASSERT_NE(dlg, 0u) << log_text();
  ASSERT_TRUE(poll_until([&] { return shown(dlg) && quiet(); }, "the zoomed title shown"));
  // Field 220 (5,5, 290 x 155 of 300 x 190): its blank inside, found from
  // a point below the text and left of the scroll bar.
  Image img = screenshot(0, "zoom");
  XWindowAttributes a = {};
  int dx = 0, dy = 0;
  ASSERT_TRUE(attributes(dlg, &a, &dx, &dy));
  int cx = dx + 120 * a.width / 300, cy = dy + 120 * a.height / 190;
  std::uint32_t blank = img.at(cx, cy);
  int x0 = cx, x1 = cx, y0 = cy;
  while (x0 > dx && img.at(x0 - 1, cy) == blank) x0--;
  while (x1 < dx + a.width && img.at(x1 + 1, cy) == blank) x1++;
  while (y0 > dy && img.at(x1 - 2, y0 - 1) == blank) y0--;
  int in_field = first_glyph_rows(img, x0 + 1, y0 + 1, x1 - x0 - 2, cy - y0 - 1, blank);
  EXPECT_GE(in_field, in_list) << "the year's first digit, zoomed against the list's";
  EXPECT_LT(in_field, 2 * in_list) << "a glyph, not a field's edge";
  answer(dlg, "Escape");
}

// What the start adds to the menu bar holds in every language the user
// picks in the system options, and back in Hungarian: the HTML and XML
// export items of the own database (80) in the Text menu, which the menu
// refresh enables while its law text is active and greys while database
// 1's title index is; the database entries of the reopen and jump cascades
// (the reopen cascade's placeholder gone); the favourite the settings
// name. The bar built anew for a language used to lack the two export
// items for the rest of the session.
TEST_F(GuiSecondHour, StartMenuItemsHoldInEveryLanguage) {
  ASSERT_TRUE(xttest::write_file(inst_.root() + "wintrel2.ini",
                                 "[Rendszer]\r\nTipp=0\r\n"
                                 "[Kedvencek]\r\nKedvenc00=1 $ A10T0043.TV $ Kedvenc\r\n"));
  Window frame = 0;
  LogArea list;
  ASSERT_TRUE(start_at_index(&frame, &list));
  // The own database is the sample's sixth; its first text.
  LogArea own = open_database_item(frame, list.handle, 5);
  ASSERT_NE(own.window, 0u) << log_text();
  size_t from = log().size();
  ASSERT_TRUE(open_rows(frame, own, 1)) << log_text();
  int handle = 0, row = 0, slot = -1, paras = 0;
  ASSERT_EQ(sscanf(wait_line_from("opentext " + std::to_string(own.handle) + " 0 ", from).c_str(),
                   "opentext %d %d %d %d", &handle, &row, &slot, &paras),
            4)
      << log_text();
  const std::string text_active = "jogszab 1026 " + std::to_string(4000 + slot);
  const std::string index_active = "cimmutato 1026 " + std::to_string(list.handle);
  // The text active and the program done with it, before windows are
  // switched by their activations.
  ASSERT_FALSE(wait_line_from(text_active, from).empty()) << log_text();
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the text opened"));
  // The cascades' items at the start: the favourite, the six databases'
  // entries in each cascade and no placeholder.
  std::set<long> at_start;
  auto count = [&](long first, long last) {
    return std::count_if(at_start.begin(), at_start.end(),
                         [&](long c) { return c >= first && c <= last; });
  };

  // Each language is chosen while the text is active: the new bar has its
  // states from the start.
  for (size_t i = 0; i < std::size(kLanguages); i++) {
    const Language& l = kLanguages[i];
    SCOPED_TRACE(l.name);
    if (i > 0) {
      ASSERT_TRUE(change_language(frame, kLanguages[i - 1].options, l.choose)) << log_text();
    }
    EXPECT_EQ(states_of(posted_menu(frame, l.text, 1001), {1003, 1004}), "1003 on, 1004 on")
        << log_text();
    ASSERT_TRUE(activate(frame, index_active)) << log_text();
    EXPECT_EQ(states_of(posted_menu(frame, l.text, 1001), {1003, 1004}),
              "1003 greyed, 1004 greyed")
        << log_text();
    std::set<long> items = start_cascade_items(frame, l);
    if (i == 0) {
      at_start = items;
      for (long c : {1200L, 1212L, 1600L, 1700L}) EXPECT_EQ(at_start.count(c), 1u) << c;
      EXPECT_EQ(at_start.count(1500), 0u);
      EXPECT_EQ(count(1501, 1599), 6) << log_text();
      EXPECT_EQ(count(1601, 1699), 6) << log_text();
      EXPECT_EQ(count(1701, 1799), 6) << log_text();
    } else {
      EXPECT_EQ(items, at_start) << log_text();
    }
    ASSERT_TRUE(activate(frame, text_active)) << log_text();
  }
}

// Every key the menu bar answers at start answers the same after each
// language the user picks in the system options, and back in Hungarian:
// F10 takes the bar and Down opens its first pull-down, Alt with a bar
// entry's letter opens that entry, Ctrl+A (an item's accelerator) selects
// the title index's rows. The keys come through the X server as a user
// presses them. A bar built anew used to leave F10 to the window under the
// pointer: Down moved the title index's row.
TEST_F(GuiSecondHour, MenuKeysHoldInEveryLanguage) {
  ASSERT_TRUE(xttest::write_file(inst_.root() + "wintrel2.ini", "[Rendszer]\r\nTipp=0\r\n"));
  Window frame = 0;
  LogArea list;
  ASSERT_TRUE(start_at_index(&frame, &list));
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the start done"));
  for (size_t i = 0; i < std::size(kLanguages); i++) {
    const Language& l = kLanguages[i];
    SCOPED_TRACE(l.name);
    if (i > 0) {
      ASSERT_TRUE(change_language(frame, kLanguages[i - 1].options, l.choose)) << log_text();
    }
    EXPECT_TRUE(real_keys_post(frame, list, "F10", "Down", 1013)) << log_text();
    real_keys(list, "Escape Escape Escape");
    // Alt held down, the letter, Alt let go.
    EXPECT_TRUE(real_keys_post(frame, list,
                               std::string("keydown Alt_L key ") + XKeysymToString(l.title) +
                                   " keyup Alt_L",
                               "", 1025))
        << log_text();
    real_keys(list, "Escape Escape Escape");
    ASSERT_TRUE(poll_until([&] { return quiet(); }, "the menus down"));
    size_t from = log().size();
    EXPECT_TRUE(xttest::resend_until([&] { real_keys(list, "ctrl+a"); },
                                     [&] { return !logged("273 1026", from).empty(); },
                             "Ctrl+A's command", [&] { return quiet(); }))
        << log_text();
  }
}

// The DVD edition starts with its own main menus from the program's menu
// file (their notes in place of the bookmarks: 1040 and 1042 without 1039
// and 1041), in every language the user picks; it goes without the window
// menu's "close all", side bar and window list and the help menu's start
// page, and a bar built anew lacks them as the start's does. The menu
// file used to lack the edition's menus: the start reported it damaged and
// the program ran without a menu bar.
TEST_F(GuiSecondHour, DvdEditionItemsStayOutInEveryLanguage) {
  ASSERT_TRUE(make_dvd_edition());
  ASSERT_TRUE(xttest::write_file(inst_.root() + "wintrel2.ini", "[Rendszer]\r\nTipp=0\r\n"));
  Window frame = 0;
  LogArea list;
  ASSERT_TRUE(start_at_index(&frame, &list));
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the start done"));
  EXPECT_EQ(transient_named("Figyelem", frame), 0u) << "no box of a damaged menu file";
  for (size_t i = 0; i < std::size(kLanguages); i++) {
    const Language& l = kLanguages[i];
    SCOPED_TRACE(l.name);
    if (i > 0) {
      ASSERT_TRUE(change_language(frame, kLanguages[i - 1].options, l.choose)) << log_text();
    }
    EXPECT_EQ(states_of(posted_menu(frame, l.window, 1070), {1070, 1077, 1076, 1047}),
              "1070 on, 1077 absent, 1076 absent, 1047 absent")
        << log_text();
    EXPECT_EQ(states_of(posted_menu(frame, l.help, 1083), {1083, 1111}), "1083 on, 1111 absent")
        << log_text();
    EXPECT_EQ(states_of(posted_menu(frame, l.text, 1001), {1038, 1039, 1040, 1041, 1042}),
              "1038 greyed, 1039 absent, 1040 greyed, 1041 absent, 1042 on")
        << log_text();
  }
}

// The notes as they stand in the write directory's comment files, one
// "database name identifier 'text'" line each, for the failure messages.
std::string notes_shown(const std::string& idx, const std::string& dat) {
  std::string out;
  for (size_t k = 0; (k + 1) * 18 <= idx.size(); k++) {
    const unsigned char* r = (const unsigned char*)idx.data() + k * 18;
    char line[64];
    snprintf(line, sizeof line, "%u %.13s 0x%x '", r[0], (const char*)r + 1,
             (unsigned)(r[14] | r[15] << 8 | r[16] << 16 | (unsigned)r[17] << 24));
    out += line;
    if ((k + 1) * 1024 <= dat.size()) out += std::string(dat.c_str() + k * 1024);
    out += "'\n";
  }
  return out;
}

// On the DVD edition the text menu's bookmark item puts a note on the law
// text's current paragraph in the bookmark's place: a paragraph without a
// note gets an empty one, a paragraph's note keeps what the user wrote in
// it, the notes of other paragraphs stay, and a paragraph without a
// technical name takes none (a box says so). The item used to do nothing
// there.
TEST_F(GuiSecondHour, DvdEditionBookmarkIsANoteOnTheParagraph) {
  ASSERT_TRUE(make_dvd_edition());
  ASSERT_TRUE(xttest::write_file(inst_.root() + "wintrel2.ini", "[Rendszer]\r\nTipp=0\r\n"));
  // The first law of database 1: its caret rows 4, 5 and 6 are the
  // paragraphs of technical names 0x100, 0x101 and 0x102; row 0, its
  // title, has none.
  const char* law = "A10T0043.TV";
  const xtfix::CommentRecord own{1, law, 0x101, iso("saját szöveg a bekezdéshez")};
  const xtfix::CommentRecord other{1, law, 0x102, iso("a következő bekezdésé")};
  const std::string dir = inst_.root() + "kuka/comment/";
  std::string error;
  ASSERT_TRUE(xtfix::write_comments(dir, {own, other}, &error)) << error;
  auto notes = [&] {
    return notes_shown(xttest::file_text(dir + "comment.idx"),
                       xttest::file_text(dir + "comment.dat"));
  };
  auto expected = [](const std::vector<xtfix::CommentRecord>& r) {
    return notes_shown(xtfix::comment_index_bytes(r), xtfix::comment_data_bytes(r));
  };
  struct Case {
    const char* what;
    int row;        // the caret's
    bool box;       // the refusal
    bool new_mark;  // the text shows one note's mark more
    std::vector<xtfix::CommentRecord> after;
  } cases[] = {
      {"the title: no technical name", 0, true, false, {own, other}},
      {"a paragraph without a note gets an empty one", 4, false, true,
       {own, other, {1, law, 0x100, ""}}},
      {"a paragraph's note keeps its text", 5, false, false, {own, other, {1, law, 0x100, ""}}},
  };

  Window frame = 0;
  int slot = -1;
  LogArea text = open_title_row(0, &frame, &slot);
  ASSERT_NE(text.window, 0u) << log_text();
  const std::string caret = "jogszab 1036 " + std::to_string(4000 + slot) + " ";
  ASSERT_FALSE(wait_line(caret + "0").empty()) << log_text();
  // The pixels of the notes' marks in the text area, once the program is
  // quiet: a paragraph's note shows as a mark at its end, drawn in a light
  // yellow that nothing else in the text has (the caret may come and go).
  auto marks = [&] {
    EXPECT_TRUE(poll_until([&] { return quiet(); }, "the text drawn"));
    return screenshot().count(0xFFFF80, text.x, text.y, text.w, text.h);
  };
  int at = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Down on the text until the caret reports the row.
    while (at < c.row) {
      size_t before = log().size();
      ASSERT_TRUE(xttest::resend_until([&] { send_key(text.window, XK_Down); },
                                       [&] { return !logged(caret, before).empty(); },
                                       "the caret's report of a Down", [&] { return quiet(); }))
          << log_text();
      ASSERT_TRUE(poll_until([&] { return quiet(); }, "the caret moved"));
      std::vector<std::string> l = log();
      for (size_t i = l.size(); i-- > 0;)
        if (l[i].rfind(caret, 0) == 0) {
          at = atoi(l[i].c_str() + caret.size());
          break;
        }
    }
    ASSERT_EQ(at, c.row) << log_text();
    const long before = marks();
    // Szöveg, "Megjegyzés könyvjelzőként".
    size_t from = log().size();
    ASSERT_TRUE(xttest::menu_until(
        dpy_,
        [&] {
          raise(frame);
          send_key(frame, XK_z, Mod1Mask);
        },
        [&] { output_of("xdotool key k"); }, [&] { output_of("xdotool key Escape Escape"); },
        [&] { return !logged("273 1040", from).empty(); }, "the item 1040 picked",
        [&] { return quiet(); }))
        << log_text();
    Window box = 0;
    ASSERT_TRUE(poll_until(
        [&] {
          return !logged("done 1040", from).empty() ||
                 (box = transient_named("Figyelem", frame)) != 0;
        },
        "the command done or its box shown"));
    EXPECT_EQ(box != 0, c.box) << log_text();
    if (box) {
      ASSERT_TRUE(answer(box, "Return"));
    }
    ASSERT_FALSE(wait_line_from("done 1040", from).empty()) << log_text();
    EXPECT_EQ(notes(), expected(c.after));
    const long now = marks();
    EXPECT_GT(before, 0) << "the marks of the notes written before the start";
    EXPECT_EQ(now > before, c.new_mark) << before << " pixels of marks, then " << now;
  }
}

// The window menu's side bar item bears its check mark from the start when
// the side-bar option is on (as it is unless the settings say otherwise),
// also on the bar built anew for another language, and the item's command
// takes it off with the option.
TEST_F(GuiSecondHour, SideBarItemShowsItsOptionFromTheStart) {
  ASSERT_TRUE(xttest::write_file(inst_.root() + "wintrel2.ini", "[Rendszer]\r\nTipp=0\r\n"));
  Window frame = 0;
  LogArea list;
  ASSERT_TRUE(start_at_index(&frame, &list));
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the start done"));
  auto checked = [&](KeySym menu) {
    for (const Item& it : posted_menu(frame, menu, 1076))
      if (it.command == 1076) return it.checked ? "checked" : "not checked";
    return "absent";
  };
  EXPECT_STREQ(checked(kLanguages[0].window), "checked") << log_text();
  const Language& english = kLanguages[1];
  ASSERT_TRUE(change_language(frame, kLanguages[0].options, english.choose)) << log_text();
  EXPECT_STREQ(checked(english.window), "checked") << log_text();
  size_t from = log().size();
  ASSERT_TRUE(xttest::menu_until(
      dpy_,
      [&] {
        raise(frame);
        send_key(frame, english.window, Mod1Mask);
      },
      [&] { output_of("xdotool key s"); }, [&] { output_of("xdotool key Escape Escape"); },
      [&] { return !logged("273 1076", from).empty(); }, "the side bar's item",
      [&] { return quiet(); }))
      << log_text();
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the side bar's command done"));
  EXPECT_STREQ(checked(english.window), "not checked") << log_text();
}

}  // namespace
