// Document views: the thin layer between the application's Windows-style
// window calls and the document windows' M_ interface (views). The M_
// functions are declared here as the forwarders call them; the document
// windows define them. Relies on toolkit/tkwin.h for the procedure type.
#ifndef XT_VIEWS_FORWARD_H
#define XT_VIEWS_FORWARD_H

#include "toolkit/tkwin.h"

// --- The document-window interface the forwarders reach (defined in views).
int CreateListWindow(int id, int slot, char* caption, WndProcType proc, tag_MenuStr* menu,
                     int kind);
// These functions are declared without extern "C", so their parameter types are part of the linked
// symbol. Changing a type here but not in the definition declares a second overload, and the build
// then fails at link time instead of converting the argument.
int M_IsCreated(int id);
int M_DestroyWindow(int id);
int M_SetActiveChild(int id);
int M_GetActiveChild();
int M_TileChildren();
int M_CascadeChildren();
int M_Show2Window(int id1, int id2);
int M_GetWindowPos(int id, int* x, int* y, int* w, int* h);
int M_SetWindowPos(int id, int x, int y, int w, int h);
int M_GetFramePos(int* x, int* y, int* w, int* h);
int M_SetChildCaption(int id, char* text);
int M_GetChildCaption(int id, char* buffer, int size);
int M_NextMDIChild();
int M_PrevMDIChild();
// Takes ten colours, where M_CommonSetColor takes six. Both want freeold right after the id, an
// argument the st_ setcolor functions do not have, so a forwarder has to supply it itself.
int M_ListWinSetColor(int id, int freeold, long c1, long c2, long c3, long c4, long c5, long c6,
                      long c7, long c8, long c9, long c10);
int M_CommonSetColor(int id, int freeold, long c1, long c2, long c3, long c4, long c5, long c6);
int M_frissit(int id);
int M_ujratolt(int id);
int M_frissit_mind(int first, int last);
int M_ujratolt_mind(int first, int last);
// Has room for two results, while M_kerdezelsosor has room for one; a caller that needs the last
// row as well cannot use the shorter call.
int M_kerdezlathato(int id, int* first, int* last);
int M_kerdezelsosor(int id, int* first);
int M_kerdezaktiv(int id, int* current);
int M_gotoline(int id, int row);
int M_change_mt(int id, int slot, int newid);
// All six arguments are plain ints, so the compiler accepts them in the wrong order. Range and
// parity come before the from and to pair, and startnum comes last.
int M_nyomtat(int id, int range, int parity, int from, int to, int startnum);
int M_clipboard(int id, int mode);

// --- Window creation by kind (name and extra arguments unused).
int CreateCimmutWindow(int id, int slot, char* title, WndProcType proc, tag_MenuStr* menu,
                       const char* name);
// The title is a plain char*, so standard C++ since C++11 refuses a string literal there; pass a
// writable buffer. The name is const char* and does accept a literal.
int CreateAlcimWindow(int id, int slot, char* title, WndProcType proc, tag_MenuStr* menu,
                      const char* name);
int CreateTargyszoWindow(int id, int slot, char* title, WndProcType proc, tag_MenuStr* menu,
                         const char* name);
int CreateLbjLstWindow(int id, int slot, char* title, WndProcType proc, tag_MenuStr* menu,
                       const char* name);
// Only this function and CreateWMFWindow take an extra int after the name. It has no default
// value, so each call has to pass one.
int CreateJogszabWindow(int id, int slot, char* title, WndProcType proc, tag_MenuStr* menu,
                        const char* name, int extra);
int CreateLbjWindow(int id, int slot, char* title, WndProcType proc, tag_MenuStr* menu,
                    const char* name);
int CreateCenterWindow(int id, int slot, char* title, WndProcType proc, tag_MenuStr* menu,
                       const char* name);
int CreateWMFWindow(int id, int slot, char* title, WndProcType proc, tag_MenuStr* menu,
                    const char* name, int extra);

