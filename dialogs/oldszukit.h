// Dialogs: the older full-text search dialog (OLD_SZUKITDLG, dialog 1099)
// for one database. Every section of the search topic is shown twice: as a
// multi-line field or a list with marks, and as one line in a combo box with
// ";" between the entries; the two are kept in step. On a search button the
// dialog clears the topic of retstru_dlg_keres_fulltext and fills it again
// from the fields; the full-text search handler then runs it. Relies on the
// full-text dialog's record and headings, the issuer list, the subject-
// keyword dictionary, the settings store and the dialog controls.
#ifndef XT_DIALOGS_OLDSZUKIT_H
#define XT_DIALOGS_OLDSZUKIT_H

#include <string>
#include <vector>

#include "dialogs/fulltext_results.h"

enum { DLG_OLDSZUKIT = 1099, OLDSZUKIT_CHOICES = 8, OLDSZUKIT_HISTORY = 12 };

long fgv_keres_oldfulltext(unsigned msg, unsigned wParam, unsigned long lParam);

// The older full-text search command: for an active title index or centre
// list, opens the database's subject-keyword dictionary and the issuer list,
// runs the dialog with its two lists and, on 1, the full-text search; both
// lists are closed again. 1 (also when nothing could be opened).
int oldszukit_command();
// The row counts of lists 413 (issuers) and 414 (keywords) that the opener
// set up; the dialog reads their rows through the same providers.
void oldszukit_set_rows(int issuers, int keywords);

// Distance choice (0..7 of lists 420/421) to a word's match type; *dist
// gets the distance (1..5 for type 2, else 0). Choices outside give type 3.
int oldszukit_choice_type(int choice, int* dist);
// The choice that shows a match type and distance (type 3 and unknown: 0).
int oldszukit_type_choice(int type, int dist);
// The text of choice k (CWI-2, untranslated).
std::string oldszukit_choice_text(int k);

// One word group (FT_FOCIM, FT_ALCIM, FT_TELJES) of `topic` from the lines
// of a multi-line field (CR LF or LF between them): blank lines dropped, at
// most 16 entries, each of the choice's type and distance. The count.
int oldszukit_store_words(beallitstru* topic, int group, const wchar_t* lines, int choice);
// The year ranges of `topic` from a field, one range per line: blanks and
// blank lines dropped, the first number and, after non-digits, the second;
// one number is both ends; swapped when the second is smaller; at most 16.
// The count.
int oldszukit_store_years(beallitstru* topic, const char* lines);
// The lines of a field on one line: each CR LF (or LF) becomes ";".
std::string oldszukit_join(const std::string& lines);
// And back: each ";" becomes CR LF.
std::string oldszukit_split(const std::string& line);

// The next row after `current` (wrapping, the current row last) whose first
// non-blank character, lower-cased the Hungarian way, is `typed` lower-cased;
// -1 when none. `text(row)` gives a row's text (CWI-2).
int oldszukit_jump(int typed, int current, int rows, const char* (*text)(long row));

// The word history after a search: `texts` are the one-line word texts of
// combos 401, 402 and 400; `lists[k]` the history entries each combo lists
// (its first twelve count). New texts come first (from "szo01" on), then the
// entries of combo 400's list; at most twelve values, for "szo01" onwards.
std::vector<std::string> oldszukit_history(const std::string texts[3],
                                           const std::vector<std::string> lists[3]);

#endif
