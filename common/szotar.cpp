// Common module: the look-up of user texts in the translation table (see
// szotar.h). The table itself is generated from resources/texts/szotar.tsv.
#include "common/szotar.h"

#include <string.h>

// opciorendszer_language is an option: defined with the others from the
// option table (common/options.cpp).

char* szotar_fgv(char* text) {
  if (!text || opciorendszer_language == 0) return text;
  for (int i = 0; i < szotar_count; i++) {
    const tag_SzotarRow& row = szotar_arr[i];
    if (!row.hu || strcmp(row.hu, text) != 0) continue;
    const char* t = opciorendszer_language == 1 ? row.en : row.de;
    return t ? const_cast<char*>(t) : text;
  }
  return text;
}
