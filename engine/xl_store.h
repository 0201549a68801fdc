// Text store readers of the document engine, one per storage kind, the
// split of an extracted item that carries an attached file, and the
// extraction of one picture from a picture archive by name.
//
// A text store is a pointer file (".ptr", fixed-size little-endian records,
// record i at byte i x size, no header) and a data file (".dat"):
//   kind 2   8 bytes: u32 offset; u32 length                 plain bytes
//   kind 3  16 bytes: u32 offset; u32 length; 8 unused       plain bytes
//   kind 4  20 bytes: u32 offset; u32 length; 12 unused      plain bytes
//   kind 5,6 24 bytes: u32 offset; u32 packed; u32 expanded; 12 unused   DEFLATE
//   kind 7  28 bytes: u32 offset; u32 packed; 20 unused      DEFLATE
//   kind 8  32 bytes (bkz_8, engine/xl_storerec.h): u32 offset; u32 packed
//           text stream; five more packed lengths; u32 total expanded
//                                                             DEFLATE, first stream
//   kind 9  25 bytes: u32 block offset, packed, expanded; u32 table offset,
//           packed, expanded; u8 slot     DEFLATE block + DEFLATE table (18-byte entries)
//   kind 10 13 bytes: u32 offset; u32 packed; u32 expanded; u8 slot
//           DEFLATE block with a table of 10-byte entries at its end
//   kind 11 13 bytes: as kind 10, bzip2 block, 8-byte entries
// A table entry starts with u32 start; u32 length of the text inside the
// expanded block. Slot 255: the block is this one text; slot s: the entry at
// (expanded length - (s+1) x entry size).
// Picture archive pointer file: 25-byte records (pictptrstru) u32 offset;
// u32 packed; u32 expanded; char name[13]. Name ":)": the full name follows
// the record as a line ending in CR LF; name "*BZIP2*": the records after it
// are bzip2, those before it DEFLATE.
//
// Every count, offset and length is checked against the size of the file it
// points into; a short or corrupt file is a failure, never a read past it.
// Readers open and close their own files; temporary files go to the write
// directory (xl_dbase_tmpdir). Relies on the compression wrappers, the text
// cipher, the catalogue's write directory and the platform layer.
#ifndef XT_ENGINE_XL_STORE_H
#define XT_ENGINE_XL_STORE_H

struct IO_FILE;

enum {
  XL_BKU_NOTEXT = 1,        // xl_bku_8: the document has no text
  XL_BKU_TOOBIG = 2,        // xl_bku_mem: the text passes the bound
  XL_BMP_NOTFOUND = 1,      // xl_bku_bmp: no record carries the name
  XL_BKU_SLOT_ALONE = 255,  // the block holds one text only
  XL_PICTREC = 25,          // size of a picture archive record
  XL_PICTNAMELINE = 4096,   // longest full name after a ":)" record
};

// Each reader writes text `index` of the store (pointer file, data file)
// into `target`, which it creates or truncates; the text stays enciphered.
// 0, or -1 on any failure (a created target stays for the caller to remove).
int xl_bku_2(const char* ptrpath, const char* datpath, long index, const char* target);
int xl_bku_3(const char* ptrpath, const char* datpath, long index, const char* target);
int xl_bku_4(const char* ptrpath, const char* datpath, long index, const char* target);
// Kinds 5 and 6 also fail when the text expands to another length than its
// record's expanded length; kind 7 does not compare.
int xl_bku_5(const char* ptrpath, const char* datpath, long index, const char* target);
int xl_bku_6(const char* ptrpath, const char* datpath, long index, const char* target);
int xl_bku_7(const char* ptrpath, const char* datpath, long index, const char* target);
// XL_BKU_NOTEXT (without creating the target) when the text stream's packed
// length is 0.
int xl_bku_8(const char* ptrpath, const char* datpath, long index, const char* target);
int xl_bku_9(const char* ptrpath, const char* datpath, long index, const char* target);
int xl_bku_10(const char* ptrpath, const char* datpath, long index, const char* target);
int xl_bku_11(const char* ptrpath, const char* datpath, long index, const char* target);

// Reads text `index` of a store of kinds 2 to 11 into memory, as the reader
// of its kind would write it to a file: a buffer of io_malloc with a NUL
// after its *len bytes, handed to *text, the text still enciphered (for the
// shared-block kinds the block and its table are unpacked in memory).
// XL_BKU_TOOBIG (nothing handed out) when the stored or expanded text, block
// or table has more than `bound` bytes or the kind is another: the file
// reader takes it then. Otherwise the result of the file reader: 0,
// XL_BKU_NOTEXT or -1.
int xl_bku_mem(int kind, const char* ptrpath, const char* datpath, long index, long bound,
               char** text, long* len);

// Splits an item of kind 10 or 11 held in memory (as xl_bku_mem hands it
// out, `*len` bytes) as xl_bku_10_split / xl_bku_11_split split an item
// file: the attachment goes, deciphered, to a new file of the write
// directory (full path to attachname, room for 4,097 bytes); the text part
// is moved to the start of the buffer with a NUL after it, its length to
// *len. 0, or -1 (the buffer unchanged, no file left).
int xl_bku_split_mem(int kind, char* item, long* len, char* attachname);

// Copies `count` bytes from src to dst in pieces of `buflen` through `buf`.
// 0, or -1 on a short read or write.
int xl_bku_unpack(IO_FILE* src, IO_FILE* dst, char* buf, long buflen, long count);

// Splits an extracted item of kind 10 (10-byte entries) or 11 (8-byte
// entries) into two new files of the write directory: the last entry
// locates the text, the one before it the attachment, which is copied
// through the text cipher from position 0. textname and attachname (each
// room for 4,097 bytes) receive the full paths. 0, or -1 (no file is left).
int xl_bku_10_split(const char* item, char* textname, char* attachname);
int xl_bku_11_split(const char* item, char* textname, char* attachname);

// Extracts the picture `name` (upper-cased in place; matched without regard
// to case) from the archive into a new file of the write directory whose
// full path goes to `outpath` (room for 4,097 bytes). 0 found and extracted,
// XL_BMP_NOTFOUND, or -1 on failure (nothing is left behind).
int xl_bku_bmp(const char* ptrpath, const char* datpath, char* name, char* outpath);
// Where xl_bku_bmp's failure lies, for telling the user: the pointer file
// (a record or name line cut short, a length out of range), the data file
// (missing bytes, a stream that does not decode to its length), or neither
// (no memory, the temporary file).
enum { XL_BMP_FAULT_NONE = 0, XL_BMP_FAULT_POINTERS = 1, XL_BMP_FAULT_DATA = 2 };
int xl_bku_bmp_fault(const char* ptrpath, const char* datpath, char* name, char* outpath, int* fault);

#endif
