// Law-text windows under X: a toolkit frame built in this process, an engine
// started on a fixture installation, and a law-text window over a law with
// headings, emphasis, footnotes, links, a table and a picture. The window's
// pixels (and a screenshot kept with xwd + convert) show text, table borders
// and the picture; Next and Prior (xdotool --window), a drag of the scroll
// bar's slider and a resize keep the place; a double click reports the
// paragraph and character under the pointer; a law with time states opens in
// the state the engine chooses; rows a closing window uncovers show the text
// as it is after each change of what the window shows.
#include <gtest/gtest.h>
#include <X11/Xutil.h>
#include <Xm/ScrollBar.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/xl_access.h"
#include "engine/xl_markup.h"
#include "engine/xl_open.h"
#include "engine/xl_timestate.h"
#include "tests/fixture/fixture_texts2.h"
#include "tests/toolkit/bmp_writer.h"
#include "tests/toolkit/gui_support.h"
#include "tests/views/listwin_gui_env.h"
#include "tests/views/textwin_gui_env.h"
#include "toolkit/mdi.h"
#include "toolkit/options.h"
#include "views/forward.h"
#include "views/layout.h"
#include "views/textdraw.h"
#include "views/textwin.h"

namespace {

using lwenv::owner_log;
using lwenv::pump_until;

// A 90 x 60 picture of 8-bit palette indexes in diagonal bands of five
// colours.
std::string band_picture() {
  Bmp b;
  b.width = 90;
  b.height = 60;
  b.bits = 8;
  b.palette = {0xFF0000, 0x00C000, 0x0000FF, 0xFFFF00, 0x800080};
  for (int y = 0; y < 60; y++) {
    std::vector<int> row;
    for (int x = 0; x < 90; x++) row.push_back((x / 6 + y / 6) % 5);
    b.rows.push_back(row);
  }
  std::vector<unsigned char> bytes = b.bytes();
  return std::string(bytes.begin(), bytes.end());
}

// A law with every kind of paragraph the window draws, then plain
// paragraphs to scroll through, then the closing line.
xtfix::Database law_db(int plain) {
  std::vector<std::string> p = {
      "@A1~Első fejezet",
      "@M3~Ez a bekezdés sorkizárt szöveg, benne lábjegyzet@Bláb~ és hivatkozás "
      "@C~másik törvény@D~, @G4~félkövér@G0~ és @G2~dőlt@G0~ szavakkal, @G1~aláhúzva@G0~, "
      "elég hosszan ahhoz, hogy több sorba törjön a keskeny ablakban is.",
      "@u0,3,10~@v1500,0,3333~első cella@v1500,0,3333~második cella@v1500,0,3333~harmadik",
      "@Pkep1.bmp~"};
  for (int k = 0; k < plain; k++)
    p.push_back("@M1~" + std::to_string(k + 5) + ". bekezdés: egyszerű sor a görgetéshez, néhány szóval.");
  p.push_back("@N%~");
  xtfix::Database db = lwenv::one_law(p);
  db.pictures.push_back({"kep1.bml", band_picture(), xtfix::PictureCodec::Deflate});
  return db;
}

struct TextWinGuiShot {
  XImage* img = nullptr;
  ~TextWinGuiShot() {
    if (img) XDestroyImage(img);
  }
  unsigned long at(int x, int y) const { return XGetPixel(img, x, y); }
};

class TextWinGui : public testing::Test {
 protected:
  void SetUp() override { env_.up({/*focus=*/false}); }
  void TearDown() override { env_.down(); }
  // Writes and starts the installation and opens document 0 as a text.
  int open_text(const xtfix::Database& db) { return env_.install(db) ? env_.open_list(0) : -1; }
  // Opens a law-text window over the slot and waits for its first drawing.
  int open_window(int slot, const char* caption) {
    int id = 3000 + slot;
    CreateListWindow(id, slot, const_cast<char*>(caption), lwenv::owner, nullptr, 4);
    tagListWinData* w = get_child(id);
    if (!w) return -1;
    pump_until([&] { return w->active && lwenv::count(1037) > 0 && w->rowhead >= 0; });
    lwenv::settle();
    return w->active ? id : -1;
  }
  static void key(int id, const char* keys) {
    lwenv::sh("xdotool key --window " + std::to_string(lwenv::draw_window(id)) + " " + keys);
  }
  static void on_top() {
    Window shell = XtWindow(FirstWin->w[FW_SHELL]);
    XRaiseWindow(GlobalDisplay, shell);
    lwenv::settle();
  }
  // Pixels of a rectangle of the drawing area.
  using Shot = TextWinGuiShot;
  static void grab(int id, Shot* s) {
    tagListWinData* w = get_child(id);
    s->img = XGetImage(GlobalDisplay, lwenv::draw_window(id), 0, 0, w->width, w->height, AllPlanes,
                       ZPixmap);
  }
  static std::string screenshot(int id, const std::string& name) {
    std::string out = std::string(XT_BINARY_DIR) + "/" + name;
    lwenv::sh("xwd -silent -id " + std::to_string(lwenv::draw_window(id)) + " | convert xwd:- png:" +
              out);
    return out;
  }
  // Ring row of paragraph para (its first row), -1 when not in the ring.
  static int row_of(tagListWinData* w, int para) { return ring_find_para(w, para); }
  static std::pair<int, int> place(tagListWinData* w) {
    return {w->toppara, jogwin_data(w)->topoffset};
  }

