// Document engine: database file names (see xl_fnames.h). The only place
// that formats the name of a database file. Relies on the engine state and
// the catalogue records.
#include "engine/xl_fnames.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "engine/xl_catalog.h"
#include "engine/xl_state.h"

namespace {

// Size limit of every name made by fmt, terminator included; a buffer passed to these functions
// should offer at least this much.
enum { kRoom = 32 };
// Returned in place of the caller's buffer for a bad list slot. It is shared by all such calls, so
// nobody may write to it.
char g_empty[1] = {0};

// Gatekeeper for the catalogue: an index that fails the count check gives null, which the name
// builders turn into an empty text, so callers can test the first character.
const dbasestru* rec(int i) {
  if (xl_dbase_checkdbasecount(i) != 0) return nullptr;
  return dbaset[i];
}

bool isqor(const dbasestru* d) { return d->no >= 60 && d->no <= 66; }

// Only 1 selects the database's own number; any other value selects upgno.
int number(const dbasestru* d, int which) { return which == 1 ? d->no : d->upgno; }

// Second title file's type for the letter table: 0 without one.
int t2(const dbasestru* d) { return d->upg ? d->upgtype : 0; }

// Row of the letter table chosen by T2: 0 (<=122) to 4 (>160).
int letter_row(int type2) {
  // Each limit belongs to the lower row: 134 gives row 1 and 135 gives row 2. The result indexes
  // tables of five entries, so a new row needs an entry in each of them. The 0 that t2 returns
  // without a second file lands in row 0.
  if (type2 <= 122) return 0;
  if (type2 <= 134) return 1;
  if (type2 <= 147) return 2;
  if (type2 <= 160) return 3;
  return 4;
}

// Completes the extensions written as ".da%c": databases outside 60 to 66 always get ".dat", those
// inside follow the current language.
char qor_letter(const dbasestru* d) { return isqor(d) ? xl_dbase_langletter() : 't'; }

// Formats a name of at most kRoom-1 characters into buf.
__attribute__((format(printf, 2, 3))) char* fmt(char* buf, const char* f, ...) {
  va_list ap;
  va_start(ap, f);
  vsnprintf(buf, kRoom, f, ap);
  va_end(ap);
  return buf;
}

char* empty(char* buf) {
  buf[0] = 0;
  return buf;
}

char* incl(int i, char* buf, int kind) {
  const dbasestru* d = rec(i);
  // Both numbers are padded to two digits: database 7 with kind 11 gives "0711.inc".
  return d ? fmt(buf, "%.2d%.2d.inc", d->no, kind) : empty(buf);
}

char* bynumber0(int i, int which, char* buf, const char* stem, const char* stem0) {
  const dbasestru* d = rec(i);
  if (!d) return empty(buf);
  // The database's own number decides here even when `which` asks for the second file. Number 0
  // gets stem0 without digits; number 5 with the stem "data" gives "05data".
  if (d->no == 0) return fmt(buf, "%s", stem0);
  return fmt(buf, "%.2d%s", number(d, which), stem);
}

// Name built for the database of a list slot; the empty text (not buf) for
// an invalid slot.
char* kerhiv_byslot(int s, char* buf, int part) {
  // An invalid slot leaves buf untouched, so callers must use the returned pointer and not the
  // buffer they passed.
  liststru* l = xl_list_rec(s);
  if (!l || !rec(l->dbase)) return g_empty;
  return xl_dbase_kerhivfilename(l->dbase, part, buf);
}

}  // namespace

char xl_dbase_langletter() { return xl_language == 2 ? '2' : xl_language == 3 ? '3' : 't'; }

char* xl_dbase_dataname(int i, int which, char* buf) { return bynumber0(i, which, buf, "data", "data"); }
char* xl_dbase_cimmutname(int i, int which, char* buf) {
  return bynumber0(i, which, buf, "cimmut", "cimmut");
}

char* xl_dbase_cimmutext(int i, char* buf) {
  const dbasestru* d = rec(i);
  if (!d) return empty(buf);
  // The limits are inclusive and tested in rising order, so 27 gives ".gl1" and 28 gives ".fj1".
  // Up to type 108 the second title file plays no part.
  int t = d->type;
  if (t <= 17) return fmt(buf, ".sr1");
  if (t <= 27) return fmt(buf, ".gl1");
  if (t <= 42) return fmt(buf, ".fj1");
  if (t <= 103) return fmt(buf, ".lq1");
  if (t <= 108) return fmt(buf, ".lw1");
  int row = letter_row(t2(d));
  if (t <= 134) {
    // Row 0 stands both for no second file and for one of type 122 or less, so upg must be tested
    // apart. Type 120 with a second file of type 125 falls in row 1 and gives ".upb"; rows 1 to 4
    // share that extension here.
    if (!d->upg) return fmt(buf, ".up1");
    return fmt(buf, row == 0 ? ".upg" : ".upb");
  }
  if (!d->upg) return fmt(buf, ".uq1");
  static const char* const uq[5] = {".uqg", ".uqb", ".uqc", ".uqd", ".uqe"};
  return fmt(buf, "%s", uq[row]);
}

