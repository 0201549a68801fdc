// Cross-reference and footnote fields of a paragraph, the footnote file, and
// pictures unpacked from the picture archives by the names the paragraphs
// give. Archives and texts are written by the fixture writer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/xl_catalog.h"
#include "engine/xl_click.h"
#include "engine/xl_damage.h"
#include "engine/xl_fnames.h"
#include "engine/xl_lookup.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_state.h"
#include "tests/fixture/fixture_links.h"
#include "tests/support/app_double.h"
#include "tests/support/open_env.h"
#include "tests/support/textenv.h"

namespace {

// Opens a text of the click database and asks the engine for the n-th reference, footnote or
// picture of a paragraph. Most tests share this fixture; those that need special markup change the
// database first and build their own environment, since the files are written from it. The text's
// list slot ties the calls together: its record holds the open footnote and the generation, which
// tests set directly to reach states that are otherwise set elsewhere.
struct Env : xtenv::OpenedText {
  Env() : OpenedText(xtfix::click_db()) {}
};

TEST(CrossReferences, TargetsAndSections) {
  Env e;
  ASSERT_GE(e.text, 0) << e.env.error;
  struct Case {
    long para;
    int n;
    int rc;
    const char* target;
    const char* section;
  } cases[] = {
      {3, 1, 0, "A10T0002.TV", "3"},
      {3, 2, 0, "A10T0003.TV", ""},
      {3, 3, -1, "", ""},
      {6, 1, -1, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    // Filled with "x" so that the failing rows prove both buffers are emptied, not just left
    // alone.
    char target[32] = "x", section[32] = "x";
    EXPECT_EQ(xl_kivesz_kerhiv(e.text, c.para, c.n, target, section, sizeof target), c.rc);
    EXPECT_STREQ(target, c.target);
    EXPECT_STREQ(section, c.section);
  }
  // One size is passed for both buffers, so section is as short as small. Five bytes hold "A10T"
  // and the terminating zero.
  char small[5], section[5];
  EXPECT_EQ(xl_kivesz_kerhiv(e.text, 3, 1, small, section, sizeof small), 0);
  EXPECT_STREQ(small, "A10T");  // cut to the size
}

TEST(CrossReferences, ParagraphTextForms) {
  struct Case {
    const char* text;
    int n;
    const char* want;
  } cases[] = {
      {"@Cx~@DA10T0002.TV~@d3,-~", 1, "3"},
      {"@Cx~@DA10T0002.TV~@d12-4~", 1, "12"},
      {"@Cx~@DA~ @Cy~@DB~@d7~", 2, "7"},
      {"@Cx~@DA~ @Cy~@DB~@d7~", 1, ""},
      {"@Cx~@DA~", 2, ""},
      {"nothing", 1, ""},
  };
  // The section belongs to the n-th @C only: in "@Cx~@DA~ @Cy~@DB~@d7~" reference 2 gives "7",
  // while reference 1 gives "" and does not run on to the next one's @d. A value is cut at the
  // comma or hyphen, so "12-4" gives "12".
  for (const Case& c : cases) EXPECT_STREQ(xl_kivesz_kerhivpara(c.text, c.n), c.want) << c.text;
}

TEST(CrossReferences, HashFormNamesTheFirstDatabase) {
  xtfix::Database db = xtfix::click_db();
  // There is no @d field here: the section is the part after the second '#', and the target comes
  // back with "1A" put before the name.
  db.documents[0].paragraphs[6].markup = "@0a6~@Cx~@D#A10T0002.TV#5. §~ vége";
  xtenv::TextEnv env(xtenv::one_db(db));
  ASSERT_TRUE(env.ok) << env.error;
  int text = env.open(0, 0);
  ASSERT_GE(text, 0);
  char target[32], section[32];
  ASSERT_EQ(xl_kivesz_kerhiv(text, 6, 1, target, section, sizeof target), 0);
  EXPECT_STREQ(target, "1AA10T0002.TV");
  // The paragraph sign comes back as the single byte 0x15.
  EXPECT_STREQ(section, "5. \x15");
}

TEST(CrossReferences, InTheOpenFootnote) {
  xtfix::Database db = xtfix::click_db();
  // The reference lies inside the text of footnote 1, so its closing '~' marks are nested within
  // the footnote's own.
  db.documents[0].paragraphs[6].markup = "@0a6~Szoveg@B1. l @Cy~@DA10T0003.TV~@d9~ itt~ vege";
  xtenv::TextEnv env(xtenv::one_db(db));
  ASSERT_TRUE(env.ok) << env.error;
  int text = env.open(0, 0);
  ASSERT_GE(text, 0);
  char target[32] = "x", section[32] = "x";
  EXPECT_EQ(xl_kivesz_kerhiv1lbj(text, 6, 1, target, section, sizeof target), -1);  // none open
  // Marks footnote 1 of paragraph 6 as open by hand; the same call that just failed must now find
  // the reference.
  liststru* l = xl_list_rec(text);
  l->lbjpara = 6;
  l->lbjno = 1;
  ASSERT_EQ(xl_kivesz_kerhiv1lbj(text, 6, 1, target, section, sizeof target), 0);
  EXPECT_STREQ(target, "A10T0003.TV");
  EXPECT_STREQ(section, "9");
  std::vector<char> map(XL_CLICKMAP);
  std::string shown = xl_text_kerhiv(text, 1, 6, map.data());
  size_t at = shown.find("@C");
  ASSERT_NE(at, std::string::npos);
  int item = 0;
  // The click position is counted in the text as shown: at is where "@C" starts, so at + 2 is the
  // first character after the code.
  EXPECT_EQ(xl_text_kattintas(text, 1, 6, (long)at + 2, target, section, &item), 2);
  EXPECT_STREQ(target, "A10T0003.TV");
}

TEST(Footnotes, FieldAndFile) {
  Env e;
  ASSERT_GE(e.text, 0) << e.env.error;
  // The literal is split because the 'b' would otherwise be read as another hex digit of \xA0.
  EXPECT_EQ(std::string(xl_kivesz_lbj(e.text, 2, 2)), "2. l\xA0" "bjegyzet");
  // A footnote number the paragraph lacks gives an empty string, not null.
  EXPECT_STREQ(xl_kivesz_lbj(e.text, 2, 3), "");
  char name[XL_PATHMAX + 1];
  ASSERT_EQ(xl_create_lbjfile(e.text, name, 2, 1), 0);
  EXPECT_EQ(std::string(name).substr(0, strlen(WRITEPATH)), WRITEPATH);
  EXPECT_EQ(xtopen::slurp(name), "\r\n@G2~1. l\xA0" "bjegyzet@F~sor \r\n");
  // The call leaves a work file under WRITEPATH, which the caller has to remove.
  io_remove(name);
  EXPECT_EQ(xl_create_lbjfile(-1, name, 2, 1), -1);
}

TEST(Pictures, NamesAndArchives) {
  Env e;
  ASSERT_GE(e.text, 0) << e.env.error;
  char pic[XL_PICTNAMELEN + 1];
  // Pictures are counted from 0, unlike references and footnotes, which start at 1.
  EXPECT_STREQ(xl_text_paraxgraf(e.text, 5, 0, pic), "abra1.bmp");
  EXPECT_STREQ(xl_text_paraxgraf(e.text, 5, 1, pic), "");
  EXPECT_STREQ(xl_text_paraxgraf(e.text, 6, 0, pic), "");
  const std::string bmp = xtfix::make_bmp(4, 3, 7);
  struct Case {
    const char* name;
    // Letter case is ignored and .bml finds the .bmp picture, but a name without an extension
    // fails.
    int rc;
  } cases[] = {{"abra1.bmp", 0}, {"ABRA1.BMP", 0}, {"abra1.bml", 0}, {"abra2.bmp", -1}, {"abra1", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char path[XL_PATHMAX + 1] = "x";
    EXPECT_EQ(xl_text_graf(e.text, c.name, path), c.rc);
    if (c.rc == 0) {
      EXPECT_EQ(xtopen::slurp(path), bmp);
      // Removed so that the lookup by database below has to unpack the picture again.
      io_remove(path);
    } else {
      EXPECT_STREQ(path, "");
    }
    EXPECT_EQ(xl_dbase_graf(e.env.dbase(1), c.name, path), c.rc);
    if (c.rc == 0) io_remove(path);
  }
  // Texts of the oldest generations have no pictures.
  xl_list_rec(e.text)->generation = 25;
  char path[XL_PATHMAX + 1];
  EXPECT_EQ(xl_text_graf(e.text, "abra1.bmp", path), -1);
  EXPECT_EQ(xl_dbase_graf(-1, "abra1.bmp", path), -1);
}

// A damaged picture archive is named (once) with the file at fault; the
// picture is not shown.
TEST(Pictures, DamagedArchiveIsNamed) {
  struct Case {
    const char* what;
    bool pointers;    // damage the pointer file, else the data file
    long keep;        // bytes kept (-1: every byte changed instead)
    const char* said; // part of the report; null: none
  } cases[] = {
      {"sound", false, 1L << 30, nullptr},
      {"pointer record cut short", true, 20, "a képtár mutatófájlja csonka vagy hibás"},
      {"data garbled", false, -1, "a képtár adatfájlja csonka vagy hibás"},
      {"data cut short", false, 10, "a képtár adatfájlja csonka vagy hibás"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case damages its own fresh installation.
    Env e;
    ASSERT_GE(e.text, 0) << e.env.error;
    int dbase = e.env.dbase(1);
    char own[64];
    xl_dbase_pictscrname(dbase, own);
    ASSERT_TRUE(own[0]);
    // Both files share the base name, but the pointer file is in the title directory and the data
    // file in the picture directory.
    std::string file = std::string(c.pointers ? xl_dbase_cimdir(dbase) : xl_dbase_pictdir(dbase)) + own +
                       (c.pointers ? ".ptr" : ".dat");
    std::string bytes = xtopen::slurp(file);
    ASSERT_FALSE(bytes.empty()) << file;
    if (c.keep < 0) {
      // XOR with a nonzero value changes every byte and keeps the length, so only the content is
      // wrong.
      for (char& b : bytes) b = (char)(b ^ 0xA5);
    } else if ((long)bytes.size() > c.keep) {
      // Reached only when the file is longer than keep; the sound case keeps 1 << 30 bytes and so
      // is written back unchanged.
      bytes.resize((size_t)c.keep);
    }
    xtenv::write_file(file, bytes);
    xl_damaged_reset();
    AppDouble app;
    // Two failing lookups must still give a single report, which the count of 1 below checks.
    for (int run = 0; run < 2; run++) {
      char path[XL_PATHMAX + 1];
      EXPECT_EQ(xl_text_graf(e.text, "abra1.bmp", path), c.said ? -1 : 0);
      if (!c.said) io_remove(path);
    }
    if (c.said) {
      EXPECT_EQ(app.count_text("Sérült fájl: " + file + " (" + c.said + ")"), 1);
    } else {
      EXPECT_EQ(app.count_caption("Figyelem"), 0);
    }
  }
}

}  // namespace
