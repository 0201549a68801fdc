// Tests of the font catalogue without a server: the cache file's layout and
// round trip, every way the file can be bad (each falls back to listing),
// the atomic replacement with injected write failures, the temporary files
// of killed writes swept, and the choice of font over hand-made lists.
// gtest before Xlib: Xlib defines macros (None, Bool) that clash with it.
#include <gtest/gtest.h>

#include "views/fontcat.h"

#include <signal.h>
#include <stdint.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/held_steps.h"
#include "tests/views/fontcat_test_util.h"

namespace {

void write_file(const std::string& p, const std::string& data) {
  ASSERT_TRUE(xttest::write_file(p, data)) << p;
}

// Names live in the test so the entries can point at them.
std::vector<std::string> g_names;

void set_list(int list, const std::vector<int>& heights, const char* tag) {
  tagFontEntry* l = fontcat_list(list);
  for (size_t i = 0; i < heights.size(); i++) {
    char name[100];
    snprintf(name, sizeof name, "-test-%s-medium-r-normal--%d-0-75-75-p-%zu-iso8859-%d", tag,
             heights[i], i, list % 2 + 1);
    g_names.push_back(name);
  }
  size_t base = g_names.size() - heights.size();
  for (size_t i = 0; i < heights.size(); i++)
    l[i] = {&g_names[base + i][0], heights[i], nullptr};
  if (heights.size() < FONTCAT_LIST_MAX) l[heights.size()].height = -1;
}

struct Snapshot {
  std::vector<std::pair<std::string, int>> entries[FONTCAT_LISTS];
  bool operator==(const Snapshot& o) const {
    for (int i = 0; i < FONTCAT_LISTS; i++)
      if (entries[i] != o.entries[i]) return false;
    return true;
  }
};

Snapshot snapshot() {
  Snapshot s;
  for (int l = 0; l < FONTCAT_LISTS; l++) {
    const tagFontEntry* list = fontcat_list(l);
    for (int e = 0; e < FONTCAT_LIST_MAX && list[e].height != -1; e++)
      s.entries[l].push_back({list[e].name ? list[e].name : "<null>", list[e].height});
  }
  return s;
}

bool all_empty() {
  for (int l = 0; l < FONTCAT_LISTS; l++)
    if (fontcat_list(l)[0].height != -1) return false;
  return true;
}

class FontCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_names.clear();
    g_names.reserve(2000);
    fontcat_clear();
    path_ = dir_.path() + "/.fstavorin";
  }
  void TearDown() override { fontcat_clear(); }

  // A catalogue with empty lists, short lists and one full list.
  void fill_sample() {
    std::vector<int> full;
    for (int i = 0; i < FONTCAT_LIST_MAX; i++) full.push_back(8 + i);
    set_list(0, {10, 13, 13, 20}, "fixed");
    set_list(3, {13}, "fixed");
    set_list(16, full, "helvetica");
    set_list(24, {11, 12, 14, 17, 25}, "times");
  }

  FontTempDir dir_;
  std::string path_;
  char a_[16] = "/usr/share/a", b_[32] = "/usr/share/b:unscaled", c_[16] = "built-ins";
  char* fontpath_[3] = {a_, b_, c_};
};

// Temporary files of cache writes a kill cut short go at the next start;
// one a running copy still writes (its lock held) and names that only look
// alike stay.
TEST_F(FontCacheTest, SweepRemovesTheTemporaryFilesOfKilledWritesOnly) {
  const std::string dir = dir_.path() + "/";
  for (const char* n : {".fstavorin.Ab12Cd", ".fstavorin.9zZ0aQ", ".fstavorin.Xy34Zw", ".fstavorin.Ab12Cde",
                        ".fstavorin.Ab-2Cd", "fstavorin.Ab12Cd"})
    write_file(dir + n, n);
  int held = open((dir + ".fstavorin.Xy34Zw").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(0, flock(held, LOCK_EX));
  EXPECT_EQ(2, fontcat_sweep(path_.c_str()));
  std::vector<std::string> left = xttest::list_dir(dir_.path());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".fstavorin.Ab-2Cd", ".fstavorin.Ab12Cde", ".fstavorin.Xy34Zw",
                                            "fstavorin.Ab12Cd"}));
  close(held);
  EXPECT_EQ(1, fontcat_sweep(path_.c_str())) << "its writer is gone now";
}

