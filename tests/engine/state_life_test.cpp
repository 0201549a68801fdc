// Tests of the engine state's life cycle: constructed values, limits of a
// normal and a low-memory start, the list-slot operations, closing a list
// (its temporary and work files), language setting.
#include <gtest/gtest.h>

#include <string.h>

#include "engine/platform/xl_io.h"
#include "engine/xl_state.h"
#include "tests/support/engine_env.h"

using xtenv::Engine;
using xttest::TempDir;

// Only the constructor runs here, without xl_list_init, so these are the values before a start.
// Some change once a start applies its limits: IPAR is 80 here and 2048 after a normal start.
TEST(StateLife, ConstructorSetsDefaults) {
  xl_constructor();
  EXPECT_EQ(xl_language, 1);
  EXPECT_EQ(xl_isdvd, 0);
  EXPECT_EQ(xl_prgtype, 100);
  EXPECT_EQ(MAX_TIK, 166);
  EXPECT_EQ(xl_DT, -1);
  EXPECT_EQ(xl_MT, -1);
  EXPECT_EQ(dbasecount, -1);
  EXPECT_STREQ(WRITEPATH, "");
  EXPECT_STREQ(CDDRIVE, "");
  EXPECT_EQ(XL_ACT_LISTMAX, 64);
  EXPECT_EQ(IPAR, 80);
  EXPECT_EQ(IXLST, 800);
  EXPECT_EQ(COMMPERTEXTMAX, 256);
  EXPECT_EQ(xl_win_para.org, -1);
  EXPECT_EQ(xl_list_freemt(), -1);  // nothing allocated before a start
}

TEST(StateLife, LimitsByMemoryMode) {
  struct Case {
    int lowmem;
    int listmax, dbasemax, ipar, isele, comm, linesize, linecount;
  };
  const Case cases[] = {
      {0, 64, 255, 2048, 2048, 255, 255, 255},
      {1, 33, 18, 32, 128, 128, 132, 64},
      {0, 64, 255, 2048, 2048, 255, 255, 255},  // normal again after low memory
  };
  // Called once, outside the loop, so each start has to set its limits itself. A low-memory value
  // that survived xl_end, such as LINESIZE 132, would fail the third row.
  xl_constructor();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lowmem);
    ASSERT_EQ(xl_list_init(c.lowmem), 0);
    EXPECT_EQ(XL_ACT_LISTMAX, c.listmax);
    EXPECT_EQ(DBASEMAX, c.dbasemax);
    EXPECT_EQ(IPAR, c.ipar);
    // The start gives these three the same limit as IPAR, 2048 or 32, which also replaces the 800
    // the constructor put in IXLST.
    EXPECT_EQ(ICIM, c.ipar);
    EXPECT_EQ(ILBJ, c.ipar);
    EXPECT_EQ(IXLST, c.ipar);
    EXPECT_EQ(ITSZ, 30);
    EXPECT_EQ(ISELE, c.isele);
    EXPECT_EQ(COMMPERTEXTMAX, c.comm);
    EXPECT_EQ(LINESIZE, c.linesize);
    EXPECT_EQ(LINECOUNT, c.linecount);
    EXPECT_EQ(NUM_BYTE, 32000);
    EXPECT_EQ(xl_win_para.size, c.ipar);
    EXPECT_EQ(lowmemo, c.lowmem);
    EXPECT_EQ(xl_list_get_listmax(), c.listmax);
    ASSERT_NE(i_bit, nullptr);
    ASSERT_NE(para_puff, nullptr);
    para_puff[XL_TEXTBUF - 1] = 1;  // the whole buffer is there
    EXPECT_EQ(xl_end(), 0);
    EXPECT_EQ(dbaset, nullptr);
  }
}

TEST(StateLife, SetLanguage) {
  struct Case {
    int language, result, after;
  };
  // The rows depend on their order, because the language carries over. 0 and 4 are refused and
  // leave the 2 set by the first row; 3 and 1 are then accepted.
  const Case cases[] = {{2, 0, 2}, {0, -1, 2}, {4, -1, 2}, {3, 0, 3}, {1, 0, 1}};
  xl_constructor();
  for (const Case& c : cases) {
    EXPECT_EQ(xl_setlanguage(c.language), c.result) << c.language;
    EXPECT_EQ(xl_language, c.after);
  }
}

