// The commands that walk every listed or marked title of a title index of
// online database 16 (the one document of every listed text, the counts,
// the HTML export of the marked rows) while another copy of the program (a
// child process on the same installation and write directory) loads a new
// title index of it: one that lists a new law whose text is not stored yet,
// first; one that drops a listed law while the command walks the list (the
// load run from the document's own progress step, or while a walk holds the
// list). Checked: what opens is in the result once each, what does not is
// named or counted, and the export's message says what happened. Also the
// translations of these messages, whose noun agrees with the count.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/htmlexport.h"
#include "common/appdirs.h"
#include "common/apptext.h"
#include "common/messages.h"
#include "common/szotar.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_click.h"
#include "engine/xl_lookup.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "search/xl_indexall.h"
#include "tests/fixture/fixture.h"
#include "tests/support/app_double.h"
#include "tests/support/files.h"
#include "tests/support/open_env.h"
#include "tests/support/tempdir.h"
#include "tests/support/title_loads.h"
#include "views/docwindow.h"

namespace {

using xtloads::Form;
using xtloads::kDropped;
using xtloads::kPutFirst;

const Form kOnlyNew = {"only the new law, its text not stored", {"A10T0004.TV"}, ""};

std::string cwi(const char* utf8) {
  char buf[1024];
  apptext_cwi(utf8, buf, sizeof buf);
  return buf;
}

// The engine services with the document's progress step as the moment
// another copy's load comes: at the step before row `at`, once.
class StepDouble : public AppDouble {
 public:
  int xl_waitfv(int a, int b, int c) override {
    if (b == at && on_step) {
      auto run = on_step;
      on_step = nullptr;
      run();
    }
    return AppDouble::xl_waitfv(a, b, c);
  }
  long at = -1;
  std::function<void()> on_step;
};

class WalkLeftOut : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(inst.ok()) << inst.error();
    // This copy stays started: its marker keeps the other copy's start from
    // taking this one's files for leftovers.
    ASSERT_EQ(inst.start(), 0);
    work = inst.written().write_dir;
    const std::string dir = inst.db(1).dir;
    files = {dir + "16cimmut.mn1", dir + "16cimmut.lq1", dir + "16versio.dat", dir + "16data.ptr",
             dir + "16datum.dat",  dir + "00000001.s16"};
    for (const std::string& f : files)
      first_state.push_back(access(f.c_str(), F_OK) == 0 ? xttest::file_text(f) : "<missing>");
  }
  void TearDown() override {
    if (list >= 0) xl_cimmut_close(list);
    list = -1;
    argv_test = 0;
  }
  // Database 16 as the installation was written, and its title index
  // opened anew in this copy (as the user opened it before the load).
  void begin() {
    if (list >= 0) xl_cimmut_close(list);
    list = -1;
    for (size_t k = 0; k < files.size(); k++) {
      if (first_state[k] == "<missing>")
        unlink(files[k].c_str());
      else
        ASSERT_TRUE(xttest::write_file(files[k], first_state[k]));
    }
    list = xl_cimmut_open(xl_dbase_no2dt(16), 0);
    ASSERT_GE(list, 0);
    ASSERT_EQ(rows(), (std::vector<std::string>{"A10T0001.TV", "A10T0002.TV", "A10T0003.TV"}));
    app.calls.clear();
  }

  // Another copy loads the form's title index only (no text with it) and
  // ends; its run is WalkLeftOutChild.DISABLED_Loads of this program.
  void other_copy_loads(const Form& f) {
    ASSERT_EQ(xtloads::load_replies_in_other_copy(xtloads::title_reply(f), "",
                                                  inst.written().root, work,
                                                  "WalkLeftOutChild.DISABLED_Loads",
                                                  scratch / "other.out"),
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
  // The title the list shows for law `name` (as the commands name it).
  static std::string title_of(const std::string& name) {
    return xtfix::to_cwi2("Törvény " + name);
  }
  // The characters and paragraphs the counts give the stored law `name`.
  static void count_of(const std::string& name, long* chars, long* paras) {
    int t = xl_text_opendbase(16, const_cast<char*>(name.c_str()));
    ASSERT_GE(t, 0) << name;
    long n = xl_text_paracount(t);
    for (long p = 0; p < n; p++) *chars += (long)strlen(xl_text_str(t, p));
    if (n > 2) *paras += n - 2;
    xl_text_close(t);
  }
  // The laws the document holds, by the file names in its title rows.
  static std::vector<std::string> document_laws(int doc) {
    std::vector<std::string> out;
    for (long p = 0; p < xl_text_paracount(doc); p++) {
      std::string para = xl_text_str(doc, p);
      size_t at = para.find("A10T000");
      if (at != std::string::npos && para.find("#TAB#") != std::string::npos)
        out.push_back(para.substr(at, 11));
    }
    return out;
  }

  xtopen::Installed inst{xtloads::installation()};
  std::string work;
  std::vector<std::string> files, first_state;
  xttest::TempDir scratch;
  StepDouble app;
  int list = -1;
};

TEST(WalkLeftOutChild, DISABLED_Loads) {
  if (!xtloads::run_other_copy()) GTEST_SKIP() << "run by the WalkLeftOut cases only";
}

// The document of every listed text holds each text that opens once, in
// the list's order, and names the titles it left out; when none opens,
// nothing is made and the caller learns that.
TEST_F(WalkLeftOut, DocumentHoldsEveryTextThatOpensAndNamesTheOthers) {
  const struct {
    const char* what;
    const Form* form;
    long during;  // the load comes at the step before this row; -1 before the command
    int result;   // 0: a document
    std::vector<std::string> holds, left_out;
  } cases[] = {
      {"a new law without text listed first", &kPutFirst, -1, 0,
       {"A10T0001.TV", "A10T0002.TV", "A10T0003.TV"}, {"A10T0004.TV"}},
      {"a listed law dropped while the document is made", &kDropped, 1, 0,
       {"A10T0001.TV", "A10T0003.TV"}, {"A10T0002.TV"}},
      {"no listed text opens", &kOnlyNew, -1, XL_INDEXALL_NONE, {}, {"A10T0004.TV"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(begin());
    if (c.during < 0) {
      ASSERT_NO_FATAL_FAILURE(other_copy_loads(*c.form));
    } else {
      app.at = c.during;
      app.on_step = [&] { other_copy_loads(*c.form); };
    }
    std::vector<std::string> left_out = {"left from before"};
    int doc = xl_text_openindexall(list, 1, 0, &left_out);
    EXPECT_EQ(app.on_step, nullptr) << "the load came";
    std::vector<std::string> want_out;
    for (const std::string& n : c.left_out) want_out.push_back(title_of(n));
    EXPECT_EQ(left_out, want_out);
    if (c.result == 0) {
      EXPECT_GE(doc, 0);
      if (doc >= 0) {
        EXPECT_EQ(document_laws(doc), c.holds);
        xl_text_close(doc);
      }
    } else {
      EXPECT_EQ(doc, c.result);
    }
    EXPECT_TRUE(app.calls.empty()) << app.calls.front().text;
  }
}

// The counts of a title index count every listed text that opens and say
// how many they could not count.
TEST_F(WalkLeftOut, CountsEveryTextThatOpensAndHowManyDidNot) {
  const struct {
    const char* what;
    const Form* form;
    bool during;  // the load comes while a walk holds the list
    std::vector<std::string> counted;
    long missed;
  } cases[] = {
      {"a new law without text listed first", &kPutFirst, false,
       {"A10T0001.TV", "A10T0002.TV", "A10T0003.TV"}, 1},
      {"a listed law dropped during the count", &kDropped, true, {"A10T0001.TV", "A10T0003.TV"},
       1},
      {"no listed text opens", &kOnlyNew, false, {}, 1},
  };
  const DocWindow& index = docwindow_kind(HK_CIMMUTATO);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(begin());
    long want_chars = 0, want_paras = 0;
    for (const std::string& n : c.counted) count_of(n, &want_chars, &want_paras);
    long chars = 0, paras = 0, missed = -1;
    if (c.during) {
      // The count's walk has begun over the list as read before the load.
      XlListWalk walk(list);
      ASSERT_TRUE(walk.ok());
      ASSERT_NO_FATAL_FAILURE(other_copy_loads(*c.form));
      missed = index.count(list, &chars, &paras);
    } else {
      ASSERT_NO_FATAL_FAILURE(other_copy_loads(*c.form));
      missed = index.count(list, &chars, &paras);
    }
    EXPECT_EQ(want_chars > 0, !c.counted.empty());
    EXPECT_EQ(chars, want_chars);
    EXPECT_EQ(paras, want_paras);
    EXPECT_EQ(missed, c.missed);
  }
}

// The HTML export of the marked rows stopped by a marked law it cannot
// export says which law and what happened: taken out of the title index by
// a load while the export walked the list (not "the title index just
// downloaded": this copy downloaded nothing), or without a stored text.
TEST_F(WalkLeftOut, HtmlExportSaysWhyAMarkedLawStoppedIt) {
  const struct {
    const char* what;
    const Form* form;
    bool during;
    std::string first_page, stopped_at, said;
  } cases[] = {
      {"a marked law dropped during the export", &kDropped, true, "A10T0001.TV", "A10T0002.TV",
       "A(z) %s jogszabály már nem szerepel az adatbázis címmutatójában, ezért az exportálás "
       "itt megszakadt."},
      {"a marked new law without text listed first", &kPutFirst, false, "", "A10T0004.TV",
       "A(z) %s jogszabály szövege nem nyitható meg, ezért az exportálás itt megszakadt."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(begin());
    xttest::TempDir out;
    std::string dir = out.slashed();
    char path[4096] = "x";
    argv_test = 1;  // the box prints and answers at once
    int rc;
    testing::internal::CaptureStdout();
    if (c.during) {
      for (long r = 0; r < 3; r++) ASSERT_EQ(xl_cimmut_paraseleset(list, r, 1), 0);
      XlListWalk walk(list);
      ASSERT_TRUE(walk.ok());
      other_copy_loads(*c.form);
      rc = export_cimmut_html(list, &dir[0], path, sizeof path);
    } else {
      other_copy_loads(*c.form);
      ASSERT_EQ(xl_cimmut_reload(list), 1);
      ASSERT_EQ(rows().front(), c.stopped_at);
      for (long r = 0; r < (long)rows().size(); r++)
        ASSERT_EQ(xl_cimmut_paraseleset(list, r, 1), 0);
      rc = export_cimmut_html(list, &dir[0], path, sizeof path);
    }
    std::string printed = testing::internal::GetCapturedStdout();
    argv_test = 0;
    EXPECT_EQ(rc, 1) << "not reported done";
    EXPECT_STREQ(path, "");
    char said[1024];
    snprintf(said, sizeof said, cwi(c.said.c_str()).c_str(), title_of(c.stopped_at).c_str());
    EXPECT_EQ(printed, "Figyelem! " + std::string(said) + "\r\n")
        << (app.calls.empty() ? "" : app.calls.front().text);
    EXPECT_EQ(printed.find(cwi("most letöltött")), std::string::npos) << printed;
    if (!c.first_page.empty()) {
      EXPECT_EQ(access((dir + c.first_page + ".html").c_str(), F_OK), 0) << "written before";
    }
    EXPECT_NE(access((dir + c.stopped_at + ".html").c_str(), F_OK), 0);
  }
}

// The messages in English and German: the noun agrees with the count.
TEST(WalkLeftOutTexts, MessagesAreTranslatedWithTheirCountsNoun) {
  const struct {
    int language;
    const char* hu;
    long n;
    const char* names;
    const char* want;
  } cases[] = {
      {1, "Egy jogszabály szövege nem nyitható meg, ezért nincs benne a számolásban.", 1, "",
       "The text of one law cannot be opened, so it is not in the count."},
      {1, "%ld jogszabály szövege nem nyitható meg, ezért nincsenek benne a számolásban.", 303, "",
       "The texts of 303 laws cannot be opened, so they are not in the count."},
      {2, "%ld jogszabály szövege nem nyitható meg, ezért nincsenek benne a számolásban.", 2, "",
       "Die Texte von 2 Rechtsnormen lassen sich nicht öffnen und sind daher nicht mitgezählt."},
      {1, "Egy jogszabály szövege nem nyitható meg, ezért kimaradt a dokumentumból: %s", 1,
       "Törvény A10T0004.TV",
       "The text of one law cannot be opened, so it is left out of the document: Törvény "
       "A10T0004.TV"},
      {1, "%ld jogszabály szövege nem nyitható meg, ezért kimaradtak a dokumentumból: %s", 2,
       "Törvény A10T0004.TV; Törvény A10T0002.TV",
       "The texts of 2 laws cannot be opened, so they are left out of the document: Törvény "
       "A10T0004.TV; Törvény A10T0002.TV"},
      {2, "Egy jogszabály szövege nem nyitható meg, ezért kimaradt a dokumentumból: %s", 1,
       "Törvény A10T0004.TV",
       "Der Text einer Rechtsnorm lässt sich nicht öffnen und fehlt daher im Dokument: Törvény "
       "A10T0004.TV"},
      {1, "A(z) %s jogszabály már nem szerepel az adatbázis címmutatójában, ezért az exportálás "
          "itt megszakadt.",
       0, "Törvény A10T0002.TV",
       "The law Törvény A10T0002.TV is no longer in the database's title index, so the export "
       "stopped there."},
      {1, "A(z) %s jogszabály szövege nem nyitható meg, ezért az exportálás itt megszakadt.", 0,
       "Törvény A10T0004.TV",
       "The text of the law Törvény A10T0004.TV cannot be opened, so the export stopped there."},
  };
  const int saved = opciorendszer_language;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hu);
    opciorendszer_language = c.language;
    std::string format = cwi(c.hu), names = cwi(c.names);
    char text[1024], out[1024];
    if (strstr(c.hu, "%ld"))
      snprintf(text, sizeof text, format.c_str(), c.n, names.c_str());
    else
      snprintf(text, sizeof text, format.c_str(), names.c_str());
    const char* t = szotar_fgv(text);
    if (t == text) t = szotar_filled(text, out, sizeof out);
    ASSERT_NE(t, nullptr) << "no row fits";
    EXPECT_EQ(std::string(t), cwi(c.want));
  }
  opciorendszer_language = saved;
}

}  // namespace
