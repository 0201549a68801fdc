// Common module: the program's modal message box and the application-core
// services the engine calls (message box, progress step, abort poll, write
// directory, usage-log switch). The box is built on Motif under the frame and
// runs a nested event loop until a button, Escape or the window manager ends
// it. Relies on the toolkit's frame globals, common/apptext and the translation
// table.
#ifndef XT_COMMON_MSGBOX_H
#define XT_COMMON_MSGBOX_H

#include "engine/platform/service_slot.h"
#include "engine/platform/xl_appservices.h"

// Dialog id of the newest message box; 499 at start.
extern int msgboxID;

// Place of one button in dialog units, its id (the box's answer) and its
// Hungarian text (UTF-8).
struct MsgBoxButton {
  int id, x, width;
  const char* label;
};
// Layout of a box: size, text area and the buttons of its type.
struct MsgBoxLayout {
  int x, y, width, height;
  int textheight;
  int buttony, buttonheight;
  int nbuttons;
  MsgBoxButton button[3];
};
// The layout of a box of `type` (1 OK; 2 Yes/No; 3 Retry/Back; 4
// Yes/No/Back; other types no button) for a text of textlen characters
// (300 or more: the taller box).
void msgbox_layout(int type, int textlen, MsgBoxLayout* out);
// Takes the id of a new box (msgboxID + 1, or 500 after 600) into msgboxID
// and returns it; *parent gets 0 for id 500 (the caller's window), else the
// previous id.
int msgbox_take_id(int* parent);
// Gives the id back when a box has ended.
void msgbox_release_id();

// The box: the id of the pressed button (10-14; 14 for Escape or the window
// manager's close). Self-test mode prints "%s %s\r\n" (title, text) and
// answers 10 without a box; so does a program without a frame, on standard
// error, and a notice (type 1) is then kept for app_show_deferred_boxes.
// Texts are UTF-8 literals or CWI-2; they pass through the translation
// table. A box shown is noted in the test log ($XT_TESTLOG) as
// "msgbox<TAB>caption<TAB>text<TAB>button..." (ISO-8859-2, line ends as
// blanks).
int app_messagebox(const char* title, const char* text, int type);
// The box the topic and comparison dialogs warn and ask in: the product's
// is app_messagebox; tests install a recorder.
class DialogMessageBox {
 public:
  virtual ~DialogMessageBox() = default;
  virtual int show(const char* title, const char* text, int type);
};
extern ServiceSlot<DialogMessageBox> dialog_messagebox;
// Shows, each in its box, the notices given before the frame existed (a
// damaged menu file found while the menus load), once; nothing without a
// frame or in self-test mode.
void app_show_deferred_boxes();
// The same with the parent argument of the Windows-style interface (unused).
int HMessageBox_2(int parent, char* title, char* text, int type);

// The services the engine calls, installed by the start routine.
class AppServices : public XlAppServices {
 public:
  int HMessageBox(void* owner, const char* caption, const char* text, int buttons) override;
  int xl_waitfv(int a, int b, int c) override;
  int xl_breakfv() override;
  const char* gettmpdir() override;
  short funcreg_usagelog() override;
  int start_browser(const char* target, const char* title) override;
  // The format translated (CWI-2 when the table has it) and filled with the
  // texts in the same code.
  std::string user_text(const char* format, const char* a, const char* b) override;
};
extern AppServices app_services;

#endif
