// Common module: the program, source and working directories set at start
// from the command line, read by every subsystem through the getters, and
// the self-test switch. Relies on the engine's catalogue.
#ifndef XT_COMMON_APPDIRS_H
#define XT_COMMON_APPDIRS_H

enum { APPDIR_LEN = 4096 };

extern char progdir[APPDIR_LEN]; // absolute, trailing "/"
extern char srcdir[APPDIR_LEN];  // progdir + "source/"
extern char workdir[APPDIR_LEN]; // current directory at start, trailing "/"

// The directory strings; never null, empty until set.
char* getprogdir();
char* getsrcdir();
char* getworkdir();
// The engine's settings and disc directories.
char* getinidir();
char* getcddrive();

// 1 in the unattended self-test run (/TEST): no dialogs are built and
// message boxes print their texts. Set from the command line at start.
extern int argv_test;

// out = dir + the entry of dir whose name equals name ignoring case (an
// exact match first); dir + name when none does. out holds size bytes.
// Returns 0 when an entry was found, -1 otherwise (also when out is short).
int appdir_find_nocase(const char* dir, const char* name, char* out, int size);

#endif
