// Application core: what the core reaches outside itself, one interface per
// concern: the document windows a command works on, the frame (its
// children, captions, menus, status line and toolbar), the boxes, dialogs
// and abort box, the outside programs and mail, and the online requests;
// and what the start, the close and the dispatcher hand on inside the core:
// opening databases and favourites, loading and saving the options. Each
// has one product object (the Toolkit*, Client* and Core* classes below,
// over the toolkit's calls, the document windows' forwarders, the online
// client and the core's own modules) behind a ServiceSlot; a test puts its double in with
// ScopedService (engine/platform/service_slot.h), often one derived from
// the product class that answers for a single call. Relies on the toolkit's
// window types and the message types only.
#ifndef XT_APP_APPSERVICES_H
#define XT_APP_APPSERVICES_H

#include "common/messages.h"
#include "engine/platform/service_slot.h"
#include "toolkit/tkwin.h"

struct tag_MenuStr;
struct tag_ToolBarStr;

// The document windows, each through the forwarder of its kind (a kind
// without one answers 0 and does nothing).
class CmdWindows {
 public:
  virtual ~CmdWindows() = default;
  // The window's current row or caret paragraph (0 when it cannot tell).
  virtual long curline(int handle) = 0;
  // Moves the window to a row or paragraph.
  virtual void gotoline(int handle, long line) = 0;
  // A law text's first visible paragraph.
  virtual long firstline(int handle) = 0;
  // Repaints the window / rebuilds it from its engine list.
  virtual void refresh(int handle) = 0;
  virtual void reload(int handle) = 0;
  // Rebuilds a law text (mode as the window takes it).
  virtual void reload_text(int handle, int mode) = 0;
  // Repaints / rebuilds every window with a handle from `first` to `last`.
  virtual int repaint_all(int first, int last) = 0;
  virtual int reload_all(int first, int last) = 0;
  // The print forwarder; startnum is left out for the kinds whose forwarder
  // takes none.
  virtual int print(int handle, int range, int parity, int check, int from, int to, int startnum,
                    int preview) = 0;
  // The plain-text export forwarder.
  virtual int clipboard(int handle, int mode) = 0;
  // The text menu's copy of a law text or comparison (other kinds do
  // nothing).
  virtual int clipboard2(int handle, int mode) = 0;
  // The name of the text file the window stands on into name; false when
  // the window shows no text of its own.
  virtual bool text_name(int handle, char* name, int size) = 0;
  // A law-text window goes on showing the text in `slot` under `newhandle`.
  virtual void change_slot(int handle, int slot, int newhandle) = 0;
  // The paragraph of the text in `slot` that a paragraph reference names
  // (for example "3. §"); 0 when none matches.
  virtual long find_paragraf(int slot, const char* text, int wait, int abort) = 0;
};

class ToolkitCmdWindows : public CmdWindows {
 public:
  long curline(int handle) override;
  void gotoline(int handle, long line) override;
  long firstline(int handle) override;
  void refresh(int handle) override;
  void reload(int handle) override;
  void reload_text(int handle, int mode) override;
  int repaint_all(int first, int last) override;
  int reload_all(int first, int last) override;
  int print(int handle, int range, int parity, int check, int from, int to, int startnum,
            int preview) override;
  int clipboard(int handle, int mode) override;
  int clipboard2(int handle, int mode) override;
  bool text_name(int handle, char* name, int size) override;
  void change_slot(int handle, int slot, int newhandle) override;
  long find_paragraf(int slot, const char* text, int wait, int abort) override;
};
extern ServiceSlot<CmdWindows> cmd_windows;

// The frame: its document windows (children), their captions, the menus,
// the status line, the toolbar, the keyboard code page and the commands
// sent to the dispatcher.
class AppFrame {
 public:
  virtual ~AppFrame() = default;
  // Makes the document window of handle kind `kind` (HK_*); answers the
  // handle whether or not a window came about (is_created tells).
  virtual int create(int kind, int handle, int slot, char* caption, WndProcType proc,
                     tag_MenuStr* menu) = 0;
  virtual int is_created(int handle) = 0;
  virtual int destroy(int handle) = 0;
  virtual int set_caption(int handle, char* text) = 0;
  // The caption into buffer; < 0 when the window has none.
  virtual int get_caption(int handle, char* buffer, int size) = 0;
  virtual int activate(int handle) = 0;
  // The active document window; < 0 none.
  virtual int active() = 0;
  // Shows two windows side by side.
  virtual int show2(int first, int second) = 0;
  // The window menu's arrangements: tile, cascade, the next or the previous
  // child active.
  enum Arrangement { TILE, CASCADE, NEXT, PREV };
  virtual void arrange(Arrangement how) = 0;
  virtual int append_menu(int* path, const char* text, int flags, int command) = 0;
  virtual int delete_menu(int* path, int command) = 0;
  // The menu bar built anew from a table.
  virtual void create_menu(tag_MenuStr* table) = 0;
  // The menus for a window kind and slot (the menu refresh).
  virtual void menus(int kind, int slot) = 0;
  // Status-line field 1 or 2 (UTF-8 or CWI-2 text); its mode: 0 progress,
  // 1 text.
  virtual void status(int field, const char* text) = 0;
  virtual void status_mode(int mode) = 0;
  virtual void show_toolbar(tag_ToolBarStr* table) = 0;
  virtual void hide_toolbar() = 0;
  // The keyboard takes code page 852 (1) or not (0).
  virtual void set_cp852(int on) = 0;
  // Sends a command to the dispatcher.
  virtual void command(unsigned id) = 0;
};

