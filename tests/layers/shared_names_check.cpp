// Check over the test sources: the test files of a folder are linked into
// one test program, so a class that two of them define outside an
// anonymous namespace under the same name would be one class to the linker,
// which keeps one file's inline members for both (no error, the wrong
// code). This program lists every such name and fails when it finds one.
//   shared_names_check <tests directory>
#include <dirent.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The source without comments and the contents of string and character
// literals, so that braces and names inside them do not count.
std::string code_only(const std::string& src) {
  std::string out;
  for (size_t i = 0; i < src.size(); i++) {
    char c = src[i];
    if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
      while (i < src.size() && src[i] != '\n') i++;
      out += '\n';
    } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
      i += 2;
      while (i + 1 < src.size() && !(src[i] == '*' && src[i + 1] == '/')) i++;
      i++;
      out += ' ';
    } else if (c == '"' || c == '\'') {
      out += c;
      for (i++; i < src.size() && src[i] != c; i++) {
        if (src[i] == '\\') i++;
      }
      out += c;
    } else {
      out += c;
    }
  }
  return out;
}

bool ident_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Classes defined in the file outside every anonymous namespace, as
// "namespace::Name" (enumerations define nothing the linker sees).
std::set<std::string> shared_classes(const std::string& code) {
  std::set<std::string> found;
  std::vector<std::string> scopes;  // "" anonymous, a name, or "{" for other braces
  std::string previous;             // the identifier before this one
  size_t i = 0;
  auto skip_space = [&] {
    while (i < code.size() && std::isspace(static_cast<unsigned char>(code[i]))) i++;
  };
  auto word = [&] {
    size_t b = i;
    while (i < code.size() && (ident_char(code[i]) || code[i] == ':')) i++;
    return code.substr(b, i - b);
  };
  while (i < code.size()) {
    char c = code[i];
    if (c == '{') {
      scopes.push_back("{");
      i++;
    } else if (c == '}') {
      if (!scopes.empty()) scopes.pop_back();
      i++;
    } else if (ident_char(c) && (i == 0 || !ident_char(code[i - 1]))) {
      std::string w = word();
      if (w == "namespace") {
        skip_space();
        std::string name = word();
        skip_space();
        if (i < code.size() && code[i] == '{') {
          scopes.push_back(name);
          i++;
        }
      } else if ((w == "struct" || w == "class") && previous != "enum") {
        skip_space();
        std::string name = word();
        // A definition reaches its brace before any ';' or parenthesis; a
        // template parameter ("template <class F>") is followed by '>', ',' or '='.
        size_t k = i;
        while (k < code.size() && std::isspace(static_cast<unsigned char>(code[k]))) k++;
        if (k < code.size() && (code[k] == '>' || code[k] == ',' || code[k] == '=')) k = code.size();
        while (k < code.size() && code[k] != '{' && code[k] != ';' && code[k] != '(' && code[k] != ')')
          k++;
        if (!name.empty() && k < code.size() && code[k] == '{') {
          bool shared = true;
          std::string full;
          for (const std::string& s : scopes) {
            if (s.empty() || s == "{") shared = false;
            full += s + "::";
          }
          if (shared) found.insert(full + name);
        }
      }
      previous = w;
    } else {
      i++;
    }
  }
  return found;
}

std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    }
    closedir(d);
  }
  return names;
}

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s TESTS-DIRECTORY\n", argv[0]);
    return 2;
  }
  int clashes = 0, files = 0;
  for (const std::string& folder : entries(argv[1])) {
    std::map<std::string, std::vector<std::string>> where;
    const std::string dir = std::string(argv[1]) + "/" + folder;
    for (const std::string& name : entries(dir)) {
      if (!ends_with(name, "_test.cpp")) continue;
      files++;
      for (const std::string& cls : shared_classes(code_only(read_file(dir + "/" + name))))
        where[cls].push_back(folder + "/" + name);
    }
    for (const auto& [cls, in] : where) {
      if (in.size() < 2) continue;
      clashes++;
      std::printf("%s is defined outside an anonymous namespace in", cls.c_str());
      for (const std::string& f : in) std::printf(" %s", f.c_str());
      std::printf("\n");
    }
  }
  if (files == 0) {
    std::fprintf(stderr, "no test sources under %s\n", argv[1]);
    return 1;
  }
  return clashes ? 1 : 0;
}
