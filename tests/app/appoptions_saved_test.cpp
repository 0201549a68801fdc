// Tests of the settings file the options are written to: with every option
// set to a value of its own, the file saved is byte for byte the one kept
// beside this test (tests/app/data/options_saved.ini), so a change in how
// the options are listed cannot move, rename or drop a key unnoticed; and
// that file read back gives every value again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/appoptions.h"
#include "app/appservices.h"
#include "common/funcreg.h"
#include "common/inifile.h"
#include "engine/xl_state.h"
#include "tests/app/app_test_util.h"
#include "tests/support/option_values_kept.h"
#include "toolkit/options.h"

namespace {

class QuietFrame : public ToolkitFrame {
 public:
  void show_toolbar(tag_ToolBarStr*) override {}
  void hide_toolbar() override {}
  int get_caption(int, char* b, int) override {
    b[0] = 0;
    return 0;
  }
};

// Every number option kept in the file, in no particular order: each gets
// a value no other option has.
int* const kNumbers[] = {
    &opcio_ablak_restore, &opciofontpercent_cimmutato, &opciofontpercent_szoveg,
    &opciofontpercent_nyomtatas, &opciorendszer_unicode, &opciorendszer_tippek,
    &opciorendszer_eutippek, &opciorendszer_startmessage, &opciorendszer_startmessagetxt,
    &opciorendszer_qorszovegmessage, &opciorendszer_qorstartmessage,
    &opciorendszer_QUIBTBMessage, &opciorendszer_Morlamessage, &opciorendszer_MorlamessageBox,
    &opciorendszer_FenroMessage, &opciorendszer_szukitmessage, &opciorendszer_KelmoMessage,
    &opciorendszer_VorlaboxMessage, &opciorendszer_autoload, &opciorendszer_lastdatabase_no,
    &opciorendszer_szukit, &opciorendszer_alcim, &opciorendszer_icon, &opciorendszer_ido,
    &opciorendszer_language, &opciorendszer_keyboard, &opcioszoveg_kep,
    &opcioszoveg_valtozott_bekezdes, &opcioszoveg_valtozo_bekezdes, &opcioszoveg_targyszo,
    &opcioszoveg_zaszlo, &opcioszoveg_egyuttmozgas, &opcionyomtatas_checkoldalszam,
    &opcionyomtatas_tartalom, &opcionyomtatas_kethasab, &opcionyomtatas_kep,
    &opcionyomtatas_labjegyzet, &opcionyomtatas_megjegyzes, &opcionyomtatas_valtozott_bekezdes,
    &opcionyomtatas_valtozo_bekezdes, &opcionyomtatas_keresett, &opcionyomtatas_hivatkozas,
    &opcionyomtatas_parosparatlan, &opcionyomtatas_from, &opcionyomtatas_to,
    &opcionyomtatas_start, &opcionyomtatasoldal_leftmargo, &opcionyomtatasoldal_rightmargo,
    &opcionyomtatasoldal_header, &opcionyomtatasoldal_footer, &opcionyomtatasoldal_kotes,
    &opcioinclude_radio, &opcioinclude_dontvenyradio, &opcioinclude_dontvenyevtol,
    &opcioinclude_dontvenyevig, &opcioinclude_versenyradio, &opcioinclude_apehradio,
    &opcioinclude_szkradio, &opcioinclude_bhradio, &opcioinclude_ebhradio,
    &opcioinclude_kommradio, &opcioinclude_indokolradio, &opciorendszer_szukitesujablakba,
    &opcioonline_loadctrlg, &opcioonline_loadf2, &opcio_ablak_pult, &opcio_jogszab_pult,
    &opcio_cimmutato_tooltip};

struct Text {
  char* var;
  size_t size;
  const char* value;
};

class SavedOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tmp_.path().empty());
    snprintf(INIPATH, XL_PATHMAX, "%s/", tmp_.path().c_str());
    path_ = tmp_.file("wintrel2.ini");
    InitFuncReg();
    FuncReg.progtype = 100;
    FuncReg.dvd = 1;  // the DVD edition reads every key it writes
    FuncReg.startmsgflags = FR_STARTMSG_PAGE;
    memcpy(FuncReg.startmsgkey1, "K1", 3);
    memcpy(FuncReg.startmsgkey2, "K2", 3);
    for (int i = 0; i < FUNCREG_COLORS; i++) FuncReg.colors[i] = 0x010000 * i + 0x100 + i;
    color_init();
  }
  void TearDown() override {
    ini_clear();
    color_done();
    INIPATH[0] = 0;
    opciofontpercent_cimmutato = 0;
    opciorendszer_language = 0;
    FuncReg = saved_funcreg_;
  }
  void load(const std::string& content) {
    write_file(path_, content);
    ASSERT_EQ(OpenIniFile((char*)"wintrel2.ini"), 0);
    ASSERT_EQ(loadoptions(), 0);
  }
  std::vector<Text> texts() {
    return {{opciocolor_cimmut, sizeof opciocolor_cimmut, "Monochrome"},
            {opciocolor_szoveg, sizeof opciocolor_szoveg, "Egyedi"},
            {opciocolor_nyomtatas, sizeof opciocolor_nyomtatas, "Szines"},
            {opciocolor_ikonsor, sizeof opciocolor_ikonsor, "Tavorin r\xE9gi"},
            {opciofont_cimmutato, sizeof opciofont_cimmutato, "Courier"},
            {opciofont_szoveg, sizeof opciofont_szoveg, "Helvetica"},
            {opciofont_nyomtatas, sizeof opciofont_nyomtatas, "Times"},
            {opcionyomtatas_username, sizeof opcionyomtatas_username, "Kiss Anna"}};
  }
  // The option variables and the registry record the settings set are put
  // back for the next test of the process.
  xttest::OptionValuesKept options_kept_;
  FuncRegStruct saved_funcreg_ = FuncReg;
  TempDir tmp_;
  std::string path_;
  QuietFrame frame_;
  ScopedService<AppFrame> use_frame_{app_frame, frame_};
};

