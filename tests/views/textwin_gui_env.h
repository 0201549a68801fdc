// The set-up the law-text window tests share: the display (skipping the
// test without one), the pointer lock, the frame with its fonts and colours
// (lwenv::start_gui), the law-text colours and style, one installation
// written by the fixture writer and started, and its title index and texts
// opened; all of it undone, windows first, when the object goes. Each test
// says what it needs of it (Options, the database, the rows opened).
// Header-only; relies on gtest, the list-window helpers and gui_support.h.
#ifndef XT_TESTS_VIEWS_TEXTWIN_GUI_ENV_H
#define XT_TESTS_VIEWS_TEXTWIN_GUI_ENV_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/xl_access.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "tests/support/need_display.h"
#include "tests/toolkit/gui_support.h"
#include "tests/views/listwin_gui_env.h"
#include "toolkit/options.h"

namespace lwenv {

// The one-law database of the fixture writer.
using xtfix::one_law;

// What a test asks of the set-up.
struct TextGuiOptions {
  // The frame takes the keyboard focus while the test runs.
  bool focus = true;
  // The law text's face; null leaves the law-text colours and style as
  // they are.
  const char* face = "helvetica";
};

class TextGui {
 public:
  using Options = TextGuiOptions;

  TextGui() = default;
  TextGui(const TextGui&) = delete;
  TextGui& operator=(const TextGui&) = delete;
  ~TextGui() { down(); }

  // The display, the lock, the frame and the colours. False when the test
  // was skipped (no display) or failed.
  bool up(const Options& o = Options()) { return run([&] { up_(o); }); }
  // Writes and starts an installation of db.
  bool install(const xtfix::Database& db) { return run([&] { install_(db); }); }
  // Opens the title index of database 1 and, from it, the texts of `rows`.
  bool open_index(const std::vector<int>& rows = {}) { return run([&] { open_index_(rows); }); }
  // up(), install(db) and open_index(rows) in one.
  bool start(const xtfix::Database& db, const std::vector<int>& rows = {0},
             const Options& o = Options()) {
    return up(o) && install(db) && open_index(rows);
  }
  // Opens document k of database 1 as a list of its own, by its title line
  // (as a link or a bookmark does); its slot, or -1 with a failure.
  int open_list(int k) {
    int slot = xl_list_freemt();
    EXPECT_GE(slot, 0);
    if (slot < 0) return -1;
    int rc = xl_list_open(-1, slot, 1, inst_->db().documents[k].title_line.c_str(),
                          xl_dbase_no2dt(inst_->db().number), 0, 0, 1);
    EXPECT_GE(rc, 0) << "document " << k << " opened by its title line";
    if (rc < 0) return -1;
    lists_.push_back(slot);
    return slot;
  }

  // Opens text k (of `texts`) in law-text window id and waits for its first
  // paint and its focus step; the window, or null.
  tagListWinData* open_window(int id, int k, const std::string& caption = "Törvény") {
    CreateListWindow(id, texts[k], const_cast<char*>(caption.c_str()), owner, nullptr,
                     4);
    tagListWinData* w = get_child(id);
    if (!w) return nullptr;
    if (!pump_until([&] { return w->active && w->rowhead >= 0; })) return nullptr;
    pump_until([&] { return FirstWin->maxchild == w->mdichild->slot || !FirstWin->maxmode; });
    settle();
    return w;
  }
  // Closes window id and waits until it is gone.
  static void close_window(int id) {
    M_DestroyWindow(id);
    pump_until([&] { return get_child(id) == nullptr; });
    settle();
  }

  // Closes the windows, the texts, the lists and the title index, hands the
  // focus back and removes the installation; the lock goes last.
  void down() {
    if (GlobalDisplay) close_all();
    for (int t : texts) xl_text_close(t);
    texts.clear();
    for (int s : lists_) xl_list_close(s);
    lists_.clear();
    if (cim >= 0) xl_cimmut_close(cim);
    cim = -1;
    if (focus_ && GlobalDisplay) focus_frame(false);
    focus_ = false;
    // Cascading or tiling ends the frame's maximised mode: the next test
    // opens its windows as the frame had them.
    if (frame_ && frame_ == FirstWin) frame_->maxmode = maxmode_;
    frame_ = nullptr;
    inst_.reset();
    lock_.reset();
  }

  const xtopen::Installed& inst() const { return *inst_; }

  int cim = -1;            // the title index
  std::vector<int> texts;  // the texts opened from it, in the order asked

 private:
  template <class F>
  bool run(F step) {
    step();
    return !testing::Test::IsSkipped() && !testing::Test::HasFatalFailure();
  }
  void up_(const Options& o) {
    if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
    lock_ = std::make_unique<gui::PointerLock>();
    std::string why;
    if (!start_gui(&why)) GTEST_SKIP() << why;
    if (o.focus) focus_frame(true);
    focus_ = o.focus;
    frame_ = FirstWin;
    // A frame that has made no child yet turns maximised mode on with its
    // first one: that is the mode the next test's first window must find.
    if (frame_) maxmode_ = frame_->childcount == 0 ? 1 : frame_->maxmode;
    if (o.face) {
      // white / black, selected: grey / black, hits: yellow / black, cross
      // references: white / blue, links: white / green.
      const long colors[10] = {0xFFFFFF, 0x000000, 0xC0C0C0, 0x000000, 0x00FFFF,
                               0x000000, 0xFFFFFF, 0xFF0000, 0xFFFFFF, 0x008000};
      SetGlobalJogszabColor(colors, 100, 1, o.face);
      SetGlobalJogszabStyle(1, 1, 1, 0, 1);
    }
    owner_log().clear();
  }
  void install_(const xtfix::Database& db) {
    down_install();
    xtfix::Installation in;
    in.databases.push_back(db);
    inst_ = std::make_unique<xtopen::Installed>(in);
    ASSERT_TRUE(inst_->ok()) << inst_->error();
    ASSERT_EQ(0, inst_->start());
  }
  void open_index_(const std::vector<int>& rows) {
    cim = xl_cimmut_open(first_dbase(), 0);
    ASSERT_GE(cim, 0) << "the title index";
    for (int row : rows) {
      int t = xl_text_opencimmut(cim, row, 0xFFF2, 0xFFF2);
      ASSERT_GE(t, 0) << "the text of title row " << row;
      texts.push_back(t);
    }
  }
  // What an earlier installation left open.
  void down_install() {
    for (int s : lists_) xl_list_close(s);
    lists_.clear();
    inst_.reset();
  }

  std::unique_ptr<gui::PointerLock> lock_;
  std::unique_ptr<xtopen::Installed> inst_;
  std::vector<int> lists_;
  bool focus_ = false;
  WindowData_tag* frame_ = nullptr;  // the frame at up(), its mode put back at down()
  unsigned char maxmode_ = 0;
};

}  // namespace lwenv

#endif