char* xl_dbase_cserename(int i, int which, char* buf) {
  const dbasestru* d = rec(i);
  if (!d) return empty(buf);
  static const char* const cs[5] = {"cs1", "csb", "csc", "csd", "cse"};
  // The extension follows the second file's type even when `which` selects the first number:
  // number 7, `which` 1 and a second type of 140 give "07cimmut.csc".
  return fmt(buf, "%.2dcimmut.%s", number(d, which), cs[letter_row(t2(d))]);
}

char* xl_dbase_szklst(int i, char* buf) {
  const dbasestru* d = rec(i);
  return d ? fmt(buf, "%.2dcimmut.lst", d->no) : empty(buf);
}

char* xl_dbase_teljesname(int i, int which, char* buf) {
  return bynumber0(i, which, buf, "teljes", "teljes");
}
char* xl_dbase_tszoname(int i, int which, char* buf) {
  // Here the two stems differ: database 0 has "targyszo", numbered ones such as 5 have "05tszo".
  return bynumber0(i, which, buf, "tszo", "targyszo");
}
char* xl_dbase_alcimname(int i, int which, char* buf) {
  return bynumber0(i, which, buf, "alcim", "alcim");
}
char* xl_dbase_focimname(int i, int which, char* buf) {
  const dbasestru* d = rec(i);
  // Types up to 12 get an empty text, just like an invalid index.
  if (!d || d->type <= 12) return empty(buf);
  return fmt(buf, "%.2dfocim", number(d, which));
}
char* xl_dbase_kerhivname(int i, int which, char* buf) {
  return bynumber0(i, which, buf, "kerhiv", "kerhiv");
}

char* xl_dbase_mutatoname(int i, char* buf) {
  const dbasestru* d = rec(i);
  return d ? fmt(buf, "%.2dmutato", d->no) : empty(buf);
}
char* xl_dbase_versionname(int i, char* buf) {
  const dbasestru* d = rec(i);
  return d ? fmt(buf, "%.2dversio.dat", d->no) : empty(buf);
}

char* xl_dbase_datumname(int i, char* buf, int language) {
  const dbasestru* d = rec(i);
  if (!d) return empty(buf);
  // Type is tested before language, so a database of type 15 or less keeps its plain name in any
  // language. The language is the caller's argument, not xl_language: number 61 of a higher type
  // gives "61datum.da2" for language 2.
  if (d->type <= 9) return fmt(buf, "datum");
  if (d->type <= 15) return fmt(buf, "%.2ddatum", d->no);
  if (isqor(d) && language == 2) return fmt(buf, "%.2ddatum.da2", d->no);
  if (isqor(d) && language == 3) return fmt(buf, "%.2ddatum.da3", d->no);
  return fmt(buf, "%.2ddatum.dat", d->no);
}

char* xl_dbase_cdvername(int i, char* buf) {
  const dbasestru* d = rec(i);
  return d ? fmt(buf, "%.2ddatum.ver", d->no) : empty(buf);
}
char* xl_dbase_naptarname(int i, char* buf) {
  const dbasestru* d = rec(i);
  return d ? fmt(buf, "%.2dnaptar.dat", d->no) : empty(buf);
}

char* xl_dbase_centername(int i, char* buf) {
  const dbasestru* d = rec(i);
  if (!d) return empty(buf);
  int ext = 1;
  // Number 49 follows the language here although isqor does not cover it; with language 2 it gives
  // "49center.mn2".
  if ((isqor(d) || d->no == 49) && (xl_language == 2 || xl_language == 3)) ext = xl_language;
  return fmt(buf, "%.2dcenter.mn%d", d->no, ext);
}

char* xl_dbase_jogtername(int i, char* buf) {
  const dbasestru* d = rec(i);
  if (!d) return empty(buf);
  return d->no == 0 ? fmt(buf, "jogter") : fmt(buf, "%.2djogter", d->no);
}

char* xl_dbase_jogterekname(int i, char* buf) {
  // The record only proves that the index is valid; the name depends on the program type first and
  // then on the DVD flag.
  if (!rec(i)) return empty(buf);
  if (xl_prgtype == 102) return fmt(buf, "jogtereh");
  return fmt(buf, xl_isdvd ? "dvdjogterek" : "jogterek");
}

