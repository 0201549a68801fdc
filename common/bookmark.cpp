// Common module: the bookmark table (see bookmark.h). Relies on nothing.
#include "common/bookmark.h"

tagBookMark BookMarkTable[BOOKMARK_MAX];
int countbookmark = 0;

namespace {

// Drops the entries marked with handle -1, keeping the order of the rest.
void compact() {
  int kept = 0;
  for (int i = 0; i < countbookmark; i++)
    if (BookMarkTable[i].handle != -1) BookMarkTable[kept++] = BookMarkTable[i];
  countbookmark = kept;
}

}  // namespace

int addbookmark(int handle, long para) {
  if (countbookmark >= BOOKMARK_MAX) return 1;
  BookMarkTable[countbookmark++] = {handle, para};
  return 0;
}

int delbookmark(int handle, long para) {
  for (int i = 0; i < countbookmark; i++)
    if (BookMarkTable[i].handle == handle && BookMarkTable[i].para == para)
      BookMarkTable[i].handle = -1;
  compact();
  return 0;
}

int delbookmarkhandle(int handle) {
  // -1 is the removal mark itself; no window has it.
  if (handle == -1) return 0;
  for (int i = 0; i < countbookmark; i++)
    if (BookMarkTable[i].handle == handle) BookMarkTable[i].handle = -1;
  compact();
  return 0;
}

int delbookmarkpos(int index) {
  if (index < 0 || index >= countbookmark) return 0;
  BookMarkTable[index].handle = -1;
  compact();
  return 0;
}

int getbookmark(int index, int* handle, long* para) {
  if (index < 0 || index >= countbookmark) return 1;
  if (handle) *handle = BookMarkTable[index].handle;
  if (para) *para = BookMarkTable[index].para;
  return 0;
}

int getbookmarkcount() { return countbookmark; }

int isbookmark(int handle, long para) {
  for (int i = 0; i < countbookmark; i++)
    if (BookMarkTable[i].handle == handle && BookMarkTable[i].para == para) return 1;
  return 0;
}

void initbookmark() { countbookmark = 0; }
