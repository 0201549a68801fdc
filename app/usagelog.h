// Application core: the usage-log lines the application writes (when the
// edition's registry turns the log on): a confirmed search or open dialog
// with the parameters the user gave, and a closed list or text window with
// how long it was open. Relies on the engine's log file, the registry, the
// options and the engine-window tags.
#ifndef XT_APP_USAGELOG_H
#define XT_APP_USAGELOG_H

#include "common/usagelog.h"
#include "dialogs/fulltext_results.h"

// The window of `kind` (HK_*) on list `slot` is being closed:
// "wnd;<seconds open>;ST_...;<database number>;..." under the kind's log
// name (the centre lines, law text and comparison; a kind without one
// writes nothing).
void usagelog_window_closed(int kind, int slot, int handle);

#endif
