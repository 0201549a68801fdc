// Search and topics: the search dispatcher (see xl_index.h). Relies on the
// engine state, catalogue, file names, code pages, dates, title
// accessors, the platform layer, the older word-index engines and the class
// library's code pages.
#include "search/xl_index.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "TavorinClassLib/CommonFiles/CodePage.h"
#include "TavorinClassLib/CommonFiles/Latin2Table.h"
#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_bytes.h"
#include "engine/platform/xl_io.h"
#include "engine/platform/xl_mem.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_codepage.h"
#include "engine/dbtext/xl_dates.h"
#include "engine/xl_fnames.h"
#include "engine/xl_lookup.h"
#include "search/xl_hitmatch.h"
#include "search/xl_phrase.h"
#include "search/xl_words1.h"
#include "search/xl_words2.h"
#include "engine/xl_select.h"
#include "engine/xl_records.h"
#include "engine/xl_state.h"
#include "search/xl_words34.h"

namespace {

// Day values outside the calendar. xl_index_condition turns a from of kDayNone into 0, while a to
// of 0, kDayNoEnd or kDayOpen leaves the end date at its preset 9999-12-31. The third and later
// word-index generations always get kDayOpen from here, so from and to have no effect on them.
const unsigned kDayNone = 0xFFF0;
const unsigned kDayNoEnd = 0xFFF1;
const unsigned kDayOpen = 0xFFF2;

// One flag byte per title, shared by the whole process, so a search adds its criterion bit to
// those left by earlier searches. maxselearr is 0 whenever the array is null.
unsigned char* selearr = nullptr;
long maxselearr = 0;

// Renumbering table: 16-bit entries (types up to 125) or 32-bit ones.
uint16_t* csereu = nullptr;
// At most one of csereu and cserel is set at a time; with both null, document numbers pass through
// unchanged. The table belongs to the process, not to a list, so it has to be closed before
// another part's table can be loaded.
int32_t* cserel = nullptr;
long csere_len = 0;
IO_FILE* cserefp = nullptr;

bool contains(const char* s, const char* part) { return s && strstr(s, part) != nullptr; }

// dir + name + ext into out (IO_NAMELEN bytes); false when it does not fit.
bool join(char* out, const char* dir, const char* name, const char* ext) {
  // snprintf returns the length it wanted to write, so a path that was cut short is reported as
  // false instead of being used.
  int n = snprintf(out, IO_NAMELEN, "%s%s%s", dir ? dir : "", name ? name : "", ext ? ext : "");
  return n >= 0 && n < IO_NAMELEN;
}

// Whether part `which` of catalogue index i has a full-text index file with
// extension ext.
bool index_exists(int i, int which, const char* ext) {
  char path[XL_PATHMAX + 1];
  return xl_dbase_teljespath(i, which, ext, path) && io_stat(path) == 0;
}

// The query as CWI-2 text of at most 255 bytes.
void query_to_cwi(const wchar_t* query, char* out /* 256 bytes */) {
  // One slot is kept for the terminator, so a longer query is cut after 255 characters. The text
  // goes through the ANSI code page because the conversion to CWI-2 starts from there.
  int wide[256];
  int n = 0;
  for (; query && query[n] && n < 255; n++) wide[n] = (int)query[n];
  wide[n] = 0;
  xl_convert_unicode2ansi(wide, out, 0);
  out[255] = 0;
  xl_convert_ansi2cwi(out);
}

// Marks the titles of the documents with a non-zero byte; renumbered maps
// them through the table (-1 skips). The count, or -22.
int mark_hits(int list, const unsigned char* hits, long docs, int flag, bool renumbered) {
  // Documents are counted, not distinct titles: two hit documents that map to the same title add
  // 2. On -22 the flags already set stay in the selection array.
  int count = 0;
  for (long k = 0; k < docs; k++) {
    if (!hits[k]) continue;
    long title = renumbered ? xl_index_cserebere(list, k) : k;
    if (title == -1) continue;
    if (xl_selearr_set(title, flag) != 0) return -22;
    count++;
  }
  return count;
}

int search_phrase(int dbase, const char* name, const wchar_t* query, int mode, int distance,
                  int flag) {
  // strtok cuts this buffer in place and words points into it, so it must live until the search
  // has ended.
  char text[256];
  query_to_cwi(query, text);
  char* words[8];
  int n = 0;
  for (char* p = strtok(text, " "); p; p = strtok(nullptr, " ")) {
    // Six words are accepted and the seventh gives -77. The index n therefore stops at 6, which
    // leaves room in words for the closing null.
    if (n == 6) return -77;
    words[n++] = p;
  }
  // A blank query ends here with no hits, before any index is opened.
  if (n == 0) return 0;
  // The engine takes the first word by itself and the rest as a null-terminated list: "a b c"
  // gives words[0] = "a" and the list "b", "c", null.
  words[n] = nullptr;
  unsigned long core = io_coreleft();
  // The buffer shrinks with the free memory: 100000 bytes free gives 16000, and less than 16000
  // free gives 0, which ends the search with -2.
  int bufsize = core >= 128000 ? 32000 : core >= 64000 ? 16000 : core >= 16000 ? 4000 : 0;
  if (!bufsize) return -2;
  if (pindex1_init_search(xl_dbase_idxdir(dbase), xl_dbase_dicdir(dbase), WRITEPATH, name, bufsize) != 0)
    return -1;
  int r = pindex1_begin_search(words[0], n > 1 ? (const char* const*)&words[1] : nullptr, distance,
                               mode, WRITEPATH);
  // The result stays the engine's own match count. A title that cannot be set changes it to -22,
  // but the loop reads on and still marks the matches that follow.
  if (r > 0) {
    for (const pindex1_match* m = pindex1_next_match(); m; m = pindex1_next_match()) {
      long title = pindex1_decode_fileno(m->doc);
      if (xl_selearr_set(title, flag) != 0) r = -22;
    }
  }
  pindex1_end_search();
  return r;
}

// The older word indexes; engine is XL_IX_GEN1 .. XL_IX_RENUMBERED.
int search_words(int list, int dbase, int part, int engine, const char* name, const wchar_t* query,
                 int mode, int distance, int option, int flag, int keyword, long docs) {
  // These tests lean on the order of the XL_IX_ values: everything from XL_IX_GEN3 up to
  // XL_IX_RENUMBERED shares one engine. Inserting a new value between them changes which branch it
  // takes.
  bool gen34 = engine >= XL_IX_GEN3;
  bool renumbered = engine == XL_IX_RENUMBERED;
  // With little memory the list buffers are given up before the hit array is allocated. Every path
  // after this has to reach the matching xl_list_allocbuffers at the end, so failures set result
  // instead of returning.
  if (lowmemo && gen34) xl_list_freebuffers();
  int result = 0;
  // At least one byte is requested, so that a null pointer means lack of memory and not a database
  // without documents.
  unsigned char* hits = (unsigned char*)io_calloc(1, (size_t)(docs > 0 ? docs : 1));
  if (!hits) {
    result = -1;
  } else {
    char text[256];
    query_to_cwi(query, text);
    // xl_index_area may overwrite the name, so it works on a copy and the caller's name stays as
    // it was.
    char adjusted[64];
    snprintf(adjusted, sizeof adjusted, "%s", name);
    int area = engine >= XL_IX_GEN34AREA ? xl_index_area(dbase, part, adjusted) : 0;
    int r;
    if (engine == XL_IX_GEN1) {
      r = xl_old_search(xl_dbase_dicdir(dbase), xl_dbase_idxdir(dbase), WRITEPATH, adjusted, text, mode,
                        distance, option, keyword, docs, hits);
    } else if (engine == XL_IX_GEN2) {
      r = xl_new_search(xl_dbase_dicdir(dbase), xl_dbase_idxdir(dbase), WRITEPATH, adjusted, text, mode,
                        distance, option, keyword, docs, hits, nullptr);
    } else {
      // Only the renumbered engine looks for a part other than 1 in the title directory; all other
      // cases use the index directory.
      const char* dir = renumbered && part != 1 ? xl_dbase_cimdir(dbase) : xl_dbase_idxdir(dbase);
      // The table must be loaded before mark_hits maps documents to titles. When the database is
      // not of this kind no table is loaded here, and xl_index_cserebere hands the document number
      // back as the title.
      if (renumbered && xl_dbase_isupg(dbase)) xl_index_csereinit(list, part, xl_list_rec(list)->cimmutcount);
      r = lumindex3_Best_Search(dir, adjusted, area, text, mode, distance, option, keyword, kDayOpen, hits,
                                docs, nullptr, WRITEPATH, 0);
    }
    result = r == 0 ? mark_hits(list, hits, docs, flag, renumbered) : r;
    if (renumbered) xl_index_csereclose();
    io_free(hits);
  }
  // Losing the engine buffers outranks the search result: -88 is returned even when hits were
  // found and marked.
  if (lowmemo && gen34 && xl_list_allocbuffers() != 0) return -88;
  return result;
}

}  // namespace

