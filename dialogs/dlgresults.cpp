// Dialogs: storage of the dialogs' result records (see dlgresults.h).
// Relies on nothing.
#include "dialogs/dlgresults.h"

int retstru_dlg_cimmutato_szovegcim = 0;
tag_retstru_dlg_cimmutato_compare retstru_dlg_cimmutato_compare;
tag_retstru_dlg_idogep_szovegvaltozas retstru_dlg_idogep_szovegvaltozas;
tag_retstru_dlg_szoveg_allbookmark retstru_dlg_szoveg_allbookmark;
