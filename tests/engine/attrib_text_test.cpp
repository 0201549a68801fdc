// Tests of the display attributes: style, link and hit bytes of text
// paragraphs and their footnotes, the layout record, title lines with hits,
// centre lines (their own style mapping, links without target counting) and
// the linked-item lists. Texts come from a fixture installation; the search
// patterns are compiled straight into the search-word table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/xl_attrib.h"
#include "engine/xl_catalog.h"
#include "engine/xl_click.h"
#include "engine/xl_open.h"
#include "engine/xl_records.h"
#include "search/xl_hitmatch.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"
#include "tests/fixture/fixture.h"
#include "tests/support/centre_list.h"
#include "tests/support/textenv.h"

namespace {

// Checks the attribute bytes that the colouring functions give for a line, one byte for each byte
// of its text, together with the layout record and the linked-item lists. These paragraphs are the
// input, and tests name them by index, so a new one belongs before the closing line and after the
// others. Env opens a text holding them and resets the global search state; search() compiles a
// word into that state; a colouring call then returns the text and points clr at the shared array
// paraclr. expected() builds the wanted bytes from spans and got() copies the actual ones.
const std::vector<std::string> kParas = {
    "@A1~Cim",
    "Alap @G4~kiemelt@G0~ szoveg",
    "Ld. @C~hivatkozas@DA10T0002.TV~ itt",
    "Ado @Bjegyzet ado szo~ vege",
    "@L~@M5~@a2~@b3~@i7~@l9~@t4~tabla",
    "@W~x@m~y@G73~z",
    "@g~egy@h A10T0002.TV,0,0,Masik~ es @g~ketto@h?2,A10T0003.TV,0,0,Harom~ vege",
    "@k A10T0002.TV,1f,0,Elso cim# A10T0003.TV,0,a,x,x,x,x,2b,Masodik @G4~cim#~ utan",
    "Sima @G6~ketto es negy",
    "@Pabra1.bmp~Kep",
    "@k A10T0002.TV,1f,0,Egyetlen~ egy kapocs",
    "Zaro bekezdes",  // the last line of a text is its closing line
};

// Builds one database with three documents, A10T0001.TV to A10T0003.TV, that carry the same
// paragraphs, so the links naming the second and third have documents to point to. The number is a
// parameter because the linked-item lists treat some databases differently.
xtfix::Installation install(int number = 1) {
  xtfix::Database db;
  db.number = number;
  db.name = "Jogszabalyok";
  db.short_name = "JOG";
  db.type = 60;
  db.areas.push_back({1, 0, "TV", "Torveny", "Torvenyek"});
  for (int k = 0; k < 3; k++) {
    xtfix::Document d;
    char name[32];
    std::snprintf(name, sizeof name, "A10T%04d.TV", k + 1);
    d.file_name = name;
    d.title = "Torveny szoveg " + std::to_string(k + 1) + " ";
    d.kind = 1;
    for (const std::string& p : kParas) d.paragraphs.push_back({p});
    db.documents.push_back(d);
  }
  return xtenv::one_db(db);
}

// Holds an opened text and guards the global state of hit marking. The constructor turns marking
// off and sets the counts of search words and index expressions to 0, so a case starts without
// patterns from the one before. The destructor also closes a linked-item list that a test left
// open, since a second one cannot be opened beside it. If the installation failed, text stays -1.
struct Env {
  xtenv::TextEnv env;
  int text = -1;
  explicit Env(int number = 1) : env(install(number)) {
    if (!env.ok) return;
    text = env.open(0, 0);
    xl_text_showsearch(0);
    keresszam = 0;
    indexszam = 0;
  }
  ~Env() {
    xl_text_showsearch(0);
    keresszam = 0;
    xl_kapocs_close();
  }
  // Compiles the word into the first slot of the table. The count keresszam must be 1 for the slot
  // to be used, and the display switch on for its hits to be marked; a further call replaces the
  // word.
  void search(const char* word) {
    xl_rfind_compile(word, &kerexpbuf[0], 2, 1, 0, 0);
    keresszam = 1;
    xl_text_showsearch(1);
  }
};

// Expected attribute bytes: value v on [from, to) of the text.
struct Span {
  std::string from_text;  // the span starts at the first occurrence of this text
  int skip;               // ... plus skip bytes
  int length;             // bytes (-1: to the end of the text)
  int value;
};

// Values are combined with OR, so overlapping spans add their bits instead of replacing each
// other. A span may run past the text, and the surplus is ignored.
std::vector<int> expected(const std::string& text, const std::vector<Span>& spans) {
  std::vector<int> v(text.size(), 0);
  for (const Span& s : spans) {
    size_t at = text.find(s.from_text);
    if (at == std::string::npos) ADD_FAILURE() << "no " << s.from_text;
    at += static_cast<size_t>(s.skip);
    size_t end = s.length < 0 ? text.size() : at + static_cast<size_t>(s.length);
    for (size_t k = at; k < end && k < v.size(); k++) v[k] |= s.value;
  }
  return v;
}

// The cast keeps bytes from 0x80 up positive, so they compare equal to the int values of
// expected().
std::vector<int> got(const char* clr, size_t n) {
  std::vector<int> v(n);
  for (size_t k = 0; k < n; k++) v[k] = static_cast<unsigned char>(clr[k]);
  return v;
}

TEST(AttribText, StylesLinksAndHits) {
  struct Case {
    const char* name;
    long para;
    const char* word;   // search word, null: hit marking off
    std::vector<Span> spans;
    int hit;
  };
  // Spans count bytes of the raw text, fields included: "@G4~kiemelt" is 4 + 7 = 11 bytes and ends
  // before "@G0~", and "@C~hivatkozas" is 3 + 10 = 13. A style number is a set of bits: 73 is 64 +
  // 8 + 1 and gives styles 1 and 8, the 64 adding none. A hit inside a footnote also marks the two
  // bytes after "@B", here "je". The word "ado" finds "Ado" too, so case does not matter.
  const std::vector<Case> cases = {
      {"style of @G4 until @G0", 1, nullptr, {{"@G4", 0, 11, XL_CLR_STYLE4}}, 0},
      {"hits only with marking on", 1, "szoveg", {{"@G4", 0, 11, XL_CLR_STYLE4}, {" szoveg", 1, 6, XL_CLR_HIT}}, 1},
      {"hit inside markup is not marked", 1, "G4", {{"@G4", 0, 11, XL_CLR_STYLE4}}, 0},
      {"cross reference from @C to @D", 2, nullptr, {{"@C", 0, 13, XL_CLR_LINK}}, 0},
      {"footnote mark", 3, nullptr, {{"@B", 0, 1, XL_CLR_LINK}}, 0},
      {"hit in a footnote marks its first two bytes and the match", 3, "ado",
       {{"@B", 0, 1, XL_CLR_LINK}, {"Ado", 0, 3, XL_CLR_HIT}, {"@B", 2, 2, XL_CLR_HIT},
        {"ado szo", 0, 3, XL_CLR_HIT}},
       1},
      {"hit only in the footnote", 3, "szo",
       {{"@B", 0, 1, XL_CLR_LINK}, {"@B", 2, 2, XL_CLR_HIT}, {" szo~", 1, 3, XL_CLR_HIT}}, 1},
      {"@G73: bits 1, 8 and 0x40", 5, nullptr, {{"@G73", 0, -1, XL_CLR_STYLE1 | XL_CLR_STYLE8}}, 0},
      {"@G6: bits 2 and 4", 8, nullptr, {{"@G6", 0, -1, XL_CLR_STYLE2 | XL_CLR_STYLE4}}, 0},
      {"multi-target link counted only with an available target", 6, nullptr,
       {{"@g~egy", 0, 6, XL_CLR_LINK}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Env e;
    ASSERT_GE(e.text, 0) << e.env.error;
    if (c.word) e.search(c.word);
    char* clr = nullptr;
    paraszinstru sz;
    std::string text = xl_text_color(e.text, 0, c.para, &clr, &sz);
    // The text comes back with its fields in place, and the attribute positions rely on that.
    ASSERT_EQ(text, kParas[static_cast<size_t>(c.para)]);
    // The result points into the one global array, so the bytes have to be read before the next
    // colouring call overwrites them.
    ASSERT_EQ(clr, paraclr);
    EXPECT_EQ(got(clr, text.size()), expected(text, c.spans));
    EXPECT_EQ(sz.hit, c.hit);
  }
}

// A paragraph's attributes are its own whatever was asked before: what an
// earlier, longer paragraph, its hits or a click map set is gone, within
// the text and past its end.
TEST(AttribText, EarlierParagraphsLeaveNoAttributes) {
  struct Case {
    const char* name;
    const char* word;  // search word, null: hit marking off
    long before;       // paragraph coloured (or mapped) first
    bool click_map;    // the first call maps clicks instead
    long para;
  };
  const std::vector<Case> cases = {
      {"after a longer styled paragraph", nullptr, 5, false, 0},
      {"after a longer paragraph with links", nullptr, 6, false, 1},
      {"after hits in a longer paragraph", "ado", 3, false, 0},
      {"after a click map's footnote marks", nullptr, 3, true, 0},
  };
  // How many bytes past the end of the text must be 0. "@W~x@m~y@G73~z" is styled from byte 8 to
  // 13 while "@A1~Cim" is 7 bytes long, so its leftovers would lie wholly past the end and a check
  // of the text alone would miss them.
  const size_t kPast = 64;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> want;
    {
      Env fresh;
      ASSERT_GE(fresh.text, 0) << fresh.env.error;
      if (c.word) fresh.search(c.word);
      char* clr = nullptr;
      paraszinstru sz;
      std::string text = xl_text_color(fresh.text, 0, c.para, &clr, &sz);
      want = got(clr, text.size());
      // The bytes past the end are not read from the first run but set to 0, so the check does not
      // rest on what the array held then.
      want.resize(text.size() + kPast, 0);
    }
    Env e;
    ASSERT_GE(e.text, 0) << e.env.error;
    if (c.word) e.search(c.word);
    char* clr = nullptr;
    paraszinstru sz;
    if (c.click_map) {
      std::vector<char> map(XL_CLICKMAP);
      xl_text_kerhiv(e.text, 0, c.before, map.data());
    } else {
      xl_text_color(e.text, 0, c.before, &clr, &sz);
    }
    std::string text = xl_text_color(e.text, 0, c.para, &clr, &sz);
    EXPECT_EQ(got(clr, text.size() + kPast), want);
  }
}

// The open footnote (with the footnote flag) and the topic's index
// expressions, which mark only where their quick word passes the markup test.
TEST(AttribText, OpenFootnoteAndIndexExpressions) {
  Env e;
  ASSERT_GE(e.text, 0) << e.env.error;
  liststru* l = xl_list_rec(e.text);
  // Opens the first footnote of paragraph 3 by writing the record directly. With the footnote flag
  // set, the call below takes the paragraph from here and not from its own argument, 0.
  l->lbjpara = 3;
  l->lbjno = 1;
  e.search("ado");
  char* clr = nullptr;
  paraszinstru sz;
  std::string text = xl_text_color(e.text, 1, 0, &clr, &sz);
  EXPECT_EQ(text, " jegyzet ado szo ");
  EXPECT_EQ(got(clr, text.size()), expected(text, {{"ado", 0, 3, XL_CLR_HIT}}));
  EXPECT_EQ(sz.hit, 1);

  // With no search word left, the hits that follow can come only from the index expressions.
  // Marking is still on from search().
  keresszam = 0;
  xl_rfind_compile("vege", &idxexpbuf[0], 2, 1, 0, 0);
  xl_rfind_compile("nincs", &idxexpbuf[1], 2, 1, 0, 0);
  // Two expressions are active and "nincs" matches nothing, so one match among them is enough to
  // set hit.
  indexszam = 2;
  text = xl_text_color(e.text, 0, 3, &clr, &sz);
  EXPECT_EQ(got(clr, text.size()), expected(text, {{"@B", 0, 1, XL_CLR_LINK}, {"vege", 0, 4, XL_CLR_HIT}}));
  EXPECT_EQ(sz.hit, 1);
  indexszam = 0;
}

TEST(AttribText, LayoutRecord) {
  struct Case {
    long para;
    paraszinstru sz;
  };
  // The fields come in the order hit, kind, pict, level, M, b, a, i, l, t. Paragraph 4 has @L for
  // kind 1 and sets M 5, a 2, b 3, i 7, l 9 and t 4. Paragraph 5 has kind 2 and an i of 36 without
  // any @i field. Where no @M stands, M is 3.
  const std::vector<Case> cases = {
      // The fixture's headings carry level 0 in their heading records.
      {0, {0, 0, 0, 0, 3, 0, 0, 0, 0, 0}},
      {1, {0, 0, 0, 0, 3, 0, 0, 0, 0, 0}},
      {4, {0, 1, 0, 0, 5, 3, 2, 7, 9, 4}},
      {5, {0, 2, 0, 0, 3, 0, 0, 36, 0, 0}},
      {9, {0, 0, 1, 0, 3, 0, 0, 0, 0, 0}},
  };
  Env e;
  ASSERT_GE(e.text, 0) << e.env.error;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.para);
    paraszinstru sz;
    // Filling the record with 0x55 first shows up any field the call leaves unset. The record is
    // compared as a whole, so each field counts.
    std::memset(&sz, 0x55, sizeof sz);
    xl_text_color(e.text, 0, c.para, nullptr, &sz);
    EXPECT_EQ(0, std::memcmp(&sz, &c.sz, sizeof sz))
        << sz.hit << " " << sz.kind << " " << sz.pict << " " << sz.level << " " << sz.M << " "
        << sz.b << " " << sz.a << " " << sz.i << " " << sz.l << " " << sz.t;
  }
}

