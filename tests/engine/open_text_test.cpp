// Tests of the document openers: texts of the fixture's kind-8 store open
// from their title lines with their time state and visible paragraphs,
// plain files, references, title-line edge cases, failures (missing store,
// bad lines, full slot table), too new a generation and the list swap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/xl_io.h"
#include "engine/xl_catalog.h"
#include "engine/xl_cipher.h"
#include "engine/xl_open.h"
#include "engine/xl_records.h"
#include "engine/xl_state.h"
#include "engine/xl_timestate.h"
#include "tests/fixture/fixture.h"
#include "tests/fixture/fixture_gazette.h"
#include "tests/support/files.h"
#include "tests/support/open_env.h"
#include "tests/engine/io_text.h"

namespace {

const int kDocs = 8;

xtfix::Installation laws(int docs = kDocs) {
  xtfix::Installation i;
  i.databases.push_back(xtopen::laws_db(docs));
  return i;
}

// The paragraph text of visible paragraph k of the current list, deciphered.
std::string para_text(int slot, long k) {
  char rec[XL_PARASIZE];
  if (xl_text_paradata(slot, k, rec) != 0) return "<no record>";
  parastru p;
  xl_para_decode(rec, &p);
  std::string s(p.length, '\0');
  if (io_fseek(xl_f_text, p.offset, SEEK_SET) != 0 || io_fread(&s[0], 1, p.length, xl_f_text) != p.length)
    return "<no text>";
  xlYc_seek(p.offset);
  xlYc_block(&s[0], p.length);
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

class OpenText : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(inst.ok()) << inst.error();
    ASSERT_EQ(inst.start(), 0);
    dbase = xl_dbase_no2dt(1);
    ASSERT_GE(dbase, 0);
    cim = xl_cimmut_open(dbase, 0);
    ASSERT_GE(cim, 0);
  }
  std::string line(int i) {
    const char* l = xl_cimmut_para(cim, i);
    return l ? l : "";
  }
  xtopen::Installed inst{laws()};
  int dbase = -1;
  int cim = -1;
};

TEST_F(OpenText, EveryDocumentOpensWithItsStateAndParagraphs) {
  for (int i = 0; i < kDocs; i++) {
    SCOPED_TRACE(i);
    const xtfix::ExpectedDocument& e = inst.db().documents[static_cast<size_t>(i)];
    int slot = xl_list_freemt();
    ASSERT_GE(slot, 0);
    ASSERT_EQ(xl_list_open(cim, slot, XL_OPEN_TEXT, line(i).c_str(), dbase, 0xFFF2, 0xFFF2, 1), slot);
    liststru* l = xl_list_rec(slot);
    EXPECT_EQ(l->kind, XL_LIST_TEXT);
    EXPECT_EQ(xl_list_get_mt(), slot);
    EXPECT_EQ(l->storekind, 8);
    EXPECT_EQ(l->generation, 30);
    EXPECT_EQ(std::string(l->textname), e.file_name);
    EXPECT_EQ(std::string(l->title), e.title + "- " + e.extra);
    EXPECT_EQ(l->hastimes, e.has_time_states ? 1 : 0);
    EXPECT_EQ(l->fromday, e.display_from);
    EXPECT_EQ(l->today, e.display_to);
    EXPECT_EQ(l->shownfrom, l->fromday);
    ASSERT_EQ(l->paracount, e.visible_opened);
    EXPECT_EQ(l->cimcount, e.headings);
    // The visible paragraphs are the stored ones that pass the date test.
    std::vector<std::string> want;
    const xtfix::Database db = xtopen::laws_db(kDocs);
    const xtfix::Document& d = db.documents[static_cast<size_t>(i)];
    for (size_t k = 0; k < d.paragraphs.size(); k++)
      if (xtfix::date_visible(d.paragraphs[k].from, d.paragraphs[k].to, e.display_from, e.display_to))
        want.push_back(e.paragraph_text[k]);
    ASSERT_EQ(static_cast<size_t>(l->paracount), want.size());
    for (long k = 0; k < l->paracount; k++) EXPECT_EQ(para_text(slot, k), want[static_cast<size_t>(k)]);
    EXPECT_EQ(xl_text_paradata(slot, l->paracount, nullptr), -1);
    EXPECT_EQ(xl_list_close(slot), 0);
  }
  // Nothing of the closed texts stays in the write directory but the title
  // index's own files.
  std::vector<std::string> left = xtopen::leftovers(inst.written().write_dir);
  EXPECT_LE(left.size(), 3u) << testing::PrintToString(left);
}

