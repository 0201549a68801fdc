// Draft-legislation processing: amendments of an open text's paragraph work
// files and the command file that carries them.
//
// An amendment never leaves the work files half-rewritten: the visible
// paragraph file is changed on a copy and the footnote file is written anew,
// both renamed over the old files only when every write succeeded; the new
// paragraph texts are appended to the list's own copy of its text file
// (never to a database file), which is cut back to its old length when the
// amendment fails.
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/platform/xl_io.h"
#include "engine/platform/xl_bytes.h"
#include "engine/platform/xl_string.h"
#include "engine/xl_catalog.h"
#include "engine/xl_cipher.h"
#include "engine/xl_codepage.h"
#include "engine/xl_lookup.h"
#include "engine/xl_access.h"
#include "engine/xl_markup.h"
#include "engine/xl_open.h"
#include "engine/xl_records.h"
#include "engine/xl_state.h"
#include "engine/xl_timestate.h"
#include "engine/xl_workfiles.h"
#include "online/draftleg.h"
#include "online/draftleg_internal.h"

// Number for the next inserted paragraph. The command-file run swaps its own counter in here, so
// that the two series do not mix.
long xl_tvalkotas_reopen_nextlancno = 0;
long xl_ndim_hatalyosit_hatalyosit_nextlancno = 0;

namespace {

// CWI-2 texts of the amendments.
const char kTitle[] = "Jogszab\xA0lytervezet";
// The literal is split after \xA2 because the "d" that follows is a hexadecimal digit and would be
// read as part of the escape. The leading "@B" of these texts is what footnote_fields counts.
const char kFnModified[] = "@BJogszab\xA0lytervezet m\xA2" "dos\xA1totta.~";
const char kFnRepealed[] = "@BJogszab\xA0lytervezet hat\xA0lyon k\xA1v\x81l helyezte.~";
const char kFnInserted[] = "@BJogszab\xA0lytervezet beiktatta.~@G0~ ";

// The amendments work on these two list kinds; a null list is refused here as well, so callers
// need no test of their own.
bool is_document(const liststru* l) {
  return l && (l->kind == XL_LIST_TEXT || l->kind == XL_LIST_TEXTDEL);
}

// ---- Raw records of a visible paragraph file ----

bool read_rec(IO_FILE* f, long k, parastru* p) {
  char rec[XL_PARASIZE];
  // Record k starts behind the header: with 29-byte records from offset 32, record 3 is at 32 + 3
  // * 29 = 119.
  if (io_fseek(f, XL_WORKHEADER + k * XL_PARASIZE, SEEK_SET) != 0 ||
      io_fread(rec, 1, XL_PARASIZE, f) != XL_PARASIZE)
    return false;
  xl_para_decode(rec, p);
  return true;
}

bool write_rec(IO_FILE* f, long k, const parastru* p) {
  char rec[XL_PARASIZE];
  xl_para_encode(p, rec);
  return io_fseek(f, XL_WORKHEADER + k * XL_PARASIZE, SEEK_SET) == 0 &&
         io_fwrite(rec, 1, XL_PARASIZE, f) == XL_PARASIZE;
}

// Stores the record count in the first four bytes of the header, lowest byte first. Insert and
// delete return a new count without storing it, so their caller must do so.
bool write_count(IO_FILE* f, long count) {
  unsigned char b[4] = {(unsigned char)count, (unsigned char)(count >> 8),
                        (unsigned char)(count >> 16), (unsigned char)(count >> 24)};
  return io_fseek(f, 0, SEEK_SET) == 0 && io_fwrite(b, 1, 4, f) == 4;
}

std::string workpath(const liststru* l, int which) {
  return std::string(WRITEPATH) + l->work[which];
}

// Number of footnote fields in a paragraph text.
int footnote_fields(const char* text) {
  int n = 0;
  // Steps over both characters of a found "@B" before searching on, so a field is counted once.
  for (const char* p = strstr(text, "@B"); p; p = strstr(p + 2, "@B")) n++;
  return n;
}

}  // namespace

// ---------------------------------------------------------------------------
// Paragraph-file primitives
// ---------------------------------------------------------------------------

