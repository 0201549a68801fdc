// Application core: the search subsystem's functions the dispatcher calls;
// the saved-topic list has its own module now. Relies on the search module.
#ifndef XT_APP_SEARCH_STANDINS_H
#define XT_APP_SEARCH_STANDINS_H

#include "search/xl_topiclist.h"

#endif