TEST_F(OpenText, FailuresGiveMinusTwo) {
  int slot = xl_list_freemt();
  ASSERT_GE(slot, 0);
  std::string good = line(0);
  struct Case {
    const char* name;
    std::string line;
  };
  const Case cases[] = {
      {"empty", ""},
      {"no numbers", "zz # A10T0001.TV x"},
      {"three numbers", "1 8 30 # A10T0001.TV x"},
      {"no file name", "1 8 30 1 fff2 fff2 0 1 #"},
      {"store index beyond the store", "7f 8 30 1 fff2 fff2 0 1 # A10T0001.TV x"},
      {"unknown reader kind text missing", "1 0 0 1 fff2 fff2 0 1 # NINCS.TXT x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(xl_list_open(cim, slot, XL_OPEN_TEXT, c.line.c_str(), dbase, 0xFFF2, 0xFFF2, 1), -2);
    xl_list_close(slot);
  }
  EXPECT_EQ(xl_list_open(cim, 99, XL_OPEN_TEXT, good.c_str(), dbase, 0xFFF2, 0xFFF2, 1), -2);
  EXPECT_EQ(xl_list_open(cim, slot, XL_OPEN_TEXT, good.c_str(), 200, 0xFFF2, 0xFFF2, 1), -2);
  // A missing data file of the store.
  io_remove(inst.db().data_file.c_str());
  EXPECT_EQ(xl_list_open(cim, slot, XL_OPEN_TEXT, good.c_str(), dbase, 0xFFF2, 0xFFF2, 1), -2);
  xl_list_close(slot);
}

// A text whose stored stream is cut short (its record promises fewer bytes
// than the stream needs) or whose data were overwritten fails the opening
// whether it is read in memory or through a file, and leaves no file behind.
TEST_F(OpenText, DamagedStreamFailsOnBothRoads) {
  const xtfix::ExpectedDocument& e = inst.db().documents[0];
  const long rec = 32L * e.store_index;
  std::string ptr = xttest::file_text(inst.db().pointer_file);
  ASSERT_GE((long)ptr.size(), rec + 32);
  auto u32 = [&](long at) {
    return (unsigned)(unsigned char)ptr[at] | (unsigned)(unsigned char)ptr[at + 1] << 8 |
           (unsigned)(unsigned char)ptr[at + 2] << 16 | (unsigned)(unsigned char)ptr[at + 3] << 24;
  };
  const unsigned offset = u32(rec), packed = u32(rec + 4);
  const std::string dat = xttest::file_text(inst.db().data_file);
  struct Damage {
    const char* name;
    std::string ptr, dat;
  };
  std::string cut = ptr;
  unsigned half = packed / 2;
  for (int b = 0; b < 4; b++) cut[rec + 4 + b] = (char)(half >> (8 * b));
  std::string garbled = dat;
  for (unsigned i = 0; i < 16 && offset + i < garbled.size(); i++) garbled[offset + i] = (char)0xFF;
  const Damage damages[] = {{"stream cut short", cut, dat}, {"stream overwritten", ptr, garbled}};
  const std::vector<std::string> before = xtopen::leftovers(inst.written().write_dir);
  for (const Damage& d : damages) {
    for (long bound : {(long)XL_TEXT_MEMBOUND, 0L}) {
      SCOPED_TRACE(std::string(d.name) + (bound ? " in memory" : " through a file"));
      ASSERT_TRUE(xttest::write_file(inst.db().pointer_file, d.ptr));
      ASSERT_TRUE(xttest::write_file(inst.db().data_file, d.dat));
      long old = xl_text_setmembound(bound);
      int slot = xl_list_freemt();
      ASSERT_GE(slot, 0);
      EXPECT_EQ(xl_list_open(cim, slot, XL_OPEN_TEXT, line(0).c_str(), dbase, 0xFFF2, 0xFFF2, 1), -2);
      xl_list_close(slot);
      xl_text_setmembound(old);
      EXPECT_EQ(xtopen::leftovers(inst.written().write_dir), before);
    }
  }
  // Mended again, the text opens.
  ASSERT_TRUE(xttest::write_file(inst.db().pointer_file, ptr));
  ASSERT_TRUE(xttest::write_file(inst.db().data_file, dat));
  int slot = xl_list_freemt();
  EXPECT_EQ(xl_list_open(cim, slot, XL_OPEN_TEXT, line(0).c_str(), dbase, 0xFFF2, 0xFFF2, 1), slot);
  xl_list_close(slot);
}

// A title line whose generation is newer than the program knows opens with
// the text cipher as the previous list left it, and keeps reading with that
// state after the lists are swapped.
TEST_F(OpenText, GenerationNewerThanSupportedKeepsTheCipher) {
  std::string newer = line(0);
  size_t a = newer.find(' '), b = newer.find(' ', a + 1), c = newer.find(' ', b + 1);
  ASSERT_EQ(newer.substr(b + 1, c - b - 1), "30");
  newer.replace(b + 1, c - b - 1, "200");
  const xtfix::ExpectedDocument& e = inst.db().documents[0];
  struct Case {
    const char* what;
    bool text_before;  // a text of generation 30 is current before, else the title index
    int cipher;
  } cases[] = {{"after a text of generation 30", true, 30}, {"after the title index", false, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    int before = -1;
    if (k.text_before) {
      before = xl_list_freemt();
      ASSERT_EQ(xl_list_open(cim, before, XL_OPEN_TEXT, line(1).c_str(), dbase, 0xFFF2, 0xFFF2, 1), before);
    } else {
      ASSERT_EQ(xl_list_select(cim), 0);
    }
    int slot = xl_list_freemt();
    ASSERT_GE(slot, 0);
    ASSERT_EQ(xl_list_open(cim, slot, XL_OPEN_TEXT, newer.c_str(), dbase, 0xFFF2, 0xFFF2, 1), slot);
    liststru* l = xl_list_rec(slot);
    EXPECT_EQ(l->generation, 200);
    EXPECT_EQ(l->cipher, k.cipher);
    if (k.text_before) {
      ASSERT_EQ(l->paracount, e.visible_opened);
      EXPECT_EQ(para_text(slot, 1), e.paragraph_text[1]);
      ASSERT_EQ(xl_list_select(cim), 0);
      ASSERT_EQ(xl_list_select(slot), 0);
      EXPECT_EQ(para_text(slot, 1), e.paragraph_text[1]);
      EXPECT_EQ(xl_list_close(before), 0);
    }
    EXPECT_EQ(xl_list_close(slot), 0);
  }
}

TEST_F(OpenText, StorageKind30IsNotUnpacked) {
  int slot = xl_list_freemt();
  ASSERT_EQ(xl_list_open(cim, slot, XL_OPEN_TEXT, "1 30 30 1 fff2 fff2 0 1 # A10T0001.TV Cím", dbase,
                         0xFFF2, 0xFFF2, 1),
            slot);
  EXPECT_EQ(xl_list_rec(slot)->paracount, 0);
  EXPECT_EQ(xl_list_rec(slot)->work[XL_WF_BASEPARA][0], 0);
  xl_list_close(slot);
}

TEST_F(OpenText, TitleEdgeCases) {
  struct Case {
    const char* title;
    const char* want;
  };
  const Case cases[] = {
      {"Kép (12 Kb)", "Kép "},
      {"Kép (1 Kb)", "Kép "},
      {"Kép (1234 Kb)", "Kép "},
      {"Kép (12345 Kb)", "Kép (12345 Kb)"},
      {"Kép 12 Kb)", "Kép 12 Kb)"},
  };
  std::string path = inst.dir() / "lap.txt";
  xtenv::write_file(path, "egy\r\nketto\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    int slot = xl_text_openfile(cim, path.c_str(), 0, c.title);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(std::string(xl_list_rec(slot)->title), c.want);
    xl_list_close(slot);
  }
}

TEST_F(OpenText, PlainFileWithABlankInItsPath) {
  std::string path = inst.dir() / "a b.txt";
  xtenv::write_file(path, "első sor\nmásodik sor\nharmadik\n");
  int slot = xl_text_openfile(cim, path.c_str(), 1, "Sima");
  ASSERT_GE(slot, 0);
  liststru* l = xl_list_rec(slot);
  EXPECT_EQ(l->kind, XL_LIST_FILE);
  EXPECT_EQ(l->paracount, 3);
  EXPECT_EQ(l->modifymark, 1);
  EXPECT_EQ(l->hastimes, 0);
  EXPECT_EQ(std::string(l->textname), "a b.txt");
  EXPECT_EQ(para_text(slot, 1), "második sor");
  EXPECT_EQ(std::string(l->src[XL_SRC_TEXT]), path);
  xl_list_close(slot);
  // The file itself is not the list's to remove.
  EXPECT_TRUE(xtenv::exists(path));
  EXPECT_EQ(xl_text_openfile(cim, (inst.dir() / "nincs.txt").c_str(), 0, "x"), -1);
}

TEST_F(OpenText, ReferencesByFileName) {
  struct Case {
    const char* ref;
    int result;  // 1: a slot
  };
  const Case cases[] = {
      {"A10T0003.TV", 1}, {"a10t0002.tv", 1}, {"X1.EU", -2}, {"32004R0001.ECB", -2}, {"A10T0099.HU", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ref);
    int rc = xl_text_openreference(cim, c.ref);
    if (c.result == 1) {
      ASSERT_GE(rc, 0);
      EXPECT_EQ(xl_list_rec(rc)->kind, XL_LIST_TEXT);
      xl_list_close(rc);
    } else {
      EXPECT_EQ(rc, c.result);
    }
  }
}

TEST_F(OpenText, FullSlotTable) {
  std::vector<int> taken;
  for (;;) {
    int s = xl_list_freemt();
    if (s < 0) break;
    xl_list_rec(s)->kind = XL_LIST_FILE;  // held without files
    taken.push_back(s);
  }
  EXPECT_EQ(xl_text_openreference(cim, "A10T0001.TV"), -6);
  EXPECT_EQ(xl_text_openfile(cim, (inst.dir() / "x.txt").c_str(), 0, "x"), -2);
  EXPECT_EQ(xl_cimmut_open(dbase, 0), -2);
  for (int s : taken) xl_list_rec(s)->kind = XL_LIST_FREE;
}

TEST_F(OpenText, SelectingSwapsTheOpenFiles) {
  int slot = xl_list_freemt();
  ASSERT_EQ(xl_list_open(cim, slot, XL_OPEN_TEXT, line(1).c_str(), dbase, 0xFFF2, 0xFFF2, 1), slot);
  ASSERT_NE(xl_f_text, nullptr);
  IO_FILE* text = xl_f_text;
  EXPECT_EQ(xl_list_select(slot), 0);  // already current: nothing happens
  EXPECT_EQ(xl_f_text, text);
  ASSERT_EQ(xl_list_select(cim), 0);
  EXPECT_EQ(xl_f_text, nullptr);
  EXPECT_NE(xl_f_cimtext1, nullptr);
  EXPECT_NE(xl_f_xlst, nullptr);
  ASSERT_EQ(xl_list_select(-1), 0);
  EXPECT_EQ(xl_list_get_mt(), -1);
  EXPECT_EQ(xl_f_cimtext1, nullptr);
  EXPECT_EQ(xl_f_para, nullptr);
  // A reader selects its list again.
  EXPECT_NE(xl_cimmut_para(cim, 0), nullptr);
  EXPECT_EQ(xl_list_get_mt(), cim);
  EXPECT_EQ(para_text(slot, 0).substr(0, 4), "@A1~");
  EXPECT_EQ(xl_list_get_mt(), slot);
  // Selecting every paragraph counts them; a title index refuses.
  ASSERT_EQ(xl_text_paraseleall(slot, 255), 0);
  EXPECT_EQ(xl_list_rec(slot)->selecount, xl_list_rec(slot)->paracount);
  ASSERT_EQ(xl_text_paraseleall(slot, 0), 0);
  EXPECT_EQ(xl_list_rec(slot)->selecount, 0);
  EXPECT_EQ(xl_text_paraseleall(cim, 255), -1);
  xl_list_close(slot);
}

TEST_F(OpenText, TruncatedWorkFileFailsTheLostRecords) {
  int slot = xl_list_freemt();
  ASSERT_EQ(xl_list_open(cim, slot, XL_OPEN_TEXT, line(0).c_str(), dbase, 0xFFF2, 0xFFF2, 1), slot);
  liststru* l = xl_list_rec(slot);
  ASSERT_GE(l->paracount, 2);
  ASSERT_EQ(xl_list_select(-1), 0);
  std::string para = inst.written().write_dir + l->work[XL_WF_PARA];
  std::string bytes = xtio::text(para);
  ASSERT_TRUE(xtio::write(para, bytes.substr(0, bytes.size() - 10)));
  char rec[XL_PARASIZE];
  EXPECT_EQ(xl_text_paradata(slot, 0, rec), 0);
  EXPECT_EQ(xl_text_paradata(slot, l->paracount - 1, rec), -1);
  xl_list_close(slot);
}

// A closed database opens its texts in the state in force on its closing
// day, an open one in the newest state.
TEST(OpenClosed, TextsOpenInTheStateOfTheClosingDay) {
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed);
    xtfix::Installation i = laws(kDocs);
    i.databases[0].write_close_date = closed;
    i.databases[0].close_date = xtfix::day(2006, 6, 1);
    xtopen::Installed inst{i};
    ASSERT_TRUE(inst.ok()) << inst.error();
    ASSERT_EQ(inst.start(), 0);
    int dbase = xl_dbase_no2dt(1);
    int cim = xl_cimmut_open(dbase, 0);
    ASSERT_GE(cim, 0);
    for (int k = 3; k < kDocs; k += 4) {
      const xtfix::ExpectedDocument& e = inst.db().documents[static_cast<size_t>(k)];
      ASSERT_TRUE(e.has_time_states);
      std::string line = xl_cimmut_para(cim, k);
      int slot = xl_list_freemt();
      ASSERT_EQ(xl_list_open(cim, slot, XL_OPEN_TEXT, line.c_str(), dbase, 0xFFF2, 0xFFF2, 1), slot);
      liststru* l = xl_list_rec(slot);
      EXPECT_EQ(l->fromday, e.display_from);
      EXPECT_EQ(l->today, e.display_to);
      EXPECT_EQ(l->paracount, e.visible_opened);
      std::string want = xtfix::to_cwi2(closed ? "Régi szöveg" : "Új szöveg");
      std::string got = para_text(slot, 2);
      EXPECT_EQ(got.substr(got.size() >= want.size() ? got.size() - want.size() : 0), want);
      xl_list_close(slot);
    }
  }
}

