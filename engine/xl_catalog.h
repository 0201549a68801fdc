// Document engine: the catalogue of databases. Reads the installation's
// configuration files in the database.ini format and the disc's own
// database.ini, completes the catalogue (installed or disc copy, format
// generation, dates file, second title file, databases that exist only
// together) and answers every question about a database by catalogue index
// or by list slot. Relies on the engine state (xl_state.h), the file names
// (xl_fnames.h) and the platform layer.
#ifndef XT_ENGINE_XL_CATALOG_H
#define XT_ENGINE_XL_CATALOG_H

// ---- Building (start-up) ----
// Record 0 gets number 0, every other record -1. Returns 0.
int xl_dbase_clear();
// Reads one configuration file into the catalogue. missing (may be null)
// receives 1 when the file does not exist. 0 (also for a missing file), -1
// when it exists but cannot be opened or closed.
int xl_dbase_scan_ini(char* file, int minimum, int forcedisc, int additional, int nocddrive,
                      int noselect, int unused, int* missing);
// Reads the disc's database.ini for the disc directories; each is resolved
// on the disc as written, in lower case, or component by component
// regardless of case, the first that exists. 0 or -1 as above.
int xl_dbase_scan_home(char* file);
// Appends a placeholder entry (a not-installed edition). 0, also when full.
int xl_dbase_add_ini(char* name, int number);
// Completes and packs the catalogue. 0, or 1 when a database is of a newer
// format generation than MAX_TIK. The first argument is not used.
int xl_dbase_setname(int unused, int keep66, int headersfromdisc);
// CDDRIVE normalisation: a value of at most two characters gets ":\" (no
// ':') or "\" (':' but no ":\"); then its separator. An empty one stays empty.
char* xl_dbase_cddrive_norm(char* drive);

// ---- By catalogue index ----
int xl_dbase_checkdbasecount(int i);   // 0 valid, -1 invalid
int xl_dbase_count();                  // non-empty records
int xl_dbase_dt2no(int i);             // database number, -1 invalid
int xl_dbase_no2dt(int n);             // first index with number n, -1 none
int xl_dbase_type(int i);              // format generation, -1 invalid
char* xl_dbase_name(int i);            // "" for invalid
char* xl_dbase_shortname(int i);
char* xl_dbase_cddir(int i);           // disc directory or ""
char* xl_dbase_cimdir(int i);          // the directory, else the disc directory, else ""
char* xl_dbase_datdir(int i);
char* xl_dbase_idxdir(int i);
char* xl_dbase_dicdir(int i);
char* xl_dbase_pictdir(int i);
int xl_dbase_isselect(int i);          // 1 for invalid
int xl_dbase_iscdrom(int i);           // 1 for invalid
int xl_dbase_iskiegcd(int i);          // 1 for invalid
int xl_dbase_isupg(int i);             // second title file in use
int xl_dbase_ismissingdbase(int i);    // placeholder value; 0 invalid
int xl_dbase_linkcount(int i);         // -1 invalid
int xl_dbase_link(int i, int k);       // catalogue index of link k, -1
int xl_dbase_onlineapadbase(int i);    // catalogue index of the online parent, -1
// Finishes or removes what an online update a kill cut short left in the
// title directory dir: its journal is rolled forward, then its staging and
// temporary files go (those of the write directory only with TmpDelete,
// whose rules spare another running copy's). locked: the caller holds the
// directory's journal lock (io_fileset_lock); otherwise it is taken without
// waiting and nothing is done when another copy holds it. The number of
// files removed, or -1.
int xl_dbase_update_leftovers(const char* dir, int locked);
int xl_dbase_creator(int i);           // origin class 1-4; 0 invalid
int xl_dbase_isSdbase();               // 1 when an own database is installed
char* xl_dbase_date(int i, char* buf);         // buf (32 bytes); "" invalid
char* xl_dbase_setdate(int i, char* text);     // the stored text; "" invalid
// Reads the database's date (and online date) again from its dates file,
// which another copy's load may have replaced; the old ones stay when the
// file cannot be read. 0 or -1.
int xl_dbase_readdate(int i);
char* xl_dbase_cddate(int i, char* out);       // "YYMM" (5 bytes); "0000" unknown
int xl_dbase_iscenter(int i);
char* xl_dbase_dbinfo(int n, char* buf, int size);  // buf holds size+1 bytes

// ---- By list slot (the list's database) ----
int xl_dbase_no(int s);                // -1
unsigned xl_dbase_closedate(int s);    // 0xFFFF
int xl_dbase_morveladbase(int s);      // -1
char* xl_dbase_onlinedate(int s);      // ""
int xl_dbase_referencecount(int s);    // -1
int xl_dbase_reference(int s, int k);  // catalogue index, -1
int xl_dbase_kozlonyno(int s);         // catalogue index of the gazette database, -1
int xl_dbase_isonline(int s);          // 0 invalid slot, 1 invalid database
int xl_dbase_iskiadvanytopic(int s);   // 0
int xl_dbase_isnaptar(int s);          // -1
int xl_dbase_istszo(int s);            // 0
int xl_text_ishtmlexport(int s);       // -1
int xl_dbase_isbhincl(int s);          // 0
int xl_dbase_isapehincl(int s);
int xl_dbase_isversenyincl(int s);
int xl_dbase_isabincl(int s);
int xl_dbase_isszamvitelincl(int s);
int xl_dbase_iskommentarincl(int s);

// ---- Directories of the engine (arguments not used) ----
char* xl_dbase_tmpdir();
char* xl_dbase_inidir();
char* xl_dbase_cddrive();
char* xl_dbase_progdir();
char* xl_dbase_databasename();
char* xl_dbase_pict0dir(int unused = 0);
char* xl_dbase_pict1dir(int unused = 0);
char* xl_dbase_pict3dir(int unused = 0);
char* xl_dbase_pict4dir(int unused = 0);

// ---- Helpers shared with the start-up and the state ----
// Directory text owned by a catalogue record: replaces *slot with a copy of
// text (room for one more separator). 0, or -1 when memory runs out.
int xl_dbase_setdir(char** slot, const char* text);
// Frees the six directory texts of record i's entry.
void xl_dbase_freedirs(int i);

#endif
