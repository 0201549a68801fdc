// A title index of online database 16 open in this process while another
// copy of the program (a child process on the same installation and write
// directory) loads a new title index of it. Checked: a load whose title
// text is the very one the list holds but whose title records differ (the
// areas-of-law list was renumbered before it, so every issuer row moved)
// counts as a change, and a narrowing by issuer afterwards finds the laws;
// a walk that ends inside another (the document of every listed text made
// while a command walks the list) leaves the outer walk's hold, so the
// load is not read under the outer walk, and is once it ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_click.h"
#include "engine/xl_lookup.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_start.h"
#include "engine/xl_state.h"
#include "search/xl_indexall.h"
#include "search/xl_topic.h"
#include "search/xl_topicrec.h"
#include "tests/fixture/fixture.h"
#include "tests/support/app_double.h"
#include "tests/support/files.h"
#include "tests/support/open_env.h"
#include "tests/support/tempdir.h"
#include "tests/support/title_loads.h"

namespace {

using xtloads::Form;

class CopyHolds : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(inst.ok()) << inst.error();
    // Started, so that the other copy's start leaves this one's files.
    ASSERT_EQ(inst.start(), 0);
    dir = inst.db(1).dir;
    list = xl_cimmut_open(xl_dbase_no2dt(16), 0);
    ASSERT_GE(list, 0);
  }

  void other_copy_loads(const Form& f) {
    ASSERT_EQ(xtloads::load_in_other_copy(f, inst.written().root, inst.written().write_dir,
                                          "CopyHoldsChild.DISABLED_Loads", scratch / "other.out"),
              0)
        << xttest::file_text(scratch / "other.out");
  }
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (long r = 0; r < xl_cimmut_paracount(list); r++) {
      char name[XL_FNAMELEN + 1];
      out.push_back(xl_cimmut_textname(list, r, name));
    }
    return out;
  }
  // The text row r opens, by its first paragraph; what went wrong else.
  std::string opened_text(long r) {
    int t = xl_text_opencimmut(list, r, 0, 0);
    if (t < 0) return "the open failed: " + std::to_string(t);
    std::string got = xl_text_str(t, 0);
    xl_text_close(t);
    return got;
  }
  static std::string first_paragraph(const std::string& name) {
    return xtfix::to_cwi2(xtloads::first_paragraphs().at(name));
  }

  xtopen::Installed inst{xtloads::installation()};
  std::string dir;
  xttest::TempDir scratch;
  AppDouble app;
  int list = -1;
};

TEST(CopyHoldsChild, DISABLED_Loads) {
  if (!xtloads::run_other_copy()) GTEST_SKIP() << "run by the CopyHolds cases only";
}

// The installation's areas-of-law list of database 16 is replaced by one
// that lists the regulations before the laws (an update of the list); the
// other copy then loads the very titles the list holds. Its title records
// give the laws the issuer row of the new list: the title text is the same
// byte for byte, the records are not.
TEST_F(CopyHolds, LoadThatChangesOnlyTheTitleRecordsIsReadAgain) {
  xtfix::Installation renumbered = xtloads::installation();
  std::vector<xtfix::AreaOfLaw>& areas = renumbered.databases[1].areas;
  ASSERT_EQ(areas.size(), 2u);
  std::swap(areas[0], areas[1]);
  xttest::TempDir other;
  renumbered.root = other.slashed();
  xtfix::Written written;
  std::string error;
  ASSERT_TRUE(xtfix::write_installation(renumbered, &written, &error)) << error;
  const std::string areas_file = xtfix::areas_name(16);
  ASSERT_TRUE(xttest::write_file(dir + areas_file,
                                 xttest::file_text(written.databases[1].dir + areas_file)));

  const std::string text_before = xttest::file_text(dir + "16cimmut.mn1");
  const std::string records_before = xttest::file_text(dir + "16cimmut.lq1");
  ASSERT_NO_FATAL_FAILURE(other_copy_loads(xtloads::kSame));
  ASSERT_EQ(xttest::file_text(dir + "16cimmut.mn1").substr(text_before.find('\n')),
            text_before.substr(text_before.find('\n')))
      << "the titles after the header must be the same";
  ASSERT_NE(xttest::file_text(dir + "16cimmut.lq1"), records_before)
      << "the load must have stored other title records";

  EXPECT_EQ(xl_cimmut_reload(list), 1) << "the changed title records were not read";
  EXPECT_EQ(rows(), xtloads::kSame.order);

  // Narrowed to the laws' issuer as the new list names it.
  beallitstru* topic = new beallitstru;
  xl_topic_torol(topic);
  snprintf(topic->kibnev[0][0], XL_TOPIC_ISSUERNAME, "%s", xtfix::to_cwi2("Törvények").c_str());
  topic->kibtipus[0][0] = 'T';
  topic->kibszam = 1;
  EXPECT_EQ(xl_cimmut_topic(list, topic, -1, 0, 0, 0, nullptr), 0);
  delete topic;
  EXPECT_EQ(rows(), xtloads::kSame.order) << "the laws under their issuer";
  EXPECT_TRUE(app.calls.empty()) << app.calls.front().text;
}

// A command walks the list and, inside its walk, the document of every
// listed text is made (which walks the list too, and ends first). Another
// copy's load that follows is not read while the outer walk goes on: the
// list keeps its rows, each opening its own title's text; once the outer
// walk ends the list reads the load.
TEST_F(CopyHolds, WalkEndingInsideAnotherLeavesTheOuterHold) {
  const Form& f = xtloads::kReversed;
  const std::vector<std::string> before = rows();
  {
    XlListWalk outer(list);
    ASSERT_TRUE(outer.ok());
    int doc = xl_text_openindexall(list, 0, 0);
    ASSERT_GE(doc, 0);
    xl_text_close(doc);
    ASSERT_NO_FATAL_FAILURE(other_copy_loads(f));
    EXPECT_EQ(xl_cimmut_reload(list), 0) << "read again under the outer walk";
    EXPECT_EQ(rows(), before);
    for (long r = 0; r < (long)before.size(); r++)
      EXPECT_EQ(opened_text(r), first_paragraph(before[r])) << before[r];
    EXPECT_EQ(rows(), before);
  }
  EXPECT_EQ(xl_cimmut_reload(list), 1);
  EXPECT_EQ(rows(), f.order);
}

}  // namespace
