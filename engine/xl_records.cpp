// Document engine: record windows, work-file records, title records of every
// layout, title-index lines, selection bits and bytes, comment records.
// Relies on the engine state (windows, buffers, list table), the record cache,
// the compression wrappers (DEFLATE blocks of 16 title lines) and the
// platform layer. Every count and offset read from a file is checked before
// it is used; a short read is a failure, never a read past a buffer.
#include "engine/xl_records.h"

#include <string.h>
#include <unistd.h>

#include "engine/platform/xl_bytes.h"
#include "engine/platform/xl_io.h"
#include "engine/platform/xl_mem.h"
#include "engine/xl_cache.h"
#include "engine/xl_catalog.h"
#include "engine/xl_compress.h"
#include "engine/xl_state.h"

// Moves fixed-size records between the engine's files and memory, and fetches the text lines that
// those records point to. A windowed list reader selects its list, asks the record cache, refills
// a window on a miss, copies the record into the cache and then picks out the fields. Text lines
// end up in the shared buffer para_puff, so a line must be used or copied before the next one is
// fetched. The writers collect records in the same window buffers, so reading and writing one kind
// must not be interleaved, and xl_put_flush has to follow the last record. Failures come back as
// -1, false or a null pointer.
IO_FILE* xl_f_text = nullptr;
IO_FILE* xl_f_cont = nullptr;
IO_FILE* xl_f_incl = nullptr;
IO_FILE* xl_f_para = nullptr;
IO_FILE* xl_f_cim = nullptr;
IO_FILE* xl_f_lbj = nullptr;
IO_FILE* xl_f_tsz = nullptr;
IO_FILE* xl_f_bit = nullptr;
IO_FILE* xl_f_sele = nullptr;
IO_FILE* xl_f_cimtext1 = nullptr;
IO_FILE* xl_f_cimtext2 = nullptr;
IO_FILE* xl_f_xlst = nullptr;
IO_FILE* xl_f_cimcache = nullptr;
IO_FILE* xl_f_version = nullptr;

namespace {

// What each window holds besides its start: the records read and the file
// and layout they came from, so that a window never answers for another
// file. The start itself (org) is what xl_list_clearbuffers resets.
struct WinInfo {
  xl_window* w;
  // Can be smaller than the window's size, because the last read of a file may come up short.
  long held;
  IO_FILE* file;
  // Part of the identity as well: title records change size with the database type, so the same
  // index can lie at another offset.
  int recsize;
};
// Every window given to win_fill needs a row here, since the result of info_of is used there
// without a null test.
WinInfo g_info[] = {
    {&xl_win_para, 0, nullptr, 0},    {&xl_win_basepara, 0, nullptr, 0},
    {&xl_win_cim, 0, nullptr, 0},     {&xl_win_lbj, 0, nullptr, 0},
    {&xl_win_baselbj, 0, nullptr, 0}, {&xl_win_tsz, 0, nullptr, 0},
    {&xl_win_basetsz, 0, nullptr, 0}, {&xl_win_xlst, 0, nullptr, 0},
    {&xl_win_sele, 0, nullptr, 0},
};

WinInfo* info_of(xl_window* w) {
  for (WinInfo& i : g_info)
    if (i.w == w) return &i;
  return nullptr;
}

// A negative org means an empty window. Otherwise the window answers for org up to but not
// including org + held: with org 40 and 10 records held, 49 is a hit and 50 a miss.
bool win_holds(xl_window* w, long index, IO_FILE* f, int recsize) {
  WinInfo* i = info_of(w);
  return w->org >= 0 && i->file == f && i->recsize == recsize && index >= w->org &&
         index < w->org + i->held;
}

// The refill rule: moving backwards centres the window on the wanted record,
// anything else starts the window at it.
int win_fill(xl_window* w, long index, IO_FILE* f, long headsize, int recsize) {
  if (!w->buf || !f || index < 0 || recsize <= 0 || w->size <= 0) return -1;
  if (win_holds(w, index, f, recsize)) return 0;
  WinInfo* inf = info_of(w);
  // With a window of 20 records at org 100, asking for 95 starts the new window at 85, so further
  // steps back stay inside it. Asking for 130 starts it at 130.
  long start = index;
  if (w->org >= 0 && inf->file == f && inf->recsize == recsize && index < w->org) {
    start = index - w->size / 2;
    if (start < 0) start = 0;
  }
  // The window is declared empty before its buffer is touched, so a failed seek or a short read
  // can't leave old bounds over new bytes.
  w->org = -1;
  if (io_fseek(f, headsize + start * (long)recsize, SEEK_SET) != 0) return -1;
  unsigned got = io_fread(w->buf, (unsigned)recsize, (unsigned)w->size, f);
  // A short read is accepted as long as it reaches the wanted record: 10 records from 85 on end at
  // 94, which fails for index 95 but would do for 90.
  if (got == 0 || start + (long)got <= index) return -1;
  w->org = start;
  inf->held = got;
  inf->file = f;
  inf->recsize = recsize;
  return 0;
}

// Valid only after win_fill succeeded for this index, and only until the same window is refilled
// or used by a writer.
const char* win_rec(xl_window* w, long index, int recsize) {
  return w->buf + (index - w->org) * recsize;
}

// All or nothing: a short read is a failure, although buf may already have been partly overwritten
// by then.
int read_at(IO_FILE* f, long pos, void* buf, unsigned n) {
  if (!f || pos < 0) return -1;
  if (io_fseek(f, pos, SEEK_SET) != 0) return -1;
  return io_fread(buf, 1, n, f) == n ? 0 : -1;
}

// The flush lets a read follow the write: the platform layer spares a seek
// to the current position, which alone would not switch the stream over.
int write_at(IO_FILE* f, long pos, const void* buf, unsigned n) {
  if (!f || pos < 0) return -1;
  if (io_fseek(f, pos, SEEK_SET) != 0) return -1;
  if (io_fwrite(buf, 1, n, f) != n) return -1;
  return io_fflush(f) == 0 ? 0 : -1;
}

// The readers take their file from the global xl_f_ handles, so the list has to be selected before
// any of those is used.
liststru* select_list(int list) {
  if (xl_list_checkmt(list) != 0) return nullptr;
  if (xl_list_select(list) != 0) return nullptr;
  return xl_list[list];
}

bool is_text_list(const liststru* l) {
  return l->kind == XL_LIST_TEXT || l->kind == XL_LIST_TEXTDEL || l->kind == XL_LIST_FILE;
}

}  // namespace

