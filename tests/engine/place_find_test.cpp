// Tests of finding a structural place in the lines of a text: whole places,
// places found only in part, ranges ended by the next heading of the same
// kind or by the end of the text, case of headings, section ranges, repeated
// numbered items, and iterators with no lines. The text is a small law in the
// engine's ANSI page, handed over by a line iterator over a table.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/xl_place.h"

namespace {

// Lines with their numbers (the numbers need not be consecutive).
class TableIterator : public CBfiLineIterator {
 public:
  explicit TableIterator(std::vector<std::pair<long, std::string>> lines, bool can_start = true)
      : lines_(std::move(lines)), can_start_(can_start) {}
  int GetFirst() override {
    next_ = 0;
    firsts_++;
    return can_start_ ? 1 : 0;
  }
  int GetNext(char* buffer, long* index) override {
    if (next_ >= lines_.size()) return 0;
    const std::string& s = lines_[next_].second;
    size_t n = s.size() < XL_PLACE_LINESIZE - 1 ? s.size() : XL_PLACE_LINESIZE - 1;
    s.copy(buffer, n);
    buffer[n] = 0;
    *index = lines_[next_++].first;
    return 1;
  }
  int firsts_ = 0;

 private:
  std::vector<std::pair<long, std::string>> lines_;
  bool can_start_;
  size_t next_ = 0;
};

// A small law: parts, chapters in either case, sections with subsections and
// points, a section range, numbered items with sub-items, annexes.
std::vector<std::pair<long, std::string>> Law() {
  return {
      {0, "2000. \xE9vi C. t\xF6rv\xE9ny a p\xE9ld\xE1r\xF3l"},
      {1, "I. R\xC9SZ"},
      {2, "\xC1LTAL\xC1NOS RENDELKEZ\xC9SEK"},
      {3, "1. fejezet"},
      {4, "1. \xA7 (1) E t\xF6rv\xE9ny hat\xE1lya kiterjed"},
      {5, "(2) A t\xF6rv\xE9ny nem terjed ki"},
      {6, "a) az els\xF5 esetre,"},
      {7, "b) a m\xE1sodik esetre."},
      {8, "2. \xA7 M\xE1sodik szakasz"},
      {9, "II. r\xE9sz"},
      {10, "2. FEJEZET"},
      {11, "3. \xA7 Pontok:"},
      {12, "1. els\xF5"},
      {13, "2. m\xE1sodik"},
      {14, "2.1. alpont"},
      {15, "5-7. \xA7 Hat\xE1lyon k\xEDv\xFCl"},
      {16, "8. \xA7 (1) Nyolc"},
      {17, "(2) kett\xF5"},
      {20, "1. mell\xE9klet a 2000. \xE9vi C. t\xF6rv\xE9nyhez"},
      {21, "2. sz\xE1m\xFA mell\xE9klet"},
  };
}

struct FindCase {
  const char* place;
  bool want_last;
  int rc;
  long first;
  long last;
};

const FindCase kCases[] = {
    {"R(I)", false, 2, 1, -1},
    {"R(II)", false, 2, 9, -1},                // small letters
    {"R(II)F(2)", false, 2, 10, -1},           // capitals
    {"F(1)", false, 2, 3, -1},
    {"P(1)B(2)", false, 2, 5, -1},
    {"P(1)B(2)p(b)", false, 2, 7, -1},
    {"B(2)", false, 2, 5, -1},
    {"P(5-7)", false, 2, 15, -1},              // a range, compared whole
    {"P(5)", false, 0, 0, -1},
    {"P(9)", false, 0, 0, -1},
    {"P(2)B(2)", false, 1, 8, -1},             // section 2 has no (2)
    {"R(III)F(1)", false, 0, 0, -1},
    {"P(3)1(2)1(1)", false, 2, 14, -1},        // "2.1." repeats its item
    {"m(1)", false, 2, 20, -1},
    {"m(2)", false, 2, 21, -1},
    {"x(1)", false, 0, 0, -1},
    {"P(1", false, 0, 0, -1},
    {"P(1)B(9", false, 0, 0, -1},              // malformed end spoils the line
    {"", false, 0, 0, -1},
    // Ranges.
    {"P(1)", true, 1, 4, 8},                   // up to the next section
    {"P(1)B(1)", true, 1, 4, 5},               // both on one line; next (n) ends
    {"P(1)B(2)p(a)", true, 1, 6, 7},
    {"P(8)B(2)", true, 1, 17, 22},             // text ends: one past the last line
    {"P(2)B(2)", true, 1, 8, 11},              // partial: the next section ends it
    {"P(9)", true, 0, 0, -1},
};

TEST(PlaceFind, PlacesInASmallLaw) {
  for (const FindCase& c : kCases) {
    TableIterator it(Law());
    long first = -9, last = -9;
    int rc = c.want_last ? FindRange(&it, c.place, &first, &last) : FindPlace(&it, c.place, &first);
    EXPECT_EQ(c.rc, rc) << c.place;
    EXPECT_EQ(c.first, first) << c.place;
    if (c.want_last) {
      EXPECT_EQ(c.last, last) << c.place;
    }
  }
}

TEST(PlaceFind, SubsectionNeedsItsParenthesis) {
  TableIterator it({{0, "1. \xA7"}, {1, "2) nem alpont"}, {2, "(2) alpont"}});
  long first = -9;
  EXPECT_EQ(2, FindPlace(&it, "P(1)B(2)", &first));
  EXPECT_EQ(2, first);
}

TEST(PlaceFind, ChapterHeadingsInAnyCase) {
  for (const char* line : {"3. FEJEZET", "3. fejezet", "3. Fejezet"}) {
    TableIterator it({{0, "bevezet\xE9s"}, {7, line}});
    long first = -9;
    EXPECT_EQ(2, FindPlace(&it, "F(3)", &first)) << line;
    EXPECT_EQ(7, first) << line;
  }
}

TEST(PlaceFind, RangeWithElementsAfterASectionRange) {
  // The range element is counted whole, so "B(2)" is looked for afterwards.
  // The range is then that of "(2)": only another subsection would end it.
  TableIterator it({{0, "4. \xA7"}, {1, "5-7. \xA7 (1) x"}, {2, "(2) y"}, {3, "8. \xA7"}});
  long first = -9, last = -9;
  EXPECT_EQ(1, FindRange(&it, "P(5-7)B(2)", &first, &last));
  EXPECT_EQ(2, first);
  EXPECT_EQ(4, last);
}

TEST(PlaceFind, NoLines) {
  long first = -9, last = -9;
  TableIterator empty({});
  EXPECT_EQ(-1, FindRange(&empty, "P(1)", &first, &last));
  EXPECT_EQ(-1, first);
  EXPECT_EQ(-1, last);
  TableIterator refuses(Law(), false);
  EXPECT_EQ(-1, FindPlace(&refuses, "P(1)", &first));
  EXPECT_EQ(-1, FindPlace(nullptr, "P(1)", &first));
}

TEST(PlaceFind, RestartsTheIteratorAndToleratesNullOutputs) {
  TableIterator it(Law());
  EXPECT_EQ(2, FindPlace(&it, "P(1)", nullptr));
  EXPECT_EQ(2, FindRange(&it, "P(1)", nullptr, nullptr));
  EXPECT_EQ(2, it.firsts_);
  long first = -9;
  EXPECT_EQ(0, FindPlace(&it, nullptr, &first));
  EXPECT_EQ(0, first);
}

TEST(PlaceFind, OverlongLineIsCutByTheIterator) {
  std::string huge = "1. \xA7 " + std::string(XL_PLACE_LINESIZE * 2, 'x');
  TableIterator it({{0, huge}, {1, "2. \xA7"}});
  long first = -9, last = -9;
  EXPECT_EQ(1, FindRange(&it, "P(1)", &first, &last));
  EXPECT_EQ(0, first);
  EXPECT_EQ(1, last);
}

}  // namespace
