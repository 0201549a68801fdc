// Tests of the two work-file passes over texts written by the fixture writer:
// base records and flags of every interpreted field, counts, the footnote
// field straddling the chunk boundary, a field longer than a chunk, too many
// distinct days, the bounded keyword table, replaced visible files, the
// enciphered continuation read as a block, and the progress reports.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/xl_io.h"
#include "engine/xl_cipher.h"
#include "engine/xl_markup.h"
#include "engine/xl_open.h"
#include "engine/xl_records.h"
#include "engine/xl_state.h"
#include "engine/xl_store.h"
#include "engine/xl_switch.h"
#include "engine/xl_timestate.h"
#include "engine/xl_workfiles.h"
#include "tests/fixture/fixture_texts2.h"
#include "tests/fixture/store_kinds.h"
#include "tests/support/app_double.h"
#include "tests/support/files.h"
#include "tests/support/textenv.h"
#include "tests/engine/io_text.h"

namespace {

using xtenv::TextEnv;

std::string work(const char* name) { return std::string(WRITEPATH) + name; }

// Base paragraph records of a base file.
std::vector<parastru> base_records(const char* name) {
  std::vector<parastru> out;
  IO_FILE* f = io_fopen(work(name).c_str(), "rb", 0);
  if (!f) return out;
  long n = 0, second = 0;
  xl_list_clearbuffers(-1);
  if (xl_get_paraheader_data(&n, &second, f) == 0) {
    for (long k = 0; k < n; k++) {
      parastru p;
      if (xl_get_origpara_data(k, &p, f) != 0) break;
      out.push_back(p);
    }
  }
  xl_list_clearbuffers(-1);
  io_fclose(f);
  return out;
}

long header_count(const char* name) {
  IO_FILE* f = io_fopen(work(name).c_str(), "rb", 0);
  long n = -1, second = 0;
  if (f) {
    xl_get_paraheader_data(&n, &second, f);
    io_fclose(f);
  }
  return n;
}

class PassesTest : public ::testing::Test {
 protected:
  PassesTest() : env(xtenv::one_db(xtfix::markup_database(1))) {}
  void SetUp() override {
    ASSERT_TRUE(env.ok) << env.error;
    for (int i = 0; i < XL_SW_COUNT; i++) xl_switch[i] = 0;
  }
  void TearDown() override {
    for (int i = 0; i < XL_SW_COUNT; i++) xl_switch[i] = 0;
  }
  TextEnv env;
};

TEST_F(PassesTest, BaseRecordsOfEveryInterpretedField) {
  int slot = env.open(0, xtfix::kMarkupLaw);
  ASSERT_GE(slot, 0);
  liststru* l = xl_list_rec(slot);
  std::vector<parastru> recs = base_records(l->work[XL_WF_BASEPARA]);
  ASSERT_EQ((int)recs.size(), xtfix::kLawParagraphs);
  const xtfix::Document law = xtfix::markup_database(1).documents[xtfix::kMarkupLaw];

  struct Want {
    int para;
    unsigned flags;
  } wants[] = {
      {xtfix::kLawTitle, 0},
      {xtfix::kLawHeading, XL_PF_HEADING},
      {xtfix::kLawFootnotes, XL_PF_FOOTNOTE},
      {xtfix::kLawXref, XL_PF_XREF},
      {xtfix::kLawTable, XL_PF_TABLE},
      {xtfix::kLawPicture, XL_PF_PICTURE},
      {xtfix::kLawKeyword, XL_PF_KEYWORD},
      {xtfix::kLawChanged, XL_PF_CHANGED},
      {xtfix::kLawBirhat, XL_PF_BIRHAT},
      {xtfix::kLawMarker, XL_PF_MARK_J1},
      {xtfix::kLawInclude, XL_PF_INC1},
      {xtfix::kLawVersion1, 0},
      {xtfix::kLawLast, 0},
  };
  for (const Want& w : wants) {
    SCOPED_TRACE(w.para);
    EXPECT_EQ(recs[w.para].flags, w.flags);
  }
  for (int k = 0; k < xtfix::kLawParagraphs; k++) {
    SCOPED_TRACE(k);
    EXPECT_EQ(recs[k].ordinal, k);
    EXPECT_EQ(recs[k].offset, xtfix::paragraph_offset(law, k));
    EXPECT_EQ((long)recs[k].length,
              xtfix::paragraph_offset(law, k + 1) - xtfix::paragraph_offset(law, k));
    // Heading index: headings before the paragraph, minus 1.
    EXPECT_EQ(recs[k].cimindex, k <= xtfix::kLawHeading ? 0xFFFFu : 0u);
  }
  EXPECT_EQ(recs[xtfix::kLawInclude].inclno, 2005u);
  EXPECT_EQ(recs[xtfix::kLawVersion3].inclno, 2005u) << "the include number carries over";
  EXPECT_EQ(recs[xtfix::kLawVersion1].fromday, xtfix::markup_day2000());
  EXPECT_EQ(recs[xtfix::kLawVersion1].today, xtfix::markup_day2003());
  EXPECT_EQ(recs[xtfix::kLawVersion3].fromday, (unsigned)xtfix::kDayEuAccession);
  EXPECT_EQ(recs[xtfix::kLawTitle].fromday, 0xFFF2u);

  // Writer to engine: every stored line comes back byte for byte.
  const xtfix::ExpectedDocument& e = env.doc(0, xtfix::kMarkupLaw);
  ASSERT_EQ(xl_list_select2(slot), 0);
  for (int k = 0; k < xtfix::kLawParagraphs; k++) {
    ASSERT_EQ(xl_get_text_para(recs[k].offset, recs[k].length), 0) << k;
    EXPECT_EQ(std::string(para_puff), e.paragraph_text[k] + "\r\n") << k;
  }
  EXPECT_EQ(header_count(l->work[XL_WF_BASELBJ]), 2) << "two footnote fields";
  EXPECT_EQ(header_count(l->work[XL_WF_BASETSZ]), 1) << "only the keyword with second value 0";
}

TEST_F(PassesTest, VisibleCountsFollowTheStatesAndTheIncludeMode) {
  int slot = env.open(0, xtfix::kMarkupLaw);
  ASSERT_GE(slot, 0);
  liststru* l = xl_list_rec(slot);
  const xtfix::ExpectedDocument& e = env.doc(0, xtfix::kMarkupLaw);
  ASSERT_EQ(e.states.size(), 3u);
  ASSERT_EQ(l->hastimes, 1);
  // Mode 0: the court decision, the marker and the include are hidden.
  EXPECT_EQ(l->paracount, e.visible_opened - 3);
  EXPECT_EQ(l->fromday, e.display_from);
  EXPECT_EQ(l->cimcount, 1);
  long para = -1;
  int level = -1, shown = -1;
  ASSERT_EQ(xl_text_cimdata(slot, 0, &para, &level, &shown), 0);
  EXPECT_EQ(para, xtfix::kLawHeading);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(xl_text_alcimshow2num(slot, 0), 0);
  EXPECT_EQ(xl_text_alcimshow2num(slot, 1), -1);
  EXPECT_EQ(l->lbjcount, 2);
  EXPECT_EQ(l->xrefcount, 1);
  // Two footnotes of one paragraph: ordinals 0 and 1, the index names the second.
  for (int k = 0; k < 2; k++) {
    int ord = -1;
    ASSERT_EQ(xl_text_lbjdata(slot, k, &para, &ord), 0);
    EXPECT_EQ(para, xtfix::kLawFootnotes);
    EXPECT_EQ(ord, k);
  }
  char rec[XL_PARASIZE];
  parastru p;
  ASSERT_EQ(xl_text_paradata(slot, xtfix::kLawFootnotes, rec), 0);
  xl_para_decode(rec, &p);
  EXPECT_EQ(p.lbjindex, 1u);
  ASSERT_EQ(xl_text_paradata(slot, xtfix::kLawXref, rec), 0);
  xl_para_decode(rec, &p);
  EXPECT_EQ(p.lbjindex, 0xFFFFu);
  EXPECT_EQ(p.cimindex, 0u);

  // Mode 1 with kind-1 includes and court decisions: only the marker hides.
  xl_text_showallinclude(1);
  xl_text_showbhinclude(1, 0, 0);
  xl_text_showbirhat(1);
  for (size_t s = 0; s < e.states.size(); s++) {
    SCOPED_TRACE(s);
    ASSERT_EQ(xl_text_setdate(slot, e.states[s].from, e.states[s].to, (int)s), 0);
    ASSERT_EQ(xl_text_reopen(slot), 0);
    EXPECT_EQ(l->stateindex, (int)s);
    // The court decision needs the current state: only the newest has it.
    int birhat = s + 1 == e.states.size() ? 0 : 1;
    EXPECT_EQ(l->paracount, e.states[s].visible - 1 - birhat);
  }
}

TEST_F(PassesTest, FieldStraddlingTheChunkBoundaryIsReadOnceAndWhole) {
  int slot = env.open(0, xtfix::kChunkText);
  ASSERT_GE(slot, 0);
  liststru* l = xl_list_rec(slot);
  const xtfix::ExpectedDocument& e = env.doc(0, xtfix::kChunkText);
  const xtfix::Document doc = xtfix::markup_database(1).documents[xtfix::kChunkText];
  int k = xtfix::chunk_para_index();
  ASSERT_LT(xtfix::paragraph_offset(doc, k), 64000);
  ASSERT_GT(xtfix::paragraph_offset(doc, k + 1), 64000);
  ASSERT_LT(xtfix::chunk_field_offset(), 64000);

  std::vector<parastru> recs = base_records(l->work[XL_WF_BASEPARA]);
  ASSERT_EQ((int)recs.size(), e.paragraphs);
  EXPECT_EQ(recs[k].flags, (unsigned)XL_PF_FOOTNOTE);
  EXPECT_EQ(recs[k - 1].flags, 0u);
  EXPECT_EQ(header_count(l->work[XL_WF_BASELBJ]), e.footnotes);
  EXPECT_EQ(l->lbjcount, e.footnotes);
  EXPECT_EQ(l->cimcount, e.headings);

  // Writer to engine: every line comes back byte for byte.
  ASSERT_EQ(xl_list_select2(slot), 0);
  for (int i = 0; i < e.paragraphs; i++) {
    ASSERT_EQ(xl_get_text_para(recs[i].offset, recs[i].length), 0) << i;
    ASSERT_EQ(std::string(para_puff), e.paragraph_text[i] + "\r\n") << i;
  }
}

TEST_F(PassesTest, FieldLongerThanAChunkFailsCleanly) {
  EXPECT_EQ(env.open(0, xtfix::kHugeField), -2);
  int slot = env.open(0, xtfix::kMarkupLaw);
  ASSERT_GE(slot, 0);
  // The pass over a text made only of one oversized field ends as well.
  std::string text = work("huge.txt");
  xtenv::write_file(text, "@B" + std::string(70000, 'x') + "~\r\n");
  xlYc_init(0, 0);
  char n1[XL_WORKNAMELEN], n2[XL_WORKNAMELEN], n3[XL_WORKNAMELEN];
  long c[4];
  n1[0] = n2[0] = n3[0] = 0;
  EXPECT_EQ(xl_trdl_create_orig(slot, &c[0], &c[1], &c[2], &c[3], text.c_str(), n1, n2, n3, 0, 0, 0),
            -2);
  // The files of the failed pass are the caller's to remove.
  for (const char* n : {n1, n2, n3}) {
    if (n[0]) {
      EXPECT_EQ(io_remove(work(n).c_str()), 0) << n;
    }
  }
}

// What an opening built: its result, the list's counts and every work file
// the passes wrote, byte for byte, with the text file itself.
struct Built {
  int rc = 0;
  std::vector<long> counts;
  std::vector<std::string> files;
  bool operator==(const Built& o) const {
    return rc == o.rc && counts == o.counts && files == o.files;
  }
};

// Opens the document of title line `line` in a free slot of database 1.
Built build_line(TextEnv& env, const std::string& line) {
  Built b;
  int slot = xl_list_freemt();
  b.rc = slot < 0 ? -6 : xl_list_open(-1, slot, 1, line.c_str(), env.dbase(1), 0, 0, 1);
  if (b.rc < 0) {
    if (slot >= 0) xl_list_close(slot);
    return b;
  }
  liststru* l = xl_list_rec(b.rc);
  b.counts = {l->paracount, l->cimcount, l->lbjcount, l->tszcount, l->xrefcount,
              (long)l->fromday, (long)l->today, (long)l->firstmarkday};
  const int kept[] = {XL_WF_BASEPARA, XL_WF_BASELBJ, XL_WF_BASETSZ, XL_WF_TIMES,
                      XL_WF_PARA,     XL_WF_CIM,     XL_WF_LBJ,     XL_WF_TSZ};
  for (int k : kept) b.files.push_back(l->work[k][0] ? xtio::text(work(l->work[k])) : "-");
  b.files.push_back(xtio::text(l->src[XL_SRC_TEXT]));
  b.files.push_back(l->src[XL_SRC_ATTACH][0] ? xtio::text(l->src[XL_SRC_ATTACH]) : "-");
  EXPECT_EQ(xl_list_close(b.rc), 0);
  return b;
}

Built build(TextEnv& env, int doc) { return build_line(env, env.doc(0, doc).title_line); }

// The text read and split in memory, and the text read back from its file
// (every text above the bound), build the same lists: fields, chunk
// boundary, oversized field and time states alike.
TEST_F(PassesTest, MemoryAndFileRoadsBuildTheSameWorkFiles) {
  const int docs[] = {xtfix::kMarkupLaw, xtfix::kChunkText, xtfix::kHugeField};
  for (int doc : docs) {
    SCOPED_TRACE(doc);
    Built mem = build(env, doc);
    // Off; below every text (the work files spill into files at once); inside
    // the chunk text (they spill as they grow past it).
    const long bounds[] = {0, 1, 64000};
    for (long bound : bounds) {
      SCOPED_TRACE(bound);
      long old = xl_text_setmembound(bound);
      Built file = build(env, doc);
      xl_text_setmembound(old);
      EXPECT_TRUE(mem == file) << "result " << mem.rc << " against " << file.rc;
    }
    if (doc == xtfix::kHugeField) {
      EXPECT_EQ(mem.rc, -2);
    }
    else EXPECT_GE(mem.rc, 0);
  }
  EXPECT_EQ(xl_text_setmembound(XL_TEXT_MEMBOUND), XL_TEXT_MEMBOUND);
}

// The same texts stored in shared blocks (kinds 9-11; the chunk text in a
// block with the markup law, the oversized field alone) open to the same
// lists as from the kind-8 store, in memory and through files alike.
TEST_F(PassesTest, BlockKindsBuildTheSameWorkFilesOnBothRoads) {
  const int docs[] = {xtfix::kMarkupLaw, xtfix::kChunkText, xtfix::kHugeField};
  const xtfix::ExpectedDatabase& db = env.w.databases[0];
  std::vector<Built> want;
  std::vector<xtfix::StoreText> texts;
  for (int doc : docs) {
    want.push_back(build(env, doc));
    // The stored (enciphered) bytes, as the kind-8 reader gives them.
    const std::string out = work("stored.txt");
    const unsigned index = env.doc(0, doc).store_index;
    ASSERT_EQ(xl_bku_8(db.pointer_file.c_str(), db.data_file.c_str(), (long)index, out.c_str()), 0);
    if (texts.size() <= index) texts.resize(index + 1, xtfix::StoreText{"-", -1, false});
    texts[index] = xtfix::StoreText{xttest::file_text(out), doc == xtfix::kHugeField ? -1 : 1, false};
    std::remove(out.c_str());
  }
  for (int kind : {9, 10, 11}) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    std::string error;
    ASSERT_TRUE(xtfix::write_store(kind, texts, db.pointer_file, db.data_file, &error)) << error;
    for (size_t d = 0; d < sizeof docs / sizeof *docs; d++) {
      SCOPED_TRACE(docs[d]);
      // The title line with its storage kind (second field) changed.
      std::string line = env.doc(0, docs[d]).title_line;
      size_t a = line.find(' ', line.find_first_not_of(' '));
      size_t b = line.find(' ', a + 1);
      line = line.substr(0, a + 1) + std::to_string(kind) + line.substr(b);
      for (long bound : {(long)XL_TEXT_MEMBOUND, 0L}) {
        SCOPED_TRACE(bound);
        long old = xl_text_setmembound(bound);
        Built got = build_line(env, line);
        xl_text_setmembound(old);
        EXPECT_TRUE(want[d] == got) << "result " << want[d].rc << " against " << got.rc;
      }
    }
  }
}

