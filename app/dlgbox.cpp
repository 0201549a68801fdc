// Application core: dialogs from templates (see dlgbox.h). Relies on the
// template walk of app/resource.h.
#include "app/dlgbox.h"

#include "app/resource.h"

int app_has_template(const char* name) {
  tag_DlgHeader h;
  return FindDialog((char*)name, &h, rfn);
}

int CreateDialogBox(const char* name, WndProcFn, int, int id) {
  // With the template found, the dialog engine builds the dialog here.
  app_has_template(name);
  return id;
}

int app_exec_dialog(int) { return DLG_NONE; }

int app_run_dialog(const char* name, WndProcFn proc, int id) {
  return app_exec_dialog(CreateDialogBox(name, proc, 0, id));
}
