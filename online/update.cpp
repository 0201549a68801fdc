// Online update: the step machines (see online/update.h).
#include "online/update.h"

#include <stdio.h>
#include <string.h>
#include <strings.h>

#include <memory>

#include "common/apptext.h"
#include "common/engresult.h"
#include "common/funcreg.h"
#include "common/messages.h"
#include "common/szotar.h"
#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_click.h"
#include "engine/xl_codepage.h"
#include "engine/xl_fnames.h"
#include "engine/xl_lookup.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "online/loaders.h"
#include "online/makedbase_reply.h"
#include "online/online_app.h"
#include "online/online_requests.h"
#include "search/xl_hitmatch.h"
#include "search/xl_topicrec.h"
#include "views/forward.h"
#include "toolkit/menu.h"
#include "toolkit/statusline.h"

int onlineloadtype = 0;
int onlineloadconttype = 0;
int onlineload_handle = -1;
int onlineload_mt = -1;
int onlineload_dtno = 0;
int onlineload_count = 0;
int onlineload_maxcount = 0;
char onlineload_orikerhiv[16];
char onlineload_oripara[32];
char onlineloadbmpfn[256];
int errc = 0;

// Filled by the online search dialog, read by the search request.
tagKeresOnlineRet retstru_dlg_keres_online;

