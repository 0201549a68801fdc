// Dialogs: find a text, find a paragraph, online search, and the search-word
// history. See dialogs/searchdlg.h.
#include "dialogs/searchdlg.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "common/ctlids.h"
#include "common/dlgbox.h"
#include "common/funcreg.h"
#include "common/inifile.h"
#include "common/marks.h"
#include "common/messages.h"
#include "engine/xl_access.h"
#include "engine/xl_state.h"
#include "engine/xl_timestate.h"
#include "online/online_requests.h"
#include "toolkit/dlgctrl.h"
#include "views/forward.h"
#include "toolkit/statusline.h"
#include "toolkit/stubs.h"

tag_retstru_dlg_keres_kapcsolatok retstru_dlg_keres_kapcsolatok;
tag_retstru_dlg_keres_ugras retstru_dlg_keres_ugras;
tag_retstru_dlg_keres_kozlony retstru_dlg_keres_kozlony = {-1, 0, "", ""};
tag_retstru_dlg_keres_szoveg retstru_dlg_keres_szoveg;
tag_retstru_dlg_keres_para retstru_dlg_keres_para;
int retstru_dlg_keres_link = 0;
tag_retstru_dlg_keres_targyszavak retstru_dlg_keres_targyszavak;
tag_retstru_dlg_keres_targyszavak_szavak retstru_dlg_keres_targyszavak_szavak;

namespace {

enum { kFindDlg = DLG_FIND, kParaDlg = DLG_FINDPARA, kOnlineDlg = DLG_ONLINESEARCH };
enum { kHistoryKeys = 12, kHistoryText = 128 };
// Window kinds of the active child (handle kinds).
enum { kKindTitleIndex = 1, kKindLawText = 3, kKindCompare = 8 };

void history_key(int i, char* key) { snprintf(key, 8, "szo%02d", (i + 1) % 100); }

// A text that is empty or one blank is no search text.
bool no_text(const char* t) { return t[0] == 0 || (t[0] == ' ' && t[1] == 0); }
bool no_text(const wchar_t* t) { return t[0] == 0 || (t[0] == L' ' && t[1] == 0); }

// Whether the window of kind `kind` over list `slot` has a selected line
// (title index) or paragraph (law text, comparison).
bool has_selection(int kind, int slot) {
  return kind == kKindTitleIndex ? cimmut_has_marked(slot) : text_has_marked(slot);
}

// The word modes only mean something for more than one word.
void enable_word_modes(int dlg) {
  char text[64] = "";
  CBB_GetText(dlg, IDC_FIND_TEXT, text, nullptr, sizeof text);
  int blank = strchr(text, ' ') != nullptr;
  CT_Enable(dlg, IDC_FIND_WORDS, blank);
  CT_Enable(dlg, IDC_FIND_WORDS_ANYWHERE, blank);
  CT_Enable(dlg, IDC_FIND_WORDS_ADJACENT, blank);
}

void find_scope(int dlg, int all) {
  CT_Enable(dlg, IDC_FIND_FROM_CURRENT, all);
  CT_Enable(dlg, IDC_FIND_FROM_START, all);
}

}  // namespace

void torolduplaspace(char* text) {
  if (!text) return;
  char* out = text;
  for (const char* p = text; *p; p++) {
    if (*p == ' ' && out > text && out[-1] == ' ') continue;
    *out++ = *p;
  }
  *out = 0;
}

void searchdlg_load_history(int dlg, int combo, const char* section) {
  for (int i = 0; i < kHistoryKeys; i++) {
    char key[8], value[kHistoryText + 1] = "";
    history_key(i, key);
    ReadIniFile(section, key, "", value, kHistoryText + 1);
    if (value[0]) CBB_AddItem(dlg, combo, value, nullptr);
  }
}

void searchdlg_update_history(int dlg, int combo, const char* section, const char* text) {
  char items[kHistoryKeys][kHistoryText + 1];
  int count = 0;
  for (int i = 0; i < kHistoryKeys; i++) {
    items[i][0] = 0;
    if (CBB_GetItemData(dlg, combo, i, items[i], nullptr, kHistoryText + 1) <= 0) break;
    count = i + 1;
    if (strcmp(items[i], text) == 0) return;
  }
  WriteIniFile(section, "szo01", text);
  for (int i = 0; i < count && i < kHistoryKeys - 1; i++) {
    char key[8];
    history_key(i + 1, key);
    WriteIniFile(section, key, items[i]);
  }
}

