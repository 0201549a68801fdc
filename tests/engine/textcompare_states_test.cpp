// Tests of the comparison text of two time states: on laws whose paragraphs
// are new, changed, removed, moved, without chain number or sharing one, the
// file xl_text_compare (or xl_text_compare_older) writes equals, byte for
// byte, the one the plain algorithm writes (each paragraph's chain looked
// for by scanning the other state from after the last match, reading both
// states paragraph by paragraph), for every paragraph and for a selection
// in either state, with the states' work files in memory and on disk (a
// bound of 0, the road of large texts), and on a long law made at random;
// and the paragraphs of both states read in any order are their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/xl_access.h"
#include "engine/xl_click.h"
#include "engine/xl_records.h"
#include "engine/xl_compare.h"
#include "engine/xl_markup.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "engine/xl_textcompare.h"
#include "engine/xl_timestate.h"
#include "search/xl_findnext.h"
#include "search/xl_lists.h"
#include "tests/support/app_double.h"
#include "tests/support/fs_limits.h"
#include "tests/support/open_env.h"

namespace {

const std::uint16_t d0 = xtfix::day(2005, 1, 1), d1 = xtfix::day(2008, 1, 1);

// The comparison text as the plain algorithm writes it, walking the newer
// state (or the older one, for a selection made there): each walked
// paragraph's chain looked for in the other state from after the last
// match; the older state's paragraphs and words are the deleted ones.
std::string plain_compare(int older, int newer, long first, long end, int all,
                          bool walk_older = false) {
  std::string out = "\r\n";
  std::vector<char> result(XL_PARACOMPARAL_RESULTSIZE);
  auto markup = [](int slot, long p) {
    const char* m = xl_text_para(slot, p);
    return std::string(m ? m : "");
  };
  const int walked = walk_older ? older : newer, other = walk_older ? newer : older;
  auto alone = [&](const std::string& m, bool is_older) {
    if (is_older)
      xl_paracomparal_delete(m.c_str(), result.data(), (int)result.size());
    else
      xl_paracomparal_insert(m.c_str(), result.data(), (int)result.size());
    out += std::string(result.data()) + "\r\n";
  };
  long last = -1;
  bool run = false;
  for (long j = first; j < end; j++) {
    if (xl_text_paraisinclude(walked, j) > 0) continue;
    if (all != 1 && xl_text_parasele(walked, j) <= 0) {
      if (run) out += "@N~\r\n";
      run = false;
      continue;
    }
    std::string now = markup(walked, j);
    long chain = xl_text_lancolasiname(walked, j);
    long found = chain >= 0 ? xl_find_lancnocomparal(other, chain, last + 1, 0, 0) : -1;
    if (found < 0) {
      alone(now, walk_older);
    } else {
      if (run && last >= 0)
        for (long k = last + 1; k < found; k++) {
          if (xl_text_paraisinclude(other, k) > 0) continue;
          alone(markup(other, k), !walk_older);
        }
      std::string then = markup(other, found);
      const std::string& o = walk_older ? now : then;
      const std::string& n = walk_older ? then : now;
      xl_paracomparal(o.c_str(), n.c_str(), result.data(), (int)result.size());
      out += std::string(result.data()) + "\r\n";
      last = found;
    }
    run = true;
  }
  if (run) out += "@N~\r\n";
  return out;
}

xtfix::Paragraph older_only(const std::string& m) { return {m, d0, d1}; }
xtfix::Paragraph newer_only(const std::string& m) { return {m, d1, xtfix::kDayNoEnd}; }
xtfix::Paragraph both(const std::string& m) { return {m}; }

struct Case {
  const char* name;
  std::vector<xtfix::Paragraph> paras;
};

std::vector<Case> cases() {
  std::vector<Case> out;
  out.push_back({"changed, new and removed paragraphs",
                 {both("@A1~I. Fejezet"), older_only("@11~1. § A régi szöveg marad."),
                  newer_only("@11~1. § A új szöveg marad."), older_only("@12~2. § Hatályát vesztette."),
                  newer_only("@13~3. § Egészen új bekezdés."), both("@14~4. § Változatlan.")}});
  out.push_back({"moved paragraphs put the skipped ones out as removed",
                 {older_only("@1a~A első."), older_only("@1b~B második."),
                  older_only("@1c~C harmadik."), newer_only("@1c~C harmadik, most elöl."),
                  newer_only("@1a~A első."), newer_only("@1b~B második.")}});
  out.push_back({"shared chain numbers and paragraphs without one",
                 {older_only("@17~Egy."), older_only("@17~Kettő."), older_only("Lánc nélkül."),
                  newer_only("@17~Egy, új."), newer_only("@17~Kettő, új."),
                  newer_only("@17~Három, új."), newer_only("Lánc nélkül, új.")}});
  Case many{"a long text with every third paragraph new", {}};
  for (int k = 0; k < 120; k++) {
    char chain[16];
    std::snprintf(chain, sizeof chain, "@1%x~", k + 1);
    std::string text = std::string(chain) + std::to_string(k) + ". § A bekezdés szövege";
    if (k % 3 == 0) {
      many.paras.push_back(newer_only(text + " új."));
    } else if (k % 7 == 0) {
      many.paras.push_back(older_only(text + " régi."));
    } else {
      many.paras.push_back(older_only(text + " régi, hosszabb."));
      many.paras.push_back(newer_only(text + " mai."));
    }
  }
  out.push_back(many);
  // At random: each chain new, removed, changed by a word, kept, or its
  // paragraph without a chain number; sometimes a heading.
  Case mixed{"a long law made at random", {}};
  std::mt19937 rng(20261216);
  std::uniform_int_distribution<int> pick(0, 99), word(0, 40);
  for (int k = 0; k < 600; k++) {
    char chain[16];
    std::snprintf(chain, sizeof chain, "@1%x~", k + 1);
    std::string text = std::to_string(k) + ". § A bekezdés " + std::to_string(word(rng)) +
                       " szövege, amely a " + std::to_string(word(rng)) + ". pontot módosítja";
    const int p = pick(rng);
    if (p < 5) text = "@A1~" + text;
    if (p < 15) {
      mixed.paras.push_back(newer_only(chain + text + " új."));
    } else if (p < 25) {
      mixed.paras.push_back(older_only(chain + text + " régi."));
    } else if (p < 55) {
      mixed.paras.push_back(older_only(chain + text + " régi."));
      mixed.paras.push_back(newer_only(chain + text + " mai " + std::to_string(word(rng)) + "."));
    } else if (p < 60) {
      mixed.paras.push_back(older_only(text + " lánc nélkül."));
      mixed.paras.push_back(newer_only(text + " lánc nélkül, új."));
    } else {
      mixed.paras.push_back(both(chain + text + "."));
    }
  }
  out.push_back(mixed);
  return out;
}

// Restores the engine's memory bound for texts and work files.
struct Bound {
  long old;
  explicit Bound(long bytes) : old(xl_text_setmembound(bytes)) {}
  ~Bound() { xl_text_setmembound(old); }
};

// A law of these paragraphs installed, its newest state and its oldest
// (the first time state) open.
struct States {
  explicit States(const std::vector<xtfix::Paragraph>& paras) {
    xtfix::Database db = xtopen::laws_db(0);
    xtfix::Document d = xtopen::law(0);
    d.paragraphs = paras;
    db.documents.push_back(d);
    xtfix::Installation in;
    in.databases.push_back(db);
    inst = std::make_unique<xtopen::Installed>(in);
  }
  ~States() {
    if (older >= 0) xl_text_close(older);
    if (newer >= 0) xl_text_close(newer);
  }
  void open() {
    ASSERT_TRUE(inst->ok()) << inst->error();
    ASSERT_EQ(0, inst->start());
    newer = xl_list_freemt();
    ASSERT_GE(newer, 0);
    ASSERT_GE(xl_list_open(-1, newer, 1, inst->db().documents[0].title_line.c_str(),
                           xl_dbase_no2dt(1), 0, 0, 1),
              0);
    older = xl_text_openreference(newer, inst->db().documents[0].file_name.c_str());
    ASSERT_GE(older, 0);
    idostru t;
    ASSERT_GE(xl_time_open(older), 2);
    ASSERT_EQ(0, xl_time_data(0, &t));
    xl_time_close();
    ASSERT_EQ(0, xl_text_setdate(older, t.from, t.to, 0));
    ASSERT_EQ(0, xl_text_reopen(older));
  }
  std::unique_ptr<xtopen::Installed> inst;
  int newer = -1, older = -1;
};

void check_case(const Case& c) {
  States states(c.paras);
  ASSERT_NO_FATAL_FAILURE(states.open());
  const int newer = states.newer, older = states.older;
  // Every paragraph and every second one selected, in the newer state (the
  // comparison walks it) and in the older one (it walks the older state).
  struct Walk {
    const char* name;
    bool older;
    int all;
  } const walks[] = {{"every paragraph", false, 1},
                     {"every second paragraph of the newer state selected", false, 0},
                     {"every second paragraph of the older state selected", true, 0}};
  for (const Walk& w : walks) {
    SCOPED_TRACE(w.name);
    const int walked = w.older ? older : newer;
    long count = xl_text_paracount(walked);
    ASSERT_GT(count, 0);
    xl_text_paraseleall(newer, 0);
    xl_text_paraseleall(older, 0);
    if (!w.all)
      for (long p = 0; p < count; p += 2) xl_text_paraseleset(walked, p, 1);
    std::string want = plain_compare(older, newer, 0, count, w.all, w.older);
    char file[4096] = "";
    ASSERT_EQ(0, w.older ? xl_text_compare_older(older, newer, file, 0, count, w.all, 0)
                         : xl_text_compare(older, newer, file, 0, count, w.all, 0));
    std::string got = xttest::file_text(file);
    std::remove(file);
    EXPECT_EQ(want, got);
    EXPECT_NE(std::string::npos, got.find("@V~@G")) << "the text holds change marks";
  }
}

TEST(TextCompare, WritesWhatThePlainAlgorithmWrites) {
  for (long bound : {(long)XL_TEXT_MEMBOUND, 0L}) {
    SCOPED_TRACE(bound ? "work files in memory" : "work files on disk");
    Bound keep(bound);
    for (const Case& c : cases()) {
      SCOPED_TRACE(c.name);
      check_case(c);
    }
  }
}

// The comparison reads one state's paragraphs in order and the other's in
// between, and the engine reads a text ahead of the paragraph asked for:
// every paragraph of both states, read in text order, backwards and
// alternately between the states with their caches emptied, is its own, on
// texts several times longer than what is read ahead at once.
TEST(TextCompare, ParagraphsOfBothStatesAreTheirOwnInAnyOrder) {
  const int kChains = 900;
  auto text = [](char state, int k) {
    char head[32];
    std::snprintf(head, sizeof head, "@1%x~%c%d ", k + 1, state, k);
    std::string t = head;
    for (int w = 0; w < 12; w++) t += std::string(1, state) + std::to_string(k * 13 + w) + " szoveg ";
    return t;
  };
  std::vector<xtfix::Paragraph> paras;
  for (int k = 0; k < kChains; k++) {
    paras.push_back(older_only(text('O', k)));
    paras.push_back(newer_only(text('N', k)));
  }
  for (long bound : {(long)XL_TEXT_MEMBOUND, 0L}) {
    SCOPED_TRACE(bound ? "work files in memory" : "work files on disk");
    Bound keep(bound);
    States states(paras);
    ASSERT_NO_FATAL_FAILURE(states.open());
    struct Reading {
      int slot;
      char state;
    };
    // The paragraph's own text after the state's day field.
    auto own = [](const char* m, const std::string& t) {
      std::string got = m ? m : "<null>";
      return got.size() >= t.size() ? got.substr(got.size() - t.size()) : got;
    };
    const Reading readings[] = {{states.older, 'O'}, {states.newer, 'N'}};
    auto check = [&](const Reading& r, long p, const char* how) {
      const std::string t = text(r.state, (int)p);
      ASSERT_EQ(t, own(xl_text_para(r.slot, p), t)) << how;
    };
    for (const Reading& r : readings) {
      ASSERT_EQ(kChains, xl_text_paracount(r.slot));
      for (long p = 0; p < kChains; p++) ASSERT_NO_FATAL_FAILURE(check(r, p, "in text order"));
    }
    std::vector<long> order(kChains);
    for (long p = 0; p < kChains; p++) order[(size_t)p] = kChains - 1 - p;
    std::vector<long> shuffled = order;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    for (const std::vector<long>* o : {&order, &shuffled}) {
      const char* how = o == &order ? "backwards" : "at random";
      for (const Reading& r : readings) {
        xl_list_clearbuffers(r.slot);
        for (long p : *o) ASSERT_NO_FATAL_FAILURE(check(r, p, how));
      }
    }
    xl_list_clearbuffers(states.older);
    xl_list_clearbuffers(states.newer);
    for (long p : shuffled)
      for (const Reading& r : readings) ASSERT_NO_FATAL_FAILURE(check(r, p, "alternately"));
  }
}

// A comparison whose file meets the kernel's file-size limit (in a child
// process, the retry question answered No) fails and leaves no crash;
// one that just fits is whole.
TEST(TextCompare, FileSizeLimitFailsTheComparison) {
  const std::vector<Case> all = cases();
  States states(all.back().paras);
  ASSERT_NO_FATAL_FAILURE(states.open());
  const long count = xl_text_paracount(states.newer);
  char file[4096] = "";
  ASSERT_EQ(0, xl_text_compare(states.older, states.newer, file, 0, count, 1, 0));
  const std::string want = xttest::file_text(file);
  std::remove(file);
  const long size = (long)want.size();
  ASSERT_GT(size, 4096);
  struct Limit {
    const char* what;
    long bytes;
    int rc;
  };
  const Limit limits[] = {
      {"far below the text", 1000, -1},
      {"one byte short: the last piece fails", size - 1, -1},
      {"exactly the text", size, 0},
  };
  for (const Limit& l : limits) {
    SCOPED_TRACE(l.what);
    int r = xttest::with_fsize_limit(l.bytes, [&]() {
      AppDouble app;
      app.default_answer = HMB_IDNO;
      char out[4096] = "";
      int code = 0;
      if (xl_text_compare(states.older, states.newer, out, 0, count, 1, 0) != l.rc) code |= 1;
      if (l.rc == 0 && xttest::file_text(out) != want) code |= 2;
      std::remove(out);
      return code;
    });
    EXPECT_EQ(0, r) << "1: the result differs; 2: the text differs; -1: the child died";
  }
}

}  // namespace
