// Online update: decoders of the online service's replies (makedbase_reply.h).
// The reply file is the raw HTTP reply as the download helper stored it.
// Relies on zlib for the package's raw DEFLATE entry.
#include "online/makedbase_reply.h"

#include <unistd.h>
#include <zlib.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One line with its line end; false at the end of the file.
bool next_line(FILE* f, std::string* line) {
  line->clear();
  int c;
  while ((c = getc(f)) != EOF) {
    line->push_back((char)c);
    if (c == '\n') break;
  }
  return !line->empty();
}

std::string upper(const std::string& s) {
  std::string u = s;
  for (char& c : u) c = (char)toupper((unsigned char)c);
  return u;
}

std::string chomp(const std::string& s) {
  size_t n = s.find_first_of("\r\n");
  return n == std::string::npos ? s : s.substr(0, n);
}

void set_msg(char* msg, int size, const std::string& text) {
  if (msg && size > 0) snprintf(msg, (size_t)size, "%s", text.c_str());
}

enum Marker { M_NONE, M_OKE, M_ERR };

// Reads up to and including the marker line. *lines counts every line read,
// *last keeps the last one.
Marker find_marker(FILE* f, int* lines, std::string* last) {
  std::string line;
  *lines = 0;
  while (next_line(f, &line)) {
    ++*lines;
    *last = line;
    std::string u = upper(line);
    if (u.find("<!OKE>") != std::string::npos) return M_OKE;
    if (u.find("<!ERR>") != std::string::npos) return M_ERR;
  }
  return M_NONE;
}

// The answer line after "<!OKE>" of a version or yes/no reply, or a result.
int answer_line(FILE* f, char* msg, int msgsize, std::string* answer) {
  int lines;
  std::string last;
  Marker m = find_marker(f, &lines, &last);
  if (lines == 0) return -22;
  if (m == M_NONE) {
    // A format, which the message box translates whole.
    std::vector<char> text(last.size() + 128);
    snprintf(text.data(), text.size(), "WWW jogosultság ellenőrzési hiba <%s>.", chomp(last).c_str());
    set_msg(msg, msgsize, text.data());
    return -20;
  }
  std::string line;
  if (!next_line(f, &line)) return -22;
  if (m == M_ERR) {
    set_msg(msg, msgsize, chomp(line));
    return -20;
  }
  *answer = line;
  return 0;
}

int nibble(int c) { return c - 'A'; }

}  // namespace

int xl_makedbase_bit2bori(const char* replyfile, const char* outfile, char* msg, int msgsize) {
  set_msg(msg, msgsize, "");
  FILE* in = fopen(replyfile, "rb");
  if (!in) return -21;
  int lines;
  std::string last;
  Marker m = find_marker(in, &lines, &last);
  if (lines == 0) {
    fclose(in);
    return -22;
  }
  if (m == M_ERR) {
    std::string line;
    bool has = next_line(in, &line);
    fclose(in);
    if (!has) return -22;
    set_msg(msg, msgsize, chomp(line));
    return -20;
  }
  // No marker: an authorisation failure page, named as such when its last
  // line is HTML; otherwise it reads as data with no lines, still -20.
  if (m == M_NONE && upper(last).find("<HTML>") != std::string::npos) {
    fclose(in);
    set_msg(msg, msgsize, "Jogosultság ellenőrzési hiba.");
    return -20;
  }
  FILE* out = fopen(outfile, "wb");
  if (!out) {
    fclose(in);
    return -21;
  }
  int result = 0;
  std::string line;
  while (m == M_OKE && next_line(in, &line)) {
    std::string bytes;
    size_t end = line.find_first_of("\r\n");
    if (end == std::string::npos) end = line.size();
    for (size_t i = 0; i < end; i += 2) {
      // An odd letter takes its high nibble from the line end, as the
      // service's own decoder does; it sends pairs only.
      int hi = i + 1 < end ? line[i + 1] : (end < line.size() ? line[end] : 0);
      bytes.push_back((char)(unsigned char)(nibble(line[i]) + ((unsigned)nibble(hi) << 4)));
    }
    if (!bytes.empty() && fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
      result = -23;
      break;
    }
  }
  if (fclose(out) != 0 && result == 0) result = -24;
  if (fclose(in) != 0 && result == 0) result = -24;
  if (m == M_NONE && result == 0) result = -20;
  return result;
}

