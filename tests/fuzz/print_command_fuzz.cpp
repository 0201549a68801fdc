// Fuzz target of the print command line (a setting the user types): any
// bytes up to the first zero as the line, split into commands. A split
// line holds no command without words, no empty redirection, and words
// without quotes; a line of plain words splits the same after quoting each
// word. The command writer is compiled in; nothing is started.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "views/psout.cpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  line = line.c_str();
  std::vector<PsCommand> cmds;
  if (!ps_parse_command(line.c_str(), &cmds)) return 0;
  std::string again;
  for (const PsCommand& c : cmds) {
    if (c.argv.empty()) abort();
    for (const std::string& w : c.argv) {
      if (w.find('"') != std::string::npos) abort();
      again += "\"" + w + "\" ";
    }
    if (!c.redirect.empty()) again += ">\"" + c.redirect + "\"";
    again += ";";
  }
  std::vector<PsCommand> second;
  if (!ps_parse_command(again.c_str(), &second) || second.size() != cmds.size()) abort();
  for (size_t i = 0; i < cmds.size(); i++)
    if (second[i].argv != cmds[i].argv || second[i].redirect != cmds[i].redirect) abort();
  return 0;
}