// Items of kinds 10 and 11 that carry an attachment (the title line's name
// with a suffix), in a shared block and alone, split into the same text,
// attachment and lists in memory and through files; a damaged item fails
// the opening on both roads.
TEST_F(PassesTest, SplitItemsBuildTheSameListsOnBothRoads) {
  const xtfix::ExpectedDatabase& db = env.w.databases[0];
  const int doc = xtfix::kMarkupLaw;
  const unsigned index = env.doc(0, doc).store_index;
  const std::string out = work("stored.txt");
  ASSERT_EQ(xl_bku_8(db.pointer_file.c_str(), db.data_file.c_str(), (long)index, out.c_str()), 0);
  const std::string stored = xttest::file_text(out);
  std::remove(out.c_str());
  std::string attachment;
  for (int i = 0; i < 20000; i++) attachment += (char)(i * 7 + i / 256);
  // The title line with its storage kind and a suffix on its file name.
  auto line_of = [&](int kind) {
    std::string line = env.doc(0, doc).title_line;
    size_t a = line.find(' ', line.find_first_not_of(' '));
    size_t b = line.find(' ', a + 1);
    line = line.substr(0, a + 1) + std::to_string(kind) + line.substr(b);
    size_t name = line.find(env.doc(0, doc).file_name);
    return line.insert(name + env.doc(0, doc).file_name.size(), ";DOC");
  };
  struct Case {
    const char* what;
    int block;      // -1: the item alone in its block
    bool damaged;   // the text entry points past the parts
  };
  const Case cases[] = {{"shared block", 1, false}, {"alone", -1, false}, {"damaged", 1, true}};
  for (int kind : {10, 11}) {
    const int entry = kind == 10 ? 10 : 8;
    for (const Case& c : cases) {
      SCOPED_TRACE("kind " + std::to_string(kind) + ", " + c.what);
      std::string item = xtfix::attachment_item(stored, attachment, entry);
      if (c.damaged) item[item.size() - (size_t)entry + 7] = (char)0x7F;  // text length
      std::vector<xtfix::StoreText> texts(index + 1, xtfix::StoreText{"masik", 1, false});
      texts[index] = xtfix::StoreText{item, c.block, false};
      std::string error;
      ASSERT_TRUE(xtfix::write_store(kind, texts, db.pointer_file, db.data_file, &error)) << error;
      Built mem = build_line(env, line_of(kind));
      long old = xl_text_setmembound(0);
      Built file = build_line(env, line_of(kind));
      xl_text_setmembound(old);
      EXPECT_TRUE(mem == file) << "result " << mem.rc << " against " << file.rc;
      if (c.damaged) {
        EXPECT_EQ(mem.rc, -2);
      } else {
        ASSERT_GE(mem.rc, 0);
        EXPECT_EQ(mem.files[mem.files.size() - 2], stored);
        EXPECT_NE(mem.files.back(), "-");
      }
      // Nothing of a failed opening, and nothing of a closed one, is left.
      for (const std::string& n : xttest::list_dir(WRITEPATH))
        EXPECT_EQ(n.find(".$$$"), std::string::npos) << n;
    }
  }
}

