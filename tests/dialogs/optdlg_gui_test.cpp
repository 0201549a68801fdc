// GUI tests of the option dialogs, built from the program's own template
// file on the test display (DISPLAY, else a private Xvfb): each dialog shows
// the options at start, OK stores the user's change in its record, the
// option command applies it and the settings file written afterwards holds
// it; Cancel changes nothing. Also the font defaults, zoom rows outside the
// list, the include dialogs locked by the overall mode, the parity boxes of
// the print dialog, the custom colours edited in place and the custom
// toolbar's remove, the two older include dialogs (the include mode alone,
// and every kind as radio buttons, each kind into its own record), the
// newer all-in-one include dialog and the parity boxes clicked as the user
// clicks them, and every box, field, combo and radio group the option table
// places on a dialog. OK and Cancel are clicked as the user clicks them.
#include <gtest/gtest.h>
#include <Xm/List.h>
#include <Xm/ToggleB.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/engwin.h"
#include "common/messages.h"
#include "app/appoptions.h"
#include "app/appservices.h"
#include "common/apptext.h"
#include "app/dispatch.h"
#include "common/dlgbox.h"
#include "common/funcreg.h"
#include "common/inifile.h"
#include "common/resource.h"
#include "common/szotar.h"
#include "dialogs/optdlg.h"
#include "engine/xl_state.h"
#include "tests/app/app_test_util.h"
#include "tests/support/option_values_kept.h"
#include "tests/toolkit/dialog_gui_env.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/fontroad.h"
#include "toolkit/options.h"
#include "toolkit/stubs.h"

namespace dlgtest {
namespace {

std::vector<std::string> repaints;
// The toolbar, menu bar and keyboard switch left alone; every caption empty.
class StillFrame : public ToolkitFrame {
 public:
  void show_toolbar(tag_ToolBarStr*) override {}
  void hide_toolbar() override {}
  void set_cp852(int) override {}
  void create_menu(tag_MenuStr*) override {}
  int get_caption(int, char* b, int) override {
    b[0] = 0;
    return 0;
  }
};
// The repaints of every window noted; reloads do nothing.
class RepaintWindows : public ToolkitCmdWindows {
 public:
  int repaint_all(int a, int b) override {
    repaints.push_back(std::to_string(a) + "-" + std::to_string(b));
    return 0;
  }
  int reload_all(int, int) override { return 0; }
};

// The widget of button `id` of dialog dlg.
Widget button(int dlg, int id) {
  DialogData_tag* d = dlg_find(dlg);
  if (!d) return nullptr;
  for (int i = 0; i < d->nbuttons; i++)
    if (d->buttons[i].id == id) return d->buttons[i].w;
  return nullptr;
}
// The widget of check box or radio button `id` of dialog dlg.
Widget toggle(int dlg, int id) {
  DialogData_tag* d = dlg_find(dlg);
  if (!d) return nullptr;
  for (int i = 0; i < d->nchecks; i++)
    if (d->checks[i].id == id) return d->checks[i].w;
  for (int i = 0; i < d->nradios; i++)
    if (d->radios[i].id == id) return d->radios[i].w;
  return nullptr;
}

class OptionDialogs : public DialogGui {
 protected:
  void SetUp() override {
    DialogGui::SetUp();
    if (IsSkipped()) return;
    snprintf(saved_rfn_, sizeof saved_rfn_, "%s", rfn);
    snprintf(rfn, sizeof rfn, "%s/program/source/def.rs", XT_BINARY_DIR);
    snprintf(INIPATH, XL_PATHMAX, "%s/", tmp_.path().c_str());
    InitFuncReg();
    FuncReg.progtype = 100;
    color_init();
    repaints.clear();
    write_file(tmp_.file("wintrel2.ini"), "");
    ASSERT_EQ(0, OpenIniFile((char*)"wintrel2.ini"));
    ASSERT_EQ(0, loadoptions());
  }
  void TearDown() override {
    DialogGui::TearDown();
    if (IsSkipped()) return;
    ini_clear();
    color_done();
    INIPATH[0] = 0;
    InitFuncReg();
    snprintf(rfn, sizeof rfn, "%s", saved_rfn_);
  }

  // Runs dialog `name` (id, procedure) while `steps` run one after another
  // (each may run a nested dialog, the later steps then act in it). A
  // dialog still open 3 s after the last step is ended with -99. The
  // dialog's result.
  int run_steps(const char* name, int id, WndProcFn proc, std::vector<std::function<void()>> steps) {
    Script s;
    for (auto& f : steps) s.then(std::move(f));
    s.start();
    return app_run_dialog(name, proc, id);
  }
  // The same with one change, then a click of button `end`.
  int run(const char* name, int id, WndProcFn proc, std::function<void()> change, int end) {
    return run_steps(name, id, proc, {[=] {
                                        if (change) change();
                                      },
                                      [=] { press(id, end); }});
  }
  // Runs the dialog, clicks its check boxes or radio buttons `clicks` in
  // turn, then OK.
  int run_clicking(const char* name, int id, WndProcFn proc, const std::vector<int>& clicks) {
    return run(name, id, proc, [=] {
      for (int c : clicks) {
        Widget w = toggle(id, c);
        ASSERT_NE(nullptr, w) << "control " << c;
        click(w);
      }
    }, 1);
  }
  static void press(int id, int end) {
    Widget w = button(id, end);
    ASSERT_NE(nullptr, w) << "dialog " << id << " has no button " << end;
    click(w);
  }


  // The settings file after the options were stored as the program does.
  std::string saved() {
    saveoptions();
    SaveIniFile();
    return read_file(tmp_.file("wintrel2.ini"));
  }
  // The saved file holds `line` ("key=value"), or no entry of that key: a
  // value this run did not change from the default it read is no change
  // to write, and the file reads as that default.
  static bool holds_or_lacks(const std::string& file, const std::string& line) {
    std::string key = line.substr(0, line.find('=') + 1);
    return file.find("\n" + line + "\r\n") != std::string::npos ||
           (file.find("\n" + key) == std::string::npos && file.compare(0, key.size(), key) != 0);
  }
  // The options read again from the saved file, as the next start reads them.
  void read_back() {
    ASSERT_EQ(0, OpenIniFile((char*)"wintrel2.ini"));
    ASSERT_EQ(0, loadoptions());
  }