int xl_tvalkotas_createpara(int list, IO_FILE* parafile, IO_FILE* datafile, long para,
                            const char* text) {
  // Appends text to the end of datafile and points the existing record para at it; the old text
  // stays in the file, unreferenced. The record's days and title index are kept, so the slot must
  // hold sensible ones beforehand, as insertpara and deletepara leave it.
  liststru* l = xl_list_rec(list);
  if (!is_document(l) || !parafile || !datafile || !text || para < 0) return -1;
  size_t len = strlen(text);
  // The length must fit the text buffers used for reading paragraphs and stay within 16 bits; an
  // empty text is refused.
  if (len == 0 || len >= XL_TEXTBUF || len > 0xFFFF) return -1;
  parastru p;
  if (!read_rec(parafile, para, &p)) return -2;
  if (io_fseek(datafile, 0, SEEK_END) != 0) return -2;
  long pos = io_ftell(datafile);
  if (pos < 0) return -2;
  std::vector<char> buf(text, text + len);
  xlYc_init(l->keyindex, l->cipher);
  // The cipher depends on the position in the file, so it is set to the offset where the text will
  // lie. Reading seeks to the same offset, and a text moved elsewhere would no longer decode.
  xlYc_seek(pos);
  xlYc_block(buf.data(), (long)len);
  if (io_fwrite(buf.data(), 1, (unsigned)len, datafile) != len || io_fflush(datafile) != 0)
    return -2;
  p.offset = pos;
  p.length = (unsigned)len;
  p.ordinal = -1;  // not a paragraph of the stored text
  // Marks the paragraph as having a footnote; createlbj reads only the texts of paragraphs with
  // this bit.
  p.flags = XL_PF_FOOTNOTE;
  p.inclno = 0;
  p.opened = 0;
  return write_rec(parafile, para, &p) ? 0 : -2;
}

// Opens a gap at pos and returns the new count. With count 5 and pos 2, records 4, 3 and 2 move to
// 5, 4 and 3, and the result is 6. The new record has no text until createpara fills it.
long xl_tvalkotas_insertpara(int list, IO_FILE* parafile, long pos, long count) {
  liststru* l = xl_list_rec(list);
  if (!is_document(l) || !parafile || pos < 0 || count < 0 || pos > count) return -1;
  parastru p;
  // Runs from the end backwards, because going forwards would overwrite records that have not been
  // moved yet.
  for (long k = count - 1; k >= pos; k--)
    if (!read_rec(parafile, k, &p) || !write_rec(parafile, k + 1, &p)) return -2;
  parastru e = parastru();
  // The new paragraph takes the validity days and title index of the one before it, so it belongs
  // to the same time window and title.
  if (pos > 0 && read_rec(parafile, pos - 1, &p)) {
    e.fromday = p.fromday;
    e.today = p.today;
    e.cimindex = p.cimindex;
  } else {
    e.fromday = 0xFFF0;
    e.today = 0xFFF1;
    e.cimindex = 0xFFFF;
  }
  e.lbjindex = 0xFFFF;
  e.ordinal = -1;
  if (!write_rec(parafile, pos, &e)) return -2;
  return count + 1;
}

// Closes the range up to one record and returns the new count: the slot first stays, to be filled
// by createpara. With first 3, last 5 and count 10, records 6 to 9 move to 4 to 7 and the result
// is 8. Old records beyond the count remain until the file is cut.
long xl_tvalkotas_deletepara(int list, IO_FILE* parafile, long first, long last, long count) {
  liststru* l = xl_list_rec(list);
  if (!is_document(l) || !parafile || first < 0 || last < first || last >= count) return -1;
  long gone = last - first;
  parastru p;
  for (long k = last + 1; k < count; k++)
    if (!read_rec(parafile, k, &p) || !write_rec(parafile, k - gone, &p)) return -2;
  return count - gone;
}

