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
// The templates of XT_INCLUDE_DIALOGS that have a third button. Only IDC_INCL_THIRD uses this
// list, so a template named here must stand in XT_INCLUDE_DIALOGS too, or it would lose its group
// box and its first two buttons. The ids run on from 251, so a button's value is its id less
// IDC_INCL_FIRST: 251 gives 0, 252 gives 1 and 253 gives 2. In the five templates left out, such
// as BHINCLUDEDLG, the value 2 has no button, and code serving the whole family has to allow for
// that.
#define XT_THREE_WAY_INCLUDE_DIALOGS "DONTVENYINCLUDEDLG APEHINCLUDEDLG SZKINCLUDEDLG"
// The five pages of the comparison wizard, each a template of its own. Only the back and next
// buttons, 100 and 101, are on all of them; the other rows name their pages one by one, because
// the pages use the same numbers for different things. Thus 1113 is the tree operand on pages 2
// and 3, the union on page 4 and the new window on page 5, so the page must be known before an id
// is read. A new page with a group box has to be added to the row of IDC_COMPARE_GROUP as well,
// since that row does not use this list.
#define XT_COMPARE_PAGES \
  "CIMMUTCOMPARE_01 CIMMUTCOMPARE_02 CIMMUTCOMPARE_03 CIMMUTCOMPARE_04 CIMMUTCOMPARE_05"