int searchdlg_online_query(const char* words, char* out, int size) {
  if (size <= 0) return -1;
  int n = 0;
  for (const char* p = words; *p; p++) {
    int need = *p == ' ' ? 3 : 1;
    if (n + need > size - 1) {
      out[n] = 0;
      return -1;
    }
    if (*p == ' ')
      memcpy(out + n, "%20", 3);
    else
      out[n] = *p;
    n += need;
  }
  out[n] = 0;
  return 0;
}

// FINDDLG: find a text in the active window.
long fgv_keres_szoveg(unsigned msg, unsigned wParam, unsigned long) {
  const int dlg = kFindDlg;
  tag_retstru_dlg_keres_szoveg& r = retstru_dlg_keres_szoveg;
  if (msg == WM_INITDIALOG) {
    WaitCursor wait;
    int h = GetActiveChild();
    int kind = h > 0 ? handle_to_tipus(h) : 0;
    int slot = h > 0 ? handle_to_mt(h) : -1;
    bool selectable = (kind == kKindTitleIndex || kind == kKindLawText || kind == kKindCompare) &&
                      has_selection(kind, slot);
    // "Only the selected" cannot stay chosen when nothing is selected: the
    // search would find nothing without saying why.
    int scope = selectable ? r.scope : 0;
    RB_SetCheck(dlg, IDC_FIND_WHERE, scope ? IDC_FIND_MARKED : IDC_FIND_EVERYWHERE, 1);
    RB_SetCheck(dlg, IDC_FIND_FROM, r.fromstart ? IDC_FIND_FROM_START : IDC_FIND_FROM_CURRENT, 1);
    RB_SetCheck(dlg, IDC_FIND_WORDS, r.wordmode ? IDC_FIND_WORDS_ADJACENT : IDC_FIND_WORDS_ANYWHERE,
                1);
    if (!selectable) CT_Enable(dlg, IDC_FIND_MARKED, 0);
    find_scope(dlg, !scope);
    r.text[31] = 0;
    CBB_SetText(dlg, IDC_FIND_TEXT, nullptr, r.text);
    searchdlg_load_history(dlg, IDC_FIND_TEXT, "Keres");
    enable_word_modes(dlg);
    return 0;
  }
  if (msg != WM_COMMAND) return 0;
  switch (wParam) {
    case IDC_FIND_TEXT: enable_word_modes(dlg); return 0;
    case IDC_FIND_EVERYWHERE: find_scope(dlg, 1); return 0;
    case IDC_FIND_MARKED: find_scope(dlg, 0); return 0;
    case IDC_OK: {
      wchar_t text[32] = L"";
      CBB_GetText(dlg, IDC_FIND_TEXT, nullptr, text, 32);
      wcsncpy(r.text, text, 31);
      r.text[31] = 0;
      if (no_text(r.text)) {
        DestroyDialog(dlg, 0);
        return 0;
      }
      r.scope = RB_GetCheck(dlg, IDC_FIND_WHERE, IDC_FIND_EVERYWHERE) ? 0 : 1;
      r.fromstart = RB_GetCheck(dlg, IDC_FIND_FROM, IDC_FIND_FROM_CURRENT) ? 0 : 1;
      r.wordmode = RB_GetCheck(dlg, IDC_FIND_WORDS, IDC_FIND_WORDS_ANYWHERE) ? 0 : 1;
      char cwi[32] = "";
      CBB_GetText(dlg, IDC_FIND_TEXT, cwi, nullptr, sizeof cwi);
      searchdlg_update_history(dlg, IDC_FIND_TEXT, "Keres", cwi);
      DestroyDialog(dlg, 1);
      return 0;
    }
    case IDC_CANCEL: DestroyDialog(dlg, 0); return 0;
    case IDC_HELP: ShowHelp(dlg); return 0;
    default: return 0;
  }
}

