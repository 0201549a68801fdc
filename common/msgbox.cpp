// Common module: the message box on Motif (a bulletin board placed in
// dialog units, one label and the buttons of its type) and the services the
// engine calls back. Relies on the frame globals (toolkit/tkwin.h), the
// self-test switch of the start-up, common/apptext, the translation table and
// the engine's catalogue for the write directory.
#include "common/msgbox.h"

#include <Xm/Xm.h>
#include <Xm/BulletinB.h>
#include <Xm/DialogS.h>
#include <Xm/Label.h>
#include <Xm/Protocols.h>
#include <Xm/PushB.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/appdirs.h"
#include "common/apptext.h"
#include "common/funcreg.h"
#include "common/szotar.h"
#include "engine/xl_catalog.h"
#include "toolkit/conv.h"
#include "toolkit/dialog.h"
#include "toolkit/extprog.h"
#include "toolkit/tkwin.h"
#include "toolkit/xmtext.h"

int msgboxID = 499;
AppServices app_services;

namespace {

// Pixels per dialog unit: the toolkit's fixed font is about 6 x 13 pixels,
// a dialog unit a quarter of a character's width and an eighth of its height.
const int kUnitX = 2, kUnitY = 2;
const int kCharWidth = 6;

// Open boxes, innermost last; a nested box is placed over its parent.
std::vector<Widget> open_boxes;

// Notices (one-button boxes) given before the frame existed, title and
// text, to be shown once it does.
std::vector<std::pair<std::string, std::string>> deferred;

struct BoxRun {
  int result;
  bool done;
};

struct ButtonData {
  BoxRun* run;
  int id;
};

void button_cb(Widget, XtPointer client, XtPointer) {
  ButtonData* b = (ButtonData*)client;
  if (b->run->done) return;
  b->run->result = b->id;
  b->run->done = true;
}

// Escape closes the box with the answer in the record, wherever in the box
// the keyboard is (a box without a cancel button has no Motif cancel action).
void escape_handler(Widget, XtPointer client, XEvent* ev, Boolean*) {
  ButtonData* b = (ButtonData*)client;
  if (ev->type != KeyPress || b->run->done) return;
  if (XLookupKeysym(&ev->xkey, 0) != XK_Escape) return;
  b->run->result = b->id;
  b->run->done = true;
}

void close_cb(Widget, XtPointer client, XtPointer) {
  BoxRun* run = (BoxRun*)client;
  if (run->done) return;
  run->result = 14;
  run->done = true;
}

// A user text as the widgets take it: translated (a message filled in from
// a format by that format's row), then ISO-8859-2.
std::string shown(const char* text) {
  std::vector<char> cwi(strlen(text ? text : "") * 2 + 1);
  apptext_cwi(text ? text : "", cwi.data(), (int)cwi.size());
  const char* t = szotar_fgv(cwi.data());
  std::vector<char> filled(cwi.size() * 2 + 1024);
  if (t == cwi.data()) {
    const char* f = szotar_filled(cwi.data(), filled.data(), (int)filled.size());
    if (f) t = f;
  }
  std::vector<char> out(strlen(t) + 1);
  apptext_display(t, out.data(), (int)out.size());
  return out.data();
}

// Breaks a text into lines of at most cols characters at blanks (a word
// longer than a line is cut); line feeds in the text are kept.
std::string wrap(const std::string& text, int cols) {
  std::string out, line;
  size_t i = 0;
  while (i <= text.size()) {
    size_t j = text.find_first_of(" \n", i);
    if (j == std::string::npos) j = text.size();
    std::string word = text.substr(i, j - i);
    while ((int)word.size() > cols) {
      if (!line.empty()) out += line + "\n", line.clear();
      out += word.substr(0, cols) + "\n";
      word.erase(0, cols);
    }
    if (!line.empty() && (int)(line.size() + 1 + word.size()) > cols) out += line + "\n", line.clear();
    line += line.empty() ? word : " " + word;
    if (j < text.size() && text[j] == '\n') out += line + "\n", line.clear();
    i = j + 1;
  }
  return out + line;
}

// With $XT_TESTLOG named, a box shown is one line there: "msgbox", its
// caption, text (line ends as blanks) and button labels, as shown
// (ISO-8859-2), each after a tab.
void testlog_box(const std::string& caption, const std::string& text,
                 const std::vector<std::string>& labels) {
  const char* path = getenv("XT_TESTLOG");
  if (!path || !path[0]) return;
  FILE* f = fopen(path, "a");
  if (!f) return;
  std::string line = "msgbox\t" + caption + "\t" + text;
  for (const std::string& l : labels) line += "\t" + l;
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  fprintf(f, "%s\n", line.c_str());
  fclose(f);
}

int box_on_motif(const char* title, const char* text, int type) {
  MsgBoxLayout lay;
  int len = (int)strlen(text ? text : "");
  msgbox_layout(type, len, &lay);
  int parentid = 0;
  msgbox_take_id(&parentid);
  Widget parent = open_boxes.empty() ? FirstWin->w[FW_MAIN] : open_boxes.back();

  BoxRun run = {14, false};
  std::string caption = shown(title);
  Arg args[8];
  int n = 0;
  XtSetArg(args[n], XmNtitle, caption.c_str()); n++;
  XtSetArg(args[n], XmNdeleteResponse, XmDO_NOTHING); n++;
  Widget shell = XmCreateDialogShell(parent, (char*)"msgbox", args, n);
  tk_set_utf8_names(shell, caption.c_str(), nullptr);
  Atom del = XmInternAtom(XtDisplay(shell), (char*)"WM_DELETE_WINDOW", False);
  XmAddWMProtocolCallback(shell, del, close_cb, (XtPointer)&run);

  Widget board = XtVaCreateWidget(
      "msgboxboard", xmBulletinBoardWidgetClass, shell, XmNwidth, lay.width * kUnitX, XmNheight,
      lay.height * kUnitY, XmNresizePolicy, XmRESIZE_NONE, XmNmarginWidth, 0, XmNmarginHeight, 0,
      XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL, XmNnoResize, True, XmNautoUnmanage, False,
      NULL);

  int textw = 192 * kUnitX;
  // Two characters of room for the label's margins.
  std::string body = wrap(shown(text), textw / kCharWidth - 2);
  XmString s = tk_xmstring(body.c_str(), true);
  XtVaCreateManagedWidget("msgboxtext", xmLabelWidgetClass, board, XmNx, 3 * kUnitX, XmNy,
                          3 * kUnitY, XmNwidth, textw, XmNheight, lay.textheight * kUnitY,
                          XmNrecomputeSize, False, XmNalignment, XmALIGNMENT_BEGINNING,
                          XmNlabelString, s, NULL);
  XmStringFree(s);

  std::vector<std::string> labels;
  ButtonData data[3];
  // Escape answers as the window manager's close (14) does, and as
  // "Rendben" where that is the box's only button.
  ButtonData escape = {&run, 14};
  std::vector<Widget> buttons;
  Widget first = nullptr, back = nullptr;
  for (int i = 0; i < lay.nbuttons; i++) {
    const MsgBoxButton& b = lay.button[i];
    data[i] = {&run, b.id};
    std::string label = shown(b.label);
    labels.push_back(label);
    XmString ls = tk_xmstring(label.c_str());
    Widget w = XtVaCreateManagedWidget(
        "msgboxbutton", xmPushButtonWidgetClass, board, XmNx, b.x * kUnitX, XmNy,
        lay.buttony * kUnitY, XmNwidth, b.width * kUnitX, XmNheight, lay.buttonheight * kUnitY,
        XmNrecomputeSize, False, XmNlabelString, ls, XmNuserData, (XtPointer)(long)b.id, NULL);
    XmStringFree(ls);
    XtAddCallback(w, XmNactivateCallback, button_cb, (XtPointer)&data[i]);
    if (!first) first = w;
    if (b.id == 14) back = w;
    buttons.push_back(w);
  }
  // The first button is the default; Escape answers "Vissza" where the box
  // has that button, and "Rendben" where that is its only one.
  if (!back && lay.nbuttons == 1) back = first, escape.id = lay.button[0].id;
  XtAddEventHandler(board, KeyPressMask, False, escape_handler, (XtPointer)&escape);
  for (Widget w : buttons) XtAddEventHandler(w, KeyPressMask, False, escape_handler, (XtPointer)&escape);
  XtVaSetValues(board, XmNdefaultButton, first, XmNcancelButton, back, NULL);
  XtManageChild(board);
  if (first) XmProcessTraversal(first, XmTRAVERSE_CURRENT);
  open_boxes.push_back(shell);
  testlog_box(caption, shown(text), labels);
  dlg_box_entered();

  XtAppContext app = XtWidgetToApplicationContext(shell);
  while (!run.done) XtAppProcessEvent(app, XtIMAll);

  open_boxes.pop_back();
  dlg_box_left();
  // The shell is destroyed only once the event being handled is done, and
  // the caller may work long before that (a comparison) and handle events
  // meanwhile: the box goes off the screen now, and its handlers, which
  // point into this frame, go with it.
  XtRemoveEventHandler(board, KeyPressMask, False, escape_handler, (XtPointer)&escape);
  for (size_t i = 0; i < buttons.size(); i++) {
    XtRemoveEventHandler(buttons[i], KeyPressMask, False, escape_handler, (XtPointer)&escape);
    XtRemoveCallback(buttons[i], XmNactivateCallback, button_cb, (XtPointer)&data[i]);
  }
  XmRemoveWMProtocolCallback(shell, del, close_cb, (XtPointer)&run);
  XtUnmanageChild(board);
  XtDestroyWidget(shell);
  XFlush(XtDisplay(parent));
  msgbox_release_id();
  return run.result;
}

}  // namespace

