// A function as the engine-result box (common/engresult.h) or the dialogs'
// message box for the life of the object; the box it replaced answers again
// afterwards.
#ifndef XT_TESTS_SUPPORT_BOX_FUNCTION_H
#define XT_TESTS_SUPPORT_BOX_FUNCTION_H

#include "common/engresult.h"
#include "common/msgbox.h"

namespace xttest {

class BoxFunction : public EngResultBox {
 public:
  using Fn = int (*)(int owner, const char* caption, const char* text, int type);
  explicit BoxFunction(Fn fn) : fn_(fn), use_(engresult_box, *this) {}
  int show(int owner, const char* caption, const char* text, int type) override {
    return fn_(owner, caption, text, type);
  }

 private:
  Fn fn_;
  ScopedService<EngResultBox> use_;
};

// A function as the dialogs' message box (common/msgbox.h), the same way.
class DialogBoxFunction : public DialogMessageBox {
 public:
  using Fn = int (*)(const char* title, const char* text, int type);
  explicit DialogBoxFunction(Fn fn) : fn_(fn), use_(dialog_messagebox, *this) {}
  int show(const char* title, const char* text, int type) override {
    return fn_(title, text, type);
  }

 private:
  Fn fn_;
  ScopedService<DialogMessageBox> use_;
};

}  // namespace xttest

#endif
