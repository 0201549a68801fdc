// Tests of the text index base and dictionary and of the occurrence
// records: word lookups by exact word, prefix and wildcard (through the
// prefix index and without it), Hungarian order, numbered access with and
// without the word-offset file, occurrence lists plain and compressed, and
// damaged word lists, prefix indexes and occurrence blocks. Sets come from
// the fixture writer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "SearchEngine/IndexReader/FullTextIndexReader.h"
#include "tests/fixture/fixture_fulltext.h"
#include "tests/support/tempdir.h"

namespace {

using xtfix::FtIndexFiles;
using xtfix::FtIndexPlan;
using xtfix::FtOcc;
using xtfix::FtWord;

// Hungarian order: a before á, kar before kár, letters before digits.
const std::vector<std::wstring> kWords = {
    L"ab",  L"abc",  L"abcd", L"abcde", L"abd",   L"ad\u00f3", L"alma", L"\u00e1r",
    L"kar", L"k\u00e1r", L"ker", L"kerek", L"kert", L"z",       L"2005"};

// Gives each word exactly one occurrence, in the document whose number is the word's place in
// kWords, so "ab" stands in document 0 and "2005" in document 14. The two flags decide whether the
// set gets a ready prefix index and a ready word-offset file.
FtIndexPlan word_spec(bool xbeg, bool xdxi) {
  FtIndexPlan s;
  s.with_xbeg = xbeg;
  s.with_xdxi = xdxi;
  uint32_t doc = 0;
  for (const std::wstring& w : kWords) {
    FtWord fw;
    fw.word = w;
    fw.occs.push_back(FtOcc{doc++});
    s.words.push_back(fw);
  }
  return s;
}

// The index files and the reader's temporary files have separate folders. The file bytes stay in
// memory so that tests can compute places in them, and byOffset turns the offsets a lookup returns
// back into words.
struct Set {
  xttest::TempDir dir{"ix_dict_"};
  xttest::TempDir tmp{"ix_dtmp_"};
  FtIndexFiles files;
  std::map<uint32_t, std::wstring> byOffset;
};

// The ASSERT leaves only this helper, not the calling test: when the write fails, byOffset stays
// empty and the test runs on. Tests that damage the files build their set by hand, since the bytes
// must be changed between building and writing.
void make_set(Set* set, const FtIndexPlan& plan) {
  set->files = xtfix::ft_index_files(plan);
  std::string err;
  ASSERT_TRUE(xtfix::write_ft_index(set->dir.path(), "07teljes", set->files, plan, &err)) << err;
  for (size_t i = 0; i < plan.words.size(); i++) set->byOffset[set->files.word_offsets[i]] = plan.words[i].word;
}

void open_reader(TvkFullTextIndexReader* r, const Set& set) {
  r->SetTempFolder(set.tmp.path().c_str());
  r->Init(set.dir.path().c_str(), "07teljes", 20, nullptr, nullptr);
}

// Returns the words in the order the reader gave them, so comparing with an expected list checks
// the order too. A null answer and an offset at which no word starts become marker strings, which
// keeps null distinct from an empty answer. The vector from GetMatchingWords belongs to the caller
// and is freed here.
std::vector<std::wstring> lookup(TvkFullTextIndexReader* r, const Set& set, const wchar_t* pattern) {
  std::vector<std::wstring> out;
  TvkWordOffsets* v = r->GetMatchingWords(pattern, nullptr);
  if (!v) return {L"<null>"};
  for (uint32_t o : *v) {
    auto it = set.byOffset.find(o);
    out.push_back(it == set.byOffset.end() ? L"<bad offset>" : it->second);
  }
  delete v;
  return out;
}

TEST(TextIndexDictionary, LookupsWithAndWithoutPrefixIndex) {
  struct Case {
    const wchar_t* pattern;
    std::vector<std::wstring> words;
  };
  // Expected words stand in word-list order, not pattern order: "+r" gives "ár" before "kar"
  // because "ár" is word 7 and "kar" word 8. In "a?c*" the "?" takes one letter, which lets in
  // "abc" but neither "ab" nor "abd".
  const std::vector<Case> cases = {
      {L"ab", {L"ab"}},  // two places: only groups of at most two letters
      {L"ab*", {L"ab", L"abc", L"abcd", L"abcde", L"abd"}},
      {L"abcde", {L"abcde"}},
      {L"abc", {L"abc"}},
      {L"*d", {L"abcd", L"abd"}},
      {L"a?c*", {L"abc", L"abcd", L"abcde"}},
      {L"ker*", {L"ker", L"kerek", L"kert"}},
      {L"k[a\u00e1]r", {L"kar", L"k\u00e1r"}},
      {L"k\u00e1r", {L"k\u00e1r"}},
      {L"\u00e1r", {L"\u00e1r"}},
      {L"ad\u00f3", {L"ad\u00f3"}},
      {L"ab", {L"ab"}},        // first word
      {L"2005", {L"2005"}},    // last word
      {L"z", {L"z"}},
      {L"Z", {}},              // collation equal, spelt otherwise: no word
      {L"kor", {}},
      {L"aaa", {}},
      {L"zz*", {}},
      {L"+r", {L"\u00e1r", L"kar", L"k\u00e1r", L"ker"}},
      {L"", {}},
  };
  // The same cases run on all four combinations, so the optional files may change how a word is
  // found but not the answer.
  struct Variant {
    bool xbeg, xdxi;
  } variants[] = {{true, true}, {false, true}, {false, false}, {true, false}};
  for (const Variant& v : variants) {
    Set set;
    make_set(&set, word_spec(v.xbeg, v.xdxi));
    TvkFullTextIndexReader r;
    open_reader(&r, set);
    EXPECT_EQ(v.xbeg, r.HasPrefixIndex());
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string("xbeg ") + (v.xbeg ? "1" : "0") + " xdxi " + (v.xdxi ? "1" : "0"));
      // The pattern is wide text, so the message shows only the code of its first character, which
      // is 0 for the empty pattern.
      EXPECT_EQ(c.words, lookup(&r, set, c.pattern)) << static_cast<int>(c.pattern[0]);
    }
  }
}

