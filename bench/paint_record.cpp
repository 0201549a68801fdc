// Benchmark support, loaded into the program with LD_PRELOAD: records the
// text a paint draws (the cells filled with PictOpSrc and the glyphs drawn,
// each with its picture, colour and face) into the file XT_PAINT_RECORD
// names, one line per request, so that program_bench can draw the same
// first screen with bare Xft (bench/paint_floor.h reads the lines). Each
// line is written with one write(2) as it is made: a reader that stops at
// the last line feed sees every request up to then. Relies on Xft and
// XRender only.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <unordered_map>

#include <X11/Xft/Xft.h>
#include <X11/extensions/Xrender.h>

namespace {

int out_fd() {
  static int fd = [] {
    const char* path = getenv("XT_PAINT_RECORD");
    return path ? open(path, O_WRONLY | O_CREAT | O_APPEND, 0600) : -1;
  }();
  return fd;
}

void emit(const std::string& line) {
  int fd = out_fd();
  if (fd >= 0 && write(fd, line.data(), line.size()) < 0) {
  }
}

void add_colour(std::string* s, const XRenderColor& c) {
  char buf[64];
  snprintf(buf, sizeof buf, " %u %u %u %u", c.red, c.green, c.blue, c.alpha);
  *s += buf;
}

// A face's number, its pattern written once ("F <number> <pattern>") the
// first time it draws.
unsigned face_number(XftFont* font) {
  static std::unordered_map<XftFont*, unsigned> faces;
  auto at = faces.find(font);
  if (at != faces.end()) return at->second;
  unsigned n = (unsigned)faces.size();
  faces[font] = n;
  char name[4096];
  if (!XftNameUnparse(font->pattern, name, sizeof name)) name[0] = 0;
  emit("F " + std::to_string(n) + " " + name + "\n");
  return n;
}

}  // namespace

extern "C" void XRenderFillRectangles(Display* d, int op, Picture dst, const XRenderColor* colour,
                                      const XRectangle* rects, int n) {
  using Fn = void (*)(Display*, int, Picture, const XRenderColor*, const XRectangle*, int);
  static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "XRenderFillRectangles"));
  real(d, op, dst, colour, rects, n);
  if (op != PictOpSrc || out_fd() < 0) return;
  std::string s = "R " + std::to_string(dst);
  add_colour(&s, *colour);
  s += " " + std::to_string(n);
  char buf[64];
  for (int i = 0; i < n; i++) {
    snprintf(buf, sizeof buf, " %d %d %u %u", rects[i].x, rects[i].y, rects[i].width,
             rects[i].height);
    s += buf;
  }
  emit(s + "\n");
}

extern "C" void XftDrawGlyphSpec(XftDraw* draw, const XftColor* colour, XftFont* font,
                                 const XftGlyphSpec* specs, int n) {
  using Fn = void (*)(XftDraw*, const XftColor*, XftFont*, const XftGlyphSpec*, int);
  static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "XftDrawGlyphSpec"));
  real(draw, colour, font, specs, n);
  if (out_fd() < 0) return;
  unsigned face = face_number(font);
  std::string s = "G " + std::to_string(XftDrawDrawable(draw)) + " " +
                  std::to_string(XftDrawPicture(draw)) + " " + std::to_string(face);
  add_colour(&s, colour->color);
  s += " " + std::to_string(n);
  char buf[64];
  for (int i = 0; i < n; i++) {
    snprintf(buf, sizeof buf, " %d %d %u", specs[i].x, specs[i].y, specs[i].glyph);
    s += buf;
  }
  emit(s + "\n");
}
