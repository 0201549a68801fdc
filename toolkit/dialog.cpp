// Windowing toolkit: the dialog engine (see dialog.h). A dialog is a Motif
// bulletin board in a dialog shell; its record sits in the chain FirstDialog
// from creation until ExecDialog has run it, and its id sits on the stack
// DialogOnList while it is on the screen. Relies on Xt/Motif, toolkit/conv
// (title conversion, keyboard-layout popup) and toolkit/tkerr.
#include "toolkit/dialog.h"

#include <Xm/Xm.h>
#include <Xm/BulletinB.h>
#include <Xm/DialogS.h>
#include <Xm/Protocols.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "toolkit/conv.h"
#include "toolkit/tkerr.h"
#include "toolkit/xmtext.h"

namespace {
DialogTexts untranslated;
}  // namespace
ServiceSlot<DialogTexts> dialog_texts(&untranslated);

int dialog_texts_installed() { return dialog_texts.get() != &untranslated; }

namespace {

}  // namespace

// A dialog's callback records. A callback queued for a dialog whose record
// has gone must still find its record, with the dialog cleared: the records
// go with the shell, once no callback of its widgets can come.
struct DlgClientSet {
  DialogData_tag* dialog;  // null once the dialog record has gone
  std::deque<DlgClient> records;
};

namespace {

long live_clients = 0;

void free_clients_cb(Widget, XtPointer set, XtPointer) {
  DlgClientSet* s = (DlgClientSet*)set;
  if (s->dialog) s->dialog->clients = nullptr;
  live_clients -= (long)s->records.size();
  delete s;
}

long do_nothing(unsigned, unsigned, unsigned long) { return 0; }

// The number of dialogs on the screen when each open box was entered.
std::vector<int>& open_boxes() {
  static std::vector<int> boxes;
  return boxes;
}

int dialogs_on_screen() {
  int n = 0;
  while (n < DLG_STACK_SLOTS && DialogOnList[n] != -1) n++;
  return n;
}

// The window manager offers Close on every window, also on a dialog that
// one above it holds modal (its clicks and keys reach nobody, but the close
// request is a client message that the modal grab lets through): only the
// topmost dialog takes it, as a Cancel.
void close_cb(Widget, XtPointer client, XtPointer) {
  DlgClient* c = (DlgClient*)client;
  // A dialog already ended waits only for its loop to finish.
  if (!c->dialog || !c->procedure || c->dialog->ended) return;
  if (!dlg_is_top(c->dialog)) {
    std::string m = "dialog " + std::to_string(c->dialog->id) +
                    ": close request ignored while a dialog or box above it runs";
    warn(m.c_str());
    return;
  }
  c->procedure(DLG_MSG_COMMAND, 2, 0);
}

void map_cb(Widget w, XtPointer client, XtPointer) {
  DlgClient* c = (DlgClient*)client;
  DialogData_tag* d = c->dialog;
  if (!d) return;
  if (!d->kbdpopup) d->kbdpopup = KbdPopupMenu(w);
  dlg_odlb_map(d);
}

void unmap_cb(Widget, XtPointer client, XtPointer) {
  DlgClient* c = (DlgClient*)client;
  DialogData_tag* d = c->dialog;
  if (!d) return;
  dlg_odlb_unmap(d);
  if (d->kbdpopup) {
    XtDestroyWidget(d->kbdpopup);
    d->kbdpopup = nullptr;
  }
}

// The parent window's position; the frame's main window or the parent
// dialog's board.
void parent_pos(DialogData_tag* d, Position* x, Position* y) {
  *x = *y = 0;
  Widget pw = nullptr;
  if (d->parent) {
    DialogData_tag* p = dlg_find(d->parent);
    if (p) pw = p->board;
  } else if (FirstWin) {
    pw = FirstWin->w[FW_MAIN];
  }
  if (pw) XtVaGetValues(pw, XmNx, x, XmNy, y, NULL);
}

// Takes the record out of the chain, clears its callback records and frees
// it; the widgets must be gone or going.
void unlink_free(DialogData_tag* d) {
  DialogData_tag** pp = &FirstDialog;
  while (*pp && *pp != d) pp = &(*pp)->next;
  if (*pp) *pp = d->next;
  if (DlgClientSet* s = d->clients) {
    for (DlgClient& c : s->records) c.dialog = nullptr, c.entry = nullptr;
    s->dialog = nullptr;
  }
  for (int i = 0; i < d->nbitmaps; i++)
    if (d->bitmaps[i].pixmap) XFreePixmap(d->display, d->bitmaps[i].pixmap);
  free(d);
}

}  // namespace

