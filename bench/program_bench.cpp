// Whole-program benchmarks: the built program (program/xtavorin) on the
// display in $DISPLAY, in a sample installation written by tools/mksample
// (scripts/sample.sh), timed from outside as a user waits, with its test
// log (XT_TESTLOG) telling when a step is done. Run it with a window
// manager, as users have one: keys go to the program's own top-level
// window, never to the manager's frame around it.
// - the start: from the start of the process to its frame painted for the
//   first time (the log's "painted": the shell viewable, then nothing left
//   to handle after a round trip), against a bare Motif main window with a
//   menu bar whose labels draw with Xft in the program's face (the
//   bare_window program, which finds its first paint the same way); the
//   two alternate in one loop;
// - opening the 3,000-paragraph law (row 22 of database 1's title index)
//   with Return, from the key to the text window's first paint done (the
//   caret report its window makes once it is up), the window closed again
//   with Ctrl+F4 untimed; the first open of a fresh process and later ones
//   are reported apart, beside the floors measured in the same loop once
//   the program and the server are idle: reading the text's store record,
//   inflating its text stream, deciphering and splitting it
//   (bench/open_floor.h), and its first screen drawn with bare Xft, warm
//   (faces open, glyphs on the server) and fresh (in a child process on a
//   connection of its own: faces opened and glyphs drawn for the first
//   time);
// - the search dialog (Ctrl+T): a text-word condition on "gondoskodik"
//   narrows the title index; from the click on "Keresés a címmutatóban"
//   to the command done ("done 1052" in the log, written once the server
//   has answered what the command drew), against the engine's narrowing
//   of the same titles by the same word in this process, in the same loop,
//   the row counts compared;
// - the comparison of two time states of the title index's first law
//   (Szöveg > Időállapotok összehasonlítása, yes, the oldest state taken
//   with a double click in "Időgép"): from the double click to the command
//   done and the comparison window's first paint (its caret report),
//   against the engine's part of the same step in this process, in the
//   same loop: a copy of the law set to the oldest state and opened again
//   (the command opens one every time), the comparison, the copy closed,
//   the comparison text opened and its lines fetched; the two comparison
//   texts compared.
// The last two run the engine on a second copy of the sample, so that the
// program and the reference never share a work file.
// Each program's CPU time and page faults up to the step are read from
// /proc. Waits poll the log every 0.2 ms; nothing sleeps a fixed time.
// XT_BENCH_PREFIX, when set, is put before the program's command and the
// bare window's (say "valgrind --tool=callgrind") to see where a step's
// time goes.
// Without a display every benchmark is skipped with a message.
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <cwchar>

#include "bench/open_floor.h"
#include "bench/paint_floor.h"
#include "engine/xl_access.h"
#include "engine/xl_markup.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_start.h"
#include "engine/xl_state.h"
#include "engine/xl_textcompare.h"
#include "engine/xl_timestate.h"
#include "search/xl_lists.h"
#include "search/xl_topic.h"
#include "tests/support/open_env.h"
#include "tests/support/poll_wait.h"
#include "tests/support/popups.h"
#include "tests/support/xserver.h"

#include <valgrind/callgrind.h>

// Xlib and the font libraries keep caches they never free (the open's
// display stays open to the end); they are not our leaks.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libX11.so\nleak:libxcb.so\nleak:libfontconfig.so\nleak:libXft.so\n"
         "leak:libfreetype.so\n";
}

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// CPU milliseconds (the scheduler's nanoseconds, not the clock ticks of
// /proc/pid/stat) and minor page faults of process pid so far.
void proc_usage(pid_t pid, double* cpu_ms, double* faults) {
  std::string base = "/proc/" + std::to_string(pid);
  std::string stat = read_file(base + "/stat");
  size_t close = stat.rfind(')');
  *cpu_ms = *faults = 0;
  if (close == std::string::npos) return;
  std::istringstream in(stat.substr(close + 2));
  std::string field;
  std::vector<std::string> f;
  while (in >> field) f.push_back(field);
  // Fields from the state on: minflt is the 8th.
  if (f.size() < 8) return;
  *faults = std::stod(f[7]);
  double ns = 0;
  std::istringstream(read_file(base + "/schedstat")) >> ns;
  *cpu_ms = ns / 1e6;
}

struct Sample {
  std::string dir, why;
  bool ok = false;
  // big: the large installation (mksample --big: 100,000 titles with their
  // texts and word indexes, the first a law with three time states).
  explicit Sample(bool big = false) {
    if (!getenv("DISPLAY")) {
      why = "needs an X display ($DISPLAY)";
      return;
    }
    char tmpl[] = "/tmp/xtprogbench.XXXXXX";
    if (!mkdtemp(tmpl)) {
      why = "no temporary directory";
      return;
    }
    dir = tmpl;
    std::string cmd = std::string("bash ") + XT_SOURCE_DIR + "/scripts/sample.sh " +
                      XT_BINARY_DIR + " " + dir + (big ? " --big" : "") + " >/dev/null 2>&1";
    ok = system(cmd.c_str()) == 0 && access((dir + "/xtavorin").c_str(), X_OK) == 0;
    if (!ok) why = "the sample installation was not written (build mksample and xtavorin)";
  }
  ~Sample() {
    if (!dir.empty()) {
      std::string cmd = "rm -rf " + dir;
      if (system(cmd.c_str()) != 0) {
      }
    }
  }
};

Sample& sample() {
  static Sample s;
  return s;
}

// The second copy, for the engine's references.
Sample& reference_sample() {
  static Sample s;
  return s;
}

// The large installation and its second copy, written when first asked for.
Sample& big_sample() {
  static Sample s(true);
  return s;
}

Sample& big_reference_sample() {
  static Sample s(true);
  return s;
}

Sample& sample(bool big) { return big ? big_sample() : sample(); }
Sample& reference_sample(bool big) { return big ? big_reference_sample() : reference_sample(); }

// Instruction counts (callgrind), when XT_BENCH_INSTRUCTIONS names the
// callgrind output file this benchmark runs under:
//   XT_BENCH_INSTRUCTIONS=/tmp/b.cg valgrind --tool=callgrind
//     --collect-atstart=no --callgrind-out-file=/tmp/b.cg program_bench ...
// The program then runs under callgrind as well; its counts are zeroed
// before a timed step and dumped at its end (callgrind_control), and the
// engine's reference and the open's warm floor are collected alone and
// dumped in this process; the fresh floor's process runs under callgrind
// of its own, collecting its timed parts alone. The times of such a run
// mean nothing.
const char* instructions_file() {
  const char* f = getenv("XT_BENCH_INSTRUCTIONS");
  return f && *f ? f : nullptr;
}

// The instructions of the newest dump of callgrind output `base`
// (base.1, base.2, ...); -1 when there is none.
double newest_dump_instructions(const std::string& base) {
  for (int n = 1000; n >= 1; n--) {
    std::string text = read_file(base + "." + std::to_string(n));
    if (text.empty()) continue;
    for (const char* key : {"\nsummary: ", "\ntotals: "}) {
      size_t at = text.find(key);
      if (at != std::string::npos) return atof(text.c_str() + at + strlen(key));
    }
    return -1;
  }
  return -1;
}

