// A title index of online database 16 open in this process while another
// copy of the program (a child process on the same installation and write
// directory) loads a new title index of it. The load renumbers the text
// store with a law put first (the title file grows), with the three laws
// reversed (the title file keeps its size) or with a law dropped, or
// renumbers nothing and only rewords a title. Checked: a title opened from
// the open index afterwards is opened with its own text, or, when the new
// index no longer holds it, not at all; the index then holds the new titles
// and its caption the load's date; a narrowing afterwards keeps the titles
// stored now; an index opened after the load carries its date. Disabled
// cases measure many opens beside many loads and the loads a minute beside
// busy openers (run by hand).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_click.h"
#include "engine/xl_lookup.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_start.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"
#include "online/loaders.h"
#include "search/xl_indexall.h"
#include "search/xl_topic.h"
#include "search/xl_topicrec.h"
#include "tests/fixture/fixture.h"
#include "tests/fixture/fixture_online.h"
#include "tests/support/app_double.h"
#include "tests/support/files.h"
#include "tests/support/open_env.h"
#include "tests/support/poll_wait.h"
#include "tests/support/process.h"
#include "tests/support/tempdir.h"
#include "tests/support/title_loads.h"

namespace {

using xtloads::Form;
using xtloads::installation;
using xtloads::kDropped;
using xtloads::kPutFirst;
using xtloads::kReversed;
using xtloads::kReworded;
using xtloads::kSame;

// The first paragraph of `name` as the engine reads it.
std::string first_paragraph(const std::string& name) {
  return xtfix::to_cwi2(xtloads::first_paragraphs().at(name));
}

class OtherCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(inst.ok()) << inst.error();
    // This copy stays started: its marker keeps the other copy's start from
    // taking this one's files for leftovers.
    ASSERT_EQ(inst.start(), 0);
    dir = inst.db(1).dir;
    work = inst.written().write_dir;
    files = {dir + "16cimmut.mn1", dir + "16cimmut.lq1", dir + "16versio.dat", dir + "16data.ptr",
             dir + "16datum.dat",  dir + "00000001.s16"};
    for (const std::string& f : files)
      first_state.push_back(access(f.c_str(), F_OK) == 0 ? xttest::file_text(f) : "<missing>");
    char date[64];
    olddate = xl_dbase_date(xl_dbase_no2dt(16), date);
  }
  void TearDown() override {
    for (const char* v : {"XT_ONLINE_ROOT", "XT_ONLINE_WORK", "XT_ONLINE_REPLY"}) unsetenv(v);
  }

  // Database 16 as the installation was written, and its title index
  // opened anew in this copy (as the user opened it before the load).
  void open_first_state() {
    if (list >= 0) xl_cimmut_close(list);
    for (size_t k = 0; k < files.size(); k++) {
      if (first_state[k] == "<missing>")
        unlink(files[k].c_str());
      else
        ASSERT_TRUE(xttest::write_file(files[k], first_state[k]));
    }
    list = xl_cimmut_open(xl_dbase_no2dt(16), 0);
    ASSERT_GE(list, 0);
  }
  // The reply that brings the title index of the form (version 43).
  std::string body(const Form& f) {
    xttest::TempDir other;
    std::string error;
    EXPECT_TRUE(xtfix::write_title_index(xtloads::next_index(f), other.slashed(), nullptr, &error))
        << error;
    return xtfix::online_data_reply(
        xtfix::online_package(xttest::file_text(other / "16cimmut.mn1"), "x"));
  }
  // Another copy of the program loads the form's title index and ends
  // (LoadersCopy.DISABLED_TitleIndexLoadInAnotherCopy of this program).
  void load_in_another_copy(const Form& f) {
    const std::string r = work + "r.$$$";
    ASSERT_TRUE(xttest::write_file(r, body(f)));
    setenv("XT_ONLINE_ROOT", inst.written().root.c_str(), 1);
    setenv("XT_ONLINE_WORK", work.c_str(), 1);
    setenv("XT_ONLINE_REPLY", r.c_str(), 1);
    ASSERT_EQ(xttest::run({self(), "--gtest_also_run_disabled_tests",
                           "--gtest_filter=LoadersCopy.DISABLED_TitleIndexLoadInAnotherCopy"},
                          scratch / "copy.out"),
              0)
        << xttest::file_text(scratch / "copy.out");
  }
  static std::string self() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    path[n > 0 ? n : 0] = 0;
    return path;
  }
  // The file names the list's rows name, in order.
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (long r = 0; r < xl_cimmut_paracount(list); r++) {
      char name[XL_FNAMELEN + 1];
      out.push_back(xl_cimmut_textname(list, r, name));
    }
    return out;
  }
  // Opens row r of the list; "" when it opened the text of the title the
  // row named, else what went wrong.
  std::string open_row(long r) {
    char name[XL_FNAMELEN + 1];
    std::string want = first_paragraph(xl_cimmut_textname(list, r, name));
    int t = xl_text_opencimmut(list, r, 0, 0);
    if (t < 0) return "the open failed: " + std::to_string(t);
    std::string got = xl_text_str(t, 0);
    xl_text_close(t);
    return got == want ? "" : "opened \"" + got + "\" for " + name;
  }
  // Every row of the list whose law has a stored text opens that text.
  void expect_rows_open_their_texts() {
    std::vector<std::string> names = rows();
    for (size_t k = 0; k < names.size(); k++) {
      if (xtloads::stored(names[k])) {
        EXPECT_EQ(open_row((long)k), "") << "row " << k;
      }
    }
  }
  // The replies the loading copy of a stress case loads in turn (a law put
  // first, the laws reversed, a title reworded), and where it is told to
  // stop and counts its loads.
  void stress_replies(const std::string& stop, const std::string& count) {
    const std::string base = scratch / "reply";
    int k = 0;
    for (const Form* f : {&kPutFirst, &kReversed, &kReworded})
      ASSERT_TRUE(xttest::write_file(base + "." + std::to_string(k++), body(*f)));
    setenv("XT_ONLINE_ROOT", inst.written().root.c_str(), 1);
    setenv("XT_ONLINE_WORK", work.c_str(), 1);
    setenv("XT_STRESS_REPLY", base.c_str(), 1);
    setenv("XT_STRESS_STOP", stop.c_str(), 1);
    setenv("XT_STRESS_COUNT", count.c_str(), 1);
  }
  std::string title() { return xl_list_rec(list)->title; }
  // Another copy loads the form's title index (and the fourth law's text
  // when the form lists it) through OtherCopyChild.DISABLED_Loads.
  void other_copy_loads(const Form& f) {
    ASSERT_EQ(xtloads::load_in_other_copy(f, inst.written().root, work,
                                          "OtherCopyChild.DISABLED_Loads", scratch / "other.out"),
              0)
        << xttest::file_text(scratch / "other.out");
  }
  void mark(const std::string& name) {
    std::vector<std::string> names = rows();
    auto at = std::find(names.begin(), names.end(), name);
    ASSERT_NE(at, names.end()) << name;
    ASSERT_EQ(xl_cimmut_paraseleset(list, at - names.begin(), 1), 0);
  }
  // The file names of the marked rows, in the list's order.
  std::vector<std::string> marked() {
    std::vector<std::string> out, names = rows();
    for (size_t r = 0; r < names.size(); r++)
      if (xl_cimmut_parasele(list, (long)r) == 1) out.push_back(names[r]);
    return out;
  }
  // The caption of a title index of the load's date.
  std::string caption_of_load() {
    std::string date = xttest::file_text(dir + "16datum.dat");
    date = date.substr(0, date.find_first_of("#\r\n"));
    EXPECT_NE(date, olddate) << "the load's date must differ from the installation's";
    return "C\xA1mmutat\xA2: " + date;
  }

  xtopen::Installed inst{installation()};
  std::string dir, work, olddate;
  std::vector<std::string> files, first_state;
  xttest::TempDir scratch;
  AppDouble app;
  int list = -1;
};

