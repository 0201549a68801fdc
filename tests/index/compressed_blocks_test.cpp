// Tests of the block-compressed record files: plain, DEFLATE and bzip2
// blocks around the cache size, blocks held in memory whole or read through
// the temporary file (the same records either way), skips, the end of a
// block, and truncated or corrupt blocks on both ways.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SearchEngine/IndexReader/CompressedReader.h"
#include "tests/fixture/fixture_index.h"
#include "tests/support/tempdir.h"

namespace {

using xtfix::BlockForm;

class BlockReader : public ACompressedFlatIndexReader {
 public:
  explicit BlockReader(int len) : len_(len) {}
  int GetRecLen() override { return len_; }
  int GetIdxTypExt(char* b, int s) override { snprintf(b, s, "xidx"); return 0; }
  int ReadNextRec(void* buffer) override {
    const unsigned char* p = GetNextRec(0);
    if (!p) return 0;
    memcpy(buffer, p, len_);
    return len_;
  }

 private:
  int len_;
};

uint32_t word(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> out;
  DIR* d = opendir(dir.c_str());
  while (dirent* e = readdir(d))
    if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) out.push_back(e->d_name);
  closedir(d);
  return out;
}

// Sets the memory limit of block readers for one scope.
struct MemoryLimit {
  size_t old;
  explicit MemoryLimit(size_t bytes) : old(ACompressedFlatIndexReader::SetMemoryBlockLimit(bytes)) {}
  ~MemoryLimit() { ACompressedFlatIndexReader::SetMemoryBlockLimit(old); }
};

struct Fixture {
  xttest::TempDir dir{"ix_blk_"};
  std::string tmp;
  std::vector<xtfix::BlockRef> refs;
  std::unique_ptr<BlockReader> reader;

  Fixture(const std::vector<xtfix::BlockSpec>& blocks, int len, size_t cut = 0) {
    tmp = dir.file("tmp");
    xtfix::IndexHeader h;
    h.type = "xidx";
    std::string bytes = xtfix::block_file_bytes(h, blocks, &refs);
    if (cut) bytes.resize(bytes.size() - cut);
    std::string err;
    EXPECT_TRUE(xtfix::write_index_file(dir.file("idx"), "07w.xidx", bytes, &err)) << err;
    EXPECT_TRUE(xtfix::write_index_file(tmp, ".keep", "", &err)) << err;
    unlink((tmp + "/.keep").c_str());
    reader.reset(new BlockReader(len));
    reader->SetTempFolder(tmp.c_str());
    reader->OpenIndex(dir.file("idx").c_str(), "07w");
    reader->PassHeader();
  }
  int load(int i) {
    reader->Init(0);
    return reader->Load(refs[i].offset, refs[i].length_word);
  }
};

// Every record of the loaded block, checked against record i holding i % period.
void expect_sequence(BlockReader& r, int count, uint32_t period, const char* what) {
  for (int i = 0; i < count; i++) {
    const unsigned char* p = r.GetNextRec(0);
    ASSERT_NE(nullptr, p) << what << " record " << i;
    ASSERT_EQ(uint32_t(i) % period, word(p)) << what << " record " << i;
  }
  EXPECT_EQ(nullptr, r.GetNextRec(0)) << what;
  EXPECT_EQ(nullptr, r.GetNextRec(0)) << what;
}

