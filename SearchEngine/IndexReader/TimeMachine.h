// Full-text index readers, validity-date filter: TvkTimeMachine decides
// whether a timed record (its last eight bytes: first valid day and first
// day no longer valid, BCD dates YYYYMMDD as little-endian 32-bit numbers)
// is in force on the searched day or within the searched period.
// Relies on TvkException (class library).
#ifndef SEARCHENGINE_INDEXREADER_TIMEMACHINE_H
#define SEARCHENGINE_INDEXREADER_TIMEMACHINE_H

#include <cstdint>

class TvkTimeMachine {
 public:
  TvkTimeMachine();  // length, from and to 0 (no filter)
  // Store the record length, then SetRange (which may throw).
  TvkTimeMachine(int recordLength, uint32_t from, uint32_t to);
  virtual ~TvkTimeMachine() = default;
  void Init(int recordLength, uint32_t from, uint32_t to);

  // to == 0 asks about the single day from; to < from throws TvkException
  // "EXCEPTION in timemachine : Invalid time interval!!!" and keeps the range.
  void SetRange(uint32_t from, uint32_t to);
  // Index of the first of count records (recordLength bytes each) in
  // force, -1 when none is (or count < 0); 0 at once without a filter.
  // Throws TvkException for a null buffer, count 0 or a length below 8.
  int GetNext(const void* records, int count) const;
  // True when the record is in force; throws TvkException without a
  // record, without a filter or with a length below 8.
  bool Check(const void* record) const;
  // Reads "from" or "from-to" (hexadecimal scans of the BCD digits): 0,
  // -1 when a date cannot be read. Throws TvkException for a missing text
  // or one of 7 characters or fewer, and for a reversed period.
  int AnalyzeTimer(const wchar_t* text);

  uint32_t GetFrom() const { return m_from; }
  uint32_t GetTo() const { return m_to; }
  int GetTimeRecLen() const { return m_recLen; }

 private:
  bool InForce(const unsigned char* record) const;

  int m_recLen;
  uint32_t m_from;
  uint32_t m_to;
};

#endif
