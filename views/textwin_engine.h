// Document views: calls of the text windows that no header of the program
// declares yet: the engine's centre-line types and the bookmark table's
// question. textwin_standins.cpp gives weak definitions that the real ones
// replace once they exist. Relies on nothing.
#ifndef XT_VIEWS_TEXTWIN_ENGINE_H
#define XT_VIEWS_TEXTWIN_ENGINE_H

// Type 0-16 of centre line `line` from its keyword, -1 when the line is
// missing; *collapsed (may be null) whether a heading is collapsed.
int xl_center_type(int list, long line, int* collapsed);
// 1 when paragraph para of the window `id` carries a bookmark, else 0.
int isbookmark(int id, long para);

#endif
