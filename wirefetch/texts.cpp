// Download helper: the basic-authorisation text and the request header text.
#include "wirefetch/wirefetch.h"

#include <cstring>
#include <string>

// Turns credentials into Base64 text, then builds the HTTP header that carries such text after
// "Basic ". Both functions assemble in a local string and copy it out only once the size checks
// pass, so on -1 the caller's buffer is untouched.
int wf_auth_text(const char* user, const char* password, char* out, int outsize) {
  static const char alphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string cred = std::string(user) + ":" + password;
  if (cred.size() > WF_MAXCRED) return -1;
  // Zero padding is encoded like data: the result never carries "=", which
  // is what the service expects.
  while (cred.size() % 3) cred.push_back('\0');
  std::string enc;
  for (size_t i = 0; i < cred.size(); i += 3) {
    // Three bytes form 24 bits, cut into four 6-bit indexes: "a:b" gives 24, 19, 41, 34, hence
    // "YTpi".
    unsigned v = (unsigned char)cred[i] << 16 | (unsigned char)cred[i + 1] << 8 |
                 (unsigned char)cred[i + 2];
    enc += alphabet[v >> 18 & 63];
    enc += alphabet[v >> 12 & 63];
    enc += alphabet[v >> 6 & 63];
    enc += alphabet[v & 63];
  }
  // Equality is refused too, since the terminating zero needs a byte: 48 characters need outsize
  // 49.
  if ((int)enc.size() >= outsize) return -1;
  memcpy(out, enc.c_str(), enc.size() + 1);
  return 0;
}

int wf_request_text(const char* request_line, const char* auth, const char* proxyaddr,
                    const char* server, char* out, int outsize) {
  // With 320 set aside, auth and request line may total 748 characters; server is not counted
  // here, but the final size check covers it.
  if (320 + strlen(auth) + strlen(request_line) >= (size_t)WF_REQBUF) return -1;
  std::string line;
  if (proxyaddr[0]) {
    // Through a proxy the line names the service itself in absolute form.
    const char* p = request_line;
    while (*p == ' ') p++;
    const char* method_end = strchr(p, ' ');
    if (method_end) {
      line.assign(p, method_end - p);
      line += " http://";
      line += server;
      line += method_end + 1;
    } else {
      line = p;
    }
  } else {
    line = request_line;
  }
  std::string text = line + "\n" +
                     "User-Agent: Dalmiro Computer Kft. Online 2.1\n"
                     "Accept: text/html\n"
                     "Accept: www/mime\n"
                     "Authorization: Basic " + auth + "\n" +
                     "Content-type: application/x-www-form-urlencoded\n"
                     "Content-length: 0\n"
                     "\n";
  if ((int)text.size() >= outsize) return -1;
  memcpy(out, text.c_str(), text.size() + 1);
  return 0;
}