// An own database is read from copies in the write directory, and a
// reference it does not carry gives -5.
TEST(OpenOwn, CopiesAndMissingReference) {
  xtfix::Installation i = laws(5);
  i.databases[0].number = 85;
  xtopen::Installed inst{i};
  ASSERT_TRUE(inst.ok()) << inst.error();
  ASSERT_EQ(inst.start(), 0);
  int dbase = xl_dbase_no2dt(85);
  ASSERT_GE(dbase, 0);
  ASSERT_EQ(dbaset[dbase]->own, 1);
  int cim = xl_cimmut_open(dbase, 0);
  ASSERT_GE(cim, 0);
  liststru* l = xl_list_rec(cim);
  EXPECT_EQ(std::string(l->src[XL_SRC_TEXT]).find(inst.written().write_dir), 0u);
  EXPECT_NE(std::string(l->src[XL_SRC_TEXT]).find("$$$"), std::string::npos);
  // The database's own title file may change under the list.
  xtenv::write_file(inst.db().title_file, "x");
  const char* line = xl_cimmut_para(cim, 4);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(std::string(line), inst.db().documents[4].title_line);
  EXPECT_EQ(xl_text_openreference(cim, "A10T0077.TV"), -5);
  std::string copy = l->src[XL_SRC_TEXT];
  xl_list_close(cim);
  EXPECT_FALSE(xtenv::exists(copy));
}