  // The option variables the case loads and changes (the user texts'
  // language among them) are put back as they were.
  xttest::OptionValuesKept options_kept_;
  TempDir tmp_;
  char saved_rfn_[RESNAME_LEN] = "";
  StillFrame frame_;
  RepaintWindows windows_;
  ScopedService<AppFrame> use_frame_{app_frame, frame_};
  ScopedService<CmdWindows> use_windows_{cmd_windows, windows_};
};

TEST(ZoomRows, StoredValuesPickTheirRows) {
  struct Case {
    int percent, print, row;
  } cases[] = {
      {60, 0, 0},   {100, 0, 5}, {105, 0, 5}, {300, 0, 17}, {50, 0, 5},
      {50, 1, 0},   {60, 1, 1},  {100, 1, 6}, {0, 1, 6},    {300, 1, 18},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.row, optdlg_zoom_row(c.percent, c.print)) << c.percent << " " << c.print;
    if (c.percent != 105 && c.percent != 0 && !(c.percent == 50 && !c.print)) {
      EXPECT_EQ(c.percent, optdlg_zoom_value(c.row, c.print));
    }
  }
}

// Each dialog: a change, OK, the option command; the option and the file
// hold the change. The same change ended with Cancel leaves both alone.
struct Case {
  const char* name;
  int id;
  WndProcFn proc;
  int (*handler)();
  std::function<void()> change;
  std::function<std::string()> value;  // the option as text
  std::string before, after;           // its value at start and after OK
  std::string line;                    // the settings file's line after OK
};

// What a caller of the older all-in-one include dialog applies: the record
// of every kind through its own command.
int apply_all_include() {
  fgv_idm_opcio_include();
  fgv_idm_opcio_dontveny();
  fgv_idm_opcio_apeh();
  fgv_idm_opcio_verseny();
  fgv_idm_opcio_bh();
  fgv_idm_opcio_szk();
  fgv_idm_opcio_komm();
  fgv_idm_opcio_indokol();
  return 0;
}

std::vector<Case> cases() {
  auto num = [](int* v) { return [v] { return std::to_string(*v); }; };
  auto str = [](char* v) { return [v] { return std::string(v); }; };
  return {
      {"FONTDLG", 1026, fgv_opcio_font, fgv_idm_opcio_font,
       [] { CBB_SetSelIndex(1026, 232, 8); }, num(&opciofontpercent_cimmutato), "120", "130",
       "Cimmutato=130"},
      {"COLORDLG", 1027, fgv_opcio_color, fgv_idm_opcio_color,
       [] { CBB_SetSelIndex(1027, 233, 2); }, str(opciocolor_szoveg), "Tavorin", "Monochrome",
       "Szoveg=Monochrome"},
      {"TOOLBARDLG", 1029, fgv_opcio_toolbar, fgv_idm_opcio_toolbar,
       [] { CBB_SetSelIndex(1029, 235, 1); }, str(opciocolor_ikonsor), "Tavorin",
       "Tavorin r\xE9gi", "Ikonsor=Tavorin r\xE9gi"},
      {"RENDSZEROPTIONSDLG", 1031, fgv_opcio_rendszer, fgv_idm_opcio_rendszer,
       [] { CB_SetCheck(1031, 271, 1); }, num(&opciorendszer_autoload), "0", "1", "AutoLoad=1"},
      {"SZOVEGOPTIONSDLG", 1032, fgv_opcio_szoveg, fgv_idm_opcio_szoveg,
       [] { CB_SetCheck(1032, 272, 0); }, num(&opcioszoveg_targyszo), "1", "0", "Targyszo=0"},
      {"PRINTINGOPTIONSDLG", 1035, fgv_opcio_nyomtatas_beallit, fgv_idm_opcio_nyomtatas_beallit,
       [] { CB_SetCheck(1035, 277, 1); }, num(&opcionyomtatas_keresett), "0", "1", "Keresett=1"},
      {"LAPBEALLITDLG", 1034, fgv_opcio_nyomtatas_oldal, fgv_idm_opcio_nyomtatas_oldal,
       [] { ET_SetText(1034, 287, "35", nullptr); }, num(&opcionyomtatasoldal_leftmargo), "20",
       "35", "Balmargo=35"},
      {"VERSENYINCLUDEDLG", 1021, fgv_opcio_verseny, fgv_idm_opcio_verseny,
       [] {
         RB_SetCheck(1021, 300, 251, 0);
         RB_SetCheck(1021, 300, 252, 1);
       },
       num(&opcioinclude_versenyradio), "0", "1", "Verseny=1"},
      {"APEHINCLUDEDLG", 1022, fgv_opcio_apeh, fgv_idm_opcio_apeh,
       [] {
         RB_SetCheck(1022, 300, 252, 0);
         RB_SetCheck(1022, 300, 253, 1);
       },
       num(&opcioinclude_apehradio), "1", "2", "Apeh=2"},
      {"SZKINCLUDEDLG", 1023, fgv_opcio_szk, fgv_idm_opcio_szk,
       [] {
         RB_SetCheck(1023, 300, 253, 0);
         RB_SetCheck(1023, 300, 251, 1);
       },
       num(&opcioinclude_szkradio), "2", "0", "Szk=0"},
      {"BHINCLUDEDLG", 1024, fgv_opcio_bh, fgv_idm_opcio_bh,
       [] {
         RB_SetCheck(1024, 300, 251, 0);
         RB_SetCheck(1024, 300, 252, 1);
       },
       num(&opcioinclude_bhradio), "0", "1", "Bh=1"},
      {"KOMMINCLUDEDLG", 1025, fgv_opcio_komm, fgv_idm_opcio_komm,
       [] {
         RB_SetCheck(1025, 300, 251, 0);
         RB_SetCheck(1025, 300, 252, 1);
       },
       num(&opcioinclude_kommradio), "0", "1", "Komm=1"},
      {"INDOKOLASINCLUDEDLG", 1049, fgv_opcio_indokol, fgv_idm_opcio_indokol,
       [] {
         RB_SetCheck(1049, 300, 251, 0);
         RB_SetCheck(1049, 300, 252, 1);
       },
       num(&opcioinclude_indokolradio), "0", "1", "Indokol=1"},
      {"DONTVENYINCLUDEDLG", 1020, fgv_opcio_dontveny, fgv_idm_opcio_dontveny,
       [] { ET_SetText(1020, 225, "1990", nullptr); }, num(&opcioinclude_dontvenyevtol), "1975",
       "1990", "Dontveny_Tol=1990"},
      {"UJALLINCLUDEDLG", 1050, fgv_opcio_ujallinclude, fgv_idm_opcio_ujinclude,
       [] {
         RB_SetCheck(1050, 229, 251, 0);
         RB_SetCheck(1050, 229, 252, 1);
       },
       num(&opcioinclude_radio), "0", "2", "IncludeAll=2"},
  };
}

TEST_F(OptionDialogs, OkStoresTheChangeAndTheFileHoldsIt) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(1, app_has_template(c.name));
    ASSERT_EQ(c.before, c.value());
    ASSERT_EQ(1, run(c.name, c.id, c.proc, c.change, 1));
    c.handler();
    EXPECT_EQ(c.after, c.value());
    EXPECT_NE(std::string::npos, saved().find(c.line + "\r\n")) << c.line;
  }
}

TEST_F(OptionDialogs, CancelChangesNothing) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    std::string file = saved();
    ASSERT_EQ(0, run(c.name, c.id, c.proc, c.change, 2));
    EXPECT_EQ(c.before, c.value());
    EXPECT_EQ(file, saved());
  }
}

