// Benchmarks of the comparison text of two time states of one law: 300,
// 3,000 and 30,000 paragraphs with no, every second, or every paragraph new
// in the newer state (the rest changed by one word), written by
// xl_text_compare into its file as the comparison command does. Beside it,
// as the reference, the fetch of the same paragraphs of both states alone.
// The growth series shows whether the comparison stays linear in the
// paragraphs.
// Then the word matching inside one paragraph of 300, 3,000 and 30,000 words
// with ten words changed, both directions as the comparison makes them, with
// the search through every pair of equal words (tests/support/
// compare_pairs.h) as the reference.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <utility>
#include <memory>
#include <random>
#include <string>

#include "engine/xl_access.h"
#include "engine/xl_compare.h"
#include "engine/xl_markup.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "engine/xl_textcompare.h"
#include "engine/xl_timestate.h"
#include "search/xl_lists.h"
#include "tests/support/compare_pairs.h"
#include "tests/support/open_env.h"

namespace {

std::string words(int k) {
  return std::to_string(k) + ". § A bekezdés szövege, amely a törvény hatálya alá tartozó "
                             "személyek kötelezettségeit és jogait állapítja meg, a szerv";
}

std::string chain(int k) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "@1%x~", k + 1);
  return buf;
}

// A law of `paras` paragraphs in its newer state; every paragraph whose
// number modulo 100 is below `new_pct` is new there, every other one exists
// in both states with one word changed.
xtfix::Database law(int paras, int new_pct) {
  const std::uint16_t d0 = xtfix::day(2005, 1, 1), d1 = xtfix::day(2008, 1, 1);
  xtfix::Database db = xtfix::one_law({});
  xtfix::Document& d = db.documents[0];
  // Repealed in the newer state, so that there are two states even when
  // every other paragraph is new.
  d.paragraphs.push_back({"@1fffffff~Hatályon kívül helyezett bekezdés.", d0, d1});
  for (int k = 0; k < paras; k++) {
    if (k % 100 < new_pct) {
      d.paragraphs.push_back({chain(k) + words(k) + " új", d1, xtfix::kDayNoEnd});
    } else {
      d.paragraphs.push_back({chain(k) + words(k) + " régi", d0, d1});
      d.paragraphs.push_back({chain(k) + words(k) + " mai", d1, xtfix::kDayNoEnd});
    }
  }
  return db;
}

// One installation per (paragraphs, share) with both states open.
struct Env {
  std::unique_ptr<xtopen::Installed> inst;
  int newer = -1, older = -1;
  std::string why;
  bool ok = false;

  Env(int paras, int new_pct) {
    xtfix::Installation in;
    in.databases.push_back(law(paras, new_pct));
    inst = std::make_unique<xtopen::Installed>(in);
    if (!inst->ok() || inst->start() != 0) {
      why = "fixture installation failed: " + inst->error();
      return;
    }
    newer = xl_list_freemt();
    if (newer < 0 || xl_list_open(-1, newer, 1, inst->db().documents[0].title_line.c_str(),
                                  xl_dbase_no2dt(1), 0, 0, 1) < 0) {
      why = "the text did not open";
      return;
    }
    older = xl_text_openreference(newer, inst->db().documents[0].file_name.c_str());
    if (older < 0) {
      why = "the older state did not open";
      return;
    }
    idostru t;
    if (xl_time_open(older) < 2 || xl_time_data(0, &t) != 0) {
      xl_time_close();
      why = "the text has no two states";
      return;
    }
    xl_time_close();
    if (xl_text_setdate(older, t.from, t.to, 0) != 0 || xl_text_reopen(older) != 0) {
      why = "the older state did not open";
      return;
    }
    ok = true;
  }
  ~Env() {
    if (older >= 0) xl_text_close(older);
    if (newer >= 0) xl_text_close(newer);
  }
};

