// Common module: resource file names and the walks over the
// dialog-template and menu files. A file is read once and its bytes kept
// while the file stays the same (the start loads a dozen menus and every
// dialog walks the templates); each lookup walks a memory stream over
// them. A missing file finds nothing, without a message. Counts
// and offsets come from the file, so every walk is bounded by the file's
// size and a damaged menu table is refused rather than handed to the frame.
// Relies on toolkit/resfile.h and common/appdirs.h.
#include "common/resource.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/appdirs.h"
#include "engine/platform/xl_bytes.h"

char rfn[RESNAME_LEN] = RS_DEFAULT_DLGFILE;
char mfn[RESNAME_LEN] = RS_DEFAULT_MENUFILE;
char helpfilehu[RESNAME_LEN] = RS_DEFAULT_HELPFILE;
char helpfileen[RESNAME_LEN] = RS_DEFAULT_HELPFILE;
char helpfilede[RESNAME_LEN] = RS_DEFAULT_HELPFILE;

namespace {

void join(char* out, const char* dir, const char* name) {
  snprintf(out, RESNAME_LEN, "%s%s", dir, name ? name : "");
}

// The bytes of one resource file as last read, with what tells a changed
// file from the same one.
struct ResourceBytes {
  std::string path;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = -1;
  struct timespec mtime = {0, 0};
  time_t read_at = 0;
  std::shared_ptr<const std::string> bytes;
};

// A stream's own reference to the bytes it walks: a file re-read meanwhile
// leaves them in place until the stream closes.
struct ResourceStream {
  std::shared_ptr<const std::string> bytes;
  size_t pos;
};

ssize_t stream_read(void* c, char* buf, size_t n) {
  ResourceStream* s = (ResourceStream*)c;
  size_t left = s->bytes->size() - s->pos;
  if (n > left)
    n = left;
  memcpy(buf, s->bytes->data() + s->pos, n);
  s->pos += n;
  return (ssize_t)n;
}

int stream_seek(void* c, off64_t* off, int whence) {
  ResourceStream* s = (ResourceStream*)c;
  off64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? (off64_t)s->pos
                                                             : (off64_t)s->bytes->size();
  if (base + *off < 0)
    return -1;
  s->pos = (size_t)(base + *off);
  if (s->pos > s->bytes->size())
    s->pos = s->bytes->size();
  *off = (off64_t)s->pos;
  return 0;
}

int stream_close(void* c) {
  delete (ResourceStream*)c;
  return 0;
}

// A read-only stream over the bytes of file (its size in *size), read from
// disk only when it is new or has changed since; null when it cannot be
// read or is empty (an empty file holds nothing to find).
FILE* open_resource(const char* file, long* size) {
  static std::vector<ResourceBytes>& files = *new std::vector<ResourceBytes>;
  struct stat st;
  if (!file || stat(file, &st) != 0 || !S_ISREG(st.st_mode))
    return nullptr;
  ResourceBytes* r = nullptr;
  for (ResourceBytes& c : files)
    if (c.path == file)
      r = &c;
  // A file changed within a second of its reading may have changed again
  // within the same tick of the file system's clock, unseen by the stat: it
  // is read again until its change lies well before the reading.
  bool same = r && r->dev == st.st_dev && r->ino == st.st_ino && r->size == st.st_size &&
              r->mtime.tv_sec == st.st_mtim.tv_sec && r->mtime.tv_nsec == st.st_mtim.tv_nsec &&
              st.st_mtim.tv_sec + 1 < r->read_at;
  if (!same) {
    FILE* f = fopen(file, "rb");
    if (!f)
      return nullptr;
    time_t read_at = time(nullptr);
    std::string bytes;
    char buf[16384];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
      bytes.append(buf, n);
    bool failed = ferror(f) != 0;
    // What was read is what the stat describes, or the next lookup reads again.
    struct stat now;
    if (fstat(fileno(f), &now) == 0 && (off_t)bytes.size() == now.st_size)
      st = now;
    else
      st.st_size = -1;
    fclose(f);
    if (failed)
      return nullptr;
    if (!r) {
      files.emplace_back();
      r = &files.back();
      r->path = file;
    }
    r->dev = st.st_dev;
    r->ino = st.st_ino;
    r->size = st.st_size;
    r->mtime = st.st_mtim;
    r->read_at = read_at;
    r->bytes = std::make_shared<const std::string>(std::move(bytes));
  }
  if (r->bytes->empty())
    return nullptr;
  *size = (long)r->bytes->size();
  ResourceStream* s = new ResourceStream{r->bytes, 0};
  FILE* f = fopencookie(s, "rb", cookie_io_functions_t{stream_read, nullptr, stream_seek, stream_close});
  if (!f)
    delete s;
  return f;
}

// Positions f (size bytes long) at offset when it lies inside the file.
bool seek_inside(FILE* f, long size, long offset) {
  if (offset < 0 || offset > size)
    return false;
  return fseek(f, offset, SEEK_SET) == 0;
}

} // namespace

