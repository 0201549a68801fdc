// Windowing toolkit: calls of the Windows-style interface that do nothing or
// little on this platform (help, mail, outlook bar, code-page switch) and
// the small platform queries. Relies on libc only.
#ifndef XT_TOOLKIT_STUBS_H
#define XT_TOOLKIT_STUBS_H

int ShowHelp(int context);
int ShowHelpFile(const char* file, int context);
long GetOpenedTime(int x);
int ShowFootnote(int x, int y);
int ChooseColorDialog(int x, int* r, int* g, int* b);
int StartKelmominta(const char* file);
int StartKelmoDemo(const char* file);
int GetURL(const char* a, const char* b, const char* c, const char* d, int e);
int SendMail(const char* text);
int SendMail(const char* address, const char* subject, const char* text);
void SetCP852(int on);
int IsCP852();
void ShowOutlookBar();
void HideOutlookBar();
void StopExeFile(int x);
// A 10-byte parameter text that is always empty (static storage).
char* GetWndParam(int x);
// Closes every MDI child of the main frame (printing its name as it always
// has); returns what the print returns.
int MyDestroyAllWindow();
int IsDestroyed();
const char* EngineGetPlatform();
// The font families in 30-byte fields (zero-filled), ended by an empty
// field, from malloc; the caller frees it with free(). With the Xft road
// wanted, fontconfig's families (toolkit/fontroad.h); without it, or when
// fontconfig has none, "Courier", "Helvetica", "Times".
char* GetFontList();
// The current directory with a trailing "/" in buffer (cut to size); returns
// buffer ("" when the directory cannot be read).
char* GetCurrentDir(char* buffer, int size);
char* GetWorkingDir(char* buffer, int size);

#endif
