// Document views: the one interface of a document window. Every kind of
// document window (title index; law text, one footnote and the comparison;
// centre lines; subtitle, footnote and keyword lists; picture) is one
// implementation of DocWindow, chosen once from its handle kind (HK_*,
// common/messages.h) by docwindow_of_kind; a window's record carries that
// kind, and the M_ functions, the toolkit's callbacks and the application ask
// the kind's object, never the kind number. Relies on the list windows'
// record (views/listwin.h) and the toolkit's procedure and menu types.
//
// A new kind: one implementation below (its family's base does most) and
// one line in docwindow_of_kind. A new window command: one entry here with
// a do-nothing default, overridden by the kinds that have it.
#ifndef XT_VIEWS_DOCWINDOW_H
#define XT_VIEWS_DOCWINDOW_H

#include <X11/Xlib.h>

#include "common/messages.h"
#include "toolkit/tkwin.h"

struct PrintRow;
struct tagListWinData;
struct tag_ListColorStr;
struct tag_TextColorStr;
struct tag_TextStyleStr;

class DocWindow {
 public:
  virtual ~DocWindow() = default;
  // The handle kind (HK_*) a window of this kind carries in its record.
  virtual int kind() const = 0;
  // The number the kind's creation call passes to CreateListWindow (0 title
  // index, 1 subtitles, 2 keywords, 3 footnote list, 4 law text, 5 one
  // footnote, 6 centre lines, 7 picture); -1 for none.
  virtual int view_kind() const = 0;

  // ---- By window id: the application's calls, each through the kind's own
  // forwarder (st_ calls). A kind without the forwarder does nothing and
  // answers 0.
  // Makes the window (the kind's Create*Window); answers the id.
  virtual int create(int id, int slot, char* caption, WndProcType proc, tag_MenuStr* menu) = 0;
  virtual int frissit(int) { return 0; }
  // `mode` goes to the forwarders that take one.
  virtual int ujratolt(int, int /*mode*/) { return 0; }
  virtual int kerdezaktiv(int, int*) { return 0; }
  virtual int gotoline(int, int) { return 0; }
  virtual int nyomtat(int, int /*range*/, int /*parity*/, int /*check*/, int /*from*/,
                      int /*to*/, int /*startnum*/, int /*preview*/) {
    return 0;
  }
  virtual int clipboard(int, int /*mode*/) { return 0; }
  // The text menu's copy: a law text's (and a comparison's) second export
  // entry.
  virtual int clipboard2(int, int /*mode*/) { return 0; }
  // The name of the text file the window stands on (the title index: its
  // current row's; the law text: its own) into name; false for a kind that
  // shows no text of its own.
  virtual bool text_name(int, char* /*name*/, int /*size*/) { return false; }

