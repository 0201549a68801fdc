// Tests of the engine state's directory defaults, the removal of leftover
// temporary files (also beside a second running copy) and the opening of the
// current database (include files, title stamp).
#include <gtest/gtest.h>

#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/xl_io.h"
#include "engine/xl_catalog.h"
#include "engine/xl_state.h"
#include "tests/support/engine_env.h"
#include "tests/support/files.h"

using xtenv::Engine;
using xttest::TempDir;

namespace {

void set(char* dst, const std::string& v) { snprintf(dst, XL_PATHMAX + 1, "%s", v.c_str()); }

}  // namespace

TEST(StatePaths, DiscWithoutDatabaseIniGetsDiscOnlyDatabase) {
  TempDir t;
  Engine e;
  ASSERT_TRUE(e.ok);
  xtenv::mkdirs(t / "cd/");
  set(CDDRIVE, t / "cd/");
  set(PROGRAMPATH, t.slashed());
  EXPECT_EQ(xl_dbase_path_default(nullptr), 0);
  EXPECT_EQ(std::string(CDPATH), t / "cd/torvtar\\");
  ASSERT_EQ(dbasecount, 0);
  dbasestru* d = dbaset[0];
  EXPECT_EQ(d->no, 0);
  EXPECT_EQ(std::string(d->cimdir), t / "cd/torvtar\\torvtar\\");
  EXPECT_STREQ(d->cimdir, d->datdir);
  EXPECT_STREQ(d->cimdir, d->idxdir);
  EXPECT_STREQ(d->cimdir, d->dicdir);
  EXPECT_EQ(d->pictdir, nullptr);
  EXPECT_EQ(d->cdrom, 1);
  EXPECT_EQ(d->select, 0);
  EXPECT_EQ(d->closedat, 0xFFF2u);
  EXPECT_EQ(d->morvela, -1);
  EXPECT_EQ(d->referencecount, 1);
  EXPECT_EQ(d->reference[0], 0);
  EXPECT_EQ(d->linkcount, 1);
}

