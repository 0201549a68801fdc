// Tests of the text store readers on bad stores: records past the end of a
// short pointer file, offsets and lengths past the end of the data file,
// corrupt streams, expanded lengths that do not match, table entries outside
// their block, and missing files. Every one gives the failure result, leaves
// no temporary file and reads nothing past a file. Stores come from the
// fixture writer (tests/fixture/store_kinds.h) and are then damaged here.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/xl_io.h"
#include "engine/platform/xl_mem.h"
#include "engine/xl_state.h"
#include "engine/xl_store.h"
#include "tests/fixture/fixture_io.h"
#include "tests/fixture/store_kinds.h"
#include "tests/support/engine_env.h"
#include "tests/support/files.h"

namespace {

using Reader = int (*)(const char*, const char*, long, const char*);

// The default branch serves kind 11 and also any number outside 2 to 11, so callers have to stay
// within that range to get the reader they mean.
Reader reader_of(int kind) {
  switch (kind) {
    case 2: return xl_bku_2;
    case 3: return xl_bku_3;
    case 4: return xl_bku_4;
    case 5: return xl_bku_5;
    case 6: return xl_bku_6;
    case 7: return xl_bku_7;
    case 8: return xl_bku_8;
    case 9: return xl_bku_9;
    case 10: return xl_bku_10;
    default: return xl_bku_11;
  }
}

// Bytes in one pointer-file record, indexed by kind. The kind is not checked, so it has to be 0 to
// 11; the zeros only pad the places of 0 and 1. Record i starts at i times this size: for kind 9,
// text 2 starts at 2 * 25 = 50.
int record_size(int kind) {
  const int sizes[] = {0, 0, 8, 16, 20, 24, 24, 28, 32, 25, 13, 13};
  return sizes[kind];
}

// Gives -1 when stat fails, so a caller that cuts a file to its size less one needs the file to
// exist.
long file_size(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? (long)st.st_size : -1;
}

// Opening for both input and output keeps the present content and creates nothing, so the file has
// to exist already and only the given bytes change.
void patch(const std::string& path, long at, const std::string& bytes) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(at);
  f.write(bytes.data(), (std::streamsize)bytes.size());
}

void patch_u32(const std::string& path, long at, std::uint32_t v) {
  std::string b;
  xtfix::io::put_u32(&b, v);
  patch(path, at, b);
}

std::uint32_t read_u32(const std::string& path, long at) {
  std::ifstream f(path, std::ios::binary);
  std::string b(4, '\0');
  f.seekg(at);
  f.read(&b[0], 4);
  return xtfix::io::get_u32(b, 0);
}

struct Store {
  int kind;
  std::string ptr, dat;
};

class StoreFailureTest : public ::testing::Test {
 protected:
  // Stores and extracted texts go straight into tmp, while write_dir_empty looks at WRITEPATH, so
  // the two have to be different directories for that check to mean anything.
  void SetUp() override {
    xtenv::use_write_dir(tmp);
  }
  // WRITEPATH is global and outlives the fixture; emptying it keeps this test's directory from
  // leaking into the next test.
  void TearDown() override { WRITEPATH[0] = 0; }

  // Three texts; kinds 9-11: texts 0 and 1 share a block, text 2 is alone
  // and is the last thing in the data file.
  Store make(int kind, const std::string& name, std::vector<xtfix::StoreText> texts = {}) {
    if (texts.empty()) {
      // Each line has 11 fixed bytes and the digits of j, so a text is 400 * 11 + 1,090 = 5,490
      // bytes. That is far below the 1 << 20 bound given to xl_bku_mem, so the size bound plays no
      // part in the expected failures.
      for (int i = 0; i < 3; i++) {
        xtfix::StoreText t;
        for (int j = 0; j < 400; j++) t.bytes += "szoveg " + std::to_string(i) + "/" + std::to_string(j) + "\r\n";
        t.block = i < 2 ? 1 : -1;
        texts.push_back(t);
      }
    }
    Store s{kind, tmp / (name + ".ptr"), tmp / (name + ".dat")};
    std::string error;
    // ASSERT_TRUE needs a function returning void, so a failed write is only recorded here and the
    // caller still gets the Store.
    EXPECT_TRUE(xtfix::write_store(kind, texts, s.ptr, s.dat, &error)) << error;
    return s;
  }
  // The index is passed on unchanged, so negative and far indexes reach the reader's own check.
  int read(const Store& s, long index, const std::string& target) {
    return reader_of(s.kind)(s.ptr.c_str(), s.dat.c_str(), index, target.c_str());
  }
  bool write_dir_empty() {
    return xttest::list_dir(WRITEPATH).empty();
  }
  xttest::TempDir tmp;
};

