// Search: the first- and second-generation word index check; see
// xl_words12_check.h.
#include "search/xl_words12_check.h"

#include <stdint.h>
#include <string.h>

#include <set>
#include <string>
#include <vector>

#include "engine/platform/xl_bytes.h"
#include "engine/xl_damage.h"
#include "search/xl_words1.h"

namespace {

// Length of the ".idx" header in bytes; the occurrence records are counted from its end.
const long kIdxHeader = 16;

// A short read counts as failure. Size 0 succeeds without a read and leaves the vector empty.
bool read_all(IO_FILE* f, std::vector<unsigned char>& into, long size) {
  into.resize((size_t)size);
  return io_fseek(f, 0, SEEK_SET) == 0 &&
         (size == 0 || io_fread(into.data(), 1, (unsigned)size, f) == (unsigned)size);
}

}  // namespace

bool xl_words12_sound(const XlWords12Shape& shape, IO_FILE* beg, IO_FILE* dix, IO_FILE* idx,
                      const char* begpath, const char* dixpath, const char* idxpath) {
  // Only indexes that passed are kept, so a damaged one is examined again at the next call. The
  // key joins the ".beg" path with the three sizes, so a change of size brings a new check.
  static std::set<std::string> sound;
  long begsize = io_filelen(beg), dixsize = io_filelen(dix), idxsize = io_filelen(idx);
  std::string key = std::string(begpath) + "|" + std::to_string(begsize) + "|" +
                    std::to_string(dixsize) + "|" + std::to_string(idxsize);
  if (sound.count(key)) return true;
  if (idxsize < kIdxHeader || (idxsize - kIdxHeader) % shape.occrecord != 0)
    return xl_damaged(idxpath, "az előfordulásfájl csonka") == 0;
  if (dixsize < 0 || dixsize % shape.dixrecord != 0)
    return xl_damaged(dixpath, "a szótár csonka") == 0;
  // One cell for each possible prefix, and one more entry that closes the last cell. Radix 48 with
  // 2 letters gives 2,304 cells, so ".beg" must be 2,305 * 4 = 9,220 bytes.
  long cells = 1;
  for (int i = 0; i < shape.letters; i++) cells *= shape.radix;
  long records = dixsize / shape.dixrecord, occs = (idxsize - kIdxHeader) / shape.occrecord;
  std::vector<unsigned char> b, d;
  if (begsize != (cells + 1) * 4 || !read_all(beg, b, begsize))
    return xl_damaged(begpath, "a szóindex kezdőtáblája nem olvasható") == 0;
  if (!read_all(dix, d, dixsize)) return xl_damaged(dixpath, "a szótár nem olvasható") == 0;
  if (xl_le32(b.data()) != 0 || xl_le32(b.data() + cells * 4) != (uint32_t)records)
    return xl_damaged(begpath, "a szóindex kezdőtáblája nem illeszkedik a szótárhoz") == 0;
  // Equal neighbours are allowed: they are a cell without words.
  for (long c = 0; c < cells; c++)
    if (xl_le32(b.data() + c * 4) > xl_le32(b.data() + c * 4 + 4))
      return xl_damaged(begpath, "a szóindex kezdőtáblája nincs rendezve") == 0;
  const long room = shape.dixrecord - 8;
  for (long r = 0; r < records; r++) {
    const unsigned char* rec = d.data() + r * shape.dixrecord;
    // Only the room less its closing byte is the word.
    if (r > 0 && strncmp((const char*)rec - shape.dixrecord, (const char*)rec, (size_t)room - 1) > 0)
      return xl_damaged(dixpath, "a szótár nincs rendezve") == 0;
    // A word shorter than the prefix fills the remaining places with 0. With radix 48 and 2
    // letters, the word "B" belongs to cell 2 * 48 + 0 = 96.
    long cell = 0, len = (long)strnlen((const char*)rec, (size_t)room - 1);
    bool fits = true;
    for (long i = 0; i < shape.letters; i++) {
      long v = i < len ? xl_old_codevalue(rec[i]) : 0;
      fits = fits && v < shape.radix;
      cell = cell * shape.radix + v;
    }
    // `fits` has to be tested first: it keeps `cell` inside the table that the next two reads
    // index.
    if (!fits || r < (long)xl_le32(b.data() + cell * 4) || r >= (long)xl_le32(b.data() + cell * 4 + 4))
      return xl_damaged(dixpath, "a szótár szavai nem egyeznek a kezdőtáblával") == 0;
    uint32_t first = xl_le32(rec + room), count = xl_le32(rec + room + 4);
    // The sums are taken in 64 bits, so a huge first or count cannot wrap round and pass.
    if (shape.joined_runs && r + 1 < records && rec[0] == rec[shape.dixrecord] &&
        xl_le32(rec + shape.dixrecord + room) != (uint64_t)first + count)
      return xl_damaged(dixpath, "a szótár előfordulásai nem követik egymást") == 0;
    if ((uint64_t)first + count > (uint64_t)occs)
      return xl_damaged(idxpath, "az előfordulásfájl rövidebb, mint a szótár mondja") == 0;
  }
  sound.insert(key);
  return true;
}
