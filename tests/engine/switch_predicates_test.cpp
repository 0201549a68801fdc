// Tests of the display switches and the engine's yes/no questions about a
// list: companion databases (asked once and remembered), attachments, list
// values and database properties.
#include <gtest/gtest.h>

#include <string.h>

#include <functional>

#include "engine/xl_catalog.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"
#include "tests/support/engine_env.h"

using xtenv::Db;
using xtenv::Engine;
using xttest::TempDir;

TEST(Switches, SettersStoreTheLowByte) {
  struct Case {
    std::function<int(int)> set;
    int index;
  };
  const Case cases[] = {
      {xl_text_searchtype, XL_SW_SEARCHTYPE},       {xl_text_showwordwrap, XL_SW_WORDWRAP},
      {xl_text_showsearch, XL_SW_SEARCH},           {xl_text_showmodify, XL_SW_MODIFY},
      {xl_text_showtszo, XL_SW_TSZO},               {xl_text_showbitmap, XL_SW_BITMAP},
      {xl_text_showallinclude, XL_SW_ALLINCLUDE},   {xl_text_showbirhat, XL_SW_BIRHAT},
      {xl_text_showapehinclude, XL_SW_APEH},        {xl_text_showversenyinclude, XL_SW_VERSENY},
      {xl_text_showabinclude, XL_SW_AB},            {xl_text_showszamvitelinclude, XL_SW_SZAMVITEL},
      {xl_text_showkommentarinclude, XL_SW_KOMMENTAR},
      {xl_text_showindokolasinclude, XL_SW_INDOKOLAS},
  };
  // 0x1FF is 1 0000 0000 + 1111 1111 in binary, so a setter that keeps the low byte must return
  // and store 0xFF. The closing call with 0 matters beyond the check: xl_switch is global, and
  // without it 0xFF would stay set for whatever runs later.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(c.set(2), 2);
    EXPECT_EQ(xl_switch[c.index], 2);
    EXPECT_EQ(c.set(0x1FF), 0xFF);
    EXPECT_EQ(xl_switch[c.index], 0xFF);
    EXPECT_EQ(c.set(0), 0);
  }
}

TEST(Switches, IncludeSwitchesWithTheirYears) {
  // Plain indexes pin the layout: the switch at 9, its years at 10 and 12. The second call then
  // checks the years through the named constants.
  EXPECT_EQ(xl_text_showbhinclude(1, 2, 3), 1);
  EXPECT_EQ(xl_switch[9], 1);
  EXPECT_EQ(xl_switch[10], 2);
  EXPECT_EQ(xl_switch[12], 3);
  // Years keep their value.
  EXPECT_EQ(xl_text_showbhinclude(2, 1998, 2004), 2);
  // 1998 is 7 * 256 + 206, so a year cut to its low byte like the switches above would read back
  // as 206.
  EXPECT_EQ(xl_switch[XL_SW_BHFROM], 1998);
  EXPECT_EQ(xl_switch[XL_SW_BHTO], 2004);
  EXPECT_EQ(xl_text_showebhinclude(1, 2001, 0), 1);
  EXPECT_EQ(xl_switch[14], 1);
  EXPECT_EQ(xl_switch[15], 2001);
  EXPECT_EQ(xl_switch[17], 0);
}

namespace {

// Catalogue entries with their title files, in this order.
struct Entry {
  int number;
  std::vector<std::string> names;  // documents of its title index
  int type = 60;
};

// Call it after the Engine is constructed, since it appends to the catalogue the engine holds.
// dbasecount is the index of the last entry rather than a count, hence the increment before use.
void build(const TempDir& t, const std::vector<Entry>& entries) {
  for (const Entry& e : entries) {
    std::string dir = t / ("db/" + std::to_string(e.number) + "/");
    Db d;
    d.number = e.number;
    d.type = e.type;
    // An entry without names still gets a title index, holding one document that no case asks for.
    d.names = e.names.empty() ? std::vector<std::string>{"NONE.TV"} : e.names;
    xtenv::write_db(dir, d);
    int i = ++dbasecount;
    dbasestru* r = dbaset[i];
    r->no = e.number;
    r->type = e.type;
    r->morvela = -1;
    char** dirs[] = {&r->cimdir, &r->datdir};
    for (char** p : dirs) xl_dbase_setdir(p, dir.c_str());
  }
}

// A document list of the database with number n, in slot s.
void open_doc(int s, int n, const char* name) {
  // Only the fields the questions read are filled in; no text is opened. The database must already
  // be in the catalogue, because the list keeps its table index, not its number.
  liststru* l = xl_list_rec(s);
  l->kind = XL_LIST_TEXT;
  l->dbase = xl_dbase_no2dt(n);
  snprintf(l->textname, sizeof l->textname, "%s", name);
  // Without this an answer left in the slot would be returned and no search made.
  for (int& a : l->ask) a = XL_ASK_NOTYET;
}

}  // namespace

