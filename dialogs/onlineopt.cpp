// Dialogs: the online options (see onlineopt.h).
#include "dialogs/onlineopt.h"

#include <cstring>

#include "online/online_client.h"
#include "toolkit/dialog.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/statusline.h"
#include "toolkit/stubs.h"

tag_retstru_dlg_qiro_settings retstru_dlg_qiro_settings;

namespace {

enum {
  OK = 1,
  CANCEL = 2,
  HELP = 8,
  AUTO = 227,
  HOUR = 296,
  MINUTE = 297,
  USER = 298,
  PASSWORD = 299,
  PROXY = 233,
  PROXYUSER = 235,
  PROXYPASSWORD = 237,
  LOADGROUP = 238,
  LOAD_NONE = 251,
  LOAD_ALL = 252,
  LOAD_TITLES = 253,
  INDEX = 241
};

// The databases whose online load state the dialog sets; the first one's
// state is shown.
const int kShownDbase = 16;
const int kDbases[] = {16, 18};

struct Field {
  int id;
  char* text;
  int width;  // characters the record keeps
};

// The seven edited fields of the record.
void fields(tag_retstru_dlg_qiro_settings& r, Field out[7]) {
  const Field f[7] = {{HOUR, r.hour, 2},          {MINUTE, r.minute, 2},     {USER, r.user, 127},
                      {PASSWORD, r.password, 127}, {PROXY, r.proxy, 31},      {PROXYUSER, r.proxyuser, 127},
                      {PROXYPASSWORD, r.proxypassword, 127}};
  memcpy(out, f, sizeof f);
}

void time_fields(int dlg) {
  int on = CB_GetCheck(dlg, AUTO) ? 1 : 0;
  CT_Enable(dlg, HOUR, on);
  CT_Enable(dlg, MINUTE, on);
}

void show(int dlg) {
  tag_retstru_dlg_qiro_settings& r = retstru_dlg_qiro_settings;
  qiro_get_connection_values(&r);
  CB_SetCheck(dlg, AUTO, r.frequency != 0);
  Field f[7];
  fields(r, f);
  for (const Field& x : f) ET_SetText(dlg, x.id, x.text, nullptr);
  time_fields(dlg);
  int fullload = -1, idxflag = -1;
  qiro_get_onlinewatchstate(kShownDbase, &fullload, &idxflag);
  int shown = fullload == -1 ? LOAD_NONE : fullload == 1 ? LOAD_ALL : LOAD_TITLES;
  for (int id : {LOAD_NONE, LOAD_ALL, LOAD_TITLES}) RB_SetCheck(dlg, LOADGROUP, id, id == shown);
  CB_SetCheck(dlg, INDEX, idxflag == 1);
}

void store(int dlg) {
  tag_retstru_dlg_qiro_settings& r = retstru_dlg_qiro_settings;
  r.frequency = CB_GetCheck(dlg, AUTO) ? 1 : 0;
  Field f[7];
  fields(r, f);
  for (const Field& x : f) {
    // The fields themselves take any length: the record's width is kept.
    char text[512] = "";
    ET_GetText(dlg, x.id, text, nullptr, sizeof text);
    text[x.width] = 0;
    strcpy(x.text, text);
  }
  qiro_set_connection_values(&r);
  int fullload = RB_GetCheck(dlg, LOADGROUP, LOAD_NONE) ? -1 : RB_GetCheck(dlg, LOADGROUP, LOAD_ALL) ? 1 : 0;
  int idxflag = CB_GetCheck(dlg, INDEX) ? 1 : 0;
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
    case AUTO:
      time_fields(d);
      return 1;
    case OK:
      store(d);
      // The next request starts the client again with the new settings.
      Online_Close();
      DestroyDialog(d, 1);
      return 1;
    case CANCEL:
      DestroyDialog(d, 1);
      return 1;
    case HELP:
      ShowHelp(d);
      return 1;
  }
  return 0;
}
