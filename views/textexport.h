// Document views: plain-text export of the list windows (title index,
// subtitles, keywords, footnote list) into the export file "tavorin.exp" of
// the temporary directory, and its removal at start-up. The law-text kinds
// write their own paragraphs; the window family's M_clipboard asks the
// append question and hands over here. Relies on the engine's list
// accessors, the platform file layer and the toolkit's code-page conversion.
#ifndef XT_VIEWS_TEXTEXPORT_H
#define XT_VIEWS_TEXTEXPORT_H

struct tagListWinData;

// Removes the export file, whether or not it exists. Called once at start-up.
void InitClipboard();

// Writes the rows of list window w (kinds 0-3) to the export file, appending
// (append 1) or starting it anew (0). scope 1 all rows, 2 only the marked
// titles (other kinds write every row). A file that cannot be opened, a row
// that cannot be fetched or a short write ends the export quietly; what was
// written stays. Returns the number of rows written, -1 when not opened.
int textexport_list(tagListWinData* w, int scope, int append);

// One row of each list kind (its object chooses one) into line at *n,
// without its line end: 1 written, 0 left out (an unmarked title under
// scope 2), -1 when the row cannot be fetched. line holds the longest row.
int textexport_title_row(tagListWinData* w, int row, int scope, char* line, int* n);
int textexport_subtitle_row(tagListWinData* w, int row, char* line, int* n);
int textexport_keyword_row(tagListWinData* w, int row, char* line, int* n);
int textexport_footnote_row(tagListWinData* w, int row, char* line, int* n);

// Tells the user in the status line which file an export wrote (ok) or
// failed to write.
void textexport_announce(const char* path, bool ok);

#endif
