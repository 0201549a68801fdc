// Download helper: one HTTP/1.0 GET for the parent program, which talks to it
// over two pipes (our standard input and output). The pipe protocol, the
// request record and the reply scan are stated here; docs/formats.md
// describes them for the parent's side. Relies on POSIX sockets and select.
#ifndef XT_WIREFETCH_WIREFETCH_H
#define XT_WIREFETCH_WIREFETCH_H

#include <cstdint>
#include <cstdio>

// The two bytes the helper sends first and expects back unchanged. The
// parent (online client) keeps its own copy of the same value.
enum { WF_HANDSHAKE0 = 0x57, WF_HANDSHAKE1 = 0x46 };

// Request record as it crosses the pipe (396 bytes, native byte order).
struct WfRequest {
  int32_t command;     // parent's command number; not interpreted here
  int32_t value;       // parent's handle; not interpreted here
  int32_t kind;        // request kind; echoed on success
  char request[128];   // HTTP request line, zero-terminated
  char params[128];    // caller's text; echoed on success
  char outfile[128];   // file receiving the raw reply
};
static_assert(sizeof(WfRequest) == 396, "request record crosses the pipe whole");

// Status bytes to the parent.
enum {
  WF_ST_DONE = 0,        // then i32 kind, outfile[128], params[128]
  WF_ST_FAILED = 1,      // then i32 result code 1-13
  WF_ST_PROGRESS = 2,    // then i32 (n << 1) | unit (0 percent, 1 kilobytes)
  WF_ST_ALIVE = 3,
  WF_ST_CONNECTING = 4,
  WF_ST_CONNECTED = 5
};

// Result codes of one attempt (0 success).
enum {
  WF_E_REQLONG = 1, WF_E_AUTHLONG = 2, WF_E_SOCKET = 3, WF_E_CONNECT = 4,
  WF_E_SENDTIMEOUT = 5, WF_E_SELECT = 6, WF_E_CLOSED = 7, WF_E_SEND = 8,
  WF_E_FOPEN = 9, WF_E_FWRITE = 10, WF_E_FREAD = 11, WF_E_FSEEK = 12,
  WF_E_RECVTIMEOUT = 13,
  WF_E_REPLYLONG = 14,   // the reply (or its declared length) passed the reply cap
  WF_E_BADHEADER = 15,   // header past its cap, or a length that is no length
                         // (or two lengths that differ)
  WF_E_TOOSLOW = 16,     // fewer bytes than the minimum within one rate window
  // A status other than 2xx (a redirect, an error) is reported as its number,
  // 100-599; such a failure and 14-16 are not attempted again. 401 and 403
  // are no failure: their page is the reply, which the reply readers take
  // for an authorisation failure.
  WF_E_PARENT = -1  // writing to the parent failed: the run ends with exit 1
};

// Field sizes of the settings held for the run (with the terminating zero).
enum { WF_USER_LEN = 200, WF_PASS_LEN = 80, WF_PROXYADDR_LEN = 160, WF_PROXYPORT_LEN = 160 };

enum { WF_ATTEMPTS = 10, WF_REQBUF = 1069, WF_MAXCRED = 36, WF_CHUNK = 32000, WF_MAXLINE = 61999 };
// The reply header may not pass this many bytes.
enum { WF_MAXHEADER = 65536 };
// Defaults of the limits a run takes from its environment (wf_limits_from_env).
constexpr long long WF_DEFAULT_MAXREPLY = 512LL << 20;  // bytes
// The unit of every socket wait, and the minimum rate: a transfer that
// delivers fewer than WF_DEFAULT_MIN_BYTES within any WF_DEFAULT_RATE_S
// seconds ends its attempt. There is no fixed total deadline.
enum { WF_DEFAULT_WAIT_MS = 5000, WF_DEFAULT_MIN_BYTES = 1024, WF_DEFAULT_RATE_S = 300 };

// --- Timed pipe input and output: one byte per read or write, each after a
// select() of at most `seconds` (0 = poll). 0 when every byte moved, 1 at the
// first byte that timed out or failed.
int wf_send_byte(int fd, unsigned char b, int seconds);
int wf_recv_byte(int fd, unsigned char* b, int seconds);
int wf_send_bytes(int fd, const void* p, int n, int seconds);
int wf_recv_bytes(int fd, void* p, int n, int seconds);

// A counted string: i32 length N including the terminating zero, then N
// bytes. Refused (1) when N is below 1 or above `size`; the text stored is
// always zero-terminated.
int wf_recv_counted(int fd, char* out, int size, int seconds);

