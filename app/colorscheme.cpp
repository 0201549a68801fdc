// Application core: the registry colour scheme and the default law-text
// switches put into the option records.
// Relies on toolkit/options.h and app/funcreg.h.
#include "app/colorscheme.h"

#include "app/funcreg.h"
#include "toolkit/options.h"

namespace {

// The registry's colours in its key order: cimmut text, cursor, sele,
// cursel, search, then szoveg text, sele, search, kerhiv, link; each pair
// background first.
long reg(int i) { return (long)(unsigned)FuncReg.colors[i]; }

const char kFont[] = "Times New Roman";

}  // namespace

int setcolorstru() {
  long title[10], centre[10], text[10], lists[10];
  for (int i = 0; i < 10; i++) title[i] = reg(i);
  const int centre_keys[10] = {0, 1, 2, 3, 8, 9, 17, 16, 18, 19};
  const int text_keys[10] = {10, 11, 12, 13, 14, 15, 10, 17, 18, 19};
  const int list_keys[10] = {10, 11, 2, 3, 4, 5, 6, 7, 14, 15};
  for (int i = 0; i < 10; i++) {
    centre[i] = reg(centre_keys[i]);
    text[i] = reg(text_keys[i]);
    lists[i] = reg(list_keys[i]);
  }
  SetGlobalCimmutColor(title, 100, kFont, 1);
  SetGlobalCenterColor(centre, 100, 1, kFont);
  SetGlobalJogszabColor(text, 100, 1, kFont);
  SetGlobalLbjColor(text, 100, 1, kFont);
  SetGlobalAlcimColor(lists, 100, kFont, 1);
  SetGlobalTargyszoColor(lists, 100, kFont, 1);
  SetGlobalLbjLstColor(lists, 100, kFont, 1);
  const long white = 0xFFFFFF, black = 0;
  const long printer[10] = {white, black, black, white, black, white, white, black, white, black};
  SetGlobalPrinterColor(printer, 100, 1, kFont);
  // The law-text switches' defaults: pictures, keywords, changed and
  // changing paragraphs and flags all shown.
  SetGlobalJogszabStyle(1, 1, 1, 1, 1);
  return 1;
}
