// Application core: the windows saved at the close and reopened at the next
// start (section Ablakok; see appoptions.h). A title index is kept as an
// export file in the directory "opt" of the temporary directory, a law text
// by its file name. Relies on the settings store, the engine's export,
// import and openers, the result checks and the engine windows.
#include <stdio.h>
#include <string.h>

#include "app/appoptions.h"
#include "common/engresult.h"
#include "app/appservices.h"
#include "app/engwin.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_catalog.h"
#include "engine/xl_centre.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "engine/xl_timestate.h"

namespace {

const char kSection[] = "Ablakok";

// The directory of the export files, with its closing separator.
void opt_dir(char* out, size_t size) { snprintf(out, size, "%sopt/", gettmpdir()); }

void key(char* out, size_t size, const char* stem, int n) { snprintf(out, size, "%s%d", stem, n); }

// Only the export files this module wrote are deleted at the restore: the
// settings file must not be able to name any other file to remove.
bool own_export_file(const char* path, const char* dir) {
  size_t len = strlen(dir);
  if (strncmp(path, dir, len) != 0) return false;
  const char* name = path + len;
  size_t n = strlen(name);
  return n > 4 && !strchr(name, '/') && !strchr(name, '\\') && strcmp(name + n - 4, ".tvk") == 0 &&
         strstr(name, "..") == nullptr;
}

}  // namespace

int saveopenedwindows() {
  char dir[IO_NAMELEN];
  opt_dir(dir, sizeof dir);
  char bare[IO_NAMELEN];
  snprintf(bare, sizeof bare, "%sopt", gettmpdir());
  io_mkdir(bare);
  int n = 0;
  char k[32];
  for (int h = 2000; h <= 4798; h++) {
    if (!app_frame->is_created(h)) continue;
    int slot = handle_to_mt(h);
    int kind = handle_to_tipus(h);
    int dno = slot < 0 ? -1 : xl_dbase_no(slot);
    char fn[IO_NAMELEN + IO_FINDNAMELEN] = "";
    char title[1024] = "";
    if (kind == HK_CIMMUTATO) {
      char name[IO_FINDNAMELEN];
      if (io_uniquenam(dir, name, "tvk") == 0) {
        snprintf(fn, sizeof fn, "%s%s", dir, name);
        if (app_frame->get_caption(h, title, sizeof title) < 0) title[0] = 0;
        xl_cimmut_export(slot, title, 0, fn);
      }
    } else if (kind == HK_JOGSZAB) {
      snprintf(fn, sizeof fn, "%s", xl_text_textname(slot));
    }
    key(k, sizeof k, "type", n);
    WriteIniFileInt(kSection, k, kind);
    key(k, sizeof k, "dno", n);
    WriteIniFileInt(kSection, k, dno);
    key(k, sizeof k, "fn", n);
    WriteIniFile(kSection, k, fn);
    key(k, sizeof k, "title", n);
    WriteIniFile(kSection, k, title);
    n++;
  }
  key(k, sizeof k, "type", n);
  WriteIniFileInt(kSection, k, -1);
  return 0;
}

int restoresavedwindows() {
  char dir[IO_NAMELEN];
  opt_dir(dir, sizeof dir);
  char k[32];
  // The store holds at most 600 lines, so at most 150 windows.
  for (int n = 0; n < INI_MAXLINES; n++) {
    int type = -1, dno = -1;
    char fn[4096], title[4096];
    key(k, sizeof k, "type", n);
    ReadIniFileInt(kSection, k, -1, &type);
    key(k, sizeof k, "dno", n);
    ReadIniFileInt(kSection, k, -1, &dno);
    key(k, sizeof k, "fn", n);
    ReadIniFile(kSection, k, "", fn, sizeof fn);
    key(k, sizeof k, "title", n);
    ReadIniFile(kSection, k, "", title, sizeof title);
    if (type < 0) break;
    if (!fn[0] || io_stat(fn) != 0) continue;
    if (type == HK_CIMMUTATO) {
      int slot = xl_cimmut_import(fn, 1);  // the saved titles replace the visible set
      if (ret_xl_cimmut_open(slot) == 0) {
        int handle = mt_to_handle(slot, HK_CIMMUTATO);
        int dt = xl_dbase_no2dt(xl_dbase_no(slot));
        if (EngineCreateCimmutWindow(dt, slot, handle, "fgv_idm_dbase_open") >= 0)
          app_frame->set_caption(handle, title);
      }
      if (own_export_file(fn, dir)) {
        io_remove(fn);
        char bare[IO_NAMELEN];
        snprintf(bare, sizeof bare, "%.*s", (int)strlen(dir) - 1, dir);
        io_rmdir(bare);
      }
    } else if (type == HK_CENTER) {
      int dt = xl_dbase_no2dt(dno);
      int slot = xl_center_open(dt, 2);
      if (ret_xl_cimmut_open(slot) == 0)
        EngineCreateCenterWindow(dt, slot, mt_to_handle(slot, HK_CENTER), "fgv_idm_dbase_open");
    } else if (type == HK_JOGSZAB) {
      int slot = xl_text_opendbase(dno, fn);
      if (ret_xl_text_opendbase(slot) == 0)
        EngineCreateJogszabWindow(slot, mt_to_handle(slot, HK_JOGSZAB), -1, "XL_CENTERTEXT", 0,
                                  0, 0);
    }
  }
  return 0;
}
