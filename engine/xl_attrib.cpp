// Document engine: display attributes of title lines, text paragraphs,
// footnotes and centre lines, and the linked-item lists of a paragraph; see
// xl_attrib.h. Relies on the engine state, the catalogue, the markup
// (xl_markup.h), the record readers, the display switches, the document
// accessors (picture paragraphs), the click module (numbers after codes,
// masking, footnote contents, link counters) and the in-text word matching.
#include "engine/xl_attrib.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "engine/platform/xl_io.h"
#include "engine/platform/xl_mem.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_click.h"
#include "engine/xl_markup.h"
#include "engine/xl_records.h"
#include "search/xl_hitmatch.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"

namespace {

enum { kRoom = XL_TEXTBUF + 8 };

// Working copies: the returned text, its masked copy, a footnote's content
// and its masked copy, a link field. The engine is not re-entrant, so one
// set serves every call.
char attr_text[kRoom];
char attr_mask[kRoom];
char attr_lbj[kRoom];
char attr_lbjmask[kRoom];
char attr_field[kRoom];

// Linked-item list: the collected entries and their number.
char* kapocs_buf = nullptr;
int kapocs_n = 0;

char empty_text[1] = {0};

// Text into attr_text (at most XL_TEXTBUF - 1 bytes); its length.
long take_text(const char* t) {
  hl_strncpy(attr_text, t ? t : "", XL_TEXTBUF - 1);
  return (long)strlen(attr_text);
}

// Clears the attributes and the layout record (M defaults to 3).
void clear_out(paraszinstru* sz) {
  if (paraclr) memset(paraclr, 0, (size_t)std::min(paraclr_used, (long)XL_TEXTBUF));
  paraclr_used = 0;
  if (sz) {
    memset(sz, 0, sizeof *sz);
    sz->M = 3;
  }
}

// The attributes about to be set lie below len (every writer here keeps to
// the text's length).
void attrs_upto(long len) {
  if (len > paraclr_used) paraclr_used = len;
}

// Style bits of an "@G" value: texts and centre lines map them differently.
int style_bits(long g, bool centre) {
  int s = 0;
  if (centre) {
    if (g & 0x10) s |= XL_CLR_STYLE8;
    if (g & 8) s |= XL_CLR_STYLE1;
  } else {
    if (g & (8 | 0x80)) s |= XL_CLR_STYLE8;
    if (g & (1 | 0x40)) s |= XL_CLR_STYLE1;
  }
  if (g & 4) s |= XL_CLR_STYLE4;
  if (g & 2) s |= XL_CLR_STYLE2;
  return s;
}

// Content of the field whose code starts at text[at] ("@h..."), with its
// nested fields, up to its matching '~', into out (kRoom bytes).
void field_content(const char* text, long at, char* out) {
  long depth = 0, n = 0;
  for (long i = at; text[i]; i++) {
    if (text[i] == '@') {
      depth++;
      if (i == at) {
        i++;  // the code letter
        if (!text[i]) break;
        continue;
      }
    } else if (text[i] == '~') {
      if (--depth == 0) break;
    }
    if (n < kRoom - 2) out[n++] = text[i];
  }
  out[n] = 0;
}

// Whether the multi-target link opened at text[at] ("@g") has an available
// target: the next "@h" field's list counted by the link counter.
bool link_counts(int list, const char* text, long at) {
  const char* h = strstr(text + at, "@h");
  if (!h) return false;
  field_content(text, (long)(h - text), attr_field);
  int choice = 1;
  return xl_kerhiv_hivszamol(list, attr_field, nullptr, &choice, 'h') > 0;
}

// Walks the markup: style and link bits per byte, layout values.
void walk(int list, const char* text, long len, bool centre, paraszinstru* sz) {
  int style = 0;
  bool inref = false, inlink = false;
  for (long i = 0; i < len; i++) {
    int bits = 0;
    if (text[i] == '@' && text[i + 1]) {
      const char* arg = text + i + 2;
      switch (text[i + 1]) {
        case 'B':
          bits |= XL_CLR_LINK;
          break;
        case 'C':
          inref = true;
          break;
        case 'D':
          inref = false;
          break;
        case 'G':
          style = style_bits(xl_boricount(arg), centre);
          break;
        case 'g':
          inlink = centre || link_counts(list, text, i);
          break;
        case 'h':
          inlink = false;
          break;
        case 'L':
          sz->kind = 1;
          break;
        case 'm':
        case 'v':
          sz->kind = 2;
          break;
        case 'M':
          sz->M = (int)xl_boricount(arg);
          break;
        case 'a':
          sz->a = (int)xl_boricount(arg);
          break;
        case 'b':
          sz->b = (int)xl_boricount(arg);
          break;
        case 'i':
          sz->i = (int)xl_boricount(arg);
          break;
        case 'W':
          sz->i = 36;
          break;
        case 'l':
          sz->l = (int)xl_boricount(arg);
          break;
        case 't':
          sz->t = (int)xl_boricount(arg);
          break;
        default:
          break;
      }
    }
    paraclr[i] = (char)(paraclr[i] | style | bits | (inref || inlink ? XL_CLR_LINK : 0));
  }
}

// Marks every match of pat in masked (from the end of the previous match)
// as a hit, bytes below len only. Whether any was found.
bool mark_all(char* masked, long len, rfindstru* pat) {
  bool any = false;
  char* p = masked;
  char* end = masked + strlen(masked);
  while (p < end && xl_rfind_step(p, pat)) {
    if (!loc1 || !loc2 || loc1 < p || loc2 > end || loc2 < loc1) break;
    for (char* q = loc1; q < loc2 && q - masked < len; q++) paraclr[q - masked] |= XL_CLR_HIT;
    any = true;
    p = loc2 > loc1 ? loc2 : loc1 + 1;
  }
  return any;
}

// Hits of a text (masked copy) and of its footnotes; lbjidx: whether the
// footnote pass uses the index expressions too. Whether any was marked.
bool mark_hits(int list, const char* text, long len, bool lbjidx) {
  bool hit = false;
  xl_boritektakar(text, attr_mask);
  for (int k = 0; k < keresszam && k < 3; k++) hit |= mark_all(attr_mask, len, &kerexpbuf[k]);
  for (int k = 0; k < indexszam && k < 6; k++)
    if (xl_find_strstr(list, text, &idxexpbuf[k])) hit |= mark_all(attr_mask, len, &idxexpbuf[k]);

  long cursor = 0, off;
  while ((off = xl_kivagegypara(text, cursor, attr_lbj)) >= 0) {
    if (off >= len) break;
    long flen = (long)strlen(attr_lbj);
    if (flen > len - off) flen = len - off;
    xl_boritektakar(attr_lbj, attr_lbjmask);
    memset(paraclr + off, 0, (size_t)flen);
    for (int pass = 0; pass < 2; pass++) {
      int count = pass == 0 ? keresszam : (lbjidx ? indexszam : 0);
      rfindstru* pats = pass == 0 ? kerexpbuf : idxexpbuf;
      for (int k = 0; k < count && k < (pass == 0 ? 3 : 6); k++) {
        if (pass == 1 && !xl_find_strstr(list, attr_lbj, &pats[k])) continue;
        if (!xl_rfind_step(attr_lbjmask, &pats[k]) || !loc1 || !loc2 || loc1 < attr_lbjmask)
          continue;
        // The footnote mark shows the hit through the content's first bytes.
        for (long b = off; b < off + 2 && b < len; b++) paraclr[b] = XL_CLR_HIT;
        for (char* q = loc1; q < loc2 && q - attr_lbjmask < flen; q++)
          paraclr[off + (q - attr_lbjmask)] |= XL_CLR_HIT;
        hit = true;
      }
    }
    cursor = off + 1;
  }
  return hit;
}

bool is_text_list(int list) {
  liststru* l = xl_list_rec(list);
  return l && (l->kind == XL_LIST_TEXT || l->kind == XL_LIST_TEXTDEL || l->kind == XL_LIST_FILE);
}

// Heading level of a subtitle paragraph, 0 otherwise.
int heading_level(int list, long para) {
  char rec[XL_PARASIZE];
  if (xl_text_paradata(list, para, rec) != 0) return 0;
  parastru p;
  xl_para_decode(rec, &p);
  if (!(p.flags & 0x4) || p.cimindex == 0xFFFF) return 0;
  long hp;
  int level = 0, shown;
  return xl_text_cimdata(list, (long)p.cimindex, &hp, &level, &shown) == 0 ? level : 0;
}

// Copies the title text of an item (markup removed) into out (room bytes).
void plain_title(const char* in, char* out, size_t room) {
  size_t n = 0;
  int depth = 0;
  for (const char* p = in; *p && n + 1 < room; p++) {
    if (*p == '@' && p[1]) {
      depth++;
      p++;
    } else if (*p == '~' && depth > 0) {
      depth--;
    } else if (depth == 0) {
      out[n++] = *p;
    }
  }
  out[n] = 0;
}

// Entry n of the collected list: after its n-th '#'; null when there is none.
const char* kapocs_entry(int n) {
  if (!kapocs_buf || n < 0 || n >= kapocs_n) return nullptr;
  const char* p = kapocs_buf;
  for (int k = 0; k < n; k++) {
    p = strchr(p, '#');
    if (!p) return nullptr;
    p++;
  }
  return p;
}

// Reads an entry in the long or the short form. Fields read: 4 (long), the
// short form's count, or -1.
int kapocs_parse(const char* e, char* file, unsigned* day, unsigned long* paraid, char* title) {
  title[0] = 0;
  if (sscanf(e, " %510[^,],%x,%*[^,],%*[^,],%*[^,],%*[^,],%*[^,],%lx,%126[^#\r\n]", file, day,
             paraid, title) == 4)
    return 4;
  title[0] = 0;
  int got = sscanf(e, " %510[^,],%x,%lx,%126[^#\r\n]", file, day, paraid, title);
  return got >= 3 ? got : -1;
}

enum Counter { kLinks, kExamples, kDeadlines, kArticles, kForms, kBooklet, kNotepad, kSlides };

int kapocs_open(int list, long para, int n, int* choice, Counter which) {
  int dummy;
  if (!choice) choice = &dummy;
  if (kapocs_buf) {
    kapocs_n = 0;
    return -1;
  }
  int no = xl_dbase_no(list);
  if (no == 16 || no == 18 || no == 39 || no == 45) {
    *choice = 1;
    return 0;
  }
  kapocs_buf = (char*)io_malloc(XL_TEXTBUF + 1);
  if (!kapocs_buf) return -1;
  kapocs_buf[0] = 0;
  kapocs_n = 0;
  const char* f = n >= 0 ? xl_get_bori(list, nullptr, para, n + 1, 'k', 0, 1) : "";
  hl_strncpy(attr_field, f ? f : "", XL_TEXTBUF - 1);
  *choice = 1;
  int count = 0;
  switch (which) {
    case kLinks: count = xl_kerhiv_hivszamol(list, attr_field, kapocs_buf, choice, 'k'); break;
    case kExamples: count = xl_kerhiv_peldaszamol(list, attr_field, kapocs_buf, choice); break;
    case kDeadlines: count = xl_kerhiv_hataridoszamol(list, attr_field, kapocs_buf, choice); break;
    case kArticles: count = xl_kerhiv_cikkszamol(list, attr_field, kapocs_buf, choice); break;
    case kForms: count = xl_kerhiv_nyomtatvanyszamol(list, attr_field, kapocs_buf, choice); break;
    case kBooklet: count = xl_kerhiv_senvikonyvecskeszamol(list, attr_field, kapocs_buf, choice); break;
    case kNotepad: count = xl_kerhiv_senvijegyzettombszamol(list, attr_field, kapocs_buf, choice); break;
    case kSlides: count = xl_kerhiv_powerpointszamol(list, attr_field, kapocs_buf, choice); break;
  }
  if (count < 0) count = 0;
  switch (which) {
    case kLinks:
      *choice = 1;
      break;
    case kForms:
      *choice = count >= 1 ? 1 : 0;
      break;
    case kExamples:
      if (count >= 1) *choice = (count == 1 && no == 34) ? 0 : 1;
      break;
    default:
      if (count >= 2) *choice = 1;
      break;
  }
  kapocs_n = count;
  return count;
}

}  // namespace

