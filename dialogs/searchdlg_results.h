// Dialogs: the result records of the search dialogs (relations, online
// search, jump to a law, gazette issue, find text, find paragraph, link
// target, subject keywords). One global record per dialog, filled on OK and
// read by the search and jump commands; zeroed at start (the gazette's
// publication number starts at -1) and kept between runs.
// Relies on nothing.
#ifndef XT_DIALOGS_SEARCHDLG_RESULTS_H
#define XT_DIALOGS_SEARCHDLG_RESULTS_H

#include <cwchar>

// KAPCSOLATDLG: the law whose relations are listed.
struct tag_retstru_dlg_keres_kapcsolatok {
  int ev;            // year
  int szam;          // number, 0 to 65535
  char kiterj[4];    // issuer code (first four characters of its file-name code)
  char betu;         // issuer's kind letter
  char para[16];     // paragraph text
};
extern tag_retstru_dlg_keres_kapcsolatok retstru_dlg_keres_kapcsolatok;

// ONLINESEARCH: the query sent to the online service (query: the words with
// every blank as "%20"; last: the words as typed, shown at the next start).
// The online loader that sends it declares and holds the record.
#if __has_include("online/update.h")
#include "online/update.h"
#else
struct tagKeresOnlineRet {
  char query[128];
  char last[128];
};
extern tagKeresOnlineRet retstru_dlg_keres_online;
#endif

// DIRECTDLG, DIRECTDLGDB: the law to jump to.
struct tag_retstru_dlg_keres_ugras {
  int ev;           // year
  int sorszam;      // serial number
  char kiterj[4];   // issuer code
  char betu;        // kind letter, (char)255 when no issuer was chosen
  char rovid[16];   // abbreviation text
  char celex[64];   // CELEX number text, "" when not given
};
extern tag_retstru_dlg_keres_ugras retstru_dlg_keres_ugras;

// KOZLONYSZUKITDLG: the gazette issue.
struct tag_retstru_dlg_keres_kozlony {
  int kiadvany;      // publication number, -1 at program start
  int ev;            // year
  char szam[16];     // issue number
  char leiras[16];   // issue description
};
extern tag_retstru_dlg_keres_kozlony retstru_dlg_keres_kozlony;

// FINDDLG: the text searched in the active window.
struct tag_retstru_dlg_keres_szoveg {
  wchar_t text[32];  // the text, terminated
  int scope;         // 1: only the selected lines or paragraphs
  int fromstart;     // 1: from the first line, 0: from the current one
  int wordmode;      // word mode handed to the text search
};
extern tag_retstru_dlg_keres_szoveg retstru_dlg_keres_szoveg;

// FINDPARADLG: the paragraph reference ("<code> <paragraph>").
struct tag_retstru_dlg_keres_para {
  char text[32];
};
extern tag_retstru_dlg_keres_para retstru_dlg_keres_para;

// LINKDLG: the chosen row of the link list.
extern int retstru_dlg_keres_link;

// TARGYSZODLG: the link target of the chosen keyword, as xl_tszo_getkerhiv
// fills it.
struct tag_retstru_dlg_keres_targyszavak {
  char fname[32];  // the text's file name
  char line[32];   // the line number as decimal text
};
extern tag_retstru_dlg_keres_targyszavak retstru_dlg_keres_targyszavak;

// INPUTSTRDLG: the words of the keyword search.
struct tag_retstru_dlg_keres_targyszavak_szavak {
  char words[32];
  int option;  // check box 270
  int within;  // 1: search within the listed keywords
};
extern tag_retstru_dlg_keres_targyszavak_szavak retstru_dlg_keres_targyszavak_szavak;

#endif
