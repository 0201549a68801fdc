// Windowing toolkit: the dialog engine. Dialogs are made the Windows way: a
// caller creates a dialog by numeric id, adds controls by numeric control id,
// runs it modally, and a dialog procedure receives numbered messages (272
// init, 273 command, 528 list click, 2 end) and ends it with a result. This
// header holds the dialog record with its control tables, the chain of
// created dialogs, the stack of dialogs on the screen, dialog units and the
// modal loop. Controls are toolkit/dlgctrl.h, owner-drawn lists and colour
// boxes toolkit/dlgodlb.h. Relies on Xt/Motif and the frame globals.
#ifndef XT_TOOLKIT_DIALOG_H
#define XT_TOOLKIT_DIALOG_H

#include <X11/Intrinsic.h>
#include <X11/Xlib.h>

#include <string>

#include "toolkit/tkwin.h"

// Capacities of the control tables of one dialog.
enum {
  DLG_MAX_BUTTONS = 50,
  DLG_MAX_STATICS = 50,
  DLG_MAX_BITMAPS = 50,
  DLG_MAX_EDITS = 50,
  DLG_MAX_GROUPS = 20,
  DLG_MAX_CHECKS = 50,
  DLG_MAX_RADIOS = 50,
  DLG_MAX_LISTS = 20,
  DLG_MAX_COMBOS = 20,
  DLG_MAX_ODLISTS = 20,
  DLG_MAX_COLORBOXES = 20,
  DLG_STACK_SLOTS = 50,   // DialogOnList; the last slot is never used
  DLG_EDIT_HIDDEN = 2048, // hidden text of an edit field
  DLG_MAX_SEPARATORS = 20
};

// Dialog message numbers (the same as the application's).
enum {
  DLG_MSG_END = 2,
  DLG_MSG_INIT = 272,
  DLG_MSG_COMMAND = 273,
  DLG_MSG_PARENTNOTIFY = 528,
  DLG_MSG_LBUTTONDOWN = 513
};

struct DialogData_tag;

// Callback record of a control: lives until the dialog's widgets are gone,
// so a callback still queued for a dialog whose record is gone finds
// `dialog` null.
struct DlgClientSet;
struct DlgClient {
  WndProcType procedure;
  short id;
  long style;
  DialogData_tag* dialog;
  void* entry;  // the control's table entry inside the dialog record
};

struct DlgButton {
  Widget w;
  short id;
  DlgClient* client;
};
struct DlgStatic {
  Widget column;
  short id;
};
struct DlgBitmap {
  Widget w;
  short id;
  Pixmap pixmap;
};
struct DlgEdit {
  DialogData_tag* dialog;
  Widget w;
  short id;
  char hidden[DLG_EDIT_HIDDEN];
  DlgClient* client;  // style: 0x20 password, 8 upper case, 0x10 lower case
  unsigned char typed;
  unsigned char setbyprogram;
  unsigned char password;
};
struct DlgGroup {
  Widget frame, label, work;
  short id;
  int x, y, width, height;  // pixels, on the dialog
  int labelheight;
};
struct DlgToggle {
  Widget w;
  short id;
  int group;  // group box id, 0 without one
};
struct DlgList {
  Widget w;
  short id;
  Time lastpress;
  WndProcType procedure;
  DlgClient* client;
};
struct DlgCombo {
  DialogData_tag* dialog;
  Widget w, text, list;
  short id;
  Time lastpress;
  unsigned char setbyprogram;
  unsigned char mousepress;
  long style;
  unsigned char typed;
  DlgClient* client;
};

// A row provider of an owner-drawn list: the column texts (CWI-2) of a row.
typedef char** (*ODLBRowProc)(long row);

struct ODListRegister_tag {
  Widget window, hbar, vbar, draw;
  ODLBRowProc provider;
  short id;
  int lastvalue;
  Pixmap pixmap;
  int depth;
  unsigned char firstexpose;
  int rows;
  int selcount;
  unsigned char* marks;
  int markbytes;
  int sep[DLG_MAX_SEPARATORS];
  int nsep;
  int current;
  // Row chosen while the list was not on the screen (-1: none); mapping
  // starts there instead of row 0, so a dialog can preselect at its start.
  int pending;
  int style;  // bit 0 notify, bit 3 multiple selection
  WndProcType procedure;
  Time lastpress;
  unsigned char initialised;
  // Set when the dialog leaves the screen: an expose still queued then
  // must not build the X resources again (nothing would free them).
  unsigned char released;
  Display* display;
  Window window_id;
  int screen;
  GC gc;
  XFontStruct* font;
  DlgClient* client;
};

struct ColorBoxRegister_tag {
  Widget draw;
  short id;
  int width, height;
  unsigned char firstexpose;
  char caption[80];
  unsigned long background, foreground;
  unsigned char allocated;
  unsigned char initialised;
  unsigned char released;  // as in the owner-drawn list
  Display* display;
  Window window_id;
  int screen;
  GC gc;
  XFontStruct* font;
  int fontsize;  // size of the catalogue font in use
};