TEST_F(FontCacheTest, RoundTripKeepsEveryList) {
  fill_sample();
  Snapshot before = snapshot();
  ASSERT_EQ(fontcat_write_cache(path_.c_str(), fontpath_, 3), 1);
  fontcat_clear();
  ASSERT_EQ(fontcat_read_cache(path_.c_str(), fontpath_, 3), 1);
  EXPECT_TRUE(snapshot() == before);
  EXPECT_EQ(fontcat_list(16)[FONTCAT_LIST_MAX - 1].height, 8 + FONTCAT_LIST_MAX - 1);
  // No temporary file is left next to it.
  EXPECT_EQ(xttest::list_dir(dir_.path()), std::vector<std::string>{".fstavorin"});
}

TEST_F(FontCacheTest, FileLayout) {
  set_list(0, {13}, "fixed");
  char one[] = "/f";
  char* fp[] = {one};
  ASSERT_EQ(fontcat_write_cache(path_.c_str(), fp, 1), 1);
  std::string want(60, '\0');
  memcpy(&want[0], "TavoRIN X Window font storage file\n", 35);
  int32_t v = 1;
  want.append((const char*)&v, 4);
  want += "/f\n";
  v = 13;
  want.append((const char*)&v, 4);
  want += std::string(fontcat_list(0)[0].name) + "\n";
  v = -1;
  for (int i = 0; i < FONTCAT_LISTS; i++) want.append((const char*)&v, 4);
  EXPECT_EQ(xttest::file_text(path_), want);
}

TEST_F(FontCacheTest, UnsortedListIsSortedOnRead) {
  set_list(5, {20, 9, 14}, "courier");
  ASSERT_EQ(fontcat_write_cache(path_.c_str(), fontpath_, 3), 1);
  ASSERT_EQ(fontcat_read_cache(path_.c_str(), fontpath_, 3), 1);
  const tagFontEntry* l = fontcat_list(5);
  EXPECT_EQ(l[0].height, 9);
  EXPECT_EQ(l[1].height, 14);
  EXPECT_EQ(l[2].height, 20);
  EXPECT_EQ(l[3].height, -1);
}

TEST_F(FontCacheTest, ChangedFontPathThrowsTheCacheAway) {
  fill_sample();
  ASSERT_EQ(fontcat_write_cache(path_.c_str(), fontpath_, 3), 1);
  char other[] = "/usr/share/other";
  struct Case {
    const char* what;
    std::vector<char*> path;
  };
  const Case cases[] = {
      {"order changed", {b_, a_, c_}},
      {"element missing", {a_, b_}},
      {"element added", {a_, b_, c_, other}},
      {"element changed", {a_, other, c_}},
      {"no path", {}},
  };
  for (const Case& c : cases) {
    std::vector<char*> p = c.path;
    EXPECT_EQ(fontcat_read_cache(path_.c_str(), p.data(), (int)p.size()), 0) << c.what;
    EXPECT_TRUE(all_empty()) << c.what;
  }
  EXPECT_EQ(fontcat_read_cache(path_.c_str(), fontpath_, 3), 1);
}

