// Application core: the start routine, the command line, the frame messages
// of the start (1052, 1056, 1051) and of the close (1053, 1054). Relies on
// the engine's life cycle and start, the function registry, the resource
// readers, the toolkit's frame and menus, the dispatcher, the message box,
// the settings and the outside-program launchers.
#include "app/appservices.h"
#include "app/startup.h"
#include "common/cmdids.h"
#include "common/progtype.h"
#include "app/cmdhandlers.h"
#include "app/online_services.h"
#include "app/dialog_services.h"
#include "toolkit/options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "app/appoptions.h"
#include "app/cmdline.h"
#include "app/engwin.h"
#include "common/inifile.h"
#include "app/menurefresh.h"
#include "dialogs/noticedlg.h"
#include "engine/xl_select.h"
#include "online/online_client.h"
#include "online/qiro.h"
#include "common/appdirs.h"
#include "common/apptext.h"
#include "app/dispatch.h"
#include "common/engresult.h"
#include "app/extdocs.h"
#include "common/funcreg.h"
#include "common/messages.h"
#include "common/msgbox.h"
#include "common/resource.h"
#include "common/szotar.h"
#include "engine/platform/xl_appservices.h"
#include "engine/xl_catalog.h"
#include "engine/xl_damage.h"
#include "engine/xl_click.h"
#include "engine/xl_log.h"
#include "engine/xl_codepage.h"
#include "engine/xl_start.h"
#include "engine/xl_state.h"
#include "toolkit/endsignals.h"
#include "views/forward.h"
#include "toolkit/dialog.h"
#include "toolkit/frame.h"
#include "toolkit/menu.h"
#include "toolkit/statusline.h"
#include "toolkit/extprog.h"
#include "toolkit/stubs.h"
#include "common/bookmark.h"
#include "views/fontcat.h"
#include "views/printset.h"
#include "views/textexport.h"

int argv_r, argv_s, argv_a, argv_testdno;
char username[256];
char password[256];
char inifilename[4096];
tag_MenuStr *MenuHun, *MenuEn, *MenuDe;
tag_MenuStr *MenuCimmutHun, *MenuCimmutEn, *MenuCimmutDe;
tag_MenuStr *MenuJogszabHun, *MenuJogszabEn, *MenuJogszabDe;
tag_MenuStr *MenuJogszabIHun, *MenuJogszabIEn, *MenuJogszabIDe;
tag_AccTableStr AccTable[46];
int appl_started = 0;
int exitprg = 0;
int OptionsSaved = 0;
int extraflag = 0;
int quickview_handle = -1;
int quickview_owner = -1;
int startpage_handle = -1;

int EngineStart::begin(int prgtype, int maxtik, int lowmemo, char* ininame, char* progdir,
                       char* workdir, int disc) {
  return xl_begin_ini(prgtype, maxtik, lowmemo, ininame, progdir, workdir, disc);
}

namespace {
EngineStart the_engine_start;
}  // namespace

ServiceSlot<EngineStart> engine_start(&the_engine_start);

