// Function registry: the record's byte layout, the registry file found next
// to the program whatever the case of its name, short and damaged files,
// the toolbar tables and the cross-reference conversion table.
#include "common/funcreg.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "tests/app/app_test_util.h"

namespace {

// The record is read and written as raw bytes at fixed file positions, so a field inserted,
// resized or padded moves those after it. The offsets leave no room for alignment: portalstem
// starts at 1360, and notices follows at the odd offset 1489. A shift in one field shows here by
// name, before the file tests fail on wrong values.
TEST(FuncRegLayout, FieldsLieAtTheirFileOffsets) {
  struct Field {
    const char* name;
    size_t offset, expected;
  };
  const Field fields[] = {
      {"startmsgflags", offsetof(FuncRegStruct, startmsgflags), 76},
      {"startmsg", offsetof(FuncRegStruct, startmsg), 78},
      {"orderdoc", offsetof(FuncRegStruct, orderdoc), 1102},
      {"orderurl", offsetof(FuncRegStruct, orderurl), 1230},
      {"opendno", offsetof(FuncRegStruct, opendno), 1358},
      {"portalstem", offsetof(FuncRegStruct, portalstem), 1360},
      {"notices", offsetof(FuncRegStruct, notices), 1489},
      {"lastnotice", offsetof(FuncRegStruct, lastnotice), 13098},
      {"version", offsetof(FuncRegStruct, version), 20907},
      {"startmsgkey1", offsetof(FuncRegStruct, startmsgkey1), 20939},
      {"startmsgkey2", offsetof(FuncRegStruct, startmsgkey2), 20944},
      {"maxgeneration", offsetof(FuncRegStruct, maxgeneration), 20947},
      {"title", offsetof(FuncRegStruct, title), 20949},
      {"helpfile", offsetof(FuncRegStruct, helpfile), 21975},
      {"dlgfile", offsetof(FuncRegStruct, dlgfile), 22103},
      {"menufile", offsetof(FuncRegStruct, menufile), 22231},
      {"toolbar", offsetof(FuncRegStruct, toolbar), 22359},
      {"toolbarlast", offsetof(FuncRegStruct, toolbarlast), 37879},
      {"toolbarold", offsetof(FuncRegStruct, toolbarold), 37881},
      {"toolbaroldlast", offsetof(FuncRegStruct, toolbaroldlast), 53401},
      {"acctable", offsetof(FuncRegStruct, acctable), 53403},
      {"kerhivfile", offsetof(FuncRegStruct, kerhivfile), 53585},
      {"startmsgdefault", offsetof(FuncRegStruct, startmsgdefault), 53713},
      {"progtype", offsetof(FuncRegStruct, progtype), 53715},
      {"logofile", offsetof(FuncRegStruct, logofile), 53717},
      {"dbaselistfile", offsetof(FuncRegStruct, dbaselistfile), 53845},
      {"dvd", offsetof(FuncRegStruct, dvd), 53973},
      {"colors", offsetof(FuncRegStruct, colors), 53975},
      {"icons", offsetof(FuncRegStruct, icons), 54055},
      {"logswitch", offsetof(FuncRegStruct, logswitch), 61479},
      {"helpfile1091", offsetof(FuncRegStruct, helpfile1091), 61737},
      {"helpfile1099", offsetof(FuncRegStruct, helpfile1099), 61865},
      {"tipsfile", offsetof(FuncRegStruct, tipsfile), 61993},
  };
  for (const Field& f : fields)
    EXPECT_EQ(f.offset, f.expected) << f.name;
  // The size check catches a change in tipsfile, the last field listed: it starts at 61993 and
  // fills the remaining 128 bytes up to 62121.
  EXPECT_EQ(sizeof(FuncRegStruct), 62121u);
}

// Puts a little-endian int16 at a file offset of a raw record.
void put16(std::string& rec, size_t at, int v) {
  // Masking after the conversion to int lets negative values through in two's complement: -1 is
  // stored as FF FF and -2 as FE FF, while 500 becomes F4 01. The string must already reach at +
  // 1, since indexing does not lengthen it.
  rec[at] = (char)(v & 0xFF);
  rec[at + 1] = (char)((v >> 8) & 0xFF);
}

class FuncRegFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    // The 0x55 fill makes a field the loader leaves untouched visible: a two-byte field would read
    // 21845, not the zero or default a test expects.
    memset(&FuncReg, 0x55, sizeof FuncReg);
  }
  // A program "dir/sub/<name>" and its registry file of the given content.
  std::string program(const std::string& sub, const std::string& prog) {
    // The result of mkdir is ignored, so a test may call this again for the same directory in a
    // loop. Only the directory is made; the returned path is a program name without extension, to
    // which tests add ".rg".
    mkdir(dir.file(sub).c_str(), 0755);
    return dir.file(sub) + "/" + prog;
  }
  TempDir dir;
};

