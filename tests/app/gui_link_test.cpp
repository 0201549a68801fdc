// GUI test of following a cross reference and going back: xtavorin /S on
// the sample installation, the first law of database 1 opened from the
// title index by keys, its link (drawn in the link colour) double-clicked,
// the linked law's window expected in the test log, then "Vissza a
// hivatkozásról" from the Keresés menu (by its mnemonics) moves the caret
// of the first law back to the link's paragraph. The program is run by
// tests/support/program.h.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/support/popups.h"
#include "tests/support/program.h"

namespace {

using xttest::Image;
using Area = xttest::LogArea;
using xttest::parse_area;

class GuiLink : public xttest::ProgramTest {
 protected:
  // Starts /S and opens title row `row` of database 1 with Down and Return;
  // the law text's area (window 0 when it failed).
  Area open_row(int row) { return open_title_row(row, &frame_, &slot_, nullptr); }

  // The screen point in the middle of the first run of link-coloured
  // pixels: the colour, other than the background and the body text's,
  // that forms the longest horizontal runs (the link's text and underline).
  bool find_link(const Image& img, const Area& a, int* x, int* y) {
    std::uint32_t bg = img.background(a.x, a.y, a.w, a.h);
    std::map<std::uint32_t, long> n;
    for (int j = a.y; j < a.y + a.h; j++)
      for (int i = a.x; i < a.x + a.w - 30; i++)
        if (img.at(i, j) != bg) n[img.at(i, j)]++;
    std::uint32_t text = 0;
    long most = 0;
    for (auto& [c, k] : n)
      if (k > most) most = k, text = c;
    // Longest run per other colour.
    std::uint32_t link = 0;
    int best = 0, bx = 0, by = 0;
    for (int j = a.y; j < a.y + a.h; j++) {
      int run = 0;
      for (int i = a.x; i < a.x + a.w - 30; i++) {
        std::uint32_t c = img.at(i, j);
        bool other = c != bg && c != text;
        run = other && (run == 0 || img.at(i - 1, j) == c) ? run + 1 : other ? 1 : 0;
        if (run > best) best = run, link = c, bx = i - run / 2, by = j;
      }
    }
    if (best < 20) return false;
    // Click on the glyphs just above the underline.
    for (int j = by - 1; j > by - 12; j--)
      if (img.at(bx, j) == link || img.at(bx + 1, j) == link || img.at(bx - 1, j) == link) {
        *x = bx;
        *y = j;
        return true;
      }
    *x = bx;
    *y = by - 3;
    return true;
  }

