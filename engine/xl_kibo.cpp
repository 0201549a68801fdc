// Document engine: issuer look-ups in the issuer list (see xl_kibo.h).
#include "engine/xl_kibo.h"

#include <ctype.h>
#include <string.h>

#include "engine/platform/xl_io.h"
#include "engine/platform/xl_string.h"
#include "engine/xl_lookup.h"
#include "engine/xl_state.h"
#include "search/xl_lists.h"

namespace {

int letter(int kind) {
  int k = toupper(kind & 0xFF);
  return k == 0 || k == 'X' ? '0' : k;
}

// Calls match(row, record) for each row of the open issuer list, or of
// dbase's list opened for the scan, until it says yes; that row, or -1.
template <class Match>
int scan(int dbase, Match match) {
  bool opened = false;
  if (!xl_jogter_isopen()) {
    if (xl_jogter_openfgv(dbase) < 0) return -1;
    opened = true;
  }
  int found = -1;
  int n = xl_jogter_count();
  for (int i = 0; i < n && found < 0; i++) {
    jogterstru r;
    if (xl_jogter_data(i, &r) != 0) continue;
    strupr(r.ext);
    if (match(r)) found = i;
  }
  if (opened) xl_jogter_close();
  return found;
}

}  // namespace

int xl_kibo2sorrend_in(int dbase, char* abbr, int kind) {
  if (!abbr) return -1;
  strupr(abbr);
  int k = letter(kind);
  return scan(dbase, [&](const jogterstru& r) {
    return strcmp(r.ext, abbr) == 0 && letter((unsigned char)r.kind) == k;
  });
}

int xl_kibo2sorrend(char* abbr, int kind) { return xl_kibo2sorrend_in(xl_DT, abbr, kind); }

int xl_kibo_keres(const char* ext, int kind, char* name, char* abbr, char* kindletter, int len) {
  if (name) name[0] = 0;
  if (abbr) abbr[0] = 0;
  if (kindletter) *kindletter = 0;
  if (!ext || len < 0) return -1;
  unsigned code = xl_ext2kibo(ext);
  int k = letter(kind);
  jogterstru hit;
  int row = scan(xl_DT, [&](const jogterstru& r) {
    if (xl_ext2kibo(r.ext) != code || letter((unsigned char)r.kind) != k) return false;
    hit = r;
    return true;
  });
  if (row < 0) return -1;
  if (name) hl_strncpy(name, hit.name, (unsigned)len);
  if (abbr) hl_strncpy(abbr, hit.ext, (unsigned)len);
  if (kindletter) *kindletter = hit.kind;
  return row;
}
