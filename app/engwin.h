// Application core: the engine windows. Puts an engine list on the screen in
// a document window of its kind (caption, menu, owner procedure, caller tag)
// and takes it off again, opens a database's title index, builds the
// database items of the menus, and finds open law-text and centre windows.
// A title index, centre or law-text window and its engine list live and die
// together: a list whose window cannot be made is closed at once, and the
// window's closing notification closes the list. Relies on the engine's
// catalogue, openers and accessors, the frame (app/appservices.h, which
// tests replace), the window procedures
// (app/winproc.h), the translation table and the start-up's menus.
#ifndef XT_APP_ENGWIN_H
#define XT_APP_ENGWIN_H

#include <cstddef>

#include "dialogs/dbaseopen.h"
#include "toolkit/tkwin.h"

struct tag_MenuStr;

// Menu places of the database items, each ended by -1.
extern int tintCimmutatoUjra[3];   // reopen title index (DBMENU_REOPEN)
extern int tintCimmutatoCtrlU[3];  // jump in a database (DBMENU_JUMP_TITLES)
extern int tintKeresCtrlU[3];      // jump in a database (DBMENU_JUMP_WINDOW)

// ---- Window creation ----
// Each answers the window's handle, or -1 when no window came about (the
// list is then left to the caller, except where said). `tag` is the caller
// tag the window keeps (engwin_tag).
int EngineCreateCimmutWindow(int dbase, int slot, int handle, const char* tag);
int EngineCreateCenterWindow(int dbase, int slot, int handle, const char* tag);
// The title list `list` of catalogue index `dbase` in a new title-index
// window tagged `tag`; a list whose window cannot be made is closed. The
// handle, or -1.
int engwin_show_titles(int dbase, int list, const char* tag);
// Closes the title list `list` (an engine pass).
void engwin_close_titles(int list);
// The caption of a title index or centre list: the translated short name of
// catalogue index `dbase`, " - " and the list's title (both halves of a
// title with ":" translated).
void engwin_list_caption(int dbase, int slot, char* out, size_t size);
// Law text of `slot` (handle of kind 3), owner handle or -1. Answers the
// slot shown, or -1 (no window).
int EngineCreateJogszabWindow(int slot, int handle, int owner, const char* tag, int firsthit,
                              int unused1, int unused2);
// The owner window's search topic (when it has one) goes to the text of
// `slot`, so that the text marks the hits of the list it came from.
void engwin_copy_topic(int owner, int slot);
// Moves the law-text window to the first hit of its slot's topic (under the
// abort box); a text without a topic goes to the owner's legal-area
// paragraph, when there is one.
void engwin_first_hit(int slot, int handle, int owner);
int EngineCreateAlcimWindow(int slot, int handle, const char* tag);
int EngineCreateTargyszoWindow(int slot, int handle, const char* tag);
int EngineCreateLbjLstWindow(int slot, int handle, const char* tag);
int EngineCreateLbjWindow(int slot, int handle, const char* tag);
int EngineCreateComparalWindow(int slot, int handle, const char* tag);
int EngineCreateWMFWindow(int slot, int handle, int para, const char* title, const char* file);

// ---- Window closing (from the closing notifications; window list only) ----
int EngineCloseCimmutWindow(int slot, int handle);
int EngineCloseCenterWindow(int slot, int handle);
// Also destroys the side windows (kinds 4-7) and the picture window (9) of
// the slot.
int EngineCloseJogszabWindow(int slot, int handle);
int EngineCloseAlcimWindow(int slot, int handle);
int EngineCloseTargyszoWindow(int slot, int handle);
int EngineCloseLbjLstWindow(int slot, int handle);
int EngineCloseLbjWindow(int slot, int handle);
int EngineCloseComparalWindow(int slot, int handle);
int EngineCloseWMFWindow(int slot, int handle);

// The caller tag a window was created with ("" for none or no window).
const char* engwin_tag(int handle);
// Whether the database of catalogue index `dbase` has the notice file
// `name` ("cimmut.dll", "center.dll"), prefixed with its two-digit number,
// in its title-index directory: 1 when it exists, 0 otherwise.
int ShowDatabaseOpenMessage(int dbase, const char* name);
// Whole seconds since the window of `handle` was made; 0 for an unknown one.
long engwin_opened_seconds(int handle);

// ---- Databases ----
// Opens the database retstru_dlg_dbase_open: its title index (or its
// centre list) in a new window. 0, or -1 (nothing to open, the engine
// refused, or no window could be made).
int fgv_idm_dbase_open();
// Reopens the title index of catalogue index `dbase` (the database menu's
// reopen items, common/cmdids.h).
int fgv_idm_cimmutato_ujra(int dbase);
// The database items of the menus (program type 100 only): reopen and jump
// items for every selected, present database with a short name; the
// placeholder IDM_CIMMUTATO_UJRA goes. Number of databases added.
int AddDbasesToMenu();

// ---- Finding windows ----
// First law-text window of the text `name` (case ignored) from catalogue
// index `dbase`; -1 none.
int is_jogszab(char* name, int dbase);
// First centre window whose text name is `name`; -1 none.
int is_center(char* name);
// First law-text window of database number `dno` with the text `name`
// (upper-cased in place); -1 none.
int searchjogszab(char* name, int dno);
// Eight upper-case hexadecimal digits of value into buffer (9 bytes).
void TraslateToASCII(char* buffer, long value);

// ---- Engine passes ----
// 1 while a handler of the engine windows runs an engine operation. Window
// procedures and commands that arrive meanwhile (from an event loop run by
// a progress step or a message box) must not touch the engine.
int engwin_inpass();
// Marks the start and end of such an operation (nested calls count).
void engwin_pass_begin();
void engwin_pass_end();
// An engine operation for the life of the object: nothing arriving
// meanwhile from a nested event loop reaches the engine.
struct EngwinPass {
  EngwinPass() { engwin_pass_begin(); }
  ~EngwinPass() { engwin_pass_end(); }
  EngwinPass(const EngwinPass&) = delete;
  EngwinPass& operator=(const EngwinPass&) = delete;
};
// Sends (message, handle, 0) to proc once the running operation is over:
// the closing of a window that went away meanwhile.
void engwin_defer(WndProcType proc, unsigned message, unsigned handle);

// The status-line field `field` (1 or 2) shows `text`.
void engwin_status(int field, const char* text);
// Appends a line to the test log ($XT_TESTLOG), when one is named.
void engwin_testlog(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

#endif
