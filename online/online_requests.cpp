// Online update: the request builders (online_requests.h). Every request
// line is formed by online_request_line; the reply file is a fresh unique
// file in the engine's temporary directory. Relies on the engine catalogue
// (database number, medium version, temporary directory), the function
// registry's DVD flag and the online client.
#include "online/online_requests.h"
#include "online/online_app.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/funcreg.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_catalog.h"
#include "engine/xl_fnames.h"
#include "toolkit/stubs.h"

namespace {

const char* kOstrel = "/ostrel/nph-ostrel";
const char* kSzamla = "/ostrel/nph-szamla";

void put(char* dst, size_t size, const char* src) { snprintf(dst, size, "%s", src); }

// A fresh reply file whose path fits the record (127 bytes; a cut path would
// name another file). In the engine's temporary directory; when that path is
// too long (a deep installation), in the system's temporary directory,
// created exclusively there. False, after a message, when neither works.
bool new_reply_file(char* outfile) {
  char path[IO_NAMELEN + 512];
  if (fgvcreatetmpname(path, xl_dbase_tmpdir()) == 0) {
    if (strlen(path) <= 127) {
      put(outfile, 128, path);
      return true;
    }
    io_remove(path);
  }
  const char* sys = getenv("TMPDIR");
  if (!sys || !sys[0] || sys[0] != '/') sys = "/tmp";
  std::string name = std::string(sys) + (sys[strlen(sys) - 1] == '/' ? "" : "/") + "xtXXXXXX.$$$";
  if (name.size() <= 127) {
    std::vector<char> tmpl(name.begin(), name.end());
    tmpl.push_back(0);
    int fd = mkstemps(tmpl.data(), 4);
    if (fd >= 0) {
      close(fd);
      put(outfile, 128, tmpl.data());
      return true;
    }
  }
  online_message("Figyelem!",
                 "Az online letöltés ideiglenes fájlja nem hozható létre (az ideiglenes könyvtár "
                 "útvonala túl hosszú, vagy nem írható).");
  return false;
}

// A parameter as a query value: the characters that would end it, start
// another one or end the request line are percent-encoded. A "%" that
// already begins an escape stays (the search dialog sends its blanks as
// "%20"); letters beyond ASCII go as they are, as the service reads them.
std::string query_value(const char* text) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; p++) {
    unsigned char c = *p;
    bool escape_start = c == '%' && isxdigit(p[1]) && isxdigit(p[2]);
    if (c <= ' ' || c == 0x7F || strchr("&#+=?\"<>\\^`{|}", c) || (c == '%' && !escape_start)) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += (char)c;
    }
  }
  return out;
}

// A request whose line would not fit is not sent; the user learns what to
// shorten.
void too_long(int kind, const char* param) {
  if (kind == ONLINE_KIND_SEARCH) {
    online_search_too_long();
    return;
  }
  char text[512];
  snprintf(text, sizeof text, "Az online kérés túl hosszú, nem küldhető el. Rövidítse a nevet: %s",
           param ? param : "");
  online_message("Figyelem!", text);
}

// The request line of online_request_line; with param_as_is the PARAMS
// value goes as it stands, not encoded.
int request_line(char* out, const char* path, const char* command, const char* medium,
                 const char* dbase, const char* param, bool param_as_is);

OnlineStruct blank(int command, int handle) {
  OnlineStruct r;
  memset(&r, 0, sizeof r);
  r.command = command;
  r.value = handle;
  return r;
}

// The request line on the database of `list` (its number as "NN", its
// medium version of five characters): online_request_line's result.
int dbase_line(char* out, int list, const char* path, const char* command, const char* param,
               char* db, size_t dbsize) {
  snprintf(db, dbsize, "%02d", xl_dbase_no(list));
  const char* medium = xl_dbase_onlinedate(list);
  char version[6];
  put(version, sizeof version, medium ? medium : "");
  return online_request_line(out, path, command, version, db, param);
}

