// Dialogs: the option dialogs (see optdlg.h).
#include "dialogs/optdlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/appdirs.h"
#include "common/dlgservices.h"
#include "common/options.h"
#include "common/apptext.h"
#include "common/dlgbox.h"
#include "common/funcreg.h"
#include "common/marks.h"
#include "common/messages.h"
#include "engine/xl_access.h"
#include "engine/xl_switch.h"
#include "views/forward.h"
#include "views/printdlg.h"
#include "toolkit/conv.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/dlgodlb.h"
#include "toolkit/options.h"
#include "toolkit/stubs.h"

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

char tmp_opciocolor_ikonsor[16];

namespace {

enum { OK = 1, CANCEL = 2 };

unsigned hiword(unsigned long l) { return (unsigned)((l >> 16) & 0xFFFF); }

// A combo or list row from a UTF-8 literal (controls take CWI-2).
void cbb_add(int dlg, int id, const char* utf8) {
  char cwi[128];
  CBB_AddItem(dlg, id, apptext_cwi(utf8, cwi, sizeof cwi), nullptr);
}
void lb_add(int dlg, int id, const char* utf8) {
  char cwi[128];
  LB_AddItem(dlg, id, apptext_cwi(utf8, cwi, sizeof cwi));
}

// A number typed into a field: at most `width` characters read with "%d";
// fallback when they hold none.
int field_int(int dlg, int id, int width, int fallback) {
  char text[64] = "";
  ET_GetText(dlg, id, text, nullptr, sizeof text);
  if (width < (int)sizeof text) text[width] = 0;
  int v = 0;
  return sscanf(text, "%d", &v) == 1 ? v : fallback;
}
void field_set_int(int dlg, int id, int value) {
  char text[16];
  snprintf(text, sizeof text, "%d", value);
  ET_SetText(dlg, id, text, nullptr);
}

// Radio buttons of one group: the one of `value` set, the others cleared.
void radio_show(int dlg, int group, const int* ids, int n, int value) {
  for (int i = 0; i < n; i++) RB_SetCheck(dlg, group, ids[i], i == value ? 1 : 0);
}
// The index of the set button, `fallback` when none is set.
int radio_read(int dlg, int group, const int* ids, int n, int fallback) {
  for (int i = 0; i < n; i++)
    if (RB_GetCheck(dlg, group, ids[i])) return i;
  return fallback;
}
void enable(int dlg, const int* ids, int n, int on) {
  for (int i = 0; i < n; i++) CT_Enable(dlg, ids[i], on);
}

int dvd() { return FuncReg.dvd != 0; }

// The title-index tool-tip box of the DVD edition: the keyboard combo of the
// other edition holds 233, and one template cannot number two controls alike.
const int kTooltipBox = 2330;


// ---------------------------------------------------------------- fonts

const int kZoom[] = {60, 70, 80, 90, 95, 100, 110, 120, 130, 140, 150, 160, 170, 180, 190,
                     200, 250, 300};
const int kZoomRows = (int)(sizeof kZoom / sizeof kZoom[0]);

void zoom_fill(int dlg, int id, int print) {
  char row[16];
  if (print) CBB_AddItem(dlg, id, " 50 %", nullptr);
  for (int i = 0; i < kZoomRows; i++) {
    snprintf(row, sizeof row, "%3d %%", kZoom[i]);
    CBB_AddItem(dlg, id, row, nullptr);
  }
}

const int kFontDlg = DLG_OPT_FONT;
char* font_list = nullptr;
int fontcount = 0;

void font_fill(int dlg, int id, const char* selected) {
  int sel = 0;
  for (int i = 0; i < fontcount; i++) {
    const char* name = font_list + 30 * i;
    CBB_AddItem(dlg, id, name, nullptr);
    if (strncmp(name, selected, 30) == 0) sel = i;
  }
  CBB_SetSelIndex(dlg, id, sel);
}

void font_read(int dlg, int id, char* out) {
  int row = CBB_GetSelIndex(dlg, id);
  out[0] = 0;
  if (row >= 0 && row < fontcount) snprintf(out, 32, "%.31s", font_list + 30 * row);
}

// ---------------------------------------------------------------- colours

// Stored names (ISO-8859-2); shown in CWI-2.
const char* const kColorSchemes[] = {"Tavorin", "Tavorin r\xE9gi", "Monochrome", "Egyedi"};
const char* const kPrintSchemes[] = {"FeketeFeh\xE9r", "Szines"};

void scheme_fill(int dlg, int id, const char* const* names, int n, const char* selected) {
  int sel = 0;
  for (int i = 0; i < n; i++) {
    char shown[32];
    snprintf(shown, sizeof shown, "%s", names[i]);
    CBB_AddItem(dlg, id, ReConvStr(shown), nullptr);
    if (strcmp(names[i], selected) == 0) sel = i;
  }
  CBB_SetSelIndex(dlg, id, sel);
}
void scheme_read(int dlg, int id, const char* const* names, int n, char* out) {
  int row = CBB_GetSelIndex(dlg, id);
  if (row < 0 || row >= n) row = 0;
  snprintf(out, 16, "%s", names[row]);
}

struct CustomColor {
  const char* text;  // UTF-8
  long* option;
};
const CustomColor kCustom[20] = {
    {"Címmutató szöveg", &color_egyedi_cimmut_text},
    {"Címmutató háttér", &color_egyedi_cimmut_textbk},
    {"Címmutató aktuális sor", &color_egyedi_cimmut_cursor},
    {"Címmutató aktuális sor háttér", &color_egyedi_cimmut_cursorbk},
    {"Címmutató kijelölt sor", &color_egyedi_cimmut_sele},
    {"Címmutató kijelölt sor háttér", &color_egyedi_cimmut_selebk},
    {"Címmutató kijelölt aktuális sor", &color_egyedi_cimmut_cursel},
    {"Címmutató kijelölt aktuális sor háttér", &color_egyedi_cimmut_curselbk},
    {"Címmutató találati hely", &color_egyedi_cimmut_search},
    {"Címmutató találati hely háttér", &color_egyedi_cimmut_searchbk},
    {"Szöveg", &color_egyedi_szoveg_text},
    {"Szöveg háttér", &color_egyedi_szoveg_textbk},
    {"Szöveg kijelölt bekezdés", &color_egyedi_szoveg_sele},
    {"Szöveg kijelölt bekezdés háttér", &color_egyedi_szoveg_selebk},
    {"Szöveg találati hely", &color_egyedi_szoveg_search},
    {"Szöveg találati hely háttér", &color_egyedi_szoveg_searchbk},
    {"Szöveg kereszthivatkozás", &color_egyedi_szoveg_kerhiv},
    {"Szöveg kereszthivatkozás háttér", &color_egyedi_szoveg_kerhivbk},
    {"Szöveg kapcsolatok", &color_egyedi_szoveg_link},
    {"Szöveg kapcsolatok háttér", &color_egyedi_szoveg_linkbk},
};

const int kColorDlg = DLG_OPT_COLOR, kColorSet = DLG_OPT_COLOR_SET;
// Set while the program itself fills the fields, so the fields' change
// notifications do not store half-filled colours.
int colorset_filling = 0;

void colorset_sample(int row) {
  int fg = row & ~1;
  CLB_SetColor(kColorSet, 910, *kCustom[fg + 1].option, *kCustom[fg].option);
}

void colorset_store() {
  int row = LB_GetSelIndex(kColorSet, 200);
  if (row < 0 || row >= 20) return;
  int r = field_int(kColorSet, 293, 15, 0), g = field_int(kColorSet, 294, 15, 0),
      b = field_int(kColorSet, 295, 15, 0);
  *kCustom[row].option = SetRGB(r, g, b);
  colorset_sample(row);
}

void colorset_show(int r, int g, int b) {
  colorset_filling = 1;
  field_set_int(kColorSet, 293, r);
  field_set_int(kColorSet, 294, g);
  field_set_int(kColorSet, 295, b);
  colorset_filling = 0;
  colorset_store();
}

void colorset_show_row() {
  int row = LB_GetSelIndex(kColorSet, 200);
  if (row < 0 || row >= 20) return;
  int r = 0, g = 0, b = 0;
  GetRGB(&r, &g, &b, *kCustom[row].option);
  colorset_show(r, g, b);
}

// ---------------------------------------------------------------- toolbar

const int kToolbarDlg = DLG_OPT_TOOLBAR, kToolbarSet = DLG_OPT_TOOLBAR_SET;
const char kSeparatorText[] = "--------";
char kNoPicture[] = "";

int toolbar_rows() { return dvd() ? 2 : 3; }

void toolbarset_picture(int control, const tag_ToolBarStr* row) {
  char path[1024];
  if (!row || row->kind == -2 || !row->picture || !row->picture[0])
    snprintf(path, sizeof path, "%s2ures.bmp", getsrcdir());
  else
    snprintf(path, sizeof path, "%s%s", getsrcdir(), row->picture);
  BMP_LoadFromFile(kToolbarSet, control, path);
}

int palette_count() {
  int n = 0;
  while (n < TOOLBARPALETTA_ROWS && ToolBarPaletta[n].command != -1 && ToolBarPaletta[n].picture &&
         ToolBarPaletta[n].picture[0])
    n++;
  return n;
}

void toolbarset_fill_own() {
  LB_Clear(kToolbarSet, 202);
  for (int i = 0; i < CountToolBarOwn && ToolBarOwn[i].kind != -1; i++)
    LB_AddItem(kToolbarSet, 202,
               ToolBarOwn[i].kind == -2 ? kSeparatorText
                                        : (ToolBarOwn[i].text ? ToolBarOwn[i].text : ""));
}

void toolbarset_palette_picture() {
  int row = LB_GetSelIndex(kToolbarSet, 201);
  toolbarset_picture(500, row > 0 && row <= palette_count() ? &ToolBarPaletta[row - 1] : nullptr);
}
void toolbarset_own_picture() {
  int row = LB_GetSelIndex(kToolbarSet, 202);
  int buttons = CountToolBarOwn > 0 ? CountToolBarOwn - 1 : 0;
  toolbarset_picture(501, row >= 0 && row < buttons ? &ToolBarOwn[row] : nullptr);
}

void toolbarset_select_own(int row) {
  toolbarset_fill_own();
  LB_SetSelIndex(kToolbarSet, 202, row);
  toolbarset_own_picture();
  dialog_app_services->apply_toolbar();
}

void toolbarset_insert() {
  int p = LB_GetSelIndex(kToolbarSet, 201);
  int c = LB_GetSelIndex(kToolbarSet, 202);
  if (p < 0 || p > palette_count()) return;
  if (CountToolBarOwn < 1) {  // no end row yet
    ToolBarOwn[0] = tag_ToolBarStr{kNoPicture, kNoPicture, 2, -1};
    CountToolBarOwn = 1;
  }
  if (CountToolBarOwn >= TOOLBAROWN_ROWS) return;  // full: the end row needs its place
  int at = CountToolBarOwn == 1 ? 0 : c < 0 ? -1 : c + 1;
  if (at < 0 || at > CountToolBarOwn - 1) return;
  for (int i = CountToolBarOwn; i > at; i--) ToolBarOwn[i] = ToolBarOwn[i - 1];
  if (p == 0)
    ToolBarOwn[at] = tag_ToolBarStr{kNoPicture, (char*)kSeparatorText, 2, -2};
  else
    ToolBarOwn[at] = ToolBarPaletta[p - 1], ToolBarOwn[at].kind = 0;
  CountToolBarOwn++;
  toolbarset_select_own(at);
}

void toolbarset_remove() {
  int c = LB_GetSelIndex(kToolbarSet, 202);
  int buttons = CountToolBarOwn - 1;
  if (c < 0 || buttons < 1 || c >= buttons) return;
  for (int i = c; i < CountToolBarOwn - 1; i++) ToolBarOwn[i] = ToolBarOwn[i + 1];
  CountToolBarOwn--;
  buttons--;
  toolbarset_select_own(c < buttons ? c : buttons - 1);
}

// ---------------------------------------------------------------- switches

struct Box {
  int id;
  int* option;
};
void boxes_show(int dlg, const Box* b, int n) {
  for (int i = 0; i < n; i++) CB_SetCheck(dlg, b[i].id, *b[i].option == 1);
}

// ---------------------------------------------------------------- includes

struct SingleInclude {
  int dlg;
  int* option;
  int buttons;  // 2 or 3
  int* result;  // null: the court-decision record
};
const int kIncludeIds[] = {251, 252, 253};

long single_include(const SingleInclude& s, unsigned msg, unsigned w) {
  int dlg = s.dlg;
  int court = s.result == nullptr;
  if (msg == WM_INITDIALOG) {
    radio_show(dlg, 300, kIncludeIds, s.buttons, *s.option);
    if (court) {
      field_set_int(dlg, 225, opcioinclude_dontvenyevtol);
      field_set_int(dlg, 226, opcioinclude_dontvenyevig);
    }
    if (opcioinclude_radio != 0) {
      CT_Enable(dlg, OK, 0);
      enable(dlg, kIncludeIds, s.buttons, 0);
      if (court) CT_Enable(dlg, 225, 0), CT_Enable(dlg, 226, 0);
    }
    return 1;
  }
  if (msg != WM_COMMAND) return 0;
  if (w == OK) {
    int v = radio_read(dlg, 300, kIncludeIds, s.buttons, *s.option);
    if (court) {
      retstru_dlg_opcio_dontveny.choice = v;
      retstru_dlg_opcio_dontveny.from = field_int(dlg, 225, 15, 1977);
      retstru_dlg_opcio_dontveny.to = field_int(dlg, 226, 15, 2006);
    } else {
      *s.result = v;
    }
    DestroyDialog(dlg, 1);
    return 1;
  }
  if (w == CANCEL) {
    DestroyDialog(dlg, 0);
    return 1;
  }
  return 0;
}

const int kUjAll = DLG_OPT_UJALLINCLUDE;
const int kUjPerKind[] = {228, 231, 232, 256, 11251, 236, 235, 240, 241, 227, 233, 238};
const int kUjYears[] = {225, 226, 900, 901, 902};
const int kUjMode[] = {251, 253, 252};  // mode 0, 1, 2
const int kUjTax[] = {231, 232, 256};
const int kUjMore[] = {11251, 236, 235};

int uj_mode() { return radio_read(kUjAll, 229, kUjMode, 3, 0); }

void uj_years(int on) { enable(kUjAll, kUjYears, 5, on); }

void uj_mode_changed() {
  int mode = uj_mode();
  enable(kUjAll, kUjPerKind, 12, mode == 0);
  int court = CB_GetCheck(kUjAll, 228);
  CT_Enable(kUjAll, 254, mode == 0 && court);
  CT_Enable(kUjAll, 255, mode == 0 && court);
  uj_years(mode == 0 && court && RB_GetCheck(kUjAll, 230, 254));
}

}  // namespace

