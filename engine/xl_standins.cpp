// Document engine: minimal stand-ins (weak definitions) for functions of
// modules not yet in the tree; see xl_standins.h. Relies on the engine state,
// the catalogue, the file names and the platform layer.
#include "engine/xl_standins.h"

#include <stdio.h>
#include <string.h>

#include "engine/platform/xl_io.h"
#include "engine/platform/xl_string.h"
#include "engine/xl_catalog.h"
#include "engine/xl_fnames.h"
#include "engine/xl_state.h"

#define XL_WEAK __attribute__((weak))


