// Tests of the scratch work files the platform layer keeps in memory: every
// operation by name and by handle answers as on a real file (the same table
// run on both roads), a file spills into a real one at the bound with its
// content and position, a descriptor asked for spills it, a spill the file
// system refuses fails the write and leaves the content, and removing the
// file leaves neither a file nor a memory entry.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <string.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/xl_io.h"
#include "tests/support/app_double.h"
#include "tests/support/files.h"
#include "tests/support/fs_limits.h"
#include "tests/support/tempdir.h"

namespace {

class PlatformMemFile : public ::testing::Test {
 protected:
  void SetUp() override {
    io_fault_clear();
    count0 = io_memfile_count();
    old = io_set_membound(1 << 20);
  }
  void TearDown() override {
    io_set_membound(old);
    io_fault_clear();
    EXPECT_EQ(io_memfile_count(), count0);
  }
  bool on_disk(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
  }
  xttest::TempDir dir{"xtmemfile"};
  AppDouble app;
  int count0 = 0;
  long old = 0;
};

// Reads what is left of f.
std::string rest(IO_FILE* f) {
  std::string s;
  char buf[64];
  unsigned n;
  while ((n = io_fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  return s;
}

// One step of the table: an operation and what it answered, as text.
struct Step {
  const char* what;
  std::function<std::string(const std::string& path, IO_FILE*& f)> run;
};

std::string num(long n) { return std::to_string(n); }

const std::vector<Step> kSteps = {
    {"write", [](const std::string&, IO_FILE*& f) { return num(io_fwrite("alma\nkorte\n", 1, 11, f)); }},
    {"tell after write", [](const std::string&, IO_FILE*& f) { return num(io_ftell(f)); }},
    {"filelen keeps the position",
     [](const std::string&, IO_FILE*& f) {
       std::string s = num(io_filelen(f));
       return s + "@" + num(io_ftell(f));
     }},
    {"seek and read", [](const std::string&, IO_FILE*& f) {
       std::string s = num(io_fseek(f, 5, SEEK_SET));
       return s + ":" + rest(f);
     }},
    {"seek from the end", [](const std::string&, IO_FILE*& f) {
       char c[3] = {0};
       std::string s = num(io_fseek(f, -3, SEEK_END));
       s += ":" + num(io_fread(c, 1, 2, f));
       return s + c;
     }},
    {"seek before the start", [](const std::string&, IO_FILE*& f) { return num(io_fseek(f, -1, SEEK_SET)); }},
    {"write past the end leaves zeros", [](const std::string&, IO_FILE*& f) {
       io_fseek(f, 13, SEEK_SET);
       io_fputc('x', f);
       io_fseek(f, 10, SEEK_SET);
       std::string s = rest(f);
       return std::to_string(s.size()) + ":" + num(s[1]) + num(s[2]) + s.substr(3);
     }},
    {"park", [](const std::string&, IO_FILE*& f) {
       int r = io_fpark(f);
       f = nullptr;
       return num(r);
     }},
    {"stat and size by name",
     [](const std::string& p, IO_FILE*&) {
       std::string s = num(io_stat(p.c_str()));
       return s + ":" + num(io_filesize(p.c_str()));
     }},
    {"open existing, line reads", [](const std::string& p, IO_FILE*& f) {
       f = io_fopen_existing(p.c_str(), "rb");
       char line[32];
       std::string s = f ? "open" : "null";
       while (f && io_fgets(line, sizeof line, f)) s += "|" + std::string(line);
       return s;
     }},
    {"second handle sees the first one's writes", [](const std::string& p, IO_FILE*& f) {
       io_fclose(f);
       f = io_fopen(p.c_str(), "r+b", 0);
       IO_FILE* g = io_fopen(p.c_str(), "rb", 0);
       io_fwrite("ALMA", 1, 4, f);
       io_fflush(f);
       std::string s = rest(g);
       io_fclose(g);
       return s;
     }},
    {"append lands at the end", [](const std::string& p, IO_FILE*& f) {
       io_fclose(f);
       f = nullptr;
       f = io_fopen(p.c_str(), "ab", 0);
       io_fputs("vege", f);
       io_fclose(f);
       f = io_fopen(p.c_str(), "rb", 0);
       return rest(f).substr(10);
     }},
    {"write mode empties", [](const std::string& p, IO_FILE*& f) {
       io_fclose(f);
       f = nullptr;
       f = io_fopen(p.c_str(), "w+b", 0);
       std::string s = num(io_filesize(p.c_str()));
       io_fwrite("uj", 1, 2, f);
       io_fclose(f);
       f = nullptr;
       return s + ":" + num(io_filesize(p.c_str()));
     }},
    {"rename", [](const std::string& p, IO_FILE*&) {
       std::string to = p + ".new";
       std::string s = num(io_rename(p.c_str(), to.c_str()));
       return s + ":" + num(io_stat(p.c_str())) + ":" + num(io_filesize(to.c_str()));
     }},
    {"rename back over another file", [](const std::string& p, IO_FILE*&) {
       std::string to = p + ".new";
       IO_FILE* o = io_fopen(p.c_str(), "wb", 0);  // a real file in the way
       io_fputs("masik tartalom", o);
       io_fclose(o);
       std::string s = num(io_rename(to.c_str(), p.c_str()));
       return s + ":" + num(io_stat(to.c_str())) + ":" + num(io_filesize(p.c_str()));
     }},
    {"copy out and back", [](const std::string& p, IO_FILE*&) {
       std::string to = p + ".copy";
       int r = io_filecopy(p.c_str(), to.c_str());
       IO_FILE* c = io_fopen(to.c_str(), "rb", 0);
       std::string s = rest(c);
       io_fclose(c);
       io_remove(to.c_str());
       return num(r) + ":" + s;
     }},
    {"copy onto itself refused", [](const std::string& p, IO_FILE*&) {
       std::string s = num(io_filecopy(p.c_str(), p.c_str()));
       return s + ":" + num(io_filesize(p.c_str()));
     }},
    {"remove", [](const std::string& p, IO_FILE*&) {
       std::string s = num(io_remove(p.c_str()));
       s += ":" + num(io_stat(p.c_str()));
       s += ":" + num(io_fopen_existing(p.c_str(), "rb") != nullptr);
       return s + ":" + num(io_remove(p.c_str()));
     }},
};

// Runs the table on a new scratch file of the write directory `dir` with
// the bound `bound`; every step's answer, and the memory state of the file
// after each.
std::vector<std::string> run_table(const std::string& dir, long bound, std::vector<int>* states) {
  long old = io_set_membound(bound);
  char name[IO_FINDNAMELEN];
  IO_FILE* f = io_memtmpfopen(dir.c_str(), name);
  std::vector<std::string> out;
  if (!f) return out;
  std::string path = dir + name;
  for (const Step& s : kSteps) {
    out.push_back(std::string(s.what) + " = " + s.run(path, f));
    states->push_back(io_memfile_state(path.c_str()));
  }
  if (f) io_fclose(f);
  io_set_membound(old);
  return out;
}

TEST_F(PlatformMemFile, EveryOperationAnswersAsOnARealFile) {
  std::vector<int> memstates, filestates;
  std::vector<std::string> mem = run_table(dir.slashed(), 1 << 20, &memstates);
  std::vector<std::string> file = run_table(dir.slashed(), 0, &filestates);
  ASSERT_EQ(mem.size(), kSteps.size());
  EXPECT_EQ(mem, file);
  // In memory until the removal (a real file renamed over it replaces it),
  // and never on disk; the file road keeps nothing in memory.
  for (size_t k = 0; k < memstates.size(); k++) {
    bool gone = strcmp(kSteps[k].what, "rename") == 0 || strcmp(kSteps[k].what, "remove") == 0;
    EXPECT_EQ(memstates[k], gone ? 0 : 1) << mem[k];
  }
  for (int s : filestates) EXPECT_EQ(s, 0);
  EXPECT_TRUE(xttest::list_dir(dir.slashed()).empty());
  // What the table's steps answered, so that both roads are not merely
  // equally wrong.
  EXPECT_EQ(mem[1], "tell after write = 11");
  EXPECT_EQ(mem[3], "seek and read = 0:korte\n");
  EXPECT_EQ(mem[5], "seek before the start = -1");
  EXPECT_EQ(mem[10].substr(mem[10].find("= ") + 2), std::string("ALMA\nkorte\n\0\0x", 14));
}

TEST_F(PlatformMemFile, SpillAtTheBoundKeepsContentAndPosition) {
  io_set_membound(100);
  char name[IO_FINDNAMELEN];
  IO_FILE* f = io_memtmpfopen(dir.slashed().c_str(), name);
  ASSERT_NE(f, nullptr);
  std::string path = dir.slashed() + name;
  std::string a(60, 'a'), b(70, 'b');
  ASSERT_EQ(io_fwrite(a.data(), 1, 60, f), 60u);
  ASSERT_EQ(io_fflush(f), 0);
  IO_FILE* reader = io_fopen(path.c_str(), "rb", 0);  // opened before the spill
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(io_memfile_state(path.c_str()), 1);
  EXPECT_FALSE(on_disk(path));
  ASSERT_EQ(io_fwrite(b.data(), 1, 70, f), 70u);
  ASSERT_EQ(io_fflush(f), 0);
  EXPECT_EQ(io_memfile_state(path.c_str()), 2);
  EXPECT_EQ(xttest::file_text(path), a + b);
  EXPECT_EQ(io_ftell(f), 130);
  ASSERT_EQ(io_fwrite("c", 1, 1, f), 1u);
  ASSERT_EQ(io_fflush(f), 0);
  EXPECT_EQ(rest(reader), a + b + "c");
  io_fclose(reader);
  EXPECT_EQ(io_filesize(path.c_str()), 131);
  io_fclose(f);
  // Opened again by name it is the file, and removal removes the file.
  f = io_fopen(path.c_str(), "rb", 0);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(rest(f), a + b + "c");
  io_fclose(f);
  EXPECT_EQ(io_remove(path.c_str()), 0);
  EXPECT_FALSE(on_disk(path));
  EXPECT_EQ(io_memfile_state(path.c_str()), 0);
}

// A descriptor's users (truncation, sync, locks) work on a real file.
TEST_F(PlatformMemFile, DescriptorAskedForSpillsTheFile) {
  char name[IO_FINDNAMELEN];
  IO_FILE* f = io_memtmpfopen(dir.slashed().c_str(), name);
  ASSERT_NE(f, nullptr);
  std::string path = dir.slashed() + name;
  io_fputs("0123456789", f);
  int fd = io_fileno(f);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(io_memfile_state(path.c_str()), 2);
  EXPECT_EQ(ftruncate(fd, 4), 0);
  EXPECT_EQ(fsync(fd), 0);
  EXPECT_EQ(io_filesize(path.c_str()), 4);
  EXPECT_EQ(io_fseek(f, 0, SEEK_SET), 0);
  EXPECT_EQ(rest(f), "0123");
  EXPECT_EQ(io_flock(f, 0, 0), 0);
  io_fclose(f);
  EXPECT_EQ(io_remove(path.c_str()), 0);
  EXPECT_FALSE(on_disk(path));
}

// The file system refuses the spill (a file-size limit below the content):
// the write fails as a write to a file would, the content stays in memory
// and no part of a file is left.
TEST_F(PlatformMemFile, RefusedSpillFailsTheWriteAndKeepsTheContent) {
  std::string d = dir.slashed();
  int rc = xttest::with_fsize_limit(50, [&]() {
    AppDouble child;
    child.default_answer = HMB_IDNO;
    io_set_membound(100);
    char name[IO_FINDNAMELEN];
    IO_FILE* f = io_memtmpfopen(d.c_str(), name);
    if (!f) return 1;
    std::string path = d + name;
    std::string a(80, 'a');
    if (io_fwrite(a.data(), 1, 80, f) != 80 || io_fflush(f) != 0) return 2;
    if (io_fwrite(a.data(), 1, 80, f) != 0 && io_fflush(f) == 0) return 3;  // must fail
    if (io_memfile_state(path.c_str()) != 1) return 4;
    struct stat st;
    if (lstat(path.c_str(), &st) == 0) return 5;
    IO_FILE* g = io_fopen(path.c_str(), "rb", 0);
    if (!g || rest(g) != a) return 6;
    io_fclose(g);
    io_fclose(f);
    return io_remove(path.c_str()) == 0 ? 0 : 7;
  });
  EXPECT_EQ(rc, 0);
}

// Faults injected into the guarded operations hit a memory file as they hit
// a file: the same attempts, the same result.
TEST_F(PlatformMemFile, InjectedFaultsGiveTheSameResultsOnBothRoads) {
  app.default_answer = HMB_IDNO;
  const int ops[] = {IO_OP_OPEN, IO_OP_READ, IO_OP_WRITE, IO_OP_SEEK};
  for (int op : ops) {
    SCOPED_TRACE(op);
    std::vector<std::string> got[2];
    for (int road = 0; road < 2; road++) {
      io_set_membound(road == 0 ? 1 << 20 : 0);
      char name[IO_FINDNAMELEN];
      IO_FILE* f = io_memtmpfopen(dir.slashed().c_str(), name);
      ASSERT_NE(f, nullptr);
      std::string path = dir.slashed() + name;
      io_fputs("tartalom", f);
      io_fflush(f);
      io_fault_set(op, -1, EIO);
      char buf[4];
      IO_FILE* g = io_fopen(path.c_str(), "rb", 0);
      got[road].push_back(num(g != nullptr));
      got[road].push_back(num(io_fread(buf, 1, 4, f)));
      got[road].push_back(num(io_fwrite("x", 1, 1, f)));
      got[road].push_back(num(io_fseek(f, 1, SEEK_SET)));
      got[road].push_back(num(io_fault_attempts(op)));
      io_fault_clear();
      if (g) io_fclose(g);
      io_fclose(f);
      io_remove(path.c_str());
    }
    EXPECT_EQ(got[0], got[1]);
  }
}

}  // namespace
