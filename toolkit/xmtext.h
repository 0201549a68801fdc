// Windowing toolkit: the widgets' texts and fonts. On the Xft road (see
// toolkit/fontroad.h) menus, buttons and labels draw with a render table of
// anti-aliased Liberation Sans; Motif draws the one-byte texts of an Xft
// rendition as UTF-8, so every XmString the program makes holds UTF-8
// there, while the program's own texts stay ISO-8859-2. Text fields (and the
// combo boxes, whose field takes its text from the list) draw with the core
// ISO-8859-2 field font (TK_FIELD_FONT, toolkit/conv.h) on both roads: what
// the user types reaches the program as ISO-8859-2 bytes. The lists draw
// with the Latin-2 fixed font on both roads, their items ISO-8859-2. Off the
// Xft road the other widgets keep the Latin-2 fixed font and the XmStrings
// hold ISO-8859-2. Relies on Motif, Xft and fontconfig.
#ifndef XT_TOOLKIT_XMTEXT_H
#define XT_TOOLKIT_XMTEXT_H

#include <Xm/Xm.h>

#include <string>

// The widgets take the Xft road whenever the Xft road itself is on, unless
// this environment variable switches them off ("0", "off", "no", "false"):
// the document windows then keep Xft and the widgets the core fonts.
#define TK_XFT_WIDGETS_ENV "XTAVORIN_XFT_WIDGETS"

// The family and size of the widgets' Xft face.
#define TK_WIDGET_FAMILY "Liberation Sans"
#define TK_WIDGET_POINTS 9

// Gives the fields and lists their fonts in the display's resources, then puts the
// widgets' render table there when the Xft
// road is wanted for the widgets and usable there (RENDER, a Liberation Sans face that has ő
// and ű); call after tk_force_latin2_fonts, before widgets are made. Returns
// 1 when the widgets take UTF-8 from then on, 0 when they keep the core
// fonts.
int tk_widget_fonts(Display* dpy);
// Motif keeps an Xft drawing state for every window a label has drawn in,
// by the connection's address and the window's id, never drops one and
// searches them all at every drawing. From this call on, a window's state
// on `dpy` goes with its widget; call once per connection, as Xt opens it.
void tk_drop_draw_states_with_widgets(Display* dpy);
// From this call on, the widgets' render tables and font lists on `shell`'s
// connection convert from the resources once per connection and string
// (not once per widget), against `shell`; call as Xt opens the connection.
void tk_share_widget_fonts(Widget shell);
// 1 while the widgets draw with the Xft render table.
int tk_widgets_utf8();
// Back to the core fonts' state for the XmStrings (a test's next display).
void tk_widget_fonts_reset();

// An XmString for an ISO-8859-2 text, made as the widgets draw it; with
// line_breaks a "\n" starts a new line. Free with XmStringFree.
XmString tk_xmstring(const char* latin2, bool line_breaks = false);
// The same for a widget that may be a list or inside a combo box (those
// keep the core font and so ISO-8859-2).
XmString tk_xmstring_for(Widget w, const char* latin2);
// The ISO-8859-2 text of an XmString the program made (line breaks as "\n"
// when line_breaks).
std::string tk_xmstring_text(XmString s, bool line_breaks = false);
std::string tk_xmstring_text_for(Widget w, XmString s);
// The ISO-8859-2 text of a label's or button's XmNlabelString.
std::string tk_label_text(Widget w);

// ISO-8859-2 form of a UTF-8 text; characters outside it become '?'.
std::string tk_utf8_to_latin2(const std::string& utf8);

// Width in pixels of an ISO-8859-2 one-line text in a render table (as
// tk_xmstring makes it); 0 without a table.
int tk_text_width(XmRenderTable table, const char* latin2);

#endif
