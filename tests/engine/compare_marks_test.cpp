// Tests of the marked comparison text of two paragraphs: word marks, markup
// that is ignored, headings, whole-paragraph marks, and the two bounds (work
// and result size) that turn a comparison into whole-paragraph marks.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/xl_compare.h"

namespace {

std::string compare(const std::string& older, const std::string& newer, int* rc,
                    int size = XL_PARACOMPARAL_RESULTSIZE) {
  std::vector<char> buf((size_t)size + 16, 'Z');
  *rc = xl_paracomparal(older.c_str(), newer.c_str(), buf.data(), size);
  EXPECT_EQ('Z', buf[(size_t)size]) << "wrote past the size";
  return std::string(buf.data());
}

struct MarkCase {
  const char* name;
  const char* older;
  const char* newer;
  int rc;
  const char* result;
};

const MarkCase kMarkCases[] = {
    {"equal", "a b c", "a b c", 0, "a b c"},
    {"equal empty", "", "", 0, ""},
    {"last word changed", "a b", "a c", 1, "a @V~@G128~b@V~@G64~c"},
    {"inner word changed", "a b c", "a x c", 1, "a @V~@G128~b @V~@G64~x @V~@G0~c"},
    {"word inserted", "a c", "a b c", 1, "a @V~@G64~b @V~@G0~c"},
    {"word deleted", "a b c", "a c", 1, "a @V~@G128~b @V~@G0~c"},
    {"first word changed", "x b c", "y b c", 1, "@V~@G128~x @V~@G64~y @V~@G0~b c"},
    {"older empty", "", "a b", 1, "@V~@G64~a b"},
    {"newer empty", "a b", "", 1, "@V~@G128~a b"},
    {"only markup differs", "a @G4~b", "a @G2~b", 0, "a b"},
    {"footnote is ignored", "x@Bnote @G2~ more~ y", "x y", 0, "x y"},
    {"markup kept out of the marked text", "@Zbekezdes~@M3~a b", "@Zbekezdes~@M3~a @Gc~d", 1,
     "a @V~@G128~b@V~@G64~d"},
    {"repeated word aligned with the longest stretch", "a b c d b e", "x b e", 1,
     "@V~@G128~a b c d @V~@G64~x @V~@G0~b e"},
    {"heading", "@A1~I. RESZ", "@A1~II. RESZ", 1,
     "@M2~@a120~@b120~@V~@G128~I.@V~@G64~II.@V~@G0~ RESZ"},
    {"equal heading", "@A2~Cim", "@A2~Cim", 0, "@M2~@a120~@b120~Cim"},
    {"heading judged by the newer text", "@A1~a", "b", 1, "@V~@G128~a@V~@G64~b"},
};

TEST(CompareMarks, WordMarksOfParagraphPairs) {
  for (const MarkCase& c : kMarkCases) {
    int rc = -9;
    EXPECT_EQ(c.result, compare(c.older, c.newer, &rc)) << c.name;
    EXPECT_EQ(c.rc, rc) << c.name;
  }
}

// Removing the removed stretches and every mark gives the newer text back.
std::string newer_of(const std::string& marked) {
  std::string out;
  bool removed = false;
  for (size_t i = 0; i < marked.size();) {
    if (marked.compare(i, 5, "@V~@G") == 0) {
      size_t end = marked.find('~', i + 5);
      removed = std::stoi(marked.substr(i + 5, end - i - 5)) == 128;
      i = end + 1;
      continue;
    }
    if (!removed) out += marked[i];
    i++;
  }
  return out;
}

TEST(CompareMarks, LongParagraphWithOneChangeKeepsWordMarks) {
  std::string older, newer;
  for (int i = 0; i < 11000; i++) {
    std::string w = "w" + std::to_string(i % 997) + (i % 7 == 0 ? ", " : " ");
    older += w;
    newer += (i == 5500 ? std::string("CHANGED ") : w);
  }
  ASSERT_GT(older.size(), 50000u);
  int rc = 0;
  std::string got = compare(older, newer, &rc);
  EXPECT_EQ(1, rc);
  EXPECT_EQ(std::string::npos, got.find("@G132~"));
  size_t removed = got.find("@V~@G128~");
  ASSERT_NE(std::string::npos, removed);
  EXPECT_EQ(newer.substr(0, removed), got.substr(0, removed));
  EXPECT_EQ(newer, newer_of(got));
  // One removed, one added and one plain stretch.
  EXPECT_EQ(3u, (size_t)std::count(got.begin(), got.end(), '@') / 2);
}

TEST(CompareMarks, LongParagraphsOfRepeatedWordsFallBackToWholeMarks) {
  // Every word is the same: the word matching would examine every pair of
  // them, which the work bound cuts off.
  std::string older, newer;
  for (int i = 0; i < 32000; i++) older += "a ";
  newer = older;
  newer[32000] = 'b';
  int rc = 0;
  std::string got = compare(older, newer, &rc);
  EXPECT_EQ(1, rc);
  // 64,000 + 64,000 bytes and two marks do not fit in 128,000: the newer text
  // is cut at the end of the buffer.
  EXPECT_EQ((size_t)XL_PARACOMPARAL_RESULTSIZE - 1, got.size());
  EXPECT_EQ("@V~@G132~" + older + "@V~@G68~", got.substr(0, 9 + older.size() + 8));
  EXPECT_EQ(newer.substr(0, got.size() - 17 - older.size()), got.substr(17 + older.size()));

  std::vector<char> big(300000);
  EXPECT_EQ(1, xl_paracomparal(("@A1~" + older).c_str(), newer.c_str(), big.data(),
                               (int)big.size()));
  EXPECT_EQ("@V~@G132~" + older + "@V~@G68~" + newer, std::string(big.data()));
  EXPECT_EQ(1, xl_paracomparal(older.c_str(), ("@A1~" + newer).c_str(), big.data(),
                               (int)big.size()));
  EXPECT_EQ("@M2~@a60~@b60~@V~@G132~" + older + "@V~@G68~" + newer, std::string(big.data()));
}

struct SizeCase {
  int size;
  const char* result;
};

TEST(CompareMarks, ResultThatDoesNotFitFallsBackAndIsCutBetweenFields) {
  // The word-marked form "a @V~@G128~b @V~@G64~x @V~@G0~c" needs 32 bytes,
  // the whole-paragraph form 28.
  const SizeCase cases[] = {
      {32, "a @V~@G128~b @V~@G64~x @V~@G0~c"},
      {31, "@V~@G132~a b c@V~@G68~a x c"},
      {28, "@V~@G132~a b c@V~@G68~a x c"},
      {27, "@V~@G132~a b c@V~@G68~a x "},
      {24, "@V~@G132~a b c@V~@G68~a"},
      {23, "@V~@G132~a b c"},  // the second field would have no text after it
      {11, "@V~@G132~a"},
      {10, ""},
      {1, ""},
  };
  for (const SizeCase& c : cases) {
    int rc = 0;
    EXPECT_EQ(c.result, compare("a b c", "a x c", &rc, c.size)) << c.size;
    EXPECT_EQ(1, rc) << c.size;
  }
  int rc = 0;
  EXPECT_EQ("a b", compare("a b c", "a b c", &rc, 4));  // equal texts are cut too
  EXPECT_EQ(0, rc);
}

TEST(CompareMarks, BadArgumentsAreRefused) {
  char buf[16];
  EXPECT_EQ(-1, xl_paracomparal("a", "b", nullptr, 8));
  EXPECT_EQ(-1, xl_paracomparal("a", "b", buf, 0));
  EXPECT_EQ(-1, xl_paracomparal_insert("a", nullptr));
  EXPECT_EQ(-1, xl_paracomparal_delete("a", buf, 0));
  EXPECT_EQ(1, xl_paracomparal(nullptr, "b", buf, 16));
  EXPECT_STREQ("@V~@G64~b", buf);
  EXPECT_EQ(0, xl_paracomparal(nullptr, nullptr, buf, 16));
  EXPECT_STREQ("", buf);
}

struct WholeCase {
  bool insert;
  const char* text;
  int size;
  const char* result;
};

TEST(CompareMarks, WholeParagraphMarks) {
  const WholeCase cases[] = {
      {true, "@Zbekezdes~uj @G4~szoveg", 100, "@V~@G68~uj szoveg"},
      {false, "regi @Bfoot~szoveg", 100, "@V~@G132~regi szoveg"},
      {true, "@A1~I. RESZ", 100, "@M2~@a60~@b60~@V~@G68~I. RESZ"},
      {false, "@A3~Cim", 100, "@M2~@a60~@b60~@V~@G132~Cim"},
      {true, "", 100, "@V~@G68~"},
      {true, "abcdef", 12, "@V~@G68~abc"},
      {false, "abcdef", 9, ""},
  };
  for (const WholeCase& c : cases) {
    std::vector<char> buf((size_t)c.size);
    int rc = c.insert ? xl_paracomparal_insert(c.text, buf.data(), c.size)
                      : xl_paracomparal_delete(c.text, buf.data(), c.size);
    EXPECT_EQ(1, rc) << c.text;
    EXPECT_STREQ(c.result, buf.data()) << c.text;
  }
  // Without a size the comparison text's buffer size is assumed.
  std::vector<char> buf(XL_PARACOMPARAL_RESULTSIZE);
  std::string huge(200000, 'x');
  EXPECT_EQ(1, xl_paracomparal_insert(huge.c_str(), buf.data()));
  EXPECT_EQ((size_t)XL_PARACOMPARAL_RESULTSIZE - 1, strlen(buf.data()));
}

}  // namespace
