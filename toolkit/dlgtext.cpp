// Windowing toolkit: static texts (a column of line labels, wrapped by the
// dialog's label font width) and edit fields (single or multi-line, length
// limit, read-only, password with its hidden text, upper/lower case, the
// keyboard-layout mapping of typed characters, CR-LF line ends towards the
// program). Relies on Motif, toolkit/dialog and toolkit/dlgctrl.
#include <Xm/Xm.h>
#include <Xm/Label.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrolledW.h>
#include <Xm/Text.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "toolkit/conv.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/mnemonic.h"
#include "toolkit/tkerr.h"
#include "toolkit/xmtext.h"

namespace {

const int kMaxLines = 20;

int px(DialogData_tag* d, int v) { return (int)(d->hscale * v); }
int py(DialogData_tag* d, int v) { return (int)(d->vscale * v); }
Dimension dim(int v) { return (Dimension)(v > 0 ? v : 1); }

unsigned long notif(int code) { return (unsigned long)(code & 0xFFFF) << 16; }

void send(DlgClient* c, int code) {
  if (c && c->dialog && c->procedure && c->id != -1)
    c->procedure(DLG_MSG_COMMAND, (unsigned)(int)c->id, notif(code));
}

DlgStatic* find_static(DialogData_tag* d, int id) {
  for (int i = 0; i < d->nstatics; i++)
    if (d->statics[i].id == id) return &d->statics[i];
  return nullptr;
}

DlgEdit* find_edit(DialogData_tag* d, int id) {
  for (int i = 0; i < d->nedits; i++)
    if (d->edits[i].id == id) return &d->edits[i];
  return nullptr;
}

// Lines of a static text: at most 20, the 20th keeps the rest.
std::vector<std::string> split_lines(const std::string& t) {
  std::vector<std::string> lines;
  size_t start = 0;
  while ((int)lines.size() < kMaxLines - 1) {
    size_t nl = t.find('\n', start);
    if (nl == std::string::npos) break;
    lines.push_back(t.substr(start, nl - start));
    start = nl + 1;
  }
  lines.push_back(t.substr(start));
  return lines;
}

// The last line of a static text may hold line breaks of its own.
XmString xms(const std::string& s) { return tk_xmstring(s.c_str(), true); }

// A label's text with its line breaks.
std::string label_text(Widget w) { return tk_label_text(w); }

// CR-LF and a lone CR become LF.
std::string to_lf(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); i++) {
    if (s[i] == '\r') {
      out += '\n';
      if (i + 1 < s.size() && s[i + 1] == '\n') i++;
    } else {
      out += s[i];
    }
  }
  return out;
}

void edit_modify_cb(Widget, XtPointer client, XtPointer call) {
  DlgClient* c = (DlgClient*)client;
  DlgEdit* e = c->dialog ? (DlgEdit*)c->entry : nullptr;
  XmTextVerifyCallbackStruct* v = (XmTextVerifyCallbackStruct*)call;
  if (!e || !v || !v->text || e->setbyprogram) return;
  char* p = v->text->ptr;
  int len = v->text->length;
  if (e->typed && p) dlg_map_typed(p, len);
  e->typed = 0;
  if (p && (c->style & 8))
    for (int i = 0; i < len; i++) p[i] = (char)toupper((unsigned char)p[i]);
  else if (p && (c->style & 0x10))
    for (int i = 0; i < len; i++) p[i] = (char)tolower((unsigned char)p[i]);
  if (!e->password) return;
  // The field shows stars; the hidden text follows every change, a
  // replaced or deleted range of any length included.
  size_t have = strlen(e->hidden);
  size_t start = (size_t)(v->startPos < 0 ? 0 : v->startPos);
  size_t end = (size_t)(v->endPos < 0 ? 0 : v->endPos);
  if (start <= have) {
    if (end > have) end = have;
    std::string h(e->hidden);
    if (end > start) h.erase(start, end - start);
    if (p && len > 0) {
      size_t room = h.size() < DLG_EDIT_HIDDEN - 1 ? DLG_EDIT_HIDDEN - 1 - h.size() : 0;
      h.insert(start, p, std::min((size_t)len, room));
    }
    snprintf(e->hidden, sizeof e->hidden, "%s", h.c_str());
  }
  for (int i = 0; i < len; i++) p[i] = '*';
}

