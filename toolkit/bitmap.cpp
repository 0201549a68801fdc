// Windowing toolkit: BMP and XPM pictures as X pixmaps, scaling and the
// greyed copies of button pictures. Relies on Xlib, Motif labels and buttons
// and libXpm; the BMP reader is our own and trusts nothing in the file.
#include "toolkit/bitmap.h"

#include <Xm/Xm.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <X11/xpm.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "toolkit/tkwin.h"
#include "toolkit/xpmcheck.h"

namespace {

// The no-picture image, built once: yellow, red frame, red cross 3 pixels wide.
std::vector<std::string> make_nincskep() {
  std::vector<std::string> v;
  v.push_back("32 32 2 1");
  v.push_back("a c #f8fc00");
  v.push_back("b c #f80000");
  for (int y = 0; y < 32; y++) {
    std::string row(32, 'a');
    for (int x = 0; x < 32; x++) {
      bool frame = x == 0 || y == 0 || x == 31 || y == 31;
      // Two diagonals, each widened by one pixel on both sides: in row 10 they cover columns 9 to
      // 11 and 20 to 22.
      bool cross = abs(x - y) <= 1 || abs(x + y - 31) <= 1;
      if (frame || cross) row[x] = 'b';
    }
    v.push_back(row);
  }
  return v;
}

const char* const* nincskep_lines() {
  static std::vector<std::string> lines = make_nincskep();
  // These pointers lead into the strings of lines, so both vectors are static and lines must not
  // change afterwards. It has to be declared first, because this lambda reads it.
  static std::vector<const char*> ptrs = [] {
    std::vector<const char*> p;
    for (const std::string& s : lines) p.push_back(s.c_str());
    return p;
  }();
  return ptrs.data();
}

// Climbs to the nearest real widget, since a gadget has no depth of its own; 0 when there is none.
int depth_of(Widget w) {
  while (w && !XtIsWidget(w)) w = XtParent(w);
  if (!w) return 0;
  int depth = 0;
  XtVaGetValues(w, XmNdepth, &depth, NULL);
  return depth;
}

Drawable drawable_of(Widget w) {
  // XtIsRealized answers for a gadget through its parent, so the second test is needed too.
  // Otherwise the root window serves, which is enough to tell X the screen.
  if (XtIsRealized(w) && XtIsWidget(w)) return XtWindow(w);
  return RootWindowOfScreen(XtScreen(w));
}

// A picture file's bytes; false when it cannot be read or is larger than
// any picture of ours (then *data holds what was read).
const size_t kPictureMax = 64u << 20;
bool read_picture(const char* path, std::vector<unsigned char>* data) {
  data->clear();
  FILE* f = fopen(path, "rb");
  if (!f) return false;
  unsigned char buf[65536];
  size_t n;
  // The size is tested before each read, so an oversized file stops at most one buffer past the
  // limit, which the final check then sees. Exactly 64 MiB still passes.
  while (data->size() <= kPictureMax && (n = fread(buf, 1, sizeof buf, f)) > 0)
    data->insert(data->end(), buf, buf + n);
  bool ok = !ferror(f);
  fclose(f);
  return ok && data->size() <= kPictureMax;
}

Pixmap pixmap_from_lines(Widget w, const std::vector<std::string>& lines) {
  std::vector<char*> p;
  for (const std::string& s : lines) p.push_back((char*)s.c_str());
  return CreateXpmPixmap(w, p.data());
}

}  // namespace

const char* const* nincskep_xpm = nincskep_lines();

Pixmap CreateXpmPixmap(Widget w, char** data) {
  if (!w || !data) return 0;
  XpmAttributes attr;
  memset(&attr, 0, sizeof attr);
  attr.valuemask = XpmDepth;
  attr.depth = depth_of(w);
  Pixmap pm = 0, mask = 0;
  int rc = XpmCreatePixmapFromData(XtDisplay(w), drawable_of(w), data, &pm, &mask, &attr);
  // libXpm makes a mask when the picture has transparent pixels. It is dropped here, so the
  // transparency is lost.
  if (mask) XFreePixmap(XtDisplay(w), mask);
  XpmFreeAttributes(&attr);
  if (rc != XpmSuccess) {
    fprintf(stderr, "Xpm failure %d\n", rc);
    if (pm && rc < 0) pm = 0;
    // Negative codes are failures. A positive one, such as a colour not matched exactly, is only
    // reported and the pixmap is kept.
    if (rc < 0) return 0;
  }
  return pm;
}

