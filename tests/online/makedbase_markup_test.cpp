// Tests of the markup utilities: field removal (nested, unclosed, line feeds,
// a "~" outside fields, wide text, exact-size buffers), wildcard search and
// replace, alignment readers, cells, the optimisers and the batch driver.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/dbtext/makedbase_markup.h"
#include "tests/support/files.h"

namespace {

// A heap copy exactly as long as the text, so a write past it is caught.
std::unique_ptr<char[]> exact(const std::string& s) {
  // The extra byte holds the closing zero, so even one character too many lands outside the
  // allocation.
  std::unique_ptr<char[]> p(new char[s.size() + 1]);
  memcpy(p.get(), s.c_str(), s.size() + 1);
  return p;
}

struct KillCase {
  const char* what;
  std::string text;
  const char* prefix;
  std::string result;
};

TEST(MakedbaseMarkup, KillFieldsWithPrefix) {
  // A ~ closes the innermost open field. In x@G1@D2@b3~~~y three fields are open before the first
  // ~, so the third one ends @G and only x and y remain. In ab@G12@D3~ the single ~ closes @D,
  // which leaves @G open to the end of the text. In a~b@G1~~ the last ~ has no field to close and
  // is kept.
  const KillCase cases[] = {
      {"two fields between three letters", "a@#H1~b@#H22~c", "@#H", "abc"},
      {"adjacent fields all go", "@G1~@G2~@G3~x", "@G", "x"},
      {"nested fields go with the field", "x@G1@D2@b3~~~y", "@G", "xy"},
      {"nested field of the prefix inside another stays out", "@D1@G2~3~", "@G", "@D13~"},
      {"unclosed field goes to the end", "ab@G12@D3~", "@G", "ab"},
      {"a line feed ends an open field and goes with it", "a@G1\nb", "@G", "ab"},
      {"other fields stay", "a@D1~b@G2~", "@G", "a@D1~b"},
      {"a tilde outside fields stays", "a~b@G1~~", "@G", "a~b~"},
      {"prefix absent", "plain text", "@G", "plain text"},
      {"empty prefix does nothing", "a@G1~", "", "a@G1~"},
      {"field at the very end", "abc@#", "@#", "abc"},
      {"only a field", "@G1~", "@G", ""},
      {"empty text", "", "@G", ""},
  };
  for (const KillCase& c : cases) {
    auto buf = exact(c.text);
    xl_makedbase_killbori(buf.get(), c.prefix);
    EXPECT_EQ(c.result, buf.get()) << c.what;
  }
  // Null for either argument must do nothing; the second call also checks that the text stays as
  // it was.
  xl_makedbase_killbori(nullptr, "@G");
  auto buf = exact("a@G1~");
  xl_makedbase_killbori(buf.get(), nullptr);
  EXPECT_STREQ("a@G1~", buf.get());
}

// The rows feed both the narrow and the wide function, which must agree on every text.
struct KillAllCase {
  const char* what;
  std::string text, result;
};

// In the first row the ~ after 1 closes @G, the one after x closes @D, and the last has nothing to
// close, so y~ is left.
const KillAllCase kKillAll[] = {
    {"nested field, a letter and a stray tilde", "@D@G1~x~y~", "y~"},
    {"unclosed field to the end", "ab@D@G1~", "ab"},
    {"tilde outside fields", "~a~", "~a~"},
    {"line feed ends an open field", "a@G1\nb@c~d", "abd"},
    {"several fields", "@M3~Title @b1~of@G2~ law", "Title of law"},
    {"no fields", "plain", "plain"},
    {"lone at sign at the end", "x@", "x"},
    {"empty", "", ""},
};

TEST(MakedbaseMarkup, KillAllFields) {
  for (const KillAllCase& c : kKillAll) {
    auto buf = exact(c.text);
    xl_makedbase_killboriall(buf.get());
    EXPECT_EQ(c.result, buf.get()) << c.what;
  }
  xl_makedbase_killboriall(nullptr);
}

TEST(MakedbaseMarkup, KillAllFieldsWide) {
  for (const KillAllCase& c : kKillAll) {
    // The texts are plain ASCII, so widening them one char at a time keeps their values. The
    // closing zero is added by hand because the string's range does not include it.
    std::vector<wchar_t> w(c.text.begin(), c.text.end());
    w.push_back(0);
    std::wstring want(c.result.begin(), c.result.end());
    xl_makedbase_wkillboriall(w.data());
    EXPECT_EQ(want, w.data()) << c.what;
  }
  // Characters beyond eight bits pass untouched.
  wchar_t w[] = {0x151, L'@', L'G', L'1', L'~', 0x20AC, L'~', 0};
  xl_makedbase_wkillboriall(w);
  EXPECT_EQ(std::wstring({0x151, 0x20AC, L'~'}), w);
  // The cast picks the overload: the function also takes int*, and a bare nullptr would fit both.
  xl_makedbase_wkillboriall((wchar_t*)nullptr);
  // The engine's int form.
  int cp[] = {'a', '@', 'D', '@', 'G', '1', '~', '\n', 0x171, 0};
  xl_makedbase_wkillboriall(cp);
  EXPECT_EQ(std::vector<int>({'a', 0x171, 0}), std::vector<int>(cp, cp + 3));
}

TEST(MakedbaseMarkup, PatternSearch) {
  char text[] = "ab@G1~@M2~cd";
  char caps[9];
  // Each ? matches exactly one character, and the matched characters are written to caps in order
  // with a closing zero. The hit points into the searched text itself; @M2~ starts at offset 6.
  char* hit = xl_makedbase_reg_search(text, "@M?~", caps);
  ASSERT_NE(nullptr, hit);
  EXPECT_EQ(6, hit - text);
  EXPECT_STREQ("2", caps);
  hit = xl_makedbase_reg_search(text, "@?1~@?", caps);
  EXPECT_EQ(text + 2, hit);
  EXPECT_STREQ("GM", caps);
  EXPECT_EQ(nullptr, xl_makedbase_reg_search(text, "@X?~", caps));
  // A null pointer is accepted when the captures are not wanted.
  EXPECT_EQ(nullptr, xl_makedbase_reg_search(text, "cd?", nullptr));  // "?" needs a character
  EXPECT_EQ(nullptr, xl_makedbase_reg_search(text, "", caps));
  char nine[] = "abcdefghij";
  // The ninth ? must still match, here the letter i, but its character is not recorded.
  EXPECT_EQ(nine, xl_makedbase_reg_search(nine, "?????????", caps));
  EXPECT_STREQ("abcdefgh", caps);  // at most eight captures
}

// The buffer is the text, its zero and room, so room is the number of characters by which the text
// may grow.
struct ReplaceCase {
  const char* what;
  std::string text;
  const char* pattern;
  const char* replacement;
  size_t room;  // extra bytes of buffer
  std::string result;
  int changed;
};

TEST(MakedbaseMarkup, PatternReplace) {
  // #n in the replacement stands for capture n, counted from 0. For @G1~@G2~@G3~@G4~ the first
  // round captures 1 and 2 and writes @G2~, which then pairs with @G3~, and so on until @G4~ is
  // left. In the growth rows x[a]x needs 6 bytes where xax needed 4, so room 2 is enough and room
  // 1 leaves the text alone. The result still contains an a, but another round would need 8 bytes.
  const ReplaceCase cases[] = {
      {"two one-character fonts keep the second", "@G1~@G2~x", "@G?~@G?~", "@G#1~", 0, "@G2~x", 1},
      {"runs collapse round after round", "@G1~@G2~@G3~@G4~", "@G?~@G?~", "@G#1~", 0, "@G4~", 1},
      {"swap of two captures", "@G1~@M2~", "@G?~@M?~", "@M#1~@G#0~", 0, "@M2~@G1~", 1},
      {"reference without a capture stays", "ab", "a?", "#0#5", 1, "b#5", 1},
      {"growth within the buffer", "xax", "a", "[a]", 2, "x[a]x", 1},
      {"growth beyond the buffer stops", "xax", "a", "[a]", 1, "xax", 0},
      {"replacing a span by itself ends", "aaa", "a", "a", 0, "aaa", 0},
      {"no match", "abc", "x?", "y", 0, "abc", 0},
      {"shrinking to nothing", "@G1~@G2~", "@G?~", "", 0, "", 1},
  };
  for (const ReplaceCase& c : cases) {
    std::unique_ptr<char[]> buf(new char[c.text.size() + 1 + c.room]);
    memcpy(buf.get(), c.text.c_str(), c.text.size() + 1);
    // The capacity passed is the allocated size, closing zero included. The result is 1 only if
    // the text changed, hence 0 for aaa, where a is replaced by itself.
    EXPECT_EQ(c.changed, xl_makedbase_reg_replace(buf.get(), c.pattern, c.replacement,
                                                  c.text.size() + 1 + c.room))
        << c.what;
    EXPECT_EQ(c.result, buf.get()) << c.what;
  }
}

TEST(MakedbaseMarkup, AlignmentReaders) {
  struct Case { const char* text; int para, defcell, cell; };
  // Each reader looks at a different stretch of the text and gives -1 if it finds no alignment
  // there. In the third row para is 2 from before @u, defcell is 1 from between @u and @v, and
  // cell is -1 because no @M follows @v. The first row shows that the later of two adjacent
  // alignments wins.
  const Case cases[] = {
      {"@M2~@M3~text", 3, -1, 3},
      {"@M2~@L10,1~@M1~a", 2, 2, 1},
      {"@M2~@u1,2,3~@M1~@v1,2,3~", 2, 1, -1},
      {"@M2~@u1,2,3~@v1,2,3~", 2, -1, -1},
      {"@M1~@u1,2,3~", 1, -1, -1},
      {"plain", -1, -1, -1},
      {"", -1, -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.para, xl_makedbase_kiveszparaigazit(c.text)) << c.text;
    EXPECT_EQ(c.defcell, xl_makedbase_kiveszcelladefigazit(c.text)) << c.text;
    EXPECT_EQ(c.cell, xl_makedbase_kiveszcellaigazit(c.text)) << c.text;
  }
}

TEST(MakedbaseMarkup, CellsOneAfterAnother) {
  char text[] = "@v1,2,3~a@m4,5,6~b@L7,1~c";
  std::vector<std::string> cells;
  // A single cell can be as long as the whole text, so the output gets that size.
  std::vector<char> cell(sizeof text);
  // The call returns the start of the next cell, or null once it has copied the last one. The copy
  // is therefore stored before the loop tests p again; testing first would lose @L7,1~c.
  for (char* p = text; p;) {
    p = xl_makedbase_kiveszcella(p, cell.data());
    cells.push_back(cell.data());
  }
  EXPECT_EQ(std::vector<std::string>({"@v1,2,3~a", "@m4,5,6~b", "@L7,1~c"}), cells);
  char empty[] = "";
  EXPECT_EQ(nullptr, xl_makedbase_kiveszcella(empty, cell.data()));
  EXPECT_STREQ("", cell.data());
}

TEST(MakedbaseMarkup, SmallHelpers) {
  // The result is the index of the ~ that ends the field. A start outside a field works too: from
  // index 4 the x is passed and the ~ at 5 is found. A missing ~ or a start beyond the text gives
  // -1.
  EXPECT_EQ(3, xl_makedbase_kihagybori("@G1~x~", 0));
  EXPECT_EQ(5, xl_makedbase_kihagybori("@G1~x~", 4));
  EXPECT_EQ(-1, xl_makedbase_kihagybori("@G1", 0));
  EXPECT_EQ(-1, xl_makedbase_kihagybori("ab", 9));
  char out[16] = "ab";
  // The field overwrites the closing zero at index 2 and gets a new one behind it; the returned 5
  // is the position for the next append.
  EXPECT_EQ(5, xl_makedbase_elteszbori(out, 2, "@G~"));
  EXPECT_STREQ("ab@G~", out);
  // Fields must balance in both directions: an unclosed field and a ~ without a field each give
  // -1, while nested fields and an empty text pass.
  EXPECT_EQ(0, xl_makedbase_checkbori("@G1~@D@b~~"));
  EXPECT_EQ(-1, xl_makedbase_checkbori("@G1"));
  EXPECT_EQ(-1, xl_makedbase_checkbori("x~"));
  EXPECT_EQ(0, xl_makedbase_checkbori(""));
}

// A row holds the return value and the text left in the buffer, which is empty after a failure.
// Both optimisers use this type.
struct OptCase {
  const char* what;
  std::string text;
  int result;
  std::string out;
};

TEST(MakedbaseMarkup, Optimise) {
  // Layout fields are held back until content comes and are then written in the order @G, @l, @t,
  // @a, @b, @i. Spaces do not count as content, so in the fifth row both the leading and the inner
  // spaces end up before @G1~. The default alignment is 3, or 2 after @A2~, and a field that only
  // repeats it is dropped. Indents 34 and 35 both become 36, so the second one is a repeat and
  // goes.
  const OptCase cases[] = {
      {"removed fields and repeated fonts", "@#H1~@G2~@G2~ab", 0, "@G2~ab"},
      {"a font written once while it does not change", "@G2~a@G2~b@G3~c", 0, "@G2~ab@G3~c"},
      {"held-back layout goes before content in a fixed order",
       "@i5~@b1~@a2~@t3~@l4~@G6~x", 0, "@G6~@l4~@t3~@a2~@b1~@i5~x"},
      {"trailing layout is dropped", "ab@G3~  \r\n", 0, "ab  \r\n"},
      {"spaces do not flush", "  @G1~ x", 0, "   @G1~x"},
      {"alignment equal to the default is dropped", "@M3~text", 0, "text"},
      {"alignment other than the default stays", "@M1~text", 0, "@M1~text"},
      {"default is 2 with a heading field", "@A2~@M2~Title", 0, "@A2~Title"},
      {"hanging indents merge to 36", "@i34~a@i35~b", 0, "@i36~ab"},
      {"code point after the held-back fields", "@G1~@#Y337~", 0, "@G1~@#Y337~"},
      {"hex fields in lower case", "@0FF~@1A~x", 0, "@0ff~@1a~x"},
      {"validity field lower case", "@2ABCDABCE~x", 0, "@2abcdabce~x"},
      {"empty validity fields dropped", "@2FFF2FFF2~@2fff0fff1~x", 0, "x"},
      {"cell codes with four-digit third number", "@v1,2,3~a@m4,5,6~b", 0,
       "@v1,2,0003~a@m4,5,0006~b"},
      {"cell code without three numbers fails", "@v1,2~a", -1, ""},
      {"table paragraph alignment before @u", "@M2~@u1,2,3~@v1,2,3~a", 0,
       "@M2~@u1,2,3~@v1,2,0003~a"},
      {"other fields copied with nested fields", "@D12@b3~~x", 0, "@D12@b3~~x"},
      {"gazette-only fields removed", "@S1~@F1~@*~@f2~x", 0, "x"},
  };
  for (const OptCase& c : cases) {
    // The optimiser works in place and can lengthen the text, as the padded cell numbers show. The
    // buffer therefore has the full 64000 bytes and not just the size of the text.
    std::vector<char> buf(64000);
    memcpy(buf.data(), c.text.c_str(), c.text.size() + 1);
    EXPECT_EQ(c.result, xl_makedbase_optimizebori(buf.data())) << c.what;
    EXPECT_EQ(c.out, buf.data()) << c.what;
  }
}

TEST(MakedbaseMarkup, OptimiseLimits) {
  std::vector<char> buf(64000, 'x');
  buf[63999] = 0;  // 63,999 characters fit
  EXPECT_EQ(0, xl_makedbase_optimizebori(buf.data()));
  EXPECT_EQ(63999u, strlen(buf.data()));
  // Growing past the limit fails and empties the text.
  std::string grow;
  while (grow.size() < 63000) grow += "@m1,1,1~";
  // 7875 copies make exactly 63000 characters, which fit at first. Padding the third number to
  // four digits turns each 8 characters into 11, or 86625 in all, past the limit of 63999.
  memcpy(buf.data(), grow.c_str(), grow.size() + 1);
  EXPECT_EQ(-1, xl_makedbase_optimizebori(buf.data()));
  EXPECT_STREQ("", buf.data());
  // The konv form takes longer texts and keeps @S and the special fields.
  std::vector<char> big(256000, 'y');
  big[100000] = 0;
  EXPECT_EQ(0, xl_makedbase_optimizeborikonv(big.data()));
  EXPECT_EQ(100000u, strlen(big.data()));
  // The plain form would remove @S1~, write the hex field in lower case and drop the validity
  // field; here the text must come back unchanged.
  strcpy(big.data(), "@S1~@0FF~@2FFF2FFF2~x");
  EXPECT_EQ(0, xl_makedbase_optimizeborikonv(big.data()));
  EXPECT_STREQ("@S1~@0FF~@2FFF2FFF2~x", big.data());
}

TEST(MakedbaseMarkup, OldOptimiser) {
  // The rules differ from those of the optimiser above: alignment goes before the font, and @M3~
  // stays although it equals the default there. Only the last field of a kind in a run survives,
  // so @G1~@M2~@G3~ becomes @M2~@G3~.
  const OptCase cases[] = {
      {"font, alignment, font", "@G1~@M2~@G3~x", 0, "@M2~@G3~x"},
      {"alignment goes before the font", "@G1~@M2~x", 0, "@M2~@G1~x"},
      {"runs of one kind collapse", "@M1~@M2~@M3~x", 0, "@M3~x"},
      {"layout before the line end dropped", "x@G1~@M2~\r\n", 0, "x\r\n"},
      {"layout before a cell dropped", "x@G1~@m5~", 0, "x@m5~"},
      {"removed fields", "@#H1~@H2~@#A1~@A0~a@i35~", 0, "a@i36~"},
  };
  for (const OptCase& c : cases) {
    // An exact-size buffer is enough because no expected text is longer than its input; @i35~ and
    // @i36~ have the same length.
    auto buf = exact(c.text);
    EXPECT_EQ(c.result, OLD_xl_makedbase_optimizebori(buf.get())) << c.what;
    EXPECT_EQ(c.out, buf.get()) << c.what;
  }
}

class OptimizeCreateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp_.ok());
    dir_ = tmp_.path();
    // The closing slash is part of both folder names, so a file name can be appended directly.
    src_ = dir_ + "/src/";
    dst_ = dir_ + "/dst/";
    mkdir(src_.c_str(), 0777);
    mkdir(dst_.c_str(), 0777);
  }
  static std::vector<std::string> list(const std::string& d);
  // The length comes from the string object, so texts with zero bytes are written whole. A failed
  // ASSERT leaves only this helper, and the calling test goes on.
  static void write(const std::string& path, const std::string& body) {
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    fwrite(body.data(), 1, body.size(), f);
    fclose(f);
  }
  static std::string read(const std::string& path) {
    std::string s;
    // The marker keeps a target that cannot be read apart from one that is empty.
    return xttest::read_file(path, &s) ? s : "<missing>";
  }
  xttest::TempDir tmp_{"xtoptimize"};
  std::string dir_, src_, dst_;
};

}  // namespace

