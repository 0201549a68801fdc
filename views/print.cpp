// Document views, printing: list and text windows to PostScript (see
// print.h). Relies on the PostScript encoder (views/pstext.h), the output
// stream (views/psout.h), the active target (views/printset.h), the engine's
// accessors, the text window's paragraph fetch, the toolkit's option
// records, cursor and status line, the registry and the translation table.
#include "views/print.h"

#include <X11/Xlib.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "common/apptext.h"
#include "common/funcreg.h"
#include "common/szotar.h"
#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_bytes.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_click.h"
#include "engine/xl_lookup.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"
#include "engine/xl_timestate.h"
#include "toolkit/conv.h"
#include "toolkit/mdi.h"
#include "toolkit/options.h"
#include "toolkit/statusline.h"
#include "toolkit/tkwin.h"
#include "views/listwin.h"
#include "views/listwin_rules.h"
#include "views/printset.h"
#include "views/psout.h"
#include "views/pstext.h"
#include "views/textwin.h"

namespace {

// Prints list and text windows as PostScript. listwin_Nyomtat and jogwin_Nyomtat follow one
// course: a Job opens the target, make_header writes prolog and definitions, then rows or
// paragraphs are gathered in the job's buffer and flushed one by one. Content goes out as operands
// followed by the name of a prolog procedure. A step reports failure by a nonzero return, which
// the two entry points pass to Job::close, where the stream is marked failed and the user told.
// The window's kind object decides which rows exist and how they are laid out.
enum {
  kCaptionMax = 255,
  kHeaderTextMax = 179,
  kFootnoteMax = 74980,
  kParaMax = 74999,
  kLbjRowMax = 1874,
  kFootnotesMax = 1000,  // guard against an engine that never answers "no more"
};

std::string cut(const std::string& s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }

// The display form of a text in the program's code page.
std::string display(std::string s) {
  // ConvStr works in place on a terminated text, hence the writable copy with its own NUL.
  std::vector<char> b(s.begin(), s.end());
  b.push_back(0);
  ConvStr(b.data());
  return b.data();
}

// The translated form of a UTF-8 format filled with one text.
std::string translated(const char* utf8format, const char* arg) {
  char cwi[128];
  apptext_cwi(utf8format, cwi, sizeof cwi);
  // The argument (a path of a UTF-8 installation) goes into the same code.
  std::vector<char> argcwi(std::strlen(arg ? arg : "") + 1);
  apptext_cwi(arg ? arg : "", argcwi.data(), (int)argcwi.size());
  char out[512];
  // The looked-up format must keep exactly one %s. Results over 511 bytes are cut by snprintf.
  std::snprintf(out, sizeof out, szotar_fgv(cwi), argcwi.data());
  return out;
}

std::string srcfile(const char* name) { return std::string(listwin_srcdir()) + name; }

// Takes the 128 bytes of the registry entry and adds the terminator itself, so an entry that fills
// its whole field still ends.
std::string registry_icon(int i) {
  char name[129];
  std::memcpy(name, FuncReg.icons[i], 128);
  name[128] = 0;
  return name;
}

// Without global settings a fallback is rebuilt on each call: its page size and font percentage
// are set, all else is zero, so footnotes, pictures, contents and change marks are off and the
// margins are 0.
const tag_PrinterSettingsStr& settings() {
  static tag_PrinterSettingsStr fallback;
  if (Global_Printer_Settings) return *Global_Printer_Settings;
  std::memset(&fallback, 0, sizeof fallback);
  fallback.pagewidth = 2100;
  fallback.pageheight = 2970;
  fallback.fontsize = 100;
  return fallback;
}

// One printing from opening to closing; the text goes out row by row.
class Job {
 public:
  // In mode 0 the target is a file name put behind the temporary directory; in other modes
  // PrintFileName goes to ps_open as it stands. On failure opened_ stays false, so a following
  // close() just returns 1 and leaves cursor and status line alone.
  int open() {
    char target[IO_NAMELEN + 1];
    if (PrintMode == 0) {
      const char* dir = gettmpdir();
      std::snprintf(target, 4096, "%s%s", dir ? dir : "", PrintFileName ? PrintFileName : "");
    } else {
      std::snprintf(target, 4097, "%s", PrintFileName ? PrintFileName : "");
    }
    if (ps_open(&out_, PrintMode, target) != 0) {
      // A file that cannot be made (a folder of its path missing) is told
      // where a printed file is named, or the failure reads as success.
      if (PrintMode == 0)
        SetStatusBarTextHeld(translated("A nyomtatási állomány nem írható: %s", target).c_str());
      return 1;
    }
    target_ = target;
    opened_ = true;
    MySetCursor(2);
    // Pushes the cursor change to the server now, since the printing that follows does not return
    // to the event loop.
    if (GlobalDisplay) XSync(GlobalDisplay, False);
    SetStatusBarTextMode(0);
    SetStatusBarInc(0);
    return 0;
  }
  // Sends what was gathered. 0, or 1 on a short write.
  int flush() {
    if (buf.empty()) return 0;
    int r = ps_write(&out_, buf);
    // Emptied even after a short write; the caller learns of the loss by the result alone.
    buf.clear();
    return r;
  }
  // picture: the installation's picture whose absence (or damage) ended
  // the printing, named in place of the file that was not written.
  int close(int result, const std::string& picture = std::string()) {
    // Settles the final result: the last flush and ps_close can each still turn a success into 1.
    // After a failure the gathered text is dropped unsent, and out_.failed has to be set before
    // ps_close sees the stream.
    if (!opened_) return 1;
    if (result == 0 && flush() != 0) result = 1;
    buf.clear();
    MySetCursor(0);
    SetStatusBarInc(0);
    // A printing that failed part-way keeps the old file.
    if (result != 0) out_.failed = true;
    if (ps_close(&out_) != 0) result = 1;
    opened_ = false;
    // Printing to a file: the user is told which file (it lies in the
    // temporary directory) or that it failed.
    if (PrintMode == 0 && result != 0 && !picture.empty())
      SetStatusBarTextHeld(
          translated("A nyomtatás sikertelen: a(z) %s kép hiányzik vagy hibás.", picture.c_str()).c_str());
    else if (PrintMode == 0)
      SetStatusBarTextHeld(translated(result == 0 ? "Nyomtatás állományba: %s"
                                              : "A nyomtatás sikertelen: %s",
                                  target_.c_str())
                           .c_str());
    return result;
  }
  std::string buf;