TEST(TextIndexDictionary, ExactWordFoundByBinarySearchAtEveryPlace) {
  // The word list is cut to its first n entries, which keeps its order. Looking up each remaining
  // word covers both ends and the middle for odd and even lengths, down to a list of one word.
  for (int n : {1, 2, 7, 15}) {
    FtIndexPlan plan = word_spec(false, true);
    plan.words.resize(static_cast<size_t>(n));
    Set set;
    make_set(&set, plan);
    TvkFullTextIndexReader r;
    open_reader(&r, set);
    for (const FtWord& w : plan.words) EXPECT_EQ(std::vector<std::wstring>{w.word}, lookup(&r, set, w.word.c_str()));
  }
}

// Words the collation takes as equal (letter case) stand side by side; an
// exact lookup gives the one spelt as asked, also where the search's first
// probe lands on a later one of them.
TEST(TextIndexDictionary, ExactWordAmongCollationEqualSpellings) {
  // The run of equal spellings closes the first list, opens the second and lies inside the third,
  // so a walk from the probed word to its neighbours also meets both ends of a list.
  const std::vector<std::vector<std::wstring>> lists = {
      // five words: the first probe (word 2) is the last of the three
      {L"ab", L"ad\u00f3", L"ALMA", L"Alma", L"alma"},
      // four words: the first probe (word 1) is the middle one
      {L"ALMA", L"Alma", L"alma", L"z"},
      {L"ab", L"ALMA", L"Alma", L"alma", L"kert", L"z"},
  };
  struct Variant {
    bool xbeg, xdxi;
  } variants[] = {{false, true}, {false, false}, {true, true}};
  for (const std::vector<std::wstring>& words : lists) {
    for (const Variant& v : variants) {
      FtIndexPlan plan;
      plan.with_xbeg = v.xbeg;
      plan.with_xdxi = v.xdxi;
      uint32_t doc = 0;
      for (const std::wstring& w : words) plan.words.push_back(FtWord{w, {FtOcc{doc++}}});
      Set set;
      make_set(&set, plan);
      TvkFullTextIndexReader r;
      open_reader(&r, set);
      for (const wchar_t* want : {L"ALMA", L"Alma", L"alma"}) {
        // The label is put together by hand because the word is wide text: the first letter's case
        // gives "A" or "a", the second letter's gives "LMA" or "lma".
        SCOPED_TRACE(testing::Message() << words.size() << " words, xbeg " << v.xbeg << " xdxi "
                                        << v.xdxi << ", looking up "
                                        << std::string(want[0] == L'A' ? "A" : "a") +
                                               (want[1] == L'L' ? "LMA" : "lma"));
        EXPECT_EQ(std::vector<std::wstring>{want}, lookup(&r, set, want));
      }
      // This spelling is equal to the other three for the collation but is not in the list. The
      // answer must be an empty vector and not null, since lookup would turn null into a marker
      // string.
      EXPECT_EQ(std::vector<std::wstring>{}, lookup(&r, set, L"aLMA"));
    }
  }
}

