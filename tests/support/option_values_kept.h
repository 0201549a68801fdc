// Test support: the option variables (every row of the option table of
// common/options.h, and the few kept outside the file) as they were when the
// object was made, put back when it goes. A test that loads settings or runs
// the option commands so leaves the next test of its process the values it
// found. Header-only; relies on common/options.h.
#ifndef XT_TESTS_SUPPORT_OPTION_VALUES_KEPT_H
#define XT_TESTS_SUPPORT_OPTION_VALUES_KEPT_H

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/options.h"

namespace xttest {

class OptionValuesKept {
 public:
  OptionValuesKept() {
    for (int i = 0; i < kOptionRowCount; i++) {
      const OptionRow& r = kOptionRows[i];
      numbers_.push_back(r.number ? *r.number : 0);
      texts_.push_back(r.text ? std::string(r.text, strnlen(r.text, (size_t)r.size)) : "");
    }
    lastdatabase_dt_ = opciorendszer_lastdatabase_dt;
    oldalak_ = opcionyomtatas_oldalak;
    preview_ = opcionyomtatas_preview;
  }
  ~OptionValuesKept() {
    for (int i = 0; i < kOptionRowCount; i++) {
      const OptionRow& r = kOptionRows[i];
      if (r.number) *r.number = numbers_[i];
      if (r.text && r.size > 0) {
        size_t n = std::min(texts_[i].size(), (size_t)r.size - 1);
        memcpy(r.text, texts_[i].data(), n);
        r.text[n] = 0;
      }
    }
    opciorendszer_lastdatabase_dt = lastdatabase_dt_;
    opcionyomtatas_oldalak = oldalak_;
    opcionyomtatas_preview = preview_;
  }
  OptionValuesKept(const OptionValuesKept&) = delete;
  OptionValuesKept& operator=(const OptionValuesKept&) = delete;

 private:
  std::vector<int> numbers_;
  std::vector<std::string> texts_;
  int lastdatabase_dt_ = 0, oldalak_ = 0, preview_ = 0;
};

}  // namespace xttest

#endif
