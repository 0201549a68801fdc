// GUI tests of the title-index comparison wizard under Xvfb: the five pages
// built from the program's template file and run by the real dispatcher
// (commands 10204 to 10208 posted to the frame), walked forward and back by
// user clicks on a fixture title index with a saved topic. Checked through
// the radio buttons and button states of each page and the wizard's record;
// Finish runs the comparison handler, which narrows the title index or puts
// the result into a new window, a new saved topic or the topic tree (read
// back through the engine).
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/searchcmd.h"
#include "common/apptext.h"
#include "common/ctlids.h"
#include "app/cmdhandlers.h"
#include "app/dispatch.h"
#include "common/dlgbox.h"
#include "common/engresult.h"
#include "app/engwin.h"
#include "common/messages.h"
#include "common/resource.h"
#include "dialogs/comparedlg.h"
#include "dialogs/rowprov.h"
#include "dialogs/topicdlg.h"
#include "dialogs/topictree.h"
#include "dialogs/topictreedlg.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_lookup.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "engine/platform/xl_appservices.h"
#include "search/xl_topiclist.h"
#include "tests/app/app_doubles.h"
#include "tests/support/box_function.h"
#include "tests/support/gui_wait.h"
#include "tests/support/open_env.h"
#include "tests/toolkit/dialog_gui_env.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/dlgodlb.h"
#include "toolkit/frame.h"

namespace dlgtest {
namespace {

int g_active = -1;

std::vector<std::string>& boxes() {
  static std::vector<std::string> b;
  return b;
}
int record_box(const char*, const char* text, int) {
  boxes().push_back(text);
  return 1;
}
int record_owned_box(int, const char*, const char* text, int) { return record_box("", text, 1); }
class RecordedBoxes : public ToolkitBoxes {
 public:
  int box(const char* title, const char* text, int type) override {
    return record_box(title, text, type);
  }
};

// The frame's procedure of the program: commands go to the dispatcher.
long route(unsigned msg, unsigned w, unsigned long l) {
  return msg == WM_COMMAND ? fgv_wintrel(msg, w, l) : 0;
}

Widget button(int dlg, int id) {
  DialogData_tag* d = dlg_find(dlg);
  for (int i = 0; d && i < d->nbuttons; i++)
    if (d->buttons[i].id == id) return d->buttons[i].w;
  return nullptr;
}
Widget radio(int dlg, int id) {
  DialogData_tag* d = dlg_find(dlg);
  for (int i = 0; d && i < d->nradios; i++)
    if (d->radios[i].id == id) return d->radios[i].w;
  return nullptr;
}
Widget edit(int dlg, int id) {
  DialogData_tag* d = dlg_find(dlg);
  for (int i = 0; d && i < d->nedits; i++)
    if (d->edits[i].id == id) return d->edits[i].w;
  return nullptr;
}
bool sensitive(Widget w) { return w && XtIsSensitive(w); }

// The ids of the radio buttons of a page that are set, in table order.
std::vector<int> set_radios(int dlg) {
  std::vector<int> out;
  DialogData_tag* d = dlg_find(dlg);
  for (int i = 0; d && i < d->nradios; i++)
    if (RB_GetCheck(dlg, IDC_COMPARE_GROUP, d->radios[i].id)) out.push_back(d->radios[i].id);
  return out;
}

// The dialog on top of the stack, 0 when none is open.
int top_dialog() {
  for (int i = DLG_STACK_SLOTS - 1; i >= 0; i--)
    if (DialogOnList[i] != -1) return DialogOnList[i];
  return 0;
}
bool viewable(int dlg) {
  DialogData_tag* d = dlg_find(dlg);
  if (!d || !d->shell || !XtIsRealized(d->shell)) return false;
  XWindowAttributes a;
  return XGetWindowAttributes(XtDisplay(d->shell), XtWindow(d->shell), &a) &&
         a.map_state == IsViewable;
}

// One user step: done on dialog `page` once it is on top and shown; `ends`
// says the step closes that dialog (the next step then waits for another).
struct Step {
  int page;
  std::function<void()> action;
  bool ends;
};

// Runs steps from a polling time-out (the pages run modal loops of their
// own inside the dispatcher, so the test gets control only through
// time-outs), then waits for the wizard to be over.
class Walker {
 public:
  Walker& on(int page, std::function<void()> f, bool ends = true) {
    steps_.push_back(Step{page, std::move(f), ends});
    return *this;
  }
  Walker& next(int page) {
    return on(page, [page] { click(button(page, IDC_COMPARE_BTN_NEXT)); });
  }
  Walker& back(int page) {
    return on(page, [page] { click(button(page, IDC_COMPARE_BTN_BACK)); });
  }
  Walker& cancel(int page) {
    return on(page, [page] { click(button(page, 2)); });
  }
  Walker& pick(int page, int id) {
    return on(page, [page, id] { click(radio(page, id)); }, false);
  }