char* xl_cimmut_color(int list, long line, char** clr, int* hit) {
  if (clr) *clr = paraclr;
  if (hit) *hit = 0;
  clear_out(nullptr);
  liststru* l = xl_list_rec(list);
  if (!l || l->kind != XL_LIST_CIMMUT || !paraclr) {
    attr_text[0] = 0;
    return attr_text;
  }
  long len = take_text(xl_cimmut_str(list, line));
  attrs_upto(len);
  bool any = false;
  for (int k = 0; k < keresszam && k < 3; k++) any |= mark_all(attr_text, len, &kerexpbuf[k]);
  if (hit) *hit = any ? 1 : 0;
  return attr_text;
}

char* xl_text_color(int list, int lbj, long para, char** clr, paraszinstru* sz) {
  paraszinstru local;
  if (!sz) sz = &local;
  if (clr) *clr = paraclr;
  clear_out(sz);
  attr_text[0] = 0;
  if (!is_text_list(list) || !paraclr || xl_list_select(list) != 0) return attr_text;
  // The picture and heading questions read paragraphs too: ask them first.
  if (!lbj) {
    sz->pict = xl_text_paraisBMP(list, para, nullptr) == 1 ? 1 : 0;
    sz->level = heading_level(list, para);
  }
  const char* t = lbj == 1 ? xl_text_1lbj(list) : xl_text_para(list, para);
  long len = take_text(t);
  attrs_upto(len);
  walk(list, attr_text, len, false, sz);
  if (xl_switch[XL_SW_SEARCH]) sz->hit = mark_hits(list, attr_text, len, true) ? 1 : 0;
  return attr_text;
}