char* xl_dbase_jogterext(int i, char* buf) {
  const dbasestru* d = rec(i);
  if (!d) return empty(buf);
  // For databases 60 to 66 language 2 or 3 takes precedence over a second title file; the ".upg"
  // test is reached only otherwise.
  if (isqor(d) && (xl_language == 2 || xl_language == 3)) return fmt(buf, ".da%d", xl_language);
  return fmt(buf, d->upg ? ".upg" : ".dat");
}

char* xl_dbase_rovidname(int i, char* buf) {
  const dbasestru* d = rec(i);
  if (!d) return empty(buf);
  // Types up to 37 share one unnumbered file; above that, number 61 under language 2 gives
  // "61rovid.da2".
  if (d->type > 37) return fmt(buf, "%.2drovid.da%c", d->no, qor_letter(d));
  return fmt(buf, "rovid.dat");
}
char* xl_dbase_rovid2name(int i, char* buf) {
  const dbasestru* d = rec(i);
  return d ? fmt(buf, "%.2drovid2.da%c", d->no, qor_letter(d)) : empty(buf);
}
char* xl_dbase_kiadvanyname(int i, char* buf) {
  const dbasestru* d = rec(i);
  if (!d) return empty(buf);
  // The number comes from the second file when there is one, but the letter still depends on the
  // database's own number.
  return fmt(buf, "%.2dkiado.da%c", d->upg ? d->upgno : d->no, qor_letter(d));
}

char* xl_dbase_kiadvanyszamname(int i, int k, char* buf) {
  const dbasestru* d = rec(i);
  if (!d) return empty(buf);
  if (!d->upg) return fmt(buf, "%.2d%.2dkzl.beg", d->no, k);
  static const char* const kz[5] = {"kzl", "kz2", "kz3", "kz4", "kz5"};
  // With upgno 5, k 3 and a second type of 150 the row is 3 and the name "0503kz4.beg". Without a
  // second file the database's own number and "kzl" are used.
  return fmt(buf, "%.2d%.2d%s.beg", d->upgno, k, kz[letter_row(d->upgtype)]);
}
char* xl_dbase_kzlszbegname(int i, int k, char* buf) { return xl_dbase_kiadvanyszamname(i, k, buf); }
char* xl_dbase_kzlszidxname(int i, int k, char* buf) {
  xl_dbase_kiadvanyszamname(i, k, buf);
  size_t len = strlen(buf);
  // Replaces the four characters of ".beg" by an extension of equal length, so the buffer need not
  // grow. The length test leaves the empty name of an invalid index alone; any change of the
  // ".beg" suffix must keep its length.
  if (len > 4) strcpy(buf + len - 4, ".idx");
  return buf;
}

char* xl_dbase_kerestxtname(int i, char* buf) {
  const dbasestru* d = rec(i);
  return d ? fmt(buf, "%.2dkeres.tx%c", d->no, qor_letter(d)) : empty(buf);
}

char* xl_dbase_pictscrname(int i, char* buf) {
  const dbasestru* d = rec(i);
  if (!d || d->no == 0) return empty(buf);
  // Offline databases of types 26 to 163 share one file without a number; the others have their
  // own.
  if (!d->online && d->type >= 26 && d->type <= 163) return fmt(buf, "pictbml");
  return fmt(buf, "%.2dpict", d->no);
}
char* xl_dbase_pictpriname(int i, char* buf) {
  const dbasestru* d = rec(i);
  if (!d || d->no == 0) return empty(buf);
  // Follows the same type limits as xl_dbase_pictscrname, but differs above them: an offline
  // database 7 of type 170 gives "07pictbml" here and "07pict" there.
  if (d->online || d->type <= 25) return fmt(buf, "%.2dpict", d->no);
  if (d->type <= 163) return fmt(buf, "pictbmh");
  return fmt(buf, "%.2dpictbml", d->no);
}

// The last argument of incl becomes part of the file name, so it must stay different for each of
// these seven functions.
char* xl_dbase_bhinclname(int i, char* buf) { return incl(i, buf, 1); }
char* xl_dbase_ebhinclname(int i, char* buf) { return incl(i, buf, 11); }
char* xl_dbase_apehinclname(int i, char* buf) { return incl(i, buf, 2); }
char* xl_dbase_versenyinclname(int i, char* buf) { return incl(i, buf, 3); }
char* xl_dbase_abinclname(int i, char* buf) { return incl(i, buf, 4); }
char* xl_dbase_szamvitelinclname(int i, char* buf) { return incl(i, buf, 5); }
char* xl_dbase_kommentarinclname(int i, char* buf) { return incl(i, buf, 6); }

