// Tests of the automatic-download settings: the connection values round
// trip through "qiro.inix" (the passwords never reach the file), the
// defaults for an empty server and port, unreadable settings files (an
// empty store, the file kept until the user saves), the online load state
// of the options dialog, the watch commands on a database and a law text
// of a fixture installation, and the centre window of the watcher.
#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/funcreg.h"
#include "common/messages.h"
#include "engine/xl_catalog.h"
#include "engine/xl_codepage.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "engine/xl_timestate.h"
#include "online/qiro.h"
#include "tests/online/online_app_double.h"
#include "tests/fixture/fixture_centre.h"
#include "tests/support/app_double.h"
#include "tests/support/files.h"
#include "tests/support/fs_limits.h"
#include "tests/support/open_env.h"
#include "tests/support/tempdir.h"

namespace {

const std::string kBom = "\xEF\xBB\xBF";

struct Settings {
  xttest::TempDir dir{"xtqiro_"};
  std::string conn() const { return dir.slashed() + "qiro.inix"; }
  std::string watch() const { return dir.slashed() + "qirowatch.inix"; }
  void bind() { qiro_bind(conn().c_str(), watch().c_str()); }
};

tag_retstru_dlg_qiro_settings record(const char* user, const char* password) {
  tag_retstru_dlg_qiro_settings r;
  memset(&r, 0, sizeof r);
  r.frequency = 1;
  strcpy(r.hour, "07");
  strcpy(r.minute, "45");
  snprintf(r.user, sizeof r.user, "%s", user);
  snprintf(r.password, sizeof r.password, "%s", password);
  strcpy(r.proxy, "10.1.2.3:8080");
  strcpy(r.proxyuser, "proxy<&>user");
  strcpy(r.proxypassword, "proxy-secret");
  strcpy(r.host, "192.168.7.7");
  strcpy(r.port, "8081");
  return r;
}

tag_retstru_dlg_qiro_settings loaded() {
  tag_retstru_dlg_qiro_settings r;
  memset(&r, 0x55, sizeof r);
  qiro_get_connection_values(&r);
  return r;
}

// The database entries of a store, as "dno fullload idxflag dvd".
std::vector<std::string> dbase_entries(TvkAutodlInix& s) {
  std::vector<std::string> out;
  int n, f, i, d;
  CStringA path;
  for (bool ok = s.GetFirstDbase2Watch(n, f, i, d, path); ok; ok = s.GetNextDbase2Watch(n, f, i, d, path))
    out.push_back(std::to_string(n) + " " + std::to_string(f) + " " + std::to_string(i) + " " +
                  std::to_string(d));
  return out;
}

TEST(QiroConnection, RoundTripKeepsThePasswordsOutOfTheFile) {
  Settings s;
  ASSERT_TRUE(s.dir.ok());
  s.bind();
  tag_retstru_dlg_qiro_settings in = record("felhasználó & <társa>", "titkos-jelszo");
  ASSERT_EQ(0, qiro_set_connection_values(&in));

  tag_retstru_dlg_qiro_settings out = loaded();
  EXPECT_EQ(1, out.frequency);
  EXPECT_STREQ("07", out.hour);
  EXPECT_STREQ("45", out.minute);
  EXPECT_STREQ(in.user, out.user);
  EXPECT_STREQ("titkos-jelszo", out.password);
  EXPECT_STREQ("10.1.2.3:8080", out.proxy);
  EXPECT_STREQ("proxy<&>user", out.proxyuser);
  EXPECT_STREQ("proxy-secret", out.proxypassword);
  EXPECT_STREQ("192.168.7.7", out.host);
  EXPECT_STREQ("8081", out.port);

  std::string file = xttest::file_text(s.conn());
  ASSERT_EQ(0u, file.find(kBom + "<?xml version=\"1.0\" encoding=\"UTF8\"?><AutodlDescriptor>"));
  EXPECT_NE(std::string::npos, file.find("<Parameter Name=\"Freq\">1</Parameter>"));
  EXPECT_NE(std::string::npos, file.find("<Parameter Name=\"ProxyUser\">proxy&lt;&amp;&gt;user</Parameter>"));
  EXPECT_EQ(std::string::npos, file.find("titkos")) << file;
  EXPECT_EQ(std::string::npos, file.find("proxy-secret")) << file;
  EXPECT_EQ(std::string::npos, file.find("Password")) << file;

  // A new run reads every value but the passwords.
  s.bind();
  out = loaded();
  EXPECT_STREQ(in.user, out.user);
  EXPECT_STREQ("proxy<&>user", out.proxyuser);
  EXPECT_STREQ("8081", out.port);
  EXPECT_STREQ("", out.password);
  EXPECT_STREQ("", out.proxypassword);
}

TEST(QiroConnection, EmptyServerAndPortTakeTheirDefaults) {
  Settings s;
  s.bind();
  tag_retstru_dlg_qiro_settings in = record("u", "p");
  in.host[0] = 0;
  in.port[0] = 0;
  in.frequency = 0;
  qiro_set_connection_values(&in);
  s.bind();
  tag_retstru_dlg_qiro_settings out = loaded();
  EXPECT_STREQ(qiro_default_host(), out.host);
  EXPECT_STREQ("80", out.port);
  EXPECT_EQ(0, out.frequency);
}

// Texts longer than their fields are cut to the record's widths, whether
// they come from the dialog or from a file.
TEST(QiroConnection, TextsAreCutToTheirFields) {
  Settings s;
  std::string longtext(300, 'x');
  std::string body = kBom +
                     "<?xml version=\"1.0\" encoding=\"UTF8\"?><AutodlDescriptor><Connection>"
                     "<Parameter Name=\"Freq\">12abc</Parameter>"
                     "<Parameter Name=\"Hour\">123</Parameter>"
                     "<Parameter Name=\"Minute\">4567</Parameter>"
                     "<Parameter Name=\"TavorinUser\">" + longtext + "</Parameter>"
                     "<Parameter Name=\"Proxy\">" + longtext + "</Parameter>"
                     "<Parameter Name=\"ProxyUser\">" + longtext + "</Parameter>"
                     "<Parameter Name=\"HostName\">" + longtext + "</Parameter>"
                     "<Parameter Name=\"Port\">" + longtext + "</Parameter>"
                     "</Connection><File2Watch></File2Watch><TVK2Watch></TVK2Watch>"
                     "<DBASE2Watch></DBASE2Watch></AutodlDescriptor>";
  ASSERT_TRUE(xttest::write_file(s.conn(), body));
  s.bind();
  tag_retstru_dlg_qiro_settings out = loaded();
  EXPECT_EQ(12, out.frequency);
  EXPECT_STREQ("12", out.hour);
  EXPECT_STREQ("45", out.minute);
  EXPECT_EQ(127u, strlen(out.user));
  EXPECT_EQ(31u, strlen(out.proxy));
  EXPECT_EQ(127u, strlen(out.proxyuser));
  EXPECT_EQ(127u, strlen(out.host));
  EXPECT_EQ(31u, strlen(out.port));

  tag_retstru_dlg_qiro_settings in = record("u", "p");
  strcpy(in.proxy, std::string(31, 'p').c_str());
  qiro_set_connection_values(&in);
  EXPECT_EQ(31u, strlen(loaded().proxy));
}

// A key is its whole name: "Proxy" does not take the value of "ProxyUser".
TEST(QiroConnection, AKeyIsNotTheBeginningOfAnother) {
  Settings s;
  std::string body = kBom +
                     "<?xml version=\"1.0\" encoding=\"UTF8\"?><AutodlDescriptor><Connection>"
                     "<Parameter Name=\"ProxyUser\">pu</Parameter>"
                     "<Parameter Name=\"HostNameOld\">1.1.1.1</Parameter>"
                     "</Connection><File2Watch/><TVK2Watch/><DBASE2Watch/></AutodlDescriptor>";
  ASSERT_TRUE(xttest::write_file(s.conn(), body));
  s.bind();
  tag_retstru_dlg_qiro_settings out = loaded();
  EXPECT_STREQ("", out.proxy);
  EXPECT_STREQ("pu", out.proxyuser);
  EXPECT_STREQ("", out.host);
}

// A file written elsewhere with the passwords in the clear: they are used
// in memory, and the next save leaves them out.
TEST(QiroConnection, PasswordsOfAnOlderFileMoveToMemory) {
  Settings s;
  std::string body = kBom +
                     "<?xml version=\"1.0\" encoding=\"UTF8\"?><AutodlDescriptor><Connection>"
                     "<Parameter Name=\"TavorinUser\">anna</Parameter>"
                     "<Parameter Name=\"TavorinPassword\">regi-jelszo</Parameter>"
                     "<Parameter Name=\"ProxyPassword\">regi-proxy</Parameter>"
                     "</Connection><File2Watch></File2Watch><TVK2Watch></TVK2Watch>"
                     "<DBASE2Watch></DBASE2Watch></AutodlDescriptor>";
  ASSERT_TRUE(xttest::write_file(s.conn(), body));
  s.bind();
  tag_retstru_dlg_qiro_settings out = loaded();
  EXPECT_STREQ("anna", out.user);
  EXPECT_STREQ("regi-jelszo", out.password);
  EXPECT_STREQ("regi-proxy", out.proxypassword);
  ASSERT_EQ(0, qiro_flush());
  std::string file = xttest::file_text(s.conn());
  EXPECT_NE(std::string::npos, file.find("anna"));
  EXPECT_EQ(std::string::npos, file.find("regi-")) << file;
}

// Files that cannot be read as settings: the stores start empty, the
// shut-down leaves the files as they were, and a save by the user replaces
// them with readable ones.
TEST(QiroConnection, UnreadableFilesAreKeptUntilTheUserSaves) {
  const std::string head = kBom + "<?xml version=\"1.0\" encoding=\"UTF8\"?>";
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"not xml", "Freq=1\nHour=07\n"},
      {"binary", std::string("\x00\x01\xFF\xFE\x80", 5)},
      {"no root", head},
      {"missing section",
       head + "<AutodlDescriptor><Connection><Parameter Name=\"Freq\">1</Parameter></Connection>"
              "</AutodlDescriptor>"},
      {"truncated", head + "<AutodlDescriptor><Connection><Parameter Name=\"Fr"},
      {"deep", head + std::string(2000, '<') + "a>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Settings s;
    ASSERT_TRUE(xttest::write_file(s.conn(), c.bytes));
    ASSERT_TRUE(xttest::write_file(s.watch(), c.bytes));
    s.bind();
    EXPECT_EQ(1, m_TvkAutodlInixConnection.Unreadable());
    tag_retstru_dlg_qiro_settings out = loaded();
    EXPECT_EQ(0, out.frequency);
    EXPECT_STREQ("", out.user);
    int f = 5, i = 5;
    qiro_get_onlinewatchstate(16, &f, &i);
    EXPECT_EQ(-1, f);
    EXPECT_EQ(-1, i);
    EXPECT_EQ(0, qiro_text_ischecked("A10T0001.TV"));
    qiro_flush();
    EXPECT_EQ(c.bytes, xttest::file_text(s.conn()));
    EXPECT_EQ(c.bytes, xttest::file_text(s.watch()));

    tag_retstru_dlg_qiro_settings in = record("uj", "p");
    qiro_set_connection_values(&in);
    s.bind();
    EXPECT_EQ(0, m_TvkAutodlInixConnection.Unreadable());
    EXPECT_STREQ("uj", loaded().user);
    EXPECT_EQ(c.bytes, xttest::file_text(s.watch()));
  }
}