Pixmap LoadXpmPixmap(Widget w, const char* path) {
  if (!w || !path) return 0;
  // libXpm believes the file's counts; they must fit the file first.
  std::vector<unsigned char> data;
  if (!read_picture(path, &data)) {
    fprintf(stderr, "XPM picture %s refused: unreadable or too large\n", path);
    return 0;
  }
  // An empty answer means the data passed; otherwise it is the reason printed below.
  std::string why = tk_xpm_check(data.data(), data.size());
  if (!why.empty()) {
    fprintf(stderr, "XPM picture %s refused: %s\n", path, why.c_str());
    return 0;
  }
  XpmAttributes attr;
  memset(&attr, 0, sizeof attr);
  attr.valuemask = XpmDepth;
  attr.depth = depth_of(w);
  Pixmap pm = 0, mask = 0;
  int rc = XpmReadFileToPixmap(XtDisplay(w), drawable_of(w), (char*)path, &pm, &mask, &attr);
  if (mask) XFreePixmap(XtDisplay(w), mask);
  XpmFreeAttributes(&attr);
  if (rc != XpmSuccess) {
    fprintf(stderr, "Xpm failure %d\n", rc);
    if (rc < 0) return 0;
  }
  return pm;
}

Pixmap LoadBmpPixmap(Widget w, const char* path) {
  if (!w || !path || access(path, R_OK) != 0) return 0;
  std::vector<unsigned char> data;
  // Gives up only when nothing was read. Bytes left from a failed or oversized read still go to
  // the BMP reader, which decides about them.
  if (!read_picture(path, &data) && data.empty()) return 0;
  std::vector<std::string> xpm;
  int rc = tk_bmp_to_xpm(data.data(), data.size(), &xpm);
  if (rc == TK_BMP_NOPICTURE) return CreateXpmPixmap(w, (char**)nincskep_xpm);
  if (rc != TK_BMP_OK) return 0;
  return pixmap_from_lines(w, xpm);
}

// A side of -1 is worked out from the other to keep the proportions: a 200 by 100 source with *w
// -1 and *h 50 gives 50 * 200 / 100 = 100. out receives only such a worked-out side and is left
// alone when both are given. With both -1 the width comes out zero or negative and is refused.
bool tk_stretch_size(int sw, int sh, int* w, int* h, int* out) {
  if (sw <= 0 || sh <= 0) return false;
  if (*w == -1) {
    *w = (int)((long)*h * sw / sh);
    if (out) *out = *w;
  } else if (*h == -1) {
    *h = (int)((long)*w * sh / sw);
    if (out) *out = *h;
  }
  // The division can round down to 0, as for a 1000 by 1 source at width 10, so the result is
  // tested too. 32767 is the largest value of X's signed 16-bit coordinates.
  return *w > 0 && *h > 0 && *w <= 32767 && *h <= 32767;
}

static bool pixmap_geometry(Display* d, Pixmap p, unsigned* w, unsigned* h, unsigned* depth) {
  Window root;
  int x, y;
  unsigned bw;
  if (!d || !p) return false;
  return XGetGeometry(d, p, &root, &x, &y, w, h, &bw, depth) != 0;
}