namespace {

char caption[1024];

void copy_cut(char* dst, int size, const char* src, int len) {
  if (len > size - 1) len = size - 1;
  memcpy(dst, src, len);
  dst[len] = 0;
}

// The file name a resource should be opened with: the registry's name (the
// default when the registry names none) in the source directory, matched
// ignoring case when it is not there as written.
void set_resource(char* target, const char* name, const char* fallback) {
  const char* n = name && name[0] ? name : fallback;
  appdir_find_nocase(getsrcdir(), n, target, RESNAME_LEN);
}

tag_MenuStr** all_menus[] = {&MenuHun, &MenuEn, &MenuDe, &MenuCimmutHun, &MenuCimmutEn,
                             &MenuCimmutDe, &MenuJogszabHun, &MenuJogszabEn, &MenuJogszabDe,
                             &MenuJogszabIHun, &MenuJogszabIEn, &MenuJogszabIDe};

void load_menus() {
  const bool dvd = FuncReg.dvd != 0;
  const char* names[] = {dvd ? "HUNMENUX" : "HUNMENU", dvd ? "GBMENUX" : "GBMENU",
                         dvd ? "DEMENUX" : "DEMENU", "HUNMENUCIMMUT", "GBMENUCIMMUT",
                         "DEMENUCIMMUT", "HUNMENUJOGSZAB", "GBMENUJOGSZAB", "DEMENUJOGSZAB",
                         "HUNMENUJOGSZABI", "GBMENUJOGSZABI", "DEMENUJOGSZABI"};
  int missing = -1;
  for (int i = 0; i < 12; i++) {
    *all_menus[i] = LoadOwnMenuFromFile((char*)names[i]);
    if (!*all_menus[i] && missing < 0) missing = i;
  }
  // Without its menus the frame has no menu bar: the user learns why.
  if (missing >= 0) {
    char what[128];
    snprintf(what, sizeof what, "a(z) %s menü hiányzik belőle vagy hibás", names[missing]);
    xl_damaged(mfn, what);
  }
}

void free_menus() {
  for (tag_MenuStr** m : all_menus) {
    DestroyOwnMenu(*m);
    *m = nullptr;
  }
}

// The registry's accelerators copied out of the packed record, ended by
// {-1, -1} at the first key or command of -1 or an empty record (a missing
// registry is all zero), and after at most 40 entries, the most the frame
// takes.
void load_accelerators() {
  int n = 0;
  for (; n < 40 && n < FUNCREG_ACCELS; n++) {
    short key = FuncReg.acctable[n].key;
    short cmd = FuncReg.acctable[n].command;
    if (key == -1 || cmd == -1 || (key == 0 && cmd == 0)) break;
    AccTable[n].key = key;
    AccTable[n].command = cmd;
  }
  AccTable[n].key = -1;
  AccTable[n].command = -1;
}

void log_event(const char* name) {
  if (FuncReg.logswitch) writelogfile(name, "", "", "", "", "", "", "", "", "");
}

}  // namespace

int Engine1Init() { return 0; }
// Undo stack, window history and bookmarks belong to modules not in the
// tree yet; they start empty.
// The bookmark table starts empty with every run.
int Engine2Init() {
  initbookmark();
  return 0;
}
int Engine1Done() { return 0; }
int Engine2Done() { return 0; }


void init_engine_globals() {
  snprintf(inifilename, sizeof inifilename, "wintrel2.ini");
  snprintf(rfn, sizeof rfn, "%s", RS_DEFAULT_DLGFILE);
  snprintf(mfn, sizeof mfn, "%s", RS_DEFAULT_MENUFILE);
  snprintf(helpfilehu, sizeof helpfilehu, "%s", RS_DEFAULT_HELPFILE);
  snprintf(helpfileen, sizeof helpfileen, "%s", RS_DEFAULT_HELPFILE);
  snprintf(helpfilede, sizeof helpfilede, "%s", RS_DEFAULT_HELPFILE);
  Engine1Init();
  Engine2Init();
  argv_r = argv_s = argv_a = argv_test = 0;
  argv_testdno = 0;
  memset(username, 0, sizeof username);
  memset(password, 0, sizeof password);
  msgboxID = 499;
  quickview_handle = -1;
  quickview_owner = -1;
  startpage_handle = -1;
  appl_started = 0;
  exitprg = 0;
  OptionsSaved = 0;
  extraflag = 0;
}

void EngineReadSwitch(int argc, char** argv) {
  CmdSwitches sw;
  cmdline_read(argc, argv, &sw);
  argv_r = sw.r;
  argv_s = sw.s;
  argv_a = sw.a;
  argv_test = sw.test;
  if (sw.test) {
    argv_testdno = sw.testdno;
    fputs(argv[1], stdout);
    fflush(stdout);
  }
  if (sw.credentials) {
    memcpy(username, sw.username, sizeof username);
    memcpy(password, sw.password, sizeof password);
  }
  explicit_bzero(sw.password, sizeof sw.password);
}

void EngineSetDirs(const char* progpath) {
  char dir[APPDIR_LEN] = "";
  const char* slash = progpath ? strrchr(progpath, '/') : nullptr;
  if (slash) copy_cut(dir, sizeof dir, progpath, (int)(slash - progpath + 1));
  snprintf(progdir, sizeof progdir, "%s", dir);

  char here[APPDIR_LEN];
  char resolved[APPDIR_LEN];
  if (getcwd(here, sizeof here)) {
    bool ok = dir[0] == 0 || chdir(dir) == 0;
    if (ok && getcwd(resolved, sizeof resolved) && strlen(resolved) + 2 < sizeof progdir)
      snprintf(progdir, sizeof progdir, "%s%s", resolved,
               resolved[strlen(resolved) - 1] == '/' ? "" : "/");
    if (dir[0] && chdir(here) != 0) {
      // The working directory is gone; the start goes on from the program's.
    }
    snprintf(workdir, sizeof workdir, "%s%s", here, here[strlen(here) - 1] == '/' ? "" : "/");
  }
  char src[APPDIR_LEN];
  std::string s = appdir_find_nocase(progdir, "source", src, sizeof src) == 0
                      ? std::string(src) + "/"
                      : std::string(progdir) + "source/";
  copy_cut(srcdir, sizeof srcdir, s.c_str(), (int)s.size());
}

