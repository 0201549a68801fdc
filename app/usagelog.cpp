// Application core: usage-log lines (see usagelog.h).
#include "app/usagelog.h"

#include <cstdarg>
#include <cstdio>

#include "app/appoptions.h"
#include "app/engwin.h"
#include "common/funcreg.h"
#include "common/messages.h"
#include "engine/xl_catalog.h"
#include "engine/xl_log.h"
#include "engine/xl_timestate.h"
#include "views/docwindow.h"

// Writes one "wnd" log line for a closing window when logging is on and its kind has a log name;
// the database number and text name are read through the slot, so call it while the slot still
// holds the closing list.
void usagelog_window_closed(int kind, int slot, int handle) {
  if (!FuncReg.logswitch) return;
  const DocWindow& k = docwindow_kind(kind);
  const char* what = k.usage_name();
  if (!what) return;
  char seconds[32], dno[32], includes[128] = "";
  snprintf(seconds, sizeof seconds, "%ld", engwin_opened_seconds(handle));
  snprintf(dno, sizeof dno, "%d", xl_dbase_no(slot));
  const char* text = "";
  if (k.logs_text()) {
    text = xl_text_textname(slot);
    // A non-zero opcioinclude_radio logs fixed words instead of the six single options; includes
    // stays empty for a kind that logs no text.
    if (opcioinclude_radio)
      snprintf(includes, sizeof includes, "kapcs nincs");
    else
      snprintf(includes, sizeof includes, "dontv=%d VH=%d APEH=%d SZK=%d KOMM=%d BH=%d",
               opcioinclude_dontvenyradio, opcioinclude_versenyradio, opcioinclude_apehradio,
               opcioinclude_szkradio, opcioinclude_kommradio, opcioinclude_bhradio);
  }
  writelogfile("wnd", seconds, what, dno, text ? text : "", engwin_tag(handle), includes, "", "",
               "");
}