// ---- Selection array ----

int xl_selearr_open(long size) {
  // The old array goes first, so a bad size or a failed allocation leaves no array at all rather
  // than the previous one.
  io_free(selearr);
  selearr = nullptr;
  maxselearr = 0;
  if (size <= 0) return -1;
  selearr = (unsigned char*)io_calloc(1, (size_t)size);
  if (!selearr) return -1;
  maxselearr = size;
  return 0;
}

int xl_selearr_close() {
  io_free(selearr);
  selearr = nullptr;
  maxselearr = 0;
  return 0;
}

int xl_selearr_set(long title, int flag) {
  if (!selearr || title < 0 || title >= maxselearr) return -1;
  // Flags accumulate: a title hit under flag 1 and then under flag 4 holds 5. Only the low eight
  // bits of flag are kept.
  selearr[title] |= (unsigned char)flag;
  return 0;
}

int xl_selearr_get(long title) {
  // Without an array all bits read as set, so a test for any criterion flag succeeds. With an
  // array, a title outside it reads as 0, no flag.
  if (!selearr) return 255;
  if (title < 0 || title >= maxselearr) return 0;
  return selearr[title];
}

// ---- Engine choice and the index tests ----

int xl_index_engine(int type, int online, int seindex) {
  // An existing newer index wins over the database type. The -1 of a bad catalogue index does not
  // equal 1 and falls through to the choice by type.
  if (seindex == 1) return XL_IX_RATED;
  // An online database skips the older engines whatever its type: type 30 gives XL_IX_GEN2 offline
  // but XL_IX_RENUMBERED online.
  if (type <= 108 && !online) {
    if (type <= 11) return XL_IX_PHRASE;
    if (type <= 25) return XL_IX_GEN1;
    if (type <= 40) return XL_IX_GEN2;
    if (type <= 73) return XL_IX_GEN3;
    return XL_IX_GEN34AREA;
  }
  return XL_IX_RENUMBERED;
}

