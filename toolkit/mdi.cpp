// Windowing toolkit: MDI child windows on Motif. Children are columns inside
// the frame's client drawing area; moving and resizing use a rubber band on
// a grabbed server. Relies on toolkit/mdilayout for the arithmetic,
// toolkit/menu for popup menus and toolkit/bitmap for the button pictures.
#include "toolkit/mdi.h"

#include <Xm/Xm.h>
#include <Xm/DrawingA.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrollBar.h>
#include <Xm/ScrolledW.h>
#include <X11/IntrinsicP.h>
#include <X11/Object.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "toolkit/bitmap.h"
#include "toolkit/closewatch.h"
#include "toolkit/menu.h"
#include "toolkit/mdilayout.h"
#include "toolkit/tkerr.h"
#include "toolkit/xmtext.h"

const char mdi_client_translations[] =
    "#replace\n"
    "~s ~m ~a <Key>Return:DrawingAreaInput() ManagerParentActivate()\n"
    "<Key>Return:DrawingAreaInput() ManagerGadgetSelect()\n"
    "<Key>osfActivate:DrawingAreaInput() ManagerParentActivate()\n"
    "<Key>osfCancel:DrawingAreaInput() ManagerParentCancel()\n"
    "<Key>osfHelp:DrawingAreaInput() ManagerGadgetHelp()\n"
    "<Key>space:DrawingAreaInput() ManagerGadgetSelect()\n"
    "<Key>osfSelect:DrawingAreaInput() ManagerGadgetSelect()\n"
    "<KeyDown>:DrawingAreaInput() ManagerGadgetKeyInput()\n"
    "<KeyUp>:DrawingAreaInput()\n"
    "<BtnMotion>:DrawingAreaInput() ManagerGadgetButtonMotion()\n"
    "<Motion>:DrawingAreaInput() ManagerGadgetButtonMotion()\n"
    "<Btn1Down>:DrawingAreaInput() ManagerGadgetArm()\n"
    "<Btn1Up>:DrawingAreaInput() ManagerGadgetActivate()\n"
    "<Btn2Down>:DrawingAreaInput() ManagerGadgetDrag()\n"
    "<BtnDown>:DrawingAreaInput()\n"
    "<BtnUp>:DrawingAreaInput()";

int mdi_focus_wait_ms = 2000;
long mdi_focus_steps = 0;

