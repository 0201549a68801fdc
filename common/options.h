// The user's options as the dialogs and the application core share them:
// the process-wide option variables (read from the settings store and
// applied by the application core, app/appoptions.h), the custom colours,
// the scheme names, the user's own toolbar with the buttons it may hold, and
// the result records the option dialogs fill on OK.
#ifndef XT_COMMON_OPTIONS_H
#define XT_COMMON_OPTIONS_H

#include "toolkit/resfile.h"

// ---- Option variables (values before loadoptions in brackets where they
// differ from the settings' defaults) ----
extern int opcio_ablak_restore;            // reopen the last run's windows
extern int opciofontpercent_cimmutato;     // zoom %; 0 until the options are loaded
extern int opciofontpercent_szoveg;        // (0)
extern int opciofontpercent_nyomtatas;     // (0)
extern char opciocolor_cimmut[16];         // colour scheme names
extern char opciocolor_szoveg[16];
extern char opciocolor_nyomtatas[16];
extern char opciocolor_ikonsor[16];        // toolbar button set
extern char opciofont_cimmutato[32];
extern char opciofont_szoveg[32];
extern char opciofont_nyomtatas[32];
extern int opciorendszer_unicode;
extern int opciorendszer_tippek, opciorendszer_eutippek;
extern int opciorendszer_startmessage, opciorendszer_startmessagetxt;
extern int opciorendszer_qorszovegmessage, opciorendszer_qorstartmessage;
extern int opciorendszer_QUIBTBMessage, opciorendszer_Morlamessage, opciorendszer_MorlamessageBox;
extern int opciorendszer_FenroMessage, opciorendszer_szukitmessage, opciorendszer_KelmoMessage;
extern int opciorendszer_VorlaboxMessage;
extern int opciorendszer_autoload;
extern int opciorendszer_lastdatabase_no;  // (-1)
extern int opciorendszer_lastdatabase_dt;  // catalogue index of it, -1
extern int opciorendszer_szukit, opciorendszer_alcim, opciorendszer_icon, opciorendszer_ido;
extern int opciorendszer_language;         // 0 Hungarian, 1 English, 2 German
extern int opciorendszer_keyboard;         // 0: the CP852 keyboard
extern int opcioszoveg_kep, opcioszoveg_valtozott_bekezdes, opcioszoveg_valtozo_bekezdes;
extern int opcioszoveg_targyszo, opcioszoveg_zaszlo, opcioszoveg_egyuttmozgas;
extern char opcionyomtatas_username[32];
extern int opcionyomtatas_checkoldalszam, opcionyomtatas_tartalom, opcionyomtatas_kethasab;
extern int opcionyomtatas_kep, opcionyomtatas_labjegyzet, opcionyomtatas_megjegyzes;
extern int opcionyomtatas_valtozott_bekezdes, opcionyomtatas_valtozo_bekezdes;
extern int opcionyomtatas_keresett, opcionyomtatas_hivatkozas, opcionyomtatas_parosparatlan;
extern int opcionyomtatas_from, opcionyomtatas_to, opcionyomtatas_start;
extern int opcionyomtatas_oldalak, opcionyomtatas_preview;  // not kept in the file
extern int opcionyomtatasoldal_leftmargo, opcionyomtatasoldal_rightmargo;
extern int opcionyomtatasoldal_header, opcionyomtatasoldal_footer, opcionyomtatasoldal_kotes;
extern int opcioinclude_radio, opcioinclude_dontvenyradio;
extern int opcioinclude_dontvenyevtol, opcioinclude_dontvenyevig;
extern int opcioinclude_versenyradio, opcioinclude_apehradio, opcioinclude_szkradio;
extern int opcioinclude_bhradio, opcioinclude_ebhradio, opcioinclude_kommradio;
extern int opcioinclude_indokolradio;
extern int opciorendszer_szukitesujablakba, opcio_cimmutato_tooltip;
extern int opcioonline_loadctrlg, opcioonline_loadf2;
extern int opcio_ablak_pult, opcio_jogszab_pult;