int xl_index_area(int dbase, int part, char* name) {
  // Subtitle and main-title searches have no index name of their own here: the name is swapped for
  // the part's full-text name, and the returned area tells the engine which lines to look in. Any
  // other name is left alone with area 0.
  int area = contains(name, "alcim") ? 1 : contains(name, "focim") ? 2 : 0;
  if (area) {
    char full[64];
    xl_dbase_teljesname(dbase, part, full);
    full[31] = 0;  // names are a few characters; the caller's room is 32
    memcpy(name, full, strlen(full) + 1);
  }
  return area;
}

int xl_dbase_isindex(int list) {
  liststru* l = xl_list_rec(list);
  if (!l || xl_dbase_checkdbasecount(l->dbase) != 0) return -1;
  // Only part 1 is looked at, and the older .idx is reported first when both files exist.
  if (index_exists(l->dbase, 1, ".idx")) return 1;
  if (index_exists(l->dbase, 1, ".xidx")) return 2;
  return 0;
}

int xl_dbase_isSEindex(int dbase, int part) {
  if (xl_dbase_checkdbasecount(dbase) != 0) return -1;
  return index_exists(dbase, part, ".xidx") ? 1 : 0;
}

// ---- Condition of the newer indexes ----

int xl_index_condition(wchar_t* query, const char* name, int mode, int distance, int area,
                       unsigned from, unsigned to, int type, int dbnumber, wchar_t* out,
                       int outlen) {
  if (!query || !out || outlen < 1) return -1;
  if (from == kDayNone) from = 0;
  // For these two database numbers the caller's dates are dropped. The end then stays at
  // 9999-12-31, since kDayNoEnd is not converted.
  if (type > 150 && (dbnumber == 3 || dbnumber == 58)) {
    from = kDayNone;
    to = kDayNoEnd;
  }
  int y1 = 0, m1 = 0, d1 = 0, y2 = 9999, m2 = 12, d2 = 31;
  xl_WordToDate(from, &y1, &m1, &d1);
  if (to != 0 && to != kDayNoEnd && to != kDayOpen) xl_WordToDate(to, &y2, &m2, &d2);
  char timer[40];
  snprintf(timer, sizeof timer, "%.4d%.2d%.2d-%.4d%.2d%.2d", y1, m1, d1, y2, m2, d2);

  char dist[32] = "";
  // Mode 1 asks for adjacent words in the given order, and only mode 2 uses the caller's distance.
  // Any other mode outside 1 to 4 adds no distance option.
  if (mode == 1) snprintf(dist, sizeof dist, ",dist:1,keeporder");
  else if (mode == 2) snprintf(dist, sizeof dist, ",dist:%d", distance);
  else if (mode == 3) snprintf(dist, sizeof dist, ",dist:-10");
  else if (mode == 4) snprintf(dist, sizeof dist, ",dist:-1");
  const char* areaopt = area == 1 ? ",area:X001,area:X002" : area == 2 ? ",area:X001" : "";

  TvkStringLowerW(query);
  bool tszo = contains(name, "tszo");
  // The listed signs become blanks and so separate words: "a-b" turns into "a b". Names holding
  // "kerhiv" or "tszo" keep their signs, and "tszo" queries are also put in quotes.
  if (!contains(name, "kerhiv") && !tszo) {
    static const wchar_t signs[] = L"!#%&()-.:;@[]\x00a7";
    for (wchar_t* p = query; *p; p++)
      if (wcschr(signs, *p)) *p = L' ';
  }
  // The query is wide (%ls) and the other pieces are narrow (%s). For query "alma", mode 2,
  // distance 5, area 1 and an open end, the result is alma|text,dist:5,area:X001,area:X002|
  // followed by the start date and -99991231.
  const wchar_t* tmpl = tszo ? L"'%ls'|%s%s%s|%s" : L"%ls|%s%s%s|%s";
  int n = TvkPrintFormattedStringW(out, outlen, tmpl, query, "text", dist, areaopt, timer);
  return n < 0 ? -1 : 0;
}

