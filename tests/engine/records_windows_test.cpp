// Tests of the record windows and the work-file record writers and readers:
// refill positions, round trips of every record kind through the window
// writers, headers, selection bits and bytes with their counts, bit sets,
// comment records, and failures on short or missing files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/xl_io.h"
#include "engine/xl_records.h"
#include "engine/xl_state.h"
#include "tests/support/engine_env.h"

namespace {

// Writes work-file records through the put functions, reads them back through the engine's record
// windows and checks the values, the file length and the refusals. The fixture gives each of its
// tests a new engine and an empty work.dat open for reading and writing. Writers collect records
// in a window counted by the caller's fill variable, so a run of puts has to end with
// xl_put_flush. The windows are cleared before most read-backs so that the values come from the
// file and not from memory. The selection tests also change the counts kept in list slot 0.
class Windows : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(eng.ok);
    path = dir / "work.dat";
    f = io_fopen(path.c_str(), "w+b", 0);
    ASSERT_NE(f, nullptr);
  }
  void TearDown() override {
    if (f) io_fclose(f);
  }
  parastru para(long k) {
    parastru p{};
    // The values built from k make a record read from a wrong position show: k = 12 gives fromday
    // 112, offset 480, cimindex 1, inclno 0x800C and ordinal 12.
    p.fromday = 100 + (unsigned)k;
    p.today = 0xFFF2;
    p.offset = k * 40;
    p.length = 40;
    p.cimindex = (unsigned)(k / 10);
    p.lbjindex = 0xFFFF;
    p.flags = 0x20000004u | (unsigned long)k;
    p.inclno = 0x8000u | (unsigned)k;
    p.sele = 0;
    p.ordinal = k;
    p.opened = 0x80000;
    return p;
  }
  // n paragraph records through the visible-paragraph writer.
  void write_paras(long n) {
    // The header is written twice: with count 0 to take up its place before the records, then with
    // n once they are stored. An ASSERT in this helper leaves only the helper; the calling test
    // runs on.
    ASSERT_EQ(xl_put_paraheader_data(0, 0, f), 0);
    int fill = 0;
    for (long k = 0; k < n; k++) {
      parastru p = para(k);
      ASSERT_EQ(xl_put_para_data(&p, &fill, f), 0);
    }
    ASSERT_EQ(xl_put_flush(XL_REC_PARA, &fill, f), 0);
    EXPECT_EQ(fill, 0);
    ASSERT_EQ(xl_put_paraheader_data(n, 0, f), 0);
    xl_list_clearbuffers(-1);
  }
  xttest::TempDir dir;
  xtenv::Engine eng;
  std::string path;
  IO_FILE* f = nullptr;
};

TEST_F(Windows, BackwardsMoveCentresTheWindow) {
  write_paras(200);
  xl_win_para.size = 32;
  struct Step {
    long index;
    long org;
  };
  // With 32 records to a window, index 100 starts one at 100. Index 99 lies before it, so half a
  // window goes in front: 99 - 16 = 83, covering 83 to 114. Thus 110 needs no refill, 115 starts a
  // window at itself, and 10 - 16 is held at 0.
  const Step steps[] = {{100, 100}, {99, 83}, {110, 83}, {115, 115}, {10, 0}, {199, 199}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.index);
    ASSERT_EQ(xl_get_text_paradata(s.index, f), 0);
    EXPECT_EQ(xl_win_para.org, s.org);
  }
  EXPECT_EQ(xl_get_text_paradata(200, f), -1);
  // A failed refill leaves org at -1, so the records of the earlier window cannot be taken for the
  // wanted one.
  EXPECT_EQ(xl_win_para.org, -1);
}

TEST_F(Windows, ParagraphRecordsRoundTripAndHeaderCounts) {
  write_paras(3 * IPAR + 5);  // whole windows and a partial one
  long count = -1, second = -1;
  ASSERT_EQ(xl_get_paraheader_data(&count, &second, f), 0);
  EXPECT_EQ(count, 3 * IPAR + 5);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(io_filelen(f), XL_WORKHEADER + (3 * IPAR + 5) * XL_PARASIZE);
  for (long k : {0L, 1L, (long)IPAR, 3L * IPAR + 4}) {
    parastru got{};
    ASSERT_EQ(xl_get_origpara_data(k, &got, f), 0);
    parastru want = para(k);
    EXPECT_EQ(got.fromday, want.fromday);
    EXPECT_EQ(got.offset, want.offset);
    EXPECT_EQ(got.cimindex, want.cimindex);
    EXPECT_EQ(got.flags, want.flags);
    EXPECT_EQ(got.inclno, want.inclno);
    EXPECT_EQ(got.ordinal, want.ordinal);
    EXPECT_EQ(got.opened, want.opened);
  }
  EXPECT_EQ(xl_get_origpara_data(3 * IPAR + 5, nullptr, f), -1);
}

