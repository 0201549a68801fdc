// Document views, printing: where PostScript goes. A file (through the
// platform layer) or a print command that reads it on its standard input.
// The command line is the user's own setting; it is split into words and
// started with fork and execvp, never handed to a shell (see
// ps_parse_command for the little it understands). While a command runs,
// SIGPIPE only sets a flag, so a command that ends early makes the writes
// fail instead of ending the program. Relies on POSIX and the platform file
// layer.
#ifndef XT_VIEWS_PSOUT_H
#define XT_VIEWS_PSOUT_H

#include <signal.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "engine/platform/xl_io.h"

// One command of a print command line: its words and, when it had one, the
// file its standard output is redirected to.
struct PsCommand {
  std::vector<std::string> argv;
  std::string redirect;
};

// Splits a command line into commands. Words are separated by blanks; double
// quotes group a word with blanks (and are removed); an unquoted ";" ends a
// command; a word beginning with an unquoted ">" names the file standard
// output goes to (the rest of the word, else the next word). Nothing else is
// interpreted. Commands without words are dropped. False when a ">" names no
// file.
bool ps_parse_command(const char* line, std::vector<PsCommand>* out);

struct OutStream_tag {
  int kind = -1;  // 0 file, 1 command pipe, other: nothing is written
  IO_FILE* file = nullptr;  // kind 0: the new file beside the target (atomic.f)
  IO_ATOMIC atomic;         // kind 0: replaces the target at a good close
  bool failed = false;      // a write failed, or the caller gave up: keep the old file
  int pipefd = -1;  // write end of the command's standard input
  pid_t pid = -1;
  struct sigaction oldpipe;
  bool sigsaved = false;
  std::vector<PsCommand> later;  // commands run after the first one ended well
};

// Opens the target: kind 0 the file `target` (a path), kind 1 the command
// line `target` with a pipe to its standard input; any other kind opens
// nothing and every write succeeds without output. 0, or 1 when the file or
// the command cannot be opened or started (nothing stays open then).
int ps_open(OutStream_tag* s, int kind, const char* target);
// Writes all n bytes: 0, or 1 on a short write (a closed pipe included).
int ps_write(OutStream_tag* s, const void* data, size_t n);
int ps_write(OutStream_tag* s, const std::string& text);
// Closes the target and puts the SIGPIPE disposition back. 1 when the close
// failed, the command ended by a signal or with a non-zero status, or a
// later command could not be started; else 0. A file is written beside the
// target and renamed over it only here, after every write succeeded and
// `failed` is unset: otherwise the old file stays and the user is told. A
// link at the target is replaced, never followed.
int ps_close(OutStream_tag* s);

#endif
