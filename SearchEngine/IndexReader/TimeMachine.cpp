// Full-text index readers, validity-date filter. A record is in force when
// its first valid day is not after the end of the searched period (or the
// searched day) and its first invalid day is after the searched start.
// Relies on TvkException.
#include "SearchEngine/IndexReader/TimeMachine.h"

#include <cwchar>

#include "TavorinClassLib/CommonFiles/TvkException.h"
#include "engine/platform/xl_bytes.h"

namespace {

// The standard hexadecimal scan (blanks, sign and "0x" allowed); false
// when no digit is read.
bool scan_hex(const wchar_t* text, uint32_t* value) {
  wchar_t* end = nullptr;
  unsigned long long v = wcstoull(text, &end, 16);
  if (end == text) return false;
  *value = static_cast<uint32_t>(v);
  return true;
}

}  // namespace

TvkTimeMachine::TvkTimeMachine() : m_recLen(0), m_from(0), m_to(0) {}

TvkTimeMachine::TvkTimeMachine(int recordLength, uint32_t from, uint32_t to)
    : TvkTimeMachine() {
  Init(recordLength, from, to);
}

void TvkTimeMachine::Init(int recordLength, uint32_t from, uint32_t to) {
  m_recLen = recordLength;
  SetRange(from, to);
}

void TvkTimeMachine::SetRange(uint32_t from, uint32_t to) {
  if (to != 0 && to < from) throw TvkException("EXCEPTION in timemachine : Invalid time interval!!!");
  m_from = from;
  m_to = to;
}

bool TvkTimeMachine::InForce(const unsigned char* record) const {
  uint32_t f = xl_le32(record + m_recLen - 8);
  uint32_t t = xl_le32(record + m_recLen - 4);
  return f <= (m_to != 0 ? m_to : m_from) && m_from < t;
}

int TvkTimeMachine::GetNext(const void* records, int count) const {
  if (!records || count == 0 || m_recLen <= 7)
    throw TvkException("EXCEPTION in timemachine : Invalid source buffer!!!");
  if (m_from == 0 && m_to == 0) return 0;
  const unsigned char* p = static_cast<const unsigned char*>(records);
  for (int i = 0; i < count; i++, p += m_recLen)
    if (InForce(p)) return i;
  return -1;
}

bool TvkTimeMachine::Check(const void* record) const {
  if (!record || (m_from == 0 && m_to == 0) || m_recLen <= 7)
    throw TvkException("EXCEPTION in timemachine : Invalid interval or source buffer!!!");
  return InForce(static_cast<const unsigned char*>(record));
}

int TvkTimeMachine::AnalyzeTimer(const wchar_t* text) {
  if (!text || wcslen(text) <= 7)
    throw TvkException("EXCEPTION in timemachine : invalid timemachine init!");
  uint32_t from = 0, to = 0;
  if (!scan_hex(text, &from)) return -1;
  const wchar_t* dash = wcschr(text, L'-');
  if (dash && !scan_hex(dash + 1, &to)) return -1;
  SetRange(from, to);
  return 0;
}
