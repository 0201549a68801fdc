// Tests of the text store readers: every storage kind with every cipher
// generation gives back exactly the stored bytes, which the engine's cipher
// then turns into the text; shared blocks by slot; the kind-8 store of the
// fixture writer's installation, paragraph for paragraph. Stores come from
// the fixture writer (tests/fixture/store_kinds.h, fixture.h).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/cipher_keys.h"
#include "engine/platform/xl_mem.h"
#include "engine/xl_cipher.h"
#include "engine/xl_state.h"
#include "engine/xl_store.h"
#include "tests/fixture/fixture.h"
#include "tests/fixture/store_kinds.h"
#include "tests/support/engine_env.h"
#include "tests/support/files.h"

namespace {

using Reader = int (*)(const char*, const char*, long, const char*);

struct Kind {
  int kind;
  Reader read;
};
const Kind kKinds[] = {
    {2, xl_bku_2}, {3, xl_bku_3}, {4, xl_bku_4},   {5, xl_bku_5},   {6, xl_bku_6},
    {7, xl_bku_7}, {8, xl_bku_8}, {9, xl_bku_9}, {10, xl_bku_10}, {11, xl_bku_11},
};

class StoreKindsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xtenv::use_write_dir(tmp);
    xlYc_setkeypieces(xlkeys::kTitlePiece24, xlkeys::kTitlePiece25);
  }
  void TearDown() override {
    WRITEPATH[0] = 0;
    xlYc_setkeypieces(nullptr, nullptr);
    xlYc_init(0, 0);
  }
  xttest::TempDir tmp;
};

// Plain texts of a store: lines in markup, a long one, and bytes of every value.
std::vector<std::string> sample_texts() {
  std::string all;
  for (int b = 0; b < 256; b++) all += (char)b;
  std::string lines;
  for (int i = 0; i < 3000; i++) lines += "@A" + std::to_string(i % 4) + "~" + std::to_string(i) + ". sor szovege\r\n";
  return {"@1~Elso szoveg\r\nmasodik sora\r\n", lines, all + all, "x"};
}

TEST_F(StoreKindsTest, EveryKindAndGenerationGivesBackWhatWasStored) {
  const std::vector<std::string> plain = sample_texts();
  const int generations[] = {0, 1, 2, 3, 5, 23, 24, 25, 26, 30, 68, 69, 70, 166};
  const int key_index = 3;
  for (const Kind& k : kKinds) {
    for (int gen : generations) {
      SCOPED_TRACE("kind " + std::to_string(k.kind) + " generation " + std::to_string(gen));
      std::vector<xtfix::StoreText> texts;
      for (size_t i = 0; i < plain.size(); i++) {
        xtfix::StoreText t;
        t.bytes = xtfix::cipher_bytes(plain[i], gen, key_index, 0, xlkeys::kTitlePiece24,
                                      xlkeys::kTitlePiece25);
        // Kinds 9-11: the first three share a block (slots 0, 1, 2), the last is alone.
        t.block = i < 3 ? 7 : -1;
        texts.push_back(t);
      }
      // New files each time: rewriting a file in place costs a flush on some
      // file systems.
      const std::string stem = tmp / (std::to_string(k.kind) + "_" + std::to_string(gen));
      const std::string ptr = stem + "data.ptr", dat = stem + "data.dat";
      std::string error;
      ASSERT_TRUE(xtfix::write_store(k.kind, texts, ptr, dat, &error)) << error;
      for (size_t i = 0; i < texts.size(); i++) {
        const std::string out = stem + "_" + std::to_string(i) + ".txt";
        ASSERT_EQ(0, k.read(ptr.c_str(), dat.c_str(), (long)i, out.c_str())) << "text " << i;
        std::string got = xttest::file_text(out);
        ASSERT_EQ(texts[i].bytes, got) << "text " << i;
        ASSERT_EQ(0, xlYc_init(key_index, gen));
        xlYc_seek(0);
        if (!got.empty()) xlYc_block(&got[0], (long)got.size());
        ASSERT_EQ(plain[i], got) << "text " << i << " deciphered";
        // In memory: the same bytes; a bound below them (for the shared
        // blocks below their block) leaves the text to the file reader.
        char* mem = nullptr;
        long len = -1;
        ASSERT_EQ(0, xl_bku_mem(k.kind, ptr.c_str(), dat.c_str(), (long)i, 1 << 20, &mem, &len));
        EXPECT_EQ(texts[i].bytes, std::string(mem, (size_t)len)) << "text " << i << " in memory";
        EXPECT_EQ(mem[len], 0);
        io_free(mem);
        const long below = (long)texts[i].bytes.size() - 1;
        EXPECT_EQ(XL_BKU_TOOBIG, xl_bku_mem(k.kind, ptr.c_str(), dat.c_str(), (long)i, below, &mem, &len))
            << "text " << i;
        EXPECT_EQ(mem, nullptr);
      }
      // Temporary files of the readers would show here.
      EXPECT_TRUE(xttest::list_dir(WRITEPATH).empty()) << "temporary files left behind";
    }
  }
}