TEST_F(OptionDialogs, FontDefaultsAndRowsOfStoredValues) {
  // The core road lists its three families; the Xft road fontconfig's, with
  // the databases' "Times New Roman" among them.
  struct Road {
    const char* xft;
    const char* stored;
    const char* deffont;  // the default row's family, "" for row 0
  } roads[] = {{"0", "Helvetica", ""}, {"1", "Liberation Sans", "Times New Roman"}};
  for (const Road& r : roads) {
    SCOPED_TRACE(r.xft);
    setenv(TK_XFT_ENV, r.xft, 1);
    opciofontpercent_cimmutato = 105;  // not in the list: 100 %
    opciofontpercent_nyomtatas = 50;
    snprintf(opciofont_szoveg, sizeof opciofont_szoveg, "%s", r.stored);
    int start[3] = {}, defaults[3] = {}, deffont = -1;
    std::string shown, offered_default;
    ASSERT_EQ(1, run("FONTDLG", 1026, fgv_opcio_font, [&] {
      start[0] = CBB_GetSelIndex(1026, 232);
      start[1] = CBB_GetSelIndex(1026, 234);
      char text[64] = "";
      CBB_GetText(1026, 237, text, nullptr, sizeof text);
      shown = text;
      fgv_opcio_font(WM_COMMAND, 235, 0);
      defaults[0] = CBB_GetSelIndex(1026, 232);
      defaults[1] = CBB_GetSelIndex(1026, 233);
      defaults[2] = CBB_GetSelIndex(1026, 234);
      deffont = CBB_GetSelIndex(1026, 237);
    }, 1));
    unsetenv(TK_XFT_ENV);
    EXPECT_EQ(5, start[0]);
    EXPECT_EQ(0, start[1]);
    EXPECT_EQ(r.stored, shown);
    EXPECT_EQ((std::vector<int>{7, 6, 3}), std::vector<int>(defaults, defaults + 3));
    if (!*r.deffont) {
      EXPECT_EQ(0, deffont);  // the font list lacks "Times New Roman"
    }
    EXPECT_EQ(120, retstru_dlg_opcio_font.cimmut);
    EXPECT_EQ(110, retstru_dlg_opcio_font.szoveg);
    EXPECT_EQ(80, retstru_dlg_opcio_font.nyomtatas);
    EXPECT_STREQ(*r.deffont ? r.deffont : "Courier", retstru_dlg_opcio_font.font_szoveg);
  }
}

TEST_F(OptionDialogs, IncludeModeOtherThanByKindLocksTheSingleDialogs) {
  opcioinclude_radio = 1;
  opcioinclude_bhradio = 1;
  bool ok_enabled = true, shown = false;
  ASSERT_EQ(0, run("BHINCLUDEDLG", 1024, fgv_opcio_bh, [&] {
    ok_enabled = XtIsSensitive(button(1024, 1));
    shown = RB_GetCheck(1024, 300, 252) && !RB_GetCheck(1024, 300, 251);
  }, 2));
  EXPECT_FALSE(ok_enabled);
  EXPECT_TRUE(shown);
}

TEST_F(OptionDialogs, CourtDecisionYearsThatAreNoNumbersGiveTheDefaults) {
  ASSERT_EQ(1, run("DONTVENYINCLUDEDLG", 1020, fgv_opcio_dontveny, [] {
    ET_SetText(1020, 225, "abc", nullptr);
    ET_SetText(1020, 226, "", nullptr);
  }, 1));
  EXPECT_EQ(2, retstru_dlg_opcio_dontveny.choice);
  EXPECT_EQ(1977, retstru_dlg_opcio_dontveny.from);
  EXPECT_EQ(2006, retstru_dlg_opcio_dontveny.to);
}

TEST_F(OptionDialogs, PrintParityFromTheBoxes) {
  struct P {
    int even, odd, want;
  } cases[] = {{1, 1, 0}, {1, 0, 2}, {0, 1, 1}, {0, 0, 0}};
  for (const P& p : cases) {
    retstru_dlg_opcio_nyomtatas.parosparatlan = -7;
    ASSERT_EQ(1, run("PRINTDLG", 1033, fgv_opcio_nyomtatas, [&] {
      CB_SetCheck(1033, 270, p.even);
      CB_SetCheck(1033, 271, p.odd);
      ET_SetText(1033, 290, "x", nullptr);
    }, 1));
    EXPECT_EQ(p.want, retstru_dlg_opcio_nyomtatas.parosparatlan) << p.even << p.odd;
    EXPECT_EQ(-1, retstru_dlg_opcio_nyomtatas.from);
    EXPECT_EQ(1, retstru_dlg_opcio_nyomtatas.start);
    EXPECT_EQ(0, retstru_dlg_opcio_nyomtatas.oldalak);  // no window: everything
  }
}

TEST_F(OptionDialogs, CustomColoursChangeAtOnceAndStayAfterCancel) {
  long before = color_egyedi_cimmut_textbk;
  int shown = -1;
  std::string red, green;
  // The colour dialog runs the custom colours inside itself.
  ASSERT_EQ(0, run_steps("COLORDLG", 1027, fgv_opcio_color,
                         {[] { click(button(1027, 117)); },
                          [&] {
                            shown = LB_GetCount(1028, 200);
                            LB_SetSelIndex(1028, 200, 1);
                            fgv_opcio_color_set(WM_COMMAND, 200, 0);
                            char t[16] = "";
                            ET_GetText(1028, 293, t, nullptr, sizeof t);
                            red = t;
                            ET_SetText(1028, 293, "12", nullptr);
                            ET_SetText(1028, 294, "34", nullptr);
                            ET_SetText(1028, 295, "56", nullptr);
                            fgv_opcio_color_set(WM_COMMAND, 295, (unsigned long)CN_CHANGE << 16);
                            // The chooser is cancelled: the fields stay.
                            fgv_opcio_color_set(WM_COMMAND, 116, 0);
                            ET_GetText(1028, 294, t, nullptr, sizeof t);
                            green = t;
                          },
                          [] { press(1028, 2); }, [] { press(1027, 2); }}));
  int r = 0, g = 0, b = 0;
  GetRGB(&r, &g, &b, before);
  EXPECT_EQ(20, shown);
  EXPECT_EQ(std::to_string(r), red);
  EXPECT_EQ(SetRGB(12, 34, 56), color_egyedi_cimmut_textbk);
  EXPECT_EQ("34", green);
}

TEST_F(OptionDialogs, RemovingTheLastCustomButtonSelectsTheNewLast) {
  int palette = 0;
  while (ToolBarPaletta[palette].command != -1 && palette < 3) palette++;
  ASSERT_GE(palette, 3);
  for (int i = 0; i < 3; i++) ToolBarOwn[i] = ToolBarPaletta[i], ToolBarOwn[i].kind = 0;
  ToolBarOwn[3] = tag_ToolBarStr{(char*)"", (char*)"", 2, -1};
  CountToolBarOwn = 4;
  int after_remove = -1, after_insert = -1, rows = -1;
  ASSERT_EQ(1, run("TOOLBARSET", 1030, fgv_opcio_toolbar_set, [&] {
    LB_SetSelIndex(1030, 202, 2);
    fgv_opcio_toolbar_set(WM_COMMAND, 106, 0);
    after_remove = LB_GetSelIndex(1030, 202);
    LB_SetSelIndex(1030, 201, 0);  // a separator after the first button
    LB_SetSelIndex(1030, 202, 0);
    fgv_opcio_toolbar_set(WM_COMMAND, 109, 0);
    after_insert = LB_GetSelIndex(1030, 202);
    rows = LB_GetCount(1030, 202);
  }, 1));
  EXPECT_EQ(1, after_remove);
  EXPECT_EQ(1, after_insert);
  EXPECT_EQ(3, rows);
  EXPECT_EQ(4, CountToolBarOwn);
  EXPECT_EQ(-2, ToolBarOwn[1].kind);
  EXPECT_EQ(ToolBarPaletta[1].command, ToolBarOwn[2].command);
  EXPECT_EQ(-1, ToolBarOwn[3].kind);
}

