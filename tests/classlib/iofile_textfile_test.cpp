// Tests of CIOTextFile: the byte-order mark and its encodings (UTF-8,
// UTF-16 LE, UTF-32 LE, a big-endian mark, none), UTF-8 decoding and
// encoding at their edges, odd byte counts, unpaired surrogates, and text
// written and read back in every encoding.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TavorinClassLib/CommonFiles/Strings.h"
#include "TavorinClassLib/TavorinToolbox/IOFile.h"
#include "tests/support/files.h"
#include "tests/support/tempdir.h"

namespace {

class TextFileTest : public ::testing::Test {
 protected:
  xttest::TempDir dir_{"cl2_textfile_"};
  // Built from dir_, so it has to be declared after it: members are initialised in the order of
  // declaration.
  std::string path_ = dir_ / "text.txt";

  // Opens a file holding exactly these bytes for reading.
  void OpenWith(CIOTextFile& f, const std::string& bytes) {
    // A failed ASSERT leaves only this helper; the calling test goes on to its next statement.
    ASSERT_TRUE(xttest::write_file(path_, bytes));
    ASSERT_EQ(0, f.OpenA(path_.c_str(), "rb"));
  }
};

TEST_F(TextFileTest, ReadBomChoosesTheEncodingAndSkipsTheMark) {
  struct Case {
    const char* what;
    std::string bytes;
    int encoding;
    long position;
  };
  // The UTF-32 LE mark begins with the two bytes of the UTF-16 LE mark, so the longer one has to
  // be recognised first. Strings holding zero bytes need an explicit length, and "A" stands in a
  // separate literal because it would otherwise be read as part of the hex escape.
  const Case cases[] = {
      {"UTF-8", "\xEF\xBB\xBF" "A", IOENC_UTF8, 3},
      {"UTF-8 mark alone", "\xEF\xBB\xBF", IOENC_UTF8, 3},
      {"UTF-32 LE", std::string("\xFF\xFE\0\0", 4), IOENC_UTF32, 4},
      {"UTF-16 LE", std::string("\xFF\xFE" "A\0", 4), IOENC_UTF16, 2},
      {"UTF-16 LE mark alone", "\xFF\xFE", IOENC_UTF16, 2},
      {"UTF-16 BE", "\xFE\xFF", IOENC_BIGENDIAN, 0},
      {"UTF-32 BE", std::string("\0\0\xFE\xFF", 4), IOENC_BIGENDIAN, 0},
      {"none", "AB", IOENC_ANSI, 0},
      {"half a UTF-8 mark", "\xEF\xBB", IOENC_ANSI, 0},
      {"empty file", "", IOENC_ANSI, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CIOTextFile f;
    OpenWith(f, c.bytes);
    EXPECT_EQ(c.encoding, f.ReadBOM());
    EXPECT_EQ(c.encoding, f.Encoding());
    // Recognised marks are skipped, so reading goes on with the text. A big-endian mark or no mark
    // leaves the position at 0.
    EXPECT_EQ(c.position, f.Tell());
  }
}

TEST_F(TextFileTest, Utf8DecodingAtItsEdges) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<int> chars;   // by Utf8GetcW until -1
  };
  // C3 A1 gives 3 * 64 + 0x21 = 0xE1. A sequence broken by another byte gives FFFD, and that byte
  // is then read as a character of its own, so a line feed is not lost. A sequence cut off by the
  // end of the file gives only the end, and a stray continuation byte is returned as it is.
  const Case cases[] = {
      {"two bytes", "\xC3\xA1", {0xE1}},
      {"three bytes", "\xE2\x82\xAC", {0x20AC}},
      {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
      {"six bytes", "\xFC\x84\x80\x80\x80\x80", {0x4000000}},
      {"FE and five continuations", "\xFE\x80\x80\x80\x80\x80" "A", {0, 'A'}},
      {"cut at the end", "A\xE2\x82", {'A'}},
      {"stray continuation byte", "\x80" "b", {0x80, 'b'}},
      {"lead then a line feed", "\xC3\n" "x", {0xFFFD, '\n', 'x'}},
      {"lead then ASCII", "\xE2\x82" "A", {0xFFFD, 'A'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CIOTextFile f(IOENC_UTF8);
    OpenWith(f, c.bytes);
    std::vector<int> got;
    // The guard ends the loop after 20 characters, so a decoder that never reported the end would
    // fail the comparison and not hang the test.
    for (int ch, guard = 0; (ch = f.Utf8GetcW()) != -1 && guard < 20; guard++) got.push_back(ch);
    EXPECT_EQ(c.chars, got);
  }
}

TEST_F(TextFileTest, Utf8Encoding) {
  struct Case {
    int ch;
    std::string bytes;
  };
  // U+0151 splits into 5 and 0x11, which become C5 and 91. Values beyond the Unicode range still
  // take the old six-byte form.
  const Case cases[] = {
      {'A', "A"},
      {0x151, "\xC5\x91"},
      {0x20AC, "\xE2\x82\xAC"},
      {0x1F600, "\xF0\x9F\x98\x80"},
      {0x4000000, "\xFC\x84\x80\x80\x80\x80"},
      {-56, "\xC8"},   // negative values go as their low byte
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ch);
    {
      // The inner block destroys the writer, so the file is closed before its bytes are read back.
      CIOTextFile f(IOENC_UTF8);
      ASSERT_EQ(0, f.OpenA(path_.c_str(), "wb"));
      EXPECT_NE(-1, f.Utf8PutcW(c.ch));
    }
    EXPECT_EQ(c.bytes, xttest::file_text(path_));
  }
}

// Narrow text (the library's page: ő F5, ű FB) through every encoding.
TEST_F(TextFileTest, NarrowTextRoundTripsThroughEveryEncoding) {
  const std::string narrow = "\xC1rv\xEDzt\xFBr\xF5 t\xFCk\xF6rf\xFAr\xF3g\xE9p";
  struct Case {
    const char* what;
    int encoding;
    std::string stored;   // the file's bytes after the mark for "ő"
  };
  // U+0151 is stored with its low byte first, 51 01, and UTF-32 adds two zero bytes.
  const Case cases[] = {
      {"ANSI", IOENC_ANSI, "\xF5"},
      {"UTF-8", IOENC_UTF8, "\xC5\x91"},
      {"UTF-16", IOENC_UTF16, std::string("\x51\x01", 2)},
      {"UTF-32", IOENC_UTF32, std::string("\x51\x01\0\0", 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      CIOTextFile f(c.encoding);
      ASSERT_EQ(0, f.OpenA(path_.c_str(), "wb"));
      ASSERT_EQ(0, f.WriteBOM());
      f.PutsA("\xF5");
      f.PutLineA(narrow.c_str());
      // Text put in through %s is converted like any other, so the byte FB has to come back as FB
      // from every encoding.
      f.PrintfA("%d|%s\n", 42, "\xFB");
    }
    std::string all = xttest::file_text(path_);
    // The mark takes 3, 2 or 4 bytes; the one-byte encoding writes none, so its text starts at
    // offset 0.
    size_t mark = c.encoding == IOENC_UTF8 ? 3 : c.encoding == IOENC_UTF16 ? 2 : c.encoding == IOENC_UTF32 ? 4 : 0;
    EXPECT_EQ(c.stored, all.substr(mark, c.stored.size()));
    // Created without an encoding: the reader learns it from ReadBOM alone.
    CIOTextFile r;
    ASSERT_EQ(0, r.OpenA(path_.c_str(), "rb"));
    EXPECT_EQ(c.encoding, r.ReadBOM());
    // The character arrives as the positive value 0xF5, not as a negative char, and so cannot be
    // mistaken for -1.
    EXPECT_EQ(0xF5, r.GetcA());
    CStringA line;
    EXPECT_EQ(0, r.GetLineA(line));
    EXPECT_EQ(narrow, line);
    EXPECT_EQ(0, r.GetLineA(line));
    EXPECT_EQ("42|\xFB", line);
    // The line feed that closes the second line does not start a third one.
    EXPECT_EQ(-1, r.GetLineA(line));
  }
}

// Wide text with characters beyond 16 bits keeps them in every Unicode encoding.
TEST_F(TextFileTest, WideTextRoundTrips) {
  const std::wstring text = L"\u0151\u20ac \U0001F600 x";
  for (int enc : {IOENC_UTF8, IOENC_UTF16, IOENC_UTF32}) {
    SCOPED_TRACE(enc);
    {
      CIOTextFile f(enc);
      ASSERT_EQ(0, f.OpenA(path_.c_str(), "wb"));
      f.WriteBOM();
      EXPECT_EQ(1, f.PutsW(text.c_str()));
      // PutsW adds no line end, so the line feed comes from here, and the "z" after it is left for
      // the checks that follow the first line.
      EXPECT_EQ(2, f.WriteTextW(L"\nz", 2));
    }
    CIOTextFile r;
    ASSERT_EQ(0, r.OpenA(path_.c_str(), "rb"));
    r.ReadBOM();
    CStringW line;
    EXPECT_EQ(0, r.GetLineW(line));
    EXPECT_EQ(text, line);
    // Peeking leaves the character in place, so the ReadTextW below still gets it.
    EXPECT_EQ((wint_t)L'z', r.PeekcW());
    wchar_t rest[4] = {};
    EXPECT_EQ(1, r.ReadTextW(rest, 3));
    EXPECT_STREQ(L"z", rest);
  }
  // The surrogate pair as UTF-16 stores.
  CIOTextFile f(IOENC_UTF16);
  ASSERT_EQ(0, f.OpenA(path_.c_str(), "wb"));
  f.PutsW(L"\U0001F600");
  // Closed explicitly, because the file is read back while the object is still alive.
  f.Close();
  // 0x1F600 less 0x10000 is 0xF600; its upper ten bits give D83D and its lower ten DE00, each
  // stored low byte first. No mark was written, so these four bytes are the whole file.
  EXPECT_EQ(std::string("\x3D\xD8\x00\xDE", 4), xttest::file_text(path_));
}

TEST_F(TextFileTest, Utf16OddBytesAndUnpairedSurrogates) {
  struct Case {
    const char* what;
    std::string bytes;   // after the mark
    std::wstring chars;  // by ReadTextW
  };
  // A last odd byte is dropped, a proper pair becomes one wide character, and an unpaired
  // surrogate is passed on unchanged. The character after a lone high surrogate must not be
  // swallowed with it.
  const Case cases[] = {
      {"odd byte count", std::string("A\0B", 3), L"A"},
      {"single byte", "A", L""},
      {"pair", std::string("\x3D\xD8\x00\xDE" "C\0", 6), L"\U0001F600C"},
      {"high surrogate then a letter", std::string("\x3D\xD8" "C\0", 4), std::wstring(L"\xD83D") + L"C"},
      {"high surrogate at the end", std::string("C\0\x3D\xD8", 4), std::wstring(L"C") + L"\xD83D"},
      {"high surrogate and an odd byte", std::string("\x3D\xD8" "C", 3), L"\xD83D"},
      {"low surrogate alone", std::string("\x00\xDE" "C\0", 4), std::wstring(L"\xDE00") + L"C"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CIOTextFile f;
    OpenWith(f, "\xFF\xFE" + c.bytes);
    ASSERT_EQ(IOENC_UTF16, f.ReadBOM());
    wchar_t buf[16] = {};
    int n = f.ReadTextW(buf, 15);
    EXPECT_EQ(c.chars, std::wstring(buf, (size_t)n));
    // The end has to be stable: a second read after the leftover byte still gives 0.
    EXPECT_EQ(0, f.ReadTextW(buf, 15));
    // The line reader gives the same and then the end.
    CIOTextFile g;
    OpenWith(g, "\xFF\xFE" + c.bytes);
    g.ReadBOM();
    CStringW line;
    int r = g.GetLineW(line);
    // With only half a unit in the file there is no character at all, so the line reader must
    // report the end and not an empty line.
    if (c.chars.empty()) {
      EXPECT_EQ(-1, r);
    } else {
      EXPECT_EQ(0, r);
      EXPECT_EQ(c.chars, line);
    }
  }
}

TEST_F(TextFileTest, Utf32OddBytes) {
  CIOTextFile f;
  // Ten bytes: the mark, a whole "A", and two of the four bytes of a "B", which count as the end.
  OpenWith(f, std::string("\xFF\xFE\0\0" "A\0\0\0" "B\0", 10));
  ASSERT_EQ(IOENC_UTF32, f.ReadBOM());
  EXPECT_EQ('A', f.GetcA());
  EXPECT_EQ(-1, f.GetcA());
}

TEST_F(TextFileTest, BigEndianMarkReadsBytesUnconverted) {
  CIOTextFile f;
  OpenWith(f, std::string("\xFE\xFF\0A", 4));
  ASSERT_EQ(IOENC_BIGENDIAN, f.ReadBOM());
  // ReadBOM left the position at 0, so the mark itself is read as ordinary bytes: FE here, then
  // the other three below.
  EXPECT_EQ(0xFE, f.GetcA());
  char buf[8];
  EXPECT_EQ(3, f.ReadTextA(buf, 8));
  EXPECT_EQ(-1, f.WriteBOM());
}

TEST_F(TextFileTest, WriteBomByEncoding) {
  struct Case {
    int encoding;
    int result;
    std::string bytes;
  };
  // An encoding without a mark succeeds and writes nothing, while the big-endian one is refused
  // with -1 and also leaves the file empty.
  const Case cases[] = {
      {IOENC_PLAIN, 0, ""},
      {IOENC_ANSI, 0, ""},
      {IOENC_UTF8, 0, "\xEF\xBB\xBF"},
      {IOENC_UTF16, 0, "\xFF\xFE"},
      {IOENC_UTF32, 0, std::string("\xFF\xFE\0\0", 4)},
      {IOENC_BIGENDIAN, -1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoding);
    {
      CIOTextFile f(c.encoding);
      ASSERT_EQ(0, f.OpenA(path_.c_str(), "wb"));
      EXPECT_EQ(c.result, f.WriteBOM());
    }
    EXPECT_EQ(c.bytes, xttest::file_text(path_));
  }
}

// A narrow ÿ (FF) from a UTF-8 file is a character like any other, not the end.
TEST_F(TextFileTest, Utf8ByteFFIsNotTheEnd) {
  CIOTextFile f;
  OpenWith(f, "\xEF\xBB\xBF" "a\xC3\xBF" "b");
  f.ReadBOM();
  char buf[8] = {};
  // C3 BF decodes to FF, which as a signed char equals -1. The end therefore has to be tested on
  // the int value, before it is narrowed.
  EXPECT_EQ(3, f.ReadText(buf, 7));
  EXPECT_STREQ("a\xFF" "b", buf);
}

TEST_F(TextFileTest, MarkOperationsOfAnUnopenedFileThrow) {
  CIOTextFile f(IOENC_UTF8);
  for (int op = 0; op < 2; op++) {
    try {
      if (op == 0) f.ReadBOM();
      else f.WriteBOM();
      ADD_FAILURE() << "nothing thrown";
    } catch (char* text) {
      // The bare text, without the "ERROR:<...>, param:<...>" frame that the operations of CIOFile
      // throw.
      EXPECT_STREQ("CIOFile:unopened file", text);
      delete[] text;
    }
  }
}

TEST(TextConversionTest, HelpersStayInTheirBuffers) {
  char narrow[4];
  // Length -1 means up to the null. Five characters meet a four-byte buffer, so three are
  // converted and the fourth byte takes the null.
  EXPECT_EQ(3, UniToAnsi(L"\u0151\u0171xyz", -1, narrow, 4));
  EXPECT_STREQ("\xF5\xFBx", narrow);
  // With no room even for the null, nothing is converted and the result is 0.
  EXPECT_EQ(0, UniToAnsi(L"abc", 3, narrow, 0));
  // U+0161 has no place in the library's page and becomes a blank. The length of 1 stops before
  // "bc".
  EXPECT_EQ(1, UniToAnsi(L"\u0161bc", 1, narrow, 4));
  EXPECT_STREQ(" ", narrow);
  wchar_t wide[3];
  // The size counts wide characters: two are converted and the third place holds the null.
  EXPECT_EQ(2, AnsiToUni("\xF5\xFB\xE9", -1, wide, 3));
  EXPECT_EQ(0x151, wide[0]);
  EXPECT_EQ(0x171, wide[1]);
  EXPECT_EQ(0, wide[2]);
}

}  // namespace
