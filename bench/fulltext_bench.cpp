// Benchmarks of full-text queries over 100,000 generated documents: the word
// index of the older databases (third generation, plain blocks, and fourth
// generation, DEFLATE blocks; in memory, and on the temporary-file road
// that queries above the memory bound take) and the newer full-text reader
// (timed 20-byte records in DEFLATE blocks), each run in one loop with its
// reference, SQLite FTS5 on the same documents: every iteration puts the
// same query to the engine and to FTS5 back to back and checks that both
// find the same number of documents. FTS5 is set up as its users would set
// it up for these queries: a database file, the table optimized, a prefix
// index of three letters for the prefix query. Five queries: a frequent
// word, a word of middle frequency, two words anywhere in the document, a
// two-word phrase and a prefix. Each is measured twice: as the first query
// (a fresh reader that has not seen the index files, a fresh FTS5
// connection; the files in the page cache), as a later one (the reader's
// kept files and checked tables, the same prepared FTS5 statement) and as a
// later one with new words: the same kind of query on other words of about
// the same frequency (other prefixes), a different set each time, so that
// neither side answers from what it decoded for the query just before.
// Every answer is checked as the set of documents found, not only their
// number.
// Writing the corpus and building the FTS5 table happen once, before the
// first timed loop; set-up also checks that all three answer every query
// with the same documents.
//
// The documents are ASCII words (so the three tokenisers agree) drawn from a
// vocabulary of 20,000 with Zipf frequencies; every document is one
// paragraph and one unit whose words stand at positions 0, 1, 2 ...
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SearchEngine/IndexReader/FullTextIndexReader.h"
#include "SearchEngine/IndexReader/IndexFilePool.h"
#include "bench/paired.h"
#include "TavorinClassLib/CommonFiles/CodePage.h"
#include "search/xl_words34.h"
#include "tests/fixture/fixture_fulltext.h"
#include "tests/fixture/fixture_words.h"
#include "tests/support/tempdir.h"

namespace {

const int kDocs = 100000;
const int kVocabulary = 20000;

struct Rng {
  uint64_t s;
  uint64_t next() {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double unit() { return (double)(next() >> 11) / 9007199254740992.0; }
};

// What one query asks of each engine.
struct Query {
  const char* name;
  std::string words;      // the word index's query text
  int mode = 3;           // its connection mode
  std::wstring condition; // the newer reader's condition
  std::string match;      // the FTS5 match expression
  long hits = -1;         // documents found (the same for all three)
  long matched = 1;       // vocabulary words the query matches
  std::vector<uint32_t> docs = {};  // the documents found, ascending
};

// Queries of each kind with new words: they follow one another in a later
// query's loop.
const int kNewWords = 16;

enum { kSingle, kMiddle, kAnd, kPhrase, kPrefix, kQueries };

// The documents found, read off the result bytes as a caller walks them
// (eight documents without a mark passed at a time) into *docs; their
// number.
long marked(const unsigned char* s, long n, std::vector<uint32_t>* docs) {
  docs->clear();
  long i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t run;
    memcpy(&run, s + i, 8);
    if (run == 0) continue;
    for (int k = 0; k < 8; k++)
      if (s[i + k]) docs->push_back((uint32_t)(i + k));
  }
  for (; i < n; i++)
    if (s[i]) docs->push_back((uint32_t)i);
  return (long)docs->size();
}

struct Env {
  xttest::TempDir dir{"bench_ft_"};
  std::string base;           // dir + "/"
  std::string tmpdir;         // temporary files of the searches
  sqlite3* db = nullptr;
  sqlite3_stmt* stmt = nullptr;
  Query q[kQueries];
  std::vector<Query> fresh[kQueries];  // kNewWords queries of each kind, new words
  std::vector<uint32_t> found;  // the documents the engine's last query found
  std::vector<uint32_t> rows;   // FTS5's last answer, ascending
  std::string why;
  bool ok = false;

  ~Env() {
    if (stmt) sqlite3_finalize(stmt);
    if (db) sqlite3_close(db);
  }