 private:
  std::string target_;
  OutStream_tag out_;
  bool opened_ = false;
};

}  // namespace

// Shortens a title to at most n bytes, dots included; n must be at least 3. With n = 40 there is
// room for 37 bytes: the cut goes to the last space at or before index 37, but if that lies before
// index 18 the text is cut at 37 outright. Spaces before the dots are dropped.
std::string print_header_title(const char* title, size_t n) {
  std::string t = title ? title : "";
  if (t.size() <= n) return t;
  // Cut mid-word, the header read as another word ("a közösségi ker").
  static const char kMore[] = "...";
  size_t room = n - (sizeof kMore - 1);
  size_t end = room;
  while (end > 0 && t[end] != ' ') end--;
  if (end < room / 2) end = room;  // one long word: cut it
  while (end > 0 && t[end - 1] == ' ') end--;
  return t.substr(0, end) + kMore;
}

namespace {

// Gathers the texts make_header defines for the page headers. All but the caption, the prolog path
// and the fixed log text pass through display(), and the dates and the title line are cut to
// kHeaderTextMax first.
PrintHeaderInfo header_info(tagListWinData* w) {
  PrintHeaderInfo info;
  char caption[kCaptionMax + 1] = "";
  if (w->mdichild) MDIChildGetCaption(w->mdichild, caption, sizeof caption);
  info.caption = caption;
  info.prolog = srcfile("prolog.ps");
  char date[64] = "";
  xl_dbase_date(xl_list_get_dbaseno(w->mt), date);
  info.zar = display(cut(translated("Lezárva: %s", date), kHeaderTextMax));
  char listdate[64] = "";
  xl_text_date(w->mt, listdate);
  info.hty = display(cut(translated("Hatály: %s", listdate), kHeaderTextMax));
  std::vector<char> title;
  const char* t = xl_list_get_title(w->mt);
  title.assign(t ? t : "", (t ? t : "") + std::strlen(t ? t : ""));
  title.push_back(0);
  YConv(title.data());
  const char* label = xl_list_get_dbase(w->mt);
  char hdb[128];
  // At most 20 + 3 + 40 + 1 = 64 bytes, so the buffer holds the longest label and title.
  std::snprintf(hdb, sizeof hdb, "%.20s - %s ", label ? label : "",
                print_header_title(title.data(), 40).c_str());
  info.hdb = display(cut(hdb, kHeaderTextMax));
  info.log = "TavoRIN Kodrix";
  info.un = display(settings().username);
  return info;
}

// Callers answer a failure with job.close(1), which copes with both a target that never opened and
// a header that broke off. The flush puts the header out before any row is gathered.
int begin_document(Job* job, tagListWinData* w, int parity, int from, int to, int startnum) {
  if (job->open() != 0) return 1;
  if (make_header(&job->buf, header_info(w), settings(), parity, from, to, startnum) != 0) return 1;
  return job->flush();
}

PsTextState text_state() {
  PsTextState st;
  st.fontpercent = settings().fontsize;
  st.footnotes = settings().footnotes;
  return st;
}

// Stores the lowest byte first whatever the machine's order, as display_TJdata reads it back: 258
// becomes 2, 1, 0, 0.
void write_int32(std::vector<char>* rec, int32_t v) {
  uint32_t u = (uint32_t)v;
  for (int i = 0; i < 4; i++) rec->push_back((char)(u >> (8 * i)));
}

// Drops embedded controls from a heading. An @ that starts no control is kept as text.
std::string without_fields(const std::string& text) {
  std::vector<char> b(text.begin(), text.end());
  b.push_back(0);
  std::string out;
  for (char* p = b.data(); *p;) {
    if (*p == '@' && IsControlString(p)) {
      p = EndEmbeddedControls(p);
      continue;
    }
    out += *p++;
  }
  return out;
}

bool all_blank(const char* s) {
  for (; *s; s++)
    if (*s != ' ') return false;
  return true;
}

// The contents work file of one print job: a name of its own in the
// temporary directory, created exclusively (two copies printing at once, or
// a link planted under a fixed name, cannot mix or redirect it), removed
// with the job.
struct ContentsFile {
  // Stays empty when no name could be made; then nothing is opened or removed.
  std::string path;
  ContentsFile() {
    const char* dir = gettmpdir();
    char name[IO_FINDNAMELEN];
    if (io_uniquenam(dir ? dir : "", name, "tj") == 0) path = std::string(dir ? dir : "") + name;
  }
  ~ContentsFile() {
    if (!path.empty()) io_remove(path.c_str());
  }
  // A copy would remove the file at its own end while the other object still names it.
  ContentsFile(const ContentsFile&) = delete;
  ContentsFile& operator=(const ContentsFile&) = delete;
};

// Writes the paragraph's footnotes first, one LJT each, then the paragraph's text, its six layout
// numbers and the para call. A heading is also recorded in the contents file when contents are
// wanted.
int print_text(Job* job, tagListWinData* w, int para, const char* text, tagScanResults* sr,
               IO_FILE* tj, int* tjdarab) {
  const tag_PrinterSettingsStr& ps = settings();
  PsTextState st = text_state();
  DocWindow& kind = docwindow_of(w);
  if (kind.has_footnotes() && ps.footnotes) {
    int count = xl_text_paralbjcount(w->mt, para);
    // A negative count means the number is not known; the loop then runs until a note is blank or
    // shorter than 3 bytes, or until kFootnotesMax. A null note fails the printing.
    for (int n = 0; n < kFootnotesMax && (count < 0 || n < count); n++) {
      const char* lbj = xl_text_paraxlbj(w->mt, para, n);
      if (!lbj) return 1;
      if (std::strlen(lbj) < 3 || all_blank(lbj)) break;
      std::string note = "@#H50~@G2~" + cut(lbj, kFootnoteMax);
      note = display(note);
      tagScanResults saved = *sr;
      st.note = 0;
      ps_reset_state(&st);
      put_PSarray(&job->buf, note.c_str(), PS_PARA_STRMAX, &st);
      *sr = saved;
      job->buf += " LJT\n";
    }
  }
  std::string body;
  if (ps.changedmark && kind.has_footnotes() && xl_text_paraismodify(w->mt, para) == 1)
    body = "@%m~";
  body += cut(text, kParaMax);
  // The paragraph starts from the note value the scan found, whereas its footnotes above started
  // from 0.
  st.note = sr->note;
  ps_reset_state(&st);
  put_PSarray(&job->buf, body.c_str(), PS_PARA_STRMAX, &st);
  char line[128];
  // The order is fixed by the prolog's para procedure: after, before, left, right, align, indent.
  // Align is a code and is not converted to points.
  std::snprintf(line, sizeof line, "%d %d %d %d %d %d ", tp_to_point(sr->after), tp_to_point(sr->before),
                tp_to_point(sr->left), tp_to_point(sr->right), sr->align, tp_to_point(sr->indent));
  job->buf += line;
  if (ps.contents && sr->level > 0 && tj) {
    std::vector<char> rec;
    write_int32(&rec, sr->level);
    // The length counts the closing NUL: level 2 with "Abc" is stored as 2, 4 and four bytes, 12
    // in all. display_TJdata relies on that NUL.
    write_int32(&rec, (int32_t)std::strlen(text) + 1);
    rec.insert(rec.end(), text, text + std::strlen(text) + 1);
    if (io_fwrite(rec.data(), 1, (unsigned)rec.size(), tj) != rec.size()) return 1;
    (*tjdarab)++;
    job->buf += "true para\n";
  } else {
    job->buf += "false para\n";
  }
  return 0;
}

// With pictures switched off the paragraph is passed over as a success. Otherwise the name lies in
// the half-open range from pictstart to pictend, and a picture that cannot be fetched or encoded
// fails the whole printing.
int print_pict(Job* job, tagListWinData* w, const char* text, const tagScanResults& sr) {
  if (!settings().pictures) return 0;
  if (sr.pictend < sr.pictstart) return 1;
  std::string name(text + sr.pictstart, text + sr.pictend);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  char path[XL_PATHMAX + 1] = "";
  if (xl_text_graf(w->mt, name.c_str(), path) != 0) return 1;
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  // Only the extension is compared without case; the path keeps its own.
  std::string lower = p;
  for (char& c : lower) c = (char)std::tolower((unsigned char)c);
  bool wmf = lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".wmf") == 0;
  // A metafile is not encoded; the installation's icon 2 is printed in its place.
  std::string file = wmf ? srcfile(registry_icon(2).c_str()) : p;
  int r = PrintBmp_str(&job->buf, file.c_str(), tp_to_point(sr.after), tp_to_point(sr.before),
                       tp_to_point(sr.left), tp_to_point(sr.right));
  // The file xl_text_graf named is for this one use and goes whether or not the encoding
  // succeeded, also when the icon was printed instead.
  io_remove(path);
  return r;
}

