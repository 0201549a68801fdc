// Document views, printing: the print settings dialog and its command
// dialog (see printdlg.h). Relies on the toolkit's dialog engine and
// controls, the application's message box and code-page helpers, and the
// settings of views/printset.h.
#include "views/printdlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/apptext.h"
#include "engine/platform/xl_appservices.h"
#include "toolkit/dialog.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/resfile.h"
#include "views/printset.h"

// The dialogs' controls. The file mode's radio button ends where the
// command mode's begins: overlapping, the first one's label covered the
// second one's indicator and first letter.
const PrintDlgControl kPrintSettingsControls[] = {
    {RS_CT_STATIC, 203, "Lapméret:", 15, 5, 80, 12, 0},
    {RS_CT_COMBO, PSD_PAPER, "", 15, 19, 80, 60, PRINT_NAMELEN},
    {RS_CT_STATIC, 204, "Szélesség [mm]:", 100, 5, 80, 12, 0},
    {RS_CT_EDIT, PSD_WIDTH, "", 100, 19, 80, 14, 0},
    {RS_CT_STATIC, 205, "Magasság [mm]:", 185, 5, 80, 12, 0},
    {RS_CT_EDIT, PSD_HEIGHT, "", 185, 19, 80, 14, 0},
    {RS_CT_GROUP, PSD_GROUP, "PostScript nyomtatás módja", 5, 40, 290, 35, 0},
    {RS_CT_RADIO, PSD_TOFILE, "Állományba irányított kimenet", 15, 52, 115, 15, 0},
    {RS_CT_RADIO, PSD_TOCOMMAND, "Nyomtatási parancssornak irányított kimenet", 130, 52, 140, 15, 0},
    {RS_CT_STATIC, PSD_FILELABEL, "Állomány neve:", 15, 78, 80, 12, 0},
    // The settings file keeps 255 characters of the file name.
    {RS_CT_EDIT, PSD_FILENAME, "", 15, 92, 80, 14, PRINT_FILENAME_STORED - 1},
    {RS_CT_STATIC, PSD_COMMANDLABEL, "Parancs elnevezés:", 130, 78, 80, 12, 0},
    {RS_CT_COMBO, PSD_COMMANDS, "", 130, 92, 120, 60, PRINT_NAMELEN},
    {RS_CT_BUTTON, PSD_ADD, "&Hozzáad", 255, 75, 35, 12, 0},
    {RS_CT_BUTTON, PSD_MODIFY, "&Módosít", 255, 89, 35, 12, 0},
    {RS_CT_BUTTON, PSD_DELETE, "&Töröl", 255, 103, 35, 12, 0},
    {RS_CT_DEFBUTTON, PSD_OK, "&Rendben", 80, 130, 70, 14, 0},
    {RS_CT_BUTTON, PSD_BACK, "&Vissza", 170, 130, 70, 14, 0},
};
// The count is computed from the array, so a control added to the table is created without a
// second edit. Its place in the table matters, since create_form ties a radio button to the last
// group box it has met.
const PrintDlgForm kPrintSettingsForm = {
    "PostScript nyomtatás beállításai", 300, 160, kPrintSettingsControls,
    (int)(sizeof kPrintSettingsControls / sizeof kPrintSettingsControls[0])};

// The two edit limits are one below the sizes of g_itemname and g_itemcmd, which leaves room for
// the closing zero. The labels have id -1 because nothing addresses them after creation.
const PrintDlgControl kPrintCommandControls[] = {
    {RS_CT_STATIC, -1, "Megnevezés:", 10, 10, 80, 14, 0},
    {RS_CT_EDIT, PCD_NAME, "", 95, 10, 80, 14, PRINT_NAMELEN - 1},
    {RS_CT_STATIC, -1, "Parancssor:", 10, 30, 80, 14, 0},
    {RS_CT_EDIT, PCD_COMMAND, "", 95, 30, 180, 14, PRINT_CMDLEN - 1},
    {RS_CT_DEFBUTTON, PSD_OK, "&Rendben", 63, 65, 70, 14, 0},
    {RS_CT_BUTTON, PSD_BACK, "&Vissza", 153, 65, 70, 14, 0},
};
const PrintDlgForm kPrintCommandForm = {
    "Parancssor beállítás", 286, 90, kPrintCommandControls,
    (int)(sizeof kPrintCommandControls / sizeof kPrintCommandControls[0])};

