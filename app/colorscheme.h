// Application core: the colour records of every window kind filled from the
// default colour scheme (the function registry's 20 colours), so windows
// have their colours, zoom and font before the settings file is read.
// Relies on the option records (toolkit/options.h) and the registry.
#ifndef XT_APP_COLORSCHEME_H
#define XT_APP_COLORSCHEME_H

// Fills the title-index, centre-list, law-text, footnote, subtitle, keyword,
// footnote-list and printer records from the registry scheme with zoom 100
// and the font "Times New Roman", and the law-text switches with their
// defaults (all on); the records must exist (color_init). Returns 1.
int setcolorstru();

#endif
