// Full-text index readers, progress and abort object. Lock order: progress
// before abort is the only nesting. Relies on CCriticalSection.
#include "SearchEngine/IndexReader/ProgressControl.h"

#include <cstring>

TvkProgressControl::TvkProgressControl() : m_progress(0), m_abort(0) {
  m_msg[0] = 0;
  Reset();
}

// Both locks stay held until the end, so no other method can read or write either value between
// the two stores.
void TvkProgressControl::Reset() {
  CSingleLock progress(&m_progressLock, 1);
  CSingleLock abort(&m_abortLock, 1);
  m_progress = 0;
  m_abort = 0;
}

uint8_t TvkProgressControl::GetProgress() {
  CSingleLock lock(&m_progressLock, 1);
  return m_progress;
}

int TvkProgressControl::SetProgress(unsigned value) {
  if (value <= 100) {
    CSingleLock lock(&m_progressLock, 1);
    m_progress = static_cast<uint8_t>(value);
  }
  // The flag is read for every value, stored or not. The progress lock was released with the block
  // above, so the two locks are not nested here.
  CSingleLock lock(&m_abortLock, 1);
  return m_abort;
}

int TvkProgressControl::AbortProgress() {
  {
    CSingleLock lock(&m_progressLock, 1);
    // A search that has reached 100 has nothing left to stop, so the flag stays clear.
    if (m_progress >= 100) return 0;
  }
  CSingleLock lock(&m_abortLock, 1);
  m_abort = 1;
  return 1;
}

void TvkProgressControl::GetMsg(char* buffer) {
  if (!buffer) return;
  CSingleLock lock(&m_msgLock, 1);
  memcpy(buffer, m_msg, sizeof m_msg);
  buffer[255] = 0;
}

void TvkProgressControl::SetMsg(const char* text) {
  CSingleLock lock(&m_msgLock, 1);
  size_t n = text ? strnlen(text, 255) : 0;
  if (n) memcpy(m_msg, text, n);
  m_msg[n] = 0;
}
