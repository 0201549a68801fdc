// Online update: the byte side of the online client, apart from its status
// box so that it needs no display: the timed pipe transfer, the helper's
// status records as the client reads them, the helper settings file
// ".wirefetch.ini" and the texts of the helper's result codes. The record
// layout is the helper's pipe protocol (docs/formats.md).
#ifndef XT_ONLINE_ONLINE_PIPE_H
#define XT_ONLINE_ONLINE_PIPE_H

#include <cstdint>

#include "common/messages.h"

// Timed pipe transfer, one byte per read or write after a select() of at
// most `seconds` (0 = poll): 0 when every byte moved, 1 otherwise.
int recv_byte(int fd, unsigned char* b, int seconds);
int send_byte(int fd, unsigned char b, int seconds);
int recv_string(int fd, void* p, int n, int seconds);
int send_string(int fd, const void* p, int n, int seconds);

// Text shown for a helper result code inside "Hiba jellege: %s".
const char* online_errortext(int code);

// The helper settings file: the user name and the proxy (never the
// password), one "Name=value" line each, every field terminated.
struct OnlineSettings {
  char user[200];
  char proxyaddr[160];
  char proxyport[160];
};
// Reads the file at `path`; what is missing (or the whole file) stays "".
void online_read_settings(const char* path, OnlineSettings* out);

// One status record of the helper.
enum OnlineStatusKind {
  ONLINE_STATUS_SILENT,      // no status byte within the wait
  ONLINE_STATUS_DONE,        // 0: the reply is there; value the request kind, block its names
  ONLINE_STATUS_FAILED,      // 1: value the helper's result code
  ONLINE_STATUS_PROGRESS,    // 2: text the count done
  ONLINE_STATUS_ALIVE,       // 3
  ONLINE_STATUS_CONNECTING,  // 4: text
  ONLINE_STATUS_STARTED,     // 5: text
  ONLINE_STATUS_OTHER,       // any other byte, passed over
  ONLINE_STATUS_BROKEN,      // a record cut short
  ONLINE_STATUS_GONE,        // the helper's end of the pipe is closed (it has ended)
};
struct OnlineStatus {
  int kind;
  int32_t value;
  char block[ONLINE_BLOCK_LEN];  // the reply name and the parameters, both terminated
  char text[64];                 // the status box's text, "" when the record has none
};
// Reads one record from `fd`, waiting at most `seconds` for its first byte
// (the rest of a record gets 10 s a byte); returns st->kind.
int online_read_status(int fd, int seconds, OnlineStatus* st);

#endif
