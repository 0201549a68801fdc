// Byte streams of the class library: the abstract stream TvkIO that the
// compression container reads and writes, bound to an open CIOFile (TvkFil)
// or to a caller's memory buffer (TvkMem). Relies on CIOFile (IOFile.h).
// A stream may scramble every byte passing through it (one-byte key or a
// running 32-bit key); applying the scrambling twice restores the data.
#ifndef TAVORINTOOLBOX_TVKIO_H
#define TAVORINTOOLBOX_TVKIO_H

class CIOFile;

// Error values kept in a stream's error field (0 when none).
enum {
  TVKIO_ERR_MEMORY = -1,
  TVKIO_ERR_ARGS = -2,
  TVKIO_ERR_SCRAMBLE = -3,
  TVKIO_ERR_UNBOUND = -127
};

class TvkIO {
public:
  // Clear the error and choose scrambling mode 0 (none), 1 (one-byte key) or
  // 2 (running key start, advanced by addend modulo modulus after every 4
  // bytes; a modulus of 0 wraps at 2^32). All return 0.
  int Init();
  int Init(unsigned char key);
  int Init(unsigned int start, unsigned int addend, unsigned int modulus);

  virtual int getChar() = 0;                              // 0-255, -1 at end/failure
  virtual int ungetChar(int c) = 0;                       // c, -1 on failure
  virtual int putChar(int c) = 0;                         // c, -1 on failure
  virtual int readBuf(void* buf, int size, int n) = 0;    // whole items read
  virtual int writeBuf(void* buf, int size, int n) = 0;   // whole items written
  virtual long long Length(bool capacity) = 0;
  virtual void Rewind() = 0;
  virtual int Error();                                    // the error field
  virtual int Eof() = 0;

  int ScrambleMode() const { return m_mode; }

  // Scramble (or unscramble: the same operation) one byte, advancing the
  // running key; returns the byte.
  int Encrypt(int c);
  // Scramble len bytes in place. Mode 2 needs the key at a word boundary,
  // else error -3 and the bytes stay as they are. Returns 0 or the error.
  int EncryptBuf(unsigned char* buf, long long len);

protected:
  TvkIO();
  // Streams are destroyed through their own type; the protected destructor
  // keeps anyone from deleting one through a TvkIO pointer.
  ~TvkIO() = default;

  void StepKeyBack();   // undo the key advance of one byte
  void ResetKey();      // running key back to its start
  int SetError(int e) { m_error = e; return e; }

  int m_error;
  int m_mode;
  unsigned char m_key;
  unsigned int m_start;
  unsigned int m_current;
  unsigned int m_previous;
  int m_bytePos;        // next byte of the current key word, 0-3
  unsigned int m_addend;
  unsigned int m_modulus;

private:
  unsigned int NextKey(unsigned int k) const;
  unsigned int PrevKey(unsigned int k) const;
};

// A stream over an open CIOFile. The file is not owned and never closed here.
class TvkFil : public TvkIO {
public:
  TvkFil();
  TvkFil(CIOFile* file, long long length);
  TvkFil(CIOFile* file, long long length, unsigned char key);
  TvkFil(CIOFile* file, long long length, unsigned int start, unsigned int addend,
         unsigned int modulus);
  ~TvkFil() = default;

  // Bind to an open file whose length is given; -127 (also the error) when
  // the file is null or not open, else 0.
  int Init(CIOFile* file, long long length);
  int Init(CIOFile* file, long long length, unsigned char key);
  int Init(CIOFile* file, long long length, unsigned int start, unsigned int addend,
           unsigned int modulus);

  int getChar() override;
  int ungetChar(int c) override;
  int putChar(int c) override;
  int readBuf(void* buf, int size, int n) override;
  int writeBuf(void* buf, int size, int n) override;
  long long Length(bool capacity) override;   // bound length plus bytes written
  void Rewind() override;
  int Error() override;                       // own error, else the file's
  int Eof() override;

private:
  bool Bound();
  CIOFile* m_file;
  long long m_length;
};

// A stream over a caller's buffer (never freed here). Reading consumes bytes
// from the read position up to the fill level; writing appends at the fill
// level up to the capacity and silently takes only what fits.
class TvkMem : public TvkIO {
public:
  TvkMem();
  TvkMem(unsigned char* buffer, unsigned int start, unsigned int size, bool full);
  TvkMem(unsigned char* buffer, unsigned int start, unsigned int size, unsigned char key,
         bool full);
  TvkMem(unsigned char* buffer, unsigned int start, unsigned int size, unsigned int startKey,
         bool full, unsigned int addend, unsigned int modulus);
  ~TvkMem() = default;

  // Read position = start; fill level = size when full (a buffer to read),
  // else start (a buffer to write into); capacity = size. 0, or -2 (stream
  // left unbound) for a null buffer with a size or a start beyond the size.
  int Init(unsigned char* buffer, unsigned int start, unsigned int size, bool full);
  int Init(unsigned char* buffer, unsigned int start, unsigned int size, unsigned char key,
           bool full);
  int Init(unsigned char* buffer, unsigned int start, unsigned int size, unsigned int startKey,
           bool full, unsigned int addend, unsigned int modulus);

  int getChar() override;
  int ungetChar(int c) override;
  int putChar(int c) override;
  int readBuf(void* buf, int size, int n) override;
  int writeBuf(void* buf, int size, int n) override;
  long long Length(bool capacity) override;   // capacity, or the fill level
  void Rewind() override;                     // read position 0, fill level kept
  int Eof() override;

private:
  int Bind(unsigned char* buffer, unsigned int start, unsigned int size, bool full);
  unsigned char* m_buffer;
  long long m_pos;
  long long m_fill;
  long long m_capacity;
};

#endif
