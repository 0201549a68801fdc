// Tests of the undo stack of followed links and the window ring: pushing
// past the limit, popping (also an empty stack), removing a window's entries
// from the middle, the changed mark, and the ring's wrap-around and walks.
#include <gtest/gtest.h>

#include <vector>

#include "app/undostack.h"

namespace {

struct Op {
  char what;   // 's' push place, 'c' push title index, 'd' delundo, 'm' changeundo
  int handle;  // also the line and name of a pushed place (handle + 1, handle + 2)
};

struct UndoCase {
  const char* name;
  std::vector<Op> ops;
  std::vector<int> handles;  // handles left, oldest first
};

TEST(UndoStack, PushRemoveAndLimit) {
  std::vector<Op> many;
  for (int h = 1; h <= 33; h++) many.push_back({'s', 4000 + h});
  std::vector<int> last32;
  for (int h = 2; h <= 33; h++) last32.push_back(4000 + h);
  const UndoCase cases[] = {
      {"empty", {}, {}},
      {"two pushes keep their order", {{'s', 4001}, {'c', 2001}}, {4001, 2001}},
      {"33 pushes drop the oldest", many, last32},
      {"closing a window removes its entries from the middle",
       {{'s', 4001}, {'s', 4002}, {'s', 4003}, {'s', 4002}, {'s', 4004}, {'d', 4002}},
       {4001, 4003, 4004}},
      {"removing an unknown window changes nothing", {{'s', 4001}, {'d', 4009}}, {4001}},
  };
  for (const UndoCase& c : cases) {
    undo_init();
    for (const Op& op : c.ops) {
      int r = op.what == 's'   ? addundoszoveg(op.handle, op.handle + 1, op.handle + 2)
              : op.what == 'c' ? addundocimmut(op.handle)
              : op.what == 'd' ? delundo(op.handle)
                               : changeundo(op.handle);
      EXPECT_EQ(0, r) << c.name << " " << op.what;
    }
    ASSERT_EQ((int)c.handles.size(), isundo()) << c.name;
    for (size_t i = 0; i < c.handles.size(); i++) {
      EXPECT_EQ(c.handles[i], undostack[i].handle) << c.name << " entry " << i;
      EXPECT_NE(0, undostack[i].kind) << c.name << " entry " << i;
    }
  }
}

TEST(UndoStack, PopGivesNewestEntryThenEmpty) {
  undo_init();
  addundocimmut(2003);
  addundoszoveg(4001, 17, 0x2a);
  changeundo(4001);
  addundoszoveg(4002, 5, 0x33);

  struct Pop {
    int kind, handle, line, name, changed;
  };
  const Pop expected[] = {
      {1, 4002, 5, 0x33, 0},
      {1, 4001, 17, 0x2a, 1},
      {2, 2003, -1, -1, 0},
  };
  for (const Pop& e : expected) {
    int h = 0, line = 0, name = 0, changed = 0;
    EXPECT_EQ(e.kind, getundo(&h, &line, &name, &changed));
    EXPECT_EQ(e.handle, h);
    EXPECT_EQ(e.line, line);
    EXPECT_EQ(e.name, name);
    EXPECT_EQ(e.changed, changed);
  }
  // Empty: 0 and the outputs untouched.
  int h = 7, line = 8, name = 9, changed = 10;
  EXPECT_EQ(0, getundo(&h, &line, &name, &changed));
  EXPECT_EQ(7, h);
  EXPECT_EQ(8, line);
  EXPECT_EQ(9, name);
  EXPECT_EQ(10, changed);
  EXPECT_EQ(0, isundo());
}

TEST(WindowRing, RecordsWrapsAndWalks) {
  undo_init();
  EXPECT_EQ(0, AddHandle(0));
  EXPECT_EQ(0, AddHandle(-3));
  for (int i = 0; i < 100; i++) AddHandle(2000 + i);
  // After 100 windows the position wraps and the end mark covers slot 0.
  EXPECT_EQ(0, windowqueuepos);
  EXPECT_EQ(-1, windowqueue[0]);
  EXPECT_EQ(2099, windowqueue[99]);
  EXPECT_EQ(1, AddHandle(3000));
  EXPECT_EQ(3000, windowqueue[0]);
  EXPECT_EQ(-1, windowqueue[1]);

  struct Walk {
    char dir;
    int handle, pos;
  };
  // Forwards moves onto the next slot holding a handle (the older ones after
  // the end mark); backwards returns the slot two before and moves only when
  // both slots before the position hold handles.
  const Walk walks[] = {{'n', 2002, 2}, {'p', 3000, 2}, {'n', 2003, 3},
                        {'p', -1, 3},   {'n', 2004, 4}, {'p', 2002, 3}};
  for (const Walk& w : walks) {
    EXPECT_EQ(w.handle, w.dir == 'n' ? GetNext() : GetPrev()) << w.dir;
    EXPECT_EQ(w.pos, windowqueuepos) << w.dir;
  }
}

TEST(WindowRing, PrevStaysAtTheStartOfAShortRing) {
  undo_init();
  AddHandle(2001);
  AddHandle(4002);
  // Slots: 2001 4002 -1; position 2: the slot two before holds 2001, one
  // before 4002, so the position moves to 1.
  EXPECT_EQ(2001, GetPrev());
  EXPECT_EQ(1, windowqueuepos);
  // Now two before is slot 99 (empty): the position stays.
  EXPECT_EQ(0, GetPrev());
  EXPECT_EQ(1, windowqueuepos);
  // Forwards from an empty slot goes back to slot 0.
  windowqueuepos = 2;
  EXPECT_EQ(2001, GetNext());
  EXPECT_EQ(0, windowqueuepos);
  RemoveHandle(2001);
  EXPECT_EQ(2001, windowqueue[0]);
}

}  // namespace
