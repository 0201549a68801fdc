// Document views: the list accessors of the engine that the list windows
// read now live in the engine itself (engine/xl_access.h). This header only
// forwards there for code outside the views that still includes it; new code
// includes the engine's header.
#ifndef XT_VIEWS_LISTWIN_ENGINE_H
#define XT_VIEWS_LISTWIN_ENGINE_H

#include "engine/xl_access.h"

#endif
