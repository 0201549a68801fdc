// Search and topics: in-text word matching: word groups compiled into pattern
// records (search words and topic groups of a list), the quick test of a
// pattern's first word at a title level, and the matcher that finds a group
// in a paragraph, title line, centre line or footnote and reports the
// matched stretch for hit colouring and find next/previous. Relies on the
// engine state, catalogue, switches and code pages, the topic record and the
// shared wildcard matcher.
#ifndef XT_SEARCH_XL_HITMATCH_H
#define XT_SEARCH_XL_HITMATCH_H

#include <wchar.h>

#include "search/xl_topicrec.h"

// Length of one search word of a list (81 wide characters and the end);
// the same as the engine state's XL_SEARCHWORDLEN, kept here so that this
// header does not pull the whole engine state into its users.
enum { XL_HITWORDLEN = 82 };

// Pattern record: quick word (upper case; " " when there is none), word group
// (CWI-2), title level (0 main title, 1 subtitle, 2 text), mode, distance,
// option.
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
extern long rfinddb;            // text words the scanner passed

// Builds the pattern record of a word group (cut to 80 bytes). 0.
int xl_rfind_compile(const char* words, rfindstru* pat, int level, int mode, int distance,
                     int option);
// 1 when the pattern matches text (loc1, loc2 set), else 0.
int xl_rfind_step(char* text, rfindstru* pat);
// 1 when the quick word occurs in text at a level the pattern allows.
int xl_find_strstr(int list, const char* text, rfindstru* pat);
// The quick word of a word group into out (81 bytes); its length.
int xl_turboword(const char* words, char* out);

// Compiles the pattern tables from search words and a topic (either null).
// The number of patterns.
int xl_list_word(wchar_t (*words)[XL_HITWORDLEN], beallitstru* topic);

// Store or clear the list's search words and recompile; -1 for a bad slot.
// Clearing also empties the topic's full-text, subtitle and main-title groups.
int xl_find_setword(int list, wchar_t (*words)[XL_HITWORDLEN]);
int xl_find_clearword(int list);
// Store (a copy, recompiling) or copy out the list's topic; -1 for a bad
// slot or no memory. Without a stored topic, gettopic gives a cleared one.
int xl_find_settopic(int list, const beallitstru* topic);
int xl_find_gettopic(int list, beallitstru* out);
// Sum of the topic's full-text, subtitle and main-title group counts; the
// number of non-empty search words. -1 for a bad slot.
int xl_find_istopic(int list);
int xl_find_issearchword(int list);

// Foldings in place: both cases to one byte; collation places; upper case of
// one character.
char* mabcreg(char* text);
char* mabcidx(char* text);
int xl_rfind_uprmabc(int c);

#endif