// The work files of an opening live where the bound puts them (in memory,
// in files, or spilled from memory into files once they grew past it), and
// two open/close cycles leave neither a file nor a memory entry behind.
TEST_F(PassesTest, OpenCloseCyclesLeaveNoFileAndNoMemoryEntry) {
  struct Road {
    const char* what;
    long bound;
    int text_state;  // io_memfile_state of the text file while open
    int para_state;  // and of the visible paragraph file
  };
  // The text above a small bound is read through a file first; the lists
  // start in memory and spill as they grow past it.
  const Road roads[] = {
      {"memory", XL_TEXT_MEMBOUND, 1, 1}, {"files", 0, 0, 0}, {"spilled", 256, 0, 2}};
  const int before = io_memfile_count();
  for (const Road& r : roads) {
    SCOPED_TRACE(r.what);
    long old = xl_text_setmembound(r.bound);
    for (int cycle = 0; cycle < 2; cycle++) {
      int slot = env.open(0, xtfix::kMarkupLaw);
      ASSERT_GE(slot, 0);
      liststru* l = xl_list_rec(slot);
      EXPECT_EQ(io_memfile_state(l->src[XL_SRC_TEXT]), r.text_state);
      EXPECT_EQ(io_memfile_state(work(l->work[XL_WF_PARA]).c_str()), r.para_state);
      EXPECT_EQ(io_stat(work(l->work[XL_WF_PARA]).c_str()), 0);
      EXPECT_GT(io_memfile_count(), r.bound ? before : before - 1);
      EXPECT_EQ(xl_list_close(slot), 0);
      EXPECT_EQ(io_memfile_count(), before);
      for (const std::string& n : xttest::list_dir(WRITEPATH))
        EXPECT_EQ(n.find(".$$$"), std::string::npos) << n;
    }
    xl_text_setmembound(old);
  }
}