// Reads the whole contents file and writes one TJD entry per record after the opening TJS. It
// needs the file closed by its writer. An empty file is valid and yields TJS alone; a damaged
// record returns 1 after earlier entries may already have gone out.
int display_TJdata(Job* job, const std::string& path) {
  IO_FILE* f = path.empty() ? nullptr : io_fopen(path.c_str(), "rb", 0);
  if (!f) return 1;
  long len = io_filelen(f);
  std::vector<unsigned char> d(len > 0 ? (size_t)len : 0);
  bool ok = len >= 0 && (len == 0 || io_fread(d.data(), 1, (unsigned)len, f) == (unsigned)len);
  io_fclose(f);
  if (!ok) return 1;
  job->buf += "TJS\n";
  size_t pos = 0;
  while (pos < d.size()) {
    if (d.size() - pos < 8) return 1;
    int32_t level = xl_les32(&d[pos]);
    int32_t n = xl_les32(&d[pos + 4]);
    pos += 8;
    // The text must have at least its NUL, lie within the data and end in that NUL; otherwise
    // building the string below could read past the buffer.
    if (n < 1 || (size_t)n > d.size() - pos || d[pos + n - 1] != 0) return 1;
    std::string text((const char*)&d[pos]);
    pos += (size_t)n;
    PsTextState st = text_state();
    ps_reset_state(&st);
    put_PSarray(&job->buf, without_fields(text).c_str(), PS_PARA_STRMAX, &st);
    char line[32];
    std::snprintf(line, sizeof line, " %d TJD\n", level);
    job->buf += line;
    if (job->flush() != 0) return 1;
  }
  return 0;
}