// The templates that show saved topics as a tree. They share just the tree control, 7000; the
// folder, topic, delete and import buttons belong to SAVESZUKITDLGEX alone, and the mode control,
// 230, is shared by LOADSZUKITDLGEX and LOADSZUKITDLG. The ending EX matters: the templates
// without it are separate ones whose list is IDC_TOPIC_LIST, 200. The numbers differ in meaning
// too: 240 is IDC_TOPICTREE_IMPORT in SAVESZUKITDLGEX but IDC_TOPIC_ADD in SAVESZUKITDLG, so a
// handler for one family cannot take over the ids of the other.
#define XT_TOPIC_TREE_DIALOGS "SAVESZUKITDLGEX LOADSZUKITDLGEX DELETESZUKITDLGEX"
// The templates with the common jump fields: year, number, paragraph, issuer, preview, list toggle
// and abbreviations. The rows of the CELEX label and field name their two templates themselves,
// because KAPCSOLATDLG has neither, and IDC_JUMP_DATABASE is in DIRECTDLGDB alone. Code that
// serves all three dialogs may therefore count on the seven shared controls, but must know which
// dialog it has before it touches 103, 104 or 106.
#define XT_JUMP_DIALOGS "DIRECTDLG KAPCSOLATDLG DIRECTDLGDB"
// The templates that offer one list to choose from, always under the id 200, so that one name,
// IDC_FT_CHOICES, reaches the list in whichever of the four is open. The id does not tell what the
// list holds; that follows from the template. SZUKITDLG_SZAVAK and SZUKITDLG_EV are kept out
// because they have controls of other kinds: in SZUKITDLG_SZAVAK the same 200 is the dictionary,
// IDC_FT_DICT, and SZUKITDLG_EV has two year fields and no list.
#define XT_FULLTEXT_CHOICE_DIALOGS \
  "SZUKITDLG_DBASE SZUKITDLG_KIADO SZUKITDLG_JOGTER SZUKITDLG_DBASESEL"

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
  X(IDC_ALLINCL_INDOKOL_1, "ALLINCLUDEDLG", 249)                   \
  /* The other dialogs, by template. */                            \
  X(IDC_DBASEOPEN_LIST, "SELECTDATABASEDLG", 200)                  \
  X(IDC_KZLINFO_TEXT, "KZLINFODLG", 220)                           \
  X(IDC_LINK_LIST, "LINKDLG", 200)                                 \
  X(IDC_LINK_TITLE, "LINKDLG", 217)                                \
  X(IDC_ONLINEOPT_AUTO, "ONLINEOPTIONS", 227)                      \
  X(IDC_ONLINEOPT_HOUR, "ONLINEOPTIONS", 296)                      \
  X(IDC_ONLINEOPT_MINUTE, "ONLINEOPTIONS", 297)                    \
  X(IDC_ONLINEOPT_USER, "ONLINEOPTIONS", 298)                      \
  X(IDC_ONLINEOPT_PASSWORD, "ONLINEOPTIONS", 299)                  \
  X(IDC_ONLINEOPT_PROXY, "ONLINEOPTIONS", 233)                     \
  X(IDC_ONLINEOPT_PROXYUSER, "ONLINEOPTIONS", 235)                 \
  X(IDC_ONLINEOPT_PROXYPASSWORD, "ONLINEOPTIONS", 237)             \
  X(IDC_ONLINEOPT_LOAD, "ONLINEOPTIONS", 238)                      \
  X(IDC_ONLINEOPT_LOAD_NONE, "ONLINEOPTIONS", 251)                 \
  X(IDC_ONLINEOPT_LOAD_ALL, "ONLINEOPTIONS", 252)                  \
  X(IDC_ONLINEOPT_LOAD_TITLES, "ONLINEOPTIONS", 253)               \
  X(IDC_ONLINEOPT_INDEX, "ONLINEOPTIONS", 241)                     \
  /* The title-index comparison wizard: its pages' buttons, the */ \
  /* operands (pages 2 and 3), the operations (page 4) and the  */ \
  /* result's place (page 5). */                                   \
  X(IDC_COMPARE_BTN_BACK, XT_COMPARE_PAGES, 100)                   \
  X(IDC_COMPARE_BTN_NEXT, XT_COMPARE_PAGES, 101)                   \
  X(IDC_COMPARE_INTRO, "CIMMUTCOMPARE_01", 430)                    \
  X(IDC_COMPARE_GROUP,                                             \
    "CIMMUTCOMPARE_02 CIMMUTCOMPARE_03 CIMMUTCOMPARE_04 CIMMUTCOMPARE_05", 300) \
  X(IDC_COMPARE_RB_TREE, "CIMMUTCOMPARE_02 CIMMUTCOMPARE_03", 1113) \
  X(IDC_COMPARE_RB_SAVED, "CIMMUTCOMPARE_02 CIMMUTCOMPARE_03", 1114) \
  X(IDC_COMPARE_RB_INDEX, "CIMMUTCOMPARE_02 CIMMUTCOMPARE_03", 1115) \
  X(IDC_COMPARE_UNION, "CIMMUTCOMPARE_04", 1113)                   \
  X(IDC_COMPARE_INTERSECTION, "CIMMUTCOMPARE_04", 1114)            \
  X(IDC_COMPARE_ONLY_INDEX, "CIMMUTCOMPARE_04", 1115)              \
  X(IDC_COMPARE_ONLY_TOPIC, "CIMMUTCOMPARE_04", 1112)              \
  X(IDC_COMPARE_SUBTRACT, "CIMMUTCOMPARE_04", 112)                 \
  X(IDC_COMPARE_NEW_WINDOW, "CIMMUTCOMPARE_05", 1113)              \
  X(IDC_COMPARE_THIS_WINDOW, "CIMMUTCOMPARE_05", 1114)             \
  X(IDC_COMPARE_SAVE_TOPIC, "CIMMUTCOMPARE_05", 1115)              \
  X(IDC_COMPARE_SAVE_TREE, "CIMMUTCOMPARE_05", 1112)               \
  /* Saved topics: save, load, delete, export, import. */          \
  X(IDC_TOPIC_LIST, "SAVESZUKITDLG LOADSZUKITDLG DELETESZUKITDLG", 200) \
  X(IDC_TOPIC_NAME, "SAVESZUKITDLG EXPORTSZUKIT", 220)             \
  X(IDC_TOPIC_ADD, "SAVESZUKITDLG", 240)                           \
  X(IDC_TOPIC_MODE, "LOADSZUKITDLG LOADSZUKITDLGEX", 230)          \
  X(IDC_TOPIC_FILE, "EXPORTSZUKIT IMPORTSZUKIT", 222)              \
  X(IDC_TOPIC_BROWSE, "EXPORTSZUKIT IMPORTSZUKIT", 223)            \
  X(IDC_TOPIC_SAVE, "EXPORTSZUKIT", 226)                           \
  /* The topic tree. */                                            \
  X(IDC_TOPICTREE_LIST, XT_TOPIC_TREE_DIALOGS, 7000)               \
  X(IDC_TOPICTREE_NEWFOLDER, "SAVESZUKITDLGEX", 221)               \
  X(IDC_TOPICTREE_NEWTOPIC, "SAVESZUKITDLGEX", 223)                \
  X(IDC_TOPICTREE_DELETE, "SAVESZUKITDLGEX", 222)                  \
  X(IDC_TOPICTREE_IMPORT, "SAVESZUKITDLGEX", 240)                 \
  /* Notes and the database information. */                        \
  X(IDC_NOTE_TEXT, "COMMENTDLG", 220)                              \
  X(IDC_NOTE_DELETE, "COMMENTDLG", 115)                            \
  X(IDC_NOTE_LIST, "ALLCOMMENT", 200)                              \
  X(IDC_DBINFO_LIST, "ADATBAZISINFO", 200)                         \
  X(IDC_DBINFO_DATE, "ADATBAZISINFO", 902)                         \
  X(IDC_DBINFO_TEXT, "ADATBAZISINFO", 220)                         \
  /* Time states, bookmarks, program, title and text information. */ \
  X(IDC_TIMEINT_LIST, "TIMEINTDLG", 200)                           \
  X(IDC_BOOKMARK_LIST, "BOOKMARK", 200)                            \
  X(IDC_BOOKMARK_DELETE, "BOOKMARK", 115)                          \
  X(IDC_PROGINFO_TITLE, "PROGRAMINFO", 901)                        \
  X(IDC_PROGINFO_VERSION, "PROGRAMINFO", 902)                      \
  X(IDC_PROGINFO_EXTRA, "PROGRAMINFO", 210)                        \
  X(IDC_ZOOMTITLE_TEXT, "ZOOMTITLEDLG", 220)                       \
  X(IDC_ZOOMTITLE_PREV, "ZOOMTITLEDLG", 100)                       \
  X(IDC_ZOOMTITLE_NEXT, "ZOOMTITLEDLG", 101)                       \
  X(IDC_TEXTINFO_PUBLISHED, "JOGINFODLG", 211)                     \
  X(IDC_TEXTINFO_IN_FORCE, "JOGINFODLG", 212)                      \
  X(IDC_TEXTINFO_REPEALED, "JOGINFODLG", 213)                      \
  X(IDC_TEXTINFO_STATE_FROM, "JOGINFODLG", 214)                    \
  X(IDC_TEXTINFO_STATE_TO, "JOGINFODLG", 215)                      \
  X(IDC_TEXTINFO_NOTE, "JOGINFODLG", 216)                          \
  X(IDC_PARAINFO_FROM, "PARAINFO", 211)                            \
  X(IDC_PARAINFO_TO, "PARAINFO", 212)                              \
  X(IDC_CELEX_NUMBER, "CELEXNUMBER", 220)                          \
  /* Subject keywords and their word search. */                    \
  X(IDC_KEYWORD_COUNT, "TARGYSZODLG", 211)                         \
  X(IDC_KEYWORD_LIST, "TARGYSZODLG", 201)                          \
  X(IDC_KEYWORD_CHILD_COUNT, "TARGYSZODLG", 212)                   \
  X(IDC_KEYWORD_CHILDREN, "TARGYSZODLG", 202)                      \
  X(IDC_KEYWORD_TYPED, "TARGYSZODLG", 220)                         \
  X(IDC_KEYWORD_SEARCH_WORDS, "TARGYSZODLG", 112)                  \
  X(IDC_KEYWORD_ALL, "TARGYSZODLG", 114)                           \
  X(IDC_KEYWORD_OF_TEXT, "TARGYSZODLG", 119)                       \
  X(IDC_INPUTSTR_WORDS, "INPUTSTRDLG", 230)                        \
  X(IDC_INPUTSTR_PHRASE, "INPUTSTRDLG", 270)                       \
  X(IDC_INPUTSTR_SEARCH, "INPUTSTRDLG", 112)                       \
  X(IDC_INPUTSTR_WITHIN, "INPUTSTRDLG", 113)                       \
  /* The gazette search. */                                        \
  X(IDC_GAZETTE_PUBLICATION, "KOZLONYSZUKITDLG", 230)              \
  X(IDC_GAZETTE_YEAR, "KOZLONYSZUKITDLG", 221)                     \
  X(IDC_GAZETTE_NUMBER, "KOZLONYSZUKITDLG", 222)                   \
  X(IDC_GAZETTE_DESCRIPTION, "KOZLONYSZUKITDLG", 210)              \
  X(IDC_GAZETTE_LIST_TOGGLE, "KOZLONYSZUKITDLG", 999)              \
  X(IDC_GAZETTE_ISSUES, "KOZLONYSZUKITDLG", 200)                   \
  /* Find in a window, find a paragraph, the online search. */     \
  X(IDC_FIND_TEXT, "FINDDLG ONLINESEARCH", 230)                    \
  X(IDC_FIND_WHERE, "FINDDLG", 301)                                \
  X(IDC_FIND_EVERYWHERE, "FINDDLG", 251)                           \
  X(IDC_FIND_MARKED, "FINDDLG", 252)                               \
  X(IDC_FIND_FROM, "FINDDLG", 302)                                 \
  X(IDC_FIND_FROM_CURRENT, "FINDDLG", 253)                         \
  X(IDC_FIND_FROM_START, "FINDDLG", 254)                           \
  X(IDC_FIND_WORDS, "FINDDLG", 303)                                \
  X(IDC_FIND_WORDS_ANYWHERE, "FINDDLG", 255)                       \
  X(IDC_FIND_WORDS_ADJACENT, "FINDDLG", 256)                       \
  X(IDC_FINDPARA_LAW_LABEL, "FINDPARADLG", 218)                    \
  X(IDC_FINDPARA_LAW, "FINDPARADLG", 230)                          \
  X(IDC_FINDPARA_PARA, "FINDPARADLG", 220)                         \
  /* Jump to a law, its relations, and the jump in a database. */  \
  X(IDC_JUMP_YEAR, XT_JUMP_DIALOGS, 221)                           \
  X(IDC_JUMP_NUMBER, XT_JUMP_DIALOGS, 222)                         \
  X(IDC_JUMP_PARA, XT_JUMP_DIALOGS, 223)                           \
  X(IDC_JUMP_ISSUER, XT_JUMP_DIALOGS, 231)                         \
  X(IDC_JUMP_PREVIEW, XT_JUMP_DIALOGS, 217)                        \
  X(IDC_JUMP_LIST_TOGGLE, XT_JUMP_DIALOGS, 102)                    \
  X(IDC_JUMP_ABBREVS, XT_JUMP_DIALOGS, 200)                        \
  X(IDC_JUMP_CELEX_LABEL, "DIRECTDLG DIRECTDLGDB", 103)            \
  X(IDC_JUMP_CELEX, "DIRECTDLG DIRECTDLGDB", 104)                  \
  X(IDC_JUMP_DATABASE, "DIRECTDLGDB", 106)                         \
  /* The full-text search: its criteria, the words, the years and */ \
  /* the lists to choose from (databases, issuers, areas). The    */ \
  /* word radios keep their order: the first to the last.         */ \
  X(IDC_FT_KINDS, "SZUKITDLG", 203)                                \
  X(IDC_FT_MODIFY, "SZUKITDLG", 105)                               \
  X(IDC_FT_DELETE, "SZUKITDLG", 106)                               \
  X(IDC_FT_DELETE_ALL, "SZUKITDLG", 107)                           \
  X(IDC_FT_CRITERIA, "SZUKITDLG", 204)                             \
  X(IDC_FT_NEW_WINDOW, "SZUKITDLG OLD_SZUKITDLG", 241)                           \
  X(IDC_FT_NEGATE, "SZUKITDLG OLD_SZUKITDLG", 242)                               \
  X(IDC_FT_IN_INDEX, "SZUKITDLG", 103)                             \
  X(IDC_FT_IN_DATABASE, "SZUKITDLG OLD_SZUKITDLG", 104)                          \
  X(IDC_FT_WORDS, "SZUKITDLG_SZAVAK", 230)                         \
  X(IDC_FT_SAME_PARA, "SZUKITDLG_SZAVAK", 240)                     \
  X(IDC_FT_WORDS_MODE, "SZUKITDLG_SZAVAK", 250)                    \
  X(IDC_FT_WORDS_ADJACENT, "SZUKITDLG_SZAVAK", 251)                \
  X(IDC_FT_WORDS_UNIT, "SZUKITDLG_SZAVAK", 252)                    \
  X(IDC_FT_WORDS_NEAR, "SZUKITDLG_SZAVAK", 253)                    \
  X(IDC_FT_WORDS_ANYWHERE, "SZUKITDLG_SZAVAK", 254)                \
  X(IDC_FT_DISTANCE_LABEL, "SZUKITDLG_SZAVAK", 119)                \
  X(IDC_FT_DISTANCE, "SZUKITDLG_SZAVAK", 224)                      \
  X(IDC_FT_TAKE, "SZUKITDLG_SZAVAK", 109)                          \
  X(IDC_FT_DICT_TOGGLE, "SZUKITDLG_SZAVAK", 999)                   \
  X(IDC_FT_DICT, "SZUKITDLG_SZAVAK", 200)                          \
  X(IDC_FT_DICT_PREFIX, "SZUKITDLG_SZAVAK", 210)                   \
  X(IDC_FT_YEAR_FROM, "SZUKITDLG_EV", 225)                         \
  X(IDC_FT_YEAR_TO, "SZUKITDLG_EV", 226)                           \
  X(IDC_FT_CHOICES, XT_FULLTEXT_CHOICE_DIALOGS, 200)               \
  /* The older full-text search form: word fields and their      */ \
  /* one-line forms in the same order (title, subtitle, text),   */ \
  /* their headings, the distance choices and the marked lists.  */ \
  X(IDC_OLD_ED_TELJES, "OLD_SZUKITDLG", 410)                       \
  X(IDC_OLD_ED_FOCIM, "OLD_SZUKITDLG", 411)                        \
  X(IDC_OLD_ED_ALCIM, "OLD_SZUKITDLG", 412)                        \
  X(IDC_OLD_ED_EV, "OLD_SZUKITDLG", 415)                           \
  X(IDC_OLD_CB_TELJES, "OLD_SZUKITDLG", 400)                       \
  X(IDC_OLD_CB_FOCIM, "OLD_SZUKITDLG", 401)                        \
  X(IDC_OLD_CB_ALCIM, "OLD_SZUKITDLG", 402)                        \
  X(IDC_OLD_CB_KIADO, "OLD_SZUKITDLG", 403)                        \
  X(IDC_OLD_CB_TSZO, "OLD_SZUKITDLG", 404)                         \
  X(IDC_OLD_CB_EV, "OLD_SZUKITDLG", 405)                           \
  X(IDC_OLD_LS_KIADO, "OLD_SZUKITDLG", 413)                        \
  X(IDC_OLD_LS_TSZO, "OLD_SZUKITDLG", 414)                         \
  X(IDC_OLD_CH_TELJES, "OLD_SZUKITDLG", 420)                       \
  X(IDC_OLD_CH_ALCIM, "OLD_SZUKITDLG", 421)                        \
  X(IDC_OLD_HEAD_TELJES, "OLD_SZUKITDLG", 430)                     \
  X(IDC_OLD_HEAD_FOCIM, "OLD_SZUKITDLG", 431)                      \
  X(IDC_OLD_HEAD_ALCIM, "OLD_SZUKITDLG", 432)                      \
  X(IDC_OLD_HEAD_KIADO, "OLD_SZUKITDLG", 433)                      \
  X(IDC_OLD_HEAD_TSZO, "OLD_SZUKITDLG", 434)                       \
  X(IDC_OLD_HEAD_EV, "OLD_SZUKITDLG", 435)                         \
  /* Tips, the topic notice and the EU source notice. */           \
  X(IDC_TIP_TEXT, "TIPDLG EUTIPDLG", 220)                          \
  X(IDC_TIP_AT_START, "TIPDLG EUTIPDLG", 240)                      \
  X(IDC_TIP_NEXT, "TIPDLG EUTIPDLG", 101)                          \
  X(IDC_NOTICE_TEXT, "SZUKITESMESSAGEDLG", 655)                    \
  X(IDC_NOTICE_AGAIN, "SZUKITESMESSAGEDLG", 602)                   \
  X(IDC_NOTICE_OPEN, "SZUKITESMESSAGEDLG", 600)                    \
  X(IDC_NOTICE_CLOSE, "SZUKITESMESSAGEDLG", 601)                   \
  X(IDC_EUSOURCE_TEXT, "EUFORRASMESSAGE", 220)                     \
  X(IDC_EUSOURCE_CLOSE, "EUFORRASMESSAGE", 702)                    \
  /* The window dialog of the window menu. */                      \
  X(IDC_WINDOWS_LIST, "ABLAKOKDLG", 200)                           \
  /* The login to the online service. */                           \
  X(IDC_LOGIN_BACK, "ONLINELOGIN", 100)                            \
  X(IDC_LOGIN_OK, "ONLINELOGIN", 101)                              \
  X(IDC_LOGIN_USER, "ONLINELOGIN", 102)                            \
  X(IDC_LOGIN_PASSWORD, "ONLINELOGIN", 103)                        \
  X(IDC_LOGIN_PROXY, "ONLINELOGIN", 104)                           \
  X(IDC_LOGIN_PORT, "ONLINELOGIN", 105)