namespace {

int g_nextid = 1601;  // ids in turn from 1601 to 1700, then from 1600 again
// The dialog procedures get no dialog id as a parameter and take it from this variable or the
// next, so each must be set before ExecDialog runs.
int g_dlg = 0;        // the settings dialog while it runs
int g_cmddlg = 0;     // the command dialog while it runs
// Carries the entry between get_printitem and evfn_parancssor: filled before the command dialog
// runs, shown by it, and overwritten only when its OK button is pressed.
char g_itemname[PRINT_NAMELEN];
char g_itemcmd[PRINT_CMDLEN];

// A literal of this file in the program's code page, as the controls take it.
std::string L(const char* utf8) {
  char b[512];
  apptext_cwi(utf8, b, sizeof b);
  return b;
}

// The caption is a UTF-8 literal converted here, but the text must already be in the program's
// code page, so callers pass it through L() themselves.
void message(const char* caption, const std::string& text) {
  HMessageBox(nullptr, L(caption).c_str(), text.c_str(), HMB_OK);
}

// The name is plain ASCII, so its bytes are the same in UTF-8 and in the code page and it needs no
// conversion before the comparison.
bool is_custom(const char* paper) { return std::strcmp(paper, "Egyedi") == 0; }

// An empty field or one that does not start with a number gives 0, and trailing text is ignored:
// "210 mm" gives 210. on_ok depends on the 0 to reject an unfilled custom size.
int read_number(int dlg, int id) {
  char b[64] = "";
  ET_GetText(dlg, id, b, nullptr, sizeof b);
  return std::atoi(b);
}

void set_number(int dlg, int id, int v) {
  char b[32];
  std::snprintf(b, sizeof b, "%d", v);
  ET_SetText(dlg, id, b, nullptr);
}

void enable_mode(int dlg) {
  int file = printmode == 0, command = printmode == 1;
  CT_Enable(dlg, PSD_FILELABEL, file);
  CT_Enable(dlg, PSD_FILENAME, file);
  CT_Enable(dlg, PSD_COMMANDLABEL, command);
  // Needs the ids of the command list and its three buttons to stay consecutive, 114 to 117; an id
  // placed between them would be switched along with the command mode.
  for (int id = PSD_COMMANDS; id <= PSD_DELETE; id++) CT_Enable(dlg, id, command);
}

// Fills the command list with the named entries and selects `select`
// (nothing when no entry has that name).
void fill_commands(int dlg, const char* select) {
  CBB_Clear(dlg, PSD_COMMANDS);
  int chosen = -1, n = 0;
  for (const PrintEntry& e : printentry) {
    if (!e.name[0]) continue;
    CBB_AddItem(dlg, PSD_COMMANDS, e.name, nullptr);
    // n counts only named entries, because free ones are not put in the list: with "A", free, "B"
    // in the table, "B" is list row 1 although its table index is 2. Of equal names the first is
    // selected.
    if (chosen < 0 && select && std::strcmp(e.name, select) == 0) chosen = n;
    n++;
  }
  if (chosen >= 0) CBB_SetSelIndex(dlg, PSD_COMMANDS, chosen);
}

void fill_papers(int dlg) {
  CBB_Clear(dlg, PSD_PAPER);
  int chosen = -1, n = 0;
  for (const PaperEntry& p : lapentry) {
    if (!p.name[0]) continue;
    CBB_AddItem(dlg, PSD_PAPER, p.name, nullptr);
    if (chosen < 0 && std::strcmp(p.name, active_lapmegnev) == 0) chosen = n;
    n++;
  }
  if (chosen >= 0) CBB_SetSelIndex(dlg, PSD_PAPER, chosen);
  // Only the custom paper has editable sides; for the others the size comes from the paper table.
  int custom = is_custom(active_lapmegnev);
  CT_Enable(dlg, PSD_WIDTH, custom);
  CT_Enable(dlg, PSD_HEIGHT, custom);
}

// Choosing a standard paper writes its size into the two locked fields, and on_ok stores what the
// fields show as the custom size. After A5 is chosen and confirmed, a later switch to the custom
// paper therefore starts from 149 x 210.
void paper_changed(int dlg) {
  char name[PRINT_NAMELEN] = "";
  CBB_GetText(dlg, PSD_PAPER, name, nullptr, sizeof name);
  if (is_custom(name)) {
    CT_Enable(dlg, PSD_WIDTH, 1);
    CT_Enable(dlg, PSD_HEIGHT, 1);
    return;
  }
  for (const PaperEntry& p : lapentry)
    if (p.name[0] && std::strcmp(p.name, name) == 0) {
      set_number(dlg, PSD_WIDTH, p.width);
      set_number(dlg, PSD_HEIGHT, p.height);
      break;
    }
  CT_Enable(dlg, PSD_WIDTH, 0);
  CT_Enable(dlg, PSD_HEIGHT, 0);
}

// Creates the dialog of a form and adds its controls in the form's order;
// radio buttons belong to the group box before them.
void create_form(const PrintDlgForm& f, WndProcType proc, int parent, int id) {
  CreateDialogInd(-10000, -10000, f.width, f.height, proc, L(f.title).c_str(), 0x80, "BorDlg", 10,
                  "System", parent, id);
  int group = 0;
  for (int i = 0; i < f.count; i++) {
    const PrintDlgControl& c = f.controls[i];
    std::string text = L(c.text);
    switch (c.type) {
      case RS_CT_STATIC:
        AddStaticText(id, c.id, text.c_str(), c.x, c.y, c.width, c.height, 0, 0);
        break;
      case RS_CT_EDIT:
        AddEdit(id, c.id, "", c.x, c.y, c.width, c.height, c.limit, 0, 0, 0);
        break;
      case RS_CT_COMBO:
        AddComboBox(id, c.id, c.x, c.y, c.width, c.height, 3, c.limit);
        break;
      case RS_CT_GROUP:
        AddGroupBox(id, c.id, text.c_str(), c.x, c.y, c.width, c.height);
        // Remembered for the radio buttons that follow; one placed before any group box would get
        // group 0.
        group = c.id;
        break;
      case RS_CT_RADIO:
        AddRadioButton(id, c.id, text.c_str(), c.x, c.y, c.width, c.height, group);
        break;
      // Both push button kinds end up here, and so would any type without a case of its own.
      default:
        AddButton(id, c.id, text.c_str(), c.x, c.y, c.width, c.height, c.type == RS_CT_DEFBUTTON);
        break;
    }
  }
}

// Name and command are both input and output, in buffers of PRINT_NAMELEN and PRINT_CMDLEN bytes.
// They change only when the dialog ends with 0, so after any other result the caller still has its
// old values.
int get_printitem(char* name, char* command) {
  // Takes the id after the settings dialog's own, so that the two open dialogs differ: 1620 gives
  // 1621, and 1700 wraps to 1600.
  int id = g_dlg >= 1700 ? 1600 : g_dlg + 1;
  std::snprintf(g_itemname, sizeof g_itemname, "%s", name);
  std::snprintf(g_itemcmd, sizeof g_itemcmd, "%s", command);
  create_form(kPrintCommandForm, evfn_parancssor, g_dlg, id);
  int saved = g_cmddlg;
  g_cmddlg = id;
  int r = ExecDialog(id);
  g_cmddlg = saved;
  if (r == 0) {
    std::snprintf(name, PRINT_NAMELEN, "%s", g_itemname);
    std::snprintf(command, PRINT_CMDLEN, "%s", g_itemcmd);
  }
  return r;
}

void on_add(int dlg) {
  // Tested before the command dialog opens, so that nobody types in an entry for which there is no
  // room.
  if (printset_free_entry() < 0) {
    message("Hiba!", L("Nincs több hely a listában. Töröljön előbb egy feleslegesnek ítélt bejegyzést!"));
    return;
  }
  char name[PRINT_NAMELEN] = "", command[PRINT_CMDLEN] = "";
  if (get_printitem(name, command) != 0 || !name[0]) return;
  int r = printset_add(name, command);
  if (r == PRINTSET_EXISTS) {
    message("Hiba!", L("Ilyen bejegyzés már létezik!"));
    return;
  }
  if (r != PRINTSET_DONE) return;
  // The add has sorted the table, so any row may have moved; the list is rebuilt and the new entry
  // found by name, not by position.
  fill_commands(dlg, name);
}

void on_modify(int dlg) {
  char old[PRINT_NAMELEN] = "";
  CBB_GetText(dlg, PSD_COMMANDS, old, nullptr, sizeof old);
  // index is the position in the table, shown the position in the list, which leaves out free
  // entries. With "A", free, "C" in the table, "C" has index 2 and shown 1.
  int index = -1, shown = 0;
  for (int i = 0; i < PRINT_ENTRIES; i++) {
    if (!printentry[i].name[0]) continue;
    if (std::strcmp(printentry[i].name, old) == 0) {
      index = i;
      break;
    }
    shown++;
  }
  if (index < 0) return;
  char name[PRINT_NAMELEN], command[PRINT_CMDLEN];
  std::snprintf(name, sizeof name, "%s", printentry[index].name);
  std::snprintf(command, sizeof command, "%s", printentry[index].command);
  if (get_printitem(name, command) != 0 || !name[0]) return;
  if (printset_modify(old, name, command) == PRINTSET_EXISTS) {
    message("Hiba!", L("Ilyen bejegyzés már létezik!"));
    return;
  }
  // printset_modify does not sort, so the entry keeps its place and replacing this one row keeps
  // list and table in the same order.
  CBB_SetItem(dlg, PSD_COMMANDS, name, shown);
  CBB_SetSelIndex(dlg, PSD_COMMANDS, shown);
}

void on_delete(int dlg) {
  char name[PRINT_NAMELEN] = "";
  CBB_GetText(dlg, PSD_COMMANDS, name, nullptr, sizeof name);
  char text[PRINT_NAMELEN + 128];
  // Only the format is converted; the name comes from the list already in the code page and is
  // inserted afterwards.
  std::snprintf(text, sizeof text, L("Valóban törölni akarja a(z) %s bejegyzést?").c_str(), name);
  if (HMessageBox(nullptr, L("Figyelem!").c_str(), text, HMB_YESNO) != HMB_IDYES) return;
  printset_delete(name);
  fill_commands(dlg, nullptr);
}

void on_ok(int dlg) {
  ET_GetText(dlg, PSD_FILENAME, temp_printfilename, nullptr, PRINT_FILENAME_STORED);
  egyedi_wmeret = read_number(dlg, PSD_WIDTH);
  egyedi_hmeret = read_number(dlg, PSD_HEIGHT);
  CBB_GetText(dlg, PSD_COMMANDS, active_megnev, nullptr, sizeof active_megnev);
  // Looks up the command by active_megnev or copies temp_printfilename, so both must have been
  // read from the controls by now.
  printset_apply_target();
  CBB_GetText(dlg, PSD_PAPER, active_lapmegnev, nullptr, sizeof active_lapmegnev);
  // A negative side is as unusable as a zero one.
  if (is_custom(active_lapmegnev) && (egyedi_wmeret <= 0 || egyedi_hmeret <= 0)) {
    // The dialog is not held open: both sides are replaced, so 0 x 300 becomes 210 x 297, and that
    // size is saved. This has to precede printset_apply_paper, which replaces zero sides only and
    // ignores a negative width.
    message("Hiba!", L("Az egyedi lapméret beállítása érvénytelen!"));
    egyedi_wmeret = 210;
    egyedi_hmeret = 297;
  }
  printset_apply_paper();
  save_printsettings();
  DestroyDialog(dlg, 0);
}

}  // namespace

