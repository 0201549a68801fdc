// Common module: whether the user marked rows of a list. The engine's count
// of selected rows alone does not tell: opening or narrowing a title index
// sets it to the number of visible titles while none is marked, so the rows
// are asked one by one (the count still answers "none" at once). Relies on
// the engine's list accessors.
#ifndef XT_COMMON_MARKS_H
#define XT_COMMON_MARKS_H

// A title of title index `slot` is marked.
bool cimmut_has_marked(int slot);
// A paragraph of law text or comparison `slot` is marked.
bool text_has_marked(int slot);

#endif