// Cuts to the fixed row length before converting, since both conversions work in place in the
// local buffer.
void row_text(std::string* out, const char* src) {
  char piece[LW_ROWTEXT + 1];
  listwin_cut(piece, src);
  ConvStr(piece);
  YConv(piece);
  *out = piece;
}

}  // namespace

// Appends the document comments, the prolog file byte for byte, and then the job's own
// definitions, which come last so that they override any of the same name in the prolog. Returns 1
// when the prolog cannot be opened or read; out then holds a partial header.
int make_header(std::string* out, const PrintHeaderInfo& info, const tag_PrinterSettingsStr& ps,
                int parity, int from, int to, int startnum) {
  char b[512];
  *out += "%!PS-Adobe-3.0\n";
  // PostScript counts upwards from the bottom left corner, so the footer gives the lower edge and
  // the header is taken off the page height.
  std::snprintf(b, sizeof b, "%%%%BoundingBox: %d %d %d %d\n", tmm_to_point(ps.left),
                tmm_to_point(ps.footer), tmm_to_point(ps.pagewidth - ps.right),
                tmm_to_point(ps.pageheight - ps.header));
  *out += b;
  *out += "%%Creator: DALMIRO,TavoRIN Kodrix\n%%DocumentData: Clean7Bit\n%%Orientation: Portrait\n";
  *out += "%%Title: " + cut(info.caption, kCaptionMax) + "\n";
  *out += "%%EndComments\n";
  FILE* f = std::fopen(info.prolog.c_str(), "rb");
  if (!f) return 1;
  char block[200];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, f)) > 0) out->append(block, got);
  // The error flag has to be read before fclose ends the stream.
  bool bad = std::ferror(f) != 0;
  std::fclose(f);
  if (bad) return 1;
  // PN is one less than the first page number: 5 gives 4. A start outside 1 to 32000 gives 0.
  // Likewise, a from below 1 becomes 1 and a to below 1 becomes 32000.
  int pn = startnum - 1 >= 0 && startnum - 1 <= 31999 ? startnum - 1 : 0;
  std::snprintf(b, sizeof b, "/PN %d def\n/SPN %d def\n/EPN %d def\n", pn, from < 1 ? 1 : from,
                to < 1 ? 32000 : to);
  *out += b;
  std::snprintf(b, sizeof b, "/LEF0 %d def\n/RIG0 %d def\n/TOP0 %d def\n/BOT0 %d def\n/KOT %d def\n",
                tmm_to_point(ps.left), tmm_to_point(ps.pagewidth - ps.right),
                tmm_to_point(ps.pageheight - ps.header), tmm_to_point(ps.footer),
                tmm_to_point(ps.binding));
  *out += b;
  const std::pair<const char*, const std::string*> strings[] = {
      {"ZAR", &info.zar}, {"HTY", &info.hty}, {"HDB", &info.hdb}, {"LOG", &info.log}, {"UN", &info.un}};
  for (const auto& s : strings) {
    *out += std::string("/") + s.first + " ";
    psconv_str(out, s.second->c_str(), PS_HEADER_STRMAX);
    *out += " def\n";
  }
  // The setting is a percentage of 9 points: 100 gives 9.0, 120 gives 10.8. The same size serves
  // as HS and DFS.
  double hs = ps.fontsize * 9 / 100.0;
  std::snprintf(b, sizeof b, "/HS %5.1f def\n/OD %d def\n/LS 0 def\n/DFS %5.1f def\n", hs, parity, hs);
  *out += b;
  *out += "/CM 5 def\n/BSZ 3 def\n";
  std::snprintf(b, sizeof b, "/BG [%f %f %f] def\n/FG [%f %f %f] def\n", 1.0, 1.0, 1.0, 0.0, 0.0, 0.0);
  *out += b;
  *out +=
      "/RD currentdict def\n/HOFFS 5 def\n/LLOF DFS 2 div def\n"
      "/XEND 0 def\n/TJMAX 300 def\n/TJARR TJMAX array def\n/TJIDX 0 def\n"
      "/LJMAX 40 def\n/LJARR LJMAX array def\n/LJIDX 0 def\n/LJIDX2 0 def\n"
      "/LJHD 10 def\n/LJNW 20 def\n/LJST 0 def\n";
  return 0;
}

