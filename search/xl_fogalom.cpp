// Search side: the targets of a multi-target link as a small list family
// (see xl_fogalom.h). Relies on the engine state and catalogue, the markup
// reader, the day order of the time states, the display switches and the
// markup field removers (engine/dbtext).
#include "search/xl_fogalom.h"

#include <stdio.h>
#include <string.h>

#include <initializer_list>

#include "engine/platform/xl_string.h"
#include "engine/xl_catalog.h"
#include "engine/xl_markup.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"
#include "engine/xl_timestate.h"
#include "engine/xl_workfiles.h"
#include "engine/dbtext/makedbase_markup.h"

namespace {

enum { kMaxTargets = 6000, kTitle = 127 };

// The list's own text: the counted entries, each ended by '#'. A '$' added
// before each entry and a '#' after the last can make it longer than the
// field it came from, by at most half again.
char g_source[XL_FOGALOMBUF];
char g_entries[XL_FOGALOMBUF + XL_FOGALOMBUF / 2 + 2];
int g_offsets[kMaxTargets];
int g_count = 0;
size_t g_used = 0;
bool g_open = false;

bool among(int n, std::initializer_list<int> set) {
  for (int v : set)
    if (v == n) return true;
  return false;
}

bool among(const char* s, std::initializer_list<const char*> set) {
  for (const char* v : set)
    if (s && strcmp(s, v) == 0) return true;
  return false;
}

bool installed(int no) { return xl_dbase_no2dt(no) >= 0; }

// The list's date window reaches the close date of its database.
bool current(int list) {
  liststru* l = xl_list_rec(list);
  if (!l) return false;
  unsigned close = xl_dbase_closedate(list);
  if (close >= 0xFFF0) return true;
  return !(xl_trdl_dayorder(l->today) < xl_trdl_dayorder(close));
}

// Whether a prefixed entry of kind k counts; may change *choice.
bool accept(int list, int k, const char* body, int* choice) {
  liststru* l = xl_list_rec(list);
  auto set = [&](int v) {
    if (choice) *choice = v;
  };
  if (k == 3 && strstr(body, "lda:") &&
      among(xl_text_textname(list), {"A0000100.TV", "A0200043.TV"}) &&
      xl_dbase_type(l->dbase) == 139)
    return false;
  if (k == 1) return true;
  if (k == 2) return installed(30) && current(list);
  if (among(k, {3, 5, 6, 10, 11, 13, 14, 15})) return set(0), true;
  if (k == 12) return set(1), true;
  if (k == 7) return installed(32) && current(list);
  bool ok = false;
  if (k == 8) ok = installed(32);
  else if (among(k, {17, 18, 19})) ok = installed(42);
  else if (among(k, {21, 26})) ok = installed(44);
  else if (k == 24) ok = installed(74);
  else if (k == 29) ok = installed(100);
  else if (k == 30) ok = installed(30);
  else if (among(k, {31, 32})) ok = installed(40);
  else if (k == 80) ok = xl_dbase_issdbase(list) == 2;
  if (ok) set(0);
  return ok;
}

// Appends one counted entry (and '#') to the list; false when it is full.
bool collect(const char* body, size_t len, bool dollar) {
  if (g_count >= kMaxTargets) return false;
  size_t& used = g_used;
  if (used + len + (dollar ? 1 : 0) + 2 > sizeof g_entries) return false;
  g_offsets[g_count++] = (int)used;
  if (dollar) g_entries[used++] = '$';
  memcpy(g_entries + used, body, len);
  used += len;
  g_entries[used++] = '#';
  g_entries[used] = 0;
  return true;
}

// Entry i without its closing '#' into buf (room size).
bool entry(int i, char* buf, size_t size) {
  if (!g_open || i < 0 || i >= g_count) return false;
  const char* p = g_entries + g_offsets[i];
  size_t len = strcspn(p, "#");
  if (len >= size) len = size - 1;
  memcpy(buf, p, len);
  buf[len] = 0;
  return true;
}

struct Parsed {
  char target[511];
  unsigned day;
  unsigned long paraid;
  char title[kTitle];
};

// Reads an entry in the form its first character calls for.
bool parse(const char* e, Parsed* out) {
  out->target[0] = out->title[0] = 0;
  out->day = 0;
  out->paraid = 0;
  const char* longform = nullptr;
  if (e[0] == '$') {
    longform = e + 1;
  } else if (e[0] == '?') {
    const char* comma = strchr(e, ',');
    if (!comma) return false;
    longform = comma + 1;
  }
  if (longform)
    return sscanf(longform, " %510[^,],%x,%*[^,],%*[^,],%*[^,],%*[^,],%*[^,],%lx,%126[^#\r\n]",
                  out->target, &out->day, &out->paraid, out->title) == 4;
  return sscanf(e, " %510[^,],%x,%lx,%126[^#\r\n]", out->target, &out->day, &out->paraid,
                out->title) == 4;
}

}  // namespace

