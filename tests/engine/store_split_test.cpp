// Tests of the split of an extracted item that carries an attached file
// (kinds 10 and 11): the text part is copied as it is, the attachment through
// the text cipher from position 0, both into new files of the write
// directory; short or inconsistent items fail and leave nothing behind. The
// split of an item held in memory gives the same parts and fails the same.
// Items come from the fixture writer (tests/fixture/store_kinds.h).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/cipher_keys.h"
#include "engine/platform/xl_mem.h"
#include "engine/xl_cipher.h"
#include "engine/xl_state.h"
#include "engine/xl_store.h"
#include "tests/fixture/fixture_io.h"
#include "tests/fixture/store_kinds.h"
#include "tests/support/engine_env.h"
#include "tests/support/files.h"

namespace {

class StoreSplitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xtenv::use_write_dir(tmp);
  }
  void TearDown() override {
    WRITEPATH[0] = 0;
    xlYc_init(0, 0);
  }
  xttest::TempDir tmp;
};

// The item split in memory: its result, and when 0 the text part and the
// attachment file's bytes (the file removed).
struct MemSplit {
  int rc = -1;
  std::string text, attachment;
  std::string attachname;
};
MemSplit split_mem(int kind, const std::string& item) {
  MemSplit m;
  long len = (long)item.size();
  char* buf = (char*)io_malloc(item.size() + 1);
  memcpy(buf, item.data(), item.size());
  buf[item.size()] = 0;
  char attachname[XL_PATHMAX + 1] = "y";
  m.rc = xl_bku_split_mem(kind, buf, &len, attachname);
  m.attachname = attachname;
  if (m.rc == 0) {
    m.text.assign(buf, (size_t)len);
    EXPECT_EQ(0, buf[len]) << "the text part ends in a NUL";
    m.attachment = xttest::file_text(attachname);
    remove(attachname);
  } else {
    EXPECT_EQ(item, std::string(buf, item.size())) << "a failed split keeps the buffer";
  }
  io_free(buf);
  return m;
}

struct SplitKind {
  int kind, entry;
  int (*split)(const char*, char*, char*);
  int (*read)(const char*, const char*, long, const char*);
};
const SplitKind kSplits[] = {{10, 10, xl_bku_10_split, xl_bku_10}, {11, 8, xl_bku_11_split, xl_bku_11}};

TEST_F(StoreSplitTest, StoredItemSplitsIntoTextAndDecipheredAttachment) {
  std::string attachment;  // a binary file, e.g. a document of a word processor
  for (int i = 0; i < 20000; i++) attachment += (char)(i * 7 + i / 256);
  for (const SplitKind& k : kSplits) {
    for (int gen : {5, 30, 70}) {
      SCOPED_TRACE("kind " + std::to_string(k.kind) + " generation " + std::to_string(gen));
      const std::string text = xtfix::cipher_bytes("@1~Hatarozat szovege\r\nmasodik sor\r\n", gen, 2, 0, "", "");
      const std::string stored_attachment = xtfix::cipher_bytes(attachment, gen, 2, 0, "", "");
      xtfix::StoreText t;
      t.bytes = xtfix::attachment_item(text, stored_attachment, k.entry);
      t.block = 4;  // in a shared block with another text
      xtfix::StoreText other;
      other.bytes = "masik szoveg";
      other.block = 4;
      std::string error;
      const std::string ptr = tmp / "s.ptr", dat = tmp / "s.dat", item = tmp / "item.$$$";
      ASSERT_TRUE(xtfix::write_store(k.kind, {other, t}, ptr, dat, &error)) << error;
      ASSERT_EQ(0, k.read(ptr.c_str(), dat.c_str(), 1, item.c_str()));

      xlYc_init(2, gen);
      xlYc_seek(12345);  // the split starts the cipher at 0 itself
      char textname[XL_PATHMAX + 1], attachname[XL_PATHMAX + 1];
      ASSERT_EQ(0, k.split(item.c_str(), textname, attachname));
      EXPECT_EQ(0, strncmp(textname, WRITEPATH, strlen(WRITEPATH)));
      EXPECT_EQ(0, strncmp(attachname, WRITEPATH, strlen(WRITEPATH)));
      EXPECT_STRNE(textname, attachname);
      EXPECT_EQ(text, xttest::file_text(textname));          // still enciphered, as every text
      EXPECT_EQ(attachment, xttest::file_text(attachname));  // deciphered
      EXPECT_EQ(2u, xttest::list_dir(WRITEPATH).size());
      remove(textname);
      remove(attachname);
      xlYc_seek(12345);
      MemSplit m = split_mem(k.kind, xttest::file_text(item));
      EXPECT_EQ(0, m.rc);
      EXPECT_EQ(0, strncmp(m.attachname.c_str(), WRITEPATH, strlen(WRITEPATH)));
      EXPECT_EQ(text, m.text);
      EXPECT_EQ(attachment, m.attachment);
      remove(item.c_str());
      EXPECT_EQ(0u, xttest::list_dir(WRITEPATH).size());
    }
  }
}

