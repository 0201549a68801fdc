// Tests of the index reader framework: opening the file of an index set,
// header lines good and bad, fixed records, temporary-file names and the
// split of a search condition. Index files come from the fixture writer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "SearchEngine/IndexReader/IndexReader.h"
#include "tests/fixture/fixture_index.h"
#include "tests/support/tempdir.h"

namespace {

// A flat reader of n-byte records with a chosen extension, recording what
// the condition analysis hands it.
class TestFlatReader : public AFlatIndexReader {
 public:
  // The extension is kept as a pointer, so it must outlive the reader; the tests pass literals. It
  // has to match the extension of the file, because OpenIndex adds it to the name.
  explicit TestFlatReader(uint32_t len, const char* ext = "xnum") : AFlatIndexReader(len), ext_(ext) {}
  int GetIdxTypExt(char* buffer, int size) override {
    snprintf(buffer, size, "%s", ext_);
    return 0;
  }
  // Init and the searches do nothing here. Tests drive the framework through OpenIndex, PassHeader
  // and the record calls, and name the base class where they want its own Init.
  int Init(const char*, const char*, int, SByteHitParamStru*, const wchar_t*) override { return 0; }
  int StartSearch(const wchar_t*, TvkProgressControl*) override { return 0; }
  int StartSearch(HitPosList*, int) override { return 0; }
  void ReleaseResult() override {}
  ASearchHits* GetResult() override { return nullptr; }
  // Each part is recorded before the answer is given, so a refused part is still in the list. The
  // numbers follow the order in which AnalyzeCond calls the three, not the order here: 1 is the
  // target, 2 the options, 3 the timer.
  int AnalyzeOptions(CStringW* s) override { seen.push_back(*s); return refuse == 2; }
  int AnalyzeTarget(CStringW* s) override { seen.push_back(*s); return refuse == 1; }
  int AnalyzeTimer(CStringW* s) override { seen.push_back(*s); return refuse == 3; }
  int Compare(const void*, const void*) override { return 0; }
  std::vector<std::wstring> seen;
  int refuse = 0;