TEST_F(OpenText, PictureWithoutItsArchiveGivesMinusFive) {
  int slot = xl_list_freemt();
  EXPECT_EQ(xl_list_open(cim, slot, XL_OPEN_TEXT, "3 11 150 10 fff2 fff2 0 1 # KEP1.BMP Kép", dbase,
                         0xFFF2, 0xFFF2, 1),
            -5);
  xl_list_close(slot);
}

TEST(OpenTitleIndex, MissingFilesFail) {
  xtopen::Installed inst{laws(3)};
  ASSERT_TRUE(inst.ok());
  ASSERT_EQ(inst.start(), 0);
  int dbase = xl_dbase_no2dt(1);
  io_remove(inst.db().record_file.c_str());
  EXPECT_EQ(xl_cimmut_open(dbase, 0), -1);
  EXPECT_EQ(xl_cimmut_open(250, 0), -1);
  // The failed openings leave no slot taken and no work file behind.
  EXPECT_EQ(xl_list_freemt(), 0);
  EXPECT_TRUE(xtopen::leftovers(inst.written().write_dir).empty())
      << testing::PrintToString(xtopen::leftovers(inst.written().write_dir));
}

TEST(OpenTitleIndex, PublicationIssueRestriction) {
  xtopen::Installed inst{laws(12)};
  ASSERT_TRUE(inst.ok());
  ASSERT_EQ(inst.start(), 0);
  int dbase = xl_dbase_no2dt(1);
  int cim = xl_cimmut_open(dbase, 0);
  ASSERT_GE(cim, 0);
  // Issue 5 of 2010 of publication 2 holds the third and the tenth law
  // (its issue files say so), not the fifth law that carries number 5.
  std::string err;
  ASSERT_TRUE(xtfix::write_gazette(inst.db().dir, 1, 3, {{2010, "5", "2010.02.01.", {2, 9}}}, &err))
      << err;
  ASSERT_EQ(xl_cimmut_kiadvanytopic(cim, 2, 2010, "5", "K"), cim);
  EXPECT_EQ(xl_list_rec(cim)->visiblecount, 2);
  const char* l = xl_cimmut_para(cim, 0);
  ASSERT_NE(l, nullptr);
  EXPECT_NE(std::string(l).find("A10T0003.TV"), std::string::npos) << l;
  l = xl_cimmut_para(cim, 1);
  ASSERT_NE(l, nullptr);
  EXPECT_NE(std::string(l).find("A10T0010.TV"), std::string::npos) << l;
  EXPECT_STREQ(xl_list_get_title(cim), "Kiadv\xA0ny:  2010/5. K");
  // A publication without issue files: a failure, and no title left shown.
  EXPECT_EQ(xl_cimmut_kiadvanytopic(cim, 4, 2010, "5", "K"), -1);
  EXPECT_EQ(xl_list_rec(cim)->visiblecount, 0);
  ASSERT_EQ(xl_cimmut_notopic(cim), 0);
  EXPECT_EQ(xl_list_rec(cim)->visiblecount, 12);
  ASSERT_EQ(xl_cimmut_refresh(cim), 0);
  EXPECT_EQ(xl_list_rec(cim)->cimmutcount, 12);
}

}  // namespace