// Each case has its own directory, so just one registry file can match. The path kept in funcregfn
// must use the spelling found on disk, not the typed one, because that is the name a
// case-sensitive file system can open.
TEST_F(FuncRegFile, RegistryNameIsMatchedIgnoringCaseButOpenedAsItIs) {
  struct Case {
    const char* sub;      // directory, its case kept
    const char* onDisk;   // registry file as installed
    const char* started;  // program name as typed
  };
  const Case cases[] = {
      {"X", "xtavorin.rg", "XTAVORIN"},  // started in capitals, file in lower case
      {"Y", "XTavorin.rg", "xtavorin"},  // file with capitals
      {"Z", "xtavorin.RG", "xtavorin"},  // extension in capitals
      {"W", "xtavorin.rg", "xtavorin"},  // exact
  };
  for (const Case& c : cases) {
    std::string prog = program(c.sub, c.started);
    std::string rec(FUNCREG_SIZE, '\0');
    put16(rec, 53715, 100);
    write_file(dir.file(c.sub) + "/" + c.onDisk, rec);
    // Copying the characters of a string leaves out its terminator, hence the zero pushed
    // afterwards. The loader gets this writable buffer, and prog keeps its own text.
    std::vector<char> path(prog.begin(), prog.end());
    path.push_back(0);
    LoadFuncreg(path.data());
    EXPECT_EQ(std::string(funcregfn), dir.file(c.sub) + "/" + c.onDisk) << c.started;
    // 100 proves that the file's content was read, as a missing registry gives 0 here. The cast
    // hands the macro a copy: it takes its arguments by reference, and progtype lies at an odd
    // address offset.
    EXPECT_EQ((long)FuncReg.progtype, 100) << c.started;
  }
}

// Needs a case-sensitive file system, where the two names are separate files. The directory order
// is not fixed, so a search that took the first match ignoring case could return either one.
TEST_F(FuncRegFile, ExactNameWinsOverOtherCases) {
  std::string prog = program("E", "xtavorin");
  write_file(dir.file("E/XTAVORIN.rg"), std::string(FUNCREG_SIZE, '\0'));
  write_file(dir.file("E/xtavorin.rg"), std::string(FUNCREG_SIZE, '\0'));
  char out[FUNCREG_PATH_LEN];
  EXPECT_EQ(funcreg_filename(prog.c_str(), out, sizeof out), 0);
  EXPECT_EQ(std::string(out), dir.file("E/xtavorin.rg"));
}

