// Dialogs: the online options (see onlineopt.h).
#include "dialogs/onlineopt.h"

#include <cstring>

#include "common/ctlids.h"
#include "online/online_client.h"
#include "toolkit/dialog.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/statusline.h"
#include "toolkit/stubs.h"

// Lets the user edit the automatic-download and online-load settings in one dialog. At the init
// message show() loads the record through the qiro settings and fills the controls from it. On OK
// store() reads the controls back into the same record and saves it. Both walk the table built by
// fields(), so a field and its record member are paired in one place. The record stays filled
// between the two steps, so values with no control go back as they were loaded.
tag_retstru_dlg_qiro_settings retstru_dlg_qiro_settings;

namespace {

// The databases whose online load state the dialog sets; the first one's
// state is shown.
const int kShownDbase = 16;
// Saving writes one state to both databases, so a differing state of 18 is replaced by the one
// shown for 16.
const int kDbases[] = {16, 18};

struct Field {
  int id;
  // Points into the record itself, so writing through it changes the record; the member must hold
  // width + 1 bytes for the closing zero.
  char* text;
  int width;  // characters the record keeps
};

// The seven edited fields of the record.
void fields(tag_retstru_dlg_qiro_settings& r, Field out[7]) {
  const Field f[7] = {{IDC_ONLINEOPT_HOUR, r.hour, 2},
                      {IDC_ONLINEOPT_MINUTE, r.minute, 2},
                      {IDC_ONLINEOPT_USER, r.user, 127},
                      {IDC_ONLINEOPT_PASSWORD, r.password, 127},
                      {IDC_ONLINEOPT_PROXY, r.proxy, 31},
                      {IDC_ONLINEOPT_PROXYUSER, r.proxyuser, 127},
                      {IDC_ONLINEOPT_PROXYPASSWORD, r.proxypassword, 127}};
  memcpy(out, f, sizeof f);
}

// The time can be edited only while the download switch is on; the greyed fields keep their text
// and are still stored.
void time_fields(int dlg) {
  int on = CB_GetCheck(dlg, IDC_ONLINEOPT_AUTO) ? 1 : 0;
  CT_Enable(dlg, IDC_ONLINEOPT_HOUR, on);
  CT_Enable(dlg, IDC_ONLINEOPT_MINUTE, on);
}

void show(int dlg) {
  tag_retstru_dlg_qiro_settings& r = retstru_dlg_qiro_settings;
  qiro_get_connection_values(&r);
  CB_SetCheck(dlg, IDC_ONLINEOPT_AUTO, r.frequency != 0);
  Field f[7];
  fields(r, f);
  for (const Field& x : f) ET_SetText(dlg, x.id, x.text, nullptr);
  time_fields(dlg);
  // Preset to -1, so values the call leaves alone show as no load and an unticked index box.
  int fullload = -1, idxflag = -1;
  qiro_get_onlinewatchstate(kShownDbase, &fullload, &idxflag);
  // The state -1 is no load and 1 is all; any other value shows as titles, which store() writes as
  // 0.
  int shown = fullload == -1  ? IDC_ONLINEOPT_LOAD_NONE
              : fullload == 1 ? IDC_ONLINEOPT_LOAD_ALL
                              : IDC_ONLINEOPT_LOAD_TITLES;
  for (int id : {IDC_ONLINEOPT_LOAD_NONE, IDC_ONLINEOPT_LOAD_ALL, IDC_ONLINEOPT_LOAD_TITLES})
    RB_SetCheck(dlg, IDC_ONLINEOPT_LOAD, id, id == shown);
  CB_SetCheck(dlg, IDC_ONLINEOPT_INDEX, idxflag == 1);
}

void store(int dlg) {
  tag_retstru_dlg_qiro_settings& r = retstru_dlg_qiro_settings;
  r.frequency = CB_GetCheck(dlg, IDC_ONLINEOPT_AUTO) ? 1 : 0;
  Field f[7];
  fields(r, f);
  for (const Field& x : f) {
    // The fields themselves take any length: the record's width is kept.
    char text[512] = "";
    ET_GetText(dlg, x.id, text, nullptr, sizeof text);
    // Cut before the copy, since strcpy has no limit: with width 2, "123" is stored as "12".
    text[x.width] = 0;
    strcpy(x.text, text);
  }
  qiro_set_connection_values(&r);
  int fullload = RB_GetCheck(dlg, IDC_ONLINEOPT_LOAD, IDC_ONLINEOPT_LOAD_NONE)  ? -1
                 : RB_GetCheck(dlg, IDC_ONLINEOPT_LOAD, IDC_ONLINEOPT_LOAD_ALL) ? 1
                                                                                : 0;
  int idxflag = CB_GetCheck(dlg, IDC_ONLINEOPT_INDEX) ? 1 : 0;
  for (int dno : kDbases) qiro_set_onlinewatchstate(dno, fullload, idxflag);
}

}  // namespace

long fgv_online_options(unsigned msg, unsigned w, unsigned long) {
  const int d = DLG_ONLINEOPTIONS;
  if (msg == DLG_MSG_INIT) {
    WaitCursor busy;
    show(d);
    return 1;
  }
  if (msg != DLG_MSG_COMMAND) return 0;
  switch (w) {
    case IDC_ONLINEOPT_AUTO:
      time_fields(d);
      return 1;
    case IDC_OK:
      // The settings are saved before the client is closed, so a start after the close finds the
      // new ones.
      store(d);
      // The next request starts the client again with the new settings.
      Online_Close();
      DestroyDialog(d, 1);
      return 1;
    case IDC_CANCEL:
      DestroyDialog(d, 1);
      return 1;
    case IDC_HELP:
      ShowHelp(d);
      return 1;
  }
  return 0;
}