namespace {

int serial_counter = 0;
bool first_child_made = false;
bool colours_read = false;
Pixel focused_colour, unfocused_colour;
Pixmap close_pm, min_pm, max_pm, icon_pm;
// The connection the colours and pixmaps above come from: they go with it.
Display* made_on = nullptr;

void made_on_closing(Display* d) {
  if (d != made_on) return;
  made_on = nullptr;
  colours_read = false;
  close_pm = min_pm = max_pm = icon_pm = 0;
}

char close_bits[] = {0x00, 0x00, 0x00, 0x7E, 0x7E, 0x00, 0x00, 0x00};
char min_bits[] = {0x00, 0x00, 0x00, 0x18, 0x18, 0x00, 0x00, 0x00};
char max_bits[] = {0x00, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x7E, 0x00};

// The default icon: a page with lines of text, 20 x 26.
std::vector<std::string> icon_lines() {
  std::vector<std::string> v{"20 26 3 1", "a c #000000", "b c #ffffff", "c c #51445144FBEE"};
  for (int y = 0; y < 26; y++) {
    std::string row(20, 'b');
    for (int x = 0; x < 20; x++) {
      if (x == 0 || x == 19 || y == 0 || y == 25)
        row[x] = 'a';
      else if (y >= 4 && y <= 21 && y % 3 == 1 && x >= 3 && x <= 16)
        row[x] = 'c';
    }
    v.push_back(row);
  }
  return v;
}

Pixmap make_icon_pixmap(Widget w) {
  std::vector<std::string> lines = icon_lines();
  std::vector<char*> p;
  for (std::string& s : lines) p.push_back(&s[0]);
  return CreateXpmPixmap(w, p.data());
}

bool is_open(const MDIChild_tag* c) { return c && c->slot >= 0 && c->frame; }

// Closed children kept for their kind at most, per frame.
const int kMaxParked = 2;

int parked_count(WindowData_tag* f) {
  int n = 0;
  for (int i = 0; i < f->childcount; i++) n += f->children[i].parked != 0;
  return n;
}

Bool of_child(Display* d, XEvent* ev, XPointer arg) {
  MDIChild_tag* c = (MDIChild_tag*)arg;
  for (Widget w = XtWindowToWidget(d, ev->xany.window); w; w = XtParent(w))
    if (w == c->column || w == c->iconpict || w == c->icontext) return True;
  return False;
}

// Events already read for a child's windows: those of a parked child belong
// to its last life, not to the next one. Only what is queued now is looked
// at (XCheckIfEvent reads the connection on every call: a child whose
// windows keep receiving events kept it going for ever), and a button's
// release stays for the main loop, which ends what the press began.
void drop_queued_events(MDIChild_tag* c) {
  Display* d = XtDisplay(c->column);
  std::vector<XEvent> kept;
  for (int n = XEventsQueued(d, QueuedAlready); n > 0; n--) {
    XEvent ev;
    XNextEvent(d, &ev);
    if (ev.type == ButtonRelease || !of_child(d, &ev, (XPointer)c)) kept.push_back(ev);
  }
  for (size_t i = kept.size(); i-- > 0;) XPutBackEvent(d, &kept[i]);
}

void set_colour(MDIChild_tag* c, Pixel p) {
  XtVaSetValues(c->column, XmNbackground, p, NULL);
  XtVaSetValues(c->row, XmNbackground, p, NULL);
  // The caption stays readable on the dark bar of the focused child.
  Display* d = XtDisplay(c->label);
  int s = DefaultScreen(d);
  Pixel text = p == focused_colour && focused_colour != unfocused_colour ? WhitePixel(d, s)
                                                                         : BlackPixel(d, s);
  XtVaSetValues(c->label, XmNbackground, p, XmNforeground, text, NULL);
}

void layout_title(MDIChild_tag* c) {
  Dimension rw = 0;
  XtVaGetValues(c->row, XmNwidth, &rw, NULL);
  int lw = (int)rw - c->closewidth - c->minbwidth - c->maxbwidth;
  if (lw < 0) lw = 0;
  XtVaSetValues(c->closebut, XmNx, 0, XmNy, 0, NULL);
  Dimension bh = 0;
  XtVaGetValues(c->closebut, XmNheight, &bh, NULL);
  XtVaSetValues(c->label, XmNx, c->closewidth, XmNy, 0, XmNwidth, lw > 0 ? lw : 1, XmNheight,
                bh > 0 ? bh : 1, NULL);
  XtVaSetValues(c->minbut, XmNx, (int)rw - c->maxbwidth - c->minbwidth, XmNy, 0, NULL);
  XtVaSetValues(c->maxbut, XmNx, (int)rw - c->maxbwidth, XmNy, 0, NULL);
}

void set_sensitive_others(WindowData_tag* f, MDIChild_tag* except, bool on) {
  for (int i = 0; i < f->childcount; i++) {
    MDIChild_tag* o = &f->children[i];
    if (!is_open(o) || o == except) continue;
    XtSetSensitive(o->column, on ? True : False);
  }
}

void save_geometry(MDIChild_tag* c) {
  c->savex = c->x;
  c->savey = c->y;
  c->savewidth = c->width;
  c->saveheight = c->height;
}

void restore_saved(MDIChild_tag* c) {
  c->state = 0;
  mdiChildSetSize(c, c->savex, c->savey, c->savewidth, c->saveheight);
}

// Motif's traversal asks the server several times whether the area can be
// seen: a child that has the keyboard in its drawing area already (a click
// into the focused window) is not asked for it again.
void focus_draw(MDIChild_tag* c) {
  if (c->focused && XmGetFocusWidget(c->draw) == c->draw) return;
  XmProcessTraversal(c->draw, XmTRAVERSE_CURRENT);
}

void fill_available(MDIChild_tag* c) {
  int W, H;
  mdi_available(c->frame, &W, &H);
  mdiChildSetSize(c, 0, 0, W, H);
  XtVaSetValues(c->frame->w[FW_CLIENT], XmNwidth, W, XmNheight, H, NULL);
}

// Takes an icon off the area. Its widgets were mapped by hand (they are not
// mapped when managed), so unmanaging alone would leave them on the screen.
void hide_icon(MDIChild_tag* c) {
  XtUnmapWidget(c->iconpict);
  XtUnmapWidget(c->icontext);
  XtUnmanageChild(c->iconpict);
  XtUnmanageChild(c->icontext);
}

// Brings an icon back to a normal child at its saved geometry.
void deiconise(MDIChild_tag* c) {
  if (c->state != 1) return;
  hide_icon(c);
  XtManageChild(c->column);
  XtSetMappedWhenManaged(c->column, True);
  c->iconguard = 1;
  c->state = 0;
  c->x = c->y = -30000;  // force the geometry to be applied again
  mdiChildSetSize(c, c->savex, c->savey, c->savewidth, c->saveheight);
  mdiframeRecalcBox(c->frame);
}

// --- focus --------------------------------------------------------------

struct FocusWait {
  bool over = false;
};
void focus_wait_timeout(XtPointer client, XtIntervalId*) { ((FocusWait*)client)->over = true; }

// Waits in a nested loop for the child's focus-in, at most mdi_focus_wait_ms
// (a display where the frame never gets the keyboard would otherwise hang
// the program), and no longer once another child has taken the maximised
// place.
void wait_for_focus(MDIChild_tag* c) {
  WindowData_tag* f = c->frame;
  FocusWait w;
  XtIntervalId t =
      XtAppAddTimeOut(GlobalAppContext, (unsigned long)mdi_focus_wait_ms, focus_wait_timeout, &w);
  while (is_open(c) && !c->focused && !w.over && f->maxchild == c->slot)
    XtAppProcessEvent(GlobalAppContext, XtIMAll);
  if (!w.over) XtRemoveTimeOut(t);
}

void focus_timer(XtPointer client, XtIntervalId*) {
  MDIChild_tag* c = (MDIChild_tag*)client;
  c->focustimer = 0;
  if (!is_open(c)) return;
  mdi_focus_steps++;
  WindowData_tag* f = c->frame;
  bool premax = c->premax;
  c->premax = 0;
  if (!f->maxmode) {
    if (f->maxchild >= 0 && f->maxchild != c->slot) {
      MDIChild_tag* m = &f->children[f->maxchild];
      f->maxchild = -1;
      if (is_open(m)) restore_saved(m);
      set_sensitive_others(f, nullptr, true);
    }
    if (premax) restore_saved(c);
    focus_draw(c);
    return;
  }
  if (f->maxchild != c->slot) {
    if (c->state == 1) deiconise(c);
    if (!premax) save_geometry(c);
    int W, H;
    mdi_available(f, &W, &H);
    mdiChildSetSize(c, 0, 0, W, H);
    // The child itself was made insensitive while another was maximised,
    // and an insensitive child never gets the keyboard.
    set_sensitive_others(f, nullptr, true);
    c->state = 2;
    // The place is taken before the wait so that a request arriving inside
    // it (the wait runs the event loop) sees who is maximised.
    int prev = f->maxchild;
    f->maxchild = c->slot;
    if (!c->focused) {
      focus_draw(c);
      wait_for_focus(c);
    }
    if (!is_open(c)) return;
    if (f->maxchild != c->slot) {
      // A later request won meanwhile; give the place back.
      if (c->state == 2) restore_saved(c);
      return;
    }
    set_sensitive_others(f, c, false);
    if (prev >= 0 && prev != c->slot && is_open(&f->children[prev])) restore_saved(&f->children[prev]);
    XtVaSetValues(f->w[FW_CLIENT], XmNwidth, W, XmNheight, H, NULL);
    return;
  }
  if (!c->focused) focus_draw(c);
}

// The step runs from the event loop, once the caller is done, and at once
// there: a timer of no length. A child asking again gives up its earlier
// request, so that the last child asked for is the one that ends focused.
void SetFocus(MDIChild_tag* c) {
  if (c->focustimer) XtRemoveTimeOut(c->focustimer);
  c->focustimer = XtAppAddTimeOut(GlobalAppContext, 0, focus_timer, c);
}

// A press of the first button gives the child the keyboard before the
// document window hears of it: the document may answer by opening another
// child (a followed link, a title opened by a double click), which must keep
// the focus. The Motif arm action would move it only after the handlers,
// back to the child clicked, so the child's table leaves it out.
void press_focus(Widget, XtPointer client, XEvent* ev, Boolean*) {
  MDIChild_tag* c = (MDIChild_tag*)client;
  if (!is_open(c) || ev->type != ButtonPress || ev->xbutton.button != Button1) return;
  focus_draw(c);
}

void draw_focus(Widget, XtPointer client, XEvent* ev, Boolean*) {
  MDIChild_tag* c = (MDIChild_tag*)client;
  if (!is_open(c) || ev->type != FocusIn) return;
  if (ev->xfocus.mode != NotifyNormal || ev->xfocus.detail != NotifyAncestor) return;
  WindowData_tag* f = c->frame;
  if (XtWindow(c->column)) XRaiseWindow(XtDisplay(c->column), XtWindow(c->column));
  set_colour(c, focused_colour);
  c->focused = 1;
  for (int i = 0; i < f->childcount; i++) {
    MDIChild_tag* o = &f->children[i];
    if (!is_open(o) || o == c) continue;
    if (o->focused) set_colour(o, unfocused_colour);
    o->focused = 0;
  }
}

// --- rubber band ------------------------------------------------------------

struct Drag {
  MDIChild_tag* child = nullptr;
  bool active = false;
  bool icon = false;
  int mode = 0;  // 0 move, else sizer mode
  int rootx = 0, rooty = 0;
  MdiRect start{}, band{};
  GC gc = nullptr;
  int lw = 3;
  bool grabbed = false;  // band drawn, server held
} drag;

void band_draw(WindowData_tag* f, const MdiRect& r) {
  if (!drag.gc || !drag.grabbed) return;
  XDrawRectangle(f->clientdisplay, f->clientwindow, drag.gc, r.x, r.y, r.w > 0 ? r.w : 1,
                 r.h > 0 ? r.h : 1);
}

void band_end(WindowData_tag* f);
void shell_cursor(WindowData_tag* f, Cursor c);

void band_start(MDIChild_tag* c, XButtonEvent* be, int mode, bool icon, const MdiRect& r,
                int lw) {
  WindowData_tag* f = c->frame;
  // A band whose release never came ends before the next begins.
  if (drag.active && drag.child && drag.child->frame) band_end(drag.child->frame);
  Pixel fg = 0, bg = 0;
  XtVaGetValues(f->w[FW_CLIENT], XmNforeground, &fg, XmNbackground, &bg, NULL);
  XGCValues v;
  v.function = GXxor;
  v.foreground = fg ^ bg;
  v.line_width = lw;
  v.subwindow_mode = IncludeInferiors;
  drag.gc = XCreateGC(f->clientdisplay, f->clientwindow,
                      GCFunction | GCForeground | GCLineWidth | GCSubwindowMode, &v);
  drag.child = c;
  drag.active = true;
  drag.icon = icon;
  drag.mode = mode;
  drag.rootx = be->x_root;
  drag.rooty = be->y_root;
  drag.start = drag.band = r;
  drag.lw = lw;
  drag.grabbed = false;
}

// The band shows, and the server is held for its drawing, only once the
// pointer moves: a click or a double click grabs nothing, so input that
// reaches the server as requests (XTest) is never kept out between a
// press and its release.
void band_show(WindowData_tag* f) {
  if (drag.grabbed) return;
  drag.grabbed = true;
  XGrabServer(f->clientdisplay);
  band_draw(f, drag.band);
}

void band_end(WindowData_tag* f) {
  if (drag.grabbed) {
    band_draw(f, drag.band);
    XUngrabServer(f->clientdisplay);
  }
  drag.grabbed = false;
  if (drag.gc) XFreeGC(f->clientdisplay, drag.gc);
  drag.gc = nullptr;
  drag.active = false;
  XFlush(f->clientdisplay);
}

// The pointer moving with the first button up while a band is on: its
// release went elsewhere (a child closed, another client's grab). The band
// and the server grab end there, the window staying where it was.
bool band_lost(WindowData_tag* f, XEvent* ev) {
  if (!drag.active || ev->type != MotionNotify || (ev->xmotion.state & Button1Mask)) return false;
  shell_cursor(f, f->cursor);
  band_end(f);
  return true;
}

void shell_cursor(WindowData_tag* f, Cursor c) {
  Widget sh = f->w[FW_SHELL];
  if (XtIsRealized(sh)) XDefineCursor(XtDisplay(sh), XtWindow(sh), c);
}

Cursor fleur_cursor(WindowData_tag* f) {
  return tk_font_cursor(XtDisplay(f->w[FW_SHELL]), XC_fleur);
}

// --- moving by the title -----------------------------------------------------

void title_event(Widget, XtPointer client, XEvent* ev, Boolean*) {
  MDIChild_tag* c = (MDIChild_tag*)client;
  if (!is_open(c)) return;
  WindowData_tag* f = c->frame;
  if (band_lost(f, ev)) return;
  if (ev->type == ButtonPress && ev->xbutton.button == Button1) {
    focus_draw(c);
    if (f->menuposted || f->maxchild >= 0) return;
    shell_cursor(f, fleur_cursor(f));
    band_start(c, &ev->xbutton, 0, false, MdiRect{c->x, c->y, c->width, c->height}, 3);
  } else if (ev->type == MotionNotify && drag.active && drag.child == c && !drag.icon) {
    band_show(f);
    band_draw(f, drag.band);
    mdi_move_band(drag.start.x + ev->xmotion.x_root - drag.rootx,
                  drag.start.y + ev->xmotion.y_root - drag.rooty, &drag.band);
    band_draw(f, drag.band);
  } else if (ev->type == ButtonRelease && drag.active && drag.child == c && !drag.icon) {
    shell_cursor(f, f->cursor);
    band_draw(f, drag.band);
    mdi_move_band(drag.start.x + ev->xbutton.x_root - drag.rootx,
                  drag.start.y + ev->xbutton.y_root - drag.rooty, &drag.band);
    band_draw(f, drag.band);
    band_end(f);
    XtVaSetValues(c->column, XmNx, drag.band.x, XmNy, drag.band.y, NULL);
    c->x = (short)drag.band.x;
    c->y = (short)drag.band.y;
    mdiframeRecalcBox(f);
  }
}

// --- resizing by the border --------------------------------------------------

const unsigned kSizerShape[9] = {0,           XC_ul_angle,         XC_ur_angle,
                                 XC_ll_angle, XC_lr_angle,         XC_sb_h_double_arrow,
                                 XC_sb_h_double_arrow, XC_sb_v_double_arrow, XC_sb_v_double_arrow};

void set_sizer(MDIChild_tag* c, int x, int y) {
  WindowData_tag* f = c->frame;
  Dimension W = 0, H = 0;
  XtVaGetValues(c->column, XmNwidth, &W, XmNheight, &H, NULL);
  int mode = mdi_sizer_mode(x, y, W, H);
  if (mode == c->sizermode && c->sizercursor) return;
  Display* d = XtDisplay(c->column);
  Cursor cur = tk_font_cursor(d, kSizerShape[mode]);
  shell_cursor(f, cur);
  c->sizercursor = cur;
  c->sizermode = (unsigned char)mode;
}

void clear_sizer(MDIChild_tag* c) {
  shell_cursor(c->frame, c->frame->cursor);
  c->sizercursor = 0;
  c->sizermode = 0;
}

bool crossing_counts(XCrossingEvent* ce) {
  return ce->mode == NotifyNormal && (ce->detail == NotifyAncestor || ce->detail == NotifyInferior ||
                                      ce->detail == NotifyNonlinear);
}

void border_event(Widget w, XtPointer client, XEvent* ev, Boolean*) {
  MDIChild_tag* c = (MDIChild_tag*)client;
  if (!is_open(c)) return;
  WindowData_tag* f = c->frame;
  if (f->maxchild >= 0 || band_lost(f, ev)) return;
  switch (ev->type) {
    case EnterNotify:
      if (!drag.active && crossing_counts(&ev->xcrossing)) set_sizer(c, ev->xcrossing.x, ev->xcrossing.y);
      break;
    case LeaveNotify:
      if (!drag.active && crossing_counts(&ev->xcrossing)) clear_sizer(c);
      break;
    case MotionNotify:
      if (drag.active && drag.child == c && drag.mode) {
        band_show(f);
        band_draw(f, drag.band);
        mdi_resize_band(drag.mode, ev->xmotion.x_root - drag.rootx, ev->xmotion.y_root - drag.rooty,
                        drag.start, &drag.band, c->minwidth, c->minheight);
        band_draw(f, drag.band);
      } else if (!drag.active && !(ev->xmotion.state & Button1Mask)) {
        set_sizer(c, ev->xmotion.x, ev->xmotion.y);
      }
      break;
    case ButtonPress:
      if (ev->xbutton.button != Button1 || f->menuposted || !c->sizermode) break;
      band_start(c, &ev->xbutton, c->sizermode, false, MdiRect{c->x, c->y, c->width, c->height}, 3);
      break;
    case ButtonRelease: {
      if (!(drag.active && drag.child == c && drag.mode)) break;
      int dx = ev->xbutton.x_root - drag.rootx, dy = ev->xbutton.y_root - drag.rooty;
      band_draw(f, drag.band);
      mdi_resize_band(drag.mode, dx, dy, drag.start, &drag.band, c->minwidth, c->minheight);
      band_draw(f, drag.band);
      band_end(f);
      Dimension W = 0, H = 0;
      XtVaGetValues(w, XmNwidth, &W, XmNheight, &H, NULL);
      if (ev->xbutton.x >= 0 && ev->xbutton.y >= 0 && ev->xbutton.x < W && ev->xbutton.y < H)
        set_sizer(c, ev->xbutton.x, ev->xbutton.y);
      else
        clear_sizer(c);
      if (dx != 0 || dy != 0)
        mdiChildSetSize(c, drag.band.x, drag.band.y, drag.band.w, drag.band.h);
      SetFocus(c);
      break;
    }
  }
}

// --- icons -------------------------------------------------------------------

MdiRect icon_box(MDIChild_tag* c) {
  Dimension pw = 0, ph = 0, tw = 0, th = 0;
  XtVaGetValues(c->iconpict, XmNwidth, &pw, XmNheight, &ph, NULL);
  XtVaGetValues(c->icontext, XmNwidth, &tw, XmNheight, &th, NULL);
  return MdiRect{c->x, c->y, std::max(pw, tw), ph + th};
}

void place_icon_widgets(MDIChild_tag* c) {
  Dimension pw = 0, ph = 0, tw = 0;
  XtVaGetValues(c->iconpict, XmNwidth, &pw, XmNheight, &ph, NULL);
  XtVaGetValues(c->icontext, XmNwidth, &tw, NULL);
  XtVaSetValues(c->iconpict, XmNx, c->x + (c->width - pw) / 2, XmNy, c->y, NULL);
  XtVaSetValues(c->icontext, XmNx, c->x + (c->width - tw) / 2, XmNy, c->y + ph, NULL);
}

void icon_event(Widget, XtPointer client, XEvent* ev, Boolean*) {
  MDIChild_tag* c = (MDIChild_tag*)client;
  if (!is_open(c) || c->iconguard) return;
  WindowData_tag* f = c->frame;
  if (band_lost(f, ev)) return;
  if (ev->type == ButtonPress && ev->xbutton.button == Button1) {
    Time t = ev->xbutton.time;
    if (c->lasticonpress && t - c->lasticonpress < 500) {
      c->lasticonpress = 0;
      deiconise(c);
      SetFocus(c);
      return;
    }
    c->lasticonpress = t;
    if (f->menuposted) return;
    shell_cursor(f, fleur_cursor(f));
    band_start(c, &ev->xbutton, 0, true, MdiRect{c->x, c->y, c->width, c->height}, 2);
  } else if (ev->type == MotionNotify && drag.active && drag.child == c && drag.icon) {
    band_show(f);
    band_draw(f, drag.band);
    drag.band.x = drag.start.x + ev->xmotion.x_root - drag.rootx;
    drag.band.y = drag.start.y + ev->xmotion.y_root - drag.rooty;
    band_draw(f, drag.band);
  } else if (ev->type == ButtonRelease && drag.active && drag.child == c && drag.icon) {
    shell_cursor(f, f->cursor);
    band_end(f);
    c->x = (short)(drag.start.x + ev->xbutton.x_root - drag.rootx);
    c->y = (short)(drag.start.y + ev->xbutton.y_root - drag.rooty);
    place_icon_widgets(c);
    mdiframeRecalcBox(f);
  }
}

void iconise(MDIChild_tag* c) {
  WindowData_tag* f = c->frame;
  if (c->state == 1) return;
  if (c->focused) MDIChildPreviousFocus(f);
  if (f->maxchild == c->slot) {
    f->maxchild = -1;
    set_sensitive_others(f, nullptr, true);
  } else {
    save_geometry(c);
  }
  c->focused = 0;
  XtSetMappedWhenManaged(c->column, False);
  XtUnmanageChild(c->column);
  char title[512];
  MDIChildGetCaption(c, title, sizeof title);
  XmString xs = tk_xmstring(title);
  XtVaSetValues(c->icontext, XmNlabelString, xs, NULL);
  XmStringFree(xs);
  XtManageChild(c->iconpict);
  XtManageChild(c->icontext);
  MdiRect box = icon_box(c);
  std::vector<MdiRect> others;
  for (int i = 0; i < f->childcount; i++) {
    MDIChild_tag* o = &f->children[i];
    if (is_open(o) && o != c && o->state == 1) others.push_back(MdiRect{o->x, o->y, o->width, o->height});
  }
  int W, H, x, y;
  mdi_available(f, &W, &H);
  mdi_icon_place(W, H, box.w, box.h, others.data(), (int)others.size(), &x, &y);
  c->x = (short)x;
  c->y = (short)y;
  c->width = (unsigned short)box.w;
  c->height = (unsigned short)box.h;
  place_icon_widgets(c);
  XtMapWidget(c->iconpict);
  XtMapWidget(c->icontext);
  if (XtWindow(c->iconpict)) XLowerWindow(XtDisplay(c->iconpict), XtWindow(c->iconpict));
  if (XtWindow(c->icontext)) XLowerWindow(XtDisplay(c->icontext), XtWindow(c->icontext));
  c->state = 1;
  c->iconguard = 0;
  mdiframeRecalcBox(f);
}

// --- title buttons -----------------------------------------------------------

void close_cb(Widget, XtPointer client, XtPointer) {
  MDIChild_tag* c = (MDIChild_tag*)client;
  if (is_open(c)) CloseMDIChild(c);
}

void min_cb(Widget, XtPointer client, XtPointer) {
  MDIChild_tag* c = (MDIChild_tag*)client;
  if (is_open(c)) iconise(c);
}

void max_cb(Widget, XtPointer client, XtPointer) {
  MDIChild_tag* c = (MDIChild_tag*)client;
  if (!is_open(c)) return;
  WindowData_tag* f = c->frame;
  if (f->maxchild == c->slot) {
    f->maxchild = -1;
    f->maxmode = 0;
    restore_saved(c);
    set_sensitive_others(f, nullptr, true);
  } else {
    if (f->maxchild >= 0 && is_open(&f->children[f->maxchild])) {
      MDIChild_tag* m = &f->children[f->maxchild];
      restore_saved(m);
    }
    f->maxmode = 1;
    save_geometry(c);
    fill_available(c);
    set_sensitive_others(f, c, false);
    XtSetSensitive(c->column, True);
    c->state = 2;
    f->maxchild = c->slot;
  }
  focus_draw(c);
}

// --- parking -----------------------------------------------------------------

// Unmanages a child's column without the client area first shrinking round
// what is left and then growing back to its view: the area keeps its size
// meanwhile and is then set once to what it must hold (its view at least).
void unmanage_column(MDIChild_tag* c) {
  WindowData_tag* f = c->frame;
  Widget client = f ? f->w[FW_CLIENT] : nullptr;
  if (!client || client->core.being_destroyed || !XtIsManaged(c->column)) {
    XtUnmanageChild(c->column);
    return;
  }
  XtVaSetValues(client, XmNresizePolicy, XmRESIZE_NONE, NULL);
  XtUnmanageChild(c->column);
  XtVaSetValues(client, XmNresizePolicy, XmRESIZE_ANY, NULL);
  mdiframeRecalcBox(f);
  int W, H;
  mdi_available(f, &W, &H);
  Dimension w0 = 0, h0 = 0;
  XtVaGetValues(client, XmNwidth, &w0, XmNheight, &h0, NULL);
  Dimension nw = (Dimension)std::max<int>(W, f->extentwidth);
  Dimension nh = (Dimension)std::max<int>(H, f->extentheight);
  if (nw != w0 || nh != h0) XtVaSetValues(client, XmNwidth, nw, XmNheight, nh, NULL);
}


// The moment a closed child's widgets would have gone: its owner lets go of
// them and the child is hidden whole, ready for the next of its kind.
void park_now(Widget, XtPointer client, XtPointer) {
  MDIChild_tag* c = (MDIChild_tag*)client;
  // A frame closed meanwhile took its records along; its widgets go with it
  // and their owners hear of it from their destruction.
  bool alive = false;
  for (WindowData_tag* f = FirstWin; f && !alive; f = f->next)
    alive = c >= f->children && c < f->children + TK_MAX_CHILDREN;
  if (!alive || c->parked != 1) return;
  void (*closed)(void*) = c->closed;
  void* data = c->windata;
  c->closed = nullptr;
  c->windata = nullptr;
  c->caret = nullptr;
  if (closed) closed(data);
  if (c->column->core.being_destroyed) {
    // The frame goes too: nothing is left to keep.
    c->parked = 0;
    c->frame = nullptr;
    return;
  }
  if (c->state == 1) {
    hide_icon(c);
    c->x = c->y = -30000;  // the icon's place: the next child sets its own
  }
  c->state = 0;
  XtSetMappedWhenManaged(c->column, False);
  unmanage_column(c);
  XtSetSensitive(c->column, True);
  set_colour(c, unfocused_colour);
  // What the server still reports of its last life (the unmapping, the
  // focus leaving) is read now and dropped.
  XSync(XtDisplay(c->column), False);
  drop_queued_events(c);
  c->parked = 2;
  c->serial = serial_counter++;
}

// The last parked child of a kind, made with the same style; null when none.
MDIChild_tag* parked_child(WindowData_tag* f, int kind, long style, int toolrow) {
  MDIChild_tag* last = nullptr;
  for (int i = 0; i < f->childcount; i++) {
    MDIChild_tag* c = &f->children[i];
    if (c->parked == 2 && c->parkkind == kind && c->style == style &&
        c->hastoolrow == (toolrow != 0) && (!last || c->serial > last->serial))
      last = c;
  }
  return last;
}

void destroy_widgets(MDIChild_tag* c) {
  unmanage_column(c);
  XtDestroyWidget(c->column);
  XtDestroyWidget(c->iconpict);
  XtDestroyWidget(c->icontext);
  c->frame = nullptr;
  c->parked = 0;
}

// --- frame upkeep ------------------------------------------------------------

// Motif's scrolled window gives its view a slightly different height (or
// width) with both scroll bars than with one: a client area fitted to the
// view can so bring the second bar, whose smaller view the area is fitted to
// next, which lets the bar go again, for ever. Each resize fitting makes is
// remembered with the sizes it was made at, until the children or the frame
// change; a growth coming round again is not made, so the round ends with
// the area at its smaller size and without the bar it does not need.
struct FitStep {
  WindowData_tag* f;
  Dimension cw, ch, w0, h0, nw, nh;
};
std::vector<FitStep> fit_steps;
const size_t kFitStepsKept = 8;

void forget_fit_steps(WindowData_tag* f) {
  fit_steps.erase(std::remove_if(fit_steps.begin(), fit_steps.end(),
                                 [f](const FitStep& s) { return s.f == f; }),
                  fit_steps.end());
}

// Sets the client area to nw x nh, unless that grows it by a step already
// taken from the same sizes (see FitStep).
void fit_client(WindowData_tag* f, Dimension nw, Dimension nh) {
  Dimension cw = 0, ch = 0, w0 = 0, h0 = 0;
  XtVaGetValues(f->w[FW_CLIP], XmNwidth, &cw, XmNheight, &ch, NULL);
  XtVaGetValues(f->w[FW_CLIENT], XmNwidth, &w0, XmNheight, &h0, NULL);
  if (nw == w0 && nh == h0) return;
  bool again = false;
  for (const FitStep& s : fit_steps)
    again = again || (s.f == f && s.cw == cw && s.ch == ch && s.w0 == w0 && s.h0 == h0 &&
                      s.nw == nw && s.nh == nh);
  if (again && (nw > w0 || nh > h0)) return;
  if (!again) {
    if (fit_steps.size() >= kFitStepsKept) fit_steps.erase(fit_steps.begin());
    fit_steps.push_back(FitStep{f, cw, ch, w0, h0, nw, nh});
  }
  XtVaSetValues(f->w[FW_CLIENT], XmNwidth, nw, XmNheight, nh, NULL);
}

void client_resize_cb(Widget w, XtPointer client, XtPointer) {
  WindowData_tag* f = (WindowData_tag*)client;
  if (!f->w[FW_CLIP]) return;
  Dimension cw = 0, ch = 0, w0 = 0, h0 = 0;
  XtVaGetValues(f->w[FW_CLIP], XmNwidth, &cw, XmNheight, &ch, NULL);
  XtVaGetValues(w, XmNwidth, &w0, XmNheight, &h0, NULL);
  if (w0 < cw || h0 < ch) fit_client(f, std::max(w0, cw), std::max(h0, ch));
}

void obscured_cb(Widget sw, XtPointer, XtPointer call) {
  XmTraverseObscuredCallbackStruct* cs = (XmTraverseObscuredCallbackStruct*)call;
  if (cs && cs->traversal_destination) XmScrollVisible(sw, cs->traversal_destination, 25, 25);
}

void scrolled_structure(Widget w, XtPointer client, XEvent* ev, Boolean*) {
  if (ev->type != ConfigureNotify) return;
  WindowData_tag* f = (WindowData_tag*)client;
  if (w == f->w[FW_SCROLLED]) forget_fit_steps(f);
  if (f->maxchild >= 0 && is_open(&f->children[f->maxchild])) {
    MDIChild_tag* c = &f->children[f->maxchild];
    fill_available(c);
    focus_draw(c);
    return;
  }
  if (!f->w[FW_CLIP]) return;
  Dimension cw = 0, ch = 0, w0 = 0, h0 = 0;
  XtVaGetValues(f->w[FW_CLIP], XmNwidth, &cw, XmNheight, &ch, NULL);
  XtVaGetValues(f->w[FW_CLIENT], XmNwidth, &w0, XmNheight, &h0, NULL);
  Dimension nw = (w0 < cw || f->extentwidth < cw) ? cw : (Dimension)f->extentwidth;
  Dimension nh = (h0 < ch || f->extentheight < ch) ? ch : (Dimension)f->extentheight;
  fit_client(f, nw, nh);
}

void blink_timer(XtPointer client, XtIntervalId*) {
  WindowData_tag* f = (WindowData_tag*)client;
  f->blink.id = 0;
  if (!f->blinking) return;
  MDIChild_tag* c = GetActiveMDIChild(f);
  if (c && c->caret) c->caret(c->windata);
  if (f->blinking)
    f->blink.id = XtAppAddTimeOut(f->blink.app, (unsigned long)f->blink.interval, blink_timer, f);
}

// Slots sorted by creation order.
std::vector<MDIChild_tag*> by_serial(WindowData_tag* f) {
  std::vector<MDIChild_tag*> v;
  for (int i = 0; i < f->childcount; i++)
    if (is_open(&f->children[i])) v.push_back(&f->children[i]);
  std::sort(v.begin(), v.end(), [](MDIChild_tag* a, MDIChild_tag* b) { return a->serial < b->serial; });
  return v;
}

void step_focus(WindowData_tag* f, int dir) {
  MDIChild_tag* a = GetActiveMDIChild(f);
  if (!a) return;
  std::vector<MDIChild_tag*> v = by_serial(f);
  int n = (int)v.size();
  int at = (int)(std::find(v.begin(), v.end(), a) - v.begin());
  for (int k = 1; k <= n; k++) {
    MDIChild_tag* c = v[((at + dir * k) % n + n) % n];
    if (c == a && k < n) continue;
    if (!f->maxmode && c->state == 1) continue;
    if (c->state == 1) deiconise(c);
    SetFocus(c);
    return;
  }
}

// Icons placed along the bottom for tile and cascade; returns T.
int arrange_icons(WindowData_tag* f, int W, int H) {
  std::vector<MDIChild_tag*> icons;
  std::vector<MdiRect> boxes;
  for (int i = 0; i < f->childcount; i++) {
    MDIChild_tag* c = &f->children[i];
    if (is_open(c) && c->state == 1) {
      icons.push_back(c);
      boxes.push_back(MdiRect{0, 0, c->width, c->height});
    }
  }
  int T = mdi_place_icons(W, H, boxes.data(), (int)boxes.size());
  for (size_t i = 0; i < icons.size(); i++) {
    icons[i]->x = (short)boxes[i].x;
    icons[i]->y = (short)boxes[i].y;
    place_icon_widgets(icons[i]);
  }
  return T;
}

void end_maximised(WindowData_tag* f) {
  f->maxmode = 0;
  if (f->maxchild >= 0) {
    MDIChild_tag* m = &f->children[f->maxchild];
    f->maxchild = -1;
    if (is_open(m)) restore_saved(m);
    set_sensitive_others(f, nullptr, true);
  }
}

}  // namespace

