// Windowing toolkit: the option records the document windows and the printer
// read their colours, fonts, zoom and display switches from (filled by the
// application from its options), the colour packing and the allocation of X
// pixels for colour values. Relies on Xlib and the frame's display globals.
#ifndef XT_TOOLKIT_OPTIONS_H
#define XT_TOOLKIT_OPTIONS_H

// A colour value is a long holding 0x00BBGGRR (red in the lowest byte).

// Colours of a list window kind: five (background, text) pairs for the
// normal, cursor, selected, selected cursor and search-hit rows.
struct tag_ListColorStr {
  long colors[10];
  long zoom;          // font size in percent
  long sw;            // 1 as the application fills it; not read
  char fontname[30];  // family for the font catalogue, at most 29 characters
};

// Colours of a text window kind and of printing: five (background, text)
// pairs (normal text, selection, search hit, cross-reference, link).
struct tag_TextColorStr {
  long colors[10];
  long zoom;
  long sw;
  long reserved;  // 0 after the law-text and centre setters; not read
  char fontname[30];
};

// Display switches of a text window kind (each 0 or 1).
struct tag_TextStyleStr {
  int pictures;    // show pictures
  int keywords;    // show subject keywords
  int changed;     // mark changed paragraphs
  int willchange;  // mark paragraphs that will change
  int flags;       // show flag icons
};

// Printer settings; margins and page sizes are stored as value x 10.
struct tag_PrinterSettingsStr {
  char username[32];
  int twocolumns;
  int contents;
  int pictures;
  int footnotes;
  int comments;
  int changed;
  int willchange;
  int changedmark;  // read by the printer's paragraph output
  int hits;
  int crossrefs;
  int binding;
  int left;
  int right;
  int header;
  int footer;
  int pagewidth;   // set by the print-settings dialog
  int pageheight;  // set by the print-settings dialog
  int fontsize;    // percent
};

// The records; null until color_init and after color_done.
extern tag_ListColorStr* Global_Cimmut_Color;    // title index
extern tag_ListColorStr* Global_Alcim_Color;     // subtitles
extern tag_ListColorStr* Global_Targyszo_Color;  // subject keywords
extern tag_ListColorStr* Global_LbjLst_Color;    // footnote list
extern tag_ListColorStr* Global_WMF_Color;       // picture window: copy of the title index's
extern tag_TextColorStr* Global_Center_Color;
extern tag_TextColorStr* Global_Jogszab_Color;   // law text
extern tag_TextColorStr* Global_Lbj_Color;       // footnote text
extern tag_TextColorStr* Global_Printer_Color;
extern tag_TextStyleStr* Global_Jogszab_Style;
extern tag_TextStyleStr* Global_Lbj_Style;
extern tag_PrinterSettingsStr* Global_Printer_Settings;

// Allocates the twelve records, zero-filled, except that the footnote-text
// style (which no setter fills) shows pictures and nothing else. Calling it
// again first frees the old records.
void color_init();
// Frees every record and resets the pointers to null.
void color_done();

// List kinds: `colors` holds 10 values; a null font name stores "". The
// title-index setter then copies its whole record to the picture window's.
// Each setter does nothing before color_init.
void SetGlobalCimmutColor(const long* colors, long zoom, const char* fontname, long sw);
void SetGlobalAlcimColor(const long* colors, long zoom, const char* fontname, long sw);
void SetGlobalTargyszoColor(const long* colors, long zoom, const char* fontname, long sw);
void SetGlobalLbjLstColor(const long* colors, long zoom, const char* fontname, long sw);

// Text kinds. Law text and centre list also set the reserved long to 0; the
// footnote text stores 90% of the zoom (cut to an integer).
void SetGlobalJogszabColor(const long* colors, long zoom, long sw, const char* fontname);
void SetGlobalCenterColor(const long* colors, long zoom, long sw, const char* fontname);
void SetGlobalLbjColor(const long* colors, long zoom, long sw, const char* fontname);
void SetGlobalPrinterColor(const long* colors, long zoom, long sw, const char* fontname);

void SetGlobalJogszabStyle(int pictures, int keywords, int changed, int willchange, int flags);
// Fills the first four switches of the footnote-text style.
void SetGlobalLbjStyle(int pictures, int keywords, int changed, int willchange);

// Margins are stored x 10. The user name is cut to 31 characters. The
// printer's changed-paragraph marking follows the `changed` switch.
void SetGlobalPrinterSettings(const char* username, int twocolumns, int contents, int pictures,
                              int footnotes, int comments, int changed, int willchange, int hits,
                              int crossrefs, int left, int right, int header, int footer,
                              int binding, int fontsize);

// Getters: out parameters in the setter's order (font names need 30 bytes,
// the user name 32); nothing is written before color_init.
void GetGlobalCimmutColor(long* colors, long* zoom, char* fontname, long* sw);
void GetGlobalAlcimColor(long* colors, long* zoom, char* fontname, long* sw);
void GetGlobalTargyszoColor(long* colors, long* zoom, char* fontname, long* sw);
void GetGlobalLbjLstColor(long* colors, long* zoom, char* fontname, long* sw);
void GetGlobalJogszabColor(long* colors, long* zoom, long* sw, char* fontname);
void GetGlobalCenterColor(long* colors, long* zoom, long* sw, char* fontname);
void GetGlobalLbjColor(long* colors, long* zoom, long* sw, char* fontname);
void GetGlobalPrinterColor(long* colors, long* zoom, long* sw, char* fontname);
void GetGlobalJogszabStyle(int* pictures, int* keywords, int* changed, int* willchange,
                           int* flags);
void GetGlobalLbjStyle(int* pictures, int* keywords, int* changed, int* willchange);
// Margins come back divided by 10 (integer division).
void GetGlobalPrinterSettings(char* username, int* twocolumns, int* contents, int* pictures,
                              int* footnotes, int* comments, int* changed, int* willchange,
                              int* hits, int* crossrefs, int* left, int* right, int* header,
                              int* footer, int* binding, int* fontsize);

// red + green x 256 + blue x 65536 (each taken as a byte).
long SetRGB(int red, int green, int blue);
void GetRGB(int* red, int* green, int* blue, long color);

// An X pixel for the colour in the application's colormap; the screen's
// white (background) or black (foreground) pixel when the colormap cannot
// give it; 0 (background) or 1 (foreground) before the display is open.
// A colour is allocated once per display and colormap and its pixel kept for
// the process (until color_init): callers never free these pixels.
unsigned long AllocBackColor(long color);
unsigned long AllocForeColor(long color);

#endif