DlgClient* dlg_new_client(DialogData_tag* d, WndProcType proc, short id, long style, void* entry) {
  if (!d->clients) {
    d->clients = new DlgClientSet{d, {}};
    XtAddCallback(d->shell, XmNdestroyCallback, free_clients_cb, (XtPointer)d->clients);
  }
  d->clients->records.push_back(DlgClient{proc, id, style, d, entry});
  live_clients++;
  return &d->clients->records.back();
}

long dlg_client_records() { return live_clients; }

DialogData_tag* dlg_find(int id) {
  for (DialogData_tag* d = FirstDialog; d; d = d->next)
    if (d->id == id) return d;
  return nullptr;
}

DialogData_tag* dlg_find_or_die(int id, const char* fn, const char* what) {
  DialogData_tag* d = dlg_find(id);
  if (!d) {
    std::string m = std::string(fn) + ": " + what;
    FatalErr(m.c_str());
  }
  return d;
}

void dlg_scales(int height, int widest, float* hscale, float* vscale) {
  *hscale = 2.0f;
  *vscale = 2.0f;
  if (height == 13 && widest == 6) return;
  *vscale = (float)height * 2.0f / 13.0f;
  *hscale = (float)widest * 2.0f / 6.0f;
}

std::string dlg_shown_text(const char* text, size_t max) {
  const char* t = text ? text : "";
  if (const char* tr = dialog_texts->translate(t)) t = tr;
  std::string s(t);
  if (max && s.size() > max) s.resize(max);
  std::string out = s;
  ConvStr(&out[0]);
  return out;
}

std::string dlg_label_text(const char* text, size_t max, char* mnemonic) {
  std::string s = dlg_shown_text(text, max);
  if (mnemonic) *mnemonic = 0;
  size_t amp = s.find('&');
  if (amp != std::string::npos) {
    if (mnemonic && amp + 1 < s.size()) *mnemonic = s[amp + 1];
    s.erase(amp, 1);
  }
  return s;
}

std::string dlg_read_text(const char* shown) {
  std::string s(shown ? shown : "");
  ReConvStr(&s[0]);
  return s;
}

