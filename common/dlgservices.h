// What the dialogs ask of the application core: the active document window
// and the name of the text it stands on, finding and opening law-text
// windows, the engine-pass guard, the search, print-option and toolbar
// commands the dialogs run on OK, and the topic-save switch. The application core installs its object at start-up; until then
// a headless one answers: no window, nothing opened, commands do nothing.
// Tests install the application's object or a double. Relies on the
// platform layer's service slot.
#ifndef XT_COMMON_DLGSERVICES_H
#define XT_COMMON_DLGSERVICES_H

#include "engine/platform/service_slot.h"

class DialogAppServices {
 public:
  virtual ~DialogAppServices() = default;
  // Handle of the active document window; -1 when there is none.
  virtual int active_window() { return -1; }
  // Brings the window of `handle` to the front.
  virtual int activate_window(int handle) { return 0; }
  // First law-text window of database number `dno` with the text `name`
  // (upper-cased in place); -1 none.
  virtual int find_law_window(char* name, int dno) { return -1; }
  // The name of the text file the window of `handle` stands on into name;
  // false when the window shows no text of its own.
  virtual bool window_text_name(int handle, char* name, int size) { return false; }
  // Law text of `slot` in a new window of `handle`, with the caller tag
  // `tag`; the slot shown, or -1 (no window).
  virtual int open_law_window(int slot, int handle, const char* tag) { return -1; }
  // An engine operation begins / ends: windows closed meanwhile are handled
  // after it (nested calls count).
  virtual void pass_begin() {}
  virtual void pass_end() {}
  // The full-text narrowing of the active title index by the dialog's topic.
  virtual int search_fulltext() { return 0; }
  // The keyword search of the keyword dialog's result record.
  virtual int search_keywords() { return 0; }
  // The print settings / page settings dialog's result applied.
  virtual int apply_print_settings() { return 0; }
  virtual int apply_page_settings() { return 0; }
  // The toolbar shown or hidden with its button set, after the toolbar
  // options or the own toolbar changed.
  virtual int apply_toolbar() { return 0; }
  // 1 when a saved topic keeps every row, 0 the selected ones only.
  virtual int topic_save_all() { return 0; }
};

// The installed services; the headless ones until the application's.
extern ServiceSlot<DialogAppServices> dialog_app_services;

// A dialog's engine operation for the life of the object (pass_begin and
// pass_end of the installed services).
struct DialogPass {
  DialogPass() { dialog_app_services->pass_begin(); }
  ~DialogPass() { dialog_app_services->pass_end(); }
  DialogPass(const DialogPass&) = delete;
  DialogPass& operator=(const DialogPass&) = delete;
};

#endif
