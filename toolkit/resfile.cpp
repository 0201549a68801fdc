// Resource files of the windowing toolkit: record readers and writers of the
// dialog-template and menu files. Numbers are decoded byte by byte as
// little-endian so the layout holds whatever the host. Relies on stdio and
// the engine's IO_FILE record (its stream only, no engine code).
#include "toolkit/resfile.h"

#include <cstring>

#include "engine/platform/xl_bytes.h"
#include "engine/platform/xl_io.h"

namespace {

// Reads exactly n bytes into dst; false on a short read.
bool read_bytes(FILE* f, void* dst, size_t n) {
  return f && fread(dst, 1, n, f) == n;
}

bool write_bytes(FILE* f, const void* src, size_t n) {
  return f && fwrite(src, 1, n, f) == n;
}

// A text field as read from the file: the record may lack the zero byte, so
// the last byte of the field is forced to end the text. A short read leaves
// the field as it was.
bool read_text(FILE* f, char* field, size_t n) {
  char buf[RS_TEXT_LEN];
  if (n > sizeof buf || !read_bytes(f, buf, n))
    return false;
  buf[n - 1] = 0;
  memcpy(field, buf, n);
  return true;
}

// A text field as written: the text cut to n-1 bytes, zero-padded.
bool write_text(FILE* f, const char* text, size_t n) {
  char buf[RS_TEXT_LEN];
  static_assert(RS_TEXT_LEN >= RS_MENUTEXT_LEN && RS_TEXT_LEN >= RS_NAME_LEN, "buffer");
  memset(buf, 0, sizeof buf);
  size_t len = strnlen(text, n - 1);
  memcpy(buf, text, len);
  return write_bytes(f, buf, n);
}

bool write_short(FILE* f, short v) {
  unsigned char b[2];
  xl_put_le16(b, (uint16_t)v);
  return write_bytes(f, b, 2);
}

bool write_long(FILE* f, int32_t v) {
  unsigned char b[4];
  xl_put_le32(b, (uint32_t)v);
  return write_bytes(f, b, 4);
}

} // namespace

int read_short(FILE* f, short* value) {
  unsigned char b[2];
  if (!read_bytes(f, b, 2))
    return -1;
  *value = xl_les16(b);
  return 2;
}

int read_long(FILE* f, int32_t* value) {
  unsigned char b[4];
  if (!read_bytes(f, b, 4))
    return -1;
  *value = xl_les32(b);
  return 4;
}

int readDlgHeader(FILE* f, tag_DlgHeader* h) {
  if (!read_text(f, h->name, sizeof h->name) || read_short(f, &h->x) < 0 ||
      read_short(f, &h->y) < 0 || read_short(f, &h->width) < 0 ||
      read_short(f, &h->height) < 0 || read_short(f, &h->border) < 0 ||
      read_long(f, &h->style) < 0 || !read_text(f, h->title, sizeof h->title) ||
      !read_text(f, h->fontname, sizeof h->fontname) || read_short(f, &h->fontsize) < 0 ||
      read_long(f, &h->controls) < 0)
    return -1;
  return RS_DLGHEADER_SIZE;
}

int readControl(FILE* f, tag_Control* c) {
  if (!read_text(f, c->text, sizeof c->text) || read_short(f, &c->x) < 0 ||
      read_short(f, &c->y) < 0 || read_short(f, &c->width) < 0 ||
      read_short(f, &c->height) < 0 || read_short(f, &c->reserved) < 0 ||
      read_short(f, &c->id) < 0 || read_short(f, &c->type) < 0 ||
      read_long(f, &c->style) < 0)
    return -1;
  return RS_CONTROL_SIZE;
}

int readMenuHeader(FILE* f, tag_MenuHeader* h) {
  if (!read_text(f, h->name, sizeof h->name) || read_long(f, &h->items) < 0)
    return -1;
  return RS_MENUHEADER_SIZE;
}

int readMenuStr(FILE* f, tag_MenuStr* m) {
  if (!read_text(f, m->text, sizeof m->text) || read_short(f, &m->command) < 0 ||
      read_short(f, &m->flags) < 0 || read_short(f, &m->subcount) < 0)
    return -1;
  return RS_MENUSTR_SIZE;
}

int writeDlgHeader(FILE* f, const tag_DlgHeader* h) {
  if (!write_text(f, h->name, sizeof h->name) || !write_short(f, h->x) ||
      !write_short(f, h->y) || !write_short(f, h->width) || !write_short(f, h->height) ||
      !write_short(f, h->border) || !write_long(f, h->style) ||
      !write_text(f, h->title, sizeof h->title) ||
      !write_text(f, h->fontname, sizeof h->fontname) || !write_short(f, h->fontsize) ||
      !write_long(f, h->controls))
    return -1;
  return RS_DLGHEADER_SIZE;
}

int writeControl(FILE* f, const tag_Control* c) {
  if (!write_text(f, c->text, sizeof c->text) || !write_short(f, c->x) ||
      !write_short(f, c->y) || !write_short(f, c->width) || !write_short(f, c->height) ||
      !write_short(f, c->reserved) || !write_short(f, c->id) || !write_short(f, c->type) ||
      !write_long(f, c->style))
    return -1;
  return RS_CONTROL_SIZE;
}

int writeMenuHeader(FILE* f, const tag_MenuHeader* h) {
  if (!write_text(f, h->name, sizeof h->name) || !write_long(f, h->items))
    return -1;
  return RS_MENUHEADER_SIZE;
}

int writeMenuStr(FILE* f, const tag_MenuStr* m) {
  if (!write_text(f, m->text, sizeof m->text) || !write_short(f, m->command) ||
      !write_short(f, m->flags) || !write_short(f, m->subcount))
    return -1;
  return RS_MENUSTR_SIZE;
}

namespace {
// The readers move the stream behind the guarded calls' backs: the position
// those keep is forgotten.
FILE* stream_of(IO_FILE* f) {
  if (!f) return nullptr;
  if (f->pos >= 0) f->pos = -1;
  return f->stream;
}
} // namespace

int read_short(IO_FILE* f, short* value) { return read_short(stream_of(f), value); }
int read_long(IO_FILE* f, int32_t* value) { return read_long(stream_of(f), value); }
int readDlgHeader(IO_FILE* f, tag_DlgHeader* h) { return readDlgHeader(stream_of(f), h); }
int readControl(IO_FILE* f, tag_Control* c) { return readControl(stream_of(f), c); }
int readMenuHeader(IO_FILE* f, tag_MenuHeader* h) { return readMenuHeader(stream_of(f), h); }
int readMenuStr(IO_FILE* f, tag_MenuStr* m) { return readMenuStr(stream_of(f), m); }

void rs_helpname(const char* name, char letter, char* out, int size) {
  if (!out || size <= 0)
    return;
  size_t len = strnlen(name ? name : "", (size_t)size - 1);
  memcpy(out, name ? name : "", len);
  out[len] = 0;
  if (len >= 5)
    out[len - 5] = letter;
}