// Every prefix of a good file is refused, and so is each damaged form.
TEST_F(FontCacheTest, DamagedFilesAreRefused) {
  fill_sample();
  ASSERT_EQ(fontcat_write_cache(path_.c_str(), fontpath_, 3), 1);
  const std::string good = xttest::file_text(path_);
  for (size_t len = 0; len < good.size(); len++) {
    write_file(path_, good.substr(0, len));
    ASSERT_EQ(fontcat_read_cache(path_.c_str(), fontpath_, 3), 0) << "cut at " << len;
    ASSERT_TRUE(all_empty());
  }
  // Offset of the first list: header, n, the path lines.
  size_t lists = 60 + 4 + strlen(a_) + 1 + strlen(b_) + 1 + strlen(c_) + 1;
  auto with_int = [&](size_t at, int32_t v) {
    std::string s = good;
    memcpy(&s[at], &v, 4);
    return s;
  };
  std::string long_name = good.substr(0, lists + 4) + std::string(130, 'x') + "\n" +
                          good.substr(good.find('\n', lists + 4) + 1);
  std::string nul_name = good;
  nul_name[lists + 6] = '\0';
  struct Case {
    const char* what;
    std::string data;
  };
  const Case cases[] = {
      {"negative path count", with_int(60, -3)},
      {"huge path count", with_int(60, 0x7FFFFFFF)},
      {"zero height", with_int(lists, 0)},
      {"negative height", with_int(lists, -7)},
      {"huge height", with_int(lists, 1 << 30)},
      {"name longer than a slot", long_name},
      {"zero byte in a name", nul_name},
      {"empty file", ""},
  };
  for (const Case& c : cases) {
    write_file(path_, c.data);
    EXPECT_EQ(fontcat_read_cache(path_.c_str(), fontpath_, 3), 0) << c.what;
    EXPECT_TRUE(all_empty()) << c.what;
  }
  remove(path_.c_str());
  EXPECT_EQ(fontcat_read_cache(path_.c_str(), fontpath_, 3), 0);
}

// Bytes written from the layout: a name fills its slot up to the line feed
// and terminator, one byte more is refused; bytes after the last list do
// not matter.
TEST_F(FontCacheTest, NameLengthsUpToTheSlotAndBytesAfterTheLists) {
  char one[] = "/f";
  char* fp[] = {one};
  auto file = [](size_t name_length, const std::string& after) {
    std::string s(60, '\0');
    memcpy(&s[0], "TavoRIN X Window font storage file\n", 35);
    int32_t v = 1;
    s.append((const char*)&v, 4);
    s += "/f\n";
    v = 13;
    s.append((const char*)&v, 4);
    s += std::string(name_length, 'x') + "\n";
    v = -1;
    for (int i = 0; i < FONTCAT_LISTS; i++) s.append((const char*)&v, 4);
    return s + after;
  };
  struct Case {
    size_t name_length;
    std::string after;
    int read;
  };
  const Case cases[] = {
      {FONTCAT_NAME_SLOT - 2, "", 1},
      {FONTCAT_NAME_SLOT - 1, "", 0},
      {1, "", 1},
      {5, std::string(300000, 'z'), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name_length);
    write_file(path_, file(c.name_length, c.after));
    ASSERT_EQ(fontcat_read_cache(path_.c_str(), fp, 1), c.read);
    if (c.read) EXPECT_EQ(strlen(fontcat_list(0)[0].name), c.name_length);
    else EXPECT_TRUE(all_empty());
  }
}

