// Tests of the platform layer's memory functions (messages on exhaustion,
// blocks of fresh pages, the fgv byte helpers) and of the Hungarian case mapping of CWI-2 texts.
#include <limits.h>
#include <locale.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/xl_mem.h"
#include "engine/platform/xl_string.h"
#include "tests/support/app_double.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// Under AddressSanitizer an impossible allocation must return null as it
// does in a normal build, not abort the test.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

namespace {

// CWI-2 bytes of the Hungarian accented letters.
const char kLower[] = "\xA0rv\xA1zt\x96r\x93 t\x81k\x94rf\xA3r\xA2g\x82p";  // árvíztűrő tükörfúrógép
// The bytes stand in the same order as in kLower, so either text is the expected result of mapping
// the other. A hex escape takes in every hex digit that follows it, so a letter A to F right after
// an escaped byte would need a split literal.
const char kUpper[] = "\x8FRV\x8DZT\x98R\xA7 T\x9AK\x99RF\x97R\x95G\x90P";  // ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP

TEST(MemCase, HungarianPangramBothWays) {
  char buf[64];
  strcpy(buf, kLower);
  EXPECT_STREQ(kUpper, strupr(buf));
  EXPECT_STREQ(kLower, strlwr(buf));
  // buf is loaded with the capitals again so that strlwrhun has letters to change, whatever the
  // calls before left in it.
  strcpy(buf, kUpper);
  EXPECT_STREQ(kLower, strlwrhun(buf));
  EXPECT_EQ(nullptr, strupr(nullptr));
  EXPECT_EQ(nullptr, strlwr(nullptr));
  EXPECT_EQ(nullptr, strlwrhun(nullptr));
}

// Nine accented pairs and both ends of the ASCII range, each checked in both directions. In this
// code page 0xA7 is the capital Ő, while the place tests use a page where the same byte is the
// section sign.
TEST(MemCase, LetterTable) {
  struct Pair {
    unsigned char lower, upper;
  };
  const std::vector<Pair> table = {
      {0x81, 0x9A}, {0x82, 0x90}, {0x93, 0xA7}, {0x94, 0x99}, {0x96, 0x98},
      {0xA0, 0x8F}, {0xA1, 0x8D}, {0xA2, 0x95}, {0xA3, 0x97}, {'a', 'A'}, {'z', 'Z'},
  };
  for (const auto& p : table) {
    // Each function gets a one-letter string of its own, so the second check does not depend on
    // what the first did to its buffer.
    char up[2] = {(char)p.lower, 0}, low[2] = {(char)p.upper, 0};
    // The result is cast to unsigned char because a signed plain char would hold 0x9A as -102 and
    // never equal the table's 154.
    EXPECT_EQ(p.upper, (unsigned char)strupr(up)[0]) << std::hex << (int)p.lower;
    EXPECT_EQ(p.lower, (unsigned char)strlwr(low)[0]) << std::hex << (int)p.upper;
    EXPECT_EQ(p.lower, chrlwrhun(p.upper));
    EXPECT_EQ(p.lower, chrlwrhun((char)p.upper));  // a plain char with its high bit set
  }
}

// Every byte outside the letter table stays as it is, whatever the locale:
// the Latin-2 locale would map CWI-2 bytes such as 0xA1 or 0xB1 wrongly.
TEST(MemCase, OtherBytesUnchangedUnderLatin2Locale) {
  // setlocale returns null and leaves the locale as it was when the name is not installed, so the
  // loop below still runs, only with less to prove.
  const char* loc = setlocale(LC_CTYPE, "hu_HU.ISO-8859-2");
  const std::string letters = "\x81\x82\x93\x94\x96\xA0\xA1\xA2\xA3\x9A\x90\xA7\x99\x98\x8F\x8D\x95\x97";
  // Byte 0 is left out because it ends the string, so there would be no character to map.
  for (int c = 1; c < 256; c++) {
    // The ASCII letters are tested by range because isalpha would follow the very locale that was
    // just set.
    bool ascii_letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (ascii_letter || letters.find((char)c) != std::string::npos) continue;
    char a[2] = {(char)c, 0}, b[2] = {(char)c, 0};
    EXPECT_EQ(c, (unsigned char)strupr(a)[0]) << "byte " << c;
    EXPECT_EQ(c, (unsigned char)strlwr(b)[0]) << "byte " << c;
    EXPECT_EQ(c, chrlwrhun(c));
  }
  // The locale belongs to the whole process and GTEST_SKIP returns from the test, so the C locale
  // must be put back first or later tests would run under Latin-2.
  setlocale(LC_CTYPE, "C");
  if (!loc) GTEST_SKIP() << "hu_HU.ISO-8859-2 not generated here; checked under the C locale only";
}

TEST(MemCase, WideStringWrappers) {
  wchar_t buf[32];
  io_strcpy(buf, L"\x0151rz\x0151");
  io_strcat(buf, L" x");
  // The length counts wide characters, not bytes: four from the copy and two from the appended
  // text.
  EXPECT_EQ(6u, io_strlen(buf));
  EXPECT_EQ(0, io_strcmp(buf, L"\x0151rz\x0151 x"));
  EXPECT_LT(io_strcmp(L"a", L"\x0151"), 0);
  EXPECT_EQ(buf + 1, io_strstr(buf, L"rz"));
  EXPECT_EQ(nullptr, io_strstr(buf, L"q"));
  // Only the first three characters are compared; the fourth ones, U+0151 and Z, differ and must
  // not matter.
  EXPECT_EQ(0, io_strncmp(buf, L"\x0151rzZZ", 3));
}

// The fixture is built anew for each test, so messages recorded in app.calls by one test are not
// counted in the next.
class MemAlloc : public ::testing::Test {
 protected:
  AppDouble app;
};

// Each allocator is asked for an impossible size and must return null with exactly one message.
// The lambdas capture nothing, which lets them convert to the plain function pointer in Case.
TEST_F(MemAlloc, ExhaustionIsReportedOncePerCall) {
  struct Case {
    const char* what;
    void* (*alloc)();
  };
  const std::vector<Case> table = {
      {"malloc", [] { return io_malloc(SIZE_MAX / 2); }},
      {"farmalloc", [] { return io_farmalloc(ULONG_MAX / 2); }},
      {"calloc overflow", [] { return io_calloc(SIZE_MAX / 4, 16); }},
      {"fgvalloc", [] { return fgvalloc(LONG_MAX / 2); }},
      {"pages", [] { return io_pages_alloc(SIZE_MAX / 2); }},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.what);
    // Clearing here makes the count below belong to this allocator alone. The size is then
    // asserted, not merely expected, because calls[0] must exist before it is read.
    app.calls.clear();
    EXPECT_EQ(nullptr, c.alloc());
    ASSERT_EQ(1u, app.calls.size());
    EXPECT_EQ("Figyelem!", app.calls[0].caption);
    EXPECT_EQ("Nincs elég memória.", app.calls[0].text);
  }
}

