// Document views: fetching one paragraph of a text window from the engine
// into the shared display text (law texts, the open footnote, centre
// lines), with its attribute bytes kept in step, and the choice of the
// drawing values a paragraph is drawn with. Relies on the engine's display
// attributes, switches and selection accessors and the toolkit's code-page
// conversion.
#include <cstring>
#include <string>
#include <vector>

#include "engine/xl_access.h"
#include "engine/xl_attrib.h"
#include "engine/xl_click.h"
#include "engine/xl_centre.h"
#include "engine/xl_switch.h"
#include "toolkit/conv.h"
#include "views/textwin.h"

char paratext[JOG_PARATEXT];
char* paracolor = nullptr;
char urescolor[JOG_PARATEXT];
tagListWinData* JWIN = nullptr;
XGCValues* GCVAL_NORMAL = nullptr;

namespace {

// Attribute bytes of the text now in paratext.
char paraclr[JOG_PARATEXT];

// The fetch cache: the paragraph and slot whose text paratext holds.
bool fetched = false;
int cached_para = -1;
int cached_slot = -1;

// The text shown for paragraph 0 of texts whose first paragraph only names
// a companion document.
const char kEmptyFirst[] = "@A0~@M1~@#H150~@G0~ ";

// An F1 byte may only be widened while the text so far stays this short.
const int kWidenLimit = 14989;

// Paragraphs fetched by the paints of one window since its text or its
// drawing last changed. A box closing over the window exposes rows whose
// text the window drew a moment ago; the repaint takes their text from here
// instead of building it from the engine again. Every road that changes
// what the window shows either repaints it on purpose, empties its rows or
// forgets the fetched paragraph, and each of those drops these; only
// exposures read them.
struct KeptPara {
  int para;
  std::string text;
  std::string attrs;
};
struct PaintKeep {
  tagListWinData* owner = nullptr;
  int slot = -1;
  int kind = -1;
  bool painting = false;  // inside a paint of owner
  bool exposed = false;   // that paint answers an exposure
  size_t bytes = 0;
  std::vector<KeptPara> paras;
};
PaintKeep keep;

// A screenful of paragraphs is a few dozen; past these the paints go to the
// engine as before.
const size_t kKeptParas = 256;
const size_t kKeptBytes = 4u << 20;

void drop_kept() {
  keep.owner = nullptr;
  keep.slot = keep.kind = -1;
  keep.bytes = 0;
  keep.paras.clear();
}

bool keeps_for(const tagListWinData* w) {
  return keep.painting && keep.owner == w && keep.slot == w->mt && keep.kind == w->kind;
}

const KeptPara* kept(int para) {
  for (const KeptPara& k : keep.paras)
    if (k.para == para) return &k;
  return nullptr;
}

void add_kept(int para, int len) {
  if (keep.paras.size() >= kKeptParas || keep.bytes + 2 * (size_t)len > kKeptBytes) return;
  keep.paras.push_back(KeptPara{para, std::string(paratext, (size_t)len), std::string(paracolor, (size_t)len)});
  keep.bytes += 2 * (size_t)len;
}

bool first_is_empty(int slot) {
  return xl_text_isindokol(slot) == 1 || xl_text_isqora(slot) == 1 || xl_text_isqorn(slot) == 1 ||
         xl_text_isqorm(slot) == 1 || xl_text_iskelmotar(slot) == 1;
}

}  // namespace

void jogwin_forget_para() {
  fetched = false;
  cached_para = cached_slot = -1;
  drop_kept();
}

void jogwin_forget_paints() { drop_kept(); }

void jogwin_paint_begin(tagListWinData* w, bool exposed) {
  if (!exposed || keep.owner != w || keep.slot != w->mt || keep.kind != w->kind) drop_kept();
  keep.owner = w;
  keep.slot = w->mt;
  keep.kind = w->kind;
  keep.painting = docwindow_of(w).keeps_paragraphs();
  keep.exposed = exposed;
}

