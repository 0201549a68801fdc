// Tests of the platform layer's streams: the retry and question protocol
// driven through the fault-injection seam, end of file, the plain stream
// operations, the fgv handle functions and atomic replacement of kept files.
#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/xl_io.h"
#include "tests/support/app_double.h"
#include "tests/support/files.h"
#include "tests/support/fs_limits.h"
#include "tests/support/tempdir.h"

namespace {

// Base of all the stream tests, including the parameterised ones. Injected faults are state of the
// layer shared by the whole process, so they are cleared on both sides of each test. The AppDouble
// member supplies the answers to message boxes and records them in calls.
class PlatformStream : public ::testing::Test {
 protected:
  void SetUp() override { io_fault_clear(); }
  void TearDown() override { io_fault_clear(); }
  xttest::TempDir dir{"xtplatstream"};
  AppDouble app;
};

// One guarded operation under an injected fault, with the user's answers.
struct RetryCase {
  const char* what;
  // Chooses both the fault that is injected and the branch of run_op that meets it.
  int op;                    // seam operation
  int count;                 // failing attempts (-1: all)
  int err;                   // errno or IO_FAULT_EOF
  // Used up in order before default_answer takes over.
  std::vector<int> answers;  // queued box answers
  int default_answer;
  long attempts;             // system attempts of op
  int questions;             // Yes/No boxes
  const char* question_part; // text every question holds
  // Null also demands that no box with a lone OK button appears.
  const char* failure;       // final message text part, or null for none
  bool succeeds;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of a dump
// of its bytes.
void PrintTo(const RetryCase& c, std::ostream* os) { *os << c.what; }

class PlatformRetry : public PlatformStream, public ::testing::WithParamInterface<RetryCase> {};

// Runs the case's operation on a fresh file "data" holding "line1\nline2\n";
// returns whether the operation reported success.
bool run_op(const RetryCase& c, const std::string& path, IO_FILE* f) {
  switch (c.op) {
    case IO_OP_OPEN: {
      IO_FILE* g = io_fopen(path.c_str(), "r", 0);
      bool ok = g != nullptr;
      // Also reached with a null handle after a failed open, which io_fclose accepts by returning
      // -1.
      io_fclose(g);
      return ok;
    }
    case IO_OP_READ: {
      char buf[7] = {0};
      unsigned n = io_fread(buf, 1, 6, f);
      // The content is compared as well as the count, so a retry that started at a wrong offset
      // would not pass.
      return n == 6 && std::string(buf) == "line1\n";
    }
    case IO_OP_WRITE:
      return io_fwrite("abc", 1, 3, f) == 3;
    case IO_OP_SEEK:
      // The target must differ from the current position 0, since a seek to the place the stream
      // stands at makes no system attempt and would miss the fault.
      return io_fseek(f, 3, SEEK_SET) == 0 && io_ftell(f) == 3;
    case IO_OP_TELL:
      return io_ftell(f) == 0;
    case IO_OP_FLUSH:
      return io_fflush(f) == 0;
    case IO_OP_GETS: {
      char buf[32];
      char* r = io_fgets(buf, sizeof buf, f);
      // Success means the caller's own buffer is returned and it holds the first line, even when
      // earlier attempts failed.
      return r == buf && std::string(buf) == "line1\n";
    }
  }
  return false;
}

TEST_P(PlatformRetry, AttemptsQuestionsAndResult) {
  const RetryCase& c = GetParam();
  std::string path = dir.file("data");
  xttest::write_file(path, "line1\nline2\n");
  // Opened before the fault is set, so that only the operation under test meets it. The open row
  // has no stream yet, because the open itself is what is tested. Mode "r+" lets the same stream
  // serve both the read and the write rows.
  IO_FILE* f = c.op == IO_OP_OPEN ? nullptr : io_fopen(path.c_str(), "r+", 0);
  ASSERT_TRUE(c.op == IO_OP_OPEN || f);
  for (int a : c.answers) app.answer(a);
  app.default_answer = c.default_answer;
  io_fault_clear();
  io_fault_set(c.op, c.count, c.err);

  bool ok = run_op(c, path, f);
  // Taken before the close, and the fault is lifted before it too, so that closing the stream
  // neither adds attempts nor fails.
  long attempts = io_fault_attempts(c.op);
  io_fault_clear();
  if (f) io_fclose(f);

  EXPECT_EQ(c.succeeds, ok);
  EXPECT_EQ(c.attempts, attempts);
  int questions = 0;
  // The buttons tell the two kinds of box apart: Yes/No is a question about another try, a lone OK
  // is the final message.
  for (const auto& call : app.calls)
    if (call.buttons == HMB_YESNO) {
      questions++;
      EXPECT_EQ("Figyelem!", call.caption);
      EXPECT_NE(std::string::npos, call.text.find(c.question_part)) << call.text;
      EXPECT_NE(std::string::npos, call.text.find("Megkisérli újra?")) << call.text;
    }
  EXPECT_EQ(c.questions, questions);
  int failures = 0;
  for (const auto& call : app.calls)
    if (call.buttons == HMB_OK) {
      failures++;
      // An ASSERT, because the next line would otherwise search for a null pointer.
      ASSERT_TRUE(c.failure) << call.text;
      EXPECT_NE(std::string::npos, call.text.find(c.failure)) << call.text;
    }
  // The final message comes at most once, and only in rows that name one.
  EXPECT_EQ(c.failure ? 1 : 0, failures);
}

const int Y = HMB_IDYES, N = HMB_IDNO;

// The attempts follow from quiet retries. Usually 7 precede the first question and each Yes buys 6
// more: two Yes give 7 + 6 + 6 = 19, after which the failure message replaces a third question. A
// full device is asked about after 2 attempts, so two Yes give 2 + 12 = 14. With 9 failing reads,
// 7 fail before the Yes, 2 after it, and the tenth succeeds. Tell and flush stop after 16 further
// rounds, 7 + 96 = 103. A No ends the operation without a final message.
INSTANTIATE_TEST_SUITE_P(
    Table, PlatformRetry,
    ::testing::Values(
        RetryCase{"open missing, Yes twice", IO_OP_OPEN, -1, ENOENT, {Y, Y}, N, 19, 2,
                  "állomány megnyitásakor nem található. (errno:2)", "állomány megnyitása sikertelen!", false},
        RetryCase{"open missing, No at once", IO_OP_OPEN, -1, ENOENT, {N}, N, 7, 1, "nem található", nullptr, false},
        RetryCase{"open refused, self-test box answers no", IO_OP_OPEN, -1, EACCES, {}, HMB_IDOK, 7, 1,
                  "elérés visszautasítva. (errno:13)", nullptr, false},
        RetryCase{"open no handles", IO_OP_OPEN, -1, EMFILE, {N}, N, 7, 1, "Nincs több szabad állomány kezelészám.",
                  nullptr, false},
        RetryCase{"open flaky, quiet recovery", IO_OP_OPEN, 6, EIO, {}, N, 7, 0, "", nullptr, true},
        RetryCase{"read error, Yes, then recovers", IO_OP_READ, 9, EIO, {Y}, N, 10, 1,
                  "állomány olvasásakor lemezprobléma. (errno:5)", nullptr, true},
        RetryCase{"read error, No", IO_OP_READ, -1, EIO, {N}, N, 7, 1, "olvasásakor", nullptr, false},
        RetryCase{"read at end of file is never retried", IO_OP_READ, -1, IO_FAULT_EOF, {}, Y, 1, 0, "", nullptr,
                  false},
        RetryCase{"write full device, No after two", IO_OP_WRITE, -1, ENOSPC, {N}, N, 2, 1, "irasakor lemezprobléma",
                  nullptr, false},
        RetryCase{"write full device, Yes twice", IO_OP_WRITE, -1, ENOSPC, {Y, Y}, N, 14, 2, "irasakor",
                  "állomány írása sikertelen!", false},
        RetryCase{"write recovers after a Yes", IO_OP_WRITE, 3, ENOSPC, {Y}, N, 4, 1, "irasakor", nullptr, true},
        RetryCase{"seek error, Yes twice", IO_OP_SEEK, -1, EIO, {Y, Y}, N, 19, 2, "pozicionálásakor",
                  "állomány pozicionálása sikertelen!", false},
        RetryCase{"tell asks without limit but stays bounded", IO_OP_TELL, -1, EIO, {}, Y, 7 + 16 * 6, 16,
                  "pozicionálásakor", nullptr, false},
        RetryCase{"flush without error number never asks", IO_OP_FLUSH, -1, 0, {}, Y, 7 + 16 * 6, 0, "", nullptr,
                  false},
        RetryCase{"line read error, quiet recovery from the same place", IO_OP_GETS, 4, EIO, {}, N, 5, 0, "",
                  nullptr, true},
        RetryCase{"line read at end of file is never retried", IO_OP_GETS, -1, IO_FAULT_EOF, {}, Y, 1, 0, "",
                  nullptr, false},
        RetryCase{"line read error, No", IO_OP_GETS, -1, ENOENT, {Y, N}, N, 13, 2, "olvasásakor nem található",
                  nullptr, false}),
    [](const ::testing::TestParamInfo<RetryCase>& info) {
      // GoogleTest allows only letters, digits and underscores here and needs unique names, so two
      // rows must not differ in punctuation alone.
      std::string n;
      for (const char* p = info.param.what; *p; p++) n += isalnum((unsigned char)*p) ? *p : '_';
      return n;
    });

TEST_F(PlatformStream, RealMissingFileAskedWithItsUnixName) {
  app.answer(HMB_IDNO);
  // The drive prefix is dropped before the file is opened, and the question shows the remaining
  // path. No fault is injected: the error is the system's own.
  std::string dos = "D:" + dir.file("nincs.mn1");
  EXPECT_EQ(nullptr, io_fopen(dos.c_str(), "r", 0));
  ASSERT_EQ(1u, app.calls.size());
  EXPECT_EQ(dir.file("nincs.mn1") + " állomány megnyitásakor nem található. (errno:2) Megkisérli újra?",
            app.calls[0].text);
}

TEST_F(PlatformStream, LineReaderStopsAtRealEndOfFile) {
  std::string path = dir.file("lines.txt");
  xttest::write_file(path, "egy\r\nketto\r\nharom");
  IO_FILE* f = io_fopen(path.c_str(), "r", 0);
  ASSERT_TRUE(f);
  char buf[64];
  std::vector<std::string> lines;
  while (io_fgets(buf, sizeof buf, f)) lines.push_back(buf);
  // Line ends come back unchanged, CR included, and the last line is delivered although it has
  // none. The null that ends the loop is a plain end of file, so it raises no question.
  EXPECT_EQ((std::vector<std::string>{"egy\r\n", "ketto\r\n", "harom"}), lines);
  EXPECT_EQ(0u, app.calls.size());
  EXPECT_EQ(0, io_fclose(f));
}

TEST_F(PlatformStream, ShortReadAtEndReturnsWholeItemsWithoutAsking) {
  std::string path = dir.file("rec");
  xttest::write_file(path, std::string(10, 'x'));
  IO_FILE* f = io_fopen(path.c_str(), "r", 0);
  ASSERT_TRUE(f);
  char buf[16];
  EXPECT_EQ(2u, io_fread(buf, 4, 3, f));  // 10 bytes: two whole items of 4
  // The two bytes left over do not make an item, so the count is 0.
  EXPECT_EQ(0u, io_fread(buf, 4, 1, f));
  EXPECT_EQ(0u, app.calls.size());
  io_fclose(f);
}

TEST_F(PlatformStream, SeekToCurrentPositionSkipsTheSystem) {
  std::string path = dir.file("s");
  xttest::write_file(path, "0123456789");
  IO_FILE* f = io_fopen(path.c_str(), "r", 0);
  ASSERT_TRUE(f);
  ASSERT_EQ(0, io_fseek(f, 4, SEEK_SET));
  // From here on any seek that reached the system would fail. The next call succeeds with no
  // attempts counted, which shows that it was answered from the position the layer keeps.
  io_fault_set(IO_OP_SEEK, -1, EIO);
  EXPECT_EQ(0, io_fseek(f, 4, SEEK_SET));
  EXPECT_EQ(0, io_fault_attempts(IO_OP_SEEK));
  io_fault_clear();
  // Confirms that the stream really stands where the skipped seek claims.
  EXPECT_EQ('4', io_fgetc(f));
  io_fclose(f);
}

// Seeks and reads at random against the bytes of the file: short steps
// forward (served from what the stream has read ahead), long ones, steps
// back, the same place, the end and past it, each followed by a read whose
// bytes and position must be those of the file; on a file and on a work
// file held in memory, read alone and after writing it.
TEST_F(PlatformStream, SeeksAndReadsAtRandomGiveTheFilesBytes) {
  std::string model;
  // The fixed seed repeats the same sequence on each run, so a failing step can be reproduced.
  std::mt19937 rng(16);
  for (int k = 0; k < 20000; k++) model += (char)('a' + rng() % 26);
  std::string path = dir.file("random");
  xttest::write_file(path, model);
  char name[256];
  IO_FILE* files[] = {io_fopen(path.c_str(), "rb", 0), io_fopen(path.c_str(), "r+b", 0),
                      io_memtmpfopen(dir.slashed().c_str(), name)};
  ASSERT_TRUE(files[0] && files[1] && files[2]);
  // Only the memory file needs filling, since the other two open the file already written with the
  // model.
  ASSERT_EQ(model.size(), io_fwrite(model.data(), 1, (unsigned)model.size(), files[2]));
  const long size = (long)model.size();
  for (IO_FILE* f : files) {
    SCOPED_TRACE(f->name);
    // Where the previous read ended, computed from the model and not asked from the stream, so
    // that an error in the layer's own position can't hide itself.
    long at = 0;
    ASSERT_EQ(0, io_fseek(f, 0, SEEK_SET));
    for (int step = 0; step < 3000; step++) {
      long to;
      // The first two cases can run past the end, and steps back can fall below zero, which is
      // clamped afterwards. From at = 19990 a step of 500 gives 20490, beyond the 20000 bytes.
      switch (rng() % 6) {
        case 0: to = at + (long)(rng() % 40); break;     // a paragraph's gap
        case 1: to = at + (long)(rng() % 3000); break;   // past the buffer
        case 2: to = at - (long)(rng() % 500); break;    // back
        case 3: to = at; break;
        case 4: to = size - (long)(rng() % 3); break;    // the end
        default: to = (long)(rng() % (size_t)size); break;
      }
      if (to < 0) to = 0;
      ASSERT_EQ(0, io_fseek(f, to, SEEK_SET)) << "to " << to;
      ASSERT_EQ(to, io_ftell(f));
      char buf[300];
      // Between 0 and 299 bytes, so empty reads occur as well.
      const unsigned want = (unsigned)(rng() % sizeof buf);
      const unsigned got = io_fread(buf, 1, want, f);
      // What the file still holds from there: a read of 250 at 19900 must return 100, and one
      // beyond the end must return 0.
      const long left = to < size ? size - to : 0;
      ASSERT_EQ((unsigned)std::min<long>(want, left), got) << "at " << to;
      // The start is capped at the size because substr throws for a position beyond the end of the
      // string.
      ASSERT_EQ(model.substr((size_t)std::min(to, size), got), std::string(buf, got)) << "at " << to;
      at = to + (long)got;
    }
  }
  for (IO_FILE* f : files) io_fclose(f);
}

TEST_F(PlatformStream, SeekAtEndOfFileSeesDataAppendedMeanwhile) {
  std::string path = dir.file("grow");
  xttest::write_file(path, "abc");
  IO_FILE* f = io_fopen(path.c_str(), "r", 0);
  ASSERT_TRUE(f);
  char buf[8];
  // Asks for more than the three bytes there are, so the stream has noticed the end of the file.
  EXPECT_EQ(3u, io_fread(buf, 1, 8, f));  // meets the end
  IO_FILE* w = io_fopen(path.c_str(), "a", 0);
  io_fputs("d", w);
  // The close pushes the "d" out of the writer's buffer and into the file, where the other stream
  // can find it.
  io_fclose(w);
  // The stream already stands at 3, yet this seek must do more than confirm the position: the
  // end-of-file state has to go, or the next read would not look at the file again.
  ASSERT_EQ(0, io_fseek(f, 3, SEEK_SET));
  EXPECT_EQ('d', io_fgetc(f));
  io_fclose(f);
}

TEST_F(PlatformStream, FileLengthKeepsPosition) {
  std::string path = dir.file("len");
  xttest::write_file(path, "abcdefgh");
  IO_FILE* f = io_fopen(path.c_str(), "r", 0);
  ASSERT_TRUE(f);
  ASSERT_EQ(0, io_fseek(f, 3, SEEK_SET));
  EXPECT_EQ(8, io_filelen(f));
  EXPECT_EQ(3, io_ftell(f));
  // Reading a byte checks the real position and not just the reported one.
  EXPECT_EQ('d', io_fgetc(f));
  io_fclose(f);
}

// Each call answers null with its own failure value: 0 items for block reads and writes, a null
// pointer for the line read, and -1 for the other calls that return something. The last call
// returns nothing and merely has to survive.
TEST_F(PlatformStream, NullHandles) {
  char buf[4];
  EXPECT_EQ(-1, io_fclose(nullptr));
  EXPECT_EQ(0u, io_fread(buf, 1, 1, nullptr));
  EXPECT_EQ(0u, io_fwrite(buf, 1, 1, nullptr));
  EXPECT_EQ(-1, io_fseek(nullptr, 0, SEEK_SET));
  EXPECT_EQ(-1, io_ftell(nullptr));
  EXPECT_EQ(-1, io_fflush(nullptr));
  EXPECT_EQ(nullptr, io_fgets(buf, 4, nullptr));
  EXPECT_EQ(-1, io_fputs("x", nullptr));
  EXPECT_EQ(-1, io_fgetc(nullptr));
  EXPECT_EQ(-1, io_fputc('x', nullptr));
  EXPECT_EQ(-1, io_fileno(nullptr));
  EXPECT_EQ(-1, io_ferror(nullptr));
  EXPECT_EQ(-1, io_filelen(nullptr));
  EXPECT_EQ(-1, io_flock(nullptr, 0, 0));
  io_clearerr(nullptr);
}

TEST_F(PlatformStream, WriteReadBackThroughItsOwnBuffer) {
  std::string path = dir.file("w");
  // A non-zero size makes the stream own a buffer. The single item of 5000 bytes is far larger
  // than these 100, so the write can't fit in it at once.
  IO_FILE* f = io_fopen(path.c_str(), "w+", 100);
  ASSERT_TRUE(f);
  EXPECT_NE(nullptr, f->buf);
  EXPECT_EQ(path, f->name);
  std::string data(5000, 'q');
  EXPECT_EQ(1u, io_fwrite(data.data(), 5000, 1, f));
  EXPECT_GE(io_fputs("vege", f), 0);
  EXPECT_EQ('!', io_fputc('!', f));
  // The C library requires a positioning between writing and reading on an update stream.
  EXPECT_EQ(0, io_fseek(f, 0, SEEK_SET));
  std::vector<char> back(5005);
  // 5000 bytes of data, 4 of "vege" and 1 for the exclamation mark.
  EXPECT_EQ(5005u, io_fread(back.data(), 1, 5005, f));
  EXPECT_EQ(data + "vege!", std::string(back.begin(), back.end()));
  EXPECT_EQ(0, io_fclose(f));
}

TEST_F(PlatformStream, TmpfileIsAnonymousAndWritable) {
  IO_FILE* f = io_tmpfile();
  ASSERT_TRUE(f);
  EXPECT_STREQ("segédállomány", f->name);
  EXPECT_EQ(nullptr, f->buf);
  EXPECT_EQ(3u, io_fwrite("abc", 1, 3, f));
  // The length counts the bytes just written, although the test has not flushed them.
  EXPECT_EQ(3, io_filelen(f));
  EXPECT_EQ(0, io_fclose(f));
}

TEST_F(PlatformStream, FlockIsExclusiveAndNonBlocking) {
  std::string path = dir.file("lock");
  xttest::write_file(path, "");
  IO_FILE* a = io_fopen(path.c_str(), "r", 0);
  IO_FILE* b = io_fopen(path.c_str(), "r", 0);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(0, io_flock(a, 0, 0));
  // The lock belongs to the open stream and not to the process, so a second stream in the same
  // program is refused. It is refused at once, since waiting here would never end.
  EXPECT_EQ(-1, io_flock(b, 0, 0));
  // Closing the holder releases the lock, which the next call can then take.
  io_fclose(a);
  EXPECT_EQ(0, io_flock(b, 0, 0));
  io_fclose(b);
}

TEST_F(PlatformStream, FileKerdezWithoutErrorNumberAsksNothing) {
  std::string path = dir.file("k");
  xttest::write_file(path, "");
  IO_FILE* f = io_fopen(path.c_str(), "r", 0);
  // Set directly before each call, because the function reads errno and calls in between may
  // change it. The result 0 means try again and -1 means give up; with no error number it returns
  // 0 without asking.
  errno = 0;
  EXPECT_EQ(0, file_kerdez(f, "olvasásakor", 0));
  EXPECT_EQ(0u, app.calls.size());
  errno = EIO;
  app.answer(HMB_IDYES);
  EXPECT_EQ(0, file_kerdez(f, "olvasásakor", 0));
  errno = EIO;
  app.answer(HMB_IDNO);
  EXPECT_EQ(-1, file_kerdez(f, "olvasásakor", 0));
  ASSERT_EQ(2u, app.calls.size());
  EXPECT_EQ(path + " állomány olvasásakor lemezprobléma. (errno:5) Megkisérli újra?\n\n(" + strerror(EIO) + ")",
            app.calls[0].text);
  io_fclose(f);
}

// ---- fgv handles ----

struct FgvOpenCase {
  int letter;
  bool exists;
  bool opens;
  // The expected content also covers rows where nothing is written: 'r' and the unknown letter
  // leave "abcdef" alone.
  std::string after;  // content after writing "XY" at 0 (when it opens)
};

TEST_F(PlatformStream, FgvOpenLetters) {
  const std::vector<FgvOpenCase> table = {
      {'c', true, true, "XY"},      // create empties an existing file
      {'c', false, true, "XY"},
      {'w', true, true, "XYcdef"},  // update keeps the rest
      {'w', false, true, "XY"},     // or creates
      {'r', true, true, "abcdef"},  // read only: the write fails
      {'x', true, false, "abcdef"},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(std::string(1, (char)c.letter) + (c.exists ? " existing" : " new"));
    std::string path = dir.file("fgv");
    // Each row starts without the file that the row before left behind.
    unlink(path.c_str());
    if (c.exists) xttest::write_file(path, "abcdef");
    // The write on a read-only handle fails and may ask; No ends it.
    app.default_answer = HMB_IDNO;
    IO_FILE* h = fgvopen(path.c_str(), c.letter);
    EXPECT_EQ(c.opens, h != nullptr);
    if (h) {
      EXPECT_EQ(0, fgvseek(h, 0));
      // The result is not checked because it differs between rows: the content read after the
      // close decides.
      fgvwrite(h, "XY", 2);
      fgvclose(h);
    }
    EXPECT_EQ(c.after, xttest::file_text(path));
  }
}

TEST_F(PlatformStream, FgvReadSeekAndNames) {
  std::string path = dir.file("f.dat");
  xttest::write_file(path, "0123456789");
  IO_FILE* h = fgvopen(path.c_str(), 'r');
  ASSERT_TRUE(h);
  char buf[8] = {0};
  // Returns the new position, unlike io_fseek, which returns 0 on success.
  EXPECT_EQ(5, fgvseek(h, 5));
  EXPECT_EQ(3, fgvread(h, buf, 3));
  EXPECT_STREQ("567", buf);
  EXPECT_EQ(0, fgvread(h, buf, 0));
  EXPECT_EQ(10, fgvfilelen(path.c_str()));
  EXPECT_EQ(-1, fgvfilelen(dir.file("nincs").c_str()));
  fgvclose(h);

  char tmp[IO_NAMELEN];
  ASSERT_EQ(0, fgvcreatetmpname(tmp, dir.slashed().c_str()));
  std::string t(tmp);
  EXPECT_EQ(dir.slashed(), t.substr(0, dir.slashed().size()));
  // The name starts with the given directory, separator included, and ends in the same extension
  // as the print spool files.
  EXPECT_EQ(".$$$", t.substr(t.size() - 4));
  EXPECT_EQ(0, fgvdeletetmpfile(tmp));
  EXPECT_EQ(-1, io_stat(tmp));

  char out[64];
  // A null part is left out, and the others are joined as they are, with no separator added.
  EXPECT_STREQ("a\\b.c", fgvmergefilename(out, "a\\", nullptr, "b", ".c"));
  char d[IO_NAMELEN], n[256], e[256];
  // The directory keeps its separator and the extension its dot, so joining the parts gives the
  // full name again.
  EXPECT_EQ(0, fgvsplitfilename("x/y.z", nullptr, d, n, e));
  EXPECT_STREQ("x/", d);
  EXPECT_STREQ("y", n);
  EXPECT_STREQ(".z", e);
}

// ---- atomic replacement ----

TEST_F(PlatformStream, AtomicWriteCreatesAndReplacesKeepingMode) {
  std::string path = dir.file("beall.ini");
  ASSERT_EQ(0, io_atomic_write(path.c_str(), "uj\r\n", 4));
  EXPECT_EQ("uj\r\n", xttest::file_text(path));
  // Changed between the two writes: the replacement has to take over the mode of the file it
  // replaces and not fall back to a default.
  chmod(path.c_str(), 0640);
  ASSERT_EQ(0, io_atomic_write(path.c_str(), "masodik", 7));
  EXPECT_EQ("masodik", xttest::file_text(path));
  struct stat st;
  ASSERT_EQ(0, stat(path.c_str(), &st));
  EXPECT_EQ(0640u, st.st_mode & 0777);
  // The whole listing is compared, so a leftover temporary would show.
  EXPECT_EQ(std::vector<std::string>{"beall.ini"}, xttest::list_dir(dir.slashed()));
}

struct AtomicFault {
  const char* what;
  int op;
  int err;
};

TEST_F(PlatformStream, AtomicFailureKeepsTheOldFileAndLeavesNoTemporary) {
  const std::vector<AtomicFault> table = {
      {"write fails on a full device", IO_OP_WRITE, ENOSPC},
      {"flush at commit fails", IO_OP_FLUSH, ENOSPC},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.what);
    std::string path = dir.file("topics.tvk");
    xttest::write_file(path, "regi tartalom");
    app.default_answer = HMB_IDNO;
    IO_ATOMIC a;
    // Begun before the fault is set, so that the failure falls in the write or the commit.
    ASSERT_EQ(0, io_atomic_begin(&a, path.c_str()));
    io_fault_set(c.op, -1, c.err);
    // The result is ignored on purpose: in the first row the commit itself must still know that an
    // earlier write failed. In the second row the write goes through and the flush inside the
    // commit fails.
    io_fwrite("uj tartalom", 1, 11, a.f);
    EXPECT_EQ(-1, io_atomic_commit(&a));
    io_fault_clear();
    // A failed commit also ends the job, leaving no stream in the structure.
    EXPECT_EQ(nullptr, a.f);
    EXPECT_EQ("regi tartalom", xttest::file_text(path));
    EXPECT_EQ(std::vector<std::string>{"topics.tvk"}, xttest::list_dir(dir.slashed()));
    // Asked once (not again at the close), then told which file kept its content.
    EXPECT_EQ(2, app.count_caption("Figyelem!"));
    EXPECT_EQ(1, app.count_text("A " + path + " állomány írása sikertelen! A korábbi tartalma megmaradt."));
    // Keeps the counts of the next row from including these boxes.
    app.calls.clear();
  }
}

TEST_F(PlatformStream, AtomicCancelAndMissingDirectory) {
  std::string path = dir.file("keep");
  xttest::write_file(path, "old");
  IO_ATOMIC a;
  ASSERT_EQ(0, io_atomic_begin(&a, path.c_str()));
  io_fputs("new", a.f);
  // Drops the new content: the old file stays as it was and the temporary disappears.
  io_atomic_cancel(&a);
  EXPECT_EQ("old", xttest::file_text(path));
  EXPECT_EQ(std::vector<std::string>{"keep"}, xttest::list_dir(dir.slashed()));
  EXPECT_EQ(-1, io_atomic_write(dir.file("nincs/keep").c_str(), "x", 1));
  EXPECT_EQ(-1, io_atomic_commit(&a));  // already cancelled
}

}  // namespace

