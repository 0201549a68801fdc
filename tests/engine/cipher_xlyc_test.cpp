// Tests of the engine's text cipher: key set-up per selector, blocks split at
// any place, line handling of the one-byte variants, and the title-file key
// pieces. Relies on engine/xl_cipher.h and the key texts of cipher_keys.h.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cipher_keys.h"
#include "engine/xl_cipher.h"

namespace {

const unsigned char B = xlkeys::kOneByteKey;

// The key stream at positions [pos, pos+n): deciphering zeros shows it.
std::string keystream(int keyindex, int selector, long pos, int n) {
  xlYc_init(keyindex, selector);
  xlYc_seek(pos);
  std::string z(n, '\0');
  xlYc_block(&z[0], n);
  return z;
}

std::string sample_text() {
  std::string s;
  for (int i = 0; i < 300; i++) s += (char)(i * 37 + 11);
  s += "@A1~Elso sor\nMasodik sor\n";
  s += (char)('\n' ^ B);
  s += "vege\n";
  return s;
}

class CipherTest : public ::testing::Test {
 protected:
  void SetUp() override { xlYc_setkeypieces(xlkeys::kTitlePiece24, xlkeys::kTitlePiece25); }
  void TearDown() override {
    xlYc_setkeypieces(nullptr, nullptr);
    xlYc_init(0, 0);
  }
};

TEST_F(CipherTest, SplitBlocksEqualOneBlockForEverySelector) {
  const std::string text = sample_text();
  const long start = 1000003;  // not a multiple of any key length
  for (int selector = 0; selector <= 90; selector++) {
    for (int keyindex : {0, 3, 9}) {
      xlYc_init(keyindex, selector);
      xlYc_seek(start);
      std::string whole = text;
      xlYc_block(&whole[0], (long)whole.size());

      for (size_t cut : {size_t(1), size_t(7), size_t(29), size_t(150), text.size() - 1}) {
        xlYc_init(keyindex, selector);
        xlYc_seek(start);
        std::string parts = text;
        xlYc_block(&parts[0], (long)cut);
        // The second block is set explicitly, as the readers do.
        xlYc_seek(start + (long)cut);
        xlYc_block(&parts[cut], (long)(text.size() - cut));
        EXPECT_EQ(whole, parts) << "selector " << selector << " index " << keyindex << " cut " << cut;

        // Without the explicit seek the position has advanced by itself.
        xlYc_init(keyindex, selector);
        xlYc_seek(start);
        std::string running = text;
        xlYc_block(&running[0], (long)cut);
        xlYc_block(&running[cut], (long)(text.size() - cut));
        EXPECT_EQ(whole, running) << "selector " << selector << " cut " << cut;
      }
    }
  }
}

TEST_F(CipherTest, BlockTwiceGivesTheTextBack) {
  const std::string text = sample_text();
  for (int selector : {0, 1, 2, 3, 4, 5, 23, 24, 25, 26, 33, 34, 68, 69, 70, 166}) {
    std::string s = text;
    xlYc_init(4, selector);
    xlYc_seek(17);
    xlYc_block(&s[0], (long)s.size());
    xlYc_seek(17);
    xlYc_block(&s[0], (long)s.size());
    EXPECT_EQ(text, s) << "selector " << selector;
  }
}

TEST_F(CipherTest, KeyStreamBySelector) {
  struct Case {
    int selector, keyindex;
    std::string key;  // the expected key, one period of the stream
  };
  auto shifted = [](const char* t, int i) {
    std::string k(t);
    for (char& c : k) c = (char)(unsigned char)((unsigned char)c - i);
    return k;
  };
  auto rotated = [](const std::string& t, int i) {
    i %= (int)t.size();
    return t.substr(i) + t.substr(0, i);
  };
  const std::string mid = xlkeys::kKeyTextMid;
  const std::vector<Case> cases = {
      {2, 0, xlkeys::kKeyTextLow},
      {3, 5, shifted(xlkeys::kKeyTextLow, 5)},
      {2, 300, shifted(xlkeys::kKeyTextLow, 300)},  // subtraction wraps modulo 256
      {4, 0, mid},
      {5, 3, rotated(mid, 3)},
      {23, 28, rotated(mid, 28)},
      {5, 29 + 3, rotated(mid, 3)},  // an index past the key wraps round
      {24, 2, rotated(xlkeys::kTitlePiece24, 2)},
      {25, 9, rotated(xlkeys::kTitlePiece25, 9)},
      {26, 7, std::string(1, (char)xlkeys::kKeyTextHigh[0])},
      {33, 0, std::string(1, (char)xlkeys::kKeyTextHigh[0])},
      {34, 0, std::string(1, (char)B)},
      {68, 5, std::string(1, (char)B)},
  };
  for (const Case& c : cases) {
    const int n = (int)c.key.size();
    EXPECT_EQ(c.key + c.key, keystream(c.keyindex, c.selector, 0, 2 * n))
        << "selector " << c.selector << " index " << c.keyindex;
    // Position p uses key byte p mod L.
    EXPECT_EQ(c.key.substr(1) + c.key.substr(0, 1), keystream(c.keyindex, c.selector, 1 + 5L * n, n))
        << "selector " << c.selector;
  }
}

TEST_F(CipherTest, SelectorsZeroAndOneChangeNothing) {
  for (int selector : {0, 1, -4}) EXPECT_EQ(std::string(40, '\0'), keystream(2, selector, 5, 40));
}

TEST_F(CipherTest, RotationWithKeyLengthSevenAndIndexThree) {
  const char piece[] = "ABCDEFG";  // a 7-byte piece: the zero byte ends it
  xlYc_setkeypieces(piece, nullptr);
  for (int keyindex : {3, 10, 3 + 7 * 100}) {
    std::string key = keystream(keyindex, 24, 0, 7);
    EXPECT_EQ('D', key[0]) << keyindex;  // key byte 0 is text byte 3
    EXPECT_EQ('A', key[4]) << keyindex;  // key byte 4 is text byte 0
    EXPECT_EQ("DEFGABC", key);
  }
  // Selector 5 with index 3: key byte 0 is text byte 3 of its own key text.
  EXPECT_EQ(xlkeys::kKeyTextMid[3], keystream(3, 5, 0, 1)[0]);
  EXPECT_EQ(xlkeys::kKeyTextMid[7], keystream(3, 5, 4, 1)[0]);
}

TEST_F(CipherTest, MissingTitlePiecesSwitchTheCipherOff) {
  xlYc_setkeypieces(nullptr, "");
  EXPECT_EQ(std::string(30, '\0'), keystream(1, 24, 0, 30));
  EXPECT_EQ(std::string(30, '\0'), keystream(1, 25, 0, 30));
  // A piece longer than its place is cut at its fixed length.
  xlYc_setkeypieces("0123456789012345678901234567890123", nullptr);
  EXPECT_EQ(std::string("012345678901234567890123456") + "0", keystream(0, 24, 0, 28));
}

TEST_F(CipherTest, LineFeedsOfOneByteVariants) {
  const char lf_image = (char)('\n' ^ B);
  struct Case {
    int selector;
    std::string stored, expected;
  };
  auto x = [](const std::string& s) {
    std::string r = s;
    for (char& c : r) c = (char)(c ^ B);
    return r;
  };
  const std::vector<Case> cases = {
      {30, "a\nb", x("a\nb")},                       // the line feed is combined too
      {30, std::string(1, lf_image), "\n"},         // and the image of one becomes one
      {70, "a\nb", x("a") + "\n" + x("b")},          // the line feed stays
      {70, std::string(1, lf_image), std::string(1, lf_image)},  // so does its image
  };
  for (const Case& c : cases) {
    std::string s = c.stored;
    xlYc_init(0, c.selector);
    xlYc_block(&s[0], (long)s.size());
    EXPECT_EQ(c.expected, s) << "selector " << c.selector;
  }
}

TEST_F(CipherTest, StringDeciphersOneLine) {
  auto x = [](const std::string& s) {
    std::string r = s;
    for (char& c : r) c = (char)(c ^ B);
    return r;
  };
  struct Case {
    int selector;
    std::string stored;  // the bytes in the buffer
    int room;
    std::string expected;  // the text up to its terminator
  };
  const std::vector<Case> cases = {
      {10, "nem valtozik\nmasik", 64, "nem valtozik\nmasik"},
      {2, "nem valtozik\n", 64, "nem valtozik\n"},
      {30, x("sor egy\nsor ketto\n"), 64, "sor egy\n"},
      {70, x("sor egy") + "\n" + x("sor ketto") + "\n", 64, "sor egy\n"},
      {70, x("ab") + std::string(1, (char)('\n' ^ B)) + x("c") + "\n", 64,
       "ab" + std::string(1, (char)('\n' ^ B)) + "c\n"},
      // The room runs out: the processed bytes stay, the terminator still fits.
      {30, x("hosszu sor\n"), 5, "hoss"},
      {70, x("hosszu sor") + "\n", 5, "hoss"},
      // A last line without its line end, stale bytes after it in the buffer:
      // its terminator is deciphered with it, the text still ends in the room.
      {30, x("vege") + std::string(1, '\0') + "maradek", 8, "vege" + std::string(1, (char)B) + x("ma")},
      {70, x("vege") + std::string(1, '\0') + "maradek", 8, "vege" + std::string(1, (char)B) + x("ma")},
  };
  for (const Case& c : cases) {
    std::vector<char> buf(std::max<size_t>(c.stored.size() + 1, (size_t)c.room) + 8, '\0');
    std::copy(c.stored.begin(), c.stored.end(), buf.begin());
    // As a line reader leaves a long line (a short one carries its own zero).
    if (c.room < (int)c.stored.size() && c.stored.find('\0') == std::string::npos) buf[c.room - 1] = '\0';
    xlYc_init(0, c.selector);
    xlYc_seek(123);
    xlYc_string(buf.data(), c.room);
    EXPECT_EQ(c.expected, std::string(buf.data())) << "selector " << c.selector;
    // The next block starts from position 0.
    EXPECT_EQ(keystream(0, c.selector, 0, 1), [&] {
      xlYc_init(0, c.selector);
      xlYc_seek(77);
      std::string line = "q\n";
      xlYc_string(&line[0], 3);
      std::string z(1, '\0');
      xlYc_block(&z[0], 1);
      return z;
    }());
  }
}

TEST_F(CipherTest, CharMatchesBlock) {
  for (int selector : {0, 1, 2, 5, 24, 30, 70}) {
    const std::string text = sample_text();
    xlYc_init(6, selector);
    xlYc_seek(40);
    std::string block = text;
    xlYc_block(&block[0], (long)block.size());
    xlYc_init(6, selector);
    xlYc_seek(40);
    std::string chars;
    for (char c : text) chars += (char)xlYc_char((unsigned char)c);
    EXPECT_EQ(block, chars) << "selector " << selector;
  }
}

}  // namespace