TEST_F(OtherCopy, EachTitleOpensItsOwnTextAfterAnotherCopysLoad) {
  for (const Form* f : {&kPutFirst, &kReversed, &kReworded, &kDropped}) {
    for (long r = 0; r < 3; r++) {
      SCOPED_TRACE(std::string(f->what) + ", row " + std::to_string(r));
      ASSERT_NO_FATAL_FAILURE(open_first_state());
      char name[XL_FNAMELEN + 1];
      std::string chosen = xl_cimmut_textname(list, r, name);
      ASSERT_NO_FATAL_FAILURE(load_in_another_copy(*f));
      bool kept = std::find(f->order.begin(), f->order.end(), chosen) != f->order.end();
      int t = xl_text_opencimmut(list, r, 0, 0);
      if (!kept) {
        EXPECT_EQ(t, XL_OPEN_TITLEGONE) << "a title the new index dropped opens nothing";
        if (t >= 0) xl_text_close(t);
      } else if (t < 0) {
        ADD_FAILURE() << "the open of " << chosen << " failed: " << t;
      } else {
        EXPECT_EQ(std::string(xl_text_str(t, 0)), first_paragraph(chosen))
            << "the text of " << chosen;
        xl_text_close(t);
      }
      // The list holds the new index now, under the load's date, and each
      // of its rows opens its own text.
      EXPECT_EQ(rows(), f->order);
      EXPECT_EQ(title(), caption_of_load());
      if (!f->reworded.empty()) {
        EXPECT_EQ(std::string(xl_cimmut_str(list, 1)).rfind(xtfix::to_cwi2("Szabály "), 0), 0u)
            << "the reworded title";
      }
      expect_rows_open_their_texts();
    }
  }
  EXPECT_TRUE(app.calls.empty()) << app.calls.front().text;
}

