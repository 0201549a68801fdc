// Document engine: weak stand-ins for the word matching, the title-list
// texts and openers and the centre lists; see xl_search_standins3.h. Relies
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

XL_WEAK char* xl_cimmut_str(int list, long line) {
  if (!line_puff) return const_cast<char*>("");
  line_puff[0] = 0;
  liststru* l = xl_list_rec(list);
  if (!l || l->kind != XL_LIST_CIMMUT) return line_puff;
  const char* t = xl_cimmut_para(list, line);
  if (!t) return line_puff;
  if (sscanf(t, "%*[^#] # %*s %63990[^\r\n]", line_puff) != 1) line_puff[0] = 0;
  if (xl_dbase_type(l->dbase) < 10) strcat(line_puff, " ");
  if (char* bar = strstr(line_puff, "| ")) {
    bar[0] = '\r';
    bar[1] = '\n';
  }
  return line_puff;
}

XL_WEAK int xl_text_opencimmut(int list, long line, unsigned from, unsigned to) {
  liststru* l = xl_list_rec(list);
  if (!l || l->kind != XL_LIST_CIMMUT) return -1;
  const char* t = xl_cimmut_para(list, line);
  if (!t) return -1;
  static char copy[XL_CIMLINEMAX + 1];
  hl_strncpy(copy, t, XL_CIMLINEMAX);
  // The record of the line's title says which title file holds it.
  long title = xl_bit_getnum(line);
  xlststru r;
  int fileno = 1;
  if (title >= 0 && xl_cimmut_data(list, xl_f_xlst, title, l->dbase, &r) == 0) fileno = r.fileno;
  int slot = xl_list_freemt();
  if (slot < 0) return -2;
  int rc = xl_list_open(list, slot, XL_OPEN_TEXT, copy, l->dbase, from, to, fileno);
  if (rc < 0) {
    xl_list_close(slot);
    return rc == -5 ? -5 : -1;
  }
  return rc;
}

XL_WEAK int xl_center_type(int, long, int*) { return -1; }
XL_WEAK int xl_center_bontogat(int, long) { return -1; }
XL_WEAK int xl_center_openline(int, long, long* chain) {
  if (chain) *chain = 0;
  return -2;
}
XL_WEAK int xl_center_filename(int, long, int*, char*, int) { return -1; }
XL_WEAK int xl_center_opencenter(int, const char*) { return -1; }
XL_WEAK int xl_center_open(int, int) { return -1; }
