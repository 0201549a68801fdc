// Byte streams over files and memory buffers, with the optional byte
// scrambling. Relies on CIOFile for the file stream.
#include "TavorinClassLib/TavorinToolbox/TvkIO.h"

#include <cstdlib>
#include <cstring>

#include "TavorinClassLib/TavorinToolbox/IOFile.h"

// ---------------------------------------------------------------- TvkIO

TvkIO::TvkIO()
    : m_error(0), m_mode(0), m_key(0), m_start(0), m_current(0), m_previous(0), m_bytePos(0),
      m_addend(0), m_modulus(0) {}

int TvkIO::Init() {
  m_error = 0;
  m_mode = 0;
  return 0;
}

int TvkIO::Init(unsigned char key) {
  m_error = 0;
  m_mode = 1;
  // The key is applied by XOR, which undoes itself, so reading and writing can share Encrypt and
  // EncryptBuf.
  m_key = key;
  return 0;
}

int TvkIO::Init(unsigned int start, unsigned int addend, unsigned int modulus) {
  m_error = 0;
  m_mode = 2;
  m_addend = addend;
  m_modulus = modulus;
  // A start at or above the modulus is reduced, so that every key lies in
  // the modulus' range and stepping back is exact.
  m_start = modulus ? start % modulus : start;
  ResetKey();
  return 0;
}

int TvkIO::Error() { return m_error; }

unsigned int TvkIO::NextKey(unsigned int k) const {
  // The sum is formed in 64 bits so that it cannot wrap before the modulus is applied. With addend
  // 4 and modulus 7, key 5 is followed by 9 % 7 = 2.
  unsigned long long s = (unsigned long long)k + m_addend;
  return m_modulus ? (unsigned int)(s % m_modulus) : (unsigned int)s;
}

unsigned int TvkIO::PrevKey(unsigned int k) const {
  if (!m_modulus) return k - m_addend;
  unsigned long long m = m_modulus;
  // Adding m before subtracting keeps the unsigned value from going below zero. With addend 4 and
  // modulus 7, key 2 leads back to (2 + 7 - 4) % 7 = 5.
  return (unsigned int)(((unsigned long long)k + m - m_addend % m) % m);
}

void TvkIO::ResetKey() {
  m_current = m_start;
  m_previous = m_start;
  m_bytePos = 0;
}

void TvkIO::StepKeyBack() {
  if (m_mode != 2) return;
  if (m_bytePos > 0) {
    m_bytePos--;
    return;
  }
  if (m_current == m_start && m_previous == m_start) return;   // already at the start
  // Going back over a word boundary lands on the last byte of the earlier key. With start 1,
  // addend 4 and modulus 7, key 5 at byte 0 becomes key 1 at byte 3. m_previous is worked out
  // again so that a further word can be crossed.
  m_current = m_previous;
  m_previous = PrevKey(m_current);
  m_bytePos = 3;
}

// The running key gives its bytes lowest first, one per byte of data.
int TvkIO::Encrypt(int c) {
  switch (m_mode) {
    case 0:
      return c;
    case 1:
      return (c ^ m_key) & 0xFF;
    case 2: {
      // A key of 0x11223344 supplies 0x44, 0x33, 0x22 and 0x11 in turn, so a first data byte of
      // 0x41 becomes 0x05.
      int r = (c ^ (int)(m_current >> (8 * m_bytePos))) & 0xFF;
      if (++m_bytePos == 4) {
        m_bytePos = 0;
        m_previous = m_current;
        m_current = NextKey(m_current);
      }
      return r;
    }
    default:
      m_error = TVKIO_ERR_SCRAMBLE;
      return c;
  }
}

// Works in place and serves both directions. In mode 2 it moves the running key on by len bytes,
// so buffers must be passed in stream order.
int TvkIO::EncryptBuf(unsigned char* buf, long long len) {
  if (!buf || len <= 0) return SetError(TVKIO_ERR_ARGS);
  switch (m_mode) {
    case 0:
      return 0;
    case 1:
      for (long long i = 0; i < len; i++) buf[i] ^= m_key;
      return 0;
    case 2:
      // A buffer has to begin on a key word. After a single getChar the position is 1 and the
      // buffer is refused unchanged; after four it is 0 again.
      if (m_bytePos != 0) return SetError(TVKIO_ERR_SCRAMBLE);
      for (long long i = 0; i < len; i++) buf[i] = (unsigned char)Encrypt(buf[i]);
      return 0;
    default:
      return SetError(TVKIO_ERR_SCRAMBLE);
  }
}

