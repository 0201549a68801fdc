// GUI tests of dialogs built from templates: a template file written with
// the resource writers holds every control type, the program's own
// dialog-template file (built from resources/dialogs) gives the database
// dialog, and the cases where no dialog may be made answer "no dialog".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/appdirs.h"
#include "common/dlgbox.h"
#include "common/resource.h"
#include "tests/toolkit/bmp_writer.h"
#include "tests/toolkit/dialog_gui_env.h"
#include "toolkit/dlgctrl.h"

namespace dlgtest {
namespace {

tag_DlgHeader header(const char* name, int x, int y, int w, int h, int32_t controls) {
  tag_DlgHeader d;
  // Clearing the whole record first gives fixed zeros to the fields not set below and to the tails
  // of the names, so nothing undefined reaches the file.
  memset(&d, 0, sizeof d);
  snprintf(d.name, sizeof d.name, "%s", name);
  d.x = (short)x, d.y = (short)y, d.width = (short)w, d.height = (short)h;
  d.border = 1;
  d.style = (int32_t)0x90C80080;
  // The literal is split before the d because d is a hex digit and would otherwise be read as part
  // of the \x82 escape.
  snprintf(d.title, sizeof d.title, "Minta p\xa0rbesz\x82""d");
  snprintf(d.fontname, sizeof d.fontname, "Arial");
  d.fontsize = 14;
  // The position in the file, in bytes, of the template's first control record; the closing header
  // carries -1 here.
  d.controls = controls;
  return d;
}

// Fills one control record in the same way; style stays 0 unless a case needs a variant of its
// type.
tag_Control control(int type, int id, const char* text, int x, int y, int w, int h,
                    int32_t style = 0) {
  tag_Control c;
  memset(&c, 0, sizeof c);
  snprintf(c.text, sizeof c.text, "%s", text);
  c.x = (short)x, c.y = (short)y, c.width = (short)w, c.height = (short)h;
  c.id = (short)id;
  c.type = (short)type;
  c.style = style;
  return c;
}

class Templates : public DialogGui {
 protected:
  void SetUp() override {
    DialogGui::SetUp();
    if (IsSkipped()) return;
    // Ends with a slash because the picture's bare name, kep.bmp, is looked up in this directory.
    snprintf(srcdir, sizeof srcdir, "%s/", dir_.path().c_str());
    Bmp pic;
    pic.palette.assign(16, 0);
    pic.palette[1] = 0x00FF00;
    pic.rows = {{0, 1, 0, 1}, {1, 0, 1, 0}};
    std::vector<unsigned char> b = pic.bytes();
    FILE* f = fopen((dir_.path() + "/kep.bmp").c_str(), "wb");
    fwrite(b.data(), 1, b.size(), f);
    fclose(f);
    write_templates();
    // rfn is a global that names the template file in use. It is kept here and put back in
    // TearDown, so later tests do not look into a deleted directory.
    snprintf(saved_rfn_, sizeof saved_rfn_, "%s", rfn);
    snprintf(rfn, sizeof rfn, "%s/test.rs", dir_.path().c_str());
  }
  void TearDown() override {
    DialogGui::TearDown();
    snprintf(rfn, sizeof rfn, "%s", saved_rfn_);
  }

