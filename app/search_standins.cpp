// Application core: weak stand-ins of the search subsystem (see
// search_standins.h). Relies on nothing.
#include "app/search_standins.h"

__attribute__((weak)) int xl_topic_open(int, int) { return 0; }
__attribute__((weak)) int xl_topic_count() { return 0; }
__attribute__((weak)) int xl_topic_close() { return 0; }