// The ids as plain constants. The enum is unscoped, so the names are visible wherever the header
// is included and convert to int without a cast; in return each name has to be unique over all
// dialogs, which the prefix after IDC_ takes care of. The values are not unique, and an enum
// allows that: IDC_FONT_ZOOM_CIMMUT and IDC_COLOR_CIMMUT are both 232. So an id cannot be turned
// back into a name without its dialog, and one switch cannot have cases for two names of the same
// value, as the compiler rejects the duplicate.
enum ControlId {
// Turns one row of the table into one enumerator: X(IDC_PRINT_FROM, "PRINTDLG", 290) becomes
// IDC_PRINT_FROM = 290, with the comma that parts it from the next. The templates argument is not
// used in the result, so the strings leave no trace in the enum and a wrong template name compiles
// here without complaint. The macro is needed for the one expansion below and is undefined right
// after it, which leaves the table free to be expanded again with another X.
#define XT_CONTROL_ID_ENUM(name, templates, id) name = id,
  // Expands the whole table, which is a single logical line held together by the backslashes.
  // Every row but the last needs one: a row added after IDC_LOGIN_PORT requires a backslash on
  // that row first. Remarks within the table must be of the slash-star kind, because lines are
  // joined before comments are removed and a double slash would swallow all the rows after it.
  // Each row gives its own number, so rows can be moved without changing a value. The compiler
  // stops a name used twice, but not one number given to two controls of the same template.
  XT_CONTROL_IDS(XT_CONTROL_ID_ENUM)
#undef XT_CONTROL_ID_ENUM
};