// The look at the index when its window is activated again reads the
// index again after another copy's load, also one that kept the title
// file's size, with the load's date; once: then it finds it unchanged.
TEST_F(OtherCopy, ActivatedIndexReadsAnotherCopysLoadWhateverItsSize) {
  for (const Form* f : {&kPutFirst, &kReversed, &kReworded}) {
    SCOPED_TRACE(f->what);
    ASSERT_NO_FATAL_FAILURE(open_first_state());
    EXPECT_EQ(xl_cimmut_reload(list), 0) << "nothing changed yet";
    ASSERT_NO_FATAL_FAILURE(load_in_another_copy(*f));
    EXPECT_EQ(xl_cimmut_reload(list), 1);
    EXPECT_EQ(rows(), f->order);
    EXPECT_EQ(title(), caption_of_load());
    EXPECT_EQ(xl_cimmut_reload(list), 0);
  }
}

// A narrowing made after the other copy's load starts from the titles
// stored now: a year range no title is in, excluded, keeps every title of
// the new index in its order, and the narrowed rows open their own texts.
TEST_F(OtherCopy, NarrowingAfterAnotherCopysLoadStartsFromTheTitlesStoredNow) {
  beallitstru* topic = new beallitstru;
  for (const Form* f : {&kPutFirst, &kReversed}) {
    SCOPED_TRACE(f->what);
    ASSERT_NO_FATAL_FAILURE(open_first_state());
    ASSERT_NO_FATAL_FAILURE(load_in_another_copy(*f));
    xl_topic_torol(topic);
    topic->evtol[0] = 1960;
    topic->evig[0] = 1970;
    topic->evszam = 1;
    ASSERT_EQ(xl_cimmut_topic(list, topic, list, 1, 0, 0, nullptr), 0);
    EXPECT_EQ(rows(), f->order);
    expect_rows_open_their_texts();
  }
  delete topic;
}

// A copy started before another copy's load opens the title index after
// it: the caption carries the date of the titles shown, the load's.
TEST_F(OtherCopy, TitleIndexOpenedAfterAnotherCopysLoadCarriesTheLoadsDate) {
  ASSERT_NO_FATAL_FAILURE(open_first_state());
  ASSERT_EQ(title(), "C\xA1mmutat\xA2: " + olddate);
  xl_cimmut_close(list);
  list = -1;
  ASSERT_NO_FATAL_FAILURE(load_in_another_copy(kReversed));
  list = xl_cimmut_open(xl_dbase_no2dt(16), 0);
  ASSERT_GE(list, 0);
  EXPECT_EQ(rows(), kReversed.order);
  EXPECT_EQ(title(), caption_of_load());
  char date[64];
  EXPECT_EQ("C\xA1mmutat\xA2: " + std::string(xl_dbase_date(xl_dbase_no2dt(16), date)),
            caption_of_load())
      << "the date the status line shows";
}

TEST(OtherCopyChild, DISABLED_Loads) {
  if (!xtloads::run_other_copy()) GTEST_SKIP() << "run by the OtherCopy cases only";
}