// The custom colours ("Egyedi"), 0x00BBGGRR.
extern long color_egyedi_cimmut_textbk, color_egyedi_cimmut_text;
extern long color_egyedi_cimmut_cursorbk, color_egyedi_cimmut_cursor;
extern long color_egyedi_cimmut_selebk, color_egyedi_cimmut_sele;
extern long color_egyedi_cimmut_curselbk, color_egyedi_cimmut_cursel;
extern long color_egyedi_cimmut_searchbk, color_egyedi_cimmut_search;
extern long color_egyedi_szoveg_textbk, color_egyedi_szoveg_text;
extern long color_egyedi_szoveg_selebk, color_egyedi_szoveg_sele;
extern long color_egyedi_szoveg_searchbk, color_egyedi_szoveg_search;
extern long color_egyedi_szoveg_kerhivbk, color_egyedi_szoveg_kerhiv;
extern long color_egyedi_szoveg_linkbk, color_egyedi_szoveg_link;

// Scheme names as stored (é as the ISO-8859-2 byte 0xE9).
extern const char kSchemeTavorin[];      // "Tavorin"
extern const char kSchemeRegi[];         // "Tavorin régi"
extern const char kSchemeMonochrome[];   // "Monochrome"
extern const char kSchemeEgyedi[];       // "Egyedi"
extern const char kSchemeFeketeFeher[];  // "FeketeFehér"
extern const char kDefaultFont[];        // "Times New Roman"

// ---- The user's own toolbar ----
enum { TOOLBAROWN_ROWS = 50, TOOLBARPALETTA_ROWS = 25 };
// Buttons and separators (at most 49) and the end row (kind -1);
// CountToolBarOwn counts the rows, the end row included.
extern tag_ToolBarStr ToolBarOwn[TOOLBAROWN_ROWS];
extern int CountToolBarOwn;
// The buttons a user may choose, ended by a row with an empty picture name
// and command -1. Tool tips are CWI-2.
extern tag_ToolBarStr ToolBarPaletta[TOOLBARPALETTA_ROWS + 1];

// ---- Result records of the option dialogs (filled by the dialogs on OK) ----
struct tagOpcioFontRet {
  int cimmut, szoveg, nyomtatas;  // zoom percents
  char font_cimmut[32], font_szoveg[32], font_nyomtatas[32];
};
struct tagOpcioColorRet {
  char cimmut[16], szoveg[16], nyomtatas[16];
};
struct tagOpcioToolbarRet {
  char ikonsor[16];
};
struct tagOpcioRendszerRet {
  int tippek, autoload, szukit, alcim, icon, keyboard, ido, language, unicode, loadf2, tooltip,
      restore;
};
struct tagOpcioSzovegRet {
  int kep, valtozott, valtozo, targyszo, zaszlo, egyuttmozgas;
};
struct tagOpcioNyomtatasRet {
  int oldalak, from, to, start, parosparatlan;
  char username[16];
  int preview;   // print directly
  int sidelist;  // -1 none
};
struct tagOpcioNyomtatasBeallitRet {
  int checkoldalszam, tartalom, kethasab, kep, labjegyzet, megjegyzes, valtozott, valtozo,
      keresett, hivatkozas, unicode;
};
struct tagOpcioNyomtatasOldalRet {
  int left, right, header, footer, kotes;
};
struct tagOpcioDontvenyRet {
  int choice, from, to;
};
struct tagOpcioUjIncludeRet {
  int radio, dontveny, evtol, evig, apeh, verseny, bh, ebh, szk, komm, indokol;
};
extern tagOpcioFontRet retstru_dlg_opcio_font;
extern tagOpcioColorRet retstru_dlg_opcio_color;
extern tagOpcioToolbarRet retstru_dlg_opcio_toolbar;
extern tagOpcioRendszerRet retstru_dlg_opcio_rendszer;
extern tagOpcioSzovegRet retstru_dlg_opcio_szoveg;
extern tagOpcioNyomtatasRet retstru_dlg_opcio_nyomtatas;
extern tagOpcioNyomtatasBeallitRet retstru_dlg_opcio_nyomtatas_beallit;
extern tagOpcioNyomtatasOldalRet retstru_dlg_opcio_nyomtatas_oldal;
extern tagOpcioDontvenyRet retstru_dlg_opcio_dontveny;
extern tagOpcioUjIncludeRet retstru_dlg_opcio_ujinclude;
extern int retstru_dlg_opcio_include, retstru_dlg_opcio_verseny, retstru_dlg_opcio_apeh;
extern int retstru_dlg_opcio_szk, retstru_dlg_opcio_bh, retstru_dlg_opcio_ebh;
extern int retstru_dlg_opcio_komm, retstru_dlg_opcio_indokol;

#endif