// Only the directory exists. The load still returns 0, and funcregfn gets the program name in
// lower case with ".rg" added, so "XTavorin" gives "xtavorin.rg". opendno is the one default
// checked here that is not zero.
TEST_F(FuncRegFile, MissingRegistryGivesTheDefaults) {
  std::string prog = program("M", "XTavorin");
  std::vector<char> path(prog.begin(), prog.end());
  path.push_back(0);
  EXPECT_EQ(LoadFuncreg(path.data()), 0);
  EXPECT_EQ(std::string(funcregfn), dir.file("M/xtavorin.rg"));
  EXPECT_EQ((long)FuncReg.opendno, -1);
  EXPECT_EQ((long)FuncReg.progtype, 0);
  EXPECT_EQ((long)FuncReg.title[0], 0);
  // All-zero defaults name record 0 as the last toolbar entry: one empty
  // entry, which the frame turns into no button.
  EXPECT_STREQ(ToolBar[0].text, "");
  EXPECT_STREQ(ToolBar[0].picture, "");
  // The last index is inclusive: 0 means one entry, so the end mark of kind -1 stands at index 1.
  EXPECT_EQ(ToolBar[1].kind, -1);
  EXPECT_EQ(KerhivKonv[0][0][0], 0);
}

TEST_F(FuncRegFile, ShortFileFillsOnlyItsLength) {
  std::string rec(FUNCREG_SIZE, '\0');
  put16(rec, 76, 3);
  put16(rec, 1358, 16);
  // This value is cut off again below: the first 2000 bytes hold the fields at 76 and 1358 but not
  // those at 20907 and 53715. The read returns the number of bytes it got, not the record size.
  put16(rec, 53715, 100);
  write_file(dir.file("short.rg"), rec.substr(0, 2000));
  EXPECT_EQ(funcreg_read(dir.file("short.rg").c_str(), &FuncReg), 2000);
  EXPECT_EQ((long)FuncReg.startmsgflags, 3);
  EXPECT_EQ((long)FuncReg.opendno, 16);
  EXPECT_EQ((long)FuncReg.progtype, 0);  // beyond the file: zero, not the defaults
  EXPECT_EQ((long)FuncReg.version[0], 0);
}

TEST_F(FuncRegFile, TextsWithoutTerminatorAreEndedInsideTheirField) {
  std::string rec(FUNCREG_SIZE, 'A');
  // Without these two values the filler would also be the last indexes, 0x4141 or 16705. -1 marks
  // both toolbar tables as empty.
  put16(rec, 37879, -1);
  put16(rec, 53401, -1);
  write_file(dir.file("full.rg"), rec);
  ASSERT_EQ(funcreg_read(dir.file("full.rg").c_str(), &FuncReg), FUNCREG_SIZE);
  // With no zero byte in the file's texts, strlen would run on into the next field. A length of
  // size minus one means the final byte of the field was given up for the terminator.
  EXPECT_EQ(strlen(FuncReg.title), sizeof FuncReg.title - 1);
  EXPECT_EQ(strlen(FuncReg.version), sizeof FuncReg.version - 1);
  EXPECT_EQ(strlen(FuncReg.tipsfile), sizeof FuncReg.tipsfile - 1);
  EXPECT_EQ(strlen(FuncReg.notices[28].text), sizeof FuncReg.notices[28].text - 1);
}