namespace {

char bmpfn[32768];
// The law text the fetched pictures belong to (-1: the title list's slot).
int onlineload_textmt = -1;
// The rows a chain walks by number (onlineload_count): an update of the
// database from its start to its end, the leading rows after a chain's own
// title-index load until they are all seen. The list is not read again in
// between, so a load in another copy between two downloads renumbers none
// of them.
std::unique_ptr<XlListWalk> chain_walk;

const char kFailed[] = "Adatbázisfrissítés sikertelen.";
const char kBusy[] =
    "Adatbázisfrissítés sikertelen: a program egy másik futó példánya olvassa az adatbázist. "
    "Próbálja újra később!";
const char kMissing[] = "A most letöltött címmutatóban már nem szerepel a kiválasztott jogszabály. ";

void box(const char* caption, const char* text) { online_message(caption, text); }

// The step's critical error: the server's message first (result -20), then
// the failure text (for a load that gave up beside reading copies, why).
void critical(int code, int result, const char* msg, const char* text = kFailed) {
  if (result == XL_ONLINE_BUSY) text = kBusy;
  char caption[64];
  snprintf(caption, sizeof caption, "Kritikus Online hiba [%d]", code);
  if (result == XL_ONLINE_MESSAGE && msg && msg[0]) box(caption, msg);
  box(caption, text);
}

void remove_reply(const char* file) {
  if (file && file[0]) io_remove(file);
}

void reload_window() { online_update_windows->reload(onlineload_handle); }

// Start: the active title index becomes the chain's, its version is asked.
// A list another copy's load changed is read again first (check_reload);
// walk: the chain walks the list's rows, and the list is then not read
// again until the chain ends (chain_walk).
int start(bool check_reload, bool walk = false) {
  chain_walk.reset();
  onlineload_handle = online_update_windows->active();
  onlineload_mt = handle_to_mt(onlineload_handle);
  onlineload_textmt = -1;
  onlineload_count = 0;
  onlineload_maxcount = 0;
  errc = 0;
  bmpfn[0] = 0;
  if (onlineload_mt < 0 || xl_list_checkmt(onlineload_mt) != 0) return 0;
  onlineload_dtno = xl_dbase_no(onlineload_mt);
  if (walk) {
    chain_walk.reset(new XlListWalk(onlineload_mt));
    if (!chain_walk->ok()) {
      critical(300, 0, nullptr);
      return 0;
    }
    if (xl_cimmut_refreshed(onlineload_mt, 0) == 1) reload_window();
  } else if (check_reload && xl_cimmut_reload(onlineload_mt) == 1) {
    reload_window();
  }
  return xl_get_online_cimver(onlineload_mt, onlineload_handle) == 0 ? 1 : 0;
}

// The leading rows after the chain's own title-index load are walked on one
// reading of the list (chain_walk), read again first when another copy
// loaded meanwhile. false: the list could not be read again (error shown).
bool hold_leading_rows(int code) {
  bool changed = xl_cimmut_changed(onlineload_mt) == 1;
  chain_walk.reset(new XlListWalk(onlineload_mt));
  if (!chain_walk->ok()) {
    chain_walk.reset();
    critical(code, 0, nullptr);
    return false;
  }
  if (changed) reload_window();
  return true;
}

// Version check: 1 the title index is current, 0 a newer one is requested,
// -1 the chain ends (the error shown when decoding failed).
int version_check(const char* file, int code, bool single_box) {
  char msg[1024] = "";
  long local = xl_kodrixonline_cimmutversion(onlineload_mt);
  long server = xl_kodrixonline_loadcimmutversion(file, msg, sizeof msg);
  if (local < 0) return -1;
  if (server < 0) {
    if (single_box) {
      char caption[64];
      snprintf(caption, sizeof caption, "Kritikus Online hiba [%d]", code);
      box(caption, server == XL_ONLINE_MESSAGE && msg[0] ? msg : kFailed);
    } else {
      critical(code, (int)server, msg);
    }
    return -1;
  }
  if (local >= server) return 1;
  return xl_get_online_cimmut(onlineload_mt, onlineload_handle) == 0 ? 0 : -1;
}

// Title-index load: 0 loaded, -1 the chain ends.
int cimmut_load(const char* file, int code) {
  char msg[1024] = "";
  int r = xl_kodrixonline_addcimmut(onlineload_mt, file, msg, sizeof msg);
  if (r != 0) {
    critical(code, r, msg);
    return -1;
  }
  remove_reply(file);
  xl_cimmut_refresh(onlineload_mt);
  reload_window();
  // Every other title index of the database (another window, a narrowed
  // list) reads the new files too: its copies would give its lines' old
  // places in the store to other texts.
  for (int slot = 0; slot < xl_list_get_listmax(); slot++)
    if (slot != onlineload_mt && xl_cimmut_reload(slot) == 1)
      online_update_windows->reload(mt_to_handle(slot, HK_CIMMUTATO));
  return 0;
}

// One synchronous data-file fetch written over `name` of the title directory.
void fetch_file(const char* name) {
  char out[128] = "", msg[1024];
  char buf[64];
  snprintf(buf, sizeof buf, "%s", name);
  if (xl_get_online_tvalkotas(onlineload_mt, buf, onlineload_handle, out) == 0)
    xl_kodrixonline_addkerhiv(onlineload_mt, out, buf, msg, sizeof msg);
  else
    remove_reply(out);
}

void fetch_calendar() {
  char name[32];
  snprintf(name, sizeof name, "%dnaptar.dat", onlineload_dtno);
  fetch_file(name);
}

void side_files(bool crossrefs) {
  if (crossrefs && online_app().option_loadctrlg() == 1 && onlineload_dtno == 16) {
    char name[256];
    fetch_file(xl_dbase_kerhivptrname(onlineload_mt, name));
    fetch_file(xl_dbase_kerhivparname(onlineload_mt, name));
    fetch_file(xl_dbase_kerhivdatname(onlineload_mt, name));
  }
  if (online_app().option_loadf2() == 1 && (onlineload_dtno == 16 || onlineload_dtno == 18))
    DownloadF2();
  else
    DeleteF2();
  fetch_calendar();
}

int leading_count() {
  return onlineload_dtno == 16 ? 6 : onlineload_dtno == 18 ? 5 : 0;
}

// Outdated: the stored version is below the title line's.
bool outdated(long line, const char* name) {
  long want = xl_kodrixonline_cimmuttextversion(onlineload_mt, line);
  if (want < 0) return false;
  long have = xl_kodrixonline_textkerhivversion(onlineload_mt, name);
  return have < want;
}

void progress(long line, long count) {
  // The translation table is keyed by CWI-2 texts.
  char fmt[64];
  apptext_cwi("Frissítés: %ld/%ld", fmt, sizeof fmt);
  char text[128];
  snprintf(text, sizeof text, szotar_fgv(fmt), line, count);
  online_update_windows->status(text);
}

// Text request of title line onlineload_count: 1 started, 0 not.
int request_text(bool show_progress, long count) {
  char name[XL_FNAMELEN + 8];
  xl_cimmut_textname(onlineload_mt, onlineload_count, name);
  onlineload_count++;
  if (show_progress) progress(onlineload_count, count);
  return xl_get_online_jogszab(onlineload_mt, name, onlineload_handle) == 0 ? 1 : 0;
}

// Scan of the database update from onlineload_count: requests the next
// outdated text (1) or finds none left (0); -1 a request could not start.
int dbase_scan(int all) {
  long count = xl_cimmut_paracount(onlineload_mt);
  for (; onlineload_count < count;) {
    errc = 0;
    char name[XL_FNAMELEN + 8];
    xl_cimmut_textname(onlineload_mt, onlineload_count, name);
    if ((all || xl_cimmut_parasele(onlineload_mt, onlineload_count) == 1) &&
        outdated(onlineload_count, name))
      return request_text(true, count) ? 1 : -1;
    onlineload_count++;
    progress(onlineload_count, count);
  }
  return 0;
}

// Next outdated leading text from onlineload_count: 1 requested, 0 none
// (or the request failed to start); the walk's hold on the list then ends.
int leading_scan() {
  long count = xl_cimmut_paracount(onlineload_mt);
  long end = onlineload_maxcount < count ? onlineload_maxcount : count;
  for (; onlineload_count < end; onlineload_count++) {
    char name[XL_FNAMELEN + 8];
    xl_cimmut_textname(onlineload_mt, onlineload_count, name);
    if (!outdated(onlineload_count, name)) continue;
    if (request_text(false, count)) return 1;
    break;
  }
  chain_walk.reset();
  return 0;
}

// The name after the comma of the echo text, up to the first blank.
void echo_name(const char* params, char* out, size_t n) {
  out[0] = 0;
  const char* c = params ? strchr(params, ',') : nullptr;
  if (!c) return;
  c++;
  size_t k = 0;
  while (c[k] && c[k] != ' ' && k + 1 < n) {
    out[k] = c[k];
    k++;
  }
  out[k] = 0;
}

// Next picture of bmpfn: 1 requested, 0 none left.
int next_picture() {
  while (bmpfn[0]) {
    char* semi = strchr(bmpfn, ';');
    size_t len = semi ? (size_t)(semi - bmpfn) : strlen(bmpfn);
    if (len >= sizeof onlineloadbmpfn) len = sizeof onlineloadbmpfn - 1;
    memcpy(onlineloadbmpfn, bmpfn, len);
    onlineloadbmpfn[len] = 0;
    memmove(bmpfn, semi ? semi + 1 : bmpfn + strlen(bmpfn), strlen(semi ? semi + 1 : "") + 1);
    if (!onlineloadbmpfn[0]) continue;
    if (xl_get_online_bmp(onlineload_mt, onlineload_handle, onlineloadbmpfn) == 0) return 1;
  }
  return 0;
}

void apply_picture(const char* file) {
  char msg[1024];
  int list = onlineload_textmt >= 0 ? onlineload_textmt : onlineload_mt;
  xl_kodrixonline_addbitmap(list, file, onlineloadbmpfn, msg, sizeof msg);
  remove_reply(file);
}

// A leading text arrived: 1 the chain goes on with another, 0 none left,
// -1 it failed (error shown).
int leading_text(const char* params, const char* file) {
  char name[64], msg[1024] = "";
  echo_name(params, name, sizeof name);
  int r = xl_kodrixonline_addtext(onlineload_mt, file, name, bmpfn, sizeof bmpfn, msg, sizeof msg);
  bmpfn[0] = 0;  // pictures of leading texts are not fetched
  if (r != 0) {
    critical(305, r, msg);
    return -1;
  }
  remove_reply(file);
  reload_window();
  return leading_scan();
}

// Selection from the search reply: 0 or -1 (error shown). The user is told
// how many of the laws the reply names the title index does not hold.
int search_selection(const char* file) {
  char msg[1024] = "";
  long missing = 0;
  int r = xl_kodrixonline_addcimmuttopic(onlineload_mt, file, 1, msg, sizeof msg, &missing);
  if (r != 0) {
    critical(308, r, msg);
    return -1;
  }
  online_update_windows->toolbar();
  if (missing == 1) {
    box("Figyelem", xl_user_text("Az Online keresés 1 olyan jogszabályt talált, amely nem "
                                 "szerepel a címmutatóban; ezt a találatok nem tartalmazzák.",
                                 "")
                        .c_str());
  } else if (missing > 1) {
    char count[32];
    snprintf(count, sizeof count, "%ld", missing);
    box("Figyelem", xl_user_text("Az Online keresés %s olyan jogszabályt talált, amely nem "
                                 "szerepel a címmutatóban; ezeket a találatok nem tartalmazzák.",
                                 count)
                        .c_str());
  }
  return 0;
}

int request_search() {
  onlineloadtype = 6;
  return xl_get_online_search(onlineload_mt, onlineload_handle, retstru_dlg_keres_online.query) == 0;
}

// Makes the wanted text's line current (line 0 when it is gone): 1 found.
int goto_wanted() {
  long count = xl_cimmut_paracount(onlineload_mt);
  for (long n = 0; n < count; n++) {
    char name[XL_FNAMELEN + 8];
    xl_cimmut_textname(onlineload_mt, n, name);
    if (strcasecmp(name, onlineload_orikerhiv) == 0) {
      online_update_windows->gotoline(onlineload_handle, (int)n);
      return 1;
    }
  }
  online_update_windows->gotoline(onlineload_handle, 0);
  return 0;
}

int request_wanted() {
  return xl_get_online_jogszab(onlineload_mt, onlineload_orikerhiv, onlineload_handle) == 0;
}

void dbase_end() {
  online_update_windows->menus(1, onlineload_mt);
  reload_window();
}

}  // namespace

