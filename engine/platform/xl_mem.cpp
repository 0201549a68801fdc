// Document engine, platform layer: allocation that reports exhaustion itself
// and the fgv byte helpers. Relies on xl_io.h for the message hooks.
#include "engine/platform/xl_mem.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>

// GCC names the address sanitizer with a macro, clang (the fuzz build) as
// a feature.
#if defined(__SANITIZE_ADDRESS__)
#define XL_MEM_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define XL_MEM_LSAN 1
#endif
#endif
#ifndef XL_MEM_LSAN
#define XL_MEM_LSAN 0
#endif
#if XL_MEM_LSAN
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/platform/xl_io.h"

namespace {
const char kNoMemory[] = "Nincs elég memória.";
}

void* io_malloc(size_t size) {
  void* p = malloc(size ? size : 1);
  if (!p) PLATIO_HIBA(kNoMemory);
  return p;
}

void* io_farmalloc(unsigned long size) { return io_malloc(size); }

void* io_calloc(size_t n, size_t size) {
  if (n == 0 || size == 0) n = size = 1;
  void* p = calloc(n, size);  // calloc refuses an overflowing n * size
  if (!p) PLATIO_HIBA(kNoMemory);
  return p;
}

void* io_realloc(void* p, size_t size) {
  void* q = realloc(p, size ? size : 1);
  if (!q) PLATIO_HIBA(kNoMemory);
  return q;
}

void io_free(void* p) { free(p); }

void* io_pages_alloc(size_t size) {
  if (size == 0) size = 1;
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) {
    PLATIO_HIBA(kNoMemory);
    return nullptr;
  }
#if XL_MEM_LSAN
  // The leak checker looks for pointers to heap blocks here too (the
  // records hold their own allocations), as it does in the heap.
  __lsan_register_root_region(p, size);
#endif
  return p;
}

void io_pages_free(void* p, size_t size) {
  if (!p) return;
  if (size == 0) size = 1;
#if XL_MEM_LSAN
  __lsan_unregister_root_region(p, size);
#endif
  munmap(p, size);
}
void io_farfree(void* p) { free(p); }
unsigned long io_coreleft() { return 1048576UL; }

char* io_strdup(const char* text) {
  if (!text) {
    PLATIO_KRITHIBA("pointer lemásolása sikertelen.");
    return nullptr;
  }
  char* p = strdup(text);
  if (!p) PLATIO_KRITHIBA("(NULL) pointer lemásolása sikertelen.");
  return p;
}

void* fgvalloc(long size) {
  if (size < 0) return nullptr;
  return io_farmalloc((unsigned long)size);
}

void* fgvcalloc(long size) {
  void* p = fgvalloc(size);
  if (p && size > 0) memset(p, 0, (size_t)size);
  return p;
}

void fgvfree(void* p) { io_farfree(p); }

void fgvmemcpy(void* dst, const void* src, long n) {
  unsigned char* d = (unsigned char*)dst;
  const unsigned char* s = (const unsigned char*)src;
  for (long i = 0; i < n; i++) d[i] = s[i];
}

int fgvmemcmp(const void* a, const void* b, long n) {
  const unsigned char* x = (const unsigned char*)a;
  const unsigned char* y = (const unsigned char*)b;
  for (long i = 0; i < n; i++)
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  return 0;
}

void fgvmemset(void* p, int value, long n) {
  if (n > 0) memset(p, value & 0xFF, (size_t)n);
}

void fgvdolong(long* v) {
  const unsigned char* b = (const unsigned char*)v;
  uint32_t x = (uint32_t)b[0] | ((uint32_t)b[1] << 8) | ((uint32_t)b[2] << 16) | ((uint32_t)b[3] << 24);
  *v = (long)(int32_t)x;
}
