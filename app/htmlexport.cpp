// Application core: HTML export (see htmlexport.h). Each page is built in
// memory and written at once, so a page that fails half-way leaves nothing
// behind under its name.
#include "app/htmlexport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/apptext.h"
#include "app/htmlexport_file.h"
#include "common/msgbox.h"
#include "engine/platform/xl_appservices.h"
#include "engine/xl_access.h"
#include "engine/xl_attrib.h"
#include "engine/xl_codepage.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "engine/xl_timestate.h"
#include "search/xl_lists.h"

// Converter state shared by every paragraph of a page. The first num_foot entries are strdup
// copies owned here; free_footnotes releases them at the start and end of a page.
char* footnote[HTML_MAXFOOT];
int num_foot = 0;
// Number of the last footnote reference written. References are counted apart from the collected
// texts, so both must run over the same paragraphs in the same order for the numbers to meet.
int akt_foot = 0;
// 0 no table, 1 a table is open, 2 the table ended before the current paragraph but its end tag is
// still owed.
int is_table = 0;
// Column signature of the last table row; a row with a different one starts a new table.
char last_num_cell[HTML_SIGNATURE] = "";
// Set by a "@Z" field: 1 when InsertTab left a list open for the page writer to close, 98 when the
// paragraph only turned italic.
int is_tab = 0;
int kellhiv = 0;

namespace {

const char kCrLf[] = "\r\n";

// CWI-2 form of a UTF-8 literal.
std::string cwi(const char* utf8) {
  char buf[512];
  apptext_cwi(utf8, buf, sizeof buf);
  return buf;
}

// Output of the entity table; null for "the byte itself".
const char* entity(unsigned char c) {
  // The raw bytes returned here are ISO-8859-2, the set page_head declares: 129 gives FC, the u
  // with diaeresis. Changing the declared set means changing these too.
  switch (c) {
    case 21: return "&#167;";
    case 34: return "&quot;";
    case 38: return "&amp;";
    case 60: return "&lt;";
    case 62: return "&gt;";
    case 128: return "&#199;";
    case 129: return "\xFC";
    case 130: return "\xE9";
    case 132: return "&auml;";
    case 135: return "&#231;";
    case 137: return "&euml;";
    case 141: return "\xCD";
    case 142: return "&Auml;";
    case 143: return "\xC1";
    case 144: return "\xC9";
    case 145: return "&aelig;";
    case 146: return "&AElig;";
    case 147: return "\xF5";
    case 148: return "\xF6";
    case 149: return "\xD3";
    case 150: return "\xFB";
    case 151: return "\xDA";
    case 152: return "\xDB";
    case 153: return "\xD6";
    case 154: return "\xDC";
    case 156: return "&#156;";
    case 157: return "&#157;";
    case 160: return "\xE1";
    case 161: return "\xED";
    case 162: return "\xF3";
    case 163: return "\xFA";
    case 164: return "&ntilde;";
    case 165: return "&Ntilde;";
    case 167: return "\xD5";
    case 174: return "&#174;";
    case 175: return "&#175;";
    case 196: return "-";
    case 225: return "&#223;";
    case 228: return "&#228;";
    case 234: return "&#234;";
    case 241: return "&#241;";
    case 246: return "&#246;";
    case 248: return "&#248;";
  }
  return nullptr;
}

// End of the field that starts at text[at] ('@'): the index of its matching
// "~", or -1 when the field is not closed. Fields nest.
long field_end(const char* text, long at) {
  // In "@Ga@Bx~b~" the depth goes 1, 2, back to 1 at index 6 and to 0 at index 8, so the answer
  // for the outer field is 8.
  int depth = 0;
  for (long i = at; text[i]; i++) {
    if (text[i] == '@') depth++;
    else if (text[i] == '~' && --depth == 0) return i;
  }
  return -1;
}

// Content of the field at text[at] after its code letter, up to its end.
std::string field_content(const char* text, long at, long end) {
  // Skips "@" and the code letter. An unclosed field reaches to the end of the text, and "@B~" or
  // a lone "@" at the end gives an empty string.
  long from = at + 2;
  if (end < 0) end = (long)strlen(text);
  return from < end ? std::string(text + from, (size_t)(end - from)) : std::string();
}

bool holds(const char* text, const char* code) { return strstr(text, code) != nullptr; }

// Concatenated contents of every field with this code ("@m", "@L").
std::string signature(const char* text, const char* code) {
  std::string sig;
  for (const char* p = strstr(text, code); p; p = strstr(p + 2, code)) {
    long at = (long)(p - text);
    sig += field_content(text, at, field_end(text, at));
  }
  // Cut to what last_num_cell can hold. Otherwise a longer signature would never equal its stored
  // copy, and each row would start a new table.
  return sig.substr(0, HTML_SIGNATURE - 1);
}

void free_footnotes() {
  for (int i = 0; i < num_foot; i++) {
    free(footnote[i]);
    footnote[i] = nullptr;
  }
  num_foot = 0;
}

// Paragraph-level character styles open in the paragraph being converted.
struct Styles {
  bool b = false, i = false, u = false;
  // Writes only the tags not yet open and answers the bytes added. One call opens underline,
  // italic, bold; close goes the other way round, so the tags of a single call nest.
  int open(std::string& out, bool ub, bool ui, bool uu) {
    int n = 0;
    if (uu && !u) n += CharUnderline(out, 1), u = true;
    if (ui && !i) n += CharItalic(out, 1), i = true;
    if (ub && !b) n += CharBold(out, 1), b = true;
    return n;
  }
  int close(std::string& out) {
    int n = 0;
    if (b) n += CharBold(out, 0), b = false;
    if (i) n += CharItalic(out, 0), i = false;
    if (u) n += CharUnderline(out, 0), u = false;
    return n;
  }
};

// Turns the alignment digit of an "@L" field into the digits InsertTableCell and the paragraph
// styles use: 0 right, 1 left, 2 centre, 3 justified.
char cell_align_from_L(char c) {
  switch (c) {
    case '0': case '1': return '1';
    case '2': return '0';
    case '3': return '2';
    case '4': return '3';
  }
  return '3';
}

}  // namespace

