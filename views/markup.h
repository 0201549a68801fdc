// Document views: markup rendering of the text windows. Reads a paragraph's
// display markup: the paragraph codes that fix its kind, margins, spacing and
// alignment (tagScanResults), and the character fields that change font,
// size, attributes, vertical shift, link and colour in the middle of a row
// (tag_CStor), or ask for a footnote mark, a line break, a gap or one
// character. Printing shares the records, init_scanres and
// EndEmbeddedControls. Fonts are measured through views/metrics.h and
// everything a window does (graphics values, drawing, engine questions) goes
// through TextHost, so nothing here needs a display.
#ifndef XT_VIEWS_MARKUP_H
#define XT_VIEWS_MARKUP_H

class TextMetrics;
struct tagSorKezdet;

// Paragraph-level results, twelve ints in this order.
struct tagScanResults {
  int kind;        // 0 text, 1 picture, 2 "@L" table, 3 "@u"/"@w" table, 4 closing line
  int left;        // left margin, pixels
  int right;       // right margin, pixels
  int before;      // space before, pixels
  int after;       // space after, pixels
  int level;       // title level, 0 none
  int align;       // 0 right, 1 left, 2 centred, 3 and 4 justified
  int note;        // 1 for a note paragraph
  int indent;      // first-line indent, pixels
  int pictstart;   // offset of the picture name
  int pictend;     // offset of the picture field's closing "~"
  int tablestart;  // offset of the table's first code
};

// Paragraph kinds.
enum { PARA_TEXT = 0, PARA_PICT = 1, PARA_TABLE_L = 2, PARA_TABLE_U = 3, PARA_ZARO = 4 };

// Character attribute flags.
enum {
  CSTOR_UNDERLINE = 1,
  CSTOR_ITALIC = 2,
  CSTOR_BOLD = 4,
  CSTOR_DUNDERLINE = 0x40,
  CSTOR_STRIKE = 0x80,
};

// Per-character attribute bits delivered with the text.
enum { ATTR_HIT = 0x40, ATTR_COLOUR = 0x20 };

// Character state, in this order.
struct tag_CStor {
  int flags;
  int size;
  char font[40];
  int shift;   // pixels, positive raises
  char link;
  char colour;
  char hit;
};

// What a text window offers to markup rendering and layout. Every member
// has a harmless default so that stand-ins override only what they watch.
class TextHost {
 public:
  virtual ~TextHost() {}
  // ---- engine questions (law-text windows) ----
  // Margin icon `index` (0-20) of the paragraph: non-zero shows it, -1 is
  // a failed query. The switches and the paragraph-0 rule are applied by
  // the caller.
  virtual int icon_query(int index, int slot, long para) { (void)index; (void)slot; (void)para; return 0; }
  // xl_text_paraismodify: 1 marks the paragraph as changed, -1 fails.
  virtual int modified_query(int slot, long para) { (void)slot; (void)para; return 0; }
  // Unpacks picture `name` of the text or, failing that, of the database
  // into a file whose path goes to path (room bytes). 0, or -1 not found.
  virtual int picture_file(int slot, const char* name, char* path, int room) {
    (void)slot; (void)name; (void)path; (void)room; return -1;
  }
  // Loads a bitmap file as the current picture; 0 with its size, or -1.
  virtual int picture_load(const char* path, int* width, int* height) {
    (void)path; (void)width; (void)height; return -1;
  }
  // Deletes a file the engine unpacked.
  virtual void picture_unlink(const char* path) { (void)path; }
  // ---- drawing (window coordinates; called only while drawing) ----
  // Loads the window's graphics values: colour values when colour is set,
  // else link values when link is set, else the paragraph's values.
  virtual void gc(int link, int colour) { (void)link; (void)colour; }
  // Makes a font of the metrics provider the window's current font.
  virtual void font(const void* f) { (void)f; }
  virtual void fill(int x, int y, int w, int h) { (void)x; (void)y; (void)w; (void)h; }
  virtual void mark(int x, int y) { (void)x; (void)y; }
  virtual void icon(int index, int x, int y) { (void)index; (void)x; (void)y; }
  // Clips drawing to a rectangle; w = 0 removes the clip.
  virtual void clip(int x, int y, int w, int h) { (void)x; (void)y; (void)w; (void)h; }
  // Draws the text of a laid-out row (its fields included) at pen x on
  // baseline y; the justification and state are those of the row.
  virtual void row(const tagSorKezdet& r, int x, int y) { (void)r; (void)x; (void)y; }
  // Copies the current picture (w x h of it) to x, y.
  virtual void picture(int x, int y, int w, int h) { (void)x; (void)y; (void)w; (void)h; }
  virtual void line(int x1, int y1, int x2, int y2) { (void)x1; (void)y1; (void)x2; (void)y2; }
};