// ---------------------------------------------------------------------------
// Record layouts
// ---------------------------------------------------------------------------
void xl_para_decode(const char* rec, parastru* p) {
  const unsigned char* r = (const unsigned char*)rec;
  p->fromday = xl_le16(r);
  p->today = xl_le16(r + 2);
  p->offset = xl_les32(r + 4);
  p->length = xl_le16(r + 8);
  p->cimindex = xl_le16(r + 10);
  p->lbjindex = xl_le16(r + 12);
  p->flags = xl_le32(r + 14);
  p->inclno = xl_le16(r + 18);
  p->sele = r[20];
  p->ordinal = xl_les32(r + 21);
  p->opened = xl_le32(r + 25);
}

void xl_para_encode(const parastru* p, char* rec) {
  unsigned char* r = (unsigned char*)rec;
  xl_put_le16(r, p->fromday);
  xl_put_le16(r + 2, p->today);
  xl_put_le32(r + 4, (unsigned long)p->offset);
  xl_put_le16(r + 8, p->length);
  xl_put_le16(r + 10, p->cimindex);
  xl_put_le16(r + 12, p->lbjindex);
  xl_put_le32(r + 14, p->flags);
  xl_put_le16(r + 18, p->inclno);
  r[20] = (unsigned char)p->sele;
  xl_put_le32(r + 21, (unsigned long)p->ordinal);
  xl_put_le32(r + 25, p->opened);
}

// Each size must cover the last byte that xl_xlst_decode reads for the same type: type 42 ends
// with a four-byte field at 17, hence 21, while type 43 ends with a two-byte field at 11, hence
// 13. Types 18 to 27 have one byte, at 16, that the decoder does not read. The thresholds here and
// in the decoder have to change together.
int xl_xlst_recsize(int type) {
  if (type < 18) return 22;
  if (type <= 27) return 17;
  if (type <= 42) return 21;
  if (type <= 103) return 13;
  if (type <= 108) return 15;
  if (type <= 134) return 18;
  return 20;
}

// Below type 18 the records start at byte 0 of the file.
int xl_xlst_headsize(int type) { return type < 18 ? 0 : XL_XLSTHEADER; }

void xl_xlst_decode(const unsigned char* r, int type, long index, xlststru* o) {
  memset(o, 0, sizeof *o);
  // Defaults for layouts that lack these fields: no issuer row, the first text file, and the
  // record's own index as line number. Callers can therefore pass fileno and lineno on without
  // asking for the type.
  o->issuerrow = -1;
  o->fileno = 1;
  o->lineno = index;
  if (type <= 42) {
    // The three oldest layouts share their first 12 bytes.
    o->ordinal = (int)xl_le16(r);
    o->offset = xl_les32(r + 2);
    o->length = xl_le16(r + 6);
    o->year = xl_les16(r + 8);
    o->number = xl_le16(r + 10);
    if (type < 18) {
      o->issuercode = (int)xl_le16(r + 18);
      o->issuerletter = r[20];
      o->kind = r[21];
    } else {
      o->issuercode = (int)xl_le16(r + 12);
      o->issuerletter = r[14];
      o->kind = r[15];
      // Types 18 to 27 stop before these two fields and keep the defaults -1 and 0.
      if (type >= 28) {
        o->issuerrow = r[16];
        o->pubno = xl_les32(r + 17);
      }
    }
    return;
  }
  // From type 43 on the record has no ordinal, issuer code or issuer letter, so those stay 0 and
  // the issuer is given by issuerrow alone.
  if (type <= 103) {
    o->offset = (long)xl_le32(r);
    o->length = xl_le16(r + 4);
    o->year = xl_les16(r + 6);
    o->number = xl_le16(r + 8);
    o->kind = r[10];
    o->issuerrow = xl_les16(r + 11);
  } else if (type <= 108) {
    o->offset = (long)xl_le32(r);
    o->length = xl_le16(r + 4);
    o->year = xl_les16(r + 6);
    // The number grows from two bytes to four here, which moves kind and issuerrow two bytes
    // further on.
    o->number = xl_les32(r + 8);
    o->kind = r[12];
    o->issuerrow = xl_les16(r + 13);
  } else if (type <= 134) {
    // These layouts name the text file and the line themselves, replacing the defaults set above.
    o->fileno = r[0];
    o->lineno = xl_le16(r + 1);
    o->offset = xl_les32(r + 3);
    o->length = xl_le16(r + 7);
    o->year = xl_les16(r + 9);
    o->number = xl_les32(r + 11);
    o->kind = r[15];
    o->issuerrow = xl_les16(r + 16);
  } else {
    o->fileno = r[0];
    // A four-byte line number lifts the limit of 65535 lines and shifts every later field by two
    // bytes.
    o->lineno = xl_les32(r + 1);
    o->offset = xl_les32(r + 5);
    o->length = xl_le16(r + 9);
    o->year = (int)xl_le16(r + 11);
    o->number = xl_les32(r + 13);
    o->kind = r[17];
    o->issuerrow = (int)xl_le16(r + 18);
  }
}

