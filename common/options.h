// The user's options as the dialogs and the application core share them:
// the process-wide option variables (read from the settings store and
// applied by the application core, app/appoptions.h), the custom colours,
// the scheme names, the user's own toolbar with the buttons it may hold, and
// the result records the option dialogs fill on OK.
#ifndef XT_COMMON_OPTIONS_H
#define XT_COMMON_OPTIONS_H

#include "common/ctlids.h"
#include "toolkit/resfile.h"

// ---- The option table ----
// Every option kept in the settings file is one row of XT_OPTIONS, in the
// file's order (a new file gets its sections so): the variable (its name is
// the option's name throughout the program), section, key, default, how it
// is read, where its control is in the option dialogs, and the field of the
// dialog's result record the control is stored in on OK. The variables are
// defined from the rows (common/options.cpp), and the settings reader and
// writer (app/appoptions.cpp), the option dialogs' check boxes, number
// fields, combos and radio groups (dialogs/optdlg.cpp) and the option
// commands that take them all walk the same rows. A new option is one row
// here and, when the user sets it in a dialog, its control in that dialog's
// template (with the control's name in common/ctlids.h).
//
//   OPT(variable, section, key, default, reading, place, record field)
//   OPT_TEXT(variable, size, section, key, default, place, record field):
//     a text of `size` bytes (its record field as large)
//   OPT_ALSO(variable, place, record field): a second control of an option
//     of an earlier row (not a key of its own)

// How a key is read (and written).
enum OptionRead {
  OPTREAD_PLAIN,        // the key with its default
  OPTREAD_ZOOM,         // plain; 0 until the options are loaded (the sign saveoptions heeds)
  OPTREAD_STARTMSG,     // key + the registry's two key texts, the registry's default;
                        // 0 without the registry's start flags
  OPTREAD_STARTMSGTXT,  // key + the registry's two key texts
  OPTREAD_KEYBOARD,     // default 0 when the keyboard is CP852
  OPTREAD_LASTDBASE,    // -1 until loaded; its catalogue index goes to
                        // opciorendszer_lastdatabase_dt
  OPTREAD_LATE,         // read after the toolbar and the favourites, written after them
  OPTREAD_LATE_DVD,     // late, and read only on the DVD edition (else 0, and 0 until loaded)
};

// The option dialogs' pages whose controls the rows name.
enum OptionPage {
  OPTPAGE_NONE,              // no control, or one the dialog handles itself
  OPTPAGE_RENDSZER,          // RENDSZEROPTIONSDLG
  OPTPAGE_SZOVEG,            // SZOVEGOPTIONSDLG
  OPTPAGE_NYOMTATAS_BEALLIT, // PRINTINGOPTIONSDLG
  OPTPAGE_NYOMTATAS_OLDAL,   // LAPBEALLITDLG
  OPTPAGE_NYOMTATAS,         // PRINTDLG
  OPTPAGE_FONT,              // FONTDLG
  OPTPAGE_COLOR,             // COLORDLG
  OPTPAGE_TOOLBAR,           // TOOLBARDLG
  OPTPAGE_INCLUDE,           // INCLUDEDLG
  OPTPAGE_DONTVENY,          // DONTVENYINCLUDEDLG
  OPTPAGE_VERSENY,           // VERSENYINCLUDEDLG
  OPTPAGE_APEH,              // APEHINCLUDEDLG
  OPTPAGE_SZK,               // SZKINCLUDEDLG
  OPTPAGE_BH,                // BHINCLUDEDLG
  OPTPAGE_KOMM,              // KOMMINCLUDEDLG
  OPTPAGE_INDOKOL,           // INDOKOLASINCLUDEDLG
  OPTPAGE_ALLINCLUDE,        // ALLINCLUDEDLG
  OPTPAGE_UJALLINCLUDE,      // UJALLINCLUDEDLG
};
enum OptionControl {
  OPTCTL_BOX,    // check box, set when the option is 1
  OPTCTL_BOX_INVERTED,  // check box, set when the option is 0 (stores 0 set, 1 clear)
  OPTCTL_FIELD,  // number field: "%d", at most 15 characters, 0 when no number
  OPTCTL_FIELD_BLANK,  // number field left blank for the `empty` value
  OPTCTL_TEXT,   // text field of a text option, at most `chars` characters
  OPTCTL_COMBO,  // drop-down list: the row of the option's value among its choices
  OPTCTL_RADIO,  // radio group: the button of the option's value among its choices;
                 // with no button set the choices' fallback, or the option keeps its value
};
enum OptionShown {
  OPTSHOWN_ALWAYS,
  OPTSHOWN_GREYED,  // shown but disabled
  OPTSHOWN_CD,      // only when the registry's DVD flag is clear
  OPTSHOWN_DVD,     // only when it is set
};
// Stored for a control not shown: the option's own value.
enum { OPT_KEEP = -32768 };

