// Document engine: the display form of a stored paragraph and the extraction
// of markup fields. A paragraph is read from the current list's text file,
// deciphered, completed with its continuation line and its include text,
// its style numbers expanded into layout fields, cut at the cut mark when
// the kind-1 include switch asks so. Results land in shared buffers that the
// next call overwrites (para_puff for paragraphs, ret_puff for fields);
// callers copy what they keep. Relies on the engine state, the record
// windows and open files (xl_records.h), the text cipher, the record cache,
// the compression wrappers, the code pages and the markup field
// remover (engine/dbtext/makedbase_markup.h). Not re-entrant.
#ifndef XT_ENGINE_XL_MARKUP_H
#define XT_ENGINE_XL_MARKUP_H

struct IO_FILE;

// Display form of visible paragraph n of list `slot` in para_puff (cached
// per list). Null (and xl_parapos -1) when the list has no text, the record
// or text cannot be read, a continuation or include read fails, a style
// field has no "~", or the expanded styles would not fit the buffer.
char* xl_text_para(int slot, long n);

// Reads `length` bytes of the current list's text at `offset` into para_puff
// and deciphers them as stored-text bytes at that offset. 0, or -1 (no
// text, a length that does not fit the buffer, a short read).
int xl_get_text_para(long offset, long length);

// Reads the include text at `offset` of include file `incl` into buf (room
// bytes, terminated; at most room-1 bytes are taken). Database types above
// 80 keep each text as a DEFLATE stream, expanded through the list's
// include scratch file. Returns buf with its line end kept, or null.
char* xl_get_incl_puff(int slot, long offset, char* buf, long room, IO_FILE* incl);

// Kind-1 include correction of database type 88, in place; `room` is the
// size of the text's buffer. Returns text.
char* xl_get_incl_puff_pecs88(char* text, long room);

// Replaces every stored style field "@Z<n>~" of text (in a buffer of `room`
// bytes) by its display form. 0, or -1 for a style field without "~" or an
// expansion that would not fit (the text is then unchanged from that field).
int xl_text_styles(char* text, long room);

// The n-th (from 1) field whose code is `code` (and, when code2 is not 0,
// whose next character is code2), from `text` or, when text is null, from
// the display form of paragraph `para` of list `slot`. Mode 1: the whole
// argument with nested fields; mode 0: only the characters at the field's
// own level. Result in ret_puff: a blank, the text, a blank; two blanks when
// there is no such field; "" when the paragraph cannot be read.
char* xl_get_bori(int slot, char* text, long para, int n, int code, int code2, int mode);

#endif
