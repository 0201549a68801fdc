// Application core: the product objects of the core's services (see
// appservices.h). Relies on the document windows' forwarders, the toolkit's
// window, menu, status-line, toolbar and launcher calls, the message box and
// dialog runner, the engine's picture store, the paragraph finder, the menu
// refresh, the dispatcher, the online client and update, the engine windows'
// openers and the options.
#include "app/appservices.h"

#include "app/appoptions.h"
#include "app/dispatch.h"
#include "app/engwin.h"
#include "app/menurefresh.h"
#include "common/dlgbox.h"
#include "common/msgbox.h"
#include "common/options.h"
#include "engine/xl_lookup.h"
#include "online/online_client.h"
#include "online/online_requests.h"
#include "online/update.h"
#include "search/xl_findpara.h"
#include "toolkit/extprog.h"
#include "toolkit/menu.h"
#include "toolkit/statusline.h"
#include "toolkit/stubs.h"
#include "views/docwindow.h"
#include "views/forward.h"

namespace {
// These seven objects have no data members, so one static instance of each serves every caller.
// They stand above the slots that take their addresses: within one source file statics are built
// in order of definition and destroyed in reverse, so a slot never outlives its object.
ToolkitCmdWindows toolkit_cmd_windows;
ToolkitFrame toolkit_frame;
ToolkitBoxes toolkit_boxes;
ToolkitPrograms toolkit_programs;
ClientOnlineRequests client_online_requests;
CoreOpeners core_openers;
CoreOptionStore core_option_store;
}  // namespace

// Callers go through the slot, as saveopenedwindows does with app_frame->is_created, and not to
// the toolkit object by name. A direct call to toolkit_cmd_windows or its neighbours would bypass
// a double put in by a test.
ServiceSlot<CmdWindows> cmd_windows(&toolkit_cmd_windows);
ServiceSlot<AppFrame> app_frame(&toolkit_frame);
ServiceSlot<AppBoxes> app_boxes(&toolkit_boxes);
ServiceSlot<OutsidePrograms> outside_programs(&toolkit_programs);
ServiceSlot<OnlineRequests> online_requests(&client_online_requests);
ServiceSlot<DocOpeners> doc_openers(&core_openers);
ServiceSlot<OptionStore> option_store(&core_option_store);

// ---- Document windows ----

namespace {
// The kind's object of a window handle; null for a handle of no window kind.
DocWindow* kind_of(int handle) { return docwindow_of_kind(handle_to_tipus(handle)); }
}  // namespace

// The forwarder's own result is ignored and only cur counts. It starts at 0, so a handle of no
// window kind gives 0, and a negative row is raised to 0: -1 becomes 0, while 7 stays 7.
long ToolkitCmdWindows::curline(int h) {
  int cur = 0;
  if (DocWindow* k = kind_of(h)) k->kerdezaktiv(h, &cur);
  return cur < 0 ? 0 : cur;
}

// The log line is written before the kind is looked up, so a request for a handle of no window
// kind is logged too, though nothing moves.
void ToolkitCmdWindows::gotoline(int h, long line) {
  engwin_testlog("gotoline %d %ld", h, line);
  // On Windows long and int are both 32 bits wide, so the cast loses nothing there.
  if (DocWindow* k = kind_of(h)) k->gotoline(h, (int)line);
}

// Goes straight to the law-text forwarder without looking at the kind, so the caller has to pass a
// law-text handle. The answer is 0 when the forwarder leaves first untouched.
long ToolkitCmdWindows::firstline(int h) {
  int first = 0;
  st_jogszab_kerdezelsosor(h, &first);
  return first;
}

void ToolkitCmdWindows::refresh(int h) {
  if (DocWindow* k = kind_of(h)) k->frissit(h);
}

// Passes the fixed mode 1; a caller that must choose the mode for a law text uses reload_text.
void ToolkitCmdWindows::reload(int h) {
  if (DocWindow* k = kind_of(h)) k->ujratolt(h, 1);
}