// A null pattern is an error, unlike the empty pattern, which simply matches no word.
TEST(TextIndexDictionary, NullPatternThrows) {
  Set set;
  make_set(&set, word_spec(true, true));
  TvkFullTextIndexReader r;
  open_reader(&r, set);
  EXPECT_THROW(r.GetMatchingWords(nullptr, nullptr), TvkIndexException);
}

// One pattern has a fixed beginning and the other starts with a wildcard; both must notice the
// abort. Null sets an aborted lookup apart from one that found nothing, which gives an empty
// vector.
TEST(TextIndexDictionary, AbortedLookupGivesNull) {
  Set set;
  make_set(&set, word_spec(true, true));
  for (const wchar_t* p : {L"ab*", L"*b"}) {
    TvkFullTextIndexReader r;
    open_reader(&r, set);
    TvkProgressControl progress;
    progress.AbortProgress();
    EXPECT_EQ(nullptr, r.GetMatchingWords(p, &progress));
  }
}

TEST(TextIndexDictionary, NumberedAccess) {
  for (bool xdxi : {true, false}) {
    SCOPED_TRACE(xdxi);
    Set set;
    make_set(&set, word_spec(true, xdxi));
    TvkFullTextIndexReader r;
    open_reader(&r, set);
    int first = 99;
    // OpenDictionary returns the size of the whole list, not the number of matches, and puts the
    // number of the first match in its second argument. Counting from 0, "ker" is word 10.
    EXPECT_EQ(15, r.OpenDictionary(L"ker*", &first));
    EXPECT_EQ(10, first);
    wchar_t word[TVK_XDIX_WORD_MAX + 1];
    uint32_t extra = 7, offset = 0;
    ASSERT_TRUE(r.ReadDictionary(word, &extra, 10, &offset));
    EXPECT_STREQ(L"ker", word);
    EXPECT_EQ(set.files.word_offsets[10], offset);
    // With the ready file the value is 20, the length of one timed record, as each word has one
    // occurrence. The variable starts at 7 so that a 0 shows it was really written.
    EXPECT_EQ(xdxi ? 20u : 0u, extra);  // a built file records no sizes
    // Number -1 means the word after the last one read, here 11 after 10.
    ASSERT_TRUE(r.ReadDictionary(word, nullptr, -1, &offset));
    EXPECT_STREQ(L"kerek", word);
    // The order of these reads matters, because -1 continues from the read before it: after word 7
    // it gives word 8, "kar". Numbers 15 and -2 lie outside the list and fail without spoiling the
    // numbered read that follows.
    struct Read {
      int number;
      bool ok;
      const wchar_t* word;
    } reads[] = {{3, true, L"abcde"}, {0, true, L"ab"}, {14, true, L"2005"}, {15, false, nullptr},
                 {-2, false, nullptr}, {7, true, L"\u00e1r"}, {-1, true, L"kar"}};
    for (const Read& rd : reads) {
      EXPECT_EQ(rd.ok, r.ReadDictionary(word, nullptr, rd.number, &offset)) << rd.number;
      if (rd.ok) {
        EXPECT_STREQ(rd.word, word) << rd.number;
      }
    }
    EXPECT_FALSE(r.ReadDictionary(nullptr, nullptr, 1, &offset));
    // A pattern without a match still opens the dictionary and returns the full count. Only the
    // first-match number tells the difference, and it must be overwritten with -1, as it still
    // holds 10 from the call above.
    EXPECT_EQ(15, r.OpenDictionary(L"nincs*", &first));
    EXPECT_EQ(-1, first);
    r.CloseDictionary(nullptr);
    EXPECT_EQ(-1, r.GetWordCount());
  }
}

