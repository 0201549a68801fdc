// Search and topics: the dictionary facade (see xl_szotar.h). The newest
// databases with a full-text index are served by the full-text index
// reader, whose exceptions end at this facade. Record
// dictionaries (types up to 40) are read through a window of 255 records;
// the third and fourth generation through the word index's dictionary
// stepping, with the occurrence count read from the same ".dix" record.
// Relies on the catalogue, file names, code pages, the platform layer, the
// record size read by the phrase index or the dispatcher, and the
// third/fourth-generation word index.
#include "search/xl_szotar.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <new>
#include <string>

#include "SearchEngine/IndexReader/FullTextIndexReader.h"
#include "engine/platform/xl_bytes.h"
#include "engine/platform/xl_io.h"
#include "engine/platform/xl_mem.h"
#include "engine/xl_catalog.h"
#include "engine/xl_codepage.h"
#include "engine/xl_fnames.h"
#include "engine/xl_state.h"
#include "search/xl_hitmatch.h"
#include "search/xl_index.h"
#include "search/xl_phrase.h"
#include "search/xl_words1.h"
#include "search/xl_words34.h"

namespace {

const int kWindow = 255;

struct Dict {
  int dbase = -1;
  int type = 0;
  long count = -1;
  // Record dictionaries.
  IO_FILE* dic = nullptr;
  IO_FILE* start = nullptr;
  int recsize = 40;
  char* window = nullptr;
  long first = -1;
  long inwindow = 0;
  // Third/fourth generation: our own slots for reading counts.
  int dix = -1, bex = -1;
  // Newest databases: the full-text index reader.
  TvkFullTextIndexReader* ft = nullptr;
  // Last search.
  char last[256] = "";
  long lastresult = -1;
} g;

bool record_based() { return g.type <= 40 && !g.ft; }

// The reader's dictionary calls throw on an index that cannot be read.
void ft_close() {
  if (!g.ft) return;
  try {
    g.ft->CloseDictionary(nullptr);
  } catch (char* text) {
    delete[] text;
  } catch (...) {
  }
  delete g.ft;
  g.ft = nullptr;
}

// Opens the reader's dictionary without a pattern: its word count, counted
// by reading when the reader does not know it; -1 when unreadable.
long ft_open(int dbase, const char* stem) {
  char name[64];
  snprintf(name, sizeof name, "%s", stem);
  if (strstr(name, "alcim") || strstr(name, "focim")) xl_dbase_teljesname(dbase, 1, name);
  g.ft = new (std::nothrow) TvkFullTextIndexReader();
  if (!g.ft) return -1;
  try {
    g.ft->SetTempFolder(WRITEPATH);
    g.ft->Init(xl_dbase_idxdir(dbase), name, 1, nullptr, nullptr);
    long n = g.ft->OpenDictionary(nullptr, nullptr);
    if (n == -1) {
      wchar_t word[TVK_XDIX_WORD_MAX + 1];
      n = 0;
      while (n < 99999999L && g.ft->ReadDictionary(word, nullptr, -1, nullptr)) n++;
      g.ft->CloseDictionary(nullptr);
      g.ft->OpenDictionary(nullptr, nullptr);
    }
    return n;
  } catch (char* text) {
    delete[] text;
  } catch (...) {
  }
  return -1;
}

void close_all() {
  if (g.dic) io_fclose(g.dic);
  if (g.start) io_fclose(g.start);
  g.dic = g.start = nullptr;
  io_free(g.window);
  g.window = nullptr;
  g.first = -1;
  g.inwindow = 0;
  if (g.dix >= 0) lumindex3_cd_close(g.dix);
  if (g.bex >= 0) lumindex3_cd_close(g.bex);
  g.dix = g.bex = -1;
  g.last[0] = 0;
  g.lastresult = -1;
}

bool valid_beg_size(int type, long size) {
  if (type <= 11) return size > 0;
  static const long gen1[] = {148, 5188, 186628, 6718468};
  static const long gen2[] = {8, 196, 9220, 442372, 21233668};
  const long* t = type <= 25 ? gen1 : gen2;
  int n = type <= 25 ? 4 : 5;
  for (int i = 0; i < n; i++)
    if (size == t[i]) return true;
  return false;
}

int open_records(const char* stem) {
  const char* dicdir = xl_dbase_dicdir(g.dbase);
  char path[IO_NAMELEN];
  // The phrase index's header says "Dalmiro", the word indexes' "TavoRIN".
  if (g.type <= 11) {
    pindex1_set_names(xl_dbase_idxdir(g.dbase), stem);
    g.recsize = pindex1_record();
  } else {
    xl_lumi_names(xl_dbase_idxdir(g.dbase), stem, &g.recsize);
  }
  if (g.recsize <= 0) g.recsize = 40;
  snprintf(path, sizeof path, "%s%s.dic", dicdir, stem);
  if (io_stat(path) == 0) g.dic = io_fopen(path, "rb", 0);
  snprintf(path, sizeof path, "%s%s%s", dicdir, stem, g.type <= 11 ? ".dix" : ".beg");
  if (io_stat(path) == 0) g.start = io_fopen(path, "rb", 0);
  g.window = (char*)io_malloc((size_t)kWindow * (size_t)g.recsize);
  if (!g.dic || !g.start || !g.window || !valid_beg_size(g.type, io_filelen(g.start))) {
    close_all();
    return -1;
  }
  long len = io_filelen(g.dic);
  g.count = len > 0 ? len / g.recsize : 0;
  return 0;
}

// Record k into the window; its bytes, or null.
const char* record(long k) {
  if (!g.window || k < 0 || k >= g.count) return nullptr;
  if (g.first < 0 || k < g.first || k >= g.first + g.inwindow) {
    long from = g.first >= 0 && k >= g.first + g.inwindow ? k : (k - 127 > 0 ? k - 127 : 0);
    if (io_fseek(g.dic, from * g.recsize, SEEK_SET) != 0) return nullptr;
    long n = g.count - from < kWindow ? g.count - from : kWindow;
    if (io_fread(g.window, (unsigned)g.recsize, (unsigned)n, g.dic) != (unsigned)n) {
      g.first = -1;
      return nullptr;
    }
    g.first = from;
    g.inwindow = n;
  }
  return g.window + (k - g.first) * g.recsize;
}

// Third/fourth generation word k with its count (size without bit 31; the
// low 31 bits in the fourth generation).
int word34(long k, char* word, long* count) {
  if (g.dix < 0 || g.bex < 0 || k < 0 || k >= g.count) return -1;
  unsigned char b[8];
  if (lumindex3_cd_seek(g.bex, 4 * (k / 16)) != 0 || lumindex3_cd_read(b, 4, g.bex) != 4) return -1;
  if (lumindex3_cd_seek(g.dix, (long)xl_le32(b)) != 0) return -1;
  for (long i = 0; i <= k % 16; i++) {
    int n = 0;
    for (;;) {
      unsigned char c;
      if (lumindex3_cd_read(&c, 1, g.dix) != 1) return -1;
      if (!c) break;
      if (n >= 255) return -1;
      word[n++] = (char)c;
    }
    word[n] = 0;
    if (lumindex3_cd_read(b, 8, g.dix) != 8) return -1;
  }
  *count = (long)(xl_le32(b + 4) & 0x7FFFFFFFu);
  return 0;
}

// A word or beginning in the form records are compared in: each letter
// of either case its place in the alphabet (the collation indexes), cut at
// `max` bytes.
std::string normalised(const char* text, size_t max) {
  std::string t(text, strnlen(text, max));
  mabcidx(&t[0]);
  return t;
}

// Place of a byte among the code letters of the word index: the letters
// 1..35, and from the second generation on digits 36..45, the section sign
// 46 and "/" 47; 0 for any other byte.
int code_place(unsigned char c, bool second) {
  int place = xl_old_letterplace(c);
  if (second && !place) {
    if (c >= '0' && c <= '9') place = 36 + (c - '0');
    if (c == 0x15) place = 46;
    if (c == '/') place = 47;
  }
  return place;
}

// The record where the words of the beginning's cell start, read from the
// start table: the cell of the first letters (the ".beg" of the word
// indexes: base 36 or 48 over as many letters as its size says; the ".dix"
// of the phrase index: a byte offset for the first three letters). 0 when
// the table does not tell.
long start_record(const char* beginning) {
  long size = io_filelen(g.start);
  long entry = 0;
  if (g.type <= 11) {
    const long weight[3] = {1225, 35, 1};
    for (int i = 0; i < 3 && beginning[i]; i++) {
      int c = xl_old_letterplace((unsigned char)beginning[i]);
      entry += (c > 0 ? c - 1 : 0) * weight[i];
    }
  } else {
    static const long gen1[] = {148, 5188, 186628, 6718468};
    static const long gen2[] = {8, 196, 9220, 442372, 21233668};
    bool second = g.type > 25;
    int len = -1;
    for (int i = 0; i < (second ? 5 : 4); i++)
      if (size == (second ? gen2[i] : gen1[i])) len = second ? i : i + 1;
    if (len < 0) return 0;
    int taken = 0;
    for (const unsigned char* p = (const unsigned char*)beginning; *p && taken < len; p++) {
      int place = code_place(*p, second);
      if (!place) continue;   // no code letter
      entry = entry * (second ? 48 : 36) + place;
      taken++;
    }
    for (; taken < len; taken++) entry *= second ? 48 : 36;
  }
  unsigned char b[4];
  if (entry < 0 || (entry + 1) * 4 > size || io_fseek(g.start, entry * 4, SEEK_SET) != 0 ||
      io_fread(b, 1, 4, g.start) != 4)
    return 0;
  long at = (long)xl_le32(b);
  if (g.type <= 11) at /= g.recsize;
  return at >= 0 && at <= g.count ? at : 0;
}

// ANSI to wide text through the engine's table (ô and õ are ő, û is ű).
void to_wide(const char* ansi, wchar_t* out) {
  char text[256];
  hl_strncpy(text, ansi, 255);
  int code[256];
  xl_convert_ansi2unicode(text, code, -1);
  int n = 0;
  for (; code[n] && n < 255; n++) out[n] = (wchar_t)code[n];
  out[n] = 0;
}

}  // namespace

