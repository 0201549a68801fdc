// Fuzz target of the readers that work on an opened title index: the topic
// narrowing (year ranges, issuers, words of the main titles, texts and
// areas of law, through the search dispatcher and the database's word
// indexes) and the import of an export file. An installation of eight laws
// with their word indexes is written by the fixture writer and opened once.
// Byte 0 modulo 3 picks: 0, a topic made from the input (bytes 1-4: year
// ranges, issuer kind, exclusion and search modes; then issuer name,
// main-title word, text word and area-of-law word, one a line), narrowed
// and undone; 1, the rest as an export file, imported and closed; 2, the
// rest as the online search's reply (a list of text names) loaded into the
// selection, then cleared. Relies on the engine, the topic module, the
// online loaders and the fixture writer.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "online/loaders.h"
#include "search/xl_topic.h"
#include "search/xl_topicrec.h"
#include "tests/fixture/fixture_sample_index.h"
#include "tests/support/fuzz_workdir.h"
#include "tests/support/open_env.h"

namespace {

xtopen::Installed* g_in;
int g_list = -1;

bool setup() {
  xtfix::Installation inst;
  inst.databases.push_back(xtopen::laws_db(8));
  g_in = new xtopen::Installed(inst);
  // The installation's directory goes when the fuzzer ends.
  atexit([] { delete g_in; });
  std::string err;
  if (!g_in->ok() || !xtfix::write_sample_indexes(g_in->written(), &err) || g_in->start() != 0) return false;
  g_list = xl_cimmut_open(xl_dbase_no2dt(1), 0);
  return g_list >= 0;
}

// The record is packed: its wide texts are filled through a copy.
void wide(void* out, const std::string& s) {
  wchar_t w[XL_TOPIC_WIDE] = {0};
  size_t n = s.size() < XL_TOPIC_WIDE - 1 ? s.size() : XL_TOPIC_WIDE - 1;
  for (size_t i = 0; i < n; i++) w[i] = (unsigned char)s[i];
  memcpy(out, w, sizeof w);
}

void narrow(const uint8_t* data, size_t size) {
  static beallitstru t;
  xl_topic_torol(&t);
  uint8_t b[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < 4 && i < size; i++) b[i] = data[i];
  std::string rest = size > 4 ? std::string((const char*)data + 4, size - 4) : std::string();
  std::vector<std::string> lines;
  for (size_t at = 0; lines.size() < 4;) {
    size_t nl = rest.find('\n', at);
    lines.push_back(rest.substr(at, nl == std::string::npos ? std::string::npos : nl - at));
    if (nl == std::string::npos) break;
    at = nl + 1;
  }
  lines.resize(4);
  t.evszam = b[0] % 4;
  for (int k = 0; k < t.evszam; k++) {
    t.evtol[k] = 1990 + (b[1] >> (2 * k)) % 16 * 2;
    t.evig[k] = t.evtol[k] + (b[0] >> 2) % 12;
  }
  if (!lines[0].empty()) {
    t.kibszam = 1;
    snprintf(t.kibnev[0][0], XL_TOPIC_ISSUERNAME, "%s", lines[0].c_str());
    t.kibtipus[0][0] = (char)(b[2] & 0x7F);
  }
  int mode = 1 + b[3] % 5, dist = (b[3] >> 3) % 4;
  if (!lines[1].empty()) {
    t.focimszam = 1;
    wide(t.focim[0], lines[1]);
    t.focimmode[0] = mode;
    t.focimdist[0] = dist;
  }
  if (!lines[2].empty()) {
    t.teljesszam = 1;
    wide(t.teljes[0], lines[2]);
    t.teljesmode[0] = mode;
    t.teljesdist[0] = dist;
  }
  if (!lines[3].empty()) {
    t.tszoszam = 1;
    wide(t.tszo[0], lines[3]);
  }
  int r = xl_cimmut_topic(g_list, &t, -1, b[2] >> 7, 0, 0, nullptr);
  if (r >= 0 && xl_cimmut_paracount(g_list) > 8) abort();
  xl_cimmut_oldnotopic(g_list);
}

void import(const uint8_t* data, size_t size, int mode) {
  const std::string& dir = xttest::fuzz_workdir("xt_opened_fuzz_");
  std::string path = dir + "import.txt";
  if (!xttest::put_input(path, data, size)) return;
  int slot = xl_cimmut_import(&path[0], mode);
  if (slot >= 0) {
    if (slot == g_list) abort();
    xl_list_close(slot);
  }
}

void online_selection(const uint8_t* data, size_t size, int mode) {
  const std::string& dir = xttest::fuzz_workdir("xt_opened_fuzz_");
  std::string path = dir + "reply.$$$";
  if (!xttest::put_input(path, data, size)) return;
  char msg[64];
  xl_kodrixonline_addcimmuttopic(g_list, path.c_str(), mode, msg, sizeof msg);
  if (strnlen(msg, sizeof msg) == sizeof msg) abort();
  remove(path.c_str());
  xl_cimmut_oldnotopic(g_list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = setup();
  if (!ready || size < 1 || size > 20000) return 0;
  int mode = 1 + (data[0] / 3) % 5;
  if (data[0] % 3 == 1)
    import(data + 1, size - 1, mode);
  else if (data[0] % 3 == 2)
    online_selection(data + 1, size - 1, mode);
  else
    narrow(data + 1, size - 1);
  return 0;
}