// The set has no word-offset file, so the first reader builds one in the temporary folder. The
// inner block destroys that reader before the second opens, so the file must outlive its maker.
TEST(TextIndexDictionary, BuiltWordOffsetsAreReusedBySecondReader) {
  Set set;
  make_set(&set, word_spec(true, false));
  std::string built;
  ino_t inode = 0;
  {
    TvkFullTextIndexReader r;
    open_reader(&r, set);
    EXPECT_EQ(15, r.OpenDictionary(nullptr, nullptr));
    built = r.GetTempFileName();
    struct stat st;
    ASSERT_EQ(0, stat(built.c_str(), &st));
    // The built file takes 8 bytes for each word, 120 bytes for the 15 words.
    EXPECT_EQ(15 * 8, st.st_size);
    inode = st.st_ino;
  }
  TvkFullTextIndexReader r2;
  open_reader(&r2, set);
  EXPECT_EQ(15, r2.OpenDictionary(nullptr, nullptr));
  struct stat st;
  ASSERT_EQ(0, stat(built.c_str(), &st));
  // An unchanged inode is taken as the sign that the second reader did not put a new file in place
  // of the first.
  EXPECT_EQ(inode, st.st_ino);
  wchar_t word[TVK_XDIX_WORD_MAX + 1];
  uint32_t offset = 0;
  ASSERT_TRUE(r2.ReadDictionary(word, nullptr, 13, &offset));
  EXPECT_STREQ(L"z", word);
}

TEST(TextIndexDictionary, PrefixRecordsAndCompare) {
  Set set;
  make_set(&set, word_spec(true, true));
  TvkFullTextIndexReader r;
  open_reader(&r, set);
  TvkTextIndexReaderAbstractBase::WordHashRecord rec;
  // Reading starts from the first prefix record. Its prefix is "ab" with zeros after it, and it
  // points to the first word of the list.
  r.RewindIndex(true);
  ASSERT_EQ(1, r.ReadNextRec(&rec));
  EXPECT_EQ(L'a', rec.prefix[0]);
  EXPECT_EQ(L'b', rec.prefix[1]);
  EXPECT_EQ(0, rec.prefix[2]);
  EXPECT_EQ(set.files.word_offsets[0], rec.wordOffset);
  // A prefix is four units, and a zero ends a shorter one. "ab" therefore sorts before "abc",
  // while in the second case all four units are letters and no zero marks the end. In the third
  // the first letter already decides, whatever the lengths.
  struct Case {
    const wchar_t a[4], b[4];
    int expect;
  } cases[] = {{{L'a', L'b', 0, 0}, {L'a', L'b', L'c', 0}, -1},
               {{L'a', L'b', L'c', L'd'}, {L'a', L'b', L'c', L'd'}, 0},
               {{L'b', 0, 0, 0}, {L'a', L'z', 0, 0}, 1}};
  for (const Case& c : cases) EXPECT_EQ(c.expect, r.Compare(c.a, c.b));
  EXPECT_THROW(r.Compare(nullptr, cases[0].b), TvkIndexException);
  char ext[5];
  EXPECT_THROW(r.GetIdxTypExt(ext, 4), TvkIndexException);
}

// ------------------------------------------------------------ damage

