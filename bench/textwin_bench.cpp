// Benchmarks of the law-text window on a 3,000-paragraph text: opening the
// text in the engine and its window until the first paint (with the paints
// each opening makes), a full repaint, the first paint's layout alone, one
// page step (the Next key), and beside them the floor of opening the text
// (store record read, streams inflated, text deciphered and split in
// memory), the paint floor (the first paint's text drawn with bare Xft into
// a plain window until the server has drawn it) and the engine's fetch of
// the same paragraphs alone (the paragraphs the first paint showed, and all
// of them). Waits run the events until their condition holds, never in
// sleeps. The opening also counts its round trips to the X server, its
// focus steps and its system calls on the X connection, and tells where
// its time went. Needs an X display ($DISPLAY); without one every benchmark
// is skipped with a message.
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <errno.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <X11/Xft/Xft.h>

#include "bench/open_floor.h"
#include "bench/paint_floor.h"
#include "bench/step_times.h"
#include "common/messages.h"
#include "engine/xl_attrib.h"
#include "engine/xl_open.h"
#include "tests/views/listwin_gui_env.h"
#include "toolkit/mdi.h"
#include "toolkit/options.h"
#include "views/layout.h"
#include "views/textdraw.h"
#include "views/textwin.h"

// Motif and Xlib keep caches they never free; they are not our leaks.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libXm.so\nleak:libXt.so\nleak:libX11.so\nleak:libXpm.so\nleak:libxcb.so\n"
         "leak:libfontconfig.so\nleak:libXft.so\n";
}

namespace {
long round_trips = 0;
}

// Every request of Xlib that waits for the server's answer goes through
// _XReply: counting here counts the round trips.
extern "C" int _XReply(Display* d, void* reply, int extra, int discard) {
  using Fn = int (*)(Display*, void*, int, int);
  static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "_XReply"));
  round_trips++;
  return real(d, reply, extra, discard);
}

// The system calls on the X connection, counted where Xlib's transport
// makes them: reads (those that found nothing apart), waits and writes.
namespace {
struct XCalls {
  long reads = 0, empty_reads = 0, polls = 0, writes = 0;
};
XCalls xcalls;
bool on_x(int fd) { return GlobalDisplay && fd == ConnectionNumber(GlobalDisplay); }
}  // namespace

extern "C" ssize_t recvmsg(int fd, struct msghdr* m, int flags) {
  using Fn = ssize_t (*)(int, struct msghdr*, int);
  static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "recvmsg"));
  ssize_t n = real(fd, m, flags);
  if (on_x(fd)) {
    xcalls.reads++;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) xcalls.empty_reads++;
  }
  return n;
}

extern "C" int poll(struct pollfd* fds, nfds_t n, int timeout) {
  using Fn = int (*)(struct pollfd*, nfds_t, int);
  static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "poll"));
  for (nfds_t i = 0; i < n; i++)
    if (on_x(fds[i].fd)) {
      xcalls.polls++;
      break;
    }
  return real(fds, n, timeout);
}

extern "C" ssize_t writev(int fd, const struct iovec* iov, int n) {
  using Fn = ssize_t (*)(int, const struct iovec*, int);
  static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "writev"));
  if (on_x(fd)) xcalls.writes++;
  return real(fd, iov, n);
}

// The text drawing of a first paint, recorded while `recording` for the
// paint floor: the cells filled and the glyphs drawn, each with the picture
// drawn into.
namespace {
bool recording = false;
std::vector<paintfloor::Op> recorded;
}  // namespace

extern "C" void XRenderFillRectangles(Display* d, int op, Picture dst, const XRenderColor* colour,
                                      const XRectangle* rects, int n) {
  using Fn = void (*)(Display*, int, Picture, const XRenderColor*, const XRectangle*, int);
  static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "XRenderFillRectangles"));
  if (recording && op == PictOpSrc) {
    paintfloor::Op o;
    o.pict = dst;
    o.colour = *colour;
    o.rects.assign(rects, rects + n);
    recorded.push_back(o);
  }
  real(d, op, dst, colour, rects, n);
}

