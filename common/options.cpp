// The option variables with their values before the settings are read
// (defined from the option table), the table's rows, the option dialogs'
// result records, and the storage of the own toolbar and its palette
// (filled by the application core).
#include "common/options.h"

namespace {
// Before the options are loaded a variable holds its default, but for the
// zoom percents (0: nothing was loaded), the last database (-1) and the
// index-file download of the DVD edition (0).
constexpr int before_load(OptionRead read, int def) {
  // Three read kinds override the table's default; each other kind keeps it. With constant
  // arguments the result is fixed at compile time, so a constructor running before main already
  // finds these values.
  return read == OPTREAD_ZOOM || read == OPTREAD_LATE_DVD ? 0
         : read == OPTREAD_LASTDBASE                      ? -1
                                                          : def;
}
}  // namespace

// Turns one integer row of the table into a variable. The trailing columns (place and result) are
// swallowed here and used when the same list is expanded again for the rows below, so variables
// and rows cannot drift apart.
#define XT_OPTION_DEFINE(var, section, key, def, read, ...) int var = before_load(read, def);
// Text options start with their default at once, without before_load. The default has to be a
// literal that fits into size bytes with its terminating null, or the compiler rejects it.
#define XT_OPTION_DEFINE_TEXT(var, size, section, key, def, ...) char var[size] = def;
// The third row form names a variable another row has already defined; defining it here too would
// be a duplicate.
#define XT_OPTION_NOTHING(...)
XT_OPTIONS(XT_OPTION_DEFINE, XT_OPTION_DEFINE_TEXT, XT_OPTION_NOTHING)
#undef XT_OPTION_DEFINE
#undef XT_OPTION_DEFINE_TEXT
int opciorendszer_lastdatabase_dt = -1;
int opcionyomtatas_oldalak = 0, opcionyomtatas_preview = 0;

// Result records of the option dialogs.
tagOpcioFontRet retstru_dlg_opcio_font;
tagOpcioColorRet retstru_dlg_opcio_color;
tagOpcioToolbarRet retstru_dlg_opcio_toolbar;
tagOpcioRendszerRet retstru_dlg_opcio_rendszer;
tagOpcioSzovegRet retstru_dlg_opcio_szoveg;
tagOpcioNyomtatasRet retstru_dlg_opcio_nyomtatas;
tagOpcioNyomtatasBeallitRet retstru_dlg_opcio_nyomtatas_beallit;
tagOpcioNyomtatasOldalRet retstru_dlg_opcio_nyomtatas_oldal;
tagOpcioDontvenyRet retstru_dlg_opcio_dontveny;
tagOpcioUjIncludeRet retstru_dlg_opcio_ujinclude;
int retstru_dlg_opcio_include, retstru_dlg_opcio_verseny, retstru_dlg_opcio_apeh;
int retstru_dlg_opcio_szk, retstru_dlg_opcio_bh, retstru_dlg_opcio_ebh;
int retstru_dlg_opcio_komm, retstru_dlg_opcio_indokol;