TEST_F(Windows, FootnoteHeadingAndKeywordRecords) {
  struct Kind {
    int reckind;
    int size;
  };
  for (Kind k : {Kind{XL_REC_LBJ, XL_LBJSIZE}, Kind{XL_REC_CIM, XL_CIMSIZE}, Kind{XL_REC_TSZ, XL_TSZSIZE}}) {
    SCOPED_TRACE(k.reckind);
    io_fclose(f);
    f = io_fopen(path.c_str(), "w+b", 0);
    ASSERT_EQ(xl_put_lbjheader_data(0, 0, f), 0);
    int fill = 0;
    const long n = 70;
    for (long i = 0; i < n; i++) {
      int rc = k.reckind == XL_REC_LBJ   ? xl_put_lbj_data(1000 + i, (int)(i % 3), &fill, f)
               : k.reckind == XL_REC_CIM ? xl_put_cim_data(1000 + i, (int)(i % 5), 1, &fill, f)
                                         : xl_put_tsz_data(7 + i, 1000 + i, (int)(i % 4), &fill, f);
      ASSERT_EQ(rc, 0);
    }
    ASSERT_EQ(xl_put_flush(k.reckind, &fill, f), 0);
    EXPECT_EQ(io_filelen(f), XL_WORKHEADER + n * k.size);
    xl_list_clearbuffers(-1);
    // Going down from 69 in steps of 7 reads ten records against the order in which they were
    // written.
    for (long i = n - 1; i >= 0; i -= 7) {
      long para = -1, tszno = -1;
      int ord = -1;
      if (k.reckind == XL_REC_LBJ) {
        ASSERT_EQ(xl_get_origlbj_data(i, &para, &ord, f), 0);
        EXPECT_EQ(ord, i % 3);
      } else if (k.reckind == XL_REC_TSZ) {
        ASSERT_EQ(xl_get_origtsz_data(i, &tszno, &para, &ord, f), 0);
        EXPECT_EQ(tszno, 7 + i);
        EXPECT_EQ(ord, i % 4);
      } else {
        ASSERT_EQ(xl_get_text_cimdata(i, f), 0);
        // The heading record is checked in the window itself: org is the index of the first record
        // held, and the paragraph number lies low byte first in bytes 10 and 11, which is enough
        // for the largest value here, 1069.
        const unsigned char* r =
            (const unsigned char*)xl_win_cim.buf + (i - xl_win_cim.org) * XL_CIMSIZE;
        para = r[10] | r[11] << 8;
        EXPECT_EQ(r[8], 1);       // shown
        EXPECT_EQ(r[14], i % 5);  // level hint
      }
      EXPECT_EQ(para, 1000 + i);
    }
  }
}

TEST_F(Windows, WritersFailWithoutARoomOrOnAShortWrite) {
  parastru p = para(1);
  int fill = 0;
  EXPECT_EQ(xl_put_para_data(nullptr, &fill, f), -1);
  EXPECT_EQ(xl_put_para_data(&p, nullptr, f), -1);
  EXPECT_EQ(xl_put_para_data(&p, &fill, nullptr), -1);
  fill = IPAR;  // a fill beyond the window
  EXPECT_EQ(xl_put_para_data(&p, &fill, f), -1);
  EXPECT_EQ(xl_put_flush(99, &fill, f), -1);
  // A file opened for reading only takes no window.
  IO_FILE* ro = io_fopen(path.c_str(), "rb", 0);
  ASSERT_NE(ro, nullptr);
  fill = 0;
  // These puts succeed although the file cannot be written, since they only fill the window; the
  // next one completes it and has to write.
  for (int k = 0; k < IPAR - 1; k++) ASSERT_EQ(xl_put_para_data(&p, &fill, ro), 0);
  io_fault_set(IO_OP_WRITE, -1, EIO);
  EXPECT_EQ(xl_put_para_data(&p, &fill, ro), -1);
  io_fault_clear();
  io_fclose(ro);
}

TEST_F(Windows, SelectionBitsKeepTheCount) {
  int slot = 0;
  liststru* l = xl_list_rec(slot);
  ASSERT_NE(l, nullptr);
  std::vector<char> zeros(64, 0);
  ASSERT_EQ(io_fwrite(zeros.data(), 1, 64, f), 64u);
  l->selecount = 0;
  struct Step {
    long title;
    int value;
    long count;
  };
  // Repeating a set or a clear leaves the count alone. The last step gives 7 as the value: title 6
  // is already selected, so a nonzero value counts as set and the count stays 2.
  const Step steps[] = {{5, 1, 1}, {5, 1, 1}, {6, 1, 2}, {5, 0, 1}, {5, 0, 1}, {300, 1, 2}, {6, 7, 2}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.title);
    ASSERT_EQ(xl_set_sele_data(slot, s.title, s.value, f), 0);
    EXPECT_EQ(l->selecount, s.count);
  }
  int bit = -1;
  // Title 7 is read last so that the change below falls on a bit the window has just served.
  for (long t : {5L, 6L, 300L, 7L}) {
    ASSERT_EQ(xl_get_sele_data(f, t, &bit), 0);
    EXPECT_EQ(bit, t == 6 || t == 300 ? 1 : 0) << t;
  }
  // The window copy follows a later change.
  ASSERT_EQ(xl_set_sele_data(slot, 7, 1, f), 0);
  ASSERT_EQ(xl_get_sele_data(f, 7, &bit), 0);
  EXPECT_EQ(bit, 1);
  // The 64 bytes hold bits 0 to 511, so 512 is the first title without one.
  EXPECT_EQ(xl_get_sele_data(f, 64 * 8, &bit), -1);
  EXPECT_EQ(xl_get_sele_data(f, 1, nullptr), -1);
}

