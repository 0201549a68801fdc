// Download helper: the reply scan. After every chunk the reply file is read
// line by line from the resume offset to tell how much has arrived and
// whether the reply is complete: its body reached the declared length, or a
// line carried the HTML end tag. The status line, the header's size and the
// declared length are checked on the way: a reply without a well-formed
// status line never completes, and a length that is no length (or two
// lengths that differ) ends the attempt.
#include "wirefetch/wirefetch.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char* find_bytes(const char* hay, size_t n, const char* needle) {
  size_t m = strlen(needle);
  if (n < m) return nullptr;
  for (size_t i = 0; i + m <= n; i++)
    if (memcmp(hay + i, needle, m) == 0) return hay + i;
  return nullptr;
}

bool has_end_tag(const char* p, size_t n) {
  return find_bytes(p, n, "</HTML>") || find_bytes(p, n, "</html>");
}

// The decimal number after "content-length:"; -1 when the value is not a
// plain non-negative number, -2 when it is larger than 2^40 (bounded, so
// that the percentage arithmetic cannot overflow).
int content_length(const char* line, size_t n, long long* out) {
  std::string t(line + 15, n - 15);
  const char* p = t.c_str();
  while (*p == ' ' || *p == '\t') p++;
  if (*p < '0' || *p > '9') return -1;
  long long v = 0;
  for (; *p >= '0' && *p <= '9'; p++) {
    v = v * 10 + (*p - '0');
    if (v > (1LL << 40)) return -2;
  }
  while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') p++;
  if (*p) return -1;
  *out = v;
  return 0;
}

// The number of a status line "HTTP/x.y NNN reason"; -1 when the line is no
// status line. Exactly three digits, then a blank or the line end: a longer
// number is none ("4294967496" is not 429), and neither is a sign.
int status_of(const char* line, size_t n) {
  size_t i = 5;
  if (n < 5 || strncmp(line, "HTTP/", 5) != 0) return -1;
  auto digits = [&]() {
    size_t from = i;
    while (i < n && line[i] >= '0' && line[i] <= '9') i++;
    return i > from;
  };
  if (!digits() || i >= n || line[i++] != '.' || !digits()) return -1;
  if (i >= n || line[i++] != ' ') return -1;
  int v = 0;
  for (int k = 0; k < 3; k++, i++) {
    if (i >= n || line[i] < '0' || line[i] > '9') return -1;
    v = v * 10 + (line[i] - '0');
  }
  if (i < n && line[i] != ' ' && line[i] != '\r' && line[i] != '\n') return -1;
  return v;
}

}  // namespace

