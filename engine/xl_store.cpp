// Text store readers of the document engine (see xl_store.h): one reader
// per storage kind, the attachment split and the picture archive. Relies on
// the compression wrappers (xl_compress.h), the text cipher (xl_cipher.h),
// the catalogue's write directory (xl_catalog.h) and the platform layer.
#include "engine/xl_store.h"

#include <cstdio>
#include <cstring>

#include <bzlib.h>

#include "engine/platform/xl_bytes.h"
#include "engine/platform/xl_io.h"
#include "engine/platform/xl_mem.h"
#include "engine/platform/xl_string.h"
#include "engine/xl_catalog.h"
#include "engine/xl_cipher.h"
#include "engine/xl_compress.h"
#include "engine/xl_storerec.h"

namespace {

const long kCopyPiece = 16384;   // plain kinds
const long kPartPiece = 8192;    // parts of a shared block, attachments
const int kBkuPath = 4097;       // room of a path the readers hand back

// Whether [offset, offset + length) lies inside a file of `size` bytes.
bool inside(unsigned long offset, unsigned long length, long size) {
  if (size < 0) return false;
  unsigned long s = (unsigned long)size;
  return offset <= s && length <= s - offset;
}

// Reads record `index` of `size` bytes; only a record wholly inside the
// pointer file counts.
bool read_record(const char* ptrpath, long index, int size, unsigned char* rec) {
  if (!ptrpath || index < 0) return false;
  IO_FILE* f = io_fopen(ptrpath, "rb", 0);
  if (!f) return false;
  long len = io_filelen(f);
  bool ok = len >= 0 && index < len / size && io_fseek(f, index * size, SEEK_SET) == 0 &&
            io_fread(rec, 1, (unsigned)size, f) == (unsigned)size;
  io_fclose(f);
  return ok;
}

// Opens the data file at `offset` after checking that `length` bytes follow.
IO_FILE* open_data(const char* datpath, unsigned long offset, unsigned long length) {
  if (!datpath) return nullptr;
  IO_FILE* f = io_fopen(datpath, "rb", 0);
  if (!f) return nullptr;
  if (!inside(offset, length, io_filelen(f)) || io_fseek(f, (long)offset, SEEK_SET) != 0) {
    io_fclose(f);
    return nullptr;
  }
  return f;
}

// An empty target (the caller's new temporary file) is opened without
// emptying it again: a file emptied on opening is forced to the disk at its
// close on some file systems, and these are scratch files.
IO_FILE* create_target(const char* target) {
  if (!target) return nullptr;
  return io_fopen(target, io_filesize(target) == 0 ? "r+b" : "wb", 0);
}

// Closes f; false when it was open and the close failed.
bool close_ok(IO_FILE* f) { return !f || io_fclose(f) == 0; }

const char* tmpdir() {
  const char* d = xl_dbase_tmpdir();
  return d && *d ? d : io_get_writedir();
}

// A new temporary file of the write directory, opened for update; its full
// path goes to `path` (kBkuPath bytes).
IO_FILE* create_temp(char* path) {
  char name[300];
  path[0] = 0;
  const char* dir = tmpdir();
  IO_FILE* f = io_tmpfopen(dir, name);
  if (!f) return nullptr;
  bool fits = strlen(dir) + strlen(name) < (size_t)kBkuPath;
  if (fits) {
    strcpy(path, dir);
    strcat(path, name);
    return f;
  }
  io_fclose(f);
  char full[IO_NAMELEN + 301];
  snprintf(full, sizeof full, "%s%s", dir, name);
  io_remove(full);
  return nullptr;
}

void drop_temp(IO_FILE* f, char* path) {
  if (f) io_fclose(f);
  if (path[0]) io_remove(path);
  path[0] = 0;
}

// The inflater's two buffers for one reader call.
struct InflateBuffers {
  char* in = (char*)io_malloc(XL_INFLATE_INBUF);
  char* window = (char*)io_malloc(XL_INFLATE_WINDOW);
  ~InflateBuffers() {
    io_free(in);
    io_free(window);
  }
  bool ok() const { return in && window; }
};

// Decodes `packed` bytes at the data file's position into `out`; true when
// the stream decoded and, for `expanded` >= 0, gave exactly that many bytes.
bool decode(IO_FILE* data, IO_FILE* out, unsigned long packed, long expanded, bool bzip2) {
  long written = 0;
  bool ok;
  if (bzip2) {
    ok = UncompressBZip2Init() == 0 && UncompressBZip2(data, out, (long)packed, &written) == 0;
    UncompressBZip2Close();
  } else {
    InflateBuffers b;
    ok = b.ok() && Inflating(data, out, b.in, b.window, (long)packed, &written) == XL_INFLATE_OK;
  }
  return ok && (expanded < 0 || written == expanded);
}

// Reads the table entry at `pos` of a table file of `tablelen` bytes; the
// part it names must lie inside a block of `blocklen` bytes.
bool read_entry(IO_FILE* f, long tablelen, long pos, int entsize, long blocklen,
                unsigned long* start, unsigned long* length) {
  unsigned char e[18];
  if (pos < 0 || !inside((unsigned long)pos, (unsigned long)entsize, tablelen)) return false;
  if (io_fseek(f, pos, SEEK_SET) != 0 || io_fread(e, 1, (unsigned)entsize, f) != (unsigned)entsize)
    return false;
  *start = xl_le32(e);
  *length = xl_le32(e + 4);
  return inside(*start, *length, blocklen);
}

// Position of the entry of `slot` in a block of `expanded` bytes; negative
// when the block is too short to hold it.
long entry_pos(unsigned long expanded, int slot, int entsize) {
  long n = slot == XL_BKU_SLOT_ALONE ? 1 : slot + 1;
  if (expanded > 0x7FFFFFFFUL) return -1;
  return (long)expanded - n * entsize;
}

// Copies the part [start, start + length) of `from` into `to`, optionally
// through the text cipher.
bool copy_part(IO_FILE* from, IO_FILE* to, unsigned long start, unsigned long length, bool cipher) {
  if (io_fseek(from, (long)start, SEEK_SET) != 0) return false;
  char* buf = (char*)io_malloc(kPartPiece);
  if (!buf) return false;
  bool ok = true;
  while (ok && length > 0) {
    unsigned n = length < (unsigned long)kPartPiece ? (unsigned)length : (unsigned)kPartPiece;
    ok = io_fread(buf, 1, n, from) == n;
    if (ok && cipher) xlYc_block(buf, n);
    ok = ok && io_fwrite(buf, 1, n, to) == n;
    length -= n;
  }
  io_free(buf);
  return ok;
}

// Kinds 2-4: a plain copy of the record's bytes.
int bku_plain(const char* ptrpath, const char* datpath, long index, const char* target, int recsize) {
  unsigned char rec[20];
  if (!read_record(ptrpath, index, recsize, rec)) return -1;
  unsigned long offset = xl_le32(rec), length = xl_le32(rec + 4);
  IO_FILE* data = open_data(datpath, offset, length);
  if (!data) return -1;
  IO_FILE* out = create_target(target);
  char* buf = out ? (char*)io_malloc(kCopyPiece) : nullptr;
  bool ok = buf && xl_bku_unpack(data, out, buf, kCopyPiece, (long)length) == 0;
  io_free(buf);
  ok = close_ok(out) && ok && out;
  io_fclose(data);
  return ok ? 0 : -1;
}

// Kinds 5-8: one DEFLATE stream; `expanded` < 0 skips the length check.
int bku_stream(const char* datpath, unsigned long offset, unsigned long packed, long expanded,
               const char* target) {
  IO_FILE* data = open_data(datpath, offset, packed);
  if (!data) return -1;
  IO_FILE* out = create_target(target);
  bool ok = out && decode(data, out, packed, expanded, false);
  ok = close_ok(out) && ok;
  io_fclose(data);
  return ok ? 0 : -1;
}

int bku_deflate(const char* ptrpath, const char* datpath, long index, const char* target, int recsize,
                bool check) {
  unsigned char rec[28];
  if (!read_record(ptrpath, index, recsize, rec)) return -1;
  unsigned long expanded = xl_le32(rec + 8);
  if (check && expanded > 0x7FFFFFFFUL) return -1;
  return bku_stream(datpath, xl_le32(rec), xl_le32(rec + 4), check ? (long)expanded : -1, target);
}

// Kinds 10 and 11: a block of one text, or of several with a table at its end.
int bku_block(const char* ptrpath, const char* datpath, long index, const char* target, bool bzip2) {
  unsigned char rec[XL_BKZ10_SIZE];
  if (!read_record(ptrpath, index, XL_BKZ10_SIZE, rec)) return -1;
  bkz_10 r;
  xl_bkz10_decode(rec, &r);
  unsigned long offset = r.offset, packed = r.packed, expanded = r.expanded;
  int slot = r.slot;
  int entsize = bzip2 ? 8 : 10;
  if (expanded == 0 || expanded > 0x7FFFFFFFUL) return -1;
  IO_FILE* data = open_data(datpath, offset, packed);
  if (!data) return -1;

  bool ok = false;
  IO_FILE* out = nullptr;
  IO_FILE* tmp = nullptr;
  char tmppath[kBkuPath] = "";
  if (slot == XL_BKU_SLOT_ALONE) {
    out = create_target(target);
    ok = out && decode(data, out, packed, (long)expanded, bzip2);
  } else {
    unsigned long start = 0, length = 0;
    tmp = create_temp(tmppath);
    ok = tmp && decode(data, tmp, packed, (long)expanded, bzip2) &&
         read_entry(tmp, (long)expanded, entry_pos(expanded, slot, entsize), entsize,
                    (long)expanded, &start, &length);
    if (ok) {
      out = create_target(target);
      ok = out && copy_part(tmp, out, start, length, false);
    }
  }
  ok = close_ok(out) && ok;
  drop_temp(tmp, tmppath);
  io_fclose(data);
  return ok ? 0 : -1;
}

int bku_split(const char* item, char* textname, char* attachname, int entsize) {
  if (!textname || !attachname) return -1;
  textname[0] = attachname[0] = 0;
  IO_FILE* in = item ? io_fopen(item, "rb", 0) : nullptr;
  if (!in) return -1;
  long len = io_filelen(in);
  unsigned long tstart = 0, tlen = 0, astart = 0, alen = 0;
  char tpath[kBkuPath] = "", apath[kBkuPath] = "";
  IO_FILE* tf = nullptr;
  IO_FILE* af = nullptr;
  // Both parts must lie before the two entries that locate them.
  long body = len - 2L * entsize;
  bool ok = body >= 0 && read_entry(in, len, len - entsize, entsize, body, &tstart, &tlen) &&
            read_entry(in, len, len - 2L * entsize, entsize, body, &astart, &alen);
  if (ok) {
    tf = create_temp(tpath);
    ok = tf && copy_part(in, tf, tstart, tlen, false);
    ok = close_ok(tf) && ok;
    tf = nullptr;
  }
  if (ok) {
    af = create_temp(apath);
    xlYc_seek(0);
    ok = af && copy_part(in, af, astart, alen, true);
    ok = close_ok(af) && ok;
    af = nullptr;
  }
  io_fclose(in);
  if (!ok) {
    drop_temp(nullptr, tpath);
    drop_temp(nullptr, apath);
    return -1;
  }
  strcpy(textname, tpath);
  strcpy(attachname, apath);
  return 0;
}

// Reads the full name that follows a ":)" record: a line ending in LF (CR LF
// as written) of at most XL_PICTNAMELINE bytes. False at the end of the file
// or for a longer line.
bool read_name_line(IO_FILE* f, char* name) {
  int n = 0;
  for (;;) {
    int c = io_fgetc(f);
    if (c == EOF) return false;
    if (c == '\n') break;
    if (n >= XL_PICTNAMELINE + 1) return false;  // room for the CR before LF
    name[n++] = (char)c;
  }
  if (n > 0 && name[n - 1] == '\r') n--;
  if (n > XL_PICTNAMELINE) return false;
  name[n] = 0;
  return true;
}

// Reads `packed` bytes at `offset` of an open data file into a new buffer
// (io_malloc); null when they do not lie inside the file or do not read.
char* read_packed(IO_FILE* data, unsigned long offset, unsigned long packed) {
  if (!inside(offset, packed, io_filelen(data)) || io_fseek(data, (long)offset, SEEK_SET) != 0)
    return nullptr;
  char* raw = (char*)io_malloc(packed + 1);
  if (raw && packed > 0 && io_fread(raw, 1, (unsigned)packed, data) != (unsigned)packed) {
    io_free(raw);
    return nullptr;
  }
  return raw;
}

// Decodes a packed block of a shared-block kind into a new buffer of
// exactly `expanded` bytes and a NUL, as the file readers' decode with its
// length check: any other length is a failure. 0 or -1.
int decode_mem(const char* raw, unsigned long packed, unsigned long expanded, bool bzip2,
               char** out) {
  *out = nullptr;
  if (!bzip2) {
    char* buf = nullptr;
    unsigned long len = 0;
    if (InflatingMem(raw, packed, expanded, expanded, &buf, &len) != XL_INFLATE_OK) return -1;
    if (len != expanded) {
      io_free(buf);
      return -1;
    }
    *out = buf;
    return 0;
  }
  char* buf = (char*)io_malloc(expanded + 1);
  if (!buf) return -1;
  unsigned int len = (unsigned int)expanded;
  int r = BZ2_bzBuffToBuffDecompress(buf, &len, const_cast<char*>(raw), (unsigned int)packed, 0, 0);
  if (r != BZ_OK || len != expanded) {
    io_free(buf);
    return -1;
  }
  buf[expanded] = 0;
  *out = buf;
  return 0;
}

// The entry at `pos` of a table held in memory (`tablelen` bytes); the part
// it names must lie inside a block of `blocklen` bytes.
bool entry_mem(const char* table, unsigned long tablelen, long pos, int entsize,
               unsigned long blocklen, unsigned long* start, unsigned long* length) {
  if (pos < 0 || !inside((unsigned long)pos, (unsigned long)entsize, (long)tablelen)) return false;
  const unsigned char* e = (const unsigned char*)table + pos;
  *start = xl_le32(e);
  *length = xl_le32(e + 4);
  return inside(*start, *length, (long)blocklen);
}

// Kinds 9-11 in memory (see xl_bku_mem).
int bku_blocks_mem(int kind, const char* ptrpath, const char* datpath, long index, long bound,
                   char** text, long* len) {
  bool nine = kind == 9;
  unsigned char rec[XL_BKZ9_SIZE];
  if (!read_record(ptrpath, index, nine ? XL_BKZ9_SIZE : XL_BKZ10_SIZE, rec)) return -1;
  bkz_9 r = {};
  if (nine)
    xl_bkz9_decode(rec, &r);
  else
    xl_bkz10_decode(rec, &r.block);
  unsigned long boff = r.block.offset, bpacked = r.block.packed, bexp = r.block.expanded;
  unsigned long toff = r.table_offset, tpacked = r.table_packed, texp = r.table_expanded;
  int slot = r.block.slot;
  if (nine && (texp == 0 || texp > 0x7FFFFFFFUL)) return -1;
  if (bexp == 0 || bexp > 0x7FFFFFFFUL) return -1;
  IO_FILE* data = io_fopen(datpath, "rb", 0);
  if (!data) return -1;
  long size = io_filelen(data);
  unsigned long b = (unsigned long)bound;
  int rc = !inside(boff, bpacked, size) || (nine && !inside(toff, tpacked, size)) ? -1
           : bpacked > b || bexp > b || tpacked > b || texp > b               ? XL_BKU_TOOBIG
                                                                                : 0;
  if (rc != 0) {
    io_fclose(data);
    return rc;
  }
  bool ok = true;
  unsigned long start = 0, length = bexp;
  if (nine) {
    // The table names the text's part of the block, even for a text alone.
    char* raw = read_packed(data, toff, tpacked);
    char* table = nullptr;
    ok = raw && decode_mem(raw, tpacked, texp, false, &table) == 0 &&
         entry_mem(table, texp, entry_pos(texp, slot, XL_BKZ9_ENTRY), XL_BKZ9_ENTRY, bexp, &start,
                   &length);
    io_free(raw);
    io_free(table);
  }
  char* raw = ok ? read_packed(data, boff, bpacked) : nullptr;
  io_fclose(data);
  char* block = nullptr;
  ok = raw && decode_mem(raw, bpacked, bexp, kind == 11, &block) == 0;
  io_free(raw);
  if (ok && slot == XL_BKU_SLOT_ALONE) {
    start = 0;
    length = bexp;
  } else if (ok && !nine) {
    int entsize = kind == 11 ? 8 : 10;
    ok = entry_mem(block, bexp, entry_pos(bexp, slot, entsize), entsize, bexp, &start, &length);
  }
  if (!ok) {
    io_free(block);
    return -1;
  }
  // The text's part becomes the buffer's start, with a NUL after it.
  memmove(block, block + start, length);
  block[length] = 0;
  *text = block;
  *len = (long)length;
  return 0;
}

}  // namespace

