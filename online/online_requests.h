// Online update: the requests to the online service. Every request is one
// HTTP GET whose line names a command, the medium version of the database,
// the database number and one parameter; the builders fill an OnlineStruct
// with that line, an echo text "NN,parameter" and a fresh reply file in the
// engine's temporary directory and hand it to the online client. Each answers
// Online_Command's result: 0 started (synchronous: completed), -1 otherwise.
#ifndef XT_ONLINE_ONLINE_REQUESTS_H
#define XT_ONLINE_ONLINE_REQUESTS_H

#include "online/online_client.h"

// Request kinds echoed with message 1055.
enum {
  ONLINE_KIND_CIMMUT = 10, ONLINE_KIND_CIMVER = 20, ONLINE_KIND_JOGSZAB = 30,
  ONLINE_KIND_DATVER = 40, ONLINE_KIND_SZAMLA = 50, ONLINE_KIND_PSWCHG = 60,
  ONLINE_KIND_SEARCH = 70, ONLINE_KIND_BMP = 80, ONLINE_KIND_SYNC = 300
};

// Builds the request line "GET <path>?COMMAND=..&CD=..&DB=..&PARAMS=..&PRG=UNIX
// [&DVD=YES] HTTP/1.0" into out (128 bytes), each value percent-encoded
// where it would change the query or the line, or is no URI character
// (blanks, controls, & # + = ? " < > \ ^ ` { | }). 0; -1 (out empty) when the
// line would not fit 127 characters: it is never cut (the builders then say
// what to shorten). The password-change request is the one exception: its
// PARAMS, the two characters "%s", goes as it stands.
int online_request_line(char* out, const char* path, const char* command, const char* medium,
                        const char* dbase, const char* param);

// Asynchronous requests on a list's database.
int xl_get_online_cimver(int list, int handle);
int xl_get_online_cimmut(int list, int handle);
int xl_get_online_jogszab(int list, char* textname, int handle);
int xl_get_online_bmp(int list, int handle, char* picture);
int xl_get_online_search(int list, int handle, char* words);
// Whether the search request for `words` (blanks already "%20") on the
// database of `list` fits its line: the one judge of the search dialog and
// of the request itself, so that words the dialog takes are never refused
// later.
bool online_search_fits(int list, const char* words);
// 0 when it fits; else -1 after a box that asks for shorter words (checked
// before a search chain starts).
int xl_check_online_search(int list, const char* words);
// That box: the search words do not fit the request, shorter or fewer are
// asked for. The search dialog shows it too.
void online_search_too_long();
// Synchronous: fetches a file; its reply file path is copied to outpath (128).
int xl_get_online_tvalkotas(int list, char* filename, int handle, char* outpath);
// Account requests (synchronous); the reply file path goes to replyfile (128).
int xl_get_online_szamla(int handle, char* replyfile);
int xl_sendoke_online_szamla(int handle);
int xl_get_online_szamlaegyenleg(int handle, char* replyfile);

// Requests no command of the program makes (kept with the others for the
// service's other clients): the title index and a text on the nph-szamla
// path, synchronous (kinds 10 and 30; the reply file path goes to outpath,
// 128), a text's version "VERDAT" (kind 40, asynchronous) and the password
// change "PSWCHG" (kind 60, command 2, an account request whose parameter is
// "%s").
int xl_get_online_cimmut_szamla(int list, int handle, char* outpath);
int xl_get_online_jogszab_szamla(int list, char* textname, int handle, char* outpath);
int xl_get_online_datver(int list, char* textname, int handle);
int xl_get_online_pswchg(int handle);

// A whole request written to a file for a client of its own: the request
// line (path "/ostrel/nph-ostrel", or "/ostrel/nph-szamla" when szamla is 1;
// the database number as a plain decimal), "Authorization: Basic " with the
// credentials encoded as the download helper encodes them,
// "Content-length: 0", an empty line and "---", lines ended by a line feed.
// The file holds the credentials: it is made new, owner read and write only,
// and an existing file or link is never written through. 0; -1 (nothing
// left behind) when the line or the credentials do not fit or the file
// cannot be written.
int xl_online_requestfile(const char* path, int szamla, const char* command, const char* medium,
                          int dbno, const char* param, const char* user, const char* password);

// Plain commands to the client.
int xl_set_modem(int handle);
int xl_hangup(int handle);
int xl_online_nopassword(int handle, char* user, char* password);
int xl_online_retrycount(int handle);

#endif