  // ---- What the application's commands ask of a kind.
  // The print command passes the options' page range and start page (the
  // title index, the law text, the comparison); the others print every page
  // from 1.
  virtual bool prints_pages() const { return false; }
  // The text's subtitles, footnote list and keywords open beside it (the
  // law text; not the comparison).
  virtual bool has_side_windows() const { return false; }
  // Find next and previous and the text search, over the kind's engine list
  // in `slot`: its units (rows or paragraphs; -1 for a kind without a
  // search), one scan from `start` towards `stop` (forward: start .. stop-1;
  // backward: start down to stop) answering the engine's answer and setting
  // *check to the engine's check of that answer (0 found; left null when
  // nothing was scanned), whether the text search may keep to the marked
  // rows, and whether find next has nothing to look for (the user then
  // hears nothing at the end of the list). `words_only`: the search word,
  // never a topic.
  using ScanCheck = int (*)(long);
  virtual long search_units(int /*slot*/) const { return -1; }
  virtual long scan(int /*slot*/, long /*start*/, long /*stop*/, bool /*forward*/,
                    int /*selonly*/, bool /*words_only*/, ScanCheck* /*check*/) const {
    return -1;
  }
  virtual bool searches_marked() const { return false; }
  virtual bool looks_for_nothing(int /*slot*/) const { return false; }
  // The plain-text export: the question asked when the user marked rows
  // (null: every row goes without asking), whether rows of the list in
  // `slot` are marked, and the usage log's line of an export (what, and the
  // text's file name or "").
  virtual const char* export_question() const { return nullptr; }
  virtual bool has_marked(int /*slot*/) const { return false; }
  // Clears every mark of the list in `slot`; false for a kind whose rows
  // the user does not mark.
  virtual bool unmark_all(int /*slot*/) const { return false; }
  virtual void export_log(int /*slot*/, bool /*selected*/, const char** what,
                          const char** text) const {
    *what = nullptr;
    *text = "";
  }
  // The text menu's copy (clipboard2 above) is the kind's: its menu item
  // is enabled.
  virtual bool has_text_copy() const { return false; }
  // The counts command: the box's text, a format of the characters and the
  // paragraphs (null: the kind has no counts, and its menu item is
  // greyed), and the count over the list in `slot`, added to *chars and
  // *paras (the law text: its own paragraphs; the title index: those of
  // every text it lists that opens). Returns how many listed texts did not
  // open and so are not in the count.
  virtual const char* counts_text() const { return nullptr; }
  virtual long count(int /*slot*/, long* /*chars*/, long* /*paras*/) const { return 0; }
  // The keyword search: the keywords it starts from, as flags over the
  // database's first `count` keywords (the title index: every one; the law
  // text: its text's own), false leaving the flags as the last search left
  // them; and whether the dialog offers the text's own keywords again.
  virtual bool start_keywords(int /*slot*/, char* /*flags*/, int /*count*/) const {
    return false;
  }
  virtual bool offers_text_keywords() const { return false; }
  // The usage log's name of the kind at a window's closing (null: not
  // logged), and whether that line names the text and the include switches.
  virtual const char* usage_name() const { return nullptr; }
  virtual bool logs_text() const { return false; }
  // A side list's row: the paragraph of the law text in `slot` it stands
  // for; -1 none.
  virtual long row_para(int /*slot*/, long /*row*/) const { return -1; }
  // The print dialog: whether rows of the list in `slot` are marked (-1: the
  // kind offers no choice of marked rows or pages), and whether the text's
  // side lists may be printed with it (the law text, its one footnote, its
  // picture).
  virtual int print_marks(int /*slot*/) const { return -1; }
  virtual bool prints_side_lists() const { return false; }
  // The window lists texts (the title index, the centre lines) rather than
  // showing one text or a list of it: its print has no side list.
  virtual bool lists_texts() const { return false; }

