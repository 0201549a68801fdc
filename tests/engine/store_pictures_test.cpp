// Tests of picture extraction from a picture archive: DEFLATE and bzip2
// entries around the "*BZIP2*" marker, long names through ":)" records,
// names matched without regard to case, and bad archives (records cut short,
// name lines without an end, data past the file, wrong lengths). Archives are
// written by the fixture writer's installation and then damaged here.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/xl_state.h"
#include "engine/xl_store.h"
#include "tests/fixture/fixture.h"
#include "tests/fixture/fixture_io.h"
#include "tests/support/engine_env.h"
#include "tests/support/files.h"

namespace {

// Each test writes a new archive from the pictures list, may damage it, and then looks pictures up
// by name. The list stays in the fixture as the expected content of what is extracted.
class StorePictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xtenv::use_write_dir(tmp);
    // Tests refer to these by position, so the order matters. DEFLATE pictures come before the
    // bzip2 ones, and the empty picture is last, so cutting one byte off the data file damages its
    // entry: even empty content has a bzip2 stream.
    pictures = {
        {"ABRA1.BML", xtfix::make_bmp(30, 20, 1), xtfix::PictureCodec::Deflate},
        {"kicsi.bmp", "x", xtfix::PictureCodec::Deflate},
        {"egy_nagyon_hosszu_kepnev_2004.bmp", xtfix::make_bmp(64, 64, 2), xtfix::PictureCodec::Deflate},
        {"ABRA2.BML", xtfix::make_bmp(100, 50, 3), xtfix::PictureCodec::Bzip2},
        {"masik_hosszu_nevu_kep.bmp", xtfix::make_bmp(8, 8, 4), xtfix::PictureCodec::Bzip2},
        {"URES.BML", "", xtfix::PictureCodec::Bzip2},
    };
  }
  void TearDown() override { WRITEPATH[0] = 0; }

  // Writes the archive (through an installation) and returns its two paths.
  void write(std::string* ptr, std::string* dat, const std::string& sub = "inst/") {
    // The ASSERTs below leave only this helper and not the calling test, which is also why the
    // paths come back through pointers and the return type is void.
    xtfix::Installation inst;
    inst.root = tmp / sub;
    xtfix::Database db;
    db.number = 3;
    db.name = "Kepek";
    db.short_name = "K";
    db.dir = "db/03/";
    db.picture_dir = "kep/";
    db.pictures = pictures;
    inst.databases.push_back(db);
    xtfix::Written w;
    std::string error;
    ASSERT_TRUE(xtfix::write_installation(inst, &w, &error)) << error;
    // The two files share a stem but not a directory: the pointer file is in the database's own
    // directory, the data file in its picture directory.
    const std::string stem = xtfix::picture_screen_stem(db.number, db.type, db.online);
    *ptr = w.databases[0].dir + stem + ".ptr";
    *dat = w.databases[0].picture_dir + stem + ".dat";
    ASSERT_TRUE(xtenv::exists(*ptr));
    ASSERT_TRUE(xtenv::exists(*dat));
  }
  int extract(const std::string& ptr, const std::string& dat, const std::string& name, std::string* got) {
    // The output starts with a dummy value, so finding it empty after a failure proves that the
    // call cleared it.
    char wanted[4200], out[XL_PATHMAX + 1] = "elozo";
    // xl_bku_bmp upper-cases the name in its buffer, so it gets a writable copy and the caller's
    // string stays as it was.
    snprintf(wanted, sizeof wanted, "%s", name.c_str());
    int r = xl_bku_bmp(ptr.c_str(), dat.c_str(), wanted, out);
    got->clear();
    if (r == 0) {
      EXPECT_EQ(0, strncmp(out, WRITEPATH, strlen(WRITEPATH))) << out;
      *got = xttest::file_text(out);
      // Removing the extracted picture lets the tests expect an empty WRITEPATH after success too;
      // whatever remains is a leftover.
      remove(out);
    } else {
      EXPECT_STREQ("", out);
    }
    return r;
  }

  xttest::TempDir tmp;
  std::vector<xtfix::Picture> pictures;
};

