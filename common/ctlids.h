// Common module: the control ids of the dialog templates, by name. The
// numbers are those of the templates under resources/dialogs/ (compiled by
// tools/xtrc, which reads this same list): a template that has a named
// control must name all its controls, and a name must stand for a control
// its template has, so the code and the templates cannot drift apart. An id
// means something only within its dialog, so each name carries the
// template it belongs to (a space-separated list where a family of small
// dialogs shares its ids; "*" for the buttons every dialog has). Relies on
// nothing.
#ifndef XT_COMMON_CTLIDS_H
#define XT_COMMON_CTLIDS_H

// Where a family of dialogs shares its controls.
#define XT_INCLUDE_DIALOGS                                                       \
  "DONTVENYINCLUDEDLG VERSENYINCLUDEDLG APEHINCLUDEDLG SZKINCLUDEDLG BHINCLUDEDLG " \
  "KOMMINCLUDEDLG INDOKOLASINCLUDEDLG INCLUDEDLG"
#define XT_THREE_WAY_INCLUDE_DIALOGS "DONTVENYINCLUDEDLG APEHINCLUDEDLG SZKINCLUDEDLG"

// X(name, templates, id) for every dialog control the code names.
#define XT_CONTROL_IDS(X)                                          \
  /* The buttons of every dialog. */                               \
  X(IDC_OK, "*", 1)                                                \
  X(IDC_CANCEL, "*", 2)                                            \
  X(IDC_HELP, "*", 8)                                              \
  /* Fonts. */                                                     \
  X(IDC_FONT_ZOOM_CIMMUT, "FONTDLG", 232)                          \
  X(IDC_FONT_ZOOM_SZOVEG, "FONTDLG", 233)                          \
  X(IDC_FONT_ZOOM_NYOMTATAS, "FONTDLG", 234)                       \
  X(IDC_FONT_DEFAULTS, "FONTDLG", 235)                             \
  X(IDC_FONT_NYOMTATAS, "FONTDLG", 236)                            \
  X(IDC_FONT_SZOVEG, "FONTDLG", 237)                               \
  X(IDC_FONT_CIMMUT, "FONTDLG", 238)                               \
  /* Colour schemes and the custom colours. */                     \
  X(IDC_COLOR_CIMMUT, "COLORDLG", 232)                             \
  X(IDC_COLOR_SZOVEG, "COLORDLG", 233)                             \
  X(IDC_COLOR_NYOMTATAS, "COLORDLG", 234)                          \
  X(IDC_COLOR_DEFAULTS, "COLORDLG", 235)                           \
  X(IDC_COLOR_CUSTOM, "COLORDLG", 117)                             \
  X(IDC_COLORSET_LIST, "COLORSET", 200)                            \
  X(IDC_COLORSET_RED, "COLORSET", 293)                             \
  X(IDC_COLORSET_GREEN, "COLORSET", 294)                           \
  X(IDC_COLORSET_BLUE, "COLORSET", 295)                            \
  X(IDC_COLORSET_CHOOSE, "COLORSET", 116)                          \
  /* The toolbar and the custom toolbar. */                        \
  X(IDC_TOOLBAR_SET, "TOOLBARDLG", 235)                            \
  X(IDC_TOOLBAR_CUSTOM, "TOOLBARDLG", 118)                         \
  X(IDC_TOOLBARSET_PALETTE, "TOOLBARSET", 201)                     \
  X(IDC_TOOLBARSET_OWN, "TOOLBARSET", 202)                         \
  X(IDC_TOOLBARSET_PALETTE_PICTURE, "TOOLBARSET", 500)             \
  X(IDC_TOOLBARSET_OWN_PICTURE, "TOOLBARSET", 501)                 \
  X(IDC_TOOLBARSET_INSERT, "TOOLBARSET", 109)                      \
  X(IDC_TOOLBARSET_REMOVE, "TOOLBARSET", 106)                      \
  /* System options. */                                            \
  X(IDC_RENDSZER_GROUP, "RENDSZEROPTIONSDLG", 3011)                \
  X(IDC_RENDSZER_TIPPEK, "RENDSZEROPTIONSDLG", 270)                \
  X(IDC_RENDSZER_AUTOLOAD, "RENDSZEROPTIONSDLG", 271)              \
  X(IDC_RENDSZER_SZUKIT, "RENDSZEROPTIONSDLG", 272)                \
  X(IDC_RENDSZER_ALCIM, "RENDSZEROPTIONSDLG", 273)                 \
  X(IDC_RENDSZER_ICON, "RENDSZEROPTIONSDLG", 274)                  \
  X(IDC_RENDSZER_IDO, "RENDSZEROPTIONSDLG", 275)                   \
  X(IDC_RENDSZER_HIDDEN, "RENDSZEROPTIONSDLG", 276)                \
  X(IDC_RENDSZER_UNICODE, "RENDSZEROPTIONSDLG", 277)               \
  X(IDC_RENDSZER_LOADF2, "RENDSZEROPTIONSDLG", 278)                \
  /* The keyboard combo of the other edition holds 233, and one */ \
  /* template cannot number two controls alike. */                 \
  X(IDC_RENDSZER_TOOLTIP, "RENDSZEROPTIONSDLG", 2330)              \
  X(IDC_RENDSZER_RESTORE, "RENDSZEROPTIONSDLG", 2788)              \
  X(IDC_RENDSZER_LANGUAGE, "RENDSZEROPTIONSDLG", 232)              \
  X(IDC_RENDSZER_KEYBOARD, "RENDSZEROPTIONSDLG", 233)              \
  /* Law-text display options. */                                  \
  X(IDC_SZOVEG_GROUP, "SZOVEGOPTIONSDLG", 3012)                    \
  X(IDC_SZOVEG_KEP, "SZOVEGOPTIONSDLG", 270)                       \
  X(IDC_SZOVEG_VALTOZOTT, "SZOVEGOPTIONSDLG", 271)                 \
  X(IDC_SZOVEG_TARGYSZO, "SZOVEGOPTIONSDLG", 272)                  \
  X(IDC_SZOVEG_EGYUTTMOZGAS, "SZOVEGOPTIONSDLG", 273)              \
  X(IDC_SZOVEG_ZASZLO, "SZOVEGOPTIONSDLG", 274)                    \
  X(IDC_SZOVEG_VALTOZO, "SZOVEGOPTIONSDLG", 275)                   \
  /* Printing. */                                                  \
  X(IDC_PRINT_SCOPE, "PRINTDLG", 301)                              \
  X(IDC_PRINT_ALL, "PRINTDLG", 251)                                \
  X(IDC_PRINT_SELECTION, "PRINTDLG", 252)                          \
  X(IDC_PRINT_PAGES, "PRINTDLG", 253)                              \
  X(IDC_PRINT_FROM_LABEL, "PRINTDLG", 213)                         \
  X(IDC_PRINT_FROM, "PRINTDLG", 290)                               \
  X(IDC_PRINT_TO_LABEL, "PRINTDLG", 214)                           \
  X(IDC_PRINT_TO, "PRINTDLG", 291)                                 \
  X(IDC_PRINT_START_LABEL1, "PRINTDLG", 211)                       \
  X(IDC_PRINT_START_LABEL2, "PRINTDLG", 212)                       \
  X(IDC_PRINT_START, "PRINTDLG", 292)                              \
  X(IDC_PRINT_PARITY_GROUP, "PRINTDLG", 3013)                      \
  X(IDC_PRINT_EVEN, "PRINTDLG", 270)                               \
  X(IDC_PRINT_ODD, "PRINTDLG", 271)                                \
  X(IDC_PRINT_USERNAME, "PRINTDLG", 220)                           \
  X(IDC_PRINT_SIDELIST, "PRINTDLG", 303)                           \
  X(IDC_PRINT_SIDE_NONE, "PRINTDLG", 1113)                         \
  X(IDC_PRINT_SIDE_ALCIM, "PRINTDLG", 1114)                        \
  X(IDC_PRINT_SIDE_LBJ, "PRINTDLG", 1115)                          \
  X(IDC_PRINT_SIDE_TARGYSZO, "PRINTDLG", 1112)                     \
  X(IDC_PRINT_SIDE_KAPCSOLAT, "PRINTDLG", 112)                     \
  X(IDC_PRINT_SIDE_HIVATKOZAS, "PRINTDLG", 235)                    \
  X(IDC_PRINT_SIDE_JEGYZET, "PRINTDLG", 236)                       \
  X(IDC_PRINT_PAGESETUP, "PRINTDLG", 110)                          \
  X(IDC_PRINT_OPTIONS, "PRINTDLG", 116)                            \
  X(IDC_PRINT_PRINTER, "PRINTDLG", 111)                            \
  X(IDC_PRINT_DIRECT, "PRINTDLG", 120)                             \
  /* Printing options. */                                          \
  X(IDC_NYBEALLIT_GROUP, "PRINTINGOPTIONSDLG", 3014)               \
  X(IDC_NYBEALLIT_CHECKOLDALSZAM, "PRINTINGOPTIONSDLG", 270)       \
  X(IDC_NYBEALLIT_TARTALOM, "PRINTINGOPTIONSDLG", 271)             \
  X(IDC_NYBEALLIT_KEP, "PRINTINGOPTIONSDLG", 272)                  \
  X(IDC_NYBEALLIT_KETHASAB, "PRINTINGOPTIONSDLG", 273)             \
  X(IDC_NYBEALLIT_LABJEGYZET, "PRINTINGOPTIONSDLG", 274)           \
  X(IDC_NYBEALLIT_MEGJEGYZES, "PRINTINGOPTIONSDLG", 275)           \
  X(IDC_NYBEALLIT_VALTOZOTT, "PRINTINGOPTIONSDLG", 276)            \
  X(IDC_NYBEALLIT_KERESETT, "PRINTINGOPTIONSDLG", 277)             \
  X(IDC_NYBEALLIT_HIVATKOZAS, "PRINTINGOPTIONSDLG", 278)           \
  X(IDC_NYBEALLIT_UNICODE, "PRINTINGOPTIONSDLG", 279)              \
  X(IDC_NYBEALLIT_VALTOZO, "PRINTINGOPTIONSDLG", 280)              \
  /* Page set-up (millimetres). */                                 \
  X(IDC_OLDAL_HEADER, "LAPBEALLITDLG", 281)                        \
  X(IDC_OLDAL_FOOTER, "LAPBEALLITDLG", 282)                        \
  X(IDC_OLDAL_KOTES, "LAPBEALLITDLG", 285)                         \
  X(IDC_OLDAL_RIGHT, "LAPBEALLITDLG", 286)                         \
  X(IDC_OLDAL_LEFT, "LAPBEALLITDLG", 287)                          \
  /* The single include dialogs: buttons of values 0, 1 and 2. */  \
  X(IDC_INCL_GROUP, XT_INCLUDE_DIALOGS, 300)                       \
  X(IDC_INCL_FIRST, XT_INCLUDE_DIALOGS, 251)                       \
  X(IDC_INCL_SECOND, XT_INCLUDE_DIALOGS, 252)                      \
  X(IDC_INCL_THIRD, XT_THREE_WAY_INCLUDE_DIALOGS, 253)             \
  X(IDC_INCL_YEAR_FROM, "DONTVENYINCLUDEDLG", 225)                 \
  X(IDC_INCL_YEAR_TO, "DONTVENYINCLUDEDLG", 226)                   \
  /* All include options in one dialog. */                         \
  X(IDC_UJALL_MODE, "UJALLINCLUDEDLG", 229)                        \
  X(IDC_UJALL_BY_KIND, "UJALLINCLUDEDLG", 251)                     \
  X(IDC_UJALL_NOTHING, "UJALLINCLUDEDLG", 252)                     \
  X(IDC_UJALL_EVERYTHING, "UJALLINCLUDEDLG", 253)                  \
  X(IDC_UJALL_COURT_GROUP, "UJALLINCLUDEDLG", 230)                 \
  X(IDC_UJALL_COURT, "UJALLINCLUDEDLG", 228)                       \
  X(IDC_UJALL_COURT_ALL, "UJALLINCLUDEDLG", 255)                   \
  X(IDC_UJALL_COURT_YEARS, "UJALLINCLUDEDLG", 254)                 \
  X(IDC_UJALL_YEARS_LABEL, "UJALLINCLUDEDLG", 900)                 \
  X(IDC_UJALL_YEAR_FROM, "UJALLINCLUDEDLG", 225)                   \
  X(IDC_UJALL_YEARS_DASH, "UJALLINCLUDEDLG", 901)                  \
  X(IDC_UJALL_YEAR_TO, "UJALLINCLUDEDLG", 226)                     \
  X(IDC_UJALL_YEARS_NOTE, "UJALLINCLUDEDLG", 902)                  \
  X(IDC_UJALL_APEH_GROUP, "UJALLINCLUDEDLG", 3001)                 \
  X(IDC_UJALL_APEH_ALL, "UJALLINCLUDEDLG", 231)                    \
  X(IDC_UJALL_APEH_SOME, "UJALLINCLUDEDLG", 232)                   \
  X(IDC_UJALL_APEH_NONE, "UJALLINCLUDEDLG", 256)                   \
  X(IDC_UJALL_SZK_GROUP, "UJALLINCLUDEDLG", 3002)                  \
  X(IDC_UJALL_SZK_ALL, "UJALLINCLUDEDLG", 11251)                   \
  X(IDC_UJALL_SZK_SOME, "UJALLINCLUDEDLG", 236)                    \
  X(IDC_UJALL_SZK_NONE, "UJALLINCLUDEDLG", 235)                    \
  X(IDC_UJALL_BOX_GROUP, "UJALLINCLUDEDLG", 3003)                  \
  X(IDC_UJALL_VERSENY, "UJALLINCLUDEDLG", 240)                     \
  X(IDC_UJALL_BH, "UJALLINCLUDEDLG", 241)                          \
  X(IDC_UJALL_EBH, "UJALLINCLUDEDLG", 227)                         \
  X(IDC_UJALL_KOMM, "UJALLINCLUDEDLG", 233)                        \
  X(IDC_UJALL_INDOKOL, "UJALLINCLUDEDLG", 238)                     \
  /* The older all-in-one include dialog. */                       \
  X(IDC_ALLINCL_MODE, "ALLINCLUDEDLG", 3010)                       \
  X(IDC_ALLINCL_BY_KIND, "ALLINCLUDEDLG", 251)                     \
  X(IDC_ALLINCL_ALL, "ALLINCLUDEDLG", 252)                         \
  X(IDC_ALLINCL_DONTVENY, "ALLINCLUDEDLG", 3011)                   \
  X(IDC_ALLINCL_DONTVENY_0, "ALLINCLUDEDLG", 227)                  \
  X(IDC_ALLINCL_DONTVENY_1, "ALLINCLUDEDLG", 228)                  \
  X(IDC_ALLINCL_DONTVENY_2, "ALLINCLUDEDLG", 253)                  \
  X(IDC_ALLINCL_APEH, "ALLINCLUDEDLG", 3012)                       \
  X(IDC_ALLINCL_APEH_0, "ALLINCLUDEDLG", 231)                      \
  X(IDC_ALLINCL_APEH_1, "ALLINCLUDEDLG", 232)                      \
  X(IDC_ALLINCL_APEH_2, "ALLINCLUDEDLG", 233)                      \
  X(IDC_ALLINCL_VERSENY, "ALLINCLUDEDLG", 3013)                    \
  X(IDC_ALLINCL_VERSENY_0, "ALLINCLUDEDLG", 235)                   \
  X(IDC_ALLINCL_VERSENY_1, "ALLINCLUDEDLG", 236)                   \
  X(IDC_ALLINCL_BH, "ALLINCLUDEDLG", 3014)                         \
  X(IDC_ALLINCL_BH_0, "ALLINCLUDEDLG", 238)                        \
  X(IDC_ALLINCL_BH_1, "ALLINCLUDEDLG", 239)                        \
  X(IDC_ALLINCL_SZK, "ALLINCLUDEDLG", 3015)                        \
  X(IDC_ALLINCL_SZK_0, "ALLINCLUDEDLG", 241)                       \
  X(IDC_ALLINCL_SZK_1, "ALLINCLUDEDLG", 242)                       \
  X(IDC_ALLINCL_SZK_2, "ALLINCLUDEDLG", 243)                       \
  X(IDC_ALLINCL_KOMM, "ALLINCLUDEDLG", 3016)                       \
  X(IDC_ALLINCL_KOMM_0, "ALLINCLUDEDLG", 245)                      \
  X(IDC_ALLINCL_KOMM_1, "ALLINCLUDEDLG", 246)                      \
  X(IDC_ALLINCL_INDOKOL, "ALLINCLUDEDLG", 3017)                    \
  X(IDC_ALLINCL_INDOKOL_0, "ALLINCLUDEDLG", 248)                   \
  X(IDC_ALLINCL_INDOKOL_1, "ALLINCLUDEDLG", 249)

enum ControlId {
#define XT_CONTROL_ID_ENUM(name, templates, id) name = id,
  XT_CONTROL_IDS(XT_CONTROL_ID_ENUM)
#undef XT_CONTROL_ID_ENUM
};

#endif