int CreateDialogInd(int x, int y, int width, int height, WndProcType procedure, const char* title,
                    long flags, const char* face, int, const char*, int parent, int id) {
  if (!FirstWin || !FirstWin->w[FW_MAIN]) FatalErr("CreateDialogInd: mainwindow does not exist");
  Widget parentw = FirstWin->w[FW_MAIN];
  if (parent) {
    DialogData_tag* p = dlg_find(parent);
    if (!p) FatalErr("CreateDialogInd: parent not found");
    parentw = p->board;
  }
  Position px = 0, py = 0;
  XtVaGetValues(parentw, XmNx, &px, XmNy, &py, NULL);

  std::string caption = dlg_shown_text(title, 254);
  XmString xtitle = XmStringCreateLocalized(&caption[0]);
  Arg args[12];
  int n = 0;
  if (flags & 0x80) XtSetArg(args[n], XmNdialogTitle, xtitle), n++;
  XtSetArg(args[n], XmNdialogStyle,
           (flags & 2) ? XmDIALOG_SYSTEM_MODAL : XmDIALOG_FULL_APPLICATION_MODAL), n++;
  XtSetArg(args[n], XmNautoUnmanage, False), n++;
  XtSetArg(args[n], XmNnoResize, True), n++;
  XtSetArg(args[n], XmNresizePolicy, XmRESIZE_GROW), n++;
  XtSetArg(args[n], XmNmarginWidth, 0), n++;
  XtSetArg(args[n], XmNmarginHeight, 0), n++;
  XtSetArg(args[n], XmNallowOverlap, True), n++;
  Widget board = XmCreateBulletinBoardDialog(parentw, (char*)"board", args, n);
  XmStringFree(xtitle);
  Widget shell = XtParent(board);
  if (flags & 0x80) tk_set_utf8_names(shell, caption.c_str(), nullptr);

  // Dialog units follow the board's label font.
  float hs = 2.0f, vs = 2.0f;
  int fontwidth = -1;
  XFontStruct* labelfont = nullptr;
  XmFontList fl = nullptr;
  // An Xft render table has no core font: the units stay those of "fixed".
  if (!tk_widgets_utf8()) XtVaGetValues(board, XmNlabelFontList, &fl, NULL);
  XmFontContext ctx;
  if (fl && XmFontListInitFontContext(&ctx, fl)) {
    XmStringCharSet cs = nullptr;
    XFontStruct* fs = nullptr;
    if (XmFontListGetNextFont(ctx, &cs, &fs) && fs) {
      fontwidth = fs->max_bounds.width;
      labelfont = fs;
      dlg_scales(fs->ascent + fs->descent, fontwidth, &hs, &vs);
    }
    if (cs) XtFree(cs);
    XmFontListFreeFontContext(ctx);
  }

  int pw = (int)(hs * width), ph = (int)(vs * height);
  int bx = (int)(hs * x) + px, by = (int)(vs * y) + py;
  XtVaSetValues(board, XmNwidth, pw > 0 ? pw : 1, XmNheight, ph > 0 ? ph : 1, XmNdefaultPosition,
                True, NULL);
  if (bx > -1000) XtVaSetValues(board, XmNx, bx, XmNy, by, XmNdefaultPosition, False, NULL);

  Pixel bg = 0;
  bool keep = face && (strcmp(face, "BorDlg") == 0 || strcmp(face, "BorDlg_Gray") == 0);
  Display* dpy = XtDisplay(board);
  int screen = DefaultScreen(dpy);
  if (keep)
    XtVaGetValues(board, XmNbackground, &bg, NULL);
  else
    bg = WhitePixelOfScreen(XtScreen(board));
  XtVaSetValues(board, XmNbackground, bg, NULL);

  DialogData_tag* d = (DialogData_tag*)calloc(1, sizeof(DialogData_tag));
  if (!d) FatalErr("CreateDialogInd: malloc was not successful");
  d->id = id;
  d->parent = parent;
  d->procedure = procedure;
  d->hscale = hs;
  d->vscale = vs;
  d->fontwidth = fontwidth;
  d->labelfont = labelfont;
  d->result = -1;
  d->screen = screen;
  d->display = dpy;
  d->background = bg;
  XColor c;
  c.pixel = bg;
  Colormap cmap = 0;
  XtVaGetValues(board, XmNcolormap, &cmap, NULL);
  if (cmap) {
    XQueryColor(dpy, cmap, &c);
    d->red = c.red, d->green = c.green, d->blue = c.blue;
  }
  d->shell = shell;
  d->board = board;
  d->closeclient = dlg_new_client(d, procedure, 2, 0, nullptr);

  XtVaSetValues(shell, XmNdeleteResponse, XmDO_NOTHING, NULL);
  Atom del = XmInternAtom(dpy, (char*)"WM_DELETE_WINDOW", False);
  XmAddWMProtocolCallback(shell, del, close_cb, (XtPointer)d->closeclient);

  DialogData_tag** pp = &FirstDialog;
  while (*pp) pp = &(*pp)->next;
  *pp = d;

  XtAddCallback(board, XmNmapCallback, map_cb, (XtPointer)d->closeclient);
  XtAddCallback(board, XmNunmapCallback, unmap_cb, (XtPointer)d->closeclient);
  return 0;
}

int ExecDialog(int id) {
  DialogData_tag* d = dlg_find(id);
  if (!d) FatalErr("ExecDialog: dialog cannot found for specified ID");
  if (d->procedure && d->procedure(DLG_MSG_INIT, 0, 0) == -2) {
    XtDestroyWidget(d->shell);
    unlink_free(d);
    return -2;
  }
  int slot = dialogs_on_screen();
  if (slot > DLG_STACK_SLOTS - 2) FatalErr("ExecDialog: too many dialogs are on the screen");
  DialogOnList[slot] = id;

  Display* dpy = d->display;
  XtManageChild(d->board);
  XSync(dpy, False);
  d->running = 1;
  XtAppContext app = XtWidgetToApplicationContext(d->board);
  while (d->running) XtAppProcessEvent(app, XtIMAll);

  XSync(dpy, False);
  // What the dialog's last moments left queued, and no more: events that
  // keep coming (exposures, motion) must not hold the caller.
  for (int n = XEventsQueued(dpy, QueuedAlready); n > 0 && (XtAppPending(app) & XtIMXEvent); n--)
    XtAppProcessEvent(app, XtIMXEvent);
  if (d->procedure) d->procedure(DLG_MSG_END, 0, 0);
  int result = d->result;
  XtDestroyWidget(d->shell);
  unlink_free(d);
  szinkron(200);
  return result;
}

