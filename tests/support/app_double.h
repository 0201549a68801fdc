// Test support: a scripted stand-in for the application-core services the
// engine calls (message box, progress step, abort poll, write directory,
// usage-log switch). Answers come from a queue, every box is kept in a
// transcript, and the abort poll can report the abort button pressed after a
// given number of polls; the status line's texts of lock waits are kept.
// Header-only; relies on engine/platform/xl_appservices.h.
//
// The real services must keep the contract stated there: during an engine
// pass xl_waitfv only repaints the status bar and polls the abort button; it
// never lets other windows re-enter the engine.
#ifndef XT_TESTS_SUPPORT_APP_DOUBLE_H
#define XT_TESTS_SUPPORT_APP_DOUBLE_H

#include <stdio.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/platform/xl_appservices.h"

class AppDouble : public XlAppServices {
 public:
  struct Call {
    std::string caption;
    std::string text;
    int buttons;
  };

  // Installs itself for its lifetime; what it replaced comes back after.
  AppDouble() : use_(xl_app_services, *this) {}
  AppDouble(const AppDouble&) = delete;
  AppDouble& operator=(const AppDouble&) = delete;

  // Queues the identifier the next box returns, `times` times over.
  void answer(int id, int times = 1) {
    for (int i = 0; i < times; i++) answers.push_back(id);
  }
  // xl_breakfv returns 1 from the n-th poll on (n >= 1); a negative n never.
  void abort_after(int n) { abort_after_ = n; }

  // Boxes with this caption / whose text contains `part`.
  int count_caption(const std::string& caption) const {
    int n = 0;
    for (const Call& c : calls) n += c.caption == caption;
    return n;
  }
  int count_text(const std::string& part) const {
    int n = 0;
    for (const Call& c : calls) n += c.text.find(part) != std::string::npos;
    return n;
  }

  int HMessageBox(void*, const char* caption, const char* text, int buttons) override {
    calls.push_back(Call{caption ? caption : "", text ? text : "", buttons});
    if (answers.empty()) return default_answer;
    int id = answers.front();
    answers.pop_front();
    return id;
  }
  int xl_waitfv(int, int, int) override {
    waits++;
    return 0;
  }
  int xl_breakfv() override {
    polls++;
    return abort_after_ >= 1 && polls >= abort_after_ ? 1 : 0;
  }
  const char* gettmpdir() override { return tmpdir.c_str(); }
  short funcreg_usagelog() override { return usagelog; }
  // Kept in statuses; with status_file set also appended there, one line
  // each, for another process to wait on.
  void lock_wait_status(const char* text) override {
    statuses.push_back(text ? text : "");
    if (status_file.empty() || !text) return;
    if (FILE* f = fopen(status_file.c_str(), "a")) {
      fprintf(f, "%s\n", text);
      fclose(f);
    }
  }

  std::deque<int> answers;
  int default_answer = HMB_IDOK;  // an empty queue answers like the self-test mode
  std::vector<Call> calls;
  int waits = 0;
  int polls = 0;
  std::string tmpdir = "/tmp/";
  short usagelog = 0;
  std::vector<std::string> statuses;  // status-line texts of lock waits ("" ends one)
  std::string status_file;

 private:
  int abort_after_ = -1;
  ScopedService<XlAppServices> use_;
};

#endif