// The choices the combos and radio groups of the table offer.
namespace {
const char* const kLanguages[] = {"Magyar", "Angol", "N\xC3\xA9met"};
const char* const kKeyboards[] = {"Magyar (CP852)", "Angol (CWI)"};
// The sixth entry, index 5, is 100: the fallback row of kChoicesZoom. A percent inserted before it
// shifts that index.
const int kZoom[] = {60, 70, 80, 90, 95, 100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200,
                     250, 300};
// The extra 50 at the front moves 100 to index 6, hence the different fallback in
// kChoicesZoomPrint.
const int kZoomPrint[] = {50, 60, 70, 80, 90, 95, 100, 110, 120, 130, 140, 150, 160, 170, 180,
                          190, 200, 250, 300};
const char* const kSchemes[] = {kSchemeTavorin, kSchemeRegi, kSchemeMonochrome, kSchemeEgyedi};
const char* const kPrintSchemes[] = {kSchemeFeketeFeher, "Szines"};
// The DVD edition has no own toolbar.
const char* const kToolbars[] = {kSchemeTavorin, kSchemeRegi, kSchemeEgyedi};
const int kInclude[] = {IDC_INCL_FIRST, IDC_INCL_SECOND, IDC_INCL_THIRD};
const int kAllMode[] = {IDC_ALLINCL_BY_KIND, IDC_ALLINCL_ALL};
const int kAllDontveny[] = {IDC_ALLINCL_DONTVENY_0, IDC_ALLINCL_DONTVENY_1, IDC_ALLINCL_DONTVENY_2};
const int kAllApeh[] = {IDC_ALLINCL_APEH_0, IDC_ALLINCL_APEH_1, IDC_ALLINCL_APEH_2};
const int kAllVerseny[] = {IDC_ALLINCL_VERSENY_0, IDC_ALLINCL_VERSENY_1};
const int kAllBh[] = {IDC_ALLINCL_BH_0, IDC_ALLINCL_BH_1};
const int kAllSzk[] = {IDC_ALLINCL_SZK_0, IDC_ALLINCL_SZK_1, IDC_ALLINCL_SZK_2};
const int kAllKomm[] = {IDC_ALLINCL_KOMM_0, IDC_ALLINCL_KOMM_1};
const int kAllIndokol[] = {IDC_ALLINCL_INDOKOL_0, IDC_ALLINCL_INDOKOL_1};
const int kUjMode[] = {IDC_UJALL_BY_KIND, IDC_UJALL_EVERYTHING, IDC_UJALL_NOTHING};
const int kUjApeh[] = {IDC_UJALL_APEH_ALL, IDC_UJALL_APEH_SOME, IDC_UJALL_APEH_NONE};
const int kUjSzk[] = {IDC_UJALL_SZK_ALL, IDC_UJALL_SZK_SOME, IDC_UJALL_SZK_NONE};
// n is the number of rows outside the DVD edition, dvd_n the number on it; a shorter DVD list can
// only lose rows from the end.
constexpr OptionChoices texts(const char* const* t, int n, int dvd_n) {
  return {OPTROWS_TEXTS, n, dvd_n, t, nullptr, nullptr, 0, nullptr};
}
// Both editions get the same count. The default fallback -1 is no valid index, so such a set names
// no button for an unlisted value.
constexpr OptionChoices buttons(const int* ids, int n, int fallback = -1) {
  return {OPTROWS_BUTTONS, n, n, nullptr, nullptr, nullptr, fallback, ids};
}
}  // namespace
// Valid for true arrays only, not pointers. The counts written as plain numbers below must be kept
// equal to their arrays by hand.
#define XT_COUNT(a) (int)(sizeof a / sizeof a[0])
const OptionChoices kChoicesLanguage = texts(kLanguages, 3, 3);
const OptionChoices kChoicesKeyboard = texts(kKeyboards, 2, 2);
// A percent not in the list shows the 100 % row.
const OptionChoices kChoicesZoom = {
    OPTROWS_FORMAT, XT_COUNT(kZoom), XT_COUNT(kZoom), nullptr, kZoom, "%3d %%", 5, nullptr};
const OptionChoices kChoicesZoomPrint = {OPTROWS_FORMAT, XT_COUNT(kZoomPrint), XT_COUNT(kZoomPrint),
                                         nullptr, kZoomPrint, "%3d %%", 6, nullptr};
// The names are not listed here: count and pointers are empty, so code must look at the kind
// before it touches a list.
const OptionChoices kChoicesFonts = {OPTROWS_FONTS, 0, 0, nullptr, nullptr, nullptr, 0, nullptr};
const OptionChoices kChoicesScheme = texts(kSchemes, 4, 4);
const OptionChoices kChoicesPrintScheme = texts(kPrintSchemes, 2, 2);
// Three rows, but two on DVD: kSchemeEgyedi has to stay last in kToolbars to be the one dropped.
const OptionChoices kChoicesToolbar = texts(kToolbars, 3, 2);
// Takes the first two ids of the array the three-button set uses whole, so their order matters to
// both.
const OptionChoices kChoicesIncludeTwo = buttons(kInclude, 2);
const OptionChoices kChoicesIncludeThree = buttons(kInclude, 3);
const OptionChoices kChoicesAllMode = buttons(kAllMode, 2);
const OptionChoices kChoicesAllDontveny = buttons(kAllDontveny, 3);
const OptionChoices kChoicesAllApeh = buttons(kAllApeh, 3);
const OptionChoices kChoicesAllVerseny = buttons(kAllVerseny, 2);
const OptionChoices kChoicesAllBh = buttons(kAllBh, 2);
const OptionChoices kChoicesAllSzk = buttons(kAllSzk, 3);
const OptionChoices kChoicesAllKomm = buttons(kAllKomm, 2);
const OptionChoices kChoicesAllIndokol = buttons(kAllIndokol, 2);
// A value the newer include dialog does not offer shows, and stores, its first button.
const OptionChoices kChoicesUjMode = buttons(kUjMode, 3, 0);
const OptionChoices kChoicesUjApeh = buttons(kUjApeh, 3, 0);
const OptionChoices kChoicesUjSzk = buttons(kUjSzk, 3, 0);
#undef XT_COUNT