namespace {

// The gazette version of a text comes from database 3's store under the
// same file name and gets base files of its own.
TEST(OpenGazette, GazetteVersionGetsItsOwnBaseFiles) {
  xtfix::Installation i = laws(4);
  xtfix::Database gz = xtopen::laws_db(4);
  gz.number = 3;
  gz.name = "Közlöny";
  gz.short_name = "MK";
  for (xtfix::Document& d : gz.documents) {
    d.paragraphs.clear();
    for (int k = 0; k < 6; k++) d.paragraphs.push_back({"Kihirdetett szöveg " + std::to_string(k)});
  }
  i.databases.push_back(gz);
  xtopen::Installed inst{i};
  ASSERT_TRUE(inst.ok()) << inst.error();
  ASSERT_EQ(inst.start(), 0);
  int dbase = xl_dbase_no2dt(1);
  int cim = xl_cimmut_open(dbase, 0);
  ASSERT_GE(cim, 0);
  std::string line = xl_cimmut_para(cim, 1);
  int slot = xl_list_freemt();
  ASSERT_EQ(xl_list_open(cim, slot, XL_OPEN_TEXT, line.c_str(), dbase, 0xFFF2, 0xFFF2, 1), slot);
  ASSERT_EQ(xl_list_openkzl(slot), 1);
  liststru* l = xl_list_rec(slot);
  EXPECT_EQ(l->haskzl, 1);
  EXPECT_EQ(io_stat(l->src[XL_SRC_KZL]), 0);
  ASSERT_NE(l->work[XL_WF_KZLBASEPARA][0], 0);
  IO_FILE* f = io_fopen((inst.written().write_dir + l->work[XL_WF_KZLBASEPARA]).c_str(), "rb", 0);
  ASSERT_NE(f, nullptr);
  long count = -1;
  EXPECT_EQ(xl_get_paraheader_data(&count, nullptr, f), 0);
  EXPECT_EQ(count, 6);
  io_fclose(f);
  EXPECT_EQ(xl_list_get_dbaseno(slot), dbase);
  EXPECT_EQ(xl_DT, dbase);  // the list's own database is current again
  std::string kzl = l->src[XL_SRC_KZL];
  xl_list_close(slot);
  EXPECT_NE(io_stat(kzl.c_str()), 0);
  // A plain-file list has no gazette version.
  slot = xl_text_openfile(cim, (inst.dir() / "db/01/01datum.dat").c_str(), 0, "x");
  ASSERT_GE(slot, 0);
  EXPECT_EQ(xl_list_openkzl(slot), -1);
}

}  // namespace