// One row of the damage table. The change is applied to a freshly written store, and expected
// holds for the file reader and, up to kind 8, for the reader into memory as well.
struct Damage {
  const char* name;
  int first_kind, last_kind;   // the kinds it applies to
  long index;                  // the text then read
  int expected;
  std::function<void(const Store&)> apply;
};

TEST_F(StoreFailureTest, DamagedStoresFail) {
  // The offsets patched below follow the record: data offset at 0, stored length at 4, expanded
  // length at 8 from kind 5 on, for kind 9 the table's offset at 12 and its expanded length at 20,
  // and for kinds 9 to 11 the slot in the last byte. Damage at the end of a file is read through
  // text 2, which is last in both files. Kind 7 succeeds with 12345 in place of 5,490 because its
  // expanded length is not compared.
  const std::vector<Damage> damages = {
      {"index past the last record", 2, 11, 3, -1, [](const Store&) {}},
      {"far index", 2, 11, 0x7FFFFFF, -1, [](const Store&) {}},
      {"negative index", 2, 11, -1, -1, [](const Store&) {}},
      {"pointer file cut inside the last record", 2, 11, 2, -1,
       [](const Store& s) { (void)truncate(s.ptr.c_str(), file_size(s.ptr) - 1); }},
      {"empty pointer file", 2, 11, 0, -1, [](const Store& s) { (void)truncate(s.ptr.c_str(), 0); }},
      {"missing pointer file", 2, 11, 0, -1, [](const Store& s) { unlink(s.ptr.c_str()); }},
      {"missing data file", 2, 11, 0, -1, [](const Store& s) { unlink(s.dat.c_str()); }},
      {"data file cut short", 2, 11, 2, -1,
       [](const Store& s) { (void)truncate(s.dat.c_str(), file_size(s.dat) - 1); }},
      {"length past the end of the data", 2, 11, 2, -1,
       [](const Store& s) { patch_u32(s.ptr, 2L * record_size(s.kind) + 4, 0xFFFFFFF0u); }},
      {"offset past the end of the data", 2, 11, 0, -1,
       [](const Store& s) { patch_u32(s.ptr, 0, 0x7FFFFFF0u); }},
      {"offset just past the last byte", 2, 11, 0, -1,
       [](const Store& s) { patch_u32(s.ptr, 0, (std::uint32_t)file_size(s.dat)); }},
      {"corrupt stream", 5, 11, 0, -1, [](const Store& s) { patch(s.dat, 0, "\x07"); }},
      {"expanded length one more than the stream", 5, 6, 1, -1,
       [](const Store& s) { patch_u32(s.ptr, 24 + 8, read_u32(s.ptr, 24 + 8) + 1); }},
      {"expanded length one more, kind 7 does not compare", 7, 7, 1, 0,
       [](const Store& s) { patch_u32(s.ptr, 28 + 8, 12345); }},
      {"block expanded length one more", 9, 11, 0, -1,
       [](const Store& s) { patch_u32(s.ptr, 8, read_u32(s.ptr, 8) + 1); }},
      {"block expanded length zero", 9, 11, 2, -1, [](const Store& s) { patch_u32(s.ptr, 2L * record_size(s.kind) + 8, 0); }},
      {"table expanded length one more", 9, 9, 0, -1,
       [](const Store& s) { patch_u32(s.ptr, 20, read_u32(s.ptr, 20) + 1); }},
      {"table expanded length zero", 9, 9, 2, -1, [](const Store& s) { patch_u32(s.ptr, 2 * 25 + 20, 0); }},
      {"table offset past the end", 9, 9, 0, -1, [](const Store& s) { patch_u32(s.ptr, 12, 0x7FFFFFF0u); }},
      {"slot past the table", 9, 11, 0, -1,
       [](const Store& s) { patch(s.ptr, record_size(s.kind) - 1, std::string(1, (char)200)); }},
  };
  for (const Damage& d : damages) {
    for (int kind = d.first_kind; kind <= d.last_kind; kind++) {
      // The row's position in the vector makes the name unique, so no case meets files damaged by
      // another: the corrupt stream row on kind 5 uses k5_11.
      const std::string name = "k" + std::to_string(kind) + "_" + std::to_string(&d - &damages[0]);
      Store s = make(kind, name);
      d.apply(s);
      EXPECT_EQ(d.expected, read(s, d.index, tmp / (name + ".out"))) << d.name << ", kind " << kind;
      EXPECT_TRUE(write_dir_empty()) << d.name << ", kind " << kind;
      // Kinds 9 to 11 get their damaged reads into memory in store_kinds_test.cpp.
      if (kind <= 8) {
        // The reader into memory fails where the file reader fails.
        char* text = nullptr;
        long len = -1;
        EXPECT_EQ(d.expected, xl_bku_mem(kind, s.ptr.c_str(), s.dat.c_str(), d.index, 1 << 20,
                                         &text, &len))
            << d.name << ", kind " << kind << " in memory";
        EXPECT_EQ(text == nullptr, d.expected != 0);
        io_free(text);
        EXPECT_TRUE(write_dir_empty()) << d.name << ", kind " << kind << " in memory";
      }
    }
  }
}

