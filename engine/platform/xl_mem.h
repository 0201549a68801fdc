// Document engine, platform layer: memory that reports its own exhaustion
// (callers only test for null) and the byte helpers of the word indexes'
// `fgv` interface. Messages go through PLATIO_HIBA / PLATIO_KRITHIBA (xl_io.h).
#ifndef XT_ENGINE_PLATFORM_XL_MEM_H
#define XT_ENGINE_PLATFORM_XL_MEM_H

#include <stddef.h>

// Allocation: null on failure after "Nincs elég memória." was shown once.
void* io_malloc(size_t size);              // not cleared
void* io_farmalloc(unsigned long size);    // same as io_malloc
void* io_calloc(size_t n, size_t size);    // cleared; null also when n*size overflows
void* io_realloc(void* p, size_t size);    // on failure the old block stays valid
void io_free(void* p);                     // null ignored
void io_farfree(void* p);
unsigned long io_coreleft();               // always 1,048,576
// A large cleared block of its own pages, mapped fresh from the system:
// nothing is cleared or touched until a page is first used. Freed with
// io_pages_free and the same size. Null on failure, as io_malloc.
void* io_pages_alloc(size_t size);
void io_pages_free(void* p, size_t size);  // null ignored
// Copy of text (free with io_free); null with a critical message for a null
// text or when the copy cannot be made.
char* io_strdup(const char* text);

// fgv memory functions.
void* fgvalloc(long size);                 // io_farmalloc; null for size < 0
void* fgvcalloc(long size);                // cleared
void fgvfree(void* p);
void fgvmemcpy(void* dst, const void* src, long n);      // forward, byte by byte; nothing for n <= 0
int fgvmemcmp(const void* a, const void* b, long n);     // -1, 0, 1 on unsigned bytes
void fgvmemset(void* p, int value, long n);
// The first four bytes of *v hold a little-endian 32-bit value read from a
// file; *v becomes that (signed) value in the machine's representation.
void fgvdolong(long* v);

#endif
