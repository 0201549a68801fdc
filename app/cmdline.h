// Application core: the program's command line read into switches, apart
// from the start-up so that it needs no display. Switches are the first
// argument word; after /A the next word is "user@password".
#ifndef XT_APP_CMDLINE_H
#define XT_APP_CMDLINE_H

struct CmdSwitches {
  int r;            // "/R" ignoring case, or "/" and a lower-case "r"
  int s;            // 1 for "/S"; a database number for /H /M /T /E /D /O
  int a;            // the word begins with "/A"
  int test;         // the word holds "/TEST"
  int testdno;      // with test: the number after "/TEST:", else -1
  int credentials;  // 1 when the user name and password below are given
  char username[256];
  char password[256];
};

// Reads argv[1] (and argv[2] after /A) into `out`. The password part of
// argv[2] is wiped, so that it does not stay in the process's command line.
void cmdline_read(int argc, char** argv, CmdSwitches* out);

#endif
