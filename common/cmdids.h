// Common module: the command ids of the menus, the toolbar and the
// accelerators, by name. The numbers are those of the menu file and the
// function registry (both compiled from resources/ by tools/xtrc, which
// refuses a menu id that has no name here), so a number never changes; a
// name follows the handler of the command where there is one
// (IDM_SZOVEG_ALCIMEK runs fgv_idm_szoveg_alcimek). The list is one macro so
// that the resource compiler reads the same names the code uses. Also the
// ids computed at run time: the database items and their ranges. Relies on
// nothing.
#ifndef XT_COMMON_CMDIDS_H
#define XT_COMMON_CMDIDS_H

// X(name, id) for every command id the program knows.
#define XT_COMMAND_IDS(X)                                                     \
  /* Title indexes and their topics. */                                       \
  X(IDM_CIMMUTATO_TOPICEXPORT, 101)                                           \
  X(IDM_CIMMUTATO_TOPICEXPORT_SELE, 102)                                      \
  X(IDM_CIMMUTATO_TOPICIMPORT, 103)                                           \
  X(IDM_CIMMUTATO_TOPICSAVE, 1020)                                            \
  X(IDM_CIMMUTATO_TOPICSAVE_SELE, 1021)                                       \
  X(IDM_CIMMUTATO_TOPICLOAD, 1022)                                            \
  X(IDM_CIMMUTATO_TOPICADD, 1023)                                             \
  X(IDM_CIMMUTATO_TOPICDELETE, 1024)                                          \
  X(IDM_CIMMUTATO_TOPICSAVEEX, 10201)                                         \
  X(IDM_CIMMUTATO_TOPICSAVEEX_SELE, 10211)                                    \
  X(IDM_CIMMUTATO_TOPICLOADEX, 10231)                                         \
  X(IDM_CIMMUTATO_TOPICRESAVE, 10244)                                         \
  X(IDM_CIMMUTATO_TOPICDELETEEX, 10245)                                       \
  X(IDM_CIMMUTATO_COMPARE, 10202)                                             \
  X(IDM_CIMMUTATO_COMPARE_QIRO, 10203)                                        \
  X(IDM_CIMMUTATO_COMPARE01, 10204)                                           \
  X(IDM_CIMMUTATO_COMPARE02, 10205)                                           \
  X(IDM_CIMMUTATO_COMPARE03, 10206)                                           \
  X(IDM_CIMMUTATO_COMPARE04, 10207)                                           \
  X(IDM_CIMMUTATO_COMPARE05, 10208)                                           \
  X(IDM_CIMMUTATO_SEGILBEKUR, 10595)                                          \
  X(IDM_CIMMUTATO_AKTSELE, 1025)                                              \
  X(IDM_CIMMUTATO_FULLSELE, 1026)                                             \
  X(IDM_CIMMUTATO_KILLSELE, 1027)                                             \
  X(IDM_CIMMUTATO_SZOVEGCIM, 1028)                                            \
  X(IDM_CIMMUTATO_PREVIEW, 1029)                                              \
  X(IDM_CIMMUTATO_UJRA, 1500)                                                 \
  X(IDM_COUNTS, 1201)                                                         \
  X(IDM_KOZLONYINFO, 1046)                                                    \
  /* Law texts and their side windows. */                                     \
  X(IDM_SZOVEG_ALCIMEK, 1030)                                                 \
  X(IDM_SZOVEG_LABJEGYZETEK, 1031)                                            \
  X(IDM_SZOVEG_TARGYSZAVAK, 1032)                                             \
  X(IDM_SZOVEG_COMPARAL, 1033)                                                \
  X(IDM_SZOVEG_GRVIZ, 10333)                                                  \
  X(IDM_SZOVEG_AKTSELE, 1034)                                                 \
  X(IDM_SZOVEG_FULLSELE, 1035)                                                \
  X(IDM_SZOVEG_KILLSELE, 1036)                                                \
  X(IDM_SZOVEG_VALTOZAS, 1037)                                                \
  X(IDM_SZOVEG_VALTOZO, 10371)                                                \
  X(IDM_SZOVEG_MEGJEGYZES, 1038)                                              \
  X(IDM_SZOVEG_ALLMEGJEGYZES, 1039)                                           \
  X(IDM_SZOVEG_BOOKMARK, 1040)                                                \
  X(IDM_SZOVEG_LASTBOOKMARK, 1041)                                            \
  X(IDM_SZOVEG_ALLBOOKMARK, 1042)                                             \
  X(IDM_SZOVEG_CLIPBOARD, 1012)                                               \
  X(IDM_SZOVEG_TEXTNAME, 12011)                                               \
  X(IDM_IDOGEP_SZOVEGVALTOZAS, 1043)                                          \
  X(IDM_IDOGEP_SZOVEGINFORMACIO, 1044)                                        \
  X(IDM_IDOGEP_PARAINFORMACIO, 1045)                                          \
  X(IDM_IDOGEP_DATESELECT, 10299)                                             \
  X(IDM_EXTRAFUNC, 1017)                                                      \
  /* Databases, printing, export and leaving. */                              \
  X(IDM_DBASE_OPEN, 1013)                                                     \
  X(IDM_TAVORIN_NYOMTAT, 1000)                                                \
  X(IDM_TAVORIN_EXPORT, 1001)                                                 \
  X(IDM_TAVORIN_EXPORT2, 1002)                                                \
  X(IDM_EXPORT_HTML, 1003)                                                    \
  X(IDM_EXPORT_XML, 1004)                                                     \
  X(IDM_EXPORT_OTHER, 10031)                                                  \
  X(IDM_CENTER_OPENLINES, 1007)                                               \
  X(IDM_TAVORIN_EXIT, 1009)                                                   \
  /* Searches. */                                                             \
  X(IDM_KERES_OLDFULLTEXT, 1051)                                              \
  X(IDM_KERES_OLDFULLTEXT2, 10511)                                            \
  X(IDM_KERES_FULLTEXT, 1052)                                                 \
  X(IDM_KERES_KOZLONY, 1053)                                                  \
  X(IDM_KERES_PARA, 1054)                                                     \
  X(IDM_KERES_TARGYSZO, 1055)                                                 \
  X(IDM_KERES_SZOVEG, 1056)                                                   \
  X(IDM_KERES_KOVETKEZO, 1057)                                                \
  X(IDM_KERES_ELOZO, 1058)                                                    \
  X(IDM_KERES_KAPCSOLATOK, 1059)                                              \
  X(IDM_KERES_LINKBACK, 10591)                                                \
  X(IDM_KERES_LINKBACK_NEXT, 10592)                                           \
  X(IDM_KERES_HIVATKOZOTT, 10593)                                             \
  X(IDM_KERES_KAPCSOLATOKFULL, 10594)                                         \
  X(IDM_KERES_KAPCSOLATOKHATALYOS, 10596)                                     \
  X(IDM_KERES_ONLINE, 1202)                                                   \
  X(IDM_KERES_UGRAS, 1600)                                                    \
  X(IDM_KERES_UGRASDB, 1699)                                                  \
  X(IDM_CIMMUTATO_UGRAS, 1700)                                                \
  /* Options. */                                                              \
  X(IDM_OPCIO_FONT, 1060)                                                     \
  X(IDM_OPCIO_COLOR, 1061)                                                    \
  X(IDM_OPCIO_TOOLBAR, 1062)                                                  \
  X(IDM_OPCIO_RENDSZER, 1064)                                                 \
  X(IDM_OPCIO_SZOVEG, 1065)                                                   \
  X(IDM_OPCIO_PRINTER, 1066)                                                  \
  X(IDM_OPCIO_ONLINE, 1067)                                                   \
  X(IDM_OPCIO_SAVE, 1069)                                                     \
  X(IDM_OPCIO_NYOMTATAS_BEALLIT, 1210)                                        \
  X(IDM_OPCIO_NYOMTATAS_BEALLIT2, 10682)                                      \
  X(IDM_OPCIO_NYOMTATAS_OLDAL, 1211)                                          \
  X(IDM_OPCIO_NYOMTATAS_OLDAL2, 10681)                                        \
  X(IDM_OPCIO_UJINCLUDE, 10630)                                               \
  X(IDM_OPCIO_DONTVENY, 10631)                                                \
  X(IDM_OPCIO_APEH, 10632)                                                    \
  X(IDM_OPCIO_VERSENY, 10633)                                                 \
  X(IDM_OPCIO_BH, 10634)                                                      \
  X(IDM_OPCIO_SZK, 10635)                                                     \
  X(IDM_OPCIO_KOMM, 10636)                                                    \
  X(IDM_OPCIO_INDOKOL, 10637)                                                 \
  /* Windows. */                                                              \
  X(IDM_WINDOW_TILE, 1070)                                                    \
  X(IDM_WINDOW_CASCADE, 1071)                                                 \
  X(IDM_WINDOW_ARRANGE, 1072)                                                 \
  X(IDM_WINDOW_CLOSE, 1073)                                                   \
  X(IDM_WINDOW_NEXT, 1074)                                                    \
  X(IDM_WINDOW_PREV, 1075)                                                    \
  X(IDM_WINDOW_PULT, 1076)                                                    \
  X(IDM_WINDOW_CLOSEALL, 1077)                                                \
  X(IDM_WINDOW_MORE, 1078)                                                    \
  X(IDM_WINDOW_LIST, 1047)                                                    \
  /* Online update. */                                                        \
  X(IDM_ONLINE_PASSWORD, 1005)                                                \
  X(IDM_TAVORIN_TELEFONLE, 1008)                                              \
  X(IDM_TAVORIN_SZAMLA_RESZLETES, 1010)                                       \
  X(IDM_TAVORIN_SZAMLA_EGYENLEG, 1011)                                        \
  X(IDM_ONLINE_DBASELOAD, 1014)                                               \
  X(IDM_ONLINE_DBASELOAD_SELE, 1015)                                          \
  X(IDM_ONLINE_CIMMUTLOAD, 1016)                                              \
  X(IDM_ONLINE_UPDATE, 1204)                                                  \
  X(IDM_QIRO_CIMMUT, 10131)                                                   \
  X(IDM_QIRO_ALLDB, 10132)                                                    \
  X(IDM_QIRO_TEXT, 10133)                                                     \
  /* Help, information, favourites and the start page. */                     \
  X(IDM_SUGO_TARTALOM, 1080)                                                  \
  X(IDM_SUGO_809, 1081)                                                       \
  X(IDM_SUGO_ABLAK, 1090)                                                     \
  X(IDM_SUGO_TIPPEK, 1082)                                                    \
  X(IDM_SUGO_PROGRAM, 1083)                                                   \
  X(IDM_SUGO_ADATBAZIS, 1089)                                                 \
  X(IDM_STARTPAGE, 1111)                                                      \
  X(IDM_KEDVENC_HOZZAAD, 1200)                                                \
  X(IDM_HELPFILE, 1100)                                                       \
  X(IDM_HELPFILE2, 1101)                                                      \
  X(IDM_IDOGEP_NAPTAR, 1098)                                                  \
  X(IDM_WINDOWS_ONLY, 1102)                                                   \
  X(IDM_SZOTAR, 1105)                                                         \
  X(IDM_NOACTION_1018, 1018)                                                  \
  X(IDM_NOACTION_1093, 1093)                                                  \
  /* External documents and web pages. */                                     \
  X(IDM_PAGE_HOME, 1087)                                                      \
  X(IDM_PAGE_TIPS, 1095)                                                      \
  X(IDM_PAGE_KERDOIV, 1901)                                                   \
  X(IDM_PAGE_MEGRENDELES, 11013)                                              \
  X(IDM_PAGE_ADO, 1310)                                                       \
  X(IDM_PAGE_PARTNEREK1, 1311)                                                \
  X(IDM_PAGE_PARTNEREK2, 1312)                                                \
  X(IDM_PAGE_PARTNEREK3, 1313)                                                \
  X(IDM_PAGE_TERMEKEK1, 1314)                                                 \
  X(IDM_PAGE_TERMEKEK2, 1315)                                                 \
  X(IDM_PAGE_TERMEKEK3, 1316)                                                 \
  X(IDM_FILE_SZERZOK, 1109)                                                   \
  X(IDM_FILE_BEMUTATO, 1092)                                                  \
  X(IDM_FILE_TANANYAG, 10966)                                                 \
  X(IDM_WORD_QUIBTB, 1085)                                                    \
  X(IDM_WORD_TEMPLATE, 1086)                                                  \
  X(IDM_WORD_RESZVET, 1900)                                                   \
  X(IDM_WORD_KERDOIV, 1902)                                                   \
  X(IDM_WORD_MEGRENDELES, 11014)                                              \
  X(IDM_WORD_MEGRENDELO, 11009)                                               \
  X(IDM_PDF_HELLO, 1104)                                                      \
  X(IDM_PDF_HIRDETES, 1903)                                                   \
  X(IDM_PDF_MAGAZIN, 10968)                                                   \
  X(IDM_PDF_HIRLEVEL, 1118)                                                   \
  X(IDM_PDF_HIRLEVEL2, 1119)                                                  \
  X(IDM_HELP_1091, 1091)                                                      \
  X(IDM_HELP_1099, 1099)                                                      \
  X(IDM_HELP_UJDONSAG, 1096)                                                  \
  X(IDM_HELP_HIREK, 10967)                                                    \
  X(IDM_DEMO_TERMEK1, 1106)                                                   \
  X(IDM_DEMO_TERMEK2, 1107)                                                   \
  X(IDM_DEMO_TERMEK3, 1108)                                                   \
  X(IDM_DEMO_BEMUTATO1, 11001)                                                \
  X(IDM_DEMO_BEMUTATO2, 11002)                                                \
  X(IDM_DEMO_BEMUTATO3, 11003)                                                \
  X(IDM_DEMO_BEMUTATO4, 11004)                                                \
  X(IDM_DEMO_BEMUTATO5, 11005)                                                \
  X(IDM_DEMO_BEMUTATO6, 11006)                                                \
  X(IDM_DEMO_BEMUTATO7, 11007)                                                \
  X(IDM_DEMO_BEMUTATO8, 11008)                                                \
  X(IDM_RUN_ERTESITO, 1103)                                                   \
  /* Kept enabled for items of the menu file; accepted without action. */     \
  X(IDM_USER_FIRST, 20000)