// ---------------------------------------------------------------------------

void mdi_available(WindowData_tag* f, int* w, int* h) {
  Dimension cw = 0, ch = 0;
  if (f && f->w[FW_CLIP]) XtVaGetValues(f->w[FW_CLIP], XmNwidth, &cw, XmNheight, &ch, NULL);
  *w = cw;
  *h = ch;
}

MDIChild_tag* MDIChildOfSlot(WindowData_tag* f, int slot) {
  if (!f || slot < 0 || slot >= f->childcount) return nullptr;
  MDIChild_tag* c = &f->children[slot];
  return is_open(c) ? c : nullptr;
}

int mdiChildSetSize(MDIChild_tag* c, int x, int y, int w, int h) {
  if (x == c->x && y == c->y && w == c->width && h == c->height) return 0;
  if (w < c->minwidth || h < c->minheight) return 1;
  // Shrink the title row while resizing so it never holds the column wide.
  XmString empty = XmStringCreateLocalized((char*)"");
  XmString old = nullptr;
  XtVaGetValues(c->label, XmNlabelString, &old, NULL);
  XtVaSetValues(c->label, XmNlabelString, empty, XmNwidth, 1, XmNx, 0, NULL);
  XtVaSetValues(c->minbut, XmNx, 0, NULL);
  XtVaSetValues(c->maxbut, XmNx, 0, NULL);
  XmStringFree(empty);
  // The form hands its size down to the scrolled window and drawing area,
  // which so get w - decoration width by h - decoration height.
  // Place and size go in one request: a child moved first at its old size
  // (a maximised one restored) would stretch the client area past the
  // frame's view for a moment, and the frame's scroll bars coming and going
  // would expose the edges of the child above it.
  XtVaSetValues(c->column, XmNx, x, XmNy, y, XmNwidth, w - 2, XmNheight, h - 2, NULL);
  c->x = (short)x;
  c->y = (short)y;
  c->width = (unsigned short)w;
  c->height = (unsigned short)h;
  if (old) {
    XtVaSetValues(c->label, XmNlabelString, old, NULL);
    XmStringFree(old);
  }
  layout_title(c);
  mdiframeRecalcBox(c->frame);
  return 0;
}

