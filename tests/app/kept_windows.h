// Tests of the application core in process on the test display: document
// windows a case opens on the first database of its installation through
// the engine windows' own creation calls, kept so that the fixture closes
// them when the case ends.
#ifndef XT_TESTS_APP_KEPT_WINDOWS_H
#define XT_TESTS_APP_KEPT_WINDOWS_H

#include <vector>

#include "app/engwin.h"
#include "common/messages.h"
#include "engine/xl_catalog.h"
#include "engine/xl_click.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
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
