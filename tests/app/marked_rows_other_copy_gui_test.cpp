// Commands over the marked rows of a title index of online database 16,
// after another copy of the program (a child process on the same
// installation and write directory) loaded a new title index of it: the
// very same titles, the three laws reversed, or a new law put first. In
// process on the test display, with the real title-index window and the
// commands chosen by their menu ids through the dispatcher: the rows are
// marked with the marking commands, then the HTML export writes the page of
// every marked title once and the index page lists them in the list's
// order; the print dialog, confirmed, prints every marked row once; the
// plain-text export of the marked rows follows the list stored now; and the
// window shows the list read again with the marks of its titles.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/appservices.h"
#include "app/dispatch.h"
#include "app/engwin.h"
#include "common/appdirs.h"
#include "common/cmdids.h"
#include "common/funcreg.h"
#include "common/messages.h"
#include "common/options.h"
#include "common/resource.h"
#include "dialogs/optdlg.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_fnames.h"
#include "engine/xl_lookup.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "tests/app/app_doubles.h"
#include "tests/app/kept_windows.h"
#include "tests/app/menurefresh_test_util.h"
#include "tests/support/app_double.h"
#include "tests/support/files.h"
#include "tests/support/gui_wait.h"
#include "tests/support/need_display.h"
#include "tests/support/tempdir.h"
#include "tests/support/title_loads.h"
#include "tests/toolkit/dialog_gui_env.h"
#include "tests/toolkit/gui_support.h"
#include "toolkit/extprog.h"
#include "toolkit/options.h"
#include "views/docwindow.h"
#include "views/forward.h"
#include "views/listwin.h"
#include "views/printset.h"

namespace {

using xtloads::Form;
using xtloads::kPutFirst;
using xtloads::kDropped;
using xtloads::kReversed;
using xtloads::kReworded;
using xtloads::kSame;

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}
int count_of(const std::string& s, const std::string& what) {
  int n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) n++;
  return n;
}

// The first paragraph of a law as an exported page holds it (ISO-8859-2).
std::string page_text(const std::string& name) {
  std::string utf8 = xtloads::first_paragraphs().at(name), out;
  const std::pair<const char*, char> letters[] = {
      {"ő", '\xF5'}, {"ö", '\xF6'}, {"é", '\xE9'}, {"á", '\xE1'}};
  for (size_t k = 0; k < utf8.size();) {
    bool done = false;
    for (const auto& l : letters)
      if (utf8.compare(k, 2, l.first) == 0) {
        out += l.second;
        k += 2;
        done = true;
        break;
      }
    if (!done) out += utf8[k++];
  }
  return out;
}

// The names of the form's order that were marked: the second and the third
// law.
std::vector<std::string> marked_of(const Form& f) {
  std::vector<std::string> out;
  for (const std::string& n : f.order)
    if (n == "A10T0002.TV" || n == "A10T0003.TV") out.push_back(n);
  return out;
}

TEST(MarkedRowsOtherCopyChild, DISABLED_Loads) {
  if (!xtloads::run_other_copy()) GTEST_SKIP() << "run by the MarkedRowsOtherCopy cases only";
}