  lwenv::TextGui env_;
};

TEST_F(TextWinGui, DrawsTextTableAndPicture) {
  int slot = open_text(law_db(20));
  ASSERT_GE(slot, 0);
  int id = open_window(slot, "Törvény");
  ASSERT_GT(id, 0);
  tagListWinData* w = get_child(id);
  EXPECT_EQ(w->count, xl_text_paracount(slot));
  EXPECT_EQ(1, lwenv::count(1033)) << "asked before creation";
  EXPECT_EQ(1, lwenv::count(1037)) << "first expose reported";
  EXPECT_GE(lwenv::count(1036, 0), 1) << "caret on paragraph 0";
  on_top();
  jogwin_ReDraw(w, 0, 0, 0, 0, 1);
  XSync(GlobalDisplay, False);
  std::string png = screenshot(id, "textwin_law.png");
  Shot s;
  grab(id, &s);
  ASSERT_NE(nullptr, s.img);
  unsigned long bg = w->normalgcv.background;

  // Text: the heading's and the justified paragraph's rows carry ink.
  for (int para : {0, 1}) {
    int r = row_of(w, para);
    ASSERT_GE(r, 0);
    int top = row_top(w, r) + jogwin_data(w)->view.rows[r].before;
    int ink = 0;
    for (int y = top; y < top + jogwin_data(w)->view.rows[r].height && y < w->height; y++)
      for (int x = 0; x < w->width; x++) ink += s.at(x, y) != bg;
    EXPECT_GT(ink, 40) << "paragraph " << para;
  }
  // The table: its top border runs along the row across the cells.
  {
    int r = row_of(w, 2);
    ASSERT_GE(r, 0);
    const tagSorKezdet& row = jogwin_data(w)->view.rows[r];
    EXPECT_EQ(row.kind, PARA_TABLE_U);
    int top = row_top(w, r) + row.before;
    ASSERT_LT(top, w->height);
    int best = 0;
    for (int y = top; y < top + 3 && y < w->height; y++) {
      int n = 0;
      for (int x = 0; x < w->width; x++) n += s.at(x, y) != bg;
      if (n > best) best = n;
    }
    EXPECT_GT(best, 200) << "table border line";
  }
  // The picture: many colours in its place.
  {
    int r = row_of(w, 3);
    ASSERT_GE(r, 0);
    const tagSorKezdet& row = jogwin_data(w)->view.rows[r];
    EXPECT_EQ(row.kind, PARA_PICT);
    EXPECT_EQ(row.clipwidth, 90);
    EXPECT_GE(row.height, 60);
    int top = row_top(w, r) + row.before;
    std::set<unsigned long> colours;
    for (int y = top; y < top + 60 && y < w->height; y++)
      for (int x = row.x - w->hoffset; x < row.x - w->hoffset + 90; x++) colours.insert(s.at(x, y));
    EXPECT_GT(colours.size(), 4u) << "picture pixels; screenshot " << png;
  }
  EXPECT_GE(atoi(lwenv::sh("convert " + png + " -format %k info:").c_str()), 5) << png;
}

// Runs the events until the new child's focus step is over (it is the
// maximised child) and nothing is left to handle once the server has
// answered, so that every paint the opening caused has happened.
void settle(MDIChild_tag* c) {
  pump_until([&] { return FirstWin->maxchild == c->slot || !FirstWin->maxmode; });
  lwenv::settle();
}

// Whether two shots of a window's area hold the same pixels.
bool same_pixels(const TextWinGuiShot& a, const TextWinGuiShot& b, int width, int height) {
  if (!a.img || !b.img) return false;
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++)
      if (XGetPixel(a.img, x, y) != XGetPixel(b.img, x, y)) return false;
  return true;
}