// ---- Index search ----

int xl_index(int list, int part, unsigned from, unsigned to, char* name, wchar_t* query, int mode,
             int distance, int option, int flag, int keyword, long lines, long docs, int wait,
             int brk, TvkProgressControl* progress) {
  // These two globals carry the waiting and break settings to the polling hook of the older
  // engines, so they are set before any engine starts.
  indexwaitfv = wait;
  indexbreakfv = brk;
  liststru* l = xl_list_rec(list);
  if (!l || !name || !query || xl_dbase_checkdbasecount(l->dbase) != 0) return -1;
  int dbase = l->dbase;
  int engine = xl_index_engine(xl_dbase_type(dbase), xl_dbase_isonline(list) == 1,
                               xl_dbase_isSEindex(dbase, part));
  switch (engine) {
    case XL_IX_RATED:
      return xl_index_rated(list, part, from, to, name, query, mode, distance, flag, lines, docs,
                            progress);
    case XL_IX_PHRASE:
      return search_phrase(dbase, name, query, mode, distance, flag);
    default:
      return search_words(list, dbase, part, engine, name, query, mode, distance, option, flag,
                          keyword, docs);
  }
}

// ---- Renumbering table ----

int xl_index_csereinit(int list, int part, long lines) {
  // A table still held is kept and the call fails with -1; xl_index_csereclose has to come first.
  // A leftover open file is closed here.
  if (csereu || cserel || cserefp) {
    if (cserefp) io_fclose(cserefp);
    cserefp = nullptr;
    return -1;
  }
  liststru* l = xl_list_rec(list);
  if (!l || xl_dbase_checkdbasecount(l->dbase) != 0) return -1;
  char name[64], path[IO_NAMELEN];
  xl_dbase_cserename(l->dbase, part, name);
  // A missing file is a success with no table, which makes document numbers count as title
  // numbers.
  if (!join(path, xl_dbase_cimdir(l->dbase), name, "") || io_stat(path) != 0) return 0;
  bool wide = xl_dbase_type(l->dbase) >= 126;
  long n = lines > 0 ? lines : 0;
  void* table = io_malloc((size_t)(n > 0 ? n : 1) * (wide ? 4 : 2));
  if (!table) return -1;
  // Entries the file does not give are "no title line".
  memset(table, 0xFF, (size_t)(n > 0 ? n : 1) * (wide ? 4 : 2));
  cserefp = io_fopen(path, "rb", 0);
  if (cserefp) {
    // The smaller of file and table decides. With 5 lines and a 6-byte file of 16-bit entries,
    // entries 0 to 2 are read and entries 3 and 4 keep the 0xFF fill, which xl_index_cserebere
    // reports as -1.
    long have = io_filelen(cserefp) / (wide ? 4 : 2);
    if (have > n) have = n;
    unsigned char buf[4096];
    for (long k = 0; k < have;) {
      long chunk = have - k;
      if (chunk > (long)(sizeof buf / (wide ? 4 : 2))) chunk = (long)(sizeof buf / (wide ? 4 : 2));
      // A short read stops the loading without an error; the entries not reached keep their fill.
      if (io_fread(buf, wide ? 4 : 2, (unsigned)chunk, cserefp) != (unsigned)chunk) break;
      for (long i = 0; i < chunk; i++, k++) {
        const unsigned char* p = buf + i * (wide ? 4 : 2);
        if (wide)
          ((int32_t*)table)[k] = xl_les32(p);
        else
          ((uint16_t*)table)[k] = xl_le16(p);
      }
    }
    io_fclose(cserefp);
    cserefp = nullptr;
  }
  if (wide) cserel = (int32_t*)table;
  else csereu = (uint16_t*)table;
  csere_len = n;
  return 0;
}