extern "C" void XftDrawGlyphSpec(XftDraw* draw, const XftColor* colour, XftFont* font,
                                 const XftGlyphSpec* specs, int n) {
  using Fn = void (*)(XftDraw*, const XftColor*, XftFont*, const XftGlyphSpec*, int);
  static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "XftDrawGlyphSpec"));
  real(draw, colour, font, specs, n);
  if (recording) {
    paintfloor::Op o;
    o.glyphs = true;
    o.pict = XftDrawPicture(draw);
    o.drawable = XftDrawDrawable(draw);
    o.colour = colour->color;
    o.font = font;
    o.specs.assign(specs, specs + n);
    recorded.push_back(o);
  }
}

namespace {

using openfloor::kParas;

// The frame, the engine and the open text, once per run.
struct Env {
  std::unique_ptr<xtopen::Installed> inst;
  int slot = -1;
  std::string why;
  bool ok = false;

  Env() {
    const char* d = getenv("DISPLAY");
    if (!d || !*d) {
      why = "no DISPLAY: the law-text window benchmarks need an X server";
      return;
    }
    if (!lwenv::start_gui(&why)) return;
    const long colors[10] = {0xFFFFFF, 0x000000, 0xC0C0C0, 0x000000, 0x00FFFF,
                             0x000000, 0xFFFFFF, 0xFF0000, 0xFFFFFF, 0x008000};
    SetGlobalJogszabColor(colors, 100, 1, "helvetica");
    SetGlobalJogszabStyle(1, 1, 1, 0, 1);
    xtfix::Installation in;
    in.databases.push_back(openfloor::window_law());
    inst = std::make_unique<xtopen::Installed>(in);
    if (!inst->ok() || inst->start() != 0) {
      why = "fixture installation failed: " + inst->error();
      return;
    }
    slot = xl_list_freemt();
    if (slot < 0 || xl_list_open(-1, slot, 1, inst->db().documents[0].title_line.c_str(),
                                 xl_dbase_no2dt(1), 0, 0, 1) < 0) {
      why = "the text did not open";
      return;
    }
    ok = true;
  }
};

Env& env() {
  static Env e;
  return e;
}

// Runs the toolkit's events until cond holds, the way the program's own
// waits do (a focus wait, a modal dialog): Xt handles one event or timer at
// a time and blocks on the X connection only when it has none. A timer
// bounds the wait; false when it runs out first.
void wait_over(XtPointer client, XtIntervalId*) { *(bool*)client = true; }

template <class F>
bool wait_until(F cond, int ms) {
  bool over = false;
  XtIntervalId t = XtAppAddTimeOut(GlobalAppContext, (unsigned long)ms, wait_over, &over);
  while (!cond() && !over) XtAppProcessEvent(GlobalAppContext, XtIMAll);
  if (!over) XtRemoveTimeOut(t);
  return cond();
}

// Handles what is left once the server has answered everything asked.
void drain() {
  for (;;) {
    XSync(GlobalDisplay, False);
    if (!XtAppPending(GlobalAppContext)) return;
    while (XtAppPending(GlobalAppContext)) XtAppProcessEvent(GlobalAppContext, XtIMAll);
  }
}

// Where the time of an opening goes (microseconds, summed over openings).
struct Split {
  double create = 0;  // CreateListWindow: the child, its widgets, its focus wait
  double loop = 0;    // the events after it until the first paint is done
  double redraw = 0;  // of both: the first paint's layout and requests
  double sync = 0;    // the wait for the server to have drawn it all
};

double us_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t).count();
}

// The owner of the bench's windows: lwenv's, and the first paint timed from
// its start (the window shown) to its end (the caret placed).
std::chrono::steady_clock::time_point paint_start;
double paint_us = 0;
long timed_owner(unsigned msg, unsigned id, unsigned long l) {
  if (msg == WM_TXT_SHOW) paint_start = std::chrono::steady_clock::now();
  if (msg == WM_TXT_CARETPARA && paint_start.time_since_epoch().count()) {
    paint_us += us_since(paint_start);
    paint_start = {};
  }
  return lwenv::owner(msg, id, l);
}

