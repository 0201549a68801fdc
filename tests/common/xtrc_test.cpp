// Resource compiler: the registry it writes reads back field for field, the
// menus and dialogs it writes load through the program's readers, and every
// limit the frame enforces fatally is refused at compile time without
// leaving an output file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/cmdids.h"
#include "common/ctlids.h"
#include "common/funcreg.h"
#include "common/resource.h"
#include "tests/app/app_test_util.h"

namespace {

// Runs the resource compiler through run_xtrc on small sources written to a temporary directory,
// and judges each run by its exit status, its error text and what it left on disk. Most accepted
// output is not compared as bytes but loaded with funcreg_read, LoadMenuFromFile, FindDialog and
// ForEachTemplateControl, so compiler and readers have to agree on the format. Sources are UTF-8,
// while the expected strings are spelled in the target's bytes: ANSI for the registry, CWI-2 for
// menus, dialogs and line files. The last test compiles nothing and reads the registry found in
// the build tree.
class Xtrc : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps gtest from running the test body, so no test writes its files
  // under an empty directory name.
  void SetUp() override { ASSERT_FALSE(dir.path().empty()); }
  // Returns the compiler's exit status, which the tests expect to be 0 for accepted and 1 for
  // refused input. Pass err wherever a failure has to be explained, since the status alone does
  // not say which rule was broken.
  int run(const std::vector<std::string>& args, std::string* err = nullptr) {
    return run_xtrc(args, err, dir.file("stderr.txt"));
  }
  // gtest builds a new fixture for each test, so names such as m.txt and x.rg cannot clash between
  // tests. Runs inside one test do share the directory.
  TempDir dir;
};

