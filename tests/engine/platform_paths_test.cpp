// Tests of the platform layer's paths and file system: DOS-to-Unix
// conversion, directory prefixes, splitting and merging names, environment
// references, the listing wildcard, listings with long names, unique names
// and the file operations.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/xl_io.h"
#include "tests/support/app_double.h"
#include "tests/support/files.h"

namespace {


// A one-letter drive prefix is dropped and backslashes become slashes, while letter case stays.
// "D" and ":x" come back unchanged, since a prefix needs a character and then a colon.
TEST(PlatformPaths, DosToUnix) {
  struct Case {
    const char* in;
    const char* out;
  };
  const std::vector<Case> table = {
      {"D:\\adat\\01cimmut.mn1", "/adat/01cimmut.mn1"},
      {"D:", ""},
      {"/mnt/cd/Adat/X.INI", "/mnt/cd/Adat/X.INI"},  // case kept
      {"adat\\sub/", "adat/sub/"},
      {"D", "D"},
      {":x", ":x"},
      {"", ""},
  };
  // Each input goes through both forms of the call: a buffer of the caller's, and null, which
  // selects the function's own static buffer.
  for (const auto& c : table) {
    char out[IO_NAMELEN + 1];
    EXPECT_STREQ(c.out, dosptounix(c.in, out)) << c.in;
    EXPECT_STREQ(c.out, dosptounix(c.in, nullptr)) << c.in;
  }
  // The second call overwrites the first result, so a caller that needs two converted paths at
  // once must pass its own buffers.
  char* a = dosptounix("a", nullptr);
  char* b = dosptounix("b", nullptr);
  EXPECT_EQ(a, b);  // one static buffer, overwritten
  EXPECT_STREQ("b", a);
  // An overlong path is cut, not refused: of 5000 characters the first 4096 remain.
  std::string longpath(5000, 'x');
  EXPECT_EQ(4096u, strlen(dosptounix(longpath.c_str(), nullptr)));
}

// io_path works in place, so the buffer needs room for one more character. It adds a backslash
// unless the text is empty, is a bare drive, or already ends in a separator of either kind.
TEST(PlatformPaths, DirectoryPrefix) {
  struct Case {
    const char* in;
    const char* out;
  };
  const std::vector<Case> table = {
      {"", ""}, {"D:", "D:"}, {"/mnt/cd", "/mnt/cd\\"}, {"a\\", "a\\"}, {"a/", "a/"},
  };
  for (const auto& c : table) {
    char buf[64];
    strcpy(buf, c.in);
    EXPECT_STREQ(c.out, io_path(buf)) << c.in;
  }
  // The mixed separators io_path leaves, as in "/mnt/cd\", turn into plain slashes in the
  // conversion that follows.
  char buf[64] = "/mnt/cd";
  io_path(buf);
  EXPECT_STREQ("/mnt/cd/", dosptounix(buf, nullptr));
}

// The directory ends at the last separator of either kind, and the extension starts at the last
// dot after it. So "c.tar.gz" gives "c.tar" and ".gz", while the dot in "dir.d/file" belongs to
// the directory.
TEST(PlatformPaths, SplitAndMerge) {
  struct Case {
    const char* path;
    const char* dir;
    const char* name;
    const char* ext;
  };
  const std::vector<Case> table = {
      {"a\\b/c.tar.gz", "a\\b/", "c.tar", ".gz"},
      {"a/b\\c.txt", "a/b\\", "c", ".txt"},
      {"noext", "", "noext", ""},
      {"dir.d/file", "dir.d/", "file", ""},
      {"/x/.$$$", "/x/", "", ".$$$"},
      {"D:\\adat\\", "D:\\adat\\", "", ""},
  };
  for (const auto& c : table) {
    // The drive is filled beforehand to show that the split really writes an empty string there; a
    // drive such as "D:" stays at the front of the directory part.
    char drive[8] = "zz", dir[IO_NAMELEN], name[256], ext[256];
    EXPECT_EQ(0, io_fnsplit(c.path, drive, dir, name, ext));
    EXPECT_STREQ("", drive);
    EXPECT_STREQ(c.dir, dir) << c.path;
    EXPECT_STREQ(c.name, name) << c.path;
    EXPECT_STREQ(c.ext, ext) << c.path;
    char out[IO_NAMELEN];
    // The "Q:" handed to the merge must not appear in the result, so merging the split parts gives
    // back the input exactly.
    io_fnmerge(out, "Q:", dir, name, ext);
    EXPECT_STREQ(c.path, out);
  }
  // Parts the caller does not want may be null, in the split as in the merge.
  EXPECT_EQ(0, io_fnsplit("a/b.c", nullptr, nullptr, nullptr, nullptr));
  char out[64];
  io_fnmerge(out, nullptr, nullptr, "n", nullptr);
  EXPECT_STREQ("n", out);

  // Name and extension are each cut to 254 characters, the extension's dot included, so both fit
  // the 256-byte arrays with their terminator.
  std::string longname(300, 'n');
  std::string longext = "." + std::string(300, 'e');
  char name[256], ext[256];
  io_fnsplit((longname + longext).c_str(), nullptr, nullptr, name, ext);
  EXPECT_EQ(254u, strlen(name));
  EXPECT_EQ(254u, strlen(ext));
}

TEST(PlatformPaths, BoundedCopy) {
  // The limit counts characters without the terminator: a limit of 5 needs 6 bytes. The 'z' fill
  // makes a missing terminator visible.
  char buf[6];
  memset(buf, 'z', sizeof buf);
  hl_strncpy(buf, "abcdefgh", 5);
  EXPECT_STREQ("abcde", buf);
  hl_strncpy(buf, "ab", 5);
  EXPECT_STREQ("ab", buf);
  EXPECT_EQ(0, buf[5]);
}

TEST(PlatformPaths, EnvironmentReferences) {
  setenv("XT_HOME", "/home/user", 1);
  setenv("XT_EMPTY", "", 1);
  unsetenv("XT_UNSET");
  struct Case {
    const char* in;
    int size;
    const char* out;
  };
  // References are expanded in place, and the size includes the terminator: with 8,
  // "/home/user/adat/" is cut to the 7 characters "/home/u". An unset, empty or nameless reference
  // expands to nothing.
  const std::vector<Case> table = {
      {"$XT_HOME$/adat/", 256, "/home/user/adat/"},
      {"$XT_UNSET$/x", 256, "/x"},
      {"a$$b", 256, "ab"},
      {"/pre/$XT_HOME", 256, "/pre//home/user"},  // unclosed: to the end of the text
      {"$XT_EMPTY$z", 256, "z"},
      {"x$XT_HOME$$XT_HOME$", 256, "x/home/user/home/user"},
      {"$XT_HOME$/adat/", 8, "/home/u"},  // cut at size-1
      {"abc", 1, ""},
      {"no references", 256, "no references"},
      {"tail$", 256, "tail"},
  };
  for (const auto& c : table) {
    char buf[300];
    strcpy(buf, c.in);
    EXPECT_STREQ(c.out, io_envpath(buf, c.size)) << c.in << " size " << c.size;
  }
}

TEST(PlatformPaths, Wildcards) {
  struct Case {
    const char* pattern;
    const char* name;
    int match;
  };
  // The pattern must cover the whole name. "*ni" against "nini" needs the star to stretch past the
  // first "ni", and the long row of stars fails only after many possible splits, so a matcher that
  // tries them all would take extremely long.
  const std::vector<Case> table = {
      {"*.$$$", "12345678.$$$", 1},
      {"*.$$$", ".$$$", 1},
      {"*.$$$", "x.$$$a", 0},
      {"??.ini", "ab.ini", 1},
      {"??.ini", "abc.ini", 0},
      {"*", "", 1},
      {"a*b", "a", 0},
      {"a*b", "ab", 1},
      {"a*b", "axxbxb", 1},
      {"a*b", "axxbx", 0},
      {"*.INI", "database.ini", 0},  // case-sensitive
      {"", "", 1},
      {"", "a", 0},
      {"a?", "a", 0},
      {"*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 0},
      {"*ni", "nini", 1},
  };
  for (const auto& c : table) EXPECT_EQ(c.match, io_wildmatch(c.pattern, c.name)) << c.pattern << " ~ " << c.name;
}

// Each test gets its own directory and its own application double, whose recorded calls show
// whether the user was disturbed.
class PlatformFiles : public ::testing::Test {
 protected:
  xttest::TempDir dir{"xtplatpath"};
  AppDouble app;
};

TEST_F(PlatformFiles, ListingReturnsWholeLongNames) {
  const std::vector<std::string> names = {
      "12345678.$$$", "a_very_long_work_file_name_0001.$$$", "keep.txt", "Mixed.$$$", "x.$$$a",
      std::string(251, 'n') + ".$$$"};  // the longest name a directory holds
  for (const auto& n : names) xttest::write_file(dir.file(n), "");
  struct Case {
    std::string pattern;
    std::set<std::string> found;
  };
  const std::vector<Case> table = {
      {"*.$$$", {"12345678.$$$", "a_very_long_work_file_name_0001.$$$", "Mixed.$$$", std::string(251, 'n') + ".$$$"}},
      {"????.txt", {"keep.txt"}},
      {"nothing*", {}},
  };
  // The pattern is passed in DOS form, with a drive and backslashes, so the listing has to convert
  // it before it opens the directory.
  for (const auto& c : table) {
    std::string dos = "D:" + dir.slashed();
    std::replace(dos.begin(), dos.end(), '/', '\\');
    dos += c.pattern;
    io_finddata fd;
    char found[IO_FINDNAMELEN];
    // A set is compared because a directory gives its names in no fixed order.
    std::set<std::string> got;
    for (int r = io_findfirst(dos.c_str(), found, &fd); r == 0; r = io_findnext(found, &fd)) got.insert(found);
    io_findclose(&fd);
    EXPECT_EQ(c.found, got) << c.pattern;
  }
}

TEST_F(PlatformFiles, ListingFailures) {
  io_finddata fd;
  char found[IO_FINDNAMELEN];
  // After a failed first search the structure must still be fit for io_findnext, which answers -1,
  // and for io_findclose.
  EXPECT_EQ(-1, io_findfirst(dir.file("nincs/*").c_str(), found, &fd));
  EXPECT_EQ(-1, io_findnext(found, &fd));
  io_findclose(&fd);
  fd.dir = nullptr;
  EXPECT_EQ(-1, io_findnext(found, &fd));
  EXPECT_EQ(-1, io_findnext(found, nullptr));

  // A pattern longer than any name is refused, not cut to a prefix that
  // would match another file.
  std::string prefix(255, 'p');
  xttest::write_file(dir.file(prefix), "");
  EXPECT_EQ(-1, io_findfirst(dir.file(prefix + "q").c_str(), found, &fd));
  // The refused search leaves no open directory behind; the 255-character name itself is still
  // found just below.
  EXPECT_EQ(nullptr, fd.dir);
  EXPECT_EQ(0, io_findfirst(dir.file(prefix).c_str(), found, &fd));
  EXPECT_EQ(prefix, found);
  io_findclose(&fd);
}

TEST_F(PlatformFiles, ListingOfRelativeAndRootPatterns) {
  char found[IO_FINDNAMELEN];
  io_finddata fd;
  EXPECT_EQ(0, io_findfirst("/t*p", found, &fd));  // "/" itself, not ""
  EXPECT_STREQ("tmp", found);
  io_findclose(&fd);
  // The working directory belongs to the whole process, so it is saved here and put back at the
  // end for the tests that follow.
  char cwd[IO_NAMELEN];
  ASSERT_TRUE(getcwd(cwd, sizeof cwd));
  ASSERT_EQ(0, chdir(dir.slashed().c_str()));
  xttest::write_file(dir.file("rel.ini"), "");
  EXPECT_EQ(0, io_findfirst("*.ini", found, &fd));
  EXPECT_STREQ("rel.ini", found);
  io_findclose(&fd);
  ASSERT_EQ(0, chdir(cwd));
}

// A name is 8 digits and ".$$$", 12 characters together. The file is created along with the name,
// which is what reserves it.
TEST_F(PlatformFiles, UniqueNamesAreNewAndReserved) {
  std::set<std::string> seen;
  for (int i = 0; i < 50; i++) {
    char name[300];
    ASSERT_EQ(0, io_tmpnam(dir.slashed().c_str(), name));
    std::string n(name);
    ASSERT_EQ(12u, n.size());
    EXPECT_EQ(std::string::npos, n.substr(0, 8).find_first_not_of("0123456789")) << n;
    EXPECT_EQ(".$$$", n.substr(8));
    EXPECT_TRUE(seen.insert(n).second) << n;
    EXPECT_EQ(0, io_stat(dir.file(n).c_str()));  // created, so no other copy can take it
  }
  char name[300];
  // The extension is given without its dot. A directory that does not exist makes the call fail.
  EXPECT_EQ(0, io_uniquenam(dir.slashed().c_str(), name, "html"));
  EXPECT_EQ(".html", std::string(name).substr(8));
  EXPECT_EQ(-1, io_uniquenam(dir.file("nincs/").c_str(), name, "$$$"));
}

TEST_F(PlatformFiles, FileSystemOperations) {
  std::string f = dir.file("Adat.DAT");
  xttest::write_file(f, "12345");
  EXPECT_EQ(0, io_stat(f.c_str()));
  EXPECT_EQ(-1, io_stat(dir.file("adat.dat").c_str()));  // case kept
  EXPECT_EQ(5, io_filesize(f.c_str()));
  EXPECT_EQ(-1, io_filesize(dir.file("nincs").c_str()));

  std::string sub = dir.file("sub");
  // Trailing slashes are accepted when a directory is made.
  EXPECT_EQ(0, io_mkdir((sub + "//").c_str()));
  EXPECT_EQ(-1, io_mkdir(sub.c_str()));  // exists: quiet failure
  EXPECT_EQ(0, io_remove(sub.c_str()));  // not a regular file: left alone
  EXPECT_EQ(0, io_stat(sub.c_str()));
  io_rmdir(sub.c_str());
  EXPECT_EQ(-1, io_stat(sub.c_str()));

  EXPECT_EQ(-1, io_remove(nullptr));
  EXPECT_EQ(-1, io_remove(dir.file("nincs").c_str()));

  std::string g = dir.file("masik");
  EXPECT_EQ(0, io_rename(f.c_str(), g.c_str()));
  // The second rename fails because the first one already moved the source away.
  EXPECT_EQ(-1, io_rename(f.c_str(), g.c_str()));
  EXPECT_EQ(0, io_remove(g.c_str()));
  EXPECT_EQ(-1, io_stat(g.c_str()));
  // None of the failures above may have reached the user: they are reported by return value alone.
  EXPECT_TRUE(app.calls.empty());
}

TEST_F(PlatformFiles, FileCopy) {
  std::string from = dir.file("from"), to = dir.file("to");
  std::string data;
  // The values wrap round through all 256 byte values, zero and line ends included, so a copy that
  // treats the data as text would differ.
  for (int i = 0; i < 20000; i++) data += (char)(i * 7);
  xttest::write_file(from, data);
  EXPECT_EQ(0, io_filecopy(from.c_str(), to.c_str()));
  EXPECT_EQ(data, xttest::file_text(to));
  // Copying an empty source over the 20000-byte target must leave it empty, with no old bytes
  // remaining.
  xttest::write_file(from, "");
  EXPECT_EQ(0, io_filecopy(from.c_str(), to.c_str()));
  EXPECT_EQ("", xttest::file_text(to));
  EXPECT_TRUE(app.calls.empty());
}

TEST_F(PlatformFiles, FileCopyFailures) {
  std::string from = dir.file("from"), to = dir.file("to");
  xttest::write_file(from, std::string(10000, 'a'));
  // The double answers No to questions asked during the failing copy.
  app.default_answer = HMB_IDNO;

  // The target cannot be written: the partial copy is removed.
  io_fault_set(IO_OP_WRITE, -1, ENOSPC);
  EXPECT_EQ(-1, io_filecopy(from.c_str(), to.c_str()));
  // The fault stays set until cleared, so it is lifted before the later checks, which must fail
  // for their own reasons.
  io_fault_clear();
  EXPECT_EQ(-1, io_stat(to.c_str()));
  // The message names the source, not the target, and appears exactly once.
  EXPECT_EQ(1, app.count_text("A " + from + " állomány másolása sikertelen!"));

  // A missing source.
  EXPECT_EQ(-1, io_filecopy(dir.file("nincs").c_str(), to.c_str()));
  EXPECT_EQ(-1, io_stat(to.c_str()));

  // A file copied onto itself is refused, not emptied.
  EXPECT_EQ(-1, io_filecopy(from.c_str(), from.c_str()));
  EXPECT_EQ(10000, io_filesize(from.c_str()));
}

TEST(PlatformMisc, DateAndRandom) {
  io_date d;
  ASSERT_EQ(0, io_getdate(&d));
  EXPECT_GE(d.year, 2000);
  EXPECT_GE(d.month, 1);
  EXPECT_LE(d.month, 12);
  EXPECT_GE(d.day, 1);
  EXPECT_LE(d.day, 31);
  EXPECT_EQ(-1, io_getdate(nullptr));
  // The draws check only the bounds, 0 to 6 for an argument of 7, not how evenly the values fall;
  // an argument of 0 gives 0.
  for (int i = 0; i < 1000; i++) {
    int r = io_random(7);
    EXPECT_GE(r, 0);
    EXPECT_LT(r, 7);
  }
  EXPECT_EQ(0, io_random(0));
}

}  // namespace
