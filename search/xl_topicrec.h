// Search and topics: the search topic record (beallitstru) that narrows a
// title index and whose word groups the hit matching compiles. The narrowing
// itself lives in the topic module; this header only fixes the record, a
// packed layout because saved topics keep it as it stands, and the copies in
// and out of its wide fields. Relies on nothing.
#ifndef XT_SEARCH_XL_TOPICREC_H
#define XT_SEARCH_XL_TOPICREC_H

#include <string.h>
#include <wchar.h>

enum {
  XL_TOPIC_YEARS = 16,
  XL_TOPIC_ISSUERS = 255,
  XL_TOPIC_GROUPS = 16,
  XL_TOPIC_AREAWORDS = 255,
  XL_TOPIC_WIDE = 257,      // wide text, terminator included
  XL_TOPIC_ISSUERNAME = 256,
};

// Packed by attribute rather than by pragma: the compiler then refuses a
// wchar_t* or int* bound to a field (its address is 2 mod 4 and glibc's wide
// string functions fault on it).
struct __attribute__((packed)) beallitstru {
  int evszam;                                     // year ranges in use
  int evtol[XL_TOPIC_YEARS];                      // -1 = empty slot
  int evig[XL_TOPIC_YEARS];
  int kibszam;                                    // issuer entries in use
  char kibnev[XL_TOPIC_ISSUERS][2][XL_TOPIC_ISSUERNAME];
  char kibtipus[XL_TOPIC_ISSUERS][2];
  int kibpos[XL_TOPIC_ISSUERS][2];                // filled by narrowing; -1 not found
  wchar_t kibszoveg[XL_TOPIC_ISSUERS][XL_TOPIC_WIDE];
  int kibdb[XL_TOPIC_ISSUERS];
  int focimszam;                                  // main-title groups
  wchar_t focim[XL_TOPIC_GROUPS][XL_TOPIC_WIDE];
  int focimmode[XL_TOPIC_GROUPS], focimdist[XL_TOPIC_GROUPS], focimopt[XL_TOPIC_GROUPS];
  int tszoszam;                                   // area-of-law words
  wchar_t tszo[XL_TOPIC_AREAWORDS][XL_TOPIC_WIDE];
  int tszodb[XL_TOPIC_AREAWORDS];
  int alcimszam;                                  // subtitle groups
  wchar_t alcim[XL_TOPIC_GROUPS][XL_TOPIC_WIDE];
  int alcimmode[XL_TOPIC_GROUPS], alcimdist[XL_TOPIC_GROUPS], alcimopt[XL_TOPIC_GROUPS];
  int teljesszam;                                 // full-text groups
  wchar_t teljes[XL_TOPIC_GROUPS][XL_TOPIC_WIDE];
  int teljesmode[XL_TOPIC_GROUPS], teljesdist[XL_TOPIC_GROUPS], teljesopt[XL_TOPIC_GROUPS];
};
static_assert(sizeof(beallitstru) == 709502, "topic record");

// The wide fields are read and written only through these copies: `field`
// is a wide field of the record (kibszoveg[k], focim[g], ...), reached as
// bytes.
// Copies the field into an aligned buffer, ended even when the field is
// full.
inline void xl_topic_wide_get(const void* field, wchar_t (&out)[XL_TOPIC_WIDE]) {
  memcpy(out, field, sizeof out);
  out[XL_TOPIC_WIDE - 1] = 0;
}
// The same for entry k of a whole run of fields (focim, tszo, ...).
inline void xl_topic_wide_get(const void* fields, int k, wchar_t (&out)[XL_TOPIC_WIDE]) {
  xl_topic_wide_get(static_cast<const char*>(fields) + k * sizeof out, out);
}
// Stores `text` (nullptr: empty) in the field, cut to the field's room and
// padded with zeros.
inline void xl_topic_wide_set(void* field, const wchar_t* text) {
  wchar_t w[XL_TOPIC_WIDE] = {0};
  if (text) wcsncpy(w, text, XL_TOPIC_WIDE - 1);
  memcpy(field, w, sizeof w);
}

#endif
