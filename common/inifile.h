// Common module: the settings store. The settings file (wintrel2.ini in
// the engine's settings directory) is read whole into an array of at most
// 600 lines at start; every setting is read and written in memory, and the
// entries this run changed are written back on the save command and at the
// close. Lines are section headers ("[name]"), entries ("key=value") or
// anything else, which is kept and written back unchanged. Relies on the engine's settings
// directory, memory functions and file layer (atomic replacement).
// Not re-entrant: one process-wide store, used from the user-interface
// thread only.
#ifndef XT_COMMON_INIFILE_H
#define XT_COMMON_INIFILE_H

#include "engine/platform/service_slot.h"

enum {
  INI_MAXLINES = 600,   // lines the store holds, read or written
  INI_READLINE = 128,   // read buffer: a read line holds at most 127 characters
  INI_ENTRYLINE = 1028  // a line built by a write holds at most 1,027 characters
};

// The lines in file order, each a heap text (io_malloc/io_free) without its
// line end; never an empty line. inicount lines are in use.
extern char* ini[INI_MAXLINES];
extern int inicount;
// Full path of the file the store was opened from ("" before OpenIniFile).
extern char inifilepath[4096];

// The store's file at the start and at the end of the run; a test of the
// start-up order installs a recorder.
class IniFileSession {
 public:
  virtual ~IniFileSession() = default;
  // Empties the store and loads the file `name` (the start-up's
  // inifilename) from the engine's settings directory. 0, also when there
  // is no such file (the store stays empty); -1 when it exists but cannot
  // be read (the lines read so far stay).
  virtual int open(char* name);
  // At the end of the run: -1 when the store holds no line; 0 without
  // writing when the options were never loaded in this run (a start that
  // stopped early must not overwrite the user's file); else the save
  // result. Frees every line either way.
  virtual int close();
};
extern ServiceSlot<IniFileSession> inifile_session;

inline int OpenIniFile(char* name) { return inifile_session->open(name); }
// Saves to the file the store was opened from, atomically (on any failure
// the old file is kept): the file as it is now, read again whole, with the
// entries this run changed applied, so that what another copy of the
// program saved meanwhile and lines the store could not hold stay. Without
// a file, the whole store is written. 0, or -1 (also when the file there
// cannot be read).
int SaveIniFile();
inline int CloseIniFile() { return inifile_session->close(); }

// dest (n bytes) receives def, then the stored value of key in section when
// both exist (an empty stored value gives ""); cut to n-1 and terminated.
// Section and key are matched ignoring letter case. Always 0.
int ReadIniFile(const char* section, const char* key, const char* def, char* dest, int n);
// Sets the value, adding the section (at the end) and the key (at the end of
// its section) when missing. A write that would need a 601st line is
// refused. Line breaks in the value become blanks. Always 0. A write counts
// as a change of this run (one a save applies) unless it writes the value
// a read gave: the stored one, or for an entry the store lacked the default
// the read was given.
int WriteIniFile(const char* section, const char* key, const char* value);
// Decimal int: a stored text that is no number leaves *target unchanged.
int ReadIniFileInt(const char* section, const char* key, int def, int* target);
// Hexadecimal long ("%lx"), with the same rule.
int ReadIniFileHexaLong(const char* section, const char* key, long def, long* target);
int WriteIniFileInt(const char* section, const char* key, int value);
// Eight lower-case hexadecimal digits, zero-padded.
int WriteIniFileHexaLong(const char* section, const char* key, long value);

// ---- Inner operations on the store ----
// Loads lines from path into the store, counting them in *count. -1 when the
// file cannot be opened or read or a line cannot be copied, else 0.
int readinifile(const char* path, int* count);
// Writes the first count lines (at most 600) to path atomically: an empty
// line before each header but the first, entries without value left out,
// CR LF line ends. 0, or -1 with the old file kept.
int writeinifile(const char* path, int count);
// 0 and the header's index; -1 and `count` when there is no such section.
int searchsection(const char* name, int count, int* index);
// 0 and the entry's index within the section starting at `section`; -1 and
// the insertion index (the next header, or the end of the store).
int searchentry(const char* key, int count, int section, int* index);
// Replaces line index (a negative index counts as 0) by key=value.
int setentry(int index, const char* key, const char* value);
// Copies the text after the first '=' of line index into dest (size bytes);
// nothing when the line has no '='.
int getentry(int index, char* dest, int size);
// Stores "[name]" as line index.
int newsection(const char* name, int index);
// Moves lines index..count-1 one place down and stores "key=" at index.
int newentry(const char* key, int count, int index);

// Frees every line and empties the store.
void ini_clear();

#endif