// Most fields get a value of their own, so two fields swapped or shifted in the record show up as
// mismatches.
TEST_F(Xtrc, RegistryRoundTripsFieldForField) {
  write_file(dir.file("reg.txt"),
             "# comment\n"
             "progtype 100\nmaxgeneration 166\ndvd 1\nlogswitch 1\n"
             "title \"Tavorin Kódrix ő\"\nversion \"2.5\"\n"
             "dbaselistfile \"database.ini\"\ndlgfile \"a.rs\"\nmenufile \"a.mnu\"\n"
             "helpfile \"a.hlp\"\nlogofile \"logo.bmp\"\nkerhivfile \"k.txt\"\n"
             "tipsfile \"tips\"\nhelpfile1091 \"h1.chm\"\nhelpfile1099 \"h2.chm\"\n"
             "opendno 16\nportalstem \"portal\"\n"
             "startmsgflags 0x113\nstartmsgdefault 1\nstartmsgkeys \"ABCD\" \"XY\"\n"
             "startmsg \"Üdv\"\norderdoc \"order.rtf\"\norderurl \"http://x/\"\n"
             "toolbar \"a.bmp\" \"Nyomtatás\" 1000\ntoolbar spacer\n"
             "toolbar \"b.bmp\" \"B\" 1013\n"
             "toolbarold \"c.bmp\" \"C\" 1056\n"
             "accel 0x000F 1013\naccel 0x3D00 1057\n"
             "color 0 1 2 3\ncolor 19 255 0 128\n"
             "icon 3 \"modify.bmp\"\n"
             "notice 16 \"A.KTX\" \"Figyelem\"\nnotice 18 \"B.KTX\" \"Szöveg\"\n");
  std::string err;
  ASSERT_EQ(run({"registry", dir.file("reg.txt"), dir.file("x.rg")}, &err), 0) << err;
  // The length is checked on the raw file too, as bytes left over after the record need not show
  // in the reader's return value.
  EXPECT_EQ(read_file(dir.file("x.rg")).size(), (size_t)FUNCREG_SIZE);
  // Static storage keeps the record off the stack and starts it zeroed. The read is asserted
  // because no field means anything if it failed.
  static FuncRegStruct r;
  ASSERT_EQ(funcreg_read(dir.file("x.rg").c_str(), &r), FUNCREG_SIZE);
  EXPECT_EQ((long)r.progtype, 100);
  EXPECT_EQ((long)r.maxgeneration, 166);
  EXPECT_EQ((long)r.dvd, 1);
  EXPECT_EQ((long)r.logswitch, 1);
  // The literal is split because a hex escape swallows every hex digit after it: unsplit, the d of
  // "drix" would become part of \xF3. The startmsg check below is split for the same reason.
  EXPECT_STREQ(r.title, "Tavorin K\xF3" "drix \xF4");  // ANSI: ő as ô
  EXPECT_STREQ(r.version, "2.5");
  EXPECT_STREQ(r.dbaselistfile, "database.ini");
  EXPECT_STREQ(r.dlgfile, "a.rs");
  EXPECT_STREQ(r.menufile, "a.mnu");
  EXPECT_STREQ(r.helpfile, "a.hlp");
  EXPECT_STREQ(r.logofile, "logo.bmp");
  EXPECT_STREQ(r.kerhivfile, "k.txt");
  EXPECT_STREQ(r.tipsfile, "tips");
  EXPECT_STREQ(r.helpfile1091, "h1.chm");
  EXPECT_STREQ(r.helpfile1099, "h2.chm");
  EXPECT_EQ((long)r.opendno, 16);
  EXPECT_STREQ(r.portalstem, "portal");
  EXPECT_EQ((long)r.startmsgflags, 0x113);
  EXPECT_EQ((long)r.startmsgdefault, 1);
  EXPECT_STREQ(r.startmsgkey1, "ABCD");
  EXPECT_STREQ(r.startmsgkey2, "XY");
  EXPECT_STREQ(r.startmsg, "\xDC" "dv");
  EXPECT_STREQ(r.orderdoc, "order.rtf");
  EXPECT_STREQ(r.orderurl, "http://x/");
  // This is the index of the last entry, not a count: two buttons and a spacer give 2. Kind tells
  // the entries apart: 0 is a button, -2 the spacer, and -1 marks the slot after the last entry.
  EXPECT_EQ((long)r.toolbarlast, 2);
  EXPECT_STREQ(r.toolbar[0].picture, "a.bmp");
  EXPECT_STREQ(r.toolbar[0].tip, "Nyomtat\xE1s");
  EXPECT_EQ((long)r.toolbar[0].command, 1000);
  EXPECT_EQ((long)r.toolbar[0].kind, 0);
  EXPECT_EQ((long)r.toolbar[1].kind, -2);
  EXPECT_EQ((long)r.toolbar[2].command, 1013);
  EXPECT_EQ((long)r.toolbar[3].kind, -1);
  // The old toolbar is a table of its own with the same rules, so its single entry gives a last
  // index of 0 and an end mark in slot 1.
  EXPECT_EQ((long)r.toolbaroldlast, 0);
  EXPECT_STREQ(r.toolbarold[0].tip, "C");
  EXPECT_EQ((long)r.toolbarold[1].kind, -1);
  EXPECT_EQ((long)r.acctable[0].key, 0x000F);
  EXPECT_EQ((long)r.acctable[0].command, 1013);
  EXPECT_EQ((long)r.acctable[1].key, 0x3D00);
  // The table carries no count; the slot after the last accelerator has -1 in both key and
  // command.
  EXPECT_EQ((long)r.acctable[2].key, -1);
  EXPECT_EQ((long)r.acctable[2].command, -1);
  // The first component lands in the lowest byte: "1 2 3" becomes 0x030201, and "255 0 128"
  // becomes 0x8000FF.
  EXPECT_EQ((long)r.colors[0], 0x030201);
  EXPECT_EQ((long)r.colors[19], 0x8000FF);
  EXPECT_STREQ(r.icons[3], "modify.bmp");
  // Only icon 3 is named in the source, so its neighbour has to stay an empty string.
  EXPECT_EQ((long)r.icons[2][0], 0);
  EXPECT_EQ((long)r.lastnotice, 1);
  EXPECT_EQ((long)r.notices[1].dno, 18);
  EXPECT_STREQ(r.notices[1].filename, "B.KTX");
  EXPECT_STREQ(r.notices[1].text, "Sz\xF6veg");
}