TEST_F(StoreKindsTest, SharedBlocksAreReadBySlot) {
  // Three blocks of kinds 9-11 with members in a mixed order, an empty member
  // inside a block, and texts alone between them.
  std::vector<xtfix::StoreText> texts;
  const int blocks[] = {1, -1, 2, 1, 2, 1, -1, 3, 2};
  for (size_t i = 0; i < sizeof blocks / sizeof *blocks; i++) {
    xtfix::StoreText t;
    t.bytes = i == 5 ? std::string() : "szoveg " + std::to_string(i) + std::string(i * 100, (char)('a' + i));
    t.block = blocks[i];
    texts.push_back(t);
  }
  for (const Kind& k : kKinds) {
    if (k.kind < 9) continue;
    SCOPED_TRACE("kind " + std::to_string(k.kind));
    const std::string ptr = tmp / "b.ptr", dat = tmp / "b.dat", out = tmp / "out";
    std::string error;
    ASSERT_TRUE(xtfix::write_store(k.kind, texts, ptr, dat, &error)) << error;
    for (size_t i = 0; i < texts.size(); i++) {
      ASSERT_EQ(0, k.read(ptr.c_str(), dat.c_str(), (long)i, out.c_str())) << i;
      EXPECT_EQ(texts[i].bytes, xttest::file_text(out)) << i;
      char* mem = nullptr;
      long len = -1;
      ASSERT_EQ(0, xl_bku_mem(k.kind, ptr.c_str(), dat.c_str(), (long)i, 1 << 20, &mem, &len)) << i;
      EXPECT_EQ(texts[i].bytes, std::string(mem, (size_t)len)) << i << " in memory";
      io_free(mem);
    }
  }
}

