// Tests of the record cache's look-up by key against a model of the cache
// as a plain array searched entry by entry: every look-up finds the same
// data, and a full cache gives up the same entry (the first free one, else
// the least used, the first of equals) in scripted sequences and in a long
// mixed one over a few slots. Relies on engine/xl_cache.h only.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/xl_cache.h"

namespace {

// The cache as an array: look-ups make an entry the youngest (100) and age
// every entry by one; an add takes the same key's entry, else the first
// free one, else the first of the least used.
class Model {
 public:
  struct E {
    bool used = false;
    int kind = 0, number = 0, age = 0;
    std::string data;
  };
  std::vector<E> e = std::vector<E>(XL_CACHE_ENTRIES);

  void add(int kind, int number, const std::string& data) {
    int match = -1, free = -1, oldest = -1;
    for (int i = 0; i < XL_CACHE_ENTRIES; i++) {
      if (e[i].used) {
        if (e[i].kind == kind && e[i].number == number) {
          match = i;
          break;
        }
        if (oldest < 0 || e[i].age < e[oldest].age) oldest = i;
      } else if (free < 0) {
        free = i;
      }
    }
    int t = match >= 0 ? match : free >= 0 ? free : oldest;
    e[t] = E{true, kind, number, 100, data};
  }
  const std::string* get(int kind, int number) {
    for (E& x : e) {
      if (!x.used || x.kind != kind || x.number != number) continue;
      x.age = 100;
      for (E& y : e)
        if (y.used && y.age > 0) y.age--;
      return &x.data;
    }
    return nullptr;
  }
  void del() { e.assign(XL_CACHE_ENTRIES, E{}); }
  void deltipus(int kind) {
    for (E& x : e)
      if (x.used && x.kind == kind) x = E{};
  }
};

enum Op { ADD, GET, DEL, DELKIND };
struct Step {
  Op op;
  int kind, number;
};

class CacheLookupTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(0, xl_cache_open(0)); }
  void TearDown() override { xl_cache_close(); }

  // Runs the steps on slot `slot` and on the model; every look-up must
  // agree. Returns the number of look-ups that found something.
  int run(int slot, Model& m, const std::vector<Step>& steps, int* serial) {
    int found = 0;
    for (const Step& s : steps) {
      switch (s.op) {
        case ADD: {
          std::string d = std::to_string(s.kind) + ":" + std::to_string(s.number) + "#" +
                          std::to_string((*serial)++);
          EXPECT_EQ(0, xl_cache_addstr(slot, s.kind, s.number, d.c_str()));
          m.add(s.kind, s.number, d);
          break;
        }
        case GET: {
          const std::string* want = m.get(s.kind, s.number);
          const char* got = xl_cache_get(slot, s.kind, s.number);
          if (want) {
            EXPECT_NE(nullptr, got) << "kind " << s.kind << " number " << s.number;
            if (got) {
              EXPECT_EQ(*want, std::string(got));
            }
            found++;
          } else {
            EXPECT_EQ(nullptr, got) << "kind " << s.kind << " number " << s.number;
          }
          break;
        }
        case DEL:
          EXPECT_EQ(0, xl_cache_del(slot));
          m.del();
          break;
        case DELKIND:
          EXPECT_EQ(0, xl_cache_deltipus(slot, s.kind));
          m.deltipus(s.kind);
          break;
      }
    }
    return found;
  }

  // Every key the steps name is looked up once more at the end.
  static std::vector<Step> probe_all(const std::vector<Step>& steps) {
    std::vector<Step> p;
    for (const Step& s : steps)
      if (s.op == ADD) p.push_back(Step{GET, s.kind, s.number});
    return p;
  }
};

std::vector<Step> fill(int kind, int from, int count) {
  std::vector<Step> v;
  for (int n = from; n < from + count; n++) v.push_back(Step{ADD, kind, n});
  return v;
}

std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(CacheLookupTest, ScriptedSequencesAgreeWithTheArrayModel) {
  const int P = XL_CACHE_PARA, T = XL_CACHE_PARATEXT, C = XL_CACHE_CIM;
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"a full cache gives up its first entry when none was looked up", fill(P, 0, 100) + fill(P, 100, 3)},
      {"looked-up entries stay, the others go first",
       fill(P, 0, 100) + std::vector<Step>{{GET, P, 0}, {GET, P, 1}, {GET, P, 2}} + fill(P, 100, 5)},
      {"an add under a present key replaces it in place",
       fill(P, 0, 100) + std::vector<Step>{{ADD, P, 50}, {GET, P, 50}} + fill(P, 100, 2)},
      {"ages stop at zero: after many look-ups of one entry the oldest of equals is the first",
       fill(T, 0, 100) + std::vector<Step>(150, Step{GET, T, 99}) + fill(T, 200, 4)},
      {"a freed entry is taken before any old one",
       fill(C, 0, 100) + std::vector<Step>{{DELKIND, C, 0}} + fill(P, 0, 2) + fill(C, 500, 100)},
      {"the same number under other kinds is another entry",
       std::vector<Step>{{ADD, P, 7}, {ADD, T, 7}, {ADD, C, 7}, {GET, T, 7}, {DELKIND, T, 0}, {GET, T, 7}, {GET, P, 7}}},
      {"deleting the slot empties it, adds then fill from the first entry",
       fill(P, 0, 100) + std::vector<Step>{{DEL, 0, 0}} + fill(P, 300, 101)},
      {"negative and large numbers are keys like any",
       std::vector<Step>{{ADD, P, -1}, {ADD, P, INT32_MAX}, {ADD, P, INT32_MIN}, {GET, P, -1}, {GET, P, INT32_MAX}}},
  };
  int serial = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Model m;
    ASSERT_EQ(0, xl_cache_del(5));
    run(5, m, c.steps, &serial);
    run(5, m, probe_all(c.steps), &serial);
  }
}

TEST_F(CacheLookupTest, AMixedSequenceOverSeveralSlotsAgreesWithTheModel) {
  // A fixed pseudo-random walk: keys of three kinds over a range a little
  // wider than the cache, look-ups three times as often as adds, now and
  // then a kind or the slot deleted.
  const int kinds[3] = {XL_CACHE_PARA, XL_CACHE_PARATEXT, XL_CACHE_XLST};
  uint32_t x = 12345;
  auto next = [&x] {
    x = x * 1103515245u + 12345u;
    return (x >> 8) & 0xFFFF;
  };
  Model models[3];
  int serial = 0, found = 0;
  for (int i = 0; i < 20000; i++) {
    int slot = (int)(next() % 3);
    int kind = kinds[next() % 3];
    int number = (int)(next() % 140);
    unsigned r = next() % 1000;
    Op op = r < 240 ? ADD : r < 998 ? GET : r < 999 ? DELKIND : DEL;
    found += run(slot * 7, models[slot], {Step{op, kind, number}}, &serial);
    if (HasFailure()) FAIL() << "step " << i;
  }
  EXPECT_GT(found, 1000);  // the walk did hit the cache, evictions and all
}

}  // namespace