int OnlineUpdateWindows::active() { return GetActiveChild(); }
int OnlineUpdateWindows::reload(int handle) { return st_cimmut_ujratolt(handle); }
int OnlineUpdateWindows::gotoline(int handle, int row) { return st_cimmut_gotoline(handle, row); }
int OnlineUpdateWindows::open_text(int slot, int handle, int owner) {
  return online_app().open_text_window(slot, handle, owner);
}
int OnlineUpdateWindows::reload_text(int handle) {
  if (!IsCreated(handle)) return -1;
  int current = 0;
  st_jogszab_kerdezaktiv(handle, &current);
  st_jogszab_ujratolt(handle, 0);
  return st_jogszab_gotoline(handle, current);
}
int OnlineUpdateWindows::menus(int state, int slot) { return online_app().refresh_menus(state, slot); }
void OnlineUpdateWindows::status(const char* text) { SetStatusBarText(text); }
void OnlineUpdateWindows::toolbar() { RefreshToolBar(); }

namespace {
OnlineUpdateWindows product_windows;
}  // namespace
ServiceSlot<OnlineUpdateWindows> online_update_windows(&product_windows);

int DownloadF2() {
  static const char* const dvd_files[] = {"teljes.beg", "teljes.bex", "teljes.dix", "teljes.idx",
                                          "tszo.beg",   "tszo.bex",   "tszo.dix",   "tszo.idx",
                                          "kerhiv.beg", "kerhiv.bex"};
  if (FuncReg.dvd) {
    for (const char* f : dvd_files) {
      char name[32];
      snprintf(name, sizeof name, "%d%s", onlineload_dtno, f);
      fetch_file(name);
    }
  }
  fetch_calendar();
  return 0;
}

