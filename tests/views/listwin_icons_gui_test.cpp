// Title-row icons under X: the EU-change icon is read from the program's
// source directory (a BMP file, read by the toolkit's checked reader),
// scaled to the row height and drawn at the left of rows whose title line
// carries the EU-change flag, with the title moved right past it. A file
// that is not a whole BMP leaves the rows without icon. Its own program:
// the icons are read once per process, at the first window.
#include <gtest/gtest.h>
#include <X11/Xutil.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/xl_access.h"
#include "tests/support/toolkit_double.h"
#include "tests/toolkit/bmp_writer.h"
#include "tests/toolkit/gui_support.h"
#include "tests/views/listwin_gui_env.h"
#include "tests/views/textwin_gui_env.h"

namespace {


xtfix::Database eu_db() {
  xtfix::Database db;
  db.number = 1;
  db.name = "Jogszabályok";
  db.type = 60;
  db.areas.push_back({1, 0, "TV", "Törvény", "Törvények"});
  for (int k = 0; k < 4; k++) {
    xtfix::Document d;
    d.file_name = xtfix::make_file_name(2001, 'T', k + 1, "TV");
    d.title = "Törvény " + std::to_string(k + 1);
    d.extra = "kivonat";
    d.kind = 1;
    d.flags = k == 1 ? 1 : 0;  // row 1 was changed by EU law
    d.paragraphs.push_back({"Első bekezdés"});
    db.documents.push_back(d);
  }
  return db;
}

// Count of pure red pixels in the first `width` columns of row k.
int red_pixels(tagListWinData* w, int k, int width) {
  XImage* img = XGetImage(GlobalDisplay, w->window, 0, 2 + k * w->rowheight, (unsigned)width,
                          (unsigned)w->rowheight, AllPlanes, ZPixmap);
  if (!img) return -1;
  XColor red;
  red.red = 0xFFFF;
  red.green = red.blue = 0;
  XAllocColor(GlobalDisplay, GlobalColormap, &red);
  int n = 0;
  for (int y = 0; y < w->rowheight; y++)
    for (int x = 0; x < width; x++) n += XGetPixel(img, x, y) == red.pixel;
  XDestroyImage(img);
  return n;
}

TEST(ListWinIcons, EuChangedRowsShowTheScaledIcon) {
  xttest::TempDir dir;
  xttest::ScriptedToolkit toolkit;
  toolkit.srcdir = dir.slashed();
  // A 16 x 16 red icon, and a kind-0 window icon that is not a whole XPM.
  Bmp bmp;
  bmp.width = bmp.height = 16;
  bmp.bits = 4;
  bmp.palette = {0xFF0000, 0xFFFFFF};
  bmp.rows.assign(16, std::vector<int>(16, 0));
  std::vector<unsigned char> bytes = bmp.bytes();
  std::ofstream(dir / "eubmp_16.bmp", std::ios::binary)
      .write((const char*)bytes.data(), (std::streamsize)bytes.size());
  std::ofstream(dir / "cimmut.xpm") << "/* XPM */\nstatic char* x[] = {\"16 16";
  lwenv::TextGui env;
  if (!env.start(eu_db(), {}, {/*focus=*/true, /*face=*/nullptr})) return;
  const int slot = env.cim;
  EXPECT_EQ(1, xl_cimmut_iseuchng(slot, 1));
  EXPECT_EQ(0, xl_cimmut_iseuchng(slot, 2));
  int id = lwenv::open_title_window(slot, "icons");
  ASSERT_GT(id, 0);
  tagListWinData* w = get_child(id);
  ASSERT_NE(0u, EuvaltPixmap);
  ASSERT_NE(0u, w->euicon);
  EXPECT_EQ(0u, KindIconPixmap[HK_CIMMUTATO]);  // the broken window icon is left out
  // Scaled to the row height with its aspect kept: square.
  EXPECT_EQ(w->rowheight, w->iconwidth);
  XRaiseWindow(GlobalDisplay, XtWindow(FirstWin->w[FW_SHELL]));
  lwenv::settle();
  // Row 1 has the icon (the current row 0 and row 2 have none).
  EXPECT_GT(red_pixels(w, 1, w->iconwidth), w->rowheight * w->iconwidth / 2);
  EXPECT_EQ(0, red_pixels(w, 2, w->iconwidth));
  env.down();
}

}  // namespace