TEST(AttribText, UnreadableParagraphsAndListsGiveNothing) {
  Env e;
  ASSERT_GE(e.text, 0) << e.env.error;
  e.search("szoveg");
  paraszinstru sz;
  char* clr = nullptr;
  // Puts style and hit bytes into the shared array first, so that the failing call below has
  // something to clear.
  xl_text_color(e.text, 0, 1, &clr, &sz);
  // A paragraph that does not exist gives an empty string, a record with its defaults and cleared
  // attributes, so a caller can draw the result without a check of its own.
  EXPECT_STREQ(xl_text_color(e.text, 0, 999, &clr, &sz), "");
  EXPECT_EQ(sz.hit, 0);
  EXPECT_EQ(sz.M, 3);
  for (int k = 0; k < 64; k++) EXPECT_EQ(clr[k], 0) << k;
  EXPECT_STREQ(xl_text_color(-1, 0, 1, &clr, &sz), "");
  EXPECT_STREQ(xl_text_color(e.text, 1, 0, &clr, &sz), "");  // no open footnote
  EXPECT_STREQ(xl_center_color(e.text, 0, &clr, &sz), "");
  int hit = 7;
  // A list of the wrong kind must also reset hit; the 7 is there to show that it is written.
  EXPECT_STREQ(xl_cimmut_color(e.text, 0, &clr, &hit), "");
  EXPECT_EQ(hit, 0);
}