// A full custom toolbar takes no further button: the end row keeps its
// place instead of being written past the table.
TEST_F(OptionDialogs, FullCustomToolbarTakesNoMoreButtons) {
  for (int i = 0; i < TOOLBAROWN_ROWS - 1; i++)
    ToolBarOwn[i] = ToolBarPaletta[0], ToolBarOwn[i].kind = 0;
  ToolBarOwn[TOOLBAROWN_ROWS - 1] = tag_ToolBarStr{(char*)"", (char*)"", 2, -1};
  CountToolBarOwn = TOOLBAROWN_ROWS;
  int rows = -1;
  ASSERT_EQ(1, run("TOOLBARSET", 1030, fgv_opcio_toolbar_set, [&] {
    LB_SetSelIndex(1030, 201, 1);
    LB_SetSelIndex(1030, 202, 3);
    fgv_opcio_toolbar_set(WM_COMMAND, 109, 0);
    rows = LB_GetCount(1030, 202);
  }, 1));
  EXPECT_EQ(TOOLBAROWN_ROWS, CountToolBarOwn);
  EXPECT_EQ(TOOLBAROWN_ROWS - 1, rows);
  EXPECT_EQ(-1, ToolBarOwn[TOOLBAROWN_ROWS - 1].kind);
}

// The menu item's command reaches the dispatcher, which runs the dialog and
// then the option command: the title index takes the Monochrome colours and
// the windows are repainted.
TEST_F(OptionDialogs, ColourCommandOfTheMenuAppliesTheScheme) {
  long colours[10] = {}, zoom = 0, sw = 0;
  char font[32] = "";
  GetGlobalCimmutColor(colours, &zoom, font, &sw);
  long before = colours[0];
  Script s;
  s.then([] { CBB_SetSelIndex(1027, 232, 2); }).then([] { press(1027, 1); }).start();
  fgv_wintrel(WM_COMMAND, 1061, 0);
  EXPECT_STREQ("Monochrome", opciocolor_cimmut);
  GetGlobalCimmutColor(colours, &zoom, font, &sw);
  EXPECT_NE(before, colours[0]);
  EXPECT_FALSE(repaints.empty());
  EXPECT_NE(std::string::npos, saved().find("Cimmutato=Monochrome\r\n"));
}

// The edition switches: the DVD edition offers the index-file, tool-tip and
// window-restore boxes and stores fixed subtitles, toolbar and keyboard
// values; the other offers the subtitles, toolbar and keyboard.
TEST_F(OptionDialogs, SystemDialogFollowsTheEdition) {
  struct E {
    int dvd;
    int alcim, icon, keyboard, loadf2, tooltip;
  } cases[] = {{0, 1, 0, 1, 0, 0}, {1, 0, 1, 0, 1, 1}};
  for (const E& e : cases) {
    SCOPED_TRACE(e.dvd);
    FuncReg.dvd = (int16_t)e.dvd;
    opcio_cimmutato_tooltip = 0;
    opcioonline_loadf2 = 0;
    ASSERT_EQ(1, run("RENDSZEROPTIONSDLG", 1031, fgv_opcio_rendszer, [&] {
      if (e.dvd) {
        CB_SetCheck(1031, 278, 1);
        CB_SetCheck(1031, 2330, 1);
      } else {
        CB_SetCheck(1031, 273, 1);
        CB_SetCheck(1031, 274, 0);
        CBB_SetSelIndex(1031, 233, 1);
      }
    }, 1));
    const tagOpcioRendszerRet& r = retstru_dlg_opcio_rendszer;
    EXPECT_EQ(e.alcim, r.alcim);
    EXPECT_EQ(e.icon, r.icon);
    EXPECT_EQ(e.keyboard, r.keyboard);
    EXPECT_EQ(e.loadf2, r.loadf2);
    EXPECT_EQ(e.tooltip, r.tooltip);
  }
}

// The values a combo of the option table offers on an edition, in its rows'
// order, as text (a number option's values in decimal, a text option's
// names; the display's fonts by name).
std::vector<std::string> combo_values(const OptionRow& o, bool dvd) {
  const OptionChoices& c = *o.place.choices;
  std::vector<std::string> v;
  if (c.rows == OPTROWS_FONTS) {
    char* fonts = GetFontList();
    for (int i = 0; fonts && fonts[30 * i]; i++)
      v.emplace_back(fonts + 30 * i, strnlen(fonts + 30 * i, 30));
    free(fonts);
    return v;
  }
  for (int i = 0; i < (dvd ? c.dvd_count : c.count); i++)
    v.push_back(o.text ? std::string(c.texts[i])
                       : std::to_string(c.values ? c.values[i] : i));
  return v;
}

