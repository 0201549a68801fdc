// Tests of the file-system utilities on a private temporary directory:
// modes, splitting and joining, renaming and copying (old targets kept on
// failure), wildcard operations through subdirectories, directories, path
// normalising, the listing and its pattern matching. Names with spaces and
// mixed case are used throughout: case is kept.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TavorinClassLib/CommonFiles/Strings.h"
#include "TavorinClassLib/TavorinToolbox/IOFileSystem.h"
#include "tests/support/files.h"
#include "tests/support/tempdir.h"

namespace {

class FileSystemTest : public ::testing::Test {
 protected:
  xttest::TempDir dir_{"cl2_fs_"};
  // Refers to the one global object, so its open-file count is shared with every other test in the
  // process.
  CIOFileSystem& fs_ = IOFileSystem;
  // access follows links, so a link whose target is gone counts as absent.
  bool exists(const std::string& p) { return access(p.c_str(), F_OK) == 0; }
};

TEST_F(FileSystemTest, StatModeTellsFilesDirectoriesAndAbsentPaths) {
  ASSERT_TRUE(xttest::write_file(dir_ / "A File.txt", "x"));
  // 0x4000 is the directory bit of the mode.
  EXPECT_NE(0, fs_.StatMode(dir_.path().c_str()) & 0x4000);
  int m = fs_.StatMode((dir_ / "A File.txt").c_str());
  EXPECT_NE(-1, m);
  EXPECT_EQ(0, m & 0x4000);
  EXPECT_EQ(-1, fs_.StatMode((dir_ / "a file.txt").c_str()));   // case counts
  EXPECT_EQ(-1, fs_.StatMode((dir_ / "missing").c_str()));
  EXPECT_EQ(-1, fs_.StatMode(nullptr));
  EXPECT_EQ(0, fs_.ChMod((dir_ / "A File.txt").c_str(), 0600));
  // The mask strips the file-type bits and leaves the permissions.
  EXPECT_EQ(0600, fs_.StatMode((dir_ / "A File.txt").c_str()) & 0777);
}

TEST(FnsplitTest, FiveOutputs) {
  struct Case {
    const char* path;
    const char* dir;
    const char* name;
    const char* ext;
    int flags;
  };
  // The flags add up 2 for a directory, 4 for a name and 8 for an extension, so a full path gives
  // 14. The split is at the last dot, which stays with the extension. A name that only starts with
  // a dot is therefore all extension.
  const Case cases[] = {
      {"a\\b\\c.tar.gz", "a/b/", "c.tar", ".gz", 14},
      {"dir/", "dir/", "", "", 2},
      {".profile", "", "", ".profile", 8},
      {"/x/My File", "/x/", "My File", "", 6},
      {"plain", "", "plain", "", 4},
      {"", "", "", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // The question mark shows that the drive output is really set to empty and not just left
    // alone.
    char drive[8] = "?", dir[4096], name[255], ext[255];
    std::string copy = c.path;
    EXPECT_EQ(c.flags, IOFileSystem.Fnsplit(copy.c_str(), drive, dir, name, ext));
    EXPECT_STREQ("", drive);
    EXPECT_STREQ(c.dir, dir);
    EXPECT_STREQ(c.name, name);
    EXPECT_STREQ(c.ext, ext);
    EXPECT_EQ(c.path, copy);   // the caller's text is not changed
    // The string form has to give the same flags and parts as the buffer form.
    CStringA d, di, n, e;
    EXPECT_EQ(c.flags, IOFileSystem.Fnsplit(c.path, d, di, n, e));
    EXPECT_EQ(c.dir, di);
    EXPECT_EQ(c.ext, e);
  }
  // Over-long names and extensions stay inside their 255-byte buffers.
  std::string longExt = "a." + std::string(400, 'e');
  char dir[4096], name[255], ext[255];
  IOFileSystem.Fnsplit(longExt.c_str(), nullptr, dir, name, ext);
  // The dot and 400 letters are cut to 254 characters plus the null. The drive output may be null.
  EXPECT_EQ(254u, strlen(ext));
  char two[255];
  // This form returns the name and its extension as one piece, so the flags are 2 + 4 = 6. With a
  // null name output, below, only the 2 for the directory remains.
  EXPECT_EQ(6, IOFileSystem.Fnsplit("x/y.z", dir, two));
  EXPECT_STREQ("y.z", two);
  EXPECT_EQ(2, IOFileSystem.Fnsplit("x/y.z", dir, nullptr));
}

TEST(FnmergeTest, JoinsWithOneSlashAndOneDot) {
  struct Case {
    const char* dir;
    const char* name;
    const char* ext;   // null: the three-part form
    const char* out;
  };
  // A slash or dot that is already there is not doubled. An empty directory adds no leading slash,
  // which would make the path absolute, and an empty extension adds no dot.
  const Case cases[] = {
      {"a", "b", nullptr, "a/b"},     {"a/", "b", nullptr, "a/b"},
      {"", "b", nullptr, "b"},        {"a", "b", "txt", "a/b.txt"},
      {"a", "b", ".txt", "a/b.txt"},  {"a", "b", "", "a/b"},
  };
  for (const auto& c : cases) {
    char out[4096];
    if (c.ext) IOFileSystem.Fnmerge(out, nullptr, c.dir, c.name, c.ext);
    else IOFileSystem.Fnmerge(out, c.dir, c.name);
    EXPECT_STREQ(c.out, out);
  }
}

TEST(FormatPathTest, NormalisesDirectoryPaths) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Trailing blanks go first, then a missing slash is added. Text of blanks alone thus ends up as
  // "/", whereas empty text stays empty.
  const Case cases[] = {
      {"a\\b  ", "a/b/"}, {"", ""}, {"   ", "/"}, {"x/", "x/"}, {"My Dir", "My Dir/"},
  };
  for (const auto& c : cases) {
    // A writable copy with room to spare, because "My Dir" grows by one slash.
    char buf[64];
    strcpy(buf, c.in);
    EXPECT_STREQ(c.out, IOFileSystem.FormatPath(buf));
    CStringA s(c.in);
    EXPECT_EQ(c.out, IOFileSystem.FormatPath(s));
  }
  CStringA s("a\\b\\c");
  // Gives 2 for the two backslashes turned, and -1 below, when none are left to turn.
  EXPECT_EQ(2, SlashWindrower(s));
  EXPECT_EQ("a/b/c", s);
  EXPECT_EQ(-1, SlashWindrower(s));
}

TEST_F(FileSystemTest, RenameCreatesOrReplacesAndKeepsTheTargetOnFailure) {
  std::string a = dir_ / "Old Name.dat", b = dir_ / "New Name.dat";
  ASSERT_TRUE(xttest::write_file(a, "first"));
  EXPECT_EQ(0, fs_.RenameFile(a.c_str(), b.c_str()));
  EXPECT_FALSE(exists(a));
  EXPECT_EQ("first", xttest::file_text(b));
  // The first rename took the source away, so it is written again with other content to show that
  // an existing target gets replaced.
  ASSERT_TRUE(xttest::write_file(a, "second"));
  EXPECT_EQ(0, fs_.MoveFile(a.c_str(), b.c_str()));
  EXPECT_EQ("second", xttest::file_text(b));
  // A missing source fails and leaves the target whole.
  EXPECT_EQ(-1, fs_.RenameFile((dir_ / "missing").c_str(), b.c_str()));
  EXPECT_EQ("second", xttest::file_text(b));
  // Renaming a file onto itself keeps it.
  EXPECT_EQ(0, fs_.RenameFile(b.c_str(), b.c_str()));
  EXPECT_EQ("second", xttest::file_text(b));
}

TEST_F(FileSystemTest, CopyAndAppend) {
  std::string src = dir_ / "Source File.bin", dst = dir_ / "Copy.bin";
  std::string big(200000, 'k');
  // One odd byte deep inside the file would reveal blocks that were copied twice, skipped or put
  // in the wrong order.
  big[123456] = 'X';
  ASSERT_TRUE(xttest::write_file(src, big));
  EXPECT_EQ(0, fs_.CopyFile(src.c_str(), dst.c_str()));
  EXPECT_EQ(big, xttest::file_text(dst));
  EXPECT_EQ(0, fs_.AppendFile(src.c_str(), dst.c_str()));
  EXPECT_EQ(big + big, xttest::file_text(dst));
  // Copying over an existing, longer file replaces it whole.
  ASSERT_TRUE(xttest::write_file(src, "short"));
  // The target holds 400,000 bytes at this point; any left behind the five new ones would show in
  // the comparison.
  EXPECT_EQ(0, fs_.CopyFile(src.c_str(), dst.c_str()));
  EXPECT_EQ("short", xttest::file_text(dst));
  // A failed copy keeps the old target and leaves no temporary file behind.
  EXPECT_EQ(-1, fs_.CopyFile((dir_ / "missing").c_str(), dst.c_str()));
  EXPECT_EQ(-1, fs_.CopyFile(dir_.path().c_str(), dst.c_str()));   // a directory
  EXPECT_EQ("short", xttest::file_text(dst));
  EXPECT_EQ(-1, fs_.CopyFile(src.c_str(), (dir_ / "no dir/x").c_str()));
  auto names = xttest::list_dir(dir_.path());
  // Only the source and the copy may be left; a third name would be a temporary file from one of
  // the failed copies.
  EXPECT_EQ(2u, names.size());
  // A file copied onto itself is not destroyed.
  EXPECT_EQ(0, fs_.CopyFile(src.c_str(), src.c_str()));
  EXPECT_EQ("short", xttest::file_text(src));
  // The copy keeps the permissions of the file it replaces.
  chmod(dst.c_str(), 0640);
  EXPECT_EQ(0, fs_.CopyFile(src.c_str(), dst.c_str()));
  EXPECT_EQ(0640, fs_.StatMode(dst.c_str()) & 0777);
}

TEST_F(FileSystemTest, DirectoriesAreMadeAndRemoved) {
  std::string deep = dir_ / "x y/Sub/z";
  // Creates all three missing levels in one call.
  EXPECT_EQ(0, fs_.MakeDir(deep.c_str()));
  EXPECT_NE(0, fs_.StatMode(deep.c_str()) & 0x4000);
  EXPECT_EQ(0, fs_.MakeDir(deep.c_str()));   // already there
  std::string dos = deep + "\\w";
  EXPECT_EQ(0, fs_.MakeDir(dos.c_str()));
  EXPECT_TRUE(exists(deep + "/w"));
  std::string file = dir_ / "plain file";
  ASSERT_TRUE(xttest::write_file(file, "x"));
  // A plain file given to DeleteDir is reported as success but left in place.
  EXPECT_EQ(0, fs_.DeleteDir(file.c_str()));
  EXPECT_TRUE(exists(file));
  EXPECT_EQ(-1, fs_.DeleteDir((dir_ / "absent").c_str()));
  // Only an empty directory is removed, and this one still holds "z".
  EXPECT_EQ(-1, fs_.DeleteDir((dir_ / "x y/Sub").c_str()));   // not empty
  EXPECT_EQ(0, fs_.DeleteDir((deep + "/w").c_str()));
  // The new name differs only in case and must still take effect, with everything below the
  // directory moving along.
  EXPECT_EQ(0, fs_.RenameDir((dir_ / "x y").c_str(), (dir_ / "X Y").c_str()));
  EXPECT_TRUE(exists(dir_ / "X Y/Sub/z"));
  EXPECT_EQ(0, fs_.DeleteFile(file.c_str()));
  EXPECT_EQ(-1, fs_.DeleteFile(file.c_str()));
}

TEST(FFCompareTest, PatternMatching) {
  struct Case {
    const char* name;
    const char* pattern;
    int match;
  };
  // For "abcbd" against "a*b?" the star has to give up the first "b", take "bc", and let the
  // second "b" match. An empty pattern does not match "x". The long row never matches, and a
  // matcher that retried every length for every star would take enormously long over it.
  const Case cases[] = {
      {"abc", "a?c", 1},   {"abc", "*c", 1},     {"abc", "a*", 1},      {"abc", "*", 1},
      {"ab", "a?c", 0},    {"ABC", "abc", 0},    {"abc", "abc", 1},     {"", "*", 1},
      {"", "?", 0},        {"a.inix", "*.inix", 1}, {"a.inix.bak", "*.inix", 0},
      {"aXbXc", "a*b*c", 1}, {"abcbd", "a*b?", 1}, {"x", "", 0},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "*a*a*a*a*a*a*a*b", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " ~ " + c.pattern);
    EXPECT_EQ(c.match, CIOFindFile::FFCompare(c.name, c.pattern));
  }
}

