// Windowing toolkit: platform stubs and small platform queries. Relies on
// libc, on toolkit/mdi.h for closing every child and, for the font
// families, toolkit/fontroad.h.
#include "toolkit/stubs.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "toolkit/fontroad.h"
#include "toolkit/mdi.h"

int ShowHelp(int) { return 0; }
int ShowHelpFile(const char*, int) { return 0; }
long GetOpenedTime(int) { return 0; }
int ShowFootnote(int, int) { return -1; }
int ChooseColorDialog(int, int*, int*, int*) { return -1; }
int StartKelmominta(const char*) { return 0; }
int StartKelmoDemo(const char*) { return 0; }
int GetURL(const char*, const char*, const char*, const char*, int) { return 0; }
int SendMail(const char*) { return 0; }
int SendMail(const char*, const char*, const char*) { return 0; }
void SetCP852(int) {}
int IsCP852() { return 0; }
void ShowOutlookBar() {}
void HideOutlookBar() {}
void StopExeFile(int) {}

char* GetWndParam(int) {
  static char param[10];
  param[0] = 0;
  return param;
}

int MyDestroyAllWindow() {
  int printed = printf("\nMyDestroyAllwindow\n");
  if (!FirstWin) return printed;
  // Each child closes as its close button closes it, so its owner hears of
  // it as of any close (inside an event, once the event is over). The
  // active one goes last: the focus is not handed from child to child.
  MDIChild_tag* active = GetActiveMDIChild(FirstWin);
  int last = active ? active->slot : -1;
  for (int i = 0; i < FirstWin->childcount; i++) {
    MDIChild_tag* c = MDIChildOfSlot(FirstWin, i);
    if (c && i != last) CloseMDIChild(c);
  }
  if (MDIChild_tag* c = MDIChildOfSlot(FirstWin, last)) CloseMDIChild(c);
  return printed;
}

int IsDestroyed() { return 0; }

const char* EngineGetPlatform() { return "UNIX"; }

char* GetFontList() {
  // The Xft road draws with any installed family; the core road knows three.
  std::vector<std::string> names;
  if (tk_xft_wanted())
    for (const std::string& n : tk_fontconfig_families())
      if (n.size() < 30) names.push_back(n);  // a cut name would find no face
  if (names.empty()) names = {"Courier", "Helvetica", "Times"};
  char* list = (char*)calloc(names.size() + 1, 30);
  if (!list) return nullptr;
  for (size_t i = 0; i < names.size(); i++) snprintf(list + 30 * i, 30, "%s", names[i].c_str());
  return list;
}

char* GetCurrentDir(char* buffer, int size) {
  if (!buffer || size <= 0) return buffer;
  buffer[0] = 0;
  char dir[4096];
  if (!getcwd(dir, sizeof dir)) return buffer;
  snprintf(buffer, size, "%s/", dir);
  return buffer;
}

char* GetWorkingDir(char* buffer, int size) { return GetCurrentDir(buffer, size); }
