// Platform layer: a parked handle is taken back by the next open of the same
// file, made ready for the mode asked (rewound, emptied for "w"); a handle
// that cannot serve (the name now leads to another file, a read-only handle
// asked to write, appending) is closed and the file opened anew. What was
// written before parking is in the file for every other reader. A handle
// parked again is still known by its file; new scratch files are created
// close-on-exec.
#include <fcntl.h>
#include <sys/stat.h>
#include <stdio.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/xl_io.h"
#include "tests/support/app_double.h"
#include "tests/support/files.h"
#include "tests/support/tempdir.h"

namespace {

class PlatformPark : public ::testing::Test {
 protected:
  void SetUp() override { io_unpark_all(); }
  void TearDown() override { io_unpark_all(); }
  xttest::TempDir dir{"xtplatpark"};
  AppDouble app;

  std::string read_all(IO_FILE* f) {
    std::string s;
    char buf[64];
    unsigned n;
    while ((n = io_fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    return s;
  }
};

TEST_F(PlatformPark, TheNextOpenTakesTheHandleBackReadyForItsMode) {
  struct Case {
    const char* what;
    const char* parkmode;  // mode the parked handle was opened with
    const char* mode;      // mode of the next open
    int between;           // 0 nothing; 1 the file removed and made again; 2 another renamed
                           // over it; 3 taken back and parked again, then as 2; 4 as 3
                           // without the rename
    bool taken;            // the parked handle serves the open
    std::string reads;     // what the open handle reads from its start
  };
  const std::vector<Case> cases = {
      {"read after write", "w+b", "rb", 0, true, "parked text"},
      {"update after write", "w+b", "r+b", 0, true, "parked text"},
      {"emptied for w+", "w+b", "w+b", 0, true, ""},
      {"read after read", "rb", "rb", 0, true, "parked text"},
      {"a read-only handle asked to update", "rb", "r+b", 0, false, "parked text"},
      {"appending opens anew", "w+b", "ab", 0, false, ""},
      {"the file was made again", "w+b", "rb", 1, false, "new"},
      {"another file renamed over it", "w+b", "rb", 2, false, "other"},
      {"parked twice, then another renamed over it", "w+b", "rb", 3, false, "other"},
      {"parked twice", "w+b", "rb", 4, true, "parked text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = dir / "0001.$$$";
    xttest::write_file(path, "parked text");
    IO_FILE* f = io_fopen(path.c_str(), c.parkmode, 0);
    ASSERT_NE(nullptr, f);
    if (c.parkmode[0] == 'w') {
      ASSERT_EQ(11u, io_fwrite("parked text", 1, 11, f));
    }
    ASSERT_EQ(0, io_fpark(f));
    EXPECT_EQ(1, io_parked_count());
    // Flushed when parked: another reader sees every byte.
    EXPECT_EQ("parked text", xttest::file_text(path));
    if (c.between >= 3) {
      // The second park knows the file without asking the system again.
      ASSERT_EQ(f, io_fopen(path.c_str(), "r+b", 0));
      ASSERT_EQ(0, io_fpark(f));
    }
    if (c.between == 1) {
      remove(path.c_str());
      xttest::write_file(path, "new");
    } else if (c.between == 2 || c.between == 3) {
      std::string other = dir / "0002.$$$";
      xttest::write_file(other, "other");
      rename(other.c_str(), path.c_str());
    }
    std::string before = xttest::file_text(path);
    IO_FILE* g = io_fopen(path.c_str(), c.mode, 0);
    ASSERT_NE(nullptr, g);
    // A handle taken back is the parked one. One that could not serve was
    // closed, not leaked, and the open reached the file the name leads to
    // now: whatever address the new handle has, one descriptor is open in
    // the directory, on that file.
    if (c.taken) {
      EXPECT_EQ(f, g);
    }
    EXPECT_EQ(0, io_parked_count());
    EXPECT_EQ(1, xttest::open_on(dir.path()));
    struct stat byname, byhandle;
    ASSERT_EQ(0, stat(path.c_str(), &byname));
    ASSERT_EQ(0, fstat(io_fileno(g), &byhandle));
    EXPECT_EQ(byname.st_ino, byhandle.st_ino);
    if (c.mode[0] != 'a') {
      EXPECT_EQ(0, io_ftell(g));
      EXPECT_EQ(c.reads, read_all(g));
    }
    // A mode that writes writes: at the end, after what was read.
    if (c.mode[0] != 'r' || c.mode[1] == '+' || c.mode[2] == '+') {
      ASSERT_EQ(1u, io_fwrite("!", 1, 1, g));
      ASSERT_EQ(0, io_fflush(g));
      EXPECT_EQ((c.mode[0] == 'a' ? before : c.reads) + "!", xttest::file_text(path));
    }
    EXPECT_EQ(0, io_fclose(g));
    remove(path.c_str());
  }
}

TEST_F(PlatformPark, WritesThroughATakenHandleReachTheFile) {
  std::string path = dir / "0001.$$$";
  IO_FILE* f = io_fopen(path.c_str(), "w+b", 0);
  ASSERT_NE(nullptr, f);
  ASSERT_EQ(4u, io_fwrite("egy ", 1, 4, f));
  ASSERT_EQ(0, io_fpark(f));
  IO_FILE* g = io_fopen(path.c_str(), "r+b", 0);
  ASSERT_EQ(f, g);
  // Kept open longer than asked, so never inherited by a child process.
  EXPECT_NE(0, fcntl(io_fileno(g), F_GETFD) & FD_CLOEXEC);
  ASSERT_EQ(0, io_fseek(g, 0, SEEK_END));
  ASSERT_EQ(3u, io_fwrite("ket", 1, 3, g));
  ASSERT_EQ(0, io_fpark(g));
  EXPECT_EQ("egy ket", xttest::file_text(path));
}

TEST_F(PlatformPark, ANewScratchFileIsNeverInheritedAndParksLikeAnyOther) {
  char name[IO_FINDNAMELEN];
  IO_FILE* f = io_tmpfopen(dir.slashed().c_str(), name);
  ASSERT_NE(nullptr, f);
  EXPECT_NE(0, fcntl(io_fileno(f), F_GETFD) & FD_CLOEXEC);
  ASSERT_EQ(4u, io_fwrite("egy!", 1, 4, f));
  ASSERT_EQ(0, io_fpark(f));
  std::string path = dir.slashed() + name;
  EXPECT_EQ("egy!", xttest::file_text(path));
  IO_FILE* g = io_fopen(path.c_str(), "rb", 0);
  EXPECT_EQ(f, g);
  EXPECT_EQ("egy!", read_all(g));
  EXPECT_EQ(0, io_fclose(g));
}

TEST_F(PlatformPark, RemovingAFileDropsItsParkedHandle) {
  std::string path = dir / "0001.$$$";
  IO_FILE* f = io_fopen(path.c_str(), "w+b", 0);
  ASSERT_NE(nullptr, f);
  ASSERT_EQ(0, io_fpark(f));
  ASSERT_EQ(1, io_parked_count());
  EXPECT_EQ(0, io_remove(path.c_str()));
  EXPECT_EQ(0, io_parked_count());
  EXPECT_EQ(std::vector<std::string>{}, xttest::list_dir(dir.slashed()));
}

TEST_F(PlatformPark, TheOldestHandleIsClosedWhenThePlacesAreFull) {
  std::vector<std::string> paths;
  for (int k = 0; k < 20; k++) {
    paths.push_back(dir / (std::to_string(1000 + k) + ".$$$"));
    IO_FILE* f = io_fopen(paths.back().c_str(), "w+b", 0);
    ASSERT_NE(nullptr, f);
    ASSERT_EQ(0, io_fpark(f));
  }
  int kept = io_parked_count();
  EXPECT_GT(kept, 0);
  EXPECT_LT(kept, 20);
  // The newest are kept, the oldest reopened.
  IO_FILE* newest = io_fopen(paths.back().c_str(), "rb", 0);
  ASSERT_NE(nullptr, newest);
  EXPECT_EQ(kept - 1, io_parked_count());
  IO_FILE* oldest = io_fopen(paths.front().c_str(), "rb", 0);
  ASSERT_NE(nullptr, oldest);
  EXPECT_EQ(kept - 1, io_parked_count());
  io_fclose(newest);
  io_fclose(oldest);
}

TEST_F(PlatformPark, AnAnonymousHandleIsClosedNotParked) {
  IO_FILE* f = io_tmpfile();
  ASSERT_NE(nullptr, f);
  EXPECT_EQ(0, io_fpark(f));
  EXPECT_EQ(0, io_parked_count());
  EXPECT_EQ(-1, io_fpark(nullptr));
}

}  // namespace