// ---------------------------------------------------------------- TvkFil

TvkFil::TvkFil() : m_file(nullptr), m_length(0) {}
// Delegating to the default constructor sets every field first, so a refused Init leaves an
// unbound stream and not one with random pointers.
TvkFil::TvkFil(CIOFile* file, long long length) : TvkFil() { Init(file, length); }
TvkFil::TvkFil(CIOFile* file, long long length, unsigned char key) : TvkFil() {
  Init(file, length, key);
}
TvkFil::TvkFil(CIOFile* file, long long length, unsigned int start, unsigned int addend,
               unsigned int modulus)
    : TvkFil() {
  Init(file, length, start, addend, modulus);
}

static bool file_open(CIOFile* f) { return f && f->IsOpened(); }

int TvkFil::Init(CIOFile* file, long long length) {
  // The check comes before anything is changed, so a refused Init keeps the earlier file, length
  // and scrambling.
  if (!file_open(file)) return SetError(TVKIO_ERR_UNBOUND);
  TvkIO::Init();
  m_file = file;
  // The length is taken as the caller states it and is not measured; from here on only writes
  // through this stream change it.
  m_length = length;
  return 0;
}

int TvkFil::Init(CIOFile* file, long long length, unsigned char key) {
  if (!file_open(file)) return SetError(TVKIO_ERR_UNBOUND);
  TvkIO::Init(key);
  m_file = file;
  m_length = length;
  return 0;
}

int TvkFil::Init(CIOFile* file, long long length, unsigned int start, unsigned int addend,
                 unsigned int modulus) {
  if (!file_open(file)) return SetError(TVKIO_ERR_UNBOUND);
  TvkIO::Init(start, addend, modulus);
  m_file = file;
  m_length = length;
  return 0;
}

// A file closed behind the stream's back counts as unbound rather than
// letting the file layer throw through a stream that promises not to.
bool TvkFil::Bound() {
  if (file_open(m_file)) return true;
  m_error = TVKIO_ERR_UNBOUND;
  return false;
}

int TvkFil::getChar() {
  if (!Bound()) return -1;
  int c = m_file->CIOFile::GetcA();
  // The end is tested before Encrypt, which would otherwise turn -1 into an ordinary byte and move
  // the key for a byte that was never read.
  if (c == -1) return -1;
  return Encrypt(c);
}

int TvkFil::ungetChar(int c) {
  if (!Bound()) return -1;
  if (c < 0) return -1;
  // Puts the key back where it stood when this byte was read, so that scrambling it again gives
  // the byte the file holds.
  StepKeyBack();
  // The byte goes back as it stands in the file: scrambled again. Encrypt
  // advances the key, so step back once more.
  int raw = Encrypt(c & 0xFF);
  StepKeyBack();
  if (m_file->UngetcA(raw) == -1) return -1;
  return c & 0xFF;
}

int TvkFil::putChar(int c) {
  if (!Bound()) return -1;
  int raw = Encrypt(c & 0xFF);
  if (m_file->CIOFile::PutcA(raw) == -1) return -1;
  m_length++;
  // The plain byte is returned, masked to 0 to 255, so a written 0xFF cannot be mistaken for the
  // failure value -1.
  return c & 0xFF;
}

int TvkFil::readBuf(void* buf, int size, int n) {
  if (!buf || size <= 0 || n <= 0) {
    m_error = TVKIO_ERR_ARGS;
    return 0;
  }
  if (!Bound()) return 0;
  int items = (int)m_file->Read(buf, size, n);
  if (items > 0 && m_mode != 0) EncryptBuf((unsigned char*)buf, (long long)items * size);
  return items;
}

