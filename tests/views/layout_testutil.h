// Test support for the markup and layout tests: a text view over the
// fixed-width stand-in font (size 12 at 100 %: 6 pixels a character, ascent
// 9, descent 3) and a TextHost that answers engine questions from tables and
// records what would be drawn. Header-only; relies on views/markup.h,
// views/layout.h and views/metrics.h.
#ifndef XT_TESTS_VIEWS_LAYOUT_TESTUTIL_H
#define XT_TESTS_VIEWS_LAYOUT_TESTUTIL_H

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/messages.h"
#include "views/layout.h"
#include "views/markup.h"
#include "views/metrics.h"

namespace xtlay {

class FakeHost : public TextHost {
 public:
  std::map<int, int> icon_answer;           // index -> answer
  int modified_answer = 0;
  std::map<std::string, std::string> pictures;  // name -> unpacked path
  std::map<std::string, std::pair<int, int>> bitmaps;  // path -> size
  std::vector<std::string> log;             // drawing calls
  std::vector<std::string> unlinked;
  std::vector<std::string> loaded;
  std::vector<tagSorKezdet> drawn;          // rows handed to row()

  int icon_query(int index, int, long) override {
    auto it = icon_answer.find(index);
    return it == icon_answer.end() ? 0 : it->second;
  }
  int modified_query(int, long) override { return modified_answer; }
  int picture_file(int, const char* name, char* path, int room) override {
    auto it = pictures.find(name);
    if (it == pictures.end()) return -1;
    std::snprintf(path, room, "%s", it->second.c_str());
    return 0;
  }
  int picture_load(const char* path, int* w, int* h) override {
    loaded.push_back(path);
    auto it = bitmaps.find(path);
    if (it == bitmaps.end()) return -1;
    *w = it->second.first;
    *h = it->second.second;
    return 0;
  }
  void picture_unlink(const char* path) override { unlinked.push_back(path); }
  void fill(int x, int y, int w, int h) override { add("fill", x, y, w, h); }
  void mark(int x, int y) override { add("mark", x, y); }
  void icon(int i, int x, int y) override { add("icon", i, x, y); }
  void clip(int x, int y, int w, int h) override { add("clip", x, y, w, h); }
  void row(const tagSorKezdet& r, int x, int y) override {
    drawn.push_back(r);
    add("row", x, y);
  }
  void picture(int x, int y, int w, int h) override { add("picture", x, y, w, h); }
  void line(int x1, int y1, int x2, int y2) override { add("line", x1, y1, x2, y2); }

  // Calls whose name is `what`, as "x,y,..." strings.
  std::vector<std::string> calls(const std::string& what) const {
    std::vector<std::string> out;
    for (const std::string& s : log)
      if (s.compare(0, what.size() + 1, what + " ") == 0) out.push_back(s.substr(what.size() + 1));
    return out;
  }

 private:
  template <typename... T>
  void add(const char* what, T... v) {
    std::string s = what;
    const char* sep = " ";
    for (int x : {v...}) {
      s += sep + std::to_string(x);
      sep = ",";
    }
    log.push_back(s);
  }
};

// A text view of a window of `width` pixels over the stand-in font, with
// its own ring; the view is made current (LWIN) by use().
struct View {
  FixedMetrics metrics;
  FakeHost host;
  tagTextView v;
  std::vector<tagSorKezdet> ring;
  std::string text;
  std::string attrs;

  explicit View(int width = 300, int kind = HK_JOGSZAB) : ring(TEXT_RINGSIZE) {
    std::memset(&v, 0, sizeof v);
    v.paraicons = kind == HK_JOGSZAB;  // a law text's view, as its kind sets it
    v.width = width;
    v.height = 400;
    v.zoom = 100;
    std::strcpy(v.fontname, "times");
    v.showpictures = v.showmodified = v.showkeywords = v.showflags = 1;
    v.screenpx = 1000;
    v.screenmm = 250;   // 4 pixels a millimetre
    v.srcdir = "/res/";
    v.rows = ring.data();
    v.rowhead = -1;
    v.rowtail = -1;
    v.metrics = &metrics;
    v.host = &host;
    for (int i = 0; i < TEXT_ICONS; i++) {
      v.iconwidth[i] = 16;
      v.iconheight[i] = 20;
    }
    use();
  }
  void use() {
    LWIN = &v;
    curfont = nullptr;
    std::memset(&stor, 0, sizeof stor);
  }
  // Sets the paragraph text and scans its codes; returns scan_para's result.
  int set(const std::string& t, const std::string& a = std::string()) {
    text = t;
    attrs = a.empty() ? std::string(t.size() + 1, '\0') : a;
    v.text = text.c_str();
    v.attrs = attrs.c_str();
    init_scanres(&scanres);
    return scan_para(&scanres, const_cast<char*>(text.c_str()));
  }
  // Empties the ring as the window does before its first fill.
  void fresh_ring() {
    v.rowhead = 0;
    v.rowtail = TEXT_RINGSIZE - 1;
    v.ringstate = 0;
  }
  // Lays out paragraph `para` of text t into the ring after the tail.
  int text_rows(const std::string& t, long para = 1, int* rows = nullptr, int draw = 0) {
    set(t);
    if (v.rowhead < 0) fresh_ring();
    int n = 0;
    int h = process_text(para, draw, 0, v.height, 1, 1, (v.rowtail + 1) % TEXT_RINGSIZE, &n);
    if (rows) *rows = n;
    return h;
  }
  // Rows of paragraph para in the ring, in order.
  std::vector<tagSorKezdet> rows_of(long para) const {
    std::vector<tagSorKezdet> out;
    if (v.rowhead < 0) return out;
    for (int i = v.rowhead, k = 0; k < TEXT_RINGSIZE; i = (i + 1) % TEXT_RINGSIZE, k++) {
      if (ring[i].para == para) out.push_back(ring[i]);
      if (i == v.rowtail) break;
    }
    return out;
  }
  std::string row_text(const tagSorKezdet& r) const {
    if (r.textstart < 0) return "<icons>";
    return text.substr(r.textstart, r.textend - r.textstart);
  }
};

}  // namespace xtlay

#endif
