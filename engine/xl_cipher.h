// Text cipher of the document engine: the position-keyed stream cipher with
// which the texts of a database are stored. Deciphering and enciphering are
// the same operation. One cipher state for the whole engine; key material
// comes from engine/cipher_keys.h and, for selectors 24 and 25, from the two
// pieces of the current database's title file (xlYc_setkeypieces).
#ifndef XT_ENGINE_XL_CIPHER_H
#define XT_ENGINE_XL_CIPHER_H

// Sets the selector (the text's generation, 0 = no cipher) and loads its key,
// rotated or shifted by `keyindex` (taken modulo the key length where the key
// is rotated); resets the position to 0. Note the argument order: key index
// first. A negative selector counts as 0. Returns 0.
int xlYc_init(int keyindex, int selector);

// The selector and key index (into *keyindex, may be null) of the last
// xlYc_init: what reinitialises the cipher as it stands.
int xlYc_current(int* keyindex);

// Sets the position: the offset in the stored text of the next byte.
void xlYc_seek(long position);

// Deciphers `count` bytes in place as stored-text bytes at the current
// position and advances the position by `count`. Returns 0.
int xlYc_block(char* bytes, long count);

// Deciphers one line in place up to and including its line feed and ends the
// text after it. At most room-1 bytes are processed and the text always ends
// within `room` bytes (at its end when no line feed came). Selectors below 26
// leave the text alone. The position becomes 0. Returns 0.
int xlYc_string(char* text, int room);

// Returns the byte deciphered at the current position (as xlYc_block of one
// byte would) and advances the position by one.
int xlYc_char(int byte);

// The two key pieces of the current database's title file (27 and 28 bytes),
// used by selectors 24 and 25 from the next xlYc_init on. A piece is taken up
// to its fixed length or its first zero byte; null clears it (its selector
// then deciphers nothing). The bytes are copied.
void xlYc_setkeypieces(const char* p27, const char* p28);

#endif
