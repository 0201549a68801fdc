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

struct IO_FILE;
// One publication's part, for the tests and the fuzz target: the lines of
// the issues of begin file `beg` whose lines in index file `idx` name
// `wanted` (already upper-cased), appended to out as above; *full is set
// when a line did not fit. The lines added, or -1 when a file cannot be
// read or a begin line points outside the index file.
int xl_kzlinfo_scan(IO_FILE* beg, IO_FILE* idx, const char* pubname, const char* wanted, char* out,
                    int length, bool* full);

#endif
