// GUI tests of the user's own texts in the plain lists, under Xvfb with the
// program's own template file: each of the eighteen accented letters, one
// row each, through the notes list (ALLCOMMENT, from the note files) and
// the topic tree (LOADSZUKITDLGEX, from the tree file), with the widgets'
// core fonts and on their Xft road. Each row as the list widget holds it
// is the letter in ISO-8859-2, reads back as the stored CWI-2 letter, and
// the list's font draws the letter inside the row it gives it: a list
// clips each row to its font's ascent and descent, and an accent drawn
// above them is cut off (Ő and Ű then show as Ö and Ü).
#include <gtest/gtest.h>

#include <Xm/List.h>
#include <X11/Xft/Xft.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/apptext.h"
#include "common/ctlids.h"
#include "common/dlgbox.h"
#include "common/resource.h"
#include "dialogs/notesdlg.h"
#include "dialogs/topictreedlg.h"
#include "engine/platform/xl_appservices.h"
#include "tests/support/gui_wait.h"
#include "engine/xl_state.h"
#include "tests/fixture/fixture_links.h"
#include "tests/support/box_function.h"
#include "tests/support/dialog_app_double.h"
#include "tests/support/engine_env.h"
#include "tests/support/files.h"
#include "tests/support/tempdir.h"
#include "tests/toolkit/dialog_gui_env.h"
#include "toolkit/conv.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/xmtext.h"

namespace dlgtest {
namespace {

// The eighteen accented letters (UTF-8).
const char* const kLetters[] = {"á", "é", "í", "ó", "ö", "ő", "ú", "ü", "ű",
                                "Á", "É", "Í", "Ó", "Ö", "Ő", "Ú", "Ü", "Ű"};

std::string cwi(const char* utf8) {
  char out[64];
  return apptext_cwi(utf8, out, sizeof out);
}
// The ISO-8859-2 byte of a letter.
std::string latin2(const char* utf8) {
  unsigned code = 0;
  const unsigned char* p = (const unsigned char*)utf8;
  code = (p[0] & 0x1F) << 6 | (p[1] & 0x3F);
  return std::string(1, (char)apptext_latin2(code));
}

Widget list_of(int dlg, int id) {
  DialogData_tag* d = dlg_find(dlg);
  for (int i = 0; d && i < d->nlists; i++)
    if (d->lists[i].id == id) return d->lists[i].w;
  return nullptr;
}

// One row as the list holds it: the text the widget shows (ISO-8859-2),
// the text read back through the list (CWI-2), and why the list's font
// does not draw the row's letters inside the row ("" when it does).
struct Row {
  std::string shown, read, cut;
};

// Why the font of `list` draws `text` (ISO-8859-2) outside its rows, or "".
std::string cut_of(Widget list, const std::string& text) {
  XmRenderTable rt = nullptr;
  XtVaGetValues(list, XmNrenderTable, &rt, NULL);
  if (!rt) return "no render table";
  XmStringTag* tags = nullptr;
  int n = XmRenderTableGetTags(rt, &tags);
  if (n < 1) return "no rendition";
  XmRendition r = XmRenderTableGetRendition(rt, tags[0]);
  for (int i = 0; i < n; i++) XtFree(tags[i]);
  XtFree((char*)tags);
  if (!r) return "no rendition";
  unsigned char type = 0;
  XtPointer font = nullptr;
  XftFont* xft = nullptr;
  Arg a[3];
  XtSetArg(a[0], XmNfontType, &type);
  XtSetArg(a[1], XmNfont, &font);
  XtSetArg(a[2], XmNxftFont, &xft);
  XmRenditionRetrieve(r, a, 3);
  XmRenditionFree(r);
  char why[160] = "";
  Display* dpy = XtDisplay(list);
  if (type == XmFONT_IS_XFT && xft) {
    std::string utf8 = tk_latin2_to_utf8(text.c_str());
    XGlyphInfo g;
    XftTextExtentsUtf8(dpy, xft, (const FcChar8*)utf8.data(), (int)utf8.size(), &g);
    int above = g.y, below = (int)g.height - g.y;
    if (above > xft->ascent || below > xft->descent)
      snprintf(why, sizeof why, "ink %d above and %d below the line, the row %d and %d", above,
               below, xft->ascent, xft->descent);
  } else if (type == XmFONT_IS_FONT && font) {
    XFontStruct* fs = (XFontStruct*)font;
    int dir = 0, asc = 0, desc = 0;
    XCharStruct all;
    XTextExtents(fs, text.data(), (int)text.size(), &dir, &asc, &desc, &all);
    if (all.ascent > fs->ascent || all.descent > fs->descent)
      snprintf(why, sizeof why, "ink %d above and %d below the line, the row %d and %d",
               all.ascent, all.descent, fs->ascent, fs->descent);
  } else {
    snprintf(why, sizeof why, "a font of type %d", type);
  }
  return why;
}

std::vector<Row> rows_of(int dlg, int id) {
  std::vector<Row> out;
  Widget l = list_of(dlg, id);
  if (!l) return out;
  XmStringTable items = nullptr;
  int n = 0;
  XtVaGetValues(l, XmNitems, &items, XmNitemCount, &n, NULL);
  for (int i = 0; i < n; i++) {
    Row r;
    r.shown = tk_xmstring_text_for(l, items[i]);
    char buf[300] = "";
    LB_GetItemData(dlg, id, i, buf, sizeof buf);
    r.read = buf;
    r.cut = cut_of(l, r.shown);
    out.push_back(r);
  }
  return out;
}

// A message box answered No: none is expected.
int no_box(const char*, const char*, int) { return 2; }

class UserListLetters : public DialogGui {
 protected:
  void SetUp() override {
    DialogGui::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(dir_.ok());
    snprintf(saved_, sizeof saved_, "%s", rfn);
    snprintf(rfn, sizeof rfn, "%s/program/source/def.rs", XT_BINARY_DIR);
    services_.dir = dir_.path() + "/";
    use_services_.emplace(xl_app_services, services_);
    box_ = std::make_unique<xttest::DialogBoxFunction>(no_box);
  }
  void TearDown() override {
    DialogGui::TearDown();
    snprintf(rfn, sizeof rfn, "%s", saved_);
    WRITEPATH[0] = 0;
    box_.reset();
    use_services_.reset();
  }
  // Runs a dialog, takes the rows of its list `id`, and cancels it.
  std::vector<Row> listed(const char* name, WndProcFn proc, int dlg, int id) {
    std::vector<Row> rows;
    Script s;
    s.then([&] { rows = rows_of(dlg, id); }).then([&] { DestroyDialog(dlg, 2); }).start();
    app_run_dialog(name, proc, dlg);
    xttest::run_timeouts_for(1000);
    return rows;
  }
  // Runs `body` on both roads of the widgets' fonts: the core fonts, and
  // the Xft road set as the program sets it (in a process of its own).
  void on_both_roads(const std::function<void()>& body) {
    for (bool xft : {false, true}) {
      SCOPED_TRACE(xft ? "the widgets' Xft road" : "the core fonts");
      gui::run_case(xft, [&] {
        std::optional<xttest::FrameSetAside> aside;
        if (xft) {
          aside.emplace();
          if (!xft_frame_up("user_letters_gui_test")) return;
        }
        body();
        if (xft) tk_widget_fonts_reset();
      });
    }
  }
  // A row for each letter, as `row_text` writes it around the letter.
  void expect_letters(const std::vector<Row>& rows, const std::function<std::string(const char*)>& row_text,
                      const char* where) {
    ASSERT_EQ(18u, rows.size()) << where;
    for (size_t i = 0; i < 18; i++) {
      SCOPED_TRACE(std::string(where) + ": " + kLetters[i]);
      EXPECT_EQ(row_text(latin2(kLetters[i]).c_str()), rows[i].shown) << "as the list shows it";
      EXPECT_EQ(row_text(cwi(kLetters[i]).c_str()), rows[i].read) << "as the list reads it back";
      EXPECT_EQ("", rows[i].cut) << "the letter inside its row";
    }
  }

