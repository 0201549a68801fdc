// Windowing toolkit: the controls of a dialog (toolkit/dialog.h) and their
// accessors by dialog id and control id: push buttons, list boxes, combo
// boxes, group boxes, check boxes, radio buttons, bitmaps, static texts and
// edit fields, the tree list box that this platform lacks, and the generic
// control calls. Positions and sizes are dialog units. Texts are CWI-2 in
// and out; wide texts are wchar_t code points. A missing dialog or control
// ends the program unless a call says otherwise. Relies on Motif.
#ifndef XT_TOOLKIT_DLGCTRL_H
#define XT_TOOLKIT_DLGCTRL_H

#include <wchar.h>

#include "toolkit/dialog.h"

// Notification codes (high 16 bits of the second parameter of 273).
enum {
  DLG_N_CLICK = 0,
  DLG_N_SELCHANGE = 1,
  DLG_N_DBLCLK = 2,
  DLG_N_CHAR = 6,
  DLG_N_VKEY = 7,
  DLG_N_SETFOCUS = 0x100,
  DLG_N_KILLFOCUS = 0x200,
  DLG_N_CHANGE = 0x300
};

// Adding controls. Id -1 creates a control no accessor can reach.
void AddButton(int dlg, int id, const char* text, int x, int y, int width, int height,
               int isdefault);
void AddListBox(int dlg, int id, int x, int y, int width, int height, long style);
void AddComboBox(int dlg, int id, int x, int y, int width, int height, long style, int maxlen);
void AddGroupBox(int dlg, int id, const char* text, int x, int y, int width, int height);
void AddCheckBox(int dlg, int id, const char* text, int x, int y, int width, int height,
                 long style, int group);
void AddRadioButton(int dlg, int id, const char* text, int x, int y, int width, int height,
                    int group);
void AddBitmap(int dlg, int id, int x, int y, int width, int height, const char* path);
void AddStaticText(int dlg, int id, const char* text, int x, int y, int width, int height,
                   int length, long style);
void AddEdit(int dlg, int id, const char* text, int x, int y, int width, int height, int maxlen,
             long style, int multiline, int password);
void CreateRadioButtons(int dlg);
// Reads a BMP file into a bitmap control, scaled to its size (no picture
// when the file cannot be read).
void BMP_LoadFromFile(int dlg, int id, const char* path);

// List boxes.
int LB_AddItem(int dlg, int id, const char* text);
int LB_AddItemPos(int dlg, int id, const char* text, int pos);
void LB_Clear(int dlg, int id);
int LB_SetItem(int dlg, int id, const char* text, int index);
int LB_DeleteItem(int dlg, int id, int index);
int LB_GetItemData(int dlg, int id, int index, char* buffer, int size);
int LB_GetSelIndex(int dlg, int id);
int LB_SetSelIndex(int dlg, int id, int index);
int LB_GetSelIndexes(int dlg, int id, int* array, int maximum);
int LB_SetSelIndexes(int dlg, int id, const int* array, int count, int all);
int LB_GetCount(int dlg, int id);

// Combo boxes.
int CBB_AddItem(int dlg, int id, const char* text, const wchar_t* wtext);
void CBB_Clear(int dlg, int id);
int CBB_SetItem(int dlg, int id, const char* text, int index);
int CBB_DeleteItem(int dlg, int id, int index);
int CBB_GetSelIndex(int dlg, int id);
int CBB_GetItemData(int dlg, int id, int index, char* buffer, wchar_t* wbuffer, int size);
int CBB_SetSelIndex(int dlg, int id, int index);
int CBB_GetText(int dlg, int id, char* buffer, wchar_t* wbuffer, int size);
void CBB_SetText(int dlg, int id, const char* text, const wchar_t* wtext);

// Check boxes and radio buttons.
int CB_GetCheck(int dlg, int id);
void CB_SetCheck(int dlg, int id, int state);
int RB_GetCheck(int dlg, int group, int id);
void RB_SetCheck(int dlg, int group, int id, int state);

// Any control (buttons, statics, edits, groups, checks, radios, lists,
// combos, owner-drawn lists, searched in that order).
int CT_Enable(int dlg, int id, int enable);
int CT_Show(int dlg, int id, int show);
void SetCtrlFocus(int dlg, int id);
void CT_SetFocus(int dlg, int id);
void SetCtrlCaption(int dlg, int id, const char* text);

// Static texts and edit fields.
int ST_GetText(int dlg, int id, char* buffer, int size);
void ST_SetText(int dlg, int id, const char* text);
int ET_GetText(int dlg, int id, char* buffer, wchar_t* wbuffer, int size);
void ET_SetText(int dlg, int id, const char* text, const wchar_t* wtext);
void ET_LimitText(int dlg, int id, int n);
// Gives edit field id the largest ISO-8859-2 Helvetica of at most `pixels`
// (ascent and descent) that the server has, larger than the field's own
// font; nothing when it has none.
void ET_SetFontHeight(int dlg, int id, int pixels);

// No file chooser on this platform: the path stays as typed.
int FileOpenDialog(char* path, int size);
int FileSaveDialog(char* path, int size);
// New label of the frame's menu item carrying the command id; 0.
int MyModifyMenuString(int command, const char* text);

// Tree list box: nothing on this platform.
struct CTreeViewParam {
  int parent;
  const char* text;
  long param;
};
struct TLBItem {
  int id;
  char text[4096];
  long param;
};
void AddTreeListBox(int dlg, int id, int x, int y, int width, int height, long style);
int TLB_GetChildIndex(int dlg, int id, int index);
int TLB_GetNextIndex(int dlg, int id, int index);
int TLB_AddItem(int dlg, int id, CTreeViewParam* param);
int TLB_GetSelIndex(int dlg, int id);
int TLB_GetCount(int dlg, int id);
int TLB_GetItemText(int dlg, int id, int index, char* buffer, int size);
int TLB_DeleteItem(int dlg, int id, int index);
void TLB_Clear(int dlg, int id);
TLBItem* TLB_GetItemData(int dlg, int id, int index);

// Helpers shared by the control files.
// Wide text <-> display (ISO-8859-2) text; unknown characters become '?'.
std::string dlg_wide_to_shown(const wchar_t* w, size_t max);
void dlg_shown_to_wide(const std::string& s, wchar_t* out, int size);
// The parent and pixel position for a bitmap, static text or edit field at
// pixel (*x, *y): a group box's work area when the point lies in its frame.
Widget dlg_place_in_group(DialogData_tag* d, int* x, int* y);
// Makes w the dialog's initial focus unless a control has claimed it.
void dlg_claim_focus(DialogData_tag* d, Widget w);
// Key handler that marks the next text change as typed (layout mapping).
void dlg_typed_key_handler(Widget w, XtPointer flag, XEvent* ev, Boolean* cont);
// Wraps a static text's line at blanks so that each line holds at most
// linelen characters where its words allow.
std::string dlg_wrap_static(const std::string& text, int linelen);
// An edit field's text with CR-LF line ends, at most size-1 characters.
std::string dlg_crlf(const std::string& text, int size);
// Maps typed characters from the English to the Hungarian layout.
void dlg_map_typed(char* text, int length);

#endif