long xl_index_cserebere(int, long doc) {
  // No table means no renumbering, so the range test below must not come first: csere_len is 0
  // then and every document would be refused.
  if (!csereu && !cserel) return doc;
  if (doc < 0 || doc >= csere_len) return -1;
  if (cserel) return cserel[doc] < 0 ? -1 : (long)cserel[doc];
  return csereu[doc] == 0xFFFF ? -1 : (long)csereu[doc];
}

int xl_index_csereclose() {
  if (cserefp) io_fclose(cserefp);
  cserefp = nullptr;
  io_free(csereu);
  io_free(cserel);
  csereu = nullptr;
  cserel = nullptr;
  csere_len = 0;
  return 0;
}

// ---- Subject-keyword narrowing ----

int xl_tszo_index(int list, wchar_t* query, unsigned char* bytes, long len, int kind) {
  liststru* l = xl_list_rec(list);
  if (!l || !query || !bytes || xl_dbase_checkdbasecount(l->dbase) != 0) return -1;
  // Types up to 40 are not narrowed: bytes stays unchanged and 0 reports success.
  if (xl_dbase_type(l->dbase) <= 40) return 0;
  // Only the low 16 bits of len count, so 65535 is the largest usable length; 70000 would narrow
  // just the first 4464 entries.
  long n = (long)(unsigned short)len;
  if (lowmemo) xl_list_freebuffers();
  int r = -1;
  unsigned char* hits = (unsigned char*)io_calloc(1, (size_t)(n > 0 ? n : 1));
  if (hits) {
    char text[256], name[64];
    query_to_cwi(query, text);
    xl_dbase_mutatoname(l->dbase, name);
    r = lumindex3_Best_Search(xl_dbase_idxdir(l->dbase), name, 0, text, kind == 1 ? 11 : 3, 0, 1, 0,
                              kDayOpen, hits, n, nullptr, WRITEPATH, 0);
    // The AND is bitwise and happens only after a successful search, so a failing engine leaves
    // the caller's bytes as they were.
    if (r == 0)
      for (long i = 0; i < n; i++) bytes[i] &= hits[i];
    io_free(hits);
  }
  if (lowmemo && xl_list_allocbuffers() != 0) return -88;
  return r;
}

