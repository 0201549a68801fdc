// Markup utilities of the document engine and the online update: removing "@...~" fields in place
// (narrow and wide), single-character wildcard search and replace, the
// alignment readers of paragraphs and table cells, and the markup optimiser
// with its batch driver. The document engine calls the field removers.
// Relies on nothing else of the system.
#pragma once
#include <stddef.h>
#include <wchar.h>

// Remove, in place, every field beginning with prefix together with its
// nested fields up to the matching "~"; a line feed (removed with it) or the
// end of the text ends an unclosed field. A null or empty prefix does nothing.
void xl_makedbase_killbori(char* text, const char* prefix);

// Remove every field with its nested contents, in place; a "~" outside any
// field stays. The wide form works on wchar_t text.
void xl_makedbase_killboriall(char* text);
void xl_makedbase_wkillboriall(wchar_t* text);
// The same for the engine's wide texts held as 32-bit ints (code points).
void xl_makedbase_wkillboriall(int* text);

// First place where pattern matches ("?" matches any one character and
// captures it; at most 8 captures). The captured characters are written,
// terminated, into captured (9 bytes) when it is not null. Null when none.
char* xl_makedbase_reg_search(char* text, const char* pattern, char* captured);

// Replace every match of pattern, round after round, by replacement ("#0".."#7"
// stand for the captures). The text lives in a buffer of size bytes; a round
// whose result would not fit stops the replacing. 1 when anything changed.
int xl_makedbase_reg_replace(char* text, const char* pattern,
                             const char* replacement, size_t size);

// Alignment readers; -1 when none.
int xl_makedbase_kiveszparaigazit(const char* text);
int xl_makedbase_kiveszcelladefigazit(const char* text);
int xl_makedbase_kiveszcellaigazit(const char* cell);

// Copy the next cell of text (up to the next "@L", "@m" or "@v" that is not
// its first character) into cell, which must hold strlen(text)+1 bytes.
// Returns where the following cell starts, or null when this was the last.
char* xl_makedbase_kiveszcella(char* text, char* cell);

// Position of the next "~" from pos, or -1 when there is none.
int xl_makedbase_kihagybori(const char* text, int pos);

// Append s at out[pos] (terminated); returns the new position. The caller
// gives the room.
int xl_makedbase_elteszbori(char* out, int pos, const char* s);

// 0 when the text holds as many "@" as "~", else -1.
int xl_makedbase_checkbori(const char* text);

// Rewrite a paragraph text in place into its normalised, shorter form. The
// text's buffer must hold the limit: 64,000 bytes (256,000 for the konv form).
// 0 on success; -1 (text emptied) when a work buffer cannot be had, a cell
// code lacks its numbers or the text outgrows the limit.
int OLD_xl_makedbase_optimizebori(char* text);
int xl_makedbase_optimizebori(char* text);
int xl_makedbase_optimizeborikonv(char* text);

// Optimise every text file named in a list file from srcdir into dstdir;
// progress(0, running count, name) is called per file. 0, or -1 at the first
// failure.
int xl_makedbase_optimizecreate(const char* list, const char* srcdir,
                                const char* dstdir,
                                int (*progress)(long, long, char*));

// Strips the markup fields of a text in place: a field runs from "@" to its
// matching "~" (fields nest); an "@L" or "@m" field leaves a tab. Returns
// text.
char* KillQQC(char* text);
