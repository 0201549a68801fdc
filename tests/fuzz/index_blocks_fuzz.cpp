// Fuzz target of the block-compressed record files: the first bytes choose
// the record length, the way of big blocks (in memory or through the
// temporary file) and a block descriptor, the rest is the index file.
// Every record of the block is read and skipped over; refusals are
// exceptions or -1, and ASan catches any read past the cache. Relies on
// CompressedReader.h and the fuzz work directory.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>

#include "SearchEngine/IndexReader/CompressedReader.h"
#include "tests/support/fuzz_workdir.h"

namespace {

class FuzzBlockReader : public ACompressedFlatIndexReader {
 public:
  explicit FuzzBlockReader(int len) : len_(len) {}
  int GetRecLen() override { return len_; }
  int GetIdxTypExt(char* b, int s) override {
    snprintf(b, s, "xidx");
    return 0;
  }
  int ReadNextRec(void* buffer) override {
    const unsigned char* p = GetNextRec(0);
    if (!p) return 0;
    memcpy(buffer, p, len_);
    return len_;
  }

 private:
  int len_;
};

uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 9) return 0;
  const std::string& dir = xttest::fuzz_workdir("index_blocks_fuzz_");
  if (dir.empty()) return 0;
  static const int lengths[] = {20, 12, 8, 4};
  int len = lengths[data[0] & 3];
  uint32_t offset = le32(data + 1) % (uint32_t)(size + 16);
  uint32_t word = le32(data + 5);
  // Keep stored sizes near the file so the fuzzer spends its time on content.
  word = (word & 0xC0000000u) | ((word & 0x3FFFFFFFu) % (uint32_t)(size + 64));
  if (!xttest::put_input(dir + "b.xidx", data + 9, size - 9)) return 0;
  ACompressedFlatIndexReader::SetMemoryBlockLimit((data[0] & 8) ? 0 : TVK_BLOCK_MEMORY_LIMIT);
  FuzzBlockReader r(len);
  r.SetTempFolder(dir.c_str());
  try {
    r.OpenIndex(dir.c_str(), "b");
    r.PassHeader();
    r.Init(0);
    int n = r.Load(offset, word);
    if (n > 0) {
      unsigned char rec[20];
      if (data[0] & 4) r.SkipNRec(n / 2);
      while (r.ReadNextRec(rec) == len) {
      }
      if (r.GetNextRec(0) != nullptr) __builtin_trap();
    }
  } catch (const TvkException&) {
  } catch (char* text) {
    delete[] text;
  }
  r.ReleaseResult();
  return 0;
}
