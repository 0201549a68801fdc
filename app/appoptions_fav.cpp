// Application core: the favourites table and adding or removing the active
// law text with its item in the window menu (see appoptions.h). Relies on
// the engine windows' calls, the engine's list getters and the user-text
// translation.
#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "app/appoptions.h"
#include "app/engwin.h"
#include "common/messages.h"
#include "common/szotar.h"
#include "engine/xl_catalog.h"
#include "engine/xl_timestate.h"

tag_Kedvenc Kedvencek[KEDVENC_ROWS];

namespace {

// The favourites' items stand at the end of the window menu.
int kMenuPath[2] = {6, -1};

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

int fgv_idm_kedvenc_hozzad() {
  int active = engwin_calls.active();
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
    // ids, so each keeps 1201 + its place in the table.
    for (int j = i; j < count; j++) engwin_calls.delete_menu(kMenuPath, KEDVENC_MENU_BASE + j);
    memmove(&Kedvencek[i], &Kedvencek[i + 1], (size_t)(count - i) * sizeof Kedvencek[0]);
    for (int j = i; j < count - 1; j++)
      engwin_calls.append_menu(kMenuPath, Kedvencek[j].title, 0, KEDVENC_MENU_BASE + j);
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
  engwin_calls.append_menu(kMenuPath, k.title, 0, KEDVENC_MENU_BASE + count);
  return 0;
}