// One created dialog; allocated by CreateDialogInd, freed by ExecDialog.
struct DialogData_tag {
  int id;
  int parent;
  int focusset;
  WndProcType procedure;
  float hscale, vscale;
  int fontwidth;  // widest character of the label font, -1 without one
  XFontStruct* labelfont;  // that font (owned by the board's font list), or null
  DlgButton buttons[DLG_MAX_BUTTONS];
  int nbuttons;
  DlgStatic statics[DLG_MAX_STATICS];
  int nstatics;
  DlgBitmap bitmaps[DLG_MAX_BITMAPS];
  int nbitmaps;
  DlgEdit edits[DLG_MAX_EDITS];
  int nedits;
  DlgGroup groups[DLG_MAX_GROUPS];
  int ngroups;
  DlgToggle checks[DLG_MAX_CHECKS];
  int nchecks;
  DlgToggle radios[DLG_MAX_RADIOS];
  int nradios;
  DlgList lists[DLG_MAX_LISTS];
  int nlists;
  DlgCombo combos[DLG_MAX_COMBOS];
  int ncombos;
  ODListRegister_tag odlists[DLG_MAX_ODLISTS];
  int nodlists;
  ColorBoxRegister_tag colorboxes[DLG_MAX_COLORBOXES];
  int ncolorboxes;
  int running;
  int result;
  int screen;
  Display* display;
  Pixel background;
  unsigned short red, green, blue;
  Widget kbdpopup;
  Widget shell, board;
  DlgClient* closeclient;
  // The dialog's callback records; they outlive the record until its
  // widgets are gone.
  DlgClientSet* clients;
  // Set once DestroyDialog has ended it; the record waits for ExecDialog.
  int ended;
  // An end asked for while a dialog above it ran, with its result: it
  // comes once the dialogs above have ended.
  int endpending;
  int pendingresult;
  DialogData_tag* next;
};

// Texts as the application gives them; the application installs its own
// object, a test a double with ScopedService.
class DialogTexts {
 public:
  virtual ~DialogTexts() = default;
  // A Hungarian user text (CWI-2) in the shown language; here the text
  // itself. A null answer keeps the text.
  virtual const char* translate(const char* text) { return text; }
};
// The installed texts: the base's, untranslated, until another is installed.
extern ServiceSlot<DialogTexts> dialog_texts;
// 1 once texts other than the base's untranslated ones are installed.
int dialog_texts_installed();

// The dialog with that id (first in the chain), or null.
DialogData_tag* dlg_find(int id);
// The same; a missing dialog ends the program with "<fn>: <what>".
DialogData_tag* dlg_find_or_die(int id, const char* fn, const char* what);
// A new callback record of dialog d. It lives as long as the dialog's
// widgets: after the dialog record has gone it is cleared (dialog and entry
// null) and freed with the dialog's shell.
DlgClient* dlg_new_client(DialogData_tag* d, WndProcType proc, short id, long style, void* entry);
// The callback records alive, of every dialog.
long dlg_client_records();

// Pixels per dialog unit for a label font of (ascent + descent) height and
// widest character width (a font of 13 and 6 gives 2.0 and 2.0).
void dlg_scales(int height, int widest, float* hscale, float* vscale);
// A user text as widgets show it: translated, cut to max characters, the
// first '&' removed (the character after it into *mnemonic when given),
// converted to ISO-8859-2.
std::string dlg_label_text(const char* text, size_t max, char* mnemonic);
// A text as translated, cut to max characters and converted, '&' kept.
std::string dlg_shown_text(const char* text, size_t max);
// A widget text back in CWI-2.
std::string dlg_read_text(const char* shown);

// Creates the dialog (not shown) and returns 0. flags 0x80 shows the title,
// 2 makes it system-modal. face "BorDlg"/"BorDlg_Gray" keep the dialog
// background, any other the screen's white. Point size and font name are
// not used. x -10000 (any x up to -1000 once scaled) centres it.
int CreateDialogInd(int x, int y, int width, int height, WndProcType procedure, const char* title,
                    long flags, const char* face, int pointsize, const char* fontname, int parent,
                    int id);
// Runs the dialog modally; its result, or -2 when 272 was answered -2.
int ExecDialog(int id);
// Ends the topmost dialog with result. A dialog with another above it ends
// with result once those have ended (a modal dialog below cannot go first);
// one already ended stays ended with its first result.
void DestroyDialog(int id, int result);
// 1 when nothing modal runs above the dialog: it is the topmost dialog on
// the screen and no box was entered after it.
int dlg_is_top(const DialogData_tag* d);
// A modal box of the application's own (a message box) runs between these
// two calls; the dialogs below it take no close request meanwhile.
void dlg_box_entered();
void dlg_box_left();
// 1 while a dialog of that id is in the chain.
int IsDlgCreated(int id);
// Moves the dialog to (x, y) units from its parent window, sized w x h units.
void MoveDlgWindow(int id, int x, int y, int width, int height, int repaint);
// Position from the parent window and size, in units rounded to nearest.
void GetDlgPos(int id, int* x, int* y, int* width, int* height);

// Set-up and release of the owner-drawn lists and colour boxes of a dialog
// while it is mapped (toolkit/dlgodlb.cpp).
void dlg_odlb_map(DialogData_tag* d);
void dlg_odlb_unmap(DialogData_tag* d);

#endif
