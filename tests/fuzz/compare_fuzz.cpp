// Fuzz target: paragraph comparison and structural place search over
// arbitrary bytes. The compared paragraphs come from database files and the
// place text from the user, so any byte string must be handled without a
// crash or a write past the result's size; on short texts the engine's
// indexed matching must also agree with the plain reference matcher.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/xl_compare.h"
#include "engine/xl_place.h"
#include "tests/support/compare_naive.h"

namespace {

class LinesIterator : public CBfiLineIterator {
 public:
  explicit LinesIterator(const std::vector<std::string>& lines) : lines_(lines) {}
  int GetFirst() override {
    next_ = 0;
    return 1;
  }
  int GetNext(char* buffer, long* index) override {
    if (next_ >= lines_.size()) return 0;
    const std::string& s = lines_[next_];
    size_t n = s.size() < XL_PLACE_LINESIZE - 1 ? s.size() : XL_PLACE_LINESIZE - 1;
    memcpy(buffer, s.data(), n);
    buffer[n] = 0;
    *index = (long)next_++;
    return 1;
  }

 private:
  const std::vector<std::string>& lines_;
  size_t next_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 20000) return 0;
  // First byte: result size; then older '\n' newer '\n' further lines.
  const int result_size = 1 + data[0] * 4;
  std::string all((const char*)data + 1, size - 1);
  std::vector<std::string> parts;
  for (size_t start = 0;;) {
    size_t nl = all.find('\n', start);
    parts.push_back(all.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  for (std::string& p : parts) p = p.c_str();  // up to the first NUL
  const std::string& older = parts[0];
  const std::string newer = parts.size() > 1 ? parts[1] : std::string();

  std::vector<char> out((size_t)result_size + 64, 'Z');
  int rc = xl_paracomparal(older.c_str(), newer.c_str(), out.data(), result_size);
  if (rc < 0 || rc > 1) abort();
  if (out[(size_t)result_size] != 'Z' || strlen(out.data()) >= (size_t)result_size) abort();
  xl_paracomparal_insert(newer.c_str(), out.data(), result_size);
  xl_paracomparal_delete(older.c_str(), out.data(), result_size);
  if (out[(size_t)result_size] != 'Z') abort();

  if (older.size() < 48 && newer.size() < 48 && older.find('#') == std::string::npos) {
    std::string a = older, b = older;
    if (!a.empty()) {
      cmp(&a[0], newer.c_str(), (int)a.size(), (int)newer.size());
      if (!newer.empty()) naive::cmp(&b[0], newer.c_str(), (int)b.size(), (int)newer.size());
    }
    if (a != b) abort();
  }

  // The first part as a place, the rest as the lines of a text.
  std::vector<std::string> lines(parts.begin() + 1, parts.end());
  LinesIterator it(lines);
  long first = 0, last = 0;
  FindRange(&it, older.c_str(), &first, &last);
  FindPlace(&it, older.c_str(), &first);
  int consumed = 0, cursor = 0;
  for (const std::string& l : lines) {
    CheckPlace(l.c_str(), older.c_str(), &consumed, 0, newer.c_str(), &cursor);
    CheckPlace(l.c_str(), older.c_str(), &consumed, 1, nullptr, &cursor);
    if (cursor < 0 || (size_t)cursor > l.size()) abort();
  }
  return 0;
}
