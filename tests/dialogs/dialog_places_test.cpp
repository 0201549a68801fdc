// Every dialog as its definition places its controls, in dialog units: the
// templates of the program's dialog-template file (the build tree's) and
// the print settings dialog and its command dialog, which are built in code
// from tables. No control hides another, by this rule:
// - A control covers its box; a drop-down combo box (style 2 or 3) only its
//   field, 12 units high (its list opens over the dialog while dropped); a
//   group box is a frame around what lies inside it.
// - Two controls other than group boxes whose boxes share more than an edge
//   hide each other: the one drawn on top covers a radio button's or check
//   box's indicator, a label's letters or a field. Boxes that only touch
//   are fine (a label beside its field).
// - A control lying partly inside a group box's frame and partly outside
//   crosses its line or caption; group boxes may nest but not cross. The
//   radio buttons and check boxes of a group (those after its group box)
//   lie inside its frame, for they are drawn in its work area only.
// - Every control lies inside the dialog, which cuts off the rest.
// - Only controls the dialog never shows together may share a place: an
//   option control that the option table offers only with the registry's
//   DVD flag and one offered only without it, or a control the dialog
//   always hides.
// How high a group box's caption is depends on the font: that the members
// of a group lie in its work area on a real screen is the check of
// tests/dialogs/template_groups_gui_test.cpp.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/ctlids.h"
#include "common/options.h"
#include "common/resource.h"
#include "toolkit/resfile.h"
#include "views/printdlg.h"

namespace {

struct Control {
  int type;
  int id;
  int group;           // index of the group box of a radio button or check box; -1 none
  int x0, y0, x1, y1;  // the area it covers
};

struct Dialog {
  std::string name;
  int width, height;
  std::vector<Control> controls;
};

// Adds a control as the dialog builders do: a radio button or check box
// belongs to the last group box before it.
void add(Dialog* d, int type, int id, int x, int y, int w, int h, long style) {
  int group = -1;
  if (type == RS_CT_RADIO || type == RS_CT_CHECK)
    for (int i = (int)d->controls.size() - 1; i >= 0 && group < 0; i--)
      if (d->controls[i].type == RS_CT_GROUP) group = i;
  if (type == RS_CT_COMBO && (style & 3) >= 2) h = 12;
  d->controls.push_back({type, id, group, x, y, x + w, y + h});
}

const std::string kTemplateFile = std::string(XT_BINARY_DIR) + "/program/source/def.rs";

std::vector<Dialog> template_dialogs() {
  std::vector<Dialog> out;
  std::vector<long> offsets;
  FILE* f = fopen(kTemplateFile.c_str(), "rb");
  if (!f) return out;
  tag_DlgHeader h;
  while (NextDialogHeader(f, &h)) {
    out.push_back({std::string(h.name, strnlen(h.name, sizeof h.name)), h.width, h.height, {}});
    offsets.push_back(h.controls);
  }
  fclose(f);
  std::string file = kTemplateFile;
  for (size_t i = 0; i < out.size(); i++)
    ForEachTemplateControl(
        &file[0], offsets[i],
        [](const tag_Control* c, void* ctx) {
          add((Dialog*)ctx, c->type, c->id, c->x, c->y, c->width, c->height, c->style);
        },
        &out[i]);
  return out;
}

Dialog form_dialog(const PrintDlgForm& f) {
  Dialog d{f.title, f.width, f.height, {}};
  // The builder makes every combo box a drop-down list (style 3).
  for (int i = 0; i < f.count; i++) {
    const PrintDlgControl& c = f.controls[i];
    add(&d, c.type, c.id, c.x, c.y, c.width, c.height, 3);
  }
  return d;
}

// The option dialogs whose controls the option table offers by edition.
const struct {
  const char* dialog;
  int page;
} kEditionPages[] = {{"RENDSZEROPTIONSDLG", OPTPAGE_RENDSZER}};

// Controls a dialog hides on every edition as it starts.
const struct {
  const char* dialog;
  int id;
} kAlwaysHidden[] = {{"RENDSZEROPTIONSDLG", IDC_RENDSZER_HIDDEN}};

bool shown_on(const std::string& dialog, int id, bool dvd) {
  for (const auto& h : kAlwaysHidden)
    if (dialog == h.dialog && id == h.id) return false;
  for (const auto& p : kEditionPages) {
    if (dialog != p.dialog) continue;
    for (int i = 0; i < kOptionRowCount; i++)
      if (kOptionRows[i].place.page == p.page && kOptionRows[i].place.control == id)
        return option_shown(kOptionRows[i], dvd);
  }
  return true;
}

bool never_together(const std::string& dialog, int a, int b) {
  for (bool dvd : {false, true})
    if (shown_on(dialog, a, dvd) && shown_on(dialog, b, dvd)) return false;
  return true;
}

bool overlap(const Control& a, const Control& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}
bool inside(const Control& a, const Control& frame) {
  return a.x0 >= frame.x0 && a.y0 >= frame.y0 && a.x1 <= frame.x1 && a.y1 <= frame.y1;
}

std::string describe(const Control& c) {
  static const char* const kinds[] = {"static",    "static", "static", "edit",  "button", "button",
                                      "radio",     "check",  "list",   "combo", "group"};
  const char* kind = c.type >= 0 && c.type <= RS_CT_GROUP ? kinds[c.type] : "control";
  return std::string(kind) + " " + std::to_string(c.id) + " (" + std::to_string(c.x0) + "," +
         std::to_string(c.y0) + " " + std::to_string(c.x1 - c.x0) + "x" +
         std::to_string(c.y1 - c.y0) + ")";
}

// The dialog's controls that hide one another, one line each.
std::string hidden(const Dialog& d) {
  std::string out;
  auto fault = [&](const std::string& what) { out += d.name + ": " + what + "\n"; };
  const std::vector<Control>& cs = d.controls;
  for (const Control& c : cs) {
    if (c.x0 < 0 || c.y0 < 0 || c.x1 > d.width || c.y1 > d.height)
      fault(describe(c) + " reaches out of the dialog's " + std::to_string(d.width) + "x" +
            std::to_string(d.height));
    if (c.group >= 0 && !inside(c, cs[c.group]))
      fault(describe(c) + " lies outside its " + describe(cs[c.group]));
  }
  for (size_t i = 0; i < cs.size(); i++)
    for (size_t j = i + 1; j < cs.size(); j++) {
      const Control &a = cs[i], &b = cs[j];
      if (!overlap(a, b)) continue;
      if (a.type == RS_CT_GROUP || b.type == RS_CT_GROUP) {
        if (!inside(a, b) && !inside(b, a)) fault(describe(a) + " crosses " + describe(b));
      } else if (!never_together(d.name, a.id, b.id)) {
        fault(describe(a) + " and " + describe(b) + " overlap");
      }
    }
  return out;
}

TEST(DialogPlaces, NoControlOfATemplateHidesAnother) {
  std::vector<Dialog> dialogs = template_dialogs();
  ASSERT_FALSE(dialogs.empty()) << kTemplateFile << " is built by the xtresources target";
  std::string faults;
  for (const Dialog& d : dialogs) {
    EXPECT_FALSE(d.controls.empty()) << d.name << ": no controls read";
    faults += hidden(d);
  }
  EXPECT_EQ("", faults);
}

TEST(DialogPlaces, NoControlOfThePrintSettingsDialogsHidesAnother) {
  std::string faults;
  for (const PrintDlgForm* f : {&kPrintSettingsForm, &kPrintCommandForm})
    faults += hidden(form_dialog(*f));
  EXPECT_EQ("", faults);
}

}  // namespace
