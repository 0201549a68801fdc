// Fuzz target: the download helper's reply scan over a server reply that
// arrives in chunks (first input byte picks the chunk size).
#include <cstdint>
#include <cstdio>

#include "wirefetch/wirefetch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  size_t chunk = 1 + data[0] % 64;
  data++;
  size--;
  FILE* f = tmpfile();
  if (!f) return 0;
  WfScan s;
  for (size_t off = 0; off < size; off += chunk) {
    size_t n = size - off < chunk ? size - off : chunk;
    fwrite(data + off, 1, n, f);
    fflush(f);
    int32_t progress;
    if (wf_scan_reply(f, &s, &progress) == WF_SCAN_COMPLETE) s = WfScan();
  }
  fclose(f);
  return 0;
}
