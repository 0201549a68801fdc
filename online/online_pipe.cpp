// Online update: the byte side of the online client; see online_pipe.h.
#include "online/online_pipe.h"

#include <sys/select.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Timed select on one descriptor; 1 ready.
int wait_ready(int fd, bool for_write, int seconds) {
  // Linux select() overwrites both the descriptor set and the timeout, so each try rebuilds them.
  // A signal therefore starts the full wait again. A select error other than EINTR gives the same
  // result as a timeout.
  for (;;) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd, &set);
    timeval tv{seconds, 0};
    int r = select(fd + 1, for_write ? nullptr : &set, for_write ? &set : nullptr, nullptr, &tv);
    if (r < 0 && errno == EINTR) continue;
    return r > 0;
  }
}

// The value after a "Name=" up to the line's end, cut to the field.
void read_value(const char* p, char* out, size_t size) {
  // Stops at CR or LF, so both line-ending styles work, or at the terminator when the line has
  // neither. A 160-byte field keeps at most 159 characters plus the terminator.
  size_t n = strcspn(p, "\r\n");
  if (n > size - 1) n = size - 1;
  memcpy(out, p, n);
  out[n] = 0;
}

// The first byte of a status record: 0 read, 1 none within the wait, -1 the
// pipe has ended (end of file is no silence: the helper has gone).
int first_byte(int fd, unsigned char* b, int seconds) {
  if (!wait_ready(fd, false, seconds)) return 1;
  ssize_t n;
  do n = read(fd, b, 1); while (n < 0 && errno == EINTR);
  // A closed pipe also makes select() report ready, and read() then returns 0. That is how an
  // ended helper (-1) is told from a silent one (1).
  return n == 1 ? 0 : -1;
}

}  // namespace

// Unlike first_byte, timeout, end of file and read error all give 1: inside a record each of them
// means it is incomplete.
int recv_byte(int fd, unsigned char* b, int seconds) {
  if (!wait_ready(fd, false, seconds)) return 1;
  ssize_t n;
  do n = read(fd, b, 1); while (n < 0 && errno == EINTR);
  return n == 1 ? 0 : 1;
}

int send_byte(int fd, unsigned char b, int seconds) {
  if (!wait_ready(fd, true, seconds)) return 1;
  ssize_t n;
  do n = write(fd, &b, 1); while (n < 0 && errno == EINTR);
  return n == 1 ? 0 : 1;
}

// The wait applies to each byte, not to the whole: 4 bytes at 10 s may take nearly 40 s. On
// failure the bytes already received stay in the buffer.
int recv_string(int fd, void* p, int n, int seconds) {
  unsigned char* c = static_cast<unsigned char*>(p);
  for (int i = 0; i < n; i++)
    if (recv_byte(fd, c + i, seconds)) return 1;
  return 0;
}

// On failure the earlier bytes have already gone out, so the reader may hold part of a record.
int send_string(int fd, const void* p, int n, int seconds) {
  const unsigned char* c = static_cast<const unsigned char*>(p);
  for (int i = 0; i < n; i++)
    if (send_byte(fd, c[i], seconds)) return 1;
  return 0;
}

const char* online_errortext(int code) {
  static const char* const texts[] = {
      "nem definiált", "hosszu felhasználói név vagy jelszó", "'socket'",
      "nem tud összekapcsolódni a kiszolgálóval", "időkifutás küldéskor", "'select'",
      "megszakadt kapcsolat", "küldési hiba", "file nyitás", "file írás", "file olvasás",
      "file pozicionálás", "időkifutás fogadáskor", "túl hosszú válasz", "hibás válaszfejléc",
      "a kiszolgáló túl lassan küld"};
  // Codes count from 1: code 1 is texts[0], code 16 is texts[15].
  if (code >= 1 && code <= 16) return texts[code - 1];
  if (code >= 100 && code <= 599) {
    // The helper reports a status other than 2xx (a redirect, an error) as
    // its number.
    static char status[64];
    // The buffer is static, so the next HTTP code overwrites the text returned here.
    snprintf(status, sizeof status, "a kiszolgáló válasza: HTTP %d", code);
    return status;
  }
  return "nem definiált 2";
}

void online_read_settings(const char* path, OnlineSettings* out) {
  // Cleared before the open, so a missing file leaves three empty strings.
  out->user[0] = out->proxyaddr[0] = out->proxyport[0] = 0;
  FILE* f = fopen(path, "r");
  if (!f) return;
  char line[180];
  while (fgets(line, sizeof line, f)) {
    const char* p;
    // The number added to p is the length of the matched name including "=". A repeated name
    // overwrites the earlier value.
    if ((p = strstr(line, "User=")))
      read_value(p + 5, out->user, sizeof out->user);
    else if ((p = strstr(line, "ProxyAddress=")))
      read_value(p + 13, out->proxyaddr, sizeof out->proxyaddr);
    else if ((p = strstr(line, "ProxyPort=")))
      read_value(p + 10, out->proxyport, sizeof out->proxyport);
  }
  fclose(f);
}

int online_read_status(int fd, int seconds, OnlineStatus* st) {
  // Reset first, so records without a payload return value 0 and empty texts.
  st->value = 0;
  st->block[0] = st->text[0] = 0;
  unsigned char b;
  int r = first_byte(fd, &b, seconds);
  if (r > 0) return st->kind = ONLINE_STATUS_SILENT;
  if (r < 0) return st->kind = ONLINE_STATUS_GONE;
  switch (b) {
    case 0:
      if (recv_string(fd, &st->value, 4, 10) || recv_string(fd, st->block, sizeof st->block, 10))
        return st->kind = ONLINE_STATUS_BROKEN;
      // The helper bounds each text by its field; keep both terminated.
      st->block[ONLINE_REPLYNAME_LEN - 1] = 0;
      // The block holds two texts back to back, the second starting at ONLINE_REPLYNAME_LEN, so
      // each needs its own terminator.
      st->block[ONLINE_BLOCK_LEN - 1] = 0;
      return st->kind = ONLINE_STATUS_DONE;
    case 1:
      if (recv_string(fd, &st->value, 4, 10)) return st->kind = ONLINE_STATUS_BROKEN;
      return st->kind = ONLINE_STATUS_FAILED;
    case 2:
      if (recv_string(fd, &st->value, 4, 10)) return st->kind = ONLINE_STATUS_BROKEN;
      // The low bit selects the unit and the rest is the count: 201 shows 100 KBytes, 100 shows 50
      // %.
      if (st->value & 1)
        snprintf(st->text, sizeof st->text, "Letöltve: %d KBytes", st->value >> 1);
      else
        snprintf(st->text, sizeof st->text, "Letöltve: %d %%", st->value >> 1);
      return st->kind = ONLINE_STATUS_PROGRESS;
    case 3: return st->kind = ONLINE_STATUS_ALIVE;
    case 4:
      snprintf(st->text, sizeof st->text, "%s", "Összekapcsolódás a kiszolgálóval...");
      return st->kind = ONLINE_STATUS_CONNECTING;
    case 5:
      snprintf(st->text, sizeof st->text, "%s", "Letöltve: 0 %");
      return st->kind = ONLINE_STATUS_STARTED;
    // Only this one byte is consumed; the next call takes the following byte as the start of a
    // record.
    default: return st->kind = ONLINE_STATUS_OTHER;
  }
}