TEST_F(FileSystemTest, ListingByPattern) {
  for (const char* n : {"One.inix", "Two Words.inix", "three.txt"})
    ASSERT_TRUE(xttest::write_file(dir_ / n, "x"));
  // An open listing counts as an open file, so the count must rise by one with Init and fall back
  // with Reset.
  int count = fs_.GetOpenFileCount();
  CIOFindFile find;
  EXPECT_EQ(-1, find.Init("*.inix"));   // no directory part
  // The backslash before the pattern is accepted, while the paths handed out below use forward
  // slashes.
  std::string pattern = dir_.path() + "\\*.inix";
  ASSERT_EQ(0, find.Init(pattern.c_str()));
  EXPECT_EQ(count + 1, fs_.GetOpenFileCount());
  std::vector<std::string> names;
  CStringA path, name;
  while (find.Next(path, name) == 0) {
    names.push_back(name);
    EXPECT_EQ(dir_.slashed() + std::string(name), path);
  }
  // A directory is listed in no fixed order, so the names are sorted before the comparison.
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<std::string>{"One.inix", "Two Words.inix"}), names);
  EXPECT_EQ(0, find.Reset());
  EXPECT_EQ(count, fs_.GetOpenFileCount());
  // After Reset there is no listing to continue, so Next reports the end until another Init.
  EXPECT_EQ(-1, find.Next(nullptr, nullptr));
  EXPECT_EQ(-1, find.Init((dir_ / "absent").c_str(), "*"));
}

