// Windowing toolkit: the menu item, toolbar and accelerator records as the
// menu builders use them. Their layouts are stated once in the resource-file
// header (toolkit/resfile.h); the menu code reaches the menu item's fields
// only through the tk_menu_* helpers below.
#ifndef XT_TOOLKIT_TKRECORDS_H
#define XT_TOOLKIT_TKRECORDS_H

#include "toolkit/resfile.h"

inline const char* tk_menu_text(const tag_MenuStr* m) { return m->text; }
inline int tk_menu_textsize(const tag_MenuStr* m) { return (int)sizeof(m->text); }
inline short tk_menu_command(const tag_MenuStr* m) { return m->command; }
inline short tk_menu_flags(const tag_MenuStr* m) { return m->flags; }
inline short tk_menu_subs(const tag_MenuStr* m) { return m->subcount; }

#endif
