// Document engine: display form of paragraphs and field extraction (see
// xl_markup.h). Relies on the engine state, the record readers and open
// files of the current list, the text cipher, the record cache, the
// inflater, the code pages and the markup field remover (engine/dbtext).
#include "engine/xl_markup.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "engine/platform/xl_io.h"
#include "engine/platform/xl_mem.h"
#include "engine/xl_cache.h"
#include "engine/xl_catalog.h"
#include "engine/xl_cipher.h"
#include "engine/xl_codepage.h"
#include "engine/xl_compress.h"
#include "engine/xl_records.h"
#include "engine/xl_lookup.h"
#include "engine/xl_switch.h"
#include "engine/xl_state.h"
#include "engine/xl_workfiles.h"
#include "engine/dbtext/makedbase_markup.h"

namespace {
struct xl_style {
  const char* rep;
  const char* level;  // appended unless a table style came earlier
};
const xl_style xl_styles[] = {
    {"@Znormal~@M3~", nullptr},
    {"@Zbekezdes~@M3~@i36~", nullptr},
    {"@Zbekezdes2~@M3~@i36~@l36~", nullptr},
    {"@Zbekezdes3~@M3~@i36~@l72~", nullptr},
    {"@Zbekezdes4~@M3~@i36~@l108~", nullptr},
    {"@Zkikezdes~@M3~@i-36~@l36~", nullptr},
    {"@Zkikezdes2~@M3~@i-36~@l72~", nullptr},
    {"@Zkikezdes3~@M3~@i-36~@l108~", nullptr},
    {"@Zkikezdes4~@M3~@i-36~@l144~", nullptr},
    {"@Ztablazat~@M1~", nullptr},
    {"@Zfocim~@M2~@G4~@b120~@a120~", "@A1~"},
    {"@Zfejezetcim~@M2~@G6~@b120~@a120~", "@A2~"},
    {"@Zmellekletcim~@A2~@M1~@G3~@b120~@a120~", "@A2~"},
    {"@Znormalcim~@M2~@G0~@b120~@a120~", "@A3~"},
    {"@Zvastagcim~@M2~@G4~@b120~@a120~", "@A4~"},
    {"@Zdoltcim~@M2~@G2~@b120~@a120~", "@A5~"},
    {"@Zkozep~@M2~@G2~@b120~@a120~", nullptr},
    {"@Zpara~@M2~@G2~@b120~@a120~", nullptr},
};
const int XL_STYLECOUNT = (int)(sizeof xl_styles / sizeof xl_styles[0]);
const int XL_STYLE_TABLE = 9;
}  // namespace

int xl_text_styles(char* text, long room) {
  if (!text) return -1;
  int table = 0;
  char* p = text;
  while ((p = strstr(p, "@Z")) != nullptr) {
    char* tilde = strchr(p, '~');
    if (!tilde) return -1;
    int n;
    char* end;
    n = (int)strtol(p + 2, &end, 10);
    if (end == p + 2 || (p[2] != '-' && (p[2] < '0' || p[2] > '9'))) {
      p++;  // already a display style: left as it is
      continue;
    }
    char rep[96];
    if (n >= 0 && n < XL_STYLECOUNT) {
      snprintf(rep, sizeof rep, "%s%s", xl_styles[n].rep,
               xl_styles[n].level && !table ? xl_styles[n].level : "");
      if (n == XL_STYLE_TABLE) table = 1;
    } else {
      snprintf(rep, sizeof rep, "@Zvonal~");
    }
    size_t old = (size_t)(tilde + 1 - p);
    size_t len = strlen(rep);
    size_t total = strlen(text);
    if ((long)(total - old + len) + 1 > room) return -1;
    memmove(p + len, tilde + 1, strlen(tilde + 1) + 1);
    memcpy(p, rep, len);
    p++;
  }
  return 0;
}

// The text read ahead of the paragraph reader: a text's paragraphs are read
// in order (the comparison, the search, the window's next screen), and the
// stream's small blocks would cost a call to the system every few of them.
// Held from xl_textahead_org, emptied with the record windows whenever
// another list becomes current.
static char ahead[XL_TEXTBUF];
static long ahead_len = 0;
static IO_FILE* ahead_file = nullptr;

// The text bytes [offset, offset + length) into buf from what is read ahead,
// reading ahead from offset first when they are not there. 0 or -1.
static int read_ahead(long offset, long length, char* buf) {
  if (xl_textahead_org < 0 || ahead_file != xl_f_text || offset < xl_textahead_org ||
      offset + length > xl_textahead_org + ahead_len) {
    xl_textahead_org = -1;
    if (io_fseek(xl_f_text, offset, SEEK_SET) != 0) return -1;
    // Short at the end of the text: a part is all there is to read ahead.
    unsigned got = io_fread(ahead, 1, sizeof ahead, xl_f_text);
    if (got < (unsigned)length) return -1;
    xl_textahead_org = offset;
    ahead_len = (long)got;
    ahead_file = xl_f_text;
  }
  memcpy(buf, ahead + (offset - xl_textahead_org), (size_t)length);
  return 0;
}

