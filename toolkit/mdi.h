// Windowing toolkit: MDI child windows drawn by us inside the frame's client
// area (title row, optional tool row, scrolled drawing area), with moving,
// resizing, icons, maximising, tiling, cascading, focus order, popup menus
// and the caret-blink timer. Relies on Motif, toolkit/frame and menu.
#ifndef XT_TOOLKIT_MDI_H
#define XT_TOOLKIT_MDI_H

#include "toolkit/tkwin.h"

enum { MDI_HSCROLL = 0x100000, MDI_VSCROLL = 0x200000 };

// New child placed by the placement rule, 3/5 of the clip window; slot or -1.
int CreateMDIChild(WindowData_tag* frame, const char* title, long style, int toolrow);
// New child placed as CreateMDIChild does, of a kind (non-zero) whose closed
// children are kept hidden (a few per frame) rather than destroyed: the next
// child of the kind with the same style takes a kept one's widgets whole.
// The owner sets `closed` to let go of what it hung on them.
int CreateMDIChildOfKind(WindowData_tag* frame, const char* title, long style, int toolrow,
                         int kind);
// New child at the given geometry; slot, or -1 with a warning when 60 are open.
int CreateMDIChildByPos(WindowData_tag* frame, const char* title, long style, int x, int y,
                        int width, int height, int toolrow);
// The record of an open slot, null for a free or invalid one.
MDIChild_tag* MDIChildOfSlot(WindowData_tag* frame, int slot);
void CloseMDIChild(MDIChild_tag* child);
// Lets go of the closed children the frame keeps for their kinds: their
// widgets are destroyed and their slots freed, so that the next child of
// each kind is made afresh. Open children stay as they are.
void MDIFrameDropKeptChildren(WindowData_tag* frame);
void SetActiveMDIChild(MDIChild_tag* child);
// The focused child, else the only open one, else null.
MDIChild_tag* GetActiveMDIChild(WindowData_tag* frame);
int MDIChildNum(WindowData_tag* frame);
void TileMDIChildren(WindowData_tag* frame);
void CascadeMDIChildren(WindowData_tag* frame);
void Show2MDIChildren(WindowData_tag* frame, MDIChild_tag* left, MDIChild_tag* right);
void ConfigureMDIChild(MDIChild_tag* child, int x, int y, int width, int height);
void MDIChildSetCaption(MDIChild_tag* child, const char* text);
void MDIChildGetCaption(MDIChild_tag* child, char* dest, int size);
void MDIChildPreviousFocus(WindowData_tag* frame);
void MDIChildNextFocus(WindowData_tag* frame);
// True for the keys that open a window's popup menu: Menu and Shift+F10.
int tk_is_popup_key(unsigned long sym, unsigned state);
// The child's popup menu from table (none for null); a child keeps the one
// it has when the table is the same.
void MDIChild_MakePopupMenu(MDIChild_tag* child, tag_MenuStr* table);
void MDIFrameStartCursorBlinking(WindowData_tag* frame);
void MDIFrameStopCursorBlinking(WindowData_tag* frame);

// Geometry of a child: 1 when refused (below the minimum), else 0.
int mdiChildSetSize(MDIChild_tag* child, int x, int y, int w, int h);
void mdiframeRecalcBox(WindowData_tag* frame);
// The area children may fill (the clip window's size).
void mdi_available(WindowData_tag* frame, int* w, int* h);
// Longest a focus request waits for the focus to arrive, in ms.
extern int mdi_focus_wait_ms;
// Focus steps run so far (tests and benchmarks count them).
extern long mdi_focus_steps;

// Frame upkeep installed by create_window.
void mdi_install_frame_handlers(WindowData_tag* frame);
// The client-area translation table (replace mode).
extern const char mdi_client_translations[];

#endif