// ---------------------------------------------------------------------------
// Tag writers

int CharKonvert(std::string& out, unsigned char c) {
  size_t before = out.size();
  // The table is asked first, so that byte 21, a control code by value, comes out as a section
  // sign and not as a blank.
  if (const char* e = entity(c)) {
    out += e;
  } else if ((c < 0x20 && c != '\t') || c == 0x7F) {
    // A control byte has no place in a page: a blank keeps the words apart.
    out += ' ';
  } else if (c >= 0x80) {
    // Bytes outside the table: their own ISO-8859-2 byte, else a numeric
    // reference, so the bytes always match the declared character set.
    char one[2] = {(char)c, 0};
    int code[2] = {0, 0};
    xl_convert_bori2unicode(one, code);
    // Goes from the engine's byte to Unicode and from there to ISO-8859-2. A result below A0 is
    // not used as a byte, and the reference with the Unicode number is written.
    int b = apptext_latin2((unsigned)code[0]);
    if (b >= 0xA0) {
      out += (char)b;
    } else {
      char ref[16];
      snprintf(ref, sizeof ref, "&#%d;", code[0]);
      out += ref;
    }
  } else {
    out += (char)c;
  }
  return (int)(out.size() - before);
}

// Answers the bytes appended, which can exceed the length of the text; null counts as empty.
int StrKonvert(std::string& out, const char* text) {
  int n = 0;
  for (const unsigned char* p = (const unsigned char*)(text ? text : ""); *p; p++)
    n += CharKonvert(out, *p);
  return n;
}

int CharBold(std::string& out, int on) {
  out += on ? "<B>" : "</B>";
  return on ? 3 : 4;
}
int CharItalic(std::string& out, int on) {
  out += on ? "<I>" : "</I>";
  return on ? 3 : 4;
}
int CharUnderline(std::string& out, int on) {
  out += on ? "<U>" : "</U>";
  return on ? 3 : 4;
}

// The names pos and lbj with the number pair up with those CommentAddress writes, so the reference
// and its footnote link to each other. Change them only together.
int FootReference(std::string& out, int n) {
  char buf[128];
  int len = snprintf(buf, sizeof buf, "<a name=pos%d></a><a href=\"#lbj%d\"><sup>%d</sup></a>", n,
                     n, n);
  out += buf;
  return len;
}

int InsertLineBreak(std::string& out) {
  out += "<br>";
  return 4;
}