class ToolkitFrame : public AppFrame {
 public:
  int create(int kind, int handle, int slot, char* caption, WndProcType proc,
             tag_MenuStr* menu) override;
  int is_created(int handle) override;
  int destroy(int handle) override;
  int set_caption(int handle, char* text) override;
  int get_caption(int handle, char* buffer, int size) override;
  int activate(int handle) override;
  int active() override;
  int show2(int first, int second) override;
  void arrange(Arrangement how) override;
  int append_menu(int* path, const char* text, int flags, int command) override;
  int delete_menu(int* path, int command) override;
  void create_menu(tag_MenuStr* table) override;
  void menus(int kind, int slot) override;
  void status(int field, const char* text) override;
  void status_mode(int mode) override;
  void show_toolbar(tag_ToolBarStr* table) override;
  void hide_toolbar() override;
  void set_cp852(int on) override;
  void command(unsigned id) override;
};
extern ServiceSlot<AppFrame> app_frame;

// Message boxes, dialogs from their templates and the abort box around a
// long engine operation.
class AppBoxes {
 public:
  virtual ~AppBoxes() = default;
  // Caption, text (UTF-8), button set; the pressed button.
  virtual int box(const char* title, const char* text, int type) = 0;
  // Runs a dialog modally; its result (1 OK, 0 Cancel for most).
  virtual int run_dialog(const char* name, WndProcFn proc, int id) = 0;
  virtual void abort_begin(const char* title) = 0;
  virtual void abort_end() = 0;
};

class ToolkitBoxes : public AppBoxes {
 public:
  int box(const char* title, const char* text, int type) override;
  int run_dialog(const char* name, WndProcFn proc, int id) override;
  void abort_begin(const char* title) override;
  void abort_end() override;
};
extern ServiceSlot<AppBoxes> app_boxes;

// Files of a database handed to outside programs, and the mail program.
// The launchers answer 1 when the program was started, 0 when not.
class OutsidePrograms {
 public:
  virtual ~OutsidePrograms() = default;
  // Extracts `name` from the picture store of catalogue entry `dbase` into a
  // temporary file of the write directory (path, XL_PATHMAX + 1 bytes).
  // 0, or -1 when it is not there.
  virtual int fetch(int dbase, const char* name, char* path) = 0;
  virtual int start_excel(const char* file) = 0;
  virtual int start_ww(const char* file, int rename) = 0;
  virtual int start_ppt(const char* file) = 0;
  virtual int start_browser(const char* target, const char* second, const char* title, int z) = 0;
  virtual int shell_exec(const char* file, int unused) = 0;
  virtual int kelmominta(const char* file) = 0;
  virtual int run_exe(const char* command) = 0;
  virtual int send_mail(const char* address, const char* subject, const char* text) = 0;
};

class ToolkitPrograms : public OutsidePrograms {
 public:
  int fetch(int dbase, const char* name, char* path) override;
  int start_excel(const char* file) override;
  int start_ww(const char* file, int rename) override;
  int start_ppt(const char* file) override;
  int start_browser(const char* target, const char* second, const char* title, int z) override;
  int shell_exec(const char* file, int unused) override;
  int kelmominta(const char* file) override;
  int run_exe(const char* command) override;
  int send_mail(const char* address, const char* subject, const char* text) override;
};
extern ServiceSlot<OutsidePrograms> outside_programs;

// The online requests of the line and account commands, the client's close
// and the title-index update's step machine.
class OnlineRequests {
 public:
  virtual ~OnlineRequests() = default;
  // Account statement / balance into a reply file; its acknowledgement.
  virtual int statement(int handle, char* replyfile) = 0;
  virtual int acknowledge(int handle) = 0;
  virtual int balance(int handle, char* replyfile) = 0;
  virtual int hangup(int handle) = 0;
  virtual int modem(int handle) = 0;
  // The application handle the requests take.
  virtual int appl() = 0;
  // Closes the online client.
  virtual int close() = 0;
  // One step of the title-index update; 1 while it goes on.
  virtual int cimmutload(int step, char* params, char* file) = 0;
};

class ClientOnlineRequests : public OnlineRequests {
 public:
  int statement(int handle, char* replyfile) override;
  int acknowledge(int handle) override;
  int balance(int handle, char* replyfile) override;
  int hangup(int handle) override;
  int modem(int handle) override;
  int appl() override;
  int close() override;
  int cimmutload(int step, char* params, char* file) override;
};
extern ServiceSlot<OnlineRequests> online_requests;

// Opening what the user asked for from the start, the database dialog and
// the menu items (app/engwin.h, app/appoptions.h).
class DocOpeners {
 public:
  virtual ~DocOpeners() = default;
  // The database retstru_dlg_dbase_open (fgv_idm_dbase_open).
  virtual int open_database() = 0;
  // The title index of catalogue index `dbase` again (fgv_idm_cimmutato_ujra).
  virtual int reopen_titles(int dbase) = 0;
  // Favourite `index` (fgv_idm_kedvenc_ugras).
  virtual int open_favourite(int index) = 0;
};

class CoreOpeners : public DocOpeners {
 public:
  int open_database() override;
  int reopen_titles(int dbase) override;
  int open_favourite(int index) override;
};
extern ServiceSlot<DocOpeners> doc_openers;

// The options read from the settings store at the start and written back
// at the close (loadoptions, saveoptions).
class OptionStore {
 public:
  virtual ~OptionStore() = default;
  virtual int load() = 0;
  virtual int save() = 0;
};

class CoreOptionStore : public OptionStore {
 public:
  int load() override;
  int save() override;
};
extern ServiceSlot<OptionStore> option_store;

#endif