// An integer row sets the variable pointer and leaves the text pointer null; a text row does the
// reverse.
#define XT_OPTION_ROW(var, section, key, def, read, place, result) \
  {section, key, &var, nullptr, 0, def, nullptr, read, place, result, nullptr},
// The result goes into the last field, the integer result staying null.
#define XT_OPTION_ROW_TEXT(var, size, section, key, def, place, result) \
  {section, key, nullptr, var, size, 0, def, OPTREAD_PLAIN, place, nullptr, result},
// Shows an already defined variable in a further place. Section and key are null, so the row has
// no setting of its own, and its 0 is not the variable's default.
#define XT_OPTION_ROW_ALSO(var, place, result) \
  {nullptr, nullptr, &var, nullptr, 0, 0, nullptr, OPTREAD_PLAIN, place, result, nullptr},
const OptionRow kOptionRows[] = {XT_OPTIONS(XT_OPTION_ROW, XT_OPTION_ROW_TEXT, XT_OPTION_ROW_ALSO)};
#undef XT_OPTION_ROW
#undef XT_OPTION_ROW_TEXT
#undef XT_OPTION_ROW_ALSO
const int kOptionRowCount = (int)(sizeof kOptionRows / sizeof kOptionRows[0]);

// Gives a row without a result pointer a static slot at its own index: row 3 uses own[3]. The row
// must be the element of kOptionRows itself, since a copy would give a meaningless index. Slots
// start at 0 and keep their value between calls.
int* option_result(const OptionRow& row) {
  static int own[sizeof kOptionRows / sizeof kOptionRows[0]];
  return row.result ? row.result : &own[&row - kOptionRows];
}

// A CD row shows only when dvd is false, a DVD row only when it is true; any other value shows on
// both.
bool option_shown(const OptionRow& row, bool dvd) {
  return row.place.shown == OPTSHOWN_CD ? !dvd : row.place.shown == OPTSHOWN_DVD ? dvd : true;
}

// These colours are long and come from no table row, so before_load does not touch them; they are
// 0 until assigned.
long color_egyedi_cimmut_textbk, color_egyedi_cimmut_text;
long color_egyedi_cimmut_cursorbk, color_egyedi_cimmut_cursor;
long color_egyedi_cimmut_selebk, color_egyedi_cimmut_sele;
long color_egyedi_cimmut_curselbk, color_egyedi_cimmut_cursel;
long color_egyedi_cimmut_searchbk, color_egyedi_cimmut_search;
long color_egyedi_szoveg_textbk, color_egyedi_szoveg_text;
long color_egyedi_szoveg_selebk, color_egyedi_szoveg_sele;
long color_egyedi_szoveg_searchbk, color_egyedi_szoveg_search;
long color_egyedi_szoveg_kerhivbk, color_egyedi_szoveg_kerhiv;
long color_egyedi_szoveg_linkbk, color_egyedi_szoveg_link;

const char kSchemeTavorin[] = "Tavorin";
// The accented letter is one byte here, whereas the language list above holds its own as two UTF-8
// bytes; the two need different conversion for display.
const char kSchemeRegi[] = "Tavorin r\xE9gi";
const char kSchemeMonochrome[] = "Monochrome";
const char kSchemeEgyedi[] = "Egyedi";
const char kSchemeFeketeFeher[] = "FeketeFeh\xE9r";
const char kDefaultFont[] = "Times New Roman";

tag_ToolBarStr ToolBarOwn[TOOLBAROWN_ROWS];
int CountToolBarOwn = 0;
// One element beyond TOOLBARPALETTA_ROWS, so index TOOLBARPALETTA_ROWS itself is still inside the
// array.
tag_ToolBarStr ToolBarPaletta[TOOLBARPALETTA_ROWS + 1];