// What markup rendering and layout need of the window being laid out or
// drawn (the text window fills one from its window record). Rows go to the
// window's ring `rows` (TEXT_RINGSIZE rows) between rowhead and rowtail.
struct tagTextView {
  int paraicons;       // paragraphs carry margin icons and changed marks (its kind says)
  int handle;          // window id (bookmark icons)
  int slot;            // engine list slot
  int width, height;   // window size, pixels
  int hoffset;         // horizontal scroll value
  int zoom;            // percent
  char fontname[40];   // the window's font family
  int showpictures, showmodified, showkeywords, showflags;
  int screenpx, screenmm;   // screen width in pixels and millimetres
  int stripwidth;           // width of the changed-paragraph mark picture
  int markheight;           // its height
  int iconwidth[21], iconheight[21];
  const char* srcdir;       // resource directory (placeholder picture)
  const char* text;         // display text of the paragraph
  const char* attrs;        // its attribute bytes (may be null)
  tagSorKezdet* rows;       // the row ring
  int rowhead, rowtail, ringstate;
  TextMetrics* metrics;
  TextHost* host;           // never null while laying out or drawing
};

// The window being laid out or drawn; set before any call below.
extern tagTextView* LWIN;
// The paragraph results of the paragraph being laid out.
extern tagScanResults scanres;
// The current character state and its font (a metrics handle).
extern tag_CStor stor;
extern const void* curfont;

// Unit conversions: tenths of a millimetre by the screen's horizontal
// resolution of LWIN (integer division; a pixel a millimetre while no
// window or screen size is known), tenths of a point (10 to a pixel), twips
// (20 to a pixel); p_to_pixel returns its argument.
int tmm_to_pixel(int n);
int tp_to_pixel(int n);
int twips_to_pixel(int n);
int p_to_pixel(int n);

// Character classes: a control is "@" or NUL, a delimiter a blank or NUL,
// a break either. IsControlString: p starts a field ("@" with a "~" later).
int IsControl(char c);
int IsDelimiter(char c);
int IsBreak(char c);
int IsControlString(const char* p);

// Position after the "~" closing the field at `field`, counting nested
// fields; the end of the text when it is not closed.
char* EndEmbeddedControls(char* field);

// Initial paragraph results (picture and table offsets kept).
void init_scanres(tagScanResults* sr);
// Reads the paragraph codes up to the first one that fixes the kind; 0 when
// the text ran out first, else non-zero. Offsets are from `text`.
int scan_para(tagScanResults* sr, char* text);

// Character state at the start of a paragraph of the window LWIN.
void InitSData(tag_CStor* st, tagTextView* win, tagScanResults* sr);
// Copies the current state.
void GetSData(tag_CStor* st);
// Makes a state current: hit and shift, link and colour (host gc), then
// flags, size and family (family lower-cased, the "dalmitimes" and "times
// new roman" families become the window's), choosing the font unless they
// equal the current ones and force is 0.
void SetSData(tag_CStor* st, char force);

// Applies the character field at `field` to the current state. Sets
// *changed (state changed), *footmark, *linebreak, *gap, *codepoint (>= 0:
// one character, else -1) and fontname (40 bytes; the font of a "@Y" code
// point, else ""); each output may be null. Returns the position after the
// field.
char* DoControl(char* field, char* changed, char* footmark, char* linebreak, char* gap,
                int* codepoint, char* fontname);

// The character drawn for a code point without a font: itself below 256, a
// straight double quote for 8221 and 8222, "_" otherwise.
char codepoint_char(int n);

#endif