// ---------------------------------------------------------------- zoom rows

int optdlg_zoom_row(int percent, int print) {
  int base = print ? 1 : 0;
  if (print && percent == 50) return 0;
  for (int i = 0; i < kZoomRows; i++)
    if (kZoom[i] == percent) return base + i;
  return base + 5;  // 100 %
}

int optdlg_zoom_value(int row, int print) {
  if (print) {
    if (row == 0) return 50;
    row--;
  }
  return row >= 0 && row < kZoomRows ? kZoom[row] : 100;
}

// ---------------------------------------------------------------- FONTDLG

long fgv_opcio_font(unsigned msg, unsigned w, unsigned long) {
  const int d = kFontDlg;
  if (msg == WM_INITDIALOG) {
    zoom_fill(d, 232, 0);
    zoom_fill(d, 233, 0);
    zoom_fill(d, 234, 1);
    CBB_SetSelIndex(d, 232, optdlg_zoom_row(opciofontpercent_cimmutato, 0));
    CBB_SetSelIndex(d, 233, optdlg_zoom_row(opciofontpercent_szoveg, 0));
    CBB_SetSelIndex(d, 234, optdlg_zoom_row(opciofontpercent_nyomtatas, 1));
    free(font_list);
    font_list = GetFontList();
    fontcount = 0;
    while (font_list && font_list[30 * fontcount]) fontcount++;
    font_fill(d, 238, opciofont_cimmutato);
    font_fill(d, 237, opciofont_szoveg);
    font_fill(d, 236, opciofont_nyomtatas);
    return 1;
  }
  if (msg == WM_DESTROY) {
    free(font_list);
    font_list = nullptr;
    fontcount = 0;
    return 0;
  }
  if (msg != WM_COMMAND) return 0;
  switch (w) {
    case 235: {
      CBB_SetSelIndex(d, 232, 7);
      CBB_SetSelIndex(d, 233, 6);
      CBB_SetSelIndex(d, 234, 3);
      int row = 0;
      for (int i = 0; i < fontcount; i++)
        if (memcmp(font_list + 30 * i, kDefaultFont, 16) == 0) row = i;
      CBB_SetSelIndex(d, 238, row);
      CBB_SetSelIndex(d, 237, row);
      CBB_SetSelIndex(d, 236, row);
      return 1;
    }
    case OK:
      retstru_dlg_opcio_font.cimmut = optdlg_zoom_value(CBB_GetSelIndex(d, 232), 0);
      retstru_dlg_opcio_font.szoveg = optdlg_zoom_value(CBB_GetSelIndex(d, 233), 0);
      retstru_dlg_opcio_font.nyomtatas = optdlg_zoom_value(CBB_GetSelIndex(d, 234), 1);
      font_read(d, 238, retstru_dlg_opcio_font.font_cimmut);
      font_read(d, 237, retstru_dlg_opcio_font.font_szoveg);
      font_read(d, 236, retstru_dlg_opcio_font.font_nyomtatas);
      DestroyDialog(d, 1);
      return 1;
    case CANCEL: DestroyDialog(d, 0); return 1;
    case 8: ShowHelp(kFontDlg); return 1;
  }
  return 0;
}