// --- Texts of the request.
// Base64 (RFC 4648 alphabet) of "user:password" zero-padded to a multiple of
// three bytes, never with "=". -1 when the credential text exceeds 36 bytes.
int wf_auth_text(const char* user, const char* password, char* out, int outsize);
// The request header text; with a proxy the request line is rewritten into
// absolute form with `server` as the host. -1 when it would not fit 1,069.
int wf_request_text(const char* request_line, const char* auth, const char* proxyaddr,
                    const char* server, char* out, int outsize);

// --- Reply scan: state kept between the scans of one attempt.
struct WfScan {
  long long resume = -1;     // -1: scan from the start of the file
  long long declared = -1;   // declared body length, -1 none seen
  bool in_header = true;
  long long total = 0;       // bytes of every line seen
  long long remaining = -1;  // body bytes still due, -1 without a declared length
  // The end of the last unfinished line of the previous scan, so that an end
  // marker split between two chunks is still seen.
  char carry[8] = {0};
  int carry_len = 0;
  long long cap = -1;        // largest body length accepted, -1 any
  // The status line's number; 0 none read yet, -1 the first line is no
  // status line of a final reply (such a reply never completes).
  int status = 0;
  long long body_end = -1;   // where a declared body ends, once complete
};
enum {
  WF_SCAN_MORE = 0, WF_SCAN_COMPLETE = 1, WF_SCAN_READERR = -1, WF_SCAN_SEEKERR = -2,
  WF_SCAN_STATUS = -3,     // the status is not 2xx (in status)
  WF_SCAN_HEADERLONG = -4, // the header passed WF_MAXHEADER
  WF_SCAN_BADLENGTH = -5,  // a Content-Length that is not a length
  WF_SCAN_TOOLONG = -6     // the declared length passes cap
};
// Scans the reply file from the resume offset; sets *progress to the value
// of status 2. Answers one of the WF_SCAN_ values. Header lines are read
// once each: an unfinished one is read again only when it has ended. A
// complete reply with a declared length sets body_end: bytes after it are
// no part of the reply.
int wf_scan_reply(FILE* f, WfScan* s, int32_t* progress);

// --- One run.
struct WfSession {
  int in_fd = 0;
  int out_fd = 1;
  char user[WF_USER_LEN] = {0};
  char password[WF_PASS_LEN] = {0};
  char proxyaddr[WF_PROXYADDR_LEN] = {0};
  char proxyport[WF_PROXYPORT_LEN] = {0};
  WfRequest req{};
  char server[64] = {0};  // the default server: dotted IPv4 [":" port]
  // Waits; the protocol's values, shortened by the tests only.
  int socket_wait_ms = WF_DEFAULT_WAIT_MS;  // per select() on the socket
  int report_every_ms = 10000; // keep-alive while sending
  int send_waits = 21;         // time-outs on one byte before code 5
  int recv_waits = 41;         // time-outs before code 13
  // Limits of one attempt; settings of the run (wf_limits_from_env).
  long long max_reply = WF_DEFAULT_MAXREPLY;  // bytes written to the reply file
  long long min_bytes = WF_DEFAULT_MIN_BYTES;  // the minimum rate: bytes ...
  long long rate_ms = WF_DEFAULT_RATE_S * 1000LL;  // ... within this long
  // The clock (ms) of the minimum rate and of the keep-alive reports; null:
  // the steady clock. A test gives its own to hold the rate's windows to
  // what its server has sent, not to how fast a loaded machine runs it.
  long long (*clock_ms)() = nullptr;
};

// Reads the limits from $WIREFETCH_MAX_REPLY (bytes), $WIREFETCH_MIN_BYTES and
// $WIREFETCH_RATE_SECONDS (the minimum rate) and $WIREFETCH_WAIT_MS (the unit
// of the socket waits; tests shorten it); a missing or bad value keeps the
// default.
void wf_limits_from_env(WfSession* s);

// The default server: $WIREFETCH_SERVER when set, else the built-in address;
// "a.b.c.d" or "a.b.c.d:port".
const char* wf_default_server();
// Writes a status byte (20 s per byte) and its data (10 s per byte); 0 or 1.
int wf_report(WfSession* s, int status, const void* data, int n);
// Handshake and parameters; 0, or 1 when they could not be exchanged.
int wf_receive_parameters(WfSession* s);
// One attempt: 0 success, a result code, or WF_E_PARENT.
int wf_attempt(WfSession* s);
// Up to ten attempts and the final report; answers the exit status.
int wf_run_request(WfSession* s);
// Everything after start-up: handshake, parameters, attempts; exit status.
int wf_main(int in_fd, int out_fd);

#endif