// ---------------------------------------------------------------------------
// Window refills
// ---------------------------------------------------------------------------
int xl_get_text_paradata(long index, IO_FILE* f) {
  // Record i lies at XL_WORKHEADER + i * XL_PARASIZE. Success only means that the window now
  // covers the index; the caller still fetches the record with win_rec.
  return win_fill(&xl_win_para, index, f, XL_WORKHEADER, XL_PARASIZE);
}
int xl_get_text_cimdata(long index, IO_FILE* f) {
  return win_fill(&xl_win_cim, index, f, XL_WORKHEADER, XL_CIMSIZE);
}
int xl_get_text_lbjdata(long index, IO_FILE* f) {
  return win_fill(&xl_win_lbj, index, f, XL_WORKHEADER, XL_LBJSIZE);
}
int xl_get_text_tszdata(long index, IO_FILE* f) {
  return win_fill(&xl_win_tsz, index, f, XL_WORKHEADER, XL_TSZSIZE);
}
int xl_get_cimmut_data(long index, int type, IO_FILE* f) {
  // Both header and record size follow from the type, so a request with another record size misses
  // the window even when the file is the same.
  return win_fill(&xl_win_xlst, index, f, xl_xlst_headsize(type), xl_xlst_recsize(type));
}

// ---------------------------------------------------------------------------
// Windowed readers of the current list
// ---------------------------------------------------------------------------
int xl_text_paradata(int list, long para, char* rec) {
  // rec receives the raw XL_PARASIZE bytes, to be decoded with xl_para_decode. The index is
  // checked against the list's own count before cache or file is asked.
  liststru* l = select_list(list);
  if (!l || para < 0 || para >= l->paracount || !rec) return -1;
  const char* c = xl_cache_get(list, XL_CACHE_PARA, (int)para);
  if (!c) {
    if (xl_get_text_paradata(para, xl_f_para) != 0) return -1;
    c = win_rec(&xl_win_para, para, XL_PARASIZE);
    // The cache gets the record as well, because the window loses it at the next refill.
    xl_cache_add(list, XL_CACHE_PARA, (int)para, c, XL_PARASIZE);
  }
  memcpy(rec, c, XL_PARASIZE);
  return 0;
}

int xl_text_cimdata(int list, long cim, long* para, int* level, int* shown) {
  liststru* l = select_list(list);
  if (!l || cim < 0 || cim >= l->cimcount) return -1;
  const char* c = xl_cache_get(list, XL_CACHE_CIM, (int)cim);
  if (!c) {
    if (xl_get_text_cimdata(cim, xl_f_cim) != 0) return -1;
    c = win_rec(&xl_win_cim, cim, XL_CIMSIZE);
    xl_cache_add(list, XL_CACHE_CIM, (int)cim, c, XL_CIMSIZE);
  }
  // Bytes 8, 10 and 14 are the places that xl_put_cim_data fills. Each output pointer may be null.
  const unsigned char* r = (const unsigned char*)c;
  if (shown) *shown = (int)xl_le16(r + 8);
  if (para) *para = xl_les32(r + 10);
  if (level) *level = r[14];
  return 0;
}

int xl_text_lbjdata(int list, long lbj, long* para, int* ordinal) {
  liststru* l = select_list(list);
  if (!l || lbj < 0 || lbj >= l->lbjcount) return -1;
  const char* c = xl_cache_get(list, XL_CACHE_LBJ, (int)lbj);
  if (!c) {
    if (xl_get_text_lbjdata(lbj, xl_f_lbj) != 0) return -1;
    c = win_rec(&xl_win_lbj, lbj, XL_LBJSIZE);
    xl_cache_add(list, XL_CACHE_LBJ, (int)lbj, c, XL_LBJSIZE);
  }
  // Only the fields from byte 10 on are used; xl_put_lbj_data writes zeros before them.
  const unsigned char* r = (const unsigned char*)c;
  if (para) *para = xl_les32(r + 10);
  if (ordinal) *ordinal = r[14];
  return 0;
}

int xl_text_tszdata(int list, long entry, long* tszno, long* para, int* ordinal) {
  liststru* l = select_list(list);
  if (!l || entry < 0 || entry >= l->tszcount) return -1;
  const char* c = xl_cache_get(list, XL_CACHE_TSZ, (int)entry);
  if (!c) {
    if (xl_get_text_tszdata(entry, xl_f_tsz) != 0) return -1;
    c = win_rec(&xl_win_tsz, entry, XL_TSZSIZE);
    xl_cache_add(list, XL_CACHE_TSZ, (int)entry, c, XL_TSZSIZE);
  }
  const unsigned char* r = (const unsigned char*)c;
  if (tszno) *tszno = xl_les32(r + 4);
  if (para) *para = xl_les32(r + 8);
  if (ordinal) *ordinal = r[12];
  return 0;
}