// Every check box, number and text field, combo and radio group the option
// table places on a dialog, on both editions: the dialog shows the option,
// the user's change reaches the option through OK and the option command,
// and a control the edition does not show stores the table's value for it.
TEST_F(OptionDialogs, EveryControlOfTheOptionTableReachesItsOption) {
  struct Page {
    const char* name;
    int id;
    WndProcFn proc;
    int (*handler)();
    int page;
  } pages[] = {
      {"RENDSZEROPTIONSDLG", 1031, fgv_opcio_rendszer, fgv_idm_opcio_rendszer, OPTPAGE_RENDSZER},
      {"SZOVEGOPTIONSDLG", 1032, fgv_opcio_szoveg, fgv_idm_opcio_szoveg, OPTPAGE_SZOVEG},
      {"PRINTINGOPTIONSDLG", 1035, fgv_opcio_nyomtatas_beallit, fgv_idm_opcio_nyomtatas_beallit,
       OPTPAGE_NYOMTATAS_BEALLIT},
      {"LAPBEALLITDLG", 1034, fgv_opcio_nyomtatas_oldal, fgv_idm_opcio_nyomtatas_oldal,
       OPTPAGE_NYOMTATAS_OLDAL},
      {"PRINTDLG", 1033, fgv_opcio_nyomtatas, fgv_idm_opcio_nyomtatas, OPTPAGE_NYOMTATAS},
      {"FONTDLG", 1026, fgv_opcio_font, fgv_idm_opcio_font, OPTPAGE_FONT},
      {"COLORDLG", 1027, fgv_opcio_color, fgv_idm_opcio_color, OPTPAGE_COLOR},
      {"TOOLBARDLG", 1029, fgv_opcio_toolbar, fgv_idm_opcio_toolbar, OPTPAGE_TOOLBAR},
      {"INCLUDEDLG", 1019, fgv_opcio_include, fgv_idm_opcio_include, OPTPAGE_INCLUDE},
      {"DONTVENYINCLUDEDLG", 1020, fgv_opcio_dontveny, fgv_idm_opcio_dontveny, OPTPAGE_DONTVENY},
      {"VERSENYINCLUDEDLG", 1021, fgv_opcio_verseny, fgv_idm_opcio_verseny, OPTPAGE_VERSENY},
      {"APEHINCLUDEDLG", 1022, fgv_opcio_apeh, fgv_idm_opcio_apeh, OPTPAGE_APEH},
      {"SZKINCLUDEDLG", 1023, fgv_opcio_szk, fgv_idm_opcio_szk, OPTPAGE_SZK},
      {"BHINCLUDEDLG", 1024, fgv_opcio_bh, fgv_idm_opcio_bh, OPTPAGE_BH},
      {"KOMMINCLUDEDLG", 1025, fgv_opcio_komm, fgv_idm_opcio_komm, OPTPAGE_KOMM},
      {"INDOKOLASINCLUDEDLG", 1049, fgv_opcio_indokol, fgv_idm_opcio_indokol, OPTPAGE_INDOKOL},
      {"ALLINCLUDEDLG", 1050, fgv_opcio_allinclude, apply_all_include, OPTPAGE_ALLINCLUDE},
      {"UJALLINCLUDEDLG", 1050, fgv_opcio_ujallinclude, fgv_idm_opcio_ujinclude,
       OPTPAGE_UJALLINCLUDE},
  };
  // A box starts set on every other row; a number field starts at 100 +
  // row and is typed over with 200 + row, a text field likewise with "t" and
  // "u" + row; a combo or radio group starts at its choice row % n and the
  // next choice is chosen.
  auto field = [](const OptionRow& o) {
    return o.place.kind == OPTCTL_FIELD || o.place.kind == OPTCTL_FIELD_BLANK;
  };
  auto start = [&](int i, const OptionRow& o) { return field(o) ? 100 + i : i % 2; };
  auto changed = [&](int i, const OptionRow& o) { return field(o) ? 200 + i : 1 - i % 2; };
  // Whether a box shows value v set.
  auto box_set = [](const OptionRow& o, int v) {
    return o.place.kind == OPTCTL_BOX_INVERTED ? v == 0 : v == 1;
  };
  auto value = [](const OptionRow& o) {
    return o.text ? std::string(o.text) : std::to_string(*o.number);
  };
  auto set = [](const OptionRow& o, const std::string& v) {
    if (o.text)
      snprintf(o.text, o.size, "%s", v.c_str());
    else
      *o.number = atoi(v.c_str());
  };
  int placed = 0, combos = 0, radios = 0;
  for (int dvd : {0, 1}) {
    for (const Page& p : pages) {
      SCOPED_TRACE(std::string(p.name) + (dvd ? " DVD" : ""));
      FuncReg.dvd = (int16_t)dvd;
      opcioinclude_radio = 0;  // a mode other than by kind locks the per-kind dialogs
      std::vector<std::vector<std::string>> choices(kOptionRowCount);
      for (int i = 0; i < kOptionRowCount; i++) {
        const OptionRow& o = kOptionRows[i];
        if (o.place.page != p.page) continue;
        if (o.place.kind == OPTCTL_RADIO) {
          *o.number = i % o.place.choices->count;
          continue;
        }
        if (o.place.kind == OPTCTL_TEXT) {
          set(o, "t" + std::to_string(i));
          continue;
        }
        if (o.place.kind != OPTCTL_COMBO) {
          *o.number = start(i, o);
          continue;
        }
        choices[i] = combo_values(o, dvd != 0);
        set(o, choices[i].empty() ? "" : choices[i][i % choices[i].size()]);
      }
      auto show_and_change = [&] {
        for (int i = 0; i < kOptionRowCount; i++) {
          const OptionRow& o = kOptionRows[i];
          if (o.place.page != p.page || !option_shown(o, dvd != 0)) continue;
          placed++;
          int id = o.place.control;
          if (o.place.kind == OPTCTL_RADIO) {
            radios++;
            const OptionChoices& c = *o.place.choices;
            EXPECT_EQ(1, RB_GetCheck(p.id, id, c.buttons[i % c.count])) << "group " << id;
            RB_SetCheck(p.id, id, c.buttons[i % c.count], 0);
            RB_SetCheck(p.id, id, c.buttons[(i + 1) % c.count], 1);
          } else if (o.place.kind == OPTCTL_COMBO) {
            combos++;
            int n = (int)choices[i].size();
            if (n == 0) continue;
            EXPECT_EQ(i % n, CBB_GetSelIndex(p.id, id)) << "control " << id;
            CBB_SetSelIndex(p.id, id, (i + 1) % n);
          } else if (o.place.kind == OPTCTL_TEXT) {
            char text[64] = "";
            ET_GetText(p.id, id, text, nullptr, sizeof text);
            EXPECT_EQ("t" + std::to_string(i), text) << "control " << id;
            ET_SetText(p.id, id, ("u" + std::to_string(i)).c_str(), nullptr);
          } else if (field(o)) {
            char text[32] = "";
            ET_GetText(p.id, id, text, nullptr, sizeof text);
            EXPECT_EQ(std::to_string(start(i, o)), text) << "control " << id;
            ET_SetText(p.id, id, std::to_string(changed(i, o)).c_str(), nullptr);
          } else {
            EXPECT_EQ(box_set(o, start(i, o)), CB_GetCheck(p.id, id) == 1) << "control " << id;
            CB_SetCheck(p.id, id, box_set(o, changed(i, o)));
          }
        }
      };
      ASSERT_EQ(1, run(p.name, p.id, p.proc, show_and_change, 1));
      p.handler();
      for (int i = 0; i < kOptionRowCount; i++) {
        const OptionRow& o = kOptionRows[i];
        if (o.place.page != p.page) continue;
        if (o.place.kind == OPTCTL_RADIO) {
          EXPECT_EQ((i + 1) % o.place.choices->count, *o.number) << "group " << o.place.control;
          continue;
        }
        if (o.place.kind == OPTCTL_TEXT) {
          EXPECT_EQ("u" + std::to_string(i), value(o)) << "control " << o.place.control;
          continue;
        }
        if (o.place.kind == OPTCTL_COMBO) {
          int n = (int)choices[i].size();
          std::string want = !option_shown(o, dvd != 0) ? std::to_string(o.place.hidden)
                             : n == 0                  ? value(o)
                                                       : choices[i][(i + 1) % n];
          EXPECT_EQ(want, value(o)) << "control " << o.place.control;
          continue;
        }
        int want = option_shown(o, dvd != 0) ? changed(i, o)
                   : o.place.hidden == OPT_KEEP ? start(i, o)
                                                : o.place.hidden;
        EXPECT_EQ(want, *o.number) << "control " << o.place.control;
      }
    }
  }
  EXPECT_GT(placed, 0);
  EXPECT_GT(combos, 0);
  EXPECT_GT(radios, 0);
}

