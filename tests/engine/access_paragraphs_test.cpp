// Document accessors on opened texts: counts, paragraph predicates, heading,
// footnote and identifier data, heading and footnote texts, amendment marks,
// include icons by window, opening and closing attached includes, wide
// variants and the list-slot helpers. Texts are written by the fixture
// writer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/xl_access.h"
#include "engine/xl_click.h"
#include "engine/xl_lookup.h"
#include "engine/xl_markup.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"
#include "engine/xl_timestate.h"
#include "engine/xl_workfiles.h"
#include "tests/fixture/fixture_links.h"
#include "tests/support/textenv.h"

namespace {

// Checks document accessors by slot number and index against texts whose contents are known. Env
// opens one text of a fixture database, click_db() unless a test hands in its own, and leaves the
// slot in text; a negative slot means the open failed, so the tests assert on it before going on.
// Some tests then write days and flags straight into the slot's liststru record instead of
// building another text. The display switches take no slot, so they outlast the text, and a test
// that turns one on turns it off at its end.
struct Env : xtenv::OpenedText {
  explicit Env(const xtfix::Database& db = xtfix::click_db()) : OpenedText(db) {}
};

TEST(Access, Counts) {
  Env e;
  ASSERT_GE(e.text, 0) << e.env.error;
  EXPECT_EQ(xl_text_paracount(e.text), 7);
  EXPECT_EQ(xl_text_alcimcount(e.text), 1);
  EXPECT_EQ(xl_text_lbjcount(e.text), 2);
  EXPECT_EQ(xl_text_kerhivcount(e.text), 1);  // paragraphs with references
  EXPECT_EQ(xl_text_tszcount(e.text), 0);
  EXPECT_EQ(xl_text_paralbjcount(e.text, 2), 2);
  EXPECT_EQ(xl_text_paralbjcount(e.text, 6), 0);
  // The title list takes a second slot while the text stays open, so the wrong-kind checks below
  // run on slots that are in use.
  int titles = xl_cimmut_open(e.env.dbase(1), 0);
  ASSERT_GE(titles, 0);
  EXPECT_EQ(xl_cimmut_paracount(titles), 3);
  // Counts of the wrong kind of list, and of bad slots.
  EXPECT_EQ(xl_cimmut_paracount(e.text), -1);
  EXPECT_EQ(xl_text_paracount(titles), -1);
  EXPECT_EQ(xl_center_paracount(e.text), -1);
  for (int bad : {-1, 63, (int)XL_LISTMAX_HARD}) {
    EXPECT_EQ(xl_text_paracount(bad), -1);
    EXPECT_EQ(xl_text_alcimcount(bad), -1);
  }
  // A bad slot gives database number 0 here, where the count functions answer -1.
  EXPECT_EQ(xl_list_get_dbaseno(XL_LISTMAX_HARD), 0);
}

TEST(Access, PredicatesAndParagraphData) {
  Env e;
  ASSERT_GE(e.text, 0) << e.env.error;
  struct Case {
    // One row for each paragraph asked. Paragraph 2 holds footnotes 0 and 1, so its paralbj is 1.
    // Paragraph 99 lies past the seven of the text: the yes/no predicates answer 0 for it, while
    // the index and identifier accessors answer -1.
    long para;
    int lbj, alcim, tbl, incl, bmp, wmf;
    long paraalcim, paralbj, id;
  } cases[] = {
      // Paragraphs before the first heading count under heading 0; a
      // paragraph's footnote index is that of its last footnote.
      {0, 0, 0, 0, 0, 0, 0, 0, -1, 0xa0},
      {1, 0, 1, 0, 0, 0, 0, 0, -1, 0xa1},
      {2, 1, 0, 0, 0, 0, 0, 0, 1, 0xa2},
      {3, 0, 0, 0, 0, 0, 0, 0, -1, 0xa3},
      {5, 0, 0, 0, 0, 1, 0, 0, -1, 0xa5},
      {6, 0, 0, 0, 0, 0, 0, 0, -1, 0xa6},
      {99, 0, 0, 0, 0, 0, 0, -1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.para);
    EXPECT_EQ(xl_text_paraislbj(e.text, c.para), c.lbj);
    EXPECT_EQ(xl_text_paraisalcim(e.text, c.para), c.alcim);
    EXPECT_EQ(xl_text_paraistbl(e.text, c.para), c.tbl);
    EXPECT_EQ(xl_text_paraisinclude(e.text, c.para), c.incl);
    // The name starts empty, so a paragraph without a picture must leave it empty or clear it;
    // only the paragraph with abra1.bmp may fill it.
    char name[XL_PICTNAMELEN + 1] = "";
    EXPECT_EQ(xl_text_paraisBMP(e.text, c.para, name), c.bmp);
    EXPECT_STREQ(name, c.bmp ? "abra1.bmp" : "");
    // The name buffer is optional: a null pointer asks for the yes/no answer alone.
    EXPECT_EQ(xl_text_paraisWMF(e.text, c.para, nullptr), c.wmf);
    EXPECT_EQ(xl_text_paraalcim(e.text, c.para), c.paraalcim);
    EXPECT_EQ(xl_text_paralbj(e.text, c.para), c.paralbj);
    EXPECT_EQ(xl_text_technikainame(e.text, c.para), c.id);
  }
  EXPECT_EQ(xl_text_paraalcim(e.text, -1), 0);  // the last heading
  EXPECT_EQ(xl_text_paralbj(e.text, -1), -1);
  // The reverse look-ups, from a heading or footnote index to its paragraph. Heading 0 stands in
  // paragraph 1 and both footnotes in paragraph 2; the first index past the last one gives -1.
  EXPECT_EQ(xl_text_alcimpara(e.text, 0), 1);
  EXPECT_EQ(xl_text_alcimpara(e.text, 1), -1);
  EXPECT_EQ(xl_text_lbjpara(e.text, 0), 2);
  EXPECT_EQ(xl_text_lbjpara(e.text, 1), 2);
  EXPECT_EQ(xl_text_lbjpara(e.text, 2), -1);
  EXPECT_EQ(xl_text_parasele(e.text, 3), 0);
  // The setter returns 0 for success, not the old state, so the new state is read back separately.
  ASSERT_EQ(xl_text_paraseleset(e.text, 3, 1), 0);
  EXPECT_EQ(xl_text_parasele(e.text, 3), 1);
  EXPECT_EQ(xl_text_parasele(e.text, 99), -1);
}

TEST(Access, HeadingAndFootnoteTexts) {
  Env e;
  ASSERT_GE(e.text, 0) << e.env.error;
  int level = -1;
  // "1. § Első rész" in CWI-2.
  const std::string heading = "1. \x15 Els\x93 r\x82sz";
  EXPECT_EQ(std::string(xl_text_alcimstr(e.text, 0, &level, 0)), heading + " ");
  EXPECT_EQ(level, 1);
  // The last argument asks for indentation: with 1 the level 1 heading comes with four blanks in
  // front, with 0 it starts at its number.
  EXPECT_EQ(std::string(xl_text_alcimstr(e.text, 0, &level, 1)), "    " + heading + " ");
  // An index past the last heading gives an empty string, not null, so callers can print the
  // result unchecked.
  EXPECT_STREQ(xl_text_alcimstr(e.text, 5, &level, 1), "");
  // The literal is split after \xA0 because a hexadecimal escape takes as many hex digits as
  // follow, and the b of the next letters would be read as one of them. The same holds for \x8F
  // before the B below.
  EXPECT_EQ(std::string(xl_text_lbjstr(e.text, 0)), " 1. l\xA0" "bjegyzetsor ");
  EXPECT_EQ(std::string(xl_text_lbjstr(e.text, 1)), " 2. l\xA0" "bjegyzet ");
  EXPECT_STREQ(xl_text_lbjstr(e.text, 2), "");
  // This accessor takes the paragraph and the footnote's number within it, counted from 1: number
  // 2 is the footnote that xl_text_lbjstr knows as index 1. Its text comes in capitals, and a
  // number past the last gives null where xl_text_lbjstr gives an empty string.
  EXPECT_EQ(std::string(xl_lbj_text(e.text, 2, 2)), " 2. L\x8F" "BJEGYZET ");
  EXPECT_EQ(xl_lbj_text(e.text, 2, 3), nullptr);
  // The text of a keyword entry needs one.
  EXPECT_STREQ(xl_text_tszstr(e.text, 0, &level), "");
}

TEST(Access, WideVariantsDropTheFields) {
  Env e;
  ASSERT_GE(e.text, 0) << e.env.error;
  // The wide accessors return their text through a buffer of the caller. Static storage keeps the
  // two XL_TEXTBUF arrays off the stack.
  static wchar_t out[XL_TEXTBUF], extra[XL_TEXTBUF];
  EXPECT_EQ(std::wstring(xl_text_paraW(e.text, 6, out)), L"Egyszerű szöveg");
  // The two links of paragraph 3 vanish whole, and the blanks that stood on both sides of them
  // remain, hence the double blanks.
  EXPECT_EQ(std::wstring(xl_text_paraW(e.text, 3, out)), L"Lásd  és  is");
  EXPECT_EQ(std::wstring(xl_text_lbjstrW(e.text, 1, out)), L" 2. lábjegyzet ");
  int level = 0;
  EXPECT_EQ(std::wstring(xl_text_alcimstrW(e.text, 0, &level, 0, out)), L"1. § Első rész ");
  EXPECT_EQ(std::wstring(xl_text_1lbjW(e.text, out)), L"");
  EXPECT_EQ(std::wstring(xl_text_colorW(e.text, 0, 6, out)), L"Egyszerű szöveg");
  EXPECT_EQ(std::wstring(xl_center_colorW(e.text, 0, out)), L"");  // not a centre list
  EXPECT_EQ(std::wstring(xl_text_paraW(e.text, 99, out)), L"");
  int titles = xl_cimmut_open(e.env.dbase(1), 0);
  ASSERT_GE(titles, 0);
  // The title and its extra text go to separate buffers, and the return value only tells success.
  // The title keeps its closing blank.
  ASSERT_EQ(xl_cimmut_textW(titles, 0, out, extra), 0);
  EXPECT_EQ(std::wstring(out), L"Kattintható törvény ");
  EXPECT_EQ(std::wstring(extra), L"kivonat");
}

TEST(Access, AmendmentMarks) {
  xtfix::Database db = xtfix::click_db();
  const std::uint16_t d05 = xtfix::day(2005, 1, 1), d08 = xtfix::day(2008, 1, 1);
  // Paragraph 2 begins on d08 and paragraphs 1, 3 and 4 on d05; those with days end on kDayNoEnd.
  // Choosing nextday and xl_lastchangeday below therefore decides which paragraphs count as
  // changing.
  db.documents[0].paragraphs = {
      {"@0a0~Fej"},
      {"@A1~Cim", d05, xtfix::kDayNoEnd},
      {"Szoveg", d08, xtfix::kDayNoEnd},
      {"@V~Modositott", d05, xtfix::kDayNoEnd},
      {"Regi", d05, xtfix::kDayNoEnd},
  };
  Env e(db);
  ASSERT_GE(e.text, 0) << e.env.error;
  struct Case {
    const char* what;
    int show;
    int mark;
    unsigned next;
    long para;
    int want;
  } cases[] = {
      {"changed now and at the next state", 1, 1, xtfix::kDayNoEnd, 2, 3},
      {"changes at the next state", 1, 1, xtfix::kDayNoEnd, 4, 2},
      {"changed by its @V field", 1, 1, 0xFFF0, 3, 1},
      {"no change", 1, 1, 0xFFF0, 4, 0},
      {"changed now only", 1, 1, 0xFFF0, 2, 1},
      {"changes not shown", 0, 1, xtfix::kDayNoEnd, 2, 0},
      {"the text marks no changes", 1, 0, xtfix::kDayNoEnd, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    xl_text_showmodify(c.show);
    liststru* l = xl_list_rec(e.text);
    // Both the switch of xl_text_showmodify and the modifymark of the list must be on; the last
    // two rows turn off one at a time and expect 0.
    l->modifymark = c.mark;
    l->nextday = c.next;
    l->firstmarkday = 0xFFF1 - 1;  // a "#" day that no paragraph ends on
    xl_list_select(e.text);
    xl_lastchangeday = d08;
    EXPECT_EQ(xl_text_paraismodify(e.text, c.para), c.want);
  }
  xl_text_showmodify(0);
}

// The "#" day of a text comes from the first "@#" field of paragraph 0: a
// letter, then four hexadecimal digits. A paragraph that ends on that day is
// not marked as changing at the next state.
TEST(Access, HashDayOfParagraphZeroSuppressesTheNextStateMark) {
  const std::uint16_t d05 = xtfix::day(2005, 1, 1), d06 = xtfix::day(2006, 1, 1),
                      d08 = xtfix::day(2008, 1, 1);
  // Builds a "@#" field, the letter followed by the day as four hex digits with leading zeros,
  // which is the width the reader expects.
  auto field = [](char letter, unsigned day) {
    char f[16];
    snprintf(f, sizeof f, "@#%c%04x~", letter, day);
    return std::string(f);
  };
  struct Case {
    const char* what;
    std::string field;  // in paragraph 0
    unsigned day;       // the "#" day read
    int next_mark;      // bit 2 of the change mark of the paragraph ending on 2008-01-01
  } cases[] = {
      {"a hex letter before the day", field('D', d08), d08, 0},
      {"a plain letter before the day", field('k', d08), d08, 0},
      {"another day", field('k', d05), d05, 2},
      {"no field", "", xtfix::kDayNoEnd, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    xtfix::Database db = xtfix::click_db();
    db.documents[0].paragraphs = {
        {"@0a0~" + c.field + "Fej"},
        {"Szoveg", d05, d08},
        {"Uj", d08, xtfix::kDayNoEnd},
    };
    Env e(db);
    ASSERT_GE(e.text, 0) << e.env.error;
    liststru* l = xl_list_rec(e.text);
    EXPECT_EQ(l->firstmarkday, c.day);
    // Moves the text to a state in 2006, when "Szoveg" is in force and "Uj" is not yet. The new
    // day shows in the list after the reopen, which finds d08 as the next day of change; the "#"
    // day must survive it.
    ASSERT_EQ(xl_hatalyos_time(e.text, d06), 0);
    ASSERT_EQ(xl_text_reopen(e.text), 0);
    ASSERT_EQ(l->nextday, d08);
    EXPECT_EQ(l->firstmarkday, c.day);
    xl_text_showmodify(1);
    l->modifymark = 1;
    // Makes sure that paragraph 1 is the one ending on d08, since the mark checked next depends on
    // that end day.
    ASSERT_NE(std::string(xl_text_para(e.text, 1)).find("Szoveg"), std::string::npos);
    // The mask leaves out bit 1, which this test does not set up. Bit 2 is missing exactly where
    // the "#" day equals the paragraph's end day, d08.
    EXPECT_EQ(xl_text_paraismodify(e.text, 1) & 2, c.next_mark);
    xl_text_showmodify(0);
  }
}

TEST(Access, IncludeIconsByWindow) {
  xtfix::Database db = xtfix::click_db();
  char marker[96];
  snprintf(marker, sizeof marker, "@Rinc$j1,%x,%x~Bírósági határozat", xtfix::day(2000, 1, 1),
           xtfix::day(2010, 1, 1));
  char labelled[96];
  snprintf(labelled, sizeof labelled, "@Rinc$j9,%x,%x,Indokolás~", xtfix::day(2000, 1, 1),
           xtfix::day(2010, 1, 1));
  db.documents[0].paragraphs = {{"@0a0~Fej"}, {marker}, {"@j1,2005,0~"}, {labelled}, {"Szoveg"}};
  xl_text_showallinclude(2);
  xl_text_showbhinclude(1, 2000, 2010);
  Env e(db);
  ASSERT_GE(e.text, 0) << e.env.error;
  struct Case {
    const char* what;
    std::uint16_t from, to;
    int bh, indokol;
  } cases[] = {
      {"window inside the marker's days", xtfix::day(2005, 1, 1), xtfix::day(2006, 1, 1), 1, 1},
      {"window exactly the marker's days", xtfix::day(2000, 1, 1), xtfix::day(2010, 1, 1), 1, 1},
      {"window starts in 1999", xtfix::day(1999, 1, 1), xtfix::day(2006, 1, 1), 0, 0},
      {"window ends after 2010", xtfix::day(2005, 1, 1), xtfix::day(2011, 1, 1), 0, 0},
  };
  liststru* l = xl_list_rec(e.text);
  unsigned keepfrom = l->fromday, keepto = l->today;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The window is written into the record, so one opened text serves for the four cases. The
    // icon shows when the window lies within the marker's days, both ends included: 2000-01-01 to
    // 2010-01-01 still counts, while a start in 1999 or an end in 2011 hides it.
    l->fromday = c.from;
    l->today = c.to;
    EXPECT_EQ(xl_text_paraisbhicon(e.text, 1), c.bh);
    // The label starts as "x" to show that a call without an icon empties it instead of leaving
    // the old content.
    char label[256] = "x";
    // The closed include text is not shown: the labelled marker is paragraph 2.
    EXPECT_EQ(xl_text_paraisindokolicon(e.text, 2, label), c.indokol);
    EXPECT_STREQ(label, c.indokol ? "Indokol\xA0s" : "");
    EXPECT_EQ(xl_text_paraisebhicon(e.text, 1), 0);  // another marker kind
    EXPECT_EQ(xl_text_paraisbhicon(e.text, 3), 0);
  }
  l->fromday = keepfrom;
  l->today = keepto;
  xl_text_showallinclude(0);
  xl_text_showbhinclude(0, 0, 0);
}

TEST(Access, TogglingIncludesTwiceRestoresTheCount) {
  xtfix::Database db = xtfix::click_db();
  char marker[96];
  // The days run from kDayNone to kDayOpen, so the icon shows for the window the text opens with
  // and no window has to be set by hand.
  snprintf(marker, sizeof marker, "@Rinc$j1,%x,%x~Hat", xtfix::kDayNone, xtfix::kDayOpen);
  db.documents[0].paragraphs = {{"@0a0~Fej"}, {marker}, {"@j1,2005,0~"}, {"Szoveg"}};
  xl_text_showallinclude(2);
  xl_text_showbhinclude(1, 2000, 2010);
  Env e(db);
  ASSERT_GE(e.text, 0) << e.env.error;
  long closed = xl_text_paracount(e.text);
  ASSERT_EQ(xl_text_paraisbhicon(e.text, 1), 1);
  // The same call opens a closed include and closes an open one. Opening adds the one paragraph of
  // the include text and turns the icon from 1 to 2; the second call must bring back both the
  // count and the icon.
  ASSERT_EQ(xl_text_includebontogat(e.text, 1, XL_PF_MARK_J1), 0);
  EXPECT_EQ(xl_text_paracount(e.text), closed + 1);
  EXPECT_EQ(xl_text_paraisbhicon(e.text, 1), 2);
  ASSERT_EQ(xl_text_includebontogat(e.text, 1, XL_PF_MARK_J1), 0);
  EXPECT_EQ(xl_text_paracount(e.text), closed);
  EXPECT_EQ(xl_text_paraisbhicon(e.text, 1), 1);
  EXPECT_EQ(xl_text_includebontogat(e.text, 99, XL_PF_MARK_J1), -1);
  xl_text_showallinclude(0);
  xl_text_showbhinclude(0, 0, 0);
}

}  // namespace
