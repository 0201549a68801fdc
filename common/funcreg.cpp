// Common module: the function registry. Reads the raw registry record
// found next to the program (the file name matched ignoring case, the path
// opened as it is), prepares the two toolbar tables for the frame and loads
// the cross-reference conversion table. Relies on the engine's ANSI to CWI-2
// conversion and on stdio and dirent for the files.
#include "common/funcreg.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/platform/xl_io.h"
#include "engine/xl_codepage.h"

FuncRegStruct FuncReg;
char funcregfn[FUNCREG_PATH_LEN];
tag_ToolBarStr ToolBar[FUNCREG_TOOLBAR + 1];
tag_ToolBarStr ToolBarOld[FUNCREG_TOOLBAR + 1];
KerhivRow KerhivKonv[KERHIV_ROWS];

namespace {

// The registry's bytes as read, and the record as the program prepared it
// from them (texts ended in their fields, tool tips converted for the
// toolbar, the last notice cut). A save writes the bytes read with only
// the fields the program changed since, so that nothing it prepared for
// its own use reaches the file.
std::string g_read_bytes;
FuncRegStruct g_prepared;
bool g_loaded = false;

// A text field must end inside its field whatever the file held.
template <size_t N>
void terminate(char (&field)[N]) {
  field[N - 1] = 0;
}

// Every text field the program reads as a string ends inside its field, so a
// damaged registry cannot make a reader run into the next field.
void terminate_texts(FuncRegStruct* r) {
  terminate(r->startmsg);
  terminate(r->orderdoc);
  terminate(r->orderurl);
  terminate(r->portalstem);
  for (FuncRegNotice& n : r->notices) {
    terminate(n.filename);
    terminate(n.text);
  }
  terminate(r->version);
  terminate(r->startmsgkey1);
  terminate(r->startmsgkey2);
  terminate(r->title);
  terminate(r->helpfile);
  terminate(r->dlgfile);
  terminate(r->menufile);
  for (FuncRegToolBar& t : r->toolbar) {
    terminate(t.picture);
    terminate(t.tip);
  }
  for (FuncRegToolBar& t : r->toolbarold) {
    terminate(t.picture);
    terminate(t.tip);
  }
  terminate(r->kerhivfile);
  terminate(r->logofile);
  terminate(r->dbaselistfile);
  for (char(&icon)[128] : r->icons)
    terminate(icon);
  terminate(r->helpfile1091);
  terminate(r->helpfile1099);
  terminate(r->tipsfile);
}

// Builds a frame toolbar from stored records 0..last. The tips are
// converted to CWI-2 in place. A last index beyond the table is cut to it.
void make_toolbar_table(FuncRegToolBar* stored, int last, tag_ToolBarStr* out) {
  int n = 0;
  if (last >= FUNCREG_TOOLBAR)
    last = FUNCREG_TOOLBAR - 1;
  for (int i = 0; i <= last; i++, n++) {
    xl_convert_ansi2cwi(stored[i].tip);
    out[n].picture = stored[i].picture;
    out[n].text = stored[i].tip;
    out[n].command = stored[i].command;
    out[n].kind = stored[i].kind;
  }
  for (; n <= FUNCREG_TOOLBAR; n++) {
    out[n].picture = nullptr;
    out[n].text = nullptr;
    out[n].command = -1;
    out[n].kind = -1;
  }
}

bool copy_limited(char* out, int size, const std::string& s) {
  if ((int)s.size() >= size) {
    if (size > 0)
      out[0] = 0;
    return false;
  }
  memcpy(out, s.c_str(), s.size() + 1);
  return true;
}

// Copies a field of a conversion line, cut to the table's field size.
void set_field(char* field, const char* from, size_t len) {
  if (len > KERHIV_FIELD - 1)
    len = KERHIV_FIELD - 1;
  memcpy(field, from, len);
  field[len] = 0;
}

} // namespace