int xl_center_paradata(int list, long entry, char* rec) {
  liststru* l = select_list(list);
  if (!l || l->kind != XL_LIST_CENTER || entry < 0 || entry >= l->paracount || !rec) return -1;
  // Goes straight to the window and leaves the paragraph cache alone.
  if (xl_get_text_paradata(entry, xl_f_para) != 0) return -1;
  memcpy(rec, win_rec(&xl_win_para, entry, XL_PARASIZE), XL_PARASIZE);
  return 0;
}

char* xl_get_center_para(int list, long entry) {
  char rec[XL_PARASIZE];
  if (xl_center_paradata(list, entry, rec) != 0) return nullptr;
  parastru p;
  xl_para_decode(rec, &p);
  // A length equal to XL_TEXTBUF is refused too, since the terminator needs one byte more than the
  // text.
  if (!para_puff || p.offset < 0 || p.length >= XL_TEXTBUF) return nullptr;
  if (read_at(xl_f_text, p.offset, para_puff, p.length) != 0) {
    // The failed read may have overwritten part of para_puff, so the recorded position is dropped.
    xl_parapos = -1;
    return nullptr;
  }
  // Takes off all line ends, not just one: four bytes "ab", CR, LF leave n at 2.
  unsigned n = p.length;
  while (n > 0 && (para_puff[n - 1] == '\n' || para_puff[n - 1] == '\r')) n--;
  para_puff[n] = 0;
  return para_puff;
}

char* xl_center_para(int list, long n) {
  liststru* l = select_list(list);
  if (!l || l->kind != XL_LIST_CENTER || n < 0 || !i_bit) return nullptr;
  // xl_bit_getnum works on the bit set chosen last, so i_bit has to be set first. It turns the
  // n-th shown entry into the entry number k.
  xl_bit_setplace(i_bit);
  long k = xl_bit_getnum(n);
  if (k < 0) return nullptr;
  // The cache key is k, not n: n means another entry as soon as the bits change, k does not.
  const char* c = xl_cache_get(list, XL_CACHE_CENTER, (int)k);
  if (c && para_puff) {
    // Copied into para_puff so that the caller gets the same buffer whether or not the cache had
    // the text.
    hl_strncpy(para_puff, c, XL_TEXTBUF - 1);
    return para_puff;
  }
  char* t = xl_get_center_para(list, k);
  if (t) xl_cache_addstr(list, XL_CACHE_CENTER, (int)k, t);
  return t;
}

// ---------------------------------------------------------------------------
// Title records and title lines
// ---------------------------------------------------------------------------
int xl_cimmut_data(int list, IO_FILE* f, long index, int dbase, xlststru* out) {
  if (xl_dbase_checkdbasecount(dbase) != 0 || !f || index < 0) return -1;
  int type = xl_dbase_type(dbase);
  int size = xl_xlst_recsize(type);
  // Room for the largest layout, 22 bytes.
  unsigned char rec[32];
  const char* c = nullptr;
  // A list of -1 asks for a look-up that leaves both cache and window untouched.
  if (list != -1) {
    if (xl_list_checkmt(list) != 0) return -1;
    c = xl_cache_get(list, XL_CACHE_XLST, (int)index);
  }
  if (c) {
    memcpy(rec, c, (size_t)size);
  } else if (list != -1) {
    // The window serves the scrolling list; its file is remembered with it.
    if (size > XL_XLSTSIZE || xl_get_cimmut_data(index, type, f) != 0) return -1;
    memcpy(rec, win_rec(&xl_win_xlst, index, size), (size_t)size);
    xl_cache_add(list, XL_CACHE_XLST, (int)index, rec, size);
  } else {
    // Look-ups outside a list read the one record directly.
    if (read_at(f, xl_xlst_headsize(type) + index * (long)size, rec, (unsigned)size) != 0)
      return -1;
  }
  // With out null the call still tells whether the record can be fetched.
  if (out) xl_xlst_decode(rec, type, index, out);
  return 0;
}

namespace {

// Work space handed to Inflating, shared by all calls, so two blocks can't be inflated at the same
// time.
char g_inflate_in[XL_INFLATE_INBUF];
char g_inflate_win[XL_INFLATE_WINDOW];

// Reads one line (up to and including its line feed) from the position of f
// into buf (room bytes); a longer line is cut, the rest skipped. 0, or -1 at
// the end of the file before any byte.
int read_line(IO_FILE* f, char* buf, int room) {
  if (!io_fgets(buf, room, f)) return -1;
  size_t n = strlen(buf);
  // No line feed at the end means that the line was longer than room or is the last one in the
  // file; the loop below handles both.
  if (n > 0 && buf[n - 1] == '\n') return 0;
  char skip[512];
  // Skipping the rest puts f at the start of the next line. Without it one long line would count
  // as several and the line counting in xl_get_cimmut_para would go wrong.
  while (io_fgets(skip, sizeof skip, f)) {
    size_t m = strlen(skip);
    if (m > 0 && skip[m - 1] == '\n') break;
  }
  return 0;
}

// Common failure exit: para_puff is emptied so that a line from an earlier call can't be taken for
// this one.
int cimline_fail() {
  xl_parapos = -1;
  if (para_puff) para_puff[0] = 0;
  return -1;
}

}  // namespace

