// Application core: the user's options. Every setting is a process-wide
// option variable, read from the settings store at start (loadoptions),
// applied to the colour, style and printer records of the windows and to
// the engine's include switches, taken from the option dialogs' result
// records by the option commands, and written back (saveoptions). Also the
// user's own toolbar, the favourites with their menu items, and the windows
// saved at the close and reopened at the next start. Relies on the settings
// store (common/inifile.h), the function registry, the toolkit's option
// records, menus and forwarders, the engine's switches and openers, the
// engine windows and the result checks.
#ifndef XT_APP_APPOPTIONS_H
#define XT_APP_APPOPTIONS_H

#include "common/options.h"
#include "toolkit/resfile.h"

// ---- Favourites ----
// The favourites' menu items take KEDVENC_MENU_BASE + index: ids that no
// item of the menu file and no command of the dispatcher uses.
enum { KEDVENC_ROWS = 50, KEDVENC_MENU_BASE = 1212 };
struct tag_Kedvenc {
  int dno;             // database number; -1 ends the table
  char filename[16];   // text's file name, upper case
  char title[513];     // translated title
};
extern tag_Kedvenc Kedvencek[KEDVENC_ROWS];

// ---- Loading, saving, applying ----
// Reads every option (defaults for missing keys), builds the own toolbar,
// empties the favourites and applies everything. 0.
int loadoptions();
// Writes every option, the custom colours, the own toolbar, the favourites
// and the remaining keys into the store; nothing when the options were never
// loaded. 0.
int saveoptions();
// Colour, zoom and font records of every window kind and of printing from
// the scheme names; then the toolbar. 1. The records must exist (color_init).
int setcolorstru();
int setprintingstru();       // printer settings record; 0
int setjogszabstylestru();   // law-text display switches; 0
// Include switches of the engine from the include options; 0.
int setopcioinclude();
int setopciodontveny();
int setopcioverseny();
int setopcioapeh();
int setopcioszk();
int setopciobh();
int setopcioebh();
int setopciokomm();
int setopcioindokol();
// Marking of changed paragraphs, keywords and hits switched on; 0.
int setopciojogszab();
// Shows or hides the toolbar and picks its button set; 0.
int setopciotoolbar();
// Reopens every open law text with the current include switches, keeping
// each window on the paragraph it showed. 0.
int opcio_mindenjogszab_ujratolt();
// Builds the own toolbar from section ToolBar (part of loadoptions).
int load_toolbarown();

// ---- Option commands (after their dialog ended with OK); each 0 ----
int fgv_idm_opcio_font();
int fgv_idm_opcio_color();
int fgv_idm_opcio_toolbar();
int fgv_idm_opcio_rendszer();
int fgv_idm_opcio_szoveg();
int fgv_idm_opcio_nyomtatas();
int fgv_idm_opcio_nyomtatas_beallit();
int fgv_idm_opcio_nyomtatas_oldal();
int fgv_idm_opcio_include();
int fgv_idm_opcio_dontveny();
int fgv_idm_opcio_verseny();
int fgv_idm_opcio_apeh();
int fgv_idm_opcio_szk();
int fgv_idm_opcio_bh();
int fgv_idm_opcio_komm();
int fgv_idm_opcio_indokol();
int fgv_idm_opcio_ujinclude();

// ---- Favourites ----
// Empties the table.
void kedvenc_clear();
// Fills the table from section Kedvencek of the settings (part of
// loadoptions): keys Kedvenc00 ... with "%d $ %s $ %s" (database number, file
// name, title); malformed and repeated entries are skipped.
void kedvenc_load();
// Appends every favourite's item to the window menu (after the menu bar is
// built or rebuilt).
void kedvenc_menu_fill();
// Adds the active law text to the favourites, or removes it when it is one
// already. 0.
int fgv_idm_kedvenc_hozzad();
// Opens favourite `index` in a law-text window. 0.
int fgv_idm_kedvenc_ugras(int index);

// ---- Saved windows (section Ablakok) ----
int saveopenedwindows();
int restoresavedwindows();

#endif