void msgbox_layout(int type, int textlen, MsgBoxLayout* out) {
  memset(out, 0, sizeof *out);
  bool tall = textlen >= 300;
  out->x = 100;
  out->y = 60;
  out->width = 200;
  out->height = tall ? 115 : 90;
  out->textheight = tall ? 85 : 60;
  out->buttony = tall ? 90 : 65;
  out->buttonheight = 15;
  static const MsgBoxButton k1[] = {{10, 77, 46, "Rendben"}};
  static const MsgBoxButton k2[] = {{11, 40, 45, "Igen"}, {12, 115, 45, "Nem"}};
  static const MsgBoxButton k3[] = {{13, 40, 45, "Újra"}, {14, 115, 45, "Vissza"}};
  static const MsgBoxButton k4[] = {{11, 25, 45, "Igen"}, {12, 85, 45, "Nem"},
                                    {14, 145, 45, "Vissza"}};
  const MsgBoxButton* set = nullptr;
  int count = 0;
  switch (type) {
    case 1: set = k1, count = 1; break;
    case 2: set = k2, count = 2; break;
    case 3: set = k3, count = 2; break;
    case 4: set = k4, count = 3; break;
    default: break;
  }
  for (int i = 0; i < count; i++) out->button[i] = set[i];
  out->nbuttons = count;
}