TEST(PassesLimits, MoreThan255DistinctDaysFailTheOpening) {
  xtfix::Database db = xtfix::markup_database(1);
  xtfix::Document d;
  d.file_name = xtfix::make_file_name(2006, 'T', 9, "TV");
  d.title = "Sok napos";
  for (int i = 0; i < 130; i++)
    d.paragraphs.push_back(xtfix::Paragraph{"v" + std::to_string(i),
                                            (std::uint16_t)(20000 + 2 * i),
                                            (std::uint16_t)(20001 + 2 * i)});
  db.documents = {d};
  TextEnv env(xtenv::one_db(db));
  ASSERT_TRUE(env.ok) << env.error;
  EXPECT_EQ(env.open(0, 0), -2);
}

TEST(PassesLimits, KeywordOccurrencesBeyondTheTableAreNotNoted) {
  xtfix::Database db = xtfix::markup_database(1);
  xtfix::Document d;
  d.file_name = xtfix::make_file_name(2006, 'T', 10, "TV");
  d.title = "Sok kulcsszo";
  const int kWords = XL_TRDL_MAXTSZOCC + 100;
  for (int p = 0; p < 4; p++) {
    std::string m;
    for (int i = p * kWords / 4; i < (p + 1) * kWords / 4; i++) m += "@y" + std::to_string(i) + ",0~";
    d.paragraphs.push_back(xtfix::Paragraph{m + "szoveg", xtfix::kDayOpen, xtfix::kDayOpen});
  }
  db.documents = {d};
  TextEnv env(xtenv::one_db(db));
  ASSERT_TRUE(env.ok) << env.error;
  int slot = env.open(0, 0);
  ASSERT_GE(slot, 0);
  // One global entry per keyword (the keyword tree reports no texts).
  EXPECT_EQ(xl_list_rec(slot)->tszcount, kWords);
  long no = -1, para = -1;
  int ord = -1;
  ASSERT_EQ(xl_text_tszdata(slot, 10, &no, &para, &ord), 0);
  EXPECT_EQ(no, 10);
  EXPECT_EQ(para, 0);
  ASSERT_EQ(xl_text_tszdata(slot, kWords - 1, &no, &para, &ord), 0);
  EXPECT_EQ(no, kWords - 1);
  EXPECT_EQ(para, 0) << "occurrences past the table are not noted";
  ASSERT_EQ(xl_text_tszdata(slot, kWords / 2, &no, &para, &ord), 0);
  EXPECT_EQ(para, 2);
}

