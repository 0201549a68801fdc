// Download helper: the reply scan. After every chunk the reply file is read
// line by line from the resume offset to tell how much has arrived and
// whether the reply is complete: its body reached the declared length, or a
// line carried the HTML end tag.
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

// The decimal number after "content-length:"; false when there is none or it
// is negative. Bounded, so the percentage arithmetic cannot overflow.
bool content_length(const char* line, size_t n, long long* out) {
  std::string t(line + 15, n - 15);
  const char* p = t.c_str();
  while (*p == ' ' || *p == '\t') p++;
  if (*p < '0' || *p > '9') return false;
  long long v = 0;
  for (; *p >= '0' && *p <= '9'; p++) {
    v = v * 10 + (*p - '0');
    if (v > (1LL << 40)) return false;
  }
  *out = v;
  return true;
}

}  // namespace

int wf_scan_reply(FILE* f, WfScan* s, int32_t* progress) {
  long here = ftell(f);
  if (here < 0) return WF_SCAN_SEEKERR;
  long long start;
  if (s->resume == -1) {
    s->in_header = true;
    s->total = 0;
    s->carry_len = 0;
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
  for (;;) {
    size_t n = 0;
    int c = EOF;
    while (n < (size_t)WF_MAXLINE && (c = getc(f)) != EOF) {
      line[n++] = (char)c;
      if (c == '\n') break;
    }
    if (n == 0) break;
    unfinished = line[n - 1] != '\n';
    last_len = n;
    s->total += (long long)n;
    if (!s->in_header) s->remaining -= (long long)n;
    long long len;
    if (n >= 15 && strncasecmp(line.data(), "content-length:", 15) == 0 &&
        content_length(line.data(), n, &len)) {
      s->remaining = len;
      s->declared = len;
    }
    if (n == 2 && line[0] == '\r' && line[1] == '\n' && s->in_header) s->in_header = false;
    bool tag = has_end_tag(line.data(), n);
    if (!tag && s->carry_len > 0) {
      // The previous scan ended inside this line: look across the seam.
      std::string seam(s->carry, s->carry_len);
      seam.append(line.data(), n < 7 ? n : 7);
      tag = has_end_tag(seam.data(), seam.size());
    }
    s->carry_len = 0;
    if (tag) {
      s->remaining = 0;
      end_tag = true;
      break;
    }
  }
  if (!end_tag && ferror(f)) return WF_SCAN_READERR;
  if (!end_tag && unfinished) {
    size_t keep = last_len < 6 ? last_len : 6;
    memcpy(s->carry, line.data() + last_len - keep, keep);
    s->carry_len = (int)keep;
  }
  if (!s->in_header) {
    long pos = ftell(f);
    if (pos < 0) return WF_SCAN_SEEKERR;
    s->resume = pos;
  }
  int32_t value;
  if (s->declared == -1) {
    value = (int32_t)(s->total / 1024) << 1 | 1;
  } else {
    long long pct = 100;
    if (s->remaining >= 0 && s->declared > 0) pct = (s->declared - s->remaining) * 100 / s->declared;
    value = (int32_t)pct << 1;
  }
  *progress = value;
  // A declared length counts only once the header has ended; before that a
  // "Content-Length: 0" would end the reply in the middle of its header.
  bool complete = s->remaining == 0 && (end_tag || !s->in_header);
  if (complete) {
    s->resume = -1;
    s->declared = -1;
  }
  clearerr(f);
  if (fseek(f, here, SEEK_SET) != 0) return WF_SCAN_SEEKERR;
  return complete ? WF_SCAN_COMPLETE : WF_SCAN_MORE;
}