Env& env(int paras, int new_pct) {
  static std::pair<int, int> key{-1, -1};
  static std::unique_ptr<Env> e;
  if (!e || key != std::make_pair(paras, new_pct)) {
    e.reset();  // one engine at a time
    e = std::make_unique<Env>(paras, new_pct);
    key = {paras, new_pct};
  }
  return *e;
}

void BM_TextCompare(benchmark::State& state) {
  Env& e = env((int)state.range(0), (int)state.range(1));
  if (!e.ok) {
    state.SkipWithError(e.why.c_str());
    return;
  }
  long count = xl_text_paracount(e.newer);
  for (auto _ : state) {
    char file[4096] = "";
    int rc = xl_text_compare(e.older, e.newer, file, 0, count, 1, 0);
    state.PauseTiming();
    std::remove(file);
    if (rc != 0) {
      state.SkipWithError("the comparison failed");
      return;
    }
    state.ResumeTiming();
  }
  state.counters["paras"] = (double)count;
}
BENCHMARK(BM_TextCompare)
    ->ArgsProduct({{300, 3000}, {0, 50, 100}})
    ->Args({30000, 50})
    ->Unit(benchmark::kMillisecond);

// Reference: reading the markup of every paragraph of both states.
void BM_FetchBothStates(benchmark::State& state) {
  Env& e = env((int)state.range(0), (int)state.range(1));
  if (!e.ok) {
    state.SkipWithError(e.why.c_str());
    return;
  }
  for (auto _ : state) {
    size_t n = 0;
    for (int slot : {e.older, e.newer}) {
      long count = xl_text_paracount(slot);
      for (long p = 0; p < count; p++) {
        const char* m = xl_text_para(slot, p);
        n += m ? std::char_traits<char>::length(m) : 0;
      }
    }
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_FetchBothStates)
    ->ArgsProduct({{300, 3000}, {0, 50, 100}})
    ->Args({30000, 50})
    ->Unit(benchmark::kMillisecond);

// A paragraph of law-like words (frequent short ones and a tail of rarer
// ones, commas and stops) and its newer form with ten words changed at even
// distances.
std::pair<std::string, std::string> paragraph_pair(int words) {
  static const char* const kCommon[] = {"a", "az", "és", "vagy", "nem", "ha", "is", "egy"};
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> pick(0, 99), tail(0, 2999), common(0, 7);
  std::string older;
  for (int i = 0; i < words; i++) {
    older += pick(rng) < 30 ? std::string(kCommon[common(rng)]) : "szo" + std::to_string(tail(rng));
    int p = pick(rng);
    older += p < 8 ? ", " : p < 12 ? ". " : " ";
  }
  std::string newer = older;
  for (int k = 10; k >= 1; k--) {
    size_t at = newer.find(' ', newer.size() * (size_t)k / 11);
    size_t end = newer.find(' ', at + 1);
    if (at != std::string::npos && end != std::string::npos)
      newer.replace(at + 1, end - at - 1, "módosított");
  }
  return {older, newer};
}

template <int (*match)(char*, const char*, int, int, long*)>
void word_match(benchmark::State& state) {
  auto texts = paragraph_pair((int)state.range(0));
  const std::string& older = texts.first;
  const std::string& newer = texts.second;
  int rc = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::string a = older, b = newer;
    state.ResumeTiming();
    long work = 0;
    rc = match(&a[0], newer.c_str(), (int)a.size(), (int)newer.size(), &work);
    rc |= match(&b[0], older.c_str(), (int)b.size(), (int)older.size(), &work);
    benchmark::DoNotOptimize(a.data());
    benchmark::DoNotOptimize(b.data());
  }
  state.counters["gave_up"] = rc != 0;
}

void BM_WordMatch_Runs(benchmark::State& state) { word_match<cmp>(state); }
BENCHMARK(BM_WordMatch_Runs)->Arg(300)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

// Reference: every pair of equal words examined.
void BM_WordMatch_Pairs(benchmark::State& state) { word_match<pairs::cmp>(state); }
BENCHMARK(BM_WordMatch_Pairs)->Arg(300)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace
