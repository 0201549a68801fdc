// Test support: a window's classic text property (WM_NAME, WM_ICON_NAME) as
// a window manager reads it. Header-only; relies on Xlib.
#ifndef XT_TESTS_SUPPORT_TEXT_PROPERTY_H
#define XT_TESTS_SUPPORT_TEXT_PROPERTY_H

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

namespace xttest {

// Property `name` of window w decoded by the encoding it declares, in UTF-8,
// and that encoding's name when asked; "<none>" when it is missing,
// "<unreadable>" when its bytes do not decode.
inline std::string text_property(Display* d, Window w, Atom name, std::string* encoding = nullptr) {
  XTextProperty prop = {};
  if (!XGetTextProperty(d, w, &prop, name) || !prop.value) return "<none>";
  if (encoding) {
    char* n = XGetAtomName(d, prop.encoding);
    *encoding = n ? n : "";
    if (n) XFree(n);
  }
  char** list = nullptr;
  int count = 0;
  std::string s = "<unreadable>";
  if (Xutf8TextPropertyToTextList(d, &prop, &list, &count) == Success && count > 0) s = list[0];
  if (list) XFreeStringList(list);
  XFree(prop.value);
  return s;
}

}  // namespace xttest

#endif
