// Benchmarks of the platform layer's guarded streams on the word indexes'
// pattern: 100,000 records of 16 bytes written one by one, read back one by
// one, and read with a seek to the record before every read (the record
// readers' road), each run in one loop with its floor (bench/paired.h): the
// same records on a plain stdio stream with the same 2,048-byte buffer. The
// seek road's floor seeks only when the record wanted is not where the
// stream stands, which a reader that knows its position never needs to do
// here, so its floor is the sequential read: the guarded stream must find
// that a seek asks for the place it is at, the floor need not ask.
#include <benchmark/benchmark.h>

#include <stdio.h>
#include <unistd.h>

#include <string>

#include "bench/paired.h"
#include "engine/platform/xl_io.h"

namespace {

const int kRecords = 100000;
const unsigned kSize = 16;

// The two files, removed at the end; the names live with the object that
// removes them (names kept in function statics would be gone by then).
struct Files {
  std::string road = "/tmp/xt_io_bench_" + std::to_string(getpid()) + ".bin";
  std::string floor = "/tmp/xt_io_bench_" + std::to_string(getpid()) + ".floor";
  ~Files() {
    remove(road.c_str());
    remove(floor.c_str());
  }
} files;

const std::string& path() { return files.road; }
const std::string& floor_path() { return files.floor; }

const char kRec[kSize] = "0123456789abcde";

bool guarded_write() {
  IO_FILE* f = io_fopen(path().c_str(), "w+b", 0);
  if (!f) return false;
  bool ok = true;
  for (int i = 0; i < kRecords; i++) ok = io_fwrite(kRec, kSize, 1, f) == 1 && ok;
  return io_fclose(f) == 0 && ok;
}

bool stdio_write() {
  static char buf[IO_BUFSIZE];
  FILE* f = fopen(floor_path().c_str(), "w+b");
  if (!f) return false;
  setvbuf(f, buf, _IOFBF, sizeof buf);
  bool ok = true;
  for (int i = 0; i < kRecords; i++) ok = fwrite(kRec, kSize, 1, f) == 1 && ok;
  return fclose(f) == 0 && ok;
}

// Each record read is checked, so that neither road can skip its work.
bool guarded_read(bool seek) {
  IO_FILE* f = io_fopen(path().c_str(), "rb", 0);
  if (!f) return false;
  char rec[kSize];
  bool ok = true;
  for (int i = 0; i < kRecords && ok; i++) {
    if (seek) ok = io_fseek(f, (long)i * kSize, SEEK_SET) == 0;
    ok = ok && io_fread(rec, kSize, 1, f) == 1 && rec[3] == '3';
  }
  io_fclose(f);
  return ok;
}

bool stdio_read(bool seek) {
  static char buf[IO_BUFSIZE];
  FILE* f = fopen(floor_path().c_str(), "rb");
  if (!f) return false;
  setvbuf(f, buf, _IOFBF, sizeof buf);
  char rec[kSize];
  long at = 0;
  bool ok = true;
  for (int i = 0; i < kRecords && ok; i++) {
    long want = (long)i * kSize;
    if (seek && want != at) ok = fseek(f, want, SEEK_SET) == 0;
    ok = ok && fread(rec, kSize, 1, f) == 1 && rec[3] == '3';
    at = want + kSize;
  }
  fclose(f);
  return ok;
}

void BM_IoWrite(benchmark::State& state) {
  Paired pair;
  for (auto _ : state)
    if (!pair.step(state, guarded_write, stdio_write)) return;
  pair.report(state);
  state.SetBytesProcessed((int64_t)state.iterations() * kRecords * kSize);
}
BENCHMARK(BM_IoWrite)->UseManualTime()->Unit(benchmark::kMillisecond);

// seek: 0 sequential, 1 a seek to the record before each read.
void BM_IoRead(benchmark::State& state) {
  if (!stdio_write() || !guarded_write()) {
    state.SkipWithError("cannot write the records");
    return;
  }
  const bool seek = state.range(0) != 0;
  Paired pair;
  for (auto _ : state)
    if (!pair.step(state, [&] { return guarded_read(seek); }, [&] { return stdio_read(seek); }))
      return;
  pair.report(state);
  state.SetBytesProcessed((int64_t)state.iterations() * kRecords * kSize);
}
BENCHMARK(BM_IoRead)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