  // Posts the command of page 1 (the record is prepared by the test, as
  // the start command would) and runs until every step was done and no
  // dialog is open (bounded); false when that never came.
  bool run() {
    XtAppAddTimeOut(GlobalAppContext, 100, poll, this);
    PostWndMessage(WM_COMMAND, 10204, 0);
    if (xttest::pump_until([&] { return next_ == steps_.size() && top_dialog() == 0 && !waiting_; },
                           "every step done and no dialog open")) {
      stopped_ = true;
      xttest::settle();  // a page posted last would open now
      return top_dialog() == 0;
    }
    stopped_ = true;
    ADD_FAILURE() << "wizard still running at step " << next_ << " (dialog " << top_dialog()
                  << ")";
    for (int d = top_dialog(); d; d = top_dialog()) DestroyDialog(d, 0);
    return false;
  }

 private:
  static void poll(XtPointer p, XtIntervalId*) {
    Walker* w = (Walker*)p;
    if (w->stopped_) return;
    XtAppAddTimeOut(GlobalAppContext, 100, poll, p);
    int top = top_dialog();
    if (w->waiting_) {
      if (top == w->waiting_) return;
      w->waiting_ = 0;
    }
    if (w->next_ >= w->steps_.size()) return;
    const Step& s = w->steps_[w->next_];
    if (top != s.page || !viewable(top)) {
      w->seen_ = 0;
      return;
    }
    // Shown for a moment, and drawn, before the user acts.
    if (++w->seen_ < 3 || !Script::events_handled()) return;
    w->seen_ = 0;
    w->next_++;
    if (s.ends) w->waiting_ = s.page;
    s.action();
  }

  std::vector<Step> steps_;
  size_t next_ = 0;
  int waiting_ = 0;
  int seen_ = 0;
  bool stopped_ = false;
};

struct Titles {
  xtopen::Installed in{make()};
  int list = -1;
  static xtfix::Installation make() {
    xtfix::Installation i;
    i.databases.push_back(xtopen::laws_db(6));
    return i;
  }
  bool open() {
    if (!in.ok() || in.start() != 0) return false;
    list = xl_cimmut_open(xl_dbase_no2dt(1), 0);
    return list >= 0;
  }
  // Saves titles 1 and 3 as the topic "Kedvenc"; its file name.
  std::string save_topic() {
    xl_cimmut_paraseleset(list, 1, 1);
    xl_cimmut_paraseleset(list, 3, 1);
    char title[] = "Kedvenc";
    if (xl_cimmut_save(list, title, 1, nullptr, 1) != 0) return "";
    xl_cimmut_clearsele(list, 0);
    std::string file;
    if (xl_topic_open(list, 0) == 1) {
      topicstru t;
      if (xl_topic_data(0, &t) == 0) file = t.file;
    }
    xl_topic_close();
    return file;
  }
};

// Title numbers (from the file names A10T00nn.TV) of the visible lines.
std::vector<int> visible(int list) {
  std::vector<int> out;
  long n = xl_cimmut_paracount(list);
  for (long v = 0; v < n; v++) {
    char name[64];
    xl_cimmut_textname(list, v, name);
    out.push_back(atoi(name + 4) - 1);
  }
  return out;
}

// The engine's open title lists.
std::set<int> open_lists() {
  std::set<int> out;
  for (int s = 0; s < xl_list_get_listmax(); s++)
    if (xl_list_get_dbaseno(s) > 0) out.insert(s);
  return out;
}

class CompareWizard : public DialogGui {
 protected:
  void SetUp() override {
    DialogGui::SetUp();
    if (IsSkipped()) return;
    snprintf(saved_rfn_, sizeof saved_rfn_, "%s", rfn);
    snprintf(rfn, sizeof rfn, "%s/program/source/def.rs", XT_BINARY_DIR);
    set_up_ = true;
    engbox_ = std::make_unique<xttest::BoxFunction>(record_owned_box);
    box_ = std::make_unique<xttest::DialogBoxFunction>(record_box);
    FirstWin->procedure = route;
    boxes().clear();
    ASSERT_TRUE(t_.open()) << t_.in.error();
    g_active = mt_to_handle(t_.list, HK_CIMMUTATO);
    cimmutato_compare_reset(t_.list);
  }
  void TearDown() override {
    DialogGui::TearDown();
    if (!set_up_) return;
    snprintf(rfn, sizeof rfn, "%s", saved_rfn_);
    engbox_.reset();
    box_.reset();
    xl_topic_close();
  }
  tag_retstru_dlg_cimmutato_compare& rec() { return retstru_dlg_cimmutato_compare; }

