// Application core: activating a centre line (see winproc_center.h).
#include "app/winproc_center.h"
#include "common/cmdids.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/appdirs.h"
#include "app/appservices.h"
#include "app/appoptions.h"
#include "app/cmdhandlers.h"
#include "app/dispatch.h"
#include "common/engresult.h"
#include "app/engwin.h"
#include "app/linkfollow_lists.h"
#include "app/menurefresh.h"
#include "common/messages.h"
#include "app/startup.h"
#include "dialogs/noticedlg.h"
#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_centre.h"
#include "engine/xl_lookup.h"
#include "engine/xl_records.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"
#include "engine/xl_timestate.h"
#include "toolkit/extprog.h"
#include "views/forward.h"
#include "toolkit/stubs.h"

namespace {

const char kCaption[] = "Figyelem";
const char kNotAvailable[] = "Ez az anyag nem elérhető.";
const char kAddressList[] =
    "A címjegyzék adatai a közreadó szervek nyilvános közléseiből származnak.";
const char kNoHungarian[] = "Ehhez a témához nincs közölhető magyar nyelvű szöveg.";
const char kInstallCentre[] =
    "Ennek a tartalomnak a megnyitásához a tartalmazó terméket is telepíteni kell.";

// Blocks in this file that hold an EngwinPass end before this is called, so the pass is not held
// while the box is up.
void notice(const char* text) { app_boxes->box(kCaption, text, 1); }

// The raw line of a visible row ("" when it cannot be read).
std::string line_of(int slot, long row) {
  EngwinPass p;
  // The returned string is built before p is destroyed, so the engine's text is copied while the
  // pass is still held.
  const char* t = xl_center_para(slot, row);
  return t ? t : "";
}

// The line's file fetched from its database's picture store into a local
// path; false (and the notice) when it cannot be provided.
bool fetch(int slot, long row, char* path) {
  // xl_center_filename fills dt with the database that owns the file, and the picture store is
  // then asked for the name in that database. The caller's path buffer receives the local file.
  int dt = -1;
  char name[257] = "";
  int r;
  {
    EngwinPass p;
    r = xl_center_filename(slot, row, &dt, name, sizeof name);
    if (r == 0 && name[0]) r = outside_programs->fetch(dt, name, path);
  }
  // An empty name counts as a failure even when r is 0, because the store was then not asked and
  // path holds nothing new.
  if (r != 0 || !name[0]) {
    notice(kNotAvailable);
    return false;
  }
  return true;
}

// Moves a fetched temporary file ("...$$$") to the same name with `ext`.
void rename_temp(char* path, const char* ext) {
  // With ext "htm", "/tmp/ab.$$$" becomes "/tmp/ab.htm". A path without the marker stays as it is.
  char* d = strstr(path, "$$$");
  if (!d) return;
  std::string to(path);
  to.replace((size_t)(d - path), 3, ext);
  // path changes only after the rename succeeded, so on failure the caller still opens the file
  // under its old name. The buffer must hold XL_PATHMAX + 1 bytes.
  if (io_rename(path, to.c_str()) == 0) snprintf(path, XL_PATHMAX + 1, "%s", to.c_str());
}

// A program named by a centre file runs from the program directory only:
// a name with a directory part, a parent step or a quote is refused.
bool program_name_ok(const char* name) {
  // An empty name is refused too, since the path would then be the bare program directory. A quote
  // would end the quoted command line that run_program builds too early.
  return name[0] && name[0] != '/' && !strstr(name, "..") && !strchr(name, '"') &&
         !strchr(name, '\\');
}

// Title index (type 2) or topic (type 3) of the line in a window.
long open_list(unsigned handle, int slot, long row, int type) {
  int dno;
  {
    EngwinPass p;
    dno = xl_dbase_no(slot);
  }
  if (dno == 32) {
    // The notice comes before the open and does not stop it.
    std::string line = line_of(slot, row);
    if (line.find("0001.s32") != std::string::npos || line.find("0001.S32") != std::string::npos)
      notice(kAddressList);
  }
  int list;
  {
    EngwinPass p;
    list = xl_center_openline(slot, row, nullptr);
  }
  engwin_testlog("centreopen %u %ld %d %d", handle, row, type, list);
  // This is the one path on which activating a line returns 0; the other outcomes, failures
  // included, return 1.
  if (list < 0) {
    notice(engresult_many_windows);
    return 0;
  }
  int dt, ldno, online;
  long rows;
  {
    EngwinPass p;
    dt = xl_list_get_dbaseno(list);
    ldno = xl_dbase_no(list);
    rows = xl_cimmut_paracount(list);
    online = xl_dbase_isonline(list);
  }
  // An empty list of database 49 is closed here because no window will take it over. Empty lists
  // of other databases are still shown.
  if (rows <= 0 && ldno == 49) {
    notice(kNoHungarian);
    engwin_close_titles(list);
    return 1;
  }
  if (engwin_show_titles(dt, list, "XL_CENTERCIMMUT|XL_CENTERTOPIC") < 0) return 1;
  // The command follows only for a title index, never for a topic, and only once the window is up.
  // The option must be on, none of argv_r, argv_s and argv_a set, and the list not online.
  if (type == XL_CENTER_CIMMUTATO && opciorendszer_szukit && !argv_r && !argv_s && !argv_a &&
      online != 1)
    fgv_wintrel(WM_COMMAND, IDM_CIMMUTATO_TOPICLOAD, 0);
  return 1;
}

// The line's text in a law-text window, at the line's paragraph; a picture
// document also in a picture window beside it.
long open_text(unsigned handle, int slot, long row) {
  // -1 stands for "no paragraph given"; the window is then not moved after opening.
  long chain = -1;
  int text;
  {
    EngwinPass p;
    text = xl_center_openline(slot, row, &chain);
  }
  engwin_testlog("centreopen %u %ld %d %d", handle, row, XL_CENTER_SZOVEG, text);
  if (ret_xl_text_opencimmut(text) != 0) return 1;
  int th = mt_to_handle(text, HK_JOGSZAB);
  // Without a window nothing else here would release the opened text, so it is closed on failure.
  if (EngineCreateJogszabWindow(text, th, -1, "XL_CENTERTEXT", 1, 1, 1) < 0) {
    EngwinPass p;
    xl_text_close(text);
    return 1;
  }
  if (chain != -1) cmd_windows->gotoline(th, chain);
  char path[4200] = "", name[600] = "", title[256] = "";
  int wmf;
  {
    EngwinPass p;
    wmf = xl_text_isWMF(text, path, name);
    // The title is copied under the pass because it is used after the pass has ended.
    snprintf(title, sizeof title, "%s", xl_center_str(slot, row));
  }
  if (wmf == 1) {
    int pic = EngineCreateWMFWindow(text, mt_to_handle(text, HK_WMF), 0, title, "");
    if (pic != -1) {
      app_frame->show2(pic, th);
      app_frame->activate(pic);
      menulst_frissit(HK_WMF, text);
    }
  }
  return 1;
}

// Another centre file: the language's variant first (its name's last
// character 2 for English, 3 for German), then the name as written.
long open_centre(unsigned handle, int slot, long row) {
  std::string line = line_of(slot, row);
  int number = 0;
  char name[257] = "";
  // The first word is skipped, so "7 CENTER 3, abc1 x" gives number 3 and name "abc1". Both values
  // must be read, otherwise nothing opens and no notice appears. The width 256 leaves room for the
  // terminator in name.
  if (sscanf(line.c_str(), "%*s CENTER %d, %256s", &number, name) != 2) return 1;
  char variant[257];
  snprintf(variant, sizeof variant, "%s", name);
  size_t n = strlen(variant);
  // With language 1 "abc1" becomes "abc2", with language 2 "abc3". Other languages leave the
  // variant equal to the name.
  if (n && opciorendszer_language == 1) variant[n - 1] = '2';
  if (n && opciorendszer_language == 2) variant[n - 1] = '3';
  int list;
  {
    EngwinPass p;
    list = xl_center_opencenter(2, variant);
    // A missing language variant is no error by itself; the notice appears only when the name as
    // written fails too.
    if (list < 0) list = xl_center_opencenter(2, name);
  }
  engwin_testlog("centreopen %u %ld %d %d", handle, row, XL_CENTER_CENTER, list);
  if (list < 0) {
    notice(kInstallCentre);
    return 1;
  }
  int dt;
  {
    EngwinPass p;
    dt = xl_list_get_dbaseno(list);
  }
  if (EngineCreateCenterWindow(dt, list, mt_to_handle(list, HK_CENTER), "center_enter_center") <
      0) {
    EngwinPass p;
    xl_center_close(list);
  }
  return 1;
}

// A program line: a spreadsheet or page of the program directory, or a
// program of it.
void run_program(int slot, long row) {
  char name[257] = "";
  {
    EngwinPass p;
    if (xl_center_filename(slot, row, nullptr, name, sizeof name) != 0) return;
  }
  if (!program_name_ok(name)) {
    notice(kNotAvailable);
    return;
  }
  std::string path = std::string(getprogdir()) + name;
  // strstr matches anywhere in the name, so ".xlsx" and ".html" are also taken by these branches.
  // Names matching neither are run as programs.
  if (strstr(name, ".xls") || strstr(name, ".XLS")) {
    if (!outside_programs->start_excel(path.c_str())) notice("Az Excel elindítása nem sikerült!");
  } else if (strstr(name, ".htm") || strstr(name, ".HTM")) {
    outside_programs->start_browser(path.c_str(), nullptr, "", 0);
  } else {
    // The quotes keep a path with blanks together as one program name.
    outside_programs->run_exe(("\"" + path + "\"").c_str());
  }
}

}  // namespace