// FINDPARADLG: a paragraph reference, optionally prefixed by one of the
// alternative codes that the cross-reference table gives for the text.
long fgv_keres_para(unsigned msg, unsigned wParam, unsigned long) {
  const int dlg = kParaDlg;
  if (msg == WM_INITDIALOG) {
    WaitCursor wait;
    int added = 0;
    int h = GetActiveChild();
    int slot = h > 0 && handle_to_tipus(h) > 0 ? handle_to_mt(h) : -1;
    int no = slot >= 0 ? xl_list_get_dbaseno(slot) : 0;
    if (no == 1 || no == 16 || no == 39) {
      const char* name = xl_text_textname(slot);
      for (int i = 0; name && name[0] && i < KERHIV_ROWS && KerhivKonv[i][0][0]; i++) {
        if (strncasecmp(KerhivKonv[i][1], name, KERHIV_FIELD) != 0) continue;
        if (!added++) CBB_AddItem(dlg, IDC_FINDPARA_LAW, KerhivKonv[i][3], nullptr);
        CBB_AddItem(dlg, IDC_FINDPARA_LAW, KerhivKonv[i][2], nullptr);
      }
    }
    if (added) {
      CBB_SetSelIndex(dlg, IDC_FINDPARA_LAW, 0);
    } else {
      CT_Enable(dlg, IDC_FINDPARA_LAW, 0);
      CT_Enable(dlg, IDC_FINDPARA_LAW_LABEL, 0);
    }
    return 0;
  }
  if (msg != WM_COMMAND) return 0;
  if (wParam == IDC_OK) {
    char code[KERHIV_FIELD] = "", para[64] = "";
    CBB_GetText(dlg, IDC_FINDPARA_LAW, code, nullptr, sizeof code);
    ET_GetText(dlg, IDC_FINDPARA_PARA, para, nullptr, sizeof para);
    std::string ref = std::string(code) + " " + para;
    snprintf(retstru_dlg_keres_para.text, sizeof retstru_dlg_keres_para.text, "%s", ref.c_str());
    DestroyDialog(dlg, 1);
  } else if (wParam == IDC_CANCEL) {
    DestroyDialog(dlg, 0);
  } else if (wParam == IDC_HELP) {
    ShowHelp(dlg);
  }
  return 0;
}

// ONLINESEARCH: words for the online service.
long fgv_keres_online(unsigned msg, unsigned wParam, unsigned long) {
  const int dlg = kOnlineDlg;
  tagKeresOnlineRet& r = retstru_dlg_keres_online;
  if (msg == WM_INITDIALOG) {
    WaitCursor wait;
    r.last[sizeof r.last - 1] = 0;
    CBB_SetText(dlg, IDC_FIND_TEXT, r.last, nullptr);
    searchdlg_load_history(dlg, IDC_FIND_TEXT, "Keres");
    return 0;
  }
  if (msg != WM_COMMAND) return 0;
  if (wParam == IDC_OK) {
    char words[128] = "";
    CBB_GetText(dlg, IDC_FIND_TEXT, words, nullptr, sizeof words);
    snprintf(r.query, sizeof r.query, "%s", words);
    snprintf(r.last, sizeof r.last, "%s", words);
    if (no_text(words)) {
      DestroyDialog(dlg, 0);
      return 0;
    }
    // Words whose request would not fit are refused here, before the
    // dialog has gone: the user is told, and the dialog stays with the words
    // to shorten (nor are they kept in the history). The request's own
    // check judges, on the active window's database; without one no request
    // can follow and only the query's room counts.
    char query[3 * sizeof words];
    int h = GetActiveChild();
    int slot = h > 0 ? handle_to_mt(h) : -1;
    if (searchdlg_online_query(words, query, sizeof query) != 0 || strlen(query) >= sizeof r.query ||
        (slot >= 0 && !online_search_fits(slot, query))) {
      r.query[0] = 0;
      online_search_too_long();
      return 0;
    }
    memcpy(r.query, query, strlen(query) + 1);
    searchdlg_update_history(dlg, IDC_FIND_TEXT, "Keres", words);
    DestroyDialog(dlg, 1);
  } else if (wParam == IDC_CANCEL) {
    DestroyDialog(dlg, 0);
  } else if (wParam == IDC_HELP) {
    ShowHelp(dlg);
  }
  return 0;
}