// The user marked two titles; another copy's load follows. The list read
// again keeps the mark of every title it still lists, wherever it lists it;
// the user is told how many marked titles are gone. A load of the very same
// titles reads nothing again.
TEST_F(OtherCopy, MarksOfStillListedTitlesSurviveAnotherCopysLoad) {
  const struct {
    const Form* form;
    int reread;
    std::vector<std::string> marked;
    const char* told;
  } cases[] = {
      {&kSame, 0, {"A10T0001.TV", "A10T0002.TV"}, nullptr},
      {&kReversed, 1, {"A10T0002.TV", "A10T0001.TV"}, nullptr},
      {&kPutFirst, 1, {"A10T0001.TV", "A10T0002.TV"}, nullptr},
      {&kDropped, 1, {"A10T0001.TV"}, "1 kijelölt jogszabály már nem szerepel benne"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form->what);
    ASSERT_NO_FATAL_FAILURE(open_first_state());
    ASSERT_NO_FATAL_FAILURE(mark("A10T0001.TV"));
    ASSERT_NO_FATAL_FAILURE(mark("A10T0002.TV"));
    ASSERT_NO_FATAL_FAILURE(other_copy_loads(*c.form));
    app.calls.clear();
    EXPECT_EQ(xl_cimmut_reload(list), c.reread);
    EXPECT_EQ(rows(), c.form->order);
    EXPECT_EQ(marked(), c.marked);
    if (c.told) {
      ASSERT_EQ(app.calls.size(), 1u);
      EXPECT_NE(app.calls[0].text.find(c.told), std::string::npos) << app.calls[0].text;
    } else {
      EXPECT_TRUE(app.calls.empty()) << app.calls.front().text;
    }
  }
}

// A list narrowed by the user (its marked title taken out) and marked again
// stays as it is through another copy's load of the very same titles, and
// its rows open their own texts.
TEST_F(OtherCopy, LoadOfTheSameTitlesKeepsTheNarrowedListAndItsMarks) {
  ASSERT_NO_FATAL_FAILURE(open_first_state());
  ASSERT_NO_FATAL_FAILURE(mark("A10T0002.TV"));
  ASSERT_EQ(xl_cimmut_delete(list), 0);
  ASSERT_EQ(rows(), (std::vector<std::string>{"A10T0001.TV", "A10T0003.TV"}));
  ASSERT_NO_FATAL_FAILURE(mark("A10T0003.TV"));
  const std::string caption = title();
  ASSERT_NO_FATAL_FAILURE(other_copy_loads(kSame));
  EXPECT_EQ(xl_cimmut_reload(list), 0);
  EXPECT_EQ(rows(), (std::vector<std::string>{"A10T0001.TV", "A10T0003.TV"}));
  EXPECT_EQ(marked(), std::vector<std::string>{"A10T0003.TV"});
  expect_rows_open_their_texts();
  EXPECT_EQ(rows(), (std::vector<std::string>{"A10T0001.TV", "A10T0003.TV"}));
  EXPECT_EQ(marked(), std::vector<std::string>{"A10T0003.TV"});
  EXPECT_EQ(title(), caption);
}

// The names of `order` without `gone` and without a law new in the load:
// what a list narrowed to every title but `gone` shows after the load.
std::vector<std::string> narrowed_order(const Form& f, const std::string& gone) {
  std::vector<std::string> out;
  for (const std::string& n : f.order)
    if (n != gone && n != "A10T0004.TV") out.push_back(n);
  return out;
}

// The user took A10T0002 out of the list and marked the rest; another
// copy's load follows, whatever it changed. The list read again stays
// narrowed by name: the removed title does not come back, a title new in
// the load is not added to it, a title the load dropped is gone, the marks
// stay with their titles. A command's walk of the list (as every command
// over listed or marked rows walks it) meets only those rows, each opening
// its own text, and the document of every listed text holds each of them
// once and nothing else.
TEST_F(OtherCopy, NarrowedListStaysNarrowedThroughAnotherCopysLoad) {
  for (const Form* f : {&kReworded, &kReversed, &kPutFirst, &kDropped, &kSame}) {
    SCOPED_TRACE(f->what);
    ASSERT_NO_FATAL_FAILURE(open_first_state());
    ASSERT_NO_FATAL_FAILURE(mark("A10T0002.TV"));
    ASSERT_EQ(xl_cimmut_delete(list), 0);
    ASSERT_NO_FATAL_FAILURE(mark("A10T0001.TV"));
    ASSERT_NO_FATAL_FAILURE(mark("A10T0003.TV"));
    ASSERT_NO_FATAL_FAILURE(other_copy_loads(*f));
    app.calls.clear();
    const std::vector<std::string> want = narrowed_order(*f, "A10T0002.TV");
    {
      XlListWalk walk(list);
      ASSERT_TRUE(walk.ok());
      EXPECT_EQ(rows(), want);
      EXPECT_EQ(marked(), want);
      for (long r = 0; r < xl_cimmut_paracount(list); r++) {
        char name[XL_FNAMELEN + 1];
        EXPECT_EQ(open_row(r), "") << xl_cimmut_textname(list, r, name);
      }
    }
    int doc = xl_text_openindexall(list, 0, 0);
    ASSERT_GE(doc, 0);
    std::vector<std::string> titles;
    for (long p = 0; p < xl_text_paracount(doc); p++) {
      std::string para = xl_text_str(doc, p);
      size_t at = para.find("A10T000");
      if (at != std::string::npos && para.find("#TAB#") != std::string::npos)
        titles.push_back(para.substr(at, 11));
    }
    xl_text_close(doc);
    EXPECT_EQ(titles, want);
    // A dropped title was not marked: no word of marks gone.
    EXPECT_TRUE(app.calls.empty()) << app.calls.front().text;
  }
}

