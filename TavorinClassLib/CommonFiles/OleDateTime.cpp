// Class library, date-time value: the clock and strftime of the C library.
#include "TavorinClassLib/CommonFiles/OleDateTime.h"

#include <ctime>

COleDateTime::COleDateTime() : m_time(static_cast<int32_t>(std::time(nullptr))), m_status(0) {}

// Copying drops the status, while the defaulted assignment carries it over, so the two can differ
// in GetStatus.
COleDateTime::COleDateTime(const COleDateTime& other) : m_time(other.m_time), m_status(0) {}

COleDateTime COleDateTime::GetCurrentTime() { return COleDateTime(); }

CStringA COleDateTime::Format(const char* fmt) const {
  if (!fmt || !*fmt) return CStringA();
  std::time_t t = m_time;
  std::tm parts{};
  if (!localtime_r(&t, &parts)) return CStringA();
  char text[64];
  size_t n = std::strftime(text, sizeof text, fmt, &parts);
  // A result of 0 leaves the contents of text unspecified, so they must not be read.
  if (n == 0) return CStringA();
  return CStringA(std::string(text, n));
}
