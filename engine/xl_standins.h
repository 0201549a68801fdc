// Document engine: temporary stand-ins for engine functions whose modules are
// not in the tree yet (title record count, subject-keyword tree, title
// look-up and link counters). Each carries the real
// name and signature with a minimal behaviour and is a weak definition, so
// the real module overrides it as soon as it is linked; it is then deleted
// from here.
#ifndef XT_ENGINE_XL_STANDINS_H
#define XT_ENGINE_XL_STANDINS_H

#include "engine/xl_open.h"  // xl_list_select2, no longer a stand-in

// Number of title records of record file `path` of catalogue entry dbase
// ((size - head) / record size of its type); -1 when missing or above
// NUM_JOG. Stand-in until the title-index helpers arrive.
long xl_cimmut_xlstdb(int dbase, const char* path);

// Subject-keyword tree of the current database, on dir + name + ".ptr" etc.
// Stand-in: 0 when the pointer file exists, else -1; end does nothing.
int xl_tszo_begin(char* dir, char* name);
int xl_tszo_end();

// Finds the title line of document file name `name` (upper-cased in place)
// in database index `dbase`'s title index: its title number, -1 not found,
// -2 file failure; line (size bytes) and titlefile receive the line and the
// title file holding it when not null. Stand-in: plain title text only.
int xl_cimmut_locate(int dbase, char* name, char* line, int size, int* titlefile, int strict);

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
