// A small Windows BMP writer for the toolkit's picture tests: uncompressed
// bottom-up rows of palette indexes, with every header field settable so a
// test can write exactly the badness it checks. Header-only.
#ifndef XT_TESTS_TOOLKIT_BMP_WRITER_H
#define XT_TESTS_TOOLKIT_BMP_WRITER_H

#include <cstdint>
#include <vector>

namespace {

// A small BMP writer for the tests: bottom-up rows of palette indexes.
struct Bmp {
  int width = 4, height = 2, bits = 4;
  uint32_t used = 0, compression = 0;
  uint16_t planes = 1;
  std::vector<uint32_t> palette;          // 0x00RRGGBB
  std::vector<std::vector<int>> rows;     // file order (bottom row first)

  std::vector<unsigned char> bytes() const {
    std::vector<unsigned char> b;
    auto u16 = [&](unsigned v) { b.push_back(v & 0xFF); b.push_back((v >> 8) & 0xFF); };
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; i++) b.push_back((v >> (8 * i)) & 0xFF); };
    int rowsize = bits == 1 ? (width + 31) / 32 * 4 : bits == 4 ? (width + 7) / 8 * 4
                  : bits == 8 ? (width + 3) / 4 * 4 : (width * 3 + 3) / 4 * 4;
    uint32_t off = 54 + 4 * (uint32_t)palette.size();
    b.push_back('B'); b.push_back('M');
    u32(off + rowsize * height); u16(0); u16(0); u32(off);
    u32(40); u32(width); u32(height); u16(planes); u16(bits); u32(compression);
    u32(0); u32(0); u32(0); u32(used); u32(0);
    for (uint32_t c : palette) u32(c);
    for (int r = 0; r < height; r++) {
      std::vector<unsigned char> row(rowsize, 0);
      for (int x = 0; x < width && r < (int)rows.size(); x++) {
        int v = rows[r][x];
        if (bits == 8) row[x] = v;
        else if (bits == 4) row[x / 2] |= (x & 1) ? v : v << 4;
        else if (bits == 1) row[x / 8] |= v << (7 - x % 8);
      }
      b.insert(b.end(), row.begin(), row.end());
    }
    return b;
  }
};

}  // namespace

#endif
