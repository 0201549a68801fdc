// Fuzz target of the XML settings store: any bytes as an ".inix" file,
// bound with two sections, read by keys and cursors, changed and saved
// into a second file. Relies on TvkInix/TvkXML; a failed Init throws
// TvkException, anything else must not crash or read past buffers.
#include <stddef.h>
#include <stdint.h>

#include <string>

#include "TavorinClassLib/CommonFiles/TvkException.h"
#include "TavorinClassLib/TavorinToolbox/XmlSettings.h"
#include "tests/support/fuzz_workdir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = xttest::fuzz_workdir("cl2_inix_fuzz_");
  if (dir.empty()) return 0;
  std::string path = dir + "in.inix";
  if (!xttest::put_input(path, data, size)) return 0;
  TvkXML s;
  try {
    s.Init(path.c_str(), "Root", "Parameters", "Watch", nullptr);
  } catch (TvkException&) {
    return 0;
  }
  CStringA n, v;
  for (const char* section : {"Parameters", "Watch"}) {
    for (int i = 0; i < 1000 && s.Get(section, n, v) == 1; i++) {
    }
    s.Get(section, n, v, "S");
    s.GetAttribute(section, "", "dno", v);
    s.SetAttribute(section, "", "dno", "7");
    s.Set(section, "S", "a&amp;<b>c</b>");
    s.Add(section, "Parameter", "k", "v<&>");
    s.Del(section, "k");
  }
  s.Flush((dir + "out.inix").c_str());
  return 0;
}