// The all-in-one include dialog: mode "by kind" with the court decisions'
// year range, the boxes stored inverted.
TEST_F(OptionDialogs, AllIncludeDialogStoresEveryKind) {
  opcioinclude_radio = 0;
  opcioinclude_dontvenyradio = 0;
  bool years_before = true, years_after = false;
  ASSERT_EQ(1, run("UJALLINCLUDEDLG", 1050, fgv_opcio_ujallinclude, [&] {
    DialogData_tag* d = dlg_find(1050);
    Widget from = nullptr;
    for (int i = 0; d && i < d->nedits; i++)
      if (d->edits[i].id == 225) from = d->edits[i].w;
    years_before = from && XtIsSensitive(from);
    CB_SetCheck(1050, 228, 1);
    fgv_opcio_ujallinclude(WM_COMMAND, 228, 0);
    years_after = from && XtIsSensitive(from);
    ET_SetText(1050, 225, "1995", nullptr);
    CB_SetCheck(1050, 240, 0);
  }, 1));
  EXPECT_FALSE(years_before);
  EXPECT_TRUE(years_after);
  const tagOpcioUjIncludeRet& r = retstru_dlg_opcio_ujinclude;
  EXPECT_EQ(0, r.radio);
  EXPECT_EQ(2, r.dontveny);
  EXPECT_EQ(1995, r.evtol);
  EXPECT_EQ(1, r.verseny);
  EXPECT_EQ(0, r.bh);
}

// The newer all-in-one include dialog as the user clicks it: the court
// decisions' box and radio pair make one value (the box chooses the year
// range), the boxes include a kind when set (each shows set for a stored
// 0, and OK with no click keeps what was stored), a mode other than by kind
// locks the kinds; OK, the option command and the settings file.
TEST_F(OptionDialogs, NewerIncludeDialogFromClicks) {
  using Values = std::vector<std::pair<int*, int>>;
  // The boxes of competition, the two journals, commentaries and
  // justifications.
  const std::vector<int> boxes = {240, 241, 227, 233, 238};
  struct C {
    const char* what;
    Values start;
    std::vector<int> clicks;
    Values want;
    std::vector<const char*> lines;
    std::vector<int> shown = {};  // the boxes' states before any click, in the order of boxes
  } cases[] = {
      {"every kind included: every box set, kept",
       {},
       {},
       {{&opcioinclude_versenyradio, 0},
        {&opcioinclude_bhradio, 0},
        {&opcioinclude_ebhradio, 0},
        {&opcioinclude_kommradio, 0},
        {&opcioinclude_indokolradio, 0}},
       {"Verseny=0", "Bh=0", "EBh=0", "Komm=0", "Indokol=0"},
       {1, 1, 1, 1, 1}},
      {"every kind left out: every box clear, kept",
       {{&opcioinclude_versenyradio, 1},
        {&opcioinclude_bhradio, 1},
        {&opcioinclude_ebhradio, 1},
        {&opcioinclude_kommradio, 1},
        {&opcioinclude_indokolradio, 1}},
       {},
       {{&opcioinclude_versenyradio, 1},
        {&opcioinclude_bhradio, 1},
        {&opcioinclude_ebhradio, 1},
        {&opcioinclude_kommradio, 1},
        {&opcioinclude_indokolradio, 1}},
       {"Verseny=1", "Bh=1", "EBh=1", "Komm=1", "Indokol=1"},
       {0, 0, 0, 0, 0}},
      {"only the commentaries left out", {{&opcioinclude_kommradio, 1}}, {},
       {{&opcioinclude_kommradio, 1}, {&opcioinclude_bhradio, 0}}, {"Komm=1", "Bh=0"},
       {1, 1, 1, 0, 1}},
      {"the court box chooses the year range", {}, {228}, {{&opcioinclude_dontvenyradio, 2}},
       {"Dontveny=2"}},
      {"then all the court decisions", {}, {228, 255}, {{&opcioinclude_dontvenyradio, 1}},
       {"Dontveny=1"}},
      {"the court box cleared", {{&opcioinclude_dontvenyradio, 1}}, {228},
       {{&opcioinclude_dontvenyradio, 0}}, {"Dontveny=0"}},
      {"the boxes stored inverted",
       {{&opcioinclude_bhradio, 1}},
       {240, 241, 227, 233, 238},
       {{&opcioinclude_versenyradio, 1},
        {&opcioinclude_bhradio, 0},
        {&opcioinclude_ebhradio, 1},
        {&retstru_dlg_opcio_ebh, 1},
        {&opcioinclude_kommradio, 1},
        {&opcioinclude_indokolradio, 1}},
       {"Verseny=1", "Bh=0", "EBh=1", "Komm=1", "Indokol=1"}},
      {"tax guidance and further material", {}, {256, 236},
       {{&opcioinclude_apehradio, 2}, {&opcioinclude_szkradio, 1}}, {"Apeh=2", "Szk=1"}},
      {"everything locks the kinds", {}, {253, 240, 228},
       {{&opcioinclude_radio, 1}, {&opcioinclude_versenyradio, 0},
        {&opcioinclude_dontvenyradio, 0}},
       {"IncludeAll=1", "Verseny=0", "Dontveny=0"}},
      {"nothing", {{&opcioinclude_radio, 1}}, {252}, {{&opcioinclude_radio, 2}},
       {"IncludeAll=2"}},
      {"by kind unlocks them", {{&opcioinclude_radio, 2}}, {251, 240},
       {{&opcioinclude_radio, 0}, {&opcioinclude_versenyradio, 1}}, {"IncludeAll=0", "Verseny=1"}},
      {"a stored mode out of range shows by kind", {{&opcioinclude_radio, 7}}, {240},
       {{&opcioinclude_radio, 0}, {&opcioinclude_versenyradio, 1}}, {"IncludeAll=0"}},
      {"the stored years kept", {{&opcioinclude_dontvenyradio, 2}}, {},
       {{&opcioinclude_dontvenyradio, 2},
        {&opcioinclude_dontvenyevtol, 1980},
        {&opcioinclude_dontvenyevig, 1999}},
       {"Dontveny=2", "Dontveny_Tol=1980", "Dontveny_Ig=1999"}},
  };
  for (const C& c : cases) {
    SCOPED_TRACE(c.what);
    for (int* v : {&opcioinclude_radio, &opcioinclude_dontvenyradio, &opcioinclude_apehradio,
                   &opcioinclude_szkradio, &opcioinclude_versenyradio, &opcioinclude_bhradio,
                   &opcioinclude_ebhradio, &opcioinclude_kommradio, &opcioinclude_indokolradio,
                   &retstru_dlg_opcio_ebh})
      *v = 0;
    opcioinclude_dontvenyevtol = 1980;
    opcioinclude_dontvenyevig = 1999;
    for (const auto& v : c.start) *v.first = v.second;
    std::vector<int> shown;
    ASSERT_EQ(1, run("UJALLINCLUDEDLG", 1050, fgv_opcio_ujallinclude, [&] {
      // As the user sees them: the toggle widgets' own state.
      for (int b : boxes) {
        Widget w = toggle(1050, b);
        ASSERT_NE(nullptr, w) << "box " << b;
        shown.push_back(XmToggleButtonGetState(w) ? 1 : 0);
      }
      for (int k : c.clicks) {
        Widget w = toggle(1050, k);
        ASSERT_NE(nullptr, w) << "control " << k;
        click(w);
      }
    }, 1));
    if (!c.shown.empty()) {
      EXPECT_EQ(c.shown, shown) << "boxes 240, 241, 227, 233, 238";
    }
    fgv_idm_opcio_ujinclude();
    for (const auto& v : c.want) EXPECT_EQ(v.second, *v.first);
    std::string file = saved();
    for (const char* line : c.lines) EXPECT_TRUE(holds_or_lacks(file, line)) << line << "\n" << file;
  }
}

