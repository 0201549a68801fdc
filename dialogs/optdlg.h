// Dialogs: the option dialogs (fonts, colours and the custom colours, the
// toolbar and the custom toolbar, system and law-text switches, printing and
// its two sub-dialogs, the include switches). Each shows the option globals
// at start and fills its result record (common/options.h) on OK, the
// controls the option table places from its rows; the option handlers then
// apply the records. The custom colours and the custom toolbar
// are edited in place. Relies on common/dlgbox.h and the toolkit's controls.
#ifndef XT_DIALOGS_OPTDLG_H
#define XT_DIALOGS_OPTDLG_H

// Dialog ids of the option dialogs (template ids, not commands).
enum {
  DLG_OPT_FONT = 1026,
  DLG_OPT_COLOR = 1027,
  DLG_OPT_COLOR_SET = 1028,
  DLG_OPT_TOOLBAR = 1029,
  DLG_OPT_TOOLBAR_SET = 1030,
  DLG_OPT_RENDSZER = 1031,
  DLG_OPT_SZOVEG = 1032,
  DLG_OPT_NYOMTATAS = 1033,
  DLG_OPT_NYOMTATAS_OLDAL = 1034,
  DLG_OPT_NYOMTATAS_BEALLIT = 1035,
  DLG_OPT_INCLUDE = 1019,
  DLG_OPT_DONTVENY = 1020,
  DLG_OPT_VERSENY = 1021,
  DLG_OPT_APEH = 1022,
  DLG_OPT_SZK = 1023,
  DLG_OPT_BH = 1024,
  DLG_OPT_KOMM = 1025,
  DLG_OPT_INDOKOL = 1049,
  DLG_OPT_UJALLINCLUDE = 1050
};

long fgv_opcio_font(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_opcio_color(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_opcio_color_set(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_opcio_toolbar(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_opcio_toolbar_set(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_opcio_rendszer(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_opcio_szoveg(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_opcio_nyomtatas(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_opcio_nyomtatas_beallit(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_opcio_nyomtatas_oldal(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_opcio_ujallinclude(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_opcio_include(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_opcio_allinclude(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_opcio_dontveny(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_opcio_verseny(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_opcio_apeh(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_opcio_szk(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_opcio_bh(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_opcio_komm(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_opcio_indokol(unsigned msg, unsigned wParam, unsigned long lParam);

// The toolbar option while TOOLBARDLG runs.
extern char tmp_opciocolor_ikonsor[16];

// Zoom rows of the font dialog: the row of a percent (the 100 % row when it
// is not in the list); print adds a 50 % row in front.
int optdlg_zoom_row(int percent, int print);
int optdlg_zoom_value(int row, int print);

#endif
