// Online update: the loaders of downloaded replies (see loaders.h). New
// files are staged under unique names in their target's directory and take
// their names as one set through the directory's journal when every file of
// the load is complete. A text or a picture goes past the end of its
// append-only data file first, where no record points, and becomes part of
// the store only when its pointer file (with the versions, for a text) is
// replaced; a load that fails cuts the data file back.
#include "online/loaders.h"

#include <ctype.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/xl_fileset.h"
#include "engine/platform/xl_io.h"
#include "engine/platform/xl_mem.h"
#include "engine/xl_catalog.h"
#include "engine/xl_compress.h"
#include "engine/xl_fnames.h"
#include "engine/xl_lookup.h"
#include "engine/xl_records.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "engine/xl_store.h"
#include "online/localdb.h"
#include "online/makedbase_reply.h"

namespace {

void clear_msg(char* msg, int size) {
  if (msg && size > 0) msg[0] = 0;
}

bool join(char* out, const char* a, const char* b, const char* c = "") {
  int n = snprintf(out, XL_ONLINE_PATH, "%s%s%s", a ? a : "", b ? b : "", c ? c : "");
  return n >= 0 && n < XL_ONLINE_PATH;
}

// A directory text with its trailing separator.
void set_dir(char* out, const char* dir) {
  hl_strncpy(out, dir ? dir : "", XL_ONLINE_PATH - 2);
  io_path(out);
}

// The mode a new file takes over `target`: the replaced file's own (other
// users of a shared installation read the files too), or for a file that is
// new the one the user's umask gives.
mode_t replacement_mode(const char* target) {
  char u[IO_NAMELEN + 1];
  struct stat st;
  if (stat(dosptounix(target, u), &st) == 0) return st.st_mode & 07777;
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

void drop(const char* path) {
  if (path && *path) io_remove(path);
}

// Files built under temporary names beside their targets, in one
// directory, that take their names as one set (engine/platform/xl_fileset.h).
// The directory's lock is held from the first staging file to the end, so
// that every other staging file found under it is a leftover of a killed
// load: the set begins by finishing or removing what such a load left. The
// lock also keeps a second copy from appending to the same store meanwhile.
class StagedSet {
 public:
  explicit StagedSet(const char* dir)
      : journal_(io_fileset_journal_for(dir)), set_(new IoFileSet(journal_.c_str())) {
    lock_ = io_fileset_lock(journal_.c_str(), IO_LOCK_WAIT_MS);
    if (lock_ >= 0) xl_dbase_update_leftovers(dir, 1);
    struct stat st;
    busy_ = lock_ < 0 && stat(dosptounix(dir, nullptr), &st) == 0 && S_ISDIR(st.st_mode);
  }
  ~StagedSet() {
    for (Staged& s : files_) drop(s.temp);
    set_.reset();  // what was not committed goes while the lock is held
    io_fileset_unlock(lock_);
  }
  StagedSet(const StagedSet&) = delete;
  StagedSet& operator=(const StagedSet&) = delete;
  bool locked() const { return lock_ >= 0; }
  // What a load says when the set could not begin or take a file: the
  // directory's lock was not had in time (other copies kept reading there),
  // or no temporary name.
  int failure() const { return busy_ ? XL_ONLINE_BUSY : XL_ONLINE_TMPNAME; }
  // A new temporary file beside target; its name, or null (-14). Null too
  // when the directory's lock could not be had (failure() says which).
  const char* add(const char* dir, const char* target) {
    if (lock_ < 0) return nullptr;
    files_.emplace_back();
    Staged& s = files_.back();
    s.target = target;
    if (xl_makedbase_tmpfile(dir, "$$$", s.temp) != 0) {
      s.temp[0] = 0;
      return nullptr;
    }
    return s.temp;
  }
  // The whole new contents of target, written and synced now. false on a
  // failure (the target is untouched).
  bool put(const char* target, const std::string& bytes) {
    return lock_ >= 0 && set_->add(target, bytes.data(), (unsigned long)bytes.size());
  }
  // Every file takes its target's name, as one. 0, -12 (the old files
  // stay), or 1 (a rename failed after the set was written down: the new
  // set is finished by the next load or start).
  int commit() {
    for (Staged& s : files_) {
      chmod(dosptounix(s.temp, nullptr), replacement_mode(s.target.c_str()));
      if (!set_->stage(s.temp, s.target.c_str())) return XL_ONLINE_BACKUP;
    }
    int rc = set_->commit();
    // Taken over by the set: renamed, or removed with it.
    for (Staged& s : files_) s.temp[0] = 0;
    return rc == 0 ? 0 : rc == -2 ? 1 : XL_ONLINE_BACKUP;
  }

 private:
  struct Staged {
    std::string target;
    char temp[XL_ONLINE_PATH] = "";
  };
  std::string journal_;
  std::unique_ptr<IoFileSet> set_;
  int lock_ = -1;
  bool busy_ = false;
  std::deque<Staged> files_;  // stable addresses: callers keep the names
};

// The bytes of the record file `path` with `size` bytes at `at` set to rec:
// the file grows with zeros as needed, a missing file counts as empty.
bool with_record(const char* path, long at, const unsigned char* rec, size_t size,
                 std::string* out) {
  out->clear();
  if (io_stat(path) == 0) {
    char* data = nullptr;
    long len = 0;
    if (xl_makedbase_readall(path, &data, &len) != 0) return false;
    out->assign(data, (size_t)len);
    io_free(data);
  }
  if (out->size() < (size_t)at + size) out->resize((size_t)at + size, '\0');
  memcpy(&(*out)[(size_t)at], rec, size);
  return true;
}

// Decodes the reply and unpacks its package into `out`. 0 or a result code.
int unpack_reply(const char* workdir, const char* reply, const char* out, char* msg, int msgsize) {
  char decoded[XL_ONLINE_PATH];
  if (xl_makedbase_tmpfile(workdir, "$$$", decoded) != 0) return XL_ONLINE_TMPNAME;
  int rc = xl_makedbase_bit2bori(reply, decoded, msg, msgsize);
  if (rc == 0) rc = xl_makedbase_csomagbkgz(decoded, out);
  drop(decoded);
  return rc;
}

// The eighth field (the version) of a title line; -18 when it has none.
long line_version(const char* line) {
  long v = -1;
  if (!line || sscanf(line, " %*x %*d %*d %*d %*x %*x %*d %ld", &v) != 1) return XL_ONLINE_PARSE;
  return v;
}

// Fills the record for catalogue entry dbase; type is the record's type.
bool fill_record(onlineloadstru* r, int dbase, int type, int list) {
  memset(r, 0, sizeof *r);
  if (dbase < 0 || xl_dbase_checkdbasecount(dbase) != 0) return false;
  r->dbno = xl_dbase_dt2no(dbase);
  r->dbtype = type;
  hl_strncpy(r->medium, list >= 0 ? xl_dbase_onlinedate(list) : "", sizeof r->medium - 1);
  set_dir(r->workdir, xl_dbase_tmpdir());
  set_dir(r->titledir, xl_dbase_cimdir(dbase));
  set_dir(r->indexdir, xl_dbase_idxdir(dbase));
  set_dir(r->datadir, xl_dbase_datdir(dbase));
  return r->dbno >= 0;
}

// "%.2d" + rest, in dir.
bool db_file(char* out, const char* dir, int dbno, const char* rest) {
  char name[64];
  return join(out, dir, xl_dbase_numbername(dbno, rest, name));
}

// The version a text declares in its first line ("@x<n>"); false when none.
bool text_version(const char* path, long* version) {
  IO_FILE* f = io_stat(path) == 0 ? io_fopen(path, "rb", 0) : nullptr;
  if (!f) return false;
  static char line[XL_TXTLINE];
  bool got = false;
  if (io_fgets(line, sizeof line, f)) {
    const char* x = strstr(line, "@x");
    got = x && sscanf(x + 2, "%ld", version) == 1;
  }
  io_fclose(f);
  return got;
}

// Store index and valid-from day of the title line of `name` in a title
// file. 0, -18 (a line that does not parse), -19 (no such line), -21, -22.
int find_title(const char* titlefile, const char* name, unsigned long* index, unsigned* from) {
  char* data = nullptr;
  long len = 0;
  int rc = xl_makedbase_readall(titlefile, &data, &len);
  if (rc != 0) return rc;
  std::string want = name;
  for (char& c : want) c = (char)toupper((unsigned char)c);
  rc = XL_ONLINE_NOTITLE;
  const char* p = data;
  const char* end = data + len;
  bool first = true;
  while (p < end) {
    const char* nl = (const char*)memchr(p, '\n', (size_t)(end - p));
    const char* next = nl ? nl + 1 : end;
    std::string line(p, (size_t)(next - p));
    p = next;
    if (first) {  // the header line
      first = false;
      continue;
    }
    if (line.find_first_not_of(" \t\r\n") == std::string::npos) continue;
    unsigned long idx = 0;
    unsigned f = 0;
    char fname[256];
    // " %x %*d %*d %*d %x %*[^#] # %s"
    int used = 0;
    if (sscanf(line.c_str(), " %lx %*d %*d %*d %x%n", &idx, &f, &used) != 2) {
      rc = XL_ONLINE_PARSE;
      break;
    }
    const char* hash = strchr(line.c_str() + used, '#');
    if (!hash || sscanf(hash + 1, " %255s", fname) != 1) {
      rc = XL_ONLINE_PARSE;
      break;
    }
    for (char* c = fname; *c; c++) *c = (char)toupper((unsigned char)*c);
    if (want == fname) {
      *index = idx;
      *from = f;
      rc = 0;
      break;
    }
  }
  io_free(data);
  return rc;
}

// The key index of a stored text from its generation and file stem, as the
// engine's text opener derives it.
int key_index(int generation, const char* filename) {
  char stem[IO_FINDNAMELEN];
  io_fnsplit(filename, nullptr, nullptr, stem, nullptr);
  stem[8] = 0;
  size_t n = strlen(stem);
  if (generation == 2 && n > 5) return atoi(stem + 5);
  if (generation > 3 && n > 7) return atoi(stem + 7);
  return 0;
}

typedef int (*store_reader)(const char*, const char*, long, const char*);
store_reader reader_of(int kind) {
  switch (kind) {
    case 8: return xl_bku_8;
    case 9: return xl_bku_9;
    case 10: return xl_bku_10;
    case 11: return xl_bku_11;
    default: return nullptr;
  }
}

// Restores the engine's current object after a look-up.
struct KeepObject {
  int saved = xl_DT;
  ~KeepObject() {
    if (xl_DT != saved && saved >= 0) xl_object_init(saved);
  }
};

}  // namespace

int xl_kodrixonline_safename(const char* name) {
  if (!name || !*name) return 0;
  if (strchr(name, '/') || strchr(name, '\\') || strchr(name, ':')) return 0;
  if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return 0;
  for (const char* p = name; *p; p++)
    if ((unsigned char)*p < 0x20) return 0;
  return 1;
}

// ---------------------------------------------------------------------------
// Title index
// ---------------------------------------------------------------------------
int xl_kodrixonline_loadcimmut(const onlineloadstru* r, const char* reply, char* msg, int msgsize) {
  clear_msg(msg, msgsize);
  char mn1[XL_ONLINE_PATH], lq1[XL_ONLINE_PATH], jogter[XL_ONLINE_PATH], datum[XL_ONLINE_PATH],
      sel[XL_ONLINE_PATH], ver[XL_ONLINE_PATH], ptr[XL_ONLINE_PATH], dat[XL_ONLINE_PATH];
  char selname[32];
  xl_dbase_fullselname(r->dbno, selname);
  if (!db_file(mn1, r->titledir, r->dbno, "cimmut.mn1") ||
      !db_file(lq1, r->titledir, r->dbno, "cimmut.lq1") ||
      !db_file(jogter, r->titledir, r->dbno, "jogter.dat") ||
      !db_file(datum, r->titledir, r->dbno, "datum.dat") || !join(sel, r->titledir, selname) ||
      !db_file(ver, r->titledir, r->dbno, "versio.dat") ||
      !db_file(ptr, r->titledir, r->dbno, "data.ptr") ||
      !db_file(dat, r->datadir, r->dbno, "data.dat")) {
    drop(reply);
    return XL_ONLINE_OPEN;
  }

  char olddate[64];
  int dbase = xl_dbase_no2dt(r->dbno);
  xl_dbase_date(dbase, olddate);

  StagedSet set(r->titledir);
  const char* nmn1 = set.add(r->titledir, mn1);
  const char* nptr = nmn1 ? set.add(r->titledir, ptr) : nullptr;
  const char* nver = nptr ? set.add(r->titledir, ver) : nullptr;
  const char* nlq1 = nver ? set.add(r->titledir, lq1) : nullptr;
  const char* ndatum = nlq1 ? set.add(r->titledir, datum) : nullptr;
  const char* nsel = ndatum ? set.add(r->titledir, sel) : nullptr;
  int rc = nsel ? 0 : set.failure();
  if (rc == 0) rc = unpack_reply(r->workdir, reply, nmn1, msg, msgsize);
  if (rc == 0) rc = xl_makedbase_ptrpakol(mn1, ptr, ver, nmn1, nptr, nver);
  if (rc == 0) rc = xl_makedbase_datpakol();
  if (rc == 0) rc = xl_makedbase_cimmutindex_lq(nmn1, nlq1, jogter, nullptr);
  if (rc == 0) rc = xl_makedbase_createdatum(ndatum, r->medium, r->dbno);
  if (rc == 0) rc = xl_makedbase_createteljesszukit(nmn1, nlq1, nsel);
  if (rc == 0 && set.commit() != 0) rc = XL_ONLINE_BACKUP;
  if (rc != 0 && dbase >= 0) xl_dbase_setdate(dbase, olddate);
  drop(reply);
  return rc;
}

int xl_kodrixonline_addcimmut(int list, const char* reply, char* msg, int msgsize) {
  clear_msg(msg, msgsize);
  if (xl_list_checkmt(list) != 0) {
    drop(reply);
    return -1;
  }
  xl_list_select(-1);
  xl_object_close();
  int dbase = xl_list_get_dbaseno(list);
  onlineloadstru* r = new onlineloadstru;
  int rc = fill_record(r, dbase, xl_dbase_type(dbase), list)
               ? xl_kodrixonline_loadcimmut(r, reply, msg, msgsize)
               : (drop(reply), -1);
  delete r;
  xl_list_clearbuffers(list);
  xl_list_select(list);
  return rc;
}

// ---------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------
int xl_kodrixonline_loadtext(const onlineloadstru* r, const char* reply, const char* textname,
                             const char* base, int selector, int keyindex, char* pictures,
                             int picsize, char* msg, int msgsize) {
  clear_msg(msg, msgsize);
  char mn1[XL_ONLINE_PATH], ver[XL_ONLINE_PATH], ptr[XL_ONLINE_PATH], dat[XL_ONLINE_PATH];
  char script[XL_ONLINE_PATH] = "", text[XL_ONLINE_PATH] = "";
  if (!textname || !db_file(mn1, r->titledir, r->dbno, "cimmut.mn1") ||
      !db_file(ver, r->titledir, r->dbno, "versio.dat") ||
      !db_file(ptr, r->titledir, r->dbno, "data.ptr") ||
      !db_file(dat, r->datadir, r->dbno, "data.dat")) {
    drop(reply);
    return XL_ONLINE_OPEN;
  }
  int rc = 0;
  if (xl_makedbase_tmpfile(r->workdir, "$$$", script) != 0 ||
      xl_makedbase_tmpfile(r->workdir, "$$$", text) != 0)
    rc = XL_ONLINE_TMPNAME;
  if (rc == 0) rc = unpack_reply(r->workdir, reply, script, msg, msgsize);
  if (rc == 0)
    rc = xl_makedbase_createtxt(script, base, text, keyindex, selector, pictures, picsize);

  // The text goes past the store's old end, where no record points: the
  // store keeps the old text until the pointer and version records change,
  // together, as one set of the title directory. The set's lock, taken
  // before the title index is read, also keeps a second copy from changing
  // the index or appending to the store meanwhile.
  StagedSet set(r->titledir);
  if (rc == 0 && !set.locked()) rc = set.failure();
  unsigned long index = 0;
  unsigned from = 0xFFF2;
  if (rc == 0) rc = find_title(mn1, textname, &index, &from);
  if (rc == 0 && index > XL_STORE_INDEX_MAX) rc = XL_ONLINE_PARSE;
  bool begun = false;
  if (rc == 0) {
    begun = DeflatingBegin() == 0;
    if (!begun) rc = XL_ONLINE_NOMEM;
  }
  IO_FILE* f = nullptr;
  long oldend = -1;
  if (rc == 0) {
    f = io_fopen(dat, io_stat(dat) == 0 ? "r+b" : "w+b", 0);
    if (!f) rc = XL_ONLINE_OPEN;
  }
  if (rc == 0 && (io_fseek(f, 0, SEEK_END) != 0 || (oldend = io_ftell(f)) < 0)) rc = XL_ONLINE_SEEK;
  bkz_8 rec;
  if (rc == 0 && xl_makedbase_txtbkgz_adddat(text, nullptr, r->workdir, &rec, f, from, nullptr,
                                             nullptr, (long)index) != 0)
    rc = XL_ONLINE_APPEND;
  // On disk before any record points at it.
  if (rc == 0 && (io_fflush(f) != 0 || fsync(io_fileno(f)) != 0)) rc = XL_ONLINE_WRITE;
  long version = 0;
  bool versioned = rc == 0 && text_version(text, &version);
  if (rc == 0) {
    unsigned char b[XL_BKZ8_SIZE], v[XL_VERSION_SIZE];
    xl_bkz8_encode(&rec, b);
    xl_put_le32(v, (uint32_t)version);
    std::string bytes;
    if (!with_record(ptr, (long)index * XL_BKZ8_SIZE, b, sizeof b, &bytes) || !set.put(ptr, bytes) ||
        (versioned && (!with_record(ver, (long)index * XL_VERSION_SIZE, v, sizeof v, &bytes) ||
                       !set.put(ver, bytes))))
      rc = XL_ONLINE_WRITE;
  }
  int committed = rc == 0 ? set.commit() : -1;
  if (committed == 1) rc = XL_ONLINE_WRITE;  // the set is finished at the next load or start
  else if (committed != 0 && rc == 0) rc = XL_ONLINE_WRITE;
  // A load that did not take its place leaves the store as it was.
  if (committed < 0 && oldend >= 0) {
    io_fflush(f);
    if (ftruncate(io_fileno(f), (off_t)oldend) != 0) {
      // The appended streams stay unused: nothing points at them.
    }
  }
  // The open list's own copy of the versions follows the stored ones.
  char u1[IO_NAMELEN + 1], u2[IO_NAMELEN + 1];
  if (committed == 0 && versioned && r->listversion[0] &&
      strcmp(dosptounix(r->listversion, u1), dosptounix(ver, u2)) != 0 &&
      xl_makedbase_version_addptr(r->listversion, (uint32_t)version, (long)index) != 0)
    rc = XL_ONLINE_WRITE;
  if (f && io_fclose(f) != 0 && rc == 0) rc = XL_ONLINE_CLOSE;
  if (begun) DeflatingEnd();
  drop(reply);
  drop(script);
  drop(text);
  return rc;
}

int xl_kodrixonline_addtext(int list, const char* reply, const char* textname, char* pictures,
                            int picsize, char* msg, int msgsize) {
  clear_msg(msg, msgsize);
  if (pictures && picsize > 0) pictures[0] = 0;
  if (xl_list_checkmt(list) != 0 || !textname || !*textname) {
    drop(reply);
    return -1;
  }
  int dbase = xl_list_get_dbaseno(list);
  onlineloadstru* r = new onlineloadstru;
  if (!fill_record(r, dbase, xl_dbase_type(xl_dbase_no2dt(1)), list)) {
    delete r;
    drop(reply);
    return -1;
  }
  liststru* l = xl_list_rec(list);
  if (l && l->kind == XL_LIST_CIMMUT) hl_strncpy(r->listversion, l->src[XL_SRC_KZL], XL_ONLINE_PATH - 1);
  xl_list_select(-1);
  int parent = xl_dbase_onlineapadbase(dbase);
  if (parent < 0) {
    delete r;
    drop(reply);
    return -1;
  }
  xl_object_init(parent);

  // The previous version of the text, when the parent stores one.
  char base[XL_ONLINE_PATH] = "";
  int selector = 0, keyindex = 0, rc = 0;
  static char line[XL_TXTLINE];
  int titlefile = 1;
  if (xl_cimmut_locate(parent, textname, line, sizeof line, &titlefile, 0) >= 0) {
    unsigned long index = 0;
    int kind = 0, generation = 0;
    char name[64], ptr[XL_ONLINE_PATH], dat[XL_ONLINE_PATH];
    store_reader rd = nullptr;
    if (sscanf(line, " %lx %d %d", &index, &kind, &generation) != 3 || !(rd = reader_of(kind))) {
      rc = -1;
    } else {
      selector = generation;
      keyindex = key_index(generation, textname);
      xl_dbase_dataname(parent, titlefile == 2 ? 2 : 1, name);
      bool ok = join(ptr, xl_dbase_cimdir(parent), name, ".ptr") &&
                join(dat, titlefile == 2 ? xl_dbase_cimdir(parent) : xl_dbase_datdir(parent), name,
                     ".dat") &&
                xl_makedbase_tmpfile(r->workdir, "$$$", base) == 0;
      if (!ok || rd(ptr, dat, (long)index, base) != 0) rc = -1;
    }
  }
  if (rc == 0)
    rc = xl_kodrixonline_loadtext(r, reply, textname, base[0] ? base : nullptr, selector, keyindex,
                                  pictures, picsize, msg, msgsize);
  else
    drop(reply);
  drop(base);
  delete r;
  xl_list_clearbuffers(list);
  xl_list_select(list);
  return rc == 0 || rc == XL_ONLINE_BUSY ? rc : -1;
}

// ---------------------------------------------------------------------------
// Pictures and data files
// ---------------------------------------------------------------------------
int xl_kodrixonline_loadbitmap(const onlineloadstru* r, const char* reply, const char* picture,
                               char* msg, int msgsize) {
  clear_msg(msg, msgsize);
  char ptr[XL_ONLINE_PATH], dat[XL_ONLINE_PATH], file[XL_ONLINE_PATH] = "";
  int rc = 0;
  if (!picture || !*picture || !join(ptr, r->titledir, "pictbml1.ptr") ||
      !join(dat, r->titledir, "pictbml1.dat"))
    rc = XL_ONLINE_OPEN;
  if (rc == 0) {
    if (xl_makedbase_tmpfile(r->workdir, "$$$", file) != 0) rc = XL_ONLINE_TMPNAME;
  }
  if (rc == 0) rc = unpack_reply(r->workdir, reply, file, msg, msgsize);
  bool begun = false;
  if (rc == 0) {
    begun = DeflatingBegin() == 0;
    if (!begun) rc = XL_ONLINE_NOMEM;
  }
  if (rc == 0) {
    // One copy at a time appends to the store.
    StagedSet set(r->titledir);
    rc = set.locked() ? xl_makedbase_pict_add(ptr, dat, file, picture) : set.failure();
  }
  if (begun) DeflatingEnd();
  drop(reply);
  drop(file);
  return rc;
}

int xl_kodrixonline_addbitmap(int list, const char* reply, const char* picture, char* msg,
                              int msgsize) {
  clear_msg(msg, msgsize);
  if (xl_list_checkmt(list) != 0) {
    drop(reply);
    return -1;
  }
  int dbase = xl_list_get_dbaseno(list);
  onlineloadstru* r = new onlineloadstru;
  bool ok = fill_record(r, dbase, xl_dbase_type(xl_dbase_no2dt(1)), list);
  xl_list_select(-1);
  int parent = ok ? xl_dbase_onlineapadbase(dbase) : -1;
  int rc = -1;
  if (parent >= 0) {
    xl_object_init(parent);
    rc = xl_kodrixonline_loadbitmap(r, reply, picture, msg, msgsize);
  } else {
    drop(reply);
  }
  delete r;
  xl_list_clearbuffers(list);
  xl_list_select(list);
  return rc == 0 ? 0 : -1;
}

int xl_kodrixonline_loadkerhiv(const onlineloadstru* r, const char* reply, const char* filename,
                               char* msg, int msgsize) {
  clear_msg(msg, msgsize);
  char target[XL_ONLINE_PATH];
  // The name comes from the server: it must not lead out of the directory.
  if (!xl_kodrixonline_safename(filename) || !join(target, r->titledir, filename)) {
    drop(reply);
    return XL_ONLINE_OPEN;
  }
  StagedSet set(r->titledir);
  const char* staged = set.add(r->titledir, target);
  int rc = staged ? unpack_reply(r->workdir, reply, staged, msg, msgsize) : set.failure();
  if (rc == 0 && set.commit() != 0) rc = XL_ONLINE_BACKUP;
  drop(reply);
  return rc;
}

int xl_kodrixonline_addkerhiv(int list, const char* reply, const char* filename, char* msg,
                              int msgsize) {
  clear_msg(msg, msgsize);
  if (xl_list_checkmt(list) != 0) {
    drop(reply);
    return -1;
  }
  onlineloadstru* r = new onlineloadstru;
  int rc = fill_record(r, xl_list_get_dbaseno(list), xl_dbase_type(xl_list_get_dbaseno(list)), list)
               ? xl_kodrixonline_loadkerhiv(r, reply, filename, msg, msgsize)
               : (drop(reply), -1);
  delete r;
  return rc == 0 ? 0 : -1;
}

// ---------------------------------------------------------------------------
// Search selection
// ---------------------------------------------------------------------------
namespace {

// The count of distinct text names (letter case aside) of a list of names
// as xl_cimmut_convert2 reads it; -1 when it cannot be read.
long distinct_names(const char* path) {
  std::unique_ptr<IO_FILE, int (*)(IO_FILE*)> f(io_fopen(path, "rb", 0), io_fclose);
  if (!f) return -1;
  std::set<std::string> seen;
  std::string line;
  char buf[4096];
  for (bool more = true; more;) {
    more = io_fgets(buf, sizeof buf, f.get()) != nullptr;
    if (more) line += buf;
    if (more && (line.empty() || line.back() != '\n')) continue;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (!line.empty() && line[0] != '#') {
      std::string name = line;
      if (line.find('#') != std::string::npos) {
        size_t p = line.find("# ");
        name.clear();
        if (p != std::string::npos) {
          p += 2;
          while (p < line.size() && line[p] == ' ') p++;
          name = line.substr(p);
        }
      }
      size_t blank = name.find(' ');
      if (blank != std::string::npos) name.resize(blank);
      for (char& c : name) c = (char)toupper((unsigned char)c);
      if (!name.empty()) seen.insert(name);
    }
    line.clear();
  }
  return (long)seen.size();
}

// The titles a selection file marks (a byte 1 after its head); -1 when it
// cannot be read.
long marked_titles(const char* path) {
  std::unique_ptr<IO_FILE, int (*)(IO_FILE*)> f(io_fopen(path, "rb", 0), io_fclose);
  if (!f) return -1;
  unsigned char buf[65536];
  long at = 0, marked = 0;
  for (size_t n; (n = io_fread(buf, 1, sizeof buf, f.get())) > 0; at += (long)n)
    for (size_t k = 0; k < n; k++)
      if (at + (long)k >= XL_SZKHEAD && buf[k] == 1) marked++;
  return marked;
}

}  // namespace

int xl_kodrixonline_addcimmuttopic(int list, const char* reply, int mode, char* msg, int msgsize,
                                   long* missing) {
  clear_msg(msg, msgsize);
  if (missing) *missing = 0;
  if (xl_list_checkmt(list) != 0) {
    drop(reply);
    return -1;
  }
  // The names are matched against one reading of the list and the
  // selection is laid on that same reading by title number: a list another
  // copy's load changed is read again once, here, and not again until the
  // selection is in.
  XlListWalk walk(list);
  xl_list_select(-1);
  const char* work = xl_dbase_tmpdir();
  char names[XL_ONLINE_PATH] = "", selfile[XL_ONLINE_PATH] = "";
  char ext[16];
  snprintf(ext, sizeof ext, "s%.2d", xl_dbase_no(list) < 0 ? 0 : xl_dbase_no(list));
  int rc = walk.ok() ? 0 : XL_ONLINE_READ;
  if (rc == 0 &&
      (xl_makedbase_tmpfile(work, "$$$", names) != 0 || xl_makedbase_tmpfile(work, ext, selfile) != 0))
    rc = XL_ONLINE_TMPNAME;
  if (rc == 0) rc = unpack_reply(work, reply, names, msg, msgsize);
  if (rc == 0 && xl_cimmut_convert2(list, names, selfile) != 0) rc = XL_ONLINE_PARSE;
  if (rc == 0 && missing) {
    long named = distinct_names(names), found = marked_titles(selfile);
    if (named > found && found >= 0) *missing = named - found;
  }
  if (rc == 0 && xl_cimmut_load(list, selfile, mode) < 0) rc = XL_ONLINE_READ;
  if (rc != 0 && missing) *missing = 0;
  drop(reply);
  drop(names);
  drop(selfile);
  xl_list_select(list);
  return rc;
}

// ---------------------------------------------------------------------------
// Versions
// ---------------------------------------------------------------------------
long xl_kodrixonline_cimmutversion(int list) {
  if (xl_list_checkmt(list) != 0) return -1;
  int dbase = xl_list_get_dbaseno(list);
  char name[64], path[XL_ONLINE_PATH];
  xl_dbase_cimmutname(dbase, 1, name);
  if (!join(path, xl_dbase_cimdir(dbase), name, ".mn1")) return XL_ONLINE_OPEN;
  IO_FILE* f = io_stat(path) == 0 ? io_fopen(path, "rb", 0) : nullptr;
  if (!f) return XL_ONLINE_OPEN;
  char* line = (char*)malloc(XL_TXTLINE);
  if (!line) {
    io_fclose(f);
    return XL_ONLINE_NOMEM;
  }
  long v = io_fgets(line, XL_TXTLINE, f) ? line_version(line) : (long)XL_ONLINE_READ;
  free(line);
  if (io_fclose(f) != 0) return XL_ONLINE_CLOSE;
  return v;
}

long xl_kodrixonline_cimmuttextversion(int list, long n) {
  if (xl_list_checkmt(list) != 0) return -1;
  const char* line = xl_cimmut_para(list, n);
  long v = line ? line_version(line) : -1;
  return v < 0 ? -1 : v;
}

long xl_kodrixonline_cimmuttextkerhivversion(int list, const char* filename) {
  if (xl_list_checkmt(list) != 0 || !filename) return -1;
  KeepObject keep;
  static char line[XL_TXTLINE];
  int titlefile = 1;
  if (xl_cimmut_locate(xl_list_get_dbaseno(list), filename, line, sizeof line, &titlefile, 0) < 0)
    return -2;
  long v = line_version(line);
  return v < 0 ? -1 : v;
}

long xl_kodrixonline_textversion(int list, long index) {
  if (xl_list_checkmt(list) != 0 || index < 0) return -1;
  int dbase = xl_list_get_dbaseno(list);
  char name[64], path[XL_ONLINE_PATH];
  xl_dbase_versionname(dbase, name);
  if (!join(path, xl_dbase_cimdir(dbase), name)) return -1;
  uint32_t v = 0;
  if (xl_makedbase_version_getptr(path, &v, index) != 0) return -1;
  return (long)v;
}

long xl_kodrixonline_textkerhivversion(int list, const char* filename) {
  if (xl_list_checkmt(list) != 0 || !filename) return -1;
  static char line[XL_TXTLINE];
  int titlefile = 1;
  {
    KeepObject keep;
    if (xl_cimmut_locate(xl_list_get_dbaseno(list), filename, line, sizeof line, &titlefile, 0) < 0)
      return -1;
  }
  unsigned long index = 0;
  if (sscanf(line, " %lx", &index) != 1 || index > XL_STORE_INDEX_MAX) return -1;
  return xl_kodrixonline_textversion(list, (long)index);
}