// ---------------------------------------------------------------- COLORDLG

long fgv_opcio_color(unsigned msg, unsigned w, unsigned long) {
  const int d = kColorDlg;
  if (msg == WM_INITDIALOG) {
    scheme_fill(d, 232, kColorSchemes, 4, opciocolor_cimmut);
    scheme_fill(d, 233, kColorSchemes, 4, opciocolor_szoveg);
    scheme_fill(d, 234, kPrintSchemes, 2, opciocolor_nyomtatas);
    return 1;
  }
  if (msg != WM_COMMAND) return 0;
  switch (w) {
    case 117:
      if (CreateDialogBox("COLORSET", fgv_opcio_color_set, kColorDlg, kColorSet) == kColorSet) {
        AddColorBox(kColorSet, 910, "Tavorin Kodrix", 148, 11, 68, 42);
        app_exec_dialog(kColorSet);
      }
      return 1;
    case 235:
      CBB_SetSelIndex(d, 232, 0);
      CBB_SetSelIndex(d, 233, 0);
      CBB_SetSelIndex(d, 234, 0);
      return 1;
    case OK:
      scheme_read(d, 232, kColorSchemes, 4, retstru_dlg_opcio_color.cimmut);
      scheme_read(d, 233, kColorSchemes, 4, retstru_dlg_opcio_color.szoveg);
      scheme_read(d, 234, kPrintSchemes, 2, retstru_dlg_opcio_color.nyomtatas);
      DestroyDialog(d, 1);
      return 1;
    case CANCEL: DestroyDialog(d, 0); return 1;
    case 8: ShowHelp(kColorDlg); return 1;
  }
  return 0;
}

