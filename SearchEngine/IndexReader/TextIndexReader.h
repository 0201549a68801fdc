// Full-text index readers, text index base and dictionary. A text index
// set N in directory D is D/N.xbeg (prefix index, optional), D/N.xdix (the
// word list, sorted in Hungarian order), D/N.xidx (occurrence lists, read by
// the classes of Xidx.h) and D/N.xdxi (word offsets, optional; a substitute
// is built in the temporary folder when it is missing). Xdix reads the word
// list; TvkTextIndexReaderAbstractBase finds the words matching a wildcard
// pattern, loads one word's occurrences and gives numbered access to the
// word list. Relies on the framework (IndexReader.h), the block reader
// (CompressedReader.h), wildcard matching and Hungarian collation of the
// class library.
#ifndef SEARCHENGINE_INDEXREADER_TEXTINDEXREADER_H
#define SEARCHENGINE_INDEXREADER_TEXTINDEXREADER_H

#include <cstdint>
#include <memory>
#include <vector>

#include "SearchEngine/IndexReader/CompressedReader.h"
#include "SearchEngine/IndexReader/IndexReader.h"

// Longest word of the word list in code units, and the largest record.
enum { TVK_XDIX_WORD_MAX = 123, TVK_XDIX_RECORD_MAX = 256, TVK_XDIX_WINDOW = 4096 };
// A lookup never returns more words than this.
enum { TVK_MATCH_MAX = 65536 };

typedef std::vector<uint32_t> TvkWordOffsets;

// Reader of the word-list file: records "word (UTF-16, 0-ended), occurrence
// offset (u32), occurrence length word (u32)" read through one window.
class Xdix : private AIndexReader {
 public:
  Xdix();
  ~Xdix() override;

  using AIndexReader::CloseIndex;
  using AIndexReader::GetPath;
  using AIndexReader::IsOpen;
  using AIndexReader::OpenIndex;
  using AIndexReader::PassHeader;
  using AIndexReader::SetTempFolder;
  using AIndexReader::UsePool;

  // The next record copied as stored: its size, 0 at the end of the list; a
  // null buffer skips it. A truncated record or a word of 124 code units or
  // more throws TvkIndexException. buffer holds TVK_XDIX_RECORD_MAX bytes.
  int ReadNextRec(void* buffer) override;
  // The next record: word (TVK_XDIX_WORD_MAX + 1 wide characters, ended),
  // its occurrence offset and length word into the optional outputs. The
  // record size; 11 or less means no record.
  int ReadNextWord(wchar_t* word, uint32_t* offset, uint32_t* length);
  // Seeks to start when positive, then reads until a record's word equals
  // word, limit bytes were read (no limit when 0 or less) or the list ends.
  bool ReadWord(const wchar_t* word, long start, long limit, uint32_t* offset, uint32_t* length);
  // As the framework's; both empty the window, except that a seek to an
  // offset the window holds only moves within it.
  int SeekIndex(uint32_t offset, int whence);
  void RewindIndex(bool passHeader);
  // Notes where the records start, after PassHeader, as RewindIndex(true)
  // would, without reading the header line again.
  void MarkBody();
  // n records read: 0, or -1 when one is missing.
  int SkipNRec(int n) override;
  // Up to n records back to back: how many.
  int ReadNextNRec(void* buffer, int n) override;
  // Skips n - 1 records, then reads one; n < 1 or no buffer throws.
  int ReadNthRec(void* buffer, int n) override;
  int GetIdxTypExt(char* buffer, int size) override;  // "xdix"; size 5 or throws
  // True when dir/name.xdix opens and its header line passes.
  bool TestOpen(const char* directory, const char* name);
  // Record size - 10 of the next record (the word's bytes with its end).
  int TestNextWord(wchar_t* word);
  void ReleaseResult();  // empties the window
  // Offset in the file of the record the next read delivers.
  long long NextOffset() const { return m_windowStart + m_pos; }

 private:
  // Keeps at least the largest record unread in the window when the file
  // holds it.
  void Refill();

  unsigned char m_window[TVK_XDIX_WINDOW];
  int32_t m_pos;
  int32_t m_len;
  long long m_windowStart;  // file offset of m_window[0]
  long long m_bodyStart;    // where the records start; -1 before the first rewind
};

