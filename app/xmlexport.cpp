// Application core: XML export (see xmlexport.h). The table tags are put
// into the paragraph's markup as marker bytes and become tags only after the
// text around them has been escaped, so text can never open or close an
// element.
#include "app/xmlexport.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "common/apptext.h"
#include "common/engresult.h"
#include "app/htmlexport_file.h"
#include "common/msgbox.h"
#include "engine/xl_access.h"
#include "engine/xl_attrib.h"
#include "engine/xl_click.h"
#include "engine/xl_codepage.h"
#include "engine/xl_timestate.h"
#include "search/xl_lists.h"

// Writes one law text as an XML file: export_xml builds the whole document in a string and hands
// it to export_write_atomic at the end. A body paragraph passes through no_markers, table_cells,
// stripped and escape_marked in that order, which relies on KillQQC leaving the marker bytes in
// place. Title, subtitle, dates and footnotes get no table step and go through xml_escape_cwi.
// CommentID is shared with AddRemark and set to 1 at the start of each export.
int CommentID = 1;

namespace {

// Marker bytes of the table tags inside a paragraph's markup. Bytes 1 to 4
// of a stored text are control bytes with no glyph; they become blanks
// before the markers go in.
enum : char { TAG_TR = 1, TAG_TD = 2, TAG_NEXTTD = 3, TAG_END = 4 };
// Indexed by the marker byte, so the order must follow the enum; entry 0 is only a filler.
const char* const kTags[] = {"", "<tr>", "<td>", "</td><td>", "</td></tr>"};

// A null text gives an empty string.
std::string no_markers(const char* text) {
  std::string s = text ? text : "";
  for (char& c : s)
    if (c >= 1 && c <= 4) c = ' ';
  return s;
}

// Puts the row and cell markers into a table paragraph's markup.
void table_cells(std::string& s) {
  // In this form each "@L" starts a cell: "@Lab@Lcd" becomes a row with the cells ab and cd. The
  // code is turned into "@R" and the search moves three bytes on, past the marker and the code.
  if (s.find("@L") != std::string::npos) {
    bool first = true;
    for (size_t at = s.find("@L"); at != std::string::npos; at = s.find("@L", at)) {
      s.insert(at, 1, first ? TAG_TD : TAG_NEXTTD);
      s[at + 2] = 'R';
      first = false;
      at += 3;
    }
    s.insert(0, 1, TAG_TR);
    s += TAG_END;
    return;
  }
  // In the other form "@v", or else "@u", or else "@m" opens the first cell, and each "@m" left
  // starts a further one. A paragraph with none of them is no table row and stays unchanged.
  size_t at = s.find("@v");
  if (at == std::string::npos) at = s.find("@u");
  if (at == std::string::npos) at = s.find("@m");
  if (at == std::string::npos) return;
  // Rewritten before the insertions shift the text, and so that an opening "@m" is not taken by
  // the loop below as another cell.
  s[at + 1] = 'R';
  s.insert(at, 1, TAG_TD);
  s.insert(0, 1, TAG_TR);
  for (size_t m = s.find("@m"); m != std::string::npos; m = s.find("@m", m)) {
    s.insert(m, 1, TAG_NEXTTD);
    s[m + 2] = 'R';
    m += 3;
  }
  s += TAG_END;
}

std::string stripped(std::string s) {
  // KillQQC works in place and needs a writable, zero-terminated buffer; the result is read up to
  // its first zero byte.
  std::vector<char> buf(s.begin(), s.end());
  buf.push_back(0);
  KillQQC(buf.data());
  return buf.data();
}

// Paragraph k's display markup ("" when it cannot be read).
std::string para_markup(int slot, long k) {
  char* clr = nullptr;
  paraszinstru sz;
  const char* t = xl_text_color(slot, 0, k, &clr, &sz);
  return t ? t : "";
}

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  // A text of blanks only gives "". If a is found, b is too, so one test is enough.
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace

char* InsertStr(char* text, const char* insert, int position) {
  if (!text || !insert) return text;
  size_t n = strlen(insert), len = strlen(text);
  // Positions outside the text are clamped: -3 inserts at the start, one past the length appends.
  if (position < 0) position = 0;
  if ((size_t)position > len) position = (int)len;
  // The two ranges overlap, hence memmove; the extra byte carries the terminator. The tail must
  // move before the insert is copied over its old place.
  memmove(text + position + n, text + position, len - position + 1);
  memcpy(text + position, insert, n);
  return text;
}

namespace {

// The escaping; with markers, bytes 1 to 4 stand for the table tags.
std::string escape(const char* text, bool markers) {
  std::string in = text ? text : "";
  // Room for one code per byte and the closing zero, at which the loop below stops.
  std::vector<int> code(in.size() + 1);
  xl_convert_bori2unicode(&in[0], code.data());
  std::string out;
  for (size_t i = 0; code[i]; i++) {
    int c = code[i];
    // Tested first, because the control-byte branch further down would turn the markers into
    // blanks.
    if (markers && c >= TAG_TR && c <= TAG_END) out += kTags[c];
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else if (c == '"') out += "&quot;";
    else if ((c < 0x20 && c != '\t') || c == 0x7F) out += ' ';
    else if (c < 0x80) out += (char)c;
    else {
      // Codes 0x80 to 0x9F skip the Latin-2 lookup and are written as numeric references, like
      // characters for which it returns 0.
      int b = c < 0xA0 ? 0 : apptext_latin2((unsigned)c);
      if (b) {
        out += (char)b;
      } else {
        char ref[16];
        snprintf(ref, sizeof ref, "&#%d;", c);
        out += ref;
      }
    }
  }
  return out;
}

// Text that may hold the table markers.
std::string escape_marked(const std::string& text) { return escape(text.c_str(), true); }

}  // namespace

std::string xml_escape_cwi(const char* text) { return escape(text, false); }

std::string AddRemark(const char* /*text*/, long paragraph, int slot) {
  std::string out;
  if (!xl_text_paraislbj(slot, paragraph)) return out;
  for (int n = 0; n < 2000; n++) {
    const char* f = xl_text_paraxlbj(slot, paragraph, n);
    // The list ends at the first missing footnote or one shorter than three bytes; later ones are
    // not looked at. The bound of 2000 ends the loop in any case.
    if (!f || strlen(f) < 3) break;
    char head[64];
    snprintf(head, sizeof head, "<comment comment_id=\"%d\">", CommentID);
    out += head;
    out += xml_escape_cwi(stripped(f).c_str());
    out += "</comment>";
  }
  return out;
}

int export_xml(int slot, char* directory, char* /*unused*/, char* out, int outsize) {
  CommentID = 1;
  // Cleared before the name check, so a refused name leaves no path behind.
  export_give_path(out, outsize, "");
  const char* name = xl_text_textname(slot);
  if (!export_name_ok(name)) return -1;
  std::string path = export_dir(directory) + name + ".xml";
  export_give_path(out, outsize, path);

  std::string doc;
  doc += "<?xml version=\"1.0\" encoding=\"iso-8859-2\"?>\r\n";
  doc += "<!DOCTYPE body SYSTEM \"law.dtd\" [ ]>\r\n";
  doc += "<body>\r\n";
  if (xl_text_isidogep(slot) == 1) {
    int r = xl_time_open(slot);
    if (ret_xl_time_open(r < 0 ? -1 : 0) == 0) {
      idostru rec;
      std::string label;
      // The label may fill its field without a terminator, so at most 127 bytes are taken. If the
      // record cannot be read, it stays empty and both date elements are written empty.
      if (xl_time_data(xl_list_get_idogepcount(slot), &rec) == 0)
        label.assign(rec.label, strnlen(rec.label, 127));
      xl_time_close();
      // The first dash splits the label: "1999 - 2003" gives 1999 and 2003 after trimming. Without
      // a dash the whole label serves as both dates.
      size_t dash = label.find('-');
      std::string start = dash == std::string::npos ? label : label.substr(0, dash);
      std::string end = dash == std::string::npos ? label : label.substr(dash + 1);
      doc += "<start_date>" + xml_escape_cwi(trim(no_markers(start.c_str())).c_str()) +
             "</start_date>\r\n";
      doc += "<end_date>" + xml_escape_cwi(trim(no_markers(end.c_str())).c_str()) +
             "</end_date>\r\n";
    }
  }
  doc += "<law>\r\n";
  long paras = xl_text_paracount(slot);
  // Paragraph 0 is not exported; the title is paragraph 1, the subtitle 2 and the body starts at
  // 3.
  if (paras > 1) {
    doc += "<title>" + xml_escape_cwi(stripped(no_markers(para_markup(slot, 1).c_str())).c_str()) +
           "</title>\r\n";
  }
  if (paras > 2) {
    std::string text = para_markup(slot, 2);
    doc += "<subtitle><txt txt_id=\"1\">" +
           xml_escape_cwi(stripped(no_markers(text.c_str())).c_str()) + "</txt>" +
           AddRemark(text.c_str(), 2, slot) + "</subtitle>\r\n";
  }
  for (long k = 3; k < paras; k++) {
    char head[64];
    // The subtitle has txt_id 1, so paragraph 3 continues with 2.
    snprintf(head, sizeof head, "<para><txt txt_id=\"%ld\">", k - 1);
    std::string markup = no_markers(para_markup(slot, k).c_str());
    table_cells(markup);
    doc += head;
    doc += escape_marked(stripped(markup));
    doc += "</txt>";
    doc += AddRemark(markup.c_str(), k, slot);
    doc += "</para>\r\n";
  }
  doc += "</law>\r\n";
  doc += "</body>\r\n";

  if (!export_write_atomic(path, doc)) {
    char text[4400];
    snprintf(text, sizeof text, "A %s állomány megnyitása sikertelen!", path.c_str());
    app_messagebox("Figyelem!", text, 1);
    // The path was given out before writing and is taken back here, as the caller must not find
    // one after a failure.
    export_give_path(out, outsize, "");
    return -1;
  }
  return 0;
}
