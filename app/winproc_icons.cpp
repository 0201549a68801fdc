// Application core: the margin icons of a law text (see winproc_icons.h).
#include "app/winproc_icons.h"
#include "common/cmdids.h"

#include <cstdio>
#include <cstring>

#include "app/appservices.h"
#include "app/dispatch.h"
#include "common/engresult.h"
#include "app/engwin.h"
#include "common/inifile.h"
#include "app/linkfollow.h"
#include "common/messages.h"
#include "dialogs/infodlg.h"
#include "dialogs/keyworddlg.h"
#include "dialogs/noticedlg.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_lookup.h"
#include "engine/xl_markup.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"
#include "engine/xl_timestate.h"
#include "online/online_client.h"
#include "online/online_requests.h"
#include "online/qiro.h"
#include "online/update.h"

namespace {

// Turns a click on a margin icon into its action: winproc_icon_click switches on the index and
// calls a helper here, a link-list call or a menu command. The language icons go through
// language_version, which picks a database with version_target and lets open_same activate or open
// the text of the same name there. The switch drops the helpers' results, so a failure reaches the
// user only where a helper shows a message. An EngwinPass is held in short scopes around engine
// calls and has ended before a window, dialog or outside program is started.
const char kT1[] = "WM_JOGSZAB_ENTER|MAGYARSZOVEG";
const char kT2[] = "WM_JOGSZAB_ENTER|ANGOLSZOVEG";
const char kT3[] = "WM_JOGSZAB_ENTER|NEMETSZOVEG";
const char kT4[] = "WM_JOGSZAB_ENTER|INDOKOLAS";
const char kT6[] = "WM_JOGSZAB_ENTER|MORVELA";
const char kWordFailed[] = "A WinWord elindítása nem sikerült!";
const char kBrowserFailed[] =
    "A Web böngésző elindítása nem sikerült, a Tavorin Kodrix nem találta meg!";
constexpr int kSourceMax = 64000;

// A negative lookup result means the database is not there; version_target then falls back to
// another number.
bool in_catalogue(int number) {
  EngwinPass p;
  return xl_dbase_no2dt(number) >= 0;
}

// The text `name` of database number `dno` in a law-text window: an open
// one is activated, else the text is opened with the caller tag. With
// `report` a text that cannot be opened shows the engine's message. The
// window's handle, or -1.
int open_same(const char* name, int dno, const char* tag, bool report) {
  // A negative database number or an empty name ends here without a message, even when report is
  // set.
  if (dno < 0 || !name[0]) return -1;
  char nm[64];
  snprintf(nm, sizeof nm, "%s", name);
  int h = searchjogszab(nm, dno);
  if (h != -1) {
    app_frame->activate(h);
    return h;
  }
  // The search was given this writable buffer, so it is filled again and the opener gets the
  // caller's name whatever happened to it.
  snprintf(nm, sizeof nm, "%s", name);
  int text;
  {
    EngwinPass p;
    text = xl_text_opendbase(dno, nm);
  }
  // With report, the checker's nonzero answer is the failure; on the quiet path it is a negative
  // text number.
  if (report ? ret_xl_text_opendbase(text) != 0 : text < 0) return -1;
  h = mt_to_handle(text, HK_JOGSZAB);
  // Without a window nothing would close the text later, so it is closed here before -1 goes back.
  if (EngineCreateJogszabWindow(text, h, -1, tag, 0, 0, 0) < 0) {
    EngwinPass p;
    xl_text_close(text);
    return -1;
  }
  return h;
}

bool one_of(int n, std::initializer_list<int> set) {
  for (int v : set)
    if (v == n) return true;
  return false;
}

// Target database of a language version (0xFFF4..0xFFF6), -1 none.
int version_target(unsigned index, int slot, int own) {
  // A text already in 51, 14 or 62 is in none of these sets and gets -1. For 1, 2 and 8 the
  // catalogue decides: from 2 the target is 62 if that is present, otherwise 14.
  if (index == 0xFFF4) {
    if (one_of(own, {50, 52, 53, 57, 58, 59})) return 51;
    if (own == 13) return 14;
    if (own == 60 || own == 61) return 62;
    if (one_of(own, {1, 2, 8})) return in_catalogue(62) ? 62 : 14;
    return -1;
  }
  if (index == 0xFFF5) {
    if (one_of(own, {50, 51, 53, 57, 58, 59})) return 52;
    if (own == 14) return 13;
    if (own == 60 || own == 62) return 61;
    if (one_of(own, {1, 2, 8})) return in_catalogue(61) ? 61 : 13;
    return -1;
  }
  // Any other index lands here; the click handler sends only 0xFFF6.
  if (one_of(own, {51, 52, 53})) return 50;
  if (own == 13 || own == 14) return 1;
  // Without database 1 the target is 60. Otherwise it is the first of 1, 2 and 8 for which the
  // engine answers 1 for this text; if none does, the own number is returned and the search stays
  // in the text's own database.
  if (own == 61 || own == 62) {
    if (!in_catalogue(1)) return 60;
    for (int n : {1, 2, 8}) {
      EngwinPass p;
      if (xl_text_isdbase(slot, n) == 1) return n;
    }
    return own;
  }
  return -1;
}

int language_version(unsigned index, int slot) {
  char name[64];
  int own;
  {
    // Name and number are copied while the pass is held, so the engine's string is not needed
    // after it ends.
    EngwinPass p;
    snprintf(name, sizeof name, "%s", xl_text_textname(slot));
    own = xl_dbase_no(slot);
  }
  int target = version_target(index, slot, own);
  if (target < 0) return -1;
  // Coming from 61 or 62, these three texts are looked up under another name, for example
  // 00000001.BK as 00000001.KOZ, whichever target was chosen. No new name equals an old one, so
  // the loop cannot rename twice.
  if (own == 61 || own == 62) {
    static const char* const kRenamed[][2] = {{"00000000.GK", "00000004.KOZ"},
                                              {"00000001.BK", "00000001.KOZ"},
                                              {"983T0001.GK", "00000012.KOZ"}};
    for (auto& r : kRenamed)
      if (strcmp(name, r[0]) == 0) snprintf(name, sizeof name, "%s", r[1]);
  }
  const char* tag = index == 0xFFF4 ? kT2 : index == 0xFFF5 ? kT3 : kT1;
  // Only 0xFFF6 reports a text that cannot be opened; for the other two a missing version passes
  // silently.
  return open_same(name, target, tag, index == 0xFFF6);
}

// The Hungarian text of a translation.
int hungarian_text(int slot) {
  char name[64];
  int own;
  {
    EngwinPass p;
    snprintf(name, sizeof name, "%s", xl_text_textname(slot));
    own = xl_dbase_no(slot);
  }
  // Database 58 leads to 53, for example, while a number outside both ranges stays as it is and
  // the text is sought in its own database.
  int target = (own >= 50 && own <= 52) || (own >= 57 && own <= 59) ? 53 : own;
  return open_same(name, target, kT1, true);
}

// Failure is silent here, since report is off.
int same_name_in(int slot, int dno, const char* tag) {
  char name[64];
  {
    EngwinPass p;
    snprintf(name, sizeof name, "%s", xl_text_textname(slot));
  }
  return open_same(name, dno, tag, false);
}

// The picture name of a paragraph of an online text: after "@P", else
// after "@q", up to "~". Empty when it has neither.
void online_picture_name(int slot, long para, char* out, size_t size) {
  // Emptied first, so each early return leaves an empty name for the caller to test.
  out[0] = 0;
  const char* text;
  {
    EngwinPass p;
    text = xl_text_para(slot, para);
  }
  if (!text) return;
  // "@q" counts only when the paragraph has no "@P" at all, even if it stands earlier. From
  // "@Pabc~text" the name is "abc"; a name too long for out is cut to size - 1.
  const char* at = strstr(text, "@P");
  if (!at) at = strstr(text, "@q");
  if (!at) return;
  at += 2;
  const char* end = strchr(at, '~');
  size_t n = end ? (size_t)(end - at) : strlen(at);
  if (n >= size) n = size - 1;
  memcpy(out, at, n);
  out[n] = 0;
}

// An online text has its picture fetched by name, while any other text opens a WMF window at once.
// A paragraph without a picture gives 0, not an error.
int paragraph_picture(int slot, long para) {
  int online;
  {
    EngwinPass p;
    online = xl_dbase_isonline(slot);
  }
  if (online == 1) {
    char name[256];
    online_picture_name(slot, para, name, sizeof name);
    if (!name[0]) return 0;
    char path[XL_PATHMAX + 1] = "";
    int got;
    {
      EngwinPass p;
      got = xl_text_graf(slot, name, path);
    }
    if (got == 0) {
      io_remove(path);
      return 0;
    }
    // Not here yet: the single-text download step applies the picture and
    // reloads this window at its paragraph when the reply comes.
    onlineflag = Online_IsInit();
    {
      EngwinPass p;
      Online_Init(0, xl_dbase_tmpdir());
    }
    // These globals describe the pending download and are set before the request goes out. The
    // window noted is the active one, since the clicked handle is not passed to this function.
    onlineloadtype = 0;
    onlineloadconttype = 0;
    onlineload_handle = app_frame->active();
    onlineload_mt = slot;
    {
      EngwinPass p;
      onlineload_dtno = xl_dbase_no(slot);
    }
    snprintf(onlineloadbmpfn, sizeof onlineloadbmpfn, "%s", name);
    xl_get_online_bmp(slot, onlineload_handle, onlineloadbmpfn);
    return 0;
  }
  char name[512] = "";
  int wmf;
  {
    EngwinPass p;
    wmf = xl_text_paraisWMF(slot, para, name);
  }
  if (wmf != 1) return 0;
  char title[600];
  {
    EngwinPass p;
    snprintf(title, sizeof title, "%s", xl_list_get_title(slot));
  }
  return EngineCreateWMFWindow(slot, mt_to_handle(slot, HK_WMF), (int)para, title, name) < 0 ? -1
                                                                                             : 0;
}

int eu_law_site() {
  char address[512];
  ReadIniFile(WINPROC_EULAW_SECTION, WINPROC_EULAW_KEY, WINPROC_EULAW_DEFAULT, address,
              sizeof address);
  // A setting the browser would read as one of its options is none.
  if (!address[0] || address[0] == '-')
    snprintf(address, sizeof address, "%s", WINPROC_EULAW_DEFAULT);
  // Only 1 counts as started; any other answer brings up the message.
  if (outside_programs->start_browser(address, nullptr, address, 0) == 1) return 0;
  app_boxes->box("Figyelem", kBrowserFailed, 1);
  return -1;
}

// The attached document, as a copy of its own for the word processor (it
// may be changed or locked there; the unpacked file stays the engine's).
int attached_document(int slot) {
  char path[XL_PATHMAX + 1] = "", name[XL_PATHMAX + 1] = "", dir[XL_PATHMAX + 1];
  int doc;
  {
    EngwinPass p;
    doc = xl_text_isDOC(slot, path, name);
    snprintf(dir, sizeof dir, "%s", xl_dbase_tmpdir());
  }
  if (doc != 1) return 0;
  char unique[64] = "", copy[2 * XL_PATHMAX + 2];
  if (io_uniquenam(dir, unique, "doc") != 0) return -1;
  // Nothing is put between directory and file name, so the separator must already be in the parts.
  snprintf(copy, sizeof copy, "%s%s", dir, unique);
  // A failed copy may leave part of a file, which is removed. This failure shows no message,
  // unlike a word processor that does not start.
  if (io_filecopy(path, copy) != 0) {
    io_remove(copy);
    return -1;
  }
  if (outside_programs->start_ww(copy, 0) == 1) return 0;
  app_boxes->box("Figyelem", kWordFailed, 1);
  return -1;
}

int sources(int slot) {
  int own;
  {
    EngwinPass p;
    own = xl_dbase_no(slot);
  }
  // For texts of these databases a fixed notice dialog takes the place of the engine's source
  // text.
  if (one_of(own, {18, 30, 32, 34, 40, 42, 43, 50, 51, 52, 53, 57, 58, 59})) {
    app_boxes->run_dialog("EUFORRASMESSAGE", fgv_euforrasmessagebox, DLG_NOTICE);
    return 0;
  }
  // Static because of its 64001 bytes, which would weigh on the stack; each call overwrites it. It
  // is emptied first so that an earlier text cannot show again if the engine writes nothing.
  static char text[kSourceMax + 1];
  text[0] = 0;
  {
    EngwinPass p;
    xl_text_forrasstr(slot, text, sizeof text);
  }
  app_boxes->box("Figyelem", text, 1);
  return 0;
}

}  // namespace

