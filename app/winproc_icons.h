// Application core: the margin icons and special marks of a law-text window
// that do not follow a link list (the download watch, the paragraph's
// picture, the CELEX number, the EU law site, translations and language
// versions, the justification, keywords and notes of the paragraph, the
// attached document, the sources and the morvela text). Relies on the
// engine's text openers, the engine windows, the dispatcher, the online
// client and the link-list calls (app/linkfollow_lists.h) for dialogs,
// outside programs and message boxes.
#ifndef XT_APP_WINPROC_ICONS_H
#define XT_APP_WINPROC_ICONS_H

// A click on icon `index` (0xFFD7..0xFFFE) of paragraph `para` in the
// law-text window `handle` showing list `slot`. 1 when the index is one of
// these icons (whatever came of it), 0 for any other index.
int winproc_icon_click(unsigned handle, int slot, long para, unsigned index);

// The settings entry that names the EU law collection's web address.
#define WINPROC_EULAW_SECTION "Web"
#define WINPROC_EULAW_KEY "EuLawAddress"
#define WINPROC_EULAW_DEFAULT "https://eur-lex.europa.eu/"

#endif