// The choices of a combo or a radio group. Row i stands for values[i]
// (null: for i) of a number option, or for the stored name texts[i] of a
// text option; the display's fonts stand for themselves. A radio group's
// row i is the button buttons[i].
enum OptionChoiceRows {
  OPTROWS_TEXTS,   // texts[i] shown: UTF-8 for a number option, the stored
                   // ISO-8859-2 name for a text option
  OPTROWS_FORMAT,  // the row's value shown with `format`
  OPTROWS_FONTS,   // the display's fonts, stored by name
  OPTROWS_BUTTONS, // radio buttons
};
struct OptionChoices {
  int rows;               // OptionChoiceRows
  int count;              // rows offered
  int dvd_count;          // rows offered on the DVD edition
  const char* const* texts;
  const int* values;
  const char* format;
  int fallback;           // the row (button) shown for a value no row stands
                          // for, and taken when no row is chosen; of a radio
                          // group -1: none shown, the option kept
  const int* buttons;
};
extern const OptionChoices kChoicesLanguage, kChoicesKeyboard, kChoicesZoom, kChoicesZoomPrint,
    kChoicesFonts, kChoicesScheme, kChoicesPrintScheme, kChoicesToolbar;
// The include dialogs' radio groups.
extern const OptionChoices kChoicesIncludeTwo, kChoicesIncludeThree, kChoicesAllMode,
    kChoicesAllDontveny, kChoicesAllApeh, kChoicesAllVerseny, kChoicesAllBh, kChoicesAllSzk,
    kChoicesAllKomm, kChoicesAllIndokol, kChoicesUjMode, kChoicesUjApeh, kChoicesUjSzk;

struct OptionPlace {
  int page;     // OptionPage
  int control;  // control id (common/ctlids.h)
  int kind;     // OptionControl
  int shown;    // OptionShown
  int hidden;   // stored on OK when not shown: a value or OPT_KEEP
  const OptionChoices* choices;  // of a combo or a radio group (control: the group)
  int empty;    // stored from a number field that holds no number
  int chars;    // of a text field: the most it takes (its record field holds
                // them and the end byte)
};
#define OPT_NOWHERE {OPTPAGE_NONE, 0, OPTCTL_BOX, OPTSHOWN_ALWAYS, 0, nullptr, 0, 0}
#define OPT_BOX(page, control) {page, control, OPTCTL_BOX, OPTSHOWN_ALWAYS, 0, nullptr, 0, 0}
#define OPT_BOX_INVERTED(page, control) \
  {page, control, OPTCTL_BOX_INVERTED, OPTSHOWN_ALWAYS, 0, nullptr, 0, 0}
#define OPT_BOX_GREYED(page, control) {page, control, OPTCTL_BOX, OPTSHOWN_GREYED, 0, nullptr, 0, 0}
#define OPT_BOX_ONLY(shown, page, control, hidden) \
  {page, control, OPTCTL_BOX, shown, hidden, nullptr, 0, 0}
#define OPT_FIELD(page, control) {page, control, OPTCTL_FIELD, OPTSHOWN_ALWAYS, 0, nullptr, 0, 0}
#define OPT_FIELD_OR(page, control, empty) \
  {page, control, OPTCTL_FIELD, OPTSHOWN_ALWAYS, 0, nullptr, empty, 0}
#define OPT_FIELD_BLANK(page, control, empty) \
  {page, control, OPTCTL_FIELD_BLANK, OPTSHOWN_ALWAYS, 0, nullptr, empty, 0}
#define OPT_TEXTFIELD(page, control, chars) \
  {page, control, OPTCTL_TEXT, OPTSHOWN_ALWAYS, 0, nullptr, 0, chars}
#define OPT_COMBO(page, control, choices) \
  {page, control, OPTCTL_COMBO, OPTSHOWN_ALWAYS, 0, &choices, 0, 0}
#define OPT_COMBO_ONLY(shown, page, control, choices, hidden) \
  {page, control, OPTCTL_COMBO, shown, hidden, &choices, 0, 0}
#define OPT_RADIO(page, group, choices) \
  {page, group, OPTCTL_RADIO, OPTSHOWN_ALWAYS, 0, &choices, 0, 0}
// A control whose value has no field in its dialog's result record: the
// table keeps it (option_result).
#define OPT_OWN nullptr

