// Windowing toolkit: text conversion between the program's code page (CWI-2)
// and the display's (ISO-8859-2), and the mapping of X key events to the
// character and virtual-key codes the dialogs and document windows expect.
// Relies on Xlib for keysyms and on Motif for the layout popup menu.
#ifndef XT_TOOLKIT_CONV_H
#define XT_TOOLKIT_CONV_H

#include <X11/Intrinsic.h>
#include <X11/Xlib.h>

#include <string>

// Keyboard layout switch: 0 keys as the X server maps them, 1 a US key map
// read as the Hungarian layout.
extern int GlobalKeyboard;

// CWI-2 -> ISO-8859-2 in place; returns text. A null text is returned as is.
char* ConvStr(char* text);
// ISO-8859-2 -> CWI-2 in place (21 letters only); returns text.
char* ReConvStr(char* text);
// Single-byte forms of the two conversions.
unsigned char tk_conv_byte(unsigned char c);
unsigned char tk_reconv_byte(unsigned char c);

// US key character -> the ISO-8859-2 character of the Hungarian layout.
int kbd_eng_hu(int c);

// Character code 0-255 of a key event, or -1 (keysym outside 32-126).
int xkey_to_ascii(XKeyEvent* ev);
// Windows virtual-key code of a key event (first keysym only), or -1.
int xkey_to_vk(XKeyEvent* ev);
// The same decisions from keysyms, without a display.
int tk_keysym_to_ascii(KeySym sym, int layout);
int tk_keysym_to_vk(KeySym sym);

// The widgets' font: the server's "fixed" in its ISO-8859-2 form, so that
// the converted texts show ő and ű.
#define TK_LATIN2_FONT "-misc-fixed-medium-r-semicondensed--13-120-75-75-c-60-iso8859-2"
// The fixed font in its ISO-8859-2 form (a near one when that is missing,
// "fixed" as the last resort); null when none loads.
XFontStruct* tk_load_latin2_fixed(Display* dpy);

// The UTF-8 form of an ISO-8859-2 text.
std::string tk_latin2_to_utf8(const char* text);
// Gives a shell its title (and icon name, when not null) in UTF-8 as well,
// as _NET_WM_NAME and _NET_WM_ICON_NAME (the texts are ISO-8859-2), so a
// window manager under a UTF-8 locale shows them right; a shell not yet
// realized gets them when it is mapped.
void tk_set_utf8_names(Widget shell, const char* title, const char* icon);

// The layout-switch popup menu attached to parent (posted by the menu button).
Widget KbdPopupMenu(Widget parent);
void kbdCB(Widget w, XtPointer client, XtPointer call);

#endif