// ---- Older dictionaries' record size ----

int xl_lumi_names(const char* dir, const char* name, int* recsize) {
  static const char logo[8] = {'T', 'a', 'v', 'o', 'R', 'I', 'N', 0};
  int size = 40;
  char path[IO_NAMELEN];
  if (join(path, dir, name, ".idx") && io_stat(path) == 0) {
    IO_FILE* f = io_fopen(path, "rb", 0);
    unsigned char head[16];
    // The record size is the byte right after the eight-byte mark, whose closing zero is compared
    // too. A missing file, a file under 16 bytes or a different mark keeps 40.
    if (f && io_fread(head, 1, 16, f) == 16 && memcmp(head, logo, 8) == 0) size = head[8];
    if (f) io_fclose(f);
  }
  pindexrecord = size;
  if (recsize) *recsize = size;
  return 0;
}

// ---- Weighted hit page ----

int compare_rateitem(const void* a, const void* b) {
  const xl_rateitem* x = (const xl_rateitem*)a;
  const xl_rateitem* y = (const xl_rateitem*)b;
  // Titles on the page are distinct, so this never gives 0 for two different items there and the
  // order is fixed although qsort is not stable.
  if (x->score != y->score) return x->score > y->score ? -1 : 1;
  return x->title < y->title ? -1 : x->title > y->title ? 1 : 0;
}

namespace {
// The ISO-8859-2 byte of a code point, '?' when it has none; the C1
// controls, which the page cannot show, count as none.
unsigned char latin2_of(int cp) {
  if (cp < 0 || (cp >= 0x80 && cp < 0xA0)) return '?';
  int b = TvkUnicodeToLatin2((unsigned)cp);
  // A 0 from the table means that the character has no Latin-2 byte, except for code point 0,
  // which really is 0.
  return b || cp == 0 ? (unsigned char)b : '?';
}

// CWI-2 to the display code page (ISO-8859-2) into out of outlen bytes, by
// the engine's one road: CWI-2 to ANSI to Unicode, then the display byte.
void to_display(const char* s, char* out, size_t outlen) {
  // The length is taken before the conversions, which are expected to keep one byte per character.
  // Text too long for out is cut, and outlen must be at least 1.
  size_t n = s ? strlen(s) : 0;
  if (n + 1 > outlen) n = outlen - 1;
  memcpy(out, s ? s : "", n);
  out[n] = 0;
  xl_convert_cwi2ansi(out);
  for (size_t k = 0; k < n; k++) {
    char one[2] = {out[k], 0};
    int cp[2];
    xl_convert_ansi2unicode(one, cp, 1);
    out[k] = (char)latin2_of(cp[0]);
  }
}
}  // namespace