  // Two templates: MINDEN with one control of each type, then a record of
  // type 11 that ends it; URES with no controls.
  void write_templates() {
    // The order matters: the radio button and check box must follow the group box to become its
    // children, and the button after the type 11 record is there to prove that reading stopped.
    std::vector<tag_Control> all = {
        control(RS_CT_STATIC, 10, "Balra", 5, 5, 60, 10),
        control(RS_CT_RSTATIC, 11, "Jobbra", 5, 16, 60, 10),
        control(RS_CT_CSTATIC, 12, "K\x94z\x82pre", 5, 27, 60, 10),
        control(RS_CT_STATIC, 13, "#kep.bmp", 70, 5, 20, 20),
        control(RS_CT_EDIT, 14, "szerkeszt", 5, 40, 80, 30, 4),
        control(RS_CT_DEFBUTTON, 1, "Rendben", 5, 150, 50, 14),
        control(RS_CT_BUTTON, 2, "M\x82gsem", 60, 150, 50, 14),
        control(RS_CT_GROUP, 30, "Csoport", 100, 5, 100, 60),
        control(RS_CT_RADIO, 31, "Egyik", 105, 20, 80, 10),
        control(RS_CT_CHECK, 32, "Jel\x94l\x94", 105, 35, 80, 10),
        control(RS_CT_LIST, 40, "", 5, 75, 80, 60),
        control(RS_CT_LIST, 41, "", 100, 75, 80, 60, 0x11),
        control(RS_CT_LIST, 6001, "", 200, 75, 50, 60, 0x10),
        control(RS_CT_COMBO, 50, "abcdef", 200, 5, 60, 50, 1),
        control(11, 99, "vege", 0, 0, 10, 10),
        control(RS_CT_BUTTON, 98, "Sosem", 0, 0, 10, 10),
    };
    std::string path = dir_.path() + "/test.rs";
    FILE* f = fopen(path.c_str(), "wb");
    // A failed ASSERT returns from this function only, since it is a plain void helper.
    ASSERT_NE(nullptr, f);
    // ROSSZ has sizes no editor would make: negative and zero.
    std::vector<tag_Control> bad = {
        control(RS_CT_BUTTON, 1, "Rendben", -5, -5, -40, -14),
        control(RS_CT_STATIC, 2, "egy ketto harom", 0, 0, 0, 0),
        control(RS_CT_EDIT, 3, "x", 3, 3, -1, 0),
        control(RS_CT_LIST, 4, "", 0, 0, -50, -50, 0x11),
        control(RS_CT_COMBO, 5, "", 0, 0, 0, -12, 3),
    };
    // The headers come first: three templates and the closing one, hence four header sizes before
    // the first control.
    long first = 4 * RS_DLGHEADER_SIZE;
    // Points behind the 16 records of MINDEN, at the stop record. URES starts right on it and so
    // has no controls, and ROSSZ starts one record later.
    long empty = first + (long)all.size() * RS_CONTROL_SIZE;
    tag_DlgHeader h1 = header("MINDEN", 10, 10, 270, 170, (int32_t)first);
    tag_DlgHeader h2 = header("URES", 20, 20, 100, 50, (int32_t)empty);
    tag_DlgHeader h3 = header("ROSSZ", -30, 5, -100, 0, (int32_t)(empty + RS_CONTROL_SIZE));
    // The empty name and offset -1 mark the end of the headers.
    tag_DlgHeader end = header("", 0, 0, 0, 0, -1);
    // The records must be written in exactly the order the offsets assume: four headers, all of
    // MINDEN, a stop record, then ROSSZ and its own stop.
    writeDlgHeader(f, &h1);
    writeDlgHeader(f, &h2);
    writeDlgHeader(f, &h3);
    writeDlgHeader(f, &end);
    for (const tag_Control& c : all) writeControl(f, &c);
    // Type -1 ends a list of controls. The same record is written twice, once as the whole list of
    // URES and once behind ROSSZ.
    tag_Control stop = control(-1, 0, "", 0, 0, 0, 0);
    writeControl(f, &stop);
    for (const tag_Control& c : bad) writeControl(f, &c);
    writeControl(f, &stop);
    fclose(f);
  }