// A one-line source shows the defaults of empty tables: the last index is -1 and the end mark
// already stands in slot 0, so a loop over the table stops at once.
TEST_F(Xtrc, UnnamedRegistryFieldsKeepTheirDefaults) {
  write_file(dir.file("reg.txt"), "progtype 100\n");
  ASSERT_EQ(run({"registry", dir.file("reg.txt"), dir.file("x.rg")}), 0);
  static FuncRegStruct r;
  funcreg_read(dir.file("x.rg").c_str(), &r);
  EXPECT_EQ((long)r.opendno, -1);
  EXPECT_EQ((long)r.lastnotice, -1);
  EXPECT_EQ((long)r.toolbarlast, -1);
  EXPECT_EQ((long)r.toolbar[0].kind, -1);
  EXPECT_EQ((long)r.acctable[0].command, -1);
}

TEST_F(Xtrc, MenusAndDialogsLoadThroughTheReaders) {
  // The doubled backslash puts a literal backslash and t into the source file. The compiler has to
  // turn that pair into a tab, which the check of the loaded item's text confirms.
  write_file(dir.file("m.txt"),
             "menu TOP\n"
             "  \"&Fájl\" {\n"
             "    \"&Megnyitás\\tCtrl+O\" 1013\n"
             "    separator\n"
             "    \"Sub\" { \"Inner\" 1029 checked grayed }\n"
             "  }\n"
             "  \"Leaf\" 1009\n"
             "end\n"
             "menu EMPTY\nend\n");
  write_file(dir.file("d.txt"),
             "dialog D1\n rect 1 2 3 4\n border 1\n style 0x90C80080\n title \"Cím\"\n"
             " font \"Arial\" 14\n"
             " control list 200 \"\" 5 5 100 50 style 0x11\n"
             " control defbutton 1 \"Rendben\" 5 60 40 15\n"
             "end\n");
  std::string err;
  ASSERT_EQ(run({"menus", dir.file("m.mnu"), dir.file("m.txt")}, &err), 0) << err;
  ASSERT_EQ(run({"dialogs", dir.file("d.rs"), dir.file("d.txt")}, &err), 0) << err;

  tag_MenuStr* t = LoadMenuFromFile(dir.file("m.mnu").c_str(), "TOP");
  ASSERT_NE(t, nullptr);
  // The loaded menu is a flat array with each cascade directly before its items. Subcount covers
  // direct children only: "Fájl" has 3 (Megnyitás, the separator and Sub), while Inner counts for
  // Sub alone. Cascades have command -1, and MF_END closes the array after six entries.
  EXPECT_STREQ(t[0].text, "&F\xA0jl");
  EXPECT_EQ(t[0].subcount, 3);
  EXPECT_EQ(t[0].command, -1);
  EXPECT_STREQ(t[1].text, "&Megnyit\xA0s\tCtrl+O");
  EXPECT_EQ(t[1].command, 1013);
  EXPECT_EQ(t[2].flags, MF_SEPARATOR);
  EXPECT_EQ(t[3].subcount, 1);
  EXPECT_EQ(t[4].command, 1029);
  EXPECT_EQ(t[4].flags, MF_CHECKED | MF_GRAYED1);
  EXPECT_EQ(t[5].command, 1009);
  EXPECT_EQ(t[6].flags, MF_END);
  DestroyOwnMenu(t);
  // An empty menu loads as an array holding just the end mark, not as null. The first menu is
  // destroyed before t is reused, since the pointer would be lost.
  t = LoadMenuFromFile(dir.file("m.mnu").c_str(), "EMPTY");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t[0].flags, MF_END);
  DestroyOwnMenu(t);

  std::string rs = dir.file("d.rs");
  // FindDialog is given a writable, terminated buffer. The iterator range leaves out the string's
  // terminator, so it is added by hand.
  std::vector<char> path(rs.begin(), rs.end());
  path.push_back(0);
  tag_DlgHeader h;
  char name[] = "D1";
  ASSERT_EQ(FindDialog(name, &h, path.data()), 1);
  EXPECT_EQ(h.x, 1);
  EXPECT_EQ(h.height, 4);
  // The literal has its top bit set and is therefore unsigned; the cast turns it into the signed
  // 32-bit value to compare with.
  EXPECT_EQ(h.style, (int32_t)0x90C80080);
  EXPECT_STREQ(h.title, "C\xA1m");
  EXPECT_EQ(h.fontsize, 14);
  int styles[2] = {0, 0};
  // The walk starts at h.controls, so FindDialog must have filled the header first. The callback
  // captures nothing and reports through ctx: slot 0 takes the style of control 200, slot 1 the
  // type of control 1.
  int n = ForEachTemplateControl(
      path.data(), h.controls,
      [](const tag_Control* c, void* ctx) {
        if (c->id == 200)
          ((int*)ctx)[0] = c->style;
        if (c->id == 1)
          ((int*)ctx)[1] = c->type;
      },
      styles);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(styles[0], 0x11);
  EXPECT_EQ(styles[1], RS_CT_DEFBUTTON);
}