// A law-text window is made at the size it keeps (the maximised child's)
// and painted whole once per opening, the first window and a later one (in
// the first one's kept child); each opening takes one focus step (none is
// left over from the window closed before it). The first paint, on the
// freshly shown area, gives the very pixels a repaint gives.
TEST_F(TextWinGui, OneWholePaintPerOpenAtItsFinalSize) {
  int slot = open_text(law_db(60));
  ASSERT_GE(slot, 0);
  int W = 0, H = 0;
  for (int round = 0; round < 2; round++) {
    SCOPED_TRACE(round);
    JogwinPaints before = jogwin_paints;
    long steps = mdi_focus_steps;
    int id = 3000 + slot;
    CreateListWindow(id, slot, const_cast<char*>("Törvény"), lwenv::owner, nullptr, 4);
    tagListWinData* w = get_child(id);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(pump_until([&] { return w->active && w->rowhead >= 0; }))
        << "waited for the window's first paint";
    const int firstw = w->width, firsth = w->height;
    settle(w->mdichild);
    EXPECT_EQ(FirstWin->maxchild, w->mdichild->slot);
    EXPECT_EQ(jogwin_paints.whole - before.whole, 1) << "whole paints of one opening";
    EXPECT_EQ(jogwin_paints.part - before.part, 0) << "partial paints of one opening";
    EXPECT_EQ(mdi_focus_steps - steps, 1) << "focus steps of one opening";
    EXPECT_EQ(w->width, firstw);
    EXPECT_EQ(w->height, firsth);
    mdi_available(FirstWin, &W, &H);
    EXPECT_EQ(w->mdichild->width, W);
    EXPECT_EQ(w->mdichild->height, H);
    Shot first, again;
    grab(id, &first);
    jogwin_ReDraw(w, 0, 0, 0, 0, 1);
    XSync(GlobalDisplay, False);
    grab(id, &again);
    EXPECT_TRUE(same_pixels(first, again, w->width, w->height))
        << "the first paint differs from a repaint";
    M_DestroyWindow(id);
    ASSERT_TRUE(pump_until([&] { return get_child(id) == nullptr; }))
        << "waited for the window to close";
  }
}

// A selected paragraph shows on its own background, and the plain one
// again once it is deselected; the paragraphs around it keep the area's.
TEST_F(TextWinGui, SelectedParagraphShowsOnItsBackground) {
  int slot = open_text(law_db(10));
  ASSERT_GE(slot, 0);
  int id = open_window(slot, "Törvény");
  ASSERT_GT(id, 0);
  tagListWinData* w = get_child(id);
  const int para = 5;
  // The share (per cent) of the pixels of paragraph p's first row that have
  // the selection's colour (a few glyph edges may have it anyway).
  auto marked = [&](int p) {
    int r = row_of(w, p);
    if (r < 0) return -1;
    int top = row_top(w, r);
    int bottom = top + row_total(&jogwin_data(w)->view.rows[r]);
    Shot s;
    grab(id, &s);
    if (!s.img) return -1;
    long n = 0, all = 0;
    for (int y = top; y < bottom && y < w->height; y++)
      for (int x = 0; x < w->width; x++, all++) n += s.at(x, y) == w->markedgcv.background;
    return all ? (int)(100 * n / all) : -1;
  };
  ASSERT_NE(w->markedgcv.background, w->normalgcv.background);
  EXPECT_LT(marked(para), 5);
  SelectPara(w, para);
  lwenv::settle();
  EXPECT_GT(marked(para), 50) << "the selected paragraph's background";
  EXPECT_LT(marked(para - 1), 5);
  EXPECT_LT(marked(para + 1), 5);
  SelectPara(w, para);
  lwenv::settle();
  EXPECT_LT(marked(para), 5) << "deselected";
  EXPECT_GE(marked(para), 0);
}

