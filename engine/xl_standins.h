// Document engine: temporary stand-ins for engine functions whose modules are
// not in the tree yet (the subject-keyword tree). Each carries the real
// name and signature with a minimal behaviour and is a weak definition, so
// the real module overrides it as soon as it is linked; it is then deleted
// from here.
#ifndef XT_ENGINE_XL_STANDINS_H
#define XT_ENGINE_XL_STANDINS_H

#include "engine/xl_open.h"  // xl_list_select2, no longer a stand-in

// The subject-keyword tree has its own module now.
#include "search/xl_tszo.h"

#endif