// Run this after the paragraph records are in their final order, since each footnote record stores
// its paragraph's number. On return the paragraph records in parafile have their footnote indexes
// set to match the new file.
long xl_tvalkotas_createlbj(int list, IO_FILE* parafile, IO_FILE* datafile, long count,
                            IO_FILE* lbjfile) {
  liststru* l = xl_list_rec(list);
  if (!is_document(l) || !parafile || !datafile || !lbjfile || count < 0) return -1;
  unsigned char head[XL_WORKHEADER] = {0};
  // Reserves the header with zeros; the count is put in at the end, when it is known.
  if (io_fseek(lbjfile, 0, SEEK_SET) != 0 || io_fwrite(head, 1, sizeof head, lbjfile) != sizeof head)
    return -2;
  long n = 0;
  std::vector<char> text(XL_TEXTBUF);
  for (long k = 0; k < count; k++) {
    parastru p;
    if (!read_rec(parafile, k, &p)) return -2;
    unsigned newidx = 0xFFFF;
    if (p.flags & XL_PF_FOOTNOTE) {
      if (p.length >= XL_TEXTBUF || io_fseek(datafile, p.offset, SEEK_SET) != 0 ||
          (p.length && io_fread(text.data(), 1, p.length, datafile) != p.length))
        return -2;
      text[p.length] = 0;
      xlYc_init(l->keyindex, l->cipher);
      xlYc_seek(p.offset);
      // The same block call that encodes in createpara decodes here, once the position is set to
      // the paragraph's own offset.
      xlYc_block(text.data(), (long)p.length);
      int fields = footnote_fields(text.data());
      for (int j = 0; j < fields; j++) {
        unsigned char r[XL_LBJSIZE] = {0};
        // Bytes 10 to 13 hold the paragraph number, lowest byte first, and byte 14 the position of
        // the field within that paragraph, from 0.
        r[10] = (unsigned char)k;
        r[11] = (unsigned char)(k >> 8);
        r[12] = (unsigned char)(k >> 16);
        r[13] = (unsigned char)(k >> 24);
        r[14] = (unsigned char)j;
        if (io_fwrite(r, 1, XL_LBJSIZE, lbjfile) != XL_LBJSIZE) return -2;
        newidx = (unsigned)n++;
      }
    }
    // Writes the record back only when its index changed; a paragraph without footnote fields gets
    // 0xFFFF.
    if (p.lbjindex != newidx) {
      p.lbjindex = newidx;
      if (!write_rec(parafile, k, &p)) return -2;
    }
  }
  if (!write_count(lbjfile, n) || io_fflush(lbjfile) != 0) return -2;
  return n;
}

// ---------------------------------------------------------------------------
// Amendments
// ---------------------------------------------------------------------------