void edit_changed_cb(Widget, XtPointer client, XtPointer) {
  DlgClient* c = (DlgClient*)client;
  DlgEdit* e = c->dialog ? (DlgEdit*)c->entry : nullptr;
  if (!e || e->setbyprogram) return;
  send(c, DLG_N_CHANGE);
}

void edit_focus_cb(Widget, XtPointer client, XtPointer) {
  DlgClient* c = (DlgClient*)client;
  send(c, DLG_N_SETFOCUS);
}

void edit_losing_cb(Widget, XtPointer client, XtPointer) {
  DlgClient* c = (DlgClient*)client;
  send(c, DLG_N_KILLFOCUS);
}

// Sets the field's shown text without a change report (stars for a
// password field, whose hidden text gets the real one).
void edit_set(DlgEdit* e, const std::string& shown) {
  e->setbyprogram = 1;
  if (e->password) {
    snprintf(e->hidden, sizeof e->hidden, "%s", shown.c_str());
    XmTextSetString(e->w, (char*)std::string(shown.size(), '*').c_str());
  } else {
    XmTextSetString(e->w, (char*)shown.c_str());
  }
  e->setbyprogram = 0;
}

}  // namespace

// A static's text in lines for a field width pixels wide. The widest glyph
// of the font makes a cautious line length; a one-line text that fits as it
// is measured stays whole, or a date such as "2001. december 20." in a
// one-line field is broken into lines squeezed to a few pixels each.
static std::string static_lines(DialogData_tag* d, const std::string& t, int width) {
  if (d->labelfont && t.find('\n') == std::string::npos &&
      XTextWidth(d->labelfont, t.data(), (int)t.size()) + 2 <= width)
    return t;
  // The Xft road has no core font to measure with: the board's render table.
  if (!d->labelfont && tk_widgets_utf8() && t.find('\n') == std::string::npos) {
    XmRenderTable table = nullptr;
    XtVaGetValues(d->board, XmNlabelRenderTable, &table, NULL);
    if (table && tk_text_width(table, t.c_str()) + 2 <= width) return t;
  }
  int fw = d->fontwidth > 0 ? d->fontwidth : 6;
  return dlg_wrap_static(t, (width - 2) / fw);
}

std::string dlg_wrap_static(const std::string& text, int linelen) {
  std::string t = text;
  size_t start = 0;
  long space = -1;  // remembered space of the current line
  for (size_t i = 0; i <= t.size(); i++) {
    if (i < t.size() && t[i] == '\n') {
      start = i + 1;
      space = -1;
      continue;
    }
    if (i < t.size() && t[i] != ' ') continue;
    // A line exactly as long as the line length still fits.
    if ((long)(i - start) <= linelen) {
      if (i < t.size()) space = (long)i;
    } else if (space >= (long)start) {
      t[(size_t)space] = '\n';
      start = (size_t)space + 1;
      space = i < t.size() ? (long)i : -1;
    } else if (i < t.size()) {
      t[i] = '\n';
      start = i + 1;
      space = -1;
    }
  }
  return t;
}

// CR-LF line ends for the program while the buffer has room (see header).
std::string dlg_crlf(const std::string& s, int size) {
  std::string out;
  size_t limit = size > 0 ? (size_t)size - 1 : 0;
  for (size_t i = 0; i < s.size() && out.size() < limit; i++) {
    char c = s[i];
    if (c == '\n' && i > 0) {
      char prev = s[i - 1];
      if (prev == '\r') {
        out += c;
      } else if (prev == ' ' && !out.empty() && out.back() == ' ') {
        out.back() = '\r';
        out += c;
      } else if (out.size() + 2 <= limit) {
        out += "\r\n";
      } else {
        out += c;
      }
    } else {
      out += c;
    }
  }
  return out;
}