long fgv_opcio_color_set(unsigned msg, unsigned w, unsigned long l) {
  const int d = kColorSet;
  if (msg == WM_INITDIALOG) {
    for (const CustomColor& c : kCustom) lb_add(d, 200, c.text);
    LB_SetSelIndex(d, 200, 0);
    colorset_show_row();
    return 1;
  }
  if (msg != WM_COMMAND) return 0;
  switch (w) {
    case 200: colorset_show_row(); return 1;
    case 293:
    case 294:
    case 295:
      if (hiword(l) == CN_CHANGE && !colorset_filling) colorset_store();
      return 1;
    case 116: {
      int r = field_int(d, 293, 15, 0), g = field_int(d, 294, 15, 0), b = field_int(d, 295, 15, 0);
      // -1 is a cancel (the only answer of this platform's chooser).
      if (ChooseColorDialog(0, &r, &g, &b) != -1) colorset_show(r, g, b);
      return 1;
    }
    case OK: DestroyDialog(d, 1); return 1;
    case CANCEL: DestroyDialog(d, 0); return 1;
    case 8: ShowHelp(kColorSet); return 1;
  }
  return 0;
}

// ---------------------------------------------------------------- TOOLBARDLG

long fgv_opcio_toolbar(unsigned msg, unsigned w, unsigned long) {
  const int d = kToolbarDlg;
  if (msg == WM_INITDIALOG) {
    snprintf(tmp_opciocolor_ikonsor, sizeof tmp_opciocolor_ikonsor, "%s", opciocolor_ikonsor);
    const char* const rows[] = {kColorSchemes[0], kColorSchemes[1], kColorSchemes[3]};
    scheme_fill(d, 235, rows, toolbar_rows(), opciocolor_ikonsor);
    if (dvd()) CT_Enable(d, 118, 0);
    return 1;
  }
  if (msg != WM_COMMAND) return 0;
  switch (w) {
    case 118:
      snprintf(opciocolor_ikonsor, sizeof opciocolor_ikonsor, "%s", kSchemeEgyedi);
      dialog_app_services->apply_toolbar();
      app_run_dialog("TOOLBARSET", fgv_opcio_toolbar_set, kToolbarSet);
      snprintf(opciocolor_ikonsor, sizeof opciocolor_ikonsor, "%s", tmp_opciocolor_ikonsor);
      dialog_app_services->apply_toolbar();
      return 1;
    case OK: {
      const char* const rows[] = {kColorSchemes[0], kColorSchemes[1], kColorSchemes[3]};
      scheme_read(d, 235, rows, toolbar_rows(), retstru_dlg_opcio_toolbar.ikonsor);
      DestroyDialog(d, 1);
      return 1;
    }
    case CANCEL:
      dialog_app_services->apply_toolbar();
      DestroyDialog(d, 0);
      return 1;
    case 8: ShowHelp(kToolbarDlg); return 1;
  }
  return 0;
}

long fgv_opcio_toolbar_set(unsigned msg, unsigned w, unsigned long) {
  const int d = kToolbarSet;
  if (msg == WM_INITDIALOG) {
    LB_AddItem(d, 201, kSeparatorText);
    for (int i = 0; i < palette_count(); i++)
      LB_AddItem(d, 201, ToolBarPaletta[i].text ? ToolBarPaletta[i].text : "");
    LB_SetSelIndex(d, 201, 1);
    toolbarset_fill_own();
    LB_SetSelIndex(d, 202, 0);
    toolbarset_palette_picture();
    toolbarset_own_picture();
    return 1;
  }
  if (msg != WM_COMMAND) return 0;
  switch (w) {
    case 201: toolbarset_palette_picture(); return 1;
    case 202: toolbarset_own_picture(); return 1;
    case 109: toolbarset_insert(); return 1;
    case 106: toolbarset_remove(); return 1;
    case OK: DestroyDialog(d, 1); return 1;
    case CANCEL: DestroyDialog(d, 0); return 1;
    case 8: ShowHelp(kToolbarSet); return 1;
  }
  return 0;
}

