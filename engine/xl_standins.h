// Document engine: temporary stand-ins for engine functions whose modules are
// not in the tree yet (list swapping, record cache, subject-keyword tree and
// the companion-database look-up). Each carries the real name and signature
// with a minimal behaviour and is a weak definition, so the real module
// overrides it as soon as it is linked; it is then deleted from here.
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

#endif
