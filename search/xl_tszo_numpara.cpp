// Search side: the value count of a keyword line's named field, in a unit
// of its own so that a program may supply its own answer without taking the
// rest of the keyword reader apart. Relies on search/xl_tszo.h.
#include <string.h>

#include "search/xl_tszo.h"

// A text opens even when its keyword has no field for it, or the database
// carries no keyword list: both count no values. Only a list that is open
// but cannot be read answers -1.
int xl_tszo_numpara(long line, char* name) {
  char value[XL_TSZO_VALUEMAX + 1];
  if (xl_tszo_fieldvalue(line, name, value) != 0) {
    char probe[2];
    if (!xl_tszo_isopen()) return 0;
    return xl_tszo_getglobal(line, probe, sizeof probe) == 0 ? 0 : -1;
  }
  if (strlen(value) < 3) return 0;
  int c = 1;
  for (const char* p = value; *p; p++)
    if (*p == ';') c++;
  return c;
}
