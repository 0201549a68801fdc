// Fuzz target of the program's command line: the input, cut at zero bytes,
// gives the argument words after the program name (at most four). The
// user name and password after /A come back terminated and within their
// fields, the password wiped from its argument word, and the switch words
// keep their meaning: /TEST always sets the test flag.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "app/cmdline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words = {"xtavorin"};
  std::string text(reinterpret_cast<const char*>(data), size);
  for (size_t at = 0; words.size() < 5 && at <= text.size();) {
    size_t end = text.find('\0', at);
    if (end == std::string::npos) end = text.size();
    words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(&w[0]);
  argv.push_back(nullptr);
  std::string word2 = words.size() > 2 ? words[2].c_str() : "";
  CmdSwitches sw;
  cmdline_read((int)words.size(), argv.data(), &sw);
  if (!memchr(sw.username, 0, sizeof sw.username) || !memchr(sw.password, 0, sizeof sw.password)) abort();
  if (words.size() > 1 && (strstr(words[1].c_str(), "/TEST") != nullptr) != (sw.test != 0)) abort();
  if (sw.credentials) {
    const char* at = strchr(word2.c_str(), '@');
    // The argument word keeps the user name and "@", nothing after it.
    if (at && strlen(argv[2]) != (size_t)(at - word2.c_str()) + 1) abort();
    if (at && strncmp(sw.password, at + 1, sizeof sw.password - 1) != 0) abort();
  }
  return 0;
}