namespace {

// Moves the list's window to `day` (time-state texts) and rebuilds its
// visible tables when the window changed; titles it as a draft.
int prepare_list(int list, unsigned day) {
  liststru* l = xl_list_rec(list);
  if (!is_document(l)) return -1;
  if (l->hastimes) {
    unsigned from = l->fromday, to = l->today;
    if (xl_hatalyos_time(list, day) != 0) return -1;
    // The visible tables are rebuilt only for a changed window. Paragraph numbers taken before
    // this call may then be out of date, so addresses must be looked up after it.
    if ((l->fromday != from || l->today != to) && xl_text_reopen(list) != 0) return -1;
  }
  snprintf(l->title, sizeof l->title, "%s", kTitle);
  return 0;
}

// Gives the list a text file of its own in the write directory, so that
// appended paragraphs never touch a database file. A temporary text the
// list already owns (removed when the list closes) is used in place; any
// other is copied under a temporary name, which the close removes as well.
bool own_text(liststru* l) {
  // A name containing "$$$" is taken as a temporary file of the list, so a second amendment goes
  // on in the same copy.
  if (strstr(l->src[XL_SRC_TEXT], "$$$")) return true;
  if (l->kind == XL_LIST_TEXTDEL &&
      strncmp(l->src[XL_SRC_TEXT], WRITEPATH, strlen(WRITEPATH)) == 0)
    return true;
  char name[IO_NAMELEN];
  if (io_tmpnam(WRITEPATH, name) != 0) return false;
  std::string path = std::string(WRITEPATH) + name;
  if (path.size() > XL_PATHMAX || io_filecopy(l->src[XL_SRC_TEXT], path.c_str()) != 0) {
    io_remove(path.c_str());
    return false;
  }
  // The list now refers to the copy, so later reads and appends use it. The length was checked
  // above, and the + 1 takes the closing zero along.
  memcpy(l->src[XL_SRC_TEXT], path.c_str(), path.size() + 1);
  return true;
}

bool close_ok(IO_FILE*& f) {
  if (!f) return true;
  int r = io_fclose(f);
  f = nullptr;
  return r == 0;
}

// Copies the heading or keyword work file `which` to a new temporary file
// with the paragraph number (i32 at `at` of each of `count` records of
// `size` bytes) moved by map. The temporary path, "" when the list has no
// such file, or "!" on failure (nothing is left behind).
template <class Map>
std::string remap_copy(const liststru* l, int which, int size, int at, long count, Map map) {
  // No file or no records is not a failure: the caller tells "" from "!" and skips the rename.
  if (!l->work[which][0] || count <= 0) return "";
  std::string path = workpath(l, which);
  char name[IO_NAMELEN];
  if (io_tmpnam(WRITEPATH, name) != 0) return "!";
  std::string tmp = std::string(WRITEPATH) + name;
  IO_FILE* f = nullptr;
  bool ok = io_filecopy(path.c_str(), tmp.c_str()) == 0 && (f = io_fopen(tmp.c_str(), "r+b", 0));
  std::vector<unsigned char> r((size_t)size);
  for (long k = 0; ok && k < count; k++) {
    long pos = XL_WORKHEADER + k * size;
    // Reads the record and, when its paragraph moved, goes back to the same position, since the
    // read has passed it.
    ok = io_fseek(f, pos, SEEK_SET) == 0 && io_fread(r.data(), 1, (unsigned)size, f) == (unsigned)size;
    if (!ok) break;
    long para = (long)xl_les32(&r[at]);
    long moved = map(para);
    if (moved == para) continue;
    for (int b = 0; b < 4; b++) r[at + b] = (unsigned char)((unsigned long)moved >> (8 * b));
    ok = io_fseek(f, pos, SEEK_SET) == 0 && io_fwrite(r.data(), 1, (unsigned)size, f) == (unsigned)size;
  }
  // The data must reach the disk before the caller renames this file over the old one.
  ok = ok && io_fflush(f) == 0 && fsync(io_fileno(f)) == 0;
  if (f && io_fclose(f) != 0) ok = false;
  if (!ok) {
    io_remove(tmp.c_str());
    return "!";
  }
  return tmp;
}

// Replaces paragraphs [first, last] (replace) or inserts after `last`
// (otherwise) by texts. 0 or -1; the work files stay as they were on failure.
int apply(int list, bool replace, long first, long last, const std::vector<std::string>& texts) {
  // Works on a copy of the paragraph file, a new footnote file and the list's own text file, and
  // puts the results in place by renames at the end. The list's files are deselected meanwhile and
  // selected again on the way out.
  liststru* l = xl_list_rec(list);
  if (!is_document(l) || texts.empty()) return -1;
  long count = xl_text_paracount(list);
  if (count < 0 || first < 0 || last >= count || (replace && last < first)) return -1;
  if (xl_list_select(list) != 0) return -1;
  xl_list_select2(-1);  // the list's open files go; ours take their place
  if (!own_text(l)) {
    xl_list_select2(list);
    return -1;
  }
  std::string para = workpath(l, XL_WF_PARA), lbj = workpath(l, XL_WF_LBJ);
  char pn[IO_NAMELEN], ln[IO_NAMELEN];
  std::string ptmp, ltmp;
  if (io_tmpnam(WRITEPATH, pn) == 0) ptmp = std::string(WRITEPATH) + pn;
  if (io_tmpnam(WRITEPATH, ln) == 0) ltmp = std::string(WRITEPATH) + ln;
  // Length before anything is appended, kept so that a failed amendment can cut the text file back
  // to it.
  long textlen = io_filesize(l->src[XL_SRC_TEXT]);
  IO_FILE *pf = nullptr, *lf = nullptr, *df = nullptr;
  bool ok = !ptmp.empty() && !ltmp.empty() && textlen >= 0 &&
            io_filecopy(para.c_str(), ptmp.c_str()) == 0 &&
            (pf = io_fopen(ptmp.c_str(), "r+b", 0)) && (lf = io_fopen(ltmp.c_str(), "wb", 0)) &&
            (df = io_fopen(l->src[XL_SRC_TEXT], "r+b", 0));
  long n = count;
  if (ok && replace) {
    // The range shrinks to the single slot first, which takes the first text; further texts get a
    // slot inserted behind it. Replacing 3 to 5 of 10 paragraphs by two texts gives 10 - 2 + 1 =
    // 9.
    n = xl_tvalkotas_deletepara(list, pf, first, last, n);
    ok = n >= 0 && xl_tvalkotas_createpara(list, pf, df, first, texts[0].c_str()) == 0;
    for (size_t i = 1; ok && i < texts.size(); i++) {
      n = xl_tvalkotas_insertpara(list, pf, first + (long)i, n);
      ok = n >= 0 && xl_tvalkotas_createpara(list, pf, df, first + (long)i, texts[i].c_str()) == 0;
    }
  } else if (ok) {
    for (size_t i = 0; ok && i < texts.size(); i++) {
      // Each text goes behind the one before it: with last 5 the texts become paragraphs 6, 7 and
      // so on, which keeps their order.
      n = xl_tvalkotas_insertpara(list, pf, last + 1 + (long)i, n);
      ok = n >= 0 &&
           xl_tvalkotas_createpara(list, pf, df, last + 1 + (long)i, texts[i].c_str()) == 0;
    }
  }
  long lbjcount = -1;
  // Footnotes are numbered once the paragraphs stand in their final places, because the records
  // hold paragraph numbers.
  if (ok) lbjcount = xl_tvalkotas_createlbj(list, pf, df, n, lf);
  ok = ok && lbjcount >= 0 && write_count(pf, n);
  // The paragraph file keeps no records beyond the count.
  ok = ok && io_fflush(pf) == 0 && ftruncate(io_fileno(pf), XL_WORKHEADER + n * XL_PARASIZE) == 0;
  ok = ok && fsync(io_fileno(pf)) == 0 && fsync(io_fileno(lf)) == 0 && fsync(io_fileno(df)) == 0;
  // Headings and keyword entries keep pointing at their paragraphs: those
  // after the change move with it, those within a replaced range go to its
  // first paragraph.
  long added = (long)texts.size();
  // Old paragraph number to new one. Replacing 3 to 5 by two texts sends 4 to 3 and 6 to 6 - 3 + 2
  // = 5; inserting two texts after 5 sends 6 to 8 and leaves 5 alone.
  auto map = [&](long k) -> long {
    if (replace) {
      if (k < first) return k;
      if (k <= last) return first;
      return k - (last - first + 1) + added;
    }
    return k <= last ? k : k + added;
  };
  std::string ctmp, ttmp;
  if (ok) {
    // The paragraph number lies at byte 10 of a heading record and at byte 8 of a keyword record.
    ctmp = remap_copy(l, XL_WF_CIM, XL_CIMSIZE, 10, l->cimcount, map);
    ttmp = remap_copy(l, XL_WF_TSZ, XL_TSZSIZE, 8, l->tszcount, map);
    if (ctmp == "!" || ttmp == "!") ok = false;
  }
  // The single & makes both closes run even when the first one fails.
  bool closed = close_ok(pf) & close_ok(lf);
  if (df && !ok) {
    // Flushes first, so that buffered text is not written behind the cut afterwards.
    io_fflush(df);
    if (ftruncate(io_fileno(df), textlen) != 0) ok = false;  // cut the appended texts back
  }
  closed = close_ok(df) & closed;
  ok = ok && closed && io_rename(ptmp.c_str(), para.c_str()) == 0;
  if (ok && io_rename(ltmp.c_str(), lbj.c_str()) != 0) ok = false;
  if (ok && !ctmp.empty() && io_rename(ctmp.c_str(), workpath(l, XL_WF_CIM).c_str()) != 0) ok = false;
  if (ok && !ttmp.empty() && io_rename(ttmp.c_str(), workpath(l, XL_WF_TSZ).c_str()) != 0) ok = false;
  // Clears leftovers after a failure. Empty names and the "!" mark are no paths and are skipped.
  for (const std::string* t : {&ptmp, &ltmp, &ctmp, &ttmp})
    if (!t->empty() && *t != "!") io_remove(t->c_str());
  if (ok) {
    // The counts in the list change only on success, together with the files they describe.
    l->paracount = n;
    l->lbjcount = lbjcount;
  }
  // Buffered records may come from the old files, so they are dropped before the list is selected
  // again.
  xl_list_clearbuffers(list);
  if (xl_list_select2(list) != 0) return -1;
  return ok ? 0 : -1;
}

// Cuts text at "#" and keeps empty pieces: "a##b" gives "a", "" and "b". An empty text gives one
// empty piece, so the result has at least one element.
std::vector<std::string> split_text(const char* text) {
  std::vector<std::string> out;
  std::string cur;
  for (const char* p = text;; p++) {
    if (*p == '#' || *p == 0) {
      out.push_back(cur);
      cur.clear();
      if (!*p) break;
    } else {
      cur += *p;
    }
  }
  return out;
}

// Builds the field that closes a paragraph text, with the line end. The prefix "@100" and the
// value 0x1a2 give "@10001a2~": field 1 with six digits. Just the low 16 bits of v are kept.
std::string hex_field(const char* prefix, unsigned long v) {
  char b[32];
  snprintf(b, sizeof b, "%s%04lx~\r\n", prefix, v & 0xFFFF);
  return b;
}

// The successor of a numbering label: "a" -> "b", "2" -> "3", "12/A" -> "12/B".
std::string next_label(const std::string& s) {
  if (s.empty()) return s;
  size_t k = s.size();
  while (k > 0 && s[k - 1] >= '0' && s[k - 1] <= '9') k--;
  // A trailing number is counted up as a whole, so "9" becomes "10" and not a changed last
  // character.
  if (k < s.size()) return s.substr(0, k) + std::to_string(std::stol(s.substr(k)) + 1);
  std::string r = s;
  char& c = r.back();
  // Letters step within their case. After "z" or "Z" there is no next letter, so an "a" is added:
  // "z" gives "za".
  if ((c >= 'a' && c < 'z') || (c >= 'A' && c < 'Z')) c++;
  else r += "a";
  return r;
}

// Insertion form of a label whose successor is taken: "12" -> "12/A" for a
// section, "2" -> "2a" for a subparagraph, "b" -> "ba" for a point.
std::string inserted_label(const std::string& s, int level) {
  if (level == 1) return s + "/A";
  return s + "a";
}

// Label of a unit inserted after the unit `label` at `level` (1 section,
// 2 subparagraph, 3 point): its successor when no unit of the same parent
// has it, else the insertion form.
std::string new_label(int list, const dl_command* c, int level) {
  // Searches for the successor under the same parents. After point "b" of subparagraph "2" it
  // looks for "c" there: when "c" is missing the new point is "c", otherwise "ba".
  std::string label = level == 1 ? c->section : level == 2 ? c->subpara : c->point;
  std::string next = next_label(label);
  std::string sec = level == 1 ? next : std::string(c->section);
  std::string sub = level == 2 ? next : level == 3 ? std::string(c->subpara) : std::string();
  std::string pt = level == 3 ? next : std::string();
  long f, l;
  if (xl_tvalkotas_searchpara(list, sec.c_str(), sub.c_str(), pt.c_str(), &f, &l) != 0) return next;
  return inserted_label(label, level);
}

}  // namespace