TEST(AttribText, TitleLinesMarkHitsOnly) {
  Env e;
  ASSERT_GE(e.text, 0) << e.env.error;
  int cim = xl_cimmut_open(xl_dbase_no2dt(1), 0);
  ASSERT_GE(cim, 0);
  struct Case {
    const char* word;
    long line;
    std::vector<Span> spans;
    int hit;
  };
  // Titles have the form "Torveny szoveg 2 " with the number one above the row, so the word "2"
  // hits row 1. A word that is not in the title leaves all bytes 0.
  const std::vector<Case> cases = {
      {"szoveg", 0, {{"szoveg", 0, 6, XL_CLR_HIT}}, 1},
      {"harmadik", 1, {}, 0},
      {"2", 1, {{"2", 0, 1, XL_CLR_HIT}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    e.search(c.word);
    char* clr = nullptr;
    int hit = -1;
    std::string text = xl_cimmut_color(cim, c.line, &clr, &hit);
    EXPECT_EQ(text, "Torveny szoveg " + std::to_string(c.line + 1) + " ");
    EXPECT_EQ(got(clr, text.size()), expected(text, c.spans));
    EXPECT_EQ(hit, c.hit);
  }
  xl_cimmut_close(cim);
}

TEST(AttribText, CentreLines) {
  Env e;
  ASSERT_GE(e.text, 0) << e.env.error;
  // A row is a number, a kind with its arguments, then # and the title. What is coloured is the
  // part after the # and the blank.
  const std::vector<std::string> lines = {
      "1 FEJLEC # @G8~Fejezet@G16~ vege",
      "1.1 SZOVEG 1, A10T0001.TV # @g~Link@h?2,A10T0003.TV,0,0,x~ es szoveg",
      "1.2 HELP 1, x.hlp # Ado@Bszoveg~ vege",
      "2 DEMO nincs kettoskereszt",
  };
  int c = xtenv::centre_list(xl_dbase_no2dt(1), e.env.w.databases[0].dir, lines, "attrib");
  ASSERT_GE(c, 0);
  struct Case {
    const char* name;
    long row;
    const char* word;
    std::vector<Span> spans;
    int hit;
  };
  // The two bytes after "@B" and the match "szoveg" overlap in the footnote row, and both spans
  // carry the same bit. The last two rows show that an index expression marks "vege" after the
  // footnote but leaves "szoveg" inside it without a mark or a hit. The @h?2 link is marked here,
  // while the one in paragraph 6 of the texts is not.
  const std::vector<Case> cases = {
      {"style 8 maps to 0x10, 0x10 to 0x08", 0, nullptr,
       {{"@G8", 0, 11, XL_CLR_STYLE1}, {"@G16", 0, -1, XL_CLR_STYLE8}}, 0},
      {"links without counting their targets", 1, "szoveg",
       {{"@g", 0, 7, XL_CLR_LINK}, {" szoveg", 1, 6, XL_CLR_HIT}}, 1},
      {"footnote pass with the find expressions", 2, "szoveg",
       {{"@B", 0, 1, XL_CLR_LINK}, {"@B", 2, 2, XL_CLR_HIT}, {"@B", 2, 6, XL_CLR_HIT}}, 1},
      {"no title part", 3, nullptr, {}, 0},
      {"index expressions outside footnotes only", 2, "#vege",
       {{"@B", 0, 1, XL_CLR_LINK}, {"vege", 0, 4, XL_CLR_HIT}}, 1},
      {"index expressions never inside footnotes", 2, "#szoveg", {{"@B", 0, 1, XL_CLR_LINK}}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The cases share one Env, so the patterns of the case before have to be dropped by hand.
    xl_text_showsearch(0);
    keresszam = 0;
    indexszam = 0;
    if (k.word && k.word[0] == '#') {
      // "#word": a topic pattern instead of a search word.
      xl_rfind_compile(k.word + 1, &idxexpbuf[0], 2, 1, 0, 0);
      indexszam = 1;
      xl_text_showsearch(1);
    } else if (k.word) {
      e.search(k.word);
    }
    char* clr = nullptr;
    paraszinstru sz;
    std::string text = xl_center_color(c, k.row, &clr, &sz);
    const std::string& line = lines[static_cast<size_t>(k.row)];
    size_t hash = line.find('#');
    // Without a # there is no title part and the text is empty; otherwise it starts two bytes
    // after the #.
    EXPECT_EQ(text, hash == std::string::npos ? std::string() : line.substr(hash + 2));
    EXPECT_EQ(got(clr, text.size()), expected(text, k.spans));
    EXPECT_EQ(sz.hit, k.hit);
    EXPECT_EQ(sz.level, 0);
    EXPECT_EQ(sz.M, 3);
  }
  indexszam = 0;
  xl_list_close(c);
}

TEST(AttribText, LinkedItems) {
  Env e;
  ASSERT_GE(e.text, 0) << e.env.error;
  int choice = -1;
  // Paragraph 7 holds two items, divided by #; the # at its end does not start a third. The call
  // returns the number of items and writes to choice whether the user is to be offered a list.
  int n = xl_kapocs_open(e.text, 7, 0, &choice);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(choice, 1);
  EXPECT_EQ(xl_kapocs_count(), 2);
  char out[300];
  // The display string has a blank in front that the title of the record lacks. The style field
  // inside the second title is dropped from both.
  EXPECT_STREQ(xl_kapocs_str(0, out, sizeof out), " Elso cim");
  EXPECT_STREQ(xl_kapocs_str(1, out, sizeof out), " Masodik cim");
  EXPECT_STREQ(xl_kapocs_str(2, out, sizeof out), "");
  kapocsstru item;
  ASSERT_EQ(xl_kapocs_data(0, &item), 0);
  EXPECT_STREQ(item.file, "A10T0002.TV");
  // Numbers in the field are hexadecimal, so 1f is read as 0x1f.
  EXPECT_EQ(item.day, 0x1fu);
  EXPECT_EQ(item.paraid, 0u);
  EXPECT_STREQ(item.title, "Elso cim");
  ASSERT_EQ(xl_kapocs_data(1, &item), 0);
  EXPECT_STREQ(item.file, "A10T0003.TV");
  // The second item has the longer form, and its paragraph identifier is the eighth part, 2b, not
  // the a in the third.
  EXPECT_EQ(item.paraid, 0x2bu);
  EXPECT_STREQ(item.title, "Masodik cim");
  EXPECT_EQ(xl_kapocs_data(2, &item), -1);
  // A second list while one is open fails, and the open one reads empty.
  EXPECT_EQ(xl_kapocs_pelda_open(e.text, 7, 0, &choice), -1);
  EXPECT_EQ(xl_kapocs_count(), 0);
  EXPECT_EQ(xl_kapocs_close(), 0);
  // Paragraph without a link field: an empty list that stays open.
  EXPECT_EQ(xl_kapocs_open(e.text, 1, 0, &choice), 0);
  EXPECT_EQ(choice, 1);
  EXPECT_EQ(xl_kapocs_nyomtatvany_open(e.text, 1, 0, &choice), -1);
  xl_kapocs_close();
  EXPECT_EQ(xl_kapocs_nyomtatvany_open(e.text, 1, 0, &choice), 0);
  EXPECT_EQ(choice, 0);
  xl_kapocs_close();
}

// Choice out of each family member by item count and database number.
TEST(AttribText, LinkedItemChoices) {
  using Open = int (*)(int, long, int, int*);
  struct Case {
    const char* name;
    Open open;
    int number;   // database number
    long para;    // 7: two items, 10: one item, 1: none
    int items;
    int choice;
  };
  // Links give choice 1 whatever their number. Forms and examples give 0 for no item and 1 for
  // one, except that in database 34 one example gives 0 and two give 1. Deadlines, articles and
  // notepad pages give 0 for a single item, and the kinds tried with two items give 1. In
  // databases 39 and 45 the count is 0 although paragraph 7 holds two items, and choice is still
  // 1.
  const std::vector<Case> cases = {
      {"links, none", xl_kapocs_open, 1, 1, 0, 1},
      {"links, one", xl_kapocs_open, 1, 10, 1, 1},
      {"forms, none", xl_kapocs_nyomtatvany_open, 1, 1, 0, 0},
      {"forms, one", xl_kapocs_nyomtatvany_open, 1, 10, 1, 1},
      {"examples, none", xl_kapocs_pelda_open, 1, 1, 0, 0},
      {"examples, one", xl_kapocs_pelda_open, 1, 10, 1, 1},
      {"examples, one in database 34", xl_kapocs_pelda_open, 34, 10, 1, 0},
      {"examples, two in database 34", xl_kapocs_pelda_open, 34, 7, 2, 1},
      {"deadlines, one", xl_kapocs_hatarido_open, 1, 10, 1, 0},
      {"deadlines, two", xl_kapocs_hatarido_open, 1, 7, 2, 1},
      {"articles, one", xl_kapocs_cikk_open, 1, 10, 1, 0},
      {"articles, two", xl_kapocs_cikk_open, 1, 7, 2, 1},
      {"booklet pages, two", xl_kapocs_senvikonyvecske_open, 1, 7, 2, 1},
      {"notepad pages, one", xl_kapocs_senvijegyzettomb_open, 1, 10, 1, 0},
      {"slide shows, two", xl_kapocs_powerpoint_open, 1, 7, 2, 1},
      {"database 39 has no linked items", xl_kapocs_open, 39, 7, 0, 1},
      {"database 45 has no linked items", xl_kapocs_cikk_open, 45, 7, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The database number is fixed when the installation is written, so a new one is made for each
    // case.
    Env e(c.number);
    ASSERT_GE(e.text, 0) << e.env.error;
    int choice = -1;
    EXPECT_EQ(c.open(e.text, c.para, 0, &choice), c.items);
    EXPECT_EQ(choice, c.choice);
    EXPECT_EQ(xl_kapocs_count(), c.items);
    xl_kapocs_close();
  }
}

}  // namespace
