// Tests of the options: the defaults of an empty settings file, each kind
// of key read, the language, the corrections and overrides of values read,
// a save and reload round trip, the colour schemes in the windows' records,
// the own toolbar and the toolbar shown, the engine's include switches and
// the option commands. Runs without a display: the toolbar and repaint
// calls are recorded.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/appoptions.h"
#include "app/appservices.h"
#include "common/funcreg.h"
#include "common/inifile.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"
#include "tests/app/app_test_util.h"
#include "tests/support/option_values_kept.h"
#include "toolkit/options.h"

namespace {

// Drives the settings code through a real ini file in a private directory and checks the option
// variables, engine switches and colour records that result. The fixture points INIPATH at that
// directory and puts two recording services in place; its load writes a text, opens it and reads
// the options from it. Saving runs the other way in two steps, saveoptions and then SaveIniFile.
// What the services are asked lands in order in calls, and the last toolbar table in shown. Both
// are globals that outlive a test, so SetUp empties them.
std::vector<std::string> calls;
tag_ToolBarStr* shown = nullptr;

// The toolbar, the menu bar and the keyboard switch noted; every caption empty.
class OptFrame : public ToolkitFrame {
 public:
  // Keeps the pointer itself, not a copy, so a test can tell by address which button table was
  // chosen.
  void show_toolbar(tag_ToolBarStr* t) override {
    shown = t;
    calls.push_back("show");
  }
  // Leaves shown as it was, so a test that expects no table after a hide has to reset shown first.
  void hide_toolbar() override { calls.push_back("hide"); }
  void set_cp852(int on) override { calls.push_back("cp852 " + std::to_string(on)); }
  void create_menu(tag_MenuStr*) override { calls.push_back("menu"); }
  // Writes the terminator so that the caller gets a valid empty string and not an unset buffer.
  int get_caption(int, char* b, int) override {
    b[0] = 0;
    return 0;
  }
};
// The repaints and reloads of every window noted.
class OptWindows : public ToolkitCmdWindows {
 public:
  // The handle range goes into the text, so a repaint of 2000 to 4799 is noted as "frissit
  // 2000-4799" and a test checks call and range in one comparison.
  int repaint_all(int a, int b) override {
    calls.push_back("frissit " + std::to_string(a) + "-" + std::to_string(b));
    return 0;
  }
  int reload_all(int a, int b) override {
    calls.push_back("ujratolt " + std::to_string(a) + "-" + std::to_string(b));
    return 0;
  }
};

// Red is the low byte and blue the high one: rgb(255, 255, 232) gives 0xE8FFFF. The sums are done
// in long, the type of the colour records compared with it.
constexpr long rgb(int r, int g, int b) { return r + g * 256L + b * 65536L; }

class Options : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before the first ASSERT: TearDown runs even when SetUp stops early, and it would
    // then copy the zeros of an unfilled saved_switch_ over the engine's switches.
    memcpy(saved_switch_, xl_switch, sizeof xl_switch);
    ASSERT_FALSE(tmp_.path().empty());
    // The path ends in a slash because load opens the file by its bare name, while path_ holds the
    // full name of the same file for writing and reading it directly.
    snprintf(INIPATH, XL_PATHMAX, "%s/", tmp_.path().c_str());
    path_ = tmp_.file("wintrel2.ini");
    InitFuncReg();
    FuncReg.progtype = 100;
    // Gives every registry colour a value that shows its index, so a wrong mapping is seen at
    // once: entry 19 is 0x130113, entry 2 is 0x020102.
    for (int i = 0; i < FUNCREG_COLORS; i++) FuncReg.colors[i] = 0x010000 * i + 0x100 + i;
    color_init();
    calls.clear();
    shown = nullptr;
    // With all switches at 0, a nonzero one found after a load was set by that load.
    memset(xl_switch, 0, sizeof xl_switch);
    // Zero stands for options not loaded yet; saveoptions then adds no keys, as
    // NothingIsSavedBeforeTheOptionsWereLoaded checks.
    opciofontpercent_cimmutato = 0;
  }
  // Undoes by hand what SetUp and the tests changed in globals. The remaining option variables
  // come back later, when options_kept_ is destroyed with the fixture.
  void TearDown() override {
    ini_clear();
    color_done();
    INIPATH[0] = 0;
    opciofontpercent_cimmutato = 0;
    opciorendszer_language = 0;
    FuncReg = saved_funcreg_;
    memcpy(xl_switch, saved_switch_, sizeof xl_switch);
  }
  // Can be called several times in a test; each call replaces the whole file. An ASSERT that fails
  // here leaves only this helper: the failure is recorded, but the calling test goes on.
  void load(const std::string& content) {
    write_file(path_, content);
    ASSERT_EQ(OpenIniFile((char*)"wintrel2.ini"), 0);
    ASSERT_EQ(loadoptions(), 0);
  }
  // The option variables, engine switches and registry record the settings
  // and the option commands set are put back for the next test of the
  // process.
  xttest::OptionValuesKept options_kept_;
  // Takes its type from xl_switch, so the copies by sizeof stay right when the number of switches
  // changes.
  decltype(xl_switch) saved_switch_ = {};
  // Copied while the fixture is constructed, which is before SetUp calls InitFuncReg and
  // overwrites the record.
  FuncRegStruct saved_funcreg_ = FuncReg;
  TempDir tmp_;
  std::string path_;
  // The two doubles are declared before the ScopedService members that refer to them. Members are
  // destroyed in reverse order, so the services are released while the doubles still exist.
  OptFrame frame_;
  OptWindows windows_;
  ScopedService<AppFrame> use_frame_{app_frame, frame_};
  ScopedService<CmdWindows> use_windows_{cmd_windows, windows_};
};