#define XT_OPTIONS(OPT, OPT_TEXT, OPT_ALSO)                                                  \
  /* Reopen the last run's windows at start. */                                             \
  OPT(opcio_ablak_restore, "Ablakok", "Visszaallitas", 0, OPTREAD_PLAIN,                     \
      OPT_BOX_ONLY(OPTSHOWN_DVD, OPTPAGE_RENDSZER, IDC_RENDSZER_RESTORE, OPT_KEEP),          \
      &retstru_dlg_opcio_rendszer.restore)                                                   \
  /* Zoom percents of the title-index, text and printing fonts. */                          \
  OPT(opciofontpercent_cimmutato, "Nagyitas", "Cimmutato", 120, OPTREAD_ZOOM,                \
      OPT_COMBO(OPTPAGE_FONT, IDC_FONT_ZOOM_CIMMUT, kChoicesZoom),                           \
      &retstru_dlg_opcio_font.cimmut)                                                        \
  OPT(opciofontpercent_szoveg, "Nagyitas", "Szoveg", 110, OPTREAD_ZOOM,                      \
      OPT_COMBO(OPTPAGE_FONT, IDC_FONT_ZOOM_SZOVEG, kChoicesZoom),                           \
      &retstru_dlg_opcio_font.szoveg)                                                        \
  OPT(opciofontpercent_nyomtatas, "Nagyitas", "Nyomtato", 80, OPTREAD_ZOOM,                  \
      OPT_COMBO(OPTPAGE_FONT, IDC_FONT_ZOOM_NYOMTATAS, kChoicesZoomPrint),                   \
      &retstru_dlg_opcio_font.nyomtatas)                                                     \
  /* Colour schemes, and the toolbar's button set (Ikonsor); names stored in ISO-8859-2. */  \
  OPT_TEXT(opciocolor_cimmut, 16, "Szin", "Cimmutato", "Tavorin",                            \
           OPT_COMBO(OPTPAGE_COLOR, IDC_COLOR_CIMMUT, kChoicesScheme),                       \
           retstru_dlg_opcio_color.cimmut)                                                   \
  OPT_TEXT(opciocolor_szoveg, 16, "Szin", "Szoveg", "Tavorin",                               \
           OPT_COMBO(OPTPAGE_COLOR, IDC_COLOR_SZOVEG, kChoicesScheme),                       \
           retstru_dlg_opcio_color.szoveg)                                                   \
  OPT_TEXT(opciocolor_nyomtatas, 16, "Szin", "Nyomtato", "FeketeFeh\xE9r",                   \
           OPT_COMBO(OPTPAGE_COLOR, IDC_COLOR_NYOMTATAS, kChoicesPrintScheme),               \
           retstru_dlg_opcio_color.nyomtatas)                                                \
  OPT_TEXT(opciocolor_ikonsor, 16, "Szin", "Ikonsor", "Tavorin",                             \
           OPT_COMBO(OPTPAGE_TOOLBAR, IDC_TOOLBAR_SET, kChoicesToolbar),                     \
           retstru_dlg_opcio_toolbar.ikonsor)                                                \
  OPT_TEXT(opciofont_cimmutato, 32, "Font", "Cimmutato", "Times New Roman",                  \
           OPT_COMBO(OPTPAGE_FONT, IDC_FONT_CIMMUT, kChoicesFonts),                          \
           retstru_dlg_opcio_font.font_cimmut)                                               \
  OPT_TEXT(opciofont_szoveg, 32, "Font", "Szoveg", "Times New Roman",                        \
           OPT_COMBO(OPTPAGE_FONT, IDC_FONT_SZOVEG, kChoicesFonts),                          \
           retstru_dlg_opcio_font.font_szoveg)                                               \
  OPT_TEXT(opciofont_nyomtatas, 32, "Font", "Nyomtatas", "Times New Roman",                  \
           OPT_COMBO(OPTPAGE_FONT, IDC_FONT_NYOMTATAS, kChoicesFonts),                       \
           retstru_dlg_opcio_font.font_nyomtatas)                                            \
  OPT(opciorendszer_unicode, "Rendszer", "Unicode", 1, OPTREAD_PLAIN,                        \
      OPT_BOX(OPTPAGE_RENDSZER, IDC_RENDSZER_UNICODE), &retstru_dlg_opcio_rendszer.unicode)  \
  OPT(opciorendszer_tippek, "Rendszer", "Tipp", 1, OPTREAD_PLAIN,                            \
      OPT_BOX(OPTPAGE_RENDSZER, IDC_RENDSZER_TIPPEK), &retstru_dlg_opcio_rendszer.tippek)    \
  OPT(opciorendszer_eutippek, "Rendszer", "EUTipp", 1, OPTREAD_PLAIN, OPT_NOWHERE, OPT_OWN)  \
  OPT(opciorendszer_startmessage, "Rendszer", "StartMessage", 0, OPTREAD_STARTMSG,           \
      OPT_NOWHERE, OPT_OWN)                                                                  \
  OPT(opciorendszer_startmessagetxt, "Rendszer", "StartMessageTxt", 1, OPTREAD_STARTMSGTXT,  \
      OPT_NOWHERE, OPT_OWN)                                                                  \
  OPT(opciorendszer_qorszovegmessage, "Rendszer", "QORMessage200110", 1, OPTREAD_PLAIN,      \
      OPT_NOWHERE, OPT_OWN)                                                                  \
  OPT(opciorendszer_qorstartmessage, "Rendszer", "QORStartMessage200310", 1, OPTREAD_PLAIN,  \
      OPT_NOWHERE, OPT_OWN)                                                                  \
  OPT(opciorendszer_QUIBTBMessage, "Rendszer", "QUIBTB200204msg", 1, OPTREAD_PLAIN,          \
      OPT_NOWHERE, OPT_OWN)                                                                  \
  OPT(opciorendszer_Morlamessage, "Rendszer", "MORLA200311msg", 1, OPTREAD_PLAIN,            \
      OPT_NOWHERE, OPT_OWN)                                                                  \
  OPT(opciorendszer_MorlamessageBox, "Rendszer", "MORLA200311msgbox", 1, OPTREAD_PLAIN,      \
      OPT_NOWHERE, OPT_OWN)                                                                  \
  OPT(opciorendszer_FenroMessage, "Rendszer", "FenroCD200401msg", 1, OPTREAD_PLAIN,          \
      OPT_NOWHERE, OPT_OWN)                                                                  \
  OPT(opciorendszer_szukitmessage, "Rendszer", "SzukitMessage", 1, OPTREAD_PLAIN,            \
      OPT_NOWHERE, OPT_OWN)                                                                  \
  OPT(opciorendszer_KelmoMessage, "Rendszer", "KELMO200009msg", 1, OPTREAD_PLAIN,            \
      OPT_NOWHERE, OPT_OWN)                                                                  \
  OPT(opciorendszer_VorlaboxMessage, "Rendszer", "DT200307msg", 1, OPTREAD_PLAIN,            \
      OPT_NOWHERE, OPT_OWN)                                                                  \
  OPT(opciorendszer_autoload, "Rendszer", "AutoLoad", 0, OPTREAD_PLAIN,                      \
      OPT_BOX(OPTPAGE_RENDSZER, IDC_RENDSZER_AUTOLOAD),                                      \
      &retstru_dlg_opcio_rendszer.autoload)                                                  \
  OPT(opciorendszer_lastdatabase_no, "Rendszer", "LastDbase", 1, OPTREAD_LASTDBASE,          \
      OPT_NOWHERE, OPT_OWN)                                                                  \
  OPT(opciorendszer_szukit, "Rendszer", "Szukit", 1, OPTREAD_PLAIN,                          \
      OPT_BOX(OPTPAGE_RENDSZER, IDC_RENDSZER_SZUKIT), &retstru_dlg_opcio_rendszer.szukit)    \
  OPT(opciorendszer_alcim, "Rendszer", "Alcim", 0, OPTREAD_PLAIN,                            \
      OPT_BOX_ONLY(OPTSHOWN_CD, OPTPAGE_RENDSZER, IDC_RENDSZER_ALCIM, 0),                    \
      &retstru_dlg_opcio_rendszer.alcim)                                                     \
  OPT(opciorendszer_icon, "Rendszer", "Toolbar", 1, OPTREAD_PLAIN,                           \
      OPT_BOX_ONLY(OPTSHOWN_CD, OPTPAGE_RENDSZER, IDC_RENDSZER_ICON, 1),                     \
      &retstru_dlg_opcio_rendszer.icon)                                                      \
  OPT(opciorendszer_ido, "Rendszer", "Ido", 1, OPTREAD_PLAIN,                                \
      OPT_BOX(OPTPAGE_RENDSZER, IDC_RENDSZER_IDO), &retstru_dlg_opcio_rendszer.ido)          \
  /* 0 Hungarian, 1 English, 2 German. */                                                    \
  OPT(opciorendszer_language, "Rendszer", "Nyelv", 0, OPTREAD_PLAIN,                         \
      OPT_COMBO(OPTPAGE_RENDSZER, IDC_RENDSZER_LANGUAGE, kChoicesLanguage),                  \
      &retstru_dlg_opcio_rendszer.language)                                                  \
  /* 0: the CP852 keyboard. */                                                               \
  OPT(opciorendszer_keyboard, "Rendszer", "Billentyuzet", 1, OPTREAD_KEYBOARD,               \
      OPT_COMBO_ONLY(OPTSHOWN_CD, OPTPAGE_RENDSZER, IDC_RENDSZER_KEYBOARD, kChoicesKeyboard, \
                     0),\
      &retstru_dlg_opcio_rendszer.keyboard)                                                  \
  OPT(opcioszoveg_kep, "Szoveg", "Kep", 1, OPTREAD_PLAIN,                                    \
      OPT_BOX(OPTPAGE_SZOVEG, IDC_SZOVEG_KEP), &retstru_dlg_opcio_szoveg.kep)                \
  OPT(opcioszoveg_valtozott_bekezdes, "Szoveg", "Valtozas", 1, OPTREAD_PLAIN,                \
      OPT_BOX(OPTPAGE_SZOVEG, IDC_SZOVEG_VALTOZOTT), &retstru_dlg_opcio_szoveg.valtozott)    \
  OPT(opcioszoveg_valtozo_bekezdes, "Szoveg", "Valtozo", 1, OPTREAD_PLAIN,                   \
      OPT_BOX(OPTPAGE_SZOVEG, IDC_SZOVEG_VALTOZO), &retstru_dlg_opcio_szoveg.valtozo)        \
  OPT(opcioszoveg_targyszo, "Szoveg", "Targyszo", 1, OPTREAD_PLAIN,                          \
      OPT_BOX(OPTPAGE_SZOVEG, IDC_SZOVEG_TARGYSZO), &retstru_dlg_opcio_szoveg.targyszo)      \
  OPT(opcioszoveg_zaszlo, "Szoveg", "Zaszlo", 1, OPTREAD_PLAIN,                              \
      OPT_BOX(OPTPAGE_SZOVEG, IDC_SZOVEG_ZASZLO), &retstru_dlg_opcio_szoveg.zaszlo)          \
  OPT(opcioszoveg_egyuttmozgas, "Szoveg", "Egyuttmozgas", 1, OPTREAD_PLAIN,                  \
      OPT_BOX(OPTPAGE_SZOVEG, IDC_SZOVEG_EGYUTTMOZGAS),                                      \
      &retstru_dlg_opcio_szoveg.egyuttmozgas)                                                \
  OPT_TEXT(opcionyomtatas_username, 32, "Nyomtatas", "Felhasznalo", "",                      \
           OPT_TEXTFIELD(OPTPAGE_NYOMTATAS, IDC_PRINT_USERNAME, 15),                         \
           retstru_dlg_opcio_nyomtatas.username)                                             \
  OPT(opcionyomtatas_checkoldalszam, "Nyomtatas", "Teszt", 1, OPTREAD_PLAIN,                 \
      OPT_BOX_GREYED(OPTPAGE_NYOMTATAS_BEALLIT, IDC_NYBEALLIT_CHECKOLDALSZAM),               \
      &retstru_dlg_opcio_nyomtatas_beallit.checkoldalszam)                                   \
  OPT(opcionyomtatas_tartalom, "Nyomtatas", "Tartalom", 0, OPTREAD_PLAIN,                    \
      OPT_BOX(OPTPAGE_NYOMTATAS_BEALLIT, IDC_NYBEALLIT_TARTALOM),                            \
      &retstru_dlg_opcio_nyomtatas_beallit.tartalom)                                         \
  OPT(opcionyomtatas_kethasab, "Nyomtatas", "Kethasab", 0, OPTREAD_PLAIN,                    \
      OPT_BOX_GREYED(OPTPAGE_NYOMTATAS_BEALLIT, IDC_NYBEALLIT_KETHASAB),                     \
      &retstru_dlg_opcio_nyomtatas_beallit.kethasab)                                         \
  OPT(opcionyomtatas_kep, "Nyomtatas", "Kep", 1, OPTREAD_PLAIN,                              \
      OPT_BOX(OPTPAGE_NYOMTATAS_BEALLIT, IDC_NYBEALLIT_KEP),                                 \
      &retstru_dlg_opcio_nyomtatas_beallit.kep)                                              \
  OPT(opcionyomtatas_labjegyzet, "Nyomtatas", "Labjegyzet", 1, OPTREAD_PLAIN,                \
      OPT_BOX(OPTPAGE_NYOMTATAS_BEALLIT, IDC_NYBEALLIT_LABJEGYZET),                          \
      &retstru_dlg_opcio_nyomtatas_beallit.labjegyzet)                                       \
  OPT(opcionyomtatas_megjegyzes, "Nyomtatas", "Megjegyzes", 1, OPTREAD_PLAIN,                \
      OPT_BOX(OPTPAGE_NYOMTATAS_BEALLIT, IDC_NYBEALLIT_MEGJEGYZES),                          \
      &retstru_dlg_opcio_nyomtatas_beallit.megjegyzes)                                       \
  OPT(opcionyomtatas_valtozott_bekezdes, "Nyomtatas", "Valtpara", 1, OPTREAD_PLAIN,          \
      OPT_BOX(OPTPAGE_NYOMTATAS_BEALLIT, IDC_NYBEALLIT_VALTOZOTT),                           \
      &retstru_dlg_opcio_nyomtatas_beallit.valtozott)                                        \
  OPT(opcionyomtatas_valtozo_bekezdes, "Nyomtatas", "Valtozopara", 0, OPTREAD_PLAIN,         \
      OPT_BOX(OPTPAGE_NYOMTATAS_BEALLIT, IDC_NYBEALLIT_VALTOZO),                             \
      &retstru_dlg_opcio_nyomtatas_beallit.valtozo)                                          \
  OPT(opcionyomtatas_keresett, "Nyomtatas", "Keresett", 0, OPTREAD_PLAIN,                    \
      OPT_BOX(OPTPAGE_NYOMTATAS_BEALLIT, IDC_NYBEALLIT_KERESETT),                            \
      &retstru_dlg_opcio_nyomtatas_beallit.keresett)                                         \
  OPT(opcionyomtatas_hivatkozas, "Nyomtatas", "Kerhiv", 1, OPTREAD_PLAIN,                    \
      OPT_BOX(OPTPAGE_NYOMTATAS_BEALLIT, IDC_NYBEALLIT_HIVATKOZAS),                          \
      &retstru_dlg_opcio_nyomtatas_beallit.hivatkozas)                                       \
  /* Page parity (its two boxes are the print dialog's own), page range (blank: every page) */\
  /* and first page number of the print dialog. */                                           \
  OPT(opcionyomtatas_parosparatlan, "Nyomtatas", "ParosParatlan", 0, OPTREAD_PLAIN,          \
      OPT_NOWHERE, OPT_OWN)                                                                  \
  OPT(opcionyomtatas_from, "Nyomtatas", "Tol", -1, OPTREAD_PLAIN,                            \
      OPT_FIELD_BLANK(OPTPAGE_NYOMTATAS, IDC_PRINT_FROM, -1), &retstru_dlg_opcio_nyomtatas.from)\
  OPT(opcionyomtatas_to, "Nyomtatas", "Ig", -1, OPTREAD_PLAIN,                               \
      OPT_FIELD_BLANK(OPTPAGE_NYOMTATAS, IDC_PRINT_TO, -1), &retstru_dlg_opcio_nyomtatas.to) \
  OPT(opcionyomtatas_start, "Nyomtatas", "Start", 1, OPTREAD_PLAIN,                          \
      OPT_FIELD_OR(OPTPAGE_NYOMTATAS, IDC_PRINT_START, 1), &retstru_dlg_opcio_nyomtatas.start)\
  /* Margins and binding in millimetres. */                                                 \
  OPT(opcionyomtatasoldal_leftmargo, "Oldal", "Balmargo", 20, OPTREAD_PLAIN,                 \
      OPT_FIELD(OPTPAGE_NYOMTATAS_OLDAL, IDC_OLDAL_LEFT),                                    \
      &retstru_dlg_opcio_nyomtatas_oldal.left)                                               \
  OPT(opcionyomtatasoldal_rightmargo, "Oldal", "Jobbmargo", 20, OPTREAD_PLAIN,               \
      OPT_FIELD(OPTPAGE_NYOMTATAS_OLDAL, IDC_OLDAL_RIGHT),                                   \
      &retstru_dlg_opcio_nyomtatas_oldal.right)                                              \
  OPT(opcionyomtatasoldal_header, "Oldal", "Fejlec", 20, OPTREAD_PLAIN,                      \
      OPT_FIELD(OPTPAGE_NYOMTATAS_OLDAL, IDC_OLDAL_HEADER),                                  \
      &retstru_dlg_opcio_nyomtatas_oldal.header)                                             \
  OPT(opcionyomtatasoldal_footer, "Oldal", "Lablec", 30, OPTREAD_PLAIN,                      \
      OPT_FIELD(OPTPAGE_NYOMTATAS_OLDAL, IDC_OLDAL_FOOTER),                                  \
      &retstru_dlg_opcio_nyomtatas_oldal.footer)                                             \
  OPT(opcionyomtatasoldal_kotes, "Oldal", "Kotes", 0, OPTREAD_PLAIN,                         \
      OPT_FIELD(OPTPAGE_NYOMTATAS_OLDAL, IDC_OLDAL_KOTES),                                   \
      &retstru_dlg_opcio_nyomtatas_oldal.kotes)                                              \
  /* The include switches: the mode (0: by kind) and each kind's. */                         \
  OPT(opcioinclude_radio, "Include", "IncludeAll", 0, OPTREAD_PLAIN,                         \
      OPT_RADIO(OPTPAGE_INCLUDE, IDC_INCL_GROUP, kChoicesIncludeTwo),                        \
      &retstru_dlg_opcio_include)                                                            \
  OPT(opcioinclude_dontvenyradio, "Include", "Dontveny", 2, OPTREAD_PLAIN,                   \
      OPT_RADIO(OPTPAGE_DONTVENY, IDC_INCL_GROUP, kChoicesIncludeThree),                     \
      &retstru_dlg_opcio_dontveny.choice)                                                    \
  OPT(opcioinclude_dontvenyevtol, "Include", "Dontveny_Tol", 1975, OPTREAD_PLAIN,            \
      OPT_FIELD_OR(OPTPAGE_DONTVENY, IDC_INCL_YEAR_FROM, 1977),                              \
      &retstru_dlg_opcio_dontveny.from)                                                      \
  OPT(opcioinclude_dontvenyevig, "Include", "Dontveny_Ig", 2006, OPTREAD_PLAIN,              \
      OPT_FIELD_OR(OPTPAGE_DONTVENY, IDC_INCL_YEAR_TO, 2006), &retstru_dlg_opcio_dontveny.to)\
  OPT(opcioinclude_versenyradio, "Include", "Verseny", 0, OPTREAD_PLAIN,                     \
      OPT_RADIO(OPTPAGE_VERSENY, IDC_INCL_GROUP, kChoicesIncludeTwo),                        \
      &retstru_dlg_opcio_verseny)                                                            \
  OPT(opcioinclude_apehradio, "Include", "Apeh", 1, OPTREAD_PLAIN,                           \
      OPT_RADIO(OPTPAGE_APEH, IDC_INCL_GROUP, kChoicesIncludeThree), &retstru_dlg_opcio_apeh)\
  OPT(opcioinclude_szkradio, "Include", "Szk", 2, OPTREAD_PLAIN,                             \
      OPT_RADIO(OPTPAGE_SZK, IDC_INCL_GROUP, kChoicesIncludeThree), &retstru_dlg_opcio_szk)  \
  OPT(opcioinclude_bhradio, "Include", "Bh", 0, OPTREAD_PLAIN,                               \
      OPT_RADIO(OPTPAGE_BH, IDC_INCL_GROUP, kChoicesIncludeTwo), &retstru_dlg_opcio_bh)      \
  OPT(opcioinclude_ebhradio, "Include", "EBh", 0, OPTREAD_PLAIN, OPT_NOWHERE, OPT_OWN)       \
  OPT(opcioinclude_kommradio, "Include", "Komm", 0, OPTREAD_PLAIN,                           \
      OPT_RADIO(OPTPAGE_KOMM, IDC_INCL_GROUP, kChoicesIncludeTwo), &retstru_dlg_opcio_komm)  \
  OPT(opcioinclude_indokolradio, "Include", "Indokol", 0, OPTREAD_PLAIN,                     \
      OPT_RADIO(OPTPAGE_INDOKOL, IDC_INCL_GROUP, kChoicesIncludeTwo),                        \
      &retstru_dlg_opcio_indokol)                                                            \
  OPT(opciorendszer_szukitesujablakba, "Cimmutato", "szukitesujablakba", 0, OPTREAD_PLAIN,   \
      OPT_NOWHERE, OPT_OWN)                                                                  \
  OPT(opcioonline_loadctrlg, "Tvalkotas", "LoadCtrlG", 0, OPTREAD_LATE, OPT_NOWHERE,         \
      OPT_OWN)                                                                               \
  OPT(opcioonline_loadf2, "Tvalkotas", "LoadF2", 1, OPTREAD_LATE_DVD,                        \
      OPT_BOX_ONLY(OPTSHOWN_DVD, OPTPAGE_RENDSZER, IDC_RENDSZER_LOADF2, 0),                  \
      &retstru_dlg_opcio_rendszer.loadf2)                                                    \
  OPT(opcio_ablak_pult, "Ablak", "Pult", 1, OPTREAD_LATE, OPT_NOWHERE, OPT_OWN)              \
  OPT(opcio_jogszab_pult, "Ablak", "JogszabPult", 1, OPTREAD_LATE, OPT_NOWHERE, OPT_OWN)     \
  OPT(opcio_cimmutato_tooltip, "Cimmutato", "Tooltip", 0, OPTREAD_LATE,                      \
      OPT_BOX_ONLY(OPTSHOWN_DVD, OPTPAGE_RENDSZER, IDC_RENDSZER_TOOLTIP, OPT_KEEP),          \
      &retstru_dlg_opcio_rendszer.tooltip)                                                   \
  OPT_ALSO(opciorendszer_unicode, OPT_BOX(OPTPAGE_NYOMTATAS_BEALLIT, IDC_NYBEALLIT_UNICODE), \
           &retstru_dlg_opcio_nyomtatas_beallit.unicode)                                     \
  /* The older all-in-one include dialog: each kind into the record of its own dialog. */    \
  OPT_ALSO(opcioinclude_radio, OPT_RADIO(OPTPAGE_ALLINCLUDE, IDC_ALLINCL_MODE, kChoicesAllMode),\
           &retstru_dlg_opcio_include)                                                       \
  OPT_ALSO(opcioinclude_dontvenyradio,                                                       \
           OPT_RADIO(OPTPAGE_ALLINCLUDE, IDC_ALLINCL_DONTVENY, kChoicesAllDontveny),         \
           &retstru_dlg_opcio_dontveny.choice)                                               \
  OPT_ALSO(opcioinclude_apehradio,                                                           \
           OPT_RADIO(OPTPAGE_ALLINCLUDE, IDC_ALLINCL_APEH, kChoicesAllApeh),                 \
           &retstru_dlg_opcio_apeh)                                                          \
  OPT_ALSO(opcioinclude_versenyradio,                                                        \
           OPT_RADIO(OPTPAGE_ALLINCLUDE, IDC_ALLINCL_VERSENY, kChoicesAllVerseny),           \
           &retstru_dlg_opcio_verseny)                                                       \
  OPT_ALSO(opcioinclude_bhradio, OPT_RADIO(OPTPAGE_ALLINCLUDE, IDC_ALLINCL_BH, kChoicesAllBh),\
           &retstru_dlg_opcio_bh)                                                            \
  OPT_ALSO(opcioinclude_szkradio, OPT_RADIO(OPTPAGE_ALLINCLUDE, IDC_ALLINCL_SZK, kChoicesAllSzk),\
           &retstru_dlg_opcio_szk)                                                           \
  OPT_ALSO(opcioinclude_kommradio,                                                           \
           OPT_RADIO(OPTPAGE_ALLINCLUDE, IDC_ALLINCL_KOMM, kChoicesAllKomm),                 \
           &retstru_dlg_opcio_komm)                                                          \
  OPT_ALSO(opcioinclude_indokolradio,                                                        \
           OPT_RADIO(OPTPAGE_ALLINCLUDE, IDC_ALLINCL_INDOKOL, kChoicesAllIndokol),           \
           &retstru_dlg_opcio_indokol)                                                       \
  /* The newer all-in-one include dialog, into its own record; a set box includes (0). */   \
  /* The court decisions' box and radio pair are the dialog's own. */                       \
  OPT_ALSO(opcioinclude_radio, OPT_RADIO(OPTPAGE_UJALLINCLUDE, IDC_UJALL_MODE, kChoicesUjMode),\
           &retstru_dlg_opcio_ujinclude.radio)                                               \
  OPT_ALSO(opcioinclude_dontvenyevtol,                                                       \
           OPT_FIELD_OR(OPTPAGE_UJALLINCLUDE, IDC_UJALL_YEAR_FROM, 1977),                    \
           &retstru_dlg_opcio_ujinclude.evtol)                                               \
  OPT_ALSO(opcioinclude_dontvenyevig, OPT_FIELD_OR(OPTPAGE_UJALLINCLUDE, IDC_UJALL_YEAR_TO, 2006),\
           &retstru_dlg_opcio_ujinclude.evig)                                                \
  OPT_ALSO(opcioinclude_apehradio,                                                           \
           OPT_RADIO(OPTPAGE_UJALLINCLUDE, IDC_UJALL_APEH_GROUP, kChoicesUjApeh),            \
           &retstru_dlg_opcio_ujinclude.apeh)                                                \
  OPT_ALSO(opcioinclude_versenyradio, OPT_BOX_INVERTED(OPTPAGE_UJALLINCLUDE, IDC_UJALL_VERSENY),\
           &retstru_dlg_opcio_ujinclude.verseny)                                             \
  OPT_ALSO(opcioinclude_bhradio, OPT_BOX_INVERTED(OPTPAGE_UJALLINCLUDE, IDC_UJALL_BH),        \
           &retstru_dlg_opcio_ujinclude.bh)                                                  \
  OPT_ALSO(opcioinclude_ebhradio, OPT_BOX_INVERTED(OPTPAGE_UJALLINCLUDE, IDC_UJALL_EBH),      \
           &retstru_dlg_opcio_ujinclude.ebh)                                                 \
  OPT_ALSO(opcioinclude_szkradio,                                                            \
           OPT_RADIO(OPTPAGE_UJALLINCLUDE, IDC_UJALL_SZK_GROUP, kChoicesUjSzk),              \
           &retstru_dlg_opcio_ujinclude.szk)                                                 \
  OPT_ALSO(opcioinclude_kommradio, OPT_BOX_INVERTED(OPTPAGE_UJALLINCLUDE, IDC_UJALL_KOMM),    \
           &retstru_dlg_opcio_ujinclude.komm)                                                \
  OPT_ALSO(opcioinclude_indokolradio,                                                        \
           OPT_BOX_INVERTED(OPTPAGE_UJALLINCLUDE, IDC_UJALL_INDOKOL),                        \
           &retstru_dlg_opcio_ujinclude.indokol)