int xl_generate_ratedlist_page(const unsigned char* scores, int list, long lines, char* path) {
  liststru* l = xl_list_rec(list);
  if (!scores || !l || lines <= 0) return -1;
  // The first pass counts so that the array can be allocated to size; the second uses the same
  // test and fills exactly count items. With no score there is no page and the result is -1.
  long count = 0;
  for (long t = 0; t < lines; t++)
    if (scores[t]) count++;
  if (!count) return -1;
  xl_rateitem* items = (xl_rateitem*)io_malloc((size_t)count * sizeof(xl_rateitem));
  if (!items) return -1;
  long n = 0;
  for (long t = 0; t < lines; t++)
    if (scores[t]) items[n++] = {scores[t], (int32_t)t};
  qsort(items, (size_t)n, sizeof(xl_rateitem), compare_rateitem);

  char uname[IO_NAMELEN], full[IO_NAMELEN];
  IO_FILE* f = nullptr;
  if (io_uniquenam(WRITEPATH, uname, "html") == 0 && join(full, WRITEPATH, uname, ""))
    f = io_fopen(full, "wb", 0);
  if (!f) {
    io_free(items);
    return -1;
  }
  // The accented letters are written as Latin-2 bytes, the code page to_display produces for the
  // rows.
  bool ok = io_fputs("<html><head></head><body><TABLE><TR><TH>S\xfaly</TH><TH>Sz\xe1m</TH>"
                     "<TH>N\xe9v</TH></TR>",
                     f) >= 0;
  char* title = (char*)io_malloc(XL_TEXTBUF);
  char* extra = (char*)io_malloc(XL_TEXTBUF);
  if (!title || !extra) ok = false;
  for (long i = 0; ok && i < n; i++) {
    // Scores may cover more lines than the list has titles; the surplus is skipped because it has
    // no title text to fetch.
    if (items[i].title >= l->cimmutcount) continue;
    char *t = nullptr, *e = nullptr;
    if (xl_cimmut_text(list, items[i].title, &t, &e, nullptr, nullptr) != 0) {
      ok = false;
      break;
    }
    to_display(t, title, XL_TEXTBUF);
    to_display(e, extra, XL_TEXTBUF);
    char fname[XL_PATHMAX + 1], line[64];
    xl_cimmut_textname(list, items[i].title, fname);
    snprintf(line, sizeof line, "%d", items[i].score);
    ok = io_fputs("<TR><TD>", f) >= 0 && io_fputs(line, f) >= 0 &&
         io_fputs("</TD><TD><A href=\"cdp://1/", f) >= 0 && io_fputs(fname, f) >= 0 &&
         io_fputs("\" >", f) >= 0 && io_fputs(title, f) >= 0 && io_fputs("</A></TD><TD>", f) >= 0 &&
         io_fputs(extra, f) >= 0 && io_fputs("</TD></TR>", f) >= 0;
  }
  io_free(title);
  io_free(extra);
  io_free(items);
  if (ok) ok = io_fputs("</table></body></html>", f) >= 0;
  // Buffered output can still fail at closing, so the close result counts too. The browser is
  // started only after it, when the page is complete on disk.
  if (io_fclose(f) != 0) ok = false;
  if (!ok) return -1;
  if (path) snprintf(path, IO_NAMELEN, "%s", full);
  xl_start_browser(full, "S\xfalyozott Tal\xe1latok");
  return 0;
}
