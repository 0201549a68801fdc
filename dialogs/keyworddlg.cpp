// Dialogs: the subject-keyword search (TARGYSZODLG), its word entry
// (INPUTSTRDLG) and the keyword keys. See dialogs/keyworddlg.h. The keyword
// tree stays locked (kept open) while TARGYSZODLG runs.
#include "dialogs/keyworddlg.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

#include "common/ctlids.h"
#include "common/dlgbox.h"
#include "common/engresult.h"
#include "common/usagelog.h"
#include "common/dlgservices.h"
#include "common/messages.h"
#include "common/msgbox.h"
#include "dialogs/rowprov.h"
#include "dialogs/searchdlg.h"
#include "engine/xl_catalog.h"
#include "engine/xl_click.h"
#include "engine/xl_codepage.h"
#include "engine/xl_fnames.h"
#include "engine/xl_state.h"
#include "search/xl_index.h"
#include "search/xl_tszo.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/dlgodlb.h"
#include "views/docwindow.h"
#include "views/forward.h"
#include "toolkit/statusline.h"
#include "toolkit/stubs.h"

// The keyword command's handler (the search commands).

int tszoflag = 1;
int tszopos = 0;
char tszopufi[TSZO_FLAGS];
int tszocountall = 0;
char targyszokereskey[TSZO_KEYLEN + 1];