int xl_szotar_open(int dbase, char* stem) {
  xl_szotar_close();
  g.dbase = dbase;
  g.type = xl_dbase_type(dbase);
  if (g.type < 0 || !stem) return -1;
  if (g.type > 141 && xl_dbase_isSEindex(dbase, 1) == 1) {
    g.count = ft_open(dbase, stem);
    return 0;
  }
  if (record_based()) return open_records(stem);
  char name[64];
  snprintf(name, sizeof name, "%s", stem);
  if (g.type >= 74 && (strstr(name, "alcim") || strstr(name, "focim"))) xl_dbase_teljesname(dbase, 1, name);
  char path[IO_NAMELEN];
  snprintf(path, sizeof path, "%s%s.dix", xl_dbase_idxdir(dbase), name);
  if (g.type >= 74 && io_stat(path) != 0) {
    g.count = 0;  // no dictionary file: an empty dictionary
    return 0;
  }
  int r = lumindex3_Best_Open_Dic(path);
  g.count = r;
  if (r > 0) {
    g.dix = lumindex3_cd_open(path);
    memcpy(path + strlen(path) - 4, ".bex", 4);
    g.bex = lumindex3_cd_open(path);
  }
  return 0;
}

int xl_szotartszo_open(int dbase) {
  char s[64];
  return xl_szotar_open(dbase, xl_dbase_tszoname(dbase, 1, s));
}
int xl_szotarfocim_open(int dbase) {
  char s[64];
  return xl_szotar_open(dbase, xl_dbase_focimname(dbase, 1, s));
}
int xl_szotaralcim_open(int dbase) {
  char s[64];
  return xl_szotar_open(dbase, xl_dbase_alcimname(dbase, 1, s));
}
int xl_szotarteljes_open(int dbase) {
  char s[64];
  return xl_szotar_open(dbase, xl_dbase_teljesname(dbase, 1, s));
}

