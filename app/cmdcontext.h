// Application core: what a command works on, shared by the command handler
// files and the commands beside them (not for other modules): the active
// document window, its kind and slot, the long-operation box and the
// warning box. Relies on app/cmdhandlers.h and the engine windows.
#ifndef XT_APP_CMDCONTEXT_H
#define XT_APP_CMDCONTEXT_H

#include "app/cmdhandlers.h"
#include "app/engwin.h"

namespace cmdh {

// The abort box with its title and the status line in progress mode for the
// object's life; end() closes both early (before a message is shown).
class LongOp {
 public:
  explicit LongOp(const char* title);
  ~LongOp() { end(); }
  void end();
  LongOp(const LongOp&) = delete;
  LongOp& operator=(const LongOp&) = delete;

 private:
  bool open_;
  bool box_;
};

// The active document window (-1 none), its kind (0 none) and slot.
int active();
int kind_of(int handle);
int slot_of(int handle);
// Whether the window exists.
bool exists(int handle);

void box(const char* text);  // "Figyelem", one button

}  // namespace cmdh

#endif
