// Fuzz target of the HTML and XML exports' paragraph handling: arbitrary
// bytes as a paragraph's display markup (fields that nest, do not close,
// tables of both forms, footnotes, styles) through the HTML conversion and
// footnote collection, and through the XML table cells, markup stripping and
// escaping. The export modules are compiled in here so the target needs the
// engine library only; the message box and the ISO-8859-2 lookup of the
// application core are replaced by small stand-ins.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/htmlexport.cpp"
#include "app/htmlexport_file.cpp"
#include "app/xmlexport.cpp"

int app_messagebox(const char*, const char*, int) { return 10; }
int ret_xl_time_open(int result) { return result < 0 ? -1 : 0; }
// The exports' answer for a character ISO-8859-2 lacks is a numeric
// reference; treating every character above 0x9F as lacking exercises it.
int apptext_latin2(unsigned code) { return code < 0xA0 ? (int)code : 0; }
char* apptext_cwi(const char* text, char* out, int size) {
  snprintf(out, (size_t)size, "%s", text ? text : "");
  return out;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 40000) return 0;
  std::string markup((const char*)data, size);
  markup = markup.c_str();  // a paragraph ends at its terminator

  is_table = 0;
  last_num_cell[0] = 0;
  akt_foot = 0;
  is_tab = 0;
  std::string html;
  char style = 0;
  Do_html_from_bori(markup.c_str(), &html, &style);
  Do_html_from_bori(markup.c_str(), &html, &style);  // a table continued
  Get_foot_from_bori(markup.c_str());
  for (int i = 0; i < num_foot; i++) free(footnote[i]);
  num_foot = 0;

  std::string cells = no_markers(markup.c_str());
  table_cells(cells);
  std::string text = escape_marked(stripped(cells));
  std::string plain = xml_escape_cwi(markup.c_str());
  // Escaped text never holds a bare markup character.
  for (char c : plain)
    if (c == '<' || c == '>' || c == '"') abort();
  (void)text;
  return 0;
}
