// Document views: the implementations of the document window interface, one
// per kind, and the one place a kind's object is chosen from its handle
// kind. The list kinds reach the list windows' rows and scroll bars, the
// text kinds the law-text windows, the picture its own module; each reaches
// the application's calls through its own st_ forwarders. Relies on the list,
// text and picture windows, printing, the plain-text export and the options.
#include "views/docwindow.h"

#include <Xm/Xm.h>

#include <cstdio>
#include <cstring>

#include "common/engresult.h"
#include "common/marks.h"
#include "common/options.h"
#include "engine/xl_access.h"
#include "engine/xl_centre.h"
#include "engine/xl_click.h"
#include "engine/xl_lookup.h"
#include "engine/xl_records.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"
#include "engine/xl_timestate.h"
#include "search/xl_findnext.h"
#include "search/xl_hitmatch.h"
#include "toolkit/mdi.h"
#include "toolkit/options.h"
#include "toolkit/tkerr.h"
#include "views/forward.h"
#include "views/listwin.h"
#include "views/pictwin.h"
#include "views/print.h"
#include "views/textexport.h"
#include "views/textwin.h"

// The base answer is the list record's top row, which the list kinds keep in first. The text kinds
// override it, since they scroll by paragraph and keep their top in toppara.
int DocWindow::first_shown(tagListWinData* w) const { return w->first; }

namespace {

// A window without an MDI child counts as not iconised, so a caller that goes on to use mdichild
// can't take a false answer as proof that there is one.
bool iconised(tagListWinData* w) { return w->mdichild && w->mdichild->state == 1; }

// Passes a message to the owner with the window's handle as the middle argument. Without an owner
// procedure nothing is sent and the result is 0, which looks the same as an owner answering 0.
long notify(tagListWinData* w, unsigned msg, unsigned long lparam) {
  return w->ownerproc ? w->ownerproc(msg, (unsigned)w->handle, lparam) : 0;
}

// Brings an engine count into the int range the window record uses. A failure value such as -1
// becomes 0, an empty window, and where long has 64 bits a count of 3000000000 becomes 2147483647.
int clamp_count(long n) {
  if (n < 0) n = 0;
  return n > 0x7FFFFFFF ? 0x7FFFFFFF : (int)n;
}

// Characters (plain paragraph texts) and paragraphs of an open text, added
// to the counts. The first two paragraphs (the text's head) are not counted
// as paragraphs.
void count_text(int slot, long* chars, long* paras) {
  // Adds to the totals without clearing them, so the caller sets both to zero first. The head's
  // characters do count: a text of five paragraphs adds the length of all five but only 3 to the
  // paragraph total, and one of two paragraphs adds characters and no paragraph. A negative count
  // adds nothing.
  long n = xl_text_paracount(slot);
  for (long p = 0; p < n; p++) *chars += (long)strlen(xl_text_str(slot, p));
  if (n > 2) *paras += n - 2;
}

// ---- The list kinds: rows drawn, scrolled and chosen by listwin_draw.cpp.
class ListKindWindow : public DocWindow {
 public:
  bool is_list() const override { return true; }
  unsigned create_message() const override { return WM_LST_CREATE; }
  unsigned reload_message() const override { return WM_LST_RELOAD; }
  unsigned close_message() const override { return WM_LST_CLOSE; }
  const char* icon_file() const override { return "cflista.xpm"; }

  // With fatal set, an engine answer of -1 goes to FatalErr with the kind's own message. Without
  // it the same -1 passes through clamp_count and comes out as 0, so the caller sees an empty list
  // and can't tell it from a failure.
  int row_count(tagListWinData* w, bool fatal) override {
    long n = engine_count(w->mt);
    if (n == -1 && fatal) FatalErr(count_failure());
    return clamp_count(n);
  }
  // The same engine count as row_count, but unclamped and with the failure value left in, so a
  // caller must be ready for a negative number.
  long search_units(int slot) const override { return engine_count(slot); }
  // Puts the vertical bar at the top to agree with a list starting at its first row. The bar may
  // be absent, hence the test.
  void set_up(tagListWinData* w) override {
    if (w->mdichild->vbar) XtVaSetValues(w->mdichild->vbar, XmNvalue, 0, NULL);
  }
  // The colour record is looked up at each call, so a changed record takes effect the next time
  // the pairs are built. While there is no record, the built-in default colours stand in.
  void colours(tagListWinData* w) override {
    tag_ListColorStr* r = colour_record();
    listwin_list_pairs(w, r ? r->colors : listwin_default_colors);
  }
  // Fills the list pointer alone; the text and style pointers stay as the caller left them. True
  // means the kind has list settings, not that the record exists: the pointer handed back can be
  // null, as colour_record can.
  bool settings(tag_ListColorStr** list, tag_TextColorStr**, tag_TextStyleStr**) const override {
    *list = colour_record();
    return true;
  }

  void refresh(tagListWinData* w) override {
    // The settings are read before the test below, so an iconised or inactive window takes them
    // too, though nothing is measured or drawn for it.
    listwin_GetGlobalSettings(w);
    if (iconised(w) || !w->active) return;
    listwin_load_fonts(w);  // the row height first: the icons are scaled to it
    listwin_scale_icons(w);
    listwin_apply(w, w->gc, &w->normalgcv);
    // The column context is optional. Where it exists it gets the same normal values as the main
    // one, or the two would draw with different fonts or colours.
    if (w->columngc) listwin_apply(w, w->columngc, &w->normalgcv);
    w->fontstyle = 3;
    // Lays the rows out again from the present top row, so a change of font or icon size keeps the
    // reader's place. A reload starts from row 0 instead.
    listwin_lay_out(w, w->first);
    listwin_ReDraw(w, 0, 0, w->width, w->height, 1);
  }

