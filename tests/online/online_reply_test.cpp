// Decoders of the online service's replies: markers in any case, server
// messages, authorisation pages, letter-encoded data, version and yes/no
// answers, and packages (good, with a wrong length field, cut, corrupt).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "online/makedbase_reply.h"
#include "tests/fixture/fixture_online.h"
#include "tests/support/files.h"

namespace {

// Each test writes a reply as a file in its own temporary directory, passes the path to one
// decoder, and checks the returned code, the message buffer and the output file. The decoders
// share some codes: -20 is a refusal by the server or a page without a marker, -21 a file that
// cannot be opened, -22 a reply that ends before the part looked for. The version and yes/no
// decoders delete the reply they read, so their loops write a new one for every case.
class Replies : public ::testing::Test {
 protected:
  std::string file(const std::string& name, const std::string& content) {
    std::string p = tmp_ / name;
    xttest::write_file(p, content);
    return p;
  }
  std::string read(const std::string& p) { return xttest::file_text(p); }
  // Follows symbolic links, so a link whose target is gone counts as absent.
  bool exists(const std::string& p) { return access(p.c_str(), F_OK) == 0; }
  xttest::TempDir tmp_{"xt_reply_"};
  // Initialised from tmp_, so it must stay declared after it.
  const std::string dir_ = tmp_.path();
};

// The byte fields are std::string because decoded data may hold zero bytes, which a C string would
// end at.
struct DataCase {
  const char* name;
  std::string reply;
  int result;
  std::string bytes;  // output file content when result is 0
  std::string msg;
};

TEST_F(Replies, DataDecoderCases) {
  // Two letters make a byte, A to P standing for 0 to 15, low half first: "AB" is 0 + 1 * 16 =
  // 0x10, "BA" is 0x01 and "PP" is 0xff. The explicit length 3 in the first case keeps its final
  // zero byte.
  const DataCase cases[] = {
      {"SixLetters", xtfix::online_http("<!OKE>\r\nABPPAA\r\n"), 0, std::string("\x10\xff\x00", 3), ""},
      {"LowerCaseMarker", xtfix::online_http("<!oke>\r\nBA\r\n"), 0, "\x01", ""},
      {"LfOnlyLines", "<!OKE>\nBADA\nCA\n", 0, "\x01\x03\x02", ""},
      {"LastLineWithoutEnd", "<!OKE>\r\nBADA", 0, "\x01\x03", ""},
      {"LongLine", "<!OKE>\r\n" + std::string(1200, 'B') + "\r\n", 0, std::string(600, '\x11'), ""},
      {"ServerMessage", xtfix::online_http("<!ERR>\r\nNincs ilyen adatbazis\r\n"), -20, "",
       "Nincs ilyen adatbazis"},
      {"ErrWithoutMessage", "HTTP/1.0 200 OK\r\n\r\n<!ERR>\r\n", -22, "", ""},
      {"AuthorisationPage", "HTTP/1.0 401 Unauthorized\r\n\r\n<html><body>no</body></html>\r\n", -20,
       "", "Jogosultság ellenőrzési hiba."},
      // Without a marker the page is an authorisation failure whatever its
      // last line; only an HTML last line names it.
      {"NoMarkerNoHtml", "HTTP/1.0 200 OK\r\n\r\nsomething\r\n", -20, "", ""},
      {"HtmlPageEndingWithoutHtml", "HTTP/1.0 401\r\n\r\n<html>\r\n<body>no</body>\r\n", -20, "", ""},
      {"Empty", "", -22, "", ""},
  };
  for (const DataCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string in = file("reply.$$$", c.reply);
    std::string out = dir_ + "/out.bin";
    // Removes the previous case's output, so a decoder that writes nothing cannot pass on old
    // bytes.
    unlink(out.c_str());
    // The old text must be gone afterwards even where no message is expected, which shows that the
    // decoder sets the buffer on success too.
    char msg[64] = "old";
    EXPECT_EQ(xl_makedbase_bit2bori(in.c_str(), out.c_str(), msg, sizeof msg), c.result);
    EXPECT_EQ(std::string(msg), c.msg);
    if (c.result == 0) {
      EXPECT_EQ(read(out), c.bytes);
    }
    // A page without a marker counts as data with no lines.
    if (c.result == -20 && c.msg.empty()) {
      EXPECT_EQ(read(out), "");
    }
  }
}

TEST_F(Replies, DataDecoderRoundTripsFixtureBytesAndCutsLongMessages) {
  std::string bytes;
  // 37 is odd, so the products modulo 256 run through all 256 byte values, zero and line ends
  // included, before repeating.
  for (int i = 0; i < 1000; i++) bytes += (char)(i * 37);
  std::string in = file("r.$$$", xtfix::online_data_reply(bytes));
  std::string out = dir_ + "/o.bin";
  // Room for seven characters and the terminator, hence "A very " below, with its final blank.
  char msg[8];
  ASSERT_EQ(xl_makedbase_bit2bori(in.c_str(), out.c_str(), msg, sizeof msg), 0);
  EXPECT_EQ(read(out), bytes);

  in = file("e.$$$", "<!ERR>\r\nA very long server message\r\n");
  EXPECT_EQ(xl_makedbase_bit2bori(in.c_str(), out.c_str(), msg, sizeof msg), -20);
  EXPECT_EQ(std::string(msg), "A very ");
}

TEST_F(Replies, DataDecoderFileFailures) {
  char msg[16];
  std::string out = dir_ + "/o.bin";
  EXPECT_EQ(xl_makedbase_bit2bori((dir_ + "/missing").c_str(), out.c_str(), msg, sizeof msg), -21);
  std::string in = file("r.$$$", "<!OKE>\r\nBA\r\n");
  EXPECT_EQ(xl_makedbase_bit2bori(in.c_str(), (dir_ + "/no/such/dir").c_str(), msg, sizeof msg), -21);
  // This device opens normally but fails every write for lack of space, which separates the write
  // error -24 from the open error -21. Systems without it skip the check.
  if (access("/dev/full", W_OK) == 0) {
    EXPECT_EQ(xl_makedbase_bit2bori(in.c_str(), "/dev/full", msg, sizeof msg), -24);
  }
}

struct VersionCase {
  const char* name;
  std::string reply;
  long result;
  std::string msg;
};

TEST_F(Replies, VersionAnswers) {
  // A version number comes back as the result itself, so failures are negative: -18 for a VER=
  // line without a number, -22 for no such line. The page without a marker has its last line
  // quoted in the message between angle brackets, which doubles those of the HTML.
  const VersionCase cases[] = {
      {"Version", xtfix::online_http("<!OKE>\r\nVER=2412\r\n"), 2412, ""},
      {"NoNumber", xtfix::online_http("<!OKE>\r\nVER=abc\r\n"), -18, ""},
      {"NoVerLine", xtfix::online_http("<!OKE>\r\n"), -22, ""},
      {"ServerMessage", "<!ERR>\r\nLejart az elofizetes\r\n", -20, "Lejart az elofizetes"},
      {"NoMarker", "HTTP/1.0 401\r\n\r\n<HTML>x</HTML>\r\n", -20,
       "WWW jogosultság ellenőrzési hiba <<HTML>x</HTML>>."},
      {"Empty", "", -22, ""},
  };
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string in = file("v.$$$", c.reply);
    char msg[80] = "old";
    EXPECT_EQ(xl_kodrixonline_loadcimmutversion(in.c_str(), msg, sizeof msg), c.result);
    EXPECT_EQ(std::string(msg), c.msg);
    EXPECT_FALSE(exists(in));  // deleted in every case
  }
  char msg[8];
  EXPECT_EQ(xl_kodrixonline_loadcimmutversion((dir_ + "/none").c_str(), msg, sizeof msg), -21);
}