// A list narrowed by a search (every title of the year range's complement,
// here all three) keeps the titles it found and its caption through
// another copy's load: a law new in the load was not among them.
TEST_F(OtherCopy, SearchedListKeepsItsTitlesThroughAnotherCopysLoad) {
  beallitstru* topic = new beallitstru;
  for (const Form* f : {&kPutFirst, &kReversed, &kDropped}) {
    SCOPED_TRACE(f->what);
    ASSERT_NO_FATAL_FAILURE(open_first_state());
    xl_topic_torol(topic);
    topic->evtol[0] = 1960;
    topic->evig[0] = 1970;
    topic->evszam = 1;
    ASSERT_EQ(xl_cimmut_topic(list, topic, list, 1, 0, 0, nullptr), 0);
    ASSERT_EQ(rows(), kSame.order);
    const std::string caption = title();
    ASSERT_NO_FATAL_FAILURE(other_copy_loads(*f));
    EXPECT_EQ(xl_cimmut_reload(list), 1);
    EXPECT_EQ(rows(), narrowed_order(*f, ""));
    EXPECT_EQ(title(), caption);
    expect_rows_open_their_texts();
  }
  delete topic;
}

// A list the user did not narrow shows every title of the load, the new
// ones too, under the caption of the load's date.
TEST_F(OtherCopy, WholeListShowsEveryTitleOfAnotherCopysLoad) {
  ASSERT_NO_FATAL_FAILURE(open_first_state());
  ASSERT_NO_FATAL_FAILURE(mark("A10T0003.TV"));
  ASSERT_NO_FATAL_FAILURE(other_copy_loads(kPutFirst));
  EXPECT_EQ(xl_cimmut_reload(list), 1);
  EXPECT_EQ(rows(), kPutFirst.order);
  EXPECT_EQ(marked(), std::vector<std::string>{"A10T0003.TV"});
  EXPECT_EQ(title(), caption_of_load());
}