// The print dialog's parity boxes as the user clicks them: the even pages'
// box adds 2, the odd pages' 1, both or neither give every page (0).
TEST_F(OptionDialogs, PrintParityFromClickedBoxes) {
  struct P {
    int start;
    std::vector<int> clicks;  // 270 even pages, 271 odd pages
    int want;
  } cases[] = {{0, {}, 0},    {1, {}, 1},    {2, {}, 2},         {0, {270}, 1},
               {0, {271}, 2}, {1, {270}, 0}, {2, {270}, 0},      {1, {271, 270}, 2}};
  for (const P& p : cases) {
    SCOPED_TRACE(std::to_string(p.start) + " and " + std::to_string(p.clicks.size()) + " clicks");
    opcionyomtatas_parosparatlan = p.start;
    ASSERT_EQ(1, run_clicking("PRINTDLG", 1033, fgv_opcio_nyomtatas, p.clicks));
    fgv_idm_opcio_nyomtatas();
    EXPECT_EQ(p.want, opcionyomtatas_parosparatlan);
    std::string file = saved();
    EXPECT_TRUE(holds_or_lacks(file, "ParosParatlan=" + std::to_string(p.want))) << file;
    read_back();
    EXPECT_EQ(p.want, opcionyomtatas_parosparatlan) << "read back";
  }
}

// The older all-in-one include dialog shows every kind from its option and
// stores each kind's button in that kind's record; the court decisions keep
// their year range, which this form does not show.
TEST_F(OptionDialogs, OlderAllIncludeDialogStoresEachKindInItsRecord) {
  opcioinclude_radio = 0;
  opcioinclude_dontvenyradio = 2;
  opcioinclude_apehradio = 1;
  opcioinclude_szkradio = 2;
  opcioinclude_dontvenyevtol = 1980;
  opcioinclude_dontvenyevig = 1999;
  struct Pick {
    int group, from, to;
  } picks[] = {{3010, 251, 252}, {3011, 253, 228}, {3012, 232, 233}, {3013, 235, 236},
               {3014, 238, 239}, {3015, 243, 241}, {3016, 245, 246}, {3017, 248, 249}};
  std::vector<int> shown;
  ASSERT_EQ(1, run("ALLINCLUDEDLG", 1050, fgv_opcio_allinclude, [&] {
    for (const Pick& p : picks) {
      shown.push_back(RB_GetCheck(1050, p.group, p.from));
      RB_SetCheck(1050, p.group, p.from, 0);
      RB_SetCheck(1050, p.group, p.to, 1);
    }
  }, 1));
  EXPECT_EQ(std::vector<int>(8, 1), shown);
  EXPECT_EQ(1, retstru_dlg_opcio_include);
  EXPECT_EQ(1, retstru_dlg_opcio_dontveny.choice);
  EXPECT_EQ(1980, retstru_dlg_opcio_dontveny.from);
  EXPECT_EQ(1999, retstru_dlg_opcio_dontveny.to);
  EXPECT_EQ(2, retstru_dlg_opcio_apeh);
  EXPECT_EQ(1, retstru_dlg_opcio_verseny);
  EXPECT_EQ(1, retstru_dlg_opcio_bh);
  EXPECT_EQ(0, retstru_dlg_opcio_szk);
  EXPECT_EQ(1, retstru_dlg_opcio_komm);
  EXPECT_EQ(1, retstru_dlg_opcio_indokol);
}

// The include-mode dialog and the older all-in-one include dialog, each
// from the loaded options (the table above changes them cumulatively, and a
// mode other than by kind would lock its per-kind dialogs): OK stores the
// change, Cancel leaves it.
TEST_F(OptionDialogs, OlderIncludeDialogsOkAndCancel) {
  auto mode_all = [] {
    RB_SetCheck(1019, 300, 251, 0);
    RB_SetCheck(1019, 300, 252, 1);
  };
  auto komm_out = [] {
    RB_SetCheck(1050, 3016, 245, 0);
    RB_SetCheck(1050, 3016, 246, 1);
  };
  struct C {
    const char* name;
    int id;
    WndProcFn proc;
    int (*handler)();
    std::function<void()> change;
    int* option;
    int end, want;
    const char* line;
  } cases[] = {
      {"INCLUDEDLG", 1019, fgv_opcio_include, fgv_idm_opcio_include, mode_all,
       &opcioinclude_radio, 1, 1, "IncludeAll=1"},
      {"INCLUDEDLG", 1019, fgv_opcio_include, fgv_idm_opcio_include, mode_all,
       &opcioinclude_radio, 2, 0, "IncludeAll=0"},
      {"ALLINCLUDEDLG", 1050, fgv_opcio_allinclude, apply_all_include, komm_out,
       &opcioinclude_kommradio, 1, 1, "Komm=1"},
      {"ALLINCLUDEDLG", 1050, fgv_opcio_allinclude, apply_all_include, komm_out,
       &opcioinclude_kommradio, 2, 0, "Komm=0"},
  };
  for (const C& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.end == 1 ? " OK" : " Cancel"));
    opcioinclude_radio = 0;
    opcioinclude_kommradio = 0;
    ASSERT_EQ(1, app_has_template(c.name));
    ASSERT_EQ(c.end == 1 ? 1 : 0, run(c.name, c.id, c.proc, c.change, c.end));
    if (c.end == 1) c.handler();
    EXPECT_EQ(c.want, *c.option);
    EXPECT_NE(std::string::npos, saved().find(std::string(c.line) + "\r\n")) << c.line;
  }
}

// The include-mode dialog offers by kind and all only; a stored mode it
// does not offer shows no button and stays when OK is pressed untouched.
// It sets the mode, so a mode other than by kind does not lock it.
TEST_F(OptionDialogs, IncludeModeDialogKeepsAModeItDoesNotOffer) {
  opcioinclude_radio = 2;
  retstru_dlg_opcio_include = -1;
  bool ok_enabled = false, none_set = false;
  ASSERT_EQ(1, run("INCLUDEDLG", 1019, fgv_opcio_include, [&] {
    ok_enabled = XtIsSensitive(button(1019, 1));
    none_set = !RB_GetCheck(1019, 300, 251) && !RB_GetCheck(1019, 300, 252);
  }, 1));
  EXPECT_TRUE(ok_enabled);
  EXPECT_TRUE(none_set);
  EXPECT_EQ(2, retstru_dlg_opcio_include);
}

