// Document engine: start-up by program type (see xl_start.h). Each edition's
// start routine prepares the engine, reads its chain of configuration files
// into the catalogue, reads the disc's configuration file, completes the
// directories and the catalogue. Relies on the engine state and the catalogue.
#include "engine/xl_start.h"

#include <stdio.h>
#include <string.h>

#include <string>

#include "engine/platform/xl_io.h"
#include "engine/platform/xl_string.h"
#include "engine/xl_catalog.h"
#include "engine/xl_state.h"

// CWI-2 texts.
const char* const XL_NAME_QUIB = "Ad\xA2 \x82s sz\xA0mvitel";
const char* const XL_NAME_MORLA = "\x99nkorm\xA0nyzati kiad\xA0s";
const char* const XL_NAME_FENRO = "Munkajogi kiad\xA0s";
const char* const XL_NAME_QOR = "Qor kiad\xA0s";
// The literal is split after \x82 because a hex escape takes every hex digit that follows: the "d"
// and "e" of the next piece would otherwise be read as part of the character's code. The other
// names need no split, as a letter outside a-f or a space follows each of their escapes.
const char* const XL_NAME_GRAVI = "K\x94rnyezetv\x82" "delmi kiad\xA0s";

namespace {

// One row per program type served by common_begin. The program-directory file is read with minprog
// and forceprog, the work-directory file with minwork and forcework; the force values go on as the
// reader's forcedisc argument.
struct Edition {
  int prgtype;
  const char* file;        // configuration file; null: the caller's ininame
  int minprog, minwork;    // minimum database number (program / work directory)
  int forceprog, forcework;
  bool additionalprog;     // the program-directory file is read as additional
  const char* discfile;    // the disc's configuration file; null: none
};

// Type 100 has no row, since xl_begin runs its longer chain. Only type 121 leaves the file null,
// so it is the one type whose ininame counts.
const Edition kEditions[] = {
    {101, "verdanis.ini", 1, 77, 1, 1, false, "verdanis.ini"},
    {102, "qor.ini", 1, 1, 0, 0, false, "qor.ini"},
    {103, "fenrocd.ini", 1, 1, 0, 0, false, "database.ini"},
    {104, "halvi.ini", 1, 1, 0, 1, false, "database.ini"},
    {105, "ostrek.ini", 1, 1, 0, 1, false, "database.ini"},
    {106, "pelmcd.ini", 1, 1, 0, 0, false, "pelmcd.ini"},
    {107, "durva.ini", 1, 1, 0, 0, false, "database.ini"},
    {108, "sorka.ini", 1, 67, 1, 1, false, "database.ini"},
    {109, "virlo.ini", 1, 69, 1, 1, false, "database.ini"},
    {110, "talmcd.ini", 34, 34, 0, 0, false, "database.ini"},
    {111, "gravi.ini", 100, 100, 1, 1, false, "database.ini"},
    {112, "nerbi.ini", 1, 38, 1, 1, false, "database.ini"},
    {113, "dusma.ini", 1, 56, 1, 1, false, "database.ini"},
    {114, "prame.ini", 76, 76, 1, 1, false, "database.ini"},
    {115, "lusvi.ini", 27, 27, 1, 1, false, "database.ini"},
    {116, "kelmocd.ini", 1, 46, 1, 1, false, "database.ini"},
    {117, "mukelmocd.ini", 1, 71, 1, 1, false, "database.ini"},
    {118, "senvi.ini", 1, 74, 1, 1, false, "database.ini"},
    {119, "tobra.ini", 73, 73, 0, 1, true, nullptr},
    {120, "database.own", 80, 80, 0, 1, true, nullptr},
    {121, nullptr, 1, 1, 1, 1, false, "database.ini"},
};

const Edition* edition(int prgtype) {
  for (const Edition& e : kEditions)
    if (e.prgtype == prgtype) return &e;
  return nullptr;
}

// Lets a null directory or name count as empty text, so that the string calls below never receive
// null.
const char* nz(const char* s) { return s ? s : ""; }

// Puts no separator between the parts, so dir must end with its own. The buffer needs XL_PATHMAX +
// 1 bytes. snprintf returns the length the whole text would have, so a cut path gives false, while
// one of exactly XL_PATHMAX characters still fits with its terminator.
bool join(char* out, const char* dir, const char* name) {
  int n = snprintf(out, XL_PATHMAX + 1, "%s%s", nz(dir), nz(name));
  return n >= 0 && n <= XL_PATHMAX;
}

int scan(const char* path, int minimum, int forcedisc, int additional, int nocddrive, int noselect,
         int* missing) {
  return xl_dbase_scan_ini(const_cast<char*>(path), minimum, forcedisc, additional, nocddrive,
                           noselect, 0, missing);
}

int prepare(int lowmem) {
  // dbasecount is the index of the last entry, not a number of entries: xl_dbase_path_default
  // takes its slot with ++dbasecount, so from -1 the first entry lands in slot 0.
  dbasecount = -1;
  // This allocates the catalogue records, so it has to come before they are cleared. If an earlier
  // start still holds its tables, xl_list_init ends that one first.
  if (xl_list_init(lowmem) != 0) return -1;
  xl_dbase_clear();
  return 0;
}

// Reads the disc's configuration file. An empty CDDRIVE means there is no
// disc: nothing is read from the current directory in its place.
int read_disc(const char* discfile) {
  xl_dbase_cddrive_norm(CDDRIVE);
  if (CDDRIVE[0] == 0) return 0;
  char path[XL_PATHMAX + 1];
  // A path too long to build is passed over like an absent disc, whereas a failed scan of the file
  // makes the start fail.
  if (!join(path, CDDRIVE, discfile)) return 0;
  return xl_dbase_scan_home(path) == 0 ? 0 : -1;
}

// A usable database: a real entry that is not only online.
bool usable_database() {
  // Goes over the whole table and lets the index check skip slots without an entry. One database
  // that is neither online nor missing is enough.
  for (int i = 0; i < DBASEMAX; i++) {
    if (xl_dbase_checkdbasecount(i) != 0) continue;
    if (!dbaset[i]->online && !dbaset[i]->missing) return true;
  }
  return false;
}

// Steps after the configuration files: directories, completion, leftovers,
// the usable-database check.
int finish(int prgtype) {
  // Has to run first: it settles WRITEPATH, which TmpDelete sweeps, and may append an entry for a
  // disc without a database.ini, which the later checks must see.
  xl_dbase_path_default(PROGRAMPATH);
  int keep66 = (prgtype == 100 || prgtype == 101 || prgtype == 102) ? 1 : 0;
  // Only the result 1 stops the start here, and it is passed on as XL_START_NODB.
  if (xl_dbase_setname(0, keep66, 0) == 1) return 1;
  if (prgtype == 100 || prgtype == 101) TmpDelete(0);
  if (!usable_database()) return 1;
  // Type 104 also needs database 42 in the catalogue; another usable database does not make up for
  // it.
  if (prgtype == 104 && xl_dbase_no2dt(42) < 0) return 1;
  return 0;
}

int common_begin(int prgtype, int lowmem, const char* ininame, const char* progdir,
                 const char* workdir) {
  // Looked up before prepare, so an unknown type returns without disturbing an engine that is
  // already started.
  const Edition* e = edition(prgtype);
  if (!e) return -1;
  if (prepare(lowmem) != 0) return -1;
  const char* file = e->file ? e->file : nz(ininame);
  char prog[XL_PATHMAX + 1];
  char work[XL_PATHMAX + 1];
  // Both paths are built before either file is read, so a work path that is too long fails the
  // start with nothing scanned.
  if (!join(prog, progdir, file) || !join(work, workdir, file)) return -1;
  if (scan(prog, e->minprog, e->forceprog, e->additionalprog ? 1 : 0, 0, 0, nullptr) != 0) return -1;
  // Type 104 draws on a second program-directory file, read between its own file and the work
  // directory's, with minimum 1 and nothing forced.
  if (prgtype == 104) {
    char ostrek[XL_PATHMAX + 1];
    if (!join(ostrek, progdir, "ostrek.ini")) return -1;
    if (scan(ostrek, 1, 0, 0, 0, 0, nullptr) != 0) return -1;
  }
  // When both directories are the same the paths are equal and the file is not scanned a second
  // time. Otherwise the work copy has its own minimum: type 101 reads from 1 in the program
  // directory but from 77 in the work directory.
  if (strcmp(prog, work) != 0 && scan(work, e->minwork, e->forcework, 0, 0, 0, nullptr) != 0)
    return -1;
  if (e->discfile && read_disc(e->discfile) != 0) return -1;
  return finish(prgtype);
}

// A path given as the configuration name itself (not a bare file name).
bool is_path(const char* name) {
  return strchr(name, '\\') || strchr(name, ':') || strchr(name, '/');
}

void lower(const char* in, char* out) {
  hl_strncpy(out, in, XL_PATHMAX);
  strlwr(out);
}

}  // namespace