int DeleteF2() {
  static const char* const files[] = {"teljes.beg", "teljes.bex", "teljes.dix", "teljes.idx",
                                      "tszo.beg",   "tszo.bex",   "tszo.dix",   "tszo.idx",
                                      "kerhiv.beg", "kerhiv.bex", "kerhiv.dix", "kerhiv.idx",
                                      "naptar.dat"};
  int dt = xl_list_get_dbaseno(onlineload_mt);
  const char* dir = xl_dbase_idxdir(dt);
  if (!dir || !dir[0]) return 0;
  for (const char* f : files) {
    char path[4200];
    snprintf(path, sizeof path, "%s%d%s", dir, onlineload_dtno, f);
    io_remove(path);
  }
  return 0;
}

void online_update_ended() { chain_walk.reset(); }

namespace {

int dbaseload_step(int step, char* params, char* file, int all) {
  switch (step) {
    case 1:
      return start(true, true);
    case ONLINE_KIND_CIMVER: {
      int v = version_check(file, 300, true);
      if (v < 0) return 0;
      if (v == 0) return 1;
      int s = dbase_scan(all);
      if (s > 0) return 1;
      if (s == 0 && !online_app().unattended()) box("Figyelem", "Nincs frissebb adat a központi gépen!");
      dbase_end();
      return 0;
    }
    case ONLINE_KIND_CIMMUT: {
      if (cimmut_load(file, 301) < 0) return 0;
      side_files(true);
      if (!all) {
        box("Figyelem",
            "Az Online címmutató frissítésével a kijelölései érvénytelenné váltak. Jelölje ki "
            "újra a letöltendő jogszabályokat, és ismételje meg a Kijelölt sorok frissítése "
            "parancsot!");
        return 2;
      }
      onlineload_count = 0;
      if (dbase_scan(1) > 0) return 1;
      dbase_end();
      return 0;
    }
    case ONLINE_KIND_JOGSZAB: {
      char name[64], msg[1024] = "";
      echo_name(params, name, sizeof name);
      bmpfn[0] = 0;
      int r = xl_kodrixonline_addtext(onlineload_mt, file, name, bmpfn, 1024, msg, sizeof msg);
      if (r != 0) {
        bmpfn[0] = 0;
        if (errc < 5) {
          errc++;
          onlineload_count--;
          if (request_text(true, xl_cimmut_paracount(onlineload_mt))) return 1;
          dbase_end();
          return 0;
        }
        errc = 0;
        critical(302, r, msg);
        remove_reply(file);
        return 0;
      }
      errc = 0;
      remove_reply(file);
      if (bmpfn[0] && next_picture()) return 1;
      xl_cimmut_paraseleset(onlineload_mt, onlineload_count - 1, 0);
      reload_window();
      if (dbase_scan(all) > 0) return 1;
      dbase_end();
      return 0;
    }
    case ONLINE_KIND_BMP:
      apply_picture(file);
      if (next_picture()) return 1;
      xl_cimmut_paraseleset(onlineload_mt, onlineload_count - 1, 0);
      reload_window();
      if (dbase_scan(all) > 0) return 1;
      dbase_end();
      return 0;
    default:
      dbase_end();
      return 0;
  }
}

}  // namespace