// The load state the options dialog sets for databases 16 and 18.
TEST(QiroWatchState, SetReplacesAndOthersGiveMinusOne) {
  Settings s;
  s.bind();
  FuncRegStruct saved = FuncReg;
  FuncReg.dvd = 1;
  int f = 0, i = 0;
  qiro_get_onlinewatchstate(16, &f, &i);
  EXPECT_EQ(-1, f);
  EXPECT_EQ(-1, i);

  qiro_set_onlinewatchstate(16, 1, 0);
  qiro_set_onlinewatchstate(18, 0, 1);
  qiro_set_onlinewatchstate(16, -1, 1);
  struct Case {
    int dno, fullload, idxflag;
  } cases[] = {{16, -1, 1}, {18, 0, 1}, {17, -1, -1}, {3, -1, -1}};
  s.bind();  // as the next run reads them
  for (const Case& c : cases) {
    qiro_get_onlinewatchstate(c.dno, &f, &i);
    EXPECT_EQ(c.fullload, f) << c.dno;
    EXPECT_EQ(c.idxflag, i) << c.dno;
  }
  EXPECT_EQ((std::vector<std::string>{"18 0 1 1", "16 -1 1 1"}), dbase_entries(m_TvkAutodlInixConnection));
  // The watch store is another file.
  EXPECT_TRUE(dbase_entries(m_TvkAutodlInixWatch).empty());
  FuncReg = saved;
}

