// Windowing toolkit: the application frame on Motif and Xt: start sequence,
// frame construction, the chain of frames, the window manager's close
// request, posted messages and process end. Relies on toolkit/menu, mdi,
// conv, bitmap and the services of toolkit/tkwin.h for other subsystems.
#ifndef XT_TOOLKIT_FRAME_H
#define XT_TOOLKIT_FRAME_H

#include "toolkit/tkwin.h"

// The application's start routine, called by main (application core).
int OwlMain(int argc, char** argv);

// Builds the main frame and runs the program; -2 when 1052 was answered -2,
// otherwise it does not return. caption is CWI-2; classname and flag unused.
int CreateAppl(WndProcType procedure, tag_MenuStr* menu, tag_ToolBarStr* toolbar, int status,
               tag_AccTableStr* acc, const char* caption, const char* classname, int flag);
// Builds one frame record and its widgets (main frame when parent is null).
WindowData_tag* create_window(WindowData_tag* parent, WndProcType procedure, tag_MenuStr* menu,
                              tag_ToolBarStr* toolbar, int status, tag_AccTableStr* acc, int x,
                              int y, int width, int height, long style, int parameter,
                              const char* caption);
int CreateToplevelChildWindow(int parameter, const char* caption, WndProcType procedure);
int Show(WindowData_tag* frame, int on);
void SetCaptionText(const char* text);
// Sends 1053 to the main frame once, frees the toolkit resources, exits 0.
[[noreturn]] void CloseAppl();
// The program's exit status at CloseAppl: 0 unless a run without a user
// (the unattended update) has failed.
extern int CloseAppl_status;
void free_resources();
// Delivers (msg, wParam, lParam) to the main frame's procedure once the
// running handler has returned to the main loop.
void PostWndMessage(unsigned msg, unsigned wParam, unsigned long lParam);
// The window manager's close request on a frame's shell.
void wxCloseFrameCallback(Widget w, XtPointer client, XtPointer call);

// Frame sizes from a screen size: the main frame is 50 pixels smaller.
void tk_main_frame_size(int screenw, int screenh, int* w, int* h);
// Shell decoration flags for a window style (MWM_DECOR_* bits).
int tk_style_decorations(long style);
// True when a font-list value names an ISO-8859-2 font.
int tk_font_is_latin2(const char* value);
// Puts the Latin-2 font into the display's resources for every widget font
// list whose value names another charset (or none).
void tk_force_latin2_fonts(Display* dpy);
// The built-in X resources of application class "XTavorin".
extern const char* tk_fallback_resources[];

#endif