// Built from the list by the preprocessor, so a command added to XT_COMMAND_IDS becomes an
// enumerator with no second edit. The compiler refuses a name that occurs twice, but accepts two
// names with one number; such a clash would show only where both are case labels of one switch.
// With int fixed as the underlying type, a CommandId can also hold a number that has no
// enumerator, such as a database item's id computed at run time.
enum CommandId : int {
// Handed to the list as its X, this turns each pair into one enumerator: X(IDM_COUNTS, 1201)
// becomes "IDM_COUNTS = 1201,". It is undefined again right after its single use, while
// XT_COMMAND_IDS stays defined, so that other code can expand the same list with a macro of its
// own.
#define XT_COMMAND_ID_ENUM(name, id) name = id,
  // The last entry leaves a comma before the closing brace, which C++ allows in an enum. The
  // headings inside the list have to stay block comments: its lines are joined by backslashes
  // before comments are removed, so a // comment there would swallow every entry after it.
  XT_COMMAND_IDS(XT_COMMAND_ID_ENUM)
#undef XT_COMMAND_ID_ENUM
};

// Ids of the options block without a command of their own: a menu file
// may still hold items with them, and such an item is accepted without
// action. One id between the online search and the online update, five
// before the print settings, and what the favourites' range (from
// KEDVENC_MENU_BASE on) leaves past its items.
enum {
  // The one gap between IDM_KERES_ONLINE (1202) and IDM_ONLINE_UPDATE (1204). A new command must
  // not take this number, or it would share it with the items accepted without action.
  IDM_SPARE_ONLINE = 1203,
  // First of a run whose two ends both belong to it: 1205, 1206, 1207, 1208 and 1209. A test for
  // the run therefore needs >= on this end and <= on the other. IDM_ONLINE_UPDATE (1204) is
  // directly below it and IDM_OPCIO_NYOMTATAS_BEALLIT (1210) directly above, so it can't grow
  // either way without taking in a real command.
  IDM_SPARE_OPTIONS_FIRST = 1205,
  IDM_SPARE_OPTIONS_LAST = 1209,
  // This end is inclusive too. The command list has nothing from 1212 to 1309 and goes on with
  // IDM_PAGE_ADO (1310), so the range meets no fixed command at its upper end; moving this limit
  // to 1310 or beyond would take in the page commands.
  IDM_KEDVENC_RANGE_LAST = 1299
};

