// Full-text index readers, progress and abort: TvkProgressControl travels
// with a search, which reports its percentage and learns in the same call
// whether it has to stop. Its three locks are the only locks of the system.
// Relies on CCriticalSection (class library).
#ifndef SEARCHENGINE_INDEXREADER_PROGRESSCONTROL_H
#define SEARCHENGINE_INDEXREADER_PROGRESSCONTROL_H

#include <cstdint>

#include "TavorinClassLib/CommonFiles/CriticalSection.h"

class TvkProgressControl {
 public:
  TvkProgressControl();  // progress 0, no abort, empty message
  ~TvkProgressControl() = default;
  TvkProgressControl(const TvkProgressControl&) = delete;
  TvkProgressControl& operator=(const TvkProgressControl&) = delete;

  void Reset();  // progress 0, abort flag cleared
  uint8_t GetProgress();
  // Stores a value of 100 or less as the progress (255 only polls);
  // returns the abort flag.
  int SetProgress(unsigned value);
  // 1 when the abort flag was set; 0 (nothing done) once progress is 100.
  int AbortProgress();
  // buffer holds 256 characters; the message (at most 255) is copied and
  // ended. SetMsg keeps at most 255 characters; null empties it.
  void GetMsg(char* buffer);
  void SetMsg(const char* text);

 private:
  CCriticalSection m_progressLock;
  CCriticalSection m_abortLock;
  CCriticalSection m_msgLock;
  uint8_t m_progress;
  int m_abort;
  char m_msg[256];
};

#endif
