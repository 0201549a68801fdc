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

int printmode = 0;
char temp_printfilename[4097] = "tavorin.ps";
char active_megnev[PRINT_NAMELEN] = "";
PrintEntry printentry[PRINT_ENTRIES];
char active_lapmegnev[PRINT_NAMELEN] = "A4";
int egyedi_wmeret = 210, egyedi_hmeret = 297;
PaperEntry lapentry[PAPER_ENTRIES];

int PrintMode = 0;
char printfilename[4097] = "";
char* PrintFileName = printfilename;

namespace {

// Offsets of the file layout.
enum {
  kOffMode = 0,
  kOffFile = 4,
  kOffActive = 260,
  kOffEntries = 560,
  kEntrySize = PRINT_NAMELEN + PRINT_CMDLEN,  // 4,397
  kOffPaper = kOffEntries + PRINT_ENTRIES * kEntrySize,  // 220,410
  kOffWidth = kOffPaper + PRINT_NAMELEN,                 // 220,710
  kOffHeight = kOffWidth + 4,
};
static_assert(kOffHeight + 4 == PRINTSET_FILESIZE, "print settings layout");

void put32(unsigned char* p, int32_t v) {
  uint32_t u = (uint32_t)v;
  for (int i = 0; i < 4; i++) p[i] = (unsigned char)(u >> (8 * i));
}
int32_t get32(const unsigned char* p) {
  return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}

// Copies a fixed field into a string buffer, always terminated.
void get_text(char* dst, size_t room, const unsigned char* src, size_t field) {
  size_t n = field < room ? field : room;
  std::memcpy(dst, src, n);
  dst[n - 1] = 0;
}

void put_text(unsigned char* dst, size_t field, const char* src) {
  std::memset(dst, 0, field);
  std::strncpy((char*)dst, src, field - 1);
}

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

void default_printsettings() {
  printmode = 0;
  std::strcpy(temp_printfilename, "tavorin.ps");
  for (PrintEntry& e : printentry) {
    e.name[0] = 0;
    e.command[0] = 0;
  }
  char preview[PRINT_NAMELEN];
  apptext_cwi("Előnézet", preview, sizeof preview);
  std::snprintf(printentry[0].name, PRINT_NAMELEN, "%.299s", szotar_fgv(preview));
  const char* tmp = xl_dbase_tmpdir();
  if (!tmp) tmp = "";
  std::snprintf(printentry[0].command, PRINT_CMDLEN, "cat >%stmp.ps;%s -a4 %stmp.ps", tmp,
                ExtApps[1], tmp);
  std::strcpy(printentry[1].name, "Default printer");
  std::strcpy(printentry[1].command, "lpr");
  std::strcpy(active_megnev, preview);
  apptext_cwi("A4", active_lapmegnev, sizeof active_lapmegnev);
  egyedi_wmeret = 210;
  egyedi_hmeret = 297;
}

int load_printsettings() {
  char path[IO_NAMELEN];
  printset_path(path, sizeof path);
  FILE* f = std::fopen(dosptounix(path, nullptr), "rb");
  if (!f) return 1;
  std::vector<unsigned char> d(PRINTSET_FILESIZE);
  size_t got = std::fread(d.data(), 1, d.size(), f);
  std::fclose(f);
  if (got != d.size()) return 1;
  printmode = get32(&d[kOffMode]);
  get_text(temp_printfilename, sizeof temp_printfilename, &d[kOffFile], PRINT_FILENAME_STORED);
  get_text(active_megnev, sizeof active_megnev, &d[kOffActive], PRINT_NAMELEN);
  for (int i = 0; i < PRINT_ENTRIES; i++) {
    const unsigned char* e = &d[kOffEntries + (size_t)i * kEntrySize];
    get_text(printentry[i].name, PRINT_NAMELEN, e, PRINT_NAMELEN);
    get_text(printentry[i].command, PRINT_CMDLEN, e + PRINT_NAMELEN, PRINT_CMDLEN);
  }
  get_text(active_lapmegnev, sizeof active_lapmegnev, &d[kOffPaper], PRINT_NAMELEN);
  egyedi_wmeret = get32(&d[kOffWidth]);
  egyedi_hmeret = get32(&d[kOffHeight]);
  return 0;
}

int save_printsettings() {
  std::vector<unsigned char> d(PRINTSET_FILESIZE, 0);
  put32(&d[kOffMode], printmode);
  put_text(&d[kOffFile], PRINT_FILENAME_STORED, temp_printfilename);
  put_text(&d[kOffActive], PRINT_NAMELEN, active_megnev);
  for (int i = 0; i < PRINT_ENTRIES; i++) {
    unsigned char* e = &d[kOffEntries + (size_t)i * kEntrySize];
    put_text(e, PRINT_NAMELEN, printentry[i].name);
    put_text(e + PRINT_NAMELEN, PRINT_CMDLEN, printentry[i].command);
  }
  put_text(&d[kOffPaper], PRINT_NAMELEN, active_lapmegnev);
  put32(&d[kOffWidth], egyedi_wmeret);
  put32(&d[kOffHeight], egyedi_hmeret);
  char path[IO_NAMELEN];
  printset_path(path, sizeof path);
  return io_atomic_write(path, d.data(), d.size()) == 0 ? 0 : 1;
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
  print_register();
  if (load_printsettings() != 0) default_printsettings();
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

namespace {

// The frame calls InitPrinting at start-up once this module is linked.
struct Registrar {
  Registrar() {
    if (!tk_hooks.InitPrinting) tk_hooks.InitPrinting = InitPrinting;
  }
} registrar;

}  // namespace