// A menu written as another's changes: renamed items keep their place and
// flags, a removed item leaves its cascade one sub-item shorter, and the
// base menu stays as it was.
TEST_F(Xtrc, AMenuLikeAnotherTakesItsItemsWithTheChanges) {
  // Changes address items by command id at any depth, so 1029 and 1025 are reached inside "Sub"
  // without naming the cascade.
  write_file(dir.file("m.txt"),
             "menu BASE\n"
             "  \"&Fájl\" {\n"
             "    \"&Megnyitás\" 1013\n"
             "    \"Sub\" { \"Inner\" 1029 checked \"Other\" 1025 }\n"
             "    \"Kilépés\" 1009\n"
             "  }\n"
             "  \"Leaf\" 1000\n"
             "end\n"
             "menu EDITION like BASE\n"
             "  1029 \"Új név\"\n"
             "  1025 removed\n"
             "  1009 removed\n"
             "end\n");
  std::string err;
  ASSERT_EQ(run({"menus", dir.file("m.mnu"), dir.file("m.txt")}, &err), 0) << err;
  tag_MenuStr* t = LoadMenuFromFile(dir.file("m.mnu").c_str(), "EDITION");
  ASSERT_NE(t, nullptr);
  std::vector<std::pair<int, int>> got;  // command, sub-items
  for (int i = 0; t[i].flags != MF_END; i++) got.push_back({t[i].command, t[i].subcount});
  // Removing 1009 takes the top cascade from 3 sub-items to 2, and removing 1025 takes "Sub" from
  // 2 to 1. The base's seven entries shrink to five, in their old order.
  EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{-1, 2}, {1013, 0}, {-1, 1}, {1029, 0},
                                                    {1000, 0}}));
  EXPECT_STREQ(t[3].text, "\x97j n\x82v");
  // "checked" is written only in BASE, so the flag must have been carried over with the renamed
  // item.
  EXPECT_EQ(t[3].flags, MF_CHECKED);
  DestroyOwnMenu(t);
  t = LoadMenuFromFile(dir.file("m.mnu").c_str(), "BASE");
  ASSERT_NE(t, nullptr);
  int n = 0;
  while (t[n].flags != MF_END) n++;
  EXPECT_EQ(n, 7);
  EXPECT_STREQ(t[3].text, "Inner");
  DestroyOwnMenu(t);
}

// Builds one cascade of n items with ids counting up from 3000. No id repeats, so a large n is not
// refused as a duplicate before the limit is reached: 181 items use 3000 to 3180.
std::string many_items(int n) {
  std::string s = "menu BIG\n \"Top\" {\n";
  for (int i = 0; i < n; i++)
    s += "  \"Item\" " + std::to_string(3000 + i) + "\n";
  return s + " }\nend\n";
}