void ToolkitCmdWindows::reload_text(int h, int mode) { st_jogszab_ujratolt(h, mode); }
int ToolkitCmdWindows::repaint_all(int first, int last) { return st_frissit_mind(first, last); }
int ToolkitCmdWindows::reload_all(int first, int last) { return st_ujratolt_mind(first, last); }

// A handle of no window kind gives 0 without any call, so 0 alone does not tell the caller whether
// a forwarder ran.
int ToolkitCmdWindows::print(int h, int range, int parity, int check, int from, int to,
                             int startnum, int preview) {
  DocWindow* k = kind_of(h);
  return k ? k->nyomtat(h, range, parity, check, from, to, startnum, preview) : 0;
}

// The kind is not checked here: h must belong to a law-text window.
void ToolkitCmdWindows::change_slot(int h, int slot, int newh) { st_jogszab_changemt(h, slot, newh); }

int ToolkitCmdWindows::clipboard(int h, int mode) {
  DocWindow* k = kind_of(h);
  return k ? k->clipboard(h, mode) : 0;
}

int ToolkitCmdWindows::clipboard2(int h, int mode) {
  DocWindow* k = kind_of(h);
  return k ? k->clipboard2(h, mode) : 0;
}

// For a handle of no window kind the && stops before the forwarder and name is left as it was, so
// callers must test the result before reading the buffer.
bool ToolkitCmdWindows::text_name(int h, char* name, int size) {
  DocWindow* k = kind_of(h);
  return k && k->text_name(h, name, size);
}

// Takes an engine slot, not a window handle, so no kind lookup is involved; a caller holding a
// handle converts it first, as saveopenedwindows does with handle_to_mt.
long ToolkitCmdWindows::find_paragraf(int slot, const char* text, int wait, int abort) {
  return xl_find_paragraf(slot, text, wait, abort);
}

// ---- Frame ----

int ToolkitFrame::create(int kind, int handle, int slot, char* caption, WndProcType proc,
                         tag_MenuStr* menu) {
  // The kind comes from the caller and is not worked out from the handle as in kind_of, so the two
  // have to agree: later calls find the window's object through the handle alone.
  DocWindow* k = docwindow_of_kind(kind);
  return k ? k->create(handle, slot, caption, proc, menu) : handle;
}

// saveopenedwindows probes every handle from 2000 to 4798 with this, so it has to accept handles
// that have no window.
int ToolkitFrame::is_created(int handle) { return IsCreated(handle); }
int ToolkitFrame::destroy(int handle) { return MyDestroyWindow(handle); }
int ToolkitFrame::set_caption(int handle, char* text) { return SetChildCaption(handle, text); }
// saveopenedwindows relies on the negative answer to store an empty title instead of whatever the
// buffer holds.
int ToolkitFrame::get_caption(int handle, char* buffer, int size) {
  return GetChildCaption(handle, buffer, size);
}
int ToolkitFrame::activate(int handle) { return SetActiveChild(handle); }
int ToolkitFrame::active() { return GetActiveChild(); }
int ToolkitFrame::show2(int first, int second) { return Show2Window(first, second); }
void ToolkitFrame::arrange(Arrangement how) {
  // There is no default branch: a value outside the four does nothing, and a new Arrangement needs
  // its own case here.
  switch (how) {
    case TILE: TileChildren(); break;
    case CASCADE: CascadeChildren(); break;
    case NEXT: NextMDIChild(); break;
    case PREV: PrevMDIChild(); break;
  }
}
int ToolkitFrame::append_menu(int* path, const char* text, int flags, int command) {
  return Append_Menu(path, text, flags, command);
}
int ToolkitFrame::delete_menu(int* path, int command) { return MyDeleteMenu(path, command); }
void ToolkitFrame::create_menu(tag_MenuStr* table) { MyCreateMenu(table); }
void ToolkitFrame::menus(int kind, int slot) { menulst_frissit(kind, slot); }
// A field other than 1 or 2 is dropped silently; status(3, text), for example, changes nothing.
void ToolkitFrame::status(int field, const char* text) {
  if (field == 1) SetStatusBarText(text);
  if (field == 2) SetStatusBarText2(text);
}
void ToolkitFrame::status_mode(int mode) { SetStatusBarTextMode(mode); }
void ToolkitFrame::show_toolbar(tag_ToolBarStr* table) { ShowToolBar(table); }
void ToolkitFrame::hide_toolbar() { HideToolBar(); }
void ToolkitFrame::set_cp852(int on) { SetCP852(on); }
// Calls the dispatcher function directly, so control returns here only when that call does. The
// last argument is fixed at 0, so a command can carry nothing but its id.
void ToolkitFrame::command(unsigned id) { fgv_wintrel(WM_COMMAND, id, 0); }