// Types above 73 keep the lines in compressed blocks: the block is inflated into the cache file
// and the line is found by counting. Older types hold plain text, read directly at offset. In the
// compressed case offset and length describe the whole block, so the record of any line in it must
// give the block's start.
int xl_get_cimmut_para(long offset, unsigned length, int fileno, long lineno, int dbtype,
                       IO_FILE* text1, IO_FILE* text2, IO_FILE* cache) {
  IO_FILE* text = fileno == 2 ? text2 : text1;
  if (!text || !para_puff || offset < 0 || lineno < 0) return cimline_fail();
  if (dbtype > 73) {
    if (!cache) return cimline_fail();
    long block = lineno & ~15L;
    // The file number belongs to the key because both text files can have a block with the same
    // first line.
    if (xl_cimcache_org != block || xl_cimcache_file != fileno) {
      // Forgotten before the cache file changes and set again only after inflating and flushing
      // succeeded, so a failure halfway forces a new attempt next time.
      xl_cimcache_org = -1;
      xl_cimcache_pos = -1;
      // Emptied, not only rewound: a short last block must not reach the
      // lines a longer block left behind.
      if (io_fseek(cache, 0, SEEK_SET) != 0 || io_fflush(cache) != 0 ||
          ftruncate(io_fileno(cache), 0) != 0)
        return cimline_fail();
      if (io_fseek(text, offset, SEEK_SET) != 0) return cimline_fail();
      long written = 0;
      if (Inflating(text, cache, g_inflate_in, g_inflate_win, (long)length, &written) !=
              XL_INFLATE_OK ||
          io_fflush(cache) != 0)
        return cimline_fail();
      xl_cimcache_org = block;
      xl_cimcache_file = fileno;
    }
    if (xl_cimcache_pos < 0 || lineno != xl_cimcache_pos + 1) {
      xl_cimcache_pos = -1;
      if (io_fseek(cache, 0, SEEK_SET) != 0) return cimline_fail();
      for (long k = block; k < lineno; k++) {
        if (read_line(cache, para_puff, XL_TEXTBUF) != 0) return cimline_fail();
      }
    }
    if (read_line(cache, para_puff, XL_TEXTBUF) != 0) {
      // The stream's place is no longer known, so the next call has to rewind and count.
      xl_cimcache_pos = -1;
      return cimline_fail();
    }
    // Unlike the plain text path below, this one leaves the line feed at the end of para_puff.
    xl_cimcache_pos = lineno;
    return 0;
  }
  // The limit has to stay below the size of para_puff, because the terminator is written at
  // para_puff[length].
  if (length > XL_CIMLINEMAX) return cimline_fail();
  if (length > 0 && read_at(text, offset, para_puff, length) != 0) return cimline_fail();
  // The record's length ends just before the line feed: the last byte read
  // is the carriage return of a CR LF line end. A line that ends in a bare
  // line feed keeps its last character.
  if (length == 0) {
    para_puff[0] = 0;
    return 0;
  }
  unsigned end = length;
  para_puff[end] = 0;
  if (para_puff[end - 1] == '\n') para_puff[--end] = 0;
  // Checked after the line feed, so that both a lone CR and a CR LF pair go. The test of end
  // covers a line that was nothing but a line feed.
  if (end > 0 && para_puff[end - 1] == '\r') para_puff[--end] = 0;
  return 0;
}

char* xl_cimmut_para(int list, long n) {
  liststru* l = select_list(list);
  if (!l || l->kind != XL_LIST_CIMMUT || n < 0 || !i_bit || !para_puff) return nullptr;
  xl_bit_setplace(i_bit);
  // As in xl_center_para, n counts shown lines and k is the record number, which also serves as
  // the cache key.
  long k = xl_bit_getnum(n);
  if (k < 0) return nullptr;
  const char* c = xl_cache_get(list, XL_CACHE_CIMLINE, (int)k);
  if (c) {
    hl_strncpy(para_puff, c, XL_TEXTBUF - 1);
    return para_puff;
  }
  xlststru r;
  if (xl_cimmut_data(list, xl_f_xlst, k, l->dbase, &r) != 0) return nullptr;
  if (xl_get_cimmut_para(r.offset, r.length, r.fileno, r.lineno, xl_dbase_type(l->dbase),
                         xl_f_cimtext1, xl_f_cimtext2, xl_f_cimcache) != 0)
    return nullptr;
  // The finished line is cached, so a repeat needs neither the title record nor another inflating.
  xl_cache_addstr(list, XL_CACHE_CIMLINE, (int)k, para_puff);
  return para_puff;
}

// ---------------------------------------------------------------------------
// Base records
// ---------------------------------------------------------------------------
int xl_get_origpara_data(long index, parastru* out, IO_FILE* f) {
  // Base records have windows of their own, so reading them beside the list's records does not
  // make the two evict each other. No list number is given here, hence no cache.
  if (win_fill(&xl_win_basepara, index, f, XL_WORKHEADER, XL_PARASIZE) != 0) return -1;
  if (out) xl_para_decode(win_rec(&xl_win_basepara, index, XL_PARASIZE), out);
  return 0;
}

int xl_get_origlbj_data(long index, long* para, int* ordinal, IO_FILE* f) {
  if (win_fill(&xl_win_baselbj, index, f, XL_WORKHEADER, XL_LBJSIZE) != 0) return -1;
  const unsigned char* r = (const unsigned char*)win_rec(&xl_win_baselbj, index, XL_LBJSIZE);
  if (para) *para = xl_les32(r + 10);
  if (ordinal) *ordinal = r[14];
  return 0;
}