 private:
  const char* ext_;
};

// Returns the full path of the written file. Writing the same name again replaces the content,
// which tests that loop over one name depend on.
std::string write(const xttest::TempDir& dir, const std::string& name, const std::string& bytes) {
  std::string err;
  EXPECT_TRUE(xtfix::write_index_file(dir.path(), name, bytes, &err)) << err;
  return dir.file(name);
}

TEST(IndexOpen, PathsGetTheExtensionUnlessTheyEndWithIt) {
  xttest::TempDir dir("ix_open_");
  write(dir, "07num.xnum", "h|d|v|xnum|n:0|\n");
  write(dir, "abcxnum", "h|d|v|xnum|n:0|\n");
  // Only the last letters of the name are compared with the extension, without regard to a dot, so
  // "abcxnum" is taken as complete. A directory that already ends in a slash does not get a second
  // one.
  struct Case { std::string directory, name, opened; } cases[] = {
      {dir.path(), "07num", dir.path() + "/07num.xnum"},
      {dir.path() + "/", "07num.xnum", dir.path() + "/07num.xnum"},
      {dir.path(), "abcxnum", dir.path() + "/abcxnum"},
  };
  for (const Case& c : cases) {
    TestFlatReader r(16);
    EXPECT_EQ(0, r.OpenIndex(c.directory.c_str(), c.name.c_str())) << c.name;
    EXPECT_EQ(c.opened, r.GetPath());
    EXPECT_TRUE(r.IsOpen());
    // Opening does not touch the header line; that is a separate step, and the record calls need
    // it done first.
    EXPECT_FALSE(r.IsHeaderRead());
  }
}

TEST(IndexOpen, RefusalsThrow) {
  xttest::TempDir dir("ix_open_");
  write(dir, "a.xnum", "h|d|v|xnum|n:0|\n");
  TestFlatReader r(16);
  EXPECT_THROW(r.OpenIndex(nullptr, "a"), TvkIndexException);
  EXPECT_THROW(r.OpenIndex(dir.path().c_str(), nullptr), TvkIndexException);
  r.OpenIndex(dir.path().c_str(), "a");
  // An open reader refuses to open again, even for the same file; it has to be closed first.
  EXPECT_THROW(r.OpenIndex(dir.path().c_str(), "a"), TvkIndexException);
  // A missing file is the file layer's own allocated error text.
  TestFlatReader missing(16);
  bool thrown = false;
  try {
    missing.OpenIndex(dir.path().c_str(), "none");
  } catch (char* text) {
    thrown = true;
    // The text was allocated with new[] and belongs to whoever catches it.
    delete[] text;
  }
  EXPECT_TRUE(thrown);
  // A failed open leaves the reader closed.
  EXPECT_FALSE(missing.IsOpen());
  // Closed files refuse positioned access.
  TestFlatReader closed(16);
  char b[4];
  EXPECT_THROW(closed.SeekIndex(0, 0), TvkIndexException);
  EXPECT_THROW(closed.ReadIndex(b, 1, 4), TvkIndexException);
  EXPECT_THROW(closed.IndexSize(), TvkIndexException);
  TvkIndexFileHeader h;
  EXPECT_THROW(closed.ReadHeader(&h), TvkIndexException);
  // A record length of 0 is refused in the constructor, before it can be used as a divisor when
  // records are counted.
  EXPECT_THROW(TestFlatReader(0), TvkIndexException);
}

TEST(IndexHeader, PassHeaderKeepsFilteredProductDateAndVersion) {
  // The product loses its hyphen but keeps an underscore, and the date loses its dots. Fields too
  // long are cut: the 19 characters of "0123456789abcdefXYZ" become 16. Reading stops at the first
  // empty or unclosed field, so "A||C" keeps the product and never reaches the version; what was
  // stored before stays.
  struct Case {
    std::string line;
    int result;
    const char *product, *date, *version;
  } cases[] = {
      {"AB-1|2005.03.01|1.2|xnum|num:0|\n", 0, "AB1", "20050301", "1.2"},
      {"AB_c|20050301|1.2|xnum|num:0|\r\n", 0, "AB_c", "20050301", "1.2"},
      {"A|B|0123456789abcdefXYZ|x|", 0, "A", "B", "0123456789abcdef"},
      {std::string(40, 'p') + "|" + std::string(20, '1') + "|v|\n", 0,
       "pppppppppppppppppppppppppppppppp", "1111111111111111", "v"},
      {"|B|C|xnum|n:0|\n", -1, "", "", ""},
      {"A||C|xnum|n:0|\n", -1, "A", "", ""},
      {"A|B||xnum|n:0|\n", -1, "A", "B", ""},
      {"A|B|C\n", -1, "A", "B", ""},
      {"no bars at all\n", -1, "", "", ""},
  };
  for (const Case& c : cases) {
    xttest::TempDir dir("ix_hdr_");
    write(dir, "i.xnum", c.line);
    TestFlatReader r(1);
    r.OpenIndex(dir.path().c_str(), "i");
    // The qualified call runs the base version alone, without the record count that the flat
    // reader adds and that could throw on these bodies.
    EXPECT_EQ(c.result, r.AIndexReader::PassHeader()) << c.line;
    // A bad line also counts as read. That is why the second call below gives 0 even where the
    // first gave -1, so callers must act on the first answer.
    EXPECT_TRUE(r.IsHeaderRead());
    EXPECT_STREQ(c.product, r.GetProduct()) << c.line;
    EXPECT_STREQ(c.date, r.GetReleaseDate()) << c.line;
    EXPECT_STREQ(c.version, r.GetVersion()) << c.line;
    EXPECT_EQ(0, r.AIndexReader::PassHeader()) << "read once";
  }
}

TEST(IndexHeader, EmptyFileHasNoHeader) {
  xttest::TempDir dir("ix_hdr_");
  write(dir, "i.xnum", "");
  TestFlatReader r(4);
  r.OpenIndex(dir.path().c_str(), "i");
  // With no line to read, the header stays unread, unlike the case of a bad line.
  EXPECT_EQ(-1, r.AIndexReader::PassHeader());
  EXPECT_FALSE(r.IsHeaderRead());
  // The flat reader cannot count records without a header line.
  EXPECT_THROW(r.PassHeader(), TvkIndexException);
}

TEST(IndexHeader, ReadHeaderFields) {
  // The count starts at 99 and the type at "old", so a field left alone can be told from one that
  // was set. "w:7" gives 7, but "w7" without its colon gives 0, and a count with no closing bar is
  // not stored. The type is cut to four letters.
  struct Case {
    std::string line;
    int result;
    int32_t count;
    const char* type;
  } cases[] = {
      {"A|B|C|xidx|w:7|\n", 0, 7, "xidx"},
      {"A|B|C|xidx|w7|\n", 0, 0, "xidx"},
      {"A|B|C|xidx|w:7\n", 0, 99, "xidx"},   // no final bar: N unchanged
      {"A|B|C|xidx||\n", 0, 99, "xidx"},
      {"A|B|C\n", -1, 99, "old"},
      {"A|B|C|xidxlonger|w:-3|\n", 0, -3, "xidx"},
      {"A|B|C||w:12|\r\n", 0, 12, "old"},    // empty field keeps the value
  };
  for (const Case& c : cases) {
    xttest::TempDir dir("ix_hdr_");
    write(dir, "i.xidx", c.line);
    TestFlatReader r(1, "xidx");
    r.OpenIndex(dir.path().c_str(), "i");
    TvkIndexFileHeader h;
    h.count = 99;
    snprintf(h.type, sizeof h.type, "old");
    EXPECT_EQ(c.result, r.AIndexReader::ReadHeader(&h)) << c.line;
    EXPECT_EQ(c.count, h.count) << c.line;
    EXPECT_STREQ(c.type, h.type) << c.line;
    // Unlike PassHeader, which answers 0 when called again, a second ReadHeader throws.
    EXPECT_THROW(r.AIndexReader::ReadHeader(&h), TvkIndexException) << "already read";
  }
}

TEST(IndexHeader, OverlongLineIsCutAndTheRestIsBody) {
  xttest::TempDir dir("ix_hdr_");
  std::string line = "A|B|C|xnum|n:0|" + std::string(2000, 'z') + "\n";
  write(dir, "i.xnum", line);
  TestFlatReader r(1);
  r.OpenIndex(dir.path().c_str(), "i");
  EXPECT_EQ(0, r.PassHeader());
  // Records are one byte long, so their number is the size of the body. The line has 2016 bytes,
  // of which the header takes TVK_HEADER_LINE_MAX + 1; the rest counts as records although it
  // belongs to the same line.
  EXPECT_EQ(line.size() - TVK_HEADER_LINE_MAX - 1, r.GetRecNum());
}

TEST(FlatRecords, CountAndWholeRecords) {
  xttest::TempDir dir("ix_rec_");
  // 33 bytes at 16 per record leave one over and are refused, as are 15, which do not fill one
  // record. An empty body is valid and has 0 records.
  struct Case { int body; uint32_t len; bool throws; uint32_t count; } cases[] = {
      {32, 16, false, 2}, {33, 16, true, 0}, {0, 16, false, 0}, {15, 16, true, 0}, {7, 1, false, 7},
  };
  for (const Case& c : cases) {
    write(dir, "b.xnum", "A|B|C|xnum|n:0|\n" + std::string(c.body, 'r'));
    TestFlatReader r(c.len);
    r.OpenIndex(dir.path().c_str(), "b");
    if (c.throws) {
      EXPECT_THROW(r.PassHeader(), TvkIndexException) << c.body;
    } else {
      EXPECT_EQ(0, r.PassHeader());
      EXPECT_EQ(c.count, r.GetRecNum());
      // The size is that of the body in bytes, without the header line.
      EXPECT_EQ(c.body, r.IndexSize());
    }
  }
}

TEST(FlatRecords, NthNextSkip) {
  xttest::TempDir dir("ix_rec_");
  std::string body;
  // Record i is one letter four times over, so its first byte tells which record was read.
  for (int i = 0; i < 10; i++) body += std::string(4, static_cast<char>('a' + i));
  write(dir, "b.xnum", "A|B|C|xnum|n:10|\n" + body);
  TestFlatReader r(4);
  r.OpenIndex(dir.path().c_str(), "b");
  ASSERT_EQ(0, r.PassHeader());
  ASSERT_EQ(10u, r.GetRecNum());
  char rec[64] = {0};
  // The number counts from the current position, not from the start of the file: 1 means the next
  // record. After a has been read, 3 passes over b and c and gives d.
  EXPECT_EQ(1, r.ReadNthRec(rec, 1));
  EXPECT_EQ('a', rec[0]);
  EXPECT_EQ(1, r.ReadNthRec(rec, 3));  // skips b and c
  EXPECT_EQ('d', rec[0]);
  EXPECT_EQ(1, r.ReadNextRec(rec));
  EXPECT_EQ('e', rec[0]);
  EXPECT_EQ(0, r.SkipNRec(2));
  // The skip passed f and g, so this reads h, i and j. At four bytes a record, the third starts at
  // rec[8].
  EXPECT_EQ(3, r.ReadNextNRec(rec, 3));
  EXPECT_EQ('h', rec[0]);
  EXPECT_EQ('j', rec[8]);
  EXPECT_EQ(0, r.ReadNextNRec(rec, 3));  // the end
  // At the end of the file even record 1 gives 0, since it is the one after the current position.
  EXPECT_EQ(0, r.ReadNthRec(rec, 1));
  // A number above the record count throws wherever the reader stands, while running off the end
  // with a valid number only gives 0. SkipNRec differs: too large a number gives -1, and only 0
  // throws.
  EXPECT_THROW(r.ReadNthRec(rec, 11), TvkIndexException);
  EXPECT_THROW(r.ReadNthRec(rec, 0), TvkIndexException);
  EXPECT_THROW(r.ReadNthRec(nullptr, 1), TvkIndexException);
  EXPECT_THROW(r.ReadNextRec(nullptr), TvkIndexException);
  EXPECT_THROW(r.ReadNextNRec(rec, 0), TvkIndexException);
  EXPECT_THROW(r.SkipNRec(0), TvkIndexException);
  EXPECT_EQ(-1, r.SkipNRec(11));
  EXPECT_EQ(-1, r.SkipNRec(-1));  // compared unsigned
  // Rewinding forgets the header; passing it again lands on record 1.
  r.RewindIndex(true);
  EXPECT_TRUE(r.IsHeaderRead());
  EXPECT_EQ(1, r.ReadNextRec(rec));
  EXPECT_EQ('a', rec[0]);
}

TEST(FlatRecords, ReopenAndInit) {
  xttest::TempDir dir("ix_rec_");
  write(dir, "b.xnum", "A|B|C|xnum|n:0|\n" + std::string(24, 'x'));
  TestFlatReader r(4);
  // Reopening needs a path stored by an earlier OpenIndex and a closed file; either one missing
  // gives -1.
  EXPECT_EQ(-1, r.ReOpenIndex(true));  // nothing stored yet
  r.OpenIndex(dir.path().c_str(), "b");
  EXPECT_EQ(-1, r.ReOpenIndex(true));  // open already
  // Init also replaces the record length: the 24 bytes that made six records of 4 now make three
  // of 8.
  EXPECT_EQ(0, r.AFlatIndexReader::Init(8u));             // closes, reopens, passes the header
  EXPECT_TRUE(r.IsHeaderRead());
  EXPECT_EQ(3u, r.GetRecNum());
  EXPECT_THROW(r.AFlatIndexReader::Init(0u), TvkIndexException);
  r.CloseIndex();
  EXPECT_FALSE(r.IsOpen());
  // Closing forgets the header too, so it must be passed again after the next open.
  EXPECT_FALSE(r.IsHeaderRead());
}

class TempName : public ::testing::Test {
 protected:
  // Clears both variables so that the machine's own settings cannot decide where the names point.
  // The flag is kept beside the value because a variable that was not set differs from one that
  // was empty, and the value is copied since getenv's pointer need not survive the change.
  void SetUp() override {
    for (const char* v : {"tmp", "temp"}) {
      const char* old = getenv(v);
      saved_.push_back(old ? std::make_pair(true, std::string(old)) : std::make_pair(false, std::string()));
      unsetenv(v);
    }
  }
  void TearDown() override {
    const char* names[] = {"tmp", "temp"};
    // The names must stand in the same order as in SetUp, because the saved values are matched by
    // position.
    for (int i = 0; i < 2; i++)
      if (saved_[i].first) setenv(names[i], saved_[i].second.c_str(), 1);
      else unsetenv(names[i]);
  }
  std::vector<std::pair<bool, std::string>> saved_;
};

TEST_F(TempName, BuiltFromFolderDirectoryHeaderAndSuffix) {
  xttest::TempDir dir("ix_tmp_");
  std::string idx = dir.file("idx");
  xtfix::write_index_file(idx, "07teljes.xidx", "ABC|20050301|1|xidx|w:0|\n", nullptr);
  TestFlatReader r(1, "xidx");
  r.OpenIndex(idx.c_str(), "07teljes");
  // The name takes its product and date from the header, so the header has to be passed first.
  r.AIndexReader::PassHeader();
  char pid[16];
  snprintf(pid, sizeof pid, "%x", static_cast<unsigned>(getpid()));

  // The folder comes from SetTempFolder, then "tmp", then "temp", then /tmp. After it come the
  // last part of the index directory, the process number in hex if asked for, product, date, index
  // name and suffix: "idx" + "ABC" + "20050301" + "07teljes" + "9" + ".$$$". A null suffix counts
  // as an empty one.
  struct Case { const char *folder, *env_tmp, *env_temp, *suffix; bool pid; std::string want; } cases[] = {
      {"/home/a/wr", nullptr, nullptr, "1f40", true, "/home/a/wr/idx" + std::string(pid) + "ABC2005030107teljes1f40.$$$"},
      {"/home/a/wr/", nullptr, nullptr, nullptr, false, "/home/a/wr/idxABC2005030107teljes.$$$"},
      {"", nullptr, nullptr, "9", false, "/tmp/idxABC2005030107teljes9.$$$"},
      {"", "/e/tmp", "/e/temp", "", false, "/e/tmp/idxABC2005030107teljes.$$$"},
      {"", nullptr, "/e/temp/", "", false, "/e/temp/idxABC2005030107teljes.$$$"},
  };
  for (const Case& c : cases) {
    r.SetTempFolder(c.folder);
    // One reader and one environment serve all cases, so whatever a case does not set must be
    // removed.
    if (c.env_tmp) setenv("tmp", c.env_tmp, 1); else unsetenv("tmp");
    if (c.env_temp) setenv("temp", c.env_temp, 1); else unsetenv("temp");
    EXPECT_EQ(0, r.GenTempFileName(c.suffix, c.pid));
    EXPECT_EQ(c.want, r.GetTempFileName());
  }
}

TEST_F(TempName, NeedsAnOpenIndexAndAShortName) {
  TestFlatReader closed(1);
  EXPECT_THROW(closed.GenTempFileName("1", false), TvkIndexException);
  xttest::TempDir dir("ix_tmp_");
  xtfix::write_index_file(dir.path(), "n.xnum", "A|B|C|xnum|n:0|\n", nullptr);
  TestFlatReader r(1);
  r.OpenIndex(dir.path().c_str(), "n");
  EXPECT_THROW(r.GenTempFileName(std::string(5000, 's').c_str(), false), TvkIndexException);
  r.SetTempFolder(std::string(5000, 'f').c_str());
  // A long folder is cut to 4095 characters without an error. The refusal comes only when a name
  // is built, since nothing more fits behind it.
  EXPECT_EQ(4095u, strlen(r.GetTempFolder()));
  EXPECT_THROW(r.GenTempFileName("", false), TvkIndexException);
  r.SetTempFolder(nullptr);
  EXPECT_STREQ("", r.GetTempFolder());
  // Deleting: the named file goes; a missing one is no error.
  std::string victim = dir.file("victim.$$$");
  xtfix::write_index_file(dir.path(), "victim.$$$", "x", nullptr);
  r.SetTempFileName(victim.c_str());
  // Null leaves the stored name alone here, whereas for the temporary folder it clears the value.
  r.SetTempFileName(nullptr);
  EXPECT_EQ(victim, r.GetTempFileName());
  r.DeleteTempFile();
  EXPECT_NE(0, access(victim.c_str(), F_OK));
  r.DeleteTempFile();
}

TEST(Condition, SplitIntoThreeParts) {
  // Empty parts are dropped before counting, so doubled or outer bars do no harm, but exactly
  // three parts must remain. "|||" has none and throws, while an empty condition gives -1.
  struct Case {
    const wchar_t* cond;
    int refuse;
    int result;
    bool throws;
    std::vector<std::wstring> seen;
  } cases[] = {
      {L"a|b|c", 0, 0, false, {L"a", L"b", L"c"}},
      {L"a||b|c", 0, 0, false, {L"a", L"b", L"c"}},
      {L"|a|b|c|", 0, 0, false, {L"a", L"b", L"c"}},
      {L"a|b", 0, 0, true, {}},
      {L"a|b|c|d", 0, 0, true, {}},
      {L"|||", 0, 0, true, {}},
      {L"", 0, -1, false, {}},
      {L"t|o|x", 1, -1, false, {L"t"}},
      {L"t|o|x", 2, -1, false, {L"t", L"o"}},
      {L"t|o|x", 3, -1, false, {L"t", L"o", L"x"}},
  };
  for (const Case& c : cases) {
    // A new reader for each case, because the recorded parts would otherwise add up.
    TestFlatReader r(16);
    r.refuse = c.refuse;
    r.SetCondition(c.cond);
    if (c.throws) {
      EXPECT_THROW(r.AnalyzeCond(), TvkIndexException);
    } else {
      EXPECT_EQ(c.result, r.AnalyzeCond());
      // A refusal ends the analysis at once: with refuse at 2, the target and options are seen but
      // the timer is not.
      EXPECT_EQ(c.seen, r.seen);
    }
  }
}

TEST(Condition, KeptUpTo511Characters) {
  TestFlatReader r(16);
  EXPECT_EQ(nullptr, r.GetCondition());
  std::wstring big(600, L'q');
  r.SetCondition(big.c_str());
  // SetCondition cuts 600 characters to 511 without an error, so a caller that must not search by
  // a shortened condition has to check the length first.
  EXPECT_EQ(511u, wcslen(r.GetCondition()));
  r.SetCondition(nullptr);
  EXPECT_EQ(nullptr, r.GetCondition());
}

TEST(IndexException, MessageAndSource) {
  TvkIndexException plain;
  EXPECT_STREQ("Unified Indexfile Reader", plain.what());
  TvkIndexException at("reader.cpp", 42);
  // Exceptions may be copied when thrown, so a copy must carry the same message and source
  // position as the first.
  TvkIndexException copy(at);
  EXPECT_STREQ("Unified Indexfile Reader", copy.what());
  EXPECT_STREQ(at.who(), copy.who());
  EXPECT_STREQ(at.where(), copy.where());
  EXPECT_NE(std::string::npos, std::string(copy.who()).find("reader.cpp"));
}

TEST(TimedFlat, ShortRecordsRefused) {
  // AnalyzeTimer is not overridden here, so the call below runs the base class's own.
  class Timed : public ATimedFlatIndexReader {
   public:
    Timed(uint32_t len) : ATimedFlatIndexReader(len, 0, 0) {}
    int GetIdxTypExt(char* b, int s) override { snprintf(b, s, "xido"); return 0; }
    int Init(const char*, const char*, int, SByteHitParamStru*, const wchar_t*) override { return 0; }
    int StartSearch(const wchar_t*, TvkProgressControl*) override { return 0; }
    int StartSearch(HitPosList*, int) override { return 0; }
    void ReleaseResult() override {}
    ASearchHits* GetResult() override { return nullptr; }
    int AnalyzeOptions(CStringW*) override { return 0; }
    int AnalyzeTarget(CStringW*) override { return 0; }
    int Compare(const void*, const void*) override { return 0; }
  };
  EXPECT_THROW(Timed(7), TvkIndexException);
  EXPECT_THROW(Timed(0), TvkIndexException);
  // 8 bytes is the shortest record accepted, as 7 was refused above.
  Timed t(8);
  CStringW timer(L"20050101-20050201");
  EXPECT_EQ(0, t.AnalyzeTimer(&timer));
  // The date's digits are read as hex, giving the same form as the dates in the records, so the
  // two can be compared as plain numbers.
  EXPECT_EQ(0x20050101u, t.GetFrom());
  EXPECT_EQ(0x20050201u, t.GetTo());
}

}  // namespace
