// Search and topics: the saved-topic list of a database. The builder
// collects the saved selections of the title index (the system side from the
// title-index directory, the user side from the write directory) into a text
// file of lines "file@title@date"; the list family reads that file for the
// dialogs (one list open at a time), and a topic's files can be removed.
// Relies on the engine state, the catalogue and file names, the directory
// listing, the comparators of the document accessors and the line index of
// the list files.
#ifndef XT_SEARCH_XL_TOPICLIST_H
#define XT_SEARCH_XL_TOPICLIST_H

enum {
  XL_TOPICLINES = 999,      // lines of one side
  XL_TOPICLINELEN = 4156,   // room of one line
};

// Writes the saved-topic list of the list's database to outfile (replaced
// atomically): kind 1 the user side only, 2 the system side only, other
// kinds both. Each side is sorted and written from its last line to its
// first, at most 999 lines. Returns the number of saved-selection files
// accepted from the directory listings (also those beyond 999; lines of the
// system selection list do not count), or -1 (bad list, memory, output).
int xl_topic_csinal(int list, const char* outfile, int kind);

// One entry of the saved-topic list.
struct topicstru {
  char display[256];   // title cut and padded to 40 columns, then the date
  char title[256];     // trailing blanks removed
  char date[256];      // trailing blanks removed
  char file[4097];     // saved-selection (or user) file
};

// Builds the list for the list's database (kind as for xl_topic_csinal) in
// a temporary file of the write directory and opens it. The number of
// entries, or -1 (also while a list is open).
int xl_topic_open(int list, int kind);
int xl_topic_count();   // 0 when none is open
// " " + display line of entry i into out (size bytes); "" outside the list.
char* xl_topic_str(int i, char* out, int size);
// Entry i into rec. 0, or -1 (no such entry, line without two "@").
int xl_topic_data(int i, topicstru* rec);
// Closes the list and removes its temporary file. 0.
int xl_topic_close();
// Removes a topic's saved-selection file and user file: file with the first
// letter of its extension set to 's' and to 'z'. 0, or -1 when neither was
// removed or the name has no extension.
int xl_topic_delete(const char* file);

#endif
