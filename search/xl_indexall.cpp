// Search and topics: the index of all texts and its helpers; see
// xl_indexall.h. Relies on the engine state, the catalogue, the code pages,
// the title and paragraph accessors, the openers, the hit matching and find
// next.
#include "search/xl_indexall.h"

#include <stdio.h>
#include <string.h>

#include <new>
#include <string>

#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_access.h"
#include "engine/xl_codepage.h"
#include "engine/xl_markup.h"
#include "engine/xl_open.h"
#include "engine/xl_records.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "search/xl_findnext.h"
#include "search/xl_hitmatch.h"

namespace {

const unsigned char kSection = 0x15;   // section sign in CWI-2
const size_t kContextMax = 64000;      // context line and last heading
const size_t kRowsMax = 320000;        // table rows in front of a hit
const int kLabelMax = 30;

void copy_out(char* out, int len, const std::string& s) {
  if (!out || len <= 0) return;
  size_t n = s.size() < (size_t)(len - 1) ? s.size() : (size_t)(len - 1);
  memcpy(out, s.data(), n);
  out[n] = 0;
}

// One character through the file-name table (a blank gives nothing).
void code_char(char c, std::string* out) {
  char in[2] = {c, 0}, o[4] = {0};
  if (xl_fname2kerhiv(in, o) > 0) out->push_back(o[0]);
}

std::string linktag(const char* name) {
  std::string tag = "@D";
  size_t n = name ? strlen(name) : 0;
  // The positions the readers of link tags skip first; a short name has
  // nothing at the positions beyond its end.
  const size_t lead[] = {9, 6, 7};
  for (size_t p : lead)
    if (p < n) code_char(name[p], &tag);
  code_char('1', &tag);
  code_char('A', &tag);
  for (size_t i = 0; i < n; i++) code_char(name[i], &tag);
  tag += "~";
  return tag;
}

// Markup of paragraph p without its line end; "" when unreadable.
std::string para_markup(int doc, long p) {
  const char* t = xl_text_para(doc, p);
  std::string s = t ? t : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

std::string plain(int doc, long p) {
  const char* t = xl_text_str(doc, p);
  std::string s = t ? t : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

// Highlighting fields of the hit paragraph become plain emphasis.
std::string recolour(std::string s) {
  for (size_t i = 0; i + 1 < s.size(); i++)
    if (s[i] == '@' && (s[i + 1] == 'E' || s[i + 1] == 'y')) s[i + 1] = 'R';
  return s;
}

// Second number of the paragraph's "@u" field; false without one.
bool u_number(const std::string& m, unsigned* out) {
  size_t at = m.find("@u");
  if (at == std::string::npos) return false;
  return sscanf(m.c_str() + at, "@u%*x,%x", out) == 1;
}

struct Writer {
  IO_FILE* f = nullptr;
  bool ok = true;
  void put(const std::string& s) {
    if (ok && !s.empty() && io_fwrite(s.data(), 1, (unsigned)s.size(), f) != (unsigned)s.size()) ok = false;
  }
};

// Per-document memory of what was written last.
struct DocState {
  std::string lastheading;
  std::string lastsec, lastsub;
  bool hassec = false, hassub = false;
  long table = -1;   // first paragraph of the table of the previous hit
};

// Reference and context of hit m.
void reference(int doc, long m, const std::string& tag, DocState* st, std::string* ref, std::string* ctx) {
  std::string sec, sub, pt;
  bool found = false;
  for (long p = m; p >= 0; p--) {
    if (xl_text_paraisalcim(doc, p) == 1) {
      if (p != m) {
        std::string c;
        if (p > 0 && xl_text_paraisalcim(doc, p - 1) == 1) c = plain(doc, p - 1) + "#JEL2#\r\n";
        c += plain(doc, p) + ":#JEL2#\r\n";
        if (c.size() > kContextMax) c.resize(kContextMax);
        if (c != st->lastheading) {
          st->lastheading = c;
          *ctx = c;
        }
      }
      return;
    }
    std::string s = plain(doc, p);
    char label[kLabelMax + 2];
    if (pt.empty() && sub.empty() && xl_text_askpont(s.c_str(), label, sizeof label) == 0) pt = label;
    if (sub.empty() && xl_text_askbekezdes(s.c_str(), label, sizeof label) == 0) sub = label;
    if (xl_text_askpara(s.c_str(), label, nullptr, sizeof label) == 0) {
      sec = label;
      found = true;
      break;
    }
  }
  if (!found) return;
  *ref = "@C~#(" + sec + ";" + sub + ";" + pt + ")#" + tag + "@d" + sec + "~ ";
  std::string secdisp, subdisp;
  if (!pt.empty() || (!sub.empty() && sub != "1")) {
    if (!(st->hassec && st->lastsec == sec)) {
      secdisp = "@G4~" + sec + ". \x15 @G0~";
      st->lastsec = sec;
      st->hassec = true;
    }
  }
  if (!pt.empty() && !sub.empty()) {
    if (!(st->hassub && st->lastsub == sub)) {
      subdisp = "(" + sub + ") ";
      st->lastsub = sub;
      st->hassub = true;
    }
  }
  *ctx = secdisp + subdisp;
  st->lastheading.clear();
}

// Head rows of the hit's table, unless the hit opens the table or the
// previous hit lay in the same table. The rows stop at the fourth, at a
// repeated "@u" row number, at the end of the table and at the hit itself.
std::string table_rows(int doc, long m, DocState* st) {
  if (xl_text_paraistbl(doc, m) != 1) {
    st->table = -1;
    return "";
  }
  long start = m;
  while (start > 0 && xl_text_paraistbl(doc, start - 1) == 1) start--;
  bool same = st->table == start;
  st->table = start;
  if (start == m || same) return "";
  std::string rows;
  bool hasprev = false;
  unsigned prev = 0;
  for (long p = start; p < start + 4 && p < m && xl_text_paraistbl(doc, p) == 1; p++) {
    std::string mk = para_markup(doc, p);
    unsigned u = 0;
    bool has = u_number(mk, &u);
    if (has && hasprev && u == prev) break;
    if (has) {
      prev = u;
      hasprev = true;
    }
    if (rows.size() + mk.size() + 8 > kRowsMax) break;
    rows += mk + "#JEL3#\r\n";
  }
  return rows;
}

// The hits of one document. false when a write fails.
bool write_document(int doc, const std::string& tag, Writer* w) {
  DocState st;
  long count = xl_text_paracount(doc);
  long prev = -1;
  while (w->ok) {
    long m = xl_find_nextindex(doc, prev + 1, count, 0, 0, 0);
    if (m < 0 || m <= prev) break;
    prev = m;
    std::string ref, ctx;
    std::string rows = table_rows(doc, m, &st);
    reference(doc, m, tag, &st, &ref, &ctx);
    std::string body = recolour(para_markup(doc, m));
    std::string notes;
    if (indexszam > 0) {
      rfindstru first = idxexpbuf[0];
      for (int n = 1;; n++) {
        char* f = xl_lbj_text(doc, m, n);
        if (!f || !f[0]) break;
        std::string field = f;
        std::string work = field;
        if (xl_rfind_step(&work[0], &first)) notes += " **" + field + "** ";
      }
    }
    w->put(ref);
    w->put(ctx);
    w->put(rows);
    w->put("@l100~");
    w->put(body);
    w->put(notes);
    w->put(xl_text_paraistbl(doc, m) == 1 ? "@G0~#JEL3#" : "@G0~#JEL2#");
    w->put("\r\n");
  }
  w->put("@N~@G0~#JEL1#\r\n");
  return w->ok;
}

}  // namespace

char* FILENAME2KERHIV(const char* name, char* out) {
  if (!out) return out;
  std::string t = linktag(name);
  memcpy(out, t.c_str(), t.size() + 1);
  return out;
}

int xl_text_askpara(const char* text, char* out, char* out2, int len) {
  if (!text) return -1;
  int at = -1;
  for (int i = 0; i < 10 && text[i]; i++)
    if ((unsigned char)text[i] == kSection) {
      at = i;
      break;
    }
  if (at < 0) return -1;
  std::string num;
  for (int i = 0; i < at; i++) {
    char c = text[i];
    if (c == '"' || c == ')') return -1;
    if (c == ' ' || c == '.') continue;
    if ((int)num.size() < kLabelMax) num.push_back(c);
  }
  if (num.empty() || num[0] == 'A') return -1;
  copy_out(out, len, num);
  copy_out(out2, len, num);
  return 0;
}

int xl_text_askpont(const char* text, char* out, int len) {
  if (!text) return -1;
  std::string label;
  bool found = false;
  int blanks = 0;
  for (int i = 0; i < 12 && text[i]; i++) {
    char c = text[i];
    if (c == '"' || c == '(') break;
    if (c == ')') {
      if (blanks < 2 && i > 0) {
        label.assign(text, (size_t)(i < kLabelMax ? i : kLabelMax));
        found = true;
      }
      break;
    }
    if (c == ' ') blanks++;
  }
  int number = 0;
  char next = 0;
  if (sscanf(text, "%d. %c", &number, &next) == 2 && (unsigned char)next != kSection) {
    char b[24];
    snprintf(b, sizeof b, "%d.", number);
    label = b;
    found = true;
  }
  if (!found) return -1;
  copy_out(out, len, label);
  return 0;
}

int xl_text_askbekezdes(const char* text, char* out, int len) {
  if (!text) return -1;
  for (int i = 0; i < 12; i++) {
    char c = text[i];
    if (!c || c == '"') return -1;
    if (c != '(' || !text[i + 1] || text[i + 1] == ')') continue;
    // One or two characters between the parentheses.
    int close = text[i + 2] == ')' ? i + 2 : (text[i + 2] && text[i + 3] == ')' ? i + 3 : -1);
    if (close < 0) continue;
    copy_out(out, len, std::string(text + i + 1, (size_t)(close - i - 1)));
    return 0;
  }
  return -1;
}

int xl_text_openindexall(int list, int wait, int brk, std::vector<std::string>* left_out) {
  if (left_out) left_out->clear();
  liststru* l = xl_list_rec(list);
  if (!l || l->kind != XL_LIST_CIMMUT) return -1;
  beallitstru* topic = new (std::nothrow) beallitstru;
  if (!topic) return -1;
  if (xl_find_gettopic(list, topic) != 0) {
    delete topic;
    return -1;
  }
  char name[IO_NAMELEN];
  char path[XL_PATHMAX + 1];
  Writer w;
  auto fail = [&]() {
    if (w.f) io_fclose(w.f);
    io_remove(path);
    delete topic;
    xl_list_select(list);
    return -1;
  };
  path[0] = 0;
  if (io_tmpnam(WRITEPATH, name) != 0) return fail();
  if (snprintf(path, sizeof path, "%s%s", WRITEPATH, name) >= (int)sizeof path) return fail();
  w.f = io_fopen(path, "wb", 0);
  if (!w.f) return fail();
  w.put("@2fff2fff2~\r\n");
  // Every title of the list once, in its order: the list as read before the
  // first text, whatever another copy's load does meanwhile.
  XlListWalk walk(list);
  if (!walk.ok()) return fail();
  long count = xl_cimmut_paracount(list), included = 0;
  for (long t = 0; t < count && w.ok; t++) {
    if (wait == 1) xl_waitfv((int)count, (int)t, 0);
    if (brk == 1 && xl_breakfv()) return fail();
    const char* line = xl_cimmut_para(list, t);
    if (!line) return fail();
    char docname[XL_PATHMAX + 1] = "";
    std::string copy = line;
    if (sscanf(copy.c_str(), "%*[^#] # %4096s", docname) != 1) return fail();
    std::string tag = linktag(docname);
    char *title = nullptr, *extra = nullptr;
    if (xl_cimmut_text(list, t, &title, &extra, nullptr, nullptr) != 0) return fail();
    std::string ti = title ? title : "", ex = extra ? extra : "";
    // A title whose text does not open (none stored yet, or another copy's
    // load took it out meanwhile) is left out whole and named to the caller;
    // the others still make the document.
    int doc = xl_text_opencimmut(list, t, 0xFFF2, 0xFFF2);
    if (doc < 0) {
      if (left_out) left_out->push_back(ti);
      continue;
    }
    included++;
    w.put("@A1~@C~" + ti + tag + "@G0~#TAB#" + "@F~" + ex + "@G0~#TAB#\r\n");
    bool ok = xl_find_settopic(doc, topic) == 0 && write_document(doc, tag, &w);
    xl_list_close(doc);
    if (!ok) return fail();
  }
  if (!w.ok) return fail();
  if (count > 0 && included == 0) {
    fail();
    return XL_INDEXALL_NONE;
  }
  int rc = io_fclose(w.f);
  w.f = nullptr;
  if (rc != 0) return fail();
  char caption[XL_CAPTIONLEN];
  hl_strncpy(caption, l->title, XL_CAPTIONLEN - 1);
  int slot = xl_text_openfile(list, path, 0, caption);
  if (slot < 0) return fail();
  xl_find_settopic(slot, topic);
  delete topic;
  xl_list_select(slot);
  return slot;
}