  Window frame_ = 0;
  int slot_ = -1;
};

TEST_F(GuiLink, DoubleClickFollowsTheLinkAndTheMenuGoesBack) {
  Area a = open_row(0);
  ASSERT_NE(a.window, 0u) << log_text();
  std::string source = std::to_string(4000 + slot_);
  ASSERT_FALSE(wait_line("jogszab 1036 " + source + " 0").empty()) << log_text();

  Image img = screenshot_until(frame_, "link", [&](const Image& i) {
    return i.foreground(a.x, a.y, a.w, a.h / 4) > 500;
  });
  ASSERT_TRUE(img.ok());
  int x = 0, y = 0;
  ASSERT_TRUE(find_link(img, a, &x, &y)) << "a link on the first page";

  // Double click on the link: the click's paragraph, then a new law-text
  // window of another slot.
  std::string clicked = "click " + source + " ";
  std::string line, opened;
  size_t before = log().size();
  xttest::resend_until(
      [&] {
        raise(frame_);
        click(0, x, y, 2);
      },
      [&] { return !(opened = wait_line("window 40", 0, before)).empty(); },
      "the linked law's window after a double click on the link", [&] { return quiet(); });
  line = wait_line(clicked, 0, before);
  ASSERT_FALSE(line.empty()) << log_text();
  int para = -1, index = -1;
  sscanf(line.c_str() + clicked.size(), "%d %d", &para, &index);
  EXPECT_GT(para, 0);
  ASSERT_FALSE(opened.empty()) << "the linked law's window\n" << log_text();
  int target = 0, tslot = -1;
  ASSERT_EQ(2, sscanf(opened.c_str(), "window %d %d", &target, &tslot));
  EXPECT_NE(target, 4000 + slot_);
  EXPECT_EQ(target, 4000 + tslot);

  // Keresés > Vissza a hivatkozásról: command 10591, the first law's caret
  // back on the link's paragraph.
  before = log().size();
  bool sent = menu_key_until(frame_, XK_k, XK_v, "273 10591", before);
  ASSERT_TRUE(sent) << log_text();
  EXPECT_FALSE(wait_line_from("jogszab 1036 " + source + " " + std::to_string(para), before)
                   .empty())
      << log_text();
  EXPECT_EQ(wait_exit(100), -1) << "the program still runs";
}

// A window's place and size on the screen.
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

class GuiLinkCascade : public GuiLink {
 protected:
  Rect rect_of(Window w) {
    Rect r;
    XWindowAttributes a = {};
    if (!XGetWindowAttributes(dpy_, w, &a)) return r;
    screen_pos(w, &r.x, &r.y);
    r.w = a.width;
    r.h = a.height;
    return r;
  }
  // The windows from w up to the root, w first.
  std::vector<Window> ancestors(Window w) {
    std::vector<Window> v;
    while (w) {
      v.push_back(w);
      Window root = 0, parent = 0, *kids = nullptr;
      unsigned n = 0;
      if (!XQueryTree(dpy_, w, &root, &parent, &kids, &n)) break;
      if (kids) XFree(kids);
      if (w == root) break;
      w = parent;
    }
    return v;
  }
  // The MDI children (their outermost windows inside the frame's client
  // area) that hold the text areas a and b, and the client area itself.
  bool columns(Window a, Window b, Window* client, Window* ca, Window* cb) {
    std::vector<Window> pa = ancestors(a), pb = ancestors(b);
    for (size_t i = 1; i < pa.size(); i++) {
      auto j = std::find(pb.begin(), pb.end(), pa[i]);
      if (j == pb.end() || j == pb.begin()) continue;
      *client = pa[i];
      *ca = pa[i - 1];
      *cb = *(j - 1);
      return true;
    }
    return false;
  }
  // The mapped children of w from the bottom of the stack to the top.
  std::vector<Window> mapped_stack(Window w) {
    std::vector<Window> v;
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(dpy_, w, &root, &parent, &kids, &n)) return v;
    for (unsigned i = 0; i < n; i++) {
      XWindowAttributes a = {};
      if (XGetWindowAttributes(dpy_, kids[i], &a) && a.map_state == IsViewable) v.push_back(kids[i]);
    }
    if (kids) XFree(kids);
    return v;
  }
  // The most common colour of a child's title row (its top strip).
  std::uint32_t title_colour(const Image& img, const Rect& column) {
    return img.background(column.x + 30, column.y + 5, column.w - 90, 6);
  }
};

