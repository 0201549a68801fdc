// Shared pieces of the draft-legislation modules: the address a paragraph's
// leading numbering gives and the paragraph readers built on the engine.
#ifndef XT_ONLINE_DRAFTLEG_INTERNAL_H
#define XT_ONLINE_DRAFTLEG_INTERNAL_H

#include <string>

#include "online/draftleg.h"

namespace dl {

struct ParaAddr {
  bool quoted = false;        // the paragraph is quoted text
  bool has_section = false;   // begins with "<n>. §"
  bool has_subpara = false;   // begins (after the section) with "(<n>)"
  bool has_point = false;     // begins with "<x>)"
  char section[DL_LABELMAX + 1] = "";
  char subpara[DL_LABELMAX + 1] = "";
  char point[DL_LABELMAX + 1] = "";
};

// Address of a plain (field-free, CWI-2) paragraph text.
void classify(const char* plain, ParaAddr* a);
bool para_plain(int list, long para, std::string* out);
bool para_address(int list, long para, ParaAddr* a);
unsigned long para_flags(int list, long para);

}  // namespace dl

#endif
