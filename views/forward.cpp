// Document views: forwarders from the application's window calls to the
// document windows' M_ interface, and the window-creation calls by kind.
// Relies on the M_ functions of the document windows (views) and szinkron.
#include "views/forward.h"

#include "toolkit/tkerr.h"

// Folds a separate set of calls for each kind of window into one shared set of functions that tell
// windows apart by id alone. The kind is stated once, as the last argument of CreateListWindow;
// after that the id passes through unchanged, so two calls with the same ending, such as the
// gotoline ones, do the same thing for the same id. Nothing is stored or checked here. Results
// come back as the M_ function gave them, except where a wrapper puts a fixed value in their
// place, as the clipboard and print calls do.
int CreateCimmutWindow(int id, int slot, char* t, WndProcType p, tag_MenuStr* m, const char*) {
  return CreateListWindow(id, slot, t, p, m, 0);
}
// The last argument is the only difference between the creators, 0 to 7 in the order they stand
// here. Two creators given the same number would make windows of the same kind. The unnamed text
// parameter is accepted but dropped.
int CreateAlcimWindow(int id, int slot, char* t, WndProcType p, tag_MenuStr* m, const char*) {
  return CreateListWindow(id, slot, t, p, m, 1);
}
int CreateTargyszoWindow(int id, int slot, char* t, WndProcType p, tag_MenuStr* m, const char*) {
  return CreateListWindow(id, slot, t, p, m, 2);
}
int CreateLbjLstWindow(int id, int slot, char* t, WndProcType p, tag_MenuStr* m, const char*) {
  return CreateListWindow(id, slot, t, p, m, 3);
}
// Both the text and the trailing int are dropped; the int stays in the signature so that callers
// passing it still match.
int CreateJogszabWindow(int id, int slot, char* t, WndProcType p, tag_MenuStr* m, const char*,
                        int) {
  return CreateListWindow(id, slot, t, p, m, 4);
}
int CreateLbjWindow(int id, int slot, char* t, WndProcType p, tag_MenuStr* m, const char*) {
  return CreateListWindow(id, slot, t, p, m, 5);
}
int CreateCenterWindow(int id, int slot, char* t, WndProcType p, tag_MenuStr* m, const char*) {
  return CreateListWindow(id, slot, t, p, m, 6);
}
int CreateWMFWindow(int id, int slot, char* t, WndProcType p, tag_MenuStr* m, const char*, int) {
  return CreateListWindow(id, slot, t, p, m, 7);
}

int st_cimmut_frissit(int id) { return M_frissit(id); }
int st_lbjlst_frissit(int id) { return M_frissit(id); }
int st_targyszo_frissit(int id) { return M_frissit(id); }
int st_alcim_frissit(int id) { return M_frissit(id); }
int st_jogszab_frissit(int id) { return M_frissit(id); }
int st_lbj_frissit(int id) { return M_frissit(id); }
// The second argument has no effect: the call forwards the id alone, like its neighbours.
int st_center_frissit(int id, int) { return M_frissit(id); }

int st_cimmut_ujratolt(int id) { return M_ujratolt(id); }
int st_lbjlst_ujratolt(int id) { return M_ujratolt(id); }
int st_targyszo_ujratolt(int id) { return M_ujratolt(id); }
int st_alcim_ujratolt(int id) { return M_ujratolt(id); }
int st_jogszab_ujratolt(int id, int) { return M_ujratolt(id); }
int st_lbj_ujratolt(int id) { return M_ujratolt(id); }
// Returns 0 without reaching M_ujratolt, so for this kind the call leaves the window as it is.
int st_WMF_ujratolt(int) { return 0; }
int st_frissit_mind(int first, int last) { return M_frissit_mind(first, last); }
int st_ujratolt_mind(int first, int last) { return M_ujratolt_mind(first, last); }

// The caller's pointer is handed on untouched, so whatever is written through it comes from the M_
// function.
int st_cimmut_kerdezaktiv(int id, int* c) { return M_kerdezaktiv(id, c); }
int st_targyszo_kerdezaktiv(int id, int* c) { return M_kerdezaktiv(id, c); }
int st_alcim_kerdezaktiv(int id, int* c) { return M_kerdezaktiv(id, c); }
int st_lbjlst_kerdezaktiv(int id, int* c) { return M_kerdezaktiv(id, c); }
int st_jogszab_kerdezaktiv(int id, int* c) { return M_kerdezaktiv(id, c); }
int st_center_kerdezaktiv(int id, int* c) { return M_kerdezaktiv(id, c); }

int st_cimmut_kerdezlathato(int id, int* f, int* l) { return M_kerdezlathato(id, f, l); }
int st_targyszo_kerdezlathato(int id, int* f, int* l) { return M_kerdezlathato(id, f, l); }
int st_alcim_kerdezlathato(int id, int* f, int* l) { return M_kerdezlathato(id, f, l); }
int st_lbjlst_kerdezlathato(int id, int* f, int* l) { return M_kerdezlathato(id, f, l); }
// Takes one output where the calls above take two, and goes to a different M_ function, so it
// can't be swapped for them.
int st_jogszab_kerdezelsosor(int id, int* f) { return M_kerdezelsosor(id, f); }

int st_cimmut_gotoline(int id, int row) { return M_gotoline(id, row); }
int st_targyszo_gotoline(int id, int row) { return M_gotoline(id, row); }
int st_alcim_gotoline(int id, int row) { return M_gotoline(id, row); }
int st_lbjlst_gotoline(int id, int row) { return M_gotoline(id, row); }
int st_jogszab_gotoline(int id, int row) { return M_gotoline(id, row); }
int st_center_gotoline(int id, int row) { return M_gotoline(id, row); }