// ---------------------------------------------------------------- RENDSZEROPTIONSDLG

long fgv_opcio_rendszer(unsigned msg, unsigned w, unsigned long) {
  const int d = DLG_OPT_RENDSZER;
  const Box common[] = {{270, &opciorendszer_tippek}, {277, &opciorendszer_unicode},
                        {271, &opciorendszer_autoload}, {272, &opciorendszer_szukit},
                        {275, &opciorendszer_ido}};
  if (msg == WM_INITDIALOG) {
    boxes_show(d, common, 5);
    cbb_add(d, 232, "Magyar");
    cbb_add(d, 232, "Angol");
    cbb_add(d, 232, "Német");
    CBB_SetSelIndex(d, 232,
                    opciorendszer_language >= 0 && opciorendszer_language <= 2
                        ? opciorendszer_language : 0);
    CT_Show(d, 276, 0);
    if (!dvd()) {
      CB_SetCheck(d, 274, opciorendszer_icon == 1);
      CB_SetCheck(d, 273, opciorendszer_alcim == 1);
      cbb_add(d, 233, "Magyar (CP852)");
      cbb_add(d, 233, "Angol (CWI)");
      CBB_SetSelIndex(d, 233, opciorendszer_keyboard == 1 ? 1 : 0);
      CT_Show(d, 278, 0);
      CT_Show(d, kTooltipBox, 0);
      CT_Show(d, 2788, 0);
    } else {
      CB_SetCheck(d, 278, opcioonline_loadf2 == 1);
      CB_SetCheck(d, kTooltipBox, opcio_cimmutato_tooltip == 1);
      CB_SetCheck(d, 2788, opcio_ablak_restore == 1);
      CT_Show(d, 274, 0);
      CT_Show(d, 273, 0);
      CT_Show(d, 233, 0);
    }
    return 1;
  }
  if (msg != WM_COMMAND) return 0;
  if (w == OK) {
    tagOpcioRendszerRet& r = retstru_dlg_opcio_rendszer;
    r.tippek = CB_GetCheck(d, 270);
    r.unicode = CB_GetCheck(d, 277);
    r.autoload = CB_GetCheck(d, 271);
    r.szukit = CB_GetCheck(d, 272);
    r.ido = CB_GetCheck(d, 275);
    int lang = CBB_GetSelIndex(d, 232);
    r.language = lang < 0 ? 0 : lang;
    if (!dvd()) {
      r.icon = CB_GetCheck(d, 274);
      r.alcim = CB_GetCheck(d, 273);
      int kb = CBB_GetSelIndex(d, 233);
      r.keyboard = kb < 0 ? 0 : kb;
      r.loadf2 = 0;
      r.tooltip = opcio_cimmutato_tooltip;
      r.restore = opcio_ablak_restore;
    } else {
      r.alcim = 0;
      r.icon = 1;
      r.keyboard = 0;
      r.loadf2 = CB_GetCheck(d, 278);
      r.tooltip = CB_GetCheck(d, kTooltipBox);
      r.restore = CB_GetCheck(d, 2788);
    }
    DestroyDialog(d, 1);
    return 1;
  }
  if (w == CANCEL) {
    DestroyDialog(d, 0);
    return 1;
  }
  if (w == 8) ShowHelp(d);
  return 0;
}

// ---------------------------------------------------------------- SZOVEGOPTIONSDLG

long fgv_opcio_szoveg(unsigned msg, unsigned w, unsigned long) {
  const int d = DLG_OPT_SZOVEG;
  const Box boxes[] = {{270, &opcioszoveg_kep},       {271, &opcioszoveg_valtozott_bekezdes},
                       {275, &opcioszoveg_valtozo_bekezdes}, {272, &opcioszoveg_targyszo},
                       {274, &opcioszoveg_zaszlo},    {273, &opcioszoveg_egyuttmozgas}};
  if (msg == WM_INITDIALOG) {
    boxes_show(d, boxes, 6);
    return 1;
  }
  if (msg != WM_COMMAND) return 0;
  if (w == OK) {
    int* out[] = {&retstru_dlg_opcio_szoveg.kep,      &retstru_dlg_opcio_szoveg.valtozott,
                  &retstru_dlg_opcio_szoveg.valtozo,  &retstru_dlg_opcio_szoveg.targyszo,
                  &retstru_dlg_opcio_szoveg.zaszlo,   &retstru_dlg_opcio_szoveg.egyuttmozgas};
    for (int i = 0; i < 6; i++) *out[i] = CB_GetCheck(d, boxes[i].id);
    DestroyDialog(d, 1);
    return 1;
  }
  if (w == CANCEL) {
    DestroyDialog(d, 0);
    return 1;
  }
  if (w == 8) ShowHelp(d);
  return 0;
}

// ---------------------------------------------------------------- PRINTINGOPTIONSDLG

long fgv_opcio_nyomtatas_beallit(unsigned msg, unsigned w, unsigned long) {
  const int d = DLG_OPT_NYOMTATAS_BEALLIT;
  const Box boxes[] = {{270, &opcionyomtatas_checkoldalszam},
                       {271, &opcionyomtatas_tartalom},
                       {273, &opcionyomtatas_kethasab},
                       {272, &opcionyomtatas_kep},
                       {274, &opcionyomtatas_labjegyzet},
                       {275, &opcionyomtatas_megjegyzes},
                       {276, &opcionyomtatas_valtozott_bekezdes},
                       {280, &opcionyomtatas_valtozo_bekezdes},
                       {277, &opcionyomtatas_keresett},
                       {278, &opcionyomtatas_hivatkozas},
                       {279, &opciorendszer_unicode}};
  if (msg == WM_INITDIALOG) {
    boxes_show(d, boxes, 11);
    CT_Enable(d, 270, 0);
    CT_Enable(d, 273, 0);
    return 1;
  }
  if (msg != WM_COMMAND) return 0;
  if (w == OK) {
    tagOpcioNyomtatasBeallitRet& r = retstru_dlg_opcio_nyomtatas_beallit;
    int* out[] = {&r.checkoldalszam, &r.tartalom,  &r.kethasab,  &r.kep,
                  &r.labjegyzet,     &r.megjegyzes, &r.valtozott, &r.valtozo,
                  &r.keresett,       &r.hivatkozas, &r.unicode};
    for (int i = 0; i < 11; i++) *out[i] = CB_GetCheck(d, boxes[i].id);
    DestroyDialog(d, 1);
    return 1;
  }
  if (w == CANCEL) {
    DestroyDialog(d, 0);
    return 1;
  }
  if (w == 8) ShowHelp(d);
  return 0;
}

