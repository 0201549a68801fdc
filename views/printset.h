// Document views, printing: the print settings. Where PostScript output goes
// (a file of the temporary directory or a named print command) and the paper
// size, kept in the fixed-layout file ".psprint.ini" of the temporary
// directory (layout in docs/formats.md), loaded at start-up and edited in the
// print settings dialog (views/printdlg.h). Names are kept in the program's
// code page (CWI-2). Relies on the platform file layer, the option records
// of the toolkit, the external-program table (the PostScript viewer of the
// preview entry) and the translation table.
#ifndef XT_VIEWS_PRINTSET_H
#define XT_VIEWS_PRINTSET_H

#include <cstdint>

enum {
  PRINT_ENTRIES = 50,
  PAPER_ENTRIES = 20,
  PRINT_NAMELEN = 300,
  PRINT_CMDLEN = 4097,
  PRINT_FILENAME_STORED = 256,
  PRINTSET_FILESIZE = 220718,
};

struct PrintEntry {
  char name[PRINT_NAMELEN];  // "" = free entry
  char command[PRINT_CMDLEN];
};

struct PaperEntry {
  char name[PRINT_NAMELEN];  // "" = no paper
  int32_t width;             // mm
  int32_t height;            // mm
};

// The settings as loaded and edited.
extern int printmode;                      // 0 file, 1 command
extern char temp_printfilename[4097];      // stored with 256 bytes
extern char active_megnev[PRINT_NAMELEN];  // name of the active command
extern PrintEntry printentry[PRINT_ENTRIES];
extern char active_lapmegnev[PRINT_NAMELEN];  // name of the active paper
extern int egyedi_wmeret, egyedi_hmeret;      // custom paper, mm
extern PaperEntry lapentry[PAPER_ENTRIES];

// The active target that printing reads: PrintMode 0 file, 1 command;
// PrintFileName points to printfilename (a file name or a command line).
extern int PrintMode;
extern char printfilename[4097];
extern char* PrintFileName;

// The file's path: the temporary directory + ".psprint.ini".
void printset_path(char* out, int size);
// Defaults of everything the file holds.
void default_printsettings();
// Rebuilds the paper table (A3, A4, A5, "Levél", B4, B5, "Egyedi").
void default_lapsizes();
// 0 loaded; 1 when the file is missing or shorter than the layout (nothing
// changed then).
int load_printsettings();
// Replaces the file at once (a temporary file renamed over it). 0 or 1.
int save_printsettings();
// The same for the file at `path`; the settings file's bytes are read and
// written by these two alone (they need no display).
int printset_read_file(const char* path);
int printset_write_file(const char* path);

// The active target from printmode, the active command name and the file name.
void printset_apply_target();
// The paper size of the active paper into Global_Printer_Settings (x 10).
// "Egyedi" takes the custom size (210 x 297 when a side is 0); an unknown
// name leaves the size as it was.
void printset_apply_paper();

// Start-up: load (or the defaults), paper table, active target, paper size.
void InitPrinting();

// Sorts the command entries: empty names last, the others by byte order.
void printset_sort_entries();

#endif