// M_clipboard's result, if it has one, is not passed on: the clipboard wrappers return 0 whatever
// happened.
int st_cimmut_clipboard(int id, int mode) { M_clipboard(id, mode); return 0; }
int st_targyszo_clipboard(int id, int mode) { M_clipboard(id, mode); return 0; }
int st_alcim_clipboard(int id, int mode) { M_clipboard(id, mode); return 0; }
int st_lbjlst_clipboard(int id, int mode) { M_clipboard(id, mode); return 0; }
int st_jogszab_clipboard(int id, int mode) { M_clipboard(id, mode); return 0; }
int st_jogszab_clipboard2(int id, int mode) { M_clipboard(id, mode); return 0; }
int st_lbj_clipboard(int id, int mode) { M_clipboard(id, mode); return 0; }

// The fourth and last arguments are dropped, and startnum is passed on. The return value is a
// constant -2 for every print wrapper, so it tells the caller nothing about how M_nyomtat went.
int st_cimmut_nyomtat(int id, int range, int parity, int, int from, int to, int startnum, int) {
  M_nyomtat(id, range, parity, from, to, startnum);
  return -2;
}
int st_jogszab_nyomtat(int id, int range, int parity, int, int from, int to, int startnum, int) {
  M_nyomtat(id, range, parity, from, to, startnum);
  return -2;
}
// Same parameter list as the two above, but the seventh argument is ignored and 1 goes in its
// place: with from 2, to 5 and 9 as the seventh, M_nyomtat receives 2, 5, 1.
int st_center_nyomtat(int id, int range, int parity, int, int from, int to, int, int) {
  M_nyomtat(id, range, parity, from, to, 1);
  return -2;
}
// One parameter shorter than the calls above: there is no start number to give, so 1 is supplied.
// The last int is dropped.
int st_alcim_nyomtat(int id, int range, int parity, int, int from, int to, int) {
  M_nyomtat(id, range, parity, from, to, 1);
  return -2;
}
int st_lbj_nyomtat(int id, int range, int parity, int, int from, int to, int) {
  M_nyomtat(id, range, parity, from, to, 1);
  return -2;
}
int st_lbjlst_nyomtat(int id, int range, int parity, int, int from, int to, int) {
  M_nyomtat(id, range, parity, from, to, 1);
  return -2;
}
int st_targyszo_nyomtat(int id, int range, int parity, int, int from, int to, int) {
  M_nyomtat(id, range, parity, from, to, 1);
  return -2;
}

// Defines a whole function taking ten colours, handed on in the same order after a fixed second
// argument of 1. The uses below need no semicolon because the expansion ends with the function's
// closing brace.
#define XT_LISTCOLOR(name)                                                                    \
  int name(int id, long c1, long c2, long c3, long c4, long c5, long c6, long c7, long c8,   \
           long c9, long c10) {                                                               \
    return M_ListWinSetColor(id, 1, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10);                 \
  }
XT_LISTCOLOR(st_cimmut_setcolor)
XT_LISTCOLOR(st_lbjlst_setcolor)
XT_LISTCOLOR(st_alcim_setcolor)
XT_LISTCOLOR(st_targyszo_setcolor)
#undef XT_LISTCOLOR

int st_jogszab_setcolor(int id, long c1, long c2, long c3, long c4, long c5, long c6) {
  return M_CommonSetColor(id, 1, c1, c2, c3, c4, c5, c6);
}
// Six colours and M_CommonSetColor here, against ten and M_ListWinSetColor for the macro's
// functions.
int st_lbj_setcolor(int id, long c1, long c2, long c3, long c4, long c5, long c6) {
  return M_CommonSetColor(id, 1, c1, c2, c3, c4, c5, c6);
}
int st_jogszab_changemt(int id, int slot, int newid) { return M_change_mt(id, slot, newid); }

int GetActiveChild() { return M_GetActiveChild(); }
int SetActiveChild(int id) { return M_SetActiveChild(id); }
int IsCreated(int id) { return M_IsCreated(id); }
int MyDestroyWindow(int id) { return M_DestroyWindow(id); }
int TileChildren() { return M_TileChildren(); }
int CascadeChildren() { return M_CascadeChildren(); }
int Show2Window(int id1, int id2) { return M_Show2Window(id1, id2); }
int GetWindowPos(int id, int* x, int* y, int* w, int* h) { return M_GetWindowPos(id, x, y, w, h); }
int SetWindowPos(int id, int x, int y, int w, int h) { return M_SetWindowPos(id, x, y, w, h); }
int GetFramePos(int* x, int* y, int* w, int* h) { return M_GetFramePos(x, y, w, h); }
int SetChildCaption(int id, char* text) { return M_SetChildCaption(id, text); }
int GetChildCaption(int id, char* buffer, int size) { return M_GetChildCaption(id, buffer, size); }
int NextMDIChild() { return M_NextMDIChild(); }
int PrevMDIChild() { return M_PrevMDIChild(); }
// Same single call as ApplYield, so a change to szinkron(0) affects both; no window is singled
// out.
void RefreshWindow() { szinkron(0); }
void ApplYield() { szinkron(0); }
// Yields 0 for every id, so the result can't be used to tell windows apart.
int GetChildHandle(int) { return 0; }
int GetApplHandle() { return 0; }
