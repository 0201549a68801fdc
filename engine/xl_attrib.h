// Document engine: display attributes of what the windows draw (title lines,
// text paragraphs or the open footnote, centre lines): the text together with
// one attribute byte per text byte (emphasis, link, search hit) and a layout
// record of the paragraph as a whole; and the list of linked items of a
// paragraph's "@k" link field that the application offers on a click.
// Results land in shared buffers (the returned text, paraclr, the linked-item
// buffer) that the next call overwrites; callers copy what they keep.
// Relies on the engine state, the paragraph markup, the record windows, the
// display switches, the document accessors (picture paragraphs), the link
// counters and the in-text word matching of the search side. Not re-entrant.
#ifndef XT_ENGINE_XL_ATTRIB_H
#define XT_ENGINE_XL_ATTRIB_H

// Bits of the attribute bytes (paraclr).
enum {
  XL_CLR_STYLE4 = 0x02,   // emphasis: "@G" style bit 4 (centre lines: bit 2 mapped)
  XL_CLR_STYLE2 = 0x04,   // emphasis: "@G" style bit 2
  XL_CLR_STYLE8 = 0x08,   // emphasis: "@G" style bits 8 or 0x80 (centre lines: 0x10)
  XL_CLR_STYLE1 = 0x10,   // emphasis: "@G" style bits 1 or 0x40 (centre lines: 8)
  XL_CLR_LINK = 0x20,     // footnote mark, cross reference, multi-target link
  XL_CLR_HIT = 0x40,      // search hit
};

// Layout record of a displayed paragraph: ten 32-bit integers in this order.
struct paraszinstru {
  int hit;      // 1 when at least one search hit was marked
  int kind;     // 1 "@L", 2 "@m" or "@v" (the last met wins), else 0
  int pict;     // picture paragraph with a bitmap file
  int level;    // heading level of a subtitle paragraph, else 0
  int M;        // value of "@M", 3 when absent
  int b;        // value of "@b"
  int a;        // value of "@a"
  int i;        // value of "@i", 36 when "@W" occurs
  int l;        // value of "@l"
  int t;        // value of "@t"
};

// Title line `line` (the n-th visible title) of a title list with search
// hits marked (0x40 only). *clr (may be null) receives paraclr, *hit (may be
// null) whether any hit was marked. The text is the engine's shared buffer;
// "" (and no hit) when the list or line cannot be read.
char* xl_cimmut_color(int list, long line, char** clr, int* hit);

// Display markup of visible paragraph `para` of a text list, or with lbj = 1
// the list's open footnote, with attributes (*clr = paraclr) and the layout
// record (*sz). "" with cleared attributes and record when nothing can be read.
char* xl_text_color(int list, int lbj, long para, char** clr, paraszinstru* sz);

// Title part of centre line `row` (from two characters after its '#') with
// attributes and layout record, as xl_text_color.
char* xl_center_color(int list, long row, char** clr, paraszinstru* sz);

// One linked item (xl_kapocs_data).
struct kapocsstru {
  char title[255];      // title without markup
  char file[511];       // target document file name
  unsigned long day;    // day field (hexadecimal in the entry)
  unsigned long paraid; // target paragraph identifier (hexadecimal)
};

// Linked-item lists of the (n+1)-th "@k" field of paragraph `para` of a text
// list, one family member per counter. The number of items; 0 for databases
// 16, 18, 39 and 45 (then *choice = 1 and no list is opened); -1 when a list
// is already open (it stays open and its count reads 0 from then on) or
// memory is short (no list is open then). *choice: whether the user must choose.
int xl_kapocs_open(int list, long para, int n, int* choice);
int xl_kapocs_pelda_open(int list, long para, int n, int* choice);
int xl_kapocs_hatarido_open(int list, long para, int n, int* choice);
int xl_kapocs_cikk_open(int list, long para, int n, int* choice);
int xl_kapocs_nyomtatvany_open(int list, long para, int n, int* choice);
int xl_kapocs_senvikonyvecske_open(int list, long para, int n, int* choice);
int xl_kapocs_senvijegyzettomb_open(int list, long para, int n, int* choice);
int xl_kapocs_powerpoint_open(int list, long para, int n, int* choice);
// Number of items of the open list (0 when none is open).
int xl_kapocs_count();
// Item n's title preceded by a blank into out (size bytes); "" when it has none.
char* xl_kapocs_str(int n, char* out, int size);
// Item n's fields. 0, or -1 (no such item, or its entry does not parse).
int xl_kapocs_data(int n, kapocsstru* out);
// Frees the list. 0.
int xl_kapocs_close();

#endif
