// Document engine: weak stand-ins for the word matching, the selection
// array and index search, and the chaining-number search; see xl_search_standins3.h. Relies
// on the engine state, the catalogue, the openers, the record readers, the
// bit vectors and the platform layer.
#include "engine/xl_search_standins3.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "engine/platform/xl_io.h"
#include "engine/xl_cache.h"
#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "engine/xl_records.h"
#include "engine/xl_state.h"
#include "engine/xl_access.h"
#include "engine/xl_timestate.h"
#include "engine/platform/xl_mem.h"

#define XL_WEAK __attribute__((weak))

XL_WEAK rfindstru kerexpbuf[3];
XL_WEAK int keresszam;
XL_WEAK rfindstru idxexpbuf[6];
XL_WEAK int indexszam;
XL_WEAK char* loc1;
XL_WEAK char* loc2;

XL_WEAK int xl_rfind_compile(const char* words, rfindstru* pat, int level, int mode, int distance,
                             int option) {
  memset(pat, 0, sizeof *pat);
  hl_strncpy(pat->pattern, words ? words : "", 80);
  const char* w = pat->pattern;
  while (*w == ' ' || *w == '*' || *w == '?' || *w == '+') w++;
  size_t n = 0;
  while (w[n] && w[n] != ' ' && w[n] != '*' && w[n] != '?' && w[n] != '+' && n < 80) {
    pat->quick[n] = (char)toupper((unsigned char)w[n]);
    n++;
  }
  if (n == 0 || mode == 4) strcpy(pat->quick, " ");
  pat->level = level;
  pat->mode = (unsigned char)mode;
  pat->distance = (unsigned char)distance;
  pat->option = (unsigned char)option;
  return 0;
}

XL_WEAK int xl_rfind_step(char* text, rfindstru* pat) {
  loc1 = loc2 = nullptr;
  size_t n = strlen(pat->pattern);
  if (!text || n == 0) return 0;
  for (char* p = text; *p; p++) {
    size_t k = 0;
    while (k < n && p[k] && tolower((unsigned char)p[k]) == tolower((unsigned char)pat->pattern[k])) k++;
    if (k == n) {
      loc1 = p;
      loc2 = p + n;
      return 1;
    }
  }
  return 0;
}

XL_WEAK int xl_find_strstr(int, const char* text, rfindstru* pat) {
  size_t n = strlen(pat->quick);
  if (!text || n == 0 || pat->quick[0] == ' ') return 0;
  for (const char* p = text; *p; p++) {
    size_t k = 0;
    while (k < n && p[k] && toupper((unsigned char)p[k]) == (unsigned char)pat->quick[k]) k++;
    if (k == n) return 1;
  }
  return 0;
}

namespace {
unsigned char* g_selearr;
long g_maxselearr;
}  // namespace

XL_WEAK int xl_selearr_open(long size) {
  io_free(g_selearr);
  g_selearr = nullptr;
  g_maxselearr = 0;
  if (size <= 0) return -1;
  g_selearr = (unsigned char*)io_calloc(1, (size_t)size);
  if (!g_selearr) return -1;
  g_maxselearr = size;
  return 0;
}

XL_WEAK int xl_selearr_close() {
  io_free(g_selearr);
  g_selearr = nullptr;
  g_maxselearr = 0;
  return 0;
}

XL_WEAK int xl_selearr_set(long title, int flag) {
  if (!g_selearr || title < 0 || title >= g_maxselearr) return -1;
  g_selearr[title] |= (unsigned char)flag;
  return 0;
}

XL_WEAK int xl_selearr_get(long title) {
  if (!g_selearr) return 255;
  if (title < 0 || title >= g_maxselearr) return 0;
  return g_selearr[title];
}

XL_WEAK int xl_index(int, int, unsigned, unsigned, char*, wchar_t*, int, int, int, int, int, long,
                     long, int, int, TvkProgressControl*) {
  return 0;
}

XL_WEAK long xl_find_lancno(int list, long chain, int, int) {
  long n = xl_text_paracount(list);
  for (long p = 0; p < n; p++) {
    if (xl_text_paraisinclude(list, p)) continue;
    if (xl_text_lancolasiname(list, p) == chain) return p;
  }
  return 0;
}