int xl_bku_unpack(IO_FILE* src, IO_FILE* dst, char* buf, long buflen, long count) {
  if (!src || !dst || !buf || buflen <= 0 || count < 0) return -1;
  while (count > 0) {
    unsigned n = count < buflen ? (unsigned)count : (unsigned)buflen;
    if (io_fread(buf, 1, n, src) != n) return -1;
    if (io_fwrite(buf, 1, n, dst) != n) return -1;
    count -= n;
  }
  return 0;
}

int xl_bku_2(const char* p, const char* d, long i, const char* t) { return bku_plain(p, d, i, t, 8); }
int xl_bku_3(const char* p, const char* d, long i, const char* t) { return bku_plain(p, d, i, t, 16); }
int xl_bku_4(const char* p, const char* d, long i, const char* t) { return bku_plain(p, d, i, t, 20); }
int xl_bku_5(const char* p, const char* d, long i, const char* t) { return bku_deflate(p, d, i, t, 24, true); }
int xl_bku_6(const char* p, const char* d, long i, const char* t) { return bku_deflate(p, d, i, t, 24, true); }
int xl_bku_7(const char* p, const char* d, long i, const char* t) { return bku_deflate(p, d, i, t, 28, false); }

int xl_bku_8(const char* ptrpath, const char* datpath, long index, const char* target) {
  unsigned char raw[XL_BKZ8_SIZE];
  if (!read_record(ptrpath, index, XL_BKZ8_SIZE, raw)) return -1;
  bkz_8 rec;
  xl_bkz8_decode(raw, &rec);
  if (rec.packed[0] == 0) return XL_BKU_NOTEXT;
  return bku_stream(datpath, rec.offset, rec.packed[0], -1, target);
}