// The table copies the option values when it is built, so load has to run before it. The "years"
// row packs two options into one number: 1975 * 10000 + 2006 is 19752006.
TEST_F(Options, EmptyFileGivesTheDefaults) {
  load("");
  struct Case {
    const char* name;
    int got, want;
  } cases[] = {
      {"zoom title", opciofontpercent_cimmutato, 120},
      {"zoom text", opciofontpercent_szoveg, 110},
      {"zoom print", opciofontpercent_nyomtatas, 80},
      {"left", opcionyomtatasoldal_leftmargo, 20},
      {"right", opcionyomtatasoldal_rightmargo, 20},
      {"header", opcionyomtatasoldal_header, 20},
      {"footer", opcionyomtatasoldal_footer, 30},
      {"binding", opcionyomtatasoldal_kotes, 0},
      {"toolbar", opciorendszer_icon, 1},
      {"language", opciorendszer_language, 0},
      {"lastdb", opciorendszer_lastdatabase_no, 1},
      {"lastdb dt", opciorendszer_lastdatabase_dt, -1},
      {"from", opcionyomtatas_from, -1},
      {"dontveny", opcioinclude_dontvenyradio, 2},
      {"years", opcioinclude_dontvenyevtol * 10000 + opcioinclude_dontvenyevig, 19752006},
      {"apeh", opcioinclude_apehradio, 1},
      {"szk", opcioinclude_szkradio, 2},
      {"loadf2 (not DVD)", opcioonline_loadf2, 0},
      {"startmessage (no flags)", opciorendszer_startmessage, 0},
      {"pult", opcio_ablak_pult, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
  EXPECT_STREQ(opciocolor_cimmut, "Tavorin");
  EXPECT_STREQ(opciocolor_szoveg, "Tavorin");
  EXPECT_STREQ(opciocolor_ikonsor, "Tavorin");
  EXPECT_STREQ(opciocolor_nyomtatas, "FeketeFeh\xE9r");
  EXPECT_STREQ(opciofont_cimmutato, "Times New Roman");
  EXPECT_STREQ(opciofont_nyomtatas, "Times New Roman");
  // With no key in the file a custom colour starts from the registry's entry, here the one at
  // index 19, 0x130113.
  EXPECT_EQ(color_egyedi_szoveg_link, (long)FuncReg.colors[19]);
  EXPECT_EQ(shown, ToolBar);  // the standard button set
  EXPECT_EQ(Kedvencek[0].dno, -1);
  // Include switches and markings reached the engine.
  EXPECT_EQ(xl_switch[XL_SW_ALLINCLUDE], 1);
  // This switch follows opcioinclude_dontvenyradio, whose default is 2, and the next two take its
  // year limits.
  EXPECT_EQ(xl_switch[XL_SW_BH], 2);
  EXPECT_EQ(xl_switch[XL_SW_BHFROM], 1975);
  EXPECT_EQ(xl_switch[XL_SW_BHTO], 2006);
  EXPECT_EQ(xl_switch[XL_SW_APEH], 1);
  EXPECT_EQ(xl_switch[XL_SW_SZAMVITEL], 2);
  EXPECT_EQ(xl_switch[XL_SW_VERSENY], 1);
  EXPECT_EQ(xl_switch[XL_SW_EBH], 1);
  EXPECT_EQ(xl_switch[XL_SW_EBHTO], 2006);
  // One check for three markings, 1 + 1 + 1; when it fails, look at the three switches separately.
  EXPECT_EQ(xl_switch[XL_SW_MODIFY] + xl_switch[XL_SW_TSZO] + xl_switch[XL_SW_SEARCH], 3);
  tag_PrinterSettingsStr p = *Global_Printer_Settings;
  EXPECT_EQ(p.footer, 300);  // margins kept x 10
  // The printer record takes its font size from the print zoom, 80 by default.
  EXPECT_EQ(p.fontsize, 80);
}

// One file with keys from many sections, covering numbers, texts and colours. The values are
// mostly chosen away from the defaults, such as 150 for a title zoom that is otherwise 120.
TEST_F(Options, EachKindOfKeyIsRead) {
  load("[Nagyitas]\r\nCimmutato=150\r\n[Szin]\r\nSzoveg=Monochrome\r\n"
       "[Font]\r\nSzoveg=Courier\r\n[Rendszer]\r\nNyelv=2\r\nToolbar=0\r\nBillentyuzet=0\r\n"
       "Tipp=0\r\n[Nyomtatas]\r\nFelhasznalo=Kiss Anna\r\nTol=3\r\n"
       "[Egyedi]\r\nszoveg_serach_back=00123456\r\ncimmut_text=000000ff\r\n"
       "[Szoveg]\r\nEgyuttmozgas=0\r\n[Ablak]\r\nJogszabPult=0\r\n[Cimmutato]\r\nTooltip=1\r\n");
  EXPECT_EQ(opciofontpercent_cimmutato, 150);
  EXPECT_STREQ(opciocolor_szoveg, "Monochrome");
  EXPECT_STREQ(opciofont_szoveg, "Courier");
  EXPECT_EQ(opciorendszer_language, 2);
  EXPECT_EQ(opciorendszer_icon, 0);
  EXPECT_EQ(opciorendszer_keyboard, 0);
  EXPECT_EQ(opciorendszer_tippek, 0);
  EXPECT_STREQ(opcionyomtatas_username, "Kiss Anna");
  EXPECT_EQ(opcionyomtatas_from, 3);
  // Colours are stored as eight hexadecimal digits without a prefix, so "00123456" has to come
  // back as 0x123456 and not as the decimal number.
  EXPECT_EQ(color_egyedi_szoveg_searchbk, 0x123456L);
  EXPECT_EQ(color_egyedi_cimmut_text, 0xFFL);
  EXPECT_EQ(opcioszoveg_egyuttmozgas, 0);
  EXPECT_EQ(opcio_jogszab_pult, 0);
  EXPECT_EQ(opcio_cimmutato_tooltip, 1);
  // Toolbar=0 has to reach the frame as well as the variable: the last call noted is the hide.
  EXPECT_EQ(calls.back(), "hide");
}

// No range check is applied to the language: even 7 is kept as it stands in the file.
TEST_F(Options, LanguageIsTakenAsStored) {
  for (int lang : {0, 1, 2, 7}) {
    load("[Rendszer]\r\nNyelv=" + std::to_string(lang) + "\r\n");
    EXPECT_EQ(opciorendszer_language, lang);
  }
}

// The rows sit on the edges of each rule. An end year of 1998, 2003 or 2005 becomes 2006 while
// 1997 stays; a start year of 1977 becomes 1975 while 1976 stays. Other rows show that a stored
// value can be overruled by the program type, as with Unicode=0, which stays 0 for type 100 but
// becomes 1 for type 119. LoadF2 counts only when dvd is set, and is then 1 even without a key.
TEST_F(Options, ValuesReadAreCorrectedAsSettingsRequire) {
  struct Case {
    std::string content;
    int progtype, dvd;
    int* var;
    int want;
  } cases[] = {
      {"[Include]\r\nDontveny_Ig=2003\r\n", 100, 0, &opcioinclude_dontvenyevig, 2006},
      {"[Include]\r\nDontveny_Ig=1998\r\n", 100, 0, &opcioinclude_dontvenyevig, 2006},
      {"[Include]\r\nDontveny_Ig=2005\r\n", 100, 0, &opcioinclude_dontvenyevig, 2006},
      {"[Include]\r\nDontveny_Ig=1997\r\n", 100, 0, &opcioinclude_dontvenyevig, 1997},
      {"[Include]\r\nDontveny_Tol=1977\r\n", 100, 0, &opcioinclude_dontvenyevtol, 1975},
      {"[Include]\r\nDontveny_Tol=1976\r\n", 100, 0, &opcioinclude_dontvenyevtol, 1976},
      {"[Nyomtatas]\r\nValtozopara=1\r\n", 100, 0, &opcionyomtatas_valtozo_bekezdes, 0},
      {"[Cimmutato]\r\nszukitesujablakba=1\r\n", 100, 0, &opciorendszer_szukitesujablakba, 0},
      {"[Rendszer]\r\nNyelv=abc\r\n", 100, 0, &opciorendszer_language, 0},
      {"[Tvalkotas]\r\nLoadF2=1\r\n", 100, 0, &opcioonline_loadf2, 0},
      {"[Tvalkotas]\r\nLoadF2=1\r\n", 100, 1, &opcioonline_loadf2, 1},
      {"[Tvalkotas]\r\n", 100, 1, &opcioonline_loadf2, 1},
      {"[Rendszer]\r\nTipp=1\r\n", 103, 0, &opciorendszer_tippek, 0},
      {"[Rendszer]\r\nUnicode=0\r\n", 119, 0, &opciorendszer_unicode, 1},
      {"[Rendszer]\r\nSzukit=1\r\n", 119, 0, &opciorendszer_szukit, 0},
      {"[Rendszer]\r\nTipp=1\r\n", 118, 0, &opciorendszer_tippek, 0},
      {"[Rendszer]\r\nAutoLoad=1\r\n", 106, 0, &opciorendszer_autoload, 0},
      {"[Rendszer]\r\nAutoLoad=1\r\n", 100, 0, &opciorendszer_autoload, 1},
      {"[Rendszer]\r\nUnicode=0\r\n", 100, 0, &opciorendszer_unicode, 0},
  };
  for (const Case& c : cases) {
    // The registry fields are set before load because the corrections are made while the options
    // are read.
    FuncReg.progtype = (int16_t)c.progtype;
    FuncReg.dvd = (int16_t)c.dvd;
    opciorendszer_language = 0;
    load(c.content);
    EXPECT_EQ(*c.var, c.want) << c.content << " type " << c.progtype;
  }
  // A key that is present with nothing after the equals sign gives the same default as a missing
  // key.
  load("[Szin]\r\nCimmutato=\r\nNyomtato=\r\n[Font]\r\nSzoveg=\r\n");
  EXPECT_STREQ(opciocolor_cimmut, "Tavorin");
  EXPECT_STREQ(opciocolor_nyomtatas, "FeketeFeh\xE9r");
  EXPECT_STREQ(opciofont_szoveg, "Times New Roman");
}

// The key name is a fixed stem followed by startmsgkey1 and startmsgkey2: "AB12X" and "C3" make
// StartMessageAB12XC3. The first text fills its five bytes with no terminator, so the name must be
// built with a length limit. The first file has only the Txt key, so the message option falls back
// to startmsgdefault, 5; the second file stores 2.
TEST_F(Options, StartMessageKeysEndInTheRegistryTexts) {
  FuncReg.startmsgflags = FR_STARTMSG_PAGE;
  FuncReg.startmsgdefault = 5;
  memcpy(FuncReg.startmsgkey1, "AB12X", 5);  // a full field without terminator
  memcpy(FuncReg.startmsgkey2, "C3", 3);
  load("[Rendszer]\r\nStartMessageTxtAB12XC3=0\r\n");
  EXPECT_EQ(opciorendszer_startmessage, 5);
  EXPECT_EQ(opciorendszer_startmessagetxt, 0);
  load("[Rendszer]\r\nStartMessageAB12XC3=2\r\n");
  EXPECT_EQ(opciorendszer_startmessage, 2);
}

// Besides the values, this fixes the layout of the file that a save produces.
TEST_F(Options, SaveAndReloadKeepEveryValue) {
  load("");
  opciofontpercent_szoveg = 140;
  snprintf(opciocolor_cimmut, sizeof opciocolor_cimmut, "%s", kSchemeRegi);
  snprintf(opciofont_nyomtatas, sizeof opciofont_nyomtatas, "Helvetica");
  opciorendszer_language = 1;
  opcionyomtatasoldal_kotes = 7;
  opcioinclude_dontvenyevig = 1990;
  opcioinclude_kommradio = 1;
  opcio_ablak_restore = 1;
  opcio_cimmutato_tooltip = 1;
  color_egyedi_szoveg_link = 0xABCDEF;
  snprintf(opcionyomtatas_username, sizeof opcionyomtatas_username, "Nagy");
  ASSERT_EQ(saveoptions(), 0);
  ASSERT_EQ(SaveIniFile(), 0);
  std::string file = read_file(path_);
  // A position of 0 means the file begins with this text, so the section order and the blank line
  // between sections are checked too.
  EXPECT_EQ(file.find("[Ablakok]\r\nVisszaallitas=1\r\n\r\n[Nagyitas]\r\n"), 0u);
  // Colours are written as eight lower-case digits, padded with zeros: 0xABCDEF becomes 00abcdef.
  EXPECT_NE(file.find("szoveg_link=00abcdef\r\n"), std::string::npos);
  // Five variables are wiped so that only the file can bring their values back.
  opciofontpercent_szoveg = 0;
  opciorendszer_language = 0;
  opcioinclude_dontvenyevig = 0;
  color_egyedi_szoveg_link = 0;
  opcionyomtatas_username[0] = 0;
  load(file);
  EXPECT_EQ(opciofontpercent_szoveg, 140);
  EXPECT_STREQ(opciocolor_cimmut, kSchemeRegi);
  EXPECT_STREQ(opciofont_nyomtatas, "Helvetica");
  EXPECT_EQ(opciorendszer_language, 1);
  EXPECT_EQ(opcionyomtatasoldal_kotes, 7);
  EXPECT_EQ(opcioinclude_dontvenyevig, 1990);
  EXPECT_EQ(opcioinclude_kommradio, 1);
  EXPECT_EQ(opcio_ablak_restore, 1);
  EXPECT_EQ(opcio_cimmutato_tooltip, 1);
  EXPECT_EQ(color_egyedi_szoveg_link, 0xABCDEFL);
  EXPECT_STREQ(opcionyomtatas_username, "Nagy");
}

// Opens the file but skips loadoptions. The save still returns 0, yet the key table stays empty,
// so unloaded options are not written out as settings.
TEST_F(Options, NothingIsSavedBeforeTheOptionsWereLoaded) {
  ASSERT_EQ(OpenIniFile((char*)"wintrel2.ini"), 0);
  opciofontpercent_cimmutato = 0;
  EXPECT_EQ(saveoptions(), 0);
  EXPECT_EQ(inicount, 0);
}

TEST_F(Options, ColourSchemesFillTheRecords) {
  load("");
  // The getters do not agree on the order of their last two arguments: this one takes the font
  // before the switch, the next three the switch before the font. The lambdas capture nothing,
  // which lets the table below hold them as plain function pointers.
  auto title = [] {
    long c[10], zoom, sw;
    char font[30];
    GetGlobalCimmutColor(c, &zoom, font, &sw);
    return std::vector<long>(c, c + 10);
  };
  auto text = [] {
    long c[10], zoom, sw;
    char font[30];
    GetGlobalJogszabColor(c, &zoom, &sw, font);
    return std::vector<long>(c, c + 10);
  };
  auto lbj = [] {
    long c[10], zoom, sw;
    char font[30];
    GetGlobalLbjColor(c, &zoom, &sw, font);
    return std::vector<long>(c, c + 10);
  };
  auto centre = [] {
    long c[10], zoom, sw;
    char font[30];
    GetGlobalCenterColor(c, &zoom, &sw, font);
    return std::vector<long>(c, c + 10);
  };
  // Turns registry indexes into the colours expected from SetUp's pattern: reg({17, 16}) is
  // 0x110111, 0x100110. The order of the indexes is the order of the record's slots.
  auto reg = [](std::vector<int> keys) {
    std::vector<long> v;
    for (int k : keys) v.push_back((long)FuncReg.colors[k]);
    return v;
  };
  const long W = rgb(255, 255, 255), Y = rgb(255, 255, 232);
  struct Case {
    const char* scheme;
    std::vector<long> (*get)();
    std::vector<long> want;
  } cases[] = {
      {"Monochrome", title,
       {W, 0, 0, W, rgb(164, 164, 164), 0, rgb(82, 82, 82), W, 0, W}},
      {"Tavorin r\xE9gi", title,
       {Y, rgb(128, 64, 64), rgb(255, 0, 0), Y, rgb(255, 255, 0), 0, rgb(255, 64, 64), Y, Y,
        rgb(255, 0, 0)}},
      {"Tavorin r\xE9gi", centre,
       {Y, rgb(128, 64, 64), rgb(255, 0, 0), Y, Y, rgb(255, 0, 0), rgb(0, 0, 255), Y, Y,
        rgb(220, 60, 60)}},
      {"Monochrome", text, {W, 0, 0, W, rgb(82, 82, 82), W, rgb(164, 164, 164), 0, W, 0}},
      {"Tavorin r\xE9gi", text,
       {Y, rgb(128, 64, 64), 0, rgb(128, 255, 255), rgb(255, 0, 0), Y, Y, rgb(0, 0, 255), Y,
        rgb(220, 60, 60)}},
      {"Tavorin r\xE9gi", lbj,
       {Y, rgb(128, 64, 64), 0, rgb(128, 255, 255), rgb(255, 0, 0), Y, rgb(0, 0, 255), Y, Y,
        rgb(220, 60, 60)}},
      {"Tavorin", title, reg({0, 1, 2, 3, 4, 5, 6, 7, 8, 9})},
      {"monochrome", title, reg({0, 1, 2, 3, 4, 5, 6, 7, 8, 9})},  // case counts
      {"Tavorin", centre, reg({0, 1, 2, 3, 8, 9, 17, 16, 18, 19})},
      {"Tavorin", text, reg({10, 11, 12, 13, 14, 15, 10, 17, 18, 19})},
  };
  // Both scheme names get the row's value, so a row need not say which one its getter follows. The
  // records change only when setcolorstru runs. The lower-case "monochrome" row gets the registry
  // colours, as a name that matches no scheme.
  for (const Case& c : cases) {
    snprintf(opciocolor_cimmut, sizeof opciocolor_cimmut, "%s", c.scheme);
    snprintf(opciocolor_szoveg, sizeof opciocolor_szoveg, "%s", c.scheme);
    EXPECT_EQ(setcolorstru(), 1);
    EXPECT_EQ(c.get(), c.want) << c.scheme;
  }
  // Custom colours.
  color_egyedi_szoveg_kerhivbk = 0x111111;
  color_egyedi_szoveg_kerhiv = 0x222222;
  snprintf(opciocolor_cimmut, sizeof opciocolor_cimmut, "Egyedi");
  snprintf(opciocolor_szoveg, sizeof opciocolor_szoveg, "Egyedi");
  setcolorstru();
  // Slots 6 and 7 of the centre record now come from the kerhiv pair, and so does slot 6 of the
  // text record, which under "Tavorin" repeats registry entry 10.
  EXPECT_EQ(centre()[6], 0x111111L);
  EXPECT_EQ(centre()[7], 0x222222L);
  EXPECT_EQ(text()[6], 0x111111L);
  // Zoom and font of the kind; the printer's black-and-white flag.
  long c[10], zoom, sw;
  char font[30];
  // This record takes the text zoom, 110, and not the title zoom, 120.
  GetGlobalAlcimColor(c, &zoom, font, &sw);
  EXPECT_EQ(zoom, 110);
  EXPECT_EQ(sw, 1);
  // The switch is 1 because the default print scheme is the black-and-white one; choosing "Szines"
  // below and running setcolorstru again turns it to 0.
  GetGlobalPrinterColor(c, &zoom, &sw, font);
  EXPECT_EQ(sw, 1);
  EXPECT_EQ(c[0], rgb(255, 255, 255));
  snprintf(opciocolor_nyomtatas, sizeof opciocolor_nyomtatas, "Szines");
  setcolorstru();
  GetGlobalPrinterColor(c, &zoom, &sw, font);
  EXPECT_EQ(sw, 0);
  EXPECT_EQ(zoom, 80);
}

// Traces five keys into four rows. 1030 becomes a button, 0 a row of kind -2, 9999 matches no
// button and is dropped, so 1000 moves up to row 2. Tool05 stands after the gap at Tool04 and does
// not appear. The last row, of kind -1, ends the table and is included in CountToolBarOwn.
TEST_F(Options, OwnToolbarIsBuiltFromItsKeys) {
  load("[Szin]\r\nIkonsor=Egyedi\r\n[ToolBar]\r\nTool00=1030\r\nTool01=0\r\nTool02=9999\r\n"
       "Tool03=1000\r\nTool05=1009\r\n");
  ASSERT_EQ(CountToolBarOwn, 4);
  EXPECT_STREQ(ToolBarOwn[0].picture, "2alcim.bmp");
  EXPECT_EQ(ToolBarOwn[0].command, 1030);
  EXPECT_EQ(ToolBarOwn[0].kind, 0);
  EXPECT_EQ(ToolBarOwn[1].kind, -2);
  EXPECT_EQ(ToolBarOwn[1].command, 2);
  EXPECT_STREQ(ToolBarOwn[2].picture, "2nyomtat.bmp");
  EXPECT_EQ(ToolBarOwn[3].kind, -1);
  EXPECT_EQ(shown, ToolBarOwn);
  // Written back: the rows, and nothing beyond them.
  ASSERT_EQ(saveoptions(), 0);
  ASSERT_EQ(SaveIniFile(), 0);
  std::string file = read_file(path_);
  // The keys are numbered anew from the rows, so 1000, read from Tool03, is written as Tool02. The
  // blank line in the pattern shows that the section ends there.
  EXPECT_NE(file.find("[ToolBar]\r\nTool00=1030\r\nTool01=0\r\nTool02=1000\r\n\r\n"),
            std::string::npos);
  // The loaded file did hold Tool03 and Tool05, so their absence shows that a save replaces the
  // old section and does not merge into it.
  EXPECT_EQ(file.find("Tool03"), std::string::npos);
  EXPECT_EQ(file.find("Tool05"), std::string::npos);

  load("[Szin]\r\nIkonsor=Egyedi\r\n");
  // Only the end row is left. The own set is chosen but has no buttons, so the toolbar is hidden.
  EXPECT_EQ(CountToolBarOwn, 1);
  EXPECT_EQ(calls.back(), "hide");

  // More buttons than the table holds: the first 49 are kept.
  std::string many = "[ToolBar]\r\n";
  // Key numbers have two digits, hence the zero put before those below 10.
  for (int i = 0; i < 60; i++) many += "Tool" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "=0\r\n";
  load(many);
  // The end row has its place within TOOLBAROWN_ROWS, so it is the last row and the surplus keys
  // are left out.
  EXPECT_EQ(CountToolBarOwn, TOOLBAROWN_ROWS);
  EXPECT_EQ(ToolBarOwn[TOOLBAROWN_ROWS - 1].kind, -1);
}

TEST_F(Options, ToolbarSetByShownFlagAndSetName) {
  load("");
  struct Case {
    int icon;
    const char* set;
    const char* call;
    tag_ToolBarStr* table;
  } cases[] = {
      {0, "Tavorin", "hide", nullptr},
      {1, "Tavorin r\xE9gi", "show", ToolBarOld},
      {1, "Tavorin", "show", ToolBar},
      {1, "Egyedi", "hide", nullptr},  // the own toolbar is empty
      {2, "Tavorin", "", nullptr},     // left as it is
  };
  for (const Case& c : cases) {
    // Both records are reset for each row, so an empty call list and a null table mean that
    // setopciotoolbar did nothing, as expected for the flag value 2.
    calls.clear();
    shown = nullptr;
    opciorendszer_icon = c.icon;
    snprintf(opciocolor_ikonsor, sizeof opciocolor_ikonsor, "%s", c.set);
    setopciotoolbar();
    EXPECT_EQ(calls.empty() ? "" : calls.back(), c.call) << c.icon << c.set;
    EXPECT_EQ(shown, c.table);
  }
}

// Each row sets one option, runs its setter and looks at one switch. The coding differs between
// setters: for opcioinclude_radio 0 gives 1 and 1 gives 0, while setopciodontveny passes 1 on as
// 1. Mind the names too: setopciobh writes XL_SW_BIRHAT, and XL_SW_BH belongs to setopciodontveny.
TEST_F(Options, IncludeOptionsReachTheEngine) {
  struct Case {
    int* option;
    int value;
    int (*apply)();
    int sw, want;
  } cases[] = {
      {&opcioinclude_radio, 0, setopcioinclude, XL_SW_ALLINCLUDE, 1},
      {&opcioinclude_radio, 1, setopcioinclude, XL_SW_ALLINCLUDE, 0},
      {&opcioinclude_radio, 2, setopcioinclude, XL_SW_ALLINCLUDE, 2},
      {&opcioinclude_radio, 3, setopcioinclude, XL_SW_ALLINCLUDE, 9},  // nothing
      {&opcioinclude_versenyradio, 0, setopcioverseny, XL_SW_VERSENY, 1},
      {&opcioinclude_versenyradio, 1, setopcioverseny, XL_SW_VERSENY, 0},
      {&opcioinclude_versenyradio, 2, setopcioverseny, XL_SW_VERSENY, 9},
      {&opcioinclude_bhradio, 0, setopciobh, XL_SW_BIRHAT, 1},
      {&opcioinclude_kommradio, 1, setopciokomm, XL_SW_KOMMENTAR, 0},
      {&opcioinclude_indokolradio, 0, setopcioindokol, XL_SW_INDOKOLAS, 1},
      {&opcioinclude_apehradio, 2, setopcioapeh, XL_SW_APEH, 2},
      {&opcioinclude_apehradio, 3, setopcioapeh, XL_SW_APEH, 9},
      {&opcioinclude_szkradio, 0, setopcioszk, XL_SW_SZAMVITEL, 0},
      {&opcioinclude_ebhradio, 1, setopcioebh, XL_SW_EBH, 0},
      {&opcioinclude_dontvenyradio, 1, setopciodontveny, XL_SW_BH, 1},
      {&opcioinclude_dontvenyradio, 5, setopciodontveny, XL_SW_BH, 9},
  };
  for (const Case& c : cases) {
    // 9 is a marker that no setter writes in these rows; finding it afterwards means the option
    // value was out of range and the switch was left alone.
    xl_switch[c.sw] = 9;
    *c.option = c.value;
    // The setters return 0 for ignored values as well, so the result does not tell whether the
    // switch changed.
    EXPECT_EQ(c.apply(), 0);
    EXPECT_EQ(xl_switch[c.sw], c.want) << c.sw << " " << c.value;
  }
}

// Each command reads its retstru_ record, copies it into the options and applies them. The records
// are filled by position here, so a field added or moved in one of them shifts the values in its
// list.
TEST_F(Options, OptionCommandsTakeTheirRecords) {
  load("");
  calls.clear();
  retstru_dlg_opcio_color = {"Monochrome", "Egyedi", "Szines"};
  EXPECT_EQ(fgv_idm_opcio_color(), 0);
  EXPECT_STREQ(opciocolor_cimmut, "Monochrome");
  EXPECT_STREQ(opciocolor_szoveg, "Egyedi");
  EXPECT_EQ(calls.back(), "frissit 2000-4799");

  retstru_dlg_opcio_font = {130, 100, 90, "Helvetica", "Courier", "Times"};
  fgv_idm_opcio_font();
  EXPECT_EQ(opciofontpercent_cimmutato, 130);
  EXPECT_STREQ(opciofont_szoveg, "Courier");
  // The third number, the print zoom, has to reach the printer record as well as the option.
  EXPECT_EQ(Global_Printer_Settings->fontsize, 90);

  calls.clear();
  retstru_dlg_opcio_rendszer = {0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 1};
  opciorendszer_icon = 1;
  opciorendszer_keyboard = 1;
  fgv_idm_opcio_rendszer();
  EXPECT_EQ(opciorendszer_autoload, 1);
  EXPECT_EQ(opcio_ablak_restore, 1);
  // The whole list is compared, so an additional call or a different order fails too: keyboard
  // switch, toolbar, then one reload of the windows.
  EXPECT_EQ(calls, (std::vector<std::string>{"cp852 1", "hide", "ujratolt 0-10000"}));

  retstru_dlg_opcio_nyomtatas_oldal = {11, 12, 13, 14, 15};
  fgv_idm_opcio_nyomtatas_oldal();
  // The binding margin is the last value, 15, kept times ten like the other margins.
  EXPECT_EQ(Global_Printer_Settings->binding, 150);

  retstru_dlg_opcio_szoveg = {0, 1, 1, 0, 1, 0};
  fgv_idm_opcio_szoveg();
  // The text window's style record must follow the options at once, without a new load.
  EXPECT_EQ(Global_Jogszab_Style->pictures, 0);
  EXPECT_EQ(Global_Jogszab_Style->keywords, 0);
  EXPECT_EQ(opcioszoveg_egyuttmozgas, 0);
}

}  // namespace