// Matching a fragment of the message shows that each source is refused for the intended reason and
// not for some other error in it.
TEST_F(Xtrc, RefusesWhatTheProgramCannotUse) {
  struct Case {
    const char* what;
    const char* command;  // menus, dialogs or registry
    std::string text;
    const char* message;
  };
  // The limits are checked with command ids the code names.
  const int named[] = {
#define XT_COMMAND_ID_VALUE(name, id) id,
      XT_COMMAND_IDS(XT_COMMAND_ID_VALUE)
#undef XT_COMMAND_ID_VALUE
  };
  // The loops below index named up to 40, so a shorter id list must stop the test here instead of
  // being read past its end.
  ASSERT_GE(sizeof named / sizeof named[0], 41u);
  // Forty-one lines are one over the accelerator limit. Each takes the next id from named, because
  // a second accelerator for the same command is refused with a different message.
  std::string many_accels, many_tools;
  for (int i = 0; i < 41; i++)
    many_accels += "accel " + std::to_string(i + 1) + " " + std::to_string(named[i]) + "\n";
  // Forty lines are already too many for the toolbar, whereas forty accelerators would still be
  // accepted.
  for (int i = 0; i < 40; i++)
    many_tools += "toolbar \"a.bmp\" \"t\" " + std::to_string(named[i]) + "\n";
  // Several sources sit just past a limit: the long menu name has 20 letters against 19, and color
  // 20 follows the highest index the round trip uses, 19. The bytes E2 82 AC are the euro sign,
  // refused for both target encodings. Menu B exists in the "like" case but comes after A, so
  // definition order matters.
  const Case cases[] = {
      {"duplicate command id", "menus", "menu A\n \"a\" 5\n \"b\" { \"c\" 5 }\nend\n",
       "used twice"},
      {"too many registrations", "menus", many_items(181), "at most 180"},
      {"text too long", "menus", "menu A\n \"" + std::string(60, 'x') + "\" 1\nend\n",
       "longer than"},
      {"name too long", "menus", "menu ABCDEFGHIJKLMNOPQRST\nend\n", "longer than 19"},
      {"empty cascade", "menus", "menu A\n \"a\" { }\nend\n", "empty cascade"},
      {"cascade with a command", "menus", "menu A\n \"a\" 4 { \"b\" 5 }\nend\n",
       "sends no command"},
      {"missing end", "menus", "menu A\n \"a\" 1\n", "without \"end\""},
      {"unknown flag", "menus", "menu A\n \"a\" 1 bold\nend\n", "unknown item flag"},
      {"no CWI-2 form", "menus", "menu A\n \"\xE2\x82\xAC\" 1\nend\n", "no CWI-2 form"},
      {"menu twice", "menus", "menu A\nend\nmenu A\nend\n", "defined twice"},
      {"like a menu not defined before", "menus", "menu A like B\nend\nmenu B\nend\n",
       "not defined before"},
      {"a change of an item the base lacks", "menus",
       "menu A\n \"a\" 1013\nend\nmenu B like A\n 1009 \"b\"\nend\n", "has no item 1009"},
      {"a change without text or removal", "menus",
       "menu A\n \"a\" 1013\nend\nmenu B like A\n 1013 grayed\nend\n", "expected \"removed\""},
      {"a cascade emptied by removals", "menus",
       "menu A\n \"a\" { \"b\" 1013 }\nend\nmenu B like A\n 1013 removed\nend\n",
       "empty cascade"},
      {"unterminated string", "menus", "menu A\n \"abc\nend\n", "unterminated"},
      {"command id without a name", "menus",
       "menu A\n \"a\" 1013\n \"b\" { \"c\" 1014 \"d\" 1019 }\nend\n",
       "command id 1019 has no name"},
      {"control id twice", "dialogs",
       "dialog D\n control button 1 \"a\" 0 0 1 1\n control button 1 \"b\" 0 0 1 1\nend\n",
       "used twice"},
      {"unknown control type", "dialogs", "dialog D\n control slider 1 \"a\" 0 0 1 1\nend\n",
       "unknown control type"},
      {"too many accelerators", "registry", many_accels, "more than 40"},
      {"two accelerators for a command", "registry", "accel 1 1000\naccel 2 1000\n",
       "two accelerators"},
      {"too many toolbar entries", "registry", many_tools, "toolbar entries"},
      {"toolbar command id without a name", "registry",
       "toolbar \"a.bmp\" \"t\" 1013\ntoolbar \"b.bmp\" \"u\" 1019\n",
       "command id 1019 has no name"},
      {"accelerator command id without a name", "registry", "accel 1 1013\naccel 2 1019\n",
       "command id 1019 has no name"},
      {"field twice", "registry", "progtype 100\nprogtype 101\n", "given twice"},
      {"unknown field", "registry", "colour 1 2 3 4\n", "unknown registry field"},
      {"value out of range", "registry", "color 20 1 2 3\n", "out of range"},
      {"no ANSI form", "registry", "title \"\xE2\x82\xAC\"\n", "no ANSI form"},
  };
  for (const Case& c : cases) {
    write_file(dir.file("in.txt"), c.text);
    std::string out = dir.file("out.bin");
    // All cases share one output name, so a file left by an earlier case would spoil the existence
    // checks below.
    remove(out.c_str());
    std::string err;
    // The registry command takes its source before the output; menus and dialogs take the output
    // first.
    std::vector<std::string> args = std::string(c.command) == "registry"
                                        ? std::vector<std::string>{c.command, dir.file("in.txt"), out}
                                        : std::vector<std::string>{c.command, out, dir.file("in.txt")};
    EXPECT_EQ(run(args, &err), 1) << c.what;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
    EXPECT_FALSE(file_exists(out)) << c.what;
    // A refused run must not leave a partial file behind under the temporary name either.
    EXPECT_FALSE(file_exists(out + ".tmp")) << c.what;
  }
}

