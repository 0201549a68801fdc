// Tests of CIOFile: opening and its thrown texts, standard streams, the
// open-file count, block reads at the end and in pieces, lines, 64-bit
// positions and sizes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "TavorinClassLib/CommonFiles/Strings.h"
#include "TavorinClassLib/TavorinToolbox/IOFile.h"
#include "TavorinClassLib/TavorinToolbox/IOFileSystem.h"
#include "tests/support/files.h"
#include "tests/support/tempdir.h"

namespace {

// Runs f and returns the text it threw (freed here), or "" when it threw nothing.
std::string thrown(const std::function<void()>& f) {
  // Narrow calls throw char* and wide ones wchar_t*, so both are caught. The text is copied before
  // the array is freed.
  try {
    f();
  } catch (char* text) {
    std::string s = text;
    delete[] text;
    return s;
  } catch (wchar_t* text) {
    std::wstring w = text;
    delete[] text;
    // Each wide character is cut down to one char, which keeps plain ASCII texts intact.
    return std::string(w.begin(), w.end());
  }
  // An empty result stands for "no throw", which stays distinct because the texts expected in
  // these tests are never empty.
  return "";
}

class CIOFileTest : public ::testing::Test {
 protected:
  // The test framework builds a new fixture for each test, so each one works in its own directory.
  xttest::TempDir dir_{"cl2_iofile_"};
};

TEST_F(CIOFileTest, OpeningFailuresThrowOrReturnByMode) {
  std::string missing = dir_ / "missing.bin";
  CIOFile f;
  // A failed open for reading throws, while the failed open for writing below returns -1. Both
  // leave the object unopened and ready for another try.
  EXPECT_EQ("ERROR:<CIOFile:file opening failed>, param:<" + missing + ">",
            thrown([&] { f.OpenA(missing.c_str(), "rb"); }));
  EXPECT_FALSE(f.IsOpened());
  EXPECT_EQ(-1, f.OpenA((dir_ / "no/such/dir/x.bin").c_str(), "wb"));
  EXPECT_FALSE(f.IsOpened());
  EXPECT_EQ("ERROR:<CIOFile:bad or missing filename>, param:<>",
            thrown([&] { f.OpenA("", "rb"); }));

  std::string a = dir_ / "a.txt", b = dir_ / "b.txt";
  ASSERT_TRUE(xttest::write_file(a, "x"));
  ASSERT_TRUE(xttest::write_file(b, "y"));
  ASSERT_EQ(0, f.OpenA(a.c_str(), "rb"));
  EXPECT_EQ("ERROR:<CIOFile:file already opened>, param:<" + b + ">",
            thrown([&] { f.OpenA(b.c_str(), "rb"); }));
  EXPECT_EQ('x', f.GetcA());   // still the first file
  // The wide form throws wide text.
  CIOFile w;
  // Caught by hand and not through thrown(), which would hide whether the text was wide.
  try {
    w.OpenW(L"", L"rb");
    ADD_FAILURE() << "nothing thrown";
  } catch (wchar_t* text) {
    EXPECT_STREQ(L"ERROR:<CIOFile:bad or missing filename>, param:<>", text);
    delete[] text;
  }
}

TEST_F(CIOFileTest, BackslashNamesOpenWithSlashes) {
  ASSERT_EQ(0, mkdir((dir_ / "sub dir").c_str(), 0777));
  std::string path = dir_ / "sub dir/Mixed Case.TXT";
  ASSERT_TRUE(xttest::write_file(path, "content"));
  // Every slash is turned, those of the temporary directory included, so the whole path depends on
  // the conversion.
  std::string dos = path;
  for (char& c : dos)
    if (c == '/') c = '\\';
  const std::string before = dos;
  CIOFile f;
  ASSERT_EQ(0, f.OpenA(dos.c_str(), "rb"));
  EXPECT_EQ(before, dos);   // the caller's text is left as it was
  // Name() gives the path as it was opened, with forward slashes and in wide characters, although
  // a narrow name was passed.
  EXPECT_STREQ(std::wstring(path.begin(), path.end()).c_str(), f.Name());
  CStringA line;
  EXPECT_EQ(0, f.GetLineA(line));
  EXPECT_EQ("content", line);
}

TEST_F(CIOFileTest, StandardStreamsAreBoundButNotCounted) {
  // The count belongs to the global IOFileSystem object, so the test compares with this starting
  // value and not with zero.
  int count = IOFileSystem.GetOpenFileCount();
  CIOFile in("stdin", "r");
  EXPECT_TRUE(in.IsOpened());
  EXPECT_EQ(stdin, in.Stream());
  EXPECT_EQ(count, IOFileSystem.GetOpenFileCount());
  // Close reports success but leaves a standard stream bound, so the object still counts as opened
  // afterwards.
  EXPECT_EQ(0, in.Close());
  EXPECT_TRUE(in.IsOpened());
  CIOFile out;
  EXPECT_EQ(0, out.OpenA("stdout", "w"));
  EXPECT_EQ(stdout, out.Stream());
  EXPECT_EQ(count, IOFileSystem.GetOpenFileCount());

  std::string path = dir_ / "counted.bin";
  CIOFile f;
  ASSERT_EQ(0, f.OpenA(path.c_str(), "wb"));
  EXPECT_EQ(count + 1, IOFileSystem.GetOpenFileCount());
  EXPECT_EQ(0, f.Close());
  EXPECT_EQ(count, IOFileSystem.GetOpenFileCount());
  EXPECT_EQ(0, f.Close());   // closing twice is harmless

  FILE* raw = fopen(path.c_str(), "rb");
  ASSERT_NE(nullptr, raw);
  // An attached stream is counted just like one the object opened itself.
  EXPECT_EQ(0, f.Attach(raw));
  EXPECT_EQ(count + 1, IOFileSystem.GetOpenFileCount());
  EXPECT_EQ("ERROR:<CIOFile:opened file>, param:<>", thrown([&] { f.Attach(raw); }));
  // Detach gives the stream back still open and lowers the count, so the fclose below falls to the
  // test.
  EXPECT_EQ(raw, f.Detach());
  EXPECT_EQ(count, IOFileSystem.GetOpenFileCount());
  fclose(raw);
}

TEST_F(CIOFileTest, EveryOperationOfAnUnopenedFileThrows) {
  CIOFile f;
  char buf[8];
  // Each call is wrapped in a lambda so that one loop can check them all for the same text. The
  // parameter in that text is empty, as no file name was ever given.
  const std::vector<std::pair<const char*, std::function<void()>>> ops = {
      {"GetcA", [&] { f.GetcA(); }},
      {"GetsA", [&] { f.GetsA(buf, 8); }},
      {"PutsA", [&] { f.PutsA("x"); }},
      {"Read", [&] { f.Read(buf, 1, 8); }},
      {"Write", [&] { f.Write(buf, 1, 8); }},
      {"Printf", [&] { f.Printf("%d", 1); }},
      {"Flush", [&] { f.Flush(); }},
      {"Tell", [&] { f.Tell(); }},
      {"Seek64", [&] { f.Seek64(0, 0, 0); }},
      {"Size", [&] { f.Size(); }},
      {"Eof", [&] { f.Eof(); }},
      {"Error", [&] { f.Error(); }},
      {"Rewind", [&] { f.Rewind(); }},
      {"Lock", [&] { f.Lock(0, 1); }},
      {"Detach", [&] { f.Detach(); }},
  };
  for (const auto& op : ops) {
    SCOPED_TRACE(op.first);
    EXPECT_EQ("ERROR:<CIOFile:unopened file>, param:<>", thrown(op.second));
  }
  // Close is the exception: on an unopened file it returns 0.
  EXPECT_EQ(0, f.Close());
}

TEST_F(CIOFileTest, BlockReadsCountWholeItems) {
  std::string path = dir_ / "blocks.bin";
  ASSERT_TRUE(xttest::write_file(path, std::string(100, 'z')));
  CIOFile f;
  ASSERT_EQ(0, f.OpenA(path.c_str(), "rb"));
  ASSERT_EQ(0, f.Seek(90, SEEK_SET));
  char buf[16];
  // Ten bytes are left after position 90. Items of four bytes give two whole ones, and the
  // remaining two bytes are not counted.
  EXPECT_EQ(2u, f.Read(buf, 4, 3));   // ten bytes before the end
  EXPECT_NE(0, f.Eof());
  EXPECT_EQ(0u, f.Read(buf, 1, 1));
  // An item size of zero reads nothing and returns 0.
  EXPECT_EQ(0u, f.Read(buf, 0, 5));
}

TEST_F(CIOFileTest, LargeBlocksMoveInPieces) {
  const size_t n = 50000000;
  std::string path = dir_ / "large.bin";
  {
    FILE* raw = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, raw);
    // Extending the file this way gives 50,000,000 zero bytes without writing them one by one.
    ASSERT_EQ(0, ftruncate(fileno(raw), (off_t)n));
    fclose(raw);
  }
  // Filled with ones, so a zero in the last element shows that the read got as far as the end of
  // the buffer.
  std::vector<char> buf(n, 1);
  CIOFile f;
  ASSERT_EQ(0, f.OpenA(path.c_str(), "rb"));
  EXPECT_EQ(n, f.Read(buf.data(), 1, n));
  EXPECT_EQ(0, buf[n - 1]);
  f.Rewind();
  // Item sizes above one must be counted in items and not in bytes. Here 6,249,999 items of 8
  // bytes are 49,999,992 bytes, which from offset 8 end exactly at the end of the buffer.
  EXPECT_EQ(n / 8 - 1, f.Read(buf.data() + 8, 8, n / 8 - 1));
}