class MarkedRowsOtherCopy : public testing::Test, protected apptest::KeptWindows {
 protected:
  void SetUp() override {
    if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
    mrtest::build_frame("app_marked_rows_other_copy_gui_test");
    FirstDialog = nullptr;
    for (int i = 0; i < DLG_STACK_SLOTS; i++) DialogOnList[i] = -1;
    in_.reset(new xtopen::Installed(xtloads::installation()));
    ASSERT_TRUE(in_->ok()) << in_->error();
    ASSERT_EQ(in_->start(), 0);
    dir_ = in_->db(1).dir;
    work_ = in_->written().write_dir;
    app_.tmpdir = work_;
    for (const char* f : {"16cimmut.mn1", "16cimmut.lq1", "16versio.dat", "16data.ptr",
                          "16datum.dat", "00000001.s16"})
      files_.push_back(dir_ + f);
    for (const std::string& f : files_)
      first_state_.push_back(exists(f) ? xttest::file_text(f) : "<missing>");
    progtype_ = FuncReg.progtype;
    FuncReg.progtype = 100;
    FuncReg.opendno = -1;
    snprintf(saved_rfn_, sizeof saved_rfn_, "%s", rfn);
    snprintf(rfn, sizeof rfn, "%s/program/source/def.rs", XT_BINARY_DIR);
    oldalak_ = opcionyomtatas_oldalak;
    // The browser notes the file it was started on.
    browser_log_ = scratch_ / "browser.txt";
    const std::string script = scratch_ / "browser.sh";
    ASSERT_TRUE(xttest::write_file(script, "#!/bin/sh\necho \"$1\" >> '" + browser_log_ + "'\n"));
    chmod(script.c_str(), 0755);
    snprintf(saved_browser_, sizeof saved_browser_, "%s", ExtApps[3]);
    snprintf(ExtApps[3], sizeof ExtApps[3], "%s", script.c_str());
    // Printing into a file of the write directory, with the program's prolog.
    snprintf(saved_srcdir_, sizeof saved_srcdir_, "%s", srcdir);
    snprintf(srcdir, sizeof srcdir, "%s", src_.slashed().c_str());
    ASSERT_TRUE(xttest::write_file(
        src_ / "prolog.ps", xttest::file_text(std::string(XT_SOURCE_DIR) + "/resources/prolog.ps")));
    ASSERT_TRUE(xttest::write_file(src_ / "clock1.bmp", xtfix::make_bmp(8, 8, 2)));
    ASSERT_TRUE(xttest::write_file(src_ / "modify.bmp", xtfix::make_bmp(4, 4, 3)));
    snprintf(saved_icon_, sizeof saved_icon_, "%s", FuncReg.icons[3]);
    snprintf(FuncReg.icons[3], sizeof FuncReg.icons[3], "modify.bmp");
    SetGlobalPrinterSettings("tester", 0, 0, 1, 1, 1, 1, 0, 0, 1, 20, 20, 20, 30, 0, 100);
    InitPrinting();
    default_printsettings();
    printset_apply_target();
  }
  void TearDown() override {
    close_kept();
    snprintf(ExtApps[3], sizeof ExtApps[3], "%s", saved_browser_);
    snprintf(srcdir, sizeof srcdir, "%s", saved_srcdir_);
    snprintf(FuncReg.icons[3], sizeof FuncReg.icons[3], "%s", saved_icon_);
    snprintf(rfn, sizeof rfn, "%s", saved_rfn_);
    opcionyomtatas_oldalak = oldalak_;
    FuncReg.progtype = progtype_;
    in_.reset();
  }

  // Database 16 as it was written, and its title index shown in a window,
  // every row but the first marked through the marking commands.
  int index_marked() {
    for (size_t k = 0; k < files_.size(); k++) {
      if (first_state_[k] == "<missing>")
        unlink(files_[k].c_str());
      else if (!xttest::write_file(files_[k], first_state_[k]))
        return -1;
    }
    const int d16 = xl_dbase_no2dt(16);
    int slot = xl_cimmut_open(d16, 0);
    if (slot < 0) return -1;
    int h = keep(EngineCreateCimmutWindow(d16, slot, mt_to_handle(slot, HK_CIMMUTATO), "test"));
    if (h <= 0) return -1;
    activate(h);
    fgv_wintrel(273, IDM_CIMMUTATO_FULLSELE, 0);
    fgv_wintrel(273, IDM_CIMMUTATO_AKTSELE, 0);  // the current row, the first
    xttest::settle();
    return h;
  }
  void other_copy_loads(const Form& f) {
    ASSERT_EQ(xtloads::load_in_other_copy(f, in_->written().root, work_,
                                          "MarkedRowsOtherCopyChild.DISABLED_Loads",
                                          scratch_ / "other.out"),
              0)
        << xttest::file_text(scratch_ / "other.out");
  }
  // The file names of the window's rows, and those of its marked rows, as
  // the window draws them.
  void window_rows(int h, std::vector<std::string>* rows, std::vector<std::string>* marked) {
    tagListWinData* w = get_child(h);
    ASSERT_NE(w, nullptr);
    DocWindow& kind = *docwindow_of_kind(HK_CIMMUTATO);
    for (long r = 0; r < w->count; r++) {
      char name[XL_FNAMELEN + 1];
      rows->push_back(xl_cimmut_textname(w->mt, r, name));
      if (kind.row_mark(w, (int)r) > 0) marked->push_back(name);
    }
  }
  // The window shows the list the command walked, with the form's marks,
  // and no box was shown.
  void window_kept(int h, const Form& f) {
    std::vector<std::string> rows, marked;
    ASSERT_NO_FATAL_FAILURE(window_rows(h, &rows, &marked));
    EXPECT_EQ(rows, f.order);
    EXPECT_EQ(marked, marked_of(f));
    EXPECT_TRUE(app_.calls.empty()) << app_.calls.front().text;
  }
  std::string browsed() { return exists(browser_log_) ? xttest::file_text(browser_log_) : ""; }

