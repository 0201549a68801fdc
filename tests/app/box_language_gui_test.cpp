// The program's message boxes in the user's language, in process on the
// test display with the program's own box: each box as it stands on the
// screen (its caption, its text and its buttons, read back from its
// widgets) speaks the language of the option, and a click on one of its
// buttons through the X server ends it.
//  - The export command chosen by its menu id in an active title index
//    asks "Export beállítása / Hozzáfűzi az előző exporthoz?".
//  - A damaged file met at the engine's start is reported by a message
//    filled in from a format, with the file's name and the reason: the box
//    shows the format's translation with the name kept and the reason
//    translated too.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "app/dispatch.h"
#include "common/apptext.h"
#include "common/cmdids.h"
#include "common/engresult.h"
#include "common/funcreg.h"
#include "common/szotar.h"
#include "engine/platform/xl_appservices.h"
#include "engine/xl_damage.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "tests/app/kept_windows.h"
#include "tests/app/menurefresh_test_util.h"
#include "tests/support/files.h"
#include "tests/support/message_box.h"
#include "tests/support/need_display.h"
#include "tests/support/open_env.h"
#include "tests/toolkit/dialog_gui_env.h"
#include "tests/toolkit/gui_support.h"

namespace {

// A UTF-8 text as the widgets show it.
std::string shown(const std::string& utf8) {
  char out[1024];
  return apptext_display(utf8.c_str(), out, sizeof out);
}

class BoxLanguage : public testing::Test, protected apptest::KeptWindows {
 protected:
  void SetUp() override {
    if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
    mrtest::build_frame("app_box_language_gui_test");
    FirstDialog = nullptr;
    for (int i = 0; i < DLG_STACK_SLOTS; i++) DialogOnList[i] = -1;
    xtfix::Installation inst;
    inst.databases.push_back(xtopen::laws_db(3));
    in_.reset(new xtopen::Installed(inst));
    ASSERT_TRUE(in_->ok()) << in_->error();
    FuncReg.progtype = 100;
  }
  void TearDown() override {
    close_kept();
    opciorendszer_language = 0;
    in_.reset();
    xl_damaged_reset();
  }

  // Runs `act`, which shows a box; the box is read while it is up and
  // answered with the button `answer`.
  template <class Act>
  xttest::ShownBox box_of(Act act, int answer) {
    xttest::ShownBox seen;
    bool pressed = false;
    dlgtest::Script s;
    s.when([] { return xttest::shown_box().up; }, "a box on the screen", [&] {
       seen = xttest::shown_box();
       pressed = xttest::press_box_button(answer);
     }).start();
    act();
    xttest::settle();
    EXPECT_TRUE(pressed) << "the box had the button " << answer;
    EXPECT_FALSE(xttest::shown_box().up) << "the button ended the box";
    return seen;
  }

  std::unique_ptr<xtopen::Installed> in_;
  // The program's own boxes, as the start installs them.
  ScopedService<XlAppServices> use_boxes_{xl_app_services, app_engine_services};
};

struct Language {
  const char* name;
  int value;  // opciorendszer_language
};
const Language kLanguages[] = {{"Hungarian", 0}, {"English", 1}, {"German", 2}};

TEST_F(BoxLanguage, ExportQuestionAsksInTheLanguageOfTheOption) {
  struct Texts {
    const char *caption, *text, *yes, *no;
  };
  const Texts texts[] = {
      {"Export beállítása", "Hozzáfűzi az előző exporthoz?", "Igen", "Nem"},
      {"Export settings", "Append to the previous export?", "Yes", "No"},
      {"Exporteinstellungen", "An den vorigen Export anhängen?", "Ja", "Nein"},
  };
  ASSERT_EQ(in_->start(), 0);
  ASSERT_GT(open_index(), 0);
  for (const Language& l : kLanguages) {
    SCOPED_TRACE(l.name);
    const Texts& t = texts[l.value];
    opciorendszer_language = l.value;
    xttest::ShownBox seen = box_of([] { fgv_wintrel(273, IDM_TAVORIN_EXPORT, 0); }, 12);
    EXPECT_EQ(seen.caption, shown(t.caption));
    EXPECT_EQ(seen.text, shown(t.text));
    EXPECT_EQ(seen.buttons, (std::map<int, std::string>{{11, shown(t.yes)}, {12, shown(t.no)}}));
  }
}

TEST_F(BoxLanguage, DamagedFileIsReportedInTheLanguageOfTheOption) {
  // The dates file of database 1 holds a blank first line: no date.
  const std::string dates = in_->db(0).dir + "01datum.dat";
  ASSERT_TRUE(xttest::write_file(dates, "\r\n"));
  struct Texts {
    const char *caption, *format, *ok;
  };
  const Texts texts[] = {
      {"Figyelem", "Sérült fájl: %s (nincs benne dátum)", "Rendben"},
      {"Attention", "Damaged file: %s (it holds no date)", "OK"},
      {"Achtung", "Beschädigte Datei: %s (es enthält kein Datum)", "In Ordnung"},
  };
  for (const Language& l : kLanguages) {
    SCOPED_TRACE(l.name);
    const Texts& t = texts[l.value];
    opciorendszer_language = l.value;
    xl_damaged_reset();
    xttest::ShownBox seen = box_of([&] { in_->start(); }, 10);
    char text[1024];
    snprintf(text, sizeof text, t.format, dates.c_str());
    EXPECT_EQ(seen.caption, shown(t.caption));
    EXPECT_EQ(seen.text, shown(text));
    EXPECT_EQ(seen.buttons, (std::map<int, std::string>{{10, shown(t.ok)}}));
  }
}

}  // namespace