// Encodes the picture fully in memory first, so a bad picture leaves nothing in the stream.
int BmpToPS(OutStream_tag* s, const char* path, const char* name) {
  std::string out;
  if (BmpToPS_str(&out, path, name) != 0) return 1;
  return ps_write(s, out);
}

int PrintBmp(OutStream_tag* s, const char* path, int after, int before, int left, int right) {
  std::string out;
  if (PrintBmp_str(&out, path, after, before, left, right) != 0) return 1;
  return ps_write(s, out);
}

// The row is reset before the kind fills it, so fields a kind does not set carry their defaults
// and not a previous row's values.
int listwin_GetRowToPrint(tagListWinData* w, int row, PrintRow* out) {
  *out = PrintRow();
  return docwindow_of(w).print_row(w, row, out);
}

int listwin_title_print_row(tagListWinData* w, int row, PrintRow* out) {
  char* title = nullptr;
  char* extra = nullptr;
  if (xl_cimmut_text(w->mt, row, &title, &extra, &out->style, &out->dated) != 0) return 1;
  // A title without a second text prints with an empty second column.
  row_text(&out->title, title);
  row_text(&out->extra, extra ? extra : "");
  return 0;
}

// The row must lie within the engine's current count; outside it 1 is returned, which ends a
// printing as failed.
int listwin_subtitle_print_row(tagListWinData* w, int row, PrintRow* out) {
  if (row < 0 || row >= xl_text_alcimcount(w->mt)) return 1;
  row_text(&out->title, xl_text_alcimstr(w->mt, row, &out->level, 0));
  return 0;
}

