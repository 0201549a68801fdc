// Document views: the font catalogue. Lists once per run which core X
// bitmap fonts of four families (fixed, Courier, Helvetica, Times) the
// server offers in ISO-8859-1 and ISO-8859-2, in four styles, with their
// heights; picks the nearest font for a family, size, zoom and style,
// preferring Latin-2; loads fonts on first use. The lists are kept in a
// cache file in the temporary directory while the X font path is unchanged.
// Relies on Xlib and the toolkit's error reporting.
#ifndef XT_VIEWS_FONTCAT_H
#define XT_VIEWS_FONTCAT_H

#include <X11/Xlib.h>

// One catalogue entry: XLFD name, pixel height (ascent + descent) and the
// loaded font (null until first use). Names are owned by the catalogue.
struct tagFontEntry {
  char* name;
  int height;
  XFontStruct* font;
};

enum { FONTCAT_LIST_MAX = 50, FONTCAT_LISTS = 28, FONTCAT_NAME_SLOT = 120 };

// Lists sorted by height, smallest first; a list of fewer than 50 entries
// ends with an entry of height -1 (the extra slot keeps a full list ended
// too). Index: 0 regular, 1 bold, 2 italic, 3 bold italic (fixed: 0, 1).
extern tagFontEntry FixedFonts_Latin1[2][FONTCAT_LIST_MAX + 1];
extern tagFontEntry FixedFonts_Latin2[2][FONTCAT_LIST_MAX + 1];
extern tagFontEntry CourierFonts_Latin1[4][FONTCAT_LIST_MAX + 1];
extern tagFontEntry CourierFonts_Latin2[4][FONTCAT_LIST_MAX + 1];
extern tagFontEntry HelveticaFonts_Latin1[4][FONTCAT_LIST_MAX + 1];
extern tagFontEntry HelveticaFonts_Latin2[4][FONTCAT_LIST_MAX + 1];
extern tagFontEntry TimesFonts_Latin1[4][FONTCAT_LIST_MAX + 1];
extern tagFontEntry TimesFonts_Latin2[4][FONTCAT_LIST_MAX + 1];
// The server's "fixed" font; its name is null when the server has none.
extern tagFontEntry DefaultFont;

// The 28 XLFD patterns in the order of the lists and of the cache file.
extern const char* const fontcat_patterns[FONTCAT_LISTS];
// The list of pattern i (0-27).
tagFontEntry* fontcat_list(int i);

// Builds the catalogue: from the cache file when it matches the display's
// font path, otherwise from the server, then rewrites the cache file.
void InitFontServer(Display* display);
// The entry to use; never null (the last resort is DefaultFont, which may
// have no name when the server has no "fixed" font).
tagFontEntry* SelectFont(const char* family, int size, int zoom, char bold, char italic);
// The entry's X font, loaded on first use. A font the server cannot load
// (a stale cache) is fatal, with a message telling the user to delete the
// cache file; an entry without a name gives null.
XFontStruct* GetFont(Display* display, tagFontEntry* entry);
// Unloads every loaded font of the lists and of DefaultFont.
void ResetFontServer(Display* display);

// Temporary directory the cache file lives in (with or without a trailing
// "/"); until set, $TMPDIR or "/tmp". The cache file is "<dir>/.fstavorin".
void fontcat_set_tmpdir(const char* dir);
// The cache file's path (static storage).
const char* fontcat_cache_path();

// Empties every list (names dropped, nothing loaded); fonts still loaded
// must be released with ResetFontServer first.
void fontcat_clear();
// Fills the lists from the cache file when its font-path lines equal
// fontpath[0..npath-1]; 1 when read whole, else 0 with the lists emptied.
int fontcat_read_cache(const char* path, char** fontpath, int npath);
// Writes the lists with the font path, replacing the file atomically (a
// temporary file in the same directory, synced, then renamed). 1 on
// success; 0 with the old file (if any) kept.
int fontcat_write_cache(const char* path, char** fontpath, int npath);
// Removes the temporary files of cache writes that were cut short beside
// path (its name, "." and six letters or digits), only those whose writer
// is gone. The number removed.
int fontcat_sweep(const char* path);
// Fills the lists from the server (at most 50 fonts per pattern, scalable
// outlines skipped).
void fontcat_list_server(Display* display);

#endif