// A damaged shared block, table or record fails the same on both roads, and
// leaves no temporary file behind.
TEST_F(StoreKindsTest, DamagedBlocksFailOnBothRoads) {
  std::vector<xtfix::StoreText> texts;
  for (int i = 0; i < 3; i++) {
    xtfix::StoreText t;
    t.bytes = "szoveg " + std::to_string(i) + std::string(300, (char)('a' + i));
    t.block = i < 2 ? 1 : -1;  // two sharing a block, one alone
    texts.push_back(t);
  }
  struct Damage {
    const char* what;
    int field;     // u32 of the pointer record overwritten (-1: the data's bytes)
    unsigned value;
  };
  const Damage damages[] = {
      {"the block's bytes garbled", -1, 0},
      {"expanded length one more", 2, 1},
      {"expanded length one less", 2, (unsigned)-1},
      {"block past the data file", 0, 1u << 30},
      {"packed length past the data file", 1, 1u << 30},
  };
  for (const Kind& k : kKinds) {
    if (k.kind < 9) continue;
    for (const Damage& d : damages) {
      for (long i = 0; i < 3; i++) {
        SCOPED_TRACE("kind " + std::to_string(k.kind) + ", " + d.what + ", text " + std::to_string(i));
        const std::string ptr = tmp / "d.ptr", dat = tmp / "d.dat", out = tmp / "d.out";
        std::string error;
        ASSERT_TRUE(xtfix::write_store(k.kind, texts, ptr, dat, &error)) << error;
        const int recsize = k.kind == 9 ? 25 : 13;
        std::string p = xttest::file_text(ptr), data = xttest::file_text(dat);
        unsigned char* rec = (unsigned char*)&p[(size_t)(i * recsize)];
        if (d.field < 0) {
          unsigned long off = rec[0] | rec[1] << 8 | rec[2] << 16 | (unsigned long)rec[3] << 24;
          for (size_t b = off + 2; b < off + 12 && b < data.size(); b++) data[b] = (char)(data[b] ^ 0x5A);
        } else {
          unsigned char* f = rec + 4 * d.field;
          unsigned long v = f[0] | f[1] << 8 | f[2] << 16 | (unsigned long)f[3] << 24;
          v = d.field == 2 ? v + d.value : d.value;
          for (int b = 0; b < 4; b++) f[b] = (unsigned char)(v >> (8 * b));
        }
        ASSERT_TRUE(xttest::write_file(ptr, p));
        ASSERT_TRUE(xttest::write_file(dat, data));
        EXPECT_EQ(-1, k.read(ptr.c_str(), dat.c_str(), i, out.c_str()));
        char* mem = nullptr;
        long len = -1;
        EXPECT_EQ(-1, xl_bku_mem(k.kind, ptr.c_str(), dat.c_str(), i, 1 << 20, &mem, &len));
        EXPECT_EQ(nullptr, mem);
        remove(out.c_str());
        remove(ptr.c_str());
        remove(dat.c_str());
        EXPECT_TRUE(xttest::list_dir(WRITEPATH).empty()) << "temporary files left behind";
      }
    }
  }
}

TEST_F(StoreKindsTest, KindEightOfTheInstallationParagraphForParagraph) {
  xtfix::Installation inst;
  inst.root = tmp / "inst/";
  xtfix::Database db;
  db.number = 7;
  db.name = "Proba";
  db.short_name = "P";
  db.dir = "db/07/";
  for (int d = 0; d < 3; d++) {
    xtfix::Document doc;
    doc.file_name = xtfix::make_file_name(2004, 'T', 40 + d, "TV");
    doc.title = "Torveny " + std::to_string(d);
    doc.generation = 26 + 20 * d;  // 26, 46, 66
    for (int p = 0; p < 5 + 40 * d; p++)
      doc.paragraphs.push_back({"@A1~" + std::to_string(p) + ". \xC3\xA1rv\xC3\xADzt\xC5\xB1r\xC5\x91 bekezd\xC3\xA9s"});
    db.documents.push_back(doc);
  }
  xtfix::Document none;
  none.file_name = xtfix::make_file_name(2004, 'T', 99, "TV");
  none.title = "Nincs szovege";
  none.stored = false;
  db.documents.push_back(none);
  inst.databases.push_back(db);
  xtfix::Written w;
  std::string error;
  ASSERT_TRUE(xtfix::write_installation(inst, &w, &error)) << error;
  const xtfix::ExpectedDatabase& e = w.databases[0];
  const std::string out = tmp / "text.out";
  for (size_t d = 0; d < e.documents.size(); d++) {
    const xtfix::ExpectedDocument& doc = e.documents[d];
    int r = xl_bku_8(e.pointer_file.c_str(), e.data_file.c_str(), (long)doc.store_index, out.c_str());
    if (d == 3) {
      EXPECT_EQ(XL_BKU_NOTEXT, r);
      continue;
    }
    ASSERT_EQ(0, r) << doc.file_name;
    std::string got = xttest::file_text(out);
    xlYc_init(0, db.documents[d].generation);
    xlYc_seek(0);
    xlYc_block(&got[0], (long)got.size());
    std::string want;
    for (const std::string& line : doc.paragraph_text) want += line + "\r\n";
    EXPECT_EQ(want, got) << doc.file_name;
  }
}

}  // namespace