char* xl_center_color(int list, long row, char** clr, paraszinstru* sz) {
  paraszinstru local;
  if (!sz) sz = &local;
  if (clr) *clr = paraclr;
  clear_out(sz);
  attr_text[0] = 0;
  liststru* l = xl_list_rec(list);
  if (!l || l->kind != XL_LIST_CENTER || !paraclr) return attr_text;
  sz->pict = xl_text_paraisBMP(list, row, nullptr) == 1 ? 1 : 0;
  const char* line = xl_center_para(list, row);
  const char* hash = line ? strchr(line, '#') : nullptr;
  const char* t = hash && hash[1] ? hash + 2 : empty_text;
  long len = take_text(t);
  attr_text[strcspn(attr_text, "\r\n")] = 0;
  len = (long)strlen(attr_text);
  attrs_upto(len);
  walk(list, attr_text, len, true, sz);
  if (xl_switch[XL_SW_SEARCH]) sz->hit = mark_hits(list, attr_text, len, false) ? 1 : 0;
  return attr_text;
}

int xl_kapocs_open(int list, long para, int n, int* choice) {
  return kapocs_open(list, para, n, choice, kLinks);
}
int xl_kapocs_pelda_open(int list, long para, int n, int* choice) {
  return kapocs_open(list, para, n, choice, kExamples);
}
int xl_kapocs_hatarido_open(int list, long para, int n, int* choice) {
  return kapocs_open(list, para, n, choice, kDeadlines);
}
int xl_kapocs_cikk_open(int list, long para, int n, int* choice) {
  return kapocs_open(list, para, n, choice, kArticles);
}
int xl_kapocs_nyomtatvany_open(int list, long para, int n, int* choice) {
  return kapocs_open(list, para, n, choice, kForms);
}
int xl_kapocs_senvikonyvecske_open(int list, long para, int n, int* choice) {
  return kapocs_open(list, para, n, choice, kBooklet);
}
int xl_kapocs_senvijegyzettomb_open(int list, long para, int n, int* choice) {
  return kapocs_open(list, para, n, choice, kNotepad);
}
int xl_kapocs_powerpoint_open(int list, long para, int n, int* choice) {
  return kapocs_open(list, para, n, choice, kSlides);
}

int xl_kapocs_count() { return kapocs_n; }

char* xl_kapocs_str(int n, char* out, int size) {
  if (!out || size <= 0) return out;
  out[0] = 0;
  const char* e = kapocs_entry(n);
  char file[511], title[127], plain[255];
  unsigned day;
  unsigned long paraid;
  if (!e || kapocs_parse(e, file, &day, &paraid, title) < 0 || !title[0]) return out;
  plain_title(title, plain, sizeof plain);
  snprintf(out, (size_t)size, " %s", plain);
  return out;
}

int xl_kapocs_data(int n, kapocsstru* out) {
  const char* e = kapocs_entry(n);
  if (!e || !out) return -1;
  char file[511], title[127];
  unsigned day;
  unsigned long paraid;
  if (kapocs_parse(e, file, &day, &paraid, title) < 0) return -1;
  plain_title(title, out->title, sizeof out->title);
  hl_strncpy(out->file, file, sizeof out->file - 1);
  out->day = day;
  out->paraid = paraid;
  return 0;
}

int xl_kapocs_close() {
  io_free(kapocs_buf);
  kapocs_buf = nullptr;
  kapocs_n = 0;
  return 0;
}
