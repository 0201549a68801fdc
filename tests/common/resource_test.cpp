// Resource files: record round trips through the writers and readers, short
// and damaged files, the dialog and menu walks, the help names, and the
// program's own compiled resources (the twelve menus with the places the
// start-up and the database menu rely on, the start-path dialogs).
#include "common/resource.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/appdirs.h"
#include "tests/app/app_test_util.h"
#include "toolkit/resfile.h"

namespace {

// Exercises the resource code from both ends: small files are built in a temporary directory, by
// the record writers or as raw bytes, and then read back through the readers, lookups and loaders.
// The helpers below fill single records, and dialog_file and menu_file assemble them into whole
// files of headers, an end header, and the records the headers point to by file offset. The later
// parameterized tests run the same loaders over the program's built files. The names mfn, rfn and
// srcdir are globals shared by the tests, so a test that changes one affects those that run after
// it.
class ResFile : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to build
  // paths from an empty directory name.
  void SetUp() override { ASSERT_FALSE(dir.path().empty()); }
  // "wb+" empties an existing file and also lets the test read back what it wrote without
  // reopening. The caller checks for null and closes the file.
  FILE* create(const std::string& name) { return fopen(dir.file(name).c_str(), "wb+"); }
  TempDir dir;
};

// Gives the fields distinct values, with a negative x and a style whose top bit is set, so that
// swapped fields or lost signs show up. The memset also zeroes the text bytes behind each
// terminating zero.
tag_DlgHeader dlg(const char* name, int32_t controls) {
  tag_DlgHeader h;
  memset(&h, 0, sizeof h);
  strcpy(h.name, name);
  h.x = -5;
  h.y = 17;
  h.width = 320;
  h.height = 180;
  h.border = 1;
  h.style = (int32_t)0x90C80080;
  strcpy(h.title, "C\xA1m");
  strcpy(h.fontname, "Arial");
  h.fontsize = 14;
  // This is the file offset of the dialog's first control record, not a number of controls; -1
  // marks the header that ends the list.
  h.controls = controls;
  return h;
}

tag_Control ctl(short id, short type, const char* text) {
  tag_Control c;
  memset(&c, 0, sizeof c);
  strcpy(c.text, text);
  c.x = 5;
  c.y = -3;
  c.width = 80;
  c.height = 20;
  c.reserved = 7;
  c.id = id;
  c.type = type;
  c.style = -2;
  return c;
}

// sub is the number of direct children. They follow their parent in the flat table, each with its
// own children directly behind it.
tag_MenuStr item(const char* text, short command, short flags, short sub) {
  tag_MenuStr m;
  memset(&m, 0, sizeof m);
  strcpy(m.text, text);
  m.command = command;
  m.flags = flags;
  m.subcount = sub;
  return m;
}

