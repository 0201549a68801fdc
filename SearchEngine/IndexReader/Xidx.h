// Full-text index readers, occurrence records: the readers of the
// occurrence file (.xidx) by record kind, and the text index readers that
// create the matching one. Timed record (20 bytes): document u32, place u32
// (area in bits 0-7, paragraph in bits 8-31), unit u16, word position u16,
// first valid day and first day no longer valid (BCD dates). The record
// without dates is its first 12 bytes; the mini (8) and micro (4) records
// are only copied. Relies on the block reader (CompressedReader.h) and the
// text index base (TextIndexReader.h).
#ifndef SEARCHENGINE_INDEXREADER_XIDX_H
#define SEARCHENGINE_INDEXREADER_XIDX_H

#include <cstdint>

#include "SearchEngine/IndexReader/CompressedReader.h"
#include "SearchEngine/IndexReader/TextIndexReader.h"

// Occurrence reader of one record size: ReadNextRec copies the next record
// of the loaded list (the size; 0 when the list is exhausted, the buffer
// untouched); a null buffer throws TvkIndexException.
template <int RecLen>
class XidxOfSize : public ACompressedFlatIndexReader {
 public:
  XidxOfSize() : ACompressedFlatIndexReader(0) {}
  int GetRecLen() override { return RecLen; }
  int ReadNextRec(void* buffer) override;
  int GetIdxTypExt(char* buffer, int size) override;  // "xidx"; size 5 or throws
};

class Xidx : public XidxOfSize<20> {
 public:
  struct WordOccurence {
    uint32_t document;
    uint32_t place;  // area bits 0-7, paragraph bits 8-31
    uint16_t unit;
    uint16_t position;
    uint32_t validFrom;
    uint32_t validTo;
  };
};

class XidxNoTime : public XidxOfSize<12> {
 public:
  struct WordNoTimeOccurence {
    uint32_t document;
    uint32_t place;
    uint16_t unit;
    uint16_t position;
  };
};

class XidxMini : public XidxOfSize<8> {};
class XidxMicro : public XidxOfSize<4> {};

// A text index reader whose occurrence reader is of class X.
template <class X>
class TvkTextIndexReaderOf : public TvkTextIndexReaderAbstractBase {
 public:
  TvkTextIndexReaderOf() {}
  // Opens the set at once; a failure throws TvkIndexException.
  TvkTextIndexReaderOf(const char* directory, const char* name) {
    if (TvkTextIndexReaderAbstractBase::Init(directory, name) != 0) TVK_INDEX_FAIL();
  }
  ACompressedFlatIndexReader* AllocateXidx() override;
  // The next record of the loaded list: true when a whole one came.
  bool GetNextOccurence(void* buffer) override;
  // Up to n records: how many whole ones; -1 without occurrence reader.
  int GetNextNOccurs(void* buffer, int n) override;
};

class TvkTextIndexReader : public TvkTextIndexReaderOf<Xidx> {
 public:
  using TvkTextIndexReaderOf<Xidx>::TvkTextIndexReaderOf;
};
class TvkNoTimeTextIndexReader : public TvkTextIndexReaderOf<XidxNoTime> {
 public:
  using TvkTextIndexReaderOf<XidxNoTime>::TvkTextIndexReaderOf;
};
// Copy-only kinds: no search of the system creates them.
class TvkMiniTextIndexReader : public TvkTextIndexReaderOf<XidxMini> {
 public:
  using TvkTextIndexReaderOf<XidxMini>::TvkTextIndexReaderOf;
};
class TvkMicroTextIndexReader : public TvkTextIndexReaderOf<XidxMicro> {
 public:
  using TvkTextIndexReaderOf<XidxMicro>::TvkTextIndexReaderOf;
};

#endif