  void reload(tagListWinData* w) override {
    listwin_GetGlobalSettings(w);
    // The count is taken before the iconised test, because go_to checks its row against w->count
    // and also works on an iconised window. The call is the fatal one: a list whose rows can't be
    // counted isn't kept up.
    w->count = row_count(w, true);
    if (iconised(w)) return;
    w->first = 0;
    w->current = 0;
    w->hoffset = 0;
    // The test stands after the positions are reset, so an inactive window already points at the
    // first row of the new list when it is next shown. Below this line come only measuring and
    // drawing.
    if (!w->active) return;
    listwin_load_fonts(w);  // the row height first: the icons are scaled to it
    listwin_scale_icons(w);
    listwin_apply(w, w->gc, &w->normalgcv);
    if (w->columngc) listwin_apply(w, w->columngc, &w->normalgcv);
    w->fontstyle = 3;
    listwin_lay_out(w, 0);
    // hoffset is already 0, so the bar is only brought into line with it. Setting XmNvalue through
    // XtVaSetValues runs no value-changed callback, and the redraw that follows covers the whole
    // window once.
    if (w->mdichild->hbar) XtVaSetValues(w->mdichild->hbar, XmNvalue, 0, NULL);
    listwin_ReDraw(w, 0, 0, w->width, w->height, 1);
  }

  // Makes a row current and brings it into view. A row outside 0 to count - 1 gives -1 and changes
  // nothing; otherwise the result is 0, even if the row was current already. A shown window is
  // moved through its scroll bars and listwin_SelectRow, while for an iconised or inactive one the
  // fields are written directly.
  int go_to(tagListWinData* w, int row) override {
    if (row < 0 || row >= w->count) return -1;
    int old = w->current;
    bool ic = iconised(w);
    // The top row changes only when the wanted row lies outside the visible ones. With first 10
    // and visible 20, rows 10 to 29 leave the list where it is.
    if (row < w->first || row > w->first + w->visible - 1) {
      // The row goes to the top unless that would leave empty space below the last row. With 100
      // rows and 20 visible, row 50 gives top row 50, but row 95 gives 80, the last full page. A
      // list shorter than the window gives a negative value here, which the next line raises to 0.
      int nf = w->count - w->visible < row ? w->count - w->visible : row;
      if (nf < 0) nf = 0;
      if (ic || !w->active)
        w->first = nf;
      else
        listwin_set_bar(w->mdichild->vbar, nf);
    }
    // The same split as for the top row: a window that isn't drawn gets its column offset and
    // current row written straight into the record, and a drawn one goes through the bar and the
    // selection call.
    if (ic || !w->active) {
      w->hoffset = 0;
      w->current = row;
    } else {
      listwin_set_bar(w->mdichild->hbar, 0);
      listwin_SelectRow(w, row);
    }
    // Compared after both branches, because listwin_SelectRow may be what changed the current row.
    // Going to the row that is already current sends the owner no message.
    if (w->current != old) notify(w, WM_LST_CURCHANGE, (unsigned long)w->current);
    return 0;
  }
  int current(tagListWinData* w) override { return w->current; }

  // A lighter refresh for a change of colours alone: the contexts are loaded again and the window
  // redrawn. Fonts, icons and layout are left as they are, since a colour doesn't alter the row
  // height.
  void recolour(tagListWinData* w) override {
    if (!w->active) return;
    listwin_apply(w, w->gc, &w->normalgcv);
    if (w->columngc) listwin_apply(w, w->columngc, &w->normalgcv);
    listwin_ReDraw(w, 0, 0, w->width, w->height, 1);
  }
  int print(tagListWinData* w, int range, int parity, int from, int to, int startnum) override {
    return listwin_Nyomtat(w, range, parity, from, to, startnum);
  }
  void export_text(tagListWinData* w, int mode, int append) override {
    textexport_list(w, mode, append);
  }