int fgv_online_dbaseload(int step, char* params, char* file, int all) {
  int r = dbaseload_step(step, params, file, all);
  if (r != 1) online_update_ended();
  return r;
}

namespace {

int cimmutload_step(int step, char* params, char* file) {
  int running = 0;
  switch (step) {
    case 1:
      return start(true);
    case ONLINE_KIND_CIMVER: {
      int v = version_check(file, 303, false);
      if (v == 0) return 1;
      if (v == 1) box("Figyelem", "Nincs frissebb címmutató a központi gépen!");
      break;
    }
    case ONLINE_KIND_CIMMUT:
      if (cimmut_load(file, 304) < 0) break;
      onlineload_count = 0;
      onlineload_maxcount = leading_count();
      side_files(true);
      if (!hold_leading_rows(304)) break;
      running = leading_scan();
      break;
    case ONLINE_KIND_JOGSZAB:
      running = leading_text(params, file) > 0;
      break;
    default:
      break;
  }
  if (running) return 1;
  online_update_windows->menus(1, onlineload_mt);
  return 0;
}

int jogszabload_step(int step, char* params, char* file) {
  switch (step) {
    case 1:
      snprintf(onlineload_orikerhiv, sizeof onlineload_orikerhiv, "%s", params ? params : "");
      snprintf(onlineload_oripara, sizeof onlineload_oripara, "%s", file ? file : "");
      return start(false);
    case ONLINE_KIND_CIMVER: {
      int v = version_check(file, 306, false);
      if (v == 1) return request_wanted();
      return v == 0 ? 1 : 0;
    }
    case ONLINE_KIND_CIMMUT: {
      if (cimmut_load(file, 307) < 0) return 0;
      int found = goto_wanted();
      side_files(true);
      online_update_windows->menus(1, onlineload_mt);
      onlineload_count = 0;
      onlineload_maxcount = leading_count();
      if (onlineload_maxcount > 0) {
        if (!hold_leading_rows(307)) return 0;
        if (leading_scan()) return 1;
      }
      onlineload_maxcount = 0;
      // No leading text to refresh: go on with the wanted text at once.
      if (!found) {
        critical(400, 0, nullptr, kMissing);
        return 0;
      }
      return request_wanted();
    }
    case ONLINE_KIND_JOGSZAB: {
      if (onlineload_maxcount > 0) {
        int r = leading_text(params, file);
        if (r > 0) return 1;
        if (r < 0) return 0;
        onlineload_maxcount = 0;
        long count = xl_cimmut_paracount(onlineload_mt);
        bool found = false;
        for (long n = 0; n < count && !found; n++) {
          char name[XL_FNAMELEN + 8];
          xl_cimmut_textname(onlineload_mt, n, name);
          found = strcasecmp(name, onlineload_orikerhiv) == 0;
        }
        if (!found) {
          critical(400, 0, nullptr, kMissing);
          return 0;
        }
        return request_wanted();
      }
      char name[64], msg[1024] = "";
      echo_name(params, name, sizeof name);
      bmpfn[0] = 0;
      int r = xl_kodrixonline_addtext(onlineload_mt, file, name, bmpfn, 1024, msg, sizeof msg);
      if (r != 0) {
        bmpfn[0] = 0;
        // No server message here, but a load that gave up beside reading
        // copies says so.
        critical(308, r, nullptr);
        return 0;
      }
      remove_reply(file);
      int pending = bmpfn[0] ? next_picture() : 0;
      reload_window();
      int slot = xl_text_openkerhiv(onlineload_mt, name);
      if (ret_xl_text_openkerhiv(slot) == 0 && slot >= 0) {
        onlineload_textmt = slot;
        online_update_windows->open_text(slot, mt_to_handle(slot, HK_JOGSZAB), onlineload_handle);
      }
      return pending;
    }
    case ONLINE_KIND_BMP: {
      apply_picture(file);
      if (next_picture()) return 1;
      int slot = onlineload_textmt >= 0 ? onlineload_textmt : onlineload_mt;
      online_update_windows->reload_text(mt_to_handle(slot, HK_JOGSZAB));
      return 0;
    }
    default:
      return 0;
  }
}

int search_step(int step, char* params, char* file) {
  switch (step) {
    case 1: {
      // Words too long for the request are refused before anything is asked.
      int mt = handle_to_mt(online_update_windows->active());
      if (mt >= 0 && xl_check_online_search(mt, retstru_dlg_keres_online.query) != 0) return 0;
      return start(false);
    }
    case ONLINE_KIND_CIMVER: {
      int v = version_check(file, 306, false);
      if (v == 1) return request_search();
      return v == 0 ? 1 : 0;
    }
    case ONLINE_KIND_CIMMUT: {
      if (cimmut_load(file, 307) < 0) return 0;
      goto_wanted();
      onlineload_count = 0;
      onlineload_maxcount = leading_count();
      if (online_app().option_loadf2() == 1 && (onlineload_dtno == 16 || onlineload_dtno == 18))
        DownloadF2();
      else
        DeleteF2();
      fetch_calendar();
      if (!hold_leading_rows(307)) return 0;
      if (leading_scan()) return 1;
      // No leading text to refresh: the search goes out at once.
      if (request_search()) return 1;
      critical(400, 0, nullptr, kMissing);
      return 0;
    }
    case ONLINE_KIND_JOGSZAB: {
      int r = leading_text(params, file);
      if (r > 0) return 1;
      if (r < 0) return 0;
      if (request_search()) return 1;
      critical(400, 0, nullptr, kMissing);
      return 0;
    }
    case ONLINE_KIND_SEARCH: {
      if (search_selection(file) < 0) return 0;
      static beallitstru topic;
      memset(&topic, 0, sizeof topic);
      static char words[sizeof retstru_dlg_keres_online.last + 1];
      snprintf(words, sizeof words, "%s", retstru_dlg_keres_online.last);
      static int wide[sizeof words];
      xl_convert_bori2unicode(words, wide);
      for (int k = 0; k < XL_TOPIC_WIDE - 1 && wide[k]; k++) topic.teljes[0][k] = (wchar_t)wide[k];
      topic.teljesszam = 1;
      topic.teljesopt[0] = 3;
      topic.teljesmode[0] = 1;
      xl_find_settopic(onlineload_mt, &topic);
      reload_window();
      return 0;
    }
    default:
      return 0;
  }
}

int bmp_step(int step, char* params, char* file) {
  (void)params;
  switch (step) {
    case 1:
      return start(false);
    case ONLINE_KIND_CIMVER: {
      int v = version_check(file, 306, false);
      if (v == 1) return request_search();
      return v == 0 ? 1 : 0;
    }
    case ONLINE_KIND_CIMMUT:
      if (cimmut_load(file, 307) < 0) return 0;
      goto_wanted();
      if (request_search()) return 1;
      critical(400, 0, nullptr, kMissing);
      return 0;
    case ONLINE_KIND_SEARCH:
      search_selection(file);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

// A chain that ends lets go of what it held of its title index.
int fgv_online_cimmutload(int step, char* params, char* file) {
  int r = cimmutload_step(step, params, file);
  if (r != 1) online_update_ended();
  return r;
}

int fgv_online_jogszabload(int step, char* params, char* file) {
  int r = jogszabload_step(step, params, file);
  if (r != 1) online_update_ended();
  return r;
}

int fgv_online_search(int step, char* params, char* file) {
  int r = search_step(step, params, file);
  if (r != 1) online_update_ended();
  return r;
}

int fgv_online_bmp(int step, char* params, char* file) {
  int r = bmp_step(step, params, file);
  if (r != 1) online_update_ended();
  return r;
}