TEST_F(FileSystemTest, WildcardOperationsThroughSubdirectories) {
  const std::string src = dir_ / "Src Dir";
  ASSERT_EQ(0, fs_.MakeDir((src + "/Inner One").c_str()));
  // Each file holds its own relative name, so the content read back later tells which source it
  // came from.
  for (const char* n : {"a.tmp", "B.tmp", "keep.txt", "Inner One/c.tmp", "Inner One/keep.txt"})
    ASSERT_TRUE(xttest::write_file(src + "/" + n, n));
  const std::string to = dir_ / "Target Dir";
  ASSERT_EQ(0, fs_.MakeDir(to.c_str()));

  // The pattern is applied in each subdirectory too, and "Inner One" is created under the target
  // for the file found there.
  EXPECT_EQ(0, fs_.CopyFiles((src + "/*.tmp").c_str(), to.c_str(), true));
  EXPECT_EQ("a.tmp", xttest::file_text(to + "/a.tmp"));
  EXPECT_EQ("B.tmp", xttest::file_text(to + "/B.tmp"));
  EXPECT_EQ("Inner One/c.tmp", xttest::file_text(to + "/Inner One/c.tmp"));
  EXPECT_FALSE(exists(to + "/keep.txt"));

  // Without recursion only the top level is appended: "a.tmp" doubles, while the file in "Inner
  // One" keeps its single content.
  EXPECT_EQ(0, fs_.AppendFiles((src + "/*.tmp").c_str(), to.c_str(), false));
  EXPECT_EQ("a.tmpa.tmp", xttest::file_text(to + "/a.tmp"));
  EXPECT_EQ("Inner One/c.tmp", xttest::file_text(to + "/Inner One/c.tmp"));

  // Without recursion only the top level is deleted.
  EXPECT_EQ(0, fs_.DeleteFiles((src + "/*.tmp").c_str(), false));
  EXPECT_FALSE(exists(src + "/a.tmp"));
  EXPECT_TRUE(exists(src + "/Inner One/c.tmp"));
  // With recursion the subdirectory still holding other files stays.
  EXPECT_EQ(0, fs_.DeleteFiles((src + "/*.tmp").c_str(), true));
  EXPECT_FALSE(exists(src + "/Inner One/c.tmp"));
  EXPECT_TRUE(exists(src + "/Inner One/keep.txt"));
  // An emptied subdirectory goes.
  EXPECT_EQ(0, fs_.DeleteFiles((to + "/*").c_str(), true));
  EXPECT_FALSE(exists(to + "/Inner One"));
  // Only what lies below the given directory is deleted; the directory itself stays and takes in
  // the files moved next.
  EXPECT_TRUE(exists(to));

  // "Inner One" was deleted from the target above, so the move has to create it again.
  EXPECT_EQ(0, fs_.MoveFiles((src + "/*.txt").c_str(), to.c_str(), true));
  EXPECT_EQ("keep.txt", xttest::file_text(to + "/keep.txt"));
  EXPECT_EQ("Inner One/keep.txt", xttest::file_text(to + "/Inner One/keep.txt"));
  EXPECT_TRUE(exists(src + "/Inner One"));   // moving leaves the emptied source
  // A missing source directory is an error, not an empty match.
  EXPECT_EQ(-1, fs_.CopyFiles((dir_ / "absent/*").c_str(), to.c_str(), false));
}

// A recursive delete follows no link out of its tree.
TEST_F(FileSystemTest, RecursiveDeleteDoesNotFollowLinks) {
  const std::string outside = dir_ / "Outside";
  ASSERT_EQ(0, fs_.MakeDir((outside + "/").c_str()));
  ASSERT_TRUE(xttest::write_file(outside + "/precious.tmp", "x"));
  const std::string tree = dir_ / "Tree";
  ASSERT_EQ(0, fs_.MakeDir((tree + "/").c_str()));
  // The link points to a directory with a matching file, so a delete that entered it would remove
  // "precious.tmp".
  ASSERT_EQ(0, symlink(outside.c_str(), (tree + "/link").c_str()));
  EXPECT_EQ(0, fs_.DeleteFiles((tree + "/*").c_str(), true));
  EXPECT_TRUE(exists(outside + "/precious.tmp"));
}

}  // namespace
