// Test support: the toolkit services for a frame or window built inside a
// test. The status line comes from the toolkit's own builder, as the
// program's does; the resource directory is the one the test names (none
// while empty). Installs itself for its lifetime and puts back what it
// replaced. Header-only; relies on toolkit/tkwin.h and toolkit/statusline.h.
#ifndef XT_TESTS_SUPPORT_TOOLKIT_DOUBLE_H
#define XT_TESTS_SUPPORT_TOOLKIT_DOUBLE_H

#include <string>

#include "toolkit/statusline.h"
#include "toolkit/tkwin.h"

namespace xttest {

struct ScriptedToolkit : ToolkitServices {
  std::string srcdir;

  ScriptedToolkit() : use_(tk_services, *this) {}
  ScriptedToolkit(const ScriptedToolkit&) = delete;
  ScriptedToolkit& operator=(const ScriptedToolkit&) = delete;

  void CreateStatusLine(WindowData_tag* frame, int kind, const char* name) override {
    ::CreateStatusLine(frame, kind, name);
  }
  const char* getsrcdir() override { return srcdir.empty() ? nullptr : srcdir.c_str(); }

 private:
  ScopedService<ToolkitServices> use_;
};

}  // namespace xttest

#endif