TEST_F(ResFile, RecordsRoundTripFieldForField) {
  FILE* f = create("rt.bin");
  ASSERT_TRUE(f);
  tag_DlgHeader h = dlg("SELECTDATABASEDLG", 1234567);
  tag_Control c = ctl(200, RS_CT_LIST, "#pic.bmp");
  tag_MenuHeader mh;
  memset(&mh, 0, sizeof mh);
  strcpy(mh.name, "GBMENUJOGSZABI");
  mh.items = -1;
  // A hex escape takes in all hex digits that follow, so \x0A1 is the single byte 0xA1; it ends at
  // the "s", which is not a hex digit.
  tag_MenuStr m = item("&Nyomtat\x0A1s...\tCtrl+P", 1000, MF_CHECKED | MF_GRAYED1, 3);
  EXPECT_EQ(writeDlgHeader(f, &h), RS_DLGHEADER_SIZE);
  EXPECT_EQ(writeControl(f, &c), RS_CONTROL_SIZE);
  EXPECT_EQ(writeMenuHeader(f, &mh), RS_MENUHEADER_SIZE);
  EXPECT_EQ(writeMenuStr(f, &m), RS_MENUSTR_SIZE);
  // The position, 448, shows that the four writers put exactly their record sizes on disk, with no
  // structure padding.
  EXPECT_EQ(ftell(f), 240 + 118 + 24 + 66);
  // C requires a repositioning call between writing and reading on the same update stream; this
  // one also returns to the first record.
  rewind(f);

  tag_DlgHeader h2;
  tag_Control c2;
  tag_MenuHeader mh2;
  tag_MenuStr m2;
  // The 0x55 fill keeps a field the reader skips from passing by chance with a leftover or zero
  // value.
  memset(&h2, 0x55, sizeof h2);
  memset(&c2, 0x55, sizeof c2);
  ASSERT_EQ(readDlgHeader(f, &h2), RS_DLGHEADER_SIZE);
  ASSERT_EQ(readControl(f, &c2), RS_CONTROL_SIZE);
  ASSERT_EQ(readMenuHeader(f, &mh2), RS_MENUHEADER_SIZE);
  ASSERT_EQ(readMenuStr(f, &m2), RS_MENUSTR_SIZE);
  fclose(f);

  EXPECT_STREQ(h2.name, h.name);
  EXPECT_EQ(h2.x, -5);
  EXPECT_EQ(h2.y, 17);
  EXPECT_EQ(h2.width, 320);
  EXPECT_EQ(h2.height, 180);
  EXPECT_EQ(h2.border, 1);
  EXPECT_EQ(h2.style, (int32_t)0x90C80080);
  EXPECT_STREQ(h2.title, "C\xA1m");
  EXPECT_STREQ(h2.fontname, "Arial");
  EXPECT_EQ(h2.fontsize, 14);
  EXPECT_EQ(h2.controls, 1234567);
  EXPECT_STREQ(c2.text, "#pic.bmp");
  EXPECT_EQ(c2.x, 5);
  EXPECT_EQ(c2.y, -3);
  EXPECT_EQ(c2.width, 80);
  EXPECT_EQ(c2.height, 20);
  EXPECT_EQ(c2.reserved, 7);
  EXPECT_EQ(c2.id, 200);
  EXPECT_EQ(c2.type, RS_CT_LIST);
  EXPECT_EQ(c2.style, -2);
  EXPECT_STREQ(mh2.name, "GBMENUJOGSZABI");
  EXPECT_EQ(mh2.items, -1);
  // Compares whole structures, so the bytes behind the end of the text must survive too; item()
  // had zeroed them.
  EXPECT_EQ(memcmp(&m2, &m, sizeof m), 0);
}

TEST_F(ResFile, NumbersAreLittleEndianOnDisk) {
  FILE* f = create("le.bin");
  ASSERT_TRUE(f);
  tag_MenuHeader mh;
  memset(&mh, 0, sizeof mh);
  strcpy(mh.name, "HUNMENU");
  mh.items = 0x01020304;
  writeMenuHeader(f, &mh);
  fclose(f);
  std::string s = read_file(dir.file("le.bin"));
  ASSERT_EQ(s.size(), 24u);
  // The number starts at byte 20, behind the name field. The explicit length 4 builds the expected
  // string from exactly the four bytes, lowest first.
  EXPECT_EQ(s.substr(20), std::string("\x04\x03\x02\x01", 4));
}

TEST_F(ResFile, ShortReadFailsAndKeepsTheUnreadFields) {
  // A file ending inside each record, at a field boundary and inside a field.
  struct Case {
    size_t cut;
    bool nameRead, xRead;
  };
  // The name fills bytes 0 to 19, x bytes 20 and 21, y bytes 22 and 23. A cut at 10 splits the
  // name, which must then stay "OLD"; a cut at 20 gives the name but no x; a cut at 23 gives x and
  // half of y; 239 lacks one byte of the last field.
  const Case cases[] = {{0, false, false}, {10, false, false}, {20, true, false},
                        {23, true, true},  {239, true, true}};
  for (const Case& c : cases) {
    FILE* f = create("cut.bin");
    ASSERT_TRUE(f);
    tag_DlgHeader h = dlg("ABC", 99);
    writeDlgHeader(f, &h);
    fclose(f);
    std::string s = read_file(dir.file("cut.bin"));
    write_file(dir.file("cut.bin"), s.substr(0, c.cut));
    f = fopen(dir.file("cut.bin").c_str(), "rb");
    // The target starts with values that differ from the file's, so afterwards each checked field
    // tells whether it was read or left alone.
    tag_DlgHeader r = dlg("OLD", 5);
    r.x = 77;
    EXPECT_EQ(readDlgHeader(f, &r), -1) << c.cut;
    fclose(f);
    EXPECT_STREQ(r.name, c.nameRead ? "ABC" : "OLD") << c.cut;
    EXPECT_EQ(r.x, c.xRead ? -5 : 77) << c.cut;
    EXPECT_EQ(r.controls, 5) << "the last field is never reached, cut " << c.cut;
  }
  // Lambdas without captures convert to plain function pointers, which gives the three readers one
  // signature through void*.
  struct Small {
    int (*read)(FILE*, void*);
    size_t size;
  };
  const Small smalls[] = {
      {[](FILE* f, void* p) { return readControl(f, (tag_Control*)p); }, RS_CONTROL_SIZE},
      {[](FILE* f, void* p) { return readMenuHeader(f, (tag_MenuHeader*)p); }, RS_MENUHEADER_SIZE},
      {[](FILE* f, void* p) { return readMenuStr(f, (tag_MenuStr*)p); }, RS_MENUSTR_SIZE},
  };
  for (const Small& s : smalls) {
    // One byte less than a record leaves the last field incomplete, which must fail; the full size
    // is tried next, so the limit is tested from both sides.
    write_file(dir.file("s.bin"), std::string(s.size - 1, '\0'));
    FILE* f = fopen(dir.file("s.bin").c_str(), "rb");
    char buf[256];
    EXPECT_EQ(s.read(f, buf), -1) << s.size;
    fclose(f);
    write_file(dir.file("s.bin"), std::string(s.size, '\0'));
    f = fopen(dir.file("s.bin").c_str(), "rb");
    EXPECT_EQ(s.read(f, buf), (int)s.size);
    fclose(f);
  }
}

