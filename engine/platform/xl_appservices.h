// Document engine, platform layer: what the engine needs of the application
// core (message box, progress step and abort poll, write directory, usage-log
// switch, result-code checks). The application core installs its own object;
// until then a headless one answers like the command-line self-test mode.
// Relies on the C library, the service slot and, for the headless write
// directory, xl_io.h.
//
// Contract: during an engine pass `xl_waitfv` may only repaint the status bar
// and poll the abort button; it must never let other windows re-enter the
// engine (the engine is not re-entrant: one current list, shared buffers).
// The same holds for the modal box of `HMessageBox`.
#ifndef XT_ENGINE_PLATFORM_XL_APPSERVICES_H
#define XT_ENGINE_PLATFORM_XL_APPSERVICES_H

#include <string>

#include "engine/platform/service_slot.h"

// Button sets of HMessageBox.
enum {
  HMB_OK = 1,          // "Rendben"
  HMB_YESNO = 2,       // "Igen" (default), "Nem"
  HMB_RETRYBACK = 3,   // "Újra", "Vissza"
  HMB_YESNOBACK = 4    // "Igen", "Nem", "Vissza"
};
// Identifiers of the pressed button.
enum {
  HMB_IDOK = 10,
  HMB_IDYES = 11,
  HMB_IDNO = 12,
  HMB_IDRETRY = 13,
  HMB_IDBACK = 14
};

class XlAppServices {
 public:
  virtual ~XlAppServices() {}
  // Modal box with caption and text; returns the identifier of the pressed
  // button (HMB_ID*). owner is the application's window handle or null.
  virtual int HMessageBox(void* owner, const char* caption, const char* text, int buttons) = 0;
  // Progress step of long scans; arguments ignored; returns 0, never fails.
  virtual int xl_waitfv(int a, int b, int c) = 0;
  // Abort poll: 1 when the abort button was pressed, else 0.
  virtual int xl_breakfv() = 0;
  // The engine's write directory with its trailing separator; never null.
  virtual const char* gettmpdir() = 0;
  // FuncReg's 16-bit usage-log switch: non-zero keeps the usage log.
  virtual short funcreg_usagelog() = 0;
  // Shows a page (a file or a web address) in the web browser under a window
  // title; 1 when the browser was started. Headless: 0, nothing started.
  virtual int start_browser(const char* target, const char* title) { return 0; }
  // The status line's text while the engine waits for a lock another
  // running copy holds; null when the wait is over. Only the status line is
  // drawn (the contract above holds). Headless: nothing shown.
  virtual void lock_wait_status(const char* text) {}
  // A user text of the platform layer in the user's language: the
  // Hungarian format (UTF-8, with one "%s" per text given) filled with a and
  // b (UTF-8 paths). Headless: the Hungarian text filled.
  virtual std::string user_text(const char* format, const char* a, const char* b = nullptr);

  // Result-code checks: 0 for a result of 0 or more; otherwise one "Figyelem"
  // box (none for ret_xl_cimmut_open(-3)) and -1. Built on HMessageBox; the
  // application core may override them.
  virtual int ret_xl_cimmut_open(int result);
  virtual int ret_xl_text_opencimmut(int result);
  virtual int ret_xl_cimmut_topic(int code);
};

// Headless services: the box prints "%s %s\r\n" (caption, text) on standard
// output and returns 10, so a yes/no question counts as answered no;
// xl_waitfv returns 0, xl_breakfv 0, gettmpdir the platform layer's write
// directory (io_get_writedir), the usage log is off.
class XlHeadlessServices : public XlAppServices {
 public:
  int HMessageBox(void* owner, const char* caption, const char* text, int buttons) override;
  int xl_waitfv(int a, int b, int c) override;
  int xl_breakfv() override;
  const char* gettmpdir() override;
  short funcreg_usagelog() override;
};

// The services the engine calls: the headless ones until the application
// core installs its own (not owned); a test puts a double in with
// ScopedService.
extern ServiceSlot<XlAppServices> xl_app_services;

// Engine-side calls, forwarded to the installed services.
int HMessageBox(void* owner, const char* caption, const char* text, int buttons);
int xl_waitfv(int a, int b, int c);
int xl_breakfv();
const char* gettmpdir();
short xl_funcreg_usagelog();
int xl_start_browser(const char* target, const char* title);
void xl_lock_wait_status(const char* text);
std::string xl_user_text(const char* format, const char* a, const char* b = nullptr);
int ret_xl_cimmut_open(int result);
int ret_xl_text_opencimmut(int result);
int ret_xl_cimmut_topic(int code);

// The message text of a search result code (negative), as the checks show it.
const char* xl_topic_result_text(int code);

#endif
