// Dialogs: the row providers of the owner-drawn lists, the database rows
// the database lists show, and the column stops each list kind uses.
// A provider answers the column texts (CWI-2) of row n from static buffers
// that the next call overwrites; a leading tab indents by 20 pixels. Rows
// the engine cannot deliver give empty columns. Relies on the catalogue,
// the search side's lists and dictionaries, the function registry, the
// translation table and the bookmark table.
#ifndef XT_DIALOGS_ROWPROV_H
#define XT_DIALOGS_ROWPROV_H

enum { DTLIST_MAX = 255 };

// Database rows of every list of databases: catalogue indexes, or group
// heading codes (-1 product, -2 supplements, -3 Verdanis, -4 own
// databases), ended by -1.
extern int dtlist[DTLIST_MAX];
extern int dtlist_count;
// Rebuilds dtlist from the engine's database strings (opened and closed
// here); answers the row count (0 when the strings cannot be built).
int create_dbase_list();

// Column stops (dialog units, ended by -1) of the list kinds.
extern int dbaseopensepa[];       // database lists
extern int topicloadsepa[];       // saved topics
extern int szotarsepa[];          // dictionary words with their counts
extern int jogtersepa[];          // issuers and areas: one column
extern int tszosepa[];            // keywords: one column
extern int kozlonysepa[];         // gazette issues: one column
extern int keresfulltextsepa[];   // full-text conditions: one column
extern int bookmarksepa[];        // bookmarks: three columns

// Database list: row n of dtlist; a heading (name only) or a database
// (name, indented after a heading other than Verdanis, and its date).
char** dbaseopenfgv(long n);
// The text of dtlist row n as dbaseopenfgv shows its first column.
const char* dbaseopen_rowtext(long n);
// Saved topic n of the open topic list: name and description.
char** topicloadfgv(long n);
// Word n of the open dictionary and its number of occurrences.
char** szotarfgv(long n);
// Gazette issue n of the open issue list.
char** kozlonyfgv(long n);
// Entry n of the open dictionary (areas of law, subject keywords).
char** jogterfgv(long n);
// Issuer n of the open issuer list (its display line).
char** kibocsatofgv(long n);
// Keyword n of the open keyword list.
char** tszofgv(long n);

#endif