int InsertAnchor(std::string& out, const char* name) {
  size_t before = out.size();
  out += "<A NAME=\"";
  // Converting the name turns a quote into an entity, so it cannot end the attribute early.
  StrKonvert(out, name);
  out += "\"></A>";
  return (int)(out.size() - before);
}

int InsertTableBegin(std::string& out) {
  static const char t[] = "<table border cellspacing=0 cellpadding=0>\r\n";
  out += t;
  // The size of the array counts the closing zero, which is not written to the page.
  return (int)sizeof t - 1;
}
int InsertTableEnd(std::string& out) {
  out += "</table>\r\n";
  return 10;
}
int InsertTableRow(std::string& out) {
  out += "<tr>";
  return 4;
}

// Any digit other than 0, 1 or 2 gives a justified cell.
int InsertTableCell(std::string& out, char align, int width) {
  const char* a = align == '0' ? "right" : align == '1' ? "left" : align == '2' ? "center" : "justify";
  char buf[64];
  int len = snprintf(buf, sizeof buf, "<td align=%s width=%d>", a, width);
  out += buf;
  return len;
}

int CommentAddress(std::string& out, int n) {
  char buf[128];
  int len = snprintf(buf, sizeof buf, "<dt><a href=\"#pos%d\">%d</a><a name=lbj%d></a><dd> ", n,
                     n, n);
  out += buf;
  return len;
}

// Leaves the list open: export_html_1state writes the closing tag after the paragraph, when is_tab
// is 1.
int InsertTab(std::string& out) {
  out += "<dl><dt><dd>";
  return 12;
}

// ---------------------------------------------------------------------------
// Paragraphs

int Get_foot_from_bori(const char* markup) {
  // Appends the paragraph's footnote texts to footnote[]. For "a@Bnote~b" the field runs from 1 to
  // 7 and the search goes on at 8, so a footnote inside a footnote is not collected separately.
  // Texts beyond HTML_MAXFOOT are dropped; an unclosed field answers -1 and keeps those already
  // collected.
  if (!markup) return 0;
  for (const char* p = strstr(markup, "@B"); p; p = strstr(p + 2, "@B")) {
    long at = (long)(p - markup);
    long end = field_end(markup, at);
    if (end < 0) return -1;
    if (num_foot < HTML_MAXFOOT) {
      std::string text = field_content(markup, at, end);
      footnote[num_foot] = strdup(text.c_str());
      if (footnote[num_foot]) num_foot++;
    }
    p = markup + end - 1;  // the next search starts after this field
  }
  return 0;
}

