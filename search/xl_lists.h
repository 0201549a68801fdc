// Search side: line-indexed list files and the small list families the
// dialogs fill their lists from (areas of law and issuers, tips,
// abbreviations, time states, publications and gazette issues, printers,
// search-field titles), the installed-database list and the comment list.
// Each family keeps one open file and a line index of at most XL_LISTMAX
// entries; one list of a family is open at a time; str and data read the
// line again from the file. Relies on the engine state, the catalogue, the
// file names, the file-name parser, the comment records and the platform
// layer.
#ifndef XT_SEARCH_XL_LISTS_H
#define XT_SEARCH_XL_LISTS_H

#include "engine/xl_lookup.h"
#include "engine/xl_records.h"

struct IO_FILE;

enum {
  XL_LISTMAX = 6000,      // entries of a line index
  XL_LISTLINE = 255,      // line length read unless a family says otherwise
  XL_DBASESTRMAX = 258,   // entries of the installed-database list
};

// ---- Line index ----
// Indexes the file from its current position: one entry per line not
// beginning with '#' or CR, at most XL_LISTMAX (offsets must hold that
// many). The number of entries, or -1 when the buffer cannot be allocated
// or the position cannot be read.
int xl_normal_indexeles(IO_FILE* file, int* offsets, int linesize);
// Reads entry n (the caller checks n against the count) into buf, at most
// size-1 characters. 0, or -1 with buf empty.
int xl_fgetsmunka(IO_FILE* file, int* offsets, int n, char* buf, int size);

// ---- Installed-database list ----
// Builds the list of selectable databases with origin headings (codes -1
// to -4, the catalogue index otherwise). Entry count, or -1 without memory.
int xl_dbasestr_open();
// Entry k's text (at most size-1 characters, terminated) and code; outside
// the list text is "" and code untouched. Returns text.
char* xl_dbasestr_str(int k, char* text, int size, int* code);
int xl_dbasestr_close();  // 0

// ---- Comment list ----
struct commentliststru {
  commentstru idx;                     // database number, file name, paragraph id
  char text[XL_COMMDATSIZE + 1];       // the comment, terminated
};
// Number of records of the comment index, or -1 when it cannot be read.
int xl_comment_open();
// Comment k into rec. 0, or -1 when k is not below the count or a file
// cannot be read.
int xl_comment_data(int k, commentliststru* rec);
int xl_comment_close();  // 0

// ---- Areas of law (also the issuers) ----
struct jogterstru {
  char name[256];
  char ext[14];   // issuer extension
  char kind;      // first letter of the kind word
  int index;      // entry index
};
int xl_jogter_openfgv(int dbase);  // count, or -1 (closed)
int xl_jogter_open(int list);
int xl_jogterek_open(int list);
int xl_jogter_count();
// Display text: the name after four blanks for a sub-area, one otherwise.
char* xl_jogter_str(int i, char* out, int size);
int xl_jogter_data(int i, jogterstru* rec);  // 0, or -1 (no such line, does not parse)
int xl_jogter_close();
int xl_jogter_isopen();  // 1 while a list of the family is open

// ---- Tips ----
int xl_tipp_open(int ignored, char* name);
int xl_tipp_count();
char* xl_tipp_str(int i, char* out, int size);
int xl_tipp_close();

// ---- Abbreviations ----
struct rovidstru {
  char text[256];
  char fname[511];   // document file name
  int year;
  long number;
  char ext[XL_EXTLEN];
  int kind;          // kind letter, 0 none
  int order;         // issuer row, -1 none
};
int xl_rovid_open(int list, int which);  // a missing file gives 0 entries
int xl_rovid_count();
char* xl_rovid_str(int i, char* out, int size);
int xl_rovid_data(int i, rovidstru* rec);
int xl_rovid_close();

// ---- Time states of a text ----
struct idostru {
  char label[256];
  char first[256];    // the label's part before '-'
  char second[256];   // its part after " - "
  unsigned from;      // 0xFFF2 when unread
  unsigned to;
};
int xl_time_open(int textlist);
int xl_time_count();
char* xl_time_str(int i, char* out, int size);
int xl_time_data(int i, idostru* rec);
int xl_time_close();

// ---- Publications ----
struct kiadvanystru {
  char name[256];
  int pubno;
  int dbno;
};
int xl_kiadvany_open(int list);  // -1: the common file of the program directory
int xl_kiadvany_count();
char* xl_kiadvany_str(int i, char* out, int size);
int xl_kiadvany_data(int i, kiadvanystru* rec);
int xl_kiadvany_close();

// ---- Gazette issues of a publication (newest first) ----
struct kiadvanyszamstru {
  char display[256];
  char label[256];
  int year;
  char date[256];
};
int xl_kiadvanyszam_open(int list, int pub);
int xl_kiadvanyszam_count();
char* xl_kiadvanyszam_str(int i, char* out, int size);
int xl_kiadvanyszam_data(int i, kiadvanyszamstru* rec);
int xl_kiadvanyszam_close();
// One entry per run of equal years.
int xl_kiadvanyevszam_indexeles(IO_FILE* file, int* offsets, int linesize);
int xl_kiadvanyevszam_open(int list, int pub);
int xl_kiadvanyevszam_count();
char* xl_kiadvanyevszam_str(int i, char* out, int size);
int xl_kiadvanyevszam_data(int i, kiadvanyszamstru* rec);  // display, year
int xl_kiadvanyevszam_close();
// Only the issues of one year.
int xl_kiadvanysorszam_indexeles(IO_FILE* file, int* offsets, int linesize, int year);
int xl_kiadvanysorszam_open(int list, int pub, int year);
int xl_kiadvanysorszam_count();
char* xl_kiadvanysorszam_str(int i, char* out, int size);
int xl_kiadvanysorszam_data(int i, kiadvanyszamstru* rec);
int xl_kiadvanysorszam_close();

// ---- Printers ----
struct printerstru {
  char value[256];
  char word[4097];
};
int xl_printer_open();
int xl_printer_count();
char* xl_printer_str(int i, char* out, int size);
int xl_printer_data(int i, printerstru* rec);
int xl_printer_close();

// ---- Search-field titles ----
// Sets the built-in titles, then reads the database's search-text file when
// it exists. 0, or -1 when it exists but cannot be opened.
int xl_kerestxt_open(int list);
int xl_kerestxt_close();
char* xl_kerestxt_evszamtitle();
char* xl_kerestxt_kibotitle();
char* xl_kerestxt_tszotitle();
char* xl_kerestxt_focimtitle();
char* xl_kerestxt_alcimtitle();
char* xl_kerestxt_teljestitle();

#endif
