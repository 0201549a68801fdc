// The two roads of drawing text under X: a law text and a title index drawn
// with Xft (anti-aliased: more than two colours where the glyphs are, and
// the Hungarian words found exactly as their Xft face draws ő, ű, Ő, not as
// õ, û, Õ) and, with XTAVORIN_XFT=0, with the core fonts of the catalogue
// (two colours). The frame is built in this process, the engine started on a
// fixture installation. Screenshots of both are kept in the build folder
// (xftroad_law_*.png, xftroad_titles_*.png).
#include <gtest/gtest.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <set>
#include <string>

#include "engine/xl_access.h"
#include "engine/xl_open.h"
#include "tests/fixture/fixture_texts2.h"
#include "tests/toolkit/gui_support.h"
#include "tests/views/listwin_gui_env.h"
#include "tests/views/textwin_gui_env.h"
#include "toolkit/fontroad.h"
#include "toolkit/options.h"
#include "views/listwin_rules.h"
#include "views/metrics_x.h"
#include "views/metrics_xft.h"
#include "views/textdraw.h"
#include "views/textwin.h"

namespace {

using lwenv::pump_until;

struct Image {
  XImage* img = nullptr;
  int width = 0, height = 0;
  ~Image() {
    if (img) XDestroyImage(img);
  }
};

// The pixels of the code points `text` drawn in face f with fg on bg, as
// the windows draw a run (its cell filled first).
void render(Display* d, XftFont* f, unsigned long fg, unsigned long bg,
            const std::basic_string<FcChar32>& text, Image* out) {
  XGlyphInfo g;
  XftTextExtents32(d, f, text.data(), (int)text.size(), &g);
  out->width = g.xOff;
  out->height = f->ascent + f->descent;
  int s = DefaultScreen(d);
  Pixmap pm = XCreatePixmap(d, DefaultRootWindow(d), (unsigned)out->width, (unsigned)out->height,
                            (unsigned)DefaultDepth(d, s));
  XftDraw* draw = XftDrawCreate(d, pm, DefaultVisual(d, s), DefaultColormap(d, s));
  XColor q[2];
  q[0].pixel = fg;
  q[1].pixel = bg;
  XQueryColors(d, DefaultColormap(d, s), q, 2);
  XftColor c[2];
  for (int i = 0; i < 2; i++) {
    c[i].pixel = q[i].pixel;
    c[i].color = {q[i].red, q[i].green, q[i].blue, 0xFFFF};
  }
  XftDrawRect(draw, &c[1], 0, 0, (unsigned)out->width, (unsigned)out->height);
  XftDrawString32(draw, &c[0], f, 0, f->ascent, text.data(), (int)text.size());
  XftDrawDestroy(draw);
  out->img = XGetImage(d, pm, 0, 0, (unsigned)out->width, (unsigned)out->height, AllPlanes, ZPixmap);
  XFreePixmap(d, pm);
}

// Whether the pixels of `word` occur with their top in rows [y0, y1) of img.
bool occurs(XImage* img, int y0, int y1, const Image& word) {
  if (!img || !word.img || word.width <= 0) return false;
  for (int oy = y0 < 0 ? 0 : y0; oy < y1 && oy + word.height <= img->height; oy++)
    for (int ox = 0; ox + word.width <= img->width; ox++) {
      bool all = true;
      for (int y = 0; y < word.height && all; y++)
        for (int x = 0; x < word.width && all; x++)
          all = XGetPixel(img, ox + x, oy + y) == XGetPixel(word.img, x, y);
      if (all) return true;
    }
  return false;
}

// Distinct colours of the band [y0, y1) of img.
size_t colours(XImage* img, int y0, int y1) {
  std::set<unsigned long> c;
  for (int y = y0; y < y1 && y < img->height; y++)
    for (int x = 0; x < img->width; x++) c.insert(XGetPixel(img, x, y));
  return c.size();
}

// The law: a heading (where the caret stands) and a plain paragraph with
// the Hungarian letters.
xtfix::Database law_db() {
  xtfix::Database db;
  db.number = 1;
  db.name = "Jogszabályok";
  db.short_name = "JOG";
  db.type = 60;
  db.areas.push_back({1, 0, "TV", "Törvény", "Törvények"});
  xtfix::Document d;
  d.file_name = xtfix::make_file_name(2001, 'T', 1, "TV");
  d.title = "2001. évi I. törvény az őrzésről";
  d.extra = "kivonat";
  d.kind = 1;
  d.paragraphs.push_back(xtfix::Paragraph{"@A1~Első fejezet"});
  d.paragraphs.push_back(xtfix::Paragraph{"@M1~Őrző űrlap ŐRZŐ ŰR"});
  db.documents.push_back(d);
  for (int k = 2; k <= 6; k++) {
    xtfix::Document e = d;
    e.file_name = xtfix::make_file_name(2001, 'T', k, "TV");
    e.title = std::to_string(k) + ". törvény az őrzésről";
    db.documents.push_back(e);
  }
  return db;
}

struct Road {
  const char* name;
  const char* env;  // XTAVORIN_XFT
  bool xft;
};

void PrintTo(const Road& r, std::ostream* os) { *os << r.name; }

class XftRoadGui : public testing::TestWithParam<Road> {
 protected:
  void SetUp() override {
    setenv(TK_XFT_ENV, GetParam().env, 1);
    if (!env_.up({/*focus=*/false, "Times New Roman"})) return;
    // The road is chosen when the first text window is laid out.
    jogwin_metrics = nullptr;
    env_.install(law_db());
  }
  void TearDown() override {
    env_.down();
    unsetenv(TK_XFT_ENV);
  }
  static void on_top() {
    XRaiseWindow(GlobalDisplay, XtWindow(FirstWin->w[FW_SHELL]));
    lwenv::settle();
  }
  static XImage* grab(tagListWinData* w) {
    return XGetImage(GlobalDisplay, XtWindow(w->mdichild->draw), 0, 0, w->width, w->height,
                     AllPlanes, ZPixmap);
  }
  lwenv::TextGui env_;
};

TEST_P(XftRoadGui, LawTextDrawsOnTheChosenRoad) {
  const Road& road = GetParam();
  int slot = env_.open_list(0);
  ASSERT_GE(slot, 0);
  int id = 3000 + slot;
  CreateListWindow(id, slot, const_cast<char*>("Őrzés"), lwenv::owner, nullptr, 4);
  tagListWinData* w = get_child(id);
  ASSERT_NE(nullptr, w);
  ASSERT_TRUE(pump_until([&] { return w->active && w->rowhead >= 0; }))
      << "the law-text window's first drawing";
  EXPECT_EQ(road.xft, dynamic_cast<XftMetrics*>(jogwin_metrics) != nullptr) << road.name;
  EXPECT_EQ(!road.xft, dynamic_cast<XFontMetrics*>(jogwin_metrics) != nullptr) << road.name;
  on_top();
  jogwin_ReDraw(w, 0, 0, 0, 0, 1);
  XSync(GlobalDisplay, False);
  lwenv::sh("xwd -silent -id " + std::to_string(lwenv::draw_window(id)) + " | convert xwd:- png:" +
            std::string(XT_BINARY_DIR) + "/xftroad_law_" + road.name + ".png");
  Image shot;
  shot.img = grab(w);
  ASSERT_NE(nullptr, shot.img);
  int r = ring_find_para(w, 1);
  ASSERT_GE(r, 0);
  const tagSorKezdet& row = jogwin_data(w)->view.rows[r];
  int top = row_top(w, r) + row.before;
  int bottom = top + row.height;
  ASSERT_LT(top, w->height);
  size_t n = colours(shot.img, top, bottom);
  if (!road.xft) {
    EXPECT_EQ(2u, n) << "core fonts draw in the text colour on the background only";
    return;
  }
  EXPECT_GT(n, 2u) << "anti-aliased edges";
  // "Őrző" and "űrlap" as the face the layout chose draws them (the size
  // it chose is looked for), and not "Õrzõ" and "ûrlap", the same bytes
  // read as Latin-1.
  XftMetrics* m = XftMetrics::of(GlobalDisplay);
  ASSERT_NE(nullptr, m);
  unsigned long fg = w->normalgcv.foreground, bg = w->normalgcv.background;
  const std::basic_string<FcChar32> right[2] = {{0x150, 'r', 'z', 0x151},
                                                {0x171, 'r', 'l', 'a', 'p'}};
  const std::basic_string<FcChar32> wrong[2] = {{0xD5, 'r', 'z', 0xF5}, {0xFB, 'r', 'l', 'a', 'p'}};
  int size = 6;
  for (; size <= 24; size++) {
    XftFont* f = m->face(m->select(w->fontname, size, w->zoom, 0, 0));
    ASSERT_NE(nullptr, f);
    Image probe;
    render(GlobalDisplay, f, fg, bg, right[0], &probe);
    if (occurs(shot.img, top - probe.height, bottom, probe)) break;
  }
  ASSERT_LE(size, 24) << "Őrző drawn with an Xft face of the text's family";
  XftFont* f = m->face(m->select(w->fontname, size, w->zoom, 0, 0));
  EXPECT_TRUE(XftCharExists(GlobalDisplay, f, 0x171)) << "ű in the face";
  for (int i = 0; i < 2; i++) {
    Image r, x;
    render(GlobalDisplay, f, fg, bg, right[i], &r);
    render(GlobalDisplay, f, fg, bg, wrong[i], &x);
    EXPECT_TRUE(occurs(shot.img, top - r.height, bottom, r)) << "word " << i;
    EXPECT_FALSE(occurs(shot.img, top - x.height, bottom, x)) << "Latin-1 reading of word " << i;
  }
}

TEST_P(XftRoadGui, TitleIndexDrawsOnTheChosenRoad) {
  const Road& road = GetParam();
  ASSERT_TRUE(env_.open_index()) << "the title index";
  const int slot = env_.cim;
  int id = lwenv::open_title_window(slot, "C\xa1mmutat\xa2");
  ASSERT_GT(id, 0) << "the title index's first drawing";
  tagListWinData* w = get_child(id);
  on_top();
  listwin_ReDraw(w, 0, 0, w->width, w->height, 1);
  XSync(GlobalDisplay, False);
  Image shot;
  shot.img = grab(w);
  ASSERT_NE(nullptr, shot.img);
  lwenv::sh("xwd -silent -id " + std::to_string(lwenv::draw_window(id)) + " | convert xwd:- png:" +
            std::string(XT_BINARY_DIR) + "/xftroad_titles_" + road.name + ".png");
  // Row 2: neither current nor marked, drawn in the normal colours.
  int top = listwin_row_top(2, w->first, w->rowheight);
  size_t n = colours(shot.img, top, top + w->rowheight);
  int ink = 0;
  for (int y = top; y < top + w->rowheight; y++)
    for (int x = 0; x < w->separator - 2; x++) ink += XGetPixel(shot.img, x, y) != w->normalgcv.background;
  EXPECT_GT(ink, 40) << "the title drawn";
  if (!road.xft) {
    EXPECT_EQ(2u, n) << "core fonts draw in the text colour on the background only";
    return;
  }
  EXPECT_GT(n, 2u) << "anti-aliased edges";
  XftMetrics* m = XftMetrics::of(GlobalDisplay);
  ASSERT_NE(nullptr, m);
  XftFont* f = m->face(m->select(w->fontname, 10, w->zoom, 0, 0));
  EXPECT_EQ(f->ascent + f->descent, w->rowheight) << "rows as high as the face";
  // "őrzésről" and not "õrzésrõl".
  const std::basic_string<FcChar32> right = {0x151, 'r', 'z', 0xE9, 's', 'r', 0x151, 'l'};
  const std::basic_string<FcChar32> wrong = {0xF5, 'r', 'z', 0xE9, 's', 'r', 0xF5, 'l'};
  Image r, x;
  render(GlobalDisplay, f, w->normalgcv.foreground, w->normalgcv.background, right, &r);
  render(GlobalDisplay, f, w->normalgcv.foreground, w->normalgcv.background, wrong, &x);
  EXPECT_TRUE(occurs(shot.img, top, top + 1, r));
  EXPECT_FALSE(occurs(shot.img, top, top + 1, x));
}

INSTANTIATE_TEST_SUITE_P(Roads, XftRoadGui,
                         testing::Values(Road{"xft", "1", true}, Road{"core", "0", false}),
                         [](const testing::TestParamInfo<Road>& i) { return std::string(i.param.name); });

}  // namespace