int xl_get_origtsz_data(long index, long* tszno, long* para, int* ordinal, IO_FILE* f) {
  if (win_fill(&xl_win_basetsz, index, f, XL_WORKHEADER, XL_TSZSIZE) != 0) return -1;
  const unsigned char* r = (const unsigned char*)win_rec(&xl_win_basetsz, index, XL_TSZSIZE);
  if (tszno) *tszno = xl_les32(r + 4);
  if (para) *para = xl_les32(r + 8);
  if (ordinal) *ordinal = r[12];
  return 0;
}

// ---------------------------------------------------------------------------
// Selection bits and bit sets
// ---------------------------------------------------------------------------
int xl_get_sele_data(IO_FILE* f, long title, int* bit) {
  if (!bit || title < 0) return -1;
  // The file is a bare bit set without a header, read as records of one byte, lowest bit first:
  // title 13 is bit 5 of byte 1.
  long byte = title / 8;
  if (win_fill(&xl_win_sele, byte, f, 0, 1) != 0) return -1;
  *bit = (xl_win_sele.buf[byte - xl_win_sele.org] >> (title % 8)) & 1;
  return 0;
}

int xl_set_sele_data(int list, long title, int value, IO_FILE* f) {
  if (xl_list_checkmt(list) != 0 || !f || title < 0) return -1;
  // Any other value is ignored and reported as success.
  if (value != 0 && value != 1) return 0;
  liststru* l = xl_list[list];
  long byte = title / 8;
  unsigned char b;
  if (read_at(f, byte, &b, 1) != 0) return -1;
  unsigned char mask = (unsigned char)(1u << (title % 8));
  unsigned char nb = value ? (unsigned char)(b | mask) : (unsigned char)(b & ~mask);
  // An unchanged bit returns before the count is touched, so selecting a title twice adds only one
  // to selecount.
  if (nb == b) return 0;
  if (write_at(f, byte, &nb, 1) != 0 || io_fseek(f, 0, SEEK_SET) != 0) return -1;
  l->selecount += value ? 1 : -1;
  // Brings the window into line with the file, otherwise xl_get_sele_data would go on giving the
  // old bit.
  if (win_holds(&xl_win_sele, byte, f, 1)) xl_win_sele.buf[byte - xl_win_sele.org] = (char)nb;
  return 0;
}

// Reads the whole set at once; buf must hold NUM_BYTE bytes.
int xl_get_bits(unsigned char* buf, IO_FILE* f) {
  if (!buf || NUM_BYTE <= 0) return -1;
  return read_at(f, 0, buf, (unsigned)NUM_BYTE);
}

int xl_put_bits(const unsigned char* buf, IO_FILE* f) {
  if (!buf || NUM_BYTE <= 0) return -1;
  if (write_at(f, 0, buf, (unsigned)NUM_BYTE) != 0) return -1;
  return io_fflush(f) == 0 ? 0 : -1;
}

bool xl_bitfile_read(const char* path, unsigned char* buf) {
  IO_FILE* f = io_fopen(path, "rb", 0);
  if (!f) return false;
  bool ok = xl_get_bits(buf, f) == 0;
  // The file is closed even after a failed read, and both steps must succeed.
  return io_fclose(f) == 0 && ok;
}

bool xl_bitfile_write(const char* path, const unsigned char* buf) {
  // This mode neither creates nor empties a file, so the bit file must already exist and keeps any
  // bytes after the first NUM_BYTE.
  IO_FILE* f = io_fopen(path, "r+b", 0);
  if (!f) return false;
  bool ok = xl_put_bits(buf, f) == 0;
  return io_fclose(f) == 0 && ok;
}

long xl_bits_count(unsigned char* buf) {
  // The current bit set is put back afterwards, so counting does not disturb a caller that works
  // on another one.
  unsigned char* old = xl_bit_setplace(buf);
  long n = xl_bit_numbit();
  xl_bit_setplace(old);
  return n;
}

// ---------------------------------------------------------------------------
// Writers
// ---------------------------------------------------------------------------
namespace {

struct WriterKind {
  xl_window* w;
  int recsize;
};

WriterKind writer_of(int reckind) {
  switch (reckind) {
    case XL_REC_BASEPARA: return {&xl_win_basepara, XL_PARASIZE};
    case XL_REC_PARA: return {&xl_win_para, XL_PARASIZE};
    case XL_REC_CIM: return {&xl_win_cim, XL_CIMSIZE};
    case XL_REC_LBJ: return {&xl_win_lbj, XL_LBJSIZE};
    case XL_REC_TSZ: return {&xl_win_tsz, XL_TSZSIZE};
    // An unknown kind yields a null window, which put_record and xl_put_flush refuse.
    default: return {nullptr, 0};
  }
}

// Records gather in the window and go out, at the current position of f, once it is full. The
// caller owns *fill, starts it at 0 and must have placed f behind the header. With a window of 3,
// the third record raises *fill to 3, writes all three and resets it to 0.
int put_record(int reckind, const unsigned char* rec, int* fill, IO_FILE* f) {
  WriterKind k = writer_of(reckind);
  if (!k.w || !k.w->buf || !fill || !f || *fill < 0 || *fill >= k.w->size) return -1;
  k.w->org = -1;  // the buffer no longer holds records read from a file
  memcpy(k.w->buf + (long)*fill * k.recsize, rec, (size_t)k.recsize);
  (*fill)++;
  if (*fill < k.w->size) return 0;
  unsigned n = (unsigned)*fill;
  // After a failed write *fill stays at the window's size: further records are refused, while
  // xl_put_flush still accepts that value.
  if (io_fwrite(k.w->buf, (unsigned)k.recsize, n, f) != n || io_fflush(f) != 0) return -1;
  *fill = 0;
  return 0;
}

// Two counts fill the first 8 bytes and the rest of the header is zero. The stream is left just
// behind the header, where record 0 belongs.
int put_header(long count, long second, IO_FILE* f) {
  unsigned char h[XL_WORKHEADER] = {0};
  xl_put_le32(h, (unsigned long)count);
  xl_put_le32(h + 4, (unsigned long)second);
  return write_at(f, 0, h, sizeof h);
}

}  // namespace

