// Windowing toolkit: the option records (see options.h). Records are plain
// heap blocks; the colour allocation uses the frame's display and colormap.
#include "toolkit/options.h"

#include <X11/Xlib.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "toolkit/tkwin.h"

// Keeps twelve option records behind global pointers and turns packed colour values into X pixels.
// color_init creates the records, setters copy the application's values in through the shared
// helpers, and getters copy them out again. A null pointer makes setters and getters return
// without effect, so values set before color_init are lost rather than kept for later. The pixel
// half uses none of the records: it unpacks a colour with GetRGB, asks the X server once and
// remembers the answer in a cache that color_init empties.
tag_ListColorStr* Global_Cimmut_Color = nullptr;
tag_ListColorStr* Global_Alcim_Color = nullptr;
tag_ListColorStr* Global_Targyszo_Color = nullptr;
tag_ListColorStr* Global_LbjLst_Color = nullptr;
tag_ListColorStr* Global_WMF_Color = nullptr;
tag_TextColorStr* Global_Center_Color = nullptr;
tag_TextColorStr* Global_Jogszab_Color = nullptr;
tag_TextColorStr* Global_Lbj_Color = nullptr;
tag_TextColorStr* Global_Printer_Color = nullptr;
tag_TextStyleStr* Global_Jogszab_Style = nullptr;
tag_TextStyleStr* Global_Lbj_Style = nullptr;
tag_PrinterSettingsStr* Global_Printer_Settings = nullptr;

namespace {

// calloc leaves numbers at 0 and names empty. A failed allocation stores null, which setters and
// getters treat as "no record". The old pointer is overwritten without being freed, so the caller
// must release it first.
template <typename T>
void alloc_record(T** p) {
  *p = static_cast<T*>(calloc(1, sizeof(T)));
}

// Resetting the pointer lets color_done run twice, or before the first color_init, because free
// accepts null.
template <typename T>
void free_record(T** p) {
  free(*p);
  *p = nullptr;
}

// Clearing the whole field first guarantees the terminator, since strncpy adds none when it cuts:
// a 30-byte font field takes at most 29 characters. src must not point into dst, as the clearing
// would wipe it before the copy.
void copy_name(char* dst, size_t size, const char* src) {
  memset(dst, 0, size);
  if (src) strncpy(dst, src, size - 1);
}

// A non-null colors must hold ten values; null sets all ten to 0. The name is copied into the
// record, so the caller keeps ownership of its string.
void fill_list(tag_ListColorStr* r, const long* colors, long zoom, const char* fontname,
               long sw) {
  if (!r) return;
  for (int i = 0; i < 10; i++) r->colors[i] = colors ? colors[i] : 0;
  r->zoom = zoom;
  r->sw = sw;
  copy_name(r->fontname, sizeof r->fontname, fontname);
}

// Works as fill_list does for the other record type, with sw and fontname in swapped order. It
// leaves reserved alone; setters that want it 0 write it themselves.
void fill_text(tag_TextColorStr* r, const long* colors, long zoom, long sw,
               const char* fontname) {
  if (!r) return;
  for (int i = 0; i < 10; i++) r->colors[i] = colors ? colors[i] : 0;
  r->zoom = zoom;
  r->sw = sw;
  copy_name(r->fontname, sizeof r->fontname, fontname);
}

// A null out pointer skips that value. The name is copied as the full field, so the buffer needs
// its whole size even when the name is short.
void get_list(const tag_ListColorStr* r, long* colors, long* zoom, char* fontname, long* sw) {
  if (!r) return;
  if (colors) memcpy(colors, r->colors, sizeof r->colors);
  if (zoom) *zoom = r->zoom;
  if (fontname) memcpy(fontname, r->fontname, sizeof r->fontname);
  if (sw) *sw = r->sw;
}

void get_text(const tag_TextColorStr* r, long* colors, long* zoom, long* sw, char* fontname) {
  if (!r) return;
  if (colors) memcpy(colors, r->colors, sizeof r->colors);
  if (zoom) *zoom = r->zoom;
  if (sw) *sw = r->sw;
  if (fontname) memcpy(fontname, r->fontname, sizeof r->fontname);
}

// Both arguments must give the same T, so a long meant for an int* has to be cast by the caller.
template <typename T>
void put(T* out, T value) {
  if (out) *out = value;
}

// Pixels already given, one per colour and colormap: asking the server
// again for a colour each window uses costs a round trip each time.
struct CachedPixel {
  Display* display;
  Colormap colormap;
  // Holds the masked 24-bit value, so a lookup has to mask its colour before comparing.
  long color;
  unsigned long pixel;
};
std::vector<CachedPixel> pixel_cache;

// The cache is shared by background and foreground requests: a colour allocated for one is
// returned for the other. The background flag matters only when no pixel can be allocated.
unsigned long alloc_color(long color, bool background) {
  if (!GlobalDisplay) return background ? 0 : 1;
  // Drops bits above the three colour bytes, so values differing only there share one cache entry;
  // -1 becomes 0xFFFFFF, white.
  color &= 0xFFFFFF;
  for (const CachedPixel& c : pixel_cache)
    if (c.display == GlobalDisplay && c.colormap == GlobalColormap && c.color == color)
      return c.pixel;
  int r, g, b;
  GetRGB(&r, &g, &b, color);
  XColor c;
  memset(&c, 0, sizeof c);
  // X channels are 16 bits wide, so a byte moves to the high half: 255 becomes 65280, which still
  // fits.
  c.red = (unsigned short)(r * 256);
  c.green = (unsigned short)(g * 256);
  c.blue = (unsigned short)(b * 256);
  c.flags = DoRed | DoGreen | DoBlue;
  if (XAllocColor(GlobalDisplay, GlobalColormap, &c)) {
    // Stored under the colour asked for, not the contents of c, because XAllocColor overwrites its
    // red, green and blue with what the screen really gives.
    pixel_cache.push_back(CachedPixel{GlobalDisplay, GlobalColormap, color, c.pixel});
    return c.pixel;
  }
  // This substitute is not cached, so the next request for the colour asks the server again.
  return background ? WhitePixel(GlobalDisplay, GlobalScreen)
                    : BlackPixel(GlobalDisplay, GlobalScreen);
}

}  // namespace