TEST_F(Xtrc, AFailedRunKeepsThePreviousOutput) {
  write_file(dir.file("ok.txt"), "menu A\n \"a\" 1013\nend\n");
  ASSERT_EQ(run({"menus", dir.file("out.mnu"), dir.file("ok.txt")}), 0);
  std::string before = read_file(dir.file("out.mnu"));
  // Command id 1 is used twice, so this run has to fail while a good out.mnu from the first run is
  // in place. The file must then match its earlier bytes exactly.
  write_file(dir.file("bad.txt"), "menu A\n \"a\" 1\n \"b\" 1\nend\n");
  EXPECT_EQ(run({"menus", dir.file("out.mnu"), dir.file("bad.txt")}), 1);
  EXPECT_EQ(read_file(dir.file("out.mnu")), before);
}

// Line files (the tips): CWI-2 lines ended by CR LF whatever the source's
// line ends; a character without a CWI-2 form is refused with its line, and
// no output is left.
TEST_F(Xtrc, LinesAreWrittenInCwi2WithCrLf) {
  // The three lines end in LF, CR LF and nothing. Each must come out with exactly one CR LF: the
  // existing CR is not doubled and the last line gains an ending. The line starting with # is
  // content here and is kept.
  write_file(dir.file("tips.txt"), "# megjegyz\xc3\xa9s\nTipp \xc5\x91\xc5\xb1\r\nM\xc3\xa1sik");
  ASSERT_EQ(run({"lines", dir.file("tips.dat"), dir.file("tips.txt")}), 0);
  EXPECT_EQ(read_file(dir.file("tips.dat")),
            "# megjegyz\x82s\r\nTipp \x93\x96\r\nM\xa0sik\r\n");
  write_file(dir.file("bad.txt"), "j\xc3\xb3\n\xe2\x82\xac\n");
  std::string err;
  EXPECT_EQ(run({"lines", dir.file("bad.dat"), dir.file("bad.txt")}, &err), 1);
  EXPECT_NE(err.find("bad.txt:2"), std::string::npos) << err;
  EXPECT_FALSE(file_exists(dir.file("bad.dat")));
}