int xl_put_origpara_data(const parastru* p, int* fill, IO_FILE* f) {
  if (!p) return -1;
  char rec[XL_PARASIZE];
  xl_para_encode(p, rec);
  return put_record(XL_REC_BASEPARA, (const unsigned char*)rec, fill, f);
}

int xl_put_para_data(const parastru* p, int* fill, IO_FILE* f) {
  if (!p) return -1;
  char rec[XL_PARASIZE];
  xl_para_encode(p, rec);
  return put_record(XL_REC_PARA, (const unsigned char*)rec, fill, f);
}

int xl_put_cim_data(long para, int level, int shown, int* fill, IO_FILE* f) {
  // Bytes without a field of their own are written as zero, never as leftovers from the stack.
  unsigned char r[XL_CIMSIZE] = {0};
  xl_put_le16(r + 8, (unsigned)shown);
  xl_put_le32(r + 10, (unsigned long)para);
  r[14] = (unsigned char)level;
  return put_record(XL_REC_CIM, r, fill, f);
}

int xl_put_lbj_data(long para, int ordinal, int* fill, IO_FILE* f) {
  unsigned char r[XL_LBJSIZE] = {0};
  xl_put_le32(r + 10, (unsigned long)para);
  r[14] = (unsigned char)ordinal;
  return put_record(XL_REC_LBJ, r, fill, f);
}

int xl_put_tsz_data(long tszno, long para, int ordinal, int* fill, IO_FILE* f) {
  unsigned char r[XL_TSZSIZE] = {0};
  xl_put_le32(r + 4, (unsigned long)tszno);
  xl_put_le32(r + 8, (unsigned long)para);
  r[12] = (unsigned char)ordinal;
  return put_record(XL_REC_TSZ, r, fill, f);
}

// Must be called after the last record, since a partly filled window is otherwise never written. A
// *fill equal to the window's size is allowed here, unlike in put_record.
int xl_put_flush(int reckind, int* fill, IO_FILE* f) {
  WriterKind k = writer_of(reckind);
  if (!k.w || !k.w->buf || !fill || !f || *fill < 0 || *fill > k.w->size) return -1;
  k.w->org = -1;
  if (*fill == 0) return 0;
  unsigned n = (unsigned)*fill;
  if (io_fwrite(k.w->buf, (unsigned)k.recsize, n, f) != n || io_fflush(f) != 0) return -1;
  *fill = 0;
  return 0;
}

int xl_put_paraheader_data(long count, long second, IO_FILE* f) { return put_header(count, second, f); }
int xl_put_cimheader_data(long count, long second, IO_FILE* f) { return put_header(count, second, f); }
int xl_put_lbjheader_data(long count, long second, IO_FILE* f) { return put_header(count, second, f); }
int xl_put_tszheader_data(long count, long second, IO_FILE* f) { return put_header(count, second, f); }

int xl_get_paraheader_data(long* count, long* second, IO_FILE* f) {
  unsigned char h[XL_WORKHEADER];
  if (read_at(f, 0, h, sizeof h) != 0) return -1;
  if (count) *count = xl_les32(h);
  if (second) *second = xl_les32(h + 4);
  return 0;
}

// ---------------------------------------------------------------------------
// Paragraph selection
// ---------------------------------------------------------------------------
int xl_set_para_data(int list, long para, int value, IO_FILE* f) {
  if (xl_list_checkmt(list) != 0 || !f || para < 0) return -1;
  liststru* l = xl_list[list];
  if (para >= l->paracount) return -1;
  if (value != 0 && value != 1) return 0;
  long pos = XL_WORKHEADER + para * (long)XL_PARASIZE;
  char rec[XL_PARASIZE];
  if (read_at(f, pos, rec, XL_PARASIZE) != 0) return -1;
  int old = (unsigned char)rec[20];
  // Compared as yes or no: a stored 5 already counts as selected, so the value 1 leaves the record
  // as it is.
  if ((old != 0) == (value != 0)) return 0;
  rec[20] = (char)value;
  if (write_at(f, pos, rec, XL_PARASIZE) != 0) return -1;
  l->selecount += value ? 1 : -1;
  // Cache and window may both still hold the record with the old flag, so both receive the new
  // bytes.
  xl_cache_add(list, XL_CACHE_PARA, (int)para, rec, XL_PARASIZE);
  if (win_holds(&xl_win_para, para, f, XL_PARASIZE))
    memcpy((char*)win_rec(&xl_win_para, para, XL_PARASIZE), rec, XL_PARASIZE);
  return 0;
}

