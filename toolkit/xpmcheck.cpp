// Windowing toolkit: the XPM values check, display-free so that the loader
// and the fuzz target share it. The reading below follows libXpm's file
// reader step by step (header words, string and comment skipping, word
// length limits), since a check that reads the line elsewhere than libXpm
// does checks nothing. Relies on the C++ library only.
#include "toolkit/xpmcheck.h"

#include <cstring>
#include <vector>

namespace {

const int kEof = -1;
// libXpm reads words into BUFSIZ buffers (a longer word is two words).
const size_t kWordMax = 8192;

struct XpmReader {
  const unsigned char* data = nullptr;
  size_t size = 0;
  size_t pos = 0;
  std::vector<int> back;  // pushed-back characters, last first
  // Delimiters of the file's kind: string begin and end, comment begin and end.
  int bos = '\0', eos = '\n';
  const char* bcmt = nullptr;
  const char* ecmt = nullptr;

  int get() {
    if (!back.empty()) {
      int c = back.back();
      back.pop_back();
      return c;
    }
    return pos < size ? data[pos++] : kEof;
  }
  void unget(int c) {
    if (c != kEof) back.push_back(c);
  }
  // libXpm keeps a comment's characters as plain char and puts them back
  // from there: a 0xFF byte becomes EOF and is lost.
  void unget_kept(int c) { unget(c == 0xFF ? kEof : c); }
};

bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A comment starting with bcmt[0] (already read), skipped to its end or
// the end of the file, whatever its length.
void skip_comment(XpmReader& r) {
  const char* s2 = r.bcmt;
  std::vector<int> got;
  int c;
  do {
    c = r.get();
    got.push_back(c);
    s2++;
  } while (c == *s2 && *s2 != '\0' && c != kEof);
  if (*s2 != '\0') {  // not a comment after all
    for (size_t a = got.size(); a > 0; a--) r.unget_kept(got[a - 1]);
    return;
  }
  for (;;) {
    s2 = r.ecmt;
    while (c != *s2 && c != kEof) c = r.get();
    do {
      c = r.get();
      s2++;
    } while (c == *s2 && *s2 != '\0' && c != kEof);
    if (*s2 == '\0') {
      r.unget_kept(c);
      return;
    }
    if (c == kEof) return;
  }
}

// libXpm's xpmNextString: past the end of this string, then to the start of
// the next one, skipping comments.
void next_string(XpmReader& r) {
  int c;
  if (r.eos)
    while ((c = r.get()) != r.eos && c != kEof) {
    }
  if (r.bos) {
    while ((c = r.get()) != r.bos && c != kEof)
      if (r.bcmt && c == r.bcmt[0]) skip_comment(r);
  } else if (r.bcmt) {
    while ((c = r.get()) == r.bcmt[0] && c != kEof) skip_comment(r);
    r.unget(c);
  }
}

// libXpm's xpmNextWord: up to kWordMax characters, ended by a space or eos.
std::string next_word(XpmReader& r) {
  std::string w;
  int c;
  while ((c = r.get()) != kEof && is_space(c) && c != r.eos) {
  }
  while (!is_space(c) && c != r.eos && c != kEof && w.size() < kWordMax) {
    w += static_cast<char>(c);
    c = r.get();
  }
  r.unget(c);
  return w;
}

// A word of digits only, as libXpm takes it; saturates instead of wrapping.
bool number(const std::string& w, unsigned long* v) {
  if (w.empty()) return false;
  unsigned long n = 0;
  for (char ch : w) {
    if (ch < '0' || ch > '9') return false;
    n = n > 100000000000UL ? n : n * 10 + static_cast<unsigned long>(ch - '0');
  }
  *v = n;
  return true;
}

// strncmp(type, word, word length), as libXpm matches the XPM2 kind word.
bool kind_is(const char* type, const std::string& w) {
  return strncmp(type, w.c_str(), w.size()) == 0;
}

}  // namespace

std::string tk_xpm_check(const unsigned char* data, size_t size, TkXpmValues* values) {
  XpmReader r;
  r.data = data;
  r.size = data ? size : 0;
  // Header: any first word, then "XPM" (C form) or "XPM2" and its kind.
  std::string first = next_word(r);
  if (first == "#define") return "XPM1 pictures are not read";
  std::string magic = next_word(r);
  enum { kNatural, kC, kLisp } kind;
  if (magic == "XPM") {
    kind = kC;
  } else if (magic == "XPM2") {
    std::string k = next_word(r);
    if (kind_is("", k))
      kind = kNatural;
    else if (kind_is("C", k))
      kind = kC;
    else if (kind_is("Lisp", k))
      kind = kLisp;
    else
      return "unknown XPM2 kind";
  } else {
    return "not an XPM picture";
  }
  if (kind == kNatural) {
    r.bcmt = "!";
    r.ecmt = "\n";
    next_string(r);  // the rest of the header line
  } else {
    r.bcmt = kind == kC ? "/*" : ";";
    r.ecmt = kind == kC ? "*/" : "\n";
    r.bos = '"';
    r.eos = '\0';
    next_string(r);
    r.eos = '"';
  }

  TkXpmValues v;
  if (!number(next_word(r), &v.width) || !number(next_word(r), &v.height) ||
      !number(next_word(r), &v.ncolors) || !number(next_word(r), &v.cpp))
    return "no values line of four numbers";
  if (values) *values = v;
  if (v.width == 0 || v.height == 0 || v.ncolors == 0) return "an empty picture";
  if (v.cpp == 0 || v.cpp > kTkXpmMaxCpp) return "characters per pixel out of range";
  // Every colour and every pixel takes cpp characters of the file.
  if (v.ncolors > size / v.cpp) return "more colours than the file holds";
  if (v.width > size / v.cpp || v.height > size / (v.width * v.cpp))
    return "more pixels than the file holds";
  return "";
}
