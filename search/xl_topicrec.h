// Search and topics: the search topic record (beallitstru) that narrows a
// title index and whose word groups the hit matching compiles. The narrowing
// itself lives in the topic module; this header only fixes the record, a
// packed layout because saved topics keep it as it stands. Relies on nothing.
#ifndef XT_SEARCH_XL_TOPICREC_H
#define XT_SEARCH_XL_TOPICREC_H

#include <wchar.h>

enum {
  XL_TOPIC_YEARS = 16,
  XL_TOPIC_ISSUERS = 255,
  XL_TOPIC_GROUPS = 16,
  XL_TOPIC_AREAWORDS = 255,
  XL_TOPIC_WIDE = 257,      // wide text, terminator included
  XL_TOPIC_ISSUERNAME = 256,
};

#pragma pack(push, 1)
struct beallitstru {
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
#pragma pack(pop)

#endif