TEST(StateLife, FreeSlotsAndChecks) {
  Engine e;
  ASSERT_TRUE(e.ok);
  EXPECT_EQ(xl_list_freemt(), 0);
  // Setting kind is enough to make a slot count as taken; no files are recorded, so the closes
  // below only free slots.
  for (int k = 0; k < XL_ACT_LISTMAX; k++) xl_list_rec(k)->kind = XL_LIST_TEXT;
  EXPECT_EQ(xl_list_freemt(), -1);
  EXPECT_EQ(xl_list_close(17), 0);
  EXPECT_EQ(xl_list_freemt(), 17);
  // Slot 17 is still free at this point, so the next answer moving from 17 to 5 shows the search
  // goes by index and not by which slot was freed first.
  EXPECT_EQ(xl_list_close(5), 0);
  EXPECT_EQ(xl_list_freemt(), 5);  // the lowest free one

  // One value below the range, the first index past its end, and one far outside. Each function
  // has its own answer for these, so callers can't test for a single error value.
  const int bad[] = {-1, XL_ACT_LISTMAX, 1000};
  for (int s : bad) {
    EXPECT_EQ(xl_list_checkmt(s), -1) << s;
    EXPECT_EQ(xl_list_close(s), -2) << s;
    EXPECT_EQ(xl_list_get_dbaseno(s), 0) << s;
    EXPECT_EQ(xl_list_rec(s), nullptr) << s;
  }
  EXPECT_EQ(xl_list_checkmt(0), 0);
  EXPECT_EQ(xl_list_checkmt(XL_ACT_LISTMAX - 1), 0);
}

TEST(StateLife, SelectCurrentDoesNothing) {
  Engine e;
  ASSERT_TRUE(e.ok);
  xl_list_rec(3)->kind = XL_LIST_FILE;
  // Set directly, not through xl_list_select, so that the first select finds slot 3 already
  // current and has no reason to empty the window.
  xl_MT = 3;
  xl_win_para.org = 7;  // a filled window stays filled
  EXPECT_EQ(xl_list_select(3), 0);
  EXPECT_EQ(xl_win_para.org, 7);
  EXPECT_EQ(xl_list_select(XL_ACT_LISTMAX), -1);
  EXPECT_EQ(xl_list_get_mt(), 3);
  // -1 is valid here, unlike in xl_list_checkmt: it means no current list, and the change resets
  // the window's org to -1. The slot past the end was refused above and left 3 current.
  EXPECT_EQ(xl_list_select(-1), 0);
  EXPECT_EQ(xl_list_get_mt(), -1);
  EXPECT_EQ(xl_win_para.org, -1);
}

