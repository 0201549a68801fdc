// Fuzz target of the catalogue's readers of a database's own files: the
// title file's header line, the dates file (date text; for an online
// database the online date), the second title file's header, the disc
// version file and the information text. The input is cut into those five
// files (byte 0: flags, bytes 1-4: the first four lengths, the information
// text takes the rest) for two databases of a fixed database.ini, one of
// them online; the catalogue is completed and asked for types, dates and
// the information text. The engine is started once; every input begins
// from emptied records. Relies on the engine state, the catalogue and the
// file names.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "engine/xl_catalog.h"
#include "engine/xl_fnames.h"
#include "engine/xl_state.h"
#include "tests/support/fuzz_workdir.h"

namespace {

std::string g_ini;

bool setup() {
  const std::string& dir = xttest::fuzz_workdir("xt_catfiles_fuzz_");
  if (dir.empty()) return false;
  xl_constructor();
  if (xl_list_init(0) != 0) return false;
  std::string ini;
  for (int n : {1, 2}) {
    ini += "DATABASENO = " + std::to_string(n) + "\r\nDATABASENAME = Adatb\xA0zis\r\n";
    ini += "DATABASESHORTNAME = Adb\r\nCIMDIR = " + dir + "\r\nDATDIR = " + dir + "\r\n";
    ini += "CDROM = NO\r\nSELECT = YES\r\n";
    if (n == 2) ini += "ONLINE = YES\r\n";
  }
  g_ini = dir + "database.ini";
  return xttest::put_input(g_ini, reinterpret_cast<const uint8_t*>(ini.data()), ini.size());
}

void empty_records() {
  for (int i = 0; i < DBASEMAX; i++) {
    xl_dbase_freedirs(i);
    memset(dbaset[i], 0, sizeof *dbaset[i]);
    dbaset[i]->no = -1;
    dbaset[i]->closedat = 0xFFF2;
    dbaset[i]->morvela = -1;
    dbaset[i]->type = -1;
  }
  dbasecount = -1;
  xl_dbase_clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = setup();
  if (!ready || size < 5) return 0;
  const std::string& dir = xttest::fuzz_workdir("xt_catfiles_fuzz_");
  int flags = data[0];
  std::vector<std::string> parts;
  size_t at = 5;
  for (int k = 0; k < 5; k++) {
    size_t n = k < 4 ? data[1 + k] : size - at;
    if (n > size - at) n = size - at;
    parts.emplace_back(reinterpret_cast<const char*>(data) + at, n);
    at += n;
  }
  xl_setlanguage(1 + flags % 3);
  empty_records();
  xl_dbase_scan_ini(&g_ini[0], 0, 0, 0, 1, 0, 0, nullptr);

  // The five files of every database in the catalogue.
  std::vector<std::string> written;
  for (int i = 0; i <= dbasecount; i++) {
    char name[5][64];
    xl_dbase_cimmutfile(i, 1, name[0]);
    xl_dbase_datumname(i, name[1], xl_language);
    xl_dbase_upgcimmutfile(i, name[2]);
    xl_dbase_cdvername(i, name[3]);
    xl_dbase_infoname(xl_dbase_dt2no(i), name[4]);
    for (int k = 0; k < 5; k++) {
      // An empty part leaves its file out, as a database may lack it.
      if (parts[k].empty() && k != 1) continue;
      std::string path = dir + name[k];
      xttest::put_input(path, reinterpret_cast<const uint8_t*>(parts[k].data()), parts[k].size());
      written.push_back(path);
    }
  }
  if (xl_dbase_setname(0, (flags >> 2) & 1, 0) == 0) {
    char buf[300];
    for (int i = 0; i <= dbasecount; i++) {
      xl_dbase_type(i);
      xl_dbase_isupg(i);
      if (strlen(xl_dbase_date(i, buf)) >= 32) abort();
      if (strlen(xl_dbase_cddate(i, buf)) != 4) abort();
      int limit = (flags >> 3) * 9;
      if (strlen(xl_dbase_dbinfo(xl_dbase_dt2no(i), buf, limit)) > (size_t)limit) abort();
    }
  }
  for (const std::string& p : written) remove(p.c_str());
  return 0;
}