int printset_free_entry() {
  // The empty name alone marks a free entry; a command left behind by a delete does not count.
  for (int i = 0; i < PRINT_ENTRIES; i++)
    if (!printentry[i].name[0]) return i;
  return -1;
}

int printset_add(const char* name, const char* command) {
  if (!name || !name[0]) return PRINTSET_NONAME;
  // A full table is reported before a duplicate, so adding an existing name to a full table gives
  // PRINTSET_FULL. The table is untouched in every failing case.
  int free = printset_free_entry();
  if (free < 0) return PRINTSET_FULL;
  for (const PrintEntry& e : printentry)
    if (e.name[0] && std::strcmp(e.name, name) == 0) return PRINTSET_EXISTS;
  std::snprintf(printentry[free].name, PRINT_NAMELEN, "%s", name);
  std::snprintf(printentry[free].command, PRINT_CMDLEN, "%s", command ? command : "");
  // Moves entries, so the index in free and any other index taken earlier is no longer valid.
  printset_sort_entries();
  return PRINTSET_DONE;
}

int printset_modify(const char* oldname, const char* name, const char* command) {
  if (!name || !name[0]) return PRINTSET_NONAME;
  int index = -1;
  for (int i = 0; i < PRINT_ENTRIES && index < 0; i++)
    if (printentry[i].name[0] && std::strcmp(printentry[i].name, oldname) == 0) index = i;
  if (index < 0) return PRINTSET_NOTFOUND;
  // Leaves out the entry being changed, so a new command under an unchanged name is accepted.
  for (int i = 0; i < PRINT_ENTRIES; i++)
    if (i != index && printentry[i].name[0] && std::strcmp(printentry[i].name, name) == 0)
      return PRINTSET_EXISTS;
  std::snprintf(printentry[index].name, PRINT_NAMELEN, "%s", name);
  std::snprintf(printentry[index].command, PRINT_CMDLEN, "%s", command ? command : "");
  return PRINTSET_DONE;
}