// A request on the database of `list`: echo text "NN,param". A synchronous
// one is sent with kind 300 unless sync_kind names another.
int dbase_request(int list, int handle, int kind, bool sync, const char* path,
                  const char* command, const char* param, char* outpath, int sync_kind = 0) {
  OnlineStruct r = blank(sync ? 14 : 5, handle);
  r.kind = sync ? (sync_kind ? sync_kind : ONLINE_KIND_SYNC) : kind;
  char db[16];
  if (dbase_line(r.request, list, path, command, param, db, sizeof db) != 0) {
    too_long(kind, param);
    return -1;
  }
  snprintf(r.params, sizeof r.params, "%s,%s", db, param);
  if (!new_reply_file(r.outfile)) return -1;
  if (outpath) put(outpath, 128, r.outfile);
  return Online_Command(r);
}

int account_request(int handle, const char* path, const char* param, char* replyfile,
                    int command = 14, int kind = ONLINE_KIND_SYNC) {
  OnlineStruct r = blank(command, handle);
  r.kind = kind;
  const char* what = kind == ONLINE_KIND_PSWCHG ? "PSWCHG" : "GETBIL";
  // The password-change service reads its PARAMS as the two characters
  // "%s" as they stand: the one value not encoded.
  if (request_line(r.request, path, what, "XXXX", "", param, kind == ONLINE_KIND_PSWCHG) != 0) {
    too_long(ONLINE_KIND_SZAMLA, param);
    return -1;
  }
  if (!new_reply_file(r.outfile)) return -1;
  if (replyfile) put(replyfile, 128, r.outfile);
  return Online_Command(r);
}

}  // namespace

int online_request_line(char* out, const char* path, const char* command, const char* medium,
                        const char* dbase, const char* param) {
  return request_line(out, path, command, medium, dbase, param, false);
}

namespace {

int request_line(char* out, const char* path, const char* command, const char* medium,
                 const char* dbase, const char* param, bool param_as_is) {
  std::string line = std::string("GET ") + path + "?COMMAND=" + query_value(command) +
                     "&CD=" + query_value(medium) + "&DB=" + query_value(dbase) +
                     "&PARAMS=" + (param_as_is ? std::string(param ? param : "") : query_value(param)) +
                     "&PRG=" + query_value(EngineGetPlatform());
  if (FuncReg.dvd) line += "&DVD=YES";
  line += " HTTP/1.0";
  // Never cut: a cut line asks for something else, or loses its protocol.
  if (line.size() > 127) {
    out[0] = 0;
    return -1;
  }
  put(out, 128, line.c_str());
  return 0;
}

}  // namespace

int xl_get_online_cimver(int list, int handle) {
  char p[32];
  xl_dbase_numbername(xl_dbase_no(list), "cimmut.mn1", p);
  return dbase_request(list, handle, ONLINE_KIND_CIMVER, false, kOstrel, "VERCIM", p, nullptr);
}

int xl_get_online_cimmut(int list, int handle) {
  char p[32];
  xl_dbase_numbername(xl_dbase_no(list), "cimmut.mn1", p);
  return dbase_request(list, handle, ONLINE_KIND_CIMMUT, false, kOstrel, "GETCIM", p, nullptr);
}

int xl_get_online_jogszab(int list, char* textname, int handle) {
  return dbase_request(list, handle, ONLINE_KIND_JOGSZAB, false, kOstrel, "GETDAT", textname, nullptr);
}

int xl_get_online_bmp(int list, int handle, char* picture) {
  return dbase_request(list, handle, ONLINE_KIND_BMP, false, kOstrel, "GETDAT", picture, nullptr);
}

void online_search_too_long() {
  online_message("Figyelem!",
                 "Az online keresés kérése túl hosszú. Rövidítse a keresett szavakat, vagy "
                 "keressen kevesebb szóra!");
}

bool online_search_fits(int list, const char* words) {
  char db[16], line[128];
  return dbase_line(line, list, kOstrel, "VALTSEARCH", words, db, sizeof db) == 0;
}

int xl_check_online_search(int list, const char* words) {
  if (online_search_fits(list, words)) return 0;
  too_long(ONLINE_KIND_SEARCH, words);
  return -1;
}

