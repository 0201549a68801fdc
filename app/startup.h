// Application core: start-up and shut-down of the program. OwlMain prepares
// the engine, the function registry, the command line, the directories, the
// resource names and the twelve menus and hands the dispatcher to the frame;
// the frame's messages 1052, 1056, 1051 and 1053/1054 run the rest of the
// start and the close. Relies on the engine's start, the registry, the
// resource readers, the toolkit's frame and menus, the options, the window
// list, the dialogs and the online update.
#ifndef XT_APP_STARTUP_H
#define XT_APP_STARTUP_H

#include "common/appdirs.h"
#include "engine/platform/service_slot.h"
#include "toolkit/resfile.h"

// Command-line state (all 0 at start). The user name and password of /A are
// kept in memory only: nothing writes them to a file or a log.
extern int argv_r, argv_s, argv_a, argv_testdno; // argv_test: common/appdirs.h
extern char username[256];
extern char password[256];

// Settings file name and the twelve menus (null when the menu file lacks one).
extern char inifilename[4096];
extern tag_MenuStr *MenuHun, *MenuEn, *MenuDe;
extern tag_MenuStr *MenuCimmutHun, *MenuCimmutEn, *MenuCimmutDe;
extern tag_MenuStr *MenuJogszabHun, *MenuJogszabEn, *MenuJogszabDe;
extern tag_MenuStr *MenuJogszabIHun, *MenuJogszabIEn, *MenuJogszabIDe;
// The registry's accelerators in an aligned table, ended by {-1, -1}.
extern tag_AccTableStr AccTable[46];

extern int appl_started;  // 1 once 1056 has been handled
extern int exitprg;       // 1 while the close request is handled
extern int OptionsSaved;  // options saved by command 1069 (ask at close)
extern int extraflag;     // enables command 1017
extern int quickview_handle;
extern int quickview_owner;  // the title index the quick view follows
extern int startpage_handle;

// Engine starts tried while the engine asks for another try (result 3).
enum { ENGINE_START_TRIES = 5 };

int OwlMain(int argc, char** argv);
// Resets the application globals (file names, command-line state, ids).
void init_engine_globals();
// Reads the command line and sets the program, source and working
// directories. Returns 0.
int EngineOpen(int argc, char** argv);
// Ends the application side (closes the usage log). Returns 0.
int EngineClose();
// The switch of the first argument word (argv[1]); the word after /A is
// split into user name and password. argv may be changed: the password is
// wiped from the argument word so that it does not stay in the process's
// command line.
void EngineReadSwitch(int argc, char** argv);
// progdir from the program path: its absolute directory with "/" (the
// unresolved directory when the directory calls fail; the current directory
// when the path has none); srcdir = progdir + "source/" (or the directory
// of that name in another case); workdir = current directory + "/".
void EngineSetDirs(const char* progpath);

// Engine start with the registry's program type, bounded retries; the final
// result (3 when every try asked for another).
int startup_engine_begin();
// The engine start startup_engine_begin calls: the product's is
// xl_begin_ini; tests install a recorder.
class EngineStart {
 public:
  virtual ~EngineStart() = default;
  virtual int begin(int prgtype, int maxtik, int lowmemo, char* ininame, char* progdir,
                    char* workdir, int disc);
};
extern ServiceSlot<EngineStart> engine_start;
// The changes the start makes to a main menu bar built from the menu file,
// in the steps of the start that make them: the database entries, the
// favourites and the side bar's check mark (1052), the HTML and XML export items when the catalogue holds
// an own database (1056, greyed until the menu refresh), the items the DVD
// edition goes without (1051). A bar built anew (a language change) takes
// them all, then the window list and the refresh.
enum {
  START_MENU_ENTRIES = 1,
  START_MENU_EXPORT = 2,
  START_MENU_DVD = 4,
  START_MENU_ALL = START_MENU_ENTRIES | START_MENU_EXPORT | START_MENU_DVD
};
void apply_start_menu(int steps);
// The frame messages.
long fgv_wm_appl_create();       // 1052: 0, or -2 when the start fails
long fgv_wm_appl_started();      // 1056
long fgv_wm_appl_init();         // 1051
long fgv_wm_appl_closerequest(); // 1053
long fgv_wm_appl_close();        // closes the windows and the engine
long fgv_wm_appl_destroy();      // 1054
long fgv_wm_appl_outmsg(unsigned wParam, unsigned long lParam);

int Engine1Init();
int Engine2Init();
int Engine1Done();
int Engine2Done();


#endif