// Ids given at run time. The database menus hold three items per database
// of catalogue index k: reopen its title index, and the jump dialog from
// the window menu and from the title-index menu. The first
// DBMENU_CLASSIC_COUNT databases keep the ids 1501 + k, 1601 + k and
// 1701 + k (below IDM_KERES_UGRAS, IDM_KERES_UGRASDB and 1800); every later
// one takes three ids in a row from DBMENU_MORE_FIRST, above the window
// list's (2000 + handle, handles end at 4799) and below the five-digit
// commands, so no two items share an id however full the catalogue is.
enum DbMenuFamily { DBMENU_REOPEN = 0, DBMENU_JUMP_WINDOW = 1, DBMENU_JUMP_TITLES = 2 };
// The numbers dbmenu_id and dbmenu_item share. Both functions work from these constants alone,
// which is what keeps them inverse to each other: change a value here, never in just one of the
// two. The ids use two layouts. The classic one has a block per family and counts databases within
// it; the later one has a block per database and counts families within it.
enum {
  // The largest count the fixed commands leave room for. The catalogue indexes 0 to 97 use 1601 to
  // 1698 in the window menu's block, and the next number, 1699, is IDM_KERES_UGRASDB. With a count
  // of 99, database 98 would get 1601 + 98 = 1699 and its menu item would carry that command's id.
  DBMENU_CLASSIC_COUNT = 98,
  // Index 0 starts one above IDM_CIMMUTATO_UJRA (1500), and index 97 ends the block at 1598, short
  // of IDM_KERES_UGRAS (1600).
  DBMENU_REOPEN_FIRST = 1501,
  // Fitted exactly between two commands: 1600 is IDM_KERES_UGRAS and 1699 is IDM_KERES_UGRASDB, so
  // the block from 1601 to 1698 has no spare number at either end.
  DBMENU_JUMP_WINDOW_FIRST = 1601,
  // Starts one above IDM_CIMMUTATO_UGRAS (1700) and ends at 1798.
  DBMENU_JUMP_TITLES_FIRST = 1701,
  // The window list can reach 2000 + 4799 = 6799, so this start leaves 200 numbers free below it.
  // Database 98 takes 7000 to 7002, database 99 takes 7003 to 7005, and so on. If window handles
  // were ever allowed to go higher, this start would have to be checked again, as the assertion
  // below tests only the upper end.
  DBMENU_MORE_FIRST = 7000,
  // A count, not a last index: the highest database index with an id is 254. It leaves 255 - 98 =
  // 157 databases for the second layout, which use 3 * 157 = 471 ids, 7000 to 7470. Nothing here
  // compares it with the catalogue's own constant, so the two have to be changed together.
  DBMENU_CAPACITY = 255  // the catalogue's hard limit (XL_DBASEMAX_HARD)
};
// The sum is the first id past the database items, now 7000 + 471 = 7471. Raising the capacity
// stops the build once the items would come too close to the commands from 10000 on; the highest
// capacity that still passes is 1097, which gives 9997.
static_assert(DBMENU_MORE_FIRST + 3 * (DBMENU_CAPACITY - DBMENU_CLASSIC_COUNT) < 10000,
              "the database items must stay below the five-digit commands");