// Runs the chain for type 100: the main file, the companion files from progdir, the main file
// again from 80, the work directory's copy and the disc's file, then finish.
int xl_begin(int lowmem, char* ininame, char* progdir, char* workdir, int isdvd) {
  xl_isdvd = isdvd ? 1 : 0;
  if (prepare(lowmem) != 0) return -1;
  const char* name = nz(ininame);
  char main[XL_PATHMAX + 1];
  if (is_path(name)) {
    hl_strncpy(main, name, XL_PATHMAX);
  } else if (!join(main, progdir, name)) {
    return -1;
  }
  // Stored before the DVD form is tried, so DATABASEINI keeps the plain name even when the "dvd"
  // file is the one read.
  hl_strncpy(DATABASEINI, main, XL_PATHMAX);
  // Tried whenever the plain file is absent, whatever isdvd says: database.ini becomes
  // dvddatabase.ini in the same directory. If the longer name does not fit, main stays as it was.
  if (io_stat(main) != 0) {
    // The DVD form of the name: "dvd" before the file name.
    char dir[XL_PATHMAX + 1], stem[256], ext[256];
    io_fnsplit(main, nullptr, dir, stem, ext);
    char dvd[XL_PATHMAX + 1];
    int n = snprintf(dvd, sizeof dvd, "%sdvd%s%s", dir, stem, ext);
    if (n > 0 && n <= XL_PATHMAX) hl_strncpy(main, dvd, XL_PATHMAX);
  }

  struct Step {
    const char* file;     // null: the main file
    int minimum, additional, nocddrive, noselect;
    bool cdonly;
    const char* placeholder;  // CD edition without the file: placeholder 55
    const char* dvdfile;      // DVD edition without the file: read this one
  };
  // Scanned from top to bottom. The number after the file is the lowest database taken from it, so
  // the main file gives its entries from 1 in the first step and adds those from 80 near the end.
  const Step chain[] = {
      {nullptr, 1, 0, 0, 0, false, nullptr, nullptr},
      {"picture.ini", 1, 0, 0, 0, true, nullptr, nullptr},
      {"picture4.ini", 1, 0, 0, 0, true, nullptr, nullptr},
      {"dbase26.ini", 26, 0, 0, 0, true, nullptr, nullptr},
      {"dbase33.ini", 33, 0, 0, 0, true, nullptr, nullptr},
      {"quibcd.ini", 30, 1, 0, 0, false, XL_NAME_QUIB, "dvdquibcd.ini"},
      {"morlacd.ini", 32, 1, 0, 0, false, XL_NAME_MORLA, "dvdmorlacd.ini"},
      {"fenrocd.ini", 40, 1, 0, 0, false, XL_NAME_FENRO, "dvdfenrocd.ini"},
      {"brulocd.ini", 42, 1, 1, 0, false, nullptr, nullptr},
      {"pelmcd.ini", 47, 1, 1, 0, true, nullptr, nullptr},
      {"qor.ini", 60, 1, 1, 0, false, XL_NAME_QOR, "dvdqor.ini"},
      {"verdanis.ini", 77, 1, 1, 0, false, nullptr, nullptr},
      {"kelmocd.ini", 46, 1, 1, 1, false, nullptr, nullptr},
      {"gravi.ini", 100, 1, 1, 0, false, XL_NAME_GRAVI, "dvdgravi.ini"},
      {nullptr, 80, 1, 0, 0, false, nullptr, nullptr},
      {"database.own", 80, 1, 0, 0, false, nullptr, nullptr},
      {"wembre.ini", 103, 1, 0, 0, false, nullptr, nullptr},
      {"ruvax.ini", 1, 0, 0, 0, false, nullptr, nullptr},
  };
  // The main file takes part twice (its own databases, then those from 80
  // on): read once.
  std::string maintext;
  int mainmissing = 0;
  if (xl_dbase_read_ini(main, &maintext, &mainmissing) != 0) return -1;
  for (const Step& s : chain) {
    if (s.cdonly && xl_isdvd) continue;
    char path[XL_PATHMAX + 1];
    int missing = 0;
    if (s.file) {
      if (!join(path, progdir, s.file)) return -1;
      if (scan(path, s.minimum, 0, s.additional, s.nocddrive, s.noselect, &missing) != 0)
        return -1;
    } else {
      // The main file's absence was found when it was read, so its two steps only skip the scan.
      // The start goes on, and finish decides whether the other files gave a usable database.
      missing = mainmissing;
      if (!missing && xl_dbase_scan_ini_text(maintext, s.minimum, 0, s.additional, s.nocddrive,
                                             s.noselect, main) != 0)
        return -1;
    }
    if (!missing) continue;
    // Example: without quibcd.ini a CD start adds XL_NAME_QUIB as a placeholder, while a DVD start
    // reads dvdquibcd.ini with the same minimum of 30 and the same flags. A step with neither is
    // simply passed over.
    if (!xl_isdvd && s.placeholder) {
      xl_dbase_add_ini(const_cast<char*>(s.placeholder), 55);
    } else if (xl_isdvd && s.dvdfile) {
      if (!join(path, progdir, s.dvdfile)) return -1;
      if (scan(path, s.minimum, 0, s.additional, s.nocddrive, s.noselect, nullptr) != 0) return -1;
    }
  }
  char work[XL_PATHMAX + 1];
  // A name that is itself a path has no work-directory copy. Unlike in common_begin, a work path
  // that is too long is skipped and does not fail the start.
  if (join(work, workdir, name) && !is_path(name)) {
    char a[XL_PATHMAX + 1], b[XL_PATHMAX + 1];
    // Both paths are compared in lower case, so two spellings of one path that differ only in case
    // do not cause a second scan.
    lower(work, a);
    lower(main, b);
    if (strcmp(a, b) != 0 && scan(work, 1, 0, 0, 0, 0, nullptr) != 0) return -1;
  }
  if (read_disc(name) != 0) return -1;
  return finish(100);
}