long xl_szotar_count() { return g.count; }

int xl_szotar_close() {
  if (g.ft) ft_close();
  else if (g.dbase >= 0 && !record_based()) lumindex3_Best_Close_Dic();
  close_all();
  g.count = -1;
  g.dbase = -1;
  return 0;
}

char* xl_szotar_str(long k, char* buf, int width) {
  if (!buf) return buf;
  buf[0] = 0;
  if (width < 0) width = 0;
  if (width > 255) width = 255;
  if (g.dbase < 0) return buf;
  if (record_based()) {
    const char* r = record(k);
    if (r) {
      int n = g.recsize < width ? g.recsize : width;
      int i = 0;
      for (; i < n && r[i]; i++) buf[i] = r[i];
      buf[i] = 0;
    }
    return buf;
  }
  char word[256];
  long count = 0;
  if (g.ft) {
    xl_szotarstru rec;
    if (xl_szotar_data(k, &rec) != 0) return buf;
    int cut = width - 10 > 0 ? width - 10 : 0;
    int code[256];
    int n = 0;
    for (; rec.wtext[n] && n < 255; n++) code[n] = (int)rec.wtext[n];
    code[n] = 0;
    xl_convert_unicode2ansi(code, word, 0);
    xl_convert_ansi2cwi(word);
    snprintf(buf, (size_t)width + 1, "%-*.*s", cut, cut, word);
    return buf;
  }
  if (word34(k, word, &count) != 0) return buf;
  int cut = width - 10 > 0 ? width - 10 : 0;
  if (cut > 127 + (int)strlen(word)) cut = 127 + (int)strlen(word);
  if (g.type <= 53)
    snprintf(buf, (size_t)width + 1, "%-*.*s \xb3 %ld", cut, cut, word, count);
  else
    snprintf(buf, (size_t)width + 1, "%-*.*s", cut, cut, word);
  return buf;
}

