// Document engine: temporary stand-ins for engine functions whose modules are
// not in the tree yet (the subject-keyword tree). Each carries the real
// name and signature with a minimal behaviour and is a weak definition, so
// the real module overrides it as soon as it is linked; it is then deleted
// from here.
#ifndef XT_ENGINE_XL_STANDINS_H
#define XT_ENGINE_XL_STANDINS_H

#include "engine/xl_open.h"  // xl_list_select2, no longer a stand-in

// Subject-keyword tree of the current database, on dir + name + ".ptr" etc.
// Stand-in: 0 when the pointer file exists, else -1; end does nothing.
int xl_tszo_begin(char* dir, char* name);
int xl_tszo_end();

#endif