  xttest::TempDir dir_{"xt_dlgbox_"};
  char saved_rfn_[RESNAME_LEN] = "";
};

TEST_F(Templates, EveryControlTypeIsBuilt) {
  ASSERT_EQ(700, CreateDialogBox("MINDEN", proc<700>, 0, 700));
  DialogData_tag* d = dlg_find(700);
  ASSERT_NE(nullptr, d);
  // The template has four static controls, but the one whose text starts with # counts as a
  // bitmap.
  EXPECT_EQ(3, d->nstatics);
  EXPECT_EQ(1, d->nbitmaps);
  EXPECT_EQ(1, d->nedits);
  EXPECT_EQ(2, d->nbuttons);  // the record after the type-11 one is never read
  EXPECT_EQ(1, d->ngroups);
  EXPECT_EQ(1, d->nradios);
  EXPECT_EQ(1, d->nchecks);
  // Three list records give one plain list (id 40) and one owner-drawn list (id 41, style 0x11).
  EXPECT_EQ(1, d->nlists);
  EXPECT_EQ(1, d->nodlists);  // id 6001 with the owner-drawn style is a tree: nothing
  EXPECT_EQ(1, d->ncombos);

  struct Align {
    int index;
    // The table pairs each static's index with its alignment: plain left, RSTATIC right, CSTATIC
    // centred.
    unsigned char want;
  } aligns[] = {{0, XmALIGNMENT_BEGINNING}, {1, XmALIGNMENT_END}, {2, XmALIGNMENT_CENTER}};
  for (const Align& a : aligns) {
    unsigned char got = 0;
    XtVaGetValues(d->statics[a.index].column, XmNentryAlignment, &got, NULL);
    EXPECT_EQ(a.want, got) << a.index;
  }
  char buf[32];
  ST_GetText(700, 12, buf, sizeof buf);
  EXPECT_STREQ("K\x94z\x82pre", buf);
  EXPECT_NE(0u, d->bitmaps[0].pixmap);  // "#kep.bmp" from the source directory
  int mode = 0;
  // Style 4 on the edit record is what asks for several lines.
  XtVaGetValues(d->edits[0].w, XmNeditMode, &mode, NULL);
  EXPECT_EQ(XmMULTI_LINE_EDIT, mode);
  Widget def = nullptr, cancel = nullptr;
  XtVaGetValues(d->board, XmNdefaultButton, &def, XmNcancelButton, &cancel, NULL);
  // Button id 1 becomes the board's default button and id 2 its cancel button, which is what lets
  // Return and Escape work in the next test.
  EXPECT_EQ(d->buttons[0].w, def);
  EXPECT_EQ(d->buttons[1].w, cancel);
  // Radio buttons and check boxes after a group box belong to it.
  EXPECT_EQ(d->groups[0].work, XtParent(d->radios[0].w));
  EXPECT_EQ(d->groups[0].work, XtParent(d->checks[0].w));
  EXPECT_EQ(41, d->odlists[0].id);
  int maxlen = 0;
  XtVaGetValues(d->combos[0].text, XmNmaxLength, &maxlen, NULL);
  EXPECT_EQ(5, maxlen);  // the template text's length, less one
}

TEST_F(Templates, RunsModallyAndTheProcedureEndsIt) {
  // Ends the dialog with 1 for id 1 and 0 for id 2; the number given to DestroyDialog is what
  // app_exec_dialog returns.
  handlers()[701] = [](unsigned msg, unsigned w, unsigned long) -> long {
    if (msg == 273 && (w == 1 || w == 2)) DestroyDialog(701, w == 1 ? 1 : 0);
    return 0;
  };
  struct Case {
    const char* what;
    const char* key;
    int result;
  } cases[] = {{"Escape cancels", "Escape", 0}, {"Return accepts", "Return", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The log is shared by both cases, and its first and last entries are checked below, so each
    // case starts with an empty one.
    log().clear();
    Script s;
    // Return in the multi-line field is a line break: the check box has
    // the focus when the keys come.
    s.then([&] { SetCtrlFocus(701, 32); })
        .then([&] {
          DialogData_tag* d = dlg_find(701);
          if (d) type_key(d->checks[0].w, c.key);
        })
        .start();
    // The script was started before the dialog exists, so its steps find the dialog by id when
    // they run instead of holding a pointer.
    ASSERT_EQ(701, CreateDialogBox("MINDEN", proc<701>, 0, 701));
    EXPECT_EQ(c.result, app_exec_dialog(701));
    ASSERT_FALSE(log().empty());
    EXPECT_EQ(272u, log().front().msg);
    EXPECT_EQ(2u, log().back().msg);
  }
}

TEST_F(Templates, NoDialogAnswersNone) {
  EXPECT_EQ(DLG_NONE, app_run_dialog("NINCSILYEN", proc<702>, 702)) << "missing template";
  EXPECT_EQ(0, IsDlgCreated(702));
  // A template file that is missing altogether.
  snprintf(rfn, sizeof rfn, "%s/nincs.rs", dir_.path().c_str());
  // MINDEN exists in test.rs, so only the redirected file name can cause the refusal here.
  EXPECT_EQ(DLG_NONE, app_run_dialog("MINDEN", proc<702>, 702));
}

TEST_F(Templates, ASecondCopyIsRefused) {
  ASSERT_EQ(703, CreateDialogBox("URES", proc<703>, 0, 703));
  // The id 703 is still in use by the open dialog, so the second call answers -1 and leaves the
  // first one alone.
  EXPECT_EQ(-1, CreateDialogBox("URES", proc<703>, 0, 703));
  // A refused creation's -1 may be handed straight on: no loop is run and the answer is DLG_NONE.
  EXPECT_EQ(DLG_NONE, app_exec_dialog(-1));
  // A template without controls still makes a dialog.
  DialogData_tag* d = dlg_find(703);
  ASSERT_NE(nullptr, d);
  EXPECT_EQ(0, d->nbuttons + d->nstatics + d->nedits);
}

TEST_F(Templates, BadSizesStillMakeAUsableDialog) {
  handlers()[706] = [](unsigned msg, unsigned w, unsigned long) -> long {
    if (msg == 273 && w == 1) DestroyDialog(706, 1);
    return 0;
  };
  ASSERT_EQ(706, CreateDialogBox("ROSSZ", proc<706>, 0, 706));
  DialogData_tag* d = dlg_find(706);
  ASSERT_NE(nullptr, d);
  // ROSSZ has five records, and each must yield its control despite the negative or zero size;
  // none is dropped.
  EXPECT_EQ(1, d->nbuttons);
  EXPECT_EQ(1, d->nstatics);
  EXPECT_EQ(1, d->nedits);
  EXPECT_EQ(1, d->nodlists);
  EXPECT_EQ(1, d->ncombos);
  Script s;
  // The procedure is called directly, so ending the loop does not depend on a button large enough
  // to be clicked.
  s.then([&] { proc<706>(273, 1, 0); }).start();
  EXPECT_EQ(1, app_exec_dialog(706));
}

TEST_F(Templates, NestedUnderAParentDialog) {
  // The outer dialog's first message sets a timer, so the inner dialog is made from within the
  // outer loop. A second timer, set before the inner loop starts, ends 705 with 5; only then does
  // the inner app_exec_dialog return, and 704 ends with 4.
  handlers()[704] = [](unsigned msg, unsigned, unsigned long) -> long {
    if (msg == 272)
      XtAppAddTimeOut(GlobalAppContext, 200, [](XtPointer, XtIntervalId*) {
        CreateDialogBox("URES", proc<705>, 704, 705);
        XtAppAddTimeOut(GlobalAppContext, 200, [](XtPointer, XtIntervalId*) {
          // While both are open, entry 1 of the list is the inner dialog.
          EXPECT_EQ(705, DialogOnList[1]);
          DestroyDialog(705, 5);
        }, nullptr);
        EXPECT_EQ(5, app_exec_dialog(705));
        DestroyDialog(704, 4);
      }, nullptr);
    return 0;
  };
  ASSERT_EQ(704, CreateDialogBox("URES", proc<704>, 0, 704));
  EXPECT_EQ(4, app_exec_dialog(704));
}

// The program's own template file and its database dialog.
class ProgramTemplates : public DialogGui {
 protected:
  void SetUp() override {
    DialogGui::SetUp();
    snprintf(saved_, sizeof saved_, "%s", rfn);
    // Points at the template file produced by the build, so this test needs that file to exist in
    // the build directory.
    snprintf(rfn, sizeof rfn, "%s/program/source/def.rs", XT_BINARY_DIR);
  }
  void TearDown() override {
    DialogGui::TearDown();
    snprintf(rfn, sizeof rfn, "%s", saved_);
  }
  char saved_[RESNAME_LEN] = "";
};

// Both columns point at one static buffer that the next call overwrites, so a row's text is valid
// only until another row is asked for.
char** rows_of(long row) {
  static char text[32];
  static char* cols[2] = {text, text};
  snprintf(text, sizeof text, "sor %ld", row);
  return cols;
}

TEST_F(ProgramTemplates, DatabaseDialogFromDefRs) {
  ASSERT_EQ(1, app_has_template("SELECTDATABASEDLG"));
  handlers()[1001] = [](unsigned msg, unsigned w, unsigned long) -> long {
    if (msg == 273 && w == 2) DestroyDialog(1001, 0);
    return 0;
  };
  ASSERT_EQ(1001, CreateDialogBox("SELECTDATABASEDLG", proc<1001>, 0, 1001));
  int sep[] = {130, -1};
  SetODLBParams(1001, 200, sep, 12, rows_of);
  DialogData_tag* d = dlg_find(1001);
  ASSERT_NE(nullptr, d);
  ASSERT_EQ(1, d->nodlists);
  EXPECT_EQ(12, d->odlists[0].rows);
  // The separator given as 130 is kept as 260, twice the value passed in.
  EXPECT_EQ(260, d->odlists[0].sep[0]);
  std::vector<int> ids;
  for (int i = 0; i < d->nbuttons; i++) ids.push_back(d->buttons[i].id);
  // The order of the buttons is checked too, because the script clicks buttons[1] and relies on it
  // being id 2.
  EXPECT_EQ((std::vector<int>{1, 2, 8}), ids);
  std::string title;
  Script s;
  s.then([&] {
     char* t = nullptr;
     XtVaGetValues(d->shell, XmNtitle, &t, NULL);
     // Copied while the dialog is open, since its shell is gone once the loop has returned; the
     // comparison comes afterwards.
     title = t ? t : "";
     EXPECT_EQ(0, ODLB_GetSelIndex(1001, 200));
     click(d->buttons[1].w);
   }).start();
  EXPECT_EQ(0, app_exec_dialog(1001));
  EXPECT_EQ("Adatb\xe1zis megnyit\xe1sa", title);  // ISO-8859-2 on the screen
}

}  // namespace
}  // namespace dlgtest
