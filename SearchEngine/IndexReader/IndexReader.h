// Full-text index readers, framework: the exception every reader throws,
// the header line shared by all index files ("product|date|version|type|
// name:N|" then the body), and the abstract readers: AIndexReader (file of
// an index set, header, positions, temporary-file names), ASearchIndexReader
// (search condition "target|type,options|timer" split in three),
// AFlatIndexReader (a body of fixed-length records) and ATimedFlatIndexReader
// (records ending with their validity dates). Relies on the class library's
// CIOFile, CIOFileSystem, CStringW and TvkException, and on the hit sets,
// progress object and validity filter of this folder.
#ifndef SEARCHENGINE_INDEXREADER_INDEXREADER_H
#define SEARCHENGINE_INDEXREADER_INDEXREADER_H

#include <cstddef>
#include <cstdint>
#include <list>

#include "SearchEngine/IndexReader/IndexFilePool.h"
#include "SearchEngine/IndexReader/ProgressControl.h"
#include "SearchEngine/IndexReader/SearchHits.h"
#include "SearchEngine/IndexReader/TimeMachine.h"
#include "TavorinClassLib/CommonFiles/Strings.h"
#include "TavorinClassLib/CommonFiles/TvkException.h"
#include "TavorinClassLib/TavorinToolbox/IOFile.h"

// Message "Unified Indexfile Reader", with the throw site when given.
class TvkIndexException : public TvkException {
 public:
  TvkIndexException();
  TvkIndexException(const char* file, int line);
  TvkIndexException(const TvkIndexException& other);
};

#define TVK_INDEX_FAIL() throw TvkIndexException(__FILE__, __LINE__)

// Longest header line read; whatever follows on a longer line is body.
enum { TVK_HEADER_LINE_MAX = 1026 };
// Longest search condition kept, in characters.
enum { TVK_CONDITION_MAX = 511 };

// A field description of a header (no reader fills the list).
struct TvkIdxField {
  char name[33];
  int offset;
  int width;
};

// What ReadHeader fills. Owns the field descriptions in its list.
class TvkIndexFileHeader {
 public:
  TvkIndexFileHeader();
  ~TvkIndexFileHeader();
  TvkIndexFileHeader(const TvkIndexFileHeader&) = delete;
  TvkIndexFileHeader& operator=(const TvkIndexFileHeader&) = delete;
  void ClearFields();

  char product[33];
  char releaseDate[17];
  char version[17];
  char type[5];
  int32_t count;  // the number after ":" in field 5
  std::list<TvkIdxField*> fields;
};

class AIndexReader {
 public:
  AIndexReader();
  virtual ~AIndexReader();  // closes the file
  AIndexReader(const AIndexReader&) = delete;
  AIndexReader& operator=(const AIndexReader&) = delete;

  virtual void SetTempFolder(const char* folder);  // empty or null clears
  // Skips the header line keeping product and release date (only letters,
  // digits and "_") and version: 0; -1 for no line or a missing or empty
  // field among the first three. 0 at once when the header was read.
  virtual int PassHeader();
  // Parses the header line into header: 0, -1 for no line or a missing "|"
  // after fields 1-4. Throws on a closed file or a header already read.
  virtual int ReadHeader(TvkIndexFileHeader* header);
  virtual int ReadNthRec(void* buffer, int n) = 0;
  virtual int ReadNextRec(void* buffer) = 0;
  virtual int ReadNextNRec(void* buffer, int n) = 0;
  // Writes the file's four-letter extension into buffer (size bytes).
  virtual int GetIdxTypExt(char* buffer, int size) = 0;
  virtual int SkipNRec(int n) = 0;

  // Opens directory/name, adding "." and the extension unless the name
  // already ends with it: 0. Throws TvkIndexException without directory or
  // name or when already open; an unopenable file throws the file layer's
  // allocated text (free with delete[]).
  int OpenIndex(const char* directory, const char* name);
  int CloseIndex();  // always forgets the header
  // Back to the start with the header unread (then passed when asked).
  void RewindIndex(bool passHeader);
  // Opens the stored path again: the open result; -1 while open or with no
  // path stored.
  int ReOpenIndex(bool passHeader);
  // 0 or -1 as the file layer seeks; offsets with the top bit set are
  // unsigned 32-bit positions. Throws on a closed file.
  int SeekIndex(uint32_t offset, int origin);
  size_t ReadIndex(void* buffer, size_t size, size_t count);  // items read
  // Up to n bytes from offset, without moving the file's position: the
  // bytes read. Throws on a closed file.
  size_t ReadAt(void* buffer, size_t n, long long offset);
  // File size minus the current position; throws before the header is
  // read or while closed.
  long long IndexSize();
  // Where the file stands (what Tell64 gives, without flushing).
  long long Position();

  CIOFile* GetFile() {
    SyncStream();
    return &m_file;
  }
  bool IsOpen() const { return m_open; }
  bool IsHeaderRead() const { return m_headerRead; }
  const char* GetPath() const { return m_path; }
  const char* GetProduct() const { return m_product; }
  const char* GetReleaseDate() const { return m_releaseDate; }
  const char* GetVersion() const { return m_version; }

