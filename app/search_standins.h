// Application core: the least of the search subsystem that the dispatcher
// needs, under the search subsystem's own names, as weak stand-ins until the
// search module is linked: the list of saved topics of a database.
#ifndef XT_APP_SEARCH_STANDINS_H
#define XT_APP_SEARCH_STANDINS_H

// Lists the saved topics of the slot's database; their count, -1 on
// failure. Stand-in: no topics (0).
int xl_topic_open(int slot, int mode);
// Number of topics listed. Stand-in: 0.
int xl_topic_count();
// Closes the list. Stand-in: nothing to close.
int xl_topic_close();

#endif