// A window closed and another opened in the handling of one event: the
// closed one's widgets go only when the handling is over, and their going
// leaves the new window (made in the same MDI place) known as the active
// child.
TEST_F(TextWinGui, WindowClosedAndAnotherOpenedInOneEventLeavesTheNewOneActive) {
  int slot = open_text(law_db(5));
  ASSERT_GE(slot, 0);
  int first = open_window(slot, "Első");
  ASSERT_GT(first, 0);
  const int opening = first + 100;
  ASSERT_TRUE(xttest::run_inside_event(
      [&] {
        M_DestroyWindow(first);
        CreateListWindow(opening, slot, const_cast<char*>("Második"), lwenv::owner, nullptr,
                         4);
      },
      "the event's handling"));
  tagListWinData* w = get_child(opening);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(pump_until([&] { return get_child(first) == nullptr && w->active && w->rowhead >= 0; },
                         "the first window to go and the second to paint"))
      << "waited for the first window to go and the second to paint";
  EXPECT_EQ(w->mdichild->windata, w);
  EXPECT_EQ(M_GetActiveChild(), opening);
}

TEST_F(TextWinGui, NextPriorScrollBarAndResizeKeepThePlace) {
  int slot = open_text(law_db(250));
  ASSERT_GE(slot, 0);
  int id = open_window(slot, "Lapozás");
  ASSERT_GT(id, 0);
  tagListWinData* w = get_child(id);
  ASSERT_EQ(place(w), std::make_pair(0, 0));

  key(id, "Next");
  ASSERT_TRUE(pump_until([&] { return place(w) != std::make_pair(0, 0); }));
  std::pair<int, int> page2 = place(w);
  EXPECT_EQ(w->current, w->toppara);
  key(id, "Next");
  ASSERT_TRUE(pump_until([&] { return place(w) != page2; }));
  key(id, "Prior");
  ASSERT_TRUE(pump_until([&] { return place(w) == page2; })) << w->toppara;
  key(id, "Prior");
  ASSERT_TRUE(pump_until([&] { return place(w) == std::make_pair(0, 0); })) << w->toppara;

  // Dragging the slider half-way down shows the paragraph its value names.
  on_top();
  Widget vbar = w->mdichild->vbar;
  ASSERT_NE(nullptr, vbar);
  Dimension bh = 0, bw = 0;
  XtVaGetValues(vbar, XmNheight, &bh, XmNwidth, &bw, NULL);
  std::string win = std::to_string(XtWindow(vbar));
  int arrow = bw;  // the arrows are as tall as the bar is wide
  lwenv::sh("xdotool mousemove --window " + win + " " + std::to_string(bw / 2) + " " +
            std::to_string(arrow + 2) + " mousedown 1 mousemove --window " + win + " " +
            std::to_string(bw / 2) + " " + std::to_string(bh / 2) + " mouseup 1");
  ASSERT_TRUE(pump_until([&] { return w->toppara > 10; })) << w->toppara;
  int value = 0, slider = 0, inc = 0, page = 0;
  XmScrollBarGetValues(vbar, &value, &slider, &inc, &page);
  EXPECT_EQ(w->toppara, jogwin_para_of_vvalue(value, w->count, w->height));
  EXPECT_EQ(jogwin_data(w)->topoffset, 0);

  // A resize keeps the paragraph at the top.
  int dragged = w->toppara;
  int x, y, cw, ch;
  M_GetWindowPos(id, &x, &y, &cw, &ch);
  unsigned short oldh = w->height;
  M_SetWindowPos(id, x, y, cw - 60, ch - 80);
  bool resized = pump_until([&] { return w->height != oldh && w->rowhead >= 0; });
  int x2, y2, cw2, ch2;
  M_GetWindowPos(id, &x2, &y2, &cw2, &ch2);
  Dimension ah = 0;
  XtVaGetValues(w->mdichild->draw, XmNheight, &ah, NULL);
  ASSERT_TRUE(resized) << "real area height " << ah << " child " << cw << "x" << ch << " -> " << cw2 << "x" << ch2 << " area height "
                       << oldh << " -> " << w->height << " ring head " << w->rowhead;
  lwenv::settle();
  EXPECT_EQ(w->toppara, dragged);
  int t = TopRow(w, nullptr);
  ASSERT_GE(t, 0);
  EXPECT_EQ(jogwin_data(w)->view.rows[t].para, dragged);
}

