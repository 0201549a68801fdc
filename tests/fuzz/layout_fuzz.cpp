// Fuzz target: a paragraph's display markup, as it comes from a database,
// scanned and laid out by the law-text layout with the fixed-width font.
// Any byte string must lay out (or be refused) without a crash.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/messages.h"
#include "views/layout.h"
#include "views/markup.h"
#include "views/metrics.h"

namespace {

// Answers every engine question from nothing and draws nowhere.
struct QuietHost : TextHost {};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 20000) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string attrs(size + 1, '\0');

  static std::vector<tagSorKezdet> ring(TEXT_RINGSIZE);
  FixedMetrics metrics;
  QuietHost host;
  tagTextView v;
  std::memset(&v, 0, sizeof v);
  v.paraicons = 1;  // a law text's view: its paragraphs carry margin icons
  v.width = 300;
  v.height = 400;
  v.zoom = 100;
  std::strcpy(v.fontname, "times");
  v.showpictures = v.showmodified = v.showkeywords = v.showflags = 1;
  v.screenpx = 1000;
  v.screenmm = 250;
  v.srcdir = "/nonexistent/";
  v.rows = ring.data();
  v.rowhead = 0;
  v.rowtail = TEXT_RINGSIZE - 1;
  v.metrics = &metrics;
  v.host = &host;
  for (int i = 0; i < TEXT_ICONS; i++) {
    v.iconwidth[i] = 16;
    v.iconheight[i] = 20;
  }
  LWIN = &v;
  curfont = nullptr;
  std::memset(&stor, 0, sizeof stor);
  v.text = text.c_str();
  v.attrs = attrs.c_str();
  init_scanres(&scanres);
  scan_para(&scanres, const_cast<char*>(text.c_str()));

  int rows = 0;
  switch (scanres.kind) {
    case PARA_PICT: process_pict(1, 0, 0, 1, 0); break;
    case PARA_TABLE_L:
    case PARA_TABLE_U: process_table(scanres.kind, 1, 0, 0, 1, 0); break;
    case PARA_ZARO: process_zaro(1, 0, 0, 1, 0); break;
    default: process_text(1, 0, 0, v.height, 1, 1, 0, &rows); break;
  }
  LWIN = nullptr;
  return 0;
}