void color_init() {
  // Must come before the allocations, which overwrite the pointers. Record addresses obtained
  // before this call are no longer valid after it.
  color_done();
  // A display opened anew may sit where a closed one was.
  pixel_cache.clear();
  alloc_record(&Global_Cimmut_Color);
  alloc_record(&Global_Alcim_Color);
  alloc_record(&Global_Targyszo_Color);
  alloc_record(&Global_LbjLst_Color);
  alloc_record(&Global_WMF_Color);
  alloc_record(&Global_Center_Color);
  alloc_record(&Global_Jogszab_Color);
  alloc_record(&Global_Lbj_Color);
  alloc_record(&Global_Printer_Color);
  alloc_record(&Global_Jogszab_Style);
  alloc_record(&Global_Lbj_Style);
  alloc_record(&Global_Printer_Settings);
  // The footnote-text window reads this record but the application never
  // fills it: pictures on, the markings off.
  if (Global_Lbj_Style) Global_Lbj_Style->pictures = 1;
}

// Leaves the pixel cache alone; only color_init empties it.
void color_done() {
  free_record(&Global_Cimmut_Color);
  free_record(&Global_Alcim_Color);
  free_record(&Global_Targyszo_Color);
  free_record(&Global_LbjLst_Color);
  free_record(&Global_WMF_Color);
  free_record(&Global_Center_Color);
  free_record(&Global_Jogszab_Color);
  free_record(&Global_Lbj_Color);
  free_record(&Global_Printer_Color);
  free_record(&Global_Jogszab_Style);
  free_record(&Global_Lbj_Style);
  free_record(&Global_Printer_Settings);
}

