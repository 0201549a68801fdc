// Dialogs: the option dialogs (fonts, colours and the custom colours, the
// toolbar and the custom toolbar, system and law-text switches, printing and
// its two sub-dialogs, the include switches). Each shows the option globals
// at start and fills its result record (app/appoptions.h) on OK; the option
// handlers then apply the records. The custom colours and the custom toolbar
// are edited in place. Relies on common/dlgbox.h and the toolkit's controls.
#ifndef XT_DIALOGS_OPTDLG_H
#define XT_DIALOGS_OPTDLG_H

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