// ---------------------------------------------------------------- LAPBEALLITDLG

long fgv_opcio_nyomtatas_oldal(unsigned msg, unsigned w, unsigned long) {
  const int d = DLG_OPT_NYOMTATAS_OLDAL;
  const int ids[] = {287, 286, 281, 282, 285};
  int* opts[] = {&opcionyomtatasoldal_leftmargo, &opcionyomtatasoldal_rightmargo,
                 &opcionyomtatasoldal_header, &opcionyomtatasoldal_footer,
                 &opcionyomtatasoldal_kotes};
  if (msg == WM_INITDIALOG) {
    for (int i = 0; i < 5; i++) {
      ET_LimitText(d, ids[i], 15);
      field_set_int(d, ids[i], *opts[i]);
    }
    return 1;
  }
  if (msg != WM_COMMAND) return 0;
  if (w == OK) {
    tagOpcioNyomtatasOldalRet& r = retstru_dlg_opcio_nyomtatas_oldal;
    int* out[] = {&r.left, &r.right, &r.header, &r.footer, &r.kotes};
    for (int i = 0; i < 5; i++) *out[i] = field_int(d, ids[i], 15, 0);
    DestroyDialog(d, 1);
    return 1;
  }
  if (w == CANCEL) {
    DestroyDialog(d, 0);
    return 1;
  }
  if (w == 8) ShowHelp(d);
  return 0;
}

// ---------------------------------------------------------------- includes

long fgv_opcio_dontveny(unsigned msg, unsigned w, unsigned long) {
  return single_include({DLG_OPT_DONTVENY, &opcioinclude_dontvenyradio, 3, nullptr}, msg, w);
}
long fgv_opcio_verseny(unsigned msg, unsigned w, unsigned long) {
  return single_include(
      {DLG_OPT_VERSENY, &opcioinclude_versenyradio, 2, &retstru_dlg_opcio_verseny}, msg, w);
}
long fgv_opcio_apeh(unsigned msg, unsigned w, unsigned long) {
  return single_include({DLG_OPT_APEH, &opcioinclude_apehradio, 3, &retstru_dlg_opcio_apeh}, msg,
                        w);
}
long fgv_opcio_szk(unsigned msg, unsigned w, unsigned long) {
  return single_include({DLG_OPT_SZK, &opcioinclude_szkradio, 3, &retstru_dlg_opcio_szk}, msg, w);
}
long fgv_opcio_bh(unsigned msg, unsigned w, unsigned long) {
  return single_include({DLG_OPT_BH, &opcioinclude_bhradio, 2, &retstru_dlg_opcio_bh}, msg, w);
}
long fgv_opcio_komm(unsigned msg, unsigned w, unsigned long) {
  return single_include({DLG_OPT_KOMM, &opcioinclude_kommradio, 2, &retstru_dlg_opcio_komm}, msg,
                        w);
}
long fgv_opcio_indokol(unsigned msg, unsigned w, unsigned long) {
  return single_include(
      {DLG_OPT_INDOKOL, &opcioinclude_indokolradio, 2, &retstru_dlg_opcio_indokol}, msg, w);
}

long fgv_opcio_ujallinclude(unsigned msg, unsigned w, unsigned long) {
  const int d = kUjAll;
  if (msg == WM_INITDIALOG) {
    int mode = opcioinclude_radio >= 0 && opcioinclude_radio <= 2 ? opcioinclude_radio : 0;
    radio_show(d, 229, kUjMode, 3, mode);
    int court = opcioinclude_dontvenyradio;
    CB_SetCheck(d, 228, court == 1 || court == 2);
    RB_SetCheck(d, 230, 255, court == 1);
    RB_SetCheck(d, 230, 254, court == 2);
    field_set_int(d, 225, opcioinclude_dontvenyevtol);
    field_set_int(d, 226, opcioinclude_dontvenyevig);
    radio_show(d, 0, kUjTax, 3, opcioinclude_apehradio);
    radio_show(d, 0, kUjMore, 3, opcioinclude_szkradio);
    CB_SetCheck(d, 240, opcioinclude_versenyradio == 0);
    CB_SetCheck(d, 241, opcioinclude_bhradio == 0);
    CB_SetCheck(d, 227, opcioinclude_ebhradio == 0);
    CB_SetCheck(d, 233, opcioinclude_kommradio == 0);
    CB_SetCheck(d, 238, opcioinclude_indokolradio == 0);
    enable(d, kUjPerKind, 12, mode == 0);
    CT_Enable(d, 254, mode == 0 && (court == 1 || court == 2));
    CT_Enable(d, 255, mode == 0 && (court == 1 || court == 2));
    uj_years(mode == 0 && court == 2);
    SetCtrlFocus(d, kUjMode[mode]);
    return 1;
  }
  if (msg != WM_COMMAND) return 0;
  switch (w) {
    case 251:
    case 252:
    case 253:
      uj_mode_changed();
      return 1;
    case 228:
      if (CB_GetCheck(d, 228)) {
        CT_Enable(d, 254, 1);
        CT_Enable(d, 255, 1);
        RB_SetCheck(d, 230, 254, 1);
        RB_SetCheck(d, 230, 255, 0);
        uj_years(uj_mode() != 2);
      } else {
        CT_Enable(d, 254, 0);
        CT_Enable(d, 255, 0);
        RB_SetCheck(d, 230, 254, 0);
        RB_SetCheck(d, 230, 255, 0);
        uj_years(0);
      }
      return 1;
    case 254: uj_years(uj_mode() != 2); return 1;
    case 255: uj_years(0); return 1;
    case OK: {
      tagOpcioUjIncludeRet& r = retstru_dlg_opcio_ujinclude;
      r.radio = uj_mode();
      if (CB_GetCheck(d, 228))
        r.dontveny = RB_GetCheck(d, 230, 255) ? 1 : RB_GetCheck(d, 230, 254) ? 2 : 0;
      else
        r.dontveny = 0;
      r.evtol = field_int(d, 225, 15, 1977);
      r.evig = field_int(d, 226, 15, 2006);
      r.apeh = radio_read(d, 0, kUjTax, 3, 0);
      r.szk = radio_read(d, 0, kUjMore, 3, 0);
      r.verseny = CB_GetCheck(d, 240) ? 0 : 1;
      r.bh = CB_GetCheck(d, 241) ? 0 : 1;
      r.ebh = CB_GetCheck(d, 227) ? 0 : 1;
      retstru_dlg_opcio_ebh = r.ebh;
      r.komm = CB_GetCheck(d, 233) ? 0 : 1;
      r.indokol = CB_GetCheck(d, 238) ? 0 : 1;
      DestroyDialog(d, 1);
      return 1;
    }
    case CANCEL: DestroyDialog(d, 0); return 1;
  }
  return 0;
}

