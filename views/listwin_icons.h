// Document views: the built-in images of the text windows' margin icons,
// the footer and the change marks, used when the registry names no
// readable file for them. Relies on nothing.
#ifndef XT_VIEWS_LISTWIN_ICONS_H
#define XT_VIEWS_LISTWIN_ICONS_H

// XPM data of margin icon i (0-20).
const char* const* listwin_margin_xpm(int i);
extern const char* const listwin_footer_xpm[];
extern const char* const listwin_modify_xpm[];

#endif