// The check whether another copy's load changed the list's titles looks at
// both stored files: the title records count though the title text is the
// same, the title text's header line (the index's version, new with every
// load) does not, and the very same bytes written anew are no change.
TEST_F(OtherCopy, ChangedCheckComparesRecordsAndTitlesBeyondTheHeader) {
  const std::string text = dir + "16cimmut.mn1", recs = dir + "16cimmut.lq1";
  const struct {
    const char* what;
    std::string file;
    std::string (*edit)(std::string);
    int changed;
  } cases[] = {
      {"the same bytes written anew", text, [](std::string t) { return t; }, 0},
      {"the header line's version", text,
       [](std::string t) {
         size_t d = t.find_first_of("0123456789");
         if (d < t.find('\n')) t[d] = t[d] == '9' ? '8' : (char)(t[d] + 1);
         return t;
       },
       0},
      {"a title after the header", text,
       [](std::string t) {
         size_t at = t.find("T0002", t.find('\n'));
         if (at != std::string::npos) t[at + 4] = '9';
         return t;
       },
       1},
      {"a title record only", recs,
       [](std::string r) {
         r[r.size() - 1] = (char)(r[r.size() - 1] ^ 1);
         return r;
       },
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(open_first_state());
    const std::string before = xttest::file_text(c.file), after = c.edit(before);
    ASSERT_EQ(after.size(), before.size());
    ASSERT_EQ(after != before, c.what != std::string("the same bytes written anew"));
    // Written beside and renamed over, as a load stores its files.
    ASSERT_TRUE(xttest::write_file(c.file + ".new", after));
    ASSERT_EQ(rename((c.file + ".new").c_str(), c.file.c_str()), 0);
    EXPECT_EQ(xl_cimmut_changed(list), c.changed);
  }
}

// Another copy's load while a command walks the list (between two of its
// rows): the walk goes on over the list it started with, each row opening
// its own title's text (a title the load dropped says so), and the list is
// read again once the walk is over.
TEST_F(OtherCopy, LoadDuringAWalkLeavesTheWalkedListAsItWas) {
  for (const Form* f : {&kReversed, &kPutFirst, &kDropped}) {
    SCOPED_TRACE(f->what);
    ASSERT_NO_FATAL_FAILURE(open_first_state());
    ASSERT_NO_FATAL_FAILURE(mark("A10T0003.TV"));
    const std::vector<std::string> before = rows();
    {
      XlListWalk walk(list);
      ASSERT_TRUE(walk.ok());
      ASSERT_NO_FATAL_FAILURE(other_copy_loads(*f));
      EXPECT_EQ(xl_cimmut_reload(list), 0) << "not while the walk goes on";
      for (long r = 0; r < (long)before.size(); r++) {
        bool kept = std::find(f->order.begin(), f->order.end(), before[r]) != f->order.end();
        int t = xl_text_opencimmut(list, r, 0, 0);
        if (!kept) {
          EXPECT_EQ(t, XL_OPEN_TITLEGONE) << before[r];
          if (t >= 0) xl_text_close(t);
          continue;
        }
        ASSERT_GE(t, 0) << before[r];
        EXPECT_EQ(std::string(xl_text_str(t, 0)), first_paragraph(before[r])) << before[r];
        xl_text_close(t);
      }
      EXPECT_EQ(rows(), before);
      EXPECT_EQ(marked(), std::vector<std::string>{"A10T0003.TV"});
    }
    EXPECT_EQ(xl_cimmut_reload(list), 1);
    EXPECT_EQ(rows(), f->order);
    EXPECT_EQ(marked(), std::vector<std::string>{"A10T0003.TV"});
  }
}

// The one document of every listed text, made after another copy's load:
// each title of the list once, in the list's order, and the list is the one
// the load stored.
TEST_F(OtherCopy, DocumentOfEveryListedTextHoldsEachTitleOnceAfterAnotherCopysLoad) {
  for (const Form* f : {&kSame, &kReversed, &kPutFirst}) {
    SCOPED_TRACE(f->what);
    ASSERT_NO_FATAL_FAILURE(open_first_state());
    ASSERT_NO_FATAL_FAILURE(other_copy_loads(*f));
    int doc = xl_text_openindexall(list, 0, 0);
    ASSERT_GE(doc, 0);
    // Each title's row in the document: its title and the tab marks.
    std::vector<std::string> titles;
    for (long p = 0; p < xl_text_paracount(doc); p++) {
      std::string para = xl_text_str(doc, p);
      size_t at = para.find("A10T000");
      if (at != std::string::npos && para.find("#TAB#") != std::string::npos)
        titles.push_back(para.substr(at, 11));
    }
    xl_text_close(doc);
    EXPECT_EQ(titles, f->order);
    EXPECT_EQ(rows(), f->order);
  }
}

// ---- Many opens beside many loads (run by hand) ----

// Another copy on XT_ONLINE_ROOT (write directory XT_ONLINE_WORK) loads the
// replies XT_STRESS_REPLY.0, .1, ... in turn, over and over, from its open
// title index of database 16, until the file XT_STRESS_STOP exists; it
// counts its loads into XT_STRESS_COUNT at the end.
TEST(OtherCopyChild, DISABLED_LoadsOverAndOver) {
  const char* root = getenv("XT_ONLINE_ROOT");
  if (!root) GTEST_SKIP() << "run by OtherCopy.DISABLED_ManyOpensBesideManyLoads only";
  std::string prog = root, work = getenv("XT_ONLINE_WORK"), base = getenv("XT_STRESS_REPLY");
  AppDouble app;
  int list = xtloads::open_index_as_copy(prog, work);
  std::vector<std::string> bodies;
  for (int k = 0; access((base + "." + std::to_string(k)).c_str(), F_OK) == 0; k++)
    bodies.push_back(xttest::file_text(base + "." + std::to_string(k)));
  long loads = 0, failed = 0;
  std::string codes;
  const std::string reply = work + "stress.$$$";
  // With XT_STRESS_MS set it stops by itself after that time.
  const long limit = getenv("XT_STRESS_MS") ? atol(getenv("XT_STRESS_MS")) : 0;
  const auto begun = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return (long)std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now() - begun)
        .count();
  };
  while (access(getenv("XT_STRESS_STOP"), F_OK) != 0 && (limit <= 0 || elapsed() < limit)) {
    xttest::write_file(reply, bodies[(size_t)loads % bodies.size()]);
    char msg[256];
    int rc = xl_kodrixonline_addcimmut(list, reply.c_str(), msg, sizeof msg);
    if (rc != 0) {
      failed++;
      codes += " " + std::to_string(rc);
    }
    xl_cimmut_refresh(list);
    loads++;
  }
  xttest::write_file(getenv("XT_STRESS_COUNT"),
                     std::to_string(loads) + " " + std::to_string(failed) + " " +
                         std::to_string(app.calls.size()) + " " + std::to_string(elapsed()) +
                         (codes.empty() ? "" : " codes" + codes));
  _exit(0);
}