 protected:
  // The engine's row count of the list, and the text that ends the program
  // when it fails.
  virtual long engine_count(int slot) const = 0;
  virtual const char* count_failure() const = 0;
  // May return null, as the global records can be unset; colours() then falls back to the
  // defaults. A new list kind supplies this record, its engine count and its failure text, and the
  // shared methods above work from those three.
  virtual tag_ListColorStr* colour_record() const = 0;
};

// The list whose rows are whole texts, where the other list kinds show parts of one open text. Its
// slot therefore goes to the xl_cimmut_ calls. It also carries row marks, kept by the engine under
// slot and row, and these decide what can be exported, searched, printed or unmarked.
class TitleIndexWindow : public ListKindWindow {
 public:
  int kind() const override { return HK_CIMMUTATO; }
  int view_kind() const override { return 0; }
  int create(int id, int slot, char* caption, WndProcType proc, tag_MenuStr* menu) override {
    return CreateCimmutWindow(id, slot, caption, proc, menu, "");
  }
  int frissit(int id) override { return st_cimmut_frissit(id); }
  int ujratolt(int id, int) override { return st_cimmut_ujratolt(id); }
  int kerdezaktiv(int id, int* c) override { return st_cimmut_kerdezaktiv(id, c); }
  int gotoline(int id, int row) override { return st_cimmut_gotoline(id, row); }
  int nyomtat(int id, int range, int parity, int check, int from, int to, int startnum,
              int preview) override {
    return st_cimmut_nyomtat(id, range, parity, check, from, to, startnum, preview);
  }
  int clipboard(int id, int mode) override { return st_cimmut_clipboard(id, mode); }
  // Gives the file name of the text in the current row. The window is asked for its row first,
  // then the engine for that row's name. The result is true even if the name is empty, and a name
  // too long for the caller's buffer is cut to size.
  bool text_name(int id, char* name, int size) override {
    int current = 0;
    st_cimmut_kerdezaktiv(id, &current);
    // The engine writes a whole file name; give it room of its own.
    char buf[1024] = "";
    // The engine call is given no buffer size, so the name goes to the roomy local buffer and not
    // to the caller's. A negative current row is asked for as row 0.
    xl_cimmut_textname(handle_to_mt(id), current < 0 ? 0 : current, buf);
    // Closes the string at the buffer's end, so the copy below stops inside it even if the name
    // filled all 1024 bytes.
    buf[sizeof buf - 1] = 0;
    snprintf(name, (size_t)size, "%s", buf);
    return true;
  }
  bool prints_pages() const override { return true; }
  // Runs the engine search for the direction and hands back, through check, the engine function
  // that belongs to that same search. The two choices depend on the same flag and must be changed
  // together, or a result would be judged by the other direction's rule.
  long scan(int slot, long start, long stop, bool forward, int selonly, bool,
            ScanCheck* check) const override {
    *check = forward ? ret_xl_find_nextword : ret_xl_find_prevword;
    return forward ? xl_find_nextcimmut(slot, start, stop, selonly, 1, -1)
                   : xl_find_prevcimmut(slot, start, stop, selonly, 1, -1);
  }
  bool searches_marked() const override { return true; }
  const char* export_question() const override {
    return "Csak a kijelölt sorokat akarja exportálni?";
  }
  bool has_marked(int slot) const override { return cimmut_has_marked(slot); }
  // True says that this kind has marks to clear, not that any row was marked.
  bool unmark_all(int slot) const override {
    xl_cimmut_paraseleall(slot, 0);
    return true;
  }
  // The log gets an empty text name, because an export from the index can cover many texts. The
  // law-text kind gives its text's name here.
  void export_log(int, bool selected, const char** what, const char** text) const override {
    *what = selected ? "CIMMUT_EXPORT_SELECTED" : "CIMMUT_EXPORT_ALL";
    *text = "";
  }
  // A format for two long values, characters first and paragraphs second, the order of count's two
  // totals. A changed wording must keep both %ld and their order.
  const char* counts_text() const override {
    return "A szövegek %ld karaktert és %ld bekezdést tartalmaznak.";
  }
  // Every listed text opened, counted and closed; one that does not open
  // (none stored yet, or another copy's load took it out meanwhile) is
  // passed over and told in the result. The index is the engine's current
  // list again afterwards.
  long count(int slot, long* chars, long* paras) const override {
    // The walk object lives until the method returns, so it spans all the opening and closing
    // below. If it isn't ok the engine isn't asked for its rows, the loop doesn't run and the
    // result is 0.
    XlListWalk walk(slot);
    long rows = walk.ok() ? xl_cimmut_paracount(slot) : 0, missed = 0;
    for (long r = 0; r < rows; r++) {
      // A negative slot means the text didn't open. The row is then added to the result and not to
      // the totals: with 10 rows of which 2 fail, the totals cover 8 texts and the method returns
      // 2.
      int t = xl_text_opencimmut(slot, r, 0, 0);
      if (t < 0) {
        missed++;
        continue;
      }
      // The paragraphs are read through the slot just opened, so the count has to come before the
      // close. Closing inside the loop keeps one text open at a time however long the list is.
      count_text(t, chars, paras);
      xl_text_close(t);
    }
    // Stands after the loop, since opening texts can leave another list current in the engine.
    // Later calls that rely on the current list would otherwise work on the wrong one.
    xl_list_select(slot);
    return missed;
  }
  // Starts with each keyword flag on, as the index belongs to no single text whose keywords could
  // be picked out. The law-text kind fills the flags from its own text instead.
  bool start_keywords(int, char* flags, int count) const override {
    memset(flags, 1, (size_t)count);
    return true;
  }
  int print_marks(int slot) const override { return cimmut_has_marked(slot) ? 1 : 0; }
  bool lists_texts() const override { return true; }

  const char* icon_file() const override { return "cimmut.xpm"; }
  bool styled_rows() const override { return true; }
  bool has_columns() const override { return true; }
  bool marks_rows() const override { return true; }
  int row_mark(const tagListWinData* w, int row) const override {
    return xl_cimmut_parasele(w->mt, row);
  }
  void set_row_mark(tagListWinData* w, int row, int on) override {
    xl_cimmut_paraseleset(w->mt, row, on);
  }
  void draw_row(tagListWinData* w, int row, int y, int x) override {
    listwin_draw_title_row(w, row, y, x);
  }
  int print_row(tagListWinData* w, int row, PrintRow* out) override {
    return listwin_title_print_row(w, row, out);
  }
  // Hands the export scope on to the row writer. The other list kinds accept the argument but
  // leave it unused.
  int export_row(tagListWinData* w, int row, int scope, char* line, int* n) override {
    return textexport_title_row(w, row, scope, line, n);
  }
  // Sets the separator's starting value and then calls the shared set-up. Without that call the
  // vertical bar wouldn't be put back to the top.
  void set_up(tagListWinData* w) override {
    w->separator = 200;
    ListKindWindow::set_up(w);
  }

 protected:
  long engine_count(int slot) const override { return xl_cimmut_paracount(slot); }
  const char* count_failure() const override {
    return "CreateListWindow/failed call:engine_xl_cimmut_paracount";
  }
  // This record serves more than the index: the centre window takes its current-line pair from it
  // and the picture window its colours, so a change here shows in those two as well.
  tag_ListColorStr* colour_record() const override { return Global_Cimmut_Color; }
};

// A list over one open text: its slot goes to the xl_text_ calls, not to those of the title index.
// Each row stands for a place in the text, which row_para turns into a paragraph number.
class SubtitleWindow : public ListKindWindow {
 public:
  int kind() const override { return HK_ALCIM; }
  int view_kind() const override { return 1; }
  int create(int id, int slot, char* caption, WndProcType proc, tag_MenuStr* menu) override {
    return CreateAlcimWindow(id, slot, caption, proc, menu, "");
  }
  int frissit(int id) override { return st_alcim_frissit(id); }
  int ujratolt(int id, int) override { return st_alcim_ujratolt(id); }
  int kerdezaktiv(int id, int* c) override { return st_alcim_kerdezaktiv(id, c); }
  int gotoline(int id, int row) override { return st_alcim_gotoline(id, row); }
  // The starting page number is accepted but left unnamed, since st_alcim_nyomtat has no argument
  // for it. The keyword and footnote lists drop it in the same way.
  int nyomtat(int id, int range, int parity, int check, int from, int to, int,
              int preview) override {
    return st_alcim_nyomtat(id, range, parity, check, from, to, preview);
  }
  int clipboard(int id, int mode) override { return st_alcim_clipboard(id, mode); }
  void draw_row(tagListWinData* w, int row, int y, int x) override {
    listwin_draw_subtitle_row(w, row, y, x);
  }
  bool levelled_rows() const override { return true; }
  int print_row(tagListWinData* w, int row, PrintRow* out) override {
    return listwin_subtitle_print_row(w, row, out);
  }
  // The flags for marked rows and for words only are ignored here, as the subtitle search takes
  // neither. The check function still has to match the direction.
  long scan(int slot, long start, long stop, bool forward, int, bool,
            ScanCheck* check) const override {
    *check = forward ? ret_xl_find_nextalci : ret_xl_find_prevalci;
    return forward ? xl_find_nextalci(slot, start, stop, 1, -1)
                   : xl_find_prevalci(slot, start, stop, 1, -1);
  }
  long row_para(int slot, long row) const override { return xl_text_alcimpara(slot, row); }
  int export_row(tagListWinData* w, int row, int, char* line, int* n) override {
    return textexport_subtitle_row(w, row, line, n);
  }

