// Class library, locks: CCriticalSection is one plain (not recursive) mutex;
// CSingleLock holds it for a scope and releases it on every way out.
// Relies on POSIX threads.
#ifndef TAVORINCLASSLIB_COMMONFILES_CRITICALSECTION_H
#define TAVORINCLASSLIB_COMMONFILES_CRITICALSECTION_H

#include <pthread.h>

class CCriticalSection {
 public:
  CCriticalSection();
  ~CCriticalSection();
  CCriticalSection(const CCriticalSection&) = delete;
  CCriticalSection& operator=(const CCriticalSection&) = delete;
  // The pthread result: 0 on success. Locking twice from one thread blocks.
  int Lock();
  int Unlock();

 private:
  pthread_mutex_t m_mutex;
};

class CSingleLock {
 public:
  CSingleLock() = default;  // bound to nothing
  CSingleLock(CCriticalSection* section, int lockNow);
  ~CSingleLock();  // unlocks when held
  CSingleLock(const CSingleLock&) = delete;
  CSingleLock& operator=(const CSingleLock&) = delete;
  // 0 on success. Without a section, and for Unlock while not held, nothing
  // is done and the result is EINVAL or EPERM.
  int Lock();
  int Unlock();
  int IsLocked() const { return m_held; }

 private:
  int m_held = 0;
  CCriticalSection* m_section = nullptr;
};

#endif
