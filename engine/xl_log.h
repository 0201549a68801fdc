// Document engine: the usage log "wintrel.log" of the write directory (one
// line of ten ';'-separated fields per user event, kept only when the
// edition's function registry switches it on) and the database self-test of
// the command line, which opens a database's title index or centre list and
// what is reachable from it and prints every failure on standard output.
// Relies on the application-core services (usage-log switch, write
// directory, result checks), the catalogue, the openers, the record readers
// and the centre lists. Single-threaded.
#ifndef XT_ENGINE_XL_LOG_H
#define XT_ENGINE_XL_LOG_H

// Opens (creating it) the log for appending when the switch is on; else
// nothing. A log that cannot be opened leaves logging off for the run.
void openlogfile();
// Closes the log when the switch is on.
void closelogfile();
// Writes "f1;f2;...;f10\r\n" (null fields empty) when the switch is on and
// the log is open: the result of the last write; otherwise 0.
int writelogfile(const char* f1, const char* f2, const char* f3, const char* f4, const char* f5,
                 const char* f6, const char* f7, const char* f8, const char* f9, const char* f10);

// Tests database number `number` (-1: every installed catalogue entry).
// 0, or -1 when the number names no database.
int Teszteljunk(int number);
// Tests catalogue entry `dbase`: its centre list, or its title index and ten
// random documents. Failures are printed; the test always goes on. Returns 0.
int dbteszt(int dbase);
// Tests every line of open centre list `slot`; the final line count.
long CenterTest(int slot);

#endif
