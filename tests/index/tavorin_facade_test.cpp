// Tests of the index-set facade TavorinIndex: type words and their
// conditions, when a search can start, the facade opening each kind of
// index of one set (date, numeric, property, timed and undated full text)
// through its search forms, the word positions of a document with the
// reader kept, the abort, and missing or damaged set files. The index files
// come from the fixture writer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "SearchEngine/IndexReader/TavorinIndex.h"
#include "tests/fixture/fixture_fulltext.h"
#include "tests/fixture/fixture_index.h"
#include "tests/support/tempdir.h"

namespace {

using xtfix::FtOcc;
using xtfix::FtWord;

const int kDocs = 6;

std::vector<int> docs_of(const ASearchHits* h) {
  std::vector<int> d;
  for (int i = 0; h && i < h->GetLength(); i++)
    if ((*h)[i]) d.push_back(i);
  return d;
}

FtOcc occ(uint32_t doc, uint16_t pos, uint32_t from = 0x19450101, uint32_t to = 0x99991231) {
  FtOcc o{doc};
  o.para = 1;
  o.pos = pos;
  o.from = from;
  o.to = to;
  return o;
}

// One set "07set" of every kind: dates, numbers, properties, and a timed
// full-text set; "08set" is the undated full-text set; "09set" has an
// occurrence file whose header names 6 fields.
struct SetDir {
  xttest::TempDir dir{"ix_fac_"};
  xttest::TempDir tmp{"ix_factmp_"};
  SetDir() {
    std::string err;
    xtfix::IndexHeader h;
    h.type = "xido";
    EXPECT_TRUE(xtfix::write_index_file(dir.path(), "07set.xido",
                                        xtfix::timed_index_bytes(h, {{0x20040101, 1}, {0x20050101, 2}}), &err));
    h.type = "xnum";
    EXPECT_TRUE(xtfix::write_index_file(dir.path(), "07set.xnum",
                                        xtfix::timed_index_bytes(h, {{10, 0}, {25, 3}, {300, 4}}), &err));
    h.type = "xbit";
    EXPECT_TRUE(xtfix::write_index_file(dir.path(), "07set.xbit",
                                        xtfix::property_index_bytes(h, 1, {3, 0, 7, 12, 9, 3}), &err));
    for (bool timed : {true, false}) {
      xtfix::FtIndexPlan s;
      s.timed = timed;
      FtWord a;
      a.word = L"ad\u00f3";
      a.occs = {occ(0, 1), occ(2, 1, 0x19900101, 0x20000101), occ(5, 4)};
      FtWord t;
      t.word = L"t\u00f6rv\u00e9ny";
      t.occs = {occ(0, 2), occ(5, 9)};
      s.words = {a, t};
      EXPECT_TRUE(xtfix::write_ft_index(dir.path(), timed ? "07set" : "08set", xtfix::ft_index_files(s), s, &err))
          << err;
    }
    h.type = "xidx";
    h.count = 6;
    EXPECT_TRUE(xtfix::write_index_file(dir.path(), "09set.xidx", xtfix::index_header_line(h), &err));
    h.type = "xdix";
    h.count = 7;
    EXPECT_TRUE(xtfix::write_index_file(dir.path(), "10set.xidx", xtfix::index_header_line(h), &err));
  }
};

TEST(TavorinFacade, TypeWordsAndConditions) {
  struct Case {
    const wchar_t* cond;
    bool throws;
    int result, type, properties;
  } cases[] = {
      {L"a|Date|20050101", false, 0, TVK_IX_DATE, INT32_MAX},
      {L"a| date |20050101", false, 0, TVK_IX_DATE, INT32_MAX},
      {L"a|DaTe|x", false, -1, TVK_IX_NONE, INT32_MAX},
      {L"a|xtxt", false, 0, TVK_IX_TEXT, INT32_MAX},
      {L"tax law|text,dist:1,keeporder,area:X001|20050101-99991231", false, 0, TVK_IX_TEXT, INT32_MAX},
      {L"a|Fulltext|b", false, 0, TVK_IX_TEXT, INT32_MAX},
      {L"a|FullTEXT|b", false, -1, TVK_IX_NONE, INT32_MAX},
      {L"10x40|xnum|20050301", false, 0, TVK_IX_NUMERIC, INT32_MAX},
      {L"a|NUMERICAL|b", false, 0, TVK_IX_NUMERIC, INT32_MAX},
      {L"a|TEAOR|b", false, 0, TVK_IX_CODE, INT32_MAX},
      {L"a|XCod|b", false, 0, TVK_IX_CODE, INT32_MAX},
      {L"a|tree|b", false, 0, TVK_IX_CODE, INT32_MAX},
      {L"3,7,12|xbit,200|0", false, 0, TVK_IX_PROPERTY, 200},
      {L"a|xbit,300|b", false, 0, TVK_IX_PROPERTY, 300},
      {L"a|xbit,0|b", false, -1, TVK_IX_PROPERTY, INT32_MAX},
      {L"a|xbit,x|b", false, -1, TVK_IX_PROPERTY, INT32_MAX},
      {L"a|xbit,-5|b", false, -1, TVK_IX_PROPERTY, INT32_MAX},
      {L"a|xbit,99999999999|b", false, -1, TVK_IX_PROPERTY, INT32_MAX},
      {L"a||xido|||b", false, 0, TVK_IX_DATE, INT32_MAX},  // runs of "|" make no parts
      {L"a", true, 0, 0, 0},
      {L"a|b|c|d", true, 0, 0, 0},
      {L"|||", true, 0, 0, 0},
  };
  for (const Case& c : cases) {
    TavorinIndex ix("/tmp", 5, nullptr, nullptr, c.cond, "07set");
    if (c.throws) {
      EXPECT_THROW(ix.AnalyzeCond(), TvkIndexException) << c.cond;
      continue;
    }
    EXPECT_EQ(c.result, ix.AnalyzeCond()) << c.cond;
    EXPECT_EQ(c.type, ix.GetType()) << c.cond;
    EXPECT_EQ(c.properties, ix.GetPropertyCount()) << c.cond;
  }
  // The property count persists while a later "xbit" names none.
  TavorinIndex ix("/tmp", 5, nullptr, nullptr, L"a|xbit,300|b", "07set");
  ASSERT_EQ(0, ix.AnalyzeCond());
  ASSERT_TRUE(ix.CanStartSearch(L"a|xbit|b", nullptr));
  EXPECT_EQ(0, ix.AnalyzeCond());
  EXPECT_EQ(300, ix.GetPropertyCount());
  // An empty condition is no type at all.
  TavorinIndex empty("/tmp", 5, nullptr, nullptr, nullptr, "07set");
  EXPECT_EQ(-1, empty.AnalyzeCond());
}

TEST(TavorinFacade, CanStartSearchAndStoredTexts) {
  TavorinIndex ix;
  EXPECT_THROW(ix.CanStartSearch(L"a|xido|b", "n"), TvkIndexException);  // not initialised
  EXPECT_THROW(ix.Init(static_cast<const char*>(nullptr), 5, nullptr, nullptr, nullptr, "n"), TvkIndexException);
  EXPECT_THROW(ix.Init("", 5, nullptr, nullptr, nullptr, "n"), TvkIndexException);
  EXPECT_THROW(ix.Init("/tmp", 0, nullptr, nullptr, nullptr, "n"), TvkIndexException);

  ASSERT_EQ(0, ix.Init(L"/tmp/idx", 5, L"/tmp/w/", nullptr, nullptr, L"07set"));
  EXPECT_STREQ("/tmp/idx", ix.GetDirectory());
  EXPECT_STREQ("/tmp/w/", ix.GetTempFolder());
  EXPECT_STREQ("07set", ix.GetName());
  EXPECT_EQ(nullptr, ix.GetCondition()[0] ? ix.GetCondition() : nullptr);
  // No condition stored and none given.
  EXPECT_FALSE(ix.CanStartSearch(nullptr, "x"));
  EXPECT_FALSE(ix.CanStartSearch(L"", "x"));
  ASSERT_TRUE(ix.CanStartSearch(L"a|xido|b", nullptr));
  // One character is no replacement: the stored name and condition stay.
  EXPECT_TRUE(ix.CanStartSearch(L"z", "x"));
  EXPECT_STREQ("07set", ix.GetName());
  EXPECT_STREQ(L"a|xido|b", ix.GetCondition());
  EXPECT_TRUE(ix.CanStartSearch(L"b|xnum|c", "08set"));
  EXPECT_STREQ("08set", ix.GetName());
  EXPECT_STREQ(L"b|xnum|c", ix.GetCondition());

  // Without a name.
  TavorinIndex noname("/tmp", 5, nullptr, nullptr, L"a|xido|b", static_cast<const char*>(nullptr));
  EXPECT_FALSE(noname.CanStartSearch(nullptr, nullptr));
  EXPECT_FALSE(noname.CanStartSearch(nullptr, ""));
  EXPECT_THROW(noname.Recycle("", nullptr, nullptr), TvkIndexException);
  EXPECT_THROW(noname.Recycle(nullptr, nullptr, nullptr), TvkIndexException);
  // A condition over 511 characters is cut when stored.
  std::wstring longc(600, L'a');
  EXPECT_TRUE(noname.CanStartSearch(longc.c_str(), "n1"));
  EXPECT_EQ(511u, wcslen(noname.GetCondition()));
  EXPECT_THROW(noname.EstimateHits("n1", L"a|xido|b"), TvkException);
  try {
    noname.EstimateHits("n1", nullptr);
  } catch (const TvkException& e) {
    EXPECT_STREQ("NOT Implemented yet !", e.what());
  }
}

TEST(TavorinFacade, OpensEachKindOfTheSet) {
  SetDir s;
  struct Case {
    const char* name;
    const wchar_t* cond;
    int subType;  // -1: not a text kind
    std::vector<int> docs;
  } cases[] = {
      {"07set", L"20050101|xido|20050301", -1, {2}},
      {"07set", L"20040101x20041231|Date|20050301", -1, {1}},
      {"07set", L"10x40|xnum|20050301", -1, {0, 3}},
      {"07set", L"300xinfinity|xnum|20050301", -1, {4}},
      {"07set", L"3,12|xbit,200|0", -1, {0, 3, 5}},
      {"07set", L"7|Property,17|0", -1, {2}},
      {"07set", L"ad\u00f3|text|20050101", 0, {0, 5}},
      {"07set", L"ad\u00f3|text|19950101", 0, {0, 2, 5}},
      {"07set", L"ad\u00f3 t\u00f6rv\u00e9ny|text,dist:1,keeporder|20050101", 0, {0}},
      {"07set", L"ad\u00f3|code|20050101", 0, {0, 5}},
      {"08set", L"ad\u00f3|text|20050101", 1, {0, 2, 5}},
      {"08set", L"t\u00f6rv\u00e9ny|Tree|x", 1, {0, 5}},
  };
  for (const Case& c : cases) {
    TavorinIndex ix(s.dir.path().c_str(), kDocs, s.tmp.path().c_str(), nullptr, nullptr, c.name);
    ASearchHits* out = reinterpret_cast<ASearchHits*>(&ix);  // must be overwritten
    ASSERT_EQ(0, ix.GetResult(&out, c.name, static_cast<TvkProgressControl*>(nullptr), c.cond)) << c.cond;
    EXPECT_EQ(c.docs, docs_of(out)) << c.cond;
    if (c.subType >= 0) {
      EXPECT_EQ(c.subType, ix.GetSubType()) << c.cond;
    }
    EXPECT_TRUE(ix.ReleaseResults(nullptr));
    EXPECT_EQ(nullptr, ix.GetReader());
  }
}

TEST(TavorinFacade, SearchFormsAndRecycle) {
  SetDir s;
  std::wstring wdir(s.dir.path().begin(), s.dir.path().end());
  TavorinIndex ix(wdir.c_str(), kDocs, nullptr, nullptr, L"ad\u00f3|text|20050101", L"07set");
  ASearchHits* out = nullptr;
  // Stored condition, wide name, progress form.
  TvkProgressControl progress;
  ASSERT_EQ(0, ix.GetResult(&out, L"07set", &progress));
  EXPECT_EQ((std::vector<int>{0, 5}), docs_of(out));
  // Wide name and condition, no progress.
  ASSERT_EQ(0, ix.GetResult(&out, L"08set", L"ad\u00f3|text|20050101"));
  EXPECT_EQ((std::vector<int>{0, 2, 5}), docs_of(out));
  // Another set through Recycle, narrow forms.
  ASSERT_EQ(0, ix.Recycle("07set", L"20050101|xido|20050301", nullptr));
  EXPECT_EQ(nullptr, ix.GetReader());
  ASSERT_EQ(0, ix.GetResult(&out, "07set", static_cast<TvkProgressControl*>(nullptr)));
  EXPECT_EQ((std::vector<int>{2}), docs_of(out));
  ASSERT_EQ(0, ix.GetResult(&out, "07set", L"3|xbit,17|0"));
  EXPECT_EQ((std::vector<int>{0, 5}), docs_of(out));
  // A missing name is taken as empty: the stored one serves.
  ASSERT_EQ(0, ix.GetResult(&out, static_cast<const char*>(nullptr), L"9|xbit|0"));
  EXPECT_EQ((std::vector<int>{4}), docs_of(out));
}

TEST(TavorinFacade, AbortTurnsTheResultInto111) {
  SetDir s;
  for (const wchar_t* cond : {L"ad\u00f3|text|20050101", L"20050101|xido|20050301"}) {
    TavorinIndex ix(s.dir.path().c_str(), kDocs, nullptr, nullptr, nullptr, "07set");
    TvkProgressControl progress;
    progress.AbortProgress();
    ASearchHits* out = nullptr;
    EXPECT_EQ(-111, ix.GetResult(&out, "07set", &progress, cond)) << cond;
  }
}

TEST(TavorinFacade, OccurrencesKeepTheReader) {
  SetDir s;
  TavorinIndex ix(s.dir.path().c_str(), kDocs, s.tmp.path().c_str(), nullptr, nullptr, "07set");
  const wchar_t* cond = L"ad\u00f3|text|20050101";
  HitPosList list;
  ASSERT_EQ(0, ix.GetOccurencesW(&list, 0, L"07set", cond));
  ASSERT_EQ(1u, list.size());
  EXPECT_EQ(1, list.front()->word);
  ASSERT_EQ(0, ix.GetOccurencesA(&list, 5, "07set", cond));
  EXPECT_EQ(2u, list.size());
  EXPECT_EQ(1, ix.GetReadersCreated());
  // Another condition makes a new reader.
  ASSERT_EQ(0, ix.GetOccurencesW(&list, 5, L"07set", L"t\u00f6rv\u00e9ny|text|20050101"));
  EXPECT_EQ(2, ix.GetReadersCreated());
  EXPECT_EQ(3u, list.size());
  EXPECT_TRUE(ix.ReleaseResults(&list));
  EXPECT_TRUE(list.empty());
  // After a search the same condition and name reuse its reader.
  ASearchHits* out = nullptr;
  ASSERT_EQ(0, ix.GetResult(&out, "07set", static_cast<TvkProgressControl*>(nullptr), cond));
  int before = ix.GetReadersCreated();
  ASSERT_EQ(0, ix.GetOccurencesW(&list, 0, nullptr, cond));
  EXPECT_EQ(before, ix.GetReadersCreated());
  ix.ReleaseResults(&list);
  // Kinds without positions, and no list.
  EXPECT_EQ(-1, ix.GetOccurencesW(&list, 0, L"07set", L"20050101|xido|20050301"));
  EXPECT_THROW(ix.GetOccurencesW(nullptr, 0, L"07set", cond), TvkIndexException);
  EXPECT_THROW(ix.GetOccurencesW(&list, 0, L"07set", L"a|nokind|b"), TvkIndexException);
}

TEST(TavorinFacade, MissingAndDamagedSetFiles) {
  SetDir s;
  struct Case {
    const char* name;
    const wchar_t* cond;
    int expect;  // 0 TvkIndexException, 1 the file layer's text, 2 a failing result
  } cases[] = {
      {"09set", L"ad\u00f3|text|20050101", 0},   // header N = 6
      {"10set", L"ad\u00f3|text|20050101", 0},   // header type is not xidx
      {"07set", L"ad\u00f3|nokind|20050101", 0}, // unknown type word
      {"07set", L"ad\u00f3", 0},                  // one part
      {"07set", L"ad\u00f3|text", 0},             // the readers need a timer
      {"07set", L"20050101|xido", 0},
      {"99set", L"ad\u00f3|text|20050101", 1},   // no occurrence file
      {"99set", L"20050101|xido|20050301", 1},   // no date index
  };
  for (const Case& c : cases) {
    TavorinIndex ix(s.dir.path().c_str(), kDocs, nullptr, nullptr, nullptr, c.name);
    ASearchHits* out = nullptr;
    int seen = -1;
    try {
      ix.GetResult(&out, c.name, static_cast<TvkProgressControl*>(nullptr), c.cond);
      seen = 2;
    } catch (const TvkIndexException&) {
      seen = 0;
    } catch (char* text) {
      delete[] text;
      seen = 1;
    } catch (...) {
      seen = 3;
    }
    EXPECT_EQ(c.expect, seen) << c.name << " " << c.cond;
    EXPECT_EQ(nullptr, out);
  }
  // An empty occurrence file gives sub-type 2.
  std::string err;
  ASSERT_TRUE(xtfix::write_index_file(s.dir.path(), "11set.xidx", "", &err));
  TavorinIndex ix(s.dir.path().c_str(), kDocs, nullptr, nullptr, nullptr, "11set");
  EXPECT_EQ(TVK_SUB_UNKNOWN, ix.DetectSubType());
}

}  // namespace