  // ---- By record: the window's own behaviour.
  // Rows drawn and moved by the list windows' own code (listwin_draw.cpp).
  virtual bool is_list() const { return false; }
  // Paragraphs drawn by the law-text windows (textwin.cpp).
  virtual bool is_text() const { return false; }
  // Rows in bold, italic and plain type (the title index).
  virtual bool styled_rows() const { return false; }
  // Rows in two columns split by a divider the user drags, with a row icon
  // before the first column (the title index).
  virtual bool has_columns() const { return false; }
  // Rows the user marks (Shift with a click, a drag or the arrow keys); the
  // engine keeps each row's mark: row_mark answers > 0 marked, 0 not, < 0
  // no such row.
  virtual bool marks_rows() const { return false; }
  virtual int row_mark(const tagListWinData*, int /*row*/) const { return 0; }
  virtual void set_row_mark(tagListWinData*, int /*row*/, int /*on*/) {}
  // One row of a list kind, drawn at (x, y) by the list windows' own code.
  virtual void draw_row(tagListWinData*, int /*row*/, int /*y*/, int /*x*/) {}
  // Rows indented by their level (subtitles, keywords).
  virtual bool levelled_rows() const { return false; }
  // One row of a list kind as printed (print.cpp: 0, or 1 when it cannot be
  // fetched) and as exported (textexport.cpp: 1 written into line at *n, 0
  // left out under `scope`, -1 when it cannot be fetched).
  virtual int print_row(tagListWinData*, int /*row*/, PrintRow*) { return 1; }
  virtual int export_row(tagListWinData*, int /*row*/, int /*scope*/, char* /*line*/,
                         int* /*n*/) {
    return -1;
  }
  // The owner's notifications before creation, at a reload and at closing.
  virtual unsigned create_message() const = 0;
  virtual unsigned reload_message() const = 0;
  virtual unsigned close_message() const = 0;
  // The XPM file (source directory) the iconised window shows; null none.
  virtual const char* icon_file() const = 0;
  // The MDI child's arguments: a tool row, and a non-zero key for a kind
  // whose closed children are kept for its next window.
  virtual int toolrow() const { return 0; }
  virtual int kept_child_key() const { return 0; }
  // Rows or paragraphs in the engine list (failures of the list kinds end
  // the program when `fatal`).
  virtual int row_count(tagListWinData*, bool /*fatal*/) { return 1; }
  // The kind's own fields of a new record, and its vertical scroll bar.
  virtual void set_up(tagListWinData* w) = 0;
  // The kind's colour pairs from its colour record.
  virtual void colours(tagListWinData* w) = 0;
  // The records the kind takes its font, zoom and display switches from;
  // false for a kind that takes nothing.
  virtual bool settings(tag_ListColorStr** list, tag_TextColorStr** text,
                        tag_TextStyleStr** style) const = 0;
  // Drawing and input of the kinds that are not lists (the list kinds hang
  // their own callbacks on the child).
  virtual void expose(tagListWinData*, XEvent*) {}
  virtual void resize(tagListWinData*) {}
  virtual void input(tagListWinData*, XEvent*) {}
  virtual void vscroll(tagListWinData*, int /*reason*/, int /*value*/) {}
  virtual void hscroll(tagListWinData*, int /*value*/) {}
  // What the kind's own module made (contexts, the row ring, timers), at unmap.
  virtual void destroy(tagListWinData*) {}
  // The rest of M_frissit and M_ujratolt after the colours.
  virtual void refresh(tagListWinData*) = 0;
  virtual void reload(tagListWinData*) = 0;
  // M_gotoline once the window is active; M_kerdezaktiv; M_kerdezelsosor.
  virtual int go_to(tagListWinData*, int /*row*/) { return 0; }
  virtual int current(tagListWinData*) { return 0; }
  virtual int first_shown(tagListWinData* w) const;
  // M_change_mt: a kind showing a text follows the new slot.
  virtual bool follows_slot() const { return false; }
  // After new colours: the list kinds re-apply them to their contexts.
  virtual void recolour(tagListWinData*) {}
  // ---- The text family's differences (textwin*.cpp, textdraw.cpp and the
  // printed paragraphs), each with the family's default.
  // A caret that keys, clicks and pages move, rows scrolled one by one, and
  // paragraphs the user selects, whose selection the engine keeps:
  // para_selected answers > 0 selected, 0 not, < 0 no such paragraph (the
  // law text).
  virtual bool has_caret() const { return false; }
  virtual int para_selected(const tagListWinData*, int /*para*/) const { return 0; }
  virtual void set_para_selected(tagListWinData*, int /*para*/, int /*on*/) {}
  // Paragraphs with footnotes, margin icons and changed-paragraph marks (the
  // law text).
  virtual bool has_footnotes() const { return false; }
  // A current line as the lists have one: drawn in the current pair (a
  // greyed line in the grey one), moved by keys, clicks and pages, reported
  // as the lists report theirs; its count follows the lines opened (the
  // centre lines).
  virtual bool has_current_line() const { return false; }
  virtual bool para_greyed(const tagListWinData*, int /*para*/) const { return false; }
  // Search hits drawn in their colours.
  virtual bool shows_hits() const { return false; }
  // The paragraphs: their count (-1 when the engine cannot tell); one
  // paragraph's text and colour codes from the engine (left null when it has
  // none); whether a fetched paragraph is kept for the next drawing (the one
  // footnote is fetched anew each time).
  virtual long paragraphs(const tagListWinData*) const { return 1; }
  virtual void para_text(int /*slot*/, int /*para*/, const char** /*text*/,
                         const char** /*attrs*/) const {}
  virtual bool keeps_paragraphs() const { return false; }
  // The owner's notifications of the first drawing and of a new current
  // paragraph.
  virtual unsigned show_message() const { return WM_TXT_SHOW; }
  virtual unsigned current_message() const { return WM_TXT_CARETPARA; }

  // M_nyomtat; plain-text export (append 1 adds to the previous export).
  virtual int print(tagListWinData*, int, int, int, int, int) { return 0; }
  virtual void export_text(tagListWinData*, int /*mode*/, int /*append*/) {}
};

// The object of a handle kind (HK_*); null for a kind without windows.
DocWindow* docwindow_of_kind(int kind);
// What a kind does, as the application's commands and the dialogs ask it: a
// kind without windows answers a kind that does nothing.
const DocWindow& docwindow_kind(int kind);
// The object whose creation call passes `view` to CreateListWindow; null for
// a number no kind passes.
DocWindow* docwindow_of_view_kind(int view);
// The object of a window's record; a kind without windows answers a kind
// that does nothing.
DocWindow& docwindow_of(const tagListWinData* w);

#endif
