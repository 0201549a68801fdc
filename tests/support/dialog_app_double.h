// A scripted application for the dialogs' tests: installs itself as the
// dialogs' application services for its lifetime (putting back what it
// replaced), answers the active window it is given (or asks `active_fn`)
// and the text name of a window as its kind says, finds and opens law-text
// windows as told, and records what the dialogs ask of the application
// (engine passes, the commands run on OK) in `calls`.
#ifndef XT_TESTS_SUPPORT_DIALOG_APP_DOUBLE_H
#define XT_TESTS_SUPPORT_DIALOG_APP_DOUBLE_H

#include <string>
#include <vector>

#include "common/dlgservices.h"
#include "common/messages.h"
#include "views/docwindow.h"

struct ScriptedDialogApp : DialogAppServices {
  int active = -1;
  int (*active_fn)() = nullptr;  // when set, asked instead of `active`
  int law_window = -1;           // what find_law_window answers
  int open_answer = 0;           // what open_law_window answers (-1: no window)
  int save_all = 0;              // topic_save_all
  int depth = 0;                 // engine passes running now
  std::vector<std::string> calls;

  ScriptedDialogApp() : use_(dialog_app_services, *this) {}
  ScriptedDialogApp(const ScriptedDialogApp&) = delete;
  ScriptedDialogApp& operator=(const ScriptedDialogApp&) = delete;

  int active_window() override { return active_fn ? active_fn() : active; }
  int activate_window(int handle) override {
    calls.push_back("activate " + std::to_string(handle));
    return 0;
  }
  int find_law_window(char* name, int dno) override {
    calls.push_back("find " + std::string(name) + " " + std::to_string(dno));
    return law_window;
  }
  // The window's kind says it, as in the program.
  bool window_text_name(int handle, char* name, int size) override {
    DocWindow* kind = docwindow_of_kind(handle_to_tipus(handle));
    return kind && kind->text_name(handle, name, size);
  }
  int open_law_window(int slot, int handle, const char* tag) override {
    calls.push_back("open " + std::to_string(slot) + " " + std::to_string(handle) + " " + tag);
    return open_answer < 0 ? -1 : slot;
  }
  void pass_begin() override { depth++; }
  void pass_end() override { depth--; }
  int search_fulltext() override { return record("search_fulltext"); }
  int search_keywords() override { return record("search_keywords"); }
  int apply_print_settings() override { return record("apply_print_settings"); }
  int apply_page_settings() override { return record("apply_page_settings"); }
  int apply_toolbar() override { return record("apply_toolbar"); }
  int topic_save_all() override { return save_all; }

 private:
  ScopedService<DialogAppServices> use_;
  int record(const char* what) {
    calls.push_back(what);
    return 0;
  }
};

#endif