  Env() {
    base = dir.path() + "/";
    tmpdir = base + "tmp/";
    if (dir.path().empty() || mkdir(tmpdir.c_str(), 0700) != 0) {
      why = "no temporary directory";
      return;
    }
    // Vocabulary: distinct words of two to four consonant-vowel syllables.
    Rng rng{20261215};
    static const char kCons[] = "bdfgklmnprtv";
    static const char kVow[] = "aeiou";
    std::vector<std::string> vocab;
    std::set<std::string> seen;
    while ((int)vocab.size() < kVocabulary) {
      std::string w;
      int syl = 2 + (int)(rng.next() % 3);
      for (int s = 0; s < syl; s++) {
        w += kCons[rng.next() % 12];
        w += kVow[rng.next() % 5];
      }
      if (seen.insert(w).second) vocab.push_back(w);
    }
    // Zipf (s = 1) over the vocabulary's order.
    std::vector<double> cum(kVocabulary);
    double sum = 0;
    for (int r = 0; r < kVocabulary; r++) cum[r] = (sum += 1.0 / (r + 1));
    std::vector<std::vector<uint32_t>> docs(kDocs);
    std::vector<std::vector<std::pair<uint32_t, uint16_t>>> occ(kVocabulary);
    std::vector<long> df(kVocabulary, 0);
    for (int d = 0; d < kDocs; d++) {
      int len = 20 + (int)(rng.next() % 41);
      for (int p = 0; p < len; p++) {
        double u = rng.unit() * sum;
        uint32_t w = (uint32_t)(std::lower_bound(cum.begin(), cum.end(), u) - cum.begin());
        if (w >= (uint32_t)kVocabulary) w = kVocabulary - 1;
        docs[d].push_back(w);
        if (occ[w].empty() || occ[w].back().first != (uint32_t)d) df[w]++;
        occ[w].push_back({(uint32_t)d, (uint16_t)p});
      }
    }
    std::set<int> used;  // words of a query already made
    auto nearest = [&](long want, int skip) {
      int best = -1;
      for (int w = 0; w < kVocabulary; w++)
        if (w != skip && !used.count(w) &&
            (best < 0 || std::labs(df[w] - want) < std::labs(df[best] - want)))
          best = w;
      used.insert(best);
      return best;
    };
    auto wide = [](const std::string& s) { return std::wstring(s.begin(), s.end()); };
    const wchar_t* timer = L"|20050101";
    std::set<std::string> prefixes;  // prefixes of a query already made
    // One query of every kind on words not used before (a prefix not used
    // before), each word the nearest left to its kind's frequency.
    auto make = [&](Query* out) {
      int single = nearest(kDocs / 5, -1), middle = nearest(kDocs / 100, -1);
      int and1 = nearest(kDocs / 10, -1), and2 = nearest(kDocs / 10, and1);
      int ph1 = nearest(kDocs / 3, -1), ph2 = nearest(kDocs / 4, ph1);
      std::string prefix = vocab[middle].substr(0, 3);
      while (prefixes.count(prefix)) prefix = vocab[nearest(kDocs / 100, -1)].substr(0, 3);
      prefixes.insert(prefix);
      out[kSingle] = {"single", vocab[single], 3, wide(vocab[single]) + L"|text" + timer, vocab[single]};
      out[kMiddle] = {"middle", vocab[middle], 3, wide(vocab[middle]) + L"|text" + timer, vocab[middle]};
      std::string two = vocab[and1] + " " + vocab[and2];
      out[kAnd] = {"and", two, 4, wide(two) + L"|text,dist:-1" + timer, vocab[and1] + " AND " + vocab[and2]};
      std::string phrase = vocab[ph1] + " " + vocab[ph2];
      out[kPhrase] = {"phrase", phrase, 1, wide(phrase) + L"|text,keeporder" + timer, "\"" + phrase + "\""};
      out[kPrefix] = {"prefix", prefix + "*", 3, wide(prefix) + L"*|text" + timer, prefix + "*"};
      out[kPrefix].matched = std::count_if(vocab.begin(), vocab.end(),
                                           [&](const std::string& w) { return w.compare(0, 3, prefix) == 0; });
    };
    make(q);
    for (int k = 0; k < kNewWords; k++) {
      Query more[kQueries];
      make(more);
      for (int i = 0; i < kQueries; i++) fresh[i].push_back(more[i]);
    }

    // The word index of the older databases, both generations.
    for (int gen : {3, 4}) {
      xtfix::WordIndex34 wi;
      wi.generation = gen;
      wi.compress = gen == 4;
      for (int w = 0; w < kVocabulary; w++) {
        xtfix::IndexWord iw;
        iw.word = vocab[w];
        for (const auto& o : occ[w]) {
          xtfix::WordOcc wo;
          wo.doc = o.first;
          wo.pos = o.second;
          iw.occ.push_back(wo);
        }
        wi.words.push_back(std::move(iw));
      }
      if (!xtfix::write_words34(wi, base, gen == 3 ? "03teljes" : "04teljes", &why)) return;
    }
    // The newer reader's set, its words in the collation's order.
    {
      std::vector<int> order(kVocabulary);
      for (int w = 0; w < kVocabulary; w++) order[w] = w;
      std::vector<std::wstring> wv(kVocabulary);
      for (int w = 0; w < kVocabulary; w++) wv[w] = wide(vocab[w]);
      std::sort(order.begin(), order.end(),
                [&](int a, int b) { return TvkStringCompareW(wv[a].c_str(), wv[b].c_str(), -1) < 0; });
      xtfix::FtIndexPlan plan;
      plan.timed = true;
      for (int w : order) {
        xtfix::FtWord fw;
        fw.word = wv[w];
        fw.form = xtfix::BlockForm::Deflate;
        for (const auto& o : occ[w]) {
          xtfix::FtOcc fo{o.first};
          fo.para = 1;
          fo.pos = o.second;
          fw.occs.push_back(fo);
        }
        plan.words.push_back(std::move(fw));
      }
      if (!xtfix::write_ft_index(dir.path(), "07teljes", xtfix::ft_index_files(plan), plan, &why)) return;
    }
    // The reference: an FTS5 table of the same documents in a database file.
    if (sqlite3_open((base + "fts.db").c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, "CREATE VIRTUAL TABLE ft USING fts5(body, prefix='3'); BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
      why = "FTS5 table not made";
      return;
    }
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO ft(rowid, body) VALUES(?, ?)", -1, &ins, nullptr);
    for (int d = 0; d < kDocs && ins; d++) {
      std::string text;
      for (uint32_t w : docs[d]) {
        if (!text.empty()) text += ' ';
        text += vocab[w];
      }
      sqlite3_bind_int(ins, 1, d);
      sqlite3_bind_text(ins, 2, text.c_str(), (int)text.size(), SQLITE_TRANSIENT);
      if (sqlite3_step(ins) != SQLITE_DONE) break;
      sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    if (sqlite3_exec(db, "COMMIT; INSERT INTO ft(ft) VALUES('optimize')", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "SELECT rowid FROM ft WHERE ft MATCH ?", -1, &stmt, nullptr) != SQLITE_OK) {
      why = "FTS5 table not filled";
      return;
    }
    std::vector<Query*> all;
    for (int i = 0; i < kQueries; i++) {
      all.push_back(&q[i]);
      for (Query& more : fresh[i]) all.push_back(&more);
    }
    for (Query* query : all) {
      long a = fts(*query);
      query->docs = rows;
      long b = words34(*query, "03teljes");
      bool same = found == query->docs;
      long c = words34(*query, "04teljes");
      same = same && found == query->docs;
      long e = newer(*query);
      same = same && found == query->docs;
      if (a <= 0 || !same) {
        why = std::string("the engines disagree on ") + query->name + " (" + query->match +
              "): FTS5 " + std::to_string(a) + ", word index " + std::to_string(b) + "/" +
              std::to_string(c) + ", newer reader " + std::to_string(e) + " documents" +
              (a == b && a == c && a == e ? ", other ones" : "");
        return;
      }
      query->hits = a;
    }
    ok = true;
  }

  long run_fts(sqlite3_stmt* st, const Query& query) {
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, query.match.c_str(), -1, SQLITE_STATIC);
    rows.clear();
    int r;
    while ((r = sqlite3_step(st)) == SQLITE_ROW) rows.push_back((uint32_t)sqlite3_column_int(st, 0));
    return r == SQLITE_DONE ? (long)rows.size() : -1;
  }
  long fts(const Query& query) { return run_fts(stmt, query); }
  // The first query of a fresh connection.
  long fts_fresh(const Query& query) {
    sqlite3* c = nullptr;
    sqlite3_stmt* st = nullptr;
    long n = -1;
    if (sqlite3_open_v2((base + "fts.db").c_str(), &c, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(c, "SELECT rowid FROM ft WHERE ft MATCH ?", -1, &st, nullptr) == SQLITE_OK)
      n = run_fts(st, query);
    sqlite3_finalize(st);
    sqlite3_close(c);
    return n;
  }
  // Makes the word index's files new to it, as to a reader that has not
  // seen them: their times set to what they are changes the change time,
  // which the kept checks of their start tables compare, and the files it
  // keeps open between searches are closed.
  void forget_words34(const char* name) {
    lumindex3_ForgetKept(nullptr);
    for (const char* ext : {".beg", ".dix"}) {
      std::string path = base + name + ext;
      struct stat st;
      if (stat(path.c_str(), &st) != 0) continue;
      struct timespec times[2] = {st.st_atim, st.st_mtim};
      utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
  }

  std::vector<unsigned char> result = std::vector<unsigned char>(kDocs);

  long words34(const Query& query, const char* name) {
    int r = lumindex3_Best_Search(base.c_str(), name, 0, query.words.c_str(), query.mode, 0, 0, 0, 0,
                                  result.data(), kDocs, nullptr, tmpdir.c_str(), 0);
    if (r != 0) return -100 + r;
    return marked(result.data(), kDocs, &found);
  }

  long newer(const Query& query) {
    TvkFullTextIndexReader reader;
    reader.SetTempFolder(tmpdir.c_str());
    reader.Init(dir.path().c_str(), "07teljes", kDocs, nullptr, nullptr);
    if (reader.StartSearch(query.condition.c_str(), nullptr) != 0) return -1;
    ASearchHits* h = reader.GetResult();
    if (!h || !h->GetData()) {
      found.clear();
      return 0;
    }
    return marked(h->GetData(), h->GetLength(), &found);
  }
};

Env& env() {
  static Env e;
  return e;
}

enum Order { kLater = 0, kFirst = 1, kLaterNew = 2 };

// The two sides of a timed step, functions of their own so that callgrind
// can count each one's instructions: run the benchmark under
//   valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no
//     --toggle-collect='*engine_step*' --toggle-collect='*reference_step*'
// (instrumentation starts with the first timed loop, so the set-up runs
// uninstrumented) and compare the two functions' inclusive counts; each
// run of a row ends with a dump named after the index and the row's
// arguments ("04teljes/4/2").
template <class F>
__attribute__((noinline)) bool engine_step(F& f) {
  return f();
}
template <class F>
__attribute__((noinline)) bool reference_step(F& f) {
  return f();
}

// With FULLTEXT_BENCH_RUSAGE set in the environment, each side's system
// CPU time and minor page faults are counted as well (counters sys_ms,
// ref_sys_ms, faults, ref_faults): where its CPU time goes that an
// instruction count does not show. Off by default, since the two calls
// that read them fall inside the timed parts.
struct Usage {
  double sys = 0, faults = 0;
  static bool on() {
    static const bool set = getenv("FULLTEXT_BENCH_RUSAGE") != nullptr;
    return set;
  }
  template <class F>
  bool count(F f) {
    if (!on()) return f();
    struct rusage a, b;
    getrusage(RUSAGE_THREAD, &a);
    bool ok = f();
    getrusage(RUSAGE_THREAD, &b);
    sys += (double)(b.ru_stime.tv_sec - a.ru_stime.tv_sec) * 1e3 + (double)(b.ru_stime.tv_usec - a.ru_stime.tv_usec) / 1e3;
    faults += (double)(b.ru_minflt - a.ru_minflt);
    return ok;
  }
};

// One engine against FTS5, the query's kind and the order (first, later,
// later with new words) after the range's two arguments; forget() makes the
// engine's next query a first one. Each answer is checked as the set of
// documents found, outside the timed parts.
template <class Road, class Forget>
void paired(benchmark::State& state, const char* engine, Road road, Forget forget) {
  if (!env().ok) {
    state.SkipWithError(env().why.c_str());
    return;
  }
  const int kind = (int)state.range(0);
  const Order order = (Order)state.range(1);
  const Query& base = env().q[kind];
  state.SetLabel(std::string(base.name) +
                 (order == kFirst ? ", first" : order == kLater ? ", later" : ", later, new words"));
  if (order != kFirst) {
    // The reader's first look and FTS5's statement are behind it.
    if (road(base) != base.hits || env().fts(base) != base.hits) {
      state.SkipWithError("wrong number of hits");
      return;
    }
  }
  Paired pair;
  long n = 0;
  double hits = 0;
  Usage engine_use, ref_use;
  CALLGRIND_START_INSTRUMENTATION;
  for (auto _ : state) {
    const Query& query =
        order == kLaterNew ? env().fresh[kind][(size_t)(n % kNewWords)] : base;
    n++;
    if (order == kFirst) forget();
    auto engine = [&] { return road(query) == query.hits; };
    auto reference = [&] {
      return (order == kFirst ? env().fts_fresh(query) : env().fts(query)) == query.hits;
    };
    bool ok = pair.step(
        state, [&] { return engine_use.count([&] { return engine_step(engine); }); },
        [&] { return ref_use.count([&] { return reference_step(reference); }); });
    if (!ok) return;
    if (env().found != query.docs || env().rows != query.docs) {
      state.SkipWithError("other documents found");
      return;
    }
    hits += (double)query.hits;
  }
  // Under callgrind, a dump per run of a row, named after it.
  std::string dump = std::string(engine) + "/" + std::to_string(kind) + "/" + std::to_string((int)order);
  CALLGRIND_DUMP_STATS_AT(dump.c_str());
  pair.report(state);
  state.counters["hits"] = n ? hits / (double)n : 0;
  if (Usage::on() && n) {
    state.counters["sys_ms"] = engine_use.sys / (double)n;
    state.counters["ref_sys_ms"] = ref_use.sys / (double)n;
    state.counters["faults"] = engine_use.faults / (double)n;
    state.counters["ref_faults"] = ref_use.faults / (double)n;
  }
  state.counters["words"] = (double)base.matched;
}

void words34(benchmark::State& state, const char* name, long bound) {
  long old = lumindex3_SetMemoryBound(bound);
  paired(state, name, [name](const Query& q) { return env().words34(q, name); },
         [name] { env().forget_words34(name); });
  lumindex3_SetMemoryBound(old);
}

// The bound the word index starts with.
long default_bound() {
  static const long bound = [] {
    long b = lumindex3_SetMemoryBound(0);
    lumindex3_SetMemoryBound(b);
    return b;
  }();
  return bound;
}

void BM_WordIndex3(benchmark::State& state) { words34(state, "03teljes", default_bound()); }
void BM_WordIndex4(benchmark::State& state) { words34(state, "04teljes", default_bound()); }
// The word index's file road: every query's entries, hit lists and inflated
// blocks in temporary files, as when a query outgrows its memory bound.
void BM_WordIndex3Files(benchmark::State& state) { words34(state, "03teljes", 0); }
void BM_WordIndex4Files(benchmark::State& state) { words34(state, "04teljes", 0); }
void BM_NewerReader(benchmark::State& state) {
  paired(state, "07teljes", [](const Query& q) { return env().newer(q); }, [] { TvkIndexFilePool::Clear(); });
}

#define FT_QUERIES ArgsProduct({benchmark::CreateDenseRange(0, kQueries - 1, 1), {kFirst, kLater, kLaterNew}})->UseManualTime()->Unit(benchmark::kMillisecond)
BENCHMARK(BM_WordIndex3)->FT_QUERIES;
BENCHMARK(BM_WordIndex4)->FT_QUERIES;
BENCHMARK(BM_NewerReader)->FT_QUERIES;
BENCHMARK(BM_WordIndex3Files)->FT_QUERIES;
BENCHMARK(BM_WordIndex4Files)->FT_QUERIES;

}  // namespace
