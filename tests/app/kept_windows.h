// Tests of the application core in process on the test display: document
// windows a case opens on the first database of its installation through
// the engine windows' own creation calls, kept so that the fixture closes
// them when the case ends.
#ifndef XT_TESTS_APP_KEPT_WINDOWS_H
#define XT_TESTS_APP_KEPT_WINDOWS_H

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/engwin.h"
#include "common/messages.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_centre.h"
#include "engine/xl_click.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "tests/fixture/fixture_centre.h"
#include "tests/support/files.h"
#include "tests/support/gui_wait.h"
#include "views/forward.h"

namespace apptest {

class KeptWindows {
 protected:
  int dbase() const { return xl_dbase_no2dt(1); }
  // Keeps window h (when one came about) once the events its making sent
  // are handled; answers h.
  int keep(int h) {
    if (h > 0) windows_.push_back(h);
    xttest::settle();
    return h;
  }
  // A title-index window of the database, active.
  int open_index() {
    int slot = xl_cimmut_open(dbase(), 0);
    if (slot < 0) return -1;
    return keep(EngineCreateCimmutWindow(dbase(), slot, mt_to_handle(slot, HK_CIMMUTATO), "test"));
  }
  // A law-text window of title row `row`, active, with the caller tag `tag`.
  int open_text(int row, const char* tag = "test") {
    int index = xl_cimmut_open(dbase(), 0);
    if (index < 0) return -1;
    int slot = xl_text_opencimmut(index, row, 0, 0);
    xl_cimmut_close(index);
    if (slot < 0) return -1;
    int h = mt_to_handle(slot, HK_JOGSZAB);
    if (EngineCreateJogszabWindow(slot, h, -1, tag, 0, 0, 0) < 0) return -1;
    return keep(h);
  }
  // A centre-lines window of a centre file written in directory `dir`
  // (ending in a slash): a heading, the title index and a law text.
  int open_centre(const std::string& dir) {
    std::string file = dir + "01center.mn1", err;
    if (!xtfix::write_centre_file(file,
                                  {"1 FEJLEC # Jog", "1.1 CIMMUTATO 1, 01cimmut.mn1 # Jog",
                                   "1.2 SZOVEG 1, A10T0001.TV # Kertek"},
                                  &err))
      return -1;
    int slot = xl_center_openfile(dbase(), 4, file.c_str(), "Kozpont");
    if (slot < 0) return -1;
    return keep(EngineCreateCenterWindow(dbase(), slot, mt_to_handle(slot, HK_CENTER), "test"));
  }
  // A comparison window on a text file of two lines written in `dir`, as
  // the comparison command opens its result.
  int open_comparison(const std::string& dir) {
    std::string path = dir + "compared.txt";
    xttest::write_file(path, "Első sor\r\nMásodik sor\r\n");
    int slot = xl_text_openfile(-1, path.c_str(), 1, "2005 / 2008");
    if (slot < 0) return -1;
    int h = mt_to_handle(slot, HK_COMPARAL);
    if (EngineCreateComparalWindow(slot, h, "test") < 0) return -1;
    return keep(h);
  }
  static void activate(int h) {
    SetActiveChild(h);
    xttest::pump_until([&] { return GetActiveChild() == h; },
                       "window " + std::to_string(h) + " to become active");
  }
  // A window of each kind: the title index, the centre lines, the law text
  // of title row 0 (a text with a footnote in its third paragraph, keywords
  // and a picture) with its subtitles, footnote list, keywords, the
  // footnote and the picture, and a comparison; files written in `dir`.
  struct EveryKind {
    int index = 0, centre = 0, law = 0, alcim = 0, lbjlst = 0, keywords = 0, footnote = 0,
        picture = 0, comparison = 0;
  };
  void open_every_kind(const std::string& dir, EveryKind* k) {
    k->index = open_index();
    ASSERT_GT(k->index, 0);
    k->centre = open_centre(dir);
    ASSERT_GT(k->centre, 0);
    k->law = open_text(0);
    ASSERT_GT(k->law, 0);
    int slot = handle_to_mt(k->law);
    k->alcim = mt_to_handle(slot, HK_ALCIM);
    if (!IsCreated(k->alcim)) {
      ASSERT_GE(EngineCreateAlcimWindow(slot, k->alcim, ""), 0);
    }
    keep(k->alcim);
    k->lbjlst = keep(EngineCreateLbjLstWindow(slot, mt_to_handle(slot, HK_LBJLST), ""));
    ASSERT_GT(k->lbjlst, 0);
    ASSERT_GT(xl_text_tszcount(slot), 0);
    k->keywords = keep(EngineCreateTargyszoWindow(slot, mt_to_handle(slot, HK_TARGYSZO), ""));
    ASSERT_GT(k->keywords, 0);
    liststru* l = xl_list_rec(slot);
    l->lbjpara = 2;
    l->lbjno = 1;
    k->footnote = keep(EngineCreateLbjWindow(slot, mt_to_handle(slot, HK_LBJ), ""));
    ASSERT_GT(k->footnote, 0);
    k->picture = keep(EngineCreateWMFWindow(slot, mt_to_handle(slot, HK_WMF), 0, "Kép", ""));
    ASSERT_GT(k->picture, 0);
    k->comparison = open_comparison(dir);
    ASSERT_GT(k->comparison, 0);
  }
  // Closes the kept windows still there (a law text takes its side windows
  // with it).
  void close_kept() {
    for (int h : windows_)
      if (IsCreated(h)) MyDestroyWindow(h);
    xttest::settle();
    windows_.clear();
  }

  std::vector<int> windows_;
};

}  // namespace apptest

#endif
