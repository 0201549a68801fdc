// Plain-text export of the list kinds without a display: the rows are read
// straight from an engine started on a fixture installation through a window
// record that was never shown. A row the engine cannot give ends the export
// with what was written so far; kinds other than the lists write nothing.
// Relies on the engine, the fixture writer and the export module.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/xl_appservices.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "tests/fixture/fixture.h"
#include "tests/support/app_double.h"
#include "tests/support/files.h"
#include "tests/support/fs_limits.h"
#include "tests/support/open_env.h"
#include "tests/support/tempdir.h"
#include "views/listwin.h"
#include "views/textexport.h"

namespace {

class TmpServices : public XlHeadlessServices {
 public:
  const char* gettmpdir() override { return dir.c_str(); }
  std::string dir;
};

TEST(TextExport, RowsUntilTheFirstThatCannotBeRead) {
  xtfix::Database db;
  db.number = 1;
  db.name = "Jogszabályok";
  db.short_name = "JOG";
  db.type = 60;
  for (int k = 0; k < 2; k++) {
    xtfix::Document d;
    d.file_name = xtfix::make_file_name(2001, 'T', k + 1, "TV");
    d.title = std::to_string(k + 1) + ". törvény";
    d.extra = "kivonat";
    d.kind = 1;
    d.paragraphs.push_back({"Első bekezdés"});
    db.documents.push_back(d);
  }
  xtfix::Installation in;
  in.databases.push_back(db);
  xtopen::Installed inst(in);
  ASSERT_TRUE(inst.ok()) << inst.error();
  ASSERT_EQ(0, inst.start());
  int cim = xl_cimmut_open(xl_dbase_no2dt(1), 0);
  ASSERT_GE(cim, 0);

  xttest::TempDir dir("xtexport_");
  TmpServices services;
  services.dir = dir.path() + "/";
  ScopedService<XlAppServices> use_services(xl_app_services, services);
  const std::string file = services.dir + "tavorin.exp";
  const std::string rows = "1. t\xf6rv\xe9ny  kivonat\n2. t\xf6rv\xe9ny  kivonat\n";

  struct Case {
    const char* what;
    int kind;
    int count;  // rows the record claims
    int append;
    int want_result;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"every row", HK_CIMMUTATO, 2, 0, 2, rows},
      {"a text kind is not a list: the file stays", HK_JOGSZAB, 2, 0, -1, rows},
      {"the picture leaves the file as it is", HK_WMF, 1, 0, -1, rows},
      {"rows past the list end the export", HK_CIMMUTATO, 5, 0, 2, rows},
      {"appended", HK_CIMMUTATO, 2, 1, 2, rows + rows},
      {"no rows starts the file anew", HK_CIMMUTATO, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tagListWinData w;
    memset(&w, 0, sizeof w);
    w.kind = c.kind;
    w.mt = cim;
    w.count = c.count;
    EXPECT_EQ(c.want_result, textexport_list(&w, 1, c.append));
    EXPECT_EQ(c.want, xttest::file_text(file));
  }
  tagListWinData w;
  memset(&w, 0, sizeof w);
  w.kind = HK_CIMMUTATO;
  w.mt = cim;
  w.count = 2;
  // A link planted at the export's name is replaced, never written or read
  // through, also when appending.
  const std::string victim = services.dir + "victim";
  ASSERT_TRUE(xttest::write_file(victim, "keep"));
  for (int append : {0, 1}) {
    SCOPED_TRACE(append);
    std::remove(file.c_str());
    ASSERT_EQ(0, symlink(victim.c_str(), file.c_str()));
    EXPECT_EQ(2, textexport_list(&w, 1, append));
    EXPECT_EQ("keep", xttest::file_text(victim));
    struct stat st;
    ASSERT_EQ(0, lstat(file.c_str(), &st));
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(rows, xttest::file_text(file));
  }
  // An export the file-size limit stops keeps the previous one and says so.
  int r = xttest::with_fsize_limit((long)rows.size() + 5, [&] {
    AppDouble app;
    app.tmpdir = services.dir;
    textexport_list(&w, 1, 1);
    return app.count_text("tavorin.exp") == 1 && app.count_text("sikertelen") == 1 ? 1 : 0;
  });
  EXPECT_EQ(1, r);
  EXPECT_EQ(rows, xttest::file_text(file));
}

}  // namespace