TEST_F(TextWinGui, RightAndLeftKeysScrollSideways) {
  int slot = open_text(law_db(10));
  ASSERT_GE(slot, 0);
  int id = open_window(slot, "Oldalra");
  ASSERT_GT(id, 0);
  tagListWinData* w = get_child(id);
  on_top();
  // Rightmost ink of the plain paragraph 4's row.
  auto right_ink = [&]() {
    int r = row_of(w, 4);
    if (r < 0) return -1;
    int top = row_top(w, r) + jogwin_data(w)->view.rows[r].before;
    Shot s;
    grab(id, &s);
    if (!s.img) return -1;
    for (int x = w->width - 1; x >= 0; x--)
      for (int y = top; y < top + jogwin_data(w)->view.rows[r].height; y++)
        if (s.at(x, y) != w->normalgcv.background) return x;
    return -1;
  };
  int before = right_ink();
  int inc = w->width / 8;
  ASSERT_GT(before, inc) << "the row reaches past one increment";
  key(id, "Left");
  lwenv::settle();
  EXPECT_EQ(w->hoffset, 0) << "not before 0";
  key(id, "Right");
  ASSERT_TRUE(pump_until([&] { return w->hoffset == inc; })) << w->hoffset;
  lwenv::settle();
  EXPECT_EQ(right_ink(), before - inc) << "the text moved left by the increment";
  // The caret stays at the start of its row's text.
  if (w->caretrow >= 0) {
    EXPECT_EQ(jogwin_data(w)->caretx, jogwin_data(w)->view.rows[w->caretrow].x - w->hoffset);
  }
  key(id, "Left");
  ASSERT_TRUE(pump_until([&] { return w->hoffset == 0; }));
  lwenv::settle();
  EXPECT_EQ(right_ink(), before);
}

TEST_F(TextWinGui, DoubleClickReportsParagraphAndCharacter) {
  int slot = open_text(law_db(10));
  ASSERT_GE(slot, 0);
  int id = open_window(slot, "Kattintás");
  ASSERT_GT(id, 0);
  tagListWinData* w = get_child(id);
  on_top();
  // A point on the first row of the justified paragraph.
  int r = row_of(w, 1);
  ASSERT_GE(r, 0);
  const tagSorKezdet row = jogwin_data(w)->view.rows[r];
  ASSERT_EQ(row.para, 1);
  int px = row.x - w->hoffset + 45;
  int py = row_top(w, r) + row.before + row.height / 2;
  char on;
  int yin;
  ASSERT_EQ(rowindex(w, py, &on, &yin), r);
  int want = charindex(w, r, px, yin);
  ASSERT_GE(want, 0);
  ASSERT_EQ(0, get_para(w, 1));
  char letter = paratext[want];
  owner_log().clear();
  // The second press at once: a pause of ours on a loaded machine could
  // part the double click into two single ones.
  lwenv::sh("xdotool mousemove --window " + std::to_string(lwenv::draw_window(id)) + " " +
            std::to_string(px) + " " + std::to_string(py) + " click --repeat 2 --delay 0 1");
  ASSERT_TRUE(pump_until([&] { return lwenv::count(1034) > 0; }));
  const int* click = nullptr;
  for (const lwenv::Msg& m : owner_log())
    if (m.msg == 1034) click = reinterpret_cast<const int*>(m.l);
  ASSERT_NE(nullptr, click);
  printf("double click: paragraph %d, character %d ('%c')\n", click[0], click[1], letter);
  EXPECT_EQ(click[0], 1);
  EXPECT_EQ(click[1], want);
  EXPECT_EQ(w->current, 1);
  // The single press before it put the caret on that row.
  EXPECT_EQ(w->caretrow, r);
}

