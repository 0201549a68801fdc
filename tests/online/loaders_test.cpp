// Tests of the online loaders: a downloaded title index replaces the title
// files as one set (texts carried over to their new store index, records,
// dates and full selection as the engine reads them), a server message, a
// bad package or a bad title line leave every file as it was, and so does a
// load that cannot rename every file into place; a changed text
// is rebuilt from its stored base and the change script and the engine shows
// it; pictures, data files and search selections; names from the server
// that would leave the database directory are refused; version look-ups.
#include <gtest/gtest.h>

#include <errno.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/cipher_keys.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_catalog.h"
#include "engine/xl_cipher.h"
#include "engine/dbtext/xl_dates.h"
#include "engine/xl_access.h"
#include "engine/xl_lookup.h"
#include "engine/xl_open.h"
#include "engine/xl_records.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "engine/xl_start.h"
#include "engine/xl_store.h"
#include "online/loaders.h"
#include "online/localdb.h"
#include "tests/fixture/fixture.h"
#include "tests/fixture/fixture_online.h"
#include "tests/support/app_double.h"
#include "tests/support/files.h"
#include "tests/support/fs_limits.h"
#include "tests/support/held_steps.h"
#include "tests/support/kill_steps.h"
#include "tests/support/lock_holder.h"
#include "tests/support/poll_wait.h"
#include "tests/support/open_env.h"

namespace {

uint32_t u32(const std::string& s, size_t at) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data()) + at;
  return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}

std::string text_of(const std::string& path) { return xttest::file_text(path); }

bool exists(const std::string& path) { return io_stat(path.c_str()) == 0; }

// Names of temporary files ("$$$", "~") left in a directory.
std::vector<std::string> temporaries(const std::string& dir) {
  std::vector<std::string> out;
  for (const std::string& n : xttest::list_dir(dir))
    if ((n.find("$$$") != std::string::npos || n.back() == '~') && n != "r.$$$") out.push_back(n);
  std::sort(out.begin(), out.end());
  return out;
}

xtfix::Document law(const char* name, std::vector<xtfix::Paragraph> paras, uint32_t version,
                    const char* ident = "") {
  xtfix::Document d;
  d.file_name = name;
  d.title = std::string("Törvény ") + name;
  d.kind = 1;
  d.version = version;
  d.identifier = ident;
  d.paragraphs = std::move(paras);
  return d;
}

// Database 1: the disc copy with the base texts. Database 16: the online
// database (ONLINE = YES: its texts' bases are in database 1).
xtfix::Installation installation() {
  xtfix::Installation inst;
  xtfix::Database cd = xtopen::laws_db(0);
  cd.documents.push_back(law("A10T0001.TV", {{"@A1~Első törvény"}, {"Régi első bekezdés"},
                                             {"Régi második bekezdés@y2,0~"}}, 1));
  cd.documents.push_back(law("A10T0002.TV", {{"Második törvény"}}, 1));
  inst.databases.push_back(cd);
  xtfix::Database on = xtopen::laws_db(0);
  on.number = 16;
  on.name = "Online";
  on.online = true;
  on.title_version = 42;
  on.documents.push_back(law("A10T0001.TV", {{"@A1~Első törvény"}, {"Régi első bekezdés"},
                                             {"Régi második bekezdés"}}, 3, "3"));
  on.documents.push_back(law("A10T0002.TV", {{"Második törvény"}}, 5, "6"));
  on.documents.push_back(law("A10T0003.TV", {{"Harmadik törvény"}, {"Szöveg"}}, 7, "7"));
  inst.databases.push_back(on);
  return inst;
}

class Loaders : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(inst.ok()) << inst.error();
    ASSERT_EQ(inst.start(), 0);
    on = inst.db(1);
    dir = on.dir;
    work = inst.written().write_dir;
    list = xl_cimmut_open(xl_dbase_no2dt(16), 0);
    ASSERT_GE(list, 0);
  }
  std::string reply(const std::string& body, const char* name = "r.$$$") {
    std::string path = work + name;
    EXPECT_TRUE(xttest::write_file(path, body));
    return path;
  }
  std::string data_reply(const std::string& content) {
    return reply(xtfix::online_data_reply(xtfix::online_package(content, "x")));
  }
  // The files of database 16 that a title-index load replaces.
  std::vector<std::string> title_set() {
    return {dir + "16cimmut.mn1", dir + "16cimmut.lq1", dir + "16versio.dat", dir + "16data.ptr",
            dir + "16datum.dat", on.data_file};
  }
  std::vector<std::string> contents(const std::vector<std::string>& files) {
    std::vector<std::string> out;
    for (const std::string& f : files) out.push_back(exists(f) ? text_of(f) : "<missing>");
    return out;
  }
  // Files put back as contents() read them ("<missing>": removed).
  static void put_back(const std::vector<std::string>& files, const std::vector<std::string>& was) {
    for (size_t k = 0; k < files.size(); k++) {
      if (was[k] == "<missing>")
        io_remove(files[k].c_str());
      else
        xttest::write_file(files[k], was[k]);
    }
  }
  // A new title index of database 16 (version 43, its documents reordered)
  // as the body of an online reply, and the files a load of it replaces
  // (the title set and the selection) with their contents now.
  void new_title_index_load(std::string* body, std::vector<std::string>* files,
                            std::vector<std::string>* before) {
    xtfix::Database next = installation().databases[1];
    next.title_version = 43;
    next.documents = {next.documents[2], next.documents[0]};
    xttest::TempDir other;
    std::string error;
    ASSERT_TRUE(xtfix::write_title_index(next, other.slashed(), nullptr, &error)) << error;
    *body = xtfix::online_data_reply(xtfix::online_package(text_of(other / "16cimmut.mn1"), "x"));
    *files = title_set();
    files->push_back(dir + "00000001.s16");
    *before = contents(*files);
  }

  xtopen::Installed inst{installation()};
  xtfix::ExpectedDatabase on;
  std::string dir, work;
  int list = -1;
  char msg[256] = "x";
};

// ---- Title index ----