  Titles t_;
  char saved_rfn_[RESNAME_LEN] = "";
  bool set_up_ = false;
  apptest::ActiveIs<ToolkitFrame> frame_{g_active};
  RecordedBoxes boxes_;
  ScopedService<AppFrame> use_frame_{app_frame, frame_};
  ScopedService<AppBoxes> use_boxes_{app_boxes, boxes_};
  std::unique_ptr<xttest::BoxFunction> engbox_;
  std::unique_ptr<xttest::DialogBoxFunction> box_;
};

TEST_F(CompareWizard, ForwardAndBackKeepEveryChoice) {
  std::string topic = t_.save_topic();
  ASSERT_FALSE(topic.empty());
  std::string intro;
  bool back1 = true, next3 = true, index3 = true, picked_next3 = false;
  std::vector<int> p2, p3, p4, p5, p4again, p2again;
  tag_retstru_dlg_cimmutato_compare before_back{};
  Walker w;
  w.on(DLG_COMPARE01,
       [&] {
         char buf[400] = "";
         ST_GetText(DLG_COMPARE01, IDC_COMPARE_INTRO, buf, sizeof buf);
         intro = buf;
         back1 = sensitive(button(DLG_COMPARE01, IDC_COMPARE_BTN_BACK));
         click(button(DLG_COMPARE01, IDC_COMPARE_BTN_NEXT));
       })
      .on(DLG_COMPARE02,
          [&] {
            p2 = set_radios(DLG_COMPARE02);
            click(button(DLG_COMPARE02, IDC_COMPARE_BTN_NEXT));
          })
      .on(DLG_COMPARE03,
          [&] {
            p3 = set_radios(DLG_COMPARE03);
            next3 = sensitive(button(DLG_COMPARE03, IDC_COMPARE_BTN_NEXT));
            index3 = sensitive(radio(DLG_COMPARE03, IDC_COMPARE_RB_INDEX));
          },
          false)
      .pick(DLG_COMPARE03, IDC_COMPARE_RB_SAVED)
      // The saved topics of the database, over page 3.
      .on(DLG_COMPARE_TOPICSELECT,
          [&] {
            EXPECT_EQ(0, ODLB_GetSelIndex(DLG_COMPARE_TOPICSELECT, 200));
            click(button(DLG_COMPARE_TOPICSELECT, 1));
          })
      .on(DLG_COMPARE03,
          [&] {
            picked_next3 = sensitive(button(DLG_COMPARE03, IDC_COMPARE_BTN_NEXT));
            click(button(DLG_COMPARE03, IDC_COMPARE_BTN_NEXT));
          })
      .on(DLG_COMPARE04,
          [&] {
            p4 = set_radios(DLG_COMPARE04);
            click(radio(DLG_COMPARE04, 1112));
          },
          false)
      .next(DLG_COMPARE04)
      .on(DLG_COMPARE05,
          [&] {
            p5 = set_radios(DLG_COMPARE05);
            click(button(DLG_COMPARE05, IDC_COMPARE_BTN_BACK));
          })
      .on(DLG_COMPARE04,
          [&] {
            p4again = set_radios(DLG_COMPARE04);
            click(button(DLG_COMPARE04, IDC_COMPARE_BTN_BACK));
          })
      .back(DLG_COMPARE03)
      .on(DLG_COMPARE02,
          [&] {
            p2again = set_radios(DLG_COMPARE02);
            before_back = rec();
            click(button(DLG_COMPARE02, IDC_COMPARE_BTN_BACK));
          })
      .on(DLG_COMPARE01,
          [&] {
            EXPECT_EQ(0, memcmp(&before_back, &rec(), sizeof before_back))
                << "Back on page 2 changed the record";
            click(button(DLG_COMPARE01, 2));
          });
  ASSERT_TRUE(w.run());

  char head[64];
  apptext_cwi("A varázsló segítségével", head, sizeof head);
  EXPECT_EQ(0u, intro.find(head)) << intro;
  EXPECT_FALSE(back1);
  EXPECT_EQ(std::vector<int>{IDC_COMPARE_RB_INDEX}, p2);
  EXPECT_EQ(std::vector<int>{}, p3);
  EXPECT_FALSE(next3) << "page 3 without a second operand offers Next";
  EXPECT_FALSE(index3) << "the current title index is offered twice";
  EXPECT_TRUE(picked_next3);
  EXPECT_EQ(std::vector<int>{1114}, p4);  // operation 2 preset
  EXPECT_EQ(std::vector<int>{1114}, p5);  // target 2 preset
  EXPECT_EQ(std::vector<int>{1112}, p4again);
  EXPECT_EQ(std::vector<int>{IDC_COMPARE_RB_INDEX}, p2again);

  EXPECT_EQ(3, rec().kind1);
  EXPECT_EQ(t_.list, rec().mt1);
  EXPECT_EQ(2, rec().kind2);
  EXPECT_EQ(-1, rec().mt2);
  EXPECT_EQ(topic, rec().path2);
  EXPECT_EQ(4, rec().operation);
  EXPECT_EQ(2, rec().target);
  EXPECT_TRUE(boxes().empty());
  // Cancelled: the handler did not run, the title index is whole.
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5}), visible(t_.list));
}