TEST_F(ResFile, TextFieldWithoutZeroIsEndedInsideTheField) {
  // The 60 bytes fill the text field completely. The reader must give up the last one for the
  // terminating zero, leaving 59 characters, and still find the command at byte 60.
  write_file(dir.file("nz.bin"), std::string(60, 'x') + std::string("\x01\x00\x00\x00\x00\x00", 6));
  FILE* f = fopen(dir.file("nz.bin").c_str(), "rb");
  tag_MenuStr m;
  ASSERT_EQ(readMenuStr(f, &m), RS_MENUSTR_SIZE);
  fclose(f);
  EXPECT_EQ(strlen(m.text), 59u);
  EXPECT_EQ(m.command, 1);
}

TEST(HelpNames, LanguageLetterReplacesTheFifthCharacterFromTheEnd) {
  struct Case {
    const char* name;
    const char* en;
    const char* de;
  };
  // In "def.hlp" the fifth character from the end is the "f", giving "dea.hlp" and "den.hlp".
  // "x.hlp" has exactly five characters, so its first is replaced; "a.hl" has four and none to
  // replace.
  const Case cases[] = {{"def.hlp", "dea.hlp", "den.hlp"},
                        {"kodrix.hlp", "kodria.hlp", "kodrin.hlp"},
                        {"x.hlp", "a.hlp", "n.hlp"},
                        {"a.hl", "a.hl", "a.hl"},  // too short: unchanged
                        {"", "", ""}};
  for (const Case& c : cases) {
    // SetHelpFile is given a modifiable copy; the + 1 takes the terminating zero along.
    std::vector<char> name(c.name, c.name + strlen(c.name) + 1);
    SetHelpFile(name.data());
    EXPECT_STREQ(helpfilehu, c.name);
    EXPECT_STREQ(helpfileen, c.en);
    EXPECT_STREQ(helpfilede, c.de);
  }
}

TEST(ResourceNames, DialogAndMenuFilesLieInTheSourceDirectory) {
  // Expects the initial values of the globals, so it depends on earlier tests having left rfn and
  // mfn as they were.
  EXPECT_STREQ(rfn, "def.rs");
  EXPECT_STREQ(mfn, "def.mnu");
  char name[] = "x.mnu";
  // With an empty srcdir the built-in /tavorin/source/ is put in front of the name; a filled
  // srcdir must bring its own closing slash, as the next case does.
  srcdir[0] = 0;
  SetMNUFile(name);
  EXPECT_STREQ(mfn, "/tavorin/source/x.mnu");
  strcpy(srcdir, "/opt/xt/source/");
  SetMNUFile(name);
  EXPECT_STREQ(mfn, "/opt/xt/source/x.mnu");
  char rs[] = "y.rs";
  SetRSFile(rs);
  EXPECT_STREQ(rfn, "/opt/xt/source/y.rs");
  // Clears the global again so that the directory set here does not reach later tests.
  srcdir[0] = 0;
}

