// The external-document commands through the dispatcher, in process on the
// test display: stand-in programs on the search path (scripts that note
// their name and arguments) are named in the settings file's program
// section, and every command must start the right one with the right file
// of the program directory or the right address. A missing program or file
// shows the command's text (message boxes print in self-test mode); the
// start page follows the interface language.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/appoptions.h"
#include "app/dispatch.h"
#include "app/extdocs.h"
#include "app/startup.h"
#include "common/appdirs.h"
#include "common/funcreg.h"
#include "common/inifile.h"
#include "tests/app/menurefresh_test_util.h"
#include "tests/support/files.h"
#include "tests/support/gui_wait.h"
#include "tests/support/need_display.h"
#include "tests/support/tempdir.h"
#include "tests/toolkit/gui_support.h"
#include "toolkit/extprog.h"

namespace {

// Expected in a box both when the browser cannot be started and when the file to show is gone:
// command 1109 must give it in either case. The tests add the title before it and the line end
// after it.
const char kBrowserFailed[] =
    "A Web böngésző elindítása nem sikerült, a Tavorin Kodrix nem találta meg!";
const char kWordFailed[] = "A WinWord elindítása nem sikerült, a Tavorin Kodrix nem találta meg!";

void write_file(const std::string& path, const std::string& text, mode_t mode = 0644) {
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  fputs(text.c_str(), f);
  fclose(f);
  chmod(path.c_str(), mode);
}

class ExtDocs : public testing::Test {
 protected:
  void SetUp() override {
    if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
    mrtest::build_frame("app_extdocs_gui_test");
    ASSERT_TRUE(tmp_.ok());
    dir_ = tmp_.path() + "/";
    bin_ = dir_ + "bin";
    // The closing slash is part of the value: file names are appended to it directly, here and in
    // the expected lines.
    prog_ = dir_ + "Program Dir/";
    log_ = dir_ + "started.txt";
    mkdir(bin_.c_str(), 0755);
    mkdir(prog_.c_str(), 0755);
    mkdir((prog_ + "Demo").c_str(), 0755);
    // Each script appends one line to the log, its own name and then its arguments joined by
    // spaces, so a start of tpdf with a file reads "tpdf <path>". Appending keeps the lines of
    // earlier starts, which done_ relies on. Mode 0755 lets the scripts be executed.
    for (const char* name : {"tbrowser", "tword", "tpdf", "thelp"})
      write_file(bin_ + "/" + name,
                 std::string("#!/bin/sh\nprintf '%s\\n' \"") + name + " $*\" >> '" + log_ + "'\n",
                 0755);
    // The files of the program directory the commands show; a folder and a
    // file in other letter case are found too.
    for (const char* name : {"szerzok.htm", "quibtb.doc", "TVW.DOT", "reszvet.rtf", "kerdoiv.rtf",
                             "megrend.rtf", "Demo/megrendelo.rtf", "hello.pdf",
                             "hirdetes.pdf", "magazin.pdf", "hirlevel.pdf", "hirleveldvd.pdf",
                             "hirlevel2.pdf", "sugo.chm", "ujdonsag.chm", "hirek.chm",
                             "Demo/bemutato.htm", "Demo/TERMEK1.swf", "Demo/termek2.swf",
                             "Demo/termek3.swf", "startpagehu.htm", "startpageen.htm",
                             "startpagede.htm"})
      write_file(prog_ + name, "x");
    for (int i = 1; i <= 8; i++)
      write_file(prog_ + "Demo/bemutato" + std::to_string(i) + ".swf", "x");
    mkdir((prog_ + "tananyag").c_str(), 0755);
    write_file(prog_ + "tananyag/index.htm", "x");

    // Copied into a string before setenv, which may invalidate the pointer getenv returned. An
    // unset PATH is kept as an empty one.
    saved_path_ = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (bin_ + ":/bin:/usr/bin").c_str(), 1);
    // Must come before the next line, which overwrites the same buffer.
    snprintf(saved_progdir_, sizeof saved_progdir_, "%s", progdir);
    snprintf(progdir, sizeof progdir, "%s", prog_.c_str());
    snprintf(FuncReg.helpfile1091, sizeof FuncReg.helpfile1091, "%s", "sugo.chm");
    FuncReg.dvd = 0;
    opciorendszer_language = 0;
    startpage_handle = -1;
    argv_test = 1;  // boxes print instead of waiting
    ini_clear();
    name_programs("tbrowser", "tword", "tpdf", "thelp");
  }
  void TearDown() override {
    // The scripts write to a log below tmp_, a member that outlives TearDown, so they are waited
    // for here while the directory still exists.
    xttest::pump_until([] { return extprog_reap() == 0; }, "every started stand-in to end");
    setenv("PATH", saved_path_.c_str(), 1);
    snprintf(progdir, sizeof progdir, "%s", saved_progdir_);
    FuncReg.helpfile1091[0] = 0;
    FuncReg.dvd = 0;
    opciorendszer_language = 0;
    argv_test = 0;
    ini_clear();
  }