// Cancel on each page ends the wizard without the handler and keeps the
// record as the pages left it.
TEST_F(CompareWizard, CancelOnEveryPageEndsTheWizard) {
  const int pages[] = {DLG_COMPARE01, DLG_COMPARE02, DLG_COMPARE03, DLG_COMPARE04,
                       DLG_COMPARE05};
  for (int last : pages) {
    SCOPED_TRACE(last);
    cimmutato_compare_reset(t_.list);
    // A second operand chosen earlier (a topic of the tree), so page 3 goes on.
    rec().kind2 = 1;
    rec().mt2 = -1;
    snprintf(rec().path2, sizeof rec().path2, "%s", "/nowhere/fa.tvk");
    tag_retstru_dlg_cimmutato_compare before = rec();
    Walker w;
    for (int p : pages) {
      if (p == last) break;
      w.next(p);
    }
    w.cancel(last);
    ASSERT_TRUE(w.run());
    EXPECT_EQ(0, memcmp(&before, &rec(), sizeof before));
    EXPECT_TRUE(boxes().empty()) << boxes()[0];
  }
}

// Finish with a saved topic as the first operand and the current title
// index as the second: the handler keeps the titles that are in both. The
// result goes into the current title index, the preset target; page 5
// offers every target.
TEST_F(CompareWizard, FinishCombinesTheSavedTopicWithTheTitleIndex) {
  std::string topic = t_.save_topic();
  ASSERT_FALSE(topic.empty());
  bool next2 = true, next2_after = false;
  std::vector<int> offered;
  Walker w;
  w.next(DLG_COMPARE01)
      .on(DLG_COMPARE02,
          [&] {
            // No operand chosen yet: Next waits for one.
            next2 = sensitive(button(DLG_COMPARE02, IDC_COMPARE_BTN_NEXT));
          },
          false)
      .pick(DLG_COMPARE02, IDC_COMPARE_RB_SAVED)
      .on(DLG_COMPARE_TOPICSELECT, [] { click(button(DLG_COMPARE_TOPICSELECT, 1)); })
      .on(DLG_COMPARE02,
          [&] {
            next2_after = sensitive(button(DLG_COMPARE02, IDC_COMPARE_BTN_NEXT));
            click(button(DLG_COMPARE02, IDC_COMPARE_BTN_NEXT));
          })
      .pick(DLG_COMPARE03, IDC_COMPARE_RB_INDEX)
      .next(DLG_COMPARE03)
      .next(DLG_COMPARE04)
      .on(DLG_COMPARE05,
          [&] {
            for (int id : {1113, 1114, 1115, 1112})
              if (sensitive(radio(DLG_COMPARE05, id))) offered.push_back(id);
          },
          false)
      .next(DLG_COMPARE05);
  rec().kind1 = 0;  // as if the user had not chosen yet
  rec().mt1 = -1;
  ASSERT_TRUE(w.run());
  EXPECT_FALSE(next2);
  EXPECT_TRUE(next2_after);
  EXPECT_EQ(2, rec().kind1);
  EXPECT_EQ(topic, rec().path1);
  EXPECT_EQ(-1, rec().mt1);
  EXPECT_EQ(3, rec().kind2);
  EXPECT_EQ(t_.list, rec().mt2);
  EXPECT_EQ((std::vector<int>{1, 3}), visible(t_.list));
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ((std::vector<int>{1113, 1114, 1115, 1112}), offered);
  EXPECT_EQ(2, rec().target);
}

