// Benchmarks of opening the 3,000-paragraph law in the engine (the list
// opened with its work files and visible tables, then closed), timed per
// open, beside the floor in the same binary: reading the text's store record
// and its six streams, inflating them, deciphering the text and splitting it
// into lines with memchr, all in memory.
#include <benchmark/benchmark.h>

#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "tests/fixture/fixture_long.h"
#include "tests/support/open_env.h"

namespace {

const int kParas = 3000;

struct Env {
  std::unique_ptr<xtopen::Installed> inst;
  std::string why;
  bool ok = false;
  Env() {
    xtfix::Installation in;
    in.databases.push_back(xtfix::long_database(1, kParas));
    inst = std::make_unique<xtopen::Installed>(in);
    if (!inst->ok() || inst->start() != 0) {
      why = "fixture installation failed: " + inst->error();
      return;
    }
    ok = true;
  }
};

Env& env() {
  static Env e;
  return e;
}

void BM_EngineOpenText(benchmark::State& state) {
  if (!env().ok) {
    state.SkipWithError(env().why.c_str());
    return;
  }
  const std::string& line = env().inst->db().documents[0].title_line;
  for (auto _ : state) {
    int slot = xl_list_freemt();
    if (slot < 0 || xl_list_open(-1, slot, 1, line.c_str(), xl_dbase_no2dt(1), 0, 0, 1) < 0) {
      state.SkipWithError("the text did not open");
      return;
    }
    xl_text_close(slot);
  }
}
BENCHMARK(BM_EngineOpenText)->Unit(benchmark::kMillisecond);

uint32_t u32(const unsigned char* p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

bool inflate_raw(const std::vector<unsigned char>& in, size_t off, size_t len, std::string* out) {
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

// The floor: what any reader of the store must do to have the lines.
void BM_OpenFloor(benchmark::State& state) {
  if (!env().ok) {
    state.SkipWithError(env().why.c_str());
    return;
  }
  const xtfix::ExpectedDatabase& db = env().inst->db();
  const unsigned index = db.documents[0].store_index;
  size_t lines = 0;
  for (auto _ : state) {
    unsigned char rec[32];
    FILE* p = fopen(db.pointer_file.c_str(), "rb");
    bool ok = p && fseek(p, 32L * index, SEEK_SET) == 0 && fread(rec, 32, 1, p) == 1;
    if (p) fclose(p);
    size_t total = 0;
    for (int k = 0; k < 6; k++) total += u32(rec + 4 + 4 * k);
    std::vector<unsigned char> packed(total);
    FILE* d = ok ? fopen(db.data_file.c_str(), "rb") : nullptr;
    ok = d && fseek(d, (long)u32(rec), SEEK_SET) == 0 && fread(packed.data(), 1, total, d) == total;
    if (d) fclose(d);
    std::string streams[6];
    size_t off = 0;
    for (int k = 0; k < 6 && ok; k++) {
      size_t len = u32(rec + 4 + 4 * k);
      if (len) ok = inflate_raw(packed, off, len, &streams[k]);
      off += len;
    }
    if (!ok) {
      state.SkipWithError("the store record did not read");
      return;
    }
    std::string& text = streams[0];
    for (char& c : text) c = (char)(c ^ 0xB7);
    lines = 0;
    for (const char *s = text.data(), *end = s + text.size(); s < end; lines++) {
      const char* nl = (const char*)memchr(s, '\n', (size_t)(end - s));
      s = nl ? nl + 1 : end;
    }
    benchmark::DoNotOptimize(lines);
  }
  state.counters["lines"] = (double)lines;
}
BENCHMARK(BM_OpenFloor)->Unit(benchmark::kMillisecond);

}  // namespace
