// Application core: the dispatcher's commands that act on the active window
// without a dialog: related titles marked (10595), the quick view of a title
// (1029), character and paragraph counts (1201), the index of all hits
// (1017), the referred texts (10593), the text name (12011), the portal
// database list (1013) and the opening of every centre line (1007); also the
// quick-view window itself. Each answers what the dispatcher answers for its
// command. Relies on the engine's openers, accessors and centre lists, the
// search module's related titles, topics, hit finding and index of all
// texts, the engine windows, the window procedures, the result checks, the
// message box, the translation table and the toolkit's window, menu and
// status-line calls.
#ifndef XT_APP_DISPATCH_MORE_H
#define XT_APP_DISPATCH_MORE_H

// 10595: active title index: marks the titles whose documents have
// connected documents in their database, then reloads the window. 1.
int dispatch_related_titles();
// 1029 with no quick view open: the current title of the active title index
// opens in the quick-view window beside it; menu item 1029 is checked. 1.
int dispatch_quickview_open();
// 1201: characters and paragraphs of the active law text, or of every text
// of the active title index, in a box titled "Információ". 1.
int dispatch_counts();
// 1017 (only with extraflag 1): the index of every hit of the active title
// index opens as a text window. 1.
int dispatch_hit_index();
// 10593: the texts the active law text refers to, as a title index. 0 for
// another window kind or a failed list, else 1.
int dispatch_referred_texts();
// 12011: the active law text's name in a box titled "Kerhiv". 1.
int dispatch_text_name();
// 1013 with a portal list named by the registry: its centre window is
// activated, or opened. 1.
int dispatch_portal();
// 1007: every line of the active centre window from its current line on is
// opened as by a double click. 1.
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
