// Tests of the topic tree file "szukites.mn1": what lines make which tree
// (levels, folders, topics, markup in titles, bad and truncated lines, too
// deep levels), writing a tree back byte for byte, the tree operations the
// dialogs use, and that a failed write keeps the user's file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dialogs/topictree.h"
#include "engine/platform/xl_appservices.h"
#include "tests/support/files.h"
#include "tests/support/tempdir.h"

namespace {

// The tree as text: one "level kind title [file]" entry per node, depth first.
std::string dump(const TopicTree& t) {
  std::string out;
  for (int i : t.walk()) {
    const TopicTreeItem* it = t.item(i);
    out += std::to_string(t.level(i)) + (it->folder ? " F " : " T ") + it->title;
    if (!it->file.empty()) out += " [" + it->file + "]";
    out += "|";
  }
  return out;
}

TEST(TopicTreeFile, LinesMakeTheTree) {
  struct Case {
    const char* what;
    std::string text;
    std::string tree;
  } cases[] = {
      {"folder, topic inside, second folder",
       "0 FEJLEC # A\r\n0.0 TVK 00010002.tvk # @l150~B\r\n0 FEJLEC # C\r\n",
       "0 F A|1 T B [00010002.tvk]|0 F C|"},
      {"a line without @l is at the top even with dots", "0.0.0 FEJLEC # A\r\n0.0 FEJLEC # B\r\n",
       "0 F A|0 F B|"},
      {"bare LF line ends", "0 FEJLEC # A\n0.0 TVK x.tvk # @l150~B\n", "0 F A|1 T B [x.tvk]|"},
      {"last line without its end", "0 FEJLEC # A\r\n0.0 TVK x.tvk # @l150~B",
       "0 F A|1 T B [x.tvk]|"},
      {"markup fields leave the title, leading blanks go",
       "0 FEJLEC #   @b~Al@i~ma\r\n", "0 F Alma|"},
      {"three levels and back", 
       "0 FEJLEC # A\r\n0.0 FEJLEC # @l150~B\r\n0.0.0 TVK c.tvk # @l300~C\r\n"
       "0.0 TVK d.tvk # @l150~D\r\n",
       "0 F A|1 F B|2 T C [c.tvk]|1 T D [d.tvk]|"},
      {"a level without a parent level is lifted", "0 FEJLEC # A\r\n0 TVK x.tvk # @l450~B\r\n",
       "0 F A|1 T B [x.tvk]|"},
      {"a first line deep down goes to the top", "0 TVK x.tvk # @l300~B\r\n", "0 T B [x.tvk]|"},
      {"a new top node ends the old branch",
       "0 FEJLEC # A\r\n0 FEJLEC # @l150~B\r\n0 FEJLEC # C\r\n0 TVK x.tvk # @l300~D\r\n",
       "0 F A|1 F B|0 F C|1 T D [x.tvk]|"},
      {"negative and huge levels", "0 FEJLEC # @l-300~A\r\n0 FEJLEC # @l99999999999999999999~B\r\n",
       "0 F A|1 F B|"},
      {"lines without # and blank lines are skipped", "\r\nrubbish\r\n0 FEJLEC # A\r\n\r\n",
       "0 F A|"},
      {"kind words in the title do not count", "0 TVK x.tvk # a FEJLEC b\r\n0 FEJLEC # c TVK d\r\n",
       "0 T a FEJLEC b [x.tvk]|0 F c TVK d|"},
      {"a topic line without a file", "0 TVK  # A\r\n", "0 T A|"},
      {"a line of neither kind is a topic", "0 # A\r\n", "0 T A|"},
      {"an unclosed field takes the rest", "0 FEJLEC # A@b\r\n", "0 F A|"},
      {"a stray terminator ends the title", std::string("0 FEJLEC # A\0B\r\n", 16), "0 F A|"},
      {"empty file", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TopicTree t;
    topictree_parse(c.text, t);
    EXPECT_EQ(c.tree, dump(t));
  }
}

TEST(TopicTreeFile, DeepLevelsStopAtTheLast) {
  std::string text = "0 FEJLEC # L0\r\n";
  for (int l = 1; l < 45; l++)
    text += "0 FEJLEC # @l" + std::to_string(150 * l) + "~L" + std::to_string(l) + "\r\n";
  TopicTree t;
  topictree_parse(text, t);
  std::vector<int> w = t.walk();
  ASSERT_EQ(45u, w.size());
  int deepest = 0;
  for (int i : w) deepest = std::max(deepest, t.level(i));
  EXPECT_EQ(TOPICTREE_MAXLEVEL - 1, deepest);
  // Written back, nothing is deeper than the last level.
  TopicTree again;
  topictree_parse(topictree_format(t), again);
  EXPECT_EQ(dump(t), dump(again));
  // Nothing can be added below the last level.
  EXPECT_EQ(-1, t.add(w.back(), "x", "", true));
}

TEST(TopicTreeFile, WrittenBackUnchanged) {
  const std::string text =
      "0 FEJLEC # A\r\n"
      "0.0 TVK 00010002.tvk # @l150~B\r\n"
      "0.0 FEJLEC # @l150~Almappa\r\n"
      "0.0.0 TVK 00030004.tvk # @l300~\xA2j sz\x81k\xA1t\x82s\r\n"
      "0 FEJLEC # C\r\n";
  TopicTree t;
  topictree_parse(text, t);
  EXPECT_EQ(text, topictree_format(t));
}

// A topic whose file is named like the folder word stays a topic when it is
// written and read again (the fuzzer's round trip found it).
TEST(TopicTreeFile, FileNamedLikeTheFolderWordStaysATopic) {
  TopicTree t;
  topictree_parse(std::string("x '\0 TVK  FEJLEC#t", 19), t);
  std::string once = topictree_format(t);
  EXPECT_EQ("0 TVK  FEJLEC # t\r\n", once);
  TopicTree again;
  topictree_parse(once, again);
  EXPECT_EQ(once, topictree_format(again));
}

TEST(TopicTreeFile, TreeOperations) {
  TopicTree t;
  int a = t.add(-1, "A", "", true);
  t.add(a, "B", "b.tvk", false);
  int c = t.add(-1, "C", "", true);
  int d = t.add(a, "D", "", true);
  int e = t.add(d, "E", "e.tvk", false);
  EXPECT_EQ("0 F A|1 T B [b.tvk]|1 F D|2 T E [e.tvk]|0 F C|", dump(t));
  EXPECT_EQ(0, t.item(a)->id);
  EXPECT_EQ(4, t.item(e)->id);
  EXPECT_EQ("0 FEJLEC # A\r\n0.0 TVK b.tvk # @l150~B\r\n0.0 FEJLEC # @l150~D\r\n"
            "0.0.0 TVK e.tvk # @l300~E\r\n0 FEJLEC # C\r\n",
            topictree_format(t));
  t.remove(d);  // with E below it
  EXPECT_EQ("0 F A|1 T B [b.tvk]|0 F C|", dump(t));
  EXPECT_EQ(nullptr, t.item(e));
  t.remove(a);
  EXPECT_EQ("0 F C|", dump(t));
  t.remove(c);
  EXPECT_TRUE(t.empty());
  EXPECT_EQ("", topictree_format(t));
  t.clear();
  EXPECT_EQ(0, t.item(t.add(-1, "X", "", true))->id);
  // A title with a line end stays one line.
  TopicTree n;
  n.add(-1, "two\r\nlines", "", true);
  EXPECT_EQ("0 FEJLEC # two\r\n", topictree_format(n));
}

// The temporary directory the dialogs and paths use.
class TmpServices : public XlHeadlessServices {
 public:
  explicit TmpServices(std::string dir) : dir_(std::move(dir)) {}
  const char* gettmpdir() override { return dir_.c_str(); }

 private:
  std::string dir_;
};

TEST(TopicTreeFile, ReadWriteAndPaths) {
  xttest::TempDir dir("topictree_");
  ASSERT_TRUE(dir.ok());
  TmpServices services(dir.path());
  ScopedService<XlAppServices> use_services(xl_app_services, services);
  const std::string path = topictree_path();
  EXPECT_EQ(dir.path() + "/szukites.mn1", path);

  TopicTree t;
  t.add(-1, "stale", "", true);
  EXPECT_EQ(1, topictree_read(path.c_str(), t));  // missing: an empty tree
  EXPECT_TRUE(t.empty());

  t.add(t.add(-1, "A", "", true), "B", "b.tvk", false);
  ASSERT_EQ(0, topictree_write(path.c_str(), t));
  TopicTree back;
  EXPECT_EQ(0, topictree_read(path.c_str(), back));
  EXPECT_EQ(dump(t), dump(back));

  // A directory in the file's place cannot be read; and a write that cannot
  // replace the file keeps what is there.
  std::string blocked = dir.path() + "/blocked";
  ASSERT_EQ(0, mkdir(blocked.c_str(), 0700));
  EXPECT_EQ(-1, topictree_read(blocked.c_str(), back));
  EXPECT_TRUE(back.empty());
  std::string sub = dir.path() + "/ro";
  ASSERT_EQ(0, mkdir(sub.c_str(), 0700));
  ASSERT_TRUE(xttest::write_file(sub + "/szukites.mn1", "0 FEJLEC # keep\r\n"));
  ASSERT_EQ(0, chmod(sub.c_str(), 0500));
  if (geteuid() != 0) {
    EXPECT_EQ(-1, topictree_write((sub + "/szukites.mn1").c_str(), t));
  }
  chmod(sub.c_str(), 0700);
  EXPECT_EQ("0 FEJLEC # keep\r\n", xttest::file_text(sub + "/szukites.mn1"));

  struct P {
    const char* file;
    bool ok;
  } paths[] = {{"00010002.tvk", true}, {"", false}, {"../x.tvk", false}, {"/etc/passwd", false},
               {"a\\b.tvk", false}, {"..", false}, {"sub/x.tvk", false}};
  for (const P& p : paths) {
    SCOPED_TRACE(p.file);
    std::string got = topictree_topic_path(p.file);
    EXPECT_EQ(p.ok ? dir.path() + "/" + p.file : std::string(), got);
  }
}

}  // namespace