// A dialog file: two dialogs, the first with two controls and an end
// record of the given type.
std::string dialog_file(TempDir& dir, short endType, bool firstIsEnd) {
  std::string path = dir.file("d.rs");
  FILE* f = fopen(path.c_str(), "wb");
  // Three headers of 240 bytes come first, so the first control list starts at byte 720. Its three
  // records of 118 bytes put the second dialog's list at 1074.
  long ctl0 = 3 * RS_DLGHEADER_SIZE;
  // With firstIsEnd the first header carries the end mark although real headers follow, which lets
  // a test show that a search stops there.
  tag_DlgHeader a = dlg("FIRST", firstIsEnd ? -1 : (int32_t)ctl0);
  tag_DlgHeader b = dlg("SECOND", (int32_t)(ctl0 + 3 * RS_CONTROL_SIZE));
  tag_DlgHeader e = dlg("", -1);
  writeDlgHeader(f, &a);
  writeDlgHeader(f, &b);
  writeDlgHeader(f, &e);
  tag_Control c1 = ctl(1, RS_CT_DEFBUTTON, "OK");
  tag_Control c2 = ctl(2, RS_CT_GROUP, "Group");
  tag_Control end = ctl(0, endType, "");
  writeControl(f, &c1);
  writeControl(f, &c2);
  writeControl(f, &end);
  // The second dialog's only control has no end record behind it; its list stops where the file
  // does.
  tag_Control c3 = ctl(3, RS_CT_STATIC, "x");
  writeControl(f, &c3);
  fclose(f);
  return path;
}

// Callback for ForEachTemplateControl. The context must point to a std::vector<int>, since the
// cast checks nothing; ids are appended in the order visited.
void collect(const tag_Control* c, void* ctx) {
  ((std::vector<int>*)ctx)->push_back(c->id);
}

TEST_F(ResFile, DialogLookupIsExactAndStopsAtTheEndHeader) {
  // FindDialog is called with modifiable, zero-terminated buffers, hence the copies of the path
  // and of the names.
  std::vector<char> path;
  std::string p = dialog_file(dir, -1, false);
  path.assign(p.begin(), p.end());
  path.push_back(0);
  tag_DlgHeader h;
  char second[] = "SECOND", lower[] = "second", none[] = "", missing[] = "THIRD";
  EXPECT_EQ(FindDialog(second, &h, path.data()), 1);
  EXPECT_STREQ(h.name, "SECOND");
  EXPECT_EQ(FindDialog(lower, &h, path.data()), 0);
  EXPECT_EQ(FindDialog(none, &h, path.data()), 0) << "the end header names no dialog";
  EXPECT_EQ(FindDialog(missing, &h, path.data()), 0);
  char nofile[] = "/nonexistent/d.rs";
  EXPECT_EQ(FindDialog(second, &h, nofile), 0);

  // This rewrites the same d.rs, so the buffer in path still names it. "SECOND" is in the file but
  // lies behind the end mark and must not be found.
  std::string q = dialog_file(dir, -1, true);
  EXPECT_EQ(FindDialog(second, &h, path.data()), 0) << "first header already the end";
  (void)q;
}

TEST_F(ResFile, ControlsEndAtATypeOutsideTheTable) {
  // The values cover a type above the known ones, a negative one and the largest short, so a check
  // of one bound alone would not pass.
  for (short endType : {(short)11, (short)-1, (short)0x7FFF}) {
    std::string p = dialog_file(dir, endType, false);
    std::vector<char> path(p.begin(), p.end());
    path.push_back(0);
    std::vector<int> ids;
    // The end record is neither counted nor handed to the callback: three records are stored, two
    // are reported.
    EXPECT_EQ(ForEachTemplateControl(path.data(), 3 * RS_DLGHEADER_SIZE, collect, &ids), 2);
    EXPECT_EQ(ids, (std::vector<int>{1, 2})) << endType;
    ids.clear();
    // The second dialog's list runs into the end of the file: a short read ends it.
    EXPECT_EQ(ForEachTemplateControl(path.data(), 3 * RS_DLGHEADER_SIZE + 3 * RS_CONTROL_SIZE,
                                     collect, &ids),
              1);
    // A start offset outside the file gives -1, not a count of 0, so callers can tell an
    // unreadable list from a finished one.
    EXPECT_EQ(ForEachTemplateControl(path.data(), 1 << 30, collect, &ids), -1);
    EXPECT_EQ(ForEachTemplateControl(path.data(), -5, collect, &ids), -1);
  }
}