// The id of database k's item of `family`; -1 for k outside the catalogue.
constexpr int dbmenu_id(DbMenuFamily family, int k) {
  // The range is tested first, so neither formula sees a k it has no id for, and a caller has to
  // check for -1 before using the result as a menu id. Index 97 of DBMENU_JUMP_TITLES gives 1701 +
  // 97 = 1798. Index 100 of DBMENU_JUMP_WINDOW gives 7000 + 3 * 2 + 1 = 7007. The second formula
  // adds the family itself as the offset, so the enum's values must remain 0, 1 and 2.
  return k < 0 || k >= DBMENU_CAPACITY ? -1
         : k < DBMENU_CLASSIC_COUNT
             ? (family == DBMENU_REOPEN         ? DBMENU_REOPEN_FIRST
                : family == DBMENU_JUMP_WINDOW ? DBMENU_JUMP_WINDOW_FIRST
                                                : DBMENU_JUMP_TITLES_FIRST) +
                   k
             : DBMENU_MORE_FIRST + 3 * (k - DBMENU_CLASSIC_COUNT) + family;
}

// The database item an id stands for: true with *family and *k set, false
// for any other id.
inline bool dbmenu_item(int id, DbMenuFamily* family, int* k) {
  // Indexed by DbMenuFamily, as the loop casts the position straight to the family. The order has
  // to follow the enum's values; swapping two entries would make a click on one kind of item run
  // another.
  const int firsts[3] = {DBMENU_REOPEN_FIRST, DBMENU_JUMP_WINDOW_FIRST, DBMENU_JUMP_TITLES_FIRST};
  // Each block is tested as a half-open interval, and the blocks don't overlap, so at most one can
  // match. Id 1650 matches the second block and gives family 1 and k = 49. The commands in between
  // match none: 1600 is below the second block, and 1699 is already its excluded end.
  for (int f = 0; f < 3; f++)
    if (id >= firsts[f] && id < firsts[f] + DBMENU_CLASSIC_COUNT) {
      *family = (DbMenuFamily)f;
      *k = id - firsts[f];
      // Both outputs are written without a null test, so the caller must pass two valid pointers.
      // They are set only on the ways that return true; after false they still hold whatever the
      // caller had in them.
      return true;
    }
  // The offset into the second layout, where the ids run database by database. It is negative for
  // an id below 7000 that no classic block claimed, such as a fixed command or a window list item.
  int more = id - DBMENU_MORE_FIRST;
  // Both bounds are needed before the division. A negative offset would give a negative or wrong
  // remainder, and one of 471 or more would give an index past the capacity. The last offset let
  // through, 470, gives family 2 and k = 98 + 156 = 254. Going back from the id 7007, the offset 7
  // gives family 7 % 3 = 1 and k = 98 + 7 / 3 = 100, the pair dbmenu_id made it from.
  if (more < 0 || more >= 3 * (DBMENU_CAPACITY - DBMENU_CLASSIC_COUNT)) return false;
  *family = (DbMenuFamily)(more % 3);
  *k = DBMENU_CLASSIC_COUNT + more / 3;
  // True says only that the number belongs to a database item. Whether the catalogue now holds a
  // database of index k is not tested here, so a caller has to compare k with the catalogue before
  // using it.
  return true;
}

#endif
