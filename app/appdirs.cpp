// Application core: storage of the program's directories. Relies on nothing.
#include "app/appdirs.h"

char progdir[APPDIR_LEN];
char srcdir[APPDIR_LEN];
char workdir[APPDIR_LEN];

char* getprogdir() { return progdir; }
char* getsrcdir() { return srcdir; }
char* getworkdir() { return workdir; }
