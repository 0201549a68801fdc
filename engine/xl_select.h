// Document engine: the title index as a whole set. Clearing and selecting
// every title, dropping the selected lines, saved selections (".sNN" with the
// companion name list ".zNN") and their export files, narrowing a title index
// to the documents linked with a document or referred to by a text, the
// plain-text forms of paragraphs, title lines and centre lines, and the
// openers of a document by title line, file name or cross reference.
// Saved selections and export files are files the user keeps: they are
// replaced atomically (temporary file, fsync, rename; a selection and its
// name list as one set, engine/platform/xl_fileset.h), and a failed save
// keeps the old files. Relies on the engine state, the catalogue and file
// names, the record windows, the bit vectors, the openers, the look-ups, the
// markup, the code pages and the search dispatcher (search/xl_index.h).
// Not re-entrant: results live in shared engine buffers.
#ifndef XT_ENGINE_XL_SELECT_H
#define XT_ENGINE_XL_SELECT_H

#include <string>

class TvkProgressControl;

enum {
  XL_SZKHEAD = 68,      // head of a saved-selection or user file
  XL_SZKTITLE = 40,     // title field of the head (39 characters + NUL)
};

// ---- Selection of a title list ----
// Every selection bit 1 (all non-zero) or 0; the selected count becomes the
// visible count or 0. 0, or -1 (not a title list, write failure).
int xl_cimmut_clearsele(int list, int all);
// xl_cimmut_clearsele with no list current; other list kinds: 0, untouched.
int xl_cimmut_paraseleall(int list, int all);
// Removes the selected lines from the visible set (selection bits kept). 0/-1.
int xl_cimmut_delete(int list);

// ---- Saved selections ----
// Saves the visible titles (only_selected 0) or the selected visible ones
// as file + ".sNN" and ".zNN" (directory and base name of file; file null or
// "" draws a new name "%08d" in the write directory). fresh 1 writes new
// files; otherwise both must exist and are extended. title: in/out buffer of
// XL_SZKTITLE bytes (an empty title takes the stored one when extending).
// 0, or -1 (old files kept).
int xl_cimmut_save(int list, char* title, int only_selected, char* file, int fresh);
// Loads a saved selection (any other file is converted first, and file, a
// buffer of XL_PATHMAX+1 bytes, is rewritten to the converted name) into the
// visible set: mode 1 replace, 2 union, 3 intersection, 4 current minus
// loaded, 5 loaded minus current, other modes keep the visible set. 0 or -1.
int xl_cimmut_load(int list, char* file, int mode);
// A user file (names after the 68-byte head) becomes a ".sNN" file beside
// it; file (XL_PATHMAX+1 bytes) is rewritten to it. ".sNN"/".vNN" files are
// left alone. 0 or -1.
int xl_cimmut_convert(int list, char* file);
// Any file of document names (export file, title lines, plain list) into
// the saved-selection file out for the list's title index. 0, or -1 (also
// for a line that yields no name).
int xl_cimmut_convert2(int list, const char* names, const char* out);
// Export file: "# topic=NN", "# NN", "# title", then one name per line (CR
// LF). 0 or -1 (old file kept).
int xl_cimmut_export(int list, char* title, int only_selected, char* file);
// The text xl_cimmut_export writes, for a caller that saves it with other
// files as one (engine/platform/xl_fileset.h). 0, or -1.
int xl_cimmut_exporttext(int list, const char* title, int only_selected, std::string* text);
// Opens the export file's database as a new title list and loads the file
// with mode. The new slot, or -1 (nothing left open).
int xl_cimmut_import(char* file, int mode);
// Name (XL_PATHMAX+1 bytes) and title (XL_CAPTIONLEN bytes) of the saved
// selection last loaded into the list ("" when its user file did not
// exist). 0, or -1 for a bad list.
int xl_cimmut_szukitname(int list, char* name, char* title);
// Does nothing. 0.
int xl_dbase_szk2tvk(char* name);

// ---- Narrowing by cross references ----
// Narrows the title list to the documents linked with document (a file
// name) at section (null or "": the whole document). 0, or -2 (the list is
// then left with no visible title).
int xl_cimmut_ctrlg(int list, const char* document, const char* section, int wait, int abort,
                    TvkProgressControl* progress);
// The query word of that narrowing for catalogue entry dbase (CWI-2 bytes)
// into out (size bytes). 0, or -1 when the name gives no link code.
int xl_cimmut_ctrlgword(int dbase, const char* document, const char* section, char* out,
                        int size);
// A new title list of the text's database narrowed to the documents its
// cross references name. Its slot, or -2 (nothing left open).
int xl_text_hivatkozas(int list);

// ---- Plain texts (shared buffers, overwritten by the next call) ----
// Paragraph without markup fields (ret_puff; "" unreadable).
char* xl_text_str(int list, long para);
// The same, a character field "@#Y...~" leaving one '_'.
char* xl_text_findstr(int list, long para);
// Title of visible line `line` of a title list (line_puff; "" unreadable).
char* xl_cimmut_str(int list, long line);
// Title of visible row `row` of a centre list without markup (ret_puff).
char* xl_center_str(int list, long row);
// Strips markup fields from text into out (room bytes); at_char: the
// character written for each "@#Y" field (0: none). Returns out.
char* xl_strip_markup(const char* text, char* out, long room, char at_char);

// ---- Opening documents ----
// Document of visible line `line` of a title list for the days given. The
// new slot, -2 no free slot, -1 other failures (-5 missing picture data).
// A list whose stored title files changed since its copies were made (a
// load in another copy: xl_cimmut_changed) is read again first and the
// line's title is opened from its new line; -7 when the new title index no
// longer holds it.
// While a command walks the list (XlListWalk) the list is not read again:
// the line's title is opened by its name from the stored title files.
enum { XL_OPEN_TITLEGONE = -7 };
int xl_text_opencimmut(int list, long line, unsigned from, unsigned to);
// A command that walks the rows of a title list (its marked or listed
// rows), for the object's life: the list is read again first when another
// copy's load changed its stored files (once, its marks kept), and then not
// again until the walk ends, so that the rows walked are one list from the
// first to the last. ok() is false when the list could not be read again.
// A walk begun inside another walk of the list walks the outer one's
// reading. The hold is the walk's own: only the walk that took it lets it
// go, also when the list was closed and its slot given to another list
// meanwhile.
class XlListWalk {
 public:
  explicit XlListWalk(int list);
  ~XlListWalk();
  XlListWalk(const XlListWalk&) = delete;
  XlListWalk& operator=(const XlListWalk&) = delete;
  bool ok() const { return ok_; }
  // Whether this walk (not one it is inside) holds a list that is still
  // open in its slot.
  bool holds() const;

 private:
  int list_;
  bool ok_;
  int token_;  // the hold's token on the list; 0 when this walk holds none
};
// Document `name` of database number dno. Slot; -2 no free slot; -3 a text
// of generation above 133 and kind 10 failed to open; -1 otherwise.
int xl_text_opendbase(int dno, char* name);
// xl_text_opendbase on dno, then on databases 1, 16, 8, 2, 3, 46, 50, 58,
// 57, 18, 59; the first slot, else the last result.
int xl_text_opendisk(int dno, char* name);
// Document named by a cross reference, from the list's database. Slot, -2
// no free slot, -1 empty name or not found.
int xl_text_openkerhiv(int list, char* name);

#endif
