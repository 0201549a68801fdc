// Time-state dates and legal-area lookup of the document engine and the
// online update's database writer: the distinct boundary days of a text's time states, their order,
// the label line of each interval, and the legal-area codes of a database.
// The document engine calls the date helpers when it builds a text's
// time-state list. Relies on the engine's day numbers (engine/dbtext/xl_dates.h).
#pragma once

// Room a caller gives xl_makedbase_kiveszdate: the longest line is far shorter.
enum { XL_KIVESZDATE_LEN = 96 };

// Add a time state's from-day and to-day to the list of distinct days
// (each only when not yet present). Adds nothing when from == to (unless it
// is 0xFFF4), for 0xFFF0 to 0xFFF1, or when either day is 0xFFF2. Returns -1
// (list unchanged past capacity) when the list would outgrow capacity, else 0.
int xl_makedbase_elteszdate(unsigned short* list, int* count, int capacity,
                            unsigned from, unsigned to);

// Sort the days in place in the order of xl_makedbase_cmpint; returns 0.
int xl_makedbase_keverdate(unsigned short* list, int count);

// qsort order of two unsigned short days: 0xFFF4 first, then 0xFFF0, then by
// value with the EU-membership marker 56,613 counted as 21,670.5.
int xl_makedbase_cmpint(const void* a, const void* b);

// Write one time-state line " <from hex> <to hex> <label>\r\n" into out
// (which holds XL_KIVESZDATE_LEN bytes). Labels follow the database (type
// 128 and above or database 16 use the EU-membership words) and the
// language (1 Hungarian, 2 English, 3 German, other 1). Returns 0.
int xl_makedbase_kiveszdate(int dbtype, int dbno, unsigned from, unsigned to,
                            char* out, unsigned gazetteday, int language);

// Load the legal-area codes (at most 1,024) from a list file. Returns 0,
// -17 no memory, -21 cannot open, -11 a line without a blank (list released).
int xl_makedbase_init_jogter(const char* path);

// Release the legal-area list; the path is not used. Returns 0.
int xl_makedbase_close_jogter(const char* path);

// Legal-area index of a text file name: position from 0 in the list, or the
// number of codes + 1 when its code is not listed (1 for an empty list).
int xl_makedbase_filename_to_no(const char* filename);

// The same lookup, -1 when the code is not listed.
int xl_makedbase_search_jogter(const char* filename);
