// Application core: the undo stack of followed links and the window ring
// (see undostack.h). No dependencies.
#include "app/undostack.h"

#include <cstring>

// Keeps a stack of places to return to and a ring of window handles, both in fixed arrays. An
// entry leaves the stack in two steps: its kind is set to 0, then zipundostack closes the gap, so
// live entries fill 0 to undostackpos - 1, newest last. In the ring, adding and walking share one
// cursor, windowqueuepos.
tagUndoEntry undostack[UNDO_MAX];
int undostackpos = 0;
int windowqueue[WINDOWQUEUE_LEN];
int windowqueuepos = 0;

void undo_init() {
  memset(undostack, 0, sizeof undostack);
  undostackpos = 0;
  memset(windowqueue, 0, sizeof windowqueue);
  windowqueuepos = 0;
}

void zipundostack() {
  int kept = 0;
  int n = undostackpos < 0 ? 0 : undostackpos > UNDO_MAX ? UNDO_MAX : undostackpos;
  for (int i = 0; i < n; i++)
    if (undostack[i].kind != 0) undostack[kept++] = undostack[i];
  for (int i = kept; i < n; i++) undostack[i] = tagUndoEntry{0, 0, 0, 0, 0};
  undostackpos = kept;
}

static int push(int kind, int handle, int line, int name) {
  if (undostackpos >= UNDO_MAX) {
    // A full stack gives up entry 0; the squeeze moves the other 31 down and the new entry lands
    // at index 31.
    undostack[0].kind = 0;
    zipundostack();
  }
  undostack[undostackpos++] = tagUndoEntry{kind, 0, handle, line, name};
  return 0;
}

int addundoszoveg(int handle, int line, int name) { return push(1, handle, line, name); }
int addundocimmut(int handle) { return push(2, handle, -1, -1); }

int getundo(int* handle, int* line, int* name, int* changed) {
  if (undostackpos <= 0) return 0;
  tagUndoEntry& e = undostack[undostackpos - 1];
  int kind = e.kind;
  // The outputs are copied before zipundostack runs, because e refers to the slot it clears.
  if (changed) *changed = e.changed;
  if (handle) *handle = e.handle;
  if (line) *line = e.line;
  if (name) *name = e.name;
  e.kind = 0;
  zipundostack();
  return kind;
}

int delundo(int handle) {
  for (int i = 0; i < undostackpos; i++)
    if (undostack[i].handle == handle) undostack[i].kind = 0;
  zipundostack();
  return 0;
}

int changeundo(int handle) {
  for (int i = 0; i < undostackpos; i++)
    if (undostack[i].handle == handle) undostack[i].changed = 1;
  return 0;
}

int isundo() { return undostackpos; }

int AddHandle(int handle) {
  if (handle <= 0) return windowqueuepos;
  windowqueue[windowqueuepos] = handle;
  windowqueuepos = (windowqueuepos + 1) % WINDOWQUEUE_LEN;
  // The -1 marks the end after the newest handle; adding at 99 wraps the cursor to 0 and
  // overwrites that slot.
  windowqueue[windowqueuepos] = -1;
  return windowqueuepos;
}

void RemoveHandle(int) {}

int GetNext() {
  int next = (windowqueuepos + 1) % WINDOWQUEUE_LEN;
  if (windowqueue[next] > 0) {
    windowqueuepos = next;
    return windowqueue[next];
  }
  windowqueuepos = 0;
  return windowqueue[0];
}

int GetPrev() {
  int two = (windowqueuepos + WINDOWQUEUE_LEN - 2) % WINDOWQUEUE_LEN;
  int one = (windowqueuepos + WINDOWQUEUE_LEN - 1) % WINDOWQUEUE_LEN;
  // With handles in slots 0 to 2 and the cursor at 3, slot 1 is returned and the cursor moves to
  // 2.
  int h = windowqueue[two];
  if (h > 0 && windowqueue[one] > 0) windowqueuepos = one;
  return h;
}
