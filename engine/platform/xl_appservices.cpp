// Document engine, platform layer: the installed application-core services,
// the headless default and the engine-side forwarding functions.
// Relies on xl_appservices.h, xl_io.h (write directory) and the C library.
#include "engine/platform/xl_appservices.h"

#include "engine/platform/xl_io.h"

#include <stdio.h>
#include <string.h>

namespace {

// Carries the engine's plain function calls through one slot to whichever service object is
// installed, starting with this headless one, which prints message boxes and never reports an
// abort. The slot is read anew on each call, so an exchange takes effect from the next call on.
// The result checks live in the base class and show their text through the virtual message box, so
// an object that overrides only the box gets them in its own window.
XlHeadlessServices headless;

const char kManyWindows[] = "Több ablak nem nyitható meg, zárjon be néhányat a nem használtak közül!";

}  // namespace

// Several codes share a text, and a code with no case of its own, such as -8 or -20, gets the bare
// failure text. The result is a literal, so callers must not free it.
const char* xl_topic_result_text(int code) {
  switch (code) {
    case -77: return "Keresés sikertelen!\n\nTúl sok összetétel.";
    case -26: return "Keresés sikertelen!\n\nA megadott karaktersorozat nem kereshető.";
    case -22: return "Keresés sikertelen!\n\nEredmény kiértékelési hiba.";
    case -19:
    case -7: return "Keresés megszakítva!";
    case -18: return "Keresés sikertelen!\n\nIndex olvasási hiba.";
    case -17: return "Keresés sikertelen!\n\nIdeiglenes file művelet hiba.";
    case -16: return "Keresés sikertelen!\n\nTúl sok szó.";
    case -15: return "Keresés sikertelen!\n\nRossz karakter.";
    case -14:
    case -5:
    case -4: return "Keresés sikertelen!\n\nHibás index.";
    case -13:
    case -3:
    case -1: return "Keresés sikertelen!\n\nHiányzó index.";
    case -12:
    case -2: return "Keresés sikertelen!\n\nKevés memória.";
    case -11: return "Keresés sikertelen!\n\nA szavak közül valamelyik nem található.";
    case -6: return "Keresés sikertelen!\n\nTúl sok találat.";
    default: return "Keresés sikertelen!";
  }
}

int XlAppServices::ret_xl_cimmut_open(int result) {
  if (result >= 0) return 0;
  // -3 is the one failure that shows no box, yet the caller still gets -1; -1, -4 and below get
  // the general text.
  if (result == -2)
    HMessageBox(nullptr, "Figyelem", kManyWindows, HMB_OK);
  else if (result != -3)
    HMessageBox(nullptr, "Figyelem", "Címmutató megnyitása sikertelen!", HMB_OK);
  return -1;
}

int XlAppServices::ret_xl_text_opencimmut(int result) {
  if (result >= 0) return 0;
  const char* text;
  // Results of 0 or more have already left, so the >= -3 test below stands for exactly -1, -2 and
  // -3.
  if (result == -5)
    text = "A szürke sorok nem elérhetők, nyissa meg az aktív sorokat.";
  else if (result >= -3)
    text = kManyWindows;
  else if (result == -7)
    text = "A most letöltött címmutatóban már nem szerepel a kiválasztott jogszabály.";
  else
    text = "Szöveg megnyitása sikertelen!";  // -8 and below; -4 and -6 too
  HMessageBox(nullptr, "Figyelem", text, HMB_OK);
  return -1;
}

int XlAppServices::ret_xl_cimmut_topic(int code) {
  if (code >= 0) return 0;
  HMessageBox(nullptr, "Figyelem", xl_topic_result_text(code), HMB_OK);
  return -1;
}

int XlHeadlessServices::HMessageBox(void*, const char* caption, const char* text, int) {
  // Null texts are replaced because printf must not be given a null for %s.
  printf("%s %s\r\n", caption ? caption : "", text ? text : "");
  // Flushed at once, so the line is not held in the buffer when standard output is a pipe or file.
  fflush(stdout);
  return HMB_IDOK;
}

std::string XlAppServices::user_text(const char* format, const char* a, const char* b) {
  // Sized for the whole format, both texts and the terminator. Each %s filled frees two
  // characters, so one %s per text always fits: a format of 10 characters with a text of 3 gets 14
  // bytes and uses 12. format must not be null and may hold no other conversions; a null a or b
  // counts as empty.
  std::string out(strlen(format) + strlen(a ? a : "") + strlen(b ? b : "") + 1, '\0');
  snprintf(&out[0], out.size(), format, a ? a : "", b ? b : "");
  // Cuts the unused zero bytes off the end, so that size() is the length of the text.
  out.resize(strlen(out.c_str()));
  return out;
}

int XlHeadlessServices::xl_waitfv(int, int, int) { return 0; }
int XlHeadlessServices::xl_breakfv() { return 0; }

// The write directory the catalogue gave the platform layer.
const char* XlHeadlessServices::gettmpdir() { return io_get_writedir(); }

short XlHeadlessServices::funcreg_usagelog() { return 0; }

ServiceSlot<XlAppServices> xl_app_services(&headless);

int HMessageBox(void* owner, const char* caption, const char* text, int buttons) {
  return xl_app_services->HMessageBox(owner, caption, text, buttons);
}
int xl_waitfv(int a, int b, int c) { return xl_app_services->xl_waitfv(a, b, c); }
int xl_breakfv() { return xl_app_services->xl_breakfv(); }
const char* gettmpdir() { return xl_app_services->gettmpdir(); }
short xl_funcreg_usagelog() { return xl_app_services->funcreg_usagelog(); }
// An installed object that does not override start_browser answers 0 here, as the headless one
// does, so callers must allow for no page being shown.
int xl_start_browser(const char* target, const char* title) {
  return xl_app_services->start_browser(target, title);
}
void xl_lock_wait_status(const char* text) { xl_app_services->lock_wait_status(text); }
std::string xl_user_text(const char* format, const char* a, const char* b) {
  return xl_app_services->user_text(format, a, b);
}
// These three go through the slot too, so an override of a whole check is honoured, not just one
// of the box.
int ret_xl_cimmut_open(int result) { return xl_app_services->ret_xl_cimmut_open(result); }
int ret_xl_text_opencimmut(int result) { return xl_app_services->ret_xl_text_opencimmut(result); }
int ret_xl_cimmut_topic(int code) { return xl_app_services->ret_xl_cimmut_topic(code); }