TEST_F(FuncRegFile, ToolbarTablesFollowTheLastIndex) {
  struct Case {
    int last;
    int entries;  // entries before the kind -1 end
  };
  // A last index of n gives n + 1 entries, so 2 gives 3 and -1 gives none. 39 fills the table, and
  // 500 is cut to the 40 entries the record holds.
  const Case cases[] = {{-1, 0}, {0, 1}, {2, 3}, {39, 40}, {500, 40}};
  for (const Case& c : cases) {
    std::string rec(FUNCREG_SIZE, '\0');
    for (int i = 0; i < 40; i++) {
      // A toolbar entry takes 388 bytes: picture at 0, tip at 128, command at 384 and kind at 386.
      // Entry 1 thus starts at 22747, and the fortieth ends at 37879, where the last index lies.
      // Each replace swaps equal lengths, so later offsets stay put.
      size_t at = 22359 + (size_t)i * 388;
      rec.replace(at, 5, "b.bmp");
      rec.replace(at + 128, 3, "tip");
      put16(rec, at + 384, 1000 + i);
      // Kind -2 is an ordinary entry and must not end the table; only -1 does.
      put16(rec, at + 386, i == 1 ? -2 : 0);
    }
    put16(rec, 37879, c.last);
    put16(rec, 53401, -1);
    std::string prog = program("T" + std::to_string(c.last), "prog");
    write_file(prog + ".rg", rec);
    std::vector<char> path(prog.begin(), prog.end());
    path.push_back(0);
    LoadFuncreg(path.data());
    int n = 0;
    // The bound is tested before the entry is read, so a table without an end mark stops the scan
    // and fails the count.
    while (n <= FUNCREG_TOOLBAR && ToolBar[n].kind != -1)
      n++;
    EXPECT_EQ(n, c.entries) << "last " << c.last;
    // Entry 1 is checked too, so at least two entries are needed; with one, index 1 is already the
    // end mark.
    if (c.entries > 1) {
      EXPECT_STREQ(ToolBar[0].picture, "b.bmp");
      EXPECT_STREQ(ToolBar[0].text, "tip");
      EXPECT_EQ(ToolBar[0].command, 1000);
      EXPECT_EQ(ToolBar[1].kind, -2);
    }
    EXPECT_EQ(ToolBarOld[0].kind, -1);
  }
}

TEST_F(FuncRegFile, ToolTipsArriveInCwi2) {
  // Only the accented bytes change: E9 becomes 82 and F5 becomes 93, while K, r and s are the same
  // in both codes.
  std::string rec(FUNCREG_SIZE, '\0');
  rec.replace(22359 + 128, 5, "K\xE9r\xF5s");  // "Kérős" in the engine's ANSI
  put16(rec, 22359 + 384, 1013);
  put16(rec, 37879, 0);
  put16(rec, 53401, -1);
  std::string prog = program("C", "prog");
  write_file(prog + ".rg", rec);
  std::vector<char> path(prog.begin(), prog.end());
  path.push_back(0);
  LoadFuncreg(path.data());
  EXPECT_STREQ(ToolBar[0].text, "K\x82r\x93s");
}

TEST_F(FuncRegFile, LastNoticeIndexStaysWithinTheWholeRecords) {
  // Index 28 is the last whole notice record, so 29 and the largest int16, 32767, are both cut to
  // 28. -1 is kept and not raised to 0.
  const int cases[][2] = {{-1, -1}, {0, 0}, {28, 28}, {29, 28}, {32767, 28}};
  for (const auto& c : cases) {
    std::string rec(FUNCREG_SIZE, '\0');
    put16(rec, 13098, c[0]);
    put16(rec, 37879, -1);
    put16(rec, 53401, -1);
    std::string prog = program("N", "prog");
    write_file(prog + ".rg", rec);
    std::vector<char> path(prog.begin(), prog.end());
    path.push_back(0);
    LoadFuncreg(path.data());
    EXPECT_EQ((long)FuncReg.lastnotice, c[1]) << c[0];
  }
}

// The names in a directory, one per line.
std::string xttest_listing(const std::string& path) {
  std::string out;
  if (DIR* d = opendir(path.c_str())) {
    while (dirent* e = readdir(d)) out += std::string(e->d_name) + "\n";
    closedir(d);
  }
  return out;
}

