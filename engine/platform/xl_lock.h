// Platform layer: the polled wait for an flock that every lock of the
// program shares, and what the user is told when a file several copies of
// the program share was saved without its lock (io_lock_beside in xl_io.h
// gave none in time, or none could be made). Relies on the message services.
#ifndef XT_ENGINE_PLATFORM_XL_LOCK_H
#define XT_ENGINE_PLATFORM_XL_LOCK_H

// How long every lock of files shared with other running copies is waited
// for before a save goes on without it or a reading goes on regardless.
enum { IO_LOCK_WAIT_MS = 10000 };

// Tells the user that the file at path was saved without its lock: this
// copy's changes are in it, another running copy's may have been lost.
void io_lock_missed(const char* path);

// An exclusive (or, with shared, a shared) flock on fd, waited for at most
// wait_ms. Polled rather than blocking: a copy that hangs while holding it
// must not hang this one too. While it waits the status line says so.
// true when taken; fd stays open either way.
bool io_flock_polled(int fd, int wait_ms, bool shared = false);

#endif
