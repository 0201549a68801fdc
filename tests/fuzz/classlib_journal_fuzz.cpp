// Fuzz target of the journal's message file reader: arbitrary bytes as a
// header-style message file ("#define NAME number // text" lines). Checks
// that reading ends and number 0 is never stored.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

#include "TavorinClassLib/CommonFiles/TvkException.h"
#include "tests/support/fuzz_workdir.h"

namespace {

class NullJournal : public TvkAbstractJournal {
 public:
  void PrepareOutput() override {}
  int GetLevel() override { return 5; }
  char* MakeEntry(const char*, int) override { return nullptr; }
  char* MakeEntryV(const char*, int, va_list) override { return nullptr; }
  char* MakeMessageEntryV(const char*, int, va_list) override { return nullptr; }
  bool WriteEntry(const char*) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = xttest::fuzz_workdir("classlib_journal_");
  if (dir.empty()) return 0;
  std::string path = dir + "messages.h";
  if (!xttest::put_input(path, data, size)) return 0;
  NullJournal journal;
  journal.LoadMessages(path.c_str());
  for (int n = -2; n < 64; ++n) {
    const char* text = journal.GetMessage(n);
    if (text && n == 0) __builtin_trap();  // number 0 ends the file, it is never stored
  }
  return 0;
}