// ---- Boxes ----

int ToolkitBoxes::box(const char* title, const char* text, int type) {
  return app_messagebox(title, text, type);
}
int ToolkitBoxes::run_dialog(const char* name, WndProcFn proc, int id) {
  return app_run_dialog(name, proc, id);
}
// Nothing closes the box automatically at the end of a scope, so every path out of the long
// operation, early returns included, has to reach abort_end.
void ToolkitBoxes::abort_begin(const char* title) { AbortDialog(title); }
void ToolkitBoxes::abort_end() { DestroyAbortDialog(); }

// ---- Outside programs ----

int ToolkitPrograms::fetch(int dbase, const char* name, char* path) {
  // No size travels with path, so the caller has to bring a buffer of the full length the
  // interface names.
  return xl_dbase_graf(dbase, name, path);
}
int ToolkitPrograms::start_excel(const char* file) { return StartExcel(file); }
int ToolkitPrograms::start_ww(const char* file, int rename) { return StartWW(file, rename); }
int ToolkitPrograms::start_ppt(const char* file) { return StartPPT(file); }
int ToolkitPrograms::start_browser(const char* target, const char* second, const char* title,
                                   int z) {
  return StartBrowser(target, second, title, z);
}
int ToolkitPrograms::shell_exec(const char* file, int unused) { return ShellExec(file, unused); }
int ToolkitPrograms::kelmominta(const char* file) { return StartKelmominta(file); }
int ToolkitPrograms::run_exe(const char* command) { return RunExeFile(command); }
int ToolkitPrograms::send_mail(const char* address, const char* subject, const char* text) {
  return SendMail(address, subject, text);
}

// ---- Online requests ----

int ClientOnlineRequests::statement(int handle, char* replyfile) {
  return xl_get_online_szamla(handle, replyfile);
}
// Takes only the handle and no reply file. Nothing here checks that a statement was fetched first;
// keeping that order is up to the caller.
int ClientOnlineRequests::acknowledge(int handle) { return xl_sendoke_online_szamla(handle); }
int ClientOnlineRequests::balance(int handle, char* replyfile) {
  return xl_get_online_szamlaegyenleg(handle, replyfile);
}
int ClientOnlineRequests::hangup(int handle) { return xl_hangup(handle); }
int ClientOnlineRequests::modem(int handle) { return xl_set_modem(handle); }
int ClientOnlineRequests::appl() { return GetApplHandle(); }
int ClientOnlineRequests::close() { return Online_Close(); }
// No progress is kept in this object: the caller supplies the step number on each call and repeats
// while the answer is 1.
int ClientOnlineRequests::cimmutload(int step, char* params, char* file) {
  return fgv_online_cimmutload(step, params, file);
}

// ---- Openers and options ----

int CoreOpeners::open_database() { return fgv_idm_dbase_open(); }
int CoreOpeners::reopen_titles(int dbase) { return fgv_idm_cimmutato_ujra(dbase); }
int CoreOpeners::open_favourite(int index) { return fgv_idm_kedvenc_ugras(index); }
// The class holds no options itself; load and save both work on state kept by the options module,
// so replacing this object in its slot does not reset any option.
int CoreOptionStore::load() { return loadoptions(); }
int CoreOptionStore::save() { return saveoptions(); }