// The controls of the notices the code builds itself (the start message,
// the notice boxes, the questionnaires, the list of the UHU notice): they
// have no template, so tools/xtrc has nothing to check them against; they
// share these ids, and the buttons every dialog has (IDC_OK, IDC_CANCEL).
enum NoticeBoxControl {
  // The same number as many of the template lists, such as IDC_LINK_LIST and IDC_BOOKMARK_LIST,
  // but a constant of its own, since the notice boxes have no row in the table. Here the code that
  // creates a control and the code that answers it are tied together only by the name, so both
  // should use it and not the bare number. A value in this enum also has to differ from the others
  // in it and from IDC_OK and IDC_CANCEL, 1 and 2, which can stand in the same box.
  IDC_NOTICEBOX_LIST = 200,           // the list of a list notice
  // Equal to IDC_TOOLBARSET_OWN_PICTURE, which does no harm because that control lives in the
  // TOOLBARSET template and an id counts only within its own window. It is separate from
  // IDC_NOTICEBOX_OPEN, so opening the document and filling in the questionnaire can be told apart
  // by id.
  IDC_NOTICEBOX_QUESTIONNAIRE = 501,  // open the questionnaire document
  // One id for two actions, so the id alone does not say which is meant; the code that handles it
  // has to know which notice is on the screen. The number is that of IDC_NOTICE_OPEN in
  // SZUKITESMESSAGEDLG, and the next two values match that template's close and again controls in
  // the same way, 601 and 602.
  IDC_NOTICEBOX_OPEN = 600,           // open the order form or fill in the questionnaire
  // Also stands for two actions, moving on to the next notice or closing, and what a press does
  // depends on the state of the box and not on the id. It is distinct from IDC_CANCEL, 2, so a
  // handler that should treat both alike needs a case for each.
  IDC_NOTICEBOX_CLOSE = 601,          // next, or close
  // The last of the three numbers in common with SZUKITESMESSAGEDLG, where 602 is
  // IDC_NOTICE_AGAIN. The two names differ only by BOX and have the same value, so mixing them up
  // compiles and works by coincidence until one of the numbers is changed.
  IDC_NOTICEBOX_AGAIN = 602,          // show the notice again
  // Here the likeness to SZUKITESMESSAGEDLG ends: the text is 603 in the boxes built by the code
  // but 655, IDC_NOTICE_TEXT, in the template. Code that sets the text must use the name that goes
  // with the kind of window it has, because the wrong one finds no such control.
  IDC_NOTICEBOX_TEXT = 603,           // the notice's text
  // The numbers 604 to 606 are not taken by this enum, so a new control of the notice boxes can
  // use one of them without clashing with the values here. Such a control gets its constant in
  // this enum and no row in XT_CONTROL_IDS, since each row there has to point to a template that
  // contains the control.
  IDC_NOTICEBOX_WEBORDER = 607,       // order on the internet
};

#endif
