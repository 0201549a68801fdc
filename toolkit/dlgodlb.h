// Windowing toolkit: the owner-drawn list (a virtual list of rows drawn in
// columns from a row provider, with a current row and, in the multiple
// style, marked rows) and the colour box (a caption in a foreground on a
// background colour) of a dialog. X resources exist only while the dialog
// is mapped. Relies on Xlib/Motif and toolkit/dialog.
#ifndef XT_TOOLKIT_DLGODLB_H
#define XT_TOOLKIT_DLGODLB_H

#include <functional>
#include <vector>

#include "toolkit/dialog.h"

// sep: column stops in horizontal units ending with -1, or null.
void AddODListBox(int dlg, int id, int x, int y, int width, int height, int style, const int* sep,
                  long rows, ODLBRowProc provider);
void AddColorBox(int dlg, int id, const char* caption, int x, int y, int width, int height);
// Colours are 0x00BBGGRR.
void CLB_SetColor(int dlg, int id, long background, long foreground);

void ODLB_Init(int dlg, int id, const int* sep, long rows, ODLBRowProc provider);
void ODLB_ReFill(int dlg, int id, long rows);
int ODLB_GetSelIndex(int dlg, int id);
void ODLB_SetSelIndex(int dlg, int id, int row);
int ODLB_GetSelItemCount(int dlg, int id);
int ODLB_GetSelIndexes(int dlg, int id, int* array, int maximum);
void ODLB_SetSelIndexes(int dlg, int id, const int* array, int count, int mark);
void ODLB_SetSelItemCount(int dlg, int id, int count);
// Runs done once every list of ids in dlg has been drawn (its first expose
// builds what keeps marks), from the main loop: at once when they already
// are, else from the expose that brings up the last of them. A later call
// for the same dialog replaces an earlier one still waiting; nothing runs
// once the dialog has gone.
void ODLB_WhenDrawn(int dlg, const std::vector<int>& ids, std::function<void()> done);

// Starting font size of a colour box of the given pixel height.
int dlg_colorbox_start_size(int height);

#endif