int xl_makedbase_csomagbkgz(const char* package, const char* outfile) {
  FILE* in = fopen(package, "rb");
  if (!in) return -21;
  auto done = [&](int r) {
    if (in && fclose(in) != 0 && r == 0) r = -24;
    return r;
  };
  if (fseek(in, 0, SEEK_END) != 0) return done(-22);
  long length = ftell(in);
  if (length < 0) return done(-22);
  if (fseek(in, 0, SEEK_SET) != 0) return done(-25);
  uint32_t head[5];
  if (fread(head, 1, sizeof head, in) != sizeof head) return done(-22);
  if ((long)head[4] != length - 20) return done(-15);
  if (fseek(in, (long)head[2], SEEK_SET) != 0) return done(-25);
  unsigned char entry[25];
  if (fread(entry, 1, sizeof entry, in) != sizeof entry) return done(-22);
  uint32_t clen, ulen;
  memcpy(&clen, entry + 4, 4);
  memcpy(&ulen, entry + 8, 4);
  long data = (long)head[2] + (long)head[3];
  if (data < 0 || data > length || fseek(in, data, SEEK_SET) != 0) return done(-25);

  unsigned char* ibuf = static_cast<unsigned char*>(malloc(8192));
  unsigned char* obuf = static_cast<unsigned char*>(malloc(16384));
  if (!ibuf || !obuf) {
    free(ibuf);
    free(obuf);
    return done(-17);
  }
  // The content goes to a temporary file beside the output and replaces it
  // only when it inflated whole: a broken package keeps the old file.
  // Made and created exclusively: never a planted link or a second run's file.
  std::string tmp = std::string(outfile) + ".XXXXXX";
  int tmpfd = mkstemp(&tmp[0]);
  FILE* out = tmpfd >= 0 ? fdopen(tmpfd, "wb") : nullptr;
  if (!out) {
    if (tmpfd >= 0) {
      close(tmpfd);
      unlink(tmp.c_str());
    }
    free(ibuf);
    free(obuf);
    return done(-21);
  }
  z_stream z;
  memset(&z, 0, sizeof z);
  int result = inflateInit2(&z, -MAX_WBITS) == Z_OK ? 0 : -15;
  uint64_t left = clen, total = 0;
  bool ended = false;
  while (result == 0 && !ended) {
    if (z.avail_in == 0) {
      if (left == 0) {
        result = -15;  // compressed data ran out before the stream ended
        break;
      }
      size_t want = left < 8192 ? (size_t)left : 8192;
      size_t got = fread(ibuf, 1, want, in);
      if (got == 0) {
        result = -15;
        break;
      }
      left -= got;
      z.next_in = ibuf;
      z.avail_in = (uInt)got;
    }
    z.next_out = obuf;
    z.avail_out = 16384;
    int zr = inflate(&z, Z_NO_FLUSH);
    if (zr != Z_OK && zr != Z_STREAM_END) {
      result = -15;
      break;
    }
    size_t n = 16384 - z.avail_out;
    total += n;
    if (total > ulen) {
      result = -15;
      break;
    }
    if (n && fwrite(obuf, 1, n, out) != n) result = -23;
    if (zr == Z_STREAM_END) ended = true;
  }
  inflateEnd(&z);
  free(ibuf);
  free(obuf);
  if (result == 0 && total != ulen) result = -15;
  if (fflush(out) != 0 && result == 0) result = -23;
  if (result == 0 && fsync(fileno(out)) != 0) result = -23;
  if (fclose(out) != 0 && result == 0) result = -24;
  if (result == 0 && rename(tmp.c_str(), outfile) != 0) result = -24;
  if (result != 0) unlink(tmp.c_str());
  return done(result);
}

namespace {

long load_version(const char* replyfile, char* msg, int msgsize) {
  set_msg(msg, msgsize, "");
  FILE* f = fopen(replyfile, "rb");
  if (!f) {
    unlink(replyfile);
    return -21;
  }
  std::string answer;
  long r = answer_line(f, msg, msgsize, &answer);
  if (r == 0) {
    long v;
    const char* p = strstr(answer.c_str(), "VER=");
    if (!p || sscanf(p + 4, "%ld", &v) != 1 || v < 0) r = -18;
    else r = v;
  }
  if (fclose(f) != 0 && r >= 0) r = -24;
  unlink(replyfile);
  return r;
}

}  // namespace

long xl_kodrixonline_loadcimmutversion(const char* replyfile, char* msg, int msgsize) {
  return load_version(replyfile, msg, msgsize);
}

long xl_kodrixonline_loadjogszabversion(const char* replyfile, char* msg, int msgsize) {
  return load_version(replyfile, msg, msgsize);
}

int xl_kodrixonline_loadkerdoiv(const char* replyfile, char* msg, int msgsize) {
  set_msg(msg, msgsize, "");
  FILE* f = fopen(replyfile, "rb");
  if (!f) {
    unlink(replyfile);
    return -21;
  }
  std::string answer;
  int r = answer_line(f, msg, msgsize, &answer);
  if (r == 0) {
    if (answer.find("NINCS") != std::string::npos) r = 0;
    else if (answer.find("VAN") != std::string::npos) r = 1;
    else r = -11;
  }
  if (fclose(f) != 0 && r >= 0) r = -24;
  unlink(replyfile);
  return r;
}
