// Tests of following cross references and going back, on the sample
// installation with the window calls recorded: a target in the same
// database and in a reference database, one already open (activated, not
// opened twice), a missing one (-1 and the reference message, no way back),
// a paragraph reference (caret moved to what the finder names), and the way
// back to the source line, also after the source text was rebuilt and when
// the stored line no longer fits.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/engresult.h"
#include "app/linkfollow.h"
#include "app/undostack.h"
#include "engine/xl_access.h"
#include "engine/xl_attrib.h"
#include "engine/xl_switch.h"
#include "engine/xl_timestate.h"
#include "engine/xl_workfiles.h"
#include "tests/app/app_doubles.h"
#include "tests/app/engwin_test_util.h"

namespace {

using ewtest::Env;
using ewtest::open_db;
using ewtest::rec;

using apptest::box;
using apptest::checks;
using apptest::win;

// The sample with the engine started and the law-text calls recorded.
class LinkFollow : public ::testing::Test {
 protected:
  void SetUp() override {
    doubles_.clear();
    undo_init();
  }
  apptest::Doubles doubles_;
};

struct Link {
  long para;
  std::string file;
};

// The cross references of an open text: paragraph and target file name.
std::vector<Link> links_of(int slot) {
  std::vector<Link> out;
  long n = xl_text_paracount(slot);
  for (long p = 0; p < n; p++) {
    char* clr = nullptr;
    paraszinstru sz;
    std::string m = xl_text_color(slot, 0, p, &clr, &sz);
    size_t c = m.find("@C~");
    if (c == std::string::npos) continue;
    size_t d = m.find("@D", c);
    size_t end = d == std::string::npos ? d : m.find('~', d);
    if (end == std::string::npos) continue;
    out.push_back({p, m.substr(d + 2, end - d - 2)});
  }
  return out;
}

// A law text of database 1 with a link whose target lies in the database
// with number `target_db` (its handle and the link), found row by row.
bool law_with_link(int ti, int target_db, int* handle, Link* link) {
  for (long row = 0; row < 40; row++) {
    int h = winproc_open_row(ti, row);
    if (h < 0) continue;
    for (const Link& l : links_of(handle_to_mt(h))) {
      bool in_cases = l.file.size() > 3 && l.file.compare(l.file.size() - 3, 3, ".BH") == 0;
      if (in_cases == (target_db == 2)) {
        *handle = h;
        *link = l;
        return true;
      }
    }
    ewtest::fake_destroy(h);
  }
  return false;
}

int windows_of_kind(int kind) {
  int n = 0;
  for (auto& [h, w] : rec().windows)
    if (w.kind == kind) n++;
  return n;
}

struct FollowCase {
  const char* name;
  int target_db;        // database number of the link's target
  bool open_first;      // the target is open in a window before the link is followed
  const char* paragraf; // paragraph text handed with the link
  long found;           // the finder's answer
  bool moves;           // the target window is moved to `found`
};

TEST_F(LinkFollow, CrossReferenceOpensOrActivatesTheTarget) {
  const FollowCase cases[] = {
      {"same database", 1, false, "", 0, false},
      {"reference database", 2, false, "", 0, false},
      {"already open in the same database", 1, true, "", 0, false},
      {"already open in a reference database", 2, true, "", 0, false},
      {"paragraph found", 1, false, "1. §", 7, true},
      {"paragraph not found stays put", 1, false, "99. §", 0, false},
  };
  for (const FollowCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Env env;
    ASSERT_TRUE(env.ok());
    int ti = open_db(1);
    ASSERT_NE(ti, -1);
    int source;
    Link link;
    ASSERT_TRUE(law_with_link(ti, c.target_db, &source, &link));
    int slot = handle_to_mt(source);
    int target = -1;
    if (c.open_first) {
      rec().active = source;
      win().current = 0;
      ASSERT_EQ(0, fgv_jogszab_enter_kerhiv(const_cast<char*>(link.file.c_str()),
                                            const_cast<char*>("")));
      target = rec().active;
      undo_init();
    }
    int texts = windows_of_kind(HK_JOGSZAB);
    rec().active = source;
    win().current = link.para;
    win().paragraf = c.found;
    win().gotos.clear();
    size_t made = rec().created.size();

    EXPECT_EQ(0, fgv_jogszab_enter_kerhiv(const_cast<char*>(link.file.c_str()),
                                          const_cast<char*>(c.paragraf)));

    int now = rec().active;
    ASSERT_NE(now, source);
    ASSERT_EQ(HK_JOGSZAB, handle_to_tipus(now));
    int tslot = handle_to_mt(now);
    EXPECT_STRCASEEQ(link.file.c_str(), xl_text_textname(tslot));
    int want_db = xl_dbase_no2dt(c.target_db);
    EXPECT_EQ(want_db, xl_list_get_dbaseno(tslot));
    if (c.open_first) {
      EXPECT_EQ(target, now);
      EXPECT_EQ(texts, windows_of_kind(HK_JOGSZAB)) << "no second window";
      EXPECT_EQ(made, rec().created.size());
    } else {
      EXPECT_EQ(texts + 1, windows_of_kind(HK_JOGSZAB));
      EXPECT_EQ("fgv_jogszab_enter_kerhiv", std::string(engwin_tag(now)));
    }
    if (*c.paragraf) {
      ASSERT_EQ(1u, win().finds.size());
      EXPECT_EQ(c.paragraf, win().finds[0]);
      ASSERT_EQ(1u, box().aborts.size());
      EXPECT_EQ("Paragrafus keresése", box().aborts[0]);
      EXPECT_EQ(1, box().abort_ends);
    } else {
      EXPECT_TRUE(win().finds.empty());
    }
    if (c.moves) {
      ASSERT_EQ(1u, win().gotos.size());
      EXPECT_EQ(now, win().gotos[0].first);
      EXPECT_EQ(c.found, win().gotos[0].second);
    } else {
      EXPECT_TRUE(win().gotos.empty());
    }
    // The way back: the link's window, line and the line's technical name.
    ASSERT_EQ(1, isundo());
    EXPECT_EQ(1, undostack[0].kind);
    EXPECT_EQ(source, undostack[0].handle);
    EXPECT_EQ(link.para, undostack[0].line);
    EXPECT_EQ(xl_text_technikainame(slot, link.para), undostack[0].name);
    EXPECT_TRUE(checks().empty());
  }
}

struct FailCase {
  const char* name;
  const char* target;
  bool law_active;  // a law text is the active window
};

TEST_F(LinkFollow, UnreachableTargetLeavesEverythingAsItWas) {
  const FailCase cases[] = {
      {"missing text", "A99T0999.TV", true},
      {"empty target", "", true},
      {"no law text active", "A10T0043.TV", false},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Env env;
    ASSERT_TRUE(env.ok());
    int ti = open_db(1);
    int source = winproc_open_row(ti, 0);
    ASSERT_NE(source, -1);
    rec().active = c.law_active ? source : ti;
    int active = rec().active;
    int lists = Env::lists();
    size_t made = rec().created.size();
    EXPECT_EQ(-1, fgv_jogszab_enter_kerhiv(const_cast<char*>(c.target), const_cast<char*>("")));
    EXPECT_EQ(made, rec().created.size());
    EXPECT_EQ(lists, Env::lists()) << "no list left open";
    EXPECT_EQ(active, rec().active);
    EXPECT_EQ(0, isundo());
    if (std::string(c.name) == "missing text") {
      ASSERT_EQ(1u, checks().size()) << "the reference message";
    } else {
      EXPECT_TRUE(checks().empty());
    }
  }
}

struct BackCase {
  const char* name;
  bool reload;      // the source text is rebuilt before going back
  bool shift_line;  // the stored line no longer names the paragraph
  bool changed;     // the entry carries the changed mark
};

TEST_F(LinkFollow, GoingBackReturnsToTheLinkLine) {
  const BackCase cases[] = {
      {"plain", false, false, false},
      {"after the text was rebuilt", true, false, false},
      {"found by its technical name", true, true, false},
      {"changed text: activated only", false, false, true},
  };
  for (const BackCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Env env;
    ASSERT_TRUE(env.ok());
    int ti = open_db(1);
    int source;
    Link link;
    ASSERT_TRUE(law_with_link(ti, 1, &source, &link));
    rec().active = source;
    win().current = link.para;
    ASSERT_EQ(0, fgv_jogszab_enter_kerhiv(const_cast<char*>(link.file.c_str()),
                                          const_cast<char*>("")));
    ASSERT_NE(source, rec().active);
    if (c.reload) {
      ASSERT_EQ(0, xl_text_reopen(handle_to_mt(source)));
    }
    if (c.shift_line) undostack[0].line = 0;
    if (c.changed) changeundo(source);
    win().gotos.clear();

    EXPECT_EQ(0, fgv_idm_keres_linkback());
    EXPECT_EQ(source, rec().active);
    if (c.changed) {
      EXPECT_TRUE(win().gotos.empty());
    } else {
      ASSERT_EQ(1u, win().gotos.size());
      EXPECT_EQ(source, win().gotos[0].first);
      EXPECT_EQ(link.para, win().gotos[0].second);
    }
    EXPECT_EQ(0, isundo());
    // Nothing left: a second back does nothing.
    rec().active = ti;
    win().gotos.clear();
    EXPECT_EQ(0, fgv_idm_keres_linkback());
    EXPECT_EQ(ti, rec().active);
    EXPECT_TRUE(win().gotos.empty());
  }
}

TEST_F(LinkFollow, TwoLinksBackTwiceEndsAtTheFirstText) {
  Env env;
  ASSERT_TRUE(env.ok());
  int ti = open_db(1);
  int first;
  Link link;
  ASSERT_TRUE(law_with_link(ti, 1, &first, &link));
  rec().active = first;
  win().current = link.para;
  ASSERT_EQ(0, fgv_jogszab_enter_kerhiv(const_cast<char*>(link.file.c_str()),
                                        const_cast<char*>("")));
  int second = rec().active;
  std::vector<Link> more = links_of(handle_to_mt(second));
  ASSERT_FALSE(more.empty());
  win().current = more[0].para;
  ASSERT_EQ(0, fgv_jogszab_enter_kerhiv(const_cast<char*>(more[0].file.c_str()),
                                        const_cast<char*>("")));
  ASSERT_EQ(2, isundo());
  ASSERT_EQ(0, xl_text_reopen(handle_to_mt(first)));
  win().gotos.clear();
  EXPECT_EQ(0, fgv_idm_keres_linkback());
  EXPECT_EQ(second, rec().active);
  EXPECT_EQ(0, fgv_idm_keres_linkback());
  EXPECT_EQ(first, rec().active);
  ASSERT_EQ(2u, win().gotos.size());
  EXPECT_EQ(std::make_pair(second, more[0].para), win().gotos[0]);
  EXPECT_EQ(std::make_pair(first, link.para), win().gotos[1]);
}

struct IconCase {
  const char* name;
  bool law_active;   // a law text is the active window
  bool marker;       // the icon's paragraph is the include marker (else beyond the text)
  long grows;        // paragraphs added by the toggle (-1: the include was open)
};

TEST_F(LinkFollow, IncludeIconTogglesAndKeepsTheFirstLine) {
  const IconCase cases[] = {
      {"opens the include", true, true, 1},
      {"closes it again", true, true, -1},
      {"paragraph beyond the text", true, false, 0},
      {"no law text active", false, true, 0},
  };
  // The engine shows court-decision include icons only when switched on.
  xl_text_showallinclude(2);
  xl_text_showbhinclude(1, 2000, 2010);
  {
    Env env;
    ASSERT_TRUE(env.ok());
    int ti = open_db(1);
    // The market law: the text with a court-decision include icon.
    int law = -1, slot = -1;
    long marker = -1;
    for (long row = 0; row < 40 && marker < 0; row++) {
      int h = winproc_open_row(ti, row);
      if (h < 0) continue;
      int s = handle_to_mt(h);
      for (long p = 0; p < xl_text_paracount(s) && marker < 0; p++)
        if (xl_text_paraisbhicon(s, p) == 1) marker = p, law = h, slot = s;
      if (marker < 0) ewtest::fake_destroy(h);
    }
    ASSERT_GE(marker, 0) << "a text with an include icon";
    for (const IconCase& c : cases) {
      SCOPED_TRACE(c.name);
      win().text_reloads.clear();
      win().repaints.clear();
      win().gotos.clear();
      win().first = 3;
      rec().active = c.law_active ? law : ti;
      long before = xl_text_paracount(slot);
      EXPECT_EQ(0, fgv_jogszab_enter_ikon(c.marker ? (int)marker : 1000000, XL_PF_MARK_J1));
      EXPECT_EQ(before + c.grows, xl_text_paracount(slot));
      if (c.grows == 0) {
        EXPECT_TRUE(win().text_reloads.empty());
        EXPECT_TRUE(win().gotos.empty());
        continue;
      }
      ASSERT_EQ(1u, win().text_reloads.size());
      EXPECT_EQ(std::make_pair(law, 1), win().text_reloads[0]);
      ASSERT_EQ(1u, win().repaints.size());
      EXPECT_EQ(std::make_pair(2000, 4799), win().repaints[0]);
      ASSERT_EQ(1u, win().gotos.size());
      EXPECT_EQ(std::make_pair(law, 3L), win().gotos[0]);
    }
  }
  xl_text_showallinclude(0);
  xl_text_showbhinclude(0, 0, 0);
}

}  // namespace