TEST_F(TextWinGui, DragOutOfTheBottomAutoScrollsAndSelects) {
  int slot = open_text(law_db(250));
  ASSERT_GE(slot, 0);
  int id = open_window(slot, "Kijelölés");
  ASSERT_GT(id, 0);
  tagListWinData* w = get_child(id);
  on_top();
  int r = row_of(w, 5);
  ASSERT_GE(r, 0);
  int y5 = row_top(w, r) + jogwin_data(w)->view.rows[r].before + 2;
  int r7 = row_of(w, 7);
  int y7 = row_top(w, r7) + jogwin_data(w)->view.rows[r7].before + 2;
  std::string win = std::to_string(lwenv::draw_window(id));
  lwenv::sh("xdotool mousemove --window " + win + " 40 " + std::to_string(y5) + " mousedown 1");
  lwenv::settle();
  // The first move toggles the paragraph under the pointer, later ones
  // every paragraph passed.
  lwenv::sh("xdotool mousemove --window " + win + " 44 " + std::to_string(y5));
  ASSERT_TRUE(pump_until([&] { return xl_text_parasele(slot, 5) > 0; }));
  lwenv::sh("xdotool mousemove --window " + win + " 40 " + std::to_string(y7));
  ASSERT_TRUE(pump_until([&] { return xl_text_parasele(slot, 7) > 0; }));
  EXPECT_GT(xl_text_parasele(slot, 5), 0);
  EXPECT_GT(xl_text_parasele(slot, 6), 0);
  EXPECT_EQ(xl_text_parasele(slot, 8), 0);
  // Selected paragraphs are drawn on the selection background over their
  // whole rows; the others keep the normal one.
  lwenv::settle();
  {
    Shot s;
    grab(id, &s);
    ASSERT_NE(nullptr, s.img);
    int x = w->width * 3 / 4;
    for (int p : {4, 5, 6, 7, 8}) {
      int rr = row_of(w, p);
      ASSERT_GE(rr, 0);
      int yy = row_top(w, rr) + jogwin_data(w)->view.rows[rr].before + 1;
      unsigned long want = (p >= 5 && p <= 7) ? w->markedgcv.background : w->normalgcv.background;
      EXPECT_EQ(s.at(x, yy), want) << "paragraph " << p;
    }
  }
  // Out through the bottom edge with the button held: the window scrolls
  // by itself and selects what comes into view.
  lwenv::sh("xdotool mousemove --window " + win + " 40 " + std::to_string(w->height + 30));
  ASSERT_TRUE(pump_until([&] { return w->autoscrolling && w->toppara > 10; })) << w->toppara;
  lwenv::sh("xdotool mouseup 1");
  ASSERT_TRUE(pump_until([&] { return !w->autoscrolling; }));
  int stopped = w->toppara;
  xttest::run_timeouts_for(200);  // an autoscroll step would have come
  EXPECT_EQ(w->toppara, stopped) << "release stops the timer";
  for (int p = 5; p < stopped; p++) EXPECT_GT(xl_text_parasele(slot, p), 0) << p;
  EXPECT_EQ(xl_text_parasele(slot, 4), 0);
}

TEST_F(TextWinGui, TextWithTimeStatesOpensInTheEngineState) {
  int slot = open_text(xtfix::markup_database());
  ASSERT_GE(slot, 0);
  ASSERT_EQ(1, xl_text_isidogep(slot));
  int id = open_window(slot, "Időállapotok");
  ASSERT_GT(id, 0);
  tagListWinData* w = get_child(id);
  EXPECT_EQ(w->count, xl_text_paracount(slot));
  // The window shows the engine's paragraphs of the chosen state: every
  // paragraph it fetches is the engine's display form.
  int versions = 0;
  for (int p = 0; p < w->count; p++) {
    ASSERT_EQ(0, get_para(w, p)) << p;
    char* engine = xl_text_para(slot, p);
    ASSERT_NE(nullptr, engine);
    std::string e = engine;
    for (char& c : e)
      if (c == '\n') c = ' ';
    if (e.find("@N%") == std::string::npos && e.find((char)0xF1) == std::string::npos) {
      EXPECT_EQ(strlen(paratext), e.size()) << p;
    }
  }
  // Exactly one of the three versions of the changing paragraph is shown:
  // the newest, as the database closes after the last change.
  std::string shown;
  for (int p = 0; p < w->count; p++) {
    get_para(w, p);
    if (strstr(paratext, "ltozat")) {
      versions++;
      shown = paratext;
    }
  }
  EXPECT_EQ(versions, 1);
  EXPECT_NE(std::string::npos, shown.find("harmadik")) << shown;
  EXPECT_GE(xl_list_get_idogepcount(slot), 0);
  printf("time state %d of the text: %s\n", xl_list_get_idogepcount(slot), xl_list_get_date(slot));
}