void mdiframeRecalcBox(WindowData_tag* f) {
  forget_fit_steps(f);
  int mw = 0, mh = 0;
  for (int i = 0; i < f->childcount; i++) {
    MDIChild_tag* c = &f->children[i];
    if (!is_open(c)) continue;
    int x, y, w, h;
    if (c->state == 1) {
      x = c->x, y = c->y, w = c->width, h = c->height;
    } else {
      Position px = 0, py = 0;
      Dimension pw = 0, ph = 0;
      XtVaGetValues(c->column, XmNx, &px, XmNy, &py, XmNwidth, &pw, XmNheight, &ph, NULL);
      x = px, y = py, w = pw, h = ph;
    }
    mw = std::max(mw, x + w + 2);
    mh = std::max(mh, y + h + 2);
  }
  f->extentwidth = (short)mw;
  f->extentheight = (short)mh;
}

namespace {

// The widgets of a new child, unmapped, at their natural size.
void build_child(WindowData_tag* f, MDIChild_tag* c, long style, int toolrow) {
  Widget client = f->w[FW_CLIENT];
  Screen* scr = XtScreen(client);
  Pixel white = WhitePixelOfScreen(scr);
  // The column is a form so that an explicit size reaches the drawing area
  // whole: title row and tool row on top, the scrolled window filling the rest.
  c->column = XtVaCreateWidget("mdichild", xmFormWidgetClass, client, XmNborderWidth, 1,
                               XmNmarginWidth, 3, XmNmarginHeight, 3, XmNmappedWhenManaged,
                               False, XmNx, 0, XmNy, 0, XmNresizePolicy, XmRESIZE_ANY, NULL);
  c->row = XtVaCreateManagedWidget("mdirow", xmRowColumnWidgetClass, c->column, XmNorientation,
                                   XmHORIZONTAL, XmNpacking, XmPACK_NONE, XmNspacing, 0,
                                   XmNisAligned, False, XmNborderWidth, 1, XmNmarginWidth, 0,
                                   XmNmarginHeight, 0, XmNtraversalOn, False, XmNresizeWidth,
                                   False, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment,
                                   XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, NULL);
  Widget above = c->row;
  if (toolrow) {
    c->toolrow = XtVaCreateManagedWidget(
        "mditoolbar", xmRowColumnWidgetClass, c->column, XmNorientation, XmHORIZONTAL,
        XmNpacking, XmPACK_NONE, XmNspacing, 0, XmNisAligned, False, XmNborderWidth, 0,
        XmNheight, 10, XmNmarginWidth, 0, XmNmarginHeight, 0, XmNtraversalOn, False,
        XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, c->row, XmNleftAttachment,
        XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, NULL);
    above = c->toolrow;
  }
  Widget sw = XtVaCreateManagedWidget(
      "mdiswindow", xmScrolledWindowWidgetClass, c->column, XmNscrollingPolicy,
      XmAPPLICATION_DEFINED, XmNscrollBarDisplayPolicy, XmSTATIC, XmNscrollBarPlacement,
      XmBOTTOM_RIGHT, XmNscrolledWindowMarginWidth, 0, XmNscrolledWindowMarginHeight, 0,
      XmNspacing, 2, XmNvisualPolicy, XmVARIABLE, XmNbackground, white, XmNborderWidth, 1,
      XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, above, XmNleftAttachment, XmATTACH_FORM,
      XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, NULL);
  if (style & MDI_HSCROLL)
    c->hbar = XtVaCreateManagedWidget("mdihbar", xmScrollBarWidgetClass, sw, XmNorientation,
                                      XmHORIZONTAL, XmNheight, 14, NULL);
  if (style & MDI_VSCROLL)
    c->vbar = XtVaCreateManagedWidget("mdivbar", xmScrollBarWidgetClass, sw, XmNorientation,
                                      XmVERTICAL, XmNwidth, 14, NULL);
  c->draw = XtVaCreateManagedWidget("mdidraw", xmDrawingAreaWidgetClass, sw, XmNwidth, 40,
                                    XmNheight, 40, XmNmarginWidth, 0, XmNmarginHeight, 0,
                                    XmNresizePolicy, XmRESIZE_NONE, XmNborderWidth, 1,
                                    XmNbackground, white, XmNtraversalOn, True, NULL);
  // Parsed once: every child takes the same tables.
  static XtTranslations client_keys = XtParseTranslationTable(mdi_client_translations);
  XtOverrideTranslations(c->draw, client_keys);
  static XtTranslations no_arm = XtParseTranslationTable("<Btn1Down>:DrawingAreaInput()");
  XtOverrideTranslations(c->draw, no_arm);
  XmScrolledWindowSetAreas(sw, c->hbar, c->vbar, c->draw);
  if (!colours_read) {
    XtVaGetValues(c->column, XmNbackground, &focused_colour, NULL);
    XtVaGetValues(c->row, XmNbackground, &unfocused_colour, NULL);
    colours_read = true;
  }
  if (!close_pm) {
    close_pm = CreatePixmapFromBitmapData(c->row, close_bits, 8, 8);
    min_pm = CreatePixmapFromBitmapData(c->row, min_bits, 8, 8);
    max_pm = CreatePixmapFromBitmapData(c->row, max_bits, 8, 8);
    icon_pm = make_icon_pixmap(client);
    made_on = XtDisplay(client);
    tk_on_display_close(made_on, made_on_closing);
  }
  c->closebut = XtVaCreateManagedWidget("closebutton", xmPushButtonWidgetClass, c->row,
                                        XmNlabelType, XmPIXMAP, XmNlabelPixmap, close_pm, XmNx, 0,
                                        XmNy, 0, XmNtraversalOn, False, NULL);
  Pixel butbg = 0;
  XtVaGetValues(c->closebut, XmNbackground, &butbg, NULL);
  XmString xs = XmStringCreateLocalized((char*)"");
  c->label = XtVaCreateManagedWidget("mdichildlabel", xmLabelWidgetClass, c->row, XmNalignment,
                                     XmALIGNMENT_CENTER, XmNborderWidth, 0, XmNrecomputeSize,
                                     False, XmNlabelString, xs, NULL);
  XmStringFree(xs);
  c->minbut = XtVaCreateManagedWidget("minbutton", xmPushButtonWidgetClass, c->row, XmNlabelType,
                                      XmPIXMAP, XmNlabelPixmap, min_pm, XmNbackground, butbg,
                                      XmNtraversalOn, False, NULL);
  c->maxbut = XtVaCreateManagedWidget("maxbutton", xmPushButtonWidgetClass, c->row, XmNlabelType,
                                      XmPIXMAP, XmNlabelPixmap, max_pm, XmNbackground, butbg,
                                      XmNtraversalOn, False, NULL);
  XtAddCallback(c->closebut, XmNactivateCallback, close_cb, c);
  XtAddCallback(c->minbut, XmNactivateCallback, min_cb, c);
  XtAddCallback(c->maxbut, XmNactivateCallback, max_cb, c);
  set_colour(c, unfocused_colour);
  XtManageChild(c->column);
  // The drawing area lies beside the scroll bars, never under them: above
  // them, Motif's focus step does not ask the server about each of them.
  XRaiseWindow(XtDisplay(c->draw), XtWindow(c->draw));
  Dimension nw = 0, nh = 0, bw = 0;
  XtVaGetValues(c->column, XmNwidth, &nw, XmNheight, &nh, NULL);
  c->minwidth = (unsigned short)(nw + 2);
  c->minheight = (unsigned short)(nh + 2);
  c->decowidth = c->minwidth - 40;
  c->decoheight = c->minheight - 40;
  XtVaSetValues(c->column, XmNresizePolicy, XmRESIZE_NONE, NULL);
  XtVaGetValues(c->closebut, XmNwidth, &bw, NULL);
  c->closewidth = bw;
  XtVaGetValues(c->minbut, XmNwidth, &bw, NULL);
  c->minbwidth = bw;
  XtVaGetValues(c->maxbut, XmNwidth, &bw, NULL);
  c->maxbwidth = bw;
  c->icontext = XtVaCreateWidget("mdiicontext", xmLabelWidgetClass, client, XmNborderWidth, 0,
                                 XmNmappedWhenManaged, False, NULL);
  c->iconpict = XtVaCreateWidget("mdiiconpict", xmLabelWidgetClass, client, XmNlabelType,
                                 XmPIXMAP, XmNlabelPixmap, icon_pm, XmNmappedWhenManaged, False,
                                 NULL);
  XtAddEventHandler(c->column,
                    ButtonPressMask | ButtonReleaseMask | EnterWindowMask | LeaveWindowMask |
                        PointerMotionMask | Button1MotionMask,
                    False, border_event, c);
  XtAddEventHandler(c->draw, FocusChangeMask, False, draw_focus, c);
  XtInsertEventHandler(c->draw, ButtonPressMask, False, press_focus, c, XtListHead);
  XtAddEventHandler(c->label, ButtonPressMask | ButtonReleaseMask | Button1MotionMask, False,
                    title_event, c);
  XtAddEventHandler(c->iconpict, ButtonPressMask | ButtonReleaseMask | Button1MotionMask, False,
                    icon_event, c);
  XtAddEventHandler(c->icontext, ButtonPressMask | ButtonReleaseMask | Button1MotionMask, False,
                    icon_event, c);
}

// A free slot (a parked child's slot given up when none is left); -1.
int free_slot(WindowData_tag* f) {
  for (int i = 0; i < f->childcount; i++)
    if (f->children[i].slot < 0 && !f->children[i].parked) return i;
  if (f->childcount < TK_MAX_CHILDREN) return f->childcount++;
  for (int i = 0; i < f->childcount; i++)
    if (f->children[i].parked == 2) {
      destroy_widgets(&f->children[i]);
      return i;
    }
  return -1;
}

int make_child(WindowData_tag* f, const char* title, long style, int x, int y, int w, int h,
               int toolrow, int kind) {
  MDIChild_tag* c = kind ? parked_child(f, kind, style, toolrow) : nullptr;
  int slot;
  if (c) {
    slot = (int)(c - f->children);
    c->parked = 0;
    c->focused = 0;
    c->premax = 0;
    c->lasticonpress = 0;
    XtManageChild(c->column);
  } else {
    slot = free_slot(f);
    if (slot < 0) {
      warn("Too many MDI children");
      return -1;
    }
    c = &f->children[slot];
    memset(c, 0, sizeof *c);
    c->slot = -1;
    c->frame = f;
    c->parkkind = kind;
    c->style = style;
    c->hastoolrow = toolrow != 0;
    build_child(f, c, style, toolrow);
    c->x = c->y = -30000;
  }
  c->slot = slot;
  c->serial = serial_counter++;
  c->state = 0;
  c->iconguard = 1;
  MDIChildSetCaption(c, title);
  if (w < c->minwidth) w = c->minwidth;
  if (h < c->minheight) h = c->minheight;
  // A child that the focus step maximises is made at that size at once, so
  // that it is not shown (and painted) at its placement first; the
  // placement is what restoring brings back. A parked child at that size
  // already is not laid out again.
  int W, H;
  mdi_available(f, &W, &H);
  if ((f->maxmode || !first_child_made) && W >= c->minwidth && H >= c->minheight) {
    mdiChildSetSize(c, 0, 0, W, H);
    c->savex = (short)x;
    c->savey = (short)y;
    c->savewidth = (unsigned short)w;
    c->saveheight = (unsigned short)h;
    c->premax = 1;
  } else {
    mdiChildSetSize(c, x, y, w, h);
    save_geometry(c);
  }
  // Shown by being mapped when managed: Motif's focus step asks the server
  // whether a child that is not is viewable, a round trip at every focus.
  XtSetMappedWhenManaged(c->column, True);
  if (!first_child_made) {
    first_child_made = true;
    f->maxmode = 1;
    f->maxchild = -1;
  }
  SetFocus(c);
  return slot;
}

}  // namespace

