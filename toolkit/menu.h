// Windowing toolkit: menu bars, pull-downs, popup menus, accelerators, the
// toolbar and its tool tips, built from the application's tables. Items are
// registered by command id so the application can check, grey, rename,
// insert and delete them by id alone. Relies on Motif and toolkit/tkwin.h.
#ifndef XT_TOOLKIT_MENU_H
#define XT_TOOLKIT_MENU_H

#include <X11/Intrinsic.h>

#include "toolkit/tkwin.h"

// Key code -> Motif accelerator string; ends with code 0.
struct MotAccEntry {
  int code;
  char acc[20];
};
extern const MotAccEntry MotAcc[];

// Accelerator string for a PC key code, or null when the code is unknown.
const char* tk_motacc_lookup(int code);
// Accelerator for command in table (null table or command -1: none). A table
// with no end mark within 40 entries ends the program with fatalmsg.
const char* tk_acc_for_command(const tag_AccTableStr* table, int command, const char* fatalmsg);

// Splits a menu text: label becomes "  <text without &> " (ConvStr'ed when
// conv), *mnemonic the letter after the first "&" when within 'A'..'z' (else
// 0), acctext the text after the first tab ("" without). Input is cut to
// maxin characters. Output buffers are cut to their sizes.
void tk_split_menu_text(const char* text, int maxin, int conv, char* label, int labelsize,
                        char* mnemonic, char* acctext, int accsize);

// Adds (widget, command, flags) to a registration table of 180 (a child's
// popup menu). Command -1 is not registered (returns null). A full table ends
// the program with toomany; a command already registered prints
// "--duplicated:%d" and the warning dupmsg, and is registered again.
// The frame's own table (register_menu_point) grows instead of filling.
MenuRegistration* tk_register(MenuRegistration* reg, int* count, Widget w, short command,
                              int flags, const char* toomany, const char* dupmsg);
// Index of command in the table, -1 when not registered.
int tk_find_registration(const MenuRegistration* reg, int count, short command);
// Removes entry i keeping the order of the rest.
void tk_remove_registration(MenuRegistration* reg, int* count, int i);
// Index of command's first registration in the frame's own table, -1 when
// not registered; found through the frame's index, not by a search.
int tk_menu_find(WindowData_tag* frame, short command);
// A hash of a label text for MenuRegistration::labelhash, never 0.
unsigned long long tk_label_hash(const char* label);

// Building, called by the frame.
Widget make_menu(WindowData_tag* frame, tag_MenuStr* table);
int create_menu_choice(WindowData_tag* frame, Widget parent, tag_MenuStr** cursor);
const char* get_menu_acc(WindowData_tag* frame, short command);
MenuRegistration* register_menu_point(WindowData_tag* frame, Widget w, short command, int flags);
ToolRegistration* register_toolbutton(WindowData_tag* frame, Widget w, short command);
Widget make_toolbar(WindowData_tag* frame, tag_ToolBarStr* table);
// Greys or enables each toolbar button as its menu item stands.
void tk_sync_tool_states(WindowData_tag* frame);
// The widget of the frame's registration i, made (with the rest of its
// pull-down) when its pull-down was never posted yet.
Widget tk_menu_item_widget(WindowData_tag* frame, int i);
// Gives registration i the label (as tk_split_menu_text makes it, no check
// mark: the item shows the mark its flags hold) when its widget is not made
// yet; false when it is made.
bool tk_menu_label_unmade(WindowData_tag* frame, int i, const char* label);
// Builds the items of table into a popup menu of an MDI child.
void tk_build_popup(MDIChild_tag* child, Widget menu, tag_MenuStr* table);

// Operations on the main frame by command id (0 when nothing matches).
int MyCheckMenuItem(int command, int flags);
// Greys (MF_TK_GRAYED/MF_TK_DISABLED) or enables the command's items and
// tool buttons. The widget of an item without an accelerator takes its new
// state only when its menu is next posted (tk_apply_menu_states).
int MyEnableMenuItem(int command, int flags);
// While one lives, MyEnableMenuItem only records the states; the widgets
// take the last of them when the outermost one ends.
class MenuStateBatch {
 public:
  MenuStateBatch();
  ~MenuStateBatch();
  MenuStateBatch(const MenuStateBatch&) = delete;
  MenuStateBatch& operator=(const MenuStateBatch&) = delete;
};
// Gives every item widget of frame the state its registration holds.
void tk_apply_menu_states(WindowData_tag* frame);
int MyGetMenuState(int command);
int GetMenuString(int command, char* dest, int size);
int Append_Menu(int* path, const char* text, int flags, int command);
int MyInsertMenu(int* path, int position, const char* text, int flags, int command);
int InsertMenu(int* path, int position, const char* text, int flags, int command);
int MyDeleteMenu(int* path, int command);
int AppendSubMenu(int* path, const char* text, tag_MenuStr* table);
int InsertSubMenu(int position, int* path, const char* text, tag_MenuStr* table);
int DeleteSubMenu(int* path, int index);
void MyCreateMenu(tag_MenuStr* table);
void ReLoadToolBar(tag_ToolBarStr* table);
void ShowToolBar(tag_ToolBarStr* table);
void HideToolBar();
void RefreshToolBar();

// Widget helpers.
Widget CreateMenuBar(Widget parent, const char* name);
Widget CreateSeparator(Widget parent, const char* name);
Widget CreateMenuCascade(Widget parent, const char* name, const char* text, char mnemonic,
                         Widget* cascade);
Widget CreateMenuChoice(Widget parent, const char* name, const char* text, char mnemonic,
                        const char* accelerator, const char* acctext, XtCallbackProc callback,
                        XtPointer client);
Widget CreatePushbutton(Widget parent, const char* name, const char* text,
                        XtCallbackProc callback, XtPointer client);
void CheckMenu(Widget item);
void UnCheckMenu(Widget item);
Widget CreateToggleableMenuChoice(Widget parent, const char* name, const char* text,
                                  char mnemonic, XtCallbackProc callback, XtPointer client);
Widget CreateExitChoice(Widget parent);
Widget CreateMainWindow(Widget parent, const char* name);
void SetMainAreas(Widget main, Widget menubar, Widget work);
Widget CreateDrawingArea(Widget parent, const char* name, int width, int height,
                         XtCallbackProc resize, XtCallbackProc input, XtCallbackProc expose,
                         XtPointer client);
Widget CreatePrompt(Widget parent, const char* name, const char* label, Widget* text);
Widget CreateHSlider(Widget parent, const char* name, const char* title, int min, int max,
                     int value);
Widget CreateShell(const char* name, const char* cls);
Widget CreatePopupShell(Widget parent, const char* name);
void EnableMenubutton(Widget w);
void DisableMenubutton(Widget w);

// Callback records and the item callback (frame.cpp). A command record
// given back is handed out again; give it back once nothing calls with it.
ButtonClientData* CreateButtonClient();
void ReleaseButtonClient(ButtonClientData* cd);
// The command records taken from the blocks so far, in use or given back.
long tk_command_records();
ControlClientData* CreateControlClient();
void buttonCB(Widget w, XtPointer client, XtPointer call);

#endif