TEST(StatePaths, DiscWithDatabaseIniAndNoDisc) {
  struct Case {
    const char* name;
    bool disc;           // CDDRIVE set
    bool discini;        // the disc has database.ini
    const char* cdpath;  // expected, relative to the temp dir ("" empty)
  };
  const Case cases[] = {
      {"disc with database.ini", true, true, "cd/tavorin\\"},
      // An empty CDDRIVE is no disc: nothing is made up from the current
      // directory, even when it holds a database.ini.
      {"no disc", false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir t;
    Engine e;
    ASSERT_TRUE(e.ok);
    if (c.disc) set(CDDRIVE, t / "cd/");
    if (c.discini) xtenv::write_file(t / "cd/database.ini", "DATABASENO = 1\r\n");
    set(PROGRAMPATH, t.slashed());
    xl_dbase_path_default(nullptr);
    EXPECT_EQ(std::string(CDPATH), c.cdpath[0] ? t / c.cdpath : std::string());
    EXPECT_EQ(dbasecount, -1);
  }
}

TEST(StatePaths, WriteAndSettingsDirectories) {
  struct Case {
    const char* name;
    const char* tmpdir;   // relative; null: not configured
    const char* inidir;   // relative; null: not configured
    const char* write;    // expected WRITEPATH, relative
    const char* ini;      // expected INIPATH, relative
  };
  const Case cases[] = {
      {"defaults", nullptr, nullptr, "kuka\\", "kuka\\"},
      {"configured", "w", "s", "w\\", "s\\"},
      {"configured with separator", "w/", nullptr, "w/", "w/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir t;
    Engine e;
    ASSERT_TRUE(e.ok);
    set(PROGRAMPATH, t.slashed());
    if (c.tmpdir) set(WRITEPATH, t / c.tmpdir);
    if (c.inidir) set(INIPATH, t / c.inidir);
    xl_dbase_path_default(nullptr);
    EXPECT_EQ(std::string(WRITEPATH), t / c.write);
    EXPECT_EQ(std::string(INIPATH), t / c.ini);
    std::string w = t / c.write;
    w.back() = '/';
    EXPECT_TRUE(xtenv::exists(w + "comment/comment.idx"));
    EXPECT_TRUE(xtenv::exists(w + "comment/comment.dat"));
    if (c.inidir) {
      EXPECT_TRUE(xtenv::exists(t / c.inidir));
    }
    EXPECT_EQ(std::string(io_get_writedir()), w);
  }
}

TEST(StatePaths, CommentFilesAreKept) {
  TempDir t;
  Engine e;
  ASSERT_TRUE(e.ok);
  set(WRITEPATH, t / "w/");
  xtenv::write_file(t / "w/comment/comment.dat", "user notes");
  xl_dbase_path_default(nullptr);
  std::ifstream f(t / "w/comment/comment.dat");
  std::string s;
  std::getline(f, s);
  EXPECT_EQ(s, "user notes");
}

TEST(StatePaths, TmpDeleteRemovesOnlyLeftovers) {
  TempDir t;
  Engine e;
  ASSERT_TRUE(e.ok);
  set(WRITEPATH, t.slashed());
  const char* files[] = {"12345678.$$$", ".$$$", "x.$$$a", "wintrel2.ini", "keep.txt", "notes.run",
                         "1234567.run", "12345678.$$$.Ab12Cd"};
  for (const char* f : files) xtenv::write_file(t / f, "x");
  EXPECT_EQ(TmpDelete(0), 0);
  EXPECT_FALSE(xtenv::exists(t / "12345678.$$$"));
  EXPECT_FALSE(xtenv::exists(t / "12345678.$$$.Ab12Cd")) << "a write into a work file cut short";
  EXPECT_FALSE(xtenv::exists(t / ".$$$"));
  EXPECT_TRUE(xtenv::exists(t / "x.$$$a"));
  EXPECT_TRUE(xtenv::exists(t / "wintrel2.ini"));
  EXPECT_TRUE(xtenv::exists(t / "keep.txt"));
  // Files that only look like markers of running copies are not touched.
  EXPECT_TRUE(xtenv::exists(t / "notes.run"));
  EXPECT_TRUE(xtenv::exists(t / "1234567.run"));
}

TEST(StatePaths, TmpDeleteSparesFilesOfASecondRunningCopy) {
  TempDir t;
  Engine e;
  ASSERT_TRUE(e.ok);
  set(WRITEPATH, t.slashed());
  // A second copy that runs: its marker is held under a lock.
  std::string mark = t / "00000001.run";
  xtenv::write_file(mark, "");
  IO_FILE* other = io_fopen(mark.c_str(), "r", 0);
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(io_flock(other, 0, 0), 0);
  xtenv::write_file(t / "87654321.$$$", "live work file");
  EXPECT_EQ(TmpDelete(0), 0);
  EXPECT_TRUE(xtenv::exists(t / "87654321.$$$"));
  EXPECT_TRUE(xtenv::exists(mark));

  // The other copy has ended: its leftovers and its marker go.
  io_fclose(other);
  EXPECT_EQ(TmpDelete(0), 0);
  EXPECT_FALSE(xtenv::exists(t / "87654321.$$$"));
  EXPECT_FALSE(xtenv::exists(mark));
}

namespace {

bool lexists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

// The folders of centre searches ("NNNNNNNN/" beside its "NNNNNNNN.$$$")
// that an ended copy left go with their selections; a link is never
// followed out of the write directory, and a folder holding something no
// search makes stays, with its marker.
TEST(StatePaths, TmpDeleteRemovesWorkFoldersOfEndedCopies) {
  TempDir t, outside;
  Engine e;
  ASSERT_TRUE(e.ok);
  set(WRITEPATH, t.slashed());
  xtenv::write_file(outside / "user.s01", "the user's own file");
  struct Case {
    const char* dir;
    std::vector<const char*> files;  // in the folder
    bool marker;                     // "<dir>.$$$" beside it
    bool gone;
  };
  const Case cases[] = {
      {"11112222", {"33334444.s01", "33334444.z01", "55556666.s16", "55556666.z16"}, true, true},
      {"11113333", {"33334444.s01", "33334444.$$$", "33334444.s01.12345678~"}, true, true},
      {"11114444", {}, false, true},  // an older start took its marker
      {"11115555", {"33334444.s01", "sub/x.s01"}, true, false},
      {"11116666", {"33334444.s01", "notes.txt"}, true, false},
      {"comment", {"comment.s01"}, false, false},
      {"1234567", {"33334444.s01"}, false, false},
  };
  for (const Case& c : cases) {
    xtenv::mkdirs(t / c.dir);
    for (const char* f : c.files) xtenv::write_file(t / (std::string(c.dir) + "/" + f), "x");
    if (c.marker) xtenv::write_file(t / (std::string(c.dir) + ".$$$"), "");
  }
  // A folder of that name that is a link, and a link inside a folder: the
  // links go at most, never what they point to.
  ASSERT_EQ(symlink(outside.slashed().c_str(), (t / "11117777").c_str()), 0);
  xtenv::mkdirs(t / "11118888");
  ASSERT_EQ(symlink((outside / "user.s01").c_str(), (t / "11118888/99990000.s01").c_str()), 0);

  EXPECT_EQ(TmpDelete(0), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    EXPECT_EQ(lexists(t / c.dir), !c.gone);
    if (c.marker) {
      EXPECT_EQ(lexists(t / (std::string(c.dir) + ".$$$")), !c.gone);
    }
    if (!c.gone && std::string(c.dir) != "11115555" && std::string(c.dir) != "11116666") {
      for (const char* f : c.files) EXPECT_TRUE(lexists(t / (std::string(c.dir) + "/" + f))) << f;
    }
  }
  EXPECT_TRUE(lexists(t / "11116666/notes.txt"));
  EXPECT_TRUE(lexists(t / "11115555/sub/x.s01"));
  EXPECT_TRUE(lexists(t / "11117777"));
  EXPECT_FALSE(lexists(t / "11118888"));
  EXPECT_EQ(xttest::file_text(outside / "user.s01"), "the user's own file");
}

// A running copy's folder stays until that copy has ended.
TEST(StatePaths, TmpDeleteSparesWorkFoldersOfARunningCopy) {
  TempDir t;
  Engine e;
  ASSERT_TRUE(e.ok);
  set(WRITEPATH, t.slashed());
  std::string mark = t / "00000001.run";
  xtenv::write_file(mark, "");
  IO_FILE* other = io_fopen(mark.c_str(), "r", 0);
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(io_flock(other, 0, 0), 0);
  xtenv::write_file(t / "22223333/44445555.s01", "live selection");
  xtenv::write_file(t / "22223333.$$$", "");
  EXPECT_EQ(TmpDelete(0), 0);
  EXPECT_TRUE(xtenv::exists(t / "22223333/44445555.s01"));
  EXPECT_TRUE(xtenv::exists(t / "22223333.$$$"));
  io_fclose(other);
  EXPECT_EQ(TmpDelete(0), 0);
  EXPECT_FALSE(lexists(t / "22223333"));
  EXPECT_FALSE(lexists(t / "22223333.$$$"));
}

TEST(StatePaths, SecondProcessSharingTheWriteDirectory) {
  TempDir t;
  xtenv::write_file(t / "kuka/55556666.$$$", "work file of the other copy");
  int go[2], done[2];
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(done), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The other copy: started on the same write directory, then waits.
    xl_constructor();
    xl_list_init(0);
    snprintf(WRITEPATH, XL_PATHMAX + 1, "%s", (t / "kuka/").c_str());
    xl_dbase_path_default(nullptr);
    char c = 1;
    if (write(go[1], &c, 1) != 1) _exit(1);
    if (read(done[0], &c, 1) != 1) _exit(1);
    _exit(0);  // ends without xl_end: as a crashed copy would
  }
  char c;
  ASSERT_EQ(read(go[0], &c, 1), 1);
  {
    Engine e;
    set(WRITEPATH, t / "kuka/");
    EXPECT_EQ(TmpDelete(0), 0);
    EXPECT_TRUE(xtenv::exists(t / "kuka/55556666.$$$"));
  }
  c = 1;
  ASSERT_EQ(write(done[1], &c, 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  {
    Engine e;
    set(WRITEPATH, t / "kuka/");
    EXPECT_EQ(TmpDelete(0), 0);
    EXPECT_FALSE(xtenv::exists(t / "kuka/55556666.$$$"));
  }
  for (int fd : {go[0], go[1], done[0], done[1]}) close(fd);
}

TEST(StatePaths, RunningCopyMarkerLivesWithTheStart) {
  TempDir t;
  xl_constructor();
  ASSERT_EQ(xl_list_init(0), 0);
  set(WRITEPATH, t.slashed());
  xl_dbase_path_default(nullptr);
  char own[64];
  snprintf(own, sizeof own, "%.8u.run", static_cast<unsigned>(getpid()));
  EXPECT_TRUE(xtenv::exists(t / own));
  // Another process would see the lock held.
  IO_FILE* f = io_fopen((t / own).c_str(), "r", 0);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(io_flock(f, 0, 0), -1);
  io_fclose(f);
  xl_end();
  EXPECT_FALSE(xtenv::exists(t / own));
}

namespace {

// One catalogue entry of number n and type, all directories `dir`.
int add_entry(int n, int type, const std::string& dir) {
  int i = ++dbasecount;
  dbasestru* d = dbaset[i];
  d->no = n;
  d->type = type;
  xl_dbase_setdir(&d->cimdir, dir.c_str());
  xl_dbase_setdir(&d->datdir, dir.c_str());
  return i;
}

}  // namespace

TEST(StatePaths, ObjectInitTitleStamp) {
  struct Case {
    const char* name;
    int type;
    const char* header;  // null: the fixture's header line
    int result;
    long stamp;          // -2: the title file's size
  };
  const Case cases[] = {
      {"generation 60: file length", 60, nullptr, 0, -2},
      {"generation 80: count after #", 80, nullptr, 0, 3},
      {"generation 80 without #", 80, "0 0 80 0 fff2 fff2 0 1", -1, 0},
      {"generation 80, # without number", 80, "0 0 80 0 fff2 fff2 0 1 #x", -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir t;
    Engine e;
    ASSERT_TRUE(e.ok);
    xtenv::Db db;
    db.number = 7;
    db.type = c.type;
    xtenv::write_db(t.slashed(), db);
    if (c.header) xtenv::write_file(t / "07cimmut.mn1", std::string(c.header) + "\r\nline\r\n");
    int i = add_entry(7, c.type, t.slashed());
    xl_DT = -1;
    EXPECT_EQ(xl_object_init(i), c.result);
    if (c.result == 0) {
      EXPECT_EQ(xl_DT, i);
      long size = static_cast<long>(xtenv::exists(t / "07cimmut.mn1") ? 0 : -1);
      struct stat st;
      ::stat((t / "07cimmut.mn1").c_str(), &st);
      size = st.st_size;
      EXPECT_EQ(xl_cimmutstamp, c.stamp == -2 ? size : c.stamp);
    } else {
      EXPECT_EQ(xl_DT, -1);
    }
  }
}

TEST(StatePaths, ObjectInitOpensPresentIncludeFiles) {
  TempDir t;
  Engine e;
  ASSERT_TRUE(e.ok);
  xtenv::Db db;
  db.number = 1;
  xtenv::write_db(t.slashed(), db);
  xtenv::write_file(t / "0101.inc", "kind 1\r\n");
  xtenv::write_file(t / "0111.inc", "kind 11\r\n");
  xtenv::write_file(t / "0106.inc", "kind 6\r\n");
  int i = add_entry(1, 60, t.slashed());
  EXPECT_EQ(xl_object_init(-1), -1);
  ASSERT_EQ(xl_object_init(i), 0);
  EXPECT_NE(xl_inclfile[XL_INCL_1], nullptr);
  EXPECT_NE(xl_inclfile[XL_INCL_11], nullptr);
  EXPECT_NE(xl_inclfile[XL_INCL_6], nullptr);
  EXPECT_EQ(xl_inclfile[XL_INCL_2], nullptr);
  EXPECT_EQ(xl_inclfile[XL_INCL_5], nullptr);
  EXPECT_EQ(xl_object_close(), 0);
  EXPECT_EQ(xl_DT, -1);
  for (IO_FILE* f : xl_inclfile) EXPECT_EQ(f, nullptr);
}

TEST(StatePaths, ObjectInitMissingTitleFileKeepsCurrent) {
  TempDir t;
  Engine e;
  ASSERT_TRUE(e.ok);
  xtenv::Db db;
  db.number = 1;
  xtenv::write_db(t.slashed(), db);
  int i1 = add_entry(1, 60, t.slashed());
  int i2 = add_entry(2, 60, t / "none/");
  ASSERT_EQ(xl_object_init(i1), 0);
  // The missing title file is asked about; the headless box answers no.
  EXPECT_EQ(xl_object_init(i2), -1);
  EXPECT_EQ(xl_DT, i1);
}