int CreateMDIChild(WindowData_tag* f, const char* title, long style, int toolrow) {
  return CreateMDIChildOfKind(f, title, style, toolrow, 0);
}

int CreateMDIChildOfKind(WindowData_tag* f, const char* title, long style, int toolrow,
                         int kind) {
  int W, H;
  mdi_available(f, &W, &H);
  MdiRect r;
  mdi_place_next(&f->nextchildpos, W, H, &r);
  return make_child(f, title, style, r.x, r.y, r.w, r.h, toolrow, kind);
}

int CreateMDIChildByPos(WindowData_tag* f, const char* title, long style, int x, int y, int w,
                        int h, int toolrow) {
  return make_child(f, title, style, x, y, w, h, toolrow, 0);
}

void CloseMDIChild(MDIChild_tag* c) {
  if (!is_open(c)) return;
  WindowData_tag* f = c->frame;
  if (c->focused) MDIChildPreviousFocus(f);
  if (f->maxchild == c->slot) {
    f->maxchild = -1;
    set_sensitive_others(f, c, true);
  }
  if (drag.active && drag.child == c) band_end(f);
  if (c->sizercursor) clear_sizer(c);
  // A step still pending for this child would be taken by the next child
  // made in its place.
  if (c->focustimer) XtRemoveTimeOut(c->focustimer);
  c->focustimer = 0;
  c->slot = -1;
  c->focused = 0;
  if (c->parkkind && parked_count(f) < kMaxParked) {
    // Destroyed widgets go once the event being handled is over (at once
    // outside one), and the owner hears of it then: an object destroyed in
    // their place keeps that moment for the parking.
    c->parked = 1;
    Widget closer = XtCreateWidget("mdicloser", objectClass, c->label, nullptr, 0);
    XtAddCallback(closer, XtNdestroyCallback, park_now, c);
    XtDestroyWidget(closer);
  } else {
    destroy_widgets(c);
  }
  mdiframeRecalcBox(f);
}

