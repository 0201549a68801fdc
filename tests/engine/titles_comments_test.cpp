// Title files with comment lines, and title record files of types 43 to 73
// as the formats allow them: the writer of the title records skips lines
// that begin with ";" or "#", so the records locate the title lines and pass
// over the comments. Such a title index opens with every title and no
// report, and so does one whose record head counts fewer records than the
// file holds (the readers count them by the file's size); records that do
// not locate whole title lines (at the header, inside a line, past a title
// file cut short, even by its final line feed alone) are still told, at
// both ends of the type range checked. The title text and the 13-byte
// records are written here as the formats describe them: a header line,
// then CR LF (or LF) lines; a 6-byte head {u32 count; u16 longest tail},
// then {u32 offset; u16 length - 1; u16 year; u16 number; u8 kind; i16
// issuer row} per title. Only the header line, which carries the
// database's type and the cipher's key pieces, is the fixture writer's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "engine/xl_records.h"
#include "engine/xl_state.h"
#include "tests/support/app_double.h"
#include "tests/support/files.h"
#include "tests/support/open_env.h"

namespace {

void put16(std::string* s, unsigned v) {
  s->push_back(static_cast<char>(v & 0xFF));
  s->push_back(static_cast<char>((v >> 8) & 0xFF));
}
void put32(std::string* s, unsigned long v) {
  put16(s, static_cast<unsigned>(v & 0xFFFF));
  put16(s, static_cast<unsigned>((v >> 16) & 0xFFFF));
}

bool is_comment(const std::string& line) { return !line.empty() && (line[0] == ';' || line[0] == '#'); }

// How the records are spoiled after being written right.
enum class Spoil {
  kNone,
  kFirstAtHeader,
  kFirstInsideLine,
  kLastTooLong,
  kTitleFileCut,        // four bytes off the end: into the last title
  kFinalLineFeedCut,    // the final line feed alone
};

struct Case {
  const char* name;
  std::vector<std::string> lines;   // after the header; ";" or "#" first: comments
  const char* eol;
  Spoil spoil;
  bool opens;
  const char* report;               // part of the damage box; empty: no box
};

// A title line of document k.
std::string title(int k) {
  char b[96];
  snprintf(b, sizeof b, "%x 8 30 1 fff2 fff2 0 1 # A10T%04d.TV C\xA1m %d", k, k + 1, k);
  return b;
}

// Database 1 of the given type with three laws.
xtfix::Installation install(int type) {
  xtfix::Installation i;
  i.databases.push_back(xtopen::laws_db(3));
  i.databases[0].type = type;
  return i;
}

// The title text and the record file of the case's lines, both written
// here; `head` is the count the record head gives (-1: the records
// written). The titles, in order, go to *titles.
void write_pair(const xtopen::Installed& inst, const Case& c, long head,
                std::vector<std::string>* titles) {
  std::string text = xttest::file_text(inst.db().title_file);
  text = text.substr(0, text.find('\n') + 1);
  ASSERT_FALSE(text.empty());
  std::string records;
  titles->clear();
  unsigned longest = 0;
  for (const std::string& line : c.lines) {
    std::string whole = line + c.eol;
    if (!is_comment(line)) {
      titles->push_back(line);
      put32(&records, text.size());
      put16(&records, static_cast<unsigned>(whole.size() - 1));
      put16(&records, 2010);
      put16(&records, static_cast<unsigned>(titles->size()));
      records.push_back('0');
      put16(&records, 0);
      unsigned tail = static_cast<unsigned>(whole.size() - whole.find('#'));
      if (tail > longest) longest = tail;
    }
    text += whole;
  }
  const size_t n = titles->size();
  switch (c.spoil) {
    case Spoil::kNone: break;
    case Spoil::kFirstAtHeader: records.replace(0, 4, std::string(4, '\0')); break;
    case Spoil::kFirstInsideLine: records[0] = static_cast<char>(records[0] + 1); break;
    case Spoil::kLastTooLong: {
      // The last record's length runs on into the comment line after it.
      size_t at = (n - 1) * 13 + 4;
      unsigned len = static_cast<unsigned char>(records[at]) | (static_cast<unsigned char>(records[at + 1]) << 8);
      std::string more;
      put16(&more, len + 3);
      records.replace(at, 2, more);
      break;
    }
    case Spoil::kTitleFileCut: text.resize(text.size() - 4); break;
    case Spoil::kFinalLineFeedCut:
      ASSERT_EQ(text.back(), '\n');
      text.pop_back();
      break;
  }
  std::string lq;
  put32(&lq, head < 0 ? n : static_cast<unsigned long>(head));
  put16(&lq, longest);
  lq += records;
  ASSERT_TRUE(xttest::write_file(inst.db().title_file, text));
  ASSERT_TRUE(xttest::write_file(inst.db().record_file, lq));
}

// Opens the title index of the written pair through the engine: refused,
// or open with every title the file holds whole shown; the damage box
// holding `report` once, or no box at all.
void expect_open(xtopen::Installed& inst, int type, const Case& c,
                 const std::vector<std::string>& titles) {
  AppDouble app;
  ASSERT_EQ(inst.start(), 0);
  int dbase = xl_dbase_no2dt(1);
  ASSERT_GE(dbase, 0);
  ASSERT_EQ(xl_dbase_type(dbase), type);
  int cim = xl_cimmut_open(dbase, 0);
  const size_t n = titles.size();
  if (!c.opens) {
    EXPECT_LT(cim, 0);
  } else {
    ASSERT_GE(cim, 0);
    EXPECT_EQ(xl_list_rec(cim)->cimmutcount, static_cast<long>(n));
    bool cut = c.spoil == Spoil::kTitleFileCut || c.spoil == Spoil::kFinalLineFeedCut;
    size_t whole = cut ? n - 1 : n;
    for (size_t k = 0; k < whole; k++) {
      const char* got = xl_cimmut_para(cim, static_cast<long>(k));
      EXPECT_EQ(got ? std::string(got) : std::string("<none>"), titles[k]) << k;
    }
    xl_cimmut_close(cim);
  }
  if (*c.report) {
    EXPECT_EQ(app.count_text(c.report), 1);
  } else {
    EXPECT_EQ(app.calls.size(), 0u) << (app.calls.empty() ? "" : app.calls[0].text);
  }
  inst.stop();
}

// Types 60 and 73: one inside the range whose records are held to the
// title lines, one at its upper end.
TEST(TitleComments, RecordsLocateTheTitleLinesBetweenComments) {
  const Case cases[] = {
      {"a \";\" line after the header", {"; megjegyz\x82s", title(0), title(1), title(2)}, "\r\n",
       Spoil::kNone, true, ""},
      {"\"#\" lines between titles and at the end",
       {title(0), "# k\x94z\x82pen", title(1), "#", title(2), "# v\x82ge"}, "\r\n", Spoil::kNone, true,
       ""},
      {"bare line feeds", {";", title(0), ";;", title(1)}, "\n", Spoil::kNone, true, ""},
      {"comments only, no record", {"; semmi", "# sem"}, "\r\n", Spoil::kNone, true, ""},
      {"a record at the header line", {"; x", title(0), title(1)}, "\r\n", Spoil::kFirstAtHeader,
       false, "a rekordok nem illeszkednek"},
      {"a record inside a line", {"; x", title(0), title(1)}, "\r\n", Spoil::kFirstInsideLine, false,
       "a rekordok nem illeszkednek"},
      {"a last record reaching into the comment after it", {title(0), title(1), "; y"}, "\r\n",
       Spoil::kLastTooLong, false, "a rekordok nem illeszkednek"},
      {"a title file cut in its last title", {"; x", title(0), title(1)}, "\r\n", Spoil::kTitleFileCut,
       true, "a címfájl csonka"},
      {"a title file that lost its final line feed", {"; x", title(0), title(1), title(2)}, "\r\n",
       Spoil::kFinalLineFeedCut, true, "a címfájl csonka"},
      {"a title file that lost its final bare line feed", {title(0), title(1)}, "\n",
       Spoil::kFinalLineFeedCut, true, "a címfájl csonka"},
  };
  for (int type : {60, 73}) {
    xtopen::Installed inst{install(type)};
    ASSERT_TRUE(inst.ok()) << inst.error();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", type " + std::to_string(type));
      std::vector<std::string> titles;
      write_pair(inst, c, -1, &titles);
      if (HasFatalFailure()) return;
      expect_open(inst, type, c, titles);
    }
  }
}

// The count in the record head: fewer than the records the file holds (0,
// as a writer leaves it that stopped before writing its head, or one
// short) opens every title without a word; more tells of records lost.
TEST(TitleRecordHead, FewerCountedThanHeldOpensEveryRecord) {
  const Case three = {"", {title(0), "; k\x94zben", title(1), title(2)}, "\r\n", Spoil::kNone, true, ""};
  struct Head {
    long count;
    const char* report;
  } heads[] = {{0, ""}, {2, ""}, {3, ""}, {4, "a rekordfájl csonka"}};
  xtopen::Installed inst{install(60)};
  ASSERT_TRUE(inst.ok()) << inst.error();
  for (const Head& h : heads) {
    SCOPED_TRACE("head " + std::to_string(h.count));
    Case c = three;
    c.report = h.report;
    std::vector<std::string> titles;
    write_pair(inst, c, h.count, &titles);
    if (HasFatalFailure()) return;
    ASSERT_EQ(titles.size(), 3u);
    expect_open(inst, 60, c, titles);
  }
}

}  // namespace
