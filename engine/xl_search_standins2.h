// Document engine: stand-ins (weak definitions) for the pieces the paragraph
// work files, the paragraph markup and the time states call but whose own
// modules are not in the tree yet: the record of display switches and its
// setters. Each carries the real name with a minimal behaviour; the real
// module's strong definition overrides it, and the stand-in is then deleted.
#ifndef XT_ENGINE_XL_SEARCH_STANDINS2_H
#define XT_ENGINE_XL_SEARCH_STANDINS2_H

// Display switches: 25 switches, all 0 at program start. Each
// setter stores its argument and returns it.
enum {
  XL_SW_ALLINCLUDE = 7,   // 0 no includes, 1 all in line, 2 opened per marker
  XL_SW_BIRHAT = 8,       // court decisions
  XL_SW_BH = 9,           // include kind 1: switch, from-year, to-year (9, 10, 12)
  XL_SW_BHFROM = 10,
  XL_SW_BHTO = 12,
  XL_SW_EBH = 14,         // include kind 11: switch, from-year, to-year (14, 15, 17)
  XL_SW_EBHFROM = 15,
  XL_SW_EBHTO = 17,
  XL_SW_APEH = 19,        // kind 2 (0, 1, 2)
  XL_SW_VERSENY = 20,     // kind 3
  XL_SW_AB = 21,          // kind 4
  XL_SW_SZAMVITEL = 22,   // kind 5 (0, 1, 2)
  XL_SW_KOMMENTAR = 23,   // kinds 6 and 7
  XL_SW_INDOKOLAS = 24,   // kinds 8 and 9
  XL_SW_COUNT = 25,
};
// Kept as ints: the include switches carry years, which a byte cannot hold.
extern int xl_switch[XL_SW_COUNT];

int xl_text_showallinclude(int v);
int xl_text_showbirhat(int v);
int xl_text_showbhinclude(int first, int second, int third);
int xl_text_showebhinclude(int first, int second, int third);
int xl_text_showapehinclude(int v);
int xl_text_showversenyinclude(int v);
int xl_text_showabinclude(int v);
int xl_text_showszamvitelinclude(int v);
int xl_text_showkommentarinclude(int v);
int xl_text_showindokolasinclude(int v);

#endif