TEST_F(MemAlloc, ReallocFailureKeepsTheOldBlock) {
  char* p = (char*)io_malloc(16);
  ASSERT_TRUE(p);
  strcpy(p, "megmarad");
  // The result is not assigned to p: a failed call returns null but leaves the old block
  // allocated, and overwriting p would lose it.
  EXPECT_EQ(nullptr, io_realloc(p, SIZE_MAX / 2));
  EXPECT_STREQ("megmarad", p);
  EXPECT_EQ(1, app.count_text("Nincs elég memória."));
  p = (char*)io_realloc(p, 4096);
  ASSERT_TRUE(p);
  EXPECT_STREQ("megmarad", p);
  io_free(p);
  io_free(nullptr);
  io_farfree(nullptr);
  fgvfree(nullptr);
}

TEST_F(MemAlloc, ClearedAllocationsAndStrdup) {
  unsigned char* c = (unsigned char*)io_calloc(10, 10);
  ASSERT_TRUE(c);
  for (int i = 0; i < 100; i++) EXPECT_EQ(0, c[i]);
  io_free(c);
  unsigned char* g = (unsigned char*)fgvcalloc(50);
  ASSERT_TRUE(g);
  for (int i = 0; i < 50; i++) EXPECT_EQ(0, g[i]);
  fgvfree(g);
  // A negative size gives null without a message, unlike exhaustion; the check for empty calls
  // below covers this too.
  EXPECT_EQ(nullptr, fgvalloc(-1));
  EXPECT_EQ(1048576UL, io_coreleft());

  char* d = io_strdup("szöveg");
  EXPECT_STREQ("szöveg", d);
  io_free(d);
  // This has to come before the null io_strdup, which does record a message, with a caption
  // different from that of exhaustion.
  EXPECT_TRUE(app.calls.empty());
  EXPECT_EQ(nullptr, io_strdup(nullptr));
  ASSERT_EQ(1u, app.calls.size());
  EXPECT_EQ("Kritikus hiba!", app.calls[0].caption);
  EXPECT_EQ("pointer lemásolása sikertelen.", app.calls[0].text);
}