// After Ablak > Lépcsőzetes the children overlap. A reference followed by a
// real double click opens on top of its source and keeps the keyboard: the
// press that followed it must not hand the focus (and the top) back.
TEST_F(GuiLinkCascade, FollowedLinkOpensOnTopAndActiveAfterCascade) {
  Area first = open_row(0);
  ASSERT_NE(first.window, 0u) << log_text();
  int source = 4000 + slot_;
  ASSERT_FALSE(wait_line("jogszab 1036 " + std::to_string(source) + " 0").empty()) << log_text();

  // Ablak (the main menu's seventh entry) by a click, Lépcsőzetes by its
  // mnemonic in the posted menu.
  int mx = 0, my = 0, mw = 0, mh = 0;
  ASSERT_EQ(sscanf(wait_line("menu 6 ").c_str(), "menu 6 %d %d %d %d", &mx, &my, &mw, &mh), 4);
  size_t before = log().size();
  std::set<Window> base = xttest::popups(dpy_);
  bool cascaded = xttest::menu_until(
      dpy_,
      [&] {
        raise(frame_);
        click(frame_, mx + mw / 2, my + mh / 2);
      },
      [&] { xttest::output_of("xdotool key l"); },
      [&] { xttest::output_of("xdotool key Escape Escape"); },
      [&] { return !logged("273 1071", before).empty(); }, "the command Lépcsőzetes (cascade)",
      [&] { return quiet(); });
  ASSERT_TRUE(cascaded) << log_text();
  ASSERT_TRUE(xttest::wait_popups_gone(dpy_, base)) << "the Ablak menu going down";
  // The cascade's repaint reports the caret again, like a key's answer
  // does: shots show the new layout only once the program is quiet.
  ASSERT_TRUE(xttest::poll_until([&] { return quiet(); }, "the program quiet after the cascade"));

  // The source's text area where the cascade put it, with its link.
  Rect s = rect_of(first.window);
  ASSERT_GT(s.w, 100);
  Area a = first;
  a.x = s.x, a.y = s.y, a.w = s.w, a.h = s.h;
  Image img = screenshot_until(frame_, "cascaded", [&](const Image& i) {
    return i.foreground(a.x, a.y, a.w, a.h / 4) > 500;
  });
  ASSERT_TRUE(img.ok());
  // The smaller window shows the link only lower down: End (a real key)
  // brings the text's last page, then Up steps back until the link shows.
  int x = 0, y = 0;
  bool link = find_link(img, a, &x, &y);
  std::string caret = "jogszab 1036 " + std::to_string(source) + " ";
  xttest::output_of("xdotool mousemove " + std::to_string(a.x + a.w / 2) + " " +
                    std::to_string(a.y + a.h / 2));
  for (int step = 0; step < 12 && !link; step++) {
    size_t at = log().size();
    const char* key = step == 0 ? "xdotool key End" : "xdotool key Up";
    if (!xttest::resend_until([&] { xttest::output_of(key); },
                              [&] { return !logged(caret, at).empty(); },
                              std::string("the caret's line after ") + key,
                              [&] { return quiet(); }))
      break;
    xttest::poll_until([&] { return quiet(); }, "the program quiet after the key");
    for (int attempt = 0; attempt < 3 && !link; attempt++) {
      img = screenshot(0, "cascaded");
      link = img.ok() && find_link(img, a, &x, &y);
    }
  }
  ASSERT_TRUE(link) << "a link on the cascaded source";

  before = log().size();
  std::string opened;
  bool first_try = true;
  xttest::resend_until(
      [&] {
        // A menu still going down takes the clicks, and a shot taken before
        // the cascade's repaint shows the link where it no longer is: each
        // further try looks again once no menu is up.
        if (!first_try) {
          xttest::wait_popups_gone(dpy_, base);
          img = screenshot(0, "cascaded");
          if (!img.ok() || !find_link(img, a, &x, &y)) return;
        }
        first_try = false;
        raise(frame_);
        click(0, x, y, 2);
      },
      [&] { return !(opened = wait_line("window 40", 0, before)).empty(); },
      "the linked law's window after a double click on the cascaded link",
      [&] { return quiet(); });
  ASSERT_FALSE(opened.empty()) << "the linked law's window\n" << log_text();
  int target = 0, tslot = -1;
  ASSERT_EQ(2, sscanf(opened.c_str(), "window %d %d", &target, &tslot));
  ASSERT_NE(target, source);
  Area t = parse_area(wait_line_from("textarea " + std::to_string(target) + " ", before),
                      "textarea");
  ASSERT_NE(t.window, 0u) << log_text();

  // A real key after the click goes where the keyboard is: the target's
  // caret moves, the source's does not. Its answer also means the click's
  // own events have all been handled.
  std::string tcaret = "jogszab 1036 " + std::to_string(target) + " ";
  std::string scaret = "jogszab 1036 " + std::to_string(source) + " ";
  size_t keyed = log().size();
  std::string moved;
  xttest::resend_until([&] { xttest::output_of("xdotool key Down"); },
                       [&] {
                         moved = wait_line(tcaret, 0, keyed);
                         return !moved.empty() || !wait_line(scaret, 0, keyed).empty();
                       },
                       "a caret line of either window after Down", [&] { return quiet(); });
  EXPECT_FALSE(moved.empty()) << "the target has the keyboard\n" << log_text();
  // Once the program has nothing left to do, the source's caret has not moved.
  ASSERT_TRUE(xttest::poll_until([&] { return quiet(); }, "the program quiet after Down"));
  EXPECT_TRUE(logged(scaret, keyed).empty()) << "the source took the key\n" << log_text();

  // The last child activated is the target.
  std::string last;
  for (const std::string& l : log())
    if (l.rfind("jogszab 1026 ", 0) == 0) last = l;
  EXPECT_EQ(last.rfind("jogszab 1026 " + std::to_string(target) + " ", 0), 0u) << log_text();

  // Stacking: the target's child is the topmost of the client area.
  Window client = 0, scol = 0, tcol = 0;
  ASSERT_TRUE(columns(first.window, t.window, &client, &scol, &tcol));
  std::vector<Window> stack = mapped_stack(client);
  ASSERT_FALSE(stack.empty());
  EXPECT_EQ(stack.back(), tcol) << "the target's window is on top";

  // Pixels: the target's title row shows the active colour and the
  // source's has lost it.
  Rect sc = rect_of(scol), tc = rect_of(tcol);
  std::uint32_t active = title_colour(img, sc);  // before the click
  Image after = screenshot_until(frame_, "followed", [&](const Image& i) {
    return title_colour(i, tc) == active;
  });
  ASSERT_TRUE(after.ok());
  EXPECT_EQ(title_colour(after, tc), active) << "the target's title row is the active one";
  EXPECT_NE(title_colour(after, sc), active) << "the source is no longer active";
}

}  // namespace