int funcreg_filename(const char* path, char* out, int size) {
  std::string p = path ? path : "";
  size_t slash = p.rfind('/');
  std::string dir = slash == std::string::npos ? "" : p.substr(0, slash + 1);
  std::string wanted = (slash == std::string::npos ? p : p.substr(slash + 1)) + ".rg";

  // The exact name first, then any name that differs only in case; among
  // several the smallest byte order wins, so the choice does not depend on
  // the order of the directory.
  struct stat st;
  if (stat((dir + wanted).c_str(), &st) == 0 && S_ISREG(st.st_mode))
    return copy_limited(out, size, dir + wanted) ? 0 : -1;
  std::string found;
  if (DIR* d = opendir(dir.empty() ? "." : dir.c_str())) {
    while (dirent* e = readdir(d)) {
      if (strcasecmp(e->d_name, wanted.c_str()) != 0)
        continue;
      if (stat((dir + e->d_name).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        continue;
      if (found.empty() || strcmp(e->d_name, found.c_str()) < 0)
        found = e->d_name;
    }
    closedir(d);
  }
  if (!found.empty())
    return copy_limited(out, size, dir + found) ? 0 : -1;
  for (char& c : wanted)
    c = (char)tolower((unsigned char)c);
  copy_limited(out, size, dir + wanted);
  return -1;
}

long funcreg_read(const char* file, FuncRegStruct* reg) {
  FILE* f = fopen(file, "rb");
  if (!f)
    return -1;
  memset(reg, 0, sizeof *reg);
  size_t n = fread(reg, 1, sizeof *reg, f);
  fclose(f);
  terminate_texts(reg);
  return (long)n;
}

// Written beside the old file and renamed over it, so a failed write (a full
// disk) leaves the registry the program starts from as it was.
int funcreg_write(const char* file, const FuncRegStruct* reg) {
  return io_atomic_write(file, reg, sizeof *reg);
}

void InitFuncReg() {
  memset(&FuncReg, 0, sizeof FuncReg);
  FuncReg.opendno = -1;
}

void WriteCDP(char* path) {}

int LoadFuncreg(char* path) {
  funcreg_filename(path, funcregfn, sizeof funcregfn);
  g_read_bytes.clear();
  // Read once: the record is made from the same bytes a save writes back.
  FILE* f = fopen(funcregfn, "rb");
  if (f) {
    char buf[4096];
    size_t n;
    while (g_read_bytes.size() < sizeof FuncReg && (n = fread(buf, 1, sizeof buf, f)) > 0)
      g_read_bytes.append(buf, n);
    fclose(f);
    if (g_read_bytes.size() > sizeof FuncReg)
      g_read_bytes.resize(sizeof FuncReg);
    memset(&FuncReg, 0, sizeof FuncReg);
    memcpy(&FuncReg, g_read_bytes.data(), g_read_bytes.size());
    terminate_texts(&FuncReg);
  } else {
    InitFuncReg();
    // No file: a save writes the whole record.
    g_read_bytes.assign(reinterpret_cast<const char*>(&FuncReg), sizeof FuncReg);
  }
  // Only 29 notice records are whole; an index beyond them would read into
  // the next field.
  if (FuncReg.lastnotice >= FUNCREG_NOTICES)
    FuncReg.lastnotice = FUNCREG_NOTICES - 1;
  make_toolbar_table(FuncReg.toolbar, FuncReg.toolbarlast, ToolBar);
  make_toolbar_table(FuncReg.toolbarold, FuncReg.toolbaroldlast, ToolBarOld);
  g_prepared = FuncReg;
  g_loaded = true;

  // The conversion table lies in the program's directory.
  std::string p = path ? path : "";
  size_t slash = p.rfind('/');
  std::string file = (slash == std::string::npos ? "" : p.substr(0, slash + 1)) + FuncReg.kerhivfile;
  if (!FuncReg.kerhivfile[0] || file.size() >= FUNCREG_PATH_LEN) {
    memset(KerhivKonv[0], 0, sizeof KerhivKonv[0]);
    return 0;
  }
  char name[FUNCREG_PATH_LEN];
  memcpy(name, file.c_str(), file.size() + 1);
  return LoadKerhivFile(name);
}

int SaveFuncreg() {
  if (!g_loaded)
    return funcreg_write(funcregfn, &FuncReg);
  // The bytes read, with each byte the program changed since it prepared
  // the record; a change past the end of a short file lengthens it.
  std::string out = g_read_bytes;
  const char* now = reinterpret_cast<const char*>(&FuncReg);
  const char* prepared = reinterpret_cast<const char*>(&g_prepared);
  for (size_t i = 0; i < sizeof FuncReg; i++) {
    if (now[i] == prepared[i])
      continue;
    if (out.size() <= i) {
      size_t from = out.size();
      out.append(now + from, i + 1 - from);
    }
    out[i] = now[i];
  }
  return io_atomic_write(funcregfn, out.data(), out.size());
}

int LoadKerhivFile(char* file) {
  memset(KerhivKonv[0], 0, sizeof KerhivKonv[0]);
  struct stat st;
  if (!file || stat(file, &st) != 0)
    return 0;
  FILE* f = fopen(file, "r");
  if (!f)
    return 0;
  enum { LINE = 64000 };
  static char line[LINE];
  int row = 0;
  while (fgets(line, LINE, f)) {
    line[strcspn(line, "\r")] = 0;
    line[strcspn(line, "\n")] = 0;
    char* s1 = strchr(line, ';');
    if (!s1)
      continue;
    // The last row is kept empty as the table's end, so further lines are
    // read but not stored.
    if (row >= KERHIV_ROWS - 1)
      continue;
    char(*r)[KERHIV_FIELD] = KerhivKonv[row];
    set_field(r[0], line, s1 - line);
    char* s2 = strchr(s1 + 1, ';');
    if (!s2)
      continue;
    set_field(r[1], s1 + 1, s2 - s1 - 1);
    char* s3 = strchr(s2 + 1, ';');
    if (!s3)
      continue;
    set_field(r[2], s2 + 1, s3 - s2 - 1);
    xl_convert_ansi2cwi(r[2]);
    set_field(r[3], s3 + 1, strlen(s3 + 1));
    xl_convert_ansi2cwi(r[3]);
    row++;
  }
  memset(KerhivKonv[row], 0, sizeof KerhivKonv[row]);
  return fclose(f);
}