// Appends the paragraph to html and answers the bytes added. Plain characters go through
// CharKonvert; a field is consumed whole and replaced by its tags. The style gets the alignment
// digit for the caller's paragraph tag, '3' unless a field changes it; it is left unset when
// markup or html is null.
int Do_html_from_bori(const char* markup, std::string* html, char* style) {
  if (!markup || !html) return 0;
  std::string& out = *html;
  size_t start = out.size();
  char st = '3';
  const char* text = markup;
  bool table_para = holds(text, "@L") || holds(text, "@u") || holds(text, "@w") ||
                    holds(text, "@v") || holds(text, "@m");

  // Table bookkeeping.
  bool row_pending = false;
  // Rows belong to one table while their column fields agree: the "@m" contents in a paragraph
  // with "@u", otherwise the "@L" contents.
  std::string sig;
  if (holds(text, "@u")) {
    sig = signature(text, "@m");
  } else if (holds(text, "@L")) {
    sig = signature(text, "@L");
    row_pending = true;
  }
  if (!table_para) {
    if (is_table == 1) {
      // The end tag is not written here because it must stand before the paragraph tag, which the
      // caller adds to the page ahead of this text.
      is_table = 2;
      last_num_cell[0] = 0;
    }
  } else {
    if (is_table != 1) {
      // A table that ended with the previous paragraph is closed before
      // the next one starts, so tables never nest.
      if (is_table == 2) InsertTableEnd(out);
      InsertTableBegin(out);
      is_table = 1;
    } else if (sig != last_num_cell) {
      // After a row with "@L620,1~" a row with "@L310,1~" has the signature "310,1" against
      // "620,1", so the old table ends and a new one begins.
      InsertTableEnd(out);
      InsertTableBegin(out);
    }
    snprintf(last_num_cell, sizeof last_num_cell, "%s", sig.c_str());
  }

  // Local, so character styles end with the paragraph even when the markup never switches them
  // off.
  Styles s;
  long len = (long)strlen(text);
  for (long i = 0; i < len;) {
    char c = text[i];
    // Line ends in the markup carry no meaning; a visible break comes from an "@F" field.
    if (c == '\r' || c == '\n') {
      i++;
      continue;
    }
    if (c != '@') {
      CharKonvert(out, (unsigned char)c);
      i++;
      continue;
    }
    long end = field_end(text, i);
    // An unclosed field swallows the rest of the paragraph.
    long next = end < 0 ? len : end + 1;
    char code = i + 1 < len ? text[i + 1] : 0;
    std::string content = field_content(text, i, end);
    switch (code) {
      case 'A':
        if (!table_para) {
          char level = content.empty() ? '0' : content[0];
          // Only a plain character may stand inside the comment.
          if (!((level >= '0' && level <= '9') || (level >= 'A' && level <= 'Z') ||
                (level >= 'a' && level <= 'z')))
            level = '?';
          char buf[32];
          snprintf(buf, sizeof buf, "<!-- H%c -->", level);
          out += buf;
        }
        // Headings are centred unless a later "@M" says otherwise.
        st = '2';
        break;
      case 'B':
        FootReference(out, ++akt_foot);
        break;
      case 'F':
        // Only "@F~" and "@F0~" give a break; other contents write nothing.
        if (content.empty() || content == "0") InsertLineBreak(out);
        break;
      case 'G': {
        char g = content.empty() ? 0 : content[0];
        // The digit is a sum of 1 underline, 2 italic and 4 bold, so 5 opens bold and underline. A
        // digit adds to the styles already open; only 0 closes them.
        switch (g) {
          case '0': s.close(out); break;
          case '1': s.open(out, false, false, true); break;
          case '2': s.open(out, false, true, false); break;
          case '3': s.open(out, false, true, true); break;
          case '4': s.open(out, true, false, false); break;
          case '5': s.open(out, true, false, true); break;
          case '6': s.open(out, true, true, false); break;
          case '7': s.open(out, true, true, true); break;
        }
        break;
      }
      case 'L': {
        int width = 0;
        char align = '3';
        // Unreadable parts keep their defaults, width 0 and '3', which means centred here.
        // "@L620,1~" gives a left-aligned cell of width 620 * 5 / 62 = 50.
        sscanf(content.c_str(), "%d,%c", &width, &align);
        // The first "@L" of the paragraph opens the row, the following ones add cells to it.
        if (row_pending) {
          InsertTableRow(out);
          row_pending = false;
        }
        // In wide arithmetic: a damaged width must not overflow.
        InsertTableCell(out, cell_align_from_L(align), (int)((long long)width * 5 / 62));
        break;
      }
      case 'M':
        // In a table paragraph "@M" belongs to a row or cell, and the cases below look ahead for
        // it.
        if (!table_para && !content.empty()) st = content[0];
        break;
      case 'R':
        InsertAnchor(out, content.c_str());
        break;
      case 'Z': {
        int number = -1;
        // A content that is not a number leaves -1, and the field then does nothing.
        if (sscanf(content.c_str(), "%d", &number) != 1) number = -1;
        if (number == 98) {
          s.open(out, false, true, false);
          is_tab = 98;
        } else if (number != -1) {
          InsertTab(out);
          is_tab = 1;
        }
        break;
      }
      case 'u':
      case 'w': {
        // Sets the alignment cells fall back on: left, or the "@M" found before the first "@v".
        // The limit keeps a cell's own "@M" from becoming the default of the whole row.
        st = '1';
        const char* v = strstr(text + next, "@v");
        const char* limit = v ? v : text + len;
        const char* m = strstr(text + next, "@M");
        if (m && m < limit && m[2] && m[2] != '~') st = m[2];
        break;
      }
      case 'v':
      case 'm': {
        // "@v" starts a row and is also its first cell; "@m" only adds a cell. Width 620 becomes
        // 620 * 10 / 62 = 100.
        if (code == 'v') InsertTableRow(out);
        int width = 0;
        sscanf(content.c_str(), "%d", &width);
        char align = st;
        const char* nextm = strstr(text + next, "@m");
        const char* limit = nextm ? nextm : text + len;
        const char* m = strstr(text + next, "@M");
        // The cell's own "@M", looked for up to the next "@m", overrides the row's default for
        // this cell alone.
        if (m && m < limit && m[2] && m[2] != '~') align = m[2];
        InsertTableCell(out, align, (int)((long long)width * 10 / 62));
        break;
      }
      default:  // "#", the link fields "C" and "D" (links are off) and the rest
        break;
    }
    i = next;
  }
  // When nothing was written no style tag can be open.
  if (out.size() > start) s.close(out);
  if (style) *style = st;
  return (int)(out.size() - start);
}