int listwin_keyword_print_row(tagListWinData* w, int row, PrintRow* out) {
  if (row < 0 || row >= xl_text_tszcount(w->mt)) return 1;
  row_text(&out->title, xl_text_tszstr(w->mt, row, &out->level));
  return 0;
}

// Footnote rows have their own, larger limit than the one row_text applies, so the same two
// conversions are done here on a buffer sized to the text.
int listwin_footnote_print_row(tagListWinData* w, int row, PrintRow* out) {
  if (row < 0 || row >= xl_text_lbjcount(w->mt)) return 1;
  std::string s = cut(xl_text_lbjstr(w->mt, row), kLbjRowMax);
  std::vector<char> b(s.begin(), s.end());
  b.push_back(0);
  ConvStr(b.data());
  YConv(b.data());
  out->title = b.data();
  return 0;
}

// Scope 2 restricts the output to marked rows, in kinds that mark rows; other kinds print
// everything. The row's shape follows the kind: two columns with a date flag (cimrow), plain
// (llrow) or with a level (cfrow).
int listwin_Nyomtat(tagListWinData* w, int scope, int parity, int from, int to, int startnum) {
  if (!w || !docwindow_of(w).is_list()) return 1;
  DocWindow& kind = docwindow_of(w);
  Job job;
  if (begin_document(&job, w, parity, from, to, startnum) != 0) return job.close(1);
  // The clock marks the title rows that carry validity dates.
  if (kind.has_columns()) {
    std::string clock = srcfile(FuncReg.dvd == 1 ? "dvdclock1.bmp" : "clock1.bmp");
    // Iora has to be defined before the first cimrow uses it. A missing or bad picture ends the
    // job, and its path goes to close() to be named to the user.
    if (BmpToPS_str(&job.buf, clock.c_str(), "Iora") != 0) return job.close(1, clock);
  }
  job.buf += "\nbeginpg\n";
  // A title index is printed from its list as read before the first row
  // (another copy's load may have changed it); when the window has not
  // drawn that reading yet, its rows are the list's.
  std::unique_ptr<XlListWalk> walk;
  long rows = w->count;
  if (kind.kind() == HK_CIMMUTATO) {
    // Held until the function returns, so the walk spans all row fetches below.
    walk.reset(new XlListWalk(w->mt));
    if (!walk->ok()) return job.close(1);
    if (xl_cimmut_refreshed(w->mt, 0) == 1) rows = xl_cimmut_paracount(w->mt);
  }
  for (int row = 0; row < rows; row++) {
    // Moves the progress display once per hundred rows, at rows 99, 199 and so on, also when those
    // rows are then skipped.
    if (row % 100 == 99) SetStatusBarInc(1);
    if (kind.marks_rows() && scope == 2 && kind.row_mark(w, row) == 0) continue;
    PrintRow r;
    if (listwin_GetRowToPrint(w, row, &r) != 0) return job.close(1);
    PsTextState st = text_state();
    if (kind.has_columns()) {
      const char* prefix = r.style == 1 ? "@G4~" : r.style == 2 ? "@G2~" : "@G0~";
      size_t k = r.title.find_first_not_of(" \n\t");
      // A title of nothing but blanks becomes empty; npos must not reach substr.
      std::string title = k == std::string::npos ? "" : r.title.substr(k);
      ps_reset_state(&st);
      put_PSarray(&job.buf, (prefix + title).c_str(), PS_ROW_STRMAX, &st);
      job.buf += "\n";
      // Both columns share one state; the reset starts the second afresh, and the style prefix is
      // therefore repeated.
      ps_reset_state(&st);
      put_PSarray(&job.buf, (prefix + r.extra).c_str(), PS_ROW_STRMAX, &st);
      job.buf += r.dated ? "\ntrue cimrow\n" : "\nfalse cimrow\n";
    } else if (!kind.levelled_rows()) {
      ps_reset_state(&st);
      put_PSarray(&job.buf, r.title.c_str(), PS_ROW_STRMAX, &st);
      job.buf += "\nllrow\n";
    } else {
      ps_reset_state(&st);
      put_PSarray(&job.buf, r.title.c_str(), PS_ROW_STRMAX, &st);
      char line[32];
      std::snprintf(line, sizeof line, "\n%d cfrow\n", r.level);
      job.buf += line;
    }
    if (job.flush() != 0) return job.close(1);
  }
  job.buf += "\nendpg\n%%EOF\n";
  return job.close(0);
}

