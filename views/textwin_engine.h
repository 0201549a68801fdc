// Document views: engine calls of the text windows that the engine's
// headers do not declare yet (centre-line types). textwin_standins.cpp gives
// weak definitions of these and of the text windows' other engine calls
// still missing from the engine; the engine's own definitions replace them
// once linked. Relies on nothing.
#ifndef XT_VIEWS_TEXTWIN_ENGINE_H
#define XT_VIEWS_TEXTWIN_ENGINE_H

// Type 0-16 of centre line `line` from its keyword, -1 when the line is
// missing; *collapsed (may be null) whether a heading is collapsed.
int xl_center_type(int list, long line, int* collapsed);
// 1 when paragraph para of the window `id` carries a bookmark, else 0.
int isbookmark(int id, long para);

#endif
