// Windowing toolkit: the frame's status line (four text fields and the
// progress indicator that long engine work steps forward), the abort box
// with its cancel button, the start-up logo and the main frame's cursor.
// Relies on the frame record (toolkit/tkwin.h), Motif, toolkit/conv for the
// display code page and toolkit/bitmap for the logo picture.
//
// While an engine pass runs, the progress step and the abort box's first
// drawing process events for the status line and the abort box only: menu
// commands, accelerators, keys and clicks meant for other windows are
// dropped, and their other events (exposures, focus, the window manager's
// requests, posted messages and timers) wait until the pass is over. The
// engine is not re-entrant, so nothing may reach it from inside a pass.
#ifndef XT_TOOLKIT_STATUSLINE_H
#define XT_TOOLKIT_STATUSLINE_H

#include "toolkit/tkwin.h"

// Builds the frame's status line once (nothing when it exists): kind 1 a
// single field in a frame called `name`, any other kind the four-field line
// with the progress area, in text mode.
void CreateStatusLine(WindowData_tag* frame, int kind, const char* name);
// Field 0 to 3 (anything larger is 3) shows " " + text (null counts as
// empty); nothing without a status line or when the field shows that already.
// The text is in the display code page.
void SetStatusText(WindowData_tag* frame, const char* text, int field);
// Fields 0, 1, 2, 3 of the main frame with a user text (CWI-2, or what the
// application's status line texts take), at most 159 characters shown.
void SetStatusBarText(const char* text);
void SetStatusBarWaitText(const char* text);
void SetStatusBarText2(const char* text);
void SetStatusBarText3(const char* text);
// Field 0 with a text the user must get to read (where a command wrote its
// file): it stays until the next key or button press, whatever else would
// be shown there meanwhile (the window activations after the command).
// With $XT_TESTLOG named, the text as shown is noted there as
// "statusheld <text>".
void SetStatusBarTextHeld(const char* text);
// Four-field line: 1 shows field 1 and hides the progress area, 0 the
// reverse; then waits for the server.
void SetStatusBarTextMode(int mode);
// Four-field line: a non-zero step adds one progress step, 0 resets; the
// indicator is redrawn and, while it or an abort box is shown, the status
// line's and the abort box's events are processed for 50 ms.
void SetStatusBarInc(int step);
// The same for `steps` steps at once (0 or less resets): one redraw and one
// wait, where as many calls of SetStatusBarInc would make as many.
void SetStatusBarIncBy(int steps);

// Block places of the progress indicator for `steps` steps in an area
// `width` pixels wide: the x of each block (at most 4) into xs; returns the
// number of blocks. Pure arithmetic.
int statusline_blocks(int steps, int width, int xs[4]);
// The progress steps counted (0 without a status line).
int statusline_steps();
// How often a field's label has been rewritten (for the tests).
long statusline_label_writes();

// Processes only the events of the status line and of the abort box (see
// the top of this file) until nothing is queued and the server has
// answered, for at most `ms` milliseconds; without a display it returns.
void statusline_modal_wait(int ms);

// The abort box: a modeless box with the text's lines (at most 10) and one
// cancel button. Nothing when one is shown already (the first text and its
// pressed state stay). Fatal without the main frame.
void AbortDialog(const char* text);
// 1 when the cancel button of the shown abort box was pressed, else 0.
int GetAbortButtonState();
// Removes the abort box when one is shown.
void DestroyAbortDialog();
// The box's widgets while shown (null otherwise), for the tests.
Widget statusline_abort_box();
Widget statusline_abort_button();

// The start-up logo: the picture file in the resource directory, centred on
// the screen; a click or 2 seconds close it. 33 when shown, 0 when the file
// is missing or is not a picture.
int CreateLogoWindow(const char* file);
void DestroyLogoWindow();
extern Widget LogoWindow;
extern Pixmap LogoPixmap;
extern int LogoWidth, LogoHeight;

// The main frame's cursor by id: 0 top_left_arrow, 1 xterm, 2 watch,
// 3 crosshair, 4 center_ptr, 5 fleur, 6 icon, 7 left_ptr, 8 right_ptr,
// 9 sb_h_double_arrow, 10 sb_v_double_arrow (other ids: top_left_arrow).
void MySetCursor(int id);
// The id set last; 0 at start.
int GetLastCursor();
extern int LastCurID;
// The X cursor-font shape of a cursor id.
unsigned statusline_cursor_shape(int id);

// Shows the wait cursor for its lifetime unless it is shown already, then
// puts back the cursor it found.
class WaitCursor {
 public:
  WaitCursor() : previous_(GetLastCursor()) {
    if (previous_ != 2) MySetCursor(2);
  }
  ~WaitCursor() {
    if (previous_ != 2) MySetCursor(previous_);
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  int previous_;
};

// Texts of the abort box and the status fields as the application gives
// them; the application installs its own object, a test a double with
// ScopedService.
class StatusLineTexts {
 public:
  virtual ~StatusLineTexts() = default;
  // A Hungarian user text in the shown language (CWI-2 result); here the
  // text itself.
  virtual const char* translate(const char* text) { return text; }
  // A user text in the display code page into out (size bytes); here a
  // copy through ConvStr.
  virtual void display(const char* text, char* out, int size);
};
// The installed texts: the base's until the application installs its own.
extern ServiceSlot<StatusLineTexts> statusline_texts;

#endif
