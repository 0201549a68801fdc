// Test support: a centre list made by hand in a free list slot: the centre
// file's lines in `dir`, a paragraph work file with one record per line, and
// a visibility file with every line shown. Header-only; relies on the
// engine's records and state.
#ifndef XT_TESTS_SUPPORT_CENTRE_LIST_H
#define XT_TESTS_SUPPORT_CENTRE_LIST_H

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/xl_records.h"
#include "engine/xl_state.h"
#include "tests/support/files.h"

namespace xtenv {

// Writes "01center.mn1" into `dir` and "<work>.par", "<work>.bit" into the
// write directory, and makes the slot a centre list of database `dbase`
// over them. Returns the slot, or -1 when no slot is free. At most 8 lines.
inline int centre_list(int dbase, const std::string& dir, const std::vector<std::string>& lines,
                       const std::string& work) {
  int slot = xl_list_freemt();
  liststru* l = xl_list_rec(slot);
  if (!l) return -1;
  std::string text, recs(32, '\0');
  for (const std::string& s : lines) {
    parastru p{};
    p.fromday = p.today = 0xFFF2;
    p.offset = static_cast<long>(text.size());
    p.length = static_cast<unsigned>(s.size() + 2);
    p.cimindex = p.lbjindex = 0xFFFF;
    char rec[XL_PARASIZE];
    xl_para_encode(&p, rec);
    recs.append(rec, XL_PARASIZE);
    text += s + "\r\n";
  }
  recs[0] = static_cast<char>(lines.size());
  xttest::write_file(dir + "01center.mn1", text);
  xttest::write_file(std::string(WRITEPATH) + work + ".par", recs);
  std::string bits(static_cast<size_t>(NUM_BYTE), '\0');
  bits[0] = static_cast<char>((1 << lines.size()) - 1);
  xttest::write_file(std::string(WRITEPATH) + work + ".bit", bits);
  l->kind = XL_LIST_CENTER;
  l->dbase = dbase;
  std::snprintf(l->src[XL_SRC_TEXT], sizeof l->src[0], "%s01center.mn1", dir.c_str());
  std::snprintf(l->work[XL_WF_PARA], sizeof l->work[0], "%s.par", work.c_str());
  std::snprintf(l->work[XL_WF_BIT], sizeof l->work[0], "%s.bit", work.c_str());
  l->paracount = l->visiblecount = static_cast<long>(lines.size());
  return slot;
}

}  // namespace xtenv

#endif