TEST_F(FuncRegFile, WriteBackKeepsTheWholeRecord) {
  std::string rec(FUNCREG_SIZE, '\0');
  // 0x111 sets both bytes of the flags, 11 and 01, so the comparison below also notices a save
  // that clears just the low one.
  put16(rec, 76, 0x111);
  put16(rec, 53715, 100);
  rec.replace(20949, 5, "Title");
  std::string prog = program("S", "prog");
  write_file(prog + ".rg", rec);
  std::vector<char> path(prog.begin(), prog.end());
  path.push_back(0);
  LoadFuncreg(path.data());
  FuncReg.startmsgflags = 0;
  // Set after the load, so the mode must come from the file as it stands at the save. 0640 also
  // differs from the usual 0644 of a new file.
  chmod((prog + ".rg").c_str(), 0640);
  ASSERT_EQ(SaveFuncreg(), 0);
  // Replaced in one step: the file keeps its mode, no temporary is left.
  struct stat st;
  ASSERT_EQ(stat((prog + ".rg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  std::string left = xttest_listing(dir.path());
  EXPECT_EQ(left.find('~'), std::string::npos) << left;
  std::string back = read_file(prog + ".rg");
  ASSERT_EQ(back.size(), (size_t)FUNCREG_SIZE);
  rec[76] = rec[77] = 0;
  EXPECT_TRUE(back == rec);

  // SaveFuncreg writes to the path in funcregfn, left there by the last load. Pointing it into a
  // directory that does not exist makes the save fail, which must return -1 and create nothing.
  strcpy(funcregfn, dir.file("no/such/dir/x.rg").c_str());
  EXPECT_EQ(SaveFuncreg(), -1);
  EXPECT_FALSE(file_exists(funcregfn));
}

// What the program prepares from the record for its own use (tool tips
// converted to CWI-2 for the toolbar, text fields ended inside their field,
// a last-notice index cut to the whole records) stays out of the file: the
// saved registry is the one read but for the flags the user changed. Also
// for a short file, which a save does not lengthen.
TEST_F(FuncRegFile, SaveWritesBackOnlyWhatWasChanged) {
  // 53500 ends inside acctable, which runs from 53403 to 53585. Both toolbars and their last
  // indexes are therefore present in the short file, while the fields after acctable are missing.
  for (size_t size : {(size_t)FUNCREG_SIZE, (size_t)53500}) {
    SCOPED_TRACE(size);
    std::string rec(size, '\0');
    put16(rec, 76, 0x11);
    auto put = [&](size_t at, const std::string& text) { rec.replace(at, text.size(), text); };
    put(22359 + 128, "K\xf6vetkez\xf5 tal\xe1lat");         // toolbar[0].tip, ANSI
    put(37881 + 128, "Sz\xfbk\xedt\xe9s bet\xf6lt\xe9se");  // toolbarold[0].tip
    put16(rec, 37879, 0);
    put16(rec, 53401, 0);
    // The 32 characters reach right up to startmsgkey1 at 20939. Ending the text in memory costs
    // its last byte, which would show at 20938 if the prepared record were saved.
    put(20907, std::string(32, 'V'));  // version: a full field without end
    put16(rec, 13098, 40);                         // last notice past the whole records
    std::string prog = program("C", "prog");
    write_file(prog + ".rg", rec);
    std::vector<char> path(prog.begin(), prog.end());
    path.push_back(0);
    LoadFuncreg(path.data());
    // Guards the test itself: without a conversion in memory, finding the ANSI bytes in the saved
    // file would prove nothing.
    ASSERT_NE(std::string(ToolBar[0].text), "K\xf6vetkez\xf5 tal\xe1lat");  // converted for the toolbar
    FuncReg.startmsgflags = 0;
    ASSERT_EQ(SaveFuncreg(), 0);
    std::string want = rec;
    want[76] = want[77] = 0;
    std::string back = read_file(prog + ".rg");
    ASSERT_EQ(back.size(), want.size());
    // Comparing byte by byte stops at the first difference and names its offset, which can be
    // looked up in the layout test.
    for (size_t i = 0; i < want.size(); i++) ASSERT_EQ(back[i], want[i]) << "byte " << i;
  }
}

class KerhivFile : public FuncRegFile {
 protected:
  int load(const std::string& content) {
    write_file(dir.file("kerhiv.txt"), content);
    std::string p = dir.file("kerhiv.txt");
    std::vector<char> path(p.begin(), p.end());
    path.push_back(0);
    // Filled so that the empty row ending the table has to be written by the loader and cannot be
    // left over from zeroed memory.
    memset(KerhivKonv, 0x55, sizeof KerhivKonv);
    return LoadKerhivFile(path.data());
  }
};

TEST_F(KerhivFile, OnlyLinesWithFourFieldsMoveToTheNextRow) {
  EXPECT_EQ(load("a1;a2;A;B\r\n"
                 "no separator\r\n"
                 "c1;c2;C\r\n"          // three fields: not kept
                 "d1;d2;D;rest;more\n"  // the rest of the line is field 4
                 "e1\r\n"),
            0);
  EXPECT_STREQ(KerhivKonv[0][0], "a1");
  EXPECT_STREQ(KerhivKonv[0][1], "a2");
  EXPECT_STREQ(KerhivKonv[0][2], "A");
  EXPECT_STREQ(KerhivKonv[0][3], "B");
  EXPECT_STREQ(KerhivKonv[1][0], "d1");
  EXPECT_STREQ(KerhivKonv[1][2], "D");
  EXPECT_STREQ(KerhivKonv[1][3], "rest;more");
  for (int f = 0; f < 4; f++)
    EXPECT_EQ(KerhivKonv[2][f][0], 0) << "the end row is empty";
}

TEST_F(KerhivFile, LabelsAreConvertedToCwi2) {
  // C1 becomes 8F, E1 becomes A0, FB becomes 96 and F5 becomes 93; plain ASCII passes unchanged.
  load("x;y;\xC1ll\xE1s;\xFB\xF5\r\n");  // "Állás" and "űő" in ANSI
  EXPECT_STREQ(KerhivKonv[0][0], "x");
  EXPECT_STREQ(KerhivKonv[0][2], "\x8Fll\xA0s");
  EXPECT_STREQ(KerhivKonv[0][3], "\x96\x93");
}

TEST_F(KerhivFile, OverlongFieldsAndTablesAreCut) {
  std::string longname(300, 'n');
  std::string text = longname + ";b;c;d\n";
  // With the long line first, r0 lands in row 1 and r253 in row 254. Row 255 is kept for the end
  // mark, so r254 to r299 are dropped.
  for (int i = 0; i < 300; i++)
    text += "r" + std::to_string(i) + ";b;c;d\n";
  load(text);
  EXPECT_EQ(strlen(KerhivKonv[0][0]), (size_t)KERHIV_FIELD - 1);
  EXPECT_STREQ(KerhivKonv[254][0], "r253");
  for (int f = 0; f < 4; f++)
    EXPECT_EQ(KerhivKonv[255][f][0], 0) << "the last row stays the end";
}

TEST_F(KerhivFile, MissingFileGivesAnEmptyTable) {
  std::string p = dir.file("none.txt");
  std::vector<char> path(p.begin(), p.end());
  path.push_back(0);
  memset(KerhivKonv, 0x55, sizeof KerhivKonv);
  // A missing file returns 0 just as a good load does, so the empty first field is what tells a
  // caller that there are no conversions.
  EXPECT_EQ(LoadKerhivFile(path.data()), 0);
  EXPECT_EQ(KerhivKonv[0][0][0], 0);
}

TEST_F(FuncRegFile, ConversionTableIsTakenFromTheProgramDirectory) {
  std::string rec(FUNCREG_SIZE, '\0');
  // The record holds a bare file name, which is looked up beside the program and not in the
  // current directory. The table file has to exist before LoadFuncreg, as that call also loads the
  // table.
  rec.replace(53585, 10, "kerhiv.txt");
  put16(rec, 37879, -1);
  put16(rec, 53401, -1);
  std::string prog = program("K", "prog");
  write_file(prog + ".rg", rec);
  write_file(dir.file("K/kerhiv.txt"), "p;q;r;s\r\n");
  std::vector<char> path(prog.begin(), prog.end());
  path.push_back(0);
  LoadFuncreg(path.data());
  EXPECT_STREQ(KerhivKonv[0][1], "q");
}

} // namespace