// The instructions of dump n of callgrind output `base`; -1 when it is not
// there.
double dump_instructions(const std::string& base, int n) {
  std::string text = read_file(base + "." + std::to_string(n));
  for (const char* key : {"\nsummary: ", "\ntotals: "}) {
    size_t at = text.find(key);
    if (at != std::string::npos) return atof(text.c_str() + at + strlen(key));
  }
  return -1;
}

// Counts this process's instructions in the parts of a piece of work
// between on() and off() (callgrind runs only, collection being off
// outside them); dump() writes them out and answers them (-1 when not
// counted).
struct CountedParts {
  bool counted = false;
  CountedParts() {
    counted = instructions_file() && RUNNING_ON_VALGRIND;
    if (counted) CALLGRIND_ZERO_STATS;
  }
  void on() {
    if (counted) CALLGRIND_TOGGLE_COLLECT;
  }
  void off() {
    if (counted) CALLGRIND_TOGGLE_COLLECT;
  }
  // Ends a part and dumps its instructions alone.
  void part_done() {
    off();
    if (counted) CALLGRIND_DUMP_STATS;
  }
  double dump(const std::string& base) {
    if (!counted) return -1;
    CALLGRIND_DUMP_STATS;
    return newest_dump_instructions(base);
  }
};

// callgrind_control's command `what` (-z zero, -d dump) for process pid.
void callgrind_control(const char* what, pid_t pid) {
  std::string cmd =
      std::string("callgrind_control ") + what + " " + std::to_string(pid) + " >/dev/null 2>&1";
  if (system(cmd.c_str()) != 0) {
  }
}

// A started process with its test log.
struct Run {
  pid_t pid = -1;
  std::string log;
  std::string home;  // the installation it runs in; empty: sample()'s
  std::string cg;    // its callgrind output file, when it runs under one
  size_t seen = 0;  // bytes of the log already read past

  // Starts argv in the sample directory with XT_TESTLOG (or XT_BENCH_BARE
  // for the reference) naming a fresh log; `env` is more of the child's
  // environment ("NAME=value"), and a run with any is not profiled.
  void start(const std::vector<std::string>& args, bool bare,
             const std::vector<std::string>& env = {}) {
    const std::string dir = home.empty() ? sample().dir : home;
    log = dir + (bare ? "/bare.log" : "/test.log");
    unlink(log.c_str());
    seen = 0;
    std::string counted;
    if (instructions_file() && !bare && env.empty()) {
      // Beside this process's output, so that the dumps stay for a look
      // at where the program's steps went (callgrind_annotate).
      static int runs = 0;
      cg = std::string(instructions_file()) + ".program" + std::to_string(++runs);
      counted = "valgrind --tool=callgrind --callgrind-out-file=" + cg;
      std::string old = "rm -f " + cg + "*";
      if (system(old.c_str()) != 0) {
      }
    }
    pid = fork();
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0) _exit(126);
      setenv(bare ? "XT_BENCH_BARE" : "XT_TESTLOG", log.c_str(), 1);
      for (const std::string& e : env) putenv(strdup(e.c_str()));
      int null = open("/dev/null", O_WRONLY);
      if (null >= 0) {
        dup2(null, 1);
        dup2(null, 2);
      }
      std::vector<std::string> words;
      // XT_BENCH_PREFIX puts a command before the program (a profiler).
      const char* prefix = !counted.empty() ? counted.c_str()
                           : !env.empty() ? nullptr
                                          : getenv("XT_BENCH_PREFIX");
      std::istringstream split(prefix ? prefix : "");
      for (std::string w; split >> w;) words.push_back(w);
      words.insert(words.end(), args.begin(), args.end());
      std::vector<char*> argv;
      for (const std::string& a : words) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
  }
  // Waits for a line starting with prefix after what was seen; the line,
  // or "" when the process ended or a minute passed.
  std::string wait_line(const std::string& prefix) {
    auto t0 = Clock::now();
    while (ms_since(t0) < 60000) {
      std::string text = read_file(log);
      for (size_t at = seen; at < text.size();) {
        size_t nl = text.find('\n', at);
        if (nl == std::string::npos) break;
        if (text.compare(at, prefix.size(), prefix) == 0) {
          seen = nl + 1;
          return text.substr(at, nl - at);
        }
        at = nl + 1;
      }
      int status;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return "";
      }
      usleep(200);
    }
    return "";
  }
  // The log's size now: where a later wait starts.
  size_t mark() const { return read_file(log).size(); }
  // Whether a line starting with prefix is in the log past byte `from`.
  bool has_line(const std::string& prefix, size_t from) const {
    std::string text = read_file(log);
    for (size_t at = from; at < text.size();) {
      size_t nl = text.find('\n', at);
      if (nl == std::string::npos) break;
      if (text.compare(at, prefix.size(), prefix) == 0) return true;
      at = nl + 1;
    }
    return false;
  }
  // True when the program has nothing left to do (xttest::Idle).
  bool quiet() { return idle(pid, mark()); }
  xttest::Idle idle;

  void stop() {
    if (pid <= 0) return;
    // SIGTERM lets a profiler the program runs under write its figures.
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }
  ~Run() { stop(); }
};

void BM_StartUp(benchmark::State& state) {
  if (!sample().ok) {
    state.SkipWithError(sample().why.c_str());
    return;
  }
  std::vector<double> prog, prog_cpu, prog_faults, bare, bare_cpu, bare_faults;
  // Starts args (the reference when bare) and records its time, CPU time
  // and page faults until the log holds `done`; false when it never did.
  auto time_start = [&](const std::vector<std::string>& args, bool bare, const char* done,
                        std::vector<double>* ms, std::vector<double>* cpu,
                        std::vector<double>* faults) {
    Run r;
    auto t0 = Clock::now();
    r.start(args, bare);
    if (r.wait_line(done).empty()) return false;
    ms->push_back(ms_since(t0));
    double c, f;
    proc_usage(r.pid, &c, &f);
    cpu->push_back(c);
    faults->push_back(f);
    return true;
  };
  for (auto _ : state) {
    if (!time_start({sample().dir + "/xtavorin", "/R"}, false, "painted", &prog, &prog_cpu,
                    &prog_faults)) {
      state.SkipWithError("the program did not paint its frame");
      return;
    }
    if (!time_start({XT_BARE_WINDOW}, true, "painted", &bare, &bare_cpu, &bare_faults)) {
      state.SkipWithError("the bare window did not show");
      return;
    }
  }
  state.counters["program_ms"] = median(prog);
  state.counters["bare_ms"] = median(bare);
  state.counters["ratio"] = median(prog) / median(bare);
  state.counters["program_cpu_ms"] = median(prog_cpu);
  state.counters["bare_cpu_ms"] = median(bare_cpu);
  state.counters["cpu_ratio"] = median(prog_cpu) / median(bare_cpu);
  state.counters["program_faults"] = median(prog_faults);
  state.counters["bare_faults"] = median(bare_faults);
}
BENCHMARK(BM_StartUp)->Iterations(9)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor's law: the fixture's long law, the text the sample shows on
// row 22 of database 1's title index, written by the same fixture writer.
struct FloorLaw {
  std::unique_ptr<xtopen::Installed> inst;
  bool ok = false;
  FloorLaw() {
    xtfix::Installation in;
    in.databases.push_back(openfloor::long_law(1));
    inst = std::make_unique<xtopen::Installed>(in);
    ok = inst->ok();
  }
};

