// Document views, printing: the print settings dialog "PostScript nyomtatás
// beállításai" (paper size, file or named print command, the command table
// with add, modify and delete) and its command dialog "Parancssor
// beállítás", both built in code through the toolkit's dialog engine from
// the control tables below (which the tests check for controls hiding one
// another). The table edits themselves are plain functions over views/printset.h, so they
// can be checked without a dialog. Relies on the dialog engine and controls
// of the toolkit and the application's message box.
#ifndef XT_VIEWS_PRINTDLG_H
#define XT_VIEWS_PRINTDLG_H

// Control ids of the settings dialog.
enum {
  PSD_BACK = 100,
  PSD_OK = 101,
  PSD_GROUP = 110,
  PSD_TOFILE = 111,
  PSD_TOCOMMAND = 112,
  PSD_FILENAME = 113,
  PSD_COMMANDS = 114,
  PSD_ADD = 115,
  PSD_MODIFY = 116,
  PSD_DELETE = 117,
  PSD_PAPER = 118,
  PSD_WIDTH = 119,
  PSD_HEIGHT = 120,
  PSD_FILELABEL = 201,
  PSD_COMMANDLABEL = 202,
  // Command dialog.
  PCD_NAME = 105,
  PCD_COMMAND = 106,
};

// One control of the two dialogs: its kind as a template gives it (RS_CT_*
// of toolkit/resfile.h: static, edit, combo box, group box, radio button,
// push button), id, text (UTF-8; translated when shown), place and size in
// dialog units, and the length an edit field or combo box takes (0: any).
struct PrintDlgControl {
  short type;
  short id;
  const char* text;
  short x, y, width, height;
  int limit;
};
// A dialog: title, size in dialog units and its controls in the order they
// are added; a radio button belongs to the group box before it.
struct PrintDlgForm {
  const char* title;
  short width, height;
  const PrintDlgControl* controls;
  int count;
};
extern const PrintDlgForm kPrintSettingsForm;  // "PostScript nyomtatás beállításai"
extern const PrintDlgForm kPrintCommandForm;   // "Parancssor beállítás"

// Table edits (names and commands in CWI-2). Results of the add and modify:
enum {
  PRINTSET_DONE = 0,
  PRINTSET_FULL = 1,    // no free entry
  PRINTSET_EXISTS = 2,  // the name is taken (byte-equal)
  PRINTSET_NONAME = 3,  // an empty name: nothing changes
  PRINTSET_NOTFOUND = 4,
};
// Into the first free entry, then the table is sorted.
int printset_add(const char* name, const char* command);
// The first entry named oldname takes the new name and command in place.
int printset_modify(const char* oldname, const char* name, const char* command);
// The first entry of that name gets an empty name (its command stays).
int printset_delete(const char* name);
// Index of the first free entry, -1 when all 50 are used.
int printset_free_entry();

// Runs the settings dialog modally: 0 after OK (the settings were saved and
// are in force), 1 after back, -2 when it was abandoned.
int printer_settings_dialog();
// The entry of the dialog engine and the menu: runs the dialog.
void PrinterSettingsDialog(int unused);
// The procedures, for the tests.
long evfn_printsettings(unsigned msg, unsigned wparam, unsigned long lparam);
long evfn_parancssor(unsigned msg, unsigned wparam, unsigned long lparam);
// Id of the settings dialog while it runs (0 otherwise).
int printdlg_id();

#endif