// The dialog-file check, on bytes laid out here as the format gives them:
// 240-byte headers {name[20], x, y, width, height, border, style(4),
// title[100], font[100], size, controls(4)} and 118-byte controls
// {text[100], x, y, width, height, reserved, id, type, style(4)}.
std::string le(long v, int n) {
  std::string s;
  // The cast to unsigned makes shifting a negative value well defined: -1 in four bytes becomes FF
  // FF FF FF, and 720 (0x2D0) becomes D0 02 00 00.
  for (int i = 0; i < n; i++) s.push_back((char)((unsigned long)v >> (8 * i) & 0xFF));
  return s;
}
// Pads with zeros to the field width. A text as long as the field gets no terminating zero.
std::string field(const std::string& text, size_t n) {
  std::string s = text;
  s.resize(n, '\0');
  return s;
}
// The pieces add up to 240 bytes. They are laid out without writeDlgHeader, so a mistake shared by
// writer and reader cannot hide itself.
std::string header_bytes(const std::string& name, long controls) {
  return field(name, 20) + le(10, 2) + le(10, 2) + le(200, 2) + le(100, 2) + le(1, 2) + le(0, 4) +
         field("Title", 100) + field("Arial", 100) + le(14, 2) + le(controls, 4);
}
std::string control_bytes(const std::string& text, short type) {
  return field(text, 100) + le(5, 2) + le(5, 2) + le(50, 2) + le(12, 2) + le(0, 2) + le(1, 2) +
         le(type, 2) + le(0, 4);
}