int xl_get_text_para(long offset, long length) {
  if (!xl_f_text || !para_puff || offset < 0 || length < 0 || length >= XL_TEXTBUF) return -1;
  if (length > 0 && read_ahead(offset, length, para_puff) != 0) return -1;
  para_puff[length] = 0;
  xlYc_seek(offset);
  xlYc_block(para_puff, length);
  return 0;
}

// Reads up to room-1 bytes at offset of f as one block into buf and ends the
// text after its first line feed. Line readers are not used: a ciphered or
// stored byte can hold any value. The bytes kept, or -1.
static long xl_read_line_block(IO_FILE* f, long offset, char* buf, long room, int decipher) {
  if (!f || offset < 0 || room < 2) return -1;
  long len = io_filelen(f);
  if (len < 0 || offset >= len) return -1;
  if (io_fseek(f, offset, SEEK_SET) != 0) return -1;
  long want = len - offset < room - 1 ? len - offset : room - 1;
  unsigned got = io_fread(buf, 1, (unsigned)want, f);
  if (got == 0) return -1;
  buf[got] = 0;
  if (decipher) xlYc_string(buf, (int)got + 1);
  char* lf = (char*)memchr(buf, '\n', got);
  long n = lf ? (long)(lf - buf) + 1 : (long)got;
  buf[n] = 0;
  return n;
}

// Drops a trailing line feed and the carriage return before it.
static void xl_chop_lineend(char* text) {
  size_t n = strlen(text);
  if (n && text[n - 1] == '\n') text[--n] = 0;
  if (n && text[n - 1] == '\r') text[--n] = 0;
}

char* xl_get_incl_puff(int slot, long offset, char* buf, long room, IO_FILE* incl) {
  liststru* l = xl_list_rec(slot);
  if (!l || !buf || !incl || room < 2) return nullptr;
  if (xl_dbase_type(l->dbase) <= 80) {
    return xl_read_line_block(incl, offset, buf, room, 0) < 0 ? nullptr : buf;
  }
  if (!xl_f_incl || io_fseek(xl_f_incl, 0, SEEK_SET) != 0 ||
      io_fseek(incl, offset, SEEK_SET) != 0)
    return nullptr;
  char* inbuf = (char*)io_malloc(XL_INFLATE_INBUF);
  char* window = (char*)io_malloc(XL_INFLATE_WINDOW);
  long written = 0;
  int rc = inbuf && window ? Inflating(incl, xl_f_incl, inbuf, window, room, &written) : -1;
  io_free(inbuf);
  io_free(window);
  if (rc != XL_INFLATE_OK || io_fflush(xl_f_incl) != 0) return nullptr;
  long keep = written < room - 1 ? written : room - 1;
  if (keep <= 0) {
    buf[0] = 0;
    return buf;
  }
  return xl_read_line_block(xl_f_incl, 0, buf, keep + 1, 0) < 0 ? nullptr : buf;
}

// Replaces text[at, at+oldlen) by rep within a buffer of room bytes. 0/-1.
static int xl_replace(char* text, long room, char* at, size_t oldlen, const char* rep) {
  size_t len = strlen(rep);
  size_t total = strlen(text);
  if ((long)(total - oldlen + len) + 1 > room) return -1;
  memmove(at + len, at + oldlen, strlen(at + oldlen) + 1);
  memcpy(at, rep, len);
  return 0;
}

char* xl_get_incl_puff_pecs88(char* text, long room) {
  if (!text) return text;
  char* d = strstr(text, "@D");
  if (!d) return text;
  const char* arg = d + 2;
  size_t alen = strcspn(arg, "~");
  if (alen <= 7) return text;
  char code[11];
  size_t n = alen - 7 < 10 ? alen - 7 : 10;
  memcpy(code, arg + 7, n);
  code[n] = 0;
  char name[11 * 4 + 1];
  int got = xl_kerhiv2fname(code, name);
  if (got < 3) return text;
  char three[4] = {name[0], name[1], name[2], 0};
  char* bh = strstr(text, "BH0.");
  if (bh) {
    char rep[8];
    snprintf(rep, sizeof rep, "1%s", three);
    xl_replace(text, room, bh + 2, 1, rep);
  }
  static const char* const marks[] = {"AE\x90 0", "FPK 0", "FBK 0"};
  for (const char* m : marks) {
    char* at = strstr(text, m);
    if (!at) continue;
    char rep[12];
    snprintf(rep, sizeof rep, "%.3s 1%s", m, three);
    xl_replace(text, room, at, strlen(m), rep);
  }
  return text;
}

static IO_FILE* xl_inclfile_of(int kind) {
  switch (kind) {
    case 1: return xl_inclfile[XL_INCL_1];
    case 2: return xl_inclfile[XL_INCL_2];
    case 3: return xl_inclfile[XL_INCL_3];
    case 4: return xl_inclfile[XL_INCL_4];
    case 5: return xl_inclfile[XL_INCL_5];
    case 6: return xl_inclfile[XL_INCL_6];
    case 11: return xl_inclfile[XL_INCL_11];
    default: return nullptr;
  }
}

