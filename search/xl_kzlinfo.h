// Search and topics: where a text was published. Every publication of a
// database keeps a begin file of its issues and an index file naming the
// texts of each issue; this collects, for one text name, a line per issue
// that lists it. Relies on the publication list, the catalogue's file names
// and the platform layer.
#ifndef XT_SEARCH_XL_KZLINFO_H
#define XT_SEARCH_XL_KZLINFO_H

// Appends to out (length bytes in all) one line
// "<publication> <year>/<issue> <date> \r\n" for every issue of every
// publication of the list's database whose index names `name` (compared in
// upper case), while the lines fit into length - 2. The number of lines
// appended, or -1 when a file cannot be opened or read (out then holds the
// lines found before).
int xl_text_kzlinfo(int list, const char* name, char* out, int length);

#endif