int xl_bku_mem(int kind, const char* ptrpath, const char* datpath, long index, long bound,
               char** text, long* len) {
  *text = nullptr;
  *len = 0;
  // Record size and whether the part is one DEFLATE stream, by kind.
  static const int kRecSize[9] = {0, 0, 8, 16, 20, 24, 24, 28, XL_BKZ8_SIZE};
  if (kind < 2 || kind > 11 || bound <= 0) return XL_BKU_TOOBIG;
  if (kind >= 9) return bku_blocks_mem(kind, ptrpath, datpath, index, bound, text, len);
  unsigned char rec[32];
  if (!read_record(ptrpath, index, kRecSize[kind], rec)) return -1;
  unsigned long offset = xl_le32(rec), packed = xl_le32(rec + 4);
  bool deflated = kind >= 5;
  long expanded = -1;  // the length the kind checks, or -1
  if (kind == 5 || kind == 6) {
    if (xl_le32(rec + 8) > 0x7FFFFFFFUL) return -1;
    expanded = (long)xl_le32(rec + 8);
  }
  if (kind == 8 && packed == 0) return XL_BKU_NOTEXT;
  IO_FILE* data = open_data(datpath, offset, packed);
  if (!data) return -1;
  if (packed > (unsigned long)bound || expanded > bound) {
    io_fclose(data);
    return XL_BKU_TOOBIG;
  }
  char* raw = (char*)io_malloc(packed + 1);
  bool ok = raw && io_fread(raw, 1, (unsigned)packed, data) == (unsigned)packed;
  io_fclose(data);
  if (!ok) {
    io_free(raw);
    return -1;
  }
  if (!deflated) {
    raw[packed] = 0;
    *text = raw;
    *len = (long)packed;
    return 0;
  }
  // Kind 8 records the expanded length of all six streams: a bound on the
  // text stream's, used as a first guess of its room.
  unsigned long hint = expanded >= 0 ? (unsigned long)expanded : kind == 8 ? xl_le32(rec + XL_BKZ8_TOTAL) : 0;
  char* out = nullptr;
  unsigned long outlen = 0;
  int r = InflatingMem(raw, packed, hint, (unsigned long)bound, &out, &outlen);
  io_free(raw);
  if (r == XL_INFLATE_BOUND) return XL_BKU_TOOBIG;
  if (r != XL_INFLATE_OK) return -1;
  if (expanded >= 0 && (long)outlen != expanded) {
    io_free(out);
    return -1;
  }
  *text = out;
  *len = (long)outlen;
  return 0;
}