int xl_text_paraseleall(int list, int value) {
  liststru* l = select_list(list);
  if (!l || !is_text_list(l) || !xl_f_para || !xl_win_para.buf) return -1;
  // The window's buffer serves as work space below, and cached paragraphs would keep their old
  // flags, so both are given up before the file changes.
  xl_win_para.org = -1;
  xl_cache_deltipus(list, XL_CACHE_PARA);
  // Only 255 selects; any other value, 1 included, clears the selection.
  unsigned char sel = value == 255 ? 1 : 0;
  // Whole windows at a time: read, mark, write back.
  long count = l->paracount;
  // With 250 paragraphs and a window of 100, the rounds handle 100, 100 and 50 records.
  for (long start = 0; start < count; start += xl_win_para.size) {
    long n = count - start;
    if (n > xl_win_para.size) n = xl_win_para.size;
    long pos = XL_WORKHEADER + start * (long)XL_PARASIZE;
    unsigned bytes = (unsigned)(n * XL_PARASIZE);
    if (read_at(xl_f_para, pos, xl_win_para.buf, bytes) != 0) return -1;
    for (long k = 0; k < n; k++) {
      unsigned char* s = (unsigned char*)xl_win_para.buf + k * XL_PARASIZE + 20;
      // Counts only flags that really change, so paragraphs already in the wanted state do not
      // shift selecount.
      if ((*s != 0) != (sel != 0)) l->selecount += sel ? 1 : -1;
      *s = sel;
    }
    if (write_at(xl_f_para, pos, xl_win_para.buf, bytes) != 0) return -1;
  }
  if (l->selecount < 0) l->selecount = 0;
  return 0;
}

// ---------------------------------------------------------------------------
// Comment records
// ---------------------------------------------------------------------------
int xl_get_commentidx(long index, commentstru* out, IO_FILE* f) {
  unsigned char r[XL_COMMIDXSIZE];
  if (!out || index < 0 || read_at(f, index * XL_COMMIDXSIZE, r, sizeof r) != 0) return -1;
  out->dbno = r[0];
  memcpy(out->name, r + 1, 13);
  // A name may fill all 13 bytes of the record without a terminator, so one is added here and
  // out->name needs 14 bytes.
  out->name[13] = 0;
  out->paraid = xl_les32(r + 14);
  return 0;
}

int xl_put_commentidx(long index, const commentstru* in, IO_FILE* f) {
  unsigned char r[XL_COMMIDXSIZE] = {0};
  if (!in || index < 0) return -1;
  r[0] = (unsigned char)in->dbno;
  // A longer name is cut to 13 bytes, a shorter one is padded by the zeros already in r.
  size_t n = strnlen(in->name, 13);
  memcpy(r + 1, in->name, n);
  xl_put_le32(r + 14, (unsigned long)in->paraid);
  return write_at(f, index * XL_COMMIDXSIZE, r, sizeof r);
}

int xl_get_commentdat(long index, char* text, IO_FILE* f) {
  if (!text || index < 0) return -1;
  // Only the low 24 bits of the index choose the slot: 16777217 and 1 share slot 1.
  long pos = (index % (1L << 24)) * XL_COMMDATSIZE;
  if (read_at(f, pos, text, XL_COMMDATSIZE) != 0) return -1;
  // text needs XL_COMMDATSIZE + 1 bytes, because a full record has no terminator of its own.
  text[XL_COMMDATSIZE] = 0;
  return 0;
}

int xl_put_commentdat(long index, const char* text, IO_FILE* f) {
  if (!text || index < 0) return -1;
  char rec[XL_COMMDATSIZE] = {0};
  // Text beyond the record size is dropped. Shorter text is followed by zeros, so nothing of an
  // earlier, longer comment remains.
  memcpy(rec, text, strnlen(text, XL_COMMDATSIZE));
  long pos = (index % (1L << 24)) * XL_COMMDATSIZE;
  return write_at(f, pos, rec, sizeof rec);
}

// ---------------------------------------------------------------------------
// Leftovers without callers
// ---------------------------------------------------------------------------
char* ansi_franciacwi(char* text) {
  if (!text) return text;
  for (unsigned char* p = (unsigned char*)text; *p; p++) {
    unsigned c = *p;
    bool small = c >= 0xE0;
    unsigned u = small ? c - 0x20 : c;
    char r = 0;
    switch (u) {
      case 0xC0: case 0xC2: case 0xC3: case 0xC5: r = 'A'; break;
      case 0xC7: r = 'C'; break;
      case 0xC8: case 0xCA: case 0xCB: r = 'E'; break;
      case 0xCC: case 0xCE: case 0xCF: r = 'I'; break;
      case 0xD4: r = 'O'; break;
      default: break;
    }
    if (r) *p = (unsigned char)(small ? r + 0x20 : r);
  }
  return text;
}

int xl_get_line_data(long index, char* rec) {
  // Line records live in memory, so the bounds test against LINECOUNT is all that keeps the copy
  // inside the table.
  if (!xl_linerec || !rec || index < 0 || index >= LINECOUNT) return -1;
  memcpy(rec, xl_linerec + index * XL_LINESIZE, XL_LINESIZE);
  return 0;
}

int xl_put_line_data(long index, const char* rec) {
  if (!xl_linerec || !rec || index < 0 || index >= LINECOUNT) return -1;
  memcpy(xl_linerec + index * XL_LINESIZE, rec, XL_LINESIZE);
  return 0;
}

// Nothing is freed or allocated by these two; both simply report success.
int xl_list_freebuffers() { return 0; }
int xl_list_allocbuffers() { return 0; }