namespace {

// True when every byte sequence of text is UTF-8.
bool is_utf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    unsigned char c = (unsigned char)text[i];
    // The lead byte gives the number of bytes that must follow: 0 for ASCII, 1 from C2, 2 from E0
    // and 3 from F0. A stray continuation byte, C0, C1 and anything from F5 up give -1.
    int more = c < 0x80 ? 0 : c >= 0xC2 && c < 0xE0 ? 1 : c >= 0xE0 && c < 0xF0 ? 2 : c >= 0xF0 && c < 0xF5 ? 3 : -1;
    // A sequence cut off by the end of the text is refused, which also keeps the loop below within
    // the string.
    if (more < 0 || i + (size_t)more >= text.size()) return false;
    // Each following byte must have the form 10xxxxxx. An unconverted name fails here: E1 calls
    // for two such bytes, but an ASCII "l" comes next.
    for (int k = 1; k <= more; k++)
      if (((unsigned char)text[i + k] & 0xC0) != 0x80) return false;
    i += (size_t)more + 1;
  }
  return true;
}

// The retry question and the failure message of a write the file-size
// limit stops, for a file whose name is ISO-8859-2 (an installation of that
// code): the boxes get whole UTF-8 texts, the name converted, so the
// message box shows them as letters and not byte by byte.
TEST(StreamMessages, TextsOfAFailedWriteAreUtf8WithTheNameConverted) {
  xttest::TempDir dir("xtmsgs_");
  const std::string path = dir.path() + "/\xe1llom\xe1ny.dat";  // "állomány" in ISO-8859-2
  // The checks come back as a single int, one bit each: 1 the write failed, 2 at least two boxes,
  // 4 all texts UTF-8, 8 the converted name in each. All four give 15; a result of 11 would point
  // to a text that is not UTF-8.
  int r = xttest::with_fsize_limit(16, [&] {
    AppDouble app;
    app.default_answer = HMB_IDNO;
    int ok = io_atomic_write(path.c_str(), std::string(4096, 'x').data(), 4096) == -1;
    // Needed because the two checks on the texts would hold trivially if no box had been shown.
    int boxes = (int)app.calls.size() >= 2;
    int utf8 = 1, named = 1;
    for (const AppDouble::Call& c : app.calls) {
      utf8 = utf8 && is_utf8(c.text);
      named = named && c.text.find("/\xc3\xa1llom\xc3\xa1ny.dat") != std::string::npos;
    }
    return ok + 2 * boxes + 4 * utf8 + 8 * named;
  });
  EXPECT_EQ(15, r);
}

}  // namespace