int wf_scan_reply(FILE* f, WfScan* s, int32_t* progress) {
  *progress = 0;
  long here = ftell(f);
  if (here < 0) return WF_SCAN_SEEKERR;
  long long start;
  if (s->resume == -1) {
    s->in_header = true;
    s->total = 0;
    s->carry_len = 0;
    s->status = 0;
    s->body_end = -1;
    s->declared = -1;
    start = 0;
  } else {
    start = s->resume;
  }
  if (fseek(f, (long)start, SEEK_SET) != 0) return WF_SCAN_SEEKERR;
  if (s->declared == -1) s->remaining = -1;

  std::vector<char> line(WF_MAXLINE + 1);
  bool end_tag = false;
  bool unfinished = false;  // the last line read had no line feed
  size_t last_len = 0;
  long long off = start;      // where the next line begins
  long long resume_at = -1;   // an unfinished header line: read it again later
  int verdict = WF_SCAN_MORE;
  for (;;) {
    size_t n = 0;
    int c = EOF;
    while (n < (size_t)WF_MAXLINE && (c = getc(f)) != EOF) {
      line[n++] = (char)c;
      if (c == '\n') break;
    }
    if (n == 0) break;
    unfinished = line[n - 1] != '\n';
    if (s->in_header) {
      if (off + (long long)n > WF_MAXHEADER) {
        verdict = WF_SCAN_HEADERLONG;
        break;
      }
      if (unfinished && n < (size_t)WF_MAXLINE) {
        // Its fields are read once it has ended.
        resume_at = off;
        break;
      }
    }
    long long line_start = off;
    off += (long long)n;
    last_len = n;
    s->total += (long long)n;
    if (!s->in_header) s->remaining -= (long long)n;
    if (s->in_header) {
      if (line_start == 0) {
        int st = status_of(line.data(), n);
        // A reply begins with the status line of a final answer (an interim
        // 1xx is none to an HTTP/1.0 request). Without one the reply is
        // never complete: the attempt fails as a reply without end does.
        s->status = st >= 200 && st <= 599 ? st : -1;
        // 401 and 403 go on: their page is the reply (an authorisation failure).
        if (s->status > 299 && s->status != 401 && s->status != 403) {
          verdict = WF_SCAN_STATUS;
          break;
        }
      }
      long long len;
      int cl = n >= 15 && strncasecmp(line.data(), "content-length:", 15) == 0
                   ? content_length(line.data(), n, &len)
                   : 1;
      if (cl == -1) {
        verdict = WF_SCAN_BADLENGTH;
        break;
      }
      if (cl == -2 || (cl == 0 && s->cap >= 0 && len > s->cap)) {
        verdict = WF_SCAN_TOOLONG;
        break;
      }
      if (cl == 0 && s->declared >= 0 && len != s->declared) {
        // Two lengths that differ: neither can be trusted.
        verdict = WF_SCAN_BADLENGTH;
        break;
      }
      if (cl == 0) {
        s->remaining = len;
        s->declared = len;
      }
      if ((n == 2 && line[0] == '\r' && line[1] == '\n') || (n == 1 && line[0] == '\n')) {
        s->in_header = false;
        if (s->declared >= 0) s->body_end = off + s->declared;
      }
    }
    bool tag = has_end_tag(line.data(), n);
    if (!tag && s->carry_len > 0) {
      // The previous scan ended inside this line: look across the seam.
      std::string seam(s->carry, s->carry_len);
      seam.append(line.data(), n < 7 ? n : 7);
      tag = has_end_tag(seam.data(), seam.size());
    }
    s->carry_len = 0;
    if (tag && s->status > 0) {
      s->remaining = 0;
      s->body_end = -1;
      end_tag = true;
      break;
    }
    if (!s->in_header && s->declared >= 0 && s->remaining <= 0) break;  // the body is whole
  }
  if (verdict != WF_SCAN_MORE) {
    clearerr(f);
    fseek(f, here, SEEK_SET);
    return verdict;
  }
  if (!end_tag && ferror(f)) return WF_SCAN_READERR;
  if (!end_tag && unfinished && resume_at < 0) {
    size_t keep = last_len < 6 ? last_len : 6;
    memcpy(s->carry, line.data() + last_len - keep, keep);
    s->carry_len = (int)keep;
  }
  // The next scan starts after the last line read whole (or at the
  // unfinished header line); the header is never read twice.
  s->resume = resume_at >= 0 ? resume_at : off;
  int32_t value;
  if (s->declared == -1) {
    value = (int32_t)(s->total / 1024) << 1 | 1;
  } else {
    long long pct = 100;
    long long left = s->remaining < 0 ? 0 : s->remaining;
    if (s->remaining >= 0 && s->declared > 0) pct = (s->declared - left) * 100 / s->declared;
    value = (int32_t)pct << 1;
  }
  *progress = value;
  // A declared length counts only once the header has ended; before that a
  // "Content-Length: 0" would end the reply in the middle of its header.
  bool complete = s->status > 0 &&
                  (end_tag || (!s->in_header && s->declared >= 0 && s->remaining <= 0));
  if (complete) {
    s->resume = -1;
    s->declared = -1;
  }
  clearerr(f);
  if (fseek(f, here, SEEK_SET) != 0) return WF_SCAN_SEEKERR;
  return complete ? WF_SCAN_COMPLETE : WF_SCAN_MORE;
}
