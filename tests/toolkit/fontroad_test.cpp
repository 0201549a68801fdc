// Tests of the font road: the switch in the environment, the free faces
// the databases' fonts are drawn with, and the Latin-2 bytes as code points.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "toolkit/fontroad.h"

namespace {

TEST(FontRoad, EnvironmentSwitchesTheXftRoadOff) {
  // The answer has to follow the environment at each call: the first four cases expect 1 and the
  // rest 0 within one process, so a value remembered from the first call would fail.
  struct Case {
    const char* value;  // null: unset
    int wanted;
  } cases[] = {{nullptr, 1}, {"1", 1}, {"on", 1}, {"", 1}, {"0", 0}, {"off", 0}, {"NO", 0}, {"false", 0}};
  for (const Case& c : cases) {
    // An unset variable and an empty one are separate cases, though both leave the road on.
    if (c.value)
      setenv(TK_XFT_ENV, c.value, 1);
    else
      unsetenv(TK_XFT_ENV);
    EXPECT_EQ(c.wanted, tk_xft_wanted()) << (c.value ? c.value : "(unset)");
  }
  // Keeps the last case's "false" from reaching later tests in this process.
  unsetenv(TK_XFT_ENV);
}

TEST(FontRoad, DatabaseFontsGetTheirMetricCompatibleFreeFaces) {
  struct Case {
    const char* named;
    const char* face;
  } cases[] = {
      {"Times New Roman", "Liberation Serif"}, {"times new roman", "Liberation Serif"},
      {"Arial", "Liberation Sans"},            {"Courier New", "Liberation Mono"},
      {"helvetica", "Liberation Sans"},        {"Courier", "Liberation Mono"},
      {"fixed", "Liberation Mono"},            {"Times", "Liberation Serif"},
      {"DejaVu Sans", "DejaVu Sans"},          {"", ""},
  };
  // Names match in either case, and one without a substitute, such as "DejaVu Sans" or the empty
  // name, comes back unchanged.
  for (const Case& c : cases) EXPECT_STREQ(c.face, tk_free_family(c.named)) << c.named;
}

TEST(FontRoad, Latin2BytesBecomeTheirCodePoints) {
  struct Case {
    unsigned char byte;
    unsigned ucs;
  } cases[] = {
      {'A', 'A'},     {0x7F, 0x7F},   {0xA0, 0xA0},   {0xF5, 0x151},  {0xFB, 0x171},  {0xD5, 0x150},
      {0xDB, 0x170},  {0xE1, 0xE1},   {0xC9, 0xC9},   {0xA9, 0x160},  {0xFF, 0x2D9},  {0xB1, 0x105},
  };
  // The cast makes a failure print the byte as a hex number, not as a raw character.
  for (const Case& c : cases) EXPECT_EQ(c.ucs, tk_latin2_ucs4(c.byte)) << std::hex << (int)c.byte;
}

}  // namespace
