// Tests of the index files kept open between full-text searches: a kept
// file is taken again only while it is unchanged, so a set rewritten in
// place, replaced by another file or deleted between two searches is read
// as it now is (or fails cleanly), whether or not its files were kept; two
// readers of one set at once each get their own files; a child made by
// fork searches the set without disturbing its parent's kept files; the
// blocks a search unpacked are kept with their file, within their room, and
// go when it changes or the pool is cleared. Index sets come from the
// fixture writer.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "SearchEngine/IndexReader/FullTextIndexReader.h"
#include "SearchEngine/IndexReader/IndexFilePool.h"
#include "tests/fixture/fixture_fulltext.h"
#include "tests/support/tempdir.h"

namespace {

using xtfix::BlockForm;
using xtfix::FtIndexPlan;
using xtfix::FtOcc;
using xtfix::FtWord;

const int kDocs = 400;

// Files changed this many seconds ago or earlier are kept, for one scope;
// the pool starts and ends empty.
struct Quiet {
  int old;
  explicit Quiet(int seconds) : old(TvkIndexFilePool::SetQuietSeconds(seconds)) { TvkIndexFilePool::Clear(); }
  ~Quiet() {
    TvkIndexFilePool::SetQuietSeconds(old);
    TvkIndexFilePool::Clear();
  }
};

// "alma" in the documents that are multiples of step (DEFLATE unless all
// plain, more records than the block cache holds), "barack" right after it
// in every other one of them, "citrom" once in every document (plain).
FtIndexPlan corpus(uint32_t step, bool plain = false) {
  FtIndexPlan plan;
  FtWord alma, barack, citrom;
  alma.word = L"alma";
  barack.word = L"barack";
  citrom.word = L"citrom";
  alma.form = barack.form = plain ? BlockForm::Plain : BlockForm::Deflate;
  for (uint32_t d = 0; d < kDocs; d++) {
    FtOcc c{d};
    c.para = 1;
    c.pos = 9;
    citrom.occs.push_back(c);
    if (d % step) continue;
    for (uint16_t p = 0; p < 8; p++) {
      FtOcc a{d};
      a.para = 1;
      a.pos = static_cast<uint16_t>(2 * p);
      alma.occs.push_back(a);
    }
    if ((d / step) % 2 == 0) {
      FtOcc b{d};
      b.para = 1;
      b.pos = 1;
      barack.occs.push_back(b);
    }
  }
  plan.words = {alma, barack, citrom};
  return plan;
}

// The documents the plan's phrase "alma barack" stands in.
std::vector<int> phrase_docs(uint32_t step) {
  std::vector<int> out;
  for (uint32_t d = 0; d < kDocs; d += step)
    if ((d / step) % 2 == 0) out.push_back(static_cast<int>(d));
  return out;
}

struct Fixture {
  xttest::TempDir dir{"ix_pool_"};
  xttest::TempDir tmp{"ix_pooltmp_"};
  void write(uint32_t step, bool plain = false) {
    FtIndexPlan plan = corpus(step, plain);
    std::string err;
    ASSERT_TRUE(xtfix::write_ft_index(dir.path(), "07teljes", xtfix::ft_index_files(plan), plan, &err)) << err;
  }
  // Documents found, or {-1} when the search failed or threw.
  std::vector<int> search(const wchar_t* condition) {
    TvkFullTextIndexReader r;
    r.SetTempFolder(tmp.path().c_str());
    r.Init(dir.path().c_str(), "07teljes", kDocs, nullptr, nullptr);
    try {
      if (r.StartSearch(condition, nullptr) != 0) return {-1};
    } catch (const TvkIndexException&) {
      return {-1};
    }
    std::vector<int> out;
    const ASearchHits* h = r.GetResult();
    for (int i = 0; i < h->GetLength(); i++)
      if ((*h)[i]) out.push_back(i);
    return out;
  }
  std::string file(const char* ext) const { return dir.path() + "/07teljes." + ext; }
};

const wchar_t kPhrase[] = L"alma barack|text|20050101";

TEST(IndexFilePool, ChangedFilesAreReadAsTheyNowAre) {
  // How the set changes between the first search and the second.
  enum Change { kNone, kInPlaceOtherSize, kInPlaceOtherDocs, kInPlaceOtherDocsKept, kReplaced, kDeleted,
                kDeletedThenBack };
  struct Case {
    const char* name;
    Change change;
    int quiet;         // seconds a file must be unchanged to be kept
    size_t keptAfter;  // files kept after the first search
  } cases[] = {
      {"unchanged, kept", kNone, 0, 3},
      {"unchanged, too fresh to keep", kNone, 3600, 0},
      {"rewritten in place, other size, kept", kInPlaceOtherSize, 0, 3},
      {"rewritten in place, other documents, too fresh to keep", kInPlaceOtherDocs, 3600, 0},
      {"rewritten in place, same size, other documents, kept", kInPlaceOtherDocsKept, 0, 3},
      {"replaced by a new file, kept", kReplaced, 0, 3},
      {"occurrence file deleted, kept", kDeleted, 0, 3},
      {"occurrence file deleted, too fresh to keep", kDeleted, 3600, 0},
      {"deleted and written again, kept", kDeletedThenBack, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Quiet quiet(c.quiet);
    Fixture fx;
    // Plain blocks keep the files' sizes when the documents move.
    const bool plain = c.change == kInPlaceOtherDocsKept;
    fx.write(2, plain);
    ASSERT_EQ(phrase_docs(2), fx.search(kPhrase));
    EXPECT_EQ(c.keptAfter, TvkIndexFilePool::IdleCount());
    EXPECT_EQ(c.keptAfter > 0, TvkIndexFilePool::BlockBytes() > 0) << "unpacked blocks kept with their files";
    std::vector<int> want = phrase_docs(2);
    switch (c.change) {
      case kNone:
        break;
      case kInPlaceOtherSize:
        fx.write(3);
        want = phrase_docs(3);
        break;
      case kInPlaceOtherDocs:
      case kInPlaceOtherDocsKept: {
        // The same words and record counts, one document further on.
        FtIndexPlan plan = corpus(2, plain);
        for (FtWord& w : plan.words)
          for (FtOcc& o : w.occs) o.doc = (o.doc + 1) % kDocs;
        for (FtWord& w : plan.words)
          std::stable_sort(w.occs.begin(), w.occs.end(), [](const FtOcc& a, const FtOcc& b) { return a.doc < b.doc; });
        xtfix::FtIndexFiles files = xtfix::ft_index_files(plan);
        struct stat before, after;
        ASSERT_EQ(0, stat(fx.file("xidx").c_str(), &before));
        std::string err;
        // A kept file is told from its rewrite by its times: written again
        // until they show it (a rewrite within the clock's tick would not).
        do {
          ASSERT_TRUE(xtfix::write_ft_index(fx.dir.path(), "07teljes", files, plan, &err)) << err;
          ASSERT_EQ(0, stat(fx.file("xidx").c_str(), &after));
        } while (c.change == kInPlaceOtherDocsKept && after.st_mtim.tv_sec == before.st_mtim.tv_sec &&
                 after.st_mtim.tv_nsec == before.st_mtim.tv_nsec && after.st_ctim.tv_sec == before.st_ctim.tv_sec &&
                 after.st_ctim.tv_nsec == before.st_ctim.tv_nsec);
        if (plain) {
          ASSERT_EQ(before.st_size, after.st_size);
        }
        ASSERT_EQ(before.st_ino, after.st_ino) << "rewritten in place";
        want.clear();
        for (int d : phrase_docs(2)) want.push_back((d + 1) % kDocs);
        std::sort(want.begin(), want.end());
        break;
      }
      case kReplaced: {
        xttest::TempDir other{"ix_poolnew_"};
        FtIndexPlan plan = corpus(5);
        std::string err;
        ASSERT_TRUE(xtfix::write_ft_index(other.path(), "07teljes", xtfix::ft_index_files(plan), plan, &err)) << err;
        for (const char* ext : {"xbeg", "xdix", "xidx", "xdxi"})
          ASSERT_EQ(0, rename((other.path() + "/07teljes." + ext).c_str(), fx.file(ext).c_str())) << ext;
        want = phrase_docs(5);
        break;
      }
      case kDeleted:
        ASSERT_EQ(0, unlink(fx.file("xidx").c_str()));
        want = {-1};
        break;
      case kDeletedThenBack:
        ASSERT_EQ(0, unlink(fx.file("xidx").c_str()));
        EXPECT_EQ(std::vector<int>{-1}, fx.search(kPhrase));
        fx.write(4);
        want = phrase_docs(4);
        break;
    }
    EXPECT_EQ(want, fx.search(kPhrase));
    // And once more, from what the second search left kept.
    EXPECT_EQ(want, fx.search(kPhrase));
  }
}

TEST(IndexFilePool, KeptFilesAnswerEveryQueryKindAsFreshOnes) {
  Fixture fx;
  fx.write(3);
  const wchar_t* const conditions[] = {
      L"alma|text|20050101",         L"citrom|text|20050101",        L"alm*|text|20050101",
      L"alma citrom|text,dist:-1|20050101", kPhrase, L"barack alma|text,keeporder|20050101",
      L"nincs|text|20050101",
  };
  std::vector<std::vector<int>> fresh, kept;
  {
    Quiet never(3600);
    for (const wchar_t* c : conditions) fresh.push_back(fx.search(c));
    EXPECT_EQ(0u, TvkIndexFilePool::IdleCount());
  }
  Quiet always(0);
  for (int round = 0; round < 2; round++)
    for (size_t i = 0; i < fresh.size(); i++) {
      SCOPED_TRACE(std::to_string(round) + " " + std::to_string(i));
      EXPECT_EQ(fresh[i], fx.search(conditions[i]));
      EXPECT_EQ(3u, TvkIndexFilePool::IdleCount());
    }
}

TEST(IndexFilePool, KeptBlocksStayWithinTheirRoom) {
  Quiet always(0);
  Fixture fx;
  fx.write(2);
  const wchar_t* const conditions[] = {kPhrase, L"citrom|text|20050101", L"alm*|text|20050101",
                                       L"barack|text|20050101"};
  std::vector<std::vector<int>> fresh;
  for (const wchar_t* c : conditions) fresh.push_back(fx.search(c));
  const size_t all = TvkIndexFilePool::BlockBytes();
  ASSERT_GT(all, 0u);
  struct Case {
    const char* what;
    size_t room;
  } cases[] = {{"none", 0}, {"a few hundred bytes", 300}, {"half of them", all / 2}, {"all", all}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    size_t old = TvkIndexFilePool::SetBlockRoom(c.room);
    EXPECT_LE(TvkIndexFilePool::BlockBytes(), c.room) << "a smaller room lets go at once";
    for (int round = 0; round < 2; round++)
      for (size_t i = 0; i < fresh.size(); i++) {
        EXPECT_EQ(fresh[i], fx.search(conditions[i]));
        EXPECT_LE(TvkIndexFilePool::BlockBytes(), c.room);
      }
    TvkIndexFilePool::SetBlockRoom(old);
  }
  TvkIndexFilePool::Clear();
  EXPECT_EQ(0u, TvkIndexFilePool::BlockBytes()) << "cleared with their files";
}

TEST(IndexFilePool, ReadersAtOnceHaveFilesOfTheirOwn) {
  Quiet always(0);
  Fixture fx;
  fx.write(2);
  ASSERT_EQ(phrase_docs(2), fx.search(kPhrase));
  // One reader holds the set open (as the dictionary list does) while
  // others search it.
  TvkFullTextIndexReader held;
  held.SetTempFolder(fx.tmp.path().c_str());
  held.Init(fx.dir.path().c_str(), "07teljes", kDocs, nullptr, nullptr);
  EXPECT_EQ(0u, TvkIndexFilePool::IdleCount());
  EXPECT_EQ(phrase_docs(2), fx.search(kPhrase));
  EXPECT_EQ(3u, TvkIndexFilePool::IdleCount());
  ASSERT_EQ(0, held.StartSearch(kPhrase, nullptr));
  std::vector<int> got;
  for (int i = 0; i < held.GetResult()->GetLength(); i++)
    if ((*held.GetResult())[i]) got.push_back(i);
  EXPECT_EQ(phrase_docs(2), got);
  held.ReleaseResult();
  // Given back beside files already kept: one of each stays.
  EXPECT_EQ(3u, TvkIndexFilePool::IdleCount());
}

TEST(IndexFilePool, ForgottenDirectoryKeepsNoFile) {
  Quiet always(0);
  Fixture fx, other;
  fx.write(2);
  other.write(3);
  ASSERT_EQ(phrase_docs(3), other.search(kPhrase));
  ASSERT_EQ(phrase_docs(2), fx.search(kPhrase));
  // A reader holding the set while it is forgotten gives its files back
  // closed.
  TvkFullTextIndexReader held;
  held.SetTempFolder(fx.tmp.path().c_str());
  held.Init(fx.dir.path().c_str(), "07teljes", kDocs, nullptr, nullptr);
  ASSERT_EQ(3u, TvkIndexFilePool::IdleCount());
  // Another directory, one whose name only begins with it, and the
  // directory with a final "/" as the readers also name it.
  TvkIndexFilePool::Forget(other.tmp.path().c_str());
  TvkIndexFilePool::Forget((fx.dir.path() + "x").c_str());
  EXPECT_EQ(3u, TvkIndexFilePool::IdleCount());
  TvkIndexFilePool::Forget((fx.dir.path() + "/").c_str());
  EXPECT_EQ(3u, TvkIndexFilePool::IdleCount()) << "the other set's files stay";
  TvkIndexFilePool::Forget(other.dir.path().c_str());
  EXPECT_EQ(0u, TvkIndexFilePool::IdleCount());
  ASSERT_EQ(0, held.StartSearch(kPhrase, nullptr));
  held.ReleaseResult();
  EXPECT_EQ(0u, TvkIndexFilePool::IdleCount());
  // Searched again, the files are kept as before.
  EXPECT_EQ(phrase_docs(2), fx.search(kPhrase));
  EXPECT_EQ(3u, TvkIndexFilePool::IdleCount());
}

TEST(IndexFilePool, ForkedChildSearchesWithoutMovingTheParentsFiles) {
  Quiet always(0);
  Fixture fx;
  fx.write(2);
  ASSERT_EQ(phrase_docs(2), fx.search(kPhrase));
  ASSERT_EQ(3u, TvkIndexFilePool::IdleCount());
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child's searches read through streams of its own.
    bool ok = TvkIndexFilePool::IdleCount() == 0;
    for (int i = 0; i < 3; i++) ok = ok && fx.search(L"barack|text|20050101") == phrase_docs(2);
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(phrase_docs(2), fx.search(kPhrase));
  EXPECT_EQ(phrase_docs(2), fx.search(L"barack|text|20050101"));
}

}  // namespace