#include <dirent.h>
#include <sys/stat.h>

namespace {

// The names come in whatever order readdir gives, and a folder that cannot be opened yields an
// empty list. A caller that compares more than emptiness would have to sort first.
std::vector<std::string> OptimizeCreateTest::list(const std::string& d) {
  std::vector<std::string> names;
  if (DIR* dp = opendir(d.c_str())) {
    while (dirent* e = readdir(dp)) {
      std::string n = e->d_name;
      if (n != "." && n != ".." && n != "src" && n != "dst") names.push_back(n);
    }
    closedir(dp);
  }
  return names;
}

// The callback has no parameter for caller data, so what it sees goes into globals, which a test
// must reset before the run.
long g_progress_calls;
std::string g_progress_names;
int progress(long zero, long count, char* name) {
  // This keeps the number handed in by the driver and does not count the calls; the joined names
  // show how often the callback ran.
  g_progress_calls = count;
  g_progress_names += std::string(name) + ",";
  return zero == 0 ? 0 : 1;
}

TEST_F(OptimizeCreateTest, OptimisesListedTexts) {
  // The file name follows the #, and a line without one is passed over. A semicolon separates
  // further names on the same line.
  write(dir_ + "/list.txt",
        "1 2 3 #A.TXT title\r\n"
        "no hash here\r\n"
        "4 5 6 #B.TXT;B.PDF other\r\n");
  // Three of the six lines survive. Besides the dropped lines, the expected text shows each &
  // turned into a dot, so kept..&x becomes kept...x.
  write(src_ + "A.TXT",
        "@M1~@G2~Line one && more&.\r\n"        // first @M1~ becomes @M3~ (the default)
        "@200010001~dropped: equal days\r\n"
        "@200010002~@A2~\r\n"                     // one short field after the validity field
        "@200010002~abcd@D12~\r\n"                // four characters and one short field
        "@200010002~abcde@D12~\r\n"               // five characters: kept
        "@200010002~kept..&x ~.&y\r\n");
  write(src_ + "B.TXT", "@G1~plain\r\n");
  // The length 11 is needed because the literal contains a zero byte, where a plain conversion
  // would stop. The file must arrive byte for byte.
  write(src_ + "B.PDF", std::string("%PDF\0binary", 11));
  // Links planted at the fixed temporary names of the targets are left
  // alone: each temporary file gets a name of its own, made exclusively.
  write(dir_ + "/victim", "keep");
  for (const char* t : {"A.TXT.$$$", "B.TXT.$$$", "B.PDF.$$$"})
    ASSERT_EQ(0, symlink((dir_ + "/victim").c_str(), (dst_ + t).c_str()));
  g_progress_calls = 0;
  g_progress_names.clear();
  ASSERT_EQ(0, xl_makedbase_optimizecreate((dir_ + "/list.txt").c_str(), src_.c_str(),
                                           dst_.c_str(), progress));
  EXPECT_EQ("keep", read(dir_ + "/victim"));
  for (const char* t : {"A.TXT.$$$", "B.TXT.$$$", "B.PDF.$$$"}) remove((dst_ + t).c_str());
  // Progress is reported per list line and not per file: B.PDF is processed but its name does not
  // appear.
  EXPECT_EQ(2, g_progress_calls);
  EXPECT_EQ("A.TXT,B.TXT,", g_progress_names);
  EXPECT_EQ("@G2~Line one .. more..\r\n"
            "@200010002~abcde@D12~\r\n"
            "@200010002~kept...x ~..y\r\n",
            read(dst_ + "A.TXT"));
  EXPECT_EQ("@G1~plain\r\n", read(dst_ + "B.TXT"));
  EXPECT_EQ(std::string("%PDF\0binary", 11), read(dst_ + "B.PDF"));
}

TEST_F(OptimizeCreateTest, BadValidityFieldFailsAndLeavesNoTarget) {
  write(dir_ + "/list.txt", "#C.TXT\r\n");
  // The first line is good, so the failure comes when part of the text has already been handled.
  // The validity field has three hex digits where the others have eight.
  write(src_ + "C.TXT", "fine\r\n@2FFF~short\r\n");
  EXPECT_EQ(-1, xl_makedbase_optimizecreate((dir_ + "/list.txt").c_str(), src_.c_str(),
                                            dst_.c_str(), nullptr));
  EXPECT_EQ("<missing>", read(dst_ + "C.TXT"));
  // The folder must be quite empty, which also rules out a leftover temporary file.
  EXPECT_TRUE(list(dst_).empty());
}

TEST_F(OptimizeCreateTest, LineStartingWithZeroByteIsSkipped) {
  // The line before is long, so the emptied line keeps its heap storage.
  std::string text = "1 2 3 #A.TXT a first line longer than a short string\r\n";
  // The 13 counts the leading zero byte and the line end. GONE.TXT has no source file, so treating
  // this line as an entry would make the whole run fail, while B.TXT behind it proves that reading
  // goes on. The list ends with a lone zero byte that has no line end.
  text += std::string("\0 #GONE.TXT\r\n", 13) + "4 #B.TXT\r\n" + std::string(1, '\0');
  write(dir_ + "/list.txt", text);
  write(src_ + "A.TXT", "@G1~plain\r\n");
  write(src_ + "B.TXT", "@G2~plain\r\n");
  EXPECT_EQ(0, xl_makedbase_optimizecreate((dir_ + "/list.txt").c_str(), src_.c_str(),
                                           dst_.c_str(), nullptr));
  EXPECT_EQ("@G1~plain\r\n", read(dst_ + "A.TXT"));
  EXPECT_EQ("@G2~plain\r\n", read(dst_ + "B.TXT"));
  EXPECT_EQ("<missing>", read(dst_ + "GONE.TXT"));
}

TEST_F(OptimizeCreateTest, MissingFilesAndNamesLeavingTheFolderFail) {
  EXPECT_EQ(-1, xl_makedbase_optimizecreate((dir_ + "/nolist.txt").c_str(), src_.c_str(),
                                            dst_.c_str(), nullptr));
  write(dir_ + "/list.txt", "#MISSING.TXT\r\n");
  EXPECT_EQ(-1, xl_makedbase_optimizecreate((dir_ + "/list.txt").c_str(), src_.c_str(),
                                            dst_.c_str(), nullptr));
  write(dir_ + "/list.txt", "#../escape.TXT\r\n");
  // The file really exists where src/../escape.TXT leads, so the expected failure comes from the
  // name and not from a missing source.
  write(dir_ + "/escape.TXT", "x\r\n");
  EXPECT_EQ(-1, xl_makedbase_optimizecreate((dir_ + "/list.txt").c_str(), src_.c_str(),
                                            dst_.c_str(), nullptr));
  remove((dir_ + "/escape.TXT").c_str());
}

}  // namespace