int msgbox_take_id(int* parent) {
  int id = msgboxID == 600 ? 500 : msgboxID + 1;
  msgboxID = id;
  if (parent) *parent = id == 500 ? 0 : id - 1;
  return id;
}

void msgbox_release_id() { msgboxID--; }

namespace {
DialogMessageBox program_box;
}  // namespace

int DialogMessageBox::show(const char* title, const char* text, int type) {
  return app_messagebox(title, text, type);
}

ServiceSlot<DialogMessageBox> dialog_messagebox(&program_box);

int app_messagebox(const char* title, const char* text, int type) {
  if (argv_test) {
    printf("%s %s\r\n", title ? title : "", text ? text : "");
    fflush(stdout);
    return 10;
  }
  if (!FirstWin || !FirstWin->w[FW_MAIN]) {
    // Standard error keeps it should the frame never come.
    fprintf(stderr, "%s %s\n", title ? title : "", text ? text : "");
    if (type == 1) deferred.emplace_back(title ? title : "", text ? text : "");
    return 10;
  }
  return box_on_motif(title, text, type);
}

void app_show_deferred_boxes() {
  if (argv_test || !FirstWin || !FirstWin->w[FW_MAIN]) return;
  std::vector<std::pair<std::string, std::string>> boxes;
  boxes.swap(deferred);
  for (const auto& b : boxes) box_on_motif(b.first.c_str(), b.second.c_str(), 1);
}

int HMessageBox_2(int, char* title, char* text, int type) {
  return app_messagebox(title, text, type);
}

int AppServices::HMessageBox(void*, const char* caption, const char* text, int buttons) {
  return app_messagebox(caption, text, buttons);
}

// The status line's progress field and the abort box belong to the toolkit;
// until they exist a step shows nothing and nothing can be aborted.
int AppServices::xl_waitfv(int, int, int) { return 0; }
int AppServices::xl_breakfv() { return 0; }

const char* AppServices::gettmpdir() {
  const char* d = xl_dbase_tmpdir();
  return d ? d : "";
}

short AppServices::funcreg_usagelog() { return FuncReg.logswitch; }

std::string AppServices::user_text(const char* format, const char* a, const char* b) {
  auto cwi = [](const char* text) {
    std::vector<char> out(strlen(text ? text : "") * 2 + 1);
    apptext_cwi(text ? text : "", out.data(), (int)out.size());
    return std::string(out.data());
  };
  std::string f = cwi(format), ca = cwi(a), cb = cwi(b);
  // The texts go into the format's code: the box shows one code page.
  const char* t = szotar_fgv(&f[0]);
  std::string out(strlen(t) + ca.size() + cb.size() + 1, '\0');
  snprintf(&out[0], out.size(), t, ca.c_str(), cb.c_str());
  if (strchr(t, '{')) szotar_counted(&out[0]);
  out.resize(strlen(out.c_str()));
  return out;
}
int AppServices::start_browser(const char* target, const char* title) {
  return StartBrowser(target, nullptr, title, 0);
}