TEST(StateLife, CloseRemovesTemporaryAndWorkFiles) {
  TempDir t;
  Engine e;
  ASSERT_TRUE(e.ok);
  // The work names stored in a slot are bare file names, so closing finds the files only through
  // this directory.
  snprintf(WRITEPATH, XL_PATHMAX, "%s", t.slashed().c_str());
  struct Case {
    int kind;
    const char* source;   // source path (under the temp dir)
    bool source_removed;
  };
  // For a plain text list the source's name decides: the .$$$ file goes, doc.txt stays. The same
  // doc.txt goes under XL_LIST_TEXTDEL, and a title list keeps its source.
  const Case cases[] = {
      {XL_LIST_TEXT, "12345678.$$$", true},
      {XL_LIST_TEXT, "doc.txt", false},
      {XL_LIST_TEXTDEL, "doc.txt", true},  // kind 3 removes its source file
      {XL_LIST_CIMMUT, "01cimmut.mn1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    liststru* l = xl_list_rec(2);
    l->kind = c.kind;
    std::string src = t / c.source;
    xtenv::write_file(src, "x");
    snprintf(l->src[XL_SRC_TEXT], XL_PATHMAX, "%s", src.c_str());
    xtenv::write_file(t / "00000001.$$$", "w");
    xtenv::write_file(t / "keep.dat", "k");
    snprintf(l->work[XL_WF_PARA], XL_WORKNAMELEN, "00000001.$$$");
    EXPECT_EQ(xl_list_close(2), 0);
    EXPECT_EQ(l->kind, XL_LIST_FREE);
    EXPECT_EQ(xtenv::exists(src), !c.source_removed);
    EXPECT_FALSE(xtenv::exists(t / "00000001.$$$"));
    EXPECT_TRUE(xtenv::exists(t / "keep.dat"));
    // A later list that got the same name keeps its file when the old slot
    // is closed again.
    xtenv::write_file(t / "00000001.$$$", "new");
    // The slot is already free, yet closing it still returns 0. It must not act again on the work
    // name recorded before the first close.
    EXPECT_EQ(xl_list_close(2), 0);
    EXPECT_TRUE(xtenv::exists(t / "00000001.$$$"));
    ::remove(src.c_str());
  }
}

TEST(StateLife, CenterCloseRemovesSelectionDirectory) {
  TempDir t;
  Engine e;
  ASSERT_TRUE(e.ok);
  snprintf(WRITEPATH, XL_PATHMAX, "%s", t.slashed().c_str());
  // The trailing slash matters in this test, since the file names are appended directly to dir.
  std::string dir = t / "12345678/";
  xtenv::write_file(dir + "a.s01", "1");
  xtenv::write_file(dir + "b.z01", "1");
  liststru* l = xl_list_rec(4);
  l->kind = XL_LIST_CENTER;
  snprintf(l->centerdir, XL_PATHMAX, "%s", dir.c_str());
  EXPECT_EQ(xl_center_close(4), 0);
  EXPECT_FALSE(xtenv::exists(dir));
  EXPECT_EQ(l->kind, XL_LIST_FREE);
  EXPECT_EQ(xl_center_close(-1), -2);
}

TEST(StateLife, EndClosesOpenLists) {
  TempDir t;
  // Started by hand instead of through Engine, because the test calls xl_end itself and checks the
  // state it leaves.
  xl_constructor();
  ASSERT_EQ(xl_list_init(0), 0);
  snprintf(WRITEPATH, XL_PATHMAX, "%s", t.slashed().c_str());
  xtenv::write_file(t / "11112222.$$$", "w");
  liststru* l = xl_list_rec(0);
  l->kind = XL_LIST_TEXT;
  snprintf(l->work[XL_WF_BASEPARA], XL_WORKNAMELEN, "11112222.$$$");
  EXPECT_EQ(xl_end(), 0);
  EXPECT_FALSE(xtenv::exists(t / "11112222.$$$"));
  EXPECT_EQ(xl_list, nullptr);
  // With the slot table gone the answer is -1, the same as before a start, and not a crash on the
  // null pointer.
  EXPECT_EQ(xl_list_freemt(), -1);
  EXPECT_EQ(xl_end(), 0);  // ending twice is harmless
}

#if defined(__SANITIZE_ADDRESS__)
// The record windows and text buffers share one allocation; a write past
// the end of one of them is still caught by the address sanitizer.
TEST(StateLifeDeathTest, WritePastABufferIsCaught) {
  struct Case {
    const char* what;
    char* (*buffer)();
    size_t (*size)();  // after the start, which sets the limits
  };
  // The lambdas capture nothing, so they convert to plain function pointers. They are called only
  // after the start, when the buffers and sizes exist.
  const Case cases[] = {
      {"paragraph buffer", [] { return para_puff; }, [] { return (size_t)XL_TEXTBUF; }},
      {"line buffer", [] { return line_puff; }, [] { return (size_t)XL_TEXTBUF; }},
      {"title window", [] { return xl_win_xlst.buf; },
       [] { return (size_t)xl_win_xlst.size * XL_XLSTSIZE; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The statement runs in a child process, so its start leaves no state in this one. A failed
    // start aborts without either message and so fails the test. Both messages are accepted
    // because the byte past a buffer may be poisoned space inside the shared allocation or lie
    // beyond its end.
    EXPECT_DEATH(
        {
          xl_constructor();
          if (xl_list_init(0) != 0) abort();
          volatile char* p = c.buffer();
          p[c.size() - 1] = 1;  // the last byte is the buffer's
          p[c.size()] = 1;
        },
        "use-after-poison|buffer-overflow");
  }
}
#endif