void MDIFrameDropKeptChildren(WindowData_tag* f) {
  if (!f) return;
  // A child still waiting for the end of the event being handled (parked 1)
  // is parked then; only those parked already go.
  for (int i = 0; i < f->childcount; i++)
    if (f->children[i].parked == 2) destroy_widgets(&f->children[i]);
}

void SetActiveMDIChild(MDIChild_tag* c) {
  if (!is_open(c)) return;
  if (c->state == 1) deiconise(c);
  SetFocus(c);
}

MDIChild_tag* GetActiveMDIChild(WindowData_tag* f) {
  if (!f) return nullptr;
  MDIChild_tag* only = nullptr;
  int open = 0;
  for (int i = 0; i < f->childcount; i++) {
    MDIChild_tag* c = &f->children[i];
    if (!is_open(c)) continue;
    if (c->focused) return c;
    open++;
    only = c;
  }
  return open == 1 ? only : nullptr;
}

int MDIChildNum(WindowData_tag* f) {
  int n = 0;
  for (int i = 0; f && i < f->childcount; i++) n += is_open(&f->children[i]);
  return n;
}

void TileMDIChildren(WindowData_tag* f) {
  end_maximised(f);
  MDIChild_tag* focus = GetActiveMDIChild(f);
  int W, H;
  mdi_available(f, &W, &H);
  int T = arrange_icons(f, W, H);
  std::vector<MDIChild_tag*> wins;
  for (int i = 0; i < f->childcount; i++) {
    MDIChild_tag* c = &f->children[i];
    if (is_open(c) && c->state != 1) wins.push_back(c);
  }
  std::vector<MdiRect> r(wins.size());
  mdi_tile_windows(W, H, T, (int)wins.size(), r.data());
  for (size_t i = 0; i < wins.size(); i++) mdiChildSetSize(wins[i], r[i].x, r[i].y, r[i].w, r[i].h);
  if (focus) SetFocus(focus);
  mdiframeRecalcBox(f);
}

