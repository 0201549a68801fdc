// Common module: the engine-result checks and the program's engine
// services (see engresult.h). Relies on the message box, the function
// registry, the directories, the engine's path conversion and the toolkit's
// status line, abort box and program launcher.
#include "common/engresult.h"
#include "common/progtype.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/appdirs.h"
#include "common/apptext.h"
#include "common/funcreg.h"
#include "common/szotar.h"
#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_state.h"
#include "toolkit/extprog.h"
#include "toolkit/statusline.h"

AppEngineServices app_engine_services;
const char engresult_eu_site[] = "www.tavorin.hu/eujog";
const char engresult_many_windows[] =
    "Több ablak nem nyitható meg, zárjon be néhányat a nem használtak közül!";

namespace {

const char kCaption[] = "Figyelem";
const char kTextFailed[] = "Szöveg megnyitása sikertelen!";
const char kNoMoreHits[] = "Nincs több találat!";
const char kNotInDbase[] = "Az aktuális adatbázisban nem szerepel a megadott jogszabály!";

int fail(const char* text) {
  if (text) engresult_box->show(0, kCaption, text, 1);
  return -1;
}

// The usual check: 0 or more goes on, a negative result shows the text.
int simple(long result, const char* text) { return result >= 0 ? 0 : fail(text); }

// A check whose box must not open twice: while it is open (the box runs a
// nested event loop) a repeated command stops without a second box.
int guarded(long result, int* box, const char* text) {
  if (*box) return -1;
  if (result >= 0) return 0;
  *box = 1;
  engresult_box->show(0, kCaption, text, 1);
  *box = 0;
  return -1;
}

EngResultBox services_box;

}  // namespace

// Through the installed services, so the engine's boxes and these share one
// path (the program's message box, or a test's recorder).
int EngResultBox::show(int owner, const char* caption, const char* text, int type) {
  return xl_app_services->HMessageBox((void*)(intptr_t)owner, caption, text, type);
}

ServiceSlot<EngResultBox> engresult_box(&services_box);

// --- services ------------------------------------------------------------------

// Two steps a call, drawn and waited for once.
int AppEngineServices::xl_waitfv(int, int, int) {
  SetStatusBarIncBy(2);
  return 0;
}

int AppEngineServices::xl_breakfv() { return GetAbortButtonState(); }

void AppEngineServices::lock_wait_status(const char* text) {
  // The status line shows its text as given: the translation is made here.
  std::vector<char> cwi(strlen(text ? text : "") * 2 + 1);
  apptext_cwi(text ? text : "", cwi.data(), (int)cwi.size());
  SetStatusBarText(szotar_fgv(cwi.data()));
  statusline_modal_wait(0);
}

int AppEngineServices::ret_xl_cimmut_open(int result) {
  if (result >= 0) return 0;
  if (result == -3) return -1;
  if (result == -2) return fail(engresult_many_windows);
  // Its work files had no room: the cause is said as the start said it.
  if (xl_writedir_unwritable()) {
    xl_writedir_tell();
    return -1;
  }
  return fail("Címmutató megnyitása sikertelen!");
}

int AppEngineServices::ret_xl_text_opencimmut(int result) {
  if (result >= 0) return 0;
  if (result == -5) return fail("A szürke sorok nem elérhetők, nyissa meg az aktív sorokat.");
  if (result >= -3) return fail(engresult_many_windows);
  // A load (in another copy) took the title out of the title index.
  if (result == -7)
    return fail("A most letöltött címmutatóban már nem szerepel a kiválasztott jogszabály.");
  if (xl_writedir_unwritable()) {
    xl_writedir_tell();
    return -1;
  }
  // -4 and -6 have no text of their own; the user still learns that the
  // text did not open.
  return fail(kTextFailed);
}

int AppEngineServices::ret_xl_cimmut_topic(int code) {
  return code >= 0 ? 0 : fail(engresult_topic_text(code));
}

// --- texts ---------------------------------------------------------------------

const char* engresult_topic_text(int code) { return xl_topic_result_text(code); }

const char* engresult_reference_text(int code, int progtype) {
  // Filled from a format, so that the message box translates it by the
  // format's row.
  static char eu[512];
  switch (code) {
    case -6: return engresult_many_windows;
    case -5: return "Ez az anyag nem elérhető.";
    case -4: return "A Tavorin CD EU Kodrix adatbazisaiból ez az anyag nem elérhető.";
    case -3:
      snprintf(eu, sizeof eu,
               "Az Ön által keresett norma nem szerepel adatbázisainkban. Kérjük, nézze meg a "
               "%s címen.",
               engresult_eu_site);
      return eu;
    case -2:
      if (program_type_has(progtype, PT_MISSING_EU_EDITION)) {
        snprintf(eu, sizeof eu,
                 "Ebben a kiadásban az Ön által keresett norma nem szerepel. Kérjük, nézze meg a "
                 "Tavorin Kodrix Plusz terméken vagy a %s címen!",
                 engresult_eu_site);
        return eu;
      }
      return "A Tavorin Kodrix adatbázisai az ön által keresett normát nem tartalmazzák. "
             "Kérjük nézze meg a Tavorin Kodrix Plusz terméken!";
    case -1:
      if (program_type_has(progtype, PT_FULL))
        return "A keresett anyag nem található vagy nem elérhető. Érdeklődjön "
               "Ügyfélszolgálatunknál!";
      if (program_type_has(progtype, PT_MISSING_NOT_IN_DBASE)) return kNotInDbase;
      return "A keresett anyag a Tavorin Kodrixon található!";
    default: return nullptr;
  }
}

// --- checks --------------------------------------------------------------------