TEST_F(Replies, YesNoAnswers) {
  // -11 is for a good marker followed by neither word.
  const std::pair<std::string, int> cases[] = {
      {"<!OKE>\r\nNINCS\r\n", 0},
      {"<!OKE>\r\nVAN\r\n", 1},
      {"<!OKE>\r\nNINCS, VAN\r\n", 0},  // "NINCS" looked for first
      {"<!OKE>\r\nTALAN\r\n", -11},
      {"<!ERR>\r\nhiba\r\n", -20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    std::string in = file("y.$$$", c.first);
    char msg[16];
    EXPECT_EQ(xl_kodrixonline_loadkerdoiv(in.c_str(), msg, sizeof msg), c.second);
    EXPECT_FALSE(exists(in));
  }
}

TEST_F(Replies, PackageInflatesItsEntryOverTheOutput) {
  std::string content;
  for (int i = 0; i < 50000; i++) content += (char)('a' + i % 23);
  std::string pkg = file("p.bin", xtfix::online_package(content, "03cimmut.mn1"));
  std::string out = file("03cimmut.mn1", "old title file");
  // A link planted at the name a fixed temporary name would take is left
  // alone: the temporary file has a name of its own, made exclusively.
  std::string victim = file("victim", "keep");
  ASSERT_EQ(symlink(victim.c_str(), (out + ".new").c_str()), 0);
  EXPECT_EQ(xl_makedbase_csomagbkgz(pkg.c_str(), out.c_str()), 0);
  EXPECT_EQ(read(out), content);
  EXPECT_EQ(read(victim), "keep");
  // Removes only the link, so that the listing below can show that no temporary file remains.
  unlink((out + ".new").c_str());
  std::vector<std::string> left = xttest::list_dir(dir_);
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"03cimmut.mn1", "p.bin", "victim"}));
}