char* xl_dbase_szkext(int i, char* buf) {
  const dbasestru* d = rec(i);
  if (!d) return empty(buf);
  return d->no == 0 ? fmt(buf, ".szk") : fmt(buf, ".s%.2d", d->no);
}
char* xl_dbase_vertikalszkext(int i, char* buf) {
  const dbasestru* d = rec(i);
  return d ? fmt(buf, ".v%.2d", d->no) : empty(buf);
}
char* xl_dbase_userszkext(int i, char* buf) {
  const dbasestru* d = rec(i);
  return d ? fmt(buf, ".z%.2d", d->no) : empty(buf);
}
char* xl_dbase_commentname(int i, char* buf) {
  // Index -1 is accepted without a catalogue record and is tested first, so rec is not asked about
  // it.
  if (i == -1 || rec(i)) return fmt(buf, "comment");
  return empty(buf);
}

const char* xl_dbase_teljesdir(int i, int which) {
  return which == 1 ? xl_dbase_idxdir(i) : xl_dbase_cimdir(i);
}

bool xl_dbase_teljespath(int i, int which, const char* ext, char* out) {
  // The output starts empty and is emptied again on failure, so a caller that ignores the result
  // does not meet an old path or one cut short. It must hold XL_PATHMAX + 1 bytes.
  out[0] = 0;
  char name[64];
  if (!rec(i) || !xl_dbase_teljesname(i, which, name)[0]) return false;
  int n = snprintf(out, XL_PATHMAX + 1, "%s%s%s", xl_dbase_teljesdir(i, which), name, ext);
  // snprintf returns the length the whole path needs, so a value above XL_PATHMAX means it was
  // cut.
  if (n >= 0 && n <= XL_PATHMAX) return true;
  out[0] = 0;
  return false;
}

bool xl_dbase_kerhivindexpath(int i, char* out) {
  out[0] = 0;
  char name[64];
  if (!rec(i) || !xl_dbase_kerhivname(i, 1, name)[0]) return false;
  // A null directory is replaced by an empty one, which leaves the bare file name as the path.
  const char* dir = xl_dbase_idxdir(i);
  int n = snprintf(out, XL_PATHMAX + 1, "%s%s.xidx", dir ? dir : "", name);
  if (n >= 0 && n <= XL_PATHMAX) return true;
  out[0] = 0;
  return false;
}

char* xl_dbase_kerhivfilename(int i, int part, char* buf) {
  static const char* const ext[3] = {"2pt", "2pr", "2dt"};
  const dbasestru* d = rec(i);
  // The part is checked before it indexes the three extensions; for database 7, part 1 gives
  // "07kerhiv.2pr".
  if (!d || part < 0 || part > 2) return empty(buf);
  return fmt(buf, "%.2dkerhiv.%s", d->no, ext[part]);
}

char* xl_dbase_kerhivptrname(int s, char* buf) { return kerhiv_byslot(s, buf, 0); }
char* xl_dbase_kerhivparname(int s, char* buf) { return kerhiv_byslot(s, buf, 1); }
char* xl_dbase_kerhivdatname(int s, char* buf) { return kerhiv_byslot(s, buf, 2); }

char* xl_dbase_tippname(char* buf, char* stem) {
  sprintf(buf, "%s.da%c", stem ? stem : "", xl_dbase_langletter());
  return buf;
}

char* xl_dbase_cimmutfile(int i, int which, char* buf) {
  // Without this check an invalid index would yield the bare extension, since strcat would append
  // to an empty name.
  if (!rec(i)) return empty(buf);
  xl_dbase_cimmutname(i, which, buf);
  strcat(buf, ".mn1");
  return buf;
}
char* xl_dbase_kiegdataname(int i, char* buf) {
  if (!rec(i)) return empty(buf);
  xl_dbase_dataname(i, 1, buf);
  // The 4 follows the stem directly: database 5 gives "05data4.dat" and database 0 gives
  // "data4.dat".
  strcat(buf, "4.dat");
  return buf;
}
char* xl_dbase_upgcimmutfile(int i, char* buf) {
  const dbasestru* d = rec(i);
  // The number is the database's own plus 20, not upgno: database 5 gives "25cimmut.mn1".
  return d ? fmt(buf, "%.2dcimmut.mn1", d->no + 20) : empty(buf);
}
char* xl_dbase_numbername(int n, const char* rest, char* buf) {
  // This and the next two functions take the number itself, not a catalogue index, so no record is
  // looked up and no number is refused.
  return fmt(buf, "%02d%s", n, rest ? rest : "");
}
char* xl_dbase_fullselname(int n, char* buf) { return fmt(buf, "00000001.s%.2d", n); }
// The letter follows xl_language for every number here, not only for 60 to 66.
char* xl_dbase_infoname(int n, char* buf) { return fmt(buf, "%.2dinfo.da%c", n, xl_dbase_langletter()); }
