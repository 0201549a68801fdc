// Windowing toolkit: pictures as X pixmaps. Windows BMP files are read by our
// own reader into XPM text for libXpm; XPM files and data go to libXpm
// directly; pixmaps are scaled and greyed here. Relies on Xlib, Xt, libXpm.
#ifndef XT_TOOLKIT_BITMAP_H
#define XT_TOOLKIT_BITMAP_H

#include <X11/Intrinsic.h>

#include <string>
#include <vector>

#include "toolkit/bmpxpm.h"

// The built-in no-picture image: 32 x 32, yellow with a red frame and cross.
extern const char* const* nincskep_xpm;

// Pixmaps of the widget's depth; 0 on failure. The caller frees them.
Pixmap LoadBmpPixmap(Widget w, const char* path);
Pixmap LoadXpmPixmap(Widget w, const char* path);
Pixmap CreateXpmPixmap(Widget w, char** data);
// Scaled copy of src (nearest neighbour); a width or height of -1 keeps the
// aspect and stores the computed value in *out. 0 on failure.
Pixmap StretchBlt(Display* d, Pixmap src, int w, int h, int* out);
Pixmap StretchBlt2(Display* d, Pixmap src, int w, int h, int* out);
// The size rule of StretchBlt: fills -1 from the other side; false when the
// result would be empty.
bool tk_stretch_size(int sw, int sh, int* w, int* h, int* out);
Pixmap CreateInsensPixmap(Widget w, Pixmap src);
Pixmap CreatePixmapFromBitmapData(Widget w, char* bits, int width, int height);

Widget CreatePixmapPushbutton(Widget parent, const char* name, Pixmap pixmap,
                              XtCallbackProc callback, XtPointer client);
Widget CreatePixmapPushbuttonFromFileBmp(Widget parent, const char* name, const char* path,
                                         XtCallbackProc callback, XtPointer client);
Widget CreatePixmapPushbuttonFromFile(Widget parent, const char* name, const char* path,
                                      XtCallbackProc callback, XtPointer client);
Widget CreatePixmapLabel(Widget parent, const char* name, Pixmap pixmap);
Widget CreatePixmapLabelFromFile(Widget parent, const char* name, const char* path);
Pixmap ReadBitmapFile(Widget w, const char* path, unsigned* width, unsigned* height);
Pixmap BitmapToPixmap(Widget w, Pixmap bitmap, unsigned width, unsigned height);
Pixmap CreatePixmapFromBitmap(Widget w, Pixmap bitmap);
Pixmap CreateBitmapForWidget(Widget w, const char* path);
Widget CreateBitmapPushbutton(Widget parent, const char* name, const char* path,
                              XtCallbackProc callback, XtPointer client);
Widget CreateBitmapLabel(Widget parent, const char* name, const char* path);

#endif