// ---------------------------------------------------------------------------
// Pages

namespace {

void page_head(std::string& page, const char* title) {
  page += "<html><head><title>";
  StrKonvert(page, title);
  page += "</title>\r\n";
  page += "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=iso-8859-2\">\r\n";
  page += "</head><body>\r\n";
}

// The current state gets the plain name, which the title index links to; the others get their
// number. With three states and current 2, text "abc" gives abc.0.html, abc.1.html and abc.html.
// The state links in export_html_1state build the same names.
std::string page_name(const std::string& dir, const char* name, int count, int current, int state) {
  char num[32] = "";
  if (count > 0 && state != current) snprintf(num, sizeof num, ".%d", state);
  return dir + name + num + ".html";
}

// A page that cannot be written is reported as the platform layer reports a
// file it cannot open.
void report_unwritable(const std::string& path) {
  char text[4400];
  snprintf(text, sizeof text, "A %s állomány megnyitása sikertelen!", path.c_str());
  app_messagebox("Figyelem!", text, 1);
}

// A marked title whose text did not open stops the export: the user is
// told which law and why. While the export walks the list a title another
// copy's load took out of the stored title index answers "gone" (this copy
// downloaded nothing); a title without a stored text does not open (-1,
// which the engine's own words would call too many windows). No free slot
// and grey rows keep the engine's own words.
void report_unopened(int result, const std::string& title) {
  if (result == -2 || result == -5) {
    ret_xl_text_opencimmut(result);
    return;
  }
  const char* format =
      result == XL_OPEN_TITLEGONE
          ? "A(z) %s jogszabály már nem szerepel az adatbázis címmutatójában, ezért az "
            "exportálás itt megszakadt."
          : "A(z) %s jogszabály szövege nem nyitható meg, ezért az exportálás itt megszakadt.";
  // The converted text serves as the format below, so each wording must hold exactly one %s. The
  // title is inserted unconverted.
  std::string f = cwi(format);
  std::vector<char> text(f.size() + title.size() + 1);
  snprintf(text.data(), text.size(), f.c_str(), title.c_str());
  app_messagebox("Figyelem!", text.data(), 1);
}

}  // namespace

