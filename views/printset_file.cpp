// Document views, printing: the print settings file; see printset.h.
#include "views/printset.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/platform/xl_bytes.h"
#include "engine/platform/xl_io.h"

// Keeps the print settings in globals and moves them to and from a binary image of fixed size.
// Reading fills the globals from a complete buffer, and writing builds a zeroed buffer from the
// same globals. Both index the image by the same offsets, so a field changed in one direction must
// be changed in the other. The paper table lapentry is not part of the image.
int printmode = 0;
char temp_printfilename[4097] = "tavorin.ps";
char active_megnev[PRINT_NAMELEN] = "";
PrintEntry printentry[PRINT_ENTRIES];
char active_lapmegnev[PRINT_NAMELEN] = "A4";
int egyedi_wmeret = 210, egyedi_hmeret = 297;
PaperEntry lapentry[PAPER_ENTRIES];

namespace {

// Offsets of the file layout.
enum {
  kOffMode = 0,
  kOffFile = 4,
  kOffActive = 260,
  kOffEntries = 560,
  kEntrySize = PRINT_NAMELEN + PRINT_CMDLEN,  // 4,397
  // Each offset is derived from the one before: 50 entries of 4,397 bytes take 219,850, and with
  // the 560 before them the paper name starts at 220,410.
  kOffPaper = kOffEntries + PRINT_ENTRIES * kEntrySize,  // 220,410
  kOffWidth = kOffPaper + PRINT_NAMELEN,                 // 220,710
  kOffHeight = kOffWidth + 4,
};
static_assert(kOffHeight + 4 == PRINTSET_FILESIZE, "print settings layout");

// Low byte first whatever the host's order; the unsigned copy keeps the shifts defined for
// negatives, so -2 becomes FE FF FF FF.
void put32(unsigned char* p, int32_t v) {
  uint32_t u = (uint32_t)v;
  for (int i = 0; i < 4; i++) p[i] = (unsigned char)(u >> (8 * i));
}

// Copies a fixed field into a string buffer, always terminated.
void get_text(char* dst, size_t room, const unsigned char* src, size_t field) {
  size_t n = field < room ? field : room;
  std::memcpy(dst, src, n);
  // A field without a terminator loses its last copied byte here; both sizes must be at least 1.
  dst[n - 1] = 0;
}

void put_text(unsigned char* dst, size_t field, const char* src) {
  // Clearing first leaves no stale bytes behind a short text; a longer one is cut to field - 1
  // characters.
  std::memset(dst, 0, field);
  std::strncpy((char*)dst, src, field - 1);
}

}  // namespace

int printset_read_file(const char* path) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return 1;
  std::vector<unsigned char> d(PRINTSET_FILESIZE);
  size_t got = std::fread(d.data(), 1, d.size(), f);
  std::fclose(f);
  // No global is touched before the full size has arrived, so a missing or short file leaves the
  // current settings as they were.
  if (got != d.size()) return 1;
  printmode = xl_les32(&d[kOffMode]);
  get_text(temp_printfilename, sizeof temp_printfilename, &d[kOffFile], PRINT_FILENAME_STORED);
  get_text(active_megnev, sizeof active_megnev, &d[kOffActive], PRINT_NAMELEN);
  for (int i = 0; i < PRINT_ENTRIES; i++) {
    const unsigned char* e = &d[kOffEntries + (size_t)i * kEntrySize];
    get_text(printentry[i].name, PRINT_NAMELEN, e, PRINT_NAMELEN);
    get_text(printentry[i].command, PRINT_CMDLEN, e + PRINT_NAMELEN, PRINT_CMDLEN);
  }
  get_text(active_lapmegnev, sizeof active_lapmegnev, &d[kOffPaper], PRINT_NAMELEN);
  egyedi_wmeret = xl_les32(&d[kOffWidth]);
  egyedi_hmeret = xl_les32(&d[kOffHeight]);
  return 0;
}

int printset_write_file(const char* path) {
  std::vector<unsigned char> d(PRINTSET_FILESIZE, 0);
  put32(&d[kOffMode], printmode);
  put_text(&d[kOffFile], PRINT_FILENAME_STORED, temp_printfilename);
  put_text(&d[kOffActive], PRINT_NAMELEN, active_megnev);
  for (int i = 0; i < PRINT_ENTRIES; i++) {
    unsigned char* e = &d[kOffEntries + (size_t)i * kEntrySize];
    put_text(e, PRINT_NAMELEN, printentry[i].name);
    put_text(e + PRINT_NAMELEN, PRINT_CMDLEN, printentry[i].command);
  }
  put_text(&d[kOffPaper], PRINT_NAMELEN, active_lapmegnev);
  put32(&d[kOffWidth], egyedi_wmeret);
  put32(&d[kOffHeight], egyedi_hmeret);
  return io_atomic_write(path, d.data(), d.size()) == 0 ? 0 : 1;
}
