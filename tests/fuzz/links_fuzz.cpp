// Fuzz target: database content read by the click targets, link lists and
// file-name look-ups: link lists through every link counter, footnotes
// through the type-161 rewriting, cross-reference fields, masking, footnote
// contents, file names and link codes, and topic lines through the
// comparators. A list of a type-161 database is set up once in the engine's
// tables; every input must be handled without a crash.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/xl_access.h"
#include "engine/xl_click.h"
#include "engine/xl_lookup.h"
#include "engine/xl_state.h"

namespace {

int setup() {
  xl_constructor();
  if (xl_list_init(0) != 0) return -1;
  dbasecount = 0;
  dbaset[0]->no = 1;
  dbaset[0]->type = 161;
  xl_list[0]->kind = XL_LIST_TEXT;
  xl_list[0]->dbase = 0;
  strcpy(xl_list[0]->textname, "99500117.TV");
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static int ready = setup();
  if (ready != 0 || size > 30000) return 0;
  std::vector<char> text(size + 1);
  std::memcpy(text.data(), data, size);
  text[size] = 0;

  using Counter = int (*)(int, char*, char*, int*);
  const Counter counters[] = {xl_kerhiv_peldaszamol,          xl_kerhiv_hataridoszamol,
                              xl_kerhiv_cikkszamol,           xl_kerhiv_nyomtatvanyszamol,
                              xl_kerhiv_senvikonyvecskeszamol, xl_kerhiv_senvijegyzettombszamol,
                              xl_kerhiv_powerpointszamol};
  std::vector<char> work(size + 1), collected(size + 8);
  int choice = 0;
  for (Counter c : counters) {
    work = text;
    c(0, work.data(), collected.data(), &choice);
  }
  work = text;
  xl_kerhiv_hivszamol(0, work.data(), collected.data(), &choice, 'k');

  xl_text_lbj_pecs161(0, text.data());
  for (int n = 1; n <= 3; n++) xl_kivesz_kerhivpara(text.data(), n);
  std::vector<char> masked(size + 4);
  xl_boritektakar(text.data(), masked.data());
  std::vector<char> lbj(size + 1);
  for (long at = 0; (at = xl_kivagegypara(text.data(), at, lbj.data())) >= 0;) {
  }
  xl_boricount(text.data());

  int year, kind, order;
  long number;
  char ext[XL_EXTLEN];
  xl_fname2nummer(text.data(), &year, &number, ext, &kind, &order);
  xl_ext2kibo(text.data());
  size_t half = size / 2;
  std::vector<char> a(text.begin(), text.begin() + half), b(text.begin() + half, text.end());
  a.push_back(0);
  xl_topic_csinal_usersort(a.data(), b.data());
  xl_topic_csinal_systemsort(a.data(), b.data());
  return 0;
}