// A dialog whose controls the code names: compiled when every control has
// its name and every name its control; a control added without a name, or
// a named control renumbered, is refused with the id or the name.
TEST_F(Xtrc, NamedDialogsAndTheirControlsMatch) {
  // The law-text options' template as its names give it, with changes.
  auto dialog = [](int drop, int add) {
    // Drop leaves out the control with that id and add appends an extra one; 0 for either means no
    // such change.
    std::string text = "dialog SZOVEGOPTIONSDLG\n";
    int n = 0;
// Expands once per entry of XT_CONTROL_IDS and keeps those listed for exactly this dialog, so the
// source follows the id list when it changes. The counter n only gives each control its own
// position.
#define XT_CONTROL_LINE(name, templates, id)                                          \
  if (std::string(templates) == "SZOVEGOPTIONSDLG" && id != drop)                     \
    text += " control check " + std::to_string(id) + " \"c\" 0 " + std::to_string(n++) + \
            " 1 1\n";
    XT_CONTROL_IDS(XT_CONTROL_LINE)
#undef XT_CONTROL_LINE
    text += " control defbutton 1 \"ok\" 0 0 1 1\n";
    if (add) text += " control check " + std::to_string(add) + " \"new\" 0 0 1 1\n";
    return text + "end\n";
  };
  // Id 999 appears twice on purpose: it is refused in the dialog whose controls have names and
  // accepted in OTHER, so the name check must depend on the dialog.
  struct Case {
    const char* what;
    std::string text;
    const char* message;  // null: compiled
  } cases[] = {
      {"every control named", dialog(0, 0), nullptr},
      {"a control without a name", dialog(0, 999), "control id 999 has no name"},
      {"a name without its control", dialog(IDC_SZOVEG_ZASZLO, 0),
       "IDC_SZOVEG_ZASZLO names control 274"},
      {"a dialog the code does not name", "dialog OTHER\n control check 999 \"c\" 0 0 1 1\nend\n",
       nullptr},
  };
  for (const Case& c : cases) {
    write_file(dir.file("in.txt"), c.text);
    std::string err;
    int status = run({"dialogs", dir.file("out.rs"), dir.file("in.txt")}, &err);
    // Accepted cases have no message to look for; the error text is printed only if such a case
    // fails.
    if (!c.message) {
      EXPECT_EQ(status, 0) << c.what << ": " << err;
      continue;
    }
    EXPECT_EQ(status, 1) << c.what;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
  }
}

// The registry must already have been built under XT_BINARY_DIR, or the read fails and ends the
// test.
TEST_F(Xtrc, ProgramRegistryIsTheFullProgram) {
  std::string file = std::string(XT_BINARY_DIR) + "/program/xtavorin.rg";
  static FuncRegStruct r;
  ASSERT_EQ(funcreg_read(file.c_str(), &r), FUNCREG_SIZE);
  EXPECT_EQ((long)r.progtype, 100);
  EXPECT_EQ((long)r.dvd, 0);
  EXPECT_STREQ(r.dlgfile, "def.rs");
  EXPECT_STREQ(r.menufile, "def.mnu");
  EXPECT_STREQ(r.helpfile, "def.hlp");
  EXPECT_EQ((long)r.opendno, -1);
  // As this is a last index, 0 or more means at least one toolbar entry.
  EXPECT_GE((long)r.toolbarlast, 0);
  int n = 0;
  // The bound is tested before the slot is read, so a table filled to the end without a -1 mark is
  // not overrun.
  while (n < FUNCREG_ACCELS && r.acctable[n].command != -1)
    n++;
  EXPECT_LE(n, 40) << "the frame reads at most 40 accelerators";
}

} // namespace