// Opens a window over slot and runs the events until its first paint (and
// the server has done it); its id or -1. With `split`, adds where the time
// went.
int open_window(int slot, Split* split = nullptr) {
  int id = 3000 + slot;
  lwenv::owner_log().clear();
  paint_us = 0;
  paint_start = {};
  auto t0 = std::chrono::steady_clock::now();
  CreateListWindow(id, slot, const_cast<char*>("Benchmark"), timed_owner, nullptr,
                   4);
  double create = us_since(t0);
  tagListWinData* w = get_child(id);
  if (!w) return -1;
  auto t1 = std::chrono::steady_clock::now();
  wait_until([&] { return w->active && lwenv::count(1037) > 0 && w->rowhead >= 0; }, 10000);
  double loop = us_since(t1);
  auto t2 = std::chrono::steady_clock::now();
  XSync(GlobalDisplay, False);
  if (split) {
    split->create += create;
    split->loop += loop;
    split->redraw += paint_us;
    split->sync += us_since(t2);
  }
  return w->rowhead >= 0 ? id : -1;
}

int open_window() { return open_window(env().slot); }

// Closes the window and handles what the closing caused (the uncovered
// area's exposures, the destroyed windows' notices), so that none of it is
// left to the next opening.
void close_window(int id) {
  M_DestroyWindow(id);
  wait_until([&] { return get_child(id) == nullptr; }, 5000);
  drain();
}

// Paragraphs in a window's ring after its first paint.
int painted_paras(tagListWinData* w) {
  tagTextView* v = &jogwin_data(w)->view;
  if (v->rowhead < 0) return 0;
  return v->rows[v->rowtail].para - v->rows[v->rowhead].para + 1;
}

// The engine opens the text and its window is opened until the first
// paint, both timed; the paints and focus steps of each opening are counted
// once its events are handled, outside the timing, as are the closes; the
// round trips are those of the timed part, the final wait for the server
// left out.
void BM_OpenToFirstPaint(benchmark::State& state) {
  if (!env().ok) {
    state.SkipWithError(env().why.c_str());
    return;
  }
  const std::string& line = env().inst->db().documents[0].title_line;
  long opens = 0, whole = 0, part = 0, trips = 0, steps = 0;
  XCalls calls;
  Split split;
  double engine = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    int slot = xl_list_freemt();
    if (slot < 0 || xl_list_open(-1, slot, 1, line.c_str(), xl_dbase_no2dt(1), 0, 0, 1) < 0) {
      state.SkipWithError("the text did not open");
      return;
    }
    engine += us_since(t0);
    JogwinPaints before = jogwin_paints;
    long trips0 = round_trips, steps0 = mdi_focus_steps;
    XCalls calls0 = xcalls;
    int id = open_window(slot, &split);
    state.PauseTiming();
    trips += round_trips - trips0 - 1;
    calls.reads += xcalls.reads - calls0.reads;
    calls.empty_reads += xcalls.empty_reads - calls0.empty_reads;
    calls.polls += xcalls.polls - calls0.polls;
    calls.writes += xcalls.writes - calls0.writes;
    if (id < 0) {
      state.SkipWithError("window did not paint");
      return;
    }
    drain();
    opens++;
    whole += jogwin_paints.whole - before.whole;
    part += jogwin_paints.part - before.part;
    steps += mdi_focus_steps - steps0;
    close_window(id);
    xl_text_close(slot);
    state.ResumeTiming();
  }
  if (opens) {
    state.counters["whole_paints"] = (double)whole / (double)opens;
    state.counters["part_paints"] = (double)part / (double)opens;
    state.counters["round_trips"] = (double)trips / (double)opens;
    state.counters["focus_steps"] = (double)steps / (double)opens;
    state.counters["x_reads"] = (double)calls.reads / (double)opens;
    state.counters["x_empty_reads"] = (double)calls.empty_reads / (double)opens;
    state.counters["x_polls"] = (double)calls.polls / (double)opens;
    state.counters["x_writes"] = (double)calls.writes / (double)opens;
    // The split of one opening, microseconds.
    state.counters["us_engine"] = engine / (double)opens;
    state.counters["us_create"] = split.create / (double)opens;
    state.counters["us_loop"] = split.loop / (double)opens;
    state.counters["us_redraw"] = split.redraw / (double)opens;
    state.counters["us_sync"] = split.sync / (double)opens;
  }
}
BENCHMARK(BM_OpenToFirstPaint)->Unit(benchmark::kMillisecond);