const int kLongLawRow = 22;

// The program's own top-level window holding w: its application shell (the
// highest ancestor of class "XTavorin"), not the child of the root, which
// under a window manager is the manager's frame around it and takes no
// keys meant for the program.
Window top_of(Display* d, Window w) {
  Window shell = 0;
  for (;;) {
    XClassHint hint = {};
    if (XGetClassHint(d, w, &hint)) {
      if (hint.res_class && strcmp(hint.res_class, "XTavorin") == 0) shell = w;
      if (hint.res_name) XFree(hint.res_name);
      if (hint.res_class) XFree(hint.res_class);
    }
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, w, &root, &parent, &kids, &n)) break;
    if (kids) XFree(kids);
    if (parent == root || !parent) break;
    w = parent;
  }
  return shell ? shell : w;
}

// Starts the program in p (with env, as Run::start) and moves the title
// index's selection to the long law; false, with why, when a step did not
// happen. *handle and *list receive the index's handle and its list area.
bool to_long_law(Run& p, Display* d, const std::vector<std::string>& env, unsigned* handle,
                 unsigned long* list, std::string* why) {
  p.start({sample().dir + "/xtavorin", "/S"}, false, env);
  std::string area = p.wait_line("listarea ");
  if (sscanf(area.c_str(), "listarea %u %lu", handle, list) != 2) {
    *why = "the title index did not show";
    return false;
  }
  std::string moved = "cimmutato 1027 " + std::to_string(*handle) + " ";
  for (int r = 1; r <= kLongLawRow; r++) {
    xttest::send_key_event(d, (Window)*list, XK_Down);
    if (p.wait_line(moved + std::to_string(r)).empty()) {
      *why = "the title row did not move";
      return false;
    }
  }
  return true;
}

// Opens the selected law with Return and waits for its window's first
// caret report; the text's slot, or -1 (with why). *paras receives its
// paragraph count.
int open_selected(Run& p, Display* d, unsigned handle, unsigned long list, long* paras,
                  std::string* why) {
  xttest::send_key_event(d, (Window)list, XK_Return);
  std::string opened = p.wait_line("opentext " + std::to_string(handle) + " ");
  int hd = 0, row = 0, slot = -1, n = 0;
  if (sscanf(opened.c_str(), "opentext %d %d %d %d", &hd, &row, &slot, &n) != 4) {
    *why = "the text did not open";
    return -1;
  }
  if (p.wait_line("jogszab 1036 " + std::to_string(4000 + slot) + " 0").empty()) {
    *why = "the text window did not come up";
    return -1;
  }
  *paras = n;
  return slot;
}

// The long law's first screen as the program paints it, for the paint
// floor: the requests into its text area, recorded by
// bench/paint_record.cpp loaded into a run of its own (before the timed
// run: both would share the installation's files), and the area's size.
struct FirstScreen {
  paintfloor::Faces faces;
  std::vector<paintfloor::Op> ops;
  paintfloor::Count drawn;
  unsigned width = 0, height = 0;
  std::string record_file;  // the recording, read again on a fresh connection
  size_t from = 0;          // where the first paint's lines start in it
  std::string why;
  bool ok = false;
  explicit FirstScreen(Display* d) : faces(d) {
    std::string file = sample().dir + "/paint.rec";
    unlink(file.c_str());
    const char* asan = getenv("ASAN_OPTIONS");
    // The recorder comes before a sanitized program's runtime in the list.
    std::vector<std::string> env = {
        std::string("LD_PRELOAD=") + XT_PAINT_RECORD_LIB, "XT_PAINT_RECORD=" + file,
        std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0"};
    Run r;
    unsigned handle = 0;
    unsigned long list = 0;
    long paras = 0;
    if (!to_long_law(r, d, env, &handle, &list, &why)) return;
    from = read_file(file).size();
    if (open_selected(r, d, handle, list, &paras, &why) < 0) return;
    record_file = file;
    std::vector<paintfloor::Op> all;
    if (!paintfloor::parse(&faces, read_file(file), from, &all)) {
      why = "the recorded paint did not read (a face did not open?)";
      return;
    }
    Drawable area = 0;
    ops = paintfloor::text_area(all, &area);
    Window root;
    int x, y;
    unsigned border, depth;
    if (ops.empty() || !XGetGeometry(d, area, &root, &x, &y, &width, &height, &border, &depth)) {
      why = "the first paint drew no Xft text (core fonts?)";
      return;
    }
    drawn = paintfloor::count(ops);
    ok = true;
  }
};

// Minor page faults of this process so far.
double minor_faults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (double)u.ru_minflt;
}

double cpu_now_ms() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

// The floor of a first open: what a process that has drawn none of this
// text yet must do, measured in a process of its own (this program started
// again with XT_BENCH_FRESH_FLOOR naming a request file; a fork would leave
// this process's pages to be copied on its next writes) on a connection of
// its own: the text read (as the warm floor), the recorded faces opened and
// the first screen drawn, every glyph new to the server. The request holds
// the store's pointer and data files, the text's index, the recording's
// file, where its first paint starts, the area's size and what it drew;
// the answer, on standard output, the wall and CPU milliseconds, those of
// the faces' opening and the minor page faults, or "fail". Run under callgrind (collection off,
// XT_BENCH_INSTRUCTIONS naming the benchmark's own output), it dumps the
// instructions of its three timed parts in turn: the text read, the faces
// opened, the screen drawn.
void fresh_floor_run(const char* request) {
  std::istringstream in(read_file(request));
  std::string pointer_file, data_file, record_file;
  unsigned index = 0, width = 0, height = 0;
  size_t from = 0;
  long glyphs = 0, cells = 0;
  std::getline(in, pointer_file);
  std::getline(in, data_file);
  std::getline(in, record_file);
  in >> index >> from >> width >> height >> glyphs >> cells;
  std::string record = read_file(record_file);
  Display* d = in ? XOpenDisplay(nullptr) : nullptr;
  if (!d) {
    puts("fail");
    return;
  }
  bool done = false;
  {
    paintfloor::Faces faces(d);
    CountedParts counted;
    counted.on();
    double p0 = minor_faults(), c0 = cpu_now_ms();
    auto t0 = Clock::now();
    long lines = openfloor::open_text(pointer_file, data_file, index);
    double text_ms = ms_since(t0), text_cpu = cpu_now_ms() - c0;
    double faults = minor_faults() - p0;
    counted.part_done();
    // The faces the recording names, opened as the first paint opens them.
    counted.on();
    double p1 = minor_faults(), c1 = cpu_now_ms();
    auto t1 = Clock::now();
    bool opened = true;
    for (size_t at = 0, nl; at < record.size(); at = nl + 1) {
      nl = record.find('\n', at);
      if (nl == std::string::npos) break;
      if (record[at] != 'F') continue;
      size_t sp = record.find(' ', at + 2);
      if (sp == std::string::npos || sp > nl || !faces.get(record.substr(sp + 1, nl - sp - 1)))
        opened = false;
    }
    double open_ms = ms_since(t1), open_cpu = cpu_now_ms() - c1;
    faults += minor_faults() - p1;
    counted.part_done();
    std::vector<paintfloor::Op> all;
    if (opened && lines > 0 && paintfloor::parse(&faces, record, from, &all)) {
      std::vector<paintfloor::Op> ops = paintfloor::text_area(all);
      paintfloor::PlainWindow plain(d, 0, 0, (int)width, (int)height);
      counted.on();
      double p2 = minor_faults(), c2 = cpu_now_ms();
      auto t2 = Clock::now();
      paintfloor::Count drew = plain.paint(ops);
      double paint_ms = ms_since(t2), paint_cpu = cpu_now_ms() - c2;
      faults += minor_faults() - p2;
      counted.part_done();
      if (drew.glyphs == glyphs && drew.cells == cells) {
        printf("%.6f %.6f %.6f %.0f\n", text_ms + open_ms + paint_ms,
               text_cpu + open_cpu + paint_cpu, open_ms, faults);
        done = true;
      }
    }
  }
  if (!done) puts("fail");
  XCloseDisplay(d);
}