TEST_F(SavedOptions, FileIsTheOneKeptForTheSameValues) {
  // The custom colours in the settings' order; each gets a value of its own
  // (other than the registry's default, which a run writing it back does
  // not change).
  long* const colours[FUNCREG_COLORS] = {
      &color_egyedi_cimmut_textbk,   &color_egyedi_cimmut_text,    &color_egyedi_cimmut_cursorbk,
      &color_egyedi_cimmut_cursor,   &color_egyedi_cimmut_selebk,  &color_egyedi_cimmut_sele,
      &color_egyedi_cimmut_curselbk, &color_egyedi_cimmut_cursel,  &color_egyedi_cimmut_searchbk,
      &color_egyedi_cimmut_search,   &color_egyedi_szoveg_textbk,  &color_egyedi_szoveg_text,
      &color_egyedi_szoveg_selebk,   &color_egyedi_szoveg_sele,    &color_egyedi_szoveg_searchbk,
      &color_egyedi_szoveg_search,   &color_egyedi_szoveg_kerhivbk, &color_egyedi_szoveg_kerhiv,
      &color_egyedi_szoveg_linkbk,   &color_egyedi_szoveg_link};
  for (int i = 0; i < FUNCREG_COLORS; i++) FuncReg.colors[i] = 0xFFFFFF;
  load("[ToolBar]\r\nTool00=1030\r\nTool01=0\r\nTool02=1000\r\n");
  int value = 11;
  for (int* v : kNumbers) *v = value++;
  for (const Text& t : texts()) snprintf(t.var, t.size, "%s", t.value);
  for (int i = 0; i < FUNCREG_COLORS; i++) *colours[i] = 0x010000L * i + 0x100 + i;
  color_egyedi_cimmut_textbk = 0x00A0B0C0;
  color_egyedi_szoveg_link = 0x00102030;
  Kedvencek[0] = {};
  Kedvencek[0].dno = 16;
  snprintf(Kedvencek[0].filename, sizeof Kedvencek[0].filename, "99000001.TV");
  snprintf(Kedvencek[0].title, sizeof Kedvencek[0].title, "Egy törvény");
  Kedvencek[1].dno = -1;
  ASSERT_EQ(saveoptions(), 0);
  ASSERT_EQ(SaveIniFile(), 0);
  std::string want = read_file(std::string(XT_SOURCE_DIR) + "/tests/app/data/options_saved.ini");
  ASSERT_FALSE(want.empty());
  EXPECT_EQ(read_file(path_), want);
}

TEST_F(SavedOptions, KeptFileReadsBackEveryValue) {
  load(read_file(std::string(XT_SOURCE_DIR) + "/tests/app/data/options_saved.ini"));
  // Read as stored, but for the values reading corrects or forgets.
  int value = 11;
  for (size_t i = 0; i < sizeof kNumbers / sizeof kNumbers[0]; i++) {
    int* v = kNumbers[i];
    int want = value++;
    if (v == &opcionyomtatas_valtozo_bekezdes || v == &opciorendszer_szukitesujablakba) want = 0;
    EXPECT_EQ(*v, want) << "option " << i;
  }
  for (const Text& t : texts()) EXPECT_STREQ(t.var, t.value);
  EXPECT_EQ(CountToolBarOwn, 4);
  EXPECT_EQ(ToolBarOwn[1].kind, -2);
}

}  // namespace
