// Benchmark: the engine's start (as the program starts it, type 100, with
// its sweep of the write directory, and its end) on an installation whose
// write directory keeps whole seconds (ext4 with 128-byte inodes on a loop
// device; the installation's own file system when that cannot be mounted,
// said in the label), beside another copy that runs there and holds its
// title index's work files, set against the same start alone on an empty
// write directory, interleaved (bench/paired.h); and alone with a killed
// copy's work file, which the sweep removes, written just before the start
// or an hour before. The
// first start of each installation in the process is timed apart
// (first_ms, first_ref_ms); clock_waits counts the sweep's waits for the
// file system's clock per start. Needs the right to mount (root).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "bench/paired.h"
#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "engine/xl_start.h"
#include "engine/xl_state.h"
#include "tests/support/files.h"
#include "tests/support/fs_limits.h"
#include "tests/support/open_env.h"
#include "tests/support/tempdir.h"

namespace {

// An installation (database 1, three laws) whose write directory is a
// whole-second file system of its own when one can be mounted.
class Install {
 public:
  Install() {
    xtfix::Installation inst;
    inst.databases.push_back(xtopen::laws_db(3));
    inst.root = dir_.slashed();
    ok_ = xtfix::write_installation(inst, &written_, &error_);
    if (!ok_) return;
    mkdir(written_.write_dir.c_str(), 0700);
    fs_ = std::make_unique<xttest::WholeSecondFs>(written_.write_dir, scratch_.path());
  }
  bool ok() const { return ok_; }
  bool whole_seconds() const { return fs_ && fs_->ok(); }
  const std::string& error() const { return error_; }
  std::string root() const { return written_.root; }
  std::string leftover() const { return written_.write_dir + "12345678.$$$"; }

 private:
  xttest::TempDir dir_, scratch_;
  std::unique_ptr<xttest::WholeSecondFs> fs_;  // unmounted before the directories go
  xtfix::Written written_;
  std::string error_;
  bool ok_ = false;
};

int start_on(const std::string& root) {
  std::string work = root + "kuka/";
  xl_constructor();
  return xl_begin_ini(100, 166, 0, const_cast<char*>("database.ini"), const_cast<char*>(root.c_str()),
                      const_cast<char*>(work.c_str()), 0);
}

// One start and its end; false when the start failed.
bool start_and_end(const std::string& root) {
  bool ok = start_on(root) == 0;
  xl_end();
  return ok;
}

// Another copy running on the installation for the object's life: a child
// process that started the engine and opened database 1's title index (its
// work files), until the object goes.
class RunningCopy {
 public:
  explicit RunningCopy(const std::string& root) {
    int ready[2];
    if (pipe(ready) != 0 || pipe(end_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(end_[1]);
      char c = start_on(root) == 0 && xl_cimmut_open(xl_dbase_no2dt(1), 0) >= 0 ? 1 : 0;
      if (write(ready[1], &c, 1) != 1) _exit(1);
      if (read(end_[0], &c, 1) < 0) _exit(1);
      xl_end();
      _exit(0);
    }
    close(ready[1]);
    close(end_[0]);
    char c = 0;
    ok_ = pid_ > 0 && read(ready[0], &c, 1) == 1 && c == 1;
    close(ready[0]);
  }
  ~RunningCopy() {
    close(end_[1]);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  bool ok() const { return ok_; }

 private:
  int end_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool ok_ = false;
};

double ms_of(const std::function<bool()>& f, bool* ok) {
  struct timespec a, b;
  clock_gettime(CLOCK_MONOTONIC, &a);
  *ok = f();
  clock_gettime(CLOCK_MONOTONIC, &b);
  return (double)(b.tv_sec - a.tv_sec) * 1e3 + (double)(b.tv_nsec - a.tv_nsec) * 1e-6;
}

// The measured start (on `road`'s installation) and the reference start
// (`ref`'s) timed first once each, then interleaved in the loop, with the
// counters of the sweep's clock waits.
void run_paired(benchmark::State& state, const Install& road_inst, const Install& ref_inst,
                const std::function<bool()>& road, const std::function<bool()>& ref) {
  bool ok1 = false, ok2 = false;
  long waits0 = xl_sweep_clock_waits();
  double first = ms_of(road, &ok1);
  double first_ref = ms_of(ref, &ok2);
  if (!ok1 || !ok2) {
    state.SkipWithError("a first start failed");
    return;
  }
  long waits = xl_sweep_clock_waits();
  Paired paired;
  for (auto _ : state)
    if (!paired.step(state, road, ref)) break;
  paired.report(state);
  state.counters["first_ms"] = first;
  state.counters["first_ref_ms"] = first_ref;
  state.counters["first_clock_waits"] = (double)(waits - waits0);
  state.counters["clock_waits"] =
      (double)(xl_sweep_clock_waits() - waits) / (double)(state.iterations() ? state.iterations() : 1);
  state.SetLabel(road_inst.whole_seconds() && ref_inst.whole_seconds()
                     ? "whole-second write directory"
                     : "write directory on the installation's file system");
}

// A start beside a running copy against a start alone on an empty write
// directory.
void BM_StartBesideARunningCopy(benchmark::State& state) {
  Install beside, alone;
  if (!beside.ok() || !alone.ok()) {
    state.SkipWithError((beside.error() + alone.error()).c_str());
    return;
  }
  // The copy is forked before this process starts any engine.
  RunningCopy other(beside.root());
  if (!other.ok()) {
    state.SkipWithError("the running copy did not start");
    return;
  }
  run_paired(state, beside, alone, [&] { return start_and_end(beside.root()); },
             [&] { return start_and_end(alone.root()); });
}
BENCHMARK(BM_StartBesideARunningCopy)->UseManualTime()->Unit(benchmark::kMillisecond);

// A start alone with a killed copy's work file, which its sweep must
// remove, against a start alone on an empty write directory. Argument 0:
// the file written just before the start (of the start's own second,
// mostly: the sweep waits for the clock); 1: written an hour before.
void BM_StartAloneWithALeftover(benchmark::State& state) {
  Install leftover, empty;
  if (!leftover.ok() || !empty.ok()) {
    state.SkipWithError((leftover.error() + empty.error()).c_str());
    return;
  }
  const std::string file = leftover.leftover();
  const bool hour_old = state.range(0) == 1;
  auto with_leftover = [&] {
    xttest::write_file(file, "a killed copy's work file");
    if (hour_old) {
      struct timespec times[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
      utimensat(AT_FDCWD, file.c_str(), times, 0);
    }
    return start_and_end(leftover.root()) && access(file.c_str(), F_OK) != 0;
  };
  run_paired(state, leftover, empty, with_leftover, [&] { return start_and_end(empty.root()); });
}
BENCHMARK(BM_StartAloneWithALeftover)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
