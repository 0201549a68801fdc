// Search and topics: the dictionaries of a database (subject keywords, main
// titles, subtitles, full text) behind one facade over the word-index
// generations: open, count, word k as a list row, first word of a beginning,
// word k with its occurrence count. One dictionary is open at a time.
// Relies on the catalogue, file names, code pages, the dispatcher's record
// size and the third/fourth-generation dictionary stepping.
#ifndef XT_SEARCH_XL_SZOTAR_H
#define XT_SEARCH_XL_SZOTAR_H

#include <wchar.h>

// Word k as the caller receives it.
struct xl_szotarstru {
  char text[256];       // engine ANSI (empty for the newest full-text index)
  wchar_t wtext[256];   // wide text
  long count;           // occurrences, -1 when the engine gives none
};

// Opens the dictionary of file stem `stem` of catalogue entry dbase. 0, or
// -1 when a record dictionary (types up to 40) cannot be opened (nothing
// stays open); for the word indexes 0 with the count the engine reports.
int xl_szotar_open(int dbase, char* stem);
int xl_szotartszo_open(int dbase);
int xl_szotarfocim_open(int dbase);
int xl_szotaralcim_open(int dbase);
int xl_szotarteljes_open(int dbase);
long xl_szotar_count();   // -1 when none is open
int xl_szotar_close();    // 0
// Word k formatted for a row of `width` columns into buf (width + 1 bytes
// at least, 256 at most used); returns buf ("" when k cannot be read).
char* xl_szotar_str(long k, char* buf, int width);
// Number of the first word beginning with `beginning`; dflt for an empty
// beginning; -1 when none.
long xl_szotar_search(char* beginning, long dflt);
// Word k into rec; 0, or -1.
int xl_szotar_data(long k, xl_szotarstru* rec);

#endif
