// Application core: the dialogs' services (see dialog_services.h).
#include "app/dialog_services.h"

#include "app/appservices.h"
#include "app/appoptions.h"
#include "app/dispatch.h"
#include "app/engwin.h"
#include "app/searchcmd.h"

// Passes each question a dialog asks of the program on to whatever holds the answer: the frame for
// the active window, the window commands for a text's name, and the search and option commands for
// searches and settings. Nothing is stored here. topic_save_all reads fullflag, which the
// dispatcher sets just before it runs the topic save dialog, so its answer is meant for that
// dialog.
AppDialogServices app_dialog_services;

int AppDialogServices::active_window() { return app_frame->active(); }
int AppDialogServices::activate_window(int handle) { return app_frame->activate(handle); }
int AppDialogServices::find_law_window(char* name, int dno) { return searchjogszab(name, dno); }
bool AppDialogServices::window_text_name(int handle, char* name, int size) {
  return cmd_windows->text_name(handle, name, size);
}
int AppDialogServices::open_law_window(int slot, int handle, const char* tag) {
  return EngineCreateJogszabWindow(slot, handle, -1, tag, 0, 0, 0);
}
void AppDialogServices::pass_begin() { engwin_pass_begin(); }
void AppDialogServices::pass_end() { engwin_pass_end(); }
int AppDialogServices::search_fulltext() { return fgv_idm_keres_fulltext(); }
int AppDialogServices::search_keywords() { return fgv_idm_keres_targyszavak(); }
int AppDialogServices::apply_print_settings() { return fgv_idm_opcio_nyomtatas_beallit(); }
int AppDialogServices::apply_page_settings() { return fgv_idm_opcio_nyomtatas_oldal(); }
int AppDialogServices::apply_toolbar() { return setopciotoolbar(); }
int AppDialogServices::topic_save_all() { return fullflag; }