  class TmpServices : public XlHeadlessServices {
   public:
    std::string dir;
    const char* gettmpdir() override { return dir.c_str(); }
  };
  xttest::TempDir dir_{"user_letters_"};
  TmpServices services_;
  std::optional<ScopedService<XlAppServices>> use_services_;
  ScriptedDialogApp app_;
  std::unique_ptr<xttest::DialogBoxFunction> box_;
  char saved_[RESNAME_LEN] = "";
};

TEST_F(UserListLetters, NotesListShowsEachLetterAsStored) {
  std::string write = xtenv::use_write_dir(dir_);
  std::vector<xtfix::CommentRecord> notes;
  for (int i = 0; i < 18; i++)
    notes.push_back({1, "A10T0001.TV", 0xa3 + i, cwi(kLetters[i]) + "\r\nmasodik sor"});
  std::string error;
  ASSERT_TRUE(xtfix::write_comments(write + "comment/", notes, &error)) << error;
  on_both_roads([&] {
    expect_letters(listed("ALLCOMMENT", fgv_szoveg_allmegjegyzes, DLG_COMMENT, IDC_NOTE_LIST),
                   [](const char* l) { return std::string(l); }, "notes");
  });
}

TEST_F(UserListLetters, TopicTreeShowsEachLetterAsStored) {
  std::string tree;
  for (const char* l : kLetters) tree += "0 FEJLEC # " + cwi(l) + "\r\n";
  ASSERT_TRUE(xttest::write_file(dir_.path() + "/szukites.mn1", tree));
  on_both_roads([&] {
    expect_letters(listed("LOADSZUKITDLGEX", fgv_cimmutato_topicloadex, DLG_TOPICLOADEX,
                          IDC_TOPICTREE_LIST),
                   [](const char* l) { return std::string("+ ") + l; }, "topic tree");
  });
}

}  // namespace
}  // namespace dlgtest
