// Document views: the bookmark table's question, which no header of the
// program declares yet; textwin_standins.cpp gives a weak definition that
// the real one replaces once it exists. Relies on nothing.
#ifndef XT_VIEWS_TEXTWIN_ENGINE_H
#define XT_VIEWS_TEXTWIN_ENGINE_H

// 1 when paragraph para of the window `id` carries a bookmark, else 0.
int isbookmark(int id, long para);

#endif