__attribute__((constructor)) void fresh_floor_process() {
  const char* request = getenv("XT_BENCH_FRESH_FLOOR");
  if (!request) return;
  fresh_floor_run(request);
  fflush(stdout);
  _exit(0);
}

// Instructions of the fresh floor's parts (callgrind runs only).
struct FreshInstructions {
  double text = -1, faces = -1, paint = -1;
  double total() const { return text < 0 || faces < 0 || paint < 0 ? -1 : text + faces + paint; }
};

// Runs the fresh floor in a process of its own; false when it failed. In a
// callgrind run the process runs under callgrind too and *instr receives
// its parts' instructions.
bool fresh_floor(const FirstScreen& screen, const xtfix::ExpectedDatabase& db, double* ms,
                 double* cpu, double* faces_ms, double* faults, FreshInstructions* instr) {
  std::string request = sample().dir + "/fresh.req";
  {
    std::ofstream out(request);
    out << db.pointer_file << "\n"
        << db.data_file << "\n"
        << screen.record_file << "\n"
        << db.documents[0].store_index << " " << screen.from << " " << screen.width << " "
        << screen.height << " " << screen.drawn.glyphs << " " << screen.drawn.cells << "\n";
  }
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return false;
  self[n] = 0;
  std::string counted, cg;
  if (instructions_file()) {
    static int runs = 0;
    cg = std::string(instructions_file()) + ".fresh" + std::to_string(++runs);
    std::string old = "rm -f " + cg + "*";
    if (system(old.c_str()) != 0) {
    }
    counted = "valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=" + cg + " ";
  }
  std::string cmd = "XT_BENCH_FRESH_FLOOR='" + request + "' " + counted + "'" + self + "'";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return false;
  char line[256] = "";
  bool ok = fgets(line, sizeof line, p) &&
            sscanf(line, "%lf %lf %lf %lf", ms, cpu, faces_ms, faults) == 4;
  pclose(p);
  if (ok && !cg.empty()) {
    instr->text = dump_instructions(cg, 1);
    instr->faces = dump_instructions(cg, 2);
    instr->paint = dump_instructions(cg, 3);
  }
  return ok;
}