// A cache write in another copy, held just after each file it makes (its
// temporary file: named at once, or unnamed and linked later), while this
// copy's start sweeps the directory as every start does: the sweep must not
// take the other's temporary file for a killed write's, and the write ends
// with the new cache in place.
TEST_F(FontCacheTest, AWriteHeldAtItsTemporaryFileKeepsItThroughAnotherCopysSweep) {
  if (access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "strace is missing";
  xttest::TempDir scratch;
  setenv("XT_FONTCACHE_PATH", path_.c_str(), 1);
  auto prepare = [&] {
    for (const std::string& n : xttest::list_dir(dir_.path())) unlink((dir_.path() + "/" + n).c_str());
  };
  int swept = 0;
  auto held = [&](const std::string& step, const std::function<void()>&) {
    SCOPED_TRACE(step);
    swept += fontcat_sweep(path_.c_str());
  };
  xttest::HeldSteps hold;
  hold.child_filter = "FontCacheTest.DISABLED_WriteInAnotherCopy";
  hold.marker = "xt-fontcache-write-begins";
  hold.scratch = scratch.slashed();
  hold.kinds = {"openat"};
  hold.only = [this](const std::string& line) {
    return line.find(dir_.path()) != std::string::npos &&
           (line.find("O_CREAT") != std::string::npos || line.find("O_TMPFILE") != std::string::npos);
  };
  int finished = 0;
  std::string error;
  int runs = hold.run(prepare, held, &finished, &error);
  unsetenv("XT_FONTCACHE_PATH");
  ASSERT_GE(runs, 1) << error;
  EXPECT_EQ(swept, 0) << "temporary files of a live write removed";
  EXPECT_EQ(finished, runs) << xttest::file_text(scratch / "child.out");
}

// The other copy of the test above: writes the cache where it is told.
TEST_F(FontCacheTest, DISABLED_WriteInAnotherCopy) {
  const char* path = getenv("XT_FONTCACHE_PATH");
  if (!path) GTEST_SKIP() << "only as another copy";
  fill_sample();
  access("xt-fontcache-write-begins", F_OK);
  ASSERT_EQ(fontcat_write_cache(path, fontpath_, 3), 1);
  Snapshot wrote = snapshot();
  fontcat_clear();
  ASSERT_EQ(fontcat_read_cache(path, fontpath_, 3), 1);
  EXPECT_TRUE(snapshot() == wrote);
}

// A write that fails part-way (file size limit) or a rename that cannot
// happen leaves the old cache file as it was and no temporary file.
TEST_F(FontCacheTest, FailedWriteKeepsTheOldFile) {
  set_list(0, {13}, "fixed");
  ASSERT_EQ(fontcat_write_cache(path_.c_str(), fontpath_, 3), 1);
  const std::string old = xttest::file_text(path_);
  fill_sample();

  struct sigaction ign, saved_sa;
  memset(&ign, 0, sizeof ign);
  ign.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ign, &saved_sa);
  struct rlimit saved_rl, small;
  getrlimit(RLIMIT_FSIZE, &saved_rl);
  small = saved_rl;
  small.rlim_cur = 200;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  int r = fontcat_write_cache(path_.c_str(), fontpath_, 3);
  setrlimit(RLIMIT_FSIZE, &saved_rl);
  sigaction(SIGXFSZ, &saved_sa, nullptr);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(xttest::file_text(path_), old);
  EXPECT_EQ(xttest::list_dir(dir_.path()), std::vector<std::string>{".fstavorin"});

  // The target is a directory: the rename fails.
  std::string as_dir = dir_.path() + "/sub";
  mkdir(as_dir.c_str(), 0755);
  write_file(as_dir + "/keep", "x");
  EXPECT_EQ(fontcat_write_cache(as_dir.c_str(), fontpath_, 3), 0);
  EXPECT_EQ(xttest::list_dir(dir_.path()).size(), 2u);

  // The directory does not exist.
  EXPECT_EQ(fontcat_write_cache((dir_.path() + "/none/.fstavorin").c_str(), fontpath_, 3), 0);
}

TEST_F(FontCacheTest, CachePathKeepsItsCase) {
  fontcat_set_tmpdir("/Tmp\\Munka");
  EXPECT_STREQ(fontcat_cache_path(), "/Tmp/Munka/.fstavorin");
  fontcat_set_tmpdir("/Tmp/Munka/");
  EXPECT_STREQ(fontcat_cache_path(), "/Tmp/Munka/.fstavorin");
  fontcat_set_tmpdir(nullptr);
}

// Choosing a font over hand-made lists.
class SelectFontTest : public FontCacheTest {
 protected:
  void SetUp() override {
    FontCacheTest::SetUp();
    saved_default_ = DefaultFont;
    DefaultFont = {fixed_, 13, nullptr};
  }
  void TearDown() override {
    DefaultFont = saved_default_;
    FontCacheTest::TearDown();
  }
  char fixed_[6] = "fixed";
  tagFontEntry saved_default_;
};

// List numbers in pattern order.
enum {
  kFixedL1 = 0, kFixedBoldL1 = 1, kFixedL2 = 2, kFixedBoldL2 = 3,
  kCourierL1 = 4, kCourierL2 = 8,
  kHelvL2 = 16, kHelvBoldItalicL2 = 19,
  kTimesL1 = 20, kTimesItalicL1 = 22, kTimesL2 = 24, kTimesBoldL2 = 25,
};