TEST_F(MemAlloc, PageBlocksAreClearedAndWhatTheyPointToIsNoLeak) {
  // The size is 12388 bytes, not a multiple of 4096, so the checks and the write to the last byte
  // also cover a partly used tail.
  const size_t size = 3 * 4096 + 100;
  char* block = (char*)io_pages_alloc(size);
  ASSERT_TRUE(block);
  for (size_t i = 0; i < size; i++) ASSERT_EQ(0, block[i]) << i;
  block[size - 1] = 1;
  // A heap block whose only pointer lies in the page block, as a record's
  // own allocations do.
  char* held = io_strdup("a lapokban");
  memcpy(block + 4096, &held, sizeof held);
  // The local copy is cleared so that it cannot keep the string reachable; the leak check should
  // find the pointer through the page block alone.
  held = nullptr;
#if defined(__SANITIZE_ADDRESS__)
  EXPECT_EQ(0, __lsan_do_recoverable_leak_check());
#endif
  // The pointer is fetched back and its string freed before the pages go, since the block holds
  // the only copy of it.
  memcpy(&held, block + 4096, sizeof held);
  EXPECT_STREQ("a lapokban", held);
  io_free(held);
  io_pages_free(block, size);
  io_pages_free(nullptr, 0);
  EXPECT_TRUE(app.calls.empty());
}

TEST(MemFgv, ByteHelpers) {
  struct Cmp {
    std::string a, b;
    long n;
    // The result is compared for equality, so fgvmemcmp must return exactly -1, 0 or 1, not just a
    // value of the right sign. A zero or negative n compares nothing and gives 0.
    int expect;
  };
  const std::vector<Cmp> table = {
      {"\x81", "\x41", 1, 1},  // unsigned: 0x81 is greater
      {"\x41", "\x81", 1, -1},
      {"abcX", "abcY", 3, 0},
      {"abcX", "abcY", 4, -1},
      {"x", "y", 0, 0},
      {"x", "y", -5, 0},
  };
  for (const auto& c : table) EXPECT_EQ(c.expect, fgvmemcmp(c.a.data(), c.b.data(), c.n)) << c.a << "/" << c.b;

  char buf[8] = "abcdefg";
  // Source and target overlap: buf[1] takes the 'a' of buf[0], then buf[2] and buf[3] take the
  // copy just written. A memmove would give "aabcefg" instead.
  fgvmemcpy(buf + 1, buf, 3);  // forward, byte by byte
  EXPECT_STREQ("aaaaefg", buf);
  fgvmemcpy(buf, "zz", 0);
  fgvmemcpy(buf, "zz", -1);
  EXPECT_STREQ("aaaaefg", buf);
  // 0x141 cut to its low byte is 0x41, the letter 'A'.
  fgvmemset(buf, 0x141, 3);  // the low byte
  EXPECT_EQ(std::string("AAAaefg"), std::string(buf));
  fgvmemset(buf, 'q', 0);
  EXPECT_EQ('A', buf[0]);
}

TEST(MemFgv, LittleEndianLongs) {
  struct Case {
    unsigned char bytes[4];
    long value;
  };
  const std::vector<Case> table = {
      {{0x01, 0x00, 0x00, 0x00}, 1},
      {{0x78, 0x56, 0x34, 0x12}, 0x12345678},
      {{0xFF, 0xFF, 0xFF, 0xFF}, -1},
      {{0x00, 0x00, 0x00, 0x80}, INT32_MIN},
  };
  for (const auto& c : table) {
    long v;
    memset(&v, 0xEE, sizeof v);  // a four-byte read leaves the rest undefined
    memcpy(&v, c.bytes, 4);
    // The conversion is done in place and must set the whole long. Where long has eight bytes, the
    // upper four still hold 0xEE, so FF FF FF FF gives -1 only if the sign is extended from the
    // fourth byte.
    fgvdolong(&v);
    EXPECT_EQ(c.value, v);
  }
}

}  // namespace
