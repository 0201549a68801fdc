// Application core: the services the dialogs ask of the application (see
// common/dlgservices.h), installed by the start routine. Relies on the
// window list, the search commands, the option commands and the dispatcher.
#ifndef XT_APP_DIALOG_SERVICES_H
#define XT_APP_DIALOG_SERVICES_H

#include "common/dlgservices.h"

class AppDialogServices : public DialogAppServices {
 public:
  int active_window() override;
  int activate_window(int handle) override;
  int find_law_window(char* name, int dno) override;
  bool window_text_name(int handle, char* name, int size) override;
  int open_law_window(int slot, int handle, const char* tag) override;
  void pass_begin() override;
  void pass_end() override;
  int search_fulltext() override;
  int search_keywords() override;
  int apply_print_settings() override;
  int apply_page_settings() override;
  int apply_toolbar() override;
  int topic_save_all() override;
};
extern AppDialogServices app_dialog_services;

#endif
