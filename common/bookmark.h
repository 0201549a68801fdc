// Common module: the bookmark table. Paragraphs of open law texts the user marked,
// kept in memory for the run of the program only (never written to a file),
// in the order they were added. An entry names a law-text window by its
// handle, so it is valid only while that window exists: the application
// removes a window's entries whenever its text is closed or reloaded.
// Relies on nothing.
#ifndef XT_COMMON_BOOKMARK_H
#define XT_COMMON_BOOKMARK_H

enum { BOOKMARK_MAX = 32 };

struct tagBookMark {
  int handle;  // law-text window handle
  long para;   // paragraph number within the text
};

// Entries 0 to countbookmark - 1 are in use, without holes.
extern tagBookMark BookMarkTable[BOOKMARK_MAX];
extern int countbookmark;

// Appends (handle, para): 0, or 1 when the table is full (then unchanged).
int addbookmark(int handle, long para);
// Removes every entry equal to (handle, para); 0.
int delbookmark(int handle, long para);
// Removes every entry of the window; 0.
int delbookmarkhandle(int handle);
// Removes entry `index`; an index that names no entry changes nothing; 0.
int delbookmarkpos(int index);
// Entry `index` into the outputs: 0, or 1 (outputs untouched) when the index
// names no entry.
int getbookmark(int index, int* handle, long* para);
int getbookmarkcount();
// 1 when (handle, para) is in the table, else 0.
int isbookmark(int handle, long para);
// Empties the table (start-up).
void initbookmark();

#endif
