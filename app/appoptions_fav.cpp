// Application core: the favourites table, kept in the settings, and adding
// or removing the active law text with its item in the window menu (see
// appoptions.h), and opening a favourite from its menu item. Relies on the
// engine windows, the engine's list getters and openers, the result checks,
// the settings store and the user-text translation.
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "app/appoptions.h"
#include "app/appservices.h"
#include "app/engwin.h"
#include "common/engresult.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/szotar.h"
#include "engine/platform/xl_appservices.h"
#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "engine/xl_timestate.h"

tag_Kedvenc Kedvencek[KEDVENC_ROWS];

namespace {

// The favourites' items follow "add to favourites" in the window menu's
// favourites cascade (item 1 of menu 6 in every language).
int kMenuPath[3] = {6, 1, -1};

int count_favourites() {
  int n = 0;
  while (n < KEDVENC_ROWS - 1 && Kedvencek[n].dno != -1) n++;
  return n;
}

}  // namespace

void kedvenc_clear() {
  Kedvencek[0].dno = -1;
  Kedvencek[0].filename[0] = 0;
  Kedvencek[0].title[0] = 0;
}

namespace {

// One stored favourite "%d $ %s $ %s" into k; false when it is not one.
bool parse_favourite(const char* value, tag_Kedvenc* k) {
  char* end = nullptr;
  long dno = strtol(value, &end, 10);
  if (end == value || dno < 0 || dno > 99 || strncmp(end, " $ ", 3) != 0) return false;
  const char* name = end + 3;
  const char* sep = strstr(name, " $ ");
  size_t len = sep ? (size_t)(sep - name) : 0;
  if (!sep || len == 0 || len >= sizeof k->filename) return false;
  k->dno = (int)dno;
  memcpy(k->filename, name, len);
  k->filename[len] = 0;
  for (char* p = k->filename; *p; p++) *p = (char)toupper((unsigned char)*p);
  snprintf(k->title, sizeof k->title, "%s", sep + 3);
  return true;
}

}  // namespace

void kedvenc_load() {
  kedvenc_clear();
  int n = 0;
  for (int i = 0; i < KEDVENC_ROWS - 1; i++) {
    char key[16], value[INI_ENTRYLINE];
    snprintf(key, sizeof key, "Kedvenc%02d", i);
    ReadIniFile("Kedvencek", key, "", value, sizeof value);
    tag_Kedvenc k;
    if (!value[0] || !parse_favourite(value, &k)) continue;
    bool known = false;
    for (int j = 0; j < n; j++)
      known = known || (Kedvencek[j].dno == k.dno && strcmp(Kedvencek[j].filename, k.filename) == 0);
    if (known) continue;
    Kedvencek[n++] = k;
    Kedvencek[n].dno = -1;
    Kedvencek[n].filename[0] = 0;
    Kedvencek[n].title[0] = 0;
  }
}

void kedvenc_menu_fill() {
  int count = count_favourites();
  for (int i = 0; i < count; i++) {
    app_frame->delete_menu(kMenuPath, KEDVENC_MENU_BASE + i);
    app_frame->append_menu(kMenuPath, Kedvencek[i].title, 0, KEDVENC_MENU_BASE + i);
  }
}

int fgv_idm_kedvenc_hozzad() {
  int active = app_frame->active();
  if (active < 0 || handle_to_tipus(active) != HK_JOGSZAB) return 0;
  int slot = handle_to_mt(active);
  char name[16];
  snprintf(name, sizeof name, "%s", xl_text_textname(slot));
  for (char* p = name; *p; p++) *p = (char)toupper((unsigned char)*p);
  int dno = xl_dbase_no(slot);
  int count = count_favourites();
  for (int i = 0; i < count; i++) {
    if (Kedvencek[i].dno != dno || strcmp(Kedvencek[i].filename, name) != 0) continue;
    // Removed: the later items are taken down and put back with their new
    // ids, so each keeps its id from its place in the table.
    for (int j = i; j < count; j++) app_frame->delete_menu(kMenuPath, KEDVENC_MENU_BASE + j);
    memmove(&Kedvencek[i], &Kedvencek[i + 1], (size_t)(count - i) * sizeof Kedvencek[0]);
    for (int j = i; j < count - 1; j++)
      app_frame->append_menu(kMenuPath, Kedvencek[j].title, 0, KEDVENC_MENU_BASE + j);
    return 0;
  }
  if (count >= KEDVENC_ROWS - 1) return 0;
  tag_Kedvenc& k = Kedvencek[count];
  k.dno = dno;
  snprintf(k.filename, sizeof k.filename, "%s", name);
  snprintf(k.title, sizeof k.title, "%s", szotar_fgv(xl_list_get_title(slot)));
  Kedvencek[count + 1].dno = -1;
  Kedvencek[count + 1].filename[0] = 0;
  Kedvencek[count + 1].title[0] = 0;
  app_frame->append_menu(kMenuPath, k.title, 0, KEDVENC_MENU_BASE + count);
  return 0;
}

int fgv_idm_kedvenc_ugras(int index) {
  if (index < 0 || index >= KEDVENC_ROWS - 1) return 0;
  for (int i = 0; i < index; i++)
    if (Kedvencek[i].dno == -1) return 0;
  const tag_Kedvenc& k = Kedvencek[index];
  if (k.dno == -1 || !k.filename[0]) return 0;
  int dt = xl_dbase_no2dt(k.dno);
  int cimmut = xl_cimmut_open(dt, 0);
  if (ret_xl_cimmut_open(cimmut) != 0) return 0;
  int text = xl_text_openkerhiv(cimmut, (char*)k.filename);
  if (ret_xl_text_openkerhiv(text) == 0)
    EngineCreateJogszabWindow(text, mt_to_handle(text, HK_JOGSZAB), -1, "fgv_idm_kedvencek_ugras",
                              0, 0, 0);
  xl_cimmut_close(cimmut);
  return 0;
}