// Starts the numbering of inserted paragraphs again and moves the list to the closing date of its
// database.
int xl_tvalkotas_init(int list) {
  liststru* l = xl_list_rec(list);
  if (!is_document(l)) return -1;
  xl_tvalkotas_reopen_nextlancno = 0;
  return prepare_list(list, xl_dbase_closedate(list));
}

// Carries out one command line on the list: MO replaces the addressed unit, HK replaces it by a
// repeal note, BE inserts after it. An unknown command, or MO or BE without text, returns -1
// without touching the work files through apply.
int xl_tvalkotas_reopen(int list, const char* command) {
  liststru* l = xl_list_rec(list);
  if (!is_document(l) || !command) return -1;
  dl_command* c = new dl_command;
  int rc = -1;
  long first = -1, last = -1;
  // The address is looked up after prepare_list, since that call may rebuild the tables and
  // renumber the paragraphs.
  if (dl_parse_command(command, c) != 0 || prepare_list(list, 0xFFFF) != 0 ||
      xl_tvalkotas_searchpara(list, c->section, c->subpara, c->point, &first, &last) != 0) {
    delete c;
    return -1;
  }
  std::vector<std::string> texts;
  if (strcmp(c->cmd, "MO") == 0) {
    if (c->text[0]) {
      // The number is read before apply, while first still refers to the old paragraph. A negative
      // result is stored as 0.
      long chain = xl_text_lancolasiname(list, first);
      std::vector<std::string> parts = split_text(c->text);
      for (const std::string& p : parts)
        texts.push_back(p + kFnModified + hex_field("@100", chain < 0 ? 0 : (unsigned long)chain));
      rc = apply(list, true, first, last, texts);
    }
  } else if (strcmp(c->cmd, "HK") == 0) {
    long chain = xl_text_lancolasiname(list, first);
    char label[96];
    // The innermost part given decides the label, so a repealed point is shown as a point even
    // though its section is named as well.
    if (c->point[0])
      snprintf(label, sizeof label, "@W~@G2~%s)@G0~", c->point);
    else if (c->subpara[0])
      snprintf(label, sizeof label, "@W~(%s)", c->subpara);
    else
      snprintf(label, sizeof label, "@W~@G2~%s. \x15@G0~", c->section);
    // The whole unit shrinks to this one paragraph, label and note; a text in the command is not
    // used.
    texts.push_back(std::string(label) + kFnRepealed +
                    hex_field("@100", chain < 0 ? 0 : (unsigned long)chain));
    rc = apply(list, true, first, last, texts);
  } else if (strcmp(c->cmd, "BE") == 0 && c->text[0]) {
    char label[96];
    if (c->point[0])
      snprintf(label, sizeof label, "@i36~@G2~%s)", new_label(list, c, 3).c_str());
    else if (c->subpara[0])
      snprintf(label, sizeof label, "@i36~(%s)", new_label(list, c, 2).c_str());
    else
      snprintf(label, sizeof label, "@i36~@G2~%s. \x15", new_label(list, c, 1).c_str());
    std::vector<std::string> parts = split_text(c->text);
    for (size_t i = 0; i < parts.size(); i++) {
      // Every new paragraph carries the footnote; the first also the label.
      std::string t = (i == 0 ? std::string(label) : std::string()) + kFnInserted + parts[i];
      // Inserted paragraphs get numbers under "@199", while those taken from existing text go
      // under "@100". With four digits behind either prefix the two ranges cannot meet. The
      // counter moves on even when apply fails afterwards.
      t += hex_field("@199", (unsigned long)xl_tvalkotas_reopen_nextlancno++);
      texts.push_back(t);
    }
    // Here last matters: the new paragraphs go behind the end of the addressed unit, including its
    // lower levels.
    rc = apply(list, false, first, last, texts);
  }
  delete c;
  return rc;
}