// Scans each paragraph and prints it by its kind: picture, table, PARA_ZARO or running text. Scope
// 2 keeps to selected paragraphs, in kinds with a caret. Headings met on the way are collected in
// a work file and printed as contents after the last paragraph.
int jogwin_Nyomtat(tagListWinData* w, int scope, int parity, int from, int to, int startnum) {
  if (!w || !docwindow_of(w).is_text()) return 1;
  DocWindow& kind = docwindow_of(w);
  Job job;
  if (begin_document(&job, w, parity, from, to, startnum) != 0) return job.close(1);
  // An installation whose registry names no changed-paragraph picture
  // prints without the mark (the prolog draws it only when defined).
  if (kind.has_footnotes() && !registry_icon(3).empty()) {
    std::string mark = srcfile(registry_icon(3).c_str());
    if (BmpToPS_str(&job.buf, mark.c_str(), "Imod") != 0) return job.close(1, mark);
  }
  job.buf += "beginpg\n";
  ContentsFile contents;
  // Opened even when contents are off; a failure here matters at the end, and only if contents are
  // wanted.
  IO_FILE* tj = contents.path.empty() ? nullptr : io_fopen(contents.path.c_str(), "wb", 0);
  int tjdarab = 0;
  int result = 0;
  for (int para = 0; para < w->count && result == 0; para++) {
    if (para % 50 == 49) SetStatusBarInc(1);
    if (kind.has_caret() && scope == 2 && kind.para_selected(w, para) <= 0) continue;
    char* text = nullptr;
    char* attrs = nullptr;
    // Fails the job when the paragraph cannot be fetched, instead of leaving a gap in the printed
    // text.
    if (jogwin_GetParaToPrint(w, para, &text, &attrs) != 0 || !text) {
      result = 1;
      break;
    }
    std::string copy = text;  // the fetch buffer is reused by the footnotes
    tagScanResults sr;
    PSscan_para(&sr, copy.c_str());
    switch (sr.kind) {
      case PARA_PICT: result = print_pict(&job, w, copy.c_str(), sr); break;
      case PARA_TABLE_L:
      case PARA_TABLE_U: {
        PsTextState st = text_state();
        ps_reset_state(&st);
        result = print_table_ps(&job.buf, copy.c_str(), sr, &st);
        break;
      }
      case PARA_ZARO: job.buf += "JZ\n"; break;
      default: result = print_text(&job, w, para, copy.c_str(), &sr, tj, &tjdarab); break;
    }
    if (result == 0 && job.flush() != 0) result = 1;
  }
  // Closed before anything else is decided: the buffered records must reach the file before
  // display_TJdata reads it, and the early return below must not leave it open when the work file
  // is removed.
  bool tjok = tj && io_fclose(tj) == 0;
  if (result != 0) return job.close(1);
  if (settings().contents) {
    if (!tjok || display_TJdata(&job, contents.path) != 0) return job.close(1);
  }
  job.buf += "endpg\n%%EOF\n";
  // The closing lines are still in the buffer; close(0) sends them and may yet report a failure.
  return job.close(0);
}