void DestroyDialog(int id, int result) {
  DialogData_tag* d = dlg_find(id);
  if (!d) FatalErr("DestroyDialog: dialog cannot found for specified ID");
  // A second end (a close request and a button at once) changes nothing.
  if (d->ended) return;
  int slot = 0;
  while (slot < DLG_STACK_SLOTS && DialogOnList[slot] != id) slot++;
  if (slot >= DLG_STACK_SLOTS) FatalErr("DestroyDialog: the dialog is not on the screen");
  if (slot + 1 < DLG_STACK_SLOTS && DialogOnList[slot + 1] != -1) {
    // The dialogs above run in loops nested inside this one's: it can only
    // go after them. The first such request holds.
    if (!d->endpending) {
      d->endpending = 1;
      d->pendingresult = result;
      std::string m = "DestroyDialog: dialog " + std::to_string(id) +
                      " ends once the dialogs above it have ended";
      warn(m.c_str());
    }
    return;
  }
  // A click still queued for this dialog must reach nobody.
  for (int i = 0; i < d->nbuttons; i++)
    if (d->buttons[i].client) d->buttons[i].client->procedure = do_nothing;
  DialogOnList[slot] = -1;
  d->ended = 1;
  d->result = result;
  XtUnmanageChild(d->board);
  d->running = 0;
  XFlush(d->display);
  XSync(d->display, False);
  // Now the top one, a dialog below may end as was asked meanwhile.
  if (slot > 0) {
    DialogData_tag* below = dlg_find(DialogOnList[slot - 1]);
    if (below && below->endpending) DestroyDialog(below->id, below->pendingresult);
  }
}

int dlg_is_top(const DialogData_tag* d) {
  int depth = dialogs_on_screen();
  int top = depth > 0 ? DialogOnList[depth - 1] : -1;
  // A box entered while this dialog was on top runs above it.
  for (int entered : open_boxes())
    if (entered >= depth) return 0;
  return d && !d->ended && top == d->id;
}

void dlg_box_entered() { open_boxes().push_back(dialogs_on_screen()); }

void dlg_box_left() {
  if (!open_boxes().empty()) open_boxes().pop_back();
}

int IsDlgCreated(int id) { return dlg_find(id) ? 1 : 0; }

void MoveDlgWindow(int id, int x, int y, int width, int height, int) {
  DialogData_tag* d = dlg_find(id);
  if (!d) FatalErr("MoveDlgWindow: dialog cannot found for specified DID");
  Position px, py;
  parent_pos(d, &px, &py);
  int nx = (int)(d->hscale * x) + px, ny = (int)(d->vscale * y) + py;
  int w = (int)(d->hscale * width), h = (int)(d->vscale * height);
  XtVaSetValues(d->shell, XmNx, nx, XmNy, ny, NULL);
  XtVaSetValues(d->board, XmNwidth, w > 0 ? w : 1, XmNheight, h > 0 ? h : 1, NULL);
}

void GetDlgPos(int id, int* x, int* y, int* width, int* height) {
  DialogData_tag* d = dlg_find(id);
  if (!d) FatalErr("GetDlgPos: dialog not found for specified DID");
  Position px, py, bx = 0, by = 0;
  parent_pos(d, &px, &py);
  Dimension bw = 0, bh = 0;
  XtVaGetValues(d->shell, XmNx, &bx, XmNy, &by, NULL);
  XtVaGetValues(d->board, XmNwidth, &bw, XmNheight, &bh, NULL);
  // Half a unit rounds up.
  auto units = [](double v, float s) { return (int)std::floor(v / s + 0.5); };
  if (x) *x = units(bx - px, d->hscale);
  if (y) *y = units(by - py, d->vscale);
  if (width) *width = units(bw, d->hscale);
  if (height) *height = units(bh, d->vscale);
}