// ---------------------------------------------------------------------------
// Command file
// ---------------------------------------------------------------------------

long onhivcount = 0;
static std::vector<std::string> onhivbuf;
static std::string cmdpath;
static char onhivtitle[XL_CAPTIONLEN * 4];

// Collects the distinct text names of a command file and returns their number. The file at path is
// kept for the later run and is removed by close, so the caller gives it up.
long xl_ndim_hatalyosit_init(const char* path) {
  // Closing removes the file of the previous session, so passing the path that is already loaded
  // fails at the test below.
  xl_ndim_hatalyosit_close();
  if (!path || io_stat(path) != 0) return -1;
  IO_FILE* f = io_fopen(path, "rb", 0);
  if (!f) return -1;
  cmdpath = path;
  dl_block* b = new dl_block;
  int r;
  while ((r = dl_read_block(f, b)) != 0) {
    // A malformed block has been skipped by the reader, so the loop goes on with the next one.
    if (r < 0) continue;
    bool seen = false;
    for (const std::string& n : onhivbuf) seen = seen || n == b->name;
    if (!seen) onhivbuf.push_back(b->name);
  }
  delete b;
  io_fclose(f);
  onhivcount = (long)onhivbuf.size();
  xl_ndim_hatalyosit_hatalyosit_nextlancno = 0;
  return onhivcount;
}

