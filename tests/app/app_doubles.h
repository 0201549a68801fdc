// Test doubles of the application core's services (app/appservices.h) for
// the command, search and link tests: the document windows, the boxes and
// dialogs, the outside programs and the online requests. Each notes what it
// was asked and answers from its fields (or from a hook the test sets);
// what a window's kind is (its print pages, side windows, text name) the
// windows' double answers as the program does. Doubles puts the windows and boxes in place for its lifetime. The frame's double is
// the engine-window recorder (tests/app/engwin_test_util.h). Header-only;
// relies on app/appservices.h and common/engresult.h.
#ifndef XT_TESTS_APP_APP_DOUBLES_H
#define XT_TESTS_APP_APP_DOUBLES_H

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/appservices.h"
#include "common/engresult.h"
#include "tests/support/box_function.h"

namespace apptest {

struct Box {
  std::string title, text;
  int type;
};
struct Print {
  int handle, range, parity, check, from, to, startnum, preview;
};

class Windows : public CmdWindows {
 public:
  long current = 0;                       // curline's answer
  std::function<long(int)> curline_fn;    // when set, curline's answer by handle
  std::function<void(int, long)> goto_fn; // when set, called on gotoline too
  long first = 0;                         // firstline's answer
  long paragraf = 0;                      // find_paragraf's answer
  std::function<long(int, const char*, int, int)> find_fn;  // when set, its answer
  std::vector<std::pair<int, long>> gotos;
  std::vector<int> refreshes, reloads;
  std::vector<std::pair<int, int>> text_reloads, repaints, reloads_all, clips, clips2;
  std::vector<std::vector<int>> slot_changes;
  std::vector<Print> prints;
  std::vector<std::string> finds;

  long curline(int h) override { return curline_fn ? curline_fn(h) : current; }
  void gotoline(int h, long line) override {
    gotos.push_back({h, line});
    if (goto_fn) goto_fn(h, line);
  }
  long firstline(int) override { return first; }
  void refresh(int h) override { refreshes.push_back(h); }
  void reload(int h) override { reloads.push_back(h); }
  void reload_text(int h, int mode) override { text_reloads.push_back({h, mode}); }
  int repaint_all(int a, int b) override {
    repaints.push_back({a, b});
    return 0;
  }
  int reload_all(int a, int b) override {
    reloads_all.push_back({a, b});
    return 0;
  }
  int print(int h, int range, int parity, int check, int from, int to, int startnum,
            int preview) override {
    prints.push_back({h, range, parity, check, from, to, startnum, preview});
    return 0;
  }
  int clipboard(int h, int mode) override {
    clips.push_back({h, mode});
    return 0;
  }
  int clipboard2(int h, int mode) override {
    clips2.push_back({h, mode});
    return 0;
  }
  // What a kind is answers as in the program: the kind's own object says it.
  bool text_name(int h, char* name, int size) override {
    return ToolkitCmdWindows().text_name(h, name, size);
  }
  void change_slot(int h, int slot, int newh) override { slot_changes.push_back({h, slot, newh}); }
  long find_paragraf(int slot, const char* text, int wait, int abort) override {
    finds.push_back(text ? text : "");
    return find_fn ? find_fn(slot, text, wait, abort) : paragraf;
  }
};

class Boxes : public AppBoxes {
 public:
  std::vector<Box> boxes;
  std::deque<int> answers;  // the boxes' answers, in order; then `answer`
  int answer = 10;          // Igen / Rendben
  std::vector<std::string> dialogs;
  int dialog_answer = 0;
  std::function<int(const char*, WndProcFn, int)> dialog_fn;  // when set, runs the dialog
  std::vector<std::string> aborts;
  int abort_ends = 0;

  int box(const char* title, const char* text, int type) override {
    boxes.push_back({title ? title : "", text ? text : "", type});
    if (answers.empty()) return answer;
    int a = answers.front();
    answers.pop_front();
    return a;
  }
  int run_dialog(const char* name, WndProcFn proc, int id) override {
    dialogs.push_back(name);
    return dialog_fn ? dialog_fn(name, proc, id) : dialog_answer;
  }
  void abort_begin(const char* title) override { aborts.push_back(title ? title : ""); }
  void abort_end() override { abort_ends++; }
  std::vector<std::string> texts() const {
    std::vector<std::string> v;
    for (const Box& b : boxes) v.push_back(b.text);
    return v;
  }
};

// Every start is noted as "<program> <file>"; the launchers answer `started`.
class Programs : public OutsidePrograms {
 public:
  std::vector<std::string> starts;
  int started = 1;
  std::function<int(int, const char*, char*)> fetch_fn;  // when unset: not there (-1)
  std::vector<std::string> fetches;

  int fetch(int dbase, const char* name, char* path) override {
    fetches.push_back(name);
    return fetch_fn ? fetch_fn(dbase, name, path) : -1;
  }
  int start_excel(const char* f) override { return note("excel", f); }
  int start_ww(const char* f, int rename) override { return note(rename ? "word1" : "word0", f); }
  int start_ppt(const char* f) override { return note("ppt", f); }
  int start_browser(const char* target, const char*, const char*, int) override {
    return note("browser", target);
  }
  int shell_exec(const char* f, int) override { return note("shell", f); }
  int kelmominta(const char* f) override { return note("sample", f); }
  int run_exe(const char* command) override { return note("exe", command); }
  int send_mail(const char* address, const char*, const char*) override {
    return note("mail", address);
  }

 private:
  int note(const char* what, const char* arg) {
    starts.push_back(std::string(what) + " " + (arg ? arg : ""));
    return started;
  }
};

// The document windows and the boxes replaced for the object's life, and
// the engine-result box (common/engresult.h) noting its texts in `checks`
// and answering 1. One set at a time; win(), box() and checks() reach it.
class Doubles {
 public:
  Windows windows;
  Boxes boxes;
  std::vector<std::string> checks;

  Doubles() { current() = this; }
  ~Doubles() { current() = nullptr; }
  Doubles(const Doubles&) = delete;
  Doubles& operator=(const Doubles&) = delete;
  // Everything noted so far forgotten, the answers back to their defaults.
  void clear() {
    windows = Windows();
    boxes = Boxes();
    checks.clear();
  }
  static Doubles*& current() {
    static Doubles* d = nullptr;
    return d;
  }

 private:
  ScopedService<CmdWindows> use_windows_{cmd_windows, windows};
  ScopedService<AppBoxes> use_boxes_{app_boxes, boxes};
  xttest::BoxFunction use_check_{[](int, const char*, const char* text, int) {
    current()->checks.push_back(text ? text : "");
    return 1;
  }};
};

inline Windows& win() { return Doubles::current()->windows; }
inline Boxes& box() { return Doubles::current()->boxes; }
inline std::vector<std::string>& checks() { return Doubles::current()->checks; }

// A frame (the real one, or another double) whose active document window
// is the handle the test keeps in `handle`.
template <class Frame>
class ActiveIs : public Frame {
 public:
  explicit ActiveIs(const int& handle) : handle_(handle) {}
  int active() override { return handle_; }

 private:
  const int& handle_;
};

}  // namespace apptest

#endif