TEST_F(Windows, ParagraphSelectionBytes) {
  write_paras(50);
  liststru* l = xl_list_rec(0);
  l->paracount = 50;
  l->selecount = 0;
  ASSERT_EQ(xl_set_para_data(0, 10, 1, f), 0);
  ASSERT_EQ(xl_set_para_data(0, 10, 1, f), 0);
  ASSERT_EQ(xl_set_para_data(0, 11, 1, f), 0);
  EXPECT_EQ(l->selecount, 2);
  ASSERT_EQ(xl_set_para_data(0, 10, 0, f), 0);
  EXPECT_EQ(l->selecount, 1);
  EXPECT_EQ(xl_set_para_data(0, 50, 1, f), -1);
  parastru p{};
  xl_list_clearbuffers(-1);
  ASSERT_EQ(xl_get_origpara_data(11, &p, f), 0);
  EXPECT_EQ(p.sele, 1);
  ASSERT_EQ(xl_get_origpara_data(10, &p, f), 0);
  EXPECT_EQ(p.sele, 0);
}

TEST_F(Windows, BitSetsMoveWhole) {
  std::vector<unsigned char> out((size_t)NUM_BYTE), in((size_t)NUM_BYTE);
  for (size_t k = 0; k < out.size(); k++) out[k] = (unsigned char)(k * 7);
  ASSERT_EQ(xl_put_bits(out.data(), f), 0);
  ASSERT_EQ(xl_get_bits(in.data(), f), 0);
  EXPECT_EQ(in, out);
  // A set that is one byte short must make the read fail, not pass as a whole one.
  ASSERT_EQ(ftruncate(io_fileno(f), NUM_BYTE - 1), 0);
  EXPECT_EQ(xl_get_bits(in.data(), f), -1);
}

TEST_F(Windows, CommentRecords) {
  commentstru c{};
  c.dbno = 12;
  snprintf(c.name, sizeof c.name, "%s", "A10T0001.TV");
  c.paraid = 0x12345;
  ASSERT_EQ(xl_put_commentidx(3, &c, f), 0);
  commentstru g{};
  ASSERT_EQ(xl_get_commentidx(3, &g, f), 0);
  EXPECT_EQ(g.dbno, 12);
  EXPECT_STREQ(g.name, "A10T0001.TV");
  EXPECT_EQ(g.paraid, 0x12345);
  // Record 3 went into an empty file, so the index alone fixes its place: the length covers four
  // records although only one was written.
  EXPECT_EQ(io_filelen(f), 4 * XL_COMMIDXSIZE);
  EXPECT_EQ(xl_get_commentidx(4, &g, f), -1);

  IO_FILE* d = io_fopen((dir / "comment.dat").c_str(), "w+b", 0);
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(xl_put_commentdat(2, "megjegyzés", d), 0);
  char text[XL_COMMDATSIZE + 1];
  ASSERT_EQ(xl_get_commentdat(2, text, d), 0);
  EXPECT_STREQ(text, "megjegyzés");
  // The index is taken modulo 2^24.
  ASSERT_EQ(xl_get_commentdat(2 + (1L << 24), text, d), 0);
  EXPECT_STREQ(text, "megjegyzés");
  EXPECT_EQ(xl_get_commentdat(3, text, d), -1);
  io_fclose(d);
}

TEST(RecordsMisc, FrenchAccentsAndLineTable) {
  xtenv::Engine eng;
  ASSERT_TRUE(eng.ok);
  char text[] = "\xC0\xC2\xC7\xC8\xCA\xCC\xD4\xE0\xE7\xEB\xEF\xF4\xE9x";
  ansi_franciacwi(text);
  // The listed letters lose their accents in place, one byte for one byte, while 0xE9 and the
  // plain x stay as they are.
  EXPECT_STREQ(text, "AACEEIOaceio\xE9x");
  char rec[XL_LINESIZE] = {1, 2, 3};
  char got[XL_LINESIZE] = {};
  ASSERT_EQ(xl_put_line_data(LINECOUNT - 1, rec), 0);
  ASSERT_EQ(xl_get_line_data(LINECOUNT - 1, got), 0);
  EXPECT_EQ(got[2], 3);
  EXPECT_EQ(xl_get_line_data(LINECOUNT, got), -1);
  EXPECT_EQ(xl_put_line_data(-1, rec), -1);
}

}  // namespace