  std::unique_ptr<xtopen::Installed> in_;
  AppDouble app_;
  std::string dir_, work_, browser_log_;
  std::vector<std::string> files_, first_state_;
  xttest::TempDir scratch_, src_;
  char saved_rfn_[RESNAME_LEN] = "";
  char saved_browser_[sizeof ExtApps[3]] = "";
  char saved_srcdir_[sizeof srcdir] = "";
  char saved_icon_[sizeof FuncReg.icons[3]] = "";
  int oldalak_ = 0, progtype_ = 0;
};

// HTML export (1003) of the marked rows after the other copy's load: a page
// for every marked title, none for the unmarked one, the index page linking
// each once in the list's order, and the browser started on it.
TEST_F(MarkedRowsOtherCopy, HtmlExportWritesEveryMarkedTitleOnce) {
  for (const Form* f : {&kSame, &kReversed, &kPutFirst}) {
    SCOPED_TRACE(f->what);
    int h = index_marked();
    ASSERT_GT(h, 0);
    for (const auto& n : xtloads::first_paragraphs()) remove((work_ + n.first + ".html").c_str());
    remove((work_ + "index_kodrix.html").c_str());
    remove(browser_log_.c_str());
    ASSERT_NO_FATAL_FAILURE(other_copy_loads(*f));

    EXPECT_EQ(fgv_wintrel(273, IDM_EXPORT_HTML, 0), 1);
    const std::string index = xttest::file_text(work_ + "index_kodrix.html");
    std::vector<std::string> linked;
    for (size_t at = index.find("<a href=\""); at != std::string::npos;
         at = index.find("<a href=\"", at + 1))
      linked.push_back(index.substr(at + 9, 11));
    EXPECT_EQ(linked, marked_of(*f));
    for (const std::string& n : marked_of(*f)) {
      const std::string page = xttest::file_text(work_ + n + ".html");
      EXPECT_NE(page.find(page_text(n)), std::string::npos)
          << "the page of " << n << " holds its own text";
    }
    EXPECT_FALSE(exists(work_ + "A10T0001.TV.html")) << "the unmarked title";
    EXPECT_TRUE(xttest::pump_until([&] { return !browsed().empty(); }, "the browser started"));
    EXPECT_EQ(browsed(), work_ + "index_kodrix.html\n");
    ASSERT_NO_FATAL_FAILURE(window_kept(h, *f));
    close_kept();
  }
}

