// Document engine: temporary stand-ins for engine functions whose modules are
// not in the tree yet (list swapping, record cache, subject-keyword tree,
// title look-up, markup fields and link counters). Each carries the real
// name and signature with a minimal behaviour and is a weak definition, so
// the real module overrides it as soon as it is linked; it is then deleted
// from here.
#ifndef XT_ENGINE_XL_STANDINS_H
#define XT_ENGINE_XL_STANDINS_H

// Always swaps the current list: closes the current list's record files,
// empties the windows, makes `slot` current and opens its work files.
// Stand-in: records the slot as current only. 0, or -1 for an invalid slot.
int xl_list_select2(int slot);

// Record cache of the open lists. Stand-in: no cache; every call succeeds.
int xl_cache_open(int lowmemo);
int xl_cache_close();
int xl_cache_del(int slot);

// Subject-keyword tree of the current database, on dir + name + ".ptr" etc.
// Stand-in: 0 when the pointer file exists, else -1; end does nothing.
int xl_tszo_begin(char* dir, char* name);
int xl_tszo_end();

// Finds the title line of document file name `name` (upper-cased in place)
// in database index `dbase`'s title index: its title number, -1 not found,
// -2 file failure; line (size bytes) and titlefile receive the line and the
// title file holding it when not null. Stand-in: plain title text only.
int xl_cimmut_locate(int dbase, char* name, char* line, int size, int* titlefile, int strict);

// The n-th field (from 1) of code `code` (and `code2` when not 0) of the
// given text, or of paragraph `para` of the list when text is null: " text ",
// "  " when there is none, "" when the paragraph cannot be read. Mode 1 whole
// argument, 0 own level. Stand-in: reads only a given text.
char* xl_get_bori(int slot, char* text, long para, int n, int code, int code2, int mode);

// Link counters of a text list's link field text (changed in place):
// the number of links counted. Stand-in: 0.
int xl_kerhiv_hivszamol(int slot, char* text, char* collected, int* choice, int code);
int xl_kerhiv_peldaszamol(int slot, char* text, char* collected, int* choice);
int xl_kerhiv_hataridoszamol(int slot, char* text, char* collected, int* choice);
int xl_kerhiv_cikkszamol(int slot, char* text, char* collected, int* choice);
int xl_kerhiv_nyomtatvanyszamol(int slot, char* text, char* collected, int* choice);
int xl_kerhiv_senvikonyvecskeszamol(int slot, char* text, char* collected, int* choice);
int xl_kerhiv_senvijegyzettombszamol(int slot, char* text, char* collected, int* choice);
int xl_kerhiv_powerpointszamol(int slot, char* text, char* collected, int* choice);

#endif