TEST(TextIndexDamage, WordListRecordsThatDoNotEndInTheFile) {
  // The tails are given with explicit lengths because the first one contains zero bytes, at which
  // a plain string literal would be cut. Five bytes are two 16-bit letters and half of a third;
  // twelve are six letters with no closing zero.
  struct Case {
    const char* what;
    std::string tail;  // bytes after the last whole record
    bool throws;
  } cases[] = {
      {"ends exactly", "", false},
      {"five stray bytes", std::string("\x61\x00\x62\x00\x63", 5), true},
      {"twelve bytes without a word end", std::string(12, 'a'), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // With neither a prefix index nor a word-offset file, the lookup has only the word list itself
    // to go by.
    FtIndexPlan plan = word_spec(false, false);
    Set set;
    set.files = xtfix::ft_index_files(plan);
    set.files.xdix += c.tail;
    std::string err;
    ASSERT_TRUE(xtfix::write_ft_index(set.dir.path(), "07teljes", set.files, plan, &err));
    TvkFullTextIndexReader r;
    // Opening stands outside the EXPECT_THROW, so the damaged tail must not be reported here but
    // only by the lookup that reaches it.
    open_reader(&r, set);
    if (c.throws) {
      EXPECT_THROW(r.GetMatchingWords(L"*", nullptr), TvkIndexException);
    } else {
      TvkWordOffsets* v = r.GetMatchingWords(L"*", nullptr);
      ASSERT_NE(nullptr, v);
      EXPECT_EQ(kWords.size(), v->size());
      delete v;
    }
  }
}

TEST(TextIndexDamage, OverlongWordThrows) {
  // A word of 123 units is the longest accepted; 124 is the first refused.
  for (size_t units : {123u, 124u, 200u}) {
    FtIndexPlan plan = word_spec(true, true);
    // The long word replaces "2005" at the end, right after "z", so the list stays in order. "zz*"
    // then matches this word alone.
    plan.words.back().word = std::wstring(units, L'z');
    Set set;
    make_set(&set, plan);
    TvkFullTextIndexReader r;
    open_reader(&r, set);
    if (units <= 123) {
      TvkWordOffsets* v = r.GetMatchingWords(L"zz*", nullptr);
      ASSERT_NE(nullptr, v);
      EXPECT_EQ(1u, v->size());
      delete v;
    } else {
      // The delete frees the answer if the call does not throw, so a failing expectation leaks
      // nothing.
      EXPECT_THROW(delete r.GetMatchingWords(L"*z", nullptr), TvkIndexException) << units;
    }
  }
}

TEST(TextIndexDamage, BadOffsetsAndPrefixFiles) {
  struct Case {
    const char* what;
    void (*damage)(FtIndexFiles*);
    bool initThrows;
  } cases[] = {
      {"prefix body not whole records", [](FtIndexFiles* f) { f->xbeg += "abc"; }, true},
      {"prefix group beyond the word list",
       [](FtIndexFiles* f) {
         // Prefix records are 16 bytes long: four 16-bit units, then the word offset with its low
         // byte first. Setting the offset's fourth byte to 0x7f makes it at least 0x7f000000, far
         // past the end of this small list.
         for (size_t at = f->xbeg_body + 8; at + 8 <= f->xbeg.size(); at += 16) f->xbeg[at + 3] = 0x7f;
       },
       false},
      {"word offsets beyond the word list",
       [](FtIndexFiles* f) {
         // Each 8-byte entry starts with the word's offset. A third byte of 0x55 makes that offset
         // at least 0x550000, over five million.
         for (size_t at = 0; at < f->xdxi.size(); at += 8) f->xdxi[at + 2] = 0x55;
       },
       false},
      {"word offsets into the middle of records",
       [](FtIndexFiles* f) {
         for (size_t at = 0; at < f->xdxi.size(); at += 8) f->xdxi[at] = static_cast<char>(f->xdxi[at] + 1);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FtIndexPlan plan = word_spec(true, true);
    Set set;
    set.files = xtfix::ft_index_files(plan);
    c.damage(&set.files);
    std::string err;
    ASSERT_TRUE(xtfix::write_ft_index(set.dir.path(), "07teljes", set.files, plan, &err));
    TvkFullTextIndexReader r;
    r.SetTempFolder(set.tmp.path().c_str());
    if (c.initThrows) {
      EXPECT_THROW(r.Init(set.dir.path().c_str(), "07teljes", 20, nullptr, nullptr), TvkIndexException);
      continue;
    }
    r.Init(set.dir.path().c_str(), "07teljes", 20, nullptr, nullptr);
    // Whatever the damage, the answers stay within the files.
    try {
      delete r.GetMatchingWords(L"ker*", nullptr);
      r.OpenDictionary(nullptr, nullptr);
      wchar_t word[TVK_XDIX_WORD_MAX + 1];
      uint32_t offset;
      // With 15 words, number 15 is one past the last, so the loop also asks beyond the end.
      // Results are not checked: the damage may give wrong words or a TvkIndexException, but any
      // other exception fails the test.
      for (int i = 0; i < 16; i++) r.ReadDictionary(word, nullptr, i, &offset);
    } catch (const TvkIndexException&) {
    }
  }
}

// ------------------------------------------------------------ occurrences

TEST(OccurrenceRecords, DecodingAndBlockForms) {
  // The counts 2048 and 2049 stand on either side of the point where, by the labels, a temporary
  // file comes into use.
  struct Case {
    const char* what;
    int count;
    xtfix::BlockForm form;
    bool timed;
  } cases[] = {
      {"two plain timed", 2, xtfix::BlockForm::Plain, true},
      {"two deflated timed", 2, xtfix::BlockForm::Deflate, true},
      {"2048 plain undated", 2048, xtfix::BlockForm::Plain, false},
      {"2049 plain timed (temporary file)", 2049, xtfix::BlockForm::Plain, true},
      {"5000 deflated timed", 5000, xtfix::BlockForm::Deflate, true},
      {"3000 bzip2 undated", 3000, xtfix::BlockForm::Bzip2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FtIndexPlan plan;
    plan.timed = c.timed;
    FtWord w;
    w.word = L"sz\u00f3";
    w.form = c.form;
    // The fields repeat with different periods, 4 for area, 5 for unit and 300 for pos, so a
    // skipped, repeated or shifted record shows up as a mismatch. The from values simply count up
    // and need not be real dates, because records are compared as bytes.
    for (int i = 0; i < c.count; i++) {
      FtOcc o{static_cast<uint32_t>(i)};
      o.area = static_cast<uint8_t>(i % 4);
      o.para = static_cast<uint32_t>(i * 7) & 0xFFFFFF;
      o.unit = static_cast<uint16_t>(i % 5);
      o.pos = static_cast<uint16_t>(i % 300);
      o.from = 0x20000101 + static_cast<uint32_t>(i);
      w.occs.push_back(o);
    }
    plan.words.push_back(w);
    Set set;
    make_set(&set, plan);
    std::unique_ptr<TvkTextIndexReaderAbstractBase> r;
    if (c.timed) r.reset(new TvkFullTextIndexReader);
    else r.reset(new TvkNoTimeFullTextIndexReader);
    r->SetTempFolder(set.tmp.path().c_str());
    r->Init(set.dir.path().c_str(), "07teljes", 20, nullptr, nullptr);
    // A timed record is 8 bytes longer than an undated one.
    EXPECT_EQ(c.timed ? 20 : 12, r->GetWocRecLen());
    ASSERT_EQ(c.count, r->UploadWordOccurs(set.files.word_offsets[0]));
    // The buffer fits the longer form. For undated sets only the first 12 bytes are compared, as
    // the expected record's own length sets the limit.
    unsigned char rec[20];
    for (int i = 0; i < c.count; i++) {
      ASSERT_TRUE(r->GetNextOccurence(rec)) << i;
      std::string want = xtfix::ft_occurrence_record(w.occs[static_cast<size_t>(i)], c.timed);
      ASSERT_EQ(want, std::string(reinterpret_cast<char*>(rec), want.size())) << i;
    }
    // The fill value would be overwritten if a read past the last record still copied something.
    memset(rec, 0xEE, sizeof rec);
    EXPECT_FALSE(r->GetNextOccurence(rec));
    EXPECT_EQ(0xEE, rec[0]);  // untouched after the end
  }
}

TEST(OccurrenceRecords, PlaceWordOfTheRecord) {
  FtOcc o{3};
  o.area = 4;
  o.para = 256;
  std::string rec = xtfix::ft_occurrence_record(o, true);
  // The area is the low byte of this word and the paragraph number fills the upper three: 4 + 256
  // * 256 is 0x00010004, stored low byte first as 04 00 01 00.
  EXPECT_EQ(std::string("\x04\x00\x01\x00", 4), rec.substr(4, 4));
}

// A word listed with a length word of 0 stands nowhere: its search finds no
// document and is no failure (a prefix over it still finds its other words).
TEST(OccurrenceRecords, WordListedWithoutOccurrences) {
  FtIndexPlan plan;
  FtWord w;
  w.word = L"ad\u00f3";
  w.occs = {FtOcc{0}, FtOcc{1}};
  plan.words.push_back(w);
  Set set;
  set.files = xtfix::ft_index_files(plan);
  // A word record is the word in 16-bit units with a closing zero, then the 4-byte place of its
  // block, then the 4-byte length word. For "adó" that is 2 * 4 bytes of text and 4 bytes of place
  // to pass over.
  size_t at = set.files.word_offsets[0] + 2 * 4 + 4;
  for (int i = 0; i < 4; i++) set.files.xdix[at + i] = 0;
  std::string err;
  ASSERT_TRUE(xtfix::write_ft_index(set.dir.path(), "07teljes", set.files, plan, &err));
  TvkFullTextIndexReader r;
  r.SetTempFolder(set.tmp.path().c_str());
  r.Init(set.dir.path().c_str(), "07teljes", 2, nullptr, nullptr);
  EXPECT_EQ(0, r.StartSearch(L"ad\u00f3|text|20050101", nullptr));
  ASearchHits* hits = r.GetResult();
  // No result object at all is accepted too; if there is one, each document in it must be
  // unmarked.
  for (int i = 0; hits && i < hits->GetLength(); i++) EXPECT_EQ(0, (*hits)[i]) << i;
}

TEST(OccurrenceRecords, DamagedBlocks) {
  struct Case {
    const char* what;
    void (*damage)(FtIndexFiles*);
  } cases[] = {
      {"inflated size not whole records",
       [](FtIndexFiles* f) {
         // 30 bytes of records: the length word says 30 plain bytes.
         uint32_t lw = 30;
         size_t at = f->word_offsets[0] + 2 * 4 + 4;
         // The length is written low byte first. At 20 bytes a record, 30 bytes are one whole
         // record and half of a second.
         for (int i = 0; i < 4; i++) f->xdix[at + i] = static_cast<char>(lw >> (8 * i));
       }},
      {"block beyond the file",
       [](FtIndexFiles* f) {
         size_t at = f->word_offsets[0] + 2 * 4;
         // This byte belongs to the block's place and raises it to at least 0x400000, over four
         // million, while the occurrence file holds only two records.
         f->xdix[at + 2] = 0x40;
       }},
      {"truncated occurrence file", [](FtIndexFiles* f) { f->xidx.resize(f->xidx.size() - 7); }},
      {"compressed block of garbage",
       [](FtIndexFiles* f) {
         size_t at = f->word_offsets[0] + 2 * 4 + 4;
         // The highest byte of the length word changes while the block's bytes stay as they were.
         // By the label, the reader then takes them for a compressed block and cannot unpack them.
         f->xdix[at + 3] = 0x40;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FtIndexPlan plan;
    FtWord w;
    w.word = L"ad\u00f3";
    w.occs = {FtOcc{0}, FtOcc{1}};
    plan.words.push_back(w);
    Set set;
    set.files = xtfix::ft_index_files(plan);
    c.damage(&set.files);
    std::string err;
    ASSERT_TRUE(xtfix::write_ft_index(set.dir.path(), "07teljes", set.files, plan, &err));
    TvkFullTextIndexReader r;
    r.SetTempFolder(set.tmp.path().c_str());
    r.Init(set.dir.path().c_str(), "07teljes", 2, nullptr, nullptr);
    // Damage may be reported by a failing return value or by a TvkIndexException, which is turned
    // into -2 here. Only a result of 0, a search that claims success, fails the test.
    int result = 0;
    try {
      result = r.StartSearch(L"ad\u00f3|text|20050101", nullptr);
    } catch (const TvkIndexException&) {
      result = -2;
    }
    EXPECT_NE(0, result);
  }
}

}  // namespace
