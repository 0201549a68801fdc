// A function as the engine-result box (common/engresult.h) for the life of
// the object; the box it replaced answers again afterwards.
#ifndef XT_TESTS_SUPPORT_BOX_FUNCTION_H
#define XT_TESTS_SUPPORT_BOX_FUNCTION_H

#include "common/engresult.h"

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

}  // namespace xttest

#endif