  void SetTempFolderA(const char* folder) { AIndexReader::SetTempFolder(folder); }
  const char* GetTempFolder() const { return m_tempFolder; }
  // <folder><index directory's last component>[pid hex]<product><date>
  // <index name>[suffix].$$$ ; folder: the temporary folder, else $tmp,
  // $temp, "/tmp/". Throws without an open index name or for a name over
  // 4,092 characters. Returns 0.
  int GenTempFileName(const char* suffix, bool withPid);
  const char* GetTempFileName() const { return m_tempFileName; }
  void SetTempFileName(const char* name);  // null changes nothing
  void DeleteTempFile();                   // ignores every failure
  // A stream buffer (not owned; null: the default) for the next OpenIndex.
  void SetStreamBuffer(char* buffer, size_t size) {
    m_streamBuffer = buffer;
    m_streamBufferSize = buffer ? size : 0;
  }
  // Opens through the pool of files kept between searches (IndexFilePool.h):
  // the file is closed into the pool, and the next opening of the same
  // unchanged file takes it back with its header line.
  void UsePool(bool on) { m_usePool = on; }
  // Where the header line ended, once it was passed; -1 before.
  long long HeaderEnd() const { return m_headerEnd; }

 protected:
  // One header line without its line end into line (TVK_HEADER_LINE_MAX + 1
  // bytes); false when there is none.
  bool ReadHeaderLine(char* line);
  // Puts the stream where the reader stands when a kept file was taken
  // without moving it.
  void SyncStream() {
    if (m_pendingSeek >= 0) MoveStream();
  }
  void MoveStream();
  bool OpenPooled();
  // Product, release date and version from a header line: 0 or -1.
  int ParseHeaderLine(const char* line);

  char m_path[4095];
  bool m_open;
  bool m_headerRead;
  CIOFile m_file;
  char m_product[33];
  char m_releaseDate[17];
  char m_version[17];
  char m_tempFileName[4097];
  char m_tempFolder[4096];
  bool m_tempWithPid;
  char* m_streamBuffer;
  size_t m_streamBufferSize;
  bool m_usePool = false;
  TvkIndexFileLease* m_lease = nullptr;
  long long m_pendingSeek = -1;  // where the stream must be before its next use
  long long m_headerEnd = -1;
};

class ASearchIndexReader : public AIndexReader {
 public:
  ASearchIndexReader();

  virtual int Init(const char* directory, const char* name, int documents,
                   SByteHitParamStru* params, const wchar_t* condition) = 0;
  virtual int StartSearch(const wchar_t* condition, TvkProgressControl* progress) = 0;
  virtual int StartSearch(HitPosList* positions, int document) = 0;
  virtual void ReleaseResult() = 0;
  virtual ASearchHits* GetResult() = 0;
  // Splits the condition at "|" (no empty parts) and hands target, options
  // and timer to the Analyze operations in that order: 0 when all accept;
  // -1 for an empty condition or a refusal. Not three parts: throws.
  virtual int AnalyzeCond();
  virtual int AnalyzeOptions(CStringW* options) = 0;
  virtual int AnalyzeTarget(CStringW* target) = 0;
  virtual int AnalyzeTimer(CStringW* timer) = 0;

  int SetCondition(const wchar_t* condition);  // keeps 511 characters; 0
  const wchar_t* GetCondition() const;         // null when empty

 protected:
  wchar_t m_condition[TVK_CONDITION_MAX + 1];
};

class AFlatIndexReader : public ASearchIndexReader {
 public:
  explicit AFlatIndexReader(uint32_t recordLength);  // 0 throws
  using ASearchIndexReader::Init;
  // Sets the length (0 throws), closes, and returns ReOpenIndex(true).
  int Init(uint32_t recordLength);
  int OpenIndex(const char* directory, const char* name);  // length 0 throws
  // The base operations, then the record count from the body size; a body
  // that is not a whole number of records throws, and so does a file
  // without a header line.
  int PassHeader() override;
  int ReadHeader(TvkIndexFileHeader* header) override;
  uint32_t GetRecNum() const { return m_recNum; }
  uint32_t GetRecLen() const { return m_recLen; }

  // n counts from the current position, 1 being the next record; n outside
  // 1..count or no buffer throws. Records read (0 at the end), or the skip's
  // failure.
  int ReadNthRec(void* buffer, int n) override;
  int ReadNextRec(void* buffer) override;
  // Up to n whole records; n < 1, no buffer or no length throws.
  int ReadNextNRec(void* buffer, int n) override;
  // n records forward: the seek result; n 0 throws, n above the count -1.
  int SkipNRec(int n) override;
  virtual int Compare(const void* a, const void* b) = 0;

 protected:
  AFlatIndexReader();  // no record length yet (set by Init)
  // Back to the first record of the body (the count is kept): 0 or -1.
  int SeekBody();
  void CountRecords();

  uint32_t m_recNum;
  uint32_t m_recLen;
  long long m_bodyStart;
};

class ATimedFlatIndexReader : public AFlatIndexReader, public TvkTimeMachine {
 public:
  ATimedFlatIndexReader();
  // A length of 7 or less throws TvkIndexException.
  ATimedFlatIndexReader(uint32_t recordLength, uint32_t from, uint32_t to);
  using AFlatIndexReader::Init;
  int AnalyzeTimer(CStringW* timer) override;  // the validity filter's
};

#endif