int printset_delete(const char* name) {
  for (PrintEntry& e : printentry)
    if (e.name[0] && std::strcmp(e.name, name) == 0) {
      // The entry stays where it is as a gap that the next add can fill; the entries after it do
      // not move.
      e.name[0] = 0;
      return PRINTSET_DONE;
    }
  return PRINTSET_NOTFOUND;
}

long evfn_printsettings(unsigned msg, unsigned wparam, unsigned long lparam) {
  int dlg = g_dlg;
  if (msg == 272) {
    // Add, modify, delete and the mode buttons change the shared settings at once, before OK.
    // Reading the file again on opening drops such changes if the dialog was last left by the back
    // button.
    if (load_printsettings() != 0) default_printsettings();
    // Must come before fill_papers, which lists this table.
    default_lapsizes();
    ET_SetText(dlg, PSD_FILENAME, temp_printfilename, nullptr);
    set_number(dlg, PSD_WIDTH, egyedi_wmeret);
    set_number(dlg, PSD_HEIGHT, egyedi_hmeret);
    fill_commands(dlg, active_megnev);
    fill_papers(dlg);
    RB_SetCheck(dlg, PSD_GROUP, PSD_TOFILE, printmode == 0);
    RB_SetCheck(dlg, PSD_GROUP, PSD_TOCOMMAND, printmode == 1);
    enable_mode(dlg);
    return 0;
  }
  if (msg != 273) return 0;
  // The notification code is in the upper 16 bits: an lparam of 0x00010000 gives 1, the only code
  // on which a paper choice is acted upon.
  unsigned code = (unsigned)(lparam >> 16) & 0xFFFF;
  switch (wparam) {
    case PSD_TOFILE:
    case PSD_TOCOMMAND:
      // Only the edited mode changes here; PrintMode, which printing reads, follows in on_ok
      // through printset_apply_target.
      printmode = wparam == PSD_TOFILE ? 0 : 1;
      enable_mode(dlg);
      break;
    case PSD_PAPER:
      if (code == 1) paper_changed(dlg);
      break;
    case PSD_ADD: on_add(dlg); break;
    case PSD_MODIFY: on_modify(dlg); break;
    case PSD_DELETE: on_delete(dlg); break;
    case PSD_OK: on_ok(dlg); break;
    case PSD_BACK:
    case 2: DestroyDialog(dlg, 1); break;
    default: break;
  }
  return 0;
}

