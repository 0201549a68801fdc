// Tests of the window forwarders: each st_ call and frame-level call reaches
// the right M_ operation of the document windows with the right arguments
// and result. The M_ interface is replaced here by recording fakes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "views/forward.h"

namespace {

// Shared log of the recording fakes below. The test clears it before a case and reads it
// afterwards, so an entry left over from an earlier case would break the count of one call.
std::vector<std::string> calls;
void rec(const std::string& s) { calls.push_back(s); }
// Joins the numbers with commas and no spaces, the form the expected strings use: {4001, 4002}
// gives 4001,4002. The separator depends on whether the text built so far is empty, so no comma
// leads.
std::string args(std::initializer_list<long> v) {
  std::string s;
  for (long x : v) s += (s.empty() ? "" : ",") + std::to_string(x);
  return s;
}

}  // namespace

// The title, the window procedure and the menu are not recorded, which lets the cases pass null
// for the last two. Returning the id shows whether the forwarder hands the result back.
int CreateListWindow(int id, int slot, char*, WndProcType, tag_MenuStr*, int kind) {
  rec("CreateListWindow " + args({id, slot, kind}));
  return id;
}
// Records its call like the others, so a case whose forwarder also asked this would find two
// entries and fail.
int M_IsCreated(int id) { rec("IsCreated " + args({id})); return 1; }
// No other fake here returns 5, so a forwarder that answered with a value of its own would show.
int M_DestroyWindow(int id) { rec("DestroyWindow " + args({id})); return 5; }
int M_SetActiveChild(int id) { rec("SetActiveChild " + args({id})); return -1; }
int M_GetActiveChild() { rec("GetActiveChild"); return 4003; }
int M_TileChildren() { rec("TileChildren"); return 0; }
int M_CascadeChildren() { rec("CascadeChildren"); return 0; }
int M_Show2Window(int a, int b) { rec("Show2Window " + args({a, b})); return 1; }
int M_GetWindowPos(int id, int* x, int* y, int* w, int* h) { rec("GetWindowPos " + args({id})); *x = 1; *y = 2; *w = 3; *h = 4; return 0; }
int M_SetWindowPos(int id, int x, int y, int w, int h) { rec("SetWindowPos " + args({id, x, y, w, h})); return 0; }
int M_GetFramePos(int* x, int* y, int* w, int* h) { rec("GetFramePos"); *x = *y = *w = *h = 9; return 0; }
int M_SetChildCaption(int id, char* t) { rec("SetChildCaption " + args({id}) + " " + t); return 0; }
// Empties the caller's buffer as well as recording, so the case that calls it leaves the shared
// title blank.
int M_GetChildCaption(int id, char* b, int n) { rec("GetChildCaption " + args({id, n})); b[0] = 0; return 0; }
int M_NextMDIChild() { rec("NextMDIChild"); return 0; }
int M_PrevMDIChild() { rec("PrevMDIChild"); return 0; }
// Logs the values in parameter order. The case passes 1 to 10 after the id and expects 2001,1,1,2
// and so on: the first 1 is f, supplied by the forwarder, and the second is c1.
int M_ListWinSetColor(int id, int f, long c1, long c2, long c3, long c4, long c5, long c6, long c7, long c8, long c9, long c10) {
  rec("ListWinSetColor " + args({id, f, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10}));
  return 0;
}
int M_CommonSetColor(int id, int f, long c1, long c2, long c3, long c4, long c5, long c6) {
  rec("CommonSetColor " + args({id, f, c1, c2, c3, c4, c5, c6}));
  return 1;
}
// The result 7 differs from the 8 of M_ujratolt, so a forwarder that reached the wrong one of the
// two fails on its result as well as on the log.
int M_frissit(int id) { rec("frissit " + args({id})); return 7; }
int M_ujratolt(int id) { rec("ujratolt " + args({id})); return 8; }
int M_frissit_mind(int a, int b) { rec("frissit_mind " + args({a, b})); return 0; }
int M_ujratolt_mind(int a, int b) { rec("ujratolt_mind " + args({a, b})); return 0; }
// Gives 10 and 20 through the pointers. The case adds them to the result 0 and expects 30, so a
// pointer lost on the way changes the sum; the next two fakes use 11 and 12 likewise.
int M_kerdezlathato(int id, int* f, int* l) { rec("kerdezlathato " + args({id})); *f = 10; *l = 20; return 0; }
int M_kerdezelsosor(int id, int* f) { rec("kerdezelsosor " + args({id})); *f = 11; return 0; }
int M_kerdezaktiv(int id, int* c) { rec("kerdezaktiv " + args({id})); *c = 12; return 0; }
int M_gotoline(int id, int row) { rec("gotoline " + args({id, row})); return -1; }
int M_change_mt(int id, int slot, int nid) { rec("change_mt " + args({id, slot, nid})); return 1; }
// Returns 0 although the print cases expect -2, so the -2 has to come from the forwarders
// themselves.
int M_nyomtat(int id, int r, int p, int from, int to, int start) { rec("nyomtat " + args({id, r, p, from, to, start})); return 0; }
// The 99 must not come through: the case expects 0 from st_jogszab_clipboard2.
int M_clipboard(int id, int mode) { rec("clipboard " + args({id, mode})); return 99; }