int winproc_icon_click(unsigned handle, int slot, long para, unsigned index) {
  if (index < 0xFFD7 || index > 0xFFFE) return 0;
  // Include icons, in index order from 0xFFDB.
  static const int kIncludeBits[] = {0x8000000, 0x2000000, 0x4000000, 0x400000,
                                     0x800000,  0x100000,  0x200000,  0x80000};
  int line = (int)para;
  switch (index) {
    case 0xFFD7:
    case 0xFFD8: {
      // After the check only the active window is repainted; a negative handle means there is
      // none.
      qiro_check_text();
      int a = app_frame->active();
      if (a >= 0) cmd_windows->repaint_all(a, a);
      break;
    }
    case 0xFFE5: paragraph_picture(slot, para); break;
    case 0xFFE6: app_boxes->run_dialog("CELEXNUMBER", fgv_celexdialog, DLG_CELEX); break;
    case 0xFFE7: fgv_jogszab_enter_xlslnk(line, 1); break;
    case 0xFFE8: fgv_jogszab_enter_pptlnk(line, 1); break;
    case 0xFFEA: fgv_jogszab_enter_senvijegyzettomb(line, 1); break;
    case 0xFFEB: fgv_jogszab_enter_senvikonyvecske(line, 1); break;
    case 0xFFEC: eu_law_site(); break;
    case 0xFFED: hungarian_text(slot); break;
    case 0xFFEE: fgv_jogszab_enter_papir(line, 1); break;
    case 0xFFEF: fgv_jogszab_enter_cikk(line, 1); break;
    case 0xFFF0:
      // The keyword command without its own keyword list: the paragraph's.
      tszoflag = 0;
      // The command carries no handle, so the clicked window is made active first. The flag is 0
      // only during the call and is then set to 1, whatever it was before.
      app_frame->activate((int)handle);
      fgv_wintrel(WM_COMMAND, IDM_KERES_TARGYSZO, 0);
      tszoflag = 1;
      break;
    case 0xFFF1: fgv_wintrel(WM_COMMAND, IDM_SZOVEG_MEGJEGYZES, 0); break;
    case 0xFFF3: same_name_in(slot, 4, kT4); break;
    case 0xFFF4:
    case 0xFFF5:
    case 0xFFF6: language_version(index, slot); break;
    case 0xFFF8: attached_document(slot); break;
    case 0xFFF9: fgv_jogszab_enter_kapocs(line, 1); break;
    case 0xFFFA: fgv_jogszab_enter_pelda(line, 1); break;
    case 0xFFFB: fgv_jogszab_enter_wmfpic(line, 1); break;
    case 0xFFFC: sources(slot); break;
    case 0xFFFD: fgv_jogszab_enter_hatarido(line, 1); break;
    case 0xFFFE: {
      int m;
      {
        EngwinPass p;
        m = xl_dbase_morveladbase(slot);
      }
      // A negative number means there is no such database for this text, and the click does
      // nothing.
      if (m >= 0) same_name_in(slot, m, kT6);
      break;
    }
    default:
      // The table holds eight entries, one for each index from 0xFFDB to 0xFFE2: 0xFFDD picks
      // entry 2, 0x4000000. The range test keeps other indexes from reading outside it.
      if (index >= 0xFFDB && index <= 0xFFE2)
        fgv_jogszab_enter_ikon(line, kIncludeBits[index - 0xFFDB]);
      // 0xFFD9, 0xFFDA, 0xFFE3, 0xFFE4, 0xFFE9, 0xFFF2, 0xFFF7: nothing.
      break;
  }
  return 1;
}
