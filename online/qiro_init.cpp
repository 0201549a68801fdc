// Online update, automatic-download settings: binding the two stores to
// their files at start and writing them at shut-down. Kept apart from the
// rest so that a test of the start-up order can stand in for these two.
// Relies on the application's directories and the engine's temporary
// directory.
#include <string>

#include "common/appdirs.h"
#include "engine/platform/xl_appservices.h"
#include "online/qiro.h"

int qiro_init() {
  std::string connection = std::string(getprogdir()) + "qiro.inix";
  std::string watch = std::string(gettmpdir()) + "qirowatch.inix";
  return qiro_bind(connection.c_str(), watch.c_str());
}

int qiro_flush() {
  int a = m_TvkAutodlInixConnection.SaveAtEnd();
  int b = m_TvkAutodlInixWatch.SaveAtEnd();
  return a < 0 || b < 0 ? -1 : 0;
}