TEST_F(Replies, BadPackagesKeepTheOldFile) {
  std::string good = xtfix::online_package(std::string(5000, 'x') + "tail");
  // Works on a fresh copy of the good package, so each case has a single fault. The word is stored
  // in the machine's byte order, and at + 4 must not pass the end of the package.
  auto with_word = [&](size_t at, uint32_t v) {
    std::string s = good;
    memcpy(&s[at], &v, 4);
    return s;
  };
  std::string corrupt = good;
  // The changed bytes lie behind the words altered in the cases below, so every length and offset
  // still agrees and only the inflating can fail.
  corrupt[50] ^= 0x55;
  corrupt[51] ^= 0xAA;
  // The word at 16 holds the package size less 20, so size - 21 is one short. The entry starts at
  // 20, with its compressed length at 24 and its uncompressed length at 28. The content is 5000 +
  // 4 = 5004 bytes, so 5003 is one too few and 6000 too many.
  const std::pair<const char*, std::pair<std::string, int>> cases[] = {
      {"LengthFieldOneShort", {with_word(16, (uint32_t)good.size() - 21), -15}},
      {"CutShort", {good.substr(0, good.size() - 3), -15}},
      {"HeadOnly", {good.substr(0, 12), -22}},
      {"EntryBeyondEnd", {with_word(8, 1000000), -22}},
      {"DataOffsetBeyondEnd", {with_word(12, 1000000), -25}},
      {"UncompressedLengthWrong", {with_word(20 + 8, 5003), -15}},
      {"UncompressedLengthLarger", {with_word(20 + 8, 6000), -15}},
      {"CompressedLengthShort", {with_word(20 + 4, 4), -15}},
      {"CorruptStream", {corrupt, -15}},
      {"Empty", {"", -22}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    std::string pkg = file("bad.bin", c.second.first);
    // Written anew for each case, so damage done by one cannot show up in the next.
    std::string out = file("keep.txt", "old content");
    EXPECT_EQ(xl_makedbase_csomagbkgz(pkg.c_str(), out.c_str()), c.second.second);
    EXPECT_EQ(read(out), "old content");
    EXPECT_FALSE(exists(out + ".new"));
  }
  EXPECT_EQ(xl_makedbase_csomagbkgz((dir_ + "/none").c_str(), (dir_ + "/o").c_str()), -21);
}

}  // namespace