int xl_get_online_search(int list, int handle, char* words) {
  return dbase_request(list, handle, ONLINE_KIND_SEARCH, false, kOstrel, "VALTSEARCH", words, nullptr);
}

int xl_get_online_tvalkotas(int list, char* filename, int handle, char* outpath) {
  return dbase_request(list, handle, ONLINE_KIND_JOGSZAB, true, kOstrel, "GETDAT", filename, outpath);
}

int xl_get_online_szamla(int handle, char* replyfile) {
  return account_request(handle, kSzamla, "RESZLETES", replyfile);
}

int xl_sendoke_online_szamla(int handle) {
  return account_request(handle, kSzamla, "RESZLETES", nullptr);
}

int xl_get_online_szamlaegyenleg(int handle, char* replyfile) {
  return account_request(handle, kOstrel, "EGYENLEG", replyfile);
}

int xl_get_online_cimmut_szamla(int list, int handle, char* outpath) {
  char p[32];
  xl_dbase_numbername(xl_dbase_no(list), "cimmut.mn1", p);
  return dbase_request(list, handle, ONLINE_KIND_CIMMUT, true, kSzamla, "GETCIM", p, outpath,
                       ONLINE_KIND_CIMMUT);
}

int xl_get_online_jogszab_szamla(int list, char* textname, int handle, char* outpath) {
  return dbase_request(list, handle, ONLINE_KIND_JOGSZAB, true, kSzamla, "GETDAT", textname,
                       outpath, ONLINE_KIND_JOGSZAB);
}

int xl_get_online_datver(int list, char* textname, int handle) {
  return dbase_request(list, handle, ONLINE_KIND_DATVER, false, kOstrel, "VERDAT", textname,
                       nullptr);
}

int xl_get_online_pswchg(int handle) {
  return account_request(handle, kOstrel, "%s", nullptr, 2, ONLINE_KIND_PSWCHG);
}

int xl_online_requestfile(const char* path, int szamla, const char* command, const char* medium,
                          int dbno, const char* param, const char* user, const char* password) {
  char db[16], line[128];
  snprintf(db, sizeof db, "%d", dbno);
  if (!path || online_request_line(line, szamla ? kSzamla : kOstrel, command, medium, db, param))
    return -1;
  // The credentials as the download helper sends them: "user:password",
  // at most 36 bytes, zero-padded to whole groups of three, Base64 without
  // "=" (the padding is encoded like data).
  static const char b64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string cred = std::string(user ? user : "") + ":" + (password ? password : "");
  if (cred.size() > 36) return -1;
  while (cred.size() % 3) cred.push_back('\0');
  std::string auth;
  for (size_t i = 0; i < cred.size(); i += 3) {
    unsigned v = (unsigned char)cred[i] << 16 | (unsigned char)cred[i + 1] << 8 |
                 (unsigned char)cred[i + 2];
    for (int shift : {18, 12, 6, 0}) auth += b64[v >> shift & 63];
  }
  std::string text = std::string(line) + "\nAuthorization: Basic " + auth +
                     "\nContent-length: 0\n\n---";
  int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  bool ok = write(fd, text.data(), text.size()) == (ssize_t)text.size();
  ok = close(fd) == 0 && ok;
  if (!ok) unlink(path);
  return ok ? 0 : -1;
}

int xl_set_modem(int handle) { return Online_Command(blank(1, handle)); }

int xl_hangup(int handle) { return Online_Command(blank(4, handle)); }

int xl_online_nopassword(int handle, char* user, char* password) {
  OnlineStruct r = blank(7, handle);
  put(r.request, sizeof r.request, user ? user : "");
  put(r.params, sizeof r.params, password ? password : "");
  int result = Online_Command(r);
  // The password copy on the stack is not left behind.
  memset(&r, 0, sizeof r);
  return result;
}

int xl_online_retrycount(int handle) {
  if (online_app().unattended()) return 0;  // the unattended update sets nothing
  return Online_Command(blank(8, handle));
}
