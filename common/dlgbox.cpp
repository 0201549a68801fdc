// Common module: dialogs from templates (see dlgbox.h). The template's
// header gives the dialog, each control record one control of the toolkit;
// group boxes take the radio buttons and check boxes that follow them.
// Relies on the template walk of common/resource.h, the source directory and
// the translation table, and the toolkit's dialog engine.
#include "common/dlgbox.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/appdirs.h"
#include "common/apptext.h"
#include "common/resource.h"
#include "common/szotar.h"
#include "toolkit/dlgctrl.h"

namespace {

// Dialog texts are CWI-2; the program's own literals (list items, choices
// set by the dialog procedures) are UTF-8 source text and are brought to
// CWI-2 first, or their accented letters would show as two garbage bytes.
const char* translate(const char* text) {
  static char cwi[1024];
  if (text && apptext_is_utf8(text)) {
    apptext_cwi(text, cwi, sizeof cwi);
    text = cwi;
  }
  return szotar_fgv((char*)text);
}

// The dialogs' texts where the application has installed none of its own
// (the dialogs' tests run without it).
struct TemplateTexts : DialogTexts {
  const char* translate(const char* text) override { return ::translate(text); }
} template_texts;

// Template texts are fixed fields; a record may fill its field without a
// terminator.
std::string field(const char* text, size_t size) {
  return std::string(text, strnlen(text, size));
}

struct Build {
  int dlg;
  int group;
};

void add_control(const tag_Control* c, void* ctx) {
  Build* b = (Build*)ctx;
  std::string text = field(c->text, sizeof c->text);
  int dlg = b->dlg, id = c->id;
  switch (c->type) {
    case RS_CT_STATIC:
      if (!text.empty() && text[0] == '#') {
        std::string path = std::string(getsrcdir()) + text.substr(1);
        AddBitmap(dlg, id, c->x, c->y, c->width, c->height, path.c_str());
      } else {
        // Length 0 keeps the whole text: the Hungarian text's length would
        // cut a longer translation.
        AddStaticText(dlg, id, text.c_str(), c->x, c->y, c->width, c->height, 0,
                      c->style);
      }
      break;
    case RS_CT_RSTATIC:
      AddStaticText(dlg, id, text.c_str(), c->x, c->y, c->width, c->height, 0,
                    c->style | 2);
      break;
    case RS_CT_CSTATIC:
      AddStaticText(dlg, id, text.c_str(), c->x, c->y, c->width, c->height, 0,
                    c->style | 1);
      break;
    case RS_CT_EDIT:
      AddEdit(dlg, id, text.c_str(), c->x, c->y, c->width, c->height, 0, c->style,
              (c->style & 4) ? 1 : 0, 0);
      break;
    case RS_CT_DEFBUTTON:
      AddButton(dlg, id, text.c_str(), c->x, c->y, c->width, c->height, 1);
      break;
    case RS_CT_BUTTON:
      AddButton(dlg, id, text.c_str(), c->x, c->y, c->width, c->height, 0);
      break;
    case RS_CT_RADIO:
      AddRadioButton(dlg, id, text.c_str(), c->x, c->y, c->width, c->height, b->group);
      break;
    case RS_CT_CHECK:
      AddCheckBox(dlg, id, text.c_str(), c->x, c->y, c->width, c->height, c->style, b->group);
      break;
    case RS_CT_LIST:
      if (!(c->style & 0x10))
        AddListBox(dlg, id, c->x, c->y, c->width, c->height, c->style);
      else if (id < 6001)
        AddODListBox(dlg, id, c->x, c->y, c->width, c->height, c->style, nullptr, 0, nullptr);
      else
        AddTreeListBox(dlg, id, c->x, c->y, c->width, c->height, c->style);
      break;
    case RS_CT_COMBO:
      AddComboBox(dlg, id, c->x, c->y, c->width, c->height, c->style, (int)text.size());
      break;
    case RS_CT_GROUP:
      AddGroupBox(dlg, id, text.c_str(), c->x, c->y, c->width, c->height);
      b->group = id;
      break;
    default:
      break;
  }
}

}  // namespace

int app_has_template(const char* name) {
  tag_DlgHeader h;
  return FindDialog((char*)name, &h, rfn);
}

void FindControl(int dlg, long offset, char* file) {
  Build b = {dlg, 0};
  ForEachTemplateControl(file, offset, add_control, &b);
}

int CreateDialogBox(const char* name, WndProcFn proc, int parent, int id) {
  if (IsDlgCreated(id)) return -1;
  // The self-test run (/TEST) is unattended, as its message boxes are: it
  // shows no dialog that would wait for a user.
  if (!FirstWin || argv_test) return id;
  tag_DlgHeader h;
  if (!FindDialog((char*)name, &h, rfn)) return id;
  if (!dialog_texts_installed()) dialog_texts.exchange(&template_texts);
  std::string title = field(h.title, sizeof h.title);
  std::string font = field(h.fontname, sizeof h.fontname);
  int size = h.fontsize;
  if (strcmp(name, "AKCIODIALOG") == 0) size += 6;
  CreateDialogInd(h.x, h.y, h.width, h.height, proc, title.c_str(), h.style,
                  h.border ? "BorDlg" : "", size, font.c_str(), parent, id);
  FindControl(id, h.controls, rfn);
  CreateRadioButtons(id);
  return id;
}

void SetODLBParams(int dlg, int control, int* sep, long rows, ODLBRowProc provider) {
  ODLB_Init(dlg, control, sep, rows, provider);
}

int app_exec_dialog(int id) {
  if (id == -1 || !IsDlgCreated(id)) return DLG_NONE;
  return ExecDialog(id);
}

int app_run_dialog(const char* name, WndProcFn proc, int id) {
  return app_exec_dialog(CreateDialogBox(name, proc, 0, id));
}