TEST(Blocks, CountsAroundTheCacheInEveryForm) {
  struct Case { int count; BlockForm form; } cases[] = {
      {1, BlockForm::Plain},    {100, BlockForm::Plain},   {2047, BlockForm::Plain},
      {2048, BlockForm::Plain}, {2049, BlockForm::Plain},  {4097, BlockForm::Plain},
      {1, BlockForm::Deflate},  {2048, BlockForm::Deflate}, {2049, BlockForm::Deflate},
      {6000, BlockForm::Deflate}, {2048, BlockForm::Bzip2}, {4096, BlockForm::Bzip2},
      {4099, BlockForm::Bzip2},
  };
  // A limit of 0 sends every block bigger than the cache through the file;
  // a limit below the block's content (12 × 4,097 bytes) does too; the
  // default keeps them in memory.
  for (size_t limit : {size_t(0), size_t(12 * 4096), size_t(TVK_BLOCK_MEMORY_LIMIT)}) {
    MemoryLimit ml(limit);
    for (const Case& c : cases) {
      std::string what = std::to_string(c.count) + " form " + std::to_string(int(c.form)) +
                         " limit " + std::to_string(limit);
      bool file = c.count > 2048 && 12u * c.count > limit;
      Fixture f({{xtfix::block_records(c.count, 12, 1u << 30), c.form}}, 12);
      ASSERT_EQ(c.count, f.load(0)) << what;
      EXPECT_EQ(c.count, f.reader->IsLoaded());
      EXPECT_EQ(file, f.reader->TempFileOpen()) << what;
      EXPECT_EQ(file ? 1u : 0u, entries(f.tmp).size()) << what;
      EXPECT_EQ(file ? 2048 : c.count, f.reader->CachedCount()) << what;
      expect_sequence(*f.reader, c.count, 1u << 30, what.c_str());
      f.reader->ReleaseResult();
      EXPECT_TRUE(entries(f.tmp).empty()) << what;
      EXPECT_FALSE(f.reader->IsOpen());
    }
  }
}

TEST(Blocks, MemoryAndFileWaysGiveTheSameRecords) {
  std::vector<xtfix::BlockSpec> blocks = {{xtfix::block_noise(5000, 20, 11), BlockForm::Deflate},
                                          {xtfix::block_noise(3000, 20, 12), BlockForm::Bzip2},
                                          {xtfix::block_noise(2500, 20, 13), BlockForm::Plain}};
  std::vector<std::string> seen[2];
  for (int way = 0; way < 2; way++) {
    MemoryLimit ml(way == 0 ? 0 : TVK_BLOCK_MEMORY_LIMIT);
    Fixture f(blocks, 20);
    for (int i = 0; i < 3; i++) {
      int n = f.load(i);
      ASSERT_GT(n, 2048) << way << " " << i;
      EXPECT_EQ(way == 0, f.reader->TempFileOpen()) << way << " " << i;
      // A skip across what the file way caches, then the rest.
      std::string got;
      const unsigned char* p = f.reader->GetNextRec(2100);
      for (; p; p = f.reader->GetNextRec(0)) got.append(reinterpret_cast<const char*>(p), 20);
      EXPECT_EQ(blocks[i].raw.substr(2100 * 20), got) << way << " " << i;
      seen[way].push_back(got);
    }
    f.reader->ReleaseResult();
    EXPECT_TRUE(entries(f.tmp).empty());
  }
  EXPECT_EQ(seen[0], seen[1]);
}