void AddStaticText(int dlg, int id, const char* text, int x, int y, int width, int height,
                   int length, long style) {
  DialogData_tag* d = dlg_find_or_die(dlg, "AddStaticText", "dialog cannot found for specified DID");
  if (id != -1 && d->nstatics >= DLG_MAX_STATICS) FatalErr("AddStaticText: too many static texts");
  size_t max = length > 0 ? (size_t)length : 699;
  if (max > 699) max = 699;
  char mn = 0;
  std::string t = dlg_label_text(text, max, &mn);
  int aw = px(d, width), ah = py(d, height);
  std::vector<std::string> lines = split_lines(static_lines(d, t, aw));
  int ax = px(d, x), ay = py(d, y);
  Widget parent = dlg_place_in_group(d, &ax, &ay);
  unsigned char align = (style & 2)   ? XmALIGNMENT_END
                        : (style & 1) ? XmALIGNMENT_CENTER
                                      : XmALIGNMENT_BEGINNING;
  Widget col = XtVaCreateWidget(
      "labelcolumn", xmRowColumnWidgetClass, parent, XmNorientation, XmVERTICAL, XmNspacing, 0,
      XmNmarginWidth, 0, XmNmarginHeight, 0, XmNx, ax, XmNy, ay, XmNwidth, dim(aw), XmNheight,
      dim(ah), XmNresizeWidth, False, XmNresizeHeight, False, XmNentryAlignment, align,
      XmNisAligned, True, XmNborderWidth, (style & 0x800000) ? 1 : 0, NULL);
  bool mnemonic_given = false;
  for (const std::string& line : lines) {
    XmString s = xms(line);
    Widget l = XtVaCreateManagedWidget("dialoglabel", xmLabelWidgetClass, col, XmNlabelString, s,
                                       XmNwidth, dim(aw), XmNrecomputeSize, False, XmNalignment,
                                       align, NULL);
    XmStringFree(s);
    if (mn && !mnemonic_given && line.find(mn) != std::string::npos) {
      tk_dialog_mnemonic(d->board, l, mn);
      mnemonic_given = true;
    }
  }
  XtManageChild(col);
  if (id == -1) return;
  DlgStatic& st = d->statics[d->nstatics++];
  st.column = col;
  st.id = (short)id;
}

int ST_GetText(int dlg, int id, char* buffer, int size) {
  DialogData_tag* d = dlg_find_or_die(dlg, "ST_GetText", "dialog cannot found for specified DID");
  DlgStatic* st = find_static(d, id);
  if (!st) FatalErr("ST_GetText: static-control cannot found for specified CID");
  if (size < 1) return 1;
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(st->column, XmNchildren, &kids, XmNnumChildren, &n, NULL);
  std::vector<std::string> lines;
  for (Cardinal i = 0; i < n; i++) lines.push_back(label_text(kids[i]));
  // Labels blanked by a shorter text are not lines of it.
  while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  std::string all;
  for (size_t i = 0; i < lines.size(); i++) all += (i ? "\n" : "") + lines[i];
  if (all.size() > (size_t)size - 1) all.resize((size_t)size - 1);
  std::string cwi = dlg_read_text(all.c_str());
  snprintf(buffer, (size_t)size, "%s", cwi.c_str());
  return (int)cwi.size() + 1;
}

void ST_SetText(int dlg, int id, const char* text) {
  DialogData_tag* d = dlg_find_or_die(dlg, "ST_SetText", "dialog cannot found for specified DID");
  DlgStatic* st = find_static(d, id);
  if (!st) return;
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(st->column, XmNchildren, &kids, XmNnumChildren, &n, NULL);
  // The column keeps the control's width; a static made without text has no
  // label to take it from, and a label as wide as nothing clips the new text.
  Dimension lw = 0;
  XtVaGetValues(st->column, XmNwidth, &lw, NULL);
  std::string t = dlg_label_text(text, 699, nullptr);
  std::vector<std::string> lines = split_lines(static_lines(d, t, (int)lw));
  XtUnmanageChild(st->column);
  unsigned char align = XmALIGNMENT_BEGINNING;
  XtVaGetValues(st->column, XmNentryAlignment, &align, NULL);
  std::vector<Widget> labels(kids, kids + n);
  while (labels.size() < lines.size())
    labels.push_back(XtVaCreateManagedWidget("dialoglabel", xmLabelWidgetClass, st->column,
                                             XmNwidth, dim(lw), XmNrecomputeSize, False,
                                             XmNalignment, align, NULL));
  // A label keeps the height of its first text (nothing, for a static made
  // empty and filled later): each takes the height of its new line, then
  // the control's width again.
  for (size_t i = 0; i < labels.size(); i++) {
    XmString s = xms(i < lines.size() ? lines[i] : "");
    XtVaSetValues(labels[i], XmNrecomputeSize, True, XmNlabelString, s, NULL);
    XtVaSetValues(labels[i], XmNrecomputeSize, False, XmNwidth, dim(lw), NULL);
    XmStringFree(s);
  }
  XtManageChild(st->column);
}

