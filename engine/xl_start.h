// Document engine: start-up by program type. Each program type (edition)
// reads its own chain of configuration files in the database.ini format into
// the catalogue, reads the disc's configuration file, completes the
// directories and the catalogue. Relies on the engine state (xl_state.h) and
// the catalogue (xl_catalog.h).
#ifndef XT_ENGINE_XL_START_H
#define XT_ENGINE_XL_START_H

#include <string>

// Display names of the companion editions' placeholders (CWI-2). The
// catalogue drops database 98 when it carries the local-government name.
extern const char* const XL_NAME_QUIB;   // tax edition
extern const char* const XL_NAME_MORLA;  // local-government edition
extern const char* const XL_NAME_FENRO;  // labour-law edition
extern const char* const XL_NAME_QOR;    // qor edition
extern const char* const XL_NAME_GRAVI;  // environmental edition

// The main configuration file takes part in the start's chain twice; its
// bytes are read once (catalogue reader, xl_catalog.cpp). missing and the
// result as for xl_dbase_scan_ini: 0 with missing 1 and an empty text when
// there is no file, -1 when it cannot be opened or read.
int xl_dbase_read_ini(char* file, std::string* text, int* missing);
// xl_dbase_scan_ini on bytes read before from `file` (named in a report of
// the file cut short).
int xl_dbase_scan_ini_text(const std::string& text, int minimum, int forcedisc, int additional,
                           int nocddrive, int noselect, const char* file = nullptr);

// Results of every start routine.
enum {
  XL_START_OK = 0,      // started
  XL_START_FAIL = -1,   // engine not prepared, or a configuration file unreadable
  XL_START_NODB = 1,    // a database newer than MAX_TIK, or no usable database
};

// Sets MAX_TIK and xl_prgtype and runs the start routine of prgtype (100-121)
// with the low-memory flag, the program and work directories (with their
// separators), the configuration file name (types 100 and 121) and the disc
// kind (type 100). Any other type: -1 without touching the engine. A start
// that did not give 0 must be ended with xl_end before another start.
int xl_begin_ini(int prgtype, int maxtik, int lowmemo, char* ininame, char* progdir,
                 char* workdir, int disc);

// The start routines (program types 100-121).
int xl_begin(int lowmemo, char* ininame, char* progdir, char* workdir, int isdvd);
int xl_verdanis_begin(int lowmemo, char* progdir, char* workdir);
int xl_qor_begin(int lowmemo, char* progdir, char* workdir);
int xl_fenrocd_begin(int lowmemo, char* progdir, char* workdir);
int xl_halvicd_begin(int lowmemo, char* progdir, char* workdir);
int xl_ostrekcd_begin(int lowmemo, char* progdir, char* workdir);
int xl_pelmcd_begin(int lowmemo, char* progdir, char* workdir);
int xl_durvacd_begin(int lowmemo, char* progdir, char* workdir);
int xl_sorkacd_begin(int lowmemo, char* progdir, char* workdir);
int xl_virlocd_begin(int lowmemo, char* progdir, char* workdir);
int xl_talmecd_begin(int lowmemo, char* progdir, char* workdir);
int xl_gravicd_begin(int lowmemo, char* progdir, char* workdir);
int xl_nerbicd_begin(int lowmemo, char* progdir, char* workdir);
int xl_dusmacd_begin(int lowmemo, char* progdir, char* workdir);
int xl_pramecd_begin(int lowmemo, char* progdir, char* workdir);
int xl_lusvicd_begin(int lowmemo, char* progdir, char* workdir);
int xl_kelmocd_begin(int lowmemo, char* progdir, char* workdir);
int xl_mukelmocd_begin(int lowmemo, char* progdir, char* workdir);
int xl_senvicd_begin(int lowmemo, char* progdir, char* workdir);
int xl_tobra_begin(int lowmemo, char* progdir, char* workdir);
int xl_sdbase_begin(int lowmemo, char* progdir, char* workdir);
int xl_ini_begin(int lowmemo, char* ininame, char* progdir, char* workdir);

#endif