// DEFLATE blocks are unpacked whole in one pass: into a first guess of
// room, again into the whole memory limit when they pack tighter than the
// guess, and through the file when even that is too small. Bytes after the
// end of the DEFLATE data belong to no record, on either way.
TEST(Blocks, DeflateBlocksUnpackWholeWhateverTheirPacking) {
  const std::string tight = xtfix::block_records(6000, 20, 1u << 30);  // packs far below an eighth
  const std::string loose = xtfix::block_noise(5000, 20, 11);          // hardly packs
  struct Case {
    const char* name;
    const std::string* raw;
    size_t limit;
    bool trailing;  // junk after the DEFLATE data
    bool file;
  } cases[] = {
      {"tight, default limit", &tight, TVK_BLOCK_MEMORY_LIMIT, false, false},
      {"tight, limit just fits", &tight, 6000 * 20, false, false},
      {"tight, limit one byte short", &tight, 6000 * 20 - 1, false, true},
      {"loose, default limit", &loose, TVK_BLOCK_MEMORY_LIMIT, false, false},
      {"loose, limit one byte short", &loose, 5000 * 20 - 1, false, true},
      {"trailing bytes, memory", &loose, TVK_BLOCK_MEMORY_LIMIT, true, false},
      {"trailing bytes, file", &loose, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryLimit ml(c.limit);
    std::string stored = xtfix::block_stored(*c.raw, BlockForm::Deflate);
    if (c.trailing) stored += std::string(300, '\x5A');
    // Stored as written, then marked compressed.
    Fixture f({{stored, BlockForm::Plain}}, 20);
    f.refs[0].length_word |= 1u << 30;
    int n = static_cast<int>(c.raw->size() / 20);
    ASSERT_EQ(n, f.load(0));
    EXPECT_EQ(c.file, f.reader->TempFileOpen());
    std::string got;
    for (const unsigned char* p = f.reader->GetNextRec(0); p; p = f.reader->GetNextRec(0))
      got.append(reinterpret_cast<const char*>(p), 20);
    EXPECT_TRUE(got == *c.raw);
    f.reader->ReleaseResult();
    EXPECT_TRUE(entries(f.tmp).empty());
  }
}

TEST(Blocks, SmallCompressedBlockTooBigForTheCacheGoesThroughAFile) {
  MemoryLimit ml(0);
  for (BlockForm form : {BlockForm::Deflate, BlockForm::Bzip2}) {
    std::string raw = xtfix::block_records(3000, 20, 251);
    ASSERT_LE(xtfix::block_stored(raw, form).size(), 1700u);
    Fixture f({{raw, form}}, 20);
    ASSERT_EQ(3000, f.load(0));
    EXPECT_TRUE(f.reader->TempFileOpen());
    EXPECT_EQ(1u, entries(f.tmp).size());
    EXPECT_EQ(2048, f.reader->CachedCount());
    expect_sequence(*f.reader, 3000, 251, "3000");
    f.reader->ReleaseResult();
    EXPECT_TRUE(entries(f.tmp).empty());
  }
}

TEST(Blocks, ExistingTemporaryBlockIsTakenOnlyOnTheFileWay) {
  std::string noise = xtfix::block_noise(200, 20, 7);
  std::string small = xtfix::block_records(50, 20, 1000);
  Fixture f({{noise, BlockForm::Deflate}, {small, BlockForm::Deflate}}, 20);
  ASSERT_GT(xtfix::block_stored(noise, BlockForm::Deflate).size(), 1700u);
  // Without a planted file the big block unpacks to a file that is deleted
  // at once, since it fits the cache.
  ASSERT_EQ(200, f.load(0));
  EXPECT_FALSE(f.reader->TempFileOpen());
  EXPECT_TRUE(entries(f.tmp).empty());
  const unsigned char* first = f.reader->GetNextRec(0);
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(0, memcmp(first, noise.data(), 20));
  // A block unpacked before under the name without the process number,
  // placed after Init prepared the name (Init deletes the previous one).
  int want[] = {5, 50};  // small: unpacked in memory, the file ignored
  for (int i = 0; i < 2; i++) {
    f.reader->Init(static_cast<int>(f.refs[i].offset));
    std::string planted = f.reader->GetTempFileName();
    ASSERT_TRUE(xtfix::write_index_file(f.tmp, planted.substr(f.tmp.size() + 1),
                                        xtfix::block_records(5, 20, 100), nullptr));
    EXPECT_EQ(want[i], f.reader->Load(f.refs[i].offset, f.refs[i].length_word)) << i;
  }
  expect_sequence(*f.reader, 50, 1000, "small");
  // The taken file went with the next Init; the one never taken is not the
  // reader's to delete.
  std::string untaken = f.reader->GetTempFileName();
  f.reader->ReleaseResult();
  std::vector<std::string> left = entries(f.tmp);
  ASSERT_EQ(1u, left.size());
  EXPECT_EQ(untaken, f.tmp + "/" + left[0]);
}

TEST(Blocks, SkipsAcrossTheCache) {
  Fixture f({{xtfix::block_records(3000, 20, 1u << 30), BlockForm::Deflate},
             {xtfix::block_records(500, 20, 1u << 30), BlockForm::Plain}}, 20);
  struct Case { int block, first, skip; bool throws; int next; } cases[] = {
      {0, 0, 2500, false, 2500}, {0, 0, 2048, false, 2048}, {0, 0, 2047, false, 2047},
      {0, 10, 4000, false, -1},   // beyond the end through GetNextRec: null
      {0, 0, 3000, false, -1},    {1, 0, 499, false, 499}, {1, 0, 600, true, 0},
      {1, 3, 497, false, -1},
  };
  for (const Case& c : cases) {
    ASSERT_GT(f.load(c.block), 0);
    for (int i = 0; i < c.first; i++) f.reader->GetNextRec(0);
    if (c.throws) {
      EXPECT_THROW(f.reader->SkipNRec(c.skip), TvkIndexException);
      continue;
    }
    const unsigned char* p = f.reader->GetNextRec(c.skip);
    if (c.next < 0) {
      EXPECT_EQ(nullptr, p) << c.skip;
      EXPECT_EQ(nullptr, f.reader->GetNextRec(0));
    } else {
      ASSERT_NE(nullptr, p) << c.skip;
      EXPECT_EQ(uint32_t(c.next), word(p)) << c.skip;
    }
  }
  ASSERT_EQ(3000, f.load(0));
  EXPECT_EQ(0, f.reader->SkipNRec(2500));
  unsigned char rec[20];
  EXPECT_EQ(20, f.reader->ReadNextRec(rec));
  EXPECT_EQ(2500u, word(rec));
  EXPECT_EQ(20, f.reader->ReadNthRec(rec, 9));  // n from 0: skips 9
  EXPECT_EQ(2510u, word(rec));
  EXPECT_THROW(f.reader->ReadNthRec(rec, 500), TvkIndexException);
  EXPECT_THROW(f.reader->SkipNRec(-1), TvkIndexException);
  EXPECT_THROW(f.reader->GetNextRec(-1), TvkIndexException);
  std::vector<unsigned char> many(20 * 600);
  EXPECT_EQ(489, f.reader->ReadNextNRec(many.data(), 600));
  EXPECT_EQ(2511u, word(many.data()));
  EXPECT_EQ(2999u, word(many.data() + 20 * 488));
  EXPECT_EQ(0, f.reader->ReadNextNRec(many.data(), 5));
  EXPECT_THROW(f.reader->ReadNextNRec(nullptr, 1), TvkIndexException);
}

TEST(Blocks, BadBlocksFailCleanly) {
  std::string raw = xtfix::block_records(40, 20, 1000);
  std::string big = xtfix::block_noise(300, 20, 3);
  struct Case {
    const char* what;
    std::vector<xtfix::BlockSpec> blocks;
    size_t cut;          // bytes cut from the end of the file
    int patch;           // 0 none; 1 length word 0; 2 size of 30; 3 corrupt body
    bool throws;
    int result;
  } cases[] = {
      {"length word 0", {{raw, BlockForm::Plain}}, 0, 1, true, 0},
      {"plain 30 bytes", {{raw.substr(0, 30), BlockForm::Plain}}, 0, 0, true, 0},
      {"deflate 30 bytes", {{raw.substr(0, 30), BlockForm::Deflate}}, 0, 0, true, 0},
      {"plain truncated", {{raw, BlockForm::Plain}}, 7, 0, true, 0},
      {"small deflate truncated", {{raw, BlockForm::Deflate}}, 5, 0, true, 0},
      {"big deflate truncated", {{big, BlockForm::Deflate}}, 100, 0, false, -1},
      {"big bzip2 truncated", {{big, BlockForm::Bzip2}}, 100, 0, false, -1},
      {"plain to file truncated", {{xtfix::block_records(3000, 4, 9), BlockForm::Plain}}, 10, 0, true, 0},
      {"corrupt deflate", {{big, BlockForm::Deflate}}, 0, 3, false, -1},
      {"corrupt small deflate", {{raw, BlockForm::Deflate}}, 0, 3, false, -1},
      {"no container", {{raw, BlockForm::Plain}}, 0, 4, false, -1},
  };
  for (size_t limit : {size_t(0), size_t(TVK_BLOCK_MEMORY_LIMIT)}) {
    for (const Case& c : cases) {
      MemoryLimit ml(limit);
      SCOPED_TRACE("limit " + std::to_string(limit));
      Fixture f(c.blocks, 20, c.cut);
      uint32_t word = f.refs[0].length_word;
      if (c.patch == 1) word = 0;
      if (c.patch == 4) word |= 0x40000000u;
      if (c.patch == 3) {
        // Rewrite the file with the container's body bytes flipped.
        xtfix::IndexHeader h;
        h.type = "xidx";
        std::string bytes = xtfix::block_file_bytes(h, c.blocks, nullptr);
        for (size_t i = f.refs[0].offset + 6; i < bytes.size(); i += 3) bytes[i] ^= 0x5A;
        f.reader->CloseIndex();
        xtfix::write_index_file(f.dir.file("idx"), "07w.xidx", bytes, nullptr);
        f.reader->ReOpenIndex(true);
      }
      f.reader->Init(0);
      if (c.throws) {
        EXPECT_THROW(f.reader->Load(f.refs[0].offset, word), TvkIndexException) << c.what;
      } else {
        EXPECT_EQ(c.result, f.reader->Load(f.refs[0].offset, word)) << c.what;
      }
      EXPECT_EQ(0, f.reader->IsLoaded()) << c.what;
      EXPECT_EQ(nullptr, f.reader->GetNextRec(0)) << c.what;
      f.reader->Init(0);
      EXPECT_TRUE(entries(f.tmp).empty()) << c.what;
    }
  }
}

TEST(Blocks, SeveralBlocksAndReleasing) {
  Fixture f({{xtfix::block_records(10, 8, 100), BlockForm::Plain},
             {xtfix::block_records(3000, 8, 1u << 30), BlockForm::Bzip2},
             {xtfix::block_records(7, 8, 100), BlockForm::Deflate}}, 8);
  int counts[] = {10, 3000, 7};
  for (int round = 0; round < 2; round++)
    for (int i : {2, 0, 1, 2}) {
      ASSERT_EQ(counts[i], f.load(i));
      expect_sequence(*f.reader, counts[i], counts[i] == 3000 ? 1u << 30 : 100, "block");
    }
  // Load over a loaded block without Init frees the old one first.
  EXPECT_EQ(10, f.reader->Load(f.refs[0].offset, f.refs[0].length_word));
  EXPECT_TRUE(entries(f.tmp).empty());
  f.reader->ReleaseResult();
  EXPECT_THROW(f.reader->Load(f.refs[0].offset, f.refs[0].length_word), TvkIndexException);
  EXPECT_EQ(0, f.reader->ReOpenIndex(true));
  EXPECT_EQ(10, f.reader->Load(f.refs[0].offset, f.refs[0].length_word));
}

TEST(Blocks, TemporaryNamesByBlockNumber) {
  BlockReader r(4);
  EXPECT_THROW(r.GenTempFileName(int64_t(0), false), TvkIndexException);
  EXPECT_THROW(r.GenTempFileName(int64_t(1) << 31, false), TvkIndexException);
  Fixture f({{xtfix::block_records(1, 4, 1), BlockForm::Plain}}, 4);
  f.reader->GenTempFileName(int64_t(16128), false);
  EXPECT_EQ(f.tmp + "/idxTAVORIN2005030107w3f00.$$$", f.reader->GetTempFileName());
}

}  // namespace