int TvkFil::writeBuf(void* buf, int size, int n) {
  if (!buf || size <= 0 || n <= 0) {
    m_error = TVKIO_ERR_ARGS;
    return 0;
  }
  if (!Bound()) return 0;
  // Widened before multiplying, since size * n may exceed the range of int.
  long long bytes = (long long)size * n;
  int items;
  if (m_mode == 0) {
    items = (int)m_file->Write(buf, size, n);
  } else {
    // Scramble a copy rounded up to whole key words; the caller's data stays.
    long long rounded = (bytes + 3) & ~3LL;
    unsigned char* copy = (unsigned char*)calloc((size_t)rounded, 1);
    if (!copy) {
      m_error = TVKIO_ERR_MEMORY;
      return 0;
    }
    memcpy(copy, buf, (size_t)bytes);
    // Only the real bytes are scrambled, not the padding. For 10 bytes the copy has 12, but the
    // key advances by 10, in step with the data.
    EncryptBuf(copy, bytes);
    items = (int)m_file->Write(copy, size, n);
    free(copy);
  }
  // writeBuf counts items, so the stream grows by items times size; a partial write adds only the
  // items the file reported.
  if (items > 0) m_length += (long long)items * size;
  return items;
}

long long TvkFil::Length(bool) {
  // Only a missing file counts here. A file that has since been closed still yields the last known
  // length, and the flag makes no difference for files.
  if (!m_file) {
    m_error = TVKIO_ERR_UNBOUND;
    return Error();
  }
  return m_length;
}

void TvkFil::Rewind() {
  if (!Bound()) return;
  m_file->Seek64(0, 0, 0);
  m_file->ClearError();
  // The key depends on the position, so it must restart together with the file or the data would
  // come out garbled.
  ResetKey();
}

int TvkFil::Error() {
  // The stream's own error comes first and hides the file's. It lasts until the next successful
  // Init, as Rewind clears only the file's error.
  if (m_error) return m_error;
  if (!file_open(m_file)) return 0;
  return m_file->Error();
}

int TvkFil::Eof() {
  // A missing or closed file counts as ended, so a loop that waits for Eof stops.
  if (!file_open(m_file)) return 1;
  return m_file->Eof();
}

// ---------------------------------------------------------------- TvkMem

TvkMem::TvkMem() : m_buffer(nullptr), m_pos(0), m_fill(0), m_capacity(0) {}
TvkMem::TvkMem(unsigned char* buffer, unsigned int start, unsigned int size, bool full)
    : TvkMem() {
  Init(buffer, start, size, full);
}
TvkMem::TvkMem(unsigned char* buffer, unsigned int start, unsigned int size, unsigned char key,
               bool full)
    : TvkMem() {
  Init(buffer, start, size, key, full);
}
TvkMem::TvkMem(unsigned char* buffer, unsigned int start, unsigned int size,
               unsigned int startKey, bool full, unsigned int addend, unsigned int modulus)
    : TvkMem() {
  Init(buffer, start, size, startKey, full, addend, modulus);
}

int TvkMem::Bind(unsigned char* buffer, unsigned int start, unsigned int size, bool full) {
  // A start past the end, or a size without memory, would let later reads
  // and writes run outside the caller's buffer.
  if ((!buffer && size > 0) || start > size) {
    // Unlike a refused TvkFil::Init, a refused Bind drops the earlier buffer, and later reads and
    // writes report an unbound stream.
    m_buffer = nullptr;
    m_pos = m_fill = m_capacity = 0;
    return SetError(TVKIO_ERR_ARGS);
  }
  // Only the pointer is kept, so the caller's memory must stay valid as long as the stream uses
  // it.
  m_buffer = buffer;
  m_pos = start;
  // With start 20 and size 100, a full buffer offers 80 bytes to read and no room to write.
  // Otherwise there is nothing to read and room for 80. Reads stay below m_fill and writes below
  // m_capacity.
  m_fill = full ? size : start;
  m_capacity = size;
  return 0;
}

int TvkMem::Init(unsigned char* buffer, unsigned int start, unsigned int size, bool full) {
  // This must come before Bind, because it clears m_error and would wipe out an error that Bind
  // had just recorded.
  TvkIO::Init();
  return Bind(buffer, start, size, full);
}

int TvkMem::Init(unsigned char* buffer, unsigned int start, unsigned int size, unsigned char key,
                 bool full) {
  TvkIO::Init(key);
  return Bind(buffer, start, size, full);
}

