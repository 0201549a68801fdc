// GUI test under Xvfb: the program's own UTF-8 literals given to dialog
// controls (list and combo items, texts set by the procedures) show their
// accented letters, read back as the CWI-2 texts they stand for, and CWI-2
// texts pass unchanged. (They once showed two garbage bytes per letter.)
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/apptext.h"
#include "common/dlgbox.h"
#include "common/funcreg.h"
#include "common/resource.h"
#include "dialogs/infodlg.h"
#include "tests/toolkit/dialog_gui_env.h"
#include "toolkit/dialog.h"
#include "toolkit/dlgctrl.h"

namespace dlgtest {
namespace {

class DialogLiterals : public DialogGui {
 protected:
  void SetUp() override {
    DialogGui::SetUp();
    snprintf(saved_, sizeof saved_, "%s", rfn);
    snprintf(rfn, sizeof rfn, "%s/program/source/def.rs", XT_BINARY_DIR);
  }
  void TearDown() override {
    DialogGui::TearDown();
    snprintf(rfn, sizeof rfn, "%s", saved_);
  }
  static Widget button(int dlg, int id) {
    DialogData_tag* d = dlg_find(dlg);
    for (int i = 0; d && i < d->nbuttons; i++)
      if (d->buttons[i].id == id) return d->buttons[i].w;
    return nullptr;
  }
  char saved_[RESNAME_LEN] = "";
};

std::string cwi(const char* utf8) {
  char buf[300];
  apptext_cwi(utf8, buf, sizeof buf);
  return buf;
}

TEST_F(DialogLiterals, AccentedLiteralsShowAndReadBackAsCwi) {
  struct Case {
    std::string given;   // as a procedure passes it
    std::string shown;   // ISO-8859-2, as the widget shows it
    std::string back;    // as the control hands it back
  } cases[] = {
      {"a rögzített címmutatóban szerepelnek", "a r\xF6gz\xEDtett c\xEDmmutat\xF3" "ban szerepelnek",
       cwi("a rögzített címmutatóban szerepelnek")},
      {"Hozzáfűzés ŐŰ", "Hozz\xE1" "f\xFBz\xE9s \xD5\xDB", cwi("Hozzáfűzés ŐŰ")},
      {cwi("Kibocsátó"), "Kibocs\xE1t\xF3", cwi("Kibocsátó")},
      {"plain text", "plain text", "plain text"},
  };
  std::string shown[4], back[4];
  Script s;
  s.then([&] {
     for (int i = 0; i < 4; i++) {
       shown[i] = dlg_shown_text(cases[i].given.c_str(), 299);
       ST_SetText(DLG_PROGRAMINFO, 901, cases[i].given.c_str());
       char buf[300] = "";
       ST_GetText(DLG_PROGRAMINFO, 901, buf, sizeof buf);
       back[i] = buf;
     }
     click(button(DLG_PROGRAMINFO, 2));
   }).start();
  EXPECT_EQ(1, app_run_dialog("PROGRAMINFO", fgv_sugo_program, DLG_PROGRAMINFO));
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(cases[i].shown, shown[i]) << i;
    EXPECT_EQ(cases[i].back, back[i]) << i;
  }
}

}  // namespace
}  // namespace dlgtest