TEST_F(StoreSplitTest, BadItemsFailAndLeaveNothing) {
  for (const SplitKind& k : kSplits) {
    const int e = k.entry;
    auto entry = [&](std::uint32_t start, std::uint32_t length) {
      std::string s;
      xtfix::io::put_u32(&s, start);
      xtfix::io::put_u32(&s, length);
      s.resize((size_t)e, '\0');
      return s;
    };
    const std::string good = xtfix::attachment_item("szoveg", "csatolmany", e);
    struct Case {
      const char* name;
      std::string item;
      int expected;
    };
    const std::vector<Case> cases = {
        {"whole item", good, 0},
        {"empty parts", entry(0, 0) + entry(0, 0), 0},
        {"empty item", "", -1},
        {"shorter than two entries", std::string((size_t)(2 * e - 1), '\0'), -1},
        {"text entry past the parts", "abcdef" + entry(0, 3) + entry(2, 5), -1},
        {"attachment entry past the parts", "abcdef" + entry(3, 4) + entry(0, 3), -1},
        {"entry reaching into the entries", "abcdef" + entry(0, 6 + (std::uint32_t)e) + entry(0, 3), -1},
        {"huge entry", "abcdef" + entry(0xFFFFFFF0u, 0x20) + entry(0, 3), -1},
        {"item cut short", good.substr(0, good.size() - 1), -1},
    };
    for (const Case& c : cases) {
      const std::string item = tmp / "item";
      xtenv::write_file(item, c.item);
      char textname[XL_PATHMAX + 1] = "x", attachname[XL_PATHMAX + 1] = "y";
      xlYc_init(0, 0);
      EXPECT_EQ(c.expected, k.split(item.c_str(), textname, attachname)) << k.kind << ": " << c.name;
      std::string text = c.expected == 0 ? xttest::file_text(textname) : "";
      std::string attachment = c.expected == 0 ? xttest::file_text(attachname) : "";
      xlYc_init(0, 0);
      MemSplit m = split_mem(k.kind, c.item);
      EXPECT_EQ(c.expected, m.rc) << k.kind << ": " << c.name << " in memory";
      EXPECT_EQ(text, m.text) << c.name;
      EXPECT_EQ(attachment, m.attachment) << c.name;
      if (c.expected == 0) {
        remove(textname);
        remove(attachname);
      } else {
        EXPECT_EQ("", m.attachname) << c.name;
        EXPECT_STREQ("", textname) << c.name;
        EXPECT_STREQ("", attachname) << c.name;
      }
      EXPECT_EQ(0u, xttest::list_dir(WRITEPATH).size()) << k.kind << ": " << c.name;
    }
    char a[XL_PATHMAX + 1], b[XL_PATHMAX + 1];
    EXPECT_EQ(-1, k.split((tmp / "nincs").c_str(), a, b));
  }
}

}  // namespace
