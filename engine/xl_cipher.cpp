// Text cipher of the document engine (see xl_cipher.h). Relies only on the
// key material of engine/cipher_keys.h and the pieces handed over by the
// catalogue when a database becomes current.
#include "engine/xl_cipher.h"

#include <cstring>

#include "engine/cipher_keys.h"

namespace {

const int kMaxKey = 60;

// The one cipher state of the engine.
int yc_selector = 0;
unsigned char yc_key[kMaxKey];
int yc_keylen = 0;
long yc_position = 0;
int yc_initkey = 0;  // the arguments of the last xlYc_init
int yc_initsel = 0;

// Key pieces of the current database's title file (selectors 24 and 25).
unsigned char yc_piece[2][32];
int yc_piecelen[2] = {0, 0};

// Offset of the key byte for stored-text position `pos`, for any sign of pos.
int key_offset(long pos) {
  long r = pos % yc_keylen;
  if (r < 0) r += yc_keylen;
  return (int)r;
}

// A byte as the one-byte variants from 69 on decipher it: line feeds, and
// bytes that would become line feeds, keep their value.
inline unsigned char keep_lf_xor(unsigned char b, unsigned char k) {
  unsigned char c = (unsigned char)(b ^ k);
  return (b == '\n' || c == '\n') ? b : c;
}

}  // namespace

void xlYc_setkeypieces(const char* p27, const char* p28) {
  const char* src[2] = {p27, p28};
  for (int n = 0; n < 2; n++) {
    int len = 0;
    int max = (int)xlkeys::kTitleKeyPieceLength[n];
    if (src[n])
      while (len < max && src[n][len] != 0) {
        yc_piece[n][len] = (unsigned char)src[n][len];
        len++;
      }
    yc_piecelen[n] = len;
  }
}

int xlYc_init(int keyindex, int selector) {
  yc_initkey = keyindex;
  yc_initsel = selector < 0 ? 0 : selector;
  yc_position = 0;
  yc_keylen = 0;
  yc_selector = selector < 0 ? 0 : selector;
  if (yc_selector == 0) return 0;

  const unsigned char* text = nullptr;
  int len = 0;
  if (yc_selector == 24 || yc_selector == 25) {
    text = yc_piece[yc_selector - 24];
    len = yc_piecelen[yc_selector - 24];
  } else if (yc_selector >= 34) {
    text = &xlkeys::kOneByteKey;
    len = 1;
  } else {
    std::size_t n = 0;
    text = (const unsigned char*)xlkeys::key_text_for_selector(yc_selector, &n);
    len = (int)n;
  }
  if (len > kMaxKey) {
    yc_selector = 0;
    return -1;
  }
  if (!text || len == 0) {
    yc_selector = 0;  // a missing key switches the cipher off
    return 0;
  }

  if (yc_selector <= 3) {
    for (int k = 0; k < len; k++) yc_key[k] = (unsigned char)(text[k] - keyindex);
    yc_keylen = len;
  } else if (yc_selector <= 25) {
    // The stored index is a digit of a file name; a key shorter than it would
    // otherwise be read past its end.
    int i = keyindex % len;
    if (i < 0) i += len;
    for (int k = 0; k < len; k++) yc_key[k] = text[(i + k) % len];
    yc_keylen = len;
  } else {
    yc_key[0] = text[0];
    yc_keylen = 1;
  }
  return 0;
}

int xlYc_current(int* keyindex) {
  if (keyindex) *keyindex = yc_initkey;
  return yc_initsel;
}

void xlYc_seek(long position) { yc_position = position; }

int xlYc_block(char* bytes, long count) {
  if (!bytes || count <= 0) return 0;
  unsigned char* p = (unsigned char*)bytes;
  if (yc_selector >= 2 && yc_keylen > 0) {
    if (yc_selector <= 25) {
      int k = key_offset(yc_position);
      for (long j = 0; j < count; j++) {
        p[j] ^= yc_key[k];
        if (++k == yc_keylen) k = 0;
      }
    } else if (yc_selector <= 68) {
      unsigned char key = yc_key[0];
      for (long j = 0; j < count; j++) p[j] ^= key;
    } else {
      unsigned char key = yc_key[0];
      for (long j = 0; j < count; j++) p[j] = keep_lf_xor(p[j], key);
    }
  }
  yc_position += count;
  return 0;
}

int xlYc_string(char* text, int room) {
  yc_position = 0;
  if (!text || room <= 1 || yc_selector < 26 || yc_keylen == 0) return 0;
  unsigned char* p = (unsigned char*)text;
  unsigned char key = yc_key[0];
  for (int j = 0; j < room - 1; j++) {
    bool end;
    if (yc_selector <= 68) {
      p[j] ^= key;
      end = p[j] == '\n';
    } else {
      end = p[j] == '\n';
      p[j] = keep_lf_xor(p[j], key);
    }
    if (end) {
      p[j + 1] = 0;
      return 0;
    }
  }
  // No line end within the room: the terminator that the line reader left
  // may have been deciphered too, so the text is ended at the room's end.
  p[room - 1] = 0;
  return 0;
}

int xlYc_char(int byte) {
  char c = (char)byte;
  xlYc_block(&c, 1);
  return (unsigned char)c;
}
