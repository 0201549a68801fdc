// Request lines of the online service: the fields in order, the DVD
// edition's mark, and the cut at 127 characters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/funcreg.h"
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

TEST(OnlineRequestLine, LongLinesAreCutAt127) {
  char out[128];
  memset(out, 'Z', sizeof out);
  std::string words(200, 'w');
  online_request_line(out, "/ostrel/nph-ostrel", "VALTSEARCH", "2401", "03", words.c_str());
  EXPECT_EQ(strlen(out), 127u);
  EXPECT_EQ(std::string(out).rfind("GET /ostrel/nph-ostrel?COMMAND=VALTSEARCH&CD=2401&DB=03&PARAMS=www", 0), 0u);
}

}  // namespace
