// Tests of matching a structural place against the start of one line: each
// kind of element with its literals, blanks before values and literals, case,
// shape-only comparison, malformed place texts and the skipping of repeated
// numbered items. Lines are in the engine's ANSI page (0xA7 is the section
// sign, 0xE9 é, 0xC9 É, 0xE1 á, 0xC1 Á, 0xFA ú, 0xDA Ú, 0xED í, 0xCD Í).
#include <gtest/gtest.h>

#include "engine/xl_place.h"

namespace {

// One call of CheckPlace with its inputs and expected results. The two lengths measure different
// strings: consumed counts characters of place, cursor counts characters of text.
struct CheckCase {
  const char* name;
  const char* text;
  // A chain of elements, each a kind letter and a value in parentheses. The kind decides which
  // literals must stand around the value in the line, so P(12) asks for "12. \xA7" and B(2) for
  // "(2)".
  const char* place;
  // With 1 only the form of an element is compared, so "13/A. \xA7" satisfies P(12), and leading
  // elements that do not fit may be passed over.
  int shape;
  // The place before this line, or null. Its trailing 1(...) elements may be repeated in front of
  // the line's own number.
  const char* prev;
  // 0 when at least one element matched, even if a later one missed; -1 when none did or when a
  // malformed element was reached.
  int rc;
  // In the first case P(12), B(2) and p(b) add up to 5 + 4 + 4 = 13. Elements passed over in a
  // shape comparison do not count: "(3) x" against P(12)B(2) gives 4.
  int consumed;
  int cursor;
};

// In the case with two repeated levels, prev ends in 1(2)1(4), so "2." and "4." are skipped before
// "1." matches 1(1): cursor is 6, but consumed is 4, for 1(1) alone. The dash case splits its
// literal because the 7 after \x96 would otherwise be read as part of the escape.
const CheckCase kCases[] = {
    {"section, subsection, point", "12. \xA7 (2) b) text", "P(12)B(2)p(b)", 0, nullptr, 0, 13, 12},
    {"partial match stops at the first miss", "12. \xA7 (3) b) x", "P(12)B(2)p(b)", 0, nullptr, 0, 5, 5},
    {"no element", "13. \xA7", "P(12)", 0, nullptr, -1, 0, 0},
    {"longer number is no match", "120. \xA7", "P(12)", 0, nullptr, -1, 0, 0},
    {"section range compared whole", "5-7. \xA7 x", "P(5-7)", 0, nullptr, 0, 6, 6},
    {"range is not its first number", "5-7. \xA7 x", "P(5)", 0, nullptr, -1, 0, 0},
    {"blanks, no-break spaces and tabs", " \xA0\t12 .\t\xA0\xA7", "P(12)", 0, nullptr, 0, 5, 10},
    {"part in capitals", "II. R\xC9SZ", "R(II)", 0, nullptr, 0, 5, 8},
    {"part in small letters", "II. r\xE9sz", "R(II)", 0, nullptr, 0, 5, 8},
    {"chapter in capitals", "3. FEJEZET", "F(3)", 0, nullptr, 0, 4, 10},
    {"chapter in small letters", "3. fejezet", "F(3)", 0, nullptr, 0, 4, 10},
    {"title", "2. C\xCDM", "C(2)", 0, nullptr, 0, 4, 6},
    {"article exact", "3. cikk", "k(3)", 0, nullptr, 0, 4, 7},
    {"article in capitals is no match", "3. Cikk", "k(3)", 0, nullptr, -1, 0, 0},
    {"section sign exact", "3. x", "P(3)", 0, nullptr, -1, 0, 0},
    {"numbered item", "3. x", "1(3)", 0, nullptr, 0, 4, 2},
    {"lettered item", "B. x", "A(B)", 0, nullptr, 0, 4, 2},
    {"subsection needs its parenthesis", "2) x", "B(2)", 0, nullptr, -1, 0, 0},
    {"point", "a) x", "p(a)", 0, nullptr, 0, 4, 2},
    {"annex", "1. mell\xE9klet", "m(1)", 0, nullptr, 0, 4, 12},
    {"annex without full stop", "1 mell\xE9klet", "m(1)", 0, nullptr, 0, 4, 11},
    {"numbered annex in capitals", "IV. SZ\xC1M\xDA MELL\xC9KLET", "m(IV)", 0, nullptr, 0, 5, 19},
    {"unknown kind never matches", "3. x", "x(3)", 0, nullptr, -1, 0, 0},
    {"empty value", "(2)", "B()", 0, nullptr, -1, 0, 0},
    {"empty value before its literal", ". \xA7", "P()", 0, nullptr, 0, 3, 3},
    {"last element without ')'", "12. \xA7 (2) x", "P(12)B(2", 0, nullptr, -1, 0, 0},
    {"kind without '('", "12. \xA7", "P12", 0, nullptr, -1, 0, 0},
    {"missing ')' after a miss is not reached", "12. \xA7 (3)", "P(12)B(2)p(a", 0, nullptr, 0, 5, 5},
    // Shape only.
    {"shape: another section", "13/A. \xA7 x", "P(12)", 1, nullptr, 0, 5, 7},
    {"shape: passes over elements", "(3) x", "P(12)B(2)", 1, nullptr, 0, 4, 3},
    {"shape: point letters", "c) x", "p(b)", 1, nullptr, 0, 4, 2},
    {"shape: capital is no point", "C) x", "p(b)", 1, nullptr, -1, 0, 0},
    {"shape: numbered items never", "3. x", "1(3)", 1, nullptr, -1, 0, 0},
    {"shape: chapter value not skipped", "IV. FEJEZET", "F(III)", 1, nullptr, -1, 0, 0},
    {"shape: dash bytes in a range", "5\x96" "7. \xA7", "P(1)", 1, nullptr, 0, 4, 6},
    {"shape: missing ')'", "(3) x", "B(2", 1, nullptr, -1, 0, 0},
    // Repeated numbered items.
    {"enclosing item repeated", "2.1. x", "1(1)", 0, "P(3)1(2)", 0, 4, 4},
    {"without the previous place", "2.1. x", "1(1)", 0, nullptr, -1, 0, 0},
    {"only trailing items of prev", "2.1. x", "1(1)", 0, "1(2)P(3)", -1, 0, 0},
    {"two levels repeated", "2.4.1. x", "1(1)", 0, "P(3)1(2)1(4)", 0, 4, 6},
    {"repeat absent", "1. x", "1(1)", 0, "P(3)1(2)", 0, 4, 2},
};

TEST(PlaceCheck, ElementsAtTheStartOfALine) {
  for (const CheckCase& c : kCases) {
    // Neither output is expected to be -9 in any case, so a value that CheckPlace failed to set
    // shows up.
    int consumed = -9, cursor = -9;
    EXPECT_EQ(c.rc, CheckPlace(c.text, c.place, &consumed, c.shape, c.prev, &cursor)) << c.name;
    // consumed is checked on failure too, where it must be 0; cursor is compared only after a
    // match.
    EXPECT_EQ(c.consumed, consumed) << c.name;
    if (c.rc == 0) {
      EXPECT_EQ(c.cursor, cursor) << c.name;
    }
  }
}

TEST(PlaceCheck, NullArgumentsAndOptionalOutputs) {
  // The non-zero start proves that consumed is reset even when the call gives up on a null text.
  int consumed = 5;
  EXPECT_EQ(-1, CheckPlace(nullptr, "P(1)", &consumed, 0, nullptr, nullptr));
  EXPECT_EQ(0, consumed);
  EXPECT_EQ(-1, CheckPlace("1. \xA7", nullptr, &consumed, 0, nullptr, nullptr));
  EXPECT_EQ(0, CheckPlace("1. \xA7", "P(1)", nullptr, 0, nullptr, nullptr));
  EXPECT_EQ(-1, CheckPlace("1. \xA7", "", &consumed, 0, nullptr, nullptr));
}

TEST(PlaceCheck, StepsMoveTheCursorOnlyOnSuccess) {
  const char* line = " (2) x";
  const char* t = line;
  EXPECT_EQ(1, PreCheck(&t, 'P'));
  // P has no literal before its value, so the step succeeds without moving, not even over the
  // blank. For B the blank and the parenthesis are both passed, which leaves t on the 2.
  EXPECT_EQ(line, t);
  EXPECT_EQ(1, PreCheck(&t, 'B'));
  EXPECT_EQ(line + 2, t);
  EXPECT_EQ(0, ValueCheck(&t, "3", 1));
  EXPECT_EQ(line + 2, t);
  // An empty value of length 0 matches anywhere and moves nothing, which is how P() can match a
  // line that starts with its full stop.
  EXPECT_EQ(1, ValueCheck(&t, "", 0));
  EXPECT_EQ(line + 2, t);
  EXPECT_EQ(1, ValueCheck(&t, "2", 1));
  // 'p' + 1 is 'q', a kind without a closing literal here; the step fails and t stays in front of
  // the parenthesis.
  EXPECT_EQ(0, PostCheck(&t, 'p' + 1));
  EXPECT_EQ(1, PostCheck(&t, 'B'));
  EXPECT_EQ(line + 4, t);

  const char* s = "12/B. \xA7";
  // Kind 1 has no value shape to skip, in line with the shape case where numbered items never
  // match. For B the whole "12/B" is passed, up to the full stop.
  EXPECT_EQ(0, ValueSkip(&s, '1'));
  EXPECT_EQ(1, ValueSkip(&s, 'B'));
  EXPECT_STREQ(". \xA7", s);

  const char* u = "2.4.x";
  // The trailing items of the previous place are 2, 4 and 9. "2." and "4." are found and skipped,
  // 9 is not there, so the result is the count 2 and u stops at the x.
  EXPECT_EQ(2, SkipPrev1(&u, "P(1)1(2)1(4)1(9)"));
  EXPECT_STREQ("x", u);
  EXPECT_EQ(0, SkipPrev1(&u, nullptr));
}

}  // namespace