void SetRSFile(char* name) {
  join(rfn, getsrcdir(), name);
}

void SetMNUFile(char* name) {
  join(mfn, getsrcdir()[0] ? getsrcdir() : "/tavorin/source/", name);
}

void SetHelpFile(char* name) {
  join(helpfilehu, "", name);
  rs_helpname(name ? name : "", 'a', helpfileen, RESNAME_LEN);
  rs_helpname(name ? name : "", 'n', helpfilede, RESNAME_LEN);
}

int NextDialogHeader(FILE* f, tag_DlgHeader* header) {
  return readDlgHeader(f, header) == RS_DLGHEADER_SIZE && header->controls != -1;
}

const char* DialogFileDamage(const char* file) {
  static char what[160];
  FILE* f = fopen(file, "rb");
  if (!f)
    return nullptr;
  struct stat st;
  if (fstat(fileno(f), &st) != 0) {
    fclose(f);
    snprintf(what, sizeof what, "nem olvasható");
    return what;
  }
  const long size = (long)st.st_size;
  // Read whole, once: the check jumps from list to list, and every seek of
  // a stream is a system call that drops what it had read ahead.
  std::vector<unsigned char> bytes((size_t)(size > 0 ? size : 0));
  bool whole = bytes.empty() || fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
  fclose(f);
  if (!whole) {
    snprintf(what, sizeof what, "nem olvasható");
    return what;
  }
  // The records are looked at as stored: the readers end a text field
  // themselves, so a field without its zero would not show.
  auto record = [&](long at, unsigned char* b, long n) {
    if (at < 0 || at > size - n) return false;
    memcpy(b, bytes.data() + at, (size_t)n);
    return true;
  };
  auto closed = [](const unsigned char* field, size_t n) { return memchr(field, 0, n) != nullptr; };
  const char* bad = nullptr;
  std::vector<std::pair<std::string, long>> dialogs;   // name, controls offset
  for (long at = 0;; at += RS_DLGHEADER_SIZE) {
    unsigned char h[RS_DLGHEADER_SIZE];
    if (!record(at, h, RS_DLGHEADER_SIZE)) {
      bad = "a párbeszédablakok listája csonka, nincs záró bejegyzése";
      break;
    }
    long controls = xl_les32(h + 236);
    if (controls == -1)
      break;
    if (!closed(h, RS_NAME_LEN) || !closed(h + 34, RS_TEXT_LEN) || !closed(h + 134, RS_TEXT_LEN)) {
      snprintf(what, sizeof what, "a(z) %ld. párbeszédablak leírása hibás", at / RS_DLGHEADER_SIZE + 1);
      bad = what;
      break;
    }
    dialogs.push_back({std::string((const char*)h), controls});
  }
  for (size_t i = 0; !bad && i < dialogs.size(); i++) {
    const char* name = dialogs[i].first.c_str();
    for (long at = dialogs[i].second;; at += RS_CONTROL_SIZE) {
      // A list may run to the very end of the file; one that points past it,
      // or ends inside a record, was cut.
      if (at == size && at > dialogs[i].second)
        break;
      unsigned char c[RS_CONTROL_SIZE];
      if (!record(at, c, RS_CONTROL_SIZE)) {
        snprintf(what, sizeof what, "a(z) %s párbeszédablak vezérlőinek listája csonka", name);
        bad = what;
        break;
      }
      short type = xl_les16(c + 112);
      if (type < RS_CT_STATIC || type > RS_CT_GROUP)
        break;
      if (!closed(c, RS_TEXT_LEN)) {
        snprintf(what, sizeof what, "a(z) %s párbeszédablak egyik vezérlője hibás", name);
        bad = what;
        break;
      }
    }
  }
  return bad;
}