 protected:
  long engine_count(int slot) const override { return xl_text_alcimcount(slot); }
  const char* count_failure() const override {
    return "CreateListWindow/failed call:engine_xl_text_alcimcount";
  }
  tag_ListColorStr* colour_record() const override { return Global_Alcim_Color; }
};

// A keyword that occurs several times has a row for each occurrence. A row can't be taken as a
// keyword number, so finding its paragraph needs both the word and the ordinal of the occurrence.
class KeywordWindow : public ListKindWindow {
 public:
  int kind() const override { return HK_TARGYSZO; }
  int view_kind() const override { return 2; }
  int create(int id, int slot, char* caption, WndProcType proc, tag_MenuStr* menu) override {
    return CreateTargyszoWindow(id, slot, caption, proc, menu, "");
  }
  int frissit(int id) override { return st_targyszo_frissit(id); }
  int ujratolt(int id, int) override { return st_targyszo_ujratolt(id); }
  int kerdezaktiv(int id, int* c) override { return st_targyszo_kerdezaktiv(id, c); }
  int gotoline(int id, int row) override { return st_targyszo_gotoline(id, row); }
  int nyomtat(int id, int range, int parity, int check, int from, int to, int,
              int preview) override {
    return st_targyszo_nyomtat(id, range, parity, check, from, to, preview);
  }
  int clipboard(int id, int mode) override { return st_targyszo_clipboard(id, mode); }
  void draw_row(tagListWinData* w, int row, int y, int x) override {
    listwin_draw_keyword_row(w, row, y, x);
  }
  bool levelled_rows() const override { return true; }
  int print_row(tagListWinData* w, int row, PrintRow* out) override {
    return listwin_keyword_print_row(w, row, out);
  }
  long scan(int slot, long start, long stop, bool forward, int, bool,
            ScanCheck* check) const override {
    *check = forward ? ret_xl_find_nextxtsz : ret_xl_find_prevxtsz;
    return forward ? xl_find_nextxtsz(slot, start, stop, 1, -1)
                   : xl_find_prevxtsz(slot, start, stop, 1, -1);
  }
  // A keyword row names the keyword and which of its occurrences it is.
  long row_para(int slot, long row) const override {
    long word = -1;
    int ordinal = 0;
    // Turns the row into a word and an ordinal. Anything but 0 is a failure and gives -1, the
    // method's sign that the row leads nowhere.
    if (xl_text_tszopara(slot, row, &word, &ordinal) != 0) return -1;
    // Only a result above 0 is taken as the place found. A 0 or a negative value falls through to
    // the keyword record below, so a search result of 12 is returned as it is, while 0 makes the
    // record decide.
    long para = xl_find_targyszo(slot, word, ordinal, 0, 0);
    if (para > 0) return para;
    // The text's keyword records hold one line per occurrence, with the
    // occurrence's own paragraph: a keyword met once has no further line
    // to count to, and its row goes to that paragraph.
    long own = -1;
    // Asks the record for its paragraph alone; the null arguments stand for fields that aren't
    // needed here.
    if (xl_text_tszdata(slot, row, nullptr, &own, nullptr) != 0) return -1;
    // Paragraph 0 is a valid answer at this point, unlike in the search above. Any negative value
    // is brought to -1, so callers have one failure value to test.
    return own >= 0 ? own : -1;
  }
  int export_row(tagListWinData* w, int row, int, char* line, int* n) override {
    return textexport_keyword_row(w, row, line, n);
  }

 protected:
  long engine_count(int slot) const override { return xl_text_tszcount(slot); }
  const char* count_failure() const override {
    return "CreateListWindow/failed call:engine_xl_text_tszcount";
  }
  tag_ListColorStr* colour_record() const override { return Global_Targyszo_Color; }
};

// Lists the footnotes of one open text, a row for each, while FootnoteWindow shows the text of a
// single one. Like the other lists over a text, it finds the paragraph of a row through row_para.
class FootnoteListWindow : public ListKindWindow {
 public:
  int kind() const override { return HK_LBJLST; }
  int view_kind() const override { return 3; }
  int create(int id, int slot, char* caption, WndProcType proc, tag_MenuStr* menu) override {
    return CreateLbjLstWindow(id, slot, caption, proc, menu, "");
  }
  int frissit(int id) override { return st_lbjlst_frissit(id); }
  int ujratolt(int id, int) override { return st_lbjlst_ujratolt(id); }
  int kerdezaktiv(int id, int* c) override { return st_lbjlst_kerdezaktiv(id, c); }
  int gotoline(int id, int row) override { return st_lbjlst_gotoline(id, row); }
  int nyomtat(int id, int range, int parity, int check, int from, int to, int,
              int preview) override {
    return st_lbjlst_nyomtat(id, range, parity, check, from, to, preview);
  }
  int clipboard(int id, int mode) override { return st_lbjlst_clipboard(id, mode); }

  const char* icon_file() const override { return "lista.xpm"; }
  void draw_row(tagListWinData* w, int row, int y, int x) override {
    listwin_draw_footnote_row(w, row, y, x);
  }
  int print_row(tagListWinData* w, int row, PrintRow* out) override {
    return listwin_footnote_print_row(w, row, out);
  }
  long scan(int slot, long start, long stop, bool forward, int, bool,
            ScanCheck* check) const override {
    *check = forward ? ret_xl_find_nextxlbj : ret_xl_find_prevxlbj;
    return forward ? xl_find_nextxlbj(slot, start, stop, 1, -1)
                   : xl_find_prevxlbj(slot, start, stop, 1, -1);
  }
  long row_para(int slot, long row) const override { return xl_text_lbjpara(slot, row); }
  int export_row(tagListWinData* w, int row, int, char* line, int* n) override {
    return textexport_footnote_row(w, row, line, n);
  }