void SetGlobalCimmutColor(const long* colors, long zoom, const char* fontname, long sw) {
  fill_list(Global_Cimmut_Color, colors, zoom, fontname, sw);
  // Both records have the same type, so one block copy carries colours, zoom, sw and name. It runs
  // after the fill so the picture window gets the new values.
  if (Global_Cimmut_Color && Global_WMF_Color)
    memcpy(Global_WMF_Color, Global_Cimmut_Color, sizeof *Global_WMF_Color);
}

void SetGlobalAlcimColor(const long* colors, long zoom, const char* fontname, long sw) {
  fill_list(Global_Alcim_Color, colors, zoom, fontname, sw);
}

void SetGlobalTargyszoColor(const long* colors, long zoom, const char* fontname, long sw) {
  fill_list(Global_Targyszo_Color, colors, zoom, fontname, sw);
}

void SetGlobalLbjLstColor(const long* colors, long zoom, const char* fontname, long sw) {
  fill_list(Global_LbjLst_Color, colors, zoom, fontname, sw);
}

void SetGlobalJogszabColor(const long* colors, long zoom, long sw, const char* fontname) {
  fill_text(Global_Jogszab_Color, colors, zoom, sw, fontname);
  if (Global_Jogszab_Color) Global_Jogszab_Color->reserved = 0;
}

void SetGlobalCenterColor(const long* colors, long zoom, long sw, const char* fontname) {
  fill_text(Global_Center_Color, colors, zoom, sw, fontname);
  if (Global_Center_Color) Global_Center_Color->reserved = 0;
}

// Multiplying before dividing matters, as 9 / 10 alone is 0 in integers. A zoom of 125 gives 1125
// / 10 = 112.
void SetGlobalLbjColor(const long* colors, long zoom, long sw, const char* fontname) {
  // Footnotes are drawn a tenth smaller than the size asked for.
  fill_text(Global_Lbj_Color, colors, zoom * 9 / 10, sw, fontname);
}

void SetGlobalPrinterColor(const long* colors, long zoom, long sw, const char* fontname) {
  fill_text(Global_Printer_Color, colors, zoom, sw, fontname);
}

void SetGlobalJogszabStyle(int pictures, int keywords, int changed, int willchange, int flags) {
  tag_TextStyleStr* s = Global_Jogszab_Style;
  if (!s) return;
  s->pictures = pictures;
  s->keywords = keywords;
  s->changed = changed;
  s->willchange = willchange;
  s->flags = flags;
}

// flags keeps its value, 0 from color_init. The pictures switch set there is overwritten here.
void SetGlobalLbjStyle(int pictures, int keywords, int changed, int willchange) {
  tag_TextStyleStr* s = Global_Lbj_Style;
  if (!s) return;
  s->pictures = pictures;
  s->keywords = keywords;
  s->changed = changed;
  s->willchange = willchange;
}

// pagewidth and pageheight are not parameters and keep what they held.
void SetGlobalPrinterSettings(const char* username, int twocolumns, int contents, int pictures,
                              int footnotes, int comments, int changed, int willchange, int hits,
                              int crossrefs, int left, int right, int header, int footer,
                              int binding, int fontsize) {
  tag_PrinterSettingsStr* p = Global_Printer_Settings;
  if (!p) return;
  copy_name(p->username, sizeof p->username, username);
  p->twocolumns = twocolumns;
  p->contents = contents;
  p->pictures = pictures;
  p->footnotes = footnotes;
  p->comments = comments;
  p->changed = changed;
  p->willchange = willchange;
  p->changedmark = changed;
  p->hits = hits;
  p->crossrefs = crossrefs;
  // Only the five margins are scaled: 25 is stored as 250, while fontsize goes in as given.
  p->left = left * 10;
  p->right = right * 10;
  p->header = header * 10;
  p->footer = footer * 10;
  p->binding = binding * 10;
  p->fontsize = fontsize;
}

