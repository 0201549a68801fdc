// Online update: the loaders that apply one downloaded reply to a database's
// local files: a new title index (with the stored texts carried over, the
// title records, the dates file and the full selection), a new or changed
// law text (rebuilt from the stored previous version and the downloaded
// change script, then appended to the text store), a picture (appended to
// the picture store), a data file (replaced), and a downloaded list of texts
// as the selection of an open title list; and the version look-ups that tell
// which texts are outdated. Each driver (xl_kodrixonline_add*) gathers the
// database's number, type, medium version and directories from the engine;
// each worker (xl_kodrixonline_load*) does the work with the reply decoders
// (online/makedbase_reply.h) and the file writers (online/localdb.h).
//
// Every loader deletes the reply file it was given, on success and on
// failure. A failed load never leaves a database file half-written: new
// files are built under temporary names beside their targets and renamed
// over them only when all of them are complete (the title index as one set).
// Single-threaded; the engine's current object and list selection change
// during a call and are set back by the drivers.
#ifndef XT_ONLINE_LOADERS_H
#define XT_ONLINE_LOADERS_H

// Result codes of the loaders (0 is success).
enum {
  XL_ONLINE_BADDATA = -11,   // a legal-area code or a yes/no answer that cannot be read
  XL_ONLINE_BACKUP = -12,    // a file could not be renamed
  XL_ONLINE_TMPNAME = -14,   // no temporary file name
  XL_ONLINE_PACKAGE = -15,   // the package is not consistent
  XL_ONLINE_APPEND = -16,    // the text could not be appended to the store
  XL_ONLINE_NOMEM = -17,
  XL_ONLINE_PARSE = -18,     // a line could not be parsed
  XL_ONLINE_NOTITLE = -19,   // the text is not in the title index
  XL_ONLINE_MESSAGE = -20,   // the server sent a message (in the caller's buffer)
  XL_ONLINE_OPEN = -21,
  XL_ONLINE_READ = -22,      // cannot be read, or empty
  XL_ONLINE_WRITE = -23,
  XL_ONLINE_CLOSE = -24,
  XL_ONLINE_SEEK = -25,
  XL_ONLINE_CIPHER = -26,
  XL_ONLINE_BUSY = -27,      // other copies kept reading the database: the load gave up
};

enum { XL_ONLINE_PATH = 4097 };

// What a driver hands its worker.
struct onlineloadstru {
  int dbno;                         // NN of the file names
  int dbtype;                       // title index: the list's type; text, picture: database 1's
  char medium[10];                  // medium version text
  char workdir[XL_ONLINE_PATH];     // the engine's write directory: temporary files
  char titledir[XL_ONLINE_PATH];    // NNcimmut.mn1, NNversio.dat, NNdata.ptr, NNdatum.dat, pictures
  char indexdir[XL_ONLINE_PATH];
  char datadir[XL_ONLINE_PATH];     // NNdata.dat
  char listversion[XL_ONLINE_PATH]; // text and picture: the open list's version table, or ""
};

// ---- Drivers ----
// A new title index for the list's database; the worker's code passes
// through (-20 with the server's message in msg).
int xl_kodrixonline_addcimmut(int list, const char* reply, char* msg, int msgsize);
// A new or changed text `textname` of the list's online database; the names
// of the pictures it needs go to `pictures` ("name;" each). 0, -27 when
// other copies kept reading the database, or -1.
int xl_kodrixonline_addtext(int list, const char* reply, const char* textname, char* pictures,
                            int picsize, char* msg, int msgsize);
// A picture for the picture store of the list's online database. 0 or -1.
int xl_kodrixonline_addbitmap(int list, const char* reply, const char* picture, char* msg,
                              int msgsize);
// A data file `filename` of the list's title directory, replaced whole. A
// name that could leave the directory is refused. 0 or -1.
int xl_kodrixonline_addkerhiv(int list, const char* reply, const char* filename, char* msg,
                              int msgsize);
// A downloaded list of text names loaded into the title list's selection,
// combined by mode (as xl_cimmut_load). The names are matched against the
// list as it is now (read again first when another copy's load changed
// it); *missing (when not null) gets how many of the names it does not
// hold. 0 or a result code.
int xl_kodrixonline_addcimmuttopic(int list, const char* reply, int mode, char* msg, int msgsize,
                                   long* missing = nullptr);

// ---- Workers ----
int xl_kodrixonline_loadcimmut(const onlineloadstru* r, const char* reply, char* msg, int msgsize);
// base: the previous version of the text extracted from the store (null or
// "": none); selector, keyindex: its generation and key index.
int xl_kodrixonline_loadtext(const onlineloadstru* r, const char* reply, const char* textname,
                             const char* base, int selector, int keyindex, char* pictures,
                             int picsize, char* msg, int msgsize);
int xl_kodrixonline_loadbitmap(const onlineloadstru* r, const char* reply, const char* picture,
                               char* msg, int msgsize);
int xl_kodrixonline_loadkerhiv(const onlineloadstru* r, const char* reply, const char* filename,
                               char* msg, int msgsize);

// ---- Version look-ups (-1 when the value cannot be had) ----
// The title index's version: the eighth field of the title file's first line.
// Also -17, -21, -22 (no first line), -18, -24.
long xl_kodrixonline_cimmutversion(int list);
// The same field of title line n of the open list.
long xl_kodrixonline_cimmuttextversion(int list, long n);
// The same field of the title line naming the file; -2 when none does.
long xl_kodrixonline_cimmuttextkerhivversion(int list, const char* filename);
// The stored version at `index` of NNversio.dat.
long xl_kodrixonline_textversion(int list, long index);
// The stored version of the text named by the file name.
long xl_kodrixonline_textkerhivversion(int list, const char* filename);

// A file name of a server reply that stays inside its directory: no
// separator, no drive, not "." or "..", not empty. 1 safe, 0 not.
int xl_kodrixonline_safename(const char* name);

#endif