 protected:
  long engine_count(int slot) const override { return xl_text_lbjcount(slot); }
  const char* count_failure() const override {
    return "CreateListWindow/failed call:engine_xl_text_lbjcount";
  }
  tag_ListColorStr* colour_record() const override { return Global_LbjLst_Color; }
};

// ---- The text kinds: paragraphs drawn and moved by the law-text windows.
class TextKindWindow : public DocWindow {
 public:
  bool is_text() const override { return true; }
  unsigned create_message() const override { return WM_TXT_CREATE; }
  unsigned reload_message() const override { return WM_TXT_RELOAD; }
  // Text windows close with the list message although they are created and reloaded with text
  // messages. FootnoteWindow alone among the text kinds replaces it with WM_TXT_CLOSE, so code
  // that handles closing must expect both.
  unsigned close_message() const override { return WM_LST_CLOSE; }

  // Puts the window at the first paragraph and sets rowhead and caretrow to -1, which is no row.
  // Overriding kinds call this first and then change what differs for them.
  void set_up(tagListWinData* w) override {
    w->toppara = 0;
    w->rowhead = -1;
    w->caretrow = -1;
    if (Widget bar = w->mdichild->vbar) {
      // The bar's range follows the window's height, not the length of the text. A Motif bar runs
      // from 0 to maximum less slider size: a height of 400 gives slider 40, maximum 440 and
      // values 0 to 400.
      int slider = w->height / 10;
      // Motif needs a slider of at least 1, and a window less than 10 pixels high would give 0.
      // With the slider raised to 1 the bar still has the values 0 to 10.
      if (slider < 1) slider = 1;
      XtVaSetValues(bar, XmNminimum, 0, XmNmaximum, 11 * slider, XmNsliderSize, slider,
                    XmNpageIncrement, 1, XmNincrement, 1, XmNvalue, 0, NULL);
    }
  }
  // Builds the pairs for all text styles from one table of ten colours, two to a pair, so a colour
  // record or the default table must hold at least ten entries. The strike, dash and grey pairs
  // share the normal pair's first colour and get a fixed second one, which no setting changes.
  void colours(tagListWinData* w) override {
    const long* c = listwin_default_colors;
    if (tag_TextColorStr* r = colour_record()) c = r->colors;
    listwin_pair(w, &w->normalgcv, c[0], c[1]);
    listwin_pair(w, &w->markedgcv, c[2], c[3]);
    listwin_pair(w, &w->hitgcv, c[4], c[5]);
    // Lets a kind add pairs of its own among the shared ones; the centre window uses it for its
    // current line.
    extra_pairs(w);
    listwin_pair(w, &w->linkgcv, c[6], c[7]);
    listwin_pair(w, &w->colourgcv, c[8], c[9]);
    listwin_pair(w, &w->strikegcv, c[0], SetRGB(255, 0, 0));
    listwin_pair(w, &w->dashgcv, c[0], dash_colour());
    listwin_pair(w, &w->greygcv, c[0], SetRGB(100, 100, 100));
  }
  // The counterpart of the list kinds' method: the text and style pointers are filled and the list
  // pointer is left alone. The text record may be null, in which case colours() uses the defaults.
  bool settings(tag_ListColorStr**, tag_TextColorStr** text,
                tag_TextStyleStr** style) const override {
    *text = colour_record();
    *style = style_record();
    return true;
  }
  // The fatal flag is ignored: a failed count gives an empty window here and doesn't end the
  // program as it does for a list.
  int row_count(tagListWinData* w, bool) override { return clamp_count(xl_text_paracount(w->mt)); }

  // Drawing, resizing, input and scrolling all go to the law-text module, for the footnote and
  // centre windows too. A change in that module therefore reaches every text kind, and it tells
  // them apart through the questions answered by the classes below.
  void expose(tagListWinData* w, XEvent* ev) override { jogwinCB(w, ev); }
  void resize(tagListWinData* w) override { jogwin_ResizeCB(w); }
  void input(tagListWinData* w, XEvent* ev) override { jogwinInputCB(w, ev); }
  void vscroll(tagListWinData* w, int reason, int value) override {
    jogwin_VvalueCB(w, reason, value);
  }
  void hscroll(tagListWinData* w, int value) override { jogwin_HvalueCB(w, value); }
  void destroy(tagListWinData* w) override { jogwin_Destroy(w); }
  void refresh(tagListWinData* w) override { jogwin_Frissit(w); }
  void reload(tagListWinData* w) override { jogwin_UjraTolt(w); }
  int go_to(tagListWinData* w, int row) override { return jogwin_GotoLine(w, row); }
  // The module reports the paragraph as a long while the interface returns an int. The 0 set
  // beforehand is the answer if the call writes nothing.
  int current(tagListWinData* w) override {
    long p = 0;
    jogwin_KerdezAktiv(w, &p);
    return (int)p;
  }
  int first_shown(tagListWinData* w) const override { return w->toppara; }
  bool follows_slot() const override { return true; }
  bool shows_hits() const override { return true; }
  bool keeps_paragraphs() const override { return true; }
  int print(tagListWinData* w, int range, int parity, int from, int to, int startnum) override {
    return jogwin_Nyomtat(w, range, parity, from, to, startnum);
  }
  void export_text(tagListWinData* w, int mode, int append) override {
    jogwin_Clipboard(w, mode, append);
  }