int TvkMem::Init(unsigned char* buffer, unsigned int start, unsigned int size,
                 unsigned int startKey, bool full, unsigned int addend, unsigned int modulus) {
  TvkIO::Init(startKey, addend, modulus);
  return Bind(buffer, start, size, full);
}

int TvkMem::getChar() {
  if (!m_buffer) {
    m_error = TVKIO_ERR_UNBOUND;
    return -1;
  }
  // Running out of data is not an error: -1 is returned and m_error stays as it was.
  if (m_pos >= m_fill) return -1;
  return Encrypt(m_buffer[m_pos++]);
}

int TvkMem::ungetChar(int c) {
  if (!m_buffer) {
    m_error = TVKIO_ERR_UNBOUND;
    return -1;
  }
  if (m_pos <= 0 || c < 0) return -1;
  StepKeyBack();
  // The byte is written into the caller's memory, so pushing back a different value changes the
  // buffer. Encrypt moves the key forward, hence the second step back.
  m_buffer[--m_pos] = (unsigned char)Encrypt(c & 0xFF);
  StepKeyBack();
  return c & 0xFF;
}

int TvkMem::putChar(int c) {
  if (!m_buffer) {
    m_error = TVKIO_ERR_UNBOUND;
    return -1;
  }
  if (m_fill >= m_capacity) return -1;
  // Writing goes on at m_fill and reading at m_pos, but both move the same running key. To read
  // back what was written in mode 2, call Rewind first.
  m_buffer[m_fill++] = (unsigned char)Encrypt(c & 0xFF);
  return c & 0xFF;
}

int TvkMem::readBuf(void* buf, int size, int n) {
  if (!buf || size <= 0 || n <= 0) {
    m_error = TVKIO_ERR_ARGS;
    return 0;
  }
  if (!m_buffer) {
    m_error = TVKIO_ERR_UNBOUND;
    return 0;
  }
  long long left = m_fill - m_pos;
  if (left <= 0) return 0;
  long long want = (long long)size * n;
  long long bytes = want < left ? want : left;
  memcpy(buf, m_buffer + m_pos, (size_t)bytes);
  m_pos += bytes;
  if (m_mode != 0) EncryptBuf((unsigned char*)buf, bytes);
  // Whole items are returned, though a partial one is copied too. With 10 bytes left and 5 items
  // of 4 wanted, 10 bytes are copied, the position moves by 10 and the result is 2.
  return (int)(bytes / size);
}

int TvkMem::writeBuf(void* buf, int size, int n) {
  if (!buf || size <= 0 || n <= 0) {
    m_error = TVKIO_ERR_ARGS;
    return 0;
  }
  if (!m_buffer) {
    m_error = TVKIO_ERR_UNBOUND;
    return 0;
  }
  long long room = m_capacity - m_fill;
  if (room <= 0) return 0;
  long long want = (long long)size * n;
  long long bytes = want < room ? want : room;
  if (m_mode == 0) {
    // memmove allows the source to overlap the target, as when the caller passes a part of the
    // same memory.
    memmove(m_buffer + m_fill, buf, (size_t)bytes);
  } else {
    long long rounded = (bytes + 3) & ~3LL;
    unsigned char* copy = (unsigned char*)calloc((size_t)rounded, 1);
    if (!copy) {
      m_error = TVKIO_ERR_MEMORY;
      return 0;
    }
    memcpy(copy, buf, (size_t)bytes);
    EncryptBuf(copy, bytes);
    memcpy(m_buffer + m_fill, copy, (size_t)bytes);
    free(copy);
  }
  m_fill += bytes;
  return (int)(bytes / size);
}

long long TvkMem::Length(bool capacity) {
  // An unbound stream gives the error code as its length and does not record it in m_error.
  if (!m_buffer) return TVKIO_ERR_UNBOUND;
  return capacity ? m_capacity : m_fill;
}

void TvkMem::Rewind() {
  // Goes to the beginning of the buffer, not to the start given to Bind. m_fill stays, so
  // everything written so far becomes readable.
  m_pos = 0;
  ResetKey();
}

int TvkMem::Eof() { return m_pos >= m_fill ? 1 : 0; }