// Two copies ending at the same moment, each having marked its own law
// text: both are released together from a pipe and flush at once; both
// marks must be in the file every round, and an entry neither touched
// stays.
TEST(QiroStore, TwoCopiesEndingTogetherKeepEachOthersMarks) {
  Settings s;
  const int kRounds = 100;
  int lost = 0;
  for (int round = 0; round < kRounds; round++) {
    std::remove(s.watch().c_str());
    s.bind();
    m_TvkAutodlInixWatch.AddFile2Watch("KEEP.TV", "marad", 1);
    ASSERT_EQ(0, qiro_flush());
    int gate[2];
    ASSERT_EQ(0, pipe(gate));
    pid_t copies[2];
    for (int c = 0; c < 2; c++) {
      fflush(nullptr);
      copies[c] = fork();
      ASSERT_GE(copies[c], 0);
      if (copies[c] == 0) {
        close(gate[1]);
        s.bind();
        m_TvkAutodlInixWatch.AddFile2Watch(c == 0 ? "ELSO.TV" : "MASODIK.TV", "cim", 3);
        char byte;
        bool ok = ::read(gate[0], &byte, 1) == 0;
        ok = ok && qiro_flush() == 0;
        _exit(ok ? 0 : 1);
      }
    }
    close(gate[0]);
    close(gate[1]);
    for (pid_t pid : copies) {
      int status = 0;
      ASSERT_EQ(pid, waitpid(pid, &status, 0));
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    s.bind();
    if (!qiro_text_ischecked("ELSO.TV") || !qiro_text_ischecked("MASODIK.TV") || !qiro_text_ischecked("KEEP.TV"))
      lost++;
  }
  EXPECT_EQ(0, lost) << "rounds of " << kRounds << " that lost a copy's mark";
}

// Runs of the program that change nothing leave the files as they are;
// one that changes an entry writes the file without growing the rest.
TEST(QiroStore, RunsDoNotGrowTheFiles) {
  Settings s;
  s.bind();
  tag_retstru_dlg_qiro_settings in = record("anna", "p");
  qiro_set_connection_values(&in);
  m_TvkAutodlInixWatch.AddFile2Watch("A10T0001.TV", "cim", 3);
  ASSERT_EQ(0, qiro_flush());
  const std::string conn = xttest::file_text(s.conn()), watch = xttest::file_text(s.watch());
  for (int run = 0; run < 3; run++) {
    s.bind();
    ASSERT_EQ(0, qiro_flush());
    EXPECT_EQ(conn, xttest::file_text(s.conn())) << "run " << run;
    EXPECT_EQ(watch, xttest::file_text(s.watch())) << "run " << run;
  }
  // The same values set again: the file is written, the same bytes.
  for (int run = 0; run < 3; run++) {
    s.bind();
    qiro_set_connection_values(&in);
    ASSERT_EQ(0, qiro_flush());
    EXPECT_EQ(conn, xttest::file_text(s.conn())) << "run " << run;
  }
}

// A save the file-size limit stops: the user is told, the old file stays
// and no temporary file is left beside it.
TEST(QiroStore, FailedSaveIsReportedAndKeepsTheOldFile) {
  Settings s;
  s.bind();
  m_TvkAutodlInixWatch.AddFile2Watch("A10T0001.TV", "cim", 3);
  ASSERT_EQ(0, qiro_flush());
  const std::string old = xttest::file_text(s.watch());
  int r = xttest::with_fsize_limit((long)old.size(), [&] {
    AppDouble app;
    s.bind();
    m_TvkAutodlInixWatch.AddFile2Watch("A10T0002.TV", std::string(4000, 'x').c_str(), 3);
    int failed = m_TvkAutodlInixWatch.Save() == -1;
    int told = app.count_text("qirowatch.inix") == 1 && app.count_text("sikertelen") == 1;
    int atend = qiro_flush() == -1;  // the change is still due at the end
    return failed + 2 * told + 4 * atend;
  });
  EXPECT_EQ(7, r);
  EXPECT_EQ(old, xttest::file_text(s.watch()));
  std::vector<std::string> left;
  if (DIR* d = opendir(s.dir.path().c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') left.push_back(e->d_name);
    closedir(d);
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ((std::vector<std::string>{"qirowatch.inix", "qirowatch.inix.lck"}), left);
}

// A lock that cannot be taken (a symbolic link planted at its name, never
// followed): the mark is saved all the same and the user is told that
// another copy's may be lost; a directory there serves as the lock, and
// nothing is said.
TEST(QiroStore, SaveWithoutItsLockIsMadeAndTheUserIsTold) {
  const struct {
    const char* what;
    bool link;   // else a directory
    int told;
  } cases[] = {{"a link at the lock's name", true, 1}, {"a directory at the lock's name", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Settings s;
    const std::string lock = s.watch() + ".lck";
    ASSERT_EQ(0, c.link ? symlink("elsewhere", lock.c_str()) : mkdir(lock.c_str(), 0755));
    AppDouble app;
    s.bind();
    m_TvkAutodlInixWatch.AddFile2Watch("A10T0001.TV", "cim", 3);
    EXPECT_EQ(0, qiro_flush());
    s.bind();
    EXPECT_TRUE(qiro_text_ischecked("A10T0001.TV"));
    EXPECT_EQ(c.told, app.count_text("qirowatch.inix állomány nem volt zárolható"));
    struct stat st;
    EXPECT_NE(0, stat((s.dir.slashed() + "elsewhere").c_str(), &st)) << "the link was followed";
  }
}

// The store's own walks: text entries without "dno" give -1; a database
// entry lacking an attribute ends the walk; deleting takes the exact key.
TEST(QiroStore, WalksAndDeletes) {
  Settings s;
  std::string body = kBom +
                     "<?xml version=\"1.0\" encoding=\"UTF8\"?><AutodlDescriptor><Connection/>"
                     "<File2Watch>"
                     "<Parameter Name=\"A10T0001.TV\" dno=\"003\">Első</Parameter>"
                     "<Parameter Name=\"A10T0002.TV\">Második</Parameter>"
                     "</File2Watch><TVK2Watch/>"
                     "<DBASE2Watch>"
                     "<Parameter Name=\"003\" fullload=\"1\" idxflag=\"0\" dno=\"003\" dvd=\"0\" "
                     "dbaseini=\"/x/database.ini\" watchflag=\"1\">/x/database.ini</Parameter>"
                     "<Parameter Name=\"004\" fullload=\"1\" dno=\"004\">/x</Parameter>"
                     "<Parameter Name=\"005\" fullload=\"0\" idxflag=\"0\" dno=\"005\" dvd=\"0\" "
                     "dbaseini=\"/x\" watchflag=\"1\">/x</Parameter>"
                     "</DBASE2Watch></AutodlDescriptor>";
  ASSERT_TRUE(xttest::write_file(s.watch(), body));
  s.bind();
  TvkAutodlInix& w = m_TvkAutodlInixWatch;
  CStringA n, v;
  int dno = 0;
  ASSERT_TRUE(w.GetFirstFile2Watch(n, v, dno));
  EXPECT_EQ("A10T0001.TV", n);
  EXPECT_EQ(3, dno);
  ASSERT_TRUE(w.GetNextFile2Watch(n, v, dno));
  EXPECT_EQ("A10T0002.TV", n);
  EXPECT_EQ(-1, dno);
  EXPECT_FALSE(w.GetNextFile2Watch(n, v, dno));
  EXPECT_EQ((std::vector<std::string>{"3 1 0 0"}), dbase_entries(w));

  EXPECT_EQ(0, w.DelFile2Watch("A10T0001"));
  EXPECT_EQ(1, w.DelFile2Watch("A10T0001.TV"));
  EXPECT_EQ(1, w.DelDbase2Watch(4));
  EXPECT_EQ((std::vector<std::string>{"3 1 0 0", "5 0 0 0"}), dbase_entries(w));
  EXPECT_FALSE(w.GetFirstTvk2Watch(n, v, dno));
  EXPECT_TRUE(w.AddTvk2Watch("P", "program", 7));
  ASSERT_TRUE(w.GetFirstTvk2Watch(n, v, dno));
  EXPECT_EQ(7, dno);
  // A path the file could not hold gives no half entry.
  EXPECT_FALSE(w.AddDbase2Watch(9, 0, 0, 0, "a\"b'c"));
  EXPECT_EQ(2u, dbase_entries(w).size());
  w.Clean();
  EXPECT_TRUE(dbase_entries(w).empty());
}

// ---------------------------------------------------------------- commands

int g_active = -1;
int fake_active() { return g_active; }

class QiroCommands : public ::testing::Test {
 protected:
  static xtfix::Installation make() {
    xtfix::Installation i;
    xtfix::Database db = xtopen::laws_db(2);
    db.number = 3;
    db.documents[0].extra = "kivonat @A1~ő és <más>";
    i.databases.push_back(db);
    i.databases.push_back(xtopen::laws_db(1));  // the engine wants database 1 as well
    return i;
  }
  void SetUp() override {
    ASSERT_TRUE(inst_.ok()) << inst_.error();
    ASSERT_EQ(0, inst_.start());
    app_.active_fn = fake_active;
    saved_reg_ = FuncReg;
    FuncReg.dvd = 0;
    app_.loadf2 = 1;
    settings_.bind();
    cim_ = xl_cimmut_open(xl_dbase_no2dt(3), 0);
    ASSERT_GE(cim_, 0);
  }
  void TearDown() override {
    if (text_ >= 0) xl_list_close(text_);
    if (cim_ >= 0) xl_list_close(cim_);
    FuncReg = saved_reg_;
    g_active = -1;
  }
  void activate(int slot, int kind) { g_active = mt_to_handle(slot, kind); }
  int open_text() {
    text_ = xl_text_opencimmut(cim_, 0, 0xFFF2, 0xFFF2);
    return text_;
  }

  xtopen::Installed inst_{make()};
  Settings settings_;
  int cim_ = -1, text_ = -1;
  ScriptedOnlineApp app_;
  FuncRegStruct saved_reg_;
};

TEST_F(QiroCommands, DatabaseMarksLeaveOneEntryOfTheLastKind) {
  activate(cim_, HK_CIMMUTATO);
  qiro_check_cimmut();
  qiro_check_cimmut();
  EXPECT_EQ((std::vector<std::string>{"3 0 1 0"}), dbase_entries(m_TvkAutodlInixWatch));
  std::string file = xttest::file_text(settings_.watch());
  std::string path = xl_dbase_databasename();
  EXPECT_NE(std::string::npos,
            file.find("<Parameter Name=\"003\" fullload=\"0\" idxflag=\"1\" dno=\"003\" dvd=\"0\" dbaseini=\"" +
                      path + "\" watchflag=\"1\">" + path + "</Parameter>"))
      << file;

  qiro_check_alldb();
  EXPECT_EQ((std::vector<std::string>{"3 1 1 0"}), dbase_entries(m_TvkAutodlInixWatch));
  // Written at once: the next run reads the same.
  settings_.bind();
  EXPECT_EQ((std::vector<std::string>{"3 1 1 0"}), dbase_entries(m_TvkAutodlInixWatch));
  // The connection store is not touched by the watch commands.
  int f = 0, i = 0;
  qiro_get_onlinewatchstate(3, &f, &i);
  EXPECT_EQ(-1, f);
}

TEST_F(QiroCommands, NoActiveWindowMarksNothing) {
  g_active = -1;
  qiro_check_cimmut();
  qiro_check_alldb();
  qiro_check_text();
  EXPECT_TRUE(dbase_entries(m_TvkAutodlInixWatch).empty());
  std::string bytes;
  EXPECT_FALSE(xttest::read_file(settings_.watch(), &bytes));
}

TEST_F(QiroCommands, TextMarkTogglesOnALawTextOnly) {
  // On the title index the text command does nothing.
  activate(cim_, HK_CIMMUTATO);
  qiro_check_text();
  CStringA n, v;
  int dno = 0;
  EXPECT_FALSE(m_TvkAutodlInixWatch.GetFirstFile2Watch(n, v, dno));

  ASSERT_GE(open_text(), 0);
  activate(text_, HK_JOGSZAB);
  std::string name = xl_text_textname(text_);
  qiro_check_text();
  ASSERT_TRUE(m_TvkAutodlInixWatch.GetFirstFile2Watch(n, v, dno));
  EXPECT_EQ(name, n);
  EXPECT_EQ(3, dno);
  EXPECT_EQ(1, qiro_text_ischecked(name.c_str()));
  // The title without its fields, in the engine's ANSI page.
  std::string title = v;
  EXPECT_EQ(std::string::npos, title.find('@')) << title;
  EXPECT_EQ(0u, title.find("kivonat ")) << title;
  std::vector<int> wide(title.size() + 1);
  xl_convert_ansi2unicode(&title[0], wide.data(), -1);
  EXPECT_EQ(0x151, wide[8]) << title;
  EXPECT_NE(std::string::npos, title.find("<m\xE1s>")) << title;

  settings_.bind();
  EXPECT_EQ(1, qiro_text_ischecked(name.c_str()));
  qiro_check_text();
  EXPECT_EQ(0, qiro_text_ischecked(name.c_str()));
  settings_.bind();
  EXPECT_EQ(0, qiro_text_ischecked(name.c_str()));
}

// The menu texts of the marks need a frame; without one the refresh only
// reads the stores and must not fail on any window kind.
TEST_F(QiroCommands, MenuRefreshWithoutAFrame) {
  activate(cim_, HK_CIMMUTATO);
  qiro_check_cimmut();
  EXPECT_EQ(0, qiro_menulst_frissit(HK_CIMMUTATO, cim_));
  EXPECT_EQ(0, qiro_menulst_frissit(HK_JOGSZAB, -1));
}

// ---------------------------------------------------------------- centre window

TEST_F(QiroCommands, WatcherCentreFileOpensInACentreWindow) {
  std::string file = inst_.written().write_dir + "autodl.mn1";
  std::string error;
  ASSERT_TRUE(xtfix::write_centre_file(file, {"1 FEJLEC # Letöltött", "1.1 CIMMUTATO 3, 03cimmut.mn1 # Jog"},
                                       &error))
      << error;
  int h = show_autodl_center(&file[0]);
  ASSERT_GE(h, 0);
  EXPECT_EQ(h, app_.centre.handle);
  EXPECT_EQ(HK_CENTER, handle_to_tipus(h));
  EXPECT_EQ(app_.centre.slot, handle_to_mt(h));
  EXPECT_EQ("autoDL", app_.centre.tag);
  xl_list_close(app_.centre.slot);

  // No window: the list goes again; a missing file opens nothing.
  app_.make_windows = false;
  app_.centre = ScriptedOnlineApp::Centre();
  EXPECT_EQ(-1, show_autodl_center(&file[0]));
  ASSERT_GE(app_.centre.slot, 0);
  ASSERT_NE(nullptr, xl_list_rec(app_.centre.slot));
  EXPECT_EQ(XL_LIST_FREE, xl_list_rec(app_.centre.slot)->kind);
  app_.centre = ScriptedOnlineApp::Centre();
  std::string missing = inst_.written().write_dir + "nincs.mn1";
  EXPECT_EQ(-1, show_autodl_center(&missing[0]));
  EXPECT_EQ(-1, app_.centre.handle);
  char empty[1] = "";
  EXPECT_EQ(-1, show_autodl_center(empty));
}

}  // namespace