// ---- Option variables ----
#define XT_OPTION_DECLARE(var, ...) extern int var;
#define XT_OPTION_DECLARE_TEXT(var, size, ...) extern char var[size];
#define XT_OPTION_NOTHING(...)
XT_OPTIONS(XT_OPTION_DECLARE, XT_OPTION_DECLARE_TEXT, XT_OPTION_NOTHING)
#undef XT_OPTION_DECLARE
#undef XT_OPTION_DECLARE_TEXT
#undef XT_OPTION_NOTHING
// Not kept in the file.
extern int opciorendszer_lastdatabase_dt;  // catalogue index of the last database, -1
extern int opcionyomtatas_oldalak, opcionyomtatas_preview;

// One row of the table as the program walks it.
struct OptionRow {
  const char* section;  // null: a second control of an option of an earlier row
  const char* key;
  int* number;          // a number option, or
  char* text;           // a text option of `size` bytes
  int size;
  int def;
  const char* tdef;
  OptionRead read;
  OptionPlace place;
  int* result;          // the record field of its control; null: option_result's own
  char* text_result;    // the same of a text option (`size` bytes); null: none
};
extern const OptionRow kOptionRows[];
extern const int kOptionRowCount;
// Where a row's control is stored on OK and taken from by its option
// command: the record field, or a place the table keeps for a row without one.
int* option_result(const OptionRow& row);
// Whether a row's control is shown on this edition (dvd: the registry's flag).
bool option_shown(const OptionRow& row, bool dvd);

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
