// Document engine: user comments (see xl_comment.h). Both files are read
// whole, changed in memory and written back through the platform layer's
// atomic replacement, so a failed save keeps the old files. Relies on the
// engine state, the comment record codecs (xl_records.h), the paragraph
// identifier (xl_access.h), the file names and the platform layer.
#include "engine/xl_comment.h"

#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/platform/xl_bytes.h"
#include "engine/platform/xl_fileset.h"
#include "engine/platform/xl_io.h"
#include "engine/platform/xl_lock.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_fnames.h"
#include "engine/xl_records.h"
#include "engine/xl_state.h"

namespace {

// Per-slot comment lists: the identifiers and for which text they were built.
struct CommList {
  std::vector<long> ids;
  int dbno = -1;
  std::string name;
  bool built = false;
  unsigned long generation = 0;
};
CommList g_lists[XL_LISTMAX_HARD];
// Counts the saves: another window of the same text rebuilds its list after
// a comment was written or deleted through this one.
unsigned long g_generation = 0;

bool is_text(const liststru* l) {
  return l && (l->kind == XL_LIST_TEXT || l->kind == XL_LIST_TEXTDEL);
}

// The key of a text's comments: database number (one byte, 0xFF is the free
// marker) and file name (12 characters). False when they cannot be stored.
bool text_key(const liststru* l, int* dbno, char* name) {
  int no = xl_dbase_dt2no(l->dbase);
  if (no < 0 || no >= 0xFF) return false;
  if (strlen(l->textname) > 12) return false;
  *dbno = no;
  strcpy(name, l->textname);
  return true;
}

bool matches(const commentstru& r, int dbno, const char* name, long id) {
  return r.dbno == dbno && r.paraid == id && strcmp(r.name, name) == 0;
}

// Holds the lock of the pair for a read-change-replace, so that two copies
// of the program saving notes at once keep each other's.
// Taken once per process: the reads inside a save do not wait for it again.
struct PairLock {
  static int depth;
  static int fd;  // the outermost lock's
  PairLock() {
    if (depth++ > 0) return;
    char idx[XL_PATHMAX + 1];
    xl_comment_paths(idx, nullptr);
    fd = io_lock_beside(idx, 10000);
  }
  ~PairLock() {
    if (--depth == 0) {
      io_unlock_beside(fd);
      fd = -1;
    }
  }
  // The user is told what became of a save made under this lock (the rule
  // of every set: also when it went without the lock). 0 saved, else -1.
  int saved(int rc) const {
    char idx[XL_PATHMAX + 1];
    xl_comment_paths(idx, nullptr);
    return io_fileset_report(rc, fd >= 0, idx);
  }
  PairLock(const PairLock&) = delete;
  PairLock& operator=(const PairLock&) = delete;
};
int PairLock::depth = 0;
int PairLock::fd = -1;

// The journal of the pair's replacement (xl_fileset.h).
std::string journal_path(const char* idx) {
  std::string j = idx;
  size_t slash = j.find_last_of("/\\");
  j.resize(slash == std::string::npos ? 0 : slash + 1);
  return j + "comment.jnl";
}

// Finishes a replacement the journal names, or drops the new files of one
// that never reached it. 0, or -1 when a rename failed (the journal stays
// for the next reading); a journal that cannot be followed is set aside
// (xl_fileset.h). Also an empty journal of an older version, whose new
// files stood beside the old ones as ".new".
int comment_replay(const char* idx, const char* dat) {
  std::string journal = journal_path(idx);
  struct stat st;
  char u[IO_NAMELEN + 1];
  if (lstat(dosptounix(journal.c_str(), u), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0)
    return io_fileset_recover(journal.c_str()) == -1 ? -1 : 0;
  std::string inew = std::string(idx) + ".new", dnew = std::string(dat) + ".new";
  // The texts first: while only they are new, the journal still holds.
  if (io_stat(dnew.c_str()) == 0 && io_rename(dnew.c_str(), dat) != 0) return -1;
  if (io_stat(inew.c_str()) == 0 && io_rename(inew.c_str(), idx) != 0) return -1;
  io_sync_dir(idx);
  return io_remove(journal.c_str()) == 0 ? 0 : -1;
}

// ".new" files an older version left without its journal: never complete.
void drop_old_new_files(const char* idx, const char* dat) {
  if (io_stat(journal_path(idx).c_str()) == 0) return;
  for (const std::string& p : {std::string(idx) + ".new", std::string(dat) + ".new"})
    if (io_stat(p.c_str()) == 0) io_remove(p.c_str());
}

// Both files whole: 18-byte index records and 1,024-byte texts. A data file
// shorter than its index gets empty texts for the missing records.
struct Files {
  char idx[XL_PATHMAX + 1];
  char dat[XL_PATHMAX + 1];
  std::string index;
  std::string data;
  long count = 0;

  bool read(const char* path, std::string* out) {
    long size = io_filesize(path);
    if (size < 0) return false;
    out->assign((size_t)size, '\0');
    if (size == 0) return true;
    IO_FILE* f = io_fopen(path, "rb", 0);
    if (!f) return false;
    bool ok = io_fread(&(*out)[0], 1, (size_t)size, f) == (size_t)size;
    if (io_fclose(f) != 0) ok = false;
    return ok;
  }
  // -1 without an index file.
  int load() {
    PairLock lock;
    xl_comment_paths(idx, dat);
    comment_replay(idx, dat);
    if (io_stat(idx) != 0) return -1;
    if (!read(idx, &index)) return -1;
    if (io_stat(dat) == 0 && !read(dat, &data)) return -1;
    count = (long)(index.size() / XL_COMMIDXSIZE);
    index.resize((size_t)count * XL_COMMIDXSIZE);
    data.resize((size_t)count * XL_COMMDATSIZE, '\0');
    return 0;
  }
  commentstru rec(long k) const {
    const unsigned char* r = (const unsigned char*)index.data() + k * XL_COMMIDXSIZE;
    commentstru c;
    c.dbno = r[0];
    memcpy(c.name, r + 1, 13);
    c.name[13] = 0;
    c.paraid = (long)xl_les32(r + 14);
    return c;
  }
  static std::string encode(int dbno, const char* name, long id) {
    std::string r(XL_COMMIDXSIZE, '\0');
    r[0] = (char)dbno;
    memcpy(&r[1], name, strnlen(name, 12));
    xl_put_le32((unsigned char*)&r[14], (uint32_t)id);
    return r;
  }
  // Replaces both files as one (xl_fileset.h): never the new index with
  // the old texts. The pair's lock is held.
  // The commit's result (IoFileSet::commit; -1 when the set could not be
  // made): the caller tells the user (PairLock::saved).
  int save() {
    g_generation++;
    IoFileSet set(journal_path(idx).c_str());
    return set.add(dat, data.data(), data.size()) && set.add(idx, index.data(), index.size())
               ? set.commit()
               : -1;
  }
};

// The paragraph's identifier and the text's key. 0, or -1.
int para_key(int list, long para, int* dbno, char* name, long* id) {
  liststru* l = xl_list_rec(list);
  if (!is_text(l) || !text_key(l, dbno, name)) return -1;
  *id = xl_text_technikainame(list, para);
  return *id < 0 ? -1 : 0;
}

}  // namespace

char* xl_comment_paths(char* idx, char* dat) {
  char base[64];
  xl_dbase_commentname(-1, base);
  if (idx) snprintf(idx, XL_PATHMAX + 1, "%scomment/%s.idx", WRITEPATH, base);
  if (dat) snprintf(dat, XL_PATHMAX + 1, "%scomment/%s.dat", WRITEPATH, base);
  return idx;
}

int xl_comment_recover() {
  PairLock lock;
  char idx[XL_PATHMAX + 1], dat[XL_PATHMAX + 1];
  xl_comment_paths(idx, dat);
  int r = comment_replay(idx, dat);
  if (r == 0) drop_old_new_files(idx, dat);
  // Temporary files of writes a crash cut short; every save holds the
  // lock. Not while a journal that could not be finished names some.
  if (r == 0)
    for (const std::string& p : {std::string(idx), std::string(dat), journal_path(idx)})
      io_atomic_leftovers(p.c_str());
  return r;
}

int xl_comment_create(int list, const char* name) {
  liststru* l = xl_list_rec(list);
  if (!is_text(l) || list < 0 || list >= XL_LISTMAX_HARD) return -1;
  CommList& c = g_lists[list];
  c.ids.clear();
  c.built = false;
  int dbno;
  char key[16];
  if (!text_key(l, &dbno, key)) return -1;
  if (name) {
    if (strlen(name) > 12) return -1;
    strcpy(key, name);
  }
  Files f;
  if (f.load() != 0) return -1;
  for (long k = 0; k < f.count; k++) {
    commentstru r = f.rec(k);
    if (r.dbno != dbno || strcmp(r.name, key) != 0) continue;
    if ((int)c.ids.size() >= COMMPERTEXTMAX) break;
    c.ids.push_back(r.paraid);
  }
  c.dbno = dbno;
  c.name = key;
  c.built = true;
  c.generation = g_generation;
  return 0;
}

int xl_comment_has(int list, long id) {
  liststru* l = xl_list_rec(list);
  if (!is_text(l) || list < 0 || list >= XL_LISTMAX_HARD || id < 0) return 0;
  CommList& c = g_lists[list];
  int dbno;
  char key[16];
  if (!text_key(l, &dbno, key)) return 0;
  // A slot reused by another text rebuilds its list.
  if (!c.built || c.dbno != dbno || c.name != key || c.generation != g_generation) {
    if (xl_comment_create(list, nullptr) != 0) return 0;
  }
  for (long v : c.ids)
    if (v == id) return 1;
  return 0;
}

int xl_comment_read(int list, long para, char* out) {
  if (!out) return -1;
  out[0] = 0;
  int dbno;
  char name[16];
  long id;
  if (para_key(list, para, &dbno, name, &id) != 0) return -1;
  Files f;
  if (f.load() != 0) return -1;
  for (long k = 0; k < f.count; k++) {
    if (!matches(f.rec(k), dbno, name, id)) continue;
    memcpy(out, f.data.data() + k * XL_COMMDATSIZE, XL_COMMDATSIZE);
    out[XL_COMMDATSIZE] = 0;
    break;
  }
  xl_comment_create(list, nullptr);
  return 0;
}

int xl_comment_write(int list, long para, const char* text) {
  int dbno;
  char name[16];
  long id;
  if (!text || para_key(list, para, &dbno, name, &id) != 0) return -1;
  PairLock lock;
  Files f;
  if (f.load() != 0) return -1;
  // The paragraph's own record wherever it lies; without one the first free
  // record, else a new one at the end. Taking a free record that comes
  // before the own one would leave the old text behind as a second record.
  long at = -1, free_at = -1;
  for (long k = 0; k < f.count && at < 0; k++) {
    commentstru r = f.rec(k);
    if (matches(r, dbno, name, id))
      at = k;
    else if (r.dbno == 0xFF && free_at < 0)
      free_at = k;
  }
  if (at < 0) at = free_at >= 0 ? free_at : f.count;
  if (at == f.count) {
    f.index.resize((size_t)(f.count + 1) * XL_COMMIDXSIZE, '\0');
    f.data.resize((size_t)(f.count + 1) * XL_COMMDATSIZE, '\0');
  }
  f.index.replace((size_t)at * XL_COMMIDXSIZE, XL_COMMIDXSIZE, Files::encode(dbno, name, id));
  std::string rec(XL_COMMDATSIZE, '\0');
  // The record keeps its terminator: at most 1,023 bytes of text.
  memcpy(&rec[0], text, strnlen(text, XL_COMMDATSIZE - 1));
  f.data.replace((size_t)at * XL_COMMDATSIZE, XL_COMMDATSIZE, rec);
  int rc = lock.saved(f.save());
  xl_comment_create(list, nullptr);
  return rc;
}

int xl_comment_delete(int list, long para) {
  int dbno;
  char name[16];
  long id;
  if (para_key(list, para, &dbno, name, &id) != 0) return -1;
  PairLock lock;
  Files f;
  if (f.load() != 0) return -1;
  std::string index, data;
  bool found = false;
  for (long k = 0; k < f.count; k++) {
    // Every record of the paragraph goes (older versions could leave two,
    // and the old text would come back); free records and database 0 stay.
    if (matches(f.rec(k), dbno, name, id)) {
      found = true;
      continue;
    }
    index.append(f.index, (size_t)k * XL_COMMIDXSIZE, XL_COMMIDXSIZE);
    data.append(f.data, (size_t)k * XL_COMMDATSIZE, XL_COMMDATSIZE);
  }
  int rc = 0;
  if (found) {
    f.index.swap(index);
    f.data.swap(data);
    rc = lock.saved(f.save());
  }
  xl_comment_create(list, nullptr);
  return rc;
}