TEST_F(SelectFontTest, NearestHeightPrefersLatin2) {
  set_list(kTimesL2, {12, 14}, "times");
  set_list(kTimesL1, {10, 20}, "times");
  // 12 x 110% = 13: 12 and 14 tie, the taller wins.
  tagFontEntry* e = SelectFont("Times", 12, 110, 0, 0);
  EXPECT_EQ(e, &fontcat_list(kTimesL2)[1]);
  // A Latin-1 font of exactly 13 is strictly nearer.
  set_list(kTimesL1, {13}, "times");
  EXPECT_EQ(SelectFont("Times", 12, 110, 0, 0), &fontcat_list(kTimesL1)[0]);
  // Equally near: Latin-2.
  set_list(kTimesL1, {11}, "times");
  set_list(kTimesL2, {15}, "times");
  EXPECT_EQ(SelectFont("Times", 13, 100, 0, 0), &fontcat_list(kTimesL2)[0]);
}

TEST_F(SelectFontTest, HeightsOutsideTheListTakeTheEnds) {
  set_list(kTimesL2, {10, 12, 14, 18}, "times");
  struct Case { int size, zoom, index; };
  const Case cases[] = {
      {4, 100, 0},  {10, 100, 0}, {11, 100, 1}, {12, 100, 1}, {15, 100, 2},
      {16, 100, 3}, {40, 100, 3}, {20, 50, 0},  {12, 150, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SelectFont("times", c.size, c.zoom, 0, 0), &fontcat_list(kTimesL2)[c.index])
        << c.size << "@" << c.zoom;
}

TEST_F(SelectFontTest, FamilyAndStyleChooseTheList) {
  set_list(kFixedL2, {13}, "fixed");
  set_list(kFixedBoldL2, {13}, "fixed");
  set_list(kCourierL2, {13}, "courier");
  set_list(kHelvL2, {13}, "helvetica");
  set_list(kHelvBoldItalicL2, {13}, "helvetica");
  set_list(kTimesL2, {13}, "times");
  set_list(kTimesBoldL2, {13}, "times");
  struct Case {
    const char* family;
    char bold, italic;
    int list;
  };
  const Case cases[] = {
      {"Fixed", 0, 0, kFixedL2},       {"FIXED", 0, 1, kFixedL2},
      {"misc-fixed", 1, 1, kFixedBoldL2}, {"Courier New", 0, 0, kCourierL2},
      {"Helvetica", 0, 0, kHelvL2},    {"helvetica", 1, 1, kHelvBoldItalicL2},
      {"Arial", 0, 0, kTimesL2},       {"Times", 1, 0, kTimesBoldL2},
      {"", 0, 0, kTimesL2},            {nullptr, 0, 0, kTimesL2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SelectFont(c.family, 13, 100, c.bold, c.italic), &fontcat_list(c.list)[0])
        << (c.family ? c.family : "null") << " " << int(c.bold) << int(c.italic);
  std::string very_long(400, 'x');
  EXPECT_EQ(SelectFont((very_long + "helvetica").c_str(), 13, 100, 0, 0),
            &fontcat_list(kTimesL2)[0]);  // only the first 255 characters count
}

TEST_F(SelectFontTest, FallBacks) {
  // No Latin-2 Times: Latin-1 Times.
  set_list(kTimesItalicL1, {12}, "times");
  EXPECT_EQ(SelectFont("Times", 12, 100, 0, 1), &fontcat_list(kTimesItalicL1)[0]);
  // No Times regular at all: fixed (regular, as fixed has no italic).
  set_list(kFixedL1, {11}, "fixed");
  EXPECT_EQ(SelectFont("Times", 12, 100, 0, 0), &fontcat_list(kFixedL1)[0]);
  // No fixed: Courier.
  fontcat_clear();
  set_list(kCourierL1, {12}, "courier");
  EXPECT_EQ(SelectFont("fixed", 12, 100, 0, 0), &fontcat_list(kCourierL1)[0]);
  // Nothing at all: the default font, even without a name.
  fontcat_clear();
  EXPECT_EQ(SelectFont("Helvetica", 12, 100, 1, 1), &DefaultFont);
  DefaultFont.name = nullptr;
  EXPECT_EQ(SelectFont("Helvetica", 12, 100, 1, 1), &DefaultFont);
  EXPECT_EQ(GetFont(nullptr, &DefaultFont), nullptr);
}

}  // namespace