 protected:
  virtual tag_TextColorStr* colour_record() const = 0;
  // The centre window and the comparison share the law text's style record; only the footnote
  // window has its own.
  virtual tag_TextStyleStr* style_record() const { return Global_Jogszab_Style; }
  virtual void extra_pairs(tagListWinData*) {}
  virtual long dash_colour() const { return SetRGB(0, 0, 255); }
};

// The law text (the comparison of two time states is one too, below).
class LawTextWindow : public TextKindWindow {
 public:
  int kind() const override { return HK_JOGSZAB; }
  int view_kind() const override { return 4; }
  int create(int id, int slot, char* caption, WndProcType proc, tag_MenuStr* menu) override {
    return CreateJogszabWindow(id, slot, caption, proc, menu, "", opcio_jogszab_pult);
  }
  int frissit(int id) override { return st_jogszab_frissit(id); }
  // The caller's second argument is ignored and a fixed 1 is passed on.
  int ujratolt(int id, int) override { return st_jogszab_ujratolt(id, 1); }
  int kerdezaktiv(int id, int* c) override { return st_jogszab_kerdezaktiv(id, c); }
  int gotoline(int id, int row) override { return st_jogszab_gotoline(id, row); }
  int nyomtat(int id, int range, int parity, int check, int from, int to, int startnum,
              int preview) override {
    return st_jogszab_nyomtat(id, range, parity, check, from, to, startnum, preview);
  }
  int clipboard(int id, int mode) override { return st_jogszab_clipboard(id, mode); }
  int clipboard2(int id, int mode) override { return st_jogszab_clipboard2(id, mode); }
  // Takes a window id and turns it into the engine's slot, unlike export_log below, which is given
  // the slot itself. A text without a name gives an empty string and still true.
  bool text_name(int id, char* name, int size) override {
    const char* t = xl_text_textname(handle_to_mt(id));
    snprintf(name, (size_t)size, "%s", t ? t : "");
    return true;
  }
  bool prints_pages() const override { return true; }
  bool has_side_windows() const override { return true; }
  long search_units(int slot) const override { return xl_text_paracount(slot); }
  // A text opened from a narrowed title index without a search word of its
  // own looks for the topic's hits.
  long scan(int slot, long start, long stop, bool forward, int selonly, bool words_only,
            ScanCheck* check) const override {
    // A search word, or a caller asking for words only, comes before the topic. With words_only
    // set the word search runs even if no search word is stored.
    if (words_only || xl_find_issearchword(slot) > 0)
      return scan_words(slot, start, stop, forward, selonly, check);
    // With neither a word nor a topic the result is -1 and check isn't written, so a caller has to
    // look at the result before it uses the check function.
    if (xl_find_istopic(slot) <= 0) return -1;
    *check = forward ? ret_xl_find_nextindex : ret_xl_find_previndex;
    return forward ? xl_find_nextindex(slot, start, stop, selonly, 1, -1)
                   : xl_find_previndex(slot, start, stop, selonly, 1, -1);
  }
  bool searches_marked() const override { return true; }
  // Tests the same two conditions as scan, apart from words_only. If scan learns to look for
  // something else, this must follow, or the window would report nothing to search for while a
  // search could run.
  bool looks_for_nothing(int slot) const override {
    return xl_find_issearchword(slot) <= 0 && xl_find_istopic(slot) <= 0;
  }
  const char* export_question() const override {
    return "Csak a kijelölt bekezdéseket akarja exportálni?";
  }
  bool has_marked(int slot) const override { return text_has_marked(slot); }
  bool unmark_all(int slot) const override {
    xl_text_paraseleall(slot, 0);
    return true;
  }
  void export_log(int slot, bool selected, const char** what, const char** text) const override {
    *what = selected ? "JOGSZAB_EXPORT_SELECTED" : "JOGSZAB_EXPORT_ALL";
    const char* t = xl_text_textname(slot);
    *text = t ? t : "";
  }
  bool has_text_copy() const override { return true; }
  const char* counts_text() const override {
    return "A szöveg %ld karaktert és %ld bekezdést tartalmaz.";
  }
  // The text is already open under its slot, so nothing has to be opened and no text can be passed
  // over: the result is 0. As with the index, the totals are added to and not cleared.
  long count(int slot, long* chars, long* paras) const override {
    count_text(slot, chars, paras);
    return 0;
  }
  // The flags are set from the keywords of this one text, where the title index turns them all on.
  bool start_keywords(int slot, char* flags, int count) const override {
    xl_tszo_texttszo(slot, flags, count);
    return true;
  }
  bool offers_text_keywords() const override { return true; }
  const char* usage_name() const override { return "ST_JOGSZAB"; }
  bool logs_text() const override { return true; }
  int print_marks(int slot) const override { return xl_text_selecount(slot) > 0 ? 1 : 0; }
  bool prints_side_lists() const override { return true; }

  const char* icon_file() const override { return "nyitott.xpm"; }
  // Law-text windows come and go most: their closed children are kept for
  // the next one.
  int kept_child_key() const override { return 1 + HK_JOGSZAB; }
  // Adds the caret routine to the shared set-up. It is installed on each set-up, because a child
  // kept from a closed window can be given to a new one.
  void set_up(tagListWinData* w) override {
    TextKindWindow::set_up(w);
    w->mdichild->caret = jogwin_CaretChanger;
  }
  bool has_caret() const override { return true; }
  // The selection is held by the engine under slot and paragraph, not in the window record, so
  // print_marks, has_marked and unmark_all can work from the slot alone.
  int para_selected(const tagListWinData* w, int para) const override {
    return xl_text_parasele(w->mt, para);
  }
  void set_para_selected(tagListWinData* w, int para, int on) override {
    xl_text_paraseleset(w->mt, para, on);
  }
  bool has_footnotes() const override { return true; }
  long paragraphs(const tagListWinData* w) const override { return xl_text_paracount(w->mt); }
  void para_text(int slot, int para, const char** text, const char** attrs) const override {
    jogwin_law_para(slot, para, text, attrs);
  }

