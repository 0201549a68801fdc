// Platform layer: what the user is told when a file several copies of the
// program share was saved without its lock (io_lock_beside in xl_io.h gave
// none in time, or none could be made). Relies on the message services.
#ifndef XT_ENGINE_PLATFORM_XL_LOCK_H
#define XT_ENGINE_PLATFORM_XL_LOCK_H

// Tells the user that the file at path was saved without its lock: this
// copy's changes are in it, another running copy's may have been lost.
void io_lock_missed(const char* path);

#endif