void CascadeMDIChildren(WindowData_tag* f) {
  end_maximised(f);
  int W, H;
  mdi_available(f, &W, &H);
  int T = arrange_icons(f, W, H);
  std::vector<MDIChild_tag*> wins;
  for (int i = 0; i < f->childcount; i++) {
    MDIChild_tag* c = &f->children[i];
    if (is_open(c) && c->state != 1) wins.push_back(c);
  }
  if (wins.empty()) {
    mdiframeRecalcBox(f);
    return;
  }
  Dimension th = 0;
  XtVaGetValues(wins[0]->row, XmNheight, &th, NULL);
  std::vector<MdiRect> r(wins.size());
  int focus = mdi_cascade_layout(W, T, th, (int)wins.size(), r.data());
  for (size_t i = 0; i < wins.size(); i++) {
    MDIChild_tag* c = wins[i];
    int w = std::max<int>(r[i].w, c->minwidth), h = std::max<int>(r[i].h, c->minheight);
    mdiChildSetSize(c, r[i].x, r[i].y, w, h);
  }
  if (focus >= 0) SetFocus(wins[focus]);
  for (MDIChild_tag* c : wins)
    if (XtWindow(c->column)) XRaiseWindow(XtDisplay(c->column), XtWindow(c->column));
  mdiframeRecalcBox(f);
}