// --- Per-kind forwarders.
int st_cimmut_frissit(int id);
int st_lbjlst_frissit(int id);
int st_targyszo_frissit(int id);
int st_alcim_frissit(int id);
int st_jogszab_frissit(int id);
int st_lbj_frissit(int id);
// M_frissit takes the id alone, so the second argument has no counterpart there. It has no default
// either, and callers must still pass a value.
int st_center_frissit(int id, int unused);
int st_cimmut_ujratolt(int id);
int st_lbjlst_ujratolt(int id);
int st_targyszo_ujratolt(int id);
int st_alcim_ujratolt(int id);
// As with st_center_frissit, the second argument exists in this signature alone: M_ujratolt has no
// parameter to receive it.
int st_jogszab_ujratolt(int id, int unused);
int st_lbj_ujratolt(int id);
int st_WMF_ujratolt(int id);
// Takes a first and last pair in place of a single id, in the same order as M_frissit_mind. Both
// are ints, so a swapped pair still compiles.
int st_frissit_mind(int first, int last);
int st_ujratolt_mind(int first, int last);
int st_cimmut_kerdezaktiv(int id, int* current);
int st_targyszo_kerdezaktiv(int id, int* current);
int st_alcim_kerdezaktiv(int id, int* current);
int st_lbjlst_kerdezaktiv(int id, int* current);
int st_jogszab_kerdezaktiv(int id, int* current);
int st_center_kerdezaktiv(int id, int* current);
int st_cimmut_kerdezlathato(int id, int* first, int* last);
int st_targyszo_kerdezlathato(int id, int* first, int* last);
int st_alcim_kerdezlathato(int id, int* first, int* last);
int st_lbjlst_kerdezlathato(int id, int* first, int* last);
// This kind is asked for its first row only, in the shape of M_kerdezelsosor. The four kinds above
// also return a last row, so code written for them needs a separate path here.
int st_jogszab_kerdezelsosor(int id, int* first);
int st_cimmut_gotoline(int id, int row);
int st_targyszo_gotoline(int id, int row);
int st_alcim_gotoline(int id, int row);
int st_lbjlst_gotoline(int id, int row);
int st_jogszab_gotoline(int id, int row);
int st_center_gotoline(int id, int row);
int st_cimmut_clipboard(int id, int mode);
int st_targyszo_clipboard(int id, int mode);
int st_alcim_clipboard(int id, int mode);
int st_lbjlst_clipboard(int id, int mode);
int st_jogszab_clipboard(int id, int mode);
// Has the same signature as st_jogszab_clipboard, so the compiler cannot notice when one is called
// in place of the other.
int st_jogszab_clipboard2(int id, int mode);
int st_lbj_clipboard(int id, int mode);
// Print forwarders: always -2; the page-number check and preview are unused.
int st_cimmut_nyomtat(int id, int range, int parity, int check, int from, int to, int startnum,
                      int preview);
int st_jogszab_nyomtat(int id, int range, int parity, int check, int from, int to, int startnum,
                       int preview);
int st_center_nyomtat(int id, int range, int parity, int check, int from, int to, int startnum,
                      int preview);
// This forwarder and the next three have no startnum, although M_nyomtat requires one as its last
// argument. Here the argument after `to` is preview, so a call copied from the longer form does
// not compile.
int st_alcim_nyomtat(int id, int range, int parity, int check, int from, int to, int preview);
int st_lbj_nyomtat(int id, int range, int parity, int check, int from, int to, int preview);
int st_lbjlst_nyomtat(int id, int range, int parity, int check, int from, int to, int preview);
int st_targyszo_nyomtat(int id, int range, int parity, int check, int from, int to, int preview);
// The ten-colour forwarders match M_ListWinSetColor without its freeold argument. The two
// six-colour ones further down match M_CommonSetColor in the same way.
int st_cimmut_setcolor(int id, long c1, long c2, long c3, long c4, long c5, long c6, long c7,
                       long c8, long c9, long c10);
int st_lbjlst_setcolor(int id, long c1, long c2, long c3, long c4, long c5, long c6, long c7,
                       long c8, long c9, long c10);
int st_alcim_setcolor(int id, long c1, long c2, long c3, long c4, long c5, long c6, long c7,
                      long c8, long c9, long c10);
int st_targyszo_setcolor(int id, long c1, long c2, long c3, long c4, long c5, long c6, long c7,
                         long c8, long c9, long c10);
int st_jogszab_setcolor(int id, long c1, long c2, long c3, long c4, long c5, long c6);
int st_lbj_setcolor(int id, long c1, long c2, long c3, long c4, long c5, long c6);
int st_jogszab_changemt(int id, int slot, int newid);

// --- Frame-level window calls.
int GetActiveChild();
int SetActiveChild(int id);
int IsCreated(int id);
int MyDestroyWindow(int id);
int TileChildren();
int CascadeChildren();
int Show2Window(int id1, int id2);
int GetWindowPos(int id, int* x, int* y, int* w, int* h);
// Win32 has its own SetWindowPos, which takes a window handle and more arguments. This one is an
// overload told apart by its int id and its five parameters.
int SetWindowPos(int id, int x, int y, int w, int h);
int GetFramePos(int* x, int* y, int* w, int* h);
int SetChildCaption(int id, char* text);
int GetChildCaption(int id, char* buffer, int size);
int NextMDIChild();
int PrevMDIChild();
// RefreshWindow and ApplYield return nothing, so unlike the int functions around them they cannot
// report a failure to the caller.
void RefreshWindow();
void ApplYield();
// The handle comes back as an int, which is 32 bits wide on the usual 64-bit platforms. It cannot
// carry a full pointer there and should not be cast to one.
int GetChildHandle(int x);
int GetApplHandle();

#endif
