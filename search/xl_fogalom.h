// Search side: the targets of a multi-target link as a small list family.
// The list is not a file: open takes the (n+1)-th "@h" target list of a
// paragraph, keeps the entries that count (as the link counters decide,
// with the few differences of this family) and indexes them; str and data
// read entry i from that copy. One target list is open at a time. Relies on
// the engine state, the catalogue, the markup reader and the online
// update's field removers.
#ifndef XT_SEARCH_XL_FOGALOM_H
#define XT_SEARCH_XL_FOGALOM_H

enum {
  XL_FOGALOMBUF = 64001,   // room of the target list taken from a paragraph
};

struct fogalomstru {
  char caption[254];       // title without markup ("" for pictures, identifiers)
  char target[511];        // target document file name, or the picture
  unsigned day;            // day field
  unsigned long paraid;    // target paragraph identifier
  int picture;             // 1: a vector picture (".WM" in the title)
  int isid;                // 1: an identifier ("ID_" title)
  char id[4097];           // identifier text
};

// Opens the target list of the (n+1)-th "@h" field of paragraph para of a
// text list. *choice starts at 1 and *kind at 0 and are changed as the
// entries decide (either may be null). The number of targets; -1 while a
// target list is open (the count then reads 0) or for a slot that holds
// no text.
int xl_fogalom_open(int list, long para, int n, int* choice, int* kind);
int xl_fogalom_count();
// A blank and the title of entry i (at most size-1 characters); "" when i
// is outside the list or the entry does not parse. Returns out.
char* xl_fogalom_str(int i, char* out, int size);
// Entry i as a record. 0, or -1 when i is outside the list or the entry
// does not parse.
int xl_fogalom_data(int i, fogalomstru* rec);
int xl_fogalom_close();  // 0

#endif