void Show2MDIChildren(WindowData_tag* f, MDIChild_tag* left, MDIChild_tag* right) {
  if (!is_open(left) || !is_open(right)) return;
  end_maximised(f);
  if (left->state == 1) deiconise(left);
  if (right->state == 1) deiconise(right);
  int W, H;
  mdi_available(f, &W, &H);
  int half = W / 2;
  mdiChildSetSize(left, 0, 0, half, H);
  mdiChildSetSize(right, half, 0, W - half, H);
  SetFocus(left);
}

void ConfigureMDIChild(MDIChild_tag* c, int x, int y, int w, int h) {
  if (!is_open(c)) return;
  if (c->state == 1) deiconise(c);
  mdiChildSetSize(c, x, y, w, h);
}

void MDIChildSetCaption(MDIChild_tag* c, const char* text) {
  if (!c || !c->label) return;
  XmString xs = tk_xmstring(text);
  XtVaSetValues(c->label, XmNlabelString, xs, NULL);
  XmStringFree(xs);
}

void MDIChildGetCaption(MDIChild_tag* c, char* dest, int size) {
  if (!dest || size <= 0) return;
  dest[0] = 0;
  if (!c || !c->label) return;
  XmString xs = nullptr;
  XtVaGetValues(c->label, XmNlabelString, &xs, NULL);
  if (!xs) return;
  std::string t = tk_xmstring_text(xs);
  XmStringFree(xs);
  snprintf(dest, size, "%s", t.c_str());
}

void MDIChildPreviousFocus(WindowData_tag* f) { step_focus(f, -1); }
void MDIChildNextFocus(WindowData_tag* f) { step_focus(f, 1); }

int tk_is_popup_key(unsigned long sym, unsigned state) {
  if (sym == XK_Menu) return 1;
  return sym == XK_F10 && (state & ShiftMask) && !(state & (ControlMask | Mod1Mask));
}

// Motif's own: a menu in drag mode follows the held button, out of it the
// keys (its items highlighted, Up, Down, Return).
extern "C" void _XmSetInDragMode(Widget w, Boolean on);

namespace {

// The popup posted by a press of the third button, until that button's
// release: a quick click leaves the menu posted for the keys and a next
// click, as Motif's own popups do; a held press chooses with its release.
struct ClickPost {
  Widget menu = nullptr;
  unsigned button = 0;
  Time pressed = 0;
  XtEventDispatchProc before = nullptr;
  Display* display = nullptr;
} click_post;

void click_post_gone(Widget w, XtPointer, XtPointer) {
  if (click_post.menu == w) click_post.menu = nullptr;
}

Boolean click_release(XEvent* ev) {
  Widget menu = click_post.menu;
  if (menu && ev->xbutton.button == click_post.button) {
    click_post.menu = nullptr;
    Time held = ev->xbutton.time - click_post.pressed;
    if (held <= (Time)XtGetMultiClickTime(ev->xany.display) && XtIsManaged(menu)) {
      _XmSetInDragMode(menu, False);
      XmProcessTraversal(menu, XmTRAVERSE_CURRENT);
      return True;
    }
  }
  return click_post.before ? click_post.before(ev) : False;
}

void note_click_post(Widget menu, const XButtonEvent& press) {
  Display* d = XtDisplay(menu);
  if (click_post.display != d) {
    click_post.display = d;
    click_post.before = XtSetEventDispatcher(d, ButtonRelease, click_release);
  }
  click_post.menu = menu;
  click_post.button = press.button;
  click_post.pressed = press.time;
}

// The child's popup opens from the third mouse button and from the menu key
// (Shift+F10) only. Motif's automatic popups also take the items'
// mnemonics as plain letters typed into the window: "x" would run the
// export. The items' own accelerators are the frame's, in its menu bar.
void popup_post_handler(Widget w, XtPointer client, XEvent* ev, Boolean*) {
  MDIChild_tag* c = (MDIChild_tag*)client;
  if (!c || !c->popup || !ev) return;
  XButtonPressedEvent at = {};
  if (ev->type == ButtonPress) {
    if (ev->xbutton.button != Button3) return;
    at = ev->xbutton;
  } else if (ev->type == KeyPress) {
    if (!tk_is_popup_key(XLookupKeysym(&ev->xkey, 0), ev->xkey.state)) return;
    // From the keyboard the menu opens at the window's top-left corner.
    Window child;
    int rx = 0, ry = 0;
    XTranslateCoordinates(XtDisplay(w), XtWindow(w), RootWindowOfScreen(XtScreen(w)), 8, 8, &rx,
                          &ry, &child);
    at.type = ButtonPress;
    at.display = ev->xkey.display;
    at.window = ev->xkey.window;
    at.root = ev->xkey.root;
    at.time = ev->xkey.time;
    at.x = at.y = 8;
    at.x_root = rx;
    at.y_root = ry;
    at.button = Button3;
    at.same_screen = True;
  } else {
    return;
  }
  XmMenuPosition(c->popup, &at);
  XtManageChild(c->popup);
  if (ev->type == ButtonPress && XtIsManaged(c->popup)) note_click_post(c->popup, at);
}

}  // namespace

void MDIChild_MakePopupMenu(MDIChild_tag* c, tag_MenuStr* table) {
  if (!is_open(c)) return;
  // A child taken from the park keeps the menu it had when it is the same.
  if (c->popup && c->popuptable == table) return;
  if (c->popup) XtDestroyWidget(XtParent(c->popup));
  c->popup = nullptr;
  c->popuptable = nullptr;
  c->popupregcount = 0;
  if (!table) return;
  Arg args[1];
  XtSetArg(args[0], XmNpopupEnabled, XmPOPUP_DISABLED);
  c->popup = XmCreatePopupMenu(c->draw, (char*)"menupane", args, 1);
  XtAddCallback(c->popup, XmNdestroyCallback, click_post_gone, nullptr);
  c->popuptable = table;
  tk_build_popup(c, c->popup, table);
  if (!c->popuphooked)
    XtAddEventHandler(c->draw, ButtonPressMask | KeyPressMask, False, popup_post_handler,
                      (XtPointer)c);
  c->popuphooked = 1;
}

void MDIFrameStartCursorBlinking(WindowData_tag* f) {
  if (!f || f->blinking) return;
  f->blink.app = GlobalAppContext;
  f->blink.interval = 500;
  f->blink.frame = f;
  f->blinking = 1;
  f->blink.id = XtAppAddTimeOut(GlobalAppContext, 500, blink_timer, f);
}

void MDIFrameStopCursorBlinking(WindowData_tag* f) {
  if (!f || !f->blinking) return;
  f->blinking = 0;
  if (f->blink.id) XtRemoveTimeOut(f->blink.id);
  f->blink.id = 0;
}

namespace {

bool is_inside(Widget w, Widget ancestor) {
  for (; w; w = XtParent(w))
    if (w == ancestor) return true;
  return false;
}

// The client area's clip window grabs the paging keys (Page Up, Page Down,
// End) for scrolling itself; they belong to the child window that has the
// keyboard, so they are handed on to it and the clip window does not scroll.
void clip_key_handler(Widget clip, XtPointer client, XEvent* ev, Boolean* cont) {
  WindowData_tag* f = (WindowData_tag*)client;
  if (ev->type != KeyPress || !f) return;
  Widget focus = XmGetFocusWidget(f->w[FW_SHELL]);
  if (!focus || focus == clip || !is_inside(focus, clip) || !XtIsRealized(focus)) return;
  XEvent copy = *ev;
  copy.xkey.window = XtWindow(focus);
  *cont = False;
  XtDispatchEventToWidget(focus, &copy);
}

}  // namespace

void mdi_install_frame_handlers(WindowData_tag* f) {
  if (f->w[FW_CLIP])
    XtInsertEventHandler(f->w[FW_CLIP], KeyPressMask, False, clip_key_handler, f, XtListHead);
  XtAddCallback(f->w[FW_CLIENT], XmNresizeCallback, client_resize_cb, f);
  XtAddCallback(f->w[FW_SCROLLED], XmNtraverseObscuredCallback, obscured_cb, f);
  XtAddEventHandler(f->w[FW_SCROLLED], StructureNotifyMask, False, scrolled_structure, f);
  // The view also changes alone, as the scroll bars come and go: a toolbar
  // grown taller first brings them (the area still as large as before),
  // and the maximised child fitted to that smaller view then lets them go.
  if (f->w[FW_CLIP])
    XtAddEventHandler(f->w[FW_CLIP], StructureNotifyMask, False, scrolled_structure, f);
}