int FindDialog(char* name, tag_DlgHeader* header, char* file) {
  long size = 0;
  FILE* f = open_resource(file, &size);
  if (!f)
    return 0;
  int found = 0;
  while (NextDialogHeader(f, header))
    if (strcmp(header->name, name) == 0) {
      found = 1;
      break;
    }
  fclose(f);
  return found;
}

int ForEachTemplateControl(char* file, long offset,
                           void (*fn)(const tag_Control* control, void* ctx), void* ctx) {
  long size = 0;
  FILE* f = open_resource(file, &size);
  if (!f)
    return -1;
  if (!seek_inside(f, size, offset)) {
    fclose(f);
    return -1;
  }
  int count = 0;
  tag_Control c;
  while (readControl(f, &c) == RS_CONTROL_SIZE && c.type >= RS_CT_STATIC &&
         c.type <= RS_CT_GROUP) {
    if (fn)
      fn(&c, ctx);
    count++;
  }
  fclose(f);
  return count;
}

int NextMenuHeader(FILE* f, tag_MenuHeader* header) {
  return readMenuHeader(f, header) == RS_MENUHEADER_SIZE && header->items != -1;
}

int menu_table_ok(const tag_MenuStr* menu, long count) {
  // Items still owed to each open cascade, innermost last.
  std::vector<long> owed;
  for (long i = 0; i < count; i++) {
    const tag_MenuStr& m = menu[i];
    if (m.flags == MF_END)
      return owed.empty();
    if (!owed.empty())
      owed.back()--;
    if (m.subcount > 0)
      owed.push_back(m.subcount);
    while (!owed.empty() && owed.back() == 0)
      owed.pop_back();
  }
  return 0;
}

tag_MenuStr* LoadMenuFromFile(const char* file, const char* name) {
  long size = 0;
  FILE* f = open_resource(file, &size);
  if (!f)
    return nullptr;
  tag_MenuHeader h;
  bool found = false;
  while (NextMenuHeader(f, &h))
    if (strcmp(h.name, name) == 0) {
      found = true;
      break;
    }
  tag_MenuStr* table = nullptr;
  if (found && seek_inside(f, size, h.items)) {
    // Count up to and including the end item, then read again into the table.
    long count = 0;
    bool ended = false;
    tag_MenuStr m;
    while (readMenuStr(f, &m) == RS_MENUSTR_SIZE) {
      count++;
      if (m.flags == MF_END) {
        ended = true;
        break;
      }
    }
    if (ended && seek_inside(f, size, h.items)) {
      table = (tag_MenuStr*)malloc((size_t)count * sizeof(tag_MenuStr));
      long n = 0;
      while (table && n < count && readMenuStr(f, &table[n]) == RS_MENUSTR_SIZE)
        n++;
      if (table && (n != count || !menu_table_ok(table, count))) {
        fprintf(stderr, "Warning:menu %s in %s is damaged\n", name, file);
        free(table);
        table = nullptr;
      }
    } else if (!ended) {
      fprintf(stderr, "Warning:menu %s in %s has no end item\n", name, file);
    }
  }
  fclose(f);
  return table;
}

tag_MenuStr* LoadOwnMenuFromFile(char* name) {
  return LoadMenuFromFile(mfn, name);
}

void DestroyOwnMenu(tag_MenuStr* menu) {
  free(menu);
}