// Scales on the client side: fetches the source as an image, fills a second image by picking one
// source pixel for each target pixel, and sends that to a new pixmap, which the caller owns.
Pixmap StretchBlt(Display* d, Pixmap src, int w, int h, int* out) {
  unsigned sw, sh, depth;
  if (!pixmap_geometry(d, src, &sw, &sh, &depth)) return 0;
  if (!tk_stretch_size((int)sw, (int)sh, &w, &h, out)) return 0;
  XImage* in = XGetImage(d, src, 0, 0, sw, sh, AllPlanes, ZPixmap);
  if (!in) return 0;
  int scr = DefaultScreen(d);
  XImage* res = XCreateImage(d, DefaultVisual(d, scr), depth, ZPixmap, 0, nullptr, w, h, 32, 0);
  if (!res) {
    XDestroyImage(in);
    return 0;
  }
  // This must come from malloc, because XDestroyImage frees the data along with the image.
  // XCreateImage worked out bytes_per_line itself, having been given 0.
  res->data = (char*)malloc((size_t)res->bytes_per_line * h);
  if (!res->data) {
    XDestroyImage(in);
    XDestroyImage(res);
    return 0;
  }
  // The source index stays below sw: going from 10 columns to 25, target column 24 takes 240 / 25
  // = 9, the last one.
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      XPutPixel(res, x, y, XGetPixel(in, (int)((long)x * sw / w), (int)((long)y * sh / h)));
  Pixmap dst = XCreatePixmap(d, src, w, h, depth);
  GC gc = XCreateGC(d, dst, 0, nullptr);
  XPutImage(d, dst, gc, res, 0, 0, 0, 0, w, h);
  XFreeGC(d, gc);
  XDestroyImage(in);
  XDestroyImage(res);
  return dst;
}

// Picks the same pixels as StretchBlt, but the server does the copying and no image is fetched.
// The cost is one call per target pixel: 10,000 for 100 by 100.
Pixmap StretchBlt2(Display* d, Pixmap src, int w, int h, int* out) {
  unsigned sw, sh, depth;
  if (!pixmap_geometry(d, src, &sw, &sh, &depth)) return 0;
  if (!tk_stretch_size((int)sw, (int)sh, &w, &h, out)) return 0;
  Pixmap dst = XCreatePixmap(d, src, w, h, depth);
  GC gc = XCreateGC(d, dst, 0, nullptr);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      XCopyArea(d, src, dst, gc, (int)((long)x * sw / w), (int)((long)y * sh / h), 1, 1, x, y);
  XFreeGC(d, gc);
  return dst;
}

// Greys a copy by drawing background lines over every third column and every second row. A third
// of the pixels stay visible: at 24 by 24, 16 columns times 12 rows, 192 of 576.
Pixmap CreateInsensPixmap(Widget w, Pixmap src) {
  Display* d = XtDisplay(w);
  unsigned pw, ph, depth;
  if (!pixmap_geometry(d, src, &pw, &ph, &depth)) return 0;
  Pixmap dst = XCreatePixmap(d, src, pw, ph, depth);
  if (!dst) return 0;
  Pixel bg = 0;
  XtVaGetValues(w, XmNbackground, &bg, NULL);
  GC gc = XCreateGC(d, dst, 0, nullptr);
  XCopyArea(d, src, dst, gc, 0, 0, pw, ph, 0, 0);
  XSetForeground(d, gc, bg);
  for (unsigned x = 0; x < pw; x += 3) XDrawLine(d, dst, gc, x, 0, x, ph - 1);
  for (unsigned y = 0; y < ph; y += 2) XDrawLine(d, dst, gc, 0, y, pw - 1, y);
  XFreeGC(d, gc);
  return dst;
}

// Rows in bits are padded to whole bytes, so 10 by 4 needs 2 * 4 = 8 bytes. The colours are the
// widget's present ones; a later change does not reach the pixmap.
Pixmap CreatePixmapFromBitmapData(Widget w, char* bits, int width, int height) {
  Pixel fg = 0, bg = 0;
  XtVaGetValues(w, XmNforeground, &fg, XmNbackground, &bg, NULL);
  return XCreatePixmapFromBitmapData(XtDisplay(w), drawable_of(w), bits, width, height, fg, bg,
                                     depth_of(w));
}

Widget CreatePixmapPushbutton(Widget parent, const char* name, Pixmap pixmap,
                              XtCallbackProc callback, XtPointer client) {
  Widget b = XtVaCreateManagedWidget(name, xmPushButtonWidgetClass, parent, XmNlabelType,
                                     XmPIXMAP, XmNlabelPixmap, pixmap, XmNhighlightThickness, 1,
                                     NULL);
  // Made after the button, because the grey lines take the button's own background. If this fails,
  // the button is still returned, without a greyed picture.
  Pixmap insens = CreateInsensPixmap(b, pixmap);
  if (insens) XtVaSetValues(b, XmNlabelInsensitivePixmap, insens, NULL);
  if (callback) XtAddCallback(b, XmNactivateCallback, callback, client);
  return b;
}