int EngineOpen(int argc, char** argv) {
  EngineReadSwitch(argc, argv);
  EngineSetDirs(argc > 0 ? argv[0] : "");
  return 0;
}

int EngineClose() {
  Engine2Done();
  Engine1Done();
  closelogfile();
  return 0;
}

namespace {

// The font catalogue keeps its cache file in the work directory.
void font_server_init() {
  fontcat_set_tmpdir(gettmpdir());
  fontcat_sweep(fontcat_cache_path());  // cache writes a kill cut short
  InitFontServer(GlobalDisplay);
}

void font_server_reset() { ResetFontServer(GlobalDisplay); }

}  // namespace

static void end_without_display();

// A fatal error of the start: its reason in a box once the frame exists.
// The self-test prints its boxes instead, and keeps the error line alone.
static void fatal_box(const char* text) {
  if (argv_test || !FirstWin || !FirstWin->w[FW_MAIN]) return;
  app_messagebox("Figyelem", text, 1);
}

namespace {

// What the frame's start and end ask of the program.
struct AppToolkitServices : ToolkitServices {
  void color_init() override { ::color_init(); }
  void InitClipboard() override { ::InitClipboard(); }
  void InitPrinting() override { ::InitPrinting(); }
  void InitExternalApplications() override { ::InitExternalApplications(); }
  void InitFontServer() override { font_server_init(); }
  void ResetFontServer() override { font_server_reset(); }
  void CreateStatusLine(WindowData_tag* frame, int kind, const char* name) override {
    ::CreateStatusLine(frame, kind, name);
  }
  const char* getsrcdir() override { return ::getsrcdir(); }
  void EndWithoutDisplay() override { end_without_display(); }
  void FatalBox(const char* text) override { fatal_box(text); }
} app_toolkit_services;

}  // namespace

int OwlMain(int argc, char** argv) {
  xl_app_services.exchange(&app_engine_services);
  online_app_services.exchange(&app_online_services);
  dialog_app_services.exchange(&app_dialog_services);
  init_engine_globals();
  xl_constructor();
  LoadFuncreg(argc > 0 ? argv[0] : (char*)"");
  EngineOpen(argc, argv);

  SetHelpFile(FuncReg.helpfile[0] ? FuncReg.helpfile : (char*)RS_DEFAULT_HELPFILE);
  set_resource(rfn, FuncReg.dlgfile, RS_DEFAULT_DLGFILE);
  // A damaged dialog file is named now, not when a dialog fails to open.
  if (const char* what = DialogFileDamage(rfn)) xl_damaged(rfn, what);
  set_resource(mfn, FuncReg.menufile, RS_DEFAULT_MENUFILE);
  load_menus();
  snprintf(caption, sizeof caption, "%s", FuncReg.title);
  xl_convert_ansi2cwi(caption);
  load_accelerators();

  tk_services.exchange(&app_toolkit_services);
  statusline_texts.exchange(&app_status_texts);
  // The toolbar's tips are built with the frame, before any dialog.
  dialog_texts.exchange(&app_dialog_texts);
  int r = CreateAppl(fgv_wintrel, MenuHun, ToolBar, 1, AccTable, caption, "TvkMain2", 0);
  if (r == -2) {
    free_menus();
    EngineClose();
  }
  return 0;
}

namespace {

// The registry's database list file as the engine is given it: found in the
// program directory whatever its case.
void dbase_list_name(char* out, size_t size) {
  char list[APPDIR_LEN];
  const char* name = FuncReg.dbaselistfile;
  if (name[0] && !strchr(name, '/') && appdir_find_nocase(progdir, name, list, sizeof list) == 0)
    name = list + strlen(progdir);
  snprintf(out, size, "%s", name);
}

}  // namespace