TEST_F(CIOFileTest, LinesWithAndWithoutTheirEnds) {
  struct Case {
    const char* what;
    std::string content;
    std::vector<std::string> lines;   // by GetLineA into a string
  };
  // A last line without a line end still counts as a line, but a closing line end does not add an
  // empty one. The 2000 characters show that the string form has no cut at a fixed buffer size.
  const Case cases[] = {
      {"CR LF", "ab\r\ncd\r\n", {"ab", "cd"}},
      {"bare LF and an empty line", "ab\n\ncd", {"ab", "", "cd"}},
      {"line of only a line feed", "\n", {""}},
      {"long line arrives whole", std::string(2000, 'q') + "\r\nend", {std::string(2000, 'q'), "end"}},
      {"empty file", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = dir_ / "lines.txt";
    ASSERT_TRUE(xttest::write_file(path, c.content));
    CIOFile f;
    ASSERT_EQ(0, f.OpenA(path.c_str(), "rb"));
    std::vector<std::string> got;
    CStringA line;
    while (f.GetLineA(line) == 0) got.push_back(line);
    EXPECT_EQ(c.lines, got);
  }
  // The buffer form cuts at n-1 characters and drops CR LF.
  std::string path = dir_ / "buf.txt";
  ASSERT_TRUE(xttest::write_file(path, "ab\r\nabcdefgh\n"));
  CIOFile f;
  ASSERT_EQ(0, f.OpenA(path.c_str(), "rb"));
  char buf[5];
  // Four characters and the null fill the buffer exactly: "ab", CR and LF are read, then the line
  // end is taken off.
  EXPECT_STREQ("ab", f.GetLineA(buf, 5));
  EXPECT_STREQ("abcd", f.GetLineA(buf, 5));
  // Keeping the line ends when asked.
  CIOFile::m_OriginalGets = true;
  CIOFile g;
  ASSERT_EQ(0, g.OpenA(path.c_str(), "rb"));
  CStringA kept;
  EXPECT_EQ(0, g.GetsA(kept));
  CIOFile::m_OriginalGets = false;
  EXPECT_EQ("ab\r\n", kept);
}

TEST_F(CIOFileTest, SixtyFourBitPositionsAndSizes) {
  std::string path = dir_ / "sparse.bin";
  CIOFile f;
  ASSERT_EQ(0, f.OpenA(path.c_str(), "w+b"));
  // The low half comes first, then the high half: 0x10 and 1 make position 0x100000010, just
  // beyond 4 GiB.
  ASSERT_EQ(0, f.Seek64(0x10, 1, SEEK_SET));
  unsigned int high = 0;
  EXPECT_EQ(0x10u, f.Tell64(&high));
  EXPECT_EQ(1u, high);
  ASSERT_EQ(1u, f.Write("x", 1));
  f.Flush();
  // The single byte written at 0x100000010 makes the file 0x100000011 bytes long, so the low half
  // is 0x11 and the high half stays 1.
  EXPECT_EQ(0x11u, f.Size64(&high));
  EXPECT_EQ(1u, high);
  EXPECT_EQ(0x11u, f.Tell64(&high));   // Size64 keeps the position
  f.Close();
  // The static form takes a path and needs no opened object; for an absent file the plain Size
  // gives -1.
  EXPECT_EQ(0x11u, CIOFile::Size64(path.c_str(), &high));
  EXPECT_EQ(1u, high);
  EXPECT_EQ(-1, CIOFile::Size((dir_ / "none").c_str()));
  std::string small = dir_ / "small.bin";
  ASSERT_TRUE(xttest::write_file(small, "12345"));
  EXPECT_EQ(5, CIOFile::Size(small.c_str()));
  CIOFile s;
  ASSERT_EQ(0, s.OpenA(small.c_str(), "rb"));
  // Moves one byte forward, so that a Size which lost the position would show up in the Tell
  // below.
  s.GetcA();
  EXPECT_EQ(5, s.Size());
  EXPECT_EQ(1, s.Tell());
  struct tm when;
  EXPECT_EQ(0, s.FileDate(&when));
  // tm_year counts from 1900, so 120 means 2020 or later.
  EXPECT_GE(when.tm_year, 120);
}

TEST_F(CIOFileTest, LockTakesAnExclusiveRegion) {
  std::string path = dir_ / "lock.bin";
  ASSERT_TRUE(xttest::write_file(path, "0123456789"));
  CIOFile f;
  ASSERT_EQ(0, f.OpenA(path.c_str(), "r+b"));
  // Moves off position 0; otherwise a Lock that simply rewound the file would pass the check for
  // the restored position.
  f.GetcA();
  EXPECT_EQ(0, f.Lock(2, 4));
  EXPECT_EQ(1, f.Tell());   // position restored
}

}  // namespace