void GetGlobalCimmutColor(long* colors, long* zoom, char* fontname, long* sw) {
  get_list(Global_Cimmut_Color, colors, zoom, fontname, sw);
}
void GetGlobalAlcimColor(long* colors, long* zoom, char* fontname, long* sw) {
  get_list(Global_Alcim_Color, colors, zoom, fontname, sw);
}
void GetGlobalTargyszoColor(long* colors, long* zoom, char* fontname, long* sw) {
  get_list(Global_Targyszo_Color, colors, zoom, fontname, sw);
}
void GetGlobalLbjLstColor(long* colors, long* zoom, char* fontname, long* sw) {
  get_list(Global_LbjLst_Color, colors, zoom, fontname, sw);
}
void GetGlobalJogszabColor(long* colors, long* zoom, long* sw, char* fontname) {
  get_text(Global_Jogszab_Color, colors, zoom, sw, fontname);
}
void GetGlobalCenterColor(long* colors, long* zoom, long* sw, char* fontname) {
  get_text(Global_Center_Color, colors, zoom, sw, fontname);
}
// Returns the reduced zoom. Passing it back to SetGlobalLbjColor shrinks it again: 125 is stored
// as 112, then as 100.
void GetGlobalLbjColor(long* colors, long* zoom, long* sw, char* fontname) {
  get_text(Global_Lbj_Color, colors, zoom, sw, fontname);
}
void GetGlobalPrinterColor(long* colors, long* zoom, long* sw, char* fontname) {
  get_text(Global_Printer_Color, colors, zoom, sw, fontname);
}

void GetGlobalJogszabStyle(int* pictures, int* keywords, int* changed, int* willchange,
                           int* flags) {
  const tag_TextStyleStr* s = Global_Jogszab_Style;
  if (!s) return;
  put(pictures, s->pictures);
  put(keywords, s->keywords);
  put(changed, s->changed);
  put(willchange, s->willchange);
  put(flags, s->flags);
}

void GetGlobalLbjStyle(int* pictures, int* keywords, int* changed, int* willchange) {
  const tag_TextStyleStr* s = Global_Lbj_Style;
  if (!s) return;
  put(pictures, s->pictures);
  put(keywords, s->keywords);
  put(changed, s->changed);
  put(willchange, s->willchange);
}

void GetGlobalPrinterSettings(char* username, int* twocolumns, int* contents, int* pictures,
                              int* footnotes, int* comments, int* changed, int* willchange,
                              int* hits, int* crossrefs, int* left, int* right, int* header,
                              int* footer, int* binding, int* fontsize) {
  const tag_PrinterSettingsStr* p = Global_Printer_Settings;
  if (!p) return;
  if (username) memcpy(username, p->username, sizeof p->username);
  put(twocolumns, p->twocolumns);
  put(contents, p->contents);
  put(pictures, p->pictures);
  put(footnotes, p->footnotes);
  put(comments, p->comments);
  put(changed, p->changed);
  put(willchange, p->willchange);
  put(hits, p->hits);
  put(crossrefs, p->crossrefs);
  // Undoes the setter's scaling. A stored value that is no multiple of ten loses its last digit:
  // 255 comes back as 25.
  put(left, p->left / 10);
  put(right, p->right / 10);
  put(header, p->header / 10);
  put(footer, p->footer / 10);
  put(binding, p->binding / 10);
  put(fontsize, p->fontsize);
}

// Out-of-range parts wrap instead of being clamped: 256 counts as 0 and -1 as 255. Red 255, green
// 128, blue 0 give 255 + 32768 = 33023.
long SetRGB(int red, int green, int blue) {
  return (long)(red & 0xFF) + (long)(green & 0xFF) * 256 + (long)(blue & 0xFF) * 65536;
}

// Reverses SetRGB: 33023 yields 255, 128 and 0. Bits above the third byte are ignored, and a null
// pointer skips its part.
void GetRGB(int* red, int* green, int* blue, long color) {
  put(red, (int)(color & 0xFF));
  put(green, (int)((color >> 8) & 0xFF));
  put(blue, (int)((color >> 16) & 0xFF));
}

unsigned long AllocBackColor(long color) { return alloc_color(color, true); }
unsigned long AllocForeColor(long color) { return alloc_color(color, false); }