int ret_xl_cimmut_paraseleset(int r) { return simple(r, "Címmutató sor kijelölése sikertelen!"); }
int ret_xl_cimmut_paraseleall(int r) { return simple(r, "Címmutató sorok kijelölése sikertelen!"); }
int ret_xl_text_paraseleset(int r) { return simple(r, "Bekezdés kijelölése sikertelen!"); }
int ret_xl_text_paraseleall(int r) { return simple(r, "Bekezdések kijelölése sikertelen!"); }
int ret_xl_dbase_count(int r) { return simple(r, "Adatbázis megnyitás sikertelen!"); }
int ret_xl_topic_open(int r) { return simple(r, "Szűkített címmutatók megjelenítése sikertelen!"); }
int ret_xl_tipp_open(int r) { return simple(r, "Tippek megjelenítése sikertelen!"); }
int ret_xl_rovid_open(int r) { return simple(r, "Rövidítések megjelenítése sikertelen!"); }
int ret_xl_jogter_open(int r) { return simple(r, "Jogterületek megjelenítése sikertelen!"); }
int ret_xl_kiadvany_open(int r) { return simple(r, "Kiadványlista megjelenítése sikertelen!"); }
int ret_xl_kiadvanyszam_open(int r) { return simple(r, "Közlönyszámok megjelenítése sikertelen!"); }
int ret_xl_kiado_open(int r) { return simple(r, "Kibocsátók megjelenítése sikertelen!"); }

int ret_xl_text_opendbase(int r) {
  if (r >= 0) return 0;
  switch (r) {
    case -3: return fail("Telepítse fel az Kodrix Pluszt!");
    case -2: return fail(engresult_many_windows);
    case -1: return fail(kTextFailed);
    default: return -1;
  }
}

int ret_xl_text_openkerhiv(int r) {
  if (r >= 0) return 0;
  return fail(r == -2 ? engresult_many_windows : kNotInDbase);
}

int ret_xl_text_openfile(int r) { return simple(r, kTextFailed); }

int ret_xl_text_openreference(int r, int message) {
  if (r >= 0) return 0;
  if (!message) return -1;
  return fail(engresult_reference_text(r, FuncReg.progtype));
}

int ret_xl_text_reopen(int r) { return simple(r, kTextFailed); }
int ret_xl_time_open(int r) { return simple(r, "Időállapotok megjelenítése sikertelen!"); }
int ret_xl_list_set_idogepcount(int r) { return simple(r, "Időállapotok megjelenítése sikertelen!"); }
int ret_xl_cimmut_kiadvanytopic(int r) { return simple(r, "Kiadványok keresése sikertelen!"); }
int ret_xl_cimmut_ctrlg(int r) { return simple(r, "Kapcsolatok keresése sikertelen!"); }
int ret_xl_szotarfocim_open(int r) { return simple(r, "Szótár megnyitása sikertelen!"); }
int ret_xl_szotaralcim_open(int r) { return simple(r, "Szótár megnyitása sikertelen!"); }
int ret_xl_szotarteljes_open(int r) { return simple(r, "Szótár megnyitása sikertelen!"); }
int ret_xl_szotartszo_open(int r) { return simple(r, "Szótár megnyitása sikertelen!"); }
int ret_xl_find_nextword(long r) { return simple(r, kNoMoreHits); }
int ret_xl_find_prevword(long r) { return simple(r, kNoMoreHits); }
int ret_xl_find_nextalci(long r) { return simple(r, kNoMoreHits); }
int ret_xl_find_prevalci(long r) { return simple(r, kNoMoreHits); }
int ret_xl_find_nextxlbj(long r) { return simple(r, kNoMoreHits); }
int ret_xl_find_prevxlbj(long r) { return simple(r, kNoMoreHits); }
int ret_xl_find_nextxtsz(long r) { return simple(r, kNoMoreHits); }
int ret_xl_find_prevxtsz(long r) { return simple(r, kNoMoreHits); }
int ret_xl_find_nextindex(long r) { return simple(r, kNoMoreHits); }
int ret_xl_find_previndex(long r) { return simple(r, kNoMoreHits); }

int ret_xl_find_nextmodify(long r) {
  static int box = 0;
  return guarded(r, &box, "Nincs több módosult szövegrész!");
}

int ret_xl_find_nextketkez(long r) {
  static int box = 0;
  return guarded(r, &box, "Nincs több módosuló szövegrész!");
}

int ret_xl_tszo_index(int r) { return simple(r, "Tárgyszó keresése sikertelen!"); }

int ret_xl_find_paragraf(long r) { return r > 0 ? 0 : fail("Paragrafus keresése sikertelen!"); }

int ret_xl_text_kzlinfo(int r) {
  if (r > 0) return 0;
  if (r == 0)
    engresult_box->show(1018, kCaption,
                  "Erről az anyagról nem áll rendelkézesre közlönyinformáció!", 1);
  return -1;
}

void engresult_setup_command(char* program, int psize, char* argument, int asize) {
  const char* cd = getcddrive();
  if (!cd) cd = "";
  std::string unixcd(strlen(cd) + 1, '\0');  // the Unix form is never longer
  dosptounix(cd, &unixcd[0]);
  snprintf(program, psize, "%ssetup.exe", unixcd.c_str());
  snprintf(argument, asize, "/f:%s", getprogdir());
}

int ret_xl_begin(int r) {
  if (r == 1) return -1;
  if (r == 2) {
    // Started from an argument vector: the directories may hold blanks and
    // no shell reads them.
    char program[4200], argument[4200];
    engresult_setup_command(program, sizeof program, argument, sizeof argument);
    char* argv[] = {program, argument, nullptr};
    extprog_spawn(argv);
    return -1;
  }
  return 0;
}
