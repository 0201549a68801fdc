// Document engine: stand-ins (weak definitions) for what the display
// attributes and the self-test call but whose modules are not in the tree
// yet: the pattern tables and matcher of the in-text word matching, the
// plain title text and the document opener of a title list, and the centre
// list operations. Each carries the real name with the least behaviour the
// callers need now; the real module's strong definition overrides it, and
// the stand-in is then deleted from here. Relies on the engine state, the
// openers, the record readers and the bit vectors.
#ifndef XT_ENGINE_XL_SEARCH_STANDINS3_H
#define XT_ENGINE_XL_SEARCH_STANDINS3_H

// ---- In-text word matching ----
// Pattern record: quick word (upper case), word group (CWI-2), title level
// (0 main title, 1 subtitle, 2 text), mode, distance, option.
struct rfindstru {
  char quick[81];
  char pattern[81];
  int level;
  unsigned char mode;
  unsigned char distance;
  unsigned char option;
};
extern rfindstru kerexpbuf[3];  // search-word patterns of the list compiled last
extern int keresszam;
extern rfindstru idxexpbuf[6];  // topic patterns
extern int indexszam;
extern char* loc1;              // match stretch of the last successful step
extern char* loc2;

// Builds the pattern record of a word group. 0.
int xl_rfind_compile(const char* words, rfindstru* pat, int level, int mode, int distance,
                     int option);
// 1 when the pattern matches text (loc1, loc2 set), else 0. Stand-in: the
// word group as one literal text, letters compared without case.
int xl_rfind_step(char* text, rfindstru* pat);
// 1 when the quick word occurs in text. Stand-in: levels are not examined.
int xl_find_strstr(int list, const char* text, rfindstru* pat);

// ---- Title lists ----
// The title after the file name of the line-th visible title ("%*[^#] #
// %*s %[^\r\n]"), a blank appended below database type 10, its first "| "
// replaced by CR LF; in line_puff. "" when unreadable.
char* xl_cimmut_str(int list, long line);
// Opens the document of visible line `line` of a title list as a new text
// list for the days given. The slot, -2 when no slot is free, -1 on failure.
int xl_text_opencimmut(int list, long line, unsigned from, unsigned to);

// ---- Centre lists (stand-ins fail: no centre list can be opened yet) ----
int xl_center_type(int list, long row, int* expanded);        // -1
int xl_center_bontogat(int list, long row);                    // -1
int xl_center_openline(int list, long row, long* chain);       // -2
int xl_center_filename(int list, long row, int* dbase, char* name, int size);  // -1
int xl_center_opencenter(int depth, const char* name);         // -1
int xl_center_open(int dbase, int depth);                      // -1

#endif
