// Application core: the program, source and working directories set at
// start from the command line, read by every subsystem through the getters.
// Relies on nothing.
#ifndef XT_APP_APPDIRS_H
#define XT_APP_APPDIRS_H

enum { APPDIR_LEN = 4096 };

extern char progdir[APPDIR_LEN]; // absolute, trailing "/"
extern char srcdir[APPDIR_LEN];  // progdir + "source/"
extern char workdir[APPDIR_LEN]; // current directory at start, trailing "/"

// The directory strings; never null, empty until set.
char* getprogdir();
char* getsrcdir();
char* getworkdir();

// out = dir + the entry of dir whose name equals name ignoring case (an
// exact match first); dir + name when none does. out holds size bytes.
// Returns 0 when an entry was found, -1 otherwise (also when out is short).
int appdir_find_nocase(const char* dir, const char* name, char* out, int size);

#endif