void AddEdit(int dlg, int id, const char* text, int x, int y, int width, int height, int maxlen,
             long style, int multiline, int password) {
  DialogData_tag* d = dlg_find_or_die(dlg, "AddEdit", "dialog cannot found for specified DID");
  if (id != -1 && d->nedits >= DLG_MAX_EDITS) FatalErr("AddEdit: too many edit-texts");
  bool pw = password || (style & 0x20);
  if (id == -1 && (pw || (style & 0x18)))
    FatalErr("AddEdit: styled edit-text must have an ID, other than -1");
  size_t max = maxlen > 0 ? (size_t)maxlen : 2047;
  if (max > 2047) max = 2047;
  std::string shown = to_lf(dlg_shown_text(text, max));
  bool readonly = (style & 0x800) != 0;
  bool multi = multiline || (style & 4);
  int ax = px(d, x), ay = py(d, y);
  Widget parent = dlg_place_in_group(d, &ax, &ay);
  Pixel white = WhitePixelOfScreen(XtScreen(d->board));
  Arg a[20];
  int n = 0;
  XtSetArg(a[n], XmNeditMode, multi ? XmMULTI_LINE_EDIT : XmSINGLE_LINE_EDIT), n++;
  XtSetArg(a[n], XmNeditable, readonly ? False : True), n++;
  XtSetArg(a[n], XmNcursorPositionVisible, readonly ? False : True), n++;
  if (maxlen > 1) XtSetArg(a[n], XmNmaxLength, maxlen - 1), n++;
  XtSetArg(a[n], XmNmarginWidth, 1), n++;
  XtSetArg(a[n], XmNmarginHeight, 1), n++;
  XtSetArg(a[n], XmNwordWrap, True), n++;
  XtSetArg(a[n], XmNbackground, white), n++;
  Widget w;
  bool scrolled = multi && (style & 0x300000);
  if (scrolled) {
    XtSetArg(a[n], XmNscrollHorizontal, (style & 0x100000) ? True : False), n++;
    XtSetArg(a[n], XmNscrollVertical, (style & 0x200000) ? True : False), n++;
    w = XmCreateScrolledText(parent, (char*)"dialogedit", a, n);
    XtVaSetValues(XtParent(w), XmNx, ax, XmNy, ay, XmNwidth, dim(px(d, width)), XmNheight,
                  dim(py(d, height)), NULL);
  } else {
    XtSetArg(a[n], XmNx, ax), n++;
    XtSetArg(a[n], XmNy, ay), n++;
    XtSetArg(a[n], XmNwidth, dim(px(d, width))), n++;
    XtSetArg(a[n], XmNheight, dim(py(d, height))), n++;
    w = XmCreateText(parent, (char*)"dialogedit", a, n);
    // Parsed once: Xt keeps every table it parses, and the merge of the
    // same two tables it has made before.
    static XtTranslations tabs =
        XtParseTranslationTable("Shift<Key>Tab: prev-tab-group()\n<Key>Tab: next-tab-group()");
    XtOverrideTranslations(w, tabs);
  }
  XtManageChild(w);
  if (!readonly) dlg_claim_focus(d, w);

  DlgEdit scratch;
  DlgEdit* e = &scratch;
  if (id != -1) e = &d->edits[d->nedits++];
  memset(e, 0, sizeof *e);
  e->dialog = d;
  e->w = w;
  e->id = (short)id;
  e->password = pw ? 1 : 0;
  snprintf(e->hidden, sizeof e->hidden, "%s", shown.c_str());
  edit_set(e, shown);
  if (id == -1) return;
  e->client = dlg_new_client(d, d->procedure, (short)id, style | (pw ? 0x20 : 0), e);
  XtAddCallback(w, XmNmodifyVerifyCallback, edit_modify_cb, (XtPointer)e->client);
  XtAddCallback(w, XmNvalueChangedCallback, edit_changed_cb, (XtPointer)e->client);
  XtAddCallback(w, XmNfocusCallback, edit_focus_cb, (XtPointer)e->client);
  XtAddCallback(w, XmNlosingFocusCallback, edit_losing_cb, (XtPointer)e->client);
  XtAddEventHandler(w, KeyPressMask, False, dlg_typed_key_handler, (XtPointer)&e->typed);
}