  // The settings name the programs; the launchers take them.
  void name_programs(const char* browser, const char* word, const char* pdf, const char* help) {
    WriteIniFile("Programok", "Bongeszo", browser);
    WriteIniFile("Programok", "Szovegszerkeszto", word);
    WriteIniFile("Programok", "PDF", pdf);
    WriteIniFile("Programok", "Sugo", help);
    // Comes after the four writes so that it sees all the new names. Tests call this function
    // again halfway through to swap working names for unknown ones and back.
    load_external_programs();
  }

  // Runs the command; what the message boxes printed.
  std::string run(unsigned id) {
    testing::internal::CaptureStdout();
    long r = fgv_wintrel(273, id, 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, 1) << id;
    return out;
  }

  // The next line a stand-in noted (waits for it; "" when none comes).
  std::string next_start() {
    std::string s;
    // Waits for a line end at or after done_, so a line still being written is not taken. On a
    // timeout done_ stays where it was.
    if (!xttest::pump_until(
            [&] {
              s = xttest::file_text(log_);
              return s.find('\n', done_) != std::string::npos;
            },
            "a stand-in program to note its start"))
      return "";
    // With done_ 0 and the log "tpdf a\n", nl is 6, the line is "tpdf a" and done_ becomes 7, the
    // start of the next line.
    size_t nl = s.find('\n', done_);
    std::string line = s.substr(done_, nl - done_);
    done_ = nl + 1;
    return line;
  }

  // Nothing more was started (every started stand-in has finished).
  bool nothing_more_started() {
    // Without this wait a script that is still running could add its line after the size was
    // compared. The comparison holds if next_start has taken each expected line; in a test that
    // never calls it, done_ is 0 and the log must be empty.
    xttest::pump_until([] { return extprog_reap() == 0; }, "every started stand-in to end");
    return xttest::file_text(log_).size() == done_;
  }

  xttest::TempDir tmp_{"xtextdocs_"};
  std::string dir_, bin_, prog_, log_, saved_path_;
  char saved_progdir_[APPDIR_LEN];
  // Bytes of the log already handed out by next_start.
  size_t done_ = 0;
};

TEST_F(ExtDocs, EveryCommandStartsItsProgramWithItsFileOrAddress) {
  const std::string site = "http://www.tavorin.hu/";
  struct Case {
    unsigned id;
    std::string started;  // stand-in and argument
  };
  // The first word shows which of the four configured programs was chosen, the rest what it was
  // given: 11009 must reach the word processor with Demo/megrendelo.rtf below the program
  // directory.
  const Case cases[] = {
      {1005, "tbrowser " + site + "online/jelszo"},
      {1087, "tbrowser " + site},
      {1095, "tbrowser " + site + "tippek"},
      {1901, "tbrowser " + site + "kerdoiv"},
      {11013, "tbrowser " + site + "megrendeles"},
      {1310, "tbrowser " + site + "ado"},
      {1311, "tbrowser " + site + "partnerek/1"},
      {1316, "tbrowser " + site + "termekek/3"},
      {1109, "tbrowser " + prog_ + "szerzok.htm"},
      {1092, "tbrowser " + prog_ + "Demo/bemutato.htm"},
      {10966, "tbrowser " + prog_ + "tananyag/index.htm"},
      {1085, "tword " + prog_ + "quibtb.doc"},
      {1086, "tword " + prog_ + "TVW.DOT"},
      {1900, "tword " + prog_ + "reszvet.rtf"},
      {1902, "tword " + prog_ + "kerdoiv.rtf"},
      {11014, "tword " + prog_ + "megrend.rtf"},
      {11009, "tword " + prog_ + "Demo/megrendelo.rtf"},
      {1104, "tpdf " + prog_ + "hello.pdf"},
      {1903, "tpdf " + prog_ + "hirdetes.pdf"},
      {10968, "tpdf " + prog_ + "magazin.pdf"},
      {1118, "tpdf " + prog_ + "hirlevel.pdf"},
      {1119, "tpdf " + prog_ + "hirlevel2.pdf"},
      {1091, "thelp " + prog_ + "sugo.chm"},
      {1096, "thelp " + prog_ + "ujdonsag.chm"},
      {10967, "thelp " + prog_ + "hirek.chm"},
      {1106, "tbrowser " + prog_ + "Demo/TERMEK1.swf"},
      {1108, "tbrowser " + prog_ + "Demo/termek3.swf"},
      {11001, "tbrowser " + prog_ + "Demo/bemutato1.swf"},
      {11008, "tbrowser " + prog_ + "Demo/bemutato8.swf"},
  };
  // Each start is awaited before the next command runs, so the lines come in table order although
  // the programs run on their own.
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.id), "") << c.id << ": no message";
    EXPECT_EQ(next_start(), c.started) << c.id;
  }
  // The file of the DVD edition.
  FuncReg.dvd = 1;
  // The same command gave hirlevel.pdf in the table above, with the dvd flag at 0.
  EXPECT_EQ(run(1118), "");
  EXPECT_EQ(next_start(), "tpdf " + prog_ + "hirleveldvd.pdf");
  EXPECT_TRUE(nothing_more_started());
}