long xl_szotar_search(char* beginning, long dflt) {
  if (!beginning || !beginning[0]) return dflt;
  if (g.dbase < 0) return -1;
  if (g.last[0] && strcmp(g.last, beginning) == 0) return g.lastresult;
  long result = -1;
  if (g.ft) {
    // The reader finds the first word of the pattern "<beginning>*".
    char ansi[256];
    snprintf(ansi, sizeof ansi, "%s", beginning);
    int code[257];
    xl_convert_ansi2unicode(ansi, code, -1);
    wchar_t pattern[258];
    int n = 0;
    for (; code[n] && n < 255; n++) pattern[n] = (wchar_t)code[n];
    pattern[n++] = L'*';
    pattern[n] = 0;
    try {
      int first = -1;
      g.ft->CloseDictionary(nullptr);
      g.ft->OpenDictionary(pattern, &first);
      result = first;
    } catch (char* text) {
      delete[] text;
      result = -1;
    } catch (...) {
      result = -1;
    }
  } else if (record_based()) {
    // From where the start table puts the beginning's cell, the records are
    // compared over the beginning's length, both normalised: the first equal
    // one is the result; one above it ends the search.
    std::string want = normalised(beginning, 255);
    for (long k = start_record(beginning); k < g.count; k++) {
      const char* r = record(k);
      if (!r) break;
      std::string have = normalised(r, (size_t)g.recsize);
      have.resize(want.size(), '\0');
      int c = memcmp(have.data(), want.data(), want.size());
      if (c == 0) result = k;
      if (c >= 0) break;
    }
  } else {
    long least = strlen(beginning) == 1 || g.lastresult < 0 ? 0 : g.lastresult;
    result = lumindex3_Best_Go_Dic(beginning, least);
    if (result >= g.count) result = -1;
  }
  snprintf(g.last, sizeof g.last, "%s", beginning);
  g.lastresult = result;
  return result;
}

int xl_szotar_data(long k, xl_szotarstru* rec) {
  if (!rec || g.dbase < 0) return -1;
  rec->text[0] = 0;
  rec->wtext[0] = 0;
  rec->count = -1;
  if (g.ft) {
    if (k < 0 || k > 0x7FFFFFFFL) return -1;
    wchar_t word[TVK_XDIX_WORD_MAX + 1];
    uint32_t extra = 0, offset = 0;
    bool ok = false;
    try {
      ok = g.ft->ReadDictionary(word, &extra, (int)k, &offset);
    } catch (char* text) {
      delete[] text;
    } catch (...) {
    }
    if (!ok) return -1;
    int n = 0;
    for (; word[n] && n < 255; n++) rec->wtext[n] = word[n];
    rec->wtext[n] = 0;
    rec->count = (long)(extra / 20);
    return 0;
  }
  if (record_based()) {
    const char* r = record(k);
    if (!r) return -1;
    int i = 0;
    for (; i < g.recsize && i < 255 && r[i]; i++) rec->text[i] = r[i];
    rec->text[i] = 0;
  } else {
    if (word34(k, rec->text, &rec->count) != 0) return -1;
  }
  xl_convert_cwi2ansi(rec->text);
  to_wide(rec->text, rec->wtext);
  return 0;
}
