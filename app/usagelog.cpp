// Application core: usage-log lines (see usagelog.h).
#include "app/usagelog.h"

#include <cstdarg>
#include <cstdio>

#include "app/appoptions.h"
#include "app/engwin.h"
#include "common/funcreg.h"
#include "common/messages.h"
#include "dialogs/fulltext_results.h"
#include "engine/xl_catalog.h"
#include "engine/xl_log.h"
#include "engine/xl_timestate.h"

void usagelog_dialog(const char* name, const char* fmt, ...) {
  if (!FuncReg.logswitch) return;
  char params[1024] = "";
  if (fmt) {
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(params, sizeof params, fmt, ap);
    va_end(ap);
  }
  writelogfile("dlg", "", name, "", "", "", params, "", "", "");
}

void usagelog_window_closed(int kind, int slot, int handle) {
  if (!FuncReg.logswitch) return;
  const char* what = kind == HK_CENTER     ? "ST_CENTER"
                     : kind == HK_JOGSZAB  ? "ST_JOGSZAB"
                     : kind == HK_COMPARAL ? "ST_COMPARAL"
                                           : nullptr;
  if (!what) return;
  char seconds[32], dno[32], includes[128] = "";
  snprintf(seconds, sizeof seconds, "%ld", engwin_opened_seconds(handle));
  snprintf(dno, sizeof dno, "%d", xl_dbase_no(slot));
  const char* text = "";
  if (kind == HK_JOGSZAB) {
    text = xl_text_textname(slot);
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

void usagelog_narrow(const wchar_t* text, char* out, int size) {
  int n = 0;
  for (; text && *text && n < size - 1; text++) out[n++] = *text < 256 ? (char)*text : '?';
  if (size > 0) out[n] = 0;
}

void usagelog_fulltext(const char* name) {
  if (!FuncReg.logswitch) return;
  // The topic's counts and first entries: years, issuers, main titles,
  // areas of law, subtitles, full text.
  const beallitstru& t = retstru_dlg_keres_fulltext.topic;
  char kib[XL_TOPIC_ISSUERNAME + 1], focim[XL_TOPIC_WIDE], tszo[XL_TOPIC_WIDE],
      alcim[XL_TOPIC_WIDE], teljes[XL_TOPIC_WIDE], teljes2[XL_TOPIC_WIDE];
  snprintf(kib, sizeof kib, "%.*s", XL_TOPIC_ISSUERNAME, t.kibszam > 0 ? t.kibnev[0][0] : "");
  usagelog_narrow(t.focimszam > 0 ? t.focim[0] : L"", focim, sizeof focim);
  usagelog_narrow(t.tszoszam > 0 ? t.tszo[0] : L"", tszo, sizeof tszo);
  usagelog_narrow(t.alcimszam > 0 ? t.alcim[0] : L"", alcim, sizeof alcim);
  usagelog_narrow(t.teljesszam > 0 ? t.teljes[0] : L"", teljes, sizeof teljes);
  usagelog_narrow(t.teljesszam > 1 ? t.teljes[1] : L"", teljes2, sizeof teljes2);
  usagelog_dialog(name, "%d@%d@%d@ %s@%d@%d@%d@ %s@%s@ %s@%d@%d@%s@ %s", t.evszam,
                  t.evszam > 0 ? t.evtol[0] : 0, t.evszam > 0 ? t.evig[0] : 0, kib, t.kibszam,
                  t.focimszam, t.tszoszam, focim, tszo, alcim, t.alcimszam, t.teljesszam, teljes,
                  teljes2);
}