TEST_F(PassesTest, SecondPassWithNewNamesRemovesTheFilesItReplaces) {
  int slot = env.open(0, xtfix::kMarkupLaw);
  ASSERT_GE(slot, 0);
  liststru* l = xl_list_rec(slot);
  const int kinds[] = {XL_WF_PARA, XL_WF_CIM, XL_WF_LBJ, XL_WF_TSZ, XL_WF_BIT};
  std::vector<std::string> old;
  for (int k : kinds) {
    old.push_back(l->work[k]);
    ASSERT_EQ(io_stat(work(l->work[k]).c_str()), 0);
  }
  long c[5];
  ASSERT_EQ(xl_trdl_create_para(slot, &c[0], &c[1], &c[2], &c[3], &c[4], l->fromday, l->today, 1), 0);
  for (size_t i = 0; i < old.size(); i++) {
    SCOPED_TRACE(old[i]);
    EXPECT_NE(old[i], l->work[kinds[i]]);
    EXPECT_NE(io_stat(work(old[i].c_str()).c_str()), 0);
    EXPECT_EQ(io_memfile_state(work(old[i].c_str()).c_str()), 0);
    EXPECT_EQ(io_stat(work(l->work[kinds[i]]).c_str()), 0);
  }
  EXPECT_EQ(c[0], l->paracount);
  // Without new names the files keep their names.
  std::string keep = l->work[XL_WF_PARA];
  ASSERT_EQ(xl_trdl_create_para(slot, &c[0], &c[1], &c[2], &c[3], &c[4], l->fromday, l->today, 0), 0);
  EXPECT_EQ(keep, l->work[XL_WF_PARA]);
}