// The user narrowed the list: a saved selection of the whole index loaded
// into it, A10T0002 marked and taken out with the command that saves the
// selection back without its marked rows (10244), every row left marked
// (1026). After the other copy's load, whatever it changed, the window
// shows the narrowed list (a law new in the load not added to it), and the
// HTML export (1003) writes the pages of those titles only: the removed
// title comes back nowhere.
TEST_F(MarkedRowsOtherCopy, HtmlExportOfANarrowedListLeavesOutTheRemovedTitle) {
  for (const Form* f : {&kReworded, &kReversed, &kPutFirst, &kDropped}) {
    SCOPED_TRACE(f->what);
    int h = index_marked();
    ASSERT_GT(h, 0);
    fgv_wintrel(273, IDM_CIMMUTATO_KILLSELE, 0);
    const int slot = get_child(h)->mt;
    char ext[16], title[XL_SZKTITLE] = "Szukites", file[XL_PATHMAX + 1];
    xl_dbase_szkext(xl_dbase_no2dt(16), ext);
    snprintf(file, sizeof file, "%sszukites%s", work_.c_str(), ext);
    ASSERT_EQ(xl_cimmut_save(slot, title, 0, file, 1), 0);
    ASSERT_EQ(xl_cimmut_load(slot, file, 1), 0);
    cmd_windows->reload(h);
    ASSERT_EQ(xl_cimmut_paraseleset(slot, 1, 1), 0);  // the row of A10T0002
    fgv_wintrel(273, IDM_CIMMUTATO_TOPICRESAVE, 0);
    fgv_wintrel(273, IDM_CIMMUTATO_FULLSELE, 0);
    xttest::settle();
    std::vector<std::string> rows, marked;
    ASSERT_NO_FATAL_FAILURE(window_rows(h, &rows, &marked));
    ASSERT_EQ(rows, (std::vector<std::string>{"A10T0001.TV", "A10T0003.TV"}));
    for (const auto& n : xtloads::first_paragraphs()) remove((work_ + n.first + ".html").c_str());
    remove((work_ + "index_kodrix.html").c_str());
    remove(browser_log_.c_str());
    ASSERT_NO_FATAL_FAILURE(other_copy_loads(*f));

    EXPECT_EQ(fgv_wintrel(273, IDM_EXPORT_HTML, 0), 1);
    std::vector<std::string> want;
    for (const std::string& n : f->order)
      if (n != "A10T0002.TV" && n != "A10T0004.TV") want.push_back(n);
    const std::string index = xttest::file_text(work_ + "index_kodrix.html");
    std::vector<std::string> linked;
    for (size_t at = index.find("<a href=\""); at != std::string::npos;
         at = index.find("<a href=\"", at + 1))
      linked.push_back(index.substr(at + 9, 11));
    EXPECT_EQ(linked, want);
    EXPECT_FALSE(exists(work_ + "A10T0002.TV.html")) << "the title the user took out";
    for (const std::string& n : want)
      EXPECT_NE(xttest::file_text(work_ + n + ".html").find(page_text(n)), std::string::npos)
          << "the page of " << n << " holds its own text";
    rows.clear();
    marked.clear();
    ASSERT_NO_FATAL_FAILURE(window_rows(h, &rows, &marked));
    EXPECT_EQ(rows, want);
    EXPECT_EQ(marked, want);
    close_kept();
  }
}

// The print command (1000) on the marked rows after the other copy's load:
// its dialog, confirmed, keeps to the marked rows, and every marked title
// is printed once.
TEST_F(MarkedRowsOtherCopy, PrintingOfTheMarkedRowsPrintsEachOnce) {
  for (const Form* f : {&kSame, &kReversed, &kPutFirst}) {
    SCOPED_TRACE(f->what);
    int h = index_marked();
    ASSERT_GT(h, 0);
    const std::string out = work_ + "tavorin.ps";
    remove(out.c_str());
    ASSERT_NO_FATAL_FAILURE(other_copy_loads(*f));

    dlgtest::Script s;
    s.then([&] {
       DialogData_tag* d = dlg_find(DLG_OPT_NYOMTATAS);
       for (int i = 0; d && i < d->nbuttons; i++)
         if (d->buttons[i].id == 1) dlgtest::click(d->buttons[i].w);
     })
        .start();
    fgv_wintrel(273, IDM_TAVORIN_NYOMTAT, 0);
    xttest::settle();
    const std::string ps = xttest::file_text(out);
    ASSERT_NE(ps.find("endpg\n%%EOF\n"), std::string::npos) << "the document printed";
    for (const std::string& n : f->order)
      EXPECT_EQ(count_of(ps, n), n == "A10T0002.TV" || n == "A10T0003.TV" ? 1 : 0) << n;
    ASSERT_NO_FATAL_FAILURE(window_kept(h, *f));
    close_kept();
  }
}

// The plain-text export (its command, the marked rows only) after the other
// copy's load: the marked titles in the order of the list stored now, each
// once.
TEST_F(MarkedRowsOtherCopy, TextExportOfTheMarkedRowsFollowsTheListStoredNow) {
  apptest::Boxes boxes;  // "Csak a kijelölt sorokat ...?": Igen
  ScopedService<AppBoxes> use_boxes(app_boxes, boxes);
  for (const Form* f : {&kSame, &kReversed, &kPutFirst}) {
    SCOPED_TRACE(f->what);
    int h = index_marked();
    ASSERT_GT(h, 0);
    const std::string out = work_ + "tavorin.exp";
    remove(out.c_str());
    ASSERT_NO_FATAL_FAILURE(other_copy_loads(*f));

    fgv_wintrel(273, IDM_TAVORIN_EXPORT, 0);
    xttest::settle();
    std::vector<std::string> names;
    const std::string text = xttest::file_text(out);
    for (size_t at = text.find("A10T000"); at != std::string::npos;
         at = text.find("A10T000", at + 1))
      names.push_back(text.substr(at, 11));
    EXPECT_EQ(names, marked_of(*f)) << text;
    close_kept();
  }
}

}  // namespace