TEST_F(StorePictureTest, EveryPictureByNameInAnyCase) {
  std::string ptr, dat;
  write(&ptr, &dat);
  struct Case {
    std::string wanted;
    int picture;  // index into pictures, -1 none
  };
  // The name with a single S in HOSZU checks that a near match of a long name is refused. The
  // marker, the ":)" of long-name records and the empty name must not match as pictures either.
  const std::vector<Case> cases = {
      {"ABRA1.BML", 0},
      {"abra1.bml", 0},
      {"Kicsi.BMP", 1},
      {"egy_nagyon_hosszu_kepnev_2004.bmp", 2},
      {"EGY_NAGYON_HOSZU_KEPNEV_2004.BMP", -1},
      {"abra2.bml", 3},
      {"masik_hosszu_nevu_kep.BMP", 4},
      {"ures.bml", 5},
      {"nincs.bml", -1},
      {"*BZIP2*", -1},  // the marker is no picture
      {":)", -1},
      {"", -1},
  };
  for (const Case& c : cases) {
    std::string got;
    int r = extract(ptr, dat, c.wanted, &got);
    if (c.picture < 0) {
      // A name that is not in an intact archive has its own result, distinct from the -1 of a
      // damaged one.
      EXPECT_EQ(XL_BMP_NOTFOUND, r) << c.wanted;
    } else {
      EXPECT_EQ(0, r) << c.wanted;
      EXPECT_EQ(pictures[(size_t)c.picture].data, got) << c.wanted;
    }
    EXPECT_EQ(0u, xttest::list_dir(WRITEPATH).size()) << c.wanted;
  }
}

TEST_F(StorePictureTest, WantedNameIsUpperCasedInPlace) {
  std::string ptr, dat;
  write(&ptr, &dat);
  char wanted[] = "abra1.bml";
  char out[XL_PATHMAX + 1];
  ASSERT_EQ(0, xl_bku_bmp(ptr.c_str(), dat.c_str(), wanted, out));
  EXPECT_STREQ("ABRA1.BML", wanted);
  remove(out);
}

TEST_F(StorePictureTest, NameLineWithBareLineFeed) {
  std::string ptr, dat;
  write(&ptr, &dat);
  // Rewrite the pointer file with LF-only name lines: the next record must
  // still be found where the line ends.
  std::string p = xttest::file_text(ptr), q;
  for (size_t i = 0; i < p.size(); i++)
    if (!(p[i] == '\r' && i + 1 < p.size() && p[i + 1] == '\n')) q += p[i];
  // Proves that the loop did drop carriage returns; otherwise the reads below would only repeat
  // the ordinary case.
  ASSERT_LT(q.size(), p.size());
  xtenv::write_file(ptr, q);
  std::string got;
  // Both pictures lie behind long name lines, and URES.BML comes right after one, so a reader that
  // counted two bytes for each line end would start the next record one byte late.
  EXPECT_EQ(0, extract(ptr, dat, "masik_hosszu_nevu_kep.bmp", &got));
  EXPECT_EQ(pictures[4].data, got);
  EXPECT_EQ(0, extract(ptr, dat, "URES.BML", &got));
}

long file_size(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? (long)st.st_size : -1;
}

// Opening for both input and output leaves the rest of the file in place, so a single field of a
// record changes.
void patch_u32(const std::string& path, long at, std::uint32_t v) {
  std::string b;
  xtfix::io::put_u32(&b, v);
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(at);
  f.write(b.data(), 4);
}

