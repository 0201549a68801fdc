// Windowing toolkit: starting outside programs for documents the program
// does not show itself (PDF, PostScript, word-processor, spreadsheet and
// presentation files, web pages, compiled help). Programs are found on the
// search path at start-up and started with fork and execvp from an argument
// vector (no shell ever reads a path or a command); they run in the
// background and are reaped without waiting. Relies on POSIX only.
#ifndef XT_TOOLKIT_EXTPROG_H
#define XT_TOOLKIT_EXTPROG_H

#include <sys/types.h>

// The program name per kind (at most 159 characters): 0 PDF reader,
// 1 PostScript viewer, 2 word processor, 3 web browser, 4 presentation
// program, 5 spreadsheet, 6 compiled-help viewer. Empty until the kind is
// first asked for (extprog_name) or set; read it through extprog_name.
extern char ExtApps[7][160];
enum { EXTPROG_KINDS = 7 };

// Forgets what was found: every kind is probed again when next asked for.
void InitExternalApplications();
// The program of `kind` (null for a bad kind), probed on $PATH the first
// time: the first candidate found, by its bare name. A kind none of whose
// candidates exists takes the desktop's opener "xdg-open" when that is on
// the path (the PostScript viewer excepted: the print preview hands it
// viewer options), else a placeholder name ("default_PDFreader" and the
// like) that no search finds.
char* extprog_name(int kind);
// The user's choice for a kind (a program name or path, used as one word):
// replaces what the probe found. An empty name or a bad kind changes
// nothing; 0 when stored, -1 otherwise.
int extprog_set(int kind, const char* program);

// Launchers: 1 when the program was started, 0 when it could not be (not on
// the path, not executable, fork failed). Backslashes of the file name
// become slashes; the name's case is kept.
//
// ShellExec: the PDF reader for a name containing ".pdf" or ".PDF"; 0 and
// nothing done for any other file.
int ShellExec(const char* file, int unused);
// The word processor; with `rename` the file is first renamed so that its
// extension is "doc" (a name without one is left alone).
int StartWW(const char* file, int rename);
// Presentation program / spreadsheet; a temporary name containing ".$$$" is
// first renamed to end in ".ppt" / ".xls" at that point.
int StartPPT(const char* file);
int StartExcel(const char* file);
// The web browser with a file name or address; every "/./" becomes "/".
// The second text, the window title and the int are not used.
int StartBrowser(const char* target, const char* second, const char* title, int z);

// A command line: a line containing ".swf" goes to StartBrowser (its
// result). Any other is split into words at blanks (double quotes group a
// word with blanks and are removed; nothing else is interpreted) and started
// in the background: 0 when it started, 127 when it could not be (the
// statuses a shell gives), -1 for an empty line.
int RunExeFile(const char* command);

// Starts argv[0] (found on $PATH) with argv in the background; the child's
// pid, or -1 when it could not be started (errno tells why). The child is
// reaped without blocking the caller.
pid_t extprog_spawn(char* const argv[]);
// Reaps the programs started here that have ended; returns how many are
// still running. The SIGCHLD handler does the same on its own.
int extprog_reap();

#endif