TEST(PassesContinuation, EncipheredContinuationLineIsReadAsABlock) {
  // Line 1 of the continuation holds a byte that enciphers to a line feed.
  std::vector<std::string> cont = {"elso sor", std::string("folytatas \xBD utan @Bjegyzet~ es @V~"),
                                   "harmadik"};
  long off = (long)cont[0].size() + 2;
  char hex[16];
  snprintf(hex, sizeof hex, "%lx", off);
  xtfix::Database db = xtfix::markup_database(1);
  xtfix::Document d;
  d.file_name = xtfix::make_file_name(2006, 'T', 11, "TV");
  d.title = "Folytatasos";
  d.paragraphs = {xtfix::Paragraph{"Eleje @=" + std::string(hex) + "~", xtfix::kDayOpen,
                                   xtfix::kDayOpen},
                  xtfix::Paragraph{"Masodik bekezdes szovege", xtfix::kDayOpen, xtfix::kDayOpen}};
  db.documents = {d};
  TextEnv env(xtenv::one_db(db));
  ASSERT_TRUE(env.ok) << env.error;
  int slot = env.open(0, 0);
  ASSERT_GE(slot, 0);
  liststru* l = xl_list_rec(slot);

  std::string path = work("folytatas.txt");
  xtenv::write_file(path, xtfix::enciphered_text(cont));
  snprintf(l->src[XL_SRC_CONT], XL_PATHMAX + 1, "%s", path.c_str());
  ASSERT_EQ(xl_list_select2(-1), 0);
  xlYc_init(l->keyindex, l->generation);
  long c[4];
  ASSERT_EQ(xl_trdl_create_orig(slot, &c[0], &c[1], &c[2], &c[3], l->src[XL_SRC_TEXT],
                                l->work[XL_WF_SPARE0], l->work[XL_WF_SPARE1], l->work[XL_WF_SPARE2],
                                0, 0, 0),
            0);
  EXPECT_EQ(c[2], 1) << "the footnote after the ciphered line feed is seen";
  std::vector<parastru> recs = base_records(l->work[XL_WF_SPARE0]);
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0].flags, (unsigned)(XL_PF_FOOTNOTE | XL_PF_CHANGED));

  // The display form carries the continuation line in place of the field.
  ASSERT_EQ(xl_list_select2(slot), 0);
  xl_list_clearbuffers(slot);
  char* t = xl_text_para(slot, 0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(std::string(t), "Eleje " + cont[1]);
}