TEST_F(StoreFailureTest, StreamCutInsideItsBlocksFailsInMemory) {
  // The record says the stream is shorter than it is: the input ends before
  // the final block, which no bound hides.
  for (int kind = 5; kind <= 8; kind++) {
    Store s = make(kind, "cut" + std::to_string(kind));
    // Only the length in record 0 is halved. The data file stays whole, so the failure has to come
    // from the stream ending early and not from a short file.
    patch_u32(s.ptr, 4, read_u32(s.ptr, 4) / 2);
    char* text = nullptr;
    long len = 0;
    EXPECT_EQ(-1, xl_bku_mem(kind, s.ptr.c_str(), s.dat.c_str(), 0, 1 << 20, &text, &len)) << kind;
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(-1, read(s, 0, tmp / "cut.out")) << kind;
  }
}

TEST_F(StoreFailureTest, RecordsBeforeTheDamageStillRead) {
  for (int kind = 2; kind <= 11; kind++) {
    Store s = make(kind, "k" + std::to_string(kind));
    (void)truncate(s.ptr.c_str(), file_size(s.ptr) - 1);
    // Losing one byte spoils record 2 alone. For kind 2 the file shrinks from 24 to 23 bytes:
    // record 1 at bytes 8 to 15 is whole, record 2 has 7 of its 8.
    EXPECT_EQ(0, read(s, 1, tmp / "out")) << kind;
    EXPECT_EQ(-1, read(s, 2, tmp / "out")) << kind;
  }
}