int xl_bku_9(const char* ptrpath, const char* datpath, long index, const char* target) {
  unsigned char rec[XL_BKZ9_SIZE];
  if (!read_record(ptrpath, index, XL_BKZ9_SIZE, rec)) return -1;
  bkz_9 r;
  xl_bkz9_decode(rec, &r);
  unsigned long boff = r.block.offset, bpacked = r.block.packed, bexp = r.block.expanded;
  unsigned long toff = r.table_offset, tpacked = r.table_packed, texp = r.table_expanded;
  int slot = r.block.slot;
  if (bexp == 0 || texp == 0 || bexp > 0x7FFFFFFFUL || texp > 0x7FFFFFFFUL) return -1;
  IO_FILE* data = open_data(datpath, toff, tpacked);
  if (!data) return -1;

  char tabpath[kBkuPath] = "", blkpath[kBkuPath] = "";
  IO_FILE* tab = create_temp(tabpath);
  IO_FILE* blk = nullptr;
  IO_FILE* out = nullptr;
  unsigned long start = 0, length = 0;
  bool ok = tab && decode(data, tab, tpacked, (long)texp, false) &&
            read_entry(tab, (long)texp, entry_pos(texp, slot, XL_BKZ9_ENTRY), XL_BKZ9_ENTRY,
                       (long)bexp, &start, &length) &&
            inside(boff, bpacked, io_filelen(data)) && io_fseek(data, (long)boff, SEEK_SET) == 0;
  if (ok && slot == XL_BKU_SLOT_ALONE) {
    out = create_target(target);
    ok = out && decode(data, out, bpacked, (long)bexp, false);
  } else if (ok) {
    blk = create_temp(blkpath);
    ok = blk && decode(data, blk, bpacked, (long)bexp, false);
    if (ok) {
      out = create_target(target);
      ok = out && copy_part(blk, out, start, length, false);
    }
  }
  ok = close_ok(out) && ok;
  drop_temp(tab, tabpath);
  drop_temp(blk, blkpath);
  io_fclose(data);
  return ok ? 0 : -1;
}