// Writes one page of the text as the engine now has it open; the caller must have set the state
// first. A count of 0 means no states, and states may then be null. Answers 0, or -1 with no page
// written.
int export_html_1state(int slot, char* directory, int count, int current, int state,
                       const tagHtmlIdoallapot* states, char* title, char* out, int outsize) {
  free_footnotes();
  kellhiv = 0;
  std::string name = xl_text_textname(slot);
  if (!export_name_ok(name.c_str())) return -1;
  std::string dir = export_dir(directory);
  std::string path = page_name(dir, name.c_str(), count, current, state);
  if (count > 0 && (!states || state < 0 || state >= count)) return -1;

  std::string page;
  page_head(page, title);
  if (count > 0) {
    page += "<p align=\"left\"><table cols=\"2\" border=\"0\">";
    page += "<tr valign=\"top\"><td align=\"left\"><b>";
    StrKonvert(page, cwi("A szöveg időállapota:").c_str());
    page += "</b></td><td align=\"left\"><b>";
    StrKonvert(page, states[state].label);
    page += "</b></td></tr>\r\n";
    page += "<tr valign=\"top\"><td align=\"left\">";
    StrKonvert(page, cwi("Időállapot váltás:").c_str());
    page += "</td><td align=\"left\">\r\n";
    for (int k = 0; k < count; k++) {
      if (k != state) {
        char link[64];
        if (k == current)
          page += "<a href=\"" + name + ".html\">";
        else
          page += "<a href=\"" + name + (snprintf(link, sizeof link, ".%d", k), link) + ".html\">";
      }
      StrKonvert(page, states[k].label);
      if (k != state) page += "</a>";
      if (k < count - 1) page += "<br>";
      page += kCrLf;
    }
    page += "</td></tr></table></p>";
    page += "<hr>\r\n";
  }

  // Numbering starts at 1 on each page, and a table state left by an earlier page would put a
  // stray end tag into this one.
  num_foot = 0;
  akt_foot = 0;
  is_table = 0;
  last_num_cell[0] = 0;
  long paras = xl_text_paracount(slot);
  if (paras < 0) return -1;
  std::string html;
  for (long p = 0; p < paras; p++) {
    char* clr = nullptr;
    paraszinstru sz;
    const char* got = xl_text_color(slot, 0, p, &clr, &sz);
    if (!got) {
      free_footnotes();
      return -1;
    }
    std::string markup(got, strnlen(got, HTML_PARAMAX));
    if (markup.find("@T~") != std::string::npos) continue;  // a user note
    // Collected only after user notes are skipped: a note's footnotes would get texts but no
    // references, shifting all later numbers.
    Get_foot_from_bori(markup.c_str());
    is_tab = 0;
    html.clear();
    char st = '3';
    Do_html_from_bori(markup.c_str(), &html, &st);
    // Cells and tabbed paragraphs bring their own block tags, so only other paragraphs get a
    // paragraph tag, after any table end still owed.
    if (is_table != 1 && is_tab == 0) {
      if (is_table == 2) {
        InsertTableEnd(page);
        is_table = 0;
      }
      // The style comes straight from the markup, so the range is checked before it indexes the
      // array; "@M9~" gives text without a paragraph tag.
      if (!html.empty() && st >= '0' && st <= '4') {
        static const char* const kAlign[] = {"<p align=right>", "<p align=left>",
                                             "<p align=center>", "<p align=justify>",
                                             "<p align=justify>"};
        page += kAlign[st - '0'];
      }
    }
    if (!html.empty()) {
      page += html;
      page += is_tab == 1 ? "</dl>\r\n" : kCrLf;
    }
  }
  // Covers both a table still open and one whose end tag is owed.
  if (is_table) {
    InsertTableEnd(page);
    is_table = 0;
  }

  if (num_foot > 0) {
    page += "<hr>\r\n<dl compact>\r\n<I>\r\n";
    // A footnote's own fields must not disturb the page's table state.
    int keep_table = is_table, keep_foot = akt_foot, keep_tab = is_tab;
    std::string keep_sig = last_num_cell;
    for (int n = 1; n <= num_foot; n++) {
      CommentAddress(page, n);
      // Each footnote starts outside a table and closes its own, so a table cannot run from one
      // list entry into the next.
      is_table = 0;
      char st;
      std::string text;
      Do_html_from_bori(footnote[n - 1], &text, &st);
      if (is_table) InsertTableEnd(text);
      page += text;
      page += kCrLf;
    }
    is_table = keep_table;
    akt_foot = keep_foot;
    is_tab = keep_tab;
    snprintf(last_num_cell, sizeof last_num_cell, "%s", keep_sig.c_str());
    page += "</dl>\r\n</I>\r\n";
  }
  page += "</body></html>";
  free_footnotes();

  if (!export_write_atomic(path, page)) {
    report_unwritable(path);
    return -1;
  }
  // Among several states only the current one's page is handed back as the result.
  if (count == 0 || state == current) export_give_path(out, outsize, path);
  return 0;
}