 protected:
  tag_TextColorStr* colour_record() const override { return Global_Jogszab_Color; }
  // Shared with the comparison window, which calls it directly to leave the topic search out. It
  // sets check on every path, so the pairing of search and check stays in one place.
  long scan_words(int slot, long start, long stop, bool forward, int selonly,
                  ScanCheck* check) const {
    *check = forward ? ret_xl_find_nextword : ret_xl_find_prevword;
    return forward ? xl_find_nexttext(slot, start, stop, selonly, 1, -1)
                   : xl_find_prevtext(slot, start, stop, selonly, 1, -1);
  }
};

// The comparison of two time states: a law-text window (its record carries
// the law text's kind, as it is made as one) whose text has no side windows
// and no file name of its own, and no topic to follow: find next looks for
// its search word.
class ComparisonWindow : public LawTextWindow {
 public:
  // False tells the caller there is no name; the buffer is left unwritten and must not be read.
  bool text_name(int, char*, int) override { return false; }
  bool has_side_windows() const override { return false; }
  long scan(int slot, long start, long stop, bool forward, int selonly, bool,
            ScanCheck* check) const override {
    // Goes straight to the word search. The inherited method would turn to the topic when no
    // search word is stored, and could return -1 without setting check.
    return scan_words(slot, start, stop, forward, selonly, check);
  }
  bool looks_for_nothing(int) const override { return false; }
  // No counts and no keywords of its own; its copy is the law text's.
  const char* counts_text() const override { return nullptr; }
  long count(int, long*, long*) const override { return 0; }
  // False with the flags unwritten: the caller can't take their contents as a selection.
  bool start_keywords(int, char*, int) const override { return false; }
  bool offers_text_keywords() const override { return false; }
  const char* usage_name() const override { return "ST_COMPARAL"; }
  bool logs_text() const override { return false; }
  bool prints_side_lists() const override { return false; }
};

// Treats one footnote as a text of a single paragraph, so the text module can draw it like a law
// text. That is why row_count is fixed at 1, para_text ignores the paragraph number, and hits and
// kept paragraphs are switched off.
class FootnoteWindow : public TextKindWindow {
 public:
  int kind() const override { return HK_LBJ; }
  int view_kind() const override { return 5; }
  int create(int id, int slot, char* caption, WndProcType proc, tag_MenuStr* menu) override {
    return CreateLbjWindow(id, slot, caption, proc, menu, "");
  }
  int frissit(int id) override { return st_lbj_frissit(id); }
  int ujratolt(int id, int) override { return st_lbj_ujratolt(id); }
  int nyomtat(int id, int range, int parity, int check, int from, int to, int,
              int preview) override {
    return st_lbj_nyomtat(id, range, parity, check, from, to, preview);
  }
  int clipboard(int id, int mode) override { return st_lbj_clipboard(id, mode); }

  unsigned close_message() const override { return WM_TXT_CLOSE; }
  const char* icon_file() const override { return "lista.xpm"; }
  // One footnote has no caret.
  void set_up(tagListWinData* w) override {
    // The shared set-up must run first: it writes -1 into caretrow, and in the other order that
    // would overwrite the 0 set here.
    TextKindWindow::set_up(w);
    w->caretrow = 0;
  }
  int row_count(tagListWinData*, bool) override { return 1; }
  bool prints_side_lists() const override { return true; }
  bool shows_hits() const override { return false; }
  bool keeps_paragraphs() const override { return false; }
  void para_text(int slot, int, const char** text, const char** attrs) const override {
    jogwin_footnote_para(slot, text, attrs);
  }

 protected:
  tag_TextColorStr* colour_record() const override { return Global_Lbj_Color; }
  tag_TextStyleStr* style_record() const override { return Global_Lbj_Style; }
};

// A cross between the two families: it is drawn and moved as a text, but has a current line, lists
// texts and speaks to its owner in list messages. Its paragraphs are counted through
// xl_center_paracount, so row_count, search_units and paragraphs must all use that call and not
// the law text's.
class CentreWindow : public TextKindWindow {
 public:
  int kind() const override { return HK_CENTER; }
  int view_kind() const override { return 6; }
  int create(int id, int slot, char* caption, WndProcType proc, tag_MenuStr* menu) override {
    return CreateCenterWindow(id, slot, caption, proc, menu, "");
  }
  int frissit(int id) override { return st_center_frissit(id, 0); }
  int kerdezaktiv(int id, int* c) override { return st_center_kerdezaktiv(id, c); }
  int gotoline(int id, int row) override { return st_center_gotoline(id, row); }
  int nyomtat(int id, int range, int parity, int check, int from, int to, int startnum,
              int preview) override {
    return st_center_nyomtat(id, range, parity, check, from, to, startnum, preview);
  }

  long search_units(int slot) const override { return xl_center_paracount(slot); }
  long scan(int slot, long start, long stop, bool forward, int, bool,
            ScanCheck* check) const override {
    *check = forward ? ret_xl_find_nextword : ret_xl_find_prevword;
    return forward ? xl_find_nextcenter(slot, start, stop, 1, -1)
                   : xl_find_prevcenter(slot, start, stop, 1, -1);
  }
  bool searches_marked() const override { return true; }
  const char* usage_name() const override { return "ST_CENTER"; }
  int print_marks(int slot) const override { return xl_text_selecount(slot) > 0 ? 1 : 0; }
  bool lists_texts() const override { return true; }

  // Replaces the text kinds' messages with the list ones; together with the inherited close
  // message and the show and current-line messages below, the owner can handle this window like a
  // list.
  unsigned create_message() const override { return WM_LST_CREATE; }
  unsigned reload_message() const override { return WM_LST_RELOAD; }
  const char* icon_file() const override { return "cimmut.xpm"; }
  int row_count(tagListWinData* w, bool) override { return clamp_count(xl_center_paracount(w->mt)); }
  bool has_current_line() const override { return true; }
  bool para_greyed(const tagListWinData* w, int para) const override {
    return xl_center_type(w->mt, para, nullptr) == 5;
  }
  long paragraphs(const tagListWinData* w) const override { return xl_center_paracount(w->mt); }
  void para_text(int slot, int para, const char** text, const char** attrs) const override {
    jogwin_centre_para(slot, para, text, attrs);
  }
  unsigned show_message() const override { return WM_LST_SHOW; }
  unsigned current_message() const override { return WM_LST_CURCHANGE; }

 protected:
  tag_TextColorStr* colour_record() const override { return Global_Center_Color; }
  // The current line takes the title index's current pair.
  void extra_pairs(tagListWinData* w) override {
    // The pair comes from the title index's record, not from Global_Center_Color, with the same
    // fallback to the defaults. Entries 2 and 3 of that table are the ones used.
    const long* t = Global_Cimmut_Color ? Global_Cimmut_Color->colors : listwin_default_colors;
    listwin_pair(w, &w->currentgcv, t[2], t[3]);
  }
  long dash_colour() const override { return SetRGB(255, 0, 0); }
};

// ---- The picture: one metafile, drawn (cleared) by its own module.
class PictureWindow : public DocWindow {
 public:
  int kind() const override { return HK_WMF; }
  int view_kind() const override { return 7; }
  int create(int id, int slot, char* caption, WndProcType proc, tag_MenuStr* menu) override {
    return CreateWMFWindow(id, slot, caption, proc, menu, "", 0);
  }
  int ujratolt(int id, int) override { return st_WMF_ujratolt(id); }

