// Search and topics: the word index of the third and fourth generation
// (prefix file ".beg", dictionary ".dix", stepping file ".bex", occurrence
// file ".idx" with "TavoIdx3"/"TavoIdx4" blocks), its block cache and
// temporary objects, and the dictionary stepping used by the dictionary
// lists. Relies on the platform layer, the engine's raw inflater and the
// shared word-index pieces.
#ifndef XT_SEARCH_XL_WORDS34_H
#define XT_SEARCH_XL_WORDS34_H

// Letter order of the index: a 1 .. z 35 (Hungarian letters in place),
// digits 36..45, "/" 46, section sign 47, 0xFF 255, anything else 0.
int lumindex3_order(unsigned char c);

// Runs one query; result gets one byte per document (1 hit), cleared first.
// area 0 none, 1 subtitle, 2 main title; day, outfile and variant unused
// (pass 0xFFF2, null, 0). 0 (also for no hit), or -12 memory, -13 missing
// index, -14 bad index or read failure, -15 bad character, -16 too many
// words, -17 temporary file, -19 cancelled, -26 no searchable word.
int lumindex3_Best_Search(const char* dir, const char* name, int area, const char* query,
                          int mode, int distance, int option, int keyword, unsigned day,
                          unsigned char* result, long docs, const char* outfile,
                          const char* tmpdir, int variant);

// Memory one query may hold for its dictionary entries, hit lists and
// inflated blocks before it turns to temporary objects (bytes; 0: always
// temporary objects). Both roads give the same results. Returns the bound
// it replaces.
long lumindex3_SetMemoryBound(long bytes);

// Dictionary stepping over the ".dix" (with the ".beg" and ".bex" of the same
// name). Open: the dictionary size, 0 when ".beg" holds no word table, -2
// memory, -3 a file fails. Read: word n into out (at least 256 bytes); 0 or
// -1. Go: the number of the word found for text, -1 none or below least.
int lumindex3_Best_Open_Dic(const char* dixpath);
int lumindex3_Best_Read_Dic(long n, char* out);
long lumindex3_Best_Go_Dic(const char* text, long least);
int lumindex3_Best_Close_Dic();

// Block cache over twelve files read through 16,384-byte blocks. err_cdio:
// -1 no free slot, -2 memory, -3 open failed, -5 slot not open.
extern int err_cdio;
int lumindex3_cd_open(const char* path);
int lumindex3_cd_close(int slot);
int lumindex3_cd_seek(int slot, long offset);
long lumindex3_cd_read(void* buf, long count, int slot);
long lumindex3_cd_size(int slot);   // file length, -1 for a bad slot
// A closed file stays open for the next opening of the same path while it
// is the same file (one status call tells); files changed in the last two
// seconds are closed. Forget closes the kept files under dir (all for
// null): for a database closed, its index replaced, or the engine's end.
void lumindex3_ForgetKept(const char* dir);
int lumindex3_KeptCount();   // files kept open now
// Compressed blocks inflated in memory are kept with their file (and go
// with it, or with a Forget of all): the bytes kept now, and the room for
// them (returns the previous room; a smaller one lets go at once).
unsigned long lumindex3_InflatedBytes();
unsigned long lumindex3_SetInflatedRoom(unsigned long bytes);

// Temporary objects: files in a temporary directory, 32 slots.
int lumindex3_CreateTmpObject(const char* dir);
int lumindex3_OpenTmpObject(int obj);
int lumindex3_CloseTmpObject(int obj);
int lumindex3_DestroyTmpObject(int obj);
int lumindex3_RenameTmpObject(int from, int to);
const char* lumindex3_GetTmpObjectName(int obj);
long lumindex3_WriteTmpObject(int obj, const void* buf, long n);
long lumindex3_ReadTmpObject(int obj, void* buf, long n);
int lumindex3_SeekTmpObject(int obj, long offset);

// Sorts the hit records of a temporary object in place; 0, -2, -7 or -9.
int lumindex3_FileSort(int obj, void* work, long size, const char* tmpdir);

#endif
