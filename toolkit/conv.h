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
// The font of what the user types and picks: text fields, combo boxes and
// the owner-drawn lists. The Latin-2 fixed fonts squeeze Á, Ő, Ű and the
// other accented capitals to the height of a small letter to keep their
// accents inside the ascent; this face draws them as tall as A, O and U and
// puts the accents above its nominal ascent, so whatever places its text
// goes by the glyphs' full height (max_bounds).
#define TK_FIELD_FONT "-adobe-courier-medium-r-normal--12-120-75-75-m-70-iso8859-2"
// The field font, else the Latin-2 fixed (tk_load_latin2_fixed); null when
// none loads.
XFontStruct* tk_load_field_font(Display* dpy);

// The UTF-8 form of an ISO-8859-2 text.
std::string tk_latin2_to_utf8(const char* text);
// Gives a shell its title (and icon name, when not null; the texts are
// ISO-8859-2) as WM_NAME and WM_ICON_NAME in an encoding the window manager
// can read (STRING or COMPOUND_TEXT), and in UTF-8 as _NET_WM_NAME and
// _NET_WM_ICON_NAME; a shell not yet realized gets the UTF-8 ones when it is
// mapped.
void tk_set_utf8_names(Widget shell, const char* title, const char* icon);

// The layout-switch popup menu attached to parent (posted by the menu button).
Widget KbdPopupMenu(Widget parent);
void kbdCB(Widget w, XtPointer client, XtPointer call);

#endif