long evfn_parancssor(unsigned msg, unsigned wparam, unsigned long) {
  int dlg = g_cmddlg;
  if (msg == 272) {
    ET_SetText(dlg, PCD_NAME, g_itemname, nullptr);
    ET_SetText(dlg, PCD_COMMAND, g_itemcmd, nullptr);
    return 0;
  }
  if (msg != 273) return 0;
  if (wparam == PSD_OK) {
    // The fields are read before DestroyDialog, while the controls still exist.
    ET_GetText(dlg, PCD_NAME, g_itemname, nullptr, sizeof g_itemname);
    ET_GetText(dlg, PCD_COMMAND, g_itemcmd, nullptr, sizeof g_itemcmd);
    DestroyDialog(dlg, 0);
  } else if (wparam == PSD_BACK || wparam == 2) {
    DestroyDialog(dlg, 1);
  }
  return 0;
}

int printdlg_id() { return g_dlg; }

int printer_settings_dialog() {
  int id = g_nextid;
  // The current id was taken first, so this only prepares the next run.
  g_nextid = g_nextid >= 1700 ? 1600 : g_nextid + 1;
  create_form(kPrintSettingsForm, evfn_printsettings, 0, id);
  CreateRadioButtons(id);
  int saved = g_dlg;
  g_dlg = id;
  int r = ExecDialog(id);
  // Restores the previous value, which is 0 unless the dialog was started from within itself, so
  // printdlg_id reports 0 again after the run.
  g_dlg = saved;
  return r;
}

void PrinterSettingsDialog(int) { printer_settings_dialog(); }