namespace {

// A database that names referenced databases looks in them, in their order,
// and opens the document in the first that has it.
TEST(OpenReference, ReferencedDatabasesInTheirOrder) {
  xtfix::Installation i = laws(3);
  xtfix::Database other = xtopen::laws_db(5);
  other.number = 2;
  other.short_name = "MAS";
  i.databases[0].references = {2, 1};
  i.databases.push_back(other);
  xtopen::Installed inst{i};
  ASSERT_TRUE(inst.ok()) << inst.error();
  ASSERT_EQ(inst.start(), 0);
  int d1 = xl_dbase_no2dt(1), d2 = xl_dbase_no2dt(2);
  int cim = xl_cimmut_open(d1, 0);
  ASSERT_GE(cim, 0);
  struct Case {
    const char* ref;
    int dbase;
  };
  const Case cases[] = {{"A10T0002.TV", d2}, {"A10T0005.TV", d2}, {"A10T0009.TV", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ref);
    int slot = xl_text_openreference(cim, c.ref);
    if (c.dbase < 0) {
      EXPECT_EQ(slot, -1);
      continue;
    }
    ASSERT_GE(slot, 0);
    EXPECT_EQ(xl_list_get_dbaseno(slot), c.dbase);
    EXPECT_EQ(std::string(xl_list_rec(slot)->tabtitle1), "MAS");
    xl_list_close(slot);
  }
}

}  // namespace