// The overall include mode on its own: by kind (251) or all (252). It sets
// the mode itself, so unlike the per-kind dialogs it is never locked; a
// stored mode it does not offer (nothing) stays when no button is chosen.
long fgv_opcio_include(unsigned msg, unsigned w, unsigned long) {
  const int d = 1019;
  if (msg == WM_INITDIALOG) {
    radio_show(d, 300, kIncludeIds, 2, opcioinclude_radio);
    return 1;
  }
  if (msg != WM_COMMAND) return 0;
  if (w == OK) {
    retstru_dlg_opcio_include = radio_read(d, 300, kIncludeIds, 2, opcioinclude_radio);
    DestroyDialog(d, 1);
    return 1;
  }
  if (w == CANCEL) {
    DestroyDialog(d, 0);
    return 1;
  }
  return 0;
}

namespace {

// The older all-in-one include dialog: every kind a row of radio buttons
// (values 0, 1, 2 in order), each stored in the record of its own kind.
struct AllKind {
  int group;
  int ids[3];
  int n;
  int* option;
  int* result;  // null: the court-decision record
};

std::vector<AllKind> all_kinds() {
  return {
      {3011, {227, 228, 253}, 3, &opcioinclude_dontvenyradio, nullptr},
      {3012, {231, 232, 233}, 3, &opcioinclude_apehradio, &retstru_dlg_opcio_apeh},
      {3013, {235, 236, 0}, 2, &opcioinclude_versenyradio, &retstru_dlg_opcio_verseny},
      {3014, {238, 239, 0}, 2, &opcioinclude_bhradio, &retstru_dlg_opcio_bh},
      {3015, {241, 242, 243}, 3, &opcioinclude_szkradio, &retstru_dlg_opcio_szk},
      {3016, {245, 246, 0}, 2, &opcioinclude_kommradio, &retstru_dlg_opcio_komm},
      {3017, {248, 249, 0}, 2, &opcioinclude_indokolradio, &retstru_dlg_opcio_indokol},
  };
}

}  // namespace

long fgv_opcio_allinclude(unsigned msg, unsigned w, unsigned long) {
  const int d = DLG_OPT_UJALLINCLUDE;
  if (msg == WM_INITDIALOG) {
    radio_show(d, 3010, kIncludeIds, 2, opcioinclude_radio);
    for (const AllKind& k : all_kinds()) radio_show(d, k.group, k.ids, k.n, *k.option);
    return 1;
  }
  if (msg != WM_COMMAND) return 0;
  if (w == OK) {
    retstru_dlg_opcio_include = radio_read(d, 3010, kIncludeIds, 2, opcioinclude_radio);
    for (const AllKind& k : all_kinds()) {
      int v = radio_read(d, k.group, k.ids, k.n, *k.option);
      if (k.result) {
        *k.result = v;
      } else {
        // This form has no year fields: the stored range stays.
        retstru_dlg_opcio_dontveny.choice = v;
        retstru_dlg_opcio_dontveny.from = opcioinclude_dontvenyevtol;
        retstru_dlg_opcio_dontveny.to = opcioinclude_dontvenyevig;
      }
    }
    DestroyDialog(d, 1);
    return 1;
  }
  if (w == CANCEL) {
    DestroyDialog(d, 0);
    return 1;
  }
  return 0;
}

// ---------------------------------------------------------------- PRINTDLG