// The system dialog as it shows in each language: the title and check
// boxes' labels read back from the widgets (the template's Hungarian texts
// go through the translation when the dialog is built). Box 272 says what
// it switches: the saved narrowing loaded when a database opens.
TEST_F(OptionDialogs, SystemDialogShowsItsTextsInTheLanguage) {
  struct L {
    int language;
    const char* title;
    const char* tips;       // check box 270
    const char* narrowing;  // check box 272
    const char* label;      // the static text before the language combo
  } cases[] = {{0, "Rendszer beállítások", "Tippek megjelenítése induláskor",
                "Mentett szűkítés betöltése megnyitáskor", "Nyelv:"},
               {1, "System settings", "Show tips at start-up", "Load the saved filter on opening",
                "Language:"},
               {2, "Systemeinstellungen", "Tipps beim Start anzeigen",
                "Gespeicherte Eingrenzung beim Öffnen laden", "Sprache:"}};
  auto iso = [](const char* utf8) {
    char buf[256];
    return std::string(apptext_display(utf8, buf, sizeof buf));
  };
  for (const L& c : cases) {
    SCOPED_TRACE(c.language);
    opciorendszer_language = c.language;
    std::string title, label, narrowing;
    std::vector<std::string> statics;
    run("RENDSZEROPTIONSDLG", 1031, fgv_opcio_rendszer, [&] {
      DialogData_tag* d = dlg_find(1031);
      ASSERT_NE(d, nullptr);
      XmString xs = nullptr;
      XtVaGetValues(d->board, XmNdialogTitle, &xs, NULL);
      char* t = nullptr;
      if (xs && XmStringGetLtoR(xs, (char*)XmFONTLIST_DEFAULT_TAG, &t) && t) title = t;
      XtFree(t);
      XmStringFree(xs);
      for (int i = 0; i < d->nchecks; i++) {
        int id = d->checks[i].id;
        if (id != 270 && id != 272) continue;
        XmString ls = nullptr;
        XtVaGetValues(d->checks[i].w, XmNlabelString, &ls, NULL);
        char* l = nullptr;
        if (ls && XmStringGetLtoR(ls, (char*)XmFONTLIST_DEFAULT_TAG, &l) && l)
          (id == 270 ? label : narrowing) = l;
        XtFree(l);
        XmStringFree(ls);
      }
      // The static texts' line labels, anywhere under the board.
      std::function<void(Widget)> walk = [&](Widget w) {
        if (strcmp(XtName(w), "dialoglabel") == 0) {
          XmString ls = nullptr;
          XtVaGetValues(w, XmNlabelString, &ls, NULL);
          char* l = nullptr;
          if (ls && XmStringGetLtoR(ls, (char*)XmFONTLIST_DEFAULT_TAG, &l) && l) statics.push_back(l);
          XtFree(l);
          XmStringFree(ls);
        }
        if (!XtIsComposite(w)) return;
        WidgetList kids = nullptr;
        Cardinal n = 0;
        XtVaGetValues(w, XmNchildren, &kids, XmNnumChildren, &n, NULL);
        for (Cardinal k = 0; k < n; k++) walk(kids[k]);
      };
      walk(d->board);
    }, 2);
    opciorendszer_language = 0;
    EXPECT_EQ(title, iso(c.title));
    EXPECT_EQ(label, iso(c.tips));
    EXPECT_EQ(narrowing, iso(c.narrowing));
    // A static text keeps the whole translation, longer than the template's.
    EXPECT_NE(std::find(statics.begin(), statics.end(), iso(c.label)), statics.end())
        << c.label;
  }
}

// The list widget `id` of dialog dlg.
Widget list_widget(int dlg, int id) {
  DialogData_tag* d = dlg_find(dlg);
  for (int i = 0; d && i < d->nlists; i++)
    if (d->lists[i].id == id) return d->lists[i].w;
  return nullptr;
}

// What a list shows: its top row (1-based), how many rows fit, the
// selected row (1-based, 0 for none).
struct ListView {
  int top = 0, visible = 0, selected = 0;
};
ListView list_view(Widget l) {
  ListView v;
  XtVaGetValues(l, XmNtopItemPosition, &v.top, XmNvisibleItemCount, &v.visible, NULL);
  int* pos = nullptr;
  int n = 0;
  if (XmListGetSelectedPos(l, &pos, &n) && n > 0) v.selected = pos[0];
  if (pos) XtFree((char*)pos);
  return v;
}

// "Beszúrás >>" clicked fourteen times into an empty custom toolbar, then
// "<< Törlés" ten times: the palette opens with its first row ("--------")
// on top; after each insert the new row is selected and the list scrolls
// only as far as it must to show it (the earlier buttons stay in sight
// while they fit); the dialog and the list keep their size as the scroll
// bar comes and goes.
TEST_F(OptionDialogs, CustomToolbarListScrollsOnlyAsFarAsTheNewRow) {
  ToolBarOwn[0] = tag_ToolBarStr{(char*)"", (char*)"", 2, -1};
  CountToolBarOwn = 1;
  const int inserts = 14, removals = 10;
  struct Seen {
    ListView view;
    Dimension dialog = 0, list = 0;  // widths: the board's, the scrolled list's
  };
  auto seen = [] {
    Seen s;
    DialogData_tag* d = dlg_find(1030);
    Widget l = list_widget(1030, 202);
    if (!d || !l) return s;
    s.view = list_view(l);
    XtVaGetValues(d->board, XmNwidth, &s.dialog, NULL);
    XtVaGetValues(XtParent(l), XmNwidth, &s.list, NULL);
    return s;
  };
  ListView palette;
  Seen first;
  std::vector<Seen> after;
  std::vector<std::function<void()>> steps;
  steps.push_back([&] {
    palette = list_view(list_widget(1030, 201));
    first = seen();
  });
  for (int i = 0; i < inserts + removals; i++) {
    steps.push_back([i] { press(1030, i < inserts ? 109 : 106); });
    steps.push_back([&] { after.push_back(seen()); });
  }
  steps.push_back([] { press(1030, 1); });
  ASSERT_EQ(1, run_steps("TOOLBARSET", 1030, fgv_opcio_toolbar_set, steps));
  EXPECT_EQ(1, palette.top) << "the palette's first row in sight";
  EXPECT_EQ(2, palette.selected);
  ASSERT_EQ((size_t)(inserts + removals), after.size());
  int fit = after[0].view.visible;
  ASSERT_GE(fit, 5) << "rows that fit in the list";
  ASSERT_LT(fit, inserts) << "the list must come to scroll";
  for (size_t k = 0; k < after.size(); k++) {
    const Seen& s = after[k];
    int rows = k < (size_t)inserts ? (int)k + 1 : inserts - (int)(k + 1 - inserts);
    SCOPED_TRACE(std::string(k < (size_t)inserts ? "insert " : "removal ") +
                 std::to_string(k < (size_t)inserts ? k + 1 : k + 1 - inserts) + ", " +
                 std::to_string(rows) + " rows");
    if (k < (size_t)inserts) {
      // The new row is the last one.
      EXPECT_EQ(rows, s.view.selected);
      EXPECT_EQ(rows <= fit ? 1 : rows - fit + 1, s.view.top);
    } else {
      // The removed row was the last: the new last one is selected, in sight.
      EXPECT_EQ(rows, s.view.selected);
      EXPECT_LE(s.view.top, s.view.selected);
      EXPECT_LT(s.view.selected, s.view.top + s.view.visible);
    }
    EXPECT_EQ(first.dialog, s.dialog) << "the dialog's width";
    EXPECT_EQ(first.list, s.list) << "the list's width";
  }
  EXPECT_EQ(inserts - removals + 1, CountToolBarOwn);
}

}  // namespace
}  // namespace dlgtest