void BM_OpenLongLaw(benchmark::State& state) {
  if (!sample().ok) {
    state.SkipWithError(sample().why.c_str());
    return;
  }
  // One connection for every repetition, never closed: a display closed
  // and opened again between repetitions broke the next one's requests
  // (Xft keeps what it made on a connection until that closes).
  static Display* d = XOpenDisplay(nullptr);
  if (!d) {
    state.SkipWithError("cannot open the display");
    return;
  }
  FirstScreen screen(d);
  if (!screen.ok) {
    state.SkipWithError(("the first screen was not recorded: " + screen.why).c_str());
    return;
  }
  Run p;
  unsigned handle = 0;
  unsigned long list = 0;
  std::string why;
  if (!to_long_law(p, d, {}, &handle, &list, &why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  static FloorLaw law;
  if (!law.ok) {
    state.SkipWithError("the floor's law was not written");
    return;
  }
  const xtfix::ExpectedDatabase& db = law.inst->db(0);
  Window frame = top_of(d, (Window)list);
  std::vector<double> opens, cpu, faults, text_floors, paint_floors, floors, floor_cpu;
  std::vector<double> fresh, fresh_cpu, fresh_faces, fresh_faults;
  // Instructions (callgrind runs only): the program's opens, the warm floor
  // and the fresh floor's parts.
  std::vector<double> instr, floor_instr, fresh_text_instr, fresh_faces_instr,
      fresh_paint_instr, fresh_instr;
  double first = -1, first_cpu = 0, first_faults = 0, first_instr = -1;
  long paras = 0;
  for (auto _ : state) {
    double cpu0, faults0, cpu1, faults1;
    if (!p.cg.empty()) callgrind_control("-z", p.pid);
    proc_usage(p.pid, &cpu0, &faults0);
    auto t0 = Clock::now();
    int slot = open_selected(p, d, handle, list, &paras, &why);
    if (slot < 0) {
      state.SkipWithError(why.c_str());
      break;
    }
    double ms = ms_since(t0);
    proc_usage(p.pid, &cpu1, &faults1);
    double in = -1;
    if (!p.cg.empty()) {
      callgrind_control("-d", p.pid);
      in = newest_dump_instructions(p.cg);
    }
    if (first < 0) {
      first = ms;
      first_cpu = cpu1 - cpu0;
      first_faults = faults1 - faults0;
      first_instr = in;
    } else {
      opens.push_back(ms);
      cpu.push_back(cpu1 - cpu0);
      faults.push_back(faults1 - faults0);
      if (in >= 0) instr.push_back(in);
    }
    state.PauseTiming();
    // Ctrl+F4 closes the active child, the text window just opened.
    xttest::send_key_event(d, frame, XK_F4, ControlMask);
    if (p.wait_line("jogszab 1028 " + std::to_string(4000 + slot)).empty()) {
      // Google Benchmark stops the timer itself when the loop ends: leaving
      // it paused aborts the run.
      state.ResumeTiming();
      state.SkipWithError("the text window did not close");
      break;
    }
    // The floor is timed on an idle server: the program's repaint of what
    // the closed window uncovered done first.
    if (!xttest::poll_until([&] { return p.quiet(); }, "the program quiet after the close")) {
      state.ResumeTiming();
      state.SkipWithError("the program did not settle after the close");
      break;
    }
    XSync(d, False);
    CountedParts counted;
    counted.on();
    double c0 = cpu_now_ms();
    auto f0 = Clock::now();
    long lines = openfloor::open_text(db.pointer_file, db.data_file, db.documents[0].store_index);
    double text_ms = ms_since(f0), paint_ms = 0;
    double text_cpu = cpu_now_ms() - c0;
    counted.off();
    // The paint floor's window is mapped for its paint alone: a window
    // left over the program's frame keeps its new child from becoming the
    // active one. Its mapping is not timed; the exposures its end gives the
    // program are handled before the next open.
    paintfloor::Count drew;
    {
      paintfloor::PlainWindow plain(d, 0, 0, (int)screen.width, (int)screen.height);
      counted.on();
      double c1 = cpu_now_ms();
      auto f1 = Clock::now();
      drew = plain.paint(screen.ops);
      paint_ms = ms_since(f1);
      floor_cpu.push_back(text_cpu + cpu_now_ms() - c1);
      counted.off();
    }
    double warm_instr = counted.dump(instructions_file() ? instructions_file() : "");
    if (warm_instr >= 0) floor_instr.push_back(warm_instr);
    double fresh_ms = 0, fresh_c = 0, faces_ms = 0, fresh_f = 0;
    FreshInstructions fi;
    if (!fresh_floor(screen, db, &fresh_ms, &fresh_c, &faces_ms, &fresh_f, &fi)) {
      state.ResumeTiming();
      state.SkipWithError("the fresh floor did not read the text or draw its first screen");
      break;
    }
    fresh.push_back(fresh_ms);
    fresh_cpu.push_back(fresh_c);
    fresh_faces.push_back(faces_ms);
    fresh_faults.push_back(fresh_f);
    if (fi.total() >= 0) {
      fresh_text_instr.push_back(fi.text);
      fresh_faces_instr.push_back(fi.faces);
      fresh_paint_instr.push_back(fi.paint);
      fresh_instr.push_back(fi.total());
    }
    if (!xttest::poll_until([&] { return p.quiet(); }, "the program quiet after the paint floor")) {
      state.ResumeTiming();
      state.SkipWithError("the program did not settle after the paint floor");
      break;
    }
    text_floors.push_back(text_ms);
    paint_floors.push_back(paint_ms);
    floors.push_back(text_ms + paint_ms);
    benchmark::DoNotOptimize(lines);
    state.ResumeTiming();
    if (lines <= 0 || drew.glyphs != screen.drawn.glyphs || drew.cells != screen.drawn.cells) {
      state.SkipWithError("the floor did not read the text or draw its first screen");
      break;
    }
  }
  state.counters["paras"] = (double)paras;
  state.counters["first_ms"] = first;
  state.counters["first_cpu_ms"] = first_cpu;
  state.counters["first_faults"] = first_faults;
  state.counters["later_ms"] = median(opens);
  state.counters["later_cpu_ms"] = median(cpu);
  state.counters["later_faults"] = median(faults);
  state.counters["floor_text_ms"] = median(text_floors);
  state.counters["floor_paint_ms"] = median(paint_floors);
  state.counters["floor_ms"] = median(floors);
  state.counters["floor_cpu_ms"] = median(floor_cpu);
  state.counters["later_per_floor"] = median(opens) / median(floors);
  state.counters["later_cpu_per_floor_cpu"] = median(cpu) / median(floor_cpu);
  state.counters["fresh_floor_ms"] = median(fresh);
  state.counters["fresh_floor_cpu_ms"] = median(fresh_cpu);
  state.counters["fresh_faces_ms"] = median(fresh_faces);
  state.counters["fresh_floor_faults"] = median(fresh_faults);
  if (median(fresh) > 0) state.counters["first_per_fresh_floor"] = first / median(fresh);
  if (median(fresh_cpu) > 0)
    state.counters["first_cpu_per_fresh_floor_cpu"] = first_cpu / median(fresh_cpu);
  if (first_instr >= 0 && !fresh_instr.empty()) {
    state.counters["first_instr_M"] = first_instr / 1e6;
    state.counters["fresh_floor_instr_M"] = median(fresh_instr) / 1e6;
    state.counters["fresh_text_instr_M"] = median(fresh_text_instr) / 1e6;
    state.counters["fresh_faces_instr_M"] = median(fresh_faces_instr) / 1e6;
    state.counters["fresh_paint_instr_M"] = median(fresh_paint_instr) / 1e6;
    state.counters["first_instr_per_fresh_floor"] = first_instr / median(fresh_instr);
  }
  if (!instr.empty() && !floor_instr.empty()) {
    state.counters["later_instr_M"] = median(instr) / 1e6;
    state.counters["floor_instr_M"] = median(floor_instr) / 1e6;
    state.counters["later_instr_per_floor"] = median(instr) / median(floor_instr);
  }
  state.counters["screen_glyphs"] = (double)screen.drawn.glyphs;
  state.counters["screen_lines"] = (double)screen.drawn.lines;
}
BENCHMARK(BM_OpenLongLaw)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the search dialog and the comparison command ----

// Runs an xdotool command on $DISPLAY; its standard output.
std::string xdo(const std::string& args) {
  std::string out;
  FILE* p = popen(("xdotool " + args + " 2>/dev/null").c_str(), "r");
  if (!p) return out;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

// A shown window whose name matches the regular expression exactly; 0 when
// there is none.
Window shown_named(const std::string& pattern) {
  return (Window)strtoul(xdo("search --onlyvisible --name '^" + pattern + "$'").c_str(), nullptr,
                         10);
}

bool is_shown(Display* d, Window w) {
  XErrorHandler old = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  XWindowAttributes a = {};
  Status ok = XGetWindowAttributes(d, w, &a);
  XSync(d, False);
  XSetErrorHandler(old);
  return ok && a.map_state == IsViewable;
}

// Clicks button 1 at (x, y) of window w (clicks times, at once).
void click_at(Window w, int x, int y, int clicks = 1) {
  xdo("mousemove --window " + std::to_string(w) + " " + std::to_string(x) + " " +
      std::to_string(y) + " click --repeat " + std::to_string(clicks) + " --delay " +
      (clicks > 1 ? "0" : "60") + " 1");
}

// Clicks button 1 at (x, y) of window w through the server's test
// extension, the pointer warped there first: a real click that starts no
// helper process, so a timed click costs only its requests.
void fast_click(Display* d, Window w, int x, int y, int clicks = 1) {
  XWarpPointer(d, None, w, 0, 0, 0, 0, x, y);
  for (int i = 0; i < clicks; i++) {
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
  }
  XFlush(d);
}

// Clicks the point (x, y), in dialog units, of a dialog of w x h units.
void click_units(Display* d, Window dlg, int x, int y, int w, int h) {
  XWindowAttributes a = {};
  XGetWindowAttributes(d, dlg, &a);
  click_at(dlg, (int)((double)x * a.width / w), (int)((double)y * a.height / h));
}

// The number after the last line starting with prefix past byte `from`;
// -1 when there is none.
long last_number(const std::string& log, const std::string& prefix, size_t from) {
  std::string text = read_file(log);
  long n = -1;
  for (size_t at = from; at < text.size();) {
    size_t nl = text.find('\n', at);
    if (nl == std::string::npos) break;
    if (text.compare(at, prefix.size(), prefix) == 0) n = atol(text.c_str() + at + prefix.size());
    at = nl + 1;
  }
  return n;
}

// The engine started in this process on a reference copy: the sample's
// or the large installation's; started again (ended first) when a
// benchmark asks for the other.
struct ReferenceEngine {
  bool ok = false;
  int on = -1;  // 0 the sample, 1 the large installation, -1 not started
  bool start(bool big) {
    if (on == (int)big) return ok;
    static bool constructed = false;
    if (!constructed) xl_constructor();
    constructed = true;
    if (on >= 0) xl_end();
    on = big;
    ok = false;
    if (!reference_sample(big).ok) return false;
    std::string root = reference_sample(big).dir + "/";
    std::string work = root + "kuka/";
    ok = xl_begin_ini(100, 166, 0, const_cast<char*>("database.ini"),
                      const_cast<char*>(root.c_str()), const_cast<char*>(work.c_str()), 0) == 0;
    return ok;
  }
};

ReferenceEngine& reference_engine() {
  static ReferenceEngine e;
  return e;
}

// Words of the texts the search looks for, as the search dialog's words
// dialog sets them (mode 4: the words anywhere in one unit).
const wchar_t kSearchWord[] = L"gondoskodik";

// The engine's narrowing of title list `list` (from the titles it shows)
// by kSearchWord in the texts, as the search command calls it; the titles
// left, or the negative result.
long engine_narrow(int list) {
  beallitstru* t = new beallitstru;
  xl_topic_torol(t);
  wchar_t w[XL_TOPIC_WIDE] = {0};
  wcsncpy(w, kSearchWord, XL_TOPIC_WIDE - 1);
  int mode = 4;
  memcpy(t->teljes[0], w, sizeof w);
  memcpy(&t->teljesmode[0], &mode, sizeof mode);
  t->teljesszam = 1;
  int r = xl_cimmut_topic(list, t, list, 0, 1, 1, nullptr);
  delete t;
  if (r < 0) return r;
  return xl_cimmut_paracount(list);
}

// The figures of a program step beside its engine reference: the first
// step of the process apart from later ones (medians).
struct StepFigures {
  std::vector<double> ms, cpu, ref_ms, ref_cpu, instr, ref_instr;
  double first = -1, first_cpu = 0, first_ref = 0, first_ref_cpu = 0;
  double first_instr = -1, first_ref_instr = -1;
  void add(double took, double took_cpu, double ref, double ref_c) {
    if (first < 0) {
      first = took, first_cpu = took_cpu, first_ref = ref, first_ref_cpu = ref_c;
      return;
    }
    ms.push_back(took), cpu.push_back(took_cpu), ref_ms.push_back(ref), ref_cpu.push_back(ref_c);
  }
  // Instruction counts of the step just added (callgrind runs only).
  void add_instructions(double program, double engine) {
    if (first_instr < 0 && ms.empty()) {
      first_instr = program, first_ref_instr = engine;
      return;
    }
    instr.push_back(program), ref_instr.push_back(engine);
  }
  void report(benchmark::State& state) const {
    if (first_instr >= 0) {
      state.counters["first_instr_M"] = first_instr / 1e6;
      state.counters["first_ref_instr_M"] = first_ref_instr / 1e6;
      if (first_ref_instr > 0) state.counters["first_instr_per_ref"] = first_instr / first_ref_instr;
    }
    if (!instr.empty()) {
      state.counters["later_instr_M"] = median(instr) / 1e6;
      state.counters["ref_instr_M"] = median(ref_instr) / 1e6;
      if (median(ref_instr) > 0)
        state.counters["later_instr_per_ref"] = median(instr) / median(ref_instr);
    }
    state.counters["first_ms"] = first;
    state.counters["first_cpu_ms"] = first_cpu;
    state.counters["first_ref_ms"] = first_ref;
    state.counters["first_ref_cpu_ms"] = first_ref_cpu;
    state.counters["later_ms"] = median(ms);
    state.counters["later_cpu_ms"] = median(cpu);
    state.counters["ref_ms"] = median(ref_ms);
    state.counters["ref_cpu_ms"] = median(ref_cpu);
    if (median(ref_ms) > 0) state.counters["later_per_ref"] = median(ms) / median(ref_ms);
    if (median(ref_cpu) > 0)
      state.counters["later_cpu_per_ref"] = median(cpu) / median(ref_cpu);
  }
};

// Runs the engine's reference f in this process; its answer, with its wall
// and CPU milliseconds in *ms and *cpu, and under callgrind (see
// instructions_file) its instructions in *instr (else -1).
template <class F>
long timed_reference(F f, double* ms, double* cpu, double* instr = nullptr) {
  struct timespec c0, c1;
  const bool counted = instructions_file() && RUNNING_ON_VALGRIND;
  if (counted) {
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
  }
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c0);
  auto t0 = Clock::now();
  long answer = f();
  *ms = ms_since(t0);
  if (counted) {
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS;
  }
  if (instr) *instr = counted ? newest_dump_instructions(instructions_file()) : -1;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c1);
  *cpu = (double)(c1.tv_sec - c0.tv_sec) * 1e3 + (double)(c1.tv_nsec - c0.tv_nsec) / 1e6;
  return answer;
}

// The program (with its frame) for the dialog roads.
struct Frame {
  Run p;
  Display* d = nullptr;
  Window frame = 0, list = 0;
  unsigned handle = 0;
  std::string why;
  bool start(bool big = false) {
    d = XOpenDisplay(nullptr);
    if (!d) return fail("cannot open the display");
    p.home = sample(big).dir;
    p.start({p.home + "/xtavorin", "/S"}, false);
    std::string area = p.wait_line("listarea ");
    if (sscanf(area.c_str(), "listarea %u %lu", &handle, &list) != 2)
      return fail("the title index did not show");
    frame = top_of(d, list);
    return true;
  }
  bool fail(const std::string& w) {
    why = w;
    return false;
  }
  // Sends key sym to the frame until the log holds `line` past byte from.
  bool key_until(KeySym sym, unsigned mods, const std::string& line, size_t from) {
    return xttest::resend_until([&] { xttest::send_key_event(d, frame, sym, mods); },
                                [&] { return p.has_line(line, from); }, line,
                                [&] { return p.quiet(); });
  }
  // Zeroes the program's counts before a timed step (callgrind runs only).
  void count_from() {
    if (!p.cg.empty()) callgrind_control("-z", p.pid);
  }
  // Dumps the program's counts at a step's end; its instructions, or -1.
  double count_to() {
    if (p.cg.empty()) return -1;
    callgrind_control("-d", p.pid);
    return newest_dump_instructions(p.cg);
  }
  // Waits for a shown window matching pattern; 0 when none came.
  Window wait_window(const std::string& pattern) {
    Window w = 0;
    xttest::poll_until([&] { return (w = shown_named(pattern)) != 0; }, "window " + pattern);
    return w;
  }
  bool resend_until_gone(Window w, const std::function<void()>& send, const std::string& what) {
    return xttest::resend_until(send, [&] { return !is_shown(d, w); }, what,
                                [&] { return p.quiet(); });
  }
  ~Frame() {
    p.stop();
    if (d) XCloseDisplay(d);
  }
};

// Search dialog OK to the narrowed title index painted, against the
// engine's narrowing in this process. The first search of the process (the
// whole index narrowed) is reported apart from later ones (the narrowed
// index narrowed again by the same word: the dialog keeps its condition).
// Argument 0: the sample (23 titles); 1: the large installation (100,000
// titles, every tenth text holding the word).
void BM_SearchDialog(benchmark::State& state) {
  const bool big = state.range(0) != 0;
  if (!sample(big).ok || !reference_sample(big).ok) {
    state.SkipWithError(sample(big).why.empty() ? reference_sample(big).why.c_str()
                                                : sample(big).why.c_str());
    return;
  }
  if (!reference_engine().start(big)) {
    state.SkipWithError("the engine did not start on the reference sample");
    return;
  }
  Frame f;
  if (!f.start(big)) {
    state.SkipWithError(f.why.c_str());
    return;
  }
  int list = xl_cimmut_open(xl_dbase_no2dt(1), 0);
  if (list < 0) {
    state.SkipWithError("the engine did not open the title index");
    return;
  }
  const std::string count = "statusbar 1 " + std::string("Sorok sz\xe1ma: ");
  StepFigures figures;
  long rows = -1;
  bool first_search = true;
  auto pause_fail = [&](const char* why) {
    state.ResumeTiming();
    state.SkipWithError(why);
  };
  for (auto _ : state) {
    state.PauseTiming();
    size_t from = f.p.mark();
    if (!f.key_until(XK_t, ControlMask, "273 1052", from)) {
      pause_fail("Ctrl+T did not open the search dialog");
      break;
    }
    Window dlg = f.wait_window("Keres[^ ]*s");
    if (!dlg) {
      pause_fail("the search dialog did not show");
      break;
    }
    if (first_search) {
      // The condition list has the focus: two rows down (words of the
      // text), then "Hozzáad" (5,110, 58 x 18 of 330 x 220).
      xdo("windowfocus --sync " + std::to_string(dlg));
      xttest::send_key_event(f.d, dlg, XK_Down);
      xttest::send_key_event(f.d, dlg, XK_Down);
      Window words = 0;
      xttest::resend_until(
          [&] {
            xdo("windowraise " + std::to_string(dlg));
            click_units(f.d, dlg, 34, 119, 330, 220);
          },
          [&] { return (words = shown_named("Keres[^ ]*s szavakra")) != 0; }, "the words dialog",
          [&] { return f.p.quiet(); });
      if (!words) {
        pause_fail("the words dialog did not show");
        break;
      }
      xdo("windowfocus --sync " + std::to_string(words) + " type --delay 30 gondoskodik");
      xttest::send_key_event(f.d, words, XK_Return);
      if (!xttest::poll_until([&] { return !is_shown(f.d, words); }, "the words dialog gone")) {
        pause_fail("the words dialog stayed");
        break;
      }
    }
    // Nothing of the dialogs' set-up is left to do before the click.
    xttest::poll_until([&] { return f.p.quiet(); }, "the program quiet");
    xdo("windowraise " + std::to_string(dlg));
    XWindowAttributes a = {};
    XGetWindowAttributes(f.d, dlg, &a);
    from = f.p.mark();
    double cpu0, cpu1, faults;
    f.count_from();
    proc_usage(f.p.pid, &cpu0, &faults);
    state.ResumeTiming();
    auto t0 = Clock::now();
    // "Keresés a címmutatóban" (5,195, 80 x 18 of 330 x 220).
    fast_click(f.d, dlg, 45 * a.width / 330, 204 * a.height / 220);
    if (f.p.wait_line("done 1052").empty()) {
      state.SkipWithError("the search did not end");
      break;
    }
    double took = ms_since(t0);
    proc_usage(f.p.pid, &cpu1, &faults);
    double instr = f.count_to();
    long got = last_number(f.p.log, count, from);
    // The engine's narrowing of the same titles, timed by this process.
    double ref, ref_c, ref_instr;
    long want = timed_reference([&] { return engine_narrow(list); }, &ref, &ref_c, &ref_instr);
    if (want <= 0 || got != want) {
      std::string why = "the program shows " + std::to_string(got) + " titles, the engine " +
                        std::to_string(want);
      state.SkipWithError(why.c_str());
      break;
    }
    rows = got;
    figures.add(took, cpu1 - cpu0, ref, ref_c);
    if (instr >= 0) figures.add_instructions(instr, ref_instr);
    first_search = false;
  }
  xl_cimmut_close(list);
  state.counters["rows"] = (double)rows;
  figures.report(state);
}
BENCHMARK(BM_SearchDialog)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Lines of a comparison text, or -1 when it is not one (no marks).
long comparison_lines(const std::string& text) {
  if (text.find("@V~@G") == std::string::npos) return -1;
  return (long)std::count(text.begin(), text.end(), '\n');
}

// The comparison text written last into directory dir; "" when none.
std::string newest_comparison(const std::string& dir) {
  std::string best;
  struct timespec at = {0, 0};
  DIR* d = opendir(dir.c_str());
  if (!d) return best;
  while (dirent* e = readdir(d)) {
    std::string path = dir + "/" + e->d_name;
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    bool newer = st.st_mtim.tv_sec > at.tv_sec ||
                 (st.st_mtim.tv_sec == at.tv_sec && st.st_mtim.tv_nsec > at.tv_nsec);
    if (!newer) continue;
    std::string text = read_file(path);
    if (comparison_lines(text) < 0) continue;
    best = text;
    at = st.st_mtim;
  }
  closedir(d);
  return best;
}

// The reference sample's first law, open in this process as the command
// finds it (the current state); each comparison opens a copy of it as the
// command does.
struct ReferenceStates {
  int list = -1, newer = -1;
  std::string name, why;
  bool ok = false;
  explicit ReferenceStates(bool big) {
    if (!reference_engine().start(big)) {
      why = "the engine did not start on the reference sample";
      return;
    }
    list = xl_cimmut_open(xl_dbase_no2dt(1), 0);
    newer = list < 0 ? -1 : xl_text_opencimmut(list, 0, 0, 0);
    if (newer < 0) {
      why = "the engine did not open the first law";
      return;
    }
    name = xl_text_textname(newer);
    ok = true;
  }
  ~ReferenceStates() {
    if (newer >= 0) xl_text_close(newer);
    if (list >= 0) xl_cimmut_close(list);
  }
  // Opens the copy and finds its oldest time state, the work the command
  // does before the double click (not timed); the copy's slot, or -1.
  int open_copy(idostru* oldest) {
    int older = xl_text_openreference(newer, name.c_str());
    if (older < 0) return -1;
    bool two = xl_time_open(older) >= 2 && xl_time_data(0, oldest) == 0;
    xl_time_close();
    if (!two) {
      xl_text_close(older);
      return -1;
    }
    return older;
  }
  // The engine's part of the timed step, as the command and its window do
  // it: the copy set to the oldest state and opened again, the comparison,
  // the copy closed, the comparison text opened and every one of its lines
  // fetched (the window shows them all). The comparison text's slot (to
  // close untimed) with its file in *file; -1 when a step failed.
  int compare(int older, const idostru& oldest, std::string* file) {
    long count = xl_text_paracount(newer);
    if (xl_text_setdate(older, oldest.from, oldest.to, 0) != 0 || xl_text_reopen(older) != 0) {
      xl_text_close(older);
      return -1;
    }
    char out[4096] = "";
    int r = xl_text_compare(older, newer, out, 0, count, 1, 1);
    xl_text_close(older);
    if (r != 0) return -1;
    *file = out;
    int c = xl_text_openfile(newer, out, 1, "bench");
    if (c < 0) return -1;
    long lines = xl_text_paracount(c);
    for (long p = 0; p < lines; p++) benchmark::DoNotOptimize(xl_text_para(c, p));
    return c;
  }
};

// The comparison command on the first law, from the double click that
// takes the oldest time state to the comparison window painted, against
// the engine's comparison of the same states in this process; the first
// comparison of the process apart from later ones. Argument 0: the
// sample; 1: the large installation (its first title, a law of 60 sections
// with three time states).
void BM_CompareCommand(benchmark::State& state) {
  const bool big = state.range(0) != 0;
  if (!sample(big).ok || !reference_sample(big).ok) {
    state.SkipWithError(sample(big).why.empty() ? reference_sample(big).why.c_str()
                                                : sample(big).why.c_str());
    return;
  }
  ReferenceStates ref(big);
  if (!ref.ok) {
    state.SkipWithError(ref.why.c_str());
    return;
  }
  Frame f;
  if (!f.start(big)) {
    state.SkipWithError(f.why.c_str());
    return;
  }
  size_t from = f.p.mark();
  std::string h = std::to_string(f.handle);
  if (!xttest::resend_until([&] { xttest::send_key_event(f.d, f.list, XK_Return); },
                            [&] { return f.p.has_line("opentext " + h + " 0 ", from); },
                            "the first law opened", [&] { return f.p.quiet(); })) {
    state.SkipWithError("the first law did not open");
    return;
  }
  // The sample's first law carries a document notice, a modal "Figyelem"
  // box shown as it opens (the large installation's has none).
  Window notice = big ? 0 : f.wait_window("Figyelem");
  if (!big && (!notice || !f.resend_until_gone(notice, [&] {
        xdo("windowfocus --sync " + std::to_string(notice) + " key Return");
      }, "the notice closed"))) {
    state.SkipWithError("the first law's notice did not close");
    return;
  }
  StepFigures figures;
  long lines = 0;
  auto pause_fail = [&](const char* why) {
    state.ResumeTiming();
    state.SkipWithError(why);
  };
  for (auto _ : state) {
    state.PauseTiming();
    xttest::poll_until([&] { return f.p.quiet(); }, "the program quiet");
    from = f.p.mark();
    // Szöveg (Alt+Z) > Időállapotok ö&sszehasonlítása: the posted menu has
    // the keyboard, so its item's key goes through the server.
    bool chosen = xttest::menu_until(
        f.d,
        [&] {
          xdo("windowraise " + std::to_string(f.frame));
          xttest::send_key_event(f.d, f.frame, XK_z, Mod1Mask);
        },
        [&] { xdo("key s"); }, [&] { xttest::send_key_event(f.d, f.frame, XK_Escape); },
        [&] { return f.p.has_line("273 1033", from); }, "the comparison command",
        [&] { return f.p.quiet(); });
    if (!chosen) {
      pause_fail("the comparison command did not come");
      break;
    }
    // "Hasonlítás": yes (Return, the default).
    Window question = f.wait_window("Hasonl.*");
    if (!question || !f.resend_until_gone(question, [&] {
          xdo("windowfocus --sync " + std::to_string(question) + " key Return");
        }, "the question answered")) {
      pause_fail("the comparison question was not answered");
      break;
    }
    Window states = f.wait_window("Id.*g.*p");
    if (!states) {
      pause_fail("the time states did not show");
      break;
    }
    xttest::poll_until([&] { return f.p.quiet(); }, "the time states shown");
    XWindowAttributes a = {};
    XGetWindowAttributes(f.d, states, &a);
    double cpu0, cpu1, faults;
    f.count_from();
    proc_usage(f.p.pid, &cpu0, &faults);
    state.ResumeTiming();
    auto t0 = Clock::now();
    // A double click on the oldest state (the list's top row) takes it.
    fast_click(f.d, states, a.width * 30 / 100, a.height * 12 / 100, 2);
    // The command returns before the comparison window's first paint,
    // which its caret report follows.
    if (f.p.wait_line("done 1033").empty() || f.p.wait_line("comparal 1036 ").empty()) {
      state.SkipWithError("the comparison did not end");
      break;
    }
    double took = ms_since(t0);
    proc_usage(f.p.pid, &cpu1, &faults);
    state.PauseTiming();
    double instr = f.count_to();
    long got = comparison_lines(newest_comparison(f.p.home + "/kuka"));
    if (!f.p.has_line("comparal ", from)) {
      pause_fail("no comparison window");
      break;
    }
    idostru oldest;
    int older = ref.open_copy(&oldest);
    if (older < 0) {
      pause_fail("the reference's copy did not open with two time states");
      break;
    }
    std::string file;
    int shown = -1;
    double r_ms, r_cpu, r_instr;
    timed_reference([&] { return shown = ref.compare(older, oldest, &file); }, &r_ms, &r_cpu,
                    &r_instr);
    long want = shown < 0 ? -1 : comparison_lines(read_file(file));
    if (shown >= 0) xl_text_close(shown);
    if (!file.empty()) unlink(file.c_str());
    if (want <= 0 || got != want) {
      std::string why = "the program's comparison has " + std::to_string(got) +
                        " lines, the engine's " + std::to_string(want);
      pause_fail(why.c_str());
      break;
    }
    lines = got;
    figures.add(took, cpu1 - cpu0, r_ms, r_cpu);
    if (instr >= 0) figures.add_instructions(instr, r_instr);
    // Ctrl+F4 closes the comparison window, the active child.
    size_t shut = f.p.mark();
    if (!xttest::resend_until([&] { xttest::send_key_event(f.d, f.frame, XK_F4, ControlMask); },
                              [&] { return f.p.has_line("comparal 1028 ", shut); },
                              "the comparison window closed", [&] { return f.p.quiet(); })) {
      pause_fail("the comparison window did not close");
      break;
    }
    state.ResumeTiming();
  }
  state.counters["lines"] = (double)lines;
  figures.report(state);
}
BENCHMARK(BM_CompareCommand)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