// This copy opens titles of its open index of database 16 while another
// copy loads new title indexes of it over and over: a law put first, the
// laws reversed, the first order with a title reworded (nothing
// renumbered), and back. Every open is of a row's title, from the index or
// (every other one) by the title's name as a link does; it counts opens
// that failed, texts that belong to another title and boxes. The number of
// opens: XT_STRESS_OPENS (3,000).
TEST_F(OtherCopy, DISABLED_ManyOpensBesideManyLoads) {
  ASSERT_NO_FATAL_FAILURE(open_first_state());
  const std::string stop = scratch / "stop", count = scratch / "count";
  ASSERT_NO_FATAL_FAILURE(stress_replies(stop, count));
  pid_t loader = xttest::spawn({self(), "--gtest_also_run_disabled_tests",
                                "--gtest_filter=OtherCopyChild.DISABLED_LoadsOverAndOver"},
                               scratch / "loader.out");
  ASSERT_GT(loader, 0);
  const long opens = getenv("XT_STRESS_OPENS") ? atol(getenv("XT_STRESS_OPENS")) : 3000;
  long failed = 0, wrong = 0, gone = 0, unstored = 0, met = 0;
  struct stat last = {};
  for (long n = 0; n < opens; n++) {
    // A title file of another load than at the last open.
    struct stat now = {};
    stat((dir + "16cimmut.mn1").c_str(), &now);
    if (n > 0 && (now.st_ino != last.st_ino || now.st_mtim.tv_nsec != last.st_mtim.tv_nsec)) met++;
    last = now;
    long rowcount = xl_cimmut_paracount(list);
    if (rowcount <= 0) {
      failed++;
      continue;
    }
    long r = n % rowcount;
    char name[XL_FNAMELEN + 1];
    std::string chosen = xl_cimmut_textname(list, r, name);
    // The law only the new index lists has no stored text to open.
    if (!xtloads::stored(chosen)) {
      unstored++;
      continue;
    }
    // Every other time by its name, as a link opens it.
    int t = n % 2 ? xl_text_opendbase(16, name) : xl_text_opencimmut(list, r, 0, 0);
    if (t == XL_OPEN_TITLEGONE) {
      gone++;
      continue;
    }
    if (t < 0) {
      failed++;
      continue;
    }
    if (std::string(xl_text_str(t, 0)) != first_paragraph(chosen)) wrong++;
    xl_text_close(t);
  }
  ASSERT_TRUE(xttest::write_file(stop, ""));
  int st = 0;
  ASSERT_EQ(waitpid(loader, &st, 0), loader);
  for (const char* v : {"XT_STRESS_REPLY", "XT_STRESS_STOP", "XT_STRESS_COUNT"}) unsetenv(v);
  ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << xttest::file_text(scratch / "loader.out");
  long loads = 0, loadfails = 0, loadboxes = 0;
  sscanf(xttest::file_text(count).c_str(), "%ld %ld %ld", &loads, &loadfails, &loadboxes);
  printf("%ld opens beside %ld loads (%ld failed, %ld boxes in the loading copy), %ld opens "
         "after a new load: %ld failed opens, %ld wrong texts, %ld boxes, %ld titles gone, %ld "
         "not stored\n",
         opens, loads, loadfails, loadboxes, met, failed, wrong, (long)app.calls.size(), gone,
         unstored);
  EXPECT_GT(loads, 1);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(app.calls.empty()) << app.calls.front().text;
}


// ---- Loads beside busy openers (run by hand) ----