// Exports one page for each time state, or a single page when the text has none. Answers 0 or 1;
// out is empty unless all went well.
int export_html(int slot, char* directory, char* title, char* out, int outsize) {
  export_give_path(out, outsize, "");
  std::vector<tagHtmlIdoallapot> states;
  int current = 0;
  if (xl_text_isidogep(slot) == 1 && xl_time_open(slot) >= 0) {
    int n = xl_time_count();
    for (int k = 0; k < n; k++) {
      idostru rec;
      tagHtmlIdoallapot s;
      memset(&s, 0, sizeof s);
      if (xl_time_data(k, &rec) == 0) {
        snprintf(s.label, sizeof s.label, "%.*s", (int)sizeof s.label - 1, rec.label);
        s.from = rec.from;
        s.to = rec.to;
      } else {
        // An unreadable record still takes its place, so that the index in the vector stays equal
        // to the state's number.
        s.from = s.to = 0xFFF2;
      }
      states.push_back(s);
    }
    current = xl_list_get_idogepcount(slot);
    xl_time_close();
  }
  if (states.empty()) {
    return export_html_1state(slot, directory, 0, 0, 0, nullptr, title, out, outsize) == 0 ? 0 : 1;
  }
  // Some state must be current, or no page would get the plain name.
  if (current < 0 || current >= (int)states.size()) current = 0;

  // The state the text shows, put back afterwards whatever happens, so its
  // window keeps showing what it showed.
  unsigned from = xl_list_get_ido1(slot), to = xl_list_get_ido2(slot);
  int shown = xl_list_get_idogepcount(slot);
  int result = 0;
  int count = (int)states.size();
  for (int k = 0; k < count && result == 0; k++) {
    // The date takes effect with the reopening that follows, so the page must be built after both
    // calls.
    xl_text_setdate(slot, states[k].from, states[k].to, k);
    if (xl_text_reopen(slot) != 0) {
      result = 1;
      break;
    }
    if (export_html_1state(slot, directory, count, current, k, states.data(), title, out,
                           outsize) != 0)
      result = 1;
  }
  xl_text_setdate(slot, from, to, shown);
  if (xl_text_reopen(slot) != 0) result = 1;
  // The path may already be set: with current 0 and a failure in state 2, the first round gave it.
  // Pages already written stay on the disk.
  if (result != 0) export_give_path(out, outsize, "");
  return result;
}

// Exports each marked row's text and an index page linking them. The first failure ends the walk,
// but the index is still written. Answers 0 only when at least one row was marked and everything
// succeeded.
int export_cimmut_html(int slot, char* directory, char* out, int outsize) {
  export_give_path(out, outsize, "");
  std::string dir = export_dir(directory);
  std::string path = dir + "index_kodrix.html";
  std::string page;
  page_head(page, cwi("Tavorin Kodrix - Címmutató").c_str());
  page += "<table align=\"center\" border=\"1\" cols=\"2\">";

  // The rows marked in the list as read before the first text: another
  // copy's load while the texts are written changes none of them.
  XlListWalk walk(slot);
  if (!walk.ok()) {
    app_messagebox("Figyelem!", "Címmutató megnyitása sikertelen!", 1);
    return 1;
  }
  int selected = 0;
  bool whole = true;
  long lines = xl_cimmut_paracount(slot);
  for (long n = 0; n < lines; n++) {
    if (xl_cimmut_parasele(slot, n) != 1) continue;
    selected++;
    char* t1 = nullptr;
    char* t2 = nullptr;
    // Dashes stand in for a title the engine does not give, so the link always has something to
    // click.
    std::string first = "-----", second = "-----";
    if (xl_cimmut_text(slot, n, &t1, &t2, nullptr, nullptr) == 0) {
      if (t1) first = t1;
      if (t2) second = t2;
    }
    // From here on the text is open and has to be closed on each way out of the round, before the
    // break as well.
    int text = xl_text_opencimmut(slot, n, 0, 0);
    if (text < 0) {
      // Said why, and the export is not reported done.
      report_unopened(text, first);
      whole = false;
      break;
    }
    std::string name = xl_text_textname(text);
    if (!export_name_ok(name.c_str())) {
      xl_text_close(text);
      whole = false;
      break;
    }
    page += "<tr valign=\"top\"><td align=\"left\"><a href=\"";
    page += name + ".html\">";
    StrKonvert(page, first.c_str());
    page += "</a></td><td align=\"left\">";
    StrKonvert(page, second.c_str());
    page += "</td></tr>";
    std::string title = cwi("Tavorin Kodrix - ") + first + " - " + second;
    // The path of a single text is not wanted here; the caller gets that of the index.
    int failed = export_html(text, directory, &title[0], nullptr, 0);
    xl_text_close(text);
    if (failed) {
      whole = false;
      break;
    }
  }
  if (selected == 0) app_messagebox("Figyelem!", "Nincs kijelölt sor!", 1);
  // The page is closed properly even when a text could not be exported: it
  // links only the pages that were written.
  page += "</table></body></html>";
  if (!export_write_atomic(path, page)) {
    report_unwritable(path);
    return 1;
  }
  if (selected == 0 || !whole) return 1;
  export_give_path(out, outsize, path);
  return 0;
}
