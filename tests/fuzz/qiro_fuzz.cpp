// Fuzz target of the automatic-download settings: any bytes as both
// settings files ("qiro.inix" and "qirowatch.inix"), bound as the program
// binds them at start, then every reader run over them (connection values,
// online load state, the walks of the three watch sections), a save by
// the user and the shut-down flush. The store is compiled in (library
// xtonline would bring the application core and Motif along).
#include <stddef.h>
#include <stdint.h>

#include <cstring>
#include <string>

#include "online/qiro.h"
#include "online/qiro_store.cpp"
#include "tests/support/fuzz_workdir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = xttest::fuzz_workdir("qiro_fuzz_");
  if (dir.empty()) return 0;
  std::string conn = dir + "qiro.inix", watch = dir + "qirowatch.inix";
  if (!xttest::put_input(conn, data, size) || !xttest::put_input(watch, data, size)) return 0;
  qiro_bind(conn.c_str(), watch.c_str());

  tag_retstru_dlg_qiro_settings r;
  qiro_get_connection_values(&r);
  // Every text of the record must be terminated inside its field.
  for (const char* t : {r.hour, r.minute, r.user, r.password, r.proxy, r.proxyuser, r.proxypassword,
                        r.host, r.port})
    (void)strlen(t);
  int f, i;
  for (int dno : {3, 16, 18}) qiro_get_onlinewatchstate(dno, &f, &i);

  TvkAutodlInix& w = m_TvkAutodlInixWatch;
  CStringA name, value, path;
  int dno, dvd;
  for (bool ok = w.GetFirstFile2Watch(name, value, dno); ok; ok = w.GetNextFile2Watch(name, value, dno)) {
  }
  for (bool ok = w.GetFirstTvk2Watch(name, value, dno); ok; ok = w.GetNextTvk2Watch(name, value, dno)) {
  }
  for (bool ok = w.GetFirstDbase2Watch(dno, f, i, dvd, path); ok; ok = w.GetNextDbase2Watch(dno, f, i, dvd, path)) {
  }
  w.DelDbase2Watch(3);
  w.AddDbase2Watch(3, 0, 1, 0, "/x/database.ini");
  w.DelFile2Watch("A10T0001.TV");
  w.AddFile2Watch("A10T0001.TV", "c\xedm <&>", 3);

  qiro_set_connection_values(&r);
  qiro_get_connection_values(&r);
  w.Save();
  m_TvkAutodlInixConnection.SaveAtEnd();
  return 0;
}