int startup_engine_begin() {
  char namebuf[APPDIR_LEN];
  dbase_list_name(namebuf, sizeof namebuf);
  int r = 3;
  for (int i = 0; i < ENGINE_START_TRIES && r == 3; i++) {
    if (i > 0) xl_end();
    r = engine_start->begin(FuncReg.progtype, FuncReg.maxgeneration, 0, namebuf, progdir,
                            workdir, FuncReg.dvd);
  }
  return r;
}

void apply_start_menu(int steps) {
  if (steps & START_MENU_ENTRIES) {
    AddDbasesToMenu();
    kedvenc_menu_fill();
    // The side bar's item shows the option the settings gave.
    MyCheckMenuItem(IDM_WINDOW_PULT, opcio_ablak_pult ? MF_TK_CHECKED : 0);
  }
  if ((steps & START_MENU_EXPORT) && xl_dbase_isSdbase() == 1) {
    int path[2] = {4, -1};
    MyInsertMenu(path, IDM_TAVORIN_EXPORT, "HTML export", 0, IDM_EXPORT_HTML);
    MyInsertMenu(path, IDM_EXPORT_OTHER, "XML export", 0, IDM_EXPORT_XML);
    MyEnableMenuItem(IDM_EXPORT_HTML, 1);
    MyEnableMenuItem(IDM_EXPORT_XML, 1);
  }
  if ((steps & START_MENU_DVD) && FuncReg.dvd) {
    int window[2] = {6, -1};
    int help[2] = {7, -1};
    MyDeleteMenu(window, IDM_WINDOW_CLOSEALL);
    MyDeleteMenu(window, IDM_WINDOW_CLOSEALL);
    MyDeleteMenu(window, IDM_WINDOW_PULT);
    MyDeleteMenu(window, IDM_WINDOW_LIST);
    MyDeleteMenu(help, IDM_STARTPAGE);
  }
}

long fgv_wm_appl_create() {
  // The frame exists now: what was found before it is shown first.
  app_show_deferred_boxes();
  int cursor = GetLastCursor();
  if (cursor != 2) MySetCursor(2);
  CreateLogoWindow(FuncReg.logofile);
  // A write directory that refuses writing is named once the settings have
  // given the user's language.
  xl_writedir_tell_hold(true);
  int r = startup_engine_begin();
  if (!argv_s && !argv_a) DestroyLogoWindow();
  bool failed = r < 0 || r == 3 || ret_xl_begin(r) != 0;
  if (failed) {
    xl_writedir_tell_hold(false);
    DestroyLogoWindow();
    if (cursor != 2) MySetCursor(cursor);
    char text[2 * APPDIR_LEN + 256];
    // A registry cut short or garbled names no program type the engine
    // knows; that, not the databases, is the cause to show.
    struct stat rg;
    bool registry_bad = !program_type_known(FuncReg.progtype) ||
                        stat(funcregfn, &rg) != 0 || rg.st_size != FUNCREG_SIZE;
    if (registry_bad)
      snprintf(text, sizeof text,
               "A program leíró állománya (%s) hiányzik vagy hibás, a program nem indítható.",
               funcregfn);
    else if (r == 1) {
      // The list file named, so that the user knows where to look.
      char list[APPDIR_LEN];
      dbase_list_name(list, sizeof list);
      snprintf(text, sizeof text,
               "Nincs használható adatbázis (%s%s), vagy az adatbázis újabb, mint amit a "
               "program kezelni tud.", list[0] == '/' ? "" : progdir, list);
    }
    else
      snprintf(text, sizeof text, "Az adatbázisok megnyitása sikertelen (%d), a program "
               "nem indítható.", r);
    app_messagebox("Figyelem", text, 1);
    xl_end();
    return -2;
  }
  if (FuncReg.logswitch) openlogfile();
  OpenIniFile(inifilename);
  option_store->load();
  load_external_programs();
  if (opciorendszer_language == 1 && MenuEn) MyCreateMenu(MenuEn);
  if (opciorendszer_language == 2 && MenuDe) MyCreateMenu(MenuDe);
  xl_writedir_tell_hold(false);
  SetCP852(opciorendszer_keyboard == 0 ? 1 : 0);
  setopciotoolbar();
  apply_start_menu(START_MENU_ENTRIES);
  qiro_init();
  if (cursor != 2) MySetCursor(cursor);
  return 0;
}