class TvkTextIndexReaderAbstractBase : public AFlatIndexReader {
 public:
  // One prefix record: the first four code units of the group's words
  // (0-padded), the group's first .xdix offset and its size in bytes.
  struct WordHashRecord {
    wchar_t prefix[4];
    uint32_t wordOffset;
    uint32_t groupLength;
  };

  TvkTextIndexReaderAbstractBase();
  // Opens the set at once; a failure throws TvkIndexException. (Derived
  // classes call Init themselves: the occurrence reader's kind is theirs.)
  ~TvkTextIndexReaderAbstractBase() override;

  using AFlatIndexReader::Init;
  // Opens the set: 0, else a non-zero code (a missing .xbeg is no failure:
  // lookups then go through the word list).
  int Init(const char* directory, const char* name);
  void SetTempFolder(const char* folder) override;
  int GetIdxTypExt(char* buffer, int size) override;  // "xbeg"
  // The next .xbeg record as a WordHashRecord: 1, 0 without one.
  int ReadNextRec(void* record) override;
  // Orders two prefixes (4 wide characters each) by code value; null throws.
  int Compare(const void* a, const void* b) override;

  // The .xdix offsets of the words matching pattern (at most 65,536, in
  // word-list order), a new vector the caller deletes; null on abort or
  // allocation failure. A null pattern throws.
  TvkWordOffsets* GetMatchingWords(const wchar_t* pattern, TvkProgressControl* progress);
  // Loads the occurrences of the word whose record starts at offset: the
  // number of its records; 0 when unreadable, without occurrence reader or
  // for a word listed without occurrences.
  int UploadWordOccurs(uint32_t offset);
  // True when the word whose .xdix record starts at the offset is listed
  // without occurrences (a length word of 0): such a word loads nothing
  // and is no failure.
  bool WordWithoutOccurs(uint32_t offset);
  // Frees the vector, closes the word list, releases and deletes the
  // occurrence reader.
  void DropWordOccurs(TvkWordOffsets* words);
  ACompressedFlatIndexReader* GetXidx() { return m_xidx; }
  int GetWocRecLen() { return m_xidx ? m_xidx->GetRecLen() : -1; }
  bool HasPrefixIndex() const { return !m_noPrefixIndex; }

  // Numbered access to the word list. OpenDictionary prepares it (the
  // .xdxi file, or a substitute built once in the temporary folder); with a
  // pattern and first, *first gets the number of the first matching word
  // (-1 none) and the word list stands on it. The word count, -1 unknown.
  int OpenDictionary(const wchar_t* pattern, int* first);
  // Word number (or the next word for -1): word (TVK_XDIX_WORD_MAX + 1 wide
  // characters) and its .xdix offset, extra the stored occurrence size.
  bool ReadDictionary(wchar_t* word, uint32_t* extra, int number, uint32_t* offset);
  void CloseDictionary(TvkWordOffsets* words);
  int GetWordCount() const { return m_wordCount; }
  int GetCurrentWord() const { return m_current; }

  // Supplied by the kind of occurrence record.
  virtual bool GetNextOccurence(void* buffer) = 0;
  virtual int GetNextNOccurs(void* buffer, int n) = 0;
  virtual ACompressedFlatIndexReader* AllocateXidx() = 0;

 protected:
  void RewindWords();
  // Adds the offsets of the words matching the pattern by reading the word
  // list from where it stands: false on abort.
  bool ScanWords(const wchar_t* pattern, long long limitBytes, TvkWordOffsets* out,
                 TvkProgressControl* progress, bool* stop);
  bool FindExact(const wchar_t* pattern, TvkWordOffsets* out);
  bool OpenWordOffsets(const char* path, bool mustBeOurs);
  bool BuildWordOffsets(const wchar_t* pattern, int* first);

  ACompressedFlatIndexReader* m_xidx;
  Xdix m_xdix;
  bool m_noPrefixIndex;
  int32_t m_current;
  int32_t m_wordCount;
  CIOFile m_wordOffsets;
  // The real .xdxi file beside the set when there is one (kept apart from
  // the temporary-file name, which may be deleted).
  char m_dxiPath[4096];
  // Stream buffer of the prefix index (glibc takes a size only with a buffer).
  std::unique_ptr<char[]> m_prefixBuffer;
};

#endif
