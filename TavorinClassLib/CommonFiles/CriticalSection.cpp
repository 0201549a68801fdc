// Class library, locks over a POSIX mutex with default attributes.
#include "TavorinClassLib/CommonFiles/CriticalSection.h"

#include <cerrno>

CCriticalSection::CCriticalSection() { pthread_mutex_init(&m_mutex, nullptr); }
CCriticalSection::~CCriticalSection() { pthread_mutex_destroy(&m_mutex); }
int CCriticalSection::Lock() { return pthread_mutex_lock(&m_mutex); }
int CCriticalSection::Unlock() { return pthread_mutex_unlock(&m_mutex); }

CSingleLock::CSingleLock(CCriticalSection* section, int lockNow) : m_section(section) {
  if (lockNow) Lock();
}

CSingleLock::~CSingleLock() {
  if (m_held == 1) Unlock();
}

int CSingleLock::Lock() {
  if (!m_section) return EINVAL;
  int r = m_section->Lock();
  if (r == 0) m_held = 1;
  return r;
}

// Unlocking a default mutex this object does not hold is undefined, so it is refused.
int CSingleLock::Unlock() {
  if (!m_section) return EINVAL;
  if (!m_held) return EPERM;
  int r = m_section->Unlock();
  if (r == 0) m_held = 0;
  return r;
}