int xl_bku_10(const char* p, const char* d, long i, const char* t) { return bku_block(p, d, i, t, false); }
int xl_bku_11(const char* p, const char* d, long i, const char* t) { return bku_block(p, d, i, t, true); }

int xl_bku_split_mem(int kind, char* item, long* len, char* attachname) {
  if (!attachname) return -1;
  attachname[0] = 0;
  if (!item || !len || (kind != 10 && kind != 11)) return -1;
  const int entsize = kind == 11 ? 8 : 10;
  const long n = *len;
  unsigned long tstart = 0, tlen = 0, astart = 0, alen = 0;
  // Both parts must lie before the two entries that locate them.
  long body = n - 2L * entsize;
  if (body < 0 || !entry_mem(item, (unsigned long)n, n - entsize, entsize, (unsigned long)body,
                             &tstart, &tlen) ||
      !entry_mem(item, (unsigned long)n, n - 2L * entsize, entsize, (unsigned long)body, &astart,
                 &alen))
    return -1;
  char apath[kBkuPath] = "";
  IO_FILE* af = create_temp(apath);
  char* buf = af ? (char*)io_malloc(kPartPiece) : nullptr;
  bool ok = buf != nullptr;
  xlYc_seek(0);
  // In pieces through the cipher, as from the item's file.
  for (unsigned long done = 0; ok && done < alen;) {
    unsigned k = alen - done < (unsigned long)kPartPiece ? (unsigned)(alen - done) : (unsigned)kPartPiece;
    memcpy(buf, item + astart + done, k);
    xlYc_block(buf, k);
    ok = io_fwrite(buf, 1, k, af) == k;
    done += k;
  }
  io_free(buf);
  ok = close_ok(af) && ok && af;
  if (!ok) {
    drop_temp(nullptr, apath);
    return -1;
  }
  memmove(item, item + tstart, tlen);
  item[tlen] = 0;
  *len = (long)tlen;
  strcpy(attachname, apath);
  return 0;
}