namespace {

const int kPrintDlg = DLG_OPT_NYOMTATAS;
const int kScope[] = {251, 252, 253};
const int kSideList[] = {1113, 1114, 1115, 1112, 112, 235, 236};
int print_kind = 0;  // kind of the window being printed

void print_scope(int scope) {
  const int d = kPrintDlg;
  const int range[] = {290, 291, 213, 214};
  const int first[] = {292, 211, 212};
  enable(d, range, 4, scope == 2);
  enable(d, first, 3, scope == 1);
}

void print_start() {
  const int d = kPrintDlg;
  int h = GetActiveChild();
  print_kind = h > 0 ? handle_to_tipus(h) : 0;
  int slot = h > 0 ? handle_to_mt(h) : -1;
  CT_Enable(d, 270, 1);
  CT_Enable(d, 271, 1);
  CB_SetCheck(d, 270, opcionyomtatas_parosparatlan == 0 || opcionyomtatas_parosparatlan == 2);
  CB_SetCheck(d, 271, opcionyomtatas_parosparatlan == 0 || opcionyomtatas_parosparatlan == 1);
  if (print_kind == 1 || print_kind == 2 || print_kind == 3 || print_kind == 8) {
    bool marked = print_kind == 1 ? cimmut_has_marked(slot) : xl_text_selecount(slot) > 0;
    opcionyomtatas_oldalak = marked ? 1 : 0;
    CT_Enable(d, 252, marked);
    CT_Enable(d, 253, 1);
  } else {
    opcionyomtatas_oldalak = 0;
    CT_Enable(d, 252, 0);
    CT_Enable(d, 253, 0);
  }
  if (dvd()) {
    int k = print_kind;
    if (k == 1 || k == 2 || k == 4 || k == 6 || k == 7 || k == 8) {
      CT_Enable(d, 303, 0);
      enable(d, kSideList, 7, 0);
    } else {
      CT_Enable(d, 303, 1);
      radio_show(d, 303, kSideList, 7, 0);
      CT_Enable(d, 1113, 1);
      CT_Enable(d, 1114, xl_text_alcimcount(slot) > 0);
      CT_Enable(d, 1115, xl_text_lbjcount(slot) > 0);
      CT_Enable(d, 1112, xl_text_tszcount(slot) > 0);
      CT_Enable(d, 112, 1);
      CT_Enable(d, 236, 1);
      CT_Enable(d, 235, xl_text_kerhivcount(slot) > 0);
    }
  }
  CT_Enable(d, 120, 0);
  radio_show(d, 301, kScope, 3, opcionyomtatas_oldalak == 1 ? 1 : 0);
  print_scope(opcionyomtatas_oldalak == 1 ? 1 : 0);
  ET_LimitText(d, 220, 15);
  ET_SetText(d, 220, opcionyomtatas_username, nullptr);
  for (int id : {290, 291, 292}) ET_LimitText(d, id, 15);
  if (opcionyomtatas_from == -1)
    ET_SetText(d, 290, "", nullptr);
  else
    field_set_int(d, 290, opcionyomtatas_from);
  if (opcionyomtatas_to == -1)
    ET_SetText(d, 291, "", nullptr);
  else
    field_set_int(d, 291, opcionyomtatas_to);
  field_set_int(d, 292, opcionyomtatas_start);
  retstru_dlg_opcio_nyomtatas.preview = 0;
}

void print_ok() {
  const int d = kPrintDlg;
  tagOpcioNyomtatasRet& r = retstru_dlg_opcio_nyomtatas;
  int even = CB_GetCheck(d, 270), odd = CB_GetCheck(d, 271);
  r.parosparatlan = even && odd ? 0 : (even ? 2 : 0) + (odd ? 1 : 0);
  r.oldalak = radio_read(d, 301, kScope, 3, 0);
  char name[64] = "";
  ET_GetText(d, 220, name, nullptr, sizeof name);
  snprintf(r.username, sizeof r.username, "%.15s", name);
  r.from = field_int(d, 290, 15, -1);
  r.to = field_int(d, 291, 15, -1);
  r.start = field_int(d, 292, 15, 1);
  if (dvd()) {
    if (print_kind == 1 || print_kind == 2)
      r.sidelist = -1;
    else if (RB_GetCheck(d, 303, 236))
      r.sidelist = 14;
    else if (RB_GetCheck(d, 303, 235))
      r.sidelist = 12;
    else if (RB_GetCheck(d, 303, 112))
      r.sidelist = 13;
    else if (RB_GetCheck(d, 303, 1112))
      r.sidelist = 7;
    else if (RB_GetCheck(d, 303, 1115))
      r.sidelist = 6;
    else if (RB_GetCheck(d, 303, 1114))
      r.sidelist = 4;
    else
      r.sidelist = 3;
  }
  DestroyDialog(d, 1);
}

}  // namespace

long fgv_opcio_nyomtatas(unsigned msg, unsigned w, unsigned long) {
  const int d = kPrintDlg;
  if (msg == WM_INITDIALOG) {
    print_start();
    return 1;
  }
  if (msg != WM_COMMAND) return 0;
  switch (w) {
    case 251:
    case 252:
    case 253:
      print_scope(radio_read(d, 301, kScope, 3, 0));
      return 1;
    case 112:
    case 235:
    case 236:
    case 1112:
    case 1114:
    case 1115:
      radio_show(d, 301, kScope, 3, 0);
      CT_Enable(d, 252, 0);
      CT_Enable(d, 253, 0);
      print_scope(0);
      return 1;
    case 1113: print_start(); return 1;
    case 110:
      if (CreateDialogBox("LAPBEALLITDLG", fgv_opcio_nyomtatas_oldal, kPrintDlg,
                          DLG_OPT_NYOMTATAS_OLDAL) == DLG_OPT_NYOMTATAS_OLDAL &&
          app_exec_dialog(DLG_OPT_NYOMTATAS_OLDAL) == 1)
        dialog_app_services->apply_page_settings();
      return 1;
    case 116:
      if (CreateDialogBox("PRINTINGOPTIONSDLG", fgv_opcio_nyomtatas_beallit, kPrintDlg,
                          DLG_OPT_NYOMTATAS_BEALLIT) == DLG_OPT_NYOMTATAS_BEALLIT &&
          app_exec_dialog(DLG_OPT_NYOMTATAS_BEALLIT) == 1)
        dialog_app_services->apply_print_settings();
      return 1;
    case 111: PrinterSettingsDialog(0); return 1;
    case 120:
      retstru_dlg_opcio_nyomtatas.preview = 1;
      print_ok();
      return 1;
    case OK: print_ok(); return 1;
    case CANCEL: DestroyDialog(d, 0); return 1;
    case 8: ShowHelp(d); return 1;
  }
  return 0;
}
