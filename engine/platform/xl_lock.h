// Platform layer: the polled wait for an flock that every lock of the
// program shares, and what the user is told when a file several copies of
// the program share was saved without its lock (io_lock_beside in xl_io.h
// gave none in time, or none could be made). Relies on the message services.
#ifndef XT_ENGINE_PLATFORM_XL_LOCK_H
#define XT_ENGINE_PLATFORM_XL_LOCK_H

// Tells the user that the file at path was saved without its lock: this
// copy's changes are in it, another running copy's may have been lost.
void io_lock_missed(const char* path);

// An exclusive flock on fd, waited for at most wait_ms. Polled rather than
// blocking: a copy that hangs while holding it must not hang this one too.
// true when taken; fd stays open either way.
bool io_flock_polled(int fd, int wait_ms);

#endif
