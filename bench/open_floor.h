// Benchmark support: the engine's open of a law text and its floor, shared
// by every benchmark that times an opening so that all of them time the
// same thing. The floor is what any reader of the kind-8 store must do to
// have a text's lines: read the text's store record and its text stream
// (the first of its six; the engine's open inflates no other), inflate it,
// decipher the text and split it into lines with memchr, all in memory. The two laws of 3,000 paragraphs: the long law of the fixture
// (mixed markup: tables, pictures, footnotes, links) and the window's law
// (short paragraphs of plain running text under headings, which inflate
// fast, so the engine's own work weighs more beside its floor).
// Header-only; zlib, Google Benchmark, the engine and the fixture writer.
#ifndef XT_BENCH_OPEN_FLOOR_H
#define XT_BENCH_OPEN_FLOOR_H

#include <benchmark/benchmark.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/platform/xl_bytes.h"
#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "tests/fixture/fixture.h"
#include "tests/fixture/fixture_long.h"

namespace openfloor {

const int kParas = 3000;

inline bool inflate_raw(const std::vector<unsigned char>& in, size_t off, size_t len,
                        std::string* out) {
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return false;
  z.next_in = const_cast<unsigned char*>(in.data() + off);
  z.avail_in = (uInt)len;
  char buf[65536];
  int rc;
  do {
    z.next_out = (Bytef*)buf;
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    out->append(buf, sizeof buf - z.avail_out);
  } while (rc == Z_OK);
  inflateEnd(&z);
  return rc == Z_STREAM_END;
}

// Opens text `index` of the store (pointer file, data file) down to its
// lines; the line count, or -1 when the record does not read. *bytes (when
// given) receives the text's length.
inline long open_text(const std::string& pointer_file, const std::string& data_file,
                      unsigned index, size_t* bytes = nullptr) {
  unsigned char rec[32];
  FILE* p = fopen(pointer_file.c_str(), "rb");
  bool ok = p && fseek(p, 32L * index, SEEK_SET) == 0 && fread(rec, 32, 1, p) == 1;
  if (p) fclose(p);
  if (!ok) return -1;
  size_t len = xl_le32(rec + 4);
  std::vector<unsigned char> packed(len);
  FILE* d = fopen(data_file.c_str(), "rb");
  ok = d && fseek(d, (long)xl_le32(rec), SEEK_SET) == 0 && fread(packed.data(), 1, len, d) == len;
  if (d) fclose(d);
  std::string text;
  if (!ok || (len && !inflate_raw(packed, 0, len, &text))) return -1;
  for (char& c : text) c = (char)(c ^ 0xB7);
  long lines = 0;
  for (const char *s = text.data(), *end = s + text.size(); s < end; lines++) {
    const char* nl = (const char*)memchr(s, '\n', (size_t)(end - s));
    s = nl ? nl + 1 : end;
  }
  if (bytes) *bytes = text.size();
  return lines;
}

// The window's law: kParas short paragraphs of running text (a heading
// every 40), as database `number`.
inline xtfix::Database window_law(int number = 1) {
  std::vector<std::string> paras;
  for (int k = 0; k < kParas; k++)
    paras.push_back((k % 40 == 0) ? "@A2~" + std::to_string(k / 40 + 1) + ". fejezet"
                                  : "@M3~" + std::to_string(k) +
                                        ". § A bekezdés szövege, benne @G4~kiemelés@G0~ és "
                                        "lábjegyzet@Bmegjegyzés~, hogy a sor törjön és a "
                                        "sorkizárás is dolgozzon a szélesebb ablakban.");
  paras.push_back("@N%~");
  return xtfix::one_law(paras, "", number);
}

// The long law of the fixture as database `number`.
inline xtfix::Database long_law(int number = 1) { return xtfix::long_database(number, kParas); }

// Opens the first text of the started installation's database `number`
// in a free slot and closes it, once per iteration; the close is timed
// only with `close_timed`. The memory bound is `bound` meanwhile (0: every
// text goes through a file first and every work file is a file, the road
// of texts above the bound).
inline void engine_open(benchmark::State& state, const xtfix::ExpectedDatabase& db, long bound,
                        bool close_timed) {
  const std::string& line = db.documents[0].title_line;
  int dt = xl_dbase_no2dt(db.number);
  long old = xl_text_setmembound(bound);
  for (auto _ : state) {
    int slot = xl_list_freemt();
    if (slot < 0 || xl_list_open(-1, slot, 1, line.c_str(), dt, 0, 0, 1) < 0) {
      state.SkipWithError("the text did not open");
      break;
    }
    if (!close_timed) state.PauseTiming();
    xl_text_close(slot);
    if (!close_timed) state.ResumeTiming();
  }
  xl_text_setmembound(old);
}

// The floor of opening the first text of database `db`, once per iteration;
// counters: its lines and bytes.
inline void floor(benchmark::State& state, const xtfix::ExpectedDatabase& db) {
  long lines = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    lines = open_text(db.pointer_file, db.data_file, db.documents[0].store_index, &bytes);
    if (lines < 0) {
      state.SkipWithError("the store record did not read");
      return;
    }
    benchmark::DoNotOptimize(lines);
  }
  state.counters["lines"] = (double)lines;
  state.counters["bytes"] = (double)bytes;
}

}  // namespace openfloor

#endif