int xl_bku_10_split(const char* item, char* textname, char* attachname) {
  return bku_split(item, textname, attachname, 10);
}

int xl_bku_11_split(const char* item, char* textname, char* attachname) {
  return bku_split(item, textname, attachname, 8);
}

int xl_bku_bmp(const char* ptrpath, const char* datpath, char* name, char* outpath) {
  return xl_bku_bmp_fault(ptrpath, datpath, name, outpath, nullptr);
}

int xl_bku_bmp_fault(const char* ptrpath, const char* datpath, char* name, char* outpath, int* fault) {
  int none = 0;
  if (!fault) fault = &none;
  *fault = XL_BMP_FAULT_NONE;
  if (outpath) outpath[0] = 0;
  if (!ptrpath || !name || !outpath) return -1;
  strupr(name);
  IO_FILE* ptr = io_fopen(ptrpath, "rb", 0);
  if (!ptr) return -1;
  long ptrlen = io_filelen(ptr);

  char* recname = (char*)io_malloc(XL_PICTNAMELINE + 2);
  // Set when the walk itself failed (a record or name line cut short).
  bool recname_ok = recname && ptrlen >= 0;
  bool bzip2 = false, found = false, bad = !recname_ok;
  unsigned long offset = 0, packed = 0, expanded = 0;
  while (!bad && !found) {
    long pos = io_ftell(ptr);
    if (pos < 0) {
      bad = true;
      break;
    }
    if (pos == ptrlen) break;  // every record read
    unsigned char rec[XL_PICTREC];
    if (ptrlen - pos < XL_PICTREC || io_fread(rec, 1, XL_PICTREC, ptr) != XL_PICTREC) {
      bad = true;  // a record cut short
      break;
    }
    memcpy(recname, rec + 12, 13);
    recname[13] = 0;  // a name that fills its 13 bytes is taken whole
    if (strcmp(recname, ":)") == 0 && !read_name_line(ptr, recname)) {
      bad = true;
      break;
    }
    if (strcmp(recname, "*BZIP2*") == 0) {
      bzip2 = true;
      continue;
    }
    strupr(recname);
    if (strcmp(recname, name) == 0) {
      found = true;
      offset = xl_le32(rec);
      packed = xl_le32(rec + 4);
      expanded = xl_le32(rec + 8);
    }
  }
  io_free(recname);
  io_fclose(ptr);
  if (bad || expanded > 0x7FFFFFFFUL) {
    if (recname_ok) *fault = XL_BMP_FAULT_POINTERS;
    return -1;
  }
  if (!found) return XL_BMP_NOTFOUND;

  IO_FILE* data = open_data(datpath, offset, packed);
  if (!data) {
    // The record names bytes the data file does not hold.
    *fault = XL_BMP_FAULT_DATA;
    return -1;
  }
  char path[kBkuPath] = "";
  IO_FILE* out = create_temp(path);
  bool decoded = out && decode(data, out, packed, (long)expanded, bzip2);
  // A write that failed is the target's trouble, not the archive's.
  if (out && !decoded && io_ferror(out) == 0) *fault = XL_BMP_FAULT_DATA;
  bool ok = close_ok(out) && decoded;
  io_fclose(data);
  if (!ok) {
    drop_temp(nullptr, path);
    return -1;
  }
  strcpy(outpath, path);
  return 0;
}