long fgv_wm_appl_started() {
  char file[APPDIR_LEN + 32];
  snprintf(file, sizeof file, "%sszukites.mn1", gettmpdir());
  xl_dbase_szk2tvk(file);
  char watch[APPDIR_LEN + 32];
  char centre[APPDIR_LEN] = "";
  snprintf(watch, sizeof watch, "%sqirowatch.inix", gettmpdir());
  xl_qiro_figyel(watch, centre);
  if (centre[0]) show_autodl_center(centre);
  if (opcio_ablak_restore) restoresavedwindows();
  apply_start_menu(START_MENU_EXPORT);
  bool start_actions = false;
  if (argv_r) {
  } else if (argv_s) {
    int dt = xl_dbase_no2dt(argv_s);
    if (dt != -1) {
      retstru_dlg_dbase_open = dt;
      doc_openers->open_database();
    }
  } else if (argv_a) {
    int dt = xl_dbase_no2dt(16);
    if (dt != -1) {
      retstru_dlg_dbase_open = dt;
      doc_openers->open_database();
      fgv_wintrel(WM_COMMAND, IDM_ONLINE_DBASELOAD, 0);
    }
  } else {
    start_actions = true;
    log_event("appl_start");
    int flags = FuncReg.startmsgflags;
    if (flags & FR_STARTMSG_DIALOG) {
      dynamicstartmessage();
    } else if (flags & FR_STARTMSG_PAGE) {
      char page[APPDIR_LEN + sizeof FuncReg.startmsg];
      snprintf(page, sizeof page, "%s%.*s", progdir, (int)sizeof FuncReg.startmsg,
               FuncReg.startmsg);
      StartBrowser(page, nullptr, nullptr, 0);
      if (app_messagebox("Figyelem", "Az üzenet a következő indításkor is megjelenjen?", 2) ==
          12) {
        FuncReg.startmsgflags = 0;
        SaveFuncreg();
      }
    }
    int type = FuncReg.progtype;
    bool tips = program_type_has(type, PT_NO_START_TIPS) ? false
                : program_type_has(type, PT_EU_TIPS)     ? opciorendszer_eutippek != 0
                                                         : opciorendszer_tippek != 0;
    if (tips) fgv_wintrel(WM_COMMAND, IDM_SUGO_TIPPEK, 0);
    if (opciorendszer_autoload) {
      retstru_dlg_dbase_open = opciorendszer_lastdatabase_dt;
      if (retstru_dlg_dbase_open != -1) doc_openers->open_database();
    } else {
      fgv_wintrel(WM_COMMAND, IDM_DBASE_OPEN, 0);
    }
  }
  appl_started = 1;
  if (start_actions && argv_test) {
    Teszteljunk(argv_testdno);
    CloseAppl();
  }
  return 1;
}

long fgv_wm_appl_init() {
  menulst_frissit(0, -1);
  SetStatusBarText("");
  apply_start_menu(START_MENU_DVD);
  return 1;
}

long fgv_wm_appl_close() {
  online_requests->close();
  int listmax = xl_list_get_listmax();
  for (int slot = 0; slot < listmax; slot++) {
    for (int kind = 1; kind <= 9; kind++) {
      int h = mt_to_handle(slot, kind);
      if (app_frame->is_created(h)) app_frame->destroy(h);
    }
  }
  xl_end();
  return 0;
}

long fgv_wm_appl_closerequest() {
  qiro_flush();
  // Closed while the start still shows its first boxes (the start
  // message's question, the tip of the day, the database to open): nothing
  // the user changed is saved, but the engine ends as at every close, or
  // its run marker and work files stay behind.
  if (!appl_started) {
    xl_end();
    return 1;
  }
  exitprg = 1;
  if (opcio_ablak_restore) saveopenedwindows();
  // Ended by a signal nobody is there to answer: the settings are saved.
  if (OptionsSaved && !tk_ending_unattended()) {
    if (app_messagebox("Figyelem", "Elmenti a beállításokat?", 2) == 11) option_store->save();
  } else {
    option_store->save();
  }
  fgv_wm_appl_close();
  // No window system message follows the close request before the process
  // ends, so the destroy message that writes the settings file is sent here.
  fgv_wintrel(WM_APPL_DESTROY, 0, 0);
  return 1;
}

// The X server went away: the close's saves, without the windows.
static void end_without_display() {
  qiro_flush();
  if (appl_started) option_store->save();
  xl_end();
  fgv_wm_appl_destroy();
}

long fgv_wm_appl_destroy() {
  Kedvencek[0].dno = -1;
  CloseIniFile();
  log_event("appl_close");
  return 1;
}

long fgv_wm_appl_outmsg(unsigned, unsigned long) { return 0; }
