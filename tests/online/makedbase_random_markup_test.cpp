// Random markup from a fixed seed through the field removers, the pattern
// replacer and the optimiser, in buffers exactly as long as the text, so any
// read or write past the text shows under the sanitizers; removing every
// field must leave no "@".
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/xl_codepage.h"
#include "engine/dbtext/makedbase_markup.h"

namespace {

std::string random_markup(std::mt19937& rng) {
  static const char kAlphabet[] = "@@@~~~GMmvuLab#Y0129 ,\r\n\x93xA";
  std::uniform_int_distribution<int> len(0, 60), pick(0, sizeof kAlphabet - 2);
  std::string s;
  for (int n = len(rng); n > 0; n--) s += kAlphabet[pick(rng)];
  return s;
}

std::unique_ptr<char[]> exact(const std::string& s) {
  std::unique_ptr<char[]> p(new char[s.size() + 1]);
  memcpy(p.get(), s.c_str(), s.size() + 1);
  return p;
}

TEST(MakedbaseRandomMarkup, RemoversStayInsideTheTextAndLeaveNoField) {
  std::mt19937 rng(20261214);
  for (int round = 0; round < 20000; round++) {
    std::string text = random_markup(rng);
    auto all = exact(text);
    xl_makedbase_killboriall(all.get());
    EXPECT_EQ(nullptr, strchr(all.get(), '@')) << text;
    EXPECT_LE(strlen(all.get()), text.size());

    auto some = exact(text);
    xl_makedbase_killbori(some.get(), "@G");
    // The search resumes where a field was cut out, so an "@" left before
    // it may join what follows; only the length is certain.
    EXPECT_LE(strlen(some.get()), text.size());

    std::vector<wchar_t> w(text.begin(), text.end());
    w.push_back(0);
    xl_makedbase_wkillboriall(w.data());
    std::wstring want(all.get(), all.get() + strlen(all.get()));
    EXPECT_EQ(want, w.data()) << text;

    std::vector<int> wide(text.size() + 1);
    auto copy = exact(text);
    xl_convert_bori2unicode(copy.get(), wide.data());

    auto rep = exact(text);
    xl_makedbase_reg_replace(rep.get(), "@G?~@G?~", "@G#1~", text.size() + 1);
    xl_makedbase_checkbori(rep.get());
  }
}

TEST(MakedbaseRandomMarkup, OptimisersNeverOutgrowTheirBuffer) {
  std::mt19937 rng(7);
  std::vector<char> buf(64000);
  for (int round = 0; round < 5000; round++) {
    std::string text = random_markup(rng);
    memcpy(buf.data(), text.c_str(), text.size() + 1);
    int r = xl_makedbase_optimizebori(buf.data());
    EXPECT_TRUE(r == 0 || (r == -1 && buf[0] == 0)) << text;
    EXPECT_LT(strlen(buf.data()), buf.size());
    auto old = exact(text);
    EXPECT_EQ(0, OLD_xl_makedbase_optimizebori(old.get())) << text;
  }
}

}  // namespace