// Records the progress reports; obeys the contract (touches no engine state).
class ProgressDouble : public AppDouble {
 public:
  int xl_waitfv(int a, int b, int c) override {
    calls.push_back({a, b, c});
    current.push_back(xl_MT);
    return AppDouble::xl_waitfv(a, b, c);
  }
  std::vector<std::vector<int>> calls;
  std::vector<int> current;
};

TEST_F(PassesTest, ProgressIsReportedPerChunkWithoutLeavingThePass) {
  int slot = env.open(0, xtfix::kChunkText);
  ASSERT_GE(slot, 0);
  liststru* l = xl_list_rec(slot);
  long len = io_filesize(l->src[XL_SRC_TEXT]);
  ASSERT_GT(len, 64000);
  ASSERT_EQ(xl_list_select2(-1), 0);
  xlYc_init(l->keyindex, l->generation);
  ProgressDouble d;
  long c[4];
  ASSERT_EQ(xl_trdl_create_orig(slot, &c[0], &c[1], &c[2], &c[3], l->src[XL_SRC_TEXT],
                                l->work[XL_WF_SPARE0], l->work[XL_WF_SPARE1], l->work[XL_WF_SPARE2],
                                0, 0, 1),
            0);
  ASSERT_EQ(d.calls.size(), 2u);
  EXPECT_EQ(d.calls[0][0], len);
  EXPECT_EQ(d.calls[0][1], xtfix::chunk_field_offset()) << "the first chunk ends before the field";
  EXPECT_EQ(d.calls[1][1], len);
  EXPECT_EQ(d.calls[1][2], 18);
  for (int mt : d.current) EXPECT_EQ(mt, -1);
  EXPECT_EQ(c[0], env.doc(0, xtfix::kChunkText).paragraphs);
  // The openers ask for no progress.
  d.calls.clear();
  ASSERT_EQ(xl_trdl_create_orig(slot, &c[0], &c[1], &c[2], &c[3], l->src[XL_SRC_TEXT],
                                l->work[XL_WF_SPARE3], l->work[XL_WF_SPARE4], l->work[XL_WF_SPARE5],
                                0, 0, 0),
            0);
  EXPECT_TRUE(d.calls.empty());
}

}  // namespace