TEST_F(Loaders, NewTitleIndexReplacesTheSetAndCarriesTextsOver) {
  // The new index: text 3 first, text 1 second, a new text, text 2 dropped.
  xtfix::Database next = installation().databases[1];
  next.title_version = 43;
  std::vector<xtfix::Document> docs = {next.documents[2], next.documents[0],
                                       law("A10T0004.TV", {{"Új"}}, 1)};
  next.documents = docs;
  xttest::TempDir other;
  std::string error;
  ASSERT_TRUE(xtfix::write_title_index(next, other.slashed(), nullptr, &error)) << error;
  std::string mn1 = text_of(other / "16cimmut.mn1");
  std::string oldptr = text_of(dir + "16data.ptr"), oldver = text_of(dir + "16versio.dat");
  std::string olddat = text_of(on.data_file);

  std::string r = data_reply(mn1);
  std::vector<std::string> work_before = temporaries(work);
  ASSERT_EQ(chmod((dir + "16cimmut.mn1").c_str(), 0640), 0);
  const unsigned mn1_mode = 0640;
  ASSERT_EQ(xl_kodrixonline_addcimmut(list, r.c_str(), msg, sizeof msg), 0);
  EXPECT_STREQ(msg, "");
  EXPECT_FALSE(exists(r)) << "the reply is deleted";
  EXPECT_EQ(text_of(dir + "16cimmut.mn1"), mn1);
  struct stat st;
  ASSERT_EQ(stat((dir + "16cimmut.mn1").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, mn1_mode) << "the replaced file's mode is kept";
  // The records as the fixture writes them; its head leaves the tail at 0.
  std::string lq1 = text_of(dir + "16cimmut.lq1");
  EXPECT_EQ(lq1.substr(6), text_of(other / "16cimmut.lq1").substr(6));
  EXPECT_EQ(u32(lq1, 0), 3u);
  std::string ptr = text_of(dir + "16data.ptr"), ver = text_of(dir + "16versio.dat");
  ASSERT_GE(ptr.size(), 4u * 32);
  EXPECT_EQ(ptr.substr(32, 32), oldptr.substr(3 * 32, 32)) << "text 3 moved to index 1";
  EXPECT_EQ(ptr.substr(64, 32), oldptr.substr(32, 32)) << "text 1 moved to index 2";
  EXPECT_EQ(ptr.substr(96, 32), std::string(32, '\0')) << "the new text is not stored";
  EXPECT_EQ(u32(ver, 4), 7u);
  EXPECT_EQ(u32(ver, 8), 3u);
  EXPECT_EQ(u32(ver, 12), 0u);
  EXPECT_EQ(text_of(on.data_file), olddat) << "the data file is never changed";
  io_date d;
  ASSERT_EQ(io_getdate(&d), 0);
  char today[64];
  snprintf(today, sizeof today, "%d. %s %d.\r\n", d.year, xl_MonthName(d.month, 1), d.day);
  EXPECT_EQ(text_of(dir + "16datum.dat").substr(0, strlen(today)), today);
  std::string sel = text_of(dir + "00000001.s16");
  EXPECT_EQ(sel.substr(68), std::string(3, '\x01'));
  EXPECT_TRUE(temporaries(dir).empty()) << testing::PrintToString(temporaries(dir));
  EXPECT_EQ(temporaries(work), work_before);

  // The engine reads the new index, and the carried-over text opens.
  EXPECT_EQ(xl_kodrixonline_cimmutversion(list), 43);
  ASSERT_EQ(xl_cimmut_refresh(list), 0);
  EXPECT_EQ(xl_cimmut_paracount(list), 3);
  int t = xl_text_opendbase(16, const_cast<char*>("A10T0003.TV"));
  ASSERT_GE(t, 0);
  EXPECT_EQ(xl_list_rec(t)->paracount, 2);
  xl_text_close(t);
}

// A store numbered from 0 whose pointer file holds exactly one record per
// title line (indices 0 to n - 1, no record to spare): a new title index
// that lists the same texts carries every record over, the last title's
// too, and each text still opens.
TEST_F(Loaders, StoreWithOneRecordPerTitleLineCarriesTheLastTextOver) {
  // The old set renumbered from 0: each title line's store index one lower,
  // the pointer and version files without their unused first entry.
  std::string mn1 = text_of(dir + "16cimmut.mn1"), renumbered;
  for (size_t at = 0, line = 0; at < mn1.size(); line++) {
    size_t end = std::min(mn1.find('\n', at), mn1.size() - 1) + 1;
    std::string l = mn1.substr(at, end - at);
    if (line > 0) {
      size_t blank = l.find(' ');
      unsigned long index = strtoul(l.substr(0, blank).c_str(), nullptr, 16);
      ASSERT_EQ(index, line) << l;
      char hex[16];
      snprintf(hex, sizeof hex, "%lx", index - 1);
      l = hex + l.substr(blank);
    }
    renumbered += l;
    at = end;
  }
  const std::string ptr = text_of(dir + "16data.ptr").substr(32), ver = text_of(dir + "16versio.dat").substr(4);
  ASSERT_EQ(ptr.size(), 3u * 32) << "one record per title line";
  for (size_t i = 0; i < 3; i++) ASSERT_NE(ptr.substr(i * 32, 32), std::string(32, '\0')) << i;
  ASSERT_TRUE(xttest::write_file(dir + "16cimmut.mn1", renumbered));
  ASSERT_TRUE(xttest::write_file(dir + "16data.ptr", ptr));
  ASSERT_TRUE(xttest::write_file(dir + "16versio.dat", ver));

  std::string r = data_reply(renumbered);
  ASSERT_EQ(xl_kodrixonline_addcimmut(list, r.c_str(), msg, sizeof msg), 0) << msg;
  std::string p = text_of(dir + "16data.ptr"), v = text_of(dir + "16versio.dat");
  ASSERT_GE(p.size(), 3u * 32);
  ASSERT_GE(v.size(), 3u * 4);
  for (size_t i = 0; i < 3; i++) {
    EXPECT_EQ(p.substr(i * 32, 32), ptr.substr(i * 32, 32)) << "record " << i;
    EXPECT_EQ(u32(v, i * 4), u32(ver, i * 4)) << "version " << i;
  }
  ASSERT_EQ(xl_cimmut_refresh(list), 0);
  ASSERT_EQ(xl_cimmut_paracount(list), 3);
  const struct {
    const char* name;
    long paras;
  } texts[] = {{"A10T0001.TV", 3}, {"A10T0002.TV", 1}, {"A10T0003.TV", 2}};
  for (const auto& t : texts) {
    int slot = xl_text_opendbase(16, const_cast<char*>(t.name));
    ASSERT_GE(slot, 0) << t.name;
    EXPECT_EQ(xl_list_rec(slot)->paracount, t.paras) << t.name;
    xl_text_close(slot);
  }
}

TEST_F(Loaders, FailedTitleIndexLoadsLeaveEveryFileAsItWas) {
  std::vector<std::string> before = contents(title_set());
  char olddate[64];
  xl_dbase_date(xl_dbase_no2dt(16), olddate);
  std::string good = text_of(dir + "16cimmut.mn1");
  std::string pkg = xtfix::online_package(good, "x");
  std::string bad_len = pkg;
  bad_len[16] = static_cast<char>(bad_len[16] - 1);  // length field one short
  std::string bad_line = good + "zz nem jó sor\r\n";
  // The reply cut after its first data lines (whole lines).
  std::string whole = xtfix::online_data_reply(pkg);
  size_t data = whole.find("<!OKE>\r\n") + 8;
  std::string truncated = whole.substr(0, whole.find("\r\n", data + 100) + 2);
  struct Case {
    const char* what;
    std::string body;
    int rc;
    const char* message;
  } cases[] = {
      {"server message", xtfix::online_http("<!ERR>\r\nNincs jogosults\xA0ga\r\n"), -20,
       "Nincs jogosults\xA0ga"},
      {"package length field wrong", xtfix::online_http("<!OKE>\r\n" + xtfix::online_letters(bad_len)),
       -15, ""},
      {"title line that does not parse", xtfix::online_data_reply(xtfix::online_package(bad_line)),
       -18, ""},
      {"truncated download", truncated, -15, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string r = reply(c.body);
    std::vector<std::string> work_before = temporaries(work);
    EXPECT_EQ(xl_kodrixonline_addcimmut(list, r.c_str(), msg, sizeof msg), c.rc);
    EXPECT_STREQ(msg, c.message);
    EXPECT_FALSE(exists(r));
    EXPECT_EQ(contents(title_set()), before);
    EXPECT_FALSE(exists(dir + "00000001.s16"));
    char date[64];
    EXPECT_STREQ(xl_dbase_date(xl_dbase_no2dt(16), date), olddate);
    EXPECT_TRUE(temporaries(dir).empty()) << testing::PrintToString(temporaries(dir));
    EXPECT_EQ(temporaries(work), work_before);
  }
  EXPECT_EQ(xl_kodrixonline_addcimmut(-1, nullptr, msg, sizeof msg), -1);
}

// A title index whose files cannot all take their new contents (a directory
// stands under one name): the load fails as a whole. No file is replaced and
// a file the load would have created is not there.
TEST_F(Loaders, TitleIndexThatCannotTakeEveryFileKeepsTheOldOnes) {
  const std::string good = text_of(dir + "16cimmut.mn1");
  struct Case {
    const char* what;
    std::string blocked;  // a directory stands under this file's name
    std::string absent;   // no such file before the load; it must be gone after it
  } cases[] = {
      {"full selection blocked", dir + "00000001.s16", ""},
      {"dates file blocked, records new", dir + "16datum.dat", dir + "16cimmut.lq1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.absent.empty()) {
      ASSERT_EQ(::remove(c.absent.c_str()), 0);
    }
    ASSERT_EQ(::remove(c.blocked.c_str()) == 0 || errno == ENOENT, true);
    ASSERT_EQ(mkdir(c.blocked.c_str(), 0700), 0);
    ASSERT_TRUE(xttest::write_file(c.blocked + "/inside", "x"));
    std::vector<std::string> files = title_set();
    files.erase(std::remove(files.begin(), files.end(), c.blocked), files.end());
    std::vector<std::string> before = contents(files);
    std::string r = data_reply(good);
    EXPECT_EQ(xl_kodrixonline_addcimmut(list, r.c_str(), msg, sizeof msg), -12);
    EXPECT_FALSE(exists(r));
    EXPECT_EQ(contents(files), before);
    if (!c.absent.empty()) {
      EXPECT_FALSE(exists(c.absent)) << "the new file stays";
    }
    struct stat st;
    ASSERT_EQ(stat(c.blocked.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(text_of(c.blocked + "/inside"), "x");
    EXPECT_TRUE(temporaries(dir).empty()) << testing::PrintToString(temporaries(dir));
    ASSERT_EQ(::remove((c.blocked + "/inside").c_str()), 0);
    ASSERT_EQ(rmdir(c.blocked.c_str()), 0);
  }
}

// A second copy of the program on the installation XT_ONLINE_ROOT (write
// directory XT_ONLINE_WORK) loads the reply XT_ONLINE_REPLY as database 16's
// new title index, then ends; run by the kill test below and others. The access() call
// marks where the load begins.
TEST(LoadersCopy, DISABLED_TitleIndexLoadInAnotherCopy) {
  const char* root = getenv("XT_ONLINE_ROOT");
  if (!root) GTEST_SKIP() << "run by KillAtEveryStepOfATitleIndexLoad only";
  std::string prog = root, work = getenv("XT_ONLINE_WORK");
  // With XT_LOADER_STATUS the status line's texts of its lock waits go to
  // that file as they come.
  std::optional<AppDouble> app;
  if (const char* status = getenv("XT_LOADER_STATUS")) {
    app.emplace();
    app->status_file = status;
  }
  xl_constructor();
  if (xl_begin_ini(100, 166, 0, const_cast<char*>("database.ini"), const_cast<char*>(prog.c_str()),
                   const_cast<char*>(work.c_str()), 0) != 0)
    _exit(2);
  int list = xl_cimmut_open(xl_dbase_no2dt(16), 0);
  if (list < 0) _exit(2);
  char msg[256];
  access("xt-online-load-begins", F_OK);
  _exit(xl_kodrixonline_addcimmut(list, getenv("XT_ONLINE_REPLY"), msg, sizeof msg) == 0 ? 0 : 3);
}

// A copy killed at every file step of a title-index load: the next start
// finds the database as it was or wholly updated (title file, records,
// pointers, versions, dates and full selection, the version and the date as
// the engine reads them), and no staging or temporary file is left in the
// database's directory or the write directory.
TEST_F(Loaders, KillAtEveryStepOfATitleIndexLoadLeavesTheOldOrTheNewDatabase) {
  if (access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "strace is missing";
  std::string body, error;
  std::vector<std::string> files, before;
  ASSERT_NO_FATAL_FAILURE(new_title_index_load(&body, &files, &before));
  char olddate[64], newdate[64];
  xl_dbase_date(xl_dbase_no2dt(16), olddate);
  // The new state, as one load in this copy leaves it.
  ASSERT_EQ(xl_kodrixonline_addcimmut(list, reply(body).c_str(), msg, sizeof msg), 0);
  const std::vector<std::string> after = contents(files);
  ASSERT_NE(before, after);
  ASSERT_EQ(inst.start(), 0);  // the date as a start reads it
  xl_dbase_date(xl_dbase_no2dt(16), newdate);

  setenv("XT_ONLINE_ROOT", inst.written().root.c_str(), 1);
  setenv("XT_ONLINE_WORK", work.c_str(), 1);
  const std::string r = work + "r.$$$";
  setenv("XT_ONLINE_REPLY", r.c_str(), 1);
  xttest::TempDir scratch;
  xttest::KillSteps kill;
  kill.child_filter = "LoadersCopy.DISABLED_TitleIndexLoadInAnotherCopy";
  kill.marker = "xt-online-load-begins";
  kill.scratch = scratch.slashed();
  int old_state = 0, new_state = 0, mixed = 0;
  auto prepare = [&] {
    put_back(files, before);
    xttest::write_file(r, body);
  };
  auto check = [&](const std::string& step) {
    SCOPED_TRACE(step);
    io_remove(r.c_str());
    ASSERT_EQ(inst.start(), 0);  // the next start
    // Before a list makes this copy's own work files.
    EXPECT_TRUE(temporaries(dir).empty()) << testing::PrintToString(temporaries(dir));
    EXPECT_TRUE(temporaries(work).empty()) << testing::PrintToString(temporaries(work));
    list = xl_cimmut_open(xl_dbase_no2dt(16), 0);
    ASSERT_GE(list, 0);
    std::vector<std::string> now = contents(files);
    char date[64];
    xl_dbase_date(xl_dbase_no2dt(16), date);
    long version = xl_kodrixonline_cimmutversion(list);
    if (now == before) {
      old_state++;
      EXPECT_EQ(version, 42);
      EXPECT_STREQ(date, olddate);
    } else if (now == after) {
      new_state++;
      EXPECT_EQ(version, 43);
      EXPECT_STREQ(date, newdate);
    } else {
      mixed++;
    }
    EXPECT_FALSE(exists(dir + "xtsave.jnl"));
  };
  int killed = kill.run(prepare, check, &error);
  unsetenv("XT_ONLINE_ROOT");
  unsetenv("XT_ONLINE_WORK");
  unsetenv("XT_ONLINE_REPLY");
  ASSERT_GE(killed, 0) << error;
  EXPECT_EQ(0, mixed) << "kills that left a partly updated database";
  EXPECT_GT(killed, 0);
  EXPECT_GT(old_state, 0);
  EXPECT_GT(new_state, 0);
  printf("kill -9 at %d steps of the load: %d old, %d new, %d mixed\n", killed, old_state, new_state,
         mixed);
}

// A third copy on the installation XT_ONLINE_ROOT (write directory
// XT_ONLINE_WORK) that reads database 16 while another copy loads its title
// index: it starts, and (with XT_READER_GO set) says so in the file of that
// name with ".ready" and waits for the file itself before it goes on; then
// it opens the title index and writes what it read into XT_READER_OUT: the
// catalogue's load date (not with XT_READER_GO: read before the load), then
// the title lines' file names. The status line's texts of its lock waits go
// to XT_READER_STATUS as they come.
TEST(LoadersCopy, DISABLED_ReadTitleIndexInAnotherCopy) {
  const char* root = getenv("XT_ONLINE_ROOT");
  if (!root) GTEST_SKIP() << "run by ReaderAtEveryStepOfATitleIndexLoadSeesOneWholeState only";
  AppDouble app;
  app.status_file = getenv("XT_READER_STATUS");
  const char* go = getenv("XT_READER_GO");
  std::string prog = root, work = getenv("XT_ONLINE_WORK");
  xl_constructor();
  if (xl_begin_ini(100, 166, 0, const_cast<char*>("database.ini"), const_cast<char*>(prog.c_str()),
                   const_cast<char*>(work.c_str()), 0) != 0)
    _exit(2);
  char date[64];
  std::string out = go ? "" : std::string(xl_dbase_date(xl_dbase_no2dt(16), date)) + "\n";
  if (go) {
    xttest::write_file(std::string(go) + ".ready", "");
    if (!xttest::poll_until([&] { return access(go, F_OK) == 0; }, "the go")) _exit(5);
  }
  int list = xl_cimmut_open(xl_dbase_no2dt(16), 0);
  if (list < 0) _exit(3);
  for (long k = 0; k < xl_cimmut_paracount(list); k++) {
    char name[64];
    xl_cimmut_textname(list, k, name);
    out += std::string(name) + "\n";
  }
  // A box (a wait that ran out) would say the reading may be mixed.
  for (const AppDouble::Call& c : app.calls) out += "box: " + c.text + "\n";
  _exit(xttest::write_file(getenv("XT_READER_OUT"), out) ? 0 : 4);
}

// Another copy reads database 16 while this copy's title-index load is
// held after each rename (and the link of its journal): a copy that starts
// then, and one started before that opens the title index then. Each waits
// for the commit, saying so on the status line, and reads one whole state,
// the new one, at every point: the catalogue's load date and the title
// lines agree, and so do the title lines and their records. The load itself
// completes.
TEST_F(Loaders, ReaderAtEveryStepOfATitleIndexLoadSeesOneWholeState) {
  if (access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "strace is missing";
  std::string body, error;
  std::vector<std::string> files, before;
  ASSERT_NO_FATAL_FAILURE(new_title_index_load(&body, &files, &before));
  char olddate[64], newdate[64];
  xl_dbase_date(xl_dbase_no2dt(16), olddate);
  const std::string oldtitles = "A10T0001.TV\nA10T0002.TV\nA10T0003.TV\n";
  // The new state, as one load in this copy leaves it.
  ASSERT_EQ(xl_kodrixonline_addcimmut(list, reply(body).c_str(), msg, sizeof msg), 0);
  ASSERT_EQ(inst.start(), 0);  // the date as a start reads it
  xl_dbase_date(xl_dbase_no2dt(16), newdate);
  ASSERT_STRNE(olddate, newdate) << "the old and the new date must tell the states apart";
  const std::string newtitles = "A10T0003.TV\nA10T0001.TV\n";
  // This copy stays started: its marker keeps the other copies' starts
  // from taking the reply for a leftover.

  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = 0;
  xttest::TempDir scratch;
  const std::string r = work + "r.$$$", out = scratch / "read.txt", status = scratch / "status.txt";
  const std::string go = scratch / "go";
  setenv("XT_ONLINE_ROOT", inst.written().root.c_str(), 1);
  setenv("XT_ONLINE_WORK", work.c_str(), 1);
  setenv("XT_ONLINE_REPLY", r.c_str(), 1);
  setenv("XT_READER_OUT", out.c_str(), 1);
  setenv("XT_READER_STATUS", status.c_str(), 1);
  const struct {
    const char* what;
    bool started_before;
  } modes[] = {{"a copy starts", false}, {"a copy started before opens the title index", true}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.what);
    const std::string oldread = m.started_before ? oldtitles : std::string(olddate) + "\n" + oldtitles;
    const std::string newread = m.started_before ? newtitles : std::string(newdate) + "\n" + newtitles;
    if (m.started_before)
      setenv("XT_READER_GO", go.c_str(), 1);
    else
      unsetenv("XT_READER_GO");
    pid_t reader = -1;
    auto start_reader = [&] {
      unlink(out.c_str());
      unlink(status.c_str());
      unlink(go.c_str());
      unlink((go + ".ready").c_str());
      reader = xttest::spawn({self, "--gtest_also_run_disabled_tests",
                              "--gtest_filter=LoadersCopy.DISABLED_ReadTitleIndexInAnotherCopy"},
                             scratch / "reader.out");
    };
    auto stop_reader = [&] {
      if (reader <= 0) return;
      int st;
      kill(reader, SIGKILL);
      waitpid(reader, &st, 0);
      reader = -1;
    };
    auto prepare = [&] {
      stop_reader();  // one never let go on (the traced run's)
      put_back(files, before);
      xttest::write_file(r, body);
      // Started before the load takes the lock: its start reads the old set.
      if (m.started_before) {
        start_reader();
        xttest::poll_until([&] { return access((go + ".ready").c_str(), F_OK) == 0; },
                           "the reader started");
      }
    };
    int whole_new = 0, whole_old = 0, mixed = 0, waited = 0;
    auto held = [&](const std::string& step, const std::function<void()>& resume) {
      SCOPED_TRACE(step);
      if (m.started_before)
        xttest::write_file(go, "");
      else
        start_reader();
      ASSERT_GT(reader, 0);
      int st = 0;
      bool ended = false;
      // The reader waits for the held commit and says so; then the commit
      // goes on.
      xttest::poll_until(
          [&] {
            if (waitpid(reader, &st, WNOHANG) == reader) return ended = true;
            return !xttest::file_text(status).empty();
          },
          "the reader to wait for the commit");
      if (!ended) waited++;
      resume();
      if (!ended) {
        ASSERT_EQ(waitpid(reader, &st, 0), reader);
      }
      reader = -1;
      ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << xttest::file_text(scratch / "reader.out");
      std::string read = xttest::file_text(out);
      if (read == newread) {
        whole_new++;
      } else if (read == oldread) {
        whole_old++;
      } else {
        mixed++;
        ADD_FAILURE() << "read a mix:\n" << read;
      }
      EXPECT_NE(xttest::file_text(status).find("Várakozás a program egy másik futó példányára"),
                std::string::npos);
    };
    xttest::HeldSteps hold;
    hold.child_filter = "LoadersCopy.DISABLED_TitleIndexLoadInAnotherCopy";
    hold.marker = "xt-online-load-begins";
    hold.scratch = scratch.slashed();
    int finished = 0;
    int runs = hold.run(prepare, held, &finished, &error);
    stop_reader();
    ASSERT_GE(runs, 0) << error;
    EXPECT_GE(runs, 7) << "the journal's link and the six renames";
    EXPECT_EQ(finished, runs) << "held loads that did not complete";
    EXPECT_EQ(waited, runs) << "readers that did not wait for the commit";
    EXPECT_EQ(whole_new, runs);
    EXPECT_EQ(0, mixed);
    printf("%s at %d held steps of the load: %d new, %d old, %d mixed\n", m.what, runs, whole_new,
           whole_old, mixed);
  }
  for (const char* v : {"XT_ONLINE_ROOT", "XT_ONLINE_WORK", "XT_ONLINE_REPLY", "XT_READER_OUT",
                        "XT_READER_STATUS", "XT_READER_GO"})
    unsetenv(v);
}

// A copy is in the middle of reading database 16 (its shared lock held)
// while another copy's title-index load waits for it; a third copy that
// then opens the title index waits for the load, says so, and reads the new
// titles: readings without pause in other copies never starve a load. The
// load completes once the first reading ends.
TEST_F(Loaders, AReadingThatComesWhileALoadWaitsLetsTheLoadGoFirst) {
  std::string body;
  std::vector<std::string> files, before;
  ASSERT_NO_FATAL_FAILURE(new_title_index_load(&body, &files, &before));
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = 0;
  xttest::TempDir scratch;
  const std::string r = work + "r.$$$", out = scratch / "read.txt", status = scratch / "status.txt";
  const std::string go = scratch / "go", loaded = scratch / "load.txt";
  ASSERT_TRUE(xttest::write_file(r, body));
  setenv("XT_ONLINE_ROOT", inst.written().root.c_str(), 1);
  setenv("XT_ONLINE_WORK", work.c_str(), 1);
  setenv("XT_ONLINE_REPLY", r.c_str(), 1);
  setenv("XT_READER_OUT", out.c_str(), 1);
  setenv("XT_READER_STATUS", status.c_str(), 1);
  setenv("XT_READER_GO", go.c_str(), 1);
  setenv("XT_LOADER_STATUS", loaded.c_str(), 1);
  pid_t reader = xttest::spawn({self, "--gtest_also_run_disabled_tests",
                                "--gtest_filter=LoadersCopy.DISABLED_ReadTitleIndexInAnotherCopy"},
                               scratch / "reader.out");
  pid_t loader = -1;
  int reader_st = 0, loader_st = 0;
  bool reader_ended = false;
  {
    xttest::DirectoryLockHolder reading(dir, true);
    ASSERT_TRUE(reading.held());
    if (xttest::poll_until([&] { return access((go + ".ready").c_str(), F_OK) == 0; },
                           "the third copy started")) {
      loader = xttest::spawn({self, "--gtest_also_run_disabled_tests",
                              "--gtest_filter=LoadersCopy.DISABLED_TitleIndexLoadInAnotherCopy"},
                             scratch / "loader.out");
      if (xttest::poll_until([&] { return !xttest::file_text(loaded).empty(); },
                             "the load to wait for the reading")) {
        xttest::write_file(go, "");
        xttest::poll_until(
            [&] {
              if (waitpid(reader, &reader_st, WNOHANG) == reader) return reader_ended = true;
              return !xttest::file_text(status).empty();
            },
            "the third copy to wait for the load, or to end");
      }
    }
  }
  if (!reader_ended) {
    ASSERT_EQ(waitpid(reader, &reader_st, 0), reader);
  }
  if (loader > 0) {
    ASSERT_EQ(waitpid(loader, &loader_st, 0), loader);
  }
  for (const char* v : {"XT_ONLINE_ROOT", "XT_ONLINE_WORK", "XT_ONLINE_REPLY", "XT_READER_OUT",
                        "XT_READER_STATUS", "XT_READER_GO", "XT_LOADER_STATUS"})
    unsetenv(v);
  ASSERT_GT(loader, 0);
  EXPECT_TRUE(WIFEXITED(loader_st) && WEXITSTATUS(loader_st) == 0)
      << xttest::file_text(scratch / "loader.out");
  ASSERT_TRUE(WIFEXITED(reader_st) && WEXITSTATUS(reader_st) == 0)
      << xttest::file_text(scratch / "reader.out");
  EXPECT_EQ(xttest::file_text(out), "A10T0003.TV\nA10T0001.TV\n") << "the titles the third copy read";
  EXPECT_NE(xttest::file_text(status).find("Várakozás a program egy másik futó példányára"),
            std::string::npos);
  EXPECT_NE(xttest::file_text(loaded).find("Várakozás a program egy másik futó példányára"),
            std::string::npos);
}

// The next update, before anything else, finishes what a killed one left
// in the database's directory (its journal written from the format's
// description), and removes the staging files nothing names, even when the
// update itself then fails.
TEST_F(Loaders, NextLoadFinishesAKilledOneAndLeavesNoStagingFile) {
  const std::string stray = dir + "87654321.$$$", staged = dir + "12345678.$$$";
  ASSERT_TRUE(xttest::write_file(staged, "finished title file"));
  ASSERT_TRUE(xttest::write_file(stray, "half a staging file"));
  ASSERT_TRUE(xttest::write_file(dir + "16data.ptr.11112222~", "half a pointer file"));
  ASSERT_TRUE(xttest::write_file(dir + "xtsave.jnl",
                                 "xtavorin fileset 1\nR 12345678.$$$\t16cimmut.mn1\n"
                                 "R 23456789.$$$\t16data.ptr\nE\n"));
  const std::string ptr = text_of(dir + "16data.ptr");
  std::string r = reply(xtfix::online_http("<!ERR>\r\nNincs jogosults\xA0ga\r\n"));
  EXPECT_EQ(xl_kodrixonline_addcimmut(list, r.c_str(), msg, sizeof msg), -20);
  EXPECT_EQ(text_of(dir + "16cimmut.mn1"), "finished title file");
  EXPECT_EQ(text_of(dir + "16data.ptr"), ptr) << "renamed before the kill";
  EXPECT_FALSE(exists(dir + "xtsave.jnl"));
  EXPECT_TRUE(temporaries(dir).empty()) << testing::PrintToString(temporaries(dir));
}

// ---- Texts ----

TEST_F(Loaders, ChangedTextIsRebuiltFromItsBaseAndShown) {
  // Offsets of the base's lines in database 1's stored text.
  const xtfix::ExpectedDocument& base = inst.db(0).documents[0];
  size_t off1 = base.paragraph_text[0].size() + 2;
  size_t off2 = off1 + base.paragraph_text[1].size() + 2;
  char script[256];
  snprintf(script, sizeof script,
           "1#@x9~@A1~Első törvény, új cím\r\n0#%zx\r\n1#Beszúrt @qKEP1.BMP~ sor\r\n0#%zx\r\n",
           off2, off1);
  std::string datlen_before = text_of(on.data_file);
  std::string r = data_reply(xtfix::to_cwi2(script));
  std::vector<std::string> work_before = temporaries(work);
  char pics[64];
  ASSERT_EQ(xl_kodrixonline_addtext(list, r.c_str(), "a10t0001.tv", pics, sizeof pics, msg,
                                    sizeof msg),
            0);
  EXPECT_FALSE(exists(r));
  EXPECT_STREQ(pics, "kep1.bmp;");
  EXPECT_GT(text_of(on.data_file).size(), datlen_before.size()) << "appended";
  EXPECT_EQ(xl_kodrixonline_textversion(list, 1), 9);
  EXPECT_EQ(xl_kodrixonline_textkerhivversion(list, "A10T0001.TV"), 9);
  EXPECT_EQ(temporaries(work), work_before);

  int t = xl_text_opendbase(16, const_cast<char*>("A10T0001.TV"));
  ASSERT_GE(t, 0);
  // A base piece runs to the base's first "@y" after its offset, across
  // line ends: the second piece brings both old paragraphs.
  std::vector<std::string> want = {"@x9~@A1~Első törvény, új cím", "Régi második bekezdés",
                                   "Beszúrt @qKEP1.BMP~ sor", "Régi első bekezdés",
                                   "Régi második bekezdés"};
  ASSERT_EQ(xl_list_rec(t)->paracount, 5);
  for (long k = 0; k < 5; k++) {
    char rec[XL_PARASIZE];
    ASSERT_EQ(xl_text_paradata(t, k, rec), 0);
    parastru p;
    xl_para_decode(rec, &p);
    std::string s(p.length, '\0');
    ASSERT_EQ(io_fseek(xl_f_text, p.offset, SEEK_SET), 0);
    ASSERT_EQ(io_fread(&s[0], 1, p.length, xl_f_text), p.length);
    xlYc_seek(p.offset);
    xlYc_block(&s[0], p.length);
    EXPECT_EQ(s, xtfix::to_cwi2(want[static_cast<size_t>(k)]) + "\r\n") << k;
  }
  xl_text_close(t);
}

TEST_F(Loaders, NewTextIsBuiltFromTheScriptAlone) {
  // Text 3 has no base in database 1.
  std::string r = data_reply("1#Teljesen új\r\n1#szöveg\r\n");
  ASSERT_EQ(xl_kodrixonline_addtext(list, r.c_str(), "A10T0003.TV", nullptr, 0, msg, sizeof msg),
            0);
  EXPECT_EQ(xl_kodrixonline_textversion(list, 3), 7) << "no @x: the version stays";
  int t = xl_text_opendbase(16, const_cast<char*>("A10T0003.TV"));
  ASSERT_GE(t, 0);
  EXPECT_EQ(xl_list_rec(t)->paracount, 2);
  xl_text_close(t);
}

TEST_F(Loaders, TextFailuresLeaveTheStoreAsItWas) {
  std::vector<std::string> files = {on.data_file, on.pointer_file, dir + "16versio.dat"};
  std::vector<std::string> before = contents(files);
  struct Case {
    const char* what;
    std::string body;
    const char* name;
  } cases[] = {
      {"not in the title index", xtfix::online_data_reply(xtfix::online_package("1#x\r\n")),
       "A10T0009.TV"},
      {"server message", xtfix::online_http("<!ERR>\r\nHiba\r\n"), "A10T0003.TV"},
      {"script line without a number", xtfix::online_data_reply(xtfix::online_package("x\r\n")),
       "A10T0003.TV"},
      {"base offset beyond the base", xtfix::online_data_reply(xtfix::online_package("0#ffff\r\n")),
       "A10T0001.TV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string r = reply(c.body);
    std::vector<std::string> work_before = temporaries(work);
    EXPECT_EQ(xl_kodrixonline_addtext(list, r.c_str(), c.name, nullptr, 0, msg, sizeof msg), -1);
    EXPECT_FALSE(exists(r));
    EXPECT_EQ(contents(files), before);
    std::vector<std::string> work_after = temporaries(work);
    work_after.erase(std::remove(work_after.begin(), work_after.end(), "r.$$$"), work_after.end());
    work_before.erase(std::remove(work_before.begin(), work_before.end(), "r.$$$"), work_before.end());
    EXPECT_EQ(work_after, work_before);
  }
  // A list of a database without an online parent.
  int cd = xl_cimmut_open(xl_dbase_no2dt(1), 0);
  ASSERT_GE(cd, 0);
  std::string r = data_reply("1#x\r\n");
  EXPECT_EQ(xl_kodrixonline_addtext(cd, r.c_str(), "A10T0001.TV", nullptr, 0, msg, sizeof msg), -1);
  EXPECT_FALSE(exists(r));
}

// A load under a real file-size limit (the kernel refuses the writes past
// it): either the whole text is stored, or every file is as it was.
TEST_F(Loaders, TextLoadAtTheFileSizeLimitStoresAllOrNothing) {
  std::vector<std::string> files = {on.data_file, on.pointer_file, dir + "16versio.dat"};
  long largest = 0;
  for (const std::string& f : files) largest = std::max(largest, (long)text_of(f).size());
  int failed = 0, stored = 0;
  for (long extra : {1L, 40L, 300L, 1L << 20}) {
    SCOPED_TRACE(extra);
    std::vector<std::string> before = contents(files);
    std::string r = data_reply("1#Teljesen új\r\n1#szöveg, amely hosszabb a tűréshatárnál\r\n");
    int rc = xttest::with_fsize_limit(largest + extra, [&]() {
      AppDouble app;
      app.default_answer = HMB_IDNO;
      return xl_kodrixonline_addtext(list, r.c_str(), "A10T0003.TV", nullptr, 0, msg, sizeof msg) == 0 ? 0
                                                                                                     : 1;
    });
    ASSERT_TRUE(rc == 0 || rc == 1) << rc;
    EXPECT_FALSE(exists(r));
    EXPECT_TRUE(temporaries(dir).empty()) << testing::PrintToString(temporaries(dir));
    if (rc == 1) {
      failed++;
      EXPECT_EQ(contents(files), before);
    } else {
      stored++;
      EXPECT_GT(text_of(on.data_file).size(), before[0].size());
    }
  }
  EXPECT_GT(failed, 0);
  EXPECT_GT(stored, 0);
}

// A second copy of the program on the installation XT_ONLINE_ROOT (write
// directory XT_ONLINE_WORK) loads the reply XT_ONLINE_REPLY into database
// 16 as the text XT_ONLINE_TEXT or, when that is not set, as the picture
// XT_ONLINE_PICTURE, then ends; run by the kill tests below. The access()
// call marks where the load begins.
TEST(LoadersCopy, DISABLED_TextOrPictureLoadInAnotherCopy) {
  const char* root = getenv("XT_ONLINE_ROOT");
  if (!root) GTEST_SKIP() << "run by the kill tests of text and picture loads only";
  std::string prog = root, work = getenv("XT_ONLINE_WORK");
  xl_constructor();
  if (xl_begin_ini(100, 166, 0, const_cast<char*>("database.ini"), const_cast<char*>(prog.c_str()),
                   const_cast<char*>(work.c_str()), 0) != 0)
    _exit(2);
  int list = xl_cimmut_open(xl_dbase_no2dt(16), 0);
  if (list < 0) _exit(2);
  char msg[256], pics[256];
  const char* text = getenv("XT_ONLINE_TEXT");
  const char* reply = getenv("XT_ONLINE_REPLY");
  access("xt-online-load-begins", F_OK);
  int rc = text ? xl_kodrixonline_addtext(list, reply, text, pics, sizeof pics, msg, sizeof msg)
                : xl_kodrixonline_addbitmap(list, reply, getenv("XT_ONLINE_PICTURE"), msg, sizeof msg);
  _exit(rc == 0 ? 0 : 3);
}

// Runs the copy above killed at every file step of a load of `body`
// (prepare() puts the files back first); after each kill check() looks at
// the next start. false when the harness could not run.
bool kill_every_step(const std::string& work, const std::string& root, const std::string& body,
                     const std::function<void()>& prepare,
                     const std::function<void(const std::string&)>& check, int* killed,
                     std::string* error) {
  setenv("XT_ONLINE_ROOT", root.c_str(), 1);
  setenv("XT_ONLINE_WORK", work.c_str(), 1);
  const std::string r = work + "r.$$$";
  setenv("XT_ONLINE_REPLY", r.c_str(), 1);
  xttest::TempDir scratch;
  xttest::KillSteps kill;
  kill.child_filter = "LoadersCopy.DISABLED_TextOrPictureLoadInAnotherCopy";
  kill.marker = "xt-online-load-begins";
  kill.scratch = scratch.slashed();
  *killed = kill.run(
      [&] {
        prepare();
        xttest::write_file(r, body);
      },
      [&](const std::string& step) {
        io_remove(r.c_str());
        check(step);
      },
      error);
  unsetenv("XT_ONLINE_ROOT");
  unsetenv("XT_ONLINE_WORK");
  unsetenv("XT_ONLINE_REPLY");
  unsetenv("XT_ONLINE_TEXT");
  unsetenv("XT_ONLINE_PICTURE");
  return *killed >= 0;
}

bool starts_with(const std::string& s, const std::string& head) {
  return s.compare(0, head.size(), head) == 0;
}

// A copy killed at every file step of a text load: the next start finds the
// old text or the new one, its pointer record and version together, as the
// engine opens and reports them (bytes appended to the data file past
// every record may stay), and no staging or temporary file is left.
TEST_F(Loaders, KillAtEveryStepOfATextLoadLeavesTheOldOrTheNewText) {
  if (access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "strace is missing";
  const std::string body =
      xtfix::online_data_reply(xtfix::online_package(xtfix::to_cwi2("1#@x9~@A1~Új cím\r\n0#0\r\n"), "x"));
  const std::vector<std::string> files = {on.pointer_file, dir + "16versio.dat"};
  const std::vector<std::string> before = contents(files);
  const std::string olddat = text_of(on.data_file);
  auto paras = [] {
    int t = xl_text_opendbase(16, const_cast<char*>("A10T0001.TV"));
    long n = t >= 0 ? xl_list_rec(t)->paracount : -1;
    if (t >= 0) xl_text_close(t);
    return n;
  };
  const long oldparas = paras();
  // The new state, as one load in this copy leaves it.
  ASSERT_EQ(xl_kodrixonline_addtext(list, reply(body).c_str(), "A10T0001.TV", nullptr, 0, msg, sizeof msg), 0);
  const std::vector<std::string> after = contents(files);
  const std::string newdat = text_of(on.data_file);
  ASSERT_NE(before, after);
  const long newparas = paras();
  ASSERT_NE(oldparas, newparas);

  int old_state = 0, new_state = 0, mixed = 0;
  auto prepare = [&] {
    for (size_t k = 0; k < files.size(); k++) xttest::write_file(files[k], before[k]);
    xttest::write_file(on.data_file, olddat);
  };
  auto check = [&](const std::string& step) {
    SCOPED_TRACE(step);
    ASSERT_EQ(inst.start(), 0);  // the next start
    EXPECT_TRUE(temporaries(dir).empty()) << testing::PrintToString(temporaries(dir));
    EXPECT_TRUE(temporaries(work).empty()) << testing::PrintToString(temporaries(work));
    EXPECT_FALSE(exists(dir + "xtsave.jnl"));
    list = xl_cimmut_open(xl_dbase_no2dt(16), 0);
    ASSERT_GE(list, 0);
    std::vector<std::string> now = contents(files);
    std::string dat = text_of(on.data_file);
    long version = xl_kodrixonline_textversion(list, 1);
    if (now == before && starts_with(dat, olddat)) {
      old_state++;
      EXPECT_EQ(version, 3);
      EXPECT_EQ(paras(), oldparas);
    } else if (now == after && starts_with(dat, newdat)) {
      new_state++;
      EXPECT_EQ(version, 9);
      EXPECT_EQ(paras(), newparas);
    } else {
      mixed++;
    }
  };
  setenv("XT_ONLINE_TEXT", "A10T0001.TV", 1);
  int killed = 0;
  std::string error;
  ASSERT_TRUE(kill_every_step(work, inst.written().root, body, prepare, check, &killed, &error)) << error;
  EXPECT_EQ(0, mixed) << "kills that left a pointer record and a version of different texts";
  EXPECT_GT(killed, 0);
  EXPECT_GT(old_state, 0);
  EXPECT_GT(new_state, 0);
  printf("kill -9 at %d steps of the text load: %d old, %d new, %d mixed\n", killed, old_state,
         new_state, mixed);
}

// ---- Pictures, data files, selections ----

TEST_F(Loaders, PicturesGoToTheStoreOfTheOnlineDatabase) {
  std::string bmp = xtfix::make_bmp(7, 5, 3);
  std::string r = data_reply(bmp);
  ASSERT_EQ(xl_kodrixonline_addbitmap(list, r.c_str(), "Hosszu_kepnev1.bmp", msg, sizeof msg), 0);
  EXPECT_FALSE(exists(r));
  std::string ptr = text_of(dir + "pictbml1.ptr");
  EXPECT_EQ(std::string(ptr.c_str() + 12), ":)");
  EXPECT_EQ(ptr.substr(25), "hosszu_kepnev1.bml\r\n");
  char name[] = "hosszu_kepnev1.bml";
  char path[4097];
  ASSERT_EQ(xl_bku_bmp((dir + "pictbml1.ptr").c_str(), (dir + "pictbml1.dat").c_str(), name, path),
            0);
  EXPECT_EQ(text_of(path), bmp);
  io_remove(path);

  std::string bad = reply(xtfix::online_http("<!ERR>\r\nNincs\r\n"));
  EXPECT_EQ(xl_kodrixonline_addbitmap(list, bad.c_str(), "b.bmp", msg, sizeof msg), -1);
  EXPECT_EQ(text_of(dir + "pictbml1.ptr"), ptr);
  EXPECT_FALSE(exists(bad));
}

// A copy killed at every file step of a picture load into a store that
// holds one picture: the next start finds the old store (the first picture
// reads back, the second is not there) or the new one (both read back);
// the pointer file is never cut inside a record or a name line.
TEST_F(Loaders, KillAtEveryStepOfAPictureLoadLeavesTheOldOrTheNewStore) {
  if (access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "strace is missing";
  const std::string first = xtfix::make_bmp(7, 5, 3), second = xtfix::make_bmp(9, 4, 1);
  ASSERT_EQ(xl_kodrixonline_addbitmap(list, data_reply(first).c_str(), "elso_hosszu_kep.bmp", msg, sizeof msg), 0);
  const std::string ptr = dir + "pictbml1.ptr", dat = dir + "pictbml1.dat";
  const std::string oldptr = text_of(ptr), olddat = text_of(dat);
  const std::string body = xtfix::online_data_reply(xtfix::online_package(second, "x"));
  ASSERT_EQ(xl_kodrixonline_addbitmap(list, reply(body).c_str(), "masodik_hosszu_kep.bmp", msg, sizeof msg), 0);
  const std::string newptr = text_of(ptr), newdat = text_of(dat);
  ASSERT_NE(oldptr, newptr);
  auto picture = [&](const char* stored) {
    char name[64], path[4097];
    snprintf(name, sizeof name, "%s", stored);
    if (xl_bku_bmp(ptr.c_str(), dat.c_str(), name, path) != 0) return std::string("<none>");
    std::string bytes = text_of(path);
    io_remove(path);
    return bytes;
  };

  int old_state = 0, new_state = 0, mixed = 0;
  auto prepare = [&] {
    xttest::write_file(ptr, oldptr);
    xttest::write_file(dat, olddat);
  };
  auto check = [&](const std::string& step) {
    SCOPED_TRACE(step);
    ASSERT_EQ(inst.start(), 0);  // the next start
    EXPECT_TRUE(temporaries(dir).empty()) << testing::PrintToString(temporaries(dir));
    EXPECT_TRUE(temporaries(work).empty()) << testing::PrintToString(temporaries(work));
    std::string p = text_of(ptr), d = text_of(dat);
    EXPECT_EQ(picture("elso_hosszu_kep.bml"), first);
    if (p == oldptr && starts_with(d, olddat)) {
      old_state++;
      EXPECT_EQ(picture("masodik_hosszu_kep.bml"), "<none>");
    } else if (p == newptr && starts_with(d, newdat)) {
      new_state++;
      EXPECT_EQ(picture("masodik_hosszu_kep.bml"), second);
    } else {
      mixed++;
    }
  };
  setenv("XT_ONLINE_PICTURE", "masodik_hosszu_kep.bmp", 1);
  int killed = 0;
  std::string error;
  ASSERT_TRUE(kill_every_step(work, inst.written().root, body, prepare, check, &killed, &error)) << error;
  EXPECT_EQ(0, mixed) << "kills that left a pointer file cut inside a record";
  EXPECT_GT(killed, 0);
  EXPECT_GT(old_state, 0);
  EXPECT_GT(new_state, 0);
  printf("kill -9 at %d steps of the picture load: %d old, %d new, %d mixed\n", killed, old_state,
         new_state, mixed);
}

TEST_F(Loaders, DataFilesAreReplacedInsideTheTitleDirectoryOnly) {
  std::string target = dir + "16naptar.dat";
  ASSERT_TRUE(xttest::write_file(target, "régi"));
  std::string r = data_reply("új tartalom");
  ASSERT_EQ(xl_kodrixonline_addkerhiv(list, r.c_str(), "16naptar.dat", msg, sizeof msg), 0);
  EXPECT_EQ(text_of(target), "új tartalom");
  EXPECT_FALSE(exists(r));

  // A failed download keeps the old file.
  std::string bad = reply(xtfix::online_http("<!ERR>\r\nHiba\r\n"));
  EXPECT_EQ(xl_kodrixonline_addkerhiv(list, bad.c_str(), "16naptar.dat", msg, sizeof msg), -1);
  EXPECT_EQ(text_of(target), "új tartalom");

  const char* unsafe[] = {"../kiszokik.dat", "..", "al/konyvtar.dat", "\\x.dat", "C:x.dat", ""};
  for (const char* name : unsafe) {
    SCOPED_TRACE(name);
    std::string u = data_reply("rossz");
    EXPECT_EQ(xl_kodrixonline_addkerhiv(list, u.c_str(), name, msg, sizeof msg), -1);
    EXPECT_FALSE(exists(u));
  }
  EXPECT_FALSE(exists(dir + "../kiszokik.dat"));
  EXPECT_TRUE(temporaries(dir).empty()) << testing::PrintToString(temporaries(dir));
}

TEST_F(Loaders, SearchResultBecomesTheSelection) {
  std::string r = data_reply("A10T0001.TV\r\nA10T0003.TV\r\n");
  std::vector<std::string> work_before = temporaries(work);
  work_before.erase(std::remove(work_before.begin(), work_before.end(), "r.$$$"), work_before.end());
  ASSERT_EQ(xl_kodrixonline_addcimmuttopic(list, r.c_str(), 1, msg, sizeof msg), 0);
  EXPECT_FALSE(exists(r));
  EXPECT_EQ(xl_list_rec(list)->visiblecount, 2);
  EXPECT_EQ(temporaries(work), work_before);
}

// ---- Versions ----

TEST_F(Loaders, VersionLookups) {
  EXPECT_EQ(xl_kodrixonline_cimmutversion(list), 42);
  EXPECT_EQ(xl_kodrixonline_cimmuttextversion(list, 0), 3);
  EXPECT_EQ(xl_kodrixonline_cimmuttextversion(list, 1), 6);
  EXPECT_EQ(xl_kodrixonline_cimmuttextversion(list, 99), -1);
  EXPECT_EQ(xl_kodrixonline_cimmuttextkerhivversion(list, "a10t0003.tv"), 7);
  EXPECT_EQ(xl_kodrixonline_cimmuttextkerhivversion(list, "A10T0099.TV"), -2);
  EXPECT_EQ(xl_kodrixonline_textversion(list, 2), 5);
  EXPECT_EQ(xl_kodrixonline_textversion(list, 4), -1) << "beyond the end";
  EXPECT_EQ(xl_kodrixonline_textkerhivversion(list, "A10T0002.TV"), 5);
  EXPECT_EQ(xl_kodrixonline_textkerhivversion(list, "A10T0099.TV"), -1);
  EXPECT_EQ(xl_kodrixonline_cimmutversion(-1), -1);
}

TEST(LoaderNames, SafeNames) {
  EXPECT_EQ(xl_kodrixonline_safename("16naptar.dat"), 1);
  EXPECT_EQ(xl_kodrixonline_safename("a..b"), 1);
  for (const char* n : {"", ".", "..", "a/b", "a\\b", "c:b", "a\nb"})
    EXPECT_EQ(xl_kodrixonline_safename(n), 0) << n;
  EXPECT_EQ(xl_kodrixonline_safename(nullptr), 0);
}

}  // namespace
