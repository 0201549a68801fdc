// Fuzz target of the small list families the dialogs fill their lists from:
// byte 0 picks the family (areas of law, issuers, tips, abbreviations,
// publications, gazette issues by number, year and one year's issues,
// printers, search-field titles), the rest is its file, read through open,
// count, str and data as the dialogs do. Every text handed out stays
// terminated inside the size given. Relies on the engine state, the
// catalogue, the file names and the list families; the engine is started
// once with one database (type 60) and a title list of it.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "engine/xl_catalog.h"
#include "engine/xl_fnames.h"
#include "engine/xl_state.h"
#include "search/xl_lists.h"
#include "tests/support/fuzz_workdir.h"

namespace {

bool setup() {
  const std::string& dir = xttest::fuzz_workdir("xt_listfam_fuzz_");
  if (dir.empty()) return false;
  xl_constructor();
  if (xl_list_init(0) != 0) return false;
  snprintf(PROGRAMPATH, XL_PATHMAX + 1, "%s", dir.c_str());
  snprintf(WRITEPATH, XL_PATHMAX + 1, "%s", dir.c_str());
  dbasecount = 0;
  dbaset[0]->no = 1;
  dbaset[0]->type = 60;
  for (char** d : {&dbaset[0]->cimdir, &dbaset[0]->datdir, &dbaset[0]->idxdir, &dbaset[0]->dicdir})
    xl_dbase_setdir(d, dir.c_str());
  xl_list[0]->kind = XL_LIST_CIMMUT;
  xl_list[0]->dbase = 0;
  return true;
}

char g_out[700];

void text(char* s, int size) {
  if (strnlen(s, (size_t)size) >= (size_t)size) abort();
}

template <class Str>
void walk(int n, Str str) {
  for (int i = -1; i <= n && i < 60; i++) {
    int size = 1 + (i & 63) * 9;
    memset(g_out, 'x', sizeof g_out);
    text(str(i, g_out, size), size);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = setup();
  if (!ready || size < 1) return 0;
  const std::string& dir = xttest::fuzz_workdir("xt_listfam_fuzz_");
  int family = data[0] % 8;
  const uint8_t* body = data + 1;
  size_t len = size - 1;
  char name[64], ext[32];
  std::string path;
  switch (family) {
    case 0:
      path = dir + xl_dbase_jogtername(0, name) + xl_dbase_jogterext(0, ext);
      break;
    case 1:
      path = dir + xl_dbase_jogterekname(0, name) + xl_dbase_jogterext(0, ext);
      break;
    case 2:
      path = dir + "tippek.dat";
      break;
    case 3:
      path = dir + xl_dbase_rovidname(0, name);
      break;
    case 4:
      path = dir + xl_dbase_kiadvanyname(0, name);
      break;
    case 5:
      path = dir + xl_dbase_kiadvanyszamname(0, 1, name);
      break;
    case 6:
      path = dir + "PRINTER.DAT";
      break;
    default:
      path = dir + xl_dbase_kerestxtname(0, name);
      break;
  }
  if (!xttest::put_input(path, body, len)) return 0;
  static jogterstru jog;
  static rovidstru rov;
  static kiadvanystru kia;
  static kiadvanyszamstru ksz;
  static printerstru prn;
  switch (family) {
    case 0:
    case 1: {
      int n = family == 0 ? xl_jogter_open(0) : xl_jogterek_open(0);
      walk(n, xl_jogter_str);
      for (int i = 0; i < n && i < 60; i++) xl_jogter_data(i, &jog);
      xl_jogter_close();
      break;
    }
    case 2: {
      char stem[] = "tippek";
      int n = xl_tipp_open(0, stem);
      walk(n, xl_tipp_str);
      xl_tipp_close();
      break;
    }
    case 3: {
      int n = xl_rovid_open(0, 0);
      walk(n, xl_rovid_str);
      for (int i = 0; i < n && i < 60; i++) xl_rovid_data(i, &rov);
      xl_rovid_close();
      break;
    }
    case 4: {
      int n = xl_kiadvany_open(0);
      walk(n, xl_kiadvany_str);
      for (int i = 0; i < n && i < 60; i++) xl_kiadvany_data(i, &kia);
      xl_kiadvany_close();
      break;
    }
    case 5: {
      int n = xl_kiadvanyszam_open(0, 0);
      walk(n, xl_kiadvanyszam_str);
      for (int i = 0; i < n && i < 60; i++) xl_kiadvanyszam_data(i, &ksz);
      xl_kiadvanyszam_close();
      n = xl_kiadvanyevszam_open(0, 0);
      walk(n, xl_kiadvanyevszam_str);
      for (int i = 0; i < n && i < 60; i++) xl_kiadvanyevszam_data(i, &ksz);
      xl_kiadvanyevszam_close();
      n = xl_kiadvanysorszam_open(0, 0, 2010);
      walk(n, xl_kiadvanysorszam_str);
      for (int i = 0; i < n && i < 60; i++) xl_kiadvanysorszam_data(i, &ksz);
      xl_kiadvanysorszam_close();
      break;
    }
    case 6: {
      int n = xl_printer_open();
      walk(n, xl_printer_str);
      for (int i = 0; i < n && i < 60; i++) xl_printer_data(i, &prn);
      xl_printer_close();
      break;
    }
    default:
      if (xl_kerestxt_open(0) == 0) {
        for (char* t : {xl_kerestxt_evszamtitle(), xl_kerestxt_kibotitle(), xl_kerestxt_tszotitle(),
                        xl_kerestxt_focimtitle(), xl_kerestxt_alcimtitle(), xl_kerestxt_teljestitle()})
          if (t) text(t, 4096);
      }
      xl_kerestxt_close();
      break;
  }
  remove(path.c_str());
  return 0;
}