// The pointer refers to the stored name and holds until the next init or close.
const char* xl_ndim_hatalyosit_onhiv(long i) {
  if (i < 0 || i >= onhivcount) return nullptr;
  return onhivbuf[(size_t)i].c_str();
}

// Looks the name up in the catalog of database 1 and cuts the title out of the line found. The
// result lies in a static buffer that the next successful call overwrites.
const char* xl_ndim_hatalyosit_onhivstr(long i) {
  const char* name = xl_ndim_hatalyosit_onhiv(i);
  int d = xl_dbase_no2dt(1);
  if (!name || d < 0) return nullptr;
  char line[4096];
  int titlefile = 0;
  if (xl_cimmut_locate(d, name, line, sizeof line, &titlefile, 0) < 0) return nullptr;
  // "... # NAME title|extra": the title follows the file name.
  const char* p = strstr(line, " # ");
  if (!p) return nullptr;
  p += 3;
  // The file name may be quoted, and blanks inside the quotes must not end it. Without a closing
  // quote the title comes out empty.
  if (*p == '"') {
    const char* q = strchr(p + 1, '"');
    p = q ? q + 1 : p + strlen(p);
  } else {
    p += strcspn(p, " ");
  }
  while (*p == ' ') p++;
  size_t n = strcspn(p, "|\r\n");
  if (n >= sizeof onhivtitle) n = sizeof onhivtitle - 1;
  memcpy(onhivtitle, p, n);
  onhivtitle[n] = 0;
  return onhivtitle;
}

