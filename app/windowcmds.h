// Application core: the dispatcher's commands that act on the active window
// without a dialog: related titles marked (IDM_CIMMUTATO_SEGILBEKUR), the
// quick view of a title (IDM_CIMMUTATO_PREVIEW), character and paragraph
// counts (IDM_COUNTS), the index of all hits (IDM_EXTRAFUNC), the referred
// texts (IDM_KERES_HIVATKOZOTT), the text name (IDM_SZOVEG_TEXTNAME), the
// portal database list (IDM_DBASE_OPEN) and the opening of every centre
// line (IDM_CENTER_OPENLINES); also the quick-view window itself. Each
// answers what the dispatcher answers for its command. Relies on the
// engine's openers, accessors and centre lists, the search module's related
// titles, topics, hit finding and index of all texts, the engine windows,
// the window procedures, the result checks, the message box, the
// translation table and the toolkit's window, menu and status-line calls.
#ifndef XT_APP_WINDOWCMDS_H
#define XT_APP_WINDOWCMDS_H

// IDM_CIMMUTATO_SEGILBEKUR: active title index: marks the titles whose
// documents have connected documents in their database, then reloads the
// window. 1.
int dispatch_related_titles();
// IDM_CIMMUTATO_PREVIEW with no quick view open: the current title of the
// active title index opens in the quick-view window beside it; its menu item
// is checked. 1.
int dispatch_quickview_open();
// IDM_COUNTS: characters and paragraphs of the active law text, or of every
// text of the active title index, in a box titled "Információ". 1.
int dispatch_counts();
// IDM_EXTRAFUNC (only with extraflag 1): the index of every hit of the
// active title index opens as a text window. 1.
int dispatch_hit_index();
// IDM_KERES_HIVATKOZOTT: the texts the active law text refers to, as a title
// index. 0 for another window kind or a failed list, else 1.
int dispatch_referred_texts();
// IDM_SZOVEG_TEXTNAME: the active law text's name in a box titled "Kerhiv".
// 1.
int dispatch_text_name();
// IDM_DBASE_OPEN with a portal list named by the registry: its centre window
// is activated, or opened. 1.
int dispatch_portal();
// IDM_CENTER_OPENLINES: every line of the active centre window from its
// current line on is opened as by a double click. 1.
int dispatch_open_centre_lines();

// The quick-view window of law text `slot` (handle of kind 3) beside title
// index `owner` (its handle, or -1), with caller tag `tag`: caption
// "Előnézet - <database> - <title>", the law-text menu, the owner's search
// topic and its first hit. The slot, or -1 when no window came about (the
// list is then left to the caller).
int EngineCreateQuickViewWindow(int slot, int handle, int owner, const char* tag);
// The open quick view (quickview_handle) takes the text of `slot`, opened
// from row of title index `owner` (its handle, or -1; `owner_slot` its
// slot): the old text's window state ends (side windows, undo entries,
// bookmarks), the window shows the new text under its new handle, which
// becomes quickview_handle, with the new caption, the owner's topic and its
// first hit. The old text is closed. 0, or -1 without a quick view.
int EngineChangeQuckViewWindow(int owner_slot, int slot, int owner);

#endif
