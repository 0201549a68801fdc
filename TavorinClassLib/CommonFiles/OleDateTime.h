// Class library, date-time value: seconds since 1970 with a status, formatted
// in local time by strftime. Relies on Strings.h for the result text.
#ifndef TAVORINCLASSLIB_COMMONFILES_OLEDATETIME_H
#define TAVORINCLASSLIB_COMMONFILES_OLEDATETIME_H

#include <cstdint>

#include "TavorinClassLib/CommonFiles/Strings.h"

class COleDateTime {
 public:
  COleDateTime();                           // now, status 0
  COleDateTime(const COleDateTime& other);  // same time, status 0
  COleDateTime& operator=(const COleDateTime& other) = default;

  int32_t GetDateTime() const { return m_time; }
  static COleDateTime GetCurrentTime();
  // Local time through strftime into at most 63 characters; empty when the
  // result does not fit or fmt is null.
  CStringA Format(const char* fmt) const;
  int GetStatus() const { return m_status; }
  COleDateTime& SetStatus(int status) {
    m_status = status;
    return *this;
  }
  // Calendar parts are not kept: these give 0 and SetDate does nothing.
  int GetYear() const { return 0; }
  int GetMonth() const { return 0; }
  int GetDay() const { return 0; }
  void SetDate(int year, int month, int day) {}

 private:
  int32_t m_time;  // seconds since 1970-01-01
  int m_status;
};

#endif