  unsigned create_message() const override { return WM_PIC_CREATE; }
  unsigned reload_message() const override { return WM_PIC_RELOAD; }
  unsigned close_message() const override { return WM_PIC_CLOSE; }
  const char* icon_file() const override { return "cimmut.xpm"; }
  int toolrow() const override { return 1; }
  bool prints_side_lists() const override { return true; }
  void set_up(tagListWinData* w) override {
    // Only the bar is put back here; the module that draws the picture does its own scrolling
    // through the calls below.
    if (w->mdichild->vbar) XtVaSetValues(w->mdichild->vbar, XmNvalue, 0, NULL);
  }
  // The title index's colours.
  void colours(tagListWinData* w) override {
    listwin_list_pairs(w, Global_Cimmut_Color ? Global_Cimmut_Color->colors
                                              : listwin_default_colors);
  }
  // The picture has no settings record of its own, although it borrows the index's colours. False
  // means that none of the three pointers was written.
  bool settings(tag_ListColorStr**, tag_TextColorStr**, tag_TextStyleStr**) const override {
    return false;
  }
  void expose(tagListWinData* w, XEvent* ev) override { wmfwinDrawCB(w, ev); }
  // A resize is handled as a drawing call with a null event, so wmfwinDrawCB has to accept null
  // and must not read the event unchecked.
  void resize(tagListWinData* w) override { wmfwinDrawCB(w, nullptr); }
  void input(tagListWinData* w, XEvent* ev) override { wmfwinInputCB(w, ev); }
  void vscroll(tagListWinData* w, int reason, int value) override {
    wmfwin_VvalueCB(w, reason, value);
  }
  void hscroll(tagListWinData* w, int value) override { wmfwin_HvalueCB(w, value); }
  void destroy(tagListWinData* w) override { wmfwin_Destroy(w); }
  void refresh(tagListWinData* w) override { wmfwin_Frissit(w); }
  void reload(tagListWinData* w) override { wmfwin_UjraTolt(w); }
  void export_text(tagListWinData* w, int mode, int append) override {
    wmfwin_Clipboard(w, mode, append);
  }
};

// A record of no kind: every question answers nothing.
class NoWindow : public DocWindow {
 public:
  int kind() const override { return HK_NONE; }
  int view_kind() const override { return -1; }
  // Makes no window and returns the id it was given, so the result doesn't show that anything was
  // created.
  int create(int id, int, char*, WndProcType, tag_MenuStr*) override { return id; }
  unsigned create_message() const override { return WM_LST_CREATE; }
  unsigned reload_message() const override { return WM_LST_RELOAD; }
  unsigned close_message() const override { return WM_LST_CLOSE; }
  // Null and not a file name, so a caller must test it before loading an icon.
  const char* icon_file() const override { return nullptr; }
  void set_up(tagListWinData*) override {}
  void colours(tagListWinData*) override {}
  bool settings(tag_ListColorStr**, tag_TextColorStr**, tag_TextStyleStr**) const override {
    return false;
  }
  void refresh(tagListWinData*) override {}
  void reload(tagListWinData*) override {}
};

// One object serves all windows of its kind. The classes here hold no fields: what belongs to a
// window is in its tagListWinData, and what belongs to a text is in the engine under its slot. A
// field added to a class would be shared by every open window of that kind.
TitleIndexWindow title_index;
SubtitleWindow subtitles;
KeywordWindow keywords;
FootnoteListWindow footnote_list;
LawTextWindow law_text;
ComparisonWindow comparison;
FootnoteWindow footnote;
CentreWindow centre;
PictureWindow picture;
NoWindow no_window;

}  // namespace

// The single place where a new kind is entered. An unknown kind gives null, and callers that want
// an object in any case use the two functions at the end. The objects are static, so the pointer
// stays valid while the program runs and must not be deleted.
DocWindow* docwindow_of_kind(int kind) {
  switch (kind) {
    case HK_CIMMUTATO: return &title_index;
    case HK_CENTER: return &centre;
    case HK_JOGSZAB: return &law_text;
    case HK_ALCIM: return &subtitles;
    case HK_LBJ: return &footnote;
    case HK_LBJLST: return &footnote_list;
    case HK_TARGYSZO: return &keywords;
    case HK_COMPARAL: return &comparison;
    case HK_WMF: return &picture;
    default: return nullptr;
  }
}

// Finds the object for a view number by trying the handle kinds from 0 to HK_RESERVED, so a new
// kind must lie in that range to be found. An unknown view gives null, and so does -1, because
// no_window isn't among the objects tried.
DocWindow* docwindow_of_view_kind(int view) {
  for (int k = 0; k <= HK_RESERVED; k++) {
    DocWindow* d = docwindow_of_kind(k);
    // The comparison inherits the law text's kind and view number. Under HK_COMPARAL its kind()
    // answers HK_JOGSZAB, so the middle test skips it, and view 4 gives the law text whatever the
    // order of the constants.
    if (d && d->kind() == k && d->view_kind() == view) return d;
  }
  return nullptr;
}

// For callers that only ask questions about a kind: an unknown one gives no_window, so the answer
// needs no null test. The reference is const, so the methods that change a window can't be called
// through it.
const DocWindow& docwindow_kind(int kind) {
  DocWindow* k = docwindow_of_kind(kind);
  return k ? *k : no_window;
}

// Chooses by the kind in the record and accepts a null record, which gives no_window. A
// comparison's record carries the law text's kind, so this returns the law-text object for it; its
// own answers are reached only through the handle kind HK_COMPARAL.
DocWindow& docwindow_of(const tagListWinData* w) {
  DocWindow* k = w ? docwindow_of_kind(w->kind) : nullptr;
  return k ? *k : no_window;
}
