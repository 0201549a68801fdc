// Online update: the online client, the main program's side of every
// download. It starts the helper program wirefetch beside the program with
// two pipes, hands it the credentials, the proxy settings and one request
// record, and follows its status bytes (polled from the toolkit's main loop,
// or blocking for synchronous requests). The pipe protocol is the helper's
// (docs/formats.md, "Pipe protocol of the download helper"). Credentials are
// kept in memory only; the helper settings file holds the user name and the
// proxy, never the password.
#ifndef XT_ONLINE_ONLINE_CLIENT_H
#define XT_ONLINE_ONLINE_CLIENT_H

#include <cstdint>

#include "online/online_pipe.h"  // the pipe transfer and the helper's result texts

// One request handed to the helper; crosses the pipe whole (396 bytes).
struct OnlineStruct {
  int32_t command;     // 5 asynchronous, 14 synchronous, 2 password change; plain commands 1-13
  int32_t value;       // caller's handle
  int32_t kind;        // 10 .. 80, 300 for synchronous requests; echoed with 1055
  char request[128];   // HTTP request line (command 7: the user name)
  char params[128];    // echo text (command 7: the password)
  char outfile[128];   // reply file
};
static_assert(sizeof(OnlineStruct) == 396, "the helper reads the record whole");

// The two bytes the helper sends first and the client echoes.
enum { ONLINE_HANDSHAKE0 = 0x57, ONLINE_HANDSHAKE1 = 0x46 };

// Client state: between Online_Init and Online_Close requests are accepted.
// Online_Init takes the directory of the helper settings file ".wirefetch.ini"
// (backslashes to slashes; its case is kept). All three answer 0 (IsInit: the flag).
int Online_Init(int window, char* directory);
int Online_IsInit();
int Online_Close();

// The one entry for requests and commands: 0 on success, -1 on any failure
// (not initialised, unknown command, cancelled login, the helper could not
// be started or did not answer; synchronous: the transfer failed).
int Online_Command(OnlineStruct request);

// The login dialog's procedure (command 101 takes the four fields and ends
// with 0, 100 ends with 1).
long fgv_online_login(unsigned msg, unsigned wParam, unsigned long lParam);

// For the tests: the helper's path (program directory + "wirefetch") may be
// replaced; the credentials known state; the poll interval in ms (500) and
// the silence limit in polls (600) of asynchronous transfers.
void online_set_helper_path(const char* path);
int online_passwd_ok();
void online_set_poll(int interval_ms, int silence_polls);
// Number of transfers still running (asynchronous, not yet ended).
int online_running_transfers();
// Last text shown in the status box of the running (or last) transfer.
const char* online_status_text();

#endif
