// Search and topics: the search topic as a whole. Clearing and copying the
// record, narrowing a title index by a topic (word groups through the search
// dispatcher, year ranges, issuers, words against the title lines of
// databases without a main-title index), undoing a narrowing, and marking
// the titles that have connected documents. Relies on the engine state, the
// catalogue and file names, the record readers, the bit vectors, the
// selections, the areas-of-law list, the hit matching and the dispatcher's
// selection array and index search. Not re-entrant.
#ifndef XT_SEARCH_XL_TOPIC_H
#define XT_SEARCH_XL_TOPIC_H

#include "search/xl_topicrec.h"

class TvkProgressControl;

// Criterion flags of the selection array.
enum {
  XL_TOPIC_FULLTEXT = 1,
  XL_TOPIC_SUBTITLE = 2,
  XL_TOPIC_AREA = 4,
  XL_TOPIC_MAINTITLE = 8,
};

// Every byte zero, every from-year -1. 0 (-1 for null).
int xl_topic_torol(beallitstru* topic);
// Whole record copy. 0 (-1 for null).
int xl_topic_masol(beallitstru* dst, const beallitstru* src);

// Narrows title list `list` by `topic` (which the dispatcher may change:
// words folded; issuer list positions are written into it). source -1
// starts from every title, another slot from that list's visible titles;
// exclude 1 keeps the start titles the topic does not match. The wait and
// break flags and the progress object go to every search. Returns the last
// dispatcher result (0 without searches), the first negative one (the start
// titles are then kept, none under exclude), or -2 when a file, the list or
// memory fails (no title visible then).
int xl_cimmut_topic(int list, beallitstru* topic, int source, int exclude, int wait, int brk,
                    TvkProgressControl* progress);
// Every title visible again, selection marks cleared, selected count = title
// count, caption "Címmutató: <date>", label the short name. 0, or -2 when the
// visibility file cannot be written.
int xl_cimmut_oldnotopic(int list);
// Marks every visible title whose document has connected documents in its
// own database. 0, or -1 (bad list, second list not opened).
int xl_cimmut_segilbekur(int list);

#endif