// The engine's part of the opening alone (the close not timed) and its
// floor, as textopen_bench times them (there with this law as law 1).
void BM_EngineOpen(benchmark::State& state) {
  if (!env().ok) {
    state.SkipWithError(env().why.c_str());
    return;
  }
  openfloor::engine_open(state, env().inst->db(), XL_TEXT_MEMBOUND, false);
}
BENCHMARK(BM_EngineOpen)->Unit(benchmark::kMillisecond);

void BM_OpenFloor(benchmark::State& state) {
  if (!env().ok) {
    state.SkipWithError(env().why.c_str());
    return;
  }
  openfloor::floor(state, env().inst->db());
}
BENCHMARK(BM_OpenFloor)->Unit(benchmark::kMillisecond);

// The painted window a case works on; -1 (the case skipped with the reason)
// when the environment or the window is not there.
int bench_window(benchmark::State& state) {
  if (!env().ok) {
    state.SkipWithError(env().why.c_str());
    return -1;
  }
  int id = open_window();
  if (id < 0) state.SkipWithError("window did not paint");
  return id;
}

void BM_FullRepaint(benchmark::State& state) {
  int id = bench_window(state);
  if (id < 0) return;
  tagListWinData* w = get_child(id);
  for (auto _ : state) {
    jogwin_ReDraw(w, 0, 0, 0, 0, 1);
    XSync(GlobalDisplay, False);
  }
  close_window(id);
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

// The layout of a first paint alone: the window's rows laid out afresh from
// its top, with the engine's paragraphs already at hand and nothing drawn.
void BM_FirstPaintLayout(benchmark::State& state) {
  int id = bench_window(state);
  if (id < 0) return;
  tagListWinData* w = get_child(id);
  GC gc = w->gc;
  for (auto _ : state) {
    state.PauseTiming();
    jogwin_empty_ring(w);
    w->gc = nullptr;  // a window that cannot draw lays out all the same
    state.ResumeTiming();
    jogwin_ReDraw(w, 0, 0, 0, 0, 1);
    state.PauseTiming();
    w->gc = gc;
    state.ResumeTiming();
  }
  close_window(id);
}
BENCHMARK(BM_FirstPaintLayout)->Unit(benchmark::kMicrosecond);

// The paint floor (bench/paint_floor.h) of this law's first paint,
// recorded from a real opening; each round's drawing is checked to be the
// recorded one (glyphs and cells).
void BM_PaintFloor(benchmark::State& state) {
  if (!env().ok) {
    state.SkipWithError(env().why.c_str());
    return;
  }
  const std::string& line = env().inst->db().documents[0].title_line;
  int slot = xl_list_freemt();
  if (slot < 0 || xl_list_open(-1, slot, 1, line.c_str(), xl_dbase_no2dt(1), 0, 0, 1) < 0) {
    state.SkipWithError("the text did not open");
    return;
  }
  recorded.clear();
  recording = true;
  int id = open_window(slot);
  recording = false;
  if (id < 0) {
    xl_text_close(slot);
    state.SkipWithError("window did not paint");
    return;
  }
  tagListWinData* w = get_child(id);
  Window area = w->window;
  int width = w->width, height = w->height;
  Drawable drawn = 0;
  std::vector<paintfloor::Op> ops = paintfloor::text_area(recorded, &drawn);
  recorded.clear();
  close_window(id);
  xl_text_close(slot);
  if (ops.empty() || drawn != area) {
    state.SkipWithError("the first paint drew no Xft text in its area (core fonts?)");
    return;
  }
  paintfloor::Count want = paintfloor::count(ops);
  {
    paintfloor::PlainWindow plain(GlobalDisplay, 0, 0, width, height);
    for (auto _ : state) {
      paintfloor::Count c = plain.paint(ops);
      if (c.glyphs != want.glyphs || c.cells != want.cells) {
        state.SkipWithError("the floor drew other than the first paint");
        break;
      }
    }
  }
  state.counters["requests"] = (double)ops.size();
  state.counters["glyphs"] = (double)want.glyphs;
  state.counters["cells"] = (double)want.cells;
  state.counters["lines"] = (double)want.lines;
  drain();
}
BENCHMARK(BM_PaintFloor)->Unit(benchmark::kMicrosecond);

void BM_NextKeyStep(benchmark::State& state) {
  int id = bench_window(state);
  if (id < 0) return;
  tagListWinData* w = get_child(id);
  StepTimes steps;
  for (auto _ : state) {
    steps.start();
    if (lap_Fel(w, 0) != 0) {
      state.PauseTiming();
      jogwin_GotoLine(w, 0);
      XSync(GlobalDisplay, False);
      state.ResumeTiming();
      continue;
    }
    XSync(GlobalDisplay, False);
    steps.stop();
  }
  steps.report(state);
  close_window(id);
}
BENCHMARK(BM_NextKeyStep)->Unit(benchmark::kMicrosecond);

// A press of the first button (and its release) in the window that has the
// keyboard, until the window has moved its caret; the round trips of one
// press counted.
void BM_PressInFocusedWindow(benchmark::State& state) {
  int id = bench_window(state);
  if (id < 0) return;
  tagListWinData* w = get_child(id);
  drain();
  XEvent ev = {};
  ev.xbutton.type = ButtonPress;
  ev.xbutton.display = GlobalDisplay;
  ev.xbutton.window = XtWindow(w->mdichild->draw);
  ev.xbutton.root = RootWindow(GlobalDisplay, GlobalScreen);
  ev.xbutton.button = Button1;
  ev.xbutton.x = 40;
  ev.xbutton.y = 30;
  ev.xbutton.same_screen = True;
  long presses = 0, trips = 0;
  Time t = 1;
  for (auto _ : state) {
    int before = lwenv::count(WM_TXT_CARETPARA);
    long trips0 = round_trips;
    // Far apart in time: no two presses make a double click.
    t += 10000;
    ev.xbutton.type = ButtonPress;
    ev.xbutton.time = t;
    ev.xbutton.state = 0;
    XSendEvent(GlobalDisplay, ev.xbutton.window, False, ButtonPressMask, &ev);
    ev.xbutton.type = ButtonRelease;
    ev.xbutton.state = Button1Mask;
    XSendEvent(GlobalDisplay, ev.xbutton.window, False, ButtonReleaseMask, &ev);
    if (!wait_until([&] { return lwenv::count(WM_TXT_CARETPARA) > before; }, 5000)) {
      state.SkipWithError("the press did not move the caret");
      break;
    }
    trips += round_trips - trips0;
    presses++;
  }
  if (presses) state.counters["round_trips"] = (double)trips / (double)presses;
  close_window(id);
}
BENCHMARK(BM_PressInFocusedWindow)->Unit(benchmark::kMicrosecond);

// The engine alone: the paragraphs one first paint shows, fetched with
// their attributes as the window fetches them.
void BM_EngineFetchOfFirstPaint(benchmark::State& state) {
  int id = bench_window(state);
  if (id < 0) return;
  int n = painted_paras(get_child(id));
  close_window(id);
  for (auto _ : state) {
    for (int p = 0; p < n; p++) {
      char* clr = nullptr;
      paraszinstru sz;
      benchmark::DoNotOptimize(xl_text_color(env().slot, 0, p, &clr, &sz));
    }
  }
  state.counters["paragraphs"] = n;
}
BENCHMARK(BM_EngineFetchOfFirstPaint)->Unit(benchmark::kMicrosecond);

void BM_EngineFetchAll(benchmark::State& state) {
  if (!env().ok) {
    state.SkipWithError(env().why.c_str());
    return;
  }
  for (auto _ : state) {
    for (int p = 0; p < kParas; p++) {
      char* clr = nullptr;
      paraszinstru sz;
      benchmark::DoNotOptimize(xl_text_color(env().slot, 0, p, &clr, &sz));
    }
  }
}
BENCHMARK(BM_EngineFetchAll)->Unit(benchmark::kMillisecond);

}  // namespace
