// Search and topics: the gazette issues that publish a text; see
// xl_kzlinfo.h.
#include "search/xl_kzlinfo.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "engine/platform/xl_io.h"
#include "engine/xl_catalog.h"
#include "engine/xl_fnames.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "search/xl_lists.h"

namespace {

// A name scan reads at most 255 characters, so kName leaves one byte for the terminator; the width
// in the index scan and this size have to change together.
enum { kLineRoom = 1024, kName = 256 };

IO_FILE* open_existing(const char* path) {
  if (!path[0] || io_stat(path) != 0) return nullptr;
  return io_fopen(path, "rb", 0);
}

// One line into buf; a longer line is cut and its rest skipped.
char* read_line(char* buf, int room, IO_FILE* f) {
  if (!io_fgets(buf, room, f)) return nullptr;
  size_t n = strlen(buf);
  // A full buffer without a newline means the line was cut, so the rest is read away. Otherwise
  // the next call would return the tail of this line as if it were a new one.
  if (n + 1 == (size_t)room && buf[n - 1] != '\n') {
    int c;
    while ((c = io_fgetc(f)) != EOF && c != '\n') {
    }
  }
  return buf;
}

// The name trimmed of blanks and upper-cased (ASCII letters; the file names
// of the texts are plain).
void upper_name(const char* in, char* out, size_t size) {
  while (*in == ' ' || *in == '\t') in++;
  size_t n = 0;
  for (; in[n] && n + 1 < size; n++) out[n] = (char)toupper((unsigned char)in[n]);
  while (n > 0 && (out[n - 1] == ' ' || out[n - 1] == '\t' || out[n - 1] == '\r' || out[n - 1] == '\n')) n--;
  out[n] = 0;
}

}  // namespace

int xl_kzlinfo_scan(IO_FILE* beg, IO_FILE* idx, const char* pubname, const char* wanted, char* out,
                    int length, bool* full) {
  if (!beg || !idx || !pubname || !wanted || !out || !full || length <= 0) return -1;
  long idxsize = io_filelen(idx);
  if (idxsize < 0) return -1;
  int added = 0;
  char line[kLineRoom];
  while (!*full && read_line(line, sizeof line, beg)) {
    int year = 0, count = 0;
    long offset = 0;
    char label[64] = "", date[256] = "";
    // The date may be missing, so four fields are enough. "2004, 12, 5000, 3, 2004.01.30" gives
    // issue label "12", whose 3 index lines start at byte 5000.
    int fields = sscanf(line, " %d, %63[^,], %ld, %d, %255[^\r\n]", &year, label, &offset, &count, date);
    if (fields < 4) continue;
    if (offset < 0 || count < 0 || offset > idxsize) return -1;
    if (io_fseek(idx, offset, SEEK_SET) != 0) return -1;
    // An index line without a name still uses up one of the count, because count is the number of
    // lines, not of names.
    for (int k = 0; k < count; k++) {
      char il[kLineRoom], first[kName] = "", name[kName];
      if (!read_line(il, sizeof il, idx)) return -1;
      if (sscanf(il, " %255[^,\r\n]", first) != 1) continue;
      upper_name(first, name, sizeof name);
      if (strcmp(name, wanted) != 0) continue;
      char entry[600];
      snprintf(entry, sizeof entry, "%.130s %d/%s %s \r\n", pubname, year, label, date);
      size_t used = strlen(out);
      // With length 100 and 60 bytes used, an entry of 38 characters still fits and one of 39 sets
      // *full. The test for length below 2 comes first because length - 2 would wrap to a huge
      // size.
      if (length < 2 || used + strlen(entry) > (size_t)length - 2) {
        *full = true;
        break;
      }
      memcpy(out + used, entry, strlen(entry) + 1);
      added++;
      break;  // an issue is named once
    }
  }
  return io_ferror(beg) > 0 ? -1 : added;
}

int xl_text_kzlinfo(int list, const char* name, char* out, int length) {
  liststru* l = xl_list_rec(list);
  if (!l || !name || !out || length <= 0) return -1;
  // The scan appends after the text already in out and finds its end with strlen; this terminator
  // keeps that search inside the buffer.
  out[length - 1] = 0;
  char wanted[kName];
  upper_name(name, wanted, sizeof wanted);
  if (!wanted[0]) return 0;
  int dbase = l->dbase;
  int pubs = xl_kiadvany_open(list);
  if (pubs < 0) return -1;
  bool wascurrent = xl_MT == list;
  xl_list_select2(-1);
  int total = 0;
  bool full = false;
  char dir[XL_PATHMAX + 1];
  snprintf(dir, sizeof dir, "%s", xl_dbase_cimdir(dbase));
  for (int p = 0; p < pubs && !full && total >= 0; p++) {
    kiadvanystru pub;
    if (xl_kiadvany_data(p, &pub) != 0) continue;
    char bname[64], iname[64], beg[XL_PATHMAX + 1], idx[XL_PATHMAX + 1];
    // The file number is the entry's position plus one, not the number stored in the record, so an
    // unreadable entry skipped above does not shift the files of the later ones.
    snprintf(beg, sizeof beg, "%s%s", dir, xl_dbase_kzlszbegname(dbase, p + 1, bname));
    snprintf(idx, sizeof idx, "%s%s", dir, xl_dbase_kzlszidxname(dbase, p + 1, iname));
    IO_FILE* fb = open_existing(beg);
    IO_FILE* fi = fb ? open_existing(idx) : nullptr;
    int r = fb && fi ? xl_kzlinfo_scan(fb, fi, pub.name, wanted, out, length, &full) : -1;
    if (fb) io_fclose(fb);
    if (fi) io_fclose(fi);
    // A failure replaces the count and ends the loop, but the lines already in out stay.
    total = r < 0 ? -1 : total + r;
  }
  xl_kiadvany_close();
  if (wascurrent) xl_list_select2(list);
  return total;
}