TEST_F(ResFile, DialogFileCheckDemandsWhatTheFormatGives) {
  // Two dialogs; the first's controls end with a type-11 record, the
  // second's run to the end of the file.
  const long first = 3 * 240, second = first + 2 * 118;
  const std::string sound = header_bytes("A", first) + header_bytes("B", second) + header_bytes("", -1) +
                            control_bytes("OK", 4) + control_bytes("", 11) + control_bytes("x", 0);
  struct Case {
    const char* name;
    std::string bytes;
    const char* said;   // part of the report; null: sound
  };
  const std::string noname(20, 'N');
  // A list may run to the end of the file only on a record boundary and with at least one record:
  // cutting 50 bytes leaves 68 of B's 118, and cutting at 956 leaves none. A header whose name
  // lacks its zero is reported by its number, not by its name.
  const Case cases[] = {
      {"sound", sound, nullptr},
      {"only the end header", header_bytes("", -1), nullptr},
      {"no end header", header_bytes("A", 240), "listája csonka"},
      {"cut inside a control", sound.substr(0, sound.size() - 50), "a(z) B párbeszédablak vezérlőinek"},
      {"controls past the end", sound.substr(0, second), "a(z) B párbeszédablak vezérlőinek"},
      {"name without its zero", header_bytes("", 0).replace(0, 20, noname) + sound.substr(240),
       "1. párbeszédablak leírása hibás"},
      {"control text without its zero", sound.substr(0, first) + std::string(100, 'T') + sound.substr(first + 100),
       "a(z) A párbeszédablak egyik vezérlője hibás"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir.file("check.rs");
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(c.bytes.data(), 1, c.bytes.size(), f);
    fclose(f);
    const char* what = DialogFileDamage(path.c_str());
    if (!c.said) {
      EXPECT_EQ(what, nullptr) << what;
    } else {
      ASSERT_NE(what, nullptr);
      EXPECT_NE(std::string(what).find(c.said), std::string::npos) << what;
    }
  }
  // Null means that there is no damage to report, which includes a file that does not exist; it
  // does not prove that the file can be read.
  EXPECT_EQ(DialogFileDamage(dir.file("missing.rs").c_str()), nullptr);
}

// Writes a menu file of one menu "M" whose items are given.
std::string menu_file(TempDir& dir, const std::vector<tag_MenuStr>& items, int32_t offset = 48) {
  std::string path = dir.file("m.mnu");
  FILE* f = fopen(path.c_str(), "wb");
  tag_MenuHeader h;
  memset(&h, 0, sizeof h);
  strcpy(h.name, "M");
  // The default of 48 is the position right behind the two 24-byte headers, where the items are
  // written. Tests pass other values to point outside the file.
  h.items = offset;
  writeMenuHeader(f, &h);
  // The end header is recognisable by its empty name and the offset -1.
  h.name[0] = 0;
  h.items = -1;
  writeMenuHeader(f, &h);
  for (const tag_MenuStr& m : items)
    writeMenuStr(f, &m);
  fclose(f);
  return path;
}

TEST_F(ResFile, MenuTablesAreLoadedWithTheirEndItem) {
  tag_MenuStr end = item("", -1, MF_END, 0);
  struct Case {
    const char* what;
    std::vector<tag_MenuStr> items;
    int32_t offset;
    // The count includes the end item, so the flat menu of three items gives 4 and the end item
    // sits at index 3.
    int count;  // -1: refused
  };
  // In the nested case "c" has the two children "d" and "f", and "e" belongs to "d". In the
  // refused cascade "c" claims three children but only "d" comes before the end item, so the
  // loader must reject the whole table.
  const Case cases[] = {
      {"only the end item", {end}, 48, 1},
      {"flat", {item("a", 1, 0, 0), item("", -1, MF_SEPARATOR, 0), item("b", 2, 0, 0), end}, 48, 4},
      {"nested",
       {item("c", -1, 0, 2), item("d", -1, 0, 1), item("e", 5, 0, 0), item("f", 6, 0, 0), end},
       48, 5},
      {"items after the end are not read", {item("a", 1, 0, 0), end, item("z", 9, 0, 0)}, 48, 2},
      {"no end item", {item("a", 1, 0, 0), item("b", 2, 0, 0)}, 48, -1},
      {"cascade reaching past the end", {item("c", -1, 0, 3), item("d", 4, 0, 0), end}, 48, -1},
      {"offset outside the file", {end}, 100000, -1},
      {"negative offset", {end}, -7, -1},
  };
  for (const Case& c : cases) {
    std::string p = menu_file(dir, c.items, c.offset);
    tag_MenuStr* t = LoadMenuFromFile(p.c_str(), "M");
    if (c.count < 0) {
      EXPECT_EQ(t, nullptr) << c.what;
      // Normally receives null here; should the expectation fail, the table that was wrongly
      // loaded is still released.
      DestroyOwnMenu(t);
      continue;
    }
    ASSERT_NE(t, nullptr) << c.what;
    EXPECT_EQ(t[c.count - 1].flags, MF_END) << c.what;
    // Compares whole records, so flags, child counts and text padding must arrive unchanged, not
    // just the commands.
    for (int i = 0; i < c.count - 1; i++)
      EXPECT_EQ(memcmp(&t[i], &c.items[i], sizeof t[i]), 0) << c.what << " item " << i;
    DestroyOwnMenu(t);
  }
  std::string p = menu_file(dir, {end});
  EXPECT_EQ(LoadMenuFromFile(p.c_str(), "m"), nullptr) << "names match exactly";
  EXPECT_EQ(LoadMenuFromFile(p.c_str(), ""), nullptr) << "the end header names no menu";
  EXPECT_EQ(LoadMenuFromFile(dir.file("none.mnu").c_str(), "M"), nullptr);
  DestroyOwnMenu(nullptr);
}

// A menu file rewritten under the same name and size is read again: a lookup
// never walks bytes the file no longer holds.
TEST_F(ResFile, ARewrittenMenuFileIsReadAgain) {
  tag_MenuStr end = item("", -1, MF_END, 0);
  // Each round writes 48 + 2 * 66 = 180 bytes under the same name, and only the command differs. A
  // loader that recognised the file by name and size would return the first round's 1 again.
  for (int command : {1, 2, 3}) {
    std::string p = menu_file(dir, {item("a", command, 0, 0), end});
    tag_MenuStr* t = LoadMenuFromFile(p.c_str(), "M");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t[0].command, command);
    DestroyOwnMenu(t);
  }
}

TEST_F(ResFile, LoadOwnMenuReadsTheMenuFile) {
  std::string p = menu_file(dir, {item("a", 1, 0, 0), item("", -1, MF_END, 0)});
  // LoadOwnMenuFromFile takes only the menu's name; the file comes from the global mfn, which has
  // to be set first.
  strcpy(mfn, p.c_str());
  char name[] = "M";
  tag_MenuStr* t = LoadOwnMenuFromFile(name);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t[0].command, 1);
  DestroyOwnMenu(t);
  // Puts the initial name back. In the default order the ResFile tests run before ResourceNames,
  // which expects to find "def.mnu" here.
  strcpy(mfn, "def.mnu");
}

// ---- The program's compiled resources ----

std::string program_file(const char* name) {
  return std::string(XT_BINARY_DIR) + "/program/" + name;
}