int ET_GetText(int dlg, int id, char* buffer, wchar_t* wbuffer, int size) {
  DialogData_tag* d = dlg_find_or_die(dlg, "ET_GetText", "dialog cannot found for specified DID");
  DlgEdit* e = find_edit(d, id);
  if (!e) {
    char m[96];
    snprintf(m, sizeof m, "ET_GetText: edit-control cannot found for specified CID (%d)", id);
    FatalErr(m);
  }
  std::string shown;
  if (e->password) {
    shown = e->hidden;
  } else {
    char* t = XmTextGetString(e->w);
    if (!t) FatalErr("ET_GetText: low memory");
    shown = t;
    XtFree(t);
  }
  if (size < 1) return (int)shown.size() + 1;
  std::string out = dlg_crlf(shown, size);
  if (buffer) {
    std::string cwi = dlg_read_text(out.c_str());
    snprintf(buffer, (size_t)size, "%s", cwi.c_str());
  }
  if (wbuffer) dlg_shown_to_wide(out, wbuffer, size);
  return (int)out.size() + 1;
}

void ET_SetText(int dlg, int id, const char* text, const wchar_t* wtext) {
  DialogData_tag* d = dlg_find_or_die(dlg, "ET_SetText", "dialog cannot found for specified ID");
  DlgEdit* e = find_edit(d, id);
  if (!e) {
    char m[96];
    snprintf(m, sizeof m, "ET_SetText: edit-control cannot found for specified CID:%d, DID:%d", id,
             dlg);
    FatalErr(m);
  }
  std::string shown;
  if (wtext) {
    shown = dlg_wide_to_shown(wtext, 2047);
  } else {
    shown = text ? text : "";
    if (shown.size() > 2047) shown.resize(2047);
    ConvStr(&shown[0]);
  }
  edit_set(e, to_lf(shown));
}

void ET_SetFontHeight(int dlg, int id, int pixels) {
  DialogData_tag* d = dlg_find(dlg);
  DlgEdit* e = d ? find_edit(d, id) : nullptr;
  if (!e) return;
  // A core font: the field holds ISO-8859-2 bytes, one a letter, which an
  // Xft face would count as UTF-8.
  Display* dpy = XtDisplay(e->w);
  int count = 0;
  XFontStruct* info = nullptr;
  char** names = XListFontsWithInfo(dpy, "-*-helvetica-medium-r-normal--*-*-*-*-p-*-iso8859-2", 200,
                                    &count, &info);
  int best = -1, height = 0;
  for (int i = 0; i < count; i++) {
    int h = info[i].ascent + info[i].descent;
    // Scalable outlines ("-0-") are left: their bitmaps are made at load.
    if (strstr(names[i], "-0-") || h > pixels || h <= height) continue;
    best = i;
    height = h;
  }
  XFontStruct* own = tk_load_field_font(dpy);
  int own_height = own ? own->ascent + own->descent : 0;
  if (own) XFreeFont(dpy, own);
  if (best >= 0 && height > own_height) {
    XmFontListEntry entry = XmFontListEntryLoad(dpy, names[best], XmFONT_IS_FONT,
                                                (char*)XmFONTLIST_DEFAULT_TAG);
    if (entry) {
      XmFontList list = XmFontListAppendEntry(nullptr, entry);
      XmFontListEntryFree(&entry);
      XtVaSetValues(e->w, XmNfontList, list, NULL);
      XmFontListFree(list);
    }
  }
  if (names) XFreeFontInfo(names, info, count);
}

void ET_LimitText(int dlg, int id, int n) {
  DialogData_tag* d = dlg_find(dlg);
  if (!d) return;
  DlgEdit* e = find_edit(d, id);
  if (e) XtVaSetValues(e->w, XmNmaxLength, n, NULL);
}
