// Law-text windows opened the way the program opens them: through
// CreateListWindow only. This test names nothing of the text windows' own
// modules, so it links only what the list windows pull in from the views
// library, as the program does; a law-text window that never gets its
// drawing would show an empty area. Relies on a toolkit frame on the test
// display, an engine started on a fixture installation and the list-window
// helpers.
#include <gtest/gtest.h>
#include <X11/Xutil.h>

#include <memory>
#include <string>

#include "engine/xl_access.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "tests/support/motif_leaks.h"
#include "tests/toolkit/gui_support.h"
#include "tests/views/listwin_gui_env.h"

namespace {

using lwenv::pump_until;

xtfix::Database law_db() {
  xtfix::Database db;
  db.number = 1;
  db.name = "Jogszabályok";
  db.short_name = "JOG";
  db.type = 60;
  xtfix::Document d;
  d.file_name = xtfix::make_file_name(2001, 'T', 1, "TV");
  d.title = "2001. évi I. törvény";
  d.kind = 1;
  for (int k = 0; k < 12; k++)
    d.paragraphs.push_back(
        {"@M1~" + std::to_string(k + 1) + ". bekezdés: egyszerű sor néhány szóval."});
  db.documents.push_back(d);
  return db;
}

class ListWinTextKind : public testing::Test {
 protected:
  void SetUp() override {
    if (!gui::Display::get().ok()) GTEST_SKIP() << "no X display and no Xvfb";
    lock_ = std::make_unique<gui::PointerLock>();
    std::string why;
    if (!lwenv::start_gui(&why)) GTEST_SKIP() << why;
    lwenv::focus_frame(true);
    lwenv::owner_log().clear();
    // white / black, selected: grey / black, hits: yellow / black.
    const long colors[10] = {0xFFFFFF, 0x000000, 0xC0C0C0, 0x000000, 0x00FFFF,
                             0x000000, 0xFFFFFF, 0xFF0000, 0xFFFFFF, 0x008000};
    SetGlobalJogszabColor(colors, 100, 1, "helvetica");
    SetGlobalJogszabStyle(1, 1, 1, 0, 1);
    xtfix::Installation in;
    in.databases.push_back(law_db());
    inst_ = std::make_unique<xtopen::Installed>(in);
    ASSERT_TRUE(inst_->ok()) << inst_->error();
    ASSERT_EQ(0, inst_->start());
    cim_ = xl_cimmut_open(lwenv::first_dbase(), 0);
    ASSERT_GE(cim_, 0);
    text_ = xl_text_opencimmut(cim_, 0, 0xFFF2, 0xFFF2);
    ASSERT_GE(text_, 0);
  }
  void TearDown() override {
    if (GlobalDisplay) lwenv::close_all();
    if (text_ >= 0) xl_text_close(text_);
    lwenv::focus_frame(false);
    inst_.reset();
    lock_.reset();
  }
  // Opens a law-text window and waits for its first drawing; its record.
  tagListWinData* open_law(int id) {
    CreateListWindow(id, text_, (char*)"T\xf6rv\xe9ny", lwenv::owner, nullptr, LWKIND_JOGSZAB);
    tagListWinData* w = get_child(id);
    if (!w) return nullptr;
    pump_until([&] { return w->active && w->rowhead >= 0; });
    lwenv::settle();
    return w;
  }
  // Pixels of the drawing area that differ from the background, read with
  // this test's frame raised.
  static int ink(tagListWinData* w) {
    XRaiseWindow(GlobalDisplay, XtWindow(FirstWin->w[FW_SHELL]));
    lwenv::settle();
    XImage* img = XGetImage(GlobalDisplay, XtWindow(w->mdichild->draw), 0, 0, w->width,
                            w->height, AllPlanes, ZPixmap);
    if (!img) return -1;
    int n = 0;
    for (int y = 0; y < w->height; y++)
      for (int x = 0; x < w->width; x++) n += XGetPixel(img, x, y) != w->normalgcv.background;
    XDestroyImage(img);
    return n;
  }

  std::unique_ptr<gui::PointerLock> lock_;
  std::unique_ptr<xtopen::Installed> inst_;
  int cim_ = -1;
  int text_ = -1;
};

TEST_F(ListWinTextKind, LawTextWindowDrawsItsParagraphs) {
  tagListWinData* w = open_law(6001);
  ASSERT_NE(nullptr, w);
  EXPECT_EQ(12, w->count);
  ASSERT_TRUE(w->active) << "the window never drew";
  EXPECT_NE(nullptr, w->mdichild->caret) << "no caret step";
  EXPECT_GT(ink(w), 200) << "no text drawn";
  EXPECT_GE(w->caretrow, 0);
}

}  // namespace