// The parameter is a language prefix that the tests join to a menu kind: "HUN" and "MENU" make
// "HUNMENU".
class ProgramMenus : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramMenus, LoadsWithUniqueCommandsWithinTheFrameLimit) {
  std::string file = program_file("source/def.mnu");
  ASSERT_TRUE(file_exists(file)) << "built by the xtresources target";
  for (const char* kind : {"MENU", "MENUX", "MENUCIMMUT", "MENUJOGSZAB", "MENUJOGSZABI"}) {
    std::string name = std::string(GetParam()) + kind;
    tag_MenuStr* t = LoadMenuFromFile(file.c_str(), name.c_str());
    ASSERT_NE(t, nullptr) << name;
    std::set<int> ids;
    int regs = 0;
    // Walks the flat table, so items at all depths share one set of commands: an id used in two
    // different pull-downs counts as a duplicate.
    for (int i = 0; t[i].flags != MF_END; i++) {
      // Cascades, separators and items with command -1 are left out of both the uniqueness check
      // and the count against the limit.
      if (t[i].subcount > 0 || (t[i].flags & MF_SEPARATOR) || t[i].command == -1)
        continue;
      EXPECT_TRUE(ids.insert(t[i].command).second) << name << " id " << t[i].command;
      regs++;
    }
    EXPECT_LE(regs, 180) << name;
    DestroyOwnMenu(t);
  }
}

// The main menus of both editions (the DVD edition's end in "X").
TEST_P(ProgramMenus, MainMenuHasThePlacesTheProgramReliesOn) {
  for (const char* kind : {"MENU", "MENUX"}) {
    std::string name = std::string(GetParam()) + kind;
    SCOPED_TRACE(name);
    tag_MenuStr* t = LoadMenuFromFile(program_file("source/def.mnu").c_str(), name.c_str());
    ASSERT_NE(t, nullptr);
    // menu_children returns indices into the flat table, not items: -1 asks for the menu bar, an
    // index for the children of that item.
    std::vector<int> top = menu_children(t, -1);
    // The lowest size that makes top[7] valid. The size checks here are fatal because the lines
    // after them index by fixed position, so inserting or removing a menu entry can break what
    // follows.
    ASSERT_GE(top.size(), 8u);
    // Reopen-title-index cascade with its placeholder, and the jump cascades.
    std::vector<int> m3 = menu_children(t, top[3]);
    ASSERT_GE(m3.size(), 19u);
    EXPECT_GT(t[m3[17]].subcount, 0);
    EXPECT_TRUE(menu_holds(t, m3[17], 1500));
    EXPECT_GT(t[m3[18]].subcount, 0);
    std::vector<int> m6 = menu_children(t, top[6]);
    ASSERT_GE(m6.size(), 1u);
    EXPECT_GT(t[m6[0]].subcount, 0);
    // The favourites cascade the favourites' items are added to.
    ASSERT_GE(m6.size(), 2u);
    EXPECT_GT(t[m6[1]].subcount, 0);
    EXPECT_TRUE(menu_holds(t, m6[1], 1200));
    // Export items that HTML and XML export are inserted before.
    EXPECT_TRUE(menu_holds(t, top[4], 1001));
    EXPECT_TRUE(menu_holds(t, top[4], 10031));
    // Items the DVD edition removes.
    for (int id : {1077, 1076, 1047})
      EXPECT_TRUE(menu_holds(t, top[6], id)) << id;
    EXPECT_TRUE(menu_holds(t, top[7], 1111));
    DestroyOwnMenu(t);
  }
}

// The mnemonic of an item as the frame takes it: the letter after the first
// "&" when it lies between "A" and "z", upper-cased; 0 without one.
char mnemonic_of(const tag_MenuStr& m) {
  // The search is bounded by the field size and does not depend on a terminating zero; an "&" in
  // the very last byte has no letter behind it and gives 0.
  const char* amp = static_cast<const char*>(memchr(m.text, '&', sizeof m.text));
  if (!amp || amp + 1 >= m.text + sizeof m.text) return 0;
  char c = amp[1];
  // Bytes of accented letters, such as 0xA1, fall outside the range whether char is signed or not,
  // so they give 0. The range also lets through the few signs between "Z" and "a", which toupper
  // leaves as they are.
  return c >= 'A' && c <= 'z' ? static_cast<char>(toupper(static_cast<unsigned char>(c))) : 0;
}

