// Windowing toolkit: the BMP reader's conversion of a whole Windows bitmap
// file into XPM text. Kept free of X so that it can be tested and fuzzed on
// its own; every size and offset in the file is checked before use.
// Relies on the C++ library and the engine's little-endian readers.
#include "toolkit/bmpxpm.h"

#include <cstdint>
#include <cstdio>

#include "engine/platform/xl_bytes.h"

int tk_bmp_to_xpm(const unsigned char* data, size_t size, std::vector<std::string>* xpm) {
  xpm->clear();
  const size_t kHeaders = 14 + 40;
  if (!data || size < kHeaders) return TK_BMP_REJECT;
  if (data[0] != 'B' || data[1] != 'M') return TK_BMP_REJECT;
  if (xl_le16(data + 6) != 0 || xl_le16(data + 8) != 0) return TK_BMP_REJECT;
  uint32_t offbits = xl_le32(data + 10);
  const unsigned char* ih = data + 14;
  uint32_t width = xl_le32(ih + 4), height = xl_le32(ih + 8);
  uint16_t planes = xl_le16(ih + 12), bits = xl_le16(ih + 14);
  uint32_t compression = xl_le32(ih + 16), used = xl_le32(ih + 32);
  if (planes != 1 || compression != 0) return TK_BMP_REJECT;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return TK_BMP_REJECT;
  if (bits == 24) return TK_BMP_NOPICTURE;
  // Sizes from the file: the pixel rows must lie inside it, and the picture
  // must be one libXpm and X can hold.
  if (width == 0 || height == 0 || width > 32767 || height > 32767) return TK_BMP_REJECT;
  uint64_t rowsize;
  if (bits == 1)
    rowsize = ((uint64_t)width + 31) / 32 * 4;
  else if (bits == 4)
    rowsize = ((uint64_t)width + 7) / 8 * 4;
  else
    rowsize = ((uint64_t)width + 3) / 4 * 4;
  if ((uint64_t)offbits + rowsize * height > size) return TK_BMP_REJECT;
  uint32_t maxcolours = 1u << bits;
  uint32_t P;
  if (used != 0) {
    P = used > 256 ? 256 : used;
    if (P > maxcolours) return TK_BMP_REJECT;
  } else {
    P = maxcolours;
  }
  if (kHeaders + (uint64_t)P * 4 > size) return TK_BMP_REJECT;
  const unsigned char* palette = data + kHeaders;

  auto pixel = [&](uint32_t row, uint32_t x) -> unsigned {
    const unsigned char* r = data + offbits + (uint64_t)row * rowsize;
    if (bits == 8) return r[x];
    if (bits == 4) return (x & 1) ? (r[x / 2] & 0x0F) : (r[x / 2] >> 4);
    return (r[x / 8] >> (7 - (x & 7))) & 1;
  };

  std::vector<char> isused(P, 0);
  if (bits == 1) {
    if (P < 2) return TK_BMP_REJECT;
    isused[0] = isused[1] = 1;
  } else {
    for (uint32_t row = 0; row < height; row++)
      for (uint32_t x = 0; x < width; x++) {
        unsigned idx = pixel(row, x);
        if (idx >= P) return TK_BMP_REJECT;
        isused[idx] = 1;
      }
  }
  int ncolours = 0;
  for (uint32_t i = 0; i < P; i++) ncolours += isused[i];
  int cpp = ncolours <= 26 ? 1 : ncolours <= 676 ? 2 : 3;
  std::vector<std::string> code(P);
  int j = 0;
  for (uint32_t i = 0; i < P; i++) {
    if (!isused[i]) continue;
    std::string c;
    if (cpp == 1) {
      c = std::string(1, (char)('a' + j));
    } else if (cpp == 2) {
      c += (char)('a' + j / 26);
      c += (char)('a' + j % 26);
    } else {
      c += (char)('a' + j / 676);
      c += (char)('a' + j / 26 % 26);
      c += (char)('a' + j % 26);
    }
    code[i] = c;
    j++;
  }
  char line[64];
  snprintf(line, sizeof line, " %ld %ld %d %d", (long)width, (long)height, ncolours, cpp);
  xpm->push_back(line);
  for (uint32_t i = 0; i < P; i++) {
    if (!isused[i]) continue;
    // The reserved byte would make an eight-digit colour no XPM reader takes.
    snprintf(line, sizeof line, "%s c #%06x", code[i].c_str(),
             (unsigned)(xl_le32(palette + 4 * i) & 0xFFFFFF));
    xpm->push_back(line);
  }
  for (uint32_t y = 0; y < height; y++) {
    uint32_t row = height - 1 - y;  // bottom-up in the file
    std::string s;
    s.reserve((size_t)width * cpp);
    for (uint32_t x = 0; x < width; x++) s += code[pixel(row, x)];
    xpm->push_back(s);
  }
  return TK_BMP_OK;
}