TEST_F(StorePictureTest, BadArchivesFail) {
  struct Case {
    const char* name;
    std::string wanted;
    int expected;
    std::function<void(const std::string& ptr, const std::string& dat)> damage;
  };
  // The absent name nincs.bml makes the reader walk the whole pointer file and so reach the
  // damage, whereas ABRA1.BML is in the first record and is found before a later cut. The patches
  // at 0, 4 and 8 change that first record's offset, packed length and expanded length. An empty
  // pointer file counts as an archive without pictures, so it gives not found and not -1.
  const std::vector<Case> cases = {
      {"pointer file cut inside a record", "nincs.bml", -1,
       [](const std::string& p, const std::string&) { (void)truncate(p.c_str(), file_size(p) - 3); }},
      {"but a picture before the cut is found", "ABRA1.BML", 0,
       [](const std::string& p, const std::string&) { (void)truncate(p.c_str(), file_size(p) - 3); }},
      {"name line without its end", "nincs.bml", -1,
       [](const std::string& p, const std::string&) {
         std::string s = xttest::file_text(p);
         size_t at = s.find("egy_nagyon");
         // Keeps exactly the 10 characters of "egy_nagyon", so the file ends inside the name with
         // no line feed after it.
         xtenv::write_file(p, s.substr(0, at + 10));
       }},
      {"name line longer than 4,096 bytes", "nincs.bml", -1,
       [](const std::string& p, const std::string&) {
         std::string s = xttest::file_text(p);
         size_t at = s.find("egy_nagyon");
         // The inserted 5,000 characters lengthen the name line itself, which still has its proper
         // end, so only the length can be the reason for refusing it.
         s.insert(at, std::string(5000, 'n'));
         xtenv::write_file(p, s);
       }},
      {"missing pointer file", "ABRA1.BML", -1, [](const std::string& p, const std::string&) { unlink(p.c_str()); }},
      {"empty pointer file", "ABRA1.BML", XL_BMP_NOTFOUND,
       [](const std::string& p, const std::string&) { (void)truncate(p.c_str(), 0); }},
      {"missing data file", "ABRA1.BML", -1, [](const std::string&, const std::string& d) { unlink(d.c_str()); }},
      {"data file cut short", "URES.BML", -1,
       [](const std::string&, const std::string& d) { (void)truncate(d.c_str(), file_size(d) - 1); }},
      {"packed length past the data", "ABRA1.BML", -1,
       [](const std::string& p, const std::string&) { patch_u32(p, 4, 0xFFFFFF00u); }},
      {"offset past the data", "ABRA1.BML", -1,
       [](const std::string& p, const std::string&) { patch_u32(p, 0, 0x7FFFFF00u); }},
      {"expanded length one more", "ABRA1.BML", -1,
       [](const std::string& p, const std::string&) { patch_u32(p, 8, (std::uint32_t)xtfix::make_bmp(30, 20, 1).size() + 1); }},
      {"corrupt DEFLATE entry", "ABRA1.BML", -1,
       [](const std::string&, const std::string& d) { xtenv::write_file(d, "\x07" + xttest::file_text(d).substr(1)); }},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string ptr, dat;
    // The counter gives every case its own installation directory, inst0/, inst1/ and so on, so
    // damage does not carry over to the next case.
    write(&ptr, &dat, "inst" + std::to_string(n++) + "/");
    c.damage(ptr, dat);
    std::string got;
    EXPECT_EQ(c.expected, extract(ptr, dat, c.wanted, &got)) << c.name;
    // Holds for both outcomes, since extract has already removed a picture that was found.
    EXPECT_EQ(0u, xttest::list_dir(WRITEPATH).size()) << c.name;
  }
}

TEST_F(StorePictureTest, CorruptBzip2Entry) {
  std::string ptr, dat;
  write(&ptr, &dat);
  // The first bzip2 entry starts after every DEFLATE entry: find it by its magic.
  std::string d = xttest::file_text(dat);
  // The search gives the entry of ABRA2.BML, the first bzip2 picture in the list.
  size_t at = d.find("BZh9");
  ASSERT_NE(std::string::npos, at);
  // Turns the signature "BZh9" into "BZx9", so the stream is refused at its header while every
  // length and offset stays right.
  d[at + 2] = 'x';
  xtenv::write_file(dat, d);
  std::string got;
  EXPECT_EQ(-1, extract(ptr, dat, "ABRA2.BML", &got));
  EXPECT_EQ(0, extract(ptr, dat, "ABRA1.BML", &got));  // the DEFLATE ones still read
  EXPECT_EQ(0u, xttest::list_dir(WRITEPATH).size());
}

}  // namespace