// Applies the blocks meant for this text in file order and returns how many there were. The first
// failing block ends the run with -1, and blocks applied before it stay applied.
int xl_ndim_hatalyosit_hatalyosit(int list) {
  liststru* l = xl_list_rec(list);
  if (!is_document(l) || cmdpath.empty()) return -1;
  IO_FILE* f = io_fopen(cmdpath.c_str(), "rb", 0);
  if (!f) return -1;
  std::string name = l->textname;
  for (char& ch : name) ch = (char)toupper((unsigned char)ch);
  dl_block* b = new dl_block;
  std::string* cmd = new std::string;
  int applied = 0, r;
  long saved = xl_tvalkotas_reopen_nextlancno;
  // Puts the command file's own counter in place for the run, so numbers go on from one list to
  // the next; the former value returns after the loop, also when a block failed.
  xl_tvalkotas_reopen_nextlancno = xl_ndim_hatalyosit_hatalyosit_nextlancno;
  while ((r = dl_read_block(f, b)) != 0) {
    if (r < 0) continue;
    std::string first = b->firstline;
    for (char& ch : first) ch = (char)toupper((unsigned char)ch);
    if (name.empty() || first.compare(0, name.size(), name) != 0) continue;
    // Paragraph texts are kept in CWI-2, so the block's text is converted before it joins the
    // command, where it becomes the last field.
    xl_convert_ansi2cwi(b->text);
    *cmd = b->command;
    *cmd += b->text;
    if (xl_tvalkotas_reopen(list, cmd->c_str()) != 0) {
      applied = -1;
      break;
    }
    applied++;
  }
  xl_ndim_hatalyosit_hatalyosit_nextlancno = xl_tvalkotas_reopen_nextlancno;
  xl_tvalkotas_reopen_nextlancno = saved;
  delete cmd;
  delete b;
  io_fclose(f);
  return applied;
}

// Value of the leading field "@<code>" (hexadecimal), 0 when missing.
static unsigned long leading_hex(const char* text, char code) {
  const char* p = text;
  // Walks over the fields at the very start, each ending in "~". For "@0000012~@10001a2~" and code
  // '1' it skips the first and returns 0x1a2; ordinary text ends the walk.
  while (p[0] == '@' && p[1]) {
    if (p[1] == code) return strtoul(p + 2, nullptr, 16);
    const char* t = strchr(p, '~');
    if (!t) break;
    p = t + 1;
  }
  return 0;
}

// Writes the visible paragraphs to a new temporary file, one line each, in the ANSI code page. On
// success path holds its name and the file is left for the caller; on failure it is removed and
// the result is null.
char* xl_ndim_hatalyosit_export(int list, char* path) {
  liststru* l = xl_list_rec(list);
  if (!is_document(l) || !path) return nullptr;
  long count = xl_text_paracount(list);
  char name[IO_NAMELEN];
  if (count < 0 || io_tmpnam(WRITEPATH, name) != 0) return nullptr;
  std::string out = std::string(WRITEPATH) + name;
  if (out.size() >= IO_NAMELEN) {
    io_remove(out.c_str());
    return nullptr;
  }
  IO_FILE* f = io_fopen(out.c_str(), "wb", 0);
  bool ok = f != nullptr;
  std::vector<char> buf(XL_TEXTBUF + 32);
  for (long k = 0; ok && k < count; k++) {
    char* p = xl_text_para(list, k);
    if (!p) {
      ok = false;
      break;
    }
    // Conversion and trimming change the text, so they are done on a copy of the paragraph.
    snprintf(buf.data(), buf.size(), "%s", p);
    size_t n = strlen(buf.data());
    while (n && (buf[n - 1] == '\n' || buf[n - 1] == '\r')) buf[--n] = 0;
    xl_convert_cwi2ansi(buf.data());
    std::string line;
    const char* two = strstr(buf.data(), "@2");
    if (two) {
      char head[48];
      // Whatever stands before "@2" is replaced by fields 0 and 1 in fixed six-digit form, with 0
      // for a missing one. A paragraph without "@2" goes out as it is.
      snprintf(head, sizeof head, "@0%06lx~@1%06lx~", leading_hex(buf.data(), '0'),
               leading_hex(buf.data(), '1'));
      line = std::string(head) + two;
    } else {
      line = buf.data();
    }
    line += "\r\n";
    ok = io_fwrite(line.data(), 1, (unsigned)line.size(), f) == line.size();
  }
  // Buffered data may fail to be written as late as the close, so its result counts too.
  if (f && io_fclose(f) != 0) ok = false;
  if (!ok) {
    io_remove(out.c_str());
    return nullptr;
  }
  snprintf(path, IO_NAMELEN, "%s", out.c_str());
  return path;
}

// Forgets the names and deletes the command file itself, so the amendments cannot be run again
// without a new init. Names handed out by onhiv become invalid.
int xl_ndim_hatalyosit_close() {
  onhivbuf.clear();
  onhivcount = 0;
  if (!cmdpath.empty()) io_remove(cmdpath.c_str());
  cmdpath.clear();
  return 0;
}