// Reads the line's type from the engine and carries out the action for it: opening a list, text,
// picture or further centre file, or handing a file, page or address to an outside program. Files
// from the picture store are first fetched to a local path, and some are renamed so that their
// extension fits the program that opens them. Engine calls made here run inside short EngwinPass
// blocks, which end before windows, notices or programs are started.
long center_open_line(unsigned handle, int slot, long row) {
  int expanded = 0, type, dno;
  {
    EngwinPass p;
    type = xl_center_type(slot, row, &expanded);
    dno = xl_dbase_no(slot);
  }
  engwin_testlog("centreline %u %ld %d", handle, row, type);
  char path[XL_PATHMAX + 1] = "";
  switch (type) {
    case XL_CENTER_FEJLEC:
      // expanded was read before the row is changed below, so this check sees the heading as it
      // stood when activated.
      if (jogerosmasodfok_due(dno, line_of(slot, row).c_str(), expanded)) jogerosmasodfok_show();
      {
        EngwinPass p;
        xl_center_bontogat(slot, row);
      }
      cmd_windows->refresh((int)handle);
      return 1;
    case XL_CENTER_CIMMUTATO:
    case XL_CENTER_SZUKITES: return open_list(handle, slot, row, type);
    case XL_CENTER_SZOVEG: return open_text(handle, slot, row);
    case XL_CENTER_EXCEL:
      // When fetch fails it has already shown its notice, and the && keeps a second one from
      // appearing.
      if (fetch(slot, row, path) && !outside_programs->start_excel(path))
        notice("Az Excel elindítása nem sikerült!");
      return 1;
    case XL_CENTER_WORD:
      if (fetch(slot, row, path) && !outside_programs->start_ww(path, 1))
        notice("A WinWord elindítása nem sikerült!");
      return 1;
    case XL_CENTER_WWW: {
      char name[257] = "";
      {
        EngwinPass p;
        if (xl_center_filename(slot, row, nullptr, name, sizeof name) != 0) name[0] = 0;
      }
      if (name[0] == 'h' && strlen(name) > 4 && name[4] == ':') {
        outside_programs->start_browser(name, nullptr, name, 0);
        return 1;
      }
      char title[256];
      {
        EngwinPass p;
        snprintf(title, sizeof title, "%.255s", xl_center_str(slot, row));
      }
      if (!fetch(slot, row, path)) return 1;
      // The rename must come before the start, since the browser is given the path as it stands
      // afterwards.
      rename_temp(path, "htm");
      outside_programs->start_browser(path, nullptr, title, 0);
      return 1;
    }
    case XL_CENTER_POWERPOINT:
      if (fetch(slot, row, path)) outside_programs->start_ppt(path);
      return 1;
    case XL_CENTER_PROGRAM: run_program(slot, row); return 1;
    case XL_CENTER_MAIL: {
      char address[257] = "";
      {
        EngwinPass p;
        if (xl_center_filename(slot, row, nullptr, address, sizeof address) != 0) return 1;
      }
      // "<number> MAIL , <address> # <title>": the address is one word.
      char* blank = strchr(address, ' ');
      if (blank) *blank = 0;
      outside_programs->send_mail(address, "", "");
      return 1;
    }
    case XL_CENTER_CENTER: return open_centre(handle, slot, row);
    case XL_CENTER_PDF:
      if (!fetch(slot, row, path)) return 1;
      rename_temp(path, "pdf");
      outside_programs->shell_exec(path, 0);
      return 1;
    case XL_CENTER_BITMAP: {
      if (!fetch(slot, row, path)) return 1;
      const char* tmp = gettmpdir();
      char name[IO_NAMELEN];
      // The picture gets a fresh unique name instead of going through rename_temp, and it is
      // opened only if the move to that name succeeded.
      if (io_uniquenam(tmp, name, "bmp") != 0) return 1;
      char to[XL_PATHMAX + 1];
      snprintf(to, sizeof to, "%s%s", tmp, name);
      if (io_rename(path, to) == 0) outside_programs->shell_exec(to, 0);
      return 1;
    }
    case XL_CENTER_WMF: {
      char name[257] = "", title[600];
      {
        EngwinPass p;
        if (xl_center_filename(slot, row, nullptr, name, sizeof name) != 0) name[0] = 0;
        // The title is that of the whole list, unlike the picture beside a law text, which takes
        // the row's text.
        snprintf(title, sizeof title, "%s", xl_list_get_title(slot));
      }
      // The name only decides whether a window opens; the window itself is given the slot, and
      // nothing is fetched here.
      if (name[0]) EngineCreateWMFWindow(slot, mt_to_handle(slot, HK_WMF), 0, title, "");
      return 1;
    }
  }
  // None, unavailable, help: nothing to open.
  return 1;
}