// Items of one menu (the menu bar, a pull-down or a popup) with the same
// mnemonic: one key could never reach the later ones.
void expect_unique_mnemonics(const tag_MenuStr* t, int parent, const std::string& where) {
  std::vector<int> items = menu_children(t, parent);
  // A fresh map for each menu: the same letter may appear in a pull-down and in its parent, since
  // only items shown together compete for a key.
  std::map<char, std::string> seen;
  for (int i : items) {
    char c = mnemonic_of(t[i]);
    std::string text(t[i].text, strnlen(t[i].text, sizeof t[i].text));
    // emplace keeps the first holder of a letter and reports a second one as not inserted, so the
    // message can name both items.
    if (c && !seen.emplace(c, text).second)
      ADD_FAILURE() << where << ": '" << c << "' of \"" << text << "\" also marks \"" << seen[c]
                    << "\"";
    // Descends into each cascade and extends the path shown in failures, for example "HUNMENU > "
    // and the item's text.
    if (t[i].subcount > 0) expect_unique_mnemonics(t, i, where + " > " + text);
  }
}

TEST_P(ProgramMenus, EveryMenusMnemonicsAreUnique) {
  std::string file = program_file("source/def.mnu");
  for (const char* kind : {"MENU", "MENUX", "MENUCIMMUT", "MENUJOGSZAB", "MENUJOGSZABI"}) {
    std::string name = std::string(GetParam()) + kind;
    tag_MenuStr* t = LoadMenuFromFile(file.c_str(), name.c_str());
    ASSERT_NE(t, nullptr) << name;
    expect_unique_mnemonics(t, -1, name);
    DestroyOwnMenu(t);
  }
}

// Runs each of the three parameterized tests once for each language, nine runs in all.
INSTANTIATE_TEST_SUITE_P(Languages, ProgramMenus, ::testing::Values("HUN", "GB", "DE"));

TEST(ProgramDialogs, StartPathTemplatesHoldTheControlsTheirProceduresUse) {
  std::string file = program_file("source/def.rs");
  ASSERT_TRUE(file_exists(file));
  std::vector<char> path(file.begin(), file.end());
  path.push_back(0);
  struct Case {
    const char* name;
    std::vector<int> ids;
  };
  // The ids stand in the order of the records in the template, and the comparison is exact: an
  // added, missing or moved control fails the test.
  const Case cases[] = {{"SELECTDATABASEDLG", {200, 1, 2, 8}},
                        {"TIPDLG", {220, 240, 1, 101, 2, 8}},
                        {"EUTIPDLG", {220, 240, 1, 101, 2, 8}}};
  for (const Case& c : cases) {
    tag_DlgHeader h;
    std::vector<char> name(c.name, c.name + strlen(c.name) + 1);
    ASSERT_EQ(FindDialog(name.data(), &h, path.data()), 1) << c.name;
    std::vector<int> ids;
    // The offset found by FindDialog leads to the control list. The returned count is not needed,
    // as the collected ids are compared as a whole.
    ForEachTemplateControl(path.data(), h.controls, collect, &ids);
    EXPECT_EQ(ids, c.ids) << c.name;
  }
}

} // namespace

#include "engine/platform/xl_io.h"

namespace {

TEST_F(ResFile, ReadersTakeTheEngineFileToo) {
  std::string p = menu_file(dir, {item("a", 1013, 0, 0), item("", -1, MF_END, 0)});
  IO_FILE* f = io_fopen(p.c_str(), "rb", 0);
  ASSERT_NE(f, nullptr);
  tag_MenuHeader h;
  tag_MenuStr m;
  EXPECT_EQ(readMenuHeader(f, &h), RS_MENUHEADER_SIZE);
  EXPECT_STREQ(h.name, "M");
  EXPECT_EQ(h.items, 48);
  // The first header was read up to byte 24; this skips the end header to the first item. Moving
  // the underlying stream directly must be enough for the next read to start there.
  fseek(f->stream, 48, SEEK_SET);
  EXPECT_EQ(readMenuStr(f, &m), RS_MENUSTR_SIZE);
  EXPECT_EQ(m.command, 1013);
  io_fclose(f);
  // The variable gives the null pointer a type, which selects the reader for the engine's file; a
  // bare nullptr would not say which kind of file is meant.
  IO_FILE* none = nullptr;
  EXPECT_EQ(readMenuStr(none, &m), -1);
}

} // namespace