namespace {

// Every keyword is shown until a command narrows the flags.
struct FlagsInit {
  FlagsInit() { memset(tszopufi, 1, sizeof tszopufi); }
} flags_init;

// The two key alphabets in CWI-2: A Á B C D E É F G H I Í J K L M N O Ó Ö Ő
// P Q R S T U Ú Ü Ű V W X Y Z and the digits, upper case, then lower case.
const unsigned char kUpper[45] = {
    'A', 0x8F, 'B', 'C', 'D', 'E', 0x90, 'F', 'G', 'H', 'I', 0x8D, 'J', 'K', 'L',
    'M', 'N',  'O', 0x95, 0x99, 0xA7, 'P', 'Q', 'R', 'S', 'T', 'U', 0x97, 0x9A, 0x98,
    'V', 'W',  'X', 'Y', 'Z', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
const unsigned char kLower[45] = {
    'a', 0xA0, 'b', 'c', 'd', 'e', 0x82, 'f', 'g', 'h', 'i', 0xA1, 'j', 'k', 'l',
    'm', 'n',  'o', 0xA2, 0x94, 0x93, 'p', 'q', 'r', 's', 't', 'u', 0xA3, 0x81, 0x96,
    'v', 'w',  'x', 'y', 'z', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
const char kKeys[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrs";

const int dlg = DLG_TARGYSZO;
const int wdlg = DLG_TARGYSZO_SZAVAK;
enum { kChildText = 512, kKeywordRead = 64 };

unsigned code_of(unsigned long lParam) { return (unsigned)(lParam >> 16) & 0xFFFF; }

int active_handle() {
  int h = dialog_app_services->active_window();
  return h > 0 && handle_to_tipus(h) > 0 ? h : -1;
}
int active_slot() {
  int h = active_handle();
  return h < 0 ? -1 : handle_to_mt(h);
}
// The active window's kind (a do-nothing kind for none).
const DocWindow& active_kind() {
  int h = active_handle();
  return docwindow_kind(h > 0 ? handle_to_tipus(h) : HK_NONE);
}

int children_of = -1;  // the keyword row whose children IDC_KEYWORD_CHILDREN shows

void clear_key() {
  targyszokereskey[0] = 0;
  ST_SetText(dlg, IDC_KEYWORD_TYPED, "");
}

// List 202: the children of keyword row `row`, row 0 selected; 212 their
// number.
void fill_children(int row) {
  LB_Clear(dlg, IDC_KEYWORD_CHILDREN);
  int n = row >= 0 ? xl_tszo_numchild(row) : -1;
  int added = 0;
  for (int k = 0; k < n; k++) {
    char text[kChildText];
    if (xl_tszo_getchild(row, k, text, sizeof text) != 0) text[0] = 0;
    LB_AddItem(dlg, IDC_KEYWORD_CHILDREN, text);
    added++;
  }
  if (added) LB_SetSelIndex(dlg, IDC_KEYWORD_CHILDREN, 0);
  char count[16];
  snprintf(count, sizeof count, "%d", added);
  ST_SetText(dlg, IDC_KEYWORD_CHILD_COUNT, count);
  children_of = row;
}

void refresh_children() { fill_children(ODLB_GetSelIndex(dlg, IDC_KEYWORD_LIST)); }

// Start, also after the searches: the visible keywords, tszopos selected.
void start() {
  WaitCursor busy;
  xl_tszo_lock();
  CT_Enable(dlg, IDC_KEYWORD_OF_TEXT, active_kind().offers_text_keywords() ? 1 : 0);
  SetCtrlFocus(dlg, IDC_KEYWORD_LIST);
  ODLB_SetSelIndex(dlg, IDC_KEYWORD_LIST, tszopos);
  char count[16];
  snprintf(count, sizeof count, "%ld", xl_tszo_num());
  ST_SetText(dlg, IDC_KEYWORD_COUNT, count);
  clear_key();
  refresh_children();
}

// The flags as `change` leaves a copy of them; the shown list follows only
// when it succeeds, so a failed search leaves the list as it was.
template <typename Change>
bool rebuild(Change change) {
  std::vector<char> flags(tszopufi, tszopufi + TSZO_FLAGS);
  if (!change(flags.data())) return false;
  memcpy(tszopufi, flags.data(), TSZO_FLAGS);
  xl_tszo_inite(tszopufi, tszocountall);
  ODLB_ReFill(dlg, IDC_KEYWORD_LIST, xl_tszo_num());
  return true;
}

void mark_all(char* flags) { memset(flags, 1, (size_t)tszocountall); }

// CWI-2 words to a wide text for the keyword word search.
void words_to_wide(const char* words, wchar_t* out, int size) {
  char ansi[64];
  snprintf(ansi, sizeof ansi, "%s", words);
  xl_convert_cwi2ansi(ansi);
  int code[64];
  xl_convert_ansi2unicode(ansi, code, -1);
  int i = 0;
  for (; i < size - 1 && code[i]; i++) out[i] = (wchar_t)code[i];
  out[i] = 0;
}

void search_words() {
  clear_key();
  CreateDialogBox("INPUTSTRDLG", fgv_keres_targyszavak_szavak, dlg, wdlg);
  if (app_exec_dialog(wdlg) != 1) return;
  const tag_retstru_dlg_keres_targyszavak_szavak& w = retstru_dlg_keres_targyszavak_szavak;
  bool done = rebuild([&](char* flags) {
    if (!w.within) mark_all(flags);
    char words[sizeof w.words + 1];
    snprintf(words, sizeof words, "%.*s", (int)sizeof w.words, w.words);
    wchar_t wide[64];
    words_to_wide(words, wide, 64);
    return ret_xl_tszo_index(xl_tszo_index(active_slot(), wide, (unsigned char*)flags,
                                           tszocountall, w.option)) == 0;
  });
  if (!done) return;
  tszopos = 0;
  start();
}

void show_all() {
  clear_key();
  int row = ODLB_GetSelIndex(dlg, IDC_KEYWORD_LIST);
  long whole = xl_tszo_get_in_all(row < 0 ? 0 : row);
  tszopos = whole < 0 ? 0 : (int)whole;
  rebuild([](char* flags) {
    mark_all(flags);
    return true;
  });
  start();
}

void text_keywords() {
  clear_key();
  bool done = rebuild([](char* flags) {
    return xl_tszo_texttszo(active_slot(), flags, tszocountall) == 0;
  });
  if (!done) return;
  tszopos = 0;
  start();
}

void accept() {
  int row = ODLB_GetSelIndex(dlg, IDC_KEYWORD_LIST);
  if (row < 0) return;  // nothing to choose: the dialog stays
  if (row != children_of) {
    // The child list belongs to another row: show the right one first.
    fill_children(row);
    return;
  }
  tszopos = row;
  tag_retstru_dlg_keres_targyszavak& r = retstru_dlg_keres_targyszavak;
  char file[XL_TSZO_REFMAX + 1] = "", place[XL_TSZO_REFMAX + 1] = "";
  xl_tszo_getkerhiv(row, LB_GetSelIndex(dlg, IDC_KEYWORD_CHILDREN), file, place);
  // The record's fields hold 31 characters of the 39 a reference may have.
  snprintf(r.fname, sizeof r.fname, "%.31s", file);
  snprintf(r.line, sizeof r.line, "%.31s", place);
  xl_tszo_unlock();
  DestroyDialog(dlg, 1);
}

int read_keyword(long row, char* out, int size) { return xl_tszo_get(row, out, size); }

void typed(int c) {
  char k = tszo_key_char(c);
  if (!k) {
    clear_key();
    return;
  }
  size_t len = strlen(targyszokereskey);
  if (len >= TSZO_KEYLEN) return;  // the key is full: the letter is refused
  targyszokereskey[len] = k;
  targyszokereskey[len + 1] = 0;
  long row = tszo_key_search(targyszokereskey, xl_tszo_num(), read_keyword);
  if (row < 0) {
    targyszokereskey[len] = 0;
    return;
  }
  char shown[TSZO_KEYLEN + 2] = "";
  ST_GetText(dlg, IDC_KEYWORD_TYPED, shown, sizeof shown);
  size_t n = strlen(shown);
  if (n < TSZO_KEYLEN) {
    shown[n] = (char)c;
    shown[n + 1] = 0;
  }
  ST_SetText(dlg, IDC_KEYWORD_TYPED, shown);
  ODLB_SetSelIndex(dlg, IDC_KEYWORD_LIST, (int)row);
  fill_children((int)row);
}

}  // namespace

char tszo_key_char(int c) {
  for (int p = 0; p < 45; p++)
    if (kUpper[p] == (unsigned char)c) return kKeys[p];
  for (int p = 0; p < 45; p++)
    if (kLower[p] == (unsigned char)c) return kKeys[p];
  return 0;
}

void tszo_key(const char* text, char* out, int size) {
  if (size <= 0) return;
  int n = 0;
  for (const char* p = text ? text : ""; *p && n < size - 1; p++)
    if (char k = tszo_key_char((unsigned char)*p)) out[n++] = k;
  out[n] = 0;
}

long tszo_key_search(const char* key, long count, int (*keyword)(long row, char* out, int size)) {
  size_t len = strlen(key);
  if (count <= 0 || len == 0) return -1;
  auto key_of = [&](long row, char* out) {
    char text[kKeywordRead];
    if (keyword(row, text, sizeof text) != 0) text[0] = 0;
    tszo_key(text, out, kKeywordRead);
  };
  auto smaller = [&](long row) {
    char k[kKeywordRead];
    key_of(row, k);
    return strncmp(k, key, len) < 0;
  };
  long pos = 0;  // row 0, or the last row known to have a smaller key
  for (long stride = 10000; stride >= 1; stride /= 2)
    while (pos + stride < count && smaller(pos + stride)) pos += stride;
  long found = smaller(pos) ? pos + 1 : pos;
  if (found >= count) return -1;
  char k[kKeywordRead];
  key_of(found, k);
  return strncmp(k, key, len) == 0 ? found : -1;
}

long fgv_keres_targyszavak(unsigned msg, unsigned wParam, unsigned long lParam) {
  if (msg == DLG_MSG_INIT) {
    ODLB_Init(dlg, IDC_KEYWORD_LIST, tszosepa, xl_tszo_num(), tszofgv);
    start();
    return 0;
  }
  if (msg == DLG_MSG_END) {
    xl_tszo_unlock();
    return 0;
  }
  if (msg != DLG_MSG_COMMAND) return 0;
  unsigned code = code_of(lParam);
  switch (wParam) {
    case IDC_OK: accept(); return 0;
    case IDC_CANCEL:
      xl_tszo_unlock();
      DestroyDialog(dlg, 0);
      return 0;
    case IDC_HELP: ShowHelp(dlg); return 0;
    case IDC_KEYWORD_SEARCH_WORDS: search_words(); return 0;
    case IDC_KEYWORD_ALL: show_all(); return 0;
    case IDC_KEYWORD_OF_TEXT: text_keywords(); return 0;
    case IDC_KEYWORD_LIST:
      if (code == DLG_N_SELCHANGE) {
        refresh_children();
      } else if (code == DLG_N_CHAR) {
        typed((int)(lParam & 0xFF));
      } else if (code == DLG_N_VKEY) {
        int vk = (int)(lParam & 0xFFFF);
        if (vk >= 33 && vk <= 40) clear_key();
      }
      return 0;
    case IDC_KEYWORD_CHILDREN:
      if (code == DLG_N_DBLCLK) accept();
      return 0;
    default: return 0;
  }
}

long fgv_keres_targyszavak_szavak(unsigned msg, unsigned wParam, unsigned long) {
  tag_retstru_dlg_keres_targyszavak_szavak& r = retstru_dlg_keres_targyszavak_szavak;
  if (msg == DLG_MSG_INIT) {
    searchdlg_load_history(wdlg, IDC_INPUTSTR_WORDS, "TszoKeres");
    r.within = 0;
    return 0;
  }
  if (msg != DLG_MSG_COMMAND) return 0;
  switch (wParam) {
    case IDC_INPUTSTR_WITHIN:
    case IDC_INPUTSTR_SEARCH: {
      if (wParam == IDC_INPUTSTR_WITHIN) r.within = 1;
      char words[sizeof r.words] = "";
      CBB_GetText(wdlg, IDC_INPUTSTR_WORDS, words, nullptr, sizeof words);
      memcpy(r.words, words, sizeof r.words);
      r.option = CB_GetCheck(wdlg, IDC_INPUTSTR_PHRASE) ? 1 : 0;
      searchdlg_update_history(wdlg, IDC_INPUTSTR_WORDS, "TszoKeres", words);
      DestroyDialog(wdlg, 1);
      return 0;
    }
    case IDC_CANCEL: DestroyDialog(wdlg, 0); return 0;
    case IDC_HELP: ShowHelp(wdlg); return 0;
    default: return 0;
  }
}

int targyszo_command() {
  const char* none = "Az adatbázis nem tartalmaz tárgyszavakat.";
  int h = active_handle();
  int slot = active_slot();
  if (slot < 0) {
    app_messagebox("Figyelem", none, 1);
    return 0;
  }
  xl_list_select(slot);
  long all = xl_tszo_numall2(slot);
  if (all <= 0) {
    app_messagebox("Figyelem", none, 1);
    return 0;
  }
  if (!xl_tszo_isopen()) {
    int dbase = xl_list_get_dbaseno(slot);
    char name[64];
    xl_dbase_mutatoname(dbase, name);
    xl_tszo_begin(xl_dbase_cimdir(dbase), name);
  }
  // The flags hold at most TSZO_FLAGS keywords; the rest are never shown.
  tszocountall = all > TSZO_FLAGS ? TSZO_FLAGS : (int)all;
  if (tszoflag == 0) {
    tszopos = 0;
    int para = 0;
    st_jogszab_kerdezaktiv(h, &para);
    xl_tszo_paratszo(slot, para, tszopufi, tszocountall);
  } else {
    active_kind().start_keywords(slot, tszopufi, tszocountall);
  }
  xl_tszo_inite(tszopufi, tszocountall);
  // The dialog sets up its keyword list itself when it starts.
  int result = app_run_dialog("TARGYSZODLG", fgv_keres_targyszavak, dlg);
  if (result == 1) {
    usagelog_dialog("DLG_KERES_TARGYSZAVAK", "%.32s@%.32s", retstru_dlg_keres_targyszavak.fname,
                    retstru_dlg_keres_targyszavak.line);
    dialog_app_services->search_keywords();
  }
  return result;
}
