// Application core: weak stand-ins of the modules not in the tree yet (see
// app_standins.h). Relies on nothing else.
#include "app/app_standins.h"
#include "app/colorscheme.h"

#define XT_WEAK __attribute__((weak))

#define XT_DEFINE_DLGPROC(name) \
  XT_WEAK long name(unsigned, unsigned, unsigned long) { return 0; }
#define XT_DEFINE_HANDLER(name) \
  XT_WEAK int name() { return 0; }
XT_APP_DIALOG_PROCS(XT_DEFINE_DLGPROC)
XT_APP_HANDLERS(XT_DEFINE_HANDLER)

XT_WEAK int fgv_idm_kedvenc_ugras(int) { return 0; }
XT_WEAK int fgv_idm_keres_ugras(int) { return 0; }
XT_WEAK int fgv_idm_keres_ugrasdb(int) { return 0; }
XT_WEAK int fgv_idm_keres_online(int) { return 0; }

XT_WEAK int OpenIniFile(char*) { return 0; }
XT_WEAK int CloseIniFile() { return 0; }
XT_WEAK int SaveIniFile() { return 0; }
// Until the settings are read, the windows take the default scheme.
XT_WEAK int loadoptions() { return setcolorstru(); }
XT_WEAK int saveoptions() { return 0; }
XT_WEAK int saveopenedwindows() { return 0; }
XT_WEAK int restoresavedwindows() { return 0; }
XT_WEAK int setopciotoolbar() { return 0; }
XT_WEAK int opcio_ablak_restore = 0;
XT_WEAK int opcio_ablak_pult = 1;
XT_WEAK int opciorendszer_autoload = 0;
XT_WEAK int opciorendszer_tippek = 1;
XT_WEAK int opciorendszer_eutippek = 1;
XT_WEAK int opciorendszer_lastdatabase_dt = -1;
XT_WEAK int opciorendszer_keyboard = 1;

XT_WEAK int menulst_frissit(int, int) { return 0; }

XT_WEAK int Online_IsInit() { return 0; }
XT_WEAK int Online_Init(int, char*) { return 0; }
XT_WEAK int Online_Close() { return 0; }
XT_WEAK int qiro_init() { return 0; }
XT_WEAK int qiro_flush() { return 0; }
XT_WEAK int fgv_online_jogszabload(int, char*, char*) { return 0; }
XT_WEAK int fgv_online_cimmutload(int, char*, char*) { return 0; }
XT_WEAK int fgv_online_search(int, char*, char*) { return 0; }
XT_WEAK int fgv_online_bmp(int, char*, char*) { return 0; }
XT_WEAK int fgv_online_dbaseload(int, char*, char*, int) { return 0; }
XT_WEAK int onlineloadtype = 0;
XT_WEAK int onlineloadconttype = 0;

XT_WEAK int xl_dbase_szk2tvk(char*) { return 0; }
XT_WEAK int show_autodl_center(char*) { return -1; }
// 1 and 2 stop the start (2 would offer the disc's setup program, which this
// platform has none of); any other result lets it go on.
XT_WEAK int ret_xl_begin(int result) { return result == 1 || result == 2 ? -1 : 0; }
