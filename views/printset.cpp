// Document views, printing: the print settings file and the active target
// and paper (see printset.h). Relies on the platform file layer, the
// toolkit's option records and external-program table, the translation
// table and the code-page helpers of the application.
#include "views/printset.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/apptext.h"
#include "common/szotar.h"
#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_catalog.h"
#include "toolkit/extprog.h"
#include "toolkit/options.h"
#include "toolkit/tkwin.h"
#include "views/print.h"

int PrintMode = 0;
char printfilename[4097] = "";
char* PrintFileName = printfilename;

namespace {

void set_paper(int i, const char* utf8name, int w, int h) {
  apptext_cwi(utf8name, lapentry[i].name, PRINT_NAMELEN);
  lapentry[i].width = w;
  lapentry[i].height = h;
}

}  // namespace

void printset_path(char* out, int size) {
  const char* dir = gettmpdir();
  std::snprintf(out, (size_t)size, "%s.psprint.ini", dir ? dir : "");
}

void default_lapsizes() {
  for (PaperEntry& p : lapentry) {
    p.name[0] = 0;
    p.width = p.height = 1;
  }
  set_paper(0, "A3", 297, 420);
  set_paper(1, "A4", 210, 297);
  set_paper(2, "A5", 149, 210);
  set_paper(3, "Levél", 216, 279);
  set_paper(4, "B4", 257, 364);
  set_paper(5, "B5", 182, 257);
  set_paper(6, "Egyedi", 0, 0);
}

namespace {

// The defaults of what the start applies: the target and the paper.
void default_choices() {
  printmode = 0;
  std::strcpy(temp_printfilename, "tavorin.ps");
  apptext_cwi("Előnézet", active_megnev, sizeof active_megnev);
  apptext_cwi("A4", active_lapmegnev, sizeof active_lapmegnev);
  egyedi_wmeret = 210;
  egyedi_hmeret = 297;
}

void clear_commands() {
  for (PrintEntry& e : printentry) {
    e.name[0] = 0;
    e.command[0] = 0;
  }
}

}  // namespace

void default_printsettings() {
  default_choices();
  clear_commands();
  char preview[PRINT_NAMELEN];
  apptext_cwi("Előnézet", preview, sizeof preview);
  std::snprintf(printentry[0].name, PRINT_NAMELEN, "%.299s", szotar_fgv(preview));
  const char* tmp = xl_dbase_tmpdir();
  if (!tmp) tmp = "";
  std::snprintf(printentry[0].command, PRINT_CMDLEN, "cat >%stmp.ps;%s -a4 %stmp.ps", tmp,
                extprog_name(1), tmp);
  std::strcpy(printentry[1].name, "Default printer");
  std::strcpy(printentry[1].command, "lpr");
}

int load_printsettings() {
  char path[IO_NAMELEN];
  printset_path(path, sizeof path);
  return printset_read_file(dosptounix(path, nullptr));
}

int save_printsettings() {
  char path[IO_NAMELEN];
  printset_path(path, sizeof path);
  return printset_write_file(path);
}

void printset_apply_target() {
  if (printmode == 1) {
    printfilename[0] = 0;
    for (const PrintEntry& e : printentry)
      if (e.name[0] && std::strcmp(e.name, active_megnev) == 0) {
        std::snprintf(printfilename, sizeof printfilename, "%s", e.command);
        break;
      }
  } else {
    std::snprintf(printfilename, sizeof printfilename, "%s", temp_printfilename);
  }
  PrintMode = printmode;
  PrintFileName = printfilename;
}

void printset_apply_paper() {
  int w = -1, h = -1;
  if (std::strcmp(active_lapmegnev, "Egyedi") == 0) {
    w = egyedi_wmeret;
    h = egyedi_hmeret;
    if (w == 0 || h == 0) {
      w = 210;
      h = 297;
    }
  } else {
    for (const PaperEntry& p : lapentry)
      if (p.name[0] && std::strcmp(p.name, active_lapmegnev) == 0) {
        w = p.width;
        h = p.height;
        break;
      }
  }
  if (w < 0 || !Global_Printer_Settings) return;
  Global_Printer_Settings->pagewidth = w * 10;
  Global_Printer_Settings->pageheight = h * 10;
}

void InitPrinting() {
  // Without a settings file the start needs only the target and the paper;
  // the command table, whose preview entry names the PostScript viewer (a
  // search of the path), is built by the settings dialog, the one reader of
  // the table while the target is the file.
  if (load_printsettings() != 0) {
    default_choices();
    clear_commands();
  }
  default_lapsizes();
  printset_apply_target();
  printset_apply_paper();
}

void printset_sort_entries() {
  std::vector<PrintEntry> v(printentry, printentry + PRINT_ENTRIES);
  std::stable_sort(v.begin(), v.end(), [](const PrintEntry& a, const PrintEntry& b) {
    if (!a.name[0] || !b.name[0]) return a.name[0] && !b.name[0];
    return std::strcmp(a.name, b.name) < 0;
  });
  std::copy(v.begin(), v.end(), printentry);
}
