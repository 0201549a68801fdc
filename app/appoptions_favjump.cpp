// Application core: opening a favourite from its menu item (see
// appoptions.h). In a file of its own so that a test may put its own
// recorder in its place. Relies on the engine's openers, the result checks
// and the engine windows.
#include "engine/xl_select.h"
#include "app/appoptions.h"
#include "common/engresult.h"
#include "app/engwin.h"
#include "common/messages.h"
#include "engine/platform/xl_appservices.h"
#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"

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