void jogwin_paint_end() { keep.painting = false; }

int jogwin_build_display(const char* text, const char* attrs, char* out, char* outclr, int room) {
  if (!text || !out || !outclr || room < 1) return -1;
  int o = 0;
  int limit = room - 1;
  for (int i = 0; text[i] && o < limit; i++) {
    unsigned char c = (unsigned char)text[i];
    char a = attrs ? attrs[i] : 0;
    if (c == 0xF1) {
      // "+\-" takes three places; a text that would run past the limit at
      // such a byte is refused rather than cut in the middle of the sign.
      if (o + 3 > kWidenLimit || o + 3 > limit) return -1;
      out[o] = '+';
      out[o + 1] = '\\';
      out[o + 2] = '-';
      outclr[o] = outclr[o + 1] = outclr[o + 2] = a;
      o += 3;
      continue;
    }
    out[o] = (char)c;
    outclr[o] = a;
    o++;
  }
  out[o] = 0;
  outclr[o] = 0;
  ConvStr(out);
  for (int i = 0; i < o; i++)
    if (out[i] == '\n') out[i] = ' ';
  return 0;
}

void jogwin_law_para(int slot, int para, const char** text, const char** attrs) {
  if (para == 0 && first_is_empty(slot)) {
    *text = kEmptyFirst;
    *attrs = urescolor;
    return;
  }
  paraszinstru layout;
  char* clr = nullptr;
  *text = xl_text_color(slot, 0, para, &clr, &layout);
  *attrs = clr;
}

void jogwin_centre_para(int slot, int para, const char** text, const char** attrs) {
  paraszinstru layout;
  char* clr = nullptr;
  *text = xl_center_color(slot, para, &clr, &layout);
  *attrs = clr;
}

void jogwin_footnote_para(int slot, const char** text, const char** attrs) {
  *text = xl_text_1lbj(slot);
  *attrs = urescolor;
}

int get_para(tagListWinData* w, int para) {
  // The engine answers an empty text, not a failure, for a paragraph it
  // does not have; the window knows its count.
  if (!w || para < 0 || para >= w->count) return -1;
  int slot = w->mt;
  DocWindow& kind = docwindow_of(w);
  if (kind.keeps_paragraphs() && fetched && cached_para == para && cached_slot == slot) return 0;
  fetched = false;
  bool keeps = keeps_for(w);
  if (keeps && keep.exposed) {
    if (const KeptPara* k = kept(para)) {
      size_t n = k->text.size();
      memcpy(paratext, k->text.data(), n);
      memcpy(paraclr, k->attrs.data(), n);
      paratext[n] = paraclr[n] = 0;
      paracolor = paraclr;
      fetched = true;
      cached_para = para;
      cached_slot = slot;
      return 0;
    }
  }
  const char* text = nullptr;
  const char* attrs = nullptr;
  kind.para_text(slot, para, &text, &attrs);
  if (!text || !attrs) return -1;
  if (jogwin_build_display(text, attrs, paratext, paraclr, JOG_PARATEXT) != 0) {
    paratext[0] = 0;
    return -1;
  }
  paracolor = paraclr;
  if (kind.keeps_paragraphs()) {
    fetched = true;
    cached_para = para;
    cached_slot = slot;
    if (keeps && !kept(para)) add_kept(para, (int)strlen(paratext));
  }
  return 0;
}

void jogwin_choose_values(tagListWinData* w, int para) {
  GCVAL_NORMAL = &w->normalgcv;
  DocWindow& kind = docwindow_of(w);
  if (kind.has_caret()) {
    if (kind.para_selected(w, para) > 0) GCVAL_NORMAL = &w->markedgcv;
  } else if (kind.has_current_line()) {
    if (para == w->current)
      GCVAL_NORMAL = &w->currentgcv;
    else if (kind.para_greyed(w, para))
      GCVAL_NORMAL = &w->greygcv;
  }
}
