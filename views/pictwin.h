// Document views: the picture window, view kind 7 of the window family, for
// a document that is a metafile picture. The window has both scroll bars but
// draws no picture: every repaint only clears the area. Relies on the list
// windows' record and kind entries, the font catalogue and Motif.
#ifndef XT_VIEWS_PICTWIN_H
#define XT_VIEWS_PICTWIN_H

#include <X11/Intrinsic.h>

struct tagListWinData;

// At the first expose or resize: marks the window active, takes its display,
// window and screen, loads the "fixed" font and makes gc from normalgcv.
void wmfwin_Init(tagListWinData* w);
// Frees gc (and nulls it) and clears active.
void wmfwin_Destroy(tagListWinData* w);
// Clears the rectangle (whole: the window); the first repaint reports the
// first expose (1070) and the activation (1026) to the owner.
void wmfwin_ReDraw(tagListWinData* w, int x1, int y1, int x2, int y2, char whole);
// Stores the new size and resets the scroll bars as the text windows do.
void wmfwin_ReSize(tagListWinData* w);
// Expose (ev an Expose event) or resize (ev null or another event).
void wmfwinDrawCB(tagListWinData* w, XEvent* ev);
// Reload, refresh, export, scrolling and input have no effect here.
void wmfwin_UjraTolt(tagListWinData* w);
void wmfwin_Frissit(tagListWinData* w);
void wmfwin_Clipboard(tagListWinData* w, int scope, int append);
void wmfwin_VvalueCB(tagListWinData* w, int reason, int value);
void wmfwin_HvalueCB(tagListWinData* w, int value);
void wmfwinInputCB(tagListWinData* w, XEvent* ev);

#endif