Widget CreatePixmapPushbuttonFromFileBmp(Widget parent, const char* name, const char* path,
                                         XtCallbackProc callback, XtPointer client) {
  Pixmap pm = LoadBmpPixmap(parent, path);
  // Callers must expect null when loading fails. A BMP classed as having no picture still gives a
  // button, with the red cross on it.
  if (!pm) return nullptr;
  return CreatePixmapPushbutton(parent, name, pm, callback, client);
}

Widget CreatePixmapPushbuttonFromFile(Widget parent, const char* name, const char* path,
                                      XtCallbackProc callback, XtPointer client) {
  Pixmap pm = LoadXpmPixmap(parent, path);
  if (!pm) return nullptr;
  return CreatePixmapPushbutton(parent, name, pm, callback, client);
}

// Unlike the button, a label gets no greyed copy. Motif neither copies nor frees the pixmap, so it
// must outlive the label.
Widget CreatePixmapLabel(Widget parent, const char* name, Pixmap pixmap) {
  return XtVaCreateManagedWidget(name, xmLabelWidgetClass, parent, XmNlabelType, XmPIXMAP,
                                 XmNlabelPixmap, pixmap, NULL);
}

Widget CreatePixmapLabelFromFile(Widget parent, const char* name, const char* path) {
  Pixmap pm = LoadXpmPixmap(parent, path);
  if (!pm) return nullptr;
  return CreatePixmapLabel(parent, name, pm);
}

Pixmap ReadBitmapFile(Widget w, const char* path, unsigned* width, unsigned* height) {
  Pixmap bm = 0;
  int hx, hy;
  if (XReadBitmapFile(XtDisplay(w), drawable_of(w), path, width, height, &bm, &hx, &hy) !=
      BitmapSuccess)
    return 0;
  return bm;
}

Pixmap BitmapToPixmap(Widget w, Pixmap bitmap, unsigned width, unsigned height) {
  Display* d = XtDisplay(w);
  Pixel fg = 0, bg = 0;
  XtVaGetValues(w, XmNforeground, &fg, XmNbackground, &bg, NULL);
  Pixmap pm = XCreatePixmap(d, drawable_of(w), width, height, depth_of(w));
  GC gc = XCreateGC(d, pm, 0, nullptr);
  XSetForeground(d, gc, fg);
  XSetBackground(d, gc, bg);
  // XCopyArea needs equal depths. Copying plane 1 instead turns set bits into fg and clear ones
  // into bg.
  XCopyPlane(d, bitmap, pm, gc, 0, 0, width, height, 0, 0, 1);
  XFreeGC(d, gc);
  return pm;
}

Pixmap CreatePixmapFromBitmap(Widget w, Pixmap bitmap) {
  unsigned bw, bh, depth;
  if (!pixmap_geometry(XtDisplay(w), bitmap, &bw, &bh, &depth)) return 0;
  return BitmapToPixmap(w, bitmap, bw, bh);
}

Pixmap CreateBitmapForWidget(Widget w, const char* path) {
  unsigned bw = 0, bh = 0;
  Pixmap bm = ReadBitmapFile(w, path, &bw, &bh);
  if (!bm) return 0;
  Pixmap pm = BitmapToPixmap(w, bm, bw, bh);
  // The colours are already copied into pm, so the one-bit original can go; only pm passes to the
  // caller.
  XFreePixmap(XtDisplay(w), bm);
  return pm;
}

Widget CreateBitmapPushbutton(Widget parent, const char* name, const char* path,
                              XtCallbackProc callback, XtPointer client) {
  // Coloured from the parent, as the button does not exist yet.
  Pixmap pm = CreateBitmapForWidget(parent, path);
  if (!pm) return nullptr;
  return CreatePixmapPushbutton(parent, name, pm, callback, client);
}

Widget CreateBitmapLabel(Widget parent, const char* name, const char* path) {
  Pixmap pm = CreateBitmapForWidget(parent, path);
  if (!pm) return nullptr;
  return CreatePixmapLabel(parent, name, pm);
}
