// Document engine: the one module that names the files of a database.
// Names are formed from the catalogue record (number, format generation,
// second title file), the disc kind and the engine language; the readers
// join them to the right catalogue directory. Each function writes the bare
// name into the caller's buffer (at least 32 bytes) and returns it; an
// invalid catalogue index gives the empty text. `which` = 1 names with the
// database number, any other value with the second title file's number.
// Relies on the engine state and the catalogue.
#ifndef XT_ENGINE_XL_FNAMES_H
#define XT_ENGINE_XL_FNAMES_H

char* xl_dbase_dataname(int i, int which, char* buf);
char* xl_dbase_cimmutname(int i, int which, char* buf);
char* xl_dbase_cimmutext(int i, char* buf);
char* xl_dbase_cserename(int i, int which, char* buf);
char* xl_dbase_szklst(int i, char* buf);
char* xl_dbase_teljesname(int i, int which, char* buf);
char* xl_dbase_tszoname(int i, int which, char* buf);
char* xl_dbase_alcimname(int i, int which, char* buf);
char* xl_dbase_focimname(int i, int which, char* buf);
char* xl_dbase_kerhivname(int i, int which, char* buf);
char* xl_dbase_mutatoname(int i, char* buf);
char* xl_dbase_versionname(int i, char* buf);
char* xl_dbase_datumname(int i, char* buf, int language);
char* xl_dbase_cdvername(int i, char* buf);
char* xl_dbase_naptarname(int i, char* buf);
char* xl_dbase_centername(int i, char* buf);
char* xl_dbase_jogtername(int i, char* buf);
char* xl_dbase_jogterekname(int i, char* buf);
char* xl_dbase_jogterext(int i, char* buf);
char* xl_dbase_rovidname(int i, char* buf);
char* xl_dbase_rovid2name(int i, char* buf);
char* xl_dbase_kiadvanyname(int i, char* buf);
char* xl_dbase_kiadvanyszamname(int i, int k, char* buf);
char* xl_dbase_kzlszbegname(int i, int k, char* buf);
char* xl_dbase_kzlszidxname(int i, int k, char* buf);
char* xl_dbase_kerestxtname(int i, char* buf);
char* xl_dbase_pictscrname(int i, char* buf);
char* xl_dbase_pictpriname(int i, char* buf);
char* xl_dbase_bhinclname(int i, char* buf);
char* xl_dbase_ebhinclname(int i, char* buf);
char* xl_dbase_apehinclname(int i, char* buf);
char* xl_dbase_versenyinclname(int i, char* buf);
char* xl_dbase_abinclname(int i, char* buf);
char* xl_dbase_szamvitelinclname(int i, char* buf);
char* xl_dbase_kommentarinclname(int i, char* buf);
char* xl_dbase_szkext(int i, char* buf);
char* xl_dbase_vertikalszkext(int i, char* buf);
char* xl_dbase_userszkext(int i, char* buf);
char* xl_dbase_commentname(int i, char* buf);   // "comment" also for i = -1

// The full-text index of catalogue index i: its directory (the index
// directory for the database's own texts, which = 1; the title directory
// for the second title file's), and the path of its file with extension
// ext (".idx" the word index, ".xidx" the newer index) in out (XL_PATHMAX
// + 1 bytes). The path is false, out empty, for an invalid index or a path
// that does not fit.
const char* xl_dbase_teljesdir(int i, int which);
bool xl_dbase_teljespath(int i, int which, const char* ext, char* out);

// The word index of database index i's cross references: the index
// directory's "NNkerhiv.xidx" in out (XL_PATHMAX + 1 bytes); false, out
// empty, for an invalid index or a path that does not fit.
bool xl_dbase_kerhivindexpath(int i, char* out);

// The cross-reference files of database index i: part 0 the pointers
// ("NNkerhiv.2pt"), 1 the ranges (".2pr"), 2 the texts (".2dt"). Everyone
// who names them (the update that fetches them, the draft-legislation
// search that reads them) forms the name here: file names are
// case-sensitive.
char* xl_dbase_kerhivfilename(int i, int part, char* buf);

// By list slot: an invalid slot returns the empty text instead of buf.
char* xl_dbase_kerhivptrname(int s, char* buf);
char* xl_dbase_kerhivparname(int s, char* buf);
char* xl_dbase_kerhivdatname(int s, char* buf);

// stem + ".da" + the language letter.
char* xl_dbase_tippname(char* buf, char* stem);

// Names of the database files that are not named by a function of their own
// but read by the catalogue: the title file's extension ".mn1", the
// supplementary data file (data stem + "4.dat"), the second title file
// (number + 20, "%.2dcimmut.mn1"). Each returns buf.
char* xl_dbase_cimmutfile(int i, int which, char* buf);   // "NNcimmut.mn1"
char* xl_dbase_kiegdataname(int i, char* buf);            // "NNdata4.dat"
char* xl_dbase_upgcimmutfile(int i, char* buf);           // "(NN+20)cimmut.mn1"

// Names by database number n, for callers that hold the number and not a
// catalogue index (the online update): "%.2d" + rest, and the full selection
// "00000001.s%.2d". Each returns buf.
char* xl_dbase_numbername(int n, const char* rest, char* buf);
char* xl_dbase_fullselname(int n, char* buf);
// Information text of database number n: "%.2dinfo.da" + language letter.
char* xl_dbase_infoname(int n, char* buf);

// Language letter of the engine: 't', '2' or '3'.
char xl_dbase_langletter();

#endif