// A box closing over the window exposes rows the window drew before; their
// repaint must show what the window shows now. After each change of what
// the window shows, an override-redirect window is laid over the drawing
// area and taken away (as a closing dialog is), and the exposed area must
// match a whole repaint of the window pixel for pixel (the caret's columns
// aside: it blinks).
TEST_F(TextWinGui, ExposedRowsShowTheTextAsItIsNow) {
  int slot = open_text(xtfix::markup_database());
  ASSERT_GE(slot, 0);
  int id = open_window(slot, "Időállapotok");
  ASSERT_GT(id, 0);
  tagListWinData* w = get_child(id);
  on_top();
  Display* d = GlobalDisplay;
  // Lays a window over the area and takes it away; waits for the repaint
  // that answers the exposure.
  auto cover_and_uncover = [&]() {
    Window area = lwenv::draw_window(id);
    int rx = 0, ry = 0;
    Window child;
    XTranslateCoordinates(d, area, DefaultRootWindow(d), 0, 0, &rx, &ry, &child);
    XSetWindowAttributes a;
    a.override_redirect = True;
    a.background_pixel = BlackPixel(d, DefaultScreen(d));
    Window box = XCreateWindow(d, DefaultRootWindow(d), rx + 4, ry + 4, (unsigned)w->width - 8,
                               (unsigned)w->height - 8, 0, CopyFromParent, InputOutput, CopyFromParent,
                               CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(d, box);
    pump_until([&] {
      XWindowAttributes at;
      return XGetWindowAttributes(d, box, &at) && at.map_state == IsViewable;
    });
    XSync(d, False);
    long parts = jogwin_paints.part;
    XDestroyWindow(d, box);
    pump_until([&] { return jogwin_paints.part > parts; });
    lwenv::settle();
  };
  // Pixels of the area that differ from those of a whole repaint.
  auto stale_pixels = [&]() {
    Shot exposed;
    grab(id, &exposed);
    jogwin_redraw_all(w);
    lwenv::settle();
    Shot whole;
    grab(id, &whole);
    if (!exposed.img || !whole.img) return -1L;
    int cx = jogwin_data(w)->caretx;
    long n = 0;
    for (int y = 0; y < w->height; y++)
      for (int x = 0; x < w->width; x++)
        if ((x < cx - 2 || x > cx + 2) && exposed.at(x, y) != whole.at(x, y)) n++;
    return n;
  };
  // The changing paragraph the window shows: its number and text.
  auto version = [&](std::string* text) {
    for (int p = 0; p < w->count; p++)
      if (get_para(w, p) == 0 && strstr(paratext, "ltozat")) {
        if (text) *text = paratext;
        return p;
      }
    return -1;
  };
  auto version_shown = [&]() {
    std::string t;
    version(&t);
    return t;
  };
  // The changing paragraph below the top, so that a repaint of the window
  // takes it after others.
  auto show_version = [&]() { jogwin_GotoLine(w, version(nullptr) > 2 ? version(nullptr) - 2 : 0); };
  ASSERT_NE(std::string::npos, version_shown().find("harmadik"));
  show_version();
  lwenv::settle();
  // A key that moves the window's place; waits until it moved.
  auto scroll_by = [&](const char* k) {
    auto before = place(w);
    key(id, k);
    ASSERT_TRUE(pump_until([&] { return place(w) != before; }));
  };
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const Change changes[] = {
      {"an older time state chosen and the window reloaded",
       [&] {
         ASSERT_EQ(0, xl_hatalyos_time(slot, (unsigned)xtfix::markup_day2000() + 10));
         ASSERT_EQ(0, xl_text_reopen(slot));
         M_ujratolt(id);
         ASSERT_EQ(std::string::npos, version_shown().find("harmadik")) << version_shown();
         show_version();
       }},
      {"the newest state chosen again and the window reloaded",
       [&] {
         ASSERT_EQ(0, xl_hatalyos_time(slot, 0xFFFF));
         ASSERT_EQ(0, xl_text_reopen(slot));
         M_ujratolt(id);
         ASSERT_NE(std::string::npos, version_shown().find("harmadik")) << version_shown();
         show_version();
       }},
      {"a paragraph selected", [&] { SelectPara(w, w->toppara); }},
      {"scrolled back by Prior", [&] { scroll_by("Prior"); }},
      {"moved to a paragraph further on", [&] { show_version(); }},
      {"the window refreshed", [&] { M_frissit(id); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    cover_and_uncover();  // the paragraphs shown before the change are kept
    long paints = jogwin_paints.whole + jogwin_paints.part;
    c.make();
    if (HasFatalFailure()) return;
    pump_until([&] { return jogwin_paints.whole + jogwin_paints.part > paints; });
    lwenv::settle();
    cover_and_uncover();
    EXPECT_EQ(0, stale_pixels()) << "the window's top paragraph " << w->toppara;
  }
}

}  // namespace


// The caret is an XOR line: it must lie before the row's first glyph, not
// over it, or "3. §" reads "B. §".
TEST_F(TextWinGui, CaretLiesBeforeTheFirstGlyph) {
  xtfix::Database db = law_db(3);
  db.documents[0].paragraphs.insert(db.documents[0].paragraphs.begin(),
                                    xtfix::Paragraph{"@M1~3. § Bekezdés a kurzor mellett."});
  int slot = open_text(db);
  ASSERT_GE(slot, 0);
  int id = open_window(slot, "Törvény");
  ASSERT_GT(id, 0);
  tagListWinData* w = get_child(id);
  on_top();
  jogwin_CaretHide(w);
  jogwin_ReDraw(w, 0, 0, 0, 0, 1);
  XSync(GlobalDisplay, False);
  jogwin_CaretHide(w);
  int r = row_of(w, 0);
  ASSERT_GE(r, 0);
  jogwin_SetCaretRow(w, r);
  ASSERT_TRUE(w->caretshown);
  XSync(GlobalDisplay, False);
  Shot with;
  grab(id, &with);
  jogwin_CaretHide(w);
  XSync(GlobalDisplay, False);
  Shot without;
  grab(id, &without);
  ASSERT_TRUE(with.img && without.img);
  const tagSorKezdet& row = jogwin_data(w)->view.rows[r];
  int x0 = row.x - w->hoffset;
  int top = row_top(w, r) + row.before;
  int glyph = 0, before = 0, changed_after = 0;
  for (int y = top; y < top + row.height; y++) {
    for (int x = x0; x < x0 + 12; x++) glyph += without.at(x, y) != w->normalgcv.background;
    for (int x = 0; x < w->width; x++) {
      if (with.at(x, y) == without.at(x, y)) continue;
      if (x < x0) before++;
      else changed_after++;
    }
  }
  EXPECT_GT(glyph, 5) << "the digit is drawn at the row's start";
  EXPECT_GT(before, 10) << "the caret shows left of the text";
  EXPECT_EQ(changed_after, 0) << "no caret pixel on the digit";
}

// A table cell's top border lies on the row's first line: the accent of a
// capital taller than the font's ascent must show whole below it, or "Éves"
// reads "Eves". The same word in a cell without a top border gives the
// word's full height.
TEST_F(TextWinGui, TableCellLeavesRoomForCapitalAccents) {
  xtfix::Database db = law_db(3);
  auto& paras = db.documents[0].paragraphs;
  paras.insert(paras.begin(), xtfix::Paragraph{"@u0,2,10~@v1500,0,3333~Éves@v1500,0,0333~Éves"});
  int slot = open_text(db);
  ASSERT_GE(slot, 0);
  int id = open_window(slot, "Törvény");
  ASSERT_GT(id, 0);
  tagListWinData* w = get_child(id);
  on_top();
  jogwin_CaretHide(w);
  jogwin_ReDraw(w, 0, 0, 0, 0, 1);
  jogwin_CaretHide(w);
  XSync(GlobalDisplay, False);
  int r = row_of(w, 0);
  ASSERT_GE(r, 0);
  const tagSorKezdet& row = jogwin_data(w)->view.rows[r];
  ASSERT_EQ(row.kind, PARA_TABLE_U);
  Shot s;
  grab(id, &s);
  ASSERT_NE(nullptr, s.img);
  unsigned long bg = w->normalgcv.background;
  int top = row_top(w, r) + row.before;
  // Rows of ink from y0 on inside a column, between its side borders and
  // above its bottom border.
  auto ink_rows = [&](int col, int y0) {
    int l = oszlopok[2 * col] - w->hoffset + 2;
    int first = -1, last = -1;
    for (int y = y0; y < top + row.height - 2; y++)
      for (int x = l; x < l + 60 && x < w->width; x++)
        if (s.at(x, y) != bg) {
          if (first < 0) first = y;
          last = y;
          break;
        }
    return first < 0 ? 0 : last - first + 1;
  };
  int border = 0;
  for (int x = oszlopok[0] - w->hoffset; x < oszlopok[1] - w->hoffset; x++) border += s.at(x, top) != bg;
  EXPECT_GT(border, 100) << "the first cell's top border";
  int open = ink_rows(1, top);
  EXPECT_GT(open, 5) << "the word in the cell without a top border";
  EXPECT_EQ(ink_rows(0, top + 1), open) << "the word whole under the top border";
}
