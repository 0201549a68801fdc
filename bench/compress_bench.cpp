// Benchmark of the engine's inflater (Inflating over the platform layer's
// files, with its 8 KB input and 16 KB window buffers) against plain zlib
// inflate on the same stream: once through stdio with the same buffer sizes,
// once from memory to memory as the floor. The stream is a raw DEFLATE
// stream of markup text written by the fixture writer.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "engine/platform/xl_io.h"
#include "engine/xl_compress.h"
#include "tests/fixture/fixture.h"

namespace {

std::string markup_text(size_t n) {
  std::string s;
  unsigned v = 1;
  while (s.size() < n) {
    v = v * 1103515245u + 12345u;
    s += "@A1~" + std::to_string(v % 5000) + ". \xA0rv\xA1zt\x96r\x93 t\x81k\x94rf\xA3r\xA2g\x82p bekezd\x82s\r\n";
  }
  s.resize(n);
  return s;
}

// One compressed file per size, in a directory removed at exit.
struct Stream {
  std::string path;
  long packed = 0;
  long expanded = 0;
  std::string bytes;
};

std::string& dir_name() {
  static std::string dir;
  return dir;
}

const Stream& stream_of(long size) {
  static std::deque<Stream> made;  // references stay valid as it grows
  for (const Stream& s : made)
    if (s.expanded == size) return s;
  if (dir_name().empty()) {
    char tmpl[] = "/tmp/xt_compress_bench_XXXXXX";
    dir_name() = std::string(mkdtemp(tmpl)) + "/";
    atexit([] {
      for (const Stream& s : made) unlink(s.path.c_str());
      rmdir(dir_name().c_str());
    });
  }
  made.emplace_back();
  Stream& s = made.back();
  s.expanded = size;
  s.bytes = xtfix::deflate_raw(markup_text((size_t)size), 9);
  s.packed = (long)s.bytes.size();
  s.path = dir_name() + std::to_string(size) + ".z";
  FILE* f = fopen(s.path.c_str(), "wb");
  fwrite(s.bytes.data(), 1, s.bytes.size(), f);
  fclose(f);
  return s;
}

void BM_EngineInflating(benchmark::State& state) {
  const Stream& s = stream_of(state.range(0));
  std::vector<char> inbuf(XL_INFLATE_INBUF), window(XL_INFLATE_WINDOW);
  for (auto _ : state) {
    IO_FILE* in = io_fopen(s.path.c_str(), "rb", 0);
    IO_FILE* out = io_fopen("/dev/null", "wb", 0);
    long written = 0;
    int r = Inflating(in, out, inbuf.data(), window.data(), s.packed, &written);
    io_fclose(in);
    io_fclose(out);
    if (r != 0 || written != s.expanded) state.SkipWithError("inflate failed");
  }
  state.SetBytesProcessed(state.iterations() * s.expanded);
}

void BM_ZlibInflateStdio(benchmark::State& state) {
  const Stream& s = stream_of(state.range(0));
  std::vector<unsigned char> inbuf(XL_INFLATE_INBUF), outbuf(XL_INFLATE_WINDOW);
  for (auto _ : state) {
    FILE* in = fopen(s.path.c_str(), "rb");
    FILE* out = fopen("/dev/null", "wb");
    z_stream z{};
    inflateInit2(&z, -MAX_WBITS);
    long written = 0;
    int r = Z_OK;
    while (r == Z_OK) {
      if (z.avail_in == 0) {
        z.avail_in = (uInt)fread(inbuf.data(), 1, inbuf.size(), in);
        z.next_in = inbuf.data();
        if (z.avail_in == 0) break;
      }
      z.next_out = outbuf.data();
      z.avail_out = (uInt)outbuf.size();
      r = inflate(&z, Z_NO_FLUSH);
      size_t have = outbuf.size() - z.avail_out;
      written += (long)fwrite(outbuf.data(), 1, have, out);
    }
    inflateEnd(&z);
    fclose(in);
    fclose(out);
    if (r != Z_STREAM_END || written != s.expanded) state.SkipWithError("inflate failed");
  }
  state.SetBytesProcessed(state.iterations() * s.expanded);
}

void BM_ZlibInflateMemory(benchmark::State& state) {
  const Stream& s = stream_of(state.range(0));
  std::vector<unsigned char> out((size_t)s.expanded + 16);
  for (auto _ : state) {
    z_stream z{};
    inflateInit2(&z, -MAX_WBITS);
    z.next_in = (Bytef*)s.bytes.data();
    z.avail_in = (uInt)s.bytes.size();
    z.next_out = out.data();
    z.avail_out = (uInt)out.size();
    int r = inflate(&z, Z_FINISH);
    long written = (long)(out.size() - z.avail_out);
    inflateEnd(&z);
    if (r != Z_STREAM_END || written != s.expanded) state.SkipWithError("inflate failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * s.expanded);
}

// A paragraph, a typical text, a large text.
BENCHMARK(BM_EngineInflating)->Arg(2000)->Arg(64000)->Arg(2000000);
BENCHMARK(BM_ZlibInflateStdio)->Arg(2000)->Arg(64000)->Arg(2000000);
BENCHMARK(BM_ZlibInflateMemory)->Arg(2000)->Arg(64000)->Arg(2000000);

}  // namespace
