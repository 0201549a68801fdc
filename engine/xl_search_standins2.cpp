// Document engine: weak stand-ins for the display switches; see
// xl_search_standins2.h. Relies on nothing else.
#include "engine/xl_search_standins2.h"

#define XL_WEAK __attribute__((weak))

XL_WEAK int xl_switch[XL_SW_COUNT];

static int xl_setsw(int n, int v) {
  xl_switch[n] = v;
  return xl_switch[n];
}

XL_WEAK int xl_text_showallinclude(int v) { return xl_setsw(XL_SW_ALLINCLUDE, v); }
XL_WEAK int xl_text_showbirhat(int v) { return xl_setsw(XL_SW_BIRHAT, v); }
XL_WEAK int xl_text_showbhinclude(int first, int second, int third) {
  xl_setsw(XL_SW_BHFROM, second);
  xl_setsw(XL_SW_BHTO, third);
  return xl_setsw(XL_SW_BH, first);
}
XL_WEAK int xl_text_showebhinclude(int first, int second, int third) {
  xl_setsw(XL_SW_EBHFROM, second);
  xl_setsw(XL_SW_EBHTO, third);
  return xl_setsw(XL_SW_EBH, first);
}
XL_WEAK int xl_text_showapehinclude(int v) { return xl_setsw(XL_SW_APEH, v); }
XL_WEAK int xl_text_showversenyinclude(int v) { return xl_setsw(XL_SW_VERSENY, v); }
XL_WEAK int xl_text_showabinclude(int v) { return xl_setsw(XL_SW_AB, v); }
XL_WEAK int xl_text_showszamvitelinclude(int v) { return xl_setsw(XL_SW_SZAMVITEL, v); }
XL_WEAK int xl_text_showkommentarinclude(int v) { return xl_setsw(XL_SW_KOMMENTAR, v); }
XL_WEAK int xl_text_showindokolasinclude(int v) { return xl_setsw(XL_SW_INDOKOLAS, v); }
