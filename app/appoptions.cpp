// Application core: the option variables, the colour schemes, the apply
// functions (records of the windows and the printer, the engine's include
// switches, the toolbar), the own toolbar's palette, the option commands,
// and reading the options from the settings store and writing them back
// (see appoptions.h). Relies on the function registry, the settings store,
// the toolkit's option records, menus, keyboard switch and forwarders, the
// engine's catalogue, switches and reopen, the engine windows, the result
// checks and the user-text translation.
#include "app/appoptions.h"
#include "common/cmdids.h"
#include "common/progtype.h"

#include <stdio.h>
#include <string.h>

#include "common/inifile.h"
#include "app/appservices.h"
#include "app/menurefresh.h"
#include "common/apptext.h"
#include "common/engresult.h"
#include "app/engwin.h"
#include "common/funcreg.h"
#include "common/messages.h"
#include "app/startup.h"
#include "common/bookmark.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"
#include "engine/xl_timestate.h"
#include "views/forward.h"
#include "toolkit/menu.h"
#include "toolkit/options.h"
#include "toolkit/stubs.h"

namespace {

// Shared empty text for separator and end rows, whose picture and text fields take a pointer to
// writable characters.
char kEmpty[1] = "";

// The palette's tool tips as written here (UTF-8); CWI-2 copies are made
// once, on the first use of the palette.
struct PaletteRow {
  const char* picture;
  const char* tip;
  short command;
};
// load_toolbarown finds a row by its command, so a command should stand here once. A picture name
// may have at most 15 characters and a converted tip 63, because palette_init copies them into
// fixed fields.
const PaletteRow kPalette[TOOLBARPALETTA_ROWS] = {
    {"2alcim.bmp", "Szöveg alcímek", IDM_SZOVEG_ALCIMEK},
    {"2cascade.bmp", "Ablakok egymás mögött", IDM_WINDOW_CASCADE},
    {"2ctrlg.bmp", "Szöveg kapcsolatok", IDM_KERES_KAPCSOLATOK},
    {"2ctrlu.bmp", "Egy joganyag kikeresése", IDM_KERES_UGRAS},
    {"2down.bmp", "Következő találat", IDM_KERES_KOVETKEZO},
    {"2export.bmp", "Exportálás a vágólapra", IDM_TAVORIN_EXPORT},
    {"2help.bmp", "Súgó", IDM_SUGO_TARTALOM},
    {"2hirlev.bmp", "Hírlevél megtekintése", IDM_PDF_HIRLEVEL},
    {"2idogep.bmp", "Szöveg változásai", IDM_IDOGEP_SZOVEGVALTOZAS},
    {"2keres.bmp", "Keresés az ablakban", IDM_KERES_SZOVEG},
    {"2lbjlst.bmp", "Szöveg lábjegyzetek", IDM_SZOVEG_LABJEGYZETEK},
    {"2nyomtat.bmp", "Nyomtatás", IDM_TAVORIN_NYOMTAT},
    {"2parkere.bmp", "Paragrafus keresése", IDM_KERES_PARA},
    {"2szukit.bmp", "Keresés az adatbázisban", IDM_KERES_OLDFULLTEXT},
    {"2tile.bmp", "Sok kis ablak", IDM_WINDOW_TILE},
    {"2tszo.bmp", "Szöveg tárgyszavak", IDM_SZOVEG_TARGYSZAVAK},
    {"2zoomtit.bmp", "Cím kinagyítás", IDM_CIMMUTATO_SZOVEGCIM},
    {"2valtpar.bmp", "Változott bekezdések", IDM_SZOVEG_VALTOZAS},
    {"2tszkere.bmp", "Tárgyszavak keresése", IDM_KERES_TARGYSZO},
    {"2comment.bmp", "Megjegyzés a bekezdéshez", IDM_SZOVEG_MEGJEGYZES},
    {"2exit.bmp", "Kilépés", IDM_TAVORIN_EXIT},
    {"2kozlony.bmp", "Közlönyszámok keresése", IDM_KERES_KOZLONY},
    {"2bookmrk.bmp", "Könyvjelző a bekezdéshez", IDM_SZOVEG_BOOKMARK},
    {"2compare.bmp", "Szöveg hasonlítás", IDM_SZOVEG_COMPARAL},
    {"2online.bmp", "Online címmutató frissítés", IDM_ONLINE_CIMMUTLOAD},
};
// ToolBarPaletta and, through it, the rows of ToolBarOwn point into these two arrays, so they have
// to live as long as the program and keep their contents.
char palette_pictures[TOOLBARPALETTA_ROWS][16];
char palette_tips[TOOLBARPALETTA_ROWS][64];

// Runs its body once; later calls return at once. ToolBarPaletta needs one row more than
// TOOLBARPALETTA_ROWS, because the end row is stored behind the last button.
void palette_init() {
  static bool done = false;
  if (done) return;
  done = true;
  for (int i = 0; i < TOOLBARPALETTA_ROWS; i++) {
    snprintf(palette_pictures[i], sizeof palette_pictures[i], "%s", kPalette[i].picture);
    apptext_cwi(kPalette[i].tip, palette_tips[i], sizeof palette_tips[i]);
    ToolBarPaletta[i] = {palette_pictures[i], palette_tips[i], kPalette[i].command, 0};
  }
  ToolBarPaletta[TOOLBARPALETTA_ROWS] = {kEmpty, kEmpty, -1, -1};
}

void set_row(tag_ToolBarStr& row, char* picture, char* text, short command, int kind) {
  row.picture = picture;
  row.text = text;
  row.command = command;
  row.kind = kind;
}

// ---- Colours ----
constexpr long rgb(int r, int g, int b) { return r + g * 256L + b * 65536L; }

// Scheme tables (red, green, blue); the row order of each record kind.
const long kTitleMono[10] = {rgb(255, 255, 255), 0, 0, rgb(255, 255, 255), rgb(164, 164, 164),
                             0, rgb(82, 82, 82), rgb(255, 255, 255), 0, rgb(255, 255, 255)};
// Colours are packed with red in the lowest byte: rgb(128, 64, 64) is 128 + 16384 + 4194304 =
// 4210816, or 404080 in hexadecimal. A plain 0 in these tables is black.
const long kTitleRegi[10] = {rgb(255, 255, 232), rgb(128, 64, 64), rgb(255, 0, 0),
                             rgb(255, 255, 232), rgb(255, 255, 0), 0, rgb(255, 64, 64),
                             rgb(255, 255, 232), rgb(255, 255, 232), rgb(255, 0, 0)};
const long kCentreMono[10] = {rgb(255, 255, 255), 0, 0, rgb(255, 255, 255), 0,
                              rgb(255, 255, 255), rgb(164, 164, 164), 0, rgb(255, 255, 255), 0};
const long kCentreRegi[10] = {rgb(255, 255, 232), rgb(128, 64, 64), rgb(255, 0, 0),
                              rgb(255, 255, 232), rgb(255, 255, 232), rgb(255, 0, 0),
                              rgb(0, 0, 255), rgb(255, 255, 232), rgb(255, 255, 232),
                              rgb(220, 60, 60)};
const long kTextMono[10] = {rgb(255, 255, 255), 0, 0, rgb(255, 255, 255), rgb(82, 82, 82),
                            rgb(255, 255, 255), rgb(164, 164, 164), 0, rgb(255, 255, 255), 0};
const long kTextRegi[10] = {rgb(255, 255, 232), rgb(128, 64, 64), 0, rgb(128, 255, 255),
                            rgb(255, 0, 0), rgb(255, 255, 232), rgb(255, 255, 232),
                            rgb(0, 0, 255), rgb(255, 255, 232), rgb(220, 60, 60)};
// Equals kTextRegi except that entries 6 and 7 are exchanged.
const long kLbjRegi[10] = {rgb(255, 255, 232), rgb(128, 64, 64), 0, rgb(128, 255, 255),
                           rgb(255, 0, 0), rgb(255, 255, 232), rgb(0, 0, 255),
                           rgb(255, 255, 232), rgb(255, 255, 232), rgb(220, 60, 60)};
const long kListMono[10] = {rgb(255, 255, 255), 0, 0, rgb(255, 255, 255), rgb(164, 164, 164),
                            0, rgb(82, 82, 82), rgb(255, 255, 255), 0, rgb(255, 255, 255)};
const long kListRegi[10] = {rgb(255, 255, 232), rgb(128, 64, 64), rgb(255, 0, 0),
                            rgb(255, 255, 232), rgb(255, 164, 164), rgb(255, 255, 232),
                            rgb(255, 64, 64), rgb(255, 255, 232), rgb(255, 255, 232),
                            rgb(255, 0, 0)};

// The custom colours in the registry's order (each pair background first).
long* const kEgyedi[FUNCREG_COLORS] = {
    &color_egyedi_cimmut_textbk,   &color_egyedi_cimmut_text,
    &color_egyedi_cimmut_cursorbk, &color_egyedi_cimmut_cursor,
    &color_egyedi_cimmut_selebk,   &color_egyedi_cimmut_sele,
    &color_egyedi_cimmut_curselbk, &color_egyedi_cimmut_cursel,
    &color_egyedi_cimmut_searchbk, &color_egyedi_cimmut_search,
    &color_egyedi_szoveg_textbk,   &color_egyedi_szoveg_text,
    &color_egyedi_szoveg_selebk,   &color_egyedi_szoveg_sele,
    &color_egyedi_szoveg_searchbk, &color_egyedi_szoveg_search,
    &color_egyedi_szoveg_kerhivbk, &color_egyedi_szoveg_kerhiv,
    &color_egyedi_szoveg_linkbk,   &color_egyedi_szoveg_link};

// Which of the 20 colours make each record's ten, custom and registry.
const int kTitleKeys[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
// The numbers are places in kEgyedi: 0 to 9 are the title list's colours, 10 to 19 the text's.
// This record takes its text, cursor and search pairs from the title list and its last two pairs
// from the text.
const int kCentreKeys[10] = {0, 1, 2, 3, 8, 9, 16, 17, 18, 19};
// Used for the registry's colours only: places 16 and 17 are exchanged against kCentreKeys.
const int kCentreRegKeys[10] = {0, 1, 2, 3, 8, 9, 17, 16, 18, 19};
const int kTextKeys[10] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
// Differs from kTextKeys in entry 6, which is the text background (10) in place of colour 16 when
// the colours come from the registry.
const int kTextRegKeys[10] = {10, 11, 12, 13, 14, 15, 10, 17, 18, 19};
// A mixture: normal text and search hits use the text's colours, while the cursor, selection and
// selected cursor pairs come from the title list's.
const int kListKeys[10] = {10, 11, 2, 3, 4, 5, 6, 7, 14, 15};

// Custom colours are read through the pointers at the time of the call, so a changed variable
// counts at the next setcolorstru. The cast through unsigned keeps a registry value with its top
// bit set from turning negative where long is wider than int.
void from_keys(long* out, const int* keys, bool custom) {
  for (int i = 0; i < 10; i++)
    out[i] = custom ? *kEgyedi[keys[i]] : (long)(unsigned)FuncReg.colors[keys[i]];
}

// The ten colours of one record for a scheme name (compared whole, with
// case): mono and regi are the record's rows of the two fixed schemes.
void scheme_colours(const char* name, long* out, const long* mono, const long* regi,
                    const int* keys, const int* regkeys) {
  // A name that matches none of the three, including one that differs only in case, gets the
  // registry's colours. This is the one branch that uses regkeys.
  if (strcmp(name, kSchemeMonochrome) == 0)
    memcpy(out, mono, 10 * sizeof(long));
  else if (strcmp(name, kSchemeRegi) == 0)
    memcpy(out, regi, 10 * sizeof(long));
  else if (strcmp(name, kSchemeEgyedi) == 0)
    from_keys(out, keys, true);
  else
    from_keys(out, regkeys, false);
}

// Menu refresh for the active window.
void refresh_menu() {
  // Without an active window, or with a window of no known kind, the menu is refreshed for kind 0
  // and slot -1.
  int active = app_frame->active();
  int kind = active >= 0 ? handle_to_tipus(active) : -1;
  if (kind < 0)
    menulst_frissit(0, -1);
  else
    menulst_frissit(kind, handle_to_mt(active));
}

// The single include commands reopen the texts only outside the full
// program and the DVD edition.
void single_include_done() {
  if (!program_type_has(FuncReg.progtype, PT_FULL) && !FuncReg.dvd) opcio_mindenjogszab_ujratolt();
}

void copy_name(char* dest, size_t size, const char* src) {
  snprintf(dest, size, "%s", src ? src : "");
}

}  // namespace


// Reads Tool00, Tool01 and so on up to the first key that is absent, which the default -1 shows. 0
// makes a separator row, a palette command makes its button, and a command missing from the
// palette makes no row. A help button, a 0 and then no further key give three rows: button,
// separator and end row.
int load_toolbarown() {
  palette_init();
  CountToolBarOwn = 0;
  int rows = 0;
  for (int n = 0; n < 100; n++) {
    char key[16];
    snprintf(key, sizeof key, "Tool%02d", n);
    int v = -1;
    ReadIniFileInt("ToolBar", key, -1, &v);
    if (v == -1) break;
    // Room for the end row: further buttons are not taken.
    if (v == 0 && rows < TOOLBAROWN_ROWS - 1) set_row(ToolBarOwn[rows++], kEmpty, kEmpty, 2, -2);
    for (int p = 0; p < TOOLBARPALETTA_ROWS && rows < TOOLBAROWN_ROWS - 1; p++)
      if (ToolBarPaletta[p].command == v)
        set_row(ToolBarOwn[rows++], ToolBarPaletta[p].picture, ToolBarPaletta[p].text,
                ToolBarPaletta[p].command, 0);
    if (rows >= TOOLBAROWN_ROWS - 1) break;
  }
  // The loop stops at TOOLBAROWN_ROWS - 1 rows, so the end row has a place even when the toolbar
  // is full. CountToolBarOwn includes it, so an empty toolbar counts 1, not 0.
  set_row(ToolBarOwn[rows++], kEmpty, kEmpty, 2, -1);
  CountToolBarOwn = rows;
  return 0;
}

// Hands the current schemes, font sizes and fonts to the window records. The title scheme decides
// two records and the text scheme five; the three list windows share one set of colours. The
// toolbar comes last because its look depends on a scheme name too, so a colour command needs no
// separate call for it.
int setcolorstru() {
  long c[10];
  scheme_colours(opciocolor_cimmut, c, kTitleMono, kTitleRegi, kTitleKeys, kTitleKeys);
  SetGlobalCimmutColor(c, opciofontpercent_cimmutato, opciofont_cimmutato, 1);
  scheme_colours(opciocolor_cimmut, c, kCentreMono, kCentreRegi, kCentreKeys, kCentreRegKeys);
  SetGlobalCenterColor(c, opciofontpercent_cimmutato, 1, opciofont_cimmutato);
  scheme_colours(opciocolor_szoveg, c, kTextMono, kTextRegi, kTextKeys, kTextRegKeys);
  SetGlobalJogszabColor(c, opciofontpercent_szoveg, 1, opciofont_szoveg);
  scheme_colours(opciocolor_szoveg, c, kTextMono, kLbjRegi, kTextKeys, kTextRegKeys);
  SetGlobalLbjColor(c, opciofontpercent_szoveg, 1, opciofont_szoveg);
  scheme_colours(opciocolor_szoveg, c, kListMono, kListRegi, kListKeys, kListKeys);
  SetGlobalAlcimColor(c, opciofontpercent_szoveg, opciofont_szoveg, 1);
  SetGlobalTargyszoColor(c, opciofontpercent_szoveg, opciofont_szoveg, 1);
  SetGlobalLbjLstColor(c, opciofontpercent_szoveg, opciofont_szoveg, 1);
  const long white = rgb(255, 255, 255), black = 0;
  // Five fixed pairs of black and white, background first. The printing scheme does not change
  // them; it only decides the flag passed along, 1 for kSchemeFeketeFeher and 0 for another name.
  const long printer[10] = {white, black, black, white, black, white, white, black, white, black};
  SetGlobalPrinterColor(printer, opciofontpercent_nyomtatas,
                        strcmp(opciocolor_nyomtatas, kSchemeFeketeFeher) == 0 ? 1 : 0,
                        opciofont_nyomtatas);
  setopciotoolbar();
  return 1;
}

// The printer's record also carries the printing font size. That is why the font command has to
// come through here as well as the printing commands.
int setprintingstru() {
  SetGlobalPrinterSettings(opcionyomtatas_username, opcionyomtatas_kethasab,
                           opcionyomtatas_tartalom, opcionyomtatas_kep, opcionyomtatas_labjegyzet,
                           opcionyomtatas_megjegyzes, opcionyomtatas_valtozott_bekezdes,
                           opcionyomtatas_valtozo_bekezdes, opcionyomtatas_keresett,
                           opcionyomtatas_hivatkozas, opcionyomtatasoldal_leftmargo,
                           opcionyomtatasoldal_rightmargo, opcionyomtatasoldal_header,
                           opcionyomtatasoldal_footer, opcionyomtatasoldal_kotes,
                           opciofontpercent_nyomtatas);
  return 0;
}

int setjogszabstylestru() {
  SetGlobalJogszabStyle(opcioszoveg_kep, opcioszoveg_targyszo, opcioszoveg_valtozott_bekezdes,
                        opcioszoveg_valtozo_bekezdes, opcioszoveg_zaszlo);
  return 0;
}

// The radio's order is not the engine's: choice 0 sends 1, choice 1 sends 0, and 2 stays 2. A
// value outside these leaves the engine's switch as it was.
int setopcioinclude() {
  switch (opcioinclude_radio) {
    case 0: xl_text_showallinclude(1); break;
    case 1: xl_text_showallinclude(0); break;
    case 2: xl_text_showallinclude(2); break;
    default: break;
  }
  return 0;
}

int setopciodontveny() {
  // Unlike setopcioinclude, the choice goes to the engine unchanged, together with the two years.
  // Out of the range 0 to 2 nothing is sent, not even the years.
  int v = opcioinclude_dontvenyradio;
  if (v >= 0 && v <= 2) xl_text_showbhinclude(v, opcioinclude_dontvenyevtol, opcioinclude_dontvenyevig);
  return 0;
}

// Two-way include options: 0 includes (1 to the engine), 1 leaves out (0).
#define XT_TWO_WAY(fn, option, engine) \
  int fn() {                           \
    if (option == 0) engine(1);        \
    if (option == 1) engine(0);        \
    return 0;                          \
  }
// An option that is neither 0 nor 1 calls the engine for neither case, so the switch keeps its
// former state.
XT_TWO_WAY(setopcioverseny, opcioinclude_versenyradio, xl_text_showversenyinclude)
XT_TWO_WAY(setopciobh, opcioinclude_bhradio, xl_text_showbirhat)
XT_TWO_WAY(setopciokomm, opcioinclude_kommradio, xl_text_showkommentarinclude)
XT_TWO_WAY(setopcioindokol, opcioinclude_indokolradio, xl_text_showindokolasinclude)
#undef XT_TWO_WAY

int setopcioebh() {
  // The same reversal as in the two-way options, written out because this engine call takes two
  // further arguments.
  if (opcioinclude_ebhradio == 0) xl_text_showebhinclude(1, 0, 2006);
  if (opcioinclude_ebhradio == 1) xl_text_showebhinclude(0, 0, 2006);
  return 0;
}

int setopcioapeh() {
  if (opcioinclude_apehradio >= 0 && opcioinclude_apehradio <= 2)
    xl_text_showapehinclude(opcioinclude_apehradio);
  return 0;
}

int setopcioszk() {
  if (opcioinclude_szkradio >= 0 && opcioinclude_szkradio <= 2)
    xl_text_showszamvitelinclude(opcioinclude_szkradio);
  return 0;
}

// Reads no option: the three engine switches are turned on at each call, both at loading and after
// the text page's dialog.
int setopciojogszab() {
  xl_text_showmodify(1);
  xl_text_showtszo(1);
  xl_text_showsearch(1);
  return 0;
}

// 0 hides the toolbar and 1 shows the one its scheme names, with ToolBar for an unlisted name.
// Another icon value leaves the toolbar as it is.
int setopciotoolbar() {
  if (opciorendszer_icon == 0) {
    app_frame->hide_toolbar();
  } else if (opciorendszer_icon == 1) {
    if (strcmp(opciocolor_ikonsor, kSchemeRegi) == 0) {
      app_frame->show_toolbar(ToolBarOld);
    } else if (strcmp(opciocolor_ikonsor, kSchemeEgyedi) == 0) {
      // An own toolbar that was never loaded (count 0) or holds only its end row is hidden, so no
      // empty bar is shown.
      if (CountToolBarOwn == 0 || ToolBarOwn[0].kind == -1)
        app_frame->hide_toolbar();
      else
        app_frame->show_toolbar(ToolBarOwn);
    } else {
      app_frame->show_toolbar(ToolBar);
    }
  }
  return 0;
}

// Reopens each text that has a window, reloads its side windows and itself, and brings the cursor
// back to the paragraph it was on. Slots without a created text window are passed over.
int opcio_mindenjogszab_ujratolt() {
  int listmax = xl_list_get_listmax();
  for (int slot = 0; slot < listmax; slot++) {
    int handle = mt_to_handle(slot, HK_JOGSZAB);
    if (handle < 0 || !app_frame->is_created(handle)) continue;
    int current = (int)cmd_windows->curline(handle);
    // Both values have to be taken before the reopen, since paragraph numbers change with it. If
    // the cursor is on paragraph 40 whose chain name is 7, and 7 belongs to paragraph 52
    // afterwards, the cursor goes to 52.
    long chain = xl_text_lancolasiname(slot, current);
    // When the reopen does not succeed, this text's windows, bookmark and cursor are left alone
    // and the next slot is tried.
    if (ret_xl_text_reopen(xl_text_reopen(slot)) != 0) continue;
    static const int kSides[] = {HK_ALCIM, HK_TARGYSZO, HK_LBJLST, HK_LBJ};
    for (int kind : kSides) {
      int side = mt_to_handle(slot, kind);
      if (app_frame->is_created(side)) cmd_windows->reload(side);
    }
    cmd_windows->reload_text(handle, 0);
    // The reopened text numbers its paragraphs anew: a bookmark would now
    // point at another paragraph.
    delbookmarkhandle(handle);
    // A negative chain name gives nothing to look for, so the cursor stays where the reload left
    // it. The same happens below when no paragraph carries the name any more.
    if (chain < 0) continue;
    long count = xl_text_paracount(slot);
    for (long p = 0; p < count; p++) {
      if (xl_text_lancolasiname(slot, p) == chain) {
        cmd_windows->gotoline(handle, p);
        break;
      }
    }
  }
  return 0;
}

// ---- Option commands ----

namespace {
// The options of a page take what its dialog stored on OK.
void take_page(int page) {
  // The option table ties each option to its page and to the field its dialog filled. Text rows
  // are copied and cut to their size; the others are taken as numbers. An option with a row of
  // that page therefore needs no code here.
  for (int i = 0; i < kOptionRowCount; i++) {
    const OptionRow& o = kOptionRows[i];
    if (o.place.page != page) continue;
    if (o.text)
      copy_name(o.text, o.size, o.text_result);
    else
      *o.number = *option_result(o);
  }
}

// Common end of the font, colour and toolbar commands. The records are refreshed before the
// repaint, so that the windows are drawn with the new values. The texts are not reloaded.
int repaint_after_colours() {
  setprintingstru();
  setcolorstru();
  cmd_windows->repaint_all(HANDLE_DOCS_FIRST, HANDLE_DOCS_LAST);
  return 0;
}
}  // namespace

int fgv_idm_opcio_font() {
  take_page(OPTPAGE_FONT);
  return repaint_after_colours();
}

int fgv_idm_opcio_color() {
  take_page(OPTPAGE_COLOR);
  return repaint_after_colours();
}

int fgv_idm_opcio_toolbar() {
  take_page(OPTPAGE_TOOLBAR);
  return repaint_after_colours();
}

int fgv_idm_opcio_rendszer() {
  const tagOpcioRendszerRet& r = retstru_dlg_opcio_rendszer;
  // The comparisons have to come before take_page: it copies the dialog's values into the options,
  // after which no change could be seen.
  bool icon_changed = r.icon != opciorendszer_icon;
  bool language_changed = r.language != opciorendszer_language;
  bool keyboard_changed = r.keyboard != opciorendszer_keyboard;
  take_page(OPTPAGE_RENDSZER);
  // The toolbar's tips speak the language too.
  bool toolbar = language_changed;
  if (language_changed) {
    // Language 1 is English and 2 German; another value means Hungarian. If the chosen menu is
    // null, the old menu bar stays.
    tag_MenuStr* menu = r.language == 1 ? MenuEn : r.language == 2 ? MenuDe : MenuHun;
    if (menu) {
      app_frame->create_menu(menu);
      // The new bar has what the start added to the old and took from it,
      // its window list and its items' states.
      apply_start_menu(START_MENU_ALL);
      MenuLstRefillWindowMenu();
      refresh_menu();
    }
  }
  if (keyboard_changed) {
    // Keyboard choice 0 means CP852 input on, another value off. read_opt uses the same pairing
    // when it derives the default from the present state.
    app_frame->set_cp852(opciorendszer_keyboard == 0 ? 1 : 0);
  }
  if (icon_changed) toolbar = true;
  // One call serves both reasons, so a change of icon and language together builds the toolbar
  // once.
  if (toolbar) setopciotoolbar();
  cmd_windows->reload_all(0, 10000);
  return 0;
}

// These options change only how a text is drawn, so the document windows are repainted and no text
// is reopened.
int fgv_idm_opcio_szoveg() {
  take_page(OPTPAGE_SZOVEG);
  setjogszabstylestru();
  setopciojogszab();
  cmd_windows->repaint_all(HANDLE_DOCS_FIRST, HANDLE_DOCS_LAST);
  return 0;
}

int fgv_idm_opcio_nyomtatas() {
  const tagOpcioNyomtatasRet& r = retstru_dlg_opcio_nyomtatas;
  take_page(OPTPAGE_NYOMTATAS);
  // These three are copied by hand from the dialog's record. They are not among the values
  // setprintingstru passes to the printer's record.
  opcionyomtatas_oldalak = r.oldalak;
  opcionyomtatas_parosparatlan = r.parosparatlan;
  opcionyomtatas_preview = r.preview;
  return setprintingstru();
}

int fgv_idm_opcio_nyomtatas_beallit() {
  take_page(OPTPAGE_NYOMTATAS_BEALLIT);
  return setprintingstru();
}

int fgv_idm_opcio_nyomtatas_oldal() {
  take_page(OPTPAGE_NYOMTATAS_OLDAL);
  return setprintingstru();
}

// The steps build on each other: the option is stored, setopcioinclude reads it and sets the
// engine's switch, and only then may the texts be reopened. Unlike the other single include
// commands, this one also refreshes the menu.
int fgv_idm_opcio_include() {
  opcioinclude_radio = retstru_dlg_opcio_include;
  setopcioinclude();
  refresh_menu();
  single_include_done();
  return 0;
}

int fgv_idm_opcio_dontveny() {
  // The years are stored together with the choice because setopciodontveny sends all three in one
  // call.
  opcioinclude_dontvenyradio = retstru_dlg_opcio_dontveny.choice;
  opcioinclude_dontvenyevtol = retstru_dlg_opcio_dontveny.from;
  opcioinclude_dontvenyevig = retstru_dlg_opcio_dontveny.to;
  setopciodontveny();
  single_include_done();
  return 0;
}

#define XT_SINGLE_INCLUDE(fn, option, record, apply) \
  int fn() {                                         \
    option = record;                                 \
    apply();                                         \
    single_include_done();                           \
    return 0;                                        \
  }
// Each of these commands stores the dialog's choice before applying it, since the apply function
// reads the option and not the record.
XT_SINGLE_INCLUDE(fgv_idm_opcio_verseny, opcioinclude_versenyradio, retstru_dlg_opcio_verseny,
                  setopcioverseny)
XT_SINGLE_INCLUDE(fgv_idm_opcio_apeh, opcioinclude_apehradio, retstru_dlg_opcio_apeh,
                  setopcioapeh)
XT_SINGLE_INCLUDE(fgv_idm_opcio_szk, opcioinclude_szkradio, retstru_dlg_opcio_szk, setopcioszk)
XT_SINGLE_INCLUDE(fgv_idm_opcio_bh, opcioinclude_bhradio, retstru_dlg_opcio_bh, setopciobh)
XT_SINGLE_INCLUDE(fgv_idm_opcio_komm, opcioinclude_kommradio, retstru_dlg_opcio_komm,
                  setopciokomm)
XT_SINGLE_INCLUDE(fgv_idm_opcio_indokol, opcioinclude_indokolradio, retstru_dlg_opcio_indokol,
                  setopcioindokol)
#undef XT_SINGLE_INCLUDE

int fgv_idm_opcio_ujinclude() {
  take_page(OPTPAGE_UJALLINCLUDE);
  // The court decisions' box and radio pair are the dialog's own.
  opcioinclude_dontvenyradio = retstru_dlg_opcio_ujinclude.dontveny;
  // All nine switches are set before the single reload at the end, so each text is reopened once
  // and not once per switch. The reload here does not depend on the program type or the DVD
  // edition, unlike after a single include command.
  setopcioinclude();
  setopciodontveny();
  setopcioapeh();
  setopcioverseny();
  setopciobh();
  setopcioebh();
  setopcioszk();
  setopciokomm();
  setopcioindokol();
  refresh_menu();
  opcio_mindenjogszab_ujratolt();
  return 0;
}

// ---- Loading and saving ----

namespace {

// The custom colours' keys in the registry's order.
struct Colour {
  const char* key;
  long* var;
};
// The index also selects the registry's default in FuncReg.colors, so the order must match
// kEgyedi. The keys are those of existing settings files: "szoveg_serach_back" has to stay spelled
// this way, or a saved colour would no longer be found.
const Colour kColours[FUNCREG_COLORS] = {
    {"cimmut_text_back", &color_egyedi_cimmut_textbk},
    {"cimmut_text", &color_egyedi_cimmut_text},
    {"cimmut_cursor_back", &color_egyedi_cimmut_cursorbk},
    {"cimmut_cursor", &color_egyedi_cimmut_cursor},
    {"cimmut_sele_back", &color_egyedi_cimmut_selebk},
    {"cimmut_sele", &color_egyedi_cimmut_sele},
    {"cimmut_cursel_back", &color_egyedi_cimmut_curselbk},
    {"cimmut_cursel", &color_egyedi_cimmut_cursel},
    {"cimmut_search_back", &color_egyedi_cimmut_searchbk},
    {"cimmut_search", &color_egyedi_cimmut_search},
    {"szoveg_text_back", &color_egyedi_szoveg_textbk},
    {"szoveg_text", &color_egyedi_szoveg_text},
    {"szoveg_sele_back", &color_egyedi_szoveg_selebk},
    {"szoveg_sele", &color_egyedi_szoveg_sele},
    {"szoveg_serach_back", &color_egyedi_szoveg_searchbk},
    {"szoveg_search", &color_egyedi_szoveg_search},
    {"szoveg_kerhiv_back", &color_egyedi_szoveg_kerhivbk},
    {"szoveg_kerhiv", &color_egyedi_szoveg_kerhiv},
    {"szoveg_link_back", &color_egyedi_szoveg_linkbk},
    {"szoveg_link", &color_egyedi_szoveg_link},
};

// The StartMessage keys end in the registry's two key texts (fixed fields
// that need not be terminated).
void startmsg_key(char* out, size_t size, const char* stem) {
  // The precision given by strnlen keeps snprintf inside fields that have no terminator. With "AB"
  // in the first field and "12" in the second, the key is the stem followed by AB12.
  snprintf(out, size, "%s%.*s%.*s", stem, (int)strnlen(FuncReg.startmsgkey1, sizeof FuncReg.startmsgkey1),
           FuncReg.startmsgkey1, (int)strnlen(FuncReg.startmsgkey2, sizeof FuncReg.startmsgkey2),
           FuncReg.startmsgkey2);
}

// Fills one option from the settings file. The row's read kind decides which key is used, where
// the default comes from and whether the file is asked at all.
void read_opt(const OptionRow& o) {
  if (o.text) {
    ReadIniFile(o.section, o.key, o.tdef, o.text, o.size);
    return;
  }
  char key[64];
  switch (o.read) {
    case OPTREAD_STARTMSG:
      // With no start message flags in the registry the option is 0 whatever the file holds.
      if (FuncReg.startmsgflags == 0) {
        *o.number = 0;
        return;
      }
      startmsg_key(key, sizeof key, o.key);
      ReadIniFileInt(o.section, key, FuncReg.startmsgdefault, o.number);
      return;
    case OPTREAD_STARTMSGTXT:
      startmsg_key(key, sizeof key, o.key);
      ReadIniFileInt(o.section, key, o.def, o.number);
      return;
    case OPTREAD_KEYBOARD:
      // The default follows the present keyboard state: 0 when CP852 input is on, otherwise 1.
      ReadIniFileInt(o.section, o.key, IsCP852() == 1 ? 0 : 1, o.number);
      return;
    case OPTREAD_LASTDBASE:
      ReadIniFileInt(o.section, o.key, o.def, o.number);
      // The dt value is derived from the number just read, so the two have to be set together.
      opciorendszer_lastdatabase_dt = xl_dbase_no2dt(*o.number);
      return;
    case OPTREAD_LATE_DVD:
      if (!FuncReg.dvd) {
        *o.number = 0;
        return;
      }
      ReadIniFileInt(o.section, o.key, o.def, o.number);
      return;
    case OPTREAD_PLAIN:
    case OPTREAD_ZOOM:
    case OPTREAD_LATE:
      ReadIniFileInt(o.section, o.key, o.def, o.number);
      return;
  }
}

// Counterpart of read_opt. Both start message kinds must build their key in the same way as there,
// or the next start would not find the value.
void write_opt(const OptionRow& o) {
  if (o.text) {
    WriteIniFile(o.section, o.key, o.text);
    return;
  }
  char key[64];
  if (o.read == OPTREAD_STARTMSG || o.read == OPTREAD_STARTMSGTXT) {
    startmsg_key(key, sizeof key, o.key);
    WriteIniFileInt(o.section, key, *o.number);
    return;
  }
  WriteIniFileInt(o.section, o.key, *o.number);
}

// The rows of the settings file read (or written) before the own toolbar
// and the favourites (late false), or after them.
bool in_file(const OptionRow& o, bool late) {
  // A row without a section has no place in the file, so neither pass takes it.
  return o.section && (o.read == OPTREAD_LATE || o.read == OPTREAD_LATE_DVD) == late;
}

// What the registry's program type changes in the options read.
void program_type_overrides() {
  // Called after the first pass over the file, so the values set here replace what that pass read
  // and are not mere defaults.
  unsigned rules = program_type(FuncReg.progtype).rules;
  if (rules & PT_OPT_NO_TIPS) opciorendszer_tippek = 0;
  if (rules & PT_OPT_UNICODE) opciorendszer_unicode = 1;
  if (rules & PT_OPT_NO_SZUKIT) opciorendszer_szukit = 0;
  if (rules & PT_OPT_NO_AUTOLOAD) opciorendszer_autoload = 0;
}

}  // namespace

// Reads everything first and applies it at the end, because the apply functions use the options,
// custom colours and own toolbar together. The late rows are read only after the toolbar and the
// favourites.
int loadoptions() {
  for (int i = 0; i < kOptionRowCount; i++)
    if (in_file(kOptionRows[i], false)) read_opt(kOptionRows[i]);
  // Court-decision years of older settings.
  if (opcioinclude_dontvenyevtol == 1977) opcioinclude_dontvenyevtol = 1975;
  // A saved range of 1977 to 2003 becomes 1975 to 2006. An end year of 1997 or 2007 is outside the
  // condition and stays.
  if (opcioinclude_dontvenyevig >= 1998 && opcioinclude_dontvenyevig <= 2005)
    opcioinclude_dontvenyevig = 2006;
  // These two are 0 after loading, whatever the first pass found in the file.
  opcionyomtatas_valtozo_bekezdes = 0;
  opciorendszer_szukitesujablakba = 0;
  // An empty scheme or font name is its default.
  for (int i = 0; i < kOptionRowCount; i++) {
    const OptionRow& o = kOptionRows[i];
    if (o.text && !o.text[0]) snprintf(o.text, o.size, "%s", o.tdef);
  }
  program_type_overrides();

  // A custom colour without an entry in the file starts as the registry's colour of the same
  // index.
  for (int i = 0; i < FUNCREG_COLORS; i++)
    ReadIniFileHexaLong("Egyedi", kColours[i].key, (long)(unsigned)FuncReg.colors[i],
                        kColours[i].var);
  // Has to run before setcolorstru, which ends by showing the toolbar and may need the own one.
  load_toolbarown();
  kedvenc_load();
  for (int i = 0; i < kOptionRowCount; i++)
    if (in_file(kOptionRows[i], true)) read_opt(kOptionRows[i]);

  setcolorstru();
  setprintingstru();
  setjogszabstylestru();
  setopcioinclude();
  setopciodontveny();
  setopcioverseny();
  setopcioapeh();
  setopcioszk();
  setopciobh();
  setopcioebh();
  setopciokomm();
  setopcioindokol();
  setopciojogszab();
  return 0;
}

int saveoptions() {
  // While the title list's font percentage is 0 nothing is written, and the file keeps its former
  // contents. The caller gets 0 in this case too.
  if (opciofontpercent_cimmutato == 0) return 0;
  for (int i = 0; i < kOptionRowCount; i++)
    if (in_file(kOptionRows[i], false)) write_opt(kOptionRows[i]);
  for (int i = 0; i < FUNCREG_COLORS; i++)
    WriteIniFileHexaLong("Egyedi", kColours[i].key, *kColours[i].var);
  char key[16];
  int n = 0;
  // Writes the buttons in order, a separator as 0, and stops at the end row. n goes on into the
  // next loop: with a button, a separator and the end row, Tool00 and Tool01 are written and
  // Tool02 to Tool99 are emptied. A leftover Tool02 would otherwise be read as a further button.
  for (; n < CountToolBarOwn && n < TOOLBAROWN_ROWS && n < 100; n++) {
    const tag_ToolBarStr& row = ToolBarOwn[n];
    if (row.kind == -1 || !row.picture) break;
    snprintf(key, sizeof key, "Tool%02d", n);
    WriteIniFileInt("ToolBar", key, row.kind == -2 ? 0 : row.command);
  }
  // Keys of a longer toolbar of an earlier run are dropped from the file.
  for (; n < 100; n++) {
    snprintf(key, sizeof key, "Tool%02d", n);
    WriteIniFile("ToolBar", key, "");
  }
  int fav = 0;
  // A dno of -1 ends the list. A row without a file name is not written, but it still uses up its
  // number, so later favourites keep theirs.
  for (; fav < KEDVENC_ROWS && Kedvencek[fav].dno != -1; fav++) {
    if (!Kedvencek[fav].filename[0]) continue;
    char value[INI_ENTRYLINE];
    snprintf(key, sizeof key, "Kedvenc%02d", fav);
    snprintf(value, sizeof value, "%d $ %s $ %s", Kedvencek[fav].dno, Kedvencek[fav].filename,
             Kedvencek[fav].title);
    WriteIniFile("Kedvencek", key, value);
  }
  // The favourites are read back at the next start: keys of favourites
  // removed since are emptied.
  for (; fav < KEDVENC_ROWS; fav++) {
    // Only whether the old value is empty matters, so a few characters are enough. Keys that hold
    // nothing are not written again.
    char old[4];
    snprintf(key, sizeof key, "Kedvenc%02d", fav);
    ReadIniFile("Kedvencek", key, "", old, sizeof old);
    if (old[0]) WriteIniFile("Kedvencek", key, "");
  }
  // The late rows are written last, in the same order of passes as loadoptions reads them.
  for (int i = 0; i < kOptionRowCount; i++)
    if (in_file(kOptionRows[i], true)) write_opt(kOptionRows[i]);
  return 0;
}