static char* xl_text_para_fail() {
  xl_parapos = -1;
  return nullptr;
}

char* xl_text_para(int slot, long n) {
  liststru* l = xl_list_rec(slot);
  if (!l || !para_puff || l->kind == XL_LIST_FREE) return xl_text_para_fail();
  xl_parapos = n;
  char* cached = xl_cache_get(slot, XL_CACHE_PARATEXT, (int)n);
  if (cached) {
    hl_strncpy(para_puff, cached, XL_TEXTBUF - 1);
    return para_puff;
  }
  if (xl_list_select(slot) != 0) return xl_text_para_fail();
  char rec[XL_PARASIZE];
  if (xl_text_paradata(slot, n, rec) != 0) return xl_text_para_fail();
  parastru p;
  xl_para_decode(rec, &p);
  if (xl_get_text_para(p.offset, (long)p.length) != 0) return xl_text_para_fail();
  char* lf = strchr(para_puff, '\n');
  if (lf) *lf = 0;
  xl_chop_lineend(para_puff);
  xl_parapos = n;

  // Continuation: the rest of the paragraph stands in the continuation text.
  char* eq;
  if (xl_f_cont && (eq = strstr(para_puff, "@=")) != nullptr) {
    unsigned long off;
    if (sscanf(eq, "@=%lx", &off) != 1) return xl_text_para_fail();
    long room = XL_TEXTBUF - (long)(eq - para_puff);
    if (xl_read_line_block(xl_f_cont, (long)off, eq, room, 1) < 0) return xl_text_para_fail();
    xl_chop_lineend(para_puff);
  }

  // Include text, appended after the paragraph's own text.
  char* j;
  if ((p.flags & XL_PF_INCLTEXT) && (j = strstr(para_puff, "@j")) != nullptr) {
    int kind = 0;
    long off = 0;
    if (sscanf(j, "@j%d,%*d,%*d,%ld", &kind, &off) == 2) {
      int dbtype = xl_dbase_type(l->dbase);
      IO_FILE* inc = xl_inclfile_of(kind);
      if (kind == 9 && dbtype == 148) {
        xl_makedbase_killbori(para_puff, "@G");
      } else if ((kind >= 1 && kind <= 6) || kind == 11) {
        size_t own = strlen(para_puff);
        char* at = para_puff + own;
        long room = XL_TEXTBUF - (long)own;
        if (!inc || !xl_get_incl_puff(slot, off, at, room, inc)) return xl_text_para_fail();
        xl_chop_lineend(at);
        if (kind == 1 && dbtype == 88) xl_get_incl_puff_pecs88(para_puff, XL_TEXTBUF);
      }
    }
    if (xl_switch[XL_SW_BH] == 1) {
      char* cut = strstr(para_puff, "@!~");
      if (cut) *cut = 0;
    }
  }

  if (xl_text_styles(para_puff, XL_TEXTBUF) != 0) return xl_text_para_fail();
  if (n == l->paracount - 1 && strlen(para_puff) <= 15) strcpy(para_puff, "@2fff2fff2~@N%~");
  xl_cache_addstr(slot, XL_CACHE_PARATEXT, (int)n, para_puff);
  xl_parapos = n;
  return para_puff;
}

char* xl_get_bori(int slot, char* text, long para, int n, int code, int code2, int mode) {
  char* out = ret_puff;
  if (!out) return (char*)"";
  if (!text) {
    text = xl_text_para(slot, para);
    if (!text) {
      out[0] = 0;
      return out;
    }
  }
  char* copy = nullptr;
  if (text == out) {  // the source is the result buffer itself
    copy = io_strdup(text);
    if (!copy) {
      out[0] = 0;
      return out;
    }
    text = copy;
  }
  const long limit = XL_TEXTBUF - 2;  // room for the closing blank and terminator
  long o = 0;
  out[o++] = ' ';
  int level = 0, count = 0, tlevel = -1;
  for (long i = 0; text[i]; i++) {
    char c = text[i];
    if (c == '@') {
      level++;
      if (tlevel < 0 && text[i + 1] == (char)code && (code2 == 0 || text[i + 2] == (char)code2)) {
        if (++count == n) {
          tlevel = level;
          i += code2 ? 2 : 1;
          continue;
        }
      }
      if (tlevel >= 0 && mode == 1 && o < limit) out[o++] = c;
      continue;
    }
    if (c == '~') {
      if (level > 0) level--;
      if (tlevel >= 0) {
        if (level < tlevel) break;
        if (mode == 1 && o < limit) out[o++] = c;
      }
      continue;
    }
    if (tlevel < 0) continue;
    if ((mode == 1 || level == tlevel) && o < limit) out[o++] = c;
  }
  if (tlevel < 0) o = 1;
  out[o++] = ' ';
  out[o] = 0;
  io_free(copy);
  return out;
}
