// Document engine: usage log and database self-test; see xl_log.h. Relies on
// the application-core services, the catalogue, the openers, the switches,
// the record readers, the look-ups (pictures) and the centre lists.
#include "engine/xl_log.h"

#include <stdio.h>
#include <string.h>

#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_catalog.h"
#include "engine/xl_lookup.h"
#include "engine/xl_open.h"
#include "engine/xl_records.h"
#include "engine/xl_centre.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"

namespace {

// Appends semicolon-separated event lines to a log and checks databases by opening what they list
// and printing what fails. Teszteljunk turns a number into a catalogue index, or walks the
// catalogue, and hands each index to dbteszt. That either opens a centre list and passes it to
// CenterTest, or opens a title index and samples ten rows. CenterTest calls itself for a centre
// file named in a line. The log functions share this one handle, so writelogfile does nothing
// until openlogfile has succeeded.
IO_FILE* logfile = nullptr;

// Centre line types the self-test knows.
enum {
  kHeading = 1,
  kTitleIndex = 2,
  kNarrowing = 3,
  kText = 4,
  kSheet = 6,
  kWord = 7,
  kSlides = 9,
  kCentre = 12,
  kHelp = 13,
  kPdf = 14,
  kPicture = 15,
  kMetafile = 16,
};

void say(const char* text) {
  fputs(text, stdout);
  fflush(stdout);
}

}  // namespace

void openlogfile() {
  // A second call while the log is open stops here, so the open handle is not overwritten and
  // lost.
  if (!xl_funcreg_usagelog() || logfile) return;
  char path[XL_PATHMAX + 1];
  int n = snprintf(path, sizeof path, "%swintrel.log", gettmpdir());
  if (n < 0 || n > XL_PATHMAX) return;
  logfile = io_fopen(path, "ab", 0);
}

void closelogfile() {
  if (!xl_funcreg_usagelog()) return;
  if (logfile) io_fclose(logfile);
  // Cleared so that a later openlogfile can open the log again and writelogfile does not use a
  // closed handle.
  logfile = nullptr;
}

int writelogfile(const char* f1, const char* f2, const char* f3, const char* f4, const char* f5,
                 const char* f6, const char* f7, const char* f8, const char* f9, const char* f10) {
  if (!xl_funcreg_usagelog() || !logfile) return 0;
  const char* f[10] = {f1, f2, f3, f4, f5, f6, f7, f8, f9, f10};
  int rc = 0;
  // A separator follows an empty field too, which keeps the columns in place: f1 = "a", f3 = "b"
  // and the rest null give "a;;b;;;;;;;".
  for (int k = 0; k < 10; k++) {
    if (f[k] && f[k][0]) rc = io_fputs(f[k], logfile);
    rc = io_fputs(k < 9 ? ";" : "\r\n", logfile);
  }
  io_fflush(logfile);
  return rc;
}

long CenterTest(int slot) {
  long row = 0;
  for (;; row++) {
    // Record and count are fetched anew on each pass, so a change in the number of visible rows
    // during the loop is followed.
    liststru* l = xl_list_rec(slot);
    if (!l || row >= l->visiblecount) break;
    // Kept out of the stack: nested centre files recurse once per level.
    static char text[XL_TEXTBUF];
    static char msg[XL_TEXTBUF + 64];
    const char* t = xl_center_para(slot, row);
    hl_strncpy(text, t ? t : "", sizeof text - 1);
    text[strcspn(text, "\r\n")] = 0;
    snprintf(msg, sizeof msg, "hiba a %s sor megnyitasakor\r\n", text);
    switch (xl_center_type(slot, row, nullptr)) {
      case kHeading:
        xl_center_bontogat(slot, row);
        break;
      case kTitleIndex:
      case kNarrowing: {
        long chain = 0;
        int s = xl_center_openline(slot, row, &chain);
        if (s < 0)
          say(msg);
        else
          xl_list_close(s);
        break;
      }
      case kText: {
        long chain = 0;
        int s = xl_center_openline(slot, row, &chain);
        // A negative s is not tested here; the result check receives it and decides whether the
        // message is printed.
        if (ret_xl_text_opencimmut(s) != 0)
          say(msg);
        else
          xl_text_close(s);
        break;
      }
      case kSheet:
      case kWord:
      case kSlides:
      case kHelp:
      case kPdf:
      case kPicture:
      case kMetafile: {
        int db = -1;
        char name[XL_PATHMAX + 1] = "", path[XL_PATHMAX + 1] = "";
        // A line that yields no file name is passed over without a message.
        if (xl_center_filename(slot, row, &db, name, XL_PATHMAX) != 0 || !name[0]) break;
        if (xl_dbase_graf(db, name, path) != 0)
          say(msg);
        else if (strstr(path, "$$$"))
          io_remove(path);  // the unpacked copy is not kept
        break;
      }
      case kCentre: {
        int db;
        char name[XL_PATHMAX + 1];
        int s = -1;
        // Skipped words do not count, so "x CENTER 3, abc # y" gives 2 with name "abc". A line
        // that does not parse leaves s at -1 and is reported like a failed open.
        if (sscanf(text, "%*s CENTER %d, %4096s # %*s", &db, name) == 2)
          s = xl_center_opencenter(1, name);
        if (s < 0) {
          say(msg);
        } else {
          // The nested call overwrites the static text and msg, so neither may be read after it;
          // the next row fills them again.
          CenterTest(s);
          xl_center_close(s);
        }
        break;
      }
      default:
        break;
    }
  }
  return row;
}

int dbteszt(int dbase) {
  int no = xl_dbase_dt2no(dbase);
  char msg[128];
  if (xl_dbase_iscenter(dbase)) {
    int s = xl_center_open(dbase, 1);
    if (ret_xl_cimmut_open(s) != 0) {
      snprintf(msg, sizeof msg, "hiba a %d adatbazis center megnyitasakor\r\n", no);
      say(msg);
      return 0;
    }
    CenterTest(s);
    xl_center_close(s);
    return 0;
  }
  int cim = xl_cimmut_open(dbase, 0);
  if (cim < 0) {
    snprintf(msg, sizeof msg, "hiba a %d adatbazis cimmutato megnyitasakor\r\n", no);
    say(msg);
    return 0;
  }
  for (int k = 0; k < 10; k++) {
    liststru* l = xl_list_rec(cim);
    long n = io_random(l ? (int)l->visiblecount : 0);
    int t = xl_text_opencimmut(cim, n, 0xFFF2, 0xFFF2);
    if (t < 0) {
      snprintf(msg, sizeof msg, "hiba a %d adatbazis cimmutato %d sor megnyitasakor\r\n", no, k);
      say(msg);
      continue;
    }
    // Run only to exercise the reading of the text; the result is ignored.
    xl_text_isWMF(t, nullptr, nullptr);
    xl_text_close(t);
  }
  xl_cimmut_close(cim);
  return 0;
}

int Teszteljunk(int number) {
  if (number != -1) {
    // Only an unknown number gives -1 here; failures found by the test itself are printed and
    // still return 0.
    int dbase = xl_dbase_no2dt(number);
    if (dbase < 0) return -1;
    return dbteszt(dbase);
  }
  // Every installed database of the catalogue; placeholders have no files.
  for (int i = 0; i < DBASEMAX; i++)
    if (xl_dbase_checkdbasecount(i) == 0 && xl_dbase_dt2no(i) >= 0 && !xl_dbase_ismissingdbase(i))
      dbteszt(i);
  return 0;
}