TEST_F(StoreFailureTest, EntryOutsideItsBlock) {
  // A block of kind 10 or 11 stored as a text alone (slot 255), whose last
  // bytes look like a table entry naming bytes past the block; with its slot
  // set to 0 the reader must take the entry and refuse it.
  for (int kind : {10, 11}) {
    // Size of a table entry: start and length take 8 bytes, and kind 10 has 2 more, which the
    // resize below fills with zeros.
    const int entry = kind == 10 ? 10 : 8;
    struct Case {
      std::uint32_t start, length;
      int expected;
    };
    // Start counts from the block's first byte, so {0, 3} gives "abc" and {3, 0} a valid empty
    // text. {2, 100} runs past a block of 11 or 13 bytes. The two large starts catch sums done in
    // 32 bits: 0x7FFFFFFF + 1 overflows a signed value, and 0xFFFFFFFF + 0xFFFFFFFF wraps to
    // 0xFFFFFFFE.
    const Case cases[] = {{0, 3, 0}, {2, 100, -1}, {0x7FFFFFFF, 1, -1}, {0xFFFFFFFF, 0xFFFFFFFF, -1}, {3, 0, 0}};
    for (const Case& c : cases) {
      std::string body = "abc";
      xtfix::io::put_u32(&body, c.start);
      xtfix::io::put_u32(&body, c.length);
      body.resize(3 + entry, '\0');
      xtfix::StoreText t;
      t.bytes = body;
      const std::string name = "e" + std::to_string(kind) + "_" + std::to_string(c.start) + "_" + std::to_string(c.length);
      Store s = make(kind, name, {t});
      // Byte 12 is the slot, the last byte of the 13-byte record.
      patch(s.ptr, 12, std::string(1, '\0'));
      EXPECT_EQ(c.expected, read(s, 0, tmp / (name + ".out"))) << kind << " " << c.start << "+" << c.length;
      if (c.expected == 0) {
        // For {3, 0} the start equals the size of "abc", which substr still accepts, giving an
        // empty string.
        EXPECT_EQ(std::string("abc").substr(c.start, c.length), xttest::file_text(tmp / (name + ".out")));
      }
      EXPECT_TRUE(write_dir_empty());
    }
  }
}

TEST_F(StoreFailureTest, KindEightWithoutText) {
  std::vector<xtfix::StoreText> texts(2);
  texts[0].bytes = "van szovege";
  texts[1].empty_record = true;
  Store s = make(8, "k8", texts);
  const std::string out = tmp / "nincs.out";
  // The record without text has to be read first: the later read of text 0 creates the same output
  // file and would defeat the check that none exists.
  EXPECT_EQ(XL_BKU_NOTEXT, read(s, 1, out));
  EXPECT_FALSE(xtenv::exists(out));
  EXPECT_EQ(0, read(s, 0, out));
}

TEST_F(StoreFailureTest, TargetThatCannotBeCreated) {
  for (int kind = 2; kind <= 11; kind++) {
    Store s = make(kind, "t" + std::to_string(kind));
    EXPECT_EQ(-1, read(s, 0, tmp / "nincs/ilyen/konyvtar/out")) << kind;
    // For kinds 9 to 11 text 0 lies in a shared block and text 2 is alone, so both ways of writing
    // the target have to fail.
    EXPECT_EQ(-1, read(s, 2, tmp / "nincs/ilyen/konyvtar/out")) << kind;
    EXPECT_TRUE(write_dir_empty()) << kind;
  }
}

TEST_F(StoreFailureTest, UnpackCopiesExactlyTheCount) {
  xtenv::write_file(tmp / "src", "0123456789");
  struct Case {
    long buflen, count;
    int expected;
    const char* copied;
  };
  // The source has 10 bytes. A count of 10 through a 4-byte buffer takes at least three rounds,
  // the last one partial; a count of 11 asks for one byte too many. No buflen may exceed the 16
  // bytes of buf. A null copied means the target's content is not checked.
  const Case cases[] = {{4, 10, 0, "0123456789"}, {3, 7, 0, "0123456"}, {16, 0, 0, ""},
                        {4, 11, -1, nullptr},     {0, 5, -1, nullptr},    {4, -1, -1, nullptr}};
  for (const Case& c : cases) {
    IO_FILE* src = io_fopen((tmp / "src").c_str(), "rb", 0);
    // Mode "wb" empties dst for each case, so the zero count cannot pass or fail on bytes of the
    // case before.
    IO_FILE* dst = io_fopen((tmp / "dst").c_str(), "wb", 0);
    char buf[16];
    EXPECT_EQ(c.expected, xl_bku_unpack(src, dst, buf, c.buflen, c.count)) << c.buflen << "/" << c.count;
    io_fclose(src);
    // Closing comes before the comparison, so that buffered bytes are in the file when it is read
    // back.
    io_fclose(dst);
    if (c.copied) {
      EXPECT_EQ(c.copied, xttest::file_text(tmp / "dst"));
    }
  }
}

}  // namespace