// Another copy on XT_ONLINE_ROOT (write directory XT_ONLINE_WORK) opens the
// titles of its open index of database 16 without pause, every other one by
// its name, until the file XT_STRESS_STOP exists; after its first open it
// makes the file XT_STRESS_READY.
TEST(OtherCopyChild, DISABLED_OpensOverAndOver) {
  const char* root = getenv("XT_ONLINE_ROOT");
  if (!root) GTEST_SKIP() << "run by OtherCopy.DISABLED_LoadsBesideBusyOpeners only";
  std::string prog = root, work = getenv("XT_ONLINE_WORK");
  AppDouble app;
  int list = xtloads::open_index_as_copy(prog, work);
  for (long n = 0; access(getenv("XT_STRESS_STOP"), F_OK) != 0; n++) {
    long rowcount = xl_cimmut_paracount(list);
    if (rowcount <= 0) continue;
    long r = n % rowcount;
    char name[XL_FNAMELEN + 1];
    if (!xtloads::stored(xl_cimmut_textname(list, r, name))) continue;
    int t = n % 2 ? xl_text_opendbase(16, name) : xl_text_opencimmut(list, r, 0, 0);
    if (t >= 0) xl_text_close(t);
    if (n == 0) xttest::write_file(getenv("XT_STRESS_READY"), "");
  }
  _exit(0);
}

// One copy loads new title indexes of database 16 over and over
// (OtherCopyChild.DISABLED_LoadsOverAndOver) beside XT_STRESS_OPENERS (3)
// other copies that open its titles without pause, for XT_STRESS_SECONDS
// (30) of the loading copy's time; prints the loads a minute and the loads
// given up.
TEST_F(OtherCopy, DISABLED_LoadsBesideBusyOpeners) {
  ASSERT_NO_FATAL_FAILURE(open_first_state());
  xl_cimmut_close(list);
  list = -1;
  const std::string stop = scratch / "stop", count = scratch / "count";
  ASSERT_NO_FATAL_FAILURE(stress_replies(stop, count));
  const int openers = getenv("XT_STRESS_OPENERS") ? atoi(getenv("XT_STRESS_OPENERS")) : 3;
  const long seconds = getenv("XT_STRESS_SECONDS") ? atol(getenv("XT_STRESS_SECONDS")) : 30;
  std::vector<pid_t> children;
  for (int o = 0; o < openers; o++) {
    const std::string ready = scratch / ("ready." + std::to_string(o));
    setenv("XT_STRESS_READY", ready.c_str(), 1);
    children.push_back(xttest::spawn({self(), "--gtest_also_run_disabled_tests",
                                      "--gtest_filter=OtherCopyChild.DISABLED_OpensOverAndOver"},
                                     scratch / ("opener." + std::to_string(o))));
    ASSERT_GT(children.back(), 0);
    ASSERT_TRUE(xttest::poll_until([&] { return access(ready.c_str(), F_OK) == 0; },
                                   "an opener's first open"));
  }
  // The loading copy stops by itself after its time.
  const std::string stop_loads = scratch / "stop.loads";
  setenv("XT_STRESS_STOP", stop_loads.c_str(), 1);
  setenv("XT_STRESS_MS", std::to_string(seconds * 1000).c_str(), 1);
  pid_t loader = xttest::spawn({self(), "--gtest_also_run_disabled_tests",
                                "--gtest_filter=OtherCopyChild.DISABLED_LoadsOverAndOver"},
                               scratch / "loader.out");
  ASSERT_GT(loader, 0);
  int st = 0;
  ASSERT_EQ(waitpid(loader, &st, 0), loader);
  ASSERT_TRUE(xttest::write_file(stop, ""));
  for (pid_t c : children) waitpid(c, nullptr, 0);
  for (const char* v : {"XT_STRESS_REPLY", "XT_STRESS_STOP", "XT_STRESS_COUNT", "XT_STRESS_READY",
                        "XT_STRESS_MS"})
    unsetenv(v);
  ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << xttest::file_text(scratch / "loader.out");
  long loads = 0, loadfails = 0, loadboxes = 0, ms = 0;
  sscanf(xttest::file_text(count).c_str(), "%ld %ld %ld %ld", &loads, &loadfails, &loadboxes, &ms);
  printf("beside %d busy openers: %ld loads in %ld ms, %.1f a minute, %ld given up (%s)\n", openers,
         loads, ms, ms > 0 ? loads * 60000.0 / (double)ms : 0.0, loadfails,
         xttest::file_text(count).c_str());
}

}  // namespace
