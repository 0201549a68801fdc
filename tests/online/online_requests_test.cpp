// Request lines of the online service: the fields in order, the DVD
// edition's mark, the encoding of the parameters, and lines too long for
// the request record refused rather than cut.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "common/funcreg.h"
#include "online/online_requests.h"
#include "tests/support/tempdir.h"

namespace {

TEST(OnlineRequestLine, FieldsInOrderWithAndWithoutDvd) {
  struct Case {
    int dvd;
    const char* path;
    const char* command;
    const char* medium;
    const char* db;
    const char* param;
    const char* line;
  } cases[] = {
      {0, "/ostrel/nph-ostrel", "GETDAT", "2401", "03", "A10T0001.TV",
       "GET /ostrel/nph-ostrel?COMMAND=GETDAT&CD=2401&DB=03&PARAMS=A10T0001.TV&PRG=UNIX HTTP/1.0"},
      {1, "/ostrel/nph-ostrel", "VERCIM", "2401", "03", "03cimmut.mn1",
       "GET /ostrel/nph-ostrel?COMMAND=VERCIM&CD=2401&DB=03&PARAMS=03cimmut.mn1&PRG=UNIX&DVD=YES "
       "HTTP/1.0"},
      {0, "/ostrel/nph-szamla", "GETBIL", "XXXX", "", "RESZLETES",
       "GET /ostrel/nph-szamla?COMMAND=GETBIL&CD=XXXX&DB=&PARAMS=RESZLETES&PRG=UNIX HTTP/1.0"},
      {0, "/ostrel/nph-ostrel", "VALTSEARCH", "2401", "12", "adó%20törvény",
       "GET /ostrel/nph-ostrel?COMMAND=VALTSEARCH&CD=2401&DB=12&PARAMS=adó%20törvény&PRG=UNIX "
       "HTTP/1.0"},
  };
  for (const Case& c : cases) {
    FuncReg.dvd = (int16_t)c.dvd;
    char out[128];
    online_request_line(out, c.path, c.command, c.medium, c.db, c.param);
    EXPECT_STREQ(out, c.line);
  }
  FuncReg.dvd = 0;
}

TEST(OnlineRequestLine, ParametersAreEncodedWhereTheyWouldChangeTheQuery) {
  const struct {
    const char* param;
    const char* sent;
  } cases[] = {
      {"adó törvény", "adó%20törvény"},
      {"a&DB=99", "a%26DB%3D99"},
      {"x#y?z+w", "x%23y%3Fz%2Bw"},
      {"50% 100%", "50%25%20100%25"},
      {"a\r\nHost: x", "a%0D%0AHost:%20x"},
      {"adó%20törvény", "adó%20törvény"},  // the search dialog's own blanks stay
      // No URI character: sent encoded.
      {"\"a\"<b>\\c^d`e{f|g}", "%22a%22%3Cb%3E%5Cc%5Ed%60e%7Bf%7Cg%7D"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.param);
    char out[128];
    ASSERT_EQ(online_request_line(out, "/p", "GETDAT", "2401", "03", c.param), 0);
    EXPECT_EQ(std::string(out), std::string("GET /p?COMMAND=GETDAT&CD=2401&DB=03&PARAMS=") + c.sent +
                                    "&PRG=UNIX HTTP/1.0");
  }
}

TEST(OnlineRequestLine, LinesThatWouldNotFitAreRefusedNotCut) {
  char out[128];
  // The longest parameter that fits, and one more character.
  std::string head = "GET /ostrel/nph-ostrel?COMMAND=VALTSEARCH&CD=2401&DB=03&PARAMS=";
  std::string tail = "&PRG=UNIX HTTP/1.0";
  std::string words(127 - head.size() - tail.size(), 'w');
  ASSERT_EQ(online_request_line(out, "/ostrel/nph-ostrel", "VALTSEARCH", "2401", "03", words.c_str()), 0);
  EXPECT_EQ(std::string(out), head + words + tail);
  words += "w";
  memset(out, 'Z', sizeof out);
  EXPECT_EQ(online_request_line(out, "/ostrel/nph-ostrel", "VALTSEARCH", "2401", "03", words.c_str()), -1);
  EXPECT_STREQ(out, "");
  // Encoding counts: three characters for each blank.
  std::string blanks(words.size() / 3 + 1, ' ');
  EXPECT_EQ(online_request_line(out, "/ostrel/nph-ostrel", "VALTSEARCH", "2401", "03", blanks.c_str()), -1);
}

}  // namespace

namespace {

// A request written whole to a file: the line with a plain decimal DB, the
// credentials as the download helper encodes them, the closing "---". The
// file holds the credentials: made new, owner only; an existing name (or a
// link planted there) is refused and left alone.
TEST(OnlineRequestFile, WholeRequestOwnerOnlyNeverThroughAnExistingName) {
  xttest::TempDir dir("xt_reqfile_");
  ASSERT_TRUE(dir.ok());
  std::string path = dir / "keres.txt";
  ASSERT_EQ(xl_online_requestfile(path.c_str(), 1, "GETCIM", "2401", 3, "03cimmut.mn1", "kovacs",
                                  "titok"),
            0);
  FILE* f = fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char buf[512];
  size_t n = fread(buf, 1, sizeof buf, f);
  fclose(f);
  EXPECT_EQ(std::string(buf, n),
            "GET /ostrel/nph-szamla?COMMAND=GETCIM&CD=2401&DB=3&PARAMS=03cimmut.mn1&PRG=UNIX "
            "HTTP/1.0\nAuthorization: Basic a292YWNzOnRpdG9r\nContent-length: 0\n\n---");
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // The name exists now (a file, then a link to a victim): refused, both kept.
  EXPECT_EQ(xl_online_requestfile(path.c_str(), 0, "GETDAT", "2401", 3, "x", "u", "p"), -1);
  std::string victim = dir / "victim", link = dir / "link";
  FILE* v = fopen(victim.c_str(), "w");
  fputs("keep", v);
  fclose(v);
  ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
  EXPECT_EQ(xl_online_requestfile(link.c_str(), 0, "GETDAT", "2401", 3, "x", "u", "p"), -1);
  ASSERT_EQ(stat(victim.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 4);
  // Credentials over 36 bytes, or a line over 127, write nothing.
  std::string other = dir / "masik.txt";
  EXPECT_EQ(xl_online_requestfile(other.c_str(), 0, "GETDAT", "2401", 3, "x",
                                  std::string(40, 'u').c_str(), "p"),
            -1);
  EXPECT_EQ(xl_online_requestfile(other.c_str(), 0, "GETDAT", "2401", 3,
                                  std::string(120, 'x').c_str(), "u", "p"),
            -1);
  EXPECT_NE(access(other.c_str(), F_OK), 0);
}

}  // namespace