namespace {

// One row of the table: the call, the value it must return and the single log entry it must leave.
// An empty expect means that no M_ operation may be reached.
struct Case {
  const char* name;
  // std::function lets lambdas with and without captures share one field.
  std::function<int()> call;
  int result;
  const char* expect;
};

TEST(Forwarders, ReachTheirOperation) {
  // Writable, since the calls take char*, and shared by the cases. The SetChildCaption case needs
  // the text "cim", so it must stay ahead of the GetChildCaption case, whose fake blanks the
  // buffer.
  char title[] = "cim";
  // Targets for the pointer results. The lambdas make the call in a statement of its own before
  // adding a and b, because the operands of one sum have no fixed order of evaluation.
  int a = 0, b = 0;
  // The print rows use distinct numbers to show which arguments get through: 1,2,3,4,5,6,7 after
  // id 2001 arrives as 1,2,4,5,6, without the 3 and the 7. For the center, targyszo and lbj
  // windows the last value sent on is a fixed 1.
  const Case cases[] = {
      {"CreateCimmutWindow", [&] { return CreateCimmutWindow(2001, 1, title, nullptr, nullptr, "n"); }, 2001, "CreateListWindow 2001,1,0"},
      {"CreateAlcimWindow", [&] { return CreateAlcimWindow(4101, 1, title, nullptr, nullptr, "n"); }, 4101, "CreateListWindow 4101,1,1"},
      {"CreateTargyszoWindow", [&] { return CreateTargyszoWindow(4401, 1, title, nullptr, nullptr, "n"); }, 4401, "CreateListWindow 4401,1,2"},
      {"CreateLbjLstWindow", [&] { return CreateLbjLstWindow(4301, 1, title, nullptr, nullptr, "n"); }, 4301, "CreateListWindow 4301,1,3"},
      {"CreateJogszabWindow", [&] { return CreateJogszabWindow(4001, 1, title, nullptr, nullptr, "n", 5); }, 4001, "CreateListWindow 4001,1,4"},
      {"CreateLbjWindow", [&] { return CreateLbjWindow(4201, 1, title, nullptr, nullptr, "n"); }, 4201, "CreateListWindow 4201,1,5"},
      {"CreateCenterWindow", [&] { return CreateCenterWindow(3001, 1, title, nullptr, nullptr, "n"); }, 3001, "CreateListWindow 3001,1,6"},
      {"CreateWMFWindow", [&] { return CreateWMFWindow(4601, 1, title, nullptr, nullptr, "n", 3); }, 4601, "CreateListWindow 4601,1,7"},
      {"st_cimmut_frissit", [] { return st_cimmut_frissit(2001); }, 7, "frissit 2001"},
      {"st_center_frissit", [] { return st_center_frissit(3001, 77); }, 7, "frissit 3001"},
      {"st_lbj_frissit", [] { return st_lbj_frissit(4201); }, 7, "frissit 4201"},
      {"st_jogszab_ujratolt", [] { return st_jogszab_ujratolt(4001, 5); }, 8, "ujratolt 4001"},
      {"st_alcim_ujratolt", [] { return st_alcim_ujratolt(4101); }, 8, "ujratolt 4101"},
      {"st_WMF_ujratolt", [] { return st_WMF_ujratolt(4601); }, 0, ""},
      {"st_frissit_mind", [] { return st_frissit_mind(4000, 4099); }, 0, "frissit_mind 4000,4099"},
      {"st_ujratolt_mind", [] { return st_ujratolt_mind(2000, 2999); }, 0, "ujratolt_mind 2000,2999"},
      {"st_center_kerdezaktiv", [&] { int r = st_center_kerdezaktiv(3001, &a); return r + a; }, 12, "kerdezaktiv 3001"},
      {"st_lbjlst_kerdezlathato", [&] { int r = st_lbjlst_kerdezlathato(4301, &a, &b); return r + a + b; }, 30, "kerdezlathato 4301"},
      {"st_jogszab_kerdezelsosor", [&] { int r = st_jogszab_kerdezelsosor(4001, &a); return r + a; }, 11, "kerdezelsosor 4001"},
      {"st_targyszo_gotoline", [] { return st_targyszo_gotoline(4401, 6); }, -1, "gotoline 4401,6"},
      {"st_jogszab_clipboard2", [] { return st_jogszab_clipboard2(4001, 2); }, 0, "clipboard 4001,2"},
      {"st_cimmut_nyomtat", [] { return st_cimmut_nyomtat(2001, 1, 2, 3, 4, 5, 6, 7); }, -2, "nyomtat 2001,1,2,4,5,6"},
      {"st_jogszab_nyomtat", [] { return st_jogszab_nyomtat(4001, 1, 2, 3, 4, 5, 6, 7); }, -2, "nyomtat 4001,1,2,4,5,6"},
      {"st_center_nyomtat", [] { return st_center_nyomtat(3001, 1, 2, 3, 4, 5, 6, 7); }, -2, "nyomtat 3001,1,2,4,5,1"},
      {"st_targyszo_nyomtat", [] { return st_targyszo_nyomtat(4401, 1, 2, 3, 4, 5, 6); }, -2, "nyomtat 4401,1,2,4,5,1"},
      {"st_lbj_nyomtat", [] { return st_lbj_nyomtat(4201, 0, 0, 1, 1, 9, 0); }, -2, "nyomtat 4201,0,0,1,9,1"},
      {"st_cimmut_setcolor", [] { return st_cimmut_setcolor(2001, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10); }, 0, "ListWinSetColor 2001,1,1,2,3,4,5,6,7,8,9,10"},
      {"st_jogszab_setcolor", [] { return st_jogszab_setcolor(4001, 1, 2, 3, 4, 5, 6); }, 1, "CommonSetColor 4001,1,1,2,3,4,5,6"},
      {"st_jogszab_changemt", [] { return st_jogszab_changemt(4001, 3, 4003); }, 1, "change_mt 4001,3,4003"},
      {"GetActiveChild", [] { return GetActiveChild(); }, 4003, "GetActiveChild"},
      {"SetActiveChild", [] { return SetActiveChild(4003); }, -1, "SetActiveChild 4003"},
      {"MyDestroyWindow", [] { return MyDestroyWindow(4003); }, 5, "DestroyWindow 4003"},
      {"Show2Window", [] { return Show2Window(4001, 4002); }, 1, "Show2Window 4001,4002"},
      {"SetWindowPos", [] { return SetWindowPos(4001, 1, 2, 3, 4); }, 0, "SetWindowPos 4001,1,2,3,4"},
      {"SetChildCaption", [&] { return SetChildCaption(4001, title); }, 0, "SetChildCaption 4001 cim"},
      {"GetChildCaption", [&] { return GetChildCaption(4001, title, 4); }, 0, "GetChildCaption 4001,4"},
      {"PrevMDIChild", [] { return PrevMDIChild(); }, 0, "PrevMDIChild"},
      {"GetChildHandle", [] { return GetChildHandle(5); }, 0, ""},
      {"GetApplHandle", [] { return GetApplHandle(); }, 0, ""},
  };
  for (const Case& c : cases) {
    // Must come before the call, which happens inside the next line.
    calls.clear();
    EXPECT_EQ(c.result, c.call()) << c.name;
    if (*c.expect) {
      // Guards calls[0] below. A failure here ends the whole test, so the cases after it do not
      // run.
      ASSERT_EQ(1u, calls.size()) << c.name;
      EXPECT_EQ(c.expect, calls[0]) << c.name;
    } else {
      EXPECT_TRUE(calls.empty()) << c.name;
    }
  }
}

}  // namespace
