// Tests of the markup routines that work on a text alone: the style table
// with its level fields, bounded by the buffer; field extraction in both
// modes with nesting, second code characters and missing fields; the
// type-88 include correction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/xl_markup.h"
#include "engine/xl_state.h"
#include "tests/support/engine_env.h"

namespace {

struct StyleCase {
  const char* stored;
  const char* display;
};

TEST(MarkupStyles, StyleTable) {
  const StyleCase cases[] = {
      {"@Z2~szoveg", "@Zbekezdes2~@M3~@i36~@l36~szoveg"},
      {"@Z0~a", "@Znormal~@M3~a"},
      {"@Z5~a", "@Zkikezdes~@M3~@i-36~@l36~a"},
      {"@Z8~a", "@Zkikezdes4~@M3~@i-36~@l144~a"},
      {"@Z10~Cim", "@Zfocim~@M2~@G4~@b120~@a120~@A1~Cim"},
      {"@Z11~Cim", "@Zfejezetcim~@M2~@G6~@b120~@a120~@A2~Cim"},
      {"@Z12~Cim", "@Zmellekletcim~@A2~@M1~@G3~@b120~@a120~@A2~Cim"},
      {"@Z15~Cim", "@Zdoltcim~@M2~@G2~@b120~@a120~@A5~Cim"},
      {"@Z9~@Z10~Cim", "@Ztablazat~@M1~@Zfocim~@M2~@G4~@b120~@a120~Cim"},
      {"@Z10~@Z9~x", "@Zfocim~@M2~@G4~@b120~@a120~@A1~@Ztablazat~@M1~x"},
      {"@Z16~k", "@Zkozep~@M2~@G2~@b120~@a120~k"},
      {"@Z17~k", "@Zpara~@M2~@G2~@b120~@a120~k"},
      {"@Z99~", "@Zvonal~"},
      {"@Z-1~x", "@Zvonal~x"},
      {"@Zbekezdes~@M3~a", "@Zbekezdes~@M3~a"},  // display form stays
      {"nincs stilus", "nincs stilus"},
  };
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(c.stored);
    char buf[512];
    snprintf(buf, sizeof buf, "%s", c.stored);
    ASSERT_EQ(xl_text_styles(buf, sizeof buf), 0);
    EXPECT_STREQ(buf, c.display);
  }
}

TEST(MarkupStyles, UnclosedStyleFieldFails) {
  char buf[64] = "@Z3~ok @Z4";
  EXPECT_EQ(xl_text_styles(buf, sizeof buf), -1);
}

TEST(MarkupStyles, ExpansionIsBoundedByTheBuffer) {
  // Each "@Z1~" (4 bytes) grows to 20 bytes: 200 of them need 4,000 bytes.
  std::string text;
  for (int i = 0; i < 200; i++) text += "@Z1~";
  std::vector<char> buf(text.size() + 100, 'Q');
  memcpy(buf.data(), text.c_str(), text.size() + 1);
  EXPECT_EQ(xl_text_styles(buf.data(), (long)buf.size()), -1);
  EXPECT_LT(strlen(buf.data()), buf.size());
  std::vector<char> big(4200);
  memcpy(big.data(), text.c_str(), text.size() + 1);
  EXPECT_EQ(xl_text_styles(big.data(), (long)big.size()), 0);
  EXPECT_EQ(strlen(big.data()), 200u * 20u);
}

struct BoriCase {
  const char* what;
  const char* text;
  int n;
  int code;
  int code2;
  int mode;
  const char* result;
};

TEST(MarkupBori, FieldExtraction) {
  xtenv::Engine env;
  ASSERT_TRUE(env.ok);
  const char* law = "Szoveg@Bfoot @G4~bold@G0~ vege~ tovabb";
  const BoriCase cases[] = {
      {"mode 0 drops nested markup, keeps text", law, 1, 'B', 0, 0, " foot bold vege "},
      {"mode 1 keeps nested fields", law, 1, 'B', 0, 1, " foot @G4~bold@G0~ vege "},
      {"second B of a paragraph with one", law, 2, 'B', 0, 0, "  "},
      {"missing code", law, 1, 'Q', 0, 0, "  "},
      {"second field of a code", "@Ba~@Bb~", 2, 'B', 0, 0, " b "},
      {"two code characters", "@30forras~@32,EU123~", 1, '3', '2', 0, " ,EU123 "},
      {"second code must match", "@30forras~", 1, '3', '2', 0, "  "},
      {"nested target", "@Bx @Dcel~~", 1, 'D', 0, 0, " cel "},
      {"unclosed field runs to the end", "@4megjegyzes", 1, '4', 0, 0, " megjegyzes "},
      {"tilde outside a field is text", "~@Aa~", 1, 'A', 0, 0, " a "},
      {"day field", "@9520052fcfff0,1~@Z1~", 1, '9', 0, 0, " 520052fcfff0,1 "},
  };
  for (const BoriCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string copy = c.text;
    char* r = xl_get_bori(0, &copy[0], 0, c.n, c.code, c.code2, c.mode);
    EXPECT_STREQ(r, c.result);
    EXPECT_EQ(copy, c.text) << "the source stays";
  }
}

TEST(MarkupBori, SourceInTheResultBufferAndLongFields) {
  xtenv::Engine env;
  ASSERT_TRUE(env.ok);
  snprintf(ret_puff, XL_TEXTBUF, "@Bjegyzet~");
  EXPECT_STREQ(xl_get_bori(0, ret_puff, 0, 1, 'B', 0, 0), " jegyzet ");
  // A field that fills the whole buffer is cut, never written past it.
  std::string big = "@B" + std::string(XL_TEXTBUF + 10, 'x') + "~";
  char* r = xl_get_bori(0, &big[0], 0, 1, 'B', 0, 1);
  EXPECT_EQ(strlen(r), (size_t)XL_TEXTBUF - 1);
  EXPECT_EQ(r[0], ' ');
  EXPECT_EQ(r[XL_TEXTBUF - 2], ' ');
}

TEST(MarkupBori, UnreadableParagraphGivesEmptyText) {
  xtenv::Engine env;
  ASSERT_TRUE(env.ok);
  EXPECT_STREQ(xl_get_bori(3, nullptr, 0, 1, 'B', 0, 0), "");
}

TEST(MarkupPecs88, CourtDecisionNumbersTakeTheLinkYear) {
  // The "@D" field's text from its eighth character is a link code; the
  // first three characters of its file name are put after the "1".
  struct Case {
    const char* text;
    const char* prefix;  // expected start, with the name's first three characters
  } cases[] = {
      {"BH0.123 @C~x@D1234567A05~", "BH1"},
      {"AE\x90 0 45 @C~x@D1234567A05~", "AE\x90 1"},
      {"FPK 0 7 @C~x@D1234567A05~", "FPK 1"},
      {"semmi @C~x@D1~", "semmi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    char buf[256];
    snprintf(buf, sizeof buf, "%s", c.text);
    xl_get_incl_puff_pecs88(buf, sizeof buf);
    EXPECT_EQ(std::string(buf).compare(0, strlen(c.prefix), c.prefix), 0) << buf;
    EXPECT_LE(strlen(buf), strlen(c.text) + 3);
  }
}

}  // namespace