// The saving targets of the last page. The union of the saved topic (titles
// 1 and 3) with the title index narrowed to titles 0 to 2 goes into a new
// saved topic the user names in the save dialog, or into a new topic of the
// topic tree made in the tree's save dialog; the title index itself stays
// as it was, and no list is left open. What was saved is read back through
// the engine: the saved topic loaded into a fresh title index, the tree's
// topic imported. (The new window's target is tested in the whole program,
// comparedlg_program_gui_test.cpp.)
TEST_F(CompareWizard, ResultIsSavedAsATopicOrInTheTree) {
  std::string topic = t_.save_topic();
  ASSERT_FALSE(topic.empty());
  for (int row : {3, 4, 5}) ASSERT_EQ(0, xl_cimmut_paraseleset(t_.list, row, 1));
  ASSERT_EQ(0, xl_cimmut_delete(t_.list));
  xl_cimmut_clearsele(t_.list, 0);
  ASSERT_EQ((std::vector<int>{0, 1, 2}), visible(t_.list));
  const std::string tree = topictree_path();
  remove(tree.c_str());

  const struct {
    const char* what;
    int radio;
  } cases[] = {{"saved topic", 1115}, {"topic tree", 1112}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cimmutato_compare_reset(t_.list);
    rec().kind2 = 2;
    rec().mt2 = -1;
    snprintf(rec().path2, sizeof rec().path2, "%s", topic.c_str());
    rec().operation = 1;  // union
    std::set<int> lists_before = open_lists();
    Walker w;
    w.next(DLG_COMPARE01)
        .next(DLG_COMPARE02)
        .next(DLG_COMPARE03)
        .next(DLG_COMPARE04)
        .pick(DLG_COMPARE05, c.radio)
        .next(DLG_COMPARE05);
    if (c.radio == 1115)
      w.on(DLG_TOPICSAVE, [] { type_text_seen(edit(DLG_TOPICSAVE, 220), "Osszes"); }, false)
          .on(DLG_TOPICSAVE, [] { click(button(DLG_TOPICSAVE, 1)); });
    if (c.radio == 1112)
      w.on(DLG_TOPICSAVEEX, [] { click(button(DLG_TOPICSAVEEX, 221)); }, false)
          .on(DLG_TOPICSAVEEX, [] { click(button(DLG_TOPICSAVEEX, 223)); }, false)
          .on(DLG_TOPICSAVEEX, [] { click(button(DLG_TOPICSAVEEX, 1)); });
    ASSERT_TRUE(w.run());
    EXPECT_TRUE(boxes().empty()) << boxes()[0];
    EXPECT_EQ((std::vector<int>{0, 1, 2}), visible(t_.list)) << "the title index itself changed";

    EXPECT_EQ(lists_before, open_lists()) << "the result's list is left open";
    std::vector<int> got;
    if (c.radio == 1115) {
      std::string file;
      ASSERT_EQ(2, xl_topic_open(t_.list, 0));
      for (int i = 0; i < xl_topic_count(); i++) {
        topicstru t;
        if (xl_topic_data(i, &t) == 0 && strcmp(t.title, "Osszes") == 0) file = t.file;
      }
      xl_topic_close();
      ASSERT_FALSE(file.empty()) << "no saved topic 'Osszes'";
      int fresh = xl_cimmut_open(xl_dbase_no2dt(1), 0);
      ASSERT_GE(fresh, 0);
      char path[XL_PATHMAX + 1];
      snprintf(path, sizeof path, "%s", file.c_str());
      EXPECT_EQ(0, xl_cimmut_load(fresh, path, 1));
      got = visible(fresh);
      xl_cimmut_close(fresh);
    }
    if (c.radio == 1112) {
      TopicTree t;
      ASSERT_EQ(0, topictree_read(tree.c_str(), t));
      std::string file;
      for (int n : t.walk())
        if (!t.item(n)->folder) file = t.item(n)->file;
      ASSERT_FALSE(file.empty()) << "no topic in the tree";
      std::string path = topictree_topic_path(file);
      std::vector<char> p(path.begin(), path.end());
      p.resize(XL_PATHMAX + 1, 0);
      int imported = xl_cimmut_import(p.data(), 1);
      ASSERT_GE(imported, 0) << path;
      got = visible(imported);
      xl_cimmut_close(imported);
    }
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), got);
  }
  remove(tree.c_str());
}