TEST(Companions, DocumentInAnotherDatabase) {
  struct Case {
    const char* name;
    int listdb;
    const char* doc;
    std::function<int(int)> ask;
    int want;
  };
  // Fallbacks are traced by where a name is missing: B13.TV is absent from 61 and found in 13;
  // EU58.TV is absent from 50 and 57 and found in 58. Database 4 does hold 00000001.BK, so the 0
  // for it comes from the rule on that name, not from a failed search.
  const Case cases[] = {
      {"qor n in 61", 1, "A001.TV", xl_text_isqorn, 1},
      {"qor n falls back to 13", 1, "B13.TV", xl_text_isqorn, 1},
      {"qor n nowhere", 1, "Z.TV", xl_text_isqorn, 0},
      {"qor a in 62", 2, "A001.TV", xl_text_isqora, 1},
      {"qor m: 60, then 1", 13, "ONE.TV", xl_text_isqorm, 1},
      {"eu n in 52", 50, "EU52.TV", xl_text_iseun, 1},
      {"eu a, not in 51", 50, "EU52.TV", xl_text_iseua, 0},
      {"eu m: 50, 57, then 58", 51, "EU58.TV", xl_text_iseum, 1},
      {"online copy 16", 1, "A001.TV", xl_text_isinonline, 1},
      {"online for another database", 2, "A001.TV", xl_text_isinonline, 0},
      {"justification 4", 1, "A001.TV", xl_text_isindokol, 1},
      {"justification: never for 00000001.BK", 1, "00000001.BK", xl_text_isindokol, 0},
      {"justification for another database", 2, "A001.TV", xl_text_isindokol, 0},
      {"a database outside the table: remembered, never asked", 5, "A001.TV", xl_text_isqorn, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir t;
    // A new engine for each case, as build appends to the catalogue. Being declared after the
    // directory, it is destroyed before the files are.
    Engine e;
    build(t, {{1, {"A001.TV", "ONE.TV"}},
              {2, {"A001.TV"}},
              {4, {"A001.TV", "00000001.BK"}},
              {5, {"A001.TV"}},
              {13, {"B13.TV", "ONE.TV"}},
              {16, {"A001.TV"}},
              {50, {"EU52.TV"}},
              {51, {"EU58.TV"}},
              {52, {"EU52.TV"}},
              {57, {"X.TV"}},
              {58, {"EU58.TV"}},
              {60, {"Q.TV"}},
              {61, {"A001.TV"}},
              {62, {"A001.TV"}}});
    open_doc(3, c.listdb, c.doc);
    // A different list is made current, so that a switch to slot 3 can be seen afterwards.
    xl_list_rec(7)->kind = XL_LIST_TEXT;
    xl_MT = 7;
    EXPECT_EQ(c.ask(3), c.want);
    // After a search the list's database is current again; without one
    // nothing was switched.
    bool searched = strstr(c.name, "another database") == nullptr && strstr(c.name, "outside") == nullptr;
    // The expectation depends on the wording of the case name: "another database" or "outside" in
    // it means no search, so xl_DT stays -1 and list 7 stays current. Keep this in mind when
    // naming a new case.
    EXPECT_EQ(xl_DT, searched ? xl_dbase_no2dt(c.listdb) : -1);
    EXPECT_EQ(xl_list_get_mt(), searched ? 3 : 7);
  }
}

TEST(Companions, AskedOnceAndRemembered) {
  TempDir t;
  Engine e;
  build(t, {{1, {"A001.TV"}}, {61, {"A001.TV"}}, {13, {}}});
  open_doc(2, 1, "A001.TV");
  EXPECT_EQ(xl_text_isqorn(2), 1);
  EXPECT_EQ(xl_list_rec(2)->ask[XL_ASK_QORN], 1);
  // Database 61's title file goes away: the second call does not search.
  ASSERT_EQ(::remove((t / "db/61/61cimmut.mn1").c_str()), 0);
  // With its title file gone 61 cannot supply the name, and 13 holds only NONE.TV, so a 1 can come
  // only from the remembered answer.
  EXPECT_EQ(xl_text_isqorn(2), 1);
  // The justification answers share one remembered answer.
  xl_list_rec(2)->ask[XL_ASK_INDOKOL] = 1;
  // Database 4 is not in this catalogue, so the 1 has to be the value planted in ask.
  EXPECT_EQ(xl_text_isindokol(2), 1);
}

TEST(Companions, MissingDatabaseAndInvalidSlot) {
  TempDir t;
  Engine e;
  build(t, {{1, {"A001.TV"}}});
  open_doc(2, 1, "A001.TV");
  xl_list_rec(9)->kind = XL_LIST_TEXT;
  xl_MT = 9;
  // A database missing from the catalogue gives -1, distinct from 0 for a document not found, and
  // the current list is not switched.
  EXPECT_EQ(xl_text_isdbase(2, 99), -1);
  EXPECT_EQ(xl_list_get_mt(), 9);  // the current list as it was
  EXPECT_EQ(xl_text_isdbase(2, 1), 1);
  EXPECT_EQ(xl_list_get_mt(), 2);
  EXPECT_EQ(xl_text_isqorn(2), -1);  // 61 is not in the catalogue
  EXPECT_EQ(xl_text_ismorvela(2), -1);

  std::vector<std::function<int(int)>> asks = {
      xl_text_isinonline, xl_text_isineuonline, xl_text_isqorn,   xl_text_isqora,
      xl_text_isqorm,     xl_text_iseun,        xl_text_iseua,    xl_text_iseuf,
      xl_text_iseum,      xl_text_isindokol,    xl_text_isverdanisindokol,
      xl_text_ismorvela,  xl_text_iscelex,      xl_text_iskelmotar, xl_text_isforras,
      xl_text_selecount,  xl_cimmut_selecount};
  for (const auto& a : asks) {
    // Both ends of the slot range are tried: one below the first slot and the first value past the
    // last.
    EXPECT_EQ(a(-1), -1);
    EXPECT_EQ(a(XL_ACT_LISTMAX), -1);
  }
  EXPECT_EQ(xl_text_isdbase(-1, 1), -1);
  EXPECT_EQ(xl_text_paraiskapocs(-1, 0), -1);
  EXPECT_EQ(xl_text_paraispowerpoint(64, 0), -1);
}

TEST(Companions, JustificationNameOfNewerDatabases) {
  struct Case {
    int type;
    const char* doc;
    const char* in4;
    int want;
  };
  // For type 120 the justification has a name of its own: A001.TV is looked for as A001.TVI, and
  // A001.TVR as A001.TRI. The third row shows that the unchanged name no longer matches there,
  // while type 100 still uses it.
  const Case cases[] = {
      {120, "A001.TV", "A001.TVI", 1},
      {120, "A001.TVR", "A001.TRI", 1},
      {120, "A001.TV", "A001.TV", 0},
      {100, "A001.TV", "A001.TV", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc);
    TempDir t;
    Engine e;
    build(t, {{1, {c.doc}, c.type}, {4, {c.in4}}});
    open_doc(0, 1, c.doc);
    EXPECT_EQ(xl_text_isindokol(0), c.want);
  }
}

TEST(DocumentKind, Attachments) {
  TempDir t;
  Engine e;
  snprintf(WRITEPATH, XL_PATHMAX, "/w/");
  build(t, {{1, {"A.TV"}}});
  liststru* l = xl_list_rec(1);
  l->kind = XL_LIST_TEXT;
  snprintf(l->attachsuffix, sizeof l->attachsuffix, "RAJZ.WMF");
  // The test creates no file at this path; the answers come from the list's fields alone.
  snprintf(l->src[XL_SRC_ATTACH], XL_PATHMAX, "/w/12345678.$$$");
  char path[XL_PATHMAX + 1] = "", name[XL_WORKNAMELEN] = "";
  EXPECT_EQ(xl_text_isWMF(1, path, name), 1);
  EXPECT_STREQ(path, "/w/12345678.$$$");
  EXPECT_STREQ(name, "RAJZ.WMF");
  // Both output buffers may be null when only the yes or no is wanted.
  EXPECT_EQ(xl_text_isWMF(1, nullptr, nullptr), 1);
  EXPECT_EQ(xl_text_isDOC(1, nullptr, nullptr), 0);
  EXPECT_EQ(xl_text_iskelmotar(1), 0);
  // The suffix field may hold a full name, as RAJZ.WMF above, or just the extension.
  snprintf(l->attachsuffix, sizeof l->attachsuffix, ".DOC");
  EXPECT_EQ(xl_text_isDOC(1, nullptr, nullptr), 1);
  EXPECT_EQ(xl_text_iskelmotar(1), 1);
  EXPECT_EQ(xl_text_isWMF(1, nullptr, nullptr), 0);
  EXPECT_EQ(xl_text_isWMF(-1, nullptr, nullptr), -1);
}

TEST(DocumentKind, CelexOnlyForDocumentsOfEuDatabases) {
  TempDir t;
  Engine e;
  build(t, {{5, {"A.TV"}}, {50, {"A.TV"}}});
  open_doc(0, 5, "A.TV");
  open_doc(1, 50, "A.TV");
  // List 1 belongs to an EU database, so its 0 is due to the list kind; list 0 gets 0 because of
  // its database.
  xl_list_rec(1)->kind = XL_LIST_CIMMUT;
  EXPECT_EQ(xl_text_iscelex(0), 0);
  EXPECT_EQ(xl_text_iscelex(1), 0);
}

TEST(ListValues, DateTextAndSelectedCount) {
  Engine e;
  dbasecount = 0;
  dbaset[0]->no = 1;
  // The hex escape ends at the r, which is not a hex digit, so \xA0 is a single byte of the
  // month's name.
  xl_dbase_setdate(0, const_cast<char*>("2004. m\xA0rcius 1."));
  liststru* l = xl_list_rec(2);
  l->dbase = 0;
  l->selecount = 12;
  char buf[64];
  EXPECT_STREQ(xl_text_date(2, buf), "2004. m\xA0rcius 1.");
  xl_language = 2;
  EXPECT_STREQ(xl_text_date(2, buf), "1 March 2004");
  // The list's own date text takes precedence over the database's date and is returned
  // untranslated, although the language is still 2.
  snprintf(l->datetext, sizeof l->datetext, "2003.01.01.");
  EXPECT_STREQ(xl_text_date(2, buf), "2003.01.01.");
  EXPECT_STREQ(xl_text_date(-1, buf), "");
  EXPECT_EQ(xl_text_selecount(2), 12);
  EXPECT_EQ(xl_cimmut_selecount(2), 12);
}

TEST(DatabaseProperties, ByNumber) {
  struct Case {
    int number;
    int qor, eu, celex;
  };
  // The rows sit at the edges of the ranges: 60 and 66 are in for qor, 59 and 67 out; for celex
  // 50, 53, 57 and 59 are in, 49, 54 and 60 out. Note that 49 is the only row that answers iseu,
  // and 50 does not.
  const Case cases[] = {{1, 0, 0, 0},  {49, 0, 1, 0},  {50, 0, 0, 1}, {53, 0, 0, 1}, {54, 0, 0, 0},
                        {57, 0, 0, 1}, {59, 0, 0, 1},  {60, 1, 0, 0}, {66, 1, 0, 0}, {67, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    Engine e;
    dbasecount = 0;
    dbaset[0]->no = c.number;
    EXPECT_EQ(xl_dbase_isqor(0), c.qor);
    EXPECT_EQ(xl_dbase_iseu(0), c.eu);
    EXPECT_EQ(xl_dbase_iscelex(0), c.celex);
  }
  Engine e;
  // Nothing was set up at index 3. iseu answers 0 for it where the other two answer -1, so callers
  // cannot treat the three alike.
  EXPECT_EQ(xl_dbase_isqor(3), -1);
  EXPECT_EQ(xl_dbase_iseu(3), 0);
  EXPECT_EQ(xl_dbase_iscelex(3), -1);
}

TEST(DatabaseProperties, OwnDatabaseOfAList) {
  struct Case {
    int own, exthead, want;
  };
  // exthead counts only together with own: alone it gives 0, with own it raises the answer from 1
  // to 2.
  const Case cases[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 1}, {1, 1, 2}};
  for (const Case& c : cases) {
    Engine e;
    dbasecount = 0;
    dbaset[0]->no = 85;
    dbaset[0]->own = c.own;
    dbaset[0]->exthead = c.exthead;
    xl_list_rec(1)->dbase = 0;
    // The argument is a list slot, not a table index as in the questions above; an invalid slot
    // gives 0 here, not -1.
    EXPECT_EQ(xl_dbase_issdbase(1), c.want);
    EXPECT_EQ(xl_dbase_issdbase(-1), 0);
  }
}