TEST_F(ExtDocs, MissingProgramOrFileShowsTheCommandsText) {
  // The help program keeps its working name; the other three are names that the search path does
  // not hold.
  name_programs("xt-no-such-browser", "xt-no-such-word", "xt-no-such-pdf", "thelp");
  struct Case {
    unsigned id;
    std::string box;  // what the message box printed; "" none
  };
  // The files are still in place here, so the program is the sole cause. The wording belongs to
  // the command and not to the program: 1085 and 11009 both use the word processor but show
  // different texts, and 1104 shows nothing. run also requires the result 1 for a failed start.
  const Case missing_program[] = {
      {1005, std::string("Figyelem ") + kBrowserFailed + "\r\n"},
      {1109, std::string("Figyelem ") + kBrowserFailed + "\r\n"},
      {1311, ""},
      {1085, std::string("Figyelem ") + kWordFailed + "\r\n"},
      {11009, "Figyelem A WinWord elindítása nem sikerült!\r\n"},
      {1104, ""},
      {1106,
       "Figyelem A bemutato elindítása nem sikerült, a Tavorin Kodrix nem találta meg!\r\n"},
      {11003, "Figyelem A bemutato elindítása nem sikerült!\r\n"},
  };
  for (const Case& c : missing_program) EXPECT_EQ(run(c.id), c.box) << c.id;

  // The programs are there, the files are not.
  name_programs("tbrowser", "tword", "tpdf", "thelp");
  // Done after the working names are back, so that a failure now comes from the file. The next
  // test builds its own tree and is not affected.
  remove((prog_ + "quibtb.doc").c_str());
  remove((prog_ + "szerzok.htm").c_str());
  remove((prog_ + "magazin.pdf").c_str());
  remove((prog_ + "Demo/bemutato5.swf").c_str());
  // With no help file named, 1091 must end without a box and without starting the help program.
  FuncReg.helpfile1091[0] = 0;
  const Case missing_file[] = {
      {1085, std::string("Figyelem ") + kWordFailed + "\r\n"},
      {1109, std::string("Figyelem ") + kBrowserFailed + "\r\n"},
      {10968, ""},
      {11005, "Figyelem A bemutato elindítása nem sikerült!\r\n"},
      {1091, ""},
      {1099, ""},
      {1103, "Figyelem A program nem található a gépen, telepítse a kiegészítő lemezről!\r\n"},
  };
  for (const Case& c : missing_file) EXPECT_EQ(run(c.id), c.box) << c.id;
  // No line was taken in this test, so the log must be empty: a command whose file is gone may not
  // start its program with the dead path.
  EXPECT_TRUE(nothing_more_started());
}

TEST_F(ExtDocs, StartPageFollowsTheLanguage) {
  // Indexed by the language number: 0, 1, 2.
  const char* pages[3] = {"startpagehu.htm", "startpageen.htm", "startpagede.htm"};
  for (int language = 0; language < 3; language++) {
    opciorendszer_language = language;
    // Each round begins as if no page had been opened; otherwise the 1 left by the round before
    // would already satisfy the check below.
    startpage_handle = -1;
    EXPECT_EQ(run(1111), "");
    EXPECT_EQ(next_start(), "tbrowser " + prog_ + pages[language]) << language;
    EXPECT_EQ(startpage_handle, 1);
  }
  // The browser went away: the page is opened again.
  EXPECT_EQ(run(1111), "");
  // The language is still 2 from the last round, hence the third page. The handle was not reset
  // before this run, so a handle of 1 must not keep the command from opening the page.
  EXPECT_EQ(next_start(), "tbrowser " + prog_ + pages[2]);

  name_programs("xt-no-such-browser", "tword", "tpdf", "thelp");
  EXPECT_EQ(run(1111), std::string("Figyelem ") + kBrowserFailed + "\r\n");
  // The test does not set the handle here; the last value it checked was 1, and the failed start
  // has to leave -1.
  EXPECT_EQ(startpage_handle, -1);
  EXPECT_TRUE(nothing_more_started());
}

}  // namespace