// Failure paths of the operand pages: a database without saved topics opens
// no picker and leaves the kind set without a path; a cancelled picker
// leaves the path and Next as they were.
TEST_F(CompareWizard, NoSavedTopicsAndACancelledPickerKeepThePath) {
  bool next_after_empty = false;
  Walker w;
  w.next(DLG_COMPARE01)
      .pick(DLG_COMPARE02, IDC_COMPARE_RB_SAVED)
      .on(DLG_COMPARE02,
          [&] {
            next_after_empty = sensitive(button(DLG_COMPARE02, IDC_COMPARE_BTN_NEXT));
            click(button(DLG_COMPARE02, 2));
          });
  ASSERT_TRUE(w.run());
  EXPECT_EQ(2, rec().kind1);
  EXPECT_STREQ("", rec().path1);
  EXPECT_TRUE(next_after_empty);  // the preset first operand had enabled it
  EXPECT_TRUE(boxes().empty());

  std::string topic = t_.save_topic();
  ASSERT_FALSE(topic.empty());
  cimmutato_compare_reset(t_.list);
  snprintf(rec().path2, sizeof rec().path2, "%s", "/elobb/valasztott.tvk");
  rec().kind2 = 1;
  rec().mt2 = -1;
  bool next3 = false;
  Walker c;
  c.next(DLG_COMPARE01)
      .next(DLG_COMPARE02)
      .pick(DLG_COMPARE03, IDC_COMPARE_RB_SAVED)
      .on(DLG_COMPARE_TOPICSELECT, [] { click(button(DLG_COMPARE_TOPICSELECT, 2)); })
      .on(DLG_COMPARE03,
          [&] {
            next3 = sensitive(button(DLG_COMPARE03, IDC_COMPARE_BTN_NEXT));
            click(button(DLG_COMPARE03, 2));
          });
  ASSERT_TRUE(c.run());
  EXPECT_TRUE(next3);
  EXPECT_STREQ("/elobb/valasztott.tvk", rec().path2);
  EXPECT_EQ(2, rec().kind2);  // the radio button's kind, as chosen
  EXPECT_EQ(-1, rec().mt2);
}

