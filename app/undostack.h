// Application core: the way back along followed links (a small undo stack of
// law-text places) and the ring of window handles in the order the windows
// were made. Plain globals; relies on nothing but the handle numbers of
// common/messages.h.
#ifndef XT_APP_UNDOSTACK_H
#define XT_APP_UNDOSTACK_H

enum { UNDO_MAX = 32, WINDOWQUEUE_LEN = 100 };

// One entry: kind (1 law-text place, 2 title index, 0 deleted), changed mark,
// window handle, line (paragraph) and the line's technical name.
struct tagUndoEntry {
  int kind, changed, handle, line, name;
};

extern tagUndoEntry undostack[UNDO_MAX];
extern int undostackpos;
extern int windowqueue[WINDOWQUEUE_LEN];
extern int windowqueuepos;

// Empties the stack and the ring (start-up).
void undo_init();
// Push a law-text place / a title index; when full the oldest entry goes. 0.
int addundoszoveg(int handle, int line, int name);
int addundocimmut(int handle);
// Pops the newest entry into the outputs; its kind, or 0 (outputs untouched)
// when the stack is empty.
int getundo(int* handle, int* line, int* name, int* changed);
// Drops every entry of the window / marks them changed. 0.
int delundo(int handle);
int changeundo(int handle);
// The number of entries (non-zero: there is a way back).
int isundo();
// Squeezes out deleted entries, keeping the order.
void zipundostack();

// Records a created window's handle (handles of 0 or less are ignored);
// answers the new ring position.
int AddHandle(int handle);
void RemoveHandle(int handle);
// Walk the ring forwards / backwards.
int GetNext();
int GetPrev();

#endif
