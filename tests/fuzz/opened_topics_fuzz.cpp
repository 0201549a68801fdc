// Fuzz target of the saved-topic list: byte 1 cuts the input into the
// system selection list (lines "name@title@date") and a saved selection,
// placed in the title directory and in the write directory; the list of
// kind byte 0 picks is built and read entry by entry as the topic dialog
// does. Texts handed out stay inside the sizes given. Relies on the engine,
// the saved-topic list and the fixture writer, which writes an
// installation of eight laws whose title index is opened once.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "engine/xl_catalog.h"
#include "engine/xl_fnames.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "search/xl_topiclist.h"
#include "tests/support/fuzz_workdir.h"
#include "tests/support/open_env.h"

namespace {

xtopen::Installed* g_in;
int g_list = -1;
std::string g_lst, g_sys, g_user;

bool setup() {
  xtfix::Installation inst;
  inst.databases.push_back(xtopen::laws_db(8));
  g_in = new xtopen::Installed(inst);
  // The installation's directory goes when the fuzzer ends.
  atexit([] { delete g_in; });
  if (!g_in->ok() || g_in->start() != 0) return false;
  int dbase = xl_dbase_no2dt(1);
  g_list = xl_cimmut_open(dbase, 0);
  char name[64], ext[16], zext[16];
  xl_dbase_szklst(dbase, name);
  xl_dbase_szkext(dbase, ext);
  xl_dbase_userszkext(dbase, zext);
  g_lst = g_in->db().dir + name;
  g_sys = g_in->db().dir + "rendszer" + ext;
  g_user = g_in->written().write_dir + "sajat" + ext;
  return g_list >= 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = setup();
  if (!ready || size < 2) return 0;
  int kind = data[0] % 3;
  size_t cut = (size - 2) * data[1] / 256;
  const uint8_t* body = data + 2;
  xttest::put_input(g_lst, body, cut);
  xttest::put_input(g_sys, body + cut, size - 2 - cut);
  xttest::put_input(g_user, body + cut, size - 2 - cut);
  int n = xl_topic_open(g_list, kind);
  char out[300];
  static topicstru rec;
  for (int i = -1; i <= n && i < 40; i++) {
    int room = 1 + (i & 31) * 9;
    memset(out, 'x', sizeof out);
    if (strnlen(xl_topic_str(i, out, room), (size_t)room) >= (size_t)room) abort();
    if (xl_topic_data(i, &rec) == 0 &&
        (strnlen(rec.title, sizeof rec.title) == sizeof rec.title ||
         strnlen(rec.file, sizeof rec.file) == sizeof rec.file))
      abort();
  }
  xl_topic_close();
  return 0;
}
