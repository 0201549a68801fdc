// Benchmarks of the platform layer's guarded streams on the word indexes'
// pattern: 100,000 records of 16 bytes written one by one, read back one by
// one, and read with a seek before every record (the record readers), each
// beside the same work on a plain stdio stream with the same 2,048-byte
// buffer as the floor.
#include <benchmark/benchmark.h>

#include <stdio.h>
#include <unistd.h>

#include <string>

#include "engine/platform/xl_io.h"

namespace {

const int kRecords = 100000;
const unsigned kSize = 16;

std::string path() {
  static std::string p = "/tmp/xt_io_bench_" + std::to_string(getpid()) + ".bin";
  return p;
}

struct Cleanup {
  ~Cleanup() { remove(path().c_str()); }
} cleanup;

void BM_IoWrite(benchmark::State& state) {
  char rec[kSize] = "0123456789abcde";
  for (auto _ : state) {
    IO_FILE* f = io_fopen(path().c_str(), "w+b", 0);
    if (!f) {
      state.SkipWithError("cannot open");
      return;
    }
    for (int i = 0; i < kRecords; i++) io_fwrite(rec, kSize, 1, f);
    io_fclose(f);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * kRecords * kSize);
}
BENCHMARK(BM_IoWrite)->Unit(benchmark::kMillisecond);

void BM_StdioWriteFloor(benchmark::State& state) {
  char rec[kSize] = "0123456789abcde";
  static char buf[IO_BUFSIZE];
  for (auto _ : state) {
    FILE* f = fopen(path().c_str(), "w+b");
    setvbuf(f, buf, _IOFBF, sizeof buf);
    for (int i = 0; i < kRecords; i++) fwrite(rec, kSize, 1, f);
    fclose(f);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * kRecords * kSize);
}
BENCHMARK(BM_StdioWriteFloor)->Unit(benchmark::kMillisecond);

void write_file() {
  FILE* f = fopen(path().c_str(), "wb");
  char rec[kSize] = "0123456789abcde";
  for (int i = 0; i < kRecords; i++) fwrite(rec, kSize, 1, f);
  fclose(f);
}

// seek: 0 sequential, 1 a seek to the record before each read.
void BM_IoRead(benchmark::State& state) {
  write_file();
  char rec[kSize];
  for (auto _ : state) {
    IO_FILE* f = io_fopen(path().c_str(), "rb", 0);
    for (int i = 0; i < kRecords; i++) {
      if (state.range(0)) io_fseek(f, (long)i * kSize, SEEK_SET);
      io_fread(rec, kSize, 1, f);
    }
    io_fclose(f);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * kRecords * kSize);
}
BENCHMARK(BM_IoRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_StdioReadFloor(benchmark::State& state) {
  write_file();
  char rec[kSize];
  static char buf[IO_BUFSIZE];
  for (auto _ : state) {
    FILE* f = fopen(path().c_str(), "rb");
    setvbuf(f, buf, _IOFBF, sizeof buf);
    for (int i = 0; i < kRecords; i++) {
      if (state.range(0)) fseek(f, (long)i * kSize, SEEK_SET);
      if (fread(rec, kSize, 1, f) != 1) break;
    }
    fclose(f);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * kRecords * kSize);
}
BENCHMARK(BM_StdioReadFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
