// Request lines of the online service: the fields in order, the DVD
// edition's mark, the encoding of the parameters, and lines too long for
// the request record refused rather than cut.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/funcreg.h"
#include "online/online_requests.h"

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