// A topic of the topic tree as the first operand: LOADSZUKITDLGEX over
// page 2 hands back the topic's file in the temporary directory.
TEST_F(CompareWizard, TreeTopicAsFirstOperand) {
  std::string dir = gettmpdir();
  FILE* f = fopen((dir + "szukites.mn1").c_str(), "wb");
  ASSERT_NE(nullptr, f);
  fputs("0 FEJLEC # A\r\n0.0 TVK b.tvk # @l150~B\r\n", f);
  fclose(f);
  bool next2 = false;
  Walker w;
  w.next(DLG_COMPARE01)
      .pick(DLG_COMPARE02, IDC_COMPARE_RB_TREE)
      .on(DLG_COMPARE_TREESELECT,
          [] {
            // The user chooses row 1, topic B under folder A.
            LB_SetSelIndex(DLG_COMPARE_TREESELECT, IDC_TOPICTREE_LIST, 1);
            fgv_cimmutato_topicloadex(DLG_MSG_COMMAND, IDC_TOPICTREE_LIST,
                                      (unsigned long)DLG_N_SELCHANGE << 16);
            click(button(DLG_COMPARE_TREESELECT, 1));
          })
      .on(DLG_COMPARE02,
          [&] {
            next2 = sensitive(button(DLG_COMPARE02, IDC_COMPARE_BTN_NEXT));
            click(button(DLG_COMPARE02, IDC_COMPARE_BTN_NEXT));
          })
      .cancel(DLG_COMPARE03);
  ASSERT_TRUE(w.run());
  remove((dir + "szukites.mn1").c_str());
  EXPECT_TRUE(next2);
  EXPECT_EQ(1, rec().kind1);
  EXPECT_EQ(dir + "b.tvk", rec().path1);
  EXPECT_EQ(-1, rec().mt1);
}

// The saved-topic picker: Enter and a double click on the list act as OK
// (the picked path is the topic's file); the combine modes are offered as
// in the load dialog; a plain selection change ends nothing.
TEST_F(CompareWizard, TopicPickerTakesEnterAndDoubleClick) {
  std::string topic = t_.save_topic();
  ASSERT_FALSE(topic.empty());
  const struct {
    const char* what;
    unsigned long notification;
  } cases[] = {
      {"Enter", (unsigned long)DLG_N_VKEY << 16 | 13},
      {"double click", (unsigned long)DLG_N_DBLCLK << 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rec().picked[0] = 0;
    ASSERT_EQ(1, xl_topic_open(t_.list, 0));
    int id = CreateDialogBox("LOADSZUKITDLG", fgv_cimmutato_topicselect, 0,
                             DLG_COMPARE_TOPICSELECT);
    ASSERT_TRUE(IsDlgCreated(id));
    SetODLBParams(id, 200, topicloadsepa, xl_topic_count(), topicloadfgv);
    int modes = 0, row = -1;
    bool open_after_selchange = false;
    Script s;
    s.then([&] {
       char buf[200];
       while (CBB_GetItemData(id, 230, modes, buf, nullptr, sizeof buf) >= 0 && modes < 9) modes++;
       row = ODLB_GetSelIndex(id, 200);
       fgv_cimmutato_topicselect(DLG_MSG_COMMAND, 200, (unsigned long)DLG_N_SELCHANGE << 16);
       open_after_selchange = IsDlgCreated(id) != 0;
       fgv_cimmutato_topicselect(DLG_MSG_COMMAND, 200, c.notification);
     }).start();
    EXPECT_EQ(1, app_exec_dialog(id));
    xl_topic_close();
    EXPECT_EQ(5, modes);
    EXPECT_EQ(0, row);
    EXPECT_TRUE(open_after_selchange);
    EXPECT_EQ(topic, rec().picked);
    EXPECT_STREQ("Kedvenc", szukitdata.title);
  }
  EXPECT_TRUE(boxes().empty());
}

}  // namespace
}  // namespace dlgtest