int xl_fogalom_open(int list, long para, int n, int* choice, int* kind) {
  if (choice) *choice = 1;
  if (kind) *kind = 0;
  if (g_open) {
    g_count = 0;
    return -1;
  }
  liststru* l = xl_list_rec(list);
  if (!l || n < 0 ||
      (l->kind != XL_LIST_TEXT && l->kind != XL_LIST_TEXTDEL && l->kind != XL_LIST_FILE))
    return -1;
  g_count = 0;
  g_used = 0;
  g_entries[0] = 0;
  g_open = true;
  if (among(xl_dbase_dt2no(l->dbase), {16, 39, 45})) return 0;
  int type = xl_dbase_type(l->dbase);
  char* field = xl_get_bori(list, nullptr, para, n + 1, 'h', 0, 1);
  snprintf(g_source, sizeof g_source, "%s", field ? field : "");
  xl_makedbase_killbori(g_source, "@#");
  char* p = g_source;
  for (int k = 0; k < 2 && *p == ' '; k++) p++;
  // The blank a field is padded with and a line end are no part of the last entry.
  size_t tl = strlen(p);
  while (tl > 0 && (p[tl - 1] == ' ' || p[tl - 1] == '\r' || p[tl - 1] == '\n')) p[--tl] = 0;
  while (*p) {
    char* e = p;
    size_t len = strcspn(p, "#");
    p += len;
    // "##" counts as one separator, and one blank after it is skipped.
    while (*p == '#') *p++ = 0;
    if (*p == ' ') p++;
    if (!len) continue;
    int k = 0;
    const char* body = e;
    bool prefixed = (e[0] == '?' && sscanf(e, "?%d,", &k) == 1) ||
                    (e[0] == '!' && sscanf(e, "!%d,", &k) == 1);
    if (kind) *kind = prefixed ? k : 0;
    if (prefixed) {
      const char* comma = strchr(e, ',');
      body = comma + 1;
      if (!accept(list, k, body, choice)) continue;
    }
    if (!collect(body, strlen(body), type > 92)) break;
  }
  if (g_count >= 2 && choice) *choice = 1;
  return g_count;
}

int xl_fogalom_count() { return g_count; }

char* xl_fogalom_str(int i, char* out, int size) {
  if (!out || size <= 0) return out;
  out[0] = 0;
  static char e[XL_FOGALOMBUF];
  Parsed f;
  if (!entry(i, e, sizeof e) || !parse(e, &f)) return out;
  snprintf(out, (size_t)size, " %s", f.title);
  return out;
}

int xl_fogalom_data(int i, fogalomstru* rec) {
  if (!rec) return -1;
  memset(rec, 0, sizeof *rec);
  static char e[XL_FOGALOMBUF];
  Parsed f;
  if (!entry(i, e, sizeof e) || !parse(e, &f)) return -1;
  char upper[kTitle];
  snprintf(upper, sizeof upper, "%s", f.title);
  strupr(upper);
  if (strstr(upper, ".WM")) {
    snprintf(rec->target, sizeof rec->target, "%s", upper);
    rec->picture = 1;
    return 0;
  }
  if (strncmp(upper, "ID_", 3) == 0) {
    snprintf(rec->id, sizeof rec->id, "%s", upper);
    rec->isid = 1;
    return 0;
  }
  snprintf(rec->caption, sizeof rec->caption, "%s", f.title);
  xl_makedbase_killboriall(rec->caption);
  snprintf(rec->target, sizeof rec->target, "%s", f.target);
  rec->day = f.day;
  rec->paraid = f.paraid;
  return 0;
}

int xl_fogalom_close() {
  g_open = false;
  g_count = 0;
  return 0;
}
