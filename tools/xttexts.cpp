// xttexts: compiles the translation table of the program's user texts
// (resources/texts/szotar.tsv, UTF-8, Hungarian<TAB>English<TAB>German) into
// a C++ source defining szotar_arr in CWI-2 bytes, the rows in file order.
// Relies only on the row record declared in common/szotar.h.
//
//   xttexts <table.tsv> <out.cpp>
//
// A character without a CWI-2 form, a row without three fields or a bad
// escape is an error: the build stops with the line number.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

// The letters the table may hold beyond ASCII: Hungarian and German.
struct Letter { unsigned code; unsigned char cwi; };
const Letter kLetters[] = {
    {0x00E1, 0xA0}, {0x00E9, 0x82}, {0x00ED, 0xA1}, {0x00F3, 0xA2}, {0x00F6, 0x94},
    {0x0151, 0x93}, {0x00FA, 0xA3}, {0x00FC, 0x81}, {0x0171, 0x96}, {0x00C1, 0x8F},
    {0x00C9, 0x90}, {0x00CD, 0x8D}, {0x00D3, 0x95}, {0x00D6, 0x99}, {0x0150, 0xA7},
    {0x00DA, 0x97}, {0x00DC, 0x9A}, {0x0170, 0x98}, {0x00E4, 0x84}, {0x00C4, 0x8E},
    {0x00DF, 0xE1},
};

bool fail(const char* file, int line, const char* what) {
  fprintf(stderr, "%s:%d: %s\n", file, line, what);
  return false;
}

// One UTF-8 field with the table's escapes -> CWI-2 bytes.
bool to_cwi(const std::string& in, std::string* out, const char* file, int line) {
  out->clear();
  for (size_t i = 0; i < in.size();) {
    unsigned char c = (unsigned char)in[i];
    if (c == '\\') {
      if (i + 1 >= in.size()) return fail(file, line, "backslash at the end of a field");
      char e = in[i + 1];
      if (e == 'n') out->push_back('\n');
      else if (e == 'r') out->push_back('\r');
      else if (e == 't') out->push_back('\t');
      else if (e == '\\') out->push_back('\\');
      else return fail(file, line, "unknown escape");
      i += 2;
      continue;
    }
    if (c < 0x80) {
      if (c < 0x20) return fail(file, line, "control character in a field");
      out->push_back((char)c);
      i++;
      continue;
    }
    unsigned code = 0;
    int more = 0;
    if ((c & 0xE0) == 0xC0) { code = c & 0x1F; more = 1; }
    else if ((c & 0xF0) == 0xE0) { code = c & 0x0F; more = 2; }
    else if ((c & 0xF8) == 0xF0) { code = c & 0x07; more = 3; }
    else return fail(file, line, "bad UTF-8");
    if (i + more >= in.size()) return fail(file, line, "truncated UTF-8");
    for (int k = 1; k <= more; k++) {
      unsigned char b = (unsigned char)in[i + k];
      if ((b & 0xC0) != 0x80) return fail(file, line, "bad UTF-8");
      code = (code << 6) | (b & 0x3F);
    }
    i += more + 1;
    const Letter* hit = nullptr;
    for (const Letter& l : kLetters)
      if (l.code == code) hit = &l;
    if (!hit) {
      char msg[80];
      snprintf(msg, sizeof msg, "U+%04X has no CWI-2 form", code);
      return fail(file, line, msg);
    }
    out->push_back((char)hit->cwi);
  }
  return true;
}

// A C string literal; bytes outside printable ASCII as octal escapes.
std::string literal(const std::string& s) {
  std::string r = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') { r += '\\'; r += (char)c; }
    else if (c == '?') r += "\\?";  // no trigraphs
    else if (c >= 0x20 && c < 0x7F) r += (char)c;
    else {
      char b[8];
      snprintf(b, sizeof b, "\\%03o", c);
      r += b;
    }
  }
  return r + "\"";
}

std::vector<std::string> split_tabs(const std::string& line) {
  std::vector<std::string> f;
  size_t start = 0;
  for (;;) {
    size_t t = line.find('\t', start);
    f.push_back(line.substr(start, t == std::string::npos ? std::string::npos : t - start));
    if (t == std::string::npos) return f;
    start = t + 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: xttexts <table.tsv> <out.cpp>\n");
    return 2;
  }
  FILE* in = fopen(argv[1], "rb");
  if (!in) { perror(argv[1]); return 1; }
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, in)) > 0) text.append(buf, n);
  if (ferror(in)) { perror(argv[1]); fclose(in); return 1; }
  fclose(in);

  struct Row { std::string hu, en, de; };
  std::vector<Row> rows;
  int lineno = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    pos = nl == std::string::npos ? text.size() : nl + 1;
    lineno++;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f = split_tabs(line);
    if (f.size() != 3) { fail(argv[1], lineno, "a row needs three tab-separated fields"); return 1; }
    Row r;
    if (f[0].empty()) { fail(argv[1], lineno, "empty Hungarian text"); return 1; }
    if (!to_cwi(f[0], &r.hu, argv[1], lineno) || !to_cwi(f[1], &r.en, argv[1], lineno) ||
        !to_cwi(f[2], &r.de, argv[1], lineno))
      return 1;
    if (r.en.empty() != r.de.empty())
      { fail(argv[1], lineno, "English and German are given together or not at all"); return 1; }
    rows.push_back(r);
  }
  if (rows.empty()) { fail(argv[1], lineno, "no rows"); return 1; }

  std::string tmp = std::string(argv[2]) + ".tmp";
  FILE* out = fopen(tmp.c_str(), "wb");
  if (!out) { perror(tmp.c_str()); return 1; }
  fprintf(out,
          "// Generated by tools/xttexts from resources/texts/szotar.tsv; do not edit.\n"
          "#include \"common/szotar.h\"\n\n"
          "const tag_SzotarRow szotar_arr[] = {\n");
  for (const Row& r : rows) {
    fprintf(out, "    {%s,\n     %s,\n     %s},\n", literal(r.hu).c_str(),
            r.de.empty() ? "nullptr" : literal(r.de).c_str(),
            r.en.empty() ? "nullptr" : literal(r.en).c_str());
  }
  fprintf(out, "};\n\nconst int szotar_count = %d;\n", (int)rows.size());
  if (fclose(out) != 0) { perror(tmp.c_str()); remove(tmp.c_str()); return 1; }
  if (rename(tmp.c_str(), argv[2]) != 0) { perror(argv[2]); remove(tmp.c_str()); return 1; }
  return 0;
}