// These wrappers pass a null ininame because their table rows name the file. Called directly, they
// leave MAX_TIK and xl_prgtype as they are; only xl_begin_ini sets those.
int xl_verdanis_begin(int l, char* p, char* w) { return common_begin(101, l, nullptr, p, w); }
int xl_qor_begin(int l, char* p, char* w) { return common_begin(102, l, nullptr, p, w); }
int xl_fenrocd_begin(int l, char* p, char* w) { return common_begin(103, l, nullptr, p, w); }
int xl_halvicd_begin(int l, char* p, char* w) { return common_begin(104, l, nullptr, p, w); }
int xl_ostrekcd_begin(int l, char* p, char* w) { return common_begin(105, l, nullptr, p, w); }
int xl_pelmcd_begin(int l, char* p, char* w) { return common_begin(106, l, nullptr, p, w); }
int xl_durvacd_begin(int l, char* p, char* w) { return common_begin(107, l, nullptr, p, w); }
int xl_sorkacd_begin(int l, char* p, char* w) { return common_begin(108, l, nullptr, p, w); }
int xl_virlocd_begin(int l, char* p, char* w) { return common_begin(109, l, nullptr, p, w); }
int xl_talmecd_begin(int l, char* p, char* w) { return common_begin(110, l, nullptr, p, w); }
int xl_gravicd_begin(int l, char* p, char* w) { return common_begin(111, l, nullptr, p, w); }
int xl_nerbicd_begin(int l, char* p, char* w) { return common_begin(112, l, nullptr, p, w); }
int xl_dusmacd_begin(int l, char* p, char* w) { return common_begin(113, l, nullptr, p, w); }
int xl_pramecd_begin(int l, char* p, char* w) { return common_begin(114, l, nullptr, p, w); }
int xl_lusvicd_begin(int l, char* p, char* w) { return common_begin(115, l, nullptr, p, w); }
int xl_kelmocd_begin(int l, char* p, char* w) { return common_begin(116, l, nullptr, p, w); }
int xl_mukelmocd_begin(int l, char* p, char* w) { return common_begin(117, l, nullptr, p, w); }
int xl_senvicd_begin(int l, char* p, char* w) { return common_begin(118, l, nullptr, p, w); }
int xl_tobra_begin(int l, char* p, char* w) { return common_begin(119, l, nullptr, p, w); }
int xl_sdbase_begin(int l, char* p, char* w) { return common_begin(120, l, nullptr, p, w); }
int xl_ini_begin(int l, char* ininame, char* p, char* w) { return common_begin(121, l, ininame, p, w); }

int xl_begin_ini(int prgtype, int maxtik, int lowmem, char* ininame, char* progdir, char* workdir,
                 int disc) {
  // Checked before the globals are set, so a refused type changes nothing.
  if (prgtype < 100 || prgtype > 121) return -1;
  MAX_TIK = maxtik;
  xl_prgtype = prgtype;
  // The disc kind reaches only type 100; the other types leave xl_isdvd at its earlier value.
  if (prgtype == 100) return xl_begin(lowmem, ininame, progdir, workdir, disc);
  return common_begin(prgtype, lowmem, ininame, progdir, workdir);
}
